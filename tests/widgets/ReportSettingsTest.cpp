/*
 * Drives a report settings panel and the frame inside it as a user and a host program would, and
 * compares what the frame reports back. Static printer and dialog sources are replaced before the
 * panel is built and cleared when the test ends, so neither reaches into the next test. The
 * fixture's handlers write each notification and its sender into two parallel lists. Tests act
 * through setters or simulated mouse and keyboard input and then compare the frame's state, the
 * panel's height or the recorded order.
 */
#include "WidgetTestSupport.h"

#include "widgets/CatalogueSources.h"
#include "widgets/FileDialogService.h"
#include "widgets/TQMVSources.h"
#include "widgets/TQMVSourcesReference.h"
#include "widgets/TReportSettings.h"

#include "textbank/ComLanguages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace widgets;
using widgets::test::ScriptedMessages;
using widgets::test::TestWindow;

namespace {

// The last member is the index of the default printer: 1 picks Hall, and -1 goes with an empty
// list.
PrinterChoice twoPrinters() { return {true, {"Office", "Hall"}, 1}; }
PrinterChoice noPrinters() { return {true, {}, -1}; }

// Takes the printer source as a parameter because googletest default-constructs the fixture: the
// default argument gives two printers, and a derived fixture passes another function.
struct SettingsFixture : ::testing::Test {
    explicit SettingsFixture(PrinterChoice (*printers)() = twoPrinters) {
        // Both services are static, so they are put in place before the panel exists and its
        // construction already sees the scripted ones.
        TSettingsFrame::setPrinterSource(printers);
        FileDialogService::setInstance(&dialogs);
        panel = window.add<TReportSettings>();
        frame = panel->frame();
        frame->OnChangeMode = [this](QObject* s) { events.push_back("mode"); senders.push_back(s); };
        frame->OnSettingsChange = [this](QObject* s) { events.push_back("settings"); senders.push_back(s); };
        frame->OnAutoPrintChange = [this](QObject* s) { events.push_back("print"); senders.push_back(s); };
        frame->OnCurrentRecChange = [this](QObject* s) { events.push_back("record"); senders.push_back(s); };
        window.showActive();
    }
    ~SettingsFixture() override {
        // A destructor body runs before the members go, so the static pointer is cleared while
        // dialogs still exists.
        TSettingsFrame::setPrinterSource(nullptr);
        FileDialogService::setInstance(nullptr);
    }
    QStringList modeNames() const {
        QStringList names;
        for (QRadioButton* b : frame->modeButtons()) names << b->text();
        return names;
    }
    // Types the name as key events instead of calling setCurrentEmail, so that the line's own
    // filter and its Return handling take part. Selecting all first makes the new name replace the
    // old one.
    void typeAddressee(const QString& name) {
        QLineEdit* line = frame->addresseeCombo()->lineEdit();
        widgets::test::focus(line);
        line->selectAll();
        QTest::keyClicks(line, name);
        QTest::keyClick(line, Qt::Key_Return);
    }

    ScriptedMessages messages;
    ScriptedFileDialogService dialogs;
    TestWindow window;
    // Plain pointers: the window owns the panel as its Qt child, and the frame is reached through
    // the panel.
    TReportSettings* panel;
    TSettingsFrame* frame;
    std::vector<std::string> events;
    std::vector<QObject*> senders;
};

struct NoPrinterFixture : SettingsFixture {
    NoPrinterFixture() : SettingsFixture(noPrinters) {}
};

}  // namespace

TEST_F(SettingsFixture, ModeListAndMode) {
    EXPECT_EQ(modeNames(), QStringList({"Просмотр", "Сохранение в файл", "Отправка по почте"}));
    // Preview remains when the list is empty, so there is still a mode to choose.
    frame->setModeList({});
    EXPECT_EQ(modeNames(), QStringList({"Просмотр"}));
    EXPECT_EQ(frame->Mode(), TRepMode::rmdPreview);
    EXPECT_TRUE(events.empty()) << "the mode did not change";

    // Preview is not in this list, so the frame moves to the first listed mode, Save, and reports
    // the mode before the settings.
    frame->setModeList({TRepMode::rmdSave, TRepMode::rmdByEmail});
    EXPECT_EQ(frame->Mode(), TRepMode::rmdSave);
    EXPECT_TRUE(panel->GetSaveMode());
    EXPECT_EQ(events, (std::vector<std::string>{"mode", "settings"}));
    EXPECT_EQ(senders.front(), panel) << "the panel is the sender";
    EXPECT_EQ(frame->shortModeLabel()->text(), "Сохранение в файл");

    events.clear();
    frame->setRepMode(TRepMode::rmdPreview);
    EXPECT_EQ(modeNames().size(), 3) << "a mode outside the list joins it";
    EXPECT_TRUE(panel->GetPreviewMode());

    // Preview has joined a list of Save and mail. Button 2 still selects mail, so preview was not
    // put at the end.
    QTest::mouseClick(frame->modeButtons().at(2), Qt::LeftButton);
    EXPECT_TRUE(panel->GetByEmailMode());
    EXPECT_FALSE(panel->GetSaveMode());
}

TEST_F(SettingsFixture, FoldersAreCheckedAndKeptAsFullPaths) {
    EXPECT_TRUE(frame->setFldrSavingRep("/srv/reports"));
    EXPECT_EQ(frame->FldrSavingRep(), "/srv/reports/");
    EXPECT_FALSE(frame->setFldrSavingRep(""));
    EXPECT_FALSE(frame->setFldrSavingRep("/srv/re|ports"));
    EXPECT_EQ(frame->FldrSavingRep(), "/srv/reports/") << "a refused folder keeps the old one";
    // Each refusal shows one message: index 0 is for the empty folder, index 1 for the one with
    // the bar.
    ASSERT_EQ(messages.boxes->messages.size(), 2u);
    EXPECT_EQ(messages.boxes->messages[1].caption, "Некорректные символы");
    EXPECT_EQ(messages.boxes->messages[1].text,
              "Каталог для сохранения отчетов:\nНекорректные символы в названии\n/srv/re|ports");

    EXPECT_TRUE(frame->setFldrSendRep("out"));
    EXPECT_EQ(frame->FldrSendRep(), QDir::current().absoluteFilePath("out") + "/");
    EXPECT_TRUE(frame->setCurrentEmail("petrov"));
    EXPECT_EQ(frame->FldrEmailAddr(), QDir::current().absoluteFilePath("out") + "/petrov");
    // The path is split at its last slash, so the send folder and the addressee both change with
    // one call.
    frame->setFldrEmailAddr("/mail/outbox/ivanov");
    EXPECT_EQ(frame->FldrSendRep(), "/mail/outbox/");
    EXPECT_EQ(frame->CurrentEmail(), "ivanov");

    widgets::test::focus(frame->saveFolderEdit());
    frame->saveFolderEdit()->end(false);
    QTest::keyClicks(frame->saveFolderEdit(), "a*b?");
    EXPECT_EQ(frame->saveFolderEdit()->text(), "/srv/reports/ab") << "invalid characters are not typed";
}

TEST_F(SettingsFixture, AddresseesRefuseEveryInvalidCharacter) {
    for (char c : std::string("\n\r \"*/:<>?[\\]|")) {
        // Each of the 14 characters stands first, in the middle and last, 42 names in all, so a
        // blank or line break at an end is refused too and not quietly trimmed.
        for (const QString& name : {QString(c) + "abc", "ab" + QString(c) + "c", "abc" + QString(c)}) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(frame->setCurrentEmail(name));
        }
    }
    EXPECT_FALSE(frame->setCurrentEmail(""));
    EXPECT_TRUE(frame->setCurrentEmail("Петров_А.В"));
}

TEST_F(SettingsFixture, TypedAddresseesKeepTenNewestFirst) {
    frame->setRepMode(TRepMode::rmdByEmail);
    frame->setUseCurrentAddress(true);
    for (int i = 1; i <= 11; ++i) typeAddressee(QString("client%1").arg(i));
    QStringList list = frame->EmailList();
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.front(), "client11");
    EXPECT_EQ(list.back(), "client2") << "the eleventh drops the oldest";

    typeAddressee("CLIENT5");
    EXPECT_EQ(frame->EmailList().size(), 10) << "the same name in other letters is no new entry";

    typeAddressee("bad name");
    EXPECT_EQ(frame->CurrentEmail(), "badname") << "a blank is not typed";

    // client7 is still listed here: the names typed since the eleventh can have pushed out client2
    // and client3 at most. Escape has to take the entry off the list and clear the current
    // addressee as well.
    QLineEdit* line = frame->addresseeCombo()->lineEdit();
    line->selectAll();
    QTest::keyClicks(line, "client7");
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_FALSE(frame->EmailList().contains("client7")) << "Escape removes the name";
    EXPECT_EQ(frame->CurrentEmail(), "");

    QStringList twenty;
    for (int i = 0; i < 20; ++i) twenty << QString("n%1").arg(i);
    // The limit of ten applies to typed names. Here 21 go in, the slash rules out bad/one, and the
    // other 20 keep their order.
    frame->setEmailList(twenty + QStringList{"bad/one"});
    EXPECT_EQ(frame->EmailList(), twenty) << "a whole list has no limit; invalid names are left out";
}

TEST_F(SettingsFixture, AutoPrintTwinsAndPrinters) {
    EXPECT_TRUE(frame->PrintersExist());
    EXPECT_EQ(frame->printerList()->currentText(), "Hall") << "the default printer";
    EXPECT_FALSE(frame->copiesField()->isEnabled());
    panel->setShortStyle(true);
    // The click lands on the short style's box. Its twin follows without a second notification, so
    // one print and one settings are all that is recorded.
    QTest::mouseClick(frame->flatAutoPrintBox(), Qt::LeftButton);
    EXPECT_TRUE(frame->AutoPrint());
    EXPECT_TRUE(frame->autoPrintBox()->isChecked()) << "the long box follows its twin";
    EXPECT_TRUE(frame->copiesField()->isEnabled());
    EXPECT_TRUE(frame->printerList()->isEnabled());
    EXPECT_EQ(events, (std::vector<std::string>{"print", "settings"}));

    // Cleared before the style changes back, so the comparison below also shows that switching the
    // style notifies nobody.
    events.clear();
    panel->setShortStyle(false);
    QTest::mouseClick(frame->currentRecordBox(), Qt::LeftButton);
    EXPECT_TRUE(frame->UseCurrentRecord());
    EXPECT_EQ(events, (std::vector<std::string>{"record", "settings"}));
}

TEST_F(NoPrinterFixture, WithoutPrintersAutoPrintCannotBeTicked) {
    EXPECT_FALSE(frame->PrintersExist());
    EXPECT_FALSE(frame->autoPrintBox()->isEnabled());
    EXPECT_FALSE(frame->flatAutoPrintBox()->isEnabled());
    // Both ways in are tried: Qt gives a disabled box no click, but the setter is not stopped by
    // that and has to refuse by itself.
    QTest::mouseClick(frame->autoPrintBox(), Qt::LeftButton);
    frame->setAutoPrint(true);
    EXPECT_FALSE(frame->AutoPrint());
    EXPECT_FALSE(frame->copiesField()->isEnabled());
    EXPECT_FALSE(frame->printerList()->isEnabled());
}

TEST_F(SettingsFixture, HeightRuleOfThePanel) {
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setBorderWidth(2);
    panel->setShortStyle(true);
    // The extra 8 is the surround at top and bottom: twice the sum of line width 2 and border
    // width 2.
    EXPECT_EQ(panel->height(), frame->shortStyleHeight() + 8);
    panel->resize(panel->width(), 400);
    EXPECT_EQ(panel->height(), frame->shortStyleHeight() + 8) << "another height is refused";

    panel->setShortStyle(false);
    const int longHeight = panel->height();
    EXPECT_EQ(longHeight, frame->longStyleHeight() + 8);
    // longHeight was taken with a delta of 0, so the 32 pixels are added in full. Going through
    // the short style and back must neither lose them nor add them twice.
    frame->setDeltaHeight(32);
    EXPECT_EQ(panel->height(), longHeight + 32);
    panel->setShortStyle(true);
    panel->setShortStyle(false);
    EXPECT_EQ(panel->height(), longHeight + 32) << "the long height keeps the delta";

    QTest::mouseClick(frame->collapseButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->ShortStyle());
    QTest::mouseClick(frame->expandButton(), Qt::LeftButton);
    EXPECT_FALSE(panel->ShortStyle());
}

// A caller's control added to the mail page stands under the page's own rows, shown only in
// that mode, and stays whole once the page grows by the delta height.
TEST_F(SettingsFixture, AnAddedControlIsTheLastRowOfItsModesPage) {
    auto* extra = new QLabel(QStringLiteral("extra"), &window);
    extra->setFixedHeight(24);
    frame->AddControl(TRepMode::rmdByEmail, extra);
    frame->setDeltaHeight(32);
    frame->setRepMode(TRepMode::rmdByEmail);
    // Lets pending layout work run before positions are compared.
    QCoreApplication::processEvents();
    QWidget* page = extra->parentWidget();
    ASSERT_TRUE(page);
    EXPECT_TRUE(extra->isVisible());
    const QRect combo = frame->addresseeCombo()->geometry();
    EXPECT_GE(extra->geometry().top(), combo.bottom()) << "below the addressee";
    EXPECT_LE(extra->geometry().bottom(), page->height()) << "inside the page";
    frame->setRepMode(TRepMode::rmdSave);
    EXPECT_FALSE(extra->isVisible());
}

TEST_F(SettingsFixture, DeltaHeightCanBeVetoedAndTopPanelsHidden) {
    std::vector<int> asked;
    // The handler gets the wished value and the resize flag by reference and can change both. For
    // 120 the flag becomes false and the delta stays 0. For 50 it is true, but the value is
    // lowered to 40, which is what gets stored. The wish is noted before that change, so asked
    // ends with 50.
    frame->OnCanReDeltaHeight = [&](QObject* sender, int& value, bool& resize) {
        EXPECT_EQ(sender, panel);
        asked.push_back(value);
        resize = value < 100;
        if (value == 50) value = 40;
    };
    frame->setDeltaHeight(120);
    EXPECT_EQ(frame->DeltaHeight(), 0);
    frame->setDeltaHeight(50);
    EXPECT_EQ(frame->DeltaHeight(), 40) << "the handler may change the value";
    EXPECT_EQ(asked, (std::vector<int>{120, 50}));

    // A height of 5 is too small and is raised to 20.
    frame->setTopPanelHeight(5);
    EXPECT_EQ(frame->TopPanelHeight(), 20);
    const int before = panel->height();
    frame->setTopPanelsVisible(false);
    EXPECT_LT(panel->height(), before);
    frame->setTopPanelsVisible(true);
    EXPECT_EQ(panel->height(), before);
}

TEST_F(SettingsFixture, AddresseeFolderUnderAnotherParentAsksFirst) {
    QTemporaryDir temp;
    const QString send = temp.filePath("send");
    const QString other = temp.filePath("other");
    QDir().mkpath(send + "/ivanov");
    QDir().mkpath(other + "/petrov");
    frame->setFldrSendRep(send);
    frame->setRepMode(TRepMode::rmdByEmail);
    frame->setUseCurrentAddress(true);

    // One folder for each of the three clicks: an addressee under the send folder, then twice the
    // same one under another parent, answered first with No and then with Yes.
    dialogs.folders = {send + "/ivanov", other + "/petrov", other + "/petrov"};
    QTest::mouseClick(frame->addresseeButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.boxes->questions.empty()) << "same parent: no question";
    EXPECT_EQ(frame->CurrentEmail(), "ivanov");
    EXPECT_EQ(dialogs.browses.back().root, send + "/");

    messages.boxes->answers = {false, true};
    QTest::mouseClick(frame->addresseeButton(), Qt::LeftButton);
    ASSERT_EQ(messages.boxes->questions.size(), 1u);
    EXPECT_EQ(messages.boxes->questions[0].caption, "Изменение каталога отправки отчетов");
    EXPECT_EQ(frame->FldrSendRep(), send + "/") << "No keeps the send folder";

    QTest::mouseClick(frame->addresseeButton(), Qt::LeftButton);
    EXPECT_EQ(frame->FldrSendRep(), other + "/");
    EXPECT_EQ(frame->CurrentEmail(), "petrov");
    EXPECT_EQ(frame->EmailList(), QStringList({"petrov", "ivanov"}));
}

TEST_F(SettingsFixture, TextsFollowTheWindowsLanguage) {
    TQMVDefSources sources;
    TQMVSourcesReference reference;
    // The table is filled while language 9 is set, and the setting moves to 25 before the frame is
    // linked. The English texts below therefore come from sources, not from the language set at
    // that moment.
    textbank::SetStartupLanguage(9);
    FillSourcesFromCatalogue(sources);
    textbank::SetStartupLanguage(25);
    reference.SetQMVSources(&sources);
    frame->AssignSourcesReference(&reference);
    EXPECT_EQ(frame->autoPrintBox()->text(), "Auto print");
    EXPECT_EQ(modeNames(), QStringList({"Preview", "Save to file", "Send by e-mail"}));
    EXPECT_EQ(frame->collapseButton()->toolTip(), "Collapse");
    EXPECT_EQ(frame->Mode(), TRepMode::rmdPreview) << "a text refresh keeps the mode";
    frame->AssignSourcesReference(nullptr);
    EXPECT_EQ(frame->autoPrintBox()->text(), "Автопечать");
}
