#pragma once

#include "SaleLine.h"

#include "framework/TDlgBaseForm.h"

#include <array>
#include <memory>
#include <string>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Package;
}

namespace prepaybill {

// One sale line of an account by items: its service, quantity, price, amount, discount and
// amount after the discount, the figures that follow from the one given worked out as they are
// typed (CalcLine). OK writes the line (SELLING_CREATION for the account, or SELLING_UPDATING)
// into the caller's open work.
class TfmSelling : public framework::TDlgBaseForm {
public:
    explicit TfmSelling(const framework::FormArgs& args);
    ~TfmSelling() override;

    // A new line of the account, or the change of line `sellingId` with its service and figures.
    void SetNew(std::int64_t payableId);
    void SetEdited(std::int64_t sellingId, std::int64_t serviceId, const std::string& caption,
                   const SaleLine& line);
    std::int64_t SellingId() const { return sellingId_; }
    void SetServicesRight(bool value) { servicesRight_ = value; }
    SaleLineMode mode() const;

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    void calcLine();
    void modeChosen();
    void chooseService();
    bool CheckInput(SaleLine& line);
    void put(int field, double value);

    std::int64_t payableId_ = 0;
    std::int64_t sellingId_ = 0;
    std::int64_t serviceId_ = 0;
    std::int64_t oldServiceId_ = 255;
    bool servicesRight_ = false;
    bool creating_ = true;
    bool calculating_ = false;
    std::unique_ptr<db::Package> pblMain_;
    QLabel* serviceLabel_;
    QLineEdit* edService_;
    QPushButton* btnService_;
    // quantity, price, amount, discount, amount with discount
    std::array<QLabel*, 5> labels_{};
    std::array<QLineEdit*, 5> edits_{};
    std::array<QPushButton*, 4> modes_{};
    QButtonGroup* modeGroup_;
};

}  // namespace prepaybill
