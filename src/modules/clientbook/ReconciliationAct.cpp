/*
 * Turns the balance procedure's answer for each client into flat lines that repeat the client's
 * balances, contract and signatories, so that many acts can be printed from one data set.
 * CreateDBItem puts the choice of signatory into the item's key, PrepareQuery passes the breakdown
 * flags, and AfterQuery reads the results together with that key. The issuer's signatories reach
 * AfterQuery through the FManager and FExtSign fields, which BeforeFillDictionary loads, so that
 * step has to come before the first client's lines are written. Texts common to the whole report
 * go into the dictionary instead.
 */
#include "ReconciliationAct.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportDictionary.h"

#include "textbank/ComLanguages.h"

#include "db/Package.h"
#include "db/RowSet.h"
#include "db/StoredProc.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "settings/LocalSettings.h"

#include <QDebug>

#include <cmath>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// Printed where a name is not known, leaving a line to be filled in by hand.
const std::string kBlank = "______________";
constexpr std::size_t kKeyReportName = 6;  // after the base's six
// AfterQuery reads the key at this position, so it must match the order of the push_back calls in
// CreateDBItem and the number of values the base puts before them.
constexpr std::size_t kKeySignPerson = 7;

// A null turns into an empty text, so the blank checks below treat a missing value and an empty
// one alike.
std::string textOf(const V& v) {
    return v.isNull() ? std::string() : v.toString();
}

// Trimming serves only the test: a value of spaces gives the fallback, while " abc " comes back
// with its spaces kept.
std::string orDefault(const std::string& value, const std::string& fallback) {
    return core::trim(value).empty() ? fallback : value;
}

// A balance's text: its decimals as they are (150.5, not 150.50); 0 as "0".
std::string amountText(double value) {
    return core::FloatToStr(value, core::FormatSettings::ruRU());
}

}  // namespace

TfrmEXLAmountActReport::TfrmEXLAmountActReport(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ComCheckAct", "BALANCEPACK.GET_CLIENT_ACT") {
    setObjectName("TfrmEXLAmountActReport");
    // AfterQuery appends its values by position, so the order here and the order there must change
    // together.
    addFields({{"ID", F::Float},
               {"Name", F::String, 255},
               {"INFO", F::String, 255},
               {"DEBET", F::Float},
               {"CREDIT", F::Float},
               {"SALDO", F::Float},
               {"Dogovor", F::String, 255},
               {"SALDODEBET", F::Float},
               {"SALDOCREDIT", F::Float},
               {"SORT_PERIOD", F::String, 255},
               {"NAME_PERIOD", F::String, 255},
               {"debit_begin", F::Float},
               {"credit_begin", F::Float},
               {"POSITION_SIGN_PERSON", F::String, 200},
               {"FIO_SIGN_PERSON", F::String, 200},
               {"REASON_SIGN_PERSON", F::String, 200},
               {"GoodsReceiver_GenDirPos", F::String, 200},
               {"GoodsReceiver_GenDirFIO", F::String, 200},
               {"GoodsReceiver_MainBuhPos", F::String, 200},
               {"GoodsReceiver_MainBuhFIO", F::String, 200}});
}

// Only the last two digits pick the month: "202403" gives 202403 % 100 = 3 and so the third name,
// while "202413" gives 13 and an empty text.
std::string TfrmEXLAmountActReport::MonthName(const std::string& sortPeriod) {
    static const textbank::NamedText* const months[] = {
        &texts::rrstrMonth01, &texts::rrstrMonth02, &texts::rrstrMonth03, &texts::rrstrMonth04,
        &texts::rrstrMonth05, &texts::rrstrMonth06, &texts::rrstrMonth07, &texts::rrstrMonth08,
        &texts::rrstrMonth09, &texts::rrstrMonth10, &texts::rrstrMonth11, &texts::rrstrMonth12};
    const std::string t = core::trim(sortPeriod);
    // Up to 18 digits always fit a long long, so after this check std::stoll can neither overflow
    // nor meet a character that is not a digit.
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
        return {};
    const long long month = std::stoll(t) % 100;
    return month >= 1 && month <= 12 ? textbank::text(*months[month - 1]) : std::string();
}

// With both a number and a date the text names both, with one of them it names that one, and with
// neither even the document text is dropped.
std::string TfrmEXLAmountActReport::ProxyText(const std::string& documentText,
                                              const std::string& number, const V& date) {
    // The warrant's date as a day number (29221: 01.01.1980, which stands for none).
    double day = 29221;
    const std::string dateText = core::trim(textOf(date));
    // A null, an empty text or one with other characters than digits and points leaves the day at
    // 29221, that is, no date.
    if (!dateText.empty() && dateText.find_first_not_of("0123456789.") == std::string::npos)
        day = std::stod(dateText);
    const std::string dayText =
        core::FormatDateTime("dd.mm.yyyy", core::DateTime(day), core::FormatSettings::ruRU());
    // The formatted day is compared and not the number, so a time of day in the value does not
    // matter: 29221.5 still counts as no date.
    const bool noDate = dayText == "01.01.1980";
    const bool noNumber = core::trim(number).empty();
    if (noNumber && noDate) return {};
    const std::string warrant = !noNumber && !noDate
                                    ? textbank::format(texts::rstrByProxy, {number, dayText})
                                : !noNumber ? textbank::format(texts::rstrByProxyNum, {number})
                                            : textbank::format(texts::rstrByProxyDate, {dayText});
    return documentText + " " + warrant;
}

// The key carries the report name and the client's choice of signatory besides the base's.
std::unique_ptr<core::TDBItem> TfrmEXLAmountActReport::CreateDBItem(data::DataSet* master,
                                                                    data::DataSet* list) {
    // The base's key and name are taken over into a new item, because the two extra values have to
    // be part of the key when the item is constructed.
    std::unique_ptr<core::TDBItem> base = TEXLAmountReport::CreateDBItem(master, list);
    core::TDBItem::Key key = base->key();
    const std::string name = base->name();
    key.push_back(V(name));
    const data::Field* sign = list->findField("SIGN_PERSON");
    // A null here means that no choice was made for the client and is not the same as 0:
    // AfterQuery replaces a null by the general setting, but takes a 0 as the choice of the
    // manager.
    key.push_back(sign && !sign->isNull() ? V(sign->asInteger()) : V());
    return std::make_unique<core::TDBItem>(std::move(key), name, name);
}

void TfrmEXLAmountActReport::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The names get an empty value at once, since some are filled late or only under a condition:
    // DebitBegin and CreditBegin, for example, are set only when a query returns an opening
    // balance.
    for (const char* name :
         {"contract", "DebitBegin", "CreditBegin", "AccountantByProxy", "ProxyAName", "BeginPeriod",
          "EndPeriod", "MbJobTitle", "MainBuh", "NameEmitent"})
        SetDictValue(name, "");
    // Without a breakdown the act has no summary.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        // The flags are read when the layout runs, not when the handler is assigned, so they may
        // still be set after this method. The band is looked up first because a template may lack
        // it.
        if (!FServiceDetail && !FDocum && FindBand("Summary")) DeleteBand("Summary");
    };
}

void TfrmEXLAmountActReport::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The base's groups are kept and these bits added to them, so the base method has to run
    // first.
    SetResGroups(ResGroups() | 0x1E02u, 0);
}

// The act's title names no kind of client.
void TfrmEXLAmountActReport::SetTitle(const std::string& value) {
    const int kind = ClientKind;
    ClientKind = AllClients;
    TEXLAmountReport::SetTitle(value);
    // The caller's choice is put back, so that code which reads ClientKind after the title sees
    // the real value.
    ClientKind = kind;
}

void TfrmEXLAmountActReport::BeforeFillDictionary() {
    TEXLAmountReport::BeforeFillDictionary();
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    SetDictValue("BeginPeriod", core::FormatDateTime("dd.mm.yyyy", DT1(), ru));
    SetDictValue("EndPeriod", core::FormatDateTime("dd.mm.yyyy", DT2(), ru));
    std::string firm, manager, mainBuh, mgrJobTitle;
    // The fields are matched by name, not by position. Should a name occur twice, the later value
    // wins.
    for (const auto& [field, value] : InfEmitentFields()) {
        if (core::sameText(field, "FIRM_NAME")) firm = value;
        if (core::sameText(field, "MANAGER")) manager = value;
        if (core::sameText(field, "MAINBUH")) mainBuh = value;
        if (core::sameText(field, "MGR_JOBTITLE")) mgrJobTitle = value;
    }
    // The issuer's own record comes first; the package variable is used only when the record gives
    // no name or a blank one.
    if (core::trim(firm).empty()) firm = textOf(PARAM_PACK().variable("EMITENT_NAME"));
    SetDictValue("NameEmitent", firm);
    SetDictValue("Emitent", firm);
    // These members are copied into every line by AfterQuery. They get their defaults here, so a
    // blank job title or name never reaches the act as an empty cell.
    FManagerPosition = orDefault(mgrJobTitle, textbank::text(texts::rrstrChief));
    FManagerName = orDefault(manager, kBlank);
    SetDictValue("MbJobTitle", orDefault(textOf(PARAM_PACK().variable("MB_JOBTITLE")),
                                         textbank::text(texts::rrstrshrChiefAccountant)));
    SetDictValue("MainBuh", orDefault(mainBuh, kBlank));
    // The setting for clients without a choice of their own: null counts as 0, which is the
    // manager, and any other number means the external signatory. The external signatory's texts
    // below get no default and stay empty when the variables are null.
    const V ext = PARAM_PACK().variable("EXT_SIGN_FOR_NEW_CLIENTS");
    FExtSignForNewClients = ext.isNull() ? 0 : int(ext.toDouble());
    FExtSignPosition = textOf(PARAM_PACK().variable("POSITION_EXT_SIGN"));
    FExtSignName = textOf(PARAM_PACK().variable("FIO_EXT_SIGN"));
    FExtSignReason = textOf(PARAM_PACK().variable("REASON_EXT_SIGN"));
}

void TfrmEXLAmountActReport::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The procedure takes its switches as the numbers 1 and 0, not as booleans.
    auto set = [this](const char* name, bool value) {
        proc_.param(name).value = V(value ? 1.0 : 0.0);
    };
    set("PONLYACCOUNT", FOnlyAccount);
    set("PSERVICE_DETAIL", FServiceDetail);
    set("PDOCUM", FDocum);
    set("PUSE_CORR", FUseCorr);
    set("P_USE_BUZZ_OP", FUseBadOP);
    set("P_USE_FC_REST", FUseFCRest);
    set("P_SHOW_CREDIT", FShowCredit);
}

// Each act's opening and closing balances are its own client's, carried on its own lines (a
// null opening as 0).
void TfrmEXLAmountActReport::AfterQuery(core::TDBItem* item) {
    const V opening = proc_.param("IN_SALDO").value;
    const V closingValue = proc_.param("SALDO").value;
    const double in = opening.isNull() ? 0.0 : opening.toDouble();
    // The closing balance counts only together with an opening one: if IN_SALDO is null, the
    // closing is 0 even when SALDO holds a value.
    const double closing =
        opening.isNull() || closingValue.isNull() ? 0.0 : closingValue.toDouble();
    // A negative balance is a debit and a positive one a credit: -150.5 gives a debit of 150.5 and
    // a credit of 0, and 80 gives 0 and 80. The closing balance is split by the same sign rule
    // when the lines are appended.
    const double debitBegin = in < 0 ? std::fabs(in) : 0.0;
    const double creditBegin = in > 0 ? in : 0.0;
    // The dictionary holds one value per name, so each client overwrites the one before. That is
    // why the lines carry the balances too, in debit_begin and credit_begin.
    if (!opening.isNull()) {
        SetDictValue("DebitBegin", amountText(debitBegin));
        SetDictValue("CreditBegin", amountText(creditBegin));
    }
    const db::RowSet& rows = cursor("DATASET");
    // A client without lines adds nothing to the data set, and the two further database calls
    // below are spared.
    if (rows.empty()) return;
    const std::string name = item->name();
    // The client's own signatories; on a failure the defaults, the failure logged.
    std::string dirPos, dirFio, buhPos, buhFio;
    // Only this lookup may fail without stopping the report. The texts not yet read stay empty,
    // and orDefault fills them when the lines are written. The contract query below is outside the
    // try, so its exception leaves the method.
    try {
        db::StoredProc persons(Session(), nullptr, "ospFirstPersons");
        persons.setProcName(Schema() + ".GET_FIRST_PERSONS_FIRM");
        persons.prepare();
        persons.param("PID_FIRM").value = idOf(item);
        persons.param("PNAME_FIRM").value = V(name);
        persons.execute();
        dirPos = textOf(persons.param("GENDIRPOS").value);
        dirFio = textOf(persons.param("GENDIRFIO").value);
        buhPos = textOf(persons.param("MAINBUHPOS").value);
        buhFio = textOf(persons.param("MAINBUHFIO").value);
    } catch (const std::exception& e) {
        qWarning("The first persons of client %s: %s", textOf(idOf(item)).c_str(), e.what());
    }
    // The contract in force over the period, after its type when the workstation prints
    // contract types.
    std::string contract;
    const bool withType = settings::LocalSettings::forCurrentProgram().GetPrintContractType();
    const db::RowSet terms = db::Package(Session(), nullptr, "bgl", Schema() + ".BGLPACK")
                                 .execCursor("GET_CLIENT_CONTRACT_FOR_DATE",
                                             {V(std::int64_t(std::llround(idOf(item).toDouble()))),
                                              item->key().at(kKeyWho), V(DT1()), V(DT2()),
                                              V(std::string(withType ? "1" : "0"))});
    // Only the first row is used; without one the contract stays empty.
    if (!terms.empty()) contract = textOf(terms.value(0, "CONTRACT_FULL_STR"));
    const V sign = item->key().at(kKeySignPerson);
    // The client's own choice goes before the setting: with the setting at 1, a null choice gives
    // the external signatory, but a choice of 0 still gives the manager.
    const bool external = (sign.isNull() ? FExtSignForNewClients : int(sign.toInt64())) != 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string period = textOf(rows.value(r, "SORT_PERIOD"));
        // One record per row of the cursor, in the order of addFields. Only INFO, DEBET, CREDIT
        // and the period differ between a client's lines; the rest is repeated so that any line
        // can supply the act's head and foot.
        DS().appendRecord({idOf(item),
                           V(name),
                           rows.value(r, "INFO"),
                           rows.value(r, "DEBET"),
                           rows.value(r, "CREDIT"),
                           V(closing),
                           V(contract),
                           V(closing > 0 ? 0.0 : -closing),
                           V(closing > 0 ? closing : 0.0),
                           V(period),
                           V(MonthName(period)),
                           V(debitBegin),
                           V(creditBegin),
                           V(external ? FExtSignPosition : FManagerPosition),
                           V(external ? FExtSignName : FManagerName),
                           V(external ? FExtSignReason : ""),
                           V(orDefault(dirPos, textbank::text(texts::rrstrChief))),
                           V(orDefault(dirFio, kBlank)),
                           V(orDefault(buhPos, textbank::text(texts::rrstrshrChiefAccountant))),
                           V(orDefault(buhFio, kBlank))});
    }
}

void TfrmEXLAmountActReport::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // The addresses are fixed cells of the template, so they must be adapted when its rows or
    // columns move.
    SetNumberFormat("E7;F7;E9:F12", {}, 2);
    const V byProxy = PARAM_PACK().variable("USE_ACCOUNTANT_BY_PROXY");
    // The proxy is on for any value except null, an empty text and "0".
    const bool proxy = !byProxy.isNull() && textOf(byProxy) != "0" && !textOf(byProxy).empty();
    // Both entries are written even when the proxy is off, so no text of an earlier build can
    // remain in them.
    SetDictValue("AccountantByProxy",
                 proxy ? ProxyText(textOf(PARAM_PACK().variable("PROXY_DOC_TEXT")),
                                   textOf(PARAM_PACK().variable("ACCOUNTANT_BY_PROXY_NUM")),
                                   PARAM_PACK().variable("ACCOUNTANT_BY_PROXY_DATE"))
                       : std::string());
    SetDictValue("ProxyAName",
                 proxy ? textOf(PARAM_PACK().variable("ACCOUNTANT_BY_PROXY_NAME")) : std::string());
}

}  // namespace clientbook
