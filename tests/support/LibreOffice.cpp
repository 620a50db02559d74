#include "LibreOffice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace lotest {

// The profile's settings: LibreOffice keeps the results a workbook was saved with unless told to
// recalculate every formula on load; on the first start of a version it draws its own graphics
// self-tests (4096-pixel squares, most of a start's work), and a headless start never records
// the version as seen: a last version above any real one says it was.
void prepareProfile(const std::string& profile) {
    const std::filesystem::path settings = profile + "/user/registrymodifications.xcu";
    const std::pair<const char*, std::string> settingItems[] = {
        {"OOXMLRecalcMode",
         "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop "
         "oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"},
        {"ODFRecalcMode",
         "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop "
         "oor:name=\"ODFRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"},
        {"ooSetupLastVersion",
         "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
         "oor:op=\"fuse\"><value>999.0</value></prop></item>\n"},
    };
    std::string text;
    if (std::ifstream in(settings); in)
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string items;
    for (const auto& [name, item] : settingItems)
        if (text.find(std::string("\"") + name + "\"") == std::string::npos) items += item;
    if (items.empty()) return;
    const std::size_t end = text.rfind("</oor:items>");
    if (end == std::string::npos)
        text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
            "xmlns:oor=\"http://openoffice.org/2001/registry\" "
            "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
            items + "</oor:items>\n";
    else
        text.insert(end, items);
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings, std::ios::binary) << text;
}

namespace {

// A file URL of `path`: LibreOffice reads its profile's address as a URL, and a folder named in
// Cyrillic (the reports' preview folder) must reach it percent-encoded.
std::string fileUrl(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
            c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            url += char(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

void convert(const std::string& folder, const std::vector<std::string>& books,
             const std::string& filter, const std::string& outdir) {
    prepareProfile(folder + "/lo-profile");
    std::string command = "cd '" + folder +
                          "' && soffice '-env:UserInstallation=" + fileUrl(folder + "/lo-profile") +
                          "' --headless --convert-to '" + filter + "' --outdir " + outdir;
    for (const auto& book : books) command += " '" + book + "'";
    EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// The lines of each converted file: in `folder`/`kind`, named after the file with `kind` as its
// extension (empty when the conversion made none).
std::vector<std::vector<std::string>> convertedLines(const std::string& folder,
                                                     const std::vector<std::string>& files,
                                                     const std::string& kind) {
    std::vector<std::vector<std::string>> result;
    for (const auto& file : files) {
        std::ifstream in(folder + "/" + kind + "/" + std::filesystem::path(file).stem().string() +
                         "." + kind);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        result.push_back(lines);
    }
    return result;
}

}  // namespace

std::vector<std::vector<std::string>> recalculatedLines(const std::string& folder,
                                                        const std::vector<std::string>& books) {
    convert(folder, books, "csv:Text - txt - csv (StarCalc):44,34,76", "csv");
    return convertedLines(folder, books, "csv");
}

std::string resavedByLibreOffice(const std::string& folder, const std::string& book) {
    convert(folder, {book}, "xlsx:Calc MS Excel 2007 XML", "resaved");
    const std::string path =
        folder + "/resaved/" + std::filesystem::path(book).stem().string() + ".xlsx";
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return path;
}

std::string renderedByLibreOffice(const std::string& folder, const std::string& book) {
    // LibreOffice prints to PDF; poppler draws its first page.
    convert(folder, {book}, "pdf", "pdf");
    const std::string stem = std::filesystem::path(book).stem().string();
    const std::string command = "pdftoppm -r 50 -png -f 1 -l 1 -singlefile '" + folder + "/pdf/" +
                                stem + ".pdf' '" + folder + "/" + stem + "'";
    EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    const std::string path = folder + "/" + stem + ".png";
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return path;
}

std::string printedText(const std::string& folder, const std::string& book) {
    convert(folder, {book}, "pdf", "pdf");
    const std::string stem = std::filesystem::path(book).stem().string();
    const std::string text = folder + "/pdf/" + stem + ".txt";
    const std::string command =
        "pdftotext -layout '" + folder + "/pdf/" + stem + ".pdf' '" + text + "'";
    EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    std::ifstream in(text);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> printedPages(const std::string& folder, const std::string& book) {
    // pdftotext ends each page with a form feed.
    const std::string text = printedText(folder, book);
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t at = text.find('\f'); at != std::string::npos; at = text.find('\f', from)) {
        pages.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    if (text.find_first_not_of(" \n", from) != std::string::npos)
        pages.push_back(text.substr(from));
    return pages;
}

std::vector<std::string> documentLines(const std::string& folder, const std::string& document) {
    return documentLines(folder, std::vector<std::string>{document}).front();
}

std::vector<std::vector<std::string>> documentLines(const std::string& folder,
                                                    const std::vector<std::string>& documents) {
    convert(folder, documents, "txt:Text (encoded):UTF8", "txt");
    return convertedLines(folder, documents, "txt");
}

}  // namespace lotest
