#pragma once

#include "framework/ServiceContract.h"
#include "framework/framework_export.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework {

class TBaseService;

// Translates a displayed text in place (the launcher passes its language's translation).
using TranslateFunc = std::function<void(std::string&)>;

// One right of a service: its number within the service, its name and whether the user holds
// it.
class FRAMEWORK_EXPORT TAccessItem {
public:
    // Throws core::InternalError for an ID below 1 or a missing GUID or caption.
    TAccessItem(const TAccessRec2& rec, TranslateFunc translate);
    explicit TAccessItem(const TAccessRec& rec);
    TAccessItem(const TAccessItem& other) = default;

    int ID() const { return id_; }
    const std::string& GUID() const { return guid_; }
    const std::string& SourceCaption() const { return sourceCaption_; }
    // SourceCaption, translated when IsLang and a translation is set.
    const std::string& Caption() const { return caption_; }
    bool IsLang() const { return isLang_; }
    bool Granted() const { return granted_; }

    void setSourceCaption(std::string caption);
    void setTranslateFunc(TranslateFunc translate);
    void setIsLang(bool isLang);
    void setGranted(bool granted) { granted_ = granted; }

private:
    void recompute();

    int id_ = 0;
    std::string guid_;
    std::string sourceCaption_;
    std::string caption_;
    bool isLang_ = false;
    bool granted_ = false;
    TranslateFunc translate_;
};

// The rights of one service, in the order of the module's access table, and the access-mode
// string that carries them to the service window: "1" followed by one "1" (granted) or "0" per
// right.
//
//   list.GetMode();        // "1010": three rights, the second granted
//   list.SetMode("11");    // grants the first right only
class FRAMEWORK_EXPORT TAccessList {
public:
    static constexpr int kMaxItems = 254;

    explicit TAccessList(TBaseService* owner = nullptr) : owner_(owner) {}

    // The list's index of the item, or -1 (with an error box) when the list is full.
    int Add(std::unique_ptr<TAccessItem> item);
    void Assign(const TAccessList& source);
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    TAccessItem& Items(int index) { return *items_.at(std::size_t(index)); }
    const TAccessItem& Items(int index) const { return *items_.at(std::size_t(index)); }

    // For an empty list the string last applied (empty until one is).
    std::string GetMode() const;
    void SetMode(const std::string& mode);

    int ID_CFG = 0;  // the menu item whose rights these are
    TBaseService* owner() const { return owner_; }

private:
    TBaseService* owner_;
    std::vector<std::unique_ptr<TAccessItem>> items_;
    std::string storedMode_;
};

}  // namespace framework
