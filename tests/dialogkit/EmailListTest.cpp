// The e-mail list editor: the stored comma text read and written, addresses cleaned of the
// characters an address may not hold, the room the list leaves, duplicates in any letter case,
// questions before deleting, reordering by dragging, and a result only when the list changed.

#include "DialogkitTestSupport.h"

#include "dialogkit/TFrmEmailList.h"

#include "framework/DialogkitInt.h"
#include "framework/LibraryBinding.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace dialogkit::test;

namespace {

TEST(EmailList, TheCommaTextIsReadAndWrittenAndAddressesCleaned) {
    const std::pair<const char*, QStringList> read[] = {
        {" a@b.ru , c@d.ru ", {"a@b.ru", "c@d.ru"}},
        {"a@b.ru c@d.ru", {"a@b.ru", "c@d.ru"}},
        {"a@b.ru,,c@d.ru", {"a@b.ru", "", "c@d.ru"}},
        {"\"x, \"\"y\"\"\",a@b.ru,", {"x, \"y\"", "a@b.ru"}},
        {"", {}},
    };
    for (const auto& [text, entries] : read)
        EXPECT_EQ(dialogkit::readEmailList(QString::fromUtf8(text)), entries) << text;
    const std::pair<QStringList, const char*> written[] = {
        {{"a@b.ru", "c@d.ru"}, "a@b.ru,c@d.ru"},
        {{"a@b.ru", "", "c@d.ru"}, "a@b.ru,,c@d.ru"},
        {{""}, "\"\""},
        {{"x, \"y\""}, "\"x, \"\"y\"\"\""},
        {{}, ""},
    };
    for (const auto& [entries, text] : written)
        EXPECT_EQ(dialogkit::writeEmailList(entries).toStdString(), text) << text;
    const std::pair<const char*, const char*> cleaned[] = {
        {"  a@b.ru  ", "a@b.ru"},
        {"a b@c.ru", "ab@c.ru"},
        {"\"x\"*,/:<>?[\\]|@y.ru\r\n", "x@y.ru"},
        {" , ", ""},
    };
    for (auto [typed, clean] : cleaned)
        EXPECT_EQ(dialogkit::cleanEmailAddress(QString::fromUtf8(typed)).toStdString(), clean)
            << typed;
    EXPECT_EQ(dialogkit::emailRoom({}, 100), 100);
    EXPECT_EQ(dialogkit::emailRoom({"a@b.ru", "c@d.ru"}, 100), 86);
    EXPECT_EQ(dialogkit::emailRoom({"a@b.ru"}, 5), 0);
}

// The editor shown as the entry shows it, driven by its buttons; each item dialog typed into.
class EmailListWindow : public ::testing::Test {
protected:
    void open(const QStringList& entries, int maxLength) {
        window = std::make_unique<dialogkit::TFrmEmailList>("9900000001", entries, maxLength);
        window->show();
        list = window->list();
    }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    // Clicks Add or Change and types `text` into the item dialog in place of what it shows.
    void enter(const char* buttonName, const QString& text) {
        whenModal([text](QWidget* item) {
            auto* edit = item->findChild<QLineEdit*>("edtEMail");
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
            item->findChild<QPushButton*>("btnOK")->click();
        });
        button(buttonName)->click();
    }
    void select(int row) {
        const QRect cell = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    ScriptedMessages messages;
    std::unique_ptr<dialogkit::TFrmEmailList> window;
    QListWidget* list = nullptr;
};

// Add, Change and Delete by what the list holds: Change and Delete need a chosen entry, Clear
// an entry at all; an address listed in another letter case is chosen instead of added; a
// change to an empty text deletes the entry.
TEST_F(EmailListWindow, ButtonsFollowTheListAndDuplicatesIgnoreLetterCase) {
    open({"a@b.ru", "c@d.ru"}, 100);
    EXPECT_TRUE(button("btnAdd")->isEnabled());
    EXPECT_FALSE(button("btnChange")->isEnabled());
    EXPECT_FALSE(button("btnDelete")->isEnabled());
    EXPECT_TRUE(button("btnClear")->isEnabled());
    enter("btnAdd", "C@D.RU");
    EXPECT_EQ(window->addresses(), (QStringList{"a@b.ru", "c@d.ru"}));
    EXPECT_EQ(list->currentRow(), 1) << "the listed address is chosen";
    EXPECT_TRUE(button("btnChange")->isEnabled());
    EXPECT_TRUE(button("btnDelete")->isEnabled());
    select(0);
    enter("btnChange", "A@B.RU");
    EXPECT_EQ(window->addresses(), (QStringList{"a@b.ru", "c@d.ru"}))
        << "a change of letter case alone is not taken";
    enter("btnChange", "e f@g.ru");
    EXPECT_EQ(window->addresses(), (QStringList{"ef@g.ru", "c@d.ru"}));
    enter("btnChange", "");
    EXPECT_EQ(window->addresses(), QStringList{"c@d.ru"});
    EXPECT_EQ(list->currentRow(), 0) << "the entry now at its place";
}

// Delete and Clear ask first; No keeps the list.
TEST_F(EmailListWindow, DeleteAndClearAskFirst) {
    open({"a@b.ru", "c@d.ru", "e@f.ru"}, 100);
    select(1);
    messages.boxes->answers = {false, true};
    button("btnDelete")->click();
    EXPECT_EQ(list->count(), 3);
    button("btnDelete")->click();
    EXPECT_EQ(window->addresses(), (QStringList{"a@b.ru", "e@f.ru"}));
    EXPECT_EQ(list->currentRow(), 1) << "the entry now at its place";
    ASSERT_EQ(messages.boxes->questions.size(), 2u);
    EXPECT_EQ(messages.boxes->questions[0].text, "Удалить запись \"c@d.ru\"?");
    EXPECT_EQ(messages.boxes->questions[0].caption, "Удаление записи");
    messages.boxes->answers = {false, true};
    button("btnClear")->click();
    EXPECT_EQ(list->count(), 2);
    button("btnClear")->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(button("btnClear")->isEnabled());
    EXPECT_EQ(messages.boxes->questions.back().text,
              "Удалить все данные поля \"Электронные адреса\"?");
}

// With 100 characters and two entries of 6 (13 in all) the room is 86: an address of exactly 86
// is taken and turns Add off until an entry is deleted. One of 85 leaves no room but Add on;
// pressing it then only turns it off. A list opened without room starts with Add off.
TEST_F(EmailListWindow, AddStopsWhenTheRoomIsUsedUp) {
    const QString exact = QString(80, QLatin1Char('x')) + "@y.ru.";
    ASSERT_EQ(exact.size(), 86);
    open({"a@b.ru", "c@d.ru"}, 100);
    enter("btnAdd", exact);
    EXPECT_EQ(list->count(), 3);
    EXPECT_FALSE(button("btnAdd")->isEnabled());
    messages.boxes->answers = {true};
    button("btnDelete")->click();
    EXPECT_TRUE(button("btnAdd")->isEnabled());

    open({"a@b.ru", "c@d.ru"}, 100);
    enter("btnAdd", exact.mid(1));
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(button("btnAdd")->isEnabled());
    button("btnAdd")->click();  // no room: no dialog, only Add off
    EXPECT_FALSE(button("btnAdd")->isEnabled());

    open({QString(99, QLatin1Char('a'))}, 100);
    EXPECT_FALSE(button("btnAdd")->isEnabled());
    open({QString(98, QLatin1Char('a'))}, 100);
    EXPECT_TRUE(button("btnAdd")->isEnabled());
    enter("btnAdd", "bc");
    EXPECT_EQ(list->item(1)->text(), "b") << "one more character fits";
}

// An entry dragged onto another changes places with it; dropped where no entry lies, nothing
// moves. The drag is the view's own drag data sent as the drop events a drag makes (a real
// drag needs a window system).
TEST_F(EmailListWindow, DraggingAnEntryOntoAnotherExchangesThem) {
    open({"a@b.ru", "c@d.ru", "e@f.ru"}, 100);
    auto drag = [&](int from, QPoint to) {
        select(from);
        std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(from, 0)}));
        const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
        QDragEnterEvent enter(to, actions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(to, actions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &move);
        QDropEvent drop(to, actions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &drop);
        return move.isAccepted();
    };
    EXPECT_TRUE(drag(0, list->visualItemRect(list->item(2)).center()));
    EXPECT_EQ(window->addresses(), (QStringList{"e@f.ru", "c@d.ru", "a@b.ru"}));
    const QRect last = list->visualItemRect(list->item(2));
    EXPECT_FALSE(drag(1, QPoint(last.center().x(), last.bottom() + 20)));
    EXPECT_EQ(window->addresses(), (QStringList{"e@f.ru", "c@d.ru", "a@b.ru"}));
}

// Through the library's entry: OK with an unchanged list (its blanks at the ends trimmed) and
// Cancel answer false and keep the text; a comma and a blank between two addresses come back
// without the blank; an address added through the item dialog answers true with the new list.
TEST(EmailList, TheEntryAnswersTrueOnlyForAChangedList) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    ScriptedMessages messages;
    std::string addresses = " a@b.ru,c@d.ru ";
    whenModal([](QWidget* w) { w->findChild<QPushButton*>("btnOK")->click(); });
    EXPECT_FALSE(framework::EditEmailList(addresses, "9900000001", 100));
    messages.boxes->answers = {true};
    whenModal([](QWidget* w) {
        w->findChild<QPushButton*>("btnClear")->click();
        w->findChild<QPushButton*>("btnCancel")->click();
    });
    EXPECT_FALSE(framework::EditEmailList(addresses, "9900000001", 100));
    EXPECT_EQ(addresses, " a@b.ru,c@d.ru ");
    std::string spaced = "a@b.ru, c@d.ru";
    whenModal([](QWidget* w) { w->findChild<QPushButton*>("btnOK")->click(); });
    EXPECT_TRUE(framework::EditEmailList(spaced, "9900000001", 100));
    EXPECT_EQ(spaced, "a@b.ru,c@d.ru");
    whenModal([](QWidget* list) {
        whenModal([](QWidget* item) {
            QTest::keyClicks(item->findChild<QLineEdit*>("edtEMail"), "x y,@z.ru");
            item->findChild<QPushButton*>("btnOK")->click();
        });
        list->findChild<QPushButton*>("btnAdd")->click();
        keepPicture(list, "email-list-editor");
        list->findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_TRUE(framework::EditEmailList(addresses, "9900000001", 100));
    EXPECT_EQ(addresses, "a@b.ru,c@d.ru,xy@z.ru");
}

}  // namespace
