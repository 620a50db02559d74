/*
 * Files the child objects of its owners by exact class, and keeps groups that each pair one
 * component class with handlers to run on its components. Owners are scanned into the class index
 * first, and groups are then filled from that index, so a new component reaches a group only after
 * both steps. DoScroll walks the groups and calls their handlers. Components may be destroyed at
 * any time: the index holds guarded pointers, while a group watches the destroyed signal to drop
 * its plain ones.
 */
#include "framework/TScrollComponentList.h"

#include "framework/TypeName.h"

#include "core/Error.h"

#include <QObject>

#include <algorithm>

namespace framework {

std::string ComponentClass::name() const { return typeName(*type_); }

TOnComponentsScrollEvent TOnComponentsScrollEvent::function(void (*fn)(QObject*)) {
    TOnComponentsScrollEvent e;
    e.call_ = fn;
    // The identity is a tag plus the raw bytes of the pointer, so two events made from the same
    // function carry equal code_.
    e.code_.assign("function:");
    e.code_.append(reinterpret_cast<const char*>(&fn), sizeof fn);
    return e;
}

// --- TScrollComponentList

TScrollComponentList::TScrollComponentList(QObject* AOwner) { AddOwner(AOwner); }

TScrollComponentList::~TScrollComponentList() {
    while (!groups_.empty()) delete groups_.back();  // a group leaves the list as it goes
}

bool TScrollComponentList::isFiled(const QObject* component) const {
    // typeid gives the object's actual class, not QObject. The index has one entry per class, so
    // the first match settles the answer.
    const std::type_index type(typeid(*component));
    for (const auto& filed : classIndex_)
        if (filed.type == type)
            return std::any_of(filed.components.begin(), filed.components.end(),
                               [component](const QPointer<QObject>& c) { return c == component; });
    return false;
}

void TScrollComponentList::scan(QObject* owner) {
    // findChildren goes down through the children of children but leaves out the owner itself.
    for (QObject* component : owner->findChildren<QObject*>())
        if (!isFiled(component)) RegisterComponent(component);
}

void TScrollComponentList::AddOwner(QObject* owner) {
    if (!owner) return;
    // An owner already listed is not scanned again here; Refresh does that.
    if (std::find(owners_.begin(), owners_.end(), owner) != owners_.end()) return;
    owners_.emplace_back(owner);
    scan(owner);
    for (TScrollComponent* group : groups_) FillGroup(group);
}

// Files the component in the index only; groups get it at the next FillGroup, for instance through
// Refresh. Call it on a fully constructed object, because inside a base constructor typeid still
// names the base class.
void TScrollComponentList::RegisterComponent(QObject* component) {
    if (!component) return;
    const std::type_index type(typeid(*component));
    auto it = std::find_if(classIndex_.begin(), classIndex_.end(),
                           [&](const FiledClass& f) { return f.type == type; });
    if (it == classIndex_.end()) it = classIndex_.insert(classIndex_.end(), FiledClass{type, {}});
    // Entries of destroyed components are dropped as new ones are filed.
    std::erase_if(it->components, [](const QPointer<QObject>& c) { return c.isNull(); });
    if (std::find(it->components.begin(), it->components.end(), component) == it->components.end())
        it->components.emplace_back(component);
}

// Appends the matching components to the group; AddComponent ignores those already there, so
// repeated filling neither duplicates nor reorders. A class whose filed components are all
// destroyed is passed over, as there is no object left to test.
void TScrollComponentList::FillGroup(TScrollComponent* group) {
    for (const auto& filed : classIndex_) {
        // One live component answers for its whole class: they share the exact class.
        auto live = std::find_if(filed.components.begin(), filed.components.end(),
                                 [](const QPointer<QObject>& c) { return !c.isNull(); });
        if (live == filed.components.end() || !group->componentClass().isBaseOf(*live)) continue;
        for (const auto& component : filed.components)
            if (component) group->AddComponent(component);
    }
}

// Compares exact classes, not inheritance. A QWidget group does not answer for QPushButton, so
// both groups can exist, and a button then belongs to both and is fired in each.
int TScrollComponentList::IndexOfClass(const ComponentClass& cls) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i]->componentClass().type() == cls.type()) return int(i);
    return -1;
}

// Takes the pointer out without deleting it; the group's destructor calls this.
void TScrollComponentList::RemoveGroup(TScrollComponent* group) { std::erase(groups_, group); }

TScrollComponent* TScrollComponentList::AddEvent(const ComponentClass& cls,
                                                 const TOnComponentsScrollEvent& handler) {
    const int index = IndexOfClass(cls);
    // The new group enters groups_ in its own constructor, and from then on the list's destructor
    // deletes it.
    TScrollComponent* group = index >= 0 ? groups_[std::size_t(index)] : new TScrollComponent(this, cls);
    group->AddEvent(handler);
    return group;
}

void TScrollComponentList::RemoveEvent(const ComponentClass& cls,
                                       const TOnComponentsScrollEvent& handler) {
    const int index = IndexOfClass(cls);
    // The group stays in the list even when its last handler goes; FireAll then returns at once.
    if (index >= 0) groups_[std::size_t(index)]->RemoveEvent(handler);
}

// Dead owners are dropped first because scan dereferences its argument, and scanning comes before
// filling because groups see only what is in the index.
void TScrollComponentList::Refresh() {
    std::erase_if(owners_, [](const QPointer<QObject>& o) { return o.isNull(); });
    for (const auto& owner : owners_) scan(owner);
    // A group keeps what it holds (destroyed components have left already) and appends what is
    // new, so callers find the new components at the positions from the old count on, whatever
    // their class.
    for (TScrollComponent* group : groups_) FillGroup(group);
}

void TScrollComponentList::DoScroll() {
    if (OnBeforeScroll) OnBeforeScroll(*this);
    // Taken after OnBeforeScroll, so a group added there takes part, while one added by a handler
    // during the walk waits for the next DoScroll.
    const auto groups = groups_;  // a handler may remove a group
    for (TScrollComponent* group : groups)
        if (std::find(groups_.begin(), groups_.end(), group) != groups_.end()) group->FireAll();
    if (OnAfterScroll) OnAfterScroll(*this);
}

// --- TScrollComponent

namespace {

const TScrollComponentList& requireList(const TScrollComponentList* list) {
    if (!list) throw core::InternalError("TScrollComponent.Create", "AScrollList = nil");
    return *list;
}

}  // namespace

TScrollComponent::TScrollComponent(TScrollComponentList* AScrollList, ComponentClass cls)
    : AScrollList_(AScrollList), class_(std::move(cls)) {
    // Both checks come before the group is entered in the list, so a refused creation leaves the
    // list as it was. A class may have only one group, since IndexOfClass returns the first match.
    if (requireList(AScrollList).IndexOfClass(class_) >= 0)
        throw core::InternalError("TScrollComponent.Create", "components of Class \"" +
                                                                 class_.name() + "\" Is already added");
    AScrollList_->groups_.push_back(this);
    AScrollList_->FillGroup(this);
}

TScrollComponent::~TScrollComponent() {
    AScrollList_->RemoveGroup(this);
    clear();
}

void TScrollComponent::checkClass(const char* operation, const QObject* component) const {
    if (!component || !class_.isBaseOf(component))
        throw core::InternalError(
            std::string("TScrollComponent.") + operation,
            "\"" + (component ? typeName(typeid(*component)) : std::string("nil")) +
                "\" class is not inherited \"" + class_.name() + "\" class");
}

void TScrollComponent::AddComponent(QObject* component) {
    checkClass("AddComponent", component);
    if (std::find(components_.begin(), components_.end(), component) != components_.end()) return;
    // components_ and watchers_ run in parallel: the connection at position i watches the
    // component at position i. Whatever adds or removes in one must do the same in the other.
    components_.push_back(component);
    // The lambda holds this group and the connection has no context object, so it must be cut
    // before the group dies; clear does that from the destructor.
    watchers_.push_back(QObject::connect(component, &QObject::destroyed,
                                         [this, component] { componentGone(component); }));
}

void TScrollComponent::DelComponent(QObject* component) {
    checkClass("DelComponent", component);
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return;
    const auto index = std::size_t(it - components_.begin());
    // Disconnected before the erase, while the index still leads to this component's watcher.
    // Removing the second of three shifts the third to index 1 in both vectors.
    QObject::disconnect(watchers_[index]);
    components_.erase(it);
    watchers_.erase(watchers_.begin() + std::ptrdiff_t(index));
}

// Runs from the destroyed signal, when the object is already reduced to a plain QObject. The class
// check of DelComponent would fail on it, so the entry is found by address alone.
void TScrollComponent::componentGone(QObject* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return;
    const auto index = it - components_.begin();
    components_.erase(it);
    watchers_.erase(watchers_.begin() + index);
}

void TScrollComponent::clear() {
    for (auto& watcher : watchers_) QObject::disconnect(watcher);
    watchers_.clear();
    components_.clear();
}

int TScrollComponent::IndexOfEvent(const TOnComponentsScrollEvent& handler) const {
    for (std::size_t i = 0; i < handlers_.size(); ++i)
        if (handlers_[i].sameCode(handler)) return int(i);
    return -1;
}

void TScrollComponent::AddEvent(const TOnComponentsScrollEvent& handler) {
    // A handler is kept once, so adding it twice does not make it run twice per component.
    if (IndexOfEvent(handler) < 0) handlers_.push_back(handler);
}

void TScrollComponent::RemoveEvent(const TOnComponentsScrollEvent& handler) {
    const int index = IndexOfEvent(handler);
    if (index >= 0) handlers_.erase(handlers_.begin() + index);
}

void TScrollComponent::FireAll() {
    if (components_.empty() || handlers_.empty()) return;
    // Handlers may destroy components: walk a guarded copy.
    std::vector<QPointer<QObject>> components(components_.begin(), components_.end());
    // Changes to the handlers during the walk take effect at the next firing: one removed
    // meanwhile is still called for the remaining components.
    const auto handlers = handlers_;
    // One component gets its handlers in the order they were added before the next component's
    // turn: A1, A2, B1, B2. The guard is tested before each call because the previous handler may
    // have destroyed the component.
    for (const auto& component : components)
        for (const auto& handler : handlers)
            if (component) CallHandler(component, handler);
}

// Runs the given handler over the present components whether or not it was added to the group, and
// leaves the group's own handlers alone.
void TScrollComponent::FireEvent(const TOnComponentsScrollEvent& handler) {
    std::vector<QPointer<QObject>> components(components_.begin(), components_.end());
    for (const auto& component : components)
        if (component) CallHandler(component, handler);
}

void TScrollComponent::CallHandler(QObject* component, const TOnComponentsScrollEvent& handler) {
    if (handler && component) handler(component);
}

}  // namespace framework
