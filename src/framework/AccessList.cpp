/*
 * Keeps the rights of one service and converts them to and from the access-mode string.
 * FetchIsNeed fills an empty list through a database procedure, GetMode and SetMode translate
 * between the items' grants and the string, and UpdateData stores that string. ID_CFG and the
 * procedure or package must be set before the database calls. Each item derives its displayed
 * caption from its source caption again after a change.
 */
#include "framework/AccessList.h"

#include "core/MessageService.h"

#include "framework/BaseService.h"

#include "core/Error.h"
#include "db/Package.h"
#include "db/Session.h"
#include "db/StoredProc.h"
#include "textbank/ComLanguages.h"

namespace framework {

TAccessItem::TAccessItem(const TAccessRec2& rec, TranslateFunc translate) {
    // The checks come before the copies because building a std::string from a null pointer is
    // undefined.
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
    // Starting from the source text keeps a repeated call from translating an already translated
    // caption.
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
    // With at most 254 items the string built from them has at most 255 characters. An item
    // refused here is destroyed on return.
    if (Count() >= kMaxItems) {
        core::showMessage(
            "TAccessList.Add: AccessList is large (maximum size = " + std::to_string(kMaxItems) +
                ")",
            {}, core::MessageKind::Error);
        return -1;
    }
    items_.push_back(std::move(item));
    return Count() - 1;
}

void TAccessList::Assign(const TAccessList& source) {
    if (&source == this) return;
    items_.clear();
    // Items are copied one by one, so later changes to either list do not reach the other. The
    // stored mode string is not copied.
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
        // Character 0 is the leading "1", so right i is read from character i + 1. With three
        // rights, "11" grants the first; the others lie past the end and are revoked.
        items_[i]->setGranted(i + 1 < mode.size() && mode[i + 1] == '1');
    }
    storedMode_ = mode;
}

void TAccessList::FetchIsNeed() {
    if (!AccessProc) throw core::InternalError("TAccessList.FetchIsNeed", "AccessProc = nil");
    if (ID_CFG <= 0)
        throw core::InternalError("TAccessList.FetchIsNeed", "ID_CFG = " + std::to_string(ID_CFG));
    // To read the rights again, call Clear() first.
    if (!items_.empty()) return;
    auto run = [this](db::StoredProc& proc) -> const db::RowSet& {
        proc.prepare();
        proc.param("PID_CFG").value = core::Variant(std::int64_t(ID_CFG));
        proc.execute();
        return proc.cursor();
    };
    const db::RowSet* rows = nullptr;
    try {
        rows = &run(*AccessProc);
    } catch (const std::exception&) {
        // A schema of the older kind has only the older rights procedure.
        if (!AccessProcOld) throw;
        // The switch is permanent, so a later fetch starts with the older procedure. If that one
        // fails too, its exception goes to the caller.
        AccessProc = AccessProcOld;
        rows = &run(*AccessProc);
    }
    const bool hasSource = rows->hasColumn("SOURCE_NAME");
    const bool hasLang = rows->hasColumn("ISLANG");
    const std::string guid = owner_ ? owner_->GUID : std::string();
    for (std::size_t i = 0; i < rows->size(); ++i) {
        std::string name = rows->value(i, hasSource ? "SOURCE_NAME" : "NAME").toString();
        textbank::TranslateAplText(name);
        const bool isLang = hasLang && !rows->value(i, "ISLANG").isNull() &&
                            rows->value(i, "ISLANG").toInt64() == 1;
        // The record only borrows the two strings and the item copies them, so locals are enough.
        // IDs follow the row order from 1, the lowest the item accepts.
        TAccessRec2 rec{std::int32_t(i + 1), guid.c_str(), name.c_str(), isLang ? 1 : 0};
        auto item = std::make_unique<TAccessItem>(rec, nullptr);
        item->setGranted(rows->value(i, "RCHECK").toString() == "+");
        if (isLang) item->setTranslateFunc(LangTranslate);
        if (Add(std::move(item)) < 0) break;
    }
}

void TAccessList::UpdateData() {
    if (!FPack) throw core::InternalError("TAccessList.UpdateData", "FPack = nil");
    if (ID_CFG <= 0)
        throw core::InternalError("TAccessList.UpdateData", "ID_CFG = " + std::to_string(ID_CFG));
    FPack->execProc("UPD_RIGHT", {core::Variant(std::int64_t(ID_CFG)), GetMode()});
    FPack->session()->commit();
}

}  // namespace framework
