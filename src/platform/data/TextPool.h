#pragma once

// Internal: the characters of one text column. A cell holds a 4-byte reference; the pool holds
// each entry as its length (LEB128) followed by its bytes, in pages of a megabyte that never
// move once full, so growing never copies what is stored. An equal text added shortly before is
// shared (a small table of recent entries by hash), which is what keeps grouped and low-variety
// columns (regions, services, client names of a report) to a few bytes a row. A reference
// stays valid while the pool grows; a view from at() only until the next add().

#include "data/BlockArena.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace data::detail {

class TextPool {
public:
    static constexpr std::uint32_t kEmpty = 0;  // the reference of ""

    TextPool();
    TextPool(TextPool&&) noexcept;
    TextPool& operator=(TextPool&&) noexcept;
    ~TextPool();

    // Pages after the first, and the first once it passes a quarter of a page, come from the
    // arena from now on (it must outlive the pool).
    void setArena(BlockArena* arena) { arena_ = arena; }

    std::string_view at(std::uint32_t ref) const {
        const char* p = pages_[ref >> kPageBits].bytes + (ref & kPageMask);
        std::uint32_t n = static_cast<unsigned char>(*p++);
        if (n & 0x80) return longAt(p, n);
        return {p, n};
    }
    // The reference of an entry holding text (shared with a recent equal one). Throws
    // core::Error (Input) when the column's text would pass 4 GB.
    std::uint32_t add(std::string_view text);
    // Drops every entry; references given out before are invalid.
    void clear();
    // Bytes of entries (length and characters), shared ones counted once.
    std::size_t usedBytes() const { return used_; }

private:
    static constexpr int kPageBits = 20;
    static constexpr std::uint32_t kPageMask = (std::uint32_t(1) << kPageBits) - 1;
    static constexpr std::size_t kPage = std::size_t(1) << kPageBits;
    static constexpr std::size_t kPageLimit = std::size_t(1) << (32 - kPageBits);
    static constexpr std::size_t kRecent = 4096;

    struct Page {
        char* bytes = nullptr;
        std::size_t size = 0, capacity = 0;
        bool pooled = false;  // from the arena
    };
    static std::string_view longAt(const char* p, std::uint32_t first);
    std::uint32_t store(std::string_view text);
    void makePage(Page& page, std::size_t capacity);
    void release();

    // Page i holds references [i << kPageBits, (i + 1) << kPageBits); an entry longer than a page
    // fills a page of its own, and the page numbers it covers after the first stay empty. The
    // first page grows as texts come (to its full size from the arena once it is large); the
    // others are made full size.
    std::vector<Page> pages_;
    BlockArena* arena_ = nullptr;
    // Recent entries by hash: the hash's upper half beside the reference, so that a text
    // unlike the one seen there is told apart without reading the pool. Made once large.
    std::unique_ptr<std::uint64_t[]> recent_;
    std::size_t used_ = 0;
};

}  // namespace data::detail
