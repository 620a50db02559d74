/*
 * Checks how form settings, group box states, report panel values, period dates and sort orders
 * are laid out in an INI file and read back. The tests write through the fixture's FormSettings
 * and then open the same file with a separate ini::IniFile, so both the stored text and the
 * returned value are fixed. Sections made by GetFormSection join the upper-cased schema, the
 * module and a kind; a setting's key joins the form and its name. Order keys end in a checksum of
 * the SQL text, tested first and without a file.
 */
#include "settings/FormSettings.h"

#include "../ini/TempFolder.h"

#include "core/Error.h"
#include "core/FormatSettings.h"

using settings::FormSettings;
using settings::SettingKind;

namespace {

// Members are initialised in the order they are declared: file needs dir and gfg needs file, so
// they must not be reordered. gfg gets Summarybook.so as the module for calls that name none, and
// Russian formats, which matter for dates and the decimal sign.
class FormSettingsTest : public ::testing::Test {
protected:
    TempFolder dir;
    std::filesystem::path file = dir / "ComFormGFG.INI";
    FormSettings gfg{file, "Summarybook.so", &core::FormatSettings::ruRU()};
};

}  // namespace

TEST(FormSettingsChecksum, AsTheStoredOrderKeysHaveIt) {
    struct Case {
        std::vector<std::string> lines;
        const char* checksum;
    };
    // A character adds its code plus its 1-based position, and the sums are joined by XOR; each
    // line also brings a CR and an LF that take positions. For abc in hex: 62 ^ 64 ^ 66 ^ 11 ^ 0F
    // = 7E, padded to four digits. With ab and c as two lines the break moves c to position 5,
    // which gives 72 instead.
    const Case cases[] = {
        {{"abc"}, "007E"},
        {{}, "0000"},
        {{"a"}, "0060"},            // (1+'a') ^ (2+CR) ^ (3+LF): the blank never counts
        {{"ab", "c"}, "0072"},
        {{"Счёт"}, "0064"},         // over the Windows-1251 codes of the letters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checksum);
        EXPECT_EQ(FormSettings::OrderKeyChecksum(c.lines), c.checksum);
    }
    // With an empty form name, tried next, its dot goes away too, so the key starts at the second
    // part.
    EXPECT_EQ(FormSettings::OrderKey("frmClients", "qClients", {"abc"}), "frmClients.qClients.007E");
    EXPECT_EQ(FormSettings::OrderKey("", "qClients", {"abc"}), "qClients.007E");
    // A long text gives more than four digits, never fewer.
    EXPECT_GE(FormSettings::OrderKeyChecksum({std::string(70000, 'x')}).size(), 4u);
    // One letter in another case changes one term of the XOR and so the whole sum: the text is
    // taken with its case, not folded.
    EXPECT_NE(FormSettings::OrderKeyChecksum({"select * from t order by &FIELD"}),
              FormSettings::OrderKeyChecksum({"select * from t order by &FIELd"}));
}

TEST_F(FormSettingsTest, SectionsBySchemaModuleAndKind) {
    EXPECT_EQ(gfg.GetFormSection("tessaron5", "OrderBy"), "TESSARON5/Summarybook.so/OrderBy");
    // The third argument replaces the default module for this call; upper-casing has to work on
    // Cyrillic letters as well.
    EXPECT_EQ(gfg.GetFormSection("схема", "Period", "Clientbook.so"), "СХЕМА/Clientbook.so/Period");

    gfg.SetSetting("s1", "frm", "Flag", "", true);
    gfg.SetSetting("s2", "frm", "Flag", "", false);
    gfg.SetSetting("s1", "frm", "Flag", "Other.so", false);
    // Each read passes the opposite of the expected value as its default, so a lookup in the wrong
    // section cannot pass by luck.
    EXPECT_TRUE(gfg.GetSetting("S1", "frm", "Flag", "", SettingKind::Boolean, false).toBool());
    EXPECT_FALSE(gfg.GetSetting("s2", "frm", "Flag", "", SettingKind::Boolean, true).toBool());
    EXPECT_FALSE(gfg.GetSetting("s1", "frm", "Flag", "Other.so", SettingKind::Boolean, true).toBool());
    EXPECT_EQ(ini::IniFile(file).value("S1/Summarybook.so/Settings", "frm/Flag"), "1");
    // An empty form name drops the slash too: the key is Bare, not /Bare.
    gfg.SetSetting("s1", "", "Bare", "", std::string("x"));
    EXPECT_EQ(ini::IniFile(file).value("S1/Summarybook.so/Settings", "Bare"), "x");
}

TEST_F(FormSettingsTest, SettingsRoundTripByKind) {
    const auto dt = core::DateTime::fromDateTime(2005, 3, 15, 13, 45, 10);
    struct Case {
        const char* name;
        core::Variant written;
        SettingKind kind;
        core::Variant expected;
        // Exact text expected in the file; nullptr means that only the value read back is checked.
        const char* stored;
    };
    // The int64 row needs more than 32 bits. The last two rows write the same full moment and let
    // the kind choose what comes back: Date gives the date part, Time what is left of the serial
    // once the date part is taken away.
    const Case cases[] = {
        {"text", std::string("Привет, мир"), SettingKind::Text, std::string("Привет, мир"), "Привет, мир"},
        {"bool", true, SettingKind::Boolean, true, "1"},
        {"int", 42, SettingKind::Integer, std::int64_t(42), "42"},
        {"int64", std::int64_t(1) << 40, SettingKind::Int64, std::int64_t(1) << 40, "1099511627776"},
        {"float", 2.5, SettingKind::Float, 2.5, "2.5"},
        {"datetime", dt, SettingKind::DateTime, dt, "15.03.2005 13:45:10"},
        {"date", dt, SettingKind::Date, dt.datePart(), nullptr},
        {"time", dt, SettingKind::Time, core::DateTime(dt.serial() - dt.datePart().serial()), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gfg.SetSetting("S", "frm", c.name, "", c.written);
        const auto got = gfg.GetSetting("S", "frm", c.name, "", c.kind, core::Variant());
        // A time of day goes through text and back into a fractional serial, so the last digits
        // may differ; the other kinds must match exactly.
        if (c.kind == SettingKind::Time || c.kind == SettingKind::DateTime) {
            EXPECT_NEAR(got.toDateTime().serial(), c.expected.toDateTime().serial(), 1e-9);
        } else {
            EXPECT_EQ(got, c.expected);
        }
        if (c.stored) {
            EXPECT_EQ(ini::IniFile(file).value("S/Summarybook.so/Settings",
                                               std::string("frm/") + c.name),
                      c.stored);
        }
    }
    // Bytes and an empty Variant are refused with an error, and the refused empty Variant must
    // leave no key behind.
    EXPECT_THROW(gfg.SetSetting("S", "frm", "bytes", "", core::Bytes{1, 2}), core::Error);
    EXPECT_THROW(gfg.SetSetting("S", "frm", "null", "", core::Variant()), core::Error);
    EXPECT_FALSE(ini::IniFile(file).valueExists("S/Summarybook.so/Settings", "frm/null"));
}

TEST_F(FormSettingsTest, ReadingGivesDefaultsForMissingOrEmptyAndRaisesOnBadText) {
    EXPECT_EQ(gfg.GetSetting("S", "f", "n", "", SettingKind::Text, std::string("d")), core::Variant("d"));
    EXPECT_EQ(gfg.GetSetting("S", "f", "n", "", SettingKind::Integer, 7), core::Variant(7));
    EXPECT_EQ(gfg.GetSetting("S", "f", "n", "", SettingKind::Boolean, true), core::Variant(true));
    EXPECT_FALSE(std::filesystem::exists(file)) << "reading creates nothing";

    const char* section = "S/Summarybook.so/Settings";
    ini::IniFile raw(file);
    struct Case {
        const char* stored;
        SettingKind kind;
        std::optional<core::Variant> expected;  // nullopt: raises
    };
    // 2 counts as true, so a stored boolean is not limited to 0 and 1, but a word such as yes is
    // refused. 1,5 is refused although the fixture uses Russian formats, because a stored float
    // has a point. 3000000000 is above 2147483647, so it fails as Integer and passes as Int64.
    const Case cases[] = {
        {"True", SettingKind::Boolean, core::Variant(true)},
        {"false", SettingKind::Boolean, core::Variant(false)},
        {"2", SettingKind::Boolean, core::Variant(true)},
        {"0", SettingKind::Boolean, core::Variant(false)},
        {"yes", SettingKind::Boolean, std::nullopt},
        {"1.5", SettingKind::Integer, std::nullopt},
        {"1,5", SettingKind::Float, std::nullopt},
        {"3000000000", SettingKind::Integer, std::nullopt},
        {"3000000000", SettingKind::Int64, core::Variant(std::int64_t(3000000000))},
        {"32.13.2005", SettingKind::DateTime, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // raw and gfg are separate objects on one file, and each pass replaces the same key. gfg
        // has to see the new text, so it must not keep an old value between reads.
        raw.writeString(section, "f/v", c.stored);
        if (c.expected) {
            EXPECT_EQ(gfg.GetSetting("S", "f", "v", "", c.kind, core::Variant()), *c.expected);
            continue;
        }
        try {
            gfg.GetSetting("S", "f", "v", "", c.kind, core::Variant());
            ADD_FAILURE() << "no error";
        } catch (const core::Error& e) {
            const std::string m = e.userMessage();
            // rfind with position 0 is a starts-with test: section, key and bad text are fixed,
            // while whatever follows the last colon is left free.
            EXPECT_EQ(m.rfind("uComFormGFG.GetSetting\nсекция: S/Summarybook.so/Settings\nключ: f/v\n"
                              "Неверный тип считываемого значения: <" + std::string(c.stored) + ">\nОшибка:", 0),
                      0u) << m;
        }
    }
}

TEST_F(FormSettingsTest, FloatsAreStoredWithAPointOnACommaWorkstation) {
    // The ruRU formats use a decimal comma, yet the file gets a point; otherwise its meaning would
    // depend on the formats of the machine that reads it.
    gfg.SetSetting("S", "f", "x", "", 1234.5);
    EXPECT_EQ(ini::IniFile(file).value("S/Summarybook.so/Settings", "f/x"), "1234.5");
    EXPECT_EQ(gfg.GetSetting("S", "f", "x", "", SettingKind::Float, 0.0), core::Variant(1234.5));
}

TEST_F(FormSettingsTest, GroupBoxStatesAreWrittenAsTrueFalseAndReadBack) {
    // Here a boolean is stored as True, not as the 1 that SetSetting writes, and the key joins
    // form, group box and check box.
    gfg.SaveGroupBoxState("S", "frmRep", "gbOptions", {{"cbTotals", true}, {"cbCards", false}});
    EXPECT_EQ(ini::IniFile(file).value("S/Summarybook.so/Settings", "frmRep/gbOptions.cbTotals"), "True");
    // The list passed in names the boxes to look up and gives their present states. Stored states
    // replace the first two; cbNew has no key and keeps its true.
    const auto states = gfg.LoadGroupBoxState("S", "frmRep", "gbOptions",
                                              {{"cbTotals", false}, {"cbCards", true}, {"cbNew", true}});
    EXPECT_EQ(states, (FormSettings::CheckStates{{"cbTotals", true}, {"cbCards", false}, {"cbNew", true}}));
}

TEST_F(FormSettingsTest, ReportPanelSettings) {
    settings::ReportMailSettings panel{"\"a@b.ru\";\"c@d.ru\"", 1, true, false};
    // fixedAddress is false and gets no key, so AtAdr is missing from the keys checked below.
    gfg.SaveReportSettings("S", panel);
    const auto section = gfg.GetFormSection("S", "ReportSettings");
    EXPECT_EQ(ini::IniFile(file).keys(section), (std::vector<std::string>{"ELst", "EInd", "Shrt"}));
    const auto back = gfg.LoadReportSettings("S", {});
    EXPECT_EQ(back.emailList, panel.emailList);
    EXPECT_EQ(back.emailIndex, 1);
    EXPECT_TRUE(back.shortStyle);
    EXPECT_FALSE(back.fixedAddress);

    // Saving again removes the three old keys: the empty list, index 0 and false are not written,
    // and nothing stale may stay behind.
    gfg.SaveReportSettings("S", {"", 0, false, true});
    EXPECT_EQ(ini::IniFile(file).keys(section), (std::vector<std::string>{"AtAdr"}));
    // Missing keys do not all fall back the same way: the list and the short style come from the
    // argument, but the index becomes -1, not the 5 passed in.
    const auto defaults = gfg.LoadReportSettings("S", {"x@y", 5, true, false});
    EXPECT_EQ(defaults.emailList, "x@y");
    EXPECT_EQ(defaults.emailIndex, -1);
    EXPECT_TRUE(defaults.shortStyle) << "not stored: the panel's current state";
    EXPECT_TRUE(defaults.fixedAddress);
}

TEST_F(FormSettingsTest, PeriodAndOrders) {
    // A date that was not stored reads as serial 0, and a missing closing date does not count as
    // closing today.
    EXPECT_EQ(gfg.GetStartingDate("S").serial(), 0);
    EXPECT_FALSE(gfg.IsClosingToday("S"));
    gfg.SetClosingDate("S", core::DateTime::today());
    EXPECT_TRUE(gfg.IsClosingToday("s"));
    gfg.SetClosingDate("S", core::DateTime::today().addDays(-1));
    EXPECT_FALSE(gfg.IsClosingToday("S"));
    const auto start = core::DateTime::fromDate(2024, 1, 1);
    const auto end = core::DateTime::fromDateTime(2024, 1, 31, 23, 59, 59);
    gfg.SetStartingDate("S", start);
    gfg.SetEndingDate("S", end);
    EXPECT_EQ(ini::IniFile(file).value("S/Summarybook.so/Period", "STARTING"), "01.01.2024");
    EXPECT_EQ(gfg.GetStartingDate("S"), start);
    EXPECT_NEAR(gfg.GetEndingDate("S").serial(), end.serial(), 1e-9);
    // A damaged period date reads like a missing one, where GetSetting with the kind DateTime
    // raises.
    ini::IniFile(file).writeString("S/Summarybook.so/Period", "ENDING", "garbage");
    EXPECT_EQ(gfg.GetEndingDate("S").serial(), 0);

    // The two texts differ in one digit, which changes one term of the checksum and therefore the
    // key.
    const std::string oldKey = FormSettings::OrderKey("frm", "q", {"select 1"});
    const std::string newKey = FormSettings::OrderKey("frm", "q", {"select 2"});
    EXPECT_TRUE(gfg.IsOrderSaveOn("S"));
    gfg.SetDefaultOrder("S", oldKey, "ID");
    gfg.SetOrderBy("S", oldKey, "NAME DESC");
    EXPECT_EQ(gfg.GetDefaultOrder("S", oldKey), "ID");
    EXPECT_EQ(gfg.GetOrderBy("S", oldKey), "NAME DESC");
    EXPECT_EQ(gfg.GetOrderBy("S", newKey), std::nullopt) << "a changed SQL text finds no order";
    // The default order and the current order are kept apart under the same key, so deleting one
    // must leave the other.
    gfg.DeleteDefaultOrder("S", oldKey);
    EXPECT_EQ(gfg.GetDefaultOrder("S", oldKey), std::nullopt);
    EXPECT_EQ(gfg.GetOrderBy("S", oldKey), "NAME DESC") << "the old key stays";
    gfg.DeleteOrderBy("S", oldKey);
    EXPECT_EQ(gfg.GetOrderBy("S", oldKey), std::nullopt);
    // Saving of orders is on unless this flag turns it off, and the flag belongs to one schema:
    // other stays on.
    ini::IniFile(file).writeBool("S_ORDERBY", "SAVE", false);
    EXPECT_FALSE(gfg.IsOrderSaveOn("s"));
    EXPECT_TRUE(gfg.IsOrderSaveOn("other"));
}
