#pragma once

#include "pages/PageItems.h"
#include "pages/pages_export.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pages {

// A prepared report: the pages a report made, with the font and picture tables its items point
// into. It is what the preview shows, the printer prints and the exports write; it is saved
// to and loaded from the page file.
//
//   pages::PreparedReport r;
//   r.title = "Клиенты";
//   auto& page = r.addPage();
//   page.items.push_back(pages::TextItem{{100, 100, 800, 50}, r.fontIndex({}), pages::kNoColor,
//                                        pages::Alignment::Left, "Итого"});
//   r.save("clients.qrp");
class PAGES_EXPORT PreparedReport {
public:
    std::string title;
    Paper paper;
    // The report's own font: the exports' text grid and the RTF line height follow it.
    FontSpec font;

    // The index of `font` in the font table, added when new.
    std::int32_t fontIndex(const FontSpec& font);
    const std::vector<FontSpec>& fonts() const { return fonts_; }
    // Adds picture bytes (PNG or JPEG) and returns their index.
    std::int32_t addPicture(std::string bytes);
    const std::vector<std::string>& pictures() const { return pictures_; }

    Page& addPage();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const Page& page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    Page& page(int index) { return pages_.at(static_cast<std::size_t>(index)); }
    void clearPages() { pages_.clear(); }

    // The page file: written under a temporary name and renamed into place. Throws
    // core::Error (File) when it cannot be written.
    void save(const std::filesystem::path& path) const;
    // Replaces this report by the file's. Throws core::Error (File) when it cannot be read,
    // (Format) when it is not a page file, is damaged or comes from a newer version.
    void load(const std::filesystem::path& path);

    // The page file's bytes, and the report made from them (same errors as load).
    std::string serialize() const;
    static PreparedReport deserialize(std::string_view bytes);

private:
    std::vector<FontSpec> fonts_;
    std::vector<std::string> pictures_;
    std::vector<Page> pages_;
};

}  // namespace pages
