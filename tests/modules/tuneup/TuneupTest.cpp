#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/TCheckBoxAsFlat.h"
#include "framework/TMainBaseForm.h"

#include "db/Session.h"
#include "host/RecordingDesktopService.h"
#include "ini/IniFile.h"
#include "ini/LocalFolders.h"
#include "schema/seed/TuneupFixture.h"
#include "settings/SecretStore.h"
#include "widgets/FileDialogService.h"
#include "widgets/TDateTimeSelector.h"

#include "core/DateTime.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

constexpr const char* kService = "Настройки";

class TuneupWindow : public moduletest::ModuleTest {
protected:
    TuneupWindow() { startFrom("tuneup", &schema::seedTuneupFixture); }
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // The library keeps one parameter module per session: each test starts with its own.
        framework::Pickerlib().entry<void (*)()>("ReleaseParamDMCache")();
        signInAs("OPERATOR");
        ASSERT_TRUE(folder_.isValid());
        const std::filesystem::path root = folder_.path().toStdString();
        ini::LocalFolders::setOverride(ini::LocalFolders{root, root, root});
    }
    void TearDown() override {
        ModuleTest::TearDown();
        ini::LocalFolders::setOverride(std::nullopt);
    }
    std::string iniValue(const char* section, const char* key) {
        return ini::IniFile(folder_.filePath("Settings.ini").toStdString())
            .readString(section, key, "<none>");
    }
    std::string iniText() {
        std::ifstream in(folder_.filePath("Settings.ini").toStdString());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string secret() {
        return settings::FileSecretStore::forCurrentUser()->load("E-MAIL&Wrd").value_or("<none>");
    }
    void apply(QWidget* window) {
        messages().answers.push_back(false);  // keep the other windows
        click(window, "btnApply");
    }
    QTemporaryDir folder_;
    std::string stored(const char* name) {
        return session_
            .scalar("SELECT VALUE FROM PARAM WHERE NAME = :N", {{"N", std::string(name)}})
            .toString();
    }
    void setStored(const char* name, const char* value) {
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = :N",
                         {{"V", std::string(value)}, {"N", std::string(name)}});
        session_.commit();
    }
    template <class W>
    static W* find(QWidget* window, const char* name) {
        W* w = window->findChild<W*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    static bool applyEnabled(QWidget* window) {
        return find<QAbstractButton>(window, "btnApply")->isEnabled();
    }
};

// Only what a person changed is written, in one apply; a value edited back and the hint of an
// empty job title are not; out-of-range values show clamped and are not written either.
TEST_F(TuneupWindow, AnApplyWritesOnlyTheChangedSettings) {
    setStored("COMPENS_PRICE_ROUND_TO_COUNT", "7");
    setStored("MGR_JOBTITLE", "");
    setStored("MANAGER", "Петров П.П.");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    EXPECT_TRUE(messages().messages.empty()) << "every page loaded";
    EXPECT_EQ(find<QLineEdit>(window, "eOfficeManager")->text(), "Петров П.П.");
    EXPECT_EQ(find<QLineEdit>(window, "eJobTitle")->text(), "");
    EXPECT_EQ(find<QLineEdit>(window, "eJobTitle")->placeholderText(), "***");
    EXPECT_EQ(find<QSpinBox>(window, "sedCompensationRoundTo")->value(), 4);
    EXPECT_FALSE(applyEnabled(window));
    picture(window, "tuneup-window.png");

    auto* manager = find<QLineEdit>(window, "eOfficeManager");
    manager->setText("Иванов И.И.");
    EXPECT_TRUE(applyEnabled(window));
    manager->setText("Петров П.П.");
    EXPECT_FALSE(applyEnabled(window)) << "edited back";
    manager->setText("Иванов И.И.");
    find<QRadioButton>(window, "grbxMarkItem1")->click();
    find<QRadioButton>(window, "rgTPRICE_FOR_EKItem1")->click();
    find<QCheckBox>(window, "chkRepCompensationFixPrice")->click();
    find<QCheckBox>(window, "chkRepCompensationFixPrice")->click();  // and back
    messages().answers.push_back(false);                             // keep the other windows
    click(window, "btnApply");

    const std::pair<const char*, const char*> expected[] = {
        {"MANAGER", "Иванов И.И."}, {"MARK", "1"},        {"TPRICE_FOR_EK", "1"},
        {"COMPENS_FP", "0"},        {"MGR_JOBTITLE", ""}, {"COMPENS_PRICE_ROUND_TO_COUNT", "7"},
    };
    for (auto [name, value] : expected) EXPECT_EQ(stored(name), value) << name;
    EXPECT_FALSE(applyEnabled(window)) << "reloaded from what was stored";
    EXPECT_EQ(find<QLineEdit>(window, "eOfficeManager")->text(), "Иванов И.И.");
    EXPECT_EQ(messages().questions.size(), 1u) << "the close-others question";
}

// A refused write takes the whole apply back: nothing is stored, the edits stay and the
// failure is shown.
TEST_F(TuneupWindow, AFailedApplyStoresNothingAndKeepsTheEdits) {
    setStored("MARK", "0");
    setStored("COMPENS_ROUND", "0");
    refuse("PARAM", "UPDATE", "NEW.NAME = 'COMPENS_ROUND'");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    find<QRadioButton>(window, "grbxMarkItem1")->click();
    find<QRadioButton>(window, "rgCompensRoundItem2")->click();
    click(window, "btnApply");
    EXPECT_EQ(stored("MARK"), "0") << "written before the refused one, taken back with it";
    EXPECT_EQ(stored("COMPENS_ROUND"), "0");
    EXPECT_TRUE(applyEnabled(window)) << "the edits are kept";
    EXPECT_TRUE(find<QRadioButton>(window, "grbxMarkItem1")->isChecked());
    EXPECT_FALSE(messages().messages.empty()) << "the failure is shown";
}

// Cancel drops the window's edits; closing with edits asks, and No keeps the window.
TEST_F(TuneupWindow, CancelAndTheCloseQuestionDropOnlyTheWindowsEdits) {
    setStored("MAINBUH", "");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* buh = find<QLineEdit>(window, "eBuhName");
    buh->setText("Сидорова С.С.");
    click(window, "btnCancel");
    EXPECT_EQ(buh->text(), "");
    EXPECT_FALSE(applyEnabled(window));

    buh->setText("Сидорова С.С.");
    messages().answers.push_back(false);
    window->close();
    EXPECT_TRUE(window->isVisible()) << "No keeps the window with its edits";
    EXPECT_EQ(buh->text(), "Сидорова С.С.");
    messages().answers.push_back(true);
    window->close();
    EXPECT_EQ(stored("MAINBUH"), "");
}

// The owner's number is a whole number as typed or pasted; other keys are dropped.
TEST_F(TuneupWindow, TheOwnersNumberIsKeptAWholeNumber) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* owner = find<QLineEdit>(window, "eEmOwnerNum");
    const std::pair<const char*, const char*> cases[] = {{"12a", "0"}, {"007", "7"}, {"42", "42"}};
    for (auto [pasted, shown] : cases) {
        owner->setText(pasted);
        EXPECT_EQ(owner->text(), shown) << pasted;
    }
    owner->clear();
    QTest::keyClicks(owner, "1x2");
    EXPECT_EQ(owner->text(), "12");
}

// Each right opens the boxes of its tag; without it they are disabled.
TEST_F(TuneupWindow, RightsOpenTheBoxesOfTheirTag) {
    struct Case {
        const char* mode;
        bool issuer, common;
    } cases[] = {{"1111", true, true},
                 {"1100", true, false},
                 {"1010", false, true},
                 {"1001", false, false},
                 {"1000", false, false}};
    for (const Case& c : cases) {
        framework::TMainBaseForm* window = open("Tuneup.so", kService, c.mode);
        ASSERT_TRUE(window) << c.mode;
        auto* owner = find<QLineEdit>(window, "eEmOwnerNum");
        EXPECT_EQ(owner->isEnabled() && !owner->isReadOnly(), c.issuer) << c.mode;
        EXPECT_EQ(find<QWidget>(window, "grbxMark")->isEnabled(), c.common) << c.mode;
        EXPECT_EQ(find<QWidget>(window, "rgCompensRound")->isEnabled(), c.common) << c.mode;
        EXPECT_TRUE(find<QLineEdit>(window, "eFirmName")->isReadOnly()) << c.mode;
        EXPECT_EQ(find<QWidget>(window, "grbxChgEmitents")->isEnabled(), c.common) << c.mode;
        EXPECT_EQ(find<QWidget>(window, "actEditServiceBtn")->isEnabled(), c.common) << c.mode;
        close(window);
    }
}

// The mail options and the sending from the folder are locked with the page's boxes for a user
// without the workstation's right: a click opens neither.
TEST_F(TuneupWindow, TheMailButtonsFollowTheWorkstationsRight) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    ASSERT_TRUE(QDir(folder_.path()).mkpath("send"));
    ini::IniFile(folder_.filePath("Settings.ini").toStdString())
        .writeString("E-MAIL", "SendRepFldr", folder_.filePath("send").toStdString());
    const struct {
        const char* mode;  // issuer, common, workstation
        bool local;
    } cases[] = {{"1111", true}, {"1110", false}};
    for (const auto& c : cases) {
        framework::TMainBaseForm* window = open("Tuneup.so", kService, c.mode);
        ASSERT_TRUE(window) << c.mode;
        EXPECT_EQ(find<QWidget>(window, "grbxSMTP")->isEnabled(), c.local) << c.mode;
        for (const char* name : {"btnByEmailParams", "btnByEmailDlg"}) {
            auto* button = find<QAbstractButton>(window, name);
            EXPECT_EQ(button->isEnabled(), c.local) << c.mode << " " << name;
            bool opened = false;
            QTimer::singleShot(0, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    opened = true;
                    modal->close();
                }
            });
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::qWait(10);
            EXPECT_EQ(opened, c.local) << c.mode << " " << name;
            EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
        }
        close(window);
    }
}

// The side bar opens each group on its remembered page; the back button leads to the group
// shown before. Every page has its picture.
TEST_F(TuneupWindow, TheSideBarShowsEveryPageOfItsGroup) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* bar = find<QTreeWidget>(window, "dxSideBar_Menu");
    auto* pages = find<QStackedWidget>(window, "PageControlOfSettings");
    ASSERT_EQ(bar->topLevelItemCount(), 4);
    const int counts[] = {2, 3, 4, 7};
    for (int g = 0; g < 4; ++g) EXPECT_EQ(bar->topLevelItem(g)->childCount(), counts[g]);
    EXPECT_TRUE(bar->topLevelItem(0)->isHidden()) << "no debugging allowed here";
    EXPECT_EQ(pages->currentWidget()->objectName(), "TS_Emitent");
    for (int g = 1; g < 4; ++g)
        for (int i = 0; i < bar->topLevelItem(g)->childCount(); ++i) {
            QTreeWidgetItem* item = bar->topLevelItem(g)->child(i);
            emit bar->itemClicked(item, 0);
            const QString page = pages->currentWidget()->objectName();
            EXPECT_EQ(page, item->data(0, Qt::UserRole).toString());
            picture(window, ("tuneup-" + page.toStdString() + ".png").c_str());
        }
    emit bar->itemClicked(bar->topLevelItem(2), 0);
    EXPECT_EQ(pages->currentWidget()->objectName(), "tsCompensation") << "remembered page";
    click(window, "SpeedButton1");
    EXPECT_EQ(pages->currentWidget()->objectName(), "tsSignPersons") << "back to the group before";
    EXPECT_TRUE(find<QWidget>(window, "chkbxDBGApply")->isHidden()) << "no debugging here";
    EXPECT_TRUE(find<QWidget>(window, "spdbtnDBGSettings")->isHidden());
}

// "<" leads back to the page shown before within the group, its hint naming that page; "<<"
// names the group before with its page. Where debugging is allowed the strip carries the debug
// switch and the way to the debug group.
TEST_F(TuneupWindow, TheBackButtonsNameAndOpenThePageAndTheGroupBefore) {
    ini::IniFile(folder_.filePath("Settings.ini").toStdString())
        .writeBool("DBG_SETTINGS", "CAN", true);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* bar = find<QTreeWidget>(window, "dxSideBar_Menu");
    auto* pages = find<QStackedWidget>(window, "PageControlOfSettings");
    auto* backItem = find<QAbstractButton>(window, "SpeedButton2");
    auto* backGroup = find<QAbstractButton>(window, "SpeedButton1");
    QTreeWidgetItem* reports = bar->topLevelItem(2);
    emit bar->itemClicked(reports->child(0), 0);
    EXPECT_FALSE(backItem->isEnabled()) << "the group's first page shown";
    emit bar->itemClicked(reports->child(3), 0);
    ASSERT_TRUE(backItem->isEnabled());
    EXPECT_EQ(backItem->toolTip(), QString("Назад\n\"%1\"").arg(reports->child(0)->text(0)));
    QTest::mouseClick(backItem, Qt::LeftButton);
    EXPECT_EQ(pages->currentWidget()->objectName(), reports->child(0)->data(0, Qt::UserRole));
    EXPECT_EQ(backItem->toolTip(), QString("Назад\n\"%1\"").arg(reports->child(3)->text(0)));

    emit bar->itemClicked(bar->topLevelItem(3)->child(1), 0);
    EXPECT_FALSE(backItem->isEnabled()) << "no way back to a page of another group";
    EXPECT_TRUE(backItem->toolTip().isEmpty());
    EXPECT_EQ(backGroup->toolTip(),
              QString("Назад\n\"%1\" -> \"%2\"").arg(reports->text(0), reports->child(0)->text(0)));

    auto* debugApply = find<QCheckBox>(window, "chkbxDBGApply");
    auto* toDebug = find<QAbstractButton>(window, "spdbtnDBGSettings");
    EXPECT_FALSE(debugApply->isHidden());
    EXPECT_EQ(debugApply->parentWidget(), backGroup->parentWidget()) << "on the strip";
    ASSERT_FALSE(toDebug->isHidden());
    QTest::mouseClick(toDebug, Qt::LeftButton);
    EXPECT_EQ(pages->currentWidget()->objectName(), "TS_Info");
    EXPECT_TRUE(toDebug->isHidden()) << "the debug group is the one shown";
    QTest::mouseClick(debugApply, Qt::LeftButton);
    EXPECT_TRUE(applyEnabled(window));
}

}  // namespace

namespace {

std::vector<std::string>* logged = nullptr;
void keepLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (logged) logged->push_back(text.toStdString());
}

// The password is typed over a placeholder and kept only in the secret store: never shown,
// never in Settings.ini or a log; untouched or taken back with Esc it stays, emptied it goes.
TEST_F(TuneupWindow, TheSmtpPasswordLivesOnlyInTheSecretStore) {
    std::vector<std::string> log;
    logged = &log;
    QtMessageHandler previous = qInstallMessageHandler(keepLog);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* password = find<QLineEdit>(window, "eSMTPPassword");
    EXPECT_EQ(password->text(), QString(8, '\n')) << "the placeholder";
    EXPECT_FALSE(applyEnabled(window));
    find<QCheckBox>(window, "chkSMTPIsPassword")->click();
    ASSERT_FALSE(password->isReadOnly());
    QTest::keyClicks(password, "s3cr-et");
    EXPECT_EQ(password->text(), "s3cr-et") << "typing starts a fresh password";
    apply(window);
    EXPECT_EQ(secret(), "s3cr-et");
    EXPECT_EQ(iniValue("E-MAIL", "ISPswrd"), "1");
    EXPECT_EQ(iniText().find("s3cr-et"), std::string::npos);
    EXPECT_EQ(password->text(), QString(8, '\n')) << "reloaded: never read back";

    // Untouched, or typed and taken back with Esc: the stored password stays.
    find<QLineEdit>(window, "eSMTPServer")->setText("smtp.example.test");
    QTest::keyClicks(password, "other");
    QTest::keyClick(password, Qt::Key_Escape);
    EXPECT_EQ(password->text(), QString(8, '\n'));
    apply(window);
    EXPECT_EQ(secret(), "s3cr-et");
    EXPECT_EQ(iniValue("E-MAIL", "Srv"), "smtp.example.test");

    // The placeholder selected and deleted: an empty password is stored.
    password->selectAll();
    QTest::keyClick(password, Qt::Key_Delete);
    EXPECT_TRUE(applyEnabled(window));
    apply(window);
    EXPECT_EQ(secret(), "<none>");

    qInstallMessageHandler(previous);
    logged = nullptr;
    for (const std::string& line : log) EXPECT_EQ(line.find("s3cr-et"), std::string::npos) << line;
}

// The workstation's keys are written after the database's commit: an apply the database
// refuses writes none of them.
TEST_F(TuneupWindow, SettingsIniIsWrittenOnlyAfterTheDatabaseCommitted) {
    setStored("MARK", "0");
    refuse("PARAM", "UPDATE", "NEW.NAME = 'MARK'");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    find<QLineEdit>(window, "eRepSaveDir")->setText("/srv/reports");
    find<QRadioButton>(window, "grbxMarkItem1")->click();
    click(window, "btnApply");
    EXPECT_EQ(iniValue("COM_SETTINGS", "AutoSaveFolder"), "<none>");
    EXPECT_TRUE(applyEnabled(window));

    find<QRadioButton>(window, "grbxMarkItem0")->click();  // the refused one edited back
    apply(window);
    EXPECT_EQ(iniValue("COM_SETTINGS", "AutoSaveFolder"), "/srv/reports/");
    EXPECT_EQ(find<QLineEdit>(window, "eRepSaveDir")->text(), "/srv/reports/");
}

// The signature boxes are inverted: unchecked uses the stored special name; a name typed and
// then dropped by checking the box is not stored. The letter's lines come back as typed.
TEST_F(TuneupWindow, SignatureNamesAndTheLetterTextKeepTheirRules) {
    setStored("FIRM_OF_EML", "0");
    setStored("EML_FIRM_NAME", "Особая фирма");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* box = find<QCheckBox>(window, "chkUseFirmName_eml");
    auto* name = find<QLineEdit>(window, "eEmailSpecialFirmName");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(name->isReadOnly());
    box->click();
    EXPECT_EQ(name->text(), "Особая фирма");
    EXPECT_FALSE(name->isReadOnly());
    name->setText("Другая");
    box->click();  // back to the own name: the typed one is dropped
    auto* letter = find<QPlainTextEdit>(window, "memTxtLetter");
    letter->setPlainText("Добрый день,\nотчет \"за месяц\" во вложении.\n\nС уважением");
    apply(window);
    EXPECT_EQ(stored("FIRM_OF_EML"), "0");
    EXPECT_EQ(stored("EML_FIRM_NAME"), "Особая фирма");
    EXPECT_EQ(letter->toPlainText(),
              "Добрый день,\nотчет \"за месяц\" во вложении.\n\nС уважением");
    EXPECT_FALSE(applyEnabled(window));
}

// A signature name typed over the stored one is taken back by its button or by Esc; the button
// is there only while the name differs and can be edited.
TEST_F(TuneupWindow, TypedSignatureNamesAreTakenBackByTheirUndo) {
    setStored("FIRM_OF_EML", "0");
    setStored("USER_OF_EML", "0");
    setStored("EML_FIRM_NAME", "Особая фирма");
    setStored("EML_USER_NAME", "Иванов");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    const struct {
        const char *box, *edit, *undo, *stored;
        bool byEsc;
    } cases[] = {
        {"chkUseFirmName_eml", "eEmailSpecialFirmName", "spdbtnUnDoEMLOrgFrom", "Особая фирма",
         false},
        {"chkUseUserName_eml", "eEmailSpecialUserName", "spdbtnUnDoEMLNameFrom", "Иванов", true}};
    for (const auto& c : cases) {
        auto* undo = find<QAbstractButton>(window, c.undo);
        EXPECT_FALSE(undo->isEnabled()) << c.undo << ": the own name is shown";
        find<QCheckBox>(window, c.box)->click();
        auto* name = find<QLineEdit>(window, c.edit);
        EXPECT_FALSE(undo->isEnabled()) << c.undo << ": nothing typed";
        QTest::keyClicks(name, "x");
        ASSERT_TRUE(undo->isEnabled()) << c.undo;
        EXPECT_TRUE(applyEnabled(window));
        if (c.byEsc)
            QTest::keyClick(name, Qt::Key_Escape);
        else
            QTest::mouseClick(undo, Qt::LeftButton);
        EXPECT_EQ(name->text(), c.stored) << c.undo;
        EXPECT_FALSE(undo->isEnabled()) << c.undo;
    }
    EXPECT_EQ(find<QAbstractButton>(window, "spdbtnUnDoEMLOrgFrom")->toolTip(),
              "Отменить изменения Esc");
}

// "Отправка из каталога" opens the sending dialog on the stored folder with the letter the page
// shows; a folder that is not there is named and nothing opens.
TEST_F(TuneupWindow, SendingFromTheFolderOpensTheSendingDialog) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    // A folder that cannot be made: its parent is a file.
    std::ofstream(folder_.filePath("blocker").toStdString()) << "x";
    const std::string absent = folder_.filePath("blocker/absent/").toStdString();
    ini::IniFile(folder_.filePath("Settings.ini").toStdString())
        .writeString("E-MAIL", "SendRepFldr", absent);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* send = find<QAbstractButton>(window, "btnByEmailDlg");
    EXPECT_EQ(send->text(), "Отправка из каталога");
    send->click();
    ASSERT_EQ(messages().messages.size(), 1u) << "nothing opens";
    EXPECT_EQ(messages().messages[0].text, "Каталог \"" + absent + "\" не существует!");
    close(window);

    ASSERT_TRUE(QDir(folder_.path()).mkpath("send"));
    ini::IniFile(folder_.filePath("Settings.ini").toStdString())
        .writeString("E-MAIL", "SendRepFldr", folder_.filePath("send").toStdString());
    window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    QTest::keyClicks(find<QLineEdit>(window, "eSubjectOfLetter"), "March reports");
    QString subject;
    bool opened = false;
    whenModal([&](QWidget* d) {
        opened = true;
        EXPECT_EQ(d->windowTitle(), "Отправка файлов по почте");
        for (auto* edit : d->findChildren<QLineEdit*>())
            if (edit->text() == "March reports") subject = edit->text();
        d->close();
    });
    find<QAbstractButton>(window, "btnByEmailDlg")->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(subject, "March reports") << "the subject as the page shows it";
}

}  // namespace

namespace {

// Work another window left pending in the shared session is neither committed nor dropped by
// the settings window's apply or cancel.
TEST_F(TuneupWindow, AnotherWindowsPendingWorkIsLeftAsItIs) {
    setStored("MARK", "0");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto pending = std::make_unique<db::Transaction>(windowSession());
    windowSession().execute("UPDATE PARAM SET VALUE = 'Тверь' WHERE NAME = 'EMITENT_CITY'");
    find<QLineEdit>(window, "eBuhName")->setText("Новикова Н.Н.");
    click(window, "btnCancel");
    find<QRadioButton>(window, "grbxMarkItem1")->click();
    apply(window);
    EXPECT_EQ(stored("EMITENT_CITY"), "Москва") << "another session sees none of it yet";
    EXPECT_EQ(
        windowSession().scalar("SELECT VALUE FROM PARAM WHERE NAME = 'EMITENT_CITY'").toString(),
        "Тверь")
        << "still pending";
    pending->commit();
    pending.reset();
    EXPECT_EQ(stored("EMITENT_CITY"), "Тверь");
    EXPECT_EQ(stored("MARK"), "1");
}

// The contact person of the issuer's firm is the manager while the box is checked, "***" for a
// firm without one; the edit is not typed in then.
TEST_F(TuneupWindow, TheContactPersonIsTheManagerWhileTheBoxIsChecked) {
    session_.execute("UPDATE CLIENT SET CONTACT_FACE = 'Контактов К.К.' WHERE WHO = 1 AND ID = 1");
    session_.commit();
    setStored("USE_CONTACT_FACE", "0");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* manager = find<QLineEdit>(window, "eOfficeManager");
    find<QCheckBox>(window, "chkboxUseContaceFace")->click();
    EXPECT_EQ(manager->text(), "Контактов К.К.");
    EXPECT_TRUE(manager->isReadOnly());
    apply(window);
    EXPECT_EQ(stored("MANAGER"), "Контактов К.К.");
    EXPECT_EQ(stored("USE_CONTACT_FACE"), "1");
    find<QCheckBox>(window, "chkboxUseContaceFace")->click();
    EXPECT_FALSE(manager->isReadOnly());
    EXPECT_EQ(manager->text(), "Контактов К.К.") << "the text stays";

    session_.execute("UPDATE CLIENT SET CONTACT_FACE = NULL WHERE WHO = 1 AND ID = 1");
    session_.execute("DELETE FROM CLIENT WHERE WHO = 1 AND ID = 1");
    session_.commit();
    find<QCheckBox>(window, "chkboxUseContaceFace")->click();
    EXPECT_EQ(manager->text(), "***") << "a firm without a contact record";
}

// A window opened again while the module stays loaded shows the page the last one showed,
// with the same way back.
TEST_F(TuneupWindow, ANewWindowOpensWhereTheLastOneStood) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* bar = find<QTreeWidget>(window, "dxSideBar_Menu");
    emit bar->itemClicked(bar->topLevelItem(2)->child(3), 0);  // Компенсации
    emit bar->itemClicked(bar->topLevelItem(3)->child(3), 0);  // Бухгалтерия: Дополнительно
    close(window);
    window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* pages = find<QStackedWidget>(window, "PageControlOfSettings");
    EXPECT_EQ(pages->currentWidget()->objectName(), "TS_BuhFollowUp");
    click(window, "SpeedButton1");
    EXPECT_EQ(pages->currentWidget()->objectName(), "tsCompensation");
}

}  // namespace

namespace {

// Where Settings.ini allows debugging, the debug group lists the loaded settings in a private
// file, without the password typed on the e-mail page, and deletes it on Yes.
// "Применять специальные настройки" on the strip is the flat box whose caption turns bold under
// the mouse; the secure-authentication flag is never shown but loaded as stored.
TEST_F(TuneupWindow, TheDebugSwitchTurnsBoldUnderTheMouseAndTheMd5FlagIsLoaded) {
    ini::IniFile ini(folder_.filePath("Settings.ini").toStdString());
    ini.writeBool("DBG_SETTINGS", "CAN", true);
    ini.writeBool("E-MAIL", "MD5", true);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* debug = find<framework::TCheckBoxAsFlat>(window, "chkbxDBGApply");
    ASSERT_TRUE(debug);
    ASSERT_TRUE(debug->isVisible());
    EXPECT_EQ(debug->text(), "Применять специальные настройки");
    EXPECT_FALSE(debug->font().bold());
    // The mouse moves over the window as the platform reports it, box first, then away.
    QWindow* screen = window->windowHandle();
    ASSERT_TRUE(screen);
    QTest::mouseMove(screen, QPoint(2, 2));
    EXPECT_FALSE(debug->font().bold());
    QTest::mouseMove(screen, debug->mapTo(window, debug->rect().center()));
    EXPECT_TRUE(debug->font().bold());
    QTest::mouseMove(screen, QPoint(2, 2));
    EXPECT_FALSE(debug->font().bold());

    auto* md5 = find<QCheckBox>(window, "chkSMTPIsMD5");
    ASSERT_TRUE(md5);
    EXPECT_TRUE(md5->isHidden());
    EXPECT_TRUE(md5->isChecked());
    messages().answers.push_back(false);  // keep the file
    click(window, "btnSaveFromFile");
    ASSERT_EQ(desktop().calls().size(), 1u);
    std::ifstream in(desktop().calls()[0].path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("E-MAIL&MD5="), std::string::npos) << text.str();
}

TEST_F(TuneupWindow, TheDebugGroupListsTheLoadedSettingsWithoutSecrets) {
    ini::IniFile(folder_.filePath("Settings.ini").toStdString())
        .writeBool("DBG_SETTINGS", "CAN", true);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* bar = find<QTreeWidget>(window, "dxSideBar_Menu");
    EXPECT_FALSE(bar->topLevelItem(0)->isHidden());
    emit bar->itemClicked(bar->topLevelItem(0)->child(0), 0);
    picture(window, "tuneup-TS_Info.png");
    find<QLineEdit>(window, "eOfficeManager")->setText("Иванов И.И.");
    QTest::keyClicks(find<QLineEdit>(window, "eSMTPPassword"), "s3cr-et");

    messages().answers.push_back(false);  // keep the file
    click(window, "btnSaveFromFile");
    ASSERT_EQ(desktop().calls().size(), 1u);
    const std::string path = desktop().calls()[0].path;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("MARK="), std::string::npos);
    EXPECT_NE(text.str().find("MANAGER=Петров"), std::string::npos) << "the loaded value";
    EXPECT_EQ(text.str().find("s3cr-et"), std::string::npos);
    EXPECT_EQ(text.str().find("_SMTPPassword"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    messages().answers.push_back(true);  // delete it
    click(window, "btnSaveFromFile");
    ASSERT_EQ(desktop().calls().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(desktop().calls()[1].path));
    std::filesystem::remove(path);
}

}  // namespace

namespace {

// Copy counts and the client-name folders keep their ranges: what the control can hold is what
// was loaded, and like every setting they are written only when a person changed them.
TEST_F(TuneupWindow, CopyCountsAndFolderFlagsAreWrittenOnlyWhenChanged) {
    ini::IniFile file(folder_.filePath("Settings.ini").toStdString());
    file.writeInteger("FACT_AUTOSAVE", "NumCopies", 150);
    file.writeInteger("FACT_SETTINGS", "DivideClient", 2);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    EXPECT_EQ(find<QSpinBox>(window, "eFactCopies")->value(), 99);
    EXPECT_TRUE(find<QCheckBox>(window, "chkSaveFolderOfClientName")->isChecked());
    EXPECT_FALSE(applyEnabled(window));

    find<QSpinBox>(window, "eNaklCopies")->setValue(3);
    apply(window);
    EXPECT_EQ(iniValue("NAKL_AUTOSAVE", "NumCopies"), "3");
    EXPECT_EQ(iniValue("FACT_AUTOSAVE", "NumCopies"), "150") << "untouched";
    EXPECT_EQ(iniValue("FACT_SETTINGS", "DivideClient"), "2") << "untouched";

    find<QSpinBox>(window, "eFactCopies")->setValue(98);
    find<QCheckBox>(window, "chkSaveFolderOfClientName")->click();
    find<QCheckBox>(window, "chkSaveFolderOfClientName")->click();  // and back
    apply(window);
    EXPECT_EQ(iniValue("FACT_AUTOSAVE", "NumCopies"), "98");
    EXPECT_EQ(iniValue("FACT_SETTINGS", "DivideClient"), "2") << "checked again: unchanged";
}

}  // namespace

namespace {

// Yes to the question after an apply asks the launcher to close every other service's window;
// No leaves them. The pages load again either way.
TEST_F(TuneupWindow, YesAfterAnApplyClosesTheOtherWindows) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto closeOthers = [this] {
        int n = 0;
        for (const moduletest::ServiceCommand& c : serviceCommands())
            n += c.command == 2 && c.service == "11D700F2-0857-11D7-B484-008048B74763";
        return n;
    };
    for (bool yes : {false, true}) {
        find<QLineEdit>(window, "edMng_rp")->setText(yes ? "Петрова П.П." : "Петрову П.П.");
        messages().answers.push_back(yes);
        click(window, "btnApply");
        EXPECT_EQ(closeOthers(), yes ? 1 : 0);
        EXPECT_FALSE(applyEnabled(window));
    }
    EXPECT_EQ(stored("MANAGER_RP"), "Петрова П.П.");
}

}  // namespace

namespace {

// A typed manager's name is taken back to the stored one with Esc or the undo button; with the
// contact person in use the undo is off.
TEST_F(TuneupWindow, TheManagersNameIsTakenBackWithEsc) {
    setStored("MANAGER", "Петров П.П.");
    setStored("USE_CONTACT_FACE", "0");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* manager = find<QLineEdit>(window, "eOfficeManager");
    auto* undo = find<QAbstractButton>(window, "sbtnUnDoOfficeManager");
    EXPECT_FALSE(undo->isEnabled());
    QTest::keyClick(manager, Qt::Key_Escape);
    EXPECT_EQ(manager->text(), "Петров П.П.") << "nothing to take back";
    manager->setText("Иванов И.И.");
    EXPECT_TRUE(undo->isEnabled());
    QTest::keyClick(manager, Qt::Key_Escape);
    EXPECT_EQ(manager->text(), "Петров П.П.");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(applyEnabled(window));

    manager->setText("Иванов И.И.");
    undo->click();
    EXPECT_EQ(manager->text(), "Петров П.П.");
    find<QCheckBox>(window, "chkboxUseContaceFace")->click();
    EXPECT_FALSE(undo->isEnabled()) << "the edit is read-only";
}

}  // namespace

namespace {

// A folder is chosen in the folder dialog or typed; characters no folder name holds are
// dropped silently, other keys beep only where a number is typed.
TEST_F(TuneupWindow, FoldersAreChosenOrTypedWithoutForbiddenCharacters) {
    widgets::ScriptedFileDialogService dialogs;
    widgets::FileDialogService::setInstance(&dialogs);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* folder = find<QLineEdit>(window, "eFactFolder");
    dialogs.folders.push_back(folder_.filePath("facts"));
    find<QAbstractButton>(window, "eFactFolderBtn")->click();
    EXPECT_EQ(folder->text(), folder_.filePath("facts"));
    EXPECT_TRUE(applyEnabled(window));

    folder->clear();
    QTest::keyClicks(folder, "a:b*c/d");
    EXPECT_EQ(folder->text(), "abc/d");
    EXPECT_EQ(messages().beeps, 0);
    QTest::keyClicks(find<QLineEdit>(window, "eEmOwnerNum"), "x");
    EXPECT_EQ(messages().beeps, 1);
    widgets::FileDialogService::setInstance(nullptr);
}

// A report folder written relative to the working folder and chosen again in the dialog (which
// answers with the full path): No keeps it as written, Yes takes the full path; another folder
// is taken without a question.
TEST_F(TuneupWindow, ARelativeFolderIsReplacedByItsFullPathOnlyWhenAsked) {
    widgets::ScriptedFileDialogService dialogs;
    widgets::FileDialogService::setInstance(&dialogs);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* folder = find<QLineEdit>(window, "eRepTemplatesDir");
    folder->clear();
    QTest::keyClicks(folder, "shablony");
    const QString full = QDir::current().absoluteFilePath("shablony");
    const struct {
        bool yes;
        QString shown;
    } cases[] = {{false, "shablony"}, {true, full + "/"}};
    for (const auto& c : cases) {
        folder->setText("shablony");
        messages().questions.clear();
        messages().answers = {c.yes};
        dialogs.folders.push_back(full);
        find<QAbstractButton>(window, "eRepTemplatesDirBtn")->click();
        ASSERT_EQ(messages().questions.size(), 1u);
        EXPECT_EQ(messages().questions[0].text,
                  "Заменить <shablony>\nна\t <" + full.toStdString() + "/>?");
        EXPECT_EQ(folder->text(), c.shown);
    }
    messages().questions.clear();
    dialogs.folders.push_back(folder_.filePath("other"));
    find<QAbstractButton>(window, "eRepTemplatesDirBtn")->click();
    EXPECT_TRUE(messages().questions.empty());
    EXPECT_EQ(folder->text(), folder_.filePath("other") + "/");
    widgets::FileDialogService::setInstance(nullptr);
}

}  // namespace

namespace {

// Numbers of the foreign documents that may be absent are -1 in the file and an empty edit; a
// stored payment condition the list does not know is kept until a person chooses one.
TEST_F(TuneupWindow, ForeignDocumentNumbersAndThePaymentConditionKeepTheirRules) {
    ini::IniFile file(folder_.filePath("Settings.ini").toStdString());
    file.writeInteger("FACT_SETTINGS", "KZKH_KBe", -1);
    file.writeInteger("FACT_SETTINGS", "KZKH_CertificateSeries", 123);
    file.writeInteger("FACT_SETTINGS", "KZKH_PayCondition", 5);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* kbe = find<QLineEdit>(window, "edtKZKH_KBe");
    auto* series = find<QLineEdit>(window, "edtKZKH_CertificateSeries");
    auto* condition = find<QComboBox>(window, "cboxKZKH_PayCondition");
    EXPECT_EQ(kbe->text(), "");
    EXPECT_EQ(series->text(), "123");
    EXPECT_EQ(condition->currentData().toInt(), 1) << "5 shows as cash";
    EXPECT_FALSE(applyEnabled(window));

    kbe->setText("17");
    series->clear();
    apply(window);
    EXPECT_EQ(iniValue("FACT_SETTINGS", "KZKH_KBe"), "17");
    EXPECT_EQ(iniValue("FACT_SETTINGS", "KZKH_CertificateSeries"), "-1");
    EXPECT_EQ(iniValue("FACT_SETTINGS", "KZKH_PayCondition"), "5") << "kept: nobody chose";

    condition->setCurrentIndex(0);  // cashless
    apply(window);
    EXPECT_EQ(iniValue("FACT_SETTINGS", "KZKH_PayCondition"), "1");
    condition->setCurrentIndex(1);  // cash
    apply(window);
    EXPECT_EQ(iniValue("FACT_SETTINGS", "KZKH_PayCondition"), "0");
}

}  // namespace

namespace {

class TuneupLists : public TuneupWindow {
protected:
    static void showPage(QWidget* window, const char* page) {
        auto* bar = find<QTreeWidget>(window, "dxSideBar_Menu");
        for (int g = 0; g < bar->topLevelItemCount(); ++g)
            for (int i = 0; i < bar->topLevelItem(g)->childCount(); ++i)
                if (bar->topLevelItem(g)->child(i)->data(0, Qt::UserRole).toString() == page)
                    emit bar->itemClicked(bar->topLevelItem(g)->child(i), 0);
    }
    static void tool(QWidget* window, const char* action) {
        auto* button = find<QAbstractButton>(window, (std::string(action) + "Btn").c_str());
        ASSERT_TRUE(button->isEnabled()) << action;
        button->click();
    }
    static bool toolEnabled(QWidget* window, const char* action) {
        return find<QAbstractButton>(window, (std::string(action) + "Btn").c_str())->isEnabled();
    }
    std::string column(const char* sql) {
        std::string out;
        const db::RowSet rows = session_.fetch(sql);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const core::Variant& v = rows.row(i)[0];
            out += (out.empty() ? "" : ",") + (v.isNull() ? "-" : v.toString());
        }
        return out;
    }
    std::string changeTypes() {
        return column("SELECT ACTIVE FROM TUNEUP_CHANGE_OUT_TYPE ORDER BY ID");
    }
    std::string unloaded() {
        return column(
            "SELECT COALESCE(U.UNLOAD, 0) FROM POS_GROUP G LEFT JOIN TUNEUP_POS_GROUP_UNLOAD U "
            "ON U.ID_GROUP = G.ID ORDER BY G.ID");
    }
    // Edits the current service in its dialog: `drive` types, then OK.
    void editService(QWidget* window, std::function<void(QWidget*)> drive) {
        whenModal([drive](QWidget* dialog) {
            drive(dialog);
            find<QAbstractButton>(dialog, "OkBtn")->click();
        });
        tool(window, "actEditService");
    }
};

// A mark counts while it differs from the stored one; an apply sends only the changed rows
// (the refused row 3 is never sent), the exchange folders go to Settings.ini.
TEST_F(TuneupLists, ExchangeMarksAreWrittenOnlyForChangedRows) {
    refuse("TUNEUP_CHANGE_OUT_TYPE", "UPDATE", "NEW.ID = 3");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "TS_PC");
    auto* types = find<QTableView>(window, "DBGrid_ChgEmitents");
    auto* groups = find<QTableView>(window, "dbgGroupPOS");
    ASSERT_EQ(types->model()->rowCount(), 4);
    EXPECT_EQ(gridText(types, 3, "Описание"), "Стоп-лист");
    EXPECT_TRUE(find<QGroupBox>(window, "grbxChgEmitents")
                    ->title()
                    .contains(" " + find<QLineEdit>(window, "eEmOwnerNum")->text() + " "))
        << "names the owner issuer";

    mark(types, {1});
    EXPECT_TRUE(applyEnabled(window));
    EXPECT_TRUE(toolEnabled(window, "actUnDoChgEmitents"));
    mark(types, {1});
    EXPECT_FALSE(applyEnabled(window)) << "marked back";
    EXPECT_FALSE(toolEnabled(window, "actUnDoChgEmitents"));

    mark(types, {1});
    groups->setFocus();
    tool(window, "acInvSell");
    find<QLineEdit>(window, "ePCLoadFolder")->setText(folder_.filePath("in"));
    apply(window);
    EXPECT_TRUE(messages().messages.empty())
        << "row 3 was never sent: " << messages().messages.front().text;
    EXPECT_EQ(changeTypes(), "1,1,1,0");
    EXPECT_EQ(unloaded(), "1,0,1") << "inverted";
    EXPECT_EQ(iniValue("COM_SETTINGS", "LoadFolder"), folder_.filePath("in").toStdString() + "/");
    EXPECT_EQ(iniValue("COM_SETTINGS", "UnLoadFolder"), "<none>") << "not changed";
    EXPECT_FALSE(applyEnabled(window)) << "the lists read again";
    EXPECT_EQ(gridText(groups, 0, "Выгружать"), gridText(groups, 2, "Выгружать"));
}

// Undo takes every mark back from the database and keeps the row; Delete deletes nothing; a
// group without a firm says so; the current group's description shows under the list.
TEST_F(TuneupLists, UndoTakesTheMarksBackAndDeleteDeletesNothing) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "TS_PC");
    auto* groups = find<QTableView>(window, "dbgGroupPOS");
    ASSERT_EQ(groups->model()->rowCount(), 3);
    EXPECT_EQ(gridText(groups, 0, "[№ Фирмы] Название"), "Нет фирмы");
    EXPECT_EQ(gridText(groups, 1, "[№ Группы ТО] Название"), "[1]  Свои АЗС");
    EXPECT_TRUE(gridText(groups, 1, "[№ Фирмы] Название").startsWith("[1]  "));
    mark(groups, {0, 1});
    EXPECT_EQ(find<QLabel>(window, "dbtxtGrPosDescr")->text(), "АЗС своей сети");
    QTest::keyClick(groups, Qt::Key_Delete);
    EXPECT_EQ(groups->model()->rowCount(), 3);
    tool(window, "acUndoChangesGroupPOS");
    EXPECT_FALSE(applyEnabled(window));
    EXPECT_EQ(groups->currentIndex().row(), 1) << "the same row";
    const QString marks[] = {gridText(groups, 0, "Выгружать"), gridText(groups, 1, "Выгружать"),
                             gridText(groups, 2, "Выгружать")};
    EXPECT_EQ(marks[0] + marks[1] + marks[2], "010") << "as stored";
}

// The service editor writes the edited attributes of its row: the code in ten digits, an OKEI
// code "0" as none; OK without a difference or an edit taken back changes nothing; an apply
// writes the changed services only.
TEST_F(TuneupLists, AServiceIsEditedInItsDialogAndWrittenOnApply) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "TS_SRV");
    auto* grid = find<QTableView>(window, "DBGrid_Service");
    EXPECT_EQ(gridText(grid, 1, "Код товара"), "0000000042");
    EXPECT_FALSE(toolEnabled(window, "actUnDoService"));

    grid->setCurrentIndex(grid->model()->index(1, 0));
    editService(window, [](QWidget* dialog) {
        EXPECT_EQ(find<QLineEdit>(dialog, "qmvedService_Code")->text(), "42");
        EXPECT_EQ(find<QLineEdit>(dialog, "qmvedtExcizeDuty")->text(), "5");
        EXPECT_EQ(find<QComboBox>(dialog, "combServiceType")->currentText(), "Нефтепродукт");
        picture(dialog, "tuneup-TFrmServiceEdit.png");
    });
    EXPECT_FALSE(applyEnabled(window)) << "OK without a difference";

    editService(window, [](QWidget* dialog) {
        find<QLineEdit>(dialog, "qmvedService_Code")->setText("123");
        find<QLineEdit>(dialog, "qmvedOKEICode")->setText("0");
        find<QLineEdit>(dialog, "EditSNAME")->setText("Бензин АИ-92");
    });
    EXPECT_EQ(gridText(grid, 1, "Код товара"), "0000000123");
    EXPECT_EQ(gridText(grid, 1, "Код по ОКЕИ"), "");
    EXPECT_TRUE(applyEnabled(window));
    EXPECT_TRUE(toolEnabled(window, "actUnDoService"));
    picture(window, "tuneup-TS_SRV-edited.png");

    grid->setCurrentIndex(grid->model()->index(2, 0));
    editService(window, [](QWidget* dialog) {
        find<QLineEdit>(dialog, "edsmlMeasurement")->setText("мл");
    });
    editService(window, [](QWidget* dialog) {
        find<QLineEdit>(dialog, "edsmlMeasurement")->setText("л");  // back as stored
    });
    apply(window);
    EXPECT_EQ(column("SELECT SNAME || ' ' || SERVICE_CODE || ' ' || COALESCE(OKEI_CODE, '-') "
                     "FROM SERVICE WHERE ID IN (2, 3) ORDER BY ID"),
              "Бензин АИ-92 123 -,АИ-95 4201 -");
    EXPECT_FALSE(applyEnabled(window));
}

// A code that is no number (the seed's "S5") is refused at OK naming the field; without VAT the
// rate is 0 and not typed. Undo takes every edited service back.
TEST_F(TuneupLists, TheServiceEditorRefusesACodeThatIsNoNumber) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "TS_SRV");
    auto* grid = find<QTableView>(window, "DBGrid_Service");
    grid->setCurrentIndex(grid->model()->index(4, 0));
    whenModal([this](QWidget* dialog) {
        auto* code = find<QLineEdit>(dialog, "qmvedService_Code");
        EXPECT_EQ(code->text(), "S5");
        find<QCheckBox>(dialog, "chkVAT_Off")->click();
        EXPECT_EQ(find<QLineEdit>(dialog, "EditNDS")->text(), "0");
        EXPECT_FALSE(find<QLineEdit>(dialog, "EditNDS")->isEnabled());
        find<QAbstractButton>(dialog, "OkBtn")->click();
        ASSERT_EQ(messages().messages.size(), 1u);
        EXPECT_NE(messages().messages[0].text.find("Код товара"), std::string::npos);
        EXPECT_TRUE(dialog->isVisible()) << "refused";
        code->setText("5");
        find<QAbstractButton>(dialog, "OkBtn")->click();
    });
    tool(window, "actEditService");
    EXPECT_TRUE(applyEnabled(window));
    grid->setCurrentIndex(grid->model()->index(1, 0));
    editService(window, [](QWidget* dialog) { find<QCheckBox>(dialog, "chkGoods")->click(); });
    tool(window, "actUnDoService");
    EXPECT_FALSE(applyEnabled(window));
    EXPECT_EQ(gridText(grid, 4, "Код товара"), "S5");
    find<QCheckBox>(window, "chkRepCompensationFixPrice")->click();
    apply(window);
    EXPECT_EQ(column("SELECT SERVICE_CODE || ' ' || VAT_OFF || ' ' || RGOODS FROM SERVICE "
                     "WHERE ID IN (2, 5) ORDER BY ID"),
              "42 0 0,S5 0 0")
        << "nothing of the undone services";
}

// A refused write takes the lists back with the settings: nothing stored, the edits kept.
TEST_F(TuneupLists, AFailedApplyKeepsTheListEdits) {
    refuse("SERVICE", "UPDATE");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "TS_PC");
    mark(find<QTableView>(window, "DBGrid_ChgEmitents"), {0});
    showPage(window, "TS_SRV");
    auto* grid = find<QTableView>(window, "DBGrid_Service");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    editService(window,
                [](QWidget* dialog) { find<QLineEdit>(dialog, "EditSNAME")->setText("Другое"); });
    click(window, "btnApply");
    EXPECT_FALSE(messages().messages.empty()) << "the failure shown";
    EXPECT_EQ(changeTypes(), "1,0,1,0");
    EXPECT_TRUE(applyEnabled(window));
    EXPECT_EQ(gridText(grid, 1, "Бух. название "), "Другое");
}

}  // namespace

namespace {

// A changed export format is stored after the question: No keeps the old one unwritten, Yes
// stores it, the templates being .xlsx workbooks already (no Officeconv here). A report file
// name stored as 5 shows "Договор".
TEST_F(TuneupWindow, TheExportFormatIsStoredAfterTheQuestion) {
    ini::IniFile(folder_.filePath("Settings.ini").toStdString())
        .writeInteger("FACT_AUTOSAVE", "AmntRepName", 5);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    EXPECT_TRUE(find<QRadioButton>(window, "RG_AmntRepNameItem0")->isChecked());
    auto* workbook = find<QRadioButton>(window, "rgExpFormatItem0");
    auto* macros = find<QRadioButton>(window, "rgExpFormatItem1");
    EXPECT_EQ(workbook->text(), "MS Excel 2007 (.xlsx)");
    EXPECT_EQ(macros->text(), "MS Excel 2007 (.xlsm)");
    EXPECT_TRUE(workbook->isEnabled() && macros->isEnabled()) << "Office 2007 without Officeconv";
    EXPECT_FALSE(applyEnabled(window));

    macros->click();
    messages().answers = {false, false};  // no conversion; keep the other windows
    click(window, "btnApply");
    EXPECT_EQ(iniValue("EXPORT_SETTINGS", "Export_Type"), "<none>");
    EXPECT_TRUE(workbook->isChecked()) << "reloaded";

    macros->click();
    find<QRadioButton>(window, "RG_AmntRepNameItem1")->click();
    messages().answers = {true, false};
    click(window, "btnApply");
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    EXPECT_EQ(iniValue("EXPORT_SETTINGS", "Export_Type"), "1");
    EXPECT_TRUE(macros->isChecked()) << "the new format shown after the reload";
    EXPECT_FALSE(applyEnabled(window));
    workbook->click();
    messages().answers = {true, false};
    click(window, "btnApply");
    EXPECT_EQ(iniValue("EXPORT_SETTINGS", "Export_Type"), "0") << "and back";
    EXPECT_EQ(iniValue("FACT_AUTOSAVE", "AmntRepName"), "1");
}

}  // namespace

namespace {

// The invoice's payment document and payment-order list decide which of their neighbours are
// typed; a stored list term other than 1 shows "с учетом вх. остатка" and stays as stored until
// a person changes it.
TEST_F(TuneupLists, TheInvoicesChoicesDecideWhatIsTyped) {
    ini::IniFile(folder_.filePath("Settings.ini").toStdString())
        .writeInteger("FACT_SETTINGS", "AskUseRemark", 2);
    setStored("PAYMENT_ORDER_LIST_TERM", "2");
    setStored("PAYMENT_ORDER_NEW_STYLE", "0");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "tbsheetInvoice");
    auto enabled = [&](const char* name) { return find<QWidget>(window, name)->isEnabled(); };
    EXPECT_TRUE(find<QRadioButton>(window, "rgAskUseRemarkItem2")->isChecked());
    EXPECT_TRUE(find<QRadioButton>(window, "gbPayList_include_operationsItem0")->isChecked());
    EXPECT_FALSE(enabled("eRemarkStr"));
    EXPECT_FALSE(enabled("edPaymentPrefix")) << "из пополнений";
    EXPECT_FALSE(enabled("chkUseSentToROCPayment"));
    EXPECT_TRUE(enabled("chkPaymentOnlyToEnd"));

    find<QCheckBox>(window, "chkNullNumbersNY")->click();
    apply(window);
    EXPECT_EQ(stored("PAYMENT_ORDER_LIST_TERM"), "2") << "unchanged, not written";
    EXPECT_EQ(stored("NULL_NUMBERS_NY"), "1");

    find<QRadioButton>(window, "rgAskUseRemarkItem1")->click();
    find<QRadioButton>(window, "rgTakeFromItem1")->click();
    find<QRadioButton>(window, "gbPayList_include_operationsItem1")->click();
    EXPECT_TRUE(enabled("eRemarkStr"));
    EXPECT_TRUE(enabled("edPaymentPrefix"));
    EXPECT_TRUE(enabled("chkUseSentToROCPayment"));
    EXPECT_FALSE(enabled("chkPaymentOnlyToEnd")) << "за период";
    apply(window);
    EXPECT_EQ(iniValue("FACT_SETTINGS", "AskUseRemark"), "1");
    EXPECT_EQ(stored("PAYMENT_ORDER_LIST_TERM"), "1");
    EXPECT_EQ(stored("PAYMENT_ORDER_NEW_STYLE"), "1");
}

// A print form's date changed (even back) counts until the window loads again; an apply stores
// every form again with the dates shown.
TEST_F(TuneupLists, AnInvoiceFormsDateIsStoredWithEveryForm) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "tbsheetInvoice");
    auto* grid = find<QTableView>(window, "dbgFForms");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    auto* date = find<widgets::TDateTimeSelector>(window, "dtpDateOf");
    EXPECT_EQ(date->date(), QDate(2017, 6, 30));
    date->setDate(core::DateTime::fromDate(2018, 1, 31));
    EXPECT_TRUE(applyEnabled(window));
    date->setDate(core::DateTime::fromDate(2017, 6, 30));
    EXPECT_TRUE(applyEnabled(window)) << "counts until the window loads again";
    date->setDate(core::DateTime::fromDate(2018, 1, 31));
    apply(window);
    EXPECT_EQ(column("SELECT FORMNAME FROM TUNEUP_FACTURA_FORM ORDER BY FORMNUMBER"),
              "Счёт-фактура,Счёт-фактура 2012,Счёт-фактура 2017");
    const core::Variant until =
        session_.scalar("SELECT DATEOF FROM TUNEUP_FACTURA_FORM WHERE FORMNUMBER = 1");
    EXPECT_EQ(until.toDateTime().date().year, 2018);
    EXPECT_EQ(until.toDateTime().date().month, 1);
    EXPECT_FALSE(applyEnabled(window));
}

}  // namespace

namespace {

// The commission invoice's inputs follow its switch; a proxy counts while its box is checked;
// the allowed services or service types are stored again, both lists emptied first.
TEST_F(TuneupLists, CommissionInvoicesFollowTheirSwitch) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "tbsheetInvoice");
    auto enabled = [&](const char* name) { return find<QWidget>(window, name)->isEnabled(); };
    EXPECT_FALSE(enabled("edtCFManager"));
    EXPECT_FALSE(enabled("rbCFServices"));
    EXPECT_FALSE(enabled("chkCFManagProxy"));
    find<QCheckBox>(window, "chkCFEnabled")->click();
    for (const char* name : {"edtCFManager", "rbCFServices", "chkCFManagProxy", "edtSellerINN"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("edtCFManagProxy")) << "its box unchecked";
    EXPECT_TRUE(find<QRadioButton>(window, "rbCFServices")->isChecked());
    EXPECT_EQ(find<QLineEdit>(window, "edtCFService")->text(), "14,15");
    EXPECT_FALSE(enabled("edtServTypeBtn")) << "the other kind";

    find<QCheckBox>(window, "chkCFManagProxy")->click();
    find<QLineEdit>(window, "edtCFManagProxy")->setText("Дов. №5");
    auto* inn = find<QLineEdit>(window, "edtSellerINN");
    inn->setFocus();
    QTest::keyClicks(inn, "12a3");
    EXPECT_EQ(inn->text(), "123");
    find<QRadioButton>(window, "rbCFServType")->click();
    find<QRadioButton>(window, "rbCFServices")->click();  // back: the list as loaded
    picture(window, "tuneup-tbsheetInvoice-commission.png");
    apply(window);
    EXPECT_EQ(iniValue("FACT_SETTINGS", "CommisEnabled"), "1");
    EXPECT_EQ(iniValue("FACT_SETTINGS", "CommisManagerProxy"), "Дов. №5");
    EXPECT_EQ(iniValue("FACT_SETTINGS", "CommisSellerINN"), "123");
    EXPECT_EQ(column("SELECT ID_SERVICE FROM COMMISSION_SERVICE ORDER BY 1"), "14,15")
        << "the kind and list as loaded: not stored again";

    EXPECT_TRUE(find<QCheckBox>(window, "chkCFManagProxy")->isChecked()) << "a proxy stored";
    find<QCheckBox>(window, "chkCFManagProxy")->click();
    find<QAbstractButton>(window, "edtCFServiceDel")->click();
    EXPECT_EQ(find<QLineEdit>(window, "edtCFService")->text(), "");
    apply(window);
    EXPECT_EQ(iniValue("FACT_SETTINGS", "CommisManagerProxy"), "");
    EXPECT_FALSE(find<QCheckBox>(window, "chkCFManagProxy")->isChecked());
    EXPECT_EQ(stored("ZIV_COMMISSION_TYPE_OF_SERVICE"), "0");
    EXPECT_EQ(column("SELECT COUNT(*) FROM COMMISSION_SERVICE"), "0");
    EXPECT_EQ(column("SELECT COUNT(*) FROM TUNEUP_ZIV_SERVICE_TYPE"), "0") << "both emptied";
}

// A kind stored as 2 checks neither button and shows the service types' list, which counts as
// loaded: choosing the types' button keeps "t3" and writes nothing; choosing the services with
// their list empty stores kind 0 with both lists emptied.
TEST_F(TuneupLists, AnUnknownCommissionKindShowsTheServiceTypes) {
    setStored("ZIV_COMMISSION_TYPE_OF_SERVICE", "2");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    EXPECT_FALSE(find<QRadioButton>(window, "rbCFServices")->isChecked());
    EXPECT_FALSE(find<QRadioButton>(window, "rbCFServType")->isChecked());
    EXPECT_EQ(find<QLineEdit>(window, "edtServType")->text(), "3");
    EXPECT_EQ(find<QLineEdit>(window, "edtCFService")->text(), "");
    EXPECT_FALSE(applyEnabled(window));
    find<QCheckBox>(window, "chkCFEnabled")->click();
    find<QRadioButton>(window, "rbCFServType")->click();
    find<QCheckBox>(window, "chkCFEnabled")->click();
    EXPECT_FALSE(applyEnabled(window)) << "\"t3\" as loaded";
    find<QCheckBox>(window, "chkCFEnabled")->click();
    find<QRadioButton>(window, "rbCFServices")->click();
    apply(window);
    EXPECT_EQ(stored("ZIV_COMMISSION_TYPE_OF_SERVICE"), "0");
    EXPECT_EQ(column("SELECT COUNT(*) FROM TUNEUP_ZIV_SERVICE_TYPE"), "0");
    EXPECT_EQ(column("SELECT COUNT(*) FROM COMMISSION_SERVICE"), "0");
}

}  // namespace

namespace {

// A proxy date is read as a day number, else as a date text, else 1 January 1980; it is stored
// as its day number only when a person changed it; a proxy's inputs follow its switch.
TEST_F(TuneupLists, ProxyDatesAreStoredAsDayNumbers) {
    setStored("USE_MANAGER_BY_PROXY", "1");
    setStored("USE_ACCOUNTANT_BY_PROXY", "0");
    setStored("MANAGER_BY_PROXY_DATE", "01.02.2024");
    setStored("ACCOUNTANT_BY_PROXY_DATE", "");
    setStored("GOODS_RESOLVER_BY_PROXY_DATE", "45323");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "tsProxy");
    auto date = [&](const char* name) {
        return find<widgets::TDateTimeSelector>(window, name)->date();
    };
    EXPECT_EQ(date("dtpProxyMDate"), QDate(2024, 2, 1));
    EXPECT_EQ(date("dtpProxyADate"), QDate(1980, 1, 1));
    EXPECT_EQ(date("dtpProxyGRDate"), QDate(2024, 2, 1));
    EXPECT_FALSE(applyEnabled(window)) << "read, not changed";
    EXPECT_TRUE(find<QWidget>(window, "edProxyMNum")->isEnabled());
    EXPECT_FALSE(find<QWidget>(window, "edProxyANum")->isEnabled()) << "its switch off";

    find<widgets::TDateTimeSelector>(window, "dtpProxyMDate")
        ->setDate(core::DateTime::fromDate(2020, 1, 1));
    find<QCheckBox>(window, "chkUseAccountantByProxy")->click();
    EXPECT_TRUE(find<QWidget>(window, "edProxyANum")->isEnabled());
    apply(window);
    EXPECT_EQ(stored("MANAGER_BY_PROXY_DATE"), "43831");
    EXPECT_EQ(stored("ACCOUNTANT_BY_PROXY_DATE"), "") << "not changed";
    EXPECT_EQ(stored("GOODS_RESOLVER_BY_PROXY_DATE"), "45323");
    EXPECT_EQ(stored("USE_ACCOUNTANT_BY_PROXY"), "1");
}

// The further signatories are edited in their dialog; a list changed is stored again whole in
// its order, an unchanged one is never touched (its rows may not even be deleted here).
TEST_F(TuneupLists, SignatoryListsAreStoredWholeWhenChanged) {
    refuse("SIGNATORY", "DELETE", "OLD.ROLE = 'ACCOUNTANT'");
    setStored("USE_ADDITIONAL_SIGNATORIES", "1");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "tsSignPersons");
    auto* managers = find<QTableView>(window, "dbgForManager");
    ASSERT_EQ(managers->model()->rowCount(), 2);
    EXPECT_EQ(find<QTableView>(window, "dbgForAccountant")->model()->rowCount(), 1);

    whenModal([](QWidget* dialog) { find<QAbstractButton>(dialog, "CancelBtn")->click(); });
    tool(window, "acInsPerson");
    EXPECT_EQ(managers->model()->rowCount(), 2) << "cancelled";
    whenModal([](QWidget* dialog) { find<QAbstractButton>(dialog, "OkBtn")->click(); });
    tool(window, "acEditPerson");
    EXPECT_FALSE(applyEnabled(window)) << "the same three values";

    whenModal([](QWidget* dialog) {
        find<QLineEdit>(dialog, "edFIO")->setText("Петров П.П.");
        find<QAbstractButton>(dialog, "OkBtn")->click();
        EXPECT_TRUE(dialog->isVisible()) << "no position";
        find<QLineEdit>(dialog, "edPosition")->setText("Директор");
        picture(dialog, "tuneup-TfrmEditSignatory.png");
        find<QAbstractButton>(dialog, "OkBtn")->click();
    });
    tool(window, "acInsPerson");
    EXPECT_EQ(managers->model()->rowCount(), 3);
    EXPECT_TRUE(applyEnabled(window));
    messages().answers.push_back(false);  // keep the accountant's signatory
    tool(window, "acDeleteAccPerson");
    EXPECT_EQ(find<QTableView>(window, "dbgForAccountant")->model()->rowCount(), 1);
    apply(window);
    EXPECT_TRUE(messages().messages.empty()) << "the accountant's list untouched";
    EXPECT_EQ(column("SELECT SIGNATORY_FIO FROM ZOLV_ADDITIONAL_SIGNATORIES "
                     "WHERE SIGNATORY_TYPE = 1 ORDER BY ID"),
              "Иванов И.И.,Кузнецов К.К.,Петров П.П.");

    find<QCheckBox>(window, "chkUseSignatories")->click();
    EXPECT_FALSE(find<QWidget>(window, "pnlForManager")->isEnabled());
    EXPECT_FALSE(toolEnabled(window, "acEditPerson"));
}

}  // namespace

namespace {

// The accounting documents' boxes take their dependants with them: a stored flag their switch
// hides is shown off and kept as stored; an emptied divider stays empty.
TEST_F(TuneupLists, AccountingDocumentBoxesKeepTheirDependencies) {
    setStored("USE_BUYER_CONTRACT", "1");
    setStored("USE_ABORTED_VAT", "0");
    setStored("SEPARATE_INVOICE", "1");
    setStored("BREAK_BY_CONTRACT", "0");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "TS_BuhFollowUp");
    auto box = [&](const char* name) { return find<QCheckBox>(window, name); };
    EXPECT_TRUE(box("chkUseClientContract")->isChecked()) << "the buyer is no other firm";
    EXPECT_FALSE(box("chkUseClientContract")->isEnabled());
    EXPECT_FALSE(box("chkSeparateInvoice")->isChecked()) << "cancelled VAT not counted";
    EXPECT_FALSE(box("chkSeparateInvoice")->isEnabled());
    EXPECT_FALSE(applyEnabled(window));

    box("chkUseOtherClientForBuyer")->click();
    EXPECT_TRUE(box("chkUseClientContract")->isEnabled());
    box("chkBreakByContract")->click();
    EXPECT_TRUE(find<QWidget>(window, "rgContractBreak")->isEnabled());
    box("chkUseClientContract")->click();
    EXPECT_FALSE(find<QWidget>(window, "rgContractBreak")->isEnabled()) << "no client contract";
    EXPECT_TRUE(find<QRadioButton>(window, "rgContractBreakItem1")->isChecked());
    box("chkIncludeNotByContract")->click();
    box("chkBreakByContract")->click();
    EXPECT_FALSE(box("chkIncludeNotByContract")->isChecked());
    EXPECT_FALSE(box("chkIncludeNotByContract")->isEnabled());
    find<QRadioButton>(window, "rgAddressGoodsRecieverItem1")->click();
    const QString hint = find<QLabel>(window, "stxtAddressInfo")->text();
    EXPECT_LT(hint.indexOf("Фактический адрес"), hint.indexOf("Юридический адрес"));
    box("chkUsePrefix")->click();
    find<QLineEdit>(window, "edPrefDivider")->clear();
    apply(window);
    EXPECT_EQ(iniValue("FACT_SETTINGS", "UseOtherClientForBuyer"), "1");
    EXPECT_EQ(stored("USE_BUYER_CONTRACT"), "1") << "unchecked: the buyer's own contract";
    EXPECT_EQ(stored("SEPARATE_INVOICE"), "1") << "never changed";
    EXPECT_EQ(stored("INCLUDE_NOT_BY_CONTRACT"), "0");
    EXPECT_EQ(find<QLineEdit>(window, "edPrefDivider")->text(), "") << "not the default \"-\"";
}

}  // namespace

namespace {

// The Kazakh invoice's dispatch method is chosen in its list, where methods are added and
// deleted in the list's own unit of work; Cancel cannot leave a list whose starting method was
// deleted. The certificate's date follows the certificate's switch.
TEST_F(TuneupLists, TheDispatchMethodIsChosenInItsList) {
    ini::IniFile(folder_.filePath("Settings.ini").toStdString())
        .writeInteger("FACT_SETTINGS", "KZKH_SendMode", 1);
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    showPage(window, "tbsheetKazakhInvoice");
    auto* method = find<QLineEdit>(window, "edtKZKH_SendMode");
    EXPECT_EQ(method->text(), "железнодорожным транспортом");
    EXPECT_FALSE(find<QWidget>(window, "pledtKZKH_CertificateDate")->isEnabled());

    whenModal([this](QWidget* list) {
        EXPECT_EQ(find<QTableView>(list, "dbgSendMode")->model()->rowCount(), 3);
        whenModal([](QWidget* wizard) {
            EXPECT_FALSE(find<QAbstractButton>(wizard, "OkBtn")->isEnabled()) << "no name yet";
            find<QLineEdit>(wizard, "edtSendModeName")->setText("морем");
            picture(wizard, "tuneup-TfrmKZKHSendModeWizard.png");
            find<QAbstractButton>(wizard, "OkBtn")->click();
        });
        find<QAbstractButton>(list, "btnInsert")->click();
        EXPECT_EQ(find<QTableView>(list, "dbgSendMode")->model()->rowCount(), 4);
        picture(list, "tuneup-TfrmKZKHSendMode.png");
        find<QAbstractButton>(list, "OkBtn")->click();
    });
    find<QAbstractButton>(window, "btnKZKH_SendMode")->click();
    EXPECT_EQ(method->text(), "морем");
    EXPECT_EQ(column("SELECT CODE FROM CODE_TEXT WHERE TEXT = 'морем'"), "3")
        << "stored when the list closed";

    whenModal([this](QWidget* list) {
        find<QAbstractButton>(list, "btnDelete")->click();  // the method it started on
        find<QAbstractButton>(list, "CancelBtn")->click();
        EXPECT_TRUE(list->isVisible()) << "the starting method is gone";
        EXPECT_EQ(messages().messages.size(), 1u);
        auto* grid = find<QTableView>(list, "dbgSendMode");
        grid->setCurrentIndex(grid->model()->index(1, 0));  // by name: the railway
        find<QAbstractButton>(list, "OkBtn")->click();
    });
    find<QAbstractButton>(window, "btnKZKH_SendMode")->click();
    EXPECT_EQ(method->text(), "железнодорожным транспортом");

    find<QCheckBox>(window, "chkKZKH_Certificate")->click();
    auto* date = find<widgets::TDateTimeSelector>(window, "pledtKZKH_CertificateDate");
    EXPECT_TRUE(date->isEnabled());
    EXPECT_EQ(date->date(), QDate(1980, 1, 1)) << "never set";
    date->setDate(core::DateTime::fromDate(2023, 5, 17));
    apply(window);
    EXPECT_EQ(iniValue("FACT_SETTINGS", "KZKH_SendMode"), "1") << "chosen back: kept";
    EXPECT_NE(iniValue("FACT_SETTINGS", "KZKH_CertificateDate"), "<none>");
    EXPECT_EQ(date->date(), QDate(2023, 5, 17)) << "read again";

    // "Очистить" takes the method away: the edit empties and 0 is stored; clearing again
    // changes nothing.
    auto* clear = find<QAbstractButton>(window, "btnKZKH_SendModeClear");
    EXPECT_EQ(clear->toolTip(), "Очистить");
    clear->click();
    EXPECT_TRUE(method->text().isEmpty());
    EXPECT_TRUE(applyEnabled(window));
    apply(window);
    EXPECT_EQ(iniValue("FACT_SETTINGS", "KZKH_SendMode"), "0");
    clear->click();
    EXPECT_FALSE(applyEnabled(window)) << "nothing new";
}

}  // namespace

namespace {

// The e-mail options' dialog: a stored -1 opens the stop box unchecked showing 1; its Apply
// stores just its options and leaves the window's other edits pending, Refresh shows the stored
// options again, and Close keeps its edits for the window's Apply.
TEST_F(TuneupWindow, TheEmailOptionsDialogStoresItsOwnOptions) {
    ini::IniFile(folder_.filePath("Settings.ini").toStdString())
        .writeInteger("E-MAIL", "SendErrorCount", -1);
    const std::string manager = stored("MANAGER");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    find<QLineEdit>(window, "eOfficeManager")->setText("Иванов И.И.");
    whenModal([this](QWidget* dialog) {
        auto* stop = find<QCheckBox>(dialog, "chklnterval");
        auto* count = find<QSpinBox>(dialog, "spedCount");
        EXPECT_FALSE(stop->isChecked());
        EXPECT_FALSE(count->isEnabled());
        EXPECT_EQ(count->value(), 1);
        EXPECT_FALSE(find<QWidget>(dialog, "ApplyBtn")->isEnabled());
        stop->click();
        count->setValue(5);
        picture(dialog, "tuneup-TFrmByEmailParams.png");
        find<QAbstractButton>(dialog, "ApplyBtn")->click();
        EXPECT_EQ(iniValue("E-MAIL", "SendErrorCount"), "5");
        EXPECT_FALSE(find<QWidget>(dialog, "ApplyBtn")->isEnabled());

        auto* pack = find<QCheckBox>(dialog, "chkToPack");
        const bool packed = pack->isChecked();
        pack->click();
        find<QAbstractButton>(dialog, "RefreshBtn")->click();
        EXPECT_EQ(pack->isChecked(), packed) << "the stored option again";
        find<QSpinBox>(dialog, "spedSecond")->setValue(60);
        find<QAbstractButton>(dialog, "ExitBtn")->click();
    });
    click(window, "btnByEmailParams");
    EXPECT_EQ(stored("MANAGER"), manager) << "the window's own edit still pending";
    EXPECT_EQ(iniValue("E-MAIL", "SendErrorTimeOut"), "<none>") << "closed, not stored";
    apply(window);
    EXPECT_EQ(iniValue("E-MAIL", "SendErrorTimeOut"), "60");
    EXPECT_EQ(stored("MANAGER"), "Иванов И.И.");
}

}  // namespace

namespace {

// Without "Запоминать выбранные в отчет записи" the row marks the login stored for reports are
// deleted when the setting is applied and whenever the window loads; another login's stay.
TEST_F(TuneupWindow, UncheckedStoredSelectDeletesTheLoginsRowMarks) {
    auto storeMark = [](db::Session& s, const char* row) {
        s.execute(
            "INSERT INTO X$ORDER_LINES_REPORT (GUID_SERVICE, NAME_QUERY, ROWID_QUERY) VALUES "
            "('{SERVICE}', 'OraQuery1', :R)",
            {{"R", std::string(row)}});
        s.commit();
    };
    // Each login sees its own marks.
    auto marks = [](db::Session& s) {
        return s.scalar("SELECT COUNT(*) FROM X$ORDER_LINES_REPORT").toInt64();
    };
    storeMark(session_, "ADMIN1");
    storeMark(windowSession(), "OPER1");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* keep = find<QCheckBox>(window, "chkStoredSelect");
    ASSERT_TRUE(keep->isChecked());
    EXPECT_EQ(marks(windowSession()), 1) << "kept while the box is checked";

    keep->click();
    apply(window);
    EXPECT_EQ(marks(windowSession()), 0) << "the login's mark deleted with the apply";
    close(window);

    storeMark(windowSession(), "OPER2");
    window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    EXPECT_FALSE(find<QCheckBox>(window, "chkStoredSelect")->isChecked());
    EXPECT_EQ(marks(windowSession()), 0) << "deleted again when the window loads";
    EXPECT_EQ(session_.scalar("SELECT ROWID_QUERY FROM X$ORDER_LINES_REPORT").toString(), "ADMIN1")
        << "another login's mark stays";
}

}  // namespace
