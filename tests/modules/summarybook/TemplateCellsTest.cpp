// The cells of the built workbook ComReport.xlsx that the turnover reports' code relies on: the
// technical columns that choose money or quantity formats, the columns a report hides or deletes,
// and the cells a report writes itself.
#include "TemplateCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<std::string, std::string>>;

TEST(SummaryTemplates, CellsTheReportsRelyOn) {
    const std::string book = std::string(TESS_BIN_DIR) + "/ComReport.xlsx";
    const std::vector<std::pair<std::string, Cells>> sheets = {
        // The point-of-sale columns hidden without point-of-sale detail; D15 written then.
        {"ComPosGrpPOS",
         {{"D15", ""},
          {"E15", "#POS_FULL_NAME"},
          {"F15", "#POS_ADDRESS"},
          {"G15", "#BEFORE_SUMPRICE"},
          {"I15", "#AFTER_SUMPRICE"}}},
        // The flag column K, the service's name and quantity (whose totals may be emptied), the
        // client's lines by service and the model row of the run's totals.
        {"ComPos",
         {{"K15", "#ID_SERVICE"},
          {"E15", "#SERVICE"},
          {"F15", "#AMOUNT"},
          {"F17", "#SUM(AMOUNT)"},
          {"F22", "#SUM(AMOUNT)"},
          {"F44", "#SUM(AMOUNT)"},
          {"E24", "#DS.SERVICE_1"},
          {"E38", "#DS.SERVICE_15"},
          {"E42", "##DS_TotalSRV.service"}}},
        {"ComPosPrice",
         {{"K15", "#ID_SERVICE"},
          {"D15", "#SERVICE"},
          {"E15", "#AMOUNT"},
          {"E19", "#SUM(AMOUNT)"},
          {"E44", "#SUM(AMOUNT)"},
          {"D24", "#DS.SERVICE_1"},
          {"D42", "##DS_TotalSRV.service"}}},
        {"ComPosPriceExtraRep", {{"I9", "#ID_SERVICE"}, {"E9", "#AMOUNT"}}},
        // The flag column M, the quantities whose totals may be emptied, the column G hidden.
        {"ComPrice",
         {{"M14", "#ID_SERVICE"},
          {"F14", "#AMOUNT"},
          {"G14", "#BEFORE_PRICE"},
          {"F16", "#SUM(AMOUNT)"},
          {"F17", "#SUM(AMOUNT)"},
          {"F20", "#SUM(AMOUNT)"},
          {"F22", "#SUM(AMOUNT)"}}},
        {"ComPosExtra",
         {{"L9", "#ID_SERVICE"},
          {"F9", "#AMOUNT"},
          {"F10", "#SUM(AMOUNT)"},
          {"F12", "#SUM(AMOUNT)"}}},
        // The flag column M, the quantity, the models of the turnover by service of a group (row
        // 25), a client (34) and the report (43), the point of sale's column hidden.
        {"ComPosGrpUslPOS",
         {{"M16", "#ID_SERVICE"},
          {"G16", "#AMOUNT"},
          {"E15", "#POS_FULL_NAME"},
          {"F25", "##DS_SrvTotalGrPos.SERVICE"},
          {"F34", "##DS_SrvTotalOfClnt.SERVICE"},
          {"F43", "##DS_2.SERVICE"}}},
        {"ComPosGrpUslPricePOS",
         {{"M16", "#ID_SERVICE"},
          {"F16", "#AMOUNT"},
          {"D15", "#POS_FULL_NAME"},
          {"E25", "##DS_SrvTotalGrPos.SERVICE"},
          {"E34", "##DS_SrvTotalOfClnt.SERVICE"},
          {"E43", "##DS_2.SERVICE"}}},
        // The flag column L of the rows and of the price's and service's footers, the quantity
        // (whose totals may be emptied), the client's lines and the model of the run's totals.
        {"ComCardTotalPrice",
         {{"L16", "#ID_SERVICE"},
          {"L18", "#ID_SERVICE"},
          {"L20", "#ID_SERVICE"},
          {"D16", "#SERVICE"},
          {"E16", "#AMOUNT"},
          {"E23", "#SUM(AMOUNT)"},
          {"E51", "#SUM(AMOUNT)"},
          {"D30", "#CAPTION_CLIENT"},
          {"D31", "#DS.SERVICE_1"},
          {"D45", "#DS.SERVICE_15"},
          {"D49", "##DS_TotalSRV.service"}}},
        // The flag column O, the quantity in H, the point of sale's column E hidden, the models
        // of the turnover by service of a group (row 30), a client (40) and the report (47).
        {"ComGrpCardTotalPricePOS",
         {{"O17", "#ID_SERVICE"},
          {"O19", "#ID_SERVICE"},
          {"O21", "#ID_SERVICE"},
          {"H17", "#AMOUNT"},
          {"E13", "#POS_FULL_NAME"},
          {"G30", "##DS_SrvTotalGrPos.SERVICE"},
          {"G40", "##DS_SrvTotalOfClnt.SERVICE"},
          {"G47", "##DS_2.SERVICE"}}},
        {"ComPosOfCurrency", {{"H17", "#AMOUNT"}, {"M17", "#ID_SERVICE"}}},
        {"ComTrn2", {{"L9", "#AMOUNT"}, {"S9", "#SEL"}}},
        // The flag column A, the quantity, the service names of the breakdowns, the card
        // number's column deleted, the columns hidden; the holder cleared in the card's header.
        {"ComTrn",
         {{"A15", "#SEL"},
          {"E15", "#CARDGRAFNUM"},
          {"F15", "#CARD_OWNER"},
          {"I15", "#POS_ADDRESS"},
          {"J15", "#CURRENCY_NAME"},
          {"K15", "#POS_PRICE_IN_CURRENCY"},
          {"M15", "#POS_CURRENCY"},
          {"N22", "#CAPTION_CLIENT"},
          {"N23", "#ClientServices.SERVICE_1"},
          {"N37", "#ClientServices.SERVICE_15"},
          {"P37", "#ClientServices.AMOUNT_15"},
          {"N40", "#SERVICE_1"},
          {"P54", "#AMOUNT_15"}}},
        // The flag column V, the service names of the breakdowns in I, the quantity in K.
        {"ComTrn3",
         {{"V15", "#SEL"},
          {"V17", "#MAX(SEL)"},
          {"I15", "#SERVICE_NAME"},
          {"K15", "#AMOUNT"},
          {"I23", "#DS.SERVICE_1"},
          {"I37", "#DS.SERVICE_15"},
          {"I42", "#SERVICE_1"},
          {"K56", "#AMOUNT_15"}}},
        {"ComTrnCardDetail",
         {{"A15", "#SEL"},
          {"A17", "#MAX(SEL)"},
          {"F11", "#CARD_OWNER"},
          {"H15", "#POS_ADDRESS"},
          {"I15", "#CURRENCY_NAME"},
          {"J15", "#POS_PRICE_IN_CURRENCY"},
          {"L15", "#POS_CURRENCY"},
          {"O15", "#AMOUNT"},
          {"M23", "#ClientServices.SERVICE_1"},
          {"O40", "#AMOUNT_1"},
          {"M54", "#SERVICE_15"}}},
        {"ComPosWorkLine", {{"F15", "#AMOUNT"}, {"K15", "#ID_SERVICE"}}},
        // The flag column K of the rows and the service's footer, the quantity in G, the fields
        // the dictionary would hide read from DS.
        {"ComTrnWorkLine_2",
         {{"K19", "#SERVICE_ID"},
          {"K21", "#MAX(SERVICE_ID)"},
          {"G19", "#AMOUNT"},
          {"C16", "#DS.SERVICE_NAME"},
          {"C19", "#DS.CARDGRAFNUM"}}},
        {"ComTrnWorkLine", {{"G15", "#SERVICE_NAME"}, {"I15", "#AMOUNT"}}},
        // The invoice column deleted for the transactions without one; the flag column.
        {"ServicingInvoiceTrn",
         {{"H12", "#AMOUNT"}, {"O12", "#INVOICE_NUM"}, {"Q12", "#ID_SERVICE"}}},
        // The client totals for two periods: the flag columns deleted after the build, the
        // cell that becomes the opening balances of both periods.
        {"TotalBalanceForPeriod", {{"M12", "#ID_Usl"}, {"M15", "#ID_Usl"}, {"E18", "Period1"}}},
        {"TotalBalanceForPeriod_TotalOnly", {{"M13", "#ID_Usl"}, {"M15", "#ID_Usl"}}},
        {"TotalBalanceForPeriodPlusSelect", {{"S12", "#ID_Usl"}, {"S16", "#ID_Usl"}}},
        {"TBForPeriodPS_TO", {{"T13", "#ID_Usl"}, {"T15", "#ID_Usl"}}},
        // The spare column F removed and the service blocks written from G on by the report.
        {"ComCLNT3", {{"B11", "#CLIENT_FULL_NAME"}, {"F11", ""}, {"G11", ""}, {"G7", ""}}},
    };
    for (const auto& [sheet, cells] : sheets)
        EXPECT_EQ(templates::compareFixedCells(book, sheet, cells), std::vector<std::string>{})
            << sheet;
}

}  // namespace
