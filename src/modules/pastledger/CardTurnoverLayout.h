#pragma once

// The card turnover's two sheets of ArcReport.xlsx ("AmountCardBalance", and "CardBalance" of
// quantities only), named once: the report's code finds its bands and the purse blocks of the
// footers here, and the build writes the sheet sources from the same figures
// (CardTurnoverSheets.cpp).
//
// A footer area is a heading row and then `blocks` blocks of `rows` rows, block b (from 0)
// starting at first + b * rows. A block is one purse (or one service): its caption in column B
// of its first row, its values at fixed cells below it.

#include <span>

namespace pastledger::cardturnover {

inline constexpr const char* kSheet = "AmountCardBalance";
inline constexpr const char* kAmountOnlySheet = "CardBalance";
inline constexpr int kMaxBlocks = 16;
inline constexpr const char* kCaptionColumn = "B";

// What a value of a block shows: a quantity in the purse's unit (roubles for money), money
// whatever the purse, or a count. The quantities-only sheet has no money values.
enum class ValueKind { Units, Money, Count };

// A value of a block: its row in the block (from 0), its column, the label left of it.
struct BlockValue {
    int row;
    const char* column;
    const char* labelColumn;
    const char* label;
    ValueKind kind;
};

struct BlockArea {
    const char* heading;  // the text of the heading row, the row before the first block
    int first;
    int rows;
    int blocks;
    std::span<const BlockValue> values;

    constexpr int headingRow() const { return first - 1; }
    constexpr int lastRow() const { return first + rows * blocks - 1; }
    // The block holding a template row; -1 outside the blocks.
    constexpr int blockOf(int row) const {
        return row < first || row > lastRow() ? -1 : (row - first) / rows;
    }
};

// A card's balance in a purse and scheme (GET_CARDBALANCE's P1 .. P9, values 0 .. 8), five rows.
inline constexpr BlockValue kCardValues[] = {
    {1, "G", "C", "Продано до периода", ValueKind::Units},
    {1, "K", "I", "Продано за период", ValueKind::Units},
    {1, "M", "L", "Возвраты", ValueKind::Units},
    {2, "G", "C", "Операции с кошельком", ValueKind::Units},
    {2, "K", "I", "Скидка", ValueKind::Money},
    {2, "M", "L", "Сумма до скидки", ValueKind::Money},
    {3, "G", "C", "Сумма после скидки", ValueKind::Money},
    {3, "K", "I", "Количество", ValueKind::Units},
    {3, "M", "L", "Транзакций", ValueKind::Count},
};

// A client's balance in a purse (GET_CLIENTBALANCE_FULL's P1 .. P7), four rows.
inline constexpr BlockValue kClientValues[] = {
    {1, "G", "C", "Входящий остаток", ValueKind::Units},
    {1, "K", "I", "Пополнения", ValueKind::Units},
    {1, "M", "L", "Продажи", ValueKind::Units},
    {2, "G", "C", "Списания", ValueKind::Units},
    {2, "K", "I", "Отложенные пополнения", ValueKind::Units},
    {2, "M", "L", "Исходящий остаток", ValueKind::Units},
    {3, "G", "C", "Компенсация", ValueKind::Units},
};

// The purse operations (11, 24, 25) in money of a service: quantity, sum before the discount,
// discount, sum after it; one row.
inline constexpr BlockValue kServiceValues[] = {
    {0, "M", nullptr, nullptr, ValueKind::Units},
    {0, "O", nullptr, nullptr, ValueKind::Money},
    {0, "P", nullptr, nullptr, ValueKind::Money},
    {0, "Q", nullptr, nullptr, ValueKind::Money},
};
// The discount among the service values and among the card values.
inline constexpr int kServiceDiscount = 2;
inline constexpr int kCardDiscount = 4;

// ---- the bands ------------------------------------------------------------------------------

inline constexpr const char* kTitle = "A1:R7";
inline constexpr int kHeadRow = 7;
inline constexpr int kClientRow = 8;
// The card and the purse, the card first; sorted by purse name the purse comes first (rows 10
// and 12).
inline constexpr int kCardRow = 11;
inline constexpr int kPurseRow = 13;
inline constexpr int kPurseFirstRow = 10;
inline constexpr int kCardSecondRow = 12;
inline constexpr int kDetailRow = 15;
inline constexpr const char* kDetailMoney[] = {"O", "P", "Q"};
inline constexpr const char* kDetailDiscount = "P";
inline constexpr const char* kAddressColumn = "H";

// The purse footer (once per card and purse): the purse operations of the card, then its
// balance, a block per scheme of the purse (as many as the schemes the network has; any past
// the last add into it, as purses do in the client footer).
inline constexpr int kSchemeBlocks = 3;
inline constexpr BlockArea kCardServiceArea{"Операции с кошельком:", 18, 1, 1, kServiceValues};
inline constexpr BlockArea kCardArea{"Итого по карте:", 20, 5, kSchemeBlocks, kCardValues};
inline constexpr int kPurseFooterFirst = kCardServiceArea.headingRow();
inline constexpr int kPurseFooterLast = kCardArea.lastRow();
// The card's footer: a blank row closing the card.
inline constexpr int kCardFooterRow = kPurseFooterLast + 1;
// The client footer: the purse operations by service, the balances of all the client's cards by
// purse, the client's own balance by purse.
inline constexpr BlockArea kClientServiceArea{"Операции с кошельками клиента:", kCardFooterRow + 2,
                                              1, kMaxBlocks, kServiceValues};
inline constexpr BlockArea kAllCardsArea{
    "Итого по картам клиента:", kClientServiceArea.lastRow() + 2, 5, kMaxBlocks, kCardValues};
inline constexpr BlockArea kClientArea{"Итого по клиенту:", kAllCardsArea.lastRow() + 2, 4,
                                       kMaxBlocks, kClientValues};

static_assert(kCardFooterRow + 1 == kClientServiceArea.headingRow());
inline constexpr int kClientFooterFirst = kClientServiceArea.headingRow();
inline constexpr int kClientFooterLast = kClientArea.lastRow();
// The summary: the totals by service of all clients, a line per service from kServiceLinesRow
// on (name in L, quantity in M, sums in O to Q), the sheet's last rows.
inline constexpr int kSummaryFirst = kClientFooterLast + 2;
inline constexpr int kServiceLinesRow = kSummaryFirst + 1;
inline constexpr const char* kServiceLineColumns[] = {"L", "M", "O", "P", "Q"};

}  // namespace pastledger::cardturnover
