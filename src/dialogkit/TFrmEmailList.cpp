/*
 * Edits a list of mail addresses that is stored as one comma-separated text of limited length.
 * EditEmailList reads the text into entries, runs the list window on them and writes the entries
 * back. Every change in the window is measured against the room left in the written text, and
 * listFull_ remembers when none is left so that the add button can be turned off. Typed addresses
 * are cleaned of refused characters and compared without regard to letter case before they enter
 * the list.
 */
#include "dialogkit/TFrmEmailList.h"
#include "dialogkit/Texts.h"

#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

#include "core/MessageService.h"
#include "textbank/ComLanguages.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace dialogkit {

namespace {

// The validator in TFrmEditEMailItems spells out the same characters as a pattern, so a change
// here needs the same change there.
const QString kRefused = QStringLiteral("\n\r \"*,/:<>?[\\]|");

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

// Drops refused characters instead of rejecting the whole text: "<a, b>" becomes "ab". The result
// may be empty, which callers treat as no address.
QString cleanEmailAddress(const QString& typed) {
    QString address;
    for (QChar c : typed.trimmed())
        if (!kRefused.contains(c)) address += c;
    return address;
}

// Splits at commas and also at blanks outside quotes. The text a,"b ""c""" d gives three entries:
// a, then b "c", then d. An empty text gives no entries, and an opening quote without an end takes
// everything up to the end of the text.
QStringList readEmailList(const QString& text) {
    QStringList entries;
    // Tests the bounds as well, so the loops below can run up to the end. Control characters such
    // as tabs and line breaks count as blanks.
    const auto blank = [&](int i) { return i < text.size() && text[i].unicode() <= 32; };
    int i = 0;
    while (blank(i)) ++i;
    while (i < text.size()) {
        QString entry;
        if (text[i] == QLatin1Char('"')) {
            // A quoted entry: a doubled quote stands for one, the next single one ends it.
            for (++i; i < text.size(); ++i) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                        ++i;
                    else {
                        // The break skips the loop's own step, so the closing quote has to be
                        // passed here.
                        ++i;
                        break;
                    }
                }
                entry += text[i];
            }
        } else {
            while (i < text.size() && text[i].unicode() > 32 && text[i] != QLatin1Char(','))
                entry += text[i++];
        }
        entries << entry;
        while (blank(i)) ++i;
        // Only one comma is taken per round. In a,,b the next round starts on the second comma and
        // reads an empty entry, which gives a, an empty entry and b. It also moves the loop on
        // when an entry has consumed nothing.
        if (i < text.size() && text[i] == QLatin1Char(',')) {
            ++i;
            while (blank(i)) ++i;
        }
    }
    return entries;
}

// Quotes only entries that the reader would otherwise split or misread: x y becomes "x y" and a"b
// becomes "a""b". A single empty entry is written as a pair of quotes, since an empty text would
// be read back as no entries at all.
QString writeEmailList(const QStringList& entries) {
    if (entries.size() == 1 && entries.front().isEmpty()) return QStringLiteral("\"\"");
    QStringList written;
    for (const QString& entry : entries) {
        const bool quoted = std::any_of(entry.begin(), entry.end(), [](QChar c) {
            return c.unicode() <= 32 || c == QLatin1Char('"') || c == QLatin1Char(',');
        });
        written << (quoted ? QLatin1Char('"') +
                                 QString(entry).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                 QLatin1Char('"')
                           : entry);
    }
    return written.join(QLatin1Char(','));
}

// Counts the characters one more entry may have, with the comma before it already taken off. With
// a limit of 20 and the entries abc and defg, the text abc,defg has 8 characters, so 11 are left.
// An empty list needs no comma and offers the whole limit; a text over the limit gives 0.
int emailRoom(const QStringList& list, int maxLength) {
    const QString text = writeEmailList(list);
    return std::max(0, maxLength - int(text.size()) - (text.isEmpty() ? 0 : 1));
}

// The list of addresses: an entry of its own dragged onto another changes places with it; a
// drop where no entry lies does nothing.
class EmailListView : public QListWidget {
public:
    explicit EmailListView(TFrmEmailList* owner) : QListWidget(owner), owner_(owner) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
    }

protected:
    // The first type is the format in which Qt's item views pass dragged items; dragged plain text
    // does not carry it.
    bool ownEntry(const QMimeData* data) const {
        return data && data->hasFormat(mimeTypes().front());
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (ownEntry(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    // Judged again at each move, so the cursor shows a refusal over the empty space below the last
    // entry.
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (ownEntry(event->mimeData()) && itemAt(event->position().toPoint()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override {
        const QListWidgetItem* target = itemAt(event->position().toPoint());
        // Only the target is passed on; the entry being dragged is the current one, because the
        // press that starts a drag makes it current.
        if (ownEntry(event->mimeData()) && target) owner_->exchangeWithSelected(row(target));
        // The exchange is the whole move: the view neither inserts nor removes rows for it.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }

private:
    TFrmEmailList* owner_;
};

TFrmEditEMailItems::TFrmEditEMailItems(const QString& title, const QString& address, int maxLength)
    : edit_(new QLineEdit(address, this)),
      ok_(button(this, "btnOK", qs(textbank::rstrDkOk))),
      cancel_(button(this, "btnCancel", qs(textbank::rstr_to_Cancel))) {
    setObjectName("TFrmEditEMailItems");
    setWindowTitle(title);
    edit_->setObjectName("edtEMail");
    // Cuts the given address too if it is longer, and keeps a negative length away from the edit.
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

// Cleans once more, because a validator checks what is typed but not the text the edit was created
// with.
QString TFrmEditEMailItems::address() const {
    return cleanEmailAddress(edit_->text());
}

// Entries are added before the signals are connected, and the button states are worked out once at
// the end, when all buttons and listFull_ have their values.
TFrmEmailList::TFrmEmailList(const QString& caption, const QStringList& addresses, int maxLength)
    : label_(new QLabel(caption, this)), list_(new EmailListView(this)), maxLength_(maxLength) {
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
    side->addWidget(add_ = button(this, "btnAdd", qs(textbank::rstr_to_Add)));
    side->addWidget(change_ = button(this, "btnChange", qs(textbank::rstr_to_Change)));
    side->addWidget(delete_ = button(this, "btnDelete", qs(textbank::rstr_to_Delete)));
    side->addWidget(clear_ = button(this, "btnClear", qs(textbank::rstr_to_Clear)));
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
    connect(add_, &QPushButton::clicked, this, [this] {
        // The constructor's parameter hides the method of the same name, so "this" is needed to
        // get the entries as they are now and not as they were at the start.
        const int room = emailRoom(this->addresses(), maxLength_);
        // With no room left the button only turns itself off.
        if (room == 0) {
            listFull_ = true;
            updateButtons();
            return;
        }
        QString address;
        if (askAddress(qs(textbank::rstr_act_AddOfEMail), address, room)) addAddress(address);
    });
    // The entry being changed gives back its own length: with 11 characters left, changing defg
    // allows 11 + 4 = 15.
    connect(change_, &QPushButton::clicked, this, [this] {
        QListWidgetItem* current = list_->currentItem();
        if (!current) return;
        QString address = current->text();
        if (askAddress(qs(textbank::rstr_act_ChangeOfEMail), address,
                       emailRoom(this->addresses(), maxLength_) + int(current->text().size())))
            changeAddress(address);
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* current = list_->currentItem();
        if (!current || !core::AskYesNo(textbank::format(textbank::rstr_fmtcnf_DelRecord,
                                                         {current->text().toStdString()}),
                                        textbank::text(textbank::rstr_act_DelRecord)))
            return;
        deleteCurrent();
    });
    connect(clear_, &QPushButton::clicked, this, [this] {
        if (!core::AskYesNo(textbank::format(textbank::rstr_fmtcnf_DelDataFromField,
                                             {textbank::text(textbank::rstrElAddr)}),
                            textbank::text(textbank::rstr_act_Clear)))
            return;
        clearAddresses();
    });
    // A click on a disabled button does nothing, so a double click obeys the same condition as the
    // button.
    connect(list_, &QListWidget::itemDoubleClicked, change_, &QPushButton::click);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    // The current row and the selection can change separately and updateButtons needs both, so
    // both signals are connected.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    listFull_ = emailRoom(addresses, maxLength_) == 0;
    updateButtons();
    add_->setFocus();
    resize(400, 260);
}

QListWidget* TFrmEmailList::list() const {
    return list_;
}

QStringList TFrmEmailList::addresses() const {
    QStringList all;
    for (int i = 0; i < list_->count(); ++i) all << list_->item(i)->text();
    return all;
}

// Relies on listFull_ as last set and does not measure the list, so code that changes the entries
// has to set the flag before calling this.
void TFrmEmailList::updateButtons() {
    const bool selected = list_->currentItem() && list_->currentItem()->isSelected();
    add_->setEnabled(!listFull_);
    change_->setEnabled(selected);
    delete_->setEnabled(selected);
    clear_->setEnabled(list_->count() > 0);
}

// The address goes in as the starting text and comes out cleaned. On cancel it stays untouched and
// the result is false.
bool TFrmEmailList::askAddress(const QString& title, QString& address, int room) {
    TFrmEditEMailItems dialog(title, address, room);
    if (dialog.exec() != QDialog::Accepted) return false;
    address = dialog.address();
    return true;
}

// Serves as the test for duplicates and shows the person the entry found: "Ann" selects an
// existing "ann" and returns true.
bool TFrmEmailList::selectAddress(const QString& text) {
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
            list_->setCurrentRow(i);
            return true;
        }
    return false;
}

// An empty address or one listed already adds nothing, and one that is too long is dropped without
// a message. An address of exactly the remaining length is taken and marks the list as full.
void TFrmEmailList::addAddress(const QString& typed) {
    const QString address = cleanEmailAddress(typed);
    if (address.isEmpty() || selectAddress(address)) return;
    const int room = emailRoom(addresses(), maxLength_);
    if (int(address.size()) > room) return;
    list_->addItem(address);
    list_->setCurrentRow(list_->count() - 1);
    listFull_ = int(address.size()) == room;
    updateButtons();
}

void TFrmEmailList::changeAddress(const QString& typed) {
    QListWidgetItem* current = list_->currentItem();
    if (!current) return;
    const QString address = cleanEmailAddress(typed);
    const int room = emailRoom(addresses(), maxLength_) + int(current->text().size());
    if (int(address.size()) > room) return;
    listFull_ = int(address.size()) == room;
    // An address listed already (the changed one too, in any letter case) is only selected.
    if (selectAddress(address)) {
        updateButtons();
        return;
    }
    // Emptying the text removes the entry, here without the question that the delete button asks.
    if (address.isEmpty())
        deleteCurrent();
    else
        current->setText(address);
    updateButtons();
}

void TFrmEmailList::deleteCurrent() {
    const int row = list_->currentRow();
    if (row < 0) return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list_->takeItem(row);
    // The flag is cleared without measuring. Should there still be no room, the add button's
    // handler finds that out and turns the button off again.
    listFull_ = false;
    // The entry that moves up takes the selection, or the last one if the end was deleted: after
    // row 2 of three goes, min(2, 1) selects row 1.
    if (list_->count() > 0)
        list_->setCurrentRow(std::min(row, list_->count() - 1));
    else
        add_->setFocus();
    updateButtons();
}

void TFrmEmailList::clearAddresses() {
    list_->clear();
    listFull_ = false;
    updateButtons();
    add_->setFocus();
}

// Swaps the two texts and leaves the items in place, so the written length stays the same and
// listFull_ needs no update. Dragging a onto c in a, b, c gives c, b, a, with the selection
// following a to row 2. A drop on the entry itself changes nothing.
void TFrmEmailList::exchangeWithSelected(int row) {
    const int selected = list_->currentRow();
    if (selected < 0 || row < 0 || row >= list_->count() || row == selected) return;
    const QString moved = list_->item(selected)->text();
    list_->item(selected)->setText(list_->item(row)->text());
    list_->item(row)->setText(moved);
    list_->setCurrentRow(row);
}

// Returns true only when the caller's text was replaced; cancelling or an equal result leaves it
// as it was.
bool EditEmailList(QString& addresses, const QString& caption, int maxLength) {
    const QString given = addresses.trimmed();
    TFrmEmailList dialog(caption, readEmailList(given), maxLength);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QString written = writeEmailList(dialog.addresses());
    // Compares the written form, so accepting "a, b" without an edit still counts as a change,
    // because it is written as "a,b".
    if (written == given) return false;
    addresses = written;
    return true;
}

}  // namespace dialogkit
