#pragma once

// The statistical reports whose whole logic is a copy of their cursor with a few fields worked
// out: each a short class over TEXLBaseStatInfoReportDM and a sheet of StatInfoOCRep.xlsx.

#include "TEXLBaseStatInfoReportDM.h"

#include "core/DateTime.h"

namespace metricsbook {

// "Статистика по картам": clients' cards by type and state, issued in the period and in all.
class TEXLStatCard : public TEXLBaseStatInfoReportDM {
public:
    TEXLStatCard(QObject* owner, const StatArgs& a);
    bool FormatSelect = false;

protected:
    void SetParams(db::StoredProc& proc) override;
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
};

// "Обязательства по счетам и кошелькам": account and purse balances by service.
class TEXLDebtOfClients : public TEXLBaseStatInfoReportDM {
public:
    TEXLDebtOfClients(QObject* owner, const StatArgs& a);
};

// "Статистика по счетам": top-ups and write-offs of the accounts in the period by service.
class TEXLTrnAccount : public TEXLBaseStatInfoReportDM {
public:
    TEXLTrnAccount(QObject* owner, const StatArgs& a);
    bool WithAccountCorrect = false;

protected:
    void SetParams(db::StoredProc& proc) override;
};

// "Накопленные бонусы": one number, the bonuses of the period.
class TdmEXLBonusInSystem : public TEXLBaseStatInfoReportDM {
public:
    TdmEXLBonusInSystem(QObject* owner, const StatArgs& a);

protected:
    void ReadRows(db::StoredProc& proc) override;
};

// "Отчет по видам платежей": the account top-ups, write-offs or both of the period by payment
// type.
class TdmEXLPaymentTypes : public TEXLBaseStatInfoReportDM {
public:
    TdmEXLPaymentTypes(QObject* owner, const StatArgs& a);
    int Mark = 2;  // 0 top-ups, 1 write-offs, 2 both

protected:
    void SetParams(db::StoredProc& proc) override;
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
};

// "Блокировки карт": locks and unlocks of the period, counted.
class TEXLStatLocksCard : public TEXLBaseStatInfoReportDM {
public:
    TEXLStatLocksCard(QObject* owner, const StatArgs& a);
    int LockCount = 0;
    int UnLockCount = 0;

protected:
    void ReadRows(db::StoredProc& proc) override;
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
};

// "Карты клиентов": the cards clients hold on a date, by card type.
class TdmStatClientCardAmountOnDateRep : public TEXLBaseStatInfoReportDM {
public:
    TdmStatClientCardAmountOnDateRep(QObject* owner, const StatArgs& a);
    core::DateTime OnDate;

protected:
    void SetParams(db::StoredProc& proc) override;
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
};

// "Карты эмитента": every card by state.
class TEXLStatEmitentCard : public TEXLBaseStatInfoReportDM {
public:
    TEXLStatEmitentCard(QObject* owner, const StatArgs& a);
};

// "Фирмы в ЧС": the firms in the black list.
class TdmexlFirmsInStopList : public TEXLBaseStatInfoReportDM {
public:
    TdmexlFirmsInStopList(QObject* owner, const StatArgs& a);
};

}  // namespace metricsbook
