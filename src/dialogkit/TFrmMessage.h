#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;
class QPushButton;

namespace dialogkit {

// The library's own modal message window: an icon, a header line and a message of any length;
// it sizes itself to its texts (each wrapped at half the screen width, tabs expanded).
class TFrmMessage : public QDialog {
public:
    TFrmMessage();

    QLabel* header() const { return header_; }
    QLabel* message() const { return message_; }
    QLabel* icon() const { return icon_; }
    QPushButton* okButton() const { return ok_; }

    // Lays the window out for the texts and places it over `activeForm` (when it fits on the
    // screen) or in the screen's middle.
    void setUp(const QString& text, const QIcon& icon, const QString& caption,
               const QString& header, QWidget* activeForm);

private:
    QLabel* header_;
    QLabel* icon_;
    QLabel* message_;
    QPushButton* ok_;
};

// The icon kinds of ShowMsgKind: 0 warning, 1 error, 2 information, 3 question, 4 none, above
// that information.
QIcon messageIconOfKind(int kind);

// Shows the window modally; the caller keeps the icon.
void ShowMsgEx(const QString& text, const QIcon& icon, const QString& caption,
               const QString& header);
void ShowMsgKind(const QString& text, int kind, const QString& caption, const QString& header);

}  // namespace dialogkit
