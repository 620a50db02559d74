#pragma once

#include "reportengine/TEXLReport.h"
#include "reportengine/reportengine_export.h"

#include "data/DataSet.h"

#include "core/Variant.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace reportengine {

class TEXLBaseReportDM;

// One place of the built report sheet that grows: a template range output at FirstRow and
// repeated Count times once filled; Offset is what the places above it added.
class REPORTENGINE_EXPORT TInserting {
public:
    void SetRange(const std::string& rangeText);
    std::string GetRange() const;  // "A17:F18": the place with its offset
    int ExtraRows() const { return Count > 0 ? Height * (Count - 1) : 0; }
    void Calc(int& runningOffset);

    std::string FirstColumn;
    std::string LastColumn;
    int FirstRow = 0;
    int Height = 0;
    int Count = 0;
    int Offset = 0;
    std::function<void(TInserting& sender, int& count)> OnCalc;
};

// The places in the order they were added.
class REPORTENGINE_EXPORT TInsertingOrderList {
public:
    virtual ~TInsertingOrderList();
    TInserting& Add(const std::string& rangeText);
    void Recalc();
    int Count() const { return int(items_.size()); }
    TInserting& Item(int index) const { return *items_.at(std::size_t(index)); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TInserting>> items_;
};

// Total rows under master rows whose number is known only after the build. The report data
// module registers template ranges (by their first row) with the dataset that fills them;
// while the workbook is written the list notes where each range was output and which master
// record was current; after the build it fills every place, top to bottom, inserting rows
// and shifting the places below, and forgets them: each build fills its own places.
//
//   TEXLTotalOrderList totals(dm);
//   totals.AddInserting("A14:G14", &servicesOfClient);
//   totals.SetActive(true);
//   dm->ShowReport();
class REPORTENGINE_EXPORT TEXLTotalOrderList : public TInsertingOrderList {
public:
    using OutTotal = std::function<void(TEXLTotalOrderList& sender, const std::string& templRange,
                                        const std::string& range, int& count)>;

    explicit TEXLTotalOrderList(TEXLBaseReportDM* reportDM);
    ~TEXLTotalOrderList() override;

    // Throws core::Error (Input) for a range registered twice.
    void AddInserting(const std::string& rangeText, data::DataSet* dataSet);
    void SetActive(bool value);
    bool Active() const { return active_; }
    OutTotal OutTotalEvent;

    data::DataSet* GetDSOfInserting(const TInserting& place) const;
    std::string GetTemplRangeOfInserting(const TInserting& place) const;
    data::Bookmark GetFieldsOfInserting(const TInserting& place) const;
    // Inside OutTotalEvent: fields of the main dataset at the record that was current when the
    // place was noted; empty when that record is no longer there.
    std::vector<core::Variant> GetMainDSFieldsValues(const std::string& fieldNames);
    void DefaultOutTotal(const std::string& templRange, const std::string& range, int& count,
                         bool autoFitRows);

private:
    struct Noted {
        TInserting* place;
        std::string line;  // the registered line: first row "=" range text
        data::Bookmark bookmark;
    };
    const Noted& notedOf(const TInserting& place, const char* operation) const;
    void ReportSetCellValue(TEXLReport& sender, TEXLReportBand& band, int rowInTemplate,
                            int rowInReport, int columnInReport, core::Variant& value);
    void ReportAfterBuild(TEXLReport& sender, sheet::Worksheet& report, int rowCount, int colCount);
    void CalcInserting(TInserting& place, int& count);

    TEXLBaseReportDM* reportDM_;
    bool active_ = false;
    std::map<std::string, data::DataSet*> ranges_;  // "first row=range" -> dataset
    decltype(TEXLReport::OnSetCellValue) savedSetCellValue_;
    decltype(TEXLReport::OnSetCellValueWanted) savedSetCellValueWanted_;
    decltype(TEXLReport::OnAfterBuild) savedAfterBuild_;
    std::vector<Noted> triples_;
    TInserting* current_ = nullptr;
};

}  // namespace reportengine
