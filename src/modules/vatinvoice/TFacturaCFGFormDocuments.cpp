// The additional documents of a created invoice: the documents whose boxes are ticked on the
// first tab, each made by Invoicekit from the invoice's data and saved beside it in the folder
// of its kind, inside the invoice's unit of work.

#include "AgentReportDecoding.h"
#include "DecodingReport.h"
#include "InvoiceDataModule.h"
#include "RunState.h"
#include "SaleBookPage.h"
#include "TFacturaCFGForm.h"
#include "VatinvoiceTexts.h"

#include "invoicekit/client/CheckedDocuments.h"
#include "invoicekit/client/InvoicekitInt.h"

#include "framework/DialogkitInt.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TScrollDateTime.h"

#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "data/MemTable.h"
#include "db/Package.h"
#include "db/Session.h"
#include "db/StoredProc.h"
#include "ini/LocalFolders.h"

#include "core/Error.h"

#include <QCheckBox>
#include <QComboBox>

namespace vatinvoice {

namespace {

// The document boxes of the first tab, in the order of documentBoxes_.
enum DocumentBoxIndex {
    // The values start at 0 and serve as unchecked subscripts of documentBoxes_ in the `ticked`
    // lambdas below, so a box added to that vector needs its enumerator at the same position.
    kBoxNakl,
    kBoxKazakh,
    kBoxAccount,
    kBoxAgent,
    kBoxUkr,
    kBoxIssue,
    kBoxAcceptance,
    kBoxAcceptance2,
    kBoxActSale
};

}  // namespace

// Hands over the session, the invoice's parameters and the period before ExportData copies the
// invoice's data across. It stops short of Build, so a caller can still set a later period, a
// second session or a title first. Being a template defined here, it can be instantiated
// implicitly only in this source file.
template <class Interface>
void TFacturaCFGForm::fillFromInvoice(invoicekit::DocumentRef<Interface>& doc, TFacturaDM& dm,
                                      std::optional<core::DateTime> periodBegin,
                                      std::optional<core::DateTime> periodEnd) {
    IFactura& invoice = *dm.document();
    doc->SetParamSession(GetSession(), GetShema().c_str());
    doc->SetFactParams(invoice.GetFactParams());
    doc->SetFirmParams(invoice.GetFirmParams());
    // Only the start is tested before both are dereferenced, so the two dates must be given
    // together or both left out.
    if (periodBegin) doc->SetPeriod(*periodBegin, *periodEnd);
    dm.ExportData(doc.get());
}

// Uses the same sequence as the `show` lambda of ShowAdditionalDocuments, but stands alone because
// a prepayment preview has just this one document. When the interface cannot be obtained it
// returns without showing anything.
void TFacturaCFGForm::ShowPrepaymentInvoice(TFacturaDM& dm) {
    invoicekit::DocumentRef<IPrepaymentInvoice> doc;
    if (!invoicekit::GetCheckedPrepaymentInvoiceInterface(doc)) return;
    fillFromInvoice(doc, dm, std::nullopt, std::nullopt);
    doc->SetSession(GetSession());
    doc->SetSchema(GetShema().c_str());
    doc->Build();
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    // 8 is the document kind of the advance-payment invoice, the same number its row in
    // runDocuments carries, so previews and create runs share one copies setting.
    if (chkAutoPrint_->isChecked()) doc->Print(local.GetNumCopies(8));
    // Shown as document 1 of 1, which agrees with PreviewDocumentCount answering 1 while the
    // prepayment box is ticked.
    doc->ExecuteEx(1, 1);
}

// Callers address the rows by position, not by kind: SaveAdditionalDocuments uses 0 to 10,
// SaveDecoding 11 and SaveCheckAct 12 and 13. The same position selects the result list in
// run_->documents. A row inserted or moved therefore shifts both, and the literal indices have to
// follow. For example, position 6 is kind 15, while position 12 happens to be kind 12 as well.
const std::vector<TFacturaCFGForm::RunDocument>& TFacturaCFGForm::runDocuments() {
    // The table is built once, on the first call. It keeps pointers to the named texts, and the
    // file name's word is looked up from them at each save.
    static const std::vector<RunDocument> documents = {
        {1, &texts::rstr_Bill, "", &texts::rstr_SavingInvoice1OnHDD},
        {5, &texts::rstr_nakl_ukr, "", &texts::rstr_SavingInvoiceUKROnHDD},
        {8, &texts::rstr_abr_invoice_avans, "", &texts::rstr_SavingPrepInvoiceOnHDD},
        {6, &texts::rstr_invoice_kazakh, "", &texts::rstr_SavingInvoiceKZOnHDD},
        {7, &texts::rstr_zarn_invoice, "", &texts::rstr_SavingZarnInvoiceOnHDD},
        {9, &texts::rstr_acceptance_rep, "", &texts::rstr_SavingAcceptanceRepOnHDD},
        {15, &texts::rstr_acceptance_rep, "_2_", &texts::rstr_SavingAcceptanceRep2OnHDD},
        {2, &texts::rstr_InvoceSml, "", &texts::rstr_SavingInvoiceFrontMoneyOnHDD},
        {3, &texts::rstr_agent_, "", &texts::rstr_SavingReportOfAgents},
        {13, &texts::rstr_ActSale_rep, "", &texts::rstr_SavingActSaleOnHDD},
        {16, &texts::rstr_abr_invoice_commission, "", &texts::rstr_SavingCommissionOnHDD},
        {4, &texts::rstr_decoding_, "", &texts::rstr_SavingDecodingsOnHDD},
        {12, &texts::rstr_checkact_rep, "", &texts::rstr_SavingCheckActsOnHDD},
        {14, &texts::rstr_checkact2_rep, "", &texts::rstr_SavingCheckActs2OnHDD},
    };
    return documents;
}

// Each ticked box leads to one call of the `make` lambda, which builds, prints and saves the
// document and appends its file to run_->documents. A document that cannot be obtained, or that
// needs lines and has none, is passed over silently; a failed save throws and ends the whole
// sequence, so the documents after it are not made.
void TFacturaCFGForm::SaveAdditionalDocuments(TFacturaDM& dm, const std::string& fileName) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const core::DateTime invoiceBegin = dm.DateBegin(), invoiceEnd = dm.DateEnd();
    // The waybill is left out when this is 0 and the acceptance acts when it is 1; with another
    // value neither test holds a document back.
    const int pass = run_->srvOrGoods;
    // One document: made by `get`, given the invoice's parameters and data, its period where
    // it prints one, then built and saved; `needsLines`: saved only with transaction lines.
    // The issue statement takes its period before the invoice's data, the others after.
    auto make = [&]<class Interface>(std::size_t index, auto get, bool session,
                                     std::optional<core::DateTime> periodBegin,
                                     std::optional<core::DateTime> periodEnd, bool needsLines,
                                     bool typed, bool periodFirst = false) {
        // Two numbers are at work here: `index` picks the row and the result list, while kind.kind
        // picks the folder and the number of copies.
        const RunDocument& kind = runDocuments()[index];
        invoicekit::DocumentRef<Interface> doc;
        if (!get(doc)) return;
        // With periodFirst the dates go in through fillFromInvoice, ahead of ExportData; otherwise
        // empty optionals are passed and the period is set below. The two conditions exclude each
        // other, so SetPeriod runs at most once.
        fillFromInvoice(doc, dm, periodFirst ? periodBegin : std::nullopt,
                        periodFirst ? periodEnd : std::nullopt);
        if (periodBegin && !periodFirst) doc->SetPeriod(*periodBegin, *periodEnd);
        // Interfaces without a SetSession method drop this block at compile time, so one lambda
        // serves both sorts. For those interfaces the `session` argument has no effect.
        if constexpr (requires { doc->SetSession(GetSession()); }) {
            if (session) {
                doc->SetSession(GetSession());
                doc->SetSchema(GetShema().c_str());
            }
        }
        // This is an ordinary `if`, so each Interface used with `make` must have SetIsPrepayment
        // even where `typed` is false. Only the second acceptance act passes true, and it is
        // reached with the prepayment box clear, so it receives 0.
        if (typed) doc->SetIsPrepayment(chkPrepayment_->isChecked() ? 1 : 0);
        doc->Build();
        // The lines are counted after Build and before printing and saving, so a document without
        // lines leaves neither paper nor a file nor an entry in the result list.
        if (needsLines && doc->GetTrnDS()->recordCount() == 0) return;
        // The folder depends on the client's caption, the setting that divides documents by
        // client, and the kind. The file name is appended to it directly below, so the answer has
        // to end with its own separator.
        const QString folder = widgets::DocumentFolder(local, textbank::qs(dm.FLastClientCaption),
                                                       local.GetDivideClient() != 0, kind.kind);
        // For row 6 and a fileName of "12.xls" the name begins with the acceptance word and
        // continues "_2__12.xls"; row 5 has the same word but an empty suffix and gives "_12.xls".
        // The suffix is what keeps the two acceptance acts from sharing a name.
        const std::string target = framework::GetFileName(
            folder.toStdString() + textbank::text(*kind.word) + kind.wordSuffix + "_" + fileName);
        // The commission invoice is printed once.
        if (chkAutoPrint_->isChecked())
            doc->Print(kind.kind == 16 ? 1 : local.GetNumCopies(kind.kind));
        // Save reports the name of the file it wrote through this string; when it stays empty, the
        // requested target is listed instead.
        std::string saved;
        // The commission invoice writes nothing without commission lines.
        const bool written = doc->Save(target.c_str(), saved, true);
        // This test must stay ahead of the throw: for kind 16 an answer of false ends the document
        // quietly, for the other kinds it is an error.
        if (!written && kind.kind == 16) return;
        if (!written)
            throw core::Error(core::ErrorCategory::External,
                              textbank::text(texts::rstr_SaveningFatalError) + ": " + target);
        // Reached only after a successful save, so the list holds files that were written and not
        // those merely attempted.
        run_->documents[index].push_back(saved.empty() ? target : saved);
    };
    auto ticked = [&](int box) { return documentBoxes_[std::size_t(box)]->isChecked(); };
    const std::optional<core::DateTime> none;
    // A prepayment run's invoice is followed by its advance-payment invoice alone.
    if (chkPrepayment_->isChecked()) {
        // Interface appears only inside the lambda's parameter-free parts and cannot be deduced
        // from the arguments, hence the explicit operator() call. The first argument is the row in
        // runDocuments, here 2 for kind 8.
        make.operator()<IPrepaymentInvoice>(2, &invoicekit::GetCheckedPrepaymentInvoiceInterface,
                                            true, none, none, false, false);
        // Leaving here means that ticked document boxes and the commission invoice have no effect
        // on a prepayment run.
        return;
    }
    if (ticked(kBoxNakl) && pass != 0)
        make.operator()<INakladn>(0, &invoicekit::GetCheckedNakladnInterface, true, none, none,
                                  true, false);
    if (ticked(kBoxUkr))
        make.operator()<IInvoiceUkr>(1, &invoicekit::GetCheckedInvoiceUkrInterface, false,
                                     invoiceBegin, invoiceEnd, false, false);
    if (ticked(kBoxKazakh))
        make.operator()<IKazakhInvoice>(3, &invoicekit::GetCheckedKazakhInvoiceInterface, false,
                                        none, none, false, false);
    // The period comes from the window's selector and not from the invoice, unlike the acceptance
    // acts and the agent report here. The last argument, periodFirst, puts it in before the data
    // is exported.
    if (ticked(kBoxIssue))
        make.operator()<IZarnInvoice>(4, &invoicekit::GetCheckedZarnInvoiceInterface, false,
                                      scrdtPeriod_->BeginDate(), scrdtPeriod_->EndDate(), true,
                                      false, true);
    if (ticked(kBoxAcceptance) && pass != 1)
        make.operator()<IAcceptanceRep>(5, &invoicekit::GetCheckedAcceptanceRepInterface, false,
                                        invoiceBegin, invoiceEnd, true, false);
    // The final true is `typed`: this is the one document here that is told whether the run is a
    // prepayment.
    if (ticked(kBoxAcceptance2) && pass != 1)
        make.operator()<IAcceptanceRep2>(6, &invoicekit::GetCheckedAcceptanceRepInterface2, false,
                                         invoiceBegin, invoiceEnd, true, true);
    if (ticked(kBoxAccount))
        make.operator()<IAccount>(7, &invoicekit::GetCheckedAccountInterface, false, none, none,
                                  false, false);
    if (ticked(kBoxAgent))
        make.operator()<IAgent>(8, &invoicekit::GetCheckedAgentInterface, false, invoiceBegin,
                                invoiceEnd, false, false);
    // The year is the one selected on the sales book tab, so that tab's choice affects this
    // document even though its box is on the first tab.
    if (ticked(kBoxActSale)) {
        const std::string year = saleBook_->years->currentText().toStdString();
        // The getter needs the year besides the document, so a lambda adapts it to the
        // one-argument call that `make` expects. Capturing by reference is enough, as `make` calls
        // it before returning.
        make.operator()<IActSale>(
            9,
            [&](invoicekit::DocumentRef<IActSale>& doc) {
                return invoicekit::GetCheckedActSaleInterface(doc, year);
            },
            true, none, none, false, false);
    }
    // The commission invoice, where the settings enable it, for persons and firms.
    if (local.GetCommisEnabled() && source_ != Source::Issuers && source_ != Source::IssuerGroups)
        make.operator()<ICommissionFactura>(10, &invoicekit::GetCheckedCommissionFacturaInterface,
                                            true, none, none, false, false);
}

// Runs the procedure for one client and period and passes its DATASET cursor to decodeAgentReport.
// A client without transactions still yields a result, whose rows the callers count before they
// build a workbook. Both callers in this source file pass -1 as invoiceId.
AgentReportDecoding TFacturaCFGForm::collectDecoding(const core::Variant& clientId,
                                                     const core::Variant& who, core::DateTime start,
                                                     core::DateTime finish, int srvOrGoods,
                                                     double invoiceId) {
    db::StoredProc query(GetSession(), nullptr, "spDecodeAgentReport");
    query.setProcName(GetShema() + ".BGLPACK.GET_DECODE_AGENT_REPORT");
    query.prepare();
    query.param("PID_CLIENT").value = clientId;
    query.param("PWHO").value = who;
    query.param("PDATEOFSTART").value = start;
    query.param("PDATEOFEND").value = finish;
    query.param("PSRV_OR_GOODS").value = std::int64_t(srvOrGoods);
    query.param("P_ID_INVOICE").value = invoiceId;
    query.execute();
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const db::RowSet& rows = query.cursor("DATASET");
    std::string name;
    // The client's name is looked up only when there are rows to put it on, which spares a query
    // for clients without transactions. A missing record or a null name leaves it empty.
    if (!rows.empty()) {
        const db::RowSet inf = paramPack_->execCursor(
            "INF_OF_CLIENT", {clientId, who, core::Variant(std::int64_t(0)), core::Variant()});
        if (!inf.empty() && !inf.value(0, "CLIENT_NAME").isNull())
            name = inf.value(0, "CLIENT_NAME").toString();
    }
    return decodeAgentReport(rows, clientId, name, local.GetShowHolder());
}

// Makes two database calls, one for the issuer and one for the user's name, so callers ask for a
// heading only once they know the decoding has rows. Without an issuer record the issuer's fields
// keep their defaults.
DecodingHeading TFacturaCFGForm::decodingHeading(const std::string& number,
                                                 const std::string& contract, core::DateTime start,
                                                 core::DateTime finish) {
    DecodingHeading heading{
        .factNum = number, .contract = contract, .start = start, .finish = finish};
    const db::RowSet issuer = paramPack_->execCursor("INF_EMITENT", {});
    if (!issuer.empty()) {
        // Turns a null number into 0, so that an issuer record with gaps still gives a usable
        // heading.
        auto whole = [&](const char* field) {
            const core::Variant v = issuer.value(0, field);
            return v.isNull() ? std::int64_t(0) : v.toInt64();
        };
        heading.issuerName = issuer.value(0, "FIRM_NAME").toString();
        heading.issuerNumber = whole("EMITENT");
        heading.mark = int(whole("MARK"));
    }
    db::StoredProc user(GetSession(), nullptr, "spGetUser");
    user.setProcName(GetShema() + ".GET_USER");
    user.prepare();
    user.execute();
    // GET_USER is a function: its answer is read from the parameter named RESULT after execution,
    // not from a cursor.
    heading.userName = user.param("RESULT").value.toString();
    return heading;
}

// Only composes the path below the program folder; whether the workbook exists shows when a
// builder opens it. Decodings and both reconciliation acts take their layout from this one file.
std::string TFacturaCFGForm::documentTemplate() {
    return (ini::LocalFolders::current().program / "ReportTemplates" / "ZIVReportsOC.xls").string();
}

// Collects the buyer's transactions over the invoice's own period and the run's current pass, then
// hands the building to SaveWorkbook. Runs over issuers or issuer groups have no decoding,
// whatever the box says.
void TFacturaCFGForm::SaveDecoding(TFacturaDM& dm, const core::Variant& clientId,
                                   const core::Variant& who, const std::string& fileName) {
    if (!chkDecodeAgent_->isChecked() || source_ == Source::Issuers ||
        source_ == Source::IssuerGroups)
        return;
    AgentReportDecoding decoding =
        collectDecoding(clientId, who, dm.DateBegin(), dm.DateEnd(), run_->srvOrGoods, -1);
    // Returning before the heading is made saves its two database calls and leaves no empty
    // workbook behind.
    if (decoding.rows->recordCount() == 0) return;
    const DecodingHeading heading =
        decodingHeading(dm.FAgentRepNum, dm.FContractText, dm.DateBegin(), dm.DateEnd());
    // 11 is the row of kind 4 in runDocuments. The lambda may capture locals by reference because
    // SaveWorkbook calls it before returning and does not keep it.
    SaveWorkbook(11, dm.FLastClientCaption, fileName, [&](const std::string& target, int copies) {
        return buildDecodingReport(decoding, heading, documentTemplate(), target, copies);
    });
}

// The counterpart of the `make` lambda for workbooks that are not Invoicekit documents. Folder,
// name and result list are found in the same way, but printing is left to `build`, and there is no
// success flag to test: `build` has to throw to report a failure. wordSuffix is not used, which
// suits rows 11 to 13, where it is empty.
void TFacturaCFGForm::SaveWorkbook(
    std::size_t index, const std::string& caption, const std::string& fileName,
    const std::function<std::string(const std::string& target, int copies)>& build) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const RunDocument& kind = runDocuments()[index];
    const QString folder = widgets::DocumentFolder(local, textbank::qs(caption),
                                                   local.GetDivideClient() != 0, kind.kind);
    const std::string target =
        framework::GetFileName(folder.toStdString() + textbank::text(*kind.word) + "_" + fileName);
    // With automatic printing off, 0 copies are passed and the workbook is only saved; otherwise
    // the number set for this kind is used.
    const std::string saved =
        build(target, chkAutoPrint_->isChecked() ? local.GetNumCopies(kind.kind) : 0);
    run_->documents[index].push_back(saved.empty() ? target : saved);
}

// Both reconciliation acts take their request from here, so one set of options governs saved and
// previewed acts alike. The options are read from the settings at each call, and the one name
// given fills both the short and the full client name.
CheckActRequest TFacturaCFGForm::checkActRequest(const core::Variant& clientId,
                                                 const core::Variant& who, const std::string& name,
                                                 const std::string& contract, core::DateTime start,
                                                 core::DateTime finish) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    return {.clientId = clientId,
            .who = who,
            .clientName = name,
            .fullClientName = name,
            .contract = contract,
            .start = start,
            .finish = finish,
            .service = local.GetCheckAct_Service(),
            .notOnlyAccount = local.GetCheckAct_NotOnlyAccount(),
            .useCorr = local.GetCheckAct_UseCorr(),
            .useBadOp = local.GetCheckAct_UseBadOP(),
            .useFcRest = local.GetCheckAct_UseFCRest(),
            .actForm = local.GetCheckAct_UseRepGSM()};
}

// Handles two boxes, each with its own act: the second act is made first, into row 13, then the
// first act into row 12. Each is collected before SaveWorkbook is called, so a buyer without
// movements gets no file.
void TFacturaCFGForm::SaveCheckAct(TFacturaDM& dm, const core::Variant& clientId,
                                   const core::Variant& who, const std::string& fileName) {
    if (source_ == Source::Issuers || source_ == Source::IssuerGroups) return;
    // A term split into goods and services invoices, or by point-of-sale groups, has its acts
    // made by its first invoice only.
    if (dm.FActDocuments.empty()) return;
    if (chkCheckAct2_->isChecked()) {
        CheckAct act =
            collectCheckAct2(*GetSession(), GetShema(), *paramPack_,
                             checkActRequest(clientId, who, dm.FLastClientCaption, dm.FContractText,
                                             dm.DateBegin(), dm.DateEnd()));
        // An `if` and not an early return, because the first act still has to be considered when
        // the second one has no movements.
        if (act.rows->recordCount() > 0)
            SaveWorkbook(13, dm.FLastClientCaption, fileName,
                         [&](const std::string& target, int copies) {
                             return buildCheckAct2(act, *GetSession(), GetShema(), *paramPack_,
                                                   documentTemplate(), target, copies);
                         });
    }
    // Returning is possible here only because nothing follows the first act; anything added below
    // would be skipped along with it.
    if (!chkCheckAct_->isChecked()) return;
    CheckAct act = collectCheckAct(*GetSession(), GetShema(), *paramPack_,
                                   checkActRequest(clientId, who, dm.FLastClientCaption,
                                                   dm.FContractText, dm.DateBegin(), dm.DateEnd()));
    if (act.rows->recordCount() == 0) return;
    SaveWorkbook(12, dm.FLastClientCaption, fileName, [&](const std::string& target, int copies) {
        return buildCheckAct(act, *GetSession(), GetShema(), *paramPack_, documentTemplate(),
                             target, copies);
    });
}

// Goes through the run's buyers one by one, although the preview itself is a single invoice over
// all of them. Nothing is saved or listed: the builders get an empty target where SaveWorkbook
// passes a file name, and run_->documents stays untouched.
void TFacturaCFGForm::ShowSideReports(TFacturaDM& dm) {
    if (source_ == Source::Issuers || source_ == Source::IssuerGroups) return;
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const core::DateTime begin = dm.DateBegin(), end = dm.DateEnd();
    // Takes a document kind, not a row of runDocuments: 4 for decodings, 12 and 14 for the two
    // acts. It follows the same rule as SaveWorkbook, with 0 meaning no printing.
    auto copies = [&](int kind) {
        return chkAutoPrint_->isChecked() ? local.GetNumCopies(kind) : 0;
    };
    for (const Buyer& buyer : run_->buyers) {
        // The procedures are asked about one client at a time, so an entry without an id is passed
        // over.
        if (buyer.id.isNull()) continue;
        // A buyer whose status is not given counts as 1, the value the clients list uses for
        // firms.
        const core::Variant who = buyer.who.isNull() ? core::Variant(std::int64_t(1)) : buyer.who;
        if (chkDecodeAgent_->isChecked()) {
            AgentReportDecoding decoding =
                collectDecoding(buyer.id, who, begin, end, run_->srvOrGoods, -1);
            // The heading is an argument inside the condition, so its queries run only for buyers
            // with transactions. The report number is the preview invoice's, the same for each
            // buyer, while the contract is the buyer's own.
            if (decoding.rows->recordCount() > 0)
                buildDecodingReport(decoding,
                                    decodingHeading(dm.FAgentRepNum, buyer.contract, begin, end),
                                    documentTemplate(), {}, copies(4));
        }
        // Made once per buyer and shared by both acts, so they cover the same client, contract,
        // period and options.
        const CheckActRequest request =
            checkActRequest(buyer.id, who, buyer.caption, buyer.contract, begin, end);
        if (chkCheckAct_->isChecked()) {
            CheckAct act = collectCheckAct(*GetSession(), GetShema(), *paramPack_, request);
            if (act.rows->recordCount() > 0)
                buildCheckAct(act, *GetSession(), GetShema(), *paramPack_, documentTemplate(), {},
                              copies(12));
        }
        if (chkCheckAct2_->isChecked()) {
            CheckAct act = collectCheckAct2(*GetSession(), GetShema(), *paramPack_, request);
            if (act.rows->recordCount() > 0)
                buildCheckAct2(act, *GetSession(), GetShema(), *paramPack_, documentTemplate(), {},
                               copies(14));
        }
    }
}

// Counts the invoice as 1 and adds one for each ticked box: three ticks give 4. The number is
// fixed before any document is built, so it is an upper limit; one that ShowAdditionalDocuments
// leaves out for its pass or for want of lines is still counted.
int TFacturaCFGForm::PreviewDocumentCount() const {
    int count = 1;
    if (!chkPrepayment_->isChecked())
        for (const QCheckBox* box : documentBoxes_) count += box->isChecked() ? 1 : 0;
    return count;
}

// The preview counterpart of SaveAdditionalDocuments: documents are shown with their place among
// `count` and not saved. The acceptance acts and the waybill get a data module of their own
// through `ofPass`, the others use the preview's `dm`.
void TFacturaCFGForm::ShowAdditionalDocuments(TFacturaDM& dm, int count) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const core::DateTime invoiceBegin = dm.DateBegin(), invoiceEnd = dm.DateEnd();
    // The window's period is used for the acceptance acts and the issue statement, the invoice's
    // period for the Ukrainian invoice and the agent report.
    const core::DateTime windowBegin = scrdtPeriod_->BeginDate(),
                         windowEnd = scrdtPeriod_->EndDate();
    const std::optional<core::DateTime> none;
    // The invoice already holds place 1, so the first document shown here becomes 2.
    int index = 1;
    // One document shown after the others: made from `source`'s data (the preview's invoice, or
    // an own one of a single pass), its period where it prints one, built and shown with the next
    // index; `needsLines`: shown only with transaction lines.
    auto show = [&]<class Interface>(int kind, auto get, TFacturaDM& source, bool session,
                                     std::optional<core::DateTime> periodBegin,
                                     std::optional<core::DateTime> periodEnd, bool periodFirst,
                                     bool needsLines, const textbank::NamedText* title) {
        invoicekit::DocumentRef<Interface> doc;
        if (!get(doc)) return;
        fillFromInvoice(doc, source, periodFirst ? periodBegin : none,
                        periodFirst ? periodEnd : none);
        if (periodBegin && !periodFirst) doc->SetPeriod(*periodBegin, *periodEnd);
        if constexpr (requires { doc->SetSession(GetSession()); }) {
            if (session) {
                doc->SetSession(GetSession());
                doc->SetSchema(GetShema().c_str());
            }
        }
        // An ordinary `if`, so each Interface used with `show` needs SetTitle; a null title leaves
        // the document's own heading alone.
        if (title) doc->SetTitle(textbank::text(*title).c_str());
        doc->Build();
        if (needsLines && doc->GetTrnDS()->recordCount() == 0) return;
        // `kind` is the document kind itself here, whereas `make` takes a row number: the second
        // acceptance act is 15 in this function and 6 in SaveAdditionalDocuments.
        if (chkAutoPrint_->isChecked()) doc->Print(local.GetNumCopies(kind));
        // The index grows only after the check for lines, so a document left out takes no place:
        // if the first act has no lines, the next document shown is still number 2.
        doc->ExecuteEx(++index, count);
    };
    // The acts of acceptance and the waybill are made from an invoice of their own pass over the
    // same buyers; the run's pass comes back afterwards.
    auto ofPass = [&](int pass, auto&& use) {
        const int runPass = run_->srvOrGoods;
        run_->srvOrGoods = pass;
        TFacturaDM* own = nullptr;
        // The destructor puts the pass back and frees the data module on each way out, including a
        // failed creation or an exception. It holds `own` by reference, because the pointer is
        // assigned only after this object exists.
        struct Restore {
            TFacturaCFGForm& form;
            int pass;
            TFacturaDM*& dm;
            ~Restore() {
                form.run_->srvOrGoods = pass;
                if (dm) dm->Free();
            }
        } restore{*this, runPass, own};
        // The run's pass has to be switched before this call, so that the module is created under
        // the requested pass. Both numbers are given as 0, and a null answer simply leaves the
        // document out.
        own = CreateFacturaDM(run_->buyers, GetPOSGroupList(), true, 0, 0);
        // The module is freed as soon as `ofPass` ends, so `use` must finish with it and keep no
        // reference to it.
        if (own) use(*own);
    };
    auto ticked = [&](int box) { return documentBoxes_[std::size_t(box)]->isChecked(); };
    const int pass = run_->srvOrGoods;
    // When the run is not limited to pass 1, the act is built from pass 0 alone. Each ticked act
    // creates and frees a module of its own, so ticking both builds the data twice.
    if (ticked(kBoxAcceptance) && pass != 1)
        ofPass(0, [&](TFacturaDM& own) {
            show.operator()<IAcceptanceRep>(9, &invoicekit::GetCheckedAcceptanceRepInterface, own,
                                            false, windowBegin, windowEnd, true, true, nullptr);
        });
    if (ticked(kBoxAcceptance2) && pass != 1)
        ofPass(0, [&](TFacturaDM& own) {
            show.operator()<IAcceptanceRep2>(15, &invoicekit::GetCheckedAcceptanceRepInterface2,
                                             own, false, windowBegin, windowEnd, true, true,
                                             nullptr);
        });
    if (ticked(kBoxIssue))
        show.operator()<IZarnInvoice>(7, &invoicekit::GetCheckedZarnInvoiceInterface, dm, false,
                                      windowBegin, windowEnd, true, false, nullptr);
    if (ticked(kBoxKazakh))
        show.operator()<IKazakhInvoice>(6, &invoicekit::GetCheckedKazakhInvoiceInterface, dm, false,
                                        none, none, false, false, nullptr);
    // The mirror case of the acceptance acts: left out when the run's pass is 0, otherwise built
    // from pass 1 alone.
    if (ticked(kBoxNakl) && pass != 0)
        ofPass(1, [&](TFacturaDM& own) {
            show.operator()<INakladn>(1, &invoicekit::GetCheckedNakladnInterface, own, true, none,
                                      none, false, true, nullptr);
        });
    if (ticked(kBoxUkr))
        show.operator()<IInvoiceUkr>(5, &invoicekit::GetCheckedInvoiceUkrInterface, dm, false,
                                     invoiceBegin, invoiceEnd, false, false, nullptr);
    if (ticked(kBoxAccount))
        show.operator()<IAccount>(2, &invoicekit::GetCheckedAccountInterface, dm, false, none, none,
                                  false, false, &texts::rstr_ReviewInvoiceOnPrepaid);
    if (ticked(kBoxAgent))
        show.operator()<IAgent>(3, &invoicekit::GetCheckedAgentInterface, dm, false, invoiceBegin,
                                invoiceEnd, false, false, &texts::rstr_ReviewReportOfAgent);
    // Uses the same year from the sales book tab as the create run, so a preview and the saved
    // document are asked for the same year.
    if (ticked(kBoxActSale)) {
        const std::string year = saleBook_->years->currentText().toStdString();
        show.operator()<IActSale>(
            13,
            [&](invoicekit::DocumentRef<IActSale>& doc) {
                return invoicekit::GetCheckedActSaleInterface(doc, year);
            },
            dm, true, none, none, false, false, &texts::rstr_ReviewReportOfActSale);
    }
}

}  // namespace vatinvoice
