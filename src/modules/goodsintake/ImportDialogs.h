#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace data {
class DataSet;
}
namespace db {
class Session;
}
namespace framework {
class QueryDataSet;
}

namespace goodsintake {

// A selection of goods-check files ("Выбор файлов товарных транзакций"): the files, the
// payment-code filter while "Код платежа" is ticked (kept in Goodsintake.ini [Select] PayCode,
// empty when it is off) and "Обработать после загрузки".
struct FileSelection {
    std::vector<std::filesystem::path> files;
    std::optional<std::string> payCode;
    bool processNow = false;
};

// Shows the file selection until the person cancels (false) or `load` takes the chosen files
// (true, `chosen` holds the selection). OK without files says so; an error `load` throws is
// shown, and the dialog stays for another choice.
bool SelectAndLoadCheckFiles(QWidget* owner, db::Session* session, const std::string& shema,
                             const std::function<void(const FileSelection&)>& load,
                             FileSelection& chosen);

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

// A check state as the windows show it ("Транзакции не найдены (139)" ...); empty for a state
// without a text.
std::string checkStateText(const std::string& state);
// The same with a data error's reasons (each followed by ";") named after it: "Ошибка данных:
// Некорректная цена товара; Некорректное количество".
std::string checkStateText(const std::string& state, const std::string& reasons);

// The values of `keyField` of the rows marked in RCHECK, in the list's order; the current row's
// alone when none is marked.
std::vector<std::string> markedOrCurrent(const data::DataSet& ds, const char* keyField);

// The goods lines of the current head: `lines` read again with its parameter `param` set to the
// head's `key` (an empty text without a head).
void followHead(const data::DataSet& heads, framework::QueryDataSet& lines, const char* key = "ID",
                const char* param = "ID");

// The unit and VAT editor of a compiled goods line ("Редактирование ед. изм. и НДС"): a unit of
// at most 10 characters, a VAT rate from 0 to 99. True on OK with the edited values.
bool EditGoodsLine(QWidget* owner, db::Session* session, const std::string& shema,
                   std::string& unit, double& vat);

}  // namespace goodsintake
