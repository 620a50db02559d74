/*
 * Saves tables to bytes and loads them back, checking that definitions, rows and the active index
 * survive and that damaged or impossible content is refused. sample() supplies the reference
 * stream for the round-trip and damage tests. Tests that patch content pass it through reseal()
 * before loading, so that the load meets the patched value and not a checksum mismatch. A refusal
 * counts only as a core::Error of category Format that leaves the table closed.
 */
#include "TestTables.h"

#include "data/DataSetStream.h"
#include "data/MemTable.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

using data::DataSetStream;
using data::FieldType;
using data::MemTable;
using datatest::column;
using datatest::Strings;

namespace {

// S and F carry non-default attributes (required, label, hidden, tag, format) for the round trip
// to check. CALC comes last, so positional rows can stop after X and give no value for it.
void defineAllTypes(MemTable& t) {
    t.addFieldDef({"S", FieldType::String, 8, true, data::FieldKind::Data, "Text", false, 3, "@"});
    t.addFieldDef({"I", FieldType::Integer});
    t.addFieldDef({"L", FieldType::LargeInt});
    t.addFieldDef({"F", FieldType::Float, 0, false, data::FieldKind::Data, "", true, 0, "0.00"});
    t.addFieldDef({"C", FieldType::Currency});
    t.addFieldDef({"B", FieldType::Boolean});
    t.addFieldDef({"D", FieldType::DateTime});
    t.addFieldDef({"X", FieldType::Bytes});
    t.addFieldDef({"CALC", FieldType::String, 10, false, data::FieldKind::Calculated});
}

// Four rows are appended and the first is deleted, so the stream holds three: "", "z" and "again".
// The index is made active last, which means first() still goes by the order of entry, and its
// name is saved with the table.
std::vector<std::uint8_t> sample() {
    MemTable t;
    defineAllTypes(t);
    t.addIndex({"BY_I", "I", "I"});
    t.open();
    t.appendRecord({"Привет, мир", 1, std::int64_t(1) << 40, 0.1, core::Currency::fromScaled(-5),
                    true, core::DateTime::fromDateTime(2024, 2, 29, 13, 45, 7, 250),
                    core::Bytes{0, 255, 10}});
    t.appendRecord({"", core::Variant(), core::Variant(), -1e300, core::Variant(), false,
                    core::Variant(), core::Bytes{}});
    // Values given for the leading fields only; the rest of the row stays null.
    t.appendRecord({"z", -7});
    t.first();
    t.deleteRecord();  // deleted rows are not written
    t.appendRecord({"again", 2});
    t.setIndexName("BY_I");
    return DataSetStream::save(t);
}

// Sets the checksum after the content was patched, so that only the patch is judged.
void reseal(std::vector<std::uint8_t>& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 10; i + 4 < bytes.size(); ++i) {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + std::size_t(i)] = std::uint8_t(c >> (8 * i));
}

// An error of another category gives false, as does a table left open. The table is never opened
// here, so an active one could only come from the load itself.
bool refused(const std::vector<std::uint8_t>& bytes) {
    MemTable t;
    try {
        DataSetStream::load(t, bytes);
    } catch (const core::Error& e) {
        return e.category() == core::ErrorCategory::Format && !t.active();
    }
    return false;
}

}  // namespace

TEST(DataSetStream, CountsAndDatesTheBytesCannotHoldAreRefused) {
    // A table of calculated fields only: its rows hold no bytes, so none are written.
    MemTable calc;
    calc.addFieldDef({"CALC", FieldType::String, 10, false, data::FieldKind::Calculated});
    calc.open();
    calc.appendRecord({});
    auto bytes = DataSetStream::save(calc);
    MemTable back;
    DataSetStream::load(back, bytes);
    EXPECT_EQ(back.recordCount(), 0);
    // A stream that claims four billion such rows is refused at once.
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 8 + std::size_t(i)] = 0xFF;
    reseal(bytes);
    EXPECT_TRUE(refused(bytes));

    const struct {
        double serial;
        bool valid;
    } dates[] = {{core::DateTime::fromDateTime(9999, 12, 31, 23, 59, 59, 999).serial(), true},
                 {core::DateTime::fromDate(1, 1, 1).serial(), true},
                 {core::DateTime::kEndSerial, false},
                 {core::DateTime::kFirstSerial - 1, false},
                 {1e300, false},
                 {std::numeric_limits<double>::quiet_NaN(), false},
                 {-std::numeric_limits<double>::infinity(), false}};
    // save() runs outside the try block of refused(), so it has to write even the impossible
    // dates; the range is judged on loading. The upper bound is exclusive: the last millisecond of
    // 9999 loads, kEndSerial itself does not.
    for (const auto& d : dates) {
        MemTable t;
        t.addFieldDef({"D", FieldType::DateTime});
        t.open();
        t.appendRecord({core::DateTime(d.serial)});
        EXPECT_EQ(refused(DataSetStream::save(t)), !d.valid) << d.serial;
    }
}

TEST(DataSetStream, RoundTripKeepsDefinitionsRowsAndIndex) {
    const auto bytes = sample();
    MemTable copy;
    // The target is already open with another field, which the load must replace: the count below
    // is 9, not 10.
    copy.addFieldDef({"OLD", FieldType::Integer});
    copy.open();
    DataSetStream::load(copy, bytes);
    ASSERT_TRUE(copy.active());
    ASSERT_EQ(copy.fieldCount(), 9);
    const auto& s = copy.fieldByName("S");
    EXPECT_EQ(s.size(), 8);
    EXPECT_TRUE(s.required());
    EXPECT_EQ(s.displayLabel(), "Text");
    EXPECT_FALSE(s.visible());
    EXPECT_EQ(s.tag(), 3);
    EXPECT_EQ(copy.fieldByName("F").displayFormat(), "0.00");
    EXPECT_TRUE(copy.fieldByName("CALC").isCalculated());
    EXPECT_EQ(copy.indexName(), "BY_I");
    EXPECT_EQ(column(copy, "I"), (Strings{"2", "-7", ""}));  // descending, nulls last
    // Without the index the view returns to the stored order, so two steps back from the last of
    // three rows reach the one with the null I.
    copy.setIndexName("");
    EXPECT_EQ(column(copy, "S"), (Strings{"", "z", "again"}));
    copy.last();
    copy.prior();
    copy.prior();
    EXPECT_TRUE(copy.fieldByName("I").isNull());
    EXPECT_EQ(copy.fieldByName("F").asFloat(), -1e300);
    EXPECT_EQ(copy.fieldByName("X").value().bytes().size(), 0u);
    // Saving the copy gives the same bytes: nothing was lost or added.
    copy.setIndexName("BY_I");
    EXPECT_EQ(DataSetStream::save(copy), bytes);
    std::stringstream io;
    DataSetStream::save(copy, io);
    MemTable third;
    DataSetStream::load(third, io);
    EXPECT_EQ(third.recordCount(), 3);
}

TEST(DataSetStream, ExactValuesOfEveryType) {
    MemTable t;
    defineAllTypes(t);
    t.open();
    const auto when = core::DateTime::fromDateTime(2024, 2, 29, 13, 45, 7, 250);
    t.appendRecord({"Привет, мир", 1, std::int64_t(1) << 40, 0.1, core::Currency::fromScaled(-5),
                    true, when, core::Bytes{0, 255, 10}});
    MemTable copy;
    DataSetStream::load(copy, DataSetStream::save(t));
    // The size counts characters, not bytes: these 8 characters take 14 bytes in UTF-8.
    EXPECT_EQ(copy.fieldByName("S").asString(), "Привет, ");  // cut to 8 characters on entry
    EXPECT_EQ(copy.fieldByName("L").value(), core::Variant(std::int64_t(1) << 40));
    // Compared without a tolerance on purpose, since the stream must keep the double exactly.
    EXPECT_EQ(copy.fieldByName("F").asFloat(), 0.1);
    EXPECT_EQ(copy.fieldByName("C").asCurrency().scaled(), -5);
    EXPECT_TRUE(copy.fieldByName("B").asBoolean());
    EXPECT_EQ(copy.fieldByName("D").asDateTime(), when);
    EXPECT_EQ(copy.fieldByName("X").value().bytes(), (core::Bytes{0, 255, 10}));
}

TEST(DataSetStream, DamagedInputIsRefusedAndLeavesTheTableClosed) {
    const auto good = sample();
    // Unlike refused(), this starts from an open table with other fields, so it also shows that a
    // failed load closes what was open.
    auto expectRefused = [](const std::vector<std::uint8_t>& bytes, const char* what) {
        MemTable t;
        datatest::defineClients(t);
        t.open();
        try {
            DataSetStream::load(t, bytes);
            ADD_FAILURE() << "accepted: " << what;
        } catch (const core::Error& e) {
            EXPECT_EQ(e.category(), core::ErrorCategory::Format) << what;
        }
        EXPECT_FALSE(t.active()) << what;
    };
    expectRefused({}, "empty");
    expectRefused({'T', 'D', 'S'}, "short header");
    // The checksum covers bytes from offset 10 on, so these header patches need no reseal.
    auto wrongMagic = good;
    wrongMagic[0] = 'X';
    expectRefused(wrongMagic, "magic");
    auto future = good;
    future[4] = 99;
    expectRefused(future, "version");
    // Every truncation and every flipped byte of the content is caught.
    for (std::size_t n = 0; n < good.size(); ++n)
        expectRefused(std::vector<std::uint8_t>(good.begin(), good.begin() + n), "truncated");
    // XOR with a nonzero value changes the byte whatever it was. The range runs to the end, so the
    // stored checksum is damaged in turn as well.
    for (std::size_t i = 10; i < good.size(); ++i) {
        auto bad = good;
        bad[i] ^= 0x5A;
        expectRefused(bad, "flipped");
    }
    auto longer = good;
    longer.push_back(0);
    MemTable ok;
    DataSetStream::load(ok, longer);  // bytes after the checksum are not ours: ignored
    EXPECT_EQ(ok.recordCount(), 3);
}

TEST(DataSetStream, NamesDifferingOnlyInLetterCaseAreOneFieldTwice) {
    MemTable t;
    t.addFieldDef({"AA", FieldType::Integer});
    t.addFieldDef({"BB", FieldType::Integer});
    t.open();
    t.appendRecord({1, 2});
    auto bytes = DataSetStream::save(t);
    const std::string names(bytes.begin(), bytes.end());
    const auto at = names.find("BB");
    ASSERT_NE(at, std::string::npos);
    // Turns "BB" into "aa" at the same length, so the layout stays valid and only the clash with
    // "AA" is left to refuse.
    bytes[at] = bytes[at + 1] = 'a';
    reseal(bytes);
    EXPECT_TRUE(refused(bytes));
}

// Wide tables come from pivoted reports; their definitions are checked and looked up by name
// in linear time (a quadratic check took minutes at this width).
TEST(DataSetStream, ATableOfSixtyThousandFieldsLoads) {
    constexpr int Width = 60000;
    MemTable wide;
    for (int i = 0; i < Width; ++i)
        wide.addFieldDef({"FIELD_" + std::to_string(i), FieldType::Integer});
    wide.open();
    wide.appendRecord({7});
    const auto bytes = DataSetStream::save(wide);
    MemTable back;
    DataSetStream::load(back, bytes);
    ASSERT_EQ(back.fieldCount(), Width);
    // The lower-case name must find FIELD_0, so lookup ignores letter case at this width too.
    EXPECT_EQ(back.fieldByName("field_0").asInteger(), 7);
    EXPECT_TRUE(back.fieldByName("FIELD_59999").isNull());
    EXPECT_EQ(back.field(Width - 1).name(), "FIELD_59999");
}
