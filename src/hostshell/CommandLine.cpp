#include "hostshell/CommandLine.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <istream>
#include <string_view>

namespace hostshell {
namespace {

bool isValidHome(const std::string& value) {
    return value.size() == 1 && value[0] >= '0' && value[0] <= '6';
}

// A URI's parameter name as the client library reads it: "%XX" is the byte XX, so that
// "pass%77ord" names the password too.
std::string uriDecoded(std::string_view text) {
    auto hex = [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c))
                   ? (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10)
                   : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            out += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Overwrites the password values in a server's connection string in place: the password of a
// URI's user ("postgresql://user:secret@host"), its "password=" parameters ("?password=secret",
// "&password=secret") and the "password=" of a keyword string ("host=h password=secret"),
// quoted or not.
void maskServerPasswords(char* server) {
    const std::string_view text(server);
    auto mask = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) server[i] = 'x';
    };
    const std::size_t scheme = text.find("://");
    if (scheme != std::string_view::npos) {
        const std::size_t hostStart = scheme + 3;
        const std::size_t hostEnd = std::min(text.find_first_of("/?", hostStart), text.size());
        const std::size_t at = text.rfind('@', hostEnd);
        if (at != std::string_view::npos && at > hostStart) {
            const std::size_t colon = text.find(':', hostStart);
            if (colon < at) mask(colon + 1, at);
        }
        for (std::size_t q = text.find('?', hostStart); q != std::string_view::npos;
             q = text.find('&', q + 1)) {
            const std::size_t end = std::min(text.find('&', q + 1), text.size());
            const std::size_t eq = text.find('=', q + 1);
            if (eq < end && uriDecoded(text.substr(q + 1, eq - q - 1)) == "password")
                mask(eq + 1, end);
        }
        return;
    }
    for (std::size_t p = text.find("password"); p != std::string_view::npos;
         p = text.find("password", p + 1)) {
        if (p > 0 && !std::isspace(static_cast<unsigned char>(text[p - 1]))) continue;
        std::size_t v = p + 8;
        while (v < text.size() && text[v] == ' ') ++v;
        if (v >= text.size() || text[v] != '=') continue;
        ++v;
        while (v < text.size() && text[v] == ' ') ++v;
        std::size_t end = v;
        if (v < text.size() && text[v] == '\'') {
            for (end = v + 1; end < text.size() && text[end] != '\''; ++end)
                if (text[end] == '\\') ++end;
            mask(v + 1, std::min(end, text.size()));
        } else {
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
            mask(v, end);
        }
    }
}

}  // namespace

std::optional<std::string> CommandLine::ExtractParamValue(const std::string& argument) {
    const auto eq = argument.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return argument.substr(eq + 1);
}

std::string CommandLine::switchName(const std::string& argument) {
    return core::lowerCase(argument.substr(0, argument.find('=')));
}

std::vector<std::string> CommandLine::takeArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
        const std::string name = switchName(args.back());
        if (name == "/server") {
            if (char* value = std::strchr(argv[i], '=')) maskServerPasswords(value + 1);
            continue;
        }
        if (name != "/password") continue;
        // As database clients do: the bytes themselves are overwritten, which is what the
        // kernel shows of the command line.
        if (char* value = std::strchr(argv[i], '=')) {
            for (++value; *value != '\0'; ++value) *value = 'x';
        }
    }
    return args;
}

std::optional<std::string> CommandLine::readPassword(std::istream& source) {
    std::string line;
    if (!std::getline(source, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

SoleSwitch CommandLine::soleSwitch(const std::vector<std::string>& args) {
    if (args.size() != 1) return SoleSwitch::None;
    const std::string& arg = args.front();
    if (arg == "/?" || arg == "/help") return SoleSwitch::Help;
    // The Linux spelling is typed on a terminal, which is where the answer is wanted.
    if (arg == "-h" || arg == "--help") return SoleSwitch::TerminalHelp;
    if (arg == "/home") return SoleSwitch::HomeDialog;
    const std::string name = core::lowerCase(arg);
    if (name == "/shema" || name == "/scheme") return SoleSwitch::SchemaDialog;
    return SoleSwitch::None;
}

std::optional<std::string> CommandLine::langId(const std::vector<std::string>& args,
                                               std::vector<SwitchProblem>& problems) {
    for (const auto& arg : args) {
        if (switchName(arg) != "/langid") continue;
        auto value = ExtractParamValue(arg);
        if (!value) problems.push_back({SwitchProblem::Kind::NotExtracted, "langid", arg});
        return value;
    }
    return std::nullopt;
}

ConnectionSwitches CommandLine::connection(const std::vector<std::string>& args) {
    ConnectionSwitches out;
    struct ValueSwitch {
        const char* name;
        std::optional<std::string> ConnectionSwitches::*field;
    };
    static const std::array<ValueSwitch, 7> valueSwitches{{
        {"shema", &ConnectionSwitches::schema},
        {"scheme", &ConnectionSwitches::schema},
        {"home", &ConnectionSwitches::home},
        {"server", &ConnectionSwitches::server},
        {"user", &ConnectionSwitches::user},
        {"password", &ConnectionSwitches::password},
        {"password-file", &ConnectionSwitches::passwordFile},
    }};
    for (const auto& arg : args) {
        const std::string name = switchName(arg);
        if (name == "/disable_reconnect") {
            out.disableReconnect = true;
            continue;
        }
        for (const auto& sw : valueSwitches) {
            if (name != std::string("/") + sw.name) continue;
            if (auto value = ExtractParamValue(arg)) {
                out.*(sw.field) = std::move(*value);
            } else {
                // The argument is shown to the user; a switch without "=" carries no value,
                // so no password can be in it.
                out.problems.push_back({SwitchProblem::Kind::NotExtracted, sw.name, arg});
            }
        }
    }
    if (out.home && !isValidHome(*out.home)) {
        out.problems.push_back({SwitchProblem::Kind::NotCorrect, "Oracle Home", *out.home});
        out.home = "0";
    }
    return out;
}

}  // namespace hostshell
