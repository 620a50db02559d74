/*
 * Drives a Qt item model laid over a dataset and checks both directions of the link. Rows, texts,
 * check boxes and colours are read from the dataset, while edits and selection changes made
 * through the model must reach it. Model rows and columns count from 0 and record numbers from 1,
 * so model row 1 is record 2. The last test destroys the dataset first and expects the model to
 * become empty.
 */
#include "TestTables.h"

#include "data/DataSetModel.h"
#include "data/MemTable.h"

#include <QtCore/QItemSelectionModel>

#include <gtest/gtest.h>

using data::DataSetModel;
using data::FieldType;
using data::MemTable;

namespace {

class Model : public ::testing::Test {
protected:
    void SetUp() override {
        t.setFormatSettings(core::FormatSettings::ruRU());
        t.addFieldDef({"RCHECK", FieldType::String, 1});
        // The closing false hides the field, so model columns 0, 1 and 2 stand for RCHECK, NAME
        // and SUM.
        t.addFieldDef({"ID", FieldType::Integer, 0, false, data::FieldKind::Data, "", false});
        t.addFieldDef({"NAME", FieldType::String, 20, false, data::FieldKind::Data, "Name"});
        t.addFieldDef({"SUM", FieldType::Float});
        t.open();
        t.appendRecord({"+", 1, "Alpha", 1.5});
        t.appendRecord({"-", 2, "Beta", core::Variant()});
        t.appendRecord({core::Variant(), 3, "Gamma", 3.0});
        t.first();
    }
    MemTable t;
};

}  // namespace

TEST_F(Model, ShowsVisibleFieldsWithLabelsTextsAndMarks) {
    DataSetModel m(t);
    // The name is given in lower case on purpose: the column is found without regard to case.
    m.setCheckColumn("rcheck");
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 3);  // ID is invisible
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "SUM");
    // The decimal comma comes from the Russian format settings of the dataset, and a null below
    // gives empty text.
    EXPECT_EQ(m.data(m.index(0, 2)).toString(), "1,5");
    EXPECT_EQ(m.data(m.index(1, 2)).toString(), "");
    EXPECT_EQ(m.data(m.index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m.data(m.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(m.data(m.index(2, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(m.flags(m.index(0, 0)) & Qt::ItemIsUserCheckable);
    // Toggling a check box edits and posts the mark.
    EXPECT_TRUE(m.setData(m.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    // The third row had a null mark. Reading it through the current row also shows that the toggle
    // moved the cursor there.
    EXPECT_EQ(t.fieldByName("RCHECK").asString(), "+");
    EXPECT_EQ(t.state(), data::DataSetState::Browse);
}

// A flag column shows 1 as checked and is never toggled by the grid: the value stays, the row
// stays out of editing.
TEST_F(Model, AFlagColumnIsShownCheckedAndNeverToggled) {
    MemTable flags;
    flags.addFieldDef({"ACTIVE", FieldType::Integer});
    flags.open();
    // Only exactly 1 counts as set; 2 and null must show as unchecked just like 0.
    for (const core::Variant& v :
         {core::Variant(1), core::Variant(0), core::Variant(2), core::Variant()})
        flags.appendRecord({v});
    DataSetModel m(flags);
    m.setFlagColumn("active");
    const Qt::CheckState expected[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(m.data(m.index(row, 0), Qt::CheckStateRole).toInt(), expected[row]);
        // The text is blank so that the cell shows the box without the number beside it.
        EXPECT_EQ(m.data(m.index(row, 0)).toString(), "");
        EXPECT_FALSE(m.flags(m.index(row, 0)) & Qt::ItemIsUserCheckable);
    }
    EXPECT_FALSE(m.setData(m.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    flags.setRecNo(2);
    EXPECT_EQ(flags.fieldByName("ACTIVE").asInteger(), 0);
    EXPECT_EQ(flags.state(), data::DataSetState::Browse);
}

TEST_F(Model, ColoursComeFromTheCallback) {
    DataSetModel m(t);
    // The callback gets the row being drawn, which need not be the current one, so it reads
    // through valueAt instead of the field's own value. A colour left unset must come back as an
    // invalid variant, as checked for the filled SUM of row 0.
    m.setCellColours([](const data::DataSet& ds, const data::Field& f, int row) {
        DataSetModel::CellColours c;
        if (f.name() == "SUM" && ds.valueAt(row, f.index()).isNull()) c.background = QColor(Qt::red);
        if (row == 0) c.foreground = QColor(Qt::blue);
        return c;
    });
    EXPECT_EQ(m.data(m.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m.data(m.index(0, 2), Qt::BackgroundRole).isValid());
    EXPECT_EQ(m.data(m.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
}

TEST_F(Model, FollowsTheCursorBothWaysAndTheRows) {
    DataSetModel m(t);
    QItemSelectionModel sel(&m);
    m.attachSelectionModel(&sel);
    EXPECT_EQ(sel.currentIndex().row(), 0);
    t.last();
    EXPECT_EQ(sel.currentIndex().row(), 2);
    // The other direction: choosing a cell moves the dataset's cursor.
    sel.setCurrentIndex(m.index(1, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(t.recNo(), 2);
    int resets = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++resets; });
    t.appendRecord({"-", 4, "Delta", 4.0});
    EXPECT_EQ(m.rowCount(), 4);
    // The appended record becomes current, and the selection has to follow it to the new last row.
    EXPECT_EQ(sel.currentIndex().row(), 3);
    // Leaves Gamma with 3 and Delta with 4; Beta's null sum takes part in no comparison.
    t.setFilter("SUM > 2");
    t.setFiltered(true);
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), "Gamma");
    // Only a lower bound is checked, so the model may reset more often than the append and the
    // filter require.
    EXPECT_GE(resets, 2);
    // Editing through the grid.
    EXPECT_TRUE(m.setData(m.index(0, 1), QString("Gamma2")));
    EXPECT_EQ(t.fieldByName("NAME").asString(), "Gamma2");
    t.close();
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(ModelLifetime, ADestroyedDataSetEmptiesTheModel) {
    // Held by pointer so that the dataset can be destroyed while the model is still alive. The
    // model has to notice this and drop its reference, or the calls after the reset would read
    // freed memory.
    auto t = std::make_unique<MemTable>();
    t->addFieldDef({"A", FieldType::Integer});
    t->open();
    t->appendRecord({1});
    DataSetModel m(*t);
    EXPECT_EQ(m.rowCount(), 1);
    t.reset();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.dataSet(), nullptr);
}
