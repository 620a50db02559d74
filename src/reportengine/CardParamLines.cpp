/*
 * Lists a card parameter cursor in two steps: cardParamLines picks the rows to show, card by card,
 * and cardParamValues reads the values of one such line. A line holds row indexes and no data of
 * the cursor beyond the kind, so both calls need the same unchanged row set.
 */
#include "CardParamLines.h"

namespace reportengine {

namespace {

// Null reads as empty text, so a null limit name counts as no name.
std::string textOf(const db::RowSet& rows, std::size_t r, const char* column) {
    const core::Variant& v = rows.value(r, column);
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace

std::vector<CardParamLine> cardParamLines(const db::RowSet& rows) {
    auto card = [&](std::size_t r) { return rows.value(r, "ID_KARTY").toInt64(); };
    auto named = [&](std::size_t r) { return !textOf(rows, r, "LIMIT_NAME").empty(); };
    std::vector<CardParamLine> lines;
    std::size_t r = 0;
    while (r < rows.size()) {
        const std::size_t first = r;
        // Settled once per card: when its first row has no limit name, every line of the card
        // keeps an empty mark.
        const bool markable = rows.value(first, "Q_KIND").toInt64() == 0 && named(first);
        for (; r < rows.size() && card(r) == card(first); ++r) {
            // Steps over one row at most and does not test the next one's name. For one card with
            // rows 5 (named), 6 (unnamed) and 7 (named), the lines show 5 and 7.
            if (!named(r) && r + 1 < rows.size() && card(r + 1) == card(first)) ++r;
            CardParamLine line;
            line.row = r;
            line.first = first;
            line.kind = rows.value(r, "Q_KIND").toInt64();
            line.level = line.kind == 2 ? first : r;
            if (markable) line.firstMark = line.kind != 0 ? "1" : "0";
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace reportengine

namespace reportengine {

std::vector<core::Variant> cardParamValues(const db::RowSet& rows, const CardParamLine& line,
                                           const std::string& lastTransaction) {
    const std::size_t r = line.row, level = line.level;
    auto v = [&](const char* column) { return rows.value(r, column); };
    const std::string days = textOf(rows, line.first, "DAYS");
    // The result has 33 elements for every line; an empty value still takes its place, so the
    // positions never shift.
    std::vector<core::Variant> values = {rows.value(level, "ONLINE_CARDTYPE"),
                                         v("ACTIVE"),
                                         v("LIMIT_NAME"),
                                         rows.value(level, "ASK_PIN"),
                                         rows.value(level, "ASK_PLATENUM"),
                                         rows.value(level, "ASK_ODOMETER")};
    // Days beyond the end of a short text stay empty: "10" marks Monday alone.
    for (std::size_t d = 0; d < 7; ++d)
        values.emplace_back(std::string(d < days.size() && days[d] == '1' ? "+" : ""));
    values.emplace_back(textOf(rows, level, "TIME_FROM") + " - " + textOf(rows, level, "TIME_TO"));
    for (const char* column :
         {"DAILY_CURRENT", "WEEKLY_CURRENT", "MONTHLY_CURRENT", "DAILY_LIMIT", "WEEKLY_LIMIT",
          "MONTHLY_LIMIT", "LIMIT_AIR", "PURSE_OVERDRAFT", "PURSE_BALANCE", "PURSE_SCHEM_NAME"})
        values.push_back(v(column));
    values.emplace_back(lastTransaction);
    for (const char* column : {"CARD_ONLINE", "PURSE_BALANCE_OFF", "LIMIT_OFF", "LIMIT_AIR_OFF"})
        values.push_back(v(column));
    values.emplace_back(days);
    values.emplace_back(line.kind == 0 ? textOf(rows, r, "LIMIT_TYPE") : std::string());
    values.emplace_back(line.firstMark);
    values.push_back(v("DERJATEL"));
    return values;
}

}  // namespace reportengine
