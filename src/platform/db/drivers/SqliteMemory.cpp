#include "drivers/SqliteMemory.h"

#include <sqlite3.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace db::drivers {
namespace {

// Every block starts with its header; the block SQLite sees follows it, 16-byte aligned.
struct Header {
    std::size_t size;    // what SQLite asked for
    std::size_t mapped;  // bytes of the block's own mapping (header included), 0 from malloc
};
constexpr std::size_t kHeader = 16;
static_assert(sizeof(Header) <= kHeader);
constexpr std::size_t kLarge = std::size_t(1) << 20;
// A freed mapping larger than this goes back to the system rather than being kept.
constexpr std::size_t kMostKept = std::size_t(32) << 20;

std::size_t pages(std::size_t bytes) {
    constexpr std::size_t kPage = 4096;
    return (bytes + kPage - 1) / kPage * kPage;
}

Header* headerOf(void* block) {
    return reinterpret_cast<Header*>(static_cast<char*>(block) - kHeader);
}

void* blockOf(void* base, std::size_t size, std::size_t mapped) {
    auto* header = static_cast<Header*>(base);
    header->size = size;
    header->mapped = mapped;
    return static_cast<char*>(base) + kHeader;
}

// The freed mapping kept for the next large block (its header at its start); SQLite allocates
// from several threads (a connection each).
std::atomic<void*> kept{nullptr};

void* mapLarge(std::size_t size) {
    const std::size_t want = pages(size + kHeader);
    if (void* base = kept.exchange(nullptr)) {
        const std::size_t mapped = static_cast<Header*>(base)->mapped;
        if (mapped >= want) return blockOf(base, size, mapped);
        void* grown = mremap(base, mapped, want, MREMAP_MAYMOVE);
        if (grown != MAP_FAILED) return blockOf(grown, size, want);
        munmap(base, mapped);
    }
    void* base = mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return base == MAP_FAILED ? nullptr : blockOf(base, size, want);
}

void unmapLarge(Header* header) {
    void* base = header;
    if (header->mapped > kMostKept) {
        munmap(base, header->mapped);
        return;
    }
    if (void* older = kept.exchange(base)) munmap(older, static_cast<Header*>(older)->mapped);
}

void* allocate(int bytes) {
    const auto size = std::size_t(bytes);
    if (size >= kLarge) return mapLarge(size);
    void* base = std::malloc(size + kHeader);
    return base ? blockOf(base, size, 0) : nullptr;
}

void release(void* block) {
    Header* header = headerOf(block);
    if (header->mapped)
        unmapLarge(header);
    else
        std::free(header);
}

// A failure leaves the old block as it was, as realloc does.
void* reallocate(void* block, int bytes) {
    const auto size = std::size_t(bytes);
    Header* header = headerOf(block);
    if (header->mapped) {
        const std::size_t want = pages(size + kHeader);
        if (want <= header->mapped) {
            header->size = size;
            return block;
        }
        void* grown = mremap(header, header->mapped, want, MREMAP_MAYMOVE);
        return grown == MAP_FAILED ? nullptr : blockOf(grown, size, want);
    }
    if (size < kLarge) {
        void* base = std::realloc(header, size + kHeader);
        return base ? blockOf(base, size, 0) : nullptr;
    }
    void* large = mapLarge(size);
    if (!large) return nullptr;
    std::memcpy(large, block, header->size);
    std::free(header);
    return large;
}

int sizeOf(void* block) {
    return int(headerOf(block)->size);
}
int roundUp(int bytes) {
    return (bytes + 7) & ~7;
}
int start(void*) {
    return SQLITE_OK;
}
void stop(void*) {}

}  // namespace

void useSqliteMemory() {
    static std::once_flag once;
    std::call_once(once, [] {
        static const sqlite3_mem_methods methods{allocate, release, reallocate, sizeOf,
                                                 roundUp,  start,   stop,       nullptr};
        // Both refuse (SQLITE_MISUSE) once SQLite has started; its own functions stay then.
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK)
            sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    });
}

}  // namespace db::drivers
