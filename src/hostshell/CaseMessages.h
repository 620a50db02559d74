#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace settings {
class ConsoleConfig;
}

namespace hostshell {

// The launcher's bilingual login messages (CaseMsgList). Kind 0 texts are read from a
// language file's [WRD_WORDS], kind 2 from [WRD_MESSAGE].
struct TCaseMesg {
    int kind;
    std::string_view key;
    std::string_view russian;
    std::string_view english;
};

namespace casemsg {
enum : std::size_t {
    ConnectionDB = 0,
    ConnectionScheme = 1,
    Cancel = 2,
    Connect = 3,
    Password = 4,
    Server = 5,
    User = 6,
    PasswordNotEntered = 7,
    IncorrectPasLog = 8,
    UserNotRegistered = 9,
    ErrorText = 10,
    AccessIDNotExist = 11,
    UserIsPossibleNotRegistered = 12,
    OracleHomeIncorrect = 13,
    NotPriveleges = 14,
    NoNetworkConnection = 15,
    ServerNotFound = 16,
    UserLocked = 17,
    NoListener = 18,
    Count = 19
};
}  // namespace casemsg

const TCaseMesg& CaseMsgList(std::size_t index);

// The message in the language in use. While connected the built-in text of the stored
// language; otherwise the language file's text first. Throws core::InternalError for an index
// past the table.
std::string GetCaseMsg(const settings::ConsoleConfig& console, std::size_t index, bool connected);

// The text that replaces a database error's message, or empty when the error keeps its own:
// the person's words for the network, privilege, busy and locked-user errors.
std::string mappedSessionError(const settings::ConsoleConfig& console, int code,
                               const std::string& userName, bool connected);

}  // namespace hostshell
