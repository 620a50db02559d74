/*
 * Produces an acceptance and reconciliation act for each client, combining service lines with
 * payments and with opening and closing balances. PrepareReport first fetches the main service and
 * its currency, since the later steps rely on them. For each client, PrepareQuery sets the options
 * of the main procedure, and AfterQuery joins its rows with the results of three further
 * procedures and appends them to the data set. During the build, cell handlers insert the contract
 * text, adjust row heights and note where acts end; EXLReportAfterBuild uses those rows for page
 * breaks.
 */
#include "AcceptanceAct.h"

#include "AccountingTexts.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"

#include "core/Format.h"
#include "core/Rounding.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"
#include "sheet/Worksheet.h"

#include <cmath>

namespace summarybook {

namespace {

// The template's rows: the act's contract text (B10 its start, B11 the rest), and the last row
// of the act's footer.
constexpr int kContractRow = 10;
constexpr int kLastFooterRow = 31;

}  // namespace

TdmAcceptanceReviseCertificate::TdmAcceptanceReviseCertificate(QObject* owner, db::Session* session,
                                                               std::string schema,
                                                               data::DataSet* list,
                                                               std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      stprocAcceptanceReviseCertificate_(session, &Components(),
                                         "stprocAcceptanceReviseCertificate"),
      stprocBalanceOfClient_(session, &Components(), "stprocBalanceOfClient"),
      stprocDirectWrittenOn_(session, &Components(), "stprocDirectWrittenOn"),
      stprocInfOfClient_(session, &Components(), "stprocInfOfClient"),
      stprocMainService_(session, &Components(), "stprocMainService") {
    setObjectName("TdmAcceptanceReviseCertificate");
    stprocAcceptanceReviseCertificate_.setProcName("XXX.BALANCEPACK.GET_CLIENT_PRICE_BALANCE");
    stprocBalanceOfClient_.setProcName("XXX.BALANCEPACK.BALANCE_OF_CLIENT");
    stprocDirectWrittenOn_.setProcName("XXX.BALANCEPACK.DIRECT_WRITTEN_ON");
    stprocInfOfClient_.setProcName("XXX.PARAM_PACK.INF_OF_CLIENT");
    stprocMainService_.setProcName("XXX.PARAM_PACK.MAIN_SERVICE");
    // AfterQuery fills these fields by position, so a field added, removed or moved here needs the
    // same change in its appendRecord call.
    addFields(DS(), {integer("client_id"),
                     text("client_name", 255),
                     text("client_contract", 255),
                     text("client_director", 255),
                     number("payment_amount"),
                     integer("row_num"),
                     integer("service_id"),
                     text("service_name", 255),
                     text("service_unit", 255),
                     number("service_vat"),
                     number("price"),
                     number("quantity"),
                     number("amount"),
                     number("client_debt_in"),
                     number("emitent_debt_in"),
                     number("client_debt_out"),
                     number("emitent_debt_out"),
                     number("clc_vat_amount"),
                     number("ID"),
                     name(100)});
    exlrptMain.Title = " ";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TdmAcceptanceReviseCertificate::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "AcceptanceReviseCertificate";
    // These names start out as empty text; EXLReportBeforeBuild later gives emitent_city, currency
    // and contract_clause their values.
    for (const char* name : {"emitent_city", "emitent_company", "emitent_company_director",
                             "currency", "contract_clause", "CompanyContract", "dt1", "dt2"})
        SetDictValue(name, "");
    // Puts the contract text into column B of template rows 10 and 11. With 1000 characters, row
    // 10 gets 911 and row 11 the remaining 89; with 900, row 11 is left empty. The test uses the
    // template row because the report row differs from act to act.
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                       int rowInTemplate, int, int columnInReport,
                                       core::Variant& value) {
        if (columnInReport == 2 &&
            (rowInTemplate == kContractRow || rowInTemplate == kContractRow + 1))
            value = core::Variant(ContractPart(contractText(), rowInTemplate != kContractRow));
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet& report, const std::string& value) {
        formatCell(band, rowInTemplate, rowInReport, columnInReport, report, value);
    };
}

void TdmAcceptanceReviseCertificate::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The OR keeps the groups that the base class has already chosen.
    SetResGroups(ResGroups() | 0x3E06, 0);
}

// Names the procedure that serves as the report's work query; AfterQuery reads its RESULT cursor.
db::Component* TdmAcceptanceReviseCertificate::GetWorkQuery() {
    return &stprocAcceptanceReviseCertificate_;
}

void TdmAcceptanceReviseCertificate::PrepareReport() {
    // Rows left from an earlier run would put page breaks in the wrong places of the new sheet.
    actEnds_.clear();
    stprocMainService_.execute();
    const db::RowSet& main = stprocMainService_.cursor("RESULT");
    // When no main service is returned, both members keep their values, which are initially 1 and
    // empty text. A NULL unit of measurement also gives an empty currency.
    if (!main.empty()) {
        mainService_ = main.value(0, "ID").toInt64();
        const core::Variant unit = main.value(0, "MEASUREMENT");
        currency_ = unit.isNull() ? std::string() : unit.toString();
    }
    // Called last because AfterQuery needs mainService_ and EXLReportBeforeBuild needs currency_.
    TEXLBaseComReportDM::PrepareReport();
}

void TdmAcceptanceReviseCertificate::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc& p = stprocAcceptanceReviseCertificate_;
    // The switches are passed as the numbers 1 and 0.
    p.param("P_SEPARATE_FIX_PRICE").value = core::Variant(SeparateFixPrice ? 1.0 : 0.0);
    p.param("P_SEPARATE_ZQK_TRN").value = core::Variant(SeparateGoodsTrn ? 1.0 : 0.0);
}

// Adds one record per service line of the client. The item's key holds the client's id, name and
// contract, in that order. Balances, payment and director are fetched once and repeated in each of
// the client's records, where the act's header and footer can read them. A client without service
// lines adds no record, whatever its balance.
void TdmAcceptanceReviseCertificate::AfterQuery(core::TDBItem* item) {
    const core::TDBItem::Key& k = item->key();
    // The id is rounded to a whole number because it is used both as a numeric parameter and,
    // below, as an integer field.
    const double client = std::round(k.at(0).toDouble());
    db::StoredProc& balance = stprocBalanceOfClient_;
    balance.param("P_CLIENT_ID").value = core::Variant(client);
    balance.param("P_WHO").value = core::Variant(double(ClientKind));
    balance.param("P_BEGIN_DATE").value = core::Variant(DT1());
    balance.param("P_END_DATE").value = core::Variant(DT2());
    // The balance is asked for the main service found in PrepareReport, not for the services
    // listed in the act.
    balance.param("P_SERVICE_ID").value = core::Variant(double(mainService_));
    balance.param("P_BALANCE_TYPE").value = core::Variant(1.0);
    balance.param("P_ONLY_ACCOUNT").value = core::Variant(0.0);
    balance.param("P_IS_PROCESSING").value = core::Variant(0.0);
    balance.execute();
    const double opening = outNumber(balance, "P_AMOUNT_ON_BEGIN");
    const double closing = outNumber(balance, "P_AMOUNT_ON_END");
    db::StoredProc& paid = stprocDirectWrittenOn_;
    paid.param("P_CLIENT_ID").value = core::Variant(client);
    paid.param("P_WHO").value = core::Variant(double(ClientKind));
    paid.param("P_BEGIN_DATE").value = core::Variant(DT1());
    paid.param("P_END_DATE").value = core::Variant(DT2());
    paid.param("P_USE_ACC_CORRECT").value = core::Variant(UseAccountCorrection ? 1.0 : 0.0);
    paid.execute();
    const core::Variant payment = paid.param("RESULT").value;
    db::StoredProc& info = stprocInfOfClient_;
    info.param("P_CLIENT_ID").value = core::Variant(client);
    info.param("P_WHO").value = core::Variant(double(ClientKind));
    info.execute();
    const db::RowSet& infoRows = info.cursor("RESULT");
    // Without a row for the client the director stays null, which contractText turns into empty
    // text.
    const core::Variant director =
        infoRows.empty() ? core::Variant() : infoRows.value(0, "CLIENT_CONTFACE");
    const db::RowSet& rows = stprocAcceptanceReviseCertificate_.cursor("RESULT");
    // A signed balance is split into two non-negative columns: -250 becomes a client debt of 250
    // and an issuer debt of 0, while 250 becomes 0 and 250. A zero balance gives 0 in both.
    auto debt = [](double v) { return core::Variant(v < 0 ? -v : 0.0); };
    auto credit = [](double v) { return core::Variant(v > 0 ? v : 0.0); };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* column) { return rows.value(r, column); };
        // The price already includes VAT, so the tax is taken out of it as vat * amount / (vat +
        // 100): at a rate of 20, an amount of 120.00 holds 2400 / 120 = 20.00. A NULL rate or
        // amount counts as 0 and gives no VAT.
        const double vat = value("SERVICE_VAT").isNull() ? 0 : value("SERVICE_VAT").toDouble();
        const double amount =
            value("AFTER_SUMPRICE").isNull() ? 0 : value("AFTER_SUMPRICE").toDouble();
        // The act states a line's VAT to the kopeck, and its total adds the lines' kopecks.
        const double lineVat = core::roundMoney(vat * amount / (vat + 100));
        // The names shift here: the cursor's AMOUNT goes into the field quantity, and
        // AFTER_SUMPRICE into the field amount. Line numbers start at 1 for each client, and the
        // last two fields, ID and the name, are left null.
        DS().appendRecord({core::Variant(std::int64_t(client)),
                           k.at(1),
                           k.at(2),
                           director,
                           payment,
                           core::Variant(std::int64_t(r + 1)),
                           value("ID_SERVICE"),
                           value("SERVICE_NAME"),
                           value("SERVICE_UNIT"),
                           value("SERVICE_VAT"),
                           value("PRICE"),
                           value("AMOUNT"),
                           value("AFTER_SUMPRICE"),
                           debt(opening),
                           credit(opening),
                           debt(closing),
                           credit(closing),
                           core::Variant(lineVat),
                           core::Variant(),
                           core::Variant()});
    }
}

// Fills the contract template for the data set's current record, so the result changes from client
// to client. The firm and its manager come from members set in EXLReportBeforeBuild, which
// therefore has to run before cells are filled.
std::string TdmAcceptanceReviseCertificate::contractText() const {
    const core::FormatSettings& fs = exlrptMain.Locale();
    // The cast is needed because DS() cannot be called on a const object; the lambda only reads
    // the field. A null value becomes empty text.
    auto field = [this](const char* name) {
        const core::Variant v =
            const_cast<TdmAcceptanceReviseCertificate*>(this)->DS().fieldByName(name).value();
        return v.isNull() ? std::string() : v.toString();
    };
    // The values are handed to the template by position: both firm values, both client values,
    // then the start and end dates.
    return textbank::format(texts::rrstrCompanyContract,
                            {firmName_, manager_, field("client_name"), field("client_director"),
                             core::FormatDateTime("dd.mm.yyyy", DT1(), fs),
                             core::FormatDateTime("dd.mm.yyyy", DT2(), fs)});
}

void TdmAcceptanceReviseCertificate::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("G14:G15;G17;H22;J22;G25:G26", {}, 3);
    SetNumberFormat("F22", {}, 2);
    SetNumberFormat("G22", {}, 1);
    std::string city;
    // Picks three of the issuer's fields by name. Should a name occur twice, the later value wins;
    // a missing city leaves the dictionary entry empty.
    for (const auto& [field, value] : InfEmitentFields()) {
        if (core::sameText(field, "FIRM_NAME")) firmName_ = value;
        if (core::sameText(field, "MANAGER")) manager_ = value;
        if (core::sameText(field, "CITY")) city = value;
    }
    SetDictValue("emitent_city", city);
    SetDictValue("currency", currency_);
    SetDictValue("contract_clause",
                 textbank::format(texts::rrstrCompanyTookClientAccept, {ContractClause}));
}

void TdmAcceptanceReviseCertificate::formatCell(reportengine::TEXLReportBand& band,
                                                int rowInTemplate, int rowInReport,
                                                int columnInReport, sheet::Worksheet& report,
                                                const std::string& value) {
    // The band is tested as well as the row, so that only the footer of group 1 counts as the end
    // of an act. The column test stores each such row once.
    if (columnInReport == 1 && rowInTemplate == kLastFooterRow &&
        band.GetDisplayName() == GetGroupFooterName(1)) {
        actEnds_.push_back(rowInReport);
        return;
    }
    if (columnInReport == 2 &&
        (rowInTemplate == kContractRow || rowInTemplate == kContractRow + 1)) {
        // Spreadsheet auto-fit ignores merged cells, so the height for the wrapped contract text
        // has to be worked out separately, on the row where it landed in the report.
        reportengine::AutoFitMergedRowHeight(report, "B", std::to_string(rowInReport));
        return;
    }
    // The remaining cells are formatted by the flag in column L, which has to stay filled until
    // the build is over.
    formatRowByFlag(band, rowInReport, columnInReport, value, "L", {"MasterData"}, {"G"});
}

void TdmAcceptanceReviseCertificate::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                         sheet::Worksheet& report, int rowCount,
                                                         int colCount) {
    // The flags have served their purpose once all cells are formatted, and clearing them keeps
    // them out of the finished sheet.
    clearColumn(report, "L");
    // An act whose footer ends on report row 31 passes 32, the first row after it.
    for (int row : actEnds_) report.addRowBreak(row + 1);
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
