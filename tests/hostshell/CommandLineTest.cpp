/*
 * Checks how the launcher's command line is read: the switches that count only when alone, the
 * login values, the interface language, and the blanking of passwords in argv. Reading does not
 * stop at a bad switch. It is noted as a SwitchProblem and the remaining values are still taken,
 * so the tests look at the values and at the problems together.
 */
#include "hostshell/CommandLine.h"

#include <gtest/gtest.h>

namespace hostshell {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SoleSwitchesAreRecognisedOnlyAlone) {
    struct Case {
        Args args;
        SoleSwitch expected;
    };
    // The schema switch has two spellings and ignores letter case, unlike help and home. With a
    // value, as in "/home=3", a switch no longer asks for its dialog.
    const Case cases[] = {
        {{"/?"}, SoleSwitch::Help},
        {{"/help"}, SoleSwitch::Help},
        {{"/HELP"}, SoleSwitch::None},  // help and home are spelled exactly
        {{"-h"}, SoleSwitch::TerminalHelp},
        {{"--help"}, SoleSwitch::TerminalHelp},
        {{"--HELP"}, SoleSwitch::None},
        {{"-h", "/user=a"}, SoleSwitch::None},
        {{"/?", "/user=a"}, SoleSwitch::None},
        {{"/home"}, SoleSwitch::HomeDialog},
        {{"/HOME"}, SoleSwitch::None},
        {{"/home=3"}, SoleSwitch::None},
        {{"/shema"}, SoleSwitch::SchemaDialog},
        {{"/SCHEME"}, SoleSwitch::SchemaDialog},
        {{"/scheme=?"}, SoleSwitch::None},
        {{}, SoleSwitch::None},
    };
    for (const auto& c : cases) {
        // front() must not be called on an empty vector, so the case without arguments gets a name
        // of its own.
        EXPECT_EQ(CommandLine::soleSwitch(c.args), c.expected)
            << (c.args.empty() ? "(none)" : c.args.front());
    }
}

TEST(CommandLine, ValueIsEverythingAfterTheFirstEqualsSign) {
    const auto v = CommandLine::connection({"/password=a=b==c", "/USER=Ivan", "/server=db:1=2"});
    EXPECT_EQ(v.password, "a=b==c");
    EXPECT_EQ(v.user, "Ivan");
    EXPECT_EQ(v.server, "db:1=2");
    EXPECT_TRUE(v.problems.empty());
    // An empty value and no value are different answers: "/user=" gives an empty string, "/user"
    // gives nothing, which the caller can report.
    EXPECT_EQ(CommandLine::ExtractParamValue("/user="), "");
    EXPECT_EQ(CommandLine::ExtractParamValue("/user"), std::nullopt);
}

TEST(CommandLine, PasswordValuesAreOverwrittenInTheArgumentsAsTheyAreTaken) {
    struct Case {
        std::string argument;
        std::string left;  // what stays in argv
    };
    // Each character of the password becomes one "x", so the length stays: "a=b" leaves "xxx". In
    // a connection address the password ends at "&", so "p&w" leaves "x&w". %77 is "w" and %70%61
    // is "pa", so those names count as "password", while the incomplete "%2" does not. In the
    // quoted value the backslash counts too, which makes six.
    const Case cases[] = {
        {"/password=Secret", "/password=xxxxxx"},
        {"/PASSWORD=a=b", "/PASSWORD=xxx"},
        {"/password=", "/password="},
        {"/password", "/password"},
        {"/password-file=/run/pw", "/password-file=/run/pw"},
        {"/user=password=x", "/user=password=x"},
        {"x/password=y", "x/password=y"},
        // a password written into the server's connection string
        {"/server=postgresql://db/tess?user=A&password=Secret&sslmode=require",
         "/server=postgresql://db/tess?user=A&password=xxxxxx&sslmode=require"},
        {"/SERVER=postgres://db/tess?password=p&w", "/SERVER=postgres://db/tess?password=x&w"},
        // the parameter's name written with %XX, as the client library reads it too
        {"/server=postgresql://db/tess?pass%77ord=Secret",
         "/server=postgresql://db/tess?pass%77ord=xxxxxx"},
        {"/server=postgresql://db/tess?a=1&%70%61ssword=S&b",
         "/server=postgresql://db/tess?a=1&%70%61ssword=x&b"},
        {"/server=postgresql://db/tess?pass%2=S", "/server=postgresql://db/tess?pass%2=S"},
        {"/server=postgresql://ivan:Secret@db:5432/tess",
         "/server=postgresql://ivan:xxxxxx@db:5432/tess"},
        {"/server=postgresql://ivan@db/tess?passfile=/x",
         "/server=postgresql://ivan@db/tess?passfile=/x"},
        {"/server=host=db password=Secret dbname=tess",
         "/server=host=db password=xxxxxx dbname=tess"},
        {"/server=host=db password = 'a b\\'c' user=A",
         "/server=host=db password = 'xxxxxx' user=A"},
        {"/server=/srv/tess", "/server=/srv/tess"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        std::string program = "Hostshell";
        // A copy that may be written to, because the password is overwritten in the argument's own
        // memory. That is also where Linux lets other processes read a command line.
        std::string argument = c.argument;
        char* argv[] = {program.data(), argument.data(), nullptr};
        // The returned arguments still hold the password, so they must be copied before argv is
        // overwritten. The program's name is not among them.
        EXPECT_EQ(CommandLine::takeArguments(2, argv), Args{c.argument});
        EXPECT_EQ(std::string(argv[1]), c.left);
    }
}

TEST(CommandLine, OnlyWholeSwitchNamesCount) {
    // A switch name inside another argument (a path, a password) is not a switch.
    const auto v = CommandLine::connection({"x/user=y", "/username=z", "/password=p/user=q"});
    // None of the three sets a user: the first does not begin with the switch, the second has a
    // longer name, and the third has it inside the password.
    EXPECT_FALSE(v.user);
    EXPECT_EQ(v.password, "p/user=q");
}

TEST(CommandLine, LaterArgumentsOverwriteAndSchemeHasTwoNames) {
    // Both spellings fill the same value, so the later S2 replaces S1 although the switch is
    // written differently.
    const auto v = CommandLine::connection({"/user=a", "/user=b", "/shema=S1", "/scheme=S2"});
    EXPECT_EQ(v.user, "b");
    EXPECT_EQ(v.schema, "S2");
    // A switch that is not given leaves its value unset, which is not the same as empty.
    EXPECT_FALSE(v.server);
    EXPECT_FALSE(v.password);
}

TEST(CommandLine, SwitchWithoutValueIsReportedAndKeepsItsValue) {
    const auto v = CommandLine::connection({"/user=a", "/user", "/password"});
    EXPECT_EQ(v.user, "a");
    // The problems are indexed below, so a wrong count has to end the test here. They stand in the
    // order of the arguments.
    ASSERT_EQ(v.problems.size(), 2u);
    EXPECT_EQ(v.problems[0].kind, SwitchProblem::Kind::NotExtracted);
    EXPECT_EQ(v.problems[0].name, "user");
    // The name is reported without its slash, the argument as it was typed.
    EXPECT_EQ(v.problems[0].argument, "/user");
    EXPECT_EQ(v.problems[1].name, "password");
}

TEST(CommandLine, HomeIsOneDigitFromZeroToSix) {
    struct Case {
        std::string arg;
        std::string home;
        bool problem;
    };
    // A refused value falls back to "0" and is reported. "/home=12" is refused whole, not cut to
    // its first digit.
    const Case cases[] = {{"/home=0", "0", false}, {"/home=6", "6", false},
                          {"/home=7", "0", true},  {"/home=12", "0", true},
                          {"/home=a", "0", true},  {"/home=", "0", true}};
    for (const auto& c : cases) {
        const auto v = CommandLine::connection({c.arg, "/user=u"});
        EXPECT_EQ(v.home, c.home) << c.arg;
        ASSERT_EQ(v.problems.size(), c.problem ? 1u : 0u) << c.arg;
        if (c.problem) {
            // Even "/home=" is an incorrect value and not a missing one, since the equals sign is
            // there.
            EXPECT_EQ(v.problems[0].kind, SwitchProblem::Kind::NotCorrect);
            EXPECT_EQ(v.problems[0].name, "Oracle Home");
        }
    }
}

TEST(CommandLine, DisableReconnectIsAFlag) {
    EXPECT_TRUE(CommandLine::connection({"/DISABLE_RECONNECT"}).disableReconnect);
    EXPECT_FALSE(CommandLine::connection({"/user=a"}).disableReconnect);
}

// Unlike the login switches, where the last one wins, the first langid decides even when it has no
// value.
TEST(CommandLine, OnlyTheFirstLangIdCounts) {
    std::vector<SwitchProblem> problems;
    EXPECT_EQ(CommandLine::langId({"/langid=7", "/langid=9"}, problems), "7");
    EXPECT_EQ(CommandLine::langId({"/user=a"}, problems), std::nullopt);
    // A command line without the switch is no problem. The list is still empty here, so the one
    // problem counted below comes from the last call.
    EXPECT_TRUE(problems.empty());
    // The first one without a value is reported and the later one is not looked at.
    EXPECT_EQ(CommandLine::langId({"/LangID", "/langid=9"}, problems), std::nullopt);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].name, "langid");
}

}  // namespace
}  // namespace hostshell
