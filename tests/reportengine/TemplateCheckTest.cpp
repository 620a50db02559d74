/*
 * Checks that the bands declared in code and the cell texts a report relies on match the
 * demonstration template, with an empty list of messages meaning agreement and one message
 * expected for each difference.
 */
#include "ReportTestSupport.h"

#include "TemplateCheck.h"

#include <gmock/gmock.h>

using namespace reportengine;

TEST(TemplateCheck, TheDemoReportAgreesWithItsTemplate) {
    TEXLReport report;
    reporttest::declareDemoBands(report);
    // Bands are compared with the template's .sheet source, while the fixed cells below are read
    // from the built .xlsx.
    EXPECT_THAT(templates::compareBands(report.Bands(), reporttest::demoSource("Transactions")),
                ::testing::IsEmpty());
    EXPECT_THAT(templates::compareFixedCells(
                    reporttest::demoTemplate(), "Transactions",
                    {{"A3", "Карта"}, {"F3", "Сумма"}, {"G7", "=D7*E7"}, {"A12", "Всего"}}),
                ::testing::IsEmpty());
}

TEST(TemplateCheck, DifferencesAreNamed) {
    TEXLReport report;
    reporttest::declareDemoBands(report);
    // One edit for each kind of band difference: a changed range, a band missing from the report,
    // and one the template lacks.
    report.Bands().FindByDisplayName("MasterData")->SetRange("A6:F6");
    report.Bands().Delete(report.Bands().IndexOf(report.Bands().FindByDisplayName("Summary")));
    report.Bands().CreateBand(TEXLReportBandType::DetailHeader, "A7:G7");
    // The messages may come in any order, but no further ones are allowed.
    EXPECT_THAT(templates::compareBands(report.Bands(), reporttest::demoSource("Transactions")),
                ::testing::UnorderedElementsAre(
                    "MasterData: the report has A6:F6, the template A6:G6",
                    "DetailHeader A7:G7: not declared in " + reporttest::demoSource("Transactions"),
                    "Summary A11:G12: declared in the template, not in the report"));
    EXPECT_THAT(
        templates::compareFixedCells(reporttest::demoTemplate(), "Transactions",
                                     {{"A3", "Клиент"}}),
        ::testing::ElementsAre("A3: the template holds \"Карта\", the report expects \"Клиент\""));
    // With no cells to compare, the missing sheet alone must produce the message.
    EXPECT_THAT(templates::compareFixedCells(reporttest::demoTemplate(), "Nope", {}),
                ::testing::ElementsAre("sheet \"Nope\" is not in " + reporttest::demoTemplate()));
}
