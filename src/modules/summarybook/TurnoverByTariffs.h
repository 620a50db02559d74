#pragma once

// "Оборот по услугам в разрезе тарифов" (`TEXLTurnoverByTariffs`): the quantities of services
// the marked clients consumed, summed over all of them by tariff kind, tariff and service
// (BALANCEPACK.GET_TURNOVER_BY_TARIFFS), grouped by kind and tariff; on request each tariff
// followed by its totals per service type.

#include "ComReportBase.h"

#include "db/StoredProc.h"

#include <vector>

namespace summarybook {

class TEXLTurnoverByTariffs : public TEXLBaseComReportDM {
public:
    TEXLTurnoverByTariffs(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);

    // The tariff kinds counted.
    bool ClientTariffs = true;
    bool ClientPriceTariffs = true;
    bool CompensationTariffs = true;
    bool TerminalTariffs = true;
    // Each tariff followed by its totals per service type.
    bool ShowTotals = true;

    data::MemTable& DSTotal() { return dsTotal_; }

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    // The type (id, name) of a service.
    std::pair<core::Variant, core::Variant> ReadServiceType(std::int64_t serviceId);
    void sumTotals();

    db::StoredProc ospTurnoverByTariffs_;
    db::StoredProc ospGetServiceType_;
    data::MemTable dsTotal_;
    int rowCounter_ = -1;
    std::vector<int> rowsToDelete_;  // report rows, removed last first after the build
};

}  // namespace summarybook
