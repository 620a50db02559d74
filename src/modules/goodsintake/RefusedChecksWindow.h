#pragma once

#include <string>

class QWidget;

namespace db {
class Session;
}

namespace goodsintake {

// The refused-checks window: the refused heads with their reasons and the goods lines of the
// current one, filtered by kind of refusal. With `canEdit` the marked heads (or the current one)
// are deleted or, with `canReload` too, sent through the compilation again, whose results the
// result window shows. Shown modally; its changes are the opener's operation.
void ShowRefusedChecks(QWidget* owner, db::Session* session, const std::string& shema,
                       bool canReload, bool canEdit);

}  // namespace goodsintake
