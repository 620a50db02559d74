#pragma once

// The invoice printing data module for an invoice made of a list of lines for one client, as
// the callers that bill their own lines make it: the lines in `ds`, the three parties read from
// the client's requisites, the invoice's parameters, and the rows of the document's client and
// transaction datasets in their column order.
//
//   auto* inv = framework::TBaseDM::CreateWithSession<invoicekit::TInvoiceOfLines>(owner,
//                                                                             session, schema);
//   inv->ds.appendRecord({...});
//   inv->SetInvoicePeriod(begin, end);
//   inv->ReadClientData(clientId, who);
//   doc->GetClientDS()->appendRecord(inv->ClientRow(paymentOrders, contractForPrint));
//   doc->SetFactParams(inv->FactParams("П-17", invoiceDate));
//   inv->Free();

#include "invoicekit/client/FactInterface.h"
#include "invoicekit/client/TClient.h"
#include "invoicekit/client/TFacturaDM.h"

#include "data/MemTable.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <string>
#include <vector>

namespace db {
class Session;
}

namespace invoicekit {

// The currency as the VAT invoice names it under "Валюта: наименование, код": its name and its
// numeric code ("Российский рубль, 643", "Тенге, 398"), found by the letter code of the
// schema's CURRENCY row `currencyId`; a currency not known here by its own name and letter code;
// empty when there is no such row (the form then names its own currency).
std::string InvoiceCurrency(db::Session& session, const std::string& schema,
                            const core::Variant& currencyId);

class TInvoiceOfLines : public TFacturaDM {
public:
    explicit TInvoiceOfLines(QObject* owner);

    // The period the invoice covers (the contract read for it, the client row's dates).
    void SetInvoicePeriod(core::DateTime begin, core::DateTime end) {
        begin_ = begin;
        end_ = end;
    }
    // The invoice's parameters for its full number (the document's [FactParams]).
    sFactParams FactParams(const std::string& factNum, core::DateTime invoiceDate);
    // The client dataset's row and a line's row, in the document's column order.
    std::vector<core::Variant> ClientRow(const std::string& paymentOrders,
                                         const std::string& contractForPrint) const;
    static std::vector<core::Variant> LineRow(data::DataSet& line);

    void ReadClientData(const core::Variant& clientId, const core::Variant& who);

    data::MemTable ds;  // the invoice lines, in rec_num order
    TClient payer, consignee, buyer;

protected:
    core::DateTime begin_, end_;

private:
    void ReadContractForDate(const core::Variant& clientId, const core::Variant& who,
                             TClient& party);
    std::string realAddress_;
};

}  // namespace invoicekit
