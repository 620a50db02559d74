// The report "Создание счета" as OPERATOR runs it from the report page: the wizard in group
// mode asked once, an account for each marked client (or each client of the marked groups)
// numbered on from the number given without gaps, the clients passed over listed, and no lock
// left behind.

#include "PayableTestSupport.h"

#include "ModalReader.h"

#include "framework/TDecoratedMainBaseForm_1.h"

#include "widgets/TReportSettings.h"

#include "host/RecordingDesktopService.h"
#include "widgets/TSettingsFrame.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include <filesystem>

#include <QListWidget>
#include <QTest>

namespace {

class PrepaybillRun : public PayableActions {
protected:
    void SetUp() override {
        PayableActions::SetUp();
        framework::Dialogkit().setFolder(TESS_BIN_DIR);  // the run's result window
    }
    static int clientRow(QTableView* grid, const char* caption) {
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 1).data().toString() == QString::fromUtf8(caption))
                return row;
        ADD_FAILURE() << caption;
        return 0;
    }
    // Runs "Создание счета" from the report page, the wizard driven by `drive` (which ends with
    // OK or Cancel); the run's result text.
    std::string run(framework::ReportWindow* w, std::function<void(QWidget*)> drive,
                    widgets::TRepMode mode = widgets::TRepMode::rmdPreview) {
        for (int i = 0; i < w->ReportCount(); ++i)
            w->SetReportChecked(i, w->RepItemBox()->item(i)->text() == "Создание счета");
        w->ReportSettings1()->frame()->setRepMode(mode);
        std::optional<ModalReader> results;
        whenModal([&](QWidget* wizard) {
            EXPECT_EQ(wizard->windowTitle().toStdString(), "Выставление счетов");
            EXPECT_FALSE(wizard->findChild<QPushButton*>("btnClient")->isEnabled());
            results.emplace();  // the result window that follows the wizard
            drive(wizard);
        });
        static std::int64_t clock = 1'000'000;
        framework::TDecoratedMainBaseForm_1::setClock([] { return clock += 5000; });
        QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
        framework::TDecoratedMainBaseForm_1::setClock({});
        std::string all;
        if (results)
            for (const std::string& t : results->texts) all += t;
        return all;
    }
    std::string accountsOf(const char* clients) {
        return committed(
            "SELECT A.ID_CLIENT || '/' || A.WHO || ':' || A.CAPTION_NUM || ':' || "
            "A.ACCOUNT_TYPE || ':' || CAST(A.AMOUNT AS INTEGER) FROM PBL_ACCOUNT A WHERE A.ID > 6 "
            "AND A.ID_CLIENT IN (" +
            std::string(clients) + ") ORDER BY A.CAPTION_NUM");
    }
};

// Accounts by sum for three marked firms, one of them held by another workstation: two accounts
// numbered 100 and 101, the held firm listed; the locks the run took are given back.
TEST_F(PrepaybillRun, MarkedClientsGetAccountsNumberedOnWithoutGaps) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    auto other = otherSession();
    db::Package otherMain = main(*other);
    otherMain.execProc("LOCK_CLIENT_ID", {3, 1});
    QTableView* clients = w->findChild<QTableView*>("plgrdClient");
    for (const char* caption : {"[3] Фирма 3", "[6] Фирма 6", "[9] Фирма 9"})
        mark(clients, {clientRow(clients, caption)});
    desktop().clear();
    const std::string result = run(w, [&](QWidget* wizard) {
        choose(wizard, "rbAmount");
        setText(wizard, "edAmount", "1000");
        setText(wizard, "edCaptionNumber", "100");
        picture(wizard, "prepaybill-creation-run.png");
        click(wizard, "OkBtn");
    });
    EXPECT_EQ(accountsOf("3, 6, 9"), "6/1:100:0:1000,9/1:101:0:1000");
    // In the view mode each account's document is shown as it is made, and kept with it.
    std::vector<std::string> shown;
    for (const auto& call : desktop().calls())
        if (call.kind == host::RecordingDesktopService::Call::Kind::Open &&
            call.path.ends_with(".xlsx"))
            shown.push_back(cell(call.path, "account", "C12"));
    EXPECT_EQ(shown, (std::vector<std::string>{"Фирма 6", "Фирма 9"}));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM DOC_BLOB WHERE OWNER_KIND LIKE 'PBL%' AND OWNER_ID > "
                        "6"),
              "4");
    EXPECT_NE(result.find("Созданы счета:\n 100 ([6] Фирма 6)\n 101 ([9] Фирма 9)"),
              std::string::npos)
        << result;
    EXPECT_NE(result.find("Клиенты заблокированы другими пользователями:\n [3] Фирма 3"),
              std::string::npos)
        << result;
    otherMain.execProc("UNLOCK_CLIENT_USER");
    for (int client : {6, 9}) EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {client, 1}).toInt64(), 0);
    // Cancel makes nothing.
    mark(clients, {clientRow(clients, "[3] Фирма 3")});
    run(w, [&](QWidget* wizard) { click(wizard, "CancelBtn"); });
    EXPECT_EQ(accountsOf("3, 6, 9"), "6/1:100:0:1000,9/1:101:0:1000");
    // In the save mode the document is saved in the report settings' folder, named after the
    // account's number, and listed in the result.
    const std::filesystem::path folder = processFolder("pbl-run");
    ASSERT_TRUE(
        w->ReportSettings1()->frame()->setFldrSavingRep(QString::fromStdString(folder.string())));
    const std::string saved = run(
        w,
        [&](QWidget* wizard) {
            choose(wizard, "rbAmount");
            setText(wizard, "edAmount", "700");
            setText(wizard, "edCaptionNumber", "200");
            click(wizard, "OkBtn");
        },
        widgets::TRepMode::rmdSave);
    const std::string file = (folder / "счет_№_200.xlsx").string();
    EXPECT_NE(saved.find("Сохранены следующие документы:\n " + file), std::string::npos) << saved;
    EXPECT_EQ(cell(file, "account", "E9"), "200");
    EXPECT_EQ(cell(file, "account", "H26"), "700.00");
}

// Accounts for a period for every client of both marked groups: a client whose period meets
// another account's without an invoice is listed and passed over; in a month without
// transactions every client is listed and takes no number.
TEST_F(PrepaybillRun, TheClientsOfTheMarkedGroupsAreBilledForThePeriod) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    page(w, 1);
    // Group 1: firm 1 and private person 1 (whose February account meets February); group 2:
    // firm 2 (likewise).
    mark(w->findChild<QTableView*>("plgrdClientGroup"), {0, 1});
    using core::DateTime;
    auto period = [&](DateTime begin, DateTime end) {
        return [this, begin, end](QWidget* wizard) {
            choose(wizard, "rbPeriod");
            setPeriod(wizard, begin, end);
            setText(wizard, "edCaptionNumber", "7");
            click(wizard, "OkBtn");
        };
    };
    std::string result = run(
        w, period(DateTime::fromDate(2024, 2, 1), DateTime::fromDateTime(2024, 2, 29, 23, 59, 59)));
    EXPECT_EQ(accountsOf("1, 2"), "1/1:7:1:228763");
    EXPECT_NE(result.find("Созданы счета:\n 7 ([1] Фирма 1)\n\nКлиенты с некорректным "
                          "периодом:\n [1] Частное лицо 1\n [2] Фирма 2"),
              std::string::npos)
        << result;
    result = run(
        w, period(DateTime::fromDate(2020, 1, 1), DateTime::fromDateTime(2020, 1, 31, 23, 59, 59)));
    EXPECT_EQ(accountsOf("1, 2"), "1/1:7:1:228763") << "no account without transactions";
    EXPECT_NE(result.find("Отсутствуют данные по следующим клиентам:\n [1] Частное лицо 1\n "
                          "[1] Фирма 1\n [2] Фирма 2"),
              std::string::npos)
        << result;
    EXPECT_EQ(result.find("Созданы счета:"), std::string::npos) << result;
}

// In the e-mail mode with each client's own address the report is formed per client: the wizard
// is asked once, each client with an address billed once with the numbers going on, its document
// saved in the send folder under the address and the day and queued for sending; a client
// without an address is refused once and not billed.
TEST_F(PrepaybillRun, MailedAccountsGoToTheSendFolderOfEachAddress) {
    {
        db::Transaction t(session_);
        session_.execute(
            "UPDATE CLIENT SET E_MAIL = 'six@example.org' WHERE ID IN (6, 3) AND WHO = 1");
        session_.execute("UPDATE CLIENT SET E_MAIL = NULL WHERE ID = 9 AND WHO = 1");
        t.commit();
    }
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    QTableView* clients = w->findChild<QTableView*>("plgrdClient");
    for (const char* caption : {"[3] Фирма 3", "[6] Фирма 6", "[9] Фирма 9"})
        mark(clients, {clientRow(clients, caption)});
    const std::filesystem::path send = processFolder("pbl-send");
    std::filesystem::remove_all(send);
    std::filesystem::create_directories(send);
    widgets::TSettingsFrame& frame = *w->ReportSettings1()->frame();
    ASSERT_TRUE(frame.setFldrSendRep(QString::fromStdString(send.string())));
    frame.setUseCurrentAddress(false);
    int asked = 0;
    const std::string result = run(
        w,
        [&](QWidget* wizard) {
            ++asked;
            choose(wizard, "rbAmount");
            setText(wizard, "edAmount", "500");
            setText(wizard, "edCaptionNumber", "300");
            click(wizard, "OkBtn");
        },
        widgets::TRepMode::rmdByEmail);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(accountsOf("3, 6, 9"), "3/1:300:0:500,6/1:301:0:500") << result;
    const std::string today =
        core::FormatDateTime("yyyy-mm-dd", core::DateTime::today(), core::FormatSettings::system());
    for (const char* file : {"счет_№_300.xlsx", "счет_№_301.xlsx"})
        EXPECT_TRUE(std::filesystem::exists(send / "six@example.org" / today / file)) << file;
    std::size_t refused = 0;
    for (std::size_t at = result.find("Нет адреса электронной почты"); at != std::string::npos;
         at = result.find("Нет адреса электронной почты", at + 1))
        ++refused;
    EXPECT_EQ(refused, 1u) << result;
    EXPECT_TRUE(w->actSendReports()->isEnabled()) << "the documents wait to be sent";
}

}  // namespace
