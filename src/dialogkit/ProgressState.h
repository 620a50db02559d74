#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace dialogkit {

// A caller's text, made a QString only when the window is to show it: most steps of a long
// loop change nothing that shows. Holds a reference: use it within the call.
class ProgressText {
public:
    ProgressText(const QString& text) : qt_(&text) {}
    ProgressText(const char* utf8) : utf8_(utf8) {}
    QString get() const { return qt_ ? *qt_ : QString::fromUtf8(utf8_ ? utf8_ : ""); }

private:
    const QString* qt_ = nullptr;
    const char* utf8_ = nullptr;
};

// What a progress window shows, kept apart from the window so that a worker thread can drive
// it without touching a widget. One thread advances it at a time; the window reads it through
// snapshot(). The gauge moves in whole multiples of Step percent; the label takes the caller's
// text only when the gauge moves (or when the gauge first appears), so between those points it
// keeps its older text.
class ProgressState {
public:
    struct Snapshot {
        QString caption;  // the caller's caption, without the Esc hint
        QString label;
        int gauge = 0;  // percent
        bool gaugeVisible = false;
        bool cancelled = false;
    };

    explicit ProgressState(int max = 0, int step = 1);

    // Called, from whichever thread changed the state, when the window should look again; at
    // most one call is outstanding until the next snapshot().
    void setNotify(std::function<void()> notify);

    // Each returns "not cancelled".
    bool update(ProgressText text, int position);
    bool advance(ProgressText text) { return update(text, position_.load() + 1); }
    bool setName(ProgressText text);
    bool reset(ProgressText text, int max);
    void setCaption(const QString& caption);
    void setStep(int step);
    // Esc sets it, any other key clears it.
    void setCancelled(bool cancelled);
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    int position() const { return position_.load(); }
    int max() const { return max_.load(); }
    int step() const { return step_.load(); }

    // The state to show; clears the outstanding notification.
    Snapshot snapshot();

    // Position as a percentage of max, to the nearest whole number with halves to even.
    static int percentOf(int position, int max);

private:
    void changed();
    int cachedPercent(int position, int max);

    std::atomic<int> position_{0};
    std::atomic<int> max_{0};
    std::atomic<int> step_{1};
    std::atomic<int> gauge_{0};
    std::atomic<bool> gaugeVisible_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> pending_{false};
    // The advancing thread's own: the positions [cacheFrom_, cacheTo_) of one percentage under
    // cacheMax_, and the percentage last weighed against the gauge, so that a step that moves
    // nothing needs no division.
    int cacheMax_ = 0;
    std::int64_t cacheFrom_ = 0;
    std::int64_t cacheTo_ = 0;
    int cachePercent_ = 0;
    std::atomic<int> weighedPercent_{-1};
    mutable std::mutex mutex_;  // guards the texts and notify_
    QString label_;
    QString caption_;
    std::function<void()> notify_;
};

}  // namespace dialogkit
