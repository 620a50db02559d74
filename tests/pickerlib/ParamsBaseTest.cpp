// The parameter module's machinery on a small module of its own: load passes, read and save
// styles, read-only rules, refresh, failures, and the groups the project layer declares.

#include "pickerlib/TBase_ParamsDMOfProject.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "ini/LocalFolders.h"
#include "settings/LocalSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using core::TMyParamType;
using pickerlib::RoutineStyle;
using pickerlib::TBase_ParamsDM;
using pickerlib::TParamsArray;

namespace {

// A module over an in-memory store: what was read, saved and called is counted.
class StoreDM : public TBase_ParamsDM {
public:
    using Declare = std::function<void(StoreDM&)>;
    // The session is null: the routines below work on the map, so no database is needed.
    explicit StoreDM(Declare declare)
        : TBase_ParamsDM(nullptr, "TESSARON5"), declare_(std::move(declare)) {}

    std::map<std::string, core::Variant> store;
    std::vector<std::string> events;
    // Counts attempts by parameter name, including those that save() goes on to refuse.
    std::map<std::string, int> saves;

    // The routine receives the module as its base class and casts it back to StoreDM, so it may be
    // declared only on a StoreDM. It captures nothing and finds its data through that argument.
    pickerlib::ExtractRoutine read() {
        return [](TBase_ParamsDM& dm, TMyParamType, const std::string& name, core::Variant& value) {
            auto& self = static_cast<StoreDM&>(dm);
            // Logged before the lookup, so a read that fails leaves its trace too.
            self.events.push_back("read " + name);
            auto it = self.store.find(name);
            // A name missing from the map stands for a failed read. The blanks around the error
            // text matter: the error box is expected to show it trimmed, as "no row".
            if (it == self.store.end())
                throw core::Error(core::ErrorCategory::Database, "  no row  ");
            value = it->second;
        };
    }
    pickerlib::SaveRoutine save() {
        return [](TBase_ParamsDM& dm, const core::TMyParam& p, const core::Variant& value) {
            auto& self = static_cast<StoreDM&>(dm);
            ++self.saves[p.Name()];
            // The text "refused" is the tests' switch for a failing save. The throw comes before
            // the assignment, so the store keeps its old value.
            if (value.toString() == "refused")
                throw core::Error(core::ErrorCategory::Database, "refused");
            // The store keeps texts upper-cased, so a refresh shows what was stored.
            self.store[p.Name()] = value.type() == core::VariantType::Text
                                       ? core::Variant(core::upperCase(value.toString()))
                                       : value;
        };
    }
    using TBase_ParamsDM::AddParamsDeclares;

protected:
    // Each test passes its declarations as a function, which runs when the base class asks for
    // them during the load.
    void DeclareParams() override { declare_(*this); }

private:
    Declare declare_;
};

// Holds a module made by the factory.
struct Made {
    // This pointer owns the reference that keeps the module alive. The plain dm pointer beside it
    // is valid only as long as this one holds on.
    framework::InterfacePtr<framework::IParamDM> intf;
    StoreDM* dm = nullptr;
};

// The store is filled before GetIntParamDM is called, because that call already loads the
// parameters and reads from it.
Made make(StoreDM::Declare declare, std::map<std::string, core::Variant> store) {
    Made made;
    auto* dm = new StoreDM(std::move(declare));
    dm->store = std::move(store);
    // dm is set only when the factory reports success, so a null dm in the result means that the
    // load failed.
    if (pickerlib::GetIntParamDM([&] { return dm; }, made.intf.put())) made.dm = dm;
    return made;
}

class ParamsBase : public ::testing::Test {
protected:
    void SetUp() override { core::MessageService::install(boxes); }
    void TearDown() override { core::MessageService::install(nullptr); }
    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
};

// The names come out in the module's own order, which is what the tests on load order compare.
std::vector<std::string> namesOf(framework::IParamDM& dm) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < dm.GetParams().Count(); ++i)
        names.push_back(dm.GetParams()[i].Name());
    return names;
}

}  // namespace

TEST_F(ParamsBase, LoadsByKindInDeclarationOrderCallingEachBeforeLoadOnce) {
    auto made = make(
        [](StoreDM& dm) {
            auto before = [](const char* tag) {
                return [tag](TBase_ParamsDM& m) { static_cast<StoreDM&>(m).events.push_back(tag); };
            };
            // The groups are declared as 2, 1, 0, 0 and expected to load as 0, 0, 1, 2. Groups
            // with the same number keep their order of declaration.
            dm.AddParamsDeclares(2, {{"C", TMyParamType::ptString, dm.read(), {}}},
                                 before("before 2"), RoutineStyle::Method, RoutineStyle::Method);
            dm.AddParamsDeclares(1,
                                 {{"B1", TMyParamType::ptString, dm.read(), {}},
                                  {"B2", TMyParamType::ptString, dm.read(), {}}},
                                 {}, RoutineStyle::Method, RoutineStyle::Method);
            // A group without parameters still has its routine called before loading, so "before
            // empty" comes first in the events although nothing is read for it.
            dm.AddParamsDeclares(0, {}, before("before empty"), RoutineStyle::Method,
                                 RoutineStyle::Method);
            dm.AddParamsDeclares(0, {{"A", TMyParamType::ptString, dm.read(), {}}},
                                 before("before 0"), RoutineStyle::Method, RoutineStyle::Method);
        },
        {{"A", "a"}, {"B1", "b1"}, {"B2", "b2"}, {"C", "c"}});
    ASSERT_TRUE(made.dm);
    EXPECT_EQ(namesOf(*made.intf.get()), (std::vector<std::string>{"A", "B1", "B2", "C"}));
    // Group 1 has no such routine, so its reads follow "read A" directly. "before 2" appears once,
    // ahead of the reads of its group.
    EXPECT_EQ(made.dm->events,
              (std::vector<std::string>{"before empty", "before 0", "read A", "read B1", "read B2",
                                        "before 2", "read C"}));
}

TEST_F(ParamsBase, FunctionStyleConvertsToTheDeclaredTypeAndMethodStyleKeepsTheValue) {
    // The fraction .5 gives the value a time of day as well as a date, so it suits the date, time
    // and date-time rows alike.
    const auto date = core::DateTime(45000.5);
    struct Case {
        TMyParamType type;
        RoutineStyle style;
        core::Variant stored;
        core::VariantType expected;
    };
    // The first and last rows differ only in style. With Function a ptDate becomes a float, while
    // with Method the same value stays a DateTime despite the declared type. In the same way the
    // text "12" becomes an integer and the integer 7 a text.
    const Case cases[] = {
        {TMyParamType::ptDate, RoutineStyle::Function, date, core::VariantType::Float},
        {TMyParamType::ptTime, RoutineStyle::Function, date, core::VariantType::Float},
        {TMyParamType::ptDateTime, RoutineStyle::Function, date, core::VariantType::DateTime},
        {TMyParamType::ptInteger, RoutineStyle::Function, core::Variant("12"),
         core::VariantType::Integer},
        {TMyParamType::ptString, RoutineStyle::Function, core::Variant(std::int64_t(7)),
         core::VariantType::Text},
        {TMyParamType::ptDate, RoutineStyle::Method, date, core::VariantType::DateTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        auto made = make(
            [&](StoreDM& dm) {
                dm.AddParamsDeclares(0, {{"P", c.type, dm.read(), {}}}, {}, c.style, c.style);
            },
            {{"P", c.stored}});
        ASSERT_TRUE(made.dm);
        // The parameter was declared as "P" and is asked for as "p": the lookup ignores letter
        // case.
        EXPECT_EQ(made.intf->SrvParamValues("p").type(), c.expected);
    }
}

TEST_F(ParamsBase, WritesGoThroughTheSaveRoutineOnlyWhenUnlockedAndRefreshShowsWhatWasStored) {
    auto made = make(
        [](StoreDM& dm) {
            // FIXED has an empty save routine and NAME a real one, so the test can tell a
            // parameter that cannot be stored from one that is merely locked.
            dm.AddParamsDeclares(0,
                                 {{"FIXED", TMyParamType::ptString, dm.read(), {}},
                                  {"NAME", TMyParamType::ptString, dm.read(), dm.save()}},
                                 {}, RoutineStyle::Method, RoutineStyle::Method);
        },
        {{"FIXED", "f"}, {"NAME", "old"}});
    ASSERT_TRUE(made.dm);
    auto& fixed = made.intf->ParamByName("fixed");
    auto& name = made.intf->ParamByName("NAME");
    EXPECT_TRUE(made.dm->saves.empty()) << "loading stores nothing";

    fixed.SetReadOnly(false);
    // The lock is already off here, so what stops the write is the missing save routine. On the
    // next line the lock alone stops it, since NAME can be saved.
    EXPECT_THROW(fixed.SetValue("x"), core::TMyParamError);
    EXPECT_THROW(name.SetValue("x"), core::TMyParamError) << "loaded read-only";
    EXPECT_EQ(fixed.GetAsString(), "f");
    EXPECT_TRUE(made.dm->saves.empty());

    name.SetReadOnly(false);
    name.SetValue("new");
    EXPECT_EQ(made.dm->saves["NAME"], 1);
    // The parameter holds the text as it was set, "new", although the store already has "NEW". The
    // two meet again when Refresh reads the store.
    EXPECT_EQ(name.GetAsString(), "new");
    made.intf->Refresh();
    EXPECT_EQ(made.intf->ParamByName("NAME").GetAsString(), "NEW");
}

TEST_F(ParamsBase, ARefusedSaveLeavesTheStoredValueInTheParameter) {
    auto made = make(
        [](StoreDM& dm) {
            dm.AddParamsDeclares(0, {{"NAME", TMyParamType::ptString, dm.read(), dm.save()}}, {},
                                 RoutineStyle::Method, RoutineStyle::Method);
        },
        {{"NAME", "old"}});
    ASSERT_TRUE(made.dm);
    auto& name = made.intf->ParamByName("NAME");
    name.SetReadOnly(false);
    // The error raised in the save routine must reach the caller of SetValue, and the new value
    // must not be kept in the parameter.
    EXPECT_THROW(name.SetValue("refused"), core::Error);
    EXPECT_EQ(name.GetAsString(), "old");
    EXPECT_EQ(made.dm->store["NAME"].toString(), "old");
}

TEST_F(ParamsBase, AReadErrorStopsTheLoadAndTheFactoryShowsItInAnErrorBox) {
    auto made = make(
        [](StoreDM& dm) {
            dm.AddParamsDeclares(0,
                                 {{"A", TMyParamType::ptString, dm.read(), {}},
                                  {"MISSING", TMyParamType::ptString, dm.read(), {}},
                                  {"B", TMyParamType::ptString, dm.read(), {}}},
                                 {}, RoutineStyle::Method, RoutineStyle::Method);
        },
        {{"A", "a"}, {"B", "b"}});
    // MISSING is the second of three parameters: one successful read before it is not enough for
    // the factory to hand out a half-loaded module.
    EXPECT_FALSE(made.dm);
    EXPECT_FALSE(made.intf);
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].caption, "uBase_ParamsDM.GetIntParamDM(\"IParamDM\"): ");
    // The text has three parts joined by line breaks: which parameter was being read, the trimmed
    // error from the read routine, and a closing hint about the source code.
    EXPECT_EQ(boxes->messages[0].text,
              "Error at reading \"MISSING\" parameter\r\nno row\r\nError in source code (incorrect "
              "address of method or \"ExtractMethod\" method)");
}

TEST_F(ParamsBase, NamesAndTypesTheModuleCannotServeAreRefused) {
    auto made = make(
        [](StoreDM& dm) {
            // The value in the store is empty, so the load itself succeeds. The pointer type is
            // refused later, when the value is asked for.
            dm.AddParamsDeclares(0, {{"PTR", TMyParamType::ptPointer, dm.read(), {}}}, {},
                                 RoutineStyle::Method, RoutineStyle::Method);
        },
        {{"PTR", core::Variant()}});
    ASSERT_TRUE(made.dm);
    EXPECT_THROW(made.intf->SrvParamValues("NOPE"), core::TMyParamError);
    // A list of names separated by a semicolon is refused as a whole, even though PTR exists.
    EXPECT_THROW(made.intf->SrvParamValues("A;PTR"), core::TMyParamError);
    // The name is known here but its type cannot be served, which is why the error class differs
    // from that of the two unknown names above.
    EXPECT_THROW(made.intf->SrvParamValues("PTR"), core::InternalError);
    EXPECT_EQ(made.intf->FindLocalParam("PTR"), nullptr);

    // A parameter without a read routine makes the whole load fail, so the factory returns no
    // module and leaves its message as the latest one in boxes.
    EXPECT_FALSE(make(
                     [](StoreDM& dm) {
                         dm.AddParamsDeclares(0, {{"X", TMyParamType::ptString, {}, {}}}, {},
                                              RoutineStyle::Method, RoutineStyle::Method);
                     },
                     {})
                     .dm);
    EXPECT_NE(boxes->messages.back().text.find("X ExtractMethod = nil"), std::string::npos);
}

TEST_F(ParamsBase, TheLastReleaseFreesTheModule) {
    bool destroyed = false;
    // The destructor sets a flag that lives in the test, so the flag can still be read after the
    // module is gone.
    struct Watched : StoreDM {
        bool* flag;
        Watched(bool* f) : StoreDM([](StoreDM&) {}), flag(f) {}
        ~Watched() override { *flag = true; }
    };
    framework::IParamDM* first = nullptr;
    ASSERT_TRUE(pickerlib::GetIntParamDM([&] { return new Watched(&destroyed); }, &first));
    // queryInterface adds a reference and the smart pointer takes it over without adding another.
    // There are now two holders: releasing first leaves one, and resetting second leaves none.
    framework::InterfacePtr<framework::IParamDM> second(
        static_cast<framework::IParamDM*>(first->queryInterface(framework::IParamDM::IID)));
    first->Release();
    EXPECT_FALSE(destroyed);
    second.reset();
    EXPECT_TRUE(destroyed);
}

// The project layer on its own: which groups a descendant's flags bring, in which order.
namespace {

class ProjectDM : public pickerlib::TBase_ParamsDMOfProject {
public:
    // The session is null, so the Read methods overridden below supply the database values
    // themselves.
    ProjectDM(std::uint8_t flags, std::shared_ptr<settings::LocalSettings> local)
        : TBase_ParamsDMOfProject(nullptr, "TESSARON5", std::move(local)), flags_(flags) {}
    int emitentSaves = 0;

protected:
    void GetParamGroups(std::uint8_t& groups) override {
        // The base class fills in its own groups first and the flags are added with a bitwise or,
        // so the test can add groups but not take the base ones away.
        TBase_ParamsDMOfProject::GetParamGroups(groups);
        groups |= flags_;
    }
    void ReadUserParam(TMyParamType, const std::string& name, core::Variant& v) override {
        // The two user parameters have different types: USER_ID is a float and the other a text.
        v = name == "USER_ID" ? core::Variant(1.0) : core::Variant("ADMIN");
    }
    void ReadEmitentParam(TMyParamType, const std::string&, core::Variant& v) override {
        v = std::int64_t(1);
    }
    void ReadEMailParam(TMyParamType, const std::string&, core::Variant& v) override { v = false; }

private:
    std::uint8_t flags_;
};

}  // namespace

// Adds a settings file of its own to the message recorder, for the groups that are read from
// Settings.ini.
class ProjectLayer : public ParamsBase {
protected:
    void SetUp() override {
        ParamsBase::SetUp();
        ASSERT_TRUE(dir.isValid());
        std::filesystem::path root = dir.path().toStdString();
        // The folders are redirected before the settings object is made on the next line, so that
        // it works in the temporary directory from the start.
        ini::LocalFolders::setOverride(ini::LocalFolders{root, root, root});
        local =
            std::make_shared<settings::LocalSettings>(settings::LocalSettings::forCurrentProgram());
    }
    void TearDown() override {
        ini::LocalFolders::setOverride(std::nullopt);
        ParamsBase::TearDown();
    }
    // Only intf is filled: the dm field is a StoreDM pointer and cannot hold a ProjectDM. Tests
    // therefore check intf and not dm.
    Made project(std::uint8_t flags) {
        Made made;
        auto* dm = new ProjectDM(flags, local);
        pickerlib::GetIntParamDM([&] { return dm; }, made.intf.put());
        return made;
    }
    QTemporaryDir dir;
    std::shared_ptr<settings::LocalSettings> local;
};

TEST_F(ProjectLayer, FlagsChooseTheGroupsAndDatabaseGroupsLoadBeforeSettingsFileGroups) {
    auto plain = project(0);
    ASSERT_TRUE(plain.intf);
    EXPECT_EQ(namesOf(*plain.intf.get()),
              (std::vector<std::string>{"STUB", "USER_ID", "USER_NAME"}));

    auto mail = project(8);
    ASSERT_TRUE(mail.intf);
    auto names = namesOf(*mail.intf.get());
    // With flag 8 the three basic parameters are followed by four mail parameters from the
    // database and 17 from the settings file, 24 in all.
    ASSERT_EQ(names.size(), 3u + 4u + 17u);
    // This slice covers indexes 3 to 7, the four database parameters and the first one from the
    // file, and so pins the point where one kind ends and the other begins.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.begin() + 8),
              (std::vector<std::string>{"FIRM_OF_EML", "USER_OF_EML", "EML_FIRM_NAME",
                                        "EML_USER_NAME", "E-MAIL&SendRepFldr"}));
    EXPECT_EQ(names.back(), "E-MAIL&SessionInterval");
    EXPECT_EQ(mail.intf->FindParam("COM_SETTINGS&RepTmpltFldr"), nullptr);

    auto all = project(2 | 4 | 8 | 16);
    ASSERT_TRUE(all.intf);
    // The total is 34, ten more than with flag 8 alone: flags 2, 4 and 16 bring those ten between
    // them.
    EXPECT_EQ(all.intf->GetParams().Count(), 1u + 2 + 3 + 4 + 5 + 17 + 2);
    EXPECT_EQ(all.intf->ParamByName("E-MAIL&ErrRptCnt").GetAsInteger(), 3)
        << "the reader's default";
}

TEST_F(ProjectLayer, TheStubAndTheUserCannotBeWrittenAndTheSmtpPasswordStaysInTheSecretStore) {
    auto made = project(8);
    ASSERT_TRUE(made.intf);
    auto& stub = made.intf->ParamByName("STUB");
    stub.SetReadOnly(false);
    // Unlike the user name below, the stub does not throw when it is written. It shows a message
    // box, and after a refresh it reads "0" again.
    stub.SetValue("5");
    ASSERT_EQ(boxes->messages.size(), 1u);
    EXPECT_EQ(boxes->messages[0].text,
              "uBase_ParamsDMOfProject.SetStub: Write of \"STUB\" parameter = always 0");
    made.intf->Refresh();
    EXPECT_EQ(made.intf->ParamByName("STUB").GetAsString(), "0");

    auto& user = made.intf->ParamByName("USER_NAME");
    user.SetReadOnly(false);
    EXPECT_THROW(user.SetValue("X"), core::TMyParamError);

    auto& password = made.intf->ParamByName("E-MAIL&Wrd");
    password.SetReadOnly(false);
    password.SetValue("s3cret-pass");
    // The module was given this same LocalSettings object, so a password set through the parameter
    // can be read back here directly.
    EXPECT_EQ(local->GetWrd(), "s3cret-pass");
    made.intf->Refresh();
    EXPECT_EQ(made.intf->ParamByName("E-MAIL&Wrd").GetAsString(), "")
        << "never handed out in clear";
    QFile ini(dir.filePath("Settings.ini"));
    // The file may not exist if nothing was written to it, and then there is no text to search.
    if (ini.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(ini.readAll().contains("s3cret-pass"));
    }
}
