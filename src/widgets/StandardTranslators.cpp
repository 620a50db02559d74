// The translators of Qt's standard widgets and the registry that chooses among them.
#include "widgets/TranslatorRegistry.h"

#include "widgets/TComponentExt.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVariant>

namespace widgets {
namespace {

constexpr const char* kCoversChildrenProperty = "tessCoversChildren";

template <class W>
bool is(const QObject* o) {
    return qobject_cast<const W*>(o) != nullptr;
}

void translateToolTip(QWidget* w, const TextRequest& translate) {
    const QString tip = w->toolTip();
    if (tip.isEmpty()) return;
    const QString t = translate(tip);
    if (t != tip) w->setToolTip(t);
}

// The tab widget that shows `page` as one of its pages, and the page's index there.
QTabWidget* tabWidgetOf(const QWidget* page, int* index) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs) return nullptr;
    *index = tabs->indexOf(const_cast<QWidget*>(page));
    return *index >= 0 ? tabs : nullptr;
}

// Any widget: its hint, and the caption it shows as a window, group box, dock or tab page.
class TConrolTxtExt : public TComponentExt {
public:
    using TComponentExt::TComponentExt;

    static bool Supports(const QObject* o) {
        auto* w = qobject_cast<const QWidget*>(o);
        if (!w) return false;
        int index = -1;
        if (QTabWidget* tabs = tabWidgetOf(w, &index)) return tabs->isTabVisible(index);
        return true;
    }

    QString GetText() const override {
        auto* w = qobject_cast<QWidget*>(component());
        if (!w) return {};
        int index = -1;
        if (QTabWidget* tabs = tabWidgetOf(w, &index)) return tabs->tabText(index);
        if (auto* box = qobject_cast<QGroupBox*>(w)) return box->title();
        if (w->isWindow() || is<QDockWidget>(w) || is<QToolBar>(w)) return w->windowTitle();
        return {};
    }

    void Translate(const TextRequest& translate) override {
        auto* w = qobject_cast<QWidget*>(component());
        if (!w) return;
        translateToolTip(w, translate);
        const QString text = GetText();
        if (text.isEmpty() || !translatesMainText()) return;
        setText(w, translate(text));
    }

private:
    static void setText(QWidget* w, const QString& text) {
        int index = -1;
        if (QTabWidget* tabs = tabWidgetOf(w, &index))
            tabs->setTabText(index, text);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            box->setTitle(text);
        else
            w->setWindowTitle(text);
    }
};

// Widgets with one text of their own behind text()/setText(): labels, buttons, line edits.
template <class W>
class TextWidgetExt : public TComponentExt {
public:
    using TComponentExt::TComponentExt;
    QString GetText() const override {
        auto* w = qobject_cast<W*>(component());
        return w ? w->text() : QString();
    }
    void Translate(const TextRequest& translate) override {
        auto* w = qobject_cast<W*>(component());
        if (!w) return;
        translateToolTip(w, translate);
        const QString text = w->text();
        if (!text.isEmpty() && translatesMainText()) w->setText(translate(text));
    }
};
using TCustomLabelExt = TextWidgetExt<QLabel>;
using TButtonControlExt = TextWidgetExt<QAbstractButton>;
using TCustomEditExt = TextWidgetExt<QLineEdit>;

// Memos: the whole text, cut into lines by the item's flags.
class TCustomMemoExt : public TComponentExt {
public:
    using TComponentExt::TComponentExt;
    QString GetText() const override {
        if (auto* p = qobject_cast<QPlainTextEdit*>(component())) return p->toPlainText();
        if (auto* t = qobject_cast<QTextEdit*>(component())) return t->toPlainText();
        return {};
    }
    void Translate(const TextRequest& translate) override {
        auto* w = qobject_cast<QWidget*>(component());
        if (!w) return;
        translateToolTip(w, translate);
        const QString text = GetText();
        if (text.isEmpty() || !translatesMainText()) return;
        const QString t = translate(text);
        if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            p->setPlainText(t);
        else if (auto* e = qobject_cast<QTextEdit*>(w))
            e->setPlainText(t);
    }
};

// Combo boxes: the edited text of an editable one, then every item in place; setItemText keeps
// the current index.
class TCustomComboBoxExt : public TComponentExt {
public:
    using TComponentExt::TComponentExt;
    QString GetText() const override {
        auto* c = qobject_cast<QComboBox*>(component());
        return c ? c->currentText() : QString();
    }
    void Translate(const TextRequest& translate) override {
        auto* c = qobject_cast<QComboBox*>(component());
        if (!c) return;
        translateToolTip(c, translate);
        if (!translatesMainText()) return;
        const QString edited = c->isEditable() ? c->currentText() : QString();
        for (int i = 0; i < c->count(); ++i) c->setItemText(i, translate(c->itemText(i)));
        if (!edited.isEmpty()) c->setEditText(translate(edited));
    }
};

class TCustomListBoxExt : public TComponentExt {
public:
    using TComponentExt::TComponentExt;
    void Translate(const TextRequest& translate) override {
        auto* list = qobject_cast<QListWidget*>(component());
        if (!list) return;
        translateToolTip(list, translate);
        if (!translatesMainText()) return;
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setText(translate(list->item(i)->text()));
    }
};

// Grids and trees: the column titles of the model's horizontal header. A model that refuses
// setHeaderData (one that takes titles from its own fields) keeps its titles; its fields are
// translated by their own translator.
class ColumnTitlesExt : public TComponentExt {
public:
    using TComponentExt::TComponentExt;
    void Translate(const TextRequest& translate) override {
        auto* view = qobject_cast<QAbstractItemView*>(component());
        if (!view) return;
        translateToolTip(view, translate);
        QAbstractItemModel* model = view->model();
        if (!model || !translatesMainText()) return;
        for (int col = 0; col < model->columnCount(); ++col) {
            const QString title = model->headerData(col, Qt::Horizontal).toString();
            if (title.isEmpty()) continue;
            const QString t = translate(title);
            if (t != title) model->setHeaderData(col, Qt::Horizontal, t);
        }
    }
};

// What QAction::toolTip() answers when no hint was set: the text without its hot-key marks and
// ellipsis. Such a hint is not the action's own and is left alone.
QString derivedToolTip(QString text) {
    text.replace(QLatin1String("..."), QString());
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out.trimmed();
}

// Actions and menu items (a menu's title is the text of its menu action): hint, then text,
// each written only when the translation differs.
class TCustomActionExt : public TComponentExt {
public:
    using TComponentExt::TComponentExt;
    QString GetText() const override {
        auto* a = qobject_cast<QAction*>(component());
        return a ? a->text() : QString();
    }
    void Translate(const TextRequest& translate) override {
        auto* a = qobject_cast<QAction*>(component());
        if (!a) return;
        const QString text = a->text();
        const QString tip = a->toolTip();
        if (!tip.isEmpty() && tip != derivedToolTip(text)) {
            const QString t = translate(tip);
            if (t != tip) a->setToolTip(t);
        }
        if (text.isEmpty() || !translatesMainText()) return;
        const QString t = translate(text);
        if (t != text) a->setText(t);
    }
};

template <class Ext>
std::unique_ptr<TComponentExt> make(QObject* o) {
    return std::make_unique<Ext>(o);
}

constexpr std::uint8_t kPlain = kTextComment | kTextDefault | kTextHotKey;
constexpr std::uint8_t kEdit = kTextComment | kTextDefault;

TranslatorRegistry makeStandard() {
    using E = TranslatorRegistry::Entry;
    const E entries[] = {
        {"TCustomActionExt", is<QAction>, make<TCustomActionExt>, kPlain, false},
        {"TCustomMemoExt", [](const QObject* o) { return is<QPlainTextEdit>(o) || is<QTextEdit>(o); },
         make<TCustomMemoExt>, kEdit | kTextLines | kTextParts, true},
        {"TCustomEditExt", is<QLineEdit>, make<TCustomEditExt>, kEdit, true},
        {"TCustomComboBoxExt", is<QComboBox>, make<TCustomComboBoxExt>, kEdit, true},
        {"TCustomListBoxExt", is<QListWidget>, make<TCustomListBoxExt>, kPlain, true},
        {"ColumnTitlesExt", is<QAbstractItemView>, make<ColumnTitlesExt>, kEdit, true},
        {"TCustomLabelExt", is<QLabel>, make<TCustomLabelExt>, kPlain | kTextParts, false},
        {"TButtonControlExt", is<QAbstractButton>, make<TButtonControlExt>, kPlain, false},
        {"TSpinEditExt", is<QAbstractSpinBox>, make<TConrolTxtExt>, kEdit, true},
        {"TConrolTxtExt", TConrolTxtExt::Supports, make<TConrolTxtExt>, kPlain, false},
    };
    TranslatorRegistry registry;
    // add() puts each entry in front, so the table is added from its end.
    for (auto it = std::rbegin(entries); it != std::rend(entries); ++it) registry.add(*it);
    return registry;
}

}  // namespace

TranslatorRegistry& TranslatorRegistry::standard() {
    static TranslatorRegistry registry = makeStandard();
    return registry;
}

void TranslatorRegistry::add(Entry entry) { entries_.insert(entries_.begin(), std::move(entry)); }

const TranslatorRegistry::Entry* TranslatorRegistry::find(const QObject* component) const {
    if (!component) return nullptr;
    for (const auto& e : entries_)
        if (e.supports(component)) return &e;
    return nullptr;
}

void TranslatorRegistry::setCoversChildren(QObject* widget, bool covers) {
    if (widget) widget->setProperty(kCoversChildrenProperty, covers);
}

bool TranslatorRegistry::coversChildren(const QObject* component) const {
    if (!component) return false;
    if (component->property(kCoversChildrenProperty).toBool()) return true;
    // Only the class decides here: a tab page whose tab is hidden still owns its children.
    for (const auto& e : entries_)
        if (e.supports(component)) return e.coversChildren;
    return false;
}

}  // namespace widgets
