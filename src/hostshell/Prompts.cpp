/*
 * Shows the launcher's prompts as modal Qt boxes. Each call builds its box, blocks in it until the
 * user answers, and returns the answer as plain C++ values, so callers need no Qt types. No state
 * is kept between calls, but a QApplication must exist first, as Qt widgets require.
 */
#include "hostshell/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace hostshell {
namespace {

// Reads the bytes as UTF-8, so callers must pass UTF-8 text.
QString q(const std::string& text) { return QString::fromStdString(text); }

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Error: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void QtPrompts::message(const std::string& text, const std::string& caption, BoxIcon icon) {
    QMessageBox box(qtIcon(icon), q(caption), q(text), QMessageBox::Ok);
    box.exec();
}

// Any answer other than Yes counts as false.
bool QtPrompts::askYesNo(const std::string& text, const std::string& caption) {
    return QMessageBox::question(nullptr, q(caption), q(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// An accepted empty line returns an empty string, which differs from the nullopt of a cancelled
// dialog.
std::optional<std::string> QtPrompts::inputQuery(const std::string& caption,
                                                 const std::string& prompt,
                                                 const std::string& applyCaption,
                                                 const std::string& cancelCaption,
                                                 const std::string& value, int maxLength) {
    QDialog dialog;
    dialog.setWindowTitle(q(caption));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(q(prompt)));
    auto* edit = new QLineEdit(q(value));
    // Zero and negative limits leave QLineEdit's own default in place. A starting value longer
    // than the limit is cut to it here.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(q(applyCaption));
    buttons->button(QDialogButtonBox::Cancel)->setText(q(cancelCaption));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The layout has made the dialog the parent of edit, and the dialog lives until this function
    // returns, so the field can still be read after exec.
    return edit->text().toStdString();
}

void QtPrompts::beep() { QApplication::beep(); }

}  // namespace hostshell
