/*
 * Holds items in insertion order and refuses a key that is already there. CreateFromIDs goes
 * through Add like other callers; Add asks the virtual Exists, stores the item and then calls
 * onAdded, so a derived list can keep its own index in step. GetsParamList and GetIDList walk the
 * items and throw at the first key they cannot read.
 */
#include "core/TDBItemList.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Texts.h"
#include "core/TextUtils.h"

#include <charconv>

namespace core {

TDBItemList::TDBItemList() = default;
TDBItemList::~TDBItemList() = default;

std::string TDBItemList::GetAllText() { return Texts::text(textid::kAll); }

std::unique_ptr<TDBItemList> TDBItemList::CreateFromIDs(std::string_view text) {
    auto list = std::make_unique<TDBItemList>();
    if (sameText(text, GetAllText())) {
        list->isAll_ = true;
        return list;
    }
    for (const std::string& entry : CommaTextToList(text)) {
        const std::string t = trim(entry);
        std::int64_t id = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), id);
        // from_chars may stop early, so the end must be reached too: "12a" parses as 12 and is
        // still refused.
        if (t.empty() || ec != std::errc() || end != t.data() + t.size())
            throw Error(ErrorCategory::Input, "'" + entry + "' is not a valid integer value");
        // A repeated id is dropped by Add: "3,5,3" gives two items.
        list->Add(TDBItem::CreateID({}, double(id)));
    }
    return list;
}

bool TDBItemList::sameKey(const TDBItem& a, const TDBItem& b) {
    // Sizes are compared first so the loop can index both keys; a scalar 7 and an array [7]
    // differ.
    if (a.keyIsArray() != b.keyIsArray() || a.key().size() != b.key().size()) return false;
    for (std::size_t i = 0; i < a.key().size(); ++i)
        if (!(a.key()[i] == b.key()[i])) return false;
    return true;
}

bool TDBItemList::Exists(const TDBItem& item) const {
    for (const auto& listed : items_)
        if (sameKey(*listed, item)) return true;
    return false;
}

int TDBItemList::Add(std::unique_ptr<TDBItem> item) {
    if (!item) throw InternalError("TDBItemList.Add", "item=nil");
    // The parameter owns the item, so a duplicate is destroyed on return and the caller must not
    // keep a pointer to it.
    if (Exists(*item)) return -1;
    item->owner_ = this;
    items_.push_back(std::move(item));
    onAdded(items_.size() - 1);
    return int(items_.size() - 1);
}

void TDBItemList::onAdded(std::size_t) {}

void TDBItemList::Clear() {
    // References obtained from GetItem end here; currentItem_ is kept.
    items_.clear();
    isAll_ = false;
}

TDBItem& TDBItemList::GetItem(std::size_t index) const {
    if (index >= items_.size())
        throw InternalError("TDBItemList.GetItem", "Incorrect index " + std::to_string(index));
    return *items_[index];
}

std::string TDBItemList::GetsParamList(int index) const {
    std::string out;
    for (const auto& item : items_) {
        if (!item->keyIsArray())
            throw InternalError("TDBItemList.GetsParamList", "Param is not VarArray");
        // Checked per item, as keys may differ in length; index 1 on the keys [7,3] and [8,4]
        // gives "3,4".
        if (index < 0 || std::size_t(index) >= item->key().size())
            throw InternalError("TDBItemList.GetsParamList",
                                "Incorrect index ind = " + std::to_string(index) + "\r\n");
        const Variant& v = item->key()[std::size_t(index)];
        if (!out.empty()) out += ',';
        out += v.type() == VariantType::Text ? v.toString()
                                             : FloatToStr(v.toDouble(), FormatSettings::enUS());
    }
    return out;
}

std::string TDBItemList::GetIDList() const {
    std::string out;
    for (const auto& item : items_) {
        if (!out.empty()) out += ',';
        out += FloatToStr(item->GetID(), FormatSettings::enUS());
    }
    return out;
}

std::string TDBItemList::GetTextList() const {
    std::string out;
    for (const auto& item : items_) out += item->GetText() + "; ";
    return out;
}

}  // namespace core
