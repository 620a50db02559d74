#include "hostshell/CaseMessages.h"

#include "hostshell/ConsoleText.h"

#include "core/Error.h"
#include "settings/ConsoleConfig.h"

#include <array>

namespace hostshell {
namespace {

constexpr std::array<TCaseMesg, casemsg::Count> table{{
    {0, "rstr_act_ConnectionDB", "Соединение с БД", "Connection with DB"},
    {0, "rstr_fmt_ConnectionScheme", "Соединение по схеме \"%s\"", "Connection by \"%s\" scheme"},
    {0, "rstr_to_Cancel", "Отменить", "Cancel"},
    {0, "rstr_to_Connect", "Соединить", "Connect"},
    {0, "rstrPassword", "Пароль", "Password"},
    {0, "rstrServer", "Сервер", "Server"},
    {0, "rstrUser", "Имя", "User"},
    {2, "rstr_msg_PasswordNotEntered", "Пароль не введен", "Password is not entered"},
    {2, "rstr_msg_IncorrectPasLog", "Некорректный пароль/логин", "Incorrect password/login"},
    {2, "rstr_fmtmsg_UserNotRegistered", "Пользователь \"%s\" не зарегистрирован",
     "User \"%s\" is not registered"},
    {2, "rstr_fmtmsg_ErrorText", "Ошибка с сообщением: \"%s\"", "Error with a message: \"%s\""},
    {2, "rstr_fmtmsg_AccessIDNotExist",
     "Идентификатор доступа \"AccessID = %s\" не существует в \"V_ACCESS\"",
     "Access identifier \"AccessID =  %s\" does not exist in \"V_ACCESS\""},
    {2, "rstr_msg_UserIsPossibleNotRegistered", "Возможно пользователь не зарегистрирован",
     "User Is possible is not registered"},
    {2, "rstr_fmtmsg_OracleHomeIncorrect", "Некорректный Oracle Home \"Home%s\"",
     "Oracle Home \"Home%s\" is incorrect"},
    {2, "rstr_msg_NotPriveleges", "Недостаточно привилегий", "Not enough priveleges"},
    {2, "rstr_msg_NoNetworkConnection", "Нет соединения по сети",
     "There is no connection on the network"},
    {2, "rstr_msg_ServerNotFound", "Сервер не найден", "Server is not found"},
    {2, "rstr_msg_UserLocked", "Пользователь заблокирован", "The user is locked"},
    {2, "rstr_msg_NoListener", "Не запущена служба Oracle 'Listener'",
     "Oracle service 'Listener' is not working"},
}};

}  // namespace

const TCaseMesg& CaseMsgList(std::size_t index) {
    if (index >= table.size())
        throw core::InternalError("TDM.GetCaseMsg", "index " + std::to_string(index) + " >= 19");
    return table[index];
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
    default: return {};
    }
    return "Ora-Error: " + std::to_string(code) + " -> " + text;
}

}  // namespace hostshell
