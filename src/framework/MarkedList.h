#pragma once

#include "framework/framework_export.h"

#include "core/Variant.h"
#include "data/DataSet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QTableView;

namespace textbank {
struct NamedText;
}

namespace framework {

class QueryDataSet;
class TBaseForm;

// A column a list shows: the view's field and its title from the text catalogue.
struct ListColumn {
    const char* field;
    const textbank::NamedText* title;
};

// One choice of a list filter: its caption and the condition it adds to the list's statement
// (over the view's alias V), whose values are bound by name, never written into the text.
// An empty condition lets every row through ("all").
struct FilterChoice {
    const textbank::NamedText* caption;
    std::string condition = {};
    std::vector<std::pair<std::string, core::Variant>> binds = {};
};

// A filter of a list page: a group of radio buttons (one choice holds) or of check boxes (the
// rows of any ticked choice pass; none ticked, none pass), captioned from the catalogue.
struct ListFilter {
    enum class Kind { OneOf, AnyOf };
    const char* name;  // the group box's object name
    const textbank::NamedText* caption;
    std::vector<FilterChoice> choices;
    Kind kind = Kind::OneOf;
    int chosen = 0;  // OneOf: the choice checked when the window opens; AnyOf: every one is ticked
    // The items' object names are this and their number; null: the name, "Item" and the number.
    const char* itemName = nullptr;
    // AnyOf: which choices are ticked when the window opens; empty: every one.
    std::vector<bool> ticked = {};
    // AnyOf: with none ticked every row passes (the filter narrows only when asked to).
    bool noneMeansAll = false;
    // The filter shows and applies only while the OneOf filter of that name holds the choice
    // `onlyWithChoice`; null: always.
    const char* onlyWith = nullptr;
    int onlyWithChoice = 0;
    // AnyOf: the key of the window's settings under which each choice's tick is remembered
    // from one run of the window to the next (1 ticked, 0 not; ticked when never stored);
    // empty: the ticks are not remembered.
    std::vector<const char*> remembered = {};
    // The keys of `remembered` are the check boxes' names, kept as the window's group-box state
    // (FormSettings::SaveGroupBoxState under the window's name, "<box>.<check box>").
    bool rememberedAsGroupBox = false;
    // The choices in columns of this many, one under another (a check list); 0: in one row.
    int rowsPerColumn = 0;
};

// "Тип фирмы" of a client list: "Клиент", "Грузополучатель" and "Покупатель" (only the first
// ticked at first), each passing the clients whose CLIENTTYPE is its tag (0, 1, 2), or its
// condition of `conditions` when the list reads them otherwise. The ticks are kept from one
// opening of the window to the next (the group-box state of gbFirmType: chkCTClient,
// chkCTCONSIGNEE, chkCTBuyer). `onlyWith`: the OneOf filter of client kinds whose choice
// `firmsChoice` shows the box; null: always shown.
FRAMEWORK_EXPORT ListFilter firmTypeFilter(const char* onlyWith = nullptr, int firmsChoice = 0,
                                           std::vector<std::string> conditions = {});

// A button of a list page, captioned from the catalogue: it runs `handler` as one operation of
// the window, or, with `report`, builds the service's declared report of that GUID. `right`: the
// service's right (1 and up) that enables it; 0 for none. `ownSteps`: the handler commits each
// of its steps itself and runs outside a transaction scope, so that no write waits open while it
// asks a question or shows a window between them.
struct ListButton {
    const char* name;
    const textbank::NamedText* caption;
    std::function<void()> handler = {};
    std::string report = {};
    int right = 0;
    bool ownSteps = false;
};

// What a list reads and shows, and (for a list page) the buttons and filters around it.
struct ListSpec {
    // The view and its alias V ("&SHEMA.V_CARD V"); a marked list's view has ROWID_QUERY.
    std::string from;
    // Shown, in this order, titled in the interface's language; every other column is hidden.
    std::vector<ListColumn> columns;
    // Read but not shown (fields the window's code needs); a list without marks may name its
    // view's own RCHECK here.
    std::vector<std::string> hidden = {};
    // The sort the list opens with: a field of the list, or several separated by commas; empty:
    // the first column.
    std::string orderBy = {};
    // With the mark column RCHECK (first), whose marks the server keeps per user, service and
    // list.
    bool marked = false;
    // The grid's title in the grid dialogs (and the list page's tab in a report window).
    const textbank::NamedText* hint = nullptr;
    // The query's name, a key of the stored marks; empty: the query keeps its own.
    std::string queryName = {};
    // Columns that are calculated fields of the query (the window defines them and fills them in
    // its onCalcFields) rather than fields of the view.
    std::vector<std::string> calculated = {};

    // ---- the list page (framework::ListPage) ----------------------------------------------
    // The row of buttons above the list, in this order.
    std::vector<ListButton> buttons = {};
    // "Отметить все", "Снять отметки" and "Инвертировать" after the buttons.
    bool markingButtons = false;
    // The filters beside the buttons; the list shows the rows every filter lets through.
    std::vector<ListFilter> filters = {};
};

// The rows of a dataset in a table of their own that the caller owns, with the dataset's fields,
// in its order: every row it shows, only the marked ones, or only the current one. The dataset's
// cursor stays where it is.
enum class RowChoice { All, Marked, Current };
FRAMEWORK_EXPORT std::unique_ptr<data::DataSet> copyRows(data::DataSet& from, RowChoice which);

// A list of a window: the query text with its mark column and the join to the stored marks
// (keyed by the window's service and the query's own name, so the keys always agree), the
// grid with its titled columns, the record-count label, and the marked rows for a report.
//
//   MarkedList cards(*this, *OraQuery1(), {.from = "&SHEMA.V_CARD V",
//                                          .columns = {{"GRAFNUM", &texts::rstrColNumber}},
//                                          .orderBy = "GRAFNUM", .marked = true});
//   layout->addWidget(cards.grid(), 1);
//   layout->addWidget(cards.countLabel());
//   ...                                         // once the window is made:
//   cards.open();
//   std::unique_ptr<data::DataSet> rows = cards.markedRows();   // what a report reads
class FRAMEWORK_EXPORT MarkedList {
public:
    // Sets the query's text and sort, and makes the grid and the label as children of `form`.
    MarkedList(TBaseForm& form, QueryDataSet& query, ListSpec spec);
    ~MarkedList();
    MarkedList(const MarkedList&) = delete;
    MarkedList& operator=(const MarkedList&) = delete;

    QueryDataSet& query() const { return query_; }
    QTableView* grid() const { return grid_; }
    QLabel* countLabel() const { return countLabel_; }
    const ListSpec& spec() const { return spec_; }

    // Opens the list; nothing without a session (a window made outside the launcher).
    void open();
    // The columns' titles in the interface's language; every opening sets them too.
    void applyTitles();
    // The rows marked in the list as it shows them (its columns, its order), in a dataset of
    // their own that the caller owns: what a report of the marked rows reads. Empty when none
    // is marked; the list's cursor stays where it is.
    std::unique_ptr<data::DataSet> markedRows() const;
    // Every row of the list as it shows them, the same way (a report of the whole list).
    std::unique_ptr<data::DataSet> allRows() const;
    // Narrows the list to the rows that pass every condition (over the alias V), their values
    // bound by name, and reads it again when it is open. No condition: every row.
    void filterBy(const std::vector<std::string>& conditions,
                  const std::vector<std::pair<std::string, core::Variant>>& binds);

private:
    TBaseForm& form_;
    QueryDataSet& query_;
    ListSpec spec_;
    QTableView* grid_;
    QLabel* countLabel_;
    data::DataSetEvents::Handler afterOpen_;
};

}  // namespace framework
