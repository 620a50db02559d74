#pragma once

// The staff module's service and reports. Their GUIDs are its identity in the launcher's menus,
// in the report roles and in stored row marks; never change them.
namespace staffbook {

inline constexpr const char* kStaffGuid = "093AF312-37DB-11D6-A387-0050228BDFBC";
// In the order of the service's report table (the index is the report's parameter page).
inline constexpr const char* kStaffReportGuid = "CB4C40D6-E81D-42A7-9FF4-0D0CE2F5D515";
inline constexpr const char* kTurnoverReportGuid = "ACDAAF32-3788-4665-8860-C0DF1C7CA582";
inline constexpr int kStaffReportIndex = 0;
inline constexpr int kTurnoverReportIndex = 1;

// The rights of the service, in the order of its access-mode string.
enum Right {
    kRightAddPerson = 1,
    kRightEditPerson,
    kRightAddLogin,
    kRightEditLogin,
    kRightLockLogin,
    kRightChangeLogin,
};

}  // namespace staffbook
