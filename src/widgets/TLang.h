#pragma once

#include "widgets/widgets_export.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace widgets {

class TComponentExt;
class TLang;
class TranslatorRegistry;

// How TLang::AddComponents walks from a component.
enum CollectFlag : std::uint8_t {
    kCollectOwned = 1,     // every object the component owns (all its descendants), each on its own
    kCollectChildren = 2,  // the child widgets, actions and menu items, a refused one with its subtree
    kCollectNotSelf = 4,   // the component itself is not added
};

// One text-bearing component of a translation run, with its translator and text flags.
class WIDGETS_EXPORT TLangItem {
public:
    TLangItem(TLang* lang, std::unique_ptr<TComponentExt> wrapper, std::uint8_t textFlags);
    ~TLangItem();

    TLang* lang() const { return lang_; }
    TComponentExt* wrapper() const { return wrapper_.get(); }
    QObject* component() const;
    std::uint8_t textFlags() const { return textFlags_; }

private:
    TLang* lang_;
    std::unique_ptr<TComponentExt> wrapper_;
    std::uint8_t textFlags_;
};

// One translation run over the components of a window: collect the text-bearing components, then
// cut each text into pieces (lines, " | " parts, blanks, "//" comments, the hot-key "&"), hand every
// piece to OnTranslateText and put the results back through each widget's own setters. It knows
// no language.
//
//   widgets::TLang run;
//   run.OnTranslateText = [](TLang&, TLangItem&, QString& s) { s = lookUp(s); };
//   run.AddComponents(form, {}, widgets::kCollectOwned);
//   run.Translate();
class WIDGETS_EXPORT TLang {
public:
    using TranslateTextHandler = std::function<void(TLang&, TLangItem&, QString&)>;
    using FilterHandler = std::function<void(QObject*, bool& exclude, std::uint8_t& flags)>;
    using ItemHandler = std::function<void(TLang&, TLangItem&)>;

    // The registry must outlive the run.
    explicit TLang(const TranslatorRegistry* registry = nullptr);
    ~TLang();
    TLang(const TLang&) = delete;
    TLang& operator=(const TLang&) = delete;

    TranslateTextHandler OnTranslateText;
    FilterHandler OnFilterComponent;
    ItemHandler OnItemTranslated;
    // Add a component without looking for an item of it first.
    bool AllowDuplicates = false;

    // Collects from Component by Flags (CollectFlag), leaving out what Exclude holds; the result
    // is the last item added (null when none was).
    TLangItem* AddComponents(QObject* Component, const QSet<QObject*>& Exclude, std::uint8_t Flags);
    // An item for the component; null when it has one already (unless AllowDuplicates) or when
    // no translator serves it.
    TLangItem* AddComponent(QObject* Component);
    int IndexOf(const QObject* Component) const;
    int Count() const { return int(items_.size()); }
    TLangItem* Item(int index) const { return items_[std::size_t(index)].get(); }

    // Translates every item in the order they were added. An error of a callback ends the run.
    void Translate();
    // One whole text of an item, cut and translated by the item's flags.
    QString TranslateItem(TLangItem& item, const QString& text);

private:
    TLangItem* collect(QObject* component, const QSet<QObject*>& exclude, std::uint8_t flags,
                       QSet<const QObject*>& refused);
    bool refused(QObject* component, const QSet<QObject*>& exclude, std::uint8_t& flags,
                 QSet<const QObject*>& refusedSet);
    bool containerRefused(QObject* component, const QSet<QObject*>& exclude,
                          QSet<const QObject*>& refusedSet, int depth);
    QString TranslateItemText(TLangItem& item, const QString& line, bool firstLine);

    const TranslatorRegistry* registry_;
    std::vector<std::unique_ptr<TLangItem>> items_;
};

}  // namespace widgets
