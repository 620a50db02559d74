/*
 * Helpers for code that walks or marks rows of a dataset: a guarded bookmark jump, reading and
 * writing a row mark, and scope guards for controls and position. isMarkValue defines what counts
 * as marked, and SetCheckFldValue must write values that it recognises.
 */
#include "data/DataSetFunctions.h"

#include "core/Error.h"

namespace data {

bool SafeGotoBookmark(DataSet& dataSet, const Bookmark& bookmark) {
    if (bookmark.isNull() || !dataSet.bookmarkValid(bookmark)) return false;
    dataSet.gotoBookmark(bookmark);
    return true;
}

bool isMarkValue(const core::Variant& value, FieldType type) {
    if (value.isNull()) return false;
    switch (type) {
        case FieldType::String: {
            const auto* s = value.get<std::string>();
            return s ? *s == "+" : value.toString() == "+";
        }
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float:
            try {
                // The second test rejects fractions: 1.5 must not count as marked even if the
                // integer conversion drops the .5. A value that cannot be converted counts as
                // unmarked.
                return value.toInt64() == 1 && value.toDouble() == 1.0;
            } catch (const core::Error&) {
                return false;
            }
        case FieldType::Boolean: return value.toBool();
        default: return false;
    }
}

bool GetCheckFldValue(const Field* field) {
    if (!field) throw core::InternalError("TBaseForm.GetCheckFldValue", "pFld=nil");
    return isMarkValue(field->value(), field->type());
}

void SetCheckFldValue(Field* field, bool value) {
    if (!field) throw core::InternalError("TBaseForm.SetCheckFldValue", "pFld=nil");
    core::Variant v;
    switch (field->type()) {
        case FieldType::String: v = core::Variant(value ? "+" : "-"); break;
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float: v = core::Variant(std::int64_t(value ? 1 : 0)); break;
        case FieldType::Boolean: v = core::Variant(value); break;
        default: return;
    }
    // Compares marks, not contents: clearing a string field that is null or holds "x" writes no
    // "-", since it already reads as unmarked.
    if (GetCheckFldValue(field) == value) return;
    DataSet& ds = field->dataSet();
    // The caller owns an edit already in progress, so posting is left to it.
    if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) {
        field->setValue(v);
        return;
    }
    // Outside the try, so cancel runs only for an edit that was really started here.
    ds.edit();
    try {
        field->setValue(v);
        ds.post();
    } catch (...) {
        ds.cancel();
        throw;
    }
}

ControlsDisabled::~ControlsDisabled() {
    try {
        dataSet_.enableControls();
    } catch (...) {
        // A destructor must not throw; a view that failed to follow is reset when shown again.
    }
}

CursorKeeper::CursorKeeper(DataSet& dataSet) : dataSet_(dataSet), bookmark_(dataSet.bookmark()) {
    dataSet_.disableControls();
}

CursorKeeper::~CursorKeeper() {
    try {
        // Moves back while the controls are still disabled, so they are enabled with the cursor
        // already in its final place.
        SafeGotoBookmark(dataSet_, bookmark_);
    } catch (...) {
        // A destructor must not throw; the cursor stays where it is.
    }
    dataSet_.enableControls();
}

}  // namespace data
