// Word documents filled from a template: placeholders whole and split across runs, the other
// parts kept, and the failures of a template that cannot be read or a document not written.
#include "docx/DocxTemplate.h"

#include "FuzzReplay.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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
