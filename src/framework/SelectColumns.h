#pragma once

#include "framework/framework_export.h"

#include <functional>
#include <string>
#include <vector>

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

}  // namespace framework
