#pragma once

// The fixed template cells of the card statements ("Оборот по картам-2" and the act of oil
// products): which cell of a group footer takes which figure. A block layout repeats a block of
// cells `count` times, `width` rows apart from row `first`; the last block also takes every
// further entry (its name cell lists them, its values sum them).

#include <string>
#include <vector>

namespace summarybook::cardcells {

struct CellPos {
    int column = 0;  // 1 = A
    int row = 0;
    bool operator==(const CellPos&) const = default;
};

struct BlockLayout {
    int count, width, first, last;
};

inline constexpr BlockLayout kPurseLines{16, 1, 18, 33};
inline constexpr BlockLayout kCurrencyBlocks{16, 5, 60, 139};
inline constexpr BlockLayout kClientBlocks{16, 4, 141, 204};
inline constexpr BlockLayout kClientPurseLines{16, 1, 44, 59};

// Template rows of the card grid and the card line, the transaction columns emptied for a card
// without transactions, the head cell of the purse lines.
inline constexpr int kCardGridFirstRow = 37, kCardGridLastRow = 40, kCardLineRow = 35;
inline constexpr int kTrnFirstColumn = 6, kTrnLastColumn = 15;
inline constexpr CellPos kPurseLinesHead{5, 17};

// A block: its name cell and its value cells (value n at index n - 1).
struct Block {
    CellPos name;
    std::vector<CellPos> values;
};
struct BlockTable {
    BlockLayout layout;
    std::vector<Block> blocks;
};
// A line: the service, quantity, sum before the discount, discount and sum after it.
struct LineTable {
    BlockLayout layout;
    std::vector<std::vector<CellPos>> lines;
};

struct CellMap {
    std::vector<CellPos> cardGrid;  // P1 .. P10
    std::vector<CellPos> cardLine;  // P4, P5, P6
    BlockTable currencyBlocks;      // a currency's card figures P1 .. P10
    BlockTable clientBlocks;        // a service's client balance P1 .. P8
    LineTable purseLines;
    LineTable clientPurseLines;
};

// "Оборот по картам-2" (sheet ComCardBalance2) and the act (sheet CardBalance, whose card line
// ends in column N and whose lines run K, L, N, O, P).
const CellMap& cardTurnover2Cells();
const CellMap& oilProductsActCells();

int columnOf(const std::string& letters);
std::string cellName(const CellPos& p);

}  // namespace summarybook::cardcells
