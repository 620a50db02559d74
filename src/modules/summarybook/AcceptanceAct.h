#pragma once

// "Акт приема-передачи и сверки расчетов" (`TdmAcceptanceReviseCertificate`): per marked client
// an act of the services supplied over the period by service and price with their VAT
// (BALANCEPACK.GET_CLIENT_PRICE_BALANCE), what the client paid (DIRECT_WRITTEN_ON) and the
// client's and the issuer's debts at the start and the end (BALANCE_OF_CLIENT in the main
// service), under a contract text naming both sides; a page break after each act.

#include "ComReportBase.h"

#include "db/StoredProc.h"

#include "core/TextUtils.h"

namespace summarybook {

class TdmAcceptanceReviseCertificate : public TEXLBaseComReportDM {
public:
    TdmAcceptanceReviseCertificate(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder);

    bool SeparateFixPrice = false;
    bool SeparateGoodsTrn = false;
    bool UseAccountCorrection = false;
    std::string ContractClause;

    // The contract text's part for template row 10 (`second` false: its first 911 characters)
    // or row 11 (the rest, however long).
    static std::string ContractPart(const std::string& text, bool second) {
        constexpr std::size_t kFirstPart = 911;
        const std::u32string wide = core::toCodePoints(text);  // characters, not bytes
        if (second)
            return wide.size() > kFirstPart ? core::fromCodePoints(wide.substr(kFirstPart)) : "";
        return core::fromCodePoints(wide.substr(0, kFirstPart));
    }

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    std::string contractText() const;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, sheet::Worksheet& report, const std::string& value);

    db::StoredProc stprocAcceptanceReviseCertificate_;
    db::StoredProc stprocBalanceOfClient_;
    db::StoredProc stprocDirectWrittenOn_;
    db::StoredProc stprocInfOfClient_;
    db::StoredProc stprocMainService_;
    std::int64_t mainService_ = 1;
    std::string currency_;
    std::string firmName_, manager_;
    std::vector<int> actEnds_;
};

}  // namespace summarybook
