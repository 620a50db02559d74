/*
 * Turns short descriptions of a repeated block or line into absolute sheet cells, once per
 * statement. The two public getters each build a CellMap on their first call through make(), which
 * joins the card grid and card line with tables expanded by blocks() and lines(). The statements
 * share all rows and block shapes, and differ only in the last card line column and the purse line
 * columns.
 */
#include "CardTurnoverCells.h"

#include "sheet/CellRef.h"

#include <utility>

namespace summarybook::cardcells {

namespace {

// A block's cells as offsets from its first row: the name's column, then per value its column
// and row offset.
struct BlockShape {
    const char* name;
    std::vector<std::pair<const char*, int>> values;
};

BlockTable blocks(const BlockLayout& layout, const BlockShape& shape) {
    BlockTable t{layout, {}};
    for (int k = 0; k < layout.count; ++k) {
        // Block k starts width rows below block k - 1: currency block 2 starts at 60 + 5 * 2 = 70,
        // so its third value, G with offset 3, lands on G73.
        const int a = layout.first + layout.width * k;
        Block b{{columnOf(shape.name), a}, {}};
        for (const auto& [column, offset] : shape.values)
            b.values.push_back({columnOf(column), a + offset});
        t.blocks.push_back(std::move(b));
    }
    return t;
}

LineTable lines(const BlockLayout& layout, const std::vector<const char*>& columns) {
    LineTable t{layout, {}};
    for (int k = 0; k < layout.count; ++k) {
        std::vector<CellPos> line;
        for (const char* c : columns) line.push_back({columnOf(c), layout.first + k});
        t.lines.push_back(std::move(line));
    }
    return t;
}

const BlockShape kCurrencyShape{"F",
                                {{"G", 1},
                                 {"G", 2},
                                 {"G", 3},
                                 {"J", 1},
                                 {"J", 2},
                                 {"J", 3},
                                 {"L", 1},
                                 {"L", 2},
                                 {"L", 3},
                                 {"O", 1}}};
// List order is the value number, not the sheet order: value 4 is J at offset 2, while value 7 is
// J at offset 1. Sorting the pairs would move figures to wrong cells.
const BlockShape kClientShape{
    "F", {{"G", 1}, {"G", 2}, {"J", 0}, {"J", 2}, {"L", 1}, {"L", 2}, {"J", 1}, {"O", 1}}};

std::vector<CellPos> cardGrid() {
    std::vector<CellPos> grid;
    // Filled column by column: G38 to G40 take P1 to P3, then J and L follow, and O38 takes P10.
    for (const char* c : {"G", "J", "L"})
        for (int row = 38; row <= 40; ++row) grid.push_back({columnOf(c), row});
    grid.push_back({columnOf("O"), 38});
    return grid;
}

CellMap make(const char* cardLineLast, const std::vector<const char*>& lineColumns) {
    return {cardGrid(),
            {{columnOf("J"), kCardLineRow},
             {columnOf("L"), kCardLineRow},
             {columnOf(cardLineLast), kCardLineRow}},
            blocks(kCurrencyBlocks, kCurrencyShape),
            blocks(kClientBlocks, kClientShape),
            lines(kPurseLines, lineColumns),
            lines(kClientPurseLines, lineColumns)};
}

}  // namespace

int columnOf(const std::string& letters) {
    return sheet::columnNumber(letters);
}

std::string cellName(const CellPos& p) {
    return sheet::columnName(p.column) + std::to_string(p.row);
}

const CellMap& cardTurnover2Cells() {
    static const CellMap map = make("O", {"K", "L", "O", "P", "Q"});
    return map;
}

const CellMap& oilProductsActCells() {
    static const CellMap map = make("N", {"K", "L", "N", "O", "P"});
    return map;
}

}  // namespace summarybook::cardcells
