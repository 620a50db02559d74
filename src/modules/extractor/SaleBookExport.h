#pragma once

// The sale-book export (rows 12 and 17): the VAT invoices of a period into a main file of 24
// fixed fields, one record per invoice, and for row 12 by POS group a detail file of 31 fixed
// fields with the invoices' lines. The buyer's address and contract come from the invoice's
// stored document (Invoicekit); an invoice whose lines disagree with its totals is logged.

#include "ExportData.h"

#include "core/Variant.h"

#include <cstdint>
#include <string>

namespace db {
class Session;
}

namespace extractor {

// What the stored document of an invoice says of its buyer; all empty (the date null) when the
// invoice has no stored document, one without the signature, or no document could be made.
struct StoredInvoice {
    std::string address;
    std::string contractNum;
    core::Variant contractDate;  // null or a date and time
};
StoredInvoice readStoredInvoice(db::Session& session, const std::string& schema,
                                std::int64_t invoice);

// The export of the job's period: prepayment kind 0 with the detail of the page's choice
// (rgGroupType: 0 none, 1 by POS group) for row 12, kind 2 without detail for row 17. Without
// invoices it clears both file names; the log lists the files written and the disagreements.
void runSaleBook(db::Session& session, ExportJob& job, const dbase::WriterOptions& writer);

}  // namespace extractor
