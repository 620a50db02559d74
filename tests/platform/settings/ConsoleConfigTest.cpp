/*
 * Checks the launcher's settings by calling a ConsoleConfig and comparing its answers with the ini
 * files on disk. The fixture gives each test a folder with a config part, where Console.ini
 * appears on the first write, and a program part, whose Res folder holds the language files. Tests
 * also write Console.ini directly and expect the same object to see the change at its next read.
 * Warnings about languages arrive through a callback given at construction, and write failures
 * through a hook set later.
 */
#include "settings/ConsoleConfig.h"

#include "../ini/TempFolder.h"

#include "core/Error.h"

#include <sys/stat.h>
#include <unistd.h>

using settings::ConsoleConfig;

namespace {

class ConsoleConfigTest : public ::testing::Test {
protected:
    ConsoleConfigTest() {
        // The body runs after the members are built, so `console` is constructed before these
        // folders exist; its constructor must not depend on them.
        std::filesystem::create_directories(dir / "program" / "Res");
        std::filesystem::create_directories(dir / "config");
    }

    void writeRes(const std::string& name, const std::string& text) {
        writeBytes(dir / "program" / "Res" / name, text);
    }

    // The order of the members matters: `console` takes its paths from `dir` and its callback
    // fills `warnings`, so both are declared before it and outlive it.
    TempFolder dir;
    std::vector<std::string> warnings;
    ConsoleConfig console{dir / "config", dir / "program",
                          [this](const std::string& m) { warnings.push_back(m); }};
    std::filesystem::path file = dir / "config" / "Console.ini";
};

}  // namespace

TEST_F(ConsoleConfigTest, DefaultsWithoutAFile) {
    EXPECT_FALSE(console.storeInReg());
    EXPECT_EQ(console.server(), "TESSARON");
    EXPECT_EQ(console.user(), "") << "no built-in account is offered";
    EXPECT_EQ(console.home(), 0);
    EXPECT_FALSE(console.useOci7());
    EXPECT_FALSE(console.encode());
    EXPECT_EQ(console.langReferenceCaption(), "");
    EXPECT_EQ(console.formCaption(), "");
    EXPECT_TRUE(console.hideMinimized());
    EXPECT_TRUE(console.miniTB());
    EXPECT_TRUE(console.createSeps());
    EXPECT_FALSE(console.formTop());
    EXPECT_FALSE(console.viewLogo());
    EXPECT_EQ(console.activeIcon(), "ConsoleIcon.ico");
    EXPECT_EQ(console.langId(), 25);
    EXPECT_EQ(console.GetSchemes(), std::vector<std::string>{});
    // Reading the settings above must not create the file. GetActiveScheme is left out because it
    // writes the default scheme.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(console.LangText("Да", "Yes"), "Да");
}

TEST_F(ConsoleConfigTest, WritersStoreBooleansAsOneAndZero) {
    console.setServer("ORCL");
    console.setUser("IVANOV");
    console.setHome(3);
    console.setMiniTB(false);
    console.setFormTop(true);
    console.setLangId(7);
    // A second object on the same folder can know the values only from disk, which proves that the
    // setters stored them.
    ConsoleConfig again(dir / "config", dir / "program");
    EXPECT_EQ(again.server(), "ORCL");
    EXPECT_EQ(again.user(), "IVANOV");
    EXPECT_EQ(again.home(), 3);
    EXPECT_FALSE(again.miniTB());
    EXPECT_TRUE(again.formTop());
    EXPECT_EQ(again.langId(), 7);
    EXPECT_EQ(ini::IniFile(file).value("FORM", "MiniTB"), "0");
    EXPECT_EQ(ini::IniFile(file).value("FORM", "FormTop"), "1");
    // The file changes behind the object's back. It stored 7 before, so the answer 25 shows that
    // the id is read from the file again and that text which is no number falls back to the
    // default.
    writeBytes(file, "[START]\nLangID=abc\n");
    EXPECT_EQ(console.langId(), 25) << "an id that is no number";
}

// The server and the login are the user's own: a new file and one made readable before are
// both kept for the user alone, whatever the umask.
TEST_F(ConsoleConfigTest, TheFileIsReadByItsUserOnly) {
    // Under this umask a file created with the usual mode would be 0644, so 0600 can come only
    // from the code that writes it.
    const mode_t umaskBefore = ::umask(022);
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "a file readable by all" : "a new file");
        if (existing) {
            writeBytes(file, "[CONNECTION]\nserver=x\n");
            std::filesystem::permissions(file, std::filesystem::perms(0644));
        } else {
            std::filesystem::remove(file);
        }
        console.setServer("postgresql://dbhost/tessaron");
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permissions.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::umask(umaskBefore);
}

TEST_F(ConsoleConfigTest, ActiveScheme) {
    // A fresh file: the default becomes active and is written.
    EXPECT_EQ(console.GetActiveScheme(), "TESSARON5");
    EXPECT_EQ(ini::IniFile(file).value("SCHEMES", "TESSARON5"), "1");

    // /scheme=ABC on a fresh file: ABC is the only active scheme.
    std::filesystem::remove(file);
    console.SetActiveScheme("ABC");
    EXPECT_EQ(console.GetActiveScheme(), "ABC");
    EXPECT_EQ(console.GetSchemes(), std::vector<std::string>{"ABC"});

    writeBytes(file, "[SCHEMES]\nFIRST=0\nSECOND=1\nTHIRD=1\n");
    EXPECT_EQ(console.GetActiveScheme(), "SECOND") << "the first true key in file order";
    // The name is matched without regard to case and the key keeps its spelling. The other keys
    // are set to 0, so THIRD, which was also true, is cleared.
    console.SetActiveScheme("first");
    EXPECT_EQ(readBytes(file), "[SCHEMES]\nFIRST=1\nSECOND=0\nTHIRD=0\n");

    // With no true key the default scheme is added at the end as the active one, and the existing
    // keys keep their values and order.
    writeBytes(file, "[SCHEMES]\nA=0\nB=0\n");
    EXPECT_EQ(console.GetActiveScheme(), "TESSARON5");
    EXPECT_EQ(readBytes(file), "[SCHEMES]\nA=0\nB=0\nTESSARON5=1\n");

    console.AddScheme("NEW", false);
    // Deleting ignores case too, so "a" removes A; the list then follows the order of the file,
    // with the new scheme last.
    console.DeleteScheme("a");
    EXPECT_EQ(console.GetSchemes(), (std::vector<std::string>{"B", "TESSARON5", "NEW"}));
    EXPECT_THROW(console.AddScheme("", true), core::Error);
}

TEST_F(ConsoleConfigTest, LanguageFilesAndCaption) {
    writeRes("Langs.ini", "[LANGS]\n7=En\n9=Ru\n");
    writeRes("En.ini",
             "[WRD_WORDS]\nrstrParameters=Parameters\nrstrCaption=Back office\n"
             "[WRD_MESSAGE]\nrstrBye=Good bye\n"
             "[WRD_HELP]\nrstr_HelpText=\"/? help\", \"/langid=<n>, the language\",last\n");
    std::string name;
    // The id 7 leads through Langs.ini to the name En and from there to En.ini. The id is
    // returned, and the name comes back in the last argument.
    EXPECT_EQ(console.ApplyLanguage("-1", "7", name), "7");
    EXPECT_EQ(name, "En");
    EXPECT_TRUE(console.hasLanguageFile());
    EXPECT_EQ(console.ConsoleText("rstrParameters", "words", "Параметры"), "Parameters");
    EXPECT_EQ(console.ConsoleText("rstrBye", "message", "Пока"), "Good bye");
    // A text is looked up only in the section asked for: rstrBye stands among the messages, so a
    // search in the words gives the fallback.
    EXPECT_EQ(console.ConsoleText("rstrBye", "words", "Пока"), "Пока");
    // The help value is a comma-separated list that becomes one line per item. Quotes protect the
    // comma inside the second item, so the result has three lines and not four.
    EXPECT_EQ(console.ConsoleText("rstr_HelpText", "help", "%Ru"),
              "/? help\n/langid=<n>, the language\nlast");
    EXPECT_TRUE(warnings.empty());

    // The caption: the language text named by [LANG_REFERENCE], else [FORM], else the default.
    EXPECT_EQ(console.GetConsoleCaption("Reports"), "Reports");
    // The reference names a key that En.ini lacks, so the caption falls through to the one in
    // [FORM].
    writeBytes(file, "[FORM]\nCAPTION=Form caption\n[LANG_REFERENCE]\nCAPTION=rstrMissing\n");
    EXPECT_EQ(console.GetConsoleCaption("Reports"), "Form caption");
    ini::IniFile(file).writeString("LANG_REFERENCE", "CAPTION", "rstrCaption");
    EXPECT_EQ(console.GetConsoleCaption("Reports"), "Back office");

    // An id mapped to "Ru" gives 25 whatever the id.
    writeRes("Ru.ini", "[WRD_WORDS]\n");
    std::string ru;
    EXPECT_EQ(console.ApplyLanguage("7", "9", ru), "25");
    EXPECT_EQ(ru, "Ru");
}

TEST_F(ConsoleConfigTest, MissingLanguageFilesWarnAndKeepThePreviousLanguage) {
    std::string name = "De";
    // Without the list of languages the new id 3 cannot be resolved, so the current id 7 stays and
    // one warning names the missing list.
    EXPECT_EQ(console.ApplyLanguage("7", "3", name), "7") << "no Langs.ini: the current id";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Langs.ini"), std::string::npos);

    warnings.clear();
    // Here -1 stands for no current language, so there is nothing to keep and the built-in one is
    // used.
    EXPECT_EQ(console.ApplyLanguage("-1", "-1", name), "25") << "no Langs.ini at start-up: Russian";
    EXPECT_FALSE(console.hasLanguageFile());

    writeRes("Langs.ini", "[LANGS]\n3=Fr\n");
    warnings.clear();
    // Id 3 is listed as Fr but its file is missing: the result is 25 and the name is set to Ru,
    // with a single warning for the missing file.
    EXPECT_EQ(console.ApplyLanguage("-1", "3", name), "25");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Fr.ini"), std::string::npos);
    EXPECT_EQ(name, "Ru");

    // The built-in language needs no file and gives no warning.
    warnings.clear();
    EXPECT_EQ(console.ApplyLanguage("-1", "-1", name), "25");
    EXPECT_TRUE(warnings.empty());
}

// English has built-in forms of every launcher text, so a missing English file needs no warning
// (which would be English inside a window that falls back to Russian).
TEST_F(ConsoleConfigTest, EnglishWithoutItsFileUsesTheBuiltInForms) {
    std::string name;
    writeRes("Langs.ini", "[LANGS]\n9=En\n");
    EXPECT_EQ(console.ApplyLanguage("-1", "9", name), "9");
    EXPECT_FALSE(console.hasLanguageFile());
    // Other warnings are allowed; only one that names the English file fails the test.
    for (const auto& w : warnings) EXPECT_EQ(w.find("En.ini"), std::string::npos) << w;
}

// A Console.ini that cannot be written loses the value, never the run, and says so once.
TEST_F(ConsoleConfigTest, UnwritableFileWarnsOnceAndWritersGoOn) {
    std::vector<std::filesystem::path> told;
    const auto blocked = dir / "blocked";
    writeBytes(blocked, "not a folder");  // even root cannot make a file inside a file
    // The config folder is a plain file here, so Console.ini cannot be created below it and writes
    // fail even for root.
    ConsoleConfig unwritable(blocked, dir / "program");
    unwritable.onWriteFailure([&](const std::filesystem::path& f) { told.push_back(f); });
    EXPECT_NO_THROW(unwritable.setServer("ORCL"));
    EXPECT_NO_THROW(unwritable.setUser("IVANOV"));
    EXPECT_NO_THROW(unwritable.SetActiveScheme("ABC"));
    EXPECT_NO_THROW(unwritable.WriteBackLanguage(0));
    // Several writers failed above, but the hook is called only for the first failure and gets the
    // path of the ini file.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], blocked / "Console.ini");

    if (::geteuid() != 0) {  // file modes do not bind root
        writeBytes(file, "[CONNECTION]\nuser=PETROV\n");
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        // A new object has not reported anything yet, so it gives its own single call for the
        // read-only file.
        ConsoleConfig readOnly(dir / "config", dir / "program");
        int calls = 0;
        readOnly.onWriteFailure([&](const std::filesystem::path&) { ++calls; });
        EXPECT_NO_THROW(readOnly.setUser("IVANOV"));
        // The failed write leaves the stored user as it was, and reading still works.
        EXPECT_EQ(readOnly.user(), "PETROV");
        EXPECT_EQ(calls, 1);
    }
    // Errors other than the file's own still reach the caller.
    EXPECT_THROW(unwritable.AddScheme("", true), core::Error);
}

TEST_F(ConsoleConfigTest, LangTextFollowsTheStoredIdAndTheLanguageIsWrittenBack) {
    console.WriteBackLanguage(7);
    EXPECT_EQ(console.LangText("Да", "Yes"), "Yes");
    // Zero removes the stored id instead of writing 0, so the next read gives the default 25 and
    // LangText returns its first argument again.
    console.WriteBackLanguage(0);
    EXPECT_FALSE(ini::IniFile(file).valueExists("START", "LangID"));
    EXPECT_EQ(console.LangText("Да", "Yes"), "Да");
}
