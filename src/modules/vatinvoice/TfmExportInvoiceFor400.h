#pragma once

// The dialog of the period's invoices for the outside accounting system: a period and "Сохранить",
// which writes the itogi and add_itogi tables of the period (InvoiceExport400.h) into the user's
// reports folder and lists them.

#include "framework/TDlgBaseForm.h"

class QGroupBox;
class QPushButton;

namespace framework {
class TBaseForm;
}
namespace widgets {
class TScrollDateTime;
}

namespace vatinvoice {

class TfmExportInvoiceFor400 : public framework::TDlgBaseForm {
public:
    explicit TfmExportInvoiceFor400(const framework::FormArgs& args);

protected:
    void SetTexts() override;

private:
    void btnSaveClick();

    QGroupBox* grboxPeriod_;
    widgets::TScrollDateTime* scrdtPeriod_;
    QPushButton* btnSave_;
};

// Shows the dialog over `owner` on its session and schema; its modal result.
int ShowExportInvoicesDialog(framework::TBaseForm& owner);

}  // namespace vatinvoice
