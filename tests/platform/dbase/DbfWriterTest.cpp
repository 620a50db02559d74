/*
 * Takes DbfWriter from its constructor through append() to finish(), then judges the result by the
 * file's bytes, by what dbfread and LibreOffice read from it, or by the exception a refused value
 * or field list raises. The files go into one scratch folder, where a target's old file is removed
 * first so that a leftover of an earlier run cannot pass for a result. A test calls finish()
 * before it reads a file back; leaving finish() out is how a failed export is played. Two tests
 * need no file and check numericFieldText() alone.
 */
#include "dbase/DbfWriter.h"

#include "DbfRead.h"
#include "LibreOffice.h"

#include "core/Decimal.h"
#include "core/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

namespace {

using core::Currency;
using core::DateTime;
using core::Variant;
using dbase::DbfWriter;
using dbase::FieldDef;
using dbase::TextEncoding;
namespace fs = std::filesystem;

// Creating a folder that already exists is no error, so the tests may call this in any order and
// as often as they like.
fs::path outDir() {
    const fs::path dir = fs::path(TESS_TEST_SCRATCH_DIR) / "out";
    fs::create_directories(dir);
    return dir;
}

// Removing a missing file is no error either. The name is cleared but nothing is created, so a
// test can check afterwards that a refused writer left no file there.
std::string freshPath(const std::string& name) {
    const fs::path p = outDir() / name;
    fs::remove(p);
    return p.string();
}

// The date is fixed because it goes into the file's header, where dbfread finds it as "updated":
// [2024, 1, 31]. With the current date the golden bytes would differ from day to day.
dbase::WriterOptions options(TextEncoding encoding) {
    return {encoding, core::CalendarDate{2024, 1, 31}};
}

// One file to write and compare. `file` names both the scratch output and its counterpart in the
// golden folder, and a row holds its values in the order of `fields`.
struct GoldenCase {
    const char* file;
    TextEncoding encoding;
    std::vector<FieldDef> fields;
    std::vector<std::vector<Variant>> rows;
    const char* expectedJson;  // what dbfread reads back
};

std::vector<GoldenCase> goldenCases() {
    const std::vector<FieldDef> everyType = {
        FieldDef::text("NAME", 10),  FieldDef::integer("ID"),    FieldDef::largeInteger("BIG"),
        FieldDef::currency("SUMMA"), FieldDef::floating("DENS"), FieldDef::date("DATA"),
        FieldDef::logical("VHOD"),
    };
    // Currency counts ten-thousandths, so 1234567 reads back as 123.4567. The double -0.0000005 is
    // half a unit of the sixth place and goes away from zero to -1e-06. The date loses its time of
    // day, and a null gives an empty text or a null date. The smallest int is spelled as a
    // subtraction because 2147483648 does not fit an int, and its negation would reach Variant as
    // a wider type.
    return {
        {"every_type.dbf",
         TextEncoding::Windows1251,
         everyType,
         {{"Лукойл", 42, std::int64_t(900719925474099312), Currency::fromScaled(1234567), 0.823449,
           DateTime::fromDateTime(2024, 5, 3, 14, 25, 0), false},
          {Variant(), -2147483647 - 1, std::int64_t(-1), Currency::fromScaled(-5), -0.0000005,
           Variant(), true}},
         R"({"version": 3, "updated": [2024, 1, 31], "language": 201, "encoding": "cp1251", )"
         R"("fields": [["NAME", "C", 10, 0], ["ID", "N", 11, 0], ["BIG", "N", 19, 0], )"
         R"(["SUMMA", "N", 19, 4], ["DENS", "N", 19, 6], ["DATA", "D", 8, 0], ["VHOD", "L", 1, 0]], )"
         R"("records": [["Лукойл", 42, 900719925474099312, "123.4567", "0.823449", "2024-05-03", false], )"
         R"(["", -2147483648, -1, "-0.0005", "-1e-06", null, true]]})"},
        {"cp866.dbf",
         TextEncoding::Cp866,
         {FieldDef::text("Kontr", 8), FieldDef::text("Name", 20)},
         {{"АЗС №12", "Ёлки-палки, ёж"}},
         R"({"version": 3, "updated": [2024, 1, 31], "language": 38, "encoding": "cp866", )"
         R"("fields": [["Kontr", "C", 8, 0], ["Name", "C", 20, 0]], )"
         R"("records": [["АЗС №12", "Ёлки-палки, ёж"]]})"},
        {"no_records.dbf",
         TextEncoding::Windows1251,
         {FieldDef::text("AZSCODE", 8), FieldDef::floating("DENS")},
         {},
         R"({"version": 3, "updated": [2024, 1, 31], "language": 201, "encoding": "cp1251", )"
         R"("fields": [["AZSCODE", "C", 8, 0], ["DENS", "N", 19, 6]], "records": []})"},
    };
}

// The files lock the layout each field kind gets in; TESS_UPDATE_GOLDEN=1 rewrites them after a
// deliberate change (then check them with an independent reader before committing).
TEST(DbfWriter, FilesMatchGoldenBytesAndReadBackInAnIndependentReader) {
    for (const GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.file);
        const std::string path = freshPath(c.file);
        DbfWriter out(path, c.fields, options(c.encoding));
        for (const auto& row : c.rows) out.append(row);
        out.finish();
        EXPECT_EQ(out.recordCount(), std::int64_t(c.rows.size()));

        const fs::path golden = fs::path(tessTestSourceDir) / "golden" / c.file;
        // The copy comes before the comparison, so a run that rewrites the golden files passes the
        // byte check by itself. The variable counts as set whatever its value, 0 included.
        if (std::getenv("TESS_UPDATE_GOLDEN"))
            fs::copy_file(path, golden, fs::copy_options::overwrite_existing);
        EXPECT_EQ(dbftest::fileBytes(path), dbftest::fileBytes(golden.string()))
            << "the file differs from " << golden;
        // This expectation stands in the source, not in the golden file, so freshly rewritten
        // golden files still have to read back as the right values.
        EXPECT_EQ(dbftest::dbfreadJson(path), c.expectedJson);
    }
}

TEST(DbfWriter, NumbersRoundHalfAwayFromZeroOnTheirDecimalDigits) {
    struct Case {
        Variant value;
        int decimals;
        const char* expected;
    };
    // Rounding happens once, on the decimal digits: 0.823449 to four places is 0.8234, while going
    // through 0.82345 first would give 0.8235. A carry may lengthen the number, as 999.995 becomes
    // 1000.00. Texts go by the same rule, blanks around them ignored: " .5 " to no places is 1.
    const Case cases[] = {
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {1.005, 2, "1.01"},  // the double lies below 1.005
        {2.675, 2, "2.68"},
        {10.126, 2, "10.13"},
        {0.823449, 4, "0.8234"},
        {0.82345, 4, "0.8235"},
        {-0.001, 2, "0.00"},                       // no negative zero
        {Currency::fromScaled(12250), 2, "1.23"},  // 1.2250: halves to even would give 1.22
        {Currency::fromScaled(-12250), 2, "-1.23"},
        {Currency::fromScaled(99999), 2, "10.00"},
        {std::int64_t(7), 2, "7.00"},
        {std::int64_t(0), 3, "0.000"},
        {std::int64_t(-42), 1, "-42.0"},
        {std::int64_t(1000), 0, "1000"},
        {Variant("-0.005"), 2, "-0.01"},
        {Variant("12"), 0, "12"},
        {Variant(" .5 "), 0, "1"},
        {999.995, 2, "1000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString());
        const std::string text = dbase::numericFieldText(c.value, 12, c.decimals);
        // Numbers stand at the right of their field: "0.13" in a width of 12 has eight blanks
        // before it. An expected text longer than 12 characters would make the unsigned difference
        // wrap, so a new case has to stay within the width.
        EXPECT_EQ(text, std::string(12 - std::string(c.expected).size(), ' ') + c.expected);
    }
    // A null fills the whole width with blanks and is thus told apart from zero, which is written
    // as digits.
    EXPECT_EQ(dbase::numericFieldText(Variant(), 5, 2), "     ");
    // The magnitude of the smallest 64-bit integer does not fit a signed 64-bit integer, so
    // negating the value first would overflow. Its text is 20 characters long, which leaves one
    // blank in a width of 21.
    EXPECT_EQ(dbase::numericFieldText(std::numeric_limits<std::int64_t>::min(), 21, 0),
              " -9223372036854775808");
}

TEST(DbfWriter, FractionalNumbersGiveTheTextsOfTheirFifteenDigitsRounded) {
    // The writer's own arithmetic against the decimal digits' rounding that defines the texts:
    // halves of every kind, carries, tiny and huge values, both signs.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.005,
                                  2.675,
                                  0.125,
                                  999.995,
                                  0.0049999,
                                  1e-20,
                                  5e-7,
                                  -5e-7,
                                  4.5e-7,
                                  123456789012345.6,
                                  9.99999999999999e14,
                                  -1e300};
    // The seed is fixed so that a value that fails comes up again on the next run of the same
    // build.
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 30000; ++i) {
        const double units = double(std::int64_t(random() % 2000000000) - 1000000000);
        // Three decimals ending in 5 are exact halves at two places, the case where binary error
        // shows: 1005 units give 1.005.
        values.push_back(units / 1000.0);
        // The factor 3.7 fills the lower digits, so these values seldom lie on a half.
        values.push_back(units / 100000.0 * 3.7);
        // The shift leaves 53 random bits, which a double holds exactly, and the exponent runs
        // from -70 to 19. The values therefore reach from tiny fractions up to nearly 2 to the
        // power 72.
        values.push_back(std::ldexp(double(random() >> 11), int(random() % 90) - 70));
    }
    for (const double v : values)
        for (int places = 0; places <= 6; ++places) {
            const std::string expected =
                core::DecimalDigits::fromDouble(v)
                    .roundedToPlaces(places, core::RoundingMode::HalfAwayFromZero)
                    .toFixed(places);
            // Texts wider than the field are passed over, such as -1e300 with its hundreds of
            // digits; for them the padding length below would wrap around.
            if (expected.size() > 40) continue;
            // A fatal assertion ends the test at the first wrong text. There are some 630,000
            // comparisons, and a systematic error would otherwise flood the log.
            ASSERT_EQ(dbase::numericFieldText(v, 40, places),
                      std::string(40 - expected.size(), ' ') + expected)
                << v << " to " << places << " places";
        }
}

TEST(DbfWriter, DatesAreWrittenAsEightDigitsPaddedWithZeros) {
    const std::string path = freshPath("dates.dbf");
    DbfWriter out(path, {FieldDef::date("DATA")}, options(TextEncoding::Windows1251));
    // The years 1 and 987 need leading zeros to fill four digits, and the last second of 9999 must
    // not round up into the next day.
    for (const DateTime d : {DateTime::fromDate(1, 1, 1), DateTime::fromDate(987, 2, 9),
                             DateTime::fromDateTime(9999, 12, 31, 23, 59, 59)})
        out.append({d});
    out.finish();
    // The records follow one another, each its deletion flag (a blank) and its eight digits.
    EXPECT_NE(dbftest::fileBytes(path).find(" 00010101 09870209 99991231"), std::string::npos);
}

TEST(DbfWriter, RefusesValuesTheFieldCannotHold) {
    const std::string path = freshPath("refused.dbf");
    { std::ofstream(path) << "an earlier export"; }
    {
        // The writer lives in its own block because its destructor has to run before the checks on
        // the folder below.
        DbfWriter out(path,
                      {FieldDef::integer("ID"), FieldDef::date("DATA"), FieldDef::logical("OK")},
                      options(TextEncoding::Windows1251));
        // Apart from the value meant to fail, each row is one the fields accept, so the exception
        // can come from that value alone.
        const std::vector<std::vector<Variant>> bad = {
            {std::int64_t(123456789012), Variant(), Variant()},  // 12 digits in N 11
            {Variant("12,5"), Variant(), Variant()},             // not a decimal text
            {std::nan(""), Variant(), Variant()},
            {1, Variant("2024-01-31"), Variant()},                   // text into a date
            {1, Variant(), Variant(1)},                              // a number into a logical
            {2, DateTime::fromDayNumber(1'000'000'000), Variant()},  // no year of four digits
            {3, DateTime(-700'000.0), Variant()},                    // before the year 1
        };
        for (const auto& row : bad) {
            SCOPED_TRACE(row[0].toString());
            EXPECT_THROW(out.append(row), core::Error);
        }
        // A refused row leaves no trace in the count, and the writer stays usable: the good row
        // that follows is accepted.
        EXPECT_EQ(out.recordCount(), 0);
        out.append({1, Variant(), Variant()});
        // Destroyed without finish(): the export failed.
    }
    // The earlier file has to survive with its content, so the writer may not touch the target
    // path before finish().
    EXPECT_EQ(dbftest::fileBytes(path), "an earlier export");
    // The pattern starts with a dot, so refused.dbf itself does not match; a name with something
    // put before ".refused.dbf" does.
    for (const auto& entry : fs::directory_iterator(outDir()))
        EXPECT_EQ(entry.path().filename().string().find(".refused.dbf"), std::string::npos)
            << "a temporary file was left: " << entry.path();
}

TEST(DbfWriter, RefusesFieldListsDBaseCannotStore) {
    // Names may have ten characters at most, are plain Latin, and are compared without regard to
    // case, so INN and inn clash. A text is 1 to 254 wide. In the last entry four decimals and the
    // point use up all five positions and leave none for a digit before the point.
    const std::vector<std::vector<FieldDef>> bad = {
        {},
        {FieldDef::text("NAME_TOO_LONG", 5)},
        {FieldDef::text("ИМЯ", 5)},
        {FieldDef::text("", 5)},
        {FieldDef::text("INN", 12), FieldDef::integer("inn")},
        {FieldDef::text("INN", 0)},
        {FieldDef::text("ADDR", 255)},
        {FieldDef{"N", dbase::FieldType::Numeric, 21, 0}},
        {FieldDef{"N", dbase::FieldType::Numeric, 5, 4}},
    };
    for (const auto& fields : bad) {
        // The empty list is tested first because fields[0] does not exist for it.
        SCOPED_TRACE(fields.empty() ? "no fields" : fields[0].name);
        EXPECT_THROW(DbfWriter(freshPath("bad.dbf"), fields), core::Error);
        // The check on the field list has to come before a file appears under the target name.
        EXPECT_FALSE(fs::exists(outDir() / "bad.dbf"));
    }
    // An output folder that does not exist is reported by the constructor, before a caller has
    // spent time on appending rows.
    EXPECT_THROW(
        DbfWriter((outDir() / "no such folder" / "x.dbf").string(), {FieldDef::integer("ID")}),
        core::Error);
}

TEST(DbfWriter, TextsAreCutToTheWidthInCharacters) {
    const std::string path = freshPath("texts.dbf");
    DbfWriter out(
        path, {FieldDef::text("SHORT", 3), FieldDef::text("Y_Addr", 254), FieldDef::text("NUM", 6)},
        options(TextEncoding::Windows1251));
    // With the two letters added the address has 255 characters for a width of 254, so the first
    // letter stays and the second is cut. In UTF-8 each letter takes two bytes, so a cut counted
    // in bytes would come out differently.
    const std::string address(253, 'a');
    out.append({"Ёжики", address + "юя", 12.5});
    // The emoji has no code in Windows-1251 and becomes a single question mark, which counts as
    // one of the three characters. The currency 1.0000 goes into a text field without its zeros,
    // as "1".
    out.append({"😀ab", Variant(), core::Currency::fromScaled(10000)});
    out.finish();
    EXPECT_EQ(dbftest::dbfreadJson(path),
              R"({"version": 3, "updated": [2024, 1, 31], "language": 201, "encoding": "cp1251", )"
              R"("fields": [["SHORT", "C", 3, 0], ["Y_Addr", "C", 254, 0], ["NUM", "C", 6, 0]], )"
              R"("records": [["Ёжи", ")" +
                  address + R"(ю", "12.5"], ["?ab", "", "1"]]})");
}

// A NUL would end the text for every reader, 0x1A is the file's end mark, and no control
// character belongs in a fixed-width field: each is written as a blank.
TEST(DbfWriter, ControlCharactersInTextsAreWrittenAsBlanks) {
    const std::string path = freshPath("controls.dbf");
    DbfWriter out(path, {FieldDef::text("T", 12)}, options(TextEncoding::Cp866));
    // The length is given because the text holds a NUL, at which a plain C string would end. The
    // literal is split after \x1A since the c that follows would otherwise be read as a further
    // hex digit.
    out.append(
        {std::string("a\0b\x1A"
                     "c\td\re\nf",
                     11)});
    out.finish();
    const std::string bytes = dbftest::fileBytes(path);
    // The record is 13 bytes, one deletion flag and twelve of the field, and the end mark makes
    // 14.
    const std::string record = bytes.substr(bytes.size() - 14, 13);  // before the end mark
    EXPECT_EQ(record, " a b c d e f ");  // the deletion flag, then the field
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(dbftest::dbfreadJson(path),
              R"({"version": 3, "updated": [2024, 1, 31], "language": 38, "encoding": "cp866", )"
              R"("fields": [["T", "C", 12, 0]], "records": [["a b c d e f"]]})");
}

}  // namespace

namespace {

// LibreOffice (an independent program the network's clients open the files with) reads every
// field kind at its place: a wrong width or offset shifts the values of the fields after it.
TEST(DbfWriter, LibreOfficeReadsEveryFieldKindInPlace) {
    // The folder is handed to LibreOffice by name together with the file, so this test keeps its
    // own, apart from the other outputs.
    const fs::path folder = outDir() / "libreoffice";
    fs::create_directories(folder);
    const std::string path = (folder / "kinds.dbf").string();
    fs::remove(path);
    DbfWriter out(
        path,
        {FieldDef::text("AZS", 8), FieldDef::integer("TIP"), FieldDef::largeInteger("BIG"),
         FieldDef::currency("SUMMA"), FieldDef::floating("KOLVO"), FieldDef::date("DATA"),
         FieldDef::logical("VHOD"), FieldDef::text("KONTR", 8)},
        options(TextEncoding::Windows1251));
    // The text in the last column shows a shift at once: one wrong width before it and K-1 would
    // no longer stand alone in its cell.
    out.append({"AZS 12", 3, std::int64_t(123456789012345), Currency::fromScaled(-1234567), 10.126,
                DateTime::fromDate(2024, 5, 3), true, "K-1"});
    // Blank fields keep their full width, so K-2 must still come eighth.
    out.append(
        {Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), "K-2"});
    out.finish();
    const auto lines = lotest::recalculatedLines(folder.string(), {"kinds.dbf"});
    // This has to be fatal, since lines[0] is read below.
    ASSERT_EQ(lines.size(), 1u);
    // LibreOffice shows type, width and decimals in the column heads, pads 10.126 to the field's
    // six decimals, and prints 3 May 2024 as 05/03/24.
    const std::vector<std::string> expected = {
        R"("AZS,C,8","TIP,N,11,0","BIG,N,19,0","SUMMA,N,19,4","KOLVO,N,19,6","DATA,D","VHOD,L","KONTR,C,8")",
        "AZS 12,3,123456789012345,-123.4567,10.126000,05/03/24,TRUE,K-1",
        ",,,,,,,K-2",
    };
    EXPECT_EQ(lines[0], expected);
}

}  // namespace

TEST(DbfWriter, AppendingKeepsTheFilesRecordsAndColumnsAndRefusesAMissingColumn) {
    const std::string path = freshPath("appended.dbf");
    {
        DbfWriter first(
            path, {FieldDef::text("NAME", 10), FieldDef::integer("ID"), FieldDef::text("NOTE", 5)},
            options(TextEncoding::Windows1251));
        first.append({"Лукойл", 1, "a"});
        first.finish();
    }
    dbase::WriterOptions append = options(TextEncoding::Windows1251);
    append.appendToExisting = true;
    {
        // Given in another order and without NOTE: the file's layout stays, NOTE is blank.
        DbfWriter more(path, {FieldDef::integer("id"), FieldDef::text("Name", 3)}, append);
        EXPECT_EQ(more.fields().size(), 3u);
        // The count starts from the records already in the file, not from those this writer adds.
        EXPECT_EQ(more.recordCount(), 1);
        // The values follow the order of the list given to this constructor, not the order of the
        // columns in the file.
        more.append({2, "Роснефть"});
        more.finish();
        EXPECT_EQ(more.recordCount(), 2);
    }
    EXPECT_EQ(dbftest::dbfreadTable(path),
              R"({"language": 201, "fields": [["NAME", "C", 10, 0], ["ID", "N", 11, 0], )"
              R"(["NOTE", "C", 5, 0]], "records": [["Лукойл", 1, "a"], ["Роснефть", 2, ""]]})");
    const std::string before = dbftest::fileBytes(path);
    // Adding a column would mean rewriting the earlier records, so an unknown name is refused in
    // the constructor and the file keeps its bytes.
    EXPECT_THROW(DbfWriter(path, {FieldDef::text("CODE", 4)}, append), core::Error);
    EXPECT_EQ(dbftest::fileBytes(path), before);
    // A missing file is made anew.
    const std::string fresh = freshPath("appended-new.dbf");
    DbfWriter made(fresh, {FieldDef::text("CODE", 4)}, append);
    made.append({"A1"});
    made.finish();
    EXPECT_EQ(made.recordCount(), 1);
}
