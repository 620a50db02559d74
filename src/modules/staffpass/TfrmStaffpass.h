#pragma once

#include "HolderWindow.h"

#include <memory>

namespace db {
class Package;
}
namespace framework {
class MarkedList;
}

namespace staffpass {

constexpr const char* kServiceGuid = "9EA01D99-AF8B-40E7-8491-CEE5187B2FD0";
constexpr const char* kTakeTurnActGuid = "D1D8990F-35D1-4ED9-8153-797629934A29";

// The staff-card reports window: the staff cards ("Карты"), the staff with their cards
// ("Персонал") and the staff-card groups ("Группы карт"), every card list narrowed by the card
// type and card state check lists (their ticks remembered from one run to the next), and the
// hand-over act of the marked cards (or of every card of the marked groups).
class TfrmStaffpass : public cardholders::HolderWindow {
public:
    explicit TfrmStaffpass(const framework::FormArgs& args);
    ~TfrmStaffpass() override;

protected:
    void AfterCreateForm() override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;

private:
    // The card lists of the other tabs narrowed as the first one.
    void narrowCardLists();
    // CARD_EMPLOYE_PACK of the window's schema.
    db::Package& package();

    framework::QueryDataSet* oqEmploye_ = nullptr;
    framework::QueryDataSet* oqStaffpass_ = nullptr;
    std::unique_ptr<framework::MarkedList> staff_;
    std::unique_ptr<framework::MarkedList> staffCards_;
    std::unique_ptr<db::Package> package_;
};

}  // namespace staffpass
