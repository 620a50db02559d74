/*
 * Runs a conversion on a worker thread behind an animated modal window. Showing the window starts
 * the worker, whose end comes back as a queued call on the window's own thread; that call stores
 * the result and ends exec(). Because busy_ and result_ are touched only on the window's thread,
 * they need no lock.
 */
#include "dialogkit/TfrmGifProgressConv.h"

#include "framework/LibraryBinding.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLoggingCategory>

namespace dialogkit {
namespace {

Q_LOGGING_CATEGORY(logConversion, "tess.dialogkit.conversion")

}  // namespace

TfrmGifProgressConv::TfrmGifProgressConv(std::function<bool()> conversion)
    : TfrmGifProgress(true), conversion_(std::move(conversion)) {
    setObjectName("TfrmGifProgressConv");
}

TfrmGifProgressConv::~TfrmGifProgressConv() {
    // Destroying a std::thread that is still joinable would terminate the program.
    if (worker_.joinable()) worker_.join();
}

void TfrmGifProgressConv::showEvent(QShowEvent* event) {
    TfrmGifProgress::showEvent(event);
    // A second show must not assign over a joinable thread, which would also terminate the
    // program.
    if (busy_ || worker_.joinable()) return;
    busy_ = true;
    worker_ = std::thread([this] {
        bool ok = false;
        try {
            // An empty function yields false without being called, and an exception leaves ok at
            // false.
            ok = conversion_ && conversion_();
        } catch (const std::exception& e) {
            qCWarning(logConversion) << "template conversion failed:" << e.what();
        } catch (...) {
            qCWarning(logConversion) << "template conversion failed";
        }
        QMetaObject::invokeMethod(
            this,
            [this, ok] {
                busy_ = false;
                result_ = ok;
                accept();
            },
            Qt::QueuedConnection);
    });
}

void TfrmGifProgressConv::closeEvent(QCloseEvent* event) {
    if (busy_)
        event->ignore();
    else
        TfrmGifProgress::closeEvent(event);
}

void TfrmGifProgressConv::keyPressEvent(QKeyEvent* event) {
    // Esc would close a dialog; the conversion cannot be cancelled.
    event->accept();
}

bool TfrmGifProgressConv::run() {
    startAnimation();
    exec();
    if (worker_.joinable()) worker_.join();
    return result_;
}

bool convertTemplates() {
    using Conversion = bool (*)(std::int32_t);
    framework::LibraryBinding officeconv("Officeconv.so");
    return officeconv.entry<Conversion>("ConversionMSTemplate")(1);
}

}  // namespace dialogkit
