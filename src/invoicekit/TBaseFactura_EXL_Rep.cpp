/*
 * Fills the named values of an Excel invoice report from the seller's details and proxy data, and
 * offers the report to callers through a reference-counted interface. SetFirmParams stores a copy
 * of the details, and PrepareReport, which Build calls, turns them into dictionary entries, so
 * changed details show only after the next preparation. Save settles the extension and hands over
 * to SaveAs, which lets the base class write the workbook. Print resolves the stored printer index
 * to a name at the moment of printing. Loading and the stream and data exports do nothing here.
 */
#include "invoicekit/TBaseFactura_EXL_Rep.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageKind.h"
#include "core/TextUtils.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/InvoicekitResources.h"
#include "textbank/QtText.h"
#include "widgets/ControlFunctions.h"
#include "widgets/TSettingsFrame.h"

#include <QString>

#include <algorithm>
#include <filesystem>

namespace invoicekit {

// Marks a date as missing. Proxy phrases leave out a date that falls on this day.
const core::DateTime kNoDate = core::DateTime::fromDate(1980, 1, 1);

namespace {

// Upper limit for one Print call. A larger count is replaced by 1, not cut down to this limit.
constexpr int kMostCopies = 32767;

using textbank::qs;

std::string orEmpty(const char* text) {
    return text ? std::string(text) : std::string();
}

// ", <label> <value>" when the value is there, else nothing.
std::string labelledPart(const textbank::NamedText& label, const std::string& value) {
    if (value.empty()) return {};
    return ", " + core::lowerCase(textbank::text(label)) + " " + value;
}

// The date text of the proxy phrases, empty for a date that counts as missing.
std::string proxyDateText(core::DateTime date) {
    // Both dates are compared as formatted text, so the time of day plays no part: 01.01.1980
    // 15:30 also counts as missing.
    const std::string text = core::FormatDateTime("dd.mm.yyyy", date, core::FormatSettings::ruRU());
    return text == core::FormatDateTime("dd.mm.yyyy", kNoDate, core::FormatSettings::ruRU())
               ? std::string()
               : text;
}

}  // namespace

// A null identifier matches nothing, not even another null.
bool sameIid(const char* a, const char* b) {
    return a && b && core::sameText(a, b);
}

TBaseFactura_EXL_Rep::TBaseFactura_EXL_Rep(QObject* owner) : TEXLBaseReportDM(owner) {
    SetEXLReport(&report_);
}

void TBaseFactura_EXL_Rep::InitDataModule() {
    TEXLBaseReportDM::InitDataModule();
    printerIndex_ = -1;
}

// The cast comes before the conversion to void* because the interface part may lie at a different
// address from the object itself. The caller must cast the result back to IBaseRepInt*. No
// reference is taken here.
void* TBaseFactura_EXL_Rep::interfaceOf(const char* iid) {
    if (sameIid(iid, IBaseRepInt::IID)) return static_cast<IBaseRepInt*>(this);
    return nullptr;
}

// A successful query adds a reference that the caller must give back with Release. A null result
// leaves the count unchanged.
void* TBaseFactura_EXL_Rep::queryInterface(const char* iid) {
    void* found = interfaceOf(iid);
    if (found) AddRef();
    return found;
}

int TBaseFactura_EXL_Rep::AddRef() {
    return ++refCount_;
}

// The new count is kept in a local because the member no longer exists after the delete. The
// object must therefore live on the heap and must not be touched once this returns less than 1.
int TBaseFactura_EXL_Rep::Release() {
    const int left = --refCount_;
    if (left < 1) delete this;
    return left;
}

void TBaseFactura_EXL_Rep::Build() {
    PrepareReport();
}

bool TBaseFactura_EXL_Rep::ExportToFile(const char*) {
    return false;
}
void TBaseFactura_EXL_Rep::ExportToStream(TInvoicekitStream&) {}
void TBaseFactura_EXL_Rep::LoadFromFile(const char*) {}
void TBaseFactura_EXL_Rep::LoadFromStream(const TInvoicekitStream&) {}
void TBaseFactura_EXL_Rep::ExportData(IBaseRepInt*) {}

// The extension must include its dot: "xls" is refused with a message, and savedName then stays
// empty. The unnamed last argument is ignored, so the append flag passed on by Save has no effect.
bool TBaseFactura_EXL_Rep::SaveAs(const char* ext, const char* fileName, std::string& savedName,
                                  bool) {
    savedName.clear();
    if (!core::sameText(orEmpty(ext), ".xls")) {
        ShowMsgKind(qs(GetName() + ".Save\r" +
                       textbank::format(textbank::rstr_SaveInFormatNotSupport, {orEmpty(ext)})),
                    core::MessageKind::Confirmation);
        return false;
    }
    const std::string safe = core::ValidateFileName(orEmpty(fileName));
    // The settings may change the extension after the name is validated, so the file can end up
    // with a name other than the requested one.
    const std::string name =
        widgets::ChangeExcelExt(settings::LocalSettings::forCurrentProgram(), qs(safe))
            .toStdString();
    const bool saved = TEXLBaseReportDM::Save(name);
    // The name recorded by the base class wins over the one computed here. It is filled in even
    // when saving failed, so callers must judge success by the return value.
    savedName = GetSavedFileName().empty() ? name : GetSavedFileName();
    return saved;
}

bool TBaseFactura_EXL_Rep::Save(const char* fileName, std::string& savedName, bool append) {
    savedName.clear();
    std::string ext;
    GetDefaultExt(ext);
    // Replaces whatever extension the caller gave: "act.txt" becomes "act.xls".
    const std::string name =
        std::filesystem::path(orEmpty(fileName)).replace_extension(ext).string();
    return SaveAs(ext.c_str(), name.c_str(), savedName, append);
}

void TBaseFactura_EXL_Rep::GetDefaultExt(std::string& ext) {
    ext = ".xls";
}

void TBaseFactura_EXL_Rep::Execute() {
    ShowReport();
}

// Both arguments are ignored, and the result is true whatever ShowReport did.
bool TBaseFactura_EXL_Rep::ExecuteEx(int, int) {
    ShowReport();
    return true;
}

sFirmParams TBaseFactura_EXL_Rep::GetFirmParams() {
    return firmParams_;
}
void TBaseFactura_EXL_Rep::SetFirmParams(const sFirmParams& params) {
    firmParams_ = params;
}

void TBaseFactura_EXL_Rep::SetPrinterIndex(int index) {
    printerIndex_ = index;
}

void TBaseFactura_EXL_Rep::Print(int copies) {
    if (copies <= 0) return;
    // A count of 40000 shows the message with that number and then prints one copy. The text is
    // built before the count is reset, so it names the rejected value.
    if (copies > kMostCopies) {
        ShowMsgKind(
            qs(GetName() + ": " +
               core::lowerCase(textbank::format(textbank::rstr_BadCountOfCopies, {copies})) + "\r" +
               textbank::text(textbank::rstr_ChangedOnOne)),
            core::MessageKind::Confirmation);
        copies = 1;
    }
    SetPrint(copies, widgets::TSettingsFrame::printerNameAt(printerIndex_).toStdString());
}

core::DateTime TBaseFactura_EXL_Rep::GetDt1() {
    return DT1();
}
core::DateTime TBaseFactura_EXL_Rep::GetDt2() {
    return DT2();
}
bool TBaseFactura_EXL_Rep::IsEmpty() {
    return IsEmptyData();
}
void TBaseFactura_EXL_Rep::SetTitle(const char* title) {
    // The std::string argument selects the other overload, so this does not call itself. A null
    // title becomes an empty one.
    SetTitle(orEmpty(title));
}
void TBaseFactura_EXL_Rep::GetTitle(std::string& title) {
    title = GetTitle();
}

void TBaseFactura_EXL_Rep::SetPeriod(core::DateTime begin, core::DateTime end) {
    TEXLBaseReportDM::SetPeriod(begin, end);
}

std::string TBaseFactura_EXL_Rep::GetPriceFormat() {
    const core::FormatSettings& locale = report_.Locale();
    // With a space and a comma as separators and a precision of 2 this gives "# ##0,00". A
    // negative precision is raised to 0 first, since as an unsigned string length it would become
    // enormous.
    return "#" + locale.thousandSeparator + "##0" + locale.decimalSeparator +
           std::string(std::max(precision_, 0), '0');
}

std::string TBaseFactura_EXL_Rep::GetCurrencyName() {
    return "рубль";
}

// A name of blanks alone counts as missing and yields 30 spaces closed by a no-break space, so the
// text does not end in an ordinary space. Other names come back untrimmed.
std::string TBaseFactura_EXL_Rep::NameOrSignLine(const std::string& name) {
    if (!core::trim(name).empty()) return name;
    return std::string(30, ' ') + "\u00A0";
}

// Picks the phrase by which parts are present. Number "15" with the date 01.01.1980 gives the
// number-only phrase; with both missing the result is empty.
std::string TBaseFactura_EXL_Rep::GetProxyText(const std::string& number, core::DateTime date) {
    const std::string dateText = proxyDateText(date);
    const bool hasNumber = !core::trim(number).empty();
    if (hasNumber && !dateText.empty())
        return textbank::format(textbank::rstrByProxy, {number, dateText});
    if (hasNumber) return textbank::format(textbank::rstrByProxyNum, {number});
    if (!dateText.empty()) return textbank::format(textbank::rstrByProxyDate, {dateText});
    return {};
}

// Each key is set on every run, with an empty string where there is nothing to show.
void TBaseFactura_EXL_Rep::PrepareReport() {
    TEXLBaseReportDM::PrepareReport();
    const sFirmParams& f = firmParams_;
    // The sheets print the sender's name alone: the name with the address was set first and
    // replaced at once, so that value never reached a sheet.
    SetDictValue("SenderName", f.SenderName);
    SetDictValue("SellerName", f.SellerName);
    SetDictValue("SellerAddress", f.SellerAddress);
    SetDictValue("SellerINN", f.SellerINN);
    SetDictValue("SellerOKPO", f.SellerOKPO);
    SetDictValue("SellerTEL", labelledPart(textbank::rstr_ShortTelephone, f.SellerTEL));
    SetDictValue("SellerKPP", f.SellerKPP);
    SetDictValue("SellerFax", labelledPart(textbank::rstr_Fax, f.SellerFax));
    // The comma belongs to the value, so an empty description leaves no stray separator on the
    // sheet.
    SetDictValue("SellerDescBank", f.SellerDescBank.empty() ? "" : ", " + f.SellerDescBank);
    SetDictValue("MGR_JOBTITLE", f.MGR_JOBTITLE.empty() ? "" : "(" + f.MGR_JOBTITLE + ")");
    SetDictValue("MANAGER", NameOrSignLine(f.Manager));
    SetDictValue("MAINBUH", NameOrSignLine(f.MainBuh));
    // The accountant's title is printed, in brackets, only when it differs from the standard
    // wording.
    const bool ownTitle =
        !f.MB_JOBTITLE.empty() &&
        !core::sameText(f.MB_JOBTITLE, textbank::text(textbank::rrstrChiefAccountant));
    SetDictValue("MB_JOBTITLE", ownTitle ? "(" + f.MB_JOBTITLE + ")" : "");
    SetDictValue("CurrencyName", GetCurrencyName());
    SetDictValue("Country_Name", f.Country);
    SetDictValue("NDS", core::FloatToStr(f.NDS, report_.Locale()));
    SetDictValue("GoodsResolver", f.GoodsResolverTitle);
    SetDictValue("GoodsResolverName", NameOrSignLine(f.GoodsResolverName));
    SetDictValue("GoodsReleasor", f.GoodsReleasorTitle);
    SetDictValue("GoodsReleasorName", NameOrSignLine(f.GoodsReleasorName));
    const sFactParams& own = ownFactParams_;
    // The flag decides alone: a number, date or name left in the parameters is not printed while
    // it is off.
    SetDictValue("ManagerByProxy", own.UseManagerByProxy
                                       ? GetProxyText(own.ManagerByProxyNum, own.ManagerByProxyDate)
                                       : "");
    SetDictValue("ProxyMName", own.UseManagerByProxy ? own.ManagerByProxyName : "");
    SetDictValue("AccountantByProxy",
                 own.UseAccountantByProxy
                     ? GetProxyText(own.AccountantByProxyNum, own.AccountantByProxyDate)
                     : "");
    SetDictValue("ProxyAName", own.UseAccountantByProxy ? own.AccountantByProxyName : "");
    // An empty _RP form falls back to the plain one here and for the manager's name, which gets no
    // signature blank. Head_manager_fio_RP has no such fallback.
    SetDictValue("MGR_JOBTITLE_RP", f.MGR_JOBTITLE_RP.empty() ? f.MGR_JOBTITLE : f.MGR_JOBTITLE_RP);
    SetDictValue("MANAGER_RP", f.Manager_RP.empty() ? f.Manager : f.Manager_RP);
    SetDictValue("Head_manager_fio_RP", f.Head_manager_fio_RP);
    SetDictValue("ENumber", "");
}

}  // namespace invoicekit
