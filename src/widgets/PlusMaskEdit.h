#pragma once

#include "widgets/PlusComboBox.h"
#include "widgets/TQMVEdit.h"

namespace widgets {

// The system's edit (input modes, Enter as Tab, a condition on the typed value) with the flat
// frame. The whole-number mode refuses every key but digits and Backspace even when a form's
// own key handler has taken the mode's place.
class WIDGETS_EXPORT TPlusCustomMaskEdit : public FlatFramed<TRCustomEdit> {
public:
    explicit TPlusCustomMaskEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// The edit that forms place.
class WIDGETS_EXPORT TPlusMaskEdit : public TPlusCustomMaskEdit {
public:
    using TPlusCustomMaskEdit::TPlusCustomMaskEdit;
};

}  // namespace widgets
