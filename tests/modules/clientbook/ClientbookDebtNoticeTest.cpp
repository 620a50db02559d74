// The debt notice run without the window on the fixture (schema/seed/ClientbookFixture.md), read
// cell by cell; each built twice alike.
#include "ClientbookRunner.h"

#include "DebtNotice.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace clientbooktest {
namespace {

using O = clientbook::ReportOptions;

// Builds report 63, a letter per client, and checks its texts, its page breaks and its refusal of
// phrases that do not fit. The setup fixes the number of digits and the phone that the letters
// print, and one helper makes the full option set, so that a case varies only the phrases and
// three switches. The phrase classifier is tested on its own, without a build. The layout test
// then reads cells common to all cases plus those of the chosen variant, and the last test expects
// either a book or an error naming the phrase.
class ClientbookDebtNotice : public ClientbookRunner {
protected:
    void SetUp() override {
        // The base setup runs first, so that the two parameters are set on top of what it
        // prepares.
        ClientbookRunner::SetUp();
        setParam("DIGITS_AFTER_POINT_AMOUNT", "3");
        setParam("EMT_FIRM_PHONE", "+7 495 222-22-22");
    }
    // The default first phrase uses its values out of order: 0 is the contract's date, 1 the
    // sender, 2 the client and 3 the contract number. For firm 1911 it becomes "По договору А-1911
    // от 15.05.2023 ООО "Тессарон" пишет Альфа-2."
    static O options(const std::string& phrase3, bool otherHead, bool otherBody, bool perRecord,
                     const std::string& phrase1 = "По договору %3:s от %0:s %1:s пишет %2:s.") {
        return {{"Date", V(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59))},
                {"PerRecord", V(perRecord)},
                {"ArrearsPhrase0", V(std::string("Уведомление"))},
                {"ArrearsPhrase1", V(phrase1)},
                {"ArrearsPhrase2", V(std::string("Ваш долг:"))},
                {"ArrearsPhrase3", V(phrase3)},
                {"ArrearsPhrase4", V(std::string("Фраза 4"))},
                {"ArrearsPhrase5", V(std::string("Фраза 5"))},
                {"ArrearsPhrase6", V(std::string("Фраза 6"))},
                {"ArrearsPhrase7", V(std::string("Менеджер %s, тел. %s"))},
                {"OtherHead", V(otherHead)},
                {"OtherBody", V(otherBody)}};
    }
    static std::vector<int> breaks(const std::string& book) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("ArrearsOnAccDate");
        return ws ? ws->rowBreaks() : std::vector<int>{};
    }
};

TEST(ClientbookDebtNoticePhrase, StatesTheSumWithAPlaceholderAndColonS) {
    // A sum phrase needs a percent sign, an index, a colon and the letter s in either case. The
    // index need not be 0, and a plain "%s" does not count, nor does ":s" without the percent
    // sign.
    const std::pair<const char*, bool> cases[] = {
        {"Итого %0:s руб.", true}, {"Итого %0:S", true}, {"Итого %s", false},
        {"Итого a:s", false},      {"", false},          {"%1:s и %0:s", true}};
    for (const auto& [phrase, sum] : cases)
        EXPECT_EQ(clientbook::TEXLAmountArrearsOnAccDateRep::isSumPhrase(phrase), sum) << phrase;
}

// Firms 1911 "Альфа-2" and 1912 "Альфа" on 31 March: a letter each, the usual or the other
// header and body, the service table or the sum phrase (each client's own debt, though one name
// begins the other), a page per letter unless each client has its own report.
TEST_F(ClientbookDebtNotice, LetterByHeadBodySumPhraseAndPerRecord) {
    // These cells hold in every case, whatever the header, body or paging. A letter takes 27 rows,
    // so the second client's name is in D31, 27 below D4, and the breaks, where set, fall at 28
    // and 55.
    const Cells letters = {
        {"A3", "ООО \"Тессарон\""},
        {"D4", "Альфа-2"},
        {"A7", "Уведомление"},
        {"A8", "По договору А-1911 от 15.05.2023 ООО \"Тессарон\" пишет Альфа-2."},
        {"A9", "Ваш долг:"},
        {"A18", "Фраза 4"},
        {"A20", "Фраза 6"},
        {"A21", "Менеджер Белова Б.Б., тел. +7 495 222-22-22"},
        {"A23", "Директор"},
        {"E23", "Петров П.П."},
        {"D31", "Альфа"},
        {"A35", "По договору А-1912 от 15.05.2023 ООО \"Тессарон\" пишет Альфа."},
        {"G13", ""},
        {"G14", ""},
        {"G15", ""}};
    const Cells usualHead = {{"A2", ""},
                             {"D5", "Белова Б.Б."},
                             {"D6", "Телефон: +7 495 111-11-11"},
                             {"A26", "Белова Б.Б."},
                             {"A27", "+7 495 222-22-22"}};
    const Cells usualBody = {
        {"B12", "Услуга"},          {"D12", "Задолженность"}, {"B13", "Деньги"},
        {"D13", "100.50"},          {"E13", "100.50"},        {"B15", "АИ-92"},
        {"D15", "-10.000"},         {"E15", "-200.00"},       {"B42", "Товары"},
        {"D42", "-30.000"},         {"E42", "-30.00"},        {"D40", "-50.00"},
        {"A17", "Просим оплатить."}};
    // The other body puts its column titles a row higher and its values a row lower than the usual
    // one. Column D is now a quantity: the second client's goods show -2.000 here, against -30.000
    // as debt in the usual body. Sums of services get the three digits of the parameter, while
    // money keeps two.
    const Cells otherHeadAndBody = {{"A2", "ООО \"Тессарон\""},
                                    {"D2", "+7 495 222-22-22"},
                                    {"D5", ""},
                                    {"A26", ""},
                                    {"B11", "Услуга"},
                                    {"D11", "Количество"},
                                    {"B12", ""},
                                    {"B14", "Деньги"},
                                    {"D14", "100.50"},
                                    {"E14", "100.50"},
                                    {"B16", "АИ-92"},
                                    {"D16", "-10.000"},
                                    {"E16", "-200.000"},
                                    {"D43", "-2.000"},
                                    {"E43", "-30.000"}};
    // The sum phrase takes the place of the table, so the table's cells must be blank. Firm 1911
    // has 100.50 in money and -200.00 in fuel, together -99.50, printed as "99,5" without the
    // minus sign or the trailing zero; firm 1912 has -50.00 and -30.00, hence 80.
    const Cells sumPhrase = {{"B10", ""},
                             {"B12", ""},
                             {"B13", ""},
                             {"A17", "Итого 99,5 руб."},
                             {"A44", "Итого 80 руб."}};
    // "%0:d" is not a sum phrase, so the table stays, and the phrase's own line is left blank
    // instead of stopping the run.
    const Cells placeholderWithoutSum = {{"B13", "Деньги"}, {"A17", ""}, {"A44", ""}};
    struct Case {
        const char* name;
        std::string phrase3;
        bool otherHead, otherBody, perRecord;
        // Pointers let a case combine several expectation sets, such as the usual header with the
        // sum phrase, without copying them.
        std::vector<const Cells*> cells;
        std::vector<int> breaks;
    };
    // With a report per record the page breaks disappear, but both letters keep their rows on the
    // sheet.
    const Case cases[] = {
        {"usual", "Просим оплатить.", false, false, false, {&usualHead, &usualBody}, {28, 55}},
        {"other head and body, per record",
         "Просим оплатить.",
         true,
         true,
         true,
         {&otherHeadAndBody},
         {}},
        {"sum phrase", "Итого %0:s руб.", false, false, false, {&usualHead, &sumPhrase}, {28, 55}},
        {"a placeholder without the sum",
         "Итого %0:d",
         false,
         false,
         true,
         {&placeholderWithoutSum},
         {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string book =
            build(63, options(c.phrase3, c.otherHead, c.otherBody, c.perRecord),
                  {{1911, 1}, {1912, 1}}, 1, "ArrearsOnAccDate");
        expectCells(book, "ArrearsOnAccDate", letters);
        for (const Cells* cells : c.cells) expectCells(book, "ArrearsOnAccDate", *cells);
        EXPECT_EQ(breaks(book), c.breaks);
    }
}

// A phrase that does not fit its data is named and no notice is made; a fitting one is.
TEST_F(ClientbookDebtNotice, AMisfittingPhraseIsNamedBeforeTheRun) {
    struct Case {
        const char* phrase1;
        const char* phrase3;
        const char* named;
    };
    // The first phrase has values 0 to 3, so index 4 is out of range, and its value 0 does not
    // accept ":d". The third phrase has only value 0, so "%1:s" is refused even beside a valid
    // "%0:s". The last case, with no name, must build.
    const Case cases[] = {{"Договор от %0:d", "Просим оплатить.", "Фраза 1"},
                          {"Договор %4:s", "Просим оплатить.", "Фраза 1"},
                          {"Договор %3:s", "Итого %0:s руб., из них %1:s", "Фраза 3"},
                          {"Договор %3:s", "Итого %0:s руб.", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase1);
        try {
            const std::string book =
                tryBuild(63, options(c.phrase3, false, false, false, c.phrase1), {{1911, 1}});
            // Getting here means that nothing was thrown, which is right only for the case without
            // a named phrase; that one must also return a book that is not empty.
            EXPECT_EQ(c.named, nullptr) << "made";
            EXPECT_EQ(book.empty(), c.named != nullptr);
        } catch (const core::Error& e) {
            // This has to be an ASSERT: it leaves the test before the null name could reach find,
            // which requires a real string.
            ASSERT_NE(c.named, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace clientbooktest
