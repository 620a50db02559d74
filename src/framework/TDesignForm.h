#pragma once

#include "framework/TComBaseForm.h"

class QFrame;
class QPushButton;

namespace framework {

// A light dialog without a database session: a client area above a bottom bar with "Применить"
// (accepts) and "Отменить" (rejects). The two buttons take their captions and glyphs from the
// glyph library's numbers 51 and 52 and are left out of the form pass, so without a glyph
// library they keep their designed captions.
class FRAMEWORK_EXPORT TDesignForm : public TComBaseForm {
public:
    explicit TDesignForm(QWidget* parent = nullptr);

    // Where descendants put their controls.
    QWidget* clientArea() const { return clientArea_; }
    QWidget* pnlButtons() const { return pnlButtons_; }
    QFrame* BaseBevelDlg() const { return baseBevelDlg_; }
    QPushButton* OkBtn() const { return okBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }

    // Replaces the button's glyph with glyph GlyphId of the glyph library and sets its caption.
    void SetButtonGlyph(QPushButton* Button, const QString& Caption, int GlyphId);
    // SetButtonGlyph with Caption, or with the button's own caption when Caption is empty.
    void InitButton(QPushButton* Button, const QString& Caption, int GlyphId);

protected:
    void LoadGlyphs() override;
    void SetTexts() override;

private:
    QWidget* clientArea_;
    QWidget* pnlButtons_;
    QFrame* baseBevelDlg_;
    QPushButton* okBtn_;
    QPushButton* cancelBtn_;
};

}  // namespace framework
