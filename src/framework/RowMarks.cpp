/*
 * Writes the marks of dataset rows and, for lists whose marks the server keeps, passes the changes
 * on to the TEMP_SELECT_PACK package. A single mark goes through SetCheckFldValue, which writes
 * the field and then calls the server for that row, while markRows writes many rows locally and
 * sends the ids of the changed ones together at the end. RcheckAssign finds rows by key and marks
 * them through SetCheckFldValue. In both paths the local mark comes first, and a failed server
 * call is shown as a message without undoing it.
 */
#include "framework/RowMarks.h"

#include "core/MessageService.h"
#include "framework/QueryDataSet.h"

#include "core/Error.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "db/Package.h"
#include "db/Query.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <optional>
#include <vector>

namespace framework {

namespace {

constexpr const char* kRowIdField = "ROWID_QUERY";
constexpr const char* kGuidMacro = "GUID_SERVICE";

// The schema's mark package for the query's session and schema.
db::Package markPackage(QueryDataSet& q) {
    // With the macro text "ABC" the package is "ABC.TEMP_SELECT_PACK"; without the macro, or with
    // an empty text, the name carries no schema prefix.
    std::string schema = q.query().hasMacro("Shema") ? q.query().macroText("Shema") : "";
    return db::Package(q.session(), nullptr, "TEMP_SELECT_PACK",
                       (schema.empty() ? std::string() : schema + ".") + "TEMP_SELECT_PACK");
}

// The static_cast holds because IsOrderLinesQuery answers true only after its own dynamic_cast to
// QueryDataSet has succeeded.
QueryDataSet* orderLinesQuery(data::DataSet* ds) {
    return IsOrderLinesQuery(ds) ? static_cast<QueryDataSet*>(ds) : nullptr;
}

}  // namespace

bool GetCheckFldValue(const data::Field* field) { return data::GetCheckFldValue(field); }

void SetCheckFldValue(data::Field* field, bool value) {
    if (!field) throw core::InternalError("TBaseForm.SetCheckFldValue", "pFld=nil");
    // The mark is read before and after the write, so marking a row that is already marked costs
    // no server call.
    const bool before = data::GetCheckFldValue(field);
    data::SetCheckFldValue(field, value);
    if (before == data::GetCheckFldValue(field)) return;  // unchanged, or not a mark kind
    // The row id is taken from the dataset's current row, so the dataset must still stand on the
    // row just written.
    if (IsStoreSelect()) Set_ORDER_LINES_REPORT(&field->dataSet(), value);
}

bool IsStoreSelect() {
    try {
        return settings::LocalSettings::forCurrentProgram().GetStoreSelect();
    } catch (const std::exception&) {
        return true;  // an unreadable file gives the default
    }
}

// A null dataset answers false, since dynamic_cast of a null pointer gives null.
bool IsOrderLinesQuery(const data::DataSet* ds) {
    auto* q = dynamic_cast<const QueryDataSet*>(ds);
    return q && q->findField(kRowIdField) && q->query().hasMacro(kGuidMacro);
}

void Set_ORDER_LINES_REPORT(data::DataSet* ds, bool value) {
    QueryDataSet* q = orderLinesQuery(ds);
    if (!q) return;
    const char* proc = value ? "INS_ORDER_LINES_REPORT" : "DEL_ORDER_LINES_REPORT";
    try {
        db::Package pack = markPackage(*q);
        pack.execProc(proc, {q->query().macroText(kGuidMacro), q->name(),
                             q->fieldByName(kRowIdField).asString()});
    } catch (const std::exception& e) {
        // The error ends here so that the caller's marking can go on; the next marked row makes
        // its own attempt.
        core::showMessage(
            std::string("uComFunctions.Set_ORDER_LINES_REPORT: Error execution TEMP_SELECT_PACK.") +
                proc + ":\r\n" + core::trim(e.what()) +
                "\r\n\"Settings.ini\": [COM_SETTINGS] StoreSelect=1",
            textbank::text(textbank::rstrError), core::MessageKind::Notification);
    }
}

std::string TypeRCheckText(int mode) {
    switch (mode) {
        case int(MarkMode::All): return "ALL";
        case int(MarkMode::None): return "NOT";
        case int(MarkMode::Invert): return "INVERT";
        default: return "?????";
    }
}

void StoreMarksOfRows(QueryDataSet& q, const std::string& rowIds, MarkMode mode) {
    // When no mark changed there is nothing to store, and the package is not even addressed.
    if (rowIds.empty()) return;
    db::Package pack = markPackage(q);
    pack.execProc("RCHECK_ROWS", {q.query().macroText(kGuidMacro), q.name(), rowIds,
                                  TypeRCheckText(int(mode))});
}

int markRows(data::DataSet& ds, MarkMode mode, const std::string& fieldName,
             const std::function<void()>& step) {
    if (mode != MarkMode::All && mode != MarkMode::None && mode != MarkMode::Invert)
        throw core::InternalError("markRows", "unknown marking mode " + std::to_string(int(mode)));
    // This comes before the field lookup, so a closed or empty dataset returns 0 even when the
    // field is missing.
    if (!ds.active() || ds.isEmpty()) return 0;
    data::Field& field = ds.fieldByName(fieldName);
    ds.checkBrowseMode();

    // A view filtered on its own marks: rows leave it as their marks change.
    const std::string filter = ds.filtered() ? core::upperCase(ds.filter()) : std::string();
    // The filter counts as one on the mark when it holds both the field name, in either case, and
    // a "+" or "-". "RCheck = '+'" does; "NAME = 'A-1'" does not, as it lacks the field name.
    const bool onMark = filter.find(core::upperCase(fieldName)) != std::string::npos &&
                        filter.find_first_of("+-") != std::string::npos;
    const bool keepsPredecessor = filter.find("PREDCHECK") != std::string::npos;
    if (onMark && mode == MarkMode::All && filter.find('+') != std::string::npos &&
        !keepsPredecessor)
        return 0;
    if (onMark && mode == MarkMode::None && filter.find('-') != std::string::npos) return 0;

    // Null when the setting is off or the list is not server-kept; it then switches off both the
    // collecting of ids and the call at the end.
    QueryDataSet* stored = IsStoreSelect() ? orderLinesQuery(&ds) : nullptr;
    data::Field* rowId = stored ? stored->findField(kRowIdField) : nullptr;
    std::string changedIds;
    int changed = 0;
    {
        // The rows of the view as it stands: each is visited once, also when an earlier one
        // has left the view.
        std::vector<data::Bookmark> rows;
        // Positions would shift during the loop. In a view of unmarked rows 0, 1, 2, marking row 0
        // removes it, old row 1 becomes row 0, and a step to position 1 would land on old row 2.
        rows.reserve(std::size_t(ds.recordCount()));
        for (int row = 0; row < ds.recordCount(); ++row) rows.push_back(ds.bookmarkAt(row));
        std::optional<data::CursorKeeper> keep;
        std::optional<data::ControlsDisabled> quiet;
        // In a view filtered on the mark the current row may itself leave, so only the controls
        // are disabled there. Either guard ends with this block, before the server call and its
        // possible message.
        if (onMark)
            quiet.emplace(ds);
        else
            keep.emplace(ds);
        for (const data::Bookmark& row : rows) {
            if (!ds.bookmarkValid(row)) continue;
            ds.gotoBookmark(row);
            const bool was = data::GetCheckFldValue(&field);
            const bool wanted = mode == MarkMode::All ? true : mode == MarkMode::None ? false : !was;
            if (was != wanted) {
                // Written locally only: the server gets the changed rows in one call below.
                data::SetCheckFldValue(&field, wanted);
                // Read back because a field of another kind keeps its value; such a row is neither
                // counted nor sent.
                if (data::GetCheckFldValue(&field) != was) {
                    ++changed;
                    if (rowId) {
                        std::string id = rowId->asString();
                        // The ids travel as one text, "A1" and "B2" as "A1,B2", so a comma inside
                        // an id would split it in two.
                        if (id.find(',') != std::string::npos)
                            throw core::InternalError("markRows", "ROWID_QUERY holds \",\": " + id);
                        changedIds += (changedIds.empty() ? "" : ",") + id;
                    }
                }
            }
            if (step) step();
        }
    }
    // Only changed rows are sent: for five rows with three already marked, All sends two ids and
    // returns 2, while Invert sends five.
    if (stored) {
        try {
            StoreMarksOfRows(*stored, changedIds, mode);
        } catch (const std::exception& e) {
            core::showMessage(
                "uComFunctions.markRows: Error execution TEMP_SELECT_PACK.RCHECK_ROWS:\r\n" +
                    core::trim(e.what()) + "\r\n\"Settings.ini\": [COM_SETTINGS] StoreSelect=1",
                textbank::text(textbank::rstrError), core::MessageKind::Notification);
        }
    }
    return changed;
}

namespace {

// Marks the first unmarked row of `q` whose `fields` hold each of `keys` (all such rows with
// `everyRow`); a key repeating the one before it is marked once.
void markRowsOf(data::DataSet* q, const std::vector<std::vector<core::Variant>>& keys,
                const std::vector<std::string>& fields, bool everyRow) {
    std::string located;
    for (const std::string& field : fields) {
        // Every field is checked before the first row is marked, so a wrong name leaves the marks
        // untouched.
        if (!q->findField(field))
            throw core::InternalError("uComFunctions.RcheckAssign",
                                      "\"" + q->name() + "." + field + "\" field is not exists");
        located += field + ";";
    }
    // The mark field goes last, matching the unmarked value appended to each key: fields A and B
    // give "A;B;RCHECK".
    located += kRCheckField;
    data::Field& mark = q->fieldByName(kRCheckField);
    const core::Variant unmarked = mark.type() == data::FieldType::String
                                       ? core::Variant(std::string("-"))
                                       : core::Variant(std::int64_t(0));
    q->checkBrowseMode();
    data::CursorKeeper keep(*q);
    const std::vector<core::Variant>* previous = nullptr;
    for (const std::vector<core::Variant>& key : keys) {
        // Keys 5, 5, 7 give two searches. The pointer stays valid because keys does not change
        // during the loop.
        if (previous && key == *previous) continue;
        previous = &key;
        std::vector<core::Variant> values = key;
        values.push_back(unmarked);
        // A row just marked no longer matches the unmarked value, so each search finds another row
        // and the loop ends when none is left.
        while (q->locate(located, values)) {
            // Qualified because the argument also brings in the function of the same name in data,
            // which does not store the mark on the server.
            framework::SetCheckFldValue(&mark, true);
            if (!everyRow) break;
        }
    }
}

void requireQueryAndList(data::DataSet* q, const core::TDBItemList* list) {
    if (!q) throw core::InternalError("uComFunctions.RcheckAssign", "SelectDBQuery = nil");
    if (!list) throw core::InternalError("uComFunctions.RcheckAssign", "SelectDBList = nil");
}

}  // namespace

void RcheckAssign(data::DataSet* q, const core::TDBItemList* list, const std::string& keyField,
                  bool everyRow) {
    requireQueryAndList(q, list);
    std::vector<std::vector<core::Variant>> keys;
    // A negative index turns into a huge unsigned one, which no key reaches, so such items are
    // skipped like those with too short a key.
    const auto index = std::size_t(list->keyElementIndex());
    for (const auto& item : list->items())
        if (index < item->key().size()) keys.push_back({item->key()[index]});
    markRowsOf(q, keys, {keyField}, everyRow);
}

void RcheckAssign(data::DataSet* q, const core::TDBItemList* list,
                  const std::vector<std::string>& keyFields, bool everyRow) {
    requireQueryAndList(q, list);
    std::vector<std::vector<core::Variant>> keys;
    // Only the leading parts count: with two key fields an item key (1, 20, 300) is searched as
    // (1, 20), and a key of one part is skipped.
    for (const auto& item : list->items())
        if (keyFields.size() <= item->key().size())
            keys.emplace_back(item->key().begin(),
                              item->key().begin() + std::ptrdiff_t(keyFields.size()));
    markRowsOf(q, keys, keyFields, everyRow);
}

}  // namespace framework
