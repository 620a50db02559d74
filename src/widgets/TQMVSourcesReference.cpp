/*
 * Keeps a list of controls and calls each back with the current text source when it is linked or
 * the source changes. A control's own reference field and this list must agree, so
 * AssignSourcesReference and ReAssignSourcesReference change both together, setting the field
 * first. Destruction unlinks what remains.
 */
#include "widgets/TQMVSourcesReference.h"

#include "widgets/IInterfaceQMVSources.h"

#include <algorithm>

namespace widgets {

TQMVSourcesReference::TQMVSourcesReference(QObject* owner) : QObject(owner) {}

TQMVSourcesReference::~TQMVSourcesReference() { ClearLinksSource(); }

void TQMVSourcesReference::SetQMVSources(TQMVSources* sources) {
    if (sources == sources_) return;
    // Stored before the refresh, so a control that asks the reference for its source meanwhile
    // gets the new one.
    sources_ = sources;
    UpdateLinkSources();
}

void TQMVSourcesReference::UpdateLinkSources() {
    // A control may unlink itself while refreshing: iterate over a copy.
    const auto links = links_;
    // The copied entries hold QPointers, so a control destroyed by an earlier refresh reads as
    // null and is skipped.
    for (const auto& link : links)
        if (link.obj && link.intf) link.intf->_UpdateSource(sources_);
}

bool TQMVSourcesReference::isLinked(const QObject* obj) const {
    return std::any_of(links_.begin(), links_.end(),
                       [obj](const Link& l) { return l.obj == obj; });
}

bool TQMVSourcesReference::removeLink(const QObject* obj) {
    auto it = std::find_if(links_.begin(), links_.end(),
                           [obj](const Link& l) { return l.obj == obj; });
    if (it == links_.end()) return false;
    links_.erase(it);
    return true;
}

void TQMVSourcesReference::AddLinkSource(QObject* obj, IInterfaceQMVSources* intf) {
    if (!obj || !intf || isLinked(obj)) return;
    links_.push_back({obj, intf});
    intf->_UpdateSource(sources_);
}

void TQMVSourcesReference::DelLinkSource(QObject* obj, IInterfaceQMVSources* intf, bool update) {
    // Unlinked before it is called back, so isLinked is already false for the control during its
    // refresh.
    removeLink(obj);
    if (!intf) return;
    intf->SetSourcesReference(nullptr);
    if (update) intf->_UpdateSource(nullptr);
}

void TQMVSourcesReference::ClearLinksSource() {
    // Takes the front entry afresh on each pass, since the callbacks may change the list. An entry
    // whose object is gone is just erased, without touching its interface pointer.
    while (!links_.empty()) {
        Link first = links_.front();
        if (first.obj && first.intf)
            DelLinkSource(first.obj, first.intf, true);
        else
            links_.erase(links_.begin());
    }
}

void TQMVSourcesReference::AssignSourcesReference(QObject* obj, IInterfaceQMVSources* intf,
                                                  TQMVSourcesReference*& ref) {
    if (ref == this || !intf) return;
    // The old reference drops the control without refreshing it, as AddLinkSource refreshes it
    // right below.
    if (ref) ref->removeLink(obj);
    ref = this;
    AddLinkSource(obj, intf);
}

void TQMVSourcesReference::ReAssignSourcesReference(QObject* obj, IInterfaceQMVSources* intf,
                                                    TQMVSourcesReference*& ref, bool update) {
    // Does nothing unless the field holds this reference, so a second call is harmless.
    if (ref != this || !intf) return;
    ref = nullptr;
    DelLinkSource(obj, intf, update);
}

}  // namespace widgets
