#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSystemTrayIcon;

namespace dialogkit {

class TMailSender;

// The log window of the background mail sender: the sender's lines with their times, its
// progress, Cancel (after a question), Hide to the tray and, once the sender has ended, Close.
// It starts its sender when first shown. A second sender while one runs is refused: the window
// says so, offers only Close, and the refused sender is never started. A closed window frees
// itself; it cannot be closed while its sender runs.
class TfrmGifProgressEx : public QWidget {
public:
    // Takes the sender (may be null), which frees itself when it ends.
    explicit TfrmGifProgressEx(TMailSender* sender);
    ~TfrmGifProgressEx() override;

    void AddLog(const QString& text);
    void SetPosition(int percent);
    void ShowFinished();
    bool isFinished() const { return finished_; }

    QPlainTextEdit* logView() const { return log_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* hideButton() const { return hide_; }
    QPushButton* closeButton() const { return close_; }
    QSystemTrayIcon* trayIcon() const { return tray_; }
    QAction* showAction() const { return actShow_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void askCancel();

    QPointer<TMailSender> sender_;
    QPlainTextEdit* log_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QPushButton* hide_;
    QPushButton* close_;
    QSystemTrayIcon* tray_;
    QAction* actShow_;
    bool finished_ = false;
};

// The mail entries' way of starting a sender: its log window, owned by the application,
// shown non-modally. Returns the window.
TfrmGifProgressEx* showMailSender(TMailSender* sender);

}  // namespace dialogkit
