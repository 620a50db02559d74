#pragma once

#include "core/DateTime.h"
#include "core/Variant.h"
#include "data/MemTable.h"
#include "reportengine/TEXLReportDictionary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace db {
class Package;
class RowSet;
class Session;
}  // namespace db
namespace framework {
class TFilesForEMail;
}
namespace settings {
class FormSettings;
}

namespace prepaybill {

// The printing choices of "fmService" the account document follows.
struct DocumentSettings {
    bool priceWithVat = false;
    bool costWithDiscount = false;
    bool otherTypeBill = false;
    int precision = 2;  // decimals of prices
};
DocumentSettings ReadDocumentSettings(const settings::FormSettings& settings,
                                      const std::string& schema);
// The waybill's count of its lines: "два порядковых номера записей".
std::string WaybillCountText(std::int64_t lines);
// PARAM_PACK.GET_CONFIG's USE_ADDITIONAL_SIGNATORIES is 1; false when it cannot be read.
bool UseAdditionalSignatories(db::Session& session, const std::string& schema);

// What an account's invoice run asks of MakeInvoiceDocuments: the number with its affixes, the
// date, the documents wanted and saved (kSaveInvoice, kSaveWaybill), and where the files go.
struct InvoiceRun {
    int number = 0;
    std::string prefix, suffix, prefDivider, suffDivider;
    core::DateTime invoiceDate;
    std::uint8_t docFlags = 0;   // the documents wanted
    std::uint8_t saveFlags = 0;  // the documents saved rather than shown
    bool isCreate = false;       // a new invoice, registered in the sales book
    core::Variant updateFlag;
    std::vector<std::string>& savedFiles;
    std::vector<std::string>& addresses;
    std::string fileNamePattern;  // "%s" the number
    std::string email;
    bool byMail = false;
    int copies = 0;
    int printerIndex = -1;
    framework::TFilesForEMail* mailQueue = nullptr;  // the saver's queue; none: nothing saved
    // Leave out the consignor and the consignee (kept in Settings.ini for the documents).
    bool hideGoodsSellerResolver = false;

    // The number as the invoice shows it: "П-17/М".
    std::string fullNumber() const;
};

// The printed account of one account row: its priced lines (`ds`) and the dictionary of its
// sheet (firm, client, receiver, numbers, dates, sum in words, payments), kept in the database
// as two BLOBs (`cldsParametersOfDoc` and `ds` in DataSetStream form) so that the account prints
// again unchanged.
//
//   TdmexlReportGenerate doc(session, schema, id, 0, accountType, settings);
//   if (doc.FillAccountLines(true) < 1) return;           // no priced line: nothing kept
//   doc.FillDocumentDictionary();
//   doc.StoreDictionary();
//   doc.SaveStoredDocument();                              // the caller commits
//   ...
//   TdmexlReportGenerate again(session, schema, id, 0, accountType, settings);
//   again.RestoreDocument();
//   again.Build(templateFolder, "Account.xlsx");
class TdmexlReportGenerate {
public:
    TdmexlReportGenerate(db::Session& session, std::string schema, core::Variant payableId,
                         int docKind, int accountType, DocumentSettings settings);
    ~TdmexlReportGenerate();

    // Reads the account's priced lines into `ds`; the number of lines read.
    int FillAccountLines(bool isCreate, const core::Variant& update = {});
    // The account's VAT invoice (document kind 1) and, asked, its waybill: built from its lines
    // and parties; a new one registered in the sales book with its container and linked to the
    // account in one commit, then printed, shown or saved. The number of lines, 0 when the
    // number is refused as not unique (`notUnique`); nothing is registered without a line or,
    // for the accounts by period and by contract, without a total.
    int MakeInvoiceDocuments(const InvoiceRun& run, bool& notUnique);
    void FillDocumentDictionary();
    void StoreDictionary();
    // PAYABLE_DOC_CREATE with the two datasets; the caller's transaction keeps it.
    void SaveStoredDocument();
    // False when the account has no stored document.
    bool LoadStoredDocument();
    // The stored lines; the account's dictionary built again, an invoice's or waybill's restored.
    void RestoreDocument();
    // The account document filled, stored and saved again.
    void SynchronizeDocument();

    // The sheet of the workbook "payable_account" this document fills.
    std::string SheetName() const;
    // Writes the filled sheet to fileName (shown when empty), printed with copies above 0; the
    // file written.
    std::string Build(const std::string& templateFolder, const std::string& fileName,
                      int copies = 0, const std::string& printer = {});

    data::MemTable& Lines() { return ds_; }
    data::MemTable& Parameters() { return parameters_; }
    reportengine::TEXLReportDictionary& Dictionary() { return dictionary_; }

private:
    bool declared(std::string_view name) const;
    void set(std::string_view name, std::string value);
    std::string value(std::string_view name) const;
    std::string dateText(const core::Variant& value) const;
    void createLines();
    void restoreDictionary();
    void setInvoice(const db::RowSet& account);

    db::Session& session_;
    std::string schema_;
    core::Variant payableId_;
    int docKind_;
    int accountType_;
    DocumentSettings settings_;
    std::unique_ptr<db::Package> pblMain_;
    data::MemTable ds_;
    data::MemTable parameters_;
    reportengine::TEXLReportDictionary dictionary_;
};

}  // namespace prepaybill
