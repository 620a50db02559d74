#pragma once

#include <string>

class QWidget;

namespace db {
class Session;
}

namespace goodsintake {

// The goods base window ("Товарная база"): the goods with their code, name, unit, VAT, type and
// country, marked in the window. With `canEdit` a good is edited ("Редактировать товар" or a
// double click; an unchanged good is not written), a goods file is loaded ("Загрузить из
// файла": read whole, then every good in one operation, known goods updated when asked), and
// the marked goods' lines in the goods transactions of a period take their values ("Обновить
// товарные транзакции"). Shown modally; its changes are the opener's operation.
void ShowGoodsBase(QWidget* owner, db::Session* session, const std::string& shema, bool canEdit);

}  // namespace goodsintake
