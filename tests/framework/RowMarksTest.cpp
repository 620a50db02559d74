/*
 * Tests reading, writing and mass-changing row marks on small in-memory tables. One helper builds
 * each table and leaves it open on its first row, from where the tests step with next(). The mark
 * sits in the RCHECK field, and its text, integer, float and boolean forms must behave alike.
 */
#include "framework/RowMarks.h"

#include "core/Error.h"
#include "data/MemTable.h"

#include <gtest/gtest.h>

namespace {

// A list with a mark field of the given type and `rows` rows, the marks given as text.
std::unique_ptr<data::MemTable> markedList(data::FieldType type, std::vector<core::Variant> marks) {
    auto t = std::make_unique<data::MemTable>();
    t->addFieldDef({"ID", data::FieldType::Integer});
    // Text needs a size, one character for "+" or "-"; the other types pass 0.
    t->addFieldDef({"RCHECK", type, type == data::FieldType::String ? 1 : 0});
    t->open();
    int id = 1;
    for (auto& m : marks) t->appendRecord({id++, m});
    t->first();
    return t;
}

TEST(RowMarks, ReadsAndWritesEachKindOfMarkField) {
    using data::FieldType;
    struct Case {
        FieldType type;
        core::Variant marked, unmarked, other;
    } cases[] = {
        {FieldType::String, "+", "-", "x"},
        {FieldType::Integer, 1, 0, 2},
        {FieldType::Float, 1.0, 0.0, 0.5},
        {FieldType::Boolean, true, false, core::Variant()},
    };
    for (const auto& c : cases) {
        auto t = markedList(c.type, {c.marked, c.unmarked, c.other});
        auto& f = t->fieldByName("RCHECK");
        EXPECT_TRUE(framework::GetCheckFldValue(&f));
        t->next();
        EXPECT_FALSE(framework::GetCheckFldValue(&f));
        t->next();
        // A value that is neither mark nor blank ("x", 2, 0.5, null) reads as unmarked.
        EXPECT_FALSE(framework::GetCheckFldValue(&f)) << int(c.type);
        framework::SetCheckFldValue(&f, true);
        EXPECT_TRUE(framework::GetCheckFldValue(&f));
        // The setter has already posted its edit, so callers need no post of their own.
        EXPECT_EQ(t->state(), data::DataSetState::Browse);
        framework::SetCheckFldValue(&f, false);
        EXPECT_EQ(f.value(), c.unmarked) << int(c.type);
    }
    EXPECT_THROW(framework::GetCheckFldValue(nullptr), core::InternalError);
}

TEST(RowMarks, MassMarkingKeepsTheCurrentRow) {
    auto t = markedList(data::FieldType::String, {"+", "-", "-", "+"});
    t->setRecNo(3);
    EXPECT_EQ(framework::markRows(*t, framework::MarkMode::Invert), 4);
    EXPECT_EQ(t->recNo(), 3);
    std::string marks;
    for (t->first(); !t->eof(); t->next()) marks += t->fieldByName("RCHECK").asString();
    EXPECT_EQ(marks, "-++-");
    // The result counts changed rows: "-++-" lacks two marks, a second pass finds none to add, and
    // clearing then changes all four.
    EXPECT_EQ(framework::markRows(*t, framework::MarkMode::All), 2);
    EXPECT_EQ(framework::markRows(*t, framework::MarkMode::All), 0);
    EXPECT_EQ(framework::markRows(*t, framework::MarkMode::None), 4);
}

}  // namespace
