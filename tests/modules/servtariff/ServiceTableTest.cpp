// The module's side of the service contract as the launcher reads it: two services in their
// order, their rights and report tables, identifiers in any letter case, the not-found box.
#include "ServiceTable.h"

namespace {

// The identifiers are compared as exact text in the service list, so their upper case matters
// there. Lookups by identifier ignore case.
constexpr const char* kTariffsServiceId = "824B91B5-0B44-4663-A17F-43ECCAA3FBCE";
constexpr const char* kClientsServiceId = "32341421-1D79-4D1C-A644-8EDB7F3B80EE";

class ServtariffServices : public support::ServiceTableTest {
protected:
    ServtariffServices() : ServiceTableTest("Servtariff.so") {}
};

// The vector comparisons fix the order as well as the content, so a reordered right or report
// fails here. Of the tariffs service's eight rights, just the count and the last name are checked.
TEST_F(ServtariffServices, TwoServicesWithTheirRightsAndReportTables) {
    EXPECT_EQ(module->services(), (std::vector<std::string>{kTariffsServiceId, kClientsServiceId}));
    EXPECT_EQ(module->attributes(kTariffsServiceId).name, "Тарифы сервисного обслуживания");
    EXPECT_EQ(module->attributes(kClientsServiceId).description, "Клиенты сервисного обслуживания");
    EXPECT_EQ(module->attributes(kClientsServiceId).iconName, "CLIENT");
    EXPECT_EQ(rights(kTariffsServiceId).size(), 8u);
    EXPECT_EQ(rights(kTariffsServiceId).back(), "Создание/удаление СФ");
    EXPECT_EQ(rights(kClientsServiceId),
              (std::vector<std::string>{"Проведение компенсации", "Создание/удаление СФ"}));
    EXPECT_EQ(reportNames(kTariffsServiceId),
              (std::vector<std::string>{"Состояние тарифа", "Закрепленные клиенты",
                                        "Списания за СО", "Отмененные списания за СО"}));
    EXPECT_EQ(reportNames(kClientsServiceId),
              (std::vector<std::string>{"Списания за СО", "Отмененные списания за СО",
                                        "Непроведенные списания за СО"}));
    // The list shows a short name while the description spells the service out, so the two texts
    // are checked apart.
    EXPECT_EQ(module->reportList(kClientsServiceId).at(2).description,
              "Непроведенные списания за сервисное обслуживание");
    EXPECT_TRUE(boxes->messages.empty());
}

TEST_F(ServtariffServices, IdentifiersInLowerCaseAreFoundAndUnknownOnesAnswerTheBox) {
    std::string lower = kClientsServiceId;
    // The cast keeps tolower defined, since a negative char would be outside its range.
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(rights(lower).size(), 2u);
    EXPECT_EQ(reportNames(lower).size(), 3u);
    // Checked before the unknown identifier is tried, so the single message counted below can come
    // from that lookup alone.
    EXPECT_TRUE(boxes->messages.empty());
    EXPECT_TRUE(rights("00000000-0000-0000-0000-000000000000").empty());
    // An ASSERT, because the next line indexes messages[0] and must not run on an empty list.
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_NE(boxes->messages[0].text.find("00000000-0000-0000-0000-000000000000"),
              std::string::npos);
}

}  // namespace
