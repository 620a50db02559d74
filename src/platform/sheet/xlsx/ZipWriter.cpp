// The zip container as the package writer needs it: deflated entries with UTF-8 names, a
// data descriptor after each entry (a streamed entry's sizes are known only at its end), Zip64
// records only where a size or an offset passes 4 GB.
//
//   [local header][data][descriptor] ... [central directory]([zip64 end][locator])[end]

#include "sheet/xlsx/ZipWriter.h"

#include "core/Error.h"
#include "core/OrderedPipeline.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

namespace sheet::xlsx {

namespace {

constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
constexpr std::uint16_t kFlagDescriptor = 0x0008;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kMethodDeflate = 8;

enum class Flush { None, Sync, Finish };

void put16(std::string& b, std::uint16_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8));
}
void put32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}
void put64(std::string& b, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}

// The fast levels (1 to 3 of Workbook::setCompressionLevel) are ISA-L's levels 1 to 3: its
// level 1 writes sheet data a little smaller than zlib's level 1 in a quarter of the time.
// ISA-L has nothing smaller than its level 3 (about zlib's 3), so the levels above are zlib's
// own, and a level asked for gives the size it promises.
constexpr int kTopIsalLevel = 3;

// A raw deflate stream (no zlib header: zip entries hold bare deflate data).
class Deflater {
public:
    explicit Deflater(int level) : zlib_(level > kTopIsalLevel) {
        if (zlib_) {
            if (deflateInit2(&zs_, std::min(level, 9), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) !=
                Z_OK)
                throw std::bad_alloc();
            return;
        }
        const int isal = std::max(level, 1);
        const std::size_t size = levelBufferSize(isal);
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        isal_deflate_init(&z_);
        z_.level = std::uint32_t(isal);
        z_.level_buf = buffer_.get();
        z_.level_buf_size = std::uint32_t(size);
    }
    ~Deflater() {
        if (zlib_) deflateEnd(&zs_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Appends the compressed form of `in` to `out`. A sync flush ends on a byte boundary
    // without closing the stream, Finish closes it.
    void run(std::string_view in, std::string& out, Flush flush) {
        if (zlib_) {
            runZlib(in, out, flush);
            return;
        }
        z_.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(in.data()));
        z_.avail_in = std::uint32_t(in.size());
        z_.flush = flush == Flush::Sync ? SYNC_FLUSH : NO_FLUSH;
        z_.end_of_stream = flush == Flush::Finish ? 1 : 0;
        for (;;) {
            const std::size_t have = out.size();
            const std::size_t room = roomFor(in);
            out.resize(have + room);
            z_.next_out = reinterpret_cast<std::uint8_t*>(out.data() + have);
            z_.avail_out = std::uint32_t(room);
            if (isal_deflate(&z_) != COMP_OK) throw std::runtime_error("deflate failed");
            out.resize(have + (room - z_.avail_out));
            // Room left over means every byte given was compressed and flushed as asked.
            const bool done = flush == Flush::Finish ? z_.internal_state.state == ZSTATE_END
                                                     : z_.avail_in == 0 && z_.avail_out != 0;
            if (done) return;
        }
    }
    // A fresh stream for the next independent segment.
    void reset() {
        if (zlib_)
            deflateReset(&zs_);
        else
            isal_deflate_reset(&z_);
    }

private:
    // Sheet text deflates to about a sixth: a quarter is room enough as a rule, and the loops
    // go on where it is not.
    static std::size_t roomFor(std::string_view in) {
        return std::max<std::size_t>(in.size() / 4, 1 << 16);
    }
    void runZlib(std::string_view in, std::string& out, Flush flush) {
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        zs_.avail_in = uInt(in.size());
        const int mode = flush == Flush::Finish ? Z_FINISH
                         : flush == Flush::Sync ? Z_SYNC_FLUSH
                                                : Z_NO_FLUSH;
        for (;;) {
            const std::size_t have = out.size();
            const std::size_t room = roomFor(in);
            out.resize(have + room);
            zs_.next_out = reinterpret_cast<Bytef*>(out.data() + have);
            zs_.avail_out = uInt(room);
            const int rc = deflate(&zs_, mode);
            if (rc == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
            out.resize(have + (room - zs_.avail_out));
            const bool done =
                mode == Z_FINISH ? rc == Z_STREAM_END : zs_.avail_in == 0 && zs_.avail_out != 0;
            if (done) return;
        }
    }
    // ISA-L's suggested sizes; at level 3 the small one deflates sheet text as small and as
    // fast as the default, in 192 KB less per thread.
    static std::size_t levelBufferSize(int level) {
        switch (level) {
            case 1:
                return ISAL_DEF_LVL1_DEFAULT;
            case 2:
                return ISAL_DEF_LVL2_DEFAULT;
            default:
                return ISAL_DEF_LVL3_SMALL;
        }
    }
    bool zlib_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    isal_zstream z_{};
    z_stream zs_{};
};

std::uint32_t crcOf(std::string_view bytes) {
    return crc32_gzip_refl(0, reinterpret_cast<const unsigned char*>(bytes.data()),
                           std::uint64_t(bytes.size()));
}

}  // namespace

ZipWriter::ZipWriter(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        throw core::Error(core::ErrorCategory::File, "Cannot write the workbook \"" + path + "\"",
                          std::strerror(errno));
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    dosTime_ = std::uint16_t((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    dosDate_ =
        std::uint16_t((std::max(0, t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

ZipWriter::~ZipWriter() {
    if (file_) std::fclose(file_);
}

void ZipWriter::fail(const std::string& detail) {
    throw core::Error(core::ErrorCategory::File, "Cannot write the workbook \"" + path_ + "\"",
                      detail);
}

void ZipWriter::write(const void* data, std::size_t size) {
    if (size && std::fwrite(data, 1, size, file_) != size) fail(std::strerror(errno));
    offset_ += size;
}

void ZipWriter::writeLocalHeader(const Entry& e) {
    std::string h;
    put32(h, 0x04034b50);
    put16(h, 20);
    put16(h, std::uint16_t(kFlagUtf8 | kFlagDescriptor));
    put16(h, kMethodDeflate);
    put16(h, dosTime_);
    put16(h, dosDate_);
    put32(h, e.crc);
    put32(h, std::uint32_t(e.compressedSize));
    put32(h, std::uint32_t(e.size));
    put16(h, std::uint16_t(e.name.size()));
    put16(h, 0);
    h += e.name;
    write(h.data(), h.size());
}

void ZipWriter::writeDescriptor(const Entry& e) {
    std::string h;
    put32(h, 0x08074b50);
    put32(h, e.crc);
    if (e.compressedSize >= kMax32 || e.size >= kMax32) {
        put64(h, e.compressedSize);
        put64(h, e.size);
    } else {
        put32(h, std::uint32_t(e.compressedSize));
        put32(h, std::uint32_t(e.size));
    }
    write(h.data(), h.size());
}

void ZipWriter::add(const std::string& name, std::string_view bytes) {
    add(
        name, 1, [bytes](std::size_t, std::string& out) { out.append(bytes); }, 6, 1);
}

void ZipWriter::add(const std::string& name, std::size_t segments, const SegmentRenderer& render,
                    int level, unsigned threads) {
    Entry e{name};
    e.offset = offset_;
    writeLocalHeader(e);
    segments = std::max<std::size_t>(segments, 1);
    // zlib only joins the checksums of the segments.
    uLong crc = crc32_z(0, nullptr, 0);
    auto take = [&](std::size_t rawSize, const std::string& packed, uLong rawCrc) {
        write(packed.data(), packed.size());
        crc = crc32_combine(crc, rawCrc, z_off_t(rawSize));
        e.size += rawSize;
        e.compressedSize += packed.size();
    };

    const unsigned workers =
        unsigned(std::min<std::size_t>(threads ? threads : core::availableCores(), segments));
    if (workers <= 1) {
        // One stream over every segment: the best ratio, nothing to join.
        Deflater z(level);
        std::string raw, packed;
        for (std::size_t i = 0; i < segments; ++i) {
            raw.clear();
            packed.clear();
            render(i, raw);
            z.run(raw, packed, i + 1 == segments ? Flush::Finish : Flush::None);
            take(raw.size(), packed, crcOf(raw));
        }
    } else {
        // Each worker deflates whole segments on its own stream, ending each on a byte
        // boundary, so that the pieces joined in order are one valid stream. A finished piece
        // keeps only its compressed bytes, copied out of the worker's own buffers (the text and
        // the room its deflate needs), so the pieces waiting to be written stay small.
        struct Packed {
            std::string packed;
            std::size_t rawSize = 0;
            uLong crc = 0;
        };
        core::runOrdered(
            segments, workers,
            [&] {
                return [&, z = std::make_shared<Deflater>(level),
                        raw = std::make_shared<std::string>(),
                        out = std::make_shared<std::string>()](std::size_t i) {
                    Packed p;
                    raw->clear();
                    render(i, *raw);
                    p.rawSize = raw->size();
                    p.crc = crcOf(*raw);
                    z->reset();
                    out->clear();
                    z->run(*raw, *out, i + 1 == segments ? Flush::Finish : Flush::Sync);
                    p.packed.assign(*out);
                    return p;
                };
            },
            [&](std::size_t, Packed&& p) { take(p.rawSize, p.packed, p.crc); });
    }
    e.crc = std::uint32_t(crc);
    writeDescriptor(e);
    entries_.push_back(std::move(e));
}

void ZipWriter::close() {
    const std::uint64_t directoryStart = offset_;
    std::string d;
    for (const Entry& e : entries_) {
        std::string extra;
        if (e.size >= kMax32) put64(extra, e.size);
        if (e.compressedSize >= kMax32) put64(extra, e.compressedSize);
        if (e.offset >= kMax32) put64(extra, e.offset);
        const bool zip64 = !extra.empty();
        put32(d, 0x02014b50);
        put16(d, std::uint16_t((3 << 8) | (zip64 ? 45 : 20)));  // made on Unix
        put16(d, zip64 ? 45 : 20);
        put16(d, std::uint16_t(kFlagUtf8 | kFlagDescriptor));
        put16(d, kMethodDeflate);
        put16(d, dosTime_);
        put16(d, dosDate_);
        put32(d, e.crc);
        put32(d, e.compressedSize >= kMax32 ? kMax32 : std::uint32_t(e.compressedSize));
        put32(d, e.size >= kMax32 ? kMax32 : std::uint32_t(e.size));
        put16(d, std::uint16_t(e.name.size()));
        put16(d, std::uint16_t(zip64 ? extra.size() + 4 : 0));
        put16(d, 0);  // comment
        put16(d, 0);  // disk
        put16(d, 0);  // internal attributes
        put32(d, 0100644u << 16);
        put32(d, e.offset >= kMax32 ? kMax32 : std::uint32_t(e.offset));
        d += e.name;
        if (zip64) {
            put16(d, 0x0001);
            put16(d, std::uint16_t(extra.size()));
            d += extra;
        }
    }
    write(d.data(), d.size());
    const std::uint64_t directorySize = d.size();
    const std::uint64_t count = entries_.size();
    d.clear();
    if (count >= 0xFFFF || directoryStart >= kMax32 || directorySize >= kMax32) {
        const std::uint64_t zip64End = offset_;
        put32(d, 0x06064b50);
        put64(d, 44);
        put16(d, (3 << 8) | 45);
        put16(d, 45);
        put32(d, 0);
        put32(d, 0);
        put64(d, count);
        put64(d, count);
        put64(d, directorySize);
        put64(d, directoryStart);
        put32(d, 0x07064b50);
        put32(d, 0);
        put64(d, zip64End);
        put32(d, 1);
    }
    put32(d, 0x06054b50);
    put16(d, 0);
    put16(d, 0);
    put16(d, std::uint16_t(std::min<std::uint64_t>(count, 0xFFFF)));
    put16(d, std::uint16_t(std::min<std::uint64_t>(count, 0xFFFF)));
    put32(d, std::uint32_t(std::min<std::uint64_t>(directorySize, kMax32)));
    put32(d, std::uint32_t(std::min<std::uint64_t>(directoryStart, kMax32)));
    put16(d, 0);
    write(d.data(), d.size());
    std::FILE* f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0) fail(std::strerror(errno));
}

}  // namespace sheet::xlsx
