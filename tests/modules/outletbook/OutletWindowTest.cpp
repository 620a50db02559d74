#include "OutletTestSupport.h"

#include "OutletCatalogue.h"

#include "ModalReader.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace outlettest;

class OutletWindow : public OutletTest {};

// The catalogue is the module's identity in the menus and report rights: 34 rows, every GUID as
// the menus store it, in this order.
TEST(OutletCatalogue, KeepsTheReportGuidsInRowOrder) {
    const char* const guids[] = {
        "22571C91-DFDD-425D-BE0B-6397F3EDD6AC", "A2B5242D-DE73-424B-8E7A-8A6E97916A5F",
        "D9211502-7D38-45FD-A282-E6DBE90A6A9B", "36D902CE-DD94-4151-A950-BD0172096253",
        "6B58BC59-65D8-4F8C-B90A-902552CE11A9", "B020E957-1D46-48DE-A6D3-A481CC4D5565",
        "06F649D4-E26C-45F3-AF60-12190B3DFB60", "31D32A62-98A6-4239-B713-E4C2F8910B76",
        "0B27347A-D5D9-4920-A645-853FDD10B837", "3DD7DC7F-9EAD-4BBC-8F3D-81CE1147860C",
        "FB3894CB-003C-45AF-8784-1AF3671F138A", "467A1D4C-5397-476F-81AF-EBA14C7BE305",
        "63EAB01E-58AA-40A4-BA4A-75562DF95C83", "4CC148E8-FCE8-4D39-98AC-B991372E4263",
        "299602A6-352C-4B75-BE9E-0A56D492B131", "BE65021E-A9FD-4912-8512-A0E36A4F2C37",
        "1EA8F069-7C73-4723-8710-970AC68A6D4E", "60CE94A7-1ECD-4485-99E8-751FB126AAE3",
        "BE2307F0-884F-4DE9-8387-1B7763F4221E", "41F1AB66-9070-4883-A49A-3EB98FB8280F",
        "ABFB8042-74EE-489F-B2FD-52D008B32D73", "210F1067-4193-4201-9E83-C94950259964",
        "8BC386D4-E541-40B5-A90F-AB8805793659", "7C4C203A-20A8-4175-9AF6-DF02B91117B0",
        "74CC89CE-62A9-4877-95B3-13CD34E5C003", "D2E14C35-F833-4A8F-B67B-7096A8456313",
        "30D7977E-D9D7-4D3A-9A50-CB5C986144B7", "92E7ACA5-EF69-4DDF-8FA5-D353EA6F8252",
        "5FFA3E35-4F81-4656-ABD1-0D86C9233B46", "7DB0FF57-3E1E-455A-BFDA-73BE0A07BEEA",
        "52897ADB-EE84-4781-9170-22EA76D1795F", "60ACB277-B0C0-4968-8099-AAE174327552",
        "C590B389-062D-433D-9A46-4155C6A52C57", "E4A1C01E-8351-481C-94C0-F9689C3A68E6"};
    ASSERT_EQ(std::size(guids), outletbook::kCatalogue.size());
    for (std::size_t row = 0; row < std::size(guids); ++row)
        EXPECT_STREQ(outletbook::kCatalogue[row].guid, guids[row]) << "row " << row + 1;
}

// Every report in table order, the marked ones on light green, each row on its page: rows 14
// and 15 share a page, rows 30 to 33 share one with different panels.
TEST_F(OutletWindow, ListsTheCatalogueAndShowsEachRowsPage) {
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->RepItemBox()->count(), 34);
    for (int row = 0; row < 34; ++row)
        EXPECT_EQ(w->RepItemBox()->item(row)->text().toStdString(),
                  outletbook::kCatalogue[std::size_t(row)].name.russian);
    EXPECT_EQ(w->RepItemBox()->item(0)->background().color(), QColor(0xBB, 0xFF, 0xBB));
    EXPECT_NE(w->RepItemBox()->item(1)->background().color(), QColor(0xBB, 0xFF, 0xBB));
    tabs(w)->setCurrentIndex(1);  // the agent rows can be chosen in the group mode
    const struct {
        int row;
        int page;
    } pages[] = {{1, 0},  {2, 1},   {5, 19},  {6, 4},   {14, 6},
                 {15, 6}, {20, 20}, {30, 29}, {33, 29}, {34, 30}};
    for (auto [row, page] : pages) {
        w->RepItemBox()->setCurrentRow(row - 1);
        EXPECT_EQ(w->ParamPageControl()->currentIndex(), page) << "row " << row;
    }
    w->RepItemBox()->setCurrentRow(30);
    auto shown = [w](const char* name) { return !w->findChild<QCheckBox*>(name)->isHidden(); };
    EXPECT_TRUE(shown("chkGenerateStatementOfContract"));
    EXPECT_TRUE(shown("chkSingleGroup_1"));
    EXPECT_FALSE(shown("chkAgentUseBasePrice"));
    w->RepItemBox()->setCurrentRow(32);
    EXPECT_FALSE(shown("chkSingleGroup_1"));
    EXPECT_TRUE(shown("chkAgentUseBasePrice"));
    EXPECT_FALSE(shown("chkGenerateStatementOfContract"));
    w->RepItemBox()->setCurrentRow(11);
    EXPECT_TRUE(w->Panel5()->isHidden()) << "the terminal tariffs take no period";
    tabs(w)->setCurrentIndex(0);
    picture(w, "outletbook-reports.png");
}

// The group mode takes the group reports and gives up the locked issuers; a report that cannot
// be chosen loses its tick.
TEST_F(OutletWindow, SwitchesTheReportsWithTheGroupMode) {
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    const QString locked = "Заблокированные эмитенты";
    const QStringList groupOnly = {"Отчет агента", "Оборот групп клиентов по группам ТО",
                                   "Отчет агента (форма 2)", "Отчет агента (форма 6)"};
    w->RepItemBox()->item(entryOf(w, locked))->setCheckState(Qt::Checked);
    EXPECT_TRUE(entryEnabled(w, locked));
    for (const QString& r : groupOnly) EXPECT_FALSE(entryEnabled(w, r)) << r.toStdString();
    tabs(w)->setCurrentIndex(1);
    EXPECT_FALSE(entryEnabled(w, locked));
    EXPECT_EQ(w->RepItemBox()->item(entryOf(w, locked))->checkState(), Qt::Unchecked);
    for (const QString& r : groupOnly) EXPECT_TRUE(entryEnabled(w, r)) << r.toStdString();
    EXPECT_TRUE(entryEnabled(w, "Оборот по услугам"));
    EXPECT_FALSE(w->findChild<QCheckBox*>("chkShowDetailPOS")->isEnabled());
    EXPECT_TRUE(w->findChild<QCheckBox*>("chkDetailByPOS")->isEnabled());
    tabs(w)->setCurrentIndex(0);
    EXPECT_TRUE(entryEnabled(w, locked));
    EXPECT_FALSE(w->findChild<QCheckBox*>("chkDetailByPOS")->isEnabled());
}

// Captions as the lists show them; another issuer's points of sale have no branch of the
// user's, so the branch filter goes to "all" and waits; the members follow the filters.
TEST_F(OutletWindow, CaptionsAndFiltersThePointsOfSaleAndTheGroups) {
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    QTableView* pos = grid(w, "DBGrid1");
    const QString caption = "[ Эмитент, Филиал, №ТО ] Название";
    EXPECT_EQ(pos->model()->rowCount(), 9);
    EXPECT_GE(rowOf(pos, caption, "[0001,1,1]  АЗС №1"), 0);
    EXPECT_GE(rowOf(pos, caption, "[0001,3,9]  АЗС №9"), 0);
    w->findChild<QRadioButton*>("rgFilialPOSItem1")->click();
    EXPECT_TRUE(w->findChild<QRadioButton*>("rgFilialPOSItem2")->isChecked())
        << "every issuer's points of sale: every branch";
    w->findChild<QRadioButton*>("rgEmitentPOSItem0")->click();
    EXPECT_EQ(pos->model()->rowCount(), 6) << "the user's issuer";
    w->findChild<QRadioButton*>("rgFilialPOSItem1")->click();  // branches not the user's
    EXPECT_EQ(pos->model()->rowCount(), 1) << "АЗС №9 alone";
    w->findChild<QRadioButton*>("rgEmitentPOSItem1")->click();
    EXPECT_TRUE(w->findChild<QRadioButton*>("rgFilialPOSItem2")->isChecked());
    EXPECT_FALSE(w->findChild<QGroupBox*>("rgFilialPOS")->isEnabled());
    EXPECT_EQ(pos->model()->rowCount(), 3) << "the other issuers' points of sale";
    picture(w, "outletbook-pos.png");

    tabs(w)->setCurrentIndex(1);
    QTableView* groups = grid(w, "DBGrid2");
    const QString group = "[№ Группы ТО] Название";
    ASSERT_EQ(groups->model()->rowCount(), 4);
    EXPECT_EQ(gridText(groups, rowOf(groups, group, "[1]  Свои АЗС"), "[№ Фирмы] Название"),
              "[1]  ООО \"Тессарон\"");
    EXPECT_EQ(gridText(groups, rowOf(groups, group, "[2]  Чужие АЗС"), "[№ Фирмы] Название"),
              "Нет фирмы");
    select(groups, group, "[1]  Свои АЗС");
    EXPECT_EQ(grid(w, "DBGrid3")->model()->rowCount(), 0)
        << "issuer 1's under another issuer's filter";
    w->findChild<QRadioButton*>("rgEmitentPOSItem2")->click();
    EXPECT_EQ(grid(w, "DBGrid3")->model()->rowCount(), 5);
    picture(w, "outletbook-groups.png");
}

// The buttons follow the rights and the lists: on group 0 only adding a group, deleting all and
// the marks; the record actions only with their rights.
TEST_F(OutletWindow, EnablesTheButtonsByRightsAndGroup) {
    const struct {
        const char* mode;
        std::vector<const char*> on;
        std::vector<const char*> off;
    } cases[] = {
        {"",
         {"ToolButton5", "ToolButton4", "ToolButton6", "ToolButton9", "InsTO", "RemoveTO",
          "actEmailGroup", "acShowPosVat", "actEmailPOS", "actUseAlternMes"},
         {}},
        {"1100000000",
         {"ToolButton5"},
         {"ToolButton4", "ToolButton6", "ToolButton9", "InsTO", "AddAllTO", "RemoveTO", "DellAllTO",
          "actEmailGroup", "acShowPosVat", "actEmailPOS", "actUseAlternMes"}},
        {"1000001011",
         {"acShowPosVat", "actEmailPOS", "actUseAlternMes", "actEmailGroup"},
         {"ToolButton5", "ToolButton4", "InsTO"}},
    };
    for (const auto& c : cases) {
        auto* w = openOutlet(c.mode);
        ASSERT_TRUE(w);
        tabs(w)->setCurrentIndex(1);
        select(grid(w, "DBGrid2"), "[№ Группы ТО] Название", "[1]  Свои АЗС");
        for (const char* name : c.on)
            EXPECT_TRUE(w->findChild<QPushButton*>(name)->isEnabled()) << c.mode << " " << name;
        for (const char* name : c.off)
            EXPECT_FALSE(w->findChild<QPushButton*>(name)->isEnabled()) << c.mode << " " << name;
        if (!*c.mode) {
            select(grid(w, "DBGrid2"), "[№ Группы ТО] Название", "[0]  Все АЗС");
            for (const char* name : {"ToolButton5", "ToolButton9", "ToolButton8"})
                EXPECT_TRUE(w->findChild<QPushButton*>(name)->isEnabled()) << name;
            for (const char* name : {"ToolButton4", "ToolButton6", "InsTO", "AddAllTO", "RemoveTO",
                                     "DellAllTO", "actEmailGroup"})
                EXPECT_FALSE(w->findChild<QPushButton*>(name)->isEnabled()) << name;
        }
        close(w);
    }
}

// Row 4 on cards without a card chosen warns and makes none; the run goes on with the agent's
// report, which finds nothing on points of sale, and lists both. No row is listed as not created.
TEST_F(OutletWindow, ARefusedReportIsSaidAndTheRunListsTheOthers) {
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    tabs(w)->setCurrentIndex(1);
    mark(grid(w, "DBGrid2"), {0});
    w->RepItemBox()->setCurrentRow(3);
    w->findChild<QRadioButton*>("RG1_Param_WorklineItem1")->click();
    EXPECT_FALSE(w->findChild<QWidget*>("EditPanel_CLNT")->isEnabled());
    EXPECT_TRUE(w->findChild<QWidget*>("EditPanel_CRD")->isEnabled());
    for (int entry : {3, 22}) w->RepItemBox()->item(entry)->setCheckState(Qt::Checked);
    {
        ModalReader result;
        w->RepBtn()->click();
        ASSERT_EQ(result.texts.size(), 1u) << "the run lists its reports";
        EXPECT_NE(result.texts.front().find("Отчет агента"), std::string::npos)
            << result.texts.front();
    }

    std::string all;
    for (const auto& m : messages().messages) all += m.text + "\n";
    EXPECT_NE(all.find("Не выбраны карты !"), std::string::npos) << all;
    // Every row of the catalogue is built: none is listed as not created.
    EXPECT_EQ(all.find("не реализован"), std::string::npos) << all;
}

}  // namespace
