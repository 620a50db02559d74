// Rows are kept compactly (numbers in the narrowest exact form of their chunk of rows, texts
// shared between rows): whatever form a value is kept in, it must come back as it was stored,
// through every way of adding, changing and reading rows.
#include "data/DataSetStream.h"
#include "data/MemTable.h"

#include "core/TextUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using data::FieldType;
using data::MemTable;

namespace {

constexpr int kRows = 20000;  // more than two chunks of rows

std::uint64_t bitsOf(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

// The value of row r: mostly narrow values, with a wide one at a few places (early and late in
// a chunk, and in a later chunk only).
struct NumberCase {
    const char* name;
    FieldType type;
    std::vector<core::Variant> wide;  // placed at the rows of kWideRows in turn
    core::Variant narrow(int r) const {
        switch (type) {
            case FieldType::Float:
                return core::Variant(double(r % 1000) + 0.5);
            case FieldType::DateTime:
                return core::Variant(core::DateTime(45000.0 + r % 365));
            case FieldType::Currency:
                return core::Variant(core::Currency::fromScaled(r * 25));
            default:
                return core::Variant(std::int64_t(r - kRows / 2));
        }
    }
};
constexpr int kWideRows[] = {3, 8190, 8191, 8192, 17000, 19999};

std::vector<core::Variant> valuesOf(const NumberCase& c) {
    std::vector<core::Variant> v;
    for (int r = 0; r < kRows; ++r) v.push_back(c.narrow(r));
    std::size_t k = 0;
    for (int r : kWideRows) v[std::size_t(r)] = c.wide[k++ % c.wide.size()];
    v[100] = core::Variant();  // a null among them
    return v;
}

void expectSame(const core::Variant& got, const core::Variant& want, const std::string& where) {
    ASSERT_EQ(got.isNull(), want.isNull()) << where;
    if (want.isNull()) return;
    if (auto d = want.get<double>()) {
        ASSERT_EQ(bitsOf(*got.get<double>()), bitsOf(*d)) << where;
    } else if (auto t = want.get<core::DateTime>()) {
        ASSERT_EQ(bitsOf(got.get<core::DateTime>()->serial()), bitsOf(t->serial())) << where;
    } else {
        ASSERT_EQ(got.toString(), want.toString()) << where;
    }
}

const std::vector<NumberCase>& numberCases() {
    const double nanWithPayload = std::bit_cast<double>(std::uint64_t(0x7FF8000000012345));
    static const std::vector<NumberCase> cases{
        {"large integers past 32 bits",
         FieldType::LargeInt,
         {std::int64_t(1) << 31, -(std::int64_t(1) << 31) - 1,
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}},
        {"integers at the 32-bit ends",
         FieldType::Integer,
         {std::int64_t(std::numeric_limits<std::int32_t>::min()),
          std::int64_t(std::numeric_limits<std::int32_t>::max())}},
        {"reals without a single-precision form",
         FieldType::Float,
         {0.1, -0.0, nanWithPayload, 1e-310, 1e39, 16777217.0, std::numeric_limits<double>::max()}},
        {"reals that have one",
         FieldType::Float,
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          double(std::numeric_limits<float>::max()), 0.25}},
        {"currency past 32 bits",
         FieldType::Currency,
         {core::Currency::fromScaled(std::int64_t(1) << 40), core::Currency::fromScaled(-1)}},
        {"dates with a time of day",
         FieldType::DateTime,
         {core::DateTime::fromDateTime(2024, 2, 29, 13, 45, 7, 250), core::DateTime(-600000.3)}},
    };
    return cases;
}

TEST(Storage, NumbersComeBackExactlyHoweverTheyAreKept) {
    for (const auto& c : numberCases()) {
        SCOPED_TRACE(c.name);
        const auto values = valuesOf(c);
        for (const bool bulk : {true, false}) {
            MemTable t;
            t.addFieldDef({"V", c.type});
            t.addFieldDef({"N", FieldType::Integer});
            t.open();
            if (bulk) {
                t.beginLoad();
                for (int r = 0; r < kRows; ++r) {
                    const core::Variant row[] = {values[std::size_t(r)], r};
                    t.loadRecord(row);
                }
                t.endLoad();
            } else {
                t.disableControls();
                for (int r = 0; r < kRows; ++r) t.appendRecord({values[std::size_t(r)], r});
            }
            for (int r = 0; r < kRows; ++r)
                expectSame(t.valueAt(r, 0), values[std::size_t(r)], "row " + std::to_string(r));

            // A wide value written over a narrow row of a narrow chunk, and back.
            t.setRecNo(5001);
            t.edit();
            t.field(0).setValue(c.wide.front());
            t.post();
            expectSame(t.valueAt(5000, 0), c.wide.front(), "edited row");
            expectSame(t.valueAt(4999, 0), values[4999], "row before it");
            expectSame(t.valueAt(5001, 0), values[5001], "row after it");

            // The same rows after a trip through the binary stream.
            MemTable back;
            data::DataSetStream::load(back, data::DataSetStream::save(t));
            for (int r = 0; r < kRows; r += 7)
                expectSame(back.valueAt(r, 0), t.valueAt(r, 0),
                           "streamed row " + std::to_string(r));
        }
    }
}

// Sorting by a column whose chunks are kept in different widths: the order is that of the
// values themselves (nulls first, equal values in the order they were added).
TEST(Storage, AnIndexOrdersNarrowAndWideChunksAsOne) {
    MemTable t;
    t.addFieldDef({"V", FieldType::Float});
    t.addFieldDef({"N", FieldType::Integer});
    t.open();
    t.beginLoad();
    std::vector<std::pair<double, int>> want;
    for (int r = 0; r < kRows; ++r) {
        // chunks 0 and 2 stay narrow, chunk 1 turns wide at its end
        const double v = r == 16000 ? 0.1 : double((r * 7919) % 5000) / 4;
        const core::Variant row[] = {r == 100 ? core::Variant() : core::Variant(v), r};
        t.loadRecord(row);
        if (r != 100) want.push_back({v, r});
    }
    t.endLoad();
    t.setIndexFieldNames("V");
    std::stable_sort(want.begin(), want.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_TRUE(t.valueAt(0, 0).isNull());
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(t.valueAt(int(i) + 1, 1).toInt64(), want[i].second) << i;
    ASSERT_TRUE(t.locate("V", {0.1}));
    EXPECT_EQ(t.fieldByName("N").asInteger(), 16000);
}

// Sorting by texts kept apart in the column's store (equal texts met again after thousands of
// others, so not shared, or changed by an edit), with and without case, ascending and
// descending, before and after a number, among many parts: the order of the texts themselves,
// nulls first, equal keys in the order of their rows.
TEST(Storage, AnIndexOrdersTextsByTheTextsWhereverTheyAreKept) {
    constexpr int kNames = 6000;  // more than the store's recent texts it shares
    const auto nameOf = [](int r) -> core::Variant {
        if (r % 97 == 0) return {};
        const int n = (r * 7919) % kNames;
        std::string s = (n % 3 ? "Клиент " : "клиент ") + std::to_string(n % 2000);
        if (n % 5 == 0) s = "";
        return core::Variant(s);
    };
    MemTable t;
    t.addFieldDef({"S", FieldType::String, 30});
    t.addFieldDef({"N", FieldType::Integer});
    t.addFieldDef({"R", FieldType::Integer});
    t.open();
    t.beginLoad();
    struct Row {
        core::Variant s;
        int n, r;
    };
    std::vector<Row> rows;
    for (int r = 0; r < kRows; ++r) {
        const Row row{nameOf(r), r % 3, r};
        const core::Variant values[] = {row.s, row.n, row.r};
        t.loadRecord(values);
        rows.push_back(row);
    }
    t.endLoad();
    t.setRecNo(11);
    t.edit();
    t.field(0).setValue("КЛИЕНТ 7");
    t.post();
    rows[10].s = core::Variant("КЛИЕНТ 7");

    struct Case {
        const char* fields;
        bool caseInsensitive, descending;
    };
    for (const Case& c :
         {Case{"S;N", false, false}, Case{"S;N", true, false}, Case{"S;N", true, true},
          Case{"N;S", false, true}, Case{"N;S;R;N", true, false}}) {
        SCOPED_TRACE(std::string(c.fields) + (c.caseInsensitive ? " ci" : "") +
                     (c.descending ? " desc" : ""));
        const auto compareText = [&](const core::Variant& a, const core::Variant& b) {
            if (a.isNull() || b.isNull()) return int(b.isNull()) - int(a.isNull());
            const std::string x = a.toString(), y = b.toString();
            if (c.caseInsensitive) return core::compareText(x, y);
            return x < y ? -1 : x > y ? 1 : 0;
        };
        std::vector<Row> want = rows;
        const bool textFirst = c.fields[0] == 'S';
        std::stable_sort(want.begin(), want.end(), [&](const Row& a, const Row& b) {
            int byText = compareText(a.s, b.s), byNumber = (a.n > b.n) - (a.n < b.n);
            if (c.descending) byText = -byText, byNumber = -byNumber;
            const int first = textFirst ? byText : byNumber, second = textFirst ? byNumber : byText;
            return first != 0 ? first < 0 : second < 0;
        });
        data::IndexDef def{"IX", c.fields};
        if (c.caseInsensitive) def.caseInsFields = "S";
        def.descending = c.descending;
        t.addIndex(def);
        t.setIndexName("IX");
        for (int i = 0; i < kRows; ++i)
            ASSERT_EQ(t.valueAt(i, 2).toInt64(), want[std::size_t(i)].r) << i;
        t.setIndexName("");
        t.deleteIndex("IX");
    }
}

std::string textOf(int r) {
    switch (r % 4) {
        case 0:
            return "Region " + std::to_string(r / 1000);  // repeated in runs
        case 1:
            return r % 8 == 1 ? "Diesel" : "Petrol";  // a few values, alternating
        case 2:
            return "7800" + std::to_string(100000 + r);  // every one different
        default:
            return std::string(std::size_t(r % 300), char('a' + r % 26));  // "" to 299
    }
}

// Rows that share a stored text: changing, clearing or deleting one of them leaves the others
// as they were, also once enough texts were replaced for the column's text to be rebuilt.
TEST(Storage, ChangingASharedTextChangesOnlyItsRow) {
    MemTable t;
    t.addFieldDef({"S", FieldType::String});
    t.addFieldDef({"N", FieldType::Integer});
    t.open();
    t.beginLoad();
    std::vector<core::Variant> want;
    for (int r = 0; r < kRows; ++r) {
        const core::Variant row[] = {textOf(r), r};
        t.loadRecord(row);
        want.push_back(textOf(r));
    }
    t.endLoad();

    const std::string longer(200, 'L');
    struct Edit {
        int row;
        core::Variant value;
    };
    // Rows past the first few kilobytes of text, where equal texts are shared.
    const std::vector<Edit> edits{{4004, core::Variant("Region 4!")},
                                  {4008, core::Variant("Reg")},
                                  {4005, core::Variant()},
                                  {4009, core::Variant("")},
                                  {4013, core::Variant(longer)},
                                  {4001, core::Variant("Petrol")}};
    for (const auto& e : edits) {
        t.setRecNo(e.row + 1);
        t.edit();
        t.field(0).setValue(e.value);
        t.post();
        want[std::size_t(e.row)] = e.value;
    }
    // Many replacements of long texts (several megabytes) make the column's text be rebuilt.
    for (int k = 0; k < 3000; ++k) {
        const int r = 2 + 4 * (k % 500);
        t.setRecNo(r + 1);
        t.edit();
        const std::string v = std::string(1500, char('A' + k % 26)) + std::to_string(k);
        t.field(0).setValue(v);
        t.post();
        want[std::size_t(r)] = v;
    }
    // Deleting rows between shared ones.
    for (int r = kRows - 1; r >= kRows - 50; r -= 3) {
        t.setRecNo(r + 1);
        t.deleteRecord();
        want.erase(want.begin() + r);
    }
    ASSERT_EQ(t.recordCount(), int(want.size()));
    for (std::size_t r = 0; r < want.size(); ++r) {
        const core::Variant got = t.valueAt(int(r), 0);
        if (want[r].isNull() || want[r].toString().empty())
            ASSERT_TRUE(got.isNull() || got.toString().empty()) << r;
        else
            ASSERT_EQ(got.toString(), want[r].toString()) << r;
    }
    t.setIndexFieldNames("S");
    ASSERT_TRUE(t.locate("S", {"Region 4!"}));
    EXPECT_EQ(t.fieldByName("N").asInteger(), 4004);
    ASSERT_TRUE(t.locate("S", {"Region 4"}));
    EXPECT_EQ(t.fieldByName("N").asInteger(), 4000);
}

// Texts of every length, around the boundaries of their stored length and of the pages they
// are kept in, come back whole.
TEST(Storage, TextsOfEveryLengthComeBackWhole) {
    MemTable t;
    t.addFieldDef({"S", FieldType::String});
    t.addFieldDef({"B", FieldType::Bytes});
    t.open();
    std::vector<std::string> texts;
    for (std::size_t n :
         {std::size_t(0), std::size_t(1), std::size_t(127), std::size_t(128), std::size_t(16383),
          std::size_t(16384), std::size_t(1) << 19, (std::size_t(1) << 20) - 3,
          (std::size_t(1) << 20) + 5, std::size_t(3) << 20, std::size_t(700000), std::size_t(2)})
        texts.push_back(std::string(n, char('a' + n % 26)));
    t.beginLoad();
    for (const auto& s : texts) {
        const core::Variant row[] = {s, core::Bytes(s.begin(), s.end())};
        t.loadRecord(row);
    }
    t.endLoad();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(t.valueAt(int(i), 0).toString(), texts[i]) << i;
        const core::Bytes b = t.valueAt(int(i), 1).bytes();
        EXPECT_EQ(std::string(b.begin(), b.end()), texts[i]) << i;
    }
}

// Values loaded in another type than their field's are converted, and a converted text is kept
// as its own row's, however many fields a row has (a few, many, more than the load keeps room
// for at hand).
TEST(Storage, ConvertedValuesOfLoadedRowsStayTheirRows) {
    for (const int pairs : {1, 50, 100}) {
        MemTable t;
        for (int f = 0; f < pairs; ++f) {
            t.addFieldDef({"S" + std::to_string(f), FieldType::String, 40});
            t.addFieldDef({"N" + std::to_string(f), FieldType::Float});
        }
        t.open();
        constexpr int kLoaded = 300;
        t.beginLoad();
        std::vector<core::Variant> row;
        for (int r = 0; r < kLoaded; ++r) {
            row.clear();
            for (int f = 0; f < pairs; ++f) {
                // A number for the text field, a text for the number field.
                row.emplace_back(std::int64_t(1'000'000'000'000) * (r + 1) + f);
                row.emplace_back(std::to_string(r * 10 + f % 10));
            }
            t.loadRecord(row);
        }
        t.endLoad();
        ASSERT_EQ(t.recordCount(), kLoaded) << pairs;
        for (int r = 0; r < kLoaded; r += 37)
            for (int f = 0; f < pairs; f += 7) {
                EXPECT_EQ(t.valueAt(r, 2 * f).toString(),
                          std::to_string(std::int64_t(1'000'000'000'000) * (r + 1) + f))
                    << pairs << " " << r << " " << f;
                EXPECT_EQ(t.valueAt(r, 2 * f + 1).toDouble(), double(r * 10 + f % 10))
                    << pairs << " " << r << " " << f;
            }
    }
}

}  // namespace
