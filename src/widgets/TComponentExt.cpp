/*
 * Holds a component with the tag it carried at construction, and gives subclasses the default of
 * an empty main text.
 */
#include "widgets/TComponentExt.h"

#include "widgets/ComponentTag.h"

namespace widgets {

TComponentExt::TComponentExt(QObject* component) : component_(component), tag_(tagOf(component)) {}

TComponentExt::~TComponentExt() = default;

bool TComponentExt::translatesMainText() const { return tag_ != kNoTranslateTag; }

QString TComponentExt::GetText() const { return {}; }

}  // namespace widgets
