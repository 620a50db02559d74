// The exchange window driven as a person drives it, as a login holding only its own rights: a
// packet chosen in the load folder is loaded whole with its items, history and refused records,
// a damaged or foreign one writes nothing, an unload writes a packet of every change type and
// "Повт. выгрузка" writes the same file again, and refused transactions are processed again.

#include "ExchangePacket.h"
#include "Swaplink.h"

#include "ModuleHarness.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "data/Field.h"
#include "framework/LangPackProvider.h"
#include "framework/LibraryBinding.h"
#include "framework/QueryDataSet.h"
#include "framework/TMainBaseForm.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "widgets/FileDialogService.h"

#include "TestServer.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr const char* kService = "Модуль обмена";

class Txnloader : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        widgets::FileDialogService::setInstance(&dialogs_);
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        local.SetLoadFolder((server_ / "in").string());
        local.SetUnLoadFolder((server_ / "out").string());
        std::filesystem::create_directories(server_ / "in");
        card_ = session_.scalar("SELECT MIN(GRAFNUM) FROM CARD").toString();
        signInAs("OPERATOR");
    }
    void TearDown() override {
        widgets::FileDialogService::setInstance(nullptr);
        ModuleTest::TearDown();
    }

    // A packet to this installation (issuer 1, branch 1) in the load folder, chosen next in the
    // file dialog: a known card's transaction, one of a card nobody has, twice a line that is no
    // transaction, and a card list.
    std::filesystem::path offer(const std::string& name, std::int64_t fileId, int toIssuer = 1) {
        txnloader::Packet p;
        p.fileId = fileId;
        p.toIssuer = toIssuer;
        p.toBranch = 1;
        p.server = 1;
        p.sent = core::DateTime::fromDateTime(2026, 12, 1, 9, 0, 0);
        p.title = "Сервер обмена №1";
        p.items = {{"TRN",
                    {card_ + ";01.12.2026 08:00:00;100.5", "999999;01.12.2026 08:10:00;7",
                     "garbage", "garbage"}},
                   {"CARDS", {card_}}};
        const std::filesystem::path file = server_ / "in" / name;
        txnloader::writePacketFile(file.string(), p);
        dialogs_.files.push_back({QString::fromStdString(file.string())});
        return file;
    }

    framework::TMainBaseForm* window(const std::string& mode) {
        framework::TMainBaseForm* w = open("Txnloader.so", kService, mode);
        EXPECT_NE(w, nullptr);
        return w;
    }

    std::int64_t count(const std::string& sql) { return session_.scalar(sql).toInt64(); }
    // The messages shown but the confirmations of loaded files.
    std::vector<std::string> problems() {
        std::vector<std::string> out;
        for (const auto& m : messages().messages)
            if (m.text.rfind("Загружен файл обмена", 0) != 0) out.push_back(m.text);
        return out;
    }
    std::size_t confirmations() { return messages().messages.size() - problems().size(); }

    // The rows of a table as "A|B|..." lines, from the administrator's session.
    std::vector<std::string> rows(const std::string& sql) {
        const db::RowSet set = session_.fetch(sql);
        std::vector<std::string> out;
        for (const db::Row& row : set.rows()) {
            std::string line;
            for (std::size_t c = 0; c < row.size(); ++c) line += (c ? "|" : "") + row[c].toString();
            out.push_back(line);
        }
        return out;
    }

    // Every record the installation keeps of its incoming items, accepted or refused, as
    // "TYPE|record" lines in order.
    std::vector<std::string> kept() {
        std::vector<std::string> all = rows(
            "SELECT I.TYPE_NAME, R.CONTENT FROM CHANGE_FILE_IN_RECORD R JOIN CHANGE_FILE_IN_ITEM "
            "I ON I.ID = R.ID_FILE_ITEMS UNION ALL SELECT I.TYPE_NAME, E.CONTENT FROM "
            "CHANGE_ERROR_TRN E JOIN CHANGE_FILE_IN_ITEM I ON I.ID = E.ID_FILE_ITEMS");
        std::sort(all.begin(), all.end());
        return all;
    }
    // The records of the packets `offer` writes, as `kept` gives them.
    std::vector<std::string> offered() const {
        std::vector<std::string> all = {
            "CARDS|" + card_, "TRN|" + card_ + ";01.12.2026 08:00:00;100.5",
            "TRN|999999;01.12.2026 08:10:00;7", "TRN|garbage", "TRN|garbage"};
        std::sort(all.begin(), all.end());
        return all;
    }

    static QTableView* grid(QWidget* w, const char* name) {
        return w->findChild<QTableView*>(name);
    }

    widgets::ScriptedFileDialogService dialogs_;
    std::string card_;
};

TEST_F(Txnloader, LoadsAPacketWithItsItemsHistoryAndRefusedRecords) {
    framework::TMainBaseForm* w = window("111111");
    ASSERT_TRUE(w);
    offer("000101_000042.dat", 42);
    click(w, "ActLoad");
    // The load ends with what it took in.
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text,
              "Загружен файл обмена №42 \"000101_000042.dat\"\nКарты - Записей: 1\n"
              "Транзакции - Записей: 4");
    EXPECT_EQ(rows("SELECT ID_FILE, NAME, SERVER_NUM FROM CHANGE_FILE_IN"),
              (std::vector<std::string>{"42|000101_000042.dat|1"}));
    EXPECT_EQ(rows("SELECT TYPE_NAME, COUNT_ITEMS FROM CHANGE_FILE_IN_ITEM ORDER BY TYPE_NAME"),
              (std::vector<std::string>{"CARDS|1", "TRN|4"}));
    EXPECT_EQ(
        rows("SELECT I.TYPE_NAME, H.DESCRIPTION, H.ITEMS_COUNT FROM CHANGE_FILE_IN_HISTORY H "
             "JOIN CHANGE_FILE_IN_ITEM I ON I.ID = H.ID_FILE_ITEMS ORDER BY I.TYPE_NAME, H.ID"),
        (std::vector<std::string>{"CARDS|Загружено записей|1", "TRN|Загружено записей|1",
                                  "TRN|Отказано записей|3"}));
    EXPECT_EQ(rows("SELECT CONTENT, MESSAGE FROM CHANGE_ERROR_TRN ORDER BY ID"),
              (std::vector<std::string>{"999999;01.12.2026 08:10:00;7|Карта не найдена",
                                        "garbage|Неверный формат записи",
                                        "garbage|Неверный формат записи"}));
    // The accepted ones are kept too, in the order they came: nothing of the packet is lost.
    EXPECT_EQ(rows("SELECT I.TYPE_NAME, R.CONTENT FROM CHANGE_FILE_IN_RECORD R JOIN "
                   "CHANGE_FILE_IN_ITEM I ON I.ID = R.ID_FILE_ITEMS ORDER BY R.ID"),
              (std::vector<std::string>{"TRN|" + card_ + ";01.12.2026 08:00:00;100.5",
                                        "CARDS|" + card_}));
    EXPECT_EQ(kept(), offered());
    // The window stands on the loaded file on the incoming page, with its items and caption.
    auto* inner = w->findChild<QTabWidget*>("PageControl2");
    EXPECT_EQ(inner->currentIndex(), 1);
    EXPECT_EQ(gridText(grid(w, "dbgFileIn"), 0, "№ файла"), "42");
    EXPECT_EQ(grid(w, "dbgFileInItems")->model()->rowCount(), 2);
    EXPECT_EQ(w->OraQuery1()->fieldByName("CAPTION").asString(),
              "Файл №42. Отправлен 01.12.2026 09:00:00 принят " +
                  w->OraQuery1()->fieldByName("DATE_OF_IN").displayText());
    // The refused page offers the type with refused transactions.
    EXPECT_EQ(grid(w, "dbgErrorType")->model()->rowCount(), 1);
    EXPECT_EQ(grid(w, "dbgErrorTrn")->model()->rowCount(), 3);
    picture(w, "txnloader-incoming.png");
    // The launcher's report command on the focused file list reports the files with their items.
    grid(w, "dbgFileIn")->setFocus();
    QString report;
    whenModal([&](QWidget* d) {
        report = d->objectName();
        d->close();
    });
    w->Report();
    EXPECT_EQ(report, "TFReportForm");
}

// A packet larger than one call to the database carries: every record kept once, equal records
// each, and taken again nothing is kept twice.
TEST_F(Txnloader, KeepsEveryRecordOfALargePacketOnceEvenTakenAgain) {
    framework::TMainBaseForm* w = window("111111");
    ASSERT_TRUE(w);
    txnloader::Packet p;
    p.fileId = 31;
    p.toIssuer = p.toBranch = p.server = 1;
    p.sent = core::DateTime::fromDateTime(2026, 12, 1, 9, 0, 0);
    p.items = {{"TRN", {}}};
    const int records = 3000;  // about 170 KB of records: three calls
    for (int i = 0; i < records; ++i)
        p.items[0].records.push_back((i % 10 == 9 ? std::string("999999") : card_) +
                                     ";01.12.2026 08:00:00;" + std::to_string(i % 7) +
                                     ".5000000000000000000");
    const std::filesystem::path file = server_ / "in" / "big.dat";
    txnloader::writePacketFile(file.string(), p);
    for (int load = 0; load < 2; ++load) {
        dialogs_.files.push_back({QString::fromStdString(file.string())});
        click(w, "ActLoad");
        ASSERT_EQ(problems(), std::vector<std::string>{});
        EXPECT_EQ(confirmations(), std::size_t(load + 1));
        EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN_RECORD"), records - records / 10)
            << load;
        EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_ERROR_TRN"), records / 10) << load;
        // Equal records: card_'s amount 0.5 stands at every i with i % 7 == 0 and i % 10 != 9.
        int zeros = 0;
        for (int i = 0; i < records; i += 7) zeros += i % 10 != 9;
        EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN_RECORD WHERE CONTENT = '" + card_ +
                        ";01.12.2026 08:00:00;0.5000000000000000000'"),
                  zeros)
            << load;
    }
}

// Taking the same file again needs right 2; with it the records are judged again without a
// refused record kept twice. A packet to another issuer or a damaged one writes nothing.
TEST_F(Txnloader, RefusesAFileLoadedBeforeAForeignAndADamagedOne) {
    framework::TMainBaseForm* w = window("110111");
    ASSERT_TRUE(w);
    offer("a.dat", 7);
    click(w, "ActLoad");
    offer("a.dat", 7);
    click(w, "ActLoad");
    EXPECT_EQ(confirmations(), 1u) << "the first load";
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_NE(problems()[0].find("Файл обмена №7 уже загружен"), std::string::npos)
        << problems()[0];
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN_HISTORY"), 3);

    offer("foreign.dat", 8, 2);
    click(w, "ActLoad");
    ASSERT_EQ(problems().size(), 2u);
    EXPECT_NE(problems()[1].find("адресован эмитенту 0002"), std::string::npos) << problems()[1];
    {
        std::ofstream damaged(server_ / "in" / "damaged.dat", std::ios::binary);
        damaged << "EXCHANGE PACKET 1\nFILE 9\nFROM 0 0\nTO 1 1\nSERVER 1\n"
                   "SENT 01.12.2026 09:00:00\nTITLE\nITEM TRN 5\n1;2;3\n";
    }
    dialogs_.files.push_back({QString::fromStdString((server_ / "in" / "damaged.dat").string())});
    click(w, "ActLoad");
    ASSERT_EQ(problems().size(), 3u);
    EXPECT_NE(problems()[2].find("строка 10"), std::string::npos) << problems()[2];
    EXPECT_EQ(confirmations(), 1u) << "no refused file is confirmed";
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN_ITEM"), 2);
    close(w);

    framework::TMainBaseForm* again = window("111111");
    ASSERT_TRUE(again);
    offer("a.dat", 7);
    click(again, "ActLoad");
    EXPECT_EQ(problems().size(), 3u) << problems().back();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN_HISTORY"), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_ERROR_TRN"), 3);
    EXPECT_EQ(kept(), offered());
    // Taken again once the unknown card is known: its record moves to the accepted ones.
    session_.execute(
        "UPDATE CARD SET GRAFNUM = 999999 WHERE GRAFNUM = (SELECT MAX(GRAFNUM) FROM CARD)");
    session_.commit();
    offer("a.dat", 7);
    click(again, "ActLoad");
    EXPECT_EQ(problems().size(), 3u) << problems().back();
    EXPECT_EQ(rows("SELECT CONTENT FROM CHANGE_ERROR_TRN"),
              (std::vector<std::string>{"garbage", "garbage"}));
    EXPECT_EQ(kept(), offered());
}

// The exchange library reads the packet again when it loads it, and checks its address there
// too: a file replaced after it was chosen by one to another issuer writes nothing.
TEST_F(Txnloader, TheLoaderChecksThePacketsAddressAsItReadsIt) {
    const std::filesystem::path file = offer("replaced.dat", 41, 2);
    std::unique_ptr<txnloader::IBlkLoader> loader;
    ASSERT_TRUE(txnloader::GetIBlkLoader(txnloader::kSwaplinkVersion, loader, &session_,
                                         schematest::kSchema, nullptr));
    try {
        loader->Load(file.string());
        ADD_FAILURE() << "a packet to another issuer was loaded";
    } catch (const core::Error& e) {
        EXPECT_NE(std::string(e.what()).find("адресован эмитенту 0002"), std::string::npos)
            << e.what();
    }
    session_.rollback();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN"), 0);
}

// Two desks load one new packet at once: one loads it, the other is told it is loaded already
// (not the server's duplicate key), whichever comes first. The embedded database has one writer,
// so this runs on the server.
TEST_F(Txnloader, TwoDesksLoadingOneNewPacketLoadItOnce) {
    if (!testserver::onPostgres()) GTEST_SKIP() << "the embedded database has one writer";
    const std::filesystem::path file = offer("both.dat", 42);
    std::string errors[2];
    std::vector<std::thread> desks;
    for (int desk = 0; desk < 2; ++desk)
        desks.emplace_back([&, desk] {
            db::Session s;
            s.connect(as("ADMIN", schematest::kAdminPassword));
            std::unique_ptr<txnloader::IBlkLoader> loader;
            txnloader::GetIBlkLoader(txnloader::kSwaplinkVersion, loader, &s, schematest::kSchema,
                                     nullptr);
            try {
                loader->Load(file.string());
                s.commit();
            } catch (const core::Error& e) {
                s.rollback();
                errors[desk] = e.userMessage();
            }
        });
    for (auto& d : desks) d.join();
    std::vector<std::string> told(std::begin(errors), std::end(errors));
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told[0], "");
    EXPECT_NE(told[1].find("Файл обмена №42 уже загружен"), std::string::npos) << told[1];
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN_ITEM"), 2);
}

// A plain unload sends every outgoing change type under a new file; "Повт. выгрузка" writes the
// current outgoing file again with its items and makes nothing new.
TEST_F(Txnloader, UnloadsEveryChangeTypeAndUnloadsAFileAgain) {
    session_.execute(
        "INSERT INTO ZQK_TRN (TRN_GUID, ID_CHECK, DATEOF, GRAF_NUM, SUMPRICE, PACKNUM_OUT) VALUES "
        "('G1', 'CHK-1', '2026-11-30 10:00:00', 1001, 10.5, 0), "
        "('G2', 'CHK-2', '2026-11-30 11:00:00', 1002, 20, 5)");
    session_.commit();
    framework::TMainBaseForm* w = window("111111");
    ASSERT_TRUE(w);
    messages().answers.push_back(true);
    click(w, "actUnload");
    ASSERT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    const std::vector<std::string> files = rows("SELECT ID_FILE, NAME FROM CHANGE_FILE_OUT");
    ASSERT_EQ(files.size(), 1u);
    const std::string id = files[0].substr(0, files[0].find('|'));
    const std::string name = files[0].substr(files[0].find('|') + 1);
    EXPECT_EQ(name, core::Format("000101_%.6d.dat", {std::int64_t(std::stoll(id))},
                                 core::FormatSettings::ruRU()));
    EXPECT_EQ(rows("SELECT TYPE_NAME, ITEMS_COUNT FROM CHANGE_FILE_OUT_ITEM ORDER BY ID"),
              (std::vector<std::string>{"TRN|0", "ZQK_TRN|1", "STOP_LIST|0"}));
    EXPECT_EQ(rows("SELECT TRN_GUID, PACKNUM_OUT FROM ZQK_TRN ORDER BY TRN_GUID"),
              (std::vector<std::string>{"G1|" + id, "G2|5"}));
    const std::filesystem::path written = server_ / "out" / name;
    txnloader::Packet packet = txnloader::readPacketFile(written.string());
    EXPECT_EQ(packet.fileId, std::stoll(id));
    EXPECT_EQ(std::make_pair(packet.fromIssuer, packet.fromBranch), std::make_pair(1, 1));
    EXPECT_EQ(packet.title, "Сервер обмена №1");
    ASSERT_EQ(packet.items.size(), 3u);
    EXPECT_EQ(packet.items[1].records,
              (std::vector<std::string>{"CHK-1;30.11.2026 10:00:00;1001;10.5"}));
    EXPECT_EQ(gridText(grid(w, "dbgFileOut"), 0, "№ файла").toStdString(), id);
    picture(w, "txnloader-outgoing.png");
    // "Тр-ции" shows what an item of the file sent.
    QTableView* items = grid(w, "dbgFileOutItems");
    items->setCurrentIndex(items->model()->index(1, 0));
    int sent = -1;
    whenModal([&](QWidget* viewer) {
        if (auto* view = viewer->findChild<QTableView*>()) sent = view->model()->rowCount();
        picture(viewer, "txnloader-packet-transactions.png");
        viewer->close();
    });
    w->findChild<QAction*>("actOutTrn")->trigger();
    EXPECT_EQ(sent, 1);
    // The change types of every packet, by their translated description.
    QStringList elements;
    whenModal([&](QWidget* viewer) {
        if (auto* view = viewer->findChild<QTableView*>())
            for (int r = 0; r < view->model()->rowCount(); ++r)
                elements << gridText(view, r, "Элементы обмена");
        picture(viewer, "txnloader-elements.png");
        viewer->close();
    });
    w->findChild<QAction*>("actShowChgElem")->trigger();
    EXPECT_EQ(elements.join(",").toStdString(), "Транзакции,Товарные транзакции,Стоп-лист");

    // Unloaded again: the same file, its items, nothing new in the database.
    std::filesystem::remove(written);
    messages().answers.push_back(true);
    w->findChild<QAction*>("actReunload")->trigger();
    ASSERT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    EXPECT_NE(messages().questions.back().text.find("№" + id), std::string::npos);
    packet = txnloader::readPacketFile(written.string());
    EXPECT_EQ(packet.fileId, std::stoll(id));
    ASSERT_EQ(packet.items.size(), 3u);
    EXPECT_EQ(packet.items[1].typeName, "ZQK_TRN");
    EXPECT_EQ(packet.items[1].records.size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_OUT"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_OUT_ITEM"), 3);
}

// For an English user the change types and the processing history the database describes show
// their English texts.
TEST_F(Txnloader, ShowsTheDatabasesDescriptionsInEnglish) {
    session_.execute("UPDATE SYSUSER SET APL_LANG_ID = 9 WHERE LOGIN = 'OPERATOR'");
    session_.commit();
    // The launcher's languages, on the login's session.
    ASSERT_TRUE(framework::CreateComLanguages(schematest::kSchema, windowSession()));
    struct Free {
        ~Free() { textbank::FreeComLanguages(); }
    } free;
    framework::TMainBaseForm* w = window("111111");
    ASSERT_TRUE(w);
    offer("a.dat", 5);
    click(w, "ActLoad");
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text,
              "Exchange file no. 5 \"a.dat\" is loaded\nCards - Records: 1\n"
              "Transactions - Records: 4");
    QTableView* items = grid(w, "dbgFileInItems");
    ASSERT_EQ(items->model()->rowCount(), 2);
    EXPECT_EQ(gridText(items, 0, "Description"), "Cards");
    EXPECT_EQ(gridText(items, 1, "Description"), "Transactions");
    items->setCurrentIndex(items->model()->index(1, 0));
    QTableView* history = grid(w, "dbgFileInHistory");
    ASSERT_EQ(history->model()->rowCount(), 2);
    EXPECT_EQ(gridText(history, 0, "Description"), "Records loaded");
    EXPECT_EQ(gridText(history, 1, "Description"), "Records refused");
    QStringList elements;
    whenModal([&](QWidget* viewer) {
        if (auto* view = viewer->findChild<QTableView*>())
            for (int r = 0; r < view->model()->rowCount(); ++r)
                elements << gridText(view, r, "Exchange elements");
        viewer->close();
    });
    w->findChild<QAction*>("actShowChgElem")->trigger();
    EXPECT_EQ(elements.join(",").toStdString(), "Transactions,Goods transactions,Stop list");
}

// The file lists mark their rows (the marks kept by the server, so a window opened again shows
// them), and each page's counter tells its list.
TEST_F(Txnloader, MarksFilesAndCountsTheListOfThePage) {
    framework::TMainBaseForm* w = window("111111");
    ASSERT_TRUE(w);
    for (std::int64_t file : {21, 22}) {
        offer("f" + std::to_string(file) + ".dat", file);
        click(w, "ActLoad");
    }
    ASSERT_EQ(problems(), std::vector<std::string>{});
    QTableView* in = grid(w, "dbgFileIn");
    ASSERT_EQ(in->model()->rowCount(), 2);
    mark(in, {1});
    EXPECT_EQ(gridText(in, 0, "Отм."), "-");
    EXPECT_EQ(gridText(in, 1, "Отм."), "+");
    auto* inCount = in->parentWidget()->findChild<QLabel*>("LabelCount");
    ASSERT_TRUE(inCount);
    EXPECT_EQ(inCount->text().toStdString(), " Записей: 2");
    w->findChild<QTabWidget*>("PageControl2")->setCurrentIndex(0);
    QTableView* out = grid(w, "dbgFileOut");
    auto* outCount = out->parentWidget()->findChild<QLabel*>("LabelCount");
    ASSERT_TRUE(outCount);
    EXPECT_EQ(outCount->text().toStdString(), " Записей: 0");
    close(w);
    framework::TMainBaseForm* again = window("111111");
    ASSERT_TRUE(again);
    in = grid(again, "dbgFileIn");
    EXPECT_EQ(gridText(in, 1, "№ файла"), "22");
    EXPECT_EQ(gridText(in, 1, "Отм."), "+");
}

// The buttons follow the rights; a command without its right says so and does nothing.
TEST_F(Txnloader, TheRightsEnableTheCommands) {
    const struct {
        const char* mode;
        bool load, unload;
    } cases[] = {{"111111", true, true}, {"101111", false, true}, {"111101", true, false}};
    for (const auto& c : cases) {
        framework::TMainBaseForm* w = window(c.mode);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->findChild<QPushButton*>("ActLoad")->isEnabled(), c.load) << c.mode;
        EXPECT_EQ(w->findChild<QPushButton*>("actUnload")->isEnabled(), c.unload) << c.mode;
        close(w);
    }
    // Unloading again without right 5.
    session_.execute(
        "INSERT INTO CHANGE_FILE_OUT (ID_FILE, NAME, DATE_OF) VALUES (3, "
        "'000101_000003.dat', '2026-11-01 10:00:00')");
    session_.commit();
    framework::TMainBaseForm* w = window("111110");
    ASSERT_TRUE(w);
    w->findChild<QAction*>("actReunload")->trigger();
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text, "Нет права на повторную выгрузку файлов обмена");
    EXPECT_FALSE(std::filesystem::exists(server_ / "out" / "000101_000003.dat"));
}

// "Ошибки" shows an item's refused transactions; with right 3 they are processed again, and a
// record whose card is known now leaves the refused ones. An item without errors says so.
TEST_F(Txnloader, ProcessesAnItemsRefusedTransactionsAgain) {
    framework::TMainBaseForm* w = window("111111");
    ASSERT_TRUE(w);
    offer("a.dat", 11);
    click(w, "ActLoad");
    ASSERT_EQ(confirmations(), 1u);
    messages().messages.clear();
    // The CARDS item (ordered by count) is first: no errors.
    w->findChild<QAction*>("actInErrors")->trigger();
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text,
              "Файл №11\n\"Карты\"\nВсе транзакции обработаны без ошибок");
    // The card 999999 appears in the network.
    session_.execute(
        "UPDATE CARD SET GRAFNUM = 999999 WHERE GRAFNUM = (SELECT MAX(GRAFNUM) FROM "
        "CARD)");
    session_.commit();
    QTableView* items = grid(w, "dbgFileInItems");
    ASSERT_EQ(gridText(items, 1, "Описание"), "Транзакции");
    items->setCurrentIndex(items->model()->index(1, 0));
    int shown = -1;
    whenModal([&](QWidget* viewer) {
        if (auto* view = viewer->findChild<QTableView*>()) shown = view->model()->rowCount();
        picture(viewer, "txnloader-errors.png");
        viewer->close();
    });
    messages().answers.push_back(true);
    w->findChild<QAction*>("actInErrors")->trigger();
    EXPECT_EQ(shown, 3);
    ASSERT_EQ(messages().messages.size(), 2u);
    EXPECT_EQ(messages().messages[1].text, "Обработано записей: 1, осталось с ошибками: 2");
    EXPECT_EQ(rows("SELECT CONTENT FROM CHANGE_ERROR_TRN"),
              (std::vector<std::string>{"garbage", "garbage"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN_HISTORY WHERE DESCRIPTION = "
                    "'Повторная обработка' AND ITEMS_COUNT = 1"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CHANGE_FILE_IN_RECORD WHERE CONTENT LIKE '999999;%'"), 1);
    EXPECT_EQ(kept(), offered());

    // The refused page's "Обработать" judges the rest of the type again.
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    picture(w, "txnloader-refused.png");
    auto* recompile = w->findChild<QAction*>("Recompile_Error_Trn");
    ASSERT_TRUE(recompile->isEnabled());
    messages().answers.push_back(true);
    recompile->trigger();
    ASSERT_EQ(messages().messages.size(), 3u);
    EXPECT_EQ(messages().messages[2].text, "Обработано записей: 0, осталось с ошибками: 2");
}

}  // namespace
