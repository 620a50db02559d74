/*
 * Builds the card turnover report: the archived transactions of the marked clients, with footers
 * of balances and purse operations. PrepareReport clears the collected state, then RunFor opens a
 * client's cursor and AfterQuery drains it, filling DS with the rows the groups need and the
 * footer maps with finished blocks. While the sheet is output, setCell takes footer values from
 * those maps, keyed by the client, card and purse remembered from the group headers. What a cell
 * event cannot do itself, such as hiding rows, breaking pages and formatting, is noted by row
 * number and applied in EXLReportAfterBuild.
 */
#include "CardTurnover.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace pastledger {

namespace {

using namespace cardturnover;
using reportengine::TEXLReportBandType;

// The purse operations: top-ups, write-offs and transfers of purses.
bool purseOperation(double operation) {
    // The codes are whole numbers held as doubles, so exact comparison is sound here.
    return operation == 11 || operation == 24 || operation == 25;
}

// Whole template rows over columns A to R, the width of the title: rowsRange(19, 34) gives
// "A19:R34".
std::string rowsRange(int first, int last) {
    return "A" + std::to_string(first) + ":R" + std::to_string(last);
}

// Adds index by index. An empty sums takes the size of values first, so a fresh map entry can be
// passed directly; when values is the shorter, the remaining sums stay as they are.
void addInto(std::vector<double>& sums, const std::vector<double>& values) {
    if (sums.size() < values.size()) sums.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) sums[i] += values[i];
}

}  // namespace

// Blocks past the area's last add into it, their names joined.
void TdmTurnoverCard::foldBlocks(std::vector<Block>& blocks, int count) {
    // The count must be at least 1, since the block at count - 1 receives the rest; the callers
    // pass 3 and 16. With five schemes and count 3, the third block ends as the sum of the third,
    // fourth and fifth, captioned "c | d | e".
    if (blocks.size() <= std::size_t(count)) return;
    Block& last = blocks[std::size_t(count - 1)];
    for (std::size_t i = std::size_t(count); i < blocks.size(); ++i) {
        last.caption += " | " + blocks[i].caption;
        addInto(last.values, blocks[i].values);
    }
    // Shrinking comes last, because the loop above still reads the blocks being dropped.
    blocks.resize(std::size_t(count));
}

namespace {}  // namespace

// The field list fixes the order of DS's columns. addRow appends its values by position, so a
// field added, moved or removed here needs the same change there.
TdmTurnoverCard::TdmTurnoverCard(QObject* owner, const ArchiveArgs& a)
    : TBaseArchivesTrnDM(owner, a, kSheet, "GET_CARD_TRN",
                         {{"OrdClient"},
                          {"ID_CLIENT"},
                          {"CLIENT_NAME", data::FieldType::String, 255},
                          {"ID_CARD"},
                          {"ID_CURRENCY"},
                          {"ID_SCHEME"},
                          {"DATEOF", data::FieldType::DateTime},
                          {"GRAF_NUM", data::FieldType::String, 20},
                          {"OWNER", data::FieldType::String, 255},
                          {"POS_FULL_NAME", data::FieldType::String, 120},
                          {"POS_ADDRESS", data::FieldType::String, 100},
                          {"ID_OPERATION"},
                          {"OPERATION", data::FieldType::String, 40},
                          {"SCHEME", data::FieldType::String, 40},
                          {"CURRENCY", data::FieldType::String, 40},
                          {"ID_SERVICE"},
                          {"SERVICE", data::FieldType::String, 40},
                          {"AMOUNT"},
                          {"PRICE"},
                          {"BEFORE_SUMPRICE"},
                          {"DISCONT"},
                          {"AFTER_SUMPRICE"},
                          {"GroupOperation"}}),
      pack_(a.session, &Components(), "opArchives", "XXX.D_OC_ARCHIVES_TRN_PACK"),
      outTrn_(a.session, &Components(), "spOutTrnCard"),
      clientBalance_(a.session, &Components(), "spClientBalance") {
    setObjectName("TdmTurnoverCard");
    if (!a.schema.empty()) db::setShemaComponent(pack_, a.schema);
    bindRoutine(outTrn_, "GET_OUTTRN_CARD");
    bindRoutine(clientBalance_, "GET_CLIENTBALANCE_FULL");
    defineServiceTotals(ds2_);
    // Both handlers capture this object, so it has to outlive any build of the report.
    ExlRep().OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    ExlRep().OnSetCellValue = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int column,
                                     core::Variant& value) {
        setCell(band, rowInTemplate, rowInReport, column, value);
    };
}

void TdmTurnoverCard::PrepareReport() {
    // Both sheets share one row layout, so the same bands and block areas serve either; on the
    // quantities-only sheet the money cells are skipped in fillBlock.
    ExlRep().TemplSheet = OnlyAmount ? kAmountOnlySheet : kSheet;
    ds2_.close();
    ds2_.open();
    // The rows and cells noted by a previous run are positions in that run's sheet; left in place,
    // they would hide or format the wrong rows of the next one.
    cardFooters_.clear();
    clientFooters_.clear();
    hiddenRows_.clear();
    breaksAfter_.clear();
    baseCells_.clear();
    serviceLinesRow_ = 0;
    ordClient_ = 0;
    anyDiscount_ = false;
    purses_.clear();
    schemes_.clear();
    basePurse_.clear();
    // Without a session the purse list and basePurse_ stay empty: no block is then marked as the
    // money purse, and the client's own balance has no blocks.
    if (Session()) {
        const db::RowSet rows =
            Session()->fetch("SELECT ID, NAME FROM " + Schema() + ".V_SERVICE ORDER BY ID");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            purses_.emplace_back(numberOf(rows.value(r, "ID")), rows.value(r, "NAME").toString());
            // Purse 1 is the money purse. Its name is kept because service blocks and the client's
            // blocks are recognised as money by caption.
            if (purses_.back().first == 1) basePurse_ = purses_.back().second;
        }
    }
    TBaseArchivesTrnDM::PrepareReport();
}

// The bands this run's options leave: footer areas cut off, the detail removed, the purse before
// the card; the rows in the order of the groups.
void TdmTurnoverCard::layout() {
    // Finds a group header that the layout cannot do without. A missing band or footer stops the
    // report here, since the callers use the result without checking it.
    auto header = [this](const char* name) {
        auto* band = dynamic_cast<reportengine::TEXLReportGroupHeaderBand*>(FindBand(name));
        if (!band || !band->Footer())
            throw core::InternalError("TdmTurnoverCard.layout", std::string(name) + " is missing");
        return band;
    };
    // The footer ends at row 34 and starts at 17 with the purse operations or at 19, the balance
    // heading, without them.
    header("GroupHeader3")
        ->Footer()
        ->SetRange(
            rowsRange(CashSrvItog ? kPurseFooterFirst : kCardArea.headingRow(), kPurseFooterLast));
    // Either end can be cut: rows 36 to 198 in full, from 53 without the purse operations by
    // service, up to 133 without the client's own balance. setCell uses the same last row for its
    // page breaks.
    header("GroupHeader1")
        ->Footer()
        ->SetRange(rowsRange(CashSrvItog ? kClientFooterFirst : kAllCardsArea.headingRow(),
                             ClientItog ? kClientFooterLast : kAllCardsArea.lastRow()));
    // DS keeps its rows without this band, as the group headers still read them.
    if (!Detail) DeleteBand("MasterData");
    // The two inner groups trade fields and take the alternative heading rows 10 and 12.
    // GroupHeader3 stays the innermost group, so its footer stands for one card and purse in both
    // orders and the footer key needs no change.
    if (CashSort) {
        header("GroupHeader2")->SetRange(rowsRange(kPurseFirstRow, kPurseFirstRow));
        header("GroupHeader2")->FieldName = "ID_CURRENCY";
        header("GroupHeader3")->SetRange(rowsRange(kCardSecondRow, kCardSecondRow));
        header("GroupHeader3")->FieldName = "ID_CARD";
    }
    if (!ServiceSummary) DeleteBand("Summary");
    // The sort has to follow the nesting of the groups. If rows of one group were not adjacent,
    // the group would be output in pieces, each piece with the full footer.
    DS().setIndexFieldNames(CashSort ? "ID_CLIENT;CURRENCY;GRAF_NUM;ID_SCHEME;DATEOF"
                                     : "ID_CLIENT;GRAF_NUM;ID_CURRENCY;ID_SCHEME;DATEOF");
}

void TdmTurnoverCard::addRow(const std::function<core::Variant(const char*)>& v, bool transaction,
                             double client, const std::string& clientName) {
    // Stands in the transaction columns of a card listed without transactions. The null DATEOF is
    // what setCell later recognises such a row by.
    const core::Variant none;
    const double operation = numberOf(v("ID_OPERATION"));
    // The values go in by position and must match the constructor's field list, all 23 of them.
    DS().appendRecord({core::Variant(double(ordClient_)),
                       core::Variant(client),
                       core::Variant(clientName),
                       v("ID_CARD"),
                       v("ID_CURRENCY"),
                       v("ID_SCHEME"),
                       transaction ? v("DATEOF") : none,
                       v("GRAF_NUM"),
                       v("OWNER"),
                       transaction ? v("POS_FULL_NAME") : none,
                       transaction ? v("POS_ADDRESS") : none,
                       transaction ? v("ID_OPERATION") : none,
                       transaction ? v("OPERATION") : none,
                       v("SCHEME"),
                       v("CURRENCY"),
                       transaction ? v("ID_SERVICE") : none,
                       transaction ? v("SERVICE") : none,
                       transaction ? v("AMOUNT") : none,
                       transaction ? v("PRICE") : none,
                       transaction ? v("BEFORE_SUMPRICE") : none,
                       transaction ? v("DISCONT") : none,
                       transaction ? v("AFTER_SUMPRICE") : none,
                       core::Variant(transaction && purseOperation(operation) ? 1.0 : 0.0)});
}

// The transactions one by one when they are shown; else their sums by card, purse, scheme,
// service and operation, all that the groups and footers read.
void TdmTurnoverCard::RunFor(const core::TDBItem& item) {
    // The cursor stays open after this call and is read by AfterQuery for the same client. Both
    // routines take the same parameters, and AfterQuery requires the same main columns of either.
    trn_.emplace(pack_.openCursor(Detail ? "GET_CARD_TRN" : "GET_CARD_TRN_TOTALS",
                                  clientPeriod(item), "DATASET"));
}

std::vector<core::Variant> TdmTurnoverCard::clientPeriod(const core::TDBItem& item) {
    // The values are positional: client, the item's kWho value, then the start and end of the
    // period. The balance cursor in AfterQuery is opened with the same list.
    return {item.key().at(kId), item.key().at(kWho), core::Variant(DT1()), core::Variant(DT2())};
}

// Needs the cursor that RunFor opened. The order of work matters: balances are read first,
// transactions then decide which of them are shown, cards without transactions are added, and the
// blocks are built last from the complete set.
void TdmTurnoverCard::AfterQuery(const core::TDBItem& item) {
    ++ordClient_;
    const double client = numberOf(item.key().at(kId));
    // The number is cut to an integer for the caption, so client 1024 named Name reads "[1024]
    // Name".
    const std::string clientName =
        "[" + std::to_string(std::int64_t(client)) + "] " + item.key().at(kName).toString();
    std::map<double, std::string> used;  // the purses of the client's rows, by ID
    // The balance of each card's purse and scheme of the client, read in one cursor; those the
    // report shows.
    std::map<std::tuple<double, double, double>, std::vector<double>> known, balances;
    {
        db::RowCursor all = pack_.openCursor("GET_CARDBALANCES", clientPeriod(item), "DATASET");
        // P1 to P9 are read by offset from P1, so the routine must return them side by side in
        // that order. They become values 0 to 8, the order of kCardValues.
        const int first = all.columnIndex("P1");
        while (all.next()) {
            std::vector<double> values;
            for (int i = 0; i < 9; ++i) values.push_back(numberOf(all.value(first + i)));
            known.emplace(std::tuple{numberOf(all.value(all.columnIndex("ID_CARD"))),
                                     numberOf(all.value(all.columnIndex("ID_CURRENCY"))),
                                     numberOf(all.value(all.columnIndex("ID_SCHEME")))},
                          std::move(values));
        }
    }
    // A key without a balance gives nine zeros, so a card with transactions still gets its block
    // and one without them fails the test for anything to show.
    auto balanceOf = [&known](const std::tuple<double, double, double>& key) {
        const auto found = known.find(key);
        return found == known.end() ? std::vector<double>(9, 0.0) : found->second;
    };
    // The purse operations in money, by card and purse, and by service; the client's sums by
    // service for the totals of all clients.
    std::map<std::pair<double, double>, std::vector<double>> cardServices;
    std::map<double, std::pair<std::string, std::vector<double>>> clientServices;
    std::map<double, std::pair<core::Variant, std::vector<double>>> serviceSums;

    // The transactions (or their sums) as they come. Without the detail shown, one row of DS
    // per card, purse and scheme is all its groups need, so the client's transactions are never
    // held.
    db::RowCursor& rows = *trn_;
    // Looks a column up once, before the loop, and stops the report when a required one is absent
    // instead of reading a negative index for every row.
    auto column = [&rows](const char* name) {
        const int c = rows.columnIndex(name);
        if (c < 0)
            throw core::InternalError("TdmTurnoverCard.AfterQuery",
                                      std::string("the card transactions have no column ") + name);
        return c;
    };
    const int cCard = column("ID_CARD"), cPurse = column("ID_CURRENCY"),
              cScheme = column("ID_SCHEME"), cCurrency = column("CURRENCY"),
              cOperation = column("ID_OPERATION"), cService = column("ID_SERVICE"),
              cServiceName = column("SERVICE"), cAmount = column("AMOUNT"),
              cBefore = column("BEFORE_SUMPRICE"), cDiscount = column("DISCONT"),
              cAfter = column("AFTER_SUMPRICE"), cAnyDiscount = rows.columnIndex("ANY_DISCOUNT");
    // Lenient where the lookup above is strict: a column the cursor lacks gives a null value, so
    // addRow can ask either routine for all its fields.
    auto value = [&rows](const char* name) {
        const int c = rows.columnIndex(name);
        return c < 0 ? core::Variant() : rows.value(c);
    };
    while (rows.next()) {
        auto v = [&](int c) { return numberOf(rows.value(c)); };
        const double card = v(cCard), purse = v(cPurse);
        const std::tuple key{card, purse, v(cScheme)};
        // The map doubles as the record of what has been met: a key absent from it is the first
        // row of that card, purse and scheme.
        const bool first = !balances.count(key);
        if (Detail || first) addRow(value, true, client, clientName);
        if (first) {
            used.emplace(purse, rows.value(cCurrency).toString());
            schemes_.emplace(std::get<2>(key), value("SCHEME").toString());
            balances.emplace(key, balanceOf(key));
        }
        // A summed discount of 0 does not prove that none occurred, as +5 and -5 cancel out.
        // ANY_DISCOUNT, when the cursor has it, sets the flag too. The flag covers the whole run,
        // not one client.
        if (v(cDiscount) != 0 || (cAnyDiscount >= 0 && v(cAnyDiscount) != 0)) anyDiscount_ = true;
        // The order is that of kServiceValues: quantity, sum before the discount, discount, sum
        // after it.
        const std::vector<double> sums = {v(cAmount), v(cBefore), v(cDiscount), v(cAfter)};
        const double service = v(cService);
        // Service 1 alone is gathered here, so both maps hold purse operations in money; the sums
        // for the summary below take every service and operation.
        if (purseOperation(v(cOperation)) && service == 1) {
            addInto(cardServices[{card, purse}], sums);
            auto& [name, values] = clientServices[service];
            name = rows.value(cServiceName).toString();
            addInto(values, sums);
        }
        auto& [serviceName, serviceSum] = serviceSums[service];
        // The first name that is not null stays, so a row with an empty name does not spoil the
        // caption.
        if (serviceName.isNull()) serviceName = rows.value(cServiceName);
        addInto(serviceSum, sums);
    }
    // The reference rows and the lambdas over it are dead from here on. Everything needed later
    // has already been copied into DS and the maps.
    trn_.reset();
    // The totals by service of all clients.
    for (const auto& [service, named] : serviceSums)
        addServiceTotal(ds2_, service, named.first,
                        {named.second[0], named.second[1], named.second[2], named.second[3]});
    if (CardsNotTrn) {
        // A card's purse without transactions is listed when its balance shows anything.
        setClientParams(outTrn_, item);
        outTrn_.execute();
        const db::RowSet& quiet = outTrn_.cursor("DATASET");
        for (std::size_t r = 0; r < quiet.size(); ++r) {
            const double purse = numberOf(quiet.value(r, "ID_CURRENCY"));
            const std::tuple key{numberOf(quiet.value(r, "ID_CARD")), purse,
                                 numberOf(quiet.value(r, "ID_SCHEME"))};
            std::vector<double> values = balanceOf(key);
            // All nine values must be 0 to skip the card. A single non-zero one, such as a sale
            // before the period, is enough to list it.
            if (std::all_of(values.begin(), values.end(), [](double x) { return x == 0; }))
                continue;
            // Passing false leaves the transaction columns null, whatever this row set holds under
            // those names.
            addRow(
                [&](const char* name) {
                    return quiet.hasColumn(name) ? quiet.value(r, name) : core::Variant();
                },
                false, client, clientName);
            used.emplace(purse, quiet.value(r, "CURRENCY").toString());
            if (quiet.hasColumn("SCHEME"))
                schemes_.emplace(std::get<2>(key), quiet.value(r, "SCHEME").toString());
            // From here the card counts like the others: it gets its own footer block and enters
            // the totals of all cards. Assigning rather than adding keeps a repeated key from
            // doubling its balance.
            balances[key] = std::move(values);
        }
    }

    // Each card's balance by purse, a block per scheme, and all cards' by purse.
    std::map<double, std::vector<double>> allCards;
    std::set<CardKey> clientCards;
    // The map is ordered by card, purse and scheme, so the blocks of one footer arrive in scheme
    // order. The same values are added over all cards and schemes into the client's sum for the
    // purse.
    for (auto& [key, values] : balances) {
        const auto [card, purse, scheme] = key;
        const std::string& schemeName = schemes_[scheme];
        cardFooters_[{client, card, purse}].balance.push_back(
            {schemeName.empty() ? used[purse] : used[purse] + " (" + schemeName + ")", values,
             !basePurse_.empty() && purse == 1});
        clientCards.insert({client, card, purse});
        addInto(allCards[purse], values);
    }
    // Folding waits until every scheme is in; the set names each footer once, however many schemes
    // it has.
    for (const CardKey& key : clientCards) foldBlocks(cardFooters_[key].balance, kCardArea.blocks);
    for (auto& [key, sums] : cardServices) {
        // An entry with a zero quantity gets no block, even if its sums of money are not zero.
        if (sums[0] == 0) continue;
        cardFooters_[{client, key.first, key.second}].service.push_back(
            {clientServices[1].first, sums, clientServices[1].first == basePurse_});
    }

    // Blocks past the 16th add into the 16th; the money purse's quantities are money.
    auto blocksOf = [this](std::vector<Block> blocks) {
        // Folding precedes the caption test on purpose of order: a block with joined names no
        // longer equals the money purse's name, so a mix of purses is not formatted as money.
        foldBlocks(blocks, kMaxBlocks);
        for (Block& b : blocks) b.base = !basePurse_.empty() && b.caption == basePurse_;
        return blocks;
    };
    // The entry is made even for a client with nothing to show; its empty lists make fillBlock
    // hide those areas.
    ClientFooter& footer = clientFooters_[client];
    std::vector<Block> cards;
    for (const auto& [purse, values] : allCards) cards.push_back({used[purse], values});
    footer.cards = blocksOf(std::move(cards));
    std::vector<Block> services;
    for (const auto& [service, named] : clientServices)
        if (named.second[0] != 0) services.push_back({named.first, named.second});
    footer.services = blocksOf(std::move(services));
    if (ClientItog) {
        // The client's own balance in each purse it used, and always in money.
        std::vector<Block> own;
        for (const auto& [purse, name] : purses_) {
            // A client with rows in purse 3 alone is asked for purses 1 and 3, one execution each.
            if (purse != 1 && !used.count(purse)) continue;
            setClientParams(clientBalance_, item);
            clientBalance_.param("PSERVICE").value = core::Variant(purse);
            clientBalance_.param("PONLYACCOUNT").value = core::Variant(0.0);
            clientBalance_.execute();
            Block b{name, {}};
            // Read in the order of kClientValues, which fillBlock relies on to match value and
            // cell.
            for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6", "P7"})
                b.values.push_back(numberOf(clientBalance_.param(p).value));
            own.push_back(std::move(b));
        }
        footer.own = blocksOf(std::move(own));
    }
}

// ---- the cells ------------------------------------------------------------------------------

void TdmTurnoverCard::setCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                              int rowInReport, int column, core::Variant& value) {
    // Called cell by cell, so whatever is due once per row, such as noting a row to hide, is tied
    // to column 1.
    switch (band.BandType()) {
        case TEXLReportBandType::GroupHeader:
            // The group being output: its first row is the current one.
            if (column == 1) {
                // The footers look up their blocks by these remembered keys and not by the current
                // row of DS.
                client_ = DS().fieldByName("ID_CLIENT").asFloat();
                card_ = DS().fieldByName("ID_CARD").asFloat();
                purse_ = DS().fieldByName("ID_CURRENCY").asFloat();
            }
            return;
        case TEXLReportBandType::MasterData:
            if (DS().fieldByName("DATEOF").isNull()) {
                // A card without transactions: nothing of a transaction to show.
                if (column == 1) hiddenRows_.insert(rowInReport);
                // The transaction's cells start at column M here; the cells to the left keep their
                // values, though the whole row is hidden after the build.
                if (column >= sheet::columnNumber("M")) value = core::Variant();
            } else if (!ZeroDiscount && !anyDiscount_ &&
                       column == sheet::columnNumber(kDetailDiscount)) {
                value = core::Variant();
            }
            return;
        case TEXLReportBandType::GroupFooter: {
            const int group = static_cast<reportengine::TEXLReportGroupBand&>(band).GroupID();
            auto area = [&](const BlockArea& a, const std::vector<Block>& blocks, int discount) {
                // The result tells whether the area owns the row, which lets the calls below be
                // chained with || until one claims it. A row of no area keeps its template value.
                if (rowInTemplate < a.headingRow() || rowInTemplate > a.lastRow()) return false;
                fillBlock(blocks, a, discount, rowInTemplate, rowInReport, column, value);
                return true;
            };
            if (group == 3) {
                const CardFooter& f = cardFooters_[{client_, card_, purse_}];
                area(kCardServiceArea, f.service, kServiceDiscount) ||
                    area(kCardArea, f.balance, kCardDiscount);
            } else if (group == 1) {
                const ClientFooter& f = clientFooters_[client_];
                area(kClientServiceArea, f.services, kServiceDiscount) ||
                    area(kAllCardsArea, f.cards, kCardDiscount) || area(kClientArea, f.own, -1);
                // Template row 198 or 133, the end of the range set in layout. The break is noted
                // even when that row is itself hidden, as it is whenever the last block is unused.
                const int last = ClientItog ? kClientFooterLast : kAllCardsArea.lastRow();
                if (ClientNewPage && column == 1 && rowInTemplate == last)
                    breaksAfter_.push_back(rowInReport);
            }
            return;
        }
        case TEXLReportBandType::Summary:
            // Template row 201; its place in the finished sheet depends on all the rows output
            // above it.
            if (rowInTemplate == kServiceLinesRow && column == 1) serviceLinesRow_ = rowInReport;
            return;
        default:
            return;
    }
}

void TdmTurnoverCard::fillBlock(const std::vector<Block>& blocks, const BlockArea& area,
                                int discount, int rowInTemplate, int rowInReport, int column,
                                core::Variant& value) {
    const int b = area.blockOf(rowInTemplate);
    // The heading goes with the blocks: away when no purse fills any.
    if (b < 0 || b >= int(blocks.size())) {
        // Rows of unused blocks always go, the heading only when there are no blocks. With one
        // scheme in the card's balance, template rows 25 to 34 are hidden and heading row 19
        // stays.
        if (b >= 0 || blocks.empty()) {
            value = core::Variant();
            if (column == 1) hiddenRows_.insert(rowInReport);
        }
        return;
    }
    const Block& block = blocks[std::size_t(b)];
    // For the card's balance, template row 27 is in block (27 - 20) / 5 = 1, which starts at 25,
    // so the offset is 2; in column K that is the discount, value 4.
    const int offset = rowInTemplate - (area.first + b * area.rows);
    // In a one-row service block the caption and the values share offset 0, and the column tells
    // them apart.
    if (offset == 0 && column == sheet::columnNumber(kCaptionColumn)) {
        value = core::Variant(block.caption);
        return;
    }
    for (std::size_t i = 0; i < area.values.size(); ++i) {
        const BlockValue& v = area.values[i];
        if (v.row != offset || sheet::columnNumber(v.column) != column) continue;
        // Leaves whatever the quantities-only template has in the cell.
        if (OnlyAmount && v.kind == ValueKind::Money) return;
        // The discount is found by its index among the area's values; the client's own balance
        // passes -1, which matches none.
        if (int(i) == discount && !ZeroDiscount && !anyDiscount_) {
            value = core::Variant();
            return;
        }
        // A block with fewer values than its area has cells shows 0 in the rest.
        value = core::Variant(i < block.values.size() ? block.values[i] : 0.0);
        // A quantity of the money purse is itself money. The cell is noted because only its value
        // can be set here; the format follows after the build.
        if (block.base && v.kind == ValueKind::Units) baseCells_.emplace_back(rowInReport, column);
        return;
    }
}

void TdmTurnoverCard::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& ws,
                                          int rowCount, int colCount) {
    TBaseArchivesTrnDM::EXLReportAfterBuild(sender, ws, rowCount, colCount);
    for (int row : hiddenRows_) ws.setRowHidden(row, true);
    // The row after the client's last footer row, where the next client begins.
    for (int row : breaksAfter_) ws.addRowBreak(row + 1);
    const std::string money = GetCostFormat();
    for (const auto& [row, column] : baseCells_)
        ws.setNumberFormat(sheet::Range::cell(row, column), money);
    // A width of 0 hides the POS address column without shifting the fixed columns to its right.
    if (!PosAddress) ws.setColumnWidth(sheet::columnNumber(kAddressColumn), 0);
    // Row 0 means the summary was not output, so there is no line to start from.
    if (!ServiceSummary || serviceLinesRow_ == 0) return;
    // A line per service of all clients, each in the look of the first.
    int row = serviceLinesRow_;
    // Paired by index with kServiceLineColumns, so both lists must keep the same length and order.
    const char* fields[] = {"SERVICE", "AMOUNT", "BEFORE_SUMPRICE", "DISCONT", "SUMPRICE"};
    for (ds2_.first(); !ds2_.eof(); ds2_.next(), ++row)
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            // The first two fields are the name and the quantity; the rest are money, which the
            // quantities-only sheet omits.
            if (OnlyAmount && i >= 2) break;
            const int column = sheet::columnNumber(kServiceLineColumns[i]);
            // The first line already has the template's look. The later ones lie below the
            // template's last row, so their styles are copied from it and nothing is overwritten.
            if (row != serviceLinesRow_)
                ws.setStyle(row, column, ws.style(serviceLinesRow_, column));
            ws.setVariant(row, column, ds2_.fieldByName(fields[i]).value());
        }
}

}  // namespace pastledger
