/*
 * Keeps the texts of a column in pages and hands out 32-bit references: the page number in the
 * upper 12 bits, the offset in the lower 20. add() answers "" at once, then tries the table of
 * recent entries, and otherwise has store() append the text. store() relies on at least one page
 * being there, which clear() sets up. Each page remembers whether it came from the arena or the
 * heap, and release() gives it back there.
 */
#include "data/TextPool.h"

#include "core/Error.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace data::detail {
namespace {

constexpr std::size_t kShareAfter = 16 * 1024;  // bytes stored before equal texts are looked for
// A first page growing past this is a large column's: it takes its full size from the arena.
constexpr std::size_t kFirstPageFromArena = 256 * 1024;

// Seven bits of the length go into each byte: 127 takes one byte, 128 takes two. It must agree
// with the loop in store() that writes the length, since the room is reckoned from it.
std::size_t lengthBytes(std::size_t n) {
    std::size_t bytes = 1;
    while (n >= 0x80) {
        n >>= 7;
        ++bytes;
    }
    return bytes;
}

}  // namespace

TextPool::TextPool() {
    clear();
}

TextPool::TextPool(TextPool&& other) noexcept
    : pages_(std::move(other.pages_)),
      arena_(other.arena_),
      recent_(std::move(other.recent_)),
      used_(other.used_) {
    // Without pages the source's destructor frees nothing twice. The source then has not even the
    // entry of "", until it is cleared or assigned to.
    other.pages_.clear();
}

TextPool& TextPool::operator=(TextPool&& other) noexcept {
    if (this != &other) {
        // Must come before arena_ is replaced: the old pages go back to the old arena.
        release();
        pages_ = std::move(other.pages_);
        arena_ = other.arena_;
        recent_ = std::move(other.recent_);
        used_ = other.used_;
        other.pages_.clear();
    }
    return *this;
}

TextPool::~TextPool() {
    release();
}

void TextPool::release() {
    for (auto& p : pages_) {
        if (p.pooled)
            arena_->give(p.bytes, p.capacity);
        else
            delete[] p.bytes;
    }
    pages_.clear();
}

void TextPool::makePage(Page& page, std::size_t capacity) {
    if (arena_) {
        page.bytes = static_cast<char*>(arena_->take(capacity));
        page.pooled = true;
    } else {
        page.bytes = new char[capacity];
    }
    page.capacity = capacity;
}

void TextPool::clear() {
    release();
    pages_.emplace_back();
    // From the heap even when an arena is set, because store() frees a first page that it outgrows
    // with delete[].
    pages_[0].bytes = new char[16];
    pages_[0].capacity = 16;
    pages_[0].bytes[0] = '\0';  // the entry of ""
    pages_[0].size = 1;
    recent_.reset();
    used_ = 1;
}

// Reads the rest of a length whose first byte had its high bit set; p is already past that byte.
// For 300 the bytes are 0xAC 0x02: 0x2C is 44, and 2 << 7 adds 256.
std::string_view TextPool::longAt(const char* p, std::uint32_t first) {
    std::uint32_t n = first & 0x7F;
    int shift = 7;
    for (;;) {
        const std::uint32_t b = static_cast<unsigned char>(*p++);
        n |= (b & 0x7F) << shift;
        if (!(b & 0x80)) break;
        shift += 7;
    }
    return {p, n};
}

std::uint32_t TextPool::add(std::string_view text) {
    if (text.empty()) return kEmpty;
    // A small pool does without hashing and the table. Texts stored before the table exists are
    // not entered in it, so a repeat of one is stored once more.
    if (!recent_) {
        const std::uint32_t ref = store(text);
        if (used_ > kShareAfter) recent_.reset(new std::uint64_t[kRecent]());
        return ref;
    }
    const std::uint64_t h = std::hash<std::string_view>{}(text);
    // One slot for each value of the hash's low 12 bits, and a newer text displaces the older.
    // Equal texts can therefore have different references; compare the texts, not the references.
    std::uint64_t& seen = recent_[h & (kRecent - 1)];
    const std::uint64_t tag = h & ~std::uint64_t(0xFFFFFFFF);
    if ((seen & ~std::uint64_t(0xFFFFFFFF)) == tag) {
        const auto ref = std::uint32_t(seen);
        // A zero reference marks an unused slot. Equal upper hash halves do not prove equal texts,
        // so the characters are compared as well.
        if (ref != kEmpty && at(ref) == text) return ref;
    }
    const std::uint32_t ref = store(text);
    seen = tag | ref;
    return ref;
}

std::uint32_t TextPool::store(std::string_view text) {
    const std::size_t need = lengthBytes(text.size()) + text.size();
    std::size_t page = pages_.size() - 1;
    if (pages_[page].size + need > kPage) {
        page = pages_.size();
        // Rounded up: an entry of two and a half pages takes three page numbers. Its bytes lie in
        // one block under the first number, and the last number is left for the next entry that
        // fits a page.
        const std::size_t covered = (need + kPage - 1) / kPage;
        if (page + covered > kPageLimit)
            throw core::Error(core::ErrorCategory::Input,
                              "Too much text in one column of the dataset");
        pages_.reserve(page + covered);
        pages_.emplace_back();
        makePage(pages_.back(), std::max(need, kPage));
        for (std::size_t i = 1; i < covered; ++i) pages_.emplace_back();
    } else if (pages_[page].size + need > pages_[page].capacity) {
        Page& p = pages_[page];
        if (page == 0) {  // the first page grows; references are offsets, so nothing moves
            // Doubles, but takes at least what the entry needs: 16 bytes with 1 used and an entry
            // of 21 grow to 32. The check above ensures that size + need fits in kPage.
            const std::size_t capacity = std::min(kPage, std::max(p.capacity * 2, p.size + need));
            Page grown;
            if (arena_ && capacity >= kFirstPageFromArena)
                makePage(grown, kPage);
            else
                grown = {new char[capacity], 0, capacity, false};
            std::memcpy(grown.bytes, p.bytes, p.size);
            delete[] p.bytes;  // the first page is only ever taken from the arena full-size
            p.bytes = grown.bytes;
            p.capacity = grown.capacity;
            p.pooled = grown.pooled;
        } else {
            makePage(p, kPage);  // an empty page after a long entry
        }
    }
    Page& p = pages_[page];
    // Taken before size moves on: page 2, offset 5 gives 0x200005.
    const std::uint32_t ref = std::uint32_t((page << kPageBits) | p.size);
    char* out = p.bytes + p.size;
    std::size_t n = text.size();
    while (n >= 0x80) {
        *out++ = char((n & 0x7F) | 0x80);
        n >>= 7;
    }
    *out++ = char(n);
    std::memcpy(out, text.data(), text.size());
    p.size += need;
    used_ += need;
    return ref;
}

}  // namespace data::detail
