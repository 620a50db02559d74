#pragma once

// The shorter issuer reports: "Реализация на ТО по эмитентам" (sales per point of sale, service
// and the cards' issuer, with the totals by service), "Разрешенные ТО" (the own points of sale
// open to the partner's cards, no period), "Письмо закрытия сверки" (the letter closing the
// reconciliation, its totals summed over the issuers) and "Статистика по обслуживаниям
// эмитента" (one call for all the marked issuers or groups, with the totals per kind of
// service).

#include "EXLBaseEmitentReport.h"

namespace issuerbook {

// Report 5 "Реализация на ТО по эмитентам".
class TEXLEmitentSale : public TEXLBaseEmitentReportDM {
public:
    TEXLEmitentSale(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);

    db::StoredProc& GetReportProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool WithoutPosDiscount = false;
    bool TotalsByService = false;

    // The totals by service id.
    data::MemTable& DS_2() { return ds2_; }

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    data::MemTable ds2_;
};

// Report 8 "Разрешенные ТО".
class TdmEXLEmitAllowedPosRep : public TEXLBaseEmitentReportDM {
public:
    TdmEXLEmitAllowedPosRep(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetReportProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void BeforeFillDictionary() override;

protected:
    void layout() override;
};

// Report 9 "Письмо закрытия сверки".
class TdmEmitentRevisesClosingLetter : public TEXLBaseEmitentReportDM {
public:
    TdmEmitentRevisesClosingLetter(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetReportProc() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void ProcessItem(core::TDBItem* item) override;
    void BeforeFillDictionary() override;

protected:
    void layout() override;

private:
    // service count, cost and point-of-sale cost of the sales (1) and of the returns (2)
    double totals_[6] = {};
};

// Report 7 "Оборот по клиентам": the transactions of the clients and services of the window's
// lists, or only the totals of each client and service.
class TEXLEmitentClientBalanceReport : public TEXLBaseEmitentReportDM {
public:
    TEXLEmitentClientBalanceReport(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetReportProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    int CalcMode = 0;  // 0 all, 1 direct, 2 recounted
    bool TotalsOnly = false;
    bool OnTerminalPrice = false;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
};

// Report 10 "Оборот по ТО": the turnover at the points of sale of the window's list.
class TEXLEmitentPosReportDM : public TEXLBaseEmitentReportDM {
public:
    TEXLEmitentPosReportDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetReportProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool DetailCard = false;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
};

// The issuer statistics: one call for every marked issuer (or group), read from the session
// list "EMITENT"; the rows by group and kind, the totals per kind (DS2) and overall.
class TEXLEmitStatReportDM : public TEXLBaseEmitentReportDM {
public:
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // The totals per kind.
    data::MemTable& DS2() { return ds2_; }

protected:
    // `kept`: the routine's columns DS keeps after the group's and the kind's id and name.
    TEXLEmitStatReportDM(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder, const char* sheet,
                         const char* proc, std::initializer_list<DsField> fields,
                         std::vector<std::string> kept);
    virtual void setOptions(db::StoredProc&) {}

private:
    std::vector<std::string> kept_;
    data::MemTable ds2_;
};

// Report 11 "Статистика по обслуживаниям группы клиентов": by client group.
class TEXLEmitStatClntBlnsRepDM : public TEXLEmitStatReportDM {
public:
    TEXLEmitStatClntBlnsRepDM(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetReportProc() override;

    bool ExcludePos = false;

protected:
    void setOptions(db::StoredProc& proc) override;
    void layout() override;
};

// Report 12 "Статистика по обслуживаниям эмитента": by issuer (or group) and kind of service.
class TEXLEmitStatBlnsRepDM : public TEXLEmitStatReportDM {
public:
    TEXLEmitStatBlnsRepDM(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetReportProc() override;

protected:
    void layout() override;
};

}  // namespace issuerbook
