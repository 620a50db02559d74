#pragma once

#include "framework/framework_export.h"

#include <QGroupBox>

#include <functional>
#include <string>
#include <vector>

class QRadioButton;
class QTableView;

namespace data {
class DataSet;
}
namespace textbank {
struct NamedText;
}

namespace framework {

// A column a record chooser shows: the field and its title from the catalogue.
struct SelectColumn {
    const char* field;
    const textbank::NamedText* title;
};

// Dresses a chooser's dataset: a calculated "CAPTION" filled by `caption` (none: no such
// field), and at each opening only the listed fields visible, titled, in the listed order on
// `grid` (may be null).
FRAMEWORK_EXPORT void dressSelectDataSet(data::DataSet& ds, QTableView* grid,
                                         std::vector<SelectColumn> columns,
                                         std::function<std::string(data::DataSet&)> caption,
                                         const char* captionField = "CAPTION");
// Sets a local filter text and switches filtering on (off for an empty text).
FRAMEWORK_EXPORT void applySelectFilter(data::DataSet& ds, const std::string& text);

// A chooser's radio group of filters, one item per filter text; choosing an item sets the
// dataset's local filter (the query is not read again).
class FRAMEWORK_EXPORT SelectRadioFilter : public QGroupBox {
public:
    // `title` may be null; `otherwise` is the filter of an index outside the items.
    SelectRadioFilter(QWidget* parent, const textbank::NamedText* title,
                      std::vector<const textbank::NamedText*> items,
                      std::vector<std::string> filters, std::string otherwise,
                      bool horizontal = true);
    void setTexts();
    // Checks item `index` and filters `ds` by it.
    void choose(data::DataSet& ds, int index);
    // Checks item `index` and filters nothing (a group whose items the window combines itself).
    void check(int index);
    int chosen() const;
    // Called when a person clicks an item.
    std::function<void(int)> onChoose;

private:
    const textbank::NamedText* title_;
    std::vector<QRadioButton*> buttons_;
    std::vector<const textbank::NamedText*> items_;
    std::vector<std::string> filters_;
    std::string otherwise_;
};

}  // namespace framework
