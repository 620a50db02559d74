#pragma once

// The statistical reports that list cards, clients or contracts as their routine gives them:
// each a short class over TEXLBaseStatInfoReportDM and a sheet of StatInfoOCRep.xlsx.

#include "TEXLBaseStatInfoReportDM.h"

#include "core/DateTime.h"

namespace metricsbook {

// "Карты в черном списке": the cards in the black list by client, with the client's groups.
class TEXLCardsInBlackList : public TEXLBaseStatInfoReportDM {
public:
    TEXLCardsInBlackList(QObject* owner, const StatArgs& a);
    bool ShowGroup = false;

protected:
    void SetParams(db::StoredProc& proc) override;
    void BeforeBuild() override;
};

// "Не обслуживавшиеся карты": the cards not served since a date, issued before another.
class TEXLCardService : public TEXLBaseStatInfoReportDM {
public:
    TEXLCardService(QObject* owner, const StatArgs& a);
    core::DateTime NotServedSince;
    core::DateTime IssuedBefore;
    bool ShowGroup = false;

protected:
    void SetParams(db::StoredProc& proc) override;
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
};

// "Договора клиентов с истекающим сроком действия": the contracts that end within the period,
// and that began within a second period when one is given.
class TEXLReportByContract : public TEXLBaseStatInfoReportDM {
public:
    TEXLReportByContract(QObject* owner, const StatArgs& a);
    bool UseStartPeriod = false;
    core::DateTime StartFrom;
    core::DateTime StartTo;

protected:
    void SetParams(db::StoredProc& proc) override;
    void BeforeBuild() override;
};

}  // namespace metricsbook
