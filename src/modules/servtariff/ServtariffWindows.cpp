#include "ServtariffWindows.h"

#include "ServtariffTexts.h"

namespace servtariff {

namespace {

framework::ListFilter firmTypes() {
    // Persons have no firm type: they pass whichever types are ticked.
    framework::ListFilter f{"gbFirmType",
                            &texts::rstrFirmType,
                            {{&texts::rstrCTClient, "(V.CLIENTTYPE = 0 OR V.CLIENT_STATUS = 0)"},
                             {&texts::rstrCTConsignee, "(V.CLIENTTYPE = 1 OR V.CLIENT_STATUS = 0)"},
                             {&texts::rstrCTBuyer, "(V.CLIENTTYPE = 2 OR V.CLIENT_STATUS = 0)"}},
                            framework::ListFilter::Kind::AnyOf};
    f.itemName = "cbClientType";
    f.ticked = {true, false, false};
    return f;
}

}  // namespace

TfmClient::TfmClient(const framework::FormArgs& args)
    : ReportWindow(args, {900, 560},
                   {.from = "&SHEMA.V_ZOLV_SMC_CLIENT V",
                    .columns = {{"CLIENT_CAPTION", &texts::rstrColCaption}},
                    .hidden = {"CLIENT_ID", "CLIENT_STATUS", "CLIENT_NAME",
                               "CLIENT_NAME_FOR_REPORT", "IN_WORK", "CLIENTTYPE"},
                    .orderBy = "CLIENT_ID, CLIENT_STATUS",
                    .marked = true,
                    .hint = &texts::rstrClients,
                    .markingButtons = true,
                    .filters = {{.name = "rgWork",
                                 .caption = &texts::rstrClientState,
                                 .choices = {{&texts::rstrInWork, "V.IN_WORK = 1"},
                                             {&texts::rstrNotInWork, "V.IN_WORK = 0"},
                                             {&texts::rstrAll}}},
                                {.name = "rgStatus",
                                 .caption = &texts::rstrClientsBox,
                                 .choices = {{&texts::rstrFirms, "V.CLIENT_STATUS = 1"},
                                             {&texts::rstrPersons, "V.CLIENT_STATUS = 0"},
                                             {&texts::rstrAll}},
                                 .chosen = 2},
                                firmTypes()}}) {
    setObjectName("TfmClient");
}

}  // namespace servtariff
