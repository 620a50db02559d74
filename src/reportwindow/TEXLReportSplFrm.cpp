/*
 * Runs a report's work inside a modal progress dialog, with the work and the window sharing one
 * thread. execute() opens the dialog, whose first show event queues run(), and run() calls the
 * work and then ends the modal loop. While it runs, the work calls back into progress(), status()
 * and cancelled(), which find the dialog through currentWindow() and pump events so that it
 * repaints and takes clicks. Cancelling is cooperative: a confirmed question sets a flag, and the
 * work has to ask for it and return by itself.
 */
#include "reportwindow/TEXLReportSplFrm.h"
#include "textbank/QtText.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/ReportProgress.h"

#include "core/MessageService.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <optional>

namespace reportwindow {

using reportengine::EEXLReportError;

namespace {

using textbank::qs;

// The window itself. It starts the procedure once its modal loop runs, and refuses to close
// until the procedure has returned.
class SplWindow : public QDialog {
public:
    SplWindow(const std::string& caption, const std::function<bool()>& proc) : proc_(proc) {
        setWindowTitle(qs(caption));
        setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        setFixedSize(300, 137);
        auto* grid = new QGridLayout(this);
        const auto addPair = [&](int row, const textbank::NamedText& caption, QLabel*& value) {
            auto* label = new QLabel(qs(caption), this);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            value = new QLabel(this);
            value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            value->setAlignment(Qt::AlignCenter);
            grid->addWidget(label, row, 0);
            grid->addWidget(value, row, 1);
        };
        addPair(0, textbank::rstrStatus, status_);
        addPair(1, textbank::rstrProcessing, done_);
        addPair(2, textbank::rstrTime, time_);
        addPair(3, textbank::rstrSpeed, speed_);
        auto* cancel = new QPushButton(qs(textbank::rstr_to_Break), this);
        grid->addWidget(cancel, 4, 0, 1, 2, Qt::AlignCenter);
        QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
        status_->setText(qs(textbank::rstr_act_DataReading));
        timer_.start();
    }

    // Set after a confirmed question and not cleared while the work runs; from then on neither the
    // button nor the close box asks again.
    bool cancelled = false;
    bool finished = false;
    bool result = false;
    std::optional<std::string> error;
    QElapsedTimer timer_;
    QLabel* status_ = nullptr;
    QLabel* done_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* speed_ = nullptr;

    // One question per press: the window closes by itself once the run has stopped.
    void cancelClick() {
        if (!finished && !cancelled)
            askCancel();
    }

    // QDialog's own reject() would end the modal loop while the work is still on the stack, so
    // Escape takes the same path as the button.
    void reject() override { cancelClick(); }  // Escape

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // A dialog can be shown more than once, for example after being hidden, and the work must
        // not start a second time.
        if (started_)
            return;
        started_ = true;
        cancelled = finished = result = false;
        // The zero timer lets the show event return first, so the work starts from the event loop
        // and done() has a running loop to end.
        QTimer::singleShot(0, this, [this] { run(); });
    }

    void closeEvent(QCloseEvent* event) override {
        if (finished) {
            event->accept();
            return;
        }
        if (!cancelled)
            askCancel();
        event->ignore();
    }

private:
    void askCancel() {
        // The question is answered before this method returns, so work that pumped the click
        // stands still meanwhile. The status text is put back whatever the answer.
        const QString saved = status_->text();
        status_->setText(qs(textbank::rstrPause));
        if (core::AskConfirmation(textbank::text(textbank::rstr_cnf_StopProcess))) cancelled = true;
        status_->setText(saved);
    }

    void run() {
        QApplication::processEvents();
        // No exception may travel through Qt's event loop, so a failure is kept as text here and
        // thrown again by execute() once the loop has ended.
        try {
            result = proc_();
        } catch (const std::exception& e) {
            error = reportengine::exceptionClassName(e) + ". " + reportengine::exceptionMessage(e);
        } catch (...) {
            error = std::string("Exception. Unknown error");
        }
        // Must come before done(), because closeEvent() turns away a close for as long as this is
        // false.
        finished = true;
        done(result ? QDialog::Accepted : QDialog::Rejected);
    }

    std::function<bool()> proc_;
    bool started_ = false;
};

// The one link between the engine's callbacks and the open dialog; null means no window, and the
// callbacks then do nothing. QPointer also turns null by itself if the window is destroyed.
QPointer<SplWindow>& currentWindow() {
    static QPointer<SplWindow> window;
    return window;
}

}  // namespace

// For example 5 rows in 2 seconds give 2.5, which lround takes away from zero to 3.
int EXLReportSplSpeed(int rows, double elapsedSeconds) {
    return elapsedSeconds > 0 ? int(std::lround(rows / elapsedSeconds)) : 0;
}

// Fractions of a second are dropped and hours do not wrap at 24: 3725.9 becomes 3725, shown as
// "1:02:05".
std::string EXLReportSplTime(double elapsedSeconds) {
    const long long total = (long long)elapsedSeconds;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", total / 3600, (total / 60) % 60,
                  total % 60);
    return buffer;
}

namespace {

// The window as the engine's progress display.
class SplWindowProgress : public reportengine::ReportProgress {
public:
    bool execute(const std::string& caption, const std::function<bool()>& work) override {
        // The cast fails both with no application object and with a plain QCoreApplication, which
        // cannot show widgets.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return work();
        SplWindow window(caption, work);
        if (QApplication::overrideCursor()) window.setCursor(*QApplication::overrideCursor());
        currentWindow() = &window;
        window.exec();
        // Cleared before the throw below, so no callback can reach the window after it leaves this
        // scope.
        currentWindow() = nullptr;
        if (window.error) throw EEXLReportError(*window.error);
        return window.result;
    }

    void progress(int rows) override {
        SplWindow* window = currentWindow();
        if (!window) return;
        const double seconds = double(window->timer_.elapsed()) / 1000.0;
        window->done_->setText(
            qs(textbank::format(textbank::rstr_fmt_RowsDone, {std::to_string(rows)})));
        window->time_->setText(qs(EXLReportSplTime(seconds)));
        window->speed_->setText(qs(textbank::format(
            textbank::rstr_fmt_RowsPerSecond, {std::to_string(EXLReportSplSpeed(rows, seconds))})));
        QApplication::processEvents();
    }

    void status(const std::string& status) override {
        SplWindow* window = currentWindow();
        if (!window) return;
        window->status_->setText(qs(status));
        QApplication::processEvents();
    }

    // The flag is read before events are pumped, so a Cancel confirmed during this call is
    // reported by the next one.
    bool cancelled() override {
        SplWindow* window = currentWindow();
        if (!window) return false;
        const bool cancelled = window->cancelled;
        QApplication::processEvents();
        return cancelled;
    }
};

// Once the library is loaded, reports built in a program with windows show the window.
struct WindowAsDefault {
    WindowAsDefault() {
        reportengine::ReportProgress::installDefault(std::make_shared<SplWindowProgress>());
    }
    // Takes the display back when the library's static objects are destroyed, so the engine does
    // not keep one whose code may be unloaded.
    ~WindowAsDefault() { reportengine::ReportProgress::installDefault(nullptr); }
} windowAsDefault;

}  // namespace

SplWindowState EXLReportSplState() {
    SplWindow* window = currentWindow();
    if (!window)
        return {};
    return {true,
            window->windowTitle().toStdString(),
            window->status_->text().toStdString(),
            window->done_->text().toStdString(),
            window->time_->text().toStdString(),
            window->speed_->text().toStdString()};
}

void EXLReportSplPressCancel() {
    if (SplWindow* window = currentWindow())
        window->cancelClick();
}

}  // namespace reportwindow
