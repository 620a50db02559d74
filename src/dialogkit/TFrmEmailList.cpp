#include "dialogkit/TFrmEmailList.h"
#include "dialogkit/Texts.h"

#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace dialogkit {

namespace {

const QString kRefused = QStringLiteral("\n\r \"*,/:<>?[\\]|");

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

QString cleanEmailAddress(const QString& typed) {
    QString address;
    for (QChar c : typed.trimmed())
        if (!kRefused.contains(c)) address += c;
    return address;
}

QStringList splitEmailList(const QString& list) {
    QStringList parts;
    for (const QString& part : list.split(','))
        if (!part.trimmed().isEmpty()) parts << part.trimmed();
    return parts;
}

int emailRoom(const QStringList& list, int maxLength) {
    const QString joined = list.join(',');
    return std::max(0, maxLength - int(joined.size()) - (joined.isEmpty() ? 0 : 1));
}

TFrmEditEMailItems::TFrmEditEMailItems(const QString& title, const QString& address, int maxLength)
    : edit_(new QLineEdit(address, this)),
      ok_(button(this, "btnOK", qs(textbank::rstrDkOk))),
      cancel_(button(this, "btnCancel", qs(textbank::rstr_to_Cancel))) {
    setObjectName("TFrmEditEMailItems");
    setWindowTitle(title);
    edit_->setObjectName("edtEMail");
    edit_->setMaxLength(std::max(0, maxLength));
    // The refused characters cannot be typed or pasted.
    edit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\n\\r \"*,/:<>?\\[\\\\\\]|]*")), edit_));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 90);
}

QString TFrmEditEMailItems::address() const {
    return cleanEmailAddress(edit_->text());
}

TFrmEmailList::TFrmEmailList(const QString& caption, const QStringList& addresses, int maxLength)
    : label_(new QLabel(caption, this)), list_(new QListWidget(this)), maxLength_(maxLength) {
    setObjectName("TFrmEmailList");
    setWindowTitle(qs(textbank::rstrElAddr));
    label_->setObjectName("lblCaption");
    list_->setObjectName("lstEMail");
    list_->addItems(addresses);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(list_, 1);
    auto* side = new QVBoxLayout;
    const std::pair<const char*, const textbank::NamedText*> actions[] = {
        {"btnAdd", &textbank::rstr_to_Add},
        {"btnChange", &textbank::rstr_to_Change},
        {"btnDelete", &textbank::rstr_to_Delete},
        {"btnClear", &textbank::rstr_to_Clear}};
    QPushButton* made[4] = {};
    for (int i = 0; i < 4; ++i)
        side->addWidget(made[i] = button(this, actions[i].first, qs(*actions[i].second)));
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = button(this, "btnOK", qs(textbank::rstrDkOk));
    QPushButton* cancel = button(this, "btnCancel", qs(textbank::rstr_to_Cancel));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(made[0], &QPushButton::clicked, this, [this] {
        QString address;
        if (askAddress(qs(textbank::rstr_act_AddOfEMail), address,
                       emailRoom(this->addresses(), maxLength_)))
            addAddress(address);
    });
    connect(made[1], &QPushButton::clicked, this, [this] {
        QListWidgetItem* current = list_->currentItem();
        if (!current) return;
        QString address = current->text();
        QStringList others = this->addresses();
        others.removeAt(list_->currentRow());
        if (askAddress(qs(textbank::rstr_act_ChangeOfEMail), address,
                       emailRoom(others, maxLength_)))
            changeAddress(address);
    });
    connect(made[2], &QPushButton::clicked, this, [this] { deleteAddress(); });
    connect(made[3], &QPushButton::clicked, this, [this] { clearAddresses(); });
    connect(list_, &QListWidget::itemDoubleClicked, made[1], &QPushButton::click);
    resize(400, 260);
}

QStringList TFrmEmailList::addresses() const {
    QStringList all;
    for (int i = 0; i < list_->count(); ++i) all << list_->item(i)->text();
    return all;
}

bool TFrmEmailList::askAddress(const QString& title, QString& address, int room) {
    TFrmEditEMailItems dialog(title, address, room);
    if (dialog.exec() != QDialog::Accepted) return false;
    address = dialog.address();
    return true;
}

void TFrmEmailList::addAddress(const QString& typed) {
    const QString address = cleanEmailAddress(typed);
    if (address.isEmpty()) return;
    const QStringList all = addresses();
    const int existing = int(all.indexOf(address));
    if (existing >= 0) {
        list_->setCurrentRow(existing);
        return;
    }
    if (int(address.size()) > emailRoom(all, maxLength_)) return;
    list_->addItem(address);
    list_->setCurrentRow(list_->count() - 1);
}

void TFrmEmailList::changeAddress(const QString& typed) {
    const int row = list_->currentRow();
    if (row < 0) return;
    const QString address = cleanEmailAddress(typed);
    if (address.isEmpty()) return;
    QStringList others = addresses();
    others.removeAt(row);
    const int existing = int(addresses().indexOf(address));
    if (existing >= 0) {
        list_->setCurrentRow(existing);
        return;
    }
    if (int(address.size()) > emailRoom(others, maxLength_)) return;
    list_->item(row)->setText(address);
}

void TFrmEmailList::deleteAddress() {
    const int row = list_->currentRow();
    if (row >= 0) delete list_->takeItem(row);
}

void TFrmEmailList::clearAddresses() {
    list_->clear();
}

bool EditEmailList(QString& addresses, const QString& caption, int maxLength) {
    TFrmEmailList dialog(caption, splitEmailList(addresses), maxLength);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QString joined = dialog.addresses().join(',');
    if (joined == addresses.trimmed()) return false;
    addresses = joined;
    return true;
}

}  // namespace dialogkit
