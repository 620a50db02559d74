/*
 * Builds items from an id, a single value or another item, and turns their key and name into an id
 * or a text. The factories set flags that the readers branch on: keyIsArray_ decides whether GetID
 * accepts the key and how GetText prints it, madeFromId_ whether GetCaption shows the id. An
 * explicit caption goes before both.
 */
#include "core/TDBItem.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"

namespace core {

TDBItem::TDBItem(Key key, std::string name, std::string caption)
    : key_(std::move(key)), name_(std::move(name)), caption_(std::move(caption)) {}

TDBItem::~TDBItem() = default;

std::unique_ptr<TDBItem> TDBItem::CreateID(std::string name, double id) {
    auto item = std::make_unique<TDBItem>(Key{Variant(id)}, std::move(name));
    item->madeFromId_ = true;
    return item;
}

std::unique_ptr<TDBItem> TDBItem::CreateScalar(Variant key, std::string name) {
    std::unique_ptr<TDBItem> item(new TDBItem());
    item->keyIsArray_ = false;
    // A null leaves key_ empty, which GetID reports as VarIsEmpty rather than as a key that is no
    // array.
    if (!key.isNull()) item->key_.push_back(std::move(key));
    item->name_ = std::move(name);
    ShowMessageBox("TDBItem.Create(const mas: Variant): \\r mas is not an array", 1);
    return item;
}

std::unique_ptr<TDBItem> TDBItem::CreateAll() {
    auto item = CreateID({}, -1);
    item->all_ = true;
    return item;
}

std::unique_ptr<TDBItem> TDBItem::CreateCopy(const TDBItem& other) {
    // Caption, all_ and madeFromId_ stay at their defaults, so a copy of an id item shows its bare
    // name.
    std::unique_ptr<TDBItem> item(new TDBItem());
    item->key_ = other.key_;
    item->keyIsArray_ = other.keyIsArray_;
    item->name_ = other.name_;
    return item;
}

void TDBItem::Assign(const TDBItem& other) {
    if (&other == this) return;
    key_ = other.key_;
    keyIsArray_ = other.keyIsArray_;
    name_ = other.name_;
    all_ = other.all_;
    // madeFromId_ is not copied, so the caption is stored as finished text, such as "[42] A", and
    // does not follow later key changes.
    caption_ = other.GetCaption();
}

void TDBItem::setKey(Key key) {
    key_ = std::move(key);
    keyIsArray_ = true;
}

double TDBItem::GetID() const {
    if (!keyIsArray_ && key_.empty()) throw InternalError("TDBItem.GetID", "\\rVarIsEmpty");
    if (!keyIsArray_) throw InternalError("TDBItem.GetID", "Param is not array");
    if (key_.empty()) throw InternalError("TDBItem.GetID", "no elements in array");
    return key_[0].toDouble();
}

std::string TDBItem::GetText() const {
    std::string key;
    if (keyIsArray_) {
        for (const Variant& v : key_) key += v.toString() + " ";
    } else if (!key_.empty()) {
        key = key_[0].toString();
    }
    return "[" + key + "] " + name_;
}

std::string TDBItem::GetCaption() const {
    if (!caption_.empty()) return caption_;
    if (madeFromId_) return "[" + FloatToStr(GetID(), FormatSettings::enUS()) + "] " + name_;
    return name_;
}

}  // namespace core
