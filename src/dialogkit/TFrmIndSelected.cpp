/*
 * Sets, clears or inverts the mark field of a dataset's records and shows progress meanwhile. One
 * way in is run() on a window object, which calls the caller's work or, without one, its own pass;
 * the other is RSelectEx, with an optional plain wait window. The window's own pass and RSelectEx
 * both leave the rows to framework::markRows and count its callbacks. Either way a std::exception
 * ends in an error box, and a window visible at the end lingers before it is hidden.
 */
#include "dialogkit/TFrmIndSelected.h"
#include "dialogkit/Texts.h"

#include "framework/RowMarks.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "textbank/DialogkitResources.h"
#include "textbank/DisplayFormats.h"
#include "widgets/MaximisedBelowMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace dialogkit {
namespace {

// Kept outside the class, so it can still be read once the window is gone: run() clears it,
// showIfLarge() sets it, and all instances share it.
bool shownInLastRun = false;

// Null is accepted, so a QPointer whose window was destroyed meanwhile can be passed as it is.
void repaintWindow(QWidget* window) {
    if (window && window->isVisible()) window->repaint();
}

// Waits in a nested event loop, so the application stays responsive; other events are handled
// meanwhile, and the window must outlive the wait.
void linger(QWidget* window, int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    window->hide();
}

QString countText(int count) {
    return QString::fromStdString(core::FormatFloat("#,##", count, textbank::displayFormats()));
}

}  // namespace

// Kind 2 has no text and falls to the empty default, like any unknown number.
QString markKindText(int kind) {
    switch (kind) {
        case 0:
            return qs(textbank::rstrSelectAll);
        case 1:
            return qs(textbank::rstrUnSelectAll);
        case 3:
            return qs(textbank::rstrInvertSelect);
        default:
            return {};
    }
}

TFrmIndSelected::TFrmIndSelected(data::DataSet& dataSet, int kind, Work work)
    : TGIFFrm(nullptr, false), dataSet_(dataSet), kind_(kind), work_(std::move(work)) {
    setObjectName("TFrmIndSelected");
    resize(399, 77);
    label()->setAlignment(Qt::AlignCenter);
    label()->setWordWrap(true);
    kindText_ = markKindText(kind);
    // The text may widen the window, so it is set before the position is worked out from width().
    SetText(kindText_);
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
}

bool TFrmIndSelected::lastRunShown() {
    return shownInLastRun;
}

// The text is updated even while the window stays hidden. With the count on, 119 records keep it
// hidden and 120 show it.
void TFrmIndSelected::showIfLarge(const QString& text) {
    SetText(text);
    if (isVisible() || !showCount_ || dataSet_.recordCount() < kShowFrom) return;
    shownInLastRun = true;
    startAnimation();
    show();
    repaint();
}

// With the count off nothing is counted, so processed() stays 0.
void TFrmIndSelected::stepCallback() {
    if (!showCount_) return;
    ++counter_;
    showIfLarge(kindText_ + "\n" + qs(textbank::rstrProcessed) + ": " + countText(counter_));
    if (isVisible()) repaint();
}

void TFrmIndSelected::OnStandartSelectMethod() {
    framework::markRows(dataSet_, framework::MarkMode(kind_), fieldName_.toStdString(),
                        [this] { stepCallback(); });
}

bool TFrmIndSelected::run() {
    shownInLastRun = false;
    bool completed = false;
    if (!work_) {
        try {
            // Checked before the sweep starts, so a missing field leaves the records untouched.
            if (!dataSet_.findField(fieldName_.toStdString()))
                throw core::InternalError(
                    "TFrmIndSelected.OnStandartSelectMethod",
                    textbank::text(textbank::rstr_msg_NotFoundFieldOnSelecting) + " \"" +
                        fieldName_.toStdString() + "\"");
            OnStandartSelectMethod();
            completed = true;
        } catch (const std::exception& e) {
            core::ShowMessageBox(std::string("StandartSelectMethod: ") + e.what(), 1);
        }
    } else {
        // The caller's work reports no steps, so the window must appear before it starts, with a
        // fixed text.
        showIfLarge(kindText_ + "\n" + qs(textbank::rstr_msg_PleaseWait) + "...");
        try {
            // Destroyed when the try block is left, so after a failure it has ended before the
            // error box opens.
            data::ControlsDisabled quiet(dataSet_);
            work_(dataSet_);
            completed = true;
        } catch (const std::exception& e) {
            core::ShowMessageBox(std::string("_SelectMethod: ") + e.what(), 1);
        }
    }
    // Reached after a failure too, once the error box is closed.
    if (isVisible()) linger(this, kLingerMs);
    return completed;
}

// The wait window is declared outside the try block, so it can still linger after a failed sweep.
void RSelectEx(data::DataSet* dataSet, int kind, const QString& fieldName, bool showWait) {
    std::unique_ptr<TGIFFrm> wait;
    // The window the marking was asked from, whatever owns the dataset (a form or a data
    // module of it).
    const QPointer<QWidget> owner = QApplication::activeWindow();
    try {
        if (!dataSet) throw core::InternalError("RSelect", "DataSet = nil");
        if (!dataSet->findField(fieldName.toStdString()))
            throw core::Error(core::ErrorCategory::Internal,
                              "RSelect: не нашел поля \"" + fieldName.toStdString() + "\"");
        // Checked before the number is cast to a MarkMode below.
        if (kind != 0 && kind != 1 && kind != 3)
            throw core::Error(core::ErrorCategory::Input,
                              "RSelect: Kind " + std::to_string(kind) + " is not 0, 1 or 3");
        const QString header = markKindText(kind) + "\n";
        if (showWait) {
            wait.reset(new TGIFFrm());
            wait->SetText(header);
            const QRect screen = QApplication::primaryScreen()->availableGeometry();
            wait->move((screen.width() - wait->width()) / 2,
                       (screen.height() - wait->height()) / 2);
        }
        int count = 0;
        framework::markRows(*dataSet, framework::MarkMode(kind), fieldName.toStdString(), [&] {
            // Only each hundredth call redraws: 99 rows never show the wait window, while 250 rows
            // update it at 100 and 200.
            if (++count % 100 != 0) return;
            // No events are processed during the sweep: the windows are drawn anew instead, so
            // that none looks hung.
            repaintWindow(widgets::applicationMainWindow());
            if (wait) {
                wait->SetText(header + qs(textbank::rstrProcessed) + ": " + countText(count));
                if (!wait->isVisible()) {
                    wait->startAnimation();
                    wait->show();
                }
                wait->repaint();
            }
            repaintWindow(owner);
        });
    } catch (const std::exception& e) {
        core::ShowMessageBox(e.what(), 1);
    }
    // Draws the rows handled since the last hundredth call.
    repaintWindow(owner);
    if (wait && wait->isVisible()) linger(wait.get(), TFrmIndSelected::kLingerMs);
}

}  // namespace dialogkit
