#include "framework/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>

namespace framework {

namespace {

bool hasWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QMessageBox::Icon qtIcon(core::MessageIcon icon) {
    switch (icon) {
        case core::MessageIcon::Information: return QMessageBox::Information;
        case core::MessageIcon::Warning: return QMessageBox::Warning;
        case core::MessageIcon::Error: return QMessageBox::Critical;
        case core::MessageIcon::Question: return QMessageBox::Question;
        case core::MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Puts the Qt boxes in as core's default for as long as the framework is loaded; a framework
// unloaded with its last module must not leave core pointing into it.
struct QtBoxesAsDefault {
    QtBoxesAsDefault() { core::MessageService::installDefault(std::make_shared<QtMessageService>()); }
    ~QtBoxesAsDefault() { core::MessageService::installDefault(nullptr); }
};
const QtBoxesAsDefault qtBoxesAsDefault;

}  // namespace

void QtMessageService::showMessage(const core::MessageBoxRequest& request) {
    if (!hasWidgets()) return standardError()->showMessage(request);
    QMessageBox box(qtIcon(request.icon), QString::fromStdString(request.caption),
                    QString::fromStdString(request.text), QMessageBox::Ok,
                    QApplication::activeWindow());
    if (request.taskModal) box.setWindowModality(Qt::ApplicationModal);
    if (request.topMost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

bool QtMessageService::askYesNo(const std::string& text, const std::string& caption) {
    if (!hasWidgets()) return standardError()->askYesNo(text, caption);
    return QMessageBox::question(QApplication::activeWindow(), QString::fromStdString(caption),
                                 QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtMessageService::beep() {
    if (hasWidgets()) QApplication::beep();
}

}  // namespace framework
