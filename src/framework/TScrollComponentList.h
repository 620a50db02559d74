#pragma once

#include "framework/framework_export.h"

#include <QMetaObject>
#include <QPointer>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

class QObject;

namespace framework {

class TScrollComponent;

// A class of components: its exact identity, its name, and the test "is this object of the class
// or of a class derived from it".
class FRAMEWORK_EXPORT ComponentClass {
public:
    template <class T>
    static ComponentClass of() {
        return ComponentClass(typeid(T), [](const QObject* o) { return dynamic_cast<const T*>(o) != nullptr; });
    }
    std::type_index type() const { return std::type_index(*type_); }
    std::string name() const;
    bool isBaseOf(const QObject* object) const { return isA_(object); }

private:
    ComponentClass(const std::type_info& type, std::function<bool(const QObject*)> isA)
        : type_(&type), isA_(std::move(isA)) {}
    const std::type_info* type_;
    std::function<bool(const QObject*)> isA_;
};

// A handler run over the components of a group: a method bound to an object, or a function.
// Handlers are identified by their code alone: the same method bound to two objects is one handler.
class FRAMEWORK_EXPORT TOnComponentsScrollEvent {
public:
    TOnComponentsScrollEvent() = default;

    template <class T>
    static TOnComponentsScrollEvent bind(T* object, void (T::*method)(QObject*)) {
        TOnComponentsScrollEvent e;
        e.call_ = [object, method](QObject* c) { (object->*method)(c); };
        e.code_.assign(typeid(T).name());
        e.code_.append(reinterpret_cast<const char*>(&method), sizeof method);
        return e;
    }
    static TOnComponentsScrollEvent function(void (*fn)(QObject*));

    explicit operator bool() const { return bool(call_); }
    void operator()(QObject* component) const { call_(component); }
    bool sameCode(const TOnComponentsScrollEvent& other) const { return code_ == other.code_; }

private:
    std::function<void(QObject*)> call_;
    std::string code_;
};

// The registry of a window's or data module's components by class: it watches owners, files
// every object below them under its exact class, and keeps one group per registered class with
// the components of that class or a derived one and the handlers to run over them.
//
//   framework::TScrollComponentList registry(form);
//   registry.AddEvent(ComponentClass::of<QTableView>(),
//                     TOnComponentsScrollEvent::bind(form, &MyForm::setUpGrid));
//   registry.DoScroll();   // setUpGrid(grid) for every table view of the form
class FRAMEWORK_EXPORT TScrollComponentList {
public:
    explicit TScrollComponentList(QObject* AOwner = nullptr);
    ~TScrollComponentList();
    TScrollComponentList(const TScrollComponentList&) = delete;
    TScrollComponentList& operator=(const TScrollComponentList&) = delete;

    // Watches an owner: files every object below it and fills every group. Nothing for null or an
    // owner already watched.
    void AddOwner(QObject* owner);
    void RegisterComponent(QObject* component);
    // Adds to the group every filed component of its class or a derived one that it lacks.
    void FillGroup(TScrollComponent* group);
    int IndexOfClass(const ComponentClass& cls) const;
    // Takes the group out of the list without destroying it.
    void RemoveGroup(TScrollComponent* group);
    int GroupCount() const { return int(groups_.size()); }
    TScrollComponent* Group(int index) const { return groups_[std::size_t(index)]; }
    // The group of the class (created when missing) gets the handler; returns the group.
    TScrollComponent* AddEvent(const ComponentClass& cls, const TOnComponentsScrollEvent& handler);
    void RemoveEvent(const ComponentClass& cls, const TOnComponentsScrollEvent& handler);
    // Files the objects added below the owners since they were scanned and adds them to their
    // groups: the new components of a group sit at the positions from its old Count on.
    void Refresh();
    // Every group's handlers over its components, between the two notifications.
    void DoScroll();

    std::function<void(TScrollComponentList&)> OnBeforeScroll;
    std::function<void(TScrollComponentList&)> OnAfterScroll;

private:
    friend class TScrollComponent;
    struct FiledClass {
        std::type_index type;
        std::vector<QPointer<QObject>> components;
    };
    bool isFiled(const QObject* component) const;
    void scan(QObject* owner);

    std::vector<FiledClass> classIndex_;
    std::vector<QPointer<QObject>> owners_;
    std::vector<TScrollComponent*> groups_;  // owned
};

// One group of a registry: the components of one class and the handlers run over them.
class FRAMEWORK_EXPORT TScrollComponent {
public:
    // Joins the registry's groups (which owns it from then on) and fills itself. Throws
    // core::InternalError without a registry or when the registry has a group of the class.
    TScrollComponent(TScrollComponentList* AScrollList, ComponentClass cls);
    virtual ~TScrollComponent();
    TScrollComponent(const TScrollComponent&) = delete;
    TScrollComponent& operator=(const TScrollComponent&) = delete;

    const ComponentClass& componentClass() const { return class_; }
    // Throws core::InternalError for a component not of the group's class.
    void AddComponent(QObject* component);
    void DelComponent(QObject* component);
    int IndexOfEvent(const TOnComponentsScrollEvent& handler) const;
    void AddEvent(const TOnComponentsScrollEvent& handler);
    void RemoveEvent(const TOnComponentsScrollEvent& handler);
    void FireAll();
    void FireEvent(const TOnComponentsScrollEvent& handler);
    void CallHandler(QObject* component, const TOnComponentsScrollEvent& handler);
    int Count() const { return int(components_.size()); }
    QObject* GetComponent(int index) const { return components_[std::size_t(index)]; }
    int HandlerCount() const { return int(handlers_.size()); }

private:
    friend class TScrollComponentList;
    void checkClass(const char* operation, const QObject* component) const;
    void componentGone(QObject* component);
    void clear();

    TScrollComponentList* AScrollList_;
    ComponentClass class_;
    std::vector<QObject*> components_;
    // Parallel to components_: the watch on each component's destruction, which takes the
    // component out of the group.
    std::vector<QMetaObject::Connection> watchers_;
    std::vector<TOnComponentsScrollEvent> handlers_;
};

}  // namespace framework
