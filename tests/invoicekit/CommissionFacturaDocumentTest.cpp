// The commission invoice on both servers: the commission services' lines only, its number from
// its own counter (none taken without lines), the issuer as consignor, the seller and
// signatories from the settings, and the electronic signature.

#include "DocumentFixture.h"
#include "StandInFixture.h"

#include "invoicekit/documents/TdmCommissionFactura.h"

#include "framework/LibraryBinding.h"
#include "framework/PickerlibInt.h"
#include "ini/IniFile.h"
#include "ini/LocalFolders.h"

#include <QTemporaryDir>

#include <regex>

using namespace invoicekit;
using namespace invoicekit::test;

namespace schematest {
namespace {

// The signature must match the function exported by the library, because the entry is looked up by
// name and the compiler cannot check it.
typedef void (*ReleaseCacheFn)();

// Thirty blanks and a no-break space, given as its two UTF-8 bytes. The first test expects this in
// D25, where no manager's name is set.
const std::string kSignLine = std::string(30, ' ') + "\xC2\xA0";

class CommissionFactura : public StandInTest {
protected:
    // This static function hides the one of the base class, which therefore has to be called
    // explicitly. The library's folder is set once, before any test looks up an entry.
    static void SetUpTestSuite() {
        StandInTest::SetUpTestSuite();
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
    }
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        core::MessageService::install(boxes);
        host::DesktopService::setInstance(&desktop);
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path root = dir.path().toStdString();
        // All local folders point to the temporary directory, so the Settings.ini written by
        // setting() is used in place of the machine's own settings.
        ini::LocalFolders::setOverride(ini::LocalFolders{root, root, root});
        setting("CommisSellerName", "АО «Комиссионер»");
        setting("CommisBuhFIO", "Иванова И.И.");
        setting("CommisManagerProxy", "по доверенности № 1");
        setting("CommisBuhProxy", "по доверенности № 2");
        setting("HideGoodsSellerResolver", "0");
        // The card service is sold on commission.
        session_.execute("INSERT INTO COMMISSION_SERVICE (ID_SERVICE) VALUES (42)");
    }
    void TearDown() override {
        // The release runs before the folders and the base fixture are taken down, so that the
        // next test does not start with parameters cached in this one.
        framework::Pickerlib().entry<ReleaseCacheFn>("ReleaseParamDMCache")();
        ini::LocalFolders::setOverride(std::nullopt);
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
        StandInTest::TearDown();
    }
    // Writes one key to the temporary Settings.ini. Tests call it again to add to or replace the
    // values from SetUp, and have to do so before invoice() builds the document.
    void setting(const char* key, const char* value) {
        ini::IniFile(dir.filePath("Settings.ini").toStdString())
            .writeString("FACT_SETTINGS", key, value);
    }
    // Builds the commission invoice on the fixture. Without lines, the card service 42 is removed
    // first; it is the service SetUp registers for commission, so nothing is left to invoice. Each
    // call with lines takes a number from the counter.
    DocumentRef<ICommissionFactura> invoice(bool withLines = true) {
        auto doc = russianDocument<ICommissionFactura, TdmCommissionFactura>(
            "GetCommissionFacturaInterface");
        doc->SetParamSession(&session_, kSchema);
        doc->SetSession(&session_);
        doc->SetSchema(kSchema);
        setUpOnFixture(*doc.get());
        if (!withLines) {
            data::MemTable& lines = *doc->GetTrnDS();
            // The cursor moves on only when nothing was deleted. After a deletion the next record
            // takes the current place, and a further step would skip it.
            for (lines.first(); !lines.eof();)
                if (lines.fieldByName("ID_USLUGI").asString() == "42")
                    lines.deleteRecord();
                else
                    lines.next();
        }
        doc->Build();
        return doc;
    }
    // The counter in "Э<issuer><branch>-<counter>".
    static int counterOf(const std::string& number, const std::string& prefix) {
        // The whole number must match, so "Э000101-12" with the prefix "Э000101" gives 12. A
        // mismatch is reported as a failure and returns -1, which spares stoi an empty match.
        std::smatch m;
        EXPECT_TRUE(std::regex_match(number, m, std::regex(prefix + "-([0-9]+)"))) << number;
        return m.empty() ? -1 : std::stoi(m[1]);
    }

    QTemporaryDir dir;
    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
    host::RecordingDesktopService desktop;
};

}  // namespace

TEST_F(CommissionFactura, OnlyCommissionLinesWithItsOwnNumberTheIssuerAndTheSettingsSigners) {
    auto doc = invoice();
    EXPECT_EQ(doc->GetVersion(), 1);
    // The card service of client 1 (236, VAT 36) and of client 2 (118, VAT 18).
    auto& object = documentOf<TdmCommissionFactura>(doc);
    EXPECT_EQ(object.FDS()->recordCount(), 2);
    // Total 236 + 118 = 354, VAT 36 + 18 = 54, and the difference, 300, is the sum without VAT.
    EXPECT_DOUBLE_EQ(doc->GetS4(), 354);
    EXPECT_DOUBLE_EQ(doc->GetS5b(), 54);
    EXPECT_DOUBLE_EQ(doc->GetS5a(), 300);
    const std::string number = doc->GetFactParams().FactNum;
    // The result is not needed: the call checks the prefix and the form of the number.
    counterOf(number, "Э000101");
    const auto workbook = savedWorkbook(*doc.get(), "commission");
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "Factura");
    expectCells(s, {{3, "A", "СЧЕТ-ФАКТУРА № " + number + " от 31 марта 2024г."},
                    {7, "A", "Продавец: АО «Комиссионер»"},
                    {10, "A",
                     "Грузоотправитель и его адрес: Общество с ограниченной ответственностью "
                     "\"Тессарон\", Москва, ул. Примерная, 1"},
                    {22, "A", "Обслуживание карты"},
                    {22, "K", 236.0},
                    {23, "K", "=SUM(K22)"},
                    {25, "B", ""},
                    {25, "D", kSignLine},
                    {25, "K", "Иванова И.И."},
                    {26, "A", "по доверенности № 1"},
                    {26, "G", "по доверенности № 2"},
                    {28, "A", ""}});
    // A second build takes the next number.
    doc->Build();
    // Build replaces the number in the document's parameters, so the first one was kept in a
    // variable before the sheet was compared with it.
    EXPECT_EQ(counterOf(doc->GetFactParams().FactNum, "Э000101"), counterOf(number, "Э000101") + 1);
}

TEST_F(CommissionFactura, SignedElectronicallyTheHandwrittenSignaturesGo) {
    // Both settings add to those of SetUp. The accountant's name and the two proxies are still in
    // the file, so the empty cells in rows 25 and 26 show that the signature suppresses them.
    setting("CommisENumber", "1");
    setting("CommisManagerFIO", "Петров П.П.");
    auto doc = invoice();
    EXPECT_TRUE(documentOf<TdmCommissionFactura>(doc).CommissionParams().ENumber);
    const auto workbook = savedWorkbook(*doc.get(), "commission-signed");
    expectCells(workbook.sheet(0), {{25, "D", "Петров П.П."},
                                    {25, "G", ""},
                                    {25, "K", ""},
                                    {26, "A", ""},
                                    {26, "G", ""},
                                    {28, "A", "Электронная подпись"}});
}

TEST_F(CommissionFactura, WithoutCommissionLinesNoNumberIsTakenAndNothingIsSaved) {
    // The numbers taken before and after the empty invoice must be neighbours; a gap would mean
    // that the empty one used up a number.
    const int first = counterOf(invoice()->GetFactParams().FactNum, "Э000101");
    auto empty = invoice(/*withLines=*/false);
    EXPECT_TRUE(empty->IsEmpty());
    // The fixture's own number stays in place when none is taken from the counter.
    EXPECT_EQ(empty->GetFactParams().FactNum, "17");
    // A value other than empty, so that the check below proves that Save clears it.
    std::string saved = "before";
    const std::string out = scratchFolder("commission-empty");
    EXPECT_FALSE(empty->Save((out + "/commission.xls").c_str(), saved, false));
    EXPECT_EQ(saved, "");
    EXPECT_TRUE(std::filesystem::is_empty(out));
    EXPECT_EQ(counterOf(invoice()->GetFactParams().FactNum, "Э000101"), first + 1);
}

TEST_F(CommissionFactura, AnIssuerMissingFromTheListLeavesTheCallersConsignor) {
    // No issuer 9 is in the list, yet the number still follows the installation, with the prefix
    // changing from "Э000101" to "Э000901". Only the consignor falls back to the one in the
    // caller's parameters.
    session_.execute("UPDATE INSTALLATION SET EMITENT = 9");
    auto doc = invoice();
    counterOf(doc->GetFactParams().FactNum, "Э000901");
    const auto workbook = savedWorkbook(*doc.get(), "commission-no-issuer");
    EXPECT_EQ(workbook.sheet(0).displayText(10, 1),
              "Грузоотправитель и его адрес: АЗС №1, Москва, МКАД 1 км");
}

}  // namespace schematest
