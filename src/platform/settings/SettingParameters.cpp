/*
 * Lets callers read and write settings by a text name without knowing which accessor serves it. A
 * fixed table pairs each name with a getter and a setter that forward to LocalSettings or
 * InvoiceCountrySettings. Reading, writing and display look the name up there and run the stored
 * function on the two objects the instance refers to. The public list and its search hand out
 * descriptions only, copied from the table. Table and list are built on first use, shared by all
 * instances and constant afterwards.
 */
#include "settings/SettingParameters.h"

#include "settings/InvoiceCountrySettings.h"
#include "settings/LocalSettings.h"

#include "ini/NameCase.h"

#include "core/Error.h"

#include <functional>

namespace settings {
namespace {

using Get = std::function<core::Variant(LocalSettings&, InvoiceCountrySettings&)>;
using Set = std::function<void(LocalSettings&, InvoiceCountrySettings&, const core::Variant&)>;

// One row of the table. The functions are tied to an accessor and never look at section, key or
// type, so editing those strings changes what all() reports but not which setting is read or
// written.
struct Binding {
    SettingParameter parameter;
    Get get;
    Set set;
};

// Each of these macros expands to two lambdas parted by a comma, which fill get and set of a
// Binding in that order. L_TEXT(Srv) yields calls of l.GetSrv() and l.SetSrv(v.toString()), so a
// row compiles only if both accessors exist.
#define L_TEXT(Name) \
    [](LocalSettings& l, InvoiceCountrySettings&) { return core::Variant(l.Get##Name()); }, \
    [](LocalSettings& l, InvoiceCountrySettings&, const core::Variant& v) { l.Set##Name(v.toString()); }
// The 64-bit result is cast to int before the accessor gets it: 25 set on "E-MAIL&Port" ends in
// l.SetPort(25).
#define L_INT(Name) \
    [](LocalSettings& l, InvoiceCountrySettings&) { return core::Variant(l.Get##Name()); }, \
    [](LocalSettings& l, InvoiceCountrySettings&, const core::Variant& v) { l.Set##Name(int(v.toInt64())); }
#define L_BOOL(Name) \
    [](LocalSettings& l, InvoiceCountrySettings&) { return core::Variant(l.Get##Name()); }, \
    [](LocalSettings& l, InvoiceCountrySettings&, const core::Variant& v) { l.Set##Name(v.toBool()); }
// The C_ forms ignore LocalSettings and work on the country settings; the signature stays the same
// so that both kinds of row fit one table.
#define C_INT(Name) \
    [](LocalSettings&, InvoiceCountrySettings& c) { return core::Variant(c.Get##Name()); }, \
    [](LocalSettings&, InvoiceCountrySettings& c, const core::Variant& v) { c.Set##Name(int(v.toInt64())); }
#define C_BOOL(Name) \
    [](LocalSettings&, InvoiceCountrySettings& c) { return core::Variant(c.Get##Name()); }, \
    [](LocalSettings&, InvoiceCountrySettings& c, const core::Variant& v) { c.Set##Name(v.toBool()); }

using T = ParameterType;

// Builds the rows in the order all() lists them. Names must differ by more than case, because a
// lookup stops at the first match. The type stated in a row and the macro beside it must agree, as
// nothing compares them.
std::vector<Binding> makeBindings() {
    // A name is not always section and key joined: "E-MAIL&Pack" stands for ToPack and
    // "EXPORT_TYPE" has no "&", so take section and key from their fields instead of splitting the
    // name. FACT_SETTINGS rows are served by both objects: KZKH_ and UKR_ names go to
    // InvoiceCountrySettings, the others to LocalSettings. The fifth value on "E-MAIL&Wrd" marks
    // it secret. The certificate date writes out its lambdas because no macro converts with
    // toDateTime.
    std::vector<Binding> b = {
        {{"COM_SETTINGS&RepTmpltFldr", T::String, "COM_SETTINGS", "RepTmpltFldr"}, L_TEXT(RepTmpltFldr)},
        {{"COM_SETTINGS&AutoSaveFolder", T::String, "COM_SETTINGS", "AutoSaveFolder"}, L_TEXT(AutoSaveFolder)},
        {{"COM_SETTINGS&DefRepPeriod", T::Integer, "COM_SETTINGS", "DefRepPeriod"}, L_INT(DefRepPeriod)},
        {{"COM_SETTINGS&CurrDay", T::Boolean, "COM_SETTINGS", "CurrDay"}, L_BOOL(CurrDay)},
        {{"COM_SETTINGS&StoreSelect", T::Boolean, "COM_SETTINGS", "StoreSelect"}, L_BOOL(StoreSelect)},
        {{"COM_SETTINGS&LoadFolder", T::String, "COM_SETTINGS", "LoadFolder"}, L_TEXT(LoadFolder)},
        {{"COM_SETTINGS&UnLoadFolder", T::String, "COM_SETTINGS", "UnLoadFolder"}, L_TEXT(UnLoadFolder)},
        {{"DBG_SETTINGS&Appl", T::Boolean, "DBG_SETTINGS", "Apply"}, L_BOOL(DbgApply)},
        {{"DBG_SETTINGS&LstPr", T::Boolean, "DBG_SETTINGS", "LastPeriod"}, L_BOOL(DbgLastPeriod)},
        {{"E-MAIL&SendRepFldr", T::String, "E-MAIL", "SendRepFldr"}, L_TEXT(SendRepFldr)},
        {{"E-MAIL&Srv", T::String, "E-MAIL", "Srv"}, L_TEXT(Srv)},
        {{"E-MAIL&Port", T::Integer, "E-MAIL", "Port"}, L_INT(Port)},
        {{"E-MAIL&Usr", T::String, "E-MAIL", "Usr"}, L_TEXT(Usr)},
        {{"E-MAIL&ISPswrd", T::Boolean, "E-MAIL", "ISPswrd"}, L_BOOL(ISPswrd)},
        {{"E-MAIL&MD5", T::Boolean, "E-MAIL", "MD5"}, L_BOOL(MD5)},
        {{"E-MAIL&Wrd", T::String, "E-MAIL", "Wrd", true}, L_TEXT(Wrd)},
        {{"E-MAIL&From", T::String, "E-MAIL", "From"}, L_TEXT(From)},
        {{"E-MAIL&Copy", T::String, "E-MAIL", "Copy"}, L_TEXT(Copy)},
        {{"E-MAIL&Sbct", T::String, "E-MAIL", "Sbct"}, L_TEXT(Sbct)},
        {{"E-MAIL&Txt", T::String, "E-MAIL", "Txt"}, L_TEXT(Txt)},
        {{"E-MAIL&Pack", T::Boolean, "E-MAIL", "ToPack"}, L_BOOL(ToPack)},
        {{"E-MAIL&RClr", T::Boolean, "E-MAIL", "RecyClear"}, L_BOOL(RecyClear)},
        {{"E-MAIL&ErrTimeOut", T::Integer, "E-MAIL", "SendErrorTimeOut"}, L_INT(SendErrorTimeOut)},
        {{"E-MAIL&ErrRptCnt", T::Integer, "E-MAIL", "SendErrorCount"}, L_INT(SendErrorCount)},
        {{"E-MAIL&LettersCount", T::Integer, "E-MAIL", "LettersCount"}, L_INT(LettersCount)},
        {{"E-MAIL&SessionInterval", T::Integer, "E-MAIL", "SessionInterval"}, L_INT(SessionInterval)},
        {{"EXPORT_TYPE", T::Integer, "EXPORT_SETTINGS", "Export_Type"}, L_INT(Export_Type)},

        {{"FACT_AUTOSAVE&UseData", T::Boolean, "FACT_AUTOSAVE", "UseData"}, L_BOOL(UseData)},
        {{"FACT_AUTOSAVE&AddNameToPath", T::Boolean, "FACT_AUTOSAVE", "AddNameToPath"}, L_BOOL(AddNameToPath)},
        {{"FACT_AUTOSAVE&AmntRepName", T::Integer, "FACT_AUTOSAVE", "AmntRepName"}, L_INT(AmntRepName)},
        {{"FACT_SETTINGS&DivideClient", T::Integer, "FACT_SETTINGS", "DivideClient"}, L_INT(DivideClient)},
        {{"FACT_SETTINGS&AskUseRemark", T::Integer, "FACT_SETTINGS", "AskUseRemark"}, L_INT(AskUseRemark)},
        {{"FACT_SETTINGS&Precision", T::Integer, "FACT_SETTINGS", "Precision"}, L_INT(Precision)},
        {{"FACT_SETTINGS&CheckAct_Service", T::Integer, "FACT_SETTINGS", "CheckAct_Service"}, L_INT(CheckAct_Service)},
        {{"FACT_SETTINGS&FieldVal", T::String, "FACT_SETTINGS", "FieldVal"}, L_TEXT(FieldVal)},
        {{"FACT_SETTINGS&Prefix", T::String, "FACT_SETTINGS", "Prefix"}, L_TEXT(Prefix)},
        {{"FACT_SETTINGS&PrefDivider", T::String, "FACT_SETTINGS", "PrefDivider"}, L_TEXT(PrefDivider)},
        {{"FACT_SETTINGS&Suffics", T::String, "FACT_SETTINGS", "Suffics"}, L_TEXT(Suffics)},
        {{"FACT_SETTINGS&SuffDivider", T::String, "FACT_SETTINGS", "SuffDivider"}, L_TEXT(SuffDivider)},
        {{"FACT_SETTINGS&NaklGoodsResolverTitle", T::String, "FACT_SETTINGS", "NaklGoodsResolverTitle"}, L_TEXT(NaklGoodsResolverTitle)},
        {{"FACT_SETTINGS&NaklGoodsResolverName", T::String, "FACT_SETTINGS", "NaklGoodsResolverName"}, L_TEXT(NaklGoodsResolverName)},
        {{"FACT_SETTINGS&NaklGoodsReleasorTitle", T::String, "FACT_SETTINGS", "NaklGoodsReleasorTitle"}, L_TEXT(NaklGoodsReleasorTitle)},
        {{"FACT_SETTINGS&NaklGoodsReleasorName", T::String, "FACT_SETTINGS", "NaklGoodsReleasorName"}, L_TEXT(NaklGoodsReleasorName)},
        {{"FACT_SETTINGS&PlaceCounting", T::String, "FACT_SETTINGS", "PlaceCounting"}, L_TEXT(PlaceCounting)},
        {{"FACT_SETTINGS&UsePrefix", T::Boolean, "FACT_SETTINGS", "UsePrefix"}, L_BOOL(UsePrefix)},
        {{"FACT_SETTINGS&UseSuffics", T::Boolean, "FACT_SETTINGS", "UseSuffics"}, L_BOOL(UseSuffics)},
        {{"FACT_SETTINGS&PrintDogovorNumber", T::Boolean, "FACT_SETTINGS", "PrintDogovorNumber"}, L_BOOL(PrintDogovorNumber)},
        {{"FACT_SETTINGS&PrintContractType", T::Boolean, "FACT_SETTINGS", "PrintContractType"}, L_BOOL(PrintContractType)},
        {{"FACT_SETTINGS&SplitGoods", T::Boolean, "FACT_SETTINGS", "SplitGoods"}, L_BOOL(SplitGoods)},
        {{"FACT_SETTINGS&UseOtherClientForBuyer", T::Boolean, "FACT_SETTINGS", "UseOtherClientForBuyer"}, L_BOOL(UseOtherClientForBuyer)},
        {{"FACT_SETTINGS&ShowHolder", T::Boolean, "FACT_SETTINGS", "ShowHolder"}, L_BOOL(ShowHolder)},
        {{"FACT_SETTINGS&CheckAct_NotOnlyAccount", T::Boolean, "FACT_SETTINGS", "CheckAct_NotOnlyAccount"}, L_BOOL(CheckAct_NotOnlyAccount)},
        {{"FACT_SETTINGS&CheckAct_UseCorr", T::Boolean, "FACT_SETTINGS", "CheckAct_UseCorr"}, L_BOOL(CheckAct_UseCorr)},
        {{"FACT_SETTINGS&CheckAct_UseBadOP", T::Boolean, "FACT_SETTINGS", "CheckAct_UseBadOP"}, L_BOOL(CheckAct_UseBadOP)},
        {{"FACT_SETTINGS&CheckAct_UseFCRest", T::Boolean, "FACT_SETTINGS", "CheckAct_UseFCRest"}, L_BOOL(CheckAct_UseFCRest)},
        {{"FACT_SETTINGS&CheckAct_UseRepGSM", T::Boolean, "FACT_SETTINGS", "CheckAct_UseRepGSM"}, L_BOOL(CheckAct_UseRepGSM)},
        {{"FACT_SETTINGS&PrintNumPact", T::Boolean, "FACT_SETTINGS", "PrintNumberPact"}, L_BOOL(PrintNumberPact)},
        {{"FACT_SETTINGS&PaymentOnlyToEnd", T::Boolean, "FACT_SETTINGS", "cnfPaymentOnlyToEnd"}, L_BOOL(cnfPaymentOnlyToEnd)},
        {{"FACT_SETTINGS&Commis_Enabled", T::Boolean, "FACT_SETTINGS", "CommisEnabled"}, L_BOOL(CommisEnabled)},
        {{"FACT_SETTINGS&Commis_ENumber", T::Boolean, "FACT_SETTINGS", "CommisENumber"}, L_BOOL(CommisENumber)},
        {{"FACT_SETTINGS&Commis_ManagerFIO", T::String, "FACT_SETTINGS", "CommisManagerFIO"}, L_TEXT(CommisManagerFIO)},
        {{"FACT_SETTINGS&Commis_ManagerProxy", T::String, "FACT_SETTINGS", "CommisManagerProxy"}, L_TEXT(CommisManagerProxy)},
        {{"FACT_SETTINGS&Commis_BuhFIO", T::String, "FACT_SETTINGS", "CommisBuhFIO"}, L_TEXT(CommisBuhFIO)},
        {{"FACT_SETTINGS&Commis_BuhProxy", T::String, "FACT_SETTINGS", "CommisBuhProxy"}, L_TEXT(CommisBuhProxy)},
        {{"FACT_SETTINGS&Commis_SellerName", T::String, "FACT_SETTINGS", "CommisSellerName"}, L_TEXT(CommisSellerName)},
        {{"FACT_SETTINGS&Commis_SellerAdr", T::String, "FACT_SETTINGS", "CommisSellerAdr"}, L_TEXT(CommisSellerAdr)},
        {{"FACT_SETTINGS&Commis_SellerINN", T::String, "FACT_SETTINGS", "CommisSellerINN"}, L_TEXT(CommisSellerINN)},
        {{"FACT_SETTINGS&Commis_SellerKPP", T::String, "FACT_SETTINGS", "CommisSellerKPP"}, L_TEXT(CommisSellerKPP)},

        {{"FACT_SETTINGS&KZKH_KBe", T::Integer, "FACT_SETTINGS", "KZKH_KBe"}, C_INT(KZKH_KBe)},
        {{"FACT_SETTINGS&KZKH_PayCondition", T::Integer, "FACT_SETTINGS", "KZKH_PayCondition"}, C_INT(KZKH_PayCondition)},
        {{"FACT_SETTINGS&KZKH_CertificateSeries", T::Integer, "FACT_SETTINGS", "KZKH_CertificateSeries"}, C_INT(KZKH_CertificateSeries)},
        {{"FACT_SETTINGS&KZKH_CertificateNumber", T::Integer, "FACT_SETTINGS", "KZKH_CertificateNumber"}, C_INT(KZKH_CertificateNumber)},
        {{"FACT_SETTINGS&KZKH_SendMode", T::Integer, "FACT_SETTINGS", "KZKH_SendMode"}, C_INT(KZKH_SendMode)},
        {{"FACT_SETTINGS&KZKH_CertificateDate", T::Date, "FACT_SETTINGS", "KZKH_CertificateDate"},
         [](LocalSettings&, InvoiceCountrySettings& c) { return core::Variant(c.GetKZKH_CertificateDate()); },
         [](LocalSettings&, InvoiceCountrySettings& c, const core::Variant& v) { c.SetKZKH_CertificateDate(v.toDateTime()); }},
        {{"FACT_SETTINGS&KZKH_IsByProxy", T::Boolean, "FACT_SETTINGS", "KZKH_IsByProxy"}, C_BOOL(KZKH_IsByProxy)},
        {{"FACT_SETTINGS&KZKH_CertificateEnabled", T::Boolean, "FACT_SETTINGS", "KZKH_CertificateEnabled"}, C_BOOL(KZKH_CertificateEnabled)},
        {{"FACT_SETTINGS&UKR_ShowPriceWithVat", T::Boolean, "FACT_SETTINGS", "UKR_ShowPriceWithVat"}, C_BOOL(UKR_ShowPriceWithVat)},
        {{"FACT_SETTINGS&UKR_UseInterval", T::Boolean, "FACT_SETTINGS", "UKR_UseInterval"}, C_BOOL(UKR_UseInterval)},
        {{"FACT_SETTINGS&UKR_ShowVatInWords", T::Boolean, "FACT_SETTINGS", "UKR_ShowVatInWords"}, C_BOOL(UKR_ShowVatInWords)},
        {{"FACT_SETTINGS&UKR_ShowVatColumn", T::Boolean, "FACT_SETTINGS", "UKR_ShowVatColumn"}, C_BOOL(UKR_ShowVatColumn)},
    };
    // Path and number of copies of every document kind but 10, 11, 16 and 17.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 15, 13}) {
        // The kind is an index into AutoSaveKinds, and the text found there is both the section
        // and the front of the two names. Each pass adds two rows, so the 14 kinds give 28, those
        // of kind 13 last.
        const std::string section = LocalSettings::AutoSaveKinds[std::size_t(kind)];
        // The lambdas capture kind by value because they stay in the table after the loop variable
        // is gone; a reference would dangle. One accessor serves all the kinds, so the number has
        // to travel with the function.
        b.push_back({{section + "&Path", T::String, section, "Path"},
                     [kind](LocalSettings& l, InvoiceCountrySettings&) {
                         return core::Variant(l.GetDocAutoSavePath(kind));
                     },
                     [kind](LocalSettings& l, InvoiceCountrySettings&, const core::Variant& v) {
                         l.SetDocAutoSavePath(kind, v.toString());
                     }});
        b.push_back({{section + "&NumCopies", T::Integer, section, "NumCopies"},
                     [kind](LocalSettings& l, InvoiceCountrySettings&) {
                         return core::Variant(l.GetNumCopies(kind));
                     },
                     [kind](LocalSettings& l, InvoiceCountrySettings&, const core::Variant& v) {
                         l.SetNumCopies(kind, int(v.toInt64()));
                     }});
    }
    return b;
}

#undef L_TEXT
#undef L_INT
#undef L_BOOL
#undef C_INT
#undef C_BOOL

// The first call builds the table; C++ makes the initialisation of a local static thread-safe. As
// the vector is const and never grows, references to its rows stay valid until static objects are
// destroyed at exit.
const std::vector<Binding>& bindings() {
    static const std::vector<Binding> table = makeBindings();
    return table;
}

// Scans the table in order and ignores case, so "e-mail&srv" reaches "E-MAIL&Srv". This is the
// throwing counterpart of find: an unknown name fails here, before either settings object is
// touched.
const Binding& binding(std::string_view name) {
    for (const auto& b : bindings()) {
        if (ini::equalNames(b.parameter.name, name)) return b;
    }
    // Only the requested name goes into the message; a value passed to setValue is not known here.
    // The origin reads SettingParameters.value for the other callers too.
    throw core::InternalError("SettingParameters.value", "no parameter \"" + std::string(name) + "\"");
}

}  // namespace

// Keeps references, not copies, so both settings objects must outlive this one.
SettingParameters::SettingParameters(LocalSettings& local, InvoiceCountrySettings& country)
    : local_(local), country_(country) {}

const std::vector<SettingParameter>& SettingParameters::all() {
    // Copies the descriptions in table order and leaves the functions behind. The call of
    // bindings() inside builds the table first if nothing has used it yet.
    static const std::vector<SettingParameter> list = [] {
        std::vector<SettingParameter> out;
        for (const auto& b : bindings()) out.push_back(b.parameter);
        return out;
    }();
    return list;
}

// The pointer refers to an element of the static list, so the caller does not own it. It compares
// the same names in the same way as binding, so a name found here will not throw there as unknown.
const SettingParameter* SettingParameters::find(std::string_view name) {
    for (const auto& p : all()) {
        if (ini::equalNames(p.name, name)) return &p;
    }
    return nullptr;
}

// Asks the accessor anew on each call. A secret comes back in clear, so text for a log or a screen
// has to come from displayValue.
core::Variant SettingParameters::value(std::string_view name) const {
    return binding(name).get(local_, country_);
}

// The lookup comes first, then the conversion inside the row's setter, then the accessor. If the
// lookup or the conversion throws, the accessor is not called and the setting keeps its value.
void SettingParameters::setValue(std::string_view name, const core::Variant& value) {
    binding(name).set(local_, country_, value);
}

std::string SettingParameters::displayValue(std::string_view name) const {
    const Binding& b = binding(name);
    // Tested before the getter runs, so a secret is not even read for display. The same text is
    // returned when no secret is set, which keeps its length and presence out of a dump.
    if (b.parameter.secret) return "***";
    return b.get(local_, country_).toString();
}

}  // namespace settings
