#include "hostshell/ConsoleText.h"

#include "settings/ConsoleConfig.h"

namespace hostshell {

std::string consoleText(const settings::ConsoleConfig& console, const ConsoleTextDef& def) {
    return console.ConsoleText(def.key, def.kind, console.LangText(def.russian, def.english));
}

std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            next != args.end()) {
            out += *next++;
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::string builtInHelp(bool russian) {
    static constexpr const char* en[] = {
        "</?> - Help on parameters;",
        "</home> - 'Oracle Home' setting and exit;",
        "</scheme> - Customization of schema and exit;",
        "</scheme=?> - Dialogue of assignment of the scheme and loading;",
        "</disable_reconnect> - Forbid to modify the connection parameters and loading;",
        "</langid=xxx> - Setting the language 'xxx' (by code) and loading;",
        "<[/home=xxx] [/scheme=xxx] [/server=xxx] [/user=xxx] [/password=xxx] "
        "[/password-file=xxx] [/disable_reconnect] [/langid=xxx]> - Loading with parameters.",
        "</password-file=xxx> - The password is the first line of the file 'xxx' ('-': of the "
        "standard input). Prefer it to </password=xxx>, which other users of the computer can "
        "read in the process list while the program starts.",
        "The order and amount of parameters is not Important."};
    static constexpr const char* ru[] = {
        "</?> - Справка по параметрам;",
        "</home> - Настройка 'Oracle Home' и выход;",
        "</scheme> - Настройка схем и выход;",
        "</scheme=?> - Диалог назначения схемы и загрузка;",
        "</disable_reconnect> - Запретить изменение параметров соединения и загрузка;",
        "</langid=xxx> - Установка языка 'xxx' (по коду) и загрузка;",
        "<[/home=xxx] [/scheme=xxx] [/server=xxx] [/user=xxx] [/password=xxx] "
        "[/password-file=xxx] [/disable_reconnect] [/langid=xxx]> - Загрузка с параметрами.",
        "</password-file=xxx> - Пароль - первая строка файла 'xxx' ('-': стандартного ввода). "
        "Предпочтительнее </password=xxx>, который другие пользователи компьютера могут прочесть "
        "в списке процессов, пока программа запускается.",
        "Порядок и количество параметров не важны."};
    const auto& lines = russian ? ru : en;
    std::string out;
    constexpr std::size_t count = std::size(en);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += "\r\n";
        if (i == count - 1) out += "\r\n";  // an empty line before the last one
        out += lines[i];
    }
    return out;
}

std::string HelpText(const settings::ConsoleConfig& console) {
    const bool russian = console.langId() == settings::ConsoleConfig::RussianLangId;
    const std::string text = console.ConsoleText("rstr_HelpText", "help", russian ? "%Ru" : "%En");
    if (text == "%Ru") return builtInHelp(true);
    if (text == "%En") return builtInHelp(false);
    return text;
}

}  // namespace hostshell
