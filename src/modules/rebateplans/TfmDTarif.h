#pragma once

#include "framework/TMainBaseForm.h"

#include "core/Variant.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class FirmTypeBoxes;
class MarkedList;
class QueryDataSet;
}  // namespace framework

namespace rebateplans {

class FlagBoxes;
class RadioChoice;

// The window "Тарифы скидок клиентов": the tariffs with a mark column and, for the current
// tariff, five pages: its data, its parameter (the scale's intervals and the services it is
// divided by), its clients, its client groups and its minimum prices. Every action is one
// operation: its calls commit together, a failing call undoes them all.
class TfmDTarif : public framework::TMainBaseForm {
public:
    explicit TfmDTarif(const framework::FormArgs& args);
    ~TfmDTarif() override;

    // The rights in the order of the service's access items.
    void SetCanAdd(bool on);
    void SetCanChange(bool on);
    void SetCanCompensate(bool on);
    void SetCanDelete(bool on);

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    // A list left filtered when the window last closed offers the grid's filter again.
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;

private:
    void buildDataPage(QWidget* page);
    void buildParamPage(QWidget* page);
    void buildClientsPage(QWidget* page);
    void buildGroupsPage(QWidget* page);
    void buildMinPricesPage(QWidget* page);
    QAction* action(const char* name, void (TfmDTarif::*handler)());

    void updateActions();
    void showTariff();
    void reopenValues();
    // The tariffs read again, the tariff `id` current.
    void refreshTariffs(const core::Variant& id);
    bool dividedByService() const;
    // Null when the parameter is not divided by services, else the current service row's.
    core::Variant serviceArgument() const;

    void addTariff();
    void copyTariff();
    void changeTariff();
    void addParam();
    void changeParam();
    void addParamValue();
    void changeParamValue();
    // The values read again, the value `id` current.
    void refreshValues(const core::Variant& id);
    void deleteTariff();
    void deleteParam();
    void deleteParamValue();
    void clearParamValues();
    void checkIntervals();
    void addServices();
    void deleteService();
    void clearServices();
    void linkTimeCorrection();
    void unlinkTimeCorrection();
    // The client list's filter: work state, kind and active flag, and the firm types while
    // firms are shown; the group list's: kind and active flag.
    void filterClients();
    void filterGroups();
    void attachClients();
    void attachGroups();
    // The active flag of the current row switched; the row keeps its place on the screen.
    void toggleActive(framework::QueryDataSet& list, QTableView* grid, const char* key,
                      const char* procedure);
    // A click on the grid's ACTIVE cell, or space in its first column, toggles the row's flag
    // as one operation.
    void toggleOnClick(QTableView* grid, framework::QueryDataSet& list, const char* key,
                       const char* procedure, const char* operation);
    void deleteClient();
    void clearClients();
    void setClientsActive(const core::Variant& active);
    void deleteGroup();
    void clearGroups();
    void setGroupsActive(const core::Variant& active);
    void addMinPrice();
    void editMinPrice();
    void deleteMinPrice();
    void deleteAllMinPrices();

    std::unique_ptr<db::Package> pack_;
    std::unique_ptr<framework::MarkedList> tariffs_;
    framework::QueryDataSet* param_ = nullptr;
    framework::QueryDataSet* services_ = nullptr;
    framework::QueryDataSet* values_ = nullptr;
    framework::QueryDataSet* clients_ = nullptr;
    framework::QueryDataSet* groups_ = nullptr;
    framework::QueryDataSet* minPrices_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* servicesGrid_ = nullptr;
    QTableView* clientsGrid_ = nullptr;
    QTableView* groupsGrid_ = nullptr;
    std::unique_ptr<RadioChoice> clientKind_, clientState_, clientActive_, groupKind_, groupActive_;
    std::unique_ptr<framework::FirmTypeBoxes> clientTypes_;
    QLineEdit* periodParam_ = nullptr;
    QLabel* dataText_ = nullptr;
    QLabel* paramText_ = nullptr;
    std::unique_ptr<FlagBoxes> dataFlags_;   // the two flags of sending to the centre
    std::unique_ptr<FlagBoxes> scaleFlags_;  // the parameter's four flags
    bool canAdd_ = true, canChange_ = true, canCompensate_ = true, canDelete_ = true;
    bool showFiltered_ = false;

    QAction *acTarifDetail_ = nullptr, *acPrepare_ = nullptr, *acInsClient_ = nullptr,
            *acInsGroupClnt_ = nullptr, *acInsTarif_ = nullptr, *actInsLikeRebateplans_ = nullptr,
            *acUpdTarif_ = nullptr, *acInsParam_ = nullptr, *acUpdParam_ = nullptr,
            *acInsParamVal_ = nullptr, *acUpdParamVal_ = nullptr, *actDelRebateplans_ = nullptr,
            *acDelParam_ = nullptr, *acDelParamVal_ = nullptr, *acClrParamVal_ = nullptr,
            *acVldParamVal_ = nullptr, *actAddService_ = nullptr, *acDeleteService_ = nullptr,
            *actClearServices_ = nullptr, *acAddPeriodParam_ = nullptr,
            *acDelPeriodParam_ = nullptr, *acDelClient_ = nullptr, *acClrClient_ = nullptr,
            *actClientActiveAll_ = nullptr, *actClientActiveNobody_ = nullptr,
            *actClientActiveInvert_ = nullptr, *acDelGroupClnt_ = nullptr,
            *acClrGroupClnt_ = nullptr, *actGroupActiveAll_ = nullptr,
            *actGroupActiveNobody_ = nullptr, *actGroupActiveInvert_ = nullptr,
            *actAddMinPrice_ = nullptr, *actEdMinPrice_ = nullptr, *actMinPriceDelete_ = nullptr,
            *actMinPriceDeleteAll_ = nullptr;
};

}  // namespace rebateplans
