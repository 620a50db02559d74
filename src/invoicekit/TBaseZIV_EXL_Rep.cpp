#include "invoicekit/TBaseZIV_EXL_Rep.h"

#include "invoicekit/EngineLayout.h"
#include "invoicekit/TBGLExport.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "db/Package.h"
#include "db/Session.h"
#include "ini/IniFile.h"
#include "settings/LocalSettings.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"
#include "textbank/ComLanguages.h"
#include "textbank/InvoicekitResources.h"

#include <algorithm>

namespace invoicekit {

namespace {

const core::DateTime kNoDate = core::DateTime::fromDate(1980, 1, 1);

void define(data::MemTable& table, const char* name, const std::vector<data::FieldDef>& fields) {
    table.setName(name);
    for (const auto& field : fields) table.addFieldDef(field);
    table.createDataSet();
}

[[noreturn]] void noOlderLayout(const char* what, int version) {
    throw core::Error(
        core::ErrorCategory::Format,
        core::Format("%s: layout %d is not readable by this library",
                     {core::Variant(what), core::Variant(version)}, core::FormatSettings::enUS()));
}

}  // namespace

TBaseZIV_EXL_Rep::TBaseZIV_EXL_Rep(QObject* owner) : TBaseFactura_EXL_Rep(owner) {}

TBaseZIV_EXL_Rep::~TBaseZIV_EXL_Rep() = default;

void TBaseZIV_EXL_Rep::InitDataModule() {
    TBaseFactura_EXL_Rep::InitDataModule();
    define(clientDS_, "ClientDS", clientFields());
    define(grpDS_, "GrpDS", groupFields());
    define(trnDS_, "FTrnDS", lineFields());
    auto previous = report().OnBeforeBuild;
    report().OnBeforeBuild = [this, previous](reportengine::TEXLReport& sender) {
        if (previous) previous(sender);
        sheet::Worksheet* templ = sender.TemplateSheet();
        if (priceCell_.empty() || !templ) return;
        templ->setNumberFormat(sheet::Range::parse(priceCell_),
                               "#,##0." + std::string(std::size_t(std::max(Precision(), 0)), '0'));
    };
}

void* TBaseZIV_EXL_Rep::interfaceOf(const char* iid) {
    if (sameIid(iid, IBaseZIVInt::IID)) return static_cast<IBaseZIVInt*>(this);
    return TBaseFactura_EXL_Rep::interfaceOf(iid);
}

bool TBaseZIV_EXL_Rep::ExportToFile(const char* fileName) {
    TBGLExport(this).ExportToFile(fileName ? fileName : "");
    return true;
}

void TBaseZIV_EXL_Rep::ExportToStream(TInvoicekitStream& stream) {
    TBGLExport(this).ExportToStream(stream);
}

void TBaseZIV_EXL_Rep::LoadFromFile(const char* fileName) {
    TBGLExport(this).LoadFromFile(fileName ? fileName : "");
}

void TBaseZIV_EXL_Rep::LoadFromStream(const TInvoicekitStream& stream) {
    TBGLExport(this).LoadFromStream(stream);
}

void TBaseZIV_EXL_Rep::ExportData(IBaseRepInt* dest) {
    auto* target =
        dest ? static_cast<IBaseZIVInt*>(dest->queryInterface(IBaseZIVInt::IID)) : nullptr;
    if (!target) return;
    struct Held {
        IBaseZIVInt* doc;
        ~Held() { doc->Release(); }
    } held{target};
    for (auto [from, to] :
         {std::pair{&clientDS_, target->GetClientDS()}, std::pair{&grpDS_, target->GetGrpDS()},
          std::pair{&trnDS_, target->GetTrnDS()}}) {
        to->emptyDataSet();
        from->first();
        while (!from->eof()) {
            std::vector<core::Variant> row;
            for (int i = 0; i < from->fieldCount(); ++i) row.push_back(from->field(i).value());
            to->appendRecord(row);
            from->next();
        }
    }
}

sFactParams TBaseZIV_EXL_Rep::GetFactParams() {
    return factParams_;
}

void TBaseZIV_EXL_Rep::SetFactParams(const sFactParams& params) {
    factParams_ = params;
    SetPrecision(params.Precision);
    byGroup_ = params.ClientByGroup;
    // Without a parameter session the caller's values stand; with one, a failing read is an
    // error of the document, not proxies printed from the caller's guesses.
    if (paramPack_) readConfiguration();
}

void TBaseZIV_EXL_Rep::readConfiguration() {
    db::Package& pack = *paramPack_;
    const auto textOf = [&](const char* name) { return pack.variable(name).toString(); };
    const auto flagOf = [&](const char* name) {
        const core::Variant value = pack.variable(name);
        return !value.isNull() && value.toInt64() != 0;
    };
    const auto dateOf = [&](const char* name) {
        const std::string text = textOf(name);
        const auto serial = core::TryStrToFloat(text, report().Locale());
        return serial && core::DateTime::isDateSerial(*serial) ? core::DateTime(*serial) : kNoDate;
    };
    ini::IniFile& settings = settings::LocalSettings::forCurrentProgram().GetSettingsIniFile();
    sFactParams& p = factParams_;
    p.ZarnInvoiceComment = textOf("ZARN_INVOICE_COMMENT");
    p.UseManagerByProxy = flagOf("USE_MANAGER_BY_PROXY");
    p.ManagerByProxyNum = textOf("MANAGER_BY_PROXY_NUM");
    p.ManagerByProxyDate = dateOf("MANAGER_BY_PROXY_DATE");
    p.ManagerByProxyName = textOf("MANAGER_BY_PROXY_NAME");
    p.UseAccountantByProxy = flagOf("USE_ACCOUNTANT_BY_PROXY");
    p.AccountantByProxyNum = textOf("ACCOUNTANT_BY_PROXY_NUM");
    p.AccountantByProxyDate = dateOf("ACCOUNTANT_BY_PROXY_DATE");
    p.AccountantByProxyName = textOf("ACCOUNTANT_BY_PROXY_NAME");
    p.UKR_ShowPriceWithVat = settings.readBool("FACT_SETTINGS", "UKR_ShowPriceWithVat", false);
    p.UKR_UseInterval = settings.readBool("FACT_SETTINGS", "UKR_UseInterval", false);
    p.UKR_ShowVatInWords = settings.readBool("FACT_SETTINGS", "UKR_ShowVatInWords", false);
    p.UKR_ShowVatColumn = settings.readBool("FACT_SETTINGS", "UKR_ShowVatColumn", true);
    p.ProxyDocText = textOf("PROXY_DOC_TEXT");
    p.ShowManagerInFact = flagOf("SHOW_MANAGER_IN_FACT");
    p.ShowClientNumberInFact = flagOf("SHOW_CLIENT_NUMBER_IN_FACT");
    p.UseGoodsResolverByProxy = flagOf("USE_GOODS_RESOLVER_BY_PROXY");
    p.GoodsResolverByProxyNum = textOf("GOODS_RESOLVER_BY_PROXY_NUM");
    p.GoodsResolverByProxyDate = dateOf("GOODS_RESOLVER_BY_PROXY_DATE");
    p.GoodsResolverByProxyName = textOf("GOODS_RESOLVER_BY_PROXY_NAME");
    p.HideGoodsSellerResolver = settings.readBool("FACT_SETTINGS", "HideGoodsSellerResolver", true);
    p.UseFactAddressForResiver = flagOf("USE_FACT_ADDRESS_FOR_RESIEVER");
    const core::Variant signatories = pack.variable("USE_ADDITIONAL_SIGNATORIES");
    p.UseAdditionalSignatories = !signatories.isNull() && signatories.toInt64() == 1;
}

void TBaseZIV_EXL_Rep::SetParamSession(db::Session* session, const char* schema) {
    // A second binding replaces the first instead of putting the schema in front twice.
    auto pack = std::make_unique<db::Package>(session, nullptr, "opParamPack",
                                              std::string(schema ? schema : "") + ".Param_pack");
    if (!session)
        throw core::Error(core::ErrorCategory::Input,
                          "TBaseZIV_EXL_Rep.SetParamSession: no session");
    pack->variable("ZARN_INVOICE_COMMENT");  // the package is there: fails here, not later
    paramPack_ = std::move(pack);
}

data::MemTable* TBaseZIV_EXL_Rep::GetClientDS() {
    return &clientDS_;
}
data::MemTable* TBaseZIV_EXL_Rep::GetGrpDS() {
    return &grpDS_;
}
data::MemTable* TBaseZIV_EXL_Rep::GetTrnDS() {
    return &trnDS_;
}

data::MemTable* TBaseZIV_EXL_Rep::GetClientDSByVersion(int version) {
    if (version == kCurrentLayout) return &clientDS_;
    noOlderLayout("ClientDS", version);
}
data::MemTable* TBaseZIV_EXL_Rep::GetGrpDSByVersion(int version) {
    if (version == kCurrentLayout) return &grpDS_;
    noOlderLayout("GrpDS", version);
}
data::MemTable* TBaseZIV_EXL_Rep::GetTrnDSByVersion(int version) {
    if (version == kCurrentLayout) return &trnDS_;
    noOlderLayout("FTrnDS", version);
}
void TBaseZIV_EXL_Rep::ConvertClientDS(int version) {
    if (version != kCurrentLayout) noOlderLayout("ClientDS", version);
}
void TBaseZIV_EXL_Rep::ConvertGrpDS(int version) {
    if (version != kCurrentLayout) noOlderLayout("GrpDS", version);
}
void TBaseZIV_EXL_Rep::ConvertTrnDS(int version) {
    if (version != kCurrentLayout) noOlderLayout("FTrnDS", version);
}

double TBaseZIV_EXL_Rep::GetS4() {
    return s4_;
}
double TBaseZIV_EXL_Rep::GetS5a() {
    return s5a_;
}
double TBaseZIV_EXL_Rep::GetS5b() {
    return s5b_;
}
void TBaseZIV_EXL_Rep::SetS4(double value) {
    s4_ = value;
}
void TBaseZIV_EXL_Rep::SetS5a(double value) {
    s5a_ = value;
}
void TBaseZIV_EXL_Rep::SetS5b(double value) {
    s5b_ = value;
}
double TBaseZIV_EXL_Rep::GetIsPrepayment() {
    return isPrepayment_;
}
void TBaseZIV_EXL_Rep::SetIsPrepayment(double value) {
    isPrepayment_ = value;
}

void TBaseZIV_EXL_Rep::GetContractText(std::string& text) {
    // The flat print dataset comes with the build; until then there is no current row.
    text.clear();
}

std::string TBaseZIV_EXL_Rep::ProxyText(const std::string& number, core::DateTime date) const {
    const std::string phrase = GetProxyText(number, date);
    return phrase.empty() ? phrase : factParams_.ProxyDocText + " " + phrase;
}

std::string TBaseZIV_EXL_Rep::DateWithMonthName(core::DateTime date) const {
    const core::FormatSettings& locale = EXLReport()->Locale();
    const auto parts = date.date();
    return std::to_string(parts.day) + " " +
           locale.genitiveMonthNames[std::size_t(parts.month - 1)] + " " +
           std::to_string(parts.year);
}

void TBaseZIV_EXL_Rep::PrepareReport() {
    // The price cell takes the document's precision on the build's own copy of the template
    // (InitDataModule's hook): the shipped workbook is never written.
    priceCell_ = SetPriceCell();
    TBaseFactura_EXL_Rep::PrepareReport();
    const core::CalendarDate last = DT2().date();
    const auto endOfDay =
        core::DateTime::fromDateTime(last.year, last.month, last.day, 23, 59, 59, 999);
    SetDictValue("DT2", core::FormatDateTime(DateTimeFormat(), endOfDay, report().Locale()));
    const sFactParams& p = factParams_;
    SetDictValue("FactNum", p.FactNum);
    SetDictValue("InvoiceNum", p.InvoiceNum);
    SetDictValue("FactDate", DateWithMonthName(p.FactDate) + "г.");
    SetDictValue("SellerPlace", p.SellerPlace);
    SetDictValue("ZarnInvoiceComment", p.ZarnInvoiceComment);
    SetDictValue("ManagerByProxy",
                 p.UseManagerByProxy ? ProxyText(p.ManagerByProxyNum, p.ManagerByProxyDate) : "");
    SetDictValue("ProxyMName", p.UseManagerByProxy ? p.ManagerByProxyName : "");
    SetDictValue(
        "AccountantByProxy",
        p.UseAccountantByProxy ? ProxyText(p.AccountantByProxyNum, p.AccountantByProxyDate) : "");
    SetDictValue("ProxyAName", p.UseAccountantByProxy ? p.AccountantByProxyName : "");
    SetDictValue("GoodsResolverByProxy",
                 p.UseGoodsResolverByProxy
                     ? ProxyText(p.GoodsResolverByProxyNum, p.GoodsResolverByProxyDate)
                     : "");
    SetDictValue("ProxyGRName", p.UseGoodsResolverByProxy ? p.GoodsResolverByProxyName : "");
    SetupBands(byGroup_);
}

}  // namespace invoicekit
