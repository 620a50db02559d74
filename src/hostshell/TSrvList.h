#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class QTreeWidget;
class QPushButton;

namespace framework {
class TBaseService;
}

namespace hostshell {

// The list of services that could not be loaded into the menus: service, reason, library and
// GUID, one row per service in the order the menus met them.
class TSrvList : public QDialog {
public:
    explicit TSrvList(const std::vector<std::unique_ptr<framework::TBaseService>>& services,
                      QWidget* parent = nullptr);

    QTreeWidget* lvServices = nullptr;
    QPushButton* btnClose = nullptr;
};

void ShowNotLoaded(const std::vector<std::unique_ptr<framework::TBaseService>>& services);

}  // namespace hostshell
