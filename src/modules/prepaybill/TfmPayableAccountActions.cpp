// The actions of the prepayment window on accounts and client groups: each one operation of the
// window (its own commit; a failure undoes it whole), the client locks it takes given back
// whatever its end.

#include "ClientGroupDialog.h"
#include "ClientsOfGroupDialog.h"
#include "PayableDocument.h"
#include "PayableWizard.h"
#include "PaymentDialog.h"
#include "PrepaybillTexts.h"
#include "ServiceDialog.h"
#include "TfmPayableAccount.h"

#include "invoicekit/client/TfmToPay.h"

#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComLanguages.h"
#include "textbank/DisplayFormats.h"

#include "settings/FormSettings.h"
#include "settings/LocalSettings.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Session.h"

#include "core/FileNames.h"
#include "core/Format.h"
#include "core/MessageService.h"

#include <QAction>

#include <algorithm>
#include <filesystem>

namespace prepaybill {

namespace {

core::Variant valueAt(const data::DataSet& ds, int row, const char* field) {
    return ds.valueAt(row, ds.fieldByName(field).index());
}

// Reads the list again and puts it on the row whose `field` holds `key`, or on record `recNo`.
void refreshOn(data::DataSet& ds, const char* field, const core::Variant& key, int recNo = 0) {
    ds.refresh();
    if (!key.isNull() && ds.locate(field, {key})) return;
    if (recNo > 0) ds.setRecNo(recNo);
}

// `file`, or, when the run wrote a file of that name already, the first of "<name> (2)<ext>",
// "<name> (3)<ext>" ... it has not written: account numbers repeat across clients and types.
std::string freeInRun(const std::string& file, const std::vector<std::string>& written) {
    const auto taken = [&](const std::string& name) {
        return std::find(written.begin(), written.end(), name) != written.end();
    };
    if (!taken(file)) return file;
    const std::filesystem::path path(file);
    for (int n = 2;; ++n) {
        const std::string candidate =
            (path.parent_path() /
             (path.stem().string() + " (" + std::to_string(n) + ")" + path.extension().string()))
                .string();
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace

void TfmPayableAccount::withClientLocks(const char* name, const std::function<void()>& work) {
    runAction(name, work);
    // The locks live outside every transaction, so giving them back needs no commit and
    // follows a failed action too.
    runAction(name, [this] { pblMain_->execProc("UNLOCK_CLIENT_USER"); });
}

bool TfmPayableAccount::clientBusy(const core::Variant& client, const core::Variant& kind) {
    return pblMain_->execFunc("CHECK_LOCK", {client, kind}).toInt64() != 0;
}

// ---- creating, changing and viewing an account ------------------------------------------------

// The account's document made from its priced lines and kept with it in the action's work; the
// number of lines (0: no document, the caller keeps nothing).
std::int64_t TfmPayableAccount::storeDocument(const core::Variant& account, int accountType) {
    TdmexlReportGenerate document(*GetSession(), GetShema(), account, 0, accountType,
                                  ReadDocumentSettings(formSettings(), GetShema()));
    const int lines = document.FillAccountLines(true);
    if (lines < 1) return 0;
    document.FillDocumentDictionary();
    document.StoreDictionary();
    document.SaveStoredDocument();
    return lines;
}

// Each marked account's document as it was stored (made and stored first for an account that has
// none yet), shown, or written to the file asked for: beside it, named after the account's
// number, when several accounts are marked or the documents are mailed (where a client's
// accounts, formed one by one, would otherwise share one file). An account without a priced line
// has no document: the run's result lists it.
void TfmPayableAccount::buildAccountDocuments(framework::ReportRequest& request) {
    std::unique_ptr<data::DataSet> rows = request.markedRows();
    if (!rows || rows->recordCount() == 0) framework::refuseNothingMarked();
    const DocumentSettings settings = ReadDocumentSettings(formSettings(), GetShema());
    const bool byMail = ReportSettings1()->frame()->Mode() == widgets::TRepMode::rmdByEmail;
    const bool several = rows->recordCount() > 1 || byMail;
    std::string noData;
    for (rows->first(); !rows->eof(); rows->next()) {
        const core::Variant account = rows->fieldByName("PAYABLE_ID").value();
        const int type = int(rows->fieldByName("ACCOUNT_TYPE").value().toInt64());
        const std::string number = rows->fieldByName("PAYABLE_NUMBER").asString();
        TdmexlReportGenerate document(*GetSession(), GetShema(), account, 0, type, settings);
        if (!document.LoadStoredDocument()) {
            db::Transaction work(*GetSession());
            if (storeDocument(account, type) < 1) {
                noData +=
                    "\n " + number + " (" + rows->fieldByName("CLC_CLIENT_NAME").asString() + ")";
                continue;
            }
            work.commit();
        }
        document.RestoreDocument();
        std::string file = request.fileName;
        if (several && !file.empty()) {
            const std::filesystem::path path(file);
            file = freeInRun((path.parent_path() / (path.stem().string() + "_" +
                                                    core::ReplaceInvalidPathChars(number, false) +
                                                    path.extension().string()))
                                 .string(),
                             request.files);
        }
        request.wrote(document.Build(request.templateFolder, file,
                                     request.print ? request.copies : 0, request.printer));
    }
    if (!noData.empty()) {
        framework::TRepCaptionItem line;
        line.Caption = request.title;
        AddResultLine(FGeneralLines, line,
                      "\n" + textbank::text(texts::rstrPblRunAccountsNoData) + noData);
    }
}

// The current account's stored document made again with what the account now shows (its invoice
// above all), in the action's own commit; the list stays on the account whatever happens.
void TfmPayableAccount::synchronizeDocument() {
    data::DataSet& ds = accounts_->query();
    if (!ds.active() || ds.isEmpty()) return;
    const core::Variant account = ds.fieldByName("PAYABLE_ID").value();
    const int type = int(ds.fieldByName("ACCOUNT_TYPE").asInteger());
    runAction("fmPayableAccount.Synchronize", [&] {
        db::Transaction work(*GetSession());
        TdmexlReportGenerate document(*GetSession(), GetShema(), account, 0, type,
                                      ReadDocumentSettings(formSettings(), GetShema()));
        // The stored lines stay as they were printed; only an account without them reads its
        // lines anew.
        if (!document.LoadStoredDocument()) document.FillAccountLines(false);
        document.SynchronizeDocument();
        work.commit();
    });
    refreshOn(ds, "PAYABLE_ID", account);  // after a failure too: runAction reports it
}

// False, with the warning for an account for a period, when the account has no priced line;
// otherwise its document is stored.
bool TfmPayableAccount::keptWithSum(TfmPayableWizard& wizard, const core::Variant& account,
                                    const textbank::NamedText& warning) {
    const int type = wizard.GetAccountType();
    if (storeDocument(account, type) > 0) return true;
    if (type == TfmPayableWizard::kForPeriod || type == TfmPayableWizard::kByContract)
        ShowMsgKind(textbank::format(warning, {wizard.ClientCaption()}),
                    core::MessageKind::Confirmation);
    return false;
}

// A new account: the row is made first and lives only in the action's own scope, so Cancel, a
// failure or an account without a sum leaves nothing. The wizard's client lock is given back
// however it ends.
void TfmPayableAccount::createAccount() {
    core::Variant created;
    withClientLocks("fmPayableAccount.CreateAccount", [&] {
        db::Transaction work(*GetSession());
        const NumberAffixes affixes = ReadNumberAffixes(formSettings(), GetShema());
        std::unique_ptr<TfmPayableWizard> wizard(
            framework::TDlgBaseForm::CreateDlg<TfmPayableWizard>(this, GetSession(), GetShema(),
                                                                 false, 0));
        wizard->SetServicesRight(canEditServices_);
        wizard->SetAffixes(affixes);
        const core::Variant id = pblMain_->execFunc(
            "PAYABLE_CREATION",
            {core::Variant(), wizard->ClientStatus(), core::Variant(), core::Variant(),
             core::Variant(), 1, core::Variant(), affixes.prefix, affixes.suffix,
             affixes.prefDivider, affixes.suffDivider});
        const core::DateTime today = widgets::GetDBCurrDate(*GetSession());
        wizard->SetPayableDate(today);
        const auto [begin, end] = widgets::periodHolding(today, widgets::TPeriod::prMonth);
        wizard->SetPeriod(begin, end);
        wizard->SetEditing(false, 0);
        wizard->SetPayableId(id);
        wizard->SetClientId(0);
        wizard->SetCurrencyId(1);
        wizard->SetServiceId(pblMain_->execFunc("DEFAULT_SERVICE").toInt64());
        wizard->SetAccountType(TfmPayableWizard::kByLines);
        wizard->SetGroupMode(false);
        if (wizard->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
        if (!keptWithSum(*wizard, id, texts::rstrPblNotCreated)) return;
        work.commit();
        created = id;
    });
    if (!created.isNull()) refreshOn(accounts_->query(), "PAYABLE_ID", created);
}

void TfmPayableAccount::fillWizard(TfmPayableWizard& wizard, bool viewOnly) {
    data::DataSet& ds = accounts_->query();
    auto field = [&](const char* name) -> const data::Field& { return ds.fieldByName(name); };
    auto number = [&](const char* name) {
        return field(name).isNull() ? 0 : field(name).asInteger();
    };
    wizard.SetAffixes(ReadNumberAffixes(formSettings(), GetShema()));
    wizard.SetServicesRight(canEditServices_);
    wizard.SetPayableDate(field("DATE_PAYABLE").asDateTime());
    wizard.SetEditing(true, number("CAPTION_NUMBER"));
    wizard.SetPayableId(field("PAYABLE_ID").value());
    wizard.SetClient(number("CLIENT_ID"), int(number("CLIENT_STATUS")), number("ID_FIRM_BUYER"),
                     field("CLC_CLIENT_NAME").asString());
    wizard.SetCurrencyId(number("CURRENCY_ID"));
    wizard.SetUseContract(int(number("USE_CONTRACT")));
    wizard.SetCommentary(field("COMMENTARY").asString());
    wizard.SetContractText(field("DOGOVOR").asString());
    if (!viewOnly) {
        const auto [begin, end] = widgets::periodHolding(widgets::GetDBCurrDate(*GetSession()),
                                                         widgets::TPeriod::prMonth);
        wizard.SetPeriod(begin, end);
        wizard.SetServiceId(pblMain_->execFunc("DEFAULT_SERVICE").toInt64());
    }
    const int type = int(number("ACCOUNT_TYPE"));
    wizard.SetAccountType(type);
    const db::Binds account{{"A", field("PAYABLE_ID").value()}};
    if (type == TfmPayableWizard::kBySum) {
        const db::RowSet sum =
            GetSession()->fetch("SELECT AMOUNT_OF_SALE, SERVICE_ID FROM " + GetShema() +
                                    ".V_ZOLV_PBL_AMOUNT_SELLING WHERE PAYABLE_ID = :A",
                                account);
        if (!sum.empty()) {
            wizard.SetAmount(core::FloatToStr(sum.value(0, "AMOUNT_OF_SALE").toDouble(),
                                              textbank::displayFormats()));
            wizard.SetServiceId(sum.value(0, "SERVICE_ID").toInt64());
        }
    } else if (type == TfmPayableWizard::kForPeriod || type == TfmPayableWizard::kByContract) {
        const db::RowSet period =
            GetSession()->fetch("SELECT BEGIN_DATE, END_DATE FROM " + GetShema() +
                                    ".V_ZOLV_PBL_SELLING_FOR_PERIOD WHERE PAYABLE_ID = :A",
                                account);
        if (!period.empty() && !period.value(0, "BEGIN_DATE").isNull())
            wizard.SetPeriod(period.value(0, "BEGIN_DATE").toDateTime(),
                             period.value(0, "END_DATE").toDateTime());
    }
}

// Changes the current account: refused while another session holds its client; OK keeps what
// the wizard wrote only when the account still has a sum; an account deleted meanwhile is
// reported. Viewing shows the account with every input disabled and writes nothing.
void TfmPayableAccount::changeAccount(bool viewOnly) {
    data::DataSet& ds = accounts_->query();
    if (!ds.active() || ds.isEmpty()) return;
    const core::Variant account = ds.fieldByName("PAYABLE_ID").value();
    if (viewOnly) {
        runAction("fmPayableAccount.ViewAccount", [this, &account] {
            std::unique_ptr<TfmPayableWizard> wizard(
                framework::TDlgBaseForm::CreateDlg<TfmPayableWizard>(this, GetSession(), GetShema(),
                                                                     false, 0));
            fillWizard(*wizard, true);
            wizard->SetViewOnly();
            const core::Variant until =
                settings::LocalSettings::forCurrentProgram().GetcnfPaymentOnlyToEnd()
                    ? core::Variant(
                          core::DateTime(widgets::GetDBCurrDate(*GetSession()).datePart().serial() +
                                         86399.0 / 86400))
                    : core::Variant();
            const std::string payments =
                pblMain_->execFunc("GET_PAYAMENT_ORDER_LIST", {account.toDouble(), until, 0})
                    .toString();
            if (!payments.empty())
                wizard->SetCommentary(wizard->GetCommentary() + "\n\n" +
                                      textbank::text(texts::rstrPblPaymentsLine) + "\n" + payments);
            wizard->ShowModal();
        });
        return;
    }
    if (clientBusy(ds.fieldByName("CLIENT_ID").value(), ds.fieldByName("CLIENT_STATUS").value())) {
        ShowMsgKind(textbank::text(texts::rstrPblClientBusy), core::MessageKind::Notification);
        return;
    }
    bool changed = false;
    withClientLocks("fmPayableAccount.ChangeAccount", [&] {
        db::Transaction work(*GetSession());
        std::unique_ptr<TfmPayableWizard> wizard(
            framework::TDlgBaseForm::CreateDlg<TfmPayableWizard>(this, GetSession(), GetShema(),
                                                                 false, 0));
        fillWizard(*wizard, false);
        if (wizard->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
        changed = true;
        if (pblMain_->execFunc("PAYABLE_INCLUDE", {account.toDouble()}).toInt64() == -1) {
            ShowMsgKind(textbank::text(texts::rstrPblAccountGone), core::MessageKind::Notification);
            return;
        }
        if (!keptWithSum(*wizard, account, texts::rstrPblNotChanged)) return;
        work.commit();
    });
    if (changed) refreshOn(ds, "PAYABLE_ID", account);
}

// Deletes the marked accounts (mode 0 the accounts, 1 with their invoices, 2 the invoices only),
// each after its client's lock is taken; those of clients another session holds, and without
// right 3 those of other users, are left and listed.
void TfmPayableAccount::deleteAccounts(int mode) {
    const std::pair<const textbank::NamedText*, const textbank::NamedText*> questions[] = {
        {&texts::rstrPblDeleteAccountsCaption, &texts::rstrPblDeleteAccounts},
        {&texts::rstrPblDeleteBothCaption, &texts::rstrPblDeleteBoth},
        {&texts::rstrPblDeleteInvoicesCaption, &texts::rstrPblDeleteInvoices}};
    if (!core::AskYesNo(textbank::text(*questions[mode].second),
                        textbank::text(*questions[mode].first)))
        return;
    withClientLocks("fmPayableAccount.DeleteAccounts", [this, mode] {
        data::DataSet& ds = accounts_->query();
        std::string lockedAccounts, lockedClients, foreignAccounts;
        const int recNo = ds.recNo();
        for (int row = 0; row < ds.recordCount(); ++row) {
            if (valueAt(ds, row, framework::kRCheckField).toString() != "+") continue;
            const std::string number = " " + valueAt(ds, row, "CAPTION_NUMBER").toString();
            const core::Variant author = valueAt(ds, row, "USER_ID");
            if (!rights_.deleteOthers && (author.isNull() || author.toInt64() != ownUser_)) {
                foreignAccounts += number;
                continue;
            }
            const core::Variant client = valueAt(ds, row, "CLIENT_ID");
            const core::Variant kind = valueAt(ds, row, "CLIENT_STATUS");
            if (clientBusy(client, kind)) {
                lockedAccounts += number;
                lockedClients += " " + valueAt(ds, row, "CLC_CLIENT_NAME").toString();
                continue;
            }
            pblMain_->execProc("LOCK_CLIENT_ID", {client, kind});
            pblMain_->execProc("PAYABLE_DELETING",
                               {valueAt(ds, row, "PAYABLE_ID").toDouble(), double(mode)});
        }
        refreshOn(ds, "PAYABLE_ID", {}, recNo);
        if (!lockedAccounts.empty())
            ShowMsgKind(textbank::text(texts::rstrPblCannotDelete) + "\n" + lockedAccounts + "\n" +
                            textbank::text(texts::rstrPblLockedClients) + "\n" + lockedClients,
                        core::MessageKind::Confirmation);
        if (!foreignAccounts.empty())
            ShowMsgKind(textbank::text(texts::rstrPblCannotDelete) + "\n" + foreignAccounts + "\n" +
                            textbank::text(texts::rstrPblForeignAccounts),
                        core::MessageKind::Confirmation);
    });
}

// The payment date of the current account's VAT invoice, its client locked meanwhile.
void TfmPayableAccount::setCashDate() {
    data::DataSet& ds = accounts_->query();
    if (!ds.active() || ds.isEmpty()) return;
    const core::Variant client = ds.fieldByName("CLIENT_ID").value();
    const core::Variant kind = ds.fieldByName("CLIENT_STATUS").value();
    if (pblMain_->execFunc("CHECK_LOCK", {client, kind}).toInt64() == 1) {
        ShowMsgKind(textbank::text(texts::rstrPblClientBusy), core::MessageKind::Notification);
        return;
    }
    pblMain_->execProc("LOCK_CLIENT_ID", {client, kind});
    const core::Variant invoice = ds.fieldByName("INVOICE_ID").value();
    const core::Variant cash = ds.fieldByName("CASH_DATE").value();
    runAction("fmPayableAccount.SetCashDate", [&] {
        const std::optional<core::DateTime> chosen = invoicekit::AskPayDate(
            this,
            textbank::format(texts::rstr_fmtAccountNum,
                             {ds.fieldByName("INVOICE_CAPTION").asString()}),
            cash.isNull() ? widgets::GetDBCurrDate(*GetSession()) : cash.toDateTime());
        if (!chosen) return;
        bglPack_->execProc("UPD_SALEBOOKITEMCASH_DATE", {invoice.toDouble(), chosen->datePart()});
        refreshOn(ds, "INVOICE_ID", invoice);
    });
    runAction("fmPayableAccount.SetCashDate", [&] {
        pblMain_->execProc("UNLOCK_CLIENT_ID", {client, kind});
    });
}

// The payments of the current account's client attached and detached in the payment dialog,
// the client locked meanwhile; Cancel undoes the dialog's work and nothing else.
void TfmPayableAccount::bindPayments() {
    data::DataSet& ds = accounts_->query();
    if (!ds.active() || ds.isEmpty()) return;
    const core::Variant account = ds.fieldByName("PAYABLE_ID").value();
    const core::Variant client = ds.fieldByName("CLIENT_ID").value();
    const core::Variant kind = ds.fieldByName("CLIENT_STATUS").value();
    if (clientBusy(client, kind)) {
        ShowMsgKind(textbank::text(texts::rstrPblClientBusyDot), core::MessageKind::Notification);
        return;
    }
    withClientLocks("fmPayableAccount.BindPayments", [&] {
        pblMain_->execProc("LOCK_CLIENT_ID", {client, kind});
        std::unique_ptr<TfmPayment> dialog(framework::TDlgBaseForm::CreateDlg<TfmPayment>(
            this, GetSession(), GetShema(), false, 0));
        if (!dialog->open(account, ds.fieldByName("AMOUNT").asFloat(),
                          ds.fieldByName("AMOUNT_OF_PAYAMENT").asFloat(), client, kind,
                          ds.fieldByName("CURRENCY_ID").value())) {
            core::ShowTranslatedMessageBox(textbank::text(texts::rstrPblNoPayments),
                                           textbank::text(texts::rstrPblError));
            return;
        }
        db::Transaction editing(*GetSession());
        if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
        editing.commit();
        refreshOn(ds, "PAYABLE_ID", account);
    });
}

// ---- client groups: each change commits with its action ------------------------------------

void TfmPayableAccount::editGroup(bool editing) {
    data::DataSet& groups = groups_->query();
    std::unique_ptr<TfmClientGroupWizard> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmClientGroupWizard>(this, GetSession(), GetShema(),
                                                                 false, 0));
    ClientGroupFields fields;
    core::Variant id;
    if (editing) {
        if (!groups.active() || groups.isEmpty()) return;
        id = groups.fieldByName("CLIENT_GROUP_ID").value();
        auto number = [&](const char* f, int fallback) {
            const data::Field& field = groups.fieldByName(f);
            return field.isNull() ? fallback : int(field.asInteger());
        };
        fields = {groups.fieldByName("CLIENT_GROUP_NAME").asString(), number("FREQUENCY", 1),
                  number("DURATION", 1), number("QUANTITY_DURATION", 1),
                  groups.fieldByName("DESCRIPTION").asString()};
    }
    dialog->fill(editing, fields);
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    const ClientGroupFields g = dialog->result();
    const std::vector<core::Variant> values = {g.name, double(g.frequency), double(g.duration),
                                               double(g.quantity), g.description};
    if (editing) {
        std::vector<core::Variant> withId = {id.toDouble()};
        withId.insert(withId.end(), values.begin(), values.end());
        pblMain_->execProc("CLIENT_GROUP_UPDATING", withId);
    } else {
        id = pblMain_->execFunc("CLIENT_GROUP_CREATION", values).toInt64();
    }
    refreshOn(groups, "CLIENT_GROUP_ID", id);
    showGroupInfo();
}

// The clients of the current group, marked as members: the dialog's OK writes the differences,
// committed with this action.
void TfmPayableAccount::editMembers() {
    data::DataSet& groups = groups_->query();
    if (!canEditGroups_ || !groups.active() || groups.isEmpty()) return;
    const core::Variant id = groups.fieldByName("CLIENT_GROUP_ID").value();
    std::unique_ptr<TfmClientsOfGroup> dialog(framework::TDlgBaseForm::CreateDlg<TfmClientsOfGroup>(
        this, GetSession(), GetShema(), false, 0));
    dialog->open(id.toInt64(), groups.fieldByName("CLIENT_GROUP_NAME").asString());
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    refreshOn(groups, "CLIENT_GROUP_ID", id);
    members_->query().refresh();
    freeClientsExist_ = pblMain_->execFunc("GET_FREE_COUNT_CLNT").toInt64() == 1;
    showGroupInfo();
}

// The services and the module's settings: the services' changes are kept with this action
// however the dialog closes; the database's settings are written after OK.
void TfmPayableAccount::serviceSettings() {
    std::unique_ptr<TfmService> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmService>(this, GetSession(), GetShema(), false, 0));
    dialog->SetServicesRight(canEditServices_);
    if (!dialog->open(ServiceChoice{})) {
        core::ShowTranslatedMessageBox(textbank::text(texts::rstrPblWzNoServices),
                                       textbank::text(texts::rstrPblError));
        return;
    }
    dialog->showSettings();
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    dialog->writeSettings();
}

void TfmPayableAccount::groupAction(const textbank::NamedText& question, bool withMember,
                                    const char* routine, bool byMember) {
    data::DataSet& groups = groups_->query();
    data::DataSet& members = members_->query();
    if (!groups.active() || groups.isEmpty()) return;
    if (withMember && (!members.active() || members.isEmpty())) return;
    const core::Variant id = groups.fieldByName("CLIENT_GROUP_ID").value();
    const std::string name = groups.fieldByName("CLIENT_GROUP_NAME").asString();
    const std::string text =
        withMember
            ? textbank::format(question, {members.fieldByName("CLIENT_NAME").asString(), name})
            : textbank::format(question, {name});
    if (!Confirm(text)) return;
    if (byMember)
        pblMain_->execProc(routine, {members.fieldByName("CLIENT_ID").value().toDouble(),
                                     members.fieldByName("CLIENT_STATUS").value().toDouble()});
    else
        pblMain_->execProc(routine, {id.toDouble()});
    refreshOn(groups, "CLIENT_GROUP_ID", id);
    members.refresh();
    freeClientsExist_ = pblMain_->execFunc("GET_FREE_COUNT_CLNT").toInt64() == 1;
    showGroupInfo();
}

}  // namespace prepaybill
