// The summary of totals per service of the transaction reports: fifteen lines at most, the
// services beyond the fourteenth folded into "Прочие", written into numbered variables.
#include "ServiceSummary.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using issuerbook::ServiceSummary;

// The variables a summary writes, by name.
std::map<std::string, std::string> variables(const ServiceSummary& summary) {
    std::map<std::string, std::string> out;
    // The formatter returns a bare number, so the plus expected on positive values, as in "+20",
    // comes from fill itself.
    summary.fill([&](const std::string& name, const std::string& value) { out[name] = value; },
                 [](double v) {
                     char text[32];
                     // %g keeps six significant digits: 2425 prints whole, but 1234567 would come
                     // out as 1.23457e+06, so keep the totals of new cases short.
                     std::snprintf(text, sizeof text, "%g", v);
                     return std::string(text);
                 });
    return out;
}

// `services` services (ids 1 ..), one unit at 10.00 each, then the extra rows of the case.
ServiceSummary summaryOf(int services,
                         std::vector<std::pair<std::int64_t, std::vector<double>>> extra = {}) {
    // The names prefix the numbered variables, as in AMOUNT_1, and each add lists its values in
    // this same order.
    ServiceSummary summary({"AMOUNT", "SUMPRICE"});
    for (int id = services; id >= 1; --id)  // added out of order: lines keep service order
        summary.add(id, "S" + std::to_string(id), {1.0, 10.0});
    // Each extra needs at least two values, since both are read by index without a check.
    for (auto& [id, values] : extra)
        summary.add(id, "S" + std::to_string(id), {values[0], values[1]});
    // Folding comes after the last add, so that it sees every service.
    summary.collapse("Прочие");
    return summary;
}

TEST(ServiceSummary, FoldsTheServicesBeyondTheFourteenthIntoOneLine) {
    struct Case {
        const char* what;
        ServiceSummary summary;
        std::size_t lines;
        const char* line15;  // SERVICE_15
        const char* amount15;
        const char* sum15;
    };
    // The fold sums each column on its own: in the third case 1 - 1 gives "0" and 10 + 5 gives
    // "+15", while in the fourth 2 - 2 and 10 - 10 leave nothing to show.
    const Case cases[] = {
        {"fourteen services: no others line", summaryOf(14), 14, "", "", ""},
        {"sixteen: the two highest ids folded", summaryOf(16), 15, "Прочие", "+2", "+20"},
        {"the folded quantities cancel out, the money does not: the line stays",
         summaryOf(14, {{15, {1, 10}}, {16, {-1, 5}}}), 15, "Прочие", "0", "+15"},
        {"every folded sum is 0: no line", summaryOf(14, {{15, {2, 10}}, {16, {-2, -10}}}), 14, "",
         "", ""},
        {"folded sums below zero keep their sign", summaryOf(14, {{15, {-3, -30}}}), 15, "Прочие",
         "-3", "-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.summary.lines().size(), c.lines);
        std::map<std::string, std::string> v = variables(c.summary);
        // operator[] yields an empty string for a missing name, so "" here matches both a variable
        // never written and one written empty.
        EXPECT_EQ(v["SERVICE_15"], c.line15);
        EXPECT_EQ(v["AMOUNT_15"], c.amount15);
        EXPECT_EQ(v["SUMPRICE_15"], c.sum15);
        EXPECT_EQ(v["SERVICE_1"], "S1");
        EXPECT_EQ(v["ID_SERVICE_14"], "14");
        // The folded line carries 999999999 in place of a service id.
        EXPECT_EQ(v["ID_SERVICE_15"], c.lines == 15 ? "999999999" : "");
    }
}

TEST(ServiceSummary, WritesPositiveValuesWithAPlusAndLeavesEmptySlotsEmpty) {
    ServiceSummary summary({"AMOUNT", "SUMPRICE", "POS_PRICE"});
    // Two adds with the same id merge into one line: 40 + 10 = 50 and 1940 + 485 = 2425.
    summary.add(5, "АИ-92", {40.0, 1940.0, std::nullopt});
    summary.add(5, "АИ-92", {10.0, 485.0, std::nullopt});
    summary.add(3, "Деньги", {-2.0, 0.0, std::nullopt});
    summary.collapse("Прочие");
    std::map<std::string, std::string> v = variables(summary);
    const std::pair<const char*, const char*> expected[] = {
        {"SERVICE_1", "Деньги"}, {"ID_SERVICE_1", "3"},  {"AMOUNT_1", "-2"},
        {"SUMPRICE_1", "0"},     {"SERVICE_2", "АИ-92"}, {"AMOUNT_2", "+50"},
        {"SUMPRICE_2", "+2425"}, {"POS_PRICE_2", ""},    {"SERVICE_3", ""},
        {"AMOUNT_3", ""},        {"ID_SERVICE_15", ""}};
    for (auto [name, value] : expected) EXPECT_EQ(v[name], value) << name;
}

}  // namespace
