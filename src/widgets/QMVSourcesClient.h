#pragma once

#include "widgets/IInterfaceQMVSources.h"
#include "widgets/widgets_export.h"

class QObject;

namespace widgets {

class TQMVSources;
class TQMVSourcesReference;

// The side of a control that takes its texts from a text source: the reference field and the
// linking rules every such control shares. A control derives from it beside its widget class and
// sets its texts in UpdateSource with GetTextOfID(sources, id).
//
//   class TQSearch : public QWidget, public widgets::QMVSourcesClient {
//   public:
//       TQSearch(QWidget* parent) : QWidget(parent), QMVSourcesClient(this) {}
//   protected:
//       void UpdateSource(TQMVSources* s) override { label_->setText(GetTextOfID(s, 136)); }
//   };
class WIDGETS_EXPORT QMVSourcesClient : public IInterfaceQMVSources {
public:
    QMVSourcesClient(const QMVSourcesClient&) = delete;
    QMVSourcesClient& operator=(const QMVSourcesClient&) = delete;

    TQMVSourcesReference* SourceReference() const { return reference_; }
    // Links the control to a reference (refreshing it), or with null unlinks it and shows the
    // built-in texts.
    void AssignSourcesReference(TQMVSourcesReference* value);
    // The source of the control's reference; null without one.
    TQMVSources* GetSources() const;

    void SetSourcesReference(TQMVSourcesReference* reference) override;
    void _UpdateSource(TQMVSources* sources) override;

    // True for controls whose every text comes from the source: the form's translation pass
    // leaves them alone.
    virtual bool textsFromSourcesOnly() const { return false; }

protected:
    explicit QMVSourcesClient(QObject* self);
    ~QMVSourcesClient();
    virtual void UpdateSource(TQMVSources* sources) = 0;

private:
    QObject* self_;
    TQMVSourcesReference* reference_ = nullptr;
    bool destroying_ = false;
};

}  // namespace widgets
