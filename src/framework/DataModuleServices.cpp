#include "framework/DataModuleServices.h"

#include <QApplication>
#include <QMessageBox>

namespace framework {
namespace {

class SilentProgress : public ProgressWindow {
public:
    bool setText(const QString&) override { return true; }
    bool advance(const QString&) override { return true; }
    bool reset(const QString&, int) override { return true; }
};

DataModuleServices::ProgressFactory& progressFactory() {
    static DataModuleServices::ProgressFactory factory;
    return factory;
}

DataModuleServices::MessageHandler& messageHandler() {
    static DataModuleServices::MessageHandler handler;
    return handler;
}

}  // namespace

ProgressWindow::~ProgressWindow() = default;

void DataModuleServices::setProgressFactory(ProgressFactory factory) {
    progressFactory() = std::move(factory);
}

std::unique_ptr<ProgressWindow> DataModuleServices::createProgress(const QString& caption,
                                                                   const QString& text, int max,
                                                                   int step) {
    if (progressFactory())
        if (auto window = progressFactory()(caption, text, max, step)) return window;
    return std::make_unique<SilentProgress>();
}

void DataModuleServices::setMessageHandler(MessageHandler handler) {
    messageHandler() = std::move(handler);
}

void DataModuleServices::showMessage(const QString& text, const QString& caption, int kind) {
    if (messageHandler()) {
        messageHandler()(text, caption, kind);
        return;
    }
    QMessageBox box(kind >= 2 ? QMessageBox::Critical
                    : kind == 1 ? QMessageBox::Warning
                                : QMessageBox::Information,
                    caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace framework
