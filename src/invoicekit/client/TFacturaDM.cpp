/*
 * Collects the seller, sender and signatory data of an invoice from database packages, the
 * parameter module and local settings, and composes a few text fragments for the printed form.
 * InitDataModule has to succeed before FillFirmParams or ParamByName, because both reach through
 * FParamDM. The two packages are created at first use and then shared by later calls. The free
 * functions at the end do not use the data module: they work from their arguments, the settings
 * and, for signatories, the session passed in.
 */
#include "invoicekit/client/TFacturaDM.h"

#include "framework/IParamDM.h"
#include "framework/InvoiceTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"
#include "textbank/InvoicekitResources.h"
#include "textbank/NamedText.h"

#include "settings/InvoiceCountrySettings.h"
#include "settings/LocalSettings.h"

#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TMyParams.h"
#include "core/TextUtils.h"

#include <QString>

namespace invoicekit {

namespace {

constexpr auto rstrNoParamModule =
    textbank::appText("rstrNoParamModule", "Нет модуля параметров: не загружена Pickerlib.so",
                      "No parameter module: Pickerlib.so is not loaded");
constexpr auto rstr_FirmsNotConnectWithEmitent =
    textbank::appText("rstr_FirmsNotConnectWithEmitent", "Фирмы не связаны с эмитентом",
                      "The firms are not linked with the issuer");

// Reads the first row only. No rows and a null value both give empty text, so a caller cannot tell
// them apart.
std::string textOf(const db::RowSet& rows, std::string_view field) {
    if (rows.empty()) return {};
    const core::Variant& value = rows.value(0, field);
    return value.isNull() ? std::string() : value.toString();
}

}  // namespace

TFacturaDM::TFacturaDM(QObject* owner) : TBaseDM(owner) {}

TFacturaDM::~TFacturaDM() = default;

void TFacturaDM::InitDataModule() {
    // The parameter module is obtained before the base initialisation, so when it is unavailable
    // the throw leaves TBaseDM uninitialised.
    if (!framework::GetParamDMInterface(FParamDM, Session(), Shema().toStdString()))
        throw core::Error(core::ErrorCategory::External, textbank::text(rstrNoParamModule),
                          "TFacturaDM: Pickerlib.so _GetIntParamDM gave no IParamDM");
    TBaseDM::InitDataModule();
}

db::Package& TFacturaDM::bglPack() {
    // Session and schema are taken at the first call; a later change of Shema() is not passed on
    // to the existing package.
    if (!bglPack_) {
        bglPack_ = std::make_unique<db::Package>(Session(), nullptr, "opBglPack", "XXX.BGLPACK");
        db::setShemaComponent(*bglPack_, Shema().toStdString());
    }
    return *bglPack_;
}

db::Package& TFacturaDM::paramPack() {
    if (!paramPack_) {
        paramPack_ =
            std::make_unique<db::Package>(Session(), nullptr, "opParamPack", "XXX.PARAM_PACK");
        db::setShemaComponent(*paramPack_, Shema().toStdString());
    }
    return *paramPack_;
}

core::TMyParam& TFacturaDM::ParamByName(std::string_view name) {
    return FParamDM->ParamByName(name);
}

std::string TFacturaDM::GetFirmAttribute(int who, const std::string& name,
                                         const core::Variant& clientId) {
    const core::Variant value =
        bglPack().execFunc("GET_FIRM_ATRIBUT", {clientId, core::Variant(std::int64_t(who)), name});
    return value.isNull() ? std::string() : value.toString();
}

// Fills a copy and moves it into params at the very end, so an exception on the way leaves the
// caller's record untouched. NDS is not set here and keeps the value the caller had.
void TFacturaDM::FillFirmParams(sFirmParams& params) {
    const db::RowSet seller = paramPack().execCursor("INF_EMITENT");
    // Without an issuer row the user gets a message and params stays as it was; the void return
    // gives the caller no other sign.
    if (seller.empty()) {
        ShowMsgKind(
            QString::fromStdString("InfEmitentProc: " + textbank::text(textbank::rstrNoRecords)),
            core::MessageKind::Confirmation);
        return;
    }
    const core::Variant firmId = seller.value(0, "ID_FIRMY");
    auto field = [&](std::string_view name) { return textOf(seller, name); };
    // This cursor is keyed by the firm id from the first one, so it has to come second. The firm
    // row gives names, addresses, INN and KPP; this row gives phone, fax and bank details.
    const db::RowSet requisites = paramPack().execCursor(
        "INF_OF_CLIENT",
        {firmId, core::Variant(std::int64_t(1)), core::Variant(), core::Variant()});
    auto requisite = [&](std::string_view name) { return textOf(requisites, name); };
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();

    sFirmParams p = params;
    // The seller is the installation's own firm (FIRM): its name and KPP are the firm's, never
    // those of a client that happens to share its id.
    p.SellerName = field("FIRM_NAME");
    const std::string sellerForInvoice = ParamByName("NAME_SELLER_FOR_INVOICE").GetAsString();
    // Trimming serves only the test: a parameter of blanks falls back to the firm's name, while
    // any other value is used with its spaces intact.
    p.SellerNameInvoice = core::trim(sellerForInvoice).empty() ? p.SellerName : sellerForInvoice;
    p.SellerAddress = field("ADRESS");
    p.SellerINN = field("INN");
    p.SellerOKPO = field("OKPO");
    p.SellerFax = requisite("CLIENT_FAX");
    p.SellerTEL = requisite("CLIENT_PHONE");
    p.SellerDescBank = requisite("CLIENT_DESC_BANK");
    p.SellerBank_Name = requisite("CLIENT_BANK_NAME");
    p.SellerSett_Acc = requisite("CLIENT_SETT_ACC");
    p.SellerCorr_Acc = requisite("CLIENT_CORR_ACC");
    p.SellerBIK = requisite("CLIENT_BIK");
    p.SellerKPP = field("KPP");
    p.Manager = field("MANAGER");
    p.MainBuh = field("MAINBUH");
    p.Country = field("COUNTRY");
    p.MGR_JOBTITLE = field("MGR_JOBTITLE");
    p.Manager_RP = field("MANAGER_RP");
    p.MGR_JOBTITLE_RP = field("MGR_JOBTITLE_RP");
    p.Head_manager_fio_RP = field("HEAD_MANAGER_FIO_RP");

    const framework::InvoiceTexts invoiceTexts = framework::InvoiceTexts::load();
    // The callback supplies the default texts by resource name: the cash text for
    // rstr_ForCashSettlement, the cashless text for every other name.
    const settings::InvoiceCountrySettings country(
        local.GetSettingsIniFile(), [&](std::string_view resource) {
            return resource == "rstr_ForCashSettlement" ? invoiceTexts.cashPayment
                                                        : invoiceTexts.cashlessPayment;
        });
    p.KZKH_KBe = country.GetKZKH_KBeText();
    p.KZKH_PayCondition = country.GetKZKH_PayConditionText();
    if (country.GetKZKH_CertificateEnabled()) {
        p.KZKH_CertificateSeries = country.GetKZKH_CertificateSeriesText();
        p.KZKH_CertificateNumber = country.GetKZKH_CertificateNumberText();
        p.KZKH_CertificateDate = country.GetKZKH_CertificateDateText();
    } else {
        p.KZKH_CertificateSeries.clear();
        p.KZKH_CertificateNumber = std::to_string(country.GetKZKH_CertificateNumber());
        // The bare short date: the dated text without its "от ".
        const std::string dated = country.GetKZKH_CertificateDateText();
        // In UTF-8 the prefix takes five bytes, so the space is found at 4 and the copy starts at
        // 5. With no space, find returns npos, adding 1 wraps to 0 and the whole text is kept.
        p.KZKH_CertificateDate = dated.substr(dated.find(' ') + 1);
    }
    p.KZKH_IsByProxy = country.GetKZKH_IsByProxy();
    db::Query sendMode(Session());
    sendMode.setSql(
        "SELECT send_mode_name FROM &shema.v_kazakh_send_mode WHERE send_mode_id = "
        ":p_send_mode_id");
    db::setShemaComponent(sendMode, Shema().toStdString());
    // A send mode id that matches no row gives an empty KZKH_SendMode, not an error.
    sendMode.setParam("p_send_mode_id", std::int64_t(country.GetKZKH_SendMode()));
    sendMode.open();
    p.KZKH_SendMode = textOf(sendMode.rows(), "SEND_MODE_NAME");

    // The sender is the seller again, except for the address, which comes from its own column.
    p.SenderName = p.SellerName;
    p.SenderAddress = field("ADDRESS_GOOD_SENDER");
    p.SenderINN = field("INN");
    p.SenderOKPO = field("OKPO");
    p.SenderFax = requisite("CLIENT_FAX");
    p.SenderTEL = requisite("CLIENT_PHONE");
    p.SenderDescBank = requisite("CLIENT_DESC_BANK");
    p.SenderKPP = field("KPP");

    p.SplitGoodsSender = local.GetSplitGoods();
    if (p.SplitGoodsSender) {
        // The goods leave from the seller's secondary firm.
        std::vector<std::pair<std::string, core::Variant>> in{
            {"PID_CLIENT", firmId}, {"PWHO", core::Variant(std::int64_t(1))}};
        db::Params out;
        try {
            out = bglPack().execProcEx("GET_SECONDARY_FIRM", in);
        } catch (const db::DatabaseError& e) {
            // Only "no data found" is tolerated. The assignment did not happen, so out stays empty
            // and the lookups below find nothing; any other database error leaves the method with
            // params unchanged.
            if (e.code() != db::ora::kNoDataFound) throw;
            ShowMsgKind(QString::fromStdString(textbank::text(rstr_FirmsNotConnectWithEmitent)),
                        core::MessageKind::Confirmation);
        }
        auto outText = [&](const char* name) {
            const db::Param* param = out.find(name);
            return param && !param->value.isNull() ? param->value.toString() : std::string();
        };
        const db::Param* secondId = out.find("PID_CLIENT");
        const core::Variant secondary = secondId ? secondId->value : firmId;
        // Without a secondary firm the goods leave from the seller itself.
        const std::string secondName =
            secondId ? GetFirmAttribute(1, "NAME_FOR_REPORT", secondary) : p.SellerName;
        // The report name of the secondary firm wins; when it is empty, the name returned by the
        // procedure is used.
        p.GoodsSenderName = secondName.empty() ? outText("PFIRM_NAME") : secondName;
        p.GoodsSenderAddress = outText("PFIRM_ADRES");
        p.GoodsSenderINN = outText("PFIRM_INN");
        p.GoodsSenderOKPO = outText("PFIRM_OKPO");
        p.GoodsSenderFax = requisite("ANOTHER_CLIENT_FAX");
        p.GoodsSenderTEL = requisite("ANOTHER_CLIENT_PHONE");
        p.GoodsSenderDescBank = requisite("ANOTHER_CLIENT_DESC_BANK");
        p.GoodsSenderKPP = secondId ? GetFirmAttribute(1, "KPP", secondary) : field("KPP");
    } else {
        p.GoodsSenderName = p.SellerName;
        p.GoodsSenderAddress = field("ADDRESS_GOOD_SENDER");
        p.GoodsSenderINN = field("INN");
        p.GoodsSenderOKPO = field("OKPO");
        p.GoodsSenderFax = p.SenderFax;
        p.GoodsSenderTEL = p.SenderTEL;
        p.GoodsSenderDescBank = p.SenderDescBank;
        p.GoodsSenderKPP = field("KPP");
    }

    p.MB_JOBTITLE = textOf(paramPack().execCursor("GET_CONFIG"), "MB_JOBTITLE");
    p.GoodsResolverTitle = local.GetNaklGoodsResolverTitle();
    p.GoodsResolverName = local.GetNaklGoodsResolverName();
    p.GoodsReleasorTitle = local.GetNaklGoodsReleasorTitle();
    p.GoodsReleasorName = local.GetNaklGoodsReleasorName();
    // The caller's record changes only here, after every query and settings read has succeeded.
    params = std::move(p);
}

// Gives the lower-cased power of attorney wording only when the contract text is blank and the
// by-proxy setting is on. Otherwise the two arguments are joined by a space, so "under" and "No 5"
// give "under No 5", and an empty contract text leaves "under" with a trailing space. The settings
// are read anew on each call.
std::string ContractOrByProxyText(const std::string& contractText,
                                  const std::string& underContract) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const settings::InvoiceCountrySettings country(local.GetSettingsIniFile());
    if (core::trim(contractText).empty() && country.GetKZKH_IsByProxy())
        return core::lowerCase(framework::InvoiceTexts::load().byPowerOfAttorney) + " ";
    return underContract + " " + contractText;
}

// Builds one printed column of the signatory block. Calls with the same type but different columns
// line up row by row, because the order is fixed by ID and each signatory takes the same number of
// lines in every column, provided the texts hold no line breaks themselves.
std::string JoinAdditionalSignatories(db::Session& session, const std::string& schema, int type,
                                      SignatoryColumn column, const std::string& signatureLine,
                                      bool slashedNames) {
    db::Query query(&session);
    query.setSql(
        "SELECT SIGNATORY_POSITION, SIGNATORY_GROUND, SIGNATORY_FIO "
        "FROM &shema.ZOLV_ADDITIONAL_SIGNATORIES WHERE SIGNATORY_TYPE = :T ORDER BY ID");
    query.setSchema(schema);
    query.setParam("T", core::Variant(std::int64_t(type)));
    query.open();
    const db::RowSet& rows = query.rows();
    auto text = [&](std::size_t row, const char* field) {
        const core::Variant& v = rows.value(row, field);
        return v.isNull() ? std::string() : v.toString();
    };
    std::string joined;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string ground = text(i, "SIGNATORY_GROUND");
        // A signatory with a ground takes two lines, one without takes one. For a grounded A
        // followed by B, Positions gives A, the ground in brackets, B; Names gives the first name,
        // a blank line, the second name: three lines each.
        const bool grounded = !core::trim(ground).empty();
        switch (column) {
            case SignatoryColumn::Positions:
                joined += text(i, "SIGNATORY_POSITION") + "\n";
                if (grounded) joined += "(" + ground + ")\n";
                break;
            case SignatoryColumn::Lines:
                joined += signatureLine + "\n";
                if (grounded) joined += "\n";
                break;
            case SignatoryColumn::Names:
                joined += (slashedNames ? "/" + text(i, "SIGNATORY_FIO") + "/"
                                        : text(i, "SIGNATORY_FIO")) +
                          "\n";
                if (grounded) joined += "\n";
                break;
        }
    }
    // Drops only the final line break, so a grounded last signatory still keeps its blank second
    // line. The test is needed because pop_back on an empty string is undefined.
    if (!joined.empty()) joined.pop_back();
    return joined;
}

// Composes the proxy wording from whichever of number and date is present. The number is trimmed
// only for the test and printed as given.
std::string ProxyLineText(const std::string& lead, const std::string& number,
                          const core::Variant& storedDate) {
    double serial = 29221;  // 1 January 1980: no date
    try {
        // Null, blank and unconvertible dates all keep the starting serial and so count as no
        // date.
        if (!storedDate.isNull() && !core::trim(storedDate.toString()).empty())
            serial = storedDate.toDouble();
    } catch (const core::Error&) {
    }
    const std::string date =
        core::FormatDateTime("dd.mm.yyyy", core::DateTime(serial), core::FormatSettings::ruRU());
    // The comparison is made on the formatted day, so a time of day does not matter: 29221.5 is no
    // date either, and a proxy really dated that day is treated the same.
    const bool noDate = date == "01.01.1980";
    const std::string trimmed = core::trim(number);
    // With neither part present the lead is dropped as well, so no dangling introduction is
    // printed.
    if (trimmed.empty() && noDate) return {};
    const std::string prefix = lead + " ";
    if (!trimmed.empty() && !noDate)
        return prefix + textbank::format(textbank::rstrByProxy, {number, date});
    if (!trimmed.empty()) return prefix + textbank::format(textbank::rstrByProxyNum, {number});
    return prefix + textbank::format(textbank::rstrByProxyDate, {date});
}

}  // namespace invoicekit
