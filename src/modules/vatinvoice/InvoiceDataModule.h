#pragma once

// The VAT invoice window's own build of the invoice data module: beyond the callers' seller
// requisites (invoicekit::TFacturaDM) it runs one invoice run over a list of buyers, filling the
// VAT invoice document's clients and lines from the transaction routines and building it.
//
//   auto* dm = framework::TBaseDM::CreateWithSession<vatinvoice::TFacturaDM>(owner, session,
//                                                                           schema);
//   dm->SetRunParams({.kind = 1, .clients = &buyers, ...});
//   dm->SetPeriod(begin, end);
//   dm->BuildDocument();
//   if (!dm->IsEmpty()) dm->Save(fileName, saved);
//   dm->Free();

#include "DateTexts.h"

#include "invoicekit/client/InvoicekitInt.h"
#include "invoicekit/client/TFacturaDM.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <string>
#include <vector>

namespace data {
class MemTable;
}
namespace db {
class RowSet;
}

namespace vatinvoice {

// One buyer of a run, read from a marked row of the window's current list.
struct Buyer {
    core::Variant id;      // the row's ID: client, issuer or issuer group
    core::Variant firmId;  // the issuer's firm (ID_FIRM), else the id
    core::Variant who;     // the client's kind (0 person, 1 firm); null for issuers
    std::string name, caption, inn, address, contract, okpo, kpp;
    std::string firmName;  // FIRM_NAME of the row; empty without that column
    bool hasFirmName = false;
};

// The buyer kinds of a run: the data module's kind and the invoice type of the sales book.
enum BuyerKind { kPersons = 0, kFirms = 1, kIssuers = 2, kIssuerGroups = 3 };

struct RunParams {
    int kind = kFirms;
    const std::vector<Buyer>* clients = nullptr;
    bool priceGroup = false;
    core::Variant lastDtEnd;  // the contract query's P_LAST_DT_END
    int lastStepContract = 1;
    core::DateTime periodBeginFull, periodEndFull;
    bool canceledVat = false;
    int srvOrGoods = -1;  // 1 goods, 0 services, -1 both
    // The point-of-sale groups the invoices are split by; empty: no split.
    std::vector<int> groupIds;
};

// The largest moment, which stands for "outside contracts" as the contract date of a run.
inline const core::DateTime kLargestDate =
    core::DateTime::fromDateTime(9999, 12, 31, 23, 59, 59, 999);

class TFacturaDM : public invoicekit::TFacturaDM {
public:
    explicit TFacturaDM(QObject* owner);
    ~TFacturaDM() override;

    // The parameter module, then the VAT invoice document (core::Error "can't get interface
    // \"IFactura\"" when the library made none).
    void InitDataModule() override;
    void SetRunParams(const RunParams& params);
    // Seller, invoice parameters, the buyers' clients and lines, then the document's build and
    // its totals. Dates are written by explicit patterns; no process-wide format changes.
    virtual void BuildDocument();

    // Forwarded to the document.
    bool IsEmpty();
    void ExportData(IBaseRepInt* dest);
    bool ExecuteEx(int index, int count);
    void Print(int copies);
    bool Save(const std::string& fileName, std::string& savedName);
    void ExportToStream(TInvoicekitStream& stream);
    void SetTitle(const std::string& title);
    IFactura* document() const { return FIFactura.get(); }

    // ---- run settings (set by the window before BuildDocument) --------------------------
    bool FPrepayment = false;
    int FCrSaldoIntoAcc = 0;
    bool FHideGoodsSellerResolver = false;
    int FFactNum = 0;
    int FInvoiceNum = 0;
    std::string FFactNumText, FInvoiceNumText;
    std::string FPrefix, FPrefDivider, FSuffix, FSuffDivider;
    std::string FRemark;
    core::DateTime FFactDate;
    bool FGroupToFirm = false;
    bool FReviewMode = false;
    bool FSrvOrGoodsChosen = false;
    int FContractCounter = 0;  // goes on from run to run; the window reads it back
    std::string FAgentRepNum;
    bool FAutoPrint = false;

    // ---- filled by the run -----------------------------------------------------------------
    double FS4 = 0, FS5a = 0, FS5b = 0;
    std::vector<std::string> FMessages;  // buyers and periods that gave no invoice
    std::string FLastClientCaption;
    std::string FContractText;
    std::string FGroupName;  // the first point-of-sale group of the document
    // The run's documents whose contract key got its reconciliation acts here: each key of a
    // registration gets them once, however many invoices (goods and services passes, groups)
    // its term makes.
    std::vector<int> FActDocuments;

private:
    struct Client;
    void FillTables();
    void FormGrpDataList();
    void FillContractBySrvOrGoods(Client& client, const core::Variant& guid,
                                  const std::string& text, int needBuyer, core::DateTime start,
                                  core::DateTime finish);
    std::string ContractKey(const Client& client, const core::Variant& guid) const;
    void FillContractDocument(Client& client, const core::Variant& guid, const std::string& text,
                              int needBuyer, core::DateTime start, core::DateTime finish,
                              int srvOrGoods);
    void AppendTrnRows(data::MemTable& lines, const db::RowSet& rows, int groupId,
                       const Client& client);
    struct Transactions;
    Transactions transactions(const Client& client, core::DateTime start, core::DateTime finish,
                              const core::Variant& guid, int srvOrGoods, int group);
    void AppendGroupRow(const Transactions& trn, int group);
    double ServerRound(double value, int precision);
    int GetWho() const;

    invoicekit::DocumentRef<IFactura> FIFactura;
    RunParams run_;
    int documentCounter_ = 1;
    int precision_ = 2;
    int separateGoodsSrv_ = 0;
    bool breakByPosGroup_ = false;
};

}  // namespace vatinvoice
