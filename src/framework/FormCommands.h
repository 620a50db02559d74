#pragma once

#include "framework/framework_export.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QPushButton;
class QToolBar;
class QWidget;

namespace data {
class DataSet;
}
namespace db {
class Package;
}
namespace textbank {
struct NamedText;
}

namespace core {
class TDBItem;
}

namespace framework {

class QueryDataSet;
class SelectRadioFilter;
class TBaseForm;

// The pieces of a window that is not one list page (editors with several lists, tool bars of
// commands), working the one way a list page works (framework::ListPage): every command runs as
// one operation of the window (`runAction`: its transaction scope, a failure shown and logged),
// captions come from the catalogue and stay out of the window's translation pass, a list is
// sorted through its statement's ORDER and FIELD macros and opened with its grids held.
//
//   acEdit_ = framework::operationAction(*this, "acEdit", [this] { edit(); });
//   clientLayout()->addWidget(framework::actionBar(this, "ToolBar1", {pRefresh(), acEdit_}));
//   framework::captionActions(*this, {{acEdit_, &texts::rstrEdit}});   // in SetTexts

// An action of the window named `name`, whose handler runs as one operation of the window.
FRAMEWORK_EXPORT QAction* operationAction(TBaseForm& form, const char* name,
                                          std::function<void()> handler);
// A push button in `parent`, named `name`, whose handler runs as one operation of the window.
FRAMEWORK_EXPORT QPushButton* operationButton(TBaseForm& form, QWidget* parent, const char* name,
                                              std::function<void()> handler);
// Captions the actions from the catalogue and keeps the window's translation pass off them.
FRAMEWORK_EXPORT void captionActions(
    TBaseForm& form,
    std::initializer_list<std::pair<QAction*, const textbank::NamedText*>> actions);
// A tool bar of actions, each shown as a button named after its action with "Btn"; the window
// keeps room for every button, so none hides behind the overflow button.
FRAMEWORK_EXPORT QToolBar* actionBar(QWidget* parent, const char* name,
                                     std::initializer_list<QAction*> actions);
// The same for actions gathered at run time.
FRAMEWORK_EXPORT QToolBar* actionBar(QWidget* parent, const char* name,
                                     const std::vector<QAction*>& actions);

// The same as a row that wraps: each button a bar of its own in a flow that starts a new row
// where the window is too narrow, so that a long row of commands never pushes the window wider
// than the screen. The row is a plain widget named `name`.
FRAMEWORK_EXPORT QWidget* wrappingActionBar(QWidget* parent, const char* name,
                                            std::initializer_list<QAction*> actions);

// The navigator of one list among several: a tool bar named `name` whose buttons ("<name>First",
// "<name>Prior", "<name>Next", "<name>Last") move the current row of `dataSet`, whichever grid
// has the focus, each as one operation of the window; arrows, with hints from the catalogue.
FRAMEWORK_EXPORT QToolBar* navigatorBar(TBaseForm& form, QWidget* parent, const char* name,
                                        data::DataSet& dataSet);

// A vertical group of radio buttons named `name` whose items the window combines into filters
// itself; item `chosen` is checked, and `onChoose` runs as one operation of the window when a
// person chooses an item (none: a choice only changes the group).
FRAMEWORK_EXPORT SelectRadioFilter* radioGroup(TBaseForm& form, QWidget* parent, const char* name,
                                               const textbank::NamedText& title,
                                               std::vector<const textbank::NamedText*> items,
                                               int chosen, std::function<void()> onChoose);

// The sort a list opens with ("&ORDER &FIELD" of its statement): fields of the list, separated
// by commas.
FRAMEWORK_EXPORT void setOrder(QueryDataSet& query, const std::string& fields);
// Opens the dataset with its grids held, so that they show it once, with the titles in place.
FRAMEWORK_EXPORT void openQuietly(data::DataSet& dataSet);
// The dataset is open and has a row.
FRAMEWORK_EXPORT bool hasRows(const data::DataSet& dataSet);
// A package of the window's schema ("<schema>.<package>"), among the window's components, so
// that a later session or schema reaches it too.
FRAMEWORK_EXPORT std::unique_ptr<db::Package> schemaPackage(TBaseForm& form, const char* package);
// The signed-in user as the employee picker (Pickerlib's GetEmployee) gives a staff member: the
// key (ID, F_I_O, DOLJNOST) of the user's row of V_EMPLOYE (PARAM_PACK.USER_ID); null without a
// session or when the user is no staff member.
FRAMEWORK_EXPORT std::unique_ptr<core::TDBItem> currentEmployee(TBaseForm& form);
// The grids of the window give their last column the room that is left.
FRAMEWORK_EXPORT void stretchGrids(QWidget* window);
// Shows a window that is not a dialog (a report window opened from another window) modally and
// returns once it is closed or hidden.
FRAMEWORK_EXPORT void showModally(QWidget& window);

}  // namespace framework
