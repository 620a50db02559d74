#include "invoicekit/client/CheckedDocuments.h"

#include "textbank/ComLanguages.h"
#include "textbank/NamedText.h"

#include "core/MessageService.h"

namespace invoicekit {

namespace {

constexpr auto rstrOutdatedVersion =
    textbank::appText("rstrOutdatedVersion", "Версия устарела", "Outdated version");
constexpr auto rstrFacturaVersion = textbank::NamedText{
    "rstrFacturaVersion", textbank::TextKind::Application, "dd",
    "Текущая версия интерфейса фактуры ( %d )\nНе совпадает с ожидаемой версией ( %d )",
    "The invoice interface's version ( %d )\ndiffers from the version expected ( %d )"};
constexpr auto rstrNakladnVersion = textbank::NamedText{
    "rstrNakladnVersion", textbank::TextKind::Application, "dd",
    "Текущая версия интерфейса накладной ( %d )\nНе совпадает с ожидаемой версией ( %d )",
    "The waybill interface's version ( %d )\ndiffers from the version expected ( %d )"};

template <class Interface>
bool checked(bool bound, DocumentRef<Interface>& document, int expected, bool waybill) {
    if (!bound) return false;
    if (auto warning = versionWarning(document->GetVersion(), expected, waybill)) {
        core::MessageBoxRequest box = core::messageBoxOf(
            *warning, textbank::text(rstrOutdatedVersion), core::MessageKind::Plain);
        box.icon = core::MessageIcon::Warning;
        core::MessageService::current()->showMessage(box);
    }
    return true;
}

}  // namespace

std::optional<std::string> versionWarning(int version, int expected, bool waybill) {
    if (version <= expected) return std::nullopt;
    return textbank::format(waybill ? rstrNakladnVersion : rstrFacturaVersion,
                            {std::int64_t(version), std::int64_t(expected)});
}

bool GetCheckedFacturaInterface(DocumentRef<IFactura>& document) {
    return checked(GetFacturaInterface(document), document, kFacturaVersion, false);
}

bool GetCheckedNakladnInterface(DocumentRef<INakladn>& document) {
    return checked(GetNakladnInterface(document), document, kNakladnVersion, true);
}

}  // namespace invoicekit
