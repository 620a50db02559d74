/*
 * Wraps a settings frame in a panel of fixed height, recomputed when the frame's needed height,
 * the border width or the widget style changes.
 */
#include "widgets/TReportSettings.h"

#include <QEvent>
#include <QVBoxLayout>

namespace widgets {

TReportSettings::TReportSettings(QWidget* parent)
    : QFrame(parent), frame_(new TSettingsFrame(this, this)) {
    setObjectName(QStringLiteral("ReportSettings"));
    setFrameStyle(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    frame_->onHeightChanged = [this] { applyHeightRule(); };
    applyHeightRule();
}

void TReportSettings::setBorderWidth(int width) {
    // A negative width counts as 0.
    borderWidth_ = std::max(0, width);
    layout()->setContentsMargins(borderWidth_, borderWidth_, borderWidth_, borderWidth_);
    applyHeightRule();
}

int TReportSettings::ruledHeight() const {
    // Borders and frame line count twice, for top and bottom: a frame needing 100 with a border of
    // 4 and no line gives 108.
    return frame_->neededHeight() + 2 * borderWidth_ + 2 * frameWidth();
}

void TReportSettings::applyHeightRule() {
    // A fixed height: the window's layout can neither stretch nor squeeze the panel.
    if (height() != ruledHeight() || minimumHeight() != ruledHeight()) setFixedHeight(ruledHeight());
}

void TReportSettings::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::StyleChange) applyHeightRule();
}

}  // namespace widgets
