// The packager: reads and writes the zip archive of a workbook. An .xlsx file is a zip of XML
// parts tied together by relationship parts:
//
//   workbook.xlsx
//   |-- [Content_Types].xml            media type of every part
//   |-- _rels/.rels                    -> xl/workbook.xml (and docProps/*, kept as read)
//   |-- docProps/app.xml, core.xml     kept as read
//   `-- xl/
//       |-- workbook.xml               sheets in order, defined names (print areas, titles)
//       |-- _rels/workbook.xml.rels    -> worksheets, styles, shared strings, theme, vbaProject
//       |-- styles.xml                 number formats, fonts, fills, borders, cellXfs
//       |-- sharedStrings.xml          every text once; cells hold its index
//       |-- theme/theme1.xml           kept as read
//       |-- vbaProject.bin             kept as read (.xlsm)
//       |-- worksheets/
//       |   |-- sheet1.xml             cells, merges, sizes, page setup, breaks
//       |   `-- _rels/sheet1.xml.rels  -> drawings, comments, printer settings (kept)
//       `-- drawings/, charts/, media/ kept as read
//
// Saving has two phases: the plan fixes part names, relationship ids and the numbering of
// fonts, fills, borders and number formats; then every part is serialised. The sheet data and
// the shared strings are generated while the archive is compressed, in segments rendered and
// deflated on several cores (xlsx/ZipWriter.cpp).

#include "sheet/SheetData.h"
#include "sheet/Workbook.h"
#include "sheet/xlsx/Package.h"
#include "sheet/xlsx/ZipWriter.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <unistd.h>

namespace sheet {

namespace {

// Never returns null: a missing handle and a missing message both become "unknown error", so
// callers can append the result to their own text without a check.
std::string zipError(zip_t* za) {
    const char* msg = za ? zip_strerror(za) : "unknown error";
    return msg ? msg : "unknown error";
}

// Owns an open libzip handle from construction on, so the archive is released even when a reader
// throws half-way through a load. Hand it on by reference, as load() takes it: a copy would
// discard the same handle a second time.
class ZipReader {
public:
    ZipReader(zip_t* za, std::string name) : za_(za), name_(std::move(name)) {}
    // Discarding drops the handle without writing anything back, which is all an archive opened
    // for reading needs.
    ~ZipReader() { zip_discard(za_); }

    // The lookup passes no flags, so the entry name has to match completely, including its case. A
    // negative index means that there is no such entry.
    bool exists(const std::string& part) const { return zip_name_locate(za_, part.c_str(), 0) >= 0; }

    // Unpacks the whole part into memory, 64 KB at a time. Errors leave through brokenPart, which
    // does not return, so `f` is valid after the first check.
    std::string read(const std::string& part) const {
        zip_file_t* f = zip_fopen(za_, part.c_str(), 0);
        if (!f) {
            // Looks the name up again to tell a part that is absent from one that is listed but
            // cannot be opened; the two get different messages.
            if (!exists(part)) xlsx::brokenPart(part, "is missing");
            xlsx::brokenPart(part, "cannot be read: " + zipError(za_));
        }
        std::string out;
        char buf[1 << 16];
        for (;;) {
            const zip_int64_t n = zip_fread(f, buf, sizeof buf);
            if (n < 0) {
                // The message is copied first because its text belongs to `f` and is gone after
                // zip_fclose.
                const std::string msg = zip_file_strerror(f);
                zip_fclose(f);
                xlsx::brokenPart(part, "cannot be read: " + msg);
            }
            if (n == 0) break;
            out.append(buf, size_t(n));
            if (out.size() > (size_t(1) << 32))
                xlsx::brokenPart(part, "is larger than 4 GB");
        }
        zip_fclose(f);
        return out;
    }

    // Lists the entries in archive order, folder entries included; load() sorts out the ones it
    // does not want. An index for which libzip gives no name is skipped.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        const zip_int64_t n = zip_get_num_entries(za_, 0);
        for (zip_int64_t i = 0; i < n; ++i)
            if (const char* name = zip_get_name(za_, zip_uint64_t(i), 0)) out.emplace_back(name);
        return out;
    }

private:
    zip_t* za_;
    std::string name_;
};

// Used on relationship types, which are long URIs whose beginning differs between the variants of
// the format. The callers' suffixes start with "/", so "/styles" matches the last path segment as
// a whole and not the tail of a longer word.
bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Print areas and print titles are stored in the file as defined names but held by the model in
// the page setup of their sheet. Names that translate completely move there; the others stay
// defined names. The sheets must have been added before, since localSheet is an index into them.
void moveNamesIntoPageSetup(Workbook& book, std::vector<DefinedName> names) {
    auto& d = book.data();
    for (auto& n : names) {
        // A negative localSheet fails this test, so such a name is kept below as an ordinary one.
        const bool local = n.localSheet >= 0 && n.localSheet < book.sheetCount();
        if (local && (n.name == "_xlnm.Print_Area" || n.name == "_xlnm.Print_Titles")) {
            PageSetup& p = book.sheet(n.localSheet).pageSetup();
            // "'Sheet 1'!$A$1:$H$40" or "Sheet1!$1:$3,Sheet1!$A:$B": the part after each "!".
            std::vector<std::string> pieces;
            std::string current;
            bool quoted = false;
            for (char c : n.formula) {
                // A comma inside a quoted sheet name does not separate ranges: "'a,b'!$A$1" stays
                // one piece. A doubled quote within such a name flips the flag twice and so leaves
                // it unchanged.
                if (c == '\'') quoted = !quoted;
                if (c == ',' && !quoted) { pieces.push_back(current); current.clear(); continue; }
                current += c;
            }
            pieces.push_back(current);
            bool understood = true;
            std::vector<std::string> areas;
            for (auto piece : pieces) {
                // Searches from the back because a quoted sheet name may itself contain "!". For
                // "'Sheet 1'!$A$1:$H$40" this leaves "$A$1:$H$40", and without the dollar signs
                // "A1:H40".
                const size_t bang = piece.rfind('!');
                std::string area = bang == std::string::npos ? piece : piece.substr(bang + 1);
                std::erase(area, '$');
                auto r = Range::tryParse(area);
                if (!r) { understood = false; break; }
                if (n.name == "_xlnm.Print_Area") {
                    areas.push_back(r->toString());
                } else if (r->isWholeRows()) {
                    // One name can carry both kinds of title: "Sheet1!$1:$3,Sheet1!$A:$B" sets the
                    // rows from its first piece and the columns from its second.
                    p.titleFirstRow = r->firstRow;
                    p.titleLastRow = r->lastRow;
                } else if (r->isWholeColumns()) {
                    p.titleFirstColumn = r->firstColumn;
                    p.titleLastColumn = r->lastColumn;
                } else {
                    understood = false;
                }
            }
            // Only a name whose pieces were all understood is dropped here. Otherwise, for example
            // when a piece is #REF! or a formula, control falls through and the name is kept as
            // read.
            if (understood) {
                if (!areas.empty()) p.printArea = core::ListToCommaText(areas);
                continue;
            }
        }
        // A name tied to a sheet index past the last sheet has nothing to refer to and is dropped.
        if (n.localSheet >= book.sheetCount()) continue;
        d.names.push_back(std::move(n));
    }
}

// Follows the relationships from the package root to the workbook part and from there to styles,
// strings and sheets. Styles and strings come before the sheets because readWorksheet translates
// the indexes in the cells through the two lists they return. `consumed` collects the parts the
// model has taken over; what is left at the end is kept as bytes.
void load(Workbook& book, ZipReader& zip) {
    auto& d = book.data();
    const std::string ctName = "[Content_Types].xml";
    // Either of the two parts is enough to go on; if just one of them is absent, the reads below
    // report it by name.
    if (!zip.exists(ctName) && !zip.exists("_rels/.rels"))
        throw core::Error(core::ErrorCategory::Format, "The file is not a workbook: it has no workbook part",
                          "missing [Content_Types].xml and _rels/.rels");
    const auto types = xlsx::readContentTypes(zip.read(ctName));
    std::set<std::string> consumed{ctName, "_rels/.rels"};

    std::string bookPart;
    for (auto& r : xlsx::readRelationships(zip.read("_rels/.rels"), "_rels/.rels")) {
        // The workbook part is found by its relationship type, not by a fixed path. Its target is
        // resolved against the package root, hence the empty source part.
        if (endsWith(r.type, "/officeDocument") && r.targetMode != "External") bookPart = xlsx::resolveTarget("", r.target);
        else d.packageRels.push_back(r);
    }
    if (bookPart.empty() || !zip.exists(bookPart))
        throw core::Error(core::ErrorCategory::Format, "The file is not a workbook: it has no workbook part",
                          "part: " + (bookPart.empty() ? std::string("xl/workbook.xml") : bookPart));
    consumed.insert(bookPart);
    const std::string bookType = types.typeOf(bookPart);
    // The content type is the first of two signs of a macro workbook; a vbaProject relationship,
    // seen further down, sets the flag as well.
    d.macroEnabled = bookType.find("macroEnabled") != std::string::npos;

    const auto info = xlsx::readWorkbook(zip.read(bookPart), bookPart);
    d.workbookPr = info.workbookPr;
    d.bookViews = info.bookViews;
    d.bookRootAttributes = info.rootAttributes;
    d.bookExtras = info.extras;
    const std::string bookRelsPart = xlsx::relsPartOf(bookPart);
    consumed.insert(bookRelsPart);
    std::vector<detail::Relationship> bookRels;
    if (zip.exists(bookRelsPart)) bookRels = xlsx::readRelationships(zip.read(bookRelsPart), bookRelsPart);

    std::string stylesPart, stringsPart;
    std::map<std::string, std::string> sheetTargets;  // relationship id -> part
    std::set<std::string> chartSheets;                // relationship ids of chart sheets
    for (auto& r : bookRels) {
        // An external target is no part of the archive, so it must not be resolved to a part name.
        const std::string target = r.targetMode == "External" ? std::string() : xlsx::resolveTarget(bookPart, r.target);
        const bool chartSheet = endsWith(r.type, "/chartsheet");
        if (chartSheet) chartSheets.insert(r.id);
        if (chartSheet || endsWith(r.type, "/worksheet"))
            sheetTargets[r.id] = target;
        else if (endsWith(r.type, "/styles")) stylesPart = target;
        else if (endsWith(r.type, "/sharedStrings")) stringsPart = target;
        else if (endsWith(r.type, "/calcChain")) consumed.insert(target);  // stale after any edit
        else {
            // Saving puts the workbook at xl/workbook.xml wherever it was read from, so the target
            // is rewritten to suit that place: "xl/theme/theme1.xml" becomes "theme/theme1.xml",
            // and "customXml/item1.xml" becomes "/customXml/item1.xml", counted from the root.
            if (r.targetMode != "External") r.target = target.rfind("xl/", 0) == 0 ? target.substr(3) : "/" + target;
            d.workbookRels.push_back(r);
            if (endsWith(r.type, "/vbaProject")) d.macroEnabled = true;
        }
    }

    // The styles and the shared strings are optional: a relationship to a part that is not there
    // leaves the workbook without them, as the spreadsheet programs read it.
    std::vector<StyleId> styles{0};
    // Without a styles part the list stays {0}, so format index 0 still leads to style 0.
    if (!stylesPart.empty() && zip.exists(stylesPart)) {
        consumed.insert(stylesPart);
        styles = xlsx::readStyles(d, zip.read(stylesPart), stylesPart);
    }
    std::vector<std::uint32_t> strings;
    if (!stringsPart.empty() && zip.exists(stringsPart)) {
        consumed.insert(stringsPart);
        strings = xlsx::readSharedStrings(d, zip.read(stringsPart), stringsPart);
    }

    for (const auto& entry : info.sheets) {
        auto it = sheetTargets.find(entry.relId);
        // A sheet entry without a matching relationship stops the load; skipping it would shift
        // the indexes that activeTab and localSheet count by.
        if (it == sheetTargets.end())
            xlsx::brokenPart(bookPart, "names the sheet \"" + entry.name + "\" with no worksheet part (" + entry.relId + ")");
        const std::string part = it->second;
        if (!zip.exists(part))
            xlsx::brokenPart(part, "is missing (sheet \"" + entry.name + "\")");
        Worksheet& ws = book.addSheet(entry.name);
        ws.setVisibility(entry.visibility);
        ws.data().sheetId = entry.sheetId;
        consumed.insert(part);
        // A chart sheet is kept as XML text. That this text is not empty is also how save()
        // recognises it.
        if (chartSheets.count(entry.relId))
            ws.data().chartSheetXml = zip.read(part);
        else
            xlsx::readWorksheet(ws, zip.read(part), part, styles, strings);
        const std::string relsPart = xlsx::relsPartOf(part);
        if (zip.exists(relsPart)) {
            consumed.insert(relsPart);
            for (auto r : xlsx::readRelationships(zip.read(relsPart), relsPart)) {
                // Kept sheets are renumbered but stay in xl/worksheets/, so relative targets hold.
                ws.data().rels.push_back(r);
            }
        }
        ws.data().partName = part;
    }
    // An active tab out of range is ignored, and the workbook keeps the active sheet it has.
    if (info.activeTab >= 0 && info.activeTab < book.sheetCount()) book.setActiveSheet(info.activeTab);
    moveNamesIntoPageSetup(book, info.names);

    for (const auto& [ext, type] : types.defaults) d.extensionDefaults[ext] = type;
    for (const auto& name : zip.names()) {
        // Consumed parts are written anew or, like the calculation chain, given up; keeping them
        // here too would put a second or stale copy into the archive. A trailing "/" marks a
        // folder entry.
        if (consumed.count(name) || name.empty() || name.back() == '/') continue;
        // Sheets that no sheet entry lists would collide with the renumbered sheets.
        if (name.rfind("xl/worksheets/", 0) == 0 || name.rfind("xl/chartsheets/", 0) == 0) continue;
        // A part without a type of its own gets an empty one here and is covered by the default
        // for its extension.
        auto o = types.overrides.find(name);
        d.keptParts[name] = {zip.read(name), o != types.overrides.end() ? o->second : std::string()};
    }
}

}  // namespace

Workbook Workbook::open(const std::string& path) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) {
        // Trouble reaching the file is reported as a File error; any other failure of zip_open
        // means that the content is not a usable archive and becomes a Format error.
        if (err == ZIP_ER_NOENT || err == ZIP_ER_OPEN || err == ZIP_ER_READ)
            throw core::Error(core::ErrorCategory::File, "Cannot open the workbook \"" + path + "\"",
                              "zip error " + std::to_string(err));
        throw core::Error(core::ErrorCategory::Format,
                          "The file \"" + path + "\" is not a workbook (not a zip archive)", "zip error " + std::to_string(err));
    }
    // From here on the reader owns `za`, so the throw below needs no clean-up.
    ZipReader zip(za, path);
    Workbook book;
    try {
        load(book, zip);
    } catch (core::Error& e) {
        e.addContext("reading " + path);
        throw;
    }
    return book;
}

Workbook Workbook::fromBytes(std::string_view bytes, const std::string& name) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It is not copied either, so `bytes` has to stay
    // valid until the reader is destroyed at the end of this function.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!src) {
        zip_error_fini(&error);
        throw core::Error(core::ErrorCategory::Format, "The data \"" + name + "\" is not a workbook");
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!za) {
        // The archive takes over the source only when opening succeeds; after a failure it still
        // has to be freed here.
        zip_source_free(src);
        zip_error_fini(&error);
        throw core::Error(core::ErrorCategory::Format, "The data \"" + name + "\" is not a workbook (not a zip archive)");
    }
    zip_error_fini(&error);
    ZipReader zip(za, name);
    Workbook book;
    load(book, zip);
    return book;
}

// Writes the complete archive under a temporary name and only then puts it in place of the target,
// so a failure while writing leaves an existing file as it was.
void Workbook::save(const std::string& path) const {
    const auto& d = *d_;
    if (d.sheets.empty()) throw core::Error(core::ErrorCategory::Input, "A workbook needs at least one sheet");

    // Phase one: names, ids and numbering.
    xlsx::SavePlan plan;
    for (size_t i = 0; i < d.sheets.size(); ++i) {
        const bool chart = !d.sheets[i]->data().chartSheetXml.empty();
        // Both kinds of sheet share one count: a worksheet followed by a chart sheet gives
        // "xl/worksheets/sheet1.xml" and "xl/chartsheets/sheet2.xml". The relationship ids use the
        // same number, here "rIdSheet1" and "rIdSheet2".
        plan.sheetParts.push_back((chart ? "xl/chartsheets/sheet" : "xl/worksheets/sheet") +
                                  std::to_string(i + 1) + ".xml");
        plan.sheetRelIds.push_back("rIdSheet" + std::to_string(i + 1));
    }
    // The plan points at fonts, fills and borders inside `d`, so the model must not change until
    // the styles are written.
    xlsx::planStyles(d, plan);
    plan.hasStrings = d.strings.size() > 0;

    // Phase two: serialise into a temporary file beside the target, then rename it into place.
    const std::filesystem::path target(path);
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    // For "book.xlsx" and process 4711 it is ".book.xlsx.4711.tmp".
    const std::filesystem::path temp = target.parent_path() /
        ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    try {
        xlsx::ZipWriter zip(temp.string());
        auto addLarge = [&](const std::string& name, const xlsx::SegmentedPart& part) {
            zip.add(name, part.segments, part.render, d.compressionLevel);
        };
        zip.add("[Content_Types].xml", xlsx::writeContentTypes(d, plan));
        zip.add("_rels/.rels", xlsx::writeRelationships(xlsx::packageRelationships(d)));
        zip.add("xl/workbook.xml", xlsx::writeWorkbook(d, plan));
        zip.add("xl/_rels/workbook.xml.rels", xlsx::writeRelationships(xlsx::workbookRelationships(d, plan)));
        zip.add("xl/styles.xml", xlsx::writeStyles(d, plan));
        if (plan.hasStrings) addLarge("xl/sharedStrings.xml", xlsx::sharedStringsWriter(d));
        int active = d.activeSheet;
        for (size_t i = 0; i < d.sheets.size(); ++i) {
            const Worksheet& ws = *d.sheets[i];
            const bool selected = int(i) == active;
            if (!ws.data().chartSheetXml.empty())
                zip.add(plan.sheetParts[i], ws.data().chartSheetXml);
            else
                addLarge(plan.sheetParts[i], xlsx::worksheetWriter(ws, selected));
            // Kept sheets are renumbered but stay in their folder, so relative targets hold.
            if (!ws.data().rels.empty())
                zip.add(xlsx::relsPartOf(plan.sheetParts[i]),
                        xlsx::writeRelationships(ws.data().rels));
        }
        for (const auto& [name, part] : d.keptParts) zip.add(name, part.bytes);
        // The archive has to be finished before the rename below, and an error in finishing it
        // must still reach the catch block.
        zip.close();
    } catch (...) {
        std::filesystem::remove(temp, ec);
        throw;
    }
    // Replaces an existing target in one step, so readers find either the old workbook or the new
    // one.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw core::Error(core::ErrorCategory::File, "Cannot write the workbook \"" + path + "\"", ec.message());
    }
}

}  // namespace sheet
