/*
 * Reads the exported names out of the raw bytes of an ELF library. elfExports checks the
 * identification bytes, picks the field layout of the file's class, and walks the section headers
 * to each dynamic symbol table and the string table it links to. Reads of file fields and names go
 * through Bytes, which checks the range first, so a bad offset ends in a Format error from damaged
 * instead of a read past the buffer.
 */
#include "host/ElfExports.h"

#include "core/Error.h"

#include <cstring>
#include <string_view>

namespace host {
namespace {

// Offsets and sizes of the few ELF structures read here, for the two classes.
struct Layout {
    // Selects 8-byte offsets and sizes, and with them the field positions used in section and
    // elfExports.
    bool wide;                  // ELF64
    std::size_t headerSize;     // file header
    std::size_t sectionSize;    // minimum section header entry
    std::size_t symbolSize;     // minimum symbol entry
};
constexpr Layout kElf32{false, 52, 40, 16};
constexpr Layout kElf64{true, 64, 64, 24};

constexpr std::uint32_t kDynamicSymbols = 11;  // SHT_DYNSYM

[[noreturn]] void damaged(const std::string& what) {
    throw core::Error(core::ErrorCategory::Format, "The library file is damaged: " + what,
                      "ELF export table: " + what);
}

// A bounds-checked, little-endian view of the file. It does not own the bytes, so the caller's
// buffer must outlive it and the views text returns.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}

    // Whether [offset, offset + length) lies inside the file, without overflow.
    bool holds(std::uint64_t offset, std::uint64_t length) const {
        // The first test keeps the subtraction from wrapping; adding offset and length instead
        // could overflow for a huge offset and pass.
        return offset <= data_.size() && length <= data_.size() - offset;
    }
    std::uint64_t get(std::uint64_t offset, int width) const {
        if (!holds(offset, std::uint64_t(width))) damaged("a field outside the file");
        std::uint64_t v = 0;
        // Goes from the last byte to the first, since the lowest byte is stored first: bytes 34 12
        // with width 2 give 0x12, then 0x1234.
        for (int i = width - 1; i >= 0; --i) v = (v << 8) | data_[std::size_t(offset) + std::size_t(i)];
        return v;
    }
    std::string_view text(std::uint64_t offset, std::uint64_t limit) const {
        // `limit` is the absolute end of the string table, not a length. The terminating zero must
        // come before it, so a name cannot run on into the bytes that follow the table.
        if (offset >= limit || !holds(offset, limit - offset)) damaged("a name outside its string table");
        const char* start = reinterpret_cast<const char*>(data_.data()) + offset;
        const void* end = std::memchr(start, 0, std::size_t(limit - offset));
        if (!end) damaged("an unterminated name");
        return std::string_view(start, std::size_t(static_cast<const char*>(end) - start));
    }

private:
    std::span<const std::uint8_t> data_;
};

// The section header fields needed here. For a dynamic symbol table, `link` is the index of the
// section holding its names.
struct Section {
    std::uint32_t type = 0;
    std::uint32_t link = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t entrySize = 0;
};

// Decodes the header at file offset `at`. The type is at the same place in both classes; the later
// fields move because ELF64 widens flags, address, offset and size to 8 bytes.
Section section(const Bytes& b, const Layout& l, std::uint64_t at) {
    Section s;
    s.type = std::uint32_t(b.get(at + 4, 4));
    if (l.wide) {
        s.offset = b.get(at + 24, 8);
        s.size = b.get(at + 32, 8);
        s.link = std::uint32_t(b.get(at + 40, 4));
        s.entrySize = b.get(at + 56, 8);
    } else {
        s.offset = b.get(at + 16, 4);
        s.size = b.get(at + 20, 4);
        s.link = std::uint32_t(b.get(at + 24, 4));
        s.entrySize = b.get(at + 36, 4);
    }
    return s;
}

}  // namespace

std::set<std::string> elfExports(std::span<const std::uint8_t> file) {
    const Bytes b(file);
    // The size test comes first, so that the comparison and the reads of bytes 4 and 5 stay inside
    // the data.
    if (file.size() < 16 || std::memcmp(file.data(), "\x7F" "ELF", 4) != 0) damaged("not an ELF file");
    if (file[5] != 1) damaged("not a little-endian ELF file");
    if (file[4] != 1 && file[4] != 2) damaged("an unknown ELF class");
    const Layout& l = file[4] == 2 ? kElf64 : kElf32;
    if (file.size() < l.headerSize) damaged("a short header");

    const std::uint64_t tableAt = l.wide ? b.get(40, 8) : b.get(32, 4);
    const std::uint64_t entrySize = b.get(l.wide ? 58 : 46, 2);
    const std::uint64_t count = b.get(l.wide ? 60 : 48, 2);
    std::set<std::string> names;
    // Symbol tables are found through the section headers, so a file without them yields an empty
    // set, not an error.
    if (count == 0 || tableAt == 0) return names;
    if (entrySize < l.sectionSize) damaged("section headers too small");
    // Both factors are 16-bit fields, so the product cannot overflow. After this check any header
    // with an index below count can be read.
    if (!b.holds(tableAt, count * entrySize)) damaged("section headers outside the file");

    for (std::uint64_t i = 0; i < count; ++i) {
        const Section symbols = section(b, l, tableAt + i * entrySize);
        if (symbols.type != kDynamicSymbols) continue;
        // The link comes from the file and is used as an index into the section headers, so it is
        // checked before use.
        if (symbols.link >= count) damaged("a symbol table without its string table");
        const Section strings = section(b, l, tableAt + symbols.link * entrySize);
        if (!b.holds(strings.offset, strings.size)) damaged("a string table outside the file");
        if (symbols.entrySize < l.symbolSize) damaged("symbols too small");
        if (!b.holds(symbols.offset, symbols.size)) damaged("a symbol table outside the file");
        const std::uint64_t limit = strings.offset + strings.size;
        for (std::uint64_t at = symbols.offset; at + symbols.entrySize <= symbols.offset + symbols.size;
             at += symbols.entrySize) {
            const std::uint64_t name = b.get(at, 4);
            // ELF32 puts the symbol's value and size before these fields and ELF64 after them,
            // hence 12 against 4.
            const auto info = std::uint8_t(b.get(at + (l.wide ? 4 : 12), 1));
            const auto other = std::uint8_t(b.get(at + (l.wide ? 5 : 13), 1));
            const auto index = std::uint16_t(b.get(at + (l.wide ? 6 : 14), 2));
            // The binding is the high half of the byte: 0x12 gives binding 1 (global) and leaves
            // the symbol type 2 unused.
            const int binding = info >> 4, visibility = other & 3;
            const bool global = binding == 1 || binding == 2 || binding == 10;  // global, weak, unique
            const bool visible = visibility == 0 || visibility == 3;            // default, protected
            if (index == 0 || !global || !visible || name == 0) continue;      // undefined: imported
            // Copies the name, as the view points into the caller's bytes; the set merges a name
            // that occurs more than once.
            names.emplace(b.text(strings.offset + name, limit));
        }
    }
    return names;
}

}  // namespace host
