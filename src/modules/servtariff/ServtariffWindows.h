#pragma once

#include "framework/ReportWindow.h"

namespace servtariff {

// The service identifiers.
inline constexpr const char* kTariffsService = "824B91B5-0B44-4663-A17F-43ECCAA3FBCE";
inline constexpr const char* kClientsService = "32341421-1D79-4D1C-A644-8EDB7F3B80EE";

// "Клиенты сервисного обслуживания": the clients assigned to a tariff, by kind, work state and
// firm type; the service's reports on the report page.
class TfmClient : public framework::ReportWindow {
public:
    explicit TfmClient(const framework::FormArgs& args);
};

}  // namespace servtariff
