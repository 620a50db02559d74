// The second act of acceptance on both servers: service lines numbered per act, the city, the
// additional signatories' rows with their captions on the last one, the services' dashes and
// a page break after each client's footer.

#include "DocumentFixture.h"
#include "StandInFixture.h"

#include "invoicekit/documents/TdmAcceptanceRep2.h"

using namespace invoicekit;
using namespace invoicekit::test;

namespace schematest {
namespace {

class AcceptanceRep2 : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the setup would go on after the failure.
        if (HasFatalFailure()) return;
        core::MessageService::install(boxes);
        host::DesktopService::setInstance(&desktop);
    }
    void TearDown() override {
        // The desktop service is installed as a raw pointer to a member of the fixture, so it has
        // to be withdrawn before the fixture object is destroyed.
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
        StandInTest::TearDown();
    }
    // Writes the signatories switch to PARAM first, then creates, fills and builds the document,
    // so the setting is in place before Build. Changes a test makes to PARAM or SIGNATORY must
    // likewise come before this call.
    DocumentRef<IAcceptanceRep2> act(bool byGroup, bool signatories, double prepayment = 0) {
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = 'USE_ADDITIONAL_SIGNATORIES'",
                         {{"V", std::string(signatories ? "1" : "0")}});
        auto doc =
            russianDocument<IAcceptanceRep2, TdmAcceptanceRep2>("GetAcceptanceRepInterface2");
        doc->SetParamSession(&session_, kSchema);
        sFirmParams f = fixtureFirm();
        // The job title is set on a local copy of the fixture's firm; the first test finds it
        // again in row 21 as the contractor's position.
        f.MGR_JOBTITLE = "Генеральный директор";
        doc->SetIsPrepayment(prepayment);
        setUpOnFixture(*doc.get(), fixtureFactParams(byGroup), f);
        doc->Build();
        return doc;
    }

    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
    host::RecordingDesktopService desktop;
};

}  // namespace

TEST_F(AcceptanceRep2, AnActPerClientOfItsServiceLinesWithTheCityAndTheDirector) {
    // The blanks around the name are deliberate: the act must print "г. Москва" with the city
    // trimmed.
    session_.execute("UPDATE PARAM SET VALUE = '  Москва ' WHERE NAME = 'EMITENT_CITY'");
    auto doc = act(false, false);
    EXPECT_EQ(doc->GetVersion(), 1);
    EXPECT_EQ(doc->GetTrnDS()->recordCount(), 2);  // the service lines
    EXPECT_EQ(documentOf<TdmAcceptanceRep2>(doc).GetCurrencyName(), "рубль");
    const auto workbook = savedWorkbook(*doc.get(), "act2");
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "AcceptanceRep2");
    // The client's header repeats the title's row: the sheet's rows print one lower.
    expectCells(s, {{4, "A", "АКТ № 17 сдачи-приемки оказанных услуг"},
                    {6, "A", "г. Москва"},
                    {10, "A",
                     "Исполнитель: ООО «Тессарон», ИНН 7701000001, Москва, ул. Центральная, 1, "
                     "тел. 8 495 000-00-01, ПАО Банк, г. Москва"},
                    {11, "A", "Заказчик: ООО «Альфа», ИНН 7701000011, Москва, ул. Тестовая, 1"},
                    {15, "A", 1.0},
                    {15, "B", "Обслуживание карты"},
                    {15, "O", 118.0},
                    {21, "A", "Исполнитель: Генеральный директор"},
                    {23, "A", "____________ Петров П.П."},
                    {46, "A", 1.0},
                    {46, "B", "Обслуживание карты"}});
    // Each client's act takes 31 rows here: the service line moves from row 15 to 46, and the
    // break from 33 to 64.
    EXPECT_EQ(s.rowBreaks(), (std::vector<int>{33, 64}));
}

TEST_F(AcceptanceRep2, TheSignatoriesRowsCarryTheCaptionsOnTheLastOneOrAreHidden) {
    // Without a proxy the second signatory's third field becomes thirty blanks, while the first
    // signatory keeps the text of the power of attorney.
    session_.execute("UPDATE SIGNATORY SET PROXY = NULL WHERE ID = 2");
    auto doc = act(false, true);
    data::MemTable& rows = *documentOf<TdmAcceptanceRep2>(doc).Signatories();
    std::vector<std::vector<std::string>> read;
    // The rows are read in table order with all their fields, so the comparison also fixes the
    // order of signatories and columns. The last three fields, the captions, are empty in every
    // row but the last.
    for (rows.first(); !rows.eof(); rows.next()) {
        std::vector<std::string> row;
        for (int i = 0; i < rows.fieldCount(); ++i) row.push_back(rows.field(i).asString());
        read.push_back(row);
    }
    EXPECT_EQ(read, (std::vector<std::vector<std::string>>{
                        {"/Иванов И.И./", "Заместитель директора",
                         "(Доверенность № 5 от 10.01.2024)", "", "", ""},
                        {"/Кузнецов К.К./", "Коммерческий директор", std::string(30, ' '),
                         "_______________________________\nдолжность",
                         "____________________\nподпись", "/_______________________/\n(ф.и.о)"}}));
    const auto workbook = savedWorkbook(*doc.get(), "act2-signatories");
    const auto& s = workbook.sheet(0);
    // The footer starts at row 16: the signatories' rows are 35 and 36; the break follows the
    // footer's last row (37, one lower for the second signatory).
    expectCells(s, {{35, "A", "Заместитель директора"},
                    {35, "E", "/Иванов И.И./"},
                    {36, "A", "Коммерческий директор"},
                    {36, "E", "/Кузнецов К.К./"}});
    EXPECT_EQ(s.rowBreaks().front(), 40);

    // The switch stays on for the next act, but no additional manager is left to print. Row 35,
    // which held the first signatory above, must then have height 0 and no text.
    session_.execute("DELETE FROM SIGNATORY WHERE ROLE = 'MANAGER' AND OWNER_KIND = 'ADDITIONAL'");
    auto none = act(false, true);
    const auto hidden = savedWorkbook(*none.get(), "act2-no-signatories");
    EXPECT_EQ(hidden.sheet(0).rowHeight(35), 0);
    EXPECT_EQ(hidden.sheet(0).displayText(35, 1), "");
}

TEST_F(AcceptanceRep2, AServicesInvoiceDashesOutTheLineAndNumbersRestartPerAct) {
    // This setting alone turns the cells in I, K and O into dashes; the line keeps its number and
    // its service name.
    session_.execute("UPDATE PARAM SET VALUE = '1' WHERE NAME = 'INVOICE_SERVICE'");
    auto doc = act(true, false, 2);
    const auto workbook = savedWorkbook(*doc.get(), "act2-services");
    const auto& s = workbook.sheet(0);
    expectCells(s, {{15, "I", "--------"},
                    {15, "K", "--------"},
                    {15, "O", "--------"},
                    {15, "A", 1.0},
                    {15, "B", "Обслуживание карты"}});
    // Each client has a single service line in the fixture, so an act by group gives two breaks,
    // as many as the act by client in the first test.
    EXPECT_EQ(s.rowBreaks().size(), 2u);
}

}  // namespace schematest
