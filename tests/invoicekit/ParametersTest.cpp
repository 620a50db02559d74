// A document's invoice parameters as the operating centre's configuration overrides them, on
// both servers.

#include "InvoicekitTestSupport.h"
#include "StandInFixture.h"

#include "core/Error.h"
#include "core/Format.h"

using namespace invoicekit;
using namespace invoicekit::test;

namespace schematest {
namespace {

// An UPDATE of a name that PARAM does not hold changes no row and raises no error, and the row
// count is not looked at here. A mistyped name therefore shows up only as a failed expectation
// later. Nothing is committed either, so the document has to read through the same session.
void setParam(db::Session& s, const char* name, const std::string& value) {
    s.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = :N", {{"V", value}, {"N", name}});
}

// Chosen to differ from what the tests put in PARAM: "caller" against "12", false against "1". An
// expectation on such a field can pass only if the configuration replaced the caller's value.
sFactParams callersValues() {
    sFactParams p;
    p.FactNum = "9";
    p.UseManagerByProxy = false;
    p.ManagerByProxyNum = "caller";
    p.ProxyDocText = "caller";
    p.UseAdditionalSignatories = true;
    p.UKR_ShowVatColumn = false;
    return p;
}

}  // namespace

TEST_F(StandInTest, DocumentParametersComeFromTheConfiguration) {
    const core::DateTime proxyDate = core::DateTime::fromDate(2004, 3, 17);
    const core::DateTime noDate = core::DateTime::fromDate(1980, 1, 1);
    setParam(session_, "USE_MANAGER_BY_PROXY", "1");
    setParam(session_, "MANAGER_BY_PROXY_NUM", "12");
    setParam(session_, "MANAGER_BY_PROXY_NAME", "Сидоров");
    setParam(session_, "PROXY_DOC_TEXT", "Доверенность");
    setParam(session_, "SHOW_MANAGER_IN_FACT", "1");
    // The date is stored as a serial number written in the Russian locale. A written date such as
    // "17.03.2004", like an empty text, is expected to give 1 January 1980. For the signatories
    // only "1" means true: "2" is false, as "0" is, although the caller asked for true.
    struct Case {
        std::string dateText;
        core::DateTime date;
        std::string signatories;
        bool useSignatories;
    } cases[] = {
        {core::FloatToStr(proxyDate.serial(), core::FormatSettings::ruRU()), proxyDate, "1", true},
        {"17.03.2004", noDate, "2", false},
        {"", noDate, "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateText);
        setParam(session_, "MANAGER_BY_PROXY_DATE", c.dateText);
        setParam(session_, "USE_ADDITIONAL_SIGNATORIES", c.signatories);
        auto doc = testDocument();
        doc->SetParamSession(&session_, kSchema);
        doc->SetFactParams(callersValues());
        const sFactParams p = doc->GetFactParams();
        EXPECT_EQ(p.FactNum, "9");  // the caller's own
        EXPECT_TRUE(p.UseManagerByProxy);
        EXPECT_EQ(p.ManagerByProxyNum, "12");
        EXPECT_EQ(p.ManagerByProxyName, "Сидоров");
        EXPECT_EQ(p.ManagerByProxyDate, c.date);
        EXPECT_EQ(p.ProxyDocText, "Доверенность");
        EXPECT_TRUE(p.ShowManagerInFact);
        EXPECT_TRUE(p.UKR_ShowVatColumn);  // Settings.ini's default
        EXPECT_EQ(p.UseAdditionalSignatories, c.useSignatories);
        doc->Build();
        // Position 0 means the line begins with the proxy text and a space. In the second case the
        // stored text is itself "17.03.2004", so its absence shows that the line uses the parsed
        // date, not the raw parameter.
        const std::string line = objectOf(doc).ProxyText(p.ManagerByProxyNum, p.ManagerByProxyDate);
        EXPECT_EQ(line.find("Доверенность "), 0u) << line;
        EXPECT_EQ(line.find("17.03.2004") != std::string::npos, c.date == proxyDate) << line;
    }
}

TEST_F(StandInTest, AParameterSessionIsBoundOnceAndAWrongOneIsRefused) {
    setParam(session_, "PROXY_DOC_TEXT", "Доверенность");
    auto doc = testDocument();
    doc->SetParamSession(&session_, kSchema);
    doc->SetParamSession(&session_, kSchema);  // a second binding does not prefix twice
    doc->SetFactParams(callersValues());
    EXPECT_EQ(doc->GetFactParams().ProxyDocText, "Доверенность");

    // PARAM still holds the proxy text at this point, yet a document without a parameter session
    // must return the caller's values unchanged, field for field.
    auto unbound = testDocument();
    unbound->SetFactParams(callersValues());
    EXPECT_EQ(unbound->GetFactParams(), callersValues());

    // The refused null session must leave the document as if never bound: it still takes
    // parameters and gives them back untouched.
    auto wrong = testDocument();
    EXPECT_THROW(wrong->SetParamSession(nullptr, kSchema), core::Error);
    wrong->SetFactParams(callersValues());
    EXPECT_EQ(wrong->GetFactParams(), callersValues());
}

}  // namespace schematest
