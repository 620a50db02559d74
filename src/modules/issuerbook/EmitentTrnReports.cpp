/*
 * Builds four Excel reports of an issuer's transactions, which differ in sheet, stored procedure
 * and field list but share one way of totalling by service. A constructor picks a layout and a
 * field list. ProcessItem then loads the routine's rows and adds each row's figures to the summary
 * as it passes. Before the build, the summary is collapsed and written to the report's dictionary.
 * During the build, formatCell closes up unused service rows and formats rows by a flag, and after
 * it the flag column is emptied. The loading must be finished before the build starts, because the
 * dictionary takes the sums as they stand then.
 */
#include "EmitentTrnReports.h"
#include "IssuerbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace issuerbook {

namespace {

using data::FieldType;

// The cell addresses are those of the sheet template, so a row inserted there means changing the
// first slot row and the ranges together. Here the slots begin at row 21 and the ranges K21:L35,
// N21:P35 and J21:J35 cover the same fifteen rows. The object's address also matters: the
// constructor compares against it to tell this layout from the by-service ones.
const TrnLayout kByDate = {
    "EmitentTrn",
    "GET_EMITENT_TRN",
    21,
    'I',
    'Q',
    'J',
    "M13",
    "N13:P13;N15:P15;N18:P18;N21:P35;N37:P37;K13:L13;K15:L15;K18:L18;K21:L35;K37:L37",
    "J13;J15;J18;J21:J35;J37",
    "J18;J37;J15",
    "I",
    0xE28};
// Two more heading rows of totals than in the by-date layout push the slots down to row 24, so the
// slot ranges here end at row 38 and the closing total is on row 40.
const TrnLayout kByServiceAndPos = {
    "EmitTrnServicePOS",
    "GET_EMITENT_TRN_3",
    24,
    'I',
    'Q',
    'J',
    "M15",
    "N15:P15;N17:P17;N19:P19;N21:P21;N24:P38;N40:P40;K15:L15;K17:L17;K19:L19;K21:L21;K24:L38;"
    "K40:L40",
    "J15;J17;J19;J21;J24:J38;J40",
    "J21;J40;J17;J19",
    "H",
    0xE2A};
// Differs from kByServiceAndPos only in the sheet and the procedure, and borrows its cell lists.
// If the two templates ever stop sharing the same cell positions, this layout needs lists of its
// own.
const TrnLayout kByPosAndService = {"EmitTrnService",
                                    "GET_EMITENT_TRN_2",
                                    24,
                                    'I',
                                    'Q',
                                    'J',
                                    kByServiceAndPos.currencyCells,
                                    kByServiceAndPos.costCells,
                                    kByServiceAndPos.amountCells,
                                    kByServiceAndPos.amountTotalCells,
                                    "H",
                                    0xE2A};
// The closing true marks variant 2, which takes the Russian caption for the collapsed services and
// has one more band formatted by flag in formatCell.
const TrnLayout kVariant2 = {
    "EmitTrn", "GET_EMITENT_TRN_4",
    20,        'J',
    'S',       'L',
    "M13;O13", "N13;N15;P13;P15;Q13;Q15;P17;Q17;N20:N34;P20:P34;Q20:Q34;P36;Q36",
    "L15",     "",
    "I",       0xE2A,
    true};

// The order is a contract with TEXLEmitentTrnReportDM::ProcessItem: its column list must name the
// same columns in the same places, since a loaded row is read by the field's index. ID_SERVICE,
// for example, is at index 11 here but at index 3 in kByServiceFields.
constexpr std::initializer_list<DsField> kByDateFields = {{"CLIENT_NAME", FieldType::String, 50},
                                                          {"DATEOF", FieldType::DateTime},
                                                          {"GRAF_NUM"},
                                                          {"SERVICE", FieldType::String, 52},
                                                          {"POS_EMITENT"},
                                                          {"TERMINAL"},
                                                          {"OPERATION", FieldType::String, 40},
                                                          {"AMOUNT"},
                                                          {"PRICE"},
                                                          {"SUMPRICE"},
                                                          {"DISCONT"},
                                                          {"ID_SERVICE"},
                                                          {"SUMPRICE_WD"},
                                                          {"pos_price"},
                                                          {"pos_sumprice"}};
// Shared by the two by-service reports. A field added or moved here must be added or moved in the
// by-service column list of ProcessItem as well.
constexpr std::initializer_list<DsField> kByServiceFields = {{"CLIENT_NAME", FieldType::String, 50},
                                                             {"DATEOF", FieldType::DateTime},
                                                             {"GRAF_NUM"},
                                                             {"ID_SERVICE", FieldType::Integer},
                                                             {"SERVICE", FieldType::String, 52},
                                                             {"BY_PAY", FieldType::String, 100},
                                                             {"POS_EMITENT"},
                                                             {"TERMINAL"},
                                                             {"OPERATION", FieldType::String, 10},
                                                             {"AMOUNT"},
                                                             {"PRICE"},
                                                             {"SUMPRICE"},
                                                             {"DISCONT"},
                                                             {"SUMPRICE_WD"},
                                                             {"pos_price"},
                                                             {"pos_sumprice"}};

// TEXLEmitTrn::ProcessItem requests its columns in exactly this order and reads them back by these
// indices.
constexpr std::initializer_list<DsField> kVariant2Fields = {{"DATEOF", FieldType::DateTime},
                                                            {"EMITENT_POS"},
                                                            {"ID_POS"},
                                                            {"GRAF_NUM"},
                                                            {"NAME_OWNER", FieldType::String, 120},
                                                            {"OPERATION", FieldType::String, 40},
                                                            {"ID_SERVICE", FieldType::Integer},
                                                            {"NAME_SERVICE", FieldType::String, 52},
                                                            {"BY_PAY", FieldType::String, 100},
                                                            {"AMOUNT"},
                                                            {"BEFORE_PRICE"},
                                                            {"BEFORE_SUMPRICE"},
                                                            {"PRICE"},
                                                            {"DISCONT"},
                                                            {"SUMPRICE"}};

// The summaries' fields, which are also their variables' prefixes.
const std::vector<std::string> kSummaryFields = {"AMOUNT",      "DISCONT",   "SUMPRICE",
                                                 "SUMPRICE_WD", "POS_PRICE", "POS_SUMPRICE"};
// The values that TEXLEmitTrn::ProcessItem gives to the summary follow this order: amount, sum
// before discount, discount, sum. Reordering one side alone would put sums under the wrong
// variables.
const std::vector<std::string> kVariant2SummaryFields = {"AMOUNT", "BEFORE_SUMPRICE", "DISCONT",
                                                         "SUMPRICE"};

// Keeps a null apart from a real 0, so that the summary is told that a figure is absent.
std::optional<double> number(const core::Variant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

// A text value as it stands, without a copy; empty for any other value.
std::string_view text(const core::Variant& v) {
    // The view points into the variant's own string, so it may be used only while the row holding
    // that variant is alive.
    const std::string* s = v.get<std::string>();
    return s ? std::string_view(*s) : std::string_view();
}

}  // namespace

// Delegates to the general constructor with kByDate itself, not a copy, as that constructor
// recognises the by-date report by the layout's address.
TEXLEmitentTrnReportDM::TEXLEmitentTrnReportDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLEmitentTrnReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                             kByDate, kByDateFields) {
    setObjectName("TEXLEmitentTrnReportDM");
}

// Common set-up of all four reports: everything that depends on the sheet comes from the layout,
// and the summary gets the field names under which its variables are later written.
TEXLTrnSummaryReportDM::TEXLTrnSummaryReportDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder, const TrnLayout& layout,
                                               std::initializer_list<DsField> fields,
                                               std::vector<std::string> summaryFields)
    : TEXLBaseEmitentReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                              layout.sheet, fields),
      layout_(layout),
      proc_(packageProc(layout.proc)),
      summary_(std::move(summaryFields)) {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    OwnResGroups = layout.resGroups;
    AutoFitColumn = true;
    AutoFitColumnName = layout.autoFitColumn;
    // formatCell looks at the service slots' column and the flag column only: the engine makes
    // no text of any other cell for it (a month's transactions are many).
    EXLRptMain().OnFormatCellWanted = [this](reportengine::TEXLReport&,
                                             reportengine::TEXLReportBand&, int, int column) {
        // A column that formatCell starts to examine must be added here too, otherwise its text is
        // not prepared.
        return isColumn(column, layout_.slotColumn) || isColumn(column, layout_.flagColumn);
    };
    EXLRptMain().Dictionary().SetValue("CaptionItog", "");
    // Writes the variables of the still empty summary, so that the dictionary knows their names
    // before any row is loaded. EXLReportBeforeBuild writes the same names again with the real
    // sums.
    summary_.fill(
        [this](const std::string& name, const std::string& value) {
            EXLRptMain().Dictionary().SetValue(name, value);
        },
        reportNumber);
}

// byService_ is decided by identity, not content: any layout object other than kByDate, even an
// equal copy, selects the by-service column list. The fields passed must therefore be
// kByDateFields with kByDate and kByServiceFields with the others.
TEXLEmitentTrnReportDM::TEXLEmitentTrnReportDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder, const TrnLayout& layout,
                                               std::initializer_list<DsField> fields)
    : TEXLTrnSummaryReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                             layout, fields, kSummaryFields),
      byService_(&layout != &kByDate) {}

// Goes straight to the summary base, because its columns and summary fields are its own and the
// loading of TEXLEmitentTrnReportDM does not fit them.
TEXLEmitTrn::TEXLEmitTrn(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder)
    : TEXLTrnSummaryReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                             kVariant2, kVariant2Fields, kVariant2SummaryFields) {
    setObjectName("TEXLEmitTrn");
}

TEXLEmitTrnServicePOS::TEXLEmitTrnServicePOS(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLEmitentTrnReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                             kByServiceAndPos, kByServiceFields) {
    setObjectName("TEXLEmitTrnServicePOS");
}

TEXLEmitTrnService::TEXLEmitTrnService(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder)
    : TEXLEmitentTrnReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                             kByPosAndService, kByServiceFields) {
    setObjectName("TEXLEmitTrnService");
}

// Loads one item's transactions and sums them by service in the same pass, so the rows need not be
// read a second time.
void TEXLEmitentTrnReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseEmitentReportDM::ProcessItem(item);
    proc().param("P_SHOW_CLIENTS").value = core::Variant(std::int64_t(ShowClients ? 1 : 0));
    const char* client = ShowClients ? "CLIENT_NAME" : "";
    // Must match the field list given to the constructor place by place. The client's place is
    // kept even when clients are not shown, so the later indices do not move: AMOUNT is at 7 by
    // date and at 9 by service in either case.
    const std::vector<const char*> columns =
        byService_
            ? std::vector<const char*>{client,      "DATEOF",      "GRAF_NUM",    "ID_SERVICE",
                                       "SERVICE",   "BY_PAY",      "POS_EMITENT", "TERMINAL",
                                       "OPERATION", "AMOUNT",      "PRICE",       "SUMPRICE",
                                       "DISCONT",   "SUMPRICE_WD", "POS_PRICE",   "POS_SUMPRICE"}
            : std::vector<const char*>{client,        "DATEOF",    "GRAF_NUM",    "SERVICE",
                                       "POS_EMITENT", "TERMINAL",  "OPERATION",   "AMOUNT",
                                       "PRICE",       "SUMPRICE",  "DISCONT",     "ID_SERVICE",
                                       "SUMPRICE_WD", "POS_PRICE", "POS_SUMPRICE"};
    // The indices are looked up once, before the load, and not for every row. They are valid for
    // the callback's row because the columns and the fields share one order.
    const std::size_t id = dsIndex("ID_SERVICE"), name = dsIndex("SERVICE"),
                      amount = dsIndex("AMOUNT"), discount = dsIndex("DISCONT"),
                      sum = dsIndex("SUMPRICE"), before = dsIndex("SUMPRICE_WD"),
                      posSum = dsIndex("pos_sumprice");
    loadFor(proc(), *item, columns, [&](const std::vector<core::Variant>& row) {
        // Rows of no service (id 0) are not summed; the POS price is no sum.
        const std::int64_t service = row[id].isNull() ? 0 : row[id].toInt64();
        // The six values follow kSummaryFields. The nullopt holds the place of POS_PRICE, without
        // which the POS sum would land under that name.
        if (service != 0)
            summary().add(service, text(row[name]),
                          {number(row[amount]), number(row[discount]), number(row[sum]),
                           number(row[before]), std::nullopt, number(row[posSum])});
    });
}

// Loads the variant 2 columns and sums four figures per service.
void TEXLEmitTrn::ProcessItem(core::TDBItem* item) {
    TEXLTrnSummaryReportDM::ProcessItem(item);
    const std::size_t id = dsIndex("ID_SERVICE"), name = dsIndex("NAME_SERVICE"),
                      amount = dsIndex("AMOUNT"), before = dsIndex("BEFORE_SUMPRICE"),
                      discount = dsIndex("DISCONT"), sum = dsIndex("SUMPRICE");
    loadFor(proc(), *item,
            {"DATEOF", "EMITENT_POS", "ID_POS", "GRAF_NUM", "NAME_OWNER", "OPERATION", "ID_SERVICE",
             "NAME_SERVICE", "BY_PAY", "AMOUNT", "BEFORE_PRICE", "BEFORE_SUMPRICE", "PRICE",
             "DISCONT", "SUMPRICE"},
            [&](const std::vector<core::Variant>& row) {
                // Unlike in the other reports, a row without a service is summed too: a null id
                // becomes 0 and is added under that id.
                summary().add(row[id].isNull() ? 0 : row[id].toInt64(), text(row[name]),
                              {number(row[amount]), number(row[before]), number(row[discount]),
                               number(row[sum])});
            });
}

// Turns the loaded sums into template variables. The collapse has to precede the fill, which
// writes the summary as it finds it.
void TEXLTrnSummaryReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseEmitentReportDM::EXLReportBeforeBuild(sender);
    summary_.collapse(layout_.variant2 ? std::string(textbank::rrstrOthers.russian)
                                       : textbank::text(textbank::rrstrOthers));
    // Replaces the caption the constructor left blank.
    SetDictValue("CaptionItog", textbank::text(texts::rrstrTotalOfService) + ":");
    summary_.fill(
        [this](const std::string& name, const std::string& value) { SetDictValue(name, value); },
        reportNumber);
    SetNumberFormat(layout_.currencyCells, {}, 2);
    SetNumberFormat(layout_.costCells, {}, 3);
    SetNumberFormat(layout_.amountCells, {}, 1);
    // The cells cleared are a subset of the amount cells, and they are cleared in the template,
    // before the build. The transactions' own amounts stay.
    if (!AmountTotals) clearTemplateCells(layout_.amountTotalCells);
}

// Called while the sheet is being built, for the two columns let through by OnFormatCellWanted.
void TEXLTrnSummaryReportDM::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                        int rowInReport, int column, sheet::Worksheet& report,
                                        const std::string& value) {
    using Type = reportengine::TEXLReportBandType;
    const Type type = band.BandType();
    // The slot is recognised by its template row, since the data rows above shift it in the
    // report, while the height is set on the report row. By date, the test starts at row 21 and
    // stops before 21 + kSlots. A name of spaces alone counts as empty, so its row is closed up
    // too.
    if (type == Type::Summary && isColumn(column, layout_.slotColumn) &&
        rowInTemplate >= layout_.firstSlotRow &&
        rowInTemplate < layout_.firstSlotRow + ServiceSummary::kSlots && core::trim(value).empty())
        report.setRowHeight(rowInReport, 0);
    // The variant 2 group footer is found by its display name, so renaming that band in the
    // template would silently end its formatting.
    const bool flagged = type == Type::MasterData || type == Type::Summary ||
                         (layout_.variant2 && band.GetDisplayName() == "GroupFooter2 - GH2");
    if (flagged && isColumn(column, layout_.flagColumn))
        formatByFlag(report, rowInReport, value, layout_.amountColumn, !layout_.variant2);
}

void TEXLTrnSummaryReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                 sheet::Worksheet& report, int rowCount,
                                                 int colCount) {
    // The flags may go only now: formatCell needed them during the build, and the finished sheet
    // should not show them.
    clearColumn(report, layout_.flagColumn);
    hideColumns(report);
    TEXLBaseEmitentReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// A zero width hides the column but keeps it in place, so the letters of the other columns stay
// valid. The letters F and P are fixed for all three sheets of this class and its descendants,
// whose templates must keep these columns there.
void TEXLEmitentTrnReportDM::hideColumns(sheet::Worksheet& report) {
    if (!ShowClients) report.setColumnWidth(ColumnToIndex("F"), 0);
    if (!PriceWithoutDiscount) report.setColumnWidth(ColumnToIndex("P"), 0);
}

}  // namespace issuerbook
