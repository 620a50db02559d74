/*
 * Saves a report's parameters and its three datasets as one block of bytes and loads them back.
 * The block is a fixed header with a signature, a version and a section table, then one key=value
 * text in Windows-1251 and one packet per dataset. Export writes the sections first and the header
 * last, when the offsets are known. Loading reads all sections into local objects, and only then
 * sets the parameters and after them the rows; rows of an older version pass through a receiver of
 * that version and a conversion. The writing and reading functions must agree on key names,
 * positions and dataset order.
 */
#include "invoicekit/TBGLExport.h"

#include "invoicekit/EngineLayout.h"

#include "core/CommonFunctions.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageKind.h"
#include "core/MessageService.h"
#include "core/ReplaceFile.h"
#include "core/TextCodec.h"
#include "core/TextUtils.h"
#include "data/DataSetStream.h"
#include "data/MemTable.h"
#include "textbank/ComLanguages.h"
#include "textbank/InvoicekitResources.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace invoicekit {

namespace {

// Written without its terminating zero; the header bytes from there up to the version stay zero.
constexpr char kSignature[] = "ZIV unit";
constexpr std::size_t kSignatureSize = 21;
// One text section and three dataset packets. ExportToStream writes exactly this many, and the
// loader refuses more, which keeps its reads inside the section table.
constexpr int kMostSections = 4;
constexpr char kEscape = 27;
// The index is the section kind stored in the file: 0, 1 or 2. The dataset arrays in
// ExportToStream and LoadFromStream must keep the same order.
constexpr const char* kDataSetNames[] = {"ClientDS", "GrpDS", "FTrnDS"};

// ---- values as text -----------------------------------------------------------------------

std::string numberText(double value) {
    // Without a precision, to_chars writes the shortest digits that give the same double again,
    // with a point as separator: 18.0 gives "18" and 0.1 gives "0.1". A value needing more than 64
    // characters, such as 1e70, gives "0".
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

std::string dateText(core::DateTime value) {
    // Fixed ru-RU settings keep the text independent of the user's locale; KeyLines::date reads
    // with the same settings.
    return core::FormatDateTime("dd.mm.yyyy hh:nn:ss", value, core::FormatSettings::ruRU());
}

std::string flagText(bool value) {
    return value ? "1" : "0";
}

// A line break inside a value would end its line: every break becomes character 27.
std::string escapeBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR LF pair counts as one break and takes one escape character; without the skip it
            // would come back as two breaks.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += kEscape;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string unescapeBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each break comes back as CR LF whatever it was before, so a lone LF changes on a round
        // trip.
        if (c == kEscape)
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

// Common exit for structural faults in stored data: throws a Format error whose message holds
// `why`. As it never returns, the code after a check may rely on the checked condition.
[[noreturn]] void damaged(const std::string& why) {
    throw core::Error(core::ErrorCategory::Format,
                      textbank::format(textbank::rstr_fmtDamagedDocument, {why}));
}

// ---- the key=value text -------------------------------------------------------------------

class KeyLines {
public:
    // Splits at CR LF, CR or LF, and each line at its first '=', so "Comment=a=b" gives the value
    // "a=b". Lines without '=' are dropped, among them blank ones and the bracketed section
    // headings. Keys are therefore looked up across all sections, and a name used in two sections
    // would give the first.
    explicit KeyLines(const std::string& text) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find_first_of("\r\n", start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            const auto eq = line.find('=');
            if (eq != std::string::npos)
                lines_.emplace_back(line.substr(0, eq), line.substr(eq + 1));
            if (end >= text.size()) break;
            start = end +
                    ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        }
    }
    // The first line of that name, without regard to case.
    std::optional<std::string> find(std::string_view key) const {
        for (const auto& [name, value] : lines_)
            if (core::sameText(name, key)) return unescapeBreaks(value);
        // A missing key is told apart from an empty value; the fallbacks in the read functions
        // rely on this.
        return std::nullopt;
    }
    std::string text(std::string_view key) const { return find(key).value_or(""); }

    int integer(std::string_view key) const {
        // A missing key reads as empty text and throws, so a plain integer() makes its key
        // mandatory. from_chars takes no leading plus, hence the skip: "+5" gives 5. The whole
        // text must be used up, so "12a" throws.
        const std::string value = core::trim(text(key));
        int result = 0;
        const char* begin = value.data();
        if (!value.empty() && value.front() == '+') ++begin;
        const auto [end, ec] = std::from_chars(begin, value.data() + value.size(), result);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size())
            throw core::Error(
                core::ErrorCategory::Input,
                "\"" + value + "\" is not a valid integer value (" + std::string(key) + ")");
        return result;
    }
    int integerOr(std::string_view key, int fallback) const {
        // The fallback stands in for a missing key and equally for text that is not an integer.
        try {
            return integer(key);
        } catch (const core::Error&) {
            return fallback;
        }
    }
    double number(std::string_view key) const {
        return core::TextToFloat(core::trim(text(key)), core::FormatSettings::ruRU());
    }
    core::DateTime date(std::string_view key) const {
        return core::TextToDateTime(core::trim(text(key)), core::FormatSettings::ruRU());
    }

private:
    std::vector<std::pair<std::string, std::string>> lines_;
};

using Lines = std::vector<std::string>;

void add(Lines& lines, const char* key, const std::string& value) {
    // Only the value is escaped. The line ending is added when ExportToStream joins the lines.
    lines.push_back(std::string(key) + "=" + escapeBreaks(value));
}

void writeFirmParams(Lines& l, const sFirmParams& f) {
    // Key names must match those in readFirmParams. Flags are written as 1 or 0, except
    // KZKH_IsByProxy, which is True or False and is read by textToBool.
    l.push_back("[FirmParams]");
    add(l, "SenderName", f.SenderName);
    add(l, "SenderAddress", f.SenderAddress);
    add(l, "SenderINN", f.SenderINN);
    add(l, "SenderOKPO", f.SenderOKPO);
    add(l, "SenderTEL", f.SenderTEL);
    add(l, "SenderKPP", f.SenderKPP);
    add(l, "SenderFax", f.SenderFax);
    add(l, "SenderDescBank", f.SenderDescBank);
    add(l, "GoodsSenderName", f.GoodsSenderName);
    add(l, "GoodsSenderAddress", f.GoodsSenderAddress);
    add(l, "GoodsSenderINN", f.GoodsSenderINN);
    add(l, "GoodsSenderOKPO", f.GoodsSenderOKPO);
    add(l, "GoodsSenderTEL", f.GoodsSenderTEL);
    add(l, "GoodsSenderKPP", f.GoodsSenderKPP);
    add(l, "GoodsSenderFax", f.GoodsSenderFax);
    add(l, "GoodsSenderDescBank", f.GoodsSenderDescBank);
    add(l, "SellerName", f.SellerName);
    add(l, "SellerNameInvoice", f.SellerNameInvoice);
    add(l, "SellerAddress", f.SellerAddress);
    add(l, "SellerINN", f.SellerINN);
    add(l, "SellerOKPO", f.SellerOKPO);
    add(l, "SellerTEL", f.SellerTEL);
    add(l, "SellerKPP", f.SellerKPP);
    add(l, "SellerFax", f.SellerFax);
    add(l, "SellerDescBank", f.SellerDescBank);
    add(l, "SellerBank_Name", f.SellerBank_Name);
    add(l, "SellerSett_Acc", f.SellerSett_Acc);
    add(l, "SellerCorr_Acc", f.SellerCorr_Acc);
    add(l, "SellerBIK", f.SellerBIK);
    add(l, "Manager", f.Manager);
    add(l, "MainBuh", f.MainBuh);
    add(l, "Country", f.Country);
    add(l, "MGR_JOBTITLE", f.MGR_JOBTITLE);
    add(l, "NDS", numberText(f.NDS));
    add(l, "MB_JOBTITLE", f.MB_JOBTITLE);
    add(l, "GoodsResolverTitle", f.GoodsResolverTitle);
    add(l, "GoodsResolverName", f.GoodsResolverName);
    add(l, "GoodsReleasorTitle", f.GoodsReleasorTitle);
    add(l, "GoodsReleasorName", f.GoodsReleasorName);
    add(l, "KZKH_KBe", f.KZKH_KBe);
    add(l, "KZKH_PayCondition", f.KZKH_PayCondition);
    add(l, "KZKH_CertificateSeries", f.KZKH_CertificateSeries);
    add(l, "KZKH_CertificateNumber", f.KZKH_CertificateNumber);
    add(l, "KZKH_CertificateDate", f.KZKH_CertificateDate);
    add(l, "KZKH_SendMode", f.KZKH_SendMode);
    add(l, "KZKH_IsByProxy", f.KZKH_IsByProxy ? "True" : "False");
    add(l, "SplitGoodsSender", flagText(f.SplitGoodsSender));
    add(l, "Manager_RP", f.Manager_RP);
    add(l, "MGR_JOBTITLE_RP", f.MGR_JOBTITLE_RP);
    add(l, "Head_manager_fio_RP", f.Head_manager_fio_RP);
    l.emplace_back();
}

void writeFactParams(Lines& l, const sFactParams& p) {
    // readFactParams finds each value by its key, so a new member needs a line in both functions,
    // and a tolerant read there if files without the key must still load.
    l.push_back("[FactParams]");
    add(l, "FactNum", p.FactNum);
    add(l, "InvoiceNum", p.InvoiceNum);
    add(l, "Precision", std::to_string(p.Precision));
    add(l, "FactDate", dateText(p.FactDate));
    add(l, "PriceGroup", flagText(p.PriceGroup));
    add(l, "ClientByGroup", flagText(p.ClientByGroup));
    add(l, "UseGrpParams", flagText(p.UseGrpParams));
    add(l, "PrintDogovorNum", flagText(p.PrintDogovorNum));
    add(l, "PrintContractType", flagText(p.PrintContractType));
    add(l, "UseOtherClientForBuyer", flagText(p.UseOtherClientForBuyer));
    add(l, "SplitGoodsReceiver", flagText(p.SplitGoodsReceiver));
    add(l, "Comment", p.Comment);
    add(l, "UseComment", std::to_string(p.UseComment));
    add(l, "SellerPlace", p.SellerPlace);
    add(l, "FactCurrencyName", p.FactCurrencyName);
    add(l, "ZarnInvoiceComment", p.ZarnInvoiceComment);
    add(l, "UseBuyerContract", flagText(p.UseBuyerContract));
    add(l, "UseManagerByProxy", flagText(p.UseManagerByProxy));
    add(l, "ManagerByProxyNum", p.ManagerByProxyNum);
    add(l, "ManagerByProxyDate", dateText(p.ManagerByProxyDate));
    add(l, "ManagerByProxyName", p.ManagerByProxyName);
    add(l, "UseAccountantByProxy", flagText(p.UseAccountantByProxy));
    add(l, "AccountantByProxyNum", p.AccountantByProxyNum);
    add(l, "AccountantByProxyDate", dateText(p.AccountantByProxyDate));
    add(l, "AccountantByProxyName", p.AccountantByProxyName);
    add(l, "UKR_ShowPriceWithVat", flagText(p.UKR_ShowPriceWithVat));
    add(l, "UKR_UseInterval", flagText(p.UKR_UseInterval));
    add(l, "UKR_ShowVatInWords", flagText(p.UKR_ShowVatInWords));
    add(l, "UKR_ShowVatColumn", flagText(p.UKR_ShowVatColumn));
    add(l, "ProxyDocText", p.ProxyDocText);
    add(l, "ShowManagerInFact", flagText(p.ShowManagerInFact));
    add(l, "ShowClientNumberInFact", flagText(p.ShowClientNumberInFact));
    add(l, "UseGoodsResolverByProxy", flagText(p.UseGoodsResolverByProxy));
    add(l, "GoodsResolverByProxyNum", p.GoodsResolverByProxyNum);
    add(l, "GoodsResolverByProxyDate", dateText(p.GoodsResolverByProxyDate));
    add(l, "GoodsResolverByProxyName", p.GoodsResolverByProxyName);
    add(l, "HideGoodsSellerResolver", flagText(p.HideGoodsSellerResolver));
    add(l, "UseFactAddressForResiver", flagText(p.UseFactAddressForResiver));
    add(l, "SrvOrGoods", std::to_string(p.SrvOrGoods));
    add(l, "UseAdditionalSignatories", flagText(p.UseAdditionalSignatories));
    l.emplace_back();
}

sFactParams readFactParams(const KeyLines& k) {
    sFactParams p;
    p.FactNum = k.text("FactNum");
    const std::string invoice = k.text("InvoiceNum");
    // A missing or blank InvoiceNum takes FactNum, so FactNum must be read first.
    p.InvoiceNum = invoice.empty() ? p.FactNum : invoice;
    // integer() throws when its key is missing and integerOr() does not, so the choice on each
    // line decides which keys a file must have.
    p.Precision = k.integer("Precision");
    p.FactDate = k.date("FactDate");
    p.PriceGroup = k.integer("PriceGroup") != 0;
    p.ClientByGroup = k.integer("ClientByGroup") != 0;
    p.UseGrpParams = k.integer("UseGrpParams") != 0;
    p.PrintDogovorNum = k.integer("PrintDogovorNum") != 0;
    // A missing or blank value means false, while other text that is not an integer still throws.
    p.PrintContractType =
        k.text("PrintContractType").empty() ? false : k.integer("PrintContractType") != 0;
    p.UseOtherClientForBuyer = k.integerOr("UseOtherClientForBuyer", 0) != 0;
    p.SplitGoodsReceiver = k.integer("SplitGoodsReceiver") != 0;
    p.Comment = k.text("Comment");
    p.UseComment = k.integerOr("UseComment", 0);
    p.SellerPlace = k.text("SellerPlace");
    p.FactCurrencyName = k.text("FactCurrencyName");
    p.ZarnInvoiceComment = k.text("ZarnInvoiceComment");
    p.UseBuyerContract = k.integerOr("UseBuyerContract", 0) != 0;
    p.UseManagerByProxy = k.integerOr("UseManagerByProxy", 0) != 0;
    p.ManagerByProxyNum = k.text("ManagerByProxyNum");
    p.ManagerByProxyDate = k.date("ManagerByProxyDate");
    p.ManagerByProxyName = k.text("ManagerByProxyName");
    p.UseAccountantByProxy = k.integerOr("UseAccountantByProxy", 0) != 0;
    p.AccountantByProxyNum = k.text("AccountantByProxyNum");
    p.AccountantByProxyDate = k.date("AccountantByProxyDate");
    p.AccountantByProxyName = k.text("AccountantByProxyName");
    p.UKR_ShowPriceWithVat = k.integerOr("UKR_ShowPriceWithVat", 0) != 0;
    p.UKR_UseInterval = k.integerOr("UKR_UseInterval", 0) != 0;
    p.UKR_ShowVatInWords = k.integerOr("UKR_ShowVatInWords", 0) != 0;
    p.UKR_ShowVatColumn = k.integerOr("UKR_ShowVatColumn", 0) != 0;
    p.ProxyDocText = k.text("ProxyDocText");
    // This flag and the next default to on when the key is absent, unlike the other optional
    // flags, which default to off.
    p.ShowManagerInFact = k.integerOr("ShowManagerInFact", 1) != 0;
    p.ShowClientNumberInFact = k.integerOr("ShowClientNumberInFact", 1) != 0;
    p.UseGoodsResolverByProxy = k.integerOr("UseGoodsResolverByProxy", 0) != 0;
    p.GoodsResolverByProxyNum = k.text("GoodsResolverByProxyNum");
    p.GoodsResolverByProxyDate = k.date("GoodsResolverByProxyDate");
    p.GoodsResolverByProxyName = k.text("GoodsResolverByProxyName");
    p.HideGoodsSellerResolver = k.integerOr("HideGoodsSellerResolver", 0) != 0;
    p.UseFactAddressForResiver = k.integerOr("UseFactAddressForResiver", 0) != 0;
    // -1 marks a file without this key; a key that is present must hold an integer.
    p.SrvOrGoods = k.find("SrvOrGoods") ? k.integer("SrvOrGoods") : -1;
    p.UseAdditionalSignatories = k.integerOr("UseAdditionalSignatories", 0) != 0;
    return p;
}

bool textToBool(const std::string& text) {
    // Blank text is false and a nonzero number is true, so "1" and "-1" both give true. Numbers
    // are parsed with en-US settings. Other words throw, and the message names the one key this
    // function is used for.
    const std::string value = core::trim(text);
    if (value.empty() || core::sameText(value, "False")) return false;
    if (core::sameText(value, "True")) return true;
    if (auto number = core::TryStrToFloat(value, core::FormatSettings::enUS())) return *number != 0;
    throw core::Error(core::ErrorCategory::Input,
                      "\"" + value + "\" is not a valid boolean value (KZKH_IsByProxy)");
}

sFirmParams readFirmParams(const KeyLines& k) {
    sFirmParams f;
    f.SenderName = k.text("SenderName");
    f.SenderAddress = k.text("SenderAddress");
    f.SenderINN = k.text("SenderINN");
    f.SenderOKPO = k.text("SenderOKPO");
    f.SenderTEL = k.text("SenderTEL");
    f.SenderKPP = k.text("SenderKPP");
    f.SenderFax = k.text("SenderFax");
    f.SenderDescBank = k.text("SenderDescBank");
    f.GoodsSenderName = k.text("GoodsSenderName");
    f.GoodsSenderAddress = k.text("GoodsSenderAddress");
    f.GoodsSenderINN = k.text("GoodsSenderINN");
    // The fallback applies only when the key is absent; a stored empty value stays empty.
    // SenderOKPO must already be read.
    f.GoodsSenderOKPO = k.find("GoodsSenderOKPO").value_or(f.SenderOKPO);
    f.GoodsSenderTEL = k.text("GoodsSenderTEL");
    f.GoodsSenderKPP = k.text("GoodsSenderKPP");
    f.GoodsSenderFax = k.text("GoodsSenderFax");
    f.GoodsSenderDescBank = k.text("GoodsSenderDescBank");
    f.SellerName = k.text("SellerName");
    f.SellerNameInvoice = k.text("SellerNameInvoice");
    f.SellerAddress = k.text("SellerAddress");
    f.SellerINN = k.text("SellerINN");
    f.SellerOKPO = k.text("SellerOKPO");
    f.SellerTEL = k.text("SellerTEL");
    f.SellerKPP = k.text("SellerKPP");
    f.SellerFax = k.text("SellerFax");
    f.SellerDescBank = k.text("SellerDescBank");
    f.SellerBank_Name = k.text("SellerBank_Name");
    f.SellerSett_Acc = k.text("SellerSett_Acc");
    f.SellerCorr_Acc = k.text("SellerCorr_Acc");
    f.SellerBIK = k.text("SellerBIK");
    f.Manager = k.text("Manager");
    f.MainBuh = k.text("MainBuh");
    f.Country = k.text("Country");
    f.MGR_JOBTITLE = k.text("MGR_JOBTITLE");
    f.NDS = k.number("NDS");
    f.MB_JOBTITLE = k.text("MB_JOBTITLE");
    f.GoodsResolverTitle = k.text("GoodsResolverTitle");
    f.GoodsResolverName = k.text("GoodsResolverName");
    f.GoodsReleasorTitle = k.text("GoodsReleasorTitle");
    f.GoodsReleasorName = k.text("GoodsReleasorName");
    f.KZKH_KBe = k.text("KZKH_KBe");
    f.KZKH_PayCondition = k.text("KZKH_PayCondition");
    f.KZKH_CertificateSeries = k.text("KZKH_CertificateSeries");
    f.KZKH_CertificateNumber = k.text("KZKH_CertificateNumber");
    f.KZKH_CertificateDate = k.text("KZKH_CertificateDate");
    f.KZKH_SendMode = k.text("KZKH_SendMode");
    f.KZKH_IsByProxy = textToBool(k.text("KZKH_IsByProxy"));
    f.SplitGoodsSender = k.integer("SplitGoodsSender") != 0;
    // A file without this key or the next takes the plain Manager or MGR_JOBTITLE, so those two
    // must be read earlier.
    f.Manager_RP = k.find("Manager_RP").value_or(f.Manager);
    f.MGR_JOBTITLE_RP = k.find("MGR_JOBTITLE_RP").value_or(f.MGR_JOBTITLE);
    f.Head_manager_fio_RP = k.text("Head_manager_fio_RP");
    return f;
}

// ---- binary helpers -------------------------------------------------------------------------

void putInt(std::uint8_t* at, std::int32_t value) {
    // Least significant byte first, whatever the machine: 300 is stored as 44, 1, 0, 0. The
    // unsigned copy keeps the shifts well defined for negative values.
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t getInt(const std::uint8_t* at) {
    // Undoes putInt. A set top bit gives a negative number, which is why the loader tests count,
    // offset and length for values that are too low.
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(at[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// One row of the header's section table, ten bytes when stored: type, offset, length, kind. Type 0
// is the key=value text and 1 a dataset packet; kind is the dataset's index, or 255 for the text.
// Offsets count from the start of the stream.
struct Entry {
    int type;
    std::int32_t offset;
    std::int32_t length;
    int kind;
};

void showBox(const std::string& text, const std::string& caption, core::MessageKind kind) {
    core::MessageService::current()->showMessage(core::messageBoxOf(text, caption, kind));
}

// Copies the rows of a packet into the document's dataset by field name, so the document's
// layout stays its own whatever the packet declares.
void copyRows(data::MemTable& from, data::MemTable& to) {
    std::vector<std::pair<data::Field*, data::Field*>> pairs;
    // Pairs follow the target's field order, because the rows below are built by position. A
    // target field that the packet lacks gets a default Variant, and packet fields unknown to the
    // target are left out.
    for (int i = 0; i < to.fieldCount(); ++i)
        pairs.emplace_back(from.findField(to.field(i).name()), &to.field(i));
    // The target is emptied first, so a load replaces its rows and does not add to them.
    to.emptyDataSet();
    for (from.first(); !from.eof(); from.next()) {
        std::vector<core::Variant> row;
        row.reserve(pairs.size());
        for (const auto& [source, target] : pairs)
            row.push_back(source ? source->value() : core::Variant());
        to.appendRecord(row);
    }
}

}  // namespace

TBGLExport::TBGLExport(IBaseZIVInt* report) : report_(report) {
    // The check comes before AddRef, and a constructor that throws runs no destructor, so AddRef
    // and Release stay paired.
    if (!report_) throw core::InternalError("TBGLExport", "TBGLExport.Create: report=nil");
    report_->AddRef();
}

TBGLExport::~TBGLExport() {
    report_->Release();
}

void TBGLExport::ExportToStream(TInvoicekitStream& stream) {
    // Drops earlier contents and reserves room for the header, which can be completed only when
    // the sections are written and their offsets known.
    stream.assign(kHeaderSize, 0);
    std::array<std::uint8_t, kHeaderSize> header{};
    std::memcpy(header.data(), kSignature, std::strlen(kSignature));
    // Signature at 0, version at 21, section count at 25 and the section table from 29 on:
    // LoadFromStream reads the same fixed positions.
    putInt(&header[21], kVersion);
    putInt(&header[25], kMostSections);

    Lines lines{""};
    writeFirmParams(lines, report_->GetFirmParams());
    writeFactParams(lines, report_->GetFactParams());
    lines.push_back("[ComFields]");
    add(lines, "s4", numberText(report_->GetS4()));
    add(lines, "s5a", numberText(report_->GetS5a()));
    add(lines, "s5b", numberText(report_->GetS5b()));
    add(lines, "Dt1", dateText(report_->GetDt1()));
    add(lines, "Dt2", dateText(report_->GetDt2()));
    lines.emplace_back();
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    // Lengths and offsets count the converted bytes: a Russian letter takes two bytes in UTF-8 but
    // one in Windows-1251.
    const std::string bytes = core::TextCodec::fromUtf8(text, core::Codepage::Windows1251);
    stream.insert(stream.end(), bytes.begin(), bytes.end());

    std::vector<Entry> entries{{0, std::int32_t(kHeaderSize), std::int32_t(bytes.size()), 255}};
    data::MemTable* sets[] = {report_->GetClientDS(), report_->GetGrpDS(), report_->GetTrnDS()};
    for (int kind = 0; kind < 3; ++kind) {
        // A readable marker before each packet, such as "[ ** GrpDS ** ]". The offset is taken
        // after it, so no table entry covers it and the loader passes over it.
        const std::string marker = std::string("[ ** ") + kDataSetNames[kind] + " ** ]\r\n";
        stream.insert(stream.end(), marker.begin(), marker.end());
        const auto offset = stream.size();
        const auto packet = data::DataSetStream::save(*sets[kind]);
        stream.insert(stream.end(), packet.begin(), packet.end());
        entries.push_back({1, std::int32_t(offset), std::int32_t(packet.size()), kind});
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // At ten bytes each, the four entries start at 29, 39, 49 and 59 and end before byte 69,
        // so kHeaderSize must be at least 69.
        std::uint8_t* at = &header[29 + 10 * i];
        at[0] = std::uint8_t(entries[i].type);
        putInt(at + 1, entries[i].offset);
        putInt(at + 5, entries[i].length);
        at[9] = std::uint8_t(entries[i].kind);
    }
    std::copy(header.begin(), header.end(), stream.begin());
}

void TBGLExport::ExportToFile(const std::string& fileName) {
    // The whole document is built in memory first, so an export that throws leaves the disk
    // untouched.
    TInvoicekitStream stream;
    ExportToStream(stream);
    const std::filesystem::path target(fileName);
    std::filesystem::path temporary = target;
    // The bytes go to a temporary file beside the target, so an existing document stays whole
    // until the new one is complete.
    temporary += ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    // Closing flushes the buffer, so the single test below covers opening, writing and closing.
    out.close();
    if (!out) {
        // A failed removal is ignored, so that the write error is the one reported.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw core::Error(core::ErrorCategory::File, "Cannot write \"" + fileName + "\"");
    }
    if (core::putInPlace(temporary, target))
        throw core::Error(core::ErrorCategory::File, "Cannot write \"" + fileName + "\"");
}

void TBGLExport::LoadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw core::Error(core::ErrorCategory::File, "Cannot open \"" + fileName + "\"");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    LoadFromStream(bytes);
}

void TBGLExport::LoadFromStream(std::span<const std::uint8_t> stream) {
    // The size is checked first because the fields up to the end of the section table are read by
    // fixed position.
    if (stream.size() < kHeaderSize) damaged("the header is cut short");
    // Only the eight signature characters are compared; the bytes between them and the version are
    // not looked at.
    if (std::memcmp(stream.data(), kSignature, std::strlen(kSignature)) != 0)
        damaged("no \"ZIV unit\" signature");
    const std::int32_t version = getInt(&stream[21]);
    // A version newer than this code writes is refused before its sections are read; the message
    // gives both the stored and the current number.
    if (version < 1 || version > kVersion)
        throw core::Error(core::ErrorCategory::Format,
                          textbank::text(textbank::rstr_LoadingReport) + ":\r" +
                              textbank::text(textbank::rstr_ConvergenceVersus) + "...\r" +
                              core::lowerCase(textbank::text(textbank::rstr_VersusNotSupport)) +
                              ": " + std::to_string(version) + "\r" +
                              core::lowerCase(textbank::text(textbank::rstr_CurrentVersus)) + ": " +
                              std::to_string(kVersion));
    const std::int32_t count = getInt(&stream[25]);
    // Zero sections is accepted and changes nothing. More than four would make the loop below read
    // beyond the table.
    if (count < 0 || count > kMostSections) damaged("section count " + std::to_string(count));

    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* at = &stream[29 + 10 * i];
        Entry entry{at[0], getInt(at + 1), getInt(at + 5), at[9]};
        // Offset and length are added as std::size_t, since 2000000000 twice exceeds a signed
        // 32-bit integer. The tests for low values must come first, as the casts would turn
        // negative numbers into huge ones.
        if (entry.offset < std::int32_t(kHeaderSize) || entry.length < 0 ||
            std::size_t(entry.offset) + std::size_t(entry.length) > stream.size())
            damaged("section " + std::to_string(i + 1) + " lies outside the stored bytes");
        entries.push_back(entry);
    }

    // Everything is read and checked first; the document changes only after that.
    std::optional<KeyLines> keys;
    // Indexed by kind; a slot stays null when the file has no such section, and a repeated section
    // replaces the earlier one.
    std::array<std::unique_ptr<data::MemTable>, 3> packets;
    for (const Entry& entry : entries) {
        const auto bytes = stream.subspan(std::size_t(entry.offset), std::size_t(entry.length));
        if (entry.type == 0) {
            keys.emplace(core::TextCodec::toUtf8(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                core::Codepage::Windows1251));
        } else if (entry.type == 1 && entry.kind >= 0 && entry.kind <= 2) {
            // Each packet is loaded into a table of its own, so one that fails leaves the report's
            // datasets alone.
            auto table = std::make_unique<data::MemTable>();
            try {
                data::DataSetStream::load(*table, bytes);
            } catch (const core::Error& e) {
                // The box tells the user which step failed; rethrowing still stops the load.
                showBox(e.what(), textbank::text(textbank::rstr_LoadOfDBList),
                        core::MessageKind::Error);
                throw;
            }
            packets[std::size_t(entry.kind)] = std::move(table);
        } else if (entry.type == 1) {
            // An unknown kind is reported and skipped while the remaining sections still load; an
            // unknown type below is treated alike.
            showBox(
                textbank::text(textbank::rstr_BadTypeOfSection) + ": " + std::to_string(entry.kind),
                {}, core::MessageKind::Confirmation);
        } else {
            showBox("TBGLExport.LoadFromStream\r" +
                        textbank::text(textbank::rstr_BadTypeOfSection) + ": " +
                        std::to_string(entry.type),
                    {}, core::MessageKind::Confirmation);
        }
    }
    if (version != kVersion &&
        std::any_of(packets.begin(), packets.end(), [](const auto& p) { return p != nullptr; })) {
        // The receivers of older layouts check the version before anything is applied.
        report_->GetClientDSByVersion(version);
        report_->GetGrpDSByVersion(version);
        report_->GetTrnDSByVersion(version);
    }
    std::optional<sFactParams> fact;
    std::optional<sFirmParams> firm;
    double s4 = 0, s5a = 0, s5b = 0;
    core::DateTime dt1, dt2;
    if (keys) {
        s4 = keys->number("s4");
        s5a = keys->number("s5a");
        s5b = keys->number("s5b");
        // ExportToStream spells these keys Dt1 and Dt2; they are found because the lookup ignores
        // case.
        dt1 = keys->date("dt1");
        dt2 = keys->date("dt2");
        try {
            fact = readFactParams(*keys);
        } catch (const core::Error& e) {
            showBox(e.what(), textbank::text(textbank::rstr_ReadParamOfFactura),
                    core::MessageKind::Error);
            throw;
        }
        firm = readFirmParams(*keys);
        // Equal dates pass. This is the last check before the report is changed.
        if (dt1.serial() > dt2.serial()) damaged("the period begins after it ends");
    }

    if (keys) {
        // fact and firm hold values whenever keys does, so they can be dereferenced here. Without
        // a text section the report keeps its present parameters.
        report_->SetS4(s4);
        report_->SetS5a(s5a);
        report_->SetS5b(s5b);
        report_->SetPeriod(dt1, dt2);
        report_->SetFactParams(*fact);
        report_->SetFirmParams(*firm);
    }
    data::MemTable* current[] = {report_->GetClientDS(), report_->GetGrpDS(), report_->GetTrnDS()};
    for (int kind = 0; kind < 3; ++kind) {
        // A dataset without a section in the file keeps its present rows.
        if (!packets[std::size_t(kind)]) continue;
        if (version == kVersion) {
            copyRows(*packets[std::size_t(kind)], *current[kind]);
            continue;
        }
        // Rows of an older version first fill the receiver with that version's layout, and the
        // Convert call then turns them into current rows. copyRows empties the receiver, so rows
        // of an earlier load are not converted again.
        data::MemTable* older = kind == 0   ? report_->GetClientDSByVersion(version)
                                : kind == 1 ? report_->GetGrpDSByVersion(version)
                                            : report_->GetTrnDSByVersion(version);
        copyRows(*packets[std::size_t(kind)], *older);
        if (kind == 0) report_->ConvertClientDS(version);
        if (kind == 1) report_->ConvertGrpDS(version);
        if (kind == 2) report_->ConvertTrnDS(version);
    }
}

}  // namespace invoicekit
