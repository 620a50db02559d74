// The general reports window driven as a person drives it: the catalogue by rights, the client
// filters, the parameter pages and their rules, the dispatch by catalogue row.
#include "SummaryTestSupport.h"

namespace summarytest {
namespace {

class SummaryWindow : public SummaryTest {};

TEST_F(SummaryWindow, OpensWithTheClientsOfTheChosenKind) {
    Window* window = openSummary();
    ASSERT_TRUE(window);
    EXPECT_EQ(fixtureRows(window->grid()), (std::vector<std::string>{"[901] Альфа"}));
}

}  // namespace
}  // namespace summarytest
