#include "hostshell/ConnectDialog.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hostshell {

std::optional<LoginValues> showConnectDialog(const ConnectPromptRequest& request) {
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    QDialog dialog;
    dialog.setObjectName("condlgConnect");
    dialog.setWindowTitle(q(request.caption));
    auto* user = new QLineEdit(q(request.values.user));
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    auto* server = new QLineEdit(q(request.values.server));
    auto* form = new QFormLayout;
    form->addRow(q(request.userLabel), user);
    form->addRow(q(request.passwordLabel), password);
    form->addRow(q(request.serverLabel), server);
    auto* connectButton = new QPushButton(q(request.connectCaption));
    auto* cancelButton = new QPushButton(q(request.cancelCaption));
    connectButton->setDefault(true);
    QObject::connect(connectButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(connectButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(&dialog);
    if (!request.lastError.empty()) {
        auto* error = new QLabel(q(request.lastError));
        error->setStyleSheet("color: #b00020;");
        error->setWordWrap(true);
        layout->addWidget(error);
    }
    layout->addLayout(form);
    layout->addLayout(buttons);
    dialog.resize(360, dialog.sizeHint().height());
    (request.values.user.empty() ? user : password)->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    LoginValues values = request.values;
    values.user = user->text().toStdString();
    values.password = password->text().toStdString();
    values.server = server->text().toStdString();
    return values;
}

}  // namespace hostshell
