// An invoice made of a list of lines for one client: its parties, parameters and rows.

#include "invoicekit/client/TInvoiceOfLines.h"

#include "db/Package.h"
#include "db/Session.h"

#include "settings/InvoiceCountrySettings.h"
#include "settings/LocalSettings.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TMyParams.h"
#include "core/TextUtils.h"

#include <charconv>

namespace invoicekit {
namespace {

using V = core::Variant;

// A database NULL becomes an empty text, so the texts built from it are blank and a caller cannot
// tell NULL from "".
std::string text(const V& v) {
    return v.isNull() ? std::string() : v.toString();
}

// Only row 0 is read, and a set without rows gives an empty text: a client the cursor does not
// find leaves blank requisites instead of an error.
std::string field(const db::RowSet& rows, const char* name) {
    return rows.empty() ? std::string() : text(rows.value(0, name));
}

// Unlike field(), this keeps the column's own type, which dates and ids need; a set without rows
// gives null.
V fieldValue(const db::RowSet& rows, const char* name) {
    return rows.empty() ? V() : rows.value(0, name);
}

// A Boolean kept as a text: "True" or "1".
bool flagText(const std::string& v) {
    // The text is compared as it comes, without trimming: "1" is true, while "1 " and an empty
    // text are false.
    return v == "1" || core::sameText(v, "True");
}

// A date parameter kept as a number of days; 1980-01-01 when it is none.
core::DateTime dateParam(core::TMyParam& p) {
    // std::from_chars does not skip leading spaces, so they must be gone before the parse. It also
    // expects a decimal point whatever the locale is.
    const std::string s = core::trim(p.GetAsString());
    double days = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), days);
    // The number must take up the whole text. "44197" is accepted, but "01.02.2020" stops after
    // "01.02" with text left over, so it counts as no date and is not read as day 1.02. The
    // fallback 29221 is the day that ProxyLineText takes for no date.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return core::DateTime(29221.0);
    return core::DateTime(days);
}

}  // namespace

// The letter code decides, not the id: ids belong to the schema, so the row is read first and its
// CODE is then looked up in the fixed table.
std::string InvoiceCurrency(db::Session& session, const std::string& schema,
                            const core::Variant& currencyId) {
    // The names and numeric codes of the currencies' classifier (ISO 4217).
    struct Known {
        const char *letters, *name, *digits;
    };
    static constexpr Known kKnown[] = {
        {"RUB", "Российский рубль", "643"},  {"KZT", "Тенге", "398"},
        {"BYN", "Белорусский рубль", "933"}, {"UAH", "Гривна", "980"},
        {"USD", "Доллар США", "840"},        {"EUR", "Евро", "978"},
    };
    if (currencyId.isNull()) return {};
    // A schema name cannot be a bind variable in SQL, so it is joined into the statement, while
    // the id is bound.
    const db::RowSet row = session.fetch(
        "SELECT CODE, NAME FROM " + schema + ".CURRENCY WHERE ID = :C", {{"C", currencyId}});
    if (row.empty()) return {};
    const std::string letters = core::trim(field(row, "CODE"));
    // A known code wins over the row's own NAME: CODE "USD" gives "Доллар США, 840" whatever the
    // row calls it.
    for (const Known& k : kKnown)
        if (core::sameText(letters, k.letters)) return std::string(k.name) + ", " + k.digits;
    // Outside the table there is no numeric code to give, so the letters take its place: NAME
    // "Юань" with CODE "CNY" gives "Юань, CNY".
    return field(row, "NAME") + ", " + letters;
}

// The columns must be defined before open(). LineRow finds its values by these names, so a field
// renamed here has to be renamed there too.
TInvoiceOfLines::TInvoiceOfLines(QObject* owner) : TFacturaDM(owner) {
    ds.addFieldDef({"SERVICE_ID", data::FieldType::Float});
    ds.addFieldDef({"QUANTITY_SOLD", data::FieldType::Float});
    ds.addFieldDef({"PRICE", data::FieldType::Float});
    ds.addFieldDef({"AMOUNT_OF_SALE", data::FieldType::Float});
    ds.addFieldDef({"SERVICE_NAME", data::FieldType::String, 512});
    ds.addFieldDef({"SERVICE_UNIT", data::FieldType::String, 24});
    ds.addFieldDef({"VAT", data::FieldType::Float});
    ds.addFieldDef({"AMOUNT_WITH_DISCOUNT", data::FieldType::Float});
    ds.addFieldDef({"AMOUNT_VAT", data::FieldType::Float});
    ds.addFieldDef({"rec_num", data::FieldType::Integer});
    ds.addFieldDef({"amount_without_vat", data::FieldType::Float});
    ds.addFieldDef({"VAT_Off", data::FieldType::Integer});
    ds.open();
}

// Uses the period in begin_ and end_, so SetInvoicePeriod has to come before ReadClientData, which
// calls this for the parties. All the contract fields are replaced even when the cursor returns no
// row: the texts become empty and the date null.
void TInvoiceOfLines::ReadContractForDate(const V& clientId, const V& who, TClient& party) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const db::RowSet r = bglPack().execCursor(
        "GET_CLIENT_CONTRACT_FOR_DATE", {clientId, who, V(begin_), V(end_),
                                         V(std::string(local.GetPrintContractType() ? "1" : "0"))});
    party.ContractText = field(r, "CONTRACT_FULL_STR");
    party.ContractDate = fieldValue(r, "contract_date");
    party.ContractType = field(r, "contract_type");
    party.ContractNumber = field(r, "contract_number");
}

// Fills the payer, then the consignee, then the buyer, and last the payer's signatories. Each
// party is reset before it is filled, so a second call for another client keeps nothing of the
// first one. ClientRow gives only what this method has stored.
void TInvoiceOfLines::ReadClientData(const V& clientId, const V& who) {
    const bool otherBuyer =
        settings::LocalSettings::forCurrentProgram().GetUseOtherClientForBuyer();
    // The name meant for reports is preferred; when it is blank, the same row's client_name is
    // used, also for the other client's name.
    auto name = [](const db::RowSet& r, const char* forReport) {
        const std::string n = field(r, forReport);
        return n.empty() ? field(r, "client_name") : n;
    };
    // Fills a party from the row's "another_" columns. The warrant is read for the consignee
    // alone; the buyer keeps the defaults of its reset, and ClientRow has no columns for a buyer's
    // warrant.
    auto another = [&](const db::RowSet& r, TClient& c, bool warrant) {
        c.Name = name(r, "another_name_for_report");
        c.Address = field(r, "another_client_address");
        c.ContractText = field(r, "another_client_contract");
        c.INN = field(r, "another_client_inn");
        c.OKPO = field(r, "another_client_okpo");
        c.Phone = field(r, "another_client_phone");
        c.Fax = field(r, "another_client_fax");
        c.KPP = field(r, "another_client_kpp");
        c.DescBank = field(r, "another_client_desc_bank");
        c.ContactFace = field(r, "another_client_contface");
        c.BankName = field(r, "another_client_bank_name");
        c.SettAcc = field(r, "another_client_sett_acc");
        c.CorrAcc = field(r, "another_client_corr_acc");
        c.BIK = field(r, "another_client_bik");
        if (warrant) {
            c.WarrantNumber = field(r, "another_warrant_number");
            c.WarrantDate = fieldValue(r, "another_warrant_date");
            c.WarrantToWhom = field(r, "another_warrant_to_whom");
            c.WarrantUse = flagText(field(r, "another_warrant_use"));
        }
        // The contract is looked up by the other client's own id, not by the payer's. The id is
        // null when the row set is empty.
        ReadContractForDate(fieldValue(r, "another_client_id"), who, c);
    };
    // This one row serves two parties: its plain and "client_" columns describe the payer, its
    // "another_" columns the consignee further down.
    const db::RowSet r = paramPack().execCursor("INF_OF_CLIENT", {clientId, who, V(0), V()});
    payer = {};
    payer.Id = clientId;
    payer.Who = who;
    payer.Name = name(r, "name_for_report");
    payer.Address = field(r, "address");
    payer.INN = field(r, "inn");
    payer.KPP = field(r, "kpp");
    payer.OKPO = field(r, "okpo");
    payer.Phone = field(r, "client_phone");
    payer.Fax = field(r, "client_fax");
    payer.DescBank = field(r, "client_desc_bank");
    payer.ContactFace = field(r, "client_contface");
    payer.BankName = field(r, "client_bank_name");
    payer.BIK = field(r, "client_bik");
    payer.SettAcc = field(r, "client_sett_acc");
    payer.CorrAcc = field(r, "client_corr_acc");
    // Kept outside the payer because it is a single value of the invoice, which ClientRow puts
    // into a column of its own.
    realAddress_ = field(r, "REAL_ADDRESS");
    payer.WarrantNumber = field(r, "client_warrant_number");
    payer.WarrantDate = fieldValue(r, "client_warrant_date");
    payer.WarrantToWhom = field(r, "client_warrant_to_whom");
    payer.WarrantUse = flagText(field(r, "client_warrant_use"));
    ReadContractForDate(clientId, who, payer);
    consignee = {};
    another(r, consignee, true);
    // With the setting on, the buyer comes from a second call whose third argument is 1 instead of
    // 0; the consignee stays as the first call gave it.
    if (otherBuyer) {
        const db::RowSet b = paramPack().execCursor("INF_OF_CLIENT", {clientId, who, V(1), V()});
        buyer = {};
        another(b, buyer, false);
    } else {
        // The copy is made after the payer's contract is read, so the buyer carries that contract
        // too. It is made before the signatories are read, so the buyer's copy lacks them;
        // ClientRow takes them from the payer.
        buyer = payer;
    }
    // The signatories depend on the same setting as the buyer, so the value read at the start is
    // passed on and both follow one answer.
    const db::RowSet s = paramPack().execCursor(
        "SIGNATURE_CLIENT", {clientId, who, V(1), V(std::int64_t(otherBuyer ? 1 : 0))});
    payer.GeneralControllerPosition = field(s, "general_controller_position");
    payer.GeneralControllerName = field(s, "general_controller_fio");
    payer.HeadManagerPosition = field(s, "head_manager_position");
    payer.HeadManagerName = field(s, "head_manager_fio");
    payer.HeadManagerNameRP = field(s, "head_manager_fio_rp");
    payer.HeadManagerDocument = field(s, "head_manager_doc");
}

// Gathers the parameters from three sources: the program's local settings, the database parameters
// through ParamByName, and the country settings in the settings file. The rest are fixed for this
// kind of invoice. The parties are not needed, so it may be called before or after ReadClientData.
sFactParams TInvoiceOfLines::FactParams(const std::string& factNum, core::DateTime invoiceDate) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    // The database keeps its switches as texts "1" / "0".
    auto flag = [&](const char* name) {
        // Trimmed before the comparison, unlike in flagText, so " 1 " counts as set here.
        const std::string v = core::trim(ParamByName(name).GetAsString());
        return v == "1" || core::sameText(v, "True");
    };
    auto str = [&](const char* name) { return ParamByName(name).GetAsString(); };
    sFactParams p;
    p.FactNum = factNum;
    p.Precision = local.GetPrecision();
    p.FactDate = invoiceDate;
    p.PriceGroup = true;
    p.ClientByGroup = false;
    p.UseGrpParams = true;
    p.PrintDogovorNum = local.GetPrintDogovorNumber();
    p.PrintContractType = local.GetPrintContractType();
    // Fixed on, whatever the local setting says: ReadClientData fills the buyer in both cases,
    // with a copy of the payer when the setting is off.
    p.UseOtherClientForBuyer = true;
    p.SplitGoodsReceiver = local.GetSplitGoods();
    p.UseComment = local.GetAskUseRemark();
    // The remark is taken only when the setting is exactly 1; with other values the comment stays
    // empty.
    p.Comment = p.UseComment == 1 ? local.GetFieldVal() : std::string();
    p.SellerPlace = local.GetPlaceCounting();
    // FactCurrencyName stays empty: the form then names the national currency with its code (a
    // caller billing in another currency sets it, InvoiceCurrency). The main service's name
    // names a service (money), not a currency.
    p.ZarnInvoiceComment = str("ZARN_INVOICE_COMMENT");
    p.UseBuyerContract = flag("USE_BUYER_CONTRACT");
    p.UseManagerByProxy = flag("USE_MANAGER_BY_PROXY");
    p.UseAccountantByProxy = flag("USE_ACCOUNTANT_BY_PROXY");
    p.ShowManagerInFact = flag("SHOW_MANAGER_IN_FACT");
    p.ShowClientNumberInFact = flag("SHOW_CLIENT_NUMBER_IN_FACT");
    p.UseGoodsResolverByProxy = flag("USE_GOODS_RESOLVER_BY_PROXY");
    p.UseFactAddressForResiver = flag("USE_FACT_ADDRESS_FOR_RESIEVER");
    p.ManagerByProxyNum = str("MANAGER_BY_PROXY_NUM");
    p.ManagerByProxyName = str("MANAGER_BY_PROXY_NAME");
    p.AccountantByProxyNum = str("ACCOUNTANT_BY_PROXY_NUM");
    p.AccountantByProxyName = str("ACCOUNTANT_BY_PROXY_NAME");
    p.GoodsResolverByProxyNum = str("GOODS_RESOLVER_BY_PROXY_NUM");
    p.GoodsResolverByProxyName = str("GOODS_RESOLVER_BY_PROXY_NAME");
    p.ProxyDocText = str("PROXY_DOC_TEXT");
    // A blank or unreadable proxy date does not fail here: dateParam turns it into day 29221.
    p.ManagerByProxyDate = dateParam(ParamByName("MANAGER_BY_PROXY_DATE"));
    p.AccountantByProxyDate = dateParam(ParamByName("ACCOUNTANT_BY_PROXY_DATE"));
    p.GoodsResolverByProxyDate = dateParam(ParamByName("GOODS_RESOLVER_BY_PROXY_DATE"));
    // The country switches are read from the same settings file that the local settings name, so
    // both describe one installation.
    const settings::InvoiceCountrySettings country(local.GetSettingsIniFile());
    p.UKR_ShowPriceWithVat = country.GetUKR_ShowPriceWithVat();
    p.UKR_UseInterval = country.GetUKR_UseInterval();
    p.UKR_ShowVatInWords = country.GetUKR_ShowVatInWords();
    p.UKR_ShowVatColumn = country.GetUKR_ShowVatColumn();
    p.HideGoodsSellerResolver = true;
    p.SrvOrGoods = -1;
    p.UseAdditionalSignatories = false;
    return p;
}

// Call it after ReadClientData, which supplies the parties. It changes nothing, so it can be
// repeated with other payment orders.
std::vector<V> TInvoiceOfLines::ClientRow(const std::string& paymentOrders,
                                          const std::string& contractForPrint) const {
    // The basis follows the payer's contract, not the buyer's. A contract text "№ 5" gives "на
    // основании договора(контракта) № 5".
    const std::string basis =
        ContractOrByProxyText(payer.ContractText, "на основании договора(контракта)");
    const TClient& p = payer;
    const TClient& c = consignee;
    const TClient& b = buyer;
    // The values are matched to columns by position alone: one added, dropped or swapped here
    // moves those after it into wrong columns. Contract and warrant dates go in as variants, so a
    // missing one stays null, while a missing text is "". The period is given twice, in two
    // neighbouring pairs.
    return {V(std::int64_t(1)),
            V(p.Name),
            V(p.Address),
            V(p.INN),
            V(p.ContractText),
            V(p.OKPO),
            V(p.KPP),
            V(c.Name),
            V(c.Address),
            V(c.INN),
            V(c.OKPO),
            V(p.Phone),
            V(c.Phone),
            V(c.KPP),
            V(text(p.Id)),
            V(paymentOrders),
            V(p.DescBank),
            V(p.Fax),
            V(c.DescBank),
            V(c.Fax),
            V(p.ContactFace),
            V(c.ContactFace),
            V(p.BankName),
            V(c.BankName),
            V(p.SettAcc),
            V(c.SettAcc),
            V(p.CorrAcc),
            V(c.CorrAcc),
            V(p.BIK),
            V(c.BIK),
            V(basis),
            V(contractForPrint),
            V(b.Name),
            V(b.Address),
            V(b.ContractText),
            V(b.INN),
            V(b.KPP),
            V(b.OKPO),
            V(b.BIK),
            V(b.Phone),
            V(b.Fax),
            V(b.ContactFace),
            V(b.BankName),
            V(b.SettAcc),
            V(b.CorrAcc),
            V(b.DescBank),
            V(b.ContractNumber),
            b.ContractDate,
            V(p.ContractNumber),
            p.ContractDate,
            V(begin_),
            V(end_),
            V(begin_),
            V(end_),
            V(realAddress_),
            V(p.WarrantNumber),
            p.WarrantDate,
            V(p.WarrantToWhom),
            V(p.WarrantUse),
            V(c.WarrantNumber),
            c.WarrantDate,
            V(c.WarrantToWhom),
            V(c.WarrantUse),
            V(p.ContractType),
            V(b.ContractType),
            V(p.GeneralControllerPosition),
            V(p.GeneralControllerName),
            V(p.HeadManagerPosition),
            V(p.HeadManagerName),
            V(p.HeadManagerNameRP),
            V(p.HeadManagerDocument)};
}

// Reads the record the data set stands on and does not move it, so the caller steps through the
// lines and calls this once for each. The data set must have the fields named here, as ds does.
std::vector<V> TInvoiceOfLines::LineRow(data::DataSet& line) {
    auto f = [&](const char* name) { return line.fieldByName(name).value(); };
    // Positions count here as in ClientRow. The constants and nulls hold the places of columns for
    // which no field is read; leaving one out would shift the values after it. The leading 1 is
    // the same in both rows.
    return {V(std::int64_t(1)),
            f("SERVICE_ID"),
            V(std::int64_t(0)),
            f("SERVICE_NAME"),
            f("SERVICE_UNIT"),
            f("QUANTITY_SOLD"),
            f("PRICE"),
            V(std::int64_t(0)),
            f("AMOUNT_WITH_DISCOUNT"),
            f("amount_without_vat"),
            f("AMOUNT_VAT"),
            f("VAT"),
            V(0.0),
            V(),
            V(),
            V(),
            f("VAT_Off"),
            V(),
            V()};
}

}  // namespace invoicekit
