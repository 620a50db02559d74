#pragma once

#include "DiscountInfo.h"

#include "framework/TDlgBaseForm.h"

#include "data/MemTable.h"

#include <memory>
#include <string>

class QLabel;
class QTableView;

namespace rebateplans {

// The window "Информация по скидкам на услуги": for one client and period the totals per
// service (or per point of sale), the transactions behind the current total and, in a pane under
// them, the current transaction's discount transactions; footers sum the totals and the discount
// rows. Opened modally by ShowDiscountInfo; nothing is written.
class TfmDisInfoShow : public framework::TDlgBaseForm {
public:
    explicit TfmDisInfoShow(const framework::FormArgs& args);

    void setQuery(const DiscountInfoQuery& query);
    // Opens the totals: with none the box "Нет данных по клиенту" and kResultCancel, the window
    // unshown; else the window's modal run.
    int run();

    data::MemTable& totals() { return totals_; }
    data::MemTable& transactions() { return trn_; }
    data::MemTable& discounts() { return comp_; }
    // The three totals (cost before the discount, discount, cost after it) and the two deltas.
    const double* totalSums() const { return sums_; }
    const double* discountSums() const { return deltas_; }

protected:
    void SetTexts() override;
    void ReportByGrid() override;

private:
    void loadTotals();
    void loadTransactions();
    void loadDiscounts();
    void updateFooters();

    DiscountInfoQuery query_;
    data::MemTable totals_, trn_, comp_;
    QLabel* client_ = nullptr;
    QLabel* srvFooter_ = nullptr;
    QLabel* compFooter_ = nullptr;
    QTableView* srvGrid_ = nullptr;
    QTableView* trnGrid_ = nullptr;
    QTableView* compGrid_ = nullptr;
    std::string amountFormat_, currencyFormat_, costFormat_;
    double sums_[3] = {0, 0, 0};
    double deltas_[2] = {0, 0};
    std::string trnKey_;  // the parameters the transactions were read for
    bool loading_ = false;
};

// Shows the discount information of `query` in the results window, modally; an inverted period
// is refused (core::Error with "rstr_WrongPeriod") before anything is read.
void ShowDiscountInfo(QWidget* owner, db::Session* session, const std::string& shema,
                      const DiscountInfoQuery& query);

}  // namespace rebateplans
