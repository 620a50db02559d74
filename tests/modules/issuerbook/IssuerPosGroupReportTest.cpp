// The reports by groups of points of sale ("Оборот по группам ТО", "Обслуживание по группам ТО")
// over the fixture's month, read back cell by cell. The seed's group 1 "Свои АЗС" holds
// Тессарон's points of sale, group 2 "Чужие АЗС" Сосед's two (none of Дальний's); here group 2
// belongs to the firm of Дальний, so its firm's name and INN show.
#include "IssuerTestSupport.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

using namespace issuertest;

class IssuerPosGroupReport : public IssuerTest {
protected:
    void SetUp() override {
        IssuerTest::SetUp();
        addIssuerMonth(session_);
        session_.execute("UPDATE POS_GROUP SET ID_FIRM = 3 WHERE ID = 2");
        session_.commit();
    }
};

// A block per group of points of sale with its firm, the services (per card and price by
// option) and their totals; a chosen group without turnover adds nothing.
TEST_F(IssuerPosGroupReport, TurnoverByGroupsOfPointsOfSale) {
    struct Case {
        const char* what;
        Run run;
        std::vector<std::string> lines;
        bool pricesShown;
    };
    const Case cases[] = {
        {"an issuer over both groups, without cards and prices",
         {.report = "Оборот по группам ТО",
          .checks = {{"CheckBoxDetailCards2", false}, {"chkDivideByPrice", false}},
          .panels = {{"EditPanelGrPos", "1, 2"}}},
         {"8:[2] Сосед||||ООО \"Сосед\"|||||||",
          "9:Группа ТО:|Чужие АЗС|||ООО \"Дальний\"|||7703000003||||",
          "10:||||Деньги|500.00||500.00|0.00|500.00||",
          "11:||||АИ-92|40.00||1 940.00|60.00|2 000.00||",
          "12:||||АИ-95|20.00||1 067.00|33.00|1 100.00||",
          "13:Итого по группе ТО:|||||||3 507.00|93.00|3 600.00||",
          "14:Итого по эмитенту:|||||||3 507.00|93.00|3 600.00||",
          "15:Всего:|||||||3 507.00|93.00|3 600.00||"},
         false},
        {"the issuer group per card and price",
         {.report = "Оборот по группам ТО",
          .group = true,
          .checks = {{"CheckBoxDetailCards2", true}, {"chkDivideByPrice", true}},
          .panels = {{"EditPanelGrPos", "2"}}},
         {"8:[1] Партнёры||||ООО \"Тессарон\"|||||||",
          "9:Группа ТО:|Чужие АЗС|||ООО \"Дальний\"|||7703000003||||",
          "10:Карта:|7000000001||||||||||", "11:||||Деньги|500.00|1.00|500.00|0.00|500.00||",
          "12:||||АИ-92|40.00|48.50|1 940.00|60.00|2 000.00||",
          "13:Итого по карте:|||||||2 440.00|60.00|2 500.00||", "14:Карта:|7000000005||||||||||",
          "15:||||АИ-95|20.00|53.35|1 067.00|33.00|1 100.00||",
          "16:Итого по карте:|||||||1 067.00|33.00|1 100.00||",
          "17:Итого по группе ТО:|||||||3 507.00|93.00|3 600.00||",
          "18:Итого по группе:|||||||3 507.00|93.00|3 600.00||",
          "19:Всего:|||||||3 507.00|93.00|3 600.00||"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string book = run(c.run);
        EXPECT_EQ(lines(book, "EmitentPosGrp", 'L'), c.lines);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("EmitentPosGrp");
        ASSERT_TRUE(ws);
        EXPECT_EQ(ws->columnWidth(7) > 0, c.pricesShown);
    }
}

// The transactions one by one per group of points of sale and service; the group's firm stands
// in the block's header.
TEST_F(IssuerPosGroupReport, ServiceByGroupsOfPointsOfSale) {
    const std::string book = run({.report = "Обслуживание по группам ТО",
                                  .group = true,
                                  .panels = {{"EditPanelGrpPOS", "2"}}});
    const std::vector<std::string> expected = {
        "8:[1] Партнёры||||||||||||||",
        "9:Группа ТО:|Чужие АЗС|||ООО \"Дальний\"|||7703000003|||||||",
        "10:Услуга:|Деньги|||||||||||||",
        "11:20.12.2023|7000000001|2|105|Продажа|||Деньги|500.00|1.00|0.00|500.00|||",
        "12:Итого по услуге:||||||||500.00||0.00|500.00|||",
        "13:Услуга:|АИ-92|||||||||||||",
        "14:05.12.2023|7000000001|2|105|Продажа|||АИ-92|40.00|48.50|60.00|1 940.00|||",
        "15:Итого по услуге:||||||||40.00||60.00|1 940.00|||",
        "16:Услуга:|АИ-95|||||||||||||",
        "17:12.12.2023|7000000005|2|106|Продажа|||АИ-95|20.00|53.35|33.00|1 067.00|||",
        "18:Итого по услуге:||||||||20.00||33.00|1 067.00|||",
        "19:Итого по группе ТО:||||||||||93.00|3 507.00|||",
        "20:Итого по группе:||||||||||93.00|3 507.00|||",
        "21:Всего:||||||||||93.00|3 507.00|||"};
    EXPECT_EQ(lines(book, "EmitGrpPOSServ", 'O'), expected);
    EXPECT_EQ(cell(book, "EmitGrpPOSServ", "A1"), "Обслуживание по группам ТО (Группы эмитентов)");
}

// Without a chosen group, or with a text that is no list of ids, the report is not made and the
// reason is shown.
TEST_F(IssuerPosGroupReport, NoOrBadGroupsMakeNoReport) {
    const std::pair<const char*, const char*> cases[] = {{"", "Не выбраны группы ТО"},
                                                         {"2, x", "'x' is not a valid integer"}};
    for (auto [text, reason] : cases) {
        SCOPED_TRACE(text);
        Window* w = openIssuers();
        ASSERT_TRUE(w);
        click(w, "UnmarkAllBtn");
        mark(issuers(w), {1});
        w->MainPageControl()->setCurrentWidget(w->TabSheet2());
        child<widgets::TEditPanel>(w, "EditPanelGrpPOS")->EditBox()->SetText(text);
        for (int e = 0; e < w->ReportCount(); ++e)
            w->SetReportChecked(e, e == entryOf(w, issuerbook::kPosGroupTransactions));
        messages().messages.clear();
        ModalReader results;
        QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
        ASSERT_EQ(messages().messages.size(), 1u);
        EXPECT_NE(messages().messages[0].text.find(reason), std::string::npos)
            << messages().messages[0].text;
        w->close();
    }
    messages().messages.clear();
}

}  // namespace
