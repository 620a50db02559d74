#include "ReportMakers.h"

#include "AmountReports.h"
#include "ContractPhysicClient.h"

#include "framework/TQMVBaseDM.h"

namespace clientbook {

namespace {

template <class Report>
Report* create(DispatchContext& c) {
    return framework::TQMVBaseDM::Create<Report>(nullptr, c.session, c.schema, c.list,
                                                 c.moduleFolder);
}

}  // namespace

ReportMaker reportMaker(int row) {
    switch (row) {
        case 50:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TEXLAmountCardActivity>(c);
                };
        case 51:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAmountBalLastNotice>(c);
                    dm->NoticeDate = option(o, "NoticeDate").toDateTime();
                    return dm;
                };
        case 52:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TContractPhysicClient>(c);
                };
        case 55:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TEXLAmountCardClient>(c);
                };
        case 56:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TEXLTemporaryCredits>(c);
                };
        case 58:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAmountCardService>(c);
                    dm->NotServedSince = option(o, "NotServedSince").toDateTime();
                    dm->DistributedBefore = option(o, "IssuedBefore").toDateTime();
                    return dm;
                };
        default:
            return {};
    }
}

}  // namespace clientbook
