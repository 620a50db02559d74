// The kit's parameter pages made from a table, and the saved report's file name with a client's
// name as one safe path component.
#include "framework/ParamControls.h"
#include "framework/ReportFileName.h"

#include "widgets/TEditPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace framework::param;

// Built once, on the first call, so the returned reference stays valid for the whole run. The
// number that opens each page, 0 or 2, picks its box from the array in the test below; a page with
// a new number needs a box there.
const std::vector<framework::ParamPage>& pages() {
    static const std::vector<framework::ParamPage> table = {
        {0,
         {},
         {check("chkOn", {"Вкл", "On"}, true),
          choice("rgWay", {"Путь", "Way"}, {{"А", "A"}, {"Б", "B"}}, 1)}},
        {2,
         {},
         {group("gbInner", {"Внутри", "Inside"}),
          combo("cbSize", {"Размер", "Size"}, {{"С4", "C4"}, {"С5", "C5"}}),
          memo("mmText", {"Текст", "Text"}, 5), end(),
          decimal("nedNorm", {"Норма", "Norm"}, 100, 1),
          picker("edpList", {"Список", "List"}, 7)}}};
    return table;
}

TEST(ParamKit, PagesFromTheTableFoundByName) {
    QWidget host;
    // The boxes are children of host but live on the stack. Declared after it, they are destroyed
    // first and detach themselves; in the other order host would delete them itself.
    QGroupBox box0(&host), box1(&host), box2(&host);
    QGroupBox* boxes[] = {&box0, &box1, &box2};
    framework::ParamControls params;
    std::vector<std::string> changes;
    params.onChange = [&](const std::string& name) { changes.push_back(name); };
    params.build(pages(), [&](int n) { return boxes[n]; });
    params.applyTexts();
    EXPECT_TRUE(params.checked("chkOn"));
    EXPECT_EQ(params.chosen("rgWay"), 1);
    EXPECT_EQ(params.chosen("cbSize"), 0);
    params.choose("cbSize", 1);
    EXPECT_EQ(params.chosen("cbSize"), 1);
    // findChild searches only below gbInner, so finding the same pointer there proves that the
    // combo was placed inside the group and not beside it.
    EXPECT_EQ(box2.findChild<QGroupBox*>("gbInner")->findChild<QComboBox*>("cbSize"),
              params.widget("cbSize"))
        << "a group holds the controls up to its end";
    EXPECT_EQ(params.spec("edpList").picker, 7);
    EXPECT_FALSE(params.has("nothing"));
    // A memo keeps its limit as an edit its maximum length.
    params.memo("mmText")->setPlainText(QStringLiteral("1234567"));
    EXPECT_EQ(params.text("mmText"), QStringLiteral("12345"));
    params.setText("edpList", QStringLiteral("1,2"));
    EXPECT_EQ(params.text("edpList"), QStringLiteral("1,2"));
    params.decimal("nedNorm")->setValue(12.34);
    // A spin box rounds to its number of decimals, here one, so 12.34 reads back as 12.3.
    EXPECT_DOUBLE_EQ(params.decimalValue("nedNorm"), 12.3);
    params.checkBox("chkOn")->click();
    // Item 1 is chosen from the start, so clicking item 0 really changes the choice.
    box0.findChild<QRadioButton*>("rgWayItem0")->click();
    // Only changes made through the widgets are reported, in order. build, applyTexts, choose and
    // setText leave no entry, and the radio click gives the name of the choice, not of its button.
    EXPECT_EQ(changes, (std::vector<std::string>{"mmText", "nedNorm", "chkOn", "rgWay"}));
    params.setEnabled("nedNorm", false);
    EXPECT_FALSE(params.isEnabled("nedNorm"));
    EXPECT_FALSE(box2.findChild<QWidget*>("lblnedNorm")->isEnabled()) << "its label too";
}

TEST(ParamKit, FileNameWithTheClientAsOneSafeComponent) {
    framework::ReportFileNameParts p;
    p.base = "/reports/Карты_клиентов.xls";
    p.date = core::DateTime::fromDate(2024, 3, 31);
    EXPECT_EQ(framework::reportFileName(p), "/reports/2024-03-31_Карты_клиентов.xls");
    p.clientFolder = p.clientPart = true;
    p.clientContract = "../Ч-901";
    p.clientName = "Д'Артаньян / ..";
    // The leading dots go and the slash becomes "_", so "../Ч-901" turns into "_Ч-901"; the
    // separator after the date makes the second "_".
    EXPECT_EQ(framework::reportFileName(p), "/reports/2024-03-31__Ч-901_Карты_клиентов.xls");
    p.byContract = false;
    p.folderPerClient = true;
    // With byContract off the client's name is used. Its slash becomes "_" and the blank and dots
    // at the end are cut, leaving "Д'Артаньян _" both as folder and as part of the file name.
    EXPECT_EQ(framework::reportFileName(p),
              "/reports/Д'Артаньян _/2024-03-31_Д'Артаньян __Карты_клиентов.xls");
    // The client reports' rule: an empty client part keeps its "_", a single blank drops it,
    // and the name's blanks become "_".
    framework::ReportFileNameParts clients;
    clients.base = "/reports/Данные по клиенту.xlsx";
    clients.date = core::DateTime::fromDate(2024, 3, 31);
    clients.clientsRule = true;
    EXPECT_EQ(framework::reportFileName(clients), "/reports/2024-03-31__Данные_по_клиенту.xlsx");
    clients.clientFolder = clients.clientPart = true;
    clients.clientContract = " ";
    EXPECT_EQ(framework::reportFileName(clients), "/reports/2024-03-31_Данные_по_клиенту.xlsx");
    clients.clientContract = "Д 900/1";
    clients.withDate = false;
    // Without the date the name starts directly with the client part, with no "_" before it.
    EXPECT_EQ(framework::reportFileName(clients), "/reports/Д_900_1_Данные_по_клиенту.xlsx");
    const std::pair<std::string, std::string> hostile[] = {
        {"../../etc/passwd", "_.._etc_passwd"},
        {"..", "_"},
        {".", "_"},
        {"", "_"},
        {"a/b\\c:d", "a_b_c_d"},
        {std::string("x\ny\tz\x7f"), "x_y_z_"},
        {"  .hidden. ", "hidden"},
        {std::string(150, 'w'), std::string(100, 'w')}};
    // Separators, the colon and control characters each become "_", blanks and dots are trimmed at
    // both ends, and a text with nothing left gives "_". Dots inside stay, as in "_.._etc_passwd",
    // and 150 letters are cut to 100.
    for (const auto& [text, safe] : hostile)
        EXPECT_EQ(framework::safePathComponent(text), safe) << text;
}

}  // namespace
