// The acceptance acts on the fixture's acts additions (CardFixture.h), checked line by line:
// a block per client (the two clients of one name each in their own), a line per service of each
// card with its limit text, the signatories, the PIN column by the PIN view; each built twice.

#include "CardsTestSupport.h"

#include <QDoubleSpinBox>
#include <QLineEdit>

namespace {

using namespace plasticstatstest;

using Texts = std::vector<std::pair<const char*, const char*>>;


class CardActs : public CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        addActFixture(session_);
        if (session_.inTransaction()) session_.commit();
    }
    // The act of that caption for the cards, the window's check boxes and edits set; built
    // twice, the first build kept in `first`.
    std::string act(const char* report, std::initializer_list<const char*> cards,
                    const Settings& settings, const Texts& texts, std::string* first) {
        auto* w = openCards();
        if (!w) return {};
        click(w, "btnUnCheckAll");
        markCards(grid(w, "DBGrid1"), cards);
        for (const auto& [name, value] : settings) set(w, name, value);
        for (const auto& [name, text] : texts) {
            if (auto* number = w->findChild<QDoubleSpinBox*>(name)) {
                number->setValue(std::stod(text));
                continue;
            }
            auto* edit = w->findChild<QLineEdit*>(name);
            EXPECT_TRUE(edit) << name;
            if (edit) edit->setText(QString::fromUtf8(text));
        }
        std::string book;
        for (int i = 0; i < 2; ++i) {
            book = runFromReportPage(w, report);
            if (i == 0 && !book.empty()) {
                *first = book + ".first.xlsx";
                std::filesystem::copy_file(book, *first,
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
        EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
        close(w);
        return book;
    }
};

struct ActCase {
    const char* name;
    const char* report;
    const char* sheet;
    int lastColumn;
    bool pinView;
    Settings settings;
    Texts texts;
    std::vector<std::string> expected;
    int pinColumn;  // its width is 0 without the PIN view; 0: the act has none
    std::vector<int> breaks;  // the first rows of the pages after the first
};

// The act's lines but the date it was made (a line "Сформирован").
std::vector<std::string> actLines(const std::string& book, const char* sheet, int lastColumn) {
    std::vector<std::string> lines = sheetLines(book, sheet, 1, 80, lastColumn);
    std::erase_if(lines, [](const std::string& l) {
        return l.find("Сформирован") != std::string::npos || l.find(".2026") != std::string::npos;
    });
    return lines;
}

// Acts 1, 3 and 5 with and without the signatories, the limit kinds, the PIN view and the
// client's name in the header: each line as a person sees it, a page break after each client's
// block, and without the PIN view no PIN anywhere on the sheet and the PIN column hidden.
TEST_F(CardActs, ActsOneThreeAndFiveLineByLine) {
    const ActCase cases[] = {
        {"act 1 signed, two clients of one name", "Акт приема-сдачи смарт-карт", "AcceptanceReport",
         10, true, {{"chbAct1Sign", 1}},
         {{"edAct1ClientName", "Орлов О.О."}, {"edAct1ClientPosition", "Директор"},
          {"edAct1EmitentName", "Сергеев С.С."}, {"edAct1EmitentPosition", "Менеджер"}},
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
         {22, 46}},
        {"act 1 limit kinds unsigned", "Акт приема-сдачи смарт-карт", "AcceptanceReport", 10, true,
         {{"chbAct1Sign", 0}, {"chkShowLimitKind1", 1}}, {{"edAct1ClientName", "Орлов О.О."}},
         {"1:Акт приема-сдачи смарт-карт|||||||||",
          "2:Эмитент:||ООО \"Тессарон\"|||||||",
          "3:Клиент:||ООО Пластик|||||||",
          "4:Договор:||21/К|||||||",
          "6:Карта|Держатель|Услуга|Состояние|Дата получения||Лимит|Тип лимита (Тип/Вид лимита)||",
          "7:9900000011|Орлов О.О.||В работе|15.03.2024|||||",
          "8:||Деньги||||0руб./сут.|руб./сут.||",
          "9:||АИ-92||||   30,00 л/сут.|л/сут.||",
          "10:||ДТ||||  200,00 л/мес.|л/мес.||",
          "12:9900000012|||В работе|15.03.2024|||||",
          "13:||АИ-92||||0л/сут.|л/сут.||",
          "14:||АИ-95||||   50,00 л/нед.|л/нед.||",
          "17:Сдал (эмитент)||||||Принял (клиент)|||",
          "18:Должность|||||||||",
          "19:Ф.И.О.|||||||||",
          "21:Подпись ____________||||||Подпись ____________|||",
          "22:М.П.||||||М.П.|||"},
         0,
         {25}},
        {"act 3 PINs and the card's price", "Акт приема-сдачи смарт-карт-3", "AcceptanceReport3",
         11, true, {}, {{"nedCartPrice", "150"}},
         {"1:Акт приема-сдачи смарт-карт-3||||||||||",
          "2:Эмитент:||ООО \"Тессарон\"||||||||",
          "3:Клиент:||ООО Пластик||||||||",
          "4:Договор:||21/К||||||||",
          "6:Карта|Держатель|Услуга|Состояние|ПИН-код|Дата получения||Лимит|Тип лимита (Тип)|(руб.)|",
          "7:9900000011|Орлов О.О.||В работе|5678|15.03.2024||||150.00|",
          "8:||Деньги|||||0руб.|руб.||",
          "9:||АИ-92|||||   30,00 л|л||",
          "10:||ДТ|||||  200,00 л|л||",
          "12:9900000012|||В работе||15.03.2024||||150.00|",
          "13:||АИ-92|||||0л|л||",
          "14:||АИ-95|||||   50,00 л|л||",
          "17:Сдал (эмитент)|||||||Принял (клиент)|||",
          "18:Должность||||||||||",
          "19:Ф.И.О.||||||||||",
          "21:Подпись ____________|||||||Подпись ____________|||"},
         5,
         {25}},
        {"act 3 no PINs", "Акт приема-сдачи смарт-карт-3", "AcceptanceReport3", 11, false, {}, {},
         {"1:Акт приема-сдачи смарт-карт-3||||||||||",
          "2:Эмитент:||ООО \"Тессарон\"||||||||",
          "3:Клиент:||ООО Пластик||||||||",
          "4:Договор:||21/К||||||||",
          "6:Карта|Держатель|Услуга|Состояние||Дата получения||Лимит|Тип лимита (Тип)|(руб.)|",
          "7:9900000011|Орлов О.О.||В работе||15.03.2024||||0.00|",
          "8:||Деньги|||||0руб.|руб.||",
          "9:||АИ-92|||||   30,00 л|л||",
          "10:||ДТ|||||  200,00 л|л||",
          "12:9900000012|||В работе||15.03.2024||||0.00|",
          "13:||АИ-92|||||0л|л||",
          "14:||АИ-95|||||   50,00 л|л||",
          "17:Сдал (эмитент)|||||||Принял (клиент)|||",
          "18:Должность||||||||||",
          "19:Ф.И.О.||||||||||",
          "21:Подпись ____________|||||||Подпись ____________|||"},
         5,
         {25}},
        {"act 5 client in header", "Акт приема-сдачи смарт-карт-5", "AcceptanceReport5", 10, true,
         {{"chbPutIntoHeaderClientName", 1}}, {},
         {"1:|Акт приема-сдачи смарт-карт-5||||||||",
          "2:|Эмитент:|ООО \"Тессарон\"|||||||",
          "3:|Договор:|21/К|||||||",
          "5:|Клиент:|ООО Пластик|||||||",
          "6:|Карта|Держатель|Услуга|Состояние|Дата получения|Тип лимита (Тип)|ПИН-код||",
          "7:|9900000011|Орлов О.О.||В работе|15.03.2024||||",
          "9:|||Деньги|||300.00|5678||",
          "10:|||АИ-92|||   30,00 л|5678||",
          "11:|||ДТ||||5678||",
          "13:|9900000012|||В работе|15.03.2024||||",
          "15:|||АИ-92|||4.00|||",
          "16:|||АИ-95|||   50,00 л|||",
          "19:|Сдал (эмитент)|||||Принял (клиент)|||",
          "20:|Должность||||||||",
          "21:|Ф.И.О.||||||||"},
         8,
         {27}},
        {"act 5 no PINs", "Акт приема-сдачи смарт-карт-5", "AcceptanceReport5", 10, false,
         {{"chbPutIntoHeaderClientName", 0}}, {},
         {"1:|Акт приема-сдачи смарт-карт-5||||||||",
          "2:|Эмитент:|ООО \"Тессарон\"|||||||",
          "3:|Договор:|21/К|||||||",
          "5:|Клиент:||||||||",
          "6:|Карта|Держатель|Услуга|Состояние|Дата получения|Тип лимита (Тип)|||",
          "7:|9900000011|Орлов О.О.||В работе|15.03.2024||||",
          "9:|||Деньги|||300.00|||",
          "10:|||АИ-92|||   30,00 л|||",
          "11:|||ДТ||||||",
          "13:|9900000012|||В работе|15.03.2024||||",
          "15:|||АИ-92|||4.00|||",
          "16:|||АИ-95|||   50,00 л|||",
          "19:|Сдал (эмитент)|||||Принял (клиент)|||",
          "20:|Должность||||||||",
          "21:|Ф.И.О.||||||||"},
         8,
         {27}},
    };
    for (const ActCase& c : cases) {
        SCOPED_TRACE(c.name);
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = 'PIN_VIEW'",
                         {{"V", core::Variant(std::string(c.pinView ? "1" : "0"))}});
        if (session_.inTransaction()) session_.commit();
        const bool withCardA = std::string_view(c.name).starts_with("act 1 signed");
        std::string first;
        const std::string book =
            withCardA ? act(c.report, {kCardA, kActCardA, kActCardB}, c.settings, c.texts, &first)
                      : act(c.report, {kActCardA, kActCardB}, c.settings, c.texts, &first);
        ASSERT_FALSE(book.empty());
        EXPECT_EQ(actLines(first, c.sheet, c.lastColumn), c.expected);
        EXPECT_EQ(actLines(book, c.sheet, c.lastColumn), c.expected);
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet& ws = *workbook.findSheet(c.sheet);
        // A page per client: the break follows each client's footer.
        EXPECT_EQ(ws.rowBreaks(), c.breaks);
        if (!c.pinColumn) continue;
        EXPECT_EQ(ws.columnWidth(c.pinColumn) == 0, !c.pinView);
        bool pinShown = false;
        for (int row = 1; row <= 80; ++row)
            for (int column = 1; column <= c.lastColumn; ++column) {
                const std::string text = ws.displayText(row, column);
                pinShown = pinShown || text.find("5678") != std::string::npos ||
                           text.find("9999") != std::string::npos;
            }
        EXPECT_EQ(pinShown, c.pinView);
    }
}

}  // namespace
