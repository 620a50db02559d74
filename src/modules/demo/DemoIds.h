#pragma once

// The services and reports of the demonstration module. Their GUIDs are its identity in the
// launcher's menus and in stored row marks; never change them.
namespace demo {

inline constexpr const char* kCardsGuid = "6B1E2F3A-4C5D-4E6F-8A9B-0C1D2E3F4A5B";
inline constexpr const char* kClientsGuid = "{0F3C9A1D-2B4E-4C6A-9D8E-7F1A2B3C4D5E}";
inline constexpr const char* kCardListReportGuid = "3E8A1C5F-6B2D-4F7A-9C1E-2D3B4A5C6E7F";
inline constexpr const char* kMarkedCardsReportGuid = "9A7B6C5D-4E3F-4A1B-8C2D-1E0F9A8B7C6D";

// The report window's service and its reports, in the order of its report list.
inline constexpr const char* kReportsGuid = "{4C3B2A19-8F7E-4D6C-9B5A-1E2F3A4B5C6D}";
inline constexpr const char* kClientCardsReportGuid = "{4C3B2A19-0001-4D6C-9B5A-1E2F3A4B5C6D}";
inline constexpr const char* kTransactionsReportGuid = "{4C3B2A19-0002-4D6C-9B5A-1E2F3A4B5C6D}";
inline constexpr const char* kTurnoverReportGuid = "{4C3B2A19-0003-4D6C-9B5A-1E2F3A4B5C6D}";
inline constexpr const char* kServiceTurnoverReportGuid = "{4C3B2A19-0004-4D6C-9B5A-1E2F3A4B5C6D}";

// The window of a report run's settings.
inline constexpr const char* kSettingsGuid = "{4C3B2A19-8F7E-4D6C-9B5A-2F3A4B5C6D7E}";

// The window of the document library's documents.
inline constexpr const char* kDocumentsGuid = "{4C3B2A19-8F7E-4D6C-9B5A-3A4B5C6D7E8F}";

}  // namespace demo
