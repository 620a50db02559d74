#pragma once

#include "framework/TDlgBaseForm.h"
#include "framework/TSelectBaseFrm.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace db {
class Package;
}
namespace widgets {
class TDateTimeSelector;
class TEditPanel;
}  // namespace widgets

namespace ratecard {

// A period's date as the module writes it in texts: the profile's short date, with the time
// when it is not midnight; empty for none.
std::string dateText(const core::Variant& value);

// The tariff dialog: name (20 characters) and description (100), both required; a new tariff
// also has the start of its first period. OK closes it only with a trimmed name no other tariff
// has. Nothing is written here: the caller writes after OK.
class TFormTarifPriceEdit : public framework::TDlgBaseForm {
public:
    explicit TFormTarifPriceEdit(const framework::FormArgs& args);
    ~TFormTarifPriceEdit() override;

    // A new tariff (id -1, starting now) or the change of tariff `id`.
    void fill(double id, const std::string& name, const std::string& description);

    std::string name() const;  // as typed
    std::string description() const;
    core::DateTime start() const;

    QLineEdit* EditNAME() const { return editName_; }
    QPlainTextEdit* MemoDESCRIPTION() const { return memoDescription_; }

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    QLineEdit* editName_;
    QPlainTextEdit* memoDescription_;
    widgets::TDateTimeSelector* start_;
    QLabel* nameLabel_;
    QLabel* descriptionLabel_;
    QLabel* startLabel_;
    std::unique_ptr<db::Package> pack_;
    double id_ = -1;
};

// The period dialog: the start date, and for a copy the source period ("Создать как"), chosen
// with the period picker of the same tariff. OK closes it only with a start the tariff has in
// no other period.
class TFormTimePriceEdit : public framework::TDlgBaseForm {
public:
    enum class Mode { Add, Change, AddAs };

    explicit TFormTimePriceEdit(const framework::FormArgs& args);
    ~TFormTimePriceEdit() override;

    // `start` is the changed period's own start (Change) or the source's (AddAs).
    void fill(Mode mode, double tariffId, double periodId, core::DateTime start);

    core::DateTime start() const;
    double sourceId() const { return sourceId_; }
    widgets::TDateTimeSelector* DateTimeSelectorSTART_DATE() const { return start_; }
    widgets::TEditPanel* EditPanel1() const { return editPanel1_; }

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;
    void FormShow() override;

private:
    void chooseSource();

    widgets::TDateTimeSelector* start_;
    QLabel* startLabel_;
    widgets::TEditPanel* editPanel1_;
    std::unique_ptr<db::Package> pack_;
    Mode mode_ = Mode::Add;
    double tariffId_ = -1;
    double sourceId_ = -1;
    core::DateTime ownStart_;
};

// The period picker of one tariff: start and finish of each period, one chosen.
class TFormSelectTimePrice : public framework::TSelectBaseFrm {
public:
    explicit TFormSelectTimePrice(const framework::FormArgs& args);
    void setTariff(double tariffId);

protected:
    std::unique_ptr<core::TDBItem> GetDBItem() override;
    void SetTexts() override;
};

// The picker run for the tariff: true with the chosen period's id and start.
bool SelectTimePrice(QWidget* owner, db::Session* session, const std::string& shema,
                     double tariffId, double& periodId, core::DateTime& start);

}  // namespace ratecard
