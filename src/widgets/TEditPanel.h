#pragma once

#include "widgets/QMVSourcesClient.h"
#include "widgets/widgets_export.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class QLabel;
class QToolButton;

namespace widgets {

class TQMVEdit;

// The glyph of an edit panel's button: a custom image, the default of the button's role, or
// the package's check, clear and folder images.
enum class TBtnCtrlKind { bckCustom, bckDefault, bckCheck, bckClear, bckFolder };

// The box of an edit panel: it shows TextEmpty while it holds nothing, and lets its panel see
// keys and pastes first.
class WIDGETS_EXPORT TBoundMemo : public QLineEdit {
public:
    explicit TBoundMemo(QWidget* parent = nullptr);

    const QString& TextEmpty() const { return textEmpty_; }
    void setTextEmpty(const QString& value);
    // An empty text shows TextEmpty.
    void SetText(const QString& text);
    bool isEmptyText() const;

    // Run before a key is handled; clearing the key drops it.
    std::function<void(QChar& key, QKeyEvent* event)> beforeKeyPress;
    // Given the text a paste would make; `canPaste` false keeps the old text.
    std::function<void(QString& text, bool& canPaste)> canPasteHook;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString textEmpty_;
};

enum class TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

// A field for a chosen value: a caption placed outside the panel like a labelled edit's, a box
// with the chosen text, an action button that picks the value and a delete button that clears
// it. The delete button shows only with CanDelete and a chosen text.
//
//   widgets::TEditPanel clients(form);
//   clients.setCaption("Клиенты");
//   clients.setCanDelete(true);
//   clients.OnClick = [&](QObject*) { clients.EditBox()->SetText(pickClients()); };
class WIDGETS_EXPORT TEditPanel : public QFrame, public QMVSourcesClient {
public:
    explicit TEditPanel(QWidget* parent = nullptr);
    ~TEditPanel() override;

    TBoundMemo* EditBox() const { return memo_; }
    QLabel* EditLabel() const { return label_; }
    QToolButton* ButtonAction() const { return action_; }
    QToolButton* ButtonDelete() const { return delete_; }
    QString Caption() const;
    void setCaption(const QString& caption);
    bool CanDelete() const { return canDelete_; }
    void setCanDelete(bool on);
    void setLabelPosition(TLabelPosition position);
    void setLabelSpacing(int spacing);
    void setGlyphKind(QToolButton* button, TBtnCtrlKind kind);

    // The box holds data and the hints come from the source; only the caption, which stands
    // outside the panel, is the form's to translate.
    bool textsFromSourcesOnly() const override { return true; }

    // Sender: the panel. A double click in the box runs OnClick too.
    std::function<void(QObject* sender)> OnClick;
    // `remove` false keeps the text.
    std::function<void(QObject* sender, bool& remove)> OnDeleteClick;
    std::function<void(QObject* sender)> OnTextChange;

protected:
    void UpdateSource(TQMVSources* sources) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void actionClicked();
    void SetComponentsPosition();
    void placeLabel();

    TBoundMemo* memo_;
    QToolButton* delete_;
    QToolButton* action_;
    QPointer<QLabel> label_;
    TLabelPosition labelPosition_ = TLabelPosition::lpAbove;
    int labelSpacing_ = 3;
    bool canDelete_ = false;
};

// An edit panel for a folder: the action browses for a folder, the text is cleaned of the
// characters a path may not hold, and the directory always ends with "/".
class WIDGETS_EXPORT TEditFolder : public TEditPanel {
public:
    explicit TEditFolder(QWidget* parent = nullptr);

    // Off: the invalid characters cannot be typed. Either way they do not survive leaving.
    bool EnableInvalidChar() const { return enableInvalidChar_; }
    void setEnableInvalidChar(bool on) { enableInvalidChar_ = on; }
    const QString& DialogCaption() const { return dialogCaption_; }
    void setDialogCaption(const QString& caption) { dialogCaption_ = caption; }
    bool HintOfFolder() const { return hintOfFolder_; }
    void setHintOfFolder(bool on);

    // The box's text (through OnGetDirectory), trimmed, with a trailing "/"; "" when blank.
    QString GetDirectory() const;
    void SetDirectory(const QString& folder);
    QString GetCurrentDir() const;
    // The action: browses for a folder (FileDialogService).
    void SetFolder();

    std::function<void(QObject* sender, QString& text)> OnGetDirectory;
    std::function<void(QObject* sender, QString& text)> OnSetDirectory;

protected:
    void UpdateSource(TQMVSources* sources) override;
    void actionClicked() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateHint();

    bool enableInvalidChar_ = true;
    bool hintOfFolder_ = false;
    QString dialogCaption_;
};

// A lighter edit panel: a label above a read-only edit, a run button and a delete button.
class WIDGETS_EXPORT TEditPanelEx : public QWidget {
public:
    explicit TEditPanelEx(QWidget* parent = nullptr);

    TQMVEdit* EditBox() const { return edit_; }
    QToolButton* RunBtn() const { return run_; }
    QToolButton* DeleteBtn() const { return delete_; }
    QString Caption() const;
    // A caption equal to the panel's object name shows no label and leaves no room for it.
    void setCaption(const QString& caption);
    bool CanDelete() const { return canDelete_; }
    void setCanDelete(bool on);

    std::function<void(QObject* sender)> OnClick;
    std::function<void(QObject* sender, bool& remove)> OnDeleteClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();

    QLabel* label_;
    QWidget* row_;
    TQMVEdit* edit_;
    QToolButton* run_;
    QToolButton* delete_;
    bool canDelete_ = false;
};

}  // namespace widgets
