#pragma once

#include "framework/ReportWindow.h"

#include <memory>

namespace servtariff {

class CompPages;

// The service identifiers.
inline constexpr const char* kTariffsService = "824B91B5-0B44-4663-A17F-43ECCAA3FBCE";
inline constexpr const char* kClientsService = "32341421-1D79-4D1C-A644-8EDB7F3B80EE";

// "Клиенты сервисного обслуживания": the clients assigned to a tariff, by kind, work state and
// firm type; the service's reports on the report page.
class TfmClient : public framework::ReportWindow {
public:
    explicit TfmClient(const framework::FormArgs& args);
    ~TfmClient() override;

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    bool ProceedReport(framework::TRepCaptionItem& item, framework::IEXLReportDM* report, int index,
                       int count) override;
    void SetTexts() override;
    void SaveFormSettings() override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;

private:
    std::unique_ptr<CompPages> compPages_;
    std::unique_ptr<data::DataSet> reportSource_;
    bool act_ = true, invoices_ = true;
};

}  // namespace servtariff
