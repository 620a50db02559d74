#pragma once

// The acts of transferring cards between the issuer and a client (rows 14 and 15): per client a
// block on its own page with the act's wording, a numbered list of its cards and their purses,
// the payment note and the signatures.

#include "TEXLBaseCardReportDM.h"

#include <map>
#include <set>
#include <vector>

namespace plasticstats {

// What the transfer acts share: the lines of CARDS_PACK.GET_ACCEPTANCE_CARD per card, numbered
// within each client (Num) and by card (CardNum); the limit or balance of each purse; the PIN
// note of each client from its own cards; a page per client.
class TransferActDM : public TEXLBaseCardReportDM {
public:
    db::StoredProc& GetReportDataSet() override { return ospGetAcceptanceCard_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool WithPayment = false;
    bool ShowPurseLimits = false;
    bool ShowBalance = false;
    std::string SystemName;
    std::string CommentText;
    std::string LetterNumber;
    std::string LetterDate;
    std::string ClientPersonName;
    core::DateTime ActDate;

protected:
    TransferActDM(QObject* owner, const CardReportArgs& args, const char* sheet, bool handOver);

private:
    void layout(reportengine::TEXLReport& report);

    db::StoredProc ospGetAcceptanceCard_;
    bool handOver_;  // act 14: the issuer hands the cards over; act 15: the client hands them back
    std::vector<int> pageBreakRows_;
    std::string lastClient_, lastCard_;
    int num_ = 0, cardNum_ = 0;
    std::map<std::string, bool> pinOfClient_;
};

// Act 14, "Акт приема-передачи карт": with or without payment, the card's cost.
class TdmAcceptanceCardReport : public TransferActDM {
public:
    TdmAcceptanceCardReport(QObject* owner, const CardReportArgs& args);
    void ApplyOptions(const CardReportOptions& options) override;

    std::string CardCostText;
};

// Act 15, "Акт сдачи-приема смарт-карт": the cards handed back.
class TEXLDepositReceptionCardDM : public TransferActDM {
public:
    TEXLDepositReceptionCardDM(QObject* owner, const CardReportArgs& args);
};

}  // namespace plasticstats
