#pragma once

#include "framework/framework_export.h"

#include <functional>
#include <string>
#include <vector>

namespace core {
class TDBItemList;
}
namespace data {
class DataSet;
class Field;
}  // namespace data

namespace framework {

class QueryDataSet;

// The row-mark field of every list of the system.
inline constexpr const char* kRCheckField = "RCHECK";

// Mass-marking modes.
enum class MarkMode : int { All = 0, None = 1, Invert = 3 };

// The mark of the current row: "+" in a string field, 1 in a number field, true in a Boolean
// field; anything else is not marked. Throws core::InternalError for a missing field.
FRAMEWORK_EXPORT bool GetCheckFldValue(const data::Field* field);
// Writes the mark ("+"/"-", 1/0, true/false) when it changes, editing and posting the row
// unless it is already being edited; a list whose marks the server keeps then stores it there
// (when [COM_SETTINGS] StoreSelect is on). Fields of other kinds are left alone.
FRAMEWORK_EXPORT void SetCheckFldValue(data::Field* field, bool value);

// [COM_SETTINGS] StoreSelect of Settings.ini (default on): marks of server-kept lists are
// stored on the server.
FRAMEWORK_EXPORT bool IsStoreSelect();
// A list whose marks the server keeps: a query with the field ROWID_QUERY and the macro
// GUID_SERVICE (see TRCheckingObject for the query text).
FRAMEWORK_EXPORT bool IsOrderLinesQuery(const data::DataSet* dataSet);
// Stores the current row's mark on the server (TEMP_SELECT_PACK.INS_/DEL_ORDER_LINES_REPORT).
// Nothing for other lists; a failure is shown and swallowed, the local mark stays.
FRAMEWORK_EXPORT void Set_ORDER_LINES_REPORT(data::DataSet* dataSet, bool value);

// The server-kept marks of a list for many rows in one call: TEMP_SELECT_PACK.RCHECK_ROWS with
// the ROWID_QUERY values of the rows joined by ",". Throws db::DatabaseError when the call
// fails and core::InternalError for a row id that holds a ",".
FRAMEWORK_EXPORT void StoreMarksOfRows(QueryDataSet& query, const std::string& rowIds,
                                       MarkMode mode);
// The type text of a mode as the server names it ("ALL", "NOT", "INVERT"; "?????" otherwise).
FRAMEWORK_EXPORT std::string TypeRCheckText(int mode);

// Marks, unmarks or inverts every row of the dataset's view on the client, with its controls
// disabled; the current row stays current. A server-kept list (with StoreSelect on) stores the
// changed rows in one server call at the end. Returns the number of rows whose mark changed.
// A view filtered on its mark field: each row of the view is visited once, also when its new
// mark takes it out of the view (the current row is then not kept); marking all rows of a view
// of marked rows ("+" without PREDCHECK in the filter) and unmarking a view of unmarked rows do
// nothing. `step` is called after each row. Throws core::InternalError for another mode and
// core::Error for a missing field.
FRAMEWORK_EXPORT int markRows(data::DataSet& dataSet, MarkMode mode,
                              const std::string& fieldName = kRCheckField,
                              const std::function<void()>& step = {});

// Marks the rows of `query` whose field `keyField` holds the key element
// (list.keyElementIndex()) of an item of `list`: the first unmarked such row, or all of them
// with `everyRow`. Repeated key values are marked once. The current row stays current.
// Throws core::InternalError for a missing query or list and a key field the query lacks.
FRAMEWORK_EXPORT void RcheckAssign(data::DataSet* query, const core::TDBItemList* list,
                                   const std::string& keyField, bool everyRow);
// The same for a key of several parts: a row matches an item when `keyFields` hold the item's
// first key elements, in order (a point of sale: its issuer, branch and number).
FRAMEWORK_EXPORT void RcheckAssign(data::DataSet* query, const core::TDBItemList* list,
                                   const std::vector<std::string>& keyFields, bool everyRow);

}  // namespace framework
