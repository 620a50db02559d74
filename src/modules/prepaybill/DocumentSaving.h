#pragma once

#include "invoicekit/client/InvoicekitInt.h"

#include <cstdint>
#include <string>
#include <vector>

namespace framework {
class TFilesForEMail;
}

namespace prepaybill {

// What SaveFacturaAndNakladn saves: the invoice, a waybill made from its data.
inline constexpr std::uint8_t kSaveInvoice = 2;
inline constexpr std::uint8_t kSaveWaybill = 4;

// Saves a built invoice and, asked, a waybill made from the invoice's data (its session, schema,
// parameters, clients and lines), printed first when copies are asked; each file written goes on
// the run's lists with the client's address. Saved with the invoice, the waybill's file is the
// invoice's name with "-waybill" before its extension (one name would have the waybill
// overwrite the invoice). For mail, every pair of the lists is handed to the
// mail queue (which keeps each file once, so pairs handed again change nothing). A save that
// answers false adds nothing; a document's exception reaches the caller.
//
//   std::vector<std::string> files, addresses;
//   SaveFacturaAndNakladn(*invoice, kSaveInvoice | kSaveWaybill, "Фирма 1", "", "/out/sf1.xlsx",
//                         "buh@firm1", files, addresses, true, 0, -1, window.FilesForEMail());
void SaveFacturaAndNakladn(IFactura& invoice, std::uint8_t flags, const std::string& clientName,
                           const std::string& contract, const std::string& fileName,
                           const std::string& email, std::vector<std::string>& savedFiles,
                           std::vector<std::string>& addresses, bool forMail, int copies,
                           int printerIndex, framework::TFilesForEMail& mailQueue);

}  // namespace prepaybill
