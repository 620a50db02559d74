/*
 * Builds an RTF document in memory and writes it to disk in one go at the end. start puts the
 * header, font table and colour table into out_; for each page newPage then makes a set of empty
 * text lines, textOut drops each text into the line nearest its height, and endPage turns the
 * filled lines into paragraphs with tab stops. finish closes the document and saves it. Font
 * numbers are positions in FontList, so that list must stay the same from start to the last
 * textOut.
 */
#include "pageglance/TQRRTFExportFilter.h"

#include "core/TextCodec.h"
#include "core/TextUtils.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pageglance {

namespace {

struct Rgb {
    int r, g, b;
};

// The position is the colour number in the file. Two greys stand twice (7 and 16, 8 and 15); the
// search in endPage takes the first, so 192,192,192 comes out as 8. Adding a colour also means
// raising the loop limit there.
constexpr Rgb kColours[18] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                              {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {128, 128, 128},
                              {192, 192, 192}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                              {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {192, 192, 192},
                              {128, 128, 128}, {255, 255, 255}};

const char* const kFamilyWords[8] = {"\\fnil",   "\\froman", "\\fswiss", "\\fmodern",
                                     "\\fscript", "\\fdecor", "\\ftech",  "\\fbidi"};

std::vector<FontListEntry>& fontListOverride() {
    static std::vector<FontListEntry> list;
    return list;
}

bool lessNoCase(const std::string& a, const std::string& b) {
    return core::compareText(a, b) < 0;
}

// Qt tells no pitch-and-family byte; the family follows from what it does tell.
int familyCode(const QString& face) {
    // The order of the tests decides: a fixed-pitch face is 3 whatever its name says. "MS Sans
    // Serif" fails the serif test below because of its "sans" and ends as 2.
    if (QFontDatabase::isFixedPitch(face)) return 3;
    QString f = face.toLower();
    if (f.contains("symbol") || f.contains("dingbat")) return 5;
    if (f.contains("serif") && !f.contains("sans")) return 1;
    if (f.contains("times") || f.contains("roman")) return 1;
    return 2;
}

// Round half to even, as the file's numbers have always been rounded.
long long roundEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

// Converts before escaping, so the loop sees single bytes of the file's code page: "a{b}" becomes
// "a\{b\}".
std::string escaped(const std::string& utf8) {
    std::string bytes = core::TextCodec::fromUtf8(utf8, core::Codepage::Windows1251);
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        if (c == '\\' || c == '{' || c == '}') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

const std::vector<FontListEntry>& FontList() {
    if (!fontListOverride().empty()) return fontListOverride();
    static const std::vector<FontListEntry> installed = [] {
        std::vector<FontListEntry> list;
        for (const QString& face : QFontDatabase::families()) {
            std::string name = face.toStdString();
            // Compares with the entry before only, so it drops repeats that stand side by side in
            // what families() returns.
            if (!list.empty() && core::sameText(list.back().name, name)) continue;
            list.push_back({name, familyCode(face)});
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const FontListEntry& a, const FontListEntry& b) { return lessNoCase(a.name, b.name); });
        return list;
    }();
    return installed;
}

// The list is taken as given. textOut does a binary search in it, so it must already be sorted
// without regard to case.
void SetFontListForTest(std::vector<FontListEntry> list) { fontListOverride() = std::move(list); }

TQRRTFExportFilter::TQRRTFExportFilter(std::string fileName) : fileName_(std::move(fileName)) {}

void TQRRTFExportFilter::writeLine(const std::string& line) {
    out_ += line;
    out_ += "\r\n";
}

void TQRRTFExportFilter::start(int, int paperHeight, const pages::FontSpec& font) {
    if (report) {
        // Tenths of a millimetre to twips.
        const pages::Paper& p = report->paper;
        // An inch is 254 tenths of a millimetre and 1440 twips: a width of 2100 gives 11905.51,
        // written as 11906.
        auto twips = [](int units) { return units / 254.0 * 1440.0; };
        paperHeight_ = twips(p.height);
        paperWidth_ = twips(p.width);
        top_ = twips(p.topMargin);
        bottom_ = twips(p.bottomMargin);
        left_ = twips(p.leftMargin);
        right_ = twips(p.rightMargin);
        landscape_ = p.landscape;
    }
    pageWritten_ = false;
    // Points to the same tenths of a millimetre (254 / 72 = 3.5278). A 10-point font gives 35.28,
    // so a height of 2970 holds 84 lines. A size of zero gives no lines, and textOut then drops
    // the texts.
    lineHeight_ = font.size * 3.5277777777777777778;
    lineCount_ = lineHeight_ > 0 ? static_cast<int>(roundEven(paperHeight / lineHeight_)) : 0;

    // The code page tells readers how to read the texts' bytes.
    std::string header = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deftab720";
    // Without a report the height stays 0 and no paper size is written, while the margins keep
    // their initial 720 twips.
    if (paperHeight_ > 0)
        header += "\\paperh" + std::to_string(roundEven(paperHeight_)) + "\\paperw" +
                  std::to_string(roundEven(paperWidth_)) + "\\psz" +
                  std::to_string(report ? report->paper.paperSize : 0);
    header += "\\margl" + std::to_string(roundEven(left_)) + "\\margr" + std::to_string(roundEven(right_)) +
              "\\margt" + std::to_string(roundEven(top_)) + "\\margb" + std::to_string(roundEven(bottom_));
    if (landscape_) header += "\\landscape";
    std::string fonts = "{\\fonttbl";
    const auto& list = FontList();
    // The loop index becomes the \f number that textOut looks up as FontIndex. The "& 7" keeps any
    // family code within the eight words.
    for (std::size_t i = 0; i < list.size(); ++i)
        fonts += "{\\f" + std::to_string(i) + kFamilyWords[list[i].family & 7] + " " +
                 escaped(list[i].name) + ";}";
    fonts += "}";
    std::string colours = "{\\colortbl";
    for (const Rgb& c : kColours) {
        char entry[48];
        std::snprintf(entry, sizeof entry, "\\red%.1d\\green%.1d\\blue%.1d;", c.r, c.g, c.b);
        colours += entry;
    }
    colours += "}";
    writeLine(header + fonts);
    writeLine(colours);
    writeLine("\\deflang1033");
}

void TQRRTFExportFilter::newPage() { lines_.assign(static_cast<std::size_t>(std::max(lineCount_, 0)), {}); }

void TQRRTFExportFilter::textOut(int x, int y, const pages::FontSpec& font, std::uint32_t,
                                 pages::Alignment alignment, const std::string& text) {
    // This also guards the division by lineHeight_ below, since lines exist only when that height
    // is above zero. Texts sent before newPage or after endPage are dropped here too.
    if (lines_.empty()) return;
    TQRRTFItem item;
    item.X = x;
    item.Y = y;
    item.Text = text;
    item.Alignment = alignment;
    const auto& list = FontList();
    auto it = std::lower_bound(list.begin(), list.end(), font.family,
                               [](const FontListEntry& e, const std::string& name) { return lessNoCase(e.name, name); });
    // lower_bound gives the first name not below the wanted one, which may be another font, so
    // equality needs this second comparison.
    item.FontIndex = it != list.end() && !lessNoCase(font.family, it->name)
                         ? static_cast<int>(it - list.begin())
                         : -1;
    item.Color = font.color;
    item.Style = font.style;
    item.Size = font.size * 2;
    // A text below the last line goes on the last line rather than ending the export.
    long long line = std::clamp<long long>(roundEven(y / lineHeight_), 0,
                                           static_cast<long long>(lines_.size()) - 1);
    lines_[static_cast<std::size_t>(line)].RTFItems.push_back(std::move(item));
}

void TQRRTFExportFilter::endPage() {
    // The break goes before a page and not after it, so the document does not end with one, and
    // blank pages ahead of the first text leave none.
    if (pageWritten_) writeLine("{\\page }");
    for (const TQRRTFLineItem& line : lines_) {
        std::string tabs = "\\pard\\plain";
        std::string body;
        for (const TQRRTFItem& item : line.RTFItems) {
            // 5.6693 is 1440 / 254. Stops count from the left margin: X 500 with a margin of 720
            // gives 2834.65 - 720, rounded to 2115, plus 20 is 2135.
            long long tab = roundEven(item.X * 5.669291338582677165 - left_) + 20;
            tabs += item.Alignment == pages::Alignment::Left    ? "\\tql"
                    : item.Alignment == pages::Alignment::Right ? "\\tqr"
                                                                : "\\tqc";
            tabs += "\\tx" + std::to_string(tab);
            body += "\\tab\\plain";
            if (item.FontIndex >= 0) body += "\\f" + std::to_string(item.FontIndex);
            body += "\\fs" + std::to_string(item.Size);
            if (item.Style & pages::Bold) body += "\\b";
            if (item.Style & pages::Italic) body += "\\i";
            if (item.Style & pages::Underline) body += "\\ul";
            if (item.Style & pages::StrikeOut) body += "\\strike";
            // Starts at 1, so black, like a colour outside the table, gets no \cf. Pure red,
            // 0xFF0000, matches entry 9.
            for (int n = 1; n <= 17; ++n) {
                const Rgb& c = kColours[n];
                if (std::uint32_t(c.r << 16 | c.g << 8 | c.b) == (item.Color & 0xFFFFFF)) {
                    body += "\\cf" + std::to_string(n) + " ";
                    break;
                }
            }
            body += " " + escaped(item.Text);
        }
        if (!body.empty()) {
            // The stops must stand before the text that uses them. Each item adds one stop and one
            // \tab, which is why both strings grow in the same loop.
            writeLine(tabs);
            writeLine("{\\plain" + body + " {\\par}}");
            pageWritten_ = true;
        }
    }
    lines_.clear();
}

void TQRRTFExportFilter::finish() {
    // The brace closes the group that start opened with "{\rtf1".
    writeLine("\\par }");
    lines_.clear();
    pages::writeFileAtomically(fileName_, out_);
}

}  // namespace pageglance
