#pragma once

#include "framework/ServiceContract.h"
#include "framework/framework_export.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace db {
class Package;
class StoredProc;
}  // namespace db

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

    // Fills an empty list from the database: AccessProc (a procedure with PID_CFG returning a
    // cursor RESULT with RCHECK, NAME, and where it has them SOURCE_NAME and ISLANG, such as
    // MENUPACK.GET_MENU_ITEM_RIGHT) is run for ID_CFG; a failure falls back to AccessProcOld
    // when one is set. Names go through textbank::TranslateAplText; items marked for
    // translation get LangTranslate. A list with items is left alone. Throws
    // core::InternalError without a procedure or menu item, db::DatabaseError when the read
    // fails.
    void FetchIsNeed();
    // Stores the access-mode string of the list for ID_CFG (FPack's UPD_RIGHT, MENUPACK) and
    // commits. Throws core::InternalError without a package or menu item.
    void UpdateData();

    int ID_CFG = 0;  // the menu item whose rights these are
    db::StoredProc* AccessProc = nullptr;     // not owned
    db::StoredProc* AccessProcOld = nullptr;  // the older rights procedure; not owned
    db::Package* FPack = nullptr;             // MENUPACK; not owned
    TranslateFunc LangTranslate;
    TBaseService* owner() const { return owner_; }

private:
    TBaseService* owner_;
    std::vector<std::unique_ptr<TAccessItem>> items_;
    std::string storedMode_;
};

}  // namespace framework
