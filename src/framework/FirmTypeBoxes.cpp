/*
 * Shows three tick boxes by which a window narrows its clients, and keeps the ticks between
 * openings. A tick set by code recolours its box but does not run the caller's callback, so a
 * window that calls setTicked or restore has to refresh its own list. The boxes are built without
 * captions; applyTexts supplies them and can run again when the language changes. Box, caption and
 * kept name belong together by position.
 */
#include "framework/FirmTypeBoxes.h"

#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>

namespace framework {

namespace {

// The names the ticks are kept under, of the boxes in their order.
constexpr const char* kKept[] = {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"};

}  // namespace

FirmTypeBoxes::FirmTypeBoxes(QWidget* parent, std::function<void()> changed)
    : box_(new QGroupBox(parent)) {
    box_->setObjectName("gbFirmType");
    auto* layout = new QVBoxLayout(box_);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        QCheckBox* b = boxes_[i] = new QCheckBox(box_);
        b->setObjectName(QString("cbClientType%1").arg(i));
        QObject::connect(b, &QCheckBox::toggled, box_,
                         [b](bool on) { b->setStyleSheet(on ? "color: blue" : "color: black"); });
        // toggled is emitted only on a change, so boxes that start unticked need their black set
        // here. Box 0 is ticked on the next line and turns blue through the handler connected
        // above.
        b->setStyleSheet("color: black");
        b->setChecked(i == 0);
        layout->addWidget(b);
        QObject::connect(b, &QCheckBox::clicked, box_, [changed] { changed(); });
    }
}

std::array<bool, 3> FirmTypeBoxes::ticked() const {
    return {boxes_[0]->isChecked(), boxes_[1]->isChecked(), boxes_[2]->isChecked()};
}

void FirmTypeBoxes::setTicked(const std::array<bool, 3>& ticked) {
    for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setChecked(ticked[i]);
}

void FirmTypeBoxes::applyTexts() {
    using textbank::qs;
    box_->setTitle(qs(textbank::rstrFirmType));
    const textbank::NamedText* captions[] = {&textbank::rstrFirmTypeClient,
                                             &textbank::rstrFirmTypeConsignee,
                                             &textbank::rstrFirmTypeBuyer};
    for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(qs(*captions[i]));
}

void FirmTypeBoxes::restore(const settings::FormSettings& settings, const std::string& shema,
                            const std::string& form) {
    if (shema.empty()) return;
    settings::FormSettings::CheckStates states;
    // The present ticks go in as the starting states.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        states.emplace_back(kKept[i], boxes_[i]->isChecked());
    states = settings.LoadGroupBoxState(shema, form, "gbFirmType", states);
    // States are applied by position, not by name; a shorter answer leaves the remaining boxes as
    // they are.
    for (std::size_t i = 0; i < boxes_.size() && i < states.size(); ++i)
        boxes_[i]->setChecked(states[i].second);
}

void FirmTypeBoxes::remember(settings::FormSettings& settings, const std::string& shema,
                             const std::string& form) const {
    if (shema.empty()) return;
    settings::FormSettings::CheckStates states;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        states.emplace_back(kKept[i], boxes_[i]->isChecked());
    settings.SaveGroupBoxState(shema, form, "gbFirmType", states);
}

}  // namespace framework
