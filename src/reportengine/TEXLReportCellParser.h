#pragma once

#include "reportengine/reportengine_export.h"
#include "reportengine/TEXLReportFieldParser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace data {
class DataSet;
class Field;
}

namespace reportengine {

class TEXLReportAccField;
class TEXLReportBandInfo;

// One template cell with fields, bound to its place in the template: resolves each field to a
// dataset, a dictionary value or an event value, decides where its totals take effect, and
// builds the cell's text for each output row.
class REPORTENGINE_EXPORT TEXLReportCellParser : public TEXLReportFieldParser {
public:
    // Copies the parsed cell and resolves its fields (which may throw the resolution errors).
    TEXLReportCellParser(TEXLReportBandInfo& bandInfo, int column, int row,
                         const TEXLReportFieldParser& source);

    void Parse(std::string_view text) override;
    std::string BuildText() override;
    std::string GetFieldValue(int i) override;

    std::string GetTextAt(int outputRow);
    data::DataSet* GetFieldDataSet(int i) const { return dataSets_.at(std::size_t(i)); }
    // The name after the last dot for a field with a dataset, else the whole name.
    std::string GetFieldShortName(int i) const;
    // -1 for a plain field, 0 for a total over master records, 1 over detail records.
    int GetFieldLevel(int i) const { return levels_.at(std::size_t(i)); }
    std::uint8_t LevelSet() const { return levelSet_; }
    // The dataset field when the cell is that field alone ("#Field", no text, no total): its
    // text is the field's text. nullptr for any other cell.
    data::Field* LoneField() const { return loneField_; }
    // Whether the cell is one total alone ("#SUM(AMOUNT)" in a footer, no text around it).
    bool IsLoneTotal() const;
    // A lone total's formula as the sheet stores it (English, no "="), made without the cell's
    // text; empty when the total is written as its number or the cell is no lone total.
    std::string StoredFormula() const;
    // The total of a lone total cell; nullptr for any other cell.
    const TEXLReportAccField* LoneTotal() const;
    int Row() const { return row_; }
    int Column() const { return column_; }
    TEXLReportBandInfo& GetBandInfo() const { return *bandInfo_; }

private:
    void ResolveFields();
    bool IsFormula() const;
    std::string ShiftedPart(std::size_t i) const;
    std::string TextWithTotals();

    int row_;
    int column_;
    int outputRow_ = 0;
    std::vector<data::DataSet*> dataSets_;
    std::vector<data::Field*> fields_;  // looked up once: a row of a report reads many cells
    std::vector<int> levels_;
    std::vector<std::string> shortNames_;
    std::uint8_t levelSet_ = 0;
    data::Field* loneField_ = nullptr;
    mutable const TEXLReportAccField* loneTotal_ = nullptr;  // of a lone total, once looked up
};

}  // namespace reportengine
