// The find window and its search, driven as a user would: typing a value, choosing the field,
// the match type and the options, pressing First, Down and Up, answering the not-found report.

#include "DialogkitTestSupport.h"

#include "dialogkit/FindSearch.h"
#include "dialogkit/TFFindForm.h"

#include "framework/DialogkitInt.h"
#include "framework/LibraryBinding.h"

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "ini/IniFile.h"
#include "ini/LocalFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace dialogkit;
using namespace dialogkit::test;

namespace {

// Clients: ID, NAME, AMOUNT (float, "0.00" shown), QTY, ACTIVE, STARTED, RCHECK; six rows.
std::unique_ptr<data::MemTable> clients() {
    auto t = std::make_unique<data::MemTable>();
    t->setName("CLIENTS");
    // Russian settings give the decimal comma, so "12,5" is read as 12.5 and AMOUNT shows that
    // value as "12,50".
    t->setFormatSettings(core::FormatSettings::ruRU());
    // The closing false hides ID. The find window therefore does not offer it, and positions in
    // its field list differ from the table's field indexes.
    t->addFieldDef({"ID", data::FieldType::Integer, 0, false, data::FieldKind::Data, "ID", false});
    t->addFieldDef({"NAME", data::FieldType::String, 40, false, data::FieldKind::Data, "Клиент"});
    t->addFieldDef({"AMOUNT", data::FieldType::Float, 0, false, data::FieldKind::Data, "Сумма",
                    true, 0, "0.00"});
    t->addFieldDef({"QTY", data::FieldType::Integer, 0, false, data::FieldKind::Data, "Количество"});
    t->addFieldDef({"ACTIVE", data::FieldType::Boolean, 0, false, data::FieldKind::Data, "Активен"});
    t->addFieldDef({"STARTED", data::FieldType::DateTime, 0, false, data::FieldKind::Data,
                    "Начало"});
    t->addFieldDef({"RCHECK", data::FieldType::String, 1});
    t->open();
    auto row = [&](int id, const char* name, double amount, int qty, bool active, int day,
                   const char* mark) {
        t->appendRecord({core::Variant(std::int64_t(id)), core::Variant(name), core::Variant(amount),
                         core::Variant(std::int64_t(qty)), core::Variant(active),
                         core::Variant(core::DateTime::fromDate(2024, 3, day)), core::Variant(mark)});
    };
    // The rows are chosen for the searches below: 1, 4 and 6 contain "иван" in different case, 1
    // and 4 share an amount, 3 has blanks around the name, and just 2 has the "+" mark. ID equals
    // the record number.
    row(1, "Иванов", 12.5, 3, true, 1, "-");
    row(2, "Петров", 100, 12, false, 2, "+");
    row(3, "  Сидоров  ", 7.25, 30, true, 3, "-");
    row(4, "иванова", 12.5, 4, false, 4, "-");
    row(5, "Смирнов", 0.5, 120, true, 5, "-");
    row(6, "Ивановский", 3, 5, false, 6, "-");
    // Appending moves the cursor, and the tests expect to start on record 1.
    t->first();
    return t;
}

class Find : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        const std::filesystem::path p = home.path().toStdString();
        // Sends FindForm.ini to the temporary folder, so a test neither reads nor changes the real
        // user's history. It must be set before a find window is created.
        ini::LocalFolders::setOverride(ini::LocalFolders{p, p, p});
        table = clients();
    }
    // The override is global. Left in place, it would point later tests at a folder that is
    // deleted with this fixture.
    void TearDown() override { ini::LocalFolders::setOverride(std::nullopt); }

    data::Field& field(const char* name) { return table->fieldByName(name); }
    // Makes a new IniFile for each call, so a check sees what a closed window has saved.
    ini::IniFile history() const {
        return ini::IniFile(std::filesystem::path(home.path().toStdString()) / "FindForm.ini");
    }

    QTemporaryDir home;
    ScriptedMessages messages;
    std::unique_ptr<data::MemTable> table;
};

// Answers every message window while it lives, keeping "header|text" of the last one.
std::unique_ptr<QTimer> answerReports(QString& report) {
    // A click that opens a modal window does not return until that window closes, so the answer
    // has to come from a timer running inside the modal event loop. The report string must outlive
    // the timer, which writes to it by reference.
    auto answer = std::make_unique<QTimer>();
    answer->setInterval(5);
    QObject::connect(answer.get(), &QTimer::timeout, [&report] {
        QWidget* w = QApplication::activeModalWidget();
        // Other modal windows, and a message window not yet visible, are left alone until a later
        // tick.
        if (!w || !w->isVisible() || !w->findChild<QLabel*>("Lab_Message")) return;
        report = w->findChild<QLabel*>("Lab_HeaderTitle")->text() + "|" +
                 w->findChild<QLabel*>("Lab_Message")->text();
        QTest::keyClick(w, Qt::Key_Return);
    });
    answer->start();
    return answer;
}

// A find window shown on the clients, on the field `fieldIndex`.
struct Window {
    // The form gets the address of index and writes the chosen field back through it when
    // destroyed.
    Window(data::DataSet& ds, int fieldIndex, int tagMode = 0)
        : index(fieldIndex), form(std::make_unique<TFFindForm>(ds, tagMode, false, 25, &index)) {
        form->show();
        QApplication::processEvents();
    }
    void type(const QString& text) {
        QLineEdit* edit = form->valueBox()->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // The letter travels as the event's text with no key code, since Cyrillic letters have
        // none that QTest could derive from a Latin character.
        for (QChar ch : text)  // as typed on a Russian keyboard
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    void option(const char* name, bool on) {
        auto* box = form->findChild<QCheckBox*>(name);
        // Clicks near the left edge, where the box is drawn: the widget can be wider than its
        // label, and a click in the middle could then miss. An option already in the wanted state
        // is not clicked, as that would toggle it.
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }
    // Presses a find button; a not-found report is answered and its header and text kept.
    bool press(const char* button) {
        // Emptied first, so that an empty report after the press means no message window was
        // shown.
        report.clear();
        // Started before the click, because the click returns only after a report has been closed.
        auto answer = answerReports(report);
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
        QApplication::processEvents();
        return form->found();
    }
    // Declared before form, so it is initialised first and destroyed last; the form's write on
    // destruction needs it alive.
    int index;
    std::unique_ptr<TFFindForm> form;
    QString report;
};

}  // namespace

// The type of the value depends on what is compared. AMOUNT "12,5" becomes the number 12.5 for a
// full match on the stored value, but stays text for any part or when the shown text is searched.
// Text that is not yet a value can still be part of one: QTY takes "+" as a beginning and "-e" as
// any part, but refuses "+" as a full value and "abc" even as a part.
TEST_F(Find, TypedTextBecomesAValueOfTheFieldsTypeOrIsRefused) {
    struct Case {
        const char* field;
        const char* text;
        int match;
        unsigned options;
        // No value at all differs from a null one: the empty NAME gives a null Variant, which
        // searches for null, while "  " trimmed gives an empty string. QTY refuses 99999999999,
        // which does not fit a 32-bit integer.
        std::optional<core::Variant> expected;  // nothing: refused
    } cases[] = {
        {"AMOUNT", "12,5", fmFull, 0, core::Variant(12.5)},
        {"AMOUNT", "12,5", fmAnyPart, 0, core::Variant("12,5")},
        {"AMOUNT", "12,5", fmFull, foFormatedValue, core::Variant("12,5")},  // shown text
        {"QTY", "+", fmFull, 0, std::nullopt},
        {"QTY", "+", fmBeginning, 0, core::Variant("+")},
        {"QTY", "-e", fmAnyPart, 0, core::Variant("-e")},
        {"QTY", "abc", fmAnyPart, 0, std::nullopt},
        {"QTY", "да", fmFull, 0, core::Variant(std::int64_t(1))},
        {"QTY", "12", fmBeginning, 0, core::Variant(std::int64_t(12))},
        {"QTY", "99999999999", fmFull, 0, std::nullopt},
        {"ACTIVE", "да", fmFull, 0, core::Variant(true)},
        {"ACTIVE", " off ", fmFull, 0, core::Variant(false)},
        {"ACTIVE", "может", fmFull, 0, std::nullopt},
        {"RCHECK", "да", fmFull, 0, core::Variant("+")},
        {"RCHECK", " 0 ", fmFull, 0, core::Variant("-")},
        {"STARTED", "03.03.2024", fmFull, 0, core::Variant(core::DateTime::fromDate(2024, 3, 3))},
        {"STARTED", "03.03", fmBeginning, 0, core::Variant("03.03")},
        {"STARTED", ".03", fmBeginning, 0, std::nullopt},
        {"STARTED", "03.", fmFull, 0, std::nullopt},
        {"NAME", "", fmFull, foTrimSpace, core::Variant()},
        {"NAME", "  ", fmFull, foTrimSpace, core::Variant("")},
        {"NAME", " Ив ", fmAnyPart, foTrimSpace, core::Variant("Ив")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        const auto value = BuildSearchValue({&field(c.field), c.text, c.match, c.options});
        // Stops the test on a mismatch, so both optionals hold a value when they are dereferenced
        // below.
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            // Checked apart from equality, so that a comparison converting between types could not
            // hide a wrong type.
            EXPECT_EQ(value->type(), c.expected->type());
            EXPECT_TRUE(*value == *c.expected);
        }
    }
}

// In these cases Down and Up scan record by record from the cursor, while First locates from the
// top, except for the trimmed full match, which scans. Example: "2,5" as any part of AMOUNT, going
// down from record 2, passes record 3, shown as "7,25", and stops on 4, shown as "12,50".
TEST_F(Find, SearchLocatesOrScansFromWhereTheCursorStands) {
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        int match;
        unsigned options;
        int start;      // record the cursor stands on
        int direction;
        SearchWay way;
        bool found;
        // A failed search moves the cursor too: the downward miss from record 1 ends on 6, the
        // last one. The upward miss from record 1 stays there.
        int stop;       // record after the search
    } cases[] = {
        {"full from the top locates", "AMOUNT", "12,5", fmFull, 0, 3, fdFirst, SearchWay::Locate, true, 1},
        {"any part scans the shown text", "AMOUNT", "2,5", fmAnyPart, 0, 2, fdDown, SearchWay::Scan, true, 4},
        {"beginning, case-insensitive", "NAME", "иван", fmBeginning, 0, 1, fdFirst, SearchWay::Locate, true, 1},
        {"case-sensitive beginning", "NAME", "иван", fmBeginning, foCaseSensetive, 1, fdFirst, SearchWay::Locate, true, 4},
        {"down skips the current record", "NAME", "ИВАН", fmAnyPart, 0, 1, fdDown, SearchWay::Scan, true, 4},
        {"up", "NAME", "ИВАН", fmAnyPart, 0, 6, fdUp, SearchWay::Scan, true, 4},
        {"trimmed full match", "NAME", "сидоров", fmFull, foTrimSpace, 1, fdFirst, SearchWay::Scan, true, 3},
        {"untrimmed full match misses", "NAME", "сидоров", fmFull, 0, 1, fdDown, SearchWay::Scan, false, 6},
        {"inversion finds the next non-match", "NAME", "иван", fmAnyPart, foInversion, 1, fdDown, SearchWay::Scan, true, 2},
        {"down from the last record compares it again", "NAME", "Ивановский", fmFull, 0, 6, fdDown, SearchWay::Scan, true, 6},
        {"up from the first record finds nothing", "NAME", "Петров", fmFull, 0, 1, fdUp, SearchWay::Scan, false, 1},
        {"Boolean word locates", "ACTIVE", "нет", fmFull, 0, 1, fdFirst, SearchWay::Locate, true, 2},
        {"mark word", "RCHECK", "да", fmFull, 0, 1, fdFirst, SearchWay::Locate, true, 2},
        {"date beginning", "STARTED", "05.03", fmBeginning, 0, 1, fdDown, SearchWay::Scan, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, and the previous search has moved its cursor.
        table->setRecNo(c.start);
        const FindRequest r{&field(c.field), c.text, c.match, c.options};
        EXPECT_EQ(ChooseSearchWay(r, c.direction), c.way);
        const auto value = BuildSearchValue(r);
        // A refused value would make the dereference in the next line invalid.
        ASSERT_TRUE(value);
        EXPECT_EQ(RunSearch(r, c.direction, *value, {}), c.found);
        EXPECT_EQ(table->recNo(), c.stop);
    }
}

TEST_F(Find, EmptyTextLocatesTheFirstNullAndRefusesToLocateDownward) {
    // Just ID is set in the new record, so NAME stays null there and record 7 is the one an empty
    // text can find.
    table->append();
    table->fieldByName("ID").setValue(core::Variant(std::int64_t(7)));
    table->post();
    table->first();
    const FindRequest r{&field("NAME"), "", fmFull, 0};
    EXPECT_EQ(ChooseSearchWay(r, fdFirst), SearchWay::Locate);
    EXPECT_TRUE(RunSearch(r, fdFirst, core::Variant(), {}));
    EXPECT_EQ(table->recNo(), 7);
    int told = 0;
    // Searching down for a null is refused: the result is false and the callback runs once so that
    // the caller can tell the user.
    EXPECT_FALSE(RunSearch(r, fdDown, core::Variant(), [&] { ++told; }));
    EXPECT_EQ(told, 1);
}

TEST_F(Find, MatchOffsetPlacesTheHighlight) {
    struct Case {
        const char* record;
        const char* search;
        int match;
        // A zero-based position, or -1 when the match type is not met: "ВАН" is inside "ИВАНОВ"
        // but does not begin it. Empty search text matches the empty record here, but not "A".
        int offset;
    } cases[] = {{"ИВАНОВ", "ИВАНОВ", fmFull, 0},   {"ИВАНОВ", "ИВАН", fmFull, -1},
                 {"ИВАНОВ", "ИВА", fmBeginning, 0}, {"ИВАНОВ", "ВАН", fmBeginning, -1},
                 {"ABCABC", "CA", fmAnyPart, 2},    {"", "", fmAnyPart, 0},
                 {"A", "", fmBeginning, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(MatchOffset(c.record, c.search, c.match), c.offset) << c.record << "/" << c.search;
}

TEST_F(Find, WindowSearchesFromTheTopDownAndUpAndHighlightsTheMatch) {
    Window w(*table, 1);
    EXPECT_EQ(w.form->searchField()->name(), "NAME");
    // Leaves out the first letter, so the highlight has to begin at offset 1 and the unmarked
    // letter before it can be checked.
    w.type("ванов");
    EXPECT_TRUE(w.press("btnFirst"));
    EXPECT_EQ(table->recNo(), 1);
    EXPECT_EQ(w.form->recordView()->toPlainText(), "Иванов");
    QTextCursor c(w.form->recordView()->document());
    // charFormat() describes the character before the cursor, so position 2 reads the second
    // letter, the first of the match, and position 1 reads the letter in front of it.
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::red)) << "inside the match";
    c.setPosition(1);
    EXPECT_NE(c.charFormat().foreground().color(), QColor(Qt::red)) << "before the match";

    // Down from record 1 passes Петров and Сидоров and stops on "иванова", record 4; the next
    // press passes Смирнов and stops on 6.
    EXPECT_TRUE(w.press("btnNext"));
    EXPECT_EQ(table->recNo(), 4);
    EXPECT_TRUE(w.press("btnNext"));
    EXPECT_EQ(table->recNo(), 6);
    EXPECT_TRUE(w.press("btnPrior"));
    EXPECT_EQ(table->recNo(), 4);

    QTest::keyClick(w.form.get(), Qt::Key_F3);  // F3 searches down, as the Down button
    EXPECT_EQ(table->recNo(), 6);

    // The last record is compared once more when the search runs past it; after that nothing
    // is below: the report names the field and the value, and Down stays disabled until
    // something changes.
    EXPECT_TRUE(w.press("btnNext"));
    EXPECT_EQ(table->recNo(), 6);
    EXPECT_FALSE(w.press("btnNext"));
    EXPECT_EQ(table->recNo(), 6);
    EXPECT_EQ(w.report.toStdString(), "<Клиент>|\"совпадений\" с любой частью поля не найдено\r\n      <ванов>      ");
    EXPECT_FALSE(w.form->findChild<QPushButton*>("btnNext")->isEnabled());
    // Just the direction that ran out is disabled; matches above can still be reached.
    EXPECT_TRUE(w.form->findChild<QPushButton*>("btnPrior")->isEnabled());
    EXPECT_GE(messages.boxes->beeps, 1);
    // Typing a new value is the change that enables Down again.
    w.type("Петров");
    EXPECT_TRUE(w.form->findChild<QPushButton*>("btnNext")->isEnabled());
}

// A find that lands while the view is fixed on another field makes the arrow towards the
// search field blink; moving the view stops it.
TEST_F(Find, AFindWhileTheViewShowsAnotherFieldBlinksTheArrowTowardsTheSearchField) {
    struct Case {
        const char* what;
        int field;         // the search field, by the table's field index
        const char* move;  // the arrow pressed to move the fixed view; empty: none
        const char* value;
        const char* blinks;  // the arrow that blinks; empty: none
    };
    // The arrow that blinks is opposite to the one pressed. From NAME the view moves right, so the
    // left arrow leads back; from QTY it moves left to AMOUNT, so the right one does. The value in
    // each case is first found in record 2.
    const Case cases[] = {
        {"the view on the search field", 1, "", "Петров", ""},
        {"the view to the right", 1, "spbtnR", "Петров", "spbtnL"},
        {"the view to the left", 3, "spbtnL", "12", "spbtnR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table->first();
        Window w(*table, c.field);
        // Must be pressed before the move: with the view fixed, the arrows shift just the view and
        // the search field stays where it was.
        QTest::mouseClick(w.form->findChild<QToolButton*>("spbtnFixViewField"), Qt::LeftButton);
        if (*c.move) QTest::mouseClick(w.form->findChild<QToolButton*>(c.move), Qt::LeftButton);
        w.type(c.value);
        ASSERT_TRUE(w.press("btnFirst"));
        EXPECT_EQ(table->recNo(), 2);
        // Checked straight after the find, when blinking has begun with the arrow hidden. The
        // other arrow, or both when the view is on the search field, must be shown.
        for (const char* arrow : {"spbtnL", "spbtnR"})
            EXPECT_EQ(w.form->findChild<QToolButton*>(arrow)->isHidden(),
                      std::string(arrow) == c.blinks)
                << arrow;
        if (!*c.blinks) continue;
        auto* arrow = w.form->findChild<QToolButton*>(c.blinks);
        // Four times hidden and shown again, then it stays.
        int hidings = 1;
        // Counting starts at one hiding, which the loop above has just confirmed. Just a change
        // from shown to hidden adds another, so polling several times within one hiding does not
        // count it twice.
        bool wasHidden = true;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (arrow->isHidden() && !wasHidden) ++hidings;
                wasHidden = arrow->isHidden();
                return hidings == 4 && !arrow->isHidden();
            },
            5000));
        // Moving the view while it blinks stops it, the arrow shown.
        ASSERT_TRUE(w.press("btnFirst"));
        // A new find starts the blinking again from the hidden state.
        EXPECT_TRUE(arrow->isHidden());
        // Presses the arrow that is not blinking, moving the view one more field away, so it is
        // the move itself that stops the blinking.
        QTest::mouseClick(w.form->findChild<QToolButton*>(c.move), Qt::LeftButton);
        EXPECT_FALSE(arrow->isHidden());
    }
}

TEST_F(Find, WindowReportsEachMatchTypeAndInversionAndBeepsAtAValueTheFieldCannotHold) {
    struct Case {
        int match;
        bool inversion;
        const char* text;
    } cases[] = {{fmFull, false, "Полных \"совпадений\" не найдено"},
                 {fmBeginning, false, "\"совпадений\" c началом поля не найдено"},
                 {fmAnyPart, true, "\"[НЕ]совпадений\" с любой частью поля не найдено"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The previous case may have left the cursor elsewhere; each window opens on the first
        // record.
        table->first();
        Window w(*table, 1);
        w.form->matchTypeBox()->setCurrentIndex(c.match);
        w.option("chkfoInversion", c.inversion);
        w.type(c.inversion ? "о" : "Кузнецов");  // every name holds an О, so none differs
        EXPECT_FALSE(w.press("btnFirst"));
        EXPECT_TRUE(w.report.contains(c.text)) << w.report.toStdString();
    }
    table->first();
    Window w(*table, 3);  // QTY
    // A full match is needed for the refusal: as a beginning, "+" would be accepted for QTY.
    w.form->matchTypeBox()->setCurrentIndex(fmFull);
    w.type("+");
    // The searches above have beeped already, so the count is compared with its value just before
    // this press.
    const int beeps = messages.boxes->beeps;
    EXPECT_FALSE(w.press("btnFirst"));
    EXPECT_TRUE(w.report.isEmpty()) << "a refused value is not reported";
    EXPECT_EQ(messages.boxes->beeps, beeps + 1);
    // Zero is the state of a window that has not searched yet. The value is refused before the
    // direction is recorded.
    EXPECT_EQ(w.form->lastDirection(), 0) << "and leaves the search state alone";
}

TEST_F(Find, FieldListOffersSuitableOrTaggedFieldsAndTellsDuplicateLabels) {
    auto t = std::make_unique<data::MemTable>();
    using data::FieldKind;
    using data::FieldType;
    // Three fields share the label Сумма. SUM2 and PHOTO have tag 0; the other tags, 252, 255 and
    // 0x1FC (508), all contain the bits of 252.
    t->addFieldDef({"SUMMA", FieldType::Float, 0, false, FieldKind::Data, "Сумма", true, 252});
    t->addFieldDef({"SUM2", FieldType::Float, 0, false, FieldKind::Data, "Сумма", true, 0});
    t->addFieldDef({"SUM3", FieldType::Float, 0, false, FieldKind::Data, "Сумма", true, 0x1FC});
    t->addFieldDef({"CLIENT", FieldType::String, 20, false, FieldKind::Data, "Клиент", false, 255});
    t->addFieldDef({"ID_CLIENT", FieldType::Integer, 0, false, FieldKind::Data, "", false, 252});
    t->addFieldDef({"PHOTO", FieldType::Bytes, 0, false, FieldKind::Data, "Фото", true, 0});
    t->open();
    t->appendRecord({core::Variant(1.0), core::Variant(2.0), core::Variant(3.0),
                     core::Variant("Иванов"), core::Variant(std::int64_t(1)), core::Variant()});
    auto entries = [](TFFindForm& f) {
        QStringList l;
        for (int i = 0; i < f.fieldList()->count(); ++i) l << f.fieldList()->itemText(i);
        return l;
    };
    {
        // Tags play no part in this mode, so SUM2 is listed. PHOTO is left out although it is
        // visible, and CLIENT is offered although it is hidden, because it has a label. Of the
        // three equal labels, the first two get the field name added.
        Window plain(*t, 0, 0);
        EXPECT_EQ(entries(*plain.form),
                  QStringList({"Сумма (SUMMA)", "Сумма (SUM2)", "Сумма", "Клиент"}));
    }
    {
        Window tagged(*t, 4, 1);  // ID_CLIENT is tagged, but hidden without a Russian label
        // In the tagged mode the fields with tag 0 drop out. Two equal labels remain, and both get
        // the field name.
        EXPECT_EQ(entries(*tagged.form), QStringList({"Сумма (SUMMA)", "Сумма (SUM3)", "Клиент",
                                                      "ID_CLIENT"}));
        // Entry 2 of the list is CLIENT, field 3 of the table: the form has to turn the list
        // position back into a table index.
        tagged.form->fieldList()->setCurrentIndex(2);
        // The index is written back on destruction, so the form has to go before the check.
        tagged.form.reset();
        EXPECT_EQ(tagged.index, 3) << "the field chosen goes back to the caller";
    }
    Window unknown(*t, 1, 1);  // SUM2 is not offered: the list starts on its first entry
    EXPECT_EQ(unknown.form->fieldList()->currentIndex(), 0);
}

TEST_F(Find, FieldWithoutFormatClearsTheFormattedOptionAndTheStatusTellsTheKind) {
    Window w(*table, 2);  // AMOUNT, shown as 0.00
    auto* formatted = w.form->findChild<QCheckBox*>("chkfoFormatedValue");
    EXPECT_TRUE(formatted->isEnabled());
    EXPECT_TRUE(formatted->isChecked());
    // These labels are updated in place, so the pointers stay good after the field changes. Panel
    // 1 tells the kind of data, panel 2 whether the shown or the stored value is searched.
    auto panels = w.form->statusBar()->findChildren<QLabel*>();
    EXPECT_EQ(panels[1]->text(), "данные: число");
    EXPECT_EQ(panels[2]->text(), "форматированное значение");
    // Entry 0 is NAME and not the table's first field, because the hidden ID is not offered. NAME
    // has no display format, so the formatted option is both cleared and disabled.
    w.form->fieldList()->setCurrentIndex(0);  // NAME
    EXPECT_FALSE(formatted->isEnabled());
    EXPECT_FALSE(formatted->isChecked());
    EXPECT_EQ(panels[1]->text(), "данные: текст");
    EXPECT_EQ(panels[2]->text(), "хранимое значение");
}

TEST_F(Find, HistoryAndOptionsAreKeptInTheUsersConfigurationFolder) {
    {
        // The inner scope closes the window, which saves its settings; the checks of the file come
        // after it.
        Window w(*table, 1);
        // Sixteen different values, one more than the list keeps. Each press reports that nothing
        // was found, and press() answers the report.
        for (int i = 1; i <= 16; ++i) {
            w.type(QString("Клиент %1").arg(i));
            w.press("btnFirst");
        }
        w.type("Клиент 10");
        w.press("btnFirst");
        const QComboBox* box = w.form->valueBox();
        EXPECT_EQ(box->count(), 15) << "the sixteenth value pushed the oldest out";
        EXPECT_EQ(box->itemText(0), "Клиент 10") << "a known value moves to the top";
        // An exact match is needed, since "Клиент 10" and others begin with the same text.
        EXPECT_EQ(box->findText("Клиент 1", Qt::MatchExactly), -1);
        EXPECT_EQ(box->findText("Клиент 10", Qt::MatchExactly), 0) << "without a duplicate";
        w.form->matchTypeBox()->setCurrentIndex(fmBeginning);
        w.option("chkfoTrimSpace", true);
    }
    // The parts are the match type, then inversion, formatted, case-sensitive and trim as 0 or 1:
    // here the beginning type and trimming, as set before closing.
    EXPECT_EQ(history().readString("FindForm", "Settings", ""), "1;0;0;0;1") << "NAME has no format";
    EXPECT_EQ(history().readString("FindForm", "Item0", ""), "Клиент 10");
    EXPECT_EQ(history().readString("FindForm", "LastItem", ""), "Клиент 10");

    struct Case {
        const char* stored;
        int match;
        bool inversion, formatted, caseSensitive, trim;
    } cases[] = {{"1;1;0;1;1", fmBeginning, true, false, true, true},
                 {"7;1", fmBeginning, true, false, true, true}};  // keeps the type, sets inversion
    // The match type a window has before an unusable number is loaded. In the second case, 7 is
    // not a type, so the type saved when the previous window closed has to remain.
    int before = fmAnyPart;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Window w(*table, 1);
        w.form->LoadSettings(c.stored);
        if (QString(c.stored).startsWith('7'))
            EXPECT_EQ(w.form->matchTypeBox()->currentIndex(), before);
        else
            EXPECT_EQ(w.form->matchTypeBox()->currentIndex(), c.match);
        before = w.form->matchTypeBox()->currentIndex();
        EXPECT_TRUE(w.form->findChild<QCheckBox*>("chkfoInversion")->isChecked());
        EXPECT_TRUE(w.form->options() & foInversion);
        // The last value searched comes back into the edit of a new window, not just into its
        // list.
        EXPECT_EQ(w.form->valueBox()->currentText(), "Клиент 10");
    }
    // The third argument selects the mode that ignores the saved type: the file holds the
    // beginning type, yet the window starts on any part. The index pointer may be null.
    auto useIni = std::make_unique<TFFindForm>(*table, 0, true, 25, nullptr);
    EXPECT_EQ(useIni->matchTypeBox()->currentIndex(), fmAnyPart) << "language files start on any part";
}

TEST_F(Find, EntriesCheckTheDatasetAndReturnTheChosenField) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    table->close();
    int index = 2;
    // A closed dataset gives a message and no find window, so nothing has to be prepared to close
    // one.
    framework::_FindByDBGridExB(table.get(), "Клиенты", index);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "Набор данных не открыт (CLIENTS.Active = False)!");
    framework::_FindByDBGridExB(nullptr, "Клиенты", index);
    EXPECT_EQ(messages.boxes->messages.at(1).text, "Не задан набор данных (DataSet = nil)!");

    table->open();
    // With just NAME and QTY tagged, the incoming index 2, AMOUNT, is not in the list and the
    // window starts on its first entry, NAME.
    table->fieldByName("NAME").setTag(252);
    table->fieldByName("QTY").setTag(252);
    QString title;
    // Prepared before the call, because the call does not return until the window is closed.
    whenModal([&](QWidget* w) {
        title = w->windowTitle();
        auto* form = static_cast<TFFindForm*>(w);
        EXPECT_EQ(form->searchField()->name(), "NAME") << "AMOUNT is not tagged";
        // Entry 1 among the tagged fields is QTY, whose table index 3 is what the caller gets
        // back.
        form->fieldList()->setCurrentIndex(1);
        QTest::mouseClick(w->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    });
    framework::_FindByDBGridExB(table.get(), "Клиенты", index);
    EXPECT_EQ(title, "Поиск: Клиенты");
    EXPECT_EQ(index, 3);

    // No field carries a find tag: the window says so and closes.
    table->fieldByName("NAME").setTag(0);
    table->fieldByName("QTY").setTag(0);
    QString said;
    // Set up before the call, as the message is modal; it has no header, so the kept text begins
    // with the separator.
    auto answer = answerReports(said);
    framework::_FindByDBGridExB(table.get(), "Клиенты", index);
    EXPECT_EQ(said, "|Нет полей для поиска");
}

TEST_F(Find, Picture) {
    Window w(*table, 1);
    w.type("иван");
    w.press("btnFirst");
    // Keeps an image of the window after a successful find, with the match highlighted. The test
    // compares nothing itself.
    keepPicture(w.form.get(), "dialogkit-find");
}
