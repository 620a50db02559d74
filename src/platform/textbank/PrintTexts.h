#pragma once

#include "textbank/NamedText.h"

namespace textbank {

// The printer would not start a document (the print path of the page previews and page files).
inline constexpr NamedText rstrPrvPrinterNotStarted =
    appText("rstrPrvPrinterNotStarted", "Принтер не может начать печать",
            "The printer cannot start printing");

}  // namespace textbank
