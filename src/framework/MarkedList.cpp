/*
 * Builds the SQL text of a list from its description, shows the query in a window's grid, and
 * copies rows out for reports. The constructor sets the query's text and sort and makes the
 * widgets; open() runs the query, whose after-open handler calls applyTitles() to show and title
 * the columns. filterBy() rebuilds the text from the same description. copyRows() does not depend
 * on the class and gives the caller a detached table.
 */
#include "framework/MarkedList.h"
#include "framework/FormCommands.h"
#include "textbank/QtText.h"

#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/TBaseForm.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Component.h"
#include "db/Query.h"

#include <QLabel>
#include <QTableView>

#include <algorithm>

namespace framework {

namespace {

using textbank::qs;

// With marks on and GRAFNUM named in both columns and hidden, the select list becomes RCHECK,
// V.GRAFNUM, V.ROWID_QUERY: repeats and calculated fields drop out, and the row key is read even
// when the spec does not name it.
std::string listSql(const ListSpec& spec, const std::vector<std::string>& conditions) {
    std::vector<std::string> fields;
    auto add = [&](const std::string& field) {
        // A marked list makes its own mark column; another may read a constant one.
        if ((field != kRCheckField || !spec.marked) &&
            std::find(spec.calculated.begin(), spec.calculated.end(), field) ==
                spec.calculated.end() &&
            std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    };
    for (const ListColumn& c : spec.columns) add(c.field);
    for (const std::string& f : spec.hidden) add(f);
    if (spec.marked) add("ROWID_QUERY");
    std::string sql = "SELECT ";
    if (spec.marked) sql += "CASE WHEN X.GUID_SERVICE IS NULL THEN '-' ELSE '+' END AS RCHECK, ";
    for (std::size_t i = 0; i < fields.size(); ++i) sql += (i ? ", V." : "V.") + fields[i];
    sql += "\n  FROM " + spec.from + "\n";
    // The marks are keyed by the window's service and this query's name (PrepareQueryMacros).
    if (spec.marked)
        sql +=
            "  LEFT JOIN &SHEMA.X$ORDER_LINES_REPORT X ON X.GUID_SERVICE = &GUID_SERVICE\n"
            "   AND X.NAME_QUERY = &NAME_QUERY AND X.ROWID_QUERY = V.ROWID_QUERY\n";
    // The brackets keep an OR inside one condition: "A OR B" and "C" give WHERE (A OR B) AND (C).
    for (std::size_t i = 0; i < conditions.size(); ++i)
        sql += (i ? "   AND (" : " WHERE (") + conditions[i] + ")\n";
    return sql + "&ORDER &FIELD";
}

}  // namespace

MarkedList::MarkedList(TBaseForm& form, QueryDataSet& query, ListSpec spec)
    : form_(form), query_(query), spec_(std::move(spec)) {
    if (!spec_.queryName.empty()) query_.setName(spec_.queryName);
    db::Query& q = query_.query();
    q.setSql(listSql(spec_, {}));
    // A query the window made before it had a text has no schema yet.
    if (!form_.GetShemaQuietly().empty()) db::setShemaComponent(q, form_.GetShemaQuietly());
    // A spec with neither a sort nor a column fails here: at(0) throws std::out_of_range.
    setOrder(query_,
             spec_.orderBy.empty() ? std::string(spec_.columns.at(0).field) : spec_.orderBy);
    // DBGrid1, DBGrid2 ... in the order the window makes its lists.
    const auto grids = form_.findChildren<QTableView*>().size();
    // The count was taken before this grid exists, so a window with two table views gets DBGrid3.
    grid_ = form_.AddGrid(query_, "DBGrid" + QString::number(grids + 1),
                          spec_.hint ? qs(textbank::text(*spec_.hint)) : QString());
    countLabel_ = new QLabel(&form_);
    countLabel_->setObjectName("LabelCount");
    form_.SetChkStateLabel(countLabel_);
    afterOpen_ = query_.events().afterOpen;
    // The wrapper runs the query's earlier handler first, then titles the fields. It captures
    // this, so the destructor has to take it off before the query opens again.
    query_.events().afterOpen = [this](data::DataSet& ds) {
        if (afterOpen_) afterOpen_(ds);
        applyTitles();
    };
}

// The query may outlive the list (it is the window's): it gets its own handler back.
MarkedList::~MarkedList() {
    query_.events().afterOpen = afterOpen_;
}

void MarkedList::open() {
    if (!form_.GetSessionQuietly()) return;
    // The grid follows once, with the titles in place.
    openQuietly(query_);
}

void MarkedList::applyTitles() {
    if (!query_.active()) return;
    for (int i = 0; i < query_.fieldCount(); ++i) {
        data::Field& f = query_.field(i);
        const textbank::NamedText* title = nullptr;
        // Only a default: a spec column named RCHECK replaces this title in the loop below, where
        // the last match wins.
        if (spec_.marked && f.name() == kRCheckField) title = &textbank::rstrMarkColumn;
        for (const ListColumn& c : spec_.columns)
            if (f.name() == c.field) title = c.title;
        // Fields without a title, such as ROWID_QUERY and the hidden ones, are read but kept out
        // of the grid.
        f.setVisible(title != nullptr);
        if (title) f.setDisplayLabel(textbank::text(*title));
    }
    if (grid_) grid_->setToolTip(spec_.hint ? qs(textbank::text(*spec_.hint)) : QString());
}

std::unique_ptr<data::DataSet> MarkedList::markedRows() const {
    return copyRows(query_, RowChoice::Marked);
}

std::unique_ptr<data::DataSet> MarkedList::allRows() const {
    return copyRows(query_, RowChoice::All);
}

void MarkedList::filterBy(const std::vector<std::string>& conditions,
                          const std::vector<std::pair<std::string, core::Variant>>& binds) {
    const bool wasOpen = query_.active();
    if (wasOpen) query_.close();
    db::Query& q = query_.query();
    // The text is built anew from the spec, so these conditions replace the earlier ones instead
    // of adding to them.
    q.setSql(listSql(spec_, conditions));
    for (const auto& [name, value] : binds) q.setParam(name, value);
    if (wasOpen) open();
}

std::unique_ptr<data::DataSet> copyRows(data::DataSet& from, RowChoice which) {
    auto rows = std::make_unique<data::MemTable>();
    rows->setName(from.name());
    // A closed dataset gives an open table with no fields and no rows, not a null pointer.
    if (!from.active()) {
        rows->open();
        return rows;
    }
    for (int i = 0; i < from.fieldCount(); ++i) rows->addFieldDef(from.field(i).def());
    rows->open();
    std::vector<core::Variant> values(std::size_t(from.fieldCount()));
    auto append = [&] {
        for (int i = 0; i < from.fieldCount(); ++i) values[std::size_t(i)] = from.field(i).value();
        rows->appendRecord(values);
    };
    if (which == RowChoice::Current) {
        if (!from.isEmpty()) append();
    } else {
        data::CursorKeeper keep(from);
        // Looked up for marked rows only, so copying all rows also works on a dataset without
        // RCHECK. A null mark lets each row through.
        const data::Field* mark =
            which == RowChoice::Marked ? &from.fieldByName(kRCheckField) : nullptr;
        for (from.first(); !from.eof(); from.next())
            if (!mark || framework::GetCheckFldValue(mark)) append();
    }
    rows->first();
    return rows;
}

ListFilter firmTypeFilter(const char* onlyWith, int firmsChoice,
                          std::vector<std::string> conditions) {
    // A caller's own list needs at least three conditions, in the order client, consignee, buyer:
    // at() throws std::out_of_range for a shorter one.
    if (conditions.empty())
        conditions = {"V.CLIENTTYPE = 0", "V.CLIENTTYPE = 1", "V.CLIENTTYPE = 2"};
    ListFilter f{"gbFirmType",
                 &textbank::rstrFirmType,
                 {{&textbank::rstrFirmTypeClient, conditions.at(0)},
                  {&textbank::rstrFirmTypeConsignee, conditions.at(1)},
                  {&textbank::rstrFirmTypeBuyer, conditions.at(2)}},
                 ListFilter::Kind::AnyOf};
    f.itemName = "chkCT";
    f.ticked = {true, false, false};
    f.onlyWith = onlyWith;
    f.onlyWithChoice = firmsChoice;
    // Matched by position with the choices and the ticks above, so the three lists must keep the
    // same order.
    f.remembered = {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"};
    f.rememberedAsGroupBox = true;
    return f;
}

}  // namespace framework
