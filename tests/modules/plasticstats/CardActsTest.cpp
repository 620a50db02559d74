// The acceptance acts on the fixture's acts additions (CardFixture.h), checked line by line:
// a block per client (the two clients of one name each in their own), a line per service of each
// card with its limit text, the signatories, the PIN column by the PIN view; each built twice.

#include "CardsTestSupport.h"
#include "ModalReader.h"

#include "widgets/TDateTimeSelector.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using namespace plasticstatstest;

using Texts = std::vector<std::pair<const char*, const char*>>;

// One row of a table-driven test, consumed by checkAct. The cases are brace-initialised by
// position, so the order of the members is part of every table below: a member put in the middle
// would shift the values after it. The members with defaults stand last, so a case that needs none
// of them can end after its breaks, while a case that needs a late one has to spell out those
// before it, as the cases ending in dates do with `true, {}`.
struct ActCase {
    const char* name;
    // The caption the report is picked by on the report page, so it must match the window's text
    // exactly.
    const char* report;
    // The worksheet of the finished book that is read back; checkAct uses the found sheet without
    // a null check, so the book must have a sheet of this name.
    const char* sheet;
    // How many columns are read from each row. An expected line therefore holds one bar fewer than
    // this number: 10 columns give 9 bars. Changing it means changing the trailing bars of every
    // expected line.
    int lastColumn;
    bool pinView;
    Settings settings;
    // Widget name and text pairs. The text goes to whichever kind of input bears the name, so a
    // number is written as text too, as with "150" for nedCartPrice.
    Texts texts;
    // One string per row, the row number, a colon and the cells joined by bars, with "(hidden)"
    // after the number of a hidden row. Rows that sheetLines or the date filter of actLines leave
    // out must be missing here as well, so the numbers may skip. A row inserted into a template
    // moves all the numbers after it.
    std::vector<std::string> expected;
    int pinColumn;            // its width is 0 without the PIN view; 0: the act has none
    // In the first case of act 1 the second client's block starts at row 22 and its footer ends
    // above row 46, giving {22, 46}: the last block has a break after it too, so two clients make
    // two breaks. An empty list asserts that the sheet has no breaks at all.
    std::vector<int> breaks;  // the first rows of the pages after the first
    // By default the cards ending in 11 and 12. They belong to one client, contract 21/К, so the
    // default makes a single block. A case that wants two blocks adds kCardA or kCardB, whose
    // client has the same name but contract 17/К.
    std::vector<const char*> cards = {kActCardA, kActCardB};
    bool online = true;                 // the system is online (CHECK_ONLINE)
    // Listed columns must have width 0. A visible column that is not listed is not checked for
    // being visible, so a case that expects a column to stay has to show that through its lines.
    std::vector<int> zeroColumns = {};  // columns of width 0 beside the PIN's
    // Date picker names and the dates to set. The acts that print such a date need it fixed here,
    // or their lines would follow whatever the window proposes.
    std::vector<std::pair<const char*, core::DateTime>> dates = {};
};

// The act's lines but the date it was made (a line "Сформирован").
std::vector<std::string> actLines(const std::string& book, const char* sheet, int lastColumn) {
    // Rows 1 to 80 are compared, and the longest table here ends at row 72. A case that grows past
    // row 80 would lose its tail from the comparison without failing.
    std::vector<std::string> lines = sheetLines(book, sheet, 1, 80, lastColumn);
    // A match removes the whole line, not just the date in it, and the remaining lines keep their
    // row numbers. The dates the expected lines rely on lie in 2023 and 2024, so the filter does
    // not touch them.
    std::erase_if(lines, [](const std::string& l) {
        return l.find("Сформирован") != std::string::npos || l.find(".2026") != std::string::npos;
    });
    return lines;
}

// Shared ground of the tests below. A test either hands its table to checkAct, which sets the
// parameters, builds and compares, or calls act itself and does its own checks on the returned
// path. GoogleTest makes a new object for each TEST_F, so SetUp runs once per test and not once
// per case: the cases of one table share the database.
class CardActs : public CardsTest {
protected:
    // The base class sets up first because the act rows are additions to what it prepares. They
    // are committed before a test opens its window, and the check skips the commit when no
    // transaction is open.
    void SetUp() override {
        CardsTest::SetUp();
        addActFixture(session_);
        if (session_.inTransaction()) session_.commit();
    }
    // Builds the act of the case twice and checks its lines, its page breaks, its hidden
    // columns and that a PIN stands on it exactly when PIN codes may be shown.
    void checkAct(const ActCase& c) {
        // Many cases of a table have nearly the same lines, so the case name in the trace is what
        // tells which of them a failure belongs to.
        SCOPED_TRACE(c.name);
        // Both parameters are written for every case, whether on or off, because the cases of a
        // test share the database and would otherwise inherit the value of the case before. An
        // UPDATE of a missing row changes nothing, so the two PARAM rows must already exist.
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = 'PIN_VIEW'",
                         {{"V", core::Variant(std::string(c.pinView ? "1" : "0"))}});
        // Off in two cases, the bare act 2 and the offline act 4. Both also run without the PIN
        // view and expect the online PIN column at width 0, which is column 9 in the first and
        // column 8 in the second.
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = 'USE_ONLINE'",
                         {{"V", core::Variant(std::string(c.online ? "1" : "0"))}});
        // The parameters have to be committed before act opens the window, so that the case's
        // window starts under the new values.
        if (session_.inTransaction()) session_.commit();
        std::string first;
        // act returns the path of the second build and stores the path of the copied first build
        // in `first`. Both files stay on disk, so they can be read after the window is closed.
        const std::string book = act(c.report, c.cards, c.settings, c.texts, &first, c.dates);
        // ASSERT leaves checkAct but not the test: the loop of the caller goes on with the next
        // case. Without this stop the code below would try to open a book with an empty path.
        ASSERT_FALSE(book.empty());
        // Both builds are held against the same list. If the first matches and the second does
        // not, the first run left something behind in the window or its data that changed the next
        // one.
        EXPECT_EQ(actLines(first, c.sheet, c.lastColumn), c.expected);
        EXPECT_EQ(actLines(book, c.sheet, c.lastColumn), c.expected);
        // The workbook owns the sheet that the next line refers to, so it must stay alive to the
        // end of the method. The checks from here on look at the second build alone.
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet(c.sheet);
        // A page per client: the break follows each client's footer.
        EXPECT_EQ(ws.rowBreaks(), c.breaks);
        for (const int column : c.zeroColumns) EXPECT_EQ(ws.columnWidth(column), 0) << column;
        // Zero means there is no PIN column to test, and the search for PIN texts is skipped with
        // it. The RFID act does have a PIN column but leaves this at 0; it checks that column
        // through its expected lines and, when hidden, through zeroColumns.
        if (!c.pinColumn) return;
        // The equality works in both directions: the column must be hidden when PINs may not be
        // shown and must have a width when they may.
        EXPECT_EQ(ws.columnWidth(c.pinColumn) == 0, !c.pinView);
        bool pinShown = false;
        // The search goes over the whole area, not just the PIN column, so that a PIN that lands
        // in another cell or in a hidden column is found too. It reaches row 90, ten rows further
        // than the line comparison.
        for (int row = 1; row <= 90; ++row)
            for (int column = 1; column <= c.lastColumn; ++column) {
                const std::string text = ws.displayText(row, column);
                // The three texts are the PINs of the cards used here: 1234 for kCardA, 5678 and
                // the online 9999 for kActCardA. They are searched as parts of a cell, so no other
                // value printed on these acts may contain them. The balance "1 234.50" passes
                // because of the space between its digits. A new fixture value with such digits in
                // a row would look like a PIN.
                pinShown = pinShown || text.find("5678") != std::string::npos ||
                           text.find("9999") != std::string::npos ||
                           text.find("1234") != std::string::npos;
            }
        // With the PIN view on, at least one PIN must be found, so such a case needs a card that
        // has one. kActCardB alone would not do, since its PIN cells are blank.
        EXPECT_EQ(pinShown, c.pinView);
    }
    // The act of that caption for the cards, the window's check boxes and edits set; built
    // twice, the first build kept in `first`.
    std::string act(const char* report, const std::vector<const char*>& cards,
                    const Settings& settings, const Texts& texts, std::string* first,
                    const std::vector<std::pair<const char*, core::DateTime>>& dates = {}) {
        // Each case on a workstation of its own: nothing kept from the case before.
        std::filesystem::remove(server_ / "ComFormGFG.INI");
        // A window that did not open yields an empty path, which the callers treat as a failed
        // build.
        auto* w = openCards();
        if (!w) return {};
        // The issuer's signatory is the session's user until typed: blank unless the case types
        // it, as the lines below expect on either server.
        for (const char* act : {"1", "2", "3", "4", "5", "7"})
            w->findChild<QLineEdit*>(QString("edAct%1EmitentName").arg(act))->clear();
        // Everything is unchecked first, so the act covers exactly the cards listed by the case
        // and not those the window marks when it opens.
        click(w, "btnUnCheckAll");
        for (const char* card : cards) markCards(grid(w, "DBGrid1"), {card});
        // Boxes first, then texts, then dates. If switching a box changes an edit or a picker, the
        // value given by the case still has the last word.
        for (const auto& [name, value] : settings) set(w, name, value);
        for (const auto& [name, text] : texts) {
            // The same list serves several kinds of input, so each kind is tried in turn by type
            // and name; findChild gives null when the named widget is of another type. A number
            // goes through setValue, which keeps it within the range of the box, and std::stod
            // throws on text that is not a number.
            if (auto* number = w->findChild<QDoubleSpinBox*>(name)) {
                number->setValue(std::stod(text));
                continue;
            }
            // QSpinBox and QDoubleSpinBox are unrelated types apart from their common base, so the
            // search above does not find an integer box and it needs its own branch.
            if (auto* spin = w->findChild<QSpinBox*>(name)) {
                spin->setValue(std::stoi(text));
                continue;
            }
            if (auto* memo = w->findChild<QPlainTextEdit*>(name)) {
                memo->setPlainText(QString::fromUtf8(text));
                continue;
            }
            auto* edit = w->findChild<QLineEdit*>(name);
            // A misspelled name gets this far and is reported here. ASSERT cannot be used, because
            // it returns nothing and this method returns a string; hence the expectation followed
            // by a check before the pointer is used.
            EXPECT_TRUE(edit) << name;
            if (edit) edit->setText(QString::fromUtf8(text));
        }
        for (const auto& [name, date] : dates) {
            auto* picker = w->findChild<widgets::TDateTimeSelector*>(name);
            EXPECT_TRUE(picker) << name;
            if (picker) picker->setDateTime(date);
        }
        std::string book;
        // Both builds run in the same open window, with no setting touched in between, so anything
        // the first run leaves behind can show up in the second.
        for (int i = 0; i < 2; ++i) {
            book = runFromReportPage(w, report);
            // The first book is copied before the second build starts, so its content survives
            // even if the second run writes to the same path. An empty path means the first build
            // failed, and then `first` stays empty.
            if (i == 0 && !book.empty()) {
                *first = book + ".first.xlsx";
                // A copy of this name may be there from an earlier run or case. Without the
                // overwrite option copy_file throws when the target exists.
                std::filesystem::copy_file(book, *first,
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
        // A successful build shows no message. The text after the expectation is evaluated only
        // when it fails, that is when the list has an entry, so front() is never called on an
        // empty list.
        EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
        close(w);
        // The path of the second build, or empty if that build failed, whatever became of the
        // first.
        return book;
    }
};

// Acts 1, 3 and 5 with and without the signatories, the limit kinds, the PIN view and the
// client's name in the header: each line as a person sees it, a page break after each client's
// block, and without the PIN view no PIN anywhere on the sheet and the PIN column hidden.
TEST_F(CardActs, ActsOneThreeAndFiveLineByLine) {
    // In the first case three cards give two blocks: both clients have the same name and are told
    // apart by contract, 17/К from row 1 and 21/К from row 22. A card takes a row of its own and
    // its services the rows below, so the card in row 7 has services in rows 8 to 11. An amount is
    // padded to eight characters, "   60,00 л", while a zero is just "0л". The unsigned case types
    // a client name that must not appear, because chbAct1Sign is 0.
    const ActCase cases[] = {
        {"act 1 signed, two clients of one name",
         "Акт приема-сдачи смарт-карт",
         "AcceptanceReport",
         10,
         true,
         {{"chbAct1Sign", 1}},
         {{"edAct1ClientName", "Орлов О.О."},
          {"edAct1ClientPosition", "Директор"},
          {"edAct1EmitentName", "Сергеев С.С."},
          {"edAct1EmitentPosition", "Менеджер"}},
         {"1:Акт приема-сдачи смарт-карт|||||||||",
          "2:Эмитент:||ООО \"Тессарон\"|||||||",
          "3:Клиент:||ООО Пластик|||||||",
          "4:Договор:||17/К|||||||",
          "6:Карта|Держатель|Услуга|Состояние|Дата получения||Лимит|Тип лимита (Тип)||",
          "7:9900000001|Иванов И.И.||Заблокирована|10.01.2024|||||",
          "8:||Деньги||||  500,00 руб.|руб.||",
          "9:||АИ-92||||0л|л||",
          "10:||АИ-95||||   -5,00 л|л||",
          "11:||ДТ||||   60,00 л|л||",
          "14:Сдал (эмитент)||||||Принял (клиент)|||",
          "15:Должность||Менеджер||||Директор|||",
          "16:Ф.И.О.||Сергеев С.С.||||Орлов О.О.|||",
          "18:Подпись ____________||||||Подпись ____________|||",
          "19:М.П.||||||М.П.|||",
          "22:Акт приема-сдачи смарт-карт|||||||||",
          "23:Эмитент:||ООО \"Тессарон\"|||||||",
          "24:Клиент:||ООО Пластик|||||||",
          "25:Договор:||21/К|||||||",
          "27:Карта|Держатель|Услуга|Состояние|Дата получения||Лимит|Тип лимита (Тип)||",
          "28:9900000011|Орлов О.О.||В работе|15.03.2024|||||",
          "29:||Деньги||||0руб.|руб.||",
          "30:||АИ-92||||   30,00 л|л||",
          "31:||ДТ||||  200,00 л|л||",
          "33:9900000012|||В работе|15.03.2024|||||",
          "34:||АИ-92||||0л|л||",
          "35:||АИ-95||||   50,00 л|л||",
          "38:Сдал (эмитент)||||||Принял (клиент)|||",
          "39:Должность||Менеджер||||Директор|||",
          "40:Ф.И.О.||Сергеев С.С.||||Орлов О.О.|||",
          "42:Подпись ____________||||||Подпись ____________|||",
          "43:М.П.||||||М.П.|||"},
         0,
         {22, 46},
         {kCardA, kActCardA, kActCardB}},
        {"act 1 limit kinds unsigned",
         "Акт приема-сдачи смарт-карт",
         "AcceptanceReport",
         10,
         true,
         {{"chbAct1Sign", 0}, {"chkShowLimitKind1", 1}},
         {{"edAct1ClientName", "Орлов О.О."}},
         {"1:Акт приема-сдачи смарт-карт|||||||||", "2:Эмитент:||ООО \"Тессарон\"|||||||",
          "3:Клиент:||ООО Пластик|||||||", "4:Договор:||21/К|||||||",
          "6:Карта|Держатель|Услуга|Состояние|Дата получения||Лимит|Тип лимита (Тип/Вид лимита)||",
          "7:9900000011|Орлов О.О.||В работе|15.03.2024|||||",
          "8:||Деньги||||0руб./сут.|руб./сут.||", "9:||АИ-92||||   30,00 л/сут.|л/сут.||",
          "10:||ДТ||||  200,00 л/мес.|л/мес.||", "12:9900000012|||В работе|15.03.2024|||||",
          "13:||АИ-92||||0л/сут.|л/сут.||", "14:||АИ-95||||   50,00 л/нед.|л/нед.||",
          "17:Сдал (эмитент)||||||Принял (клиент)|||", "18:Должность|||||||||",
          "19:Ф.И.О.|||||||||", "21:Подпись ____________||||||Подпись ____________|||",
          "22:М.П.||||||М.П.|||"},
         0,
         {25}},
        {"act 3 PINs and the card's price",
         "Акт приема-сдачи смарт-карт-3",
         "AcceptanceReport3",
         11,
         true,
         {},
         {{"nedCartPrice", "150"}},
         {"1:Акт приема-сдачи смарт-карт-3||||||||||", "2:Эмитент:||ООО \"Тессарон\"||||||||",
          "3:Клиент:||ООО Пластик||||||||", "4:Договор:||21/К||||||||",
          "6:Карта|Держатель|Услуга|Состояние|ПИН-код|Дата получения||Лимит|Тип лимита "
          "(Тип)|(руб.)|",
          "7:9900000011|Орлов О.О.||В работе|5678|15.03.2024||||150.00|",
          "8:||Деньги|||||0руб.|руб.||", "9:||АИ-92|||||   30,00 л|л||",
          "10:||ДТ|||||  200,00 л|л||", "12:9900000012|||В работе||15.03.2024||||150.00|",
          "13:||АИ-92|||||0л|л||", "14:||АИ-95|||||   50,00 л|л||",
          "17:Сдал (эмитент)|||||||Принял (клиент)|||", "18:Должность||||||||||",
          "19:Ф.И.О.||||||||||", "21:Подпись ____________|||||||Подпись ____________|||"},
         5,
         {25}},
        {"act 3 no PINs",
         "Акт приема-сдачи смарт-карт-3",
         "AcceptanceReport3",
         11,
         false,
         {},
         {},
         {"1:Акт приема-сдачи смарт-карт-3||||||||||", "2:Эмитент:||ООО \"Тессарон\"||||||||",
          "3:Клиент:||ООО Пластик||||||||", "4:Договор:||21/К||||||||",
          "6:Карта|Держатель|Услуга|Состояние||Дата получения||Лимит|Тип лимита (Тип)|(руб.)|",
          "7:9900000011|Орлов О.О.||В работе||15.03.2024||||0.00|", "8:||Деньги|||||0руб.|руб.||",
          "9:||АИ-92|||||   30,00 л|л||", "10:||ДТ|||||  200,00 л|л||",
          "12:9900000012|||В работе||15.03.2024||||0.00|", "13:||АИ-92|||||0л|л||",
          "14:||АИ-95|||||   50,00 л|л||", "17:Сдал (эмитент)|||||||Принял (клиент)|||",
          "18:Должность||||||||||", "19:Ф.И.О.||||||||||",
          "21:Подпись ____________|||||||Подпись ____________|||"},
         5,
         {25}},
        {"act 5 client in header",
         "Акт приема-сдачи смарт-карт-5",
         "AcceptanceReport5",
         10,
         true,
         {{"chbPutIntoHeaderClientName", 1}},
         {},
         {"1:|Акт приема-сдачи смарт-карт-5||||||||", "2:|Эмитент:|ООО \"Тессарон\"|||||||",
          "3:|Договор:|21/К|||||||", "5:|Клиент:|ООО Пластик|||||||",
          "6:|Карта|Держатель|Услуга|Состояние|Дата получения|Тип лимита (Тип)|ПИН-код||",
          "7:|9900000011|Орлов О.О.||В работе|15.03.2024||||", "9:|||Деньги|||300.00|5678||",
          "10:|||АИ-92|||   30,00 л|5678||", "11:|||ДТ|||0.00|5678||",
          "13:|9900000012|||В работе|15.03.2024||||", "15:|||АИ-92|||4.00|||",
          "16:|||АИ-95|||   50,00 л|||", "19:|Сдал (эмитент)|||||Принял (клиент)|||",
          "20:|Должность||||||||", "21:|Ф.И.О.||||||||"},
         8,
         {27}},
        {"act 5 no PINs",
         "Акт приема-сдачи смарт-карт-5",
         "AcceptanceReport5",
         10,
         false,
         {{"chbPutIntoHeaderClientName", 0}},
         {},
         {"1:|Акт приема-сдачи смарт-карт-5||||||||", "2:|Эмитент:|ООО \"Тессарон\"|||||||",
          "3:|Договор:|21/К|||||||", "5:|Клиент:||||||||",
          "6:|Карта|Держатель|Услуга|Состояние|Дата получения|Тип лимита (Тип)|||",
          "7:|9900000011|Орлов О.О.||В работе|15.03.2024||||", "9:|||Деньги|||300.00|||",
          "10:|||АИ-92|||   30,00 л|||", "11:|||ДТ|||0.00|||",
          "13:|9900000012|||В работе|15.03.2024||||", "15:|||АИ-92|||4.00|||",
          "16:|||АИ-95|||   50,00 л|||", "19:|Сдал (эмитент)|||||Принял (клиент)|||",
          "20:|Должность||||||||", "21:|Ф.И.О.||||||||"},
         8,
         {27}},
    };
    // Act 3 prints the price on the card's row, so a typed 150 gives 150.00 for both cards and an
    // untouched edit gives 0.00. Act 5 chooses by scheme: a fixed-price purse prints its limit, as
    // "   30,00 л" for АИ-92 on the first card, and an ordinary one prints its balance, as 300.00
    // for Деньги. The same schemes and balances can be read from the tables of acts 14 and 2, so a
    // change to the fixture's purses touches them all.
    for (const ActCase& c : cases) checkAct(c);
}

// Acts 2 and 4: the cards each client received, its remainders by service under its last card,
// the requisites of both sides, the proxy and the persons between slashes; act 4's lines by the
// kind of limit; the remainder, online PIN and PIN columns hidden by the options, the online
// system and the PIN view.
TEST_F(CardActs, ActsTwoAndFourLineByLine) {
    // The remainders are summed over the cards of one client: АИ-92 of the second client is 12.50
    // + 4.00 = 16.50. The count is of cards, not of lines, so five service lines still give 2. The
    // proxy number is typed as " 12 " and expected as "12", without the blanks. The bare case
    // types a number but neither a receiver nor a date and expects the underscored form; its
    // requisites rows 7 to 9 stay on the sheet as hidden rows, with the buyer's values blank.
    const ActCase cases[] = {
        {"act 2 with counts, remainders, requisites and proxy",
         "Акт приема-передачи Топливных карт",
         "AcceptanceReport2",
         11,
         true,
         {{"chkCardsCount", 1},
          {"chkShowRemainder", 1},
          {"chkShowTotalRemainder", 1},
          {"chkShowDetails", 1},
          {"chbAct2Sign", 1}},
         {{"edProxiNum", " 12 "},
          {"edDelivered", "Орлову О.О."},
          {"edAct2ClientName", "Орлов О.О."}},
         {"1:|Акт приема-передачи Топливных карт|||||||||",
          "2:|г. |||||||||",
          "3:|ООО \"Тессарон\" передает, а ООО Пластик принимает топливные карты|||||||||",
          "5:|Поставщик:||ООО \"Тессарон\"|||||||",
          "6:|Покупатель:||ООО Пластик|||||||",
          "7:||Поставщик|||Покупатель|||||",
          "8:|Адрес:|Москва, ул. Примерная, 1|||Самара, ул. Лесная, 5|||||",
          "9:|ИНН/КПП:|7701000001|770101001||6312000001|631201001||||",
          "11:|Карта|Держатель|Услуга|Тип лимита (Тип)|Остаток|Состояние|ПИН-код|Онлайн ПИН|Дата "
          "получения|",
          "12:|9900000001|Иванов И.И.|Деньги|  500,00 руб.|1 "
          "234.50|Заблокирована|1234||10.01.2024|",
          "13:|9900000001|Иванов И.И.|АИ-92|0л|10.00|Заблокирована|1234||10.01.2024|",
          "14:|9900000001|Иванов И.И.|АИ-95|   -5,00 л|7.00|Заблокирована|1234||10.01.2024|",
          "15:|9900000001|Иванов И.И.|ДТ|   60,00 л|40.26|Заблокирована|1234||10.01.2024|",
          "16:|9900000002||АИ-95|  100,00 л|0.00|В работе||||",
          "17:|||Остатки клиента по услугам|||||||",
          "18:|||Услуга||Остаток|||||",
          "19:|||Деньги||1 234.50|||||",
          "20:|||АИ-92||10.00|||||",
          "21:|||АИ-95||7.00|||||",
          "22:|||ДТ||40.26|||||",
          "24:|Всего передано ТК 2|||||||||",
          "26:|Доверенность №||12|от|01.03.2024|||||",
          "27:|выдана||Орлову О.О.|||||||",
          "30:|Передал (поставщик)|||||Принял (покупатель)||||",
          "33:|/                                 /|||||/Орлов О.О./||||",
          "35:|М.П.|||||М.П.||||",
          "39:|Акт приема-передачи Топливных карт|||||||||",
          "40:|г. |||||||||",
          "41:|ООО \"Тессарон\" передает, а ООО Пластик принимает топливные карты|||||||||",
          "43:|Поставщик:||ООО \"Тессарон\"|||||||",
          "44:|Покупатель:||ООО Пластик|||||||",
          "45:||Поставщик|||Покупатель|||||",
          "46:|Адрес:|Москва, ул. Примерная, 1|||Тольятти, ул. Новая, 2|||||",
          "47:|ИНН/КПП:|7701000001|770101001||6320000002|632001001||||",
          "49:|Карта|Держатель|Услуга|Тип лимита (Тип)|Остаток|Состояние|ПИН-код|Онлайн ПИН|Дата "
          "получения|",
          "50:|9900000011|Орлов О.О.|Деньги|0руб.|300.00|В работе|5678|9999|15.03.2024|",
          "51:|9900000011|Орлов О.О.|АИ-92|   30,00 л|12.50|В работе|5678|9999|15.03.2024|",
          "52:|9900000011|Орлов О.О.|ДТ|  200,00 л|0.00|В работе|5678|9999|15.03.2024|",
          "53:|9900000012||АИ-92|0л|4.00|В работе|||15.03.2024|",
          "54:|9900000012||АИ-95|   50,00 л|20.00|В работе|||15.03.2024|",
          "55:|||Остатки клиента по услугам|||||||",
          "56:|||Услуга||Остаток|||||",
          "57:|||Деньги||300.00|||||",
          "58:|||АИ-92||16.50|||||",
          "59:|||АИ-95||20.00|||||",
          "61:|Всего передано ТК 2|||||||||",
          "63:|Доверенность №||12|от|01.03.2024|||||",
          "64:|выдана||Орлову О.О.|||||||",
          "67:|Передал (поставщик)|||||Принял (покупатель)||||",
          "70:|/                                 /|||||/Орлов О.О./||||",
          "72:|М.П.|||||М.П.||||"},
         8,
         {39, 76},
         {kCardA, kCardB, kActCardA, kActCardB},
         true,
         {},
         {{"dtpProxiDate", core::DateTime::fromDate(2024, 3, 1)}}},
        {"act 2 bare",
         "Акт приема-передачи Топливных карт",
         "AcceptanceReport2",
         11,
         false,
         {{"chbAct2Sign", 0}},
         {{"edProxiNum", "12"}, {"edAct2ClientName", "Орлов О.О."}},
         {"1:|Акт приема-передачи Топливных карт|||||||||", "2:|г. |||||||||",
          "3:|ООО \"Тессарон\" передает, а ООО Пластик принимает топливные карты|||||||||",
          "5:|Поставщик:||ООО \"Тессарон\"|||||||", "6:|Покупатель:||ООО Пластик|||||||",
          "7(hidden):||Поставщик|||Покупатель|||||",
          "8(hidden):|Адрес:|Москва, ул. Примерная, 1||||||||",
          "9(hidden):|ИНН/КПП:|7701000001|770101001|||||||",
          "11:|Карта|Держатель|Услуга|Тип лимита (Тип)|Остаток|Состояние||Онлайн ПИН|Дата "
          "получения|",
          "12:|9900000011|Орлов О.О.|Деньги|0руб.|300.00|В работе|||15.03.2024|",
          "13:|9900000011|Орлов О.О.|АИ-92|   30,00 л|12.50|В работе|||15.03.2024|",
          "14:|9900000011|Орлов О.О.|ДТ|  200,00 л|0.00|В работе|||15.03.2024|",
          "15:|9900000012||АИ-92|0л|4.00|В работе|||15.03.2024|",
          "16:|9900000012||АИ-95|   50,00 л|20.00|В работе|||15.03.2024|",
          "20:|Доверенность №||_________|от|__________|||||",
          "21:|выдана||_______________________________|||||||",
          "24:|Передал (поставщик)|||||Принял (покупатель)||||", "29:|М.П.|||||М.П.||||"},
         8,
         {33},
         {kActCardA, kActCardB},
         false,
         {6, 9}},
        {"act 4 with counts",
         "Акт приема-сдачи смарт-карт-4",
         "AcceptanceReport4",
         9,
         true,
         {{"chkCardsCount4", 1}},
         {},
         {"1:Акт приема-сдачи смарт-карт-4||||||||", "2:Эмитент:||ООО \"Тессарон\"||||||",
          "3:Клиент:||ООО Пластик||||||", "4:Договор:||21/К||||||",
          "5:Карта|Услуга|Держатель|Состояние|Лимит|Дата получения|ПИН-код|Онлайн ПИН|",
          "7:Индивидуальный лимит||||||||",
          "8:9900000011|ДТ|Орлов О.О.|В работе|  200,00 л|15.03.2024|5678|9999|",
          "9:9900000012|АИ-95||В работе|   50,00 л|15.03.2024|||", "11:Общий лимит||||||||",
          "12:9900000011|Деньги|Орлов О.О.|В работе|0руб.|15.03.2024|5678|9999|",
          "13:9900000011|АИ-92|Орлов О.О.|В работе|   30,00 л|15.03.2024|5678|9999|",
          "14:9900000012|АИ-92||В работе|0л|15.03.2024|||", "16:Всего выдано карт: 2||||||||",
          "17:Сдал (эмитент)||||Принял (клиент)||||"},
         7,
         {25}},
        {"act 4 offline without PINs",
         "Акт приема-сдачи смарт-карт-4",
         "AcceptanceReport4",
         9,
         false,
         {},
         {},
         {"1:Акт приема-сдачи смарт-карт-4||||||||", "2:Эмитент:||ООО \"Тессарон\"||||||",
          "3:Клиент:||ООО Пластик||||||", "4:Договор:||21/К||||||",
          "5:Карта|Услуга|Держатель|Состояние|Лимит|Дата получения|ПИН-код|Онлайн ПИН|",
          "7:Индивидуальный лимит||||||||",
          "8:9900000011|ДТ|Орлов О.О.|В работе|  200,00 л|15.03.2024|||",
          "9:9900000012|АИ-95||В работе|   50,00 л|15.03.2024|||", "11:Общий лимит||||||||",
          "12:9900000011|Деньги|Орлов О.О.|В работе|0руб.|15.03.2024|||",
          "13:9900000011|АИ-92|Орлов О.О.|В работе|   30,00 л|15.03.2024|||",
          "14:9900000012|АИ-92||В работе|0л|15.03.2024|||",
          "17:Сдал (эмитент)||||Принял (клиент)||||"},
         7,
         {25},
         {kActCardA, kActCardB},
         false,
         {8}},
    };
    // Act 4 lists the services under two headings, so one card can appear under both: the card
    // ending in 11 has ДТ under the individual limits and Деньги and АИ-92 under the common ones.
    // In act 1 with limit kinds the same fixture shows ДТ per month, АИ-95 per week and the other
    // two per day, which matches this split. Without chkCardsCount4 the count line in row 16 is
    // gone, but the footer stays in row 17 and the break at 25.
    for (const ActCase& c : cases) checkAct(c);
}

// The PIN envelopes: a block of 11 rows and a page per card; with the custom template three
// cards per 13-row block with the chosen fields only, the first rows of each block made higher by
// the row shift, each at most 400 points; built twice alike.
TEST_F(CardActs, PinEnvelopesPerCardAndThreeToABlock) {
    // A type of its own rather than ActCase, because the envelopes also need row heights and have
    // neither a PIN column nor dates to check. The test does not write PIN_VIEW either: it relies
    // on the value the set-up leaves, which must allow PINs to be shown.
    struct Case {
        const char* name;
        std::vector<const char*> cards;
        Settings settings;
        Texts texts;
        const char* sheet;
        int lastColumn;
        std::vector<std::string> expected;
        std::vector<int> breaks;
        // An empty list skips the height check. Three entries check the first block alone, six
        // check the second one as well.
        std::vector<double> heights;  // rows 1 to 3 and 14 to 16
    };
    // chbSettTempl switches to the custom template, whose sheet is CardPIN_Gor instead of CardPIN.
    // Every field box is set explicitly, on or off, so the result does not depend on how the
    // window starts.
    const Settings onlyPin = {{"chbSettTempl", 1},       {"chbShow_PIN", 1},
                              {"chbShow_GrNumb", 0},     {"chbShow_NameFirm", 0},
                              {"chbShow_NameClient", 0}, {"chbShow_PINOnline", 0}};
    const Settings every = {{"chbSettTempl", 1},       {"chbShow_PIN", 1},
                            {"chbShow_GrNumb", 1},     {"chbShow_NameFirm", 1},
                            {"chbShow_NameClient", 1}, {"chbShow_PINOnline", 1}};
    // On the plain sheet the second card's lines are the first card's plus 11: rows 2 to 8 become
    // 13 to 19, with breaks at 12 and 23. On the custom sheet the cards start in columns 1, 11 and
    // 21. With four cards kCardB leaves column 11 blank, having no PIN, and the fourth card opens
    // a second block in row 14 with nothing to print, yet still gets its page. A shift of 450 is
    // spread as 400 + 50 with row 3 left at 15, and 1000 as 400 + 400 + 200.
    const Case cases[] = {
        {"a block per card",
         {kCardA, kActCardA},
         {{"chbSettTempl", 0}},
         {},
         "CardPIN",
         3,
         {"2:ООО \"Тессарон\"||", "4:Карта|9900000001|", "5:Клиент|ООО Пластик|", "7:PIN-код|1234|",
          "8:Online PIN-код||", "13:ООО \"Тессарон\"||", "15:Карта|9900000011|",
          "16:Клиент|ООО Пластик|", "18:PIN-код|5678|", "19:Online PIN-код|9999|"},
         {12, 23},
         {}},
        {"three to a block, the PIN alone, shifted by 450",
         {kCardA, kCardB, kActCardA, kActCardB},
         onlyPin,
         {{"speRowUp", "450"}},
         "CardPIN_Gor",
         32,
         {"10:1234||||||||||||||||||||5678|||||||||||"},
         {14, 27},
         {400, 50, 15, 400, 50, 15}},
        {"every field, shifted by 1000",
         {kCardA, kActCardA},
         every,
         {{"speRowUp", "1000"}},
         "CardPIN_Gor",
         32,
         {"4:ООО \"Тессарон\"||||||||||ООО \"Тессарон\"|||||||||||||||||||||",
          "6:ООО Пластик||||||||||ООО Пластик|||||||||||||||||||||",
          "8:9900000001||||||||||9900000011|||||||||||||||||||||",
          "10:1234||||||||||5678|||||||||||||||||||||", "11:||||||||||9999|||||||||||||||||||||"},
         {14},
         {400, 400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first;
        const std::string book = act("PIN - конверты", c.cards, c.settings, c.texts, &first);
        ASSERT_FALSE(book.empty());
        // The lines are read without the date filter of actLines, so any date printed on an
        // envelope would show up as a difference.
        EXPECT_EQ(sheetLines(first, c.sheet, 1, 40, c.lastColumn), c.expected);
        EXPECT_EQ(sheetLines(book, c.sheet, 1, 40, c.lastColumn), c.expected);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet(c.sheet);
        EXPECT_EQ(ws.rowBreaks(), c.breaks);
        // Heights as the sheet keeps them, to the nearest point.
        const int rows[] = {1, 2, 3, 14, 15, 16};
        for (std::size_t i = 0; i < c.heights.size(); ++i)
            EXPECT_NEAR(ws.rowHeight(rows[i]), c.heights[i], 1.0) << rows[i];
    }
}

// With PIN viewing switched off after the window opened, the envelopes refuse to run, and the
// refusal names no PIN.
TEST_F(CardActs, PinEnvelopesRefuseWithoutThePinView) {
    // This test does not go through act, which expects a finished book and no messages. The order
    // of the steps is what matters: the window opens while PINs may be shown, and the parameter is
    // switched off afterwards, so the refusal must come from a check made at run time and not at
    // opening.
    auto* w = openCards();
    ASSERT_TRUE(w);
    click(w, "btnUnCheckAll");
    markCards(grid(w, "DBGrid1"), {kCardA, kActCardA});
    session_.execute("UPDATE PARAM SET VALUE = '0' WHERE NAME = 'PIN_VIEW'");
    if (session_.inTransaction()) session_.commit();
    // Each report is set to the result of the comparison, so this one is checked and all others
    // are unchecked. Another report left checked could run as well and add messages of its own.
    for (int i = 0; i < w->ReportCount(); ++i)
        w->SetReportChecked(i, w->RepItemBox()->item(i)->text() == "PIN - конверты");
    QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
    // Exactly one message, and ASSERT because the next line takes the first entry of the list.
    ASSERT_EQ(messages().messages.size(), 1u);
    const std::string said = messages().messages.front().text;
    EXPECT_EQ(said, "PIN-конверты не печатаются: просмотр PIN-кодов выключен");
    // These are the PINs of the two marked cards. The exact comparison above already excludes
    // them, but this check keeps its meaning if the wording of the refusal is ever changed.
    for (const char* pin : {"1234", "5678", "9999"}) EXPECT_EQ(said.find(pin), std::string::npos);
}

// The transfer acts: a block and a page per client (the two clients of one name apart), lines
// numbered within the client and cards by their order, the limit with its unit for a limit
// scheme or with the limits asked for, else the balance; the payment, the warrant or letter,
// and the PIN note of each client from its own cards only; the balance column gone unless both
// the limits and the balances are asked for. Each built twice alike.
TEST_F(CardActs, TransferActsLineByLine) {
    const ActCase cases[] = {
        {"act 14 paid, limits and balances",
         "Акт приема-передачи карт",
         "AcceptanceCardReport",
         8,
         true,
         {{"chkPaymenEnabled", 1}, {"chkShowLimit", 1}, {"chkShowBalance", 1}},
         {{"edtCost", "150"}, {"edLetterNum", "7"}, {"edClientName", "Орлов О.О."}},
         {"1:Акт приема-передачи карт|||||||",
          "2:|||16.03.2024||||",
          "4:Карты системы Vintra Plus|||||||",
          "6:ООО \"Тессарон\" передает|||||||",
          "7:действующего на основании доверенности № 7 от 01.03.2024|||||||",
          "8:Карты выданы на имя клиента||ООО Пластик|||||",
          "9:в лице||Орлов О.О.|||||",
          "10:принял|||||||",
          "13:Карты изготовлены и проверены эмитентом|||||||",
          "14:Эмитент выступает агентом системы|||||||",
          "15:Клиент - юридическое лицо|||||||",
          "17:№|Карта|Услуга|Схема|Тип лимита|Остаток||",
          "18:1|9900000002||||||",
          "19:1||АИ-95|Обычная|  100,00л|0.00||",
          "21:Карты оплачены|||||||",
          "24:Карты оплачены: 150,00|||||||",
          "25:Передал||||Принял|||",
          "28:Акт приема-передачи карт|||||||",
          "29:|||16.03.2024||||",
          "31:Карты системы Vintra Plus|||||||",
          "33:ООО \"Тессарон\" передает|||||||",
          "34:действующего на основании доверенности № 7 от 01.03.2024|||||||",
          "35:Карты выданы на имя клиента||ООО Пластик|||||",
          "36:в лице||Орлов О.О.|||||",
          "37:принял|||||||",
          "40:Карты изготовлены и проверены эмитентом|||||||",
          "41:Эмитент выступает агентом системы|||||||",
          "42:Клиент - юридическое лицо|||||||",
          "44:№|Карта|Услуга|Схема|Тип лимита|Остаток||",
          "45:1|9900000011||||||",
          "46:1||Деньги|Обычная|руб.|300.00||",
          "47:2||АИ-92|Фиксированная цена|   30,00л|||",
          "48:3||ДТ|Обычная|  200,00л|0.00||",
          "50:2|9900000012||||||",
          "51:4||АИ-92|Обычная|л|4.00||",
          "52:5||АИ-95|Фиксированная цена|   50,00л|||",
          "54:Карты оплачены|||||||",
          "56:ПИН-коды карт переданы в запечатанных конвертах|||||||",
          "57:Карты оплачены: 150,00|||||||",
          "58:Передал||||Принял|||"},
         0,
         {28, 61},
         {kCardB, kActCardA, kActCardB},
         true,
         {},
         {{"dtpLetterDate", core::DateTime::fromDate(2024, 3, 1)},
          {"dtpDateOfReport", core::DateTime::fromDate(2024, 3, 16)}}},
        {"act 15 without limits or balances",
         "Акт сдачи-приема смарт-карт",
         "DepositingReceptionCard",
         8,
         true,
         {{"chkViewLimit", 0}, {"chkDepositReceptionCardsShowBalance", 0}},
         {{"edNumberWarrant", "9"}},
         {"1:Акт сдачи-приема смарт-карт (Карты)|||||||",
          "2:|||16.03.2024||||",
          "4:Карты системы Vintra Plus|||||||",
          "6:принимает|||||||",
          "7:действующий на основании доверенности № 9 от 02.03.2024|||||||",
          "8:Карты выданы на имя клиента||ООО Пластик|||||",
          "9:в лице|||||||",
          "10:сдал|||||||",
          "12:КАРТЫ ПЕРЕДАНЫ БЕЗ ОПЛАТЫ|||||||",
          "13:Карты изготовлены и проверены эмитентом|||||||",
          "14:Эмитент выступает агентом системы|||||||",
          "15:Клиент - юридическое лицо|||||||",
          "17:№|Карта|Услуга|Схема|Тип лимита|||",
          "18:1|9900000011||||||",
          "19:1||Деньги|Обычная||||",
          "20:2||АИ-92|Фиксированная цена|   30,00л|||",
          "21:3||ДТ|Обычная||||",
          "23:2|9900000012||||||",
          "24:4||АИ-92|Обычная||||",
          "25:5||АИ-95|Фиксированная цена|   50,00л|||",
          "27:Карты переданы без оплаты|||||||",
          "29:ПИН-коды карт переданы в запечатанных конвертах|||||||",
          "31:Передал||||Принял|||"},
         0,
         {34},
         {kActCardA, kActCardB},
         true,
         {},
         {{"dtpDateWarrant", core::DateTime::fromDate(2024, 3, 2)},
          {"dtpDateAct", core::DateTime::fromDate(2024, 3, 16)}}},
        {"act 27 with the default preamble",
         "Акт приема-передачи карт-2",
         "AcceptanceCardReport2",
         9,
         true,
         {{"chkPaymenEnabled2", 0}, {"chkShowLimit2", 0}, {"chkShowBalance2", 0}},
         {{"edtSentryName", "Сергеев С.С."},
          {"edtSentryWarrantNumber", "W-1"},
          {"edLetterNum2", "2"},
          {"edClientName2", "Орлов О.О."},
          {"edtPactNum", "17/К"}},
         {"1:Акт приема-передачи карт-2 (Карты)||||||||",
          "2:|||16.03.2024|||||",
          "3:по договору № 17/К от 01.02.2023||||||||",
          "4:Карты системы Vintra Plus||||||||",
          "5:ООО \"Тессарон\", в лице Сергеев С.С., действующего на основании доверенности № W-1 "
          "от 01.03.2024, передает, а ООО Пластик, в лице Орлов О.О., действующего на основании "
          "доверенности № 2 от 02.03.2024, принимает карты||||||||",
          "6:ООО \"Тессарон\" передает||||||||",
          "7:действующего на основании доверенности № 2 от 02.03.2024||||||||",
          "8:Карты выданы на имя клиента||ООО Пластик||||||",
          "9:в лице||Орлов О.О.||||||",
          "10:принял||||||||",
          "12:КАРТЫ ПЕРЕДАНЫ БЕЗ ОПЛАТЫ||||||||",
          "13:Карты системы Vintra Plus переданы с информацией о лимитах||||||||",
          "17:№|Карта|Услуга|Схема|Тип лимита||||",
          "18:1|9900000011|||||||",
          "19:1||Деньги|Обычная|||||",
          "20:2||АИ-92|Фиксированная цена|   30,00л||||",
          "21:3||ДТ|Обычная|||||",
          "23:2|9900000012|||||||",
          "24:4||АИ-92|Обычная|||||",
          "25:5||АИ-95|Фиксированная цена|   50,00л||||",
          "27:Карты переданы без оплаты||||||||",
          "29:ПИН-коды карт переданы в запечатанных конвертах||||||||",
          "31:Передал||||Принял||||"},
         0,
         {34},
         {kActCardA, kActCardB},
         true,
         {},
         {{"dtpSentryWarrantDate", core::DateTime::fromDate(2024, 3, 1)},
          {"dtpLetterDate2", core::DateTime::fromDate(2024, 3, 2)},
          {"dtpPactDate", core::DateTime::fromDate(2023, 2, 1)},
          {"dtpDateOfReport2", core::DateTime::fromDate(2024, 3, 16)}}},
        {"act 27 paid, with its own preamble, limits and balances",
         "Акт приема-передачи карт-2",
         "AcceptanceCardReport2",
         9,
         true,
         {{"chkPaymenEnabled2", 1}, {"chkShowLimit2", 1}, {"chkShowBalance2", 1}},
         {{"memComment2", "%4:s принимает карты от %0:s"}},
         {"1:Акт приема-передачи карт-2 (Карты)||||||||", "2:|||16.03.2024|||||",
          "3:по договору №  от 01.02.2023||||||||", "4:Карты системы Vintra Plus||||||||",
          "5:ООО Пластик принимает карты от ООО \"Тессарон\"||||||||",
          "6:ООО \"Тессарон\" передает||||||||",
          "7:действующего на основании письма от 02.03.2024||||||||",
          "8:Карты выданы на имя клиента||ООО Пластик||||||", "9:в лице||||||||",
          "10:принял||||||||",
          "13:Карты системы Vintra Plus переданы с информацией о лимитах||||||||",
          "17:№|Карта|Услуга|Схема|Тип лимита|Остаток|||", "18:1|9900000011|||||||",
          "19:1||Деньги|Обычная|руб.|300.00|||", "20:2||АИ-92|Фиксированная цена|   30,00л||||",
          "21:3||ДТ|Обычная|  200,00л|0.00|||", "23:Карты оплачены||||||||",
          "25:ПИН-коды карт переданы в запечатанных конвертах||||||||", "27:Передал||||Принял||||"},
         0,
         {30},
         {kActCardA},
         true,
         {},
         {{"dtpLetterDate2", core::DateTime::fromDate(2024, 3, 2)},
          {"dtpPactDate", core::DateTime::fromDate(2023, 2, 1)},
          {"dtpDateOfReport2", core::DateTime::fromDate(2024, 3, 16)}}},
    };
    // Act 27 fills numbered placeholders in the typed preamble: in "%4:s принимает карты от %0:s"
    // number 4 becomes the client and number 0 the issuer, so they may stand in any order. The
    // basis line follows the letter number: with "2" typed it names a warrant and its number, with
    // none it names a letter and the date alone. An empty contract number leaves two spaces after
    // the number sign, and the expected line keeps them.
    for (const ActCase& c : cases) checkAct(c);
}

// A purse whose scheme the database does not know (no scheme type) holds an amount: the acts that
// print a purse's limit or amount by its scheme build and print the amount it holds.
TEST_F(CardActs, APurseWithoutASchemePrintsItsAmount) {
    // Purse 2 of the card ending in 12 is its АИ-92, with a balance of 4.00. The subselect must
    // give a single row, so the card number has to be unique in CARD. The change is committed
    // before act opens a window.
    session_.execute(
        "UPDATE CARD_PURSE SET ID_SCHEME = 999 WHERE ID_PURSE = 2 AND ID_KARTY = "
        "(SELECT ID FROM CARD WHERE GRAFNUM = 9900000012)");
    if (session_.inTransaction()) session_.commit();
    // Both acts print the same amount in their own way: act 14 as a plain 4 in the limit column,
    // act 5 as 4.00. The empty cell between АИ-92 and the 4 is the scheme's, which has no name to
    // print.
    const struct {
        const char* report;
        const char* sheet;
        int lastColumn;
        const char* line;  // the purse's line
    } cases[] = {{"Акт приема-передачи карт", "AcceptanceCardReport", 8, "||АИ-92||4|"},
                 {"Акт приема-сдачи смарт-карт-5", "AcceptanceReport5", 9, "|||АИ-92|||4.00||"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        std::string first;
        // No boxes or texts are given, so both acts run as the window opens them. `first` is not
        // read afterwards but has to be passed, because act writes through the pointer.
        const std::string book = act(c.report, {kActCardB}, {}, {}, &first);
        ASSERT_FALSE(book.empty());
        const std::vector<std::string> lines = actLines(book, c.sheet, c.lastColumn);
        // Only a part of the line is searched, so neither the row number nor the running number of
        // the service matters. If nothing matches, all lines are printed, which shows what the
        // purse's line looks like instead.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(c.line) != std::string::npos;
        })) << ::testing::PrintToString(lines);
    }
}

// The online parameters: each card's type, state, questions, hours and week days (five and
// seven characters), its last transaction (none on 01.01.1900: the line hidden), and a line per
// purse with its figures; without the card limits a block per line and the limit columns gone.
TEST_F(CardActs, OnlineParametersLineByLine) {
    // With the card limits each card has one block and its purses follow as lines. Without them
    // every purse has its own block with the card's header repeated: three for the first card, at
    // rows 7, 14 and 21, and two for the second, at 28 and 35. The hours, week days and question
    // marks then stand in the first block of a card and are blank in its others. Five day
    // characters 10101 mark Monday, Wednesday and Friday and leave the weekend empty.
    const ActCase cases[] = {
        {"with the card limits",
         "Online-параметры",
         "OnlineParams",
         23,
         true,
         {{"chkShowLimitCard", 1}, {"chkShowInactiveSrv", 1}, {"chkShowLimitOnlySrv", 0}},
         {},
         {"1:Online-параметры (Карты)||||||||||||||||||||||",
          "3:Эмитент: [0001]ООО \"Тессарон\"||||||||||||||||||||||",
          "4:ADMIN||||||||||||||||||||||",
          "7:9900000011|||Держатель:  Орлов О.О.|||||||||||||||||||",
          "8:Тип||A||Активна||Да||||||||||||||||",
          "9:ПИН|+|Номер||Одометр||||||||||||||||||",
          "10:Время||08:00 - 20:00||||||||||||||||||||",
          "11:Пн|Вт|Ср|Чт|Пт|Сб|Вс||||||||||||||||",
          "12:+||+||+||||||||||||||||||",
          "13:Лимит|||||||Схема||Вид|||Остаток|Овердрафт||Сут. текущ.|Сут. лимит|Нед. текущ.|Нед. "
          "лимит|Мес. текущ.|Мес. лимит||",
          "15(hidden):|||||||Последняя транзакция|||||||||||||||",
          "17:Деньги|||||||Обычная||Сум|||300.00|0.00||0.00|0.00|0.00||0.00|||",
          "18:АИ-92|||||||Фиксирован||Кол|||12.50|0.00||0.00|30.00|0.00||0.00|||",
          "19:Дизель|||||||Обычная||Кол|||0.00|0.00||0.00||0.00||35.00|200.00||",
          "20:9900000012||||||||||||||||||||||",
          "21:Тип||F||Активна||Да||||||||||||||||",
          "22:ПИН||Номер||Одометр|+|||||||||||||||||",
          "23:Время|| - ||||||||||||||||||||",
          "24:Пн|Вт|Ср|Чт|Пт|Сб|Вс||||||||||||||||",
          "25:+|+|+|+|+|+|+||||||||||||||||",
          "26:Лимит|||||||Схема||Вид|||Остаток|Овердрафт||Сут. текущ.|Сут. лимит|Нед. текущ.|Нед. "
          "лимит|Мес. текущ.|Мес. лимит||",
          "28:|||||||Последняя транзакция|20.03.2024||||||||||||||",
          "30:АИ-92|||||||Обычная||Кол|||4.00|0.00||0.00||0.00||0.00|||",
          "31:АИ-95|||||||Фиксирован||Кол|||20.00|0.00||0.00||0.00|50.00|0.00|||"},
         0,
         {}},
        {"without the card limits",
         "Online-параметры",
         "OnlineParams",
         23,
         true,
         {{"chkShowLimitCard", 0}, {"chkShowInactiveSrv", 1}, {"chkShowLimitOnlySrv", 0}},
         {},
         {"1:Online-параметры (Карты)||||||||||||||||||||||",
          "3:Эмитент: [0001]ООО \"Тессарон\"||||||||||||||||||||||",
          "4:ADMIN||||||||||||||||||||||",
          "7:9900000011|||Держатель:  Орлов О.О.|||||||||||||||||||",
          "8:Тип||A||Активна||Да||||||||||||||||",
          "9:ПИН|+|Номер||Одометр||||||||||||||||||",
          "10:Время||08:00 - 20:00||||||||||||||||||||",
          "11:Пн|Вт|Ср|Чт|Пт|Сб|Вс||||||||||||||||",
          "12:+||+||+||||||||||||||||||",
          "13:Лимит|||||||Схема||Вид|||Остаток||||||||||",
          "14:9900000011|||Держатель:  Орлов О.О.|||||||||||||||||||",
          "15:Тип||A||Активна||Да||||||||||||||||",
          "16:ПИН||Номер||Одометр||||||||||||||||||",
          "17:Время|| - ||||||||||||||||||||",
          "18:Пн|Вт|Ср|Чт|Пт|Сб|Вс||||||||||||||||",
          "20:Лимит|||||||Схема||Вид|||Остаток||||||||||",
          "21:9900000011|||Держатель:  Орлов О.О.|||||||||||||||||||",
          "22:Тип||A||Активна||Да||||||||||||||||",
          "23:ПИН||Номер||Одометр||||||||||||||||||",
          "24:Время|| - ||||||||||||||||||||",
          "25:Пн|Вт|Ср|Чт|Пт|Сб|Вс||||||||||||||||",
          "27:Лимит|||||||Схема||Вид|||Остаток||||||||||",
          "28:9900000012||||||||||||||||||||||",
          "29:Тип||F||Активна||Да||||||||||||||||",
          "30:ПИН||Номер||Одометр|+|||||||||||||||||",
          "31:Время|| - ||||||||||||||||||||",
          "32:Пн|Вт|Ср|Чт|Пт|Сб|Вс||||||||||||||||",
          "33:+|+|+|+|+|+|+||||||||||||||||",
          "34:Лимит|||||||Схема||Вид|||Остаток||||||||||",
          "35:9900000012||||||||||||||||||||||",
          "36:Тип||F||Активна||Да||||||||||||||||",
          "37:ПИН||Номер||Одометр||||||||||||||||||",
          "38:Время|| - ||||||||||||||||||||",
          "39:Пн|Вт|Ср|Чт|Пт|Сб|Вс||||||||||||||||",
          "41:Лимит|||||||Схема||Вид|||Остаток||||||||||"},
         0,
         {}},
    };
    // The last transaction row is still compared when it is hidden, as 15(hidden) for the card
    // without one; the other card shows 20.03.2024 in row 28. The PIN row here holds a plus sign
    // and no PIN, so pinColumn is 0. That the limit columns are gone is seen from the empty header
    // cells, not from column widths.
    for (const ActCase& c : cases) checkAct(c);
}

// The card parameters: each card's header, a line per purse where an unnamed line gives way to
// the card's next one and a line of kind 2 takes the card's type, questions and hours, the week
// days and hours below the card; lines, blocks and columns hidden by option.
TEST_F(CardActs, CardParametersLineByLine) {
    // All nine boxes on; the other cases of the table list the same nine names with their own
    // values, so that no case depends on a default of the window.
    const Settings all = {{"chkEK", 1},           {"chkServTime", 1},      {"chkServQuery", 1},
                          {"chkLimitForSumm", 1}, {"chkLimitForDebet", 1}, {"chkBalance", 1},
                          {"chkOverdraft", 1},    {"chkLimitType", 1},     {"chkLimitSize", 1}};
    // The card ending in 11 has three purses on the other reports but two lines here, since an
    // unnamed line gives way to the next: row 14 carries the 12.50 and 30.00 of АИ-92, and the
    // 300.00 of Деньги is not printed. In the same way the card ending in 12 keeps the line with
    // 20.00 and 50.00. kParamCard has two named lines and an unnamed last one, so all three
    // remain.
    const ActCase cases[] = {
        {"every block and column",
         "Параметры карт",
         "CardParams",
         26,
         true,
         all,
         {},
         {"1:Параметры карт (Карты)|||||||||||||||||||||||||",
          "3:Эмитент: [0001]ООО \"Тессарон\"|||||||||||||||||||||||||",
          "4:ADMIN|||||||||||||||||||||||||",
          "7:Карта: 9900000011|||||||Держатель|||Орлов О.О.|||||||||||||||",
          "8:Тип||A|||||||||||||||||||||||",
          "9:Овердрафт||0|||||||||||||||||||||||",
          "10:Лимит||||Схема||Активна|||Вид|Тип лимита|Первый||Остаток офлайн|Лимит "
          "офлайн|Время|Баланс|Овердрафт|Вид лимита|Сут. текущ.|Сут. лимит|Нед. текущ.|Нед. "
          "лимит|Мес. текущ.|Мес. лимит|",
          "12(hidden):Последняя транзакция|||||||||||||||||||||||||",
          "14:||||Фиксирован||Да|||1|0|||12.50|30.00| - |12.50|0.00|Кол|0.00|30.00|0.00||0.00||",
          "15:Дизель||||Обычная||Да|||1|1|||0.00|200.00| - "
          "|0.00|0.00|Кол|0.00||0.00||35.00|200.00|",
          "17:Дни||10101|Пн|Вт|Ср|Чт|Пт|Сб|Вс|Время|ПИН|Номер|Одометр||||||||||||",
          "18:|||+||+||+||| - |||||||||||||||",
          "20:Карта: 9900000012|||||||Держатель||||||||||||||||||",
          "21:Тип||F|||||||||||||||||||||||",
          "22:Овердрафт||0|||||||||||||||||||||||",
          "23:Лимит||||Схема||Активна|||Вид|Тип лимита|Первый||Остаток офлайн|Лимит "
          "офлайн|Время|Баланс|Овердрафт|Вид лимита|Сут. текущ.|Сут. лимит|Нед. текущ.|Нед. "
          "лимит|Мес. текущ.|Мес. лимит|",
          "25:Последняя транзакция|||||||||20.03.2024||||||||||||||||",
          "27:||||Фиксирован||Да|||1|1|||20.00|50.00| - |20.00|0.00|Кол|0.00||0.00|50.00|0.00||",
          "29:Дни||1111111|Пн|Вт|Ср|Чт|Пт|Сб|Вс|Время|ПИН|Номер|Одометр||||||||||||",
          "30:|||+|+|+|+|+|+|+| - |||||||||||||||",
          "32:Карта: 9900000013|||||||Держатель|||Ершов Е.Е.|||||||||||||||",
          "33:Тип|||||||||||||||||||||||||",
          "34:Овердрафт||0|||||||||||||||||||||||",
          "35:Лимит||||Схема||Активна|||Вид|Тип лимита|Первый||Остаток офлайн|Лимит "
          "офлайн|Время|Баланс|Овердрафт|Вид лимита|Сут. текущ.|Сут. лимит|Нед. текущ.|Нед. "
          "лимит|Мес. текущ.|Мес. лимит|",
          "37(hidden):Последняя транзакция|||||||||||||||||||||||||",
          "39:Общий||||Обычная||Да|||0|0|0||500.00|1 000.00|08:00 - 20:00|500.00|0.00|Сум|250.00|1 "
          "000.00|0.00||0.00||",
          "40:Резерв||||Фиксирован||Да|||1||1||7.00|0.00|08:00 - "
          "20:00|7.00|0.00|Кол|0.00||0.00||0.00||",
          "41:||||Обычная||Да|||1|1|0||0.00|300.00| - |0.00|0.00|Кол|0.00||0.00||120.00|300.00|",
          "43:Дни||1111100|Пн|Вт|Ср|Чт|Пт|Сб|Вс|Время|ПИН|Номер|Одометр||||||||||||",
          "44:|||+|+|+|+|+||| - |||||||||||||||"},
         0,
         {},
         {kActCardA, kActCardB, kParamCard}},
        {"without purses, hours, sums, balance, kind and sizes",
         "Параметры карт",
         "CardParams",
         26,
         true,
         {{"chkEK", 0},
          {"chkServTime", 0},
          {"chkServQuery", 1},
          {"chkLimitForSumm", 0},
          {"chkLimitForDebet", 1},
          {"chkBalance", 0},
          {"chkOverdraft", 1},
          {"chkLimitType", 0},
          {"chkLimitSize", 0}},
         {},
         {"1:Параметры карт (Карты)|||||||||||||||||||||||||",
          "3:Эмитент: [0001]ООО \"Тессарон\"|||||||||||||||||||||||||",
          "4:ADMIN|||||||||||||||||||||||||",
          "7:Карта: 9900000011|||||||Держатель|||Орлов О.О.|||||||||||||||",
          "8:Тип||A|||||||||||||||||||||||",
          "9:Овердрафт||0|||||||||||||||||||||||",
          "10:Лимит||||Схема||Активна|||Вид|Тип лимита|Первый||Остаток офлайн|Лимит "
          "офлайн|Время|Баланс|Овердрафт|Вид лимита|Сут. текущ.|Сут. лимит|Нед. текущ.|Нед. "
          "лимит|Мес. текущ.|Мес. лимит|",
          "12(hidden):Последняя транзакция|||||||||||||||||||||||||",
          "14:||||Фиксирован||Да|||1|0|||12.50|30.00| - |12.50|0.00|Кол|0.00|30.00|0.00||0.00||",
          "15:Дизель||||Обычная||Да|||1|1|||0.00|200.00| - "
          "|0.00|0.00|Кол|0.00||0.00||35.00|200.00|",
          "17:Дни||10101|||||||||ПИН|Номер|Одометр||||||||||||",
          "20:Карта: 9900000013|||||||Держатель|||Ершов Е.Е.|||||||||||||||",
          "21:Тип|||||||||||||||||||||||||",
          "22:Овердрафт||0|||||||||||||||||||||||",
          "23:Лимит||||Схема||Активна|||Вид|Тип лимита|Первый||Остаток офлайн|Лимит "
          "офлайн|Время|Баланс|Овердрафт|Вид лимита|Сут. текущ.|Сут. лимит|Нед. текущ.|Нед. "
          "лимит|Мес. текущ.|Мес. лимит|",
          "25(hidden):Последняя транзакция|||||||||||||||||||||||||",
          "27(hidden):Общий||||Обычная||Да|||0|0|0||500.00|1 000.00|08:00 - "
          "20:00|500.00|0.00|Сум|250.00|1 000.00|0.00||0.00||",
          "28:Резерв||||Фиксирован||Да|||1||1||7.00|0.00|08:00 - "
          "20:00|7.00|0.00|Кол|0.00||0.00||0.00||",
          "29:||||Обычная||Да|||1|1|0||0.00|300.00| - |0.00|0.00|Кол|0.00||0.00||120.00|300.00|",
          "31:Дни||1111100|||||||||ПИН|Номер|Одометр||||||||||||"},
         0,
         {},
         {kActCardA, kParamCard},
         true,
         {17, 19, 20, 21, 22, 23, 24, 25}},
        {"without purses and either kind of limit",
         "Параметры карт",
         "CardParams",
         26,
         true,
         {{"chkEK", 0},
          {"chkServTime", 0},
          {"chkServQuery", 0},
          {"chkLimitForSumm", 0},
          {"chkLimitForDebet", 0},
          {"chkBalance", 1},
          {"chkOverdraft", 1},
          {"chkLimitType", 1},
          {"chkLimitSize", 1}},
         {},
         {"1:Параметры карт (Карты)|||||||||||||||||||||||||",
          "3:Эмитент: [0001]ООО \"Тессарон\"|||||||||||||||||||||||||",
          "4:ADMIN|||||||||||||||||||||||||",
          "7:Карта: 9900000013|||||||Держатель|||Ершов Е.Е.|||||||||||||||",
          "8:Тип|||||||||||||||||||||||||", "9(hidden):Овердрафт||0|||||||||||||||||||||||",
          "10(hidden):Лимит||||Схема||Активна|||Вид|Тип лимита|Первый||Остаток офлайн|Лимит "
          "офлайн|Время|Баланс|Овердрафт|Вид лимита|Сут. текущ.|Сут. лимит|Нед. текущ.|Нед. "
          "лимит|Мес. текущ.|Мес. лимит|",
          "12(hidden):Последняя транзакция|||||||||||||||||||||||||",
          "14(hidden):Общий||||Обычная||Да|||0|0|0||500.00|1 000.00|08:00 - "
          "20:00|500.00|0.00|Сум|250.00|1 000.00|0.00||0.00||",
          "15(hidden):Резерв||||Фиксирован||Да|||1||1||7.00|0.00|08:00 - "
          "20:00|7.00|0.00|Кол|0.00||0.00||0.00||",
          "16(hidden):||||Обычная||Да|||1|1|0||0.00|300.00| - "
          "|0.00|0.00|Кол|0.00||0.00||120.00|300.00|",
          "18(hidden):Дни||1111100|||||||||||||||||||||||"},
         0,
         {},
         {kParamCard}},
    };
    // Hidden rows and columns keep their text, so the expected lines include it. In the second
    // case column 17 is the balance, 19 the kind of limit and 20 to 25 the sizes; column 18, the
    // overdraft, stays because chkOverdraft is 1. The sum line of kParamCard is hidden in row 27
    // while its other two lines show. With both kinds of limit off, as in the third case, all its
    // purse lines and their heading row are hidden.
    for (const ActCase& c : cases) checkAct(c);
}

// The act of cards and RFID tags: the tags on the service lines, a line added for each tag past
// them, week-day marks only for seven characters, "00:00" for a missing time; without the tags
// no tag cells, the tag heads gone and L hidden.
TEST_F(CardActs, RfidActLineByLine) {
    // The first card has three services and one tag, so the tag stands on the first service line
    // and the other two have none. The second has two services and three tags, so row 17 is added
    // for the last tag, with the service, limit and balance cells blank. Tag 700002 lacks a start
    // time and prints 00:00-18:30. Its day cells stay empty, while 700003 marks Saturday and
    // Sunday.
    const ActCase cases[] = {
        {"with the tags",
         "Акт сдачи-приема смарт-карт и радиометок",
         "AcceptanceReportRFID",
         18,
         true,
         {{"chkShowPINActRFID", 1}, {"chkShowRFIDFlag", 1}, {"chkShowRFIDTimeRestrict", 1}},
         {},
         {"1:Акт сдачи-приема смарт-карт и радиометок|||||||||||||||||",
          "2:Эмитент:||ООО \"Тессарон\"|||||||||||||||",
          "3:Клиент:||ООО Пластик|||||||||||||||",
          "4:Договор:||21/К|||||||||||||||",
          "6:Карта / услуга|Держатель|Дата получения|Радиометка||||||||Время|Бак|Бак "
          "карты|PIN|Запрос RFID|Тип лимита (Тип)|Остаток",
          "7:9900000011|Орлов О.О.|15.03.2024|||||||||||В работе|5678|||",
          "8:|||Номер|Пн|Вт|Ср|Чт|Пт|Сб|Вс|Время|Бак|||||",
          "9:Деньги|||700001|+|+|+|+|+|||07:15-19:45|400|400||+|0руб.|300.00",
          "10:АИ-92|||||||||||||400||1|   30,00 л|12.5",
          "11:ДТ|||||||||||||400||1|  200,00 л|0.00",
          "13:9900000012||15.03.2024|||||||||||В работе||||",
          "14:|||Номер|Пн|Вт|Ср|Чт|Пт|Сб|Вс|Время|Бак|||||",
          "15:АИ-92|||700002||||||||00:00-18:30|60|60||+|0л|4.00",
          "16:АИ-95|||700003||||||+|+|00:00-00:00||60||+|   50,00 л|20.00",
          "17:|||700004||||||||00:00-00:00|80|60||+||",
          "20:Сдал (эмитент)||||||Принял (клиент)|||||||||||",
          "21:Должность|||||||||||||||||",
          "22:Ф.И.О.|||||||||||||||||",
          "24:Подпись ____________||||||Подпись ____________|||||||||||",
          "25:М.П.||||||М.П.|||||||||||"},
         0,
         {26}},
        {"without the tags",
         "Акт сдачи-приема смарт-карт и радиометок",
         "AcceptanceReportRFID",
         18,
         false,
         {{"chkShowPINActRFID", 0}, {"chkShowRFIDFlag", 0}, {"chkShowRFIDTimeRestrict", 0}},
         {},
         {"1:Акт сдачи-приема смарт-карт и радиометок|||||||||||||||||",
          "2:Эмитент:||ООО \"Тессарон\"|||||||||||||||", "3:Клиент:||ООО Пластик|||||||||||||||",
          "4:Договор:||21/К|||||||||||||||",
          "6:Карта / услуга|Держатель|Дата получения|Радиометка||||||||Время|Бак|Бак "
          "карты|PIN|Запрос RFID|Тип лимита (Тип)|Остаток",
          "7:9900000011|Орлов О.О.|15.03.2024|||||||||||В работе||||",
          "8:Деньги|||||||||||||400||1|0руб.|300.00", "9:АИ-92|||||||||||||400||1|   30,00 л|12.5",
          "10:ДТ|||||||||||||400||1|  200,00 л|0.00",
          "12:9900000012||15.03.2024|||||||||||В работе||||", "13:АИ-92|||||||||||||60||3|0л|4.00",
          "14:АИ-95|||||||||||||60||3|   50,00 л|20.00",
          "17:Сдал (эмитент)||||||Принял (клиент)|||||||||||", "18:Должность|||||||||||||||||",
          "19:Ф.И.О.|||||||||||||||||",
          "21:Подпись ____________||||||Подпись ____________|||||||||||",
          "22:М.П.||||||М.П.|||||||||||"},
         0,
         {23},
         {kActCardA, kActCardB},
         true,
         {12, 15, 16}},
    };
    // Without the tags the block is three rows shorter, two tag headings and the added tag row,
    // which moves the break from 26 to 23. The columns at width 0 are 12 for the time, 15 for the
    // PIN and 16 for the RFID query. The cells of column 16 still hold their values and so remain
    // in the expected lines.
    for (const ActCase& c : cases) checkAct(c);
}

// A contract of blanks only is none: the act prints the blank contract form.
TEST_F(CardActs, RfidActPrintsTheBlankFormForABlankContract) {
    // The contract is set to three blanks and not to an empty string, so the test fails if the act
    // compares with empty without trimming first. Client 910 must be the owner of kActCardA, whose
    // act otherwise prints 21/К.
    session_.execute("UPDATE CLIENT SET DOGOVOR = '   ' WHERE ID = 910");
    if (session_.inTransaction()) session_.commit();
    std::string first;
    const std::string book =
        act("Акт сдачи-приема смарт-карт и радиометок", {kActCardA},
            {{"chkShowPINActRFID", 1}, {"chkShowRFIDFlag", 1}, {"chkShowRFIDTimeRestrict", 1}}, {},
            &first);
    ASSERT_FALSE(book.empty());
    sheet::Workbook workbook = sheet::Workbook::open(book);
    // Row 4, column 3 is the cell beside the contract label, where the other RFID cases expect
    // 21/К. The sheet is used straight from findSheet, so it must exist in the book.
    EXPECT_EQ(workbook.findSheet("AcceptanceReportRFID")->displayText(4, 3),
              "№______/______дата с________________20__");
}

}  // namespace
