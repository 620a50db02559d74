// An account's printed document as the window makes it: its priced lines, the dictionary of its
// sheet, the two stored BLOBs that print it again unchanged, and the filled sheet. The seed's
// accounts (schema/seed/PrepaymentSeed.cpp): 1 by amount (20 000, firm 1, with its invoice), 3 by
// sale lines (10 l at 52.30 and 50 l at 82.95 less 2 %), 4 by contract without a line.

#include "PayableTestSupport.h"

#include "PayableDocument.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Rounding.h"
#include "settings/LocalSettings.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <filesystem>

namespace {

using prepaybill::DocumentSettings;
using prepaybill::TdmexlReportGenerate;

class PayableDocument : public PayableActions {
protected:
    // A generator of the account document over the window's session.
    std::unique_ptr<TdmexlReportGenerate> document(std::int64_t id, int type, int kind = 0,
                                                   DocumentSettings settings = {}) {
        return std::make_unique<TdmexlReportGenerate>(windowSession(), schematest::kSchema,
                                                      core::Variant(id), kind, type, settings);
    }
    // Account 3's document made and stored, as the window stores it.
    void storeAccount3() {
        db::Transaction work(windowSession());
        auto d = document(3, 2);
        ASSERT_EQ(d->FillAccountLines(true), 2);
        d->FillDocumentDictionary();
        d->StoreDictionary();
        d->SaveStoredDocument();
        work.commit();
    }
    // The fixture's own changes, committed by another workstation.
    void prepare(const std::vector<std::string>& statements) {
        auto s = otherSession();
        db::Transaction t(*s);
        for (const std::string& sql : statements) s->execute(sql);
        t.commit();
    }
    static std::string line(data::DataSet& ds) {
        std::string out;
        for (const char* f :
             {"rec_num", "SERVICE_ID", "SERVICE_NAME", "SERVICE_UNIT", "QUANTITY_SOLD", "PRICE",
              "AMOUNT_WITH_DISCOUNT", "AMOUNT_VAT", "amount_without_vat", "NDS", "PRICE_VAT"}) {
            const core::Variant v = ds.fieldByName(f).value();
            out += (out.empty() ? "" : "|") + (v.isNull() ? std::string("-") : v.toString());
        }
        return out;
    }
    static std::vector<std::string> lines(data::DataSet& ds) {
        std::vector<std::string> out;
        for (ds.first(); !ds.eof(); ds.next()) out.push_back(line(ds));
        return out;
    }
    static std::string value(TdmexlReportGenerate& d, const char* name) {
        const reportengine::TEXLReportField* f = d.Dictionary().FindField(name);
        return f ? f->ValueAsString : "<none>";
    }
};

// The lines as the sheet lists them: the VAT within each amount, the price with VAT only where
// there is a quantity, the text of a line by contract from the client's contract; an account
// without a priced line has none.
TEST_F(PayableDocument, TheLinesAreReadWithTheirVatAndTheirSheet) {
    ASSERT_TRUE(accountsPage());  // the rights of the window's mode
    prepare({"UPDATE CLIENT SET DOGOVOR = 'Д-15' WHERE ID = 1 AND WHO = 0"});
    struct Case {
        std::int64_t account;
        int type;
        const char* sheet;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {3,
         2,
         "selling_account",
         {"1|257|Бензин АИ-95|л|10|52.3|523|87.17|435.83|20%|52.3",
          "2|258|Дизельное топливо|л|50|82.95|4064.55|677.43|3387.12|20%|81.29"}},
        {1, 0, "account", {"1|256|Предоплата|руб.|0|0|20000|3333.33|16666.67|20%|-"}},
        {4, 3, "selling_by_contract", {}},
    };
    for (const Case& c : cases) {
        auto d = document(c.account, c.type);
        EXPECT_EQ(d->SheetName(), c.sheet) << c.account;
        EXPECT_EQ(d->FillAccountLines(true), int(c.lines.size())) << c.account;
        EXPECT_EQ(lines(d->Lines()), c.lines) << c.account;
        // The sum without VAT is written to the kopeck, with no binary tail (4 064.55 less
        // 677.43 is 3 387.1200000000003 as doubles subtract).
        data::DataSet& ds = d->Lines();
        for (ds.first(); !ds.eof(); ds.next()) {
            const double net = ds.fieldByName("amount_without_vat").asFloat();
            EXPECT_EQ(net, core::roundMoney(net)) << c.account;
        }
    }
    // Given a line, the account by contract shows the contract as its text, and its amount
    // becomes what its document totals.
    prepare(
        {"INSERT INTO PBL_SALE_LINE (ID, ID_ACCOUNT, ID_PBL_SERVICE, AMOUNT, PRICE, SUMPRICE) "
         "VALUES (90, 4, 259, 1, 4800, 4800)"});
    db::Transaction work(windowSession());
    auto d = document(4, 3);
    ASSERT_EQ(d->FillAccountLines(true), 1);
    EXPECT_EQ(lines(d->Lines()),
              std::vector<std::string>{
                  "1|259|Оплата по договору Д-15|шт.|1|4800|4800|0|4800|Без НДС|4800"});
    EXPECT_EQ(windowSession()
                  .scalar("SELECT CAST(AMOUNT AS INTEGER) FROM PBL_ACCOUNT WHERE ID = 4")
                  .toInt64(),
              4800);
}

// The dictionary of the account by amount: its number and date, the contract line made of them,
// the sum in words, the currency, the invoice with its affixes, and the payments with the latest
// first (one without a commentary named by its date); only the variables its sheet declares.
TEST_F(PayableDocument, TheDictionaryHoldsTheAccountItsInvoiceAndItsPayments) {
    prepare({"UPDATE PAYMENT SET NUM = '11', DATE_PAYMENT = '2024-03-02 10:00:00' WHERE ID = 1",
             "UPDATE PAYMENT SET NUM = ' ', DATE_PAYMENT = '2024-03-05 10:00:00' WHERE ID = 3"});
    auto d = document(1, 0);
    d->FillDocumentDictionary();
    const std::pair<const char*, const char*> expected[] = {
        {"payable_number", "СЧ-1"},
        {"payable_date", "01.03.2024"},
        {"client_contract", "счет № СЧ-1 от 01.03.2024"},
        {"amount_in_words", "Двадцать тысяч руб. 00 коп."},
        {"currency", "Рубль"},
        {"payment_order", "п/п от 05.03.2024, 11"},
        {"ITOGO", "Итого:"},
        {"NDS", "Итого НДС:"},
        {"Posit_head", "Руководитель предприятия"},
        {"payable_date_next", ""},
        {"Firm_Phone", "<none>"},
    };
    for (auto [name, text] : expected) EXPECT_EQ(value(*d, name), text) << name;
    EXPECT_FALSE(value(*d, "invoice_number").empty());
    EXPECT_EQ(value(*d, "client_name"), "ООО \"Фирма 1\"") << "its name for reports";

    // The other layout names the totals without VAT and takes the positions from the firm.
    DocumentSettings other;
    other.otherTypeBill = true;
    auto o = document(1, 0, 0, other);
    o->FillDocumentDictionary();
    EXPECT_EQ(value(*o, "ITOGO"), "Итого без НДС:");
    EXPECT_EQ(value(*o, "client_contract"), "") << "the account's contract text";
}

// Stored with the account, the document comes back as it was made: the lines from their BLOB
// although the account's lines have changed since, an invoice's dictionary from the stored
// parameters; an account without a stored document has nothing to restore.
TEST_F(PayableDocument, TheStoredDocumentPrintsAgainUnchanged) {
    ASSERT_TRUE(accountsPage());  // the rights of the window's mode
    storeAccount3();
    EXPECT_EQ(committed("SELECT OWNER_KIND FROM DOC_BLOB WHERE OWNER_ID = 3 AND OWNER_KIND LIKE "
                        "'PBL%' ORDER BY OWNER_KIND"),
              "PBL_LINES,PBL_PARAMS");
    prepare({"UPDATE PBL_SALE_LINE SET SUMPRICE = 1 WHERE ID_ACCOUNT = 3",
             "DELETE FROM PBL_SALE_LINE_DISCOUNT WHERE ID_LINE IN (2, 3)"});
    auto again = document(3, 2);
    again->RestoreDocument();
    EXPECT_EQ(lines(again->Lines()),
              (std::vector<std::string>{
                  "1|257|Бензин АИ-95|л|10|52.3|523|87.17|435.83|20%|52.3",
                  "2|258|Дизельное топливо|л|50|82.95|4064.55|677.43|3387.12|20%|81.29"}));
    EXPECT_EQ(value(*again, "payable_number"), "1");
    auto invoice = document(3, 2, 1);
    invoice->RestoreDocument();
    EXPECT_EQ(invoice->SheetName(), "invoce");
    EXPECT_EQ(value(*invoice, "client_name"), "Фирма 3") << "from the stored parameters";
    EXPECT_EQ(invoice->Lines().recordCount(), 2);
    auto none = document(5, 0);
    EXPECT_FALSE(none->LoadStoredDocument());
}

// A document stored in the older form of its values still prints: each property under its
// variable; a stored object of another class is refused rather than read as values.
TEST_F(PayableDocument, TheOlderFormOfTheStoredValuesIsRead) {
    ASSERT_TRUE(accountsPage());
    storeAccount3();
    auto older = [](const std::string& cls) {
        std::vector<std::uint8_t> b{'T', 'P', 'F', '0'};
        auto shortString = [&](const std::string& s) {
            b.push_back(std::uint8_t(s.size()));
            b.insert(b.end(), s.begin(), s.end());
        };
        shortString(cls);
        shortString("Params");
        shortString("ClientName");
        b.push_back(6);
        shortString("\xD4\xE8\xF0\xEC\xE0 3");  // "Фирма 3" in Windows-1251
        shortString("ClientAddress");
        b.push_back(6);
        shortString("Lenina 1");
        b.insert(b.end(), {0, 0});
        return b;
    };
    auto store = [&](const std::vector<std::uint8_t>& bytes) {
        auto s = otherSession();
        db::Transaction t(*s);
        s->execute(
            "UPDATE DOC_BLOB SET CONTENT = :C WHERE OWNER_KIND = 'PBL_PARAMS' AND "
            "OWNER_ID = 3",
            {{"C", core::Variant(core::Bytes(bytes))}});
        t.commit();
    };
    store(older("TParametersOfDoc"));
    auto invoice = document(3, 2, 1);
    invoice->RestoreDocument();
    EXPECT_EQ(value(*invoice, "client_name"), "Фирма 3");
    EXPECT_EQ(value(*invoice, "client_address"), "Lenina 1");
    EXPECT_EQ(invoice->Lines().recordCount(), 2);
    store(older("TStringList"));
    EXPECT_THROW(document(3, 2, 1)->LoadStoredDocument(), core::Error);
}

// The filled sheet of the account by sale lines in both of its choices: a row per line after the
// heading, the totals below them; with the discount not shown the amount after discount takes
// the amount's column, with the price with VAT chosen that price takes the price's column; the
// "valid until" day is left out when not shown; the prices show the decimals asked for.
TEST_F(PayableDocument, TheSheetIsFilledLineByLine) {
    struct Case {
        bool priceWithVat, costWithDiscount;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    const Case cases[] = {
        {false,
         false,
         {{"C5", "1"},
          {"C7", "Фирма 3"},
          {"B20", "Бензин АИ-95"},
          {"B21", "Дизельное топливо"},
          {"C21", "л"},
          {"E21", "20%"},
          {"F19", "Цена"},
          {"F21", "82.95"},
          {"I20", "523.00"},
          {"I21", "4 064.55"},
          {"J21", ""},
          {"I22", "4 587.55"},
          {"J22", ""},
          {"A27", "Счет действителен до:"},
          {"C27", ""}}},
        {true,
         true,
         {{"F19", "Цена с НДС"},
          {"F20", "52.300"},
          {"F21", "81.290"},
          {"I21", "4 147.50"},
          {"J21", "4 064.55"},
          {"J22", "4 587.55"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        DocumentSettings settings;
        settings.priceWithVat = c.priceWithVat;
        settings.costWithDiscount = c.costWithDiscount;
        settings.precision = c.priceWithVat ? 3 : 2;  // the prices' decimals
        auto d = document(3, 2, 0, settings);
        ASSERT_EQ(d->FillAccountLines(false), 2);
        d->FillDocumentDictionary();
        const std::string book =
            (processFolder("prepaybill-document") / ("account3-" + std::to_string(++n) + ".xlsx"))
                .string();
        d->Build(TESS_BIN_DIR, book);
        for (auto [address, text] : c.cells)
            EXPECT_EQ(cell(book, "selling_account", address), text) << n << " " << address;
    }
}

}  // namespace

namespace {

// The account by amount (one line) in both layouts: the ordinary one hides the consignee's rows
// and keeps the basis, the other the reverse and names the head by the firm; the proxies' and
// the additional signatories' rows below the lines go as none is used.
TEST_F(PayableDocument, TheAccountSheetHidesTheRowsItsLayoutDoesNotUse) {
    struct Case {
        bool other;
        std::vector<int> hidden, shown;
        const char* head;  // A35, the head's position
    };
    const Case cases[] = {
        {false, {16, 18, 21, 36, 37, 38, 42, 43, 44}, {12, 22, 35, 41}, "Руководитель предприятия"},
        {true, {22, 23, 36, 37, 38, 42, 43, 44}, {12, 16, 18, 35, 41}, ""},
    };
    for (const Case& c : cases) {
        DocumentSettings settings;
        settings.otherTypeBill = c.other;
        auto d = document(1, 0, 0, settings);
        ASSERT_EQ(d->FillAccountLines(false), 1);
        d->FillDocumentDictionary();
        const std::string book =
            (processFolder("prepaybill-document") / (c.other ? "other.xlsx" : "plain.xlsx"))
                .string();
        d->Build(TESS_BIN_DIR, book);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("account");
        ASSERT_TRUE(ws);
        for (int row : c.hidden) EXPECT_EQ(ws->rowHeight(row), 0) << c.other << " row " << row;
        for (int row : c.shown) EXPECT_GT(ws->rowHeight(row), 0) << c.other << " row " << row;
        EXPECT_EQ(cell(book, "account", "A35"), c.head) << c.other;
        EXPECT_EQ(cell(book, "account", "B26"), "Предоплата");
        EXPECT_EQ(cell(book, "account", "C12"), "ООО \"Фирма 1\"");
    }
}

}  // namespace

namespace {

// The report "Счет" of a marked account as the window runs it: the account by sale lines, which
// has no stored document yet, gets one kept with it, and its sheet is the one shown.
TEST_F(PayableDocument, TheAccountReportShowsTheMarkedAccountsDocument) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    QTableView* accounts = w->findChild<QTableView*>("plgrdPayable");
    mark(accounts, {rowOf(accounts, "1", "ADMIN")});
    const std::string book = runFromReportPage(w, "Счет");
    EXPECT_EQ(cell(book, "selling_account", "B20"), "Бензин АИ-95");
    EXPECT_EQ(cell(book, "selling_account", "B21"), "Дизельное топливо");
    EXPECT_EQ(cell(book, "selling_account", "C7"), "Фирма 3");
    EXPECT_EQ(committed("SELECT OWNER_KIND FROM DOC_BLOB WHERE OWNER_ID = 3 AND OWNER_KIND LIKE "
                        "'PBL%' ORDER BY OWNER_KIND"),
              "PBL_LINES,PBL_PARAMS")
        << "the document made is kept";
}

}  // namespace

namespace {

// "Синхронизировать" on an account with its invoice stores its document again with the invoice's
// number, the lines as they were stored; an account without invoice does not offer it.
TEST_F(PayableDocument, SynchronisingStoresTheDocumentWithItsInvoice) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    QTableView* accounts = w->findChild<QTableView*>("plgrdPayable");
    auto* synchronize = w->findChild<QAction*>("actSynchronize");
    ASSERT_TRUE(synchronize);
    int plain = -1, invoiced = -1;  // accounts 6 (no invoice) and 1 (invoice No. 1000)
    for (int row = 0; row < accounts->model()->rowCount(); ++row) {
        if (gridText(accounts, row, "Счет-фактура").startsWith("№ 1000")) invoiced = row;
        if (gridText(accounts, row, "№") == "4") plain = row;
    }
    ASSERT_GE(plain, 0);
    ASSERT_GE(invoiced, 0);
    accounts->setCurrentIndex(accounts->model()->index(plain, 1));
    EXPECT_FALSE(synchronize->isEnabled());
    accounts->setCurrentIndex(accounts->model()->index(invoiced, 1));
    ASSERT_TRUE(synchronize->isEnabled());
    synchronize->trigger();
    const std::string kept =
        committed("SELECT OWNER_ID FROM DOC_BLOB WHERE OWNER_KIND = 'PBL_PARAMS' ORDER BY 1");
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept, "1");
    auto stored = document(1, 0, 1);  // the stored parameters as they are
    stored->RestoreDocument();
    EXPECT_EQ(lines(stored->Lines()),
              std::vector<std::string>{"1|256|Предоплата|руб.|0|0|20000|3333.33|16666.67|20%|-"});
    auto now = document(1, 0);
    now->FillDocumentDictionary();
    EXPECT_FALSE(value(*now, "invoice_number").empty());
    EXPECT_EQ(value(*stored, "invoice_number"), value(*now, "invoice_number"));
    EXPECT_EQ(value(*stored, "payable_number"), value(*now, "payable_number"));
}

}  // namespace

namespace {

// The waybill counts its lines in words, each form by the number; its sheet says it below the
// lines.
TEST_F(PayableDocument, TheWaybillCountsItsLinesInWords) {
    const std::pair<std::int64_t, const char*> counts[] = {
        {1, "один порядковый номер записей"},
        {2, "два порядковых номера записей"},
        {5, "пять порядковых номеров записей"},
        {11, "одиннадцать порядковых номеров записей"},
        {21, "двадцать один порядковый номер записей"},
        {24, "двадцать четыре порядковых номера записей"}};
    for (auto [n, text] : counts) EXPECT_EQ(prepaybill::WaybillCountText(n), text) << n;
    auto d = document(3, 2, 2);
    ASSERT_EQ(d->FillAccountLines(false), 2);
    d->FillDocumentDictionary();
    const std::string book = (processFolder("prepaybill-document") / "waybill3.xlsx").string();
    d->Build(TESS_BIN_DIR, book);
    EXPECT_EQ(cell(book, "waybill", "B25"), "Дизельное топливо");
    EXPECT_EQ(cell(book, "waybill", "D29"), "два порядковых номера записей");
}

}  // namespace

namespace {

// The account by sale lines in the other layout with everything its signatures can name: the
// proxies of the head (number and date) and of the chief accountant (number only), the firm's
// phones after its address, the consignee, the firm's further heads and chief accountants, and,
// with the goods split off, the consignor and the consignee of the goods; the storekeepers come
// from the settings.
TEST_F(PayableDocument, TheOtherLayoutNamesTheProxiesTheConsigneeAndTheFurtherSigners) {
    const std::string dated =
        std::to_string(std::int64_t(core::DateTime::fromDate(2024, 1, 15).serial()));
    prepare(
        {"UPDATE PARAM SET VALUE = '1' WHERE NAME IN ('USE_MANAGER_BY_PROXY', "
         "'USE_ACCOUNTANT_BY_PROXY', 'USE_ADDITIONAL_SIGNATORIES')",
         "UPDATE PARAM SET VALUE = '12' WHERE NAME = 'MANAGER_BY_PROXY_NUM'",
         "UPDATE PARAM SET VALUE = '" + dated + "' WHERE NAME = 'MANAGER_BY_PROXY_DATE'",
         "UPDATE PARAM SET VALUE = 'Петров П.П.' WHERE NAME = 'MANAGER_BY_PROXY_NAME'",
         "UPDATE PARAM SET VALUE = '7' WHERE NAME = 'ACCOUNTANT_BY_PROXY_NUM'",
         "UPDATE PARAM SET VALUE = '' WHERE NAME = 'ACCOUNTANT_BY_PROXY_DATE'",
         "UPDATE PARAM SET VALUE = 'Сидорова С.С.' WHERE NAME = 'ACCOUNTANT_BY_PROXY_NAME'",
         "UPDATE PARAM SET VALUE = 'Действует' WHERE NAME = 'PROXY_DOC_TEXT'",
         "UPDATE FIRM SET PHONE = '(495) 100-00-01, (495) 100-00-02' WHERE ID = (SELECT "
         "MIN(ID_FIRM) FROM ISSUER WHERE IS_OWN = 1)",
         // Firm 3 sends its goods to firm 4; the own firm's goods leave from firm 5.
         "UPDATE CLIENT SET ANOTHER_ID = 4, ANOTHER_WHO = 1 WHERE ID = 3 AND WHO = 1",
         "UPDATE CLIENT SET CLIENTTYPE = 1 WHERE ID = 4 AND WHO = 1",
         "UPDATE CLIENT SET ANOTHER_ID = 5, ANOTHER_WHO = 1 WHERE WHO = 1 AND ID = (SELECT "
         "MIN(ID_FIRM) FROM ISSUER WHERE IS_OWN = 1)"});
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    local.SetNaklGoodsResolverName("Главный К.К.");
    local.SetNaklGoodsResolverTitle("Заведующий складом");
    local.SetNaklGoodsReleasorName("Кладов К.К.");
    local.SetNaklGoodsReleasorTitle("Кладовщик");
    local.SetSplitGoods(true);
    auto s = otherSession();
    auto one = [&](const std::string& sql) { return s->scalar(sql).toString(); };
    const std::string firmAddress = one(
        "SELECT ADRESS FROM FIRM WHERE ID = (SELECT MIN(ID_FIRM) FROM ISSUER WHERE IS_OWN = 1)");
    const std::string firm4 =
        one("SELECT COALESCE(NAME_FOR_REPORT, NAME) FROM CLIENT WHERE ID = 4 AND WHO = 1");
    const std::string firm4Address = one("SELECT ADRESS FROM CLIENT WHERE ID = 4 AND WHO = 1");
    const std::string firm5 =
        one("SELECT COALESCE(NAME_FOR_REPORT, NAME) FROM CLIENT WHERE ID = 5 AND WHO = 1");

    DocumentSettings settings;
    settings.otherTypeBill = true;
    auto d = document(3, 2, 0, settings);
    ASSERT_EQ(d->FillAccountLines(false), 2);
    d->FillDocumentDictionary();
    const std::string phoned = firmAddress + ", тел.: (495) 100-00-01;(495) 100-00-02";
    const std::pair<const char*, std::string> values[] = {
        {"main_storekeeper", "Главный К.К."},
        {"main_storekeeper_job_title", "Заведующий складом"},
        {"storekeeper", "Кладов К.К."},
        {"storekeeper_job_title", "Кладовщик"},
        {"sender_name", firm5},
        {"receiver_name", firm4},
        {"receiver_address", firm4Address},
    };
    for (const auto& [name, text] : values) EXPECT_EQ(value(*d, name), text) << name;
    const std::string book = (processFolder("prepaybill-document") / "other-signed.xlsx").string();
    d->Build(TESS_BIN_DIR, book);
    // Two lines: the rows below them are one lower than in the template.
    const std::pair<const char*, std::string> cells[] = {
        {"A2", phoned},
        {"C12", firm4},
        {"C13", firm4Address},
        {"A33", "Действует по доверенности № 12 от 15.01.2024"},
        {"E33", "Петров П.П."},
        {"A34",
         "Заместитель директора\n(Доверенность № 5 от 10.01.2024)\nКоммерческий директор\n"
         "(Доверенность № 6 от 10.01.2024)"},
        {"C34", std::string(22, '_') + "\n\n" + std::string(22, '_') + "\n"},
        {"E34", "Иванов И.И.\n\nКузнецов К.К.\n"},
        {"A39", "Действует по доверенности № 7"},
        {"E39", "Сидорова С.С."},
        {"A40", "Заместитель главного бухгалтера\n(Доверенность № 7 от 10.01.2024)"},
        {"C40", std::string(22, '_') + "\n"},
        {"E40", "Смирнова А.А.\n"},
    };
    for (const auto& [address, text] : cells)
        EXPECT_EQ(cell(book, "selling_account_other", address), text) << address;
    sheet::Workbook workbook = sheet::Workbook::open(book);
    const sheet::Worksheet* ws = workbook.findSheet("selling_account_other");
    ASSERT_TRUE(ws);
    for (int row : {33, 34, 39, 40}) EXPECT_GT(ws->rowHeight(row), 0) << row;
}

}  // namespace
