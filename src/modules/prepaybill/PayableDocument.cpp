/*
 * Gathers one account's lines and named values from the database, keeps them as two stored
 * streams, and fills an Excel template with them. The lines live in `ds_`, the values in
 * `dictionary_`, and `parameters_` is the table form in which the values are stored. Document
 * kind, account type and settings together choose the sheet, and that choice decides which
 * variables are accepted and which rows are hidden. Fresh data comes from filling the lines and
 * then the dictionary, stored data from `RestoreDocument`. `Build` refills neither, it prints both
 * as they stand, so one of these paths has to run before it.
 */
#include "PayableDocument.h"

#include "OlderParameters.h"

#include "invoicekit/client/TFacturaDM.h"

#include "core/AmountWords.h"
#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"
#include "data/DataSetStream.h"
#include "db/Package.h"
#include "db/Session.h"
#include "reportengine/TEXLReport.h"
#include "settings/FormSettings.h"
#include "settings/LocalSettings.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <tuple>

namespace prepaybill {
namespace {

// Every sheet's variables; the sheets of one group declare a few more (below).
constexpr std::array kCommonNames = {"emitent_id",
                                     "firm_name",
                                     "firm_address",
                                     "bank_desc",
                                     "firm_inn",
                                     "firm_kpp",
                                     "firm_okonh",
                                     "firm_okpo",
                                     "client_name",
                                     "client_address",
                                     "client_inn",
                                     "client_kpp",
                                     "client_okpo",
                                     "payable_date",
                                     "payable_date_next",
                                     "amount_in_words",
                                     "sender_name",
                                     "sender_address",
                                     "receiver_name",
                                     "receiver_address",
                                     "receiver_inn",
                                     "receiver_okpo",
                                     "firm_contact_person",
                                     "accountant_general",
                                     "client_contract",
                                     "director_job_title",
                                     "currency",
                                     "accountant_general_job_title",
                                     "main_storekeeper",
                                     "main_storekeeper_job_title",
                                     "storekeeper",
                                     "storekeeper_job_title",
                                     "payment_order",
                                     "invoice_date",
                                     "invoice_number",
                                     "payable_number",
                                     "settlement_account",
                                     "bank_name",
                                     "correspondent_account",
                                     "bik",
                                     "ManagerByProxy",
                                     "ProxyMName",
                                     "AccountantByProxy",
                                     "ProxyAName",
                                     "contract"};
// `declared` accepts these for the two `selling_account` sheets; on other sheets `set` drops them.
constexpr std::array kPhoneNames = {"Firm_Phone", "Firm_Fax", "Client_Phone", "Client_Fax"};
constexpr std::array kSignatoryNames = {"Posit_head",       "Posit_main_buh",   "consignee_name",
                                        "consignee_adress", "per_head_job",     "per_head_sign",
                                        "per_head_name",    "per_main_buh_job", "per_main_buh_sign",
                                        "per_main_buh_name"};
// These hold captions such as "Итого:", not sums.
constexpr std::array kTotalNames = {"ITOGO", "NDS"};

// When a part of an account sheet goes: cleared and its rows 0 high. Rows below the lines are
// counted from the number of lines n (first = n + offset).
enum class When { NoManagerProxy, NoAccountantProxy, Other, OtherAlone, Ordinary, Alone };
// One rule: when `when` holds on `sheet`, rows `first` to `last`, both included, are hidden. With
// `belowLines` the number of lines is added: with 3 lines, a rule at 35 acts on row 38.
struct HiddenRows {
    const char* sheet;
    When when;
    int first, last;
    bool belowLines;
    bool clearOnly;  // the first cell's text only, the row stays
};
// The rules are tested one by one and several can apply to a sheet at once. For "account" with the
// other bill type, no additional signatories and 2 lines, rows 22-23, 38-39 and 44-45 are hidden,
// and the first cells of rows 36 and 42 are cleared. Rows are hidden, not deleted, so the numbers
// of later rules still point at the right rows. A change to the template's layout needs the same
// change here.
constexpr HiddenRows kHiddenRows[] = {
    {"account", When::NoManagerProxy, 35, 35, true, false},
    {"account", When::NoAccountantProxy, 41, 41, true, false},
    {"account", When::Other, 22, 23, false, false},
    {"account", When::Other, 34, 34, true, true},
    {"account", When::Other, 40, 40, true, true},
    {"account", When::OtherAlone, 36, 37, true, false},
    {"account", When::OtherAlone, 42, 43, true, false},
    {"account", When::Ordinary, 16, 16, false, false},
    {"account", When::Ordinary, 18, 21, false, false},
    {"account", When::Ordinary, 36, 37, true, false},
    {"account", When::Ordinary, 42, 43, true, false},
    {"selling_by_contract", When::NoManagerProxy, 33, 33, true, false},
    {"selling_by_contract", When::NoAccountantProxy, 39, 39, true, false},
    {"selling_by_contract", When::Other, 20, 21, false, false},
    {"selling_by_contract", When::Other, 32, 32, true, true},
    {"selling_by_contract", When::Other, 38, 38, true, true},
    {"selling_by_contract", When::OtherAlone, 34, 35, true, false},
    {"selling_by_contract", When::OtherAlone, 40, 41, true, false},
    {"selling_by_contract", When::Ordinary, 16, 19, false, false},
    {"selling_by_contract", When::Ordinary, 34, 35, true, false},
    {"selling_by_contract", When::Ordinary, 40, 41, true, false},
    {"selling_account_other", When::NoManagerProxy, 31, 31, true, false},
    {"selling_account_other", When::NoAccountantProxy, 37, 37, true, false},
    {"selling_account_other", When::Alone, 32, 33, true, false},
    {"selling_account_other", When::Alone, 38, 39, true, false},
};

// The cell whose number format follows the prices' decimals, by sheet.
std::optional<sheet::Range> priceCell(const std::string& sheet) {
    // The arguments are row, then column, both counted from 1. They are positions in the template
    // before the lines are filled in, so they are valid in `OnBeforeBuild` but not for rows below
    // the lines once the report is built.
    if (sheet == "invoce") return sheet::Range::cell(19, 4);                 // D19
    if (sheet == "waybill") return sheet::Range::cell(24, 14);               // N24
    if (sheet == "account") return sheet::Range::cell(26, 8);                // H26
    if (sheet == "selling_account") return sheet::Range::cell(20, 6);        // F20
    if (sheet == "selling_account_other") return sheet::Range::cell(24, 6);  // F24, its line
    return std::nullopt;                                                     // by contract: none
}

// Compares byte by byte, which suits the Latin variable names it is used for.
bool equalNoCase(std::string_view a, std::string_view b) {
    // The length test has to come first: this form of `std::equal` takes no end for `b` and would
    // read past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // `std::tolower` is undefined for negative values other than EOF, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Every "%contract%" (in any case) replaced by the contract text.
std::string withContract(std::string text, const std::string& contract) {
    // The key is in lower case because it is sought in a lower-case copy of the text.
    static const std::string key = "%contract%";
    // The copy has the same length as the text, so a position found in it is valid in the text
    // too.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    // The search resumes after the inserted contract. A contract that itself contains "%contract%"
    // is therefore not replaced again, and the loop ends.
    for (std::size_t at = lower.find(key); at != std::string::npos;
         at = lower.find(key, at + contract.size())) {
        // Both strings take the same replacement to keep their positions in step. With contract
        // "12", "Договор %CONTRACT%, %contract%" becomes "Договор 12, 12"; changing just one of
        // them would misplace the second replacement.
        text.replace(at, key.size(), contract);
        lower.replace(at, key.size(), contract);
    }
    return text;
}

// The sum in words in the account's currency: its whole units in words, its hundredths as digits,
// each with the currency's own words ("Семьдесят тысяч тенге 00 тиын"). A currency without words
// here is named by its short name.
std::string amountInWords(double amount, const std::string& code, const std::string& shortName) {
    struct Words {
        const char* code;
        const char* unit;
        const char* subunit;
    };
    static constexpr Words kWords[] = {
        {"RUB", "руб.", "коп."},    {"KZT", "тенге", "тиын"},      {"BYN", "бел. руб.", "коп."},
        {"UAH", "(ж)грн.", "коп."}, {"USD", "долл. США", "цент."}, {"EUR", "евро", "евроцент."},
    };
    // The currency is matched by code and the first match wins; hundredths are asked for by the 2.
    for (const Words& w : kWords)
        if (core::sameText(code, w.code)) return core::AmountToWords(2, w.unit, w.subunit, amount);
    // There is no word for the hundredths here, so the empty one is passed and the result trimmed.
    // A currency without a short name falls back to its code.
    return core::trim(core::AmountToWords(2, shortName.empty() ? code : shortName, "", amount));
}

// A missing row, a missing column and a null all give empty text. Callers can therefore read from
// a cursor that returned nothing, or from a default `RowSet`, without checking it first; direct
// calls to `value` do need that check.
std::string text(const db::RowSet& rows, const char* column, std::size_t row = 0) {
    if (rows.size() <= row || rows.columnIndex(column) < 0) return {};
    const core::Variant v = rows.value(row, column);
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace

// The three flags come from the form settings kept under "fmService", the number of decimals from
// the program's local settings.
DocumentSettings ReadDocumentSettings(const settings::FormSettings& s, const std::string& schema) {
    auto flag = [&](const char* key) {
        return s.GetSetting(schema, "fmService", key, {}, settings::SettingKind::Boolean, false)
            .toBool();
    };
    DocumentSettings d;
    d.priceWithVat = flag("PriceWithVAT");
    d.costWithDiscount = flag("CostWithDiscount");
    d.otherTypeBill = flag("OtherTypeBill");
    d.precision = settings::LocalSettings::forCurrentProgram().GetPrecision();
    return d;
}

// The endings are glued to the stems by number: 1 takes "порядковый номер", 2 "порядковых номера",
// 5 "порядковых номеров". The adjective has the same ending for few and many, the noun does not.
std::string WaybillCountText(std::int64_t n) {
    return core::RoundedNumberToWords(core::kMasculine, double(n)) + " порядковы" +
           core::GetPluralForm(n, "й", "х", "х") + " номер" +
           core::GetPluralForm(n, "", "а", "ов") + " записей";
}

// True when the first configuration row holds "1"; an empty cursor counts as no.
bool UseAdditionalSignatories(db::Session& session, const std::string& schema) {
    try {
        db::Package params(&session, nullptr, std::string(), schema + ".PARAM_PACK");
        const db::RowSet config = params.execCursor("GET_CONFIG");
        return config.size() > 0 && config.value(0, "USE_ADDITIONAL_SIGNATORIES").toString() == "1";
    } catch (const std::exception&) {
        // `Build` then hides the rows of the further signers instead of failing the whole
        // document.
        return false;  // unknown: none
    }
}

// The package name is built from the member `schema_`, since the parameter has already been moved
// from. Members are initialised in the order of their declaration, so `schema_` has to be declared
// before `pblMain_`.
TdmexlReportGenerate::TdmexlReportGenerate(db::Session& session, std::string schema,
                                           core::Variant payableId, int docKind, int accountType,
                                           DocumentSettings settings)
    : session_(session),
      schema_(std::move(schema)),
      payableId_(std::move(payableId)),
      docKind_(docKind),
      accountType_(accountType),
      settings_(settings),
      pblMain_(std::make_unique<db::Package>(&session, nullptr, std::string(),
                                             schema_ + ".PCK_ZOLV_PBL_MAIN")) {
    // Leaves `ds_` open with its fields and no rows, so it can be counted or built from before
    // anything is filled.
    createLines();
    // Rows are appended by position, name first and value second, but read back by field name.
    // Both the order and the names therefore matter.
    parameters_.addFieldDef({"field_name", data::FieldType::String, 512});
    parameters_.addFieldDef({"info", data::FieldType::String, 512});
    parameters_.open();
}

TdmexlReportGenerate::~TdmexlReportGenerate() = default;

// The document kind goes first: with kind 1 or 2 the account type and settings play no part. For
// other kinds, type 2 with the other bill type gives "selling_account_other", and a type that is
// neither 2 nor 3 gives "account". These exact spellings pick the template's sheet and are
// compared in `priceCell`, `declared`, `kHiddenRows` and `Build`, so a renamed sheet has to be
// changed in all of them.
std::string TdmexlReportGenerate::SheetName() const {
    if (docKind_ == 1) return "invoce";
    if (docKind_ == 2) return "waybill";
    switch (accountType_) {
        case 2:
            return settings_.otherTypeBill ? "selling_account_other" : "selling_account";
        case 3:
            return "selling_by_contract";
        default:
            return "account";
    }
}

// Case is ignored. The extra lists depend on the sheet: "ITOGO" is accepted on "account" but not
// on "selling_account_other", though both take the signatory names.
bool TdmexlReportGenerate::declared(std::string_view name) const {
    auto in = [name](const auto& names) {
        return std::any_of(names.begin(), names.end(),
                           [name](const char* n) { return equalNoCase(n, name); });
    };
    if (in(kCommonNames)) return true;
    const std::string sheet = SheetName();
    const bool selling = sheet == "selling_account" || sheet == "selling_account_other";
    const bool signatories =
        sheet == "account" || sheet == "selling_by_contract" || sheet == "selling_account_other";
    const bool totals = sheet == "account" || sheet == "selling_by_contract";
    return (selling && in(kPhoneNames)) || (signatories && in(kSignatoryNames)) ||
           (totals && in(kTotalNames));
}

// Only the chosen sheet's variables are set: the engine knows no others.
void TdmexlReportGenerate::set(std::string_view name, std::string value) {
    // Other names are dropped silently, so callers can set a value without first asking which
    // sheet is in use.
    if (declared(name)) dictionary_.SetValue(name, std::move(value));
}

// A variable that was never set and one set to empty text read the same; `Build` relies on this
// when it decides which parts to hide.
std::string TdmexlReportGenerate::value(std::string_view name) const {
    const reportengine::TEXLReportField* f = dictionary_.FindField(name);
    return f ? f->ValueAsString : std::string();
}

std::string TdmexlReportGenerate::dateText(const core::Variant& value) const {
    if (value.isNull()) return {};
    return core::FormatDateTime("dd.mm.yyyy", value.toDateTime(), core::FormatSettings::ruRU());
}

// Starts the lines over: the old field definitions are cleared before being added again, and the
// rows are gone. It runs before each fill and each load.
void TdmexlReportGenerate::createLines() {
    ds_.close();
    ds_.clearFieldDefs();
    // `FillAccountLines` appends its values by position, so a field added or moved here has to be
    // added or moved there as well. Stored lines are matched by name, so renaming a field loses
    // its value from documents already stored.
    const std::pair<const char*, data::FieldType> fields[] = {
        {"SERVICE_ID", data::FieldType::String},
        {"QUANTITY_SOLD", data::FieldType::Float},
        {"PRICE", data::FieldType::Float},
        {"AMOUNT_OF_SALE", data::FieldType::Float},
        {"SERVICE_NAME", data::FieldType::String},
        {"SERVICE_UNIT", data::FieldType::String},
        {"VAT", data::FieldType::Float},
        {"AMOUNT_WITH_DISCOUNT", data::FieldType::Float},
        {"AMOUNT_VAT", data::FieldType::Float},
        {"rec_num", data::FieldType::Integer},
        {"amount_without_vat", data::FieldType::Float},
        {"VAT_Off", data::FieldType::Integer},
        {"NDS", data::FieldType::String},
        {"PRICE_VAT", data::FieldType::Float},
        {"OKEI_CODE", data::FieldType::String}};
    // Runs parallel to `fields`: entry 4 (512) belongs to SERVICE_NAME, entry 12 (20) to NDS,
    // entry 14 (10) to OKEI_CODE. Numeric fields have 0. Both arrays need the same length, as the
    // loop indexes this one by the size of the other.
    const int sizes[] = {50, 0, 0, 0, 512, 24, 0, 0, 0, 0, 0, 0, 20, 0, 10};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        ds_.addFieldDef({fields[i].first, fields[i].second, sizes[i]});
    ds_.open();
}

// Replaces the lines with those the database returns and gives back their number. For some
// accounts it also writes the totals back, so it is more than a read.
int TdmexlReportGenerate::FillAccountLines(bool isCreate, const core::Variant& update) {
    createLines();
    const db::RowSet rows =
        pblMain_->execCursor("REP_PAYABLE_ACCOUNT",
                             {payableId_, settings_.precision, docKind_, isCreate ? 1 : 0, update});
    const db::RowSet account = session_.fetch("SELECT CLIENT_CONTRACT, DOGOVOR FROM " + schema_ +
                                                  ".V_ZOLV_PBL_PAYABLE_LOCK WHERE PAYABLE_ID = :A",
                                              {{"A", payableId_}});
    // Empty when the account has no row; the line names are then built with an empty contract.
    const std::string contract = text(account, "CLIENT_CONTRACT");
    double sum = 0, vat = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto at = [&](const char* c) { return rows.value(i, c); };
        const double withDiscount = at("AMOUNT_WITH_DISCOUNT").toDouble();
        const double amountVat = at("AMOUNT_VAT").toDouble();
        const double quantity = at("QUANTITY_SOLD").toDouble();
        const bool vatOff = at("VAT_OFF").toInt64() == 1;
        // Under account type 3 each line bears the same contract wording and its own service name
        // is not used. Otherwise the service name is kept, with its contract placeholders filled
        // in.
        const std::string name = accountType_ == 3
                                     ? "Оплата по договору " + contract
                                     : withContract(text(rows, "SERVICE_NAME", i), contract);
        // The values follow the field order of `createLines`. With 1200 after discount, VAT of 200
        // in it and a quantity of 3, the amount without VAT is 1000 and the price with VAT 400. A
        // quantity of 0 leaves that price null instead of dividing by zero. A rate of 12.5 is
        // shown as "12,5%", unless the line is marked as free of VAT.
        ds_.appendRecord(
            {at("SERVICE_ID").toString(), quantity, at("PRICE"), at("AMOUNT_OF_SALE"), name,
             at("SERVICE_UNIT"), at("VAT"), withDiscount, amountVat, std::int64_t(i + 1),
             core::roundMoney(withDiscount - amountVat), std::int64_t(vatOff ? 1 : 0),
             vatOff
                 ? std::string("Без НДС")
                 : core::FormatFloat("0.##", at("VAT").toDouble(), core::FormatSettings::ruRU()) +
                       "%",
             quantity != 0 ? core::Variant(core::roundMoney(withDiscount / quantity))
                           : core::Variant(),
             at("OKEI_CODE")});
        // The amount after discount already contains the VAT, so `vat` is a part of `sum` and not
        // an addition to it.
        sum += withDiscount;
        vat += amountVat;
    }
    // Totals are written back for plain accounts and accounts by contract alone, and not when
    // there are no lines, so an empty fill doesn't overwrite them with zeros.
    if (docKind_ == 0 && (accountType_ == 1 || accountType_ == 3) && !ds_.isEmpty())
        pblMain_->execProc("SELLING_FOR_PERIOD_AMOUNT", {payableId_, sum, vat});
    ds_.first();
    return int(rows.size());
}

// Fills the dictionary in stages, where later values overwrite earlier ones and some are copied
// from values set before, so the order of the steps matters. Changes are made in memory;
// `StoreDictionary` and `SaveStoredDocument` put them in the database.
void TdmexlReportGenerate::FillDocumentDictionary() {
    // Every variable the sheet declares has a value, empty until one is known.
    for (const char* name : kCommonNames) set(name, {});
    for (const char* name : kPhoneNames) set(name, {});
    for (const char* name : kSignatoryNames) set(name, {});
    for (const char* name : kTotalNames) set(name, {});
    // The signers acting by proxy, as the database's document parameters name them.
    db::Package params(&session_, nullptr, std::string(), schema_ + ".PARAM_PACK");
    // A null package variable counts as empty text.
    auto parameter = [&](const char* name) {
        const core::Variant v = params.variable(name);
        return v.isNull() ? std::string() : v.toString();
    };
    const std::string proxyLead = parameter("PROXY_DOC_TEXT");
    // The prefix completes the names of the package variables: "MANAGER_BY_PROXY_" gives
    // "MANAGER_BY_PROXY_NUM", "MANAGER_BY_PROXY_DATE" and "MANAGER_BY_PROXY_NAME".
    for (const auto& [use, proxy, named, prefix] :
         {std::tuple{"USE_MANAGER_BY_PROXY", "ManagerByProxy", "ProxyMName", "MANAGER_BY_PROXY_"},
          std::tuple{"USE_ACCOUNTANT_BY_PROXY", "AccountantByProxy", "ProxyAName",
                     "ACCOUNTANT_BY_PROXY_"}}) {
        // The flag may be stored as "1" or as "True". When it is off, the signer's name stays
        // empty, and that is what makes `Build` hide the proxy row.
        const std::string flag = core::trim(parameter(use));
        if (flag != "1" && !core::sameText(flag, "True")) continue;
        const std::string base = prefix;
        set(proxy, invoicekit::ProxyLineText(proxyLead, parameter((base + "NUM").c_str()),
                                             params.variable(base + "DATE")));
        set(named, parameter((base + "NAME").c_str()));
    }
    // The cursor's columns bear the variables' own names, so one loop copies them; the firm's id
    // is named differently and is set apart.
    const db::RowSet firm = pblMain_->execCursor("DESC_OF_EMITENT");
    for (const char* name : {"firm_name", "firm_address", "bank_desc", "firm_inn", "firm_kpp",
                             "firm_okonh", "firm_okpo", "firm_contact_person", "accountant_general",
                             "director_job_title", "accountant_general_job_title",
                             "settlement_account", "bank_name", "correspondent_account", "bik"})
        set(name, text(firm, name));
    set("emitent_id", text(firm, "FIRM_ID"));
    // This has to come before the sender is filled: when goods are not split off, the sender's
    // address is copied from `firm_address` and takes the phones with it.
    if (settings_.otherTypeBill && firm.size() > 0) {
        const core::Variant phones = params.execFunc(
            "GET_PHONES_NUMBERS", {firm.value(0, "FIRM_ID"), core::Variant(std::int64_t(1)),
                                   core::Variant(std::int64_t(1)), core::Variant(";")});
        set("firm_address", text(firm, "FIRM_ADDRESS") +
                                ", тел.: " + (phones.isNull() ? std::string() : phones.toString()));
    }
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    set("main_storekeeper", local.GetNaklGoodsResolverName());
    set("main_storekeeper_job_title", local.GetNaklGoodsResolverTitle());
    set("storekeeper", local.GetNaklGoodsReleasorName());
    set("storekeeper_job_title", local.GetNaklGoodsReleasorTitle());
    // Decides both ends of the delivery: the sender below, and whether the receiver's values are
    // taken from the client's own columns or from the ANOTHER_CLIENT ones.
    const bool splitGoods = local.GetSplitGoods();
    if (accountType_ == 2) {
        set("Firm_Phone", text(firm, "FIRM_PHONE"));
        set("Firm_Fax", text(firm, "FIRM_FAX"));
    }
    // The goods leave from the firm's consignor where the goods are split off.
    const db::RowSet sender =
        splitGoods && firm.size() > 0
            ? pblMain_->execCursor("DESC_OF_CLIENT",
                                   {firm.value(0, "FIRM_ID"), core::Variant(std::int64_t(1))})
            : db::RowSet();
    set("sender_name", splitGoods ? text(sender, "ANOTHER_CLIENT_NAME") : value("firm_name"));
    set("sender_address",
        splitGoods ? text(sender, "ANOTHER_CLIENT_ADDRESS") : value("firm_address"));

    const db::RowSet account = session_.fetch(
        "SELECT * FROM " + schema_ + ".V_ZOLV_PBL_PAYABLE_LOCK WHERE PAYABLE_ID = :A",
        {{"A", payableId_}});
    // Without an account row the firm's values stay filled and the account's stay blank. The code
    // below reads row 0 directly and depends on this return.
    if (account.size() == 0) return;
    const auto at = [&](const char* c) { return account.value(0, c); };
    const db::RowSet client =
        pblMain_->execCursor("DESC_OF_CLIENT", {at("CLIENT_ID"), at("CLIENT_STATUS")});
    set("client_name", text(client, "CLIENT_NAME"));
    set("client_address", text(client, "ADDRESS"));
    set("client_inn", text(client, "INN"));
    set("client_kpp", text(client, "KPP"));
    set("client_okpo", text(client, "OKPO"));
    set("receiver_name", text(client, splitGoods ? "ANOTHER_CLIENT_NAME" : "CLIENT_NAME"));
    set("receiver_address", text(client, splitGoods ? "ANOTHER_CLIENT_ADDRESS" : "ADDRESS"));
    set("receiver_inn", text(client, splitGoods ? "ANOTHER_CLIENT_INN" : "INN"));
    set("receiver_okpo", text(client, splitGoods ? "ANOTHER_CLIENT_OKPO" : "OKPO"));
    if (accountType_ == 2) {
        set("Client_Fax", text(client, "CLIENT_FAX"));
        set("Client_Phone", text(client, "CLIENT_PHONE"));
    }
    const std::string number = text(account, "PAYABLE_NUMBER");
    // Used twice: as the document's date and, when no contract is used, inside `client_contract`,
    // for example "счет № 15 от 01.12.2026". The other bill type shows the contract text
    // regardless.
    const std::string date = dateText(at("DATE_PAYABLE"));
    set("client_contract", at("USE_CONTRACT").toInt64() == 0 && !settings_.otherTypeBill
                               ? "счет № " + number + " от " + date
                               : text(account, "DOGOVOR"));
    set("contract", text(account, "DOGOVOR"));
    // Captions for the account sheets, not for type 2. The ordinary form has fixed job titles; the
    // other bill type takes them from the firm and calls its total one without VAT.
    if (docKind_ == 0 && accountType_ != 2 && !settings_.otherTypeBill) {
        set("ITOGO", "Итого:");
        set("NDS", "Итого НДС:");
        set("Posit_head", "Руководитель предприятия");
        set("Posit_main_buh", "Главный бухгалтер");
    } else if (docKind_ == 0 && accountType_ != 2) {
        set("ITOGO", "Итого без НДС:");
        set("NDS", "в т.ч. НДС:");
        set("Posit_head", text(firm, "DIRECTOR_JOB_TITLE"));
        set("Posit_main_buh", text(firm, "ACCOUNTANT_GENERAL_JOB_TITLE"));
    }
    if (settings_.otherTypeBill) {
        // The consignee, and the firm's further heads and chief accountants who sign.
        const db::RowSet consignee =
            params.execCursor("INF_OF_CLIENT", {at("CLIENT_ID"), at("CLIENT_STATUS"),
                                                core::Variant(std::int64_t(0)), core::Variant()});
        // The name meant for reports is preferred; when it is empty the client's other name stands
        // in.
        const std::string reportName = text(consignee, "ANOTHER_NAME_FOR_REPORT");
        set("consignee_name",
            reportName.empty() ? text(consignee, "ANOTHER_CLIENT_NAME") : reportName);
        set("consignee_adress", text(consignee, "ANOTHER_CLIENT_ADDRESS"));
        using invoicekit::SignatoryColumn;
        // The blank on which a person signs, 22 underscores long.
        const std::string line(22, '_');
        // Type 1 stands for the heads and 2 for the chief accountants; each gives three variables,
        // for positions, signature lines and names.
        for (const auto& [name, type, column] :
             {std::tuple{"per_head_job", 1, SignatoryColumn::Positions},
              std::tuple{"per_head_sign", 1, SignatoryColumn::Lines},
              std::tuple{"per_head_name", 1, SignatoryColumn::Names},
              std::tuple{"per_main_buh_job", 2, SignatoryColumn::Positions},
              std::tuple{"per_main_buh_sign", 2, SignatoryColumn::Lines},
              std::tuple{"per_main_buh_name", 2, SignatoryColumn::Names}})
            set(name, invoicekit::JoinAdditionalSignatories(session_, schema_, type, column, line,
                                                            false));
    }
    set("payable_number", number);
    set("payable_date", date);
    const bool showExpired = pblMain_->execFunc("GET_SHOW_EXPIRED_DATE").toInt64() == 1;
    // With 5 days, an account of 01.12.2026 gets "06.12.2026". When the setting is off or the
    // account has no date the variable stays empty, and `Build` clears its cells on
    // "selling_account".
    const std::int64_t expiredDays = pblMain_->execFunc("GET_EXPIRED_DATE_COUNT").toInt64();
    set("payable_date_next",
        showExpired && !at("DATE_PAYABLE").isNull()
            ? dateText(core::Variant(at("DATE_PAYABLE").toDateTime().addDays(int(expiredDays))))
            : std::string());
    // `CURRENCY_ID` is looked up twice: here for the code and short name used in the wording, and
    // below among the services for the name shown as `currency`. An id with no currency row has
    // its sum worded in roubles.
    const db::RowSet currency =
        session_.fetch("SELECT CODE, SHORT_NAME FROM " + schema_ + ".CURRENCY WHERE ID = :C",
                       {{"C", at("CURRENCY_ID")}});
    set("amount_in_words", currency.size() == 0
                               ? core::SumToWordsRub(at("AMOUNT").toDouble())
                               : amountInWords(at("AMOUNT").toDouble(), text(currency, "CODE"),
                                               text(currency, "SHORT_NAME")));
    setInvoice(account);
    set("currency", session_
                        .scalar("SELECT SERVICE_NAME FROM " + schema_ +
                                    ".V_ZOLV_PBL_SERVICE WHERE SERVICE_ID = :S",
                                {{"S", at("CURRENCY_ID")}})
                        .toString());
    // Each payment goes in front of those before it.
    const db::RowSet payments = session_.fetch(
        "SELECT COMMENTARY, PAYMENT_DATE FROM " + schema_ +
            ".V_ZOLV_PBL_PAYABLE_PAYMENT WHERE PAYABLE_ID = :A ORDER BY PAYMENT_DATE, PAYMENT_ID",
        {{"A", payableId_}});
    std::string order;
    // The query runs from the oldest payment to the newest, so putting each in front lists the
    // newest first: "A", then "B", gives "B, A, ".
    for (std::size_t i = 0; i < payments.size(); ++i) {
        const std::string commentary = text(payments, "COMMENTARY", i);
        // A commentary of exactly one blank is replaced by "п/п от" and the payment's date.
        order = (commentary == " " ? "п/п от " + dateText(payments.value(i, "PAYMENT_DATE"))
                                   : commentary) +
                ", " + order;
    }
    // Cuts the separator left at the end. Without the size test an account with no payments would
    // wrap round to a huge length.
    if (order.size() >= 2) order.resize(order.size() - 2);
    set("payment_order", order);
}

// Replaces the rows of `parameters_` with the dictionary as it stands, including empty values. It
// touches memory alone.
void TdmexlReportGenerate::StoreDictionary() {
    parameters_.emptyDataSet();
    for (int i = 0; i < dictionary_.Count(); ++i) {
        const reportengine::TEXLReportField& f = dictionary_.GetItem(i);
        parameters_.appendRecord({f.FieldName, f.ValueAsString});
    }
}

// Saves `parameters_`, not the dictionary, so a dictionary changed after the last
// `StoreDictionary` would be saved with its old values.
void TdmexlReportGenerate::SaveStoredDocument() {
    pblMain_->execProc("PAYABLE_DOC_CREATE",
                       {payableId_, core::Variant(data::DataSetStream::save(parameters_)),
                        core::Variant(data::DataSetStream::save(ds_))});
}

// Returns false, with the lines and parameters in memory untouched, unless both streams are
// stored. It doesn't fill the dictionary; `RestoreDocument` does that.
bool TdmexlReportGenerate::LoadStoredDocument() {
    const db::Params out =
        pblMain_->execProc("PAYABLE_DOC_GET", {payableId_, core::Variant(), core::Variant()});
    const core::Variant params = out.byName("P_PARAMETERS_OF_DOC").value;
    const core::Variant lines = out.byName("P_DATASET").value;
    if (params.isNull() || lines.isNull()) return false;
    // The older form is tried first, as it can be told by its bytes: nullopt means the parameters
    // are in the current form and are loaded as a dataset.
    if (const std::optional<OlderParameters> older = ReadOlderParameters(params.bytes())) {
        // The older form: a parameter row for each of its properties.
        if (!older->compatible)
            throw core::Error(core::ErrorCategory::Input,
                              "Был загружен объект несовместимого типа.");
        parameters_.close();
        parameters_.open();
        for (const auto& [name, info] : older->rows) parameters_.appendRecord({name, info});
    } else {
        data::DataSetStream::load(parameters_, params.bytes());
    }
    // Loaded into a table of its own because the stored stream may have other fields than `ds_`
    // has now.
    data::MemTable stored;
    data::DataSetStream::load(stored, lines.bytes());
    // The old lines are dropped after the stored ones have been read, so a stream that fails to
    // load leaves them in place.
    createLines();
    // Field by field where the lines have a field of the same name.
    for (stored.first(); !stored.eof(); stored.next()) {
        ds_.append();
        // A stored field that the lines no longer have is skipped, and a newer field that was not
        // stored keeps no value.
        for (int f = 0; f < stored.fieldCount(); ++f)
            if (data::Field* target = ds_.findField(stored.field(f).name()))
                target->setValue(stored.field(f).value());
        ds_.post();
    }
    ds_.first();
    return true;
}

// With nothing stored, all stays as it was. For an account just the lines come from storage and
// its values are read anew from the database; an invoice or waybill keeps the values it was stored
// with.
void TdmexlReportGenerate::RestoreDocument() {
    if (!LoadStoredDocument()) return;
    if (docKind_ == 0)
        FillDocumentDictionary();
    else
        restoreDictionary();
}

// The account's invoice as it now stands: its number with the invoice's own affixes and
// dividers, and its date.
void TdmexlReportGenerate::setInvoice(const db::RowSet& account) {
    set("invoice_date", account.size() ? dateText(account.value(0, "INVOICE_DATE")) : "");
    // Each divider is used only along with its affix. Prefix "A" with "-", number "15" and suffix
    // "B" with "/" give "A-15/B"; without the prefix it is "15/B". No number gives empty text,
    // whatever the affixes.
    const std::string prefix = text(account, "INVOICE_PREFIX");
    const std::string suffix = text(account, "INVOICE_SUFFIX");
    const std::string number = text(account, "INVOICE_NUMBER");
    set("invoice_number",
        number.empty() ? std::string()
                       : (prefix.empty() ? "" : prefix + text(account, "PREF_DIVIDER")) + number +
                             (suffix.empty() ? "" : text(account, "SUFF_DIVIDER") + suffix));
}

// An invoice's or waybill's stored values, its invoice read anew from the account.
void TdmexlReportGenerate::restoreDictionary() {
    // Writes straight to the dictionary and not through `set`, so stored names are taken as they
    // are, without the check against the sheet.
    for (parameters_.first(); !parameters_.eof(); parameters_.next())
        dictionary_.SetValue(parameters_.fieldByName("field_name").asString(),
                             parameters_.fieldByName("info").asString());
    // Has to follow the loop, otherwise the stored invoice number and date would overwrite the
    // current ones.
    setInvoice(session_.fetch(
        "SELECT * FROM " + schema_ + ".V_ZOLV_PBL_PAYABLE_LOCK WHERE PAYABLE_ID = :A",
        {{"A", payableId_}}));
}

// The three steps depend on each other in this order. The lines are not read again but saved as
// they stand in `ds_`, so they have to be filled beforehand.
void TdmexlReportGenerate::SynchronizeDocument() {
    FillDocumentDictionary();
    StoreDictionary();
    SaveStoredDocument();
}

// Fills the template's sheet, adjusts it before and after the lines go in, and returns the path of
// the finished file.
std::string TdmexlReportGenerate::Build(const std::string& templateFolder,
                                        const std::string& fileName, int copies,
                                        const std::string& printer) {
    reportengine::TEXLReport report;
    // The values are typed as a Russian user types them: "01.12.2026" is the first of December.
    report.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    // With 0 copies the file is built but not printed.
    report.PrintOnBuild = copies > 0;
    report.PrintCopies = copies;
    report.PrinterName = printer;
    report.TemplateFolder = templateFolder;
    report.SetTemplate("payable_account.xls");
    report.TemplSheet = SheetName();
    report.DataSet = &ds_;
    // The lines' cells name their dataset ("#ds.NDS"): the sheets by sum and by contract have a
    // variable of the same name, the totals' VAT caption.
    report.RegisterDataSet("ds", &ds_);
    // The report has a dictionary of its own; values set on this object after this loop don't
    // reach it.
    for (int i = 0; i < dictionary_.Count(); ++i)
        report.Dictionary().SetValue(dictionary_.GetItem(i).FieldName,
                                     dictionary_.GetItem(i).ValueAsString);
    const std::string sheet = SheetName();
    // Taken before the build because the rows below the lines are found from it afterwards.
    const int n = ds_.recordCount();
    const bool noManager = value("ProxyMName").empty();
    const bool noAccountant = value("ProxyAName").empty();
    const bool other = settings_.otherTypeBill;
    // Asks the database at each build, so a restored document follows the present setting and not
    // the one it was stored under.
    const bool alone = !UseAdditionalSignatories(session_, schema_);
    // The sheets by sale lines before they fill: the price with VAT when so chosen, the amount
    // after discount in the amount's column when the discount is not shown, and no "valid until"
    // without its day.
    const bool priceWithVat = settings_.priceWithVat;
    const bool withDiscount = settings_.costWithDiscount;
    const bool noNextDate = value("payable_date_next").empty();
    // 2 decimals give the format "#,##0.00", 0 give "#,##0" without a point.
    const int precision = settings_.precision;
    // Both callbacks capture local copies, which is why the settings and dictionary values are
    // read into locals above; they don't reach back into this object.
    report.OnBeforeBuild = [=](reportengine::TEXLReport& r) {
        sheet::Worksheet* t = r.TemplateSheet();
        if (!t) return;
        // The one priced cell of the sheet shows the prices' decimals (the build's copy of the
        // template, never the template itself).
        if (const auto cell = priceCell(sheet))
            t->setNumberFormat(
                *cell, "#,##0" + (precision > 0 ? "." + std::string(std::size_t(precision), '0')
                                                : std::string()));
        // The caption row of the lines' table; the line itself is the next row and one more row
        // follows it. On "selling_account" these are rows 19, 20 and 21, which fits the price cell
        // F20.
        int head = 0;
        if (sheet == "selling_account") {
            head = 19;
            if (noNextDate) t->clearContents({26, 3, 27, 3});
        } else if (sheet == "selling_account_other") {
            head = 23;
        } else {
            return;
        }
        if (priceWithVat) {
            // Both cells change together: the caption, and the field from which the line's price
            // is taken.
            t->setText(head, 6, "Цена с НДС");
            t->setText(head + 1, 6, "#PRICE_VAT");
        }
        // On all three rows column 10 moves into column 9 with its style and is then emptied. The
        // copy has to come first, and doing this before the build makes each line follow the
        // changed template row.
        if (!withDiscount)
            for (int row = head; row <= head + 2; ++row) {
                t->setValue(row, 9, t->value(row, 10), t->style(row, 10));
                t->clearContents(sheet::Range::cell(row, 10));
            }
    };
    report.OnAfterBuild = [=](reportengine::TEXLReport&, sheet::Worksheet& ws, int, int) {
        // With one line the cell is still in template row 28, and each further line moves it down
        // by one: 3 lines put it in row 30.
        if (sheet == "waybill")  // template row 28, the band's fourth column: the count in words
            ws.setText(n + 27, 4, WaybillCountText(n));
        for (const HiddenRows& h : kHiddenRows) {
            if (sheet != h.sheet) continue;
            // `Other` and `Ordinary` exclude each other, while `OtherAlone` adds to `Other`
            // instead of replacing it.
            const bool applies = (h.when == When::NoManagerProxy && noManager) ||
                                 (h.when == When::NoAccountantProxy && noAccountant) ||
                                 (h.when == When::Other && other) ||
                                 (h.when == When::OtherAlone && other && alone) ||
                                 (h.when == When::Ordinary && !other) ||
                                 (h.when == When::Alone && alone);
            if (!applies) continue;
            const int first = h.belowLines ? n + h.first : h.first;
            const int last = h.belowLines ? n + h.last : h.last;
            // Drops a caption but leaves the row and its other cells visible.
            if (h.clearOnly) {
                ws.clearContents(sheet::Range::cell(first, 1));
                continue;
            }
            // The cells are emptied as well as hidden, so no text remains in them if someone later
            // makes the row higher.
            ws.clearContents({first, 1, last, 10});
            for (int row = first; row <= last; ++row) ws.setRowHeight(row, 0);
        }
    };
    // The lines are read from the current position on, so they are rewound in case something has
    // moved through them since the fill.
    ds_.first();
    // The callbacks and values have to be in place by now; the file's path is asked for after the
    // build.
    report.Show(fileName);
    return report.ReportFile();
}

}  // namespace prepaybill
