/*
 * Fills and lays out a report of client services by price. GetWorkQuery picks one of two
 * procedures by the card detail flag, PrepareQuery sets its switches, and AfterQuery copies the
 * cursor into DS() and, on request, sums the same rows in dsExtra_. During the build the cell
 * handler sets number formats from a flag column and collects client footer rows, which
 * EXLReportAfterBuild turns into page breaks. Only then is the second workbook set up from
 * dsExtra_. The options and group switches have to be set before the queries and the layout run,
 * since both read them.
 */
#include "PriceTurnover.h"

#include "ReportOptions.h"
#include "SummarybookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace summarybook {

namespace {

// A row of the template, not of the finished report: OnFormatCell compares it with rowInTemplate.
// It has to follow the template if rows are added above the client's footer.
constexpr int kClientFooterRow = 20;

}  // namespace

TEXLComPriceReportDM::TEXLComPriceReportDM(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientPriceBalance_(session, &Components(), "ospGetClientPriceBalance"),
      ospGetClientCardPriceBalance_(session, &Components(), "ospGetClientCardPriceBalance") {
    setObjectName("TEXLComPriceReportDM");
    ospGetClientPriceBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_PRICE_BALANCE");
    ospGetClientCardPriceBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_CARD_PRICE_BALANCE");
    // AfterQuery appends its values by position, so these fourteen fields and the list there must
    // keep the same order. OC_CONTRACT holds the finished caption, not the bare contract text of
    // the cursor.
    addFields(DS(),
              {id(), name(100), text("GRAF_NUM", 40), number("ID_SERVICE"), text("SERVICE", 200),
               number("AMOUNT"), number("BEFORE_PRICE"), number("BEFORE_SUMPRICE"), number("PRICE"),
               number("DISCONT"), number("AFTER_SUMPRICE"), text("card_holder", 255),
               text("OC_CONTRACT", 4000), text("OC_CONTRACT_FOOTER", 255)});
    dsExtra_.setName("DSExtra");
    // The order matters here too: the totals are appended by position. SUMPRICE takes the cursor's
    // AFTER_SUMPRICE.
    addFields(dsExtra_,
              {number("ID_SERVICE"), number("PRICE"), text("SERVICE", 200), number("AMOUNT"),
               number("BEFORE_SUMPRICE"), number("DISCONT"), number("SUMPRICE")});
    exlrptMain.Title = " ";
    exlrptMain.TemplSheet = "ComPrice";
}

void TEXLComPriceReportDM::ApplyOptions(const std::vector<std::string>& options) {
    TEXLBaseComReportDM::ApplyOptions(options);
    // This flag decides both which procedure runs and whether GroupHeader3 stays, so the query and
    // the layout agree on the card detail.
    SetCardDetail(optionFlag(options, "CardDetail", GetTitle()));
    POSPrice = optionFlag(options, "ExpReport", GetTitle());
}

void TEXLComPriceReportDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    dsExtra_.open();
    // The same two fields are the key AfterQuery locates by, so the totals come out ordered by
    // service and then by price.
    dsExtra_.setIndexFieldNames("SERVICE;PRICE");
    // The groups not asked for go, each header with its footer.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        const std::pair<bool, const char*> groups[] = {{groupByContract_, "GroupHeader2"},
                                                       {cardDetail_, "GroupHeader3"},
                                                       {cardHolderWithHistory_, "GroupHeader4"},
                                                       {avgServicePrice_, "GroupHeader5"}};
        // FindBand comes first, so a header that is not there is passed over instead of being
        // deleted.
        for (const auto& [kept, header] : groups)
            if (!kept && FindBand(header)) DeleteGroup(header);
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet&, const std::string& value) {
        // The handler is called cell by cell; testing for column 1 records each client footer once
        // and not once per column.
        if (columnInReport == 1 && ClientNewPage && rowInTemplate == kClientFooterRow)
            clientFooterRows_.push_back(rowInReport);
        if (columnInReport != 13) return;  // M, the flag column
        const std::string name = band.GetDisplayName();
        static const char* const kBands[] = {"MasterData",
                                             "GroupFooter1 - GH1",
                                             "GroupFooter2 - GH2",
                                             "GroupFooter3 - GH3",
                                             "GroupFooter4 - GH4",
                                             "GroupFooter5 - GH5",
                                             "Summary"};
        // The flag in M decides the format of the quantity in F of the same row: "1" in M57 gives
        // F57 format 3, any other value gives it format 1. Bands outside the list, such as the
        // headers, keep their own format.
        if (std::find(std::begin(kBands), std::end(kBands), name) != std::end(kBands))
            SetNumberFormat("F" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
    };
    exlrptMain.FormatCellWhileWriting = true;
}

void TEXLComPriceReportDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The bits are added with OR, so the groups chosen by the base class stay on.
    SetResGroups(ResGroups() | 0x1E02, 0);
}

void TEXLComPriceReportDM::BeforeFillDictionary() {
    // The flags go in before the base call, so that they are already set when the base class does
    // its part.
    for (auto flag : {reportengine::TLegendFlag::lfSignsOfValues,
                      reportengine::TLegendFlag::lfDiscountAsOperationPart,
                      reportengine::TLegendFlag::lfClient})
        LegendFlags.include(flag);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

db::Component* TEXLComPriceReportDM::GetWorkQuery() {
    // PrepareQuery compares the chosen procedure with these members by address, and AfterQuery
    // asks here again for the cursor. cardDetail_ must therefore not change between the two calls.
    return cardDetail_ ? &ospGetClientCardPriceBalance_ : &ospGetClientPriceBalance_;
}

void TEXLComPriceReportDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc* proc = GetspProc();
    // The switches are passed as the integers 1 and 0, not as booleans.
    auto set = [proc](const char* name, bool value) {
        proc->param(name).value = core::Variant(std::int64_t(value ? 1 : 0));
    };
    set("P_SEPARATE_FIX_PRICE", SplitByFixPrice);
    // P_IS_CARD_HOLDER is set for the card procedure alone; the other switches go to both.
    if (proc == &ospGetClientCardPriceBalance_) set("P_IS_CARD_HOLDER", cardHolderWithHistory_);
    set("P_SEPARATE_ZQK_TRN", UseGoodsTrn);
    set("P_GROUP_BY_CONTRACT", groupByContract_);
}

// A row per cursor row with the contract's captions; the run's totals by service and price.
void TEXLComPriceReportDM::AfterQuery(core::TDBItem* item) {
    // Both procedures GetWorkQuery can return are StoredProc objects, so the cast yields a valid
    // pointer.
    auto* proc = dynamic_cast<db::StoredProc*>(GetWorkQuery());
    const db::RowSet& rows = proc->cursor("RESULT");
    // A column the cursor lacks has a negative index. Its field then gets an empty string, so one
    // record layout serves both procedures.
    const bool hasCard = rows.columnIndex("GRAF_NUM") >= 0;
    const bool hasHolder = rows.columnIndex("CARD_HOLDER") >= 0;
    const core::TDBItem::Key& k = item->key();
    const std::string noContract = textbank::text(textbank::rrstrNoContract);
    const std::string total = textbank::text(textbank::rrstrTotal);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* column) { return rows.value(r, column); };
        const std::string contract = value("OC_CONTRACT").toString();
        std::string caption, footer;
        // Only a text exactly equal to the textbank's caption counts as no contract. For a
        // contract "15" the header caption becomes the contract word followed by "15", and the
        // footer the total word, the lowercased "to contract" text and "15".
        if (contract == noContract) {
            caption = noContract;
            footer = total + " " + core::lowerCase(noContract);
        } else {
            caption = textbank::text(textbank::rrstrContract) + " " + contract;
            footer = total + " " + core::lowerCase(textbank::text(textbank::rrstrToContract)) +
                     " " + contract;
        }
        DS().appendRecord({k.at(0), k.at(1), hasCard ? value("GRAF_NUM") : core::Variant(""),
                           value("ID_SERVICE"), value("SERVICE"), value("AMOUNT"),
                           value("BEFORE_PRICE"), value("BEFORE_SUMPRICE"), value("PRICE"),
                           value("DISCONT"), value("AFTER_SUMPRICE"),
                           hasHolder ? value("CARD_HOLDER") : core::Variant(""),
                           core::Variant(caption), core::Variant(footer)});
        // The detail row above is stored either way; only the summing below depends on the option.
        if (!TotalByPrices) continue;
        // One totals row is kept per service and price over all clients. Amounts 10 and 5 of a
        // service at price 50 become one row with 15, while the same service at price 52 starts a
        // second row. ID_SERVICE stays that of the first row met.
        if (dsExtra_.locate("SERVICE;PRICE", {value("SERVICE"), value("PRICE")})) {
            dsExtra_.edit();
            // Field of dsExtra_ on the left, cursor column on the right; the names differ only for
            // the discounted sum.
            const std::pair<const char*, const char*> sums[] = {
                {"AMOUNT", "AMOUNT"},
                {"BEFORE_SUMPRICE", "BEFORE_SUMPRICE"},
                {"DISCONT", "DISCONT"},
                {"SUMPRICE", "AFTER_SUMPRICE"}};
            for (const auto& [field, column] : sums) {
                data::Field& f = dsExtra_.fieldByName(field);
                f.setValue(core::Variant(f.asFloat() + numberOf(value(column))));
            }
            dsExtra_.post();
        } else {
            dsExtra_.appendRecord({value("ID_SERVICE"), value("PRICE"), value("SERVICE"),
                                   value("AMOUNT"), value("BEFORE_SUMPRICE"), value("DISCONT"),
                                   value("AFTER_SUMPRICE")});
        }
    }
}

void TEXLComPriceReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // The rows are collected anew in each build; leftovers of an earlier one would put page breaks
    // in the wrong places.
    clientFooterRows_.clear();
    SetNumberFormat("F14:F20", "F22", 1);
    SetNumberFormat("G14:K20", "H22:K22", 3);
    // These four cells lie inside G14:K20, so this call has to come after the one above, which
    // would otherwise put format 3 back on them.
    SetNumberFormat("G14;I14;G15;I15", {}, 2);
    // Without quantity totals the total cells of column F are emptied before the build; F14 and
    // F15 are left as they are.
    if (!ByAmount)
        for (const char* cell : {"F16:F16", "F17:F17", "F20:F20", "F22:F22"})
            SetCellValues(cell, false, {core::Variant()});
}

void TEXLComPriceReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                               sheet::Worksheet& report, int rowCount,
                                               int colCount) {
    // The flags in M have done their work in OnFormatCell by now and should not show in the
    // finished sheet.
    clearColumn(report, "M");
    // A page break after each client's footer but the last.
    if (ClientNewPage)
        for (std::size_t i = 0; i + 1 < clientFooterRows_.size(); ++i)
            report.addRowBreak(clientFooterRows_[i] + 1);
    // A width of 0 hides the price column but keeps the letters of the columns after it, on which
    // the fixed cell addresses rely.
    if (!POSPrice) setColumnWidth(sender, "G", 0);
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    if (TotalByPrices) prepareExtra();
}

// The second workbook: the run's totals by service and price on the sheet ComPosExtra, with the
// report's print settings; the window builds it.
void TEXLComPriceReportDM::prepareExtra() {
    reportengine::TEXLReport& x = extra_;
    prepareSecondReport(x, "ComPosExtra", dsExtra_);
    x.PrintOnBuild = exlrptMain.PrintOnBuild;
    x.PrintCopies = exlrptMain.PrintCopies;
    x.PrinterName = exlrptMain.PrinterName;
    reportengine::TEXLReportDictionary& d = x.Dictionary();
    d.SetValue("Title1", textbank::text(texts::rrstrRepTotalPricesTurnoverPrice));
    d.SetValue("DateCaption", GetDateCaption());
    // Taken from the main report's dictionary, so both workbooks carry the same issuer, user and
    // report time. This is why the setup waits until the main report is built.
    d.SetValue("Emitent1", mainDictValue("Emitent"));
    d.SetValue("UserName1", mainDictValue("UserName"));
    d.SetValue("DTReport1", mainDictValue("DTReport"));
    const std::pair<const char*, const textbank::NamedText*> texts[] = {
        {"resService", &textbank::rrstrService},
        {"resCount", &textbank::rrstrCount},
        {"resPrice", &texts::rrstrPrice},
        {"resPOSCost", &textbank::rrstrPOSCost},
        {"resDiscount", &textbank::rrstrDscnt},
        {"resCostAtDiscount", &textbank::rrstrCostAtDscnt},
        {"resTotal", &textbank::rrstrTotal},
        {"resTotalReport", &textbank::rrstrTotalReport},
        {"resExecutor", &textbank::rrstrExecutor},
        {"resDate", &textbank::rrstrDate},
        {"resTime", &textbank::rrstrTime}};
    for (const auto& [name, id] : texts) d.SetValue(name, textbank::text(*id));
    x.OnBeforeBuild = [this](reportengine::TEXLReport& sender) {
        // SetNumberFormat acts on the report last chosen with SetEXLReport, so the second one is
        // selected for these calls and the main one put back at once. SetCellValuesOf is given its
        // report and needs no switch.
        SetEXLReport(&extra_);
        SetNumberFormat("F12", {}, 1);
        SetNumberFormat("G9", {}, 2);
        SetNumberFormat("H9:J10", "H12:J12", 3);
        SetEXLReport(&exlrptMain);
        if (!ByAmount)
            for (const char* cell : {"F10:F10", "F12:F12"})
                SetCellValuesOf(sender, cell, false, {core::Variant()});
    };
    x.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int,
                            int rowInReport, int columnInReport, sheet::Worksheet&,
                            const std::string& value) {
        if (columnInReport != 12) return;  // L, the flag column
        const std::string name = band.GetDisplayName();
        // Quantities are formatted by the flag only in detail rows and the first group's footer;
        // the switch to extra_ and back is needed here as well.
        if (name != "MasterData" && name != "GroupFooter1 - GH1") return;
        SetEXLReport(&extra_);
        SetNumberFormat("F" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
        SetEXLReport(&exlrptMain);
    };
    x.OnAfterBuild = [](reportengine::TEXLReport&, sheet::Worksheet& report, int, int) {
        clearColumn(report, "L");
    };
}

}  // namespace summarybook
