#pragma once

// The agent documents of the point-of-sale window: the operating centre sells the services of a
// group's points of sale as the agent of the group's firm (the principal). Each document lays
// out, group by group, the group's turnover by currency, point of sale and service from
// OC_AGENT_PACK on its sheet of the workbook AgentRep_OC.xlsx, with both parties' details, the
// agent's fee and its VAT.
//
//   auto* dm = framework::TQMVBaseDM::Create<TAgentEXL_Rep_2>(window, session, schema, &groups,
//                                                              moduleFolder);
//   dm->SetFirmParams(seller, {});
//   dm->AgentPercent = 2;
//   dm->SetIsGroup(true);
//   dm->PrepareReport();

#include "POSReports.h"

#include "invoicekit/client/FactInterface.h"

#include "core/DateTime.h"
#include "db/Query.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sheet {
class Worksheet;
}

namespace outletbook {

// "A1" of a row and a column A to Z; columns past Z are refused (core::Error, Input).
std::string CellName(int row, int col);
// The row of an "A1" address with a one-letter column.
int CellRow(const std::string& address);

// One value written into a cell of the built sheet when the build is over: a text, or a copy of
// another cell's text through a transform.
struct TCellValue {
    using Transform = std::function<std::string(const std::string&)>;
    int Row = 0, Col = 0;
    bool IsCopy = false;
    std::string Text;
    int SourceRow = 0, SourceCol = 0;
    Transform transform;

    // Row and column must be 2 or more: a mark in row 1 or column A stops the run with a message
    // naming the cell.
    void WriteTo(sheet::Worksheet& sheet) const;
};

// The deferred values of one report in the order added, at most one per cell (the first kept).
class TCellValues {
public:
    void AddText(int row, int col, std::string text);
    void AddCopy(int row, int col, TCellValue::Transform transform, int sourceRow, int sourceCol);
    int IndexOf(int row, int col) const;
    const TCellValue& operator[](std::size_t i) const { return items_[i]; }
    std::size_t Count() const { return items_.size(); }
    void ShiftRows(int delta);
    void WriteTo(sheet::Worksheet& sheet) const;
    void Clear() { items_.clear(); }

private:
    std::vector<TCellValue> items_;
};

// The agent documents' base: one item per marked group of points of sale (its id, firm, the
// firm's contract, the agent's percent, INN, address and the firm's id), the group's and the
// issuer's records, the routine's rows turned into DS rows by each form, the main service's VAT
// rate, the template's function names and the group's own folder for its file.
class TBaseAgent_EXL_Rep : public TEXLBasePOSOCRepDM {
public:
    // The statement of contract's file: the report's name with this before its extension.
    static constexpr const char* kStatementSuffix = "_АктТ1";

    void SetFirmParams(const sFirmParams& firm, const sFactParams& fact);
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    bool SaveToFile(const std::string& fileName) override;
    // While the workbook is being saved: the name it is saved under; empty when shown.
    const std::string& SavingTo() const { return savingTo_; }
    db::StoredProc& GetspProc() override { return *spServiceBalance_; }

    // The template's function keys ("SUMM", "ROUND", "DOLLAR", and what the local
    // ExlFunc_names.ini adds) replaced, ignoring case, by the function names of the report's
    // formula language.
    std::string LocalizeFunctionNames(const std::string& text) const;
    // Reads the keys afresh (each build does).
    void LoadFunctionNames();
    static std::string Parenthesize(const std::string& text) { return "(" + text + ")"; }
    // The dictionary's value of `name` (or `name` itself), trimmed, ending in "/"; 30 blanks and
    // "/" for an empty text or "/".
    std::string SignatureText(const std::string& name);
    // Thin continuous edges and inner vertical lines on cell1:cell2, inner horizontal lines when
    // the range has more than one row, no diagonals.
    static void DrawGrid(sheet::Worksheet& sheet, const std::string& cell1,
                         const std::string& cell2);
    std::string GetFirmKPP(std::int64_t id);
    double GetServiceVat(std::int64_t serviceId);
    std::string GetClientContract(std::int64_t firmId);

    // Forms 4 and 5: the statement of contract as a second workbook, saved beside the report
    // (its name with "_АктТ1" before the extension) or shown with it.
    bool MakeStatement = false;
    core::DateTime StatementDateTime;
    data::MemTable& StatementDS() { return cldsStat_; }

    sFirmParams FirmParams;
    sFactParams FactParams;
    double EmitentGroupID = -1;
    bool PerGroupFiles = false;
    bool IncludeOtherClients = false;
    bool NewFileName = false;
    double AgentPercent = 0;
    core::DateTime AgentDate;
    double VatRate = 0;
    std::string FolderName, FilePrefix;
    TCellValues DeferredCells;

protected:
    TBaseAgent_EXL_Rep(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder, const char* sheet,
                       const std::vector<DsField>& fields);

    // Appends to DS what row `r` of the routine's cursor gives.
    virtual void AppendRow(const db::RowSet& rows, std::size_t r, const core::TDBItem& item) = 0;
    // The group's and issuer's records read, the dictionary filled, the routine run.
    virtual const db::RowSet& OpenItem(db::StoredProc& proc, const core::TDBItem& item);
    virtual void FillItemDictionary();
    void layout() override;

    // What a DS row of every agent document takes from the item and a row of the routine.
    struct AgentRow {
        double id;
        std::string name, firmName, contract;
        double percent;
        std::string serviceId, serviceName;
        double amount, beforeSum, sum;
        std::string posName, firmInn, firmAddress;
        double currency;
        std::string currencyName, kpp;
        double vatRate, discount;
        std::string serviceName2, issuerName;
        double basic = 0, agentSum = 0, agentSumVat = 0;
    };
    AgentRow agentRow(const db::RowSet& rows, std::size_t r, const core::TDBItem& item);
    // DS's values of the fields every agent document begins with, ID to NDSPercent.
    static std::vector<core::Variant> agentValues(const AgentRow& row);

    // The current group's record (V_POSGROUP) and the issuer's (PARAM_PACK.INF_EMITENT).
    std::string group(const char* field) const;
    std::string issuer(const char* field) const;
    static std::string number(double value);
    // The representatives "in the person of": the issuer's manager in the genitive (else the
    // manager's title and name acting on the charter), the group's head in the genitive (else
    // `format` with the head's position, name and document).
    std::string AgentTerms() const;
    std::string PrincipalTerms(const char* format) const;
    // The group's services in one currency from DS: quantities and sums merged by group,
    // currency and service id, the unit prices before and after the discount (none where the
    // quantity came to 0) and, where the table has the field, the discount in percent.
    void fillServiceTable(data::MemTable& table);

    // A block of the statement: a group and currency, its fee and VAT and the principal's
    // signatory.
    struct StatementBlock {
        double id, currency;
        std::string currencyName;
        core::Variant sale, vat;
        std::string job, principal, mng, dgv;
    };
    // The statement's records, then the statement built on `sheet` with the principal's terms
    // of `principalFormat`; `withPrincipal`: the group's signatory in the dictionary too.
    void fillStatement(const std::vector<StatementBlock>& blocks);
    void makeStatement(const char* sheet, const char* principalFormat, bool withPrincipal);

    // The first column of the first row of a query of the schema; null without a row.
    core::Variant queryValue(const std::string& sql, const db::Binds& binds);

private:
    std::map<std::string, std::string> readRecord(const std::string& sql, const db::Binds& binds);

    std::unique_ptr<db::StoredProc> spServiceBalance_;
    std::string savingTo_;
    reportengine::TEXLReport exlrptStatement_;
    data::MemTable cldsStat_;
    std::map<std::string, std::string> group_, issuer_;
    bool issuerRead_ = false;
    std::vector<std::pair<std::string, std::string>> functionKeys_;
};

// Rows 30 and 31, "Отчет агента (форма 2)" and "(форма 4)": per group and currency the
// turnover by point of sale and service, the agent's fee per point of sale (form 2: the
// percent of the sales; form 4: the sales less the principal's part at the base price) and its
// VAT, rounded per point of sale; under each block the table of the group's services.
class TAgentServiceForm : public TBaseAgent_EXL_Rep {
public:
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // A group's services in one currency, as the block under the group shows them.
    struct ServiceLine {
        std::int64_t id;
        double currency;
        std::string name, serviceId;
        double amount, before, discount, after, basic;
    };
    const std::vector<ServiceLine>& ServiceDS() const { return services_; }
    // Inserts the services of the entry's group and currency above its cell and puts their
    // totals in the cell's row; the number of rows inserted.
    int InsertServiceBlock(sheet::Worksheet& sheet, const TCellValue& entry);

    TCellValues SummaryCells;

protected:
    // `form4`: the fee is the sales less the principal's part at the base price.
    TAgentServiceForm(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                      std::string moduleFolder, bool form4);

    void AppendRow(const db::RowSet& rows, std::size_t r, const core::TDBItem& item) override;
    const db::RowSet& OpenItem(db::StoredProc& proc, const core::TDBItem& item) override;
    virtual std::string formTitle() const = 0;

private:
    struct Row : AgentRow {
        std::string jobPrincipal, principalName, mngPrincipal, dgvPrincipal;
    };
    double fee(double amount) const;
    static double vatOf(double fee, double rate);
    void closeBlock();
    void markCell(int row, int col, core::Variant& value);
    void buildServiceTotals();
    void statementBlocks();

    bool form4_;
    std::vector<Row> rows_;
    std::size_t itemFirst_ = 0;
    std::vector<ServiceLine> services_;
    double Percent = 0, LastGroupID = 0, LastCurrency = 0;
    double GroupFee = 0, GroupFeeVat = 0, PosAmount = 0;
    std::string LastPosName;
};

class TAgentEXL_Rep_2 : public TAgentServiceForm {
public:
    TAgentEXL_Rep_2(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);

protected:
    std::string formTitle() const override;
};

class TdmAgent4 : public TAgentServiceForm {
public:
    TdmAgent4(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
              std::string moduleFolder);

protected:
    std::string formTitle() const override;
};

// Forms 5 and 6: the sales line by line (a line per point of sale, service and price) and,
// under them, the group's services with their unit prices, a block of the summary repeated once
// per service after the build.
class TAgentPriceLines : public TBaseAgent_EXL_Rep {
public:
    void PrepareReport() override;
    db::StoredProc& GetspProc() override { return *proc_; }
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    data::MemTable& ServiceDS() { return services_; }

protected:
    // The summary ends the sheet at template row `summaryEnd`; the services' block is the
    // range `block` of one of its rows ("F16:K16").
    struct Layout {
        const char* sheet;
        const char* procedure;
        const char* table;
        bool withDiscount;
        int summaryEnd;
        const char* block;
    };
    TAgentPriceLines(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder, const Layout& layout, std::vector<DsField> tail);

    const db::RowSet& OpenItem(db::StoredProc& proc, const core::TDBItem& item) override;
    // DS's values of a line up to DISCONT, with the form's own principal and numbering values.
    std::vector<core::Variant> lineValues(const db::RowSet& rows, std::size_t r,
                                          const core::TDBItem& item, const core::Variant& percent,
                                          const core::Variant& posName,
                                          const core::Variant& currencyName,
                                          const std::vector<core::Variant>& principal,
                                          std::int64_t recordNo, const core::Variant& discount);
    // The lines appended to DS once all items are read (form 6 orders them first).
    virtual void linesRead() {}

private:
    Layout layout_;
    std::unique_ptr<db::StoredProc> proc_;
    data::MemTable services_;
};

// Row 32 "Отчет агента (форма 5)": per group (one run each) the sales line by line, a line per
// point of sale ("[issuer, branch, number] name", "[issuer] " for the issuer's own lines),
// service and price, numbered over the run, and the group's services with their unit prices.
class TdmAgent5 : public TAgentPriceLines {
public:
    TdmAgent5(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
              std::string moduleFolder);

    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
    int RowNo = 0;

protected:
    void AppendRow(const db::RowSet& rows, std::size_t r, const core::TDBItem& item) override;
    const db::RowSet& OpenItem(db::StoredProc& proc, const core::TDBItem& item) override;

private:
    double Percent = 0;
};

// Row 34 "Отчет агента (форма 6)": per group (one run each) the sales by client, a line per
// point of sale, service and price, numbered in the sheet's order, the signatories with their
// fallbacks, and the group's services with their unit prices and discount in percent.
class TdmAgent6 : public TAgentPriceLines {
public:
    TdmAgent6(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
              std::string moduleFolder);

    void PrepareReport() override;
    bool IncludeOwnClients = true;

protected:
    void AppendRow(const db::RowSet& rows, std::size_t r, const core::TDBItem& item) override;
    const db::RowSet& OpenItem(db::StoredProc& proc, const core::TDBItem& item) override;
    void linesRead() override;

private:
    std::vector<std::vector<core::Variant>> rows_;
    std::string BuhPrincipal, BuhPrincipalJob, PrincipalSignature, PrincipalJob;
};

// Row 33 "Акт сдачи-приема услуг": per group the act by which agent and principal confirm the
// services of the period: the parties, their representatives and details, the contract and the
// agent's fee with its VAT in digits and words (by the percent of the sales, or what the sales
// fell short of the base price).
class TfrmAgent_EXL_ACT_Service : public TBaseAgent_EXL_Rep {
public:
    TfrmAgent_EXL_ACT_Service(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);

    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;

    // The act's sums of a group and currency, as the sheet's texts show them.
    struct ActSums {
        std::int64_t id, currency;
        double sum, vat;
        std::string idCurrency;
        double percent;
        std::string sumText, vatText;
    };
    const std::vector<ActSums>& ServiceDS() const { return sums_; }

    core::DateTime ActDate;
    bool UseBasePrice = false;

protected:
    void AppendRow(const db::RowSet& rows, std::size_t r, const core::TDBItem& item) override;
    const db::RowSet& OpenItem(db::StoredProc& proc, const core::TDBItem& item) override;

private:
    using Row = AgentRow;
    // The settlement account, bank, correspondent account and BIC of a client (WHO 1) on their
    // lines; empty when it keeps no account.
    std::string bankLines(std::int64_t client);

    std::string ActTitleText, PartiesText, PeriodText, SumsText, SubjectText, DetailsText;
    std::vector<Row> rows_;
    std::vector<ActSums> sums_;
    double Percent = 0, LastGroupID = 0, LastCurrency = 0, AgentFee = 0, AgentFeeVat = 0;
    std::string LastPosName;
};

// An amount in digits and in words with the rouble's and the kopeck's forms ("1234 (одна
// тысяча двести тридцать четыре) рубля 50 копеек"); empty when the system's language is not
// Russian.
std::string AmountText(double value);

// The seller record the window hands to every agent document: the installation's issuer from
// PARAM_PACK.INF_EMITENT (name, address of country, city and street, INN, KPP, OKPO, manager,
// chief accountant, the manager's title) as seller and sender. Without an issuer record the
// record stays as it was and `warn` is told so.
void FillFirmParams(db::Session& session, const std::string& schema, sFirmParams& firm,
                    const std::function<void(const std::string&)>& warn);

}  // namespace outletbook
