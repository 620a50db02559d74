#include "hostshell/CaseMessages.h"

#include "hostshell/ConsoleText.h"

#include "core/Error.h"
#include "settings/ConsoleConfig.h"

#include <array>

namespace hostshell {
namespace {

constexpr TCaseMesg entry(const textbank::LauncherText& t) {
    return {t.kind == "message" ? 2 : 0, t.key, t.russian, t.english};
}

constexpr std::array<TCaseMesg, casemsg::Count> kCaseMessages{{
    entry(texts::ConnectionDB),
    entry(texts::ConnectionScheme),
    entry(texts::ToCancel),
    entry(texts::Connect),
    entry(texts::Password),
    entry(texts::Server),
    entry(texts::User),
    entry(texts::PasswordNotEntered),
    entry(texts::IncorrectPasLog),
    entry(texts::UserNotRegistered),
    entry(texts::ErrorText),
    entry(texts::AccessIDNotExist),
    entry(texts::UserIsPossibleNotRegistered),
    entry(texts::OracleHomeIncorrect),
    entry(texts::NotPriveleges),
    entry(texts::NoNetworkConnection),
    entry(texts::ServerNotFound),
    entry(texts::UserLocked),
    entry(texts::NoListener),
}};

}  // namespace

const TCaseMesg& CaseMsgList(std::size_t index) {
    if (index >= kCaseMessages.size())
        throw core::InternalError("TDM.GetCaseMsg", "index " + std::to_string(index) + " >= 19");
    return kCaseMessages[index];
}

std::string GetCaseMsg(const settings::ConsoleConfig& console, std::size_t index, bool connected) {
    const auto& m = CaseMsgList(index);
    const std::string builtIn = console.LangText(m.russian, m.english);
    if (connected) return builtIn;
    const std::string text = console.ConsoleText(m.key, m.kind == 2 ? "message" : "words", builtIn);
    return text.empty() ? builtIn : text;
}

std::string mappedSessionError(const settings::ConsoleConfig& console, int code,
                               const std::string& userName, bool connected) {
    std::string text;
    switch (code) {
    case 942: text = formatText(GetCaseMsg(console, casemsg::UserNotRegistered, connected), {userName}); break;
    case 4043: text = GetCaseMsg(console, casemsg::NotPriveleges, connected); break;
    case 12154: text = GetCaseMsg(console, casemsg::ServerNotFound, connected); break;
    case 12500:
    case 12541: text = GetCaseMsg(console, casemsg::NoListener, connected); break;
    case 12545:
    case 12560: text = GetCaseMsg(console, casemsg::NoNetworkConnection, connected); break;
    case 28000: text = GetCaseMsg(console, casemsg::UserLocked, connected); break;
    case 54:
        text = consoleText(console, texts::ResourceBusy);
        break;
    default: return {};
    }
    return text;
}

}  // namespace hostshell
