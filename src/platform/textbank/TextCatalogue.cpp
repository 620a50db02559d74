/*
 * Expands the text lists twice, first into the constants themselves and then into an array of
 * their addresses. The first lookup builds a hash index over that array, by name and by kind with
 * Russian text. Lookups return pointers to the constants, valid for the whole run and not to be
 * freed, or null when nothing matches.
 */
#include "textbank/TextCatalogue.h"

#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/FrameworkResources.h"
#include "textbank/GridResources.h"
#include "textbank/InvoicekitResources.h"
#include "textbank/PickerResources.h"
#include "textbank/SheetshowResources.h"

#include <array>
#include <string>
#include <unordered_map>

namespace textbank {

// The included headers declare these names extern; without that, a const at namespace scope would
// be private to this file. #name makes the resource name equal the identifier.
#define TEXTBANK_TEXT(name, placeholders, russian, english) \
    const NamedText name{#name, TextKind::Application, placeholders, russian, english};
#include "textbank/ComResources.inc"
#include "textbank/DialogkitResources.inc"
#include "textbank/FrameworkResources.inc"
#include "textbank/GridResources.inc"
#include "textbank/InvoicekitResources.inc"
#include "textbank/PickerResources.inc"
#include "textbank/SheetshowResources.inc"
#undef TEXTBANK_TEXT
#define TEXTBANK_TEXT(name, placeholders, russian, english) \
    const NamedText name{#name, TextKind::Report, placeholders, russian, english};
#include "textbank/ComRepResources.inc"
#undef TEXTBANK_TEXT

namespace {

// A plain array: std::array's deduction from some thousand elements nests deeper than clang
// parses.
#define TEXTBANK_TEXT(name, placeholders, russian, english) &name,
// A list defined above must also be included here, or its texts exist but no lookup finds them.
const NamedText* const kAll[] = {
#include "textbank/ComRepResources.inc"
#include "textbank/ComResources.inc"
#include "textbank/DialogkitResources.inc"
#include "textbank/FrameworkResources.inc"
#include "textbank/GridResources.inc"
#include "textbank/InvoicekitResources.inc"
#include "textbank/PickerResources.inc"
#include "textbank/SheetshowResources.inc"
};
#undef TEXTBANK_TEXT

struct Index {
    // The views point at the constants' string literals, so nothing is copied; byRussian needs
    // strings of its own because its keys are composed.
    std::unordered_map<std::string_view, const NamedText*> byName;
    std::unordered_map<std::string, const NamedText*> byRussian;  // key: kind digit + text

    Index() {
        for (const NamedText* t : kAll) {
            byName.emplace(t->name, t);
            byRussian.emplace(key(t->kind, t->russian), t);  // the first of equal texts wins
        }
    }
    static std::string key(TextKind kind, std::string_view russian) {
        // The prefix keeps the kinds apart: "Поиск" is stored as "aПоиск" for the application and
        // "rПоиск" for reports.
        std::string k(1, kind == TextKind::Application ? 'a' : 'r');
        k.append(russian);
        return k;
    }
};

const Index& index() {
    // Built once, on first use, even when several threads arrive together.
    static const Index instance;
    return instance;
}

}  // namespace

std::span<const NamedText* const> TextCatalogue::all() { return kAll; }

const NamedText* TextCatalogue::findByName(std::string_view name) {
    const auto& map = index().byName;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

const NamedText* TextCatalogue::findByRussian(TextKind kind, std::string_view russian) {
    const auto& map = index().byRussian;
    // When one kind has equal Russian texts, list order decides: an entry from ComResources.inc
    // wins over one from PickerResources.inc.
    auto it = map.find(Index::key(kind, russian));
    return it == map.end() ? nullptr : it->second;
}

}  // namespace textbank
