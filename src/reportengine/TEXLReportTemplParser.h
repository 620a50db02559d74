#pragma once

#include "reportengine/reportengine_export.h"
#include "reportengine/TEXLReportFieldParser.h"

#include "data/Field.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace data {
class DataSet;
}  // namespace data
namespace sheet {
class Worksheet;
}

namespace reportengine {

class TEXLReport;
class TEXLReportBand;
class TEXLReportBandInfo;

// Reads every cell of every band of the template once, before any data is read, and then
// answers the text of each output cell, keeps the runs of rows each band was written to and
// accumulates totals. Lives for one build.
//
// Band levels, from the outside in (a level exists when one of its bands does):
//
//   level 0        Title ........................................ Summary
//   level 1..k       GroupHeader1 .. GroupHeaderk   GroupFooterk .. GroupFooter1
//   level k+1          MasterData
//   level k+2            DetailHeader ............ DetailFooter
//   level k+3              DetailData
//
// A total in a footer sums the rows of a deeper band; with totals as formulas its text is a
// formula over the rows that band was written to since the footer's last output.
class REPORTENGINE_EXPORT TEXLReportTemplParser {
public:
    TEXLReportTemplParser(TEXLReport& report, sheet::Worksheet& templateSheet);
    ~TEXLReportTemplParser();
    TEXLReportTemplParser(const TEXLReportTemplParser&) = delete;
    TEXLReportTemplParser& operator=(const TEXLReportTemplParser&) = delete;

    int GetBandInfoCount() const { return int(infos_.size()); }
    TEXLReportBandInfo& GetBandInfo(int i) const { return *infos_.at(std::size_t(i)); }
    int GetMaxWidth() const;

    // Throws EEXLReportTemplParserError for a band the layout does not hold.
    TEXLReportBandInfo& BandInfoOf(TEXLReportBand* band, TEXLReportBand* headerBand);
    // The text to write for one cell of a band's template row at an output row.
    std::string GetCellText(TEXLReportBand* band, TEXLReportBand* headerBand, int templateRow,
                            int templateColumn, int outputRow);
    void AddOutputRow(TEXLReportBand* band, TEXLReportBand* headerBand, int firstRow);
    void ResetTotals(TEXLReportBand* band, TEXLReportBand* headerBand);
    // After each master record (0) and detail record (1) was written.
    void Accumulate(int level);
    // The field's number at the record being accumulated, read once however many totals sum it.
    double RecordValue(data::Field& field) { return RecordValueAt(RecordValueSlot(field)); }
    // The same by the field's slot, looked up once by a total.
    std::size_t RecordValueSlot(data::Field& field);
    double RecordValueAt(std::size_t slot) {
        KnownValue& known = recordValues_[slot];
        if (known.record != record_) {
            known.value = known.field->asFloat();
            known.record = record_;
        }
        return known.value;
    }

    struct DataCell {
        TEXLReportBandInfo* bandInfo = nullptr;
        int row = 0;
        int column = 0;
        TotalFunction function = TotalFunction::None;
    };
    // The cell whose output rows a formula total covers; bandInfo nullptr when there is none.
    DataCell FindDataCell(const std::string& name, data::DataSet* dataSet, int footerLevel,
                          int level, TotalFunction function) const;
    // Whether a detail band shows the field (a DetailData field, or a DetailFooter total).
    bool IsDetailField(const std::string& name, data::DataSet* dataSet) const;
    // The function's name in local formula texts ("СУММ" for SUM under the Russian names).
    // A count of cells that hold texts is COUNTA, which counts texts too.
    const std::string& GetNativeName(TotalFunction function, bool countTexts = false) const;
    // The function's name as the sheet stores formulas ("SUM", "COUNTA").
    static const std::string& GetStoredName(TotalFunction function, bool countTexts = false);

    TEXLReport& Report() const { return report_; }
    sheet::Worksheet& TemplateSheet() const { return sheet_; }

private:
    TEXLReport& report_;
    sheet::Worksheet& sheet_;
    std::vector<std::unique_ptr<TEXLReportBandInfo>> infos_;
    std::string nativeNames_[6];
    std::string nativeCountA_;
    TEXLReportBandInfo* lastFound_ = nullptr;
    struct KnownValue {
        data::Field* field;
        long long record;  // the record `value` was read at
        double value;
    };
    std::vector<KnownValue> recordValues_;
    long long record_ = 0;
};

// Combines a footer total's function with the function of the cell it sums: SUM of plain
// values is SUM, a COUNT of COUNTs is their SUM, an average only of plain values; None when
// the two do not combine.
REPORTENGINE_EXPORT TotalFunction CombineTotalFunctions(TotalFunction total, TotalFunction cell);

}  // namespace reportengine
