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

    // Act 14 hands the cards over, act 15 takes them back, act 27 hands them over with the
    // preamble, the contract and the supplier's warrant.
    enum class Kind { HandOver, HandBack, HandOver2 };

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
    TransferActDM(QObject* owner, const CardReportArgs& args, const char* sheet, Kind kind);
    // Act 27's own: the person who hands the cards over and the preamble of a client's first line.
    virtual std::string supplierPerson(const db::RowSet&, std::size_t) const { return {}; }
    virtual std::string preamble(const db::RowSet&, std::size_t) const { return {}; }
    virtual void layoutOwn(reportengine::TEXLReport&) {}

private:
    void layout(reportengine::TEXLReport& report);
    int serviceColumn() const;

    db::StoredProc ospGetAcceptanceCard_;
    Kind kind_;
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

// Act 27, "Акт приема-передачи карт-2": act 14 with a preamble per client (the window's text or
// the default one, its eight arguments in order), the contract, the supplier's warrant and
// person; its lines in the order the cards were read.
class TdmAcceptanceCardReport2 : public TransferActDM {
public:
    TdmAcceptanceCardReport2(QObject* owner, const CardReportArgs& args);
    void ApplyOptions(const CardReportOptions& options) override;

    std::string PreambleText;
    std::string SupplierWarrantNumber;
    std::string SupplierWarrantDate;
    std::string SupplierPersonName;
    std::string ContractNumber;
    std::string ContractDate;

protected:
    std::string supplierPerson(const db::RowSet& rows, std::size_t r) const override;
    std::string preamble(const db::RowSet& rows, std::size_t r) const override;
    void layoutOwn(reportengine::TEXLReport& report) override;
};

// Act 15, "Акт сдачи-приема смарт-карт": the cards handed back.
class TEXLDepositReceptionCardDM : public TransferActDM {
public:
    TEXLDepositReceptionCardDM(QObject* owner, const CardReportArgs& args);
};

}  // namespace plasticstats
