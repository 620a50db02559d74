#pragma once

#include "data/data_export.h"
#include "data/DataSet.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace data {

class TChkStateList;

// Where TChkStateList shows its text; the label widget implements it.
class DATA_EXPORT ChkStateLabel {
public:
    virtual ~ChkStateLabel() = default;
    virtual void setHintsOn() = 0;
    virtual void showCounts(const std::string& caption, const std::string& hint) = 0;
};

// The counter of one dataset of the list: it tells the list when its dataset opens, scrolls or
// gets rows. Its count is always 0 (it counts nothing; the label shows record counts).
class DATA_EXPORT TChkState : private DataSetObserver {
public:
    ~TChkState() override;
    DataSet* dataSet() const { return dataSet_; }
    DataSet* childDataSet() const { return child_; }
    int count() const { return count_; }

private:
    friend class TChkStateList;
    TChkState(DataSet* dataSet, TChkStateList* list);
    void dataSetEvent(DataSet& dataSet, DataEvent event) override;

    DataSet* dataSet_;
    DataSet* child_ = nullptr;
    TChkStateList* list_;
    int count_ = 0;
};

// The record-count label of a form's datasets: it shows the record count of the active
// dataset, or "master (detail)" counts for a master/detail pair, with the hints of the grids
// that show them, and tells the form on every open, scroll and fetch of the active dataset.
// Updates are not sent while the dataset's controls are disabled; one follows enableControls().
//
//   data::TChkStateList counts([&](data::DataSet* ds) { return gridHintOf(ds); },
//                              tr("rstr_fmtmsg_ReadDBRecords"));   // "Records: %s"
//   counts.AddDataSet(&clients);
//   counts.AddDataSet(&cards);
//   counts.SetChildDS(&clients, &cards);
//   counts.SetLabel(&label);        // " Records: 12 (3)", hint "Clients (Cards)"
class DATA_EXPORT TChkStateList {
public:
    // The hint of the grid that shows a dataset; nullopt when no grid shows it.
    using GridFinder = std::function<std::optional<std::string>(DataSet* dataSet)>;
    using ChangeEvent = std::function<void(DataSet* dataSet, int count)>;

    // readRecordsText is the translated text of the record count with one "%s" ("Records:
    // %s"); the single format becomes " Records: %d" and the double " Records: %d (%d)".
    // Throws core::InternalError "pEvent=nil" without a finder.
    TChkStateList(GridFinder finder, const std::string& readRecordsText);
    ~TChkStateList();
    TChkStateList(const TChkStateList&) = delete;
    TChkStateList& operator=(const TChkStateList&) = delete;

    TChkState& AddDataSet(DataSet* dataSet);  // the first one added becomes active
    int IndexOfDataSet(const DataSet* dataSet) const;
    TChkState* FindByDataSet(const DataSet* dataSet) const;
    TChkState& GetItem(int index) const;
    int Count() const { return int(items_.size()); }

    void SetActiveDataSet(DataSet* dataSet);  // nothing for a dataset without a counter
    TChkState* ActiveItem() const { return active_; }
    // Throws core::InternalError "TChkStateList.SetChildDS:\rMasterDS.Name=<name> - not found".
    void SetChildDS(DataSet* master, DataSet* child);
    void SetLabel(ChkStateLabel* label);  // throws core::InternalError "Value=nil" for nullptr
    void SetOnChange(ChangeEvent event) { onChange_ = std::move(event); }
    void SetSingleFormat(std::string format) { singleFormat_ = std::move(format); }
    void SetDoubleFormat(std::string format) { doubleFormat_ = std::move(format); }
    const std::string& SingleFormat() const { return singleFormat_; }
    const std::string& DoubleFormat() const { return doubleFormat_; }

    void UpdateState();
    void ItemChanged(TChkState* item);

private:
    GridFinder finder_;
    ChangeEvent onChange_;
    ChkStateLabel* label_ = nullptr;
    std::vector<std::unique_ptr<TChkState>> items_;
    TChkState* active_ = nullptr;
    std::string singleFormat_;
    std::string doubleFormat_;
};

}  // namespace data
