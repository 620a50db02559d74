/*
 * Drives the login of TDM against a database in memory. The person's answers are queued, TDM
 * fetches them through connectPrompt, and the tests compare message boxes, recorded attempts and
 * the state that results. Database, settings and prompts belong to the fixture, so several logins
 * in one test share them and see each other's changes. Further tests operate the dialog for a
 * forced password change through its widgets, and the last ones check plain functions that encode
 * passwords and turn locale formats into Oracle ones.
 */
#include "hostshell/OraFormats.h"
#include "hostshell/TDM.h"
#include "hostshell/TfmForcePswChange.h"

#include "FakeLoginDatabase.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"

#include "settings/ConsoleConfig.h"
#include "textbank/LauncherTexts.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cctype>
#include <map>

namespace hostshell {
namespace {

class LoginTest : public ::testing::Test {
protected:
    LoginTest() {
        // One user for each outcome: IVAN gets in as administrator, LOCKED is refused after the
        // right password, NOGROUP connects but has no access group, and FRESH has to change the
        // password first. The keys are upper case because connect() looks them up that way.
        database.users["IVAN"] = {7, "secret", false, false, 1, true};
        database.users["LOCKED"] = {8, "secret", true, false, 1, false};
        database.users["NOGROUP"] = {9, "secret", false, false, std::nullopt, false};
        database.users["FRESH"] = {10, "initial", false, true, 1, false};
        console.setServer("demo");
    }

    // Builds a TDM whose prompts are answered from the queue, one entry for each prompt, where
    // nullopt means that the person cancelled. A second call replaces the queue, but requests goes
    // on growing over the whole test. The callback captures the fixture, so the TDM must not
    // outlive it.
    std::unique_ptr<TDM> dataModule(std::vector<std::optional<LoginValues>> answers) {
        auto dm = std::make_unique<TDM>(database, console, prompts);
        answers_ = std::move(answers);
        dm->connectPrompt = [this](const ConnectPromptRequest& r) -> std::optional<LoginValues> {
            requests.push_back(r);
            // An exhausted queue cancels, so a login that asks more often than the test expects
            // ends instead of asking forever.
            if (answers_.empty()) return std::nullopt;
            auto a = answers_.front();
            answers_.erase(answers_.begin());
            return a;
        };
        return dm;
    }

    static LoginValues as(const std::string& user, const std::string& password) {
        return LoginValues{"demo", user, password, 0};
    }

    test::TempFolder folder{"login"};
    test::ScriptedPrompts prompts;
    settings::ConsoleConfig console{folder.path(), folder.path()};
    test::FakeDatabase database;
    std::vector<ConnectPromptRequest> requests;
    std::vector<std::optional<LoginValues>> answers_;
};

TEST_F(LoginTest, SuccessfulLoginReadsTheConfigurationAndSetsTheLanguage) {
    auto dm = dataModule({as(" ivan ", "secret")});
    textbank::LauncherTexts texts;
    int translations = 0;
    dm->launcherTexts = &texts;
    dm->translateRu = [&](std::string_view ru) {
        ++translations;
        return std::string(ru);
    };
    // The schema is given in lower case and has to come out in upper case. The "7" is the language
    // that reaches setUserLanguage().
    ASSERT_TRUE(dm->Login("tessaron5", "7"));
    EXPECT_TRUE(dm->loggedIn());
    EXPECT_TRUE(dm->SYSDBA());
    EXPECT_EQ(dm->userName(), "Name of IVAN");
    EXPECT_EQ(dm->accessName(), "Операторы");
    EXPECT_EQ(dm->schema(), "TESSARON5");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].caption, "Соединение по схеме \"TESSARON5\"");
    EXPECT_EQ(requests[0].values.user, "");            // nobody has logged in yet
    EXPECT_EQ(database.attempts.back().user, "ivan");  // trimmed
    EXPECT_EQ(database.languages, (std::vector<std::pair<std::string, int>>{{"TESSARON5", 7}}));
    EXPECT_FALSE(database.dateFormat.empty());
    EXPECT_EQ(console.user(), "ivan");  // remembered for the next start
    EXPECT_TRUE(prompts.boxes.empty());
    // One call for each launcher text, so none was left out or translated twice.
    EXPECT_EQ(translations, int(textbank::LauncherTexts::Count));

    // A second login of the run translates nothing again and "-1" sets no language.
    answers_ = {as("ivan", "secret")};
    ASSERT_TRUE(dm->Login("TESSARON5", "-1"));
    EXPECT_EQ(translations, int(textbank::LauncherTexts::Count));
    EXPECT_EQ(database.languages.size(), 1u);
}

TEST_F(LoginTest, EachRefusalEndsWithItsMessage) {
    struct Case {
        const char* name;
        std::string schema;
        // In {3, as(...)} the 3 is a count: a number cannot become a LoginValues, so the braces
        // choose the vector constructor that repeats one answer three times.
        std::vector<std::optional<LoginValues>> answers;
        std::string caption;
        std::string text;
    };
    const std::string caption = "Соединение по схеме \"TESSARON5\"";
    // A wrong password, a locked user, a missing server and a busy database are asked again until
    // three attempts are used up, and the last box adds the count. The schema and access group
    // refusals end the login after one answer. For NOSUCH the fake accepts the connection and only
    // schemaExists() denies the schema, while GONE is refused by connect() itself.
    const Case cases[] = {
        {"wrong password",
         "TESSARON5",
         {3, as("ivan", "bad")},
         caption,
         "Некорректный пароль/логин\r\nВход не выполнен: попыток было 3. Программа будет закрыта."},
        {"unknown schema",
         "NOSUCH",
         {as("ivan", "secret")},
         "Соединение по схеме \"NOSUCH\"",
         "Пользователь \"ivan\" не зарегистрирован"},
        {"schema the server does not have",
         "GONE",
         {as("ivan", "secret")},
         "Соединение по схеме \"GONE\"",
         "Пользователь \"ivan\" не зарегистрирован"},
        {"schema that is no identifier",
         "X; DROP",
         {as("ivan", "secret")},
         "Соединение по схеме \"X; DROP\"",
         "Пользователь \"ivan\" не зарегистрирован"},
        {"locked user",
         "TESSARON5",
         {3, as("locked", "secret")},
         caption,
         "Пользователь заблокирован\r\nВход не выполнен: попыток было 3. "
         "Программа будет закрыта."},
        {"no server",
         "TESSARON5",
         {3, LoginValues{"elsewhere", "ivan", "secret", 0}},
         caption,
         "Сервер не найден: \"elsewhere\"\r\nВход не выполнен: попыток было 3. Программа "
         "будет закрыта."},
        // The driver's text names the statement and the login; the person sees neither.
        {"busy database",
         "TESSARON5",
         {3, LoginValues{"busy", "ivan", "secret", 0}},
         caption,
         "Ресурс занят: другой сеанс изменяет те же данные, повторите попытку "
         "позже\r\nВход не выполнен: попыток было 3. Программа будет закрыта."},
        {"no access group",
         "TESSARON5",
         {as("nogroup", "secret")},
         caption,
         "Ошибка с сообщением: \"Идентификатор доступа \"AccessID = 0\" не существует в "
         "\"V_ACCESS\"\r\nВозможно пользователь не зарегистрирован\""},
    };
    for (const auto& c : cases) {
        // The fixture's prompts serve all cases, so boxes of the previous one must go before the
        // count is checked.
        prompts.boxes.clear();
        auto dm = dataModule(c.answers);
        EXPECT_FALSE(dm->Login(c.schema, "-1")) << c.name;
        EXPECT_FALSE(dm->loggedIn()) << c.name;
        ASSERT_EQ(prompts.boxes.size(), 1u) << c.name;
        EXPECT_EQ(prompts.boxes[0].caption, c.caption) << c.name;
        EXPECT_EQ(prompts.boxes[0].text, c.text) << c.name;
        EXPECT_EQ(prompts.boxes[0].icon, core::MessageIcon::Error) << c.name;
    }
}

TEST_F(LoginTest, WrongPasswordIsAskedAgainUpToThreeTimes) {
    auto dm = dataModule({as("ivan", "bad"), as("ivan", "secret")});
    EXPECT_TRUE(dm->Login("TESSARON5", "-1"));
    ASSERT_EQ(requests.size(), 2u);
    // The next prompt carries the refusal, which is why no message box appears in between.
    EXPECT_EQ(requests[1].lastError, "Некорректный пароль/логин");
    // Three attempts less the one refused leave 2; the successful one is not taken off.
    EXPECT_EQ(dm->retriesLeft(), 2);
    EXPECT_TRUE(prompts.boxes.empty());

    // Cancelling says nothing.
    auto cancelled = dataModule({std::nullopt});
    EXPECT_FALSE(cancelled->Login("TESSARON5", "-1"));
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(LoginTest, WithoutPromptOneAttempt) {
    auto dm = dataModule({});
    // Without the prompt the login uses the values set here, and a refusal ends it although two
    // attempts are left.
    dm->setLoginPrompt(false);
    dm->setUser("ivan");
    dm->setPassword("bad");
    EXPECT_FALSE(dm->Login("TESSARON5", "-1"));
    EXPECT_EQ(database.attempts.size(), 1u);
    EXPECT_EQ(dm->retriesLeft(), 2);
    EXPECT_TRUE(requests.empty());
}

TEST_F(LoginTest, AReconnectWithoutAccessGroupDoesNotKeepThePreviousGroup) {
    database.access[5] = "Старшие";
    database.users["IVAN"].access = 5;
    auto dm = dataModule({as("ivan", "secret"), as("nogroup", "secret")});
    ASSERT_TRUE(dm->Login("TESSARON5", "-1"));
    EXPECT_EQ(dm->accessId(), 5);
    EXPECT_FALSE(dm->Login("TESSARON5", "-1"));
    // The second login connects but finds no group. The id has to fall back to 0, or the group of
    // the first user would still be in force.
    EXPECT_EQ(dm->accessId(), 0);
    EXPECT_NE(prompts.lastText().find("AccessID = 0"), std::string::npos);
}

TEST_F(LoginTest, ForcedPasswordChangeMustSucceedToGoOn) {
    // The same password twice: the first login fails in the dialog, so "initial" must still be
    // valid for the second.
    auto dm = dataModule({as("fresh", "initial"), as("fresh", "initial")});
    int dialogs = 0;
    // Plays the person. The first round types two different passwords and cancels after the
    // refusal, the second types the same one twice. The result tells TDM whether the login may go
    // on.
    dm->forcePasswordDialog = [&](TDM& tdm, const SysUser& user) {
        ++dialogs;
        EXPECT_EQ(user.login, "FRESH");
        TfmForcePswChange dialog(tdm.database(), tdm.schema(), user, console, prompts);
        dialog.edPass1->setText("new one");
        dialog.edPass2->setText(dialogs == 1 ? "other" : "new one");
        dialog.OkBtn->click();
        // click() runs the handler before it returns, so the result can be read at once.
        if (dialog.result() != QDialog::Accepted) dialog.CancelBtn->click();
        return dialog.result() == QDialog::Accepted;
    };
    EXPECT_FALSE(dm->Login("TESSARON5", "-1"));  // confirmation differed, then cancelled
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Пароль не соответствует подтверждению");
    EXPECT_TRUE(database.users["FRESH"].forceChange);

    EXPECT_TRUE(dm->Login("TESSARON5", "-1"));
    EXPECT_EQ(database.users["FRESH"].password, "new one");
    EXPECT_FALSE(database.users["FRESH"].forceChange);
    EXPECT_EQ(dialogs, 2);
}

TEST_F(LoginTest, PasswordDialogRefusals) {
    const SysUser user{10, "FRESH"};
    struct Case {
        const char* first;
        const char* second;
        bool failAlter;
        std::vector<std::string> texts;
    };
    // The texts are the boxes in their order. In the second case alterUser() returns 0 because the
    // password equals the stored one; in the third it throws, and the message about an unchanged
    // password follows the error.
    const Case cases[] = {
        {"", "x", false, {"Не задан пароль"}},
        {"initial", "initial", false, {"Новый пароль идентичен старому."}},
        {"abc", "abc", true, {"ALTER_USER failed", "Новый пароль идентичен старому."}},
    };
    for (const auto& c : cases) {
        prompts.boxes.clear();
        database.failAlter = c.failAlter;
        // Commits add up over the cases, so the count is compared with its value before the click.
        const int commits = database.commits;
        TfmForcePswChange dialog(database, "TESSARON5", user, console, prompts);
        dialog.edPass1->setText(c.first);
        dialog.edPass2->setText(c.second);
        dialog.OkBtn->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.first;
        ASSERT_EQ(prompts.boxes.size(), c.texts.size()) << c.first;
        for (std::size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(prompts.boxes[i].text, c.texts[i]);
        if (*c.first) {
            EXPECT_EQ(database.commits, commits + 1) << "commits also after an error";
        }
    }
}

TEST(TDMPassword, EncodeWrapsInTildes) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A tilde at either end marks a password as encoded and leaves it alone, but one in the middle
    // does not: "a~bc" becomes "~a~bc~". The empty password and the two spellings of qx_role stay
    // as they are.
    const Case cases[] = {{"abc", "~abc~"},   {"~abc", "~abc"},      {"a~bc", "~a~bc~"},
                          {"abc~", "abc~"},   {"", ""},              {"qx_role", "qx_role"},
                          {"QX_ROLE", "QX_ROLE"}};
    for (const auto& c : cases) EXPECT_EQ(TDM::encodePassword(c.in, true), c.out) << c.in;
    EXPECT_EQ(TDM::encodePassword("abc", false), "abc");
}

TEST(OraFormats, DateAndTimeFormatsFromTheLocale) {
    // A single letter asks for no leading zero. Oracle switches that with fm, and the second fm
    // switches it back for what follows, so d gives fmDDfm and dd gives DD. Literal text moves
    // from single to double quotes, and a quote left open is closed at the end.
    const std::pair<const char*, const char*> dates[] = {
        {"dd.MM.yyyy", "DD.MM.YYYY"}, {"d/M/yy", "fmDDfm/fmMMfm/YY"}, {"d.M.yyyy", "fmDDfm.fmMMfm.YYYY"},
        {"ddd dd MMMM", "DY DD MONTH"}, {"dddd, d 'de' MMM", "fmDAYfm, fmDDfm \"de\" MON"},
        {"dd 'open", "DD \"open\""}};
    for (const auto& [in, out] : dates) EXPECT_EQ(OraDateFormatFromLocale(in), out) << in;
    // H and h choose between HH24 and HH12. Minutes become MI, because MM means the month in
    // Oracle. Both tt and AP turn into AM, which stands for either half of the day.
    const std::pair<const char*, const char*> times[] = {
        {"H:mm:ss", "fmHH24fm:MI:SS"},
        {"h:mm:ss tt", "fmHH12fm:MI:SS AM"},
        {"HH:mm:ss.zzz", "HH24:MI:SS.FF"},
        {"h:mm:ss AP", "fmHH12fm:MI:SS AM"}};
    for (const auto& [in, out] : times) EXPECT_EQ(OraTimeFormatFromLocale(in), out) << in;
}

}  // namespace
}  // namespace hostshell
