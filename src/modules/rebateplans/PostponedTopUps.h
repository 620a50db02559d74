#pragma once

#include "framework/TSelectBaseFrm.h"

#include "core/DateTime.h"

#include <string>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace data {
class DataSet;
}
namespace framework {
class QueryDataSet;
}

namespace rebateplans {

// What forming postponed top-ups is asked for: the clients (rows with ID and the mark RCHECK
// "+"), their kind (1 firms, 0 private persons), the report period and the realisation period
// offered.
struct TopUpRequest {
    data::DataSet* clients = nullptr;
    int who = 1;
    core::DateTime begin, end;
    core::DateTime realisationBegin, realisationEnd;
    std::string caption;
};

// "Формирование ОП": the cards of the marked clients with what is due to each for the period
// and what was formed already (OP_PACK's session list, V_CARDS_OP), filters by mark and by
// formed state, the order of forming, the client's money under the list; "Сформировать ОП"
// forms the marked cards (or the current one), each committed alone, in the list's order.
class TfmSelectCardsClient : public framework::TSelectBaseFrm {
public:
    explicit TfmSelectCardsClient(const framework::FormArgs& args);

    void setRequest(const TopUpRequest& request);
    // Gathers the cards of the marked clients (nothing committed); false when there is none.
    bool gatherCards();
    void formTopUps();

protected:
    void FormShow() override;
    void SetTexts() override;
    void LocateItem(const core::TDBItem&) override {}

private:
    void applyOrder();
    void applyFilter();
    void showBalance(bool always);

    TopUpRequest request_;
    QLabel* topPanel_;
    QGroupBox* selection_;
    QGroupBox* formed_;
    QGroupBox* order_;
    QCheckBox* current_;
    QDateEdit* from_;
    QDateEdit* to_;
    QLabel* balanceTitle_;
    QLineEdit* balance_;
    std::int64_t balanceClient_ = -1, balanceWho_ = -1;
};

// Forms the postponed top-ups of the clients' cards in the dialog above; false (and no dialog)
// when the clients have no card.
bool FormPostponedTopUps(QWidget* owner, db::Session* session, const std::string& shema,
                         const TopUpRequest& request);

}  // namespace rebateplans
