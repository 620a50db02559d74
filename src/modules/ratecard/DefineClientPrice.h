#pragma once

#include "framework/TDlgBaseForm.h"

#include "core/TDBItem.h"

#include <memory>
#include <string>

class QLabel;
class QGroupBox;

namespace db {
class Package;
}
namespace widgets {
class TDateTimeSelector;
class TEditPanel;
class TQMVEdit;
}  // namespace widgets

namespace ratecard {

// What a client on the tariff pays for a service at a point of sale at a moment, for a
// terminal price: asked of the database as often as wanted; nothing is written.
class TFormDefineClientPrice : public framework::TDlgBaseForm {
public:
    explicit TFormDefineClientPrice(const framework::FormArgs& args);
    ~TFormDefineClientPrice() override;

    void setTariff(double tariffId) { tariffId_ = tariffId; }

protected:
    void SetTexts() override;

private:
    void choosePlace();
    void chooseService();
    void determine();

    widgets::TEditPanel* place_;
    widgets::TEditPanel* service_;
    widgets::TDateTimeSelector* moment_;
    widgets::TQMVEdit* price_;
    QLabel* result_;
    QGroupBox *placeGroup_, *serviceGroup_, *resultGroup_;
    QLabel *momentLabel_, *priceLabel_;
    class QPushButton* determine_;
    std::unique_ptr<core::TDBItem> placeItem_;
    std::unique_ptr<core::TDBItem> serviceItem_;
    std::unique_ptr<db::Package> pack_;
    double tariffId_ = -1;
};

// Shows the dialog for the tariff; true when it is closed with its close button.
bool ShowDefineClientPrice(QWidget* owner, db::Session* session, const std::string& shema,
                           double tariffId);

}  // namespace ratecard
