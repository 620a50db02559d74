#include "CardsClientParams.h"

#include "OnlineParams.h"

#include "reportengine/CardParamLines.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// The cells the hiding rules read: the card's last transaction (K14), the days of service (D18),
// a limit line's kind of limit (K16, "0" by sum, "1" by debits) and its first-limit mark (AA16).
constexpr int kLastTransactionRow = 14;
constexpr int kCardLimitLineRow = 16;
constexpr int kServiceRow = 18;
constexpr int kColumnD = 4;
constexpr int kColumnK = 11;
constexpr int kColumnAA = 27;

// Clears a range of the template and paints it white, so that the part it held prints as paper.
void whiteOut(sheet::Worksheet& templ, const char* range) {
    const sheet::Range r = sheet::Range::parse(range);
    templ.clear(r);
    templ.updateFormat(r, [](sheet::CellFormat& f) { f.fill = sheet::Fill::solid(0xFFFFFF); });
}

}  // namespace

TEXLCardsClientParams::TEXLCardsClientParams(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "CardsClientParams", "BALANCEPACK.GET_CARD_PARAM"),
      ospOnlineParams_(session, &Components(), "ospOnlineParams") {
    setObjectName("TEXLCardsClientParams");
    ospOnlineParams_.setProcName("XXX.BALANCEPACK.GET_ONLINE_CLN_PARAM");
    addFields(onlineCardFields());
    addFields({{"CARD_ONLINE", F::Integer},
               {"PURSE_BALANCE_OFF", F::Float},
               {"LIMIT_OFF", F::Float},
               {"LIMIT_AIR_OFF", F::String, 20},
               {"Days", F::String, 20},
               {"LIMIT_SERV", F::String, 20},
               {"LIMIT_SERV_FIRST", F::String, 20},
               {"DERJATEL", F::String, 20}});
}

void TEXLCardsClientParams::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet&, const std::string& value) {
        hideFor(rowInTemplate, rowInReport, column, value);
    };
}

void TEXLCardsClientParams::hideFor(int rowInTemplate, int rowInReport, int column,
                                    const std::string& value) {
    auto hide = [&](int from, int to) {
        for (int row = from; row <= to; ++row) hiddenRows_.push_back(row);
    };
    // No last transaction: its line and the blank row above it (the heading of the limit lines
    // and the first of them under it stay).
    if (rowInTemplate == kLastTransactionRow && column == kColumnK && value.empty())
        hide(rowInReport - 1, rowInReport);
    // The days, hours and requests: gone without the card's days or with neither part shown.
    if (rowInTemplate == kServiceRow && column == kColumnD &&
        (value.empty() || (!ServTime && !ServQuery)))
        hide(rowInReport, rowInReport + 2);
    if (rowInTemplate != kCardLimitLineRow) return;
    // A limit by sum (0) or by debits (1) only while that kind is shown.
    if (column == kColumnK && ((value == "0" && !LimitForSumm) || (value == "1" && !LimitForDebet)))
        hide(rowInReport, rowInReport);
    // Without the purses: a line without the first-limit mark goes with the five rows above it
    // (so does every line with neither kind of limit shown), a line marked "1" alone.
    if (column == kColumnAA && !PurseInfo) {
        if (value.empty() || (!LimitForSumm && !LimitForDebet))
            hide(rowInReport - 5, rowInReport);
        else if (value == "1")
            hide(rowInReport, rowInReport);
    }
}

void TEXLCardsClientParams::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({2, 3, 11, 12, 20}), 0);
}

void TEXLCardsClientParams::AfterQuery(core::TDBItem* item) {
    TEXLAmountReport::AfterQuery(item);
    const V id(idOf(item).toInt64());
    const V caption = captionOf(item);
    // The account's state, whatever the services' activity.
    askOnlineAccount(ospOnlineParams_, id, proc_.param("P_WHO").value, true);
    const db::RowSet& cards = cursor("P_DATASET");
    for (const reportengine::CardParamLine& line : reportengine::cardParamLines(cards)) {
        std::vector<V> record =
            onlineRecordHead(ospOnlineParams_, id, caption, cards.value(line.row, "GR_NOMER"));
        const std::vector<V> values = reportengine::cardParamValues(
            cards, line,
            TEXLAmountOnlineParams::dateText(cards.value(line.row, "LAST_TRANSACTION")));
        record.insert(record.end(), values.begin(), values.end());
        DS().appendRecord(record);
    }
}

void TEXLCardsClientParams::DoFillDictionary() {
    TEXLAmountReport::DoFillDictionary();
    for (const char* name : {"Day", "Week", "Month"}) SetDictValue(name, "");
}

void TEXLCardsClientParams::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    hiddenRows_.clear();
    SetNumberFormat("O16:P16;R16:Z16", {}, 1);
    exlrptMain.Dictionary().SetValue("DateCaption",
                                     textbank::text(textbank::rrstrOnDate) + " " +
                                         core::FormatDateTime("dd.mm.yyyy", core::DateTime::today(),
                                                              core::FormatSettings::ruRU()));
    if (!ServTime) whiteOut(*sender.TemplateSheet(), "E18:L20");
    if (!ServQuery) whiteOut(*sender.TemplateSheet(), "M18:O20");
    // R the balance, S the overdraft, T the kind of limit, U to Z the limits and their use.
    sheet::Worksheet& report = *sender.ReportSheet();
    auto narrow = [&](const char* from, const char* to) {
        for (int c = sheet::columnNumber(from); c <= sheet::columnNumber(to); ++c)
            report.setColumnWidth(c, 0);
    };
    if (!ShowBalance) narrow("R", "R");
    if (!ShowOverdraft) narrow("S", "S");
    if (!ShowLimitType) narrow("T", "T");
    if (!ShowLimitSize) narrow("U", "Z");
}

void TEXLCardsClientParams::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    for (int row : hiddenRows_) report.setRowHidden(row, true);
    // The first-limit marks are the report's own.
    clearColumn(report, "AA");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
