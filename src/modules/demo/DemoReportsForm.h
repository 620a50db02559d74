#pragma once

#include "framework/ReportWindow.h"

#include <memory>
#include <vector>

class QLineEdit;

namespace data {
class MemTable;
}

namespace demo {

// The report window of the demonstration module: the clients of the stand-in schema, marked in
// the list, and the demonstration reports the user's rights allow (cards, transactions,
// turnover, turnover by service), each with its parameter page, made on the report data-module
// bases and shown, saved, printed or prepared for e-mail by the framework's report window.
class DemoReportsForm : public framework::ReportWindow {
public:
    explicit DemoReportsForm(const framework::FormArgs& args);
    ~DemoReportsForm() override;

protected:
    void FormCreate() override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;

private:
    // The title edit of each report's page, by the report's index; null for a page without one.
    std::vector<QLineEdit*> titles_;
    std::unique_ptr<data::MemTable> currentRow_;
};

}  // namespace demo
