#pragma once

// What the tariffs and the clients windows share of their report pages: the write-off page
// (the box that carries the write-offs out), the cancellation page (its box and which invoices
// go with the cancelled write-offs) and the making of a report data module.
#include "framework/TDecoratedMainBaseForm_1.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace framework {
class SelectRadioFilter;
}

namespace settings {
class FormSettings;
}

namespace servtariff {

class TdmexlBaseSmc;
class TdmexlComp;

class CompPages {
public:
    CompPages(framework::TBaseForm& window, QGroupBox* writeOffPage, QGroupBox* cancelPage);

    void setTexts();
    // `act`: the user may carry out and cancel; `invoices`: may delete invoices (without it the
    // cancellations delete none).
    void setRights(bool act, bool invoices);
    bool carryOut() const;
    bool cancelOut() const;
    int deleteMode() const;
    bool issueInvoices() const;

    // The window is shown: the server's date is the invoice date, the next number is read, the
    // prefix and suffix choices kept in the window's form settings are restored.
    void shown(const settings::FormSettings& kept);
    // Keeps the prefix and suffix choices in the window's form settings.
    void keepNaming(settings::FormSettings& kept);
    // The next invoice number from the database into the number field.
    void RefreshInvoiceNumber();
    // Hands a write-off or cancellation run what the pages say (the invoice results go to the
    // pages' lists, emptied first).
    void configure(TdmexlComp& run, bool writeOff);
    const std::vector<std::string>& created() const { return created_; }
    const std::vector<std::string>& failed() const { return failed_; }
    // The results list's lines, empty without results.
    // After a write-off run: the number read again and the invoice results listed, when any.
    void afterWriteOff();
    std::vector<std::string> resultLines() const;

private:
    void follow();

    framework::TBaseForm& window_;
    QCheckBox* issue_;
    QGroupBox* invoiceGroup_;
    QLabel* numberLabel_;
    QLineEdit* number_;
    QAction* refresh_;  // the next number read again
    QLabel* dateLabel_;
    QDateEdit* date_;
    QCheckBox* usePrefix_;
    QLineEdit* prefix_;
    QCheckBox* useSuffix_;
    QLineEdit* suffix_;
    std::vector<std::string> created_, failed_;
    QCheckBox* carryOut_;
    QCheckBox* cancelOut_;
    framework::SelectRadioFilter* deleteInvoices_;
    bool act_ = true, invoices_ = true;
};

// The rows a run reports on: every row the list shows in the run (the marked ones), or the
// current one; held by the window for the run.
std::unique_ptr<data::DataSet> reportSourceOf(data::DataSet* list, bool allRecords);

// Makes the report data module, gives it the report's caption and whole months of the period
// and prepares it; a failure is shown with its reason and gives no report (the run lists it as
// not made), while the months made before it stay made.
framework::ReportRef makeSmcReport(framework::TBaseForm& window,
                                   const framework::TRepCaptionItem& item, core::DateTime begin,
                                   core::DateTime end,
                                   const std::function<TdmexlBaseSmc*()>& create);

}  // namespace servtariff
