// The questionnaire reports on the fixture's answers (StatFixture.cpp), the question chosen in
// the question dialog as a person chooses it: the panel's button, a double click on the row.
#include "StatTestSupport.h"

#include "sheet/SheetData.h"
#include "widgets/TEditPanel.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class StatQuestionReports : public stattest::StatTest {
protected:
    // Chooses the question of dialog row `row` through the panel of that name; the panel's text.
    std::string chooseQuestion(QWidget* window, const char* panelName, int row) {
        auto* panel = window->findChild<widgets::TEditPanel*>(panelName);
        EXPECT_TRUE(panel) << panelName;
        if (!panel) return {};
        whenModal([row](QWidget* dialog) {
            auto* grid = dialog->findChild<QTableView*>();
            ASSERT_TRUE(grid);
            const QModelIndex index = grid->model()->index(row, 0);
            const QPoint at = grid->visualRect(index).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        });
        QTest::mouseClick(panel->ButtonAction(), Qt::LeftButton);
        return panel->EditBox()->text().toStdString();
    }
    void expectCells(const std::string& book, const char* sheet,
                     const std::vector<std::pair<const char*, const char*>>& cells) {
        for (auto [address, text] : cells)
            EXPECT_EQ(cell(book, sheet, address), text) << sheet << "!" << address;
    }
};

// Question 1's answers counted: "Реклама" twice, "Знакомые" once.
TEST_F(StatQuestionReports, TheAnswersToTheChosenQuestionCounted) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    EXPECT_EQ(chooseQuestion(window, "edtpnlFormQuestion", 0), "[1, 1] Как вы узнали о нас?");
    const std::string book = runFromReportPage(window, "Статистика по анкетам клиентов");
    ASSERT_FALSE(book.empty());
    expectCells(book, "Form",
                {{"A5", "Вопрос: Как вы узнали о нас?"},
                 {"E9", "Реклама"},
                 {"F9", "2"},
                 {"G9", "66.67"},
                 {"E10", "Знакомые"},
                 {"F10", "1"},
                 {"G10", "33.33"},
                 {"E11", "Всего ответов"},
                 {"F11", "3"}});
}

// With the chart the sheet draws the counts over the answers down to the last answer's row (two
// answers: rows 9 and 10), under the totals, titled with the question; without it, no chart.
TEST_F(StatQuestionReports, TheChartDrawsTheCountsWhenAsked) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    chooseQuestion(window, "edtpnlFormQuestion", 0);
    auto* chart = window->findChild<QCheckBox*>("chkShowExcelChart");
    ASSERT_TRUE(chart->isChecked()) << "the chart is asked for by default";
    for (bool on : {true, false}) {
        chart->setChecked(on);
        const std::string book = runFromReportPage(window, "Статистика по анкетам клиентов");
        ASSERT_FALSE(book.empty());
        const sheet::Workbook workbook = sheet::Workbook::open(book);
        const auto& parts = workbook.data().keptParts;
        auto it = parts.find("xl/charts/chart1.xml");
        ASSERT_EQ(it != parts.end(), on);
        if (!on) continue;
        for (const std::string& expected : std::vector<std::string>{
                 "<c:f>'Form'!$F$9:$F$10</c:f>", "<c:f>'Form'!$E$9:$E$10</c:f>",
                 "<a:t>Как вы узнали о нас?</a:t>"})
            EXPECT_NE(it->second.bytes.find(expected), std::string::npos) << expected;
        // The summary begins in row 11; the chart from its third row, zero-based 12.
        const std::string& drawing = parts.at("xl/drawings/drawing1.xml").bytes;
        EXPECT_NE(
            drawing.find(
                "<xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>12</xdr:row>"),
            std::string::npos)
            << drawing;
    }
}

// Each client's answer to question 1 in the three orders of the page.
TEST_F(StatQuestionReports, EachClientsAnswerInTheChosenOrder) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    chooseQuestion(window, "edpAnswerQuestion", 0);
    struct Case {
        int order;
        std::vector<const char*> clients;
    };
    // Петров and Альфа are both client 1 (a person and a firm): their order stays the routine's.
    const Case cases[] = {{0, {"Петров", "Альфа", "Бета"}},
                          {1, {"Альфа", "Бета", "Петров"}},
                          {2, {"Бета", "Петров", "Альфа"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        window->findChild<QRadioButton*>("rgOrderItem" + QString::number(c.order))
            ->setChecked(true);
        const std::string book = runFromReportPage(window, "Ответы по анкетам клиентов");
        ASSERT_FALSE(book.empty());
        for (std::size_t i = 0; i < c.clients.size(); ++i)
            EXPECT_EQ(cell(book, "Answer", "C" + std::to_string(8 + i)), c.clients[i]);
        expectCells(book, "Answer", {{"A5", "Вопрос: Как вы узнали о нас?"}, {"D12", "3"}});
    }
}

// Петров has no transaction in March; Альфа and Бета have. With a filter only its answer and
// the clients without transactions count; without one every client with an answer does.
TEST_F(StatQuestionReports, ClientsWithoutTransactionsOrWithTheAnswer) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    chooseQuestion(window, "edpClnNotRepQuestion", 0);
    struct Case {
        const char* filter;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    const Case cases[] = {
        {"Знакомые",
         {{"A8", "Фирмы"},
          {"B9", "2"},
          {"C9", "Бета"},
          {"D9", "Знакомые"},
          {"E9", ""},
          {"A10", "Частные лица"},
          {"C11", "Петров"},
          {"D11", "Реклама"},
          {"E11", "+"},
          {"C13", "Клиентов"},
          {"D13", "2"}}},
        {"", {{"C9", "Альфа"}, {"C10", "Бета"}, {"C12", "Петров"}, {"D14", "3"}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        window->findChild<QLineEdit*>("edClnNotRepAnswer")->setText(c.filter);
        const std::string book = runFromReportPage(window, "Клиенты без отчетов");
        ASSERT_FALSE(book.empty());
        expectCells(book, "ClnMailOrNotTrn", c.cells);
    }
}

}  // namespace
