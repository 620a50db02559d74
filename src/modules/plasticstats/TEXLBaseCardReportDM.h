#pragma once

// The base of the card reports: the module's workbook CardReport.xlsx, one table DS of report
// rows that the engine reads (GRAFNUM and OWNER first, then the report's own fields), one item
// per card of the window's list, the act signatories, the period parameters of the report's
// routine and the cards suffix of the title.

#include "CardReportTable.h"

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <memory>
#include <string>

namespace plasticstats {

// What every card report is made with.
struct CardReportArgs {
    db::Session* session = nullptr;
    std::string schema;
    data::DataSet* list = nullptr;  // the window's DS_TempReport
    std::string moduleFolder;       // where CardReport.xlsx is built; empty: the report folder
};

// The number format kinds of SetNumberFormat and GetFloatFormat.
inline constexpr int kFormatAmount = 1;
inline constexpr int kFormatCost = 3;

// The numbers of the sheets' column letters.
inline constexpr int kColA = 1, kColD = 4, kColE = 5, kColF = 6, kColG = 7, kColH = 8, kColI = 9,
                     kColJ = 10, kColK = 11, kColL = 12, kColN = 14, kColP = 16;

class TEXLBaseCardReportDM : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void SetTitle(const std::string& value) override;
    void PrepareReport() override;
    std::string GetTemplateFolder() override;

    // The report's main routine, opened once per card in ProcessItem.
    virtual db::StoredProc& GetReportDataSet() = 0;
    // Takes the options the window copied for the report (CardReportCall::options).
    virtual void ApplyOptions(const CardReportOptions& options);

    std::string GetClientSignPerson() const;
    std::string GetClientSignPosition() const;
    std::string GetEmitentSignPerson() const;
    std::string GetEmitentSignPosition() const;
    // What the run's results say of the prepared report beside its file; empty for nothing.
    virtual std::string RunNote() const { return {}; }
    // PARAM_PACK.PIN_VIEW is not 0: PIN codes may be shown.
    bool IsPinView();

    data::MemTable& DS() { return ds_; }
    // The cells of `columns` ("E", "H:J") in report row `row` take the cost format when the
    // row's service marker is "1" (money), else the amount format.
    void FormatByService(sheet::Worksheet& report, int row, const std::string& marker,
                         std::initializer_list<const char*> columns) const;
    // The cells of `columns` in report row `row` take the format `code`.
    static void FormatCells(sheet::Worksheet& report, int row, const std::string& code,
                            std::initializer_list<const char*> columns);
    reportengine::TEXLReport& exlrptMain() { return exlrptMain_; }

    bool ByCardGroups = false;
    bool IsAct = false;
    bool HolderPrefix = true;
    std::string ClientSignPerson;
    std::string ClientSignPosition;
    std::string EmitentSignPosition;
    std::string EmitentSignPerson;
    bool ClientSignOn = false;
    bool EmitentSignOn = false;

protected:
    TEXLBaseCardReportDM(QObject* owner, const CardReportArgs& args, const char* sheet);

    // Runs the report's routine for the card of `item` (its parameter `cardParam`, the period
    // parameters it has) and returns its cursor `cursor`.
    const db::RowSet& openForCard(core::TDBItem* item, const char* cardParam = "PGRAF_NUM",
                                  const char* cursor = "RESULT");
    // The number of the card of `item`.
    static core::Variant cardNumber(const core::TDBItem& item);
    // Appends a row to DS: the card's graphic number and holder text, then `values`.
    void appendCardRow(core::TDBItem* item, std::vector<core::Variant> values);
    // Appends each row of `rows` to DS: the card's number and holder text, then `columns`.
    void appendCardRows(core::TDBItem* item, const db::RowSet& rows,
                        std::initializer_list<const char*> columns);

private:
    std::string moduleFolder_;
    reportengine::TEXLReport exlrptMain_;
    data::MemTable ds_;
};

// Adds the field definitions to a report's dataset.
void addFields(data::MemTable& ds, std::initializer_list<data::FieldDef> defs);

// Whether a purse line's scheme keeps a limit (SCHEME_TYPE 2); a purse without a scheme keeps an
// amount.
bool HasLimitScheme(const db::RowSet& rows, std::size_t row);

// A purse's amount with its unit: "%8.<d>f" and a blank before the unit, or "0" and the unit
// directly after it for 0; <d> is the cost digits for service 1 (money), else the amount digits.
std::string FormatServiceAmount(const TEXLBaseCardReportDM& dm, int serviceId,
                                const std::string& unit, double value);
// The same number without a unit; an empty text for 0.
std::string FormatServiceNumber(const TEXLBaseCardReportDM& dm, int serviceId, double value);

}  // namespace plasticstats
