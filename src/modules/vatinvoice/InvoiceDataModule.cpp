/*
 * Gathers the invoices of a run into the tables of one invoice document object and has that object
 * build them. InitDataModule and SetRunParams come before BuildDocument, which passes on settings,
 * fills the tables, builds and reads the results back. The filling walks the buyers and their
 * contract terms, and a term may give one document or two. The client, group and line rows of a
 * document are tied together by documentCounter_. Buyers and groups without data leave a text in
 * FMessages instead. Printing, saving and exporting are handed to the same document object.
 */
#include "InvoiceDataModule.h"

#include "invoicekit/client/CheckedDocuments.h"

#include "VatinvoiceTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"
#include "textbank/QtText.h"

#include "settings/LocalSettings.h"

#include "data/MemTable.h"

#include "db/Package.h"
#include "db/RoutineRegistry.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/CommonFunctions.h"
#include "core/Decimal.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TMyParams.h"
#include "core/TextUtils.h"

#include <QString>

#include <cmath>

namespace vatinvoice {

using core::Variant;

namespace {

// No row and a null value both give an empty text. A buyer without a client id keeps empty row
// sets, and the document row can still be filled from them without checks.
std::string firstRowText(const db::RowSet& rows, std::string_view field) {
    if (rows.empty()) return {};
    const Variant& value = rows.value(0, field);
    return value.isNull() ? std::string() : value.toString();
}

// Keeps the value's own type, which the dates need, and gives null when there is no row.
Variant valueOf(const db::RowSet& rows, std::string_view field) {
    return rows.empty() ? Variant() : rows.value(0, field);
}

// A Boolean of the requisites as the document reads it: "True" or "False" (null).
Variant flagOf(const db::RowSet& rows, std::string_view field) {
    const Variant v = valueOf(rows, field);
    return Variant(!v.isNull() && v.toInt64() != 0);
}

// The text is what the document prints as the contract; number, type and date are kept apart
// because the client row also carries them in columns of their own.
struct Contract {
    std::string text, number, type;
    Variant date;
};

std::string contractCaption(const Contract& c, bool withType) {
    return core::DocumentCaption(withType ? c.type : std::string(), c.number, c.date, c.text,
                                 core::FormatSettings::ruRU());
}

}  // namespace

// What the loop knows of the buyer it stands on.
struct TFacturaDM::Client {
    // Points into the run's buyer list, so that list must stay unchanged while the loop runs.
    const Buyer* item = nullptr;
    Variant id;  // the client whose requisites are read; null for a buyer without one
    int who = 1;
    std::string name, fullName;
    // These stay empty when the client id is null, and the fields read from them then come out
    // empty.
    db::RowSet own, buyer, signatures;  // requisites, as the goods receiver and as the buyer
    // The document's own and buyer's contracts, and the client's contracts of the period that a
    // document outside the terms takes.
    Contract ownContract, buyerContract, ownDefault, buyerDefault;
    Contract term;  // the contract term being invoiced: its full text, number, type and date
};

TFacturaDM::TFacturaDM(QObject* owner) : invoicekit::TFacturaDM(owner) {}

TFacturaDM::~TFacturaDM() = default;

void TFacturaDM::InitDataModule() {
    invoicekit::TFacturaDM::InitDataModule();
    // The other methods use FIFactura without checking it, so a missing interface has to stop the
    // module here.
    if (!invoicekit::GetCheckedFacturaInterface(FIFactura))
        throw core::Error(core::ErrorCategory::External, "can't get interface \"IFactura\"");
}

// Must be called before BuildDocument: the buyers, the groups and the kind of run are all read
// from this copy.
void TFacturaDM::SetRunParams(const RunParams& params) {
    run_ = params;
}

// The server routines take this as the client's kind: 0 for a run over persons, 1 for the other
// kinds.
int TFacturaDM::GetWho() const {
    return run_.kind == kPersons ? 0 : 1;
}

// The server's rounding (D_ROUND: halves away from zero on the amount as written), worked out
// here rather than asked for every line.
double TFacturaDM::ServerRound(double value, int precision) {
    // With precision 2, 2.345 gives 2.35 and -2.345 gives -2.35. Rounding in binary could lose the
    // half, as 2.345 has no exact double.
    return core::roundDecimal(value, precision, core::RoundingMode::HalfAwayFromZero);
}

void TFacturaDM::BuildDocument() {
    sFirmParams firm;
    FillFirmParams(firm);
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    // Kept in a member because the transaction routines and the line prices of FillTables use the
    // same precision as the document.
    precision_ = local.GetPrecision();

    sFactParams p;
    // A number given as text wins over the integer: with an empty text and the value 15 the number
    // is made from "15", while "15-A" is taken as it stands. Prefix and suffix are added in both
    // cases.
    auto number = [&](const std::string& text, int value) {
        return core::MakeDocNumber(FPrefix, FPrefDivider,
                                   text.empty() ? std::to_string(value) : text, FSuffix,
                                   FSuffDivider);
    };
    p.FactNum = number(FFactNumText, FFactNum);
    p.InvoiceNum = number(FInvoiceNumText, FInvoiceNum);
    p.Precision = precision_;
    p.FactDate = FFactDate;
    p.PriceGroup = run_.priceGroup;
    p.ClientByGroup = false;
    p.UseComment = local.GetAskUseRemark();
    p.Comment = FRemark;
    p.UseGrpParams = FGroupToFirm;
    p.PrintDogovorNum = local.GetPrintDogovorNumber();
    p.PrintContractType = local.GetPrintContractType();
    p.SplitGoodsReceiver = local.GetSplitGoods();
    p.UseOtherClientForBuyer = local.GetUseOtherClientForBuyer();
    p.SellerPlace = local.GetPlaceCounting();
    // FactCurrencyName stays empty: the invoices are in the national currency, which the form
    // names with its code. The main service's name names a service (money), not a currency.
    p.SrvOrGoods = run_.srvOrGoods;
    // The caller's choice counts only when srvOrGoods is not 0; with 0 the flag is forced on.
    p.HideGoodsSellerResolver = run_.srvOrGoods != 0 ? FHideGoodsSellerResolver : true;

    // The document reads the database's invoice parameters itself on its parameter session.
    IFactura& doc = *FIFactura.get();
    doc.SetParamSession(Session(), Shema().toStdString().c_str());
    doc.SetSession(Session());
    doc.SetSchema(Shema().toStdString().c_str());
    doc.SetFactParams(p);
    doc.SetFirmParams(firm);
    doc.SetPeriod(DateBegin(), DateEnd());
    // The tables are filled only after the sessions, parameters and period are set, and Build
    // comes after the filling since it works on those tables. The three values below are results
    // of Build and must be read after it.
    FillTables();
    doc.Build();
    FS5a = doc.GetS5a();
    FS5b = doc.GetS5b();
    FS4 = doc.GetS4();
}

void TFacturaDM::FillTables() {
    // A missing list is a programming error and throws, whereas an empty list is accepted and
    // leaves the last client's caption empty.
    if (!run_.clients) throw core::InternalError("TFacturaDM.FillTables", "FClientList=nil");
    FormGrpDataList();
    FGroupName.clear();
    // Only the name of the first group row is taken. The row count is checked as well because
    // groups may have been asked for without any of them having transactions, and then no group
    // row was added.
    if (!run_.groupIds.empty() && FIFactura->GetGrpDS()->recordCount() > 0) {
        data::MemTable& groups = *FIFactura->GetGrpDS();
        groups.first();
        FGroupName = groups.fieldByName("Name").value().toString();
    }
    FLastClientCaption = run_.clients->empty() ? std::string() : run_.clients->back().name;
}

void TFacturaDM::FormGrpDataList() {
    const db::RowSet config = paramPack().execCursor("GET_CONFIG");
    // A configuration without rows and a null setting both count as 0, that is, as switched off.
    auto configured = [&](std::string_view name) {
        const Variant v = valueOf(config, name);
        return v.isNull() ? 0 : int(v.toInt64());
    };
    const bool includeNotByContract = configured("INCLUDE_NOT_BY_CONTRACT") != 0;
    const bool ignoreEmptyHistory = configured("IGNORE_EMPTY_HIS_CONTRACTS") != 0;
    separateGoodsSrv_ = configured("SEPARATE_GOODS_SRV");
    // The package variable may hold either "1" or "True"; both switch the split on, in any letter
    // case for the word and with spaces around it ignored.
    const Variant breakByGroup = paramPack().variable("BREAK_BY_POS_GROUP");
    const std::string breakText = breakByGroup.isNull() ? "" : core::trim(breakByGroup.toString());
    breakByPosGroup_ = breakText == "1" || core::sameText(breakText, "True");
    FActDocuments.clear();
    const bool useBuyerContract = ParamByName("USE_BUYER_CONTRACT").GetAsBoolean();
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const bool withType = local.GetPrintContractType();
    // Numbers the documents from 1 within this build. It is the first column of the client, group
    // and line rows, so it may move on only when a document's rows are complete.
    documentCounter_ = 1;

    const std::vector<Buyer>& list = *run_.clients;
    if (FReviewMode)
        CreateInd(textbank::qs(textbank::text(textbank::rstr_msg_DataProcessing)),
                  int(list.size()));
    // Releases the indicator however the loop is left, including by the exception of a user's
    // break or a database error.
    struct IndicatorGuard {
        TFacturaDM& dm;
        ~IndicatorGuard() { dm.FreeInd(); }
    } indicator{*this};

    for (const Buyer& item : list) {
        if (FReviewMode && !SetIndName(textbank::qs(item.caption))) RaiseUserBreak();
        Client client;
        client.item = &item;
        // Issuer runs read the requisites of the firm behind the issuer, which may be missing,
        // while the transactions are still asked for by item.id. For the other kinds both are the
        // same id.
        client.id = run_.kind < kIssuers ? item.id : item.firmId;
        client.who = GetWho();
        client.name = item.hasFirmName ? item.firmName : item.name;
        if (!client.id.isNull()) {
            const Variant who(std::int64_t(client.who));
            // Leaves the contract's text empty, as the routine is read only for number, type and
            // date; each caller sets the text itself. A client without a contract in the period
            // gives empty parts and a null date.
            auto contractOf = [&](const Variant& clientId) {
                const db::RowSet rows = bglPack().execCursor(
                    "GET_CLIENT_CONTRACT_FOR_DATE",
                    {clientId, who, DateBegin(), DateEnd(), Variant(withType ? "1" : "0")});
                return Contract{{},
                                firstRowText(rows, "CONTRACT_NUMBER"),
                                firstRowText(rows, "CONTRACT_TYPE"),
                                valueOf(rows, "CONTRACT_DATE")};
            };
            client.own = paramPack().execCursor(
                "INF_OF_CLIENT", {client.id, who, Variant(std::int64_t(0)), Variant()});
            // Saved before the report name replaces the name below, so that the name from the
            // buyer list is not lost.
            client.fullName = client.name;
            if (const std::string forReport = firstRowText(client.own, "NAME_FOR_REPORT");
                !forReport.empty())
                client.name = forReport;
            client.ownContract = contractOf(client.id);
            client.ownContract.text = item.contract;
            FContractText = item.contract;
            client.buyer = paramPack().execCursor(
                "INF_OF_CLIENT", {client.id, who, Variant(std::int64_t(1)), Variant()});
            // The buyer on paper may be another client, so its contract is looked up by
            // ANOTHER_CLIENT_ID of the buyer's requisites, not by the client's own id.
            client.buyerContract = contractOf(valueOf(client.buyer, "ANOTHER_CLIENT_ID"));
            if (useBuyerContract) {
                const std::string type =
                    core::trim(firstRowText(client.buyer, "ANOTHER_CONTRACT_TYPE"));
                // The type goes in front only when the settings print it and it is not blank: type
                // "Supply" and contract "No 7" give "Supply No 7", otherwise just "No 7".
                client.buyerContract.text = (withType && !type.empty() ? type + " " : "") +
                                            firstRowText(client.buyer, "ANOTHER_CLIENT_CONTRACT");
            } else {
                client.buyerContract.text = item.contract;
            }
            FContractText = client.buyerContract.text;
            client.signatures = paramPack().execCursor(
                "SIGNATURE_CLIENT", {client.id, who, Variant(std::int64_t(1)),
                                     Variant(std::int64_t(local.GetUseOtherClientForBuyer()))});
        }
        // FillContractDocument overwrites the two working contracts with those of a term. These
        // copies let a later document outside the terms return to the contracts of the period.
        client.ownDefault = client.ownContract;
        client.buyerDefault = client.buyerContract;

        // Asked for every buyer, also one without a client id or in a prepayment run, because the
        // decisions after the term loop depend on whether any terms came back.
        const db::Params terms = bglPack().execProc(
            "GET_TERMS_CONTRACTS",
            {client.id, Variant(std::int64_t(client.who)), DateBegin(), DateEnd(), run_.lastDtEnd,
             Variant(std::int64_t(run_.lastStepContract)), Variant()});
        const db::RowSet& rows = *terms.byName("RESULT").cursor;
        const Variant needBuyer = terms.byName("P_NEED_BUYER").value;
        if (!FPrepayment && run_.kind < kIssuers) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                ++FContractCounter;
                const Variant guid = rows.value(i, "CONTRACT_GUID");
                // The key is registered before the term's documents are filled, since
                // FillContractDocument asks the server about this same key. Both places must
                // therefore build it with ContractKey from the same guid.
                bglPack().execProc("INS_COTRACT_FOR_ACT", {Variant(std::int64_t(FContractCounter)),
                                                           Variant(ContractKey(client, guid))});
                const Variant start = rows.value(i, "DT_START");
                const Variant finish = rows.value(i, "DT_FINISH");
                auto text = [&](const char* field) {
                    const Variant v = rows.value(i, field);
                    return v.isNull() ? std::string() : v.toString();
                };
                client.term = {text("CONTRACT_FULL_STR"), text("CONTRACT_NUM"),
                               text("CONTRACT_TYPE"), rows.value(i, "CONTRACT_DATE")};
                // Each term brings its own dates, so its transactions are read for the term's span
                // and not for the whole period of the run.
                FillContractBySrvOrGoods(client, rows.value(i, "CONTRACT_GUID"),
                                         rows.value(i, "CONTRACT_FULL_STR").toString(),
                                         needBuyer.isNull() ? 0 : int(needBuyer.toInt64()),
                                         start.toDateTime(), finish.toDateTime());
                if (FReviewMode && !AdvanceInd(textbank::qs(item.caption))) RaiseUserBreak();
            }
        }
        // False when there are no terms at all, and false when the last row carries the guid "-2".
        // Only the last row is looked at, so the order of the server's rows matters.
        const bool lastIsNotRest =
            !rows.empty() && rows.value(rows.size() - 1, "CONTRACT_GUID").toString() != "-2";
        // Without lastDtEnd the question is decided by the last term; with it, only the value
        // kLargestDate asks for the extra document. Thus a null lastDtEnd and a last guid other
        // than "-2" ask for one, while a lastDtEnd in the middle of a year does not. The setting
        // must be on in both cases.
        const bool outsideAsked =
            includeNotByContract &&
            ((run_.lastDtEnd.isNull() && lastIsNotRest) ||
             (!run_.lastDtEnd.isNull() && run_.lastDtEnd.toDateTime() == kLargestDate));
        // One document over the whole period, without a contract guid. Issuer and prepayment runs
        // skip the term loop above, so this is where their documents come from. Client runs get it
        // in addition to their terms when asked, or in place of them when there is no history and
        // the settings let that pass.
        if (outsideAsked || (run_.kind < kIssuers && rows.empty() && ignoreEmptyHistory) ||
            run_.kind >= kIssuers || FPrepayment) {
            ++FContractCounter;
            bglPack().execProc("INS_COTRACT_FOR_ACT", {Variant(std::int64_t(FContractCounter)),
                                                       Variant(ContractKey(client, Variant()))});
            // Cleared so that the last term's number and date cannot show up in a document that
            // belongs to no term.
            client.term = {};
            FillContractBySrvOrGoods(client, Variant(), std::string(), 0, DateBegin(), DateEnd());
        }
        if (run_.kind < kIssuers && rows.empty() && !ignoreEmptyHistory) {
            FMessages.push_back(item.caption + " (клиент не имеет истории договоров)");
            ++documentCounter_;
        }
    }
}

// The key under which a document's reconciliation acts are made once: the term's contract, or
// "-999" outside the terms, with the client and its kind.
std::string TFacturaDM::ContractKey(const Client& client, const Variant& guid) const {
    // For example, client 15 of kind 1 outside the terms gives "-999_15_1". A buyer without an id
    // leaves the middle part empty.
    return (guid.isNull() ? std::string("-999") : guid.toString()) + "_" +
           (client.id.isNull() ? std::string() : client.id.toString()) + "_" +
           std::to_string(client.who);
}

void TFacturaDM::FillContractBySrvOrGoods(Client& client, const Variant& guid,
                                          const std::string& text, int needBuyer,
                                          core::DateTime start, core::DateTime finish) {
    // A pass chosen by the user makes a single document. Otherwise there is one document with -1
    // for everything, unless the configuration separates the two passes; then 1 and 0 each make a
    // document with its own number. A prepayment is never separated, as it would be invoiced
    // twice.
    if (FSrvOrGoodsChosen && run_.srvOrGoods != -1) {
        FillContractDocument(client, guid, text, needBuyer, start, finish, run_.srvOrGoods);
    } else if (separateGoodsSrv_ != 1 || FPrepayment) {
        FillContractDocument(client, guid, text, needBuyer, start, finish, -1);
    } else {
        FillContractDocument(client, guid, text, needBuyer, start, finish, 1);
        FillContractDocument(client, guid, text, needBuyer, start, finish, 0);
    }
}

// The transaction rows of one document and, by point-of-sale group, the group's texts.
struct TFacturaDM::Transactions {
    db::RowSet rows;
    // The output parameters of the group routines, from which AppendGroupRow takes its texts;
    // empty when the rows were read without a group.
    db::Params group;
};

TFacturaDM::Transactions TFacturaDM::transactions(const Client& client, core::DateTime start,
                                                  core::DateTime finish, const Variant& guid,
                                                  int srvOrGoods, int group) {
    const Variant precision{std::int64_t(precision_)};
    const Variant pass{std::int64_t(srvOrGoods)};
    const Variant isGroup{std::int64_t(run_.kind == kIssuerGroups ? 1 : 0)};
    if (group < 0) {
        if (run_.kind < kIssuers)
            return {bglPack().execCursor(
                        "GET_TRN", {client.item->id, start, finish,
                                    Variant(std::int64_t(client.who)), precision, guid, pass}),
                    {}};
        return {bglPack().execCursor("GET_EMMIENT_TRN", {client.item->id, start, finish, isGroup,
                                                         precision, guid, pass}),
                {}};
    }
    bglPack().execProc("INIT_VAL", {Variant("PAY_NOW"), Variant("0")});
    const Variant groupId{std::int64_t(group)};
    db::Params out =
        run_.kind < kIssuers
            ? bglPack().execProcEx("GET_GRPOS_TRN", {{"PID_CLIENT", client.item->id},
                                                     {"PWHO", Variant(std::int64_t(client.who))},
                                                     {"PID_GROUP", groupId},
                                                     {"STARTDATE", start},
                                                     {"FINISHDATE", finish},
                                                     {"R", precision},
                                                     {"PCTRGUID", guid},
                                                     {"P_SRV_OR_GOODS", pass}})
            : bglPack().execProcEx("GET_GRPOS_EMITENT_TRN", {{"PID_EMITENT", client.item->id},
                                                             {"PID_GROUP", groupId},
                                                             {"STARTDATE", start},
                                                             {"FINISHDATE", finish},
                                                             {"IS_GROUP", isGroup},
                                                             {"R", precision},
                                                             {"PCTRGUID", guid},
                                                             {"P_SRV_OR_GOODS", pass}});
    // The rows are copied out before the parameters are moved away, because the cursor is one of
    // those parameters.
    db::RowSet rows = *out.byName("RESULT").cursor;
    return {std::move(rows), std::move(out)};
}

// The group's row of the document: its texts from the transaction routine, the phone, fax and
// bank of the firm that owns the group.
void TFacturaDM::AppendGroupRow(const Transactions& trn, int group) {
    // The client and issuer routines need not return the same parameters; a name that is absent
    // gives null instead of an error.
    auto text = [&](const char* name) {
        if (!trn.group.find(name)) return Variant();
        return trn.group.byName(name).value;
    };
    const db::RowSet owner = Session()->fetch(
        "SELECT ID_FIRM AS CLIENT_ID FROM " + Shema().toStdString() + ".V_POSGROUP WHERE ID = :G",
        {{"G", std::int64_t(group)}});
    db::RowSet requisites;
    // A group that is unknown or has no owning firm skips the lookup and gets empty phone, fax and
    // bank texts.
    if (!owner.empty() && !owner.value(0, "CLIENT_ID").isNull())
        requisites = paramPack().execCursor("INF_OF_CLIENT",
                                            {owner.value(0, "CLIENT_ID"), Variant(std::int64_t(1)),
                                             Variant(std::int64_t(0)), Variant()});
    FIFactura->GetGrpDS()->appendRecord(
        {std::int64_t(documentCounter_), std::int64_t(group), text("PGROUPNAME"), Variant(),
         text("PFIRM_NAME"), text("PFIRM_ADRES"), text("PFIRM_INN"), text("PFIRM_OKPO"),
         text("PFIRM_KPP"), firstRowText(requisites, "CLIENT_PHONE"),
         firstRowText(requisites, "CLIENT_FAX"), firstRowText(requisites, "CLIENT_DESC_BANK")});
}

// Writes one document or reports why there is none. It settles the contracts, reads the rows of
// all groups, and only when something was found appends the client row, then the group rows and
// lines. The contracts chosen stay in `client` for the next call, so the order of calls for a
// buyer matters.
void TFacturaDM::FillContractDocument(Client& client, const Variant& guid, const std::string& text,
                                      int needBuyer, core::DateTime start, core::DateTime finish,
                                      int srvOrGoods) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const bool withType = local.GetPrintContractType();
    const bool useBuyerContract = ParamByName("USE_BUYER_CONTRACT").GetAsBoolean();
    // The contract the term names goes to the document's own contract (10) or the buyer's (11);
    // outside the terms (0) both are the client's contracts of the period; any other answer
    // leaves them as the document before had them.
    const Contract term{
        contractCaption({client.term.text, client.term.number, client.term.type, client.term.date},
                        withType),
        client.term.number, client.term.type, client.term.date};
    if (needBuyer == 10) {
        client.ownContract = term;
        FContractText = term.text;
        if (useBuyerContract) client.buyerContract = term;
    } else if (needBuyer == 11) {
        client.buyerContract = term;
        FContractText = term.text;
    } else if (needBuyer == 0) {
        client.ownContract = client.ownDefault;
        client.buyerContract = client.buyerDefault;
        FContractText = useBuyerContract ? client.buyerDefault.text : client.ownDefault.text;
    }
    const std::string ownCaption = contractCaption(client.ownContract, withType);
    const std::string buyerCaption = contractCaption(client.buyerContract, withType);
    const std::string docContract = useBuyerContract ? buyerCaption : ownCaption;
    const Contract& own = client.ownContract;

    // A prepayment run's document is the client's advance payment of the period alone; without
    // one the buyer is reported and has no document.
    db::Params prepayment;
    // Null amounts count as 0, so they can be compared and written to the line without further
    // checks.
    auto prepaid = [&](const char* name) {
        const Variant v = prepayment.byName(name).value;
        return v.isNull() ? Variant(0.0) : v;
    };
    // In review mode P_IS_CREATE is 0 and otherwise 1, so looking at a document is told apart from
    // making it. The sum is tested as not above 0, which turns away zero and negative payments
    // alike.
    if (FPrepayment) {
        bglPack().execProc("INIT_VAL", {Variant("PAY_NOW"), Variant("0")});
        prepayment = bglPack().execProcEx(
            "PREPAYMENT", {{"P_CLIENT_ID", client.id},
                           {"P_CLIENT_STATUS", Variant(std::int64_t(client.who))},
                           {"P_BEGIN_DATE", start},
                           {"P_END_DATE", finish},
                           {"P_IS_CREATE", Variant(std::int64_t(FReviewMode ? 0 : 1))},
                           {"P_CR_SALDO_INTO_ACC", Variant(std::int64_t(FCrSaldoIntoAcc))}});
        if (!(prepaid("P_PAYMENT_SUMPRICE").toDouble() > 0)) {
            FMessages.push_back(client.item->caption);
            return;
        }
    }
    const std::string paymentOrders =
        FPrepayment ? prepayment.byName("P_PAYMENT_ORDER_LIST").value.toString() : std::string();

    // Every point-of-sale group of the document (-1 without the split) with its rows; a group
    // without rows is reported, and a document without any rows has no client row.
    std::vector<std::pair<int, Transactions>> parts;
    // A prepayment reads no transaction rows, so it counts as having content from the start;
    // otherwise it would be dropped as empty below.
    bool any = FPrepayment;
    for (int group : FPrepayment             ? std::vector<int>{}
                     : run_.groupIds.empty() ? std::vector<int>{-1}
                                             : run_.groupIds) {
        Transactions trn = transactions(client, start, finish, guid, srvOrGoods, group);
        if (trn.rows.empty()) {
            std::string line = client.item->caption;
            if (group >= 0)
                line += " " + textbank::text(texts::rstr_OnPOSGroupNum) + std::to_string(group);
            line += " за период с " + dateTimeText(start) + " по " + dateTimeText(finish);
            if (run_.kind < kIssuers)
                line += text.empty() ? " вне договоров" : " по договору " + text;
            if (run_.canceledVat) line += " (" + textbank::text(texts::rstr_CanceledVaT) + ")";
            FMessages.push_back(line);
            continue;
        }
        any = true;
        parts.emplace_back(group, std::move(trn));
    }
    // The number is used up even though no row was written, so numbers in the tables may have
    // gaps: if document 2 is empty, the next one is 3.
    if (!any) {
        ++documentCounter_;
        return;
    }

    const db::RowSet& a = client.own;
    const db::RowSet& b = client.buyer;
    auto nameOf = [](const db::RowSet& r) {
        const std::string another = firstRowText(r, "ANOTHER_NAME_FOR_REPORT");
        return another.empty() ? firstRowText(r, "CLIENT_NAME") : another;
    };
    const std::string headDoc = firstRowText(client.signatures, "HEAD_MANAGER_DOC");
    const std::string byProxy = invoicekit::ContractOrByProxyText(
        own.text, core::lowerCase(textbank::text(texts::rstr_BasedOnContract)));
    const std::string printNumPact = local.GetPrintNumberPact() ? docContract : std::string();
    const Buyer& item = *client.item;
    // The values are matched to the client table by position alone, so a column may be added or
    // moved only together with the table's layout. Most requisites come from `a`, the goods
    // receiver; the second block of ANOTHER_ fields comes from `b`, the buyer.
    std::vector<Variant> row{
        std::int64_t(documentCounter_),
        client.name,
        item.address,
        item.inn,
        own.text,
        item.okpo,
        firstRowText(a, "KPP"),
        nameOf(a),
        firstRowText(a, "ANOTHER_CLIENT_ADDRESS"),
        firstRowText(a, "ANOTHER_CLIENT_INN"),
        firstRowText(a, "ANOTHER_CLIENT_OKPO"),
        firstRowText(a, "CLIENT_PHONE"),
        firstRowText(a, "ANOTHER_CLIENT_PHONE"),
        firstRowText(a, "ANOTHER_CLIENT_KPP"),
        client.id.isNull() ? std::string() : client.id.toString(),
        paymentOrders,
        firstRowText(a, "CLIENT_DESC_BANK"),
        firstRowText(a, "CLIENT_FAX"),
        firstRowText(a, "ANOTHER_CLIENT_DESC_BANK"),
        firstRowText(a, "ANOTHER_CLIENT_FAX"),
        firstRowText(a, "CLIENT_CONTFACE"),
        firstRowText(a, "ANOTHER_CLIENT_CONTFACE"),
        firstRowText(a, "CLIENT_BANK_NAME"),
        firstRowText(a, "ANOTHER_CLIENT_BANK_NAME"),
        firstRowText(a, "CLIENT_SETT_ACC"),
        firstRowText(a, "ANOTHER_CLIENT_SETT_ACC"),
        firstRowText(a, "CLIENT_CORR_ACC"),
        firstRowText(a, "ANOTHER_CLIENT_CORR_ACC"),
        firstRowText(a, "CLIENT_BIK"),
        firstRowText(a, "ANOTHER_CLIENT_BIK"),
        byProxy,
        printNumPact,
        nameOf(b),
        firstRowText(b, "ANOTHER_CLIENT_ADDRESS"),
        client.buyerContract.text,
        firstRowText(b, "ANOTHER_CLIENT_INN"),
        firstRowText(b, "ANOTHER_CLIENT_KPP"),
        firstRowText(b, "ANOTHER_CLIENT_OKPO"),
        firstRowText(b, "ANOTHER_CLIENT_BIK"),
        firstRowText(b, "ANOTHER_CLIENT_PHONE"),
        firstRowText(b, "ANOTHER_CLIENT_FAX"),
        firstRowText(b, "ANOTHER_CLIENT_CONTFACE"),
        firstRowText(b, "ANOTHER_CLIENT_BANK_NAME"),
        firstRowText(b, "ANOTHER_CLIENT_SETT_ACC"),
        firstRowText(b, "ANOTHER_CLIENT_CORR_ACC"),
        firstRowText(b, "ANOTHER_CLIENT_DESC_BANK"),
        client.buyerContract.number,
        client.buyerContract.date,
        own.number,
        own.date,
        start,
        finish,
        run_.periodBeginFull,
        run_.periodEndFull,
        firstRowText(a, "REAL_ADDRESS"),
        firstRowText(a, "CLIENT_WARRANT_NUMBER"),
        valueOf(a, "CLIENT_WARRANT_DATE"),
        firstRowText(a, "CLIENT_WARRANT_TO_WHOM"),
        flagOf(a, "CLIENT_WARRANT_USE"),
        firstRowText(a, "ANOTHER_WARRANT_NUMBER"),
        valueOf(a, "ANOTHER_WARRANT_DATE"),
        firstRowText(a, "ANOTHER_WARRANT_TO_WHOM"),
        flagOf(a, "ANOTHER_WARRANT_USE"),
        own.type,
        client.buyerContract.type,
        firstRowText(client.signatures, "GENERAL_CONTROLLER_POSITION"),
        firstRowText(client.signatures, "GENERAL_CONTROLLER_FIO"),
        firstRowText(client.signatures, "HEAD_MANAGER_POSITION"),
        firstRowText(client.signatures, "HEAD_MANAGER_FIO"),
        firstRowText(client.signatures, "HEAD_MANAGER_FIO_RP"),
        headDoc.empty() ? std::string() : "(" + headDoc + ")",
    };
    FIFactura->GetClientDS()->appendRecord(row);
    if (FPrepayment) {
        std::string service = ParamByName("PREPAYMENT_ZIV_SRVNAME").GetAsString();
        // The placeholder is 10 characters long. The search goes on behind the inserted text, so a
        // contract that itself contains "%contract%" cannot cause an endless loop. In "Pay
        // %contract%" it is found at 4; with the contract "No 7" the next search starts at 8.
        for (std::size_t at = service.find("%contract%"); at != std::string::npos;
             at = service.find("%contract%", at + docContract.size()))
            service.replace(at, 10, docContract);
        FIFactura->GetTrnDS()->appendRecord(
            {std::int64_t(documentCounter_), std::string("1"), std::int64_t(0), service,
             std::string(), 0.0, 0.0, 0.0, prepaid("P_PAYMENT_SUMPRICE"), 0.0,
             prepaid("P_PAYMENT_VAT_SUMPRICE"), prepaid("P_PAYMENT_VAT"), 0.0, std::int64_t(0),
             paymentOrders, Variant(), prepaid("P_VAT_OFF"), Variant(), prepaid("P_SUM_PAY")});
    }
    // Empty for a prepayment, whose single line was added above. Without the split the group is -1
    // and gets no group row, only lines.
    for (const auto& [group, trn] : parts) {
        if (group >= 0) AppendGroupRow(trn, group);
        AppendTrnRows(*FIFactura->GetTrnDS(), trn.rows, group, client);
    }
    // The contract key is checked and marked for every document with lines, whether or not
    // acts are asked for, so that a key gets its acts once whatever its term is split into.
    if (!client.id.isNull() && !FPrepayment) {
        const Variant key(ContractKey(client, guid));
        // Documents without rows have returned before this point, so they cannot use up the key.
        // When a term is split in two, the first document with lines marks the key and the second
        // finds it marked.
        if (bglPack().execFunc("GET_USE_COTRACT_FOR_ACT", {key}).toInt64() == 0) {
            bglPack().execProc("USE_COTRACT_FOR_ACT", {key});
            FActDocuments.push_back(documentCounter_);
        }
    }
    // Moves on only now, because the rows and the act list above all carry the current number.
    ++documentCounter_;
}

// Folds runs of rows that follow each other and agree in service, name, cancelled VAT, VAT off
// and group (and price, when priced by groups) into one line; rows of one service apart from
// each other stay separate lines.
void TFacturaDM::AppendTrnRows(data::MemTable& lines, const db::RowSet& rows, int groupId,
                               const Client& client) {
    // The lines name the client's payment orders of the period where the settings ask for them.
    std::string paymentOrders;
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    // A buyer without a client id or with a negative one is not asked about, and the lines then
    // carry an empty text.
    if (local.GetAskUseRemark() == 2 && !client.id.isNull() && client.id.toInt64() >= 0) {
        Variant onlyToEnd;
        // The last millisecond of the invoice's day: a day has 86400000 of them, so an invoice of
        // 31.03.2024 gives 31.03.2024 23:59:59.999. Without the setting the limit stays null.
        if (local.GetcnfPaymentOnlyToEnd())
            onlyToEnd = FFactDate.datePart().addDays(1.0 - 1.0 / 86400000.0);
        const Variant text = bglPack().execFunc(
            "PAYMENT_ORDER_LIST",
            {client.id, Variant(std::int64_t(client.who)), DateBegin(), DateEnd(),
             Variant(std::int64_t(precision_)), Variant(std::int64_t(groupId)),
             Variant(std::int64_t(FReviewMode ? 0 : 1)), onlyToEnd});
        if (!text.isNull()) paymentOrders = text.toString();
    }
    // Rows are compared with the first row of the run, whose fields are also the ones written to
    // the line. Prices are compared only when grouping by price, as the line otherwise shows an
    // average.
    auto same = [&](std::size_t first, std::size_t next) {
        for (const char* field : {"USLNAME", "ID_USLUGI", "ABORTED_VAT", "VAT_OFF", "GROUP_ID"})
            if (rows.value(first, field) != rows.value(next, field)) return false;
        return !run_.priceGroup || rows.value(first, "PRICE") == rows.value(next, "PRICE");
    };
    std::size_t i = 0;
    while (i < rows.size()) {
        const std::size_t first = i;
        double quantity = 0, amount = 0, vat = 0, rate = 0;
        // The first row of a run is taken without a comparison, so the outer loop moves forward by
        // at least one row each time.
        do {
            rate = ServerRound(rows.value(i, "NDS").toDouble(), 2);
            quantity += rows.value(i, "AMOUNT").toDouble();
            const double sum = rows.value(i, "SUMPRICE9").toDouble();
            amount += sum;
            // The sums include VAT, so the tax is taken out of them rather than added: 120 at a
            // rate of 20 gives 120 * 20 / 120 = 20. A rate of 0 gives 0.
            vat += sum * rate / (rate + 100);
            ++i;
        } while (i < rows.size() && same(first, i));
        double withoutVat = amount - vat;
        // The average price without VAT, taken from the unrounded sums so that rounding is not
        // done twice. With 120 in all, 20 of it VAT, and a quantity of 3, precision 2 gives 33.33.
        // A zero quantity cannot be divided by, so the first row's price is used, as it is when
        // grouping by price.
        const double price = quantity != 0 && !run_.priceGroup
                                 ? ServerRound(withoutVat / quantity, precision_)
                                 : rows.value(first, "PRICE").toDouble();
        // Rounding waits until the run is summed, so that the errors of single rows do not add up.
        // A run of 100 at 20 percent has 16.666... of VAT and is written as 100, 83.33 and 16.67.
        amount = ServerRound(amount, 2);
        vat = ServerRound(vat, 2);
        withoutVat = ServerRound(withoutVat, 2);
        auto field = [&](const char* name) { return rows.value(first, name); };
        // Matched to the line table by position, as in the prepayment line. The missing group -1
        // is stored as 0, the same value the prepayment line uses.
        lines.appendRecord({std::int64_t(documentCounter_), field("ID_USLUGI"),
                            std::int64_t(groupId == -1 ? 0 : groupId), field("USLNAME"),
                            field("EDIZM"), quantity, price, 0.0, amount, withoutVat, vat, rate,
                            field("EXCISE_DUTY"), field("ABORTED_VAT"), paymentOrders,
                            field("OKEI_CODE"), field("VAT_OFF"), field("GOODS"), Variant()});
        // An invoice made of a run split by point-of-sale groups records its lines for the
        // sales book, which gives them to the invoice's item when it is registered.
        if (FFactNum != 0 && breakByPosGroup_)
            bglPack().execProc("INS_ZOLV_SBI_SRV",
                               {Variant(), field("GROUP_ID"), field("ID_USLUGI"), field("USLNAME"),
                                quantity, amount, rate, vat});
    }
}

bool TFacturaDM::IsEmpty() {
    return FIFactura->IsEmpty();
}

void TFacturaDM::ExportData(IBaseRepInt* dest) {
    // Checked here so that a missing receiver is reported under this method's name before the
    // document is touched.
    if (!dest) throw core::InternalError("TFacturaDM.ExportData", "FZiv is null");
    FIFactura->ExportData(dest);
}

bool TFacturaDM::ExecuteEx(int index, int count) {
    return FIFactura->ExecuteEx(index, count);
}

void TFacturaDM::Print(int copies) {
    FIFactura->Print(copies);
}

bool TFacturaDM::Save(const std::string& fileName, std::string& savedName) {
    // Cleared first, so that a save that fails cannot leave the name of an earlier file with the
    // caller.
    savedName.clear();
    return FIFactura->Save(fileName.c_str(), savedName, true);
}

void TFacturaDM::ExportToStream(TInvoicekitStream& stream) {
    FIFactura->ExportToStream(stream);
}

void TFacturaDM::SetTitle(const std::string& title) {
    FIFactura->SetTitle(title.c_str());
}

}  // namespace vatinvoice
