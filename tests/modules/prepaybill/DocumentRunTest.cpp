// The reports "Счет-фактура" and "Накладная" as OPERATOR runs them from the report page: a new
// invoice numbered from the counter, registered and saved; read back from its container by the
// next run (the waybill made from it); the accounts that get no invoice listed with the reason,
// the number given back only where nobody took a later one; the differences dialog before the
// invoices, its Cancel ending the run with nothing made and no lock left. The seed's accounts
// (schema/seed/PrepaymentSeed.cpp): 1 "СЧ-1" (firm 1, invoiced, no stored container), 2 "2"
// (firm 2 for February, OPERATOR's), 3 "1" (firm 3 by sale lines, 4587.55), 4 "2" (private
// person 1 by contract, no line).

#include "PayableTestSupport.h"

#include "ModalReader.h"
#include "PeerMailSetup.h"
#include "ReadLetter.h"
#include "SmtpPeer.h"
#include "TestServer.h"

#include "framework/TDecoratedMainBaseForm_1.h"
#include "framework/TFilesForEMail.h"

#include "host/RecordingDesktopService.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "settings/LocalSettings.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include <filesystem>
#include <optional>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

namespace fs = std::filesystem;

class PrepaybillDocuments : public PayableActions {
protected:
    void SetUp() override {
        PayableActions::SetUp();
        bindInvoiceDocuments();
        framework::Dialogkit().setFolder(TESS_BIN_DIR);  // the run's result window
        // A folder of this process's own: the runs on both servers may go side by side.
        out_ = processFolder("prepaybill-documents");
        fs::remove_all(out_);
        fs::create_directories(out_ / "invoices");
        fs::create_directories(out_ / "waybills");
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        local.SetDocAutoSavePath(0, (out_ / "invoices").string());
        local.SetDocAutoSavePath(1, (out_ / "waybills").string());
        local.SetDivideClient(0);
    }
    void TearDown() override {
        PayableActions::TearDown();
        std::error_code ignored;
        fs::remove_all(out_, ignored);
    }
    // The window on its accounts page with the accounts of these numbers (and authors) marked.
    framework::ReportWindow* marked(
        std::initializer_list<std::pair<const char*, const char*>> rows) {
        framework::ReportWindow* w = accountsPage();
        if (!w) return nullptr;
        auto* grid = w->findChild<QTableView*>("plgrdPayable");
        for (auto [number, author] : rows) mark(grid, {rowOf(grid, number, author)});
        return w;
    }
    // Runs `report` alone from the report page; `differences` drives the differences dialog when
    // the run shows it. The run's result text.
    std::string run(framework::ReportWindow* w, const char* report, widgets::TRepMode mode,
                    std::function<void(QWidget*)> differences = {}) {
        for (int i = 0; i < w->ReportCount(); ++i)
            w->SetReportChecked(i, w->RepItemBox()->item(i)->text() == QString::fromUtf8(report));
        w->ReportSettings1()->frame()->setRepMode(mode);
        std::optional<ModalReader> results;
        if (differences)
            whenModal([&](QWidget* dialog) {
                results.emplace();
                differences(dialog);
            });
        else
            results.emplace();
        static std::int64_t clock = 2'000'000;
        framework::TDecoratedMainBaseForm_1::setClock([] { return clock += 5000; });
        QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
        framework::TDecoratedMainBaseForm_1::setClock({});
        std::string all;
        for (const std::string& t : results->texts) all += t;
        return all;
    }
    // "Создать счет-фактуру" ticked, the invoices dated 20.03.2024.
    static void creating(QWidget* w, bool on = true) {
        auto* box = w->findChild<QCheckBox*>("chkIsInvoiceCreate");
        ASSERT_TRUE(box);
        if (box->isChecked() != on) box->click();
        w->findChild<widgets::TDateTimeSelector*>("dtInvoiceDate")
            ->setDate(core::DateTime::fromDate(2024, 3, 20));
    }
    std::int64_t nextNumber() {
        auto s = otherSession();
        db::Package bgl(s.get(), nullptr, "bgl", std::string(schematest::kSchema) + ".BGLPACK");
        return bgl.execFunc("GET_FACTNUM").toInt64();
    }
    void setNextNumber(std::int64_t n) {
        auto s = otherSession();
        db::Package bgl(s.get(), nullptr, "bgl", std::string(schematest::kSchema) + ".BGLPACK");
        bgl.execProc("SET_FACTNUM", {n});
        s->commit();
    }
    // The account's invoice as another workstation sees it: "number|total in kopecks|stored".
    std::string invoiceOf(std::int64_t account) {
        return committed(
            "SELECT CAST(S.FACTNUM AS VARCHAR(20)) || '|' || CAST(ROUND(S.S_4 * 100) AS INTEGER) "
            "|| '|' || (SELECT COUNT(*) FROM DOC_BLOB B WHERE B.OWNER_KIND = 'SALEBOOK_ITEM' AND "
            "B.OWNER_ID = S.ID) FROM PBL_ACCOUNT_NOTE N JOIN SALEBOOK_ITEM S ON S.ID = "
            "N.ID_INVOICE WHERE N.ID_ACCOUNT = " +
            std::to_string(account));
    }
    // The e-mail mode with each client's own address, the send folder the test's; the folder.
    fs::path mailEach(framework::ReportWindow* w) {
        const fs::path send = out_ / "send";
        fs::create_directories(send);
        widgets::TSettingsFrame& frame = *w->ReportSettings1()->frame();
        EXPECT_TRUE(frame.setFldrSendRep(QString::fromStdString(send.string())));
        frame.setUseCurrentAddress(false);
        return send;
    }
    fs::path out_;
};

using Names = std::vector<std::string>;

// A new invoice for account 3 takes the counter's number, is registered with its total and
// container and saved in the invoices' folder; account 1's invoice has no container and is
// passed over. The next run reads account 3's invoice back and saves the waybill made from it.
TEST_F(PrepaybillDocuments, ANewInvoiceIsNumberedSavedAndReadBackForTheWaybill) {
    setNextNumber(7001);
    framework::ReportWindow* w = marked({{"1", nullptr}, {"СЧ-1", nullptr}});
    ASSERT_TRUE(w);
    creating(w);
    EXPECT_EQ(w->findChild<QLineEdit*>("edNextInvNum")->text().toStdString(), "7001");
    w->MainPageControl()->setCurrentIndex(1);
    for (int i = 0; i < w->ReportCount(); ++i)
        if (w->RepItemBox()->item(i)->text() == "Счет-фактура") w->RepItemBox()->setCurrentRow(i);
    EXPECT_TRUE(w->ParamPageControl()->currentWidget()->findChild<QWidget*>("chkIsInvoiceCreate"));
    picture(w, "prepaybill-invoice-page.png");
    w->MainPageControl()->setCurrentIndex(0);
    const std::string result = run(w, "Счет-фактура", widgets::TRepMode::rmdSave);
    EXPECT_EQ(invoiceOf(3), "7001|458755|1");
    EXPECT_EQ(nextNumber(), 7002);
    EXPECT_EQ(w->findChild<QLineEdit*>("edNextInvNum")->text().toStdString(), "7002");
    const std::string invoice = (out_ / "invoices" / "Счет-фактура_№_7001.xlsx").string();
    EXPECT_EQ(filesIn(out_ / "invoices"), (Names{"Счет-фактура_№_7001.xlsx"}));
    EXPECT_NE(result.find("Созданы счета-фактуры по следующим счетам:\n 1\n"), std::string::npos)
        << result;
    EXPECT_NE(result.find("Сохранены следующие документы:\n " + invoice), std::string::npos)
        << result;
    EXPECT_EQ(result.find("СЧ-1"), std::string::npos) << "no container, nothing said";

    // The waybill of the stored invoice, made from its data; the invoice is not registered again.
    const std::string waybill = run(w, "Накладная", widgets::TRepMode::rmdSave);
    EXPECT_EQ(filesIn(out_ / "waybills"), (Names{"Накладная_№_7001.xlsx"})) << waybill;
    EXPECT_EQ(invoiceOf(3), "7001|458755|1");
    EXPECT_EQ(nextNumber(), 7002);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE FACTNUM = 7001"), "1");
}

// The invoice of an account in tenge names the account's currency with its code where the form
// asks for "Валюта: наименование, код"; an account in roubles names the rouble.
TEST_F(PrepaybillDocuments, TheInvoiceNamesTheAccountsCurrencyWithItsCode) {
    setNextNumber(7001);
    framework::ReportWindow* w = marked({{"3", nullptr}, {"4", nullptr}});
    ASSERT_TRUE(w);
    creating(w);
    const std::string result = run(w, "Счет-фактура", widgets::TRepMode::rmdSave);
    ASSERT_EQ(filesIn(out_ / "invoices"),
              (Names{"Счет-фактура_№_7001.xlsx", "Счет-фактура_№_7002.xlsx"}))
        << result;
    std::vector<std::string> currencies;
    for (const char* file : {"Счет-фактура_№_7001.xlsx", "Счет-фактура_№_7002.xlsx"})
        currencies.push_back(cell((out_ / "invoices" / file).string(), "Factura", "A17"));
    std::sort(currencies.begin(), currencies.end());
    EXPECT_EQ(currencies, (Names{"Валюта: наименование, код Российский рубль, 643",
                                 "Валюта: наименование, код Тенге, 398"}));
}

// Without "Создать счет-фактуру" no number is taken and nothing is registered: the invoice report
// in the view mode shows account 3's invoice as it would be.
TEST_F(PrepaybillDocuments, WithoutCreationTheInvoiceIsOnlyShown) {
    setNextNumber(7001);
    framework::ReportWindow* w = marked({{"1", nullptr}});
    ASSERT_TRUE(w);
    creating(w, false);
    EXPECT_FALSE(w->findChild<QLineEdit*>("edNextInvNum")->isEnabled());
    desktop().clear();
    run(w, "Счет-фактура", widgets::TRepMode::rmdPreview);
    EXPECT_EQ(invoiceOf(3), "");
    EXPECT_EQ(nextNumber(), 7001);
    int shown = 0;
    for (const auto& call : desktop().calls())
        if (call.kind == host::RecordingDesktopService::Call::Kind::Open) ++shown;
    EXPECT_EQ(shown, 1);
}

// What gets no invoice is listed with its reason: a client another workstation holds, a number
// the year has already (the counter stays past it), an account without a line (its number given
// back). Nothing is registered and no lock of the run stays.
TEST_F(PrepaybillDocuments, AccountsWithoutAnInvoiceAreListedWithTheirReason) {
    auto other = otherSession();
    db::Package otherMain = main(*other);
    {
        db::Transaction t(*other);
        other->execute("DELETE FROM PARAM WHERE NAME = 'CHECK_UNIQUE_SF_NUM'");
        other->execute("INSERT INTO PARAM (NAME, VALUE) VALUES ('CHECK_UNIQUE_SF_NUM', '1')");
        t.commit();
    }
    struct Case {
        const char* what;
        const char* number;
        const char* author;
        std::int64_t account, next;
        bool holdFirm3;
        const char* listed;
        std::int64_t after;
    };
    const Case cases[] = {
        {"held", "1", nullptr, 3, 7001, true,
         "Не созданы счета-фактуры по следующим счетам:\n(заблокирован) 1\n", 7001},
        {"number used", "1", nullptr, 3, 1000, false,
         "Не созданы счета-фактуры по следующим счетам:\n 1 (Счет-фактура с номером 1000 уже "
         "существует. Укажите уникальный следующий номер счета-фактуры в сервисе "
         "\"Счет-фактура\").\n",
         1001},
        {"no line", "2", "ADMIN", 4, 7001, false, "Отсутствуют данные по следующим счетам:\n 2\n",
         7001},
    };
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    creating(w);
    auto* grid = w->findChild<QTableView*>("plgrdPayable");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setNextNumber(c.next);
        if (c.holdFirm3) otherMain.execProc("LOCK_CLIENT_ID", {3, 1});
        const int row = rowOf(grid, c.number, c.author);
        mark(grid, {row});
        const std::string result = run(w, "Счет-фактура", widgets::TRepMode::rmdSave);
        mark(grid, {row});
        EXPECT_NE(result.find(c.listed), std::string::npos) << result;
        EXPECT_EQ(result.find("Созданы счета-фактуры"), std::string::npos) << result;
        EXPECT_EQ(invoiceOf(c.account), "");
        EXPECT_EQ(nextNumber(), c.after);
        otherMain.execProc("UNLOCK_CLIENT_USER");
        EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {c.account == 3 ? 3 : 1, c.account == 3 ? 1 : 0})
                      .toInt64(),
                  0)
            << "the run keeps no lock";
    }
    EXPECT_TRUE(filesIn(out_ / "invoices").empty());
}

// With the database set to keep changed accounts, the differences dialog comes before the
// invoices: Cancel ends the run with nothing made, the number and the locks given back; OK with
// "Не создавать с/ф" for account 2 lists it among the accounts without an invoice.
TEST_F(PrepaybillDocuments, TheDifferencesDialogDecidesBeforeTheInvoices) {
    {
        db::Transaction t(session_);
        session_.execute("DELETE FROM PBL_SETTING WHERE NAME = 'EDIT_PAYBLE'");
        session_.execute("INSERT INTO PBL_SETTING (NAME, VALUE) VALUES ('EDIT_PAYBLE', '1')");
        t.commit();
    }
    setNextNumber(7001);
    framework::ReportWindow* w = marked({{"2", "OPERATOR"}});
    ASSERT_TRUE(w);
    creating(w);
    auto other = otherSession();
    db::Package otherMain = main(*other);
    const std::string cancelled =
        run(w, "Счет-фактура", widgets::TRepMode::rmdSave, [&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Различие счетов с данными в БД");
            EXPECT_EQ(dialog->findChild<QTableView*>("grdDifference")->model()->rowCount(), 1);
            EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {2, 1}).toInt64(), 1)
                << "the run holds its client";
            picture(dialog, "prepaybill-differences-run.png");
            click(dialog, "CancelBtn");
        });
    EXPECT_EQ(cancelled.find("счета-фактуры"), std::string::npos) << cancelled;
    EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {2, 1}).toInt64(), 0) << "Cancel frees the lock";
    EXPECT_EQ(invoiceOf(2), "");
    EXPECT_EQ(nextNumber(), 7001);
    const std::string result = run(w, "Счет-фактура", widgets::TRepMode::rmdSave,
                                   [&](QWidget* dialog) { click(dialog, "OkBtn"); });
    EXPECT_NE(result.find("Не созданы счета-фактуры по следующим счетам:\n 2\n"), std::string::npos)
        << result;
    EXPECT_EQ(invoiceOf(2), "");
    EXPECT_EQ(nextNumber(), 7001);
}

// A registration the database refuses leaves nothing: no sales-book item, no link, the number
// given back and the client's lock freed; the failure is shown.
TEST_F(PrepaybillDocuments, AFailedRegistrationLeavesNothing) {
    if (session_.dialect() == "postgresql") {
        testserver::superuserIn(
            server(), std::string("SET search_path TO ") + schematest::kSchema +
                          "; CREATE FUNCTION REFUSED_BY_TEST() RETURNS trigger LANGUAGE plpgsql AS "
                          "'BEGIN RAISE EXCEPTION ''refused by the test''; END'; CREATE TRIGGER "
                          "REFUSE_IT BEFORE INSERT ON DOC_BLOB FOR EACH ROW WHEN "
                          "(NEW.OWNER_KIND = 'SALEBOOK_ITEM') EXECUTE FUNCTION REFUSED_BY_TEST()");
    } else {
        session_.execute(std::string("CREATE TRIGGER ") + schematest::kSchema +
                         ".REFUSE_IT BEFORE INSERT ON DOC_BLOB WHEN NEW.OWNER_KIND = "
                         "'SALEBOOK_ITEM' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
        session_.commit();
    }
    setNextNumber(7001);
    const std::string items = "SELECT COUNT(*) FROM SALEBOOK_ITEM";
    const std::string before = committed(items);
    framework::ReportWindow* w = marked({{"1", nullptr}});
    ASSERT_TRUE(w);
    creating(w);
    run(w, "Счет-фактура", widgets::TRepMode::rmdSave);
    EXPECT_EQ(committed(items), before);
    EXPECT_EQ(invoiceOf(3), "");
    EXPECT_EQ(nextNumber(), 7001) << "the number given back";
    auto other = otherSession();
    EXPECT_EQ(main(*other).execFunc("CHECK_LOCK", {3, 1}).toInt64(), 0) << "the lock freed";
    EXPECT_FALSE(messages().messages.empty()) << "the failure is shown";
    EXPECT_TRUE(filesIn(out_ / "invoices").empty());
}

// The files inside the zip attachment of a letter, as the zip's local headers name them.
std::vector<std::string> zippedNames(const testsupport::ReadLetter& letter) {
    if (letter.attachments.size() != 1) return {};
    const QByteArray zip = QByteArray::fromStdString(letter.attachments[0]);
    std::vector<std::string> names;
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0 && at + 30 <= zip.size();
         at = zip.indexOf("PK\x03\x04", at + 4)) {
        const auto byte = [&](qsizetype i) { return unsigned(static_cast<unsigned char>(zip[i])); };
        const qsizetype length = qsizetype(byte(at + 26) | byte(at + 27) << 8);
        names.push_back(zip.mid(at + 30, length).toStdString());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// "Счет" in the e-mail mode: a client's two accounts, formed one by one, each get a file named
// after the account; the run lists and queues those two files for the client's address, and no
// file under the report's own name, which the report never wrote. Sent, both reach the client
// through the mail server.
TEST_F(PrepaybillDocuments, MailedAccountDocumentsKeepAFileEach) {
    if (!testsupport::SmtpPeer::available()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
    testsupport::SmtpPeer peer(testsupport::SmtpPeer::Mode::StartTls, "ops", "Пароль-42");
    testsupport::PeerMailSetup setup(peer, "Пароль-42", out_ / "data");
    {
        db::Transaction t(session_);
        session_.execute("UPDATE CLIENT SET E_MAIL = 'one@example.org' WHERE ID = 1 AND WHO = 1");
        t.commit();
    }
    framework::ReportWindow* w = marked({{"СЧ-1", nullptr}, {"4", "ADMIN"}});
    ASSERT_TRUE(w);
    const fs::path send = mailEach(w);
    const std::string result = run(w, "Счет", widgets::TRepMode::rmdByEmail);
    const std::string today =
        core::FormatDateTime("yyyy-mm-dd", core::DateTime::today(), core::FormatSettings::system());
    const fs::path folder = send / "one@example.org" / today;
    EXPECT_EQ(filesIn(folder), (Names{"Счет_4.xlsx", "Счет_СЧ-1.xlsx"})) << result;
    const framework::TFilesForEMail& queue = w->FilesForEMail();
    std::vector<std::string> queued;
    for (int i = 0; i < queue.Count(); ++i)
        for (const std::string& file : queue.GetFileList(i))
            queued.push_back(queue.GetAddress(i) + ":" + fs::relative(file, send).string());
    std::sort(queued.begin(), queued.end());
    const std::string day = "one@example.org/" + today + "/";
    EXPECT_EQ(queued, (Names{"one@example.org:" + day + "Счет_4.xlsx",
                             "one@example.org:" + day + "Счет_СЧ-1.xlsx"}));
    for (const char* file : {"Счет_4.xlsx", "Счет_СЧ-1.xlsx"})
        EXPECT_NE(result.find((folder / file).string()), std::string::npos) << result;
    EXPECT_EQ(result.find((folder / "Счет.xlsx").string()), std::string::npos) << result;

    messages().answers.push_back(true);
    w->actSendReports()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received().size() == 1; }, 60000)) << result;
    const auto letter = peer.received()[0];
    EXPECT_EQ(letter.recipients, (std::vector<std::string>{"one@example.org"}));
    // One archive named after the two accounts' files, which it carries under their bare names;
    // the sender is the signed-in employee, by name.
    const testsupport::ReadLetter read = testsupport::readLetter(letter.data);
    ASSERT_EQ(read.fileNames.size(), 1u);
    EXPECT_TRUE(read.fileNames[0] == "Счет_4 и Счет_СЧ-1.zip" ||
                read.fileNames[0] == "Счет_СЧ-1 и Счет_4.zip")
        << read.fileNames[0];
    EXPECT_EQ(zippedNames(read), (Names{"Счет_4.xlsx", "Счет_СЧ-1.xlsx"}));
    // The employee of the login the window works as.
    const std::string employee =
        session_
            .scalar(
                "SELECT E.F_I_O FROM EMPLOYEE E JOIN SYSUSER U ON U.ID_CHELOVEKA = "
                "E.ID_CHELOVEKA WHERE UPPER(U.LOGIN) = UPPER(:L)",
                {{"L", windowSession().user()}})
            .toString();
    EXPECT_FALSE(employee.empty());
    EXPECT_EQ(read.fromName, employee);
    EXPECT_TRUE(setup.sentFilesMovedFrom(send));
}

// In the e-mail mode with each client's address the run forms the report per account: the
// differences dialog is offered once, over every marked account, and its decision holds for the
// account's own forming.
TEST_F(PrepaybillDocuments, MailedRunsAskTheDifferencesOnceForEveryAccount) {
    {
        db::Transaction t(session_);
        session_.execute("DELETE FROM PBL_SETTING WHERE NAME = 'EDIT_PAYBLE'");
        session_.execute("INSERT INTO PBL_SETTING (NAME, VALUE) VALUES ('EDIT_PAYBLE', '1')");
        session_.execute(
            "UPDATE CLIENT SET E_MAIL = 'buh@example.org' WHERE ID IN (2, 3) AND WHO = 1");
        t.commit();
    }
    setNextNumber(7001);
    framework::ReportWindow* w = marked({{"2", "OPERATOR"}, {"1", nullptr}});
    ASSERT_TRUE(w);
    creating(w);
    const fs::path send = mailEach(w);
    int asked = 0;
    const std::string result =
        run(w, "Счет-фактура", widgets::TRepMode::rmdByEmail, [&](QWidget* dialog) {
            ++asked;
            EXPECT_EQ(dialog->findChild<QTableView*>("grdDifference")->model()->rowCount(), 1);
            click(dialog, "OkBtn");  // account 2: "Не создавать с/ф"
        });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(invoiceOf(2), "");
    EXPECT_EQ(invoiceOf(3), "7001|458755|1");
    EXPECT_NE(result.find("Не созданы счета-фактуры по следующим счетам:\n 2\n"), std::string::npos)
        << result;
}

// In the e-mail mode each account's invoice is saved in the send folder under its client's address
// and the day, and the prepared reports go out through the mail server with the password of the
// secret store; a client without an address is refused once and gets no invoice.
TEST_F(PrepaybillDocuments, MailedInvoicesReachTheClientThroughTheServer) {
    if (!testsupport::SmtpPeer::available()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
    testsupport::SmtpPeer peer(testsupport::SmtpPeer::Mode::StartTls, "ops", "Пароль-42");
    testsupport::PeerMailSetup setup(peer, "Пароль-42", out_ / "data");
    {
        db::Transaction t(session_);
        session_.execute("UPDATE CLIENT SET E_MAIL = 'buh3@example.org' WHERE ID = 3 AND WHO = 1");
        session_.execute("UPDATE CLIENT SET E_MAIL = NULL WHERE ID = 1 AND WHO = 0");
        t.commit();
    }
    setNextNumber(7001);
    framework::ReportWindow* w = marked({{"1", nullptr}, {"2", "ADMIN"}});
    ASSERT_TRUE(w);
    creating(w);
    const fs::path send = mailEach(w);
    const std::string result = run(w, "Счет-фактура", widgets::TRepMode::rmdByEmail);
    const std::string today =
        core::FormatDateTime("yyyy-mm-dd", core::DateTime::today(), core::FormatSettings::system());
    const fs::path file = send / "buh3@example.org" / today / "Счет-фактура_№_7001.xlsx";
    EXPECT_TRUE(fs::exists(file)) << result;
    EXPECT_EQ(invoiceOf(3), "7001|458755|1");
    EXPECT_EQ(invoiceOf(4), "");
    std::size_t refused = 0;
    for (std::size_t at = result.find("Нет адреса электронной почты"); at != std::string::npos;
         at = result.find("Нет адреса электронной почты", at + 1))
        ++refused;
    EXPECT_EQ(refused, 1u) << result;

    messages().answers.push_back(true);
    w->actSendReports()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received().size() == 1; }, 60000)) << result;
    const auto letter = peer.received()[0];
    EXPECT_EQ(letter.recipients, (std::vector<std::string>{"buh3@example.org"}));
    EXPECT_EQ(letter.login, "ops");
    EXPECT_TRUE(letter.tls);
    EXPECT_EQ(letter.data.find("Пароль-42"), std::string::npos);
    EXPECT_TRUE(setup.sentFilesMovedFrom(send));
}

}  // namespace
