#pragma once

// "Транзит за период": the own clients' services at other issuers' points of sale (and, when
// asked, other issuers' cards at the own ones), one by one or summed per issuer; each a short
// class over TEXLBaseStatInfoReportDM and a sheet of StatInfoOCRep.xlsx.

#include "TEXLBaseStatInfoReportDM.h"

namespace metricsbook {

// What both transit reports share: the options, the kind of client as a text (NAME_WHO) and
// the point of sale's issuer with its branch when the branches are split.
class TEXLTransitReport : public TEXLBaseStatInfoReportDM {
public:
    // A total under every point of sale's issuer (its group's footer).
    bool TotalEmit = false;
    // Also other issuers' cards at the own points of sale.
    bool ShowAlienClient = false;
    // The point of sale's issuer with its branch.
    bool ShowFilial = false;

protected:
    TEXLTransitReport(QObject* owner, const StatArgs& a, StatReportSpec spec);
    void SetParams(db::StoredProc& proc) override;
    void AppendRow(const db::RowSet& rows, std::size_t row) override;
    void BeforeBuild() override;
    // The layout's own changes, the bands being known.
    virtual void Layout();
};

// The services one by one, by kind of client, client and point of sale's issuer.
class TEXLTranzit : public TEXLTransitReport {
public:
    TEXLTranzit(QObject* owner, const StatArgs& a);
};

// The services summed per client and point of sale's issuer, by service when asked.
class TEXLTranzitItog : public TEXLTransitReport {
public:
    TEXLTranzitItog(QObject* owner, const StatArgs& a);
    bool DetailServices = false;

protected:
    void SetParams(db::StoredProc& proc) override;
    void BeforeBuild() override;
    void Layout() override;
};

// The text of the kind of client of the transit reports: 2 firms, 3 private persons, any other
// value the other clients.
std::string transitKindText(const core::Variant& who);

}  // namespace metricsbook
