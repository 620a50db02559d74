#include "SettingsRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using core::Variant;
using tuneup::SettingsRegistry;

Variant num(std::int64_t v) {
    return Variant(v);
}

// Values are compared as the registry compares them: numbers by value, a text and a number by
// the text's value, texts exactly, nulls only with nulls.
TEST(TuneupRegistry, ComparesValuesByTheirKind) {
    struct Case {
        Variant a, b;
        bool same;
    } cases[] = {
        {num(0), Variant(0.0), true},           {Variant("12"), num(12), true},
        {Variant("12.5"), Variant(12.5), true}, {Variant("12"), Variant("012"), false},
        {Variant("a"), Variant("A"), false},    {Variant(true), num(1), true},
        {Variant(false), Variant(true), false}, {Variant(), Variant(""), false},
        {Variant(), Variant(), true},           {Variant("x"), num(0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tuneup::sameSettingValue(c.a, c.b), c.same)
            << c.a.toString() << " / " << c.b.toString();
}

// The count moves once per setting that differs from what was loaded: an edit back counts 0,
// two edits of one setting count once, loading never counts.
TEST(TuneupRegistry, CountsEachSettingThatDiffersFromItsLoadedValueOnce) {
    SettingsRegistry r;
    r.setLoading(true);
    r.setParamValue("MARK", num(0));
    r.setParamValue("MANAGER", Variant("Петров"));
    r.setParamValue("MANAGER", Variant("Сидоров"));  // a second value while loading
    r.setLoading(false);
    EXPECT_EQ(r.changedCount(), 0);
    EXPECT_EQ(r.loadedValue("MANAGER").toString(), "Петров");
    EXPECT_EQ(r.getParamValue("manager").toString(), "Сидоров") << "names ignore case";

    r.setParamValue("MARK", num(1));
    EXPECT_EQ(r.changedCount(), 1);
    r.setParamValue("MARK", Variant(2.0));
    EXPECT_EQ(r.changedCount(), 1) << "a change to another changed value";
    EXPECT_EQ(r.previousValue("MARK").toInt64(), 1);
    r.setParamValue("MARK", Variant(0.0));
    EXPECT_EQ(r.changedCount(), 0) << "back to the loaded value";
    EXPECT_FALSE(r.isParamChanged("MARK"));

    r.setParamValue("MANAGER", Variant("Петров"));
    EXPECT_EQ(r.changedCount(), 0) << "back to what was loaded first";
    r.setParamValue("MANAGER", Variant("Иванов"));
    EXPECT_EQ(r.changedCount(), 1);
    EXPECT_TRUE(r.isParamChanged("Manager"));

    EXPECT_EQ(r.getParamValue("NOT_REGISTERED").toInt64(), 0);
    EXPECT_FALSE(r.isParamChanged("NOT_REGISTERED"));
    r.clear();
    EXPECT_EQ(r.changedCount(), 0);
    EXPECT_TRUE(r.names().empty());
}

// A value just stored becomes the loaded one: it no longer counts, and editing back to the old
// stored value counts again.
TEST(TuneupRegistry, AStoredValueBecomesTheLoadedOne) {
    SettingsRegistry r;
    r.setParamValue("E-MAIL&Pack", num(1));
    r.setParamValue("MARK", num(0));
    r.setParamValue("E-MAIL&Pack", num(0));
    r.setParamValue("MARK", num(1));
    ASSERT_EQ(r.changedCount(), 2);
    r.resetParamValue("E-MAIL&Pack", num(0));
    EXPECT_EQ(r.changedCount(), 1) << "the other change stays pending";
    EXPECT_FALSE(r.isParamChanged("E-MAIL&Pack"));
    r.setParamValue("E-MAIL&Pack", num(1));
    EXPECT_EQ(r.changedCount(), 2);
    r.resetParamValue("E-MAIL&Pack", num(0));
    EXPECT_EQ(r.getParamValue("E-MAIL&Pack").toInt64(), 0) << "current follows";
    EXPECT_EQ(r.changedCount(), 1);
}

// A handler hears every change of the current value, not the registration itself.
TEST(TuneupRegistry, RunsTheHandlerOnEachChangeAfterRegistration) {
    SettingsRegistry r;
    std::string heard;
    r.setParamValueNotify("MANAGER", Variant("a"),
                          [&](const Variant& v) { heard += v.toString(); });
    EXPECT_EQ(heard, "");
    r.setParamValue("MANAGER", Variant("b"));
    r.setParamValue("MANAGER", Variant("b"));
    r.setParamValue("MANAGER", Variant("a"));
    EXPECT_EQ(heard, "ba");
}

}  // namespace
