#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pages {
class Report;
}

namespace pageglance {

// The print dialog over a report: printer, page range and copies; OK prints.
class TfmPrint : public QDialog {
public:
    // `report` must have prepared pages; not owned.
    explicit TfmPrint(pages::Report& report, QWidget* parent = nullptr);

    // The printer the job goes to; QPrinter on the chosen printer unless a test sets another.
    std::function<std::unique_ptr<QPrinter>()> makePrinter;

    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cbPrinters = nullptr;
    QRadioButton* AllPagesRb = nullptr;
    QRadioButton* RangeRb = nullptr;
    QLineEdit* feFrom = nullptr;
    QLineEdit* feTo = nullptr;
    QSpinBox* udCopies = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int pageCount() const;
    void fromChanged();
    void toChanged();
    void accepted();

    pages::Report& report_;
    bool filling_ = false;
};

// Opens the print dialog over the report; true when it closed with OK.
bool ShowPrintDialog(pages::Report& report, QWidget* parent = nullptr,
                     std::function<std::unique_ptr<QPrinter>()> makePrinter = {});

}  // namespace pageglance
