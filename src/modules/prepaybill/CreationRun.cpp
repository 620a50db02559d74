// The report "Создание счета": one account for each marked client, or for each client of the
// marked groups, with the choices of the account wizard in group mode. Each account is kept
// with its own commit only when it has a sum; caption numbers follow on without gaps; clients
// held by another session, with a period that meets another account's, or without data are
// listed and passed over.

#include "Catalogue.h"
#include "PayableDocument.h"
#include "PayableWizard.h"
#include "PrepaybillTexts.h"
#include "TfmPayableAccount.h"

#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/TFilesForEMail.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "settings/LocalSettings.h"

#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include "data/Field.h"
#include "db/Package.h"
#include "db/Session.h"

#include <algorithm>
#include <filesystem>

namespace prepaybill {

// Three page indexes are handled here and any other goes to the base class. The outcome of these
// three travels only through AddResultLine, since the returned reference is empty in both
// branches.
framework::ReportRef TfmPayableAccount::FormReport(const framework::TRepCaptionItem& item) {
    if (item.PageIndex != kCreateAccounts && item.PageIndex != kInvoice &&
        item.PageIndex != kWaybill)
        return ReportWindow::FormReport(item);
    // The window makes these reports itself: no report object, and no "not made" line for them.
    FSuppressNotCreated = true;
    std::string result;
    if (item.PageIndex == kCreateAccounts) {
        std::vector<std::string> noAddress, notSaved;
        // The result text and the two lists live outside the lambda, so what createAccounts
        // gathered is still at hand for the lines added after the locked call returns.
        withClientLocks("fmPayableAccount.CreateAccounts",
                        [&] { result = createAccounts(noAddress, notSaved); });
        refuseWithoutAddress(item, noAddress);
        for (const std::string& file : notSaved) {
            framework::TRepCaptionItem line = item;
            AddResultLine(FNotSavedLines, line, file);
        }
    } else {
        withClientLocks("fmPayableAccount.ExcelViewPayable", [&] { result = documentRun(item); });
    }
    // An empty result adds no line. That is the case when the wizard was not confirmed, or when
    // documents were only shown and there was nothing to list.
    if (!result.empty()) {
        framework::TRepCaptionItem line = item;
        AddResultLine(FGeneralLines, line, result);
    }
    return {};
}

// The marked clients of the clients page, or every client of each marked group.
std::vector<TfmPayableAccount::RunClient> TfmPayableAccount::runClients() {
    std::vector<RunClient> clients;
    // Reads a row by its index and so leaves the data set's cursor where it is. A NULL firm
    // becomes 0 and a NULL address an empty string, which makeAccountDocument takes as no address.
    auto add = [&clients](const data::DataSet& ds, int row) {
        auto value = [&](const char* f) { return ds.valueAt(row, ds.fieldByName(f).index()); };
        const core::Variant buyer = value("ID_FIRM_BUYER");
        const core::Variant email = value("E_MAIL");
        clients.push_back({value("CLIENT_ID").toInt64(), value("CLIENT_STATUS").toInt64(),
                           buyer.isNull() ? 0 : buyer.toInt64(),
                           value("CLC_CLIENT_NAME").toString(),
                           email.isNull() ? std::string() : core::trim(email.toString())});
    };
    // A run per record or of the current record bills the current client (group) only.
    const bool one = IsReportPerRecord() || ReportSettings1()->frame()->UseCurrentRecord();
    if (payMode_ == TPayMode::mGrpCln) {
        const data::DataSet& groups = groups_->query();
        const data::Field& mark = groups.fieldByName(framework::kRCheckField);
        for (int g = 0; g < groups.recordCount(); ++g) {
            // recNo counts from 1 and g from 0, hence the minus one: with the third group current,
            // only g = 2 passes. In that case the "+" marks are not looked at.
            if (one ? g != groups.recNo() - 1 : groups.valueAt(g, mark.index()).toString() != "+")
                continue;
            // The caption is put together in the query, so client 15 named Alfa reads "[15] Alfa".
            // The rows supply the same five values that add takes from the clients page.
            const db::RowSet members = GetSession()->fetch(
                "SELECT CLIENT_ID, CLIENT_STATUS, ID_FIRM_BUYER, E_MAIL, '[' || CLIENT_ID || "
                "'] ' || CLIENT_NAME AS CLC_CLIENT_NAME FROM " +
                    GetShema() +
                    ".V_ZOLV_PBL_CLIENT_GROUP_LOCK WHERE CLIENT_GROUP_ID = :G ORDER BY "
                    "CLIENT_ID, CLIENT_STATUS",
                {{"G", groups.valueAt(g, groups.fieldByName("CLIENT_GROUP_ID").index())}});
            for (std::size_t r = 0; r < members.size(); ++r) {
                const core::Variant buyer = members.value(r, "ID_FIRM_BUYER");
                const core::Variant email = members.value(r, "E_MAIL");
                clients.push_back({members.value(r, "CLIENT_ID").toInt64(),
                                   members.value(r, "CLIENT_STATUS").toInt64(),
                                   buyer.isNull() ? 0 : buyer.toInt64(),
                                   members.value(r, "CLC_CLIENT_NAME").toString(),
                                   email.isNull() ? std::string() : core::trim(email.toString())});
            }
        }
        return clients;
    }
    // If the current record is asked for but the page has no open, filled data set, control falls
    // through to the report rows below.
    if (data::DataSet* ds = CurrentDataSet(); one && ds && ds->active() && !ds->isEmpty()) {
        add(*ds, ds->recNo() - 1);
        return clients;
    }
    // With no row set the list stays empty, and createAccounts answers that with its "no data"
    // text.
    if (std::unique_ptr<data::DataSet> rows = ReportWindow::reportRows())
        for (int row = 0; row < rows->recordCount(); ++row) add(*rows, row);
    return clients;
}

// Returns the path of the written file for the run's list of saved files, or an empty string when
// there is none to list: a preview, a missing address or a folder that could not be made.
// createAccounts calls it after the commit, so none of these early returns undoes the account.
std::string TfmPayableAccount::makeAccountDocument(const core::Variant& account, int type,
                                                   const RunClient& client,
                                                   std::vector<std::string>& noAddress,
                                                   std::vector<std::string>& notSaved) {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    const bool byMail = frame.Mode() == widgets::TRepMode::rmdByEmail;
    // An address chosen for the whole run takes precedence over the client's own. Outside the
    // e-mail mode the address stays empty and is not used.
    const std::string address =
        byMail ? (frame.UseCurrentAddress() ? core::trim(frame.CurrentEmail().toStdString())
                                            : client.email)
               : std::string();
    if (byMail && address.empty()) {
        // The caption is searched for first, so a client is named once even if this point is
        // reached for it several times.
        if (std::find(noAddress.begin(), noAddress.end(), client.caption) == noAddress.end())
            noAddress.push_back(client.caption);
        return {};
    }
    TdmexlReportGenerate document(*GetSession(), GetShema(), account, 0, type,
                                  ReadDocumentSettings(formSettings(), GetShema()));
    document.RestoreDocument();
    const std::string folder = module() ? module()->folder() : std::string();
    const int copies = frame.AutoPrint() ? frame.Copies() : 0;
    const std::string printer = frame.AutoPrint() ? frame.PrinterName().toStdString() : "";
    // A preview passes an empty file name and returns before any folder or name is worked out;
    // copies and printer still apply.
    if (ReportSettings1()->GetPreviewMode()) {
        document.Build(folder, {}, copies, printer);
        return {};
    }
    const reportengine::TEXLReportField* number = document.Dictionary().FindField("payable_number");
    std::string target = (byMail ? frame.FldrSendRep() : frame.FldrSavingRep()).toStdString();
    // The workstation's document folder stands in only for an empty saving folder. In the e-mail
    // mode the send folder is taken as it is.
    if (target.empty() && !byMail) {
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        target = widgets::DocumentFolder(local, {}, false, 0).toStdString();
    }
    // The parts are joined as plain text, so the slash has to be there first. Send folder "/out"
    // on 5 March 2024 gives "/out/", then the address folder, then "2024-03-05/".
    if (!target.empty() && target.back() != '/') target += '/';
    if (byMail)
        target += MailFolderName(address) + "/" +
                  core::FormatDateTime("yyyy-mm-dd", core::DateTime::today(),
                                       core::FormatSettings::system()) +
                  "/";
    // Only the name goes through the character replacement, because the slashes in target must
    // survive. Without a payable_number field the name is just the fixed beginning and the
    // extension.
    std::string file = target +
                       core::ReplaceInvalidPathChars(
                           "счет_№_" + (number ? number->ValueAsString : std::string()), false) +
                       ".xlsx";
    if (frame.IsNewFileName()) file = core::UniqueFileName(file);
    // The address and day folders may not exist yet, so they are made before Build writes there.
    // On failure the entry has the form file<reason>, and FormReport turns it into a "not saved"
    // line.
    if (byMail && !ForceFolder(std::filesystem::path(file).parent_path().string())) {
        notSaved.push_back(file + "<" +
                           textbank::format(textbank::rstr_fmt_Reason,
                                            {textbank::text(textbank::rstrErrorOfFldrCreation)}) +
                           ">");
        return {};
    }
    const std::string written = document.Build(folder, file, copies, printer);
    // The file is queued under the same folder name that was used in its path, and only if Build
    // reports a written file.
    if (byMail && !written.empty()) FilesForEMail().AddFile(MailFolderName(address), written);
    return written;
}

void TfmPayableAccount::refuseWithoutAddress(const framework::TRepCaptionItem& item,
                                             const std::vector<std::string>& clients) {
    if (clients.empty()) return;
    framework::TRepCaptionItem line = item;
    // The text is cleared on the copy and then filled with the names, so the run gives one refused
    // line such as "Alfa, Beta" and the caller's item stays unchanged.
    line.RecordText.clear();
    for (const std::string& name : clients)
        line.RecordText += (line.RecordText.empty() ? "" : ", ") + name;
    AddResultLine(FRefusedLines, line, textbank::text(textbank::rstrNoEMail));
}

std::string TfmPayableAccount::createAccounts(std::vector<std::string>& noAddress,
                                              std::vector<std::string>& notSaved) {
    const std::vector<RunClient> clients = runClients();
    // Checked before the wizard is created, so nobody is asked for choices that would apply to no
    // client.
    if (clients.empty()) return textbank::text(textbank::rstrNoDataOnReps);
    const NumberAffixes affixes = ReadNumberAffixes(formSettings(), GetShema());
    // The wizard is asked on the run's first forming; a run that forms the report per record
    // bills each later record with the same choices, the caption numbers going on.
    if (!batchWizard_) {
        // The wizard is kept in a member because FormReport may come here once per record.
        // BeforeRunReports drops it, which makes the next run ask again.
        batchWizard_.reset(framework::TDlgBaseForm::CreateDlg<TfmPayableWizard>(
            this, GetSession(), GetShema(), false, 0));
        TfmPayableWizard* w = batchWizard_.get();
        w->SetServicesRight(canEditServices_);
        w->SetAffixes(affixes);
        const core::DateTime today = widgets::GetDBCurrDate(*GetSession());
        w->SetPayableDate(today);
        // The period offered is the month that holds the database's current date, not the
        // workstation's.
        const auto [monthBegin, monthEnd] =
            widgets::periodHolding(today, widgets::TPeriod::prMonth);
        w->SetPeriod(monthBegin, monthEnd);
        w->SetEditing(false, 0);
        w->SetPayableId(core::Variant());
        w->SetClientId(0);
        w->SetCurrencyId(1);
        w->SetServiceId(pblMain_->execFunc("DEFAULT_SERVICE").toInt64());
        w->SetGroupMode(true);
        w->SetAccountType(TfmPayableWizard::kForPeriod);
        // The answer is stored beside the wizard. After a cancel, later records of the same run
        // return empty at once without a second dialog.
        batchOk_ = w->ShowModal() == framework::TDlgBaseForm::kResultOk;
        batchNumber_ = w->CaptionNumber();
    }
    if (!batchOk_) return {};
    TfmPayableWizard* wizard = batchWizard_.get();
    // The affixes are read anew on each call, so a wizard kept from an earlier record has to be
    // given them again.
    wizard->SetAffixes(affixes);

    const int type = wizard->GetAccountType();
    // The two period checks in the loop apply to these account types only; for other types a
    // client goes straight on to the creation.
    const bool byPeriod =
        type == TfmPayableWizard::kForPeriod || type == TfmPayableWizard::kByContract;
    const auto [begin, end] = wizard->GetPeriod();
    std::int64_t number = batchNumber_;
    std::string created, noData, wrongPeriod, locked, saved;
    core::Variant last;
    for (const RunClient& c : clients) {
        const std::string name = " " + c.caption;
        // Asked before the transaction opens and before the client is locked, so a held client
        // costs no number and leaves nothing to undo.
        if (clientBusy(double(c.id), double(c.kind))) {
            locked += name + "\n";
            continue;
        }
        if (byPeriod) {
            if (pblMain_->execFunc("CHEKING_DATE", {begin, end, double(c.id), c.kind, 0.0})
                    .toInt64() != 0) {
                wrongPeriod += name + "\n";
                continue;
            }
            const std::int64_t hit =
                pblMain_->execFunc("HIT_TEST_TRN", {double(c.id), c.kind, begin, end, 0.0})
                    .toInt64();
            // Both -1 and 0 count as no data; any other answer lets the account be made.
            if (hit == -1 || hit == 0) {
                noData += name + "\n";
                continue;
            }
        }
        // One client's account is its own unit of work: kept with a sum, else undone whole.
        db::Transaction account(*GetSession());
        pblMain_->execProc("LOCK_CLIENT_ID", {double(c.id), double(c.kind)});
        wizard->SetClient(c.id, int(c.kind), c.firmBuyer, c.caption);
        // The new id must be given to the wizard before WriteAccount, as must the client and the
        // number, since WriteAccount gets no arguments and storeDocument then works on the same
        // id.
        const core::Variant id = pblMain_->execFunc(
            "PAYABLE_CREATION", {core::Variant(), c.kind, core::Variant(), core::Variant(),
                                 core::Variant(), 1, core::Variant(), affixes.prefix,
                                 affixes.suffix, affixes.prefDivider, affixes.suffDivider});
        wizard->SetPayableId(id);
        wizard->SetCaptionNumber(number);
        wizard->WriteAccount();
        // Leaving the loop body here skips the commit, and the number is not advanced. Starting at
        // 10 with clients A, B and C, where B has no sum, A gets 10 and C gets 11.
        if (storeDocument(id, type) < 1) {
            noData += name + "\n";
            continue;
        }
        // The commit comes before the document is made, so trouble with a file or a printer cannot
        // take back a stored account.
        account.commit();
        created += " " + std::to_string(number) + " (" + c.caption + ")\n";
        const std::string file = makeAccountDocument(id, type, c, noAddress, notSaved);
        if (!file.empty()) saved += " " + file + "\n";
        ++number;
        last = id;
    }
    // Hands the next free number to the next record's call, which starts from it instead of the
    // number read from the wizard.
    batchNumber_ = number;
    data::DataSet& accounts = accounts_->query();
    if (accounts.active()) {
        accounts.refresh();
        // Puts the list on the last account made. When none was made, last is still null and no
        // row is looked up.
        if (!last.isNull()) accounts.locate("PAYABLE_ID", {last});
    }
    std::string result;
    const std::pair<const textbank::NamedText*, const std::string*> lists[] = {
        {&texts::rstrPblRunCreated, &created},
        {&texts::rstrPblRunNoData, &noData},
        {&texts::rstrPblRunWrongPeriod, &wrongPeriod},
        {&texts::rstrPblRunLocked, &locked},
        {&texts::rstrPblRunSaved, &saved}};
    // Headings appear only over lists that have lines, in the order of the table above. If every
    // list is empty the result is empty too, and FormReport adds no line.
    for (auto [header, lines] : lists)
        if (!lines->empty()) result += "\n" + textbank::text(*header) + "\n" + *lines;
    return result;
}

}  // namespace prepaybill
