/*
 * Checks what a field does with a value on its way in and out: conversion to the field type under
 * the dataset's locale, cutting of long text, nulls, required fields and formatted display. Values
 * can be written only while a row is being edited or inserted, and a failed post keeps that state.
 * Field objects outlive a change of the definitions, so pointers to them can be held. The last
 * test compares reading a stored value in place with the ordinary value().
 */
#include "TestTables.h"

#include "data/MemTable.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using data::FieldType;
using data::MemTable;

TEST(Field, TextIsCutToItsSizeInCharacters) {
    MemTable t;
    t.addFieldDef({"NAME", FieldType::String, 5});
    t.addFieldDef({"MEMO", FieldType::String, 0});
    t.open();
    t.appendRecord({"Petrovich", std::string(300, 'x')});
    EXPECT_EQ(t.fieldByName("NAME").asString(), "Petro");
    EXPECT_EQ(t.fieldByName("MEMO").asString().size(), 300u);  // size 0: unlimited
    t.edit();
    t.fieldByName("NAME").setValue("Щукинская");  // two bytes per letter: cut by letters
    t.post();
    EXPECT_EQ(t.fieldByName("NAME").asString(), "Щукин");
    // The bulk path cuts as well.
    t.beginLoad();
    // Loaded rows don't pass through setValue() and post(), so the limit of five characters is
    // checked for them separately.
    const std::vector<core::Variant> row{"Abcdefgh", "m"};
    t.loadRecord(row);
    t.endLoad();
    t.last();
    EXPECT_EQ(t.fieldByName("NAME").asString(), "Abcde");
}

TEST(Field, EmptyTextAssignedToANonTextFieldGivesNull) {
    MemTable t;
    // The fields are named after their types, which gives the "FInteger" and "FFloat" looked up
    // below.
    for (auto type : {FieldType::Integer, FieldType::LargeInt, FieldType::Float,
                      FieldType::Currency, FieldType::Boolean, FieldType::DateTime})
        t.addFieldDef({std::string("F") + data::fieldTypeName(type), type});
    t.addFieldDef({"S", FieldType::String, 10});
    t.open();
    t.append();
    for (int i = 0; i < t.fieldCount(); ++i) t.field(i).setValue("");
    t.post();
    // The bound leaves out the last field, S, where empty text is a legal value.
    for (int i = 0; i + 1 < t.fieldCount(); ++i) EXPECT_TRUE(t.field(i).isNull()) << t.field(i).name();
    EXPECT_FALSE(t.fieldByName("S").isNull());  // "" stays a text
    EXPECT_EQ(t.fieldByName("FInteger").asInteger(), 0);  // null reads as 0
    EXPECT_EQ(t.fieldByName("FFloat").asFloat(), 0.0);
}

TEST(Field, ValuesAreConvertedToTheFieldTypeUnderTheDataSetLocale) {
    MemTable t;
    t.setFormatSettings(core::FormatSettings::ruRU());
    t.addFieldDef({"I", FieldType::Integer});
    t.addFieldDef({"F", FieldType::Float});
    t.addFieldDef({"C", FieldType::Currency});
    t.addFieldDef({"D", FieldType::DateTime});
    t.addFieldDef({"B", FieldType::Boolean});
    t.addFieldDef({"S", FieldType::String, 10});
    t.open();
    // The texts use Russian forms, a decimal comma and day.month.year, and would be misread under
    // another locale. The final 7 goes the other way, from a number to text.
    t.appendRecord({"42", "12,5", "0,1", "31.01.2024", "True", 7});
    EXPECT_EQ(t.fieldByName("I").value(), core::Variant(42));
    EXPECT_EQ(t.fieldByName("F").asFloat(), 12.5);
    // 0.1 in ten-thousandths is 1000.
    EXPECT_EQ(t.fieldByName("C").asCurrency().scaled(), 1000);
    EXPECT_EQ(t.fieldByName("D").asDateTime(), core::DateTime::fromDate(2024, 1, 31));
    EXPECT_TRUE(t.fieldByName("B").asBoolean());
    EXPECT_EQ(t.fieldByName("S").asString(), "7");
    t.edit();
    EXPECT_THROW(t.fieldByName("I").setValue("abc"), core::Error);
    // Three billion is above 2147483647, the largest 32-bit signed integer. An Integer field
    // refuses it rather than letting it wrap.
    EXPECT_THROW(t.fieldByName("I").setValue(std::int64_t(3'000'000'000)), core::Error);
    t.cancel();
}

TEST(Field, RequiredFieldsRefuseThePostAndKeepTheEdit) {
    MemTable t;
    t.addFieldDef({"ID", FieldType::Integer, 0, true});
    // The last argument is the display label, which the error message below uses instead of the
    // field name.
    t.addFieldDef({"NAME", FieldType::String, 10, true, data::FieldKind::Data, "Client name"});
    t.open();
    t.append();
    t.fieldByName("ID").setValue(1);
    try {
        t.post();
        FAIL() << "post accepted a null required field";
    } catch (const core::Error& e) {
        EXPECT_STREQ(e.what(), "Field 'Client name' must have a value");
    }
    // The refused row is still being inserted and keeps its ID, so a second post() can succeed
    // once the name is filled.
    EXPECT_EQ(t.state(), data::DataSetState::Insert);
    EXPECT_EQ(t.recordCount(), 0);
    // A beforePost handler may fill it: the check runs after it.
    t.events().beforePost = [](data::DataSet& ds) {
        // Assigning is allowed here because the row is still in the Insert state while beforePost
        // runs.
        if (ds.fieldByName("NAME").isNull()) ds.fieldByName("NAME").setValue("auto");
    };
    t.post();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("NAME").asString(), "auto");
}

TEST(Field, WritingOutsideEditIsAProgrammingError) {
    MemTable t;
    datatest::defineClients(t);
    t.open();
    datatest::fillClients(t);
    // No edit() came first, so this is reported as an InternalError, a mistake in the calling code
    // and not in the data.
    EXPECT_THROW(t.fieldByName("NAME").setValue("x"), core::InternalError);
    // For an unknown name fieldByName() throws, while findField() returns null and leaves the
    // decision to the caller.
    EXPECT_THROW(t.fieldByName("NOPE"), core::Error);
    EXPECT_EQ(t.findField("nope"), nullptr);
    EXPECT_EQ(t.findField("name"), &t.fieldByName("NAME"));  // names without regard to case
}

TEST(Field, RedefinitionKeepsFieldObjectsAndRunTimePresentation) {
    MemTable t;
    datatest::defineClients(t);
    t.open();
    data::Field* name = &t.fieldByName("NAME");
    name->setDisplayLabel("Client");
    name->setTag(7);
    t.close();
    // NAME is defined again with another size, ID is dropped and PHONE is new.
    t.clearFieldDefs();
    t.addFieldDef({"NAME", FieldType::String, 40});
    t.addFieldDef({"PHONE", FieldType::String, 12});
    t.open();
    EXPECT_EQ(&t.fieldByName("NAME"), name);  // the pointer a window holds stays good
    EXPECT_EQ(name->displayLabel(), "Client");
    EXPECT_EQ(name->tag(), 7);
    // The size comes from the new definition, whereas the label and tag set at run time are kept.
    EXPECT_EQ(name->size(), 40);
    EXPECT_EQ(t.fieldCount(), 2);
    // A field missing from the new definitions can no longer be found by name.
    EXPECT_EQ(t.findField("ID"), nullptr);
    EXPECT_THROW(t.addFieldDef({"X", FieldType::Integer}), core::InternalError);  // open
}

TEST(Field, DisplayTextFollowsTheDisplayFormat) {
    MemTable t;
    t.setFormatSettings(core::FormatSettings::ruRU());
    t.addFieldDef({"F", FieldType::Float});
    // For a boolean the display format holds the texts for true and false, separated by a
    // semicolon.
    t.addFieldDef({"B", FieldType::Boolean, 0, false, data::FieldKind::Data, "", true, 0, "Да;Нет"});
    t.addFieldDef({"C", FieldType::Currency, 0, false, data::FieldKind::Data, "", true, 0, "#,##0.00"});
    t.addFieldDef({"D", FieldType::DateTime, 0, false, data::FieldKind::Data, "", true, 0, "d mmmm yyyy"});
    t.open();
    // The amount is held as 1234.0050, so two decimals meet an exact half, which is rounded up to
    // 1234,01. The thousands separator in that text is a no-break space.
    t.appendRecord({2.5, false, core::Currency::fromDouble(1234.005), core::DateTime::fromDate(2024, 1, 5)});
    EXPECT_EQ(t.fieldByName("F").displayText(), "2,5");
    EXPECT_EQ(t.fieldByName("B").displayText(), "Нет");
    EXPECT_EQ(t.fieldByName("C").displayText(), "1\u00A0234,01");
    EXPECT_EQ(t.fieldByName("D").displayText(), "5 января 2024");
    // The format can be changed while the dataset is open and applies to the next displayText().
    t.fieldByName("F").setDisplayFormat("0.00");
    EXPECT_EQ(t.fieldByName("F").displayText(), "2,50");
}

// What a field reads in place, rebuilt as a value, for comparing with value().
static core::Variant valueOfRead(const data::FieldRead& r) {
    // Several types share a member: money comes as scaled units in the integer, a date as a day
    // number in the real, and bytes in the text. The type has to be checked before any of them is
    // used.
    switch (r.type) {
        case core::VariantType::Boolean:
            return r.boolean;
        case core::VariantType::Integer:
            return r.integer;
        case core::VariantType::Float:
            return r.real;
        case core::VariantType::Currency:
            return core::Currency::fromScaled(r.integer);
        case core::VariantType::DateTime:
            return core::DateTime(r.real);
        case core::VariantType::Text:
            return std::string(r.text);
        case core::VariantType::Bytes:
            return core::Bytes(r.text.begin(), r.text.end());
        case core::VariantType::Null:
            break;
    }
    // Reached for Null, which gives an empty Variant.
    return {};
}

TEST(Field, ReadingInPlaceGivesTheValueOfEveryTypeAndStandsAsideWhileEditing) {
    MemTable t;
    for (auto type :
         {FieldType::String, FieldType::Integer, FieldType::LargeInt, FieldType::Float,
          FieldType::Currency, FieldType::Boolean, FieldType::DateTime, FieldType::Bytes})
        t.addFieldDef({std::string("F") + data::fieldTypeName(type), type});
    t.addFieldDef({"CALC", FieldType::String, 10, false, data::FieldKind::Calculated});
    // Runs for every row computed, including the null one, where the text reads as "" and the
    // result is "!".
    t.events().onCalcFields = [](data::DataSet& ds) {
        ds.fieldByName("CALC").setValue(ds.fieldByName("FString").asString() + "!");
    };
    t.open();
    t.appendRecord({"Ivanov", 7, std::int64_t(1) << 40, 2.5, core::Currency::fromScaled(123456),
                    true, core::DateTime(45000.25), core::Bytes{0, 1, 255}});
    // Awkward values: empty text and empty bytes, which must not turn into null, a negative amount
    // of one ten-thousandth, and a very large float.
    t.appendRecord({"", 100000, -3, 1e300, core::Currency::fromScaled(-1), false, core::DateTime(1),
                    core::Bytes{}});
    t.appendRecord({});  // every value null
    // The inner loop stops at 8 to leave out CALC, the ninth field, which has no stored value to
    // read.
    for (t.first(); !t.eof(); t.next())
        for (int i = 0; i < 8; ++i) {
            const data::Field& field = t.field(i);
            data::FieldRead read;
            // Reading succeeds for a null too and reports it through the type, so false means only
            // that the value can't be read in place.
            ASSERT_TRUE(field.read(read)) << field.name();
            EXPECT_EQ(valueOfRead(read), field.value()) << field.name() << " at " << t.recNo();
        }
    t.first();
    EXPECT_EQ(t.fieldByName("FString").asString(), "Ivanov");
    // The typed getters convert: an Integer field answers asFloat() as well.
    EXPECT_EQ(t.fieldByName("FInteger").asFloat(), 7.0);
    EXPECT_EQ(t.fieldByName("CALC").asString(), "Ivanov!");
    t.last();
    EXPECT_EQ(t.fieldByName("FString").asString(), "");
    EXPECT_EQ(t.fieldByName("FFloat").asFloat(), 0.0);

    data::FieldRead read;
    EXPECT_FALSE(t.fieldByName("CALC").read(read));  // computed, not stored
    t.edit();
    t.fieldByName("FString").setValue("Petrov");
    EXPECT_FALSE(t.fieldByName("FString").read(read));  // the edit buffer holds the value
    // The caller must fall back on the ordinary getters when read() returns false; they see the
    // edited text.
    EXPECT_EQ(t.fieldByName("FString").asString(), "Petrov");
    t.cancel();
    t.close();
    // With the dataset closed there is no row to read from.
    EXPECT_FALSE(t.fieldByName("FString").read(read));
}
