#pragma once

#include "core/Variant.h"

#include <string>

namespace invoicekit {

// One party of an invoice as the invoice builders fill it: the payer (the client), the consignee
// (the payer's other client) or the buyer.
struct TClient {
    core::Variant Id;
    core::Variant Who;
    std::string Name, Address, INN, KPP, ContractText, OKPO, Phone, Fax, ContactFace;
    std::string BankName, SettAcc, CorrAcc, BIK, DescBank;
    std::string ContractNumber;
    core::Variant ContractDate;
    std::string ContractType;
    std::string WarrantNumber;
    core::Variant WarrantDate;
    std::string WarrantToWhom;
    bool WarrantUse = false;
    std::string GeneralControllerPosition, GeneralControllerName;
    std::string HeadManagerPosition, HeadManagerName, HeadManagerNameRP, HeadManagerDocument;
};

}  // namespace invoicekit
