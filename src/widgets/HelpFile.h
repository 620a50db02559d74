#pragma once

#include "widgets/widgets_export.h"

#include <string>

class QWidget;

namespace widgets {

// A window's help: the name of its help file, looked up in the folder "help" of the program
// (core::HelpFilePath), and its keyword. F1 in the window, and showHelp from its help buttons
// and menu entries, open that file with the desktop's viewer; when the file is not installed
// or no viewer is, the user is told which.
//
//   widgets::setHelp(this, "Dialogkit.hlp", "FilterForm");
WIDGETS_EXPORT void setHelp(QWidget* window, const std::string& fileName,
                            const std::string& keyword);
// The help of `widget`'s window (the nearest one that has help).
WIDGETS_EXPORT void showHelp(QWidget* widget);

}  // namespace widgets
