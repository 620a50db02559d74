#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace settings {
class ConsoleConfig;
}

namespace hostshell {

// A text of the launcher's own windows: its key in the language files, the section kind
// ("words", "message", "help") and its built-in Russian and English forms.
struct ConsoleTextDef {
    std::string_view key;
    std::string_view kind;
    std::string_view russian;
    std::string_view english;
};

// The text in the language in use: the language file's value, else the built-in form of the
// stored language.
std::string consoleText(const settings::ConsoleConfig& console, const ConsoleTextDef& def);

// The texts of the start-up, its command line and the small dialogs.
namespace texts {
inline constexpr ConsoleTextDef Parameters{"rstrParameters", "words", "Параметры", "Parameters"};
inline constexpr ConsoleTextDef ParamNotExtract{
    "rstr_fmt_Param_Not_Extract", "message", "Параметр \"%s\" не извлечен из строки \"%s\"",
    "\"%s\" parameter is not extracted from line \"%s\""};
inline constexpr ConsoleTextDef ParamNotCorrect{"rstr_fmt_Param_Not_Correct", "message",
                                                "Параметр \"%s\"(%s) - не корректен",
                                                "\"%s\" parameter(%s) - is not correct"};
inline constexpr ConsoleTextDef ConnectionDB{"rstr_act_ConnectionDB", "words", "Соединение с БД",
                                             "Connection with DB"};
inline constexpr ConsoleTextDef Reports{"rstrReports", "words", "Отчеты", "Reports"};
inline constexpr ConsoleTextDef Freshener{"rstrFreshener", "words", "Автообновление",
                                          "Freshener"};
inline constexpr ConsoleTextDef FreshenerLaunching{"rstrFreshenerLaunching", "words",
                                                   "Запуск автообновления", "Freshener launch"};
inline constexpr ConsoleTextDef TimeWaitingOut{"rstrTimeWaitingOut", "words",
                                               "Время ожидания истекло",
                                               "Waiting time expired"};
inline constexpr ConsoleTextDef ServiceListLoading{"rstr_act_ServiceListLoading", "words",
                                                   "Загрузка списка сервисов...",
                                                   "Service list loading..."};
inline constexpr ConsoleTextDef Notification{"rstrNotification", "words", "Уведомление",
                                             "Notification"};

// Schema dialog
inline constexpr ConsoleTextDef ShemesDB{"rstrShemesDB", "words", "Схемы БД", "DB schemes"};
inline constexpr ConsoleTextDef EnableShemes{"rstrEnableShemes", "words", "Доступные схемы",
                                             "Available schemes"};
inline constexpr ConsoleTextDef NewSheme{"rstrNewSheme", "words", "Новая схема", "New scheme"};
inline constexpr ConsoleTextDef ToDelete{"rstr_to_Delete", "words", "Удалить", "Delete"};
inline constexpr ConsoleTextDef ToActivate{"rstr_to_Activate", "words", "Активировать",
                                           "Activate"};
inline constexpr ConsoleTextDef Exit{"rstrExit", "words", "Выход", "Exit"};
inline constexpr ConsoleTextDef ActiveSheme{"rstrActiveSheme", "words", "Активная схема",
                                            "Active scheme"};
inline constexpr ConsoleTextDef Title{"rstrTitle", "words", "Название", "Title"};
inline constexpr ConsoleTextDef ToApply{"rstr_to_Apply", "words", "Применить", "Apply"};
inline constexpr ConsoleTextDef ToCancel{"rstr_to_Cancel", "words", "Отменить", "Cancel"};
inline constexpr ConsoleTextDef DeletingScheme{"rstr_act_DeletingScheme", "words",
                                               "Удаление схемы", "Scheme deletion"};

// Oracle-home dialog
inline constexpr ConsoleTextDef ActiveOracleHome{"rstrActiveOracleHome", "words",
                                                 "Активный \"Oracle Home\"",
                                                 "Active \"Oracle Home\""};

// Settings dialog
inline constexpr ConsoleTextDef Settings{"rstrSettings", "words", "Настройки", "Settings"};
inline constexpr ConsoleTextDef ConsoleGroup{"rstrConsole", "words", " Консоль ", " Console "};
inline constexpr ConsoleTextDef HideMinimized{"rstrHideMinimized", "words", "Скрывать свернутое",
                                              "Hide when minimised"};
inline constexpr ConsoleTextDef FormTop{"rstrFormTop", "words",
                                        "Прижимать к верхнему краю экрана",
                                        "Stick to the top edge of the screen"};
inline constexpr ConsoleTextDef ViewLogo{"rstrViewLogo", "words",
                                         "Показывать логотип при загрузке",
                                         "Show the logo while loading"};
inline constexpr ConsoleTextDef Toolbar{"rstrToolbar", "words", " Панель инструментов ",
                                        " Toolbar "};
inline constexpr ConsoleTextDef ButtonSize{"rstrButtonSize", "words", " Размер кнопок ",
                                           " Button size "};
inline constexpr ConsoleTextDef Large{"rstrLarge", "words", "Большие", "Large"};
inline constexpr ConsoleTextDef Small{"rstrSmall", "words", "Маленькие", "Small"};
inline constexpr ConsoleTextDef CreateSeparators{"rstrCreateSeparators", "words",
                                                 "Разделители  пунктов меню",
                                                 "Menu item separators"};
inline constexpr ConsoleTextDef FmtParam{"rstr_fmt_Param", "words", "Параметр \"%s\"",
                                         "Parameter \"%s\""};
inline constexpr ConsoleTextDef IniAfterReboot{
    "rstr_msg_IniAfterReboot", "message", "Изменения вступят в силу после перезапуска",
    "The change takes effect after a restart"};
}  // namespace texts

// "%s" placeholders filled in order; a missing argument leaves the rest of the pattern as it
// is, so a language file with too few or too many placeholders cannot break a message.
// The message of an error for the user, trimmed: a core::Error's user message, else what().
std::string errorMessage(const std::exception& e);

std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// The help box's text: the language file's help, else the built-in help of the stored language.
std::string HelpText(const settings::ConsoleConfig& console);
std::string builtInHelp(bool russian);

}  // namespace hostshell
