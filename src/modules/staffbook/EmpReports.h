#pragma once

// The staff reports, made from the module's workbook EMPOCRep.xlsx: the base of the module's
// report data modules, the staff report (one block of personal data per staff member) and the
// turnover of the client accounts each staff member is linked to.

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include <memory>
#include <string>

namespace staffbook {

// One item per staff member of the list ("[id] surname first name patronymic"), rows gathered
// into the report's own table DS, `RowGroup` counting the members that gave rows.
class TEXLBaseEMPOCRepDM : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void PrepareReport() override;

    // The folder of the module, where its workbook is built; the workstation's report folder
    // when the report is made outside a module.
    std::string GetTemplateFolder() override;

    data::MemTable& DS() { return ds_; }
    int RowGroup = 0;

protected:
    TEXLBaseEMPOCRepDM(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder, const char* sheet);

    reportengine::TEXLReport EXLRptMain;

private:
    std::string moduleFolder_;
    data::MemTable ds_;
};

// "Отчет по персоналу": the address, passport, clearance, post and dismissal of each member.
class TEXLEMP : public TEXLBaseEMPOCRepDM {
public:
    TEXLEMP(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
            std::string moduleFolder);

    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    db::StoredProc* GetInfEmitentProc() override;

private:
    db::Query qEmp_;
    std::unique_ptr<db::StoredProc> infEmitentProc_;
    bool infEmitentTried_ = false;
};

// "Оборот по счетам клиентов": per staff member the movements of the accounts of the clients
// linked to them over the period (CARD_BALANCE_PACK.GET_MOVE_ACCOUNT), optionally grouped by
// client. Column A carries each line's MARK, which chooses the number format of its sum
// (1 amount, else cost), and is emptied after the build.
class TEXLMoveAccount : public TEXLBaseEMPOCRepDM {
public:
    TEXLMoveAccount(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);

    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // A group per client inside each staff member's lines (the client column hidden then).
    bool SortByClients = false;
    // Corrections of the accounts count too.
    bool WithAccountCorrect = false;

private:
    db::StoredProc ospGET_MOVE_ACCOUNT;
};

}  // namespace staffbook
