/*
 * Tests a quick search over table grids: Alt plus a letter or digit opens a small box, and each
 * further key moves the dataset to a matching row. Keys go in through press(), the form's search
 * object handles them, and the results are read back from the dataset, the grid's current index,
 * the box and the recorded messages. Most tests share a fixture with one grid of seven clients, a
 * button whose mnemonic competes for Alt+F, and an edit. The last test builds its own window with
 * two grids.
 */
#include "WidgetTestSupport.h"

#include "widgets/TQSearch.h"

#include "data/DataSetModel.h"
#include "data/MemTable.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace widgets;
using widgets::test::ScriptedMessages;
using widgets::test::TestWindow;

namespace {

// Sends a key as the keyboard would, Alt-modified keys through the window's shortcuts first.
void press(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = {}) {
    // The text is passed apart from the key because Cyrillic letters have no Qt::Key names: they
    // go in as raw codes such as 0x416, with the character given beside them.
    QTest::sendKeyEvent(QTest::Click, w, key, text, mods);
}

// Row order and letter case matter to the tests. "Ж" must meet жасмин (row 2) before Жёлудь (row
// 3), and Cyrillic "Ф" must meet Факел (row 4) before Фрегат (row 6), while Latin "f" fits only
// Fobos (row 5).
void fillClients(data::MemTable& t) {
    t.addFieldDef({"NAME", data::FieldType::String, 40, false, data::FieldKind::Data, "Клиент"});
    t.addFieldDef({"CODE", data::FieldType::Integer});
    t.addFieldDef({"LABEL", data::FieldType::String, 40, false, data::FieldKind::Calculated, "Метка"});
    // LABEL is never stored: appendRecord below supplies just NAME and CODE, and this handler
    // derives the label, "#Альфа" for the first row.
    t.events().onCalcFields = [](data::DataSet& ds) {
        ds.fieldByName("LABEL").setValue("#" + ds.fieldByName("NAME").asString());
    };
    t.open();
    // The count is taken before the append, so CODE runs from 1 for Альфа to 7 for Фрегат.
    for (const char* name : {"Альфа", "Вектор", "жасмин", "Жёлудь", "Факел", "Fobos", "Фрегат"})
        t.appendRecord({name, int(t.recordCount() + 1)});
    t.first();
}

// A list window: a grid of clients, a button with the mnemonic Alt+F and an edit.
struct SearchFixture : ::testing::Test {
    SearchFixture() : model(clients) {
        fillClients(clients);
        grid = window.add<QTableView>();
        grid->setObjectName("GridClients");
        grid->setModel(&model);
        model.attachSelectionModel(grid->selectionModel());
        button = window.add<QPushButton>("&Find");
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        edit = window.add<QLineEdit>();
        formSearch = new TFrmQSearch(&window);
        window.resize(400, 300);
        window.showActive();
        // The current column picks the field to search unless a test turns that off, so starting
        // at column 0 makes NAME the default.
        grid->setCurrentIndex(model.index(0, 0));
        widgets::test::focus(grid);
    }
    QString current() const { return QString::fromStdString(clients.fieldByName("NAME").asString()); }
    TQSearch* search() const { return formSearch->searches().at(0); }

    // Members are destroyed in reverse order, so the window goes before the model and the model
    // before the dataset it was built on. Keep clients above model, and both above window.
    ScriptedMessages messages;
    data::MemTable clients;
    data::DataSetModel model;
    TestWindow window;
    QTableView* grid;
    QPushButton* button;
    QLineEdit* edit;
    TFrmQSearch* formSearch;
    int buttonClicks = 0;
};

}  // namespace

TEST_F(SearchFixture, AltLetterOpensTheBoxAndLocatesWhileTyping) {
    ASSERT_EQ(formSearch->searches().size(), 1u);
    press(grid, Qt::Key(0x416), "Ж", Qt::AltModifier);
    ASSERT_TRUE(search()->panelVisible());
    EXPECT_EQ(search()->searchBox()->text(), "Ж");
    EXPECT_TRUE(search()->searchBox()->hasFocus());
    EXPECT_EQ(current(), "жасмин") << "without regard to case, as a prefix";
    // "Жё" no longer fits жасмин, so the search moves on from row 2 to row 3.
    press(search()->searchBox(), Qt::Key(0x401), "ё");
    EXPECT_EQ(current(), "Жёлудь");
    // Backspace leaves "Ж" and the next key makes "Жа", which takes the dataset back up from row 3
    // to row 2.
    press(search()->searchBox(), Qt::Key_Backspace, "");
    press(search()->searchBox(), Qt::Key(0x410), "а", Qt::AltModifier);
    EXPECT_EQ(search()->searchBox()->text(), "Жа") << "Alt may stay down while typing";
    EXPECT_EQ(current(), "жасмин");
    EXPECT_EQ(grid->currentIndex().row(), 2) << "the grid follows the dataset";
}

TEST_F(SearchFixture, EscapeClosesAndTheBoxStartsEmptyNextTime) {
    press(grid, Qt::Key_F, "f", Qt::AltModifier);
    EXPECT_EQ(current(), "Fobos");
    press(search()->searchBox(), Qt::Key_Escape, "");
    EXPECT_FALSE(search()->panelVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(current(), "Fobos") << "the row found stays current";
    // The current row is 5 (Fobos) and Фрегат lies just below it, yet Факел in row 4 is expected:
    // the search does not simply run on from the current row.
    press(grid, Qt::Key(0x424), "Ф", Qt::AltModifier);
    EXPECT_EQ(search()->searchBox()->text(), "Ф");
    EXPECT_EQ(current(), "Факел");
    press(search()->searchBox(), Qt::Key_Return, "\r");
    EXPECT_FALSE(search()->panelVisible());
    EXPECT_TRUE(window.isVisible()) << "Enter finishes the search, not the window";
}

TEST_F(SearchFixture, MnemonicsWorkOutsideTheGridOnly) {
    press(grid, Qt::Key_F, "f", Qt::AltModifier);
    // A mnemonic pushes a Qt button down at once but emits clicked() only after a short delay, so
    // isDown() can be checked right here, while the click further on has to be waited for.
    EXPECT_FALSE(button->isDown()) << "the grid's quick search takes Alt+F";
    EXPECT_TRUE(search()->panelVisible());
    press(search()->searchBox(), Qt::Key_Escape, "");

    widgets::test::focus(edit);
    press(edit, Qt::Key_F, "f", Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return buttonClicks == 1; }, 2000))
        << "elsewhere Alt+F is the button's";
    EXPECT_FALSE(search()->panelVisible());
}

// Opening depends on the key and its modifiers, not on a match: no name begins with "5" or "Ё",
// yet both open the box. Ё has its own row because its code, 0x401, lies apart from the run of
// letters that starts at 0x410.
TEST_F(SearchFixture, KeysOutsideTheRangesReachTheGrid) {
    struct Case {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers mods;
        bool opens;
    };
    const Case cases[] = {
        {Qt::Key_F4, "", Qt::AltModifier, false},
        {Qt::Key_Plus, "+", Qt::AltModifier, false},
        {Qt::Key_A, "a", Qt::AltModifier | Qt::ControlModifier, false},
        {Qt::Key_A, "a", {}, false},
        {Qt::Key_5, "5", Qt::AltModifier, true},
        {Qt::Key(0x410), "А", Qt::AltModifier, true},  // the first Cyrillic letter too
        {Qt::Key(0x401), "Ё", Qt::AltModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        widgets::test::focus(grid);
        press(grid, c.key, c.text, c.mods);
        EXPECT_EQ(search()->panelVisible(), c.opens);
        // An open box is closed again so that the next case starts from a hidden panel.
        if (search()->panelVisible()) press(search()->searchBox(), Qt::Key_Escape, "");
    }
}

// The refusal names the column by its display label, "Метка", not by the field name LABEL, and
// focus stays in the grid.
TEST_F(SearchFixture, CalculatedColumnIsRefused) {
    grid->setCurrentIndex(model.index(0, model.columnOfField("LABEL")));
    press(grid, Qt::Key_A, "a", Qt::AltModifier);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "Поиск данных по полю \"Метка\" невозможен");
    EXPECT_FALSE(search()->panelVisible());
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(SearchFixture, EmptyDatasetClosesAtTheFirstKey) {
    clients.emptyDataSet();
    press(grid, Qt::Key_A, "a", Qt::AltModifier);
    EXPECT_FALSE(search()->panelVisible());
    EXPECT_TRUE(messages.boxes->messages.empty());
}

TEST_F(SearchFixture, FormSettingsReachEverySearch) {
    formSearch->setAutoSearch(false);
    press(grid, Qt::Key_F, "f", Qt::AltModifier);
    EXPECT_FALSE(search()->panelVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return buttonClicks == 1; }, 2000))
        << "with the search off Alt+F is the button's again";

    formSearch->setAutoSearch(true);
    formSearch->setUseSelectedColumn(false);
    // With the selected column ignored, CODE is searched although the grid's current cell is still
    // in NAME.
    search()->setSearchField("CODE");
    std::vector<QString> seen;
    formSearch->setGrdOnSearch([&](QObject*, QAbstractItemView* g, const QString& field, const QString& value) {
        EXPECT_EQ(g, grid);
        seen.push_back(field + "=" + value);
    });
    widgets::test::focus(grid);
    press(grid, Qt::Key_3, "3", Qt::AltModifier);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "CODE=3");

    // This handler runs ahead of the search and can stop it through the cancel reference. The "4"
    // typed next therefore never reaches the other handler: seen stays at one entry and the box
    // closes.
    formSearch->setGrdBeforeSearch([](QObject*, QAbstractItemView*, QString& field, bool& cancel) {
        cancel = field == "CODE";
    });
    press(search()->searchBox(), Qt::Key_4, "4");
    EXPECT_EQ(seen.size(), 1u) << "cancelled before the search";
    EXPECT_FALSE(search()->panelVisible());
}

TEST_F(SearchFixture, ErrorsAreReportedNotThrown) {
    formSearch->setUseSelectedColumn(false);
    search()->setSearchField("NO_SUCH");
    press(grid, Qt::Key_A, "a", Qt::AltModifier);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "\"NO_SUCH\" field is not found");
    EXPECT_EQ(messages.boxes->messages[0].icon, core::MessageIcon::Error);

    search()->setSearchField("");
    // The key goes to the box itself, so a second message also shows that the first failure left
    // it still taking input.
    press(search()->searchBox(), Qt::Key_B, "b");
    ASSERT_EQ(messages.boxes->messages.size(), 2u);
    EXPECT_EQ(messages.boxes->messages[1].text, "Не выбрано поле для поиска");
}

TEST(QuickSearch, TwoGridsGetTwoSearchesEachUnderItsGrid) {
    data::MemTable a, b;
    fillClients(a);
    fillClients(b);
    data::DataSetModel ma(a), mb(b);
    TestWindow window;
    auto* ga = window.add<QTableView>();
    auto* gb = window.add<QTableView>();
    ga->setModel(&ma);
    gb->setModel(&mb);
    window.add<QLineEdit>();  // a view inside it is no grid of the window
    auto* form = new TFrmQSearch(&window);
    window.resize(300, 500);
    window.showActive();
    ASSERT_EQ(form->searches().size(), 2u);
    widgets::test::focus(gb);
    press(gb, Qt::Key_F, "f", Qt::AltModifier);
    // The search is picked by its grid, so the test does not depend on the order in which the form
    // lists them.
    const TQSearch* second = form->searches()[0]->Grid() == gb ? form->searches()[0] : form->searches()[1];
    ASSERT_TRUE(second->panelVisible());
    const QWidget* panel = second->searchBox()->parentWidget();
    // The grid's corner is mapped to window coordinates before it is compared with the panel's x.
    // The checks after it keep the panel from starting above the second grid or running past the
    // window's lower edge.
    EXPECT_EQ(panel->x(), gb->mapTo(&window, gb->contentsRect().topLeft()).x());
    EXPECT_GE(panel->y(), gb->geometry().top());
    EXPECT_LE(panel->geometry().bottom(), window.height());
}
