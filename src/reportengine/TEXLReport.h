#pragma once

#include "reportengine/reportengine_export.h"
#include "reportengine/TEXLReportBands.h"
#include "reportengine/TEXLReportDictionary.h"

#include "core/Variant.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace core {
struct FormatSettings;
}
namespace data {
class DataSet;
}
namespace sheet {
class FunctionNames;
class Workbook;
class Worksheet;
namespace detail {
class ColumnMap;
}
}  // namespace sheet

namespace reportengine {

class TEXLReportTemplParser;
class TEXLReportCopyManager;
class ReportProgress;

enum class TEXLReportOption : unsigned {
    ShowProgress = 1,      // the band output runs under the progress window with its Cancel
    TotalsAsFormula = 2,   // totals are formulas over the output rows, otherwise numbers
    VisibleWhenError = 4,  // kept for reports that set it; a failed build never leaves a file
    HourCursor = 8,        // the wait cursor while building
};

struct TEXLReportOptions {
    unsigned bits = 15;  // all four
    bool has(TEXLReportOption o) const { return bits & unsigned(o); }
    void set(TEXLReportOption o, bool on = true) { bits = on ? bits | unsigned(o) : bits & ~unsigned(o); }
};

// Turns one template sheet of a workbook into a filled report. Every report data module owns
// one: it sets the template, the sheet, the bands, the dictionary and the master dataset, and
// calls Show, which copies the template workbook, fills the report sheet band by band and
// saves it under the given name, or shows it when no name is given.
//
//   TEXLReport report;
//   report.TemplateFolder = request.templateFolder;  // the declaring module's folder
//   report.SetTemplate("ComReport.xls");          // found there as ComReport.xlsx
//   report.TemplSheet = "Balances";
//   report.DataSet = &clients;
//   report.Bands().Define({{TEXLReportBandType::Title, "A1:F3"},
//                          {TEXLReportBandType::MasterData, "A5:F5"},
//                          {TEXLReportBandType::Summary, "A7:F7"}});
//   report.Dictionary().SetValue("Title", "Balances of clients");
//   report.Show("Out/Balances.xls");             // writes Out/Balances.xlsx
//
// Failures raise EEXLReportError (the engine's messages) and leave no report file behind; a
// build the user cancels raises core::UserBreak.
class REPORTENGINE_EXPORT TEXLReport {
public:
    TEXLReport();
    ~TEXLReport();
    TEXLReport(const TEXLReport&) = delete;
    TEXLReport& operator=(const TEXLReport&) = delete;

    // ---- stored properties --------------------------------------------------------------
    TEXLReportBands& Bands() { return bands_; }
    TEXLReportDictionary& Dictionary() { return dictionary_; }
    data::DataSet* DataSet = nullptr;  // master dataset; nullptr: the data events drive
    char FieldSign = '#';
    TEXLReportOptions Options;
    std::string Title;       // caption of the progress window
    std::string TemplSheet;  // empty: the first worksheet
    const std::string& Template() const { return template_; }
    // A different name (compared trimmed) clears TemplSheet.
    void SetTemplate(const std::string& value);
    TEXLReport* SubReport() const { return subReport_; }
    void SetSubReport(TEXLReport* report);

    // ---- run-time members ---------------------------------------------------------------
    bool PrintOnBuild = false;
    std::string PrinterName;
    int PrintCopies = 1;
    bool CloseTemplateUnsaved = false;
    bool DeleteOtherSheets = true;  // otherwise the other sheets are hidden
    std::vector<std::string> HiddenSheets;

    // ---- environment --------------------------------------------------------------------
    // Profile and function names of the local formula language the template texts and the
    // written values are in; FormatSettings::system() and its language's names by default.
    void SetLocale(const core::FormatSettings& fs, const sheet::FunctionNames& names);
    const core::FormatSettings& Locale() const { return *locale_; }
    const sheet::FunctionNames& FunctionNames() const { return *functionNames_; }
    // Relative report names are taken from here; the program's folder by default.
    std::string ProgramFolder;
    // Where a relative template name is looked up: the folder of the module that declares the
    // report (ReportRequest::templateFolder); empty: ProgramFolder. The environment variable
    // TESS_TEMPLATE_DIR, when set, overrides both (tests of templates not yet built beside a
    // module).
    std::string TemplateFolder;
    // Datasets of the report's owner, found by references "DataSet.Field".
    void RegisterDataSet(const std::string& name, data::DataSet* dataSet);
    // Finds "Owner.DataSet" references among other data modules and forms.
    std::function<data::DataSet*(const std::string& owner, const std::string& dataSet)> FindDataSet;

    // ---- events -------------------------------------------------------------------------
    using NotifyEvent = std::function<void(TEXLReport&)>;
    NotifyEvent OnBeforeBuild;
    // The layout is known (from the code, the template or the cells) and nothing is written yet:
    // a report may still take bands out of Bands() for this build.
    NotifyEvent OnLayout;
    std::function<void(TEXLReport&, sheet::Worksheet& report, int rowCount, int colCount)> OnAfterBuild;
    NotifyEvent OnDataFirst, OnDataNext, OnDataPrior;
    std::function<void(TEXLReport&, bool& eof)> OnDataEof;
    using FieldValueEvent = std::function<void(TEXLReport&, const std::string& field, core::Variant& value)>;
    FieldValueEvent OnGetFieldValue;
    FieldValueEvent OnCalcFieldValue;
    // OnCalcFieldValue looks only at the field, the value and data of its own, never at the
    // sheets as they fill: it does not hold the fill to one stage.
    bool CalcFieldValueKeepsToValues = false;
    std::function<void(TEXLReport&, TEXLReportBand& band, int rowInTemplate, int rowInReport,
                       int columnInReport, core::Variant& cellValue)>
        OnSetCellValue;
    // Asked once for each row of a band before OnSetCellValue is asked for its cells (the data
    // on that row): false when the handler would leave every cell of the row as it is, which
    // then fills as without the handler, its values' texts never made. Unset: every row.
    std::function<bool(TEXLReport&, TEXLReportBand& band, int rowInTemplate)> OnSetCellValueWanted;
    std::function<void(TEXLReport&, TEXLReportBand& band, int rowInTemplate, int rowInReport,
                       int columnInReport, sheet::Worksheet& report, const std::string& cellValue)>
        OnFormatCell;
    // Asked once for each cell of a band's template row, by its column in the report, the first
    // time a row of that template row is formatted: false when OnFormatCell leaves that cell as
    // it is whatever its value, which then neither has its text made nor is passed to the
    // handler. The answers hold for the whole build and are asked where OnFormatCell is called
    // (see FormatCellWhileWriting). Unset: every cell.
    std::function<bool(TEXLReport&, TEXLReportBand& band, int rowInTemplate, int columnInReport)>
        OnFormatCellWanted;
    // OnFormatCell touches only the report sheet it is given, the report's number formats and
    // state of its own that nothing reads while the report fills: the fill may then run in two
    // stages, the handler called on the writing thread for each block once that block is written
    // (the blocks as large as in one stage, so the handler sees the sheets as it always did).
    bool FormatCellWhileWriting = false;
    // True on the thread running OnFormatCell, while it runs: what the handler formats is the
    // report's cells, never the template's.
    static bool FormattingCell();
    std::function<void(TEXLReport&, std::string& fileName)> OnGetReportFileName;

    // ---- building -----------------------------------------------------------------------
    // Builds the report; an empty name shows it with the desktop's spreadsheet program.
    void Show(const std::string& fileName = {});
    // The template file the build would use; sets FileFormat (52 macro-enabled, else 56).
    std::string GetTemplateFileName();
    int FileFormat = 56;
    void Build(const std::string& templateFileName, const std::string& reportFileName);
    // The file the last successful build wrote (saved or shown).
    const std::string& ReportFile() const { return reportFile_; }

    // While a build runs (its events included): the workbooks and sheets, the row limit.
    sheet::Workbook* TemplateWorkbook() const { return templateBook_; }
    sheet::Worksheet* TemplateSheet() const { return templateSheet_; }
    sheet::Workbook* ReportWorkbook() const { return reportBook_; }
    sheet::Worksheet* ReportSheet() const { return reportSheet_; }
    int RowLimit = 1048575;
    // The row limit each build starts with: the last row of an .xlsx sheet less one. Tests
    // lower it to reach the limit with few rows.
    int MaxRows = 1048575;

    // ---- used by the template parser ----------------------------------------------------
    // The dataset of a field reference: nullptr for dictionary names and values from events.
    data::DataSet* GetFieldDataSet(const std::string& fieldRef);
    // The value of a reference that has no dataset (dictionary, then the events).
    core::Variant GetFieldValue(const std::string& fieldRef);
    data::DataSet* DetailDataSet() const { return detailDataSet_; }

    // Data navigation of the band output.
    void DataFirst();
    void DataNext();
    void DataPrior();
    bool DataHasRecord();

private:
    friend class ReportFill;
    void MakeReport(const sheet::detail::ColumnMap& templateColumns);
    void BuildSubReport(sheet::Workbook& templateBook, sheet::Workbook& reportBook);
    void fillSheet();
    std::string adjustedReportName(std::string name) const;
    // The position of the sheet named TemplSheet (ignoring case); -1 when none is named or
    // found.
    int findTemplateSheet(sheet::Workbook& book) const;
    std::string resolveRelative(const std::string& name) const;
    std::string resolveRelative(const std::string& name, const std::string& folder) const;

    TEXLReportBands bands_;
    TEXLReportDictionary dictionary_;
    std::string template_;
    TEXLReport* subReport_ = nullptr;
    const core::FormatSettings* locale_;
    const sheet::FunctionNames* functionNames_;
    std::map<std::string, data::DataSet*> ownedDataSets_;  // by upper-cased name
    std::map<std::string, data::DataSet*> dataSetCache_;   // "OWNER.DATASET"

    sheet::Workbook* templateBook_ = nullptr;
    sheet::Workbook* reportBook_ = nullptr;
    sheet::Worksheet* templateSheet_ = nullptr;
    sheet::Worksheet* reportSheet_ = nullptr;
    data::DataSet* detailDataSet_ = nullptr;
    std::string reportFile_;
    bool cancelled_ = false;
    int lastRowCount_ = 0;
    int lastColumnCount_ = 0;
};

}  // namespace reportengine
