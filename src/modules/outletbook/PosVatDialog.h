#pragma once

#include "framework/TDlgBaseForm.h"

#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
}

namespace outletbook {

// The cancelled VAT of a point of sale's services ("Отмененный НДС на ТО"): every active
// service with a mark that says whether its VAT is cancelled there. The user's own points of
// sale (of the user's issuer and branch) take changes of the marks; another's show them
// read-only with the reason. OK switches, as one step, the cancellation of every service whose
// mark changed; a refused switch undoes them all and keeps the dialog open with the error. The
// window commits after OK.
class TfmPosSrvVat : public framework::TDlgBaseForm {
public:
    explicit TfmPosSrvVat(const framework::FormArgs& args);
    ~TfmPosSrvVat() override;

    // The point of sale, its caption and whether it is the user's issuer's and branch's.
    void open(const std::string& caption, std::int64_t issuer, std::int64_t branch,
              std::int64_t pos, bool ownIssuer, bool ownBranch);
    framework::QueryDataSet* OraQuery1() const { return query_; }
    QTableView* DBGrid1() const { return grid_; }
    bool own() const { return ownIssuer_ && ownBranch_; }
    // The history of the current service's cancellation, or the no-data message.
    void showHistory();

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;
    void FormShow() override;
    bool GridKeyPress(QTableView* grid, QKeyEvent* event) override;

private:
    void applyView();
    void applyVatChanges();

    framework::QueryDataSet* query_;
    QTableView* grid_ = nullptr;
    QLabel* topPanel_;
    QLabel* panel2_;
    QPushButton* checkAll_;
    QPushButton* unCheckAll_;
    QPushButton* invert_;
    QPushButton* history_;
    std::unique_ptr<db::Package> pack_;
    std::string caption_;
    std::int64_t issuer_ = 0;
    std::int64_t branch_ = 0;
    std::int64_t pos_ = 0;
    bool ownIssuer_ = true;
    bool ownBranch_ = true;
};

// The periods of cancelled VAT of one service at one point of sale.
class TfrmHistoryPosVAT : public framework::TDlgBaseForm {
public:
    explicit TfrmHistoryPosVAT(const framework::FormArgs& args);
    ~TfrmHistoryPosVAT() override;
    // Reads the periods; false when there are none.
    bool open(std::int64_t issuer, std::int64_t branch, std::int64_t pos, std::int64_t service);
    framework::QueryDataSet* OraQuery1() const { return query_; }

private:
    framework::QueryDataSet* query_;
};

}  // namespace outletbook
