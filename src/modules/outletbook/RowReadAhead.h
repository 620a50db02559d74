#pragma once

// Reads an open cursor on a thread of its own while the caller stores the rows read before:
// the database's work on the next rows (stepping the statement, making the values) runs beside
// the caller's work on the last ones. The rows come in blocks through a short queue, so at most
// a few blocks are held however many rows the cursor has. Until the reader ends (next() gave
// false, threw, or the object is gone) the cursor's session is the reader's: the caller must not
// use it meanwhile.

#include "core/Variant.h"
#include "db/RowCursor.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace outletbook {

class RowReadAhead {
public:
    // With `ahead` false the rows are read on the calling thread as next() asks for them (a
    // process on one core gains nothing from a second thread).
    RowReadAhead(db::RowCursor& cursor, bool ahead);
    // Stops the reader after its current row and waits for it.
    ~RowReadAhead();
    RowReadAhead(const RowReadAhead&) = delete;
    RowReadAhead& operator=(const RowReadAhead&) = delete;

    // The next block of rows, the values of row r at [r * columns, (r + 1) * columns) of
    // `values`; false when the cursor has no more rows. A reading error is thrown here, after
    // the rows read before it.
    bool next(std::vector<core::Variant>& values);

private:
    bool readBlock(std::vector<core::Variant>& values);
    void read();

    db::RowCursor& cursor_;
    const std::size_t columns_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<core::Variant>> ready_;
    std::vector<std::vector<core::Variant>> spare_;  // blocks handed back, their room kept
    std::exception_ptr error_;
    bool ended_ = false;  // the cursor gave its last row (the reading side's own flag)
    bool done_ = false;
    bool stop_ = false;
    std::thread reader_;
};

}  // namespace outletbook
