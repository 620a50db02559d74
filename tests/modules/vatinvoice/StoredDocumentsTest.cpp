// The stored invoices driven as a person drives them, as a login holding only its menu item's
// rights: invoices made by a create run are chosen on the sales book tab and their documents
// rebuilt from the stored containers (viewed, saved under new names, exported to dBase), missing
// and foreign BLOBs reported, the register of consignment notes shown; the document choice keeps
// its boxes in ziv.ini and checks its input before it closes.

#include "DbfRead.h"
#include "ModuleHarness.h"
#include "PeerMailSetup.h"
#include "ReadLetter.h"
#include "SmtpPeer.h"
#include "VatinvoiceTest.h"

#include "schema/seed/VatInvoiceFixture.h"

#include "framework/LibraryBinding.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "host/RecordingDesktopService.h"

#include "settings/LocalSettings.h"
#include "settings/ZivSettings.h"

#include "db/Package.h"
#include "db/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace {

using core::DateTime;

const char* const kDocuments[] = {"chkFact",
                                  "chkNakl",
                                  "chkAccount",
                                  "chkAgent",
                                  "chkDecodeAgentRep",
                                  "chInvoiceUkr",
                                  "chkKazakhInvoice",
                                  "chkZarnInvoice",
                                  "chkAcceptanceReport",
                                  "chkCheckAct",
                                  "chkActSale",
                                  "chkCheckAct2",
                                  "chkAcceptanceReport2"};

// Drives every modal window while it lives: the document choice through `choose`, every other
// one (the result lists) read and closed.
class Modals {
public:
    explicit Modals(std::function<void(framework::TDlgBaseForm*)> choose)
        : choose_(std::move(choose)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || window == busy_) return;
            if (window->objectName() == "SelZIVRep") {
                busy_ = window;
                ++choices;
                choose_(static_cast<framework::TDlgBaseForm*>(window));
                return;
            }
            auto* memo = window->findChild<QPlainTextEdit*>();
            texts.push_back(memo ? memo->toPlainText().toStdString() : std::string());
            window->close();
        });
        timer_.start();
    }
    std::string all() const {
        std::string out;
        for (const std::string& t : texts) out += t + "\n";
        return out;
    }
    std::vector<std::string> texts;
    int choices = 0;

private:
    std::function<void(framework::TDlgBaseForm*)> choose_;
    QWidget* busy_ = nullptr;
    QTimer timer_;
};

// Ticks exactly the named documents.
void tick(QWidget* dialog, std::initializer_list<const char*> documents) {
    for (const char* name : kDocuments) {
        bool on = false;
        for (const char* wanted : documents) on = on || std::string(name) == wanted;
        dialog->findChild<QCheckBox*>(name)->setChecked(on);
    }
}

widgets::TSettingsFrame& settingsOf(QWidget* dialog) {
    return *dialog->findChild<widgets::TReportSettings*>("ReportSettings1")->frame();
}

class StoredDocuments : public vatinvoicetest::VatinvoiceTest {
protected:
    void SetUp() override {
        VatinvoiceTest::SetUp();
        seedRunFixture();
        out_ = (server_ / "out").string();
        std::filesystem::create_directories(out_);
    }
    // Makes the March 2024 invoices of the fixture's firms, then shows the 2024 sales book.
    framework::TMainBaseForm* createAndOpenSaleBook() {
        db::Package bgl(&session_, nullptr, "bgl", std::string(schematest::kSchema) + ".BGLPACK");
        first_ = bgl.execFunc("GET_FACTNUM").toInt64();
        session_.commit();
        framework::TMainBaseForm* w = openMarked(true, {"[960]", "[961]"});
        if (!w) return nullptr;
        messages().answers.push_back(true);
        {
            Modals results([](framework::TDlgBaseForm*) {});
            click(w, "FactBtn");
        }
        w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
        w->findChild<QComboBox*>("cbSaleBookYear")->setCurrentText("2024");
        return w;
    }
    static QTableView* grid(QWidget* w) { return w->findChild<QTableView*>("grdInvoice"); }
    // Marks the run's invoices `offsets` (0 the first invoice of the run).
    void markInvoices(QWidget* w, std::initializer_list<int> offsets) {
        for (int row = 0; row < grid(w)->model()->rowCount(); ++row)
            for (int offset : offsets)
                if (gridText(grid(w), row, "Счет").endsWith("№" + QString::number(first_ + offset)))
                    mark(grid(w), {row});
    }
    // Views the VAT invoices of the marked run's invoices `offsets`; the text of the lists shown.
    std::string viewInvoices(QWidget* w, std::initializer_list<int> offsets) {
        markInvoices(w, offsets);
        desktop().clear();
        Modals modals([](framework::TDlgBaseForm* dialog) {
            tick(dialog, {"chkFact"});
            settingsOf(dialog).setRepMode(widgets::TRepMode::rmdPreview);
            dialog->OkBtn()->click();
        });
        click(w, "actSaleBookItem");
        return modals.all();
    }
    std::string number(int offset) const { return std::to_string(first_ + offset); }
    // The document choice's mail mode into the send folder `send`, each buyer at its own
    // address; the prepared reports are sent.
    void chooseMail(framework::TDlgBaseForm* dialog, const std::string& send) {
        std::filesystem::create_directories(send);
        settingsOf(dialog).setRepMode(widgets::TRepMode::rmdByEmail);
        settingsOf(dialog).setFldrSendRep(QString::fromStdString(send));
        settingsOf(dialog).setUseCurrentAddress(false);
        messages().answers.push_back(true);
        dialog->OkBtn()->click();
    }
    std::string out_;
    std::int64_t first_ = 0;
};

TEST_F(StoredDocuments, TheChosenDocumentsAreRebuiltAndSavedUnderANewNameEachTime) {
    auto* w = createAndOpenSaleBook();
    ASSERT_TRUE(w);
    markInvoices(w, {0, 2});
    const auto save = [this](framework::TDlgBaseForm* dialog) {
        tick(dialog, {"chkFact", "chkNakl"});
        settingsOf(dialog).setRepMode(widgets::TRepMode::rmdSave);
        settingsOf(dialog).setFldrSavingRep(QString::fromStdString(out_));
        settingsOf(dialog).setIsNewFileName(true);
        dialog->OkBtn()->click();
    };
    std::string text;
    for (int run = 0; run < 2; ++run) {
        Modals modals(save);
        click(w, "actSaleBookItem");
        EXPECT_EQ(modals.choices, 1);
        text = modals.all();
    }
    // The second run kept the first run's files and wrote beside them.
    for (const std::string& file :
         {"Счет-фактура_" + number(0) + ".xlsx", "Счет-фактура_" + number(0) + "0.xlsx",
          "Накладная_" + number(0) + "0.xlsx", "Счет-фактура_" + number(2) + "0.xlsx"})
        EXPECT_TRUE(std::filesystem::exists(out_ + "/" + file)) << file << "\n" << text;
    EXPECT_NE(text.find("Счет-фактура № " + number(2) + " сохранена в " + out_ + "/Счет-фактура_" +
                        number(2) + "0.xlsx"),
              std::string::npos)
        << text;
    // The rebuilt invoice is the stored one, cell by cell.
    const std::string book = out_ + "/Счет-фактура_" + number(0) + ".xlsx";
    EXPECT_EQ(cell(book, "Factura", "A3").rfind("СЧЕТ-ФАКТУРА № " + number(0) + " от 31 ", 0), 0u)
        << cell(book, "Factura", "A3");
    EXPECT_EQ(cell(book, "Factura", "A14"), "Покупатель: ООО \"Вектор\"");
    EXPECT_EQ(cell(book, "Factura", "A22"), "АИ-92");
    EXPECT_EQ(cell(book, "Factura", "K26"), "2 260.00");
    // The choice was kept in ziv.ini.
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const settings::ZivSettings ziv(local.zivIniFile());
    EXPECT_TRUE(ziv.isViewed("NaklView"));
    EXPECT_FALSE(ziv.isViewed("AgentView"));
}

// The decoding of a stored invoice's agent report and both forms of its reconciliation act: its
// client's transactions and settlements of its period, saved beside the invoice and named in the
// list.
TEST_F(StoredDocuments, TheDecodingOfAStoredInvoiceIsSavedFromItsClientsTransactions) {
    auto* w = createAndOpenSaleBook();
    ASSERT_TRUE(w);
    markInvoices(w, {2});
    Modals modals([this](framework::TDlgBaseForm* dialog) {
        tick(dialog, {"chkDecodeAgentRep", "chkCheckAct", "chkCheckAct2"});
        settingsOf(dialog).setRepMode(widgets::TRepMode::rmdSave);
        settingsOf(dialog).setFldrSavingRep(QString::fromStdString(out_));
        dialog->OkBtn()->click();
    });
    click(w, "actSaleBookItem");
    const std::string text = modals.all();
    std::string book, act, act2;
    for (const auto& entry : std::filesystem::directory_iterator(out_)) {
        const std::string name = entry.path().filename().string();
        if (name.find(number(2)) == std::string::npos) continue;
        (name.rfind("Акт_сверки_2", 0) == 0 ? act2
         : name.rfind("Акт", 0) == 0        ? act
                                            : book) = entry.path().string();
    }
    ASSERT_FALSE(act2.empty()) << text;
    EXPECT_EQ(cell(act2, "CheckAct_2", "B8"), "- приобретенные услуги");
    EXPECT_NE(text.find("Акт сверки 2 " + number(2) + " сохранен в " + act2), std::string::npos)
        << text;
    ASSERT_FALSE(act.empty()) << text;
    EXPECT_EQ(cell(act, "CheckAct", "B2"),
              "взаимных расчетов за период с 01.03.2024 по 31.03.2024");
    EXPECT_EQ(cell(act, "CheckAct", "B11"), "Март");
    ASSERT_FALSE(book.empty()) << text;
    EXPECT_NE(text.find(" сохранена в " + book), std::string::npos) << text;
    EXPECT_NE(text.find("Акт сверки " + number(2) + " сохранен в " + out_), std::string::npos)
        << text;
    const char* sheet = "DecodeAgentReport";
    EXPECT_EQ(cell(book, sheet, "A1"), "Расшифровка к отчету агента " + number(2));
    EXPECT_EQ(cell(book, sheet, "A8"), "Карта № 7960000961");
    EXPECT_EQ(cell(book, sheet, "I17"), "ДТ");
    EXPECT_EQ(cell(book, sheet, "I18"), "Стоянка");
    EXPECT_EQ(cell(book, sheet, "P20"), "2 700.00");
}

TEST_F(StoredDocuments, MissingShortAndForeignBlobsAreReportedAndOnlyKnownFilesAreOpened) {
    auto* w = createAndOpenSaleBook();
    ASSERT_TRUE(w);
    auto store = [&](int offset, const std::string& bytes) {
        session_.execute(
            "UPDATE DOC_BLOB SET CONTENT = :C WHERE OWNER_KIND = 'SALEBOOK_ITEM' "
            "AND OWNER_ID = (SELECT ID FROM SALEBOOK_ITEM WHERE FACTNUM = :N)",
            {{"C", core::Variant(core::Bytes(bytes.begin(), bytes.end()))},
             {"N", first_ + offset}});
        session_.commit();
    };
    // A stored workbook is opened from a private copy; a file of no known kind is not opened.
    std::ifstream workbook(std::string(TESS_BIN_DIR) + "/ReportTemplates/ZIVReportsOC.xlsx",
                           std::ios::binary);
    store(1, std::string(std::istreambuf_iterator<char>(workbook), {}));
    store(2, "#!/bin/sh\n" + std::string(200, '#'));
    const std::string text = viewInvoices(w, {0, 1, 2});
    EXPECT_NE(text.find("Сохраненный отчет неизвестного формата: 31.03.2024 №" + number(2)),
              std::string::npos)
        << text;
    ASSERT_EQ(desktop().calls().size(), 2u);
    // The invoice rebuilt from its container, then the stored workbook's copy.
    EXPECT_EQ(cell(desktop().calls()[0].path, "Factura", "A3")
                  .rfind("СЧЕТ-ФАКТУРА № " + number(0) + " от 31 ", 0),
              0u);
    const std::filesystem::path copy = desktop().calls()[1].path;
    EXPECT_EQ(copy.filename(), "rep.xlsx");
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(std::filesystem::status(copy.parent_path()).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // The copy goes with the window.
    close(w);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST_F(StoredDocuments, MissingAndShortBlobsAreReported) {
    auto* w = createAndOpenSaleBook();
    ASSERT_TRUE(w);
    const std::string item = "(SELECT ID FROM SALEBOOK_ITEM WHERE FACTNUM = :N)";
    // The second invoice lost its document, the third holds a few bytes only.
    session_.execute(
        "DELETE FROM DOC_BLOB WHERE OWNER_KIND = 'SALEBOOK_ITEM' AND OWNER_ID = " + item,
        {{"N", first_ + 1}});
    session_.execute(
        "UPDATE DOC_BLOB SET CONTENT = :C WHERE OWNER_KIND = 'SALEBOOK_ITEM' AND "
        "OWNER_ID = " +
            item,
        {{"C", core::Variant(core::Bytes{'Z', 'I', 'V'})}, {"N", first_ + 2}});
    session_.commit();
    const std::string text = viewInvoices(w, {1, 2});
    EXPECT_NE(text.find("Нет данных: 31.03.2024 №" + number(1)), std::string::npos) << text;
    EXPECT_NE(text.find("Сохраненный отчет пуст: 31.03.2024 №" + number(2)), std::string::npos)
        << text;
}

TEST_F(StoredDocuments, MailWithoutAnAddressIsListedAndMakesNoFiles) {
    auto* w = createAndOpenSaleBook();
    ASSERT_TRUE(w);
    session_.execute("UPDATE CLIENT SET E_MAIL = NULL WHERE ID IN (960, 961)");
    session_.commit();
    const std::string send = out_ + "/send";
    markInvoices(w, {0, 2});
    Modals modals([&](framework::TDlgBaseForm* dialog) {
        tick(dialog, {"chkFact", "chkNakl"});
        chooseMail(dialog, send);
    });
    click(w, "actSaleBookItem");
    const std::string text = modals.all();
    for (int offset : {0, 2})
        EXPECT_NE(text.find("Не задан адрес получателя: 31.03.2024 №" + number(offset)),
                  std::string::npos)
            << text;
    EXPECT_TRUE(std::filesystem::is_empty(send));
}

TEST_F(StoredDocuments, MailedInvoicesReachTheBuyerThroughTheServerWithTheStoredPassword) {
    if (!testsupport::SmtpPeer::available()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
    testsupport::SmtpPeer peer(testsupport::SmtpPeer::Mode::StartTls, "ops", "Пароль-42");
    // The mail settings, the password only in the secret store; the trash the sender moves sent
    // files to is this test's own.
    testsupport::PeerMailSetup setup(peer, "Пароль-42", server_ / "data");
    auto* w = createAndOpenSaleBook();
    ASSERT_TRUE(w);
    session_.execute("UPDATE CLIENT SET E_MAIL = 'vector@example.org' WHERE ID = 960");
    session_.commit();
    const std::string send = out_ + "/send";
    markInvoices(w, {0, 1});
    Modals modals([&](framework::TDlgBaseForm* dialog) {
        tick(dialog, {"chkFact"});
        chooseMail(dialog, send);
    });
    click(w, "actSaleBookItem");
    // Firm 960's two invoices leave in one letter to its address, under TLS with the login.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received().size() == 1; }, 60000))
        << modals.all();
    const auto letter = peer.received()[0];
    EXPECT_EQ(letter.recipients, (std::vector<std::string>{"vector@example.org"}));
    EXPECT_EQ(letter.from, "oc@example.org");
    EXPECT_EQ(letter.login, "ops");
    EXPECT_TRUE(letter.tls);
    // The attachment is named after the invoices' files; the sender is the signed-in employee.
    const testsupport::ReadLetter read = testsupport::readLetter(letter.data);
    ASSERT_EQ(read.fileNames.size(), 1u);
    EXPECT_NE(read.fileNames[0], "Reports.zip");
    EXPECT_EQ(read.fileNames[0].substr(read.fileNames[0].size() - 4), ".zip");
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
    EXPECT_EQ(letter.data.find("Пароль-42"), std::string::npos);
    // The sender moves what it sent to this test's trash.
    EXPECT_TRUE(setup.sentFilesMovedFrom(send));
}

TEST_F(StoredDocuments, SeveralInvoicesExportedToOneDbaseFileOverwrittenOnce) {
    auto* w = createAndOpenSaleBook();
    ASSERT_TRUE(w);
    const std::string file = out_ + "/export.dbf";
    { std::ofstream(file) << "an older file"; }
    markInvoices(w, {0, 1, 2});
    Modals modals([&](framework::TDlgBaseForm* dialog) {
        dialog->findChild<QRadioButton*>("rbDbfExport")->click();
        dialog->findChild<QRadioButton*>("rbOverwrite")->click();
        // The folder comes from the browse dialog's answer; here the label is set as it sets it.
        dialog->findChild<QLabel*>("Label1")->setText(QString::fromStdString(out_));
        dialog->findChild<QLineEdit*>("Edit1")->setText("export");
        dialog->OkBtn()->click();
    });
    click(w, "actSaleBookItem");
    const std::string table = dbftest::dbfreadTable(file);
    // Three invoices appended one after the other into the new file.
    for (int offset : {0, 1, 2})
        EXPECT_NE(table.find("\"" + number(offset) + "\""), std::string::npos) << table;
    EXPECT_NE(modals.all().find("Счет-фактура № " + number(2) + " сохранена в"), std::string::npos)
        << modals.all();
}

TEST_F(StoredDocuments, TheDocumentChoiceKeepsItsBoxesAndChecksItsInput) {
    auto* w = createAndOpenSaleBook();
    ASSERT_TRUE(w);
    markInvoices(w, {0});
    int step = 0;
    Modals modals([&](framework::TDlgBaseForm* dialog) {
        ++step;
        if (step == 1) {
            // A fresh ziv.ini: every document ticked, auto print off; the name proposed for the
            // one invoice.
            for (const char* name : kDocuments)
                EXPECT_TRUE(dialog->findChild<QCheckBox*>(name)->isChecked()) << name;
            EXPECT_FALSE(settingsOf(dialog).AutoPrint());
            EXPECT_EQ(dialog->findChild<QLineEdit*>("Edit1")->text().toStdString(),
                      "СФ" + number(0).substr(0, 5) + (number(0).size() > 6 ? "~" : "") + ".dbf");
            // The goods-code box forces overwriting and locks the choice.
            dialog->findChild<QRadioButton*>("rbDbfExport")->click();
            dialog->findChild<QCheckBox*>("chService_Code")->click();
            EXPECT_TRUE(dialog->findChild<QRadioButton*>("rbOverwrite")->isChecked());
            EXPECT_FALSE(dialog->findChild<QRadioButton*>("rbAppend")->isEnabled());
            dialog->findChild<QCheckBox*>("chService_Code")->click();
            EXPECT_TRUE(dialog->findChild<QRadioButton*>("rbAppend")->isEnabled());
            EXPECT_TRUE(dialog->findChild<QRadioButton*>("rbOverwrite")->isChecked());
            picture(dialog, "vatinvoice-documentchoice-dbase.png");
            // No document ticked: the dialog stays open and says why.
            dialog->findChild<QRadioButton*>("rbViewReports")->click();
            picture(dialog, "vatinvoice-documentchoice.png");
            tick(dialog, {});
            dialog->OkBtn()->click();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(messages().messages.back().text, "Не отмечены отчеты");
            dialog->findChild<QCheckBox*>("chkAgent")->setChecked(true);
            dialog->CancelBtn()->click();
        }
    });
    click(w, "actSaleBookItem");
    EXPECT_EQ(step, 1);
    // Cancel wrote nothing.
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    EXPECT_FALSE(local.zivIniFile().sectionExists("RepView"));
}

TEST_F(StoredDocuments, TheRegisterListsTheMarkedGoodsInvoices) {
    auto* w = createAndOpenSaleBook();
    ASSERT_TRUE(w);
    desktop().clear();
    // Nothing marked: the register says so.
    click(w, "acInvoiceList");
    EXPECT_EQ(messages().messages.back().text, "Не отмечены счета-фактуры на товары для реестра");
    markInvoices(w, {0, 2});
    Modals modals([](framework::TDlgBaseForm*) {});
    click(w, "acInvoiceList");
    ASSERT_EQ(desktop().calls().size(), 1u);
    const std::string book = desktop().calls()[0].path;
    EXPECT_EQ(cell(book, "InvoiceList", "A1"), "Реестр накладных");
    EXPECT_EQ(cell(book, "InvoiceList", "A2"), "за 2024 год");
    // The first invoice's lines under its note, as stored.
    EXPECT_EQ(cell(book, "InvoiceList", "B10"), "31.03.2024");
    EXPECT_EQ(cell(book, "InvoiceList", "C10"), "ООО \"Вектор\"");
    EXPECT_EQ(cell(book, "InvoiceList", "G11"), "АИ-92 (л)");
    EXPECT_EQ(cell(book, "InvoiceList", "H11"), "30.000");
    // The other marked invoice follows; the unmarked one is not there.
    std::vector<std::string> buyers;
    for (int row = 10; row < 60; ++row)
        if (!cell(book, "InvoiceList", "B" + std::to_string(row)).empty())
            buyers.push_back(cell(book, "InvoiceList", "C" + std::to_string(row)));
    EXPECT_EQ(buyers, (std::vector<std::string>{"ООО \"Вектор\"", "ООО \"Горизонт\""}));
}

}  // namespace
