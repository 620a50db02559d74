#pragma once

#include "framework/framework_export.h"

#include "data/DataSet.h"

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

// What a list reads and shows.
struct ListSpec {
    // The view and its alias V ("&SHEMA.V_CARD V"); a marked list's view has ROWID_QUERY.
    std::string from;
    // Shown, in this order, titled in the interface's language; every other column is hidden.
    std::vector<ListColumn> columns;
    // Read but not shown (fields the window's code needs).
    std::vector<std::string> hidden = {};
    // The sort the list opens with (a field of the list).
    std::string orderBy = {};
    // With the mark column RCHECK (first), whose marks the server keeps per user, service and
    // list.
    bool marked = false;
    // The grid's title in the grid dialogs.
    const textbank::NamedText* hint = nullptr;
};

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

private:
    std::unique_ptr<data::DataSet> copyRows(bool markedOnly) const;

    TBaseForm& form_;
    QueryDataSet& query_;
    ListSpec spec_;
    QTableView* grid_;
    QLabel* countLabel_;
    data::DataSetEvents::Handler afterOpen_;
};

}  // namespace framework
