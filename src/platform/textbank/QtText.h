#pragma once

#include "textbank/ComLanguages.h"

#include <QString>

#include <string_view>

// Texts for Qt's widgets: the one conversion of a UTF-8 text to a QString, and a named text of
// the catalogue in the user's language as one. Header-only, for the libraries and modules that
// show widgets (a library without Qt includes it only where it has Qt).
//   button->setText(textbank::qs(textbank::rstrSearch));   label->setText(textbank::qs(name));
namespace textbank {

inline QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

inline QString qs(const NamedText& named) {
    return qs(text(named));
}

}  // namespace textbank
