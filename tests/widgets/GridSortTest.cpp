// Sorting by a title click: the statement's ordering rewritten with the dataset's own field
// names only, on a fresh stand-in database of each server kind.
#include "StandInFixture.h"
#include "WidgetTestSupport.h"

#include "widgets/GridSortOrder.h"
#include "widgets/TPlusDBGrid.h"

#include "db/Component.h"
#include "db/DataSetFill.h"
#include "db/Query.h"

#include <QHeaderView>

#include <gtest/gtest.h>

using namespace widgets;

// Each case pushes its steps through one Query, so a step starts from the ordering the step before
// it left. In the first case "name" gives NAME, the same field again gives NAME DESC, and ID then
// starts ascending. "NAME, id desc" becomes "NAME, ID DESC" with the descending flag false,
// although its last field runs downwards.
TEST(GridSortOrder, RewritesTheOrderingWithFieldNamesOnly) {
    struct Step {
        const char* expression;
        const char* sql;       // after the step
        // Null for refused steps, where it is not read.
        const char* ordering;  // the ordering macro after the step
        bool applied;
        bool descending;
    };
    struct Case {
        const char* sql;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"SELECT ID, NAME FROM T",
         {{"name", "SELECT ID, NAME FROM T ORDER BY &GRID_ORDER", "NAME", true, false},
          {"NAME", "SELECT ID, NAME FROM T ORDER BY &GRID_ORDER", "NAME DESC", true, true},
          {"ID", "SELECT ID, NAME FROM T ORDER BY &GRID_ORDER", "ID", true, false},
          {"NAME, id desc", "SELECT ID, NAME FROM T ORDER BY &GRID_ORDER", "NAME, ID DESC", true,
           false}}},
        {"SELECT ID, NAME FROM T\n ORDER BY NAME",
         {{"NAME", "SELECT ID, NAME FROM T ORDER BY &GRID_ORDER", "NAME DESC", true, true}}},
        {"SELECT ID, NAME FROM T order by NAME DESC",
         {{"NAME", "SELECT ID, NAME FROM T ORDER BY &GRID_ORDER", "NAME", true, false}}},
        {"SELECT ID, NAME FROM T ORDER BY ID",
         {{"NAME", "SELECT ID, NAME FROM T ORDER BY &GRID_ORDER", "NAME", true, false}}},
        // Anything but field names with a direction leaves the statement as it was.
        {"SELECT ID, NAME FROM T ORDER BY ID",
         {{"NAME; DROP TABLE T", "SELECT ID, NAME FROM T ORDER BY ID", nullptr, false, false},
          {"LOWER(NAME)", "SELECT ID, NAME FROM T ORDER BY ID", nullptr, false, false},
          {"NAME DESC DESC", "SELECT ID, NAME FROM T ORDER BY ID", nullptr, false, false},
          {"NAME,", "SELECT ID, NAME FROM T ORDER BY ID", nullptr, false, false},
          {"PRICE", "SELECT ID, NAME FROM T ORDER BY ID", nullptr, false, false},
          {"NAME COLLATE", "SELECT ID, NAME FROM T ORDER BY ID", nullptr, false, false},
          {"'NAME'", "SELECT ID, NAME FROM T ORDER BY ID", nullptr, false, false}}},
    };
    // The dataset's own spelling: "name" and "id desc" in the steps have to come out in these
    // capitals.
    const std::vector<std::string> fields{"ID", "NAME"};
    for (const Case& c : cases) {
        db::Query q;
        q.setSql(c.sql);
        q.setKnownFields(fields);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(std::string(c.sql) + " / " + s.expression);
            const auto order = GridSortOrder::apply(q, s.expression, fields);
            // Ends the test on a mismatch, because the lines below dereference the result.
            ASSERT_EQ(order.has_value(), s.applied);
            // Compared for refused steps too, which have to leave the text exactly as it was.
            EXPECT_EQ(q.sql(), s.sql);
            // A refused step has no result to dereference, and its null ordering must not reach
            // the string built below.
            if (!s.applied) continue;
            EXPECT_EQ(order->descending, s.descending);
            EXPECT_EQ(q.macroText("GRID_ORDER"), s.ordering);
            // Finds the ordering in the text with its macros filled in. "ORDER BY NAME" would also
            // be found inside "ORDER BY NAME DESC", so the exact comparison is the macro check
            // above.
            EXPECT_NE(q.expandedSql().find(std::string("ORDER BY ") + s.ordering),
                      std::string::npos);
        }
    }
}

// Here the keyword and the field each sit in a macro of the statement, so a sort changes only the
// value of FIELD and adds no &GRID_ORDER.
TEST(GridSortOrder, AStatementOrderedThroughMacrosKeepsItsText) {
    const std::vector<std::string> fields{"ID", "NAME"};
    db::Query q;
    q.setSql("SELECT ID, NAME FROM T &ORDER &FIELD");
    q.setKnownFields(fields);
    q.setMacroKeyword("ORDER", "ORDER BY");
    q.setMacroIdentifier("FIELD", "ID");
    // FIELD starts as ID. The direction flips with every sort, whatever the field: NAME DESC, then
    // NAME, then ID DESC. A new field can therefore start descending here, unlike under
    // &GRID_ORDER, where it starts ascending.
    for (const auto& [expression, ordering] :
         {std::pair{"NAME", "NAME DESC"}, {"NAME", "NAME"}, {"ID", "ID DESC"}}) {
        const auto order = GridSortOrder::apply(q, expression, fields);
        ASSERT_TRUE(order);
        EXPECT_EQ(q.macroText("FIELD"), ordering) << "each sort through the macro flips";
        EXPECT_EQ(q.sql(), "SELECT ID, NAME FROM T &ORDER &FIELD");
    }

    // With nothing after the keyword macro there is no place to put a field, so the sort is
    // refused and the text stays.
    db::Query last;
    last.setSql("SELECT ID, NAME FROM T &ORDER");
    last.setKnownFields(fields);
    last.setMacroKeyword("ORDER", "ORDER BY");
    EXPECT_FALSE(GridSortOrder::apply(last, "NAME", fields)) << "no macro after the keyword";
    EXPECT_EQ(last.sql(), "SELECT ID, NAME FROM T &ORDER");
}

namespace {

// A list whose rows a statement brings, as a window's query does; the grid re-orders the
// statement.
class StatementList : public data::DataSet, public widgets::SortableQuery {
public:
    // The query gets the same owner that SetUp passes to setShema, which ties the schema name to
    // its &shema macro.
    StatementList(db::Session* session, db::ComponentOwner* owner)
        : query_(session, owner, "QServices") {}
    db::Query& query() { return query_; }
    // Hands the grid the very query that doOpen reads, so a rewritten ordering shows as soon as
    // the list is opened again.
    db::Query& sortQuery() override { return query_; }

protected:
    // Runs the statement as it stands at that moment and loads all its rows. The field definitions
    // are replaced on each opening, which is why a sort could disturb columns and marks.
    void doOpen() override {
        db::RowCursor cursor = query_.openCursor();
        db::loadRows(cursor, *this, [this](std::vector<data::FieldDef> defs) {
            replaceDataFieldDefs(std::move(defs));
        });
    }

private:
    db::Query query_;
};

// Gives each test an open list of services in a shown grid with sorting enabled.
class GridSort : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal failure in the base class only returns from its own SetUp, so without this check
        // the code below would run on a database that is not ready.
        if (HasFatalFailure()) return;
        services = std::make_unique<StatementList>(&session_, &components);
        services->query().setSql("SELECT ID, NAME FROM &shema.V_SERVICE");
        // The statement names &shema, so the macro needs its value before the list opens.
        db::setShema(components, schematest::kSchema);
        services->open();
        grid = window.add<TPlusDBGrid>();
        grid->setDataSet(services.get());
        grid->Sort().Enable = true;
        window.resize(500, 400);
        window.showActive();
    }
    // The grid lets go of the list before the list is destroyed, and the list goes before the base
    // class takes down the session its query was built on.
    void TearDown() override {
        grid->setDataSet(nullptr);
        services.reset();
        StandInTest::TearDown();
    }
    // Takes the logical column and asks the header where it stands now, so the click also finds a
    // column that was moved. Five pixels in from the left edge lies inside the title.
    void clickTitle(int column) {
        QHeaderView* titles = grid->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(column) + 5, 5));
    }
    // Reads record 0 directly, wherever the current record is.
    std::string first(const char* field) {
        return services->valueAt(0, services->fieldByName(field).index()).toString();
    }
    // Lets the server work out the expected value, so the tests depend neither on the sample rows
    // nor on how a server orders text.
    std::string serverValue(const char* sql) { return session_.scalar(sql).toString(); }

    widgets::test::ScriptedMessages messages;
    // Declared before the list, so the owner outlives the query built with it.
    db::ComponentOwner components;
    std::unique_ptr<StatementList> services;
    widgets::test::TestWindow window;
    TPlusDBGrid* grid = nullptr;
};

}  // namespace

TEST_F(GridSort, TitleClicksOrderTheListAndMarksStay) {
    // Marks are kept by this field's value, which is what lets them follow a record to its new
    // place.
    grid->Mark().setPrimaryField("ID");
    services->setRecNo(3);
    // Remembered by key, because after a sort record 3 is another service.
    const std::string marked = services->fieldByName("ID").asString();
    grid->AddMark();
    const int name = services->fieldByName("NAME").index();

    clickTitle(name);
    EXPECT_EQ(first("NAME"), serverValue("SELECT MIN(NAME) FROM V_SERVICE"));
    EXPECT_EQ(grid->sortedColumn(), name);
    EXPECT_EQ(grid->sortMode(), TPlusDBGridCustom::TSortMode::smAsc);
    clickTitle(name);
    EXPECT_EQ(first("NAME"), serverValue("SELECT MAX(NAME) FROM V_SERVICE"));
    EXPECT_EQ(grid->sortMode(), TPlusDBGridCustom::TSortMode::smDesc);
    // Another title starts ascending again, although the last sort ran downwards.
    clickTitle(0);
    EXPECT_EQ(first("ID"), serverValue("SELECT MIN(ID) FROM V_SERVICE"));
    // Three sorts leave one ORDER BY, and &shema is still a macro in the text.
    EXPECT_EQ(services->query().sql(),
              "SELECT ID, NAME FROM &shema.V_SERVICE ORDER BY &GRID_ORDER");

    // IndexMark is asked after moving to the marked record, so a failed search ends the test here.
    ASSERT_TRUE(services->locate("ID", {core::Variant(marked)}));
    EXPECT_EQ(grid->IndexMark(), 0) << "the mark stays with its record";
    EXPECT_TRUE(messages.boxes->questions.empty()) << "fewer records than the question's limit";
}

// A sort opens the list again: the columns stay in the order, widths and hidden state the user
// gave them.
TEST_F(GridSort, ColumnsKeepTheirLayoutOverASort) {
    QHeaderView* titles = grid->horizontalHeader();
    const int name = services->fieldByName("NAME").index();
    const int id = services->fieldByName("ID").index();
    // moveSection counts in visual positions, hence the conversion from the logical index.
    titles->moveSection(titles->visualIndex(name), 0);
    grid->setColumnWidth(name, 151);
    grid->setColumnHidden(id, true);
    clickTitle(name);
    // Proves that the sort took place; without it the layout checks would also pass on a click
    // that did nothing.
    ASSERT_EQ(grid->sortedColumn(), name);
    EXPECT_EQ(titles->visualIndex(name), 0);
    EXPECT_EQ(grid->columnWidth(name), 151);
    EXPECT_TRUE(grid->isColumnHidden(id));
}

TEST_F(GridSort, ALongListAsksFirstAndRefusedSortsChangeNothing) {
    const std::string sql = services->query().sql();
    // The limit is inclusive: a list of N records asks when RecMinQnt is N and no longer asks at N
    // + 1, as set further down.
    grid->Sort().RecMinQnt = services->recordCount();
    clickTitle(1);
    ASSERT_EQ(messages.boxes->questions.size(), 1u);
    EXPECT_EQ(messages.boxes->questions[0].text,
              "Сортировка может занять продолжительное время. Продолжить?");
    EXPECT_EQ(services->query().sql(), sql) << "No leaves the list";

    // Takes the question out of the way, so that the refusals below come from the expression and
    // from CanSort alone.
    grid->Sort().RecMinQnt = services->recordCount() + 1;
    // A line pairs a title's field with the ordering its click applies.
    grid->SortExpressions = {"NAME=LOWER(NAME)"};
    clickTitle(1);
    EXPECT_EQ(services->query().sql(), sql) << "an expression that is no field list is refused";
    // ID has no line in SortExpressions, so CanSort alone stops this click.
    grid->Column(0).CanSort = false;
    clickTitle(0);
    EXPECT_EQ(services->query().sql(), sql);
    EXPECT_TRUE(messages.boxes->messages.empty()) << "a refused sort says nothing";

    // A click on the NAME title now orders by ID downwards, so the first row holds the greatest
    // ID. Column 1 may still sort, as only column 0 was barred.
    grid->SortExpressions = {"NAME=ID DESC"};
    clickTitle(1);
    EXPECT_EQ(first("ID"), serverValue("SELECT MAX(ID) FROM V_SERVICE")) << "the line's ordering";
}

// The list is closed while its statement is replaced by one ordered through macros, then opened
// again before the key is sent.
TEST_F(GridSort, AltSSortsByTheSelectedColumnThroughTheMacro) {
    services->close();
    services->query().setSql("SELECT ID, NAME FROM &shema.V_SERVICE &ORDER &FIELD");
    services->query().setMacroKeyword("ORDER", "ORDER BY");
    services->query().setMacroIdentifier("FIELD", "ID");
    services->open();
    // Alt+S takes the column of the current cell, here column 1, NAME.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    widgets::test::focus(grid);
    QTest::keyClick(grid, Qt::Key_S, Qt::AltModifier);
    // FIELD held ID, and the first sort through the macro turns descending, so the greatest name
    // comes first.
    EXPECT_EQ(services->query().macroText("FIELD"), "NAME DESC");
    EXPECT_EQ(first("NAME"), serverValue("SELECT MAX(NAME) FROM V_SERVICE"));
    EXPECT_EQ(services->query().sql(), "SELECT ID, NAME FROM &shema.V_SERVICE &ORDER &FIELD");
}
