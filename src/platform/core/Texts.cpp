/*
 * Looks up a named text, asking the installed translator first, then the built-in table for the
 * current language, and finally giving back the name itself. The language and the translator live
 * in one process-wide state, and each access to them takes its mutex.
 */
#include "core/Texts.h"

#include <mutex>

namespace core {
namespace {

struct BuiltIn {
    std::string_view name, russian, english;
};

constexpr BuiltIn kBuiltIn[] = {
    {textid::kAll, "Все", "All"},
    {textid::kConfirmation, "Подтверждение", "Confirmation"},
    {textid::kError, "Ошибка", "Error"},
    {textid::kNotification, "Уведомление", "Notification"},
    {textid::kExecutionIsAbort, "Выполнение прервано пользователем",
     "Execution was aborted by the user"},
    {textid::kNeedDataByField, "Не заполнено поле \"%s\"", "The field \"%s\" must be filled in"},
    {textid::kNoFileOpener,
     "Файл \"%s\" сохранен, но открыть его нечем: не установлена программа xdg-open (пакет "
     "xdg-utils)",
     "The file \"%s\" is saved, but nothing can open it: the program xdg-open (package xdg-utils) "
     "is not installed"},
    {textid::kNoProgramForFile,
     "Файл \"%s\" сохранен, но на этом компьютере нет программы, которая его открывает. Для "
     "отчетов установите LibreOffice Calc (пакет libreoffice-calc)",
     "The file \"%s\" is saved, but no program on this computer opens it. For the reports, install "
     "LibreOffice Calc (package libreoffice-calc)"},
};

struct State {
    std::mutex mutex;
    Language language = Language::Russian;
    Texts::Translator translator;
};

State& state() {
    // Built on first use, which C++ makes thread-safe, so texts can also be requested while other
    // static objects are being initialised.
    static State s;
    return s;
}

}  // namespace

std::string Texts::text(std::string_view name) {
    Translator translator;
    Language language;
    {
        // Copies both settings and releases the lock before the translator runs. The mutex is not
        // recursive, so a translator that calls Texts::language() would otherwise block on it.
        std::lock_guard lock(state().mutex);
        translator = state().translator;
        language = state().language;
    }
    // A nullopt answer falls through to the table, so a translator need not know all names.
    if (translator)
        if (auto t = translator(name)) return *t;
    for (const auto& b : kBuiltIn)
        if (b.name == name)
            return std::string(language == Language::Russian ? b.russian : b.english);
    return std::string(name);
}

Language Texts::language() {
    std::lock_guard lock(state().mutex);
    return state().language;
}

void Texts::setLanguage(Language language) {
    std::lock_guard lock(state().mutex);
    state().language = language;
}

void Texts::setTranslator(Translator translator) {
    std::lock_guard lock(state().mutex);
    state().translator = std::move(translator);
}

}  // namespace core
