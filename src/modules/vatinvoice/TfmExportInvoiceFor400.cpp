/*
 * Lets the user pick a period and writes that period's invoices into the reports folder. A click
 * on the button reads both dates from the period control, passes them with the database package to
 * exportInvoicesFor400, and shows either the returned lines or the "no data" text in a list
 * window. The click handler does not close the dialog, so several periods can be exported in one
 * showing. ShowExportInvoicesDialog creates, runs and destroys the dialog.
 */
#include "TfmExportInvoiceFor400.h"
#include "textbank/QtText.h"

#include "InvoiceExport400.h"

#include "framework/DialogkitInt.h"

#include "widgets/TScrollDateTime.h"

#include "ini/LocalFolders.h"

#include "db/Package.h"
#include "db/Session.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QStringList>

#include <memory>

namespace vatinvoice {

// The period control is created inside the group box, so grboxPeriod_ must stay declared before
// scrdtPeriod_ in the class: members are initialised in declaration order, not in the order of
// this list.
TfmExportInvoiceFor400::TfmExportInvoiceFor400(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      grboxPeriod_(new QGroupBox(this)),
      scrdtPeriod_(new widgets::TScrollDateTime(grboxPeriod_)),
      btnSave_(new QPushButton(this)) {
    setObjectName("fmExportInvoiceFor400");
    grboxPeriod_->setObjectName("grboxPeriod");
    scrdtPeriod_->setObjectName("scrdtPeriod");
    (new QVBoxLayout(grboxPeriod_))->addWidget(scrdtPeriod_);
    btnSave_->setObjectName("btnSave");
    QObject::connect(btnSave_, &QPushButton::clicked, this, [this] {
        runAction("TfmExportInvoiceFor400.btnSaveClick", [this] { btnSaveClick(); });
    });
    clientLayout()->addWidget(grboxPeriod_);
    clientLayout()->addWidget(btnSave_);
}

void TfmExportInvoiceFor400::SetTexts() {
    // The base texts are set first so that the title and captions below have the last word. They
    // are literals here, not entries of VatinvoiceTexts.h.
    TDlgBaseForm::SetTexts();
    setWindowTitle(QStringLiteral("Экспорт данных"));
    grboxPeriod_->setTitle(QStringLiteral("Период"));
    btnSave_->setText(QStringLiteral("Сохранить"));
}

void TfmExportInvoiceFor400::btnSaveClick() {
    db::Package reports(GetSession(), nullptr, "opPCPN_REPORTS_PACK",
                        GetShema() + ".PCPN_REPORTS_PACK");
    // The folder is looked up on each click, not once when the dialog opens.
    const std::string folder = ini::LocalFolders::current().reportFolder().string();
    const ExportResult result =
        exportInvoicesFor400(reports, folder, scrdtPeriod_->BeginDate(), scrdtPeriod_->EndDate());
    QStringList lines;
    // An empty result is not an error: the single noData line is shown under its own title, and
    // the return keeps the list of saved invoices from opening as well.
    if (result.lines.empty()) {
        lines << textbank::qs(result.noData);
        framework::ShowFileList1(&lines, "Нет данных по счетам-фактурам");
        return;
    }
    for (const std::string& line : result.lines) lines << textbank::qs(line);
    framework::ShowFileList1(&lines, "Сохранение счетов-фактур");
}

int ShowExportInvoicesDialog(framework::TBaseForm& owner) {
    // The dialog lives only for this call; its modal result is read before the unique_ptr destroys
    // it.
    std::unique_ptr<TfmExportInvoiceFor400> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmExportInvoiceFor400>(&owner, owner.GetSession(),
                                                                   owner.GetShema(), false, 0));
    return dialog->ShowModal();
}

}  // namespace vatinvoice
