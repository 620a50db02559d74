#include "framework/QtMessageService.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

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

std::optional<bool> QtMessageService::askYesNoCancel(const std::string& text,
                                                     const std::string& caption) {
    if (!hasWidgets()) return standardError()->askYesNoCancel(text, caption);
    const auto answer = QMessageBox::question(
        QApplication::activeWindow(), QString::fromStdString(caption), QString::fromStdString(text),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) return true;
    if (answer == QMessageBox::No) return false;
    return std::nullopt;
}

std::optional<std::string> QtMessageService::inputQuery(const core::InputRequest& request) {
    if (!hasWidgets()) return MessageService::inputQuery(request);
    auto q = [](const std::string& text) { return QString::fromStdString(text); };
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(q(request.caption));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(q(request.prompt)));
    auto* edit = new QLineEdit(q(request.value));
    if (request.maxLength > 0) edit->setMaxLength(request.maxLength);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(q(request.applyCaption));
    buttons->button(QDialogButtonBox::Cancel)->setText(q(request.cancelCaption));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return edit->text().toStdString();
}

void QtMessageService::beep() {
    if (hasWidgets()) QApplication::beep();
}

}  // namespace framework
