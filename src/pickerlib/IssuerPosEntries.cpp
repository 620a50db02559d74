// The entries of the issuer, point-of-sale, service and tariff pickers and markers.
#include "pickerlib/EntryGuard.h"
#include "pickerlib/PickRun.h"
#include "pickerlib/PickerForms.h"

#include "framework/QueryDataSet.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pickerlib {

// Mode 0 lists points of sale, 1 and 2 POS groups; anything else is a wrong call.
bool pickPosByMode(db::Session* session, const char* schema, std::uint8_t mode,
                   core::TDBItemList* list) {
    // The item type returned depends on the mode: points of sale for 0, what TSelectGrpTO collects
    // for 1 and 2. The caller has to read the list by the mode it passed.
    if (mode == 0) return pick<TSelectTO>(session, schema, true, list, noSetup);
    if (mode == 1 || mode == 2) return pick<TSelectGrpTO>(session, schema, true, list, noSetup);
    // A wrong mode such as 3 ends in an error box and false, not in an exception, and the list is
    // left as it was.
    core::showMessage(textbank::text(textbank::rstr_msg_BagCallMethodFunction), {},
                      core::MessageKind::Error);
    return false;
}

bool pickIssuers(db::Session* session, const char* schema, core::TDBItemList* list, bool excludeOwn,
                 bool secondList) {
    // The constructor sets the exclusion parameter to 0. The setup step runs after it and before
    // GetList, so excludeOwn replaces that 0 before the dialog is run; secondList goes to the
    // constructor, which picks the query by it.
    return pick<TSelectEmitent>(
        session, schema, true, list,
        [&](TSelectEmitent& d) { d.SetExcludeOwn(excludeOwn ? 1 : 0); }, secondList);
}

}  // namespace pickerlib

using namespace pickerlib;

PICKERLIB_ENTRY bool GetEmitList(db::Session* session, const char* schema, core::TDBItemList* list,
                                 bool excludeOwn) {
    return guardedEntry("GetEmitList",
                        [&] { return pickIssuers(session, schema, list, excludeOwn, false); });
}

PICKERLIB_ENTRY bool GetEmitent(db::Session* session, const char* schema, core::TDBItemList* list) {
    return guardedEntry("GetEmitent", [&] {
        // Single choice from the first list. Nothing sets the exclusion here, so the constructor's
        // 0 stands and own issuers are offered too.
        return pick<TSelectEmitent>(session, schema, false, list, noSetup, false);
    });
}

PICKERLIB_ENTRY bool GetDEmitList(db::Session* session, const char* schema, core::TDBItemList* list,
                                  bool excludeOwn) {
    return guardedEntry("GetDEmitList",
                        [&] { return pickIssuers(session, schema, list, excludeOwn, true); });
}

PICKERLIB_ENTRY bool GetTOList(db::Session* session, const char* schema, std::int32_t,
                               core::TDBItemList* list) {
    return guardedEntry("GetTOList",
                        [&] { return pick<TSelectTO>(session, schema, true, list, noSetup); });
}

PICKERLIB_ENTRY bool GetTOList1(db::Session* session, const char* schema, std::uint8_t mode,
                                std::string* ids) {
    return guardedEntry("GetTOList1", [&] {
        if (!ids) throw core::InternalError("Pickerlib.GetTOList1", "IDs=nil");
        // The text is input and output at once. It is written back only after a true answer, so
        // after a false one, a wrong mode included, the caller's string keeps its old value.
        auto list = core::TDBItemList::CreateFromIDs(*ids);
        if (!pickPosByMode(session, schema, mode, list.get())) return false;
        *ids = list->GetIDList();
        return true;
    });
}

PICKERLIB_ENTRY bool GetTOList2(db::Session* session, const char* schema, std::uint8_t mode,
                                core::TDBItemList* list) {
    return guardedEntry("GetTOList2", [&] { return pickPosByMode(session, schema, mode, list); });
}

PICKERLIB_ENTRY bool GetMyTOList(db::Session* session, const char* schema,
                                 core::TDBItemList* list) {
    return guardedEntry("GetMyTOList", [&] {
        return pick<TSelectTO>(session, schema, true, list, [](TSelectTO& d) {
            d.hideOwnership();
            d.open();
            d.setOwnership(0);
            // This has to follow setOwnership, which applies MYEMITENT = 1 by itself. Done
            // earlier, the narrower condition would be replaced, and own points with MYFILIAL = 0
            // would be listed as well.
            d.query().setFilter("((MYEMITENT = 1) AND (MYFILIAL = 1))");
            d.query().setFiltered(true);
        });
    });
}

PICKERLIB_ENTRY bool GetListMyPOS(db::Session* session, const char* schema, std::int32_t,
                                  core::TDBItemList* list) {
    return guardedEntry("GetListMyPOS", [&] {
        // With the box hidden the user cannot use it to leave the first item, MYEMITENT = 1.
        // Unlike GetMyTOList, this entry does not test MYFILIAL.
        return pick<TSelectTO>(session, schema, true, list, [](TSelectTO& d) {
            d.open();
            d.setOwnership(0);
            d.hideOwnership();
        });
    });
}

PICKERLIB_ENTRY bool GetSinglePOS(db::Session* session, const char* schema, core::TDBItem* item) {
    return guardedEntry("GetSinglePOS", [&] {
        // The setup runs after the constructor has named the form TSelectTO, so this name replaces
        // that one before the dialog is run. The caller's item is written only when something was
        // chosen.
        return pickInto<TSelectTO>(session, schema, item,
                                   [](TSelectTO& d) { d.setObjectName("TFormSelectSinglePOS"); });
    });
}

PICKERLIB_ENTRY bool GetServiceList(db::Session* session, const char* schema, std::int32_t,
                                    std::vector<core::Variant>* ids, bool* isAll) {
    return guardedEntry("GetServiceList", [&] {
        if (!ids) throw core::InternalError("Pickerlib.GetServiceList", "IDs=nil");
        core::TDBItemList list;
        // The picker works on a TDBItemList, so plain ids are wrapped as items: 15 goes in as 15.0
        // and comes back through GetID as 15.
        for (const core::Variant& id : *ids)
            list.Add(core::TDBItem::CreateID({}, double(id.toInt64())));
        if (!pick<TSelectService>(session, schema, true, &list, noSetup)) return false;
        // Cleared only after a true answer, so a false one leaves the caller's ids as they were.
        ids->clear();
        for (const auto& item : list.items()) ids->emplace_back(std::int64_t(item->GetID()));
        if (isAll) *isAll = list.IsAll();
        return true;
    });
}

PICKERLIB_ENTRY bool GetServiceList1(db::Session* session, const char* schema,
                                     core::TDBItemList* list) {
    return guardedEntry("GetServiceList1",
                        [&] { return pick<TSelectService>(session, schema, true, list, noSetup); });
}

PICKERLIB_ENTRY bool GetSingleService(db::Session* session, const char* schema,
                                      core::TDBItem* item) {
    return guardedEntry("GetSingleService", [&] {
        return pickInto<TSelectService>(session, schema, item, [](TSelectService& d) {
            d.setObjectName("TFormSelectSingleService");
        });
    });
}

// The caller's tariff is found again when the chooser opens and takes the one chosen.
PICKERLIB_ENTRY bool CreateSelTar(db::Session* session, const char* schema, std::int32_t kind,
                                  core::TDBItem* item) {
    return guardedEntry("CreateSelTar", [&] {
        if (!item) throw core::InternalError("Pickerlib.CreateSelTar", "Item=nil");
        core::TDBItemList list;
        // An empty key means there is no earlier choice to find. Otherwise a copy is passed, so
        // the caller's item stays unchanged until a tariff is chosen.
        if (!item->key().empty()) list.Add(core::TDBItem::CreateCopy(*item));
        // A true answer with an empty list also counts as nothing chosen, because GetItem(0) needs
        // at least one item.
        if (!pick<TSelTarif>(session, schema, false, &list, noSetup, int(kind)) ||
            list.Count() == 0)
            return false;
        item->Assign(list.GetItem(0));
        return true;
    });
}

PICKERLIB_ENTRY bool GetSelEmByGroup(db::Session* session, const char* schema,
                                     data::DataSet* dataSet) {
    return guardedEntry("GetSelEmByGroup", [&] {
        if (!dataSet) throw core::InternalError("Pickerlib.GetSelEmByGroup", "DS=nil");
        return markIssuersByGroup(session, schema ? schema : "", *dataSet);
    });
}

PICKERLIB_ENTRY bool GetPosFromGrpPos(db::Session* session, const char* schema,
                                      data::DataSet* dataSet) {
    return guardedEntry("GetPosFromGrpPos", [&] {
        if (!dataSet) throw core::InternalError("Pickerlib.GetPosFromGrpPos", "DS=nil");
        // A null schema becomes an empty string, since building a std::string from a null pointer
        // is undefined.
        return markPosByGroup(session, schema ? schema : "", *dataSet);
    });
}
