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
// The trimmed, non-empty parts of a comma-separated list.
QStringList splitEmailList(const QString& list);
// The characters left for one more address after the comma-joined list and one separator.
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

class TFrmEmailList : public QDialog {
public:
    TFrmEmailList(const QString& caption, const QStringList& addresses, int maxLength);
    QListWidget* list() const { return list_; }
    QStringList addresses() const;
    // What the buttons do, the address typed in the item dialog given.
    void addAddress(const QString& typed);
    void changeAddress(const QString& typed);
    void deleteAddress();
    void clearAddresses();

private:
    // Asks for an address in the item dialog; false after Cancel.
    bool askAddress(const QString& title, QString& address, int room);

    QLabel* label_;
    QListWidget* list_;
    int maxLength_;
};

// Edits the comma-separated `addresses` (at most `maxLength` characters joined); true only when
// OK was pressed and the joined list differs from the trimmed text given, `addresses` then
// holding the new list.
bool EditEmailList(QString& addresses, const QString& caption, int maxLength);

}  // namespace dialogkit
