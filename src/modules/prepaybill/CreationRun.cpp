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

#include "widgets/ControlFunctions.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "settings/LocalSettings.h"

#include "core/FileNames.h"

#include "data/Field.h"
#include "db/Package.h"
#include "db/Session.h"

namespace prepaybill {

framework::ReportRef TfmPayableAccount::FormReport(const framework::TRepCaptionItem& item) {
    if (item.PageIndex != kCreateAccounts && item.PageIndex != kInvoice &&
        item.PageIndex != kWaybill)
        return ReportWindow::FormReport(item);
    // The window makes these reports itself: no report object, and no "not made" line for them.
    FSuppressNotCreated = true;
    std::string result;
    if (item.PageIndex == kCreateAccounts)
        withClientLocks("fmPayableAccount.CreateAccounts", [&] { result = createAccounts(); });
    else
        withClientLocks("fmPayableAccount.ExcelViewPayable", [&] { result = documentRun(item); });
    if (!result.empty()) {
        framework::TRepCaptionItem line = item;
        AddResultLine(FGeneralLines, line, result);
    }
    return {};
}

// The marked clients of the clients page, or every client of each marked group.
std::vector<TfmPayableAccount::RunClient> TfmPayableAccount::runClients() {
    std::vector<RunClient> clients;
    auto add = [&clients](const data::DataSet& ds, int row) {
        auto value = [&](const char* f) { return ds.valueAt(row, ds.fieldByName(f).index()); };
        const core::Variant buyer = value("ID_FIRM_BUYER");
        clients.push_back({value("CLIENT_ID").toInt64(), value("CLIENT_STATUS").toInt64(),
                           buyer.isNull() ? 0 : buyer.toInt64(),
                           value("CLC_CLIENT_NAME").toString()});
    };
    if (payMode_ == TPayMode::mGrpCln) {
        const data::DataSet& groups = groups_->query();
        const data::Field& mark = groups.fieldByName(framework::kRCheckField);
        for (int g = 0; g < groups.recordCount(); ++g) {
            if (groups.valueAt(g, mark.index()).toString() != "+") continue;
            const db::RowSet members = GetSession()->fetch(
                "SELECT CLIENT_ID, CLIENT_STATUS, ID_FIRM_BUYER, '[' || CLIENT_ID || '] ' || "
                "CLIENT_NAME AS CLC_CLIENT_NAME FROM " +
                    GetShema() +
                    ".V_ZOLV_PBL_CLIENT_GROUP_LOCK WHERE CLIENT_GROUP_ID = :G ORDER BY "
                    "CLIENT_ID, CLIENT_STATUS",
                {{"G", groups.valueAt(g, groups.fieldByName("CLIENT_GROUP_ID").index())}});
            for (std::size_t r = 0; r < members.size(); ++r) {
                const core::Variant buyer = members.value(r, "ID_FIRM_BUYER");
                clients.push_back({members.value(r, "CLIENT_ID").toInt64(),
                                   members.value(r, "CLIENT_STATUS").toInt64(),
                                   buyer.isNull() ? 0 : buyer.toInt64(),
                                   members.value(r, "CLC_CLIENT_NAME").toString()});
            }
        }
        return clients;
    }
    if (std::unique_ptr<data::DataSet> rows = ReportWindow::reportRows())
        for (int row = 0; row < rows->recordCount(); ++row) add(*rows, row);
    return clients;
}

std::string TfmPayableAccount::makeAccountDocument(const core::Variant& account, int type) {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    TdmexlReportGenerate document(*GetSession(), GetShema(), account, 0, type,
                                  ReadDocumentSettings(formSettings(), GetShema()));
    document.RestoreDocument();
    const std::string folder = module() ? module()->folder() : std::string();
    const int copies = frame.AutoPrint() ? frame.Copies() : 0;
    const std::string printer = frame.AutoPrint() ? frame.PrinterName().toStdString() : "";
    if (ReportSettings1()->GetPreviewMode()) {
        document.Build(folder, {}, copies, printer);
        return {};
    }
    const reportengine::TEXLReportField* number = document.Dictionary().FindField("payable_number");
    std::string target = frame.FldrSavingRep().toStdString();
    if (target.empty()) {
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        target = widgets::DocumentFolder(local, {}, false, 0).toStdString();
    }
    return document.Build(
        folder,
        target +
            core::ReplaceInvalidPathChars(
                "счет_№_" + (number ? number->ValueAsString : std::string()), false) +
            ".xlsx",
        copies, printer);
}

std::string TfmPayableAccount::createAccounts() {
    const std::vector<RunClient> clients = runClients();
    if (clients.empty()) return textbank::text(textbank::rstrNoDataOnReps);
    const NumberAffixes affixes = ReadNumberAffixes(formSettings(), GetShema());
    std::unique_ptr<TfmPayableWizard> wizard(framework::TDlgBaseForm::CreateDlg<TfmPayableWizard>(
        this, GetSession(), GetShema(), false, 0));
    wizard->SetServicesRight(canEditServices_);
    wizard->SetAffixes(affixes);
    const core::DateTime today = widgets::GetDBCurrDate(*GetSession());
    wizard->SetPayableDate(today);
    const auto [monthBegin, monthEnd] = widgets::periodHolding(today, widgets::TPeriod::prMonth);
    wizard->SetPeriod(monthBegin, monthEnd);
    wizard->SetEditing(false, 0);
    wizard->SetPayableId(core::Variant());
    wizard->SetClientId(0);
    wizard->SetCurrencyId(1);
    wizard->SetServiceId(pblMain_->execFunc("DEFAULT_SERVICE").toInt64());
    wizard->SetGroupMode(true);
    wizard->SetAccountType(TfmPayableWizard::kForPeriod);
    if (wizard->ShowModal() != framework::TDlgBaseForm::kResultOk) return {};

    const int type = wizard->GetAccountType();
    const bool byPeriod =
        type == TfmPayableWizard::kForPeriod || type == TfmPayableWizard::kByContract;
    const auto [begin, end] = wizard->GetPeriod();
    std::int64_t number = wizard->CaptionNumber();
    std::string created, noData, wrongPeriod, locked, saved;
    core::Variant last;
    for (const RunClient& c : clients) {
        const std::string name = " " + c.caption;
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
            if (hit == -1 || hit == 0) {
                noData += name + "\n";
                continue;
            }
        }
        // One client's account is its own unit of work: kept with a sum, else undone whole.
        db::Transaction account(*GetSession());
        pblMain_->execProc("LOCK_CLIENT_ID", {double(c.id), double(c.kind)});
        wizard->SetClient(c.id, int(c.kind), c.firmBuyer, c.caption);
        const core::Variant id = pblMain_->execFunc(
            "PAYABLE_CREATION", {core::Variant(), c.kind, core::Variant(), core::Variant(),
                                 core::Variant(), 1, core::Variant(), affixes.prefix,
                                 affixes.suffix, affixes.prefDivider, affixes.suffDivider});
        wizard->SetPayableId(id);
        wizard->SetCaptionNumber(number);
        wizard->WriteAccount();
        if (storeDocument(id, type) < 1) {
            noData += name + "\n";
            continue;
        }
        account.commit();
        created += " " + std::to_string(number) + " (" + c.caption + ")\n";
        const std::string file = makeAccountDocument(id, type);
        if (!file.empty()) saved += " " + file + "\n";
        ++number;
        last = id;
    }
    data::DataSet& accounts = accounts_->query();
    if (accounts.active()) {
        accounts.refresh();
        if (!last.isNull()) accounts.locate("PAYABLE_ID", {last});
    }
    std::string result;
    const std::pair<const textbank::NamedText*, const std::string*> lists[] = {
        {&texts::rstrPblRunCreated, &created},
        {&texts::rstrPblRunNoData, &noData},
        {&texts::rstrPblRunWrongPeriod, &wrongPeriod},
        {&texts::rstrPblRunLocked, &locked},
        {&texts::rstrPblRunSaved, &saved}};
    for (auto [header, lines] : lists)
        if (!lines->empty()) result += "\n" + textbank::text(*header) + "\n" + *lines;
    return result;
}

}  // namespace prepaybill
