#pragma once

#include "data/data_export.h"
#include "data/DataSet.h"

namespace data {

// Goes to the bookmark when it is still valid; a null or stale bookmark does nothing.
// Returns whether the cursor moved there.
DATA_EXPORT bool SafeGotoBookmark(DataSet& dataSet, const Bookmark& bookmark);

// The row mark of a mark field ("RCHECK") at the current row:
//   String: "+" marked (any other text is not);  Integer, LargeInt, Float: 1 marked;
//   Boolean: true marked;  any other kind: never marked.
// Throws core::InternalError "TBaseForm.GetCheckFldValue: pFld=nil" for nullptr.
DATA_EXPORT bool GetCheckFldValue(const Field* field);
// Writes the mark: "+"/"-", 1/0 or true/false; nothing when the row already has it or the
// field is of another kind. Edits and posts the row unless the dataset is already editing.
// Storing marks on the server is the caller's (the framework's) concern.
// Throws core::InternalError "TBaseForm.SetCheckFldValue: pFld=nil" for nullptr.
DATA_EXPORT void SetCheckFldValue(Field* field, bool value);
// The mark a value represents for a field type (the rules above); used by grids.
DATA_EXPORT bool isMarkValue(const core::Variant& value, FieldType type);

// Disables the dataset's controls for a scope and enables them again however it ends.
//
//   {
//       data::ControlsDisabled quiet(ds);
//       ds.refresh();
//   }
class DATA_EXPORT ControlsDisabled {
public:
    explicit ControlsDisabled(DataSet& dataSet) : dataSet_(dataSet) { dataSet_.disableControls(); }
    ~ControlsDisabled();
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    DataSet& dataSet_;
};

// Keeps the dataset's position and disables its controls for a scope.
//
//   {
//       data::CursorKeeper keep(ds);
//       for (ds.first(); !ds.eof(); ds.next()) ...
//   }   // back on the row it was on (when still there), controls enabled
class DATA_EXPORT CursorKeeper {
public:
    explicit CursorKeeper(DataSet& dataSet);
    ~CursorKeeper();
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    DataSet& dataSet_;
    Bookmark bookmark_;
};

}  // namespace data
