#pragma once

#include "reportengine/TEXLReport.h"
#include "reportengine/reportengine_export.h"

#include "framework/TQMVBaseDM.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace data {
class DataSet;
class Field;
}  // namespace data

namespace reportengine {

class TMyCellsParser;

// The root of every report data module: one report run over one TEXLReport that the descendant
// owns. It keeps the period (checked), the template folder and name, the title, the standard
// dictionary values (Title, DT1, DT2, DTReport, DateCaption) and the "resfmt" format values,
// and builds, shows, prints or saves the workbook; it also offers the band, sheet and block
// operations that report classes use while the workbook is built.
//
//   class TBalancesDM : public TEXLBaseReportDM {
//   public:
//       explicit TBalancesDM(QObject* owner) : TEXLBaseReportDM(owner) { SetEXLReport(&report_); }
//   private:
//       TEXLReport report_;
//   };
//   auto* dm = framework::TQMVBaseDM::Create<TBalancesDM>(nullptr);
//   dm->SetPeriod(begin, end);   // throws core::Error (Input) when begin is after end
//   dm->Save("/srv/out/Balances.xls");
class REPORTENGINE_EXPORT TEXLBaseReportDM : public framework::TQMVBaseDM {
public:
    ~TEXLBaseReportDM() override;

    void InitDataModule() override;
    void DoneDataModule() override;
    // Throws core::Error (Input) with the translated period message when begin is after end;
    // the stored period then stays as it was.
    void SetPeriod(core::DateTime begin, core::DateTime end) override;

    virtual void InitResFields() {}
    virtual void EXLReportBeforeBuild(TEXLReport& sender);
    virtual void EXLReportSetCellValue(TEXLReport& sender, TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int columnInReport, core::Variant& value);
    virtual void SetTitle(const std::string& value);
    virtual std::string GetDateCaption();
    virtual void SetTemplateName(const std::string& value);
    virtual void DoFillDictionary() {}
    virtual void BeforeFillDictionary() {}
    virtual void BeforeShow() {}
    virtual void AfterShow() {}
    virtual void ShowNoDataMessage();
    virtual std::string GetTemplateFolder();
    virtual void EXLReportAfterBuild(TEXLReport& sender, sheet::Worksheet& report, int rowCount,
                                     int colCount);
    virtual void PrepareReport();
    // Builds and shows (or prints) the workbook. Errors, the user's cancel included, reach the
    // caller; false when there was no data (the no-data message was shown instead).
    virtual bool ShowReport();
    // Builds the workbook into FileName. A missing folder or no data answer false with a
    // message; a failed build shows its message (unless cancelled) and throws again.
    virtual bool SaveReport();
    // The object whose value fills a format value's "%s"; none in this base.
    virtual data::Field* GetResFieldObject(TEXLReportField& variable);
    virtual void FormatResField(const TEXLReportField& variable, const data::Field& object,
                                core::Variant& value);

    void InitTemplateFolder();
    void ApplyTemplate();
    // Validates the name, deletes an old file of that name unless KeepFile, saves. Throws
    // core::Error (Input) when the name has no file part or the file part begins with ".".
    bool Save(const std::string& fileName);
    bool IsEmptyData();
    bool IsPrepared() const { return prepared_; }
    bool IsBuilt() const { return built_; }
    const std::string& GetTitle() const { return title_; }
    std::string GetName() const;
    // True when a workbook was built and shown; see ShowReport.
    bool Execute() { return ShowReport(); }
    // Printed on build, `copies` times on the printer named (empty: the default printer).
    void SetPrint(int copies, const std::string& printer);
    void ApplyPrintSettings();
    const std::string& GetSavedFileName() const { return savedFileName_; }
    // A report that writes its own file (not the engine's workbook) names it here.
    void SetSavedFileName(const std::string& name) { savedFileName_ = name; }
    void SetKeepFile(bool value) { keepFile_ = value; }
    core::DateTime GetReportDateTime() const;
    void FillDictionary();
    void PrepareFormatFields();

    static void AddFieldToDict(TEXLReport* report, const std::string& fieldName,
                               const std::string& value);
    static void DelFieldToDict(TEXLReport* report, const std::string& fieldName);
    void SetDictValue(const std::string& name, const std::string& value);
    void DeleteDictValue(const std::string& name);
    void SetResValue(const std::string& name, const std::string& value);
    void DeleteResValue(const std::string& name);
    static bool IsUserBreak(const std::exception& e);

    // ---- fields ------------------------------------------------------------------------
    TEXLReport* EXLReport() const { return report_; }
    // The descendant's own report component; set before InitDataModule runs.
    void SetEXLReport(TEXLReport* report) { report_ = report; }
    const std::string& TemplateFolder() const { return templateFolder_; }
    void SetTemplateFolder(const std::string& folder) { templateFolder_ = folder; }
    const std::string& TemplateName() const { return templateName_; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    bool UseCurrentRecord = false;
    bool Print() const { return print_; }
    int Copies() const { return copies_; }
    const std::string& PrinterName() const { return printer_; }
    const std::string& DateTimeFormat() const { return dateTimeFormat_; }
    int ReportRowCount() const { return reportRowCount_; }
    int ReportColCount() const { return reportColCount_; }
    bool LocalizeFormulas = false;
    std::string ResPrefix;
    const std::string& LocalIFName() const { return localIFName_; }
    core::DateTime BuildTime() const { return buildTime_; }
    const std::string& FmtPrefix() const { return fmtPrefix_; }
    int AmountDigits = 0;
    int CurrencyDigits = 0;
    int CostDigits = 0;
    bool AllowEmpty = false;

    // The datasets of this data module by component name, for block references "#DS.Field"
    // (the report component's own references are registered with it).
    void RegisterDataSet(const std::string& name, data::DataSet* dataSet);
    data::DataSet* FindDataSet(const std::string& name) const;

    // ---- bands (before the build) --------------------------------------------------------
    TEXLReportBand* FindBand(const std::string& name) const;
    TEXLReportBand* GetBandByType(TEXLReportBandType type, int n) const;
    void SetBandRange(const std::string& bandName, const std::string& range);
    void DeleteBand(const std::string& name);
    void DeleteGroup(const std::string& headerName);
    static std::string GetGroupFooterNameOf(int footer, int header);
    static std::string GetGroupFooterName(int n) { return GetGroupFooterNameOf(n, n); }

    // ---- rows, columns, values (while the build runs, after-build events included) -------
    void DeleteRow(int row);
    void DeleteColumn(const std::string& column);
    void AutoFitColumn(const std::string& column);
    // The report row a Summary band's template row became, counted from the end; -1 with a
    // message for other bands and before the build is over.
    int GetRowInReport(int templateRow, const TEXLReportBand* band);
    static void SetCellValuesOf(TEXLReport& report, const std::string& range, bool downFirst,
                                const std::vector<core::Variant>& values);
    void SetCellValues(const std::string& range, bool downFirst,
                       const std::vector<core::Variant>& values);
    // Kind 0 general, 1 amount, 2 currency, 3 cost; range2 may be empty. Errors are ignored.
    void SetNumberFormat(const std::string& range1, const std::string& range2, int kind);
    std::string GetAmountFormat() const;
    std::string GetCurrencyFormat() const;
    std::string GetCostFormat() const;
    // Changes a number format in a workbook file on disk (a template before a build); a
    // read-only file stays read-only. A missing sheet is a notification.
    void SetTemplateCellsFormat(const std::string& fileName, const std::string& sheetName,
                                const std::string& cell1, const std::string& cell2,
                                const std::string& numberFormat);
    void SetTemplateCellsFormatOf(TEXLReport& report, const std::string& cell1,
                                  const std::string& cell2, const std::string& numberFormat);

    // ---- addresses and texts ---------------------------------------------------------------
    static std::string ColumnName(int n);
    static std::string GetCellName(int row, int column, bool absColumn, bool absRow);
    static int ColumnToIndex(const std::string& letters);
    static std::string EscapeApostrophes(const std::string& text);

    // ---- blocks per record -------------------------------------------------------------------
    void InsertDataSet(data::DataSet& dataSet, const std::string& range, bool autoFitRows);
    void InsertDataSetRows(data::DataSet& dataSet, const std::string& range, bool autoFitRows);
    void InsertCurrencyRowsOf(data::DataSet& dataSet, const std::string& range, bool autoFitRows,
                              const std::string& baseName);
    void InsertCurrencyRows(data::DataSet& dataSet, const std::string& range, bool autoFitRows,
                            const std::string& amountField, const std::string& nameField,
                            const std::string& baseName);
    void CopyTemplateRange(const std::string& rows, std::string& range);
    void SetCellsOfParser(const std::string& range, TMyCellsParser& parser);
    void CopyBlockBorders(const std::string& block, bool autoFitRows);
    static std::string GetNameFieldName(const data::DataSet& dataSet);
    static std::string GetIdFieldName(const data::DataSet& dataSet);
    static std::string GetAmountFieldName(const data::DataSet& dataSet);
    static std::string GetBaseItemName(data::DataSet& dataSet);

    // Field values for total lists: "A;nil;B" gives three values (nil a null), one name one.
    static std::vector<core::Variant> FieldsToVariant(const data::DataSet& dataSet,
                                                      const std::string& fieldNames);

protected:
    explicit TEXLBaseReportDM(QObject* owner = nullptr);
    sheet::Worksheet& reportSheet(const char* operation) const;
    // The text of a date-time in the date variables' format.
    std::string formatDate(core::DateTime value) const;

private:
    void EXLReportCalcFieldValue(TEXLReport& sender, const std::string& field,
                                 core::Variant& value);
    std::vector<std::string> fieldListOf(const std::string& names) const;
    bool buildReport(const std::string& fileName);

    TEXLReport* report_ = nullptr;
    std::string title_;
    std::string templateFolder_;
    std::string templateName_;
    std::string fileName_;
    bool prepared_ = false;
    bool print_ = false;
    int copies_ = 1;
    std::string dateTimeFormat_;
    std::string printer_;
    decltype(TEXLReport::OnAfterBuild) savedAfterBuild_;
    TEXLReport::FieldValueEvent savedCalcFieldValue_;
    bool calcHooked_ = false;
    std::vector<std::pair<std::string, data::Field*>> formatVariables_;
    bool built_ = false;
    bool buildTimeSet_ = false;
    int reportRowCount_ = -1;
    int reportColCount_ = -1;
    std::string localIFName_;
    core::DateTime buildTime_;
    std::string fmtPrefix_ = "fmt";
    bool keepFile_ = false;
    std::string savedFileName_;
    std::map<std::string, data::DataSet*> dataSets_;  // by upper-cased name
};

}  // namespace reportengine
