// The page file: a prepared report as one binary file.
//
//   +-----------------------------+
//   | "TSPAGES\0"      8 bytes    |  magic
//   | version          u16        |  1; a reader refuses a newer one
//   | reserved         u16        |  0
//   | body length      u32        |
//   | body CRC-32      u32        |  zlib's crc32 of the body
//   +-----------------------------+
//   | body                        |
//   |   title          str        |  str = u32 byte count + UTF-8 bytes
//   |   paper          7 x i32, u8|  width height margins(l t r b) paperSize, landscape
//   |   fonts          u32 n      |  n x (family str, size i32, style u8, colour u32)
//   |   report font    u32        |  index into fonts
//   |   pictures       u32 n      |  n x str (PNG or JPEG bytes)
//   |   pages          u32 n      |  n x (u32 item count, items)
//   |     item         u8 kind    |  1 text, 2 line, 3 frame, 4 fill, 5 picture, then fields
//   +-----------------------------+
//
// All numbers are little-endian. The reader trusts nothing: every count is checked against the
// bytes left, every index against its table, and the body must end exactly where it says.
#include "pages/PreparedReport.h"

#include "core/Error.h"

#include <QSaveFile>
#include <QFile>
#include <zlib.h>

#include <cstring>

namespace pages {

namespace {

// Turns a prepared report into the bytes of a page file and back, and saves and loads those bytes.
// Serializing fills one Writer with the body and then a second with the header, because the length
// and checksum are known only once the body is complete. Deserializing checks the header and
// checksum first, then walks the body with a Reader, whose failures throw through damaged. Apart
// from an item's kind byte the body carries no tags, so both directions must handle the same
// fields in the same order.
constexpr char kMagic[8] = {'T', 'S', 'P', 'A', 'G', 'E', 'S', '\0'};
constexpr std::uint16_t kVersion = 1;
// 8 magic bytes, 2 + 2 for version and reserved, 4 + 4 for length and checksum.
constexpr std::size_t kHeaderSize = 20;

// These numbers are stored in files, so an existing one must keep its meaning and a new kind needs
// a new number.
enum ItemKind : std::uint8_t { KText = 1, KLine = 2, KFrame = 3, KFill = 4, KPicture = 5 };

class Writer {
public:
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) { raw(v, 2); }
    void u32(std::uint32_t v) { raw(v, 4); }
    // The cast keeps the bits, so -1 is stored as FF FF FF FF and Reader::i32 turns it back into
    // -1.
    void i32(std::int32_t v) { raw(static_cast<std::uint32_t>(v), 4); }
    void str(std::string_view s) {
        u32(static_cast<std::uint32_t>(s.size()));
        out_.append(s);
    }
    void rect(const Rect& r) {
        i32(r.left);
        i32(r.top);
        i32(r.width);
        i32(r.height);
    }
    std::string& bytes() { return out_; }

private:
    // Shifting puts the low byte first on any machine: 0x1234 with n = 2 becomes 34 12.
    void raw(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::string out_;
};

[[noreturn]] void damaged(const std::string& detail) {
    throw core::Error(core::ErrorCategory::Format, "The report file is damaged", detail);
}

// Holds a view, not a copy, so the buffer must outlive the Reader. Every read goes through take,
// the one place that advances pos_, so pos_ cannot pass the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}
    std::size_t left() const { return in_.size() - pos_; }
    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)[0]); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(raw(2)); }
    std::uint32_t u32() { return raw(4); }
    std::int32_t i32() { return static_cast<std::int32_t>(raw(4)); }
    std::string str() {
        // take checks the length before the string is built, so a false length of four billion
        // throws instead of allocating.
        std::uint32_t n = u32();
        return std::string(take(n));
    }
    Rect rect() {
        Rect r;
        r.left = i32();
        r.top = i32();
        r.width = i32();
        r.height = i32();
        return r;
    }
    // A count of elements each at least `minSize` bytes long, checked against what is left.
    std::uint32_t count(std::size_t minSize) {
        std::uint32_t n = u32();
        // Dividing avoids the overflow that n * minSize could cause. With 100 bytes left and a
        // minSize of 13, a count of 7 passes and 8 is refused. Passing only bounds what a caller
        // may reserve; the elements themselves are still checked as they are read.
        if (minSize && n > left() / minSize) damaged("count " + std::to_string(n) + " at " +
                                                     std::to_string(pos_) + " exceeds the file");
        return n;
    }
    std::size_t pos() const { return pos_; }

private:
    std::string_view take(std::size_t n) {
        // Compared with left() because pos_ + n could wrap for a huge n.
        if (n > left()) damaged("unexpected end at byte " + std::to_string(pos_));
        std::string_view v = in_.substr(pos_, n);
        pos_ += n;
        return v;
    }
    std::uint32_t raw(int n) {
        std::string_view b = take(static_cast<std::size_t>(n));
        std::uint32_t v = 0;
        // Where char is signed, a byte of 80 would widen to FFFFFF80 and set all the higher bits,
        // hence the step through unsigned char.
        for (int i = 0; i < n; ++i) v |= std::uint32_t(static_cast<unsigned char>(b[i])) << (8 * i);
        return v;
    }
    std::string_view in_;
    std::size_t pos_ = 0;
};

std::uint32_t crcOf(std::string_view body) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt per call.
    const auto* p = reinterpret_cast<const Bytef*>(body.data());
    std::size_t n = body.size();
    while (n) {
        // The cap is 1 GiB, so a body of 2.5 GiB takes three calls. Each continues from the
        // previous crc, which gives the same result as a single pass.
        uInt chunk = n > 0x40000000u ? 0x40000000u : static_cast<uInt>(n);
        crc = crc32(crc, p, chunk);
        p += chunk;
        n -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

void writeItem(Writer& w, const PageItem& item) {
    std::visit(
        [&](const auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, TextItem>) {
                w.u8(KText);
                w.rect(it.rect);
                w.i32(it.font);
                w.u32(it.background);
                w.u8(static_cast<std::uint8_t>(it.alignment));
                w.str(it.text);
            } else if constexpr (std::is_same_v<T, LineItem>) {
                w.u8(KLine);
                w.i32(it.x1);
                w.i32(it.y1);
                w.i32(it.x2);
                w.i32(it.y2);
                w.i32(it.width);
                w.u32(it.color);
            } else if constexpr (std::is_same_v<T, FrameItem>) {
                w.u8(KFrame);
                w.rect(it.rect);
                w.i32(it.width);
                w.u32(it.color);
            } else if constexpr (std::is_same_v<T, FillItem>) {
                w.u8(KFill);
                w.rect(it.rect);
                w.u32(it.color);
            } else {
                // The last branch takes every type not named above, at present just PictureItem. A
                // type added to PageItem needs its own branch before this one, a kind number and a
                // case in readItem.
                w.u8(KPicture);
                w.rect(it.rect);
                w.i32(it.picture);
            }
        },
        item);
}

// Reads an index and checks it against a table that must already be complete. This is why fonts
// and pictures come before the pages in the body.
std::int32_t index(Reader& r, std::size_t tableSize, const char* what) {
    std::int32_t i = r.i32();
    if (i < 0 || static_cast<std::size_t>(i) >= tableSize)
        damaged(std::string(what) + " index " + std::to_string(i) + " out of range");
    return i;
}

PageItem readItem(Reader& r, std::size_t fonts, std::size_t pictures) {
    switch (r.u8()) {
    case KText: {
        TextItem t;
        t.rect = r.rect();
        t.font = index(r, fonts, "font");
        t.background = r.u32();
        std::uint8_t a = r.u8();
        // Checked before the cast so that no item carries a value outside the enum. Center is 2,
        // so 3 and above are refused; the test relies on Center staying the last value.
        if (a > static_cast<std::uint8_t>(Alignment::Center)) damaged("bad alignment");
        t.alignment = static_cast<Alignment>(a);
        t.text = r.str();
        return t;
    }
    case KLine: {
        LineItem l;
        l.x1 = r.i32();
        l.y1 = r.i32();
        l.x2 = r.i32();
        l.y2 = r.i32();
        l.width = r.i32();
        l.color = r.u32();
        return l;
    }
    case KFrame: {
        FrameItem f;
        f.rect = r.rect();
        f.width = r.i32();
        f.color = r.u32();
        return f;
    }
    case KFill: {
        FillItem f;
        f.rect = r.rect();
        f.color = r.u32();
        return f;
    }
    case KPicture: {
        PictureItem p;
        p.rect = r.rect();
        p.picture = index(r, pictures, "picture");
        return p;
    }
    default:
        // The kind byte is already consumed, so its own position is one back.
        damaged("unknown item kind at byte " + std::to_string(r.pos() - 1));
    }
}

}  // namespace

// A field added, removed or moved here needs the same change in deserialize, and a higher kVersion
// so that older readers refuse the file instead of misreading it.
std::string PreparedReport::serialize() const {
    Writer body;
    body.str(title);
    body.i32(paper.width);
    body.i32(paper.height);
    body.i32(paper.leftMargin);
    body.i32(paper.topMargin);
    body.i32(paper.rightMargin);
    body.i32(paper.bottomMargin);
    body.i32(paper.paperSize);
    body.u8(paper.landscape ? 1 : 0);
    // The report's font is kept in the table, so the reader finds it by index.
    std::vector<FontSpec> fonts = fonts_;
    std::uint32_t reportFont = 0;
    // Without a match the loop stops at fonts.size(), which is the index the appended font then
    // gets: with 3 other fonts, 3. Appending at the end keeps the font indexes held by text items
    // valid.
    for (; reportFont < fonts.size() && !(fonts[reportFont] == font); ++reportFont) {}
    if (reportFont == fonts.size()) fonts.push_back(font);
    body.u32(static_cast<std::uint32_t>(fonts.size()));
    for (const FontSpec& f : fonts) {
        body.str(f.family);
        body.i32(f.size);
        body.u8(f.style);
        body.u32(f.color);
    }
    body.u32(reportFont);
    body.u32(static_cast<std::uint32_t>(pictures_.size()));
    for (const std::string& p : pictures_) body.str(p);
    body.u32(static_cast<std::uint32_t>(pages_.size()));
    for (const Page& page : pages_) {
        body.u32(static_cast<std::uint32_t>(page.items.size()));
        for (const PageItem& item : page.items) writeItem(body, item);
    }

    Writer file;
    file.bytes().append(kMagic, sizeof kMagic);
    file.u16(kVersion);
    file.u16(0);
    file.u32(static_cast<std::uint32_t>(body.bytes().size()));
    file.u32(crcOf(body.bytes()));
    file.bytes().append(body.bytes());
    // bytes() returns a reference, so without the move the whole file would be copied into the
    // result.
    return std::move(file.bytes());
}

// Builds a separate report and returns it only after the whole body is accepted; on failure the
// caller gets an exception and no partial report.
PreparedReport PreparedReport::deserialize(std::string_view bytes) {
    // The size is tested first so that memcmp and the header reads stay inside the buffer.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        throw core::Error(core::ErrorCategory::Format, "The file is not a report file");
    Reader header(bytes.substr(sizeof kMagic, kHeaderSize - sizeof kMagic));
    std::uint16_t version = header.u16();
    // Steps over the reserved field; its value is ignored.
    header.u16();
    std::uint32_t length = header.u32();
    std::uint32_t crc = header.u32();
    // Tested before the length and checksum, so a newer file is reported as newer even if the rest
    // of its layout would look damaged.
    if (version > kVersion)
        throw core::Error(core::ErrorCategory::Format,
                          "The report file was made by a newer version of the program",
                          "page file version " + std::to_string(version));
    std::string_view body = bytes.substr(kHeaderSize);
    if (body.size() != length)
        damaged("body of " + std::to_string(body.size()) + " bytes, header says " +
                std::to_string(length));
    if (crcOf(body) != crc) damaged("checksum mismatch");

    Reader r(body);
    PreparedReport report;
    report.title = r.str();
    report.paper.width = r.i32();
    report.paper.height = r.i32();
    report.paper.leftMargin = r.i32();
    report.paper.topMargin = r.i32();
    report.paper.rightMargin = r.i32();
    report.paper.bottomMargin = r.i32();
    report.paper.paperSize = r.i32();
    report.paper.landscape = r.u8() != 0;
    // The shortest font is 13 bytes: 4 for the length of an empty family, 4 for size, 1 for style
    // and 4 for colour.
    std::uint32_t fontCount = r.count(13);
    for (std::uint32_t i = 0; i < fontCount; ++i) {
        FontSpec f;
        f.family = r.str();
        f.size = r.i32();
        f.style = r.u8();
        f.color = r.u32();
        report.fonts_.push_back(std::move(f));
    }
    // A body without fonts fails here, as no index fits an empty table; serialize always writes at
    // least one.
    std::int32_t reportFont = index(r, report.fonts_.size(), "report font");
    report.font = report.fonts_[static_cast<std::size_t>(reportFont)];
    std::uint32_t pictureCount = r.count(4);
    for (std::uint32_t i = 0; i < pictureCount; ++i) report.pictures_.push_back(r.str());
    // A page without items is just its 4-byte item count. The check also bounds the reserve below.
    std::uint32_t pageCount = r.count(4);
    report.pages_.reserve(pageCount);
    for (std::uint32_t p = 0; p < pageCount; ++p) {
        Page page;
        // 17 is a kind byte and four i32 fields. The shortest items, fill and picture, take 21
        // bytes, so this lower bound never refuses a valid page.
        std::uint32_t items = r.count(17);
        page.items.reserve(items);
        for (std::uint32_t i = 0; i < items; ++i)
            page.items.push_back(readItem(r, report.fonts_.size(), report.pictures_.size()));
        report.pages_.push_back(std::move(page));
    }
    if (r.left()) damaged(std::to_string(r.left()) + " bytes after the last page");
    return report;
}

void PreparedReport::save(const std::filesystem::path& path) const {
    std::string bytes = serialize();
    QSaveFile file(QString::fromStdString(path.string()));
    // The steps run in order and stop at the first failure, so commit is reached only after a full
    // write. Until it succeeds, QSaveFile leaves an existing file at the path untouched.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit())
        throw core::Error(core::ErrorCategory::File, "Cannot save the report file " + path.string(),
                          file.errorString().toStdString());
}

// The assignment happens only once deserialize has returned, so a file that cannot be opened or
// parsed leaves this report as it was.
void PreparedReport::load(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw core::Error(core::ErrorCategory::File, "Cannot read the report file " + path.string(),
                          file.errorString().toStdString());
    QByteArray data = file.readAll();
    try {
        *this = deserialize(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    } catch (core::Error& e) {
        // Caught by reference and rethrown with a bare throw, so the added path travels on with
        // the same error.
        e.addContext(path.string());
        throw;
    }
}

// Fonts are equal only if family, size, style and colour all match, so red and black Arial take
// two entries. New fonts go at the end, which keeps indexes given out earlier valid.
std::int32_t PreparedReport::fontIndex(const FontSpec& f) {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == f) return static_cast<std::int32_t>(i);
    fonts_.push_back(f);
    return static_cast<std::int32_t>(fonts_.size() - 1);
}

// Pictures are not compared: adding the same bytes twice stores them twice. To share one, reuse
// the returned index.
std::int32_t PreparedReport::addPicture(std::string bytes) {
    pictures_.push_back(std::move(bytes));
    return static_cast<std::int32_t>(pictures_.size() - 1);
}

// Adding another page may move the stored ones, so finish with the returned reference before the
// next call.
Page& PreparedReport::addPage() { return pages_.emplace_back(); }

}  // namespace pages
