// The module's side of the service contract as the launcher reads it: five services in their
// order, their rights and report tables, identifiers in any letter case, the not-found box.
#include "ServiceTable.h"

namespace {

// Upper-case spelling matters here: the first test compares these strings exactly with what the
// module lists, and the second derives its lower-case identifier from one of them.
constexpr const char* kTariffs = "59BE1079-D141-43F2-8F81-A480D1A721FF";
constexpr const char* kInfo = "26C16714-95A1-4C30-8E0B-4D45CDAA78E1";
constexpr const char* kPostponed = "CD64D8D2-2668-4164-9D2F-ABAC378DE528";
constexpr const char* kReports = "781BC376-4EB8-43A9-9EA9-7A68D224ED95";
constexpr const char* kCorrections = "35074B18-8B40-4B9F-9584-AC0286627513";

class RebateplansServices : public support::ServiceTableTest {
protected:
    RebateplansServices() : ServiceTableTest("Rebateplans.so") {}
};

TEST_F(RebateplansServices, FiveServicesWithTheirRightsAndReportTables) {
    // Vector equality pins both count and order, so a sixth service or two swapped ones fail.
    EXPECT_EQ(module->services(),
              (std::vector<std::string>{kTariffs, kInfo, kPostponed, kReports, kCorrections}));
    EXPECT_EQ(module->attributes(kCorrections).name, "Тарифы скидок - поправки по времени");
    EXPECT_EQ(module->attributes(kCorrections).iconName, "ICO_DIS_PERPAR");
    EXPECT_EQ(rights(kTariffs),
              (std::vector<std::string>{"Добавление тарифа", "Изменение тарифа",
                                        "Проведение компенсации", "Удаление тарифа"}));
    EXPECT_TRUE(rights(kInfo).empty());
    // An empty rights list alone would not tell an empty table from an absent one, hence this
    // second check.
    EXPECT_FALSE(module->accessTableMissing(kInfo)) << "a table that ends at once";
    EXPECT_TRUE(rights(kReports).empty());
    EXPECT_EQ(rights(kCorrections).size(), 3u);
    // The time corrections answer with the tariff reports' table; the information has none.
    EXPECT_EQ(reportIds(kCorrections), reportIds(kReports));
    // The equality above would also hold for two empty lists; the count rules that out.
    EXPECT_EQ(reportIds(kReports).size(), 3u);
    EXPECT_TRUE(reportIds(kInfo).empty());
    EXPECT_EQ(module->reportList(kTariffs).at(2).description,
              "\"Оборот по эмитентам/ТО\" либо \"Оборот по эмитентам/ТО и услугам\"");
    // Shows that the empty lists for kInfo came without a not-found box.
    EXPECT_TRUE(boxes->messages.empty());
}

TEST_F(RebateplansServices, IdentifiersInLowerCaseAreFoundAndUnknownOnesAnswerTheBox) {
    std::string lower = kCorrections;
    // The cast keeps std::tolower defined where char is signed; digits and hyphens pass through
    // unchanged.
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(rights(lower).size(), 3u);
    // Has to precede the unknown identifier, whose lookup adds the single message counted below.
    EXPECT_TRUE(boxes->messages.empty());
    EXPECT_TRUE(reportIds("00000000-0000-0000-0000-000000000000").empty());
    // ASSERT stops the test here, so messages[0] is not read from an empty list.
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_NE(boxes->messages[0].text.find("00000000-0000-0000-0000-000000000000"),
              std::string::npos);
}

}  // namespace
