#include "framework/QtMessageService.h"
#include "textbank/QtText.h"

#include "widgets/InterfaceLocale.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/InterfaceTexts.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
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

// The caption of a box asked for without one: the desktop would show the application's name
// instead, which is no word of the interface.
QString captionOf(QMessageBox::Icon icon, const std::string& caption) {
    if (!caption.empty()) return QString::fromStdString(caption);
    switch (icon) {
        case QMessageBox::Critical:
            return textbank::qs(textbank::rstrError);
        case QMessageBox::Question:
        case QMessageBox::Warning:
            return textbank::qs(textbank::rstrConfirmation);
        default:
            return textbank::qs(textbank::rstrNotification);
    }
}

// The width a window needs to show `caption` whole in its title bar (its buttons included).
int captionWidth(const QString& caption) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(caption) + 160;
}

// A box whose buttons read in the interface language, whatever Qt's own translations hold.
class Box : public QMessageBox {
public:
    Box(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
        QMessageBox::StandardButtons buttons)
        : QMessageBox(icon, captionOf(icon, caption), QString::fromStdString(text), buttons,
                      QApplication::activeWindow()) {
        widgets::followInterfaceLanguage();
        const std::pair<QMessageBox::StandardButton, const textbank::NamedText*> captions[] = {
            {QMessageBox::Ok, &textbank::rstr_to_Ok},
            {QMessageBox::Yes, &textbank::rstr_to_Yes},
            {QMessageBox::No, &textbank::rstr_to_No},
            {QMessageBox::Cancel, &textbank::rstr_to_Cancel}};
        for (const auto& [which, named] : captions)
            if (QAbstractButton* b = button(which)) b->setText(textbank::qs(*named));
        // A box of a short text is narrower than its caption, which the desktop then cuts
        // ("Ув…ие"): the box keeps room for the whole caption beside the title bar's buttons.
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(captionWidth(windowTitle()), 0, QSizePolicy::Minimum,
                                          QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
    }
};

}  // namespace

void QtMessageService::showMessage(const core::MessageBoxRequest& request) {
    if (!hasWidgets()) return standardError()->showMessage(request);
    Box box(qtIcon(request.icon), request.caption, request.text, QMessageBox::Ok);
    if (request.taskModal) box.setWindowModality(Qt::ApplicationModal);
    if (request.topMost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

bool QtMessageService::askYesNo(const std::string& text, const std::string& caption) {
    if (!hasWidgets()) return standardError()->askYesNo(text, caption);
    Box box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<bool> QtMessageService::askYesNoCancel(const std::string& text,
                                                     const std::string& caption) {
    if (!hasWidgets()) return standardError()->askYesNoCancel(text, caption);
    Box box(QMessageBox::Question, caption, text,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) return true;
    if (answer == QMessageBox::No) return false;
    return std::nullopt;
}

std::optional<std::string> QtMessageService::inputQuery(const core::InputRequest& request) {
    if (!hasWidgets()) return MessageService::inputQuery(request);
    widgets::followInterfaceLanguage();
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
