#pragma once

// The client account reports: the turnover of the accounts with running sums (row 2), the
// transactions by issuer of the point of sale (18), the
// turnover-3 with runs of one operation merged and each currency's balances (19), and the
// top-ups and write-offs per service (27).

#include "AmountReports.h"

#include "data/MemTable.h"

#include <map>
#include <utility>

namespace clientbook {

// 2 "Оборот по счетам клиентов": each account movement with the top-ups and write-offs summed so
// far in its currency.
class TEXLAmountClientBalance : public TEXLAmountReport {
public:
    TEXLAmountClientBalance(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder);
    bool FWithAccountCorrect = false;
    bool FShowTopUps = false;
    bool FShowWriteOffs = false;
    bool FShowCompensations = false;
    bool FGetPaymentName = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 8 "Остатки на счетах": each account's remainder now, with its overdraft, thresholds and
// temporary credit; the client's contact and crossed threshold when asked for.
class TEXLBalanceOfAccount : public TEXLAmountReport {
public:
    TEXLBalanceOfAccount(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder);
    bool FShowContactInfo = false;
    bool FShowThresholds = false;
    bool FHideZeroRemains = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 18 "Оборот по эмитентам ТО": the client's transactions by the point of sale's issuer and point
// of sale, or their totals by service alone.
class TEXLClientEmitentPosBalanceDM : public TEXLAmountReport {
public:
    TEXLClientEmitentPosBalanceDM(QObject* owner, db::Session* session, std::string schema,
                                  data::DataSet* list, std::string moduleFolder);
    bool FNeedEmit = false;
    bool FTotalsOnly = false;

protected:
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 19 "Обороты по счетам клиентов-3": runs of one operation in one currency merged into a line
// with their sum and dates, under each currency's opening and closing balances.
class TdmEXLAmountClientBalance3 : public TEXLAmountReport {
public:
    TdmEXLAmountClientBalance3(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    // The balances (opening, closing) of a client's currency, asked once per client and currency.
    std::pair<double, double> balances(std::int64_t client, const core::Variant& who,
                                       std::int64_t currency);

    data::MemTable DS_2;
    db::StoredProc ospBalance_;
    int FRecordId = 0;
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<double, double>> balances_;
};

// 27 "Оборот по изменениям счетов в ОЦ": per service and client the top-ups and write-offs of
// the account.
class TdmEXLAmountClientBalance4 : public TEXLAmountReport {
public:
    TdmEXLAmountClientBalance4(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder);
    bool FWithCorr = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 28 "Оборот по клиенту-2": the account's movements of the period by date with what each added
// or took, the client on every line.
class TdmEXLAmountClientTurnOver2 : public TEXLAmountReport {
public:
    TdmEXLAmountClientTurnOver2(QObject* owner, db::Session* session, std::string schema,
                                data::DataSet* list, std::string moduleFolder);
    bool WithAccountCorrection = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

}  // namespace clientbook
