/*
 * Gathers servicing per client and service, on request also per payment kind and card, and fits a
 * sheet template to what was gathered. AfterQuery appends a client's rows to DS and also feeds
 * totals_, for the whole report, and balances_, per client. Both must be complete when
 * EXLReportBeforeBuild runs, since it inserts template rows according to their size and leaves the
 * counts in totalRows_ and blockRows_ for layout. During the build balanceValue supplies the
 * balance cells, while formatCell formats them and collects the rows that EXLReportAfterBuild
 * deletes.
 */
#include "ServiceTurnover.h"

#include "AccountingTexts.h"
#include "ReportOptions.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "reportengine/TEXLReportBand.h"

#include "core/Format.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace summarybook {

namespace {

const char* const kServiceOthersId = "999999999";
// balanceValue puts this text into a cell and formatCell recognises it there, so it must never
// equal a real currency name or figure.
const char* const kDeleteMark = "RecordForDeleteMark";
// The client footer as designed: its total on row 21, a spacer on 22; the blocks follow.
constexpr int kFooterFirst = 21;
// Template rows of the client footer beyond this one belong to balance blocks; formatCell tells
// them apart by it.
constexpr int kFooterLast = 22;
// Row numbers as designed, before insertions; layout adds the inserted rows to them.
constexpr int kSummaryFirst = 24;
constexpr int kSummaryLast = 35;

// The figures of a balance block: its caption and the field of CLIENT_SELLING it shows; the
// first five on the left (B, F), the last four on the right of rows 2 to 5 (G, J).
struct Figure {
    textbank::NamedText caption;
    const char* field;
};

// The position decides the place: entries 0 to 4 fill the left side from the block's first row, 5
// to 8 the right side from its second. Apart from service_name, which balanceValue answers with
// the currency's name, the field names must equal the keys readBalance stores, since an unknown
// key shows as 0.
std::vector<Figure> serviceFigures() {
    return {{texts::rrstr_Currency, "service_name"},
            {texts::rrstr_fmt_IncBlncOnDate, "amount_on_begin"},
            {textbank::rrstr_stt_Replenished, "amount_written_on"},
            {texts::rrstr_stt_ChargedOff, "amount_written_off"},
            {texts::rrstrServed, "amount_selling"},
            {texts::rrstrCreditOnTerminal, "terminal_credit"},
            {texts::rrstr_DRRealized, "amount_os"},
            {texts::rrstrDRRealizedOS, "amount_posponed"},
            {texts::rrstr_fmt_OutBlncOnDate, "amount_on_end"}};
}

}  // namespace

TEXLComServiceReportDM::TEXLComServiceReportDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospServiceBalance_(session, &Components(), "ospGET_CLIENT_SERVICE_BALANSE"),
      ospServiceBalance2_(session, &Components(), "ospGET_CLIENT_SERVICE_BALANSE_2"),
      ospCardServiceBalance_(session, &Components(), "ospGET_CLIENT_CARD_SRV_BALANSE"),
      ospCardServiceBalance2_(session, &Components(), "ospGET_CLIENT_CARD_SRV_BALANSE_2"),
      stprocClientSelling_(session, &Components(), "stprocClientSelling") {
    setObjectName("TEXLComServiceReportDM");
    ospServiceBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_SERVICE_BALANSE");
    ospServiceBalance2_.setProcName("XXX.BALANCEPACK.GET_CLIENT_SERVICE_BALANSE_2");
    ospCardServiceBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_CARD_SRV_BALANSE");
    ospCardServiceBalance2_.setProcName("XXX.BALANCEPACK.GET_CLIENT_CARD_SRV_BALANSE_2");
    stprocClientSelling_.setProcName("XXX.BALANCEPACK.CLIENT_SELLING");
    // AfterQuery appends its values by position, so a change to this order must be made there too.
    // AFTER_PRICE is text so that a price of 0 can be shown as an empty cell.
    addFields(DS(), {id(), name(120), text("OKPO", 20), text("GRAF_NUM", 40), number("ID_SERVICE"),
                     text("SERVICE", 200), number("AMOUNT"), text("AFTER_PRICE", 50),
                     number("BEFORE_SUMPRICE_CL"), number("BEFORE_SUMPRICE_TO"), number("DISCONT"),
                     number("AFTER_SUMPRICE"), number("ID_PAY"), text("NAME_PAY", 20),
                     text("OWNER", 200)});
    exlrptMain.Title = " ";
}

void TEXLComServiceReportDM::ApplyOptions(const std::vector<std::string>& options) {
    TEXLBaseComReportDM::ApplyOptions(options);
    SetCardDetail(optionFlag(options, "CardDetail", GetTitle()));
}

void TEXLComServiceReportDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComService";
    // Stays empty unless insertTotals sets the heading.
    SetDictValue("CaptionItog", "");
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    exlrptMain.OnGetFieldValue = [this](reportengine::TEXLReport&, const std::string& field,
                                        core::Variant& value) { balanceValue(field, value); };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet& report, const std::string& value) {
        formatCell(band, rowInTemplate, rowInReport, columnInReport, report, value);
    };
}

void TEXLComServiceReportDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E02, 0);
}

void TEXLComServiceReportDM::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfDiscountAsOperationPart);
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

std::unique_ptr<core::TDBItem> TEXLComServiceReportDM::CreateDBItem(data::DataSet*,
                                                                    data::DataSet* list) {
    // AfterQuery reads the key by position: 0 is the id, which also keys balances_, 1 the name and
    // 2 the OKPO value.
    core::TDBItem::Key key{core::Variant(listNumber(*list, "id")),
                           core::Variant(listText(*list, NameField().c_str())),
                           core::Variant(listText(*list, "okpo"))};
    const std::string caption = listText(*list, "caption");
    return std::make_unique<core::TDBItem>(std::move(key), caption, caption);
}

db::Component* TEXLComServiceReportDM::GetWorkQuery() {
    // CardDetail chooses the pair of procedures and SplitByPayment the one within it. With both
    // on, the query is GET_CLIENT_CARD_SRV_BALANSE_2.
    if (CardDetail) return SplitByPayment ? &ospCardServiceBalance2_ : &ospCardServiceBalance_;
    return SplitByPayment ? &ospServiceBalance2_ : &ospServiceBalance_;
}

void TEXLComServiceReportDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc* proc = GetspProc();
    // The flags go to the procedure as the numbers 1 and 0, under the same four names whichever
    // form is in use.
    auto set = [proc](const char* name, bool value) {
        proc->param(name).value = core::Variant(double(value ? 1 : 0));
    };
    set("P_SEPARATE_ZQK_TRN", UseGoodsTrn);
    set("P_SEPARATE_FIX_PRICE", SplitByFixPrice);
    set("P_DISCONT", FixPriceDiscount);
    set("P_ALL_SERVICE", AllServices);
}

// For the range 100 to 200, a sum of -150 passes with mark 1 and 150 passes with any other mark.
// Both bounds are included, yet 0 fails even when from is 0, because the sign is tested strictly.
bool TEXLComServiceReportDM::DebitInRange(double sum, int mark, int from, int to) {
    if (mark == 1) return sum < 0 && from <= -sum && -sum <= to;
    return sum > 0 && from <= sum && sum <= to;
}

void TEXLComServiceReportDM::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = GetspProc()->cursor("RESULT");
    // A client without rows appears nowhere in the report, and its balance is not read.
    if (rows.empty()) return;
    const double client = item->key().at(0).toDouble();
    // The range is tested on the sum over all of the client's rows, before anything is stored. A
    // client outside it is thus missing from DS, from the totals by service and from the balances
    // alike.
    if (DebitRangeOn) {
        double sum = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) sum += numberOf(rows.value(r, "AMOUNT"));
        const core::Variant mark = PARAM_PACK().variable("MARK");
        if (!DebitInRange(sum, mark.isNull() ? 0 : int(mark.toInt64()), DebitFrom, DebitTo)) return;
    }
    // The forms of the procedure may return different columns, so the optional ones are looked up
    // first and replaced by an empty text or 0 when absent.
    const bool hasCard = rows.columnIndex("GRAF_NUM") >= 0;
    const bool hasPay = rows.columnIndex("ID_PAY") >= 0;
    const bool hasOwner = CardDetail && rows.columnIndex("OWNER") >= 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* column) { return rows.value(r, column); };
        const double price = numberOf(value("AFTER_PRICE"));
        // The order is used twice: for the fields of DS below, and for the columns F, G, H, J and
        // K that insertTotals fills from the totals.
        const double serviceFigures[] = {
            numberOf(value("AMOUNT")), numberOf(value("BEFORE_SUMPRICE_CL")),
            numberOf(value("BEFORE_SUMPRICE_TO")), numberOf(value("DISCONT")),
            numberOf(value("AFTER_SUMPRICE"))};
        // One value per field, in the order in which the constructor defined them.
        DS().appendRecord(
            {item->key().at(0), item->key().at(1), item->key().at(2),
             hasCard ? core::Variant(value("GRAF_NUM").toString()) : core::Variant(""),
             value("ID_SERVICE"), value("SERVICE"), core::Variant(serviceFigures[0]),
             core::Variant(price == 0 ? std::string()
                                      : core::FloatToStr(price, exlrptMain.Locale())),
             core::Variant(serviceFigures[1]), core::Variant(serviceFigures[2]),
             core::Variant(serviceFigures[3]), core::Variant(serviceFigures[4]),
             core::Variant(hasPay ? double(value("ID_PAY").toInt64()) : 0.0),
             hasPay ? value("NAME_PAY") : core::Variant(""),
             hasOwner ? value("OWNER") : core::Variant("")});
        // The totals are keyed by the service's name, so rows of one service that differ by
        // client, card or payment kind run together into one line.
        totals_.add({std::to_string(value("ID_SERVICE").toInt64()),
                     value("SERVICE").toString(),
                     {serviceFigures[0], serviceFigures[1], serviceFigures[2], serviceFigures[3],
                      serviceFigures[4]}});
    }
    // The entry in balances_ also marks the client as read; without the test a client met again
    // would have its currencies appended a second time.
    if (ShowClientIndicators && !balances_.count(client)) readBalance(client);
}

// The client's balance indicators, once per client; sales shown with the installation's sign.
void TEXLComServiceReportDM::readBalance(double client) {
    db::StoredProc& proc = stprocClientSelling_;
    proc.param("P_CLIENT_ID").value = core::Variant(client);
    proc.param("P_WHO").value = core::Variant(std::int64_t(ClientKind));
    proc.param("P_BEGIN_DATE").value = core::Variant(DT1());
    proc.param("P_END_DATE").value = core::Variant(DT2());
    proc.execute();
    const core::Variant mark = PARAM_PACK().variable("MARK");
    // A missing or zero MARK turns the sign, so sales of 25 are stored as -25; with any other
    // value they stay 25. Only amount_selling is treated this way.
    const double sign = !mark.isNull() && mark.toInt64() != 0 ? 1 : -1;
    const db::RowSet& rows = proc.cursor("RESULT");
    // Creates the entry even when the procedure returned no rows, so such a client still counts as
    // read.
    std::vector<BalanceRow>& list = balances_[client];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        BalanceRow row;
        row.currencyId = rows.value(r, "currency_id").toInt64();
        row.currencyName = rows.value(r, "currency_name").toString();
        for (const char* f :
             {"amount_on_begin", "amount_on_end", "amount_on_now", "amount_written_on",
              "amount_written_off", "amount_posponed", "amount_os"})
            row.figures[f] = numberOf(rows.value(r, f));
        row.figures["amount_selling"] = numberOf(rows.value(r, "amount_selling")) * sign;
        // Stored under a shorter key than the column's name; serviceFigures refers to the short
        // one.
        row.figures["terminal_credit"] = numberOf(rows.value(r, "amount_terminal_credit"));
        // Keeps the first name seen for currency 1. formatCell has only the cell's text to go by
        // and compares it with this name to choose the money format.
        if (row.currencyId == 1 && baseItemName_.empty()) baseItemName_ = row.currencyName;
        list.push_back(std::move(row));
    }
}

void TEXLComServiceReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // These addresses are the designed rows, so the formats are set before rows are inserted
    // below.
    SetNumberFormat("F17;F19;F21;F24", {}, 1);
    SetNumberFormat("G15:K15;G17:K17;G19:K19;G21:K21", "G24:K24", 3);
    SetNumberFormat("I15", {}, 2);
    // A column of width 0 is hidden but keeps its letter, so the addresses to its right stay
    // valid.
    if (!SplitByFixPrice) setColumnWidth(sender, "I", 0);
    if (!ForFirms) setColumnWidth(sender, "E", 0);
    sender.CloseTemplateUnsaved = true;
    // The totals go in first, at row 24 as designed. The balance blocks are then inserted above
    // them, at row 23, and push them down; in the reverse order row 24 would fall inside the
    // blocks.
    if (CommonServiceTotal) insertTotals(sender);
    if (ShowClientIndicators) insertBalanceBlocks(sender);
}

// The report's turnover by service, as values, above the grand total: a heading and a row per
// service (the 15th and later folded into "others").
void TEXLComServiceReportDM::insertTotals(reportengine::TEXLReport& sender) {
    // Folding must come before the rows are counted, and it leaves at most 15 of them.
    totals_.fold(kServiceOthersId, textbank::text(textbank::rrstrOthers));
    SetDictValue("CaptionItog", textbank::text(textbank::rrstrTotalOfService) + ":");
    // With nothing to show no rows are inserted and totalRows_ keeps its value, so layout does not
    // widen the band for them.
    if (totals_.rows().empty()) return;
    sheet::Worksheet& t = *sender.TemplateSheet();
    const int r = kSummaryFirst;
    // One row more than the services, for the heading: four services take rows 24 to 28, and the
    // designed row 24 moves to 29.
    t.insertRows(r, int(totals_.rows().size()) + 1);
    t.setText(r, ColumnToIndex("D"), "#CaptionItog");
    int row = r;
    for (const ServiceTotal& s : totals_.rows()) {
        ++row;
        t.setText(row, ColumnToIndex("D"), s.name);
        const char* columns[] = {"F", "G", "H", "J", "K"};
        for (std::size_t i = 0; i < s.sums.size(); ++i)
            t.setNumber(row, ColumnToIndex(columns[i]), s.sums[i]);
        const std::string n = std::to_string(row);
        SetNumberFormat("F" + n, {}, s.id == "1" ? 3 : 1);
        SetNumberFormat("G" + n + ":H" + n, "J" + n + ":K" + n, 3);
    }
    // Heading included, as layout needs the number of rows inserted.
    totalRows_ = int(totals_.rows().size()) + 1;
}

// Blocks of six rows below the client's total, each able to show one currency: captions in B
// and G, the values in F and J read through the field-value event, the sixth row a spacer. As
// many blocks as the client with the most currencies fills, at most ten: a block no client fills
// would only be deleted from every client after the build.
void TEXLComServiceReportDM::insertBalanceBlocks(reportengine::TEXLReport& sender) {
    sheet::Worksheet& t = *sender.TemplateSheet();
    const std::vector<Figure> list = serviceFigures();
    // The captions of the opening and closing balance take the period's first and last date. The
    // field is compared as std::string, since comparing the bare pointers would compare addresses,
    // not text.
    auto caption = [&](std::size_t i) {
        const Figure& f = list[i];
        const core::FormatSettings& fs = sender.Locale();
        if (f.field == std::string("amount_on_begin"))
            return textbank::format(f.caption, {core::FormatDateTime("dd.mm.yyyy", DT1(), fs)});
        if (f.field == std::string("amount_on_end"))
            return textbank::format(f.caption, {core::FormatDateTime("dd.mm.yyyy", DT2(), fs)});
        return textbank::text(f.caption);
    };
    // Clients with 1, 3 and 12 currencies lead to ten blocks. There is at least one block even
    // when no balance was read; its rows then receive the delete mark.
    int blocks = 1;
    for (const auto& [client, rows] : balances_)
        blocks = std::max(blocks, std::min(int(rows.size()), kBalanceBlocks));
    blockRows_ = blocks * kBlockRows;
    // Goes in directly below row 22: two blocks take rows 23 to 34, the second starting at 29.
    t.insertRows(kFooterLast + 1, blockRows_);
    for (int b = 1; b <= blocks; ++b) {
        const int top = kFooterLast + 1 + (b - 1) * kBlockRows;
        // The part after "#" must keep the form that balanceValue takes apart, for example
        // BAL2_amount_os.
        const std::string ref = "#BAL" + std::to_string(b) + "_";
        for (int i = 0; i < 5; ++i) {
            t.setText(top + i, ColumnToIndex("B"), caption(std::size_t(i)));
            t.setText(top + i, ColumnToIndex("F"), ref + list[std::size_t(i)].field);
            // A default only: formatCell sets the format again in the built rows, where the
            // client's currency is known.
            SetNumberFormat("F" + std::to_string(top + i), {}, 1);
        }
        // Starts at the second row, because the first holds only the currency's name; row i shows
        // entry i + 4, so 5 to 8.
        for (int i = 1; i < 5; ++i) {
            t.setText(top + i, ColumnToIndex("G"), caption(std::size_t(i + 4)));
            t.setText(top + i, ColumnToIndex("J"), ref + list[std::size_t(i + 4)].field);
            SetNumberFormat("J" + std::to_string(top + i), {}, 1);
        }
        // The spacer needs a field of its own in F, so that it too gets the delete mark when its
        // block is unused.
        t.setText(top + 5, ColumnToIndex("F"), ref + "END");
    }
}

void TEXLComServiceReportDM::layout() {
    // The card group and the payment group are dropped when not asked for; the lookup avoids
    // deleting a band that is not there.
    if (!CardDetail && FindBand("GroupHeader3")) DeleteGroup("GroupHeader3");
    if (!SplitByPayment && FindBand("GroupHeader2")) DeleteGroup("GroupHeader2");
    // With four services (5 rows) and two blocks (12 rows) the footer becomes A21:L34 and the
    // Summary A36:L52. The start of the Summary moves by the blocks alone, because the rows of the
    // totals lie inside that band.
    const int shift = totalRows_ + blockRows_;
    if (blockRows_)
        SetBandRange(GetGroupFooterName(1), "A" + std::to_string(kFooterFirst) + ":L" +
                                                std::to_string(kFooterLast + blockRows_));
    if (shift)
        SetBandRange("Summary", "A" + std::to_string(kSummaryFirst + blockRows_) + ":L" +
                                    std::to_string(kSummaryLast + shift));
}

// "BAL<n>_<field>": the field of the footer's client's n-th currency; the mark for a block the
// client has no currency for, so that its rows are deleted after the build.
void TEXLComServiceReportDM::balanceValue(const std::string& field, core::Variant& value) {
    // Other fields are left untouched, so value keeps what it came with.
    if (!ShowClientIndicators || !core::startsWithText(field, "BAL")) return;
    // The first underscore ends the block number, as the field names contain underscores
    // themselves: BAL2_amount_os gives 2 and amount_os. Text that is no number gives 0 from atoi
    // and is caught by the range test below.
    const std::size_t underscore = field.find('_');
    if (underscore == std::string::npos) return;
    const int block = std::atoi(field.substr(3, underscore - 3).c_str());
    const std::string name = field.substr(underscore + 1);
    // The footer shows the group's last record: its client.
    const double client = DS().fieldByName("ID").asFloat();
    // The lookup needs exactly the same double as the key; both come from the item's key, one of
    // them by way of the ID field.
    const auto found = balances_.find(client);
    const std::vector<BalanceRow>* rows = found == balances_.end() ? nullptr : &found->second;
    if (!rows || block < 1 || block > int(rows->size())) {
        value = core::Variant(kDeleteMark);
        return;
    }
    const BalanceRow& row = (*rows)[std::size_t(block - 1)];
    if (name == "END") {
        value = core::Variant("");
        // The tenth block's last cell is where a client with more currencies than blocks is
        // noticed: with 12, ten are shown and the client is noted for the message under the
        // report. The search keeps a client from being listed twice if the cell is asked for
        // again.
        if (block == kBalanceBlocks && rows->size() > std::size_t(kBalanceBlocks)) {
            const std::string who = "[" + core::FloatToStr(client, exlrptMain.Locale()) + "] " +
                                    DS().fieldByName("Name").asString();
            if (std::find(tooManyCurrencies_.begin(), tooManyCurrencies_.end(), who) ==
                tooManyCurrencies_.end())
                tooManyCurrencies_.push_back(who);
        }
    } else if (name == "service_name") {
        value = core::Variant(row.currencyName);
    } else {
        // A figure that was not stored shows as 0.
        const auto figure = row.figures.find(name);
        value = core::Variant(figure == row.figures.end() ? 0.0 : figure->second);
    }
}

void TEXLComServiceReportDM::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                        int rowInReport, int columnInReport,
                                        sheet::Worksheet& report, const std::string& value) {
    // Called for every cell of the report: only the flag column L and the values' column F
    // matter, and the band's name is asked only there. The formats go to the built rows alone:
    // the template's rows of the same numbers are still to be filled.
    static const int f = ColumnToIndex("F"), l = ColumnToIndex("L");
    if (columnInReport != f && columnInReport != l) return;
    auto format = [&report, this](const std::string& range, bool money) {
        report.setNumberFormat(sheet::Range::parse(range),
                               money ? GetCostFormat() : GetAmountFormat());
    };
    const std::string bandName = band.GetDisplayName();
    // Column L serves only as a flag here: the text 1 puts the row's quantity in the cost format,
    // anything else in the amount format. EXLReportAfterBuild clears the column afterwards.
    if (bandName == "MasterData" && columnInReport == l) {
        format("F" + std::to_string(rowInReport), core::trim(value) == "1");
        return;
    }
    // Past this point there are only block rows. Template rows 23, 29, 35 and so on start a block
    // and carry the currency's name, from which the format of the four rows below is chosen.
    if (columnInReport != f || rowInTemplate <= kFooterLast || bandName != GetGroupFooterName(1))
        return;
    // The row is only noted, since deleting it during the build would shift the rows still to come
    // and make the numbers already collected wrong.
    if (value == kDeleteMark) {
        rowsToDelete_.push_back(rowInReport);
        return;
    }
    // A block's currency cell: money in the cost format, other currencies in the amount format.
    if ((rowInTemplate - kFooterLast - 1) % kBlockRows == 0)
        format("F" + std::to_string(rowInReport + 1) + ":J" + std::to_string(rowInReport + 4),
               !baseItemName_.empty() && value == baseItemName_);
}

void TEXLComServiceReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                 sheet::Worksheet& report, int rowCount,
                                                 int colCount) {
    clearColumn(report, "L");
    // The numbers were collected during the build, so no row may be inserted or removed before
    // this call.
    report.deleteRowSet(rowsToDelete_);
    if (!tooManyCurrencies_.empty()) {
        std::string list;
        for (const std::string& s : tooManyCurrencies_) list += (list.empty() ? "" : "; ") + s;
        // Measured after the deletion, so the message stands two rows below the last row that
        // remains, or on row 1 of an empty sheet.
        const auto used = report.usedRange();
        report.setText(used ? used->lastRow + 2 : 1, 1,
                       textbank::format(texts::rstrMoreCurrenciesThanBlocks,
                                        {std::to_string(kBalanceBlocks), list}));
    }
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
