#include "framework/RowMarks.h"

#include "core/Error.h"
#include "data/DataSet.h"

namespace framework {

namespace {

MarkStoreHook& storeHook() {
    static MarkStoreHook hook;
    return hook;
}

enum class MarkKind { Text, Number, Flag, Other };

MarkKind markKind(const data::Field& f) {
    switch (f.type()) {
        case data::FieldType::String: return MarkKind::Text;
        case data::FieldType::Integer:
        case data::FieldType::LargeInt:
        case data::FieldType::Float:
        case data::FieldType::Currency: return MarkKind::Number;
        case data::FieldType::Boolean: return MarkKind::Flag;
        default: return MarkKind::Other;
    }
}

bool readMark(const data::Field& f) {
    if (f.isNull()) return false;
    switch (markKind(f)) {
        case MarkKind::Text: return f.asString() == "+";
        case MarkKind::Number: return f.asFloat() == 1.0;
        case MarkKind::Flag: return f.asBoolean();
        case MarkKind::Other: break;
    }
    return false;
}

}  // namespace

bool GetCheckFldValue(const data::Field* field) {
    if (!field) throw core::InternalError("TBaseForm.GetCheckFldValue", "pFld=nil");
    return readMark(*field);
}

void SetCheckFldValue(data::Field* field, bool value) {
    if (!field) throw core::InternalError("TBaseForm.SetCheckFldValue", "pFld=nil");
    MarkKind kind = markKind(*field);
    if (kind == MarkKind::Other || readMark(*field) == value) return;
    core::Variant written;
    switch (kind) {
        case MarkKind::Text: written = core::Variant(std::string(value ? "+" : "-")); break;
        case MarkKind::Number: written = core::Variant(std::int64_t(value ? 1 : 0)); break;
        default: written = core::Variant(value); break;
    }
    data::DataSet& ds = field->dataSet();
    auto state = ds.state();
    if (state == data::DataSetState::Edit || state == data::DataSetState::Insert) {
        field->setValue(written);
    } else {
        ds.edit();
        field->setValue(written);
        ds.post();
    }
    if (storeHook()) storeHook()(ds, value);
}

void setMarkStoreHook(MarkStoreHook hook) { storeHook() = std::move(hook); }

int markRows(data::DataSet& ds, MarkMode mode, const std::string& fieldName) {
    if (!ds.active() || ds.isEmpty()) return 0;
    data::Field& field = ds.fieldByName(fieldName);
    ds.checkBrowseMode();
    auto current = ds.bookmark();
    int changed = 0;
    ds.disableControls();
    try {
        for (ds.first(); !ds.eof(); ds.next()) {
            bool was = readMark(field);
            bool wanted = mode == MarkMode::All ? true : mode == MarkMode::None ? false : !was;
            if (was == wanted) continue;
            SetCheckFldValue(&field, wanted);
            ++changed;
        }
        if (ds.bookmarkValid(current)) ds.gotoBookmark(current);
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
    return changed;
}

}  // namespace framework
