#pragma once

// "Оборот по группам ТО", plain: every marked client's servicing at the points of sale of each
// chosen point-of-sale group (BALANCEPACK.GET_CLIENT_GRPOS_BALANSE or its card variant, one
// call per client and group, in the order of the list), optionally by card and by point of sale.

#include "ComReportBase.h"

#include "db/StoredProc.h"

#include <string>
#include <vector>

namespace summarybook {

class TEXLComPosGrpReportDM : public TEXLBaseComReportDM {
public:
    TEXLComPosGrpReportDM(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);

    void SetCardDetail(bool value) { CardDetail = value; }
    bool CardDetail = false;
    // The chosen groups' ids, comma-separated.
    std::string PosGrpList;
    bool PosDetail = false;
    bool UseGoodsTrn = false;

    void ApplyOptions(const std::vector<std::string>& options) override;
    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

protected:
    // The group the work query read: "[id] name".
    core::Variant currentGroupCaption();
    // The chosen groups' ids and the one being read.
    std::vector<std::string> posGroupIds_;
    std::size_t currentGroupIndex_ = 0;
    db::StoredProc ospGetClientGrpPosBalance_;
    db::StoredProc ospGetClientGrpPosCardBalance_;

private:
    void layout();
};

}  // namespace summarybook
