#pragma once

#include "framework/DialogkitInt.h"

#include <QDialog>
#include <QPointer>

#include <atomic>

class QLabel;
class QTimer;

namespace dialogkit {

// The wait window: borderless, slightly transparent, on top, with a turning picture on the left
// and a text that the window widens to. It beeps when it goes. The base of the animated
// progress window and of the marking window.
class TGIFFrm : public QDialog {
public:
    explicit TGIFFrm(QWidget* parent = nullptr, bool stayOnTop = true);
    ~TGIFFrm() override;

    QLabel* label() const { return label_; }
    // Puts the text on the label (nothing when it is the same), widens the window to its
    // widest line and centres the window horizontally on the screen.
    void SetText(const QString& text);
    void startAnimation();

protected:
    static constexpr int kAnimationWidth = 75;
    QWidget* panel() const { return panel2_; }

private:
    QWidget* animation_;
    QWidget* panel2_;
    QLabel* label_;
    QTimer* timer_;
};

// ShowGIF/ShowGIFEx: a wait window with Text, at Top (-1: centred on the screen); pending
// events are processed once when asked. The caller deletes it.
TGIFFrm* ShowWaitWindow(const QString& text, int top, bool processMessages);

// The animated progress window behind IGifProgress: Esc asks to cancel, the caller asks
// Cancelled(). Freed by its last release.
class TfrmGifProgress : public TGIFFrm, public framework::IGifProgress {
public:
    explicit TfrmGifProgress(bool hooked);
    ~TfrmGifProgress() override;

    QLabel* timeLeft() const { return timeLeft_; }

    int AddRef() override;
    int Release() override;
    void* queryInterface(const char* iid) override;
    bool Cancelled() override;
    void SetText(const char* text) override;
    void SetTimeLeft(int seconds) override;
    void ClearTimeLeft() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* timeLeft_;
    QString lastText_;
    bool cancelled_ = false;
    std::atomic<int> refCount_{0};
    QPointer<QWidget> hooked_;
};

}  // namespace dialogkit
