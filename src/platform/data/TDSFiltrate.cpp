/*
 * Puts a condition on a dataset's filter for a while and then takes it off. Three states of the
 * filter text and flag are compared: the one saved at construction, the one read back after
 * Apply(), and the one the dataset holds now. The destructor restores only if the first two differ
 * and the last two agree. Derived classes change how the condition is joined through
 * ApplyFilter(), which Apply() calls before it records the result.
 */
#include "data/TDSFiltrate.h"

#include "data/DataSet.h"
#include "data/TextUtil.h"

#include "core/Error.h"
#include "core/TextUtils.h"

namespace data {

std::string AddAndCondition(std::string_view a, std::string_view b) {
    if (core::trim(a).empty()) return std::string(b);
    return std::string(a) + " AND " + std::string(b);
}

std::string GetCheckFldFilter(const Field& field) {
    const std::string name = core::upperCase(field.name());
    switch (field.type()) {
        case FieldType::String: return name + "='+'";
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Boolean:
        case FieldType::Float: return name + "=1";
        // An empty text means that no mark condition can be built for this kind of field.
        default: return {};
    }
}

TDSFiltrate::TDSFiltrate(DataSet* dataSet) : dataSet_(dataSet) {
    if (!dataSet) throw core::InternalError("uComFunctions.TDSFiltrate.Create", "ADataset = nil");
    SaveState();
}

TDSFiltrate::~TDSFiltrate() {
    // A filter set by somebody else after Apply() is theirs to keep, so it must not be overwritten
    // here.
    if (restored_ || !IsChanged() || IsChangedOutside()) return;
    try {
        Restore();
    } catch (...) {
        // A destructor must not throw; the filter stays as it is.
    }
}

void TDSFiltrate::SaveState() {
    initialFilter_ = core::upperCase(core::trim(dataSet_->filter()));
    initialFiltered_ = dataSet_->filtered();
    ownFilter_ = initialFilter_;
    ownFiltered_ = initialFiltered_;
}

void TDSFiltrate::ApplyFilter() {
    if (dataSet_->filtered()) {
        dataSet_->setFilter(AddAndCondition(dataSet_->filter(), Condition));
    } else {
        // With the flag off the old text filters nothing, so it is replaced, not joined.
        dataSet_->setFilter(Condition);
        dataSet_->setFiltered(true);
    }
}

void TDSFiltrate::Apply() {
    ApplyFilter();
    // Read back from the dataset, so that IsChangedOutside() compares with exactly what the
    // dataset holds.
    ownFilter_ = dataSet_->filter();
    ownFiltered_ = dataSet_->filtered();
}

bool TDSFiltrate::IsChanged() const {
    return ownFilter_ != initialFilter_ || ownFiltered_ != initialFiltered_;
}

bool TDSFiltrate::IsChangedOutside() const {
    return dataSet_->filter() != ownFilter_ || dataSet_->filtered() != ownFiltered_;
}

void TDSFiltrate::Restore() {
    if (initialFiltered_) {
        dataSet_->setFilter(initialFilter_);
        if (!dataSet_->filtered()) dataSet_->setFiltered(true);
    } else {
        // The flag goes off first, so that the saved text, which was not in force, does not filter
        // while it is put back.
        dataSet_->setFiltered(false);
        dataSet_->setFilter(initialFilter_);
    }
    restored_ = true;
}

TRcheckFiltrate::TRcheckFiltrate(DataSet* dataSet, Field* rcheckField)
    : TDSFiltrate(dataSet), field_(rcheckField) {
    if (!rcheckField)
        throw core::InternalError("uComFunctions.TRcheckFilter.Create", "ARcheckField = nil");
    if (&rcheckField->dataSet() != dataSet)
        throw core::InternalError("uComFunctions.TRcheckFilter.Create",
                                  "ARcheckField.DataSet <> ADataset");
    Condition = GetCheckFldFilter(*rcheckField);
}

void TRcheckFiltrate::ApplyFilter() {
    if (dataSet_->filtered()) {
        // The saved filter is upper-cased, so the name must be too for the search to match.
        if (initialFilter_.find(core::upperCase(field_->name())) == std::string::npos)
            dataSet_->setFilter(AddAndCondition(dataSet_->filter(), Condition));
    } else {
        dataSet_->setFilter(Condition);
        dataSet_->setFiltered(true);
    }
}

}  // namespace data
