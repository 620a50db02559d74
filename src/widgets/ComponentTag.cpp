/*
 * Stores and reads a component's integer tag, answering 0 for a null or untagged component.
 */
#include "widgets/ComponentTag.h"

#include <QObject>
#include <QVariant>

namespace widgets {

int tagOf(const QObject* component) {
    return component ? component->property(kTagProperty).toInt() : 0;
}

void setTag(QObject* component, int tag) {
    if (component) component->setProperty(kTagProperty, tag);
}

}  // namespace widgets
