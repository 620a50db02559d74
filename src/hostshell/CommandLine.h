#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hostshell {

// What a single argument asks for when it stands alone on the command line.
// Help: the help box; TerminalHelp: the help printed on standard output.
enum class SoleSwitch { None, Help, TerminalHelp, HomeDialog, SchemaDialog };

// A value switch that could not be used, reported to the user by the start-up.
struct SwitchProblem {
    enum class Kind { NotExtracted, NotCorrect };
    Kind kind = Kind::NotExtracted;
    std::string name;      // the switch without its slash ("user", "home" ...)
    std::string argument;  // the whole argument (NotExtracted) or the value (NotCorrect)
};

// The connection values given on the command line; an empty optional was not given.
struct ConnectionSwitches {
    std::optional<std::string> schema;
    std::optional<std::string> server;
    std::optional<std::string> user;
    std::optional<std::string> password;  // never shown or logged
    // "/password-file=": the password is that file's first line; "-" is standard input.
    std::optional<std::string> passwordFile;
    std::optional<std::string> home;
    bool disableReconnect = false;
    std::vector<SwitchProblem> problems;
};

// The launcher's command line. An argument names a switch by its whole name before the first
// "=", ignoring case ("/USER=x" counts, "x/user=y" does not), and its value is everything
// after that first "=", so a password may itself contain "=".
//
//   auto sole = hostshell::CommandLine::soleSwitch(args);          // help and the dialogs
//   auto values = hostshell::CommandLine::connection(args);        // "/server=..." ...
class CommandLine {
public:
    // The arguments after the program's name. The value of every "/password=", and a password
    // written into "/server=" (postgresql://user:secret@host, ...&password=secret, a keyword
    // string's password=secret), is overwritten in argv at once, so the process list (ps,
    // /proc/PID/cmdline) no longer shows it.
    static std::vector<std::string> takeArguments(int argc, char** argv);

    // Help ("/?", "/help"; "-h", "--help" on the terminal) and "/home" only as the one
    // argument and spelled exactly;
    // "/shema" and "/scheme" as the one argument in any case.
    static SoleSwitch soleSwitch(const std::vector<std::string>& args);

    // The value of the first argument naming "/langid"; later ones are not looked at. An
    // argument without "=" gives a problem and no value.
    static std::optional<std::string> langId(const std::vector<std::string>& args,
                                             std::vector<SwitchProblem>& problems);

    // The connection switches; a later argument overwrites what an earlier one set. "/home"
    // is accepted only as one digit 0 to 6: anything else is a NotCorrect problem and "0".
    static ConnectionSwitches connection(const std::vector<std::string>& args);

    // The first line of `source` without its line end: a password given in a file or on
    // standard input. Nothing when the source holds no line.
    static std::optional<std::string> readPassword(std::istream& source);

    // The text after the first "=", or nothing when the argument has none.
    static std::optional<std::string> ExtractParamValue(const std::string& argument);
    // The argument's switch name (before the first "="), lower case.
    static std::string switchName(const std::string& argument);
};

}  // namespace hostshell
