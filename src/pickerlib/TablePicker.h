#pragma once

#include "framework/SelectColumns.h"
#include "framework/TSelectBaseFrm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QSplitter;

namespace core {
class Variant;
}
namespace data {
class DataSet;
}
namespace db {
class Session;
}
namespace textbank {
struct NamedText;
}

namespace pickerlib {

// A column a picker shows: the field and its title from the catalogue.
using PickerColumn = framework::SelectColumn;

// What one picker lists and how: the statement (with &shema, ending "&ORDER &FIELD"), the
// order, the columns in the order shown, the calculated "CAPTION" (the key in brackets before
// the name) and the window's and grid's titles.
struct PickerSpec {
    std::string sql;
    std::string orderBy;
    std::vector<PickerColumn> columns;
    // Fills CAPTION for the row the dataset is reading; none: no caption field.
    std::function<std::string(data::DataSet&)> caption;
    const textbank::NamedText* title = nullptr;  // the window's caption
    const textbank::NamedText* hint = nullptr;   // the grid's hint and report title
    const char* captionField = "CAPTION";        // the name of the calculated caption
};

// The picker family's common window: one grid over the spec's query with the bottom marking
// bar of the selection base form. Pickers with filters, markers with a member grid and pickers
// with their own items derive from it.
class TablePicker : public framework::TSelectBaseFrm {
public:
    TablePicker(const framework::FormArgs& args, PickerSpec spec);

    framework::QueryDataSet& query() const { return *OraQuery1(); }
    // Opens the dataset now (GetList opens it otherwise), so that filters act on its rows.
    void open() { OpenData(); }
    QTableView* grid() const { return grid_; }
    // The item of the current record made by the caller's rule instead of the base one.
    void setItemOf(std::function<std::unique_ptr<core::TDBItem>(data::DataSet&)> itemOf) {
        itemOf_ = std::move(itemOf);
    }
    // Pre-marking by these fields ("A;B") with the item's key elements (or its name when
    // `byName`); found records get their mark toggled in multiple choice.
    void setLocateBy(std::string fields, bool byName = false, bool partialKey = false);
    // A filter panel on the right of the grid.
    QHBoxLayout* sideLayout() const { return sideLayout_; }
    void SetMultiSelect(bool value) override;
    // Keeps the bottom bar's marking buttons hidden in either mode.
    void hideMarkingBar();
    // Runs `setter` now and whenever the window sets its texts (a filter panel's captions).
    void addTextSetter(std::function<void()> setter);

    using Marker = std::function<bool(db::Session*, const std::string&, data::DataSet&)>;
    // A button of the bottom bar that runs a marker on the picker's own list (multiple choice
    // only).
    QAction* addMarkerAction(const char* name, const textbank::NamedText& title, Marker marker);

protected:
    std::unique_ptr<core::TDBItem> GetDBItem() override;
    void LocateItem(const core::TDBItem& item) override;
    void SetTexts() override;

    // Adds a calculated caption field to `ds` and applies titles and column order whenever it
    // opens; used for the query of the spec and for detail queries.
    void dressDataSet(data::DataSet& ds, QTableView* grid, std::vector<PickerColumn> columns,
                      std::function<std::string(data::DataSet&)> caption,
                      const char* captionField = "CAPTION");
    // Sets the filter text and switches filtering on (off for an empty text).
    static void applyFilter(data::DataSet& ds, const std::string& text);

    const PickerSpec& spec() const { return spec_; }

private:
    PickerSpec spec_;
    QTableView* grid_ = nullptr;
    QHBoxLayout* sideLayout_ = nullptr;
    std::function<std::unique_ptr<core::TDBItem>(data::DataSet&)> itemOf_;
    std::string locateFields_;
    bool locateByName_ = false;
    bool locatePartial_ = false;
    std::vector<std::pair<QAction*, const textbank::NamedText*>> markerActions_;
    std::vector<std::function<void()>> textSetters_;
    bool markingHidden_ = false;
};

// Builds "[%d] %s" and the other bracketed captions of the family.
std::string idCaption(data::DataSet& ds, const char* idField = "ID",
                      const char* nameField = "NAME");
// "[%.4d, %d, %d] %s" of a point of sale (the branch field ID_FILIALA or ID_FILIAL).
std::string posCaption(data::DataSet& ds);

}  // namespace pickerlib
