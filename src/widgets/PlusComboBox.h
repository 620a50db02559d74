#pragma once

#include "widgets/PlusFlatFrame.h"
#include "widgets/widgets_export.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QEnterEvent>

namespace widgets {

// A control with the flat frame: the border colours and the hot flag that the mouse sets while
// it is over the control.
template <typename Base>
class FlatFramed : public Base {
public:
    using Base::Base;

    // Invalid: the palette's shadow colour.
    QColor BorderColor() const {
        return border_.isValid() ? border_ : this->palette().color(QPalette::Dark);
    }
    void SetBorderColor(const QColor& color) { store(border_, color); }
    QColor BorderFocusColor() const { return focus_; }
    void SetBorderFocusColor(const QColor& color) { store(focus_, color); }
    bool isHot() const { return hot_; }

protected:
    FlatFrameColors frameColors() const {
        return {this->palette().color(QPalette::Base), BorderColor(), focus_};
    }
    void enterEvent(QEnterEvent* event) override {
        Base::enterEvent(event);
        hot_ = true;
        this->update();
    }
    void leaveEvent(QEvent* event) override {
        Base::leaveEvent(event);
        hot_ = false;
        this->update();
    }

private:
    void store(QColor& field, const QColor& color) {
        if (field == color) return;
        field = color;
        this->update();
    }

    QColor border_;
    QColor focus_ = kFlatBorderFocusColor;
    bool hot_ = false;
};

// A combo box with the flat frame and a flat drop-down button (none in the simple style).
class WIDGETS_EXPORT TPlusComboBox : public FlatFramed<QComboBox> {
public:
    explicit TPlusComboBox(QWidget* parent = nullptr);

    // The simple style: an edit over its list, no drop-down button.
    bool isSimple() const { return simple_; }
    void setSimple(bool on);
    QRect GetButtonRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool simple_ = false;
};

// A date-time field with the flat frame; in date mode with a calendar pop-up it draws its own
// flat drop-down button.
class WIDGETS_EXPORT TPlusDateTimePicker : public FlatFramed<QDateTimeEdit> {
public:
    explicit TPlusDateTimePicker(QWidget* parent = nullptr);

    // Whether the button is drawn: a date without time sections, chosen from a calendar.
    bool hasButton() const;
    QRect GetButtonRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace widgets
