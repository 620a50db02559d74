// The stored invoices of the sales book: their containers read back and the documents rebuilt
// from them viewed, saved, mailed or exported to dBase; the register of consignment notes of
// the stored goods invoices. A stored file of another format is opened only when the system
// knows it (a workbook or a page file), from a private temporary copy removed afterwards.

#include "AgentReportDecoding.h"
#include "DecodingReport.h"
#include "SaleBookPage.h"
#include "StoredDocuments.h"
#include "StoredRun.h"
#include "TFacturaCFGForm.h"
#include "TSelZIVRep.h"
#include "VatinvoiceTexts.h"

#include "invoicekit/client/CheckedDocuments.h"
#include "invoicekit/client/InvoicekitInt.h"

#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/IParamDM.h"
#include "framework/MailRecords.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/TFilesForEMail.h"
#include "framework/UiAction.h"

#include "widgets/ControlFunctions.h"

#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"
#include "textbank/QtText.h"

#include "settings/LocalSettings.h"

#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/TextUtils.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace vatinvoice {

namespace {

using V = core::Variant;

// The error_code overload turns a failed lookup into "does not exist" instead of an exception. The
// same test serves newFileName as a probe for taken names and CollectMailJobs as the filter of
// queued attachments.
bool fileExists(const std::string& file) {
    std::error_code error;
    return std::filesystem::exists(file, error);
}

// Copies the bytes into the stream type that LoadFromStream takes, so each rebuilt document reads
// from the container and not from the database value.
TInvoicekitStream bytesOf(const V& blob) {
    const core::Bytes& bytes = blob.bytes();
    return TInvoicekitStream(bytes.begin(), bytes.end());
}

}  // namespace

// Takes a zero-based row and reads the stored columns by index, so the grid's cursor need not move
// for them. Only the calculated caption needs the row to be current, which is why it is read last,
// under the cursor keeper.
TFacturaCFGForm::StoredItem TFacturaCFGForm::storedItemAt(int row) {
    framework::QueryDataSet& items = saleBook_->items->query();
    auto value = [&](const char* field) {
        return items.valueAt(row, items.fieldByName(field).index());
    };
    StoredItem item;
    item.id = value("ID");
    item.factNum = value("FACT_NUM");
    // A NULL here counts as 0, which is the value storedItems(true) lets through, so such a row is
    // treated as a goods invoice. INVOICE_TYPE is handled the same way, and there 0 opens the last
    // documents of OutputStoredDocuments.
    const V prepayment = value("IS_PREPAYMENT");
    item.isPrepayment = prepayment.isNull() ? 0 : int(prepayment.toInt64());
    const V type = value("INVOICE_TYPE");
    item.invoiceType = type.isNull() ? 0 : int(type.toInt64());
    item.name = value("NAME").isNull() ? std::string() : value("NAME").toString();
    item.clientId = value("ID_CLIENT");
    item.who = value("WHO");
    // A NULL date leaves the member of StoredItem as it was constructed.
    for (auto [field, date] : {std::pair{"STARTDATE", &item.start}, {"FINISHDATE", &item.finish}})
        if (const V d = value(field); !d.isNull()) *date = d.toDateTime();
    // The caption is calculated for the current row.
    data::CursorKeeper keep(items);
    // Record numbers start at 1 and rows at 0, so row 0 is record 1. actSaleBookItemExecute makes
    // the reverse step with recNo() - 1.
    items.setRecNo(row + 1);
    item.caption = items.fieldByName("ITEMCAPTION").asString();
    return item;
}

// Collects the rows whose mark column holds "+", in grid order; with goodsOnly, rows with a
// non-zero IS_PREPAYMENT are dropped. The result may be empty and the callers treat that
// differently: actSaleBookItemExecute falls back to the current row, acInvoiceListExecute stops
// with a message.
std::vector<TFacturaCFGForm::StoredItem> TFacturaCFGForm::storedItems(bool goodsOnly) {
    framework::QueryDataSet& items = saleBook_->items->query();
    std::vector<StoredItem> out;
    const int mark = items.fieldByName(framework::kRCheckField).index();
    for (int row = 0; row < items.recordCount(); ++row)
        if (items.valueAt(row, mark).toString() == "+") {
            StoredItem item = storedItemAt(row);
            if (!goodsOnly || item.isPrepayment == 0) out.push_back(std::move(item));
        }
    return out;
}

// Runs the choice dialog and copies its answer into stored_, which the caller must have created
// beforehand. False means the dialog was not accepted and nothing may be output. The number goes
// into the proposed dBase name; it is null when several invoices are run.
bool TFacturaCFGForm::ChooseOutput(const V& singleNumber) {
    std::unique_ptr<TSelZIVRep> dialog(
        framework::TDlgBaseForm::CreateDlg<TSelZIVRep>(this, GetSession(), GetShema(), false, 0));
    dialog->SetDbfFileName(proposedDbfName(textbank::text(texts::rstr_abr_Invoice), singleNumber,
                                           core::DateTime::now()));
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    stored_->choice = dialog->choice();
    stored_->choice.dbfFile = core::ValidateFileName(stored_->choice.dbfFile);
    return true;
}

// Runs the marked invoices one after another: the choice is asked once, then each container is
// fetched, checked and passed to ShowStoredReport. Problems of a single invoice are gathered in
// reportLines and do not stop the run; finishStoredRun shows them and sends the mail after the
// loop, when the files of all invoices are queued.
void TFacturaCFGForm::actSaleBookItemExecute() {
    framework::QueryDataSet& items = saleBook_->items->query();
    if (!framework::hasRows(items)) {
        ShowMsgKind(textbank::text(textbank::rstrNoRecords), core::MessageKind::Information);
        return;
    }
    framework::DisabledScope disabled(saleBook_->itemButton);
    std::vector<StoredItem> run = storedItems(false);
    // No marked row: the current one.
    if (run.empty()) run.push_back(storedItemAt(items.recNo() - 1));
    stored_ = std::make_unique<StoredRun>();
    if (!ChooseOutput(run.size() == 1 ? run.front().factNum : V())) return;
    StoredRun& r = *stored_;
    r.several = run.size() > 1;
    const OutputChoice& c = r.choice;
    // With several invoices OutputStoredDocuments appends each one, so a file that is to be new
    // has to be removed once, before the loop. Three invoices with overwrite: the old file goes,
    // three appends follow, and the file holds just those three. Without the removal the old rows
    // would stay. A single invoice needs none of this, as it is saved with append false.
    if (c.mode == 1 && r.several && (c.overwrite || c.withGoodsCode || c.withPaidSum)) {
        std::error_code ignored;
        std::filesystem::remove(c.dbfFile, ignored);
    }
    for (const StoredItem& item : run) {
        // The pointer leads into run, so the vector must not be changed while the loop is working.
        // ViewReportBlob, OutputStored and the workbook methods read the caption, client and
        // period through it.
        r.item = &item;
        const V blob =
            bglPack_->execProc("GET_REPORT", {item.id, V()}).byName("PFILE_OF_REPORT").value;
        GetSession()->commit();
        const V mail = bglPack_->execFunc("GET_CLIENT_EMAIL", {item.id});
        r.address = mail.isNull() ? std::string() : core::trim(mail.toString());
        // When mailing to the clients' own addresses, an invoice without one is reported and left
        // out before its container is looked at. A common address makes the client's own
        // unnecessary.
        if (c.mode == 2 && !c.commonAddress && r.address.empty()) {
            r.reportLines << textbank::qs(textbank::text(textbank::rstr_msg_ReceiveAddressNotSet) +
                                          ": " + item.caption);
            continue;
        }
        if (reportMissing(blob, item.caption)) continue;
        // Values 1 and 4 take the advance-payment path, where one kind of document is possible.
        // Another non-zero value, such as 2, goes through the ordinary set, and the number itself
        // is handed on for the documents that ask for it.
        ShowStoredReport(blob, item.isPrepayment == 1 || item.isPrepayment == 4, item.isPrepayment,
                         r.address);
    }
    finishStoredRun();
}

// Returns true when there is nothing to output, after adding a line with the reason and the
// caption to reportLines; the caller then skips the item. Content of an unknown format is not
// caught here: it passes as present, and ViewReportBlob reports it.
bool TFacturaCFGForm::reportMissing(const V& blob, const std::string& caption) {
    const textbank::NamedText* line = nullptr;
    switch (classifyBlob(blob)) {
        case StoredBlob::None:
            line = &texts::rstr_NoData;
            break;
        case StoredBlob::Empty:
            line = &texts::rstr_NoReport;
            break;
        case StoredBlob::Short:
            line = &texts::rstr_EmptyNoReport;
            break;
        default:
            return false;
    }
    stored_->reportLines << textbank::qs(textbank::text(*line) + ": " + caption);
    return true;
}

// Closes a run: first the list of problems, then the list of saved files, then the mail. The queue
// belongs to the module and not to the run, so it is cleared at the end to keep these files out of
// the next run.
void TFacturaCFGForm::finishStoredRun() {
    StoredRun& r = *stored_;
    if (!r.reportLines.isEmpty())
        framework::ShowFileList1(&r.reportLines,
                                 textbank::text(texts::rstr_ReportAccordingToInvoice));
    if (!r.savedIn.isEmpty())
        framework::ShowFileList1(&r.savedIn, textbank::text(texts::rstr_SavingInvoice));
    framework::TFilesForEMail& queue = module()->FilesForEMail();
    if (queue.Count() > 0) {
        framework::TSMTPConnectInfo smtp;
        framework::TEMailMessageComInfo com;
        framework::TEMailMessageToInfo to;
        PrepareByEmail(smtp, com, to);
        const framework::TMailTasks tasks = CollectMailJobs();
        std::string folder = r.choice.sendFolder;
        // The archive name is joined by plain concatenation, so the separator is added only where
        // it is lacking: "/out" and "/out/" both give "/out/Reports.zip". An empty folder stays
        // empty, since a lone "/" would point to the root.
        if (!folder.empty() && folder.back() != '/') folder += '/';
        if (!tasks.empty()) framework::_RunMailSender(tasks, smtp, com, to, folder + "Reports.zip");
    }
    queue.Clear();
}

// Fills the three mail records from the parameters' interface. If that interface is not obtained,
// UserBreak leaves finishStoredRun before a mail task is collected.
void TFacturaCFGForm::PrepareByEmail(framework::TSMTPConnectInfo& smtp,
                                     framework::TEMailMessageComInfo& com,
                                     framework::TEMailMessageToInfo& to) {
    framework::InterfacePtr<framework::IParamDM> params;
    if (!framework::GetParamDMInterface(params, GetSession(), GetShema())) throw core::UserBreak();
    framework::FillMailRecords(*params.get(), smtp, com, to, GetSession(), GetShema());
    // Set after the fill, so that the address from the dialog wins over whatever the fill put
    // there.
    if (stored_->choice.commonAddress) to.to = stored_->choice.address;
}

// Turns the queue into one task per address and empties it. Files are filtered by existence first,
// and an address left without files gives no task. If that holds for all addresses the result is
// empty, and finishStoredRun does not start the sender.
framework::TMailTasks TFacturaCFGForm::CollectMailJobs() {
    framework::TFilesForEMail& queue = module()->FilesForEMail();
    framework::TMailTasks tasks;
    for (int i = 0; i < queue.Count(); ++i) {
        queue.FilterFiles(i, fileExists);
        if (!queue.GetFileList(i).empty())
            tasks.emplace_back(queue.GetAddress(i), framework::TStringObject(queue.GetFiles(i)));
    }
    queue.Clear();
    return tasks;
}

// A container can be rebuilt into the documents of the choice. Other content can only be viewed as
// it is, so on that path the chosen mode and set of documents are not consulted.
void TFacturaCFGForm::ShowStoredReport(const V& blob, bool prepaymentKind, int isPrepayment,
                                       const std::string& address) {
    if (classifyBlob(blob) == StoredBlob::Container)
        OutputStoredDocuments(bytesOf(blob), prepaymentKind, isPrepayment, address);
    else
        ViewReportBlob(blob);
}

// Writes the bytes under the extension that fits their format and opens the copy with RepView. The
// item of the run must be set, because a format it does not know is reported under that item's
// caption.
void TFacturaCFGForm::ViewReportBlob(const V& blob) {
    const char* ext = nullptr;
    switch (classifyBlob(blob)) {
        case StoredBlob::Workbook:
            ext = ".xlsx";
            break;
        case StoredBlob::PageFile:
            ext = ".qrp";
            break;
        default:
            stored_->reportLines << textbank::qs(textbank::text(texts::rstr_UnknownReport) + ": " +
                                                 stored_->item->caption);
            return;
    }
    // A folder only this user reaches; the desktop's program may open the copy after the call
    // returns, so the folder goes with the window.
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        throw core::Error(core::ErrorCategory::External, folder->errorString().toStdString());
    const std::string file = folder->filePath(QStringLiteral("rep")).toStdString() + ext;
    {
        // The block ends the stream's life before RepView is called, so the bytes are flushed and
        // the file is closed when the viewer opens it.
        std::ofstream out(file, std::ios::binary);
        const core::Bytes& bytes = blob.bytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw core::Error(core::ErrorCategory::External, "Не удалось записать " + file);
    }
    // The path was taken from the folder before this move, because the pointer is null afterwards.
    // Moving it ahead of the viewer call keeps the copy in place even if that call throws.
    viewedCopies_.push_back(std::move(folder));
    framework::RepView(file);
    // Lets the window handle pending events between two viewed reports of a longer run.
    QCoreApplication::processEvents();
}

// Brings a document object from container to finished document: load, hand over the session and
// parameters, then Build. The setters stand before Build so that it works with them. An empty
// isPrepayment leaves the document with what the container gave it.
template <class Interface>
void TFacturaCFGForm::rebuild(invoicekit::DocumentRef<Interface>& doc,
                              const TInvoicekitStream& stream, bool withSession,
                              std::optional<int> isPrepayment) {
    doc->LoadFromStream(stream);
    doc->SetParamSession(GetSession(), GetShema().c_str());
    // Checked at compile time, so the template also accepts interfaces without SetSession; for
    // those the block is dropped, whatever withSession says.
    if constexpr (requires { doc->SetSession(GetSession()); }) {
        if (withSession) {
            doc->SetSession(GetSession());
            doc->SetSchema(GetShema().c_str());
        }
    }
    if (isPrepayment) doc->SetIsPrepayment(*isPrepayment);
    doc->Build();
}

// Rebuilds from one container what the choice asks for. Mode 1 exports the invoice alone to dBase
// and returns; the other modes go through the ticked documents in a fixed order, each loaded
// afresh from the same stream.
void TFacturaCFGForm::OutputStoredDocuments(const TInvoicekitStream& stream, bool prepaymentKind,
                                            int isPrepayment, const std::string& buyerAddress) {
    StoredRun& r = *stored_;
    const OutputChoice& c = r.choice;
    if (c.mode == 1) {
        invoicekit::DocumentRef<IFactura> invoice;
        if (!invoicekit::GetCheckedFacturaInterface(invoice)) return;
        rebuild(invoice, stream, true, std::nullopt);
        // In a run of several the answer is true, because the caller has already removed a file
        // that is to be new; false would leave only the last invoice in it. A single invoice
        // appends only if neither overwrite nor an extra column was chosen: with the goods code
        // alone the result is false.
        const bool append = r.several || !(c.overwrite || c.withGoodsCode || c.withPaidSum);
        std::string saved;
        bool done = false;
        // Failure can arrive as an exception or as a false result, and both become the same export
        // error, with the exception's text or the file name. It is not caught in the loop over the
        // invoices, so it ends the run.
        try {
            done = c.withGoodsCode || c.withPaidSum
                       ? invoice->SaveAsEx(".dbf", c.dbfFile.c_str(), c.withGoodsCode,
                                           c.withPaidSum, saved, append)
                       : invoice->SaveAs(".dbf", c.dbfFile.c_str(), saved, append);
        } catch (const std::exception& e) {
            throw core::Error(core::ErrorCategory::External,
                              textbank::text(texts::rstrErrorOfExportIntoDBASE) + " " + e.what());
        }
        if (!done)
            throw core::Error(core::ErrorCategory::External,
                              textbank::text(texts::rstrErrorOfExportIntoDBASE) + " " + c.dbfFile);
        // Shows the name SaveAs or SaveAsEx reported back in saved, not the one that was asked
        // for.
        r.savedIn << textbank::qs(textbank::format(texts::rstr_frmInvoiceNumSaveIn,
                                                   {invoice->GetFactParams().FactNum, saved}));
        return;
    }
    if (c.count == 0 || c.documents == 0) return;
    // The count starts again for each invoice, so OutputStored numbers its documents from 1.
    r.index = 0;
    // On the way from actSaleBookItemExecute, buyerAddress refers to r.address itself. The
    // assignment to itself is harmless, but clearing r.address before it would lose the client's
    // address.
    r.address = c.commonAddress ? c.address : buyerAddress;
    const int set = c.documents;
    // One document of the set: made by `get`, rebuilt from the container (with the invoice
    // type when `typed`) and output as `kind`; `refused` names the goods/services value that
    // gives no such document, which needs transaction lines as well (none: any invoice).
    auto step = [&]<class Interface>(int bit, auto get, int kind, bool typed,
                                     std::optional<int> refused) {
        if (!(set & bit)) return;
        invoicekit::DocumentRef<Interface> doc;
        if (!get(doc)) return;
        rebuild(doc, stream, true, typed ? std::optional<int>(isPrepayment) : std::nullopt);
        // Tested after the rebuild, since the goods/services value and the transaction lines come
        // from the loaded container. A refused of 0 is a real value and not "none": the
        // consignment note passes 0 and is dropped for SrvOrGoods 0, the acceptance reports pass
        // 1, and {} switches the test off.
        if (refused &&
            (doc->GetFactParams().SrvOrGoods == *refused || doc->GetTrnDS()->recordCount() == 0))
            return;
        OutputDocument(*doc.get(), kind);
    };
    // Only the kBitFactura box counts on this path. Kind 8 instead of 0 gives the document its own
    // words for the file name and the list of saved files.
    if (prepaymentKind) {
        // An advance-payment invoice gives itself alone.
        step.operator()<IPrepaymentInvoice>(
            kBitFactura, &invoicekit::GetCheckedPrepaymentInvoiceInterface, 8, false, {});
        return;
    }
    // The interface is named explicitly because it cannot be deduced from get. The order of these
    // calls is the order of output and so decides the index each document gets; the number after
    // get is the kind that documentKind looks up.
    step.operator()<IFactura>(kBitFactura, &invoicekit::GetCheckedFacturaInterface, 0, true, {});
    step.operator()<INakladn>(kBitNakladn, &invoicekit::GetCheckedNakladnInterface, 1, false, 0);
    step.operator()<IInvoiceUkr>(kBitInvoiceUkr, &invoicekit::GetCheckedInvoiceUkrInterface, 5,
                                 false, {});
    step.operator()<IKazakhInvoice>(kBitKazakh, &invoicekit::GetCheckedKazakhInvoiceInterface, 6,
                                    false, {});
    step.operator()<IZarnInvoice>(kBitZarn, &invoicekit::GetCheckedZarnInvoiceInterface, 7, false,
                                  {});
    step.operator()<IAcceptanceRep>(kBitAcceptance, &invoicekit::GetCheckedAcceptanceRepInterface,
                                    9, false, 1);
    step.operator()<IAcceptanceRep2>(kBitAcceptance2,
                                     &invoicekit::GetCheckedAcceptanceRepInterface2, 15, true, 1);
    step.operator()<IAccount>(kBitAccount, &invoicekit::GetCheckedAccountInterface, 2, false, {});
    step.operator()<IAgent>(kBitAgent, &invoicekit::GetCheckedAgentInterface, 3, false, {});
    // The act of sale, the decoding and both reconciliation acts are made only for invoice type 0.
    // For another type their ticked boxes give nothing.
    if (r.item->invoiceType != 0) return;
    const std::string year = saleBook_->years->currentText().toStdString();
    // This getter needs the year of the sales book as well, so a lambda brings it to the
    // one-argument form that step calls.
    step.operator()<IActSale>(kBitActSale,
                              [&](invoicekit::DocumentRef<IActSale>& doc) {
                                  return invoicekit::GetCheckedActSaleInterface(doc, year);
                              },
                              13, false, {});
    // The invoice is rebuilt here only to learn its number. The decoding itself is collected from
    // the database for the item's client and period, as are the acts below.
    if (set & kBitDecodeAgent) {
        invoicekit::DocumentRef<IFactura> invoice;
        if (invoicekit::GetCheckedFacturaInterface(invoice)) {
            rebuild(invoice, stream, true, std::nullopt);
            OutputStoredDecoding(invoice->GetFactParams().FactNum);
        }
    }
    if (set & kBitCheckAct) {
        invoicekit::DocumentRef<IFactura> invoice;
        if (invoicekit::GetCheckedFacturaInterface(invoice)) {
            rebuild(invoice, stream, true, std::nullopt);
            OutputStoredCheckAct(invoice->GetFactParams().FactNum, false);
        }
    }
    if (set & kBitCheckAct2) {
        invoicekit::DocumentRef<IFactura> invoice;
        if (invoicekit::GetCheckedFacturaInterface(invoice)) {
            rebuild(invoice, stream, true, std::nullopt);
            OutputStoredCheckAct(invoice->GetFactParams().FactNum, true);
        }
    }
}

// Wraps a rebuilt document in the three actions OutputStored chooses from: print, show, save. They
// hold doc and the choice by reference, which is enough because OutputStored calls them before it
// returns and does not keep them.
void TFacturaCFGForm::OutputDocument(IBaseZIVInt& doc, int kind) {
    const OutputChoice& c = stored_->choice;
    OutputStored(kind, doc.GetFactParams().FactNum,
                 {.print =
                      [&] {
                          doc.SetPrinterIndex(c.printerIndex);
                          doc.Print(c.copies);
                      },
                  .show = [&](int index) { doc.ExecuteEx(index, c.count); },
                  .save =
                      [&](const std::string& fileName) {
                          std::string saved;
                          bool done = false;
                          std::string failure;
                          try {
                              done = doc.SaveAs(".xls", fileName.c_str(), saved, false);
                          } catch (const std::exception& e) {
                              failure = e.what();
                          }
                          if (!done)
                              throw core::Error(core::ErrorCategory::External,
                                                textbank::text(texts::rstr_SaveningFatalError) +
                                                    ": " + (failure.empty() ? fileName : failure));
                          // SaveAs may report another name than the one asked for. That name has
                          // to go on, since the mail queue and the list of saved files rely on it.
                          return saved.empty() ? fileName : saved;
                      }});
}

// Decides for rebuilt documents and module workbooks alike where the file goes, what it is called
// and which actions run. Printing comes first and does not depend on the mode. Then mode 0 shows,
// mode 3 saves and lists the file, and mode 2 saves and queues it for the address; mode 1 has
// already returned in OutputStoredDocuments.
void TFacturaCFGForm::OutputStored(int kind, const std::string& number, const StoredOutput& out) {
    StoredRun& r = *stored_;
    const OutputChoice& c = r.choice;
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    std::string folder = c.mode == 2 ? c.sendFolder : c.saveFolder;
    // With the division by client switched on, the folder made from the client's name and the kind
    // replaces the chosen one. This holds for saving only; mailed files stay in the sending
    // folder.
    if (c.mode == 3 && local.GetDivideClient() != 0)
        folder =
            widgets::DocumentFolder(local, textbank::qs(r.item->name), true, kind).toStdString();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const DocumentKind& names = documentKind(kind);
    std::string base = folder + documentFileName(textbank::text(*names.word), number);
    // The helper works on whole file names, so a dummy name is passed through it and its
    // one-letter stem cut off: "x.xls" gives ".xls", and "x.xlsx" would give ".xlsx".
    const std::string ext =
        widgets::ChangeExcelExt(local, QStringLiteral("x.xls")).toStdString().substr(1);
    if (c.newFileName) base = newFileName(base, ext, fileExists);
    const std::string fileName = base + ext;
    if (c.autoPrint) out.print();
    // Raised before showing, so the first of three ticked documents is shown as 1 and the last as
    // 3.
    ++r.index;
    if (c.mode == 0) {
        out.show(r.index);
        return;
    }
    // Without an address nothing is saved or queued, though printing has already taken place.
    // OutputStoredWorkbook relies on this order for its printed-only case.
    if (c.mode == 2 && r.address.empty()) return;
    const std::string saved = out.save(fileName);
    if (c.mode == 3)
        r.savedIn << textbank::qs(textbank::format(*names.savedIn, {number, saved}));
    else
        module()->FilesForEMail().AddFile(r.address, saved);
}

// A workbook of the module's own output as the choice says: printed once when asked, shown or
// saved (the print goes with the build that shows or saves it).
void TFacturaCFGForm::OutputStoredWorkbook(
    int kind, const std::string& number,
    const std::function<std::string(const std::string& target, int copies)>& build) {
    const OutputChoice& c = stored_->choice;
    // Printing only sets this flag; the next build receives the copies and clears it. With two
    // copies in mode 3, the build that saves also prints twice, and nothing is built again at the
    // end. In mode 2 without an address no build has run, the flag is still set, and the last line
    // builds once just for the printer.
    bool print = false;
    auto make = [&](const std::string& target) {
        const std::string saved = build(target, print ? c.copies : 0);
        print = false;
        return saved;
    };
    OutputStored(kind, number,
                 {.print = [&] { print = true; },
                  .show = [&](int) { make({}); },
                  .save = [&](const std::string& fileName) { return make(fileName); }});
    // Printed only, when nothing else built it.
    if (print) make({});
}

// The decoding of the agent report of a stored invoice: the transactions of its client in its
// period (P_ID_INVOICE the item), output as the choice says; nothing without transactions.
void TFacturaCFGForm::OutputStoredDecoding(const std::string& number) {
    const StoredItem& item = *stored_->item;
    AgentReportDecoding decoding =
        collectDecoding(item.clientId, item.who, item.start, item.finish, -1, item.id.toDouble());
    if (decoding.rows->recordCount() == 0) return;
    const DecodingHeading heading = decodingHeading(number, {}, item.start, item.finish);
    // The lambda refers to the local decoding and heading. That holds because OutputStoredWorkbook
    // calls it, at most once here, before returning.
    OutputStoredWorkbook(4, number, [&](const std::string& target, int copies) {
        return buildDecodingReport(decoding, heading, documentTemplate(), target, copies);
    });
}

// The reconciliation act (or its second form) of a stored invoice: its client's settlements of
// its period, output as the choice says; nothing without movements.
void TFacturaCFGForm::OutputStoredCheckAct(const std::string& number, bool second) {
    const StoredItem& item = *stored_->item;
    const CheckActRequest request =
        checkActRequest(item.clientId, item.who, item.name, {}, item.start, item.finish);
    CheckAct act = second ? collectCheckAct2(*GetSession(), GetShema(), *paramPack_, request)
                          : collectCheckAct(*GetSession(), GetShema(), *paramPack_, request);
    if (act.rows->recordCount() == 0) return;
    // The flag second picks collector, kind and builder together. The three must stay matched, as
    // each builder expects the rows of its own collector.
    OutputStoredWorkbook(second ? 14 : 12, number, [&](const std::string& target, int copies) {
        return (second ? buildCheckAct2 : buildCheckAct)(
            act, *GetSession(), GetShema(), *paramPack_, documentTemplate(), target, copies);
    });
}

// Builds one register from the marked goods invoices. Unlike the sales book action it has no
// fallback to the current row and asks for no output choice: a single list object takes in the
// containers one by one, is filled once and then shown.
void TFacturaCFGForm::acInvoiceListExecute() {
    framework::QueryDataSet& items = saleBook_->items->query();
    if (!framework::hasRows(items)) {
        ShowMsgKind(textbank::text(textbank::rstrNoRecords), core::MessageKind::Information);
        return;
    }
    framework::DisabledScope disabled(saleBook_->invoiceListButton);
    const std::vector<StoredItem> run = storedItems(true);
    if (run.empty()) {
        ShowMsgKind(textbank::text(texts::rstr_msg_RecForReestrInvIsNotSel),
                    core::MessageKind::Information);
        return;
    }
    // With no row or a NULL name, the register is requested with an empty service name.
    const db::RowSet main = paramPack_->execCursor("MAIN_SERVICE", {});
    // The main service's name (the stand-in's column NAME).
    const std::string service = main.empty() || main.value(0, "NAME").isNull()
                                    ? std::string()
                                    : main.value(0, "NAME").toString();
    GetSession()->commit();
    invoicekit::DocumentRef<IInvoiceList> list;
    if (!invoicekit::GetCheckedInvoiceListInterface(
            list, saleBook_->years->currentText().toStdString(), service))
        return;
    // No dialog runs here, so the choice keeps its initial values. The run object is needed for
    // the lines that reportMissing collects and finishStoredRun shows.
    stored_ = std::make_unique<StoredRun>();
    for (const StoredItem& item : run) {
        stored_->item = &item;
        const V blob =
            bglPack_->execProc("GET_REPORT", {item.id, V()}).byName("PFILE_OF_REPORT").value;
        GetSession()->commit();
        if (reportMissing(blob, item.caption)) continue;
        // Only a container can be loaded into the register; a stored workbook or page file is
        // passed over.
        if (classifyBlob(blob) != StoredBlob::Container) continue;
        list->LoadFromStream(bytesOf(blob));
        list->SetParamSession(GetSession(), GetShema().c_str());
        list->Build();
    }
    // Has to wait until the loop is over, so that the register covers each invoice built into the
    // list.
    list->FillList();
    list->ExecuteEx(0, 0);
    finishStoredRun();
}

}  // namespace vatinvoice
