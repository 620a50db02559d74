#pragma once

// The e-mail list editor: a comma-separated list of addresses shown one per line, where the
// user adds, changes, deletes and clears addresses, each typed in a small dialog that refuses
// the characters an address may not hold and keeps the whole list within its maximum length.

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dialogkit {

// An address as typed, trimmed and stripped of line breaks, blanks and " * , / : < > ? [ \ ] |.
QString cleanEmailAddress(const QString& typed);
// The entries of a stored comma text: separated by a comma or by blanks (characters of code 32
// or less), an entry in double quotes with its doubled quotes as one; two commas in a row give
// an empty entry.
QStringList readEmailList(const QString& text);
// The entries as a comma text: joined by ",", an entry with a blank, a comma or a double quote
// in double quotes (its quotes doubled); a list of one empty entry is written "\"\"".
QString writeEmailList(const QStringList& entries);
// The characters left for one more address after the comma text and one separator; 0 when
// none is left.
int emailRoom(const QStringList& list, int maxLength);

class TFrmEditEMailItems : public QDialog {
public:
    TFrmEditEMailItems(const QString& title, const QString& address, int maxLength);
    QLineEdit* edit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    // The address as entered, cleaned.
    QString address() const;

private:
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

class EmailListView;

class TFrmEmailList : public QDialog {
public:
    TFrmEmailList(const QString& caption, const QStringList& addresses, int maxLength);
    QListWidget* list() const;
    QStringList addresses() const;
    // No further address fits: Add is off until an address is deleted or the list cleared.
    bool listFull() const { return listFull_; }
    // Selects the entry of that text, letter case ignored; false when none is listed.
    bool selectAddress(const QString& text);
    // What the buttons do once the item dialog gave an address (typed: as entered).
    void addAddress(const QString& typed);
    void changeAddress(const QString& typed);
    // Deletes the selected entry; the one now at its place (or the last) is selected.
    void deleteCurrent();
    void clearAddresses();
    // A drag's end on `row`: the selected entry and that one change places.
    void exchangeWithSelected(int row);

private:
    // Asks for an address in the item dialog, at most `room` characters; false after Cancel.
    bool askAddress(const QString& title, QString& address, int room);
    void updateButtons();

    QLabel* label_;
    EmailListView* list_;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* clear_ = nullptr;
    int maxLength_;
    bool listFull_ = false;
};

// Edits the comma-separated `addresses` (at most `maxLength` characters joined); true only when
// OK was pressed and the joined list differs from the trimmed text given, `addresses` then
// holding the new list.
bool EditEmailList(QString& addresses, const QString& caption, int maxLength);

}  // namespace dialogkit
