#pragma once

// The tariffs window's dialogs: the tariff and service editors, the services window, and the
// choosers of clients and services. A dialog writes nothing; the routines below call the
// package after OK, inside the operation of the window that runs them, so their calls commit
// together and a failing one undoes them all.
#include "framework/TDlgBaseForm.h"
#include "framework/TSelectBaseFrm.h"

#include "core/DateTime.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace data {
class DataSet;
}
namespace db {
class Package;
}
namespace framework {
class FirmTypeBoxes;
class SelectRadioFilter;
class TBaseForm;
}  // namespace framework
namespace widgets {
class TDateTimeSelector;
}

namespace servtariff {

// The tariff editor (`TfmTariffWizard`) and the service editor (`TfmServiceWizard`): name (255
// characters, required), price (a service's never negative), information (4000 characters).
class TfmTariffWizard : public framework::TDlgBaseForm {
public:
    explicit TfmTariffWizard(const framework::FormArgs& args, bool service = false);

    void fill(const std::string& name, double price, const std::string& info);
    std::string name() const;
    double price() const;
    std::string info() const;
    void setTitle(std::string title);

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    QLineEdit* name_;
    QDoubleSpinBox* price_;
    QPlainTextEdit* info_;
    QLabel* nameLabel_;
    QLabel* priceLabel_;
    QLabel* infoLabel_;
    std::string title_;
};

// The rights the services window enables its actions by (the tariffs window's 3, 4 and 5).
struct ServiceRights {
    bool add = true, edit = true, remove = true;
};

// `TfmService`: every service with its information; add, edit and delete (a service in use is
// refused with the reason).
class TfmService : public framework::TDlgBaseForm {
public:
    TfmService(const framework::FormArgs& args, ServiceRights rights);
    ~TfmService() override;

protected:
    void AfterCreateForm() override;
    void SetTexts() override;

private:
    void updateActions();
    void addService();
    void editService();
    void deleteService();

    std::unique_ptr<db::Package> pack_;
    ServiceRights rights_;
    QTableView* grid_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* infoLabel_ = nullptr;
    QAction *acAdd_ = nullptr, *acEdit_ = nullptr, *acDelete_ = nullptr;
};

// A chooser with a local mark column over the services or the clients of a tariff: the marked
// rows the filters let through are the choice.
class SmcChooser : public framework::TSelectBaseFrm {
public:
    explicit SmcChooser(const framework::FormArgs& args);
    // Runs `each` on every row the list shows whose mark is "+" (or on every row with `all`).
    void forRows(bool all, const std::function<void(data::DataSet&)>& each);

protected:
    bool CanAccept() override { return true; }
    // The list is opened once, here, and stays open after the dialog closes for forRows.
    void AfterCreateForm() override;
};

// `TfmServiceOfTariff` (the services not in the tariff, none marked) and `TfmServiceOfClient`
// (the tariff's services, marked where the client takes them).
class TfmServiceChooser : public SmcChooser {
public:
    // A client id of 0 lists the services not yet in the tariff.
    TfmServiceChooser(const framework::FormArgs& args, std::int64_t tariff, std::int64_t client,
                      std::int64_t status);

protected:
    void SetTexts() override;

private:
    QLabel* info_ = nullptr;
    QLabel* infoLabel_ = nullptr;
    bool ofClient_;
};

// `TfmClientOfTariff`: the clients not assigned to the tariff (or, when changing dates, those
// of the session list), filtered by kind, work and firm type, with the period.
class TfmClientOfTariff : public SmcChooser {
public:
    TfmClientOfTariff(const framework::FormArgs& args, std::int64_t tariff, bool updateDate,
                      core::DateTime serverDate);
    ~TfmClientOfTariff() override;

    void setStatus(int index);
    void setWork(int index);
    void setFirmTypes(const std::array<bool, 3>& ticked);
    core::DateTime begin() const;
    core::DateTime end() const;

protected:
    void SetTexts() override;
    void FormShow() override;

private:
    void applyFilter();

    framework::SelectRadioFilter* status_ = nullptr;
    framework::SelectRadioFilter* work_ = nullptr;
    std::unique_ptr<framework::FirmTypeBoxes> firmTypes_;
    widgets::TDateTimeSelector* begin_ = nullptr;
    widgets::TDateTimeSelector* end_ = nullptr;
    QLabel* periodLabel_ = nullptr;
    bool updateDate_;
};

// The first day of the month before the date's month.
core::DateTime previousMonthStart(core::DateTime date);
// The first day of the begin's month and the last day of the end's month, both at midnight.
std::pair<core::DateTime, core::DateTime> wholeMonths(core::DateTime begin, core::DateTime end);

// The entry routines; `window` is the tariffs window, whose session, schema and operation they
// run in.
std::int64_t AddTariff(framework::TBaseForm& window, db::Package& pack);
void EditTariff(framework::TBaseForm& window, db::Package& pack, std::int64_t tariff,
                const std::string& name, double price, const std::string& info);
void AssignClientsToTariff(framework::TBaseForm& window, db::Package& pack, std::int64_t tariff);
// The caller's client list with its edit marks; false when no client is marked for editing.
bool ChangeClientAssignmentDates(framework::TBaseForm& window, db::Package& pack,
                                 std::int64_t tariff, data::DataSet& clients, int statusIndex,
                                 const std::array<bool, 3>& firmTypes);
void AssignServicesToTariff(framework::TBaseForm& window, db::Package& pack, std::int64_t tariff);
void ShowServices(framework::TBaseForm& window, ServiceRights rights);
std::int64_t AddFeeService(framework::TBaseForm& window, db::Package& pack);
void EditFeeService(framework::TBaseForm& window, db::Package& pack, std::int64_t service);
void EditClientServices(framework::TBaseForm& window, db::Package& pack, std::int64_t tariff,
                        std::int64_t client, std::int64_t status);

}  // namespace servtariff
