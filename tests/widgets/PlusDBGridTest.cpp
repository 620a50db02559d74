// The marking grid over an in-memory list: the mark engine driven by keys and clicks as a user
// drives it, the marks' colours, keyboard resizing and the incremental search.
#include "WidgetTestSupport.h"

#include "widgets/MarkIdentities.h"
#include "widgets/TPlusDBGrid.h"
#include "widgets/TVirtualKeys.h"
#include "widgets/TfmColumnView.h"

#include "data/DataSetModel.h"
#include "data/MemTable.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace widgets;
using widgets::test::ScriptedMessages;
using widgets::test::TestWindow;

namespace {

// The names stand in alphabetical order and each begins differently, so a sort by name follows the
// IDs and two typed letters find one record. The name at index i belongs to the record with ID i +
// 1: "Жасмин" at index 5 is ID 6.
const char* const kNames[] = {"Альфа",  "Бета", "Вега", "Гамма",  "Дельта",
                              "Жасмин", "Заря", "Икар", "Каскад", "Лотос"};

// Tests share a window, a grid and a ten-record list, built anew for each test. Members are
// destroyed in reverse order of declaration, so the window goes before the list its grid was
// given; keep the list declared above the window.
struct GridFixture : ::testing::Test {
    GridFixture() {
        list.addFieldDef({"ID", data::FieldType::Integer});
        list.addFieldDef({"NAME", data::FieldType::String, 40});
        list.addFieldDef({"PHOTO", data::FieldType::Bytes});
        list.open();
        // IDs run from 1 to 10 in the order of appending, so in the unsorted, undeleted list the
        // ID, the record number and the row index plus one are the same number. The helpers and
        // most expectations below rely on this. PHOTO gets no value, which is why its text is
        // empty in a mark.
        for (int i = 0; i < 10; ++i) list.appendRecord({i + 1, kNames[i]});
        list.first();
        grid = window.add<TPlusDBGrid>();
        grid->setDataSet(&list);
        // Both events are assigned here to count marking steps. Tests of marking in one step must
        // set them to nullptr again, because an assigned event makes the keypad work record by
        // record.
        grid->Mark().OnBeforeMark = [this](TPlusDBGridCustom*) { ++before; };
        grid->Mark().OnAfterMark = [this](TPlusDBGridCustom*) { ++after; };
        window.resize(500, 400);
        window.showActive();
        widgets::test::focus(grid);
    }
    // IDs of the marked rows, in row order.
    std::set<int> marked() const {
        // The result is built from row positions, not from the ID field, so it gives IDs only
        // while the list is in its first order with nothing deleted. A mark whose key matches no
        // record does not show here, though MarkCount still counts it.
        std::set<int> out;
        for (int row = 0; row < list.recordCount(); ++row)
            if (grid->isRowMarked(row)) out.insert(row + 1);
        return out;
    }
    // Record numbers start at 1, while the grid's rows start at 0: go(6) puts the cursor on row 5.
    void go(int id) { list.setRecNo(id); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(grid, k, mods); }
    // Qt tells the keypad's plus, minus and asterisk from the main ones only by this modifier.
    void keypad(Qt::Key k) { key(k, Qt::KeypadModifier); }
    // Types text as the keyboard would (letters beyond ASCII too).
    static void type(QWidget* w, const QString& text) {
        // The key code is that of the upper-case letter, while the text keeps the case as given:
        // "ж" is sent with the code of "Ж" and the text "ж". An editor takes its input from the
        // text, so the case typed is what the search receives.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), {});
    }

    ScriptedMessages messages;
    data::MemTable list;
    TestWindow window;
    TPlusDBGrid* grid;
    int before = 0;
    int after = 0;
};

// The three ways a mark can recognise its record: by key fields, by values, or by the list's
// bookmark.
enum class Kind { Key, Value, Bookmark };

// Key fields choose the first way; without them FindDyn chooses between values and bookmarks.
// Changing the key fields discards existing marks, so a test has to set the kind before it makes
// the marks it wants to keep.
void setKind(TPlusDBGrid* grid, Kind kind) {
    grid->Mark().setPrimaryField(kind == Kind::Key ? "ID" : "");
    grid->Mark().FindDyn = kind == Kind::Value;
}

}  // namespace

// Every key of the mark engine, for each way a mark identifies its record.
TEST_F(GridFixture, KeysMarkAndUnmarkRecordsOfEveryKind) {
    struct Case {
        const char* what;
        // Zero means no limit.
        int allowQnt;
        bool enable;
        bool refuse;  // OnCanMark refuses
        bool firstOnClear;
        // A vector and not a set, since the order matters: after {2, 7, 5} the newest mark is 5,
        // and that is where keypad minus leaves the cursor.
        std::vector<int> premarked;  // in the order they are made
        int start;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        std::set<int> marks;
        // The record number expected after the keys. Space moves one record on, so a start at 3
        // ends at 4, but it stays on the last record and also where the limit stopped the mark.
        int cursor;
        int events;  // OnBeforeMark calls (OnAfterMark the same unless said)
    };
    const Qt::KeyboardModifiers none{};
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    // Some counts are not obvious. Keypad plus with record 4 already marked expects 11 events: one
    // for the old mark and ten for the records. Keypad asterisk with limit 4 and marks {2, 3}
    // marks 1, unmarks 2 and 3, then marks 4, 5 and 6, which makes four; records 7 to 10 stay
    // unmarked but still raise events, so 10 are expected. A mark refused by OnCanMark raises
    // none, yet the cursor moves on.
    const Case cases[] = {
        {"space marks and moves on",
         0,
         true,
         false,
         false,
         {},
         3,
         {{Qt::Key_Space, none}},
         {3},
         4,
         1},
        {"space on a mark unmarks it",
         0,
         true,
         false,
         false,
         {3},
         3,
         {{Qt::Key_Space, none}},
         {},
         4,
         1},
        {"space on the last record stays",
         0,
         true,
         false,
         false,
         {},
         10,
         {{Qt::Key_Space, none}},
         {10},
         10,
         1},
        {"the limit stops the mark and the move",
         1,
         true,
         false,
         false,
         {2},
         5,
         {{Qt::Key_Space, none}},
         {2},
         5,
         1},
        {"a refused mark moves on", 0, true, true, false, {}, 5, {{Qt::Key_Space, none}}, {}, 6, 0},
        {"disabled: space does nothing",
         0,
         false,
         false,
         false,
         {},
         5,
         {{Qt::Key_Space, none}},
         {},
         5,
         0},
        {"disabled: the keypad does nothing",
         0,
         false,
         false,
         false,
         {},
         5,
         {{Qt::Key_Plus, pad}, {Qt::Key_Asterisk, pad}, {Qt::Key_Minus, pad}},
         {},
         5,
         0},
        {"keypad + marks up to the limit",
         3,
         true,
         false,
         false,
         {},
         7,
         {{Qt::Key_Plus, pad}},
         {1, 2, 3},
         4,
         3},
        {"keypad + marks all and goes to the first",
         0,
         true,
         false,
         false,
         {4},
         7,
         {{Qt::Key_Plus, pad}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         1,
         11},
        {"keypad - ends on the newest mark",
         0,
         true,
         false,
         false,
         {2, 7, 5},
         9,
         {{Qt::Key_Minus, pad}},
         {},
         5,
         3},
        {"keypad - with first-on-clear",
         0,
         true,
         false,
         true,
         {2, 7, 5},
         9,
         {{Qt::Key_Minus, pad}},
         {},
         1,
         3},
        {"keypad * inverts every mark",
         0,
         true,
         false,
         false,
         {2, 3},
         6,
         {{Qt::Key_Asterisk, pad}},
         {1, 4, 5, 6, 7, 8, 9, 10},
         10,
         10},
        {"keypad * stops marking at the limit",
         4,
         true,
         false,
         false,
         {2, 3},
         6,
         {{Qt::Key_Asterisk, pad}},
         {1, 4, 5, 6},
         10,
         10},
        {"the plain minus key is no keypad key",
         0,
         true,
         false,
         false,
         {2},
         6,
         {{Qt::Key_Minus, none}},
         {2},
         6,
         0},
    };
    // The same table runs for each kind, since what the user sees must not depend on how a mark
    // finds its record.
    for (Kind kind : {Kind::Key, Kind::Value, Kind::Bookmark}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " / kind " + std::to_string(int(kind)));
            // The grid is shared by all the cases, so the previous case's switch, limit and marks
            // are undone first. Otherwise a limit of 1 or a disabled engine would spoil the marks
            // prepared for this case.
            grid->Mark().Enable = true;
            grid->Mark().setAllowQnt(0);
            grid->ClearMark();
            setKind(grid, kind);
            for (int id : c.premarked) {
                go(id);
                grid->AddMark();
            }
            // The settings under test come after the premarks, so that neither the limit nor the
            // switch affects the preparation.
            grid->Mark().setAllowQnt(c.allowQnt);
            grid->Mark().Enable = c.enable;
            grid->Mark().FirstOnClear = c.firstOnClear;
            grid->Mark().OnCanMark = [&c](TPlusDBGridCustom*, bool& can) { can = !c.refuse; };
            // The premarks moved the cursor, so the start record is set only now, just before the
            // keys.
            go(c.start);
            // Making the premarks has raised events too; only those of the keys are to be counted.
            before = after = 0;
            for (const auto& [k, mods] : c.keys) key(k, mods);
            EXPECT_EQ(marked(), c.marks);
            EXPECT_EQ(list.recNo(), c.cursor);
            EXPECT_EQ(before, c.events);
            // The condition picks out the one case with limit 3, keypad plus, which expects 3
            // before-events and 2 after-events. The cases with limits 1 and 4 expect equal numbers
            // of both, so another case with limit 3 would need this line looked at again.
            EXPECT_EQ(after, c.events - (c.allowQnt == 3 ? 1 : 0))
                << "the mark that meets the limit has no after-event";
            // Comparing the count as well as the rows catches a mark left over that matches no
            // record, which marked() would not show.
            EXPECT_EQ(grid->MarkCount(), int(c.marks.size()));
        }
    }
}

// With no mark event assigned the keypad marks and clears in one step; what the user sees is the
// same as marking row by row.
TEST_F(GridFixture, KeypadWithoutMarkEventsActsInOneStep) {
    grid->Mark().OnBeforeMark = nullptr;
    grid->Mark().OnAfterMark = nullptr;
    for (Kind kind : {Kind::Key, Kind::Value, Kind::Bookmark}) {
        // No limit, one below the number of records, and one exactly equal to it. With 10 every
        // record gets a mark although a limit is set, so the cursor must end on the first record
        // just as without a limit.
        for (int limit : {0, 3, 10}) {
            SCOPED_TRACE(std::to_string(int(kind)) + " / limit " + std::to_string(limit));
            grid->Mark().setAllowQnt(0);
            grid->ClearMark();
            setKind(grid, kind);
            // Record 7 is marked beforehand because it lies outside {1, 2, 3}: with limit 3 it
            // must be gone afterwards, which shows that keypad plus starts from no marks rather
            // than adding to the old ones.
            go(7);
            grid->AddMark();
            grid->Mark().setAllowQnt(limit);
            keypad(Qt::Key_Plus);
            const int count = limit ? limit : 10;
            std::set<int> all;
            for (int id = 1; id <= count; ++id) all.insert(id);
            EXPECT_EQ(marked(), all);
            EXPECT_EQ(grid->MarkCount(), count);
            // With limit 3 the cursor stops at record 4, one past the last mark. With all ten
            // marked there is no such record and it goes to the first.
            EXPECT_EQ(list.recNo(), count < 10 ? count + 1 : 1);
            go(2);
            // Marks are numbered from 0 in the order they were made, and keypad plus goes from the
            // first record down, so record 2 has index 1.
            EXPECT_EQ(grid->IndexMark(), 1);
            // The cursor is taken to the last record so that, with limit 3, clearing has to move
            // it back to 3 for the check below.
            go(10);
            keypad(Qt::Key_Minus);
            EXPECT_EQ(grid->MarkCount(), 0);
            EXPECT_EQ(list.recNo(), count) << "the cursor ends on the newest mark's record";
        }
    }
}

// Keypad plus takes a whole-number key as a number: every such mark is found again by the mark
// key, whatever the number (the type's extremes too) or a key that is empty.
TEST_F(GridFixture, MarksOfWholeNumberKeysAreFoundAgain) {
    data::MemTable numbers;
    numbers.addFieldDef({"ID", data::FieldType::LargeInt});
    numbers.open();
    // The empty key comes right after 0 on purpose. If an empty value were taken as 0, Space on
    // the zero row would touch the wrong mark and one of the row checks would fail.
    const core::Variant ids[] = {core::Variant(INT64_MIN),
                                 core::Variant(std::int64_t(-7)),
                                 core::Variant(std::int64_t(0)),
                                 core::Variant(),
                                 core::Variant(std::int64_t(1'000'000'000'000)),
                                 core::Variant(INT64_MAX),
                                 core::Variant(std::int64_t(3))};
    for (const core::Variant& id : ids) numbers.appendRecord({id});
    grid->setDataSet(&numbers);
    grid->Mark().setPrimaryField("ID");
    // Without events the keypad marks in one step, and that is the path tested here.
    grid->Mark().OnBeforeMark = nullptr;
    grid->Mark().OnAfterMark = nullptr;
    keypad(Qt::Key_Plus);
    ASSERT_EQ(grid->MarkCount(), int(std::size(ids)));
    numbers.first();
    // Nothing in the loop moves the cursor by itself: Space unmarks the current record and goes on
    // to the next, so the cursor keeps pace with row. This needs the start at the first record set
    // above.
    for (int row = 0; row < int(std::size(ids)); ++row) {
        SCOPED_TRACE(ids[row].toString());
        EXPECT_TRUE(grid->isRowMarked(row));
        // A negative index would mean that no mark was found for the current record, though the
        // row was drawn as marked.
        EXPECT_GE(grid->IndexMark(), 0);
        key(Qt::Key_Space);
        EXPECT_FALSE(grid->isRowMarked(row));
    }
    EXPECT_EQ(grid->MarkCount(), 0);
    // The table is local and is destroyed at the end of this test, before the grid, so the grid
    // goes back to the fixture's list.
    grid->setDataSet(&list);
}

// Bookmark marks of a list that was opened again find no record: clearing them still works.
TEST_F(GridFixture, MarksOfAReopenedListAreClearedWithoutAnError) {
    for (int id : {2, 4}) {
        go(id);
        grid->AddMark();
    }
    // The list is refilled with equal IDs and names, so nothing but the bookmarks can tell the old
    // records from the new ones.
    list.close();
    list.open();
    for (int i = 0; i < 10; ++i) list.appendRecord({i + 1, kNames[i]});
    go(6);
    keypad(Qt::Key_Minus);
    EXPECT_EQ(grid->MarkCount(), 0);
    // Clearing would normally end on the newest mark's record, here 4. That bookmark finds nothing
    // now, so the cursor stays on 6.
    EXPECT_EQ(list.recNo(), 6);
    EXPECT_TRUE(messages.boxes->messages.empty());
}

TEST_F(GridFixture, KeypadPlusOnAnEmptyListMarksNothing) {
    list.emptyDataSet();
    keypad(Qt::Key_Plus);
    EXPECT_EQ(grid->MarkCount(), 0);
    // A list without records has record number 0, so the key must not have moved the cursor or
    // added a record.
    EXPECT_EQ(list.recNo(), 0);
}

TEST_F(GridFixture, KeyFieldsAndTheLimitKeepOrDropMarks) {
    grid->Mark().setPrimaryField("ID;NAME");
    // Five marks in rising order, so the age of a mark and its ID go together in the checks on the
    // limit.
    for (int id : {1, 3, 5, 7, 9}) {
        go(id);
        grid->AddMark();
    }
    // Both separators and the blanks around the names are accepted and brought to one form. The
    // comparison with the old names uses that form, and so the marks are kept.
    grid->Mark().setPrimaryField(" ID,NAME ");
    EXPECT_EQ(grid->MarkCount(), 5) << "the same names with a comma change nothing";
    EXPECT_EQ(grid->Mark().PrimaryField(), "ID;NAME");

    // Lowering the limit below the number of marks drops the oldest: of 1, 3, 5, 7, 9 the first
    // three go. Lifting it again afterwards brings none of them back.
    grid->Mark().setAllowQnt(2);
    EXPECT_EQ(marked(), (std::set<int>{7, 9})) << "the two newest stay";
    grid->Mark().setAllowQnt(0);
    EXPECT_EQ(grid->MarkCount(), 2);
    // Index 0 is now record 7, since the indexes close up when older marks are dropped. The texts
    // are ID, NAME and the empty PHOTO, so fields outside the key are kept too.
    EXPECT_EQ(grid->MarkRowTexts(0), (std::vector<std::string>{"7", "Заря", ""}))
        << "a mark made on a record keeps every field's text";

    // A negative limit is refused with one message box, and the former value, 0, stays in force.
    grid->Mark().setAllowQnt(-1);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_NE(messages.boxes->messages[0].text.find("MarkEnableQnt"), std::string::npos);
    EXPECT_EQ(grid->Mark().AllowQnt(), 0);

    grid->Mark().setPrimaryField("ID");
    EXPECT_EQ(grid->MarkCount(), 0) << "other key fields discard the marks";
    // With no marks left, index 0 is out of range and gives an empty list rather than an error.
    EXPECT_TRUE(grid->MarkRowTexts(0).empty());
}

// InsertMark takes key texts instead of the cursor's record: each inner list is one key, with a
// text for each key field. A key already marked is unmarked and any other is marked.
TEST_F(GridFixture, InsertMarkTogglesTheGivenKeys) {
    grid->Mark().setPrimaryField("ID");
    go(3);
    grid->AddMark();
    go(1);
    // Key 3 is marked already and is removed, key 6 is added. The cursor goes from 1 to 3 for the
    // two keys and not to the records they name.
    grid->InsertMark({{"3"}, {"6"}});
    EXPECT_EQ(marked(), (std::set<int>{6}));
    EXPECT_EQ(list.recNo(), 3) << "one record on per key";
    // A mark made from a key text knows only that key, so it has one text, whereas a mark made on
    // a record keeps one for each field.
    EXPECT_EQ(grid->MarkRowTexts(grid->MarkCount() - 1), (std::vector<std::string>{"6"}));
    // The cursor is on record 3, whose mark was just removed, so an empty call puts it back.
    grid->InsertMark({});  // the current record's key
    EXPECT_EQ(marked(), (std::set<int>{3, 6}));

    // Key texts are compared as texts: only "7" itself stands for the record whose ID is 7.
    grid->InsertMark({{"007"}, {"+7"}, {"7 "}, {"-7"}, {"7"}});
    // Two marks were there and five are added, which makes 7, but only "7" matches a record and so
    // marked() grows by one. The same call again takes all five away.
    EXPECT_EQ(marked(), (std::set<int>{3, 6, 7}));
    EXPECT_EQ(grid->MarkCount(), 7);
    grid->InsertMark({{"007"}, {"+7"}, {"7 "}, {"-7"}, {"7"}});
    EXPECT_EQ(marked(), (std::set<int>{3, 6}));
    EXPECT_EQ(grid->MarkCount(), 2);

    // The change of key fields discards marks 3 and 6, so the next check starts from none.
    grid->Mark().setPrimaryField("");
    go(8);
    // The given key "1" is ignored without key fields: the current record 8 is marked and the
    // cursor moves on to 9, as with Space.
    grid->InsertMark({{"1"}});  // without key fields: the mark key
    EXPECT_EQ(marked(), (std::set<int>{8}));
    EXPECT_EQ(list.recNo(), 9);
}

TEST_F(GridFixture, MarksSurviveResorting) {
    // Bookmarks are left out: the two kinds here recognise a record by its contents, which a new
    // order does not change.
    for (Kind kind : {Kind::Key, Kind::Value}) {
        setKind(grid, kind);
        for (int id : {2, 9}) {
            go(id);
            grid->AddMark();
        }
        list.addIndex({"BYNAME_DESC", "NAME", "", "", true});
        list.setIndexName("BYNAME_DESC");
        std::set<int> ids;
        // The IDs are read from the records here because under another index the row position no
        // longer gives the ID, so marked() cannot be used.
        for (int row = 0; row < list.recordCount(); ++row)
            if (grid->isRowMarked(row)) ids.insert(int(list.valueAt(row, 0).toInt64()));
        EXPECT_EQ(ids, (std::set<int>{2, 9})) << int(kind);
        list.setIndexName("");
        EXPECT_EQ(marked(), (std::set<int>{2, 9}));
        // Index 1 is the second mark made, record 9. The next line reads the current record, so
        // GoToMark must have moved the cursor as well as reported success.
        ASSERT_TRUE(grid->GoToMark(1));
        EXPECT_EQ(list.fieldByName("ID").asInteger(), 9);
        // The cursor is put on a record without a mark, so that a move to mark 0 would be noticed.
        // The look-up returns the NAME of that mark's record, ID 2.
        go(1);
        EXPECT_EQ(grid->GoToMarkNoMove(0, "NAME").toString(), "Бета");
        EXPECT_EQ(list.recNo(), 1) << "a look-up does not move";
        grid->Mark().setPrimaryField("NAME");  // a change of key fields clears for the next kind
        grid->ClearMark();
    }
}

TEST_F(GridFixture, AnIndicatorClickTogglesThatRowAndStays) {
    // Row index 5 is record 6. The point clicked is the centre of a small square just inside the
    // row's top left corner, worked out from the header's position for that row.
    const QRect row6(0, grid->verticalHeader()->sectionViewportPosition(5) + 2, 5, 5);
    QTest::mouseClick(grid->verticalHeader()->viewport(), Qt::LeftButton, {}, row6.center());
    EXPECT_EQ(list.recNo(), 6);
    EXPECT_EQ(marked(), (std::set<int>{6}));
    // The same point is clicked again without moving the cursor. That works only because an
    // indicator click does not go on to the next record as Space does.
    QTest::mouseClick(grid->verticalHeader()->viewport(), Qt::LeftButton, {}, row6.center());
    EXPECT_EQ(list.recNo(), 6);
    EXPECT_TRUE(marked().empty());
}

TEST_F(GridFixture, MarkedCellsTakeTheMarksColours) {
    go(4);
    grid->AddMark();
    // The handler colours the ID column in every row, so the marked row has one cell whose
    // background the event sets and one left to the mark.
    grid->OnGetCellParams = [](TPlusDBGridCustom*, data::Field* f, QFont&, QColor&, QColor& bg,
                               bool) {
        if (f->name() == "ID") bg = Qt::red;
    };
    // The cursor leaves the marked row so that the current row's own look cannot cover the mark's
    // colour; that combination is tested further down.
    go(1);
    // Pending paint and layout events have to run before the picture is taken.
    QApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    // One pixel near the cell's top right corner is read, to get the background and not a letter.
    // Cell rectangles are in logical pixels and the image in device pixels, so they agree at a
    // pixel ratio of 1.
    const auto pixel = [&](int row, int column) {
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        return image.pixelColor(r.right() - 3, r.top() + 2);
    };
    EXPECT_EQ(pixel(3, 1), grid->Mark().Color) << "a marked cell";
    EXPECT_EQ(pixel(3, 0), QColor(Qt::red)) << "a background of the cell-parameter event stays";
    EXPECT_EQ(pixel(5, 1), grid->palette().color(QPalette::Base));

    // Now the marked row is also the current one, and the whole row is highlighted. The picture
    // has to be taken again after the move.
    grid->Select().SelectAllRow = true;
    go(4);
    QApplication::processEvents();
    const QImage current = grid->viewport()->grab().toImage();
    const QRect r = grid->visualRect(grid->model()->index(3, 1));
    EXPECT_EQ(current.pixelColor(r.right() - 3, r.top() + 2), grid->Mark().Color)
        << "the mark's colour replaces the current row's";
}

TEST_F(GridFixture, AltWithCommaOrPeriodResizesTheColumn) {
    grid->ColumnActions().ResizeEnable = true;
    // The keys act on the current column, so NAME is made current first.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    const int width = grid->columnWidth(1);
    // The change is counted from the first width and not from the previous step, because the cases
    // run in order on one column: +2, then +20 with Ctrl gives 22, then -2 gives 20, and Shift
    // added to Alt leaves it at 20.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int change;
    } cases[] = {{Qt::Key_Period, Qt::AltModifier, 2},
                 {Qt::Key_Period, Qt::AltModifier | Qt::ControlModifier, 22},
                 {Qt::Key_Comma, Qt::AltModifier, 20},
                 {Qt::Key_Comma, Qt::ShiftModifier | Qt::AltModifier, 20}};
    for (const auto& c : cases) {
        key(c.key, c.mods);
        EXPECT_EQ(grid->columnWidth(1), width + c.change);
    }
    // A column may refuse resizing by itself, even though resizing is on for the grid: the width
    // stays at the 20 reached above.
    grid->Column(1).CanResize = false;
    key(Qt::Key_Period, Qt::AltModifier);
    EXPECT_EQ(grid->columnWidth(1), width + 20);
}

TEST_F(GridFixture, IncrementalSearchLocatesAndEscapeReturns) {
    // Row 1 is record 2, the record Escape has to come back to.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(grid->incEditorVisible()) << "the search is off by default";
    // A search key that cannot be carried out answers with a beep and opens nothing.
    EXPECT_EQ(messages.boxes->beeps, 1);

    grid->Search().Enable = true;
    key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(grid->incEditorVisible());
    // The pointer is used again after the editor was closed and reopened below, so the editor must
    // be hidden on closing and not destroyed.
    QLineEdit* editor = grid->incEditor();
    EXPECT_EQ(editor->geometry().width(), grid->horizontalHeader()->sectionSize(1));
    // Small letters find "Жасмин" and, below, capitals find "Каскад": the search does not depend
    // on case. The cursor moves while the text is typed, before any Enter.
    type(editor, "жа");
    EXPECT_EQ(list.fieldByName("NAME").asString(), "Жасмин");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_FALSE(grid->incEditorVisible());
    EXPECT_EQ(list.recNo(), 2) << "Escape returns to the record of before";
    EXPECT_TRUE(grid->hasFocus());

    key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    // A new search starts with an empty text, not with what was typed before Escape.
    EXPECT_TRUE(editor->text().isEmpty());
    type(editor, "КА");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(list.fieldByName("NAME").asString(), "Каскад") << "Enter stays on the found record";
    EXPECT_FALSE(grid->incEditorVisible());

    // Column 2 is PHOTO, a bytes field. The row index is the record number minus one, so only the
    // column changes.
    grid->setCurrentIndex(grid->model()->index(list.recNo() - 1, 2));
    key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(grid->incEditorVisible()) << "a field with a glyph is not searched";
}

// TESS_SCREENSHOTS=<folder> build/ci/tests/test_widgets --gtest_filter=GridFixture.Screenshot
TEST_F(GridFixture, Screenshot) {
    const char* dir = std::getenv("TESS_SCREENSHOTS");
    // Without the variable the test is skipped, so an ordinary run writes no file.
    if (!dir) GTEST_SKIP() << "TESS_SCREENSHOTS is not set";
    list.fieldByName("ID").setDisplayLabel("Код");
    list.fieldByName("NAME").setDisplayLabel("Клиент");
    list.fieldByName("PHOTO").setDisplayLabel("Фото");
    go(3);
    // Record 3 gets a PHOTO value so that the picture shows both a filled and an empty field of
    // that kind. A field is set between edit and post.
    list.edit();
    list.fieldByName("PHOTO").setValue(core::Variant(core::Bytes{1, 2, 3}));
    list.post();
    // The key field is chosen before marking, since choosing it later would discard the marks.
    grid->Mark().setPrimaryField("ID");
    for (int id : {2, 3, 7}) {
        go(id);
        grid->AddMark();
    }
    grid->Select().SelectAllRow = true;
    grid->Column(2).setImage(grid->style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    grid->horizontalHeader()->setSortIndicatorShown(true);
    grid->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    grid->horizontalHeader()->setStretchLastSection(true);
    go(5);
    grid->setCurrentIndex(grid->model()->index(4, 1));
    grid->Search().Enable = true;
    key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    // These letters bring the search to "Икар", so the picture shows the open editor with a record
    // found.
    type(grid->incEditor(), "Ик");
    QApplication::processEvents();
    window.setWindowTitle("Tickboard");
    // Saving does not create the folder, so the one named by the variable must exist.
    window.grab().save(QString(dir) + "/tickboard-grid.png");
}

// A title acts as a button: pressed, it follows the pointer, and only a release over the same
// title is a click; OnCheckButton may refuse the button with a beep.
TEST_F(GridFixture, TitleButtonsFollowThePointer) {
    int clicks = 0;
    // The handler counts clicks by reference to a local variable, so the count can be read
    // directly after each mouse action.
    grid->TitleGrid().OnBeforeTitleBtnClick = [&](TPlusDBGridCustom*, int, data::Field*,
                                                  bool& internal) {
        ++clicks;
        internal = false;
    };
    QWidget* titles = grid->horizontalHeader()->viewport();
    // Ten pixels into the title keeps clear of its borders, where the mouse serves the column's
    // width instead.
    const auto at = [&](int column) {
        return QPoint(grid->horizontalHeader()->sectionViewportPosition(column) + 10, 5);
    };
    QTest::mousePress(titles, Qt::LeftButton, {}, at(1));
    EXPECT_EQ(grid->pressedTitle(), 1);
    EXPECT_TRUE(grid->titlePressedDown());
    // The move is built by hand to state that the left button is held. The button that changed is
    // none, since nothing is pressed or released by a move; the set of held buttons is left.
    QMouseEvent away(QEvent::MouseMove, at(0), titles->mapToGlobal(at(0)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(titles, &away);
    EXPECT_FALSE(grid->titlePressedDown()) << "over another title the button is raised";
    QTest::mouseRelease(titles, Qt::LeftButton, {}, at(0));
    EXPECT_EQ(clicks, 0);
    // The release ends the press even though it was no click: -1 means that no title is pressed.
    EXPECT_EQ(grid->pressedTitle(), -1);

    QTest::mouseClick(titles, Qt::LeftButton, {}, at(1));
    EXPECT_EQ(clicks, 1);

    // Only column 1 is refused. The same click as before now leaves the count at 1 and gives one
    // beep.
    grid->OnCheckButton = [](TPlusDBGridCustom*, int col, data::Field*, bool& enabled) {
        enabled = col != 1;
    };
    QTest::mouseClick(titles, Qt::LeftButton, {}, at(1));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(messages.boxes->beeps, 1);
}

// The column chooser, opened by its key and by the corner button: it refuses to hide every
// column, keeps fixed and unrepresentable columns as they are, and asks before each change.
TEST_F(GridFixture, TheColumnChooserShowsAndHidesColumns) {
    // Each column for which the event was raised is noted, so the test can tell that the unchanged
    // column 0 was not asked about.
    std::vector<int> asked;
    grid->ColumnActions().OnChangeViewStateCol = [&](TPlusDBGridCustom*, int column, bool& can) {
        asked.push_back(column);
        can = column != 2;
    };
    bool refused = false;
    // The steps are handed over before the key is pressed, because they have to run while the
    // dialog is open. They write to refused by reference, and it is read after the key call
    // returns.
    widgets::test::whenShown<TfmColumnView>([&](TfmColumnView& d) {
        EXPECT_EQ(d.windowTitle(), "Отображаемые столбцы");
        ASSERT_EQ(d.chlboxColumns()->count(), 3);
        // With no line ticked OK leaves the dialog open, so the steps can go on in it. Inverting
        // none gives all three ticked; unticking 1 and 2 then makes exactly two changes.
        d.bbtnClear()->click();
        d.bbtnOK()->click();
        refused = d.isVisible();
        d.bbtnInvers()->click();
        EXPECT_TRUE(d.isTicked(0) && d.isTicked(1) && d.isTicked(2));
        d.setTicked(1, false);
        d.setTicked(2, false);
        d.bbtnOK()->click();
    });
    key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(refused) << "no line ticked: the dialog stays";
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "Хотя бы один столбец должен остаться видимым!");
    EXPECT_TRUE(grid->isColumnHidden(1));
    // Column 2 was unticked in the dialog, but the event set can to false for it and so it is
    // still shown.
    EXPECT_FALSE(grid->isColumnHidden(2)) << "its change was refused";
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));

    // The corner button; fixed columns and columns that may not change are greyed.
    grid->ColumnActions().FixedCols = 1;
    grid->Column(2).CanRepresent = false;
    // Qt gives no accessor for a table's corner button, so it is looked up among the grid's
    // children. The check of the parent passes over buttons that sit deeper, inside other child
    // widgets.
    QAbstractButton* corner = nullptr;
    for (auto* b : grid->findChildren<QAbstractButton*>())
        if (b->parentWidget() == grid) corner = b;
    ASSERT_NE(corner, nullptr);
    widgets::test::whenShown<TfmColumnView>([](TfmColumnView& d) {
        EXPECT_FALSE(d.chlboxColumns()->item(0)->flags() & Qt::ItemIsEnabled) << "fixed";
        EXPECT_FALSE(d.chlboxColumns()->item(2)->flags() & Qt::ItemIsEnabled) << "CanRepresent";
        // Column 1 is still unticked, as the first round hid it: the dialog takes its ticks from
        // the grid's present state.
        EXPECT_FALSE(d.isTicked(1));
        d.bbtnAll()->click();
        d.bbtnOK()->click();
    });
    // Press and release are sent apart so that the state between them can be checked. The dialog
    // opens on the release, and by the time that call returns the button is back to gesNone.
    QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(grid->gridEditorState(), TGridEditorState::gesVisible);
    QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(grid->gridEditorState(), TGridEditorState::gesNone);
    EXPECT_FALSE(grid->isColumnHidden(1));
    // The event can stop the dialog before it opens, so no modal window is left after the click.
    grid->TitleGrid().OnGridEditorClick = [](TPlusDBGridCustom*, bool& show) { show = false; };
    QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(GridFixture, RowsAreSelectedWithShiftAndCtrl) {
    grid->setMultiSelect(true);
    // Like marked(), this gives row positions plus one, which equal the IDs in the unsorted list.
    const auto selected = [&] {
        std::set<int> rows;
        for (int row = 0; row < list.recordCount(); ++row)
            if (grid->isRowSelected(row)) rows.insert(row + 1);
        return rows;
    };
    go(5);
    // The selection runs from the record where Shift was first used, 5, to the cursor. Three steps
    // down give 5 to 8, and one step up takes 8 out again.
    for (int i = 0; i < 3; ++i) key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::set<int>{5, 6, 7, 8}));
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::set<int>{5, 6, 7}));
    EXPECT_EQ(list.recNo(), 7);
    EXPECT_EQ(grid->GetSelCount(), 3);
    // Selected rows are numbered from 0, so this goes to the first of 5, 6, 7.
    grid->GotoSelection(0);
    EXPECT_EQ(list.recNo(), 5);
    key(Qt::Key_Down);
    EXPECT_TRUE(selected().empty()) << "a plain move clears the selection";

    // The row is counted from 1 here, like the record numbers, and turned into the model's index
    // by subtracting one.
    const auto click = [&](int row, Qt::KeyboardModifiers mods) {
        const QRect r = grid->visualRect(grid->model()->index(row - 1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, r.center());
    };
    click(2, {});
    EXPECT_EQ(selected(), (std::set<int>{2}));
    // Ctrl toggles single rows: from {2}, adding 4 and 9 and taking 2 away leaves {4, 9}.
    click(4, Qt::ControlModifier);
    click(9, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::set<int>{4, 9}));
    grid->ClearSelection = false;
    // With ClearSelection off a plain click still empties the selection but no longer selects the
    // clicked row. With the default setting the click on row 2 above gave {2}.
    click(3, {});
    EXPECT_TRUE(selected().empty());
    grid->SelectAll();
    EXPECT_EQ(grid->GetSelCount(), 10);
    EXPECT_EQ(list.recNo(), 3) << "selecting all stays on the record";
    // Leaving multiple selection drops what was selected, here all ten rows.
    grid->setMultiSelect(false);
    EXPECT_EQ(grid->GetSelCount(), 0);
}

TEST_F(GridFixture, FixedColumnsStayLeftOfTheCursor) {
    grid->ColumnActions().FixedCols = 1;
    grid->setCurrentIndex(grid->model()->index(2, 1));
    key(Qt::Key_Left);
    EXPECT_EQ(grid->currentIndex().column(), 1) << "Left stops at the first free column";
    // The cursor is put back on column 2 before each key, so that Ctrl+Left and Home each have to
    // move, and have to stop at column 1 instead of 0.
    grid->setCurrentIndex(grid->model()->index(2, 2));
    key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    grid->setCurrentIndex(grid->model()->index(2, 2));
    key(Qt::Key_Home);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // Column 0 is fixed, so the click takes the row from it, record 7, while the current column
    // stays on 1.
    const QRect fixed = grid->visualRect(grid->model()->index(6, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fixed.center());
    EXPECT_EQ(list.recNo(), 7) << "a click in a fixed column moves to its row";
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // The value is cut down to the number of columns less one: of three columns two can be fixed
    // at most.
    grid->ColumnActions().FixedCols = 9;
    EXPECT_EQ(grid->fixedCols(), 2) << "one column stays free";
}

TEST_F(GridFixture, HintsShowTextThatDoesNotFit) {
    QWidget* titles = grid->horizontalHeader()->viewport();
    const QRect cell = grid->visualRect(grid->model()->index(5, 1));
    grid->setColumnWidth(1, 300);
    EXPECT_TRUE(grid->truncTextHint(grid->viewport(), cell.center()).isEmpty());
    grid->setColumnWidth(1, 20);
    // The cell is measured again after the width changed, because the hint's place is compared
    // with the narrowed cell.
    const QRect narrow = grid->visualRect(grid->model()->index(5, 1));
    QRect place;
    // Row 5 is record 6, "Жасмин", which does not fit in 20 pixels. The same cell at 300 pixels
    // gave no hint.
    EXPECT_EQ(grid->truncTextHint(grid->viewport(), narrow.center(), &place), "Жасмин");
    EXPECT_EQ(place, narrow) << "the hint lies over the cell";

    const QString caption = grid->model()->headerData(1, Qt::Horizontal).toString();
    const QPoint title(grid->horizontalHeader()->sectionViewportPosition(1) + 5, 5);
    EXPECT_EQ(grid->truncTextHint(titles, title), caption);
    grid->setColumnWidth(1, 300);
    EXPECT_TRUE(grid->truncTextHint(titles, title).isEmpty());
    // A text set for the column is shown even though the title fits at 300 pixels, where the
    // title's own text gave no hint.
    grid->Column(1).Hint = "Имя клиента";
    EXPECT_EQ(grid->truncTextHint(titles, title), "Имя клиента");

    // The switch turns off all title hints, the column's own text included.
    grid->ShowTruncText = false;
    EXPECT_TRUE(grid->truncTextHint(titles, title).isEmpty());
}

// The older build's key codes: a virtual-key code with 0x2000 for Shift, 0x4000 for Ctrl and
// 0x8000 for Alt, both ways between codes and Qt's keys.
// Pictures of the titles and of the corner button: at most 16 by 16 (the corner's 10 by 16); a
// larger one is refused with an error box and the old one stays; a title with a picture begins
// with four blanks once.
TEST_F(GridFixture, TitlePicturesHaveTheirSizeChecked) {
    // The two flags say whether the picture is accepted: column for a title, corner for the corner
    // button.
    struct Case {
        QSize size;
        bool column;
        bool corner;
    };
    // Each limit is met exactly and passed by one pixel: 16 by 16 is accepted for a title, 17 by
    // 10 fails on width and 10 by 17 on height. 11 by 16 fits a title but is one pixel too wide
    // for the corner.
    const Case cases[] = {
        {{16, 16}, true, false}, {{17, 10}, false, false}, {{10, 17}, false, false},
        {{10, 16}, true, true},  {{11, 16}, true, false},  {{1, 1}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        messages.boxes->messages.clear();
        QPixmap picture(c.size);
        picture.fill(Qt::red);
        // An empty picture takes the old one away. Without this a refused picture would leave that
        // of the case before, and the checks for an empty one would fail.
        grid->Column(1).setImage({});
        grid->TitleGrid().setImage({});
        EXPECT_EQ(grid->Column(1).setImage(picture), c.column);
        EXPECT_EQ(grid->Column(1).Image().size(), c.column ? c.size : QSize(0, 0));
        EXPECT_EQ(grid->TitleGrid().setImage(picture), c.corner);
        EXPECT_EQ(grid->TitleGrid().Image().isNull(), !c.corner);
        // The column is set before the corner, so when both refuse, the messages are expected in
        // that order.
        std::vector<std::string> expected;
        if (!c.column) expected.push_back("Размер изображения не должен превышать 16х16");
        if (!c.corner) expected.push_back("Размер изображения не должен превышать 10х16");
        std::vector<std::string> shown;
        for (const auto& m : messages.boxes->messages) {
            shown.push_back(m.text);
            EXPECT_EQ(m.icon, core::MessageIcon::Error);
        }
        EXPECT_EQ(shown, expected);
    }
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    QPixmap other(8, 8);
    other.fill(Qt::blue);
    grid->Column(1).setImage(picture);
    EXPECT_FALSE(grid->Column(1).setImage(QPixmap(20, 20)));
    // Copies of a pixmap share their cache key, so equal keys mean that it is the very picture set
    // before and not merely one of the same size.
    EXPECT_EQ(grid->Column(1).Image().cacheKey(), picture.cacheKey()) << "the old one stays";
    // A second picture replaces the first, and the title must still have four blanks and not
    // eight.
    grid->Column(1).setImage(other);
    EXPECT_EQ(grid->titleCaption(1), "    NAME");
    grid->Column(1).setImage({});
    EXPECT_EQ(grid->titleCaption(1), "NAME");

    // The picture is drawn at the left of the title.
    grid->Column(1).setImage(other);
    QHeaderView* titles = grid->horizontalHeader();
    const QImage shot = titles->viewport()->grab().toImage();
    const int left = titles->sectionViewportPosition(1);
    // The picture is 8 pixels wide, so a point 4 pixels in at half the title's height falls on it
    // if it is drawn at the left and centred vertically.
    EXPECT_EQ(shot.pixelColor(left + 4, titles->height() / 2), QColor(Qt::blue));
}

// A title dragged onto another one moves its column there (no title click); the columns fixed
// at the left neither move nor take another.
TEST_F(GridFixture, ATitleDraggedOntoAnotherMovesItsColumn) {
    int clicks = 0;
    grid->TitleGrid().OnBeforeTitleBtnClick = [&](TPlusDBGridCustom*, int, data::Field*,
                                                  bool& internal) {
        ++clicks;
        internal = false;
    };
    QHeaderView* titles = grid->horizontalHeader();
    QWidget* area = titles->viewport();
    const auto at = [&](int column) {
        return QPoint(titles->sectionViewportPosition(column) + 10, 5);
    };
    // Presses on one title, moves to another and releases there, checking the label that follows
    // the pointer on the way. The caller may ask whether the label was shown; a null pointer means
    // it does not matter.
    const auto drag = [&](int from, int to, bool* shown = nullptr,
                          Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(area, button, {}, at(from));
        QMouseEvent move(QEvent::MouseMove, at(to), area->mapToGlobal(at(to)), Qt::NoButton, button,
                         {});
        QApplication::sendEvent(area, &move);
        auto* label = grid->findChild<QLabel*>("MoveColumnLabel");
        if (shown) *shown = label && label->isVisible();
        if (label && label->isVisible()) {
            // The caption is trimmed first, since a title with a picture begins with blanks; the
            // label has one blank on each side.
            EXPECT_EQ(label->text(), " " + grid->titleCaption(from).trimmed() + " ");
            EXPECT_EQ(area->cursor().shape(), Qt::BlankCursor);
        }
        QTest::mouseRelease(area, button, {}, at(to));
        // The label must be gone when the release returns, so it cannot be left to a deferred
        // deletion.
        EXPECT_EQ(grid->findChild<QLabel*>("MoveColumnLabel"), nullptr);
    };
    bool shown = false;
    // The arguments are logical columns. The shown order 0, 1, 2 becomes 1, 2, 0, so column 0
    // stands at position 2 and column 1 comes first.
    drag(0, 2, &shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(titles->visualIndex(0), 2);
    EXPECT_EQ(titles->logicalIndex(0), 1);
    EXPECT_EQ(clicks, 0) << "a move is no title click";
    EXPECT_EQ(area->cursor().shape(), Qt::ArrowCursor);

    drag(1, 1, &shown);
    EXPECT_FALSE(shown) << "over its own title nothing shows";
    EXPECT_EQ(clicks, 1) << "a press and release on one title is a click";

    // From the order 1, 2, 0 this gives 2, 1, 0, and the drag after it restores 1, 2, 0. The click
    // count stays at 1 through both.
    drag(2, 1, &shown, Qt::RightButton);  // the right button drags as the left one does
    EXPECT_TRUE(shown);
    EXPECT_EQ(titles->logicalIndex(0), 2);
    EXPECT_EQ(clicks, 1);
    drag(1, 2, nullptr, Qt::RightButton);  // and puts it back
    EXPECT_EQ(titles->logicalIndex(0), 1);

    // Fixed columns are counted by their shown position and not by their logical number, so after
    // the moves it is column 1 that is fixed.
    grid->ColumnActions().FixedCols = 1;  // the column shown first: NAME
    drag(2, 1, &shown);
    EXPECT_FALSE(shown);
    drag(1, 2);
    EXPECT_EQ(titles->logicalIndex(0), 1) << "the fixed column moves not";
    // Neither drag changed anything: column 2 is still second in the order 1, 2, 0.
    EXPECT_EQ(titles->visualIndex(2), 1);
}

// A double click on a title's right border fits the column to "W" and its widest text shown;
// without Ctrl only wider, with Ctrl narrower too. Fixed columns keep their width.
TEST_F(GridFixture, ADoubleClickOnATitleBorderFitsTheWidth) {
    QHeaderView* titles = grid->horizontalHeader();
    // The expected width is worked out with the grid's own font, so the test holds for whatever
    // font the machine has.
    const QFontMetrics metrics(grid->font());
    int widest = 0;
    for (const char* name : kNames)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(name)));
    const int fitted = metrics.horizontalAdvance(QLatin1Char('W')) + widest;
    // A point two pixels inside the title's right edge, computed at each call because the widths
    // change between cases.
    const auto border = [&](int column) {
        return QPoint(titles->sectionViewportPosition(column) + titles->sectionSize(column) - 2, 5);
    };
    // Slightly above the header's minimum, so the header does not raise the width that is set. The
    // assertion after it makes sure that the first case really has something to widen.
    const int narrow = titles->minimumSectionSize() + 2;
    ASSERT_LT(narrow, fitted);
    struct Case {
        int width;
        Qt::KeyboardModifiers mods;
        int expected;
    };
    // A narrow column grows to the fitted width. One 40 pixels too wide stays without Ctrl and
    // shrinks with it.
    const Case cases[] = {
        {narrow, {}, fitted},
        {fitted + 40, {}, fitted + 40},
        {fitted + 40, Qt::ControlModifier, fitted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        grid->setColumnWidth(1, c.width);
        QTest::mouseDClick(titles->viewport(), Qt::LeftButton, c.mods, border(1));
        EXPECT_EQ(grid->columnWidth(1), c.expected);
    }
    // The left border of a title belongs to the column before it.
    grid->setColumnWidth(1, narrow);
    QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {},
                       QPoint(titles->sectionViewportPosition(2) + 1, 5));
    EXPECT_EQ(grid->columnWidth(1), fitted);

    // Two fixed columns include column 1, so the same double click that widened it now leaves it
    // narrow.
    grid->ColumnActions().FixedCols = 2;
    grid->setColumnWidth(1, narrow);
    QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, border(1));
    EXPECT_EQ(grid->columnWidth(1), narrow);
}

// Alt+V adds a column for every field without one, after the others (with its events).
TEST_F(GridFixture, TheAddAllFieldsKeyShowsEveryField) {
    data::MemTable wide;
    for (const char* name : {"ID", "CODE", "NAME", "NOTE"}) {
        wide.addFieldDef({name, data::FieldType::String, 10});
    }
    wide.open();
    wide.appendRecord({"1", "A", "Альфа", "x"});
    // A field set invisible before the grid gets the list has no column, so the grid starts with
    // ID and NAME only.
    wide.field(1).setVisible(false);
    wide.field(3).setVisible(false);
    grid->setDataSet(&wide);
    QHeaderView* titles = grid->horizontalHeader();
    // The user's order is changed first to prove that adding columns keeps it. New ones come after
    // ID, the last one shown, and not after NAME.
    titles->moveSection(1, 0);  // NAME first
    // Goes through the titles from left to right and turns each position into its logical column,
    // so the names come in the order seen on screen.
    const auto shown = [&] {
        std::vector<std::string> out;
        for (int v = 0; v < titles->count(); ++v)
            out.push_back(grid->dataModel()->fieldOfColumn(titles->logicalIndex(v))->name());
        return out;
    };
    key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(shown(), (std::vector<std::string>{"NAME", "ID"})) << "the key is off by default";

    grid->ColumnActions().ViewFldEnable = true;
    std::vector<std::string> asked;
    // The handler reads this by reference, so the test can turn the refusal into consent without
    // assigning the event again.
    bool all = false;
    grid->ColumnActions().OnViewAllFld = [&](TPlusDBGridCustom*, bool& can) { can = all; };
    grid->ColumnActions().OnViewEachFld = [&](TPlusDBGridCustom*, data::Field* f, bool& can) {
        asked.push_back(f->name());
        can = f->name() != "CODE";
    };
    key(Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(asked.empty()) << "OnViewAllFld refused";
    all = true;
    key(Qt::Key_V, Qt::AltModifier);
    // Only fields without a column are asked about, in field order. CODE is refused and so only
    // NOTE is added.
    EXPECT_EQ(asked, (std::vector<std::string>{"CODE", "NOTE"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"NAME", "ID", "NOTE"}));
    // The local table is destroyed before the grid, so the grid must let go of it here.
    grid->setDataSet(&list);
}

// Ctrl+Delete deletes the selected rows, or else the current one, after the question, only in
// a grid that is not read-only.
TEST_F(GridFixture, CtrlDeleteDeletesTheSelectedRowsOrTheCurrentOne) {
    // Once a record is deleted its ID is no longer the row position plus one, so the IDs are read
    // from the list itself.
    const auto ids = [&] {
        std::vector<int> out;
        for (int row = 0; row < list.recordCount(); ++row)
            out.push_back(int(list.valueAt(row, 0).toInt64()));
        return out;
    };
    go(3);
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(list.recordCount(), 10) << "read-only";
    // A read-only grid does not even ask.
    EXPECT_TRUE(messages.boxes->questions.empty());

    grid->ReadOnly = false;
    // The answers are used up in order: the first press is answered no and the second yes.
    messages.boxes->answers = {false, true};
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(list.recordCount(), 10) << "answered no";
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(messages.boxes->questions.size(), 2u);
    EXPECT_EQ(messages.boxes->questions[1].text, "Удалить запись?");

    grid->setMultiSelect(true);
    // Record 3 is gone, so record number 5 is ID 6. Two steps down with Shift select IDs 6, 7 and
    // 8, the three missing from the list afterwards.
    go(5);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(grid->GetSelCount(), 3);
    messages.boxes->answers = {true};
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages.boxes->questions.back().text, "Удалить все выбранные записи?");
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 4, 5, 9, 10}));
    EXPECT_EQ(grid->GetSelCount(), 0);

    grid->ConfirmDelete = false;
    go(1);
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ids(), (std::vector<int>{2, 4, 5, 9, 10}));
    // Three questions were asked earlier, and without confirmation the last deletion adds none.
    EXPECT_EQ(messages.boxes->questions.size(), 3u);
}

// While the scroll lock is on, the grid stays where it is as the list's cursor moves; the last
// EnableScroll takes it to the cursor's row.
TEST_F(GridFixture, TheScrollLockCountsAndResynchronises) {
    go(2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // The lock is taken twice, so one EnableScroll leaves it on and the move to 9 is still not
    // followed. The second one lets the grid catch up from row 1 to row 8.
    grid->DisableScroll();
    grid->DisableScroll();
    go(8);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    grid->EnableScroll();
    EXPECT_TRUE(grid->ScrollDisabled());
    go(9);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    grid->EnableScroll();
    EXPECT_FALSE(grid->ScrollDisabled());
    EXPECT_EQ(grid->currentIndex().row(), 8);
    // An extra call must not be stored up: a later DisableScroll would otherwise have no effect.
    grid->EnableScroll();
    EXPECT_FALSE(grid->ScrollDisabled()) << "the count does not go below zero";
    go(4);
    EXPECT_EQ(grid->currentIndex().row(), 3);
}

TEST(VirtualKeys, CodesAndKeysMeet) {
    // One key in its three forms: the enumeration member, the numeric code, and Qt's key with its
    // modifiers.
    struct Case {
        TVirtualKeys member;
        std::uint16_t code;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The code is the plain key's code plus the modifier bits: Shift+Ctrl+V is 0x56 + 0x2000 +
    // 0x4000 = 0x6056. Keypad keys have codes of their own but share Qt's key with the main ones,
    // so they need KeypadModifier to be told apart.
    const Case cases[] = {
        {vkSpace, 0x20, Qt::Key_Space, {}},
        {vkM, 0x4D, Qt::Key_M, {}},
        {vkShift_M, 0x204D, Qt::Key_M, Qt::ShiftModifier},
        {vkAlt_S, 0x8053, Qt::Key_S, Qt::AltModifier},
        {vkAlt_V, 0x8056, Qt::Key_V, Qt::AltModifier},
        {vkShift_Ctrl_V, 0x6056, Qt::Key_V, Qt::ShiftModifier | Qt::ControlModifier},
        {vkCtrl_Alt_Subtract, 0xC06D, Qt::Key_Minus,
         Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier},
        {vkAdd, 0x6B, Qt::Key_Plus, Qt::KeypadModifier},
        {vkMultiply, 0x6A, Qt::Key_Asterisk, Qt::KeypadModifier},
        {vkNumpad7, 0x67, Qt::Key_7, Qt::KeypadModifier},
        {vkShift_F12, 0x207B, Qt::Key_F12, Qt::ShiftModifier},
        {vkReturn, 0x0D, Qt::Key_Return, {}},
        {vkSnapshot, 0x2C, Qt::Key_Print, {}},
        {vkShift_Ctrl_Alt_Scroll, 0xE091, Qt::Key_ScrollLock,
         Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CArrayVirtCode[c.member], c.code);
        // The result may be empty, so this is an assertion: the next line reads its value.
        ASSERT_TRUE(virtualKeyShortCut(c.member));
        EXPECT_EQ(*virtualKeyShortCut(c.member), QKeyCombination(c.modifiers, c.key));
        EXPECT_EQ(virtualKeyOf(QKeyCombination(c.modifiers, c.key)), c.member);
        EXPECT_TRUE(virtualKeyMatches(c.member, c.key, c.modifiers));
        // Flipping Shift adds it where it is absent and removes it where it is present, so the
        // modifiers must match exactly in both directions.
        EXPECT_FALSE(virtualKeyMatches(c.member, c.key, c.modifiers ^ Qt::ShiftModifier));
    }
    EXPECT_FALSE(virtualKeyMatches(vkAdd, Qt::Key_Plus, {})) << "the keypad's plus only";
    EXPECT_FALSE(virtualKeyOf(QKeyCombination(Qt::Key_Plus))) << "no member";
    EXPECT_FALSE(virtualKeyOf(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_F13)))
        << "F13 to F24 come without modifiers only";
    EXPECT_FALSE(virtualKeyShortCut(vkLButton)) << "a mouse button";
}

// The enumeration: the plain keys by rising code, then seven groups of the same 92 keys with
// Shift, Ctrl, Alt, Shift+Ctrl, Shift+Alt, Ctrl+Alt and Shift+Ctrl+Alt.
TEST(VirtualKeys, TheEnumerationRunsInItsOrder) {
    // 137 plain keys and seven groups of 92 make 137 + 644 = 781. The positions below follow from
    // this: the Shift group runs from 137 to 228, the Ctrl group starts at 229 and the last member
    // is 780.
    ASSERT_EQ(CArrayVirtCode.size(), 781u);
    EXPECT_EQ(vkLButton, 0);
    EXPECT_EQ(vkOEM_Clear, 136);
    EXPECT_EQ(vkShift_Cancel, 137);
    EXPECT_EQ(vkShift_Scroll, 228);
    EXPECT_EQ(vkCtrl_Cancel, 229);
    EXPECT_EQ(vkShift_Ctrl_Alt_Scroll, 780);
    // Equal neighbours are allowed, only a falling code is not. The upper bound shows that no
    // plain key carries a modifier bit.
    for (int i = 1; i <= vkOEM_Clear; ++i) {
        EXPECT_GE(CArrayVirtCode[i], CArrayVirtCode[i - 1]) << i;
        EXPECT_LE(CArrayVirtCode[i], 0xFE) << i;
    }
    // In the order of the groups; a group with several modifiers has the sum of their bits, as
    // 0x6000 for Shift and Ctrl.
    const std::uint16_t groups[] = {0x2000, 0x4000, 0x8000, 0x6000, 0xA000, 0xC000, 0xE000};
    // Counts how often a code stands among the members before vkShift_Cancel, the plain keys.
    const auto plain = [](std::uint16_t code) {
        return std::count(CArrayVirtCode.begin(), CArrayVirtCode.begin() + vkShift_Cancel, code);
    };
    for (int g = 0; g < 7; ++g)
        for (int i = 0; i < 92; ++i) {
            // Group g starts 92 * g members after vkShift_Cancel, so the Shift+Ctrl group, g = 3,
            // starts at 137 + 276 = 413.
            const std::uint16_t code = CArrayVirtCode[vkShift_Cancel + g * 92 + i];
            EXPECT_EQ(code & 0xE000, groups[g]) << g << " " << i;
            // Every group is compared with the first one, so all seven must list the same keys in
            // the same order, not just the same number of them.
            EXPECT_EQ(code & 0xFF, CArrayVirtCode[vkShift_Cancel + i] & 0xFF) << g << " " << i;
            EXPECT_EQ(plain(code & 0xFF), 1) << "a plain key of its own";
        }
}

// The marks' identity table against a plain map: adds and removals in a random order, many
// colliding in a small table, leave the same counts.
TEST(MarkIdentities, CountsAsAMapDoes) {
    MarkIdentities<std::int64_t> numbers;
    MarkIdentities<std::string> texts;
    std::map<std::int64_t, int> expected;
    // A fixed seed gives the same sequence in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        // Keys run from -100 to 199. The conversion comes before the subtraction because the
        // generator's result is unsigned and could not become negative.
        const std::int64_t key = std::int64_t(random() % 300) - 100;
        // About a third of the steps remove, often a key that is not there, which must change
        // nothing in the tables, as it changes nothing in the map.
        if (random() % 3 == 0) {
            numbers.remove(key);
            texts.remove(std::to_string(key));
            // The count goes down inside the condition, and the entry is erased at zero, so being
            // in the map means the same as having a count above zero.
            if (auto it = expected.find(key); it != expected.end() && --it->second == 0)
                expected.erase(it);
        } else {
            numbers.add(key);
            texts.add(std::to_string(key));
            ++expected[key];
        }
        // The full comparison covers all 300 possible keys, so it is done only at every 997th
        // step.
        if (step % 997 == 0)
            for (std::int64_t k = -100; k < 200; ++k) {
                ASSERT_EQ(numbers.contains(k), expected.count(k) > 0) << step << " " << k;
                ASSERT_EQ(texts.contains(std::to_string(k)), expected.count(k) > 0);
            }
    }
    numbers.clear();
    EXPECT_TRUE(numbers.empty());
    EXPECT_FALSE(numbers.contains(5));

    // Whole-number keys: a compact range that grows both ways, numbers far from it apart (the
    // extremes of the type among them), a count per number.
    NumberIdentities dense;
    std::map<std::int64_t, int> counts;
    // The extremes and their neighbours are used, because a distance computed between them and
    // ordinary keys does not fit in the type.
    const std::int64_t far[] = {INT64_MIN,         INT64_MIN + 1, -1'000'000'000'000,
                                1'000'000'000'000, INT64_MAX - 1, INT64_MAX};
    for (int step = 0; step < 60000; ++step) {
        // About one key in fifty is a far one. In the first 30000 steps the others come from a
        // window of 40 numbers sliding down from 20000 to about -10000, which makes the range grow
        // downwards; afterwards they are spread from -45000 to 44999, so it grows at both ends.
        const std::int64_t key = random() % 50 == 0 ? far[random() % std::size(far)]
                                 : step < 30000     ? 20000 - step + std::int64_t(random() % 40)
                                                    : std::int64_t(random() % 90000) - 45000;
        if (random() % 3 == 0) {
            dense.remove(key);
            if (auto it = counts.find(key); it != counts.end() && --it->second == 0)
                counts.erase(it);
        } else {
            dense.add(key);
            ++counts[key];
        }
        if (step % 4999 == 0) {
            // The bounds lie outside the keys used, so absent numbers beyond both ends are asked
            // for as well. Steps of 7 keep the check short.
            for (std::int64_t k = -46000; k < 46000; k += 7)
                ASSERT_EQ(dense.contains(k), counts.count(k) > 0) << step << " " << k;
            for (std::int64_t k : far) ASSERT_EQ(dense.contains(k), counts.count(k) > 0) << k;
        }
    }
    // Each number is removed exactly as often as the map counts it. An empty table at the end
    // shows that the counts agree and not only which numbers are present.
    for (const auto& [key, count] : counts)
        for (int i = 0; i < count; ++i) dense.remove(key);
    EXPECT_TRUE(dense.empty());

    // Bookmarks: one generation by slot, others apart; a count per slot.
    BookmarkIdentities bookmarks;
    // The first pair is added twice, so one removal must leave it present. Another second number
    // with the same first one is a separate entry.
    bookmarks.add(5, 1);
    bookmarks.add(5, 1);
    bookmarks.add(5, 2);
    EXPECT_TRUE(bookmarks.contains(5, 1) && bookmarks.contains(5, 2));
    EXPECT_FALSE(bookmarks.contains(5, 3) || bookmarks.contains(4, 1));
    bookmarks.remove(5, 1);
    EXPECT_TRUE(bookmarks.contains(5, 1));
    bookmarks.remove(5, 1);
    bookmarks.remove(5, 2);
    EXPECT_TRUE(bookmarks.empty());
    // The emptied table is used again with a new pair, and the pairs removed earlier must not come
    // back with it.
    bookmarks.add(9, 3);
    EXPECT_TRUE(bookmarks.contains(9, 3));
    EXPECT_FALSE(bookmarks.contains(5, 1));
}

// No column title is cut: the grid widens every column narrower than its title when it gets
// its list and again when the list is opened anew with other titles; a hidden column stays
// hidden and a wide one keeps its width.
TEST_F(GridFixture, EveryTitleFitsItsColumn) {
    QHeaderView* titles = grid->horizontalHeader();
    // The header leaves its margin on both sides of the text, so a title needs its text width plus
    // twice this.
    const int margins = 2 * titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
    // Lists the shown titles wider than their columns. Titles are returned instead of a count, so
    // a failure names them. Hidden columns are skipped because Qt reports their size as 0.
    const auto cut = [&] {
        std::vector<std::string> out;
        for (int column = 0; column < titles->count(); ++column) {
            const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
            if (!titles->isSectionHidden(column) &&
                titles->sectionSize(column) <
                    titles->fontMetrics().horizontalAdvance(title) + margins)
                out.push_back(title.toStdString());
        }
        return out;
    };
    list.fieldByName("ID").setDisplayLabel("Номер карты клиента");
    list.fieldByName("NAME").setDisplayLabel("Наименование точки обслуживания");
    // Giving the grid the same list again makes it take the new titles and fit the widths.
    grid->setDataSet(&list);
    EXPECT_EQ(cut(), std::vector<std::string>{});
    // Measures the long caption itself, since cut() would also be content with a column that still
    // had a short title.
    EXPECT_GE(titles->sectionSize(1),
              titles->fontMetrics().horizontalAdvance("Наименование точки обслуживания"));

    grid->setColumnHidden(0, true);
    // The width is chosen by hand, before the field gets its longer title. It must still be 500
    // after reopening, which also needs the new title to fit within it.
    grid->setColumnWidth(2, 500);
    list.fieldByName("PHOTO").setDisplayLabel("Фотография держателя карты на момент выдачи");
    list.close();
    list.open();
    EXPECT_EQ(cut(), std::vector<std::string>{});
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_EQ(grid->columnWidth(2), 500);
}
