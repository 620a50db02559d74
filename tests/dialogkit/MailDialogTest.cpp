// The send-files dialog driven as a person drives it, and the mail entries of Dialogkit.so.

#include "MailTestSupport.h"
#include "textbank/QtText.h"

#include "dialogkit/TFrmCustomByEmail.h"
#include "dialogkit/TfrmGifProgressEx.h"

#include "framework/LibraryBinding.h"

#include "zip/ZipPacker.h"

#include "core/TextUtils.h"
#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace dialogkit::test;
using testsupport::SmtpPeer;

namespace {

// Tests open a dialog on a folder tree, choose a node, pick rows and then look at the tasks, the
// fixture's `to` record or the letters the server received.
class MailDialog : public MailWorld {
protected:
    // The send folder of a report window: two addresses, each with a file of its own, two date
    // folders and, below one date, a folder that is never sent from.
    void layDown() {
        for (const char* a : {"a@example.org", "b@example.org"}) {
            writeFile(sendFolder / a / "Сводка.xlsx", "summary");
            writeFile(sendFolder / a / "2026-11-30" / "Баланс.xlsx", "balance");
            writeFile(sendFolder / a / "2026-12-01" / "Карты.xlsx", "cards");
            writeFile(sendFolder / a / "2026-12-01" / "old" / "Старый.xlsx", "old");
        }
    }
    // The dialog is shown without blocking, so the test goes on and can drive it. It writes
    // recipient, subject and text back into the fixture's `to`, where the tests read them.
    std::unique_ptr<dialogkit::TFrmCustomByEmail> open(const fs::path& folder, bool single) {
        auto d = std::make_unique<dialogkit::TFrmCustomByEmail>(
            QString::fromStdString(folder.string()), single, smtp, com, to, true, true);
        d->show();
        return d;
    }
    // Follows the names down from the first top-level item. An empty path gives that item itself,
    // and a name that is not found gives null.
    static QTreeWidgetItem* node(dialogkit::TFrmCustomByEmail& d, QStringList path) {
        QTreeWidgetItem* n = d.folderTree()->topLevelItem(0);
        for (const auto& name : path) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < n->childCount(); ++i)
                if (n->child(i)->text(0) == name) next = n->child(i);
            if (!next) return nullptr;
            n = next;
        }
        return n;
    }
    // Waits for the list to show `rows` rows, then clicks the first row and Ctrl-clicks the rest
    // of `picked`.
    static void pick(dialogkit::TFrmCustomByEmail& d, int rows, std::vector<int> picked) {
        auto* list = d.fileList();
        // The file list is filled in the background, so its rows may not be there when the folder
        // has just been chosen. A failed wait leaves this helper only; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return list->model()->rowCount(list->rootIndex()) == rows; }, 10000));
        for (std::size_t i = 0; i < picked.size(); ++i) {
            const QModelIndex index = list->model()->index(picked[i], 0, list->rootIndex());
            // Clicks go to the viewport, because visualRect gives viewport coordinates. The plain
            // first click drops any earlier selection, and Ctrl adds to it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton,
                              i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              list->visualRect(index).center());
        }
    }
    // Bare names make the expected lists independent of the temporary folder, while the order of
    // the files is still checked.
    static std::vector<std::string> names(const std::string& commaText) {
        std::vector<std::string> out;
        for (const auto& f : core::CommaTextToList(commaText))
            out.push_back(fs::path(f).filename().string());
        return out;
    }
};

TEST_F(MailDialog, AllAddressesMakeOneTaskPerAddressOfItsOwnAndItsDatesFiles) {
    layDown();
    auto d = open(sendFolder, false);
    EXPECT_EQ(d->currentKind(), dialogkit::TFrmCustomByEmail::AllAddresses);
    // The recipients come from the folder names here, so there is no recipient to edit.
    EXPECT_FALSE(d->recipientBar()->isVisible());
    EXPECT_FALSE(d->sendButton()->isEnabled());
    // The two rows are the address folders; without a picked row there is nothing to send.
    pick(*d, 2, {0, 1});
    EXPECT_TRUE(d->sendButton()->isEnabled());
    const auto tasks = d->BuildTasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].first, "a@example.org");
    EXPECT_EQ(tasks[1].first, "b@example.org");
    // The address's own file comes first, then the date folders in order. Старый.xlsx lies one
    // level deeper, in old, and is left out.
    EXPECT_EQ(names(tasks[0].second.text()),
              (std::vector<std::string>{"Сводка.xlsx", "Баланс.xlsx", "Карты.xlsx"}));
}

TEST_F(MailDialog, AnAddressOrADateSendsWhatIsPickedToTheRecipient) {
    layDown();
    auto d = open(sendFolder, false);
    d->folderTree()->setCurrentItem(node(*d, {"a@example.org"}));
    EXPECT_EQ(d->currentKind(), dialogkit::TFrmCustomByEmail::Address);
    EXPECT_EQ(d->recipientEdit()->text(), "a@example.org");
    EXPECT_EQ(to.to, "a@example.org");  // the caller's record follows
    // Folders first, then files: 2026-11-30, 2026-12-01, Сводка.xlsx.
    pick(*d, 3, {0, 2});
    // A picked date folder stands for the files in it, so 2026-11-30 yields Баланс.xlsx.
    // Карты.xlsx is missing because 2026-12-01 was not picked. The address's own file leads,
    // although its row was clicked last.
    EXPECT_EQ(names(d->BuildTasks().at(0).second.text()),
              (std::vector<std::string>{"Сводка.xlsx", "Баланс.xlsx"}));

    // Moving to a date of another address replaces the recipient, which is taken from the address
    // folder above the date.
    d->folderTree()->setCurrentItem(node(*d, {"b@example.org", "2026-12-01"}));
    EXPECT_EQ(d->currentKind(), dialogkit::TFrmCustomByEmail::Date);
    EXPECT_EQ(d->recipientEdit()->text(), "b@example.org");
    pick(*d, 1, {0});
    // The person edits the recipient: a typed blank is dropped.
    d->recipientEdit()->clear();
    QTest::keyClicks(d->recipientEdit(), "x@y.z ");
    QTest::keyClick(d->recipientEdit(), Qt::Key_Space);
    EXPECT_EQ(d->recipientEdit()->text(), "x@y.z");
    const auto tasks = d->BuildTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].first, "x@y.z");
    EXPECT_EQ(names(tasks[0].second.text()), (std::vector<std::string>{"Карты.xlsx"}));

    // The text is sent as one key event, since keyClicks handles plain ASCII characters only. It
    // is added to the subject already in the field, so the record ends up with both parts.
    QTest::sendKeyEvent(QTest::Click, d->subjectEdit(), Qt::Key_unknown, QString(" за декабрь"),
                        Qt::NoModifier);
    EXPECT_EQ(to.subject, "Отчёты за декабрь");
    d->bodyEdit()->setPlainText("Строка 1\nСтрока 2");
    // The record keeps the body as comma text with one item per line, not with line breaks.
    EXPECT_EQ(core::CommaTextToList(to.text), (std::vector<std::string>{"Строка 1", "Строка 2"}));

    // Deeper folders are shown, never sent from.
    d->folderTree()->setCurrentItem(node(*d, {"b@example.org", "2026-12-01", "old"}));
    EXPECT_EQ(d->currentKind(), dialogkit::TFrmCustomByEmail::Other);
    EXPECT_TRUE(d->otherFolderView()->isVisible());
    EXPECT_FALSE(d->sendButton()->isEnabled());
    EXPECT_TRUE(d->BuildTasks().empty());
}

TEST_F(MailDialog, SingleAddressModeAndTheListsKeys) {
    layDown();
    // The opened folder is itself the address here, so its own name gives the recipient without a
    // node being chosen.
    auto d = open(sendFolder / "a@example.org", true);
    EXPECT_EQ(d->currentKind(), dialogkit::TFrmCustomByEmail::Address);
    EXPECT_EQ(d->recipientEdit()->text(), "a@example.org");
    // Row 0 is selected first, so that Down has a known start and leads to row 1.
    pick(*d, 3, {0});
    // Only the arrows move in the list; other keys change nothing.
    QTest::keyClick(d->fileList(), Qt::Key_Down);
    EXPECT_EQ(d->fileList()->currentIndex().row(), 1);
    QTest::keyClick(d->fileList(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d->fileList(), Qt::Key_End);
    // Ctrl+A would have made this 3, and End would have moved to the last row. Selecting
    // everything is left to the action below.
    EXPECT_EQ(d->fileList()->selectionModel()->selectedRows().size(), 1);
    d->selectAllAction()->trigger();
    EXPECT_EQ(d->fileList()->selectionModel()->selectedRows().size(), 3);
    // Inverting a full selection leaves nothing picked, which must also disable the send button.
    d->invertAction()->trigger();
    EXPECT_EQ(d->fileList()->selectionModel()->selectedRows().size(), 0);
    EXPECT_FALSE(d->sendButton()->isEnabled());
}

TEST_F(MailDialog, SendStartsTheSenderAndTheListDropsWhatWent) {
    REQUIRE_SMTP_PEER();
    layDown();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    auto d = open(sendFolder, false);
    d->folderTree()->setCurrentItem(node(*d, {"a@example.org", "2026-12-01"}));
    pick(*d, 1, {0});
    keepPicture(d.get(), "dialogkit-mail-dialog");
    QTest::mouseClick(d->sendButton(), Qt::LeftButton);
    // The dialog hands out no pointer to the sender's window, so it is searched for among the
    // top-level windows. QPointer turns null if the window is deleted in the meantime.
    QPointer<dialogkit::TfrmGifProgressEx> log;
    for (auto* w : QApplication::topLevelWidgets())
        if (auto* l = dynamic_cast<dialogkit::TfrmGifProgressEx*>(w)) log = l;
    ASSERT_FALSE(log.isNull());
    // Sending runs on after the click returns; the letter may be examined once the sender has
    // finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->isFinished(); }, 60000));
    ASSERT_EQ(peer.received().size(), 1u);
    EXPECT_EQ(peer.received()[0].recipients, (std::vector<std::string>{"a@example.org"}));
    EXPECT_TRUE(fs::exists(trashed("Карты.xlsx")));
    // The sent file has moved to the trash, and the list notices that with a delay, so its empty
    // state is waited for.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return d->fileList()->model()->rowCount(d->fileList()->rootIndex()) == 0; }, 10000));
    log->close();
}

// A letter without a subject or a text goes only after a Yes; it carries the picked report in
// an archive named after it, under its bare name, from the sender's name.
TEST_F(MailDialog, AnEmptySubjectOrTextAsksBeforeTheLetterGoes) {
    // One dialog and one picked row serve all four cases. The three answered No must leave the
    // dialog ready for another try, and the last one sends.
    REQUIRE_SMTP_PEER();
    layDown();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    auto d = open(sendFolder, false);
    d->folderTree()->setCurrentItem(node(*d, {"a@example.org", "2026-12-01"}));
    pick(*d, 1, {0});
    // Null means that no sender has started. The cast gives both return statements the same type,
    // which the deduced return type requires.
    auto senderWindow = [] {
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* l = dynamic_cast<dialogkit::TfrmGifProgressEx*>(w)) return l;
        return static_cast<dialogkit::TfrmGifProgressEx*>(nullptr);
    };
    // The second body is two blanks and counts as no text. The last two rows differ in the answer
    // alone, so the answer decides whether the letter goes.
    const struct {
        const char* subject;
        const char* body;
        const char* question;  // none: the letter goes unasked
        bool yes;
    } cases[] = {
        {"", "Отчёты во вложении.", "В письме нет темы. Отправить его?", false},
        {"Отчёты", "  ", "В письме нет текста. Отправить его?", false},
        {"", "", "В письме нет ни темы, ни текста. Отправить его?", false},
        {"", "", "В письме нет ни темы, ни текста. Отправить его?", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + "|" + c.body);
        // Typed as a person types, Cyrillic included.
        auto type = [](QWidget* edit, const char* text) {
            // Nothing is typed for an empty text; the field stays as clear() left it.
            if (*text)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUtf8(text),
                                    Qt::NoModifier);
        };
        d->subjectEdit()->clear();
        type(d->subjectEdit(), c.subject);
        d->bodyEdit()->clear();
        type(d->bodyEdit(), c.body);
        // Counting before the click proves that this very click asked one question, not an earlier
        // case.
        const std::size_t asked = messages.boxes->questions.size();
        // The answer has to be ready before the click, because the question is put while the click
        // is being handled.
        messages.boxes->answers = {c.yes};
        QTest::mouseClick(d->sendButton(), Qt::LeftButton);
        ASSERT_EQ(messages.boxes->questions.size(), asked + 1);
        EXPECT_EQ(messages.boxes->questions.back().text, c.question);
        EXPECT_EQ(senderWindow() != nullptr, c.yes) << "the sender starts on Yes only";
    }
    // Only the last case answered Yes, so this is the window it started.
    QPointer<dialogkit::TfrmGifProgressEx> log = senderWindow();
    ASSERT_FALSE(log.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->isFinished(); }, 60000));
    ASSERT_EQ(peer.received().size(), 1u);
    const ReadLetter letter = readLetter(peer.received()[0].data);
    // Yes sends the letter as it is: the subject stays empty and no substitute is filled in.
    EXPECT_EQ(letter.subject, "");
    EXPECT_EQ(letter.fromName, "Отдел отчётов");
    // The archive takes its name from the picked report: Карты.xlsx goes out as Карты.zip.
    EXPECT_EQ(letter.fileNames, std::vector<std::string>{"Карты.zip"});
    ASSERT_EQ(letter.attachments.size(), 1u);
    const fs::path received = root / "received.zip";
    // The attachment is written to disk because the archive is listed from a path. Its single
    // entry has to be the bare file name, without the address or date folder.
    writeFile(received, letter.attachments[0]);
    std::vector<std::string> entries;
    for (const auto& e : zipfile::listEntries(received)) entries.push_back(e.name);
    EXPECT_EQ(entries, std::vector<std::string>{"Карты.xlsx"});
    log->close();
}

TEST_F(MailDialog, ClosingTheDialogWhileTheSenderRunsIsSafe) {
    REQUIRE_SMTP_PEER();
    layDown();
    SmtpPeer peer(SmtpPeer::Mode::Plain);
    connectTo(peer);
    // Two addresses mean two letters. The interval holds the second one back, so the sender is
    // still at work when the dialog is destroyed.
    localSettings().SetSessionInterval(60);
    auto d = open(sendFolder, false);
    pick(*d, 2, {0, 1});
    QTest::mouseClick(d->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.received().size() == 1u; }, 30000));
    d.reset();  // the person leaves the dialog; the sender goes on
    // The search comes after the dialog is gone, which shows that the sender's window does not
    // belong to it.
    QPointer<dialogkit::TfrmGifProgressEx> log;
    for (auto* w : QApplication::topLevelWidgets())
        if (auto* l = dynamic_cast<dialogkit::TfrmGifProgressEx*>(w)) log = l;
    ASSERT_FALSE(log.isNull());
    // Cancelling a running sender asks first; the prepared Yes lets it stop.
    messages.boxes->answers = {true};
    QTest::mouseClick(log->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->isFinished(); }, 30000));
    log->close();
}

TEST_F(MailDialog, EntriesAreExportedAndTheDialogRunsModally) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    // Entries are looked up by name at run time, so a missing export would not show when the
    // program is built.
    for (const char* entry :
         {"_RunMailSender", "_RunMailSenderEx", "_DlgSendingFilesByEMail",
          "_DlgSendingFilesByEMail_A", "_GetIntSendFilesByEMail", "_GetIntSendFilesByEMail_A"})
        EXPECT_NE(framework::Dialogkit().find(entry), nullptr) << entry;
    layDown();
    bool shown = false;
    // The dialog call below blocks until the dialog closes, so the checks are registered first and
    // run from inside it. Closing the window there is what lets the call return, and `shown`
    // proves that the checks ran at all.
    whenModal([&](QWidget* w) {
        shown = w->windowTitle() == textbank::qs(textbank::rstrDkMailDlgCaption);
        auto* pack = w->findChild<QCheckBox*>();
        // The box has to follow the false passed to the entry for packing.
        EXPECT_FALSE(pack->isChecked());
        w->close();
    });
    framework::_DlgSendingFilesByEMail_A(sendFolder.string(), false, smtp, com, to, false, true);
    EXPECT_TRUE(shown);
}

}  // namespace
