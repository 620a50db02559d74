#pragma once

// "Оборот по услугам": every marked client's servicing summed by service (by payment kind and by
// card on request; BALANCEPACK.GET_CLIENT_SERVICE_BALANSE and its three forms, one call per
// client), optionally only the clients whose debit quantity lies in a range, the report's totals
// by service above its grand total, and below each client's total a block of balance indicators
// per currency (BALANCEPACK.CLIENT_SELLING), at most ten.

#include "ComReportBase.h"
#include "ServiceTotals.h"

#include "db/StoredProc.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace summarybook {

class TEXLComServiceReportDM : public TEXLBaseComReportDM {
public:
    static constexpr int kBalanceBlocks = 10;
    static constexpr int kBlockRows = 6;

    TEXLComServiceReportDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);

    // Off: the card's (payment kind's) group goes, header and footer.
    void SetCardDetail(bool value) { CardDetail = value; }
    void SetSplitByPayment(bool value) { SplitByPayment = value; }

    bool CardDetail = false;
    bool SplitByPayment = false;
    bool ShowClientIndicators = false;
    bool UseGoodsTrn = false;
    bool ForFirms = true;
    bool SplitByFixPrice = false;
    bool FixPriceDiscount = false;
    bool AllServices = true;
    // Only the clients whose summed quantity is a debit within [DebitFrom, DebitTo].
    bool DebitRangeOn = false;
    int DebitFrom = 0;
    int DebitTo = 999999999;

    void ApplyOptions(const std::vector<std::string>& options) override;
    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // The quantity summed over a client's rows passes the range: a debit (negative when the
    // setting MARK is 1, else positive; never 0) whose size lies within the bounds.
    static bool DebitInRange(double sum, int mark, int from, int to);

private:
    // One currency of a client's balance indicators, the figures in the order of the block.
    struct BalanceRow {
        std::int64_t currencyId = 0;
        std::string currencyName;
        std::map<std::string, double> figures;
    };
    void readBalance(double client);
    void insertTotals(reportengine::TEXLReport& sender);
    void insertBalanceBlocks(reportengine::TEXLReport& sender);
    void layout();
    void balanceValue(const std::string& field, core::Variant& value);
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, sheet::Worksheet& report, const std::string& value);

    db::StoredProc ospServiceBalance_;
    db::StoredProc ospServiceBalance2_;
    db::StoredProc ospCardServiceBalance_;
    db::StoredProc ospCardServiceBalance2_;
    db::StoredProc stprocClientSelling_;
    ServiceTotals totals_{ServiceTotals::Key::Name, ServiceTotals::Order::Number};
    // The balance rows of each client by its id, in the routine's order.
    std::map<double, std::vector<BalanceRow>> balances_;
    std::vector<std::string> tooManyCurrencies_;
    std::string baseItemName_;
    int totalRows_ = 0;
    int blockRows_ = 0;
    std::vector<int> rowsToDelete_;
};

}  // namespace summarybook
