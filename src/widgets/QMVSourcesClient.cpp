/*
 * Ties a control to a text source: linking and unlinking are delegated to the reference object,
 * which is handed reference_, and source changes arrive through _UpdateSource.
 */
#include "widgets/QMVSourcesClient.h"

#include "widgets/TQMVSourcesReference.h"

namespace widgets {

QMVSourcesClient::QMVSourcesClient(QObject* self) : self_(self) {}

QMVSourcesClient::~QMVSourcesClient() {
    // Set before unlinking: the derived control is already destroyed, so _UpdateSource must not
    // reach UpdateSource, which is pure virtual at this level.
    destroying_ = true;
    AssignSourcesReference(nullptr);
}

void QMVSourcesClient::AssignSourcesReference(TQMVSourcesReference* value) {
    if (value) {
        value->AssignSourcesReference(self_, this, reference_);
    } else if (reference_) {
        reference_->ReAssignSourcesReference(self_, this, reference_, !destroying_);
    } else if (!destroying_) {
        _UpdateSource(nullptr);
    }
}

TQMVSources* QMVSourcesClient::GetSources() const {
    return reference_ ? reference_->QMVSources() : nullptr;
}

void QMVSourcesClient::SetSourcesReference(TQMVSourcesReference* reference) {
    AssignSourcesReference(reference);
}

void QMVSourcesClient::_UpdateSource(TQMVSources* sources) {
    if (!destroying_) UpdateSource(sources);
}

}  // namespace widgets
