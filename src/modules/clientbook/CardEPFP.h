#pragma once

// The card turnover by electronic purses (row 14).

#include "AmountReports.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace clientbook {

// 14 "Оборот по картам ЭКФЦ": per client its card transactions by card and purse; under each
// card's purse what the period put into it and took out of it and its balance (of scheme 1),
// under each client a block per purse (16 at most, the rest in the 16th) with its cards' figures,
// the account's balance in the purse and both together.
class TEXLCardEPFP : public TEXLAmountReport {
public:
    TEXLCardEPFP(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                 std::string moduleFolder);

    // A purse of the client's footer: its cards' P1 .. P3, the account's balance, the sum.
    struct Purse {
        std::int64_t id = 0;
        std::string name;
        std::array<double, 5> p{};
    };

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void setCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport, int column,
                 core::Variant& value);
    void hide(int rowInReport, int column, core::Variant& value);

    db::StoredProc spCardBalance_, spClientBalance_;
    int clientNo_ = 0;
    // A card purse's P1 .. P3 by (client, card, purse, scheme).
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>,
             std::array<double, 3>>
        cardFigures_;
    std::map<std::int64_t, std::vector<Purse>> clientPurses_;  // by client, by purse id
    std::set<int> hiddenRows_;
    // The group the cells being written belong to.
    std::int64_t client_ = 0, card_ = 0, purse_ = 0;
};

}  // namespace clientbook
