// The consignment note on both servers: goods lines only, numbered per note, the note's line
// count in its footer, the additional signatories' rows, and a page break after every note.

#include "DocumentFixture.h"
#include "StandInFixture.h"

#include "invoicekit/documents/TNaklad_EXL.h"

using namespace invoicekit;
using namespace invoicekit::test;

namespace schematest {
namespace {

class Nakladn : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure()) return;
        core::MessageService::install(boxes);
        host::DesktopService::setInstance(&desktop);
    }
    void TearDown() override {
        // The global pointers are cleared first, while the members they refer to still exist.
        // GoogleTest calls this even after a failed SetUp.
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
        StandInTest::TearDown();
    }
    // The switch goes both into the PARAM table and into the parameters. The table is written on
    // each call, for true and false alike, so a note does not depend on the setting an earlier one
    // left. Sessions and schema must be set before Build, which fails without them.
    DocumentRef<INakladn> note(bool byGroup, bool signatories) {
        // The configuration decides on the additional signatories.
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = 'USE_ADDITIONAL_SIGNATORIES'",
                         {{"V", std::string(signatories ? "1" : "0")}});
        auto doc = russianDocument<INakladn, TNaklad_EXL>("GetNakladnInterface");
        doc->SetParamSession(&session_, kSchema);
        doc->SetSession(&session_);
        doc->SetSchema(kSchema);
        sFactParams p = fixtureFactParams(byGroup);
        p.InvoiceNum = "41";
        p.UseAdditionalSignatories = signatories;
        setUpOnFixture(*doc.get(), p);
        doc->Build();
        return doc;
    }

    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
    host::RecordingDesktopService desktop;
};

// Used as a format by count, so it must keep exactly one %d.
const char* const kCount = "Товарная накладная содержит %d порядковых номеров записей";

std::string count(int lines) {
    // snprintf cuts what does not fit into 200 bytes, so a longer sentence needs a larger buffer.
    char text[200];
    std::snprintf(text, sizeof text, kCount, lines);
    return text;
}

}  // namespace

TEST_F(Nakladn, ANotePerClientListsItsGoodsLinesNumberedAndCounted) {
    auto doc = note(false, false);
    EXPECT_EQ(doc->GetVersion(), 10);
    // Readers of the lines after the Build see the goods lines only.
    EXPECT_EQ(doc->GetTrnDS()->recordCount(), 3);
    // Those three are the two goods lines of the first client and the one of the second.
    const auto workbook = savedWorkbook(*doc.get(), "nakladn");
    // The first note has its lines in rows 25 and 26, the total in 27 and the line count in 29.
    // The second has one line in 73, the total in 74 and the count in 76, so the count stays two
    // rows below the total, and numbering starts again at 1.
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "Nakladn");
    // The client's header repeats the title's row: the sheet's rows print one lower.
    expectCells(s, {{17, "A", "ТОВАРНАЯ НАКЛАДНАЯ № 41 от 31 марта 2024г."},
                    {13, "C", "ООО «Альфа», Москва, ул. Тестовая, 1, ИНН 7701000011"},
                    {25, "A", 1.0},
                    {25, "B", "Бензин АИ-92"},
                    {25, "N", 50.0},
                    {25, "R", 5000.0},
                    {26, "A", 2.0},
                    {26, "B", "Дизельное топливо"},
                    {27, "B", "Итого"},
                    {29, "A", count(2)},
                    {35, "F", "Петров П.П."},
                    {73, "A", 1.0},
                    {73, "B", "Бензин АИ-92"},
                    {73, "P", "Без НДС"},
                    {74, "B", "Итого"},
                    {76, "A", count(1)}});
    // The second note takes 47 rows, from 51 to 97.
    EXPECT_EQ(s.rowBreaks(), (std::vector<int>{50, 97}));
}

TEST_F(Nakladn, WithGroupsEveryGroupWithGoodsGetsANoteNumberedFromOne) {
    auto doc = note(true, false);
    const auto workbook = savedWorkbook(*doc.get(), "nakladn-groups");
    const auto& s = workbook.sheet(0);
    // Client 1: groups 10 and 20 one goods line each; client 2: group 30 (group 40 has a
    // service line only and gets no note).
    expectCells(s, {{25, "A", 1.0},
                    {25, "B", "Бензин АИ-92"},
                    {28, "A", count(1)},
                    {71, "A", 1.0},
                    {71, "B", "Дизельное топливо"},
                    {119, "A", 1.0},
                    {119, "B", "Бензин АИ-92"}});
    // Three breaks for four groups, as a group without goods adds neither a note nor an empty
    // page. The lines of the first two notes, both of client 1, stand 46 rows apart (25 and 71),
    // and those of the next client 48 rows further (119).
    EXPECT_EQ(s.rowBreaks(), (std::vector<int>{49, 95, 143}));
}

TEST_F(Nakladn, TheAdditionalSignatoriesFillTheirRowsOrHideThem) {
    // Seeded: two managers and one accountant; then a manager without name or ground; then
    // managers only.
    const struct {
        // The statement runs before the note is built. The changes are not undone between the
        // cases, so their order matters: the third still expects the blank name that the second
        // wrote. The first statement changes nothing and shows the seeded rows.
        const char* change;
        // A row holds the name between slashes, the job title and the ground in brackets. A blank
        // name becomes thirty blanks between the slashes, and a missing ground leaves empty
        // brackets.
        std::vector<std::vector<std::string>> managers, accountants;
    } cases[] = {
        {"UPDATE SIGNATORY SET NAME = NAME WHERE ID = 1",
         {{"/Иванов И.И./", "Заместитель директора", "(Доверенность № 5 от 10.01.2024)"},
          {"/Кузнецов К.К./", "Коммерческий директор", "(Доверенность № 6 от 10.01.2024)"}},
         {{"/Смирнова А.А./", "Заместитель главного бухгалтера",
           "(Доверенность № 7 от 10.01.2024)"}}},
        {"UPDATE SIGNATORY SET NAME = ' ', PROXY = NULL WHERE ID = 2",
         {{"/Иванов И.И./", "Заместитель директора", "(Доверенность № 5 от 10.01.2024)"},
          {"/" + std::string(30, ' ') + "/", "Коммерческий директор", "()"}},
         {{"/Смирнова А.А./", "Заместитель главного бухгалтера",
           "(Доверенность № 7 от 10.01.2024)"}}},
        {"DELETE FROM SIGNATORY WHERE ID = 3",
         {{"/Иванов И.И./", "Заместитель директора", "(Доверенность № 5 от 10.01.2024)"},
          {"/" + std::string(30, ' ') + "/", "Коммерческий директор", "()"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        session_.execute(c.change);
        auto doc = note(false, true);
        // The signatory tables belong to the implementing class. The reference is good only while
        // doc holds the document.
        auto& object = documentOf<TNaklad_EXL>(doc);
        const auto rows = [](data::MemTable& table) {
            std::vector<std::vector<std::string>> read;
            for (table.first(); !table.eof(); table.next())
                read.push_back({table.field(0).asString(), table.field(1).asString(),
                                table.field(2).asString()});
            return read;
        };
        EXPECT_EQ(rows(*object.Managers()), c.managers);
        EXPECT_EQ(rows(*object.Accountants()), c.accountants);
        const auto workbook = savedWorkbook(*doc.get(), "nakladn-signatories");
        const auto& s = workbook.sheet(0);
        // The first note's footer starts at row 27: the managers' row is row 50, the
        // accountants' row 53 plus the managers added.
        for (std::size_t i = 0; i < c.managers.size(); ++i) {
            // One manager fits the row the footer has, and a further one takes a row of its own
            // below it: 50 and 51 for two.
            EXPECT_EQ(s.displayText(50 + int(i), 2), c.managers[i][1]);
            EXPECT_EQ(s.displayText(50 + int(i), 6), c.managers[i][0]);
        }
        // With two managers this is 53 + 2 - 1 = 54. The one is taken off because the first
        // manager needs no added row.
        const int accountants = 53 + int(c.managers.size()) - 1;
        if (c.accountants.empty()) {
            // Without accountants the row stays in the sheet with height 0 and no name, so the
            // rows below it keep their places.
            EXPECT_EQ(s.rowHeight(accountants), 0);
            EXPECT_EQ(s.displayText(accountants, 6), "");
        } else {
            EXPECT_EQ(s.displayText(accountants, 6), c.accountants[0][0]);
        }
        // The line count stands above the signatories' rows, so added managers do not move it.
        EXPECT_EQ(s.displayText(29, 1), count(2));
        // With two managers the first note ends at 27 + 30 + 2 - 1 = 58. The sum has no term for
        // accountants, as hiding their row does not shorten the note.
        EXPECT_EQ(s.rowBreaks().front(), 27 + 30 + int(c.managers.size()) - 1);
    }
}

TEST_F(Nakladn, WithoutTheParameterSessionTheBuildFails) {
    // Built without the note helper, which would set the sessions and the schema. The datasets are
    // filled as usual, so missing data is not what makes Build fail.
    auto doc = russianDocument<INakladn, TNaklad_EXL>("GetNakladnInterface");
    fillFixture(*doc.get());
    EXPECT_THROW(doc->Build(), core::Error);
}

}  // namespace schematest
