// The report's PDF, written from the prepared pages' items: texts as text in the faces Qt
// draws them with (embedded, so that any reader shows and finds them), lines, frames, fills and
// pictures. Each page's content is made and compressed on every core; the file takes them in
// order. The object graph, numbered before the first page is made:
//
//   %PDF-1.6
//   1  Catalog ---------> 2  Pages --/Kids--> page objects (/Parent 2, /Resources 3)
//   3  resources: /Font /F<i> -> fonts, /XObject /Im<i> -> pictures   |
//   4  Info (/Title)                                                  +--/Contents--> stream
//   per face of the report's fonts, five objects:
//     Type0 (/Identity-H) --/DescendantFonts--> CIDFontType2 (/W widths) --> FontDescriptor
//       |                                                                        |
//       +--/ToUnicode--> CMap (glyph -> text)             /FontFile2: a TrueType file of the
//                                                          glyphs used, made from their outlines
//   per picture: the image (RGB), and its soft mask where it has transparency
//   per page: the page and its content stream
//   xref, trailer (/Root 1 /Info 4), startxref, %%EOF
//
// A page is drawn in tenths of a millimetre from the top left corner (the content's first
// operator flips and scales the PDF's space), the units of the items themselves. Glyphs are
// placed by the face's design advances, a line as Qt lays out one (top-aligned, clipped to its
// box when it does not fit). A character outside the Latin, Greek, Cyrillic and common sign
// ranges, or one the face lacks, sends the whole document to Qt's PDF engine, which finds
// another font for it.
#include "pages/PageRenderer.h"

#include "core/Error.h"
#include "core/OrderedPipeline.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pages {

namespace {

// --- The fonts: TrueType files made from the outlines Qt reads --------------------------

void put16(std::string& d, std::size_t at, std::uint16_t v) {
    d[at] = char(v >> 8);
    d[at + 1] = char(v & 0xFF);
}
void append16(std::string& d, int v) {
    d.append(2, '\0');
    put16(d, d.size() - 2, std::uint16_t(v));
}
void append32(std::string& d, std::uint32_t v) {
    append16(d, int(v >> 16));
    append16(d, int(v & 0xFFFF));
}

std::uint32_t tableChecksum(std::string_view t) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < t.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < t.size() ? std::uint8_t(t[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// A TrueType file of `tables` (tag and bytes), the head's checksum adjustment set.
std::string sfnt(std::vector<std::pair<std::string, std::string>> tables) {
    std::sort(tables.begin(), tables.end());
    const auto n = std::uint16_t(tables.size());
    int power = 1, log = 0;
    while (power * 2 <= n) power *= 2, ++log;
    std::string out;
    append32(out, 0x00010000);
    append16(out, n);
    append16(out, power * 16);
    append16(out, log);
    append16(out, n * 16 - power * 16);
    std::size_t offset = 12 + 16 * std::size_t(n), headAt = 0;
    for (const auto& [tag, bytes] : tables) {
        out += tag;
        append32(out, tableChecksum(bytes));
        append32(out, std::uint32_t(offset));
        append32(out, std::uint32_t(bytes.size()));
        offset += (bytes.size() + 3) & ~std::size_t(3);
    }
    for (const auto& [tag, bytes] : tables) {
        if (tag == "head") headAt = out.size();
        out += bytes;
        out.append((4 - bytes.size() % 4) % 4, '\0');
    }
    const std::uint32_t adjust = 0xB1B0AFBA - tableChecksum(out);
    put16(out, headAt + 8, std::uint16_t(adjust >> 16));
    put16(out, headAt + 10, std::uint16_t(adjust & 0xFFFF));
    return out;
}

// The characters a page may use without Qt: Latin, Greek and Cyrillic, and the general
// punctuation, currency and letter-like signs ("№"). Others send the document to Qt.
constexpr char32_t kCoveredLow = 0x600, kCoveredHighFrom = 0x2000, kCoveredHighTo = 0x2200;
constexpr std::size_t kCovered = kCoveredLow + (kCoveredHighTo - kCoveredHighFrom);

std::size_t coveredIndex(char32_t c) {
    if (c < kCoveredLow) return c;
    if (c >= kCoveredHighFrom && c < kCoveredHighTo) return kCoveredLow + (c - kCoveredHighFrom);
    return kCovered;
}

struct CharGlyph {
    std::uint16_t glyph = 0;    // 0: the face has none
    std::uint16_t advance = 0;  // design units
};

// One face of the system's fonts as the PDF embeds it: the glyph and advance of each covered
// character (read on the calling thread, only read by the page makers) and the face's metrics
// in design units (y up).
struct Face {
    QRawFont raw;  // at one pixel per design unit; used on the calling thread only
    std::string name;
    int unitsPerEm = 1000;
    int ascent = 800, descent = 200;                  // both positive
    int underlinePosition = 100, lineThickness = 50;  // below the baseline
    int capHeight = 700;
    bool bold = false, italic = false;
    std::vector<CharGlyph> chars;  // by coveredIndex
};

// The face Qt draws `font` with, or none when Qt cannot give its outlines.
std::unique_ptr<Face> loadFace(const QFont& font) {
    auto face = std::make_unique<Face>();
    face->raw = QRawFont::fromFont(font);
    QRawFont& raw = face->raw;
    if (!raw.isValid() || raw.unitsPerEm() < 16) return nullptr;
    face->unitsPerEm = int(std::lround(raw.unitsPerEm()));
    raw.setPixelSize(face->unitsPerEm);
    face->ascent = int(std::lround(raw.ascent()));
    face->descent = int(std::lround(raw.descent()));
    face->underlinePosition = int(std::lround(raw.underlinePosition()));
    face->lineThickness = std::max(1, int(std::lround(raw.lineThickness())));
    face->capHeight = int(std::lround(raw.capHeight()));
    face->bold = raw.weight() >= QFont::DemiBold;
    face->italic = raw.style() != QFont::StyleNormal;
    QString name = raw.familyName() + raw.styleName();
    name.remove(QRegularExpression("[^A-Za-z0-9_-]"));
    face->name = name.isEmpty() ? "Font" : name.toStdString();

    std::vector<QChar> chars(kCovered);
    for (char32_t c = 0; c < kCoveredLow; ++c) chars[c] = QChar(char16_t(c));
    for (char32_t c = kCoveredHighFrom; c < kCoveredHighTo; ++c)
        chars[coveredIndex(c)] = QChar(char16_t(c));
    std::vector<quint32> glyphs(kCovered);
    int count = int(kCovered);
    if (!raw.glyphIndexesForChars(chars.data(), int(kCovered), glyphs.data(), &count) ||
        count != int(kCovered))
        return nullptr;
    std::vector<QPointF> advances(kCovered);
    if (!raw.advancesForGlyphIndexes(glyphs.data(), advances.data(), count,
                                     QRawFont::UseDesignMetrics))
        return nullptr;
    face->chars.resize(kCovered);
    for (std::size_t i = 0; i < kCovered; ++i) {
        if (glyphs[i] > 0xFFFF) continue;
        face->chars[i] = {std::uint16_t(glyphs[i]),
                          std::uint16_t(std::clamp<long>(std::lround(advances[i].x()), 0, 0xFFFF))};
    }
    return face;
}

// A point of a TrueType contour, y up.
struct OutlinePoint {
    int x, y;
    bool onCurve;
};

// Appends the quadratic pieces of the cubic p0 c1 c2 p3 (without p0): a cubic that is an
// elevated quadratic (TrueType outlines as Qt gives them) is that one piece; others are halved
// until each half is close to one.
void quadratics(std::vector<OutlinePoint>& out, QPointF p0, QPointF c1, QPointF c2, QPointF p3,
                int depth = 0) {
    const QPointF q1 = (3 * c1 - p0) / 2, q2 = (3 * c2 - p3) / 2;
    if (depth >= 5 || (q1 - q2).manhattanLength() <= 1.0) {
        const QPointF q = (q1 + q2) / 2;
        out.push_back({int(std::lround(q.x())), int(std::lround(-q.y())), false});
        out.push_back({int(std::lround(p3.x())), int(std::lround(-p3.y())), true});
        return;
    }
    const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
    const QPointF d = (a + b) / 2, e = (b + c) / 2, m = (d + e) / 2;
    quadratics(out, p0, a, d, m, depth + 1);
    quadratics(out, m, e, c, p3, depth + 1);
}

// The glyf entry of a glyph's outline (empty for a glyph without one); its bounds through
// `bounds` (xMin, yMin, xMax, yMax) when it has an outline.
std::string glyphData(const QPainterPath& path, std::array<int, 4>& bounds) {
    std::vector<std::vector<OutlinePoint>> contours;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.type == QPainterPath::MoveToElement) {
            contours.emplace_back();
            contours.back().push_back({int(std::lround(p.x())), int(std::lround(-p.y())), true});
        } else if (e.type == QPainterPath::LineToElement && !contours.empty()) {
            contours.back().push_back({int(std::lround(p.x())), int(std::lround(-p.y())), true});
        } else if (e.type == QPainterPath::CurveToElement && !contours.empty() &&
                   i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            quadratics(contours.back(), last, p, QPointF(c2.x, c2.y), QPointF(end.x, end.y));
            last = QPointF(end.x, end.y);
            i += 2;
            continue;
        }
        last = p;
    }
    std::string points, flags, xs, ys;
    std::vector<int> ends;
    int count = 0, x = 0, y = 0;
    bounds = {32767, 32767, -32768, -32768};
    for (auto& contour : contours) {
        if (contour.size() > 1 && contour.back().onCurve && contour.back().x == contour.front().x &&
            contour.back().y == contour.front().y)
            contour.pop_back();
        if (contour.size() < 3) continue;
        for (const OutlinePoint& p : contour) {
            flags += char(p.onCurve ? 1 : 0);
            append16(xs, p.x - x);
            append16(ys, p.y - y);
            x = p.x;
            y = p.y;
            bounds = {std::min(bounds[0], p.x), std::min(bounds[1], p.y), std::max(bounds[2], p.x),
                      std::max(bounds[3], p.y)};
        }
        count += int(contour.size());
        ends.push_back(count - 1);
    }
    if (ends.empty()) return {};
    std::string out;
    append16(out, int(ends.size()));
    for (int b : bounds) append16(out, b);
    for (int e : ends) append16(out, e);
    append16(out, 0);  // no instructions
    out += flags + xs + ys;
    return out;
}

// The TrueType file of the glyphs `used` (glyph number and advance) of `face`, numbered as in
// the face; the glyphs between them are empty. Its bounds (in design units) through `box`.
std::string trueTypeFile(const Face& face, const std::map<std::uint16_t, std::uint16_t>& used,
                         std::array<int, 4>& box) {
    const int glyphCount = (used.empty() ? 0 : used.rbegin()->first) + 1;
    std::string glyf, loca, hmtx;
    box = {0, 0, 0, 0};
    int maxPoints = 0, maxContours = 0, maxAdvance = 0;
    for (int g = 0; g < glyphCount; ++g) {
        append32(loca, std::uint32_t(glyf.size()));
        const auto found = used.find(std::uint16_t(g));
        const int advance = found == used.end() ? 0 : found->second;
        std::array<int, 4> bounds{};
        const std::string data = found == used.end() && g != 0
                                     ? std::string()
                                     : glyphData(face.raw.pathForGlyph(quint32(g)), bounds);
        append16(hmtx, advance);
        append16(hmtx, data.empty() ? 0 : bounds[0]);
        maxAdvance = std::max(maxAdvance, advance);
        if (data.empty()) continue;
        box = {std::min(box[0], bounds[0]), std::min(box[1], bounds[1]),
               std::max(box[2], bounds[2]), std::max(box[3], bounds[3])};
        const int contours = std::uint8_t(data[0]) << 8 | std::uint8_t(data[1]);
        maxContours = std::max(maxContours, contours);
        const int last = std::uint8_t(data[10 + 2 * (contours - 1)]) << 8 |
                         std::uint8_t(data[11 + 2 * (contours - 1)]);
        maxPoints = std::max(maxPoints, last + 1);
        glyf += data;
        glyf.append((4 - glyf.size() % 4) % 4, '\0');
    }
    append32(loca, std::uint32_t(glyf.size()));

    std::string head;
    append32(head, 0x00010000);  // version
    append32(head, 0x00010000);  // revision
    append32(head, 0);           // checksum adjustment, set with the file
    append32(head, 0x5F0F3CF5);
    append16(head, 0x000B);
    append16(head, face.unitsPerEm);
    head.append(16, '\0');  // created, modified
    for (int b : box) append16(head, b);
    append16(head, (face.bold ? 1 : 0) | (face.italic ? 2 : 0));
    append16(head, 8);  // smallest readable size
    append16(head, 2);  // font direction hint
    append16(head, 1);  // long offsets
    append16(head, 0);
    std::string hhea;
    append32(hhea, 0x00010000);
    append16(hhea, face.ascent);
    append16(hhea, -face.descent);
    append16(hhea, 0);
    append16(hhea, maxAdvance);
    append16(hhea, box[0]);
    append16(hhea, 0);
    append16(hhea, box[2]);
    append16(hhea, 1);  // caret slope
    hhea.append(12, '\0');
    append16(hhea, 0);
    append16(hhea, glyphCount);
    std::string maxp;
    append32(maxp, 0x00010000);
    append16(maxp, glyphCount);
    append16(maxp, maxPoints);
    append16(maxp, maxContours);
    append16(maxp, 0);
    append16(maxp, 0);
    append16(maxp, 2);  // zones
    maxp.append(16, '\0');
    // A character map of no characters: the PDF selects glyphs by number.
    std::string cmap;
    for (int v : {0, 1, 3, 1, 0, 12, 4, 24, 0, 2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0})
        append16(cmap, v);
    std::string post;
    append32(post, 0x00030000);
    append32(post, 0);
    append16(post, -face.underlinePosition);
    append16(post, face.lineThickness);
    post.append(20, '\0');
    return sfnt({{"head", head},
                 {"hhea", hhea},
                 {"maxp", maxp},
                 {"hmtx", hmtx},
                 {"loca", loca},
                 {"glyf", glyf},
                 {"cmap", cmap},
                 {"post", post}});
}

// --- Writing PDF text ---------------------------------------------------------------------

void number(std::string& out, long v) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// A number with at most `digits` decimals, without trailing zeros.
void number(std::string& out, double v, int digits = 2) {
    const double scale = digits == 2 ? 100 : std::pow(10.0, digits);
    const double rounded = std::round(v * scale) / scale;
    if (rounded == std::floor(rounded)) return number(out, long(rounded));
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, digits).ptr;
    while (end[-1] == '0') --end;
    out.append(buf, end);
}

void op(std::string& out, std::initializer_list<double> values, std::string_view name) {
    for (double v : values) {
        number(out, v);
        out += ' ';
    }
    out += name;
    out += '\n';
}

void color(std::string& out, std::uint32_t rgb, std::string_view name) {
    for (int shift : {16, 8, 0}) {
        number(out, double((rgb >> shift) & 0xFF) / 255.0, 3);
        out += ' ';
    }
    out += name;
    out += '\n';
}

void hex4(std::string& out, std::uint32_t v) {
    static const char digits[] = "0123456789ABCDEF";
    for (int shift : {12, 8, 4, 0}) out += digits[(v >> shift) & 0xF];
}

std::string deflated(std::string_view data) {
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), 6) != Z_OK)
        throw core::Error(core::ErrorCategory::Internal, "Cannot compress a PDF stream");
    out.resize(size);
    return out;
}

// The UTF-16BE text string of `text`, in hex with its byte order mark.
std::string textString(const std::string& text) {
    std::string out = "<FEFF";
    for (QChar c : QString::fromStdString(text)) hex4(out, c.unicode());
    return out + ">";
}

// A font of the report's table as pages use it.
struct PageFont {
    int face = -1;
    double size = 0;  // tenths of a millimetre
    std::uint32_t color = kBlack;
    std::uint8_t style = 0;
    bool fakeBold = false, fakeItalic = false;
};

// What a page maker returns: the compressed content, and the glyphs it used first (per face,
// glyph and the character it stands for).
struct MadePage {
    std::string content;
    std::vector<std::vector<std::pair<std::uint16_t, char32_t>>> glyphs;
    bool missingGlyph = false;
};

class PageMaker {
public:
    PageMaker(const PreparedReport& report, const std::vector<std::unique_ptr<Face>>& faces,
              const std::vector<PageFont>& fonts, const std::vector<int>& pictureIds,
              double pageHeightPt)
        : report_(report),
          faces_(faces),
          fonts_(fonts),
          pictures_(pictureIds),
          pageHeight_(pageHeightPt),
          seen_(faces.size()) {
        for (auto& seen : seen_) seen.resize(0x10000);
    }

    MadePage operator()(std::size_t pageIndex);

private:
    void text(std::string& out, const TextItem& t, MadePage& made);
    void fillColor(std::string& out, std::uint32_t rgb) {
        if (rgb != fill_) color(out, fill_ = rgb, "rg");
    }
    void stroke(std::string& out, std::uint32_t rgb, double width) {
        if (rgb != stroke_) color(out, stroke_ = rgb, "RG");
        if (width != width_) op(out, {width_ = width}, "w");
    }

    const PreparedReport& report_;
    const std::vector<std::unique_ptr<Face>>& faces_;
    const std::vector<PageFont>& fonts_;
    const std::vector<int>& pictures_;
    double pageHeight_;
    std::vector<std::vector<bool>> seen_;
    std::vector<std::uint16_t> line_;
    std::uint32_t fill_ = kBlack, stroke_ = kBlack;
    double width_ = 1;
};

MadePage PageMaker::operator()(std::size_t pageIndex) {
    MadePage made;
    made.glyphs.resize(faces_.size());
    fill_ = stroke_ = kBlack;
    width_ = 1;
    std::string out;
    out.reserve(16384);
    // Tenths of a millimetre from the top left corner; square caps and bevelled corners, as Qt's
    // default pen draws.
    number(out, 72.0 / 254.0, 6);
    out += " 0 0 ";
    number(out, -72.0 / 254.0, 6);
    out += " 0 ";
    number(out, pageHeight_);
    out += " cm\n";
    out += "2 J 2 j\n";
    auto rect = [&](const Rect& r, std::string_view name) {
        op(out, {double(r.left), double(r.top), double(r.width), double(r.height)}, "re");
        out += name;
        out += '\n';
    };
    for (const PageItem& item : report_.page(int(pageIndex)).items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            text(out, *t, made);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            stroke(out, l->color, std::max(0.5, double(l->width)));
            op(out, {double(l->x1), double(l->y1)}, "m");
            op(out, {double(l->x2), double(l->y2)}, "l S");
        } else if (const auto* fr = std::get_if<FrameItem>(&item)) {
            stroke(out, fr->color, std::max(0.5, double(fr->width)));
            rect(fr->rect, "S");
        } else if (const auto* fi = std::get_if<FillItem>(&item)) {
            fillColor(out, fi->color);
            rect(fi->rect, "f");
        } else if (const auto* p = std::get_if<PictureItem>(&item)) {
            const auto index = std::size_t(p->picture);
            if (index >= pictures_.size() || pictures_[index] < 0) continue;
            const Rect& r = p->rect;
            out += "q\n";
            op(out,
               {double(r.width), 0, 0, -double(r.height), double(r.left), double(r.top + r.height)},
               "cm");
            out += "/Im";
            number(out, long(index));
            out += " Do\nQ\n";
        }
    }
    made.content = deflated(out);
    return made;
}

void PageMaker::text(std::string& out, const TextItem& t, MadePage& made) {
    const Rect& r = t.rect;
    if (t.background != kNoColor) {
        fillColor(out, t.background);
        op(out, {double(r.left), double(r.top), double(r.width), double(r.height)}, "re f");
    }
    const PageFont& font = fonts_.at(std::size_t(t.font));
    const Face& face = *faces_[std::size_t(font.face)];
    std::vector<bool>& seen = seen_[std::size_t(font.face)];
    line_.clear();
    long advance = 0, trailing = 0;
    const QString chars = QString::fromStdString(t.text);
    for (qsizetype i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < chars.size() && chars[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), chars[++i].unicode());
        if (c < 0x20) continue;
        const std::size_t at = coveredIndex(c);
        if (at >= kCovered || face.chars[at].glyph == 0) {
            made.missingGlyph = true;
            continue;
        }
        const CharGlyph glyph = face.chars[at];
        if (!seen[glyph.glyph]) {
            seen[glyph.glyph] = true;
            made.glyphs[std::size_t(font.face)].emplace_back(glyph.glyph, c);
        }
        line_.push_back(glyph.glyph);
        advance += glyph.advance;
        trailing = c == ' ' ? trailing + glyph.advance : 0;
    }
    if (line_.empty()) return;
    const double scale = font.size / face.unitsPerEm;
    // As Qt lays out one line: trailing spaces do not push a right or centred text.
    const double width = double(advance - trailing) * scale;
    const double x = t.alignment == Alignment::Right    ? r.left + r.width - width
                     : t.alignment == Alignment::Center ? r.left + (r.width - width) / 2
                                                        : double(r.left);
    const double baseline = r.top + face.ascent * scale;
    const bool clip =
        width > r.width + 0.5 || (face.ascent + face.descent) * scale > r.height + 0.5;
    const bool own = clip || font.fakeBold;
    // The colours and line width in force again after the text's own state ends.
    const std::uint32_t fillBefore = fill_, strokeBefore = stroke_;
    const double widthBefore = width_;
    if (own) {
        out += "q\n";
        if (clip)
            op(out, {double(r.left), double(r.top), double(r.width), double(r.height)}, "re W n");
    }
    fillColor(out, font.color);
    if (font.fakeBold) {
        color(out, font.color, "RG");
        op(out, {font.size / 30}, "w 2 Tr");
    }
    out += "BT /F";
    number(out, long(font.face));
    out += ' ';
    number(out, font.size);
    out += " Tf ";
    op(out, {1, 0, font.fakeItalic ? 0.2 : 0, -1, x, baseline}, "Tm <");
    out.pop_back();
    for (std::uint16_t g : line_) hex4(out, g);
    out += "> Tj ET\n";
    const double thickness = face.lineThickness * scale;
    auto bar = [&](double y) { op(out, {x, y - thickness / 2, width, thickness}, "re f"); };
    if (font.style & Underline) bar(baseline + face.underlinePosition * scale);
    if (font.style & StrikeOut) bar(baseline - face.ascent * scale / 3);
    if (own) {
        out += "Q\n";
        fill_ = fillBefore;
        stroke_ = strokeBefore;
        width_ = widthBefore;
    }
}

QFont qfontFor(const FontSpec& f) {
    QFont font(QString::fromStdString(f.family));
    font.setPixelSize(100);
    font.setBold(f.style & Bold);
    font.setItalic(f.style & Italic);
    return font;
}

// The file's bytes as they are made: objects by number, each one's offset kept for the
// cross-reference.
class PdfFile {
public:
    PdfFile() { write("%PDF-1.6\n%\xE2\xE3\xCF\xD3\n"); }
    std::string& bytes() { return bytes_; }

    void object(int number, std::string_view body) {
        begin(number);
        write(body);
        write("\nendobj\n");
    }
    void stream(int number, std::string_view dictionary, std::string_view data) {
        begin(number);
        std::string head = "<< ";
        head += dictionary;
        head += " /Length ";
        pages::number(head, long(data.size()));
        head += " >>\nstream\n";
        write(head);
        write(data);
        write("\nendstream\nendobj\n");
    }
    void finish(int count) {
        const long xref = long(bytes_.size());
        std::string out = "xref\n0 " + std::to_string(count + 1) + "\n0000000000 65535 f \n";
        char entry[24];
        for (int n = 1; n <= count; ++n) {
            const long at = std::size_t(n) < offsets_.size() ? offsets_[std::size_t(n)] : 0;
            std::snprintf(entry, sizeof entry, "%010ld %05d %c \n", at, at ? 0 : 65535,
                          at ? 'n' : 'f');
            out += entry;
        }
        out += "trailer\n<< /Size " + std::to_string(count + 1) +
               " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        write(out);
    }

private:
    void begin(int number) {
        if (offsets_.size() <= std::size_t(number)) offsets_.resize(std::size_t(number) + 1);
        offsets_[std::size_t(number)] = long(bytes_.size());
        write(std::to_string(number) + " 0 obj\n");
    }
    void write(std::string_view bytes) { bytes_ += bytes; }

    std::string bytes_;
    std::vector<long> offsets_;
};

std::string ref(int n) {
    return std::to_string(n) + " 0 R";
}

// The glyphs a document uses of a face: by glyph, its advance and the character it shows.
using UsedGlyphs = std::map<std::uint16_t, std::pair<std::uint16_t, char32_t>>;

// The five objects of an embedded face from `first` on: Type0 font, CIDFont, descriptor, font
// file, ToUnicode map.
void writeFace(PdfFile& pdf, int first, int index, const Face& face, const UsedGlyphs& used) {
    std::string tag = "TESSAA";
    for (int k = 5, i = index; k >= 2; --k, i /= 26) tag[std::size_t(k)] = char('A' + i % 26);
    const std::string name = "/" + tag + "+" + face.name;
    const double k = 1000.0 / face.unitsPerEm;
    pdf.object(first, "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
                          " /Encoding /Identity-H /DescendantFonts [" + ref(first + 1) +
                          "] /ToUnicode " + ref(first + 4) + " >>");
    std::string widths = "[";
    std::map<std::uint16_t, std::uint16_t> advances;
    for (const auto& [g, use] : used) {
        advances.emplace(g, use.first);
        number(widths, long(g));
        widths += " [";
        number(widths, use.first * k);
        widths += "] ";
    }
    widths += "]";
    std::array<int, 4> box{};
    const std::string file = trueTypeFile(face, advances, box);
    pdf.object(first + 1,
               "<< /Type /Font /Subtype /CIDFontType2 /CIDToGIDMap /Identity /BaseFont " + name +
                   " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                   " /FontDescriptor " +
                   ref(first + 2) + " /DW 0 /W " + widths + " >>");
    std::string descriptor = "<< /Type /FontDescriptor /FontName " + name + " /Flags " +
                             std::to_string(face.italic ? 32 + 64 : 32) + " /FontBBox [";
    for (int v : box) {
        number(descriptor, v * k);
        descriptor += ' ';
    }
    descriptor += "] /ItalicAngle " + std::string(face.italic ? "-12" : "0") + " /Ascent ";
    number(descriptor, face.ascent * k);
    descriptor += " /Descent ";
    number(descriptor, -face.descent * k);
    descriptor += " /CapHeight ";
    number(descriptor, face.capHeight * k);
    descriptor += " /StemV " + std::string(face.bold ? "120" : "80") + " /FontFile2 " +
                  ref(first + 3) + " >>";
    pdf.object(first + 2, descriptor);
    pdf.stream(first + 3, "/Filter /FlateDecode /Length1 " + std::to_string(file.size()),
               deflated(file));
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<std::uint16_t, char32_t>> mapped;
    for (const auto& [g, use] : used) mapped.emplace_back(g, use.second);
    for (std::size_t i = 0; i < mapped.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, mapped.size() - i);
        cmap += std::to_string(n) + " beginbfchar\n";
        for (std::size_t j = i; j < i + n; ++j) {
            cmap += '<';
            hex4(cmap, mapped[j].first);
            cmap += "> <";
            const char32_t c = mapped[j].second;
            if (c >= 0x10000) {
                hex4(cmap, QChar::highSurrogate(c));
                hex4(cmap, QChar::lowSurrogate(c));
            } else {
                hex4(cmap, c);
            }
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    pdf.stream(first + 4, "/Filter /FlateDecode", deflated(cmap));
}

// The pictures' image objects from `first` on; the number of each picture's image (-1: one
// that cannot be read, left out as the pages' pictures are), through `ids`.
int writePictures(PdfFile& pdf, int first, const PreparedReport& report, std::vector<int>& ids) {
    int next = first;
    for (const std::string& bytes : report.pictures()) {
        QImage image;
        if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()))) {
            ids.push_back(-1);
            continue;
        }
        ids.push_back(next);
        const bool alpha = image.hasAlphaChannel();
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        std::string pixels, mask;
        for (int y = 0; y < rgb.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)),
                          std::size_t(rgb.width()) * 3);
        const std::string size =
            " /Width " + std::to_string(rgb.width()) + " /Height " + std::to_string(rgb.height());
        if (alpha) {
            const QImage a = image.convertToFormat(QImage::Format_Alpha8);
            for (int y = 0; y < a.height(); ++y)
                mask.append(reinterpret_cast<const char*>(a.constScanLine(y)),
                            std::size_t(a.width()));
        }
        pdf.stream(next,
                   "/Type /XObject /Subtype /Image" + size +
                       " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode" +
                       (alpha ? " /SMask " + ref(next + 1) : std::string()),
                   deflated(pixels));
        if (alpha)
            pdf.stream(next + 1,
                       "/Type /XObject /Subtype /Image" + size +
                           " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                       deflated(mask));
        next += alpha ? 2 : 1;
    }
    return next;
}

// Qt's PDF engine drawing the pages: for a report whose fonts this writer cannot embed.
void writeWithQt(const PreparedReport& report, QSaveFile& file, int first, int last) {
    QPdfWriter pdf(&file);
    pdf.setResolution(600);
    pdf.setTitle(QString::fromStdString(report.title));
    // The sheet is the page as drawn: a page wider than high lies on its side.
    const Paper& paper = report.paper;
    const QSizeF portrait(std::min(paper.width, paper.height) / 10.0,
                          std::max(paper.width, paper.height) / 10.0);
    pdf.setPageLayout(QPageLayout(
        QPageSize(portrait, QPageSize::Millimeter),
        paper.width > paper.height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&pdf))
        throw core::Error(core::ErrorCategory::File,
                          "Cannot write the file " + file.fileName().toStdString());
    for (int p = first; p <= last; ++p) {
        if (p > first) pdf.newPage();
        drawPage(painter, report, p - 1, pdf.logicalDpiX() / 254.0);
    }
    painter.end();
}

// Raised by a page that needs a character none of the report's fonts has.
struct NeedsQt {};

// The PDF's bytes. Throws NeedsQt.
std::string writeOwn(const PreparedReport& report, int first, int last) {
    // The faces of the report's fonts, each once.
    std::vector<std::unique_ptr<Face>> faces;
    std::vector<PageFont> fonts;
    std::map<std::string, int> faceByName;
    for (const FontSpec& spec : report.fonts()) {
        std::unique_ptr<Face> face = loadFace(qfontFor(spec));
        if (!face) throw NeedsQt{};
        auto [at, added] = faceByName.emplace(face->name, int(faces.size()));
        if (added) faces.push_back(std::move(face));
        const Face& f = *faces[std::size_t(at->second)];
        PageFont font;
        font.face = at->second;
        // A point is 254 / 72 tenths of a millimetre.
        font.size = spec.size * 254.0 / 72.0;
        font.color = spec.color;
        font.style = spec.style;
        font.fakeBold = (spec.style & Bold) && !f.bold;
        font.fakeItalic = (spec.style & Italic) && !f.italic;
        fonts.push_back(font);
    }
    const Paper& paper = report.paper;
    const long widthPt = std::lround(paper.width * 72.0 / 254.0);
    const long heightPt = std::lround(paper.height * 72.0 / 254.0);

    PdfFile pdf;
    constexpr int kFirstFace = 5;
    const int firstPicture = kFirstFace + 5 * int(faces.size());
    std::vector<int> pictureIds;
    const int firstPage = writePictures(pdf, firstPicture, report, pictureIds);
    std::vector<UsedGlyphs> used(faces.size());
    const std::size_t count = std::size_t(std::max(0, last - first + 1));
    const std::string pageHead = "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 " +
                                 std::to_string(widthPt) + " " + std::to_string(heightPt) +
                                 "] /Contents ";
    std::string kids;
    core::runOrdered(
        count, core::availableCores(),
        [&] {
            return [maker = PageMaker(report, faces, fonts, pictureIds, double(heightPt)),
                    first](std::size_t i) mutable { return maker(std::size_t(first - 1) + i); };
        },
        [&](std::size_t i, MadePage&& made) {
            if (made.missingGlyph) throw NeedsQt{};
            for (std::size_t f = 0; f < made.glyphs.size(); ++f)
                for (auto [g, c] : made.glyphs[f])
                    used[f].try_emplace(g, faces[f]->chars[coveredIndex(c)].advance, c);
            const int page = firstPage + 2 * int(i);
            pdf.object(page, pageHead + ref(page + 1) + " >>");
            pdf.stream(page + 1, "/Filter /FlateDecode", made.content);
            kids += ref(page) + " ";
        });
    for (std::size_t f = 0; f < faces.size(); ++f)
        writeFace(pdf, kFirstFace + 5 * int(f), int(f), *faces[f], used[f]);
    std::string resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
    for (std::size_t f = 0; f < faces.size(); ++f)
        resources += " /F" + std::to_string(f) + " " + ref(kFirstFace + 5 * int(f));
    resources += " >> /XObject <<";
    for (std::size_t p = 0; p < pictureIds.size(); ++p)
        if (pictureIds[p] >= 0) resources += " /Im" + std::to_string(p) + " " + ref(pictureIds[p]);
    resources += " >> >>";
    pdf.object(3, resources);
    pdf.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(4, "<< /Title " + textString(report.title) + " /Producer (Tessaron) >>");
    pdf.finish(firstPage + 2 * int(count) - 1);
    return std::move(pdf.bytes());
}

}  // namespace

void writePdf(const PreparedReport& report, const std::string& fileName, int first, int last) {
    const int pageCount = report.pageCount();
    if (first <= 0 && last <= 0) first = 1, last = pageCount;
    first = std::max(first, 1);
    last = std::min(last <= 0 ? pageCount : last, pageCount);
    std::string bytes;
    try {
        bytes = writeOwn(report, first, last);
    } catch (const NeedsQt&) {
    }
    QSaveFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::WriteOnly))
        throw core::Error(core::ErrorCategory::File, "Cannot write the file " + fileName,
                          file.errorString().toStdString());
    if (bytes.empty())
        writeWithQt(report, file, first, last);
    else if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        file.cancelWriting();
    if (!file.commit())
        throw core::Error(core::ErrorCategory::File, "Cannot write the file " + fileName,
                          file.errorString().toStdString());
}

}  // namespace pages
