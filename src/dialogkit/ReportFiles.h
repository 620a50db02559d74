#pragma once

#include <QString>

class QListWidget;

namespace dialogkit {

// Saved report files: page files (.qrp, .qr, .tmp) are previewed and printed through the
// preview library Pageglance.so, bound by name; other files are opened by the desktop. A
// missing preview library or a page file that does not load is told in a message box.
void RepView(const QString& fileName);
// The checked items of `list` in order, each previewed as number n of `total`, until the user
// stops the list. A null or empty list is told in an error box.
void RepViewListBox(QListWidget* list, int total);
// Prints a page file (.qrp, .tmp) at once on the default printer; other files are opened.
void RepPrint(const QString& fileName);

// The first name that no file has: Base, then stem + 0, 1, 2 ... + extension.
QString GetFileName(const QString& base);
// The first name that no file has in the desktop's copy style: Base, then
// "<folder>/Копия (1) <name>", "(2)" ...
QString GetSHFileName(const QString& base);

}  // namespace dialogkit
