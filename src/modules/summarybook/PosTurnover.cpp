/*
 * Turns each client's servicing rows from one of four stored procedures into a flat table and
 * builds an Excel report from it. AfterQuery runs once per client and also adds the row's figures
 * to two running tables, by service and by point of sale with service. The before-build step then
 * sets formats, formatCell adjusts or hides rows while they are written, and the after-build step
 * inserts the totals and starts the second workbook. The card and price switches choose both
 * procedure and sheet, so they have to be settled before the run.
 */
#include "PosTurnover.h"

#include "ReportOptions.h"
#include "SummarybookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace summarybook {

namespace {

const char* const kPosOthersId = "-999999999";

}  // namespace

// The sheets "ComPos" and "ComPosPrice": the client's caption and lines by service in rows 23-38,
// the model of the run's totals in 42 of the summary ending in 56, the flag cell in K of the rows
// and of the point of sale's and the card's footers (their formats are the report's own).
const TEXLComPosReportDM::PriceLayout& TEXLComPosReportDM::layout() const {
    // Positional values: sheet, first and last client line, totals row, last summary row, flag
    // column, flagged footers. Rows 23-38 are 16 rows, the caption and 15 service lines. The two
    // lists at the end stay empty because EXLReportBeforeBuild reads them only for a layout of the
    // form's own. These row numbers must move together with the template's rows.
    static const PriceLayout kPos{"ComPos", 23, 38, 42, 56, 11, {2, 3}, {}, {}};
    static const PriceLayout kPosPrice{"ComPosPrice", 23, 38, 42, 56, 11, {2, 3}, {}, {}};
    // A layout of the form's own wins over the price switch.
    return ownLayout_ ? *ownLayout_ : byPrice_ ? kPosPrice : kPos;
}

// The delegated constructor runs first, while ownLayout_ is still null, and selects "ComPos". The
// body then sets the pointer and calls SetByPrice again, which moves the report to the sheet of
// the given layout. The pointer has to be set before that call, since layout() reads it. Only the
// address is kept, so the layout must outlive the report.
TEXLComPosReportDM::TEXLComPosReportDM(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder,
                                       const PriceLayout& layout)
    : TEXLComPosReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)) {
    ownLayout_ = &layout;
    SetByPrice(true);
}

TEXLComPosReportDM::TEXLComPosReportDM(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientPosBalance_(session, &Components(), "ospGetClientPosBalance"),
      ospGetClientPosPriceBalance_(session, &Components(), "ospGetClientPosPriceBalance"),
      ospGetClientCardPosBalance_(session, &Components(), "ospGetClientCardPosBalance"),
      ospGetClientCardPosPriceBalance_(session, &Components(), "ospGetClientCardPosPriceBalance"),
      ospGetClientService_(session, &Components(), "ospGET_CLIENT_SERVICE") {
    setObjectName("TEXLComPosReportDM");
    ospGetClientPosBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_POS_BALANSE");
    ospGetClientPosPriceBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_POS_PRICE_BALANCE");
    ospGetClientCardPosBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_CARD_POS_BALANSE");
    ospGetClientCardPosPriceBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_CARD_POS_PRICE_BLC");
    ospGetClientService_.setProcName("XXX.BALANCEPACK.GET_CLIENT_SERVICE");
    // AfterQuery appends its values without names, so the order of these definitions is a
    // contract: 14 fields here, then the 15 captions, then the figures by column. A field added or
    // moved here needs the same change in the list of values there.
    addFields(DS(),
              {id(), name(120), number("ID_POS"), text("POS_NAME", 140), text("POS_ADDRESS", 100),
               text("GRAF_NUM", 40), text("ID_SERVICE", 40), text("SERVICE", 53), number("AMOUNT"),
               number("BEFORE_SUMPRICE"), number("PRICE"), number("DISCONT"),
               number("AFTER_SUMPRICE"), number("BEFORE_PRICE")});
    for (std::size_t n = 1; n <= ServiceColumns::kCount; ++n)
        DS().addFieldDef(text(("SERVICE_" + std::to_string(n)).c_str(), 40));
    // The prefix is the outer loop, so all columns of one figure stand together before the next
    // figure begins. AfterQuery's nested loop writes in that same order: amount, sum before
    // discount, discount, sum after it.
    for (const char* prefix : kColumnFigures)
        for (std::size_t n = 1; n <= ServiceColumns::kCount; ++n)
            DS().addFieldDef(number((prefix + std::to_string(n)).c_str()));
    dsTotalSrv_.setName("DS_TotalSRV");
    addFields(dsTotalSrv_, {text("id_service", 40), text("service", 60), number("amount"),
                            number("before_sumprice"), number("DISCONT"), number("sumprice")});
    dsExtra_.setName("DSExtra");
    addFields(dsExtra_, {number("ID_POS"), text("ID_SERVICE", 40), text("POS_NAME", 136),
                         text("SERVICE", 53), number("AMOUNT"), number("BEFORE_SUMPRICE"),
                         number("DISCONT"), number("AFTER_SUMPRICE")});
    exlrptMain.Title = " ";
    SetByPrice(false);
}

void TEXLComPosReportDM::SetCardDetail(bool value) {
    cardDetail_ = value;
}

void TEXLComPosReportDM::SetByPrice(bool value) {
    // With a layout of its own the form stays by price even when a caller passes false. The sheet
    // is chosen afterwards because layout() depends on byPrice_.
    byPrice_ = value || ownLayout_;
    exlrptMain.TemplSheet = layout().sheet;
}

void TEXLComPosReportDM::ApplyOptions(const std::vector<std::string>& options) {
    TEXLBaseComReportDM::ApplyOptions(options);
    SetCardDetail(optionFlag(options, "CardDetail", GetTitle()));
}

void TEXLComPosReportDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    for (std::size_t n = 1; n <= ServiceColumns::kCount; ++n) {
        // Gives the names an empty value from the start. CAPTION_CLIENT, for one, gets its text
        // only when the client's lines by service are wanted, and otherwise stays empty.
        SetDictValue("SERVICE_" + std::to_string(n), "");
        for (const char* prefix : kColumnFigures) SetDictValue(prefix + std::to_string(n), "");
    }
    SetDictValue("CaptionItog", "");
    SetDictValue("CAPTION_CLIENT", "");
    exlrptMain.RegisterDataSet("DS", &DS());
    RegisterDataSet("DS_TotalSRV", &dsTotalSrv_);
    dsTotalSrv_.open();
    dsTotalSrv_.setIndexFieldNames("id_service");
    dsExtra_.open();
    dsExtra_.setIndexFieldNames("ID_POS;ID_SERVICE");
    // Without card detail the card's group goes, its footer with it.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        // The band is looked up first, so that a sheet without this group is left as it is.
        if (!cardDetail_ && FindBand("GroupHeader2")) DeleteGroup("GroupHeader2");
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet& report, const std::string& value) {
        formatCell(band, rowInTemplate, rowInReport, columnInReport, report, value);
    };
    exlrptMain.FormatCellWhileWriting = true;
}

void TEXLComPosReportDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // Adds to the groups already set by the base class, which is why the base call comes first.
    SetResGroups(ResGroups() | 0x1F92, 0);
}

void TEXLComPosReportDM::BeforeFillDictionary() {
    for (auto flag : {reportengine::TLegendFlag::lfSignsOfValues,
                      reportengine::TLegendFlag::lfDiscountAsOperationPart,
                      reportengine::TLegendFlag::lfPOS, reportengine::TLegendFlag::lfClient})
        LegendFlags.include(flag);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

// Chooses the procedure from the two switches: card detail on and price off, for example, gives
// GET_CLIENT_CARD_POS_BALANSE. AfterQuery calls this again to find the cursor to read, so neither
// switch may change between running a client's query and reading its rows.
db::Component* TEXLComPosReportDM::GetWorkQuery() {
    if (cardDetail_)
        return byPrice_ ? &ospGetClientCardPosPriceBalance_ : &ospGetClientCardPosBalance_;
    return byPrice_ ? &ospGetClientPosPriceBalance_ : &ospGetClientPosBalance_;
}

void TEXLComPosReportDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    // The same 1 or 0 goes to the service list loaded in AfterQuery, so that the rows and their
    // columns are asked for with the same setting.
    GetspProc()->param("P_SEPARATE_ZQK_TRN").value =
        core::Variant(std::int64_t(UseGoodsTrn ? 1 : 0));
}

// A row per cursor row, its figures also in the column of its service; a service's name stands
// in its column from the client's first row of it on, so that the client's footer (which sees
// the last row) names every service that occurred.
void TEXLComPosReportDM::AfterQuery(core::TDBItem* item) {
    // Has to come before the row loop: columnOf below answers from the list loaded here, and that
    // list belongs to this one client.
    columns_.load(ospGetClientService_, item->key().at(0).toDouble(), ClientKind, DT1(), DT2(), 0,
                  UseGoodsTrn ? 1 : 0, kPosOthersId);
    auto* proc = dynamic_cast<db::StoredProc*>(GetWorkQuery());
    const db::RowSet& rows = proc->cursor("RESULT");
    // The four procedures don't have to return the same columns. A cursor without the card number
    // gives an empty text, and one without prices gives 0, so the record keeps its full length in
    // each case.
    const bool hasCard = rows.columnIndex("GRAF_NUM") >= 0;
    const bool hasPrice = rows.columnIndex("PRICE") >= 0;
    const core::TDBItem::Key& k = item->key();
    constexpr std::size_t kCount = ServiceColumns::kCount;
    std::array<std::string, kCount> captions;
    std::vector<core::Variant> values;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* column) { return rows.value(r, column); };
        const std::string serviceId = value("ID_SERVICE").toString();
        const std::string serviceName = value("SERVICE").toString();
        const std::size_t column = columns_.columnOf(serviceId);
        // Columns count from 0, so with 15 of them the indexes 0-13 carry a service's own name and
        // index 14 the caption for the others. Several services can fall into that last column,
        // hence the common caption instead of the name of one of them.
        captions[column] =
            column + 1 < kCount ? serviceName : textbank::text(textbank::rrstrOthers);
        const core::Variant zero(0.0);
        values = {k.at(0),
                  k.at(1),
                  value("ID_POS"),
                  value("POS_NAME"),
                  value("POS_ADDRESS"),
                  hasCard ? value("GRAF_NUM") : core::Variant(""),
                  core::Variant(serviceId),
                  core::Variant(serviceName),
                  value("AMOUNT"),
                  value("BEFORE_SUMPRICE"),
                  hasPrice ? value("PRICE") : zero,
                  value("DISCONT"),
                  value("AFTER_SUMPRICE"),
                  hasPrice ? value("BEFORE_PRICE") : zero};
        for (const std::string& c : captions) values.emplace_back(c);
        // The order matters twice: it fills the column fields below, and addTo pairs each entry
        // with the field name at the same position.
        const std::array<double, 4> figures = {
            numberOf(value("AMOUNT")), numberOf(value("BEFORE_SUMPRICE")),
            numberOf(value("DISCONT")), numberOf(value("AFTER_SUMPRICE"))};
        // Writes 15 values per figure, with zeros outside the service's column. An amount of 5 in
        // column 2 gives 0, 0, 5 and twelve more zeros, so adding up one column over the client's
        // rows yields that service's total alone.
        for (double figure : figures)
            for (std::size_t n = 0; n < kCount; ++n)
                values.emplace_back(n == column ? figure : 0.0);
        DS().appendRecord(values);

        // Adds to the table's current record, so it may be called only right after a successful
        // locate. The field names must be given in the order of figures.
        auto addTo = [&](data::MemTable& table, const std::vector<const char*>& fields) {
            table.edit();
            for (std::size_t f = 0; f < fields.size(); ++f) {
                data::Field& field = table.fieldByName(fields[f]);
                field.setValue(core::Variant(field.asFloat() + figures[f]));
            }
            table.post();
        };
        if (TotalByPOS) {
            const core::Variant pos(numberOf(value("ID_POS")));
            // Searches by the service's name, while the totals by service below search by its id.
            // Rows of one point of sale with equal service names therefore share a line, which
            // keeps the id of the first of them.
            if (dsExtra_.locate("ID_POS;SERVICE", {pos, core::Variant(serviceName)}))
                addTo(dsExtra_, {"AMOUNT", "BEFORE_SUMPRICE", "DISCONT", "AFTER_SUMPRICE"});
            else
                dsExtra_.appendRecord({pos, core::Variant(serviceId), value("POS_NAME"),
                                       core::Variant(serviceName), core::Variant(figures[0]),
                                       core::Variant(figures[1]), core::Variant(figures[2]),
                                       core::Variant(figures[3])});
        }
        if (TotalByServices) {
            // A row without a service id never opens a line here, though it does stay in the main
            // table and in the totals by point of sale.
            if (dsTotalSrv_.locate("id_service", {core::Variant(serviceId)}))
                addTo(dsTotalSrv_, {"amount", "before_sumprice", "DISCONT", "sumprice"});
            else if (!serviceId.empty())
                dsTotalSrv_.appendRecord({core::Variant(serviceId), core::Variant(serviceName),
                                          core::Variant(figures[0]), core::Variant(figures[1]),
                                          core::Variant(figures[2]), core::Variant(figures[3])});
        }
    }
}

void TEXLComPosReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    baseItemName_.clear();
    // Remembers the name of service "1", because formatCell sees only the written caption in the
    // client's footer and has to recognise the service by it. The name stays empty if that service
    // did not occur. The search moves the table's cursor, so first() puts it back for the build.
    if (DS().locate("ID_SERVICE", {core::Variant("1")}))
        baseItemName_ = DS().fieldByName("SERVICE").asString();
    DS().first();
    if (ownLayout_) {
        for (const auto& [cells, kind] : ownLayout_->formats) SetNumberFormat(cells, {}, kind);
    } else if (byPrice_) {
        SetNumberFormat("E15;E17;E19;E22:E38;E42;E44", {}, 1);
        SetNumberFormat("G15;I15;J15;G17:J17;G19:J19;G22:J22;G24:J38;G42:J42;G44:J44", "F15;H15",
                        3);
    } else {
        SetNumberFormat("F15;F17;F19;F22;F24:F38;F42;F44", {}, 1);
        SetNumberFormat("G15:I15;G17:I17;G19:I19;G22:I22;G24:I38;G42:I42;G44:I44", {}, 3);
    }
    // Without the quantity totals the footers' and the report's quantity cells stay empty.
    static const std::vector<const char*> kQuantityTotals = {"17", "19", "22", "44"};
    if (!ByAmount)
        for (const char* row : ownLayout_ ? ownLayout_->quantityTotals : kQuantityTotals) {
            // Builds a range of one cell, such as "F17:F17" on "ComPos" or "E17:E17" by price.
            const std::string cell = amountColumn() + row;
            SetCellValues(cell + ":" + cell, false, {core::Variant()});
        }
    if (ClientTotalServices)
        SetDictValue("CAPTION_CLIENT", textbank::text(textbank::rrstrTotalIncServices) + ":");
}

// Called for cells as they are written, and acts on three columns only. Column 1 decides on hiding
// rows, the flag column picks the quantity's format in data rows and flagged footers, and the name
// column hides unused service lines and picks the format in the client's footer.
void TEXLComPosReportDM::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                    int rowInReport, int columnInReport, sheet::Worksheet& report,
                                    const std::string& value) {
    const PriceLayout& l = layout();
    const int nameCol = nameColumn();
    const int kFlagColumn = l.flagColumn;
    if (columnInReport != 1 && columnInReport != nameCol && columnInReport != kFlagColumn) return;
    const bool clientLine =
        rowInTemplate >= l.clientLinesFirst && rowInTemplate <= l.clientLinesLast;
    const std::string row = std::to_string(rowInReport);
    if (columnInReport == 1) {
        if (clientLine && !ClientTotalServices) report.setRowHeight(rowInReport, 0);
        // Collapses four rows around the totals' model row, from two above to one below: if it
        // lands in report row 100, rows 98-101 get height 0. The table is also empty when
        // TotalByServices is off, since AfterQuery fills it only with that option.
        if (rowInTemplate == l.totalsRow && dsTotalSrv_.isEmpty())
            for (int r = rowInReport - 2; r <= rowInReport + 1; ++r) report.setRowHeight(r, 0);
        return;
    }
    if (columnInReport == kFlagColumn) {
        const std::string bandName = band.GetDisplayName();
        const bool flagged =
            bandName == "MasterData" ||
            std::any_of(l.flaggedFooters.begin(), l.flaggedFooters.end(),
                        [&](int footer) { return bandName == GetGroupFooterName(footer); });
        if (flagged) SetNumberFormat(amountColumn() + row, {}, value == "1" ? 3 : 1);
        return;
    }
    // A service column that stayed unused for this client has no caption, so its line is
    // collapsed.
    if (clientLine && ClientTotalServices && value.empty()) report.setRowHeight(rowInReport, 0);
    // The check for an empty value matters when service "1" did not occur: baseItemName_ is then
    // empty too and would match every line without a caption.
    if (band.GetDisplayName() == GetGroupFooterName(1))
        SetNumberFormat(amountColumn() + row, {}, !value.empty() && value == baseItemName_ ? 3 : 1);
}

void TEXLComPosReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                             sheet::Worksheet& report, int rowCount, int colCount) {
    const PriceLayout& l = layout();
    // The flags have done their work in formatCell by now and are not meant to be read in the
    // finished sheet.
    clearColumn(report, sheet::columnName(l.flagColumn));
    if (TotalByServices && !dsTotalSrv_.isEmpty()) {
        // The summary is the report's last band: its rows end the report.
        const std::string r = std::to_string(rowCount + l.totalsRow - l.summaryLastRow);
        InsertDataSet(dsTotalSrv_, "A" + r + ":J" + r, false);
    }
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    if (TotalByPOS) buildExtra();
}

// The run's totals by point of sale and service in a workbook of their own, built whatever their
// number: saved beside the report (its name without the extension, "_" and the invoice text)
// when the report is saved, else shown.
void TEXLComPosReportDM::buildExtra() {
    reportengine::TEXLReport& x = extra_;
    prepareSecondReport(x, "ComPosPriceExtraRep", dsExtra_);
    x.CloseTemplateUnsaved = true;
    reportengine::TEXLReportDictionary& d = x.Dictionary();
    d.SetValue("Title", textbank::text(texts::rrstrRepTotalServices));
    d.SetValue("DateCaption", GetDateCaption());
    for (const char* name : {"Emitent", "UserName", "DTReport"})
        d.SetValue(name, mainDictValue(name));
    const std::pair<const char*, const textbank::NamedText*> texts[] = {
        {"resService", &textbank::rrstrService},
        {"resCount", &textbank::rrstrCount},
        {"resPOSCost", &textbank::rrstrPOSCost},
        {"resDiscount", &textbank::rrstrDscnt},
        {"resCostAtDiscount", &textbank::rrstrCostAtDscnt},
        {"resExecutor", &textbank::rrstrExecutor},
        {"resDate", &textbank::rrstrDate},
        {"resTime", &textbank::rrstrTime}};
    for (const auto& [name, id] : texts) d.SetValue(name, textbank::text(*id));

    // The format helpers work on the report set by SetEXLReport, so each callback switches to the
    // second workbook and then back. Without the switch back, later formatting meant for the main
    // report would go to the wrong one.
    x.OnBeforeBuild = [this](reportengine::TEXLReport&) {
        SetEXLReport(&extra_);
        SetNumberFormat("E9", {}, 1);
        SetNumberFormat("F9:H9", {}, 3);
        SetEXLReport(&exlrptMain);
    };
    x.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int,
                            int rowInReport, int columnInReport, sheet::Worksheet&,
                            const std::string& value) {
        // Column 9 is this sheet's flag cell, I. It picks the format of the quantity in E and is
        // cleared after the build.
        if (columnInReport != 9 || band.GetDisplayName() != "MasterData") return;
        SetEXLReport(&extra_);
        SetNumberFormat("E" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
        SetEXLReport(&exlrptMain);
    };
    x.OnAfterBuild = [](reportengine::TEXLReport&, sheet::Worksheet& report, int, int) {
        clearColumn(report, "I");
    };
    std::string target;
    if (!FileName().empty()) {
        std::filesystem::path file(FileName());
        // The extension is taken before it is cut off, so that the suffix lands in front of it:
        // "pos.xlsx" becomes "pos_", the invoice text and ".xlsx". Only the last extension is cut,
        // so other dots in the name stay.
        const std::string extension = file.extension().string();
        file.replace_extension();
        target = file.string() + "_" + textbank::text(texts::rrstrInvoice) + extension;
    }
    x.Show(target);
    x.CloseTemplateUnsaved = false;
}

// "ComCardTotalPrice": the client's caption and lines by service in rows 30-46, the model of the
// run's totals in 49 of the summary ending in 63, the flag cell in L of the rows and of the
// price's and the service's footers.
const TEXLComPosReportDM::PriceLayout& TEXLComTotalPriceDM::priceLayout() {
    // Static, because the base class keeps a pointer to it for the report's whole life. Unlike the
    // two sheets above, this one lists its own quantity totals and formats, and
    // EXLReportBeforeBuild applies those instead of its built-in cells.
    static const PriceLayout layout{
        "ComCardTotalPrice",
        30,
        46,
        49,
        63,
        12,
        {4, 5},
        {"23", "26", "29", "51"},
        {{"E18;E20;E23;E26;E29;E51", 1},
         {"G16;I16;J16;G18;I18;J18;G20:J20;G23:J23;G26:J26;G29:J29;G31:J45;G51:J51", 3},
         {"F16;F18;H16;H18", 2}}};
    return layout;
}

// Everything particular to this form comes from the layout handed to the base class. priceLayout()
// is static and so can be called before the base part of the object exists.
TEXLComTotalPriceDM::TEXLComTotalPriceDM(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLComPosReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         priceLayout()) {
    setObjectName("TEXLComTotalPriceDM");
}

}  // namespace summarybook
