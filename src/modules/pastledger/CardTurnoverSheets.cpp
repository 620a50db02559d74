// Writes the card turnover's sheet sources (AmountCardBalance.sheet, CardBalance.sheet) into the
// folder given, from the layout the report's code reads (CardTurnoverLayout.h): run by the build
// before the workbook is made.
#include "CardTurnoverLayout.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace pastledger::cardturnover;

// Maps a value's kind to the name of a number style. The names must match the "style money",
// "style count" and "style units" lines that writeSheet puts at the head of the sheet. A kind
// without its own case falls to units, which shows three decimals.
const char* styleOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Money:
            return "money";
        case ValueKind::Count:
            return "count";
        default:
            return "units";
    }
}

// Joins a column letter and a row number into a cell name: "B" and 7 give "B7".
std::string cell(const char* column, int row) {
    return std::string(column) + std::to_string(row);
}

// Writes one area: its heading once, then area.blocks copies of the same block stacked downwards.
// Copy b starts at first + b * rows, so with first = 20 and rows = 3 the third copy (b = 2) starts
// at row 26. With no blocks only the heading is written.
void writeArea(std::ostream& out, const BlockArea& area, bool amountOnly) {
    out << cell(kCaptionColumn, area.headingRow()) << " group = " << area.heading << "\n";
    for (int b = 0; b < area.blocks; ++b) {
        const int top = area.first + b * area.rows;
        // Placeholders the report replaces (or blanks, in a block no purse uses).
        out << cell(kCaptionColumn, top) << " caption = -\n";
        for (const BlockValue& v : area.values) {
            // The test stands before the label, so in the quantities-only sheet a money value
            // loses its label together with its number.
            if (amountOnly && v.kind == ValueKind::Money) continue;
            // A label is optional: a value without one gets just its number cell. The row of a
            // value counts from the top of its block, so 0 is the caption's own row.
            if (v.label) out << cell(v.labelColumn, top + v.row) << " label = " << v.label << "\n";
            out << cell(v.column, top + v.row) << " " << styleOf(v.kind) << " = 0\n";
        }
    }
}

// Writes one whole sheet: styles, column widths, bands, then cells. Both variants share rows and
// bands; with amountOnly the money cells are left out and columns N to Q get width 0. The style
// names used further down must be among those declared here.
void writeSheet(std::ostream& out, const char* name, bool amountOnly) {
    out << "# Card turnover on archived transactions" << (amountOnly ? ", quantities only" : "")
        << ": written by the build from CardTurnoverLayout.h.\n"
        << "sheet " << name << "\n\n"
        << "style title font=\"Arial\" size=12 bold\n"
           "style info font=\"Arial\" size=10\n"
           "style head font=\"Arial\" size=9 bold border=thin fill=D9D9D9 wrap halign=center\n"
           "style group font=\"Arial\" size=10 bold\n"
           "style caption font=\"Arial\" size=9 bold\n"
           "style label font=\"Arial\" size=9\n"
           "style text font=\"Arial\" size=9 border=thin\n"
           "style date font=\"Arial\" size=9 border=thin numfmt=\"dd.mm.yyyy hh:mm\"\n"
           "style units font=\"Arial\" size=9 numfmt=\"#,##0.000\"\n"
           "style money font=\"Arial\" size=9 numfmt=\"#,##0.00\"\n"
           "style count font=\"Arial\" size=9 numfmt=\"#,##0\"\n"
           "style dunits font=\"Arial\" size=9 border=thin numfmt=\"#,##0.000\"\n"
           "style dmoney font=\"Arial\" size=9 border=thin numfmt=\"#,##0.00\"\n\n";
    const std::pair<const char*, int> widths[] = {
        {"A", 2},  {"B", 22}, {"C", 22}, {"D", 12}, {"E", 26}, {"F", 2},
        {"G", 13}, {"H", 26}, {"I", 22}, {"J", 2},  {"K", 13}, {"L", 20},
        {"M", 13}, {"N", 11}, {"O", 13}, {"P", 11}, {"Q", 13}, {"R", 2}};
    // The search looks for the column's name as a substring of "NOPQ", which is a plain membership
    // test as long as the names are single letters.
    for (const auto& [column, width] : widths) {
        const bool money = std::string("NOPQ").find(column) != std::string::npos;
        // A money column is given width 0 instead of being dropped, so the columns after it keep
        // their letters and one layout serves both sheets.
        out << "column " << column << " " << (amountOnly && money ? 0 : width) << "\n";
    }
    // The group bands nest client, card and purse, each header naming the field it groups by. The
    // row ranges come from the layout's constants, so moving a row there moves its band as well.
    // Summary runs down to kServiceLinesRow, which holds the service line styled at the end.
    out << "\nband Title " << kTitle << "\n"
        << "band GroupHeader1 A" << kClientRow << ":R" << kClientRow + 1 << " ID_CLIENT\n"
        << "band GroupFooter1 A" << kClientFooterFirst << ":R" << kClientFooterLast << "\n"
        << "band GroupHeader2 A" << kCardRow << ":R" << kCardRow << " ID_CARD\n"
        << "band GroupFooter2 A" << kCardFooterRow << ":R" << kCardFooterRow << "\n"
        << "band GroupHeader3 A" << kPurseRow << ":R" << kPurseRow << " ID_CURRENCY\n"
        << "band GroupFooter3 A" << kPurseFooterFirst << ":R" << kPurseFooterLast << "\n"
        << "band MasterData A" << kDetailRow << ":R" << kDetailRow << "\n"
        << "band Summary A" << kSummaryFirst << ":R" << kServiceLinesRow << "\n\n";
    out << "A1 title = #Title\nA2 info = #DateCaption\nA3 info = #Emitent\nA4 info = #UserName\n";
    const std::pair<const char*, const char*> heads[] = {
        {"B", "Дата"},     {"C", "Операция"}, {"D", "Схема"},           {"E", "ТО"},
        {"H", "Адрес ТО"}, {"I", "Услуга"},   {"M", "Кол-во"},          {"N", "Цена"},
        {"O", "Сумма"},    {"P", "Скидка"},   {"Q", "Сумма со скидкой"}};
    for (const auto& [column, text] : heads) {
        if (amountOnly && std::string("NOPQ").find(column) != std::string::npos) continue;
        out << cell(column, kHeadRow) << " head = " << text << "\n";
    }
    out << cell("A", kClientRow) << " group = #CLIENT_NAME\n";
    for (int row : {kCardRow, kCardSecondRow}) {
        out << cell("B", row) << " caption = Карта:\n"
            << cell("C", row) << " caption = #GRAF_NUM\n"
            << cell("E", row) << " label = #OWNER\n";
    }
    for (int row : {kPurseRow, kPurseFirstRow}) {
        out << cell("B", row) << " caption = Кошелек:\n"
            << cell("C", row) << " caption = #CURRENCY\n";
    }
    // Each text is a style and a field, put after the cell name as it stands: "M" becomes "M<row>
    // dunits = #AMOUNT". The styles dunits and dmoney have the number formats of units and money
    // plus a thin border.
    const std::pair<const char*, const char*> detail[] = {{"B", "date = #DATEOF"},
                                                          {"C", "text = #OPERATION"},
                                                          {"D", "text = #SCHEME"},
                                                          {"E", "text = #POS_FULL_NAME"},
                                                          {"H", "text = #POS_ADDRESS"},
                                                          {"I", "text = #SERVICE"},
                                                          {"M", "dunits = #AMOUNT"},
                                                          {"N", "dmoney = #PRICE"},
                                                          {"O", "dmoney = #BEFORE_SUMPRICE"},
                                                          {"P", "dmoney = #DISCONT"},
                                                          {"Q", "dmoney = #AFTER_SUMPRICE"}};
    for (const auto& [column, text] : detail) {
        if (amountOnly && std::string("NOPQ").find(column) != std::string::npos) continue;
        out << cell(column, kDetailRow) << " " << text << "\n";
    }
    // The list holds pointers, so the areas are not copied just to be walked through.
    for (const BlockArea* area :
         {&kCardServiceArea, &kCardArea, &kClientServiceArea, &kAllCardsArea, &kClientArea})
        writeArea(out, *area, amountOnly);
    out << cell("L", kSummaryFirst) << " group = Итого по услугам:\n";
    for (const char* column : kServiceLineColumns) {
        // Turned into a string first, because comparing two const char* would compare addresses
        // and not letters.
        const bool name = std::string(column) == "L";
        const bool money = !name && std::string(column) != "M";
        if (amountOnly && money) continue;
        // These cells get a style but no value: L is a label, M a quantity in units, and the other
        // columns are money.
        out << cell(column, kServiceLinesRow) << " "
            << (name    ? "label"
                : money ? "money"
                        : "units")
            << "\n";
    }
}

}  // namespace

// Exits with 0 when both sheets are written, 1 when one cannot be written and 2 on a wrong
// argument count. The folder must already exist, since opening a file does not create it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: cardturnover_sheets <folder>\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    for (const auto& [name, amountOnly] : {std::pair{kSheet, false}, {kAmountOnlySheet, true}}) {
        std::ofstream out(folder / (std::string(name) + ".sheet"));
        writeSheet(out, name, amountOnly);
        // A file that did not open shows up here too, because its stream stays failed through the
        // writes. The first failure ends the run, so a later sheet is not attempted.
        if (!out) {
            std::cerr << "cardturnover_sheets: cannot write " << name << ".sheet\n";
            return 1;
        }
    }
    return 0;
}
