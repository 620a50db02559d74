// Act 6 on the clients tab: the act of one client's cards numbered from the journal of acts and
// entered in it with its workbook, in the view and the save mode alike; a refused entry takes
// no number; cards of two clients are refused; two connections never draw one number.

#include "CardsTestSupport.h"
#include "ModalReader.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "db/Session.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestServer.h"

#include "db/Package.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace plasticstatstest;
namespace fs = std::filesystem;

class CardAct6 : public CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        addActFixture(session_);
        if (session_.inTransaction()) session_.commit();
    }
    // The window on the clients tab with the cards of `client` ("[900] ООО Пластик") marked, the
    // act's page filled.
    framework::TDecoratedMainBaseForm_1* prepared(const char* client,
                                                  std::initializer_list<const char*> cards) {
        auto* w = openCards();
        if (!w) return nullptr;
        tabs(w)->setCurrentIndex(1);
        QTableView* clients = grid(w, "DBGridClients");
        const int row = rowOf(clients, "[№ Клиента] Название", client);
        EXPECT_GE(row, 0) << client;
        clients->setCurrentIndex(clients->model()->index(row, 1));
        click(w, "btnUnCheckAll");
        QTableView* list = grid(w, "DBGridCrdClients");
        for (const char* card : cards) mark(list, {rowOf(list, "Гр. номер карты", card)});
        w->findChild<QLineEdit*>("edGoodsInvoiceNum")->setText(" ТН-5 ");
        w->findChild<widgets::TDateTimeSelector*>("dtpgbGoodsInvoiceDate")
            ->setDateTime(core::DateTime::fromDate(2024, 3, 5));
        w->findChild<QLineEdit*>("edAct6ClientName")->setText("Орлов О.О.");
        return w;
    }
    // Runs the ticked act 6 as the run button does; the results' texts. The window's clock
    // steps far ahead of every earlier run, so no run is taken for a double click.
    std::vector<std::string> clickRun(framework::TDecoratedMainBaseForm_1* w) {
        for (int i = 0; i < w->ReportCount(); ++i)
            w->SetReportChecked(
                i, w->RepItemBox()->item(i)->text() == "Акт приема-сдачи смарт-карт-6");
        static std::int64_t clock = std::int64_t(1) << 50;
        framework::TDecoratedMainBaseForm_1::setClock([] { return clock += 5000; });
        ModalReader results;
        QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
        framework::TDecoratedMainBaseForm_1::setClock({});
        return results.texts;
    }
    // The act kept in the journal's last entry, as a workbook file.
    std::string keptAct(const fs::path& folder) {
        const db::RowSet rows = journal();
        const core::Bytes& body = rows.value(rows.size() - 1, "FILE_BODY").bytes();
        const fs::path kept =
            folder / ("kept-" + rows.value(rows.size() - 1, "NUM").toString() + ".xlsx");
        std::ofstream out(kept, std::ios::binary);
        out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
        return kept.string();
    }
    db::RowSet journal() {
        return session_.fetch(
            "SELECT NUM, ID_CLIENT, WHO, CARD_COUNT, FILE_NAME, GOODS_INVOICE_NUM, FILE_BODY "
            "FROM ACT_JOURNAL ORDER BY NUM");
    }
    std::int64_t counter() {
        return session_.scalar("SELECT VALUE FROM COUNTER WHERE NAME = 'ACT_NUM'").toInt64();
    }
};

// The act's lines but the date it was made, and its number's line given as "№N".
std::vector<std::string> act6Lines(const std::string& book, std::int64_t number) {
    std::vector<std::string> lines = sheetLines(book, "AcceptanceReport6", 1, 40, 9);
    std::erase_if(lines, [](const std::string& l) { return l.starts_with("33:Сформирован"); });
    for (std::string& l : lines)
        if (const auto at = l.find("№" + std::to_string(number)); at != std::string::npos)
            l.replace(at, std::string("№" + std::to_string(number)).size(), "№N");
    return lines;
}

// The act signed by the signed-in operator, whom the window offers until another is chosen.
const std::vector<std::string> kAct6 = {
    "1:ООО \"Тессарон\"||||||||",
    "2:|Акт по смарт-картам №N|||||||",
    "4:Продавец:||ООО \"Тессарон\"||||||",
    "5:Адрес:||Москва, ул. Примерная, 1||||||",
    "6:ИНН/КПП:||7701000001|770101001|||||",
    "8:Покупатель:||ООО Пластик||||||",
    "9:Адрес:||Самара, ул. Лесная, 5||||||",
    "10:ИНН/КПП:||6312000001|631201001|||||",
    "12:Договор:||17/К||||||",
    "13:Основание:||товарная накладная №ТН-5 от 05.03.2024 г.||||||",
    "14:Передано карт:||2||||||",
    "16:Карта|Держатель|Услуга|ПИН-код|Тип лимита (Тип/Вид лимита)|Схема|(руб.)|Состояние|Дата "
    "получения",
    "18:9900000001|Иванов И.И.||1234||||Заблокирована|10.01.2024",
    "19:||Деньги||  500,00 руб./сут.|Обычная|1 234.50||",
    "20:||АИ-92||0л/сут.|Обычная|10.00||",
    "21:||АИ-95||   -5,00 л/сут.|Обычная|7.00||",
    "22:||ДТ||   60,00 л/сут.|Фиксированная цена|40.26||",
    "23:9900000002|||||||В работе|",
    "24:||АИ-95||  100,00 л/сут.|Обычная|0.00||",
    "27:|Передал (продавец)|||||Принял (покупатель)||",
    "28:|Оператор|||||||",
    "29:|Петрова М.С.|||||Орлов О.О.||",
    "31:|М.П.|||||М.П.||"};

// With PIN codes not to be shown, neither the act shown nor the act the journal keeps holds the
// PIN of the card issued with one.
TEST_F(CardAct6, WithoutThePinViewNoPinIsShownOrJournalled) {
    session_.execute("UPDATE PARAM SET VALUE = '0' WHERE NAME = 'PIN_VIEW'");
    session_.commit();
    signInAs("OPERATOR");
    auto* w = prepared("[900] ООО Пластик", {kCardA, kCardB});
    ASSERT_TRUE(w);
    const std::string book = runFromReportPage(w, "Акт приема-сдачи смарт-карт-6");
    ASSERT_FALSE(book.empty());
    const std::string kept = keptAct(fs::path(book).parent_path());
    for (const std::string& file : {book, kept}) {
        const std::vector<std::string> lines = sheetLines(file, "AcceptanceReport6", 1, 40, 9);
        ASSERT_FALSE(lines.empty()) << file;
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("1234"), std::string::npos) << file << ": " << line;
    }
}

// Shown, the act takes the journal's next number and is entered with its workbook, which
// opens as the act shown; saved, the next act is entered the same way.
TEST_F(CardAct6, EachOutputModeEntersTheActWithItsWorkbook) {
    signInAs("OPERATOR");
    const std::size_t before = journal().size();
    const std::int64_t next = session_.scalar("SELECT MAX(NUM) FROM ACT_JOURNAL").toInt64() + 1;
    auto* w = prepared("[900] ООО Пластик", {kCardA, kCardB});
    ASSERT_TRUE(w);
    const std::string book = runFromReportPage(w, "Акт приема-сдачи смарт-карт-6");
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(act6Lines(book, next), kAct6);
    db::RowSet rows = journal();
    ASSERT_EQ(rows.size(), before + 1);
    const std::size_t last = rows.size() - 1;
    EXPECT_EQ(rows.value(last, "NUM").toInt64(), next);
    EXPECT_EQ(rows.value(last, "ID_CLIENT").toInt64(), 900);
    EXPECT_EQ(rows.value(last, "WHO").toInt64(), 1);
    EXPECT_EQ(rows.value(last, "CARD_COUNT").toInt64(), 2);
    EXPECT_EQ(rows.value(last, "FILE_NAME").toString(), "Акт приема-сдачи смарт-карт-6.xlsx");
    EXPECT_EQ(rows.value(last, "GOODS_INVOICE_NUM").toString(), "ТН-5");
    EXPECT_EQ(act6Lines(keptAct(fs::path(book).parent_path()), next), kAct6)
        << "the journal keeps the act as shown";

    // The same act saved: the journal's next number, its own entry.
    const fs::path folder = fs::path(book).parent_path() / "saved";
    fs::create_directories(folder);
    w->ReportSettings1()->frame()->setFldrSavingRep(QString::fromStdString(folder.string()));
    w->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
    clickRun(w);
    rows = journal();
    ASSERT_EQ(rows.size(), before + 2);
    EXPECT_EQ(rows.value(rows.size() - 1, "NUM").toInt64(), next + 1);
    EXPECT_EQ(act6Lines(keptAct(folder), next + 1), kAct6);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// A journal that refuses the act: the run says so, no number is taken and no entry made; the
// next act gets the number the refused one would have had.
TEST_F(CardAct6, ARefusedEntryTakesNoNumber) {
    signInAs("OPERATOR");
    const std::int64_t next = session_.scalar("SELECT MAX(NUM) FROM ACT_JOURNAL").toInt64() + 1;
    const std::size_t before = journal().size();
    const std::int64_t counted = counter();
    if (session_.dialect() == "postgresql") {
        testserver::superuserIn(
            server(), std::string("SET search_path TO ") + schematest::kSchema +
                          "; CREATE FUNCTION REFUSED_BY_TEST() RETURNS trigger LANGUAGE plpgsql AS "
                          "'BEGIN RAISE EXCEPTION ''refused by the test''; END'; CREATE TRIGGER "
                          "REFUSE_ACT BEFORE INSERT ON ACT_JOURNAL FOR EACH ROW EXECUTE FUNCTION "
                          "REFUSED_BY_TEST()");
    } else {
        session_.execute(std::string("CREATE TRIGGER ") + schematest::kSchema +
                         ".REFUSE_ACT BEFORE INSERT ON ACT_JOURNAL BEGIN SELECT RAISE(ABORT, "
                         "'refused by the test'); END");
        if (session_.inTransaction()) session_.commit();
    }
    auto* w = prepared("[900] ООО Пластик", {kCardA, kCardB});
    ASSERT_TRUE(w);
    const std::vector<std::string> results = clickRun(w);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0].find("Акт не внесен в журнал актов, его номер не занят"),
              std::string::npos)
        << results[0];
    EXPECT_NE(results[0].find("refused by the test"), std::string::npos);
    EXPECT_EQ(journal().size(), before);
    EXPECT_EQ(counter(), counted);
    // The journal accepts again: the next act has the number the refused one did not take.
    if (session_.dialect() == "postgresql")
        testserver::superuserIn(server(), std::string("SET search_path TO ") + schematest::kSchema +
                                              "; DROP TRIGGER REFUSE_ACT ON ACT_JOURNAL");
    else
        session_.execute(std::string("DROP TRIGGER ") + schematest::kSchema + ".REFUSE_ACT");
    if (session_.inTransaction()) session_.commit();
    EXPECT_TRUE(clickRun(w).empty());
    ASSERT_EQ(journal().size(), before + 1);
    EXPECT_EQ(act6Lines(keptAct(server_), next), kAct6);
}

// Numbers drawn by two connections: a number drawn and undone is drawn again; on PostgreSQL a
// second connection drawing while the first holds its number (before or after the first ends
// its transaction) gets the next one.
TEST_F(CardAct6, TwoConnectionsNeverDrawOneNumber) {
    auto draw = [](db::Session& s) {
        db::Package cards(&s, nullptr, "cards", std::string(schematest::kSchema) + ".CARDS_PACK");
        return std::int64_t(cards.execFunc("GET_ACT_NUM").toDouble());
    };
    auto first = std::make_unique<db::Session>();
    first->connect(as("ADMIN", schematest::kAdminPassword));
    std::int64_t undone = 0;
    {
        db::Transaction scope(*first);
        undone = draw(*first);
    }  // rolled back
    {
        db::Transaction scope(*first);
        EXPECT_EQ(draw(*first), undone) << "an undone number is not taken";
        if (first->dialect() == "postgresql") {
            auto second = std::make_unique<db::Session>();
            second->connect(as("ADMIN", schematest::kAdminPassword));
            std::int64_t other = 0;
            std::thread drawing([&] {
                db::Transaction theirs(*second);
                other = draw(*second);
                theirs.commit();
            });
            scope.commit();
            drawing.join();
            EXPECT_EQ(other, undone + 1);
        } else {
            scope.commit();
        }
    }
}

}  // namespace
