// The agent report on both servers: the period as "dd.mm.yyyy", lines without dates taking the
// period's, and the heads' positions, signature lines and names side by side.

#include "DocumentFixture.h"
#include "StandInFixture.h"

#include "invoicekit/documents/TTJobAct_EXL_Rep.h"

using namespace invoicekit;
using namespace invoicekit::test;

namespace schematest {
namespace {

using core::DateTime;

class AgentReport : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        core::MessageService::install(boxes);
        host::DesktopService::setInstance(&desktop);
    }
    void TearDown() override {
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
        StandInTest::TearDown();
    }
    DocumentRef<IAgent> report(const char* heads) {
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = 'USE_ADDITIONAL_SIGNATORIES'",
                         {{"V", std::string(heads)}});
        auto doc = russianDocument<IAgent, TTJobAct_EXL_Rep>("GetAgentInterface");
        doc->SetParamSession(&session_, kSchema);
        setUpOnFixture(*doc.get());
        doc->Build();
        return doc;
    }

    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
    host::RecordingDesktopService desktop;
};

}  // namespace

TEST_F(AgentReport, ThePeriodAndTheLinesDatesAndTheHeadsSideBySide) {
    // One head with a ground, one without.
    session_.execute("UPDATE SIGNATORY SET PROXY = NULL WHERE ID = 2");
    auto doc = report("1");
    EXPECT_EQ(doc->GetVersion(), 10);
    EXPECT_TRUE(doc.query<IJobAct>());
    auto& object = documentOf<TTJobAct_EXL_Rep>(doc);
    const std::string job = object.SignatoryColumnText(1);
    const std::string sign = object.SignatoryColumnText(2);
    const std::string name = object.SignatoryColumnText(3);
    EXPECT_EQ(job,
              "Заместитель директора\n(Доверенность № 5 от 10.01.2024)\nКоммерческий директор");
    EXPECT_EQ(sign, "__________\n\n__________");
    EXPECT_EQ(name, "/Иванов И.И./\n\n/Кузнецов К.К./");
    const auto workbook = savedWorkbook(*doc.get(), "agent");
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "JobAct");
    // The client's header repeats the title's row: the sheet's rows print one lower.
    expectCells(s, {{5, "A", "за период с 01.03.2024 по 31.03.2024"},
                    {13, "A", 1.0},
                    {13, "B", "Бензин АИ-92"},
                    {13, "C", DateTime::fromDate(2024, 3, 1).serial()},
                    {15, "A", 3.0},
                    {24, "B", job},
                    {24, "D", sign},
                    {24, "F", name}});
    EXPECT_EQ(s.rowBreaks().size(), 2u);

    // The configuration's switch off: no heads, whatever the caller's parameters say.
    auto plain = report("0");
    const auto without = savedWorkbook(*plain.get(), "agent-no-heads");
    expectCells(without.sheet(0), {{24, "B", ""}, {24, "D", ""}, {24, "F", ""}});
}

}  // namespace schematest
