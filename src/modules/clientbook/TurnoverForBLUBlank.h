#pragma once

// The goods release form (row 29): per client a form of the period with its requisites and the
// issuer's, the goods and services released in two parts (the network's own points of sale, "I.",
// and other networks', "II.") by kind of service, each figure split between private persons and
// the others.

#include "AmountReports.h"

namespace clientbook {

class TdmTurnoverForBLUBlank : public TEXLAmountReport {
public:
    TdmTurnoverForBLUBlank(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);
    bool UseAccountingServiceNames = false;
    bool RoundSums = false;
    std::string OKEDText;
    std::string LicenseText;

    // The kind of service of a line by its type (1 oil products .. 5 travel fees), lower-cased in
    // the user's language; any other type keeps `previous`, the kind of the line before.
    static std::string serviceTypeName(const core::Variant& typeId, const std::string& previous);

protected:
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    // A sum as the form shows it: rounded away from zero to a whole number when asked.
    double rounded(double value) const;
    void issuerRequisites();

    db::StoredProc stprocGetConfig;
    db::StoredProc stprocInfOfClient;
    db::StoredProc stprocInfOfEmployee;
};

}  // namespace clientbook
