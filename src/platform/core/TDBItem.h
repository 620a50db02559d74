#pragma once

#include "core/core_export.h"
#include "core/Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace core {

class TDBItemList;

// A chosen database object: its key and its display name. The key is normally an array
// whose element 0 is the numeric id and whose further elements are further key values
// (issuer, branch, point of sale ...). Selection forms hand lists of these to their callers.
//
//   auto item = core::TDBItem::CreateID("АЗС №5", 42);
//   item->GetCaption();   // "[42] АЗС №5"
//   core::TDBItem pos({core::Variant(7), core::Variant(3)}, "Terminal");
//   pos.GetID();          // 7
class CORE_EXPORT TDBItem {
public:
    using Key = std::vector<Variant>;

    // An array key with an optional name and explicit caption.
    explicit TDBItem(Key key, std::string name = {}, std::string caption = {});
    TDBItem(const TDBItem&) = delete;
    TDBItem& operator=(const TDBItem&) = delete;
    virtual ~TDBItem();

    // A one-element key holding the id; the caption then shows the id.
    static std::unique_ptr<TDBItem> CreateID(std::string name, double id);
    // A key that is no array: reported as a programming error through the message service
    // ("TDBItem.Create(const mas: Variant): \r mas is not an array") and kept; GetID refuses
    // it. A null key counts as no key at all.
    static std::unique_ptr<TDBItem> CreateScalar(Variant key, std::string name = {});
    // The item that stands for all objects: id -1, no name.
    static std::unique_ptr<TDBItem> CreateAll();
    // Key and name of `other`.
    static std::unique_ptr<TDBItem> CreateCopy(const TDBItem& other);

    // Copies key, name and the "all" flag; the caption becomes other's GetCaption.
    void Assign(const TDBItem& other);

    // Element 0 of the key as a number. Throws core::InternalError "TDBItem.GetID: ..." for
    // no key, a key that is no array and an empty array.
    double GetID() const;
    // A debugging text: "[<each key element followed by a blank>] <name>".
    virtual std::string GetText() const;
    // The explicit caption; else "[<id>] <name>" for an item made from an id; else the name.
    virtual std::string GetCaption() const;

    const Key& key() const { return key_; }
    bool keyIsArray() const { return keyIsArray_; }
    void setKey(Key key);
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    bool isAll() const { return all_; }
    bool madeFromId() const { return madeFromId_; }
    // The list the item was added to; nullptr before.
    const TDBItemList* ownerList() const { return owner_; }

private:
    friend class TDBItemList;
    TDBItem() = default;

    Key key_;
    bool keyIsArray_ = true;
    std::string name_;
    std::string caption_;
    bool all_ = false;
    bool madeFromId_ = false;
    const TDBItemList* owner_ = nullptr;
};

}  // namespace core
