#pragma once

#include "framework/TSelectBaseFrm.h"

#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QRadioButton;

namespace data {
class DataSet;
}
namespace textbank {
struct NamedText;
}

namespace framework {

// Whose sections the choosers fill: a discount tariff's (keyed by the tariff) or a price list's
// (keyed by the price list's period). Each lists only what the tariff does not hold yet.
enum class PosTariff { Discount, Price };

// The choosers' three-way filter along the bottom: a radio group whose items set the dataset's
// local filter (the query is not read again).
class FRAMEWORK_EXPORT PosRadioFilter {
public:
    PosRadioFilter(QWidget* parent, std::vector<const textbank::NamedText*> items,
                   std::vector<std::string> filters, std::string otherwise);
    QGroupBox* box() const { return box_; }
    void setTexts();
    // Checks item `index` and filters by it; an index outside the items filters by `otherwise`.
    void choose(data::DataSet& ds, int index);
    int chosen() const;
    std::function<void(int)> onChoose;

private:
    QGroupBox* box_ = nullptr;
    std::vector<QRadioButton*> buttons_;
    std::vector<const textbank::NamedText*> items_;
    std::vector<std::string> filters_;
    std::string otherwise_;
};

// Points of sale not yet in the tariff, marked and returned with the key [issuer, branch, POS]
// and no name; "Все", "Свои", "Чужие" filter by the own-issuer flag. The discount variant
// offers marking by POS group (Pickerlib).
class FRAMEWORK_EXPORT TFormPOS_Select : public TSelectBaseFrm {
public:
    TFormPOS_Select(const FormArgs& args, PosTariff tariff);
    PosRadioFilter& RadioGroup1() const { return *radio_; }
    QAction* actSelectGroupPos() const { return actSelectGroupPos_; }

protected:
    std::unique_ptr<core::TDBItem> GetDBItem() override;
    void SetTexts() override;

private:
    PosRadioFilter* radio_ = nullptr;
    QAction* actSelectGroupPos_ = nullptr;
};

// Issuers of points of sale not yet in the tariff; "В работе" (the first choice), "Не в
// работе", "Все".
class FRAMEWORK_EXPORT TFormPOS_Emitent_Select : public TSelectBaseFrm {
public:
    TFormPOS_Emitent_Select(const FormArgs& args, PosTariff tariff);
    PosRadioFilter& RadioGroup1() const { return *radio_; }

protected:
    void SetTexts() override;

private:
    PosRadioFilter* radio_ = nullptr;
};

// The tariff windows' choosers: multiple choice, the marked rows into the caller's list. True
// when the user confirmed; false after Cancel or when the tariff already holds every row (a
// note instead of the dialog). `tariffKey` is the discount tariff's id or the price list
// period's id. Database errors propagate.
FRAMEWORK_EXPORT bool SelectPOS(db::Session* session, const std::string& schema,
                                core::TDBItemList* list, double tariffKey, PosTariff tariff);
FRAMEWORK_EXPORT bool SelectPOSEmitent(db::Session* session, const std::string& schema,
                                       core::TDBItemList* list, double tariffKey, PosTariff tariff);

}  // namespace framework
