#pragma once

#include "invoicekit/TBaseZIV_EXL_Rep.h"

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLTotalOrderList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace invoicekit {

// A band of a document's designed layout. Group bands carry their number (GroupHeader4 is
// group 4); a group header names the number of its footer.
struct DesignedBand {
    reportengine::TEXLReportBandType type;
    std::string range;
    int group = 0;
    std::string field = {};
    int footer = 0;
};

// A merged cell whose report row is fitted to its wrapped text when the engine writes the
// given column of one of the template rows (only that column triggers it: once per row).
struct MergedFit {
    int column;
    std::vector<int> templateRows;
    const char* fitted;
};

// What a document kind of the engine shares with the others, with its own numbers:
//   - the designed bands, defined anew by every Build before SetupBands changes them;
//   - line numbers: column 1 of `numberingRow` (the last header row) restarts the counter;
//     "VAL1:" prints the next number and counts it (on `countRow`: the count so far),
//     "VAL2:" prints the count so far;
//   - merged rows fitted to their text;
//   - a page break after the last row of the closing footer of each document;
//   - a column auto-fitted after the build.
// The page breaks and the counter are emptied by every workbook build, so showing and then
// saving a document gives both workbooks the same breaks.
struct SheetConventions {
    std::vector<DesignedBand> bands;
    int numberingRow = 0;
    int countRow = 0;  // where "VAL1:" prints the count so far without counting (0: none)
    std::vector<MergedFit> fits;
    std::string closingFooter;         // without client groups
    std::string closingFooterByGroup;  // with them
    std::string fitColumn;
};

class TSheetDocument : public TBaseZIV_EXL_Rep {
public:
    // Replaces every "VAL1:"-like placeholder in a text value (letter case ignored) by the
    // number; false when the value holds none.
    static bool ReplacePlaceholder(core::Variant& value, const std::string& placeholder,
                                   int number);

protected:
    TSheetDocument(QObject* owner, SheetConventions conventions);
    void InitDataModule() override;
    // The designed bands, then the engine's Build (which ends with SetupBands).
    void PrepareReport() override;

    // Before the workbook is written (the report sheet exists); documents add their own steps.
    virtual void BeforeBuild(reportengine::TEXLReport& sender);
    virtual void SetCellValue(reportengine::TEXLReportBand& band, int rowInTemplate,
                              int rowInReport, int column, core::Variant& value);
    virtual void FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                            int column, sheet::Worksheet& report);
    // Whether a page break follows this row of the band: the closing footer's last row.
    virtual bool BreaksAfter(const reportengine::TEXLReportBand& band, int rowInTemplate);
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // Rows repeated once per record of their dataset after the build (signatories): each
    // template range is written where the engine wrote it, once per record; without records
    // the report rows are cleared and hidden. An empty list ends them.
    void SetupSignatoryRows(std::vector<std::pair<std::string, data::DataSet*>> places);

    const SheetConventions& Conventions() const { return conventions_; }

private:
    void armSignatoryRows();

    SheetConventions conventions_;
    std::vector<std::pair<std::string, data::DataSet*>> signatoryPlaces_;
    std::unique_ptr<reportengine::TEXLTotalOrderList> signatoryRows_;
};

// The additional signatories of one type (1 managers, 2 chief accountants) in the order they
// were entered: name, position and ground per row.
struct Signatory {
    core::Variant fio, position, ground;
};
// The schema rule of the documents' SetSchema: an empty name is shown ("Schema is not define")
// and refused (false).
bool AcceptSchema(const std::string& schema);

std::vector<Signatory> ReadAdditionalSignatories(db::Session& session, const std::string& schema,
                                                 int type);

}  // namespace invoicekit
