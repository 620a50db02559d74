// Word documents filled from a template: placeholders whole and split across runs, the other
// parts kept, and the failures of a template that cannot be read or a document not written.
#include "docx/DocxTemplate.h"

#include "FuzzReplay.h"
#include "LibreOffice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:body>" +
           body + "</w:body></w:document>";
}
std::string run(const std::string& text, bool bold = false) {
    return std::string("<w:r>") + (bold ? "<w:rPr><w:b/></w:rPr>" : "") +
           "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

class DocxTemplate : public ::testing::Test {
protected:
    fs::path path(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }
    QTemporaryDir dir_;
};

TEST_F(DocxTemplate, PlaceholdersWholeAndSplitAcrossRuns) {
    const fs::path templ = path("t.docx");
    docx::writePackage(
        templ,
        document("<w:p>" + run("Договор № ") + run("###num#", true) + run(" от ") + run("###da") +
                 run("te") + run("#") + "</w:p>" + "<w:p>" + run("ФИО: #") + run("##f") +
                 run("io# ###fio#") + "</w:p>" + "<w:p>" + run("Без замен ##") + "</w:p>"));
    const fs::path out = path("out.docx");
    EXPECT_EQ(docx::fillTemplate(templ, out,
                                 {{"###num#", "Ч-901"},
                                  {"###date#", "\"5\" марта 2020 год"},
                                  {"###fio#", "Иванов И.И."}}),
              4);
    EXPECT_EQ(docx::paragraphs(out),
              (std::vector<std::string>{"Договор № Ч-901 от \"5\" марта 2020 год",
                                        "ФИО: Иванов И.И. Иванов И.И.", "Без замен ##"}));
    EXPECT_FALSE(fs::exists(path("out.docx.tmp")));
    // The template itself is left as it was; a second fill writes over the first.
    EXPECT_EQ(docx::paragraphs(templ)[0], "Договор № ###num# от ###date#");
    EXPECT_EQ(docx::fillTemplate(templ, out, {{"###num#", "А"}}), 1);
    EXPECT_EQ(docx::paragraphs(out)[0], "Договор № А от ###date#");
}

// What a strict XML 1.0 reader (Python's expat) says of the document's main part: its text, or
// the reason it refuses it.
std::string strictReading(const fs::path& document) {
    const std::string command =
        "/usr/bin/python3 -c 'import sys, zipfile, xml.dom.minidom as m\n"
        "d = m.parseString(zipfile.ZipFile(sys.argv[1]).read(\"word/document.xml\"))\n"
        "sys.stdout.buffer.write(\"|\".join(t.firstChild.data for t in "
        "d.getElementsByTagName(\"w:t\")).encode())' '" +
        document.string() + "' 2>&1";
    std::string output;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), int(buf.size()), p)) output += buf.data();
        ::pclose(p);
    }
    return output;
}

// Values copied from other programs carry what XML 1.0 cannot hold; the document still opens,
// in a strict reader and in a word processor, with those characters replaced.
TEST_F(DocxTemplate, ValuesXmlCannotHoldAreReplacedSoTheDocumentOpens) {
    const fs::path templ = path("t.docx");
    docx::writePackage(templ, document("<w:p>" + run("###a#") + "</w:p>"));
    const struct {
        const char* name;
        std::string value;
        std::string text;
    } cases[] = {
        {"vertical tab", "Строка\vвторая", "Строка вторая"},
        {"NUL and escape", std::string("a\0b\x1B", 4), "a b "},
        {"byte of Windows-1251", "\xCF\xF0\xE8", "\uFFFD\uFFFD\uFFFD"},
        {"U+FFFE and U+FFFF", "x\uFFFE\uFFFFy", "x\uFFFD\uFFFDy"},
        {"lone surrogate", "z\xED\xA0\x80", "z\uFFFD\uFFFD\uFFFD"},
        {"tab, line feed and markup stay", "1\t2 <&> \"3\"", "1\t2 <&> \"3\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = path("values.docx");
        EXPECT_EQ(docx::fillTemplate(templ, out, {{"###a#", c.value}}), 1);
        EXPECT_EQ(strictReading(out), c.text);
    }
    // The word processor reads the document with the vertical tab as a blank (its text export
    // begins with a byte order mark).
    docx::fillTemplate(templ, path("tab.docx"), {{"###a#", "Строка\vвторая"}});
    EXPECT_EQ(lotest::documentLines(dir_.path().toStdString(), "tab.docx"),
              std::vector<std::string>{"\xEF\xBB\xBFСтрока вторая"});
}

TEST_F(DocxTemplate, TemplatesThatCannotBeReadAndDocumentsNotWritten) {
    const fs::path good = path("good.docx");
    docx::writePackage(good, document("<w:p>" + run("###num#") + "</w:p>"));
    std::ofstream(path("plain.docx")) << "not a document";
    const struct {
        const char* name;
        fs::path templ;
        fs::path out;
    } cases[] = {{"missing template", path("none.docx"), path("a.docx")},
                 {"not a zip", path("plain.docx"), path("b.docx")},
                 {"no such folder for the document", good, path("no/such/c.docx")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(docx::fillTemplate(c.templ, c.out, {{"###num#", "1"}}), docx::DocxError);
        EXPECT_FALSE(fs::exists(c.out));
    }
    EXPECT_THROW(docx::writePackage(path("bad.docx"), "<w:document>"), docx::DocxError);
}

TEST(DocxFuzz, Regressions) {
    testsupport::replayFuzzInputs(TESS_DOCX_REGRESSIONS);
}

}  // namespace
