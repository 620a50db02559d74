#pragma once

#include <string>

class QWidget;

namespace db {
class Session;
}

namespace goodsintake {

// The services window: the network's services with their goods-import load flag ("Загружать").
// With `canEdit` a click on the flag, the Space key or the three commands ("Выделить все",
// "Снять выделение", "Инвертировать выделение") switch it, one dedicated update of the flag per
// service; without it the list is read-only. Shown modally; its changes are the opener's
// operation.
void ShowServicesWindow(QWidget* owner, db::Session* session, const std::string& shema,
                        bool canEdit);

}  // namespace goodsintake
