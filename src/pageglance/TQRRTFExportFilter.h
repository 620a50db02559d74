#pragma once

#include "pages/ExportFilter.h"

#include <memory>
#include <string>
#include <vector>

namespace pageglance {

struct TQRRTFItem {
    double X = 0, Y = 0;
    std::string Text;
    pages::Alignment Alignment = pages::Alignment::Left;
    int FontIndex = -1;  // in FontList; -1 when the font is not listed
    std::uint32_t Color = 0;
    std::uint8_t Style = 0;  // bold 1, italic 2, underline 4, strike-out 8
    int Size = 0;            // half-points
};

struct TQRRTFLineItem {
    std::vector<TQRRTFItem> RTFItems;
};

// One installed font face and its family code (0 nil, 1 roman, 2 swiss, 3 modern, 4 script,
// 5 decor, 6 tech, 7 bidi).
struct FontListEntry {
    std::string name;
    int family = 0;
};

// The installed fonts, sorted without regard to case; made at the first use.
const std::vector<FontListEntry>& FontList();
// Sets the list (tests); an empty list goes back to the installed fonts.
void SetFontListForTest(std::vector<FontListEntry> list);

// An RTF document of the report's texts: one paragraph per text line of a page, texts placed by
// tab stops. Texts are written in Windows-1251 with backslashes and braces escaped.
class TQRRTFExportFilter : public pages::ExportFilter {
public:
    explicit TQRRTFExportFilter(std::string fileName);

    void start(int paperWidth, int paperHeight, const pages::FontSpec& font) override;
    void newPage() override;
    void textOut(int x, int y, const pages::FontSpec& font, std::uint32_t background,
                 pages::Alignment alignment, const std::string& text) override;
    void endPage() override;
    void finish() override;

private:
    void writeLine(const std::string& line);

    std::string fileName_;
    std::string out_;
    double paperHeight_ = 0, paperWidth_ = 0;
    double top_ = 720, bottom_ = 720, left_ = 720, right_ = 720;
    bool landscape_ = false;
    bool pageWritten_ = false;
    double lineHeight_ = 0;
    int lineCount_ = 0;
    std::vector<TQRRTFLineItem> lines_;
};

}  // namespace pageglance
