#include "CardTurnover.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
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

double number(const core::Variant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// The purse operations: top-ups, write-offs and transfers of purses.
bool purseOperation(double operation) {
    return operation == 11 || operation == 24 || operation == 25;
}

std::string rowsRange(int first, int last) {
    return "A" + std::to_string(first) + ":R" + std::to_string(last);
}

void addInto(std::vector<double>& sums, const std::vector<double>& values) {
    if (sums.size() < values.size()) sums.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) sums[i] += values[i];
}

}  // namespace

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
      outTrn_(a.session, &Components(), "spOutTrnCard"),
      cardBalance_(a.session, &Components(), "spCardBalance"),
      clientBalance_(a.session, &Components(), "spClientBalance") {
    setObjectName("TdmTurnoverCard");
    bindRoutine(outTrn_, "GET_OUTTRN_CARD");
    bindRoutine(cardBalance_, "GET_CARDBALANCE");
    bindRoutine(clientBalance_, "GET_CLIENTBALANCE_FULL");
    defineServiceTotals(ds2_);
    ExlRep().OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    ExlRep().OnSetCellValue = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int column,
                                     core::Variant& value) {
        setCell(band, rowInTemplate, rowInReport, column, value);
    };
}

void TdmTurnoverCard::PrepareReport() {
    ExlRep().TemplSheet = OnlyAmount ? kAmountOnlySheet : kSheet;
    ds2_.close();
    ds2_.open();
    cardFooters_.clear();
    clientFooters_.clear();
    hiddenRows_.clear();
    breaksAfter_.clear();
    baseCells_.clear();
    serviceLinesRow_ = 0;
    ordClient_ = 0;
    anyDiscount_ = false;
    purses_.clear();
    basePurse_.clear();
    if (Session()) {
        const db::RowSet rows =
            Session()->fetch("SELECT ID, NAME FROM " + Schema() + ".V_SERVICE ORDER BY ID");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            purses_.emplace_back(number(rows.value(r, "ID")), rows.value(r, "NAME").toString());
            if (purses_.back().first == 1) basePurse_ = purses_.back().second;
        }
    }
    TBaseArchivesTrnDM::PrepareReport();
}

// The bands this run's options leave: footer areas cut off, the detail removed, the purse before
// the card; the rows in the order of the groups.
void TdmTurnoverCard::layout() {
    auto header = [this](const char* name) {
        auto* band = dynamic_cast<reportengine::TEXLReportGroupHeaderBand*>(FindBand(name));
        if (!band || !band->Footer())
            throw core::InternalError("TdmTurnoverCard.layout", std::string(name) + " is missing");
        return band;
    };
    header("GroupHeader3")
        ->Footer()
        ->SetRange(
            rowsRange(CashSrvItog ? kPurseFooterFirst : kCardArea.headingRow(), kPurseFooterLast));
    header("GroupHeader1")
        ->Footer()
        ->SetRange(rowsRange(CashSrvItog ? kClientFooterFirst : kAllCardsArea.headingRow(),
                             ClientItog ? kClientFooterLast : kAllCardsArea.lastRow()));
    if (!Detail) DeleteBand("MasterData");
    if (CashSort) {
        header("GroupHeader2")->SetRange(rowsRange(kPurseFirstRow, kPurseFirstRow));
        header("GroupHeader2")->FieldName = "ID_CURRENCY";
        header("GroupHeader3")->SetRange(rowsRange(kCardSecondRow, kCardSecondRow));
        header("GroupHeader3")->FieldName = "ID_CARD";
    }
    if (!ServiceSummary) DeleteBand("Summary");
    DS().setIndexFieldNames(CashSort ? "ID_CLIENT;CURRENCY;GRAF_NUM;ID_SCHEME;DATEOF"
                                     : "ID_CLIENT;GRAF_NUM;ID_CURRENCY;ID_SCHEME;DATEOF");
}

void TdmTurnoverCard::addRow(const db::RowSet& rows, std::size_t r, bool transaction, double client,
                             const std::string& clientName) {
    auto v = [&](const char* column) {
        return transaction || rows.hasColumn(column) ? rows.value(r, column) : core::Variant();
    };
    const core::Variant none;
    const double operation = number(v("ID_OPERATION"));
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

std::vector<double> TdmTurnoverCard::cardBalance(double card, double purse, double scheme,
                                                 const core::TDBItem& item) {
    setClientParams(cardBalance_, item);
    cardBalance_.param("PSERVICE").value = core::Variant(purse);
    cardBalance_.param("PID_CARD").value = core::Variant(card);
    cardBalance_.param("PSCHEME").value = core::Variant(scheme);
    cardBalance_.execute();
    std::vector<double> values;
    for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"})
        values.push_back(number(cardBalance_.param(p).value));
    return values;
}

void TdmTurnoverCard::AfterQuery(const core::TDBItem& item) {
    ++ordClient_;
    const double client = number(item.key().at(kId));
    const std::string clientName =
        "[" + std::to_string(std::int64_t(client)) + "] " + item.key().at(kName).toString();
    std::map<double, std::string> used;  // the purses of the client's rows, by ID
    // Each card's purse and scheme met, with its balance once asked for.
    std::map<std::tuple<double, double, double>, std::vector<double>> balances;
    // The purse operations in money, by card and purse, and by service.
    std::map<std::pair<double, double>, std::vector<double>> cardServices;
    std::map<double, std::pair<std::string, std::vector<double>>> clientServices;

    const db::RowSet& rows = proc().cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        addRow(rows, r, true, client, clientName);
        auto v = [&](const char* column) { return number(rows.value(r, column)); };
        const double card = v("ID_CARD"), purse = v("ID_CURRENCY");
        used.emplace(purse, rows.value(r, "CURRENCY").toString());
        balances.emplace(std::tuple{card, purse, v("ID_SCHEME")}, std::vector<double>{});
        if (v("DISCONT") != 0) anyDiscount_ = true;
        const std::vector<double> sums = {v("AMOUNT"), v("BEFORE_SUMPRICE"), v("DISCONT"),
                                          v("AFTER_SUMPRICE")};
        const double service = v("ID_SERVICE");
        if (purseOperation(v("ID_OPERATION")) && service == 1) {
            addInto(cardServices[{card, purse}], sums);
            auto& [name, values] = clientServices[service];
            name = rows.value(r, "SERVICE").toString();
            addInto(values, sums);
        }
        // The totals by service of all clients.
        addServiceTotal(ds2_, service, rows.value(r, "SERVICE"),
                        {sums[0], sums[1], sums[2], sums[3]});
    }
    if (CardsNotTrn) {
        // A card's purse without transactions is listed when its balance shows anything.
        setClientParams(outTrn_, item);
        outTrn_.execute();
        const db::RowSet& quiet = outTrn_.cursor("DATASET");
        for (std::size_t r = 0; r < quiet.size(); ++r) {
            const double card = number(quiet.value(r, "ID_CARD"));
            const double purse = number(quiet.value(r, "ID_CURRENCY"));
            const double scheme = number(quiet.value(r, "ID_SCHEME"));
            std::vector<double> values = cardBalance(card, purse, scheme, item);
            if (std::all_of(values.begin(), values.end(), [](double x) { return x == 0; }))
                continue;
            addRow(quiet, r, false, client, clientName);
            used.emplace(purse, quiet.value(r, "CURRENCY").toString());
            balances[{card, purse, scheme}] = std::move(values);
        }
    }

    // Each card's balance by purse (its schemes together), and all cards' by purse.
    std::map<double, std::vector<double>> allCards;
    for (auto& [key, values] : balances) {
        const auto [card, purse, scheme] = key;
        if (values.empty()) values = cardBalance(card, purse, scheme, item);
        CardFooter& footer = cardFooters_[{client, card, purse}];
        if (footer.balance.empty())
            footer.balance.push_back({used[purse], {}, !basePurse_.empty() && purse == 1});
        addInto(footer.balance.front().values, values);
        addInto(allCards[purse], values);
    }
    for (auto& [key, sums] : cardServices) {
        if (sums[0] == 0) continue;
        cardFooters_[{client, key.first, key.second}].service.push_back(
            {clientServices[1].first, sums, clientServices[1].first == basePurse_});
    }

    // Blocks past the 16th add into the 16th, their names joined.
    auto blocksOf = [this](std::vector<Block> blocks) {
        if (blocks.size() > std::size_t(kMaxBlocks)) {
            Block& last = blocks[std::size_t(kMaxBlocks - 1)];
            for (std::size_t i = std::size_t(kMaxBlocks); i < blocks.size(); ++i) {
                last.caption += " | " + blocks[i].caption;
                addInto(last.values, blocks[i].values);
            }
            blocks.resize(std::size_t(kMaxBlocks));
        }
        for (Block& b : blocks) b.base = !basePurse_.empty() && b.caption == basePurse_;
        return blocks;
    };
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
            if (purse != 1 && !used.count(purse)) continue;
            setClientParams(clientBalance_, item);
            clientBalance_.param("PSERVICE").value = core::Variant(purse);
            clientBalance_.param("PONLYACCOUNT").value = core::Variant(0.0);
            clientBalance_.execute();
            Block b{name, {}};
            for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6", "P7"})
                b.values.push_back(number(clientBalance_.param(p).value));
            own.push_back(std::move(b));
        }
        footer.own = blocksOf(std::move(own));
    }
}

// ---- the cells ------------------------------------------------------------------------------

void TdmTurnoverCard::setCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                              int rowInReport, int column, core::Variant& value) {
    switch (band.BandType()) {
        case TEXLReportBandType::GroupHeader:
            // The group being output: its first row is the current one.
            if (column == 1) {
                client_ = DS().fieldByName("ID_CLIENT").asFloat();
                card_ = DS().fieldByName("ID_CARD").asFloat();
                purse_ = DS().fieldByName("ID_CURRENCY").asFloat();
            }
            return;
        case TEXLReportBandType::MasterData:
            if (DS().fieldByName("DATEOF").isNull()) {
                // A card without transactions: nothing of a transaction to show.
                if (column == 1) hiddenRows_.insert(rowInReport);
                if (column >= sheet::columnNumber("M")) value = core::Variant();
            } else if (!ZeroDiscount && !anyDiscount_ &&
                       column == sheet::columnNumber(kDetailDiscount)) {
                value = core::Variant();
            }
            return;
        case TEXLReportBandType::GroupFooter: {
            const int group = static_cast<reportengine::TEXLReportGroupBand&>(band).GroupID();
            auto area = [&](const BlockArea& a, const std::vector<Block>& blocks, int discount) {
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
                const int last = ClientItog ? kClientFooterLast : kAllCardsArea.lastRow();
                if (ClientNewPage && column == 1 && rowInTemplate == last)
                    breaksAfter_.push_back(rowInReport);
            }
            return;
        }
        case TEXLReportBandType::Summary:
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
        if (b >= 0 || blocks.empty()) {
            value = core::Variant();
            if (column == 1) hiddenRows_.insert(rowInReport);
        }
        return;
    }
    const Block& block = blocks[std::size_t(b)];
    const int offset = rowInTemplate - (area.first + b * area.rows);
    if (offset == 0 && column == sheet::columnNumber(kCaptionColumn)) {
        value = core::Variant(block.caption);
        return;
    }
    for (std::size_t i = 0; i < area.values.size(); ++i) {
        const BlockValue& v = area.values[i];
        if (v.row != offset || sheet::columnNumber(v.column) != column) continue;
        if (OnlyAmount && v.kind == ValueKind::Money) return;
        if (int(i) == discount && !ZeroDiscount && !anyDiscount_) {
            value = core::Variant();
            return;
        }
        value = core::Variant(i < block.values.size() ? block.values[i] : 0.0);
        if (block.base && v.kind == ValueKind::Units) baseCells_.emplace_back(rowInReport, column);
        return;
    }
}

void TdmTurnoverCard::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& ws,
                                          int rowCount, int colCount) {
    TBaseArchivesTrnDM::EXLReportAfterBuild(sender, ws, rowCount, colCount);
    for (int row : hiddenRows_) ws.setRowHidden(row, true);
    for (int row : breaksAfter_) ws.addRowBreak(row + 1);
    const std::string money = GetCostFormat();
    for (const auto& [row, column] : baseCells_)
        ws.setNumberFormat(sheet::Range::cell(row, column), money);
    if (!PosAddress) ws.setColumnWidth(sheet::columnNumber(kAddressColumn), 0);
    if (!ServiceSummary || serviceLinesRow_ == 0) return;
    // A line per service of all clients, each in the look of the first.
    int row = serviceLinesRow_;
    const char* fields[] = {"SERVICE", "AMOUNT", "BEFORE_SUMPRICE", "DISCONT", "SUMPRICE"};
    for (ds2_.first(); !ds2_.eof(); ds2_.next(), ++row)
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if (OnlyAmount && i >= 2) break;
            const int column = sheet::columnNumber(kServiceLineColumns[i]);
            if (row != serviceLinesRow_)
                ws.setStyle(row, column, ws.style(serviceLinesRow_, column));
            ws.setVariant(row, column, ds2_.fieldByName(fields[i]).value());
        }
}

}  // namespace pastledger
