#pragma once

// The clients and client groups that a tariff does not hold yet, chosen to be attached, and the
// filter controls that the pickers share with the tariffs window's client pages.

#include "core/Variant.h"

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace core {
class TDBItemList;
}
namespace framework {
class TBaseForm;
}
namespace settings {
class FormSettings;
}

namespace rebateplans {

// The client kinds a picker offers: firms, private persons, or any.
enum ClientKind { kFirms = 0, kPersons = 1, kAnyKind = 255 };

// The box "Тип фирмы": "Клиент" (0, ticked at first), "Грузополучатель" (1), "Покупатель" (2);
// a ticked box is blue, another black. `changed` runs on a click.
class FirmTypeBoxes {
public:
    FirmTypeBoxes(QWidget* parent, const char* name, std::function<void()> changed);
    QGroupBox* box() const { return box_; }
    std::array<bool, 3> ticked() const;
    void setTexts();
    // The ticks kept per window and schema.
    void load(settings::FormSettings& settings, const std::string& schema, const std::string& form);
    void save(settings::FormSettings& settings, const std::string& schema,
              const std::string& form) const;

private:
    void paint();

    QGroupBox* box_;
    std::array<QCheckBox*, 3> boxes_{};
};

// The pickers; each chosen item's key is [ID, WHO] (WHO 1 a firm, 0 a private person). True
// when the person confirmed a choice.
bool SelectTariffClients(framework::TBaseForm& owner, int kind, const core::Variant& tariff,
                         core::TDBItemList& chosen);
bool SelectTariffClientGroups(framework::TBaseForm& owner, int kind, const core::Variant& tariff,
                              core::TDBItemList& chosen);

}  // namespace rebateplans
