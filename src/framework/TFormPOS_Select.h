#pragma once

#include "framework/SelectColumns.h"
#include "framework/TSelectBaseFrm.h"

#include <string>

namespace framework {

// Whose sections the choosers fill: a discount tariff's (keyed by the tariff) or a price list's
// (keyed by the price list's period). Each lists only what the tariff does not hold yet.
enum class PosTariff { Discount, Price };

// Points of sale not yet in the tariff, marked and returned with the key [issuer, branch, POS]
// and no name; "Все", "Свои", "Чужие" filter by the own-issuer flag. The discount variant
// offers marking by POS group (Pickerlib).
class FRAMEWORK_EXPORT TFormPOS_Select : public TSelectBaseFrm {
public:
    TFormPOS_Select(const FormArgs& args, PosTariff tariff);
    SelectRadioFilter& RadioGroup1() const { return *radio_; }
    QAction* actSelectGroupPos() const { return actSelectGroupPos_; }

protected:
    std::unique_ptr<core::TDBItem> GetDBItem() override;
    void SetTexts() override;

private:
    SelectRadioFilter* radio_ = nullptr;
    QAction* actSelectGroupPos_ = nullptr;
};

// Issuers of points of sale not yet in the tariff; "В работе" (the first choice), "Не в
// работе", "Все".
class FRAMEWORK_EXPORT TFormPOS_Emitent_Select : public TSelectBaseFrm {
public:
    TFormPOS_Emitent_Select(const FormArgs& args, PosTariff tariff);
    SelectRadioFilter& RadioGroup1() const { return *radio_; }

protected:
    void SetTexts() override;

private:
    SelectRadioFilter* radio_ = nullptr;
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
