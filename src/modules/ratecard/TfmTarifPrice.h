#pragma once

#include "framework/TMainBaseForm.h"

#include "core/Variant.h"

#include <memory>

class QAction;
class QPlainTextEdit;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
}

namespace ratecard {

// The window "Тарифы цен клиентов (ОЦ)": the tariffs on the left with the description of the
// current one, the periods of the current tariff on the right. Right 1 adds tariffs, right 2
// changes tariffs and their periods; every command is one unit of work, kept whole or undone.
class TfmTarifPrice : public framework::TMainBaseForm {
public:
    explicit TfmTarifPrice(const framework::FormArgs& args);
    ~TfmTarifPrice() override;

    QTableView* dbgTariffs() const { return dbgTariffs_; }
    QTableView* dbgPeriods() const { return dbgPeriods_; }
    framework::QueryDataSet& periods() const { return *periods_; }

    void SetCanAdd(bool allowed);
    void SetCanChange(bool allowed);
    // The caption of the details of the current period: "<CAPTION>  <START> - <FINISH>".
    std::string periodCaption() const;

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    void FormShow() override;
    void SaveFormSettings() override;
    void SetTexts() override;

private:
    void openPeriods();
    void updateButtons();
    void addTariff();
    void changeTariff();
    void addPeriod();
    void addPeriodAs();
    void changePeriod();
    void deletePeriod();
    void clearPeriods();
    void showDetails();
    void showClientPrice();
    // Refreshes the list and stands on the row whose `field` is `id`.
    void refreshAt(framework::QueryDataSet& list, const char* field, const core::Variant& id);

    QTableView* dbgTariffs_ = nullptr;
    QTableView* dbgPeriods_ = nullptr;
    QPlainTextEdit* memoDescription_ = nullptr;
    framework::QueryDataSet* periods_ = nullptr;
    QAction* acAddTariff_ = nullptr;
    QAction* acChangeTariff_ = nullptr;
    QAction* acAddPeriod_ = nullptr;
    QAction* acAddAsPeriod_ = nullptr;
    QAction* acChangePeriod_ = nullptr;
    QAction* acDeletePeriod_ = nullptr;
    QAction* acClearPeriods_ = nullptr;
    QAction* acDetails_ = nullptr;
    QAction* acClientPrice_ = nullptr;
    std::unique_ptr<db::Package> pack_;
    bool canAdd_ = true;
    bool canChange_ = true;
    bool showFiltered_ = false;
};

}  // namespace ratecard
