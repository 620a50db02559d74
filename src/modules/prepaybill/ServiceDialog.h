#pragma once

#include "framework/TDlgBaseForm.h"

#include "core/Variant.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
}

namespace prepaybill {

// What the services dialog lists: the ids below `below` (256: the currencies); for a sale line,
// the services its account takes on no other line (`payableId`), its own service
// (`oldService`) again, but not the one it has now (`newService`).
struct ServiceChoice {
    std::int64_t below = 2147483647;
    bool currencies = false;
    std::int64_t payableId = 0;
    double oldService = 255, newService = 255;
};

// The services dialog: the services (or currencies) of accounts to choose one from, or, as the
// module's settings window (`showSettings`), the services kept with their actions (add, change,
// delete, make default, by `ServicesRight`) and the module's settings: the number affixes and
// printing choices of "fmService" (written whenever the dialog closes) and the database's three
// settings (written by `writeSettings` after OK).
class TfmService : public framework::TDlgBaseForm {
public:
    explicit TfmService(const framework::FormArgs& args);
    ~TfmService() override;

    // Opens the list. False when it has no row.
    bool open(const ServiceChoice& choice);
    void locate(std::int64_t id);
    core::Variant chosen(const char* field) const;
    // The service's caption: its accounting name, its title when that is empty.
    std::string chosenCaption() const;

    void SetServicesRight(bool value);
    // The settings use: caption "Настройки", the settings panel and the service actions shown,
    // a double click choosing nothing.
    void showSettings();
    // The recreation mode, the price validity flag and its days to the database.
    void writeSettings();

protected:
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;

private:
    void readSettings();
    void updateActions();
    void affixEnabling();
    void editService(bool creating);
    void deleteService();
    void makeDefault();
    void refreshOn(const core::Variant& id);

    framework::QueryDataSet* services_;
    std::unique_ptr<db::Package> pblMain_;
    QTableView* grid_;
    QLabel* legend_;
    QGroupBox* gbSettings_;
    QCheckBox* cbUsePrefix_;
    QLineEdit* edPrefix_;
    QLineEdit* edPrefDivider_;
    QCheckBox* cbUseSuffix_;
    QLineEdit* edSuffix_;
    QLineEdit* edSuffDivider_;
    std::array<QLabel*, 4> affixLabels_{};
    QCheckBox* cbPriceWithVat_;
    QCheckBox* cbCostWithDiscount_;
    QCheckBox* cbOtherTypeBill_;
    QGroupBox* gbEditPayable_;
    std::array<QRadioButton*, 3> rbEditPayable_{};
    QCheckBox* cbShowExpired_;
    QLabel* expiredLabel_;
    QSpinBox* seExpiredDays_;
    QAction* actAdd_;
    QAction* actEdit_;
    QAction* actDelete_;
    QAction* actDefault_;
    bool servicesRight_ = false;
    bool settingsUse_ = false;
    bool localRead_ = false;
};

// One service as the service wizard edits it.
struct ServiceFields {
    std::string title, unit, name, vat, price;
    bool vatOff = false;
};

// Creates or changes one service: title, unit and accounting name required, the title unique,
// the default price not below 0; OK writes it (SERVICE_CREATION or SERVICE_UPDATING) and stays
// open when the check or the database refuses.
class TfmServiceWizard : public framework::TDlgBaseForm {
public:
    explicit TfmServiceWizard(const framework::FormArgs& args);

    // A new service (`serviceId` 0) or the change of one with its fields.
    void fill(std::int64_t serviceId, const ServiceFields& fields);
    std::int64_t ServiceId() const { return serviceId_; }

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    bool CheckInput(double& vat, double& price);

    std::int64_t serviceId_ = 0;
    std::unique_ptr<db::Package> pblMain_;
    std::array<QLabel*, 5> labels_{};
    QLineEdit* edTitle_;
    QLineEdit* edUnit_;
    QLineEdit* edName_;
    QLineEdit* edVat_;
    QCheckBox* cbVatOff_;
    QLineEdit* edPrice_;
};

}  // namespace prepaybill
