// The reports "Счет-фактура" and "Накладная": for each account of the run its stored invoice read
// back and printed, shown or saved (the waybill made from it), or, for an account without one,
// its invoice made, numbered from the counter and registered when "Создать счет-фактуру" is
// ticked; the accounts whose sum differs from their transactions first offered in the
// differences dialog. The report page of "Счет-фактура" keeps the choice, the counter's next
// number and the invoice's date.

#include "Catalogue.h"
#include "DifferenceDialog.h"
#include "DocumentSaving.h"
#include "PayableDocument.h"
#include "PayableWizard.h"
#include "PrepaybillTexts.h"
#include "TfmPayableAccount.h"

#include "invoicekit/client/CheckedDocuments.h"

#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/ReportFileNames.h"
#include "framework/RowMarks.h"
#include "framework/TFilesForEMail.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "settings/LocalSettings.h"

#include "data/Field.h"
#include "db/Package.h"
#include "db/Session.h"

#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <set>

namespace prepaybill {

using V = core::Variant;

// One account of the run, as the accounts list shows it.
struct TfmPayableAccount::RunAccount {
    V id, client, kind;
    int type = 0;
    std::string clientName, clientCaption, invoiceClientName, contract, email;
    std::string prefix, suffix, prefDivider, suffDivider;
    RunNumbers numbers;
};

// What a run collects: the accounts invoiced, not invoiced and without data, the files saved
// with their addresses, the clients without an address.
struct TfmPayableAccount::RunLists {
    std::string created, notCreated, noData;
    std::vector<std::string> saved, addresses;
    std::vector<std::string> noAddress;
};

namespace {

constexpr const char* kSecondaryType = "PBL_PAYABLE_ID";

std::string textOf(const data::DataSet& ds, const char* field) {
    const data::Field* f = ds.findField(field);
    if (!f || f->isNull()) return {};
    return core::trim(f->asString());
}

// The invoice number as the list holds it (a float): its whole digits.
std::string numberOf(const data::DataSet& ds, const char* field) {
    const data::Field* f = ds.findField(field);
    if (!f || f->isNull()) return {};
    return std::to_string(f->value().toInt64());
}

bool isContainer(const V& blob) {
    if (blob.isNull()) return false;
    const core::Bytes& bytes = blob.bytes();
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min<std::size_t>(bytes.size(), 10));
    return head.find("ZIV") != std::string_view::npos;
}

template <class Document>
void bind(Document& document, db::Session& session, const std::string& schema) {
    document.SetParamSession(&session, schema.c_str());
    document.SetSession(&session);
    document.SetSchema(schema.c_str());
}

// The address a document of the run is mailed to: the one chosen for the run, or the client's.
std::string runAddress(const widgets::TSettingsFrame& frame, const std::string& clientAddress) {
    return frame.UseCurrentAddress() ? core::trim(frame.CurrentEmail().toStdString())
                                     : clientAddress;
}

// An invoice number taken from the counter for one account: given back (only while nobody took a
// later one) unless the account's invoice keeps it, however the account's turn ends, a failure
// included. The counter works apart from the run's transaction, so the give-back stands.
class TakenNumber {
public:
    TakenNumber(db::Package& bgl, bool take)
        : bgl_(bgl), number_(take ? bgl.execFunc("TAKE_FACTNUM").toInt64() : 0) {}
    TakenNumber(const TakenNumber&) = delete;
    TakenNumber& operator=(const TakenNumber&) = delete;
    ~TakenNumber() {
        if (number_ < 1 || kept_) return;
        // A guard's give-back that fails leaves the number unused; the failure that ended the
        // turn is the one the person is shown.
        try {
            bgl_.execFunc("GIVE_BACK_FACTNUM", {V(number_)});
        } catch (...) {
        }
    }
    std::int64_t number() const { return number_; }
    void keep() { kept_ = true; }

private:
    db::Package& bgl_;
    std::int64_t number_;
    bool kept_ = false;
};

void addOnce(std::vector<std::string>& list, const std::string& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

// ---- the report page ----------------------------------------------------------------------

void TfmPayableAccount::buildInvoicePage() {
    QWidget* page = reportPage(kInvoice);
    auto* column = new QVBoxLayout(page);
    chkIsInvoiceCreate_ = new QCheckBox(page);
    chkIsInvoiceCreate_->setObjectName("chkIsInvoiceCreate");
    QObject::connect(chkIsInvoiceCreate_, &QCheckBox::clicked, this, [this] {
        runAction("fmPayableAccount.chkIsInvoiceCreateClick", [this] { invoiceCreationClicked(); });
    });
    auto* numberRow = new QHBoxLayout;
    auto* numberLabel = new QLabel(page);
    numberLabel->setObjectName("lblNextInvNum");
    edNextInvNum_ = new QLineEdit(page);
    edNextInvNum_->setObjectName("edNextInvNum");
    edNextInvNum_->setReadOnly(true);
    edNextInvNum_->setMaxLength(12);
    numberLabel->setBuddy(edNextInvNum_);
    QAction* refresh = framework::operationAction(*this, "acRefreshInvNum",
                                                  [this] { refreshNextInvoiceNumber(); });
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(edNextInvNum_);
    numberRow->addWidget(framework::actionBar(page, "tbInvNum", {refresh}));
    numberRow->addStretch(1);
    auto* dateRow = new QHBoxLayout;
    auto* dateLabel = new QLabel(page);
    dateLabel->setObjectName("lblInvoiceDate");
    dtInvoiceDate_ = new widgets::TDateTimeSelector(page);
    dtInvoiceDate_->setObjectName("dtInvoiceDate");
    dtInvoiceDate_->setDisplayFormat("dd.MM.yyyy");
    dateLabel->setBuddy(dtInvoiceDate_);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(dtInvoiceDate_);
    dateRow->addStretch(1);
    chkHideGoodsSellerResolver_ = new QCheckBox(page);
    chkHideGoodsSellerResolver_->setObjectName("chkHideGoodsSellerResolver");
    column->addWidget(chkIsInvoiceCreate_);
    column->addLayout(numberRow);
    column->addLayout(dateRow);
    column->addWidget(chkHideGoodsSellerResolver_);
    column->addStretch(1);
}

// The number field, its label and its refresh follow the choice; ticked, the number is read
// again.
void TfmPayableAccount::invoiceCreationClicked() {
    const bool on = chkIsInvoiceCreate_->isChecked();
    edNextInvNum_->setEnabled(on);
    if (auto* label = findChild<QLabel*>("lblNextInvNum")) label->setEnabled(on);
    action("acRefreshInvNum")->setEnabled(on);
    if (on) refreshNextInvoiceNumber();
}

void TfmPayableAccount::refreshNextInvoiceNumber() {
    if (!GetSessionQuietly()) return;
    edNextInvNum_->setText(QString::number(bglPack_->execFunc("GET_FACTNUM").toInt64()));
}

void TfmPayableAccount::BeforeRunReports() {
    diffDialogPending_ = true;
    runChoices_.clear();
    batchWizard_.reset();
}

// ---- the run ------------------------------------------------------------------------------

// The accounts of the run: the current one in a run per record or of the current record, else
// every marked account.
std::vector<TfmPayableAccount::RunAccount> TfmPayableAccount::runAccounts(bool allMarked) {
    std::vector<RunAccount> accounts;
    auto add = [&accounts](const data::DataSet& ds) {
        RunAccount a;
        a.id = ds.fieldByName("PAYABLE_ID").value();
        a.client = ds.fieldByName("CLIENT_ID").value();
        a.kind = ds.fieldByName("CLIENT_STATUS").value();
        a.type = int(ds.fieldByName("ACCOUNT_TYPE").value().toInt64());
        a.clientName = textOf(ds, "CLIENT_NAME");
        a.clientCaption = textOf(ds, "CLC_CLIENT_NAME");
        a.invoiceClientName = textOf(ds, "INVOICE_CLIENT_NAME");
        a.contract = textOf(ds, "CLIENT_CONTRACT");
        a.email = textOf(ds, "E_MAIL");
        a.prefix = textOf(ds, "PREFIX");
        a.suffix = textOf(ds, "SUFFIX");
        a.prefDivider = textOf(ds, "PREF_DIVIDER");
        a.suffDivider = textOf(ds, "SUFF_DIVIDER");
        a.numbers = {textOf(ds, "PAYABLE_NUMBER"),
                     a.prefix,
                     a.prefDivider,
                     a.suffix,
                     a.suffDivider,
                     numberOf(ds, "INVOICE_NUMBER"),
                     textOf(ds, "INVOICE_PREFIX"),
                     textOf(ds, "INVOICE_SUFFIX")};
        accounts.push_back(std::move(a));
    };
    data::DataSet* ds = CurrentDataSet();
    if (!ds || !ds->active() || ds->isEmpty()) return accounts;
    if (!allMarked && (IsReportPerRecord() || ReportSettings1()->frame()->UseCurrentRecord())) {
        add(*ds);
        return accounts;
    }
    if (std::unique_ptr<data::DataSet> rows = ReportWindow::reportRows())
        for (rows->first(); !rows->eof(); rows->next()) add(*rows);
    return accounts;
}

bool TfmPayableAccount::askDifferences(const std::vector<RunAccount>& accounts, int policy,
                                       std::vector<std::pair<std::int64_t, int>>& choices) {
    std::unique_ptr<db::Package> temp = framework::schemaPackage(*this, "TEMPORARY_TABLES_PACK");
    temp->execProc("CLEAR_X$TEMP_SECONDARY_ID", {kSecondaryType});
    for (const RunAccount& a : accounts)
        temp->execProc("INS_X$TEMP_SECONDARY_ID",
                       {kSecondaryType, a.id, V(std::int64_t(UpdateChoice(policy, a.type)))});
    std::unique_ptr<TfmPayableDifirenceSelect> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmPayableDifirenceSelect>(this, GetSession(),
                                                                      GetShema(), false, 0));
    const bool differ = dialog->openDifferences();
    temp->execProc("CLEAR_X$TEMP_SECONDARY_ID", {kSecondaryType});
    if (!differ) return true;
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    for (auto [account, decision] : dialog->decisions()) {
        temp->execProc("INS_X$TEMP_SECONDARY_ID",
                       {kSecondaryType, V(account), V(std::int64_t(decision))});
        choices.emplace_back(account, decision);
    }
    return true;
}

// The run's file for a document of the account: the report's caption and the number text, in
// the invoice's or the waybill's folder (a sub-folder per client when the workstation divides
// them), or for mail in the send folder under the address and the day.
std::string TfmPayableAccount::documentFile(const framework::TRepCaptionItem& item,
                                            const RunAccount& account,
                                            const std::string& numberText, std::string& address) {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const std::string name =
        widgets::ChangeExcelExt(
            local, textbank::qs(framework::fileNamePart(item.Caption + "_" + numberText + ".xls")))
            .toStdString();
    address.clear();
    std::string folder;
    if (frame.Mode() == widgets::TRepMode::rmdByEmail) {
        address = runAddress(frame, account.email);
        folder = frame.FldrSendRep().toStdString();
        if (!folder.empty() && folder.back() != '/') folder += '/';
        const std::string today = core::FormatDateTime("yyyy-mm-dd", core::DateTime::today(),
                                                       core::FormatSettings::system());
        folder += address.empty() ? today : MailFolderName(address) + "/" + today;
        folder += '/';
    } else {
        folder = widgets::DocumentFolder(local, textbank::qs(account.clientName),
                                         local.GetDivideClient() == 1,
                                         item.PageIndex == kInvoice ? 0 : 1)
                     .toStdString();
    }
    std::string file = folder + name;
    if (frame.IsNewFileName()) file = core::UniqueFileName(file);
    if (frame.Mode() != widgets::TRepMode::rmdPreview &&
        !ForceFolder(std::filesystem::path(file).parent_path().string())) {
        framework::TRepCaptionItem line = item;
        AddResultLine(FNotSavedLines, line,
                      file + "<" +
                          textbank::format(textbank::rstr_fmt_Reason,
                                           {textbank::text(textbank::rstrErrorOfFldrCreation)}) +
                          ">");
        return {};
    }
    return file;
}

// A stored invoice read back from its container and printed, shown or saved; the waybill report
// makes its waybill from it. A BLOB that is no container is passed over in silence. Saved, a
// waybill is printed once, by the saver.
void TfmPayableAccount::printStoredInvoice(const framework::TRepCaptionItem& item,
                                           std::int64_t invoice, const RunAccount& account,
                                           std::uint8_t saveFlags, RunLists& lists) {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    const bool byMail = frame.Mode() == widgets::TRepMode::rmdByEmail;
    const int copies = frame.AutoPrint() ? frame.Copies() : 0;
    const int printer = frame.PrintersExist() ? frame.PrinterIndex() : -1;
    const V blob =
        bglPack_->execProc("GET_REPORT", {V(invoice), V()}).byName("PFILE_OF_REPORT").value;
    if (!isContainer(blob)) return;
    const TInvoicekitStream stream(blob.bytes());
    db::Session& session = *GetSession();
    const std::string schema = GetShema();
    const bool invoiceReport = item.PageIndex == kInvoice;
    auto save = [&](IFactura& document) {
        std::string address;
        const std::string file =
            documentFile(item, account, StoredInvoiceNumberText(account.numbers), address);
        if (file.empty()) return;
        SaveFacturaAndNakladn(document, saveFlags, account.invoiceClientName, account.contract,
                              file, address, lists.saved, lists.addresses, byMail,
                              invoiceReport ? 0 : copies, printer, FilesForEMail());
    };
    if (invoiceReport || (saveFlags & kSaveWaybill)) {
        invoicekit::DocumentRef<IFactura> document;
        if (!invoicekit::GetCheckedFacturaInterface(document)) return;
        document->LoadFromStream(stream);
        bind(*document.get(), session, schema);
        document->Build();
        if (invoiceReport && copies > 0) {
            document->SetPrinterIndex(printer);
            document->Print(copies);
        }
        if (saveFlags)
            save(*document.get());
        else
            document->ExecuteEx(1, 1);
        return;
    }
    invoicekit::DocumentRef<INakladn> waybill;
    if (!invoicekit::GetCheckedNakladnInterface(waybill)) return;
    waybill->LoadFromStream(stream);
    bind(*waybill.get(), session, schema);
    waybill->Build();
    if (copies > 0) {
        waybill->SetPrinterIndex(printer);
        waybill->Print(copies);
    }
    waybill->ExecuteEx(1, 1);
}

std::string TfmPayableAccount::documentRun(const framework::TRepCaptionItem& item) {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    const bool byMail = frame.Mode() == widgets::TRepMode::rmdByEmail;
    const bool invoiceReport = item.PageIndex == kInvoice;
    const std::uint8_t docFlags = invoiceReport ? kSaveInvoice : kSaveWaybill;
    const std::uint8_t saveFlags = frame.Mode() == widgets::TRepMode::rmdPreview ? 0 : docFlags;
    const bool creating =
        invoiceReport && chkIsInvoiceCreate_->isChecked() && chkIsInvoiceCreate_->isEnabled();
    const core::DateTime invoiceDate =
        invoiceReport ? dtInvoiceDate_->Date() : widgets::GetDBCurrDate(*GetSession());
    const std::vector<RunAccount> accounts = runAccounts();
    if (accounts.empty()) return textbank::text(textbank::rstrNoDataOnReps);
    const int policy = int(pblMain_->execFunc("GET_EDIT_PAYBLE").toInt64());
    // The decisions of the differences dialog hold for the whole run: in the e-mail mode the run
    // forms the report per account, the dialog offered once over every marked account.
    const auto choiceFor = [&](const RunAccount& a) {
        for (auto [account, decision] : runChoices_)
            if (account == a.id.toInt64()) return decision;
        return UpdateChoice(policy, a.type);
    };

    // The clients of an invoice run that makes invoices are held for it; a client another
    // session holds gets no invoice.
    std::set<std::pair<std::int64_t, std::int64_t>> held;
    for (const RunAccount& a : accounts) {
        const std::pair key{a.client.toInt64(), a.kind.toInt64()};
        if (clientBusy(a.client, a.kind))
            held.insert(key);
        else if (creating)
            pblMain_->execProc("LOCK_CLIENT_ID", {a.client, a.kind});
    }
    if (creating && (!byMail || diffDialogPending_)) {
        diffDialogPending_ = false;
        runChoices_.clear();
        if (policy != 2 &&
            !askDifferences(byMail ? runAccounts(true) : accounts, policy, runChoices_))
            return {};
    }

    RunLists lists;
    const int copies = frame.AutoPrint() ? frame.Copies() : 0;
    const int printer = frame.PrintersExist() ? frame.PrinterIndex() : -1;
    const DocumentSettings settings = ReadDocumentSettings(formSettings(), GetShema());
    bool madeAny = false;
    for (const RunAccount& a : accounts) {
        const std::string& number = a.numbers.payableNumber;
        const std::int64_t invoice = pblMain_->execFunc("INVOICE_ID", {a.id}).toInt64();
        const bool locked = held.count({a.client.toInt64(), a.kind.toInt64()}) > 0;
        if (invoiceReport && locked && invoice == 0)
            lists.notCreated += textbank::format(texts::rstrPblRunLockedAccount, {number}) + "\n";
        const int choice = choiceFor(a);
        if (policy != 2 && choice == 2 && invoice == 0 && creating) {
            lists.notCreated += " " + number + "\n";
            continue;
        }
        if (byMail && runAddress(frame, a.email).empty()) {
            addOnce(lists.noAddress, a.clientName);
            continue;
        }
        if (invoice != 0) {
            printStoredInvoice(item, invoice, a, saveFlags, lists);
            continue;
        }
        const bool create = creating && !locked;
        std::string address;
        TakenNumber taken(*bglPack_, create);
        const std::int64_t invoiceNumber = taken.number();
        std::string file;
        if (saveFlags) {
            file = documentFile(item, a, NewDocumentNumberText(a.numbers, creating, invoiceNumber),
                                address);
            if (file.empty()) continue;
        }
        std::string pattern;
        for (char c : file) pattern += c == '%' ? std::string("%%") : std::string(1, c);
        TdmexlReportGenerate generator(*GetSession(), GetShema(), a.id, 1, a.type, settings);
        InvoiceRun run{.number = int(invoiceNumber),
                       .prefix = a.prefix,
                       .suffix = a.suffix,
                       .prefDivider = a.prefDivider,
                       .suffDivider = a.suffDivider,
                       .invoiceDate = invoiceDate,
                       .docFlags = docFlags,
                       .saveFlags = saveFlags,
                       .isCreate = create,
                       .updateFlag = V(std::int64_t(choice)),
                       .savedFiles = lists.saved,
                       .addresses = lists.addresses,
                       .fileNamePattern = pattern,
                       .email = address,
                       .byMail = byMail,
                       .copies = copies,
                       .printerIndex = printer,
                       .mailQueue = &FilesForEMail(),
                       .hideGoodsSellerResolver = chkHideGoodsSellerResolver_->isChecked()};
        bool notUnique = false;
        if (generator.MakeInvoiceDocuments(run, notUnique) > 0) {
            taken.keep();
            madeAny = madeAny || create;
            if (create) lists.created += " " + number + "\n";
        } else if (notUnique) {
            taken.keep();  // the number is used: it stays taken
            lists.notCreated += textbank::format(texts::rstrPblRunNumberUsed,
                                                 {" " + number, std::to_string(invoiceNumber)}) +
                                "\n";
        } else {
            lists.noData += " " + number + "\n";
        }
    }
    if (madeAny) {
        data::DataSet& list = accounts_->query();
        const V current =
            list.active() && !list.isEmpty() ? list.fieldByName("PAYABLE_ID").value() : V();
        list.refresh();
        if (!current.isNull()) list.locate("PAYABLE_ID", {current});
    }
    if (invoiceReport) refreshNextInvoiceNumber();
    return runResults(item, lists);
}

// The run's result text: the invoices made and not made, the accounts without data and the
// files saved, each under its heading; the clients without an address as one refused line.
std::string TfmPayableAccount::runResults(const framework::TRepCaptionItem& item, RunLists& lists) {
    std::string saved;
    for (const std::string& file : lists.saved) saved += " " + file + "\n";
    std::string result;
    const std::pair<const textbank::NamedText*, const std::string*> sections[] = {
        {&texts::rstrPblRunInvoicesMade, &lists.created},
        {&texts::rstrPblRunInvoicesNotMade, &lists.notCreated},
        {&texts::rstrPblRunAccountsNoData, &lists.noData},
        {&texts::rstrPblRunSaved, &saved}};
    for (auto [header, lines] : sections)
        if (!lines->empty()) result += "\n" + textbank::text(*header) + "\n" + *lines;
    refuseWithoutAddress(item, lists.noAddress);
    return result;
}

}  // namespace prepaybill
