/*
 * Runs the library's exports from one table, so that they share a single path for creation,
 * interface lookup and failure. A caller finds its row by export name and passes it to runExport,
 * which may warn about the currency symbol, makes the document through the row's factory, asks it
 * for the row's interface and stores the pointer in the caller's variable. Exceptions raised on
 * the way end there as a message box and a false answer. A new document needs a row in the table
 * and no code of its own here.
 */
#include "invoicekit/Exports.h"

#include "invoicekit/TBaseFactura_EXL_Rep.h"
#include "invoicekit/documents/TAccount_EXL_Rep.h"
#include "invoicekit/documents/TEXLActSale.h"
#include "invoicekit/documents/TFactura_Exl_rep.h"
#include "invoicekit/documents/TInvoiceList_EXL.h"
#include "invoicekit/documents/TNaklad_EXL.h"
#include "invoicekit/documents/TSaleBook_EXL_Rep.h"
#include "invoicekit/documents/TTJobAct_EXL_Rep.h"
#include "invoicekit/documents/TdmAcceptanceRep.h"
#include "invoicekit/documents/TdmAcceptanceRep2.h"
#include "invoicekit/documents/TdmCommissionFactura.h"
#include "invoicekit/documents/TdmInvoiceUkr_EXL.h"
#include "invoicekit/documents/TdmKazakhInvoice.h"
#include "invoicekit/documents/TdmPrepaymentInvoice.h"
#include "invoicekit/documents/TdmZarnInvoice.h"

#include "framework/TQMVBaseDM.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "textbank/ComLanguages.h"
#include "textbank/InvoicekitResources.h"

#include <QCoreApplication>

#include <array>
#include <type_traits>

namespace invoicekit {

namespace {

// Gives differently built documents one signature that fits DocumentFactory. The choice is made
// while compiling: a class with a constructor taking the owner and the arguments receives both,
// and for another class the arguments are dropped, so a document that needs the year or main
// service must declare that constructor.
template <class Document>
TBaseFactura_EXL_Rep* make(QObject* owner, const ExportArgs& args) {
    if constexpr (std::is_constructible_v<Document, QObject*, const ExportArgs&>)
        return framework::TQMVBaseDM::Create<Document>(owner, args);
    else
        return framework::TQMVBaseDM::Create<Document>(owner);
}

// The documents themselves fill the factories as they come into the library.
constexpr std::array kExports{
    ExportRow{"GetFacturaInterface", make<TFactura_Exl_rep>, IFactura::IID, "IFactura", 21, true},
    ExportRow{"GetNakladnInterface", make<TNaklad_EXL>, INakladn::IID, "INakladn", 10, true},
    ExportRow{"GetKazakhInvoiceInterface", make<TdmKazakhInvoice>, IKazakhInvoice::IID,
              "IKazakhInvoice", 2, true},
    ExportRow{"GetPrepaymentInvoiceInterface", make<TdmPrepaymentInvoice>, IPrepaymentInvoice::IID,
              "IPrepaymentInvoice", 2, true},
    ExportRow{"GetInvoiceUkrInterface", make<TdmInvoiceUkr_EXL>, IInvoiceUkr::IID, "IInvoiceUkr", 2,
              true},
    ExportRow{"GetAccountInterface", make<TAccount_EXL_Rep>, IAccount::IID, "IAccount", 10, false},
    ExportRow{"GetAgentInterface", make<TTJobAct_EXL_Rep>, IAgent::IID, "IAgent", 10, false},
    ExportRow{"GetSaleBookInterface", make<TSaleBook_EXL_Rep>, ISaleBook::IID, "ISaleBook", 1,
              false},
    ExportRow{"GetInvoiceListInterface", make<TInvoiceList_EXL>, IInvoiceList::IID, "IInvoiceList",
              1, true},
    ExportRow{"GetZarnInvoiceInterface", make<TdmZarnInvoice>, IZarnInvoice::IID, "IZarnInvoice", 1,
              true},
    ExportRow{"GetAcceptanceRepInterface", make<TdmAcceptanceRep>, IAcceptanceRep::IID,
              "IAcceptanceRep", 1, true},
    // Its failure box names the interface of the first act, as callers have always read it.
    ExportRow{"GetAcceptanceRepInterface2", make<TdmAcceptanceRep2>, IAcceptanceRep2::IID,
              "IAcceptanceRep", 1, true},
    ExportRow{"GetActSaleInterface", make<TEXLActSale>, IActSale::IID, "IActSale", 1, true},
    ExportRow{"GetCommissionFacturaInterface", make<TdmCommissionFactura>, ICommissionFactura::IID,
              "ICommissionFactura", 1, false},
};

void ShowLibraryError(const std::string& text, const std::string& caption = "Invoicekit.dll") {
    core::MessageService::current()->showMessage(
        {text, caption, core::MessageIcon::Error, /*taskModal=*/true, /*topMost=*/true});
}

// Serves both a row with no factory and a document that doesn't answer to the row's interface, so
// the two failures read alike to the user.
std::string cantTake(const ExportRow& row) {
    return textbank::text(textbank::rstr_CantTakeInterface) + " \"" + row.interfaceName + "\"";
}

}  // namespace

std::span<const ExportRow> exportTable() {
    return kExports;
}

// The export name is the key, matched exactly and with case. The interface name would not do,
// since both acceptance acts carry "IAcceptanceRep".
const ExportRow& exportRow(std::string_view exportName) {
    for (const auto& row : kExports)
        if (exportName == row.exportName) return row;
    // This error goes to the caller: the lookup happens before runExport and outside its handlers.
    throw core::InternalError("invoicekit", "no export " + std::string(exportName));
}

bool currencyCollides(std::string_view symbol) {
    // The whole symbol has to equal a separator: "." collides, while a longer symbol that merely
    // contains a point, such as "p.", does not.
    return symbol == "." || symbol == "," || symbol == ";" || symbol == ":";
}

void CheckCurrencyString(std::string_view symbol) {
    if (!currencyCollides(symbol)) return;
    core::MessageService::current()->showMessage(
        {textbank::format(textbank::rstr_fmtErrorFormatOfMoney, {std::string(symbol)}) + "\r" +
             textbank::text(textbank::rstr_fmtSettingRegionalParams) + "\r" +
             textbank::text(textbank::rstr_fmtSettingRegionalParams1),
         textbank::text(textbank::rstr_fmtModuleOfZIV), core::MessageIcon::Warning,
         /*taskModal=*/true, /*topMost=*/false});
}

bool runExport(const ExportRow& row, void** slot, const ExportArgs& args) {
    // The step reached, for the invoice's own failure box.
    std::string step;
    // The invoice's failure box also shows the last step reached and has its own caption; the
    // other exports show the bare error text.
    const bool traced = std::string_view(row.exportName) == "GetFacturaInterface";
    try {
        // Comes before the slot is tested, so the warning can appear even when the call then
        // fails. It informs and doesn't stop the export.
        if (row.checksCurrency) CheckCurrencyString(core::FormatSettings::system().currencyString);
        if (!slot) throw core::InternalError("invoicekit", "no interface variable");
        step = "TFact.Create()->...";
        if (!row.factory) throw core::Error(core::ErrorCategory::Internal, cantTake(row));
        // The application object becomes the owner, so a document handed out lives until it is
        // deleted or the application object is destroyed.
        TBaseFactura_EXL_Rep* document = row.factory(QCoreApplication::instance(), args);
        step = "TFact.Create() OK";
        step = "obj.GetInterface->....";
        *slot = nullptr;
        void* found = document->queryInterface(row.iid);
        if (!found) {
            // Without this the rejected document would stay with the application object, its
            // owner, until the program ends.
            delete document;
            throw core::Error(core::ErrorCategory::Internal, cantTake(row));
        }
        step = "obj.GetInterface->OK";
        *slot = found;
        return true;
    } catch (const std::exception& e) {
        if (traced)
            ShowLibraryError(std::string(e.what()) + "\r ** s=" + step, "GetFacturaObj()");
        else
            ShowLibraryError(e.what());
    } catch (...) {
        // Catches what doesn't derive from std::exception, so that it too ends as a box and a
        // false answer.
        ShowLibraryError("Invoicekit: unknown failure");
    }
    return false;
}

}  // namespace invoicekit
