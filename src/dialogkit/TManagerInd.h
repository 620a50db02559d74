#pragma once

#include "dialogkit/ProgressState.h"

#include "framework/DialogkitInt.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <thread>

class QLabel;
class QProgressBar;
class QTimer;

namespace dialogkit {

// The progress window with a gauge. Callers drive it as an object (the progress entries) or
// through IProgress_001, from the user-interface thread or from a worker: every call only
// changes its ProgressState, and the window follows through a queued call, repainting at most
// every 50 ms. Called on the user-interface thread, the Boolean calls also process pending
// events (at most every 50 ms, so a tight loop stays fast) so that Esc reaches the window.
// Esc asks to cancel: the next call answers false. A "hooked" window stays in front of the
// window that was active when it was made.
class TManagerInd : public QDialog, public framework::IProgress_001 {
public:
    static constexpr int kRepaintMs = 50;

    TManagerInd(bool hooked, const QString& caption, const QString& text, int max, int step = 1);
    ~TManagerInd() override;

    ProgressState& state() { return state_; }
    QLabel* label() const { return label_; }
    QProgressBar* gauge() const { return gauge_; }
    // How often the window has shown a new state (for tests of the repaint rate).
    int refreshCount() const { return refreshCount_; }
    // Shows the newest state now, whatever the time since the last repaint.
    void refreshNow();

    // The object form of the progress entries.
    bool Advance(ProgressText text);
    bool SetName(ProgressText text);
    void SetCaption(const QString& caption);
    bool Reset(ProgressText text, int max);
    bool ResetEx(const QString& caption, ProgressText text, int max);
    bool SetPosition(ProgressText text, int position);

    // IProgress_001
    int AddRef() override;
    int Release() override;
    void* queryInterface(const char* iid) override;
    bool SetProgress(const char* text, int position) override;
    bool SetProgressName(const char* text) override;
    void SetProgressCaption(const char* caption) override;
    bool ResetProgress(const char* text, int max) override;
    bool ResetProgressEx(const char* caption, const char* text, int max) override;
    bool AdvanceProgress(const char* text) override;
    void SetStep(int value) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRefresh();
    // Processes pending events on the user-interface thread when the last time is long enough
    // ago; then answers "not cancelled".
    bool answer(bool notCancelled);

    ProgressState state_;
    QLabel* label_;
    QProgressBar* gauge_;
    QTimer* refreshTimer_;
    QElapsedTimer sinceRefresh_;
    QElapsedTimer sinceEvents_;
    QPointer<QWidget> hooked_;
    std::atomic<int> refCount_{0};
    int refreshCount_ = 0;
    std::thread::id uiThread_;
    unsigned calls_ = 0;
};

// The progress window object behind an entry's argument: null for null, core::Error (invalid
// cast) for a widget of another class.
TManagerInd* progressWindowOf(QWidget* widget);

}  // namespace dialogkit
