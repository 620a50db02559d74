/*
 * Turns each client's cursor of card transactions into report rows, and fits one build routine to
 * two template sheets through a table of cell positions. AfterQuery appends the rows to DS and,
 * with TotalByServices set, adds the same figures to ds2_, which holds one record per service.
 * EXLReportBeforeBuild then formats and cuts the template and works out flagColumn_, which the
 * OnFormatCell handler reads during the build and EXLReportAfterBuild uses to clear that column.
 * The two concrete classes only pass a Layout and set an object name.
 */
#include "CardTrnPos.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <cmath>

namespace summarybook {

namespace {

// Static because the base class keeps a reference to the layout, which has to outlive the report
// object.
const TEXLComCardTrnPOSBase::Layout* byCard() {
    static const TEXLComCardTrnPOSBase::Layout layout{
        "CardTrnPOS", 12,        'G',  'H',  'I', {'J', 'K', 'L', 'M'},
        'O',          "H13:H14", 18,   'F',  'I', "B16:I18",
        "A20:O30",    30,        true, false};
    return &layout;
}

// The columns here stand one letter to the right of the by-card ones, so the shared code must take
// every column letter from the layout.
const TEXLComCardTrnPOSBase::Layout* byClient() {
    static const TEXLComCardTrnPOSBase::Layout layout{
        "CardTrnPOS2", 11,        'H', 'I',   'J', {'K', 'L', 'M', 'N'}, 'P', "I12", 16, 'G', 'J',
        "B14:J16",     "A19:P26", 26,  false, true};
    return &layout;
}

// Serves columns A to Z only, as a layout keeps a column in one char.
std::string col(char c) {
    return std::string(1, c);
}

// A null becomes an empty text, so callers can trim and join without testing for it.
std::string textOf(const core::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace

TEXLComCardTrnPOSBase::TEXLComCardTrnPOSBase(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder, const Layout& layout)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      layout_(layout),
      ospGetClientCardTrnPos_(session, &Components(), "ospGET_CLIENT_CARD_TRN_POS") {
    ospGetClientCardTrnPos_.setProcName("XXX.BALANCEPACK.GET_CLIENT_CARD_TRN_POS");
    // AfterQuery appends its values by position: a field added or moved here needs the same change
    // there.
    addFields(DS(),
              {id(), name(100), text("CONTRACT", 255), dateTime("DATE_OF"),
               number("TIME_OF"),  // the time of day as a fraction of a day
               text("CARDGRAFNUM", 40), text("CARD_OWNER", 40), text("EMT_NAME", 100),
               number("POS_NUMBER"), text("POS_ADDRESS", 100), number("ID_SERVICE"),
               text("SERVICE_NAME", 40), number("AMOUNT"), number("AFTER_PRICE"),
               number("AFTER_DISCOUNT"), number("AFTER_SUMPRICE"), text("POS_FULL_NAME", 120)});
    ds2_.setName("DS_2");
    addFields(ds2_, {integer("ID_SERVICE"), text("SERVICE", 50), number("AMOUNT"),
                     number("DISCOUNT"), number("SUMPRICE")});
    exlrptMain.Title = " ";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TEXLComCardTrnPOSBase::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = layout_.sheet;
    RegisterDataSet("DS_2", &ds2_);
    ds2_.close();
    ds2_.open();
    // The index lists the services by id instead of in the order the transactions brought them.
    ds2_.setIndexFieldNames("ID_SERVICE");
    SetDictValue("ClientName", "");
    // Without the turnover by service the summary starts below its block.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        // The option is read when the handler runs, so it may still be set after InitDataModule.
        if (!TotalByServices) SetBandRange("Summary", layout_.summaryWithoutTotals);
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // A mark of "1" gives this row's quantity format 3, any other value format 1. The quantity
        // column lies left of the point-of-sale columns, so its designed letter still holds after
        // some of those are deleted, while the mark's own column has to be taken from flagColumn_.
        if (columnInReport == flagColumn_ && band.GetDisplayName() == "MasterData")
            SetNumberFormat(col(layout_.quantity) + std::to_string(rowInReport), {},
                            value == "1" ? 3 : 1);
    };
}

void TEXLComCardTrnPOSBase::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x7F36, 0);
}

db::Component* TEXLComCardTrnPOSBase::GetWorkQuery() {
    return &ospGetClientCardTrnPos_;
}

void TEXLComCardTrnPOSBase::PrepareReport() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfEmitent);
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    ds2_.close();
    ds2_.open();
    TEXLBaseComReportDM::PrepareReport();
    // DATE_OF holds the day without the time, so a client's rows of one day are ordered by service
    // and not by hour. The other layout sets no index here.
    if (layout_.orderedByClientDate) DS().setIndexFieldNames("ID;DATE_OF;ID_SERVICE");
}

// Runs after the procedure was executed for one client; the item's key gives the client's id, name
// and contract in that order.
void TEXLComCardTrnPOSBase::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = ospGetClientCardTrnPos_.cursor("PDATASET");
    // A contract of blanks counts as none, which keeps a bare caption without a number out of the
    // report.
    const std::string contract = core::trim(textOf(item->key().at(2)));
    const core::Variant contractText =
        contract.empty() ? core::Variant("")
                         : core::Variant(textbank::text(textbank::rrstrContract) + ": " + contract);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* column) { return rows.value(r, column); };
        // A null figure counts as 0, so it can be stored and summed like the rest.
        auto number = [&](const char* column) {
            return value(column).isNull() ? 0.0 : value(column).toDouble();
        };
        const std::string owner = textOf(value("CARD_OWNER"));
        core::Variant ownerText("");
        // Trimming serves only the test for blanks; the name itself is stored as it came.
        if (!core::trim(owner).empty())
            ownerText = core::Variant(layout_.ownerCaptioned
                                          ? textbank::text(textbank::rrstrHolder) + ": " + owner
                                          : owner);
        core::Variant date, time;
        if (!value("DATE_OF").isNull()) {
            // The serial's whole part is the day and its fraction the time: 45000.75 gives day
            // 45000 and 0.75, which is 18:00. Without a date both fields stay null.
            const double serial = value("DATE_OF").toDateTime().serial();
            date = core::Variant(core::DateTime(std::floor(serial)));
            time = core::Variant(serial - std::floor(serial));
        }
        DS().appendRecord({item->key().at(0), item->key().at(1), contractText, date, time,
                           value("CARDGRAFNUM"), ownerText, value("EMT_NAME"),
                           core::Variant(number("POS_NUMBER")), value("POS_ADDRESS"),
                           core::Variant(number("ID_SERVICE")), value("SERVICE_NAME"),
                           core::Variant(number("AMOUNT")), core::Variant(number("AFTER_PRICE")),
                           core::Variant(number("AFTER_DISCOUNT")),
                           core::Variant(number("AFTER_SUMPRICE")), value("POS_FULL_NAME")});
        if (!TotalByServices) continue;
        // The cursor's number is rounded to an integer because ds2_ keys its records by an integer
        // field; a null service falls under 0.
        const std::int64_t service = std::llround(number("ID_SERVICE"));
        // The first row of a service creates its record with the name, later ones only add:
        // amounts 10 and 5 of one service leave a single record with 15.
        if (ds2_.locate("ID_SERVICE", {core::Variant(service)})) {
            ds2_.edit();
            for (auto [field, add] : {std::pair{"AMOUNT", number("AMOUNT")},
                                      {"DISCOUNT", number("AFTER_DISCOUNT")},
                                      {"SUMPRICE", number("AFTER_SUMPRICE")}})
                ds2_.fieldByName(field).setValue(
                    core::Variant(ds2_.fieldByName(field).asFloat() + add));
            ds2_.post();
        } else {
            ds2_.appendRecord(
                {core::Variant(service), value("SERVICE_NAME"), core::Variant(number("AMOUNT")),
                 core::Variant(number("AFTER_DISCOUNT")), core::Variant(number("AFTER_SUMPRICE"))});
        }
    }
}

void TEXLComCardTrnPOSBase::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    const Layout& l = layout_;
    const std::string master = std::to_string(l.masterRow);
    // The formats run from the transaction's row down to the last footer row: "H13:H14" with row
    // 12 gives H12:H14, and "I12" with row 11 gives I11:I12.
    const std::string footerLast = std::to_string(sheet::Range::parse(l.quantityTotals).lastRow);
    SetNumberFormat(col(l.price) + master, {}, 2);
    SetNumberFormat(col(l.quantity) + master + ":" + col(l.quantity) + footerLast, {}, 1);
    SetNumberFormat(col(l.sum) + master + ":" + col(l.sum) + footerLast, {}, 3);
    const std::string totals = std::to_string(l.totalsRow);
    SetNumberFormat(col(l.quantity) + totals, {}, 1);
    SetNumberFormat(col(l.sum) + totals, {}, 3);
    sheet::Worksheet* t = sender.TemplateSheet();
    sheet::Worksheet* report = sender.ReportSheet();
    if (!ServiceCount) {
        const sheet::Range cells = sheet::Range::parse(l.quantityTotals);
        for (int row = cells.firstRow; row <= cells.lastRow; ++row)
            t->setText(row, cells.firstColumn, "");
    }
    // Only the heights are set to 0 here; the OnLayout handler makes the summary band start below
    // this block.
    if (!TotalByServices) {
        const sheet::Range block = sheet::Range::parse(l.totalsBlock);
        for (int row = block.firstRow; row <= block.lastRow; ++row) report->setRowHeight(row, 0);
    }
    const bool shown[] = {ShowPosNum, ShowPosName, ShowPosAddress, ShowEmitent};
    // Done before any column is deleted, while the layout's letters still name the designed
    // columns.
    for (int i = 0; i < 4; ++i)
        if (!shown[i]) setColumnWidth(sender, col(l.posColumns[std::size_t(i)]), 0);
    // The hidden point-of-sale columns go, right to left; the flag column moves left with them.
    flagColumn_ = ColumnToIndex(col(l.flag));
    // Going from the right keeps the letters of the columns still to be deleted valid. With name
    // and address hidden in the by-card layout, L goes first and then K, and the flag moves from O
    // to M.
    for (int i = 3; i >= 0; --i)
        if (!shown[i]) {
            DeleteColumn(col(l.posColumns[std::size_t(i)]));
            --flagColumn_;
        }
}

void TEXLComCardTrnPOSBase::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    // The marks were needed only while cells were formatted, so they go once the build is over.
    clearColumn(report, ColumnName(flagColumn_));
    if (TotalByServices && !ds2_.isEmpty()) {
        // The summary is the report's last band: its rows end the report.
        const std::string r = std::to_string(rowCount + layout_.totalsRow - layout_.summaryLast);
        // With 100 report rows in the by-card layout the service line is row 100 + 18 - 30 = 88.
        // Its columns lie left of the deleted ones, so their letters are unchanged.
        InsertDataSet(ds2_, col(layout_.totalsFirst) + r + ":" + col(layout_.totalsLast) + r,
                      false);
    }
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

TEXLComCardTrnPOS::TEXLComCardTrnPOS(QObject* owner, db::Session* session, std::string schema,
                                     data::DataSet* list, std::string moduleFolder)
    : TEXLComCardTrnPOSBase(owner, session, std::move(schema), list, std::move(moduleFolder),
                            *byCard()) {
    setObjectName("TEXLComCardTrnPOS");
}

TEXLComCardTrnPOS2::TEXLComCardTrnPOS2(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder)
    : TEXLComCardTrnPOSBase(owner, session, std::move(schema), list, std::move(moduleFolder),
                            *byClient()) {
    setObjectName("TEXLComCardTrnPOS2");
}

}  // namespace summarybook
