#pragma once

// The online parameters (row 53): per client the state of its online account and its limit rows,
// and per card (or once per client) the card's online parameters and limit lines.

#include "AmountReports.h"

#include "data/MemTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace clientbook {

// The fields of a card record of the online parameters and the card parameters, from the client's
// id to the card's last transaction.
const std::vector<data::FieldDef>& onlineCardFields();
// Asks the client's online account (BALANCEPACK.GET_ONLINE_CLN_PARAM on `account`): its state in
// the out values, its limit rows in the cursor, those of inactive services when `inactive`.
void askOnlineAccount(db::StoredProc& account, const core::Variant& client,
                      const core::Variant& who, bool inactive);
// The head of a card record, as the account was last asked: the client's id and caption, the
// account's online date, overdraft, last transaction and checks, the card's number as text.
std::vector<core::Variant> onlineRecordHead(db::StoredProc& account, const core::Variant& id,
                                            const core::Variant& caption,
                                            const core::Variant& grafnum);

class TEXLAmountOnlineParams : public TEXLAmountReport {
public:
    TEXLAmountOnlineParams(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);
    bool ShowLimitClnt = true;
    bool ShowInfoCard = true;
    bool ShowLimitCard = true;
    bool ShowInactiveSrv = true;

    // A date as the report shows it: empty for 1 January 1900 (no date) and for none.
    static std::string dateText(const core::Variant& date);
    // The day columns of a "0"/"1" text, Monday first: "+" for a "1", empty otherwise.
    static std::vector<std::string> dayFlags(const std::string& days);
    // Whether an account limit row is worth listing: any of its ten figures not 0.
    static bool anyFigure(const std::vector<core::Variant>& figures);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void DoFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void layout();
    void placeAccountLimits(sheet::Worksheet& report);

    db::StoredProc ospOnlineParams_;
    // The account limit rows of each client, by the client's id.
    std::map<std::int64_t, std::vector<std::vector<core::Variant>>> accountLimits_;
    // The client blocks as built: the client's id and the row its limit rows go to.
    struct Block {
        std::int64_t client;
        int row;
    };
    std::vector<Block> blocks_;
    data::MemTable ds2_;
};

}  // namespace clientbook
