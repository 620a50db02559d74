/*
 * Gathers the objects of a window that bear text and passes their texts, cut into pieces, through
 * a callback. AddComponents walks the object tree by its flags, asks the exclusion set and the
 * filter about what it meets, and makes an item for each accepted object the registry has a
 * translator for. Translate then goes through the items, and each wrapper is given TranslateItem
 * as the function for its texts. TranslateItem cuts a text into lines, and TranslateItemText cuts
 * a line into parts and puts the translated pieces together again. Collecting must come before
 * Translate, which sees only the items already added.
 */
#include "widgets/TLang.h"

#include "widgets/TComponentExt.h"
#include "widgets/TranslatorRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>

namespace widgets {
namespace {

const QString kPartSeparator = QStringLiteral(" | ");

bool isQtInternal(const QObject* o) { return o->objectName().startsWith(QLatin1String("qt_")); }

// Counts the space and the control characters below it, such as tab; a no-break space (160) is
// text.
bool isBlank(QChar c) { return c.unicode() <= 32; }

// The containers whose refusal keeps a menu item or action out: the menus it stands in, and for
// a menu's own action the menu and the menus that hold it.
QList<QObject*> containersOf(QObject* o) {
    QList<QObject*> result;
    QAction* action = qobject_cast<QAction*>(o);
    // A menu stands in other menus through its menuAction, so the search for its containers starts
    // from that action.
    if (auto* menu = qobject_cast<QMenu*>(o)) action = menu->menuAction();
    if (!action) return result;
    for (QObject* a : action->associatedObjects())
        if ((qobject_cast<QMenu*>(a) || qobject_cast<QMenuBar*>(a)) && a != o) result.append(a);
    // An action that opens a submenu counts that submenu as a container, so refusing the submenu
    // also keeps out the action that carries its title.
    if (QMenu* sub = action->menu(); sub && sub != o) result.append(sub);
    return result;
}

}  // namespace

TLangItem::TLangItem(TLang* lang, std::unique_ptr<TComponentExt> wrapper, std::uint8_t textFlags)
    : lang_(lang), wrapper_(std::move(wrapper)), textFlags_(textFlags) {}

TLangItem::~TLangItem() = default;

QObject* TLangItem::component() const { return wrapper_->component(); }

TLang::TLang(const TranslatorRegistry* registry)
    : registry_(registry ? registry : &TranslatorRegistry::standard()) {}

TLang::~TLang() = default;

int TLang::IndexOf(const QObject* Component) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->component() == Component) return int(i);
    return -1;
}

TLangItem* TLang::AddComponent(QObject* Component) {
    if (!Component) return nullptr;
    if (!AllowDuplicates && IndexOf(Component) >= 0) return nullptr;
    const TranslatorRegistry::Entry* entry = registry_->find(Component);
    if (!entry) return nullptr;
    items_.push_back(std::make_unique<TLangItem>(this, entry->create(Component), entry->textFlags));
    return items_.back().get();
}

TLangItem* TLang::AddComponents(QObject* Component, const QSet<QObject*>& Exclude,
                                std::uint8_t Flags) {
    // Refusals are remembered for this one call and shared by its whole recursion; the next call
    // asks the filter afresh.
    QSet<const QObject*> refusedSet;
    return collect(Component, Exclude, Flags, refusedSet);
}

// The filter is not asked about an object in `exclude` or one refused before. Acceptance is not
// remembered, so the filter may be asked about the same object again and must answer consistently.
// It can also change `flags`, which alters how collect goes on from that object.
bool TLang::refused(QObject* component, const QSet<QObject*>& exclude, std::uint8_t& flags,
                    QSet<const QObject*>& refusedSet) {
    if (refusedSet.contains(component)) return true;
    bool out = exclude.contains(component);
    if (!out && OnFilterComponent) OnFilterComponent(component, out, flags);
    if (out) refusedSet.insert(component);
    return out;
}

bool TLang::containerRefused(QObject* component, const QSet<QObject*>& exclude,
                             QSet<const QObject*>& refusedSet, int depth) {
    if (depth > 16) return false;  // menus nest a few levels; this only stops a cycle
    for (QObject* container : containersOf(component)) {
        // Only the verdict on the container matters here; flags the filter sets for it are
        // dropped.
        std::uint8_t ignored = 0;
        if (refused(container, exclude, ignored, refusedSet) ||
            containerRefused(container, exclude, refusedSet, depth + 1))
            return true;
    }
    return false;
}

TLangItem* TLang::collect(QObject* component, const QSet<QObject*>& exclude, std::uint8_t flags,
                          QSet<const QObject*>& refusedSet) {
    if (!component || refused(component, exclude, flags, refusedSet)) return nullptr;
    TLangItem* last = nullptr;
    auto keep = [&last](TLangItem* item) {
        if (item) last = item;
    };
    // Children are collected for themselves, so the "not self" flag must not reach them. The owned
    // flag is dropped because the walk below already goes through all levels, and passing it on
    // would visit deeper objects repeatedly.
    const std::uint8_t inner = flags & ~(kCollectOwned | kCollectNotSelf);

    if (flags & kCollectOwned) {
        // A window owns every object below it; each is filtered on its own, so an excluded panel
        // does not take the buttons on it along. Widgets that cover their children keep them.
        std::function<void(QObject*)> walk = [&](QObject* parent) {
            if (registry_->coversChildren(parent)) return;
            for (QObject* child : parent->children()) {
                if (!isQtInternal(child)) keep(collect(child, exclude, inner, refusedSet));
                walk(child);
            }
        };
        walk(component);
    }
    if (flags & kCollectChildren) {
        std::function<void(QObject*)> visit = [&](QObject* parent) {
            if (registry_->coversChildren(parent)) return;
            QList<QObject*> children = parent->children();
            // Menus and toolbars can show actions that are owned elsewhere, for instance by the
            // window. Those are added to the children, without listing an action twice.
            if (qobject_cast<QMenu*>(parent) || qobject_cast<QMenuBar*>(parent) ||
                qobject_cast<QToolBar*>(parent))
                for (QAction* a : static_cast<QWidget*>(parent)->actions())
                    if (!children.contains(a)) children.append(a);
            for (QObject* child : children) {
                if (isQtInternal(child))
                    visit(child);  // Qt's inner containers (a tab widget's page stack) are see-through
                else
                    keep(collect(child, exclude, inner | kCollectChildren, refusedSet));
            }
        };
        visit(component);
    }
    // The component comes after its descendants, so when it is added it is also the item returned.
    if (!(flags & kCollectNotSelf) && !containerRefused(component, exclude, refusedSet, 0))
        keep(AddComponent(component));
    return last;
}

void TLang::Translate() {
    for (auto& item : items_) {
        TLangItem& it = *item;
        it.wrapper()->Translate([this, &it](const QString& text) { return TranslateItem(it, text); });
        if (OnItemTranslated) OnItemTranslated(*this, it);
    }
}

QString TLang::TranslateItem(TLangItem& item, const QString& text) {
    if (text.trimmed().isEmpty()) return text;
    // "\r\n" stands first so that it counts as one break, not two. The lines are joined with "\n"
    // afterwards, so "a\r\nb" comes back as "a\nb".
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = (item.textFlags() & kTextLines) ? text.split(lineBreak)
                                                              : QStringList{text};
    if (lines.size() == 1 && item.component() && lines.front() == item.component()->objectName())
        return text;  // a designer's default caption
    QStringList out;
    for (int i = 0; i < lines.size(); ++i) out.append(TranslateItemText(item, lines[i], i == 0));
    return out.join(QLatin1Char('\n'));
}

// Both branches remove the bar from " | ", but with kTextParts each part is translated alone,
// otherwise the line goes as a whole. "File | Open" gives two calls in the first case and one call
// with "File Open" in the second.
QString TLang::TranslateItemText(TLangItem& item, const QString& line, bool firstLine) {
    const std::uint8_t flags = item.textFlags();
    QStringList pieces;
    if (flags & kTextParts)
        pieces = line.split(kPartSeparator);
    else
        pieces = QStringList{QString(line).replace(kPartSeparator, QStringLiteral(" "))};

    for (int i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        int begin = 0;
        int end = int(piece.size());
        while (begin < end && isBlank(piece[begin])) ++begin;
        while (end > begin && isBlank(piece[end - 1])) --end;
        if (begin == end) continue;  // blanks only: kept as they are
        const QString leading = piece.left(begin);
        const QString trailing = piece.mid(end);
        QString core = piece.mid(begin, end - begin);

        // A piece marked as a comment loses its slashes and skips the callback: "// note" becomes
        // "note".
        if ((flags & kTextComment) && core.startsWith(QLatin1String("//"))) {
            pieces[i] = leading + core.mid(2).trimmed() + trailing;
            continue;
        }
        qsizetype ampPos = -1;
        // Only the first piece of the first line can carry the hot key, and the mark is sought in
        // its first ten characters. "E&xit" is handed over as "Exit" with position 1 kept; a lone
        // "&" is left as text.
        if ((flags & kTextHotKey) && firstLine && i == 0 && core.size() > 1) {
            ampPos = core.left(10).indexOf(QLatin1Char('&'));
            if (ampPos >= 0) core.remove(ampPos, 1);
        }
        if (OnTranslateText) OnTranslateText(*this, item, core);
        // The mark returns to its old position, or to the end when the translation is shorter,
        // since inserting past the end would pad the text with spaces.
        if (ampPos >= 0) core.insert(std::min(ampPos, core.size()), QLatin1Char('&'));
        pieces[i] = leading + core + trailing;
    }
    return pieces.join(QLatin1Char(' '));
}

}  // namespace widgets
