// The agent report's decoding on any cursor: each line of the input is a row, its "|"-separated
// fields the cursor's columns in order; an empty field is null, a field starting with "#" a
// number as strtod reads it (so infinities, NaN and huge values reach the decoding), any other
// a text. A cursor it cannot decode may only end in core::Error. Its findings are kept in
// regressions/ and replayed by the tests.

#include "AgentReportDecoding.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kColumns[] = {
        "DATEOF",         "CARDGRAFNUM",  "POS_FULL_NAME",   "TERMINAL",      "POS_ADDRESS",
        "ID_SERVICE",     "SERVICE_NAME", "ID_CURRENCY",     "CURRENCY_NAME", "OPERATION",
        "AMOUNT",         "BEFORE_PRICE", "BEFORE_SUMPRICE", "AFTER_PRICE",   "AFTER_DISCOUNT",
        "AFTER_SUMPRICE", "CARD_OWNER"};
    std::vector<db::Column> columns;
    for (const char* name : kColumns) columns.push_back({name});
    db::RowSet cursor(columns);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(in, line)) {
        db::Row row(columns.size());
        std::size_t field = 0, start = 0;
        while (field < row.size()) {
            const std::size_t end = std::min(line.find('|', start), line.size());
            const std::string text = line.substr(start, end - start);
            if (text.size() > 1 && text[0] == '#')
                row[field] = core::Variant(std::strtod(text.c_str() + 1, nullptr));
            else if (!text.empty())
                row[field] = core::Variant(text);
            ++field;
            if (end >= line.size()) break;
            start = end + 1;
        }
        cursor.append(std::move(row));
    }
    try {
        for (const bool holder : {false, true})
            vatinvoice::decodeAgentReport(cursor, core::Variant(std::int64_t(960)), "Вектор",
                                          holder);
    } catch (const core::Error&) {
    }
    return 0;
}
