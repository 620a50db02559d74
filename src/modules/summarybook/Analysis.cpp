/*
 * Compares what each client spent in two periods, as one row per client or split by service. The
 * base class owns the stored procedure, whose name the derived constructor supplies, binds both
 * periods to it before each call and puts them into the captions. After a call the derived class
 * moves the result into the dataset: from output parameters in the client form, from a cursor in
 * the service form. The current period must be assigned from outside before the first query is
 * prepared, since nothing here fills it.
 */
#include "Analysis.h"

#include "AccountingTexts.h"

#include "textbank/ComLanguages.h"

#include "core/Format.h"
#include "core/TDBItem.h"

#include "db/RowSet.h"

namespace summarybook {

TEXLComAnalysisBase::TEXLComAnalysisBase(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder,
                                         const char* procedure)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      proc_(session, &Components(), std::string("osp") + procedure) {
    proc_.setProcName(std::string("XXX.BALANCEPACK.") + procedure);
    exlrptMain.Title = " ";
    // With Execute set, the procedure has already run when AfterQuery is called, so the derived
    // classes only read results there.
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TEXLComAnalysisBase::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The OR keeps the bits the base class has just set, so the base call has to come first.
    SetResGroups(ResGroups() | 0x1E06, 0);
}

void TEXLComAnalysisBase::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    proc_.param("PFIRST_DATE_OF_START").value = core::Variant(DT1());
    proc_.param("PFIRST_DATE_OF_END").value = core::Variant(DT2());
    proc_.param("PSECOND_DATE_OF_START").value = core::Variant(CurrentPeriodBegin);
    proc_.param("PSECOND_DATE_OF_END").value = core::Variant(CurrentPeriodEnd);
}

void TEXLComAnalysisBase::BeforeFillDictionary() {
    TEXLBaseComReportDM::BeforeFillDictionary();
    // Dates are formatted with the report's own locale settings, not with those of the process.
    const core::FormatSettings& fs = exlrptMain.Locale();
    auto day = [&fs](const core::DateTime& d) { return core::FormatDateTime("dd.mm.yyyy", d, fs); };
    SetDictValue("DateCaptionFirstPeriod",
                 textbank::format(texts::rrstrfmtFirstPeriod, {day(DT1()), day(DT2())}));
    SetDictValue("DateCaptionCurrentPeriod",
                 textbank::format(texts::rrstrfmtCurrentPeriod,
                                  {day(CurrentPeriodBegin), day(CurrentPeriodEnd)}));
}

TEXLComAnalysis::TEXLComAnalysis(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TEXLComAnalysisBase(owner, session, std::move(schema), list, std::move(moduleFolder),
                          "GET_CLIENT_ANALYSE_BALANCE") {
    setObjectName("TEXLComAnalysis");
    // AfterQuery appends its values by position, so this order and the one there must change
    // together. The percentage is a text field, which lets a missing value appear as an empty
    // string.
    addFields(DS(), {id(), name(120), number("FIRST_SUMPRICE"), number("SECOND_SUMPRICE"),
                     number("DELTA_SUMPRICE"), text("DELTA_PERCENT", 20)});
}

void TEXLComAnalysis::InitDataModule() {
    TEXLComAnalysisBase::InitDataModule();
    exlrptMain.TemplSheet = "ComAnalysis";
}

db::Component* TEXLComAnalysis::GetWorkQuery() {
    return &proc_;
}

void TEXLComAnalysis::AfterQuery(core::TDBItem* item) {
    auto out = [this](const char* name) { return proc_.param(name).value; };
    const core::Variant percent = out("PDELTA_PERCENT");
    // A null percentage becomes an empty string and not a 0 that would read as no change.
    // Otherwise the number is written with the locale's separator, 12.5 as "12.5" or "12,5". The
    // three sums are passed on as they come, nulls included.
    DS().appendRecord({item->key().at(0), item->key().at(1), out("PFIRST_SUMPRICE"),
                       out("PSECOND_SUMPRICE"), out("PDELTA_SUMPRICE"),
                       percent.isNull() ? core::Variant("")
                                        : core::Variant(core::FloatToStr(percent.toDouble(),
                                                                         exlrptMain.Locale()))});
}

void TEXLComAnalysis::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLComAnalysisBase::EXLReportBeforeBuild(sender);
    // The addresses belong to the rows of the ComAnalysis sheet; moving a row in the template
    // means changing them here.
    SetNumberFormat("E8:G8;E10:G10", {}, 3);
}

TEXLComDetalSrvAnalysis::TEXLComDetalSrvAnalysis(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder)
    : TEXLComAnalysisBase(owner, session, std::move(schema), list, std::move(moduleFolder),
                          "GET_CLN_SRV_ANALYSE_BALANCE") {
    setObjectName("TEXLComDetalSrvAnalysis");
    // The fields after the name stand in the same order as the cursor columns listed in
    // AfterQuery. Unlike in the client form, the percentage is a number here.
    addFields(DS(), {id(), name(120), number("SERVICE_ID"), text("SERVICE_NAME", 40),
                     number("FIRST_AMOUNT"), number("FIRST_SUMPRICE"), number("SECOND_AMOUNT"),
                     number("SECOND_SUMPRICE"), number("DELTA_SUMPRICE"), number("DELTA_PERCENT"),
                     number("DELTA_AMOUNT"), number("DELTA_PERCENT_A")});
    // Rows are appended client by client; the index puts them in order of service name instead.
    DS().setIndexFieldNames("SERVICE_NAME");
}

void TEXLComDetalSrvAnalysis::InitDataModule() {
    TEXLComAnalysisBase::InitDataModule();
    exlrptMain.TemplSheet = "ComDetalSrvAnalysis";
    // Column O carries a flag that steers the formatting of C to E in the detail rows and the
    // first group's footer. It has to stay filled while the cells are being built.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        formatRowByFlag(band, rowInReport, columnInReport, value, "O",
                        {"MasterData", GetGroupFooterName(1)}, {"C:E"});
    };
}

db::Component* TEXLComDetalSrvAnalysis::GetWorkQuery() {
    return &proc_;
}

void TEXLComDetalSrvAnalysis::AfterQuery(core::TDBItem* item) {
    // The client's id and name come from the item's key and lead the row, since the columns taken
    // from the cursor begin with SERVICE_ID.
    appendRows(
        DS(), proc_.cursor("PDATASET"), {item->key().at(0), item->key().at(1)},
        {"SERVICE_ID", "SERVICE_NAME", "FIRST_AMOUNT", "FIRST_SUMPRICE", "SECOND_AMOUNT",
         "SECOND_SUMPRICE", "DELTA_SUMPRICE", "DELTA_PERCENT", "DELTA_AMOUNT", "DELTA_PERCENT_A"});
}

void TEXLComDetalSrvAnalysis::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLComAnalysisBase::EXLReportBeforeBuild(sender);
    SetNumberFormat("G10:K10;G12:K12;G15:K15", {}, 3);
}

void TEXLComDetalSrvAnalysis::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    // The flag column is of use only while cells are formatted, so it is emptied once the build is
    // over.
    clearColumn(report, "O");
    TEXLComAnalysisBase::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
