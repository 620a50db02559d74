// The operating centre's parameter module as every module reaches it: Pickerlib.so loaded by
// name through the framework's binding, over a fresh stand-in database and a Settings.ini of
// the test's own.

#include "StandInFixture.h"

#include "pickerlib/TOC_ParamsDM.h"

#include "framework/IParamDM.h"
#include "framework/LibraryBinding.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "ini/IniFile.h"
#include "ini/LocalFolders.h"
#include "settings/SecretStore.h"
#include "settings/SettingParameters.h"
#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using core::TMyParamType;
using framework::InterfacePtr;
using framework::IParamDM;
using pickerlib::TOC_ParamsDM;

namespace {

// The function is looked up in the library by name at run time, so the compiler cannot compare
// this signature with the real one. Change it together with the exported function.
typedef void (*ReleaseCacheFn)();

// SetUp and TearDown mirror each other: database fixture, message recorder and folder override are
// set up in that order and taken down in reverse, with the library's cached module dropped before
// all of them.
class OcParams : public schematest::StandInTest {
protected:
    static void SetUpTestSuite() {
        StandInTest::SetUpTestSuite();
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
    }
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so this one would
        // otherwise carry on without a working database.
        if (HasFatalFailure()) return;
        core::MessageService::install(boxes);
        ASSERT_TRUE(dir.isValid());
        std::filesystem::path root = dir.path().toStdString();
        // All three folders point at the temporary directory, so the Settings.ini the module reads
        // and writes is the one the tests open through dir.filePath.
        ini::LocalFolders::setOverride(ini::LocalFolders{root, root, root});
    }
    void TearDown() override {
        // Pickerlib.so keeps its module between calls, and that module was made over this
        // fixture's session_. It has to be let go while session_ still exists, and before the next
        // test brings its own.
        framework::Pickerlib().entry<ReleaseCacheFn>("ReleaseParamDMCache")();
        ini::LocalFolders::setOverride(std::nullopt);
        core::MessageService::install(nullptr);
        StandInTest::TearDown();
    }
    // A failure is recorded with EXPECT, which does not stop the test, so the pointer can come
    // back empty. Callers assert on it before using it.
    InterfacePtr<IParamDM> load(const std::string& schema = schematest::kSchema) {
        InterfacePtr<IParamDM> intf;
        EXPECT_TRUE(framework::GetParamDMInterface(intf, &session_, schema));
        return intf;
    }
    // Reads the row with plain SQL and bypasses the module, so a test can tell what was stored
    // from what the parameter merely holds in memory. It runs on the same session and therefore
    // also sees changes not yet committed.
    std::string stored(const char* name) {
        return session_.scalar("SELECT VALUE FROM PARAM WHERE NAME = :N", {{"N", name}}).toString();
    }
    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
    QTemporaryDir dir;
};

}  // namespace

TEST(OcDeclarations, TheGeneratedTablesHoldEveryServerAndLocalSettingOnce) {
    auto server = TOC_ParamsDM::serverSettings();
    auto local = TOC_ParamsDM::localSettings();
    EXPECT_EQ(server.size(), 81u);
    // The three counts below add up to the whole table, 39 + 16 + 26 = 81, so a server setting of
    // another type would break the test even if the total stayed the same.
    std::map<TMyParamType, int> byType;
    for (const auto& d : server) ++byType[d.type];
    EXPECT_EQ(byType[TMyParamType::ptBoolean], 39);
    EXPECT_EQ(byType[TMyParamType::ptInteger], 16);
    EXPECT_EQ(byType[TMyParamType::ptString], 26);
    // The workstation's list declares the save folder of NAKL_AUTOSAVE once.
    EXPECT_EQ(local.size(), 84u);
    std::set<std::string> names;
    for (const auto& d : local) {
        SCOPED_TRACE(d.name);
        // Names are folded to upper case before the insert, so two entries that differ only in
        // letter case count as a duplicate.
        EXPECT_TRUE(names.insert(core::upperCase(d.name)).second);
        const settings::SettingParameter* setting = settings::SettingParameters::find(d.name);
        ASSERT_NE(setting, nullptr) << "bound to a reader of Settings.ini";
        // The array is indexed by the numeric value of the setting's own type: 0 is a string, 1 an
        // integer, 2 a boolean, 3 a date. Its order has to follow that enum, and a new enum value
        // needs a new entry here.
        const TMyParamType expected[] = {TMyParamType::ptString, TMyParamType::ptInteger,
                                         TMyParamType::ptBoolean, TMyParamType::ptDate};
        EXPECT_EQ(expected[int(setting->type)], d.type);
    }
}

TEST_F(OcParams, ReadsEveryDeclaredSettingFromTheDatabaseAndSettingsIni) {
    // This has to be written before load(), which reads the file. The key is CommisBuhFIO, while
    // the parameter checked below is called Commis_BuhFIO, so the two names are not
    // interchangeable.
    ini::IniFile(dir.filePath("Settings.ini").toStdString())
        .writeString("FACT_SETTINGS", "CommisBuhFIO", "Иванова И.И.");
    session_.execute("UPDATE PARAM SET VALUE = '1' WHERE NAME = 'USE_POSTPONED'");
    // The row gets a KPP, yet the case table below expects FIRM_KPP to be empty text: the
    // parameter does not show this column.
    session_.execute("UPDATE FIRM SET KPP = '770101001' WHERE ID = 1");
    session_.commit();

    auto dm = load();
    ASSERT_TRUE(dm) << (boxes->messages.empty() ? "" : boxes->messages[0].text);
    EXPECT_EQ(dm->GetShema(), "TESSARON5");
    EXPECT_EQ(dm->GetSession(), &session_);
    // The settings window asks the module object which numbered groups it declared: all five.
    for (int group = -1; group <= 8; ++group)
        EXPECT_EQ(dm->GetParamsDM().HasParamGroup(group), group >= 0 && group <= 4) << group;
    // The terms follow the load order, which gives the indexes checked below: 1 + 2 + 3 + 4 = 10
    // is where the eight firm parameters start, 10 + 8 = 18 is the first of the 81 server
    // settings, and 18 + 81 = 99 is the first parameter after them. Adding a parameter to a group
    // shifts all later indexes.
    EXPECT_EQ(dm->GetParams().Count(), 1u + 2 + 3 + 4 + 8 + 81 + 5 + 17 + 2 + 84);
    EXPECT_EQ(dm->GetParams()[0].Name(), "STUB");
    EXPECT_EQ(dm->GetParams()[10].Name(), "FIRM_ID")
        << "the firm group follows the mail database group";
    EXPECT_EQ(dm->GetParams()[18].Name(), "TPRICE_FOR_OUT_CLIENT");
    EXPECT_EQ(dm->GetParams()[99].Name(), "COM_SETTINGS&RepTmpltFldr");
    for (const auto& d : TOC_ParamsDM::serverSettings())
        EXPECT_NE(dm->FindParam(d.name), nullptr) << d.name;
    for (const auto& d : TOC_ParamsDM::localSettings())
        EXPECT_NE(dm->FindParam(d.name), nullptr) << d.name;

    const auto firm =
        session_.fetch("SELECT NAME, INN, OKPO, ADRESS FROM FIRM WHERE ID = 1").row(0);
    struct Case {
        const char* name;
        core::Variant expected;
    };
    // The C++ type of each expected value is part of the check: FIRM_ID must be a float, 1.0,
    // while EMITENT_ID and FILIAL_ID must be integers. USE_POSTPONED is true because of the '1'
    // stored above.
    const Case cases[] = {
        {"USER_NAME", "ADMIN"},
        {"EMITENT_ID", std::int64_t(1)},
        {"FILIAL_ID", std::int64_t(1)},
        {"EMITENT_NAME", "Тессарон"},
        {"FIRM_ID", 1.0},
        {"FIRM_NAME", firm[0]},
        {"FIRM_INN", firm[1]},
        {"FIRM_OKPO", firm[2]},
        {"FIRM_ADDRESS", firm[3]},
        {"FIRM_KPP", ""},
        {"CURRENCY_NAME", "руб."},
        {"USE_POSTPONED", true},
        {"TPRICE_FOR_LS", false},
        {"MARK", std::int64_t(1)},
        {"MANAGER", "Петров П.П."},
        {"DIGITS_AFTER_POINT_AMOUNT", std::int64_t(2)},
        {"FIRM_OF_EML", false},
        {"FACT_SETTINGS&Commis_BuhFIO", "Иванова И.И."},
        {"E-MAIL&ErrRptCnt", std::int64_t(3)},
        {"EXPORT_TYPE", std::int64_t(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Variant value = dm->SrvParamValues(c.name);
        // The type is compared separately because equal texts do not prove equal types: the
        // integer 7 and the text "7" would both pass the next line.
        EXPECT_EQ(value.type(), c.expected.type());
        EXPECT_EQ(value.toString(), c.expected.toString());
    }
    EXPECT_EQ(dm->ParamByName("FACT_SETTINGS&KZKH_CertificateDate").GetValue().type(),
              core::VariantType::Float)
        << "dates of Settings.ini are day numbers";
}

TEST_F(OcParams, TheIssuersFirmIsReadOnlyForGoodAndServerSettingsAreStoredThroughSetParam) {
    auto dm = load();
    ASSERT_TRUE(dm);
    for (const char* name :
         {"EMITENT_ID", "FILIAL_ID", "FIRM_ID", "FIRM_NAME", "FIRM_INN", "FIRM_OKPO", "FIRM_KPP",
          "FIRM_ADDRESS", "USER_ID", "USER_NAME", "EMITENT_NAME"}) {
        SCOPED_TRACE(name);
        auto& p = dm->ParamByName(name);
        // Clearing the flag is what makes MANAGER writable further down. For these names the write
        // must fail even so.
        p.SetReadOnly(false);
        EXPECT_THROW(p.SetValue("1"), core::TMyParamError);
    }

    // A server setting is stored at once, as the package reads it back.
    auto& manager = dm->ParamByName("MANAGER");
    EXPECT_THROW(manager.SetValue("Кузнецов"), core::TMyParamError) << "loaded read-only";
    manager.SetReadOnly(false);
    manager.SetValue("Кузнецов К.К.");
    auto& postponed = dm->ParamByName("USE_POSTPONED");
    postponed.SetReadOnly(false);
    postponed.SetValue(true);
    auto& mailFirm = dm->ParamByName("EML_FIRM_NAME");
    mailFirm.SetReadOnly(false);
    mailFirm.SetValue("Тессарон-почта");
    // The rows are read without any commit or Refresh in between, so each SetValue must have
    // reached the table by itself. The boolean true is stored as the text 1.
    EXPECT_EQ(stored("MANAGER"), "Кузнецов К.К.");
    EXPECT_EQ(stored("USE_POSTPONED"), "1");
    EXPECT_EQ(stored("EML_FIRM_NAME"), "Тессарон-почта");

    // The currency has no saver: the value stays in the parameter until the next refresh.
    auto& currency = dm->ParamByName("CURRENCY_NAME");
    currency.SetReadOnly(false);
    currency.SetValue("тенге");
    EXPECT_EQ(stored("CURRENCY_NAME"), "руб.");

    // This changes the row behind the module's back, so the new text can appear in the parameter
    // only if Refresh really reads the database again.
    session_.execute("UPDATE PARAM SET VALUE = 'Другой' WHERE NAME = 'MGR_JOBTITLE'");
    dm->Refresh();
    // Parameters are looked up again after Refresh and not through the references taken earlier,
    // so the test does not rely on the old objects surviving it.
    EXPECT_EQ(dm->ParamByName("CURRENCY_NAME").GetAsString(), "руб.");
    EXPECT_EQ(dm->ParamByName("MANAGER").GetAsString(), "Кузнецов К.К.");
    EXPECT_EQ(dm->ParamByName("MGR_JOBTITLE").GetAsString(), "Другой");
    EXPECT_TRUE(dm->ParamByName("USE_POSTPONED").GetAsBoolean());
    EXPECT_TRUE(dm->ParamByName("MANAGER").ReadOnly()) << "reloaded read-only";
}

TEST_F(OcParams, ASettingTheServerRefusesLeavesNothingWrittenAndReportsTheServersError) {
    auto dm = load();
    ASSERT_TRUE(dm);
    // The save below runs inside this transaction. When it fails, it may undo its own work but not
    // the MAINBUH update made here before it.
    db::Transaction outer(session_);
    session_.execute("UPDATE PARAM SET VALUE = 'до отказа' WHERE NAME = 'MAINBUH'");
    // The row is deleted after load(), since a module does not load when a declared server setting
    // is missing. The save then finds no row to change.
    session_.execute("DELETE FROM PARAM WHERE NAME = 'PAYMENT_PREFIX'");

    auto& prefix = dm->ParamByName("PAYMENT_PREFIX");
    prefix.SetReadOnly(false);
    // The exception is caught by hand because its text matters: the error has to name the
    // parameter that was refused.
    try {
        prefix.SetValue("ПП-");
        ADD_FAILURE() << "the server refused";
    } catch (const core::Error& e) {
        EXPECT_NE(std::string(e.what()).find("PAYMENT_PREFIX"), std::string::npos) << e.what();
    }
    EXPECT_EQ(prefix.GetAsString(), "") << "the parameter keeps what the server holds";
    EXPECT_EQ(stored("MAINBUH"), "до отказа") << "the caller's own work is not undone";
    outer.commit();
}

TEST_F(OcParams, LocalSettingsAreWrittenToSettingsIniAndTheSmtpPasswordToTheSecretStore) {
    auto dm = load();
    ASSERT_TRUE(dm);
    auto& path = dm->ParamByName("KAZAKHINVOICE_AUTOSAVE&Path");
    path.SetReadOnly(false);
    path.SetValue(dir.filePath("kz").toStdString());
    auto& copies = dm->ParamByName("NAKL_AUTOSAVE&NumCopies");
    copies.SetReadOnly(false);
    copies.SetValue(std::int64_t(3));
    auto& password = dm->ParamByName("E-MAIL&Wrd");
    password.SetReadOnly(false);
    password.SetValue("smtp-secret");

    ini::IniFile file(dir.filePath("Settings.ini").toStdString());
    // The folder was set without a final slash and is saved with one: a path ending in /kz is
    // written as /kz/.
    EXPECT_EQ(file.readString("KAZAKHINVOICE_AUTOSAVE", "Path", ""),
              dir.filePath("kz").toStdString() + "/");
    EXPECT_EQ(file.readInteger("NAKL_AUTOSAVE", "NumCopies", 0), 3);
    // An absent key and an empty one both read as "" here. Either is accepted, as long as the
    // password is not in the file.
    EXPECT_EQ(file.readString("E-MAIL", "Wrd", ""), "");
    EXPECT_EQ(dm->ParamByName("NAKL_AUTOSAVE&Path").GetAsString().find("/kz"), std::string::npos)
        << "NAKL_AUTOSAVE keeps its own folder";
    dm->Refresh();
    EXPECT_EQ(dm->ParamByName("NAKL_AUTOSAVE&NumCopies").GetAsInteger(), 3);
    EXPECT_EQ(dm->ParamByName("E-MAIL&Wrd").GetAsString(), "");
    // The secret is stored under the full parameter name, section and key joined by an ampersand.
    EXPECT_EQ(settings::FileSecretStore::forCurrentUser()->load("E-MAIL&Wrd"), "smtp-secret");
}

TEST_F(OcParams, TheLibraryKeepsOneModuleForTheSessionAndSchemaItWasAskedFor) {
    auto first = load();
    auto second = load();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.get(), second.get());

    // The schema is compared as exact text.
    auto other = load("tessaron5");
    ASSERT_TRUE(other);
    EXPECT_NE(other.get(), first.get());
    // The module of the other schema has taken over in the library by now, but first still holds
    // its own reference and stays usable.
    EXPECT_EQ(first->ParamByName("MARK").GetAsInteger(), 1) << "an older holder keeps its module";
    EXPECT_EQ(load("tessaron5").get(), other.get());

    framework::Pickerlib().entry<ReleaseCacheFn>("ReleaseParamDMCache")();
    // The variable other keeps the old module alive during this call, so a new module cannot land
    // on the same address and the comparison of pointers is reliable.
    EXPECT_NE(load("tessaron5").get(), other.get());
}

// The module belongs in Pickerlib.so: one made by a copy built into this test program says so
// once, with the program's file as the caption, and goes on; the library's own says nothing.
TEST_F(OcParams, AModuleMadeOutsideTheLibrarySaysSoOnceAndGoesOn) {
    ASSERT_TRUE(load());
    EXPECT_TRUE(boxes->messages.empty());
    for (int i = 0; i < 2; ++i) {
        // This is a plain pointer, so the reference handed out by GetIntParamDM has to be given
        // back with Release at the end of each pass.
        IParamDM* own = nullptr;
        ASSERT_TRUE(pickerlib::GetIntParamDM(
            [&] { return new TOC_ParamsDM(&session_, schematest::kSchema); }, &own));
        EXPECT_EQ(own->ParamByName("MARK").GetAsInteger(), 1);
        own->Release();
    }
    // Two modules were made in the loop, but one message is expected.
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].text, textbank::text(textbank::rstrParamsDMHost));
    // The caption ends in the name of the running program, so renaming the test executable breaks
    // this line.
    EXPECT_EQ(std::filesystem::path(boxes->messages[0].caption).filename(), "test_pickerlib");
}

TEST_F(OcParams, AMissingServerSettingFailsTheModuleWithAnErrorBox) {
    session_.execute("DELETE FROM PARAM WHERE NAME = 'ZQK_DELTA_TIME'");
    session_.commit();
    InterfacePtr<IParamDM> intf;
    EXPECT_FALSE(framework::GetParamDMInterface(intf, &session_, schematest::kSchema));
    EXPECT_FALSE(intf);
    ASSERT_EQ(boxes->messages.size(), 1u);
    // rfind with position 0 tests whether the text starts with this string. Whatever follows, such
    // as the server's own wording, is left open.
    EXPECT_EQ(boxes->messages[0].text.rfind(
                  "Error at reading \"ZQK_DELTA_TIME\" parameter\r\n"
                  "TBase_ParamsDM.ValueOfDBPackage: Error at reading \"ZQK_DELTA_TIME\"",
                  0),
              0u)
        << boxes->messages[0].text;
}
