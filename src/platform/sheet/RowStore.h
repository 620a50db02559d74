#pragma once

// The rows of a sheet in blocks. A block that is finished (the writing has moved well past
// it) is packed: its rows encoded compactly, about a fifth of their size in memory, and
// deflated as well once the process holds more than a megabyte of them so. Touching a packed
// block for writing unpacks it again; reading it decodes a copy. Not part of the library's
// interface.

#include "sheet/sheet_export.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sheet::detail {

struct RowData;

class SHEET_EXPORT RowStore {
public:
    static constexpr std::size_t kBlockRows = 1024;
    // Finished blocks wait for this many to be packed together.
    static constexpr std::size_t kPackBatch = 4;
    // An edit decodes and packs again this many packed blocks at a time on every core.
    static constexpr std::size_t kEditBatch = 16;
    // A read of at least this many packed blocks decodes them ahead on the other cores.
    static constexpr std::size_t kReadAheadBlocks = 4;

    RowStore();
    ~RowStore();
    RowStore(const RowStore& other);
    RowStore& operator=(const RowStore& other);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Grows with default rows or drops rows at the end.
    void resize(std::size_t n);
    // The row at index `i` (row number i + 1), ready to be changed: its block is unpacked and
    // stays so until the next pack(). References stay valid until the rows are inserted,
    // erased or packed.
    RowData& operator[](std::size_t i);
    // A packed row is decoded into a copy that this thread keeps at least until it reads
    // another packed block (it keeps the last few blocks it read). Several threads may read
    // rows at once while none writes.
    const RowData& operator[](std::size_t i) const;
    // `count` default rows before index `at` (at == size() appends).
    void insert(std::size_t at, std::size_t count);
    // Rows [from, to).
    void erase(std::size_t from, std::size_t to);

    // Calls `change` for the rows [from, to) in their order, on the calling thread. Rows of
    // one block are changed as writes there are (see noteWrite); over more blocks, a block that
    // was packed is packed again once changed, so a pass over the whole sheet keeps its memory
    // flat, and the packed blocks are decoded and packed again on every core the process may
    // use, a few at a time. Call it only where no reference into the rows is held.
    // `columns`, when given, are the first and last column the change can touch: a packed
    // block with no used cell there is left as it is, not decoded.
    void edit(std::size_t from, std::size_t to,
              const std::function<void(std::size_t, RowData&)>& change,
              std::optional<std::pair<int, int>> columns = std::nullopt);
    // Calls `visit` for the rows [from, to) in their order, on the calling thread, without
    // changing anything; safe from several threads at once. The packed blocks of a long read
    // are decoded ahead on the process's other cores.
    void read(std::size_t from, std::size_t to,
              const std::function<void(std::size_t, const RowData&)>& visit) const;

    // The row at index `i` when it was the last one remembered for writing and no row has
    // moved since; nullptr otherwise. Writers that set many cells of a row look it up once.
    RowData* rememberedRow(std::size_t i) const {
        return written_.row && written_.index == i ? written_.row : nullptr;
    }
    void rememberRow(std::size_t i, RowData& row) {
        written_.index = i;
        written_.row = &row;
    }

    // The sheet is being written at row index `i`. When that is at its end, the blocks that
    // end well before it are packed; when it is behind, a packed block opened for an earlier
    // write behind is packed again once the writing has left it, so that a report's edits after
    // its build keep the sheet packed. Call it only where no reference into the rows is held.
    void noteWrite(std::size_t i);
    // Packs every block that ends before row index `before`.
    void pack(std::size_t before);
    std::size_t packedBlocks() const;

    // What the sheet's dimension and outline need of every row: the first and last row (index)
    // and column with a used cell (a value or a style), and the deepest outline level. A packed
    // block keeps its own, so this decodes nothing.
    struct Extent {
        std::size_t firstRow = SIZE_MAX, lastRow = 0;  // firstRow > lastRow: no used cell
        int firstColumn = INT_MAX, lastColumn = 0;
        std::uint8_t outlineLevel = 0;
        // Takes in `other`, whose row indexes count from `base`.
        void add(const Extent& other, std::size_t base);
    };
    Extent extent() const;
    // The bytes of encoded blocks the whole process keeps without deflate (1 MB unless
    // changed); returns the previous budget. Behind sheet::setUndeflatedRowsBudget; tests use it
    // for both kinds of packed block.
    static std::size_t setRawBudget(std::size_t bytes);

private:
    struct Block;
    std::size_t blockOf(std::size_t i) const;    // the block holding index i (< size_), remembered
    std::size_t findBlock(std::size_t i) const;  // the same without remembering it
    void unpack(Block& b);
    void readAhead(const std::vector<std::size_t>& blocks, std::size_t from, std::size_t to,
                   const std::function<void(std::size_t, const RowData&)>& visit,
                   unsigned cores) const;
    void packBlock(Block& b);
    void reindex();

    std::vector<Block> blocks_;
    std::vector<std::size_t> starts_;  // first row index of each block
    std::size_t size_ = 0;
    std::size_t scanned_ = 0;  // blocks ending before this index were packed by the last pack()
    std::size_t reopened_ = SIZE_MAX;  // the packed block a write behind the end last opened
    bool dirty_ = false;       // a block was unpacked or the rows moved since
    mutable std::size_t lastBlock_ = 0;
    // The row last remembered for writing; forgotten whenever rows may move, and by copies.
    struct Remembered {
        std::size_t index = 0;
        RowData* row = nullptr;
        Remembered() = default;
        Remembered(const Remembered&) {}
        Remembered& operator=(const Remembered&) {
            row = nullptr;
            return *this;
        }
    };
    Remembered written_;
};

}  // namespace sheet::detail
