#pragma once

// The lines a card parameter cursor is listed in (the card reports' card parameters, the client
// reports' card parameters): its rows come by card (ID_KARTY), a row per purse with the card's
// own values on each; a row without a limit name gives way to the card's next row.

#include "reportengine/reportengine_export.h"

#include "db/RowSet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace reportengine {

struct REPORTENGINE_EXPORT CardParamLine {
    std::size_t row = 0;    // the cursor row the line shows
    std::size_t first = 0;  // the card's first row: its days and the card-level values
    std::size_t level = 0;  // where the card type, questions and hours come from: the card's
                            // first row for a row of kind (Q_KIND) 2, else the row itself
    std::int64_t kind = 0;  // the row's Q_KIND
    // "0" or "1" (a line of kind 0 or another) while the card's first row is of kind 0 and names
    // its limit, else empty.
    std::string firstMark;
};

// The cursor's lines in order. A row without a limit name is replaced by the card's next row,
// listed as it is; the card's last row is listed even without a name.
REPORTENGINE_EXPORT std::vector<CardParamLine> cardParamLines(const db::RowSet& rows);

// The values of a line from the card type to the holder, as both reports list them: CARD_TYPE,
// ACTIVE, LIMIT_NAME, ASK_PIN, ASK_PLATENUM, ASK_ODOMETER, MON to SUN ("+" where the card's first
// row's DAYS has a "1"), TIME ("from - to"), the day, week and month use and limits, LIMIT_AIR,
// PURSE_OVERDRAFT, PURSE_BALANCE, PURSE_SCHEM_NAME, LAST_TRANSACTION (the text the report makes
// of it), CARD_ONLINE, PURSE_BALANCE_OFF, LIMIT_OFF, LIMIT_AIR_OFF, Days (the first row's DAYS),
// LIMIT_SERV (LIMIT_TYPE on a line of kind 0, else empty), LIMIT_SERV_FIRST, DERJATEL.
REPORTENGINE_EXPORT std::vector<core::Variant> cardParamValues(const db::RowSet& rows,
                                                               const CardParamLine& line,
                                                               const std::string& lastTransaction);

}  // namespace reportengine
