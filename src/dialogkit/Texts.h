#pragma once

#include "textbank/ComLanguages.h"

#include <QString>

namespace dialogkit {

// A named text of the catalogue in the user's language, for a widget.
inline QString qs(const textbank::NamedText& named) {
    return QString::fromStdString(textbank::text(named));
}

}  // namespace dialogkit
