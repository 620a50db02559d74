#include "hostshell/CommandLine.h"

#include "core/TextUtils.h"

#include <array>

namespace hostshell {
namespace {

bool isValidHome(const std::string& value) {
    return value.size() == 1 && value[0] >= '0' && value[0] <= '6';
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

SoleSwitch CommandLine::soleSwitch(const std::vector<std::string>& args) {
    if (args.size() != 1) return SoleSwitch::None;
    const std::string& arg = args.front();
    // "-h" and "--help" are the Linux spelling of the same request.
    if (arg == "/?" || arg == "/help" || arg == "-h" || arg == "--help") return SoleSwitch::Help;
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
    static const std::array<ValueSwitch, 6> valueSwitches{{
        {"shema", &ConnectionSwitches::schema},
        {"scheme", &ConnectionSwitches::schema},
        {"home", &ConnectionSwitches::home},
        {"server", &ConnectionSwitches::server},
        {"user", &ConnectionSwitches::user},
        {"password", &ConnectionSwitches::password},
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
