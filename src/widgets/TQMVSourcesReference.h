#pragma once

#include "widgets/widgets_export.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace widgets {

class IInterfaceQMVSources;
class TQMVSources;

// Points the controls of a window at one text source: each linked control is refreshed when the
// reference is pointed at another source, and returns to the built-in texts when the reference
// goes away. The source must outlive the reference (or the reference be pointed at null first).
//
//   auto* sources = new TQMVDefSources(form);
//   sources->SetSource(136, "Search");
//   form->reference()->SetQMVSources(sources);   // every linked control shows "Search"
class WIDGETS_EXPORT TQMVSourcesReference : public QObject {
public:
    explicit TQMVSourcesReference(QObject* owner = nullptr);
    ~TQMVSourcesReference() override;

    TQMVSources* QMVSources() const { return sources_; }
    // Points the reference at a source and refreshes every linked control, in link order.
    void SetQMVSources(TQMVSources* sources);

    void UpdateLinkSources();
    // Lists the control once and refreshes it with the reference's source.
    void AddLinkSource(QObject* obj, IInterfaceQMVSources* intf);
    // Drops the control from the list and tells it it has no reference; with `update` it is also
    // refreshed with the built-in texts.
    void DelLinkSource(QObject* obj, IInterfaceQMVSources* intf, bool update);
    // Unlinks every control, each returning to the built-in texts.
    void ClearLinksSource();

    // A control's way in: `ref` is the control's own reference field. A control listed by another
    // reference is first dropped there, so that no reference lists a control twice over.
    void AssignSourcesReference(QObject* obj, IInterfaceQMVSources* intf,
                                TQMVSourcesReference*& ref);
    // A control's way out (its field holds this reference).
    void ReAssignSourcesReference(QObject* obj, IInterfaceQMVSources* intf,
                                  TQMVSourcesReference*& ref, bool update);

    int linkCount() const { return int(links_.size()); }
    bool isLinked(const QObject* obj) const;

private:
    struct Link {
        QPointer<QObject> obj;
        IInterfaceQMVSources* intf;
    };
    bool removeLink(const QObject* obj);

    TQMVSources* sources_ = nullptr;
    std::vector<Link> links_;
};

}  // namespace widgets
