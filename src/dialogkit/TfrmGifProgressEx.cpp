/*
 * Shows a mail sender's log and progress and ties the window's life to the sender's thread. The
 * constructor claims the right to run and gives the sender callbacks that post to the GUI thread;
 * the first show starts the thread, and its finished signal swaps the Cancel and Hide buttons for
 * Close. The sender frees itself, so sender_ is a guarded pointer that is tested before use.
 */
#include "dialogkit/TfrmGifProgressEx.h"

#include "dialogkit/TMailSender.h"
#include "dialogkit/Texts.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/DisplayFormats.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace dialogkit {

namespace tb = textbank;

TfrmGifProgressEx::TfrmGifProgressEx(TMailSender* sender)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint),
      log_(new QPlainTextEdit(this)),
      progress_(new QProgressBar(this)),
      cancel_(new QPushButton(this)),
      hide_(new QPushButton(this)),
      close_(new QPushButton(this)),
      tray_(new QSystemTrayIcon(this)),
      actShow_(new QAction(this)) {
    // Closing destroys the window, so the pointer from showMailSender must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(qs(tb::rstrDkMailLogCaption));
    resize(603, 264);
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    progress_->setRange(0, 100);
    close_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(hide_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(log_, 1);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    auto* menu = new QMenu(this);
    menu->addAction(actShow_);
    tray_->setContextMenu(menu);
    tray_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { askCancel(); });
    QObject::connect(hide_, &QPushButton::clicked, this, [this] {
        tray_->setVisible(true);
        hide();
    });
    QObject::connect(actShow_, &QAction::triggered, this, [this] {
        show();
        tray_->setVisible(false);
    });
    QObject::connect(tray_, &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason r) {
                         // A double click goes through the same action as the menu, so both
                         // restore the window and remove the tray icon.
                         if (r == QSystemTrayIcon::DoubleClick) actShow_->trigger();
                     });
    QObject::connect(close_, &QPushButton::clicked, this, [this] { close(); });

    if (!sender) return;
    // On refusal sender_ stays null, so showEvent has nothing to start and closeEvent lets the
    // window go.
    if (!sender->claimRunning()) {
        AddLog(qs(tb::rstr_msg_SenderAlreadyRunning));
        ShowFinished();
        delete sender;  // never started
        return;
    }
    sender_ = sender;
    // Both callbacks post to qApp and test this pointer only when the call is delivered, so a line
    // or percentage that arrives after the window is gone is dropped.
    QPointer<TfrmGifProgressEx> self(this);
    sender->bindWindow(
        [self](const std::string& line) {
            QMetaObject::invokeMethod(
                qApp,
                [self, text = QString::fromStdString(line)] {
                    if (self) self->AddLog(text);
                },
                Qt::QueuedConnection);
        },
        [self](int percent) {
            QMetaObject::invokeMethod(
                qApp,
                [self, percent] {
                    if (self) self->SetPosition(percent);
                },
                Qt::QueuedConnection);
        });
    // The window is the connection's context object, so the slot runs on the GUI thread although
    // the signal comes from the sender's.
    QObject::connect(sender, &QThread::finished, this, [this] { ShowFinished(); });
}

TfrmGifProgressEx::~TfrmGifProgressEx() {
    // Only the program's end takes the window while its sender runs; the sender stops first.
    if (sender_ && sender_->isRunning()) {
        // The request only sets a flag that the sender has to notice; wait() then blocks until its
        // thread has ended.
        sender_->requestInterruption();
        sender_->wait();
    }
}

void TfrmGifProgressEx::AddLog(const QString& text) {
    // The time is taken when the line reaches the window, which may be slightly later than when
    // the sender wrote it.
    const auto now =
        core::FormatDateTime("ddddd tt", core::DateTime::now(), textbank::displayFormats());
    log_->appendPlainText(QString::fromStdString(now) + '\t' + text);
}

void TfrmGifProgressEx::SetPosition(int percent) {
    progress_->setValue(percent);
}

void TfrmGifProgressEx::ShowFinished() {
    finished_ = true;
    cancel_->hide();
    hide_->hide();
    close_->show();
    // A window hidden in the tray is brought back, so that the user sees the end and can reach
    // Close.
    if (tray_->isVisible()) actShow_->trigger();
}

void TfrmGifProgressEx::showEvent(QShowEvent* event) {
    // The button texts are set at each show; until the first one the buttons are blank.
    hide_->setText(qs(tb::rstrHide));
    hide_->setToolTip(qs(tb::rstrHideToTray));
    actShow_->setText(qs(tb::rstrShowWindow));
    cancel_->setText(qs(tb::rstr_to_Cancel));
    cancel_->setToolTip(qs(tb::rstrCancelProcess));
    close_->setText(qs(tb::rstr_to_Close));
    close_->setToolTip(qs(tb::rstr_to_Close));
    // Returning from the tray raises this event again. The tests limit the start to the first
    // show: restored in mid-run, the sender is already running and is left alone.
    if (sender_ && !sender_->isRunning() && !sender_->isFinished() && !finished_) sender_->start();
    QWidget::showEvent(event);
}

void TfrmGifProgressEx::closeEvent(QCloseEvent* event) {
    // Hiding the Close button is not enough, since the window system can ask for a close as well.
    if (sender_ && sender_->isRunning() && !finished_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TfrmGifProgressEx::askCancel() {
    if (!core::AskYesNo(tb::text(tb::rstr_cnf_DelJobsNotDelReports),
                        tb::text(tb::rstrConfirmation)))
        return;
    // The sender may have ended and freed itself while the question was open, hence the test after
    // the answer. The window stays up until the finished signal arrives.
    if (sender_) sender_->requestInterruption();
}

TfrmGifProgressEx* showMailSender(TMailSender* sender) {
    auto* window = new TfrmGifProgressEx(sender);
    // Centres the window before it is shown. On a 1920x1040 area at the origin the centres are
    // (959,519) and, for the 603x264 window, (301,131), which puts the top left corner at
    // (658,388).
    if (const auto* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    return window;
}

}  // namespace dialogkit
