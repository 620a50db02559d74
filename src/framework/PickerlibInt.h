#pragma once

// The calling forms of Pickerlib.so's picker and marker entries, bound by name through
// framework::Pickerlib(). Every entry takes the caller's session and schema first, runs on the
// user-interface thread and leaves the caller the owner of what it passes. No exception crosses
// an entry: the library keeps the failure of its last call (_PickerlibLastError) and
// callPickerlib throws it again in the caller.
//
//   core::TDBItemList list;
//   if (framework::callPickerlib<framework::TPlGetTOList>("GetTOList", session, "TESSARON5", 0,
//                                                         &list)) ...

#include "framework/EntryError.h"
#include "framework/LibraryBinding.h"
#include "framework/framework_export.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace core {
class TDBItem;
class TDBItemList;
class Variant;
}  // namespace core
namespace data {
class DataSet;
}
namespace db {
class Session;
}

namespace framework {

// GetEmitList, GetDEmitList (ExcludeOwn).
typedef bool (*TPlGetEmitList)(db::Session*, const char* schema, core::TDBItemList* list,
                               bool excludeOwn);
// GetEmitent, GetMyTOList, GetServiceList1, GetFirm, GetFirmFull, GetClientList,
// GetSingleClientList, GetCard, GetRFID, GetAttendantpass, GetEmployee, GetTrnTypeList,
// GetClientGroupFull, GetGroupsClients, GetSingleGroupEmit, GetServiceType, GetPosGroupsForSF,
// GetGrpEmt, GetGroupCard, GetEmployeesList, GetEmployeesListNotSet, GetNoticeTypeList,
// GetRebateplansPerPar, GetTrnSchemeList, GetAccountChangeOperations,
// SelectAccountChangeReasons.
typedef bool (*TPlGetList)(db::Session*, const char* schema, core::TDBItemList* list);
// GetTOList, GetListMyPOS (the integer is reserved: pass 0).
typedef bool (*TPlGetTOList)(db::Session*, const char* schema, std::int32_t reserved,
                             core::TDBItemList* list);
// GetTOList1: mode 0 points of sale, 1 and 2 POS groups; `ids` comma-separated ids or the
// word for "all", rewritten after OK.
typedef bool (*TPlGetTOList1)(db::Session*, const char* schema, std::uint8_t mode,
                              std::string* ids);
typedef bool (*TPlGetTOList2)(db::Session*, const char* schema, std::uint8_t mode,
                              core::TDBItemList* list);
// GetSinglePOS, GetSingleService, GetSingleTerminal: the chosen record copied into the
// caller's item.
typedef bool (*TPlGetItem)(db::Session*, const char* schema, core::TDBItem* item);
// CreateSelTar: kind 0 internal, 1 external discount tariffs (any other kind the external ones);
// the caller's item is found again when the chooser opens and takes the chosen tariff.
typedef bool (*TPlCreateSelTar)(db::Session*, const char* schema, std::int32_t kind,
                                core::TDBItem* item);
// GetServiceList: `ids` pre-mark and become the chosen ids.
typedef bool (*TPlGetServiceList)(db::Session*, const char* schema, std::int32_t reserved,
                                  std::vector<core::Variant>* ids, bool* isAll);
// GetClientList_2: clients of a fixed kind (0 persons, 1 firms) not in the group.
typedef bool (*TPlGetClientList2)(db::Session*, const char* schema, std::uint8_t clientKind,
                                  std::int32_t groupId, core::TDBItemList* list);
// GetSelClientByGroup: clients of the kind marked by client group.
typedef bool (*TPlMarkByKind)(db::Session*, const char* schema, data::DataSet* dataSet,
                              std::int32_t clientKind);
// GetSelClientByGroupOnce: one client group of the kind.
typedef bool (*TPlGetByKind)(db::Session*, const char* schema, std::int32_t clientKind,
                             core::TDBItemList* list);
// GetStaffpass: staff cards outside the staff-card group.
typedef bool (*TPlGetStaffpass)(db::Session*, const char* schema, core::TDBItemList* list,
                                std::int32_t groupId);
// GetEmitentFilial: acquirers of the kind (1 of the own issuers, 2 of the others, 0 all).
typedef bool (*TPlGetEmitentFilial)(db::Session*, const char* schema, core::TDBItemList* list,
                                    std::int32_t kind);
// GetShiftTO: shifts at points of sale (the integer is reserved: pass 0).
typedef bool (*TPlGetShiftTO)(db::Session*, const char* schema, std::int32_t reserved,
                              core::TDBItemList* list);
// GetCardsList, GetCardsList1: a new list of the marked rows of the caller's cards (the caller
// frees it), null after Cancel; GetCardsList1 pre-marks the comma-separated card numbers.
typedef core::TDBItemList* (*TPlGetCardsList)(db::Session*, const char* schema,
                                              std::int32_t reserved, data::DataSet* dataSet);
typedef core::TDBItemList* (*TPlGetCardsList1)(db::Session*, const char* schema,
                                               std::int32_t reserved, data::DataSet* dataSet,
                                               const char* cardNumbers);
// GetAllCardsList: client cards of the database; bit 0 of the options offers marking by
// client. After OK `list` points to a new list that the caller frees (the old one stays the
// caller's).
typedef bool (*TPlGetAllCardsList)(db::Session*, const char* schema, std::int32_t options,
                                   const char* cardNumbers, core::TDBItemList** list);
// GetClients: the clients not yet linked to the staff member (0: the default links); client
// kind 255 all, 1 firms, 0 private persons; keys (ID, WHO).
typedef bool (*TPlGetClients)(db::Session*, const char* schema, core::TDBItemList* list,
                              std::int32_t employeeId, std::uint8_t clientKind);
// GetEmployeForClientList: the staff members without a link to the client (type 2 firm, 3
// private person); key element 0 is the staff member.
typedef bool (*TPlGetEmployeForClientList)(db::Session*, const char* schema,
                                           core::TDBItemList* list, std::int32_t clientId,
                                           std::int32_t clientType);
// GetEmployeForRolesList: the staff members not in the report role; key element 0 is the
// staff member.
typedef bool (*TPlGetEmployeForRolesList)(db::Session*, const char* schema, core::TDBItemList* list,
                                          std::int32_t roleId);
// GetJournalAct: the journal of acts; deleting needs `canDelete`. Always true.
typedef bool (*TPlGetJournalAct)(db::Session*, const char* schema, bool canDelete);
// The markers: GetSelEmByGroup, GetPosFromGrpPos, GetSelCientCard, GetSelCardByGroup,
// GetSelPBLClientByGroup, GetSelCientRFIDTags, GetSelRFIDTagsByGroup, GetSelRFIDTagsByCards.
typedef bool (*TPlMarkDataSet)(db::Session*, const char* schema, data::DataSet* dataSet);

// The failure of the thread's last picker or marker call, or null after a success.
typedef const TEntryError* (*TPlLastError)();

// Throws the failure of the Pickerlib.so entry just called again in the caller (nothing after a
// success, a cancel or a refusal the entry showed itself).
FRAMEWORK_EXPORT void rethrowPickerlibError();

// Binds the entry `name` of Pickerlib.so, calls it and throws its failure again in the caller.
// Throws core::Error when the library or the entry is missing.
template <class Fn, class... Args>
auto callPickerlib(const char* name, Args&&... args) {
    auto result = Pickerlib().entry<Fn>(name)(std::forward<Args>(args)...);
    rethrowPickerlibError();
    return result;
}

}  // namespace framework
