/*
 * Feeds CSV text to readCsvTable and checks either the typed records left in a data::MemTable or
 * the core::Error raised. The header line names the fields, with an optional type and size after
 * colons, and the records below must fit it. One test walks a good text record by record, one runs
 * a list of bad texts, and one replays stored files, where a filled table and a core::Error are
 * equally good results.
 */
#include "reportrunner/CsvTable.h"

#include "data/MemTable.h"

#include "core/DateTime.h"
#include "core/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using reportrunner::readCsvTable;

TEST(CsvTable, TypedFieldsQuotesAndNulls) {
    data::MemTable t;
    readCsvTable(
        "\xEF\xBB\xBFID:integer,NAME:string:5,WHEN:date,SUM:float\r\n"
        "1,\"a,\"\"b\"\"\nc\",2024-02-29,1.25\r\n"
        "2,,2024-03-01 13:30,\n"
        "3,\"\",2024-03-01T08:00:05,-2e3\n\n",
        "t.csv", t);
    // The byte order mark must not become part of the name ID, CRLF and LF both end a line, and
    // the blank line at the end adds no fourth record.
    ASSERT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.fieldByName("NAME").size(), 5);
    t.first();
    EXPECT_EQ(t.fieldByName("ID").asInteger(), 1);
    // Each doubled quote stands for one, so the value is a,"b" with a line break and c after it:
    // seven characters, of which five stay.
    EXPECT_EQ(t.fieldByName("NAME").asString(), "a,\"b\"");  // cut to the field's size
    EXPECT_EQ(t.fieldByName("WHEN").asDateTime().serial(),
              core::DateTime::fromDate(2024, 2, 29).serial());
    EXPECT_DOUBLE_EQ(t.fieldByName("SUM").asFloat(), 1.25);
    t.next();
    EXPECT_TRUE(t.fieldByName("NAME").isNull());
    EXPECT_TRUE(t.fieldByName("SUM").isNull());
    EXPECT_EQ(t.fieldByName("WHEN").asDateTime().serial(),
              core::DateTime::fromDateTime(2024, 3, 1, 13, 30, 0).serial());
    t.next();
    EXPECT_FALSE(t.fieldByName("NAME").isNull());  // a quoted empty value is an empty text
    EXPECT_DOUBLE_EQ(t.fieldByName("SUM").asFloat(), -2000.0);
}

TEST(CsvTable, BadInputNamesFileAndLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "t.csv, line 1: no header"},
        {"A:money\n", "t.csv, line 1: unknown type \"money\" of field A"},
        {"A:integer:4\n", "t.csv, line 1: bad size of field A"},
        {"A,A\n", "t.csv, line 1: field A twice"},
        {"A,B\n1,2\n3\n", "t.csv, line 3: 1 values, the header names 2"},
        {"A:integer\n12x\n", "t.csv, line 2: \"12x\" is no Integer for A"},
        {"A:float\n1,5\n", "t.csv, line 2: 2 values, the header names 1"},
        {"A:date\n2024-02-30\n", "t.csv, line 2: \"2024-02-30\" is no DateTime for A"},
        {"A:date\n2024-01-01 10:00junk\n",
         "t.csv, line 2: \"2024-01-01 10:00junk\" is no DateTime for A"},
        {"A\n\"open\n\n", "t.csv, line 2: a quoted value is not closed"},
        {"A\n\"x\"y\n", "t.csv, line 2: text after a closing quote"},
        {"A\nx\"y\n", "t.csv, line 2: a quote inside an unquoted value"},
        {"A\n\"two\nlines\"\n1,2\n", "t.csv, line 4: 2 values, the header names 1"},
    };
    for (const auto& c : cases) {
        data::MemTable t;
        try {
            readCsvTable(c.text, "t.csv", t);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const core::Error& e) {
            EXPECT_EQ(e.category(), core::ErrorCategory::Input) << c.text;
            EXPECT_TRUE(e.userMessage().starts_with(c.message)) << e.userMessage();
        }
    }
}

// Inputs that once crashed the reader under the fuzzer are read again on every run.
TEST(CsvTable, FuzzRegressions) {
    const auto folder = std::filesystem::path(TESS_TEST_SOURCE_DIR) / "fuzz";
    for (const char* sub : {"seeds", "regressions"}) {
        if (!std::filesystem::exists(folder / sub)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder / sub)) {
            // Binary mode keeps the stored bytes, line ends included, exactly as they are on disk.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            data::MemTable t;
            try {
                readCsvTable(bytes.str(), entry.path().filename().string(), t);
            } catch (const core::Error&) {
            }
        }
    }
}
