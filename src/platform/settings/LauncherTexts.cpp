/*
 * Keeps a fixed table of interface texts in Russian and English, and a working copy of the texts
 * that callers read by index. The copy starts out in Russian; translate replaces it once with what
 * the translator returns for each Russian text, and clear puts the Russian back. The russian and
 * english methods read the table directly, so translation does not affect them.
 */
#include "settings/LauncherTexts.h"

#include "core/Error.h"

namespace settings {
namespace {

// The views point at string literals, which live as long as the program, so copying or returning
// them is harmless to their lifetime.
struct Forms {
    std::string_view ru;
    std::string_view en;
};

// The position in this list is the index callers pass, so inserting, removing or moving an entry
// shifts the meaning of those after it. This holds for equal texts too: entries 8 and 10 read the
// same but are separate slots. An entry's "%s" is kept as it is in both languages; nothing here
// fills it in.
constexpr std::array<Forms, LauncherTexts::Count> builtIn = {{
    {"Загрузка библиотеки \"%s\" не успешна", "Loading of library \"%s\" failed"},
    {"Функция \"%s\" не существует", "Function \"%s\" does not exist"},
    {"Некорректный сервис", "Incorrect service"},
    {"Активный \"Oracle Home\"", "Active \"Oracle Home\""},
    {"Список всех библиотек", "List of all libraries"},
    {"Список сервисов текущей конфигурации", "Services of the current configuration"},
    {"Прижимать к верхнему краю экрана", "Stick to the top edge of the screen"},
    {"К верхнему краю", "To the top edge"},
    {"Скрывать свернутое", "Hide when minimised"},
    {"Показывать логотип при загрузке", "Show the logo while loading"},
    {"Скрывать свернутое", "Hide when minimised"},
    {"Панель инструментов", "Toolbar"},
    {"Размер кнопок", "Button size"},
    {"Разделители пунктов меню", "Menu item separators"},
    {"Выбор сервиса для пункта меню", "Choice of a service for a menu item"},
    {"Синхронизировать выделение прав", "Synchronise the selection of rights"},
    {"Права доступа", "Access rights"},
    {"Сервис не выбран", "No service chosen"},
    {"Новые сервисы не обнаружены", "No new services found"},
    {"Загрузка списка сервисов", "Service list loading"},
    {"Регистрация сервиса", "Service registration"},
    {"Удалить сервис \"%s\"?", "Delete service \"%s\"?"},
    {"Настройка меню", "Menu set-up"},
    {"Конфигурация меню", "Menu configuration"},
    {"Список сервисов", "List of services"},
    {"Допуск для пользователя", "Access for a user"},
    {"Создать как", "Create as"},
    {"Создать как \"%s\"", "Create as \"%s\""},
    {"Добавить допуск", "Add an access"},
    {"Редактировать допуск", "Edit an access"},
    {"Переименовать меню", "Rename a menu"},
    {"Удалить меню", "Delete a menu"},
    {"Удалить меню \"%s\"?", "Delete menu \"%s\"?"},
    {"Добавить меню", "Add a menu"},
    {"Добавить пункт меню", "Add a menu item"},
    {"Удалить пункт меню", "Delete a menu item"},
    {"Удалить пункт меню \"%s\"?", "Delete menu item \"%s\"?"},
    {"Удалить все вхождения сервиса из меню", "Remove every occurrence of the service from the menus"},
    {"Удалить все вхождения сервиса \"%s\" из меню?",
     "Remove every occurrence of service \"%s\" from the menus?"},
    {"Кнопка", "Button"},
    {"Нельзя удалить, пока закреплены пользователи", "Cannot delete while users are assigned"},
    {"Автообновление", "Freshener"},
    {"Запуск автообновления", "Freshener launch"},
    {"Время ожидания истекло", "Waiting time expired"},
    {"Пользователь \"%s\" не зарегистрирован", "User \"%s\" is not registered"},
    {"Конфигурация меню была изменена", "The menu configuration has been changed"},
}};

// The one range check for the index-based readers. The index is unsigned, so a negative number
// passed by a caller arrives as a huge one and is rejected as well.
const Forms& entry(std::size_t index) {
    if (index >= builtIn.size()) {
        throw core::InternalError("LauncherTexts.text", "index " + std::to_string(index) +
                                                            " past the table");
    }
    return builtIn[index];
}

}  // namespace

LauncherTexts::LauncherTexts() { clear(); }

const std::string& LauncherTexts::text(std::size_t index) const {
    // Called only for its exception; without it a bad index would reach texts_ unchecked.
    entry(index);
    return texts_[index];
}

std::string_view LauncherTexts::russian(std::size_t index) { return entry(index).ru; }
std::string_view LauncherTexts::english(std::size_t index) { return entry(index).en; }

// Later calls do nothing until clear resets the flag, even with a different translator. The flag
// is set after the loop, so if translateRu throws halfway, the next call starts over; it reads
// from builtIn and so never translates a text already translated.
void LauncherTexts::translate(const std::function<std::string(std::string_view)>& translateRu) {
    if (translated_) return;
    for (std::size_t i = 0; i < Count; ++i) texts_[i] = translateRu(builtIn[i].ru);
    translated_ = true;
}

// Also gives the constructor its starting state. A reference obtained from text earlier shows the
// Russian wording after this call.
void LauncherTexts::clear() {
    for (std::size_t i = 0; i < Count; ++i) texts_[i] = std::string(builtIn[i].ru);
    translated_ = false;
}

}  // namespace settings
