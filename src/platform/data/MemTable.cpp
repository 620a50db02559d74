#include "data/MemTable.h"

namespace data {

MemTable::MemTable() = default;
MemTable::~MemTable() = default;

// The rows are the program's: a table opens empty with its definitions.
void MemTable::doOpen() {}

}  // namespace data
