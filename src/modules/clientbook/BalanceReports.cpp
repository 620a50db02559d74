/*
 * Turns the rows of balance procedures into report records client by client, and finishes the
 * sheets built from them. Several reports write the service into a marker column: a hook reads it
 * while cells are written to pick the row's number format, and the after-build step then wipes it.
 * The charges also gather totals over all clients, from PrepareReport until the dictionary is
 * filled just before the build. The fixed-price entries are merged and pruned in memory first,
 * since a later row can decide whether an earlier one is shown.
 */
#include "BalanceReports.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cmath>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using reportengine::TEXLReportBandType;

}  // namespace

// ---- 15: the charges -------------------------------------------------------------------------

namespace {
// The order matters in three places: it matches the record's fields, it names the summary's
// dictionary values, and positions 2 and 3 are added up as INC_CARD. Moving an entry changes that
// sum.
const char* const kChargeFields[] = {"INC_ACCOUNT", "POSTPONED_ADD_FORM", "INC_CARD_OC",
                                     "POSTPONED_ADD_REAL", "TERMINAL_ADD_CARD"};
// Template rows 17 to 31 are fifteen lines, enough for fourteen purses and the line of others.
constexpr int kChargeSummaryFirst = 17, kChargeSummaryLast = 31;
}  // namespace

TEXLChargeCards::TEXLChargeCards(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "CHARGE_CARDS", "CARD_BALANCE_PACK.CHARGE_CARDS") {
    setObjectName("TEXLChargeCards");
    // INC_CARD does not come from the cursor: AfterQuery works it out as INC_CARD_OC plus
    // POSTPONED_ADD_REAL.
    addFields({{"ID_CLIENT", F::Float},
               {"NAME_CLIENT", F::String, 100},
               {"ID_CURRENCY", F::Float},
               {"NAME_CURRENCY", F::String, 100},
               {"INC_ACCOUNT", F::Float},
               {"POSTPONED_ADD_FORM", F::Float},
               {"INC_CARD_OC", F::Float},
               {"POSTPONED_ADD_REAL", F::Float},
               {"TERMINAL_ADD_CARD", F::Float},
               {"INC_CARD", F::Float}});
}

void TEXLChargeCards::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    AddFieldToDict(&exlrptMain, "CaptionItog", {});
    // The names for every summary line are declared up front, "INC_CARD_3" for instance, whether
    // or not the line will be used. EXLReportBeforeBuild fills the same names, so a change to one
    // list has to be made in the other.
    for (int n = 1; n <= kSummaryLines; ++n)
        for (const char* name :
             {"NAME_CURRENCY_", "INC_ACCOUNT_", "POSTPONED_ADD_FORM_", "INC_CARD_OC_",
              "POSTPONED_ADD_REAL_", "TERMINAL_ADD_CARD_", "INC_CARD_", "serv_"})
            AddFieldToDict(&exlrptMain, name + std::to_string(n), {});
    // The hook does two jobs by column: E tells whether a summary line is empty, M holds the
    // service. Rows to hide are only noted here, by their place in the report and not in the
    // template, and are hidden once the build is over.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet&, const std::string& value) {
        // An unused summary line is hidden.
        if (band.BandType() == TEXLReportBandType::Summary && column == sheet::columnNumber("E") &&
            rowInTemplate >= kChargeSummaryFirst && rowInTemplate <= kChargeSummaryLast &&
            value.empty())
            hiddenRows_.push_back(rowInReport);
        if ((band.BandType() == TEXLReportBandType::MasterData ||
             band.BandType() == TEXLReportBandType::Summary) &&
            column == sheet::columnNumber("M") && !value.empty()) {
            const std::string row = std::to_string(rowInReport);
            // A marker of "1" in M20 gives F20:K20 format 3, and any other text gives it format 1.
            // An empty marker never gets here, so that row keeps the template's format.
            SetNumberFormat("F" + row + ":K" + row, {}, value == "1" ? 3 : 1);
        }
    };
}

// ---- 16: corrections and compensations of transactions --------------------------------------

std::string correctionKindName(double kind) {
    // The kind comes as a floating-point number, so it is rounded before the switch: 1.9999999
    // becomes 2, where a plain cast would give 1. A kind other than 1 or 2 gives an empty name.
    switch (int(std::lround(kind))) {
        case 1:
            return textbank::text(textbank::rrstrCompensation);
        case 2:
            return textbank::text(texts::rrstrCorrection);
        default:
            return {};
    }
}

TEXLCorrTrn::TEXLCorrTrn(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "CORR_AND_DISC", "CARD_BALANCE_PACK.GET_CORR_AND_DISC") {
    setObjectName("TEXLCorrTrn");
    // The two dates are text fields, filled with what the procedure returns. NAME_TYPE_CORR, the
    // last field, is not in the cursor and is worked out from TYPE_CORR.
    addFields({{"ID_CLIENT", F::Float},
               {"NAME_CLIENT", F::String, 100},
               {"TRN_GUID", F::String, 100},
               {"ID_SERVICE", F::Float},
               {"NAME_SERVICE", F::String, 20},
               {"OPERATION", F::String, 4000},
               {"PRICE", F::Float},
               {"AMOUNT", F::Float},
               {"ID_CURRENCY", F::Float},
               {"NAME_CURRENCY", F::String, 100},
               {"SUMPRICE", F::Float},
               {"DATE_OF", F::String, 20},
               {"TYPE_CORR", F::Float},
               {"DAMOUNT", F::Float},
               {"DPRICETRM", F::Float},
               {"DPRICECLN", F::Float},
               {"DSUMPRICE", F::Float},
               {"DATE_D", F::String, 20},
               {"TYPE_D", F::String, 100},
               {"VALUE_D", F::Float},
               {"CARD", F::String, 20},
               {"NAME_POS", F::String, 100},
               {"NAME_TYPE_CORR", F::String, 100}});
}

void TEXLCorrTrn::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    AutoFitColumn = true;
    AutoFitColumnName = "I";
    // The marker column W: the transaction's sum (M) in its header and the quantity changed (P)
    // of each record in the cost format for money.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int column, sheet::Worksheet&,
                                     const std::string& value) {
        // The header is recognised by its display name, as the band type alone would not tell one
        // group header from another. For other bands `cell` stays null and nothing is formatted.
        if (column != sheet::columnNumber("W")) return;
        const char* cell = band.GetDisplayName() == "GroupHeader2"             ? "M"
                           : band.BandType() == TEXLReportBandType::MasterData ? "P"
                                                                               : nullptr;
        if (cell) SetNumberFormat(cell + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
    };
}

void TEXLCorrTrn::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The mask 0x0E0A is bits 1, 3, 9, 10 and 11, the same as captionGroups({1, 3, 9, 10, 11}).
    SetResGroups(ResGroups() | 0x0E0Au, 0);
}

void TEXLCorrTrn::BeforeFillDictionary() {
    // The flags are changed before the base's step, so that it runs with the final set.
    LegendFlags.exclude(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.exclude(reportengine::TLegendFlag::lfDiscountAsOperationPart);
    LegendFlags.include(reportengine::TLegendFlag::lfPOS);
    TEXLAmountReport::BeforeFillDictionary();
}

void TEXLCorrTrn::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The choice of corrections, compensations and kind of date is left to the procedure;
    // AfterQuery appends every row it returns without filtering.
    proc_.param("P_CORR").value = V(double(WithCorrections));
    proc_.param("P_DISC").value = V(double(WithCompensations));
    proc_.param("IS_PROCESSING").value = V(double(ByProcessingDate));
}

void TEXLCorrTrn::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // Kept apart because it is used twice, as the value itself and for its name. A null kind
        // must not be converted to a number, so its name is simply empty.
        const V kind = v("TYPE_CORR");
        DS().appendRecord({V(double(idOf(item).toInt64())),
                           captionOf(item),
                           v("TRN_GUID"),
                           v("ID_SERVICE"),
                           v("NAME_SERVICE"),
                           v("OPERATION"),
                           v("PRICE"),
                           v("AMOUNT"),
                           v("ID_CURRENCY"),
                           v("NAME_CURRENCY"),
                           v("SUMPRICE"),
                           v("DATE_OF"),
                           kind,
                           v("DAMOUNT"),
                           v("DPRICETRM"),
                           v("DPRICECLN"),
                           v("DSUMPRICE"),
                           v("DATE_D"),
                           v("TYPE_D"),
                           v("VALUE_D"),
                           v("CARD"),
                           v("NAME_POS"),
                           V(kind.isNull() ? std::string() : correctionKindName(kind.toDouble()))});
    }
}

void TEXLCorrTrn::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("J12", {}, 2);
    SetNumberFormat("Q14:R14", {}, 2);
    SetNumberFormat("K12", {}, 1);
    // This is only the starting format of P: during the build the hook sets it again for each
    // record, to format 3 where W reads "1".
    SetNumberFormat("P14", {}, 1);
    SetNumberFormat("S14;S16;S18;S20;U14", {}, 3);
}

void TEXLCorrTrn::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                      int rowCount, int colCount) {
    clearColumn(report, "W");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 15: charges ----------------------------------------------------------------------------

void TEXLChargeCards::InitResFields() {
    TEXLAmountReport::InitResFields();
    // 0x0880 is bits 7 and 11, added to the groups already set.
    SetResGroups(ResGroups() | 0x0880u, 0);
}

void TEXLChargeCards::PrepareReport() {
    // The purses add up over all clients, so they are emptied once per report and not per client.
    // Without this a second run would start from the totals of the first.
    purses_.clear();
    TEXLAmountReport::PrepareReport();
}

void TEXLChargeCards::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The five switches go to the procedure as numbers; no row is filtered by them here.
    proc_.param("P_CORR_ACCOUNT").value = V(double(CorrAccount));
    proc_.param("P_DISCARDING_ACCOUNT").value = V(double(DiscardingAccount));
    proc_.param("P_CORR_CARD").value = V(double(CorrCard));
    proc_.param("P_DISCARDING_CARD").value = V(double(DiscardingCard));
    proc_.param("P_RETURN_POSTPONED_ADD").value = V(double(ReturnPostponedAdd));
}

// Appends the client's rows and adds each to its purse, so that lines and summary rest on the same
// figures. A null amount counts as 0.
void TEXLChargeCards::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::array<double, 5> sums{};
        for (std::size_t k = 0; k < sums.size(); ++k) {
            const V v = rows.value(r, kChargeFields[k]);
            sums[k] = v.isNull() ? 0.0 : v.toDouble();
        }
        // A row is dropped only when each of its five amounts is 0, so 5 and -5 in two fields
        // still make a line. A dropped row opens no purse either.
        if (std::all_of(sums.begin(), sums.end(), [](double x) { return x == 0; })) continue;
        const double id = rows.value(r, "ID_CURRENCY").toDouble();
        const std::string name = rows.value(r, "NAME_CURRENCY").toString();
        DS().appendRecord({V(double(idOf(item).toInt64())), captionOf(item), V(id), V(name),
                           V(sums[0]), V(sums[1]), V(sums[2]), V(sums[3]), V(sums[4]),
                           V(sums[2] + sums[3])});
        // Purses are matched by id, and the name is that of the first row met. They keep the order
        // in which they first appeared, which later decides which of them fall into the others.
        auto found = std::find_if(purses_.begin(), purses_.end(),
                                  [id](const Purse& p) { return p.id == id; });
        if (found == purses_.end()) {
            // The new purse already starts with this row's amounts, so the loop below must be
            // skipped or they would count twice.
            purses_.push_back({id, name, sums});
            continue;
        }
        for (std::size_t k = 0; k < sums.size(); ++k) found->sums[k] += sums[k];
    }
}

void TEXLChargeCards::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // The rows belong to one build; leftovers from an earlier one would hide the wrong lines.
    hiddenRows_.clear();
    // The purses past the 14th in one line of "others" (id 99), unless it holds nothing.
    std::vector<Purse> lines(purses_.begin(),
                             purses_.begin() + std::min<std::ptrdiff_t>(14, purses_.size()));
    // With 16 purses, the first 14 keep lines of their own and the 15th and 16th are added into
    // one. With 14 or fewer there is no such line.
    if (purses_.size() > 14) {
        Purse others{99, textbank::text(textbank::rrstrOthers), {}};
        for (std::size_t i = 14; i < purses_.size(); ++i)
            for (std::size_t k = 0; k < others.sums.size(); ++k)
                others.sums[k] += purses_[i].sums[k];
        // The test is made on the added-up amounts, so purses that cancel each other out in every
        // field leave no line.
        if (std::any_of(others.sums.begin(), others.sums.end(), [](double x) { return x != 0; }))
            lines.push_back(others);
    }
    SetDictValue("CaptionItog", textbank::text(textbank::rrstrTotalOfService) + ":");
    const core::FormatSettings& fs = core::FormatSettings::ruRU();
    // Lines beyond those in use are set to empty texts and not skipped. That clears what an
    // earlier build may have left, and the empty cell is how the hook knows a line to hide.
    for (int n = 1; n <= kSummaryLines; ++n) {
        const std::string k = std::to_string(n);
        const Purse* p = n <= int(lines.size()) ? &lines[std::size_t(n - 1)] : nullptr;
        SetDictValue("NAME_CURRENCY_" + k, p ? p->name : std::string());
        for (std::size_t f = 0; f < 5; ++f)
            SetDictValue(std::string(kChargeFields[f]) + "_" + k,
                         p ? core::FloatToStr(p->sums[f], fs) : std::string());
        // Worked out from the totals in the same way as on each line: with 200 in INC_CARD_OC and
        // 50 in POSTPONED_ADD_REAL it is 250. Figures go in as Russian text, 1234.5 as "1234,5".
        SetDictValue("INC_CARD_" + k, p ? core::FloatToStr(p->sums[2] + p->sums[3], fs) : "");
        SetDictValue("serv_" + k, p ? core::FloatToStr(p->id, fs) : std::string());
    }
}

void TEXLChargeCards::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                          sheet::Worksheet& report, int rowCount, int colCount) {
    // Rows are hidden and not deleted, so the remaining noted numbers still point to the right
    // lines.
    for (int row : hiddenRows_) report.setRowHidden(row, true);
    clearColumn(report, "M");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 43: the fixed-price entries --------------------------------------------------------------

TEXLBalanceFP::TEXLBalanceFP(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "BalanceFP", "BALANCEPACK.GET_BALANCE_FP"),
      ospGetClientBalance_(session, &Components(), "ospGetClientBalance") {
    setObjectName("TEXLBalanceFP");
    // clientMoneyAt expects the procedure name to be in place already. This call goes beside the
    // report's work procedure, which stays the one its rows come from.
    ospGetClientBalance_.setProcName("XXX.BALANCEPACK.BALANCE_OF_CLIENT");
    // SUM is what is left of an entry, or for a line that links two entries the sum moved. LINK
    // and balance are null on some lines, depending on which of the two kinds the line is.
    addFields({{"CLN_ID", F::Integer},
               {"CLN_NAME", F::String, 255},
               {"LINK_GUID", F::String, 32},
               {"SERVICE_ID", F::Float},
               {"SERVICE_NAME", F::String, 40},
               {"DATE_RECORD", F::DateTime},
               {"PRICE", F::Float},
               {"AMOUNT", F::Float},
               {"SUMMA", F::Float},
               {"REALIZ", F::Float},
               {"AMOUNT_END", F::Float},
               {"SUM_END", F::Float},
               {"SUM", F::Float},
               {"LINK", F::String, 32},
               {"balance", F::Float}});
}

void TEXLBalanceFP::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The report's date; the description's never-filled "BALANCE" would hide the lines' field.
    AddFieldToDict(&exlrptMain, "Date", {});
}

void TEXLBalanceFP::InitResFields() {
    TEXLAmountReport::InitResFields();
    // 0x7C02 is bit 1 and bits 10 to 14.
    SetResGroups(ResGroups() | 0x7C02u, 0);
}

void TEXLBalanceFP::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // FDateOf must be set before the run: it bounds the entries, fills the heading, and is the
    // moment for which AfterQuery asks the client's balance.
    proc_.param("P_DATE_OF").value = V(FDateOf);
    SetDictValue(
        "Date", core::FormatDateTime("dd.mm.yyyy hh:nn:ss", FDateOf, core::FormatSettings::ruRU()));
}

// Works in three passes: rows are merged into lines by LINK_GUID, used-up entries are removed
// together with entries that led to them, and what remains is appended. The first pass relies on
// the cursor's order, since a row of type 2 is read together with the type 1 row right after it.
// Nothing may be appended before the second pass is over.
void TEXLBalanceFP::AfterQuery(core::TDBItem* item) {
    // The client's money at the report's moment.
    const V balance = clientMoneyAt(ospGetClientBalance_, V(double(idOf(item).toInt64())),
                                    item->key().at(kKeyWho), FDateOf);

    // The client's lines, kept apart until its used-up entries are dropped.
    struct Line {
        // `guid` is the entry the line belongs to. `link` is the entry its remainder was moved
        // into, and stays empty on an ordinary entry.
        std::string guid, link;
        V service, serviceName, date, price, amount, summa, realiz, amountEnd, sumEnd;
        // On an entry this is what is left, and exactly 0 marks it for removal. On a linking line
        // it is the sum moved, with the sign the procedure gives.
        double sum = 0;
        // Set on entries only, so the client's balance is not repeated on the lines that link
        // them.
        bool withBalance = false;
    };
    std::vector<Line> lines;
    // Returns the first line with that guid. A linking line is added only after its entry, so the
    // first match is the entry itself and later rows are added to it. The pointer holds only until
    // the next push_back, which may move the lines in memory.
    auto lineOf = [&lines](const std::string& guid) -> Line* {
        for (Line& l : lines)
            if (l.guid == guid) return &l;
        return nullptr;
    };
    const db::RowSet& rows = cursor("P_DATASET");
    auto num = [&rows](std::size_t r, const char* name) {
        const V v = rows.value(r, name);
        return v.isNull() ? 0.0 : v.toDouble();
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string guid = rows.value(r, "LINK_GUID").toString();
        // Guards the look at row r + 1 below; a type 2 row at the very end is handled as an
        // ordinary change to its entry.
        const bool last = r + 1 == rows.size();
        if (rows.value(r, "TYPE_RECORD").toInt64() == 2 && !last) {
            // A part moved into the entry that follows: a line of its own linking the two, when
            // it moves all that is left of the entry (an entry not listed never matches).
            const double s2 = num(r, "SUMMA");
            // Say entry A has 600 left, a type 2 row for A moves -600, and the next row opens B
            // with 600. The sums match and 600 - 600 is 0, so a line from A to B is added. Had
            // only -200 been moved, the row would go on to the merge below and leave A with 400.
            const Line* from = lineOf(guid);
            if (from && rows.value(r + 1, "TYPE_RECORD").toInt64() == 1 &&
                std::abs(num(r + 1, "SUMMA")) == std::abs(s2) && from->sum + s2 == 0) {
                lines.push_back({guid, rows.value(r + 1, "LINK_GUID").toString(),
                                 rows.value(r, "SERVICE_ID"), rows.value(r, "SERVICE_NAME"),
                                 rows.value(r, "DATE_TRN"), rows.value(r, "PRICE"),
                                 rows.value(r, "AMOUNT"), rows.value(r, "SUMMA"),
                                 rows.value(r, "REALIZ"), V(), V(), s2, false});
                // The entry's own line is left as it was. Taking the sum off would bring it to 0,
                // and the entry would be dropped at once even though the money lives on in the
                // next one.
                continue;
            }
        }
        // A further row of a known entry shifts the original and the remaining figures alike. An
        // entry of 1000 with 400 realised has 600 left; a row of -200 makes that 800 and 400. The
        // realised amount on the line stays.
        if (Line* l = lineOf(guid)) {
            l->amount = V(l->amount.toDouble() + num(r, "AMOUNT"));
            l->amountEnd = V(l->amountEnd.toDouble() + num(r, "AMOUNT"));
            l->summa = V(l->summa.toDouble() + num(r, "SUMMA"));
            l->sumEnd = V(l->sumEnd.toDouble() + num(r, "SUMMA"));
            l->sum += num(r, "SUMMA");
            continue;
        }
        // The first row of an entry. What is left is the figure less its realised part: AMOUNT 100
        // with REALIZ 40 gives 60, and SUMMA is reduced by REALIZ_SUMM in the same way.
        lines.push_back({guid,
                         {},
                         rows.value(r, "SERVICE_ID"),
                         rows.value(r, "SERVICE_NAME"),
                         rows.value(r, "DATE_RECORD"),
                         rows.value(r, "PRICE"),
                         rows.value(r, "AMOUNT"),
                         rows.value(r, "SUMMA"),
                         rows.value(r, "REALIZ"),
                         V(num(r, "AMOUNT") - num(r, "REALIZ")),
                         V(num(r, "SUMMA") - num(r, "REALIZ_SUMM")),
                         num(r, "SUMMA") - num(r, "REALIZ_SUMM"),
                         true});
    }
    // An entry used up goes, and with it every entry moved into it, back along the chain.
    for (;;) {
        // The search runs from the end, so the latest used-up entry is taken first. Each round
        // erases at least the line it found, so the loop comes to an end.
        const auto used =
            std::find_if(lines.rbegin(), lines.rend(), [](const Line& l) { return l.sum == 0; });
        if (used == lines.rend()) break;
        // A copy is needed, because erasing lines makes `used` invalid. All lines with this guid
        // go, the entry and any line leading out of it.
        std::string guid = used->guid;
        std::erase_if(lines, [&guid](const Line& l) { return l.guid == guid; });
        for (;;) {
            // Steps back along the links. If A was moved into B and B into C, and C is used up,
            // then C goes first. The line from B to C leads to B, whose lines go next, and the
            // line from A to B leads to A.
            const auto from = std::find_if(lines.begin(), lines.end(),
                                           [&guid](const Line& l) { return l.link == guid; });
            if (from == lines.end()) break;
            guid = from->guid;
            std::erase_if(lines, [&guid](const Line& l) { return l.guid == guid; });
        }
    }
    // An empty link is written as null, not as empty text. A client whose lines were all removed
    // adds nothing, so its balance does not appear either.
    for (const Line& l : lines)
        DS().appendRecord({idOf(item), captionOf(item), V(l.guid), l.service, l.serviceName, l.date,
                           l.price, l.amount, l.summa, l.realiz, l.amountEnd, l.sumEnd, V(l.sum),
                           l.link.empty() ? V() : V(l.link), l.withBalance ? balance : V()});
}

// This report has no marker column: each cell takes one fixed format whatever the service, so
// setting them once on the template is enough.
void TEXLBalanceFP::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    for (const char* cell : {"E12", "H12", "I12"}) SetNumberFormat(cell, {}, 1);
    SetNumberFormat("F12", {}, 2);
    for (const char* cell : {"J10", "G12", "J12", "J13"}) SetNumberFormat(cell, {}, 3);
}

// ---- 32: the remainders not realised ---------------------------------------------------------

TdmEXNoRealizeAccountRest::TdmEXNoRealizeAccountRest(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "NoRealizeAccountRest", "BALANCEPACK.GET_NO_REALIZE_ACCOUNT_REST") {
    setObjectName("TdmEXNoRealizeAccountRest");
    addFields({{"client_id", F::Float},
               {"client_name", F::String, 255},
               {"service_id", F::Float},
               {"service_unit", F::String, 10},
               {"service_name", F::String, 40},
               {"amount_on_begin", F::Float},
               {"amount_written_on", F::Float},
               {"amount_selling", F::Float}});
}

void TdmEXNoRealizeAccountRest::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // A "1" in I15 gives D15:G15 format 3, any other service format 1. The footers flag is left
    // off, so only the MasterData rows are switched. The call follows the base's step, like the
    // other reports' hooks.
    unitSwitch(*this, exlrptMain, "I", "D", "G");
}

void TdmEXNoRealizeAccountRest::InitResFields() {
    TEXLAmountReport::InitResFields();
    // 0x1004 is bits 2 and 12.
    SetResGroups(ResGroups() | 0x1004u, 0);
}

void TdmEXNoRealizeAccountRest::PrepareReport() {
    TEXLAmountReport::PrepareReport();
    SetSummaryDataInfo(textbank::text(textbank::rrstrNote), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
}

void TdmEXNoRealizeAccountRest::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // Client, the key part at kKeyWho and period are bound here explicitly, after the base's step,
    // so these values are the ones that stand at the call.
    proc_.param("P_CLIENT_ID").value = idOf(item);
    proc_.param("P_WHO").value = item->key().at(kKeyWho);
    proc_.param("P_BEGIN_DATE").value = V(DT1());
    proc_.param("P_END_DATE").value = V(DT2());
}

void TdmEXNoRealizeAccountRest::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_RESULT_SET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // Keeps only services of which less was sold than there was at the start: with 100 at the
        // start, 60 sold is listed, while 100 or 120 sold is not. What was written on during the
        // period is shown but plays no part in the test.
        if (!(v("AMOUNT_SELLING").toDouble() < v("AMOUNT_ON_BEGIN").toDouble())) continue;
        DS().appendRecord({V(double(idOf(item).toInt64())), captionOf(item), v("SERVICE_ID"),
                           v("SERVICE_UNIT"), v("SERVICE_NAME"), v("AMOUNT_ON_BEGIN"),
                           v("AMOUNT_WRITTEN_ON"), v("AMOUNT_SELLING")});
    }
}

void TdmEXNoRealizeAccountRest::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                    sheet::Worksheet& report, int rowCount,
                                                    int colCount) {
    clearColumn(report, "I");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 38: the cards' balances ------------------------------------------------------------------

TEXLCardBalanceClnt::TEXLCardBalanceClnt(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "CardBalanceClnt", "BALANCEPACK.GET_CARD_IN_OUT_BALANCE") {
    setObjectName("TEXLCardBalanceClnt");
    addFields({{"ID", F::Integer},
               {"Name", F::String, 255},
               {"CARD_NUMBER", F::String, 255},
               {"CARD_OWNER", F::String, 255},
               {"SERVICE_ID", F::Integer},
               {"SERVICE_NAME", F::String, 255},
               {"IN_BALANCE", F::Float},
               {"OUT_BALANCE", F::Float},
               {"SERVED_C", F::Float}});
}

void TEXLCardBalanceClnt::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Here the marker stands in J and the cells F to H follow it, so a "1" in J20 gives F20:H20
    // format 3.
    unitSwitch(*this, exlrptMain, "J", "F", "H");
}

void TEXLCardBalanceClnt::InitResFields() {
    TEXLAmountReport::InitResFields();
    // 0x1006 is bits 1, 2 and 12.
    SetResGroups(ResGroups() | 0x1006u, 0);
}

void TEXLCardBalanceClnt::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // Trimmed before the test, so an owner made of blanks counts as none and the line does not
        // show the holder's label with nothing after it.
        const std::string owner = core::trim(v("CARD_OWNER").toString());
        DS().appendRecord({idOf(item), captionOf(item), v("CARD_NUMBER"),
                           V(owner.empty() ? std::string()
                                           : textbank::text(textbank::rrstrHolder) + ": " + owner),
                           v("SERVICE_ID"), v("SERVICE_NAME"), v("IN_BALANCE"), v("OUT_BALANCE"),
                           v("SERVED_C")});
    }
}

void TEXLCardBalanceClnt::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    // Must name the same column as the marker given to unitSwitch in InitDataModule; if one is
    // changed alone, the service ids stay on the sheet.
    clearColumn(report, "J");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
