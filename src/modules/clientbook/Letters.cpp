/*
 * Makes two client letters on top of TEXLAmountReport. AfterQuery puts the fixed wording into the
 * report's dictionary and the client's rows, with the issuer's manager and job title repeated on
 * each, into the main data set. During the build OnFormatCell notes in FBreakRows the sheet rows
 * on which a letter ends, and EXLReportAfterBuild turns them into page breaks before it passes on
 * to the base. The handlers tell a letter's end by its template row number, so moving rows in a
 * template means changing those numbers too.
 */
#include "Letters.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportDictionary.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/Worksheet.h"

#include "db/Package.h"
#include "db/RowSet.h"

#include "core/Format.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// The printed client name: the item's caption after its first blank ("[901] Альфа": "Альфа").
std::string printedName(core::TDBItem* item) {
    // Only the first blank splits, so "[901] Альфа Плюс" prints as "Альфа Плюс". A caption without
    // a blank is printed whole.
    const std::string caption = item->GetCaption();
    const std::size_t blank = caption.find(' ');
    return blank == std::string::npos ? caption : caption.substr(blank + 1);
}

// One of the issuer's settings; one the schema does not keep is empty.
std::string issuerSetting(db::Package& params, const char* name) {
    return params.execFunc("GET_PARAM", {V(std::string(name))}).toString();
}

}  // namespace

// ---- 41: acceptance statement --------------------------------------------------------------

TEXLAcceptanceReport::TEXLAcceptanceReport(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AcceptanceReport", "BALANCEPACK.ACCEPTANCE_REPORT") {
    setObjectName("TEXLAcceptanceReport");
    addFields({{"CLIENT_ID", F::Integer},
               {"CLIENT_NAME", F::String, 255},
               {"ROWNUM", F::Float},
               {"GR_NOMER", F::String, 11},
               {"EMITENT_NAME", F::String, 255},
               {"MGR_JOBTITLE", F::String, 255},
               {"MANAGER", F::String, 255}});
}

void TEXLAcceptanceReport::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Rows left over from an earlier build would put breaks in the wrong places of the next one.
    FBreakRows.clear();
    // Each statement ends on template row 17: the next one starts a page.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet&, const std::string&) {
        // The handler is called per cell; testing one column records the row once instead of once
        // for each of its cells.
        if (column == 1 && rowInTemplate == 17) FBreakRows.push_back(rowInReport);
    };
}

void TEXLAcceptanceReport::InitResFields() {
    TEXLAmountReport::InitResFields();
    // Added to the base's groups, so the base's call has to come before.
    SetResGroups(ResGroups() | 0x47000u, 0);
}

void TEXLAcceptanceReport::AfterQuery(core::TDBItem* item) {
    reportengine::TEXLReportDictionary& dict = exlrptMain.Dictionary();
    dict.SetValue("DateOf", FDateText);
    dict.SetValue("OutGoingSmall", textbank::text(texts::rrstrOutGoingSmall));
    dict.SetValue("Statement", textbank::text(texts::rrstrStatement));
    dict.SetValue("StatementBody", textbank::format(texts::rrstrStatementBody, {FSystemName}));
    dict.SetValue("CardsTotal", textbank::text(textbank::rrstrAllCard));
    dict.SetValue("CountCards", textbank::text(texts::rrstrCountCards));
    dict.SetValue("FirmChief", textbank::text(textbank::rrstrFirmChief));
    std::string sign = textbank::text(texts::rrstrSignEncode);
    // The text is used without its last character. The test guards pop_back, which is undefined on
    // an empty string. It removes a single byte, so the text must end in a one-byte character in
    // each language.
    if (!sign.empty()) sign.pop_back();
    dict.SetValue("SignEncode", sign);
    dict.SetValue("FromDate", core::lowerCase(textbank::text(textbank::rrstrDateFrom)));
    dict.SetValue("Signature", textbank::text(textbank::rrstrSignature));
    dict.SetValue("SealHere", textbank::text(textbank::rrstrSealHere));
    // A name typed for the letter replaces the client's own, for as many clients as the report
    // runs over; one of blanks alone counts as not given.
    const std::string name =
        core::trim(FNewClientName).empty() ? printedName(item) : FNewClientName;
    // Both settings are asked once per client and not per card, as they are the same on each row.
    const std::string job = issuerSetting(PARAM_PACK(), "MGR_JOBTITLE");
    const std::string manager = issuerSetting(PARAM_PACK(), "MANAGER");
    const db::RowSet& rows = cursor("P_DATASET");
    // The client and issuer values are repeated on each card's row. A client without cards in the
    // cursor adds no record.
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({V(idOf(item).toInt64()), V(name), V(rows.value(r, "ROWNUM").toDouble()),
                           V(rows.value(r, "GR_NOMER").toString()), V(FirmName()), V(job),
                           V(manager)});
}

void TEXLAcceptanceReport::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                               sheet::Worksheet& report, int rowCount,
                                               int colCount) {
    // A break is set at the row that opens the next page: a statement ending on sheet row 40 gives
    // 41.
    for (int row : FBreakRows) report.addRowBreak(row + 1);
    FBreakRows.clear();
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 42: volume warning --------------------------------------------------------------------

TEXLBigTrnRep::TEXLBigTrnRep(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder), "BigTrn",
                       "BALANCEPACK.GET_BIG_TRN_CLN") {
    setObjectName("TEXLBigTrnRep");
    addFields({{"EMT_MGR_JOB", F::String, 255},
               {"EMT_MANAGER", F::String, 255},
               {"CLN_ID", F::Integer},
               {"CLN_NAME", F::String, 255},
               {"DATE_OF", F::DateTime},
               {"CARD_NUM", F::String, 20},
               {"SERVICE_ID", F::Integer},
               {"SERVICE_NAME", F::String, 255},
               {"AMOUNT", F::Float}});
}

void TEXLBigTrnRep::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    FBreakRows.clear();
    // Works while the cells are being written, because both the number format and the page breaks
    // depend on the sheet row a template row lands on.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet&, const std::string& value) {
        // The service in column I: money gives the quantity the cost format.
        if (band.BandType() == reportengine::TEXLReportBandType::MasterData &&
            column == ColumnToIndex("I"))
            SetNumberFormat("F" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
        // Each letter ends on template row 22: the next one starts a page.
        if (!FReportPerRecord && column == 1 && rowInTemplate == 22)
            FBreakRows.push_back(rowInReport);
    };
}

void TEXLBigTrnRep::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x47000u, 0);
}

void TEXLBigTrnRep::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The quantity from which a filling counts as large is applied by the procedure; the rows are
    // not filtered again in AfterQuery.
    proc_.param("P_AMOUNT").value = V(FMinAmount);
    const std::string id = core::trim(FContactFaceId);
    // A blank id goes as -1, the same as the member's default. Other text has to begin with a
    // number, or std::stod throws.
    proc_.param("P_CONTACT_FACE").value = V(id.empty() ? -1.0 : std::stod(id));
}

void TEXLBigTrnRep::AfterQuery(core::TDBItem* item) {
    reportengine::TEXLReportDictionary& dict = exlrptMain.Dictionary();
    dict.SetValue("phrase_3", textbank::text(texts::rrstrRespect));
    dict.SetValue("phrase_0", textbank::text(textbank::rrstrPhrase_0));
    dict.SetValue("phrase_1", textbank::format(texts::rrstrBigTrnNotice, {FirmName()}));
    // P_PHONE is read back from the procedure's parameters, so this phrase has to be made here,
    // after the query, and not in PrepareQuery.
    dict.SetValue("phrase_2",
                  textbank::format(texts::rrstrBigTrnContact,
                                   {FContactFaceName, proc_.param("P_PHONE").value.toString()}));
    const std::string job = issuerSetting(PARAM_PACK(), "MGR_JOBTITLE");
    const std::string manager = issuerSetting(PARAM_PACK(), "MANAGER");
    const std::string name = printedName(item);
    const db::RowSet& rows = cursor("P_DATASET");
    // One record per filling, its values in the order of the constructor's fields; the job title
    // and the manager come first here, unlike in the statement above.
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord(
            {V(job), V(manager), V(idOf(item).toInt64()), V(name), rows.value(r, "DATE_OF"),
             V(rows.value(r, "CARD_NUM").toString()), V(rows.value(r, "SERVICE_ID").toInt64()),
             V(rows.value(r, "SERVICE_NAME").toString()), V(rows.value(r, "AMOUNT").toDouble())});
}

void TEXLBigTrnRep::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                        int rowCount, int colCount) {
    clearColumn(report, "I");
    // With one report per record the handler collects no rows, and the letters need no breaks
    // between them.
    if (!FReportPerRecord)
        for (int row : FBreakRows) report.addRowBreak(row + 1);
    FBreakRows.clear();
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
