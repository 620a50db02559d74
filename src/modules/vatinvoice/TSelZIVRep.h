#pragma once

// The document choice for the stored invoices: which documents to rebuild and whether to view,
// save or mail them, or the dBase file to export the invoices to. The ticked documents, the
// auto-print choice and the mail address are kept in ziv.ini.

#include "framework/TDlgBaseForm.h"

#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace widgets {
class TReportSettings;
}

namespace vatinvoice {

// What the choice decided; the window keeps it for the run.
struct OutputChoice {
    int mode = 0;  // 0 view, 1 dBase export, 2 mail, 3 save
    int documents = 0;
    int count = 0;
    std::string dbfFile;
    bool overwrite = false, withGoodsCode = false, withPaidSum = false;
    bool commonAddress = false;
    std::string address;
    std::string sendFolder, saveFolder;
    bool autoPrint = false;
    int copies = 1;
    int printerIndex = -1;
    bool newFileName = false;
};

class TSelZIVRep : public framework::TDlgBaseForm {
public:
    explicit TSelZIVRep(const framework::FormArgs& args);

    int GetOutputMode() const;
    // The bits of the ticked documents and their count.
    std::pair<int, int> GetDocumentSet() const;
    std::string GetDbfFileName() const;
    bool IsOverwrite() const;
    void SetDbfFileName(const std::string& name);
    OutputChoice choice() const;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    void RadioGroup1Click();
    void BitBtn1Click();
    void chService_CodeClick();
    void ReportSettings1ChangeMode();

    QRadioButton* viewPage_;
    QRadioButton* dbfPage_;
    QStackedWidget* PageControl1_;
    std::array<QCheckBox*, 13> boxes_{};
    widgets::TReportSettings* ReportSettings1_;
    QLabel* Label1_;
    QLineEdit* Edit1_;
    QPushButton* BitBtn1_;
    QRadioButton* append_;
    QRadioButton* overwrite_;
    QCheckBox* chService_Code_;
    QCheckBox* chkShowSumPay_;
    std::string initialFolder_;
};

}  // namespace vatinvoice
