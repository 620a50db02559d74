/*
 * Decides how a staff member's name is shortened, which logins are acceptable and which package
 * routine supplies the issuer line. The functions keep no state and can be called in any order.
 * Lengths are counted in characters, not bytes, so Cyrillic text is neither cut inside a letter
 * nor measured double.
 */
#include "StaffRules.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

namespace staffbook {

namespace {

constexpr std::size_t kShortNameLength = 40;
constexpr std::size_t kLoginLength = 30;

// The reserved words of the server's SQL, in order, which no login may be.
constexpr std::array<std::string_view, 109> kReservedWords{
    "ACCESS",    "ADD",      "ALL",        "ALTER",      "AND",      "ANY",        "AS",
    "ASC",       "AUDIT",    "BETWEEN",    "BY",         "CHAR",     "CHECK",      "CLUSTER",
    "COLUMN",    "COMMENT",  "COMPRESS",   "CONNECT",    "CREATE",   "CURRENT",    "DATE",
    "DECIMAL",   "DEFAULT",  "DELETE",     "DESC",       "DISTINCT", "DROP",       "ELSE",
    "EXCLUSIVE", "EXISTS",   "FILE",       "FLOAT",      "FOR",      "FROM",       "GRANT",
    "GROUP",     "HAVING",   "IDENTIFIED", "IMMEDIATE",  "IN",       "INCREMENT",  "INDEX",
    "INITIAL",   "INSERT",   "INTEGER",    "INTERSECT",  "INTO",     "IS",         "LEVEL",
    "LIKE",      "LOCK",     "LONG",       "MAXEXTENTS", "MINUS",    "MLSLABEL",   "MODE",
    "MODIFY",    "NOAUDIT",  "NOCOMPRESS", "NOT",        "NOWAIT",   "NULL",       "NUMBER",
    "OF",        "OFFLINE",  "ON",         "ONLINE",     "OPTION",   "OR",         "ORDER",
    "PCTFREE",   "PRIOR",    "PRIVILEGES", "PUBLIC",     "RAW",      "RENAME",     "RESOURCE",
    "REVOKE",    "ROW",      "ROWID",      "ROWNUM",     "ROWS",     "SELECT",     "SESSION",
    "SET",       "SHARE",    "SIZE",       "SMALLINT",   "START",    "SUCCESSFUL", "SYNONYM",
    "SYSDATE",   "TABLE",    "THEN",       "TO",         "TRIGGER",  "UID",        "UNION",
    "UNIQUE",    "UPDATE",   "USER",       "VALIDATE",   "VALUES",   "VARCHAR",    "VARCHAR2",
    "VIEW",      "WHENEVER", "WHERE",      "WITH"};

// Takes upper case only; CheckLoginSyntax upper-cases the login first, so small Latin letters pass
// as well.
bool latinLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// The first character of the trimmed text, upper-cased, and a full stop; empty for an empty text.
std::string initial(const std::string& text) {
    const std::string trimmed = core::trim(text);
    if (trimmed.empty()) return {};
    return core::upperCase(trimmed.substr(0, core::characterBytes(trimmed, 1))) + ".";
}

}  // namespace

// An empty first name or patronymic adds nothing, not even a space: " Smith ", "john" and "" give
// "Smith J.". The limit applies to the finished name, so a surname of 38 characters with one
// initial makes 41 and loses the final full stop.
std::string MakeShortName(const std::string& surname, const std::string& firstName,
                          const std::string& patronymic) {
    std::string name = core::trim(surname);
    for (const std::string* part : {&firstName, &patronymic})
        if (std::string i = initial(*part); !i.empty()) name += " " + i;
    return name.substr(0, core::characterBytes(name, kShortNameLength));
}

bool CheckLoginSyntax(const std::string& login) {
    // Length in characters: a Cyrillic letter is one character, and refused below.
    const std::size_t length = core::characterCount(login);
    if (length < 1 || length > kLoginLength) return false;
    // The reserved words are stored in upper case, so "select" is refused like "SELECT", while
    // "select1" is no reserved word and passes.
    const std::string upper = core::upperCase(login);
    if (std::find(kReservedWords.begin(), kReservedWords.end(), upper) != kReservedWords.end())
        return false;
    // The length check above ensures that there is a first character to look at.
    if (!latinLetter(upper.front())) return false;
    // Works byte by byte: the bytes of a non-Latin letter in UTF-8 match none of the permitted
    // characters, so one such letter refuses the login.
    return std::all_of(upper.begin(), upper.end(), [](char c) {
        return latinLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
    });
}

// The error-code form of exists does not throw for a folder that cannot be examined; it returns
// false, and the PARAM_PACK routine is chosen. An empty folder makes the path relative to the
// current directory.
std::string InfEmitentProcName(const std::string& folder) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(folder) / "Pickerlib_pc.so", ec)
               ? "xxxx.PC_PARAM_PACK.INF_EMITENT"
               : "xxxx.PARAM_PACK.INF_EMITENT";
}

}  // namespace staffbook
