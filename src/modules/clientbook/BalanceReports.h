#pragma once

// What remains on the clients' accounts and cards: the fixed-price entries not used up on a date
// (row 43), the services whose opening remainder exceeds the period's sales (32) and each card's
// opening and closing balance by purse (38).

#include "AmountReports.h"

#include <array>
#include <string>
#include <vector>

namespace clientbook {

// The name of a correction's kind: compensation (1), correction (2), none for another; the kind
// is rounded to a whole number first.
std::string correctionKindName(double kind);

// 16 "Корректировки транзакций обслуживания": each client's transactions corrected or
// compensated in the period, each with its corrections and compensations.
class TEXLCorrTrn : public TEXLAmountReport {
public:
    TEXLCorrTrn(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                std::string moduleFolder);
    bool WithCorrections = false;
    bool WithCompensations = false;
    bool ByProcessingDate = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 15 "Начисления на карты": per client and purse what was charged to the account and the cards,
// and a summary by purse of at most 15 lines (the purses past the 14th as "others").
class TEXLChargeCards : public TEXLAmountReport {
public:
    TEXLChargeCards(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);
    bool CorrAccount = false;
    bool DiscardingAccount = false;
    bool CorrCard = false;
    bool DiscardingCard = false;
    bool ReturnPostponedAdd = false;

    static constexpr int kSummaryLines = 15;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    struct Purse {
        double id;
        std::string name;
        std::array<double, 5> sums{};
    };
    std::vector<Purse> purses_;  // in the order they first come
    std::vector<int> hiddenRows_;
};

// 43 "Остатки по ФЦ": on a date the fixed-price entries of each client's services not used up,
// an entry used up dropped with every entry it was moved from.
class TEXLBalanceFP : public TEXLAmountReport {
public:
    TEXLBalanceFP(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                  std::string moduleFolder);
    core::DateTime FDateOf;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    db::StoredProc ospGetClientBalance_;
};

// 32 "Нереализованные остатки по клиентам": per client the services whose remainder at the start
// of the period is more than was sold in it.
class TdmEXNoRealizeAccountRest : public TEXLAmountReport {
public:
    TdmEXNoRealizeAccountRest(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 38 "Остатки на картах": each card's opening and closing balance and what it was served, by
// purse.
class TEXLCardBalanceClnt : public TEXLAmountReport {
public:
    TEXLCardBalanceClnt(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

}  // namespace clientbook
