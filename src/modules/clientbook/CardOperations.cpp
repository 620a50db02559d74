/*
 * Turns each client's cursor rows into dataset records and, in the same pass, adds the rows that
 * name a service into sums by service and prices. Before the build those sums become the lines of
 * the totals table; while the sheet is built, a cell event notes where the template's totals line
 * has landed; after it the table is written there, or its designed block is deleted. The steps
 * depend on that order, since they hand over through sums_, table_ and totalsRow_. The discount
 * option also picks the template sheet, so cell addresses and totals columns must follow it.
 */
#include "CardOperations.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/Package.h"
#include "db/RowSet.h"

#include "core/Rounding.h"
#include "core/TDBItem.h"

#include <cmath>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using reportengine::TEXLReportBandType;

// The summary's totals block as designed: its heading, captions and data line, from D to L.
constexpr int kTotalsHeadRow = 26, kTotalsCaptionRow = 27, kTotalsLineRow = 28;
// D is 4 and L is 12, nine columns, one for each value of TotalColumn. The designed column of a
// value is therefore 4 plus the value: Vat is 8 and stands in 12, which is L.
constexpr int kTotalsFirstColumn = 4, kTotalsLastColumn = 12;

// A cursor text, empty when null.
V textOrEmpty(const V& v) {
    return V(v.isNull() ? std::string() : v.toString());
}

// The totals' columns (designed from D in this order) a build shows.
enum class TotalColumn { Service, Price, PriceOnPos, Amount, Sum3, Sum4, Discount, CostOnPos, Vat };

// The list keeps the order of the enum, so the columns shown close up from D without changing
// places. With VAT and no discount it is Service, Price, Amount, Sum3, Sum4, Vat: six columns, D
// to I.
std::vector<TotalColumn> totalColumns(bool discount, bool vat) {
    std::vector<TotalColumn> c = {TotalColumn::Service, TotalColumn::Price};
    if (discount) c.push_back(TotalColumn::PriceOnPos);
    c.insert(c.end(), {TotalColumn::Amount, TotalColumn::Sum3, TotalColumn::Sum4});
    if (discount) c.insert(c.end(), {TotalColumn::Discount, TotalColumn::CostOnPos});
    if (vat) c.push_back(TotalColumn::Vat);
    return c;
}

}  // namespace

// The sum already contains the tax, so the divisor is rate + 100 and not 100: at 20 percent a sum
// of 120 holds 20 * 120 / 120 = 20. A zero rate gives zero.
double VatOf(double rate, double sum) {
    return core::roundMoney(rate * sum / (rate + 100));
}

TdmEXLCardClientsOperations::TdmEXLCardClientsOperations(QObject* owner, db::Session* session,
                                                         std::string schema, data::DataSet* list,
                                                         std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "CardClientsOperations", "BALANCEPACK.GET_CARD_CLIENT_OPERATIONS"),
      ospClientBalance_(session, &Components(), "ospClientBalance") {
    setObjectName("TdmEXLCardClientsOperations");
    ospClientBalance_.setProcName("XXX.BALANCEPACK.BALANCE_OF_CLIENT");
    // AfterQuery appends its values by position, so a field added, dropped or moved here needs the
    // same change in its appendRecord list.
    addFields({{"ID", F::Integer},
               {"CLIENT_NAME", F::String, 120},
               {"CONTRACT", F::String, 255},
               {"REST", F::Float},
               {"GRAFNUM", F::String, 50},
               {"CARD_HOLDER", F::String, 50},
               {"ID_OPERATION", F::Integer},
               {"OPERATION", F::String, 50},
               {"DATEOF", F::DateTime},
               {"AFTER_SUMPRICE_1", F::Float},
               {"AFTER_SUMPRICE_2", F::Float},
               {"ID_POS", F::String, 255},
               {"ID_SERVICE", F::Integer},
               {"SERVICE", F::String, 40},
               {"AMOUNT", F::Float},
               {"PRICE", F::Float},
               {"AFTER_SUMPRICE_3", F::Float},
               {"AFTER_SUMPRICE_4", F::Float},
               {"DISCOUNT", F::Float},
               {"PRICE_ON_POS", F::Float},
               {"COST_ON_POS", F::Float},
               {"NDS", F::Float},
               {"POS_ADDRESS", F::String, 255},
               {"sel", F::Integer}});
}

void TdmEXLCardClientsOperations::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    AutoFitColumn = true;
    AutoFitColumnName = "D";
    // The holder's own group is wanted just with the holder history; without it the holder stays
    // in the card's line, which the cell event below then leaves alone.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        if (!FUseHolderHistory) DeleteGroup("GroupHeader3");
    };
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, core::Variant& value) {
        // With the holder history the holder stands in its own line, not in the card's.
        if (FUseHolderHistory && rowInTemplate == 12 && column == sheet::columnNumber("E"))
            value = V();
        // How far down the sheet the line lands depends on the data above it, so its row is caught
        // while it is written. The test on column D makes one cell of the line set it.
        if (column == kTotalsFirstColumn && band.BandType() == TEXLReportBandType::Summary &&
            rowInTemplate == kTotalsLineRow)
            totalsRow_ = rowInReport;
    };
    // The marker column Z: money's quantity in the cost format.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int column, sheet::Worksheet&,
                                     const std::string& value) {
        // The quantity stands in M on the discount sheet and in L on the other. A marker of "1"
        // means the quantity is itself money and gets format kind 3, the rest get kind 1.
        // EXLReportAfterBuild empties the marker column later.
        if (band.BandType() != TEXLReportBandType::MasterData || column != 26) return;
        SetNumberFormat(std::string(FShowDiscount ? "M" : "L") + std::to_string(rowInReport), {},
                        value == "1" ? 3 : 1);
    };
}

void TdmEXLCardClientsOperations::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The groups are added to those the base class has set, not put in their place.
    SetResGroups(ResGroups() | 0x3E1Au, 0);
}

void TdmEXLCardClientsOperations::DoFillDictionary() {
    // The two sheets differ in their columns. The addresses in EXLReportBeforeBuild and the
    // quantity column in OnFormatCell branch on the same option and must be changed together with
    // the sheet.
    exlrptMain.TemplSheet = FShowDiscount ? "CardClientsOperations2" : "CardClientsOperations";
    TEXLAmountReport::DoFillDictionary();
}

void TdmEXLCardClientsOperations::PrepareReport() {
    // AfterQuery keeps adding to the sums client after client, so without this a second run on the
    // same object would count the first run's lines again.
    sums_.clear();
    TEXLAmountReport::PrepareReport();
}

void TdmEXLCardClientsOperations::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // These two parameters are this report's own, set on top of what the base class fills in. The
    // holder history goes as 1 or 0, the transaction type as it stands, -1 by default.
    proc_.param("P_USE_HOLDER_HISTORY").value = V(std::int64_t(FUseHolderHistory ? 1 : 0));
    proc_.param("P_ONLINE_TRN_TYPE").value = V(std::int64_t(FOnlineTrnType));
}

void TdmEXLCardClientsOperations::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("DATASET");
    const V contract(FShowContract ? textbank::text(textbank::rrstrContract) + ": " +
                                         item->key().at(5).toString()
                                   : std::string());
    // The client's opening money balance, asked on its first row only.
    V rest;
    // Each cursor row gives one record, then adds to the totals if it names a service. A client
    // without rows gives no record and asks for no balance.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* field) { return rows.value(r, field); };
        if (r == 0)
            rest = clientMoneyOver(ospClientBalance_, V(double(idOf(item).toInt64())),
                                   item->key().at(kKeyWho), DT1(), DT2(), "P_AMOUNT_ON_BEGIN");
        // Null and zero differ here: a sum of zero still marks a sale at a point of sale, and just
        // when both sums are null are the name and address left empty.
        const bool atPos = !v("AFTER_SUMPRICE_3").isNull() || !v("AFTER_SUMPRICE_4").isNull();
        V pos, address;
        if (atPos) {
            pos = textOrEmpty(FShowPOSAddress ? v("POS_NAME") : v("ID_POS"));
            // Without the addresses their column is hidden, and empty.
            address = FShowPOSAddress ? textOrEmpty(v("POS_ADDRESS")) : V(std::string());
        } else {
            pos = address = V(std::string());
        }
        // With the discounts the third sum takes whichever of the two is set, and the fourth
        // column is free for the money returned. If the third is null and the fourth is 50, the
        // record gets 50 and RETURNED_TO_POS with the discounts, null and 50 without them.
        V sum3 = v("AFTER_SUMPRICE_3");
        if (sum3.isNull() && FShowDiscount) sum3 = v("AFTER_SUMPRICE_4");
        const V sum4 = FShowDiscount ? v("RETURNED_TO_POS") : v("AFTER_SUMPRICE_4");
        // The values must stand in the order of the constructor's addFields, since nothing here
        // names the field a value goes to.
        DS().appendRecord({idOf(item),
                           captionOf(item),
                           contract,
                           rest,
                           textOrEmpty(v("GRAF_NUM")),
                           textOrEmpty(v("CARD_HOLDER")),
                           v("ID_OPERATION"),
                           textOrEmpty(v("OPERATION")),
                           v("DATEOF"),
                           v("AFTER_SUMPRICE_1"),
                           v("AFTER_SUMPRICE_2"),
                           pos,
                           v("ID_SERVICE"),
                           textOrEmpty(v("SERVICE")),
                           v("AMOUNT"),
                           v("PRICE"),
                           sum3,
                           sum4,
                           v("DISCOUNT"),
                           v("PRICE_ON_POS"),
                           v("COST_ON_POS"),
                           v("NDS"),
                           address,
                           v("SEL")});
        // Rows without a service, such as moves of money, are printed in the report but have no
        // place in a table by service.
        if (v("SERVICE").isNull()) continue;
        // The totals by service and price (and the point of sale's price with the discounts);
        // every line of a key adds what it printed.
        const double price = core::roundMoney(numberOrZero(v("PRICE")));
        // Prices are rounded before they become part of the key, so that differences below a
        // kopeck do not split a line. Without the discounts the price is simply repeated, and rows
        // that differ in the point of sale's price alone fall together.
        const double posPrice =
            FShowDiscount ? core::roundMoney(numberOrZero(v("PRICE_ON_POS"))) : price;
        // A new key starts from zero sums. The map keeps its keys sorted by service and then by
        // price, and EXLReportBeforeBuild relies on that to find a service's prices side by side.
        Sums& s = sums_[{v("ID_SERVICE").toInt64(), price, posPrice}];
        s.name = v("SERVICE").toString();
        s.amount += numberOrZero(v("AMOUNT"));
        const double own = numberOrZero(v("AFTER_SUMPRICE_3")) +
                           (FShowDiscount ? numberOrZero(v("AFTER_SUMPRICE_4")) : 0.0);
        s.sum3 += own;
        s.sum4 += numberOrZero(sum4);
        s.discount += numberOrZero(v("DISCOUNT"));
        s.costOnPos += numberOrZero(v("COST_ON_POS"));
        // The sum the tax is taken from is gathered here, and VatOf is applied to it once per
        // price line, not row by row.
        s.vatBase += v("AFTER_SUMPRICE_3").isNull() ? numberOrZero(v("AFTER_SUMPRICE_4"))
                                                    : numberOrZero(v("AFTER_SUMPRICE_3"));
        s.rate = numberOrZero(v("NDS"));
    }
}

void TdmEXLCardClientsOperations::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // Zero means that no totals line has been met; it is reset so that a row from an earlier build
    // is not used on this sheet.
    totalsRow_ = 0;
    SetNumberFormat("F16;F18;F20;F22;F24;G16;G18;G20;G22;G24", {}, 3);
    SetNumberFormat("E28;F28", {}, 2);
    // The discount sheet has one more column before the quantity, so the same figures stand one
    // letter further right: the quantity in M and not L.
    if (FShowDiscount) {
        SetNumberFormat("K16:L16", {}, 2);
        SetNumberFormat("M18;M20;M22;M24", {}, 1);
        SetNumberFormat("N16;N18;N20;N22;N24;O16;O18;O20;O22;O24", {}, 3);
        SetNumberFormat("P16;P18;P20;P22;P24;Q16;Q18;Q20;Q22;Q24", {}, 3);
    } else {
        SetNumberFormat("L18;L20;L22;L24", {}, 1);
        SetNumberFormat("M16;M18;M20;M22;M24;N16;N18;N20;N22;N24", {}, 3);
        SetNumberFormat("K16", {}, 2);
    }
    SetSummaryDataInfo(textbank::text(textbank::rrstrNote), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
    SetSummaryDataInfo(textbank::text(texts::rrstr_smb_SignsOfValues4) + " " +
                           PARAM_PACK().execFunc("GET_MAIN_MES").toString(),
                       3);
    // The point of sale: its name and address, or its number alone (the address column goes).
    if (FShowPOSAddress) {
        SetDictValue("POS", textbank::text(texts::rrstrPOSName));
    } else {
        SetDictValue("POS", textbank::text(texts::rrstrPOSNum));
        // A width of zero hides the address column without moving the columns after it, so the
        // other addresses in this class still hold. It is done on both sheets, and either may be
        // absent.
        const int address = sheet::columnNumber("I");
        for (sheet::Worksheet* s : {sender.TemplateSheet(), sender.ReportSheet()})
            if (s) s->setColumnWidth(address, 0);
        if (sender.ReportSheet())
            sender.ReportSheet()->setColumnWidth(sheet::columnNumber("H"), 13.57);
    }
    // The totals table: per service its heading, a line per price and its total, then the
    // period's total; none without a line naming a service.
    table_.clear();
    // An empty table is the sign by which EXLReportAfterBuild removes the designed block. The
    // check also guards rbegin() below, which needs at least one entry.
    if (!FServicesTotal || sums_.empty()) return;
    // The period's total takes the id of the last service, since writeTotals picks the quantity
    // format by it. With services 1 and 5 it carries 5 and is printed as a quantity, with service
    // 1 alone as money.
    TotalLine all{std::get<0>(sums_.rbegin()->first), 2,
                  textbank::text(texts::rrstrTotalForPeriod) + ":"};
    // The inner loop moves the same iterator on, so the outer one has no step of its own. Two
    // prices of one service and one of another give 4 + 3 lines and the period's total, 8 in all.
    for (auto it = sums_.begin(); it != sums_.end();) {
        const std::int64_t service = std::get<0>(it->first);
        table_.push_back({service, 0, it->second.name});
        TotalLine total{service, 2, textbank::text(textbank::rrstrTotal) + ":"};
        for (; it != sums_.end() && std::get<0>(it->first) == service; ++it) {
            const Sums& s = it->second;
            TotalLine line{service,
                           1,
                           {},
                           std::get<1>(it->first),
                           std::get<2>(it->first),
                           s.amount,
                           s.sum3,
                           s.sum4,
                           s.discount,
                           s.costOnPos,
                           VatOf(s.rate, s.vatBase)};
            table_.push_back(line);
            // The totals add the tax already rounded on each line, so they agree with what is
            // printed. Two lines of 2.00 at 20 percent give 0.33 + 0.33 = 0.66, where the tax on
            // 4.00 at once would be 0.67.
            for (TotalLine* t : {&total, &all}) {
                t->amount += line.amount;
                t->sum3 += line.sum3;
                t->sum4 += line.sum4;
                t->discount += line.discount;
                t->costOnPos += line.costOnPos;
                t->vat += line.vat;
            }
        }
        table_.push_back(total);
    }
    table_.push_back(all);
}

// `at` is the report row of the template's data line; the captions stand one row above it and the
// heading two. The table must not be empty.
void TdmEXLCardClientsOperations::writeTotals(sheet::Worksheet& report, int at) {
    const std::vector<TotalColumn> columns = totalColumns(FShowDiscount, FShowVat);
    // The captions of the columns shown, side by side from D; the rest of the block cleared.
    const int caption = at - (kTotalsLineRow - kTotalsCaptionRow);
    // Captions and styles are read before anything is cleared, because the columns close up and a
    // caption may be written over one that is still needed.
    std::vector<std::pair<std::string, sheet::StyleId>> captions;
    for (TotalColumn c : columns) {
        const int from = kTotalsFirstColumn + int(c);
        captions.emplace_back(report.displayText(caption, from), report.style(caption, from));
    }
    const sheet::StyleId lineStyle = report.style(at, kTotalsFirstColumn + 1);
    const sheet::StyleId nameStyle = report.style(at, kTotalsFirstColumn);
    const int last = kTotalsFirstColumn + int(columns.size()) - 1;
    const int head = at - (kTotalsLineRow - kTotalsHeadRow);
    report.unmerge(sheet::Range{head, kTotalsFirstColumn, head, kTotalsLastColumn});
    report.clear(sheet::Range{caption, kTotalsFirstColumn, at, kTotalsLastColumn});
    report.merge(sheet::Range{head, kTotalsFirstColumn, head, last});
    for (std::size_t i = 0; i < columns.size(); ++i) {
        report.setText(caption, kTotalsFirstColumn + int(i), captions[i].first);
        report.setStyle(caption, kTotalsFirstColumn + int(i), captions[i].second);
    }
    // The designed data line takes the first line of the table, so 8 lines need 7 new rows.
    // Inserting them moves down whatever stands below.
    if (table_.size() > 1) report.insertRows(at + 1, int(table_.size()) - 1);
    int row = at;
    for (const TotalLine& l : table_) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int column = kTotalsFirstColumn + int(i);
            // The style is set before the checks that skip a cell, so the empty cells of headings
            // and totals look like the rest of the table.
            report.setStyle(row, column, i == 0 ? nameStyle : lineStyle);
            const TotalColumn c = columns[i];
            if (c == TotalColumn::Service) {
                report.setText(row, column, l.name);
                continue;
            }
            // A heading has no figures, a total no prices.
            const bool price = c == TotalColumn::Price || c == TotalColumn::PriceOnPos;
            if (l.level == 0 || (price && l.level == 2)) continue;
            double value = 0;
            switch (c) {
                case TotalColumn::Price:
                    value = l.price;
                    break;
                case TotalColumn::PriceOnPos:
                    value = l.priceOnPos;
                    break;
                case TotalColumn::Amount:
                    value = l.amount;
                    break;
                case TotalColumn::Sum3:
                    value = l.sum3;
                    break;
                case TotalColumn::Sum4:
                    value = l.sum4;
                    break;
                case TotalColumn::Discount:
                    value = l.discount;
                    break;
                case TotalColumn::CostOnPos:
                    value = l.costOnPos;
                    break;
                case TotalColumn::Vat:
                    value = l.vat;
                    break;
                case TotalColumn::Service:
                    break;
            }
            report.setNumber(row, column, value);
            // Service 1 is money, so its quantity is printed in the cost format. The quantities of
            // the other services get the amount format, and prices the currency format.
            const std::string format = price ? GetCurrencyFormat()
                                       : c == TotalColumn::Amount && l.service != 1
                                           ? GetAmountFormat()
                                           : GetCostFormat();
            report.setNumberFormat(sheet::Range::cell(row, column), format);
        }
        ++row;
    }
}

void TdmEXLCardClientsOperations::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                      sheet::Worksheet& report, int rowCount,
                                                      int colCount) {
    clearColumn(report, "Z");
    // Nothing is touched when no totals line was met. With an empty table three rows go, heading,
    // captions and data line, starting two rows above the one noted.
    if (totalsRow_ > 0) {
        if (table_.empty())
            report.deleteRows(totalsRow_ - (kTotalsLineRow - kTotalsHeadRow),
                              kTotalsLineRow - kTotalsHeadRow + 1);
        else
            writeTotals(report, totalsRow_);
    }
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
