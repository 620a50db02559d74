#pragma once

#include "core/core_export.h"
#include "core/TDBItem.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// An owning list of chosen objects without duplicate keys, which can also stand for "all
// objects" (IsAll, with no items). Whoever creates a list owns it; pickers only add to it.
//
//   core::TDBItemList list;
//   list.Add(core::TDBItem::CreateID("A", 3));
//   list.Add(core::TDBItem::CreateID("B", 5));
//   list.GetIDList();   // "3,5"
class CORE_EXPORT TDBItemList {
public:
    TDBItemList();
    TDBItemList(const TDBItemList&) = delete;
    TDBItemList& operator=(const TDBItemList&) = delete;
    virtual ~TDBItemList();

    // The translated word for "all" (in any letter case) gives an empty list with IsAll on;
    // otherwise comma text of integer ids, each becoming an item made from the id. Throws
    // core::Error (Input) for an entry that is no integer.
    static std::unique_ptr<TDBItemList> CreateFromIDs(std::string_view text);
    static std::string GetAllText();  // the translated word for "all"

    // Takes the item and returns its index; an item whose key is already listed is freed and
    // -1 returned.
    int Add(std::unique_ptr<TDBItem> item);
    // True when an item with an equal key is listed: keys of the same length whose elements
    // are equal values (1 and 1.0 are equal).
    virtual bool Exists(const TDBItem& item) const;
    // Frees the items; IsAll off.
    virtual void Clear();

    std::size_t Count() const { return items_.size(); }
    // Throws core::InternalError for an index out of range.
    TDBItem& GetItem(std::size_t index) const;
    const std::vector<std::unique_ptr<TDBItem>>& items() const { return items_; }

    bool IsAll() const { return isAll_; }
    void setIsAll(bool all) { isAll_ = all; }
    // The key element that marking rows by this list searches for.
    int keyElementIndex() const { return keyElementIndex_; }
    void setKeyElementIndex(int index) { keyElementIndex_ = index; }
    // The key field of the records the items come from; "ID" by default.
    const std::string& keyFieldName() const { return keyFieldName_; }
    void setKeyFieldName(std::string name) { keyFieldName_ = std::move(name); }
    // An item that stands for the single current record (report modules read it in their
    // per-record mode); owned by the list.
    TDBItem* currentItem() const { return currentItem_.get(); }
    void setCurrentItem(std::unique_ptr<TDBItem> item) { currentItem_ = std::move(item); }

    // Element `index` of every item's key joined with ","; texts as they are, everything else
    // as a number written with ".". Throws core::InternalError for a key that is no array and
    // for an index outside a key.
    std::string GetsParamList(int index) const;
    // Every item's id written with ".", joined with ",".
    std::string GetIDList() const;
    // Every item's GetText followed by "; ".
    std::string GetTextList() const;

protected:
    // Called after an item was appended at `index`.
    virtual void onAdded(std::size_t index);
    static bool sameKey(const TDBItem& a, const TDBItem& b);

private:
    std::vector<std::unique_ptr<TDBItem>> items_;
    std::unique_ptr<TDBItem> currentItem_;
    bool isAll_ = false;
    int keyElementIndex_ = 0;
    std::string keyFieldName_ = "ID";
};

}  // namespace core
