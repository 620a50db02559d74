/*
 * Builds a card turnover report whose footers show sums that are gathered while the transactions
 * are read. For a client, beforeTrnRows fetches the balances, makeRow turns cursor rows into
 * dataset rows and feeds the running sums, and afterTrnRows resets the session option.
 * EXLReportBeforeBuild then condenses the collected purse operations into maps, adapts the
 * template to the options and fixes the order of the rows. During the build the handlers
 * registered by layout take their figures from those maps by the current row's client, contract,
 * card and currency. EXLReportAfterBuild adds the service totals, drops unused columns and sets
 * page breaks and headers.
 */
#include "CardTurnover2.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <cmath>

namespace summarybook {

namespace {

// The designed sheet ComCardBalance2: column S flags a money purse ("1"), the client footer's
// rows 205 to 208 hold the first service's indicators, 209 and 210 the signatures, K207:Q222
// the client's services; the summary's row 227 is the model of the service totals.
constexpr int kCardTurnoverFlagColumn = 19;     // S
// Also the left edge of the client's services and of the service totals; formatCell clears from
// here to the flag column.
constexpr int kCardTurnoverServiceColumn = 11;  // K
constexpr int kCardTurnoverServiceTotalsRow = 227;
constexpr int kCardTurnoverSummaryLastRow = 239;
// The last of these lines may turn into the sum of all further services, see addGroupLine.
constexpr int kMaxGroupLines = 15;
// The id marks a line as already turned into "others", so the change is made once.
constexpr std::int64_t kOthersService = 999999999;

// A text placed in a page header or footer: the package's code sign doubled.
std::string headerText(const std::string& text) {
    // In a page header a single & starts a code, so "R&D" would print the date after the R; "R&&D"
    // prints as meant.
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

}  // namespace

TEXLComCardBalanceReport2DM::TEXLComCardBalanceReport2DM(QObject* owner, db::Session* session,
                                                         std::string schema, data::DataSet* list,
                                                         std::string moduleFolder)
    : TEXLCardTurnoverBaseDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                             cardcells::cardTurnover2Cells()),
      ospBalanceOfClient_(session, &Components(), "ospGetBalanceOfClient"),
      ospSetUseFcRest_(session, &Components(), "ospSET_USE_FC_REST") {
    setObjectName("TEXLComCardBalanceReport2DM");
    ospBalanceOfClient_.setProcName("XXX.BALANCEPACK.BALANCE_OF_CLIENT");
    ospSetUseFcRest_.setProcName("XXX.BALANCEPACK.SET_USE_FC_REST");
    addLeadingFields(255, 255);
    // makeRow appends its values in this order, from PRICE_TO to SEL, after those of the leading
    // fields. ROW_NO comes last and is not among the values makeRow adds.
    addFields(DS(),
              {number("PRICE_TO"), number("PRICE"), number("BEFORE_SUMPRICE"), number("DISCONT"),
               number("AFTER_SUMPRICE"), integer("GroupOperation"), number("SUM1"), number("SUM2"),
               number("SUM3"), number("SUM4"), text("OC_CONTRACT", 255),
               text("OC_CONTRACT_FOOTER", 255), integer("SEL"), integer("ROW_NO")});
    // Moving through DS takes the services table along by record number, so a footer finds the
    // services that belong to the current row.
    DS().events().afterScroll = [this](data::DataSet& ds) { clientServices_.follow(ds.recNo()); };
    defineServiceSums(dsTotalSrv_, "DS_TotalSRV");
    addedResGroups_ = 0x1E9E;
    discountLegend_ = true;
    WorkQueryOptions = 0;
}

void TEXLComCardBalanceReport2DM::InitDataModule() {
    TEXLCardTurnoverBaseDM::InitDataModule();
    exlrptMain.TemplSheet = "ComCardBalance2";
    openServiceSums(dsTotalSrv_);
    exlrptMain.RegisterDataSet("ClientServices", &clientServices_.table());
    // Each name starts empty because BeforeFillDictionary fills only one of ManagerName and
    // ManagerName2, and one of MainBuh and MainBuh2; the other must show nothing.
    for (const char* name :
         {"MbJobTitle", "MainBuh", "MainBuh2", "MgrJobTitle", "ManagerName", "ManagerName2",
          "MainMes", "DatePeriod", "DateBegin", "DateEnd", "DS_TotalSRVSumprice"})
        SetDictValue(name, "");
    // From here on these members gather over the client rows: makeRow adds to the sums and lists,
    // and the client footer's format handler adds the page break rows.
    discountSeen_ = false;
    totalAfterSum_ = 0;
    group_.clear();
    purseOps_.clear();
    pageBreakRows_.clear();
}

void TEXLComCardBalanceReport2DM::BeforeFillDictionary() {
    TEXLCardTurnoverBaseDM::BeforeFillDictionary();
    std::string mainBuh;
    for (const auto& [field, value] : InfEmitentFields())
        if (core::sameText(field, "MAINBUH")) mainBuh = value;
    const core::Variant mb = PARAM_PACK().variable("MB_JOBTITLE");
    // A blank job title falls back to the standard one with a colon; a given title is used as it
    // stands, without a colon added.
    const std::string position = mb.isNull() || core::trim(mb.toString()).empty()
                                     ? textbank::text(textbank::rrstrChiefAccountant) + ":"
                                     : mb.toString();
    // With no name known, a line is left to sign on.
    if (core::trim(mainBuh).empty()) mainBuh = "______________";
    SetDictValue("MgrJobTitle", SignerPosition);
    // The signer's name goes to one of two places, chosen by the same option that makes
    // EXLReportBeforeBuild hide column H.
    SetDictValue(ShowPosAddress ? "ManagerName" : "ManagerName2", SignerName);
    SetDictValue("MbJobTitle", position);
    SetDictValue(ShowPosAddress ? "MainBuh" : "MainBuh2", mainBuh);
}

void TEXLComCardBalanceReport2DM::PrepareReport() {
    exlrptMain.TemplSheet = "ComCardBalance2";
    // These maps are results, rebuilt from purseOps_ by purseServiceTotals before the build.
    cashSrv_.clear();
    allCardService_.clear();
    contractTotals_.clear();
    TEXLCardTurnoverBaseDM::PrepareReport();
}

// The footers cut to the options; the cell handlers of each band.
void TEXLComCardBalanceReport2DM::layout() {
    // No report row has this number, so the first fillPurseLines call must look its purse up.
    // Otherwise it could follow a pointer into a cashSrv_ that has been rebuilt since.
    purseLinesRow_ = -1;
    if (!GroupByContract) DeleteGroup("GroupHeader2");
    const std::string currencyFooter = GetGroupFooterName(4);
    const std::string clientFooter = GetGroupFooterName(1);
    // Without purse services the currency footer begins at row 34 and the client footer at row
    // 139, below the lines that would have held them.
    if (!PurseServiceTotals) {
        setBandRows(currencyFooter, 34, 0);
        setBandRows(clientFooter, 139, 0);
    }
    // The client footer's last kept row is 224 in full, 210 with only the first service's
    // indicators and 204 with neither. It is stored because the page break handler has to
    // recognise that row.
    clientFooterLastRow_ = 224;
    if (!ClientTotalServices) {
        clientFooterLastRow_ = FirstServiceIndicators ? 210 : 204;
        setBandRows(clientFooter, 0, clientFooterLastRow_);
    }
    if (!ClientTotals) setBandRows(clientFooter, 204, 0);
    // With the purse services off as well, row 34 is both the first and the last row given for the
    // currency footer.
    if (!CardPurseIndicators) setBandRows(currencyFooter, 0, 34);
    registerCellHandlers();
}

void TEXLComCardBalanceReport2DM::registerCellHandlers() {
    // Layout can run again, and without this each handler would be registered a second time. The
    // options tested below take effect at registration, so changing one later needs a new layout.
    clearHandlers();
    using C = const Cell&;
    using V = core::Variant&;
    using W = sheet::Worksheet&;
    using S = const std::string&;
    addValueHandler(
        "MasterData", [this](C c, V v) { blankCardWithoutTrn(c, v); },
        [this](int) { return cardWithoutTrnRow(); });
    addFormatHandler("MasterData", [this](C c, W w, S) { hideMarkedRow(c, w); });
    const std::string currencyFooter = GetGroupFooterName(4);
    // The second function names the template rows this handler deals with, the head and the lines,
    // so it has to agree with the tests in fillPurseLines.
    if (PurseServiceTotals)
        addValueHandler(
            currencyFooter, [this](C c, V v) { fillPurseLines(c, v); },
            [this](int t) { return purseLinesRow(t); });
    addValueHandler(
        currencyFooter, [this](C c, V v) { fillCardBalances(c, v); },
        [](int t) { return cardBalanceRow(t); });
    if (PurseServiceTotals)
        addFormatHandler(currencyFooter, [this](C c, W w, S s) {
            stretchOverflow(cardcells::kPurseLines.last, c, w, s);
        });
    // A value handler is given no worksheet and can only mark a row; the format handler, which has
    // one, acts on the mark.
    addFormatHandler(currencyFooter, [this](C c, W w, S) { hideMarkedRow(c, w); });
    addValueHandler(GetGroupFooterName(2), [this](C c, V v) { fillContractTotals(c, v); });
    const std::string clientFooter = GetGroupFooterName(1);
    addValueHandler(clientFooter, [this](C c, V v) { fillCurrencyBlocks(c, v); });
    if (ClientTotals) addValueHandler(clientFooter, [this](C c, V v) { fillClientBlocks(c, v); });
    if (PurseServiceTotals)
        addValueHandler(clientFooter, [this](C c, V v) { fillClientPurseLines(c, v); });
    // Page breaks cannot be placed yet, so the report rows are noted and EXLReportAfterBuild uses
    // them.
    if (ClientNewPage)
        addFormatHandler(clientFooter, [this](C c, W, S) {
            // Testing for column 1 records a row once instead of once per cell.
            if (c.column == 1 && c.templateRow == clientFooterLastRow_)
                pageBreakRows_.push_back(c.reportRow);
        });
    else if (PurseServiceTotals)
        addFormatHandler(clientFooter, [this](C c, W w, S s) {
            stretchOverflow(cardcells::kClientPurseLines.last, c, w, s);
        });
    addFormatHandler(clientFooter, [this](C c, W w, S) { hideMarkedRow(c, w); });
}

void TEXLComCardBalanceReport2DM::setTrnParams(db::StoredProc& proc) {
    proc.param("P_SEPARATE_FIX_PRICE").value = core::Variant(std::int64_t(SeparateFixPrice));
    proc.param("P_GROUP_BY_CONTRACT").value = core::Variant(std::int64_t(GroupByContract));
}

std::vector<TEXLComCardBalanceReport2DM::ServiceSums>& TEXLComCardBalanceReport2DM::groupOf(
    double client) {
    // Asking for a client not seen before creates an empty list, which is what
    // collectClientServices finds for a client without transactions.
    return group_[client];
}

// The client's balance, asked once before its rows are read (with the fixed-price rest where
// asked for).
void TEXLComCardBalanceReport2DM::beforeTrnRows(const Cursor&, double client) {
    // The option stays on while the client's rows are read; afterTrnRows sets it back to 0, so the
    // two calls belong together.
    if (UseFixPriceRest) {
        ospSetUseFcRest_.param("P_USE_FC_REST").value = core::Variant(std::int64_t(1));
        ospSetUseFcRest_.execute();
    }
    // The four figures stay in members until the next client, and makeRow copies them into each of
    // this client's rows.
    clientBalance(client);
}

// The client's services (DS_Group): fifteen lines at most, the services past the fourteenth
// summed in a fifteenth line "others".
void TEXLComCardBalanceReport2DM::addGroupLine(double client, std::int64_t service,
                                               const core::Variant& name, const Row& row) {
    std::vector<ServiceSums>& lines = groupOf(client);
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&](const ServiceSums& s) { return s.id == service; });
    // With fifteen services listed, a sixteenth turns the fifteenth line into "others", which
    // keeps its sums and takes the new ones too. Later rows of the former fifteenth service no
    // longer find their id and land there as well, while the first fourteen still add to their own
    // lines.
    if (line == lines.end() && int(lines.size()) >= kMaxGroupLines) {
        line = lines.begin() + (kMaxGroupLines - 1);
        // The old sums are read into the new value before it is assigned, so nothing added so far
        // is lost.
        if (line->id != kOthersService)
            *line = {kOthersService, textbank::text(textbank::rrstrOthers),
                     line->amount,   line->before,
                     line->discount, line->after};
    }
    if (line == lines.end()) {
        lines.push_back({service, name.toString()});
        // The iterator is taken anew because push_back may have moved the elements.
        line = lines.end() - 1;
    }
    line->add(row.amount, row.before, row.discount, row.after);
}

void TEXLComCardBalanceReport2DM::afterTrnRows() {
    // Must test the same option as beforeTrnRows, so that the reset is sent just when the option
    // was set.
    if (!UseFixPriceRest) return;
    ospSetUseFcRest_.param("P_USE_FC_REST").value = core::Variant(std::int64_t(0));
    ospSetUseFcRest_.execute();
}

void TEXLComCardBalanceReport2DM::clientBalance(double client) {
    db::StoredProc& p = ospBalanceOfClient_;
    p.param("P_CLIENT_ID").value = core::Variant(client);
    p.param("P_WHO").value = core::Variant(std::int64_t(ClientKind));
    p.param("P_BEGIN_DATE").value = core::Variant(DT1());
    p.param("P_END_DATE").value = core::Variant(DT2());
    // The balance is asked for service 1 alone, the service whose name mainServiceName and
    // baseItemName_ also use.
    p.param("P_SERVICE_ID").value = core::Variant(1.0);
    p.param("P_BALANCE_TYPE").value = core::Variant(std::int64_t(0));
    p.param("P_ONLY_ACCOUNT").value = core::Variant(std::int64_t(0));
    p.param("P_IS_PROCESSING").value = core::Variant(std::int64_t(0));
    p.execute();
    beginBalance_ = outNumber(p, "P_AMOUNT_ON_BEGIN");
    // The net of both movements: 100 written on and 30 written off give 70.
    writtenBalance_ = outNumber(p, "P_AMOUNT_WRITTEN_ON") - outNumber(p, "P_AMOUNT_WRITTEN_OFF");
    soldBalance_ = outNumber(p, "P_AMOUNT_SELLING");
    endBalance_ = outNumber(p, "P_AMOUNT_ON_END");
}

// A transaction without a contract is one of "no contract" (so is a card without
// transactions).
const TEXLComCardBalanceReport2DM::ContractTexts& TEXLComCardBalanceReport2DM::contractTexts(
    const core::Variant& oc) {
    const std::string contract = oc.isNull() ? std::string() : oc.toString();
    // Rows often repeat the previous contract, so the last texts are kept. The made flag is needed
    // for a first row without a contract: its empty text equals the initial key, and blank texts
    // would be returned.
    if (contractTexts_.made && contractTexts_.contract == contract) return contractTexts_;
    // The words are fetched once, at first use, and kept for all later contracts.
    if (noContract_.empty()) {
        noContract_ = textbank::text(textbank::rrstrNoContract);
        contractWord_ = textbank::text(textbank::rrstrContract);
        totalWord_ = textbank::text(textbank::rrstrTotal);
        toContractWord_ = core::lowerCase(textbank::text(textbank::rrstrToContract));
    }
    // The one stored object is overwritten here, so a reference returned earlier changes with the
    // next different contract.
    ContractTexts& t = contractTexts_;
    t.made = true;
    t.contract = contract;
    // A contract whose text already is the "no contract" wording is treated like an empty one, so
    // both fall into the same group.
    if (!contract.empty() && contract != noContract_) {
        t.header = " " + contractWord_ + " " + contract;
        t.footer = totalWord_ + " " + toContractWord_ + " " + contract;
    } else {
        t.header = noContract_;
        t.footer = totalWord_ + " " + core::lowerCase(noContract_);
    }
    return t;
}

const std::string& TEXLComCardBalanceReport2DM::contractOf(const Cursor& rows, std::size_t r,
                                                           bool withTrn) {
    // The reference points into the stored texts and holds its value only until another contract
    // is asked for.
    return contractTexts(withTrn ? rows.value(r, "OC_CONTRACT") : core::Variant()).header;
}

TEXLCardTurnoverBaseDM::Row TEXLComCardBalanceReport2DM::makeRow(const Cursor& rows, std::size_t r,
                                                                 bool withTrn,
                                                                 core::TDBItem* item) {
    // A card without transactions yields nulls here, so the cursor's transaction columns are not
    // read for it.
    auto trn = [&](const char* column) {
        return withTrn ? rows.value(r, column) : core::Variant();
    };
    const double client = item->key().at(0).toDouble();
    Row cellOf = readRow(rows, r, withTrn, item);
    // Only real transactions reach the client's services; a card without any would otherwise add a
    // line of its own.
    if (withTrn)
        addGroupLine(client, rows.value(r, "ID_SERVICE").toInt64(), trn("SERVICE"), cellOf);
    const ContractTexts& contract = contractTexts(trn("OC_CONTRACT"));
    // The header, not the bare contract number, identifies the contract from here on: it is stored
    // in OC_CONTRACT and also keys the purse and contract sums, so the lookups must use the same
    // text.
    cellOf.contract = contract.header;
    for (double v :
         {num(trn("PRICETO")), num(trn("PRICE")), cellOf.before, cellOf.discount, cellOf.after})
        cellOf.values.emplace_back(v);
    cellOf.values.emplace_back(std::int64_t(cellOf.purseOperation));
    // Each row of the client carries the same four balances, so they must not be added up over
    // rows.
    for (double v : {beginBalance_, writtenBalance_, soldBalance_, endBalance_})
        cellOf.values.emplace_back(v);
    cellOf.values.emplace_back(contract.header);
    cellOf.values.emplace_back(contract.footer);
    cellOf.values.push_back(trn("SEL"));
    // Runs over all clients and ends up as DS_TotalSRVSumprice.
    totalAfterSum_ += cellOf.after;
    if (cellOf.service != 0) addServiceSums(dsTotalSrv_, cellOf, trn("SERVICE"));
    // One discount anywhere in the report is enough to keep the discount columns for all of it.
    if (cellOf.discount != 0) discountSeen_ = true;
    // Purse operations are only set aside here; they can be summed by purse once all of them are
    // known. Those with a service below 1 are left out.
    if (cellOf.purseOperation && cellOf.service >= 1)
        purseOps_.push_back({client, contract.header, cellOf.grafNum, cellOf.currency,
                             cellOf.service, trn("SERVICE").toString(), cellOf.amount,
                             cellOf.before, cellOf.discount, cellOf.after});
    return cellOf;
}

// The purse operations summed per card purse and service, per client and service, per client
// and contract; a sum whose quantity is 0 is left out.
void TEXLComCardBalanceReport2DM::purseServiceTotals() {
    cashSrv_.clear();
    allCardService_.clear();
    contractTotals_.clear();
    // The key is client, contract, card, currency and service, the finest level needed; the
    // coarser sums below are built from these entries.
    std::map<std::tuple<double, std::string, std::string, std::int64_t, std::int64_t>, PurseOp>
        sums;
    std::vector<std::tuple<double, std::string, std::string, std::int64_t, std::int64_t>> order;
    for (const PurseOp& op : purseOps_) {
        const auto key = std::tuple{op.client, op.contract, op.grafNum, op.currency, op.service};
        // The first operation of a key brings the names and its own figures, so it must not be
        // added again; the later ones add theirs.
        auto [it, added] = sums.try_emplace(key, op);
        if (added) {
            order.push_back(key);
            continue;
        }
        it->second.amount += op.amount;
        it->second.before += op.before;
        it->second.discount += op.discount;
        it->second.after += op.after;
    }
    // Sorted by the whole key, the lines of one purse come out in ascending service id.
    std::sort(order.begin(), order.end());
    for (const auto& key : order) {
        const PurseOp& s = sums.at(key);
        // Quantities of 10 and -10 for one purse and service leave 0, and the entry then stays out
        // of all three results, including its money sums.
        if (s.amount == 0) continue;
        if (PurseServiceTotals) {
            cashSrv_[{s.contract, s.grafNum, s.currency}].push_back(
                {s.service, s.serviceName, s.amount, s.before, s.discount, s.after});
            std::vector<ServiceSums>& mine = allCardService_[s.client];
            // The client's lines keep the order in which the services first turn up: service 5 on
            // the first card and 2 on the second are listed as 5, 2.
            auto line = std::find_if(mine.begin(), mine.end(),
                                     [&](const ServiceSums& x) { return x.id == s.service; });
            if (line == mine.end()) {
                mine.push_back({s.service, s.serviceName});
                line = mine.end() - 1;
            }
            line->add(s.amount, s.before, s.discount, s.after);
        }
        if (GroupByContract)
            contractTotals_[{s.client, s.contract}].add(s.amount, s.before, s.discount, s.after);
    }
}

void TEXLComCardBalanceReport2DM::fillLines(const cardcells::LineTable& table,
                                            const std::vector<ServiceSums>& lines, const Cell& c,
                                            core::Variant& v, bool amountFormats) {
    const cardcells::BlockLayout& l = table.layout;
    const int t = c.templateRow;
    // Cells outside the table's rows or left of the service column keep the value they came with.
    if (t < l.first || t > l.last || c.column < kCardTurnoverServiceColumn) return;
    const int q = int(lines.size());
    // With three lines the table's first three rows are filled and the rest are emptied and marked
    // for hiding.
    if (t >= l.first + q) {
        v = core::Variant(std::string());
        markRowHidden(c.reportRow);
        return;
    }
    const int k = t - l.first;
    const std::vector<cardcells::CellPos>& cells = table.lines[std::size_t(k)];
    // The position within the row's cell list tells what belongs in the cell: 0 is the name, 1 the
    // quantity, then the sum before discount, the discount and the sum after it.
    for (std::size_t idx = 0; idx < cells.size(); ++idx) {
        if (!(cells[idx] == cardcells::CellPos{c.column, t})) continue;
        auto figure = [&](const ServiceSums& s) {
            switch (idx) {
                case 1:
                    return s.amount;
                case 2:
                    return s.before;
                case 3:
                    return s.discount;
                default:
                    return s.after;
            }
        };
        // Every row but the last takes one service, and its figures stay numbers, so the cell's
        // number format applies.
        if (k < l.count - 1) {
            if (idx == 0)
                v = core::Variant(lines[std::size_t(k)].name);
            else
                v = core::Variant(figure(lines[std::size_t(k)]));
            return;
        }
        std::string text = v.isNull() ? std::string() : v.toString();
        // The last row takes all remaining services in one cell: with 15 rows and 17 services it
        // lists the fifteenth, sixteenth and seventeenth below each other.
        for (int i = k; i < q; ++i) {
            const ServiceSums& s = lines[std::size_t(i)];
            if (idx == 0) {
                text += s.name;
            } else {
                // Several figures in one cell can only be text, so the format has to be applied
                // here. Three decimals are used just for the quantity, and only where the caller
                // asks for it.
                const char* picture = amountFormats && idx == 1 ? "#,##0.000" : "#,##0.00";
                text += core::FormatFloat(picture, figure(s), exlrptMain.Locale());
            }
            // Each service ends with a line break, the last one too, so stretchOverflow can count
            // breaks to get the number of lines.
            text += '\n';
        }
        v = core::Variant(text);
    }
}

// The purse's own services in the currency footer; the head cell and the lines not used
// blanked and hidden.
bool TEXLComCardBalanceReport2DM::purseLinesRow(int t) const {
    const cardcells::BlockLayout& l = cells_.purseLines.layout;
    return t == cardcells::kPurseLinesHead.row || (t >= l.first && t <= l.last);
}

void TEXLComCardBalanceReport2DM::fillPurseLines(const Cell& c, core::Variant& v) {
    // Static because purseLines_ keeps pointing to it after the call returns.
    static const std::vector<ServiceSums> none;
    if (c.reportRow != purseLinesRow_) {
        // Found once a report row: the row's cells ask for the same purse.
        const auto found = cashSrv_.find(
            {currentText("OC_CONTRACT"), currentText("GRAF_NUM"), currentInt("ID_CURRENCY")});
        purseLines_ = found == cashSrv_.end() ? &none : &found->second;
        purseLinesRow_ = c.reportRow;
    }
    const std::vector<ServiceSums>& lines = *purseLines_;
    // The head is emptied along with the lines; with at least one line it keeps its template text.
    if (cardcells::CellPos{c.column, c.templateRow} == cardcells::kPurseLinesHead) {
        if (lines.empty()) {
            v = core::Variant(std::string());
            markRowHidden(c.reportRow);
        }
        return;
    }
    fillLines(cells_.purseLines, lines, c, v, false);
}

void TEXLComCardBalanceReport2DM::fillClientPurseLines(const Cell& c, core::Variant& v) {
    static const std::vector<ServiceSums> none;
    const auto found = allCardService_.find(currentClient());
    // A client without purse operations gets the empty list, which hides all rows of the table.
    fillLines(cells_.clientPurseLines, found == allCardService_.end() ? none : found->second, c, v,
              true);
}

void TEXLComCardBalanceReport2DM::fillContractTotals(const Cell& c, core::Variant& v) {
    if (c.templateRow != 137) return;
    const auto found = contractTotals_.find({currentClient(), currentText("OC_CONTRACT")});
    // Without an entry the cells keep the template's value; the map is filled only when grouping
    // by contract.
    if (found == contractTotals_.end()) return;
    if (c.column == 12) v = core::Variant(found->second.amount);
    if (c.column == 14) v = core::Variant(found->second.before);
}

// The row of the overflow line as high as its lines.
void TEXLComCardBalanceReport2DM::stretchOverflow(int templateRow, const Cell& c,
                                                  sheet::Worksheet& report,
                                                  const std::string& value) {
    if (c.templateRow != templateRow || c.column != kCardTurnoverServiceColumn) return;
    const auto n = std::count(value.begin(), value.end(), '\n');
    // A single line keeps the designed height, while three lines make a row of 12 points 36 high.
    if (n > 1) report.setRowHeight(c.reportRow, report.rowHeight(c.reportRow) * double(n));
}

void TEXLComCardBalanceReport2DM::formatCell(reportengine::TEXLReportBand& band, const Cell& c,
                                             sheet::Worksheet& report, const std::string& value) {
    const int r = c.reportRow;
    const int kind = bandKind(band);
    const bool currencyFooter = kind == 4;
    // The flag column stands right of the cells it governs and, in the currency footer, on the
    // last of three rows. That is why the formats reach back to r - 2.
    if (c.column == kCardTurnoverFlagColumn && !value.empty()) {
        const int format = value == "1" ? 3 : 1;
        if (kind == 2)
            setNumber(cellOf("L", r), format);
        else if (currencyFooter)
            setNumber(cellOf("G", r - 2) + ":" + cellOf("G", r) + ";" + cellOf("J", r - 2) + ";" +
                          cellOf("L", r - 2) + ":" + cellOf("L", r) + ";" + cellOf("O", r - 2) +
                          ":" + cellOf("O", r),
                      format);
    }
    // A block spans three rows starting at the noted cell, so the formats reach ahead to r + 2.
    if (clientBlockCells_.count({r, c.column}))
        setNumber(cellOf("G", r + 1) + ":" + cellOf("G", r + 2) + ";" + cellOf("J", r) + ":" +
                      cellOf("J", r + 2) + ";" + cellOf("L", r + 1) + ":" + cellOf("L", r + 2) +
                      ";" + cellOf("O", r + 1) + ":" + cellOf("O", r + 2),
                  3);
    // The base service is recognised by its printed name, as the footer cell carries no id; its
    // quantity in L then gets format 3.
    if ((currencyFooter || kind == 1) && c.column == kCardTurnoverServiceColumn &&
        !baseItemName_.empty() && value == baseItemName_)
        setNumber(cellOf("L", r), 3);
    runFormatHandlers(band, c, report, value);
    const int t = c.templateRow;
    // No service has totals, so the title rows around the service line go too: from template row
    // 227 this covers rows 225 to 228.
    if (TotalByServices && dsTotalSrv_.isEmpty() && t == kCardTurnoverServiceTotalsRow &&
        c.column == kCardTurnoverServiceColumn)
        for (int i = r - 2; i <= r + 1; ++i) report.setRowHeight(i, 0);
    if (kind != 1) return;
    const sheet::Range services{r, kCardTurnoverServiceColumn, r, kCardTurnoverFlagColumn};
    if (ClientTotalServices) {
        if (t >= 208 && t <= 222 && c.column == kCardTurnoverServiceColumn && value.empty()) {
            // Below row 210 a row holds nothing but the client's service and can be hidden. Rows
            // 208 to 210 also carry the indicators and signatures on the left, so only the cells
            // from K to S are emptied.
            if (t >= 211)
                report.setRowHeight(r, 0);
            else
                report.clearContents(services);
        }
        // Without the first service's indicators their rows keep only the client's services.
        if (!FirstServiceIndicators && t >= 205 && t <= 210 && c.column == 1)
            report.clearContents({r, 5, r, 9});
    } else if (FirstServiceIndicators && t >= 207 && t <= 210 &&
               c.column == kCardTurnoverServiceColumn) {
        // The rows stay for the first service's indicators, so just the right half with the
        // client's services is emptied.
        report.clearContents(services);
    }
}

void TEXLComCardBalanceReport2DM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLCardTurnoverBaseDM::EXLReportBeforeBuild(sender);
    // The changes below are made in the open template itself and belong to this run only.
    sender.CloseTemplateUnsaved = true;
    struct Format {
        const char* range;
        int kind;
    };
    for (const Format& f : {Format{"L15", 1},
                            {"O15:Q15", 3},
                            {"M15:N15", 2},
                            {"L18:L32", 1},
                            {"O18:Q32", 3},
                            {"G38:G40;J38;L38:L40;J35", 1},
                            {"J39:J40;L35;O35;O38", 3},
                            {"L137:M137;L138", 1},
                            {"N137;O138:Q138", 3},
                            {"I207:I210", 3},
                            {"L208:L222", 1},
                            {"O208:Q222", 3},
                            {"L227", 1},
                            {"O227:Q227;Q228", 3}})
        setNumber(f.range, f.kind);
    for (int k = 0; k < cardcells::kClientBlocks.count; ++k) {
        // Block k starts k block widths below the first one. These formats are the default;
        // formatCell sets others for the blocks found in clientBlockCells_.
        const int a = cardcells::kClientBlocks.first + cardcells::kClientBlocks.width * k;
        setNumber(cellOf("G", a + 1) + ":" + cellOf("G", a + 2) + ";" + cellOf("J", a) + ";" +
                      cellOf("J", a + 2) + ";" + cellOf("L", a + 1) + ":" + cellOf("L", a + 2),
                  1);
        setNumber(cellOf("J", a + 1) + ";" + cellOf("O", a + 1), 3);
    }
    // Has to run after the last row was read and before the build, as the footer handlers only
    // look the sums up.
    purseServiceTotals();
    sheet::Worksheet* t = sender.TemplateSheet();
    if (!CardTotals)
        for (int r = 42; r <= 43; ++r) t->setRowHeight(r, 0);
    if (!ShowPosPrice) setColumnWidth(sender, "M", 0);
    // Column H disappears, so what it holds on rows 207 to 210 is moved one column left to G
    // before it is emptied.
    if (!ShowPosAddress) {
        setColumnWidth(sender, "H", 0);
        t->copyRange(sheet::Range::parse("H207:H210"), *t, 207, 7);
        t->clearContents(sheet::Range::parse("H207:H210"));
    }
    if (TotalByServices) {
        SetDictValue("DS_TotalSRVSumprice", core::FloatToStr(totalAfterSum_, exlrptMain.Locale()));
        // Without discounts the sum after them stands where the discount columns were.
        if (!discountSeen_ && !ShowZeroDiscounts) t->setValue(228, 15, t->value(228, 17));
    } else {
        // Each deletion moves the next row up to 225, so five of them remove rows 225 to 229.
        for (int i = 0; i < 5; ++i) DeleteRow(225);
    }
    SetDictValue("MainMes", mainServiceName());
    const core::FormatSettings& fs = exlrptMain.Locale();
    const std::string begin = core::FormatDateTime("dd.mm.yyyy", DT1(), fs),
                      end = core::FormatDateTime("dd.mm.yyyy", DT2(), fs);
    SetDictValue("DateBegin", begin);
    SetDictValue("DateEnd", end);
    SetDictValue("DatePeriod", textbank::format(textbank::rrstr_fmt_Period, {begin, end}));
    // The rows were stored as the routine gave them: where a client's contracts (or a card
    // without transactions) come out of the report's order, DS is walked by that order.
    if (disordered_)
        DS().setIndexFieldNames("OrdClient;OC_CONTRACT;GRAF_NUM;ID_CURRENCY;ID_SCHEME;ROW_NO");
    // Comes after the index is set: it stores record numbers and takes the first row met of each
    // client, and both depend on the final order.
    collectClientServices(sender.Locale());
    baseItemName_.clear();
    // The first row of service 1 gives the name formatCell compares with; with no such row it
    // stays empty and the comparison is skipped.
    for (DS().first(); !DS().eof(); DS().next())
        if (currentField("ID_SERVICE").asFloat() == 1) {
            baseItemName_ = currentField("SERVICE").asString();
            break;
        }
    // The search leaves DS somewhere in the middle, and the build has to start from the first row.
    DS().first();
}

// A client's services as its footer showed them when every row carried them: the client's
// first row the sums, the others nothing to add.
void TEXLComCardBalanceReport2DM::collectClientServices(const core::FormatSettings& fs) {
    clientServices_.begin();
    data::DataSet& ds = DS();
    if (ds.active()) {
        const data::Field& idField = currentField("ID");
        // Tells the first row from the others even when its client id is 0, the initial value of
        // clientId.
        bool started = false;
        double clientId = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
            const double id = idField.asFloat();
            // Compares with the previous row only, so a client's rows must follow each other.
            if (started && id == clientId) continue;
            started = true;
            clientId = id;
            ClientServices::Columns columns;
            const std::vector<ServiceSums>& lines = groupOf(id);
            // Bounded by the fixed number of columns as well as by the lines; columns left over
            // keep their empty defaults.
            for (std::size_t n = 0; n < lines.size() && n < columns.size(); ++n) {
                const ServiceSums& s = lines[n];
                columns[n] = {s.name, {s.amount, s.before, s.discount, s.after}};
            }
            // Stored under the record number that the afterScroll handler passes to follow.
            clientServices_.add(ds.recNo(), columns, fs);
        }
    }
    clientServices_.end();
}

int TEXLComCardBalanceReport2DM::bandKind(reportengine::TEXLReportBand& band) {
    // formatCell asks this for every cell, so the answer is kept per band and the names are
    // compared only once.
    const auto found = bandKinds_.find(&band);
    if (found != bandKinds_.end()) return found->second;
    const std::string name = band.GetDisplayName();
    // Here 4 is the currency footer, 1 the client footer and 0 any other band, but 2 stands for
    // the transaction rows and not for the second group's footer.
    const int kind = name == GetGroupFooterName(4)   ? 4
                     : name == GetGroupFooterName(1) ? 1
                     : name == "MasterData"          ? 2
                                                     : 0;
    bandKinds_[&band] = kind;
    return kind;
}

std::string TEXLComCardBalanceReport2DM::mainServiceName() const {
    // Gives an empty text when service 1 is not among the services used.
    for (const ServiceUse& s : services_)
        if (s.id == 1) return s.name;
    return {};
}

void TEXLComCardBalanceReport2DM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                      sheet::Worksheet& report, int rowCount,
                                                      int colCount) {
    clientServices_.release();
    // Must come before the deletions below, which would move the flags from S to Q.
    clearColumn(report, "S");
    // With 500 report rows the service line is row 500 + 227 - 239 = 488. The totals are inserted
    // while the columns K to S still stand where they were designed.
    if (TotalByServices && !dsTotalSrv_.isEmpty()) {
        // The summary is the report's last band: its rows end the report.
        const int r = rowCount + kCardTurnoverServiceTotalsRow - kCardTurnoverSummaryLastRow;
        dsTotalSrv_.setIndexFieldNames("ID_SERVICE");
        InsertDataSet(dsTotalSrv_, cellOf("K", r) + ":" + cellOf("S", r), false);
    }
    if (!discountSeen_ && !ShowZeroDiscounts) {
        // After the first deletion the former Q has become P, so the second call removes that one.
        // The total from Q228 was already copied to column O in EXLReportBeforeBuild.
        DeleteColumn("P");
        DeleteColumn("P");
    }
    // A client's page ends after its footer; the last client's needs none.
    for (std::size_t i = 0; i + 1 < pageBreakRows_.size(); ++i)
        report.addRowBreak(pageBreakRows_[i] + 1);
    sheet::HeaderFooter& hf = report.headerFooter();
    static const char* const kSections[] = {"&L", "&C", "&R"};
    // Any section number other than 0, 1 or 2 leaves the page header as it is; the same goes for
    // the footer.
    if (PageHeaderSection >= 0 && PageHeaderSection <= 2)
        hf.oddHeader = kSections[PageHeaderSection] + headerText(PageHeaderText);
    // Only a right-hand footer gets the page number and page count. Those codes are joined after
    // headerText has run, since doubling their & would print them as plain text.
    if (PageFooterSection >= 0 && PageFooterSection <= 2)
        hf.oddFooter = kSections[PageFooterSection] + headerText(PageFooterText) +
                       (PageFooterSection == 2 ? "  &P/&N" : "");
    TEXLCardTurnoverBaseDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
