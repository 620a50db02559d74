/*
 * Checks the program's local settings from the getters and setters down to the bytes on disk.
 * LocalSettings reads and writes Settings.ini in the local folder and fills gaps with defaults;
 * the mail password goes to a SecretStore instead, and a scrambled one from an old file is moved
 * there when it is first read. The fixture gives a test its own folders and an in-memory store.
 * SettingParameters reaches the same accessors by name, and ZivSettings keeps its values in a
 * second file, ziv.ini.
 */
#include "settings/LegacyPasswordScramble.h"
#include "settings/LocalSettings.h"
#include "settings/SecretStore.h"
#include "settings/SettingParameters.h"
#include "settings/InvoiceCountrySettings.h"
#include "settings/ZivSettings.h"

#include "../ini/TempFolder.h"

#include "core/Error.h"
#include "core/TextCodec.h"
#include "core/TextUtils.h"

#include <map>
#include <sys/stat.h>

using settings::LocalSettings;

namespace {

// A store that can be told to fail, to show that a password is never lost on the way.
class MemoryStore : public settings::SecretStore {
public:
    std::optional<std::string> load(std::string_view name) const override {
        const auto it = values.find(std::string(name));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void store(std::string_view name, std::string_view secret) override {
        // Only store can fail; load and remove keep working, so a test can see what is left when
        // moving a password breaks halfway.
        if (failing) throw core::Error(core::ErrorCategory::External, "store unavailable");
        values[std::string(name)] = secret;
    }
    void remove(std::string_view name) override { values.erase(std::string(name)); }
    std::map<std::string, std::string> values;
    bool failing = false;
};

// Members are built before the constructor body runs, so s exists before the program and local
// folders do and must not need them yet. The user folder is not created here: the getters are
// expected to make it.
class LocalSettingsTest : public ::testing::Test {
protected:
    LocalSettingsTest() {
        std::filesystem::create_directories(dir / "program");
        std::filesystem::create_directories(dir / "local");
        // A relative path now resolves inside the temporary folder, not in the directory the tests
        // were started from.
        std::filesystem::current_path(dir.path());
    }
    // This body runs before dir is destroyed, so the process no longer stands in that folder when
    // its owner goes.
    ~LocalSettingsTest() override { std::filesystem::current_path(TESS_TEST_SCRATCH_DIR); }

    TempFolder dir;
    ini::LocalFolders folders{dir / "program", dir / "local", dir / "user"};
    // Shared with s, so a test can look into values or set failing while s uses the store.
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    LocalSettings s{folders, store};
    std::filesystem::path file = dir / "local" / "Settings.ini";
};

}  // namespace

TEST_F(LocalSettingsTest, DefaultsWithoutAFile) {
    // Reports, saved or mailed, go to the user's reports folder, which only the user may open.
    const std::string reports = (dir / "user" / "Reports").string() + "/";
    EXPECT_EQ(s.GetDefRepPeriod(), 0);
    EXPECT_TRUE(s.GetStoreSelect());
    EXPECT_FALSE(s.GetCurrDay());
    EXPECT_TRUE(s.GetUseLongNameForFirm());
    EXPECT_FALSE(s.GetDbgCan());
    EXPECT_FALSE(s.GetDbgApply());
    EXPECT_FALSE(s.GetDbgLastPeriod());
    EXPECT_EQ(s.GetSrv(), "");
    EXPECT_EQ(s.GetPort(), 0);
    EXPECT_FALSE(s.GetISPswrd());
    EXPECT_EQ(s.GetWrd(), "");
    EXPECT_TRUE(s.GetToPack());
    EXPECT_TRUE(s.GetRecyClear());
    EXPECT_EQ(s.GetSendErrorTimeOut(), 30);
    EXPECT_EQ(s.GetSendErrorCount(), 3);
    EXPECT_EQ(s.GetLettersCount(), 1);
    EXPECT_EQ(s.GetSessionInterval(), 0);
    EXPECT_EQ(s.GetExport_Type(), 0);
    EXPECT_TRUE(s.GetUseData());
    EXPECT_FALSE(s.GetAddNameToPath());
    EXPECT_EQ(s.GetAmntRepName(), 0);
    EXPECT_EQ(s.GetPrecision(), 2);
    EXPECT_EQ(s.GetSuffDivider(), "-");
    EXPECT_EQ(s.GetPrefDivider(), "-");
    EXPECT_TRUE(s.GetCheckAct_NotOnlyAccount());
    EXPECT_TRUE(s.GetCheckAct_UseCorr());
    EXPECT_FALSE(s.GetCheckAct_UseRepGSM());
    EXPECT_FALSE(s.GetCommisEnabled());
    // Kinds run from 0 to 17; 18, tried at the end, raises.
    for (int kind = 0; kind < 18; ++kind) EXPECT_EQ(s.GetNumCopies(kind), 1) << kind;

    // Asking for the folder is enough to create it, parent included, as the next check shows.
    EXPECT_EQ(s.GetDocAutoSavePath(6), reports);
    EXPECT_TRUE(std::filesystem::is_directory(reports));
    EXPECT_EQ(s.GetAutoSaveFolder(), reports) << "the invoice folder";
    EXPECT_EQ(s.GetLoadFolder(), reports);
    EXPECT_EQ(s.GetRepTmpltFldr(), (dir / "program" / "ReportTemplates").string() + "/");
    EXPECT_EQ(s.GetRepTempFldr(), (dir / "local" / "ReportTemp").string() + "/");
    EXPECT_EQ(s.GetSendRepFldr(), reports + "Mail/");
    EXPECT_TRUE(std::filesystem::is_directory(reports + "Mail"));
    // Masking with perms::all drops the special bits; what remains must be exactly 0700.
    EXPECT_EQ(std::filesystem::status(reports).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists(file)) << "readers create no file";
    EXPECT_THROW(s.GetNumCopies(18), core::InternalError);
}

TEST_F(LocalSettingsTest, EveryKindOfValueRoundTrips) {
    s.SetSrv("smtp.example.org");
    s.SetPort(2525);
    s.SetISPswrd(true);
    // 0 must survive as a stored value: taken for a missing key, it would come back as the default
    // 3. The false for CheckAct_UseCorr does the same against a default of true.
    s.SetSendErrorCount(0);
    s.SetFieldVal("Платёжное поручение №");
    s.SetCommisSellerINN("7701234567");
    s.SetcnfPaymentOnlyToEnd(true);
    s.SetCheckAct_UseCorr(false);
    s.SetNumCopies(13, 4);
    s.SetDefRepPeriod(1);
    // A second object on the same folders has not seen the setters, so what it returns must come
    // from the file.
    LocalSettings again(folders, store);
    EXPECT_EQ(again.GetSrv(), "smtp.example.org");
    EXPECT_EQ(again.GetPort(), 2525);
    EXPECT_TRUE(again.GetISPswrd());
    EXPECT_EQ(again.GetSendErrorCount(), 0);
    EXPECT_EQ(again.GetFieldVal(), "Платёжное поручение №");
    EXPECT_EQ(again.GetCommisSellerINN(), "7701234567");
    EXPECT_TRUE(again.GetcnfPaymentOnlyToEnd());
    EXPECT_FALSE(again.GetCheckAct_UseCorr());
    EXPECT_EQ(again.GetNumCopies(13), 4);
    EXPECT_EQ(again.GetDefRepPeriod(), 1);
    EXPECT_EQ(ini::IniFile(file).value("E-MAIL", "ISPswrd"), "1");
}

TEST_F(LocalSettingsTest, EnumerationsTakeTheLowByteAndFallBackToZero) {
    struct Case {
        const char* stored;
        int defRepPeriod;
        int askUseRemark;
    };
    // The number is cut to its low byte before its range is checked: 257 is 0x101 and gives 1, 258
    // gives 2. DefRepPeriod accepts 0 and 1, AskUseRemark also 2; the other values, and text that
    // is no number, become 0.
    const Case cases[] = {{"0", 0, 0}, {"1", 1, 1}, {"2", 0, 2}, {"3", 0, 0}, {"7", 0, 0},
                          {"256", 0, 0}, {"257", 1, 1}, {"258", 0, 2}, {"x", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ini::IniFile(file).writeString("COM_SETTINGS", "DefRepPeriod", c.stored);
        ini::IniFile(file).writeString("FACT_SETTINGS", "AskUseRemark", c.stored);
        EXPECT_EQ(s.GetDefRepPeriod(), c.defRepPeriod);
        EXPECT_EQ(s.GetAskUseRemark(), c.askUseRemark);
    }
}

TEST_F(LocalSettingsTest, FolderWritersTrimAddASeparatorAndCreateTheFolder) {
    const std::string target = (dir / "out" / "mail").string();
    // Neither out nor mail exists yet, so the setter has to create the parent as well. The spaces
    // must go before the slash is added, or they would end up inside the stored path.
    s.SetSendRepFldr("  " + target + "  ");
    EXPECT_EQ(ini::IniFile(file).value("E-MAIL", "SendRepFldr"), target + "/");
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(s.GetSendRepFldr(), target + "/");

    // Where the original wrote the root of the system drive for an empty folder, the user's
    // home folder is written.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    s.SetDocAutoSavePath(0, "   ");
    EXPECT_EQ(s.GetDocAutoSavePath(0), home.back() == '/' ? home : home + "/");
    // An empty template folder acts differently from an empty save path: reading gives the default
    // folder again, not the home folder.
    s.SetRepTmpltFldr("");
    EXPECT_EQ(s.GetRepTmpltFldr(), (dir / "program" / "ReportTemplates").string() + "/");

    // A folder an older installation stored keeps its own separator.
    ini::IniFile(file).writeString("COM_SETTINGS", "LoadFolder", "C:\\Exchange\\");
    EXPECT_EQ(s.GetLoadFolder(), "C:\\Exchange\\");
    EXPECT_TRUE(LocalSettings::SafeForceDirectories((dir / "a" / "b").string()));
    EXPECT_FALSE(LocalSettings::SafeForceDirectories(""));
    // A plain file in the middle of the path makes the folder impossible; the answer is false, not
    // an exception.
    writeBytes(dir / "plain", "x");
    EXPECT_FALSE(LocalSettings::SafeForceDirectories((dir / "plain" / "sub").string()));
}

TEST_F(LocalSettingsTest, DividersTellAnEmptyDividerFromAMissingKey) {
    EXPECT_EQ(s.GetSuffDivider(), "-");
    // A missing key means the default dash, so an empty divider needs a mark of its own: a single
    // TAB, turned back into an empty string on reading.
    s.SetSuffDivider("");
    EXPECT_EQ(ini::IniFile(file).value("FACT_SETTINGS", "SuffDivider"), "\t");
    EXPECT_EQ(s.GetSuffDivider(), "");
    s.SetPrefDivider("  ");
    EXPECT_EQ(s.GetPrefDivider(), "");
    s.SetPrefDivider(" / ");
    EXPECT_EQ(s.GetPrefDivider(), " / ") << "a divider that is not blank is written untrimmed";
    // An older file holding a bare TAB reads as the empty divider too.
    writeBytes(file, "[FACT_SETTINGS]\r\nSuffDivider=\t\r\n");
    EXPECT_EQ(s.GetSuffDivider(), "");
}

TEST_F(LocalSettingsTest, LetterBodyIsStoredInOneMorePairOfQuotes) {
    // The body begins and ends with quotes of its own. Reading removes one outer pair, so without
    // the extra pair the body would lose its own first and last quote.
    const std::string body = "\"Dear client,\",\"reports attached\"";
    s.SetTxt(body);
    EXPECT_NE(readBytes(file).find("Txt=\"" + body + "\""), std::string::npos);
    EXPECT_EQ(s.GetTxt(), body);
    s.SetTxt("one,two");
    EXPECT_EQ(s.GetTxt(), "one,two");
    // As an older installation stored a plain body: in quotes.
    ini::IniFile(file).deleteKey("E-MAIL", "Txt");
    std::string text = readBytes(file) + "[E-MAIL]\nTxt=\"one,two\"\n";
    writeBytes(file, text);
    EXPECT_EQ(s.GetTxt(), "one,two");
}

TEST_F(LocalSettingsTest, PasswordLivesInTheSecretStoreNotInSettingsIni) {
    s.SetWrd("s3cret pass");
    EXPECT_EQ(s.GetWrd(), "s3cret pass");
    // The name in the store is the INI section and key joined by an ampersand.
    EXPECT_EQ(store->values.at("E-MAIL&Wrd"), "s3cret pass");
    EXPECT_EQ(readBytes(file).find("s3cret"), std::string::npos);
    EXPECT_FALSE(ini::IniFile(file).valueExists("E-MAIL", "Wrd"));
    // An empty password removes the entry instead of storing an empty one.
    s.SetWrd("");
    EXPECT_TRUE(store->values.empty());
    EXPECT_EQ(s.GetWrd(), "");
}

TEST_F(LocalSettingsTest, AnOldScrambledPasswordIsMovedToTheStoreOnce) {
    using settings::LegacyPasswordScramble;
    // Older installations scrambled the Windows-1251 bytes of the password; the oldest files
    // kept the scrambled bytes themselves instead of their hex digits.
    const auto scrambled = [](const char* plain) {
        return LegacyPasswordScramble::scramble(core::TextCodec::fromUtf8(plain, core::Codepage::Windows1251));
    };
    std::string bytesForm;
    const std::string rawHex = scrambled("Пароль");
    // Takes the hex digits two at a time and turns each pair into one byte: the two characters 4A
    // would become the single byte 0x4A.
    for (std::size_t i = 0; i < rawHex.size(); i += 2) {
        bytesForm += char(std::stoi(rawHex.substr(i, 2), nullptr, 16));
    }
    struct Case {
        const char* name;
        std::string stored;
        const char* plain;
    };
    const Case cases[] = {
        {"hex form", scrambled("Пароль 1"), "Пароль 1"},
        {"lower-case hex", core::lowerCase(scrambled("Пароль 1")), "Пароль 1"},
        {"raw bytes", bytesForm, "Пароль"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An entry left from the pass before could hide a move that did not happen.
        store->values.clear();
        writeBytes(file, "[E-MAIL]\nSrv=mail\nWrd=" + c.stored + "\nFrom=a@b\n");
        EXPECT_EQ(s.GetWrd(), c.plain);
        EXPECT_EQ(store->values.at("E-MAIL&Wrd"), c.plain);
        // The Wrd line alone disappears; its neighbours stay byte for byte.
        EXPECT_EQ(readBytes(file), "[E-MAIL]\nSrv=mail\nFrom=a@b\n");
        EXPECT_EQ(s.GetWrd(), c.plain) << "read from the store afterwards";
    }

    // When the store cannot keep it, the old value stays so that the password is not lost.
    store->values.clear();
    store->failing = true;
    // Plain ASCII has the same bytes in Windows-1251, so this password needs no conversion first.
    const std::string stored = LegacyPasswordScramble::scramble("keep");
    writeBytes(file, "[E-MAIL]\nWrd=" + stored + "\n");
    // The store raises here, but the getter must not pass that on and still has to return the
    // password. Deleting Wrd before the store has accepted the value would lose the only copy.
    EXPECT_EQ(s.GetWrd(), "keep");
    EXPECT_EQ(ini::IniFile(file).value("E-MAIL", "Wrd"), stored);
}

TEST(LegacyPasswordScramble, EveryByteValueRoundTrips) {
    using settings::LegacyPasswordScramble;
    std::string all;
    // Bytes 1 to 255 and then 0 make 256, hence 512 hex digits. The zero byte must come back too,
    // so the length has to be taken from the string and not from a terminator.
    for (int i = 1; i < 256; ++i) all += char(i);
    all += '\0';
    const std::string hex = LegacyPasswordScramble::scramble(all);
    EXPECT_EQ(hex.size(), all.size() * 2);
    EXPECT_TRUE(LegacyPasswordScramble::isHexForm(hex));
    EXPECT_EQ(LegacyPasswordScramble::unscramble(hex), all);
    EXPECT_EQ(LegacyPasswordScramble::scramble(""), "");
    EXPECT_EQ(LegacyPasswordScramble::unscramble(""), "");
    // Position matters: the same letter twice gives two different bytes.
    const std::string aa = LegacyPasswordScramble::scramble("aa");
    EXPECT_NE(aa.substr(0, 2), aa.substr(2, 2));
}

TEST(FileSecretStore, KeepsSecretsInAFileOnlyItsOwnerMayRead) {
    TempFolder dir;
    // The cfg folder does not exist yet: load must treat that as having no secret, and store has
    // to create the folder.
    settings::FileSecretStore store(dir / "cfg" / "secrets.ini");
    EXPECT_EQ(store.load("E-MAIL&Wrd"), std::nullopt);
    // A leading blank, quotes, a semicolon, an equals sign, a line break and a tab can all be
    // changed or cut in a plain INI value, yet the secret must come back exact.
    const std::string tricky = " \"quoted\" ;x=y\n\t";
    store.store("E-MAIL&Wrd", tricky);
    // A new object on the same path has to find the secret on disk, not in the memory of the first
    // one.
    EXPECT_EQ(settings::FileSecretStore(store.path()).load("E-MAIL&Wrd"), tricky);
    struct stat st {};
    // ASSERT stops the test if stat fails, since st would then say nothing about the file. The
    // mask 0777 drops the file type bits; 0600 is read and write for the owner alone.
    ASSERT_EQ(::stat(store.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readBytes(store.path()).find("quoted"), std::string::npos) << "not in clear text";
    store.remove("E-MAIL&Wrd");
    EXPECT_EQ(store.load("E-MAIL&Wrd"), std::nullopt);
}

TEST_F(LocalSettingsTest, ParametersAreBoundToTheirAccessorsNotTheirNames) {
    // country is built on the INI file of s, so the parameters of both objects end up in one
    // Settings.ini.
    settings::InvoiceCountrySettings country(s.GetSettingsIniFile());
    settings::SettingParameters params(s, country);
    // ErrRptCnt reaches the same value as GetSendErrorCount, whose default is 3. A parameter name
    // need not match the INI key either: Appl below is stored under Apply.
    EXPECT_EQ(params.value("E-MAIL&ErrRptCnt").toInt64(), 3);
    params.setValue("DBG_SETTINGS&Appl", true);
    EXPECT_EQ(ini::IniFile(file).value("DBG_SETTINGS", "Apply"), "1");
    params.setValue("FACT_SETTINGS&PrintNumPact", true);
    EXPECT_TRUE(s.GetPrintNumberPact());
    params.setValue("FACT_SETTINGS&Commis_BuhFIO", "Иванова И.И.");
    EXPECT_EQ(s.GetCommisBuhFIO(), "Иванова И.И.");
    params.setValue("EXPORT_TYPE", 1);
    EXPECT_EQ(s.GetExport_Type(), 1);
    // The first part of the name picks the document kind whose copies are counted, here 14.
    params.setValue("CHECKACT2_AUTOSAVE&NumCopies", 2);
    EXPECT_EQ(s.GetNumCopies(14), 2);
    params.setValue("FACT_SETTINGS&KZKH_KBe", 17);
    EXPECT_EQ(country.GetKZKH_KBe(), 17);

    params.setValue("E-MAIL&Wrd", "top secret");
    EXPECT_EQ(params.value("E-MAIL&Wrd").toString(), "top secret");
    // Only the text for display is masked; value still returns the real password. An ordinary
    // empty value is shown as empty, not as stars.
    EXPECT_EQ(params.displayValue("E-MAIL&Wrd"), "***");
    EXPECT_EQ(params.displayValue("E-MAIL&Srv"), "");
    EXPECT_TRUE(settings::SettingParameters::find("e-mail&wrd")->secret);

    // find ignores case and gives a null pointer for a name it does not know, where value raises.
    // HideGoodsSellerResolver has accessors in InvoiceCountrySettings but is no parameter.
    EXPECT_EQ(settings::SettingParameters::find("ACTSERVICES_AUTOSAVE&Path"), nullptr);
    EXPECT_EQ(settings::SettingParameters::find("FACT_SETTINGS&HideGoodsSellerResolver"), nullptr);
    EXPECT_THROW(params.value("NO&SUCH"), core::InternalError);
    // The sum is 108; adding or dropping a parameter means changing one of its terms.
    std::size_t count = settings::SettingParameters::all().size();
    EXPECT_EQ(count, 27u + 3u + 38u + 12u + 28u);
}

TEST_F(LocalSettingsTest, ZivIniDefaultsAndRoundTrip) {
    settings::ZivSettings ziv(s.zivIniFile());
    // This view has no stored flag yet and counts as shown. Names are matched without regard to
    // case, as FacturaView and facturaview show below.
    EXPECT_TRUE(ziv.isViewed("DecodeAgentRepView"));
    EXPECT_FALSE(ziv.autoPrintView());
    EXPECT_EQ(ziv.serviceTypeOC(), 0);
    ziv.setViewed("FacturaView", false);
    ziv.setServiceTypeOC(2);
    ziv.setEMailRepMail("buh@example.org");
    EXPECT_FALSE(ziv.isViewed("facturaview"));
    EXPECT_EQ(ziv.serviceTypeOC(), 2);
    EXPECT_EQ(ziv.eMailRepMail(), "buh@example.org");
    // 3 is out of range and reads back as 0; the valid 2 set before it does not return.
    ziv.setServiceTypeOC(3);
    EXPECT_EQ(ziv.serviceTypeOC(), 0);
    // The two files are independent: writing ziv.ini must not bring Settings.ini into being.
    EXPECT_TRUE(std::filesystem::exists(dir / "local" / "ziv.ini"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LocalSettingsTest, AWindows1251SettingsFileFromAnOldInstallationIsReadAndRewrittenAsUtf8) {
    // [FACT_SETTINGS] FieldVal=Счёт № ; Prefix=КЗ — in Windows-1251.
    writeBytes(file, "[FACT_SETTINGS]\r\nFieldVal=\xD1\xF7\xB8\xF2 \xB9\r\nPrefix=\xCA\xC7\r\n");
    EXPECT_EQ(s.GetFieldVal(), "Счёт №");
    EXPECT_EQ(s.GetPrefix(), "КЗ");
    // One write converts the whole file: keys it does not touch become UTF-8 as well, the CR LF
    // line ends stay, and the new key is appended with the same ending.
    s.SetUsePrefix(true);
    EXPECT_EQ(readBytes(file), "[FACT_SETTINGS]\r\nFieldVal=Счёт №\r\nPrefix=КЗ\r\nUsePrefix=1\r\n");
}
