/*
 * Covers a named parameter with a type, read-only locks and events, the collection that looks
 * parameters up by name, and the conversion of package variables to a requested type. A
 * parameter's first value fixes its type, and later values are read through that type. Errors
 * carry a numeric code and a message quoting the parameter's name, so the tests compare both.
 */
#include "core/MessageService.h"
#include "core/TMyParams.h"

#include <gtest/gtest.h>

using core::TMyParamType;
using core::Variant;

TEST(TMyParam, TypeFollowsTheFirstValue) {
    struct Case { Variant value; TMyParamType type; };
    const Case cases[] = {
        {5, TMyParamType::ptInteger},          {2.5, TMyParamType::ptFloat},
        {"x", TMyParamType::ptString},         {true, TMyParamType::ptBoolean},
        {core::DateTime(45000.5), TMyParamType::ptDateTime},
        {core::Currency::fromInteger(3), TMyParamType::ptUnknown},
        {Variant(), TMyParamType::ptUnknown},
    };
    for (const auto& c : cases) {
        // A fresh parameter for each case, since the type stays once a value has set it.
        core::TMyParam p("p");
        p.SetValue(c.value);
        EXPECT_EQ(p.DataType(), c.type) << c.value.toString();
    }
    core::TMyParam p("p");
    p.SetValue(5);
    // The text does not turn the parameter into a string: the type remains integer and 7 is read
    // as a number.
    p.SetValue("7");
    EXPECT_EQ(p.DataType(), TMyParamType::ptInteger);
    EXPECT_EQ(p.GetAsInteger(), 7);
}

TEST(TMyParam, EmptyValuesReadAsZero) {
    core::TMyParam p("p");
    EXPECT_TRUE(p.IsEmpty());
    p.SetValue(3);
    EXPECT_FALSE(p.IsEmpty());
    p.SetValue(Variant());
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.GetAsInteger(), 0);
    EXPECT_EQ(p.GetAsFloat(), 0.0);
    EXPECT_FALSE(p.GetAsBoolean());
    EXPECT_EQ(p.GetAsString(), "");
    // A type given at construction holds from the start, so writing 1 reads back as True.
    core::TMyParam b("b", TMyParamType::ptBoolean);
    b.SetValue(1);
    EXPECT_EQ(b.GetAsString(), "True");
    core::TMyParam ptr("ptr", TMyParamType::ptPointer);
    // A pointer parameter does not keep the value; it still counts as empty after the write.
    ptr.SetValue(1);
    EXPECT_TRUE(ptr.IsEmpty());
}

// There are two locks. SetReadOnly can be taken back, but after SetReadOnlyAlways a call of
// SetReadOnly(false) has no effect, and the error text says which lock refused the write.
TEST(TMyParam, ReadOnly) {
    core::TMyParam p("Emitent");
    p.SetValue(1);
    p.SetReadOnly(true);
    try {
        p.SetValue(2);
        ADD_FAILURE();
    } catch (const core::TMyParamError& e) {
        EXPECT_EQ(e.code(), 2000);
        EXPECT_STREQ(e.what(),
                     "uParams.TMyParam._ShowError (Error 2000) by operation \"Emitent\" : "
                     "parameter\r\nParameter is ReadOnly (FReadOnly=True), for writing value "
                     "execute SetReadOnLy(False).");
    }
    p.SetReadOnly(false);
    p.SetValue(2);
    p.SetReadOnlyAlways();
    p.SetReadOnly(false);
    EXPECT_TRUE(p.ReadOnly());
    try {
        p.SetValue(3);
        ADD_FAILURE();
    } catch (const core::TMyParamError& e) {
        EXPECT_NE(std::string(e.what()).find("Parameter always is ReadOnly(FReadOnlyAlways=True)."),
                  std::string::npos);
    }
    // The refused write left the earlier value in place.
    EXPECT_EQ(p.GetAsInteger(), 2);
}

TEST(TMyParam, Events) {
    core::TMyParam p("p");
    int after = 0, before = 0;
    // The handler writes to the parameter that raised it. That inner write must not raise the
    // event again, or the calls would recurse without end; the counter of 1 proves it.
    p.OnAfterSetParam = [&](core::TMyParam& self) {
        ++after;
        self.SetValue(self.GetValue().toInt64() + 1);  // writing again does not loop
    };
    p.SetValue(1);
    EXPECT_EQ(after, 1);
    // Cleared so that the writes made by the next handler cannot set this one off and add one to
    // the values read.
    p.OnAfterSetParam = nullptr;
    p.OnBeforeGetParam = [&](core::TMyParam& self) {
        ++before;
        self.SetValue(40 + before);  // a fresh value before each read
    };
    // Each read runs the handler once before the value is fetched: the first sees 40 + 1, the
    // second 40 + 2.
    EXPECT_EQ(p.GetAsInteger(), 41);
    EXPECT_EQ(p.GetValue().toInt64(), 42);
    EXPECT_EQ(before, 2);
}

TEST(TMyParams, FindByNameAndValues) {
    core::TMyParams params;
    params.CreateParam(TMyParamType::ptInteger, "Emitent").SetValue(7);
    params.CreateParam(TMyParamType::ptString, "Name").SetValue("АЗС");
    EXPECT_EQ(params.FindParam("EMITENT"), &params[0]);
    EXPECT_EQ(params.FindParam("none"), nullptr);
    // Names are separated by semicolons, trimmed and matched without regard to case. Values come
    // back in the order of the names asked for, not in that of the collection.
    const auto values = params.GetParamValues(" name ; EMITENT");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], Variant("АЗС"));
    EXPECT_EQ(values[1], Variant(7));
    EXPECT_EQ(params.GetParamValues("Emitent").size(), 1u);
    try {
        // One unknown name fails the whole request, even though Name was found.
        params.GetParamValues("Name;Missing");
        ADD_FAILURE();
    } catch (const core::TMyParamError& e) {
        EXPECT_EQ(e.code(), 2001);
        EXPECT_STREQ(e.what(), "uParams.TMyParam._ShowError (Error 2001) by operation \"Missing\" "
                               ": parameter\r\n\"Missing\" parameter is not exists");
    }
    EXPECT_EQ(params.Count(), 2u);
    // Ownership passes to the caller, so the object stays valid after it has left the collection.
    // Removing it a second time finds nothing and returns null.
    auto taken = params.RemoveParam(params[0]);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Name(), "Emitent");
    EXPECT_EQ(params.Count(), 1u);
    EXPECT_EQ(params.RemoveParam(*taken), nullptr);
}

TEST(TMyParams, PackageVariables) {
    using core::VariableTo;
    // For these two names the requested type does not decide the result: the text x comes back as
    // 2, and 4 asked for as a string is expected as the number 4.
    EXPECT_EQ(VariableTo(TMyParamType::ptInteger, "PARAM_PACK", "DIGITS_AFTER_POINT_AMOUNT", "x"),
              Variant(2));
    EXPECT_EQ(VariableTo(TMyParamType::ptString, "PARAM_PACK", "DIGITS_AFTER_POINT_COST", 4),
              Variant(4));
    EXPECT_EQ(VariableTo(TMyParamType::ptBoolean, "P", "FLAG", 1), Variant(true));
    EXPECT_EQ(VariableTo(TMyParamType::ptBoolean, "P", "FLAG", 0), Variant(false));
    // With an unknown type the value is returned as text.
    EXPECT_EQ(VariableTo(TMyParamType::ptUnknown, "P", "FILIAL", 12), Variant("12"));
    EXPECT_EQ(VariableTo(TMyParamType::ptFloat, "P", "RATE", "2.5"), Variant(2.5));
    try {
        VariableTo(TMyParamType::ptBoolean, "P", "FLAG", "yes");
        ADD_FAILURE();
    } catch (const core::Error& e) {
        const std::string m = e.what();
        // rfind with position 0 can match only at the start, which makes this a prefix check; the
        // cause follows later in the message.
        EXPECT_EQ(m.rfind("uParams.VariableTo: Error at reading a variable of package \"P.FLAG\"\r\n", 0), 0u);
        EXPECT_NE(m.find("BOOLEAN  variables from PACKAGE necessary representing as NUMBER"),
                  std::string::npos);
    }
    auto boxes = std::make_shared<core::RecordingMessageService>();
    core::MessageService::install(boxes);
    // A pointer type gives a null value and one message instead of an exception.
    EXPECT_TRUE(VariableTo(TMyParamType::ptPointer, "P", "X", 1).isNull());
    core::MessageService::install(nullptr);
    EXPECT_EQ(boxes->messages.size(), 1u);
}
