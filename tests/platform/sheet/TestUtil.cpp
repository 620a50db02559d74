/*
 * Helpers that check saved workbooks with a second reader and take their zip archives apart. A
 * workbook is reopened from disk, its cells are written out as JSON, and a Python script gets both
 * paths; its output comes back as text. The JSON and the generated scripts are left beside the
 * workbook, named after it. The zip helpers hold whole entries in memory and throw when an archive
 * cannot be opened.
 */
#include "TestUtil.h"

#include "sheet/SheetData.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <zip.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sheettest {

namespace {

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') { out += '\\'; out += char(c); }
        else if (c < 0x20) { char buf[8]; std::snprintf(buf, sizeof buf, "\\u%04x", c); out += buf; }
        else out += char(c);
    }
    return out + "\"";
}

// Gives one object per sheet, keyed by cell address, such as {"Data":{"A1":"Name","B2":20.0}}.
// Blank cells and empty texts are left out.
std::string expectedJson(const sheet::Workbook& constBook) {
    auto& book = const_cast<sheet::Workbook&>(constBook);
    std::string out = "{";
    for (int i = 0; i < book.sheetCount(); ++i) {
        sheet::Worksheet& ws = book.sheet(i);
        out += (i ? "," : "") + jsonString(ws.name()) + ":{";
        bool first = true;
        const auto& rows = ws.data().rows;
        for (size_t ri = 0; ri < rows.size(); ++ri)
            for (const auto& cell : rows[ri].cells) {
                    // Rows are stored from index 0 but addressed from 1; the stored column is used
                    // as it is.
                    const int r = int(ri + 1), c = cell.column;
                    std::string value;
                    const std::string f = ws.formula(r, c);
                    const sheet::CellValue v = ws.value(r, c);
                    // A formula goes before its saved result: a total saved as 200 is written as
                    // "=SUM(B2:B6)".
                    if (!f.empty()) value = jsonString("=" + f);
                    else if (v.type() == sheet::CellType::Number) {
                        char buf[40];
                        // Seventeen significant digits bring any finite double back exactly.
                        std::snprintf(buf, sizeof buf, "%.17g", v.number());
                        value = buf;
                        // 20 prints as "20" and becomes "20.0", so Python loads a float, not an
                        // int. The "n" leaves inf and nan without a suffix.
                        if (value.find_first_of(".eEn") == std::string::npos) value += ".0";
                    } else if (v.type() == sheet::CellType::Boolean) value = v.boolean() ? "true" : "false";
                    else if (v.type() == sheet::CellType::Text) { if (v.text().empty()) continue; value = jsonString(v.text()); }
                    else if (v.type() == sheet::CellType::Error) value = jsonString(v.errorCode());
                    else continue;
                    // Skipped cells never get here, so the comma depends on what was written, not
                    // on the cell's position.
                    out += (first ? "" : ",") + jsonString(sheet::CellRef{r, c}.toString()) + ":" + value;
                    first = false;
                }
        out += "}";
    }
    return out + "}";
}

}  // namespace

std::string tempPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TESS_TEST_SCRATCH_DIR) / "out";
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    // The same name gives the same path each time, so a file left by an earlier run must go.
    std::filesystem::remove(path);
    return path.string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a command reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

// Runs a command; its output, and whether it succeeded.
std::pair<std::string, bool> run(const std::string& command) {
    // Error output is joined in, so a Python traceback reaches the caller.
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return {"cannot run python3", false};
    std::string output;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), int(buf.size()), p)) output += buf.data();
    const int status = ::pclose(p);
    // A silent failure needs some text, as callers take an empty string for agreement.
    if (status != 0 && output.empty()) output = "openpyxl failed with status " + std::to_string(status);
    return {output, status == 0};
}

}  // namespace

std::string openpyxlDisagreement(const std::string& path) {
    const sheet::Workbook book = sheet::Workbook::open(path);
    const std::string json = path + ".expected.json";
    writeFile(json, expectedJson(book));
    const std::string script = std::string(TESS_TEST_SOURCE_DIR) + "/check_openpyxl.py";
    auto [output, ok] = run("/usr/bin/python3 '" + script + "' '" + path + "' '" + json + "'");
    // Whatever a successful run prints is dropped.
    return ok ? std::string() : output;
}

std::string openpyxlRun(const std::string& path, const std::string& script) {
    return pythonRun(path,
                     "import openpyxl\nbook = openpyxl.load_workbook(sys.argv[1])\n" + script);
}

std::string pythonRun(const std::string& path, const std::string& script) {
    const std::string file = path + ".check.py";
    writeFile(file, "import sys\n" + script + "\n");
    // The exit status is ignored: a traceback is returned like ordinary output.
    return run("/usr/bin/python3 '" + file + "' '" + path + "'").first;
}

// A missing entry gives an empty string, just as an empty entry does.
std::string readZipEntry(const std::string& path, const std::string& entry) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) throw std::runtime_error("cannot open " + path);
    zip_file_t* f = zip_fopen(za, entry.c_str(), 0);
    std::string out;
    if (f) {
        char buf[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        zip_fclose(f);
    }
    zip_discard(za);
    return out;
}

// Untouched entries come first in their old order, then the changed ones by name. A name not in
// the source is added.
void rewriteZip(const std::string& from, const std::string& to,
                const std::map<std::string, std::optional<std::string>>& changes) {
    int err = 0;
    zip_t* in = zip_open(from.c_str(), ZIP_RDONLY, &err);
    zip_t* out = zip_open(to.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!in || !out) throw std::runtime_error("cannot rewrite " + from);
    std::vector<std::string> keep;
    for (zip_int64_t i = 0; i < zip_get_num_entries(in, 0); ++i) keep.emplace_back(zip_get_name(in, zip_uint64_t(i), 0));
    std::vector<std::string> buffers;
    // libzip keeps pointers into these strings until zip_close. Growing the vector would move
    // them, so room is reserved for every kept and changed entry.
    buffers.reserve(keep.size() + changes.size());
    auto add = [&](const std::string& name, const std::string& bytes) {
        buffers.push_back(bytes);
        zip_source_t* src = zip_source_buffer(out, buffers.back().data(), buffers.back().size(), 0);
        zip_file_add(out, name.c_str(), src, ZIP_FL_OVERWRITE);
    };
    for (const auto& name : keep) {
        auto c = changes.find(name);
        // Removed entries are skipped here too, and the loop below adds only those with bytes.
        if (c != changes.end()) continue;
        add(name, readZipEntry(from, name));
    }
    for (const auto& [name, bytes] : changes)
        if (bytes) add(name, *bytes);
    // The archive is written here, so the buffers must still be alive.
    zip_close(out);
    zip_discard(in);
}

void writeZip(const std::string& path, const std::map<std::string, std::string>& entries) {
    int err = 0;
    zip_t* out = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!out) throw std::runtime_error("cannot write " + path);
    for (const auto& [name, bytes] : entries) {
        // The bytes are not copied; the caller's map outlives zip_close.
        zip_source_t* src = zip_source_buffer(out, bytes.data(), bytes.size(), 0);
        zip_file_add(out, name.c_str(), src, ZIP_FL_OVERWRITE);
    }
    zip_close(out);
}

}  // namespace sheettest
