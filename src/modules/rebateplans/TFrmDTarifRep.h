#pragma once

#include "framework/ReportWindow.h"

#include <memory>

class QCheckBox;
class QPlainTextEdit;

namespace data {
class MemTable;
}
namespace framework {
class SelectRadioFilter;
}

namespace rebateplans {

// "Отчеты по тарифам скидок клиентов (ОЦ)": the discount tariffs to mark, the description of the
// current one, and the turnover of the marked tariffs by clients, points of sale or services, each
// in a detail order of its page, over the clients chosen on any page (one choice for the three:
// the parameter "CLNTOfDTar"), optionally split by fixed price.
class TFrmDTarifRep : public framework::ReportWindow {
public:
    explicit TFrmDTarifRep(const framework::FormArgs& args);
    ~TFrmDTarifRep() override;

    // The window's parameters: "CLNTOfDTar" among them.
    core::TMyParams& params() const { return *FParams; }

protected:
    void FormCreate() override;
    void FormShow() override;
    void SetTexts() override;
    void ApplyFilter() override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;
    std::string GetEmptyCaption() override;

private:
    void buildPages();
    void showDescription();

    QPlainTextEdit* description_ = nullptr;
    framework::SelectRadioFilter* detail_[3] = {};
    framework::SelectRadioFilter* clients_[3] = {};
    QCheckBox* chSeparateFixPrice_ = nullptr;
    std::unique_ptr<data::MemTable> DS_TempReport;
};

// Clears `params` and makes every parameter the tariff reports declare, in their order.
void InitTariffReportParams(core::TMyParams& params);

}  // namespace rebateplans
