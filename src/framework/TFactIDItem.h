#pragma once

#include "framework/framework_export.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"

#include <string>

namespace data {
class DataSet;
}

namespace framework {

// The requisites of one firm or client, taken from a row of a query for the documents printed
// about it (VAT invoices and the like). The key holds them in fixed places that readers use:
// 0 id, 1 firm id, 2 taxpayer number, 3 address, 4 contract, 5 OKPO, 6 KPP, 7 who.
//
//   framework::TFactIDList list;
//   list.Add(std::make_unique<framework::TFactIDItem>(clients, name, caption));
//   list.GetItem(0).GetINN();
class FRAMEWORK_EXPORT TFactIDItem : public core::TDBItem {
public:
    // Reads the current row of `row`: ID, INN, ADRESS, DOGOVOR, DOGOVOR_1 and OKPO must exist
    // (data's field-not-found error otherwise); ID_FIRM (else the id), KPP (else empty),
    // WHO (else null) and FIRM_NAME may be missing. The contract is DOGOVOR_1 when it is set
    // and Settings.ini's [FACT_SETTINGS] PrintContractType is off, otherwise DOGOVOR.
    TFactIDItem(data::DataSet& row, std::string name, std::string caption);
    static std::unique_ptr<TFactIDItem> CreateCopy(const TFactIDItem& other);

    std::string GetINN() const;
    std::string GetAdress() const;
    std::string GetDogovor() const;
    std::string GetOKPO() const;
    // The row's FIRM_NAME; without that field NoFirmName is set and readers take the name.
    const std::string& FirmName() const { return firmName_; }
    bool NoFirmName() const { return noFirmName_; }

private:
    TFactIDItem(const TFactIDItem& other, int);

    std::string firmName_;
    bool noFirmName_ = false;
};

// A list of firm requisites.
class FRAMEWORK_EXPORT TFactIDList : public core::TDBItemList {
public:
    // Throws core::InternalError for an index out of range or an item of another kind.
    TFactIDItem& GetItem(std::size_t index) const;
};

}  // namespace framework
