#pragma once

#include "widgets/widgets_export.h"

#include <QLocale>

class QFileDialog;

namespace widgets {

// The Qt locale dates and numbers are shown and typed in: Qt's default, except that under a C
// or POSIX locale the interface language's, as textbank::displayFormats.
WIDGETS_EXPORT QLocale interfaceLocale();

// Lets Qt's own texts (the buttons of message boxes, the file dialogs, the edit menus) follow
// the interface language: installs Qt's translation of that language when the system has it and
// removes it for English. Cheap when nothing changed; called before a Qt dialog is shown.
WIDGETS_EXPORT void followInterfaceLanguage();

// A file dialog of the program (never the desktop's own, which would speak the desktop's
// language): its captions and buttons in the interface language. The accept button reads "Save"
// when the dialog saves, "Choose" when it picks a folder, else "Open": set the modes first.
// The dialog tells files' types by their names alone (see FileTypeByName.h).
WIDGETS_EXPORT void dressFileDialog(QFileDialog& dialog);

}  // namespace widgets
