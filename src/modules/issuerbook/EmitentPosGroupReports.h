#pragma once

// The reports by groups of points of sale: "Оборот по группам ТО" (the turnover per service,
// optionally per card and price) and "Обслуживание по группам ТО" (the transactions one by one),
// each for every marked issuer (or issuer group) and every chosen group of points of sale, with
// the group's name and firm from the routine's out parameters.

#include "EXLBaseEmitentReport.h"

#include <cstdint>
#include <vector>

namespace issuerbook {

// What both share: the chosen groups and a call per item and group.
class TEXLPosGroupReportDM : public TEXLBaseEmitentReportDM {
public:
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;

    // The chosen groups of points of sale, their ids comma-separated.
    std::string PosGroupList;

protected:
    using TEXLBaseEmitentReportDM::TEXLBaseEmitentReportDM;
    // Appends the rows of one call for the item and the group.
    virtual void appendRows(const core::TDBItem& item, std::int64_t group, db::StoredProc& proc,
                            const db::RowSet& rows) = 0;
    virtual void setOptions(db::StoredProc&) {}

private:
    std::vector<std::int64_t> groups_;
};

// Report 3 "Оборот по группам ТО".
class TEXLEmitentPosGrpReportDM : public TEXLPosGroupReportDM {
public:
    TEXLEmitentPosGrpReportDM(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetReportProc() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool DetailCards = false;
    bool DivideByPrice = false;

protected:
    void setOptions(db::StoredProc& proc) override;
    void appendRows(const core::TDBItem& item, std::int64_t group, db::StoredProc& proc,
                    const db::RowSet& rows) override;
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
};

// Report 4 "Обслуживание по группам ТО".
class TEXLEmitGrpPOSServRep : public TEXLPosGroupReportDM {
public:
    TEXLEmitGrpPOSServRep(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetReportProc() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

protected:
    void appendRows(const core::TDBItem& item, std::int64_t group, db::StoredProc& proc,
                    const db::RowSet& rows) override;
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
};

}  // namespace issuerbook
