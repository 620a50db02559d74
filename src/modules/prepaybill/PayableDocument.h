#pragma once

#include "core/Variant.h"
#include "data/MemTable.h"
#include "reportengine/TEXLReportDictionary.h"

#include <cstdint>
#include <memory>
#include <string>

namespace db {
class Package;
class RowSet;
class Session;
}  // namespace db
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
    int FillAccountLines(bool isCreate);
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
