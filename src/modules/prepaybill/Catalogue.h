#pragma once

#include "framework/ModuleContext.h"

#include <vector>

namespace prepaybill {

inline constexpr const char* kServiceGuid = "E0E29D7E-E065-4511-9182-8D68775AF483";

// The service's reports, by their position in its table (the dispatch goes by it).
enum ReportRow { kCreateAccounts = 0, kAccount = 1, kInvoice = 2, kWaybill = 3, kRegister = 4 };

std::vector<framework::ServiceReport> catalogueReports();

}  // namespace prepaybill
