// The journal of acts through Pickerlib.so's GetJournalAct on the seeded acts of 2023 and 2024:
// the years, opening an act's stored file on the desktop (only a cleaned name of a document
// kind, in a private folder that goes with the dialog), the comment editor and deletion.
#include "PickerDriver.h"
#include "PickerFixture.h"

#include "core/Variant.h"
#include "db/Package.h"
#include "host/RecordingDesktopService.h"
#include "settings/LocalSettings.h"
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include <filesystem>

namespace {

using namespace pickertest;
using Strings = std::vector<std::string>;

// A fixture that adds a recording desktop to the pickers' fixture, so that opening a file is noted
// as a call and no real program starts. The tests drive the journal from a whenShown callback and
// check the database, the messages and the recorded calls afterwards.
class Journal : public Pickers {
protected:
    void SetUp() override {
        Pickers::SetUp();
        host::DesktopService::setInstance(&desktop);
    }
    void TearDown() override {
        // The service holds a pointer to a member of this fixture, so it is withdrawn before that
        // member is destroyed.
        host::DesktopService::setInstance(nullptr);
        Pickers::TearDown();
    }
    // The call returns only after the dialog is closed, so callbacks must be registered before it.
    // canDelete is the caller's right to delete acts.
    bool open(bool canDelete = true) {
        return entry<framework::TPlGetJournalAct>("GetJournalAct")(&session_, schematest::kSchema,
                                                                   canDelete);
    }
    static void select(QWidget& w, int row) {
        auto& grid = child<QTableView>(w, "DBGrid1");
        grid.setCurrentIndex(grid.model()->index(row, 0));
    }
    // The comment is read from the table and not from the dialog, which proves that a save really
    // reached the database.
    std::string comment(int act) {
        return session_
            .scalar("SELECT COMMENTS FROM TESSARON5.ACT_JOURNAL WHERE ID = :ID", {{"ID", act}})
            .toString();
    }

    host::RecordingDesktopService desktop;
};

TEST_F(Journal, ListsTheActsOfAYearLatestYearFirst) {
    Strings years, acts2024, acts2023, kinds;
    std::string caption, memo;
    whenShown("TfmJournalAct", [&](QWidget& w) {
        auto& box = child<QComboBox>(w, "cbYear");
        for (int i = 0; i < box.count(); ++i) years.push_back(box.itemText(i).toStdString());
        caption = w.windowTitle().toStdString();
        acts2024 = column(w, "ACT_NUMBER");
        kinds = column(w, "CLIENT_TYPE");
        memo = child<QPlainTextEdit>(w, "memComment").toPlainText().toStdString();
        screenshot(w, "pickerlib-journal-acts.png");
        box.setCurrentIndex(1);
        // Qt sends activated only for a choice made by the user; setCurrentIndex alone does not.
        // The signal is sent by hand so that the journal reloads for the new year.
        emit box.activated(1);
        acts2023 = column(w, "ACT_NUMBER");
        click(w, "OkBtn");
    });
    EXPECT_TRUE(open());
    EXPECT_EQ(years, (Strings{"2024", "2023"}));
    EXPECT_EQ(caption, textbank::format(textbank::rstr_JournalAct, {"2024"}));
    // Act 2 is dated at the first instant of 2024.
    EXPECT_EQ(acts2024, (Strings{"2", "3", "4"}));
    EXPECT_EQ(acts2023, Strings{"1"});
    EXPECT_EQ(kinds, (Strings{textbank::text(textbank::rstrFirm),
                              textbank::text(textbank::rstrPrivatePersonSmall),
                              textbank::text(textbank::rstrFirm)}));
    // No row was selected, so this is the comment of the first act, number 2, shown as soon as the
    // journal opens.
    EXPECT_EQ(memo, "Первая строка\nВторая строка");
}

TEST_F(Journal, OpensOnlyACleanedDocumentNameInAPrivateFolder) {
    std::vector<std::string> opened;
    std::filesystem::perms folder{};
    whenShown("TfmJournalAct", [&](QWidget& w) {
        // The three acts of 2024 cover three stored names: a plain one, one with a path, and
        // "act4.sh", which is refused. Hence two recorded calls and one message.
        for (int row : {0, 1, 2}) {
            select(w, row);
            child<QAction>(w, "actViewAct").trigger();
        }
        opened.clear();
        // The files are examined while the dialog is still open, because their folder is removed
        // when it closes.
        for (const auto& c : desktop.calls()) {
            opened.push_back(c.path);
            QFile f(QString::fromStdString(c.path));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << c.path;
            EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther),
                      QFile::Permissions());
            folder =
                std::filesystem::status(std::filesystem::path(c.path).parent_path()).permissions();
        }
        click(w, "OkBtn");
    });
    EXPECT_TRUE(open());
    ASSERT_EQ(opened.size(), 2u);
    const std::filesystem::path first(opened[0]), second(opened[1]);
    // The stored name cleaned as every file name of the system (blanks become "_").
    EXPECT_EQ(first.filename().string(), "Акт_2.xlsx");
    // A stored name with a path keeps only its last part, in the same private folder.
    EXPECT_EQ(second.filename().string(), "Акт_3.pdf");
    EXPECT_EQ(first.parent_path(), second.parent_path());
    // Masking with the group and other bits leaves only what must be zero, so the check does not
    // depend on the owner's own rights.
    EXPECT_EQ(folder & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // A stored file that is no document is refused; the folder goes with the dialog.
    EXPECT_EQ(errors(), Strings{textbank::format(textbank::rstr_msg_FileKindRefused, {"act4.sh"})});
    EXPECT_FALSE(std::filesystem::exists(first.parent_path()));
}

TEST_F(Journal, TheCommentIsEditedAndARefusedSaveSaysSo) {
    std::string memo;
    whenShown("TfmJournalAct", [&](QWidget& w) {
        select(w, 1);
        // The editor opens from inside the journal, so its callback is registered inside the
        // journal's callback, just before the action that opens it.
        whenShown("TfmUpdComment", [](QWidget& editor) {
            auto& text = child<QPlainTextEdit>(editor, "memComment");
            text.setPlainText(QString(600, QChar('x')));
            // The editor keeps at most 500 characters: 600 are put in and 500 remain. The next
            // setPlainText replaces them, so only the short comment is saved.
            EXPECT_EQ(text.toPlainText().size(), 500);
            text.setPlainText("Новый комментарий");
            click(editor, "OkBtn");
        });
        child<QAction>(w, "actEditComment").trigger();
        // The journal's own comment box is read after the editor closes, which shows that it was
        // refreshed and not left with the old text.
        memo = child<QPlainTextEdit>(w, "memComment").toPlainText().toStdString();
        // The act disappears under the editor: the save fails and says so.
        exec("DELETE FROM TESSARON5.ACT_JOURNAL WHERE ID = 4");
        select(w, 2);
        // OK is pressed without changing the text, and the save is still attempted. Act 4, in row
        // 2, no longer exists by then, so the failure message appears.
        whenShown("TfmUpdComment", [](QWidget& editor) { click(editor, "OkBtn"); });
        child<QAction>(w, "actEditComment").trigger();
        click(w, "OkBtn");
    });
    EXPECT_TRUE(open());
    EXPECT_EQ(memo, "Новый комментарий");
    EXPECT_EQ(comment(3), "Новый комментарий");
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstr_msg_SaveCommentFailed)});
}

TEST_F(Journal, DeletingMovesToTheNeighbourAndNeedsTheRight) {
    bool deleteEnabled = true;
    whenShown("TfmJournalAct", [&](QWidget& w) {
        deleteEnabled = child<QAction>(w, "actDeleteAct").isEnabled();
        click(w, "OkBtn");
    });
    EXPECT_TRUE(open(false));
    EXPECT_FALSE(deleteEnabled);

    Strings after;
    std::string current;
    // The answers are used up in order, one per delete action: no for act 4, yes for act 4, yes
    // for act 2. A further action would need a further answer.
    messages.recorder->answers = {false, true, true};
    whenShown("TfmJournalAct", [&](QWidget& w) {
        select(w, 2);
        child<QAction>(w, "actDeleteAct").trigger();  // answered no
        select(w, 2);
        child<QAction>(w, "actDeleteAct").trigger();  // the last act: the one before follows
        // Both values are read before the next step changes the data. Act 4 was in the last row,
        // so there is no following act and the current record becomes act 3.
        after = column(w, "ACT_NUMBER");
        current = gridData(w).fieldByName("ACT_NUMBER").asString();
        // An act already gone cannot be deleted: the journal stays as it was.
        exec("DELETE FROM TESSARON5.ACT_JOURNAL WHERE ID = 2");
        // Row 0 still shows act 2, although it has just been removed from the table behind the
        // dialog's back. The question is asked as usual, and only the deletion itself fails.
        select(w, 0);
        child<QAction>(w, "actDeleteAct").trigger();
        click(w, "OkBtn");
    });
    EXPECT_TRUE(open(true));
    EXPECT_EQ(after, (Strings{"2", "3"}));
    EXPECT_EQ(current, "3");
    EXPECT_EQ(messages.recorder->questions.size(), 3u);
    EXPECT_EQ(messages.recorder->questions[0].text,
              textbank::format(textbank::rstrDeleteActFromJournal, {"4"}));
    EXPECT_EQ(errors(), Strings{textbank::text(textbank::rstr_msg_DeleteFailed)});
    EXPECT_TRUE(session_.scalar("SELECT ID FROM TESSARON5.ACT_JOURNAL WHERE ID = 4").isNull());
}

// The journal of a year from the card reports' workbook, as the desktop was asked to show it.
TEST_F(Journal, TheJournalOfAYearIsAWorkbookOfItsActs) {
    // The report is built from a template, so the template folder has to be set before the action
    // that creates the workbook.
    settings::LocalSettings::forCurrentProgram().SetRepTmpltFldr(std::string(TESS_BIN_DIR) + "/ReportTemplates");
    db::Package param(&session_, nullptr, "ParamPack", "TESSARON5.PARAM_PACK");
    // The firm's name is read from the database, so the expected cell A3 follows the seeded data.
    const std::string firm = param.execCursor("INF_EMITENT").value(0, "FIRM_NAME").toString();
    std::vector<std::string> books;
    whenShown("TfmJournalAct", [&](QWidget& w) {
        auto& box = child<QComboBox>(w, "cbYear");
        for (int index : {0, 1}) {
            box.setCurrentIndex(index);
            emit box.activated(index);
            // Clearing the recorder before each report makes calls()[0] the workbook of the
            // current year and not that of the previous pass.
            desktop.clear();
            child<QAction>(w, "actJournalOfYear").trigger();
            // An empty path is stored when nothing was opened, which keeps books[0] for 2024 and
            // books[1] for 2023 even if one report fails.
            books.push_back(desktop.calls().empty() ? std::string() : desktop.calls()[0].path);
        }
        click(w, "OkBtn");
    });
    EXPECT_TRUE(open());
    EXPECT_EQ(errors(), Strings{});
    ASSERT_EQ(books.size(), 2u);
    auto cell = [](const std::string& book, const char* address) {
        sheet::Workbook workbook = sheet::Workbook::open(book);
        const sheet::Worksheet* ws = workbook.findSheet("ActJournal");
        const auto ref = sheet::CellRef::parse(address);
        // A missing sheet or an unreadable address gives a text that equals no expected value, so
        // the check fails with a message instead of using a null pointer.
        if (!ws || !ref) return std::string("(no cell)");
        return ws->displayText(ref->row, ref->column);
    };
    const std::string amount =
        textbank::text(textbank::rstrCardsCount) + ", " + textbank::text(textbank::rstr_msg_Items);
    // The acts of 2024 by number; the one at the first instant of the year is 2024's only, and
    // a comment's Windows line breaks become single line feeds.
    const std::pair<const char*, std::string> year2024[] = {
        {"A1", "Журнал актов за 2024 год"},
        {"A3", firm},
        {"A5", "Номер"},
        {"B5", "Дата выдачи"},
        {"C5", "Наименование организации"},
        {"E5", amount},
        {"F5", "Комментарий"},
        {"A6", "2"},
        {"B6", "01.01.2024"},
        {"C6", "2"},
        {"D6", "Фирма 2"},
        {"E6", "1"},
        {"F6", "Первая строка\nВторая строка"},
        {"A7", "3"},
        {"B7", "05.02.2024"},
        {"D7", "Частное лицо 1"},
        {"E7", "2"},
        {"F7", ""},
        {"A8", "4"},
        {"D8", "Фирма 3"},
        {"E8", "5"},
        {"A9", ""},
    };
    for (const auto& [address, expected] : year2024)
        EXPECT_EQ(cell(books[0], address), expected) << "2024 " << address;
    // Only act 1 belongs to 2023. The empty A7 shows that act 2, dated 01.01.2024, is not counted
    // in the earlier year as well.
    const std::pair<const char*, std::string> year2023[] = {
        {"A1", "Журнал актов за 2023 год"},
        {"A6", "1"},
        {"B6", "14.11.2023"},
        {"F6", "Выданы карты"},
        {"A7", ""},
    };
    for (const auto& [address, expected] : year2023)
        EXPECT_EQ(cell(books[1], address), expected) << "2023 " << address;
}

}  // namespace
