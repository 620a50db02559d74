#pragma once

// How an entry runs a picker: create it, adjust it, GetList, free it (also after an exception).

#include "framework/TSelectBaseFrm.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"

#include <memory>
#include <utility>

namespace pickerlib {

// Creates the dialog, lets `setup` adjust it, runs GetList on `list` and frees the dialog.
template <class Form, class Setup, class... Args>
bool pick(db::Session* session, const char* schema, bool multiple, core::TDBItemList* list,
          Setup&& setup, Args&&... args) {
    std::unique_ptr<Form> dlg(framework::TSelectBaseFrm::CreateSelect<Form>(
        nullptr, session, schema ? schema : "", multiple, std::forward<Args>(args)...));
    setup(*dlg);
    return dlg->GetList(list);
}

// Runs a single-choice picker and copies the chosen item into the caller's item.
template <class Form, class Setup, class... Args>
bool pickInto(db::Session* session, const char* schema, core::TDBItem* item, Setup&& setup,
              Args&&... args) {
    if (!item) throw core::InternalError("Pickerlib", "Item=nil");
    core::TDBItemList list;
    if (!pick<Form>(session, schema, false, &list, setup, std::forward<Args>(args)...) ||
        list.Count() == 0)
        return false;
    item->Assign(list.GetItem(0));
    return true;
}

constexpr auto noSetup = [](auto&) {};

}  // namespace pickerlib
