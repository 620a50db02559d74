/*
 * Writes a built invoice, and a waybill derived from it, to files and pairs each file with an
 * e-mail address. Both documents pass through one helper that appends to two parallel lists, so
 * index i of one list belongs to index i of the other. The waybill takes its session, schema,
 * parameters and data from the invoice, so the invoice has to carry them before the call. Queueing
 * for mail comes last and walks the whole lists, including pairs the caller brought in.
 */
#include "DocumentSaving.h"

#include "invoicekit/client/CheckedDocuments.h"

#include "framework/TFilesForEMail.h"

#include "core/TextUtils.h"

#include <filesystem>

namespace prepaybill {
namespace {

void save(IBaseRepInt& document, const std::string& fileName, const std::string& email,
          std::vector<std::string>& savedFiles, std::vector<std::string>& addresses) {
    std::string written;
    // Returning before both appends keeps the two lists in step when the document was not written.
    if (!document.Save(fileName.c_str(), written, true)) return;
    savedFiles.push_back(core::trim(written));
    addresses.push_back(core::trim(email));
}

// Beside the invoice's file, the waybill's: the same name with "-waybill" before its extension,
// so that neither overwrites the other.
std::string waybillName(const std::string& fileName) {
    // "/out/sf1.xlsx" splits into "/out", "sf1" and ".xlsx", which gives "/out/sf1-waybill.xlsx".
    const std::filesystem::path path(fileName);
    return (path.parent_path() / (path.stem().string() + "-waybill" + path.extension().string()))
        .string();
}

}  // namespace

void SaveFacturaAndNakladn(IFactura& invoice, std::uint8_t flags, const std::string& /*clientName*/,
                           const std::string& /*contract*/, const std::string& fileName,
                           const std::string& email, std::vector<std::string>& savedFiles,
                           std::vector<std::string>& addresses, bool forMail, int copies,
                           int printerIndex, framework::TFilesForEMail& mailQueue) {
    if (flags & kSaveInvoice) save(invoice, fileName, email, savedFiles, addresses);
    invoicekit::DocumentRef<INakladn> waybill;
    if ((flags & kSaveWaybill) && invoicekit::GetCheckedNakladnInterface(waybill)) {
        db::Session* session = invoice.GetSession();
        std::string schema;
        invoice.GetSchema(schema);
        waybill->SetParamSession(session, schema.c_str());
        waybill->SetSession(session);
        waybill->SetSchema(schema.c_str());
        waybill->SetFactParams(invoice.GetFactParams());
        waybill->SetFirmParams(invoice.GetFirmParams());
        invoice.ExportData(waybill.get());
        waybill->Build();
        if (copies > 0) {
            waybill->SetPrinterIndex(printerIndex);
            waybill->Print(copies);
        }
        // Without the invoice there is nothing to collide with, so the waybill takes the plain
        // name.
        save(*waybill.get(), (flags & kSaveInvoice) ? waybillName(fileName) : fileName, email,
             savedFiles, addresses);
        waybill.reset();
    }
    if (forMail)
        for (std::size_t i = 0; i < savedFiles.size() && i < addresses.size(); ++i)
            mailQueue.AddFile(addresses[i], savedFiles[i]);
}

}  // namespace prepaybill
