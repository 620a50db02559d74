#pragma once

// Writes the zip archive of a package. Large parts are rendered and deflated in segments on
// several cores: each segment is an independent run of deflate blocks that ends on a byte
// boundary without the final-block flag, so the segments joined in order are one deflate
// stream, and their checksums combine into the part's CRC-32.

#include "sheet/sheet_export.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet::xlsx {

// Appends segment `index` of a part to `out`. Called from several threads at once for
// different indexes, so it must only read shared data.
using SegmentRenderer = std::function<void(std::size_t index, std::string& out)>;

class SHEET_EXPORT ZipWriter {
public:
    // Throws core::Error (File) when the file cannot be created.
    explicit ZipWriter(const std::string& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // A small part, deflated at level 6.
    void add(const std::string& name, std::string_view bytes);
    // A part of `segments` pieces (at least one), deflated at `level` (1..9) on up to
    // `threads` cores (0: the cores this process may run on). At most a few segments per
    // thread are held at a time.
    void add(const std::string& name, std::size_t segments, const SegmentRenderer& render,
             int level, unsigned threads = 0);
    // Writes the central directory; throws core::Error (File) when the disk refuses.
    void close();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0, size = 0, offset = 0;
    };
    void writeLocalHeader(const Entry& e);
    void writeDescriptor(const Entry& e);
    void write(const void* data, std::size_t size);
    [[noreturn]] void fail(const std::string& detail);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t offset_ = 0;
    std::uint16_t dosTime_ = 0, dosDate_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace sheet::xlsx
