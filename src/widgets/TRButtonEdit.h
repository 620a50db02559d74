#pragma once

#include "widgets/TQMVEdit.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;

namespace widgets {

// A small control around one flat-capable tool button: a press on the button gives the focus to
// FocusControl (or to the control itself when it is a tab stop), a click fires OnButtonClick.
class WIDGETS_EXPORT TRButton : public QWidget {
public:
    explicit TRButton(QWidget* parent = nullptr);

    QWidget* FocusControl() const { return focusControl_; }
    void setFocusControl(QWidget* control) { focusControl_ = control; }
    bool Flat() const { return flat_; }
    void setFlat(bool on);
    QToolButton* button() const { return button_; }

    std::function<void()> OnButtonClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RepositionButton();

    QToolButton* button_;
    QPointer<QWidget> focusControl_;
    bool flat_ = false;
};

// An edit with a button inside its right edge; the text keeps clear of the button. With
// AllowKeyEdit off the text can still be typed but not pasted or cut.
//
//   widgets::TRButtonEdit folder(form);
//   folder.OnButtonClick = [&] { folder.setText(chooseFolder()); };
class WIDGETS_EXPORT TRButtonEdit : public TQMVEdit {
public:
    explicit TRButtonEdit(QWidget* parent = nullptr);

    bool AllowKeyEdit() const { return allowKeyEdit_; }
    void setAllowKeyEdit(bool on) { allowKeyEdit_ = on; }
    QIcon ButtonGlyph() const;
    void setButtonGlyph(const QIcon& glyph);
    // The count of images in the glyph (kept for the form's settings; Qt draws the states).
    int ButtonNumGlyphs() const { return numGlyphs_; }
    void setButtonNumGlyphs(int count) { numGlyphs_ = count; }
    QString ButtonHint() const;
    void setButtonHint(const QString& hint);
    bool ButtonVisible() const { return buttonVisible_; }
    void setButtonVisible(bool on);
    int ButtonWidth() const;
    void setButtonWidth(int width);
    bool FlatButton() const;
    void setFlatButton(bool on);
    TRButton* GetButton() const { return button_; }

    std::function<void()> OnButtonClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

    virtual void ResizeButton();
    virtual void SetEditRect();

private:
    bool pasteAllowed() const { return allowKeyEdit_ && !isReadOnly(); }

    TRButton* button_;
    bool allowKeyEdit_ = true;
    bool buttonVisible_ = true;
    int numGlyphs_ = 2;
};

}  // namespace widgets
