#pragma once

#include "hostshell/ServiceRegistration.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QPushButton;
class QTreeWidget;

namespace hostshell {

struct AdminContext;

// The registration window: the new services found in the module folder, each checked, with its
// icon and module file, and below them the module files that could not be read with the
// reason. Apply closes it only with at least one service checked.
class TLoader : public QDialog {
public:
    TLoader(AdminContext& context, ModuleScan scan, QWidget* parent = nullptr);
    ~TLoader() override;

    QTreeWidget* serviceList() const { return lvServices_; }
    QTreeWidget* skippedList() const { return lvSkipped_; }
    QPushButton* applyButton() const { return btnApply_; }
    QPushButton* cancelButton() const { return btnCancel_; }
    QAction* selectAllAction() const { return acSelectAll_; }
    QAction* unselectAction() const { return acUnselect_; }
    QAction* invertAction() const { return acInvert_; }

    // Copies of the checked services, in list order.
    std::vector<std::unique_ptr<framework::TBaseService>> GetList() const;

    void done(int result) override;

private:
    AdminContext& context_;
    ModuleScan scan_;
    QTreeWidget* lvServices_ = nullptr;
    QTreeWidget* lvSkipped_ = nullptr;
    QPushButton* btnApply_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QAction* acSelectAll_ = nullptr;
    QAction* acUnselect_ = nullptr;
    QAction* acInvert_ = nullptr;
};

// Runs the registration window modally; tests replace it to drive the window (the default is
// QDialog::exec). Returns whether the window was accepted.
using LoaderRunner = std::function<bool(TLoader&)>;

// Scans the module folder and lets the administrator choose; the chosen services' copies are
// appended to `chosen`. False when nothing is to register: no new service (with its message,
// which also lists the files that could not be read), the scan cancelled (with its message),
// or the window cancelled.
bool SelectNewServices(AdminContext& context,
                       std::vector<std::unique_ptr<framework::TBaseService>>& chosen,
                       const std::function<bool(const std::string& guid)>& isRegistered,
                       const LoaderRunner& run = {});

// The whole registration as one user operation: the choice, then every chosen service with
// its rights and reports written in one transaction of the shared session, committed once;
// a failure leaves the database as it was (and is shown). True when services were registered.
bool RegisterNewServices(AdminContext& context,
                         const std::function<bool(const std::string& guid)>& isRegistered,
                         const LoaderRunner& run = {});

}  // namespace hostshell
