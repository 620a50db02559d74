#pragma once

#include "framework/TDlgBaseForm.h"

#include "core/Variant.h"

#include <array>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
}

namespace prepaybill {

// The payments of the account's client in its currency, attached to or detached from the
// account; the header keeps the running sum. The dialog's work is undone by Cancel, by the
// window's scope around it.
class TfmPayment : public framework::TDlgBaseForm {
public:
    explicit TfmPayment(const framework::FormArgs& args);
    ~TfmPayment() override;

    // The account, its amount and what is attached to it, its client and currency; opens the
    // list. False when the client has no payment to show.
    bool open(const core::Variant& account, double amount, double attached,
              const core::Variant& client, const core::Variant& kind,
              const core::Variant& currency);
    double attachedAmount() const { return attachedAmount_; }

protected:
    void SetTexts() override;

private:
    void attach();
    void detach();
    void relocate(const core::Variant& payment);
    void updateState();
    void applyStateFilter();

    framework::QueryDataSet* payments_;
    QTableView* grid_;
    QAction* acAttach_;
    QAction* acDetach_;
    std::array<QCheckBox*, 4> states_{};
    QLabel* amountLabel_;
    QLabel* attachedLabel_;
    QLabel* amountValue_;
    QLabel* attachedValue_;
    std::unique_ptr<db::Package> pblMain_;
    core::Variant account_;
    double payableAmount_ = 0;
    double attachedAmount_ = 0;
    int rememberedType_ = 1;
};

}  // namespace prepaybill
