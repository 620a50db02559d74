/*
 * Fills Word templates, lists paragraph texts and builds minimal packages, working on the zip
 * container with libzip and on the main part's XML with pugixml. A package being written first
 * gets its entries registered on an Archive; libzip produces the file only at zip_close, which
 * finish() calls before it moves the temporary file to its final name. An exception before that
 * point discards the archive and writes nothing. Entry data is read at that close, so whatever a
 * source refers to must live until finish() returns.
 */
#include "docx/DocxTemplate.h"

#include "core/ReplaceFile.h"
#include "core/XmlText.h"

#include <zip.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <system_error>

namespace docx {

namespace {

// Also the label in the messages of parse(); it must agree with the paths spelled out in the two
// constants below.
constexpr const char* kDocumentPart = "word/document.xml";

/*
 * The package of a Word document:
 *
 *   [Content_Types].xml      the parts' kinds
 *   _rels/.rels              the main document part is word/document.xml
 *   word/document.xml        w:body / w:p (paragraph) / w:r (run) / w:t (text)
 *   word/...                 styles, settings, headers: copied as they are
 */
constexpr const char* kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";
// Target is relative to the package root, and this relation is how a reader finds the main part.
constexpr const char* kRootRelations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>";

// Discarding drops pending changes instead of writing them, so an archive abandoned by an
// exception creates no file; writing takes the explicit zip_close in finish().
struct ArchiveCloser {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// When zip_open fails there is no archive to ask for a message, so the stored code is turned into
// text through a zip_error_t, and the text is copied before zip_error_fini frees it.
Archive openArchive(const std::filesystem::path& file, int flags) {
    int error = 0;
    zip_t* z = zip_open(file.string().c_str(), flags, &error);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const std::string text = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw DocxError(file.string() + ": " + text);
    }
    return Archive(z);
}

// The uncompressed size from the zip directory sizes the buffer, so an entry without a valid size
// is refused, and a read of any other length counts as a failure.
std::string readEntry(zip_t* z, const char* name, const std::filesystem::path& file) {
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw DocxError(file.string() + ": no " + name);
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f) throw DocxError(file.string() + ": " + zip_strerror(z));
    std::string data(st.size, '\0');
    const zip_int64_t read = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (read < 0 || std::uint64_t(read) != st.size)
        throw DocxError(file.string() + ": " + name + " cannot be read");
    return data;
}

// An empty part still gets a block of one byte, because malloc(0) may return null.
void addBuffer(zip_t* z, const char* name, const std::string& data) {
    // libzip reads the buffer at close: it lives in a copy it frees itself.
    void* copy = std::malloc(data.size() ? data.size() : 1);
    std::memcpy(copy, data.data(), data.size());
    // The last argument makes the source free the copy with free(), so the copy has to come from
    // malloc. Once zip_file_add succeeds the archive owns the source; after a failure it is still
    // ours to free.
    zip_source_t* source = zip_source_buffer(z, copy, data.size(), 1);
    if (!source || zip_file_add(z, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        if (source) zip_source_free(source);
        throw DocxError(std::string(name) + ": " + zip_strerror(z));
    }
}

// Closes the archive written under `temporary` and moves it to `output`.
void finish(Archive archive, const std::filesystem::path& temporary,
            const std::filesystem::path& output) {
    // A failed zip_close leaves the archive open, so its message can still be read and the
    // unique_ptr still discards it. A successful one frees the handle, hence the release() below,
    // without which the deleter would use it again.
    if (zip_close(archive.get()) != 0) {
        const std::string text = zip_strerror(archive.get());
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw DocxError(output.string() + ": " + text);
    }
    archive.release();
    if (const std::error_code error = core::putInPlace(temporary, output))
        throw DocxError(output.string() + ": " + error.message());
}

// "contract.docx" gives "contract.docx.tmp" in the same directory, so the final move need not
// cross file systems.
std::filesystem::path temporaryOf(const std::filesystem::path& output) {
    return output.parent_path() / (output.filename().string() + ".tmp");
}

// The w:t elements of a paragraph in document order.
std::vector<pugi::xml_node> texts(pugi::xml_node paragraph) {
    std::vector<pugi::xml_node> nodes;
    // pugixml compares names with their prefix as plain text, so the prefix has to be literally
    // "w". The descendant search also reaches runs inside wrappers such as hyperlinks.
    for (const pugi::xpath_node& x : paragraph.select_nodes(".//w:r/w:t"))
        nodes.push_back(x.node());
    return nodes;
}

// Replaces every occurrence of `placeholder` in the paragraph's text; returns how many.
int replaceIn(pugi::xml_node paragraph, const std::string& placeholder, const std::string& value) {
    int replaced = 0;
    // Each pass joins the runs, edits the first occurrence and reads the runs again, since the
    // edit shifts the offsets. With the runs "Nr ###n" and "um# of" and the placeholder "###num#",
    // at is 3 and end is 10: the first run keeps its 3 leading characters and takes the value, the
    // second starts at 7, loses 3 characters and keeps " of".
    for (;;) {
        std::vector<pugi::xml_node> nodes = texts(paragraph);
        std::string whole;
        std::vector<std::size_t> starts;
        for (const pugi::xml_node& n : nodes) {
            starts.push_back(whole.size());
            whole += n.text().get();
        }
        const std::size_t at = whole.find(placeholder);
        if (at == std::string::npos) return replaced;
        const std::size_t end = at + placeholder.size();
        bool first = true;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const std::string text = nodes[i].text().get();
            const std::size_t from = starts[i], to = starts[i] + text.size();
            // Both ranges are half-open, so a run that merely touches the placeholder's start or
            // end is left alone.
            if (to <= at || from >= end) continue;
            const std::size_t cutFrom = at > from ? at - from : 0;
            const std::size_t cutTo = std::min(end, to) - from;
            std::string next =
                text.substr(0, cutFrom) + (first ? value : std::string()) + text.substr(cutTo);
            first = false;
            nodes[i].text().set(next.c_str());
            // Blanks at either end of a run stay when the run says so.
            if (!nodes[i].attribute("xml:space"))
                nodes[i].append_attribute("xml:space") = "preserve";
        }
        ++replaced;
    }
}

// load_buffer works on its own copy of the bytes, so the returned document does not depend on
// `xml`, which may be a temporary.
pugi::xml_document parse(const std::string& xml, const std::filesystem::path& file) {
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!r) throw DocxError(file.string() + ": " + kDocumentPart + ": " + r.description());
    return doc;
}

}  // namespace

DocxError::DocxError(std::string text) : core::Error(core::ErrorCategory::File, text, text) {}
DocxError::~DocxError() = default;

// Replacements run one after another over the whole document, so a later placeholder is also found
// in a value that an earlier one inserted: with {"#a#", "#b#"} and then {"#b#", "x"}, the
// paragraph "#a#" ends as "x" and counts 2.
int fillTemplate(const std::filesystem::path& templateFile, const std::filesystem::path& output,
                 const Replacements& replacements) {
    Archive in = openArchive(templateFile, ZIP_RDONLY);
    pugi::xml_document doc = parse(readEntry(in.get(), kDocumentPart, templateFile), templateFile);
    int replaced = 0;
    for (const auto& [placeholder, value] : replacements) {
        // A value copied from elsewhere may hold what no XML reader takes (a vertical tab from
        // a word processor, broken UTF-8): the document would not open.
        const std::string text = core::xmlText(value, core::XmlTextForm::Characters);
        for (const pugi::xpath_node& p : doc.select_nodes("//w:p"))
            replaced += replaceIn(p.node(), placeholder, text);
    }
    std::ostringstream xml;
    // format_raw adds no indentation or line breaks, so the markup gains no whitespace of its own.
    doc.save(xml, "", pugi::format_raw);
    const std::filesystem::path temporary = temporaryOf(output);
    Archive out = openArchive(temporary, ZIP_CREATE | ZIP_TRUNCATE);
    const zip_int64_t count = zip_get_num_entries(in.get(), 0);
    // Entries keep the template's order, with the edited part at its old position.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(in.get(), zip_uint64_t(i), 0);
        if (!name) throw DocxError(templateFile.string() + ": " + zip_strerror(in.get()));
        if (std::string(name) == kDocumentPart) {
            addBuffer(out.get(), name, xml.str());
            continue;
        }
        // Start 0 and length 0 select the whole entry. It is read from `in` when `out` is closed,
        // so `in` has to stay open through finish().
        zip_source_t* source = zip_source_zip(out.get(), in.get(), zip_uint64_t(i), 0, 0, 0);
        if (!source || zip_file_add(out.get(), name, source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source) zip_source_free(source);
            throw DocxError(output.string() + ": " + zip_strerror(out.get()));
        }
    }
    finish(std::move(out), temporary, output);
    return replaced;
}

// A paragraph without text gives an empty string, so an index in the result is also the
// paragraph's position in the document.
std::vector<std::string> paragraphs(const std::filesystem::path& document) {
    Archive in = openArchive(document, ZIP_RDONLY);
    const pugi::xml_document doc = parse(readEntry(in.get(), kDocumentPart, document), document);
    std::vector<std::string> lines;
    for (const pugi::xpath_node& p : doc.select_nodes("//w:p")) {
        std::string line;
        for (const pugi::xml_node& t : texts(p.node())) line += t.text().get();
        lines.push_back(line);
    }
    return lines;
}

// Parsing only checks that the XML is well formed, before an archive is opened; the package gets
// the caller's bytes unchanged.
void writePackage(const std::filesystem::path& output, const std::string& documentXml) {
    (void)parse(documentXml, output);
    const std::filesystem::path temporary = temporaryOf(output);
    Archive out = openArchive(temporary, ZIP_CREATE | ZIP_TRUNCATE);
    addBuffer(out.get(), "[Content_Types].xml", kContentTypes);
    addBuffer(out.get(), "_rels/.rels", kRootRelations);
    addBuffer(out.get(), kDocumentPart, documentXml);
    finish(std::move(out), temporary, output);
}

}  // namespace docx
