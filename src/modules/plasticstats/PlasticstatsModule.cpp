// The card reports module: one service, the card reports window, with its eight rights and 30
// reports.
#include "CardReportTable.h"
#include "TCards.h"

#include "framework/ModuleContext.h"

namespace {

// Reports go out in the order of kCardReports. A row with no long caption repeats its short one as
// the description, and the English text serves both.
std::vector<framework::ServiceReport> cardReports() {
    std::vector<framework::ServiceReport> reports;
    for (const plasticstats::CardReportRow& row : plasticstats::kCardReports)
        reports.push_back({row.guid,
                           {row.caption, row.english},
                           {row.longCaption ? row.longCaption : row.caption, row.english},
                           {},
                           row.period});
    return reports;
}

// TCards::CheckRight counts rights from one, in the order of this list, so a row inserted in the
// middle of kRights renumbers those after it.
std::vector<framework::Caption> cardRights() {
    std::vector<framework::Caption> rights;
    for (const plasticstats::RightCaption& r : plasticstats::kRights)
        rights.push_back({r.russian, r.english});
    return rights;
}

// The static is built on the first call, lists of rights and reports included, and the returned
// reference stays valid for the rest of the run.
framework::ModuleContext& plasticstatsModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = plasticstats::kServiceGuid,
             .name = {"Отчеты по картам", "Card reports"},
             .description = {"Отчеты по картам", "Card reports"},
             .iconName = "ICON1",
             .rights = cardRights(),
             .reports = cardReports(),
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 return framework::TMainBaseForm::CreateService<plasticstats::TCards>(a);
             }},
        },
        {"Отчеты", "Reports"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(plasticstatsModule)
