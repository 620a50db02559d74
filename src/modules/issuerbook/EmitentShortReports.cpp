/*
 * Fills the shorter issuer reports: sales at points of sale, allowed points of sale, the letter
 * closing a reconciliation, turnover by clients, turnover by points of sale, and two statistics
 * reports. The reports by items run their routine in ProcessItem and append its rows to DS, while
 * the statistics make one call in PrepareReport for the whole list. Some also gather totals beside
 * DS, in a second table or in an array, and place them through dictionary variables or by
 * inserting rows after the build. Options are passed before the call, then reused to drop bands or
 * hide columns.
 */
#include "EmitentShortReports.h"
#include "IssuerbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <cmath>

namespace issuerbook {

namespace {

using data::FieldType;
using Type = reportengine::TEXLReportBandType;

// Keeps nulls out of the composed captions: a null id or name adds nothing to the text.
std::string textOf(const core::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace

// ---- Реализация на ТО по эмитентам ----------------------------------------------------------

TEXLEmitentSale::TEXLEmitentSale(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TEXLBaseEmitentReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                              "EmitentSale",
                              {{"ID_EMITENT"},
                               {"ID_FILIAL"},
                               {"ID_POS"},
                               {"NAME_POS", FieldType::String, 120},
                               {"CAPTION_POS", FieldType::String, 100},
                               {"ID_SERVICE"},
                               {"NAME_SERVICE", FieldType::String, 60},
                               {"ID_EMITENT_CLIENT"},
                               {"NAME_EMITENT_CLIENT", FieldType::String, 120},
                               {"PRICE"},
                               {"AMOUNT"},
                               {"SUMPRICE"}}) {
    setObjectName("TEXLEmitentSale");
    OwnResGroups = 0xE22;
    procNamed("GET_EMITENT_SALE");
    // The second table holds one row per service, kept in the order of SERVICE_ID, and is filled
    // by ProcessItem only when TotalsByService is set.
    defineTotals(ds2_, "DS_2",
                 {{"SERVICE_ID", FieldType::Integer},
                  {"SERVICE", FieldType::String, 50},
                  {"AMOUNT", FieldType::Float},
                  {"DISCONT", FieldType::Float},
                  {"SUMPRICE", FieldType::Float}},
                 "SERVICE_ID");
    RegisterDataSet("DS_2", &ds2_);
}

db::StoredProc& TEXLEmitentSale::GetReportProc() {
    return procNamed("GET_EMITENT_SALE");
}

// Appends the item's sales to DS and, if asked, adds them to the totals by service. ProcessItem
// does not empty ds2_, so the totals run across the items: amounts of 10 and 5 for the same
// service under two issuers become one row with 15.
void TEXLEmitentSale::ProcessItem(core::TDBItem* item) {
    TEXLBaseEmitentReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportProc();
    // The option must be on the procedure before openFor runs it.
    proc.param("P_SHOW_DELTA_POS").value = core::Variant(std::int64_t(WithoutPosDiscount ? 1 : 0));
    const db::RowSet& rows = openFor(proc, *item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // Ids 5, 2 and 17 with the name "North" give "[5,2,17] North"; with a null second id the
        // commas stay and the text is "[5,,17] North".
        const std::string pos = "[" + textOf(v("ID_EMITENT")) + "," + textOf(v("ID_FILIAL")) + "," +
                                textOf(v("ID_POS")) + "] " + textOf(v("NAME_POS"));
        const std::string client =
            "[" + textOf(v("ID_EMITENT_CLIENT")) + "] " + textOf(v("NAME_EMITENT_CLIENT"));
        // The point of sale goes in twice, its plain name into NAME_POS and the composed text into
        // CAPTION_POS. For the client only the composed text is kept, in NAME_EMITENT_CLIENT. The
        // values are positional, in the order of the constructor's fields.
        appendRow(*item,
                  {v("ID_EMITENT"), v("ID_FILIAL"), v("ID_POS"), v("NAME_POS"), core::Variant(pos),
                   v("ID_SERVICE"), v("NAME_SERVICE"), v("ID_EMITENT_CLIENT"),
                   core::Variant(client), v("PRICE"), v("AMOUNT"), v("SUMPRICE")});
        // The discount of a service is what the routine gives as one, never a sum of prices.
        if (TotalsByService)
            addToTotals(ds2_, "SERVICE_ID",
                        {core::Variant(v("ID_SERVICE").toInt64()), v("NAME_SERVICE"), v("AMOUNT"),
                         rows.hasColumn("DISCONT") ? v("DISCONT") : core::Variant(), v("SUMPRICE")},
                        {"AMOUNT", "DISCONT", "SUMPRICE"});
    }
}

void TEXLEmitentSale::layout() {
    SetNumberFormat("H15;H17;H19;H21;H23;H26;F26", {}, 3);
    SetNumberFormat("G15", {}, 2);
    SetNumberFormat("F17;G26", {}, 1);
}

void TEXLEmitentSale::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                 int rowInReport, int column, sheet::Worksheet& report,
                                 const std::string& value) {
    // Template rows 25 and 26 are the caption and the line of the service totals. Without the
    // totals they get height 0 rather than being removed, so the count from the end of the sheet
    // in EXLReportAfterBuild stays right. The test on column E makes this happen at one cell of
    // the row instead of at every cell.
    if (!TotalsByService && (rowInTemplate == 25 || rowInTemplate == 26) && isColumn(column, 'E'))
        report.setRowHeight(rowInReport, 0);
    if (band.BandType() == Type::MasterData && isColumn(column, 'J'))
        formatByFlag(report, rowInReport, value, 'F');
}

// Places the totals by service into the built sheet. The detail rows have pushed the Summary band
// down by then, so its line is found by counting from the end.
void TEXLEmitentSale::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                          sheet::Worksheet& report, int rowCount, int colCount) {
    TEXLBaseEmitentReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    clearColumn(report, 'J');
    // The band ends at template row 35, so row 26 lies 9 above the end: a sheet of 120 rows has it
    // at 111, with the caption at 110. The row is worked out before InsertDataSet, while rowCount
    // still describes the sheet.
    const int row = rowFromEnd(rowCount, 26, 35);
    // Without the totals their hidden caption and line keep no template marks.
    if (!TotalsByService) {
        report.clearContents(
            sheet::Range::parse("E" + std::to_string(row - 1) + ":H" + std::to_string(row)));
        return;
    }
    const std::string block = "E" + std::to_string(row) + ":H" + std::to_string(row);
    // Totals may be wanted and still be empty, when no sales came back; the line is then emptied
    // so that the template's marks do not show.
    if (ds2_.isEmpty())
        report.clearContents(sheet::Range::parse(block));
    else
        InsertDataSet(ds2_, block, false);
}

// ---- Разрешенные ТО -------------------------------------------------------------------------

TdmEXLEmitAllowedPosRep::TdmEXLEmitAllowedPosRep(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder)
    : TEXLBaseEmitentReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                              "EmitAllowPos",
                              {{"pos_name", FieldType::String, 100},
                               {"date_of", FieldType::DateTime},
                               {"adress", FieldType::String, 255}}) {
    setObjectName("TdmEXLEmitAllowedPosRep");
    OwnResGroups = 0xE2A;
    procNamed("GET_ALLOW_POS");
}

db::StoredProc& TdmEXLEmitAllowedPosRep::GetReportProc() {
    return procNamed("GET_ALLOW_POS");
}

// This routine names its issuer parameter and its cursor differently from the defaults of openFor,
// so both are given. A cursor without rows leaves the item without DS rows.
void TdmEXLEmitAllowedPosRep::ProcessItem(core::TDBItem* item) {
    TEXLBaseEmitentReportDM::ProcessItem(item);
    const db::RowSet& rows = openFor(GetReportProc(), *item, "P_ID_EMITENT", "V_DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r)
        appendRow(*item,
                  {rows.value(r, "POS_NAME"), rows.value(r, "DATE_OF"), rows.value(r, "ADRESS")});
}

// The three legend lines are set after the base has filled the dictionary, so these values are the
// ones that stand. The third follows the mode, issuer or issuer group.
void TdmEXLEmitAllowedPosRep::BeforeFillDictionary() {
    TEXLBaseEmitentReportDM::BeforeFillDictionary();
    SetDictValue("SummaryDataInfo1", textbank::text(textbank::rrstrSymbols));
    SetDictValue("SummaryDataInfo2", textbank::text(textbank::rrstr_smb_POS));
    SetDictValue("SummaryDataInfo3", textbank::text(IsGroup() ? textbank::rrstr_smb_EmitentGroup
                                                              : textbank::rrstr_smb_Emitent));
}

// The caption of the block goes onto the template, so it has to be there before the sheet is built
// from it.
void TdmEXLEmitAllowedPosRep::layout() {
    EXLRptMain().TemplateSheet()->setValue(
        7, 2,
        sheet::CellValue(
            textbank::text(IsGroup() ? texts::rrstrEmitentGroup : textbank::rrstrEmitent)));
}

// ---- Письмо закрытия сверки -----------------------------------------------------------------

namespace {

// The letter's totals: the routine's columns and the variables that show them.
const char* const kLetterTotals[][2] = {
    {"SERVICE_COUNT_1", "service_count_1"}, {"SUMPRICE_1", "sumprice_1"},
    {"POS_SUMPRICE_1", "pos_sumprice_1"},   {"SERVICE_COUNT_2", "service_count_2"},
    {"SUMPRICE_2", "sumprice_2"},           {"POS_SUMPRICE_2", "pos_sumprice_2"}};

}  // namespace

// The letter needs no DS columns beyond the three standard ones, because its figures travel
// through dictionary variables. These are first set to empty texts here, and layout replaces the
// totals, the name and the number later.
TdmEmitentRevisesClosingLetter::TdmEmitentRevisesClosingLetter(QObject* owner, db::Session* session,
                                                               std::string schema,
                                                               data::DataSet* list,
                                                               std::string moduleFolder)
    : TEXLBaseEmitentReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                              "EmitRevClosLetter", {}) {
    setObjectName("TdmEmitentRevisesClosingLetter");
    OwnResGroups = 0x820;
    procNamed("get_revises_closing_letter");
    for (const char* name : {"CaptionItog", "emitent_name", "emitent_num"})
        EXLRptMain().Dictionary().SetValue(name, "");
    for (const auto& total : kLetterTotals) EXLRptMain().Dictionary().SetValue(total[1], "");
}

db::StoredProc& TdmEmitentRevisesClosingLetter::GetReportProc() {
    return procNamed("get_revises_closing_letter");
}

// The key holds ID and NAME: openFor takes element 0 as the issuer, and ProcessItem copies both
// into DS. The ID is turned into an integer first. The list must stand on the row wanted, since
// the fields are read from its current record.
std::unique_ptr<core::TDBItem> TdmEmitentRevisesClosingLetter::CreateDBItem(data::DataSet*,
                                                                            data::DataSet* list) {
    const std::string caption = list->fieldByName("CAPTION").asString();
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{core::Variant(list->fieldByName("ID").value().toInt64()),
                           list->fieldByName("NAME").value()},
        caption, caption);
}

// Adds one issuer's figures to the letter. An issuer with an empty cursor leaves neither a DS row
// nor a change in the totals.
void TdmEmitentRevisesClosingLetter::ProcessItem(core::TDBItem* item) {
    TEXLBaseEmitentReportDM::ProcessItem(item);
    const db::RowSet& rows = openFor(GetReportProc(), *item, "P_ID_EMITENT", "V_DATASET");
    if (rows.empty()) return;
    DS().appendRecord({item->key().at(0), item->key().at(1), core::Variant()});
    // The first row holds the issuer's totals.
    for (std::size_t i = 0; i < std::size(kLetterTotals); ++i) {
        // Slot i of totals_ belongs to row i of kLetterTotals, here and in layout, so the two must
        // keep the same length and order. A null adds nothing.
        const core::Variant& v = rows.value(0, kLetterTotals[i][0]);
        if (!v.isNull()) totals_[i] += v.toDouble();
    }
}

// The flags are emptied before the base call so that it finds none to write, and again afterwards
// so that any it might set do not last.
void TdmEmitentRevisesClosingLetter::BeforeFillDictionary() {
    // The letter has no legend.
    LegendFlags = {};
    TEXLBaseEmitentReportDM::BeforeFillDictionary();
    LegendFlags = {};
}

// Writes the figures into the letter, so totals_ must already cover all items. The sign is dropped
// after summing, not per issuer: -100 and 40 sum to -60 and are shown as 60, not 140. The issuer's
// name and number come from variables of the parameter package, not from the items.
void TdmEmitentRevisesClosingLetter::layout() {
    SetNumberFormat("E13;E20", {}, 1);
    SetNumberFormat("E14:E15;E21:E22", {}, 3);
    // The totals stand in the letter without their signs.
    for (std::size_t i = 0; i < std::size(kLetterTotals); ++i)
        SetDictValue(kLetterTotals[i][1], reportNumber(std::fabs(totals_[i])));
    SetDictValue("emitent_name", PARAM_PACK().variable("EMITENT_NAME").toString());
    SetDictValue("emitent_num", PARAM_PACK().variable("EMITENT").toString());
}

// ---- Оборот по клиентам --------------------------------------------------------------------

TEXLEmitentClientBalanceReport::TEXLEmitentClientBalanceReport(QObject* owner, db::Session* session,
                                                               std::string schema,
                                                               data::DataSet* list,
                                                               std::string moduleFolder)
    : TEXLBaseEmitentReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                              "ClientBalance",
                              {{"ID_CLIENT"},
                               {"DATEOF", FieldType::DateTime},
                               {"ID_SERVICE", FieldType::Integer},
                               {"SERVICE_NAME", FieldType::String, 60},
                               {"POS_NAME", FieldType::String, 120},
                               {"OPERATION", FieldType::String, 25},
                               {"AMOUNT"},
                               {"PRICE"},
                               {"SUMPRICE"}}) {
    setObjectName("TEXLEmitentClientBalanceReport");
    OwnResGroups = 0xE2A;
    for (auto flag :
         {reportengine::TLegendFlag::lfSignsOfValues, reportengine::TLegendFlag::lfClient,
          reportengine::TLegendFlag::lfPOSOfEmitent})
        LegendFlags.include(flag);
    procNamed("GET_EMITENT_CLIENT_BALANCE");
}

db::StoredProc& TEXLEmitentClientBalanceReport::GetReportProc() {
    return procNamed("GET_EMITENT_CLIENT_BALANCE");
}

// Loads the client rows of one issuer; both options are set before the call. The full record is
// written directly because FIRM_NAME holds the client here. That is why the index for TotalsOnly
// names FIRM_NAME: it brings the rows of one client and service together, so services arriving as
// 1, 2, 1 are read as 1, 1, 2 and form two groups instead of three.
void TEXLEmitentClientBalanceReport::ProcessItem(core::TDBItem* item) {
    TEXLBaseEmitentReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportProc();
    proc.param("P_CALC").value = core::Variant(std::int64_t(CalcMode));
    proc.param("P_ONTRMPRICE").value = core::Variant(std::int64_t(OnTerminalPrice ? 1 : 0));
    const db::RowSet& rows = openFor(proc, *item, "P_EMITENT", "RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The client's name stands where the firm's would.
        DS().appendRecord({item->key().at(0), item->key().at(1), v("CLIENT_NAME"), v("ID_CLIENT"),
                           v("DATEOF"), v("ID_SERVICE"), v("SERVICE_NAME"), v("POS_NAME"),
                           v("OPERATION"), v("AMOUNT"), v("PRICE"), v("SUMPRICE")});
    }
    // Only the totals of each issuer, client and service: the rows in that order.
    if (TotalsOnly) DS().setIndexFieldNames("ID;FIRM_NAME;ID_SERVICE");
}

void TEXLEmitentClientBalanceReport::layout() {
    SetNumberFormat("J14;J16;J18;J21;J23", {}, 3);
    SetNumberFormat("I14", {}, 2);
    // One of the two always goes: totals alone keep the third group and lose the detail rows, the
    // full report keeps the detail rows and loses that group.
    if (TotalsOnly)
        DeleteBand("MasterData");
    else
        DeleteGroup("GroupHeader3");
}

// The flag in L chooses the format of the amount in H. Footers and the summary are included
// because they show amounts of their own, and with TotalsOnly there are no detail rows left to
// format. The footers are matched by their exact display names.
void TEXLEmitentClientBalanceReport::formatCell(reportengine::TEXLReportBand& band, int,
                                                int rowInReport, int column,
                                                sheet::Worksheet& report,
                                                const std::string& value) {
    const std::string name = band.GetDisplayName();
    const bool flagged = band.BandType() == Type::MasterData || band.BandType() == Type::Summary ||
                         name == "GroupFooter1 - GH1" || name == "GroupFooter2 - GH2" ||
                         name == "GroupFooter3 - GH3";
    if (flagged && isColumn(column, 'L')) formatByFlag(report, rowInReport, value, 'H');
}

void TEXLEmitentClientBalanceReport::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                         sheet::Worksheet& report, int rowCount,
                                                         int colCount) {
    // With the detail band gone, columns D to G are hidden by width 0; they are not deleted, so L
    // below is still the flag column.
    if (TotalsOnly)
        for (const char* column : {"D", "E", "F", "G"})
            report.setColumnWidth(ColumnToIndex(column), 0);
    // Done after the build because formatCell depends on the flags while the cells are made.
    clearColumn(report, 'L');
    TEXLBaseEmitentReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- Оборот по ТО ---------------------------------------------------------------------------

TEXLEmitentPosReportDM::TEXLEmitentPosReportDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLBaseEmitentReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                              "EmitentPos",
                              {{"POS_EMITENT"},
                               {"POS_ID"},
                               {"POS_FULL_NAME", FieldType::String, 255},
                               {"GRAF_NUM"},
                               {"SERVICE", FieldType::String, 52},
                               {"AMOUNT"},
                               {"SUMPRICE"},
                               {"DISCONT"},
                               {"SERVICE_ID"},
                               {"pos_sumprice"}}) {
    setObjectName("TEXLEmitentPosReportDM");
    OwnResGroups = 0xE08;
    procNamed("GET_EMITENT_POS_TRN");
}

db::StoredProc& TEXLEmitentPosReportDM::GetReportProc() {
    return procNamed("GET_EMITENT_POS_TRN");
}

// Some cursor columns are named differently from the DS fields they fill: POS_EMT_ID goes to
// POS_EMITENT and CARD_NUM to GRAF_NUM. The match is by position, so a new field must be added at
// the same place in the constructor and here. DetailCard reaches the routine before the call and
// must not change afterwards, since layout and the final step use it too.
void TEXLEmitentPosReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseEmitentReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportProc();
    proc.param("P_DETAIL_CARD").value = core::Variant(std::int64_t(DetailCard ? 1 : 0));
    const db::RowSet& rows = openFor(proc, *item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        appendRow(*item,
                  {core::Variant(v("POS_EMT_ID").toInt64()), core::Variant(v("POS_ID").toInt64()),
                   v("POS_FULL_NAME"), v("CARD_NUM"), v("SERVICE"), v("AMOUNT"), v("SUMPRICE"),
                   v("DISCONT"), v("SERVICE_ID"), v("POS_SUMPRICE")});
    }
}

void TEXLEmitentPosReportDM::BeforeFillDictionary() {
    TEXLBaseEmitentReportDM::BeforeFillDictionary();
    writePosLegend();
}

void TEXLEmitentPosReportDM::layout() {
    SetNumberFormat("H15;I15;J15;H17;I17;J17;H20;I20;J20;H23;I23;J23;H25;I25;J25", {}, 3);
    // The card level is taken out together with column E, which EXLReportAfterBuild hides under
    // the same condition.
    if (!DetailCard) DeleteGroup("GroupHeader3");
}

// Only detail rows are formatted by their flag: L holds it and G the amount.
void TEXLEmitentPosReportDM::formatCell(reportengine::TEXLReportBand& band, int, int rowInReport,
                                        int column, sheet::Worksheet& report,
                                        const std::string& value) {
    if (band.BandType() == Type::MasterData && isColumn(column, 'L'))
        formatByFlag(report, rowInReport, value, 'G');
}

void TEXLEmitentPosReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                 sheet::Worksheet& report, int rowCount,
                                                 int colCount) {
    clearColumn(report, 'L');
    // Unlike the allowed points report, the kind of the blocks is written onto the built sheet,
    // not onto the template.
    report.setValue(7, 3, sheet::CellValue(itemKind()));
    if (!DetailCard) report.setColumnWidth(ColumnToIndex("E"), 0);
    TEXLBaseEmitentReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- Статистика по обслуживаниям эмитента ---------------------------------------------------

namespace {

// Pairs a cursor column with the dictionary variable for its grand total. The order must match the
// ds2_ fields after TYPE_GROUP and TYPE_GROUP_NAME, because PrepareReport builds those rows by
// position from this list.
const char* const kStatTotals[][2] = {{"COUNT_CLIENT", "ClntCount"},    {"CARD_COUNT", "CardCount"},
                                      {"TRN_COUNT", "TrnCount"},        {"AMOUNT", "Amount"},
                                      {"BEFORE_SUMPRICE", "BeforeSum"}, {"DISCONT", "Dis"},
                                      {"AFTER_SUMPRICE", "AfterSum"}};

}  // namespace

// The routine's name comes in as an argument because GetReportProc belongs to the derived report,
// whose override cannot be reached while this constructor runs. `kept` lists the cursor columns
// that fill the DS fields after TYPE_GROUP_NAME, so it must follow the tail of `fields` in the
// same order.
TEXLEmitStatReportDM::TEXLEmitStatReportDM(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* list, std::string moduleFolder,
                                           const char* sheet, const char* proc,
                                           std::initializer_list<DsField> fields,
                                           std::vector<std::string> kept)
    : TEXLBaseEmitentReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                              sheet, fields),
      kept_(std::move(kept)) {
    OwnResGroups = 0x2001E08;
    NoItemCount = true;
    procNamed(proc);
    defineTotals(ds2_, "DS2",
                 {{"TYPE_GROUP", FieldType::Float},
                  {"TYPE_GROUP_NAME", FieldType::String, 4000},
                  {"COUNT_CLIENT", FieldType::Float},
                  {"CARD_COUNT", FieldType::Float},
                  {"TRN_COUNT", FieldType::Float},
                  {"AMOUNT", FieldType::Float},
                  {"BEFORE_SUMPRICE", FieldType::Float},
                  {"DISCONT", FieldType::Float},
                  {"AFTER_SUMPRICE", FieldType::Float}},
                 "TYPE_GROUP");
    RegisterDataSet("DS2", &ds2_);
    for (const auto& total : kStatTotals) EXLRptMain().Dictionary().SetValue(total[1], "");
}

// Does the whole loading in one pass, without ProcessItem: the base prepares first, then one call
// returns the rows for the list. Each row goes to DS, to the subtotal of its type in ds2_ and to
// the grand totals.
void TEXLEmitStatReportDM::PrepareReport() {
    TEXLBaseEmitentReportDM::PrepareReport();
    // The rows are groups and kinds of service, not items.
    DS().fieldByName("ID").setRequired(false);
    db::StoredProc& proc = GetReportProc();
    // The options have to be set before execute, which reads the parameters.
    setOptions(proc);
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    ds2_.close();
    ds2_.open();
    // The grand totals start from zero at each preparation and cover all types. If type 1 has
    // transaction counts 4 and 6 and type 2 has 5, ds2_ holds 10 and 5 and the total is 15.
    double totals[std::size(kStatTotals)] = {};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The first three values stand for ID, NAME and the firm's name, which a statistics row
        // does not have; this is why ID may not be required. The next four are common to both
        // statistics reports.
        std::vector<core::Variant> ds = {core::Variant(),     core::Variant(), core::Variant(),
                                         v("ID_GROUP"),       v("GROUP_NAME"), v("TYPE_GROUP"),
                                         v("TYPE_GROUP_NAME")};
        for (const std::string& name : kept_) ds.push_back(v(name.c_str()));
        DS().appendRecord(ds);
        std::vector<core::Variant> row = {v("TYPE_GROUP"), v("TYPE_GROUP_NAME")};
        // All seven measures are read from the cursor, even when the report keeps fewer of them in
        // DS, so its routine has to return them all. Nulls are passed to ds2_ but left out of the
        // sums.
        for (std::size_t i = 0; i < std::size(kStatTotals); ++i) {
            row.push_back(v(kStatTotals[i][0]));
            if (!row.back().isNull()) totals[i] += row.back().toDouble();
        }
        addToTotals(ds2_, "TYPE_GROUP", row,
                    {"COUNT_CLIENT", "CARD_COUNT", "TRN_COUNT", "AMOUNT", "BEFORE_SUMPRICE",
                     "DISCONT", "AFTER_SUMPRICE"});
    }
    for (std::size_t i = 0; i < std::size(kStatTotals); ++i)
        EXLRptMain().Dictionary().SetValue(kStatTotals[i][1], reportNumber(totals[i]));
}

// Puts the subtotals by type at the top of the built sheet. C to K are nine columns for the nine
// fields of ds2_. The fixed row 8 needs no counting from the end, and without rows the line is
// emptied of its template marks.
void TEXLEmitStatReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                               sheet::Worksheet& report, int rowCount,
                                               int colCount) {
    TEXLBaseEmitentReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    if (ds2_.isEmpty())
        report.clearContents(sheet::Range::parse("C8:K8"));
    else
        InsertDataSetRows(ds2_, "C8:K8", false);
}

// The kept list repeats the last seven fields in the same order, so a measure added to one has to
// be added to the other.
TEXLEmitStatClntBlnsRepDM::TEXLEmitStatClntBlnsRepDM(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLEmitStatReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                           "StatEmitentClntBlnc", "GET_STAT_EMITENT_CLNT_BLNC",
                           {{"ID_GROUP"},
                            {"GROUP_NAME", FieldType::String, 4000},
                            {"TYPE_GROUP"},
                            {"TYPE_GROUP_NAME", FieldType::String, 4000},
                            {"COUNT_CLIENT"},
                            {"CARD_COUNT"},
                            {"TRN_COUNT"},
                            {"AMOUNT"},
                            {"BEFORE_SUMPRICE"},
                            {"DISCONT"},
                            {"AFTER_SUMPRICE"}},
                           {"COUNT_CLIENT", "CARD_COUNT", "TRN_COUNT", "AMOUNT", "BEFORE_SUMPRICE",
                            "DISCONT", "AFTER_SUMPRICE"}) {
    setObjectName("TEXLEmitStatClntBlnsRepDM");
}

db::StoredProc& TEXLEmitStatClntBlnsRepDM::GetReportProc() {
    return procNamed("GET_STAT_EMITENT_CLNT_BLNC");
}

// Called by PrepareReport just before the routine runs. The flag is passed as a floating-point 1
// or 0, unlike the integer flags of the other reports.
void TEXLEmitStatClntBlnsRepDM::setOptions(db::StoredProc& proc) {
    proc.param("P_DELETE_POS").value = core::Variant(double(ExcludePos ? 1 : 0));
}

void TEXLEmitStatClntBlnsRepDM::layout() {
    SetNumberFormat("H8;H9;H15;H17", {}, 1);
    SetNumberFormat("I8:K9;I15:K15;I17:K17", {}, 3);
}

// DS keeps just two measures here, but ds2_ and the grand totals still carry all seven from the
// shared base.
TEXLEmitStatBlnsRepDM::TEXLEmitStatBlnsRepDM(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLEmitStatReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                           "StatEmitentBlnc", "GET_STAT_EMITENT_BALANCE",
                           {{"ID_GROUP"},
                            {"GROUP_NAME", FieldType::String, 200},
                            {"TYPE_GROUP"},
                            {"TYPE_GROUP_NAME", FieldType::String, 4000},
                            {"AMOUNT"},
                            {"BEFORE_SUMPRICE"}},
                           {"AMOUNT", "BEFORE_SUMPRICE"}) {
    setObjectName("TEXLEmitStatBlnsRepDM");
}

db::StoredProc& TEXLEmitStatBlnsRepDM::GetReportProc() {
    return procNamed("GET_STAT_EMITENT_BALANCE");
}

void TEXLEmitStatBlnsRepDM::layout() {
    SetNumberFormat("H8;H9;E15;E17", {}, 1);
    SetNumberFormat("I8:K9;F15;F17", {}, 3);
}

}  // namespace issuerbook
