#pragma once

#include "widgets/TSettingsFrame.h"
#include "widgets/widgets_export.h"

#include <QFrame>

namespace widgets {

// The report settings panel that report windows place at their bottom: it hosts one
// TSettingsFrame, is the sender of its events and keeps its own height equal to what the frame
// needs in its current style plus its borders, so collapsing the frame shrinks the window's
// layout by itself. The frame's settings are reached through frame().
//
//   widgets::TReportSettings settings(window);
//   settings.frame()->setModeList({widgets::TRepMode::rmdPreview, widgets::TRepMode::rmdSave});
//   settings.frame()->OnSettingsChange = [&](QObject* sender) { ... };   // sender: the panel
//   settings.setShortStyle(true);                                         // one bar high
class WIDGETS_EXPORT TReportSettings : public QFrame {
public:
    explicit TReportSettings(QWidget* parent = nullptr);

    TSettingsFrame* frame() const { return frame_; }

    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);
    bool ShortStyle() const { return frame_->ShortStyle(); }
    void setShortStyle(bool on) { frame_->setShortStyle(on); }

    bool GetPreviewMode() const { return frame_->Mode() == TRepMode::rmdPreview; }
    bool GetSaveMode() const { return frame_->Mode() == TRepMode::rmdSave; }
    bool GetByEmailMode() const { return frame_->Mode() == TRepMode::rmdByEmail; }

    // The height the panel keeps: the frame's needed height, the borders and the frame line.
    int ruledHeight() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyHeightRule();

    TSettingsFrame* frame_;
    int borderWidth_ = 0;
};

}  // namespace widgets
