#pragma once

// "Остатки на картах": for every marked client three rows (the cards' balance at the start,
// what was served from the cards, the balance at the end) with a column per active service
// (BALANCEPACK.GET_CLIENT_CARD_BALANCE, one call per client and service), and the same three
// summed over all clients; a service all of whose totals are 0 has its column hidden.

#include "ComReportBase.h"

#include "db/Query.h"
#include "db/StoredProc.h"

#include <array>
#include <string>
#include <vector>

namespace summarybook {

class TEXLComCardBalanceReportDM : public TEXLBaseComReportDM {
public:
    TEXLComCardBalanceReportDM(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder);

    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    db::Component* GetWorkQuery() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    struct Service {
        std::int64_t id = 0;
        std::string name;
        std::array<double, 3> totals{};  // the opening, served and closing of every client
    };
    void layout();

    db::StoredProc ospGetClientCardBalance_;
    db::Query vService_;
    std::vector<Service> services_;
};

}  // namespace summarybook
