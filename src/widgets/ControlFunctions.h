#pragma once

#include "widgets/widgets_export.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QMenu;
class QWidget;

namespace core {
class DateTime;
}
namespace db {
class Session;
}
namespace settings {
class LocalSettings;
}

namespace widgets {

class TQMVSources;

// Small services the controls share: texts with arguments, the folder browser, menus under
// controls, caption-button glyphs, text measuring and opening a folder.

// The id's text (GetTextOfID) with each "%s" replaced by the next argument, in order; an
// argument missing for a "%s" leaves it as it is, so a translated text never breaks a box.
WIDGETS_EXPORT QString FormatTextOfID(const TQMVSources* sources, int id,
                                      const QStringList& args);

// The folder-browse dialog (FileDialogService): true and the chosen folder in `directory` when
// the user confirms; `directory` is also the folder shown first.
WIDGETS_EXPORT bool BrowseDirectory(QWidget* parent, const QString& caption, const QString& root,
                                    QString& directory);

// Pops `menu` up at the control's top-left corner; returns at once.
WIDGETS_EXPORT void MenuOpen(QWidget* control, QMenu* menu);

// Turns the Shift and Insert keys pressed in `control` into Enter before the control handles
// them, so nothing can be pasted there with Shift+Insert (the boxes that keep to typed digits).
WIDGETS_EXPORT void ShiftInsertAsEnter(QWidget* control);

enum class CaptionGlyph : unsigned { Minimize = 1, Restore = 3 };
// Gives the button the square image of a window-caption button, client height - 3 on a side.
WIDGETS_EXPORT void GliphButton(QAbstractButton* button, CaptionGlyph kind);

// Width and height that `text` needs in the control's font within its client width (the
// control's own text, its "text" property, when `text` is empty).
WIDGETS_EXPORT QSize GetRectOfText(const QWidget* control, bool singleLine, bool wordBreak,
                                   const QString& text = {});

// Lets the user open a file of `folder`. A missing folder is created with its parents when
// `create` is set (after a Yes to text 103 when `ask` is set; No ends silently); the file-open
// dialog then starts in it and the chosen file is opened with the desktop's program. A folder
// that is missing and not created is reported in an error box (texts 104, or 101/106/105 when
// creation failed). Never throws; a blank folder does nothing.
WIDGETS_EXPORT void OpenFolder(const TQMVSources* sources, const QString& folder, bool ask,
                               bool create);

// The trace hook: none at start; TraceMessage hands its text to the hook when one is set.
using TraceHook = std::function<void(const QString&)>;
WIDGETS_EXPORT void SetTraceHook(TraceHook hook);
WIDGETS_EXPORT void TraceMessage(const QString& text);

// The folder where documents of `kind` are saved (LocalSettings::GetDocAutoSavePath); with
// `addName` a sub-folder named after the document (CleanName, then ValidateFileName) is added.
// A blank or root folder falls back to the user's home folder. The folder is created when
// missing (a failure is ignored); the result ends with "/".
WIDGETS_EXPORT QString DocumentFolder(settings::LocalSettings& settings, const QString& name,
                                      bool addName, int kind);
// The file name with the extension the workstation exports to: ".xlsm" when [EXPORT_SETTINGS]
// Export_Type is not 0, else ".xlsx".
WIDGETS_EXPORT QString ChangeExcelExt(const settings::LocalSettings& settings,
                                      const QString& fileName);

// The database server's current date and time (on the embedded server the session's clock, which
// tests may fix). Database errors pass on.
WIDGETS_EXPORT core::DateTime GetDBCurrDate(db::Session& session);

// The top-level window that is active, or none.
WIDGETS_EXPORT QWidget* ActiveForm();
// `position` := the top-left corner that centres `form` on `owner` (half-sizes rounded toward
// zero). True when both co-ordinates are not negative and the form fits on the owner's screen
// there.
WIDGETS_EXPORT bool CenterOnForm(const QWidget* owner, const QWidget* form, QPoint& position);

}  // namespace widgets
