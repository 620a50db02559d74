#pragma once

#include <QGroupBox>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QButtonGroup;
class QTableView;
class QToolBar;

namespace data {
class DataSet;
}
namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
class TBaseForm;
}  // namespace framework
namespace textbank {
struct NamedText;
}

namespace grantsmgr {

// A column a grid of the module shows: the dataset's field and its title from the catalogue.
struct Column {
    const char* field;
    const textbank::NamedText* title;
};

QString qs(const std::string& text);
QString qs(const textbank::NamedText& text);

bool hasRows(const data::DataSet& dataSet);
// The dataset's filter expression, switched on unless empty.
void setFilter(data::DataSet& dataSet, const std::string& filter);
// Opens the dataset with its grids held, so that they show it once, with the titles in place.
void openQuietly(data::DataSet& dataSet);
// The statement's sort ("&ORDER &FIELD"): the dataset's own fields, comma-separated.
void setOrder(framework::QueryDataSet& query, const char* fields);

// Shows the listed fields of the dataset, titled in the interface's language, and hides every
// other; again after each opening (the fields are made anew then).
void titleColumns(data::DataSet& dataSet, std::initializer_list<Column> columns);

// A titled group of radio buttons, one of which is chosen; `onClick` runs when a person
// chooses one.
class RadioGroup : public QGroupBox {
public:
    RadioGroup(QWidget* parent, const char* name, std::vector<const textbank::NamedText*> items,
               int chosen);
    int index() const;
    void setIndex(int index);
    // The captions in the interface's language.
    void setTexts(const textbank::NamedText& title);
    std::function<void()> onClick;

private:
    std::vector<const textbank::NamedText*> items_;
    QButtonGroup* buttons_;
};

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

// A tool bar of actions, each shown as a button named after its action.
QToolBar* actionBar(QWidget* parent, const char* name, std::initializer_list<QAction*> actions);

}  // namespace grantsmgr
