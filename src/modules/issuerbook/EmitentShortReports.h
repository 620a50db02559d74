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

// Report 12 "Статистика по обслуживаниям эмитента".
class TEXLEmitStatBlnsRepDM : public TEXLBaseEmitentReportDM {
public:
    TEXLEmitStatBlnsRepDM(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetReportProc() override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // The totals per kind of service.
    data::MemTable& DS2() { return ds2_; }

protected:
    void layout() override;

private:
    data::MemTable ds2_;
};

}  // namespace issuerbook
