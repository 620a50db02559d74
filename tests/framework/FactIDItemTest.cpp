// Firm requisites read from a row into the places of an item's key, with the contract chosen by
// the local setting and the optional fields filled in.
#include "framework/TFactIDItem.h"

#include "core/Error.h"
#include "data/MemTable.h"
#include "ini/LocalFolders.h"
#include "settings/LocalSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using data::FieldType;

// Keeps the local folders in a temporary directory during a test and builds the one-row tables
// from which the items are read.
class FactIDItem : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path root = dir.path().toStdString();
        ini::LocalFolders::setOverride(ini::LocalFolders{root, root, root});
    }
    // The override is set through a static call and would outlast the fixture, so it is dropped
    // here, while the directory still exists.
    void TearDown() override { ini::LocalFolders::setOverride(std::nullopt); }

    // A one-row table of the required fields and the optional ones named.
    static void fill(data::MemTable& t, const std::vector<std::string>& optional,
                     const core::Variant& contract1) {
        // ID is a 64-bit field so that the row can hold a value too large for the 32-bit id.
        t.addFieldDef({"ID", FieldType::LargeInt});
        for (const char* name : {"INN", "ADRESS", "DOGOVOR", "DOGOVOR_1", "OKPO"})
            t.addFieldDef({name, FieldType::String, 40});
        for (const auto& name : optional)
            t.addFieldDef(
                {name, name == "ID_FIRM" || name == "WHO" ? FieldType::LargeInt : FieldType::String,
                 40});
        t.open();
        t.append();
        t.fieldByName("ID").setValue(std::int64_t(4000000007));  // kept as a 32-bit id
        t.fieldByName("INN").setValue("7701");
        t.fieldByName("ADRESS").setValue("Тверь, Мира 1");
        t.fieldByName("DOGOVOR").setValue("Д-1");
        t.fieldByName("DOGOVOR_1").setValue(contract1);
        t.fieldByName("OKPO").setValue("0042");
        // findField gives null for a column that was not defined, so just the optional fields
        // named by the caller get a value. The required ones go through fieldByName.
        if (auto* f = t.findField("ID_FIRM")) f->setValue(12);
        if (auto* f = t.findField("KPP")) f->setValue("7701001");
        if (auto* f = t.findField("WHO")) f->setValue(1);
        if (auto* f = t.findField("FIRM_NAME")) f->setValue("Север");
        t.post();
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(FactIDItem, TheContractFollowsTheSettingWhenTheSecondOneIsSet) {
    // DOGOVOR_1 wins only when it has a value and the setting is off. With the setting on, or with
    // a null DOGOVOR_1, the item falls back to DOGOVOR, which fill sets to Д-1.
    struct Case {
        core::Variant contract1;
        bool printContractType;
        std::string expected;
    } cases[] = {{"ДС-7", false, "ДС-7"},
                 {"ДС-7", true, "Д-1"},
                 {core::Variant(), false, "Д-1"},
                 {core::Variant(), true, "Д-1"}};
    for (const auto& c : cases) {
        // Written before the item is built, so the choice sees the new value in either case,
        // whether it is made in the constructor or in GetDogovor.
        settings::LocalSettings::forCurrentProgram().SetPrintContractType(c.printContractType);
        data::MemTable t;
        fill(t, {}, c.contract1);
        framework::TFactIDItem item(t, "Север", "[7] Север");
        EXPECT_EQ(item.GetDogovor(), c.expected) << c.contract1.toString() << c.printContractType;
    }
}

TEST_F(FactIDItem, EveryRequisiteHasItsPlaceAndOptionalFieldsTheirDefaults) {
    data::MemTable full, bare;
    // Both tables leave DOGOVOR_1 null; they differ in the optional columns, so differences
    // between a and b in the fields checked below come from those columns.
    fill(full, {"ID_FIRM", "KPP", "WHO", "FIRM_NAME"}, core::Variant());
    fill(bare, {}, core::Variant());
    framework::TFactIDItem a(full, "Клиент", "[7] Клиент"), b(bare, "Клиент", "");
    // Narrowing to 32 bits wraps the value: 4000000007 - 4294967296 = -294967289. The expected id
    // is therefore negative, and GetID returns it as a double.
    const std::int64_t id = std::int32_t(std::int64_t(4000000007));
    // The key is read by position. Place 1 holds the firm, 6 the KPP and 7 the kind, so moving a
    // place breaks code that indexes the key.
    EXPECT_EQ(a.key().size(), 8u);
    EXPECT_EQ(a.GetID(), double(id));
    EXPECT_EQ(a.key()[1].toInt64(), 12);
    EXPECT_EQ(a.GetINN(), "7701");
    EXPECT_EQ(a.GetAdress(), "Тверь, Мира 1");
    EXPECT_EQ(a.GetOKPO(), "0042");
    EXPECT_EQ(a.key()[6].toString(), "7701001");
    EXPECT_EQ(a.key()[7].toInt64(), 1);
    EXPECT_EQ(a.FirmName(), "Север");
    EXPECT_FALSE(a.NoFirmName());
    EXPECT_EQ(a.GetCaption(), "[7] Клиент");
    // Without the optional fields: the firm is the client itself, no KPP, no kind, no firm name.
    EXPECT_EQ(b.key()[1].toInt64(), id);
    EXPECT_EQ(b.key()[6].toString(), "");
    // A missing kind is null and not zero, so it stays distinct from a WHO field that holds 0.
    EXPECT_TRUE(b.key()[7].isNull());
    EXPECT_TRUE(b.NoFirmName());
    EXPECT_EQ(b.FirmName(), "");

    // The firm name is compared separately from the key and the name, as a copy of those two alone
    // would not prove that it was carried over.
    auto copy = framework::TFactIDItem::CreateCopy(a);
    EXPECT_EQ(copy->key(), a.key());
    EXPECT_EQ(copy->name(), "Клиент");
    EXPECT_EQ(copy->FirmName(), "Север");
}

TEST_F(FactIDItem, ARowWithoutARequiredFieldMakesNoItem) {
    // Each round leaves out one of the six required columns, so a failure can be traced to the
    // column streamed with the check.
    for (const char* missing : {"ID", "INN", "ADRESS", "DOGOVOR", "DOGOVOR_1", "OKPO"}) {
        data::MemTable t;
        for (const char* name : {"ID", "INN", "ADRESS", "DOGOVOR", "DOGOVOR_1", "OKPO"})
            if (std::string(name) != missing) t.addFieldDef({name, FieldType::String, 10});
        t.open();
        // Five values for the five columns that remain. They are all filled, which leaves the
        // absent column as the reason for the exception.
        t.appendRecord(std::vector<core::Variant>(5, core::Variant("1")));
        EXPECT_THROW(framework::TFactIDItem(t, "", ""), core::Error) << missing;
    }
}

TEST_F(FactIDItem, TheListHandsOutOnlyRequisites) {
    data::MemTable t;
    fill(t, {}, core::Variant());
    framework::TFactIDList list;
    list.Add(std::make_unique<framework::TFactIDItem>(t, "Клиент", ""));
    // The list accepts any TDBItem, so the type is checked on reading: GetItem(1) finds a plain
    // item and throws.
    list.Add(core::TDBItem::CreateID("Другой", 9));
    EXPECT_EQ(list.GetItem(0).GetINN(), "7701");
    EXPECT_THROW(list.GetItem(1), core::InternalError);
    // An index past the end raises the same InternalError as an item of the wrong type, so a
    // caller cannot tell them apart by exception type.
    EXPECT_THROW(list.GetItem(2), core::InternalError);
}
