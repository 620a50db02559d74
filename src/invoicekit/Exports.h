#pragma once

#include "invoicekit/client/FactInterface.h"

#include <span>
#include <string>
#include <string_view>

class QObject;

namespace invoicekit {

class TBaseFactura_EXL_Rep;

// What an export stores in its new document before and after it asks for the interface.
struct ExportArgs {
    std::string year;
    std::string mainService;
};

// Makes a document object of the export's class, owned by `owner`, with its data module
// initialised; it throws what the creation throws.
using DocumentFactory = TBaseFactura_EXL_Rep* (*)(QObject* owner, const ExportArgs& args);

// One export of the library: its document class's factory (null until the document is in the
// library), the interface it hands out, the name its failure box gives, and whether it checks
// the currency symbol first.
struct ExportRow {
    const char* exportName;
    DocumentFactory factory;
    const char* iid;
    const char* interfaceName;
    int version;  // what GetVersion of the document answers
    bool checksCurrency;
};

// The fourteen exports in the order of the library's table.
std::span<const ExportRow> exportTable();
const ExportRow& exportRow(std::string_view exportName);

// Runs one export: the currency check, the document made and asked for the row's interface
// into `slot`. Every failure shows the library's box and answers false, leaving no object and
// `slot` as it was. Never throws.
bool runExport(const ExportRow& row, void** slot, const ExportArgs& args = {});

// Whether the currency symbol is one of the separators "." "," ";" ":", which the amounts of
// the documents cannot then be read back with.
bool currencyCollides(std::string_view symbol);
// The warning box of a colliding symbol; the export goes on whatever the answer.
void CheckCurrencyString(std::string_view symbol);

}  // namespace invoicekit
