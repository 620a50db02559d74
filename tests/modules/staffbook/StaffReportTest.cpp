// The staff report made from the staff window's report page for the marked members, read back
// cell by cell from the workbook the desktop was asked to show.
#include "ModalReader.h"
#include "StaffTestSupport.h"

#include "framework/LibraryBinding.h"

#include "widgets/TReportSettings.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class StaffReports : public stafftest::StaffTest {
protected:
    void SetUp() override {
        StaffTest::SetUp();
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // Every look at the clock is five seconds later: no run falls within the last one's.
        Window::setClock([t = std::int64_t(0)]() mutable { return t += 5000; });
    }
    void TearDown() override {
        Window::setClock({});
        StaffTest::TearDown();
    }
};

TEST_F(StaffReports, TheStaffReportHasABlockPerMarkedMember) {
    Window* window = openStaff();
    ASSERT_TRUE(window);
    mark(grid(window), {rowOf(window, 4)});
    mark(grid(window), {rowOf(window, 5)});
    window->MainPageControl()->setCurrentWidget(window->TabSheet2());
    ASSERT_EQ(window->ReportCount(), 1);
    window->SetReportChecked(0, true);
    window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
    picture(window, "staffbook-reports.png");
    ModalReader results;
    QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    const std::string book = shownReport();

    // The title, then three rows per member (the rows between the template's bands go), then
    // the legend of the staff numbers.
    const std::pair<const char*, const char*> cells[] = {
        {"A1", "Отчет по персоналу"},
        {"A5", "ADMIN"},
        {"A8", "[4]  Смирнов Глеб Романович"},
        {"B9", "г. Самара, ул. Садовая, 40"},
        {"D9", "Оператор"},
        {"F9", ""},
        {"B10", "3604 456789"},
        {"D10", "29.02.2024 По собственному желанию"},
        {"A11", "[5]  Кузнецова Анна Викторовна"},
        {"B12", "г. Самара, ул. Гагарина, 7"},
        {"D12", "Бухгалтер"},
        {"F12", "Бухгалтерия"},
        {"B13", "3605 567890"},
        {"D13", ""},
        {"A14", "Условные обозначения"},
        {"A15", "[0] - табельный номер сотрудника"},
        {"A16", ""},
    };
    for (const auto& [address, expected] : cells)
        EXPECT_EQ(cell(book, "EMP", address), expected) << address;
}

}  // namespace
