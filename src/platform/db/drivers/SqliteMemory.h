#pragma once

namespace db::drivers {

// Gives SQLite the memory functions of this driver, once per process, before its first
// connection opens: blocks from malloc, except that a block of a megabyte or more (a sorter's
// buffer, which SQLite grows by doubling with realloc) is a mapping of its own that grows in
// place instead of being copied at each doubling, and the last one freed is kept for the next
// (a report's sorts one after the other write into the same pages). SQLite's count of its
// memory, which nothing here reads, is left off: it took a lock around every allocation. Does
// nothing when SQLite was started by someone else first.
void useSqliteMemory();

}  // namespace db::drivers
