#include "framework/AccessList.h"

#include "framework/MessageBoxService.h"

#include "core/Error.h"

namespace framework {

TAccessItem::TAccessItem(const TAccessRec2& rec, TranslateFunc translate) {
    if (rec.ID < 1) throw core::InternalError("TAccessItem.Create", "AccessItem.ID < 1");
    if (!rec.GUID) throw core::InternalError("TAccessItem.Create", "AccessItem.GUID = nil");
    if (!rec.Caption) throw core::InternalError("TAccessItem.Create", "AccessItem.Caption = nil");
    id_ = rec.ID;
    guid_ = rec.GUID;
    sourceCaption_ = rec.Caption;
    isLang_ = rec.IsLang == 1;
    translate_ = std::move(translate);
    recompute();
}

TAccessItem::TAccessItem(const TAccessRec& rec)
    : TAccessItem(TAccessRec2{rec.ID, rec.GUID, rec.Caption, 0}, nullptr) {}

void TAccessItem::recompute() {
    caption_ = sourceCaption_;
    if (isLang_ && translate_) translate_(caption_);
}

void TAccessItem::setSourceCaption(std::string caption) {
    sourceCaption_ = std::move(caption);
    recompute();
}

void TAccessItem::setTranslateFunc(TranslateFunc translate) {
    translate_ = std::move(translate);
    recompute();
}

void TAccessItem::setIsLang(bool isLang) {
    isLang_ = isLang;
    recompute();
}

int TAccessList::Add(std::unique_ptr<TAccessItem> item) {
    if (Count() >= kMaxItems) {
        MessageBoxService::current().show(
            nullptr, "",
            "TAccessList.Add: AccessList is large (maximum size = " + std::to_string(kMaxItems) +
                ")",
            MessageKind::Error);
        return -1;
    }
    items_.push_back(std::move(item));
    return Count() - 1;
}

void TAccessList::Assign(const TAccessList& source) {
    if (&source == this) return;
    items_.clear();
    for (const auto& item : source.items_) items_.push_back(std::make_unique<TAccessItem>(*item));
}

std::string TAccessList::GetMode() const {
    if (items_.empty()) return storedMode_;
    std::string mode = "1";
    for (const auto& item : items_) mode += item->Granted() ? '1' : '0';
    return mode;
}

void TAccessList::SetMode(const std::string& mode) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->setGranted(i + 1 < mode.size() && mode[i + 1] == '1');
    }
    storedMode_ = mode;
}

}  // namespace framework
