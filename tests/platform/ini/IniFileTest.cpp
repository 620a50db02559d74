/*
 * Drives ini::IniFile against real files in a scratch folder: a test writes raw bytes, works
 * through the object and then checks either the values read or the exact bytes left on disk. The
 * byte comparisons matter because a write must leave the rest of the file as it was, down to
 * comments and line ends. Later tests cover refused input, permissions, two processes writing at
 * once and leftovers of a killed writer. Many checks open a second IniFile on the same path, so
 * that the answer comes from the disk and not from the object that wrote it.
 */
#include "ini/IniFile.h"

#include "TempFolder.h"

#include "core/Error.h"

#include <clocale>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ini::IniFile;

namespace {

// Gives a test its own folder and a path in it. The file itself is not created, so a test that
// writes nothing first starts from an absent file.
class IniFileTest : public ::testing::Test {
protected:
    TempFolder dir;
    // Must stay below dir, since members are initialised in order of declaration and this one uses
    // dir.
    std::filesystem::path file = dir / "Settings.ini";
};

}  // namespace

// Reading trims blanks around key and value, then takes off one pair of matching quotes. Blanks
// inside the quotes stay, ""a"" becomes "a", and "a' is left alone because its quotes differ.
TEST_F(IniFileTest, ReadsNamesWithoutCaseAndValuesWithoutBlanksAndOneQuotePair) {
    writeBytes(file,
               "; settings\r\n"
               "[Com_Settings]\r\n"
               "  AutoSaveFolder =  /srv/out/  \r\n"
               "Quoted=\"  spaced  \"\r\n"
               "Single='x'\r\n"
               "Twice=\"\"a\"\"\r\n"
               "Unbalanced=\"a'\r\n"
               "Empty=\r\n"
               "[СХЕМА/Mod.so/Settings]\r\n"
               "Окно/Флаг=1\r\n");
    IniFile ini(file);
    struct Case {
        const char* section;
        const char* key;
        // nullopt means that the key is absent, which differs from a key with an empty value.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"COM_SETTINGS", "autosavefolder", "/srv/out/"},
        {"com_settings", "QUOTED", "  spaced  "},
        {"COM_SETTINGS", "Single", "x"},
        {"COM_SETTINGS", "Twice", "\"a\""},
        {"COM_SETTINGS", "Unbalanced", "\"a'"},
        {"COM_SETTINGS", "Empty", ""},
        {"COM_SETTINGS", "Missing", std::nullopt},
        {"схема/mod.SO/settings", "окно/флаг", "1"},
        {"; settings", "x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        EXPECT_EQ(ini.value(c.section, c.key), c.expected);
    }
    // The default stands in for an absent key; a key that is present but empty gives its empty
    // text.
    EXPECT_EQ(ini.readString("COM_SETTINGS", "Missing", "def"), "def");
    EXPECT_EQ(ini.readString("COM_SETTINGS", "Empty", "def"), "");
}

// A number must fit the type asked for and be written in a known form, or the caller's default
// comes back. Hexadecimal is taken with $ or 0x, so $1F gives 31 and 0x10 gives 16.
TEST_F(IniFileTest, NumbersAndBooleansFallBackToTheDefaultWhenNotNumbers) {
    writeBytes(file,
               "[N]\nint=42\nneg= -7 \nhex=$1F\nhex2=0x10\nword=abc\nfloat=1.5\ncomma=1,5\n"
               "big=9223372036854775807\ntoobig=9223372036854775808\ntrue=True\nzero=0\n");
    IniFile ini(file);
    EXPECT_EQ(ini.readInteger("N", "int", 0), 42);
    EXPECT_EQ(ini.readInteger("N", "neg", 0), -7);
    EXPECT_EQ(ini.readInteger("N", "hex", 0), 31);
    EXPECT_EQ(ini.readInteger("N", "hex2", 0), 16);
    EXPECT_EQ(ini.readInteger("N", "word", 5), 5);
    // 9223372036854775807 is the largest 64-bit value: readInteger falls back to 5 while readInt64
    // returns it. One more overflows 64 bits too and gives the default there as well.
    EXPECT_EQ(ini.readInteger("N", "big", 5), 5) << "beyond 32 bits";
    EXPECT_EQ(ini.readInt64("N", "big", 5), INT64_MAX);
    EXPECT_EQ(ini.readInt64("N", "toobig", 5), 5);
    EXPECT_EQ(ini.readFloat("N", "float", 0), 1.5);
    EXPECT_EQ(ini.readFloat("N", "comma", -1), -1) << "only \".\" is a decimal separator";
    EXPECT_TRUE(ini.readBool("N", "int", false));
    EXPECT_FALSE(ini.readBool("N", "zero", true));
    // The same key is read with both defaults, which shows that the result follows the default and
    // not the word.
    EXPECT_TRUE(ini.readBool("N", "true", true)) << "\"True\" is no number: the default";
    EXPECT_FALSE(ini.readBool("N", "true", false));
    EXPECT_TRUE(ini.readBool("N", "missing", true));
}

// A value must come back exactly as it was given, although reading trims blanks and strips a quote
// pair. Texts such as " leading" or "'q'" would be altered by that unless the writer protects
// them.
TEST_F(IniFileTest, EveryKindOfValueSurvivesARoundTrip) {
    IniFile ini(file);
    const std::string texts[] = {
        "",        "plain",      " leading", "trailing ", "\t",        " \t ",
        "\"q\"",   "'q'",        "\"",       "a=b=c",     "; not a comment", "[not a section]",
        "Привет",  "\"a b\",\"c\"", "C:\\Out\\", "x\"y",
    };
    for (const auto& t : texts) {
        SCOPED_TRACE("[" + t + "]");
        ini.writeString("S", "K", t);
        // A new object reads the text back, so the comparison covers what reached the disk.
        EXPECT_EQ(IniFile(file).value("S", "K"), t);
    }
    for (std::int64_t n : {std::int64_t(0), std::int64_t(-1), std::int64_t(INT64_MIN),
                           std::int64_t(INT64_MAX)}) {
        ini.writeInteger("S", "I", n);
        // The default 7 is none of the written numbers, so a failed read cannot pass for a good
        // one.
        EXPECT_EQ(ini.readInt64("S", "I", 7), n);
    }
    for (bool b : {true, false}) {
        ini.writeBool("S", "B", b);
        EXPECT_EQ(ini.value("S", "B"), b ? "1" : "0");
        // The default is the opposite of the written value, for the same reason.
        EXPECT_EQ(ini.readBool("S", "B", !b), b);
    }
    // 0.1 + 0.2 is 0.30000000000000004 and needs 17 significant digits to come back equal; 5e-324
    // is the smallest positive double and 1e300 is near the upper end.
    for (double d : {0.0, -2.5, 0.1 + 0.2, 1e300, 5e-324, 123456789.125}) {
        ini.writeFloat("S", "F", d);
        EXPECT_EQ(ini.readFloat("S", "F", 7), d);
    }
}

TEST_F(IniFileTest, FloatsUseAPointWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = old ? old : "C";
    // Russian uses a decimal comma, so a conversion that follows the locale would write 1,25. If
    // the locale is not installed, the call returns null and changes nothing.
    const bool russian = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    IniFile ini(file);
    ini.writeFloat("S", "F", 1.25);
    EXPECT_EQ(ini.value("S", "F"), "1.25");
    EXPECT_EQ(ini.readFloat("S", "F", 0), 1.25);
    // The locale belongs to the whole process and must be put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!russian) GTEST_LOG_(INFO) << "ru_RU.UTF-8 is not installed; checked under " << saved;
}

// A changed key keeps its place and the spelling it has in the file: writing "TWO" turns "two=2"
// into "two=22". A new key goes after the last key of its section, before the blank line and the
// comment that lead to the next one.
TEST_F(IniFileTest, WritesKeepOrderCommentsAndUntouchedLines) {
    writeBytes(file,
               "; head comment\n"
               "[A]\n"
               "one = 1\n"
               "garbage line without equals\n"
               "two=2\n"
               "\n"
               "; about B\n"
               "[B]\n"
               "x=\"kept as written\"\n");
    IniFile ini(file);
    ini.writeString("a", "TWO", "22");
    ini.writeString("A", "three", "3");
    // A new section goes to the end of the file after a blank line. It is written before the key
    // for B, which shows that B's new key still lands inside B.
    ini.writeString("C", "new", "n");
    ini.writeString("b", "y", "why");
    EXPECT_EQ(readBytes(file),
              "; head comment\n"
              "[A]\n"
              "one = 1\n"
              "garbage line without equals\n"
              "two=22\n"
              "three=3\n"
              "\n"
              "; about B\n"
              "[B]\n"
              "x=\"kept as written\"\n"
              "y=why\n"
              "\n"
              "[C]\n"
              "new=n\n");
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ini.keys("a"), (std::vector<std::string>{"one", "two", "three"}));
}

// A section may occur more than once, and its name in another case is the same section. Here [A]
// and [a] together hold k three times.
TEST_F(IniFileTest, DeletesKeysAndSectionsAndKeepsCrLfFiles) {
    writeBytes(file, "[A]\r\nk=1\r\nK=2\r\n[B]\r\nm=1\r\n[a]\r\nk=3\r\nz=4\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.value("A", "k"), "1") << "the first of repeated keys counts";
    // Removes k=1, K=2 and also k=3 under the repeated header. Were one left, it would come into
    // view as the value once the first was gone.
    ini.deleteKey("a", "K");
    EXPECT_FALSE(ini.valueExists("A", "k"));
    EXPECT_EQ(ini.value("A", "z"), "4") << "a repeated section is searched too";
    ini.eraseSection("B");
    // The emptied [A] keeps its header, since deleting keys does not erase the section, and the
    // remaining lines keep their CR LF ends.
    EXPECT_EQ(readBytes(file), "[A]\r\n[a]\r\nz=4\r\n");

    const auto absent = dir / "absent.ini";
    IniFile(absent).deleteKey("A", "k");
    IniFile(absent).eraseSection("A");
    EXPECT_FALSE(std::filesystem::exists(absent)) << "removing nothing creates no file";
}

// Both objects exist before the file does, and neither is told of the other's change. An object
// that kept the contents from its construction would fail here.
TEST_F(IniFileTest, TwoObjectsOnOneFileSeeEachOthersWritesAtOnce) {
    IniFile first(file);
    IniFile second(file);
    EXPECT_FALSE(first.exists());
    first.writeInteger("START", "LangID", 7);
    EXPECT_EQ(second.readInteger("START", "LangID", 25), 7);
    second.deleteKey("START", "LangID");
    EXPECT_EQ(first.readInteger("START", "LangID", 25), 25);
}

TEST_F(IniFileTest, AWindows1251FileIsReadAndRewrittenAsUtf8) {
    // "[ФОРМА]\r\nCAPTION=Отчёты\r\nПуть=C:\\Мои\r\n" as an old installation stored it.
    writeBytes(file,
               "[\xD4\xCE\xD0\xCC\xC0]\r\nCAPTION=\xCE\xF2\xF7\xB8\xF2\xFB\r\n"
               "\xCF\xF3\xF2\xFC=C:\\\xCC\xEE\xE8\r\n");
    // The bytes are not valid UTF-8, which is how the reader can tell them from a UTF-8 file.
    IniFile ini(file);
    EXPECT_EQ(ini.value("форма", "caption"), "Отчёты");
    EXPECT_EQ(ini.value("ФОРМА", "путь"), "C:\\Мои");
    // One small write converts the whole file to UTF-8, the untouched lines included, while the CR
    // LF ends stay.
    ini.writeBool("Форма", "MiniTB", false);
    EXPECT_EQ(readBytes(file), "[ФОРМА]\r\nCAPTION=Отчёты\r\nПуть=C:\\Мои\r\nMiniTB=0\r\n");

    // A UTF-8 file with a byte-order mark reads the same, and the mark is not repeated.
    writeBytes(file, "\xEF\xBB\xBF[ФОРМА]\nCAPTION=Отчёты\n");
    // The same object reads the replaced file, so it must look at the disk again.
    EXPECT_EQ(ini.value("ФОРМА", "CAPTION"), "Отчёты");
}

TEST_F(IniFileTest, DamagedFilesGiveDefaultsAndKeepTheirKeys) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* key;  // a key of section [S] that must survive a write
    };
    std::string garbage;
    // 7919 is odd, so the 512 steps run through the 256 byte values twice, NULs, line feeds and
    // brackets among them.
    for (int i = 0; i < 512; ++i) garbage += char((i * 7919 + 13) % 256);
    const Case cases[] = {
        {"binary garbage", garbage + "\n[S]\nkept=yes\n" + garbage, "kept"},
        {"nul bytes", std::string("[S]\nkept=yes\n\0\0\0=\0\n", 18), "kept"},
        {"line without equals", "[S]\njust words\nkept=yes\n", "kept"},
        {"section never closes", "[S]\nkept=yes\n[Broken\nlater=1\n", "kept"},
        {"byte 0x98 undefined in 1251", "[S]\nkept=y\x98s\n", "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, c.bytes);
        IniFile ini(file);
        EXPECT_EQ(ini.readInteger("Other", "missing", 5), 5);
        const auto before = ini.value("S", c.key);
        // Without this, a key lost on reading would compare equal to itself as nullopt after the
        // write.
        ASSERT_TRUE(before.has_value());
        // The write rewrites the damaged file; the old key must read the same before and after,
        // whatever text its bytes were decoded to.
        ini.writeString("S", "added", "1");
        EXPECT_EQ(ini.value("S", c.key), before);
        EXPECT_EQ(ini.value("S", "added"), "1");
    }
    // Under a header that never closes, keys stay with the section before it.
    writeBytes(file, "[S]\na=1\n[Broken\nb=2\n");
    // "[Broken" is not taken as a header, so b=2 belongs to S.
    EXPECT_EQ(IniFile(file).value("S", "b"), "2");
    EXPECT_FALSE(IniFile(file).sectionExists("Broken"));
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenGivesAClearErrorAndStaysAsItWas) {
    writeBytes(dir / "not-a-folder", "x");
    // A path below a regular file fails for the super-user as well, so this part can run before
    // the skip further down.
    IniFile underFile(dir / "not-a-folder" / "Settings.ini");
    // Reading does not report the bad path but gives the default; the error comes with the write.
    EXPECT_EQ(underFile.readInteger("A", "b", 3), 3);
    try {
        underFile.writeInteger("A", "b", 1);
        FAIL() << "no error";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::File);
        EXPECT_NE(e.userMessage().find("Settings.ini"), std::string::npos);
    }

    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    writeBytes(file, "[A]\nb=2\n");
    // The folder stays writable, and replacing a file by renaming needs only the folder's
    // permission. The refusal must therefore rest on the permission of the file itself.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_THROW(IniFile(file).writeInteger("A", "b", 1), core::Error);
    EXPECT_EQ(readBytes(file), "[A]\nb=2\n");

    // Now the file may be written but not read. A write that took it for empty would replace b=2
    // with the new key alone.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write);
    EXPECT_EQ(IniFile(file).readInteger("A", "b", 5), 5) << "unreadable reads as empty";
    EXPECT_THROW(IniFile(file).writeInteger("A", "c", 1), core::Error)
        << "rewriting an unreadable file would lose its keys";
}

// A name or value must not be able to form other lines or names. A key "x=y" would read back as x
// with the value "y=1", ";c" would become a comment, and "1\nz=2" would add a second key.
TEST_F(IniFileTest, NamesAndValuesThatWouldChangeTheFilesStructureAreRefused) {
    writeBytes(file, "[A]\nb=2\n");
    IniFile ini(file);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // The last value ends in a carriage return, which could not be told from part of a CR LF line
    // end. Such a value can be read from a file and kept, but writeString refuses to create one.
    const Case cases[] = {
        {"A", "x=y", "1"},  {"A", "", "1"},       {"", "k", "1"},       {"A\n[B]", "k", "1"},
        {"A", "[B]", "1"},  {"A", ";c", "1"},     {"A", "k", "1\nz=2"}, {"A", "k", "1\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "|" + c.key + "|" + c.value);
        try {
            ini.writeString(c.section, c.key, c.value);
            ADD_FAILURE() << "accepted";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.category(), core::ErrorCategory::Input);
        }
    }
    // The refusals come before the file is touched, so it still has its first bytes.
    EXPECT_EQ(readBytes(file), "[A]\nb=2\n");
}

TEST_F(IniFileTest, APrivateFileIsCreatedForItsOwnerOnlyAndNoTemporaryFileRemains) {
    IniFile secret(file, IniFile::Access::Private);
    secret.writeString("S", "k", "v");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // 0600 is read and write for the owner and nothing for others; the mask leaves out the file
    // type bits of st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    // This object does not ask for private access, and the mode 0640 set above must still survive
    // the rewrite.
    IniFile(file).writeString("S", "k", "w");
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a rewrite keeps the file's permissions";

    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A write reads the file, changes one key and puts the whole text back. If two processes
// overlapped in that, the later one would drop the key the other had just added, so this test
// needs the writes to exclude one another.
TEST_F(IniFileTest, TwoProcessesWritingOneFileLoseNoKey) {
    IniFile(file).writeString("Shared", "before", "1");
    constexpr int kKeys = 200;
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            IniFile ini(file);
            for (int k = 0; k < kKeys; ++k) {
                // An exception must not leave the child's loop, or the copy of the test framework
                // in the child would handle it and carry on running tests.
                try {
                    ini.writeInteger("Shared", "w" + std::to_string(w) + "_" + std::to_string(k), k);
                } catch (...) {
                    // Failures are counted because a failed expectation in the child would not
                    // reach the parent; the exit status carries the result across.
                    ++failures;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto keys = IniFile(file).keys("Shared");
    // 200 keys from each of two writers and the one written before them make 401.
    EXPECT_EQ(keys.size(), std::size_t(2 * kKeys + 1));
    EXPECT_EQ(IniFile(file).readInteger("Shared", "w1_199", -1), 199);
}

TEST_F(IniFileTest, AKilledWritersTemporaryFileIsRemovedByTheNextWrite) {
    // Has the form of a writer's temporary name, the file name followed by .tmp, digits, an
    // underscore and digits. The other name lacks the digits, so it must stay.
    const auto stale = dir / "Settings.ini.tmp99999_3";
    const auto other = dir / "Settings.ini.tmp.keep";
    writeBytes(stale, "[half");
    writeBytes(other, "not ours");
    IniFile(file).writeString("S", "k", "v");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other)) << "only the writer's own temporary names are removed";
    EXPECT_EQ(IniFile(file).readString("S", "k", ""), "v");
}

TEST_F(IniFileTest, ACarriageReturnThatEndsAValueIsKeptByARewrite) {
    // A file with bare line feeds and a value ending in a carriage return, and the same in a
    // file with CR LF line ends.
    const struct {
        const char* before;
        const char* after;
    } files[] = {{"[S]\nend=x\r\nplain=1\n", "[S]\nend=x\r\nplain=1\nnew=2\n"},
                 {"[S]\r\nend=x\r\r\nplain=1\r\n", "[S]\r\nend=x\r\r\nplain=1\r\nnew=2\r\n"}};
    for (const auto& f : files) {
        writeBytes(file, f.before);
        IniFile ini(file);
        EXPECT_EQ(ini.readString("S", "end", ""), "x\r");
        EXPECT_EQ(ini.readString("S", "plain", ""), "1");
        // The added line takes the file's own line end, a line feed in the first case and CR LF in
        // the second.
        ini.writeInteger("S", "new", 2);
        EXPECT_EQ(readBytes(file), f.after);
    }
}
