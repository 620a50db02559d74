#include "CardAcceptanceActs.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/TEXLReportBand.h"

#include "settings/LocalSettings.h"

#include "textbank/ComRepResources.h"
#include "textbank/ComLanguages.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace plasticstats {

namespace {

// Card and balances: the caption groups of acts 1, 3 and 5.
constexpr std::uint32_t kActResGroups = 0x1008;
constexpr int kFormatAmount = 1;
constexpr int kFormatCost = 3;

std::string columnLetter(int column) {
    return sheet::columnName(column);
}

// The fields every act's line has after the card's: its service, the service's name, the date
// the card was received, the limit text, the holder, the client, the date, the card's state,
// the limit's type and the client's contract; texts of the sizes given, the date a date or a
// text.
void addLineFields(data::MemTable& ds, int textSize, int smallSize, int contractSize,
                   bool dateAsDate = false) {
    addFields(ds, {{"service_id", data::FieldType::Float},
                   {"service_name", data::FieldType::String, textSize},
                   {"date_received", data::FieldType::String, 20},
                   {"service_limit", data::FieldType::String, 20},
                   {"card_holder", data::FieldType::String, textSize},
                   {"client_name", data::FieldType::String, textSize}});
    if (dateAsDate)
        addFields(ds, {{"CURRENT_DATE", data::FieldType::DateTime}});
    else
        addFields(ds, {{"CURRENT_DATE", data::FieldType::String, smallSize}});
    addFields(ds, {{"NAME_STATE", data::FieldType::String, smallSize},
                   {"TYPE_LIMIT", data::FieldType::String, smallSize},
                   {"DOGOVOR_CLIENT", data::FieldType::String, contractSize}});
}

std::string dateText(const core::Variant& value) {
    if (value.isNull()) return {};
    return core::FormatDateTime("dd.mm.yyyy", value.toDateTime(), core::FormatSettings::ruRU());
}

}  // namespace

AcceptanceActDM::AcceptanceActDM(QObject* owner, const CardReportArgs& args, const char* sheet,
                                 Layout layout)
    : TEXLBaseCardReportDM(owner, args, sheet),
      stprocAcceptanceReport_(args.session, &Components(), "stprocAcceptanceReport"),
      layout_(std::move(layout)) {
    stprocAcceptanceReport_.setProcName("XXX.CARDS_PACK.ACCEPTANCE_REPORT");
    for (const char* name : {"sysdate", "firm_of_emitent", "Limit"})
        exlrptMain().Dictionary().SetValue(name, "");
    // Before anything is written: the PIN view, the date, the issuer and the limit caption.
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) { beforeActBuild(report); };
    exlrptMain().OnFormatCell = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, sheet::Worksheet& report,
                                       const std::string& value) {
        // A page of its own for each client: the break follows the footer's last row.
        if (column == 1 && rowInTemplate == layout_.footerLastRow)
            pageBreakRows_.push_back(rowInReport);
        for (const auto& [row, letter] : layout_.splitCells)
            if (rowInTemplate == row && columnLetter(column) == std::string(1, letter)) {
                int added = 0;
                reportengine::SplitLongCellText(report, std::string(1, letter),
                                                std::to_string(rowInReport), true, added);
            }
        // No PIN code is written while PIN codes may not be shown.
        if (!pinView_ && column == layout_.pinColumn)
            for (const std::string& name : layout_.pinBands)
                if (core::startsWithText(band.GetDisplayName(), name)) {
                    report.clearContents(sheet::Range::parse(columnLetter(column) +
                                                             std::to_string(rowInReport)));
                    break;
                }
        formatCell(band, rowInTemplate, rowInReport, column, report, value);
    };
}

void AcceptanceActDM::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    ShowLimitKind = options.flag("ShowLimitKind");
}

void AcceptanceActDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | std::uint32_t(layout_.captionGroups), 0);
}

void AcceptanceActDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    proc.param("P_SHOW_LIMIT_KIND").value = core::Variant(std::int64_t(ShowLimitKind ? 1 : 0));
    const bool contractType = settings::LocalSettings::forCurrentProgram().GetPrintContractType();
    proc.param("P_PRINT_CONTRACT_TYPE").value = core::Variant(std::string(contractType ? "1" : "0"));
    proc.param("P_GRAF_NUMBER").value = core::Variant(item->key().at(0).toDouble());
    proc.execute();
    const db::RowSet& rows = proc.cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) appendLine(item, rows, r);
}

void AcceptanceActDM::PrepareReport() {
    // What one build counted is made anew for the next.
    pageBreakRows_.clear();
    TEXLBaseCardReportDM::PrepareReport();
    // Clients by name, two clients of one name each in a block of its own.
    DS().setIndexFieldNames("client_name;CLIENT_KEY;GRAFNUM;service_id");
    afterItems();
}

core::Variant AcceptanceActDM::clientKey(const db::RowSet& rows, std::size_t r) {
    return core::Variant(rows.value(r, "CLIENT_ID").toString() + "/" +
                         rows.value(r, "WHO").toString());
}

std::vector<core::Variant> AcceptanceActDM::lineValues(const db::RowSet& rows, std::size_t r,
                                                       std::string limit,
                                                       core::Variant currentDate) const {
    return {rows.value(r, "SERVICE_ID"),   rows.value(r, "SERVICE_NAME"),
            core::Variant(dateText(rows.value(r, "DATE_RECEIVED"))),
            core::Variant(std::move(limit)), rows.value(r, "CARD_HOLDER"),
            rows.value(r, "CLIENT_NAME"),  std::move(currentDate),
            rows.value(r, "NAME_STATE"),   rows.value(r, "TYPE_LIMIT"),
            rows.value(r, "DOGOVOR_CLIENT")};
}

std::string AcceptanceActDM::limitText(const db::RowSet& rows, std::size_t r) const {
    return FormatServiceAmount(*this, int(rows.value(r, "SERVICE_ID").toInt64()),
                               rows.value(r, "TYPE_LIMIT").toString(),
                               rows.value(r, "SERVICE_LIMIT").toDouble());
}

void AcceptanceActDM::setLimitCaption(reportengine::TEXLReport& report) const {
    std::string caption = textbank::text(textbank::rrstrTypeLimit) + " (" +
                          textbank::text(textbank::rrstrType);
    if (ShowLimitKind) caption += "/" + textbank::text(textbank::rrstrLimitKind);
    report.Dictionary().SetValue("Limit", caption + ")");
}

void AcceptanceActDM::beforeActBuild(reportengine::TEXLReport& sender) {
    pageBreakRows_.clear();
    pinView_ = IsPinView();
    sender.Dictionary().SetValue(
        "sysdate", core::FormatDateTime("dd.mm.yyyy hh:nn:ss", core::DateTime::now(),
                                        core::FormatSettings::ruRU()));
    setLimitCaption(sender);
    sender.Dictionary().SetValue("firm_of_emitent", FirmName());
    beforeBuild(sender);
}

void AcceptanceActDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                          sheet::Worksheet& report, int rowCount, int colCount) {
    for (const int row : pageBreakRows_) report.addRowBreak(row + 1);
    if (!pinView_ && layout_.pinColumn) report.setColumnWidth(layout_.pinColumn, 0);
    for (const int column : layout_.auxiliaryColumns)
        report.clearContents(sheet::Range::columns(column, column));
    afterBuild(report);
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- act 1 ----------------------------------------------------------------------------------

TdmAcceptanceReport::TdmAcceptanceReport(QObject* owner, const CardReportArgs& args)
    : AcceptanceActDM(owner, args, "AcceptanceReport",
                      {.footerLastRow = 19,
                       .pinColumn = 0,
                       .pinBands = {},
                       .splitCells = {{13, 'C'}, {14, 'C'}, {13, 'G'}, {14, 'G'}},
                       .auxiliaryColumns = {},
                       .captionGroups = kActResGroups}) {
    setObjectName("TdmAcceptanceReport");
    addLineFields(DS(), 512, 100, 50);
    addFields(DS(), {{"CLIENT_KEY", data::FieldType::String, 40}});
}

void TdmAcceptanceReport::appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) {
    std::vector<core::Variant> values =
        lineValues(rows, r, limitText(rows, r), rows.value(r, "CURRENT_DATE"));
    values.push_back(clientKey(rows, r));
    appendCardRow(item, std::move(values));
}

// ---- act 3 ----------------------------------------------------------------------------------

TdmAcceptanceReport3::TdmAcceptanceReport3(QObject* owner, const CardReportArgs& args)
    : AcceptanceActDM(owner, args, "AcceptanceReport3",
                      {.footerLastRow = 19,
                       .pinColumn = 5,
                       .pinBands = {"GroupHeader1", "GroupHeader2"},
                       .splitCells = {{13, 'C'}, {14, 'C'}, {13, 'H'}, {14, 'H'}},
                       .auxiliaryColumns = {},
                       .captionGroups = kActResGroups}) {
    setObjectName("TdmAcceptanceReport3");
    addLineFields(DS(), 200, 200, 200, true);
    addFields(DS(), {{"Card_price", data::FieldType::Float},
                     {"PIN_COD", data::FieldType::String, 200},
                     {"CLIENT_KEY", data::FieldType::String, 40}});
    exlrptMain().Dictionary().SetValue("unit", "");
}

void TdmAcceptanceReport3::ApplyOptions(const CardReportOptions& options) {
    AcceptanceActDM::ApplyOptions(options);
    const core::Variant price = options.value("CardPrice");
    CardPrice = price.isNull() ? 0.0 : price.toDouble();
}

void TdmAcceptanceReport3::appendLine(core::TDBItem* item, const db::RowSet& rows,
                                      std::size_t r) {
    std::vector<core::Variant> values =
        lineValues(rows, r, limitText(rows, r), core::Variant(core::DateTime::today()));
    values.insert(values.end(),
                  {core::Variant(CardPrice), rows.value(r, "PIN_COD"), clientKey(rows, r)});
    appendCardRow(item, std::move(values));
}

void TdmAcceptanceReport3::beforeBuild(reportengine::TEXLReport& report) {
    report.Dictionary().SetValue("unit", "(" + MainCurrency + ")");
}

// ---- act 5 ----------------------------------------------------------------------------------

TdmAcceptanceReport5::TdmAcceptanceReport5(QObject* owner, const CardReportArgs& args)
    : AcceptanceActDM(owner, args, "AcceptanceReport5",
                      {.footerLastRow = 19,
                       .pinColumn = 8,
                       .pinBands = {"GroupHeader1", "MasterData"},
                       .splitCells = {{5, 'C'}, {13, 'C'}, {14, 'C'}, {13, 'G'}, {14, 'G'}},
                       .auxiliaryColumns = {1},
                       .captionGroups = kActResGroups}) {
    setObjectName("TdmAcceptanceReport5");
    addLineFields(DS(), 200, 200, 200);
    addFields(DS(), {{"pin_cod", data::FieldType::String, 200},
                     {"client_id", data::FieldType::Float},
                     {"CLIENT_KEY", data::FieldType::String, 40}});
}

void TdmAcceptanceReport5::ApplyOptions(const CardReportOptions& options) {
    AcceptanceActDM::ApplyOptions(options);
    ClientNameInHeader = options.flag("ClientNameInHeader");
}

void TdmAcceptanceReport5::appendLine(core::TDBItem* item, const db::RowSet& rows,
                                      std::size_t r) {
    // A purse with a limit scheme shows its limit, any other the amount it holds.
    const std::string limit = rows.value(r, "SCHEME_TYPE").toInt64() == 2
                                  ? limitText(rows, r)
                                  : FormatServiceNumber(*this,
                                                        int(rows.value(r, "SERVICE_ID").toInt64()),
                                                        rows.value(r, "AMOUNT_PURSE").toDouble());
    std::vector<core::Variant> values = lineValues(rows, r, limit, rows.value(r, "CURRENT_DATE"));
    values.insert(values.end(),
                  {rows.value(r, "PIN_COD"), rows.value(r, "CLIENT_ID"), clientKey(rows, r)});
    appendCardRow(item, std::move(values));
}

void TdmAcceptanceReport5::beforeBuild(reportengine::TEXLReport& report) {
    // Without the client's name in the header its cells stay empty in every client's block.
    if (!ClientNameInHeader && report.TemplateSheet())
        report.TemplateSheet()->clearContents(sheet::Range::parse("C5:I5"));
}

void TdmAcceptanceReport5::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                      int rowInReport, int column, sheet::Worksheet& report,
                                      const std::string& value) {
    if (rowInTemplate != 9 || column != 1) return;
    FormatCells(report, rowInReport,
                core::trim(value) == "1" ? GetFloatFormat(kFormatCost)
                                         : GetFloatFormat(kFormatAmount),
                {"G"});
}

void TdmAcceptanceReport5::afterBuild(sheet::Worksheet& report) {
    if (!pinView()) report.setColumnWidth(7, 34);
}

}  // namespace plasticstats
