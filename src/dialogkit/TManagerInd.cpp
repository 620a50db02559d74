/*
 * Shows a progress window with caption, text and gauge, and tells its caller whether the user has
 * cancelled. Calls change state_, which notifies the window; scheduleRefresh is then queued to the
 * window's thread, and refreshNow copies a snapshot into the widgets. Calls that report back pass
 * through answer, which processes events now and then on the window's thread, so that a busy loop
 * still notices Esc. The reference count, not closing, decides when the window is deleted.
 */
#include "dialogkit/TManagerInd.h"
#include "dialogkit/Texts.h"

#include "core/Error.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace dialogkit {
namespace {

QString withEscHint(const QString& caption) {
    return caption + "  (" + qs(textbank::rstr_msg_EscForCancel) + ")";
}

}  // namespace

TManagerInd::TManagerInd(bool hooked, const QString& caption, const QString& text, int max,
                         int step)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(max, step),
      label_(new QLabel(this)),
      gauge_(new QProgressBar(this)),
      refreshTimer_(new QTimer(this)) {
    setObjectName("TManagerInd");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(qs(textbank::rstrDkLoadingCaption));
    auto* layout = new QVBoxLayout(this);
    // The picture of files being copied, still: the gauge shows the progress.
    auto* animation = new QLabel(this);
    animation->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    animation->setAlignment(Qt::AlignCenter);
    layout->addWidget(animation);
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    label_->setAlignment(Qt::AlignCenter);
    label_->setObjectName("Label1");
    layout->addWidget(label_);
    gauge_->setRange(0, 100);
    gauge_->setFixedHeight(20);
    gauge_->setObjectName("Gauge1");
    layout->addWidget(gauge_);
    resize(269, 102);
    refreshTimer_->setSingleShot(true);
    connect(refreshTimer_, &QTimer::timeout, this, [this] { refreshNow(); });

    if (hooked) {
        hooked_ = QApplication::activeWindow();
        if (hooked_) {
            hooked_->installEventFilter(this);
            // winId() forces the native window into being; until then windowHandle() is null and
            // could not take a transient parent.
            winId();
            if (hooked_->windowHandle())
                windowHandle()->setTransientParent(hooked_->windowHandle());
        }
    }
    // The label shows the text from the start; the gauge only once max > 0.
    state_.setCaption(caption);
    state_.setName(text);
    // The notification may come from a worker, which must not touch widgets, so it is only queued
    // to the window's thread.
    state_.setNotify([this] {
        QMetaObject::invokeMethod(
            this, [this] { scheduleRefresh(); }, Qt::QueuedConnection);
    });
    gauge_->setVisible(max > 0);
    state_.update(text, 0);
    show();
    refreshNow();
    raise();
    sinceEvents_.start();
    uiThread_ = std::this_thread::get_id();
}

TManagerInd::~TManagerInd() {
    // Cut first, so that a late change of state cannot queue a call to a window being destroyed.
    state_.setNotify({});
    if (hooked_) hooked_->removeEventFilter(this);
}

void TManagerInd::scheduleRefresh() {
    // The first call, or one after the interval, paints at once; others share one timer. With an
    // interval of 100 ms and 30 ms gone it runs 70 ms, then shows the latest state.
    if (!sinceRefresh_.isValid() || sinceRefresh_.elapsed() >= kRepaintMs) {
        refreshNow();
    } else if (!refreshTimer_->isActive()) {
        refreshTimer_->start(int(kRepaintMs - sinceRefresh_.elapsed()));
    }
}

void TManagerInd::refreshNow() {
    refreshTimer_->stop();
    const ProgressState::Snapshot s = state_.snapshot();
    const QString title = s.cancelled ? s.caption + " - " + qs(textbank::rstr_msg_ExecutionIsAbort)
                                      : withEscHint(s.caption);
    if (windowTitle() != title) setWindowTitle(title);
    if (label_->text() != s.label) label_->setText(s.label);
    gauge_->setVisible(s.gaugeVisible);
    // Positions past the maximum keep the gauge full.
    const int gauge = std::clamp(s.gauge, 0, 100);
    if (gauge_->value() != gauge) gauge_->setValue(gauge);
    ++refreshCount_;
    sinceRefresh_.start();
    // repaint() draws at once, while update() would wait for an event loop that a busy caller may
    // not reach.
    if (isVisible()) repaint();
}

bool TManagerInd::answer(bool notCancelled) {
    // Cheap for a tight loop: the thread first, then the clock only every 32nd call.
    if (std::this_thread::get_id() != uiThread_ || (++calls_ & 31u) != 0) return notCancelled;
    if (sinceEvents_.elapsed() < kRepaintMs) return notCancelled;
    sinceEvents_.start();
    QCoreApplication::processEvents();
    // Read afresh, because processEvents may just have handled Esc and notCancelled is older than
    // that.
    return !state_.cancelled();
}

bool TManagerInd::Advance(ProgressText text) {
    return answer(state_.advance(text));
}
bool TManagerInd::SetName(ProgressText text) {
    return answer(state_.setName(text));
}
void TManagerInd::SetCaption(const QString& caption) {
    state_.setCaption(caption);
}
bool TManagerInd::Reset(ProgressText text, int max) {
    return answer(state_.reset(text, max));
}
bool TManagerInd::ResetEx(const QString& caption, ProgressText text, int max) {
    // The result is held until the caption is set too, so events processed in answer find both
    // changes made.
    const bool notCancelled = state_.reset(text, max);
    state_.setCaption(caption);
    return answer(notCancelled);
}
bool TManagerInd::SetPosition(ProgressText text, int position) {
    return answer(state_.update(text, position));
}

int TManagerInd::AddRef() {
    return ++refCount_;
}

int TManagerInd::Release() {
    // Kept in a local because the object may be gone by the time of the return.
    const int left = --refCount_;
    if (left <= 0) {
        // A worker's last release leaves the window to its own thread.
        if (QThread::currentThread() == thread())
            delete this;
        else
            deleteLater();
    }
    return left;
}

void* TManagerInd::queryInterface(const char* iid) {
    if (iid && std::strcmp(iid, IProgress_001::IID) == 0) {
        // The reference belongs to the caller, who must Release it. The cast is needed because the
        // interface's address can differ from the object's own, and void* cannot correct that
        // later.
        AddRef();
        return static_cast<IProgress_001*>(this);
    }
    return nullptr;
}

bool TManagerInd::SetProgress(const char* text, int position) {
    return SetPosition(text, position);
}
bool TManagerInd::SetProgressName(const char* text) {
    return SetName(text);
}
void TManagerInd::SetProgressCaption(const char* caption) {
    SetCaption(QString::fromUtf8(caption ? caption : ""));
}
bool TManagerInd::ResetProgress(const char* text, int max) {
    return Reset(text, max);
}
bool TManagerInd::ResetProgressEx(const char* caption, const char* text, int max) {
    return ResetEx(QString::fromUtf8(caption ? caption : ""), text, max);
}
bool TManagerInd::AdvanceProgress(const char* text) {
    return Advance(text);
}
void TManagerInd::SetStep(int value) {
    state_.setStep(value);
}

void TManagerInd::keyPressEvent(QKeyEvent* event) {
    // Esc only records the request; the caller learns of it from its next call.
    state_.setCancelled(event->key() == Qt::Key_Escape);
    refreshNow();
    // QDialog's own handler is not called, since it would close the dialog on Esc.
    event->accept();
}

// A close from the window system is spontaneous and gets refused; close() called by the program
// still works.
void TManagerInd::closeEvent(QCloseEvent* event) {
    // Only the caller ends a progress window.
    if (event->spontaneous()) event->ignore();
}

bool TManagerInd::eventFilter(QObject* watched, QEvent* event) {
    // Activating the window behind could cover this one, so it is raised again. The event still
    // goes on to its normal handling.
    if (watched == hooked_ && event->type() == QEvent::WindowActivate && isVisible()) raise();
    return QDialog::eventFilter(watched, event);
}

TManagerInd* progressWindowOf(QWidget* widget) {
    if (!widget) return nullptr;
    // Null simply means no window, but a widget of another class is a caller's mistake and throws.
    auto* window = dynamic_cast<TManagerInd*>(widget);
    if (!window) throw core::InternalError("Dialogkit", "Invalid class typecast");
    return window;
}

}  // namespace dialogkit
