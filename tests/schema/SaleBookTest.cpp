// The sales book of the VAT invoices on both servers: an invoice registered in the book of its
// year with its stored document, payment date, deletion and buyer's address; the contract terms
// of a period; the requisites and signatories the documents print; and the writes a plain login
// makes through the invoice windows' rights.

#include "StandInFixture.h"

#include "db/DatabaseError.h"
#include "db/Package.h"

#include <tuple>

namespace schematest {
namespace {

using core::DateTime;
using core::Variant;

// The service id under which the rights test at the end registers the invoice window in the menu.
const char* kInvoiceService = "A26A2BA1-68B8-11D6-B3B6-008048B74763";

// The last millisecond of a day, for periods that include their end. endOf(2024, 1, 15) is
// followed directly by midnight on the 16th, so neighbouring terms leave no gap.
DateTime endOf(int year, int month, int day) {
    return DateTime::fromDateTime(year, month, day, 23, 59, 59, 999);
}

// SALEBOOKITEM_CREATE's values by position, for invoice `number` of client 1 dated `date`.
std::vector<Variant> invoice(std::int64_t number, DateTime date, Variant typed = Variant()) {
    // The order is that of the routine's parameters, so a value added or dropped here shifts the
    // ones after it. The date goes in three times, the middle one moved to the first of its month.
    // The amounts fit together, 1000 + 200 = 1200. Of the last two values "/" is the suffix
    // divider and "-" the prefix divider, as the first test reads them back.
    return {number,
            typed,
            Variant(),
            "А",
            "Б",
            std::int64_t(1),
            std::int64_t(0),
            Variant(std::int64_t(2)),
            std::int64_t(1),
            "Фирма 2",
            "7700000002",
            "770001001",
            date,
            DateTime::fromDate(date.year(), date.month(), 1),
            date,
            1200.0,
            1000.0,
            200.0,
            Variant(),
            std::int64_t(1),
            std::int64_t(1),
            "/",
            "-"};
}

core::Bytes bytes(const std::string& text) {
    return core::Bytes(text.begin(), text.end());
}

// Adds two helpers that take the session as an argument, so the same call can be made as the
// administrator or as a plain login.
class SaleBookTest : public StandInTest {
protected:
    // Returns the new item's id. The routine answers null when it refuses a number, so a test that
    // expects a refusal calls it directly and checks for null.
    std::int64_t create(db::Session& s, std::int64_t number, DateTime date,
                        Variant typed = Variant()) {
        return package(s, "BGLPACK")
            .execFunc("SALEBOOKITEM_CREATE", invoice(number, date, typed))
            .toInt64();
    }
    // The document comes back in an output parameter, picked by name. It is null as long as the
    // invoice has none.
    Variant storedReport(db::Session& s, std::int64_t id) {
        return package(s, "BGLPACK").execProc("GET_REPORT", {id}).byName("PFILE_OF_REPORT").value;
    }
};

TEST_F(SaleBookTest, AnInvoiceIsRegisteredInTheBookOfItsYearWithItsDocument) {
    db::Package bgl = package(session_, "BGLPACK");
    const DateTime date = DateTime::fromDate(2025, 3, 31);
    // No typed number is passed, so the printed number FACT_NUM_STR is made from the number
    // itself, "42".
    const std::int64_t id = create(session_, 42, date);
    const db::RowSet item =
        session_.fetch("SELECT * FROM V_SALEBOOKITEMS WHERE ID = :I", {{"I", id}});
    ASSERT_EQ(item.size(), 1u);
    // Both sides are compared as text, so a column may come back in a different numeric type on
    // either server. BUYER_NAME_FOR_REPORT is not among the values passed to the routine: "Фирма
    // 2" went in, and the view gives the full form. ROWID_QUERY is the bare id here, without a tag
    // or padding.
    const struct {
        const char* column;
        Variant value;
    } expected[] = {
        {"SALEBOOK", std::int64_t(2025)},
        {"FACT_NUM", std::int64_t(42)},
        {"FACT_NUM_STR", "42"},
        {"PREFIX", "А"},
        {"SUFFIX", "Б"},
        {"PREF_DIVIDER", "-"},
        {"SUFF_DIVIDER", "/"},
        {"ID_CLIENT", std::int64_t(1)},
        {"WHO", std::int64_t(1)},
        {"BUYER_ID", std::int64_t(2)},
        {"BUYER_NAME", "Фирма 2"},
        {"BUYER_NAME_FOR_REPORT", "ООО \"Фирма 2\""},
        {"INN", "7700000002"},
        {"KPP", "770001001"},
        {"S_4", 1200.0},
        {"S_5A", 1000.0},
        {"S_5B", 200.0},
        {"IS_PREPAYMENT", std::int64_t(1)},
        {"INVOICE_TYPE", std::int64_t(0)},
        {"PAY_ORD_BEFORE_DATE_ZIV", std::int64_t(1)},
        {"ROWID_QUERY", std::to_string(id)},
    };
    for (const auto& e : expected)
        EXPECT_EQ(item.value(0, e.column).toString(), e.value.toString()) << e.column;
    EXPECT_EQ(item.value(0, "DATEOF").toDateTime(), date);
    EXPECT_EQ(item.value(0, "STARTDATE").toDateTime(), DateTime::fromDate(2025, 3, 1));
    // The payment date stays null until UPD_SALEBOOKITEMCASH_DATE sets it further down.
    EXPECT_TRUE(item.value(0, "CASH_DATE").isNull());
    EXPECT_TRUE(item.value(0, "INVOICE_NUM").isNull());
    // The year's book came with its first invoice and names its highest number.
    const db::RowSet book = session_.fetch("SELECT * FROM V_SALEBOOK WHERE ID = 2025");
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book.value(0, "DATE_OF_START").toDateTime(), DateTime::fromDate(2025, 1, 1));
    EXPECT_EQ(book.value(0, "CUR_FACT_NUM").toInt64(), 42);
    // One day after 31 March is still 2025, so the second invoice joins the same book: its highest
    // number moves to 43 and there is still one book row. This time a typed number is given, and
    // it replaces the one made from 43.
    create(session_, 43, date.addDays(1), "43-К");
    EXPECT_EQ(session_.scalar("SELECT CUR_FACT_NUM FROM V_SALEBOOK WHERE ID = 2025").toInt64(), 43);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM SALEBOOK WHERE ID = 2025").toInt64(), 1);
    EXPECT_EQ(
        session_.scalar("SELECT FACT_NUM_STR FROM V_SALEBOOKITEMS WHERE FACT_NUM = 43").toString(),
        "43-К");

    // The stored document: none at first, then the one given, then its replacement.
    EXPECT_TRUE(storedReport(session_, id).isNull());
    bgl.execProc("SET_REPORT", {id, bytes("ZIV unit 1")});
    EXPECT_EQ(storedReport(session_, id).bytes(), bytes("ZIV unit 1"));
    bgl.execProc("SET_REPORT", {id, bytes("ZIV unit 2")});
    EXPECT_EQ(storedReport(session_, id).bytes(), bytes("ZIV unit 2"));
    // Storing a document for an unknown invoice is an error, whereas asking for the address of an
    // unknown one, below, gives null.
    EXPECT_THROW(bgl.execProc("SET_REPORT", {std::int64_t(999999), bytes("x")}), db::DatabaseError);

    // Payment date, the buyer's address, then deletion with everything the item had.
    bgl.execProc("UPD_SALEBOOKITEMCASH_DATE", {id, DateTime::fromDate(2025, 4, 2)});
    EXPECT_EQ(session_.scalar("SELECT CASH_DATE FROM V_SALEBOOKITEMS WHERE ID = :I", {{"I", id}})
                  .toDateTime(),
              DateTime::fromDate(2025, 4, 2));
    // The routine takes the invoice's id and returns the address of its buyer, firm 2, not of
    // client 1.
    EXPECT_EQ(bgl.execFunc("GET_CLIENT_EMAIL", {id}).toString(), "firm2@example.org");
    EXPECT_TRUE(bgl.execFunc("GET_CLIENT_EMAIL", {std::int64_t(999999)}).isNull());
    bgl.execProc("DEL_SALEBOOKITEM", {id});
    // Each text ends in the column to compare, and " = :I" completes it. The stored document is
    // found by owner kind and owner id, so its condition has two parts.
    for (const char* table : {"SALEBOOK_ITEM WHERE ID", "SALEBOOK_ITEM_TEXT WHERE ID_ITEM",
                              "DOC_BLOB WHERE OWNER_KIND = 'SALEBOOK_ITEM' AND OWNER_ID"})
        EXPECT_EQ(
            session_.scalar(std::string("SELECT COUNT(*) FROM ") + table + " = :I", {{"I", id}})
                .toInt64(),
            0)
            << table;
    // Invoice 43 and two that were there before the test remain.
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM V_SALEBOOKITEMS").toInt64(), 3);
}

TEST_F(SaleBookTest, ANumberTakenInTheYearIsRefusedOnlyWhileUniquenessIsChecked) {
    db::Package param = package(session_, "PARAM_PACK");
    // Taken at the start, so the checks below hold for any number of prepared invoices.
    const std::int64_t before = session_.scalar("SELECT COUNT(*) FROM SALEBOOK_ITEM").toInt64();
    // The seed's 1000 is dated 31 January 2024.
    param.setVariable("CHECK_UNIQUE_SF_NUM", Variant(std::int64_t(1)));
    // A taken number is reported by a null result, not by an exception, and no row is added.
    EXPECT_TRUE(package(session_, "BGLPACK")
                    .execFunc("SALEBOOKITEM_CREATE", invoice(1000, DateTime::fromDate(2024, 6, 1)))
                    .isNull());
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM SALEBOOK_ITEM").toInt64(), before);
    // The check is still on, but 1000 is free in 2025: numbers have to differ within one year.
    EXPECT_GT(create(session_, 1000, DateTime::fromDate(2025, 6, 1)), 0);
    param.setVariable("CHECK_UNIQUE_SF_NUM", Variant(std::int64_t(0)));
    // With the check off, the same number and date that were refused above go through.
    EXPECT_GT(create(session_, 1000, DateTime::fromDate(2024, 6, 1)), 0);
    // Three attempts for number 1000, one refused: two new rows.
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM SALEBOOK_ITEM").toInt64(), before + 2);
}

TEST_F(SaleBookTest, ContractTermsAreClippedToThePeriodAndTheRestIsOutsideContracts) {
    // Firm 6: a term to 15 January and one from 16 January naming a buyer; firm 7: the first
    // term alone.
    session_.execute(
        "INSERT INTO CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_CONTRACT, CONTRACT_TYPE, "
        "DATE_START, DATE_FINISH, BUYER_ID, BUYER_WHO, FULL_TEXT) VALUES "
        "('T-6-A', 6, 1, '6/1', :A, 0, :A, :AE, NULL, NULL, NULL), "
        "('T-6-B', 6, 1, '6/2', :B, 1, :B, '9999-12-31 23:59:59.999', 5, 1, 'Договор поставки "
        "6/2'), "
        "('T-7-A', 7, 1, '7/1', :A, 0, :A, :AE, NULL, NULL, NULL)",
        {{"A", DateTime::fromDate(2023, 6, 1)},
         {"AE", endOf(2024, 1, 15)},
         {"B", DateTime::fromDate(2024, 1, 16)}});
    db::Package bgl = package(session_, "BGLPACK");
    const DateTime jan1 = DateTime::fromDate(2024, 1, 1), jan31 = endOf(2024, 1, 31);
    // A client, the period asked for, the end of what was covered before, and the rows expected
    // back as contract id, start, finish and text. Firm 6's first term began in June 2023 but is
    // cut to start on 1 January, and its second, open to the year 9999, is cut to 31 January. Firm
    // 7 has no contract after the 15th, so the 16th to the 31st come back under "-2" with no text.
    const struct {
        std::int64_t client;
        DateTime begin, end;
        Variant lastEnd;
        std::int64_t needBuyer;
        std::vector<std::tuple<std::string, DateTime, DateTime, std::string>> terms;
    } cases[] = {
        {6,
         jan1,
         jan31,
         Variant(),
         11,
         {{"T-6-A", jan1, endOf(2024, 1, 15), "№ 6/1 от 01.06.2023"},
          {"T-6-B", DateTime::fromDate(2024, 1, 16), jan31, "Договор поставки 6/2"}}},
        {7,
         jan1,
         jan31,
         Variant(),
         10,
         {{"T-7-A", jan1, endOf(2024, 1, 15), "№ 7/1 от 01.06.2023"},
          {"-2", DateTime::fromDate(2024, 1, 16), jan31, ""}}},
        {7,
         jan1,
         jan31,
         Variant(endOf(2024, 1, 10)),
         10,
         {{"T-7-A", DateTime::fromDate(2024, 1, 11), endOf(2024, 1, 15), "№ 7/1 от 01.06.2023"},
          {"-2", DateTime::fromDate(2024, 1, 16), jan31, ""}}},
        {7, DateTime::fromDate(2024, 2, 1), endOf(2024, 2, 29), Variant(), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("client " + std::to_string(c.client) + " after " + c.lastEnd.toString());
        // The fifth argument is the end of what was covered before. With 10 January there, firm
        // 7's term starts on the 11th instead of the 1st. February, which none of firm 7's terms
        // reaches, gives no rows at all, not even a "-2" row.
        const db::Params out =
            bgl.execProc("GET_TERMS_CONTRACTS",
                         {c.client, std::int64_t(1), c.begin, c.end, c.lastEnd, Variant()});
        EXPECT_EQ(out.byName("P_NEED_BUYER").value.toInt64(), c.needBuyer);
        // The rows are read through the output parameters, so these are held in a named variable
        // for as long as rows is in use.
        const db::RowSet& rows = *out.byName("RESULT").cursor;
        // Stops the test on a different count, because the loop indexes the expected terms by the
        // row number.
        ASSERT_EQ(rows.size(), c.terms.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& [guid, start, finish, text] = c.terms[i];
            EXPECT_EQ(rows.value(i, "CONTRACT_GUID").toString(), guid);
            EXPECT_EQ(rows.value(i, "DT_START").toDateTime(), start) << i;
            EXPECT_EQ(rows.value(i, "DT_FINISH").toDateTime(), finish) << i;
            // A stored full text is used as it stands; without one the text is built from the
            // number and the date of the contract, as in "№ 7/1 от 01.06.2023".
            EXPECT_EQ(rows.value(i, "CONTRACT_FULL_STR").toString(), text);
        }
    }

    // The contract in force: the term that started last, its type before it when asked.
    const struct {
        // Of firm 6's two January terms the later one, 6/2, is taken. Firm 7's contract counts
        // although it ends on the 15th, in the middle of the period. Print type "1" puts the word
        // "Договор" in front. Null pointers mean that no contract is expected.
        std::int64_t client;
        const char* printType;
        const char* number;
        const char* full;
    } inForce[] = {
        {6, "0", "6/2", "Договор поставки 6/2"},
        {7, "0", "7/1", "№ 7/1 от 01.06.2023"},
        {7, "1", "7/1", "Договор № 7/1 от 01.06.2023"},
        {8, "1", nullptr, nullptr},
    };
    for (const auto& c : inForce) {
        SCOPED_TRACE(std::to_string(c.client) + " " + c.printType);
        const db::RowSet contract = bgl.execCursor(
            "GET_CLIENT_CONTRACT_FOR_DATE", {c.client, std::int64_t(1), jan1, jan31, c.printType});
        ASSERT_EQ(contract.size(), c.number ? 1u : 0u);
        // Without a contract the cursor is empty, and there is no row 0 to read.
        if (!c.number) continue;
        EXPECT_EQ(contract.value(0, "CONTRACT_NUMBER").toString(), c.number);
        EXPECT_EQ(contract.value(0, "CONTRACT_FULL_STR").toString(), c.full);
    }
}

TEST_F(SaleBookTest, RequisitesNameTheClientsOtherPartyAndSignatories) {
    db::Package param = package(session_, "PARAM_PACK");
    // Firm 4 names firm 5, a buyer, as its other party; as consignee it is its own.
    const struct {
        // With the flag at 1 firm 4 leads to its buyer, firm 5; with 0 it leads back to itself.
        // Firm 1 has the flag set but still comes back as its own other party.
        std::int64_t client, anotherIsBuyer, another;
    } parties[] = {{4, 1, 5}, {4, 0, 4}, {1, 1, 1}};
    for (const auto& p : parties) {
        const db::RowSet r = param.execCursor(
            "INF_OF_CLIENT", {p.client, std::int64_t(1), p.anotherIsBuyer, Variant()});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r.value(0, "ANOTHER_CLIENT_ID").toInt64(), p.another) << p.client;
        EXPECT_EQ(r.value(0, "ANOTHER_CLIENT_NAME").toString(),
                  "Фирма " + std::to_string(p.another));
        EXPECT_EQ(r.value(0, "CLIENT_NAME").toString(), "Фирма " + std::to_string(p.client));
    }
    // The details go to firm 5 alone. Asked for firm 4, they must then appear in the ANOTHER_
    // columns and leave the CLIENT_ columns empty. The bank line joins account, bank,
    // correspondent account and BIK, and a filled WARRANT turns the matching _USE flag to 1.
    session_.execute(
        "UPDATE CLIENT SET BANK_NAME = 'АО Банк', BANK_ACCOUNT = '40702', BANK_CORR = '30101', "
        "BANK_BIK = '044525', WARRANT = 'Д-7' WHERE ID = 5 AND WHO = 1");
    const db::RowSet buyer = param.execCursor("INF_OF_CLIENT", {4, 1, 1, Variant()});
    EXPECT_EQ(buyer.value(0, "ANOTHER_CLIENT_DESC_BANK").toString(),
              "р/с 40702 в АО Банк, к/с 30101, БИК 044525");
    EXPECT_EQ(buyer.value(0, "CLIENT_DESC_BANK").toString(), "");
    EXPECT_EQ(buyer.value(0, "ANOTHER_WARRANT_USE").toInt64(), 1);
    EXPECT_EQ(buyer.value(0, "CLIENT_WARRANT_USE").toInt64(), 0);
    // An unknown client gives an empty result, not an error.
    EXPECT_TRUE(param.execCursor("INF_OF_CLIENT", {999, 1, 0, Variant()}).empty());

    const db::RowSet sign = param.execCursor("SIGNATURE_CLIENT", {1, 1, 1, 0});
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_EQ(sign.value(0, "GENERAL_CONTROLLER_FIO").toString(), "Фёдоров Ф.Ф.");
    EXPECT_EQ(sign.value(0, "HEAD_MANAGER_FIO").toString(), "Орлова О.О.");
    // HEAD_MANAGER_FIO_RP holds the declined form of the same name, "Орловой" for "Орлова".
    EXPECT_EQ(sign.value(0, "HEAD_MANAGER_FIO_RP").toString(), "Орловой О.О.");
    EXPECT_EQ(sign.value(0, "HEAD_MANAGER_DOC").toString(), "Приказ № 1");
    // Firm 4's buyer has no signatories of its own.
    EXPECT_TRUE(
        param.execCursor("SIGNATURE_CLIENT", {4, 1, 1, 1}).value(0, "HEAD_MANAGER_FIO").isNull());

    EXPECT_EQ(session_
                  .scalar("SELECT COUNT(*) FROM ZOLV_ADDITIONAL_SIGNATORIES WHERE "
                          "SIGNATORY_TYPE = 1")
                  .toInt64(),
              2);
    EXPECT_EQ(session_
                  .scalar("SELECT SIGNATORY_FIO FROM ZOLV_ADDITIONAL_SIGNATORIES WHERE "
                          "SIGNATORY_TYPE = 2")
                  .toString(),
              "Смирнова А.А.");

    // A firm's attribute: the invoice attribute before the client's column, nothing else read.
    session_.execute(
        "INSERT INTO CLIENT_INVOICE_ATTR (ID_CLIENT, WHO, NAME, VALUE) VALUES (2, 1, 'KPP', "
        "'999999999')");
    db::Package bgl = package(session_, "BGLPACK");
    // Firm 2's KPP comes from the attribute row inserted above, firm 1's from the client's own
    // column. A name that is not a known attribute gives null, even one that begins with KPP, and
    // so does an unknown client.
    const struct {
        std::int64_t client;
        const char* type;
        Variant value;
    } attributes[] = {
        {1, "KPP", "770001001"},
        {2, "KPP", "999999999"},
        {1, "INN", "7700000001"},
        {1, "E_MAIL", Variant()},
        {1, "KPP FROM CLIENT --", Variant()},
        {999, "KPP", Variant()},
    };
    for (const auto& a : attributes)
        EXPECT_EQ(bgl.execFunc("GET_FIRM_ATRIBUT", {a.client, std::int64_t(1), a.type}).toString(),
                  a.value.toString())
            << a.client << " " << a.type;
    // The view gives the inserted attribute the same precedence as the function does.
    EXPECT_EQ(session_
                  .scalar("SELECT CLIENT_KPP FROM V_CLIENT_INVOICE_ATTRIBUTE WHERE "
                          "CLIENT_INVOICE_ATTRIBUTE_ID = 2")
                  .toString(),
              "999999999");

    const db::RowSet seller = param.execCursor("INF_EMITENT");
    ASSERT_EQ(seller.size(), 1u);
    EXPECT_EQ(seller.value(0, "FIRM_NAME").toString(), "ООО \"Тессарон\"");
    EXPECT_EQ(seller.value(0, "KPP").toString(), "770101001");
    EXPECT_EQ(seller.value(0, "ADDRESS_GOOD_SENDER").toString(), "Москва, ул. Примерная, 1");
    EXPECT_EQ(seller.value(0, "PHONE").toString(), "+7 495 000-00-01");
    EXPECT_EQ(param.execCursor("MAIN_SERVICE").value(0, "SNAME").toString(), "Деньги");

    // A session's package values replace each other.
    bgl.execProc("INIT_VAL", {"PAY_NOW", "0"});
    bgl.execProc("INIT_VAL", {"PAY_NOW", "1"});
    EXPECT_EQ(
        session_.scalar("SELECT VALUE FROM X$BGLPACK_VALUE WHERE NAME = 'PAY_NOW'").toString(),
        "1");
    EXPECT_THROW(bgl.execProc("INIT_VAL", {"", "1"}), db::DatabaseError);

    // A contract key gets its acts once per registration: registered again under the same
    // number it keeps its mark, under a new number it is unmarked again.
    auto used = [&] { return bgl.execFunc("GET_USE_COTRACT_FOR_ACT", {"VI-1_960_1"}).toInt64(); };
    // The marks run as follows: registered under 5, the key reads 0; used, 1; registered again
    // under 5, still 1; registered under 6, back to 0. A key that was not registered here reads 0
    // as well.
    bgl.execProc("INS_COTRACT_FOR_ACT", {std::int64_t(5), "VI-1_960_1"});
    EXPECT_EQ(used(), 0);
    bgl.execProc("USE_COTRACT_FOR_ACT", {"VI-1_960_1"});
    bgl.execProc("INS_COTRACT_FOR_ACT", {std::int64_t(5), "VI-1_960_1"});
    EXPECT_EQ(used(), 1);
    EXPECT_EQ(bgl.execFunc("GET_USE_COTRACT_FOR_ACT", {"-999_960_1"}).toInt64(), 0);
    bgl.execProc("INS_COTRACT_FOR_ACT", {std::int64_t(6), "VI-1_960_1"});
    EXPECT_EQ(used(), 0);

    // A firm's phone numbers, apart by "," or ";" where kept, joined by the caller's delimiter.
    session_.execute("UPDATE FIRM SET PHONE = ' 100-01, 100-02;100-03 ' WHERE ID = 1");
    // The stored text mixes both separators and has blanks around the numbers. The result is split
    // on either separator, trimmed, and joined with the ";" passed as the last argument.
    EXPECT_EQ(param.execFunc("GET_PHONES_NUMBERS", {1.0, std::int64_t(1), std::int64_t(1), ";"})
                  .toString(),
              "100-01;100-02;100-03");
    session_.execute("UPDATE FIRM SET PHONE = NULL WHERE ID = 1");
    // Without a stored phone the result is null, not an empty text.
    EXPECT_TRUE(param.execFunc("GET_PHONES_NUMBERS", {1.0, std::int64_t(1), std::int64_t(1), ";"})
                    .isNull());
}

TEST_F(SaleBookTest, TheDocumentsReadServiceCodesRoundedPricesTheCityAndCommissionServices) {
    db::Package param = package(session_, "PARAM_PACK");
    // The code is stored as text with leading zeros and read as a number, so '0000123' must come
    // back as 123. An unknown service gives null.
    session_.execute("UPDATE SERVICE SET SERVICE_CODE = '0000123' WHERE ID = 3");
    const struct {
        std::int64_t service;
        Variant code;
    } codes[] = {{3, std::int64_t(123)}, {2, std::int64_t(2)}, {999, Variant()}};
    for (const auto& c : codes)
        EXPECT_EQ(param.execFunc("GET_SERVICE_CODE", {c.service}).toString(), c.code.toString())
            << c.service;
    // Halves are rounded away from zero: -0.125 gives -0.13 and 10.5 gives 11, where rounding to
    // even would give -0.12 and 10. The double nearest to 2.675 lies slightly below it, so
    // rounding the binary value directly would give 2.67 instead of 2.68. A null price stays null.
    const struct {
        Variant price, digits, rounded;
    } prices[] = {{2.675, 2, 2.68}, {-0.125, 2, -0.13}, {10.5, 0, 11.0}, {Variant(), 2, Variant()}};
    for (const auto& p : prices)
        EXPECT_EQ(param.execFunc("ROUND_PRICE", {p.price, p.digits}).toString(),
                  p.rounded.toString())
            << p.price.toString();
    EXPECT_EQ(param.execFunc("EMIT_CITY").toString(), "Москва");
    const db::RowSet services =
        package(session_, "BGLPACK").execCursor("GET_ZIV_COMMISSION_SERVICE");
    // The two services are then read by position, so their order matters as well as their number.
    ASSERT_EQ(services.size(), 2u);
    EXPECT_EQ(services.value(0, "ID").toInt64(), 14);
    EXPECT_EQ(services.value(1, "ID").toInt64(), 15);
}

// A plain login writes the sales book through the invoice window's rights: 0 makes invoices
// with their documents, 1 deletes them, 2 sets the payment date. The database server refuses
// the rest; the embedded one keeps its rules in the program.
TEST_F(SaleBookTest, APlainLoginWritesTheSalesBookByTheInvoiceWindowsRights) {
    // The administrator registers the invoice window, gets its id from the output parameter, and
    // puts it in the menu of access group 2 with the rights "11000". Right n is the digit at index
    // n + 1: here right 0 is on, while 1 and 2 are off.
    db::Package menu = package(session_, "MENUPACK");
    const Variant item =
        menu.execProc("INS_SRVITEM", {std::int64_t(0), std::int64_t(0), kInvoiceService,
                                      "Vatinvoice.so", "Счет-фактура", std::int64_t(0)})
            .byName("PITEMID")
            .value;
    menu.execProc("INS_MENUITEM",
                  {std::int64_t(0), std::int64_t(0), std::int64_t(2), item, "11000"});
    // The plain login works in its own session and needs the menu entry committed before it
    // creates an invoice.
    session_.commit();

    db::Session desk;
    desk.connect(as("OPERATOR"));
    const std::int64_t id = create(desk, 77, DateTime::fromDate(2026, 2, 2));
    package(desk, "BGLPACK").execProc("SET_REPORT", {id, bytes("ZIV unit")});
    package(desk, "BGLPACK").execProc("SET_REPORT", {id, bytes("ZIV unit again")});
    // Makes the invoice and its replaced document visible to the administrator's session, which
    // reads it next.
    desk.commit();
    EXPECT_EQ(storedReport(session_, id).bytes(), bytes("ZIV unit again"));

    // Really runs the routine and tells whether it was refused. A refusal is rolled back, so the
    // next call starts in a usable transaction; a success is committed and stays in effect.
    auto refused = [&](const char* routine, std::vector<Variant> values) {
        try {
            package(desk, "BGLPACK").execProc(routine, values);
        } catch (const db::DatabaseError& e) {
            desk.rollback();
            return true;
        }
        desk.commit();
        return false;
    };
    // Asked on PostgreSQL alone: the embedded database would carry out both calls, and the second
    // would delete the invoice that the steps below still need.
    if (testserver::onPostgres()) {
        EXPECT_TRUE(refused("UPD_SALEBOOKITEMCASH_DATE", {id, DateTime::fromDate(2026, 3, 1)}));
        EXPECT_TRUE(refused("DEL_SALEBOOKITEM", {id}));
    }
    // In '10110' the digits for rights 1 and 2 are on and the one for right 0 is off, the reverse
    // of before. The desk session stays connected, so the change has to reach it without a new
    // login.
    session_.execute("UPDATE MENU_ITEM SET ITEMMODE = '10110' WHERE ACCESSID = 2 AND ITEMID = :I",
                     {{"I", item}});
    session_.commit();
    // The payment date comes before the deletion, which removes the invoice both calls work on.
    EXPECT_FALSE(refused("UPD_SALEBOOKITEMCASH_DATE", {id, DateTime::fromDate(2026, 3, 1)}));
    EXPECT_FALSE(refused("DEL_SALEBOOKITEM", {id}));
    // Read from the other session, so the count also shows that the deletion was committed.
    EXPECT_EQ(
        session_.scalar("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID = :I", {{"I", id}}).toInt64(),
        0);
}

}  // namespace
}  // namespace schematest
