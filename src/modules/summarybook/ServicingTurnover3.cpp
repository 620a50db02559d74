/*
 * Turns each client's transaction cursor into dataset records that also carry the client's service
 * captions and six figures spread over service columns, while the report's own totals gather in
 * `totals_`. PrepareQuery sets the parameters of a client's query, and AfterQuery loads that
 * client's service columns and appends its rows. Once the rows are in, EXLReportBeforeBuild folds
 * the totals and puts them into the report dictionary that InitDataModule filled with empty texts.
 * formatCell then adjusts quantity formats and row heights as cells are written, and
 * EXLReportAfterBuild clears the helper column it read.
 */
#include "ServicingTurnover3.h"

#include "ServicingTurnover.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"
#include "sheet/Worksheet.h"

#include <array>

namespace summarybook {

namespace {

// Handed both to the client's column lookup and to the fold of the report's totals, so the two
// breakdowns use one id for "others".
const char* const kServicing3OthersId = "999999999";
// The breakdowns' figures: the dictionary's and the dataset's prefixes, the cursor's columns.
const char* const kPrefixes[] = {"AMOUNT_",  "BEFORE_SUMPRICE_", "BEFORE_SUMPRICE_PERES_",
                                 "DISCONT_", "SUMPRICE_",        "SUMPRICE_PERES_"};
// Runs parallel to `kPrefixes`: sum number f is written to the dictionary under `kPrefixes[f]`, so
// AFTER_DISCOUNT lands in DISCONT_n. Reordering one array alone would put sums under the wrong
// captions.
const char* const kServicingTotalFigures[] = {
    "AMOUNT",         "BEFORE_SUMPRICE", "BEFORE_SUMPRICE_PERES",
    "AFTER_DISCOUNT", "AFTER_SUMPRICE",  "AFTER_SUMPRICE_PERES"};
// The template's rows of the client's and the report's breakdown lines.
bool breakdownLine(int rowInTemplate) {
    // Both ranges are inclusive and hold 15 rows each (37 - 23 + 1 and 56 - 42 + 1). They match
    // the K23:K37 and K42:K56 ranges in EXLReportBeforeBuild and must move with the template.
    return (rowInTemplate >= 23 && rowInTemplate <= 37) ||
           (rowInTemplate >= 42 && rowInTemplate <= 56);
}

}  // namespace

TEXLComTrnReport3DM::TEXLComTrnReport3DM(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientCardTrn_(session, &Components(), "ospGetClientCardTrn"),
      ospGetClientService_(session, &Components(), "ospGET_CLIENT_SERVICE") {
    setObjectName("TEXLComTrnReport3DM");
    ospGetClientCardTrn_.setProcName("XXX.BALANCEPACK.GET_CLIENT_CARD_TRN_3");
    ospGetClientService_.setProcName("XXX.BALANCEPACK.GET_CLIENT_SERVICE");
    // Records are appended by position, so the order of the field definitions here and below must
    // stay the order in which AfterQuery pushes its values.
    addFields(DS(), {id(),
                     name(120),
                     dateTime("DATEOF"),
                     text("CARDGRAFNUM", 40),
                     text("SCHEMA", 20),
                     text("POS_FULL_NAME", 120),
                     text("TERMINAL", 20),
                     text("POS_ADDRESS", 100),
                     text("SERVICE_NAME", 40),
                     text("OPERATION", 40),
                     number("AMOUNT"),
                     number("BEFORE_PRICE"),
                     number("BEFORE_PRICE_PERES"),
                     number("BEFORE_SUMPRICE"),
                     number("BEFORE_SUMPRICE_PERES"),
                     number("AFTER_PRICE"),
                     number("AFTER_PRICE_PERES"),
                     number("AFTER_DISCOUNT"),
                     number("AFTER_SUMPRICE"),
                     number("AFTER_SUMPRICE_PERES")});
    // Field names count from 1 while the column index in AfterQuery counts from 0: column 0 fills
    // SERVICE_1.
    for (std::size_t n = 1; n <= ServiceColumns::kCount; ++n)
        DS().addFieldDef(text(("SERVICE_" + std::to_string(n)).c_str(), 40));
    // The prefix is the outer loop, so AMOUNT_1 to the last AMOUNT_n come before
    // BEFORE_SUMPRICE_1. AfterQuery nests its loops the same way.
    for (const char* prefix : kPrefixes)
        for (std::size_t n = 1; n <= ServiceColumns::kCount; ++n)
            DS().addFieldDef(number((prefix + std::to_string(n)).c_str()));
    addFields(DS(), {text("CARD_OWNER", 100), text("ID_SERVICE", 40), text("OC_CONTRACT", 255),
                     text("OC_CONTRACT_FOOTER", 255), integer("SEL")});
    exlrptMain.Title = " ";
    AutoFitColumn = true;
    AutoFitColumnName = "I";
}

void TEXLComTrnReport3DM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComTrn3";
    // EXLReportBeforeBuild overwrites just as many entries as there are totals. With three
    // services, entries 4 and up keep the empty text set here.
    for (std::size_t n = 1; n <= ServiceColumns::kCount; ++n) {
        SetDictValue("SERVICE_" + std::to_string(n), "");
        for (const char* prefix : kPrefixes) SetDictValue(prefix + std::to_string(n), "");
    }
    for (const char* name : {"CaptionItog", "CAPTION_CLIENT", "Scheme"}) SetDictValue(name, "");
    // The client's breakdown reads the fields by the dataset's name (see ComTrn3.sheet).
    exlrptMain.RegisterDataSet("DS", &DS());
    // Without grouping by contract its band group is removed. Testing for the band first avoids
    // deleting a group that is no longer in the layout.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        if (!GroupByContract && FindBand("GroupHeader2")) DeleteGroup("GroupHeader2");
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet& report, const std::string& value) {
        formatCell(band, rowInTemplate, rowInReport, columnInReport, report, value);
    };
}

void TEXLComTrnReport3DM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The bits are added to the groups the base chose, which therefore stay on.
    SetResGroups(ResGroups() | 0x1E16, 0);
}

void TEXLComTrnReport3DM::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfDiscountAsOperationPart);
    LegendFlags.include(reportengine::TLegendFlag::lfPOS);
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    // The note on unconfirmed online transactions goes in for choice 0 (all) and is not added here
    // for 1, 2 or -1.
    if (OnlineTrnType == 0) LegendFlags.include(reportengine::TLegendFlag::lfOnlineNotConfirmed);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TEXLComTrnReport3DM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    auto set = [this](const char* name, std::int64_t value) {
        ospGetClientCardTrn_.param(name).value = core::Variant(value);
    };
    set("P_GROUP_BY_CONTRACT", GroupByContract ? 1 : 0);
    set("P_SORT_BY_POS", SortByPos ? 1 : 0);
    set("P_ONLINE_TRN_TYPE", OnlineTrnType);
}

// Works on one client at a time, after its query has run. The service columns must be loaded
// before the row loop, because `columnOf` places each row by them.
void TEXLComTrnReport3DM::AfterQuery(core::TDBItem* item) {
    columns_.load(ospGetClientService_, item->key().at(0).toDouble(), ClientKind, DT1(), DT2(), 0,
                  0, kServicing3OthersId);

    const db::RowSet& rows = cursor();
    // The cursor may come without this column. An empty text then takes its place, so the later
    // values do not shift by one field.
    const bool hasCardNumber = rows.columnIndex("CARDGRAFNUM") >= 0;
    const core::TDBItem::Key& k = item->key();
    constexpr std::size_t kCount = ServiceColumns::kCount;
    const std::string noContract = textbank::text(textbank::rrstrNoContract);
    const std::string total = textbank::text(textbank::rrstrTotal);
    // Starts empty for each client and fills as rows pass, so a record holds the captions met up
    // to and including itself. If row 1 falls in column 0 and row 2 in column 2, record 1 has
    // SERVICE_1 alone and record 2 has SERVICE_1 and SERVICE_3.
    std::array<std::string, kCount> captions;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* column) { return rows.value(r, column); };
        const std::string serviceId = value("ID_SERVICE").toString();
        const std::string serviceName = value("SERVICE_NAME").toString();
        const std::size_t column = columns_.columnOf(serviceId);
        const std::string caption =
            column + 1 < kCount ? serviceName : textbank::text(textbank::rrstrOthers);
        // A row without a service name does not wipe a caption set by an earlier row.
        if (!caption.empty()) captions[column] = caption;
        // The first non-empty name of service "1" is kept for the whole report; formatCell
        // recognises that service's total lines by it.
        if (serviceId == "1" && baseItemName_.empty()) baseItemName_ = serviceName;

        const std::string contract = value("OC_CONTRACT").toString();
        const bool without = contract == noContract;
        const std::string contractText =
            without ? noContract : textbank::text(textbank::rrstrContract) + " " + contract;
        const std::string contractFooter =
            without ? total + " " + core::lowerCase(noContract)
                    : total + " " + core::lowerCase(textbank::text(textbank::rrstrToContract)) +
                          " " + contract;

        // The cursor calls the column SCHEMA_NAME, the dataset SCHEMA; position alone links the
        // two.
        std::vector<core::Variant> values = {
            k.at(0), k.at(1), value("DATEOF"),
            hasCardNumber ? value("CARDGRAFNUM") : core::Variant(""), value("SCHEMA_NAME")};
        for (const char* c :
             {"POS_FULL_NAME", "TERMINAL", "POS_ADDRESS", "SERVICE_NAME", "OPERATION", "AMOUNT",
              "BEFORE_PRICE", "BEFORE_PRICE_PERES", "BEFORE_SUMPRICE", "BEFORE_SUMPRICE_PERES",
              "AFTER_PRICE", "AFTER_PRICE_PERES", "AFTER_DISCOUNT", "AFTER_SUMPRICE",
              "AFTER_SUMPRICE_PERES"})
            values.push_back(value(c));
        for (const std::string& c : captions) values.emplace_back(c);
        std::vector<double> figures;
        for (const char* f : kServicingTotalFigures) {
            // A null counts as 0 in the sums, while the record's own AMOUNT or price field keeps
            // the null.
            const core::Variant& v = value(f);
            figures.push_back(v.isNull() ? 0.0 : v.toDouble());
        }
        // Each figure goes into its service's column and 0 into the others, so adding up a column
        // over the client's rows gives that service's turnover. A quantity of 20 in column 2 gives
        // AMOUNT_3 = 20 and 0 in the other AMOUNT_n.
        for (double figure : figures)
            for (std::size_t n = 0; n < kCount; ++n)
                values.emplace_back(n == column ? figure : 0.0);
        values.insert(values.end(),
                      {value("CARD_OWNER"), core::Variant(serviceId), core::Variant(contractText),
                       core::Variant(contractFooter), value("SEL")});
        DS().appendRecord(values);
        // Not reset between clients: the sums run on through the whole report.
        totals_.add({serviceId, serviceName, figures});
    }
}

void TEXLComTrnReport3DM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // Column K starts with one format throughout; formatCell then changes it row by row.
    SetNumberFormat("K15;K17;K23:K37;K42:K56", {}, 1);
    SetNumberFormat("L15:T15;M17:T17;M19:T20;M22:T37", "M42:T56;M57:T57", 3);
    SetNumberFormat("L15;N15;P15;R15", {}, 2);
    sender.CloseTemplateUnsaved = true;
    // Must come before the loop below, which numbers the rows as they stand: the remainder has to
    // be gathered under "others" before SERVICE_n names are given out.
    totals_.fold(kServicing3OthersId, textbank::text(textbank::rrstrOthers));
    SetDictValue("CaptionItog", textbank::text(textbank::rrstrTotalOfService) + ":");
    SetDictValue("Scheme", textbank::text(textbank::rrstrSchema) + ":");
    std::size_t i = 0;
    for (const ServiceTotal& t : totals_.rows()) {
        const std::string n = std::to_string(++i);
        SetDictValue("SERVICE_" + n, t.name);
        for (std::size_t f = 0; f < t.sums.size(); ++f)
            SetDictValue(kPrefixes[f] + n, signedText(t.sums[f], sender.Locale()));
    }
    SetDictValue("CAPTION_CLIENT", textbank::text(textbank::rrstrTotalIncServices) + ":");
}

void TEXLComTrnReport3DM::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                     int rowInReport, int columnInReport, sheet::Worksheet& report,
                                     const std::string& value) {
    const std::string bandName = band.GetDisplayName();
    const std::string quantity = "K" + std::to_string(rowInReport);
    // Column 9 holds the line's caption. A breakdown line with none is collapsed to height 0
    // instead of being deleted, so row numbers stay as they were.
    if (breakdownLine(rowInTemplate) && columnInReport == 9 && value.empty())
        report.setRowHeight(rowInReport, 0);
    // Column 22 is V, the helper column with the service id. It is compared trimmed, and id "1"
    // gets format 3 for the quantity in K of the same row.
    if (columnInReport == 22 && (bandName == "MasterData" || bandName == GetGroupFooterName(4)))
        SetNumberFormat(quantity, {}, core::trim(value) == "1" ? 3 : 1);
    // Total lines are told apart by caption, not id. The test for an empty value matters because
    // `baseItemName_` is itself empty until service "1" has been met, and two empty texts would
    // match.
    if (columnInReport == 9 && (bandName == GetGroupFooterName(1) || bandName == "Summary"))
        SetNumberFormat(quantity, {}, !value.empty() && value == baseItemName_ ? 3 : 1);
}

void TEXLComTrnReport3DM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    // Column V can go only now, since formatCell reads it while the rows are being written.
    clearColumn(report, "V");
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
