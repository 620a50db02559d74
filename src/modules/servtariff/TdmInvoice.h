#pragma once

// The VAT invoice of one client's write-offs of one tariff and month, on Invoicekit's invoice
// document. The write-off run fills `ds` and calls CreateInvoice inside the month's unit of
// work, so the sales-book item, the stored document and the attachment stand or fall with the
// month. The number is taken by the invoice core's atomic step (it stays taken whatever happens
// to the month), and a group without lines gives it back while nobody took a later one.
//
//   auto* inv = framework::TBaseDM::CreateWithSession<TdmInvoice>(owner, session, schema);
//   inv->ds.appendRecord({...});
//   const int lines = inv->CreateInvoice(prefix, suffix, date, client, who, from, to, 2,
//                                        created, failed, invoiceId);
//   inv->Free();

#include "invoicekit/client/TInvoiceOfLines.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <string>
#include <vector>

namespace db {
class Session;
}

namespace servtariff {

class TdmInvoice : public invoicekit::TInvoiceOfLines {
public:
    explicit TdmInvoice(QObject* owner);

    // The number the next invoice gets.
    static int GetNextInvoiceNumber(db::Session& session, const std::string& schema);
    // Offers `number` again when it was the last one taken; false when someone took a later one.
    static bool giveBack(db::Session& session, const std::string& schema, int number);
    // The number CreateInvoice took; 0 before, or when it was given back.
    int takenNumber() const { return taken_; }

    // Makes the invoice of the lines of `ds`: the number of lines used, 0 when none was made
    // (no lines, or the number is not unique: `failed` says why). A failing call throws.
    int CreateInvoice(const std::string& prefix, const std::string& suffix,
                      core::DateTime invoiceDate, const core::Variant& clientId,
                      const core::Variant& who, core::DateTime begin, core::DateTime end,
                      int invoiceKind, std::vector<std::string>& created,
                      std::vector<std::string>& failed, core::Variant& invoiceId);

    // The invoice's parameters for `number` (the document's [FactParams]).
    sFactParams FactParams(int number, const std::string& prefix, const std::string& suffix,
                           core::DateTime invoiceDate);

private:
    int taken_ = 0;
};

// The value as text; empty for null.
inline std::string textOf(const core::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace servtariff
