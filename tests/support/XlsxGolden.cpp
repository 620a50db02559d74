/*
 * Compares an .xlsx package with a stored text file. The package is unzipped into a map of parts,
 * each part is normalised to text, and the joined text is either compared with the expected file
 * or, when regenerating, written over it. Reading errors travel as exceptions up to matchesGolden,
 * which turns them into a failed assertion, so a broken workbook fails its test instead of ending
 * it with an exception.
 */
#include "XlsxGolden.h"

#include <zip.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace golden {

namespace {

// The map sorts the parts by name, so the order in which the entries were zipped does not reach
// the comparison.
std::map<std::string, std::string> readParts(const std::string& path) {
    int error = 0;
    // Opened for reading and released with zip_discard, which closes the archive without writing.
    // Each entry's handle is declared later than the archive and so is closed before it.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(path.c_str(), ZIP_RDONLY, &error), &zip_discard);
    if (!archive) throw std::runtime_error("not a readable workbook: " + path);
    std::map<std::string, std::string> parts;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0)
            throw std::runtime_error("unreadable entry in " + path);
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
            zip_fopen_index(archive.get(), zip_uint64_t(i), 0), &zip_fclose);
        if (!file)
            throw std::runtime_error("unreadable entry " + std::string(stat.name) + " in " + path);
        std::string bytes(size_t(stat.size), '\0');
        if (zip_fread(file.get(), bytes.data(), stat.size) != zip_int64_t(stat.size))
            throw std::runtime_error("short entry " + std::string(stat.name) + " in " + path);
        parts[stat.name] = std::move(bytes);
    }
    return parts;
}

// The save times change with every run; everything else in the package is the report's.
void dropVaryingNodes(const std::string& part, pugi::xml_document& doc) {
    if (part != "docProps/core.xml") return;
    // The child is looked up afresh after each removal, so no removed node is touched and repeated
    // elements go too.
    for (const char* name : {"dcterms:created", "dcterms:modified"})
        while (pugi::xml_node node = doc.document_element().child(name))
            doc.document_element().remove_child(node);
}

// Parts that are not XML stand as their byte count. XML that does not parse becomes a line with
// the parser's message, so it shows up as a difference and not as an exception.
std::string normalisedPart(const std::string& name, const std::string& bytes) {
    const bool xml = name.ends_with(".xml") || name.ends_with(".rels");
    if (!xml) return "(" + std::to_string(bytes.size()) + " bytes)\n";
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) return "(malformed XML: " + std::string(parsed.description()) + ")\n";
    dropVaryingNodes(name, doc);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
    return out.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

}  // namespace

std::string normalisedXlsx(const std::string& path) {
    std::string text;
    for (const auto& [name, bytes] : readParts(path))
        text += "=== " + name + "\n" + normalisedPart(name, bytes);
    return text;
}

bool regenerating() {
    // Unset, empty and "0" mean off; other values, "1" as well as "no", mean on.
    const char* flag = std::getenv("TESS_REGENERATE_GOLDEN");
    return flag && *flag && std::string(flag) != "0";
}

::testing::AssertionResult matchesGolden(const std::string& workbook, const std::string& expected) {
    std::string actual;
    try {
        actual = normalisedXlsx(workbook);
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << e.what();
    }
    // The workbook has been read by now, so an unreadable one fails above and leaves the expected
    // file as it was.
    if (regenerating()) {
        std::filesystem::create_directories(std::filesystem::path(expected).parent_path());
        std::ofstream(expected, std::ios::binary) << actual;
        return ::testing::AssertionSuccess() << "regenerated " << expected;
    }
    std::ifstream in(expected, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "no expected file " << expected
                                             << " (run with TESS_REGENERATE_GOLDEN=1 to write it)";
    std::stringstream wanted;
    wanted << in.rdbuf();
    if (wanted.str() == actual) return ::testing::AssertionSuccess();
    const std::vector<std::string> a = lines(actual), b = lines(wanted.str());
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::string part;
    // Headings are sought among the equal lines, so the last one found names the part both sides
    // were in. A difference on the very first line finds none and is put down to the part list.
    for (size_t k = 0; k < i && k < a.size(); ++k)
        if (a[k].starts_with("=== ")) part = a[k].substr(4);
    return ::testing::AssertionFailure()
           << workbook << " differs from " << expected << " in "
           << (part.empty() ? "the part list" : part) << " at line " << i + 1
           << ":\n  expected: " << (i < b.size() ? b[i] : "(end)")
           << "\n  actual:   " << (i < a.size() ? a[i] : "(end)")
           << "\n(after a reviewed change, TESS_REGENERATE_GOLDEN=1 rewrites the expected file)";
}

}  // namespace golden
