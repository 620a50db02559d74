/*
 * Logs a person in to a schema and keeps what the login read. Login() drops the old session, then
 * Connect() asks for values, tries them and checks that the schema and the user exist. Only after
 * that does Login() read the access group, the administrator flag and the language settings.
 * values_ carries the connection values through all of this, from the console or the setters,
 * through the connect dialog, to the database. Failures become message boxes and a false result.
 */
#include "hostshell/TDM.h"

#include "hostshell/CaseMessages.h"
#include "hostshell/ConsoleText.h"
#include "hostshell/OraFormats.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "db/DatabaseError.h"
#include "framework/UiAction.h"
#include "settings/ConsoleConfig.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LauncherTexts.h"

#include <algorithm>
#include <cctype>

namespace hostshell {
namespace {

// A schema name reaches the database only as an identifier.
bool isIdentifier(const std::string& name) {
    // Accepts 1 to 128 characters, starting with a letter or "_": "TESSARON5" passes, "5TESS" and
    // "A B" do not. The casts to unsigned char matter, since the character functions are undefined
    // for negative values.
    if (name.empty() || name.size() > 128) return false;
    if (!std::isalpha(static_cast<unsigned char>(name[0])) && name[0] != '_') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '$' || c == '#';
    });
}

}  // namespace

TDM::TDM(LoginDatabase& database, settings::ConsoleConfig& console, core::MessageService& prompts)
    : database_(database), console_(console), prompts_(prompts) {
    storeLoginValues_ = console_.storeInReg();
    if (!storeLoginValues_) {
        values_.user = console_.user();
        values_.server = console_.server();
    }
    // A stored home outside 0..6 is reported and replaced by 0, so a 7 brings up the box and the
    // login goes on with 0.
    int home = console_.home();
    if (home < 0 || home > 6) {
        errorBox(GetCaseMsg(casemsg::ConnectionDB),
                 formatText(GetCaseMsg(casemsg::OracleHomeIncorrect), {std::to_string(home)}));
        home = 0;
    }
    values_.home = home;
}

std::string TDM::GetCaseMsg(std::size_t index) const {
    return hostshell::GetCaseMsg(console_, index, database_.isConnected());
}

void TDM::errorBox(const std::string& caption, const std::string& text) {
    prompts_.showMessage({text, caption, core::MessageIcon::Error});
}

std::string TDM::encodePassword(const std::string& password, bool encode) {
    // An empty password must leave here: front() needs a character, and size() - 1 would wrap
    // round to the "not found" value of find().
    if (!encode || password.empty()) return password;
    if (core::upperCase(password) == "QX_ROLE") return password;
    // Only the first character is tested, so "~abc" is sent as it stands.
    if (password.front() == '~') return password;
    // find() gives the first "~", so "abc~" is left alone, while "a~b~" has its first one at 1,
    // not 3, and becomes "~a~b~~".
    if (password.find('~') == password.size() - 1) return password;
    return "~" + password + "~";
}

// Picks the text in three steps: own messages for a missing password and a wrong login, then the
// mapped session errors, and the database's own text when no mapping exists.
std::string TDM::connectionErrorText(const DatabaseRefusal& e) const {
    switch (e.code()) {
    case 1005: return GetCaseMsg(casemsg::PasswordNotEntered);
    case 1017: return GetCaseMsg(casemsg::IncorrectPasLog);
    default: break;
    }
    const std::string mapped = mappedSessionError(console_, e.code(), values_.user, database_.isConnected());
    if (mapped.empty()) return core::trim(e.what());
    // The server the person named, for the errors of reaching it.
    switch (e.code()) {
        case db::ora::kServerNotFound:
        case 12500:
        case 12541:
        case 12545:
        case 12560:
            return mapped + ": \"" + values_.server + "\"";
        default:
            return mapped;
    }
}

// Returns true only with a live connection, a known schema and user, and no password change left
// open. With the prompt on, a refused login may be repeated up to Retries times; with it off there
// is a single try.
bool TDM::Connect(const std::string& schema) {
    const std::string caption = formatText(GetCaseMsg(casemsg::ConnectionScheme), {schema});
    try {
        std::string lastError;
        for (int attempt = 1;; ++attempt) {
            if (loginPrompt_) {
                if (!connectPrompt) return false;
                ConnectPromptRequest request{caption,
                                             GetCaseMsg(casemsg::Connect),
                                             GetCaseMsg(casemsg::Cancel),
                                             GetCaseMsg(casemsg::Password),
                                             GetCaseMsg(casemsg::Server),
                                             GetCaseMsg(casemsg::User),
                                             values_,
                                             attempt,
                                             lastError};
                auto answer = connectPrompt(request);
                if (!answer) return false;  // cancelled: nothing to say
                // Kept even if the attempt fails, so the next dialog starts with what was last
                // entered and error texts can name that server.
                values_ = *answer;
            }
            values_.user = core::trim(values_.user);
            // Only this copy gets the encoded password; values_ keeps it as typed for the next
            // dialog.
            LoginValues sent = values_;
            sent.password = encodePassword(values_.password, encode_);
            try {
                // A bad name is raised as error 1435, the same number Oracle gives for an unknown
                // user, so it takes the branch below that ends without another attempt. It never
                // reaches connect().
                if (!isIdentifier(schema)) throw DatabaseRefusal(1435, "no such schema");
                database_.connect(sent, schema);
                break;
            } catch (const DatabaseFileProblem& e) {
                errorBox(caption, e.what());
                return false;
            } catch (const DatabaseRefusal& e) {
                if (e.code() == 1435) {
                    errorBox(caption, formatText(GetCaseMsg(casemsg::UserNotRegistered), {values_.user}));
                    return false;
                }
                // Counts refused connections only: after two of them, 1 of 3 is left. Cancelling,
                // a file problem or error 1435 leaves the number alone.
                --retriesLeft_;
                lastError = connectionErrorText(e);
                if (!loginPrompt_) {
                    prompts_.showMessage({lastError, caption, core::MessageIcon::Error});
                    return false;
                }
                // Until the last attempt no box appears; lastError travels to the next dialog
                // instead. With Retries at 3, the third refusal ends the loop here.
                if (attempt >= Retries) {
                    // The launcher closes after the last attempt; the box says so.
                    prompts_.showMessage(
                        {lastError + "\r\n" +
                             textbank::format(textbank::rstr_fmtmsg_LoginAttemptsUsedUp, {Retries}),
                         caption, core::MessageIcon::Error});
                    return false;
                }
            }
        }
        // A successful connection is remembered for the next start.
        console_.setServer(values_.server);
        console_.setUser(values_.user);
        console_.setHome(values_.home);

        database_.setSessionFormats(OraDateFormatFromLocale(systemShortDateFormat()),
                                    OraTimeFormatFromLocale(systemLongTimeFormat()));
        const std::string notRegistered =
            formatText(GetCaseMsg(casemsg::UserNotRegistered), {values_.user});
        // An unknown schema and an unknown user give the same message. The user name is looked up
        // in upper case, so "smith" finds SMITH.
        if (!database_.schemaExists(schema)) {
            errorBox(caption, notRegistered);
            return false;
        }
        if (!database_.findUser(schema, core::upperCase(values_.user))) {
            errorBox(caption, notRegistered);
            return false;
        }
        if (!checkForcedPasswordChange(schema)) return false;
        // Asked again because the password dialog receives this object and can reach the
        // connection through it.
        return database_.isConnected();
    } catch (const DatabaseRefusal& e) {
        // Refusals from the checks after connecting land here; they are not retried and do not
        // lower retriesLeft_.
        prompts_.showMessage({connectionErrorText(e), caption, core::MessageIcon::Error});
    } catch (const core::Error& e) {
        prompts_.showMessage({core::trim(e.userMessage()), caption, core::MessageIcon::Error});
    }
    return false;
}

bool TDM::checkForcedPasswordChange(const std::string& schema) {
    const auto user = database_.findUser(schema, core::upperCase(values_.user));
    if (!user) return false;
    if (!database_.forcePasswordChange(schema, core::upperCase(user->login))) return true;
    // When a change is due but no dialog is set, the login is refused rather than let through with
    // the old password.
    return forcePasswordDialog && forcePasswordDialog(*this, *user);
}

bool TDM::Login(const std::string& schema, const std::string& langId) {
    loggedIn_ = false;
    retriesLeft_ = Retries;
    schema_ = core::upperCase(schema);
    encode_ = console_.encode();
    // Ends the previous session first, so a repeated login cannot go on under the earlier user.
    database_.disconnect();
    if (!Connect(schema_)) return false;
    try {
        const CurrConfig config = database_.currentConfig(schema_);
        sysdba_ = config.sysdba;
        userName_ = config.userName;
        // A user without an access group must not keep the previous user's group.
        accessId_ = config.accessList.value_or(0);
        // A user without a group is looked up as group 0. If that has no name, the exception ends
        // in the box below and the login fails.
        const auto name = database_.accessName(schema_, accessId_);
        if (!name)
            throw core::Error(core::ErrorCategory::Database,
                              formatText(GetCaseMsg(casemsg::AccessIDNotExist), {std::to_string(accessId_)}) +
                                  "\r\n" + GetCaseMsg(casemsg::UserIsPossibleNotRegistered));
        accessName_ = *name;
        loggedIn_ = true;
        // "-1" leaves the user's language untouched, an empty id means 25, and "12" sets 12. The
        // language is written only if the schema has the language pack.
        if (langId != "-1") {
            int id = 25;
            if (!langId.empty()) id = std::stoi(langId);
            if (database_.hasLanguagePack(schema_)) database_.setUserLanguage(schema_, id);
        }
        // The languages data module of the run, on the schema's language package; the launcher's
        // own texts are translated once per run, after the first login that made one.
        if (database_.createLanguages(schema_)) {
            if (launcherTexts && translateRu && !launcherTexts->isTranslated())
                launcherTexts->translate(translateRu);
        }
        return true;
    } catch (const std::exception& e) {
        errorBox(formatText(GetCaseMsg(casemsg::ConnectionScheme), {schema_}),
                 formatText(GetCaseMsg(casemsg::ErrorText), {framework::userMessageOf(e)}));
        return false;
    }
}

// Depends on schema_ and accessId_, so a successful Login() has to come first.
std::vector<MenuRow> TDM::OpenAccess() { return database_.menuRows(schema_, accessId_); }

std::vector<LanguageRow> TDM::languages() { return database_.languages(schema_); }

}  // namespace hostshell
