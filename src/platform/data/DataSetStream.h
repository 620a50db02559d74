#pragma once

#include "data/data_export.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

namespace data {

class DataSet;
class MemTable;

// The binary form of a dataset: field and index definitions, the active index and every row
// in insertion order (filters and ranges do not apply). Little-endian, versioned, with a
// CRC-32 of the whole content, so that a damaged or truncated stream is refused with
// core::Error (Format) before any row is taken; lengths are checked against the bytes
// actually present, never trusted.
//
//   std::vector<std::uint8_t> bytes = data::DataSetStream::save(ds);
//   data::MemTable copy;
//   data::DataSetStream::load(copy, bytes);  // open, same definitions and rows
//
// Layout (version 1): "TDS1" magic, u16 version, u32 payload length, payload, u32 CRC-32 of the
// payload. Payload: u32 field count, each field (name, type, size, flags, label, tag, display
// format), u32 index count, each index, active index name, u32 row count, per row a null bitmap
// and the non-null values of the data fields (strings and bytes with u32 lengths).
class DATA_EXPORT DataSetStream {
public:
    static constexpr std::uint16_t kVersion = 1;

    static std::vector<std::uint8_t> save(const DataSet& dataSet);
    static void save(const DataSet& dataSet, std::ostream& out);

    // Closes the table, replaces its definitions and indexes, opens it with the rows and goes
    // to the first row. On error the table is left closed.
    static void load(MemTable& table, std::span<const std::uint8_t> bytes);
    static void load(MemTable& table, std::istream& in);
};

}  // namespace data
