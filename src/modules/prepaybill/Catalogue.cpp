/*
 * Lists the service's five reports, each with its GUID and its Russian and English texts; two of
 * them also carry a builder method of TfmPayableAccount.
 */
#include "Catalogue.h"
#include "TfmPayableAccount.h"

namespace prepaybill {

// The entries stand in the order of ReportRow, whose values are positions in this list: kRegister
// = 4 is the fifth entry. A new report needs the same position in both.
std::vector<framework::ServiceReport> catalogueReports() {
    // Byte for byte the report GUIDs the menus and the rights store.
    return {{"5EBE55E8-FCB7-429B-8B02-DA21DC6521C2",
             {"Создание счета", "Making accounts"},
             {"Создание счета", "Making accounts"}},
            {"CADE31BE-D803-4794-B1F7-57D215574C9E",
             {"Счет", "Account"},
             {"Счет", "Account"},
             framework::reportOf(&TfmPayableAccount::buildAccountDocuments)},
            {"658F8B12-03B1-457A-A5F2-C8EA64D51C70",
             {"Счет-фактура", "VAT invoice"},
             {"Счет-фактура", "VAT invoice"}},
            {"87DDB8DD-35C6-47A4-B4AB-52B87A299E25",
             {"Накладная", "Waybill"},
             {"Накладная", "Waybill"}},
            {"5EBF5456-E8A9-4986-A981-6810ABF50349",
             {"Книга счетов", "Accounts register"},
             {"Книга счетов", "Accounts register"},
             framework::reportOf(&TfmPayableAccount::buildRegister)}};
}

}  // namespace prepaybill
