#pragma once

// The turnover with the terminal shifts (work lines) each sale was made in, one call per marked
// client: "Оборот по ТО с учетом смен на терминалах" (BALANCEPACK.GET_CLIENT_POS_WORKLINE, by
// point of sale, shift and service) and "Оборот по обслуживанию с учетом смен на терминалах"
// (BALANCEPACK.GET_CLIENT_TRN_WORKLINE, every transaction by point of sale and shift), and "-2"
// (BALANCEPACK.GET_CLIENT_TRN_WORKLINE_2: the transactions of one terminal by client or client
// and card, service and shift, one service and chosen cards on request).

#include "ComReportBase.h"

#include "db/StoredProc.h"

namespace summarybook {

class TEXLComPosWorkLineReportDM : public TEXLBaseComReportDM {
public:
    TEXLComPosWorkLineReportDM(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder);

    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospGetClientPosWorkLine_;
};

class TEXLComTrnWorkLineReportDM : public TEXLBaseComReportDM {
public:
    TEXLComTrnWorkLineReportDM(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder);

    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    db::StoredProc ospGetClientTrnWorkLine_;
    // The money service's name: its rows show their quantity in the money format.
    std::string baseItemName_;
};

class TEXLComTrnWorkLineReportDM2 : public TEXLBaseComReportDM {
public:
    TEXLComTrnWorkLineReportDM2(QObject* owner, db::Session* session, std::string schema,
                                data::DataSet* list, std::string moduleFolder);

    int TerminalEmitent = 0;
    int TerminalNumber = 0;
    std::int64_t ServiceFilter = 0;  // 0: every service
    bool CardFilter = false;         // chosen cards: a block per client and card

    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospGetClientTrnWorkLine_;
};

}  // namespace summarybook
