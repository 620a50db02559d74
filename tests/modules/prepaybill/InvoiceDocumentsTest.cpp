// An account's VAT invoice and waybill as the invoice run makes them: a new invoice registered in
// the sales book with its container and linked to the account in one commit, its files saved;
// a number the year has already, an account without a line, and an invoice only shown leave the
// database as it was. The seed's accounts (schema/seed/PrepaymentSeed.cpp): 3 by sale lines
// (firm 3, 523.00 + 4064.55 = 4587.55), 4 by contract without a line; sales-book item 2 is
// No. 1000 of 2024.

#include "PayableTestSupport.h"

#include "DocumentSaving.h"
#include "PayableDocument.h"

#include "framework/TFilesForEMail.h"

#include <filesystem>

namespace {

using prepaybill::InvoiceRun;
using prepaybill::kSaveInvoice;
using prepaybill::kSaveWaybill;
using prepaybill::TdmexlReportGenerate;

class PrepaybillInvoice : public PayableActions {
protected:
    void SetUp() override {
        PayableActions::SetUp();
        bindInvoiceDocuments();
    }
    std::string folder() {
        const auto dir = processFolder("prepaybill-invoice");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir.string();
    }
    // Makes account `id`'s invoice numbered `number`; the lines it used.
    int make(std::int64_t id, int type, int number, bool isCreate, bool& notUnique) {
        TdmexlReportGenerate generator(windowSession(), schematest::kSchema, core::Variant(id), 1,
                                       type, {});
        InvoiceRun run{.number = number,
                       .prefix = "СФ",
                       .prefDivider = "-",
                       .invoiceDate = core::DateTime::fromDate(2024, 3, 20),
                       .docFlags = kSaveInvoice | kSaveWaybill,
                       .saveFlags = kSaveInvoice | kSaveWaybill,
                       .isCreate = isCreate,
                       .savedFiles = files,
                       .addresses = addresses,
                       .fileNamePattern = folder() + "/sf_%s.xlsx",
                       .email = "buh@firm3",
                       .mailQueue = &queue};
        return generator.MakeInvoiceDocuments(run, notUnique);
    }
    std::string invoiceOf(std::int64_t account) {
        return committed(
            "SELECT COALESCE(CAST(S.FACTNUM AS VARCHAR(20)), '-') || '|' || "
            "COALESCE(S.NUM_PREFIX, '') || '|' || CAST(ROUND(S.S_4 * 100) AS INTEGER) || '|' || "
            "(SELECT COUNT(*) FROM DOC_BLOB B WHERE B.OWNER_KIND = 'SALEBOOK_ITEM' AND "
            "B.OWNER_ID = S.ID) FROM PBL_ACCOUNT_NOTE N JOIN SALEBOOK_ITEM S ON S.ID = "
            "N.ID_INVOICE WHERE N.ID_ACCOUNT = " +
            std::to_string(account));
    }
    std::vector<std::string> files, addresses;
    framework::TFilesForEMail queue;
};

// A new invoice: its item in the sales book with the account's total and its stored container,
// the account linked to it, all seen by another workstation at once; the invoice and the waybill
// saved under the number, each with the client's address.
TEST_F(PrepaybillInvoice, ANewInvoiceIsRegisteredLinkedAndSaved) {
    ASSERT_TRUE(accountsPage());
    bool notUnique = true;
    EXPECT_EQ(make(3, 2, 7001, true, notUnique), 2);
    EXPECT_FALSE(notUnique);
    EXPECT_EQ(invoiceOf(3), "7001|СФ|458755|1");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(std::filesystem::path(files[0]).filename(), "sf_7001.xlsx");
    EXPECT_EQ(std::filesystem::path(files[1]).filename(), "sf_7001-waybill.xlsx");
    EXPECT_EQ(addresses, (std::vector<std::string>{"buh@firm3", "buh@firm3"}));
    for (const std::string& f : files) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}

// What makes no invoice leaves the sales book and the account as they were: a number the year
// has already (refused as not unique), an account without a priced line, and an invoice only
// shown, which is still built but neither registered nor saved.
TEST_F(PrepaybillInvoice, NothingIsRegisteredWithoutANewInvoice) {
    ASSERT_TRUE(accountsPage());
    auto s = otherSession();
    {
        db::Transaction t(*s);
        s->execute("UPDATE PARAM SET VALUE = '1' WHERE NAME = 'CHECK_UNIQUE_SF_NUM'");
        if (s->scalar("SELECT COUNT(*) FROM PARAM WHERE NAME = 'CHECK_UNIQUE_SF_NUM'").toInt64() ==
            0)
            s->execute("INSERT INTO PARAM (NAME, VALUE) VALUES ('CHECK_UNIQUE_SF_NUM', '1')");
        t.commit();
    }
    const std::string items = "SELECT COUNT(*) FROM SALEBOOK_ITEM";
    const std::string before = committed(items);
    struct Case {
        const char* what;
        std::int64_t account;
        int type;
        int number;
        bool isCreate;
        int lines;
        bool notUnique;
    };
    const Case cases[] = {
        {"number taken", 3, 2, 1000, true, 0, true},
        {"no line", 4, 3, 7002, true, 0, false},
        {"only shown", 3, 2, 1000, false, 2, false},
    };
    for (const Case& c : cases) {
        bool notUnique = !c.notUnique;
        EXPECT_EQ(make(c.account, c.type, c.number, c.isCreate, notUnique), c.lines) << c.what;
        EXPECT_EQ(notUnique, c.notUnique) << c.what;
        EXPECT_EQ(committed(items), before) << c.what;
        EXPECT_EQ(invoiceOf(c.account), "") << c.what;
    }
    EXPECT_TRUE(files.empty());
}

}  // namespace
