/*
 * Keeps a service's displayed caption and description in step with their source texts. Each setter
 * stores its value and derives both texts again, so the sources, flags and translation can be set
 * in any order.
 */
#include "framework/BaseService.h"

namespace framework {

TBaseService::TBaseService() = default;
TBaseService::~TBaseService() = default;

void TBaseService::recompute() {
    caption_ = sourceCaption_;
    // A flag without a translation function, or the reverse, leaves the source text as it is.
    if (translateCaption_ && translate_) translate_(caption_);
    description_ = sourceDescription_;
    if (translateDescription_ && translate_) translate_(description_);
}

void TBaseService::setSourceCaption(std::string caption) {
    sourceCaption_ = std::move(caption);
    recompute();
}

void TBaseService::setSourceDescription(std::string description) {
    sourceDescription_ = std::move(description);
    recompute();
}

void TBaseService::setTranslateFunc(TranslateFunc translate) {
    translate_ = std::move(translate);
    recompute();
}

void TBaseService::setTranslateCaption(bool on) {
    translateCaption_ = on;
    recompute();
}

void TBaseService::setTranslateDescription(bool on) {
    translateDescription_ = on;
    recompute();
}

void TBaseService::Assign(const TBaseService& source) {
    if (&source == this) return;
    DLLName = source.DLLName;
    GUID = source.GUID;
    translate_ = source.translate_;
    sourceCaption_ = source.sourceCaption_;
    sourceDescription_ = source.sourceDescription_;
    RawName = source.RawName;
    translateCaption_ = source.translateCaption_;
    translateDescription_ = source.translateDescription_;
    CreateBtn = source.CreateBtn;
    GroupIndex = source.GroupIndex;
    AccessList.Assign(source.AccessList);
    ReportList.Assign(source.ReportList);
    // This must follow the copying of the rights, because SetMode marks the items already in the
    // list. It also hands over the mode string of a source without items, which AccessList.Assign
    // leaves behind.
    AccessList.SetMode(source.GetMode());
    recompute();
}

int TBaseServiceList::Add(std::unique_ptr<TBaseService> service) {
    // Services are only ever appended, so a returned index stays valid.
    items_.push_back(std::move(service));
    return Count() - 1;
}

}  // namespace framework
