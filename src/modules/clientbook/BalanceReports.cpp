#include "BalanceReports.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using reportengine::TEXLReportBandType;

// The unit switch of a line: its service (column `unit`) "1" gives the cells `from`..`to` the
// cost format, any other service the amount format; the unit column is cleared after the build.
void unitSwitch(TEXLAmountReport& dm, reportengine::TEXLReport& report, const char* unit,
                const char* from, const char* to) {
    report.OnFormatCell = [&dm, unit, from, to](reportengine::TEXLReport&,
                                                reportengine::TEXLReportBand& band, int,
                                                int rowInReport, int column, sheet::Worksheet&,
                                                const std::string& value) {
        if (band.BandType() != TEXLReportBandType::MasterData ||
            column != sheet::columnNumber(unit))
            return;
        const std::string row = std::to_string(rowInReport);
        dm.SetNumberFormat(from + row + ":" + to + row, {}, value == "1" ? 3 : 1);
    };
}

void clearColumn(sheet::Worksheet& report, const char* column) {
    const int c = sheet::columnNumber(column);
    report.clear(sheet::Range::columns(c, c));
}

}  // namespace

// ---- 32: the remainders not realised ---------------------------------------------------------

TdmEXNoRealizeAccountRest::TdmEXNoRealizeAccountRest(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "NoRealizeAccountRest", "BALANCEPACK.GET_NO_REALIZE_ACCOUNT_REST") {
    setObjectName("TdmEXNoRealizeAccountRest");
    addFields({{"client_id", F::Float},
               {"client_name", F::String, 255},
               {"service_id", F::Float},
               {"service_unit", F::String, 10},
               {"service_name", F::String, 40},
               {"amount_on_begin", F::Float},
               {"amount_written_on", F::Float},
               {"amount_selling", F::Float}});
}

void TdmEXNoRealizeAccountRest::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    unitSwitch(*this, exlrptMain, "I", "D", "G");
}

void TdmEXNoRealizeAccountRest::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x1004u, 0);
}

void TdmEXNoRealizeAccountRest::PrepareReport() {
    TEXLAmountReport::PrepareReport();
    SetSummaryDataInfo(textbank::text(textbank::rrstrNote), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
}

void TdmEXNoRealizeAccountRest::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_CLIENT_ID").value = idOf(item);
    proc_.param("P_WHO").value = item->key().at(kKeyWho);
    proc_.param("P_BEGIN_DATE").value = V(DT1());
    proc_.param("P_END_DATE").value = V(DT2());
}

void TdmEXNoRealizeAccountRest::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_RESULT_SET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        if (!(v("AMOUNT_SELLING").toDouble() < v("AMOUNT_ON_BEGIN").toDouble())) continue;
        DS().appendRecord({V(double(idOf(item).toInt64())), captionOf(item), v("SERVICE_ID"),
                           v("SERVICE_UNIT"), v("SERVICE_NAME"), v("AMOUNT_ON_BEGIN"),
                           v("AMOUNT_WRITTEN_ON"), v("AMOUNT_SELLING")});
    }
}

void TdmEXNoRealizeAccountRest::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                    sheet::Worksheet& report, int rowCount,
                                                    int colCount) {
    clearColumn(report, "I");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 38: the cards' balances ------------------------------------------------------------------

TEXLCardBalanceClnt::TEXLCardBalanceClnt(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "CardBalanceClnt", "BALANCEPACK.GET_CARD_IN_OUT_BALANCE") {
    setObjectName("TEXLCardBalanceClnt");
    addFields({{"ID", F::Integer},
               {"Name", F::String, 255},
               {"CARD_NUMBER", F::String, 255},
               {"CARD_OWNER", F::String, 255},
               {"SERVICE_ID", F::Integer},
               {"SERVICE_NAME", F::String, 255},
               {"IN_BALANCE", F::Float},
               {"OUT_BALANCE", F::Float},
               {"SERVED_C", F::Float}});
}

void TEXLCardBalanceClnt::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    unitSwitch(*this, exlrptMain, "J", "F", "H");
}

void TEXLCardBalanceClnt::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x1006u, 0);
}

void TEXLCardBalanceClnt::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        const std::string owner = core::trim(v("CARD_OWNER").toString());
        DS().appendRecord({idOf(item), captionOf(item), v("CARD_NUMBER"),
                           V(owner.empty() ? std::string()
                                           : textbank::text(textbank::rrstrHolder) + ": " + owner),
                           v("SERVICE_ID"), v("SERVICE_NAME"), v("IN_BALANCE"), v("OUT_BALANCE"),
                           v("SERVED_C")});
    }
}

void TEXLCardBalanceClnt::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    clearColumn(report, "J");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
