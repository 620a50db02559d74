#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QTableView;
class QWidget;
class QToolBar;

namespace data {
class DataSet;
}
namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
class SelectRadioFilter;
class TBaseForm;
}  // namespace framework
namespace textbank {
struct NamedText;
}

namespace grantsmgr {

QString qs(const std::string& text);
QString qs(const textbank::NamedText& text);

bool hasRows(const data::DataSet& dataSet);
// Opens the dataset with its grids held, so that they show it once, with the titles in place.
void openQuietly(data::DataSet& dataSet);
// The statement's sort ("&ORDER &FIELD"): the dataset's own fields, comma-separated.
void setOrder(framework::QueryDataSet& query, const char* fields);

// A vertical group of radio buttons named `name` whose items the window combines into filters
// itself; item `chosen` is checked, and `onChoose` runs as one operation of the window when a
// person chooses an item.
framework::SelectRadioFilter* radioGroup(framework::TBaseForm& form, QWidget* parent,
                                         const char* name, const textbank::NamedText& title,
                                         std::vector<const textbank::NamedText*> items, int chosen,
                                         std::function<void()> onChoose);

// A package of the window's schema, among the window's components (so that a later session or
// schema reaches it too).
std::unique_ptr<db::Package> schemaPackage(framework::TBaseForm& form, const char* package);

// An action of the window, named `name`, whose handler runs as one operation of the window.
QAction* operationAction(framework::TBaseForm& form, const char* name,
                         std::function<void()> handler);

// Captions the actions from the catalogue and keeps the form pass from translating them again.
void captionActions(framework::TBaseForm& form,
                    std::initializer_list<std::pair<QAction*, const textbank::NamedText*>> actions);

// Rows of the grid whose `idField` is 0 (the default links' pseudo staff member) are drawn on
// the money-green colour.
void paintPseudoMember(QTableView* grid, const char* idField);

// The grids of the window give their last column the room that is left.
void stretchGrids(QWidget* window);

// A tool bar of actions, each shown as a button named after its action; the window keeps room
// for every button.
QToolBar* actionBar(QWidget* parent, const char* name, std::initializer_list<QAction*> actions);

}  // namespace grantsmgr
