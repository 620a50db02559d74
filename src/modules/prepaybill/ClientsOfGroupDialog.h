#pragma once

#include "framework/TDlgBaseForm.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
}

namespace prepaybill {

// Which clients belong to one client group: every client with its mark ("+" a member of this
// group), narrowed by client kind, firm role and attachment (this group, another, none); OK
// writes the differences of the rows the filters show (ADD_CLIENT_TO_GROUP,
// DELETE_CLIENT_FROM_GROUP) and stays open when the database refuses one.
class TfmClientsOfGroup : public framework::TDlgBaseForm {
public:
    explicit TfmClientsOfGroup(const framework::FormArgs& args);
    ~TfmClientsOfGroup() override;

    // Lists the clients for group `groupId`, captioned with its name.
    void open(std::int64_t groupId, const std::string& groupName);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void SaveFormSettings() override;
    void SetTexts() override;

private:
    void applyFilter();
    void firmTypeFilter();
    void writeMembership();

    std::int64_t groupId_ = 0;
    std::string groupName_;
    std::string firmTypePart_;
    framework::QueryDataSet* clients_;
    std::unique_ptr<db::Package> pblMain_;
    QTableView* grid_;
    QGroupBox* gbWho_;
    QGroupBox* gbFirmType_;
    QGroupBox* gbAttached_;
    std::array<QRadioButton*, 3> who_{};
    std::array<QCheckBox*, 3> firmTypes_{};
    std::array<QCheckBox*, 3> attached_{};
    std::array<QAction*, 3> marks_{};
};

}  // namespace prepaybill
