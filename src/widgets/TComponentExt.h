#pragma once

#include "widgets/widgets_export.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QObject;

namespace widgets {

// How a text of a component is cut before its pieces are translated.
enum TextFlag : std::uint8_t {
    kTextLines = 1,       // several lines, translated line by line (memos)
    kTextParts = 2,       // " | " separates parts translated one by one (memos, labels)
    kTextComment = 8,     // a piece beginning with "//" is shown without it and not translated
    kTextDefault = 16,    // always set; no effect of its own
    kTextHotKey = 32,     // an "&" among the first ten characters keeps its place (not in edits)
};

// Translates one whole text of the component with the item's flags; see TLang::TranslateItem.
using TextRequest = std::function<QString(const QString&)>;

// The translator of one component: it knows which texts a widget class shows and sets them back
// through the widget's own setters. One class per kind of widget, chosen by TranslatorRegistry.
class WIDGETS_EXPORT TComponentExt {
public:
    explicit TComponentExt(QObject* component);
    virtual ~TComponentExt();
    TComponentExt(const TComponentExt&) = delete;
    TComponentExt& operator=(const TComponentExt&) = delete;

    // Null once the component is gone.
    QObject* component() const { return component_; }
    // The component's tag when it was wrapped (ComponentTag.h).
    int tag() const { return tag_; }
    // Whether the component's main text is to be translated (its hint always is).
    bool translatesMainText() const;

    // The component's main text; empty when it has none.
    virtual QString GetText() const;
    // Puts the translations of the component's texts into it.
    virtual void Translate(const TextRequest& translate) = 0;

private:
    QPointer<QObject> component_;
    int tag_;
};

}  // namespace widgets
