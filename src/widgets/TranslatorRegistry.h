#pragma once

#include "widgets/widgets_export.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace widgets {

class TComponentExt;

// Which translator serves which component. Entries are tried in order; the first that supports a
// component wins, so more specific widget classes come first. Other libraries add translators for
// their own widgets with add() (placed before the standard ones).
//
//   auto& registry = widgets::TranslatorRegistry::standard();
//   registry.add({"TEditPanel", [](const QObject* o) { return dynamic_cast<const TEditPanel*>(o); },
//                 [](QObject* o) { return std::make_unique<EditPanelExt>(o); }, 8 | 16 | 32});
class WIDGETS_EXPORT TranslatorRegistry {
public:
    struct Entry {
        std::string name;
        std::function<bool(const QObject*)> supports;
        std::function<std::unique_ptr<TComponentExt>(QObject*)> create;
        std::uint8_t textFlags = 0;  // TextFlag values
        // The widget's inner widgets are its own business (a combo box's line edit, a table's
        // header): a form's pass does not visit them.
        bool coversChildren = false;
    };

    // The process-wide registry with the translators of the standard widgets.
    static TranslatorRegistry& standard();

    // Adds an entry in front of those already there.
    void add(Entry entry);
    // The first entry that supports the component; null when none does.
    const Entry* find(const QObject* component) const;

    // Marks a widget whose children belong to it, as if it had a covering entry.
    static void setCoversChildren(QObject* widget, bool covers = true);
    bool coversChildren(const QObject* component) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace widgets
