#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace db {
class Session;
}

namespace goodsintake {

// What the person does with the files loaded so far.
enum class ImportAction { Process = 0, LoadMore = 1, Abort = 2 };

// The action dialog of an import pass: the heads and goods lines in the load tables, the files
// loaded so far, and "Обработать загруженные файлы" (chosen first), "Загрузить еще файлы",
// "Прервать операцию". OK gives the chosen action through `action` and true; Cancel gives false
// and leaves `action` as it was.
bool AskImportAction(QWidget* owner, db::Session* session, const std::string& shema,
                     std::int64_t heads, ImportAction& action, std::int64_t files,
                     std::int64_t lines);

// The result window of a compilation: the session's loaded heads with the state the compilation
// gave each ("Состояние обработки") and the goods lines of the current one, filtered by the kind
// of result. Shown modally.
void ShowLoadResults(QWidget* owner, db::Session* session, const std::string& shema);

}  // namespace goodsintake
