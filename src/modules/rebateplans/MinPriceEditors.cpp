/*
 * Lets a user set the minimum price of a service in a tariff through one dialog used both for
 * adding and for changing. An entry routine creates the dialog, calls fill() to choose the mode,
 * runs it modally and calls the package itself, so a cancelled dialog leaves the database alone.
 * When adding, a click on the service panel opens a picker of the services without a limit in that
 * tariff. The close check turns the typed text into a number, so price() has its value only after
 * an accepted OK.
 */
#include "MinPriceEditors.h"

#include "RebateplansTexts.h"
#include "TariffEditors.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/TSelectBaseFrm.h"

#include "widgets/TEditPanel.h"
#include "widgets/TQMVEdit.h"

#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/RowSet.h"

#include <QFormLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace rebateplans {

using textbank::qs;

namespace {

// The services that have no minimum price in the tariff, one chosen.
class TfrmServiceForMinPrice : public framework::TSelectBaseFrm {
public:
    explicit TfrmServiceForMinPrice(const framework::FormArgs& args) : TSelectBaseFrm(args) {
        setObjectName("TfrmServiceForMinPrice");
        resize(420, 360);
        framework::QueryDataSet& q = *OraQuery1();
        // NOT EXISTS drops each service that already has a limit row for the bound tariff, so
        // adding cannot offer it a second time. ORDER and FIELD are macros, filled in through
        // setOrder.
        q.query().setSql(
            "SELECT srvc.id   AS service_id,\n"
            "srvc.name AS service_name\n"
            "FROM &SHEMA.V_SERVICE srvc\n"
            "WHERE NOT EXISTS(SELECT 1\n"
            "FROM &SHEMA.V_REBATEPLANS_SERVICE_LIMIT L\n"
            "WHERE L.ID_DTARIF  = :PID_DTARIF\n"
            "AND L.ID_SERVICE = srvc.ID\n"
            ")\n"
            "&ORDER &FIELD");
        framework::setOrder(q, "service_id");
        setKeyField("SERVICE_ID");
        QTableView* grid = AddGrid(q, "dbgServices", QString());
        clientLayout()->insertWidget(0, grid, 1);
        framework::dressSelectDataSet(
            q, grid, {{"SERVICE_ID", &texts::rstrColNumber}, {"SERVICE_NAME", &texts::rstrColName}},
            {});
    }
    // Must be called before the list is read, since the query has the tariff as a bind parameter.
    void setTariff(const core::Variant& tariff) {
        OraQuery1()->query().setParam("PID_DTARIF", tariff);
    }

protected:
    std::unique_ptr<core::TDBItem> GetDBItem() override {
        data::DataSet& ds = *OraQuery1();
        // The id travels as a double, which is exact for whole numbers up to 2 to the power 53.
        return core::TDBItem::CreateID(ds.fieldByName("SERVICE_NAME").asString(),
                                       double(ds.fieldByName("SERVICE_ID").asInteger()));
    }
    void NoRecordsInfo() override {
        ShowMsgKind(textbank::text(texts::rstrThereAreNoDataOnServices),
                    core::MessageKind::Notification);
    }
    void SetTexts() override {
        TSelectBaseFrm::SetTexts();
        setWindowTitle(qs(texts::rstr_ServiceSelection));
        KeepOwnCaption();
    }
};

// The chosen service's id, or 0 when none was chosen.
std::int64_t SelectServiceForMinPrice(framework::TBaseForm& owner, std::int64_t current,
                                      const core::Variant& tariff) {
    std::unique_ptr<TfrmServiceForMinPrice> picker(
        framework::TSelectBaseFrm::CreateSelect<TfrmServiceForMinPrice>(&owner, owner.GetSession(),
                                                                        owner.GetShema(), false));
    picker->setTariff(tariff);
    core::TDBItemList chosen;
    // A service picked earlier is handed in by its id alone, with an empty name; with 0 the list
    // goes in empty.
    if (current != 0) chosen.Add(core::TDBItem::CreateID({}, double(current)));
    // A refused picker and an accepted but empty choice give the same 0, which the dialog treats
    // as no service.
    if (!picker->GetList(&chosen) || chosen.Count() == 0) return 0;
    return std::int64_t(chosen.GetItem(0).GetID());
}

class TFrmAddEdMinPriceOfSrv : public framework::TDlgBaseForm {
public:
    explicit TFrmAddEdMinPriceOfSrv(const framework::FormArgs& args)
        : TDlgBaseForm(args),
          service_(new widgets::TEditPanel(this)),
          price_(new widgets::TQMVEdit(this)),
          priceLabel_(new QLabel(this)) {
        setObjectName("TFrmAddEdMinPriceOfSrv");
        resize(440, 170);
        service_->setObjectName("epService");
        // The pick runs queries, so it goes through runAction under its own action name.
        service_->OnClick = [this](QObject*) {
            runAction("TFrmAddEdMinPriceOfSrv.epServiceClick", [this] { chooseService(); });
        };
        price_->setObjectName("edPrice");
        price_->setEditMode(widgets::TEditMode::teCurrency);
        price_->setMaxLength(9);
        auto* form = new QFormLayout;
        form->addRow(service_);
        form->addRow(priceLabel_, price_);
        clientLayout()->addLayout(form);
        ExcludeFromTranslation(service_);
    }

    // Adding (service 0) or changing that service's price.
    void fill(const core::Variant& tariff, std::int64_t service, const core::Variant& oldPrice) {
        tariff_ = tariff;
        service_id_ = service;
        // The service id alone decides the mode: 0 adds and leaves oldPrice unread, anything else
        // changes that service's price.
        changing_ = service != 0;
        if (changing_) {
            service_->EditBox()->SetText(qs(captionOf(service)));
            // The service is part of the key of the limit being changed, so it is fixed here.
            // FormShow also reads this state to choose the focus.
            service_->setEnabled(false);
            // Written with the editor's own format settings, the same ones FormCloseQuery parses
            // with, so the decimal separator agrees both ways.
            price_->setText(
                textbank::qs(core::FloatToStr(oldPrice.toDouble(), price_->formatSettings())));
        }
        // The window title depends on changing_, so the texts are set again once the mode is
        // known.
        SetTexts();
    }
    std::int64_t service() const { return service_id_; }
    double price() const { return price_value_; }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(changing_ ? texts::rstrChangeOnMinPrice : texts::rstrAdditionOnMinPrice));
        KeepOwnCaption();
        service_->setCaption(qs(texts::rstrServiceLabel));
        priceLabel_->setText(qs(texts::rstrMinPriceLabel));
    }
    void FormShow() override {
        TDlgBaseForm::FormShow();
        price_->setFocus();
        // When adding, the focus moves on to the service; when changing, that panel is disabled
        // and the price keeps it.
        if (service_->isEnabled()) service_->EditBox()->setFocus();
    }
    // Checks the input only when closing with OK, so Cancel works with an empty or malformed
    // price. Returning false keeps the window open.
    bool FormCloseQuery() override {
        if (!TDlgBaseForm::FormCloseQuery()) return false;
        if (modalResult() != kResultOk) return true;
        if (service_id_ == 0) {
            ShowMsgKind(textbank::text(texts::rstr_SelectService), core::MessageKind::Notification);
            return false;
        }
        // Blanks around the number are dropped first; an empty text does not parse and is refused
        // like any other non-number.
        const std::optional<double> price =
            core::TryStrToFloat(core::trim(price_->text().toStdString()), price_->formatSettings());
        if (!price) {
            // A price that is no number is refused here, naming the field.
            ShowMsgKind(
                textbank::format(texts::rstr_fmt_NotANumber, {priceLabel_->text().toStdString()}),
                core::MessageKind::Notification);
            price_->setFocus();
            return false;
        }
        // Stored only after both checks have passed, so the entry routines read a parsed value and
        // not the raw text.
        price_value_ = *price;
        return true;
    }

private:
    // "[id]name" of the service (no blank after the bracket); empty for an unknown one.
    std::string captionOf(std::int64_t service) {
        // Reads the name afresh by id, so the caption has the same form whether the service was
        // given to fill() or just picked.
        db::Query q(GetSession());
        q.setSql("SELECT SRV.* FROM &SHEMA.V_SERVICE SRV WHERE SRV.ID = :ID");
        q.setSchema(GetShema());
        q.setParam("ID", service);
        q.open();
        const std::string caption = q.rows().size() == 0 ? std::string()
                                                         : "[" + std::to_string(service) + "]" +
                                                               q.rows().value(0, "NAME").toString();
        q.close();
        return caption;
    }
    void chooseService() {
        // The current choice goes in and is replaced by the result, even when that is 0; the close
        // check then asks for a service.
        service_id_ = SelectServiceForMinPrice(*this, service_id_, tariff_);
        // A cancelled pick leaves no service chosen, and the selector says so.
        service_->EditBox()->SetText(service_id_ == 0 ? QString() : qs(captionOf(service_id_)));
    }

    widgets::TEditPanel* service_;
    widgets::TQMVEdit* price_;
    QLabel* priceLabel_;
    core::Variant tariff_;
    // 0 stands for no service, both as the adding mode's start and after a cancelled pick.
    std::int64_t service_id_ = 0;
    bool changing_ = false;
    double price_value_ = 0;
};

}  // namespace

bool AddMinPriceOfService(framework::TBaseForm& owner, db::Package& pack, core::Variant& service,
                          const core::Variant& tariff) {
    auto d = dialogOf<TFrmAddEdMinPriceOfSrv>(owner);
    // The empty old price is never read in this mode.
    d->fill(tariff, 0, {});
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    pack.execProc("INS_DTARIF_SRV_LIMIT", {tariff, d->service(), d->price()});
    // Set only after the insert has returned, so a failing call leaves the caller's service
    // unchanged.
    service = d->service();
    return true;
}

bool EditMinPriceOfService(framework::TBaseForm& owner, db::Package& pack,
                           const core::Variant& tariff, const core::Variant& service,
                           double oldPrice) {
    auto d = dialogOf<TFrmAddEdMinPriceOfSrv>(owner);
    d->fill(tariff, service.toInt64(), oldPrice);
    // An exact comparison: an old price of 12.5 confirmed as 12.5 returns false without a call,
    // just as Cancel does, so false means that nothing was changed.
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk || d->price() == oldPrice)
        return false;
    pack.execProc("UPD_DTARIF_SRV_LIMIT", {tariff, service, d->price()});
    return true;
}

}  // namespace rebateplans
