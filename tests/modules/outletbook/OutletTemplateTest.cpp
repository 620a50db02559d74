#include "TemplateCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The cells of POSOCRep.xlsx that the reports' code finds by address: the address cells it
// empties, the helper column A whose "1" gives the money service its cost format, the service
// names compared with the money service's, the first line of the totals by service.
TEST(OutletTemplate, HoldsTheCellsTheReportsFindByAddress) {
    const std::string book = std::string(TESS_BIN_DIR) + "/POSOCRep.xlsx";
    const std::pair<const char*, std::vector<std::pair<std::string, std::string>>> sheets[] = {
        {"Service",
         {{"N9", "#address"}, {"I14", "#SERVICE_NAME"}, {"J14", "#AMOUNT"}, {"I27", "#SERVICE_1"}}},
        {"PriceGroup", {{"K9", "#address"}, {"A13", "#ID_SERVICE"}, {"F13", "#AMOUNT"}}},
        {"Clnt", {{"A15", "#ID_SERVICE"}, {"F31", "##DS_2.SERVICE"}}},
        {"ClntFE", {{"A15", "#ID_SERVICE"}}},
        {"ClntTrn", {{"A16", "#ID_SERVICE"}, {"F31", "##DS_2.SERVICE"}}},
        {"ClntTrnFE", {{"A16", "#ID_SERVICE"}, {"F32", "##DS_2.SERVICE"}}},
        {"Clnt2", {{"A17", "#ID_SERVICE"}, {"F33", "##DS_2.SERVICE"}}},
        {"Clnt2FE", {{"E15", "#SERVICE_NAME"}}},
        {"Clnt2Trn", {{"A16", "#ID_SERVICE"}, {"F31", "##DS_2.SERVICE"}}},
        {"Clnt2TrnFE", {{"A16", "#ID_SERVICE"}, {"F32", "##DS_2.SERVICE"}}},
        {"LockedEmitents", {{"B7", "АЗС"}, {"C9", "#adress"}}},
        {"Clnt4", {{"B7", "АЗС"}, {"D13", "#SERVICE_NAME"}, {"E13", "#AMOUNT"}}},
        // The service in E and the price in H, as the columns deleted before the build count.
        {"PosEmtBalance", {{"C13", "#adress"}, {"E13", "#SERVICE_NAME"}, {"H13", "#PRICE"}}},
        {"ServiceGood", {{"F14", "#SERVICE_NAME"}, {"J14", "#AMOUNT"}, {"L14", "#AFTER_PRICE"}}},
        {"TariffOfTerminal", {{"F12", "#PRICE"}, {"G12", "#Date_Begin_Price"}}},
        {"POSLineService", {{"A9", "#ID_SERVICE"}, {"D7", "#abrPOS"}, {"F9", "#AMOUNT"}}},
        {"POSPostponedAdd", {{"A14", "#ID_SERVICE"}, {"A16", "#ID_SERVICE"}, {"I14", "#AMOUNT"}}},
        {"PosGrpClnGrp", {{"D13", "#SERVICE_NAME"}, {"F13", "#AMOUNT"}}},
        // The pattern column of the points of sale's columns.
        {"QuantitySalesAtPos", {{"C10", "#day_number"}, {"D10", "#service_name"}, {"F7", ""}}},
        // The blocks inserted under each footer's caption, and the service's id in F.
        {"TurnOverCard",
         {{"F12", "#ID"},
          {"B14", "#CaptionItogByPOS"},
          {"C15", "##DS_3.SERVICE_NAME"},
          {"B17", "#CaptionItogByGrPOS"},
          {"C18", "##DS_3.SERVICE_NAME"},
          {"B20", "#CaptionItog"},
          {"C21", "##DS_3.SERVICE_NAME"}}},
        {"ActRevise",
         {{"B12", "#SERVICE_NAME"},
          {"C13", "#SUM(AMOUNT)"},
          {"B22", "##DS_2.SERVICE"},
          {"C23", "#SUM(AMOUNT)"},
          {"C25", "#TrnTotal"}}},
        {"SERVTERM", {{"E15", "#SERVICE_NAME"}, {"F15", "#AMOUNT"}}},
        {"PriceTerm", {{"E13", "#SERVICE_NAME"}, {"F13", "#AMOUNT"}, {"H13", "#PRICE"}}},
        // The quantity in J, the summary's service lines from row 19 with their names in I.
        {"Crediting",
         {{"A14", "#ID_SERVICE"},
          {"A16", "#ID_SERVICE"},
          {"J14", "#AMOUNT"},
          {"I19", "#SERVICE_1"},
          {"I33", "#SERVICE_15"},
          {"M14", "#CARDOPERGRAFNUM"},
          {"N14", "#EMISSION"}}},
        {"EXLOperCardReport", {{"A15", "#ID_SERVICE"}, {"G15", "#CREDIT"}, {"H15", "#DEBET"}}},
        // The totals by service laid at row 23; the card holder in I.
        {"ClntServTrn",
         {{"A14", "#ID_SERVICE"},
          {"K14", "#AMOUNT"},
          {"I14", "#CARD_HOLDER"},
          {"H23", "##DS_2.SERVICE"}}},
        // The address cells, the terminal's columns O:P, the summary's names in J.
        {"POSServiceTrn",
         {{"Q9", "#address"},
          {"Q11", "#address"},
          {"A16", "#ID_SERVICE"},
          {"N16", "#AMOUNT"},
          {"O16", "#TERMINAL_PRICE"},
          {"P16", "#TERMINAL_SUMPRICE"},
          {"K16", "#OWNER_NAME"},
          {"J28", "#SERVICE_1"},
          {"J42", "#SERVICE_15"}}},
        // The service columns' lines of a point of sale (22 to 38) and of the report (40 to 54).
        {"POSEmitService",
         {{"A15", "#ID_SERVICE"},
          {"G15", "#AMOUNT"},
          {"F22", "#CaptionPOS"},
          {"F23", "#DS.SERVICE_1"},
          {"F37", "#DS.SERVICE_15"},
          {"F40", "#SERVICE_1"},
          {"F54", "#SERVICE_15"}}},
        // The first service's column F, the one after it G.
        {"CLNTKIND", {{"B14", "#CLIENT_FULL_NAME"}, {"F14", ""}, {"B26", "#GroupFirm"}}},
        {"CLNTKINDPRE", {{"B14", "#CLIENT_FULL_NAME"}, {"F14", ""}, {"B27", "#GroupPRV"}}},
        // The row pattern of the summary at E32:M32, the columns deleted by the page.
        {"ServTurnSchemesCut",
         {{"A16", "#ID_SERVICE"},
          {"A18", "#ID_SERVICE"},
          {"J16", "#AMOUNT"},
          {"H18", "#SCHEME_NAME"},
          {"I16", "#PRICE"},
          {"E32", "##DS_2.SERVICE_NAME"},
          {"M32", "##DS_2.SERVICE"}}},
    };
    for (const auto& [sheet, cells] : sheets)
        EXPECT_EQ(templates::compareFixedCells(book, sheet, cells), std::vector<std::string>{})
            << sheet;
}

// The marks of the agent forms: the services go in from column C with their value columns
// beside it, the parenthesised and formula cells stand past row 1 and column A.
TEST(OutletTemplate, HoldsTheAgentFormsMarks) {
    const std::string book = std::string(TESS_BIN_DIR) + "/AgentRep_OC.xlsx";
    for (const char* sheet : {"Form2", "Agent4"})
        EXPECT_EQ(templates::compareFixedCells(book, sheet,
                                               {{"C22", "VAL_SUMMARY:Итого"},
                                                {"F17", "VAL2:#AgentSumNDS"},
                                                {"B18", "Вознаграждение агента без НДС"}}),
                  std::vector<std::string>{})
            << sheet;
    // The services' blocks repeated after the build, in the summary rows the code counts from
    // the sheet's end.
    EXPECT_EQ(templates::compareFixedCells(book, "Agent5", {{"F16", "##ServiceDS.UslName"}}),
              std::vector<std::string>{});
    EXPECT_EQ(templates::compareFixedCells(book, "Agent6", {{"H19", "##cdsServiceDS.UslName"}}),
              std::vector<std::string>{});
}

}  // namespace
