#pragma once

#include "framework/framework_export.h"

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace settings {
class FormSettings;
}

namespace framework {

// The group box "Тип фирмы" (gbFirmType) of a window that filters its client list itself:
// "Клиент" (ticked at first), "Грузополучатель" and "Покупатель" (cbClientType0 .. 2, the
// CLIENTTYPE each passes); a ticked box's text is blue, another's black. `changed` runs after
// a click. A list page's filter offers the same group through firmTypeFilter().
class FRAMEWORK_EXPORT FirmTypeBoxes {
public:
    FirmTypeBoxes(QWidget* parent, std::function<void()> changed);
    QGroupBox* box() const { return box_; }
    std::array<bool, 3> ticked() const;
    void setTicked(const std::array<bool, 3>& ticked);
    void applyTexts();
    // The ticks kept between openings of the window `form` of the schema, as the group-box
    // state of gbFirmType (chkCTClient, chkCTCONSIGNEE, chkCTBuyer); nothing without a schema.
    void restore(const settings::FormSettings& settings, const std::string& shema,
                 const std::string& form);
    void remember(settings::FormSettings& settings, const std::string& shema,
                  const std::string& form) const;

private:
    QGroupBox* box_;
    std::array<QCheckBox*, 3> boxes_{};
};

}  // namespace framework
