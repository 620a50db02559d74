/*
 * Binds a document interface and warns the user when the version it reports is newer than the one
 * this client expects. Each GetChecked function calls the matching unchecked getter and passes the
 * outcome to the checked template, which asks versionWarning for a text and shows it in a message
 * box. The warning does not block anything: the result tells only whether the binding succeeded.
 * Versions and texts sit in one table indexed by CheckedDocument, so its order has to follow that
 * enumeration.
 */
#include "invoicekit/client/CheckedDocuments.h"

#include "textbank/ComLanguages.h"
#include "textbank/NamedText.h"

#include "core/MessageService.h"

namespace invoicekit {

namespace {

constexpr auto rstrOutdatedVersion =
    textbank::appText("rstrOutdatedVersion", "Версия устарела", "Outdated version");

// Builds a warning text whose two number places are filled by versionWarning, first with the
// version found and then with the version expected. Both languages must keep the two places in
// that order.
constexpr textbank::NamedText versionText(const char* name, const char* russian,
                                          const char* english) {
    return textbank::NamedText{name, textbank::TextKind::Application, "dd", russian, english};
}

// Kept as a named constant because two entries of the table below use it.
constexpr auto rstrFacturaVersion =
    versionText("rstrFacturaVersion",
                "Текущая версия интерфейса фактуры ( %d )\nНе совпадает с ожидаемой версией ( %d )",
                "The invoice interface's version ( %d )\ndiffers from the version expected ( %d )");

// The highest version that passes without a warning, together with the text shown above it.
struct Expected {
    int version;
    textbank::NamedText text;
};

// Each document's version and the warning's text, in the order of CheckedDocument.
constexpr Expected kExpected[] = {
    {kFacturaVersion, rstrFacturaVersion},
    {kNakladnVersion,
     versionText(
         "rstrNakladnVersion",
         "Текущая версия интерфейса накладной ( %d )\nНе совпадает с ожидаемой версией ( %d )",
         "The waybill interface's version ( %d )\ndiffers from the version expected ( %d )")},
    {2, versionText("rstrKazakhInvoiceVersion",
                    "Текущая версия интерфейса казахской счета-фактуры ( %d )\nНе совпадает с "
                    "ожидаемой версией ( %d )",
                    "The Kazakh invoice interface's version ( %d )\ndiffers from the version "
                    "expected ( %d )")},
    // The first letter of "cчета" is a Latin c, as the system has always written it.
    {2, versionText("rstrPrepaymentInvoiceVersion",
                    "Текущая версия интерфейса cчета-фактура на авансовые платежи ( %d )\nНе "
                    "совпадает с ожидаемой версией ( %d )",
                    "The advance-payment invoice interface's version ( %d )\ndiffers from the "
                    "version expected ( %d )")},
    {2, versionText("rstrInvoiceUkrVersion",
                    "Текущая версия интерфейса накладной (укр.) (%d)\nне совпадает с ожидаемой "
                    "версией (%d)",
                    "The Ukrainian waybill interface's version (%d)\ndiffers from the version "
                    "expected (%d)")},
    {10, versionText("rstrAccountVersion",
                     "Текущая версия интерфейса счета на предоплату ( %d )\nНе совпадает с "
                     "ожидаемой версией ( %d )",
                     "The prepayment account interface's version ( %d )\ndiffers from the "
                     "version expected ( %d )")},
    {10, versionText("rstrAgentVersion",
                     "Текущая версия интерфейса Отчета агента ( %d )\nНе совпадает с ожидаемой "
                     "версией ( %d )",
                     "The agent report interface's version ( %d )\ndiffers from the version "
                     "expected ( %d )")},
    {1, versionText("rstrSaleBookVersion",
                    "Текущая версия интерфейса  книги продаж ( %d )\nНе совпадает с ожидаемой "
                    "версией ( %d )",
                    "The sales book interface's version ( %d )\ndiffers from the version "
                    "expected ( %d )")},
    {1, versionText("rstrInvoiceListVersion",
                    "Текущая версия интерфейса реестра накладных ( %d )\nНе совпадает с "
                    "ожидаемой версией ( %d )",
                    "The waybill register interface's version ( %d )\ndiffers from the version "
                    "expected ( %d )")},
    {1, versionText("rstrZarnInvoiceVersion",
                    "Текущая версия интерфейса ведомости отпуска ( %d )\nНе совпадает с "
                    "ожидаемой версией ( %d )",
                    "The issue statement interface's version ( %d )\ndiffers from the version "
                    "expected ( %d )")},
    {1, versionText("rstrAcceptanceRepVersion",
                    "Текущая версия интерфейса акта сдачи-приемки работ ( %d )\nНе совпадает с "
                    "ожидаемой версией ( %d )",
                    "The act of acceptance interface's version ( %d )\ndiffers from the version "
                    "expected ( %d )")},
    {1, versionText("rstrAcceptanceRep2Version",
                    "Текущая версия интерфейса акта сдачи-приемки работ 2 ( %d )\nНе совпадает с "
                    "ожидаемой версией ( %d )",
                    "The second act of acceptance interface's version ( %d )\ndiffers from the "
                    "version expected ( %d )")},
    {1, versionText("rstrActSaleVersion",
                    "Текущая версия интерфейса акта реализаци ( %d )\nНе совпадает с ожидаемой "
                    "версией ( %d )",
                    "The act of sale interface's version ( %d )\ndiffers from the version "
                    "expected ( %d )")},
    // The commission invoice warns in the invoice's words.
    {1, rstrFacturaVersion},
};

// The enumeration value is used directly as an index, with no range check. A new document kind
// needs an entry at the same position in the table; one put in the wrong place would shift the
// version and text of every kind after it.
const Expected& expected(CheckedDocument document) {
    return kExpected[static_cast<std::size_t>(document)];
}

// The callers pass the getter's result and the reference it fills in the same call. Arguments are
// evaluated before the body runs, so document is already bound when its version is asked for here.
template <class Interface>
bool checked(bool bound, DocumentRef<Interface>& document, CheckedDocument kind) {
    // A failed binding returns before the reference is used, since there may be no object behind
    // it to ask. No version message is shown in this case.
    if (!bound) return false;
    if (auto warning = versionWarning(kind, document->GetVersion())) {
        core::MessageBoxRequest box = core::messageBoxOf(
            *warning, textbank::text(rstrOutdatedVersion), core::MessageKind::Plain);
        // The box is requested as a plain message, so the warning icon has to be set separately.
        box.icon = core::MessageIcon::Warning;
        core::MessageService::current()->showMessage(box);
    }
    // True even after a warning: the user has been told, and the caller goes on with the newer
    // interface.
    return true;
}

}  // namespace

// Gives callers the number that versionWarning compares with, without showing anything.
int expectedVersion(CheckedDocument document) {
    return expected(document).version;
}

// Only a newer version gives a text. With 10 expected, 9 and 10 return nothing, while 11 returns
// the text with 11 and 10 filled in. Nothing is displayed here, so the comparison can be used
// without a message box.
std::optional<std::string> versionWarning(CheckedDocument document, int version) {
    const Expected& e = expected(document);
    if (version <= e.version) return std::nullopt;
    return textbank::format(e.text, {std::int64_t(version), std::int64_t(e.version)});
}

// The pattern for all the functions below: the getter and the kind must belong to the same
// document, or the version would be compared with another document's number and reported in its
// words.
bool GetCheckedFacturaInterface(DocumentRef<IFactura>& document) {
    return checked(GetFacturaInterface(document), document, CheckedDocument::Factura);
}

bool GetCheckedNakladnInterface(DocumentRef<INakladn>& document) {
    return checked(GetNakladnInterface(document), document, CheckedDocument::Nakladn);
}

bool GetCheckedKazakhInvoiceInterface(DocumentRef<IKazakhInvoice>& document) {
    return checked(GetKazakhInvoiceInterface(document), document, CheckedDocument::KazakhInvoice);
}

bool GetCheckedPrepaymentInvoiceInterface(DocumentRef<IPrepaymentInvoice>& document) {
    return checked(GetPrepaymentInvoiceInterface(document), document,
                   CheckedDocument::PrepaymentInvoice);
}

bool GetCheckedInvoiceUkrInterface(DocumentRef<IInvoiceUkr>& document) {
    return checked(GetInvoiceUkrInterface(document), document, CheckedDocument::InvoiceUkr);
}

bool GetCheckedAccountInterface(DocumentRef<IAccount>& document) {
    return checked(GetAccountInterface(document), document, CheckedDocument::Account);
}

bool GetCheckedAgentInterface(DocumentRef<IAgent>& document) {
    return checked(GetAgentInterface(document), document, CheckedDocument::Agent);
}

bool GetCheckedSaleBookInterface(DocumentRef<ISaleBook>& document) {
    return checked(GetSaleBookInterface(document), document, CheckedDocument::SaleBook);
}

// The year and the main service matter only for the binding; the version check does not depend on
// them.
bool GetCheckedInvoiceListInterface(DocumentRef<IInvoiceList>& document, const std::string& year,
                                    const std::string& mainService) {
    return checked(GetInvoiceListInterface(document, year, mainService), document,
                   CheckedDocument::InvoiceList);
}

bool GetCheckedZarnInvoiceInterface(DocumentRef<IZarnInvoice>& document) {
    return checked(GetZarnInvoiceInterface(document), document, CheckedDocument::ZarnInvoice);
}

bool GetCheckedAcceptanceRepInterface(DocumentRef<IAcceptanceRep>& document) {
    return checked(GetAcceptanceRepInterface(document), document, CheckedDocument::AcceptanceRep);
}

// Has its own kind, although it expects version 1 just like the first act of acceptance, so that
// the warning names the right document.
bool GetCheckedAcceptanceRepInterface2(DocumentRef<IAcceptanceRep2>& document) {
    return checked(GetAcceptanceRepInterface2(document), document, CheckedDocument::AcceptanceRep2);
}

// As with the waybill register, the year goes to the getter alone.
bool GetCheckedActSaleInterface(DocumentRef<IActSale>& document, const std::string& year) {
    return checked(GetActSaleInterface(document, year), document, CheckedDocument::ActSale);
}

// The warning uses the invoice's text, but the comparison uses this document's own entry: version
// 2 already warns, whatever kFacturaVersion is.
bool GetCheckedCommissionFacturaInterface(DocumentRef<ICommissionFactura>& document) {
    return checked(GetCommissionFacturaInterface(document), document,
                   CheckedDocument::CommissionFactura);
}

}  // namespace invoicekit
