#pragma once

#include "textbank/textbank_export.h"

namespace core {
struct FormatSettings;
}

namespace textbank {

// The formats values are shown and typed in: the user's locale, except that a C or POSIX
// locale (or none), which has no national conventions, gives way to the formats of the
// interface's language (Russian for a Russian or unknown language, else English), so dates read
// 03.09.2023 in a Russian interface whatever the machine was set up with.
TEXTBANK_EXPORT const core::FormatSettings& displayFormats();

// True when the user's locale (LC_ALL, LC_NUMERIC, LANG, the first one set) is C, POSIX or
// missing.
TEXTBANK_EXPORT bool neutralLocale();

}  // namespace textbank
