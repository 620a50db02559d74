#pragma once

#include "data/data_export.h"

#include <string>
#include <string_view>

namespace data {

class DataSet;
class Field;

// "A AND B", or B alone when A is blank.
DATA_EXPORT std::string AddAndCondition(std::string_view a, std::string_view b);

// The filter text that keeps the marked rows of a mark field: "RCHECK='+'" for a string
// field, "RCHECK=1" for an integer, large integer, Boolean or float field (name upper-cased),
// "" for any other kind.
DATA_EXPORT std::string GetCheckFldFilter(const Field& field);

// Adds a condition to a dataset's filter and takes it back again. The state of the dataset's
// filter is saved on creation; Apply() adds Condition (AND-ed to a filter in force, or as the
// only filter); Restore() puts the saved state back. Destruction restores by itself unless the
// filter was changed by someone else after Apply().
//
//   {
//       data::TDSFiltrate f(&ds);
//       f.Condition = "WHO=1";
//       f.Apply();            // ds: "STATE=2 AND WHO=1", filtered
//       report(ds);
//   }                         // ds: "STATE=2" again
class DATA_EXPORT TDSFiltrate {
public:
    // Throws core::InternalError "uComFunctions.TDSFiltrate.Create: ADataset = nil".
    explicit TDSFiltrate(DataSet* dataSet);
    virtual ~TDSFiltrate();
    TDSFiltrate(const TDSFiltrate&) = delete;
    TDSFiltrate& operator=(const TDSFiltrate&) = delete;

    std::string Condition;

    void SaveState();
    void Apply();
    bool IsChanged() const;         // this object's filter or flag differ from the saved ones
    bool IsChangedOutside() const;  // the dataset's filter or flag differ from this object's
    void Restore();

    DataSet& dataSet() const { return *dataSet_; }
    const std::string& initialFilter() const { return initialFilter_; }

protected:
    virtual void ApplyFilter();

    DataSet* dataSet_;
    std::string initialFilter_;  // trimmed and upper-cased
    bool initialFiltered_ = false;
    std::string ownFilter_;
    bool ownFiltered_ = false;
    bool restored_ = false;
};

// Keeps the marked rows: Condition is GetCheckFldFilter of the mark field. A filter in force
// that already speaks of the mark field is left alone.
class DATA_EXPORT TRcheckFiltrate : public TDSFiltrate {
public:
    // Throws core::InternalError for a missing field or a field of another dataset.
    TRcheckFiltrate(DataSet* dataSet, Field* rcheckField);

protected:
    void ApplyFilter() override;

private:
    Field* field_;
};

}  // namespace data
