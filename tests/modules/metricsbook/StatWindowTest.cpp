// The statistical reports window driven as a person drives it: its report page, parameter pages
// and their rules, and the refusals of its dispatcher.
#include "ModalReader.h"
#include "StatTestSupport.h"

#include "host/RecordingDesktopService.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class StatWindow : public stattest::StatTest {
protected:
    template <class T>
    T* find(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Selects the report of that caption on the report page, as a click on it does.
    void choose(framework::ReportWindow* window, const char* caption) {
        const auto items = window->RepItemBox()->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << caption;
        window->RepItemBox()->setCurrentItem(items.front());
    }
};

// The window reads no list: it opens on its report page with the twenty-eight reports, those that
// heed the staff's rights to clients on light green, each with its parameter page and period.
TEST_F(StatWindow, OpensOnTheReportPageWithEveryReportAndItsPeriod) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->MainPageControl()->isTabVisible(0));
    EXPECT_EQ(window->MainPageControl()->currentWidget(), window->TabSheet2());
    EXPECT_FALSE(window->ReportSettings1()->frame()->CurrentRecordVisible())
        << "no record to report on";
    ASSERT_EQ(window->ReportCount(), 28);
    EXPECT_EQ(window->RepItemBox()->item(3)->background().color(), QColor(0xBB, 0xFF, 0xBB));
    EXPECT_EQ(window->RepItemBox()->item(0)->background().style(), Qt::NoBrush);
    struct Row {
        const char* report;
        bool period;
        std::string format;  // of the period selectors, the Russian interface's
    };
    const std::string date = "dd.MM.yyyy";
    const std::string dateTime = "dd.MM.yyyy H:mm:ss";
    const Row rows[] = {{"Статистика по картам", true, dateTime},
                        {"Должники", false, {}},
                        {"Оборот по категориям с учетом смен на терминале", true, date},
                        {"Договора клиентов с истекающим сроком действия", true, date},
                        {"Условная прибыль компании от не обслужившихся карт", false, {}}};
    for (const Row& row : rows) {
        choose(window, row.report);
        EXPECT_EQ(!window->Panel5()->isHidden(), row.period) << row.report;
        EXPECT_EQ(window->ParamPageControl()->currentIndex(), window->RepItemBox()->currentRow());
        if (!row.format.empty()) {
            EXPECT_EQ(window->ScrollDateTime()->Format().toStdString(), row.format) << row.report;
        }
    }
    picture(window, "metricsbook-window.png");
    choose(window, "Должники-2");
    picture(window, "metricsbook-debtors2.png");
    // The other pages with parameters, for the documentation.
    for (int report : {0, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 15, 17, 20, 22, 24, 25, 27}) {
        window->RepItemBox()->setCurrentRow(report);
        picture(window, ("metricsbook-page" + std::to_string(report) + ".png").c_str());
    }
}

// A report without a period runs whatever the hidden period says; one with a period refuses an
// inverted one.
TEST_F(StatWindow, OnlyAReportWithAPeriodIsRefusedForAnInvertedOne) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 4, 1));
    window->ScrollDateTime()->setEndDate(core::DateTime::fromDate(2024, 3, 1));
    choose(window, "Карты эмитента");
    EXPECT_FALSE(runFromReportPage(window, "Карты эмитента").empty());
    EXPECT_TRUE(messages().messages.empty());
    const std::size_t shown = desktop().calls().size();
    choose(window, "Статистика по картам");
    window->SetReportChecked(0, true);
    window->SetReportChecked(16, false);
    ModalReader results;
    QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
    EXPECT_EQ(desktop().calls().size(), shown);
    EXPECT_FALSE(messages().messages.empty());
}

// The questionnaire statistics and answers need a question; without one they say so and make
// nothing.
TEST_F(StatWindow, AQuestionnaireReportWithoutAQuestionIsRefused) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    for (const char* report : {"Статистика по анкетам клиентов", "Ответы по анкетам клиентов"}) {
        messages().messages.clear();
        const std::size_t shown = desktop().calls().size();
        for (int i = 0; i < window->ReportCount(); ++i)
            window->SetReportChecked(i, window->RepItemBox()->item(i)->text() == report);
        static std::int64_t clock = 1'000'000'000;
        framework::TDecoratedMainBaseForm_1::setClock([] { return clock += 5000; });
        ModalReader results;
        QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        framework::TDecoratedMainBaseForm_1::setClock({});
        EXPECT_EQ(desktop().calls().size(), shown) << report;
        ASSERT_FALSE(messages().messages.empty()) << report;
        EXPECT_NE(messages().messages.front().text.find(report), std::string::npos)
            << messages().messages.front().text;
    }
}

// The rules between the controls of the pages.
TEST_F(StatWindow, ThePagesControlsFollowEachOther) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    auto* onlyTotals = find<QCheckBox>(window, "chkShowOnlyItog");
    auto* issuerTotals = find<QCheckBox>(window, "CheckBoxTotalEmit");
    auto* services = find<QCheckBox>(window, "chkDetailServices");
    EXPECT_FALSE(services->isEnabled());
    onlyTotals->setChecked(true);
    EXPECT_TRUE(issuerTotals->isChecked());
    EXPECT_FALSE(issuerTotals->isEnabled());
    EXPECT_TRUE(services->isEnabled());
    onlyTotals->setChecked(false);
    EXPECT_TRUE(issuerTotals->isEnabled());
    EXPECT_FALSE(services->isEnabled());

    auto* issuers = find<widgets::TEditPanel>(window, "edpEmit");
    EXPECT_FALSE(issuers->isEnabled());
    find<QRadioButton>(window, "RadioGroupEmitItem1")->setChecked(true);
    EXPECT_TRUE(issuers->isEnabled());

    auto* leaveOut = find<QCheckBox>(window, "chbDebitors2NoShowNotWorkingClients");
    auto* apart = find<QCheckBox>(window, "chbDebitors2SeparateNotWorkClients");
    apart->setChecked(true);
    leaveOut->setChecked(true);
    EXPECT_FALSE(apart->isChecked());
    EXPECT_FALSE(apart->isEnabled());
    leaveOut->setChecked(false);
    EXPECT_TRUE(apart->isEnabled());
    EXPECT_FALSE(find<widgets::TEditPanel>(window, "edpClientGroupFull")->isEnabled());
    find<QCheckBox>(window, "chkGroupCln")->setChecked(true);
    EXPECT_TRUE(find<widgets::TEditPanel>(window, "edpClientGroupFull")->isEnabled());

    find<QRadioButton>(window, "rgCardOrClientItem2")->setChecked(true);
    EXPECT_FALSE(find<widgets::TEditPanel>(window, "edpCardList")->isEnabled());
    EXPECT_TRUE(find<widgets::TEditPanel>(window, "edpClienList")->isEnabled());
    EXPECT_FALSE(find<widgets::TScrollDateTime>(window, "scrdtBeginCardPeriod")->isEnabled());
    find<QCheckBox>(window, "cbBeginCardPeriod")->setChecked(true);
    EXPECT_TRUE(find<widgets::TScrollDateTime>(window, "scrdtBeginCardPeriod")->isEnabled());
}

// The earliest last service the conditional-profit report proposes follows the date and term.
TEST_F(StatWindow, TheLastServiceLimitFollowsTheDateAndTheTerm) {
    framework::ReportWindow* window = openStat();
    ASSERT_TRUE(window);
    auto* date = find<widgets::TDateTimeSelector>(window, "dtsDateOf");
    auto* length = find<QSpinBox>(window, "sedPeriodLength");
    auto* unit = find<QComboBox>(window, "cbxPeriodMeasurement");
    auto* proposed = find<widgets::TDateTimeSelector>(window, "dtpDateBegin");
    struct Row {
        int length;
        int unit;  // 0 days, 1 months, 2 years
        core::DateTime expected;
    };
    // Each proposal is made afresh: the limit of the one before (2 months: 15.01.2012) does
    // not cut the next (2 days, the unit alone changed).
    const Row rows[] = {{6, 1, core::DateTime::fromDate(2011, 8, 15)},
                        {2, 1, core::DateTime::fromDate(2011, 12, 15)},
                        {2, 0, core::DateTime::fromDate(2012, 2, 13)},
                        {1, 2, core::DateTime::fromDate(2011, 2, 15)},
                        {6, 1, core::DateTime::fromDate(2011, 8, 15)}};
    date->setDate(core::DateTime::fromDate(2012, 3, 15));
    for (const Row& row : rows) {
        unit->setCurrentIndex(row.unit);
        length->setValue(row.length);
        EXPECT_EQ(proposed->Date(), row.expected) << row.length << " of unit " << row.unit;
    }
    EXPECT_EQ(length->minimum(), 1);
    EXPECT_EQ(length->maximum(), 1000);
}

}  // namespace
