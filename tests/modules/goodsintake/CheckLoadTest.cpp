// Goods-check files loaded into the session's load tables: the refusal reasons exactly as the
// refused-checks window shows them, the values each call stores, a selection loaded whole or
// not at all, and the "~" names of loaded files.

#include "CheckFileLoader.h"
#include "GoodsFiles.h"

#include "StandInFixture.h"
#include "TestServer.h"
#include "schema/core/StandIn.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/TextCodec.h"
#include "core/TextUtils.h"
#include "db/Package.h"
#include "db/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using goodsfiles::body;
using goodsfiles::checkFile;
using goodsfiles::head;
using goodsfiles::pays;

// A sale of the seed that a check can pay: its card, date and time, its service taking part.
struct Sale {
    std::string card, date, time;
};
Sale paidSale(db::Session& session) {
    const db::RowSet trn = session.fetch(
        "SELECT C.GRAFNUM, T.DATEOF, T.ID_SERVICE FROM TRN T JOIN CARD C ON C.ID = T.ID_KARTY "
        "WHERE T.ID_OPERATION = 1 ORDER BY T.ID LIMIT 1");
    session.execute("UPDATE SERVICE SET ZQK = 1 WHERE ID = :S",
                    {{"S", trn.value(0, "ID_SERVICE")}});
    session.commit();
    const core::DateTime when = trn.value(0, "DATEOF").toDateTime();
    const auto& ru = core::FormatSettings::ruRU();
    return {trn.value(0, "GRAFNUM").toString(), core::FormatDateTime("dd.mm.yyyy", when, ru),
            core::FormatDateTime("hh:nn:ss", when, ru)};
}

void compile(db::Session& session) {
    db::Package pack(&session, nullptr, "ZQK_LOAD_PACK", "XXX.ZQK_LOAD_PACK");
    db::setShemaComponent(pack, schematest::kSchema);
    pack.execProc("COMPILE_ZQK_TRN");
    session.commit();
}

std::int64_t transactionsOf(db::Session& session, const std::string& id) {
    return session.scalar("SELECT COUNT(*) FROM ZQK_TRN WHERE ID_CHECK = :ID", {{"ID", id}})
        .toInt64();
}

class CheckLoad : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        folder_ = server_ / "files";
        std::filesystem::create_directories(folder_);
    }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::vector<std::filesystem::path> load(std::vector<std::filesystem::path> files,
                                            goodsintake::CheckLoadSettings settings = {}) {
        goodsintake::CheckFileLoader loader(session_, schematest::kSchema, settings);
        loader.onWarning = [this](const std::string& text) { warnings_.push_back(text); };
        return loader.load(files);
    }

    // "column=value|..." of every head (or line) of the session, in the order of the file.
    std::vector<std::string> rows(const char* table, const std::vector<const char*>& columns) {
        std::string select;
        for (const char* column : columns)
            select += std::string(select.empty() ? "" : ", ") + column;
        const db::RowSet set = session_.fetch(std::string("SELECT ") + select + " FROM " + table +
                                              " WHERE SESSION_ID = CURRENT_SESSION_ID()");
        std::vector<std::string> out;
        for (std::size_t r = 0; r < set.size(); ++r) {
            std::string line;
            for (std::size_t c = 0; c < columns.size(); ++c)
                line += (c ? "|" : "") + (set.row(r)[c].isNull() ? "-" : set.row(r)[c].toString());
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> heads() {
        return rows("X$ZQK_HEAD_PAYS", {"ID", "PAYCARD", "STATE", "REASON"});
    }
    std::vector<std::string> lines() {
        return rows("X$ZQK_TRADE_HOUSE", {"ID", "GDSCODE", "PRICE", "REASON"});
    }

    // Statements run as the schema's owner: what no login may do (names qualified by schema).
    void asOwner(const std::string& sql) {
        if (testserver::onPostgres()) {
            testserver::superuserIn(server(), sql);
        } else {
            session_.connection().executeScript(sql);
            session_.commit();
        }
    }

    std::filesystem::path folder_;
    std::vector<std::string> warnings_;
};

// Each refusal rule with its exact text, and what an accepted line stores.
TEST_F(CheckLoad, RefusesEachFaultWithItsReasonsInTheOrderOfTheChecks) {
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> heads;
        std::vector<std::string> lines;
    };
    const std::string longId(33, '7');
    const Case cases[] = {
        {"a good check",
         head("1001") + body("1001", "101", "120.50") + pays("1", "700100"),
         {"1001|700100|-|-"},
         {"1001|101|120.5|-"}},
        {"a decimal comma: converted when accepted, a point when refused",
         head("1002") + body("1002", "101", "120,5") + body("1002", "10X", "7,25"),
         {},
         {"1002|101|120.5|-", "1002|10X|7.25|Некорректный код товара;"}},
        {"a goods line with every fault of its own",
         head("1003") + body("1003", "123456789012345678901", "x", "q", std::string(201, 'N')),
         {},
         {"1003|123456789012345678901|x|Длина кода товара больше 20 символов;Длина названия "
          "товара больше 200 символов;Некорректная цена товара;Некорректное количество;"}},
        {"a card with a letter refuses that payment and every later one of the check",
         head("1004") + pays("1", "70A100") + pays("1", "700100") + head("1005") +
             pays("1", "700100"),
         {"1004|70A100|DATA_ERROR|Некорректный номер карты;",
          "1004|700100|DATA_ERROR|Чек отказан ранее;", "1005|700100|-|-"},
         {}},
        {"a head ID of 33 characters refuses the payments, not the lines with their own ID",
         head(longId) + body("1006", "101", "1") + pays("1", "700100"),
         {longId + "|700100|DATA_ERROR|Длина идентификатора чека больше 32 символов;"},
         {"1006|101|1|-"}},
        {"the payment's code, sums and card length",
         head("1007") + pays("12345678901", "12345678901234567", "a", "b", "c"),
         {"1007|12345678901234567|DATA_ERROR|Длина кода платежа больше 10 символов;"
          "Некорректная стоимость в валюте платежа;Некорректная стоимость в базовой валюте;"
          "Некорректная стоимость в рублях;Длина номера карты больше 16 символов;"},
         {}},
        {"a payment without a card is neither sent nor refused",
         head("1008") + pays("1", "") + pays("1", "700100"),
         {"1008|700100|-|-"},
         {}},
        {"a date that does not exist refuses every payment of the check",
         head("1009", "31.02.2024") + pays("1", "700100") + pays("1", "700101"),
         {"1009|700100|DATA_ERROR|Некорректная дата обслуживания;",
          "1009|700101|DATA_ERROR|Некорректная дата обслуживания;"},
         {}},
        {"a date written with slashes reads as one with points",
         head("1010", "05/03/2024") + pays("1", "700100"),
         {"1010|700100|-|-"},
         {}},
        {"a goods line without an ID is passed over; values are trimmed",
         head("1011") + body("", "101", "1") + body(" 1011 ", " 101 ", "2"),
         {},
         {"1011|101|2|-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session_.execute("DELETE FROM X$ZQK_HEAD_PAYS");
        session_.execute("DELETE FROM X$ZQK_TRADE_HOUSE");
        session_.commit();
        const auto file = write("case.XML", checkFile(c.list));
        EXPECT_EQ(load({file}).size(), 1u);
        EXPECT_EQ(heads(), c.heads);
        EXPECT_EQ(lines(), c.lines);
        std::filesystem::remove(goodsintake::loadedName(file));
    }
}

// The values of an accepted payment as stored, and of a refused one as written.
TEST_F(CheckLoad, StoresAcceptedValuesConvertedAndRefusedOnesAsWritten) {
    load({write("values.XML",
                checkFile(head("2001", "05.03.2024", "10:15:30", "Объект-длинный-код") +
                          pays("1", "700100", "241,5", " 241.50 ", "241.5", "RUB") +
                          pays("1", "70A100", "9,9", "9,9", "9,9")))});
    EXPECT_EQ(rows("X$ZQK_HEAD_PAYS",
                   {"OBJCODE", "DATETIME", "TOTSUM", "TOTBASE", "TOTRUBL", "CURRABBR"}),
              (std::vector<std::string>{"Объект-дли|05.03.2024 10:15:30|241.5|241.5|241.5|RUB",
                                        "Объект-дли|05.03.2024 10:15:30|9.9|9.9|9.9|RUB"}));
}

// A selection is loaded whole or not at all: a broken second file leaves the first one's rows
// uncommitted and its name as it was, and an earlier selection keeps its rows.
TEST_F(CheckLoad, ABrokenFileLeavesTheWholeSelectionUnloadedAndUnrenamed) {
    const auto earlier = write("earlier.XML", checkFile(head("3000") + pays("1", "700100")));
    load({earlier});
    const auto first = write("first.XML", checkFile(head("3001") + pays("1", "700100")));
    const auto second = write("second.XML", "<a><b></b><c><checkHead><ID>1</ID>");
    const auto damaged = write("damaged.XML", checkFile(head("3002")).substr(0, 120) + "<");
    const std::pair<std::filesystem::path, std::string> broken[] = {
        {second, "В документе меньше трех разделов"}, {damaged, "Тег в строке 3 не закрыт"}};
    for (const auto& [bad, reason] : broken) {
        SCOPED_TRACE(bad.filename().string());
        try {
            load({first, bad});
            ADD_FAILURE() << "the broken file was loaded";
        } catch (const core::Error& error) {
            EXPECT_EQ(error.userMessage(),
                      "Неверный формат XML-файла\r\n" + bad.string() + "\r\n" + reason);
        }
        EXPECT_TRUE(std::filesystem::exists(first));
        EXPECT_TRUE(std::filesystem::exists(bad));
        session_.rollback();
        EXPECT_EQ(heads(), (std::vector<std::string>{"3000|700100|-|-"}));
    }
}

// Files that are no check lists: too few elements, a goods file, another kind of file.
TEST_F(CheckLoad, RefusesFilesThatAreNoCheckLists) {
    const std::string manifest = "<manifest><document><name>%s</name></document></manifest>";
    auto named = [&](const std::string& kind) {
        std::string m = manifest;
        m.replace(m.find("%s"), 2, kind);
        return "<doc><head>" + m + "</head><x/><list>" + head("4001") + pays("1", "700100") +
               "</list></doc>";
    };
    const auto goods = write("goods.XML", named("good"));
    const auto other = write("other.XML", named("price"));
    EXPECT_TRUE(load({goods, other}).empty());
    EXPECT_EQ(warnings_,
              (std::vector<std::string>{
                  goods.string() + "\r\nФайл не является файлом товарных транзакций\r\n(это файл "
                                   "товарной базы: загрузите его в товарную базу)",
                  other.string() + "\r\nФайл не является файлом товарных транзакций"}));
    EXPECT_TRUE(heads().empty());
    EXPECT_TRUE(std::filesystem::exists(goods)) << "a passed-over file keeps its name";
    for (const char* text : {"<doc></doc>", "<doc><a/><b/></doc>"})
        EXPECT_THROW(load({write("short.XML", text)}), core::Error) << text;
}

// A line the database refuses is stored refused with the database's text, and the check's
// later payments are refused for it; the other lines go on.
TEST_F(CheckLoad, ALineTheDatabaseRefusesIsKeptRefusedWithTheDatabasesText) {
    refuse("X$ZQK_HEAD_PAYS", "INSERT", "NEW.PAYCARD = '700666' AND NEW.REASON IS NULL");
    load({write("db.XML", checkFile(head("5001") + pays("1", "700666") + pays("1", "700100") +
                                    head("5002") + pays("1", "700100")))});
    const auto stored = heads();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_NE(stored[0].find("5001|700666|DATA_ERROR|"), std::string::npos) << stored[0];
    EXPECT_NE(stored[0].find("refused by the test"), std::string::npos) << stored[0];
    EXPECT_EQ(stored[1], "5001|700100|DATA_ERROR|Чек отказан ранее;");
    EXPECT_EQ(stored[2], "5002|700100|-|-");
}

// Payments of another code are passed over while the filter is set; those without a code pass.
TEST_F(CheckLoad, PaymentCodeFilterPassesOverOtherCodes) {
    load({write("codes.XML", checkFile(head("6001") + pays("1", "700100") + pays("2", "700101") +
                                       pays("", "700102")))},
         {.payCodeFilter = "1"});
    EXPECT_EQ(heads(), (std::vector<std::string>{"6001|700100|-|-", "6001|700102|-|-"}));
}

// A file of Windows-1251 bytes is stored as the same letters; one line longer than the
// tokenizer's buffer is read all the same.
TEST_F(CheckLoad, ReadsWindows1251AndFilesWithOneLongLine) {
    std::string list = head("7001") + body("7001", "101", "1", "1", "Кофе");
    for (int i = 0; i < 200; ++i) list += pays("1", std::to_string(700100 + i));
    std::string text = checkFile(list);
    std::erase(text, '\n');
    load({write("long.XML", text)});
    EXPECT_EQ(rows("X$ZQK_TRADE_HOUSE", {"GDSNAME"}), (std::vector<std::string>{"Кофе"}));
    EXPECT_EQ(heads().size(), 200u);
}

// name.XML becomes name.~XML (an existing one is kept as name.BAK); name.~XML keeps its name.
TEST_F(CheckLoad, NamesLoadedFilesWithATilde) {
    const std::string text = checkFile(head("8001") + pays("1", "700100"));
    const auto file = write("batch.XML", text);
    write("batch.~XML", "old");
    write("batch.BAK", "older");
    load({file});
    EXPECT_FALSE(std::filesystem::exists(file));
    std::ifstream loaded(folder_ / "batch.~XML"), backup(folder_ / "batch.BAK");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(loaded), {}), text);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), "old");
    EXPECT_EQ(load({folder_ / "batch.~XML"}),
              std::vector<std::filesystem::path>{folder_ / "batch.~XML"});
    EXPECT_TRUE(std::filesystem::exists(folder_ / "batch.~XML"));
    EXPECT_EQ(goodsintake::loadedName("/a~b/c.xml"), std::filesystem::path("/a~b/c.~xml"));
}

// A file cut short or re-shaped is refused whole, like a damaged one, and keeps its name: it
// would load in part, and the checks it lost would never be offered again. An empty check list
// is no fault.
TEST_F(CheckLoad, RefusesACutOrReshapedFileWhole) {
    const std::string checks = head("9001") + pays("1", "700100") + head("9002") +
                               pays("1", "700101") + head("9003") + pays("1", "700102");
    const std::string whole = checkFile(checks);
    const std::string manifest =
        "<header><manifest><document><name>check</name></document></manifest></header>";
    const std::string cut = "Документ не закрыт: файл обрезан на строке 7";
    const std::string mismatch = "Закрывающий тег не соответствует элементу, открытому в строке ";
    const std::string misplaced = "Чеки стоят вне списка чеков (третьего раздела документа)";
    const struct {
        const char* what;
        std::string text;
        std::string reason;
    } cases[] = {
        {"cut after its first check", whole.substr(0, whole.find("<checkHead><ID>9002")), cut},
        {"cut inside the list's end", whole.substr(0, whole.size() - 12),
         "Тег в строке 12 не закрыт"},
        {"a goods name in a CDATA section",
         checkFile(head("9004") + body("9004", "101", "5", "1", "<![CDATA[Кофе]]>") +
                   pays("1", "700100")),
         mismatch + "7"},
        {"an end tag naming another element",
         checkFile(head("9005") + pays("1", "700100"))
             .insert(whole.find("<checks>") + 8, "<checkHead><ID>9006</ID></checkBody>"),
         mismatch + "5"},
        {"a goods line without its end tag",
         checkFile(head("9007") + "<checkBody><ID>9007</ID><gdsCode>101</gdsCode>\n" +
                   pays("1", "700100")),
         mismatch + "7"},
        {"the list inside another element",
         "<export>" + manifest + "<info/><wrap><checks>" + checks + "</checks></wrap></export>",
         misplaced},
        {"the list as the fourth element",
         "<export>" + manifest + "<info/><x/><checks>" + checks + "</checks></export>", misplaced},
        {"checks beside the manifest",
         "<export><header>" + checks + "</header><info/><checks></checks></export>", misplaced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = write("reshaped.XML", c.text);
        try {
            load({file});
            ADD_FAILURE() << "loaded";
        } catch (const core::Error& error) {
            EXPECT_EQ(error.userMessage(),
                      "Неверный формат XML-файла\r\n" + file.string() + "\r\n" + c.reason);
        }
        session_.rollback();
        EXPECT_TRUE(heads().empty());
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    const auto empty = write("empty.XML", checkFile(""));
    EXPECT_EQ(load({empty}).size(), 1u);
}

// Files as a careless or hostile writer may make them, in one table: comments (holding tags) and
// processing instructions are passed over wherever XML allows them, and the file loads; nesting
// deeper than the format has is refused at the line that goes too deep, before the reader keeps
// two million levels open; a quantity that reads as zero and a value beyond its column refuse
// their line with the reason.
TEST_F(CheckLoad, HostileFilesAreRefusedWithTheirLineOrLoadAsXmlReadsThem) {
    std::string deep;
    for (int i = 0; i < 2'000'000; ++i) deep += "<e>\n";
    const std::string zero = "Количество равно нулю;";
    const struct {
        const char* what;
        std::string text;
        std::string refusal;  // empty: the file loads
        std::vector<std::string> heads, lines;
    } cases[] = {
        {"comments holding tags",
         "<!-- <export><checks> -->\n" +
             checkFile("<!-- <checkHead><ID>X</ID></checkHead> -->\n" + head("C1") +
                       "<!-- a <b> c --><!-- </checks> -->" + body("C1", "101", "5") +
                       pays("1", "700100")) +
             "<!-- </export><x> -->\n",
         "",
         {"C1|700100|-|-"},
         {"C1|101|5|-"}},
        {"processing instructions in the check list and in a value",
         checkFile(head("P1") + "<?pi <checkBody> ?>\n" +
                   body("P1", "101", "5", "1", "Ко<?pi x?>фе") + pays("1", "700100") + "<?end?>"),
         "",
         {"P1|700100|-|-"},
         {"P1|101|5|-"}},
        {"two million nested levels", checkFile(head("D1") + "<checkBody>" + deep),
         "Элемент в строке 20 вложен глубже 16 уровней"},
        {"quantities that read as zero",
         checkFile(head("Z1") + body("Z1", "101", "-241", "1e-400") + body("Z1", "102", "5", "0") +
                   body("Z1", "103", "5", "0,0004") + body("Z1", "104", "-241", "0.001") +
                   pays("1", "700100")),
         "",
         {"Z1|700100|-|-"},
         {"Z1|101|-241|" + zero, "Z1|102|5|" + zero, "Z1|103|5|" + zero, "Z1|104|-241|-"}},
        {"values beyond their columns",
         checkFile(head("O1") + body("O1", "101", "1e14") + body("O1", "102", "1", "-1e15") +
                   pays("1", "700100", "1e16")),
         "",
         {"O1|700100|DATA_ERROR|Стоимость платежа вне допустимых пределов;"},
         {"O1|101|1e14|Цена товара вне допустимых пределов;",
          "O1|102|1|Количество вне допустимых пределов;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = write("hostile.XML", c.text);
        try {
            load({file});
            EXPECT_EQ(c.refusal, "");
            EXPECT_EQ(heads(), c.heads);
            EXPECT_EQ(lines(), c.lines);
        } catch (const core::Error& error) {
            EXPECT_EQ(error.userMessage(),
                      "Неверный формат XML-файла\r\n" + file.string() + "\r\n" + c.refusal);
            EXPECT_TRUE(heads().empty());
        }
        session_.rollback();
        db::Package pack(&session_, nullptr, "ZQK_LOAD_PACK", "XXX.ZQK_LOAD_PACK");
        db::setShemaComponent(pack, schematest::kSchema);
        pack.execProc("CLEAR_TEMP_TABLES");
        session_.commit();
        std::filesystem::remove(folder_ / "hostile.~XML");
    }
}

// Values no column can hold refuse their line with a reason of their own, and the refused form
// is stored in what its columns hold: numbers beyond the columns of the goods transactions,
// bytes that are no UTF-8 in a file that declares it (Windows-1251 letters, "&#200;"), a NUL,
// and a text longer than its column. The compilation then runs on both servers.
TEST_F(CheckLoad, RefusesValuesNoColumnHolds) {
    const std::string longName(100'000, 'N');
    const std::string list =
        head("V1") + body("V1", "101", "1e300") + body("V1", "102", "1", "1e308") +
        body("V1", "103", "1", "1", "Ко&#000;фе") + body("V1", "104", "1", "1", longName) +
        pays("1", "700100", "1e300", "1", "1") + head("V2") +
        body("V2", "105", "1", "1", "Кофе \xCA\xEE\xF4\xE5") +
        body("V2", "106", "1", "1", "&#200;") + pays("1", "700101") + head("V3") +
        body("V3", "107", "2.5") + pays("1", "700102");
    std::string utf8 =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<export>\n<header><manifest><document>"
        "<name>check</name></document></manifest></header>\n<info/>\n<checks>\n" +
        list + "</checks>\n</export>\n";
    load({write("values.XML", utf8)});
    const std::string invalid = "Недопустимые символы в тексте (неверная кодировка или NUL);";
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "V1|101|1e300|Цена товара вне допустимых пределов;",
                           "V1|102|1|Количество вне допустимых пределов;", "V1|103|1|" + invalid,
                           "V1|104|1|Длина названия товара больше 200 символов;",
                           "V2|105|1|" + invalid, "V2|106|1|" + invalid, "V3|107|2.5|-"}));
    EXPECT_EQ(heads(), (std::vector<std::string>{
                           "V1|700100|DATA_ERROR|Стоимость платежа вне допустимых пределов;",
                           "V2|700101|-|-", "V3|700102|-|-"}));
    const db::RowSet names = session_.fetch(
        "SELECT GDSNAME FROM X$ZQK_TRADE_HOUSE WHERE SESSION_ID = CURRENT_SESSION_ID() AND "
        "GDSCODE IN ('103', '104', '105') ORDER BY GDSCODE");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.value(0, "GDSNAME").toString(), "Кофе");
    EXPECT_EQ(names.value(1, "GDSNAME").toString(), std::string(4000, 'N'));
    EXPECT_TRUE(core::TextCodec::isValidUtf8(names.value(2, "GDSNAME").toString()));
    EXPECT_NO_THROW(compile(session_));
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZQK_TRN_SPEC_FALSE WHERE ID IN ('V1', 'V2')")
                  .toInt64(),
              6);
}

// A payment is compiled into one goods transaction: the same file chosen again in one import,
// and a file that repeats a check, give one; the copies are repetitions, and the check's goods
// lines go with the one transaction.
TEST_F(CheckLoad, APaymentLoadedTwiceInOneImportIsCompiledOnce) {
    const Sale sale = paidSale(session_);
    const std::string check =
        head("R1", sale.date, sale.time) + body("R1", "101", "5") + pays("1", sale.card);
    goodsintake::CheckFileLoader loader(session_, schematest::kSchema, {});
    loader.renameFiles = false;  // as in the import window, where only compiled files are renamed
    const auto file = write("twice.XML", checkFile(check));
    loader.load({file});
    loader.load({file});
    load({write("repeats.XML", checkFile(check + head("R2", sale.date, sale.time) +
                                         pays("1", sale.card) + check))});
    compile(session_);
    EXPECT_EQ(transactionsOf(session_, "R1"), 1);
    EXPECT_EQ(transactionsOf(session_, "R2"), 1);
    // The results list the first copy as compiled and each other one as the repetition it is.
    std::vector<std::string> states = heads();
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<std::string>{
                          "R1|" + sale.card + "|OK|-", "R1|" + sale.card + "|REPETITION|-",
                          "R1|" + sale.card + "|REPETITION|-", "R1|" + sale.card + "|REPETITION|-",
                          "R2|" + sale.card + "|OK|-"}));
    EXPECT_EQ(session_
                  .scalar("SELECT COUNT(*) FROM ZQK_TRN_FALSE WHERE ID = 'R1' AND STATE = "
                          "'REPETITION'")
                  .toInt64(),
              3);
    EXPECT_EQ(session_
                  .scalar("SELECT COUNT(*) FROM ZQK_TRN_SPEC S JOIN ZQK_TRN T ON "
                          "T.TRN_GUID = S.ZQK_TRN_GUID WHERE T.ID_CHECK = 'R1'")
                  .toInt64(),
              1)
        << "the goods line of a check loaded four times";
    // The table itself holds a payment once.
    try {
        asOwner(
            "INSERT INTO TESSARON5.ZQK_TRN (TRN_GUID, ID_CHECK, DATEOF, PAYCARD) SELECT 'X' || "
            "TRN_GUID, ID_CHECK, DATEOF, PAYCARD FROM TESSARON5.ZQK_TRN WHERE ID_CHECK = 'R1'");
        ADD_FAILURE() << "a payment was stored twice";
    } catch (const std::exception& error) {
        EXPECT_NE(core::upperCase(error.what()).find("UNIQUE"), std::string::npos) << error.what();
    }
    session_.rollback();
}

// A database whose payments were compiled twice before the unique key: its upgrade keeps one
// transaction of each payment, the first by TRN_GUID, with the goods lines of one copy.
TEST_F(CheckLoad, TheUpgradeKeepsOneTransactionOfAPaymentCompiledTwice) {
    asOwner(
        "DROP INDEX TESSARON5.ZQK_TRN_ONE_PER_PAYMENT; UPDATE TESSARON5.SCHEMA_INFO SET VERSION = "
        "94; INSERT INTO TESSARON5.ZQK_TRN (TRN_GUID, ID_CHECK, DATEOF, PAYCARD) VALUES ('A1', "
        "'C1', '2024-03-05 10:00:00', '700100'), ('A2', 'C1', '2024-03-05 10:00:00', '700100'), "
        "('B1', 'C2', '2024-03-05 10:00:00', '700100'), ('B2', 'C2', '2024-03-05 10:00:00', "
        "'700100'), ('B3', 'C2', '2024-03-05 10:00:00', '700100'), ('D1', 'C3', "
        "'2024-03-05 10:00:00', '700100'), ('D2', 'C3', '2024-03-05 10:00:00', '700101'); "
        "INSERT INTO TESSARON5.ZQK_TRN_SPEC (TRN_GUID, ZQK_TRN_GUID, GDSCODE) VALUES ('L1', "
        "'A2', '101'), ('L2', 'B1', '102'), ('L3', 'B2', '103'), ('L4', 'B3', '104'), ('L5', "
        "'D2', '105')");
    ASSERT_EQ(schema::upgradeSchema({server(), {}, {}, schematest::kSchema}), 94);
    std::vector<std::string> kept;
    const db::RowSet rows = session_.fetch(
        "SELECT T.TRN_GUID, S.GDSCODE FROM ZQK_TRN T LEFT JOIN ZQK_TRN_SPEC S ON S.ZQK_TRN_GUID = "
        "T.TRN_GUID WHERE T.ID_CHECK IN ('C1', 'C2', 'C3') ORDER BY T.TRN_GUID, S.GDSCODE");
    for (std::size_t r = 0; r < rows.size(); ++r)
        kept.push_back(rows.value(r, "TRN_GUID").toString() + "|" +
                       rows.value(r, "GDSCODE").toString());
    EXPECT_EQ(kept, (std::vector<std::string>{"A1|101", "B1|102", "D1|", "D2|105"}));
    EXPECT_EQ(
        session_.scalar("SELECT COUNT(*) FROM ZQK_TRN_SPEC WHERE TRN_GUID LIKE 'L%'").toInt64(), 3);
}

// Two desks load and compile the same file at once: one goods transaction, the other desk's
// payment a repetition. The embedded database has one writer, so this runs on the server.
TEST_F(CheckLoad, TwoDesksCompilingOneFileAtOnceMakeOneTransaction) {
    if (!testserver::onPostgres()) GTEST_SKIP() << "the embedded database has one writer";
    const Sale sale = paidSale(session_);
    const std::string text =
        checkFile(head("D1", sale.date, sale.time) + body("D1", "101", "5") + pays("1", sale.card));
    const std::filesystem::path files[] = {write("desk1.XML", text), write("desk2.XML", text)};
    for (int round = 0; round < 3; ++round) {
        session_.execute("DELETE FROM ZQK_TRN_SPEC");
        session_.execute("DELETE FROM ZQK_TRN");
        session_.commit();
        std::string states[2];
        std::vector<std::thread> desks;
        for (int desk = 0; desk < 2; ++desk)
            desks.emplace_back([&, desk] {
                db::Session s;
                s.connect(as("ADMIN", schematest::kAdminPassword));
                goodsintake::CheckFileLoader loader(s, schematest::kSchema, {});
                loader.renameFiles = false;
                loader.load({files[desk]});
                compile(s);
                states[desk] = s.scalar(
                                    "SELECT STATE FROM X$ZQK_HEAD_PAYS WHERE SESSION_ID = "
                                    "CURRENT_SESSION_ID()")
                                   .toString();
            });
        for (auto& d : desks) d.join();
        EXPECT_EQ(transactionsOf(session_, "D1"), 1) << "round " << round;
        std::vector<std::string> judged(std::begin(states), std::end(states));
        std::sort(judged.begin(), judged.end());
        EXPECT_EQ(judged, (std::vector<std::string>{"OK", "REPETITION"})) << "round " << round;
    }
}

// The compilation judges each loaded check against the card transactions: matched (its goods
// lines named from the goods base), not found for a known or an unknown card, refused by the
// service, refused for its data, and repeated when compiled again.
TEST_F(CheckLoad, CompilationGivesEachCheckItsState) {
    const db::RowSet trn = session_.fetch(
        "SELECT C.GRAFNUM, T.DATEOF, T.ID_SERVICE, T.TRN_GUID FROM TRN T JOIN CARD C ON C.ID = "
        "T.ID_KARTY WHERE T.ID_OPERATION = 1 ORDER BY T.ID LIMIT 2");
    ASSERT_EQ(trn.size(), 2u);
    auto at = [&](std::size_t r, const char* format) {
        return core::FormatDateTime(format, trn.value(r, "DATEOF").toDateTime(),
                                    core::FormatSettings::ruRU());
    };
    const std::string card0 = trn.value(0, "GRAFNUM").toString();
    const std::string card1 = trn.value(1, "GRAFNUM").toString();
    session_.execute("UPDATE SERVICE SET ZQK = CASE WHEN ID = :S THEN 1 ELSE 0 END",
                     {{"S", trn.value(0, "ID_SERVICE")}});
    if (trn.value(1, "ID_SERVICE").toInt64() == trn.value(0, "ID_SERVICE").toInt64())
        GTEST_SKIP() << "the seed's first two sales are of one service";
    session_.execute(
        "INSERT INTO ZQK_GDS (GDS_ID, GDS_CODE, GDS_NAME, MEASURMENT, VAT, GDS_TYPE, COUNTRY) "
        "VALUES (1, '101', 'Кофе 0,3', 'шт', 20, 'т', 'Россия')");
    session_.commit();
    load({write(
        "compile.XML",
        checkFile(head("OK1", at(0, "dd.mm.yyyy"), at(0, "hh:nn:ss")) + body("OK1", "101", "120") +
                  body("OK1", "999", "5", "2", "Свое") + pays("1", card0) +
                  head("NF139", at(0, "dd.mm.yyyy"), "00:00:01") + pays("1", card0) +
                  head("NF144", at(0, "dd.mm.yyyy"), at(0, "hh:nn:ss")) + pays("1", "99999999") +
                  head("DS139", at(1, "dd.mm.yyyy"), at(1, "hh:nn:ss")) + pays("1", card1) +
                  head("BAD", at(0, "dd.mm.yyyy"), at(0, "hh:nn:ss")) + body("BAD", "X", "1") +
                  pays("1", card0)))});
    db::Package pack(&session_, nullptr, "ZQK_LOAD_PACK", "XXX.ZQK_LOAD_PACK");
    db::setShemaComponent(pack, schematest::kSchema);
    pack.execProc("COMPILE_ZQK_TRN");
    session_.commit();
    std::vector<std::string> judged = rows("X$ZQK_HEAD_PAYS", {"ID", "STATE"});
    std::sort(judged.begin(), judged.end());
    EXPECT_EQ(judged, (std::vector<std::string>{"BAD|DATA_ERROR", "DS139|DS_139", "NF139|NF_139",
                                                "NF144|NF_144", "OK1|OK"}));
    const db::RowSet made = session_.fetch(
        "SELECT T.ID_CHECK, T.GUID_139, T.SUMPRICE, S.GDSCODE, S.GDSNAME, S.MEASUREMENT, S.AMOUNT "
        "FROM V_ZQK_TRN T JOIN V_ZQK_TRN_SPEC S ON S.ZQK_TRN_GUID = T.TRN_GUID ORDER BY S.GDSCODE");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made.value(0, "GUID_139").toString(), trn.value(0, "TRN_GUID").toString());
    EXPECT_EQ(made.value(0, "SUMPRICE").toDouble(), 241);
    EXPECT_EQ(made.value(0, "GDSNAME").toString(), "Кофе 0,3");
    EXPECT_EQ(made.value(0, "MEASUREMENT").toString(), "шт");
    EXPECT_EQ(made.value(1, "GDSNAME").toString(), "Свое");
    EXPECT_EQ(made.value(1, "AMOUNT").toDouble(), 2);
    const db::RowSet refused = session_.fetch("SELECT ID, STATE FROM V_ZQK_TRN_FALSE ORDER BY ID");
    std::vector<std::string> states;
    for (std::size_t r = 0; r < refused.size(); ++r)
        states.push_back(refused.value(r, "ID").toString() + "|" +
                         refused.value(r, "STATE").toString());
    EXPECT_EQ(states, (std::vector<std::string>{"BAD|DATA_ERROR", "DS139|DS_139", "NF139|NF_139",
                                                "NF144|NF_144"}));
    EXPECT_EQ(
        session_.scalar("SELECT COUNT(*) FROM V_ZQK_TRN_SPEC_FALSE WHERE ID = 'BAD'").toInt64(), 1);

    // The same check again is a repetition; the load tables are emptied by CLEAR_TEMP_TABLES.
    pack.execProc("CLEAR_TEMP_TABLES");
    load({write("again.XML", checkFile(head("OK1", at(0, "dd.mm.yyyy"), at(0, "hh:nn:ss")) +
                                       pays("1", card0)))});
    pack.execProc("COMPILE_ZQK_TRN");
    EXPECT_EQ(rows("X$ZQK_HEAD_PAYS", {"ID", "STATE"}),
              (std::vector<std::string>{"OK1|REPETITION"}));
    EXPECT_EQ(pack.execFunc("IS_CHECK_NUMBER_EXISTS", {"NF144"}).toInt64(), 1);
    EXPECT_EQ(pack.execFunc("IS_CHECK_NUMBER_EXISTS", {"NONE"}).toInt64(), 0);
}

}  // namespace
