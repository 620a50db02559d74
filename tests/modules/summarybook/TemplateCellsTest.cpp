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
        {"ComPosOfCurrency", {{"H17", "#AMOUNT"}, {"M17", "#ID_SERVICE"}}},
        {"ComTrn2", {{"L9", "#AMOUNT"}, {"S9", "#SEL"}}},
        {"ComPosWorkLine", {{"F15", "#AMOUNT"}, {"K15", "#ID_SERVICE"}}},
        {"ComTrnWorkLine", {{"G15", "#SERVICE_NAME"}, {"I15", "#AMOUNT"}}},
        // The invoice column deleted for the transactions without one; the flag column.
        {"ServicingInvoiceTrn",
         {{"H12", "#AMOUNT"}, {"O12", "#INVOICE_NUM"}, {"Q12", "#ID_SERVICE"}}},
        // The spare column F removed and the service blocks written from G on by the report.
        {"ComCLNT3", {{"B11", "#CLIENT_FULL_NAME"}, {"F11", ""}, {"G11", ""}, {"G7", ""}}},
    };
    for (const auto& [sheet, cells] : sheets)
        EXPECT_EQ(templates::compareFixedCells(book, sheet, cells), std::vector<std::string>{})
            << sheet;
}

}  // namespace
