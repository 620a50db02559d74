/*
 * Builds fields that show a chosen value in a box beside an action button and a delete button.
 * Keys and pastes reach the box first, which offers them to hooks before handling them itself.
 * Each change of the text lays the row out again, since the delete button takes room only while
 * there is something to delete. The folder variant fills in the hooks and the virtual action, so
 * that typed, pasted and browsed paths all go through SetDirectory. The lighter panel shares the
 * icons but keeps its label inside itself and uses a layout.
 */
#include "widgets/TEditPanel.h"
#include "textbank/QtText.h"

#include "widgets/ControlFunctions.h"
#include "widgets/QMVComFunctions.h"
#include "widgets/TQMVEdit.h"
#include "widgets/TranslatorRegistry.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/FileNames.h"
#include "core/TextUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {
namespace {

constexpr int kButtonWidth = 30;

// Custom and default kinds give an empty icon, so a caller has to resolve the default to a real
// kind first, as setGlyphKind does.
QIcon glyphOf(const QWidget* w, TBtnCtrlKind kind) {
    switch (kind) {
    case TBtnCtrlKind::bckCheck: return w->style()->standardIcon(QStyle::SP_DialogApplyButton);
    case TBtnCtrlKind::bckClear: return w->style()->standardIcon(QStyle::SP_LineEditClearButton);
    case TBtnCtrlKind::bckFolder: return w->style()->standardIcon(QStyle::SP_DirOpenIcon);
    default: return {};
    }
}

QString cleanPath(QString text) {
    std::string s = text.toStdString();
    core::DelInvalidCharOfPathName(s);
    return QString::fromStdString(s);
}

// Keys without text, such as the arrows, are not invalid. The limit of 128 protects the narrowing
// to char: U+013A would otherwise become 0x3A, a colon.
bool invalidPathChar(const QString& text) {
    return text.size() == 1 && text.front().unicode() < 128 &&
           core::InvalidCharsOfPathName.find(char(text.front().unicode())) != std::string_view::npos;
}

}  // namespace

// ---- TBoundMemo --------------------------------------------------------------------------

TBoundMemo::TBoundMemo(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("BoundMemo"));
    setReadOnly(true);
}

// The placeholder counts as no text, so a person who types exactly its words is taken to have
// entered nothing.
bool TBoundMemo::isEmptyText() const {
    return text().isEmpty() || core::sameText(text().toStdString(), textEmpty_.toStdString());
}

void TBoundMemo::setTextEmpty(const QString& value) {
    // Compared before the placeholder is replaced, otherwise the box would keep the old words as
    // if they were a value. A blank box with no placeholder yet also matches and shows the new one
    // at once.
    const bool showing = text() == textEmpty_;
    textEmpty_ = value;
    if (showing) setText(value);
}

void TBoundMemo::SetText(const QString& text) { setText(text.isEmpty() ? textEmpty_ : text); }

void TBoundMemo::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly() && canPasteHook) {
        QString would = text();
        // Builds the text the paste would give: with "bc" selected in "abcd", pasting "X" replaces
        // two characters from position 1 and makes "aXd". Without a selection the length is 0 and
        // the clipboard is inserted at the cursor.
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        would.replace(from, int(selectedText().size()), QApplication::clipboard()->text());
        bool canPaste = true;
        canPasteHook(would, canPaste);
        if (canPaste) setText(would);
        // The base class must not see the key, or it would paste a second time or against the
        // hook's refusal.
        return;
    }
    if (beforeKeyPress) {
        QChar key = event->text().size() == 1 ? event->text().front() : QChar();
        // Both Enter keys are passed to the hook as the same character.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = QChar(u'\r');
        const QChar original = key;
        beforeKeyPress(key, event);
        // Arrows and other keys without a character start with a null key, so only a key that the
        // hook itself cleared is dropped. Putting another character into it changes nothing,
        // because the base class gets the original event.
        if (key.isNull() && !original.isNull()) return;
    }
    QLineEdit::keyPressEvent(event);
}

void TBoundMemo::focusInEvent(QFocusEvent* event) {
    // The placeholder makes way for typing only in an editable box; a read-only one goes on
    // showing it while focused.
    if (!isReadOnly() && !textEmpty_.isEmpty() &&
        core::sameText(text().toStdString(), textEmpty_.toStdString()))
        clear();
    QLineEdit::focusInEvent(event);
}

void TBoundMemo::focusOutEvent(QFocusEvent* event) {
    // Restored before the base handler, which may emit editingFinished, so that listeners already
    // find the final text.
    if (text().isEmpty()) setText(textEmpty_);
    QLineEdit::focusOutEvent(event);
}

// ---- TEditPanel --------------------------------------------------------------------------

TEditPanel::TEditPanel(QWidget* parent)
    : QFrame(parent),
      QMVSourcesClient(this),
      memo_(new TBoundMemo(this)),
      delete_(new QToolButton(this)),
      action_(new QToolButton(this)),
      label_(new QLabel(parent)) {
    // The panel and its parts are set up before the first layout at the end. The label is a child
    // of the panel's parent, because it stands outside the panel's rectangle, and must therefore
    // be moved, enabled and deleted by hand.
    TranslatorRegistry::setCoversChildren(this);
    delete_->setObjectName(QStringLiteral("ButtonDelete"));
    action_->setObjectName(QStringLiteral("ButtonAction"));
    setGlyphKind(delete_, TBtnCtrlKind::bckClear);
    setGlyphKind(action_, TBtnCtrlKind::bckCheck);
    label_->setBuddy(this);
    setFocusPolicy(Qt::TabFocus);
    // Focus given to the panel, also through the label's buddy link, ends up in the box.
    setFocusProxy(memo_);
    setFixedHeight(23);
    resize(200, 23);
    memo_->installEventFilter(this);
    connect(memo_, &QLineEdit::textChanged, this, [this] {
        SetComponentsPosition();
        if (OnTextChange) OnTextChange(this);
    });
    connect(action_, &QToolButton::clicked, this, [this] { actionClicked(); });
    // Without a handler the text is removed; a handler can keep it by setting the flag to false.
    // SetText brings the placeholder back where a plain clear would leave the box blank.
    connect(delete_, &QToolButton::clicked, this, [this] {
        if (!canDelete_) return;
        bool remove = true;
        if (OnDeleteClick) OnDeleteClick(this, remove);
        if (remove) memo_->SetText({});
    });
    // During construction this reaches the panel's own version even for a subclass, so TEditFolder
    // calls it again in its constructor.
    UpdateSource(nullptr);
    SetComponentsPosition();
}

// The label's owner is the panel's parent, so it would outlive the panel without this. If the
// parent has already deleted it, the QPointer is null and the delete does nothing.
TEditPanel::~TEditPanel() { delete label_; }

void TEditPanel::actionClicked() {
    if (OnClick) OnClick(this);
}

QString TEditPanel::Caption() const { return label_ ? label_->text() : QString(); }

void TEditPanel::setCaption(const QString& caption) {
    if (!label_) return;
    label_->setText(caption);
    label_->adjustSize();
    placeLabel();
}

void TEditPanel::setCanDelete(bool on) {
    canDelete_ = on;
    delete_->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    SetComponentsPosition();
}

void TEditPanel::setLabelPosition(TLabelPosition position) {
    labelPosition_ = position;
    placeLabel();
}

void TEditPanel::setLabelSpacing(int spacing) {
    labelSpacing_ = spacing;
    placeLabel();
}

void TEditPanel::setGlyphKind(QToolButton* button, TBtnCtrlKind kind) {
    // The default depends on the button's role: clear for the delete button, check for the other.
    // A custom kind leaves the icon that the caller has set.
    if (kind == TBtnCtrlKind::bckDefault)
        kind = button == delete_ ? TBtnCtrlKind::bckClear : TBtnCtrlKind::bckCheck;
    if (kind != TBtnCtrlKind::bckCustom) button->setIcon(glyphOf(this, kind));
}

void TEditPanel::UpdateSource(TQMVSources* sources) {
    action_->setToolTip(GetTextOfID(sources, 132));
    delete_->setToolTip(GetTextOfID(sources, 131));
}

// Places the parts from the right edge inwards. At width 200 without a frame, a shown delete
// button stands at 170, the action at 140 and the box is 139 wide. Hidden, it is parked at 205,
// past the edge, the action moves to 170 and the box grows to 169.
void TEditPanel::SetComponentsPosition() {
    const int w = width();
    const int h = height();
    const bool showDelete = canDelete_ && !memo_->isEmptyText();
    delete_->setVisible(showDelete);
    delete_->setGeometry(showDelete ? w - kButtonWidth - frameWidth() : w + 5, 0, kButtonWidth, h);
    action_->setGeometry(showDelete ? delete_->x() - kButtonWidth : w - kButtonWidth - frameWidth(), 0,
                         kButtonWidth, h);
    action_->raise();
    // The width is held at 0 when the panel is narrower than its buttons.
    memo_->setGeometry(0, 1, std::max(0, action_->x() - 1), h - 2);
}

void TEditPanel::placeLabel() {
    if (!label_) return;
    // The position is computed in the parent's coordinates, so the label has to follow the panel
    // to a new parent first. setParent hides a widget; the last line of the method shows it again.
    if (label_->parentWidget() != parentWidget()) label_->setParent(parentWidget());
    const QRect r = geometry();
    const QSize s = label_->sizeHint();
    switch (labelPosition_) {
    case TLabelPosition::lpAbove:
        label_->setGeometry(r.left(), r.top() - s.height() - labelSpacing_, s.width(), s.height());
        break;
    case TLabelPosition::lpBelow:
        // QRect::bottom() is top plus height minus 1, hence the added 1. A panel at top 100 with
        // height 23 has its bottom at 122, and a spacing of 3 puts the label at 126. The right
        // side works the same way.
        label_->setGeometry(r.left(), r.bottom() + 1 + labelSpacing_, s.width(), s.height());
        break;
    case TLabelPosition::lpLeft:
        label_->setGeometry(r.left() - s.width() - labelSpacing_, r.top() + (r.height() - s.height()) / 2,
                            s.width(), s.height());
        break;
    case TLabelPosition::lpRight:
        label_->setGeometry(r.right() + 1 + labelSpacing_, r.top() + (r.height() - s.height()) / 2,
                            s.width(), s.height());
        break;
    }
    // isVisibleTo is also true before the form is shown, so the label appears together with it,
    // where isVisible would keep it hidden.
    label_->setVisible(isVisibleTo(parentWidget()) && !label_->text().isEmpty());
}

void TEditPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    SetComponentsPosition();
    placeLabel();
}

// As a sibling, the label does not move along by itself.
void TEditPanel::moveEvent(QMoveEvent* event) {
    QFrame::moveEvent(event);
    placeLabel();
}

void TEditPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Qt passes the enabled state on to children only, and the label is not one.
    if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
    if (event->type() == QEvent::ParentChange) placeLabel();
}

bool TEditPanel::eventFilter(QObject* watched, QEvent* event) {
    // The virtual call makes a double click do what the button does, also in a subclass. Returning
    // false lets the box handle the event as usual.
    if (watched == memo_ && event->type() == QEvent::MouseButtonDblClick) actionClicked();
    return false;
}

// ---- TEditFolder -------------------------------------------------------------------------

TEditFolder::TEditFolder(QWidget* parent) : TEditPanel(parent) {
    setGlyphKind(action_, TBtnCtrlKind::bckFolder);
    // Enter takes over the text and stops here: the cleared key keeps it from the base class, so
    // returnPressed is not emitted. Other keys are dropped only if they give a forbidden character
    // while such characters are switched off.
    memo_->beforeKeyPress = [this](QChar& key, QKeyEvent* event) {
        if (key == QChar(u'\r')) {
            SetDirectory(memo_->text());
            key = QChar();
        } else if (!enableInvalidChar_ && invalidPathChar(event->text())) {
            key = QChar();
        }
    };
    // SetDirectory writes the box itself, so the paste is refused afterwards; otherwise the raw
    // text would overwrite the cleaned one.
    memo_->canPasteHook = [this](QString& text, bool& canPaste) {
        if (OnGetDirectory) OnGetDirectory(this, text);
        SetDirectory(text);
        canPaste = false;
    };
    connect(memo_, &QLineEdit::textChanged, this, [this] { UpdateHint(); });
    UpdateSource(nullptr);
}

// The base version runs first because its two button hints are replaced here. The dialog caption
// is replaced too, so one set by setDialogCaption lasts until the next call.
void TEditFolder::UpdateSource(TQMVSources* sources) {
    TEditPanel::UpdateSource(sources);
    dialogCaption_ = GetTextOfID(sources, 133);
    action_->setToolTip(GetTextOfID(sources, 133));
    delete_->setToolTip(GetTextOfID(sources, 135));
}

// For a box holding " a/b " the result is "a/b/"; blank text stays empty and does not turn into
// the root "/". The cast is needed because the handler takes a non-const sender.
QString TEditFolder::GetDirectory() const {
    QString text = memo_->text();
    if (OnGetDirectory) OnGetDirectory(const_cast<TEditFolder*>(this), text);
    text = text.trimmed();
    if (text.isEmpty()) return {};
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

void TEditFolder::SetDirectory(const QString& folder) {
    QString text = folder;
    // A handler takes the place of the cleaning, so it alone decides what the box will hold.
    if (OnSetDirectory)
        OnSetDirectory(this, text);
    else if (!enableInvalidChar_)
        text = cleanPath(text);
    memo_->setText(text);
    UpdateHint();
}

QString TEditFolder::GetCurrentDir() const {
    // Cleaned even when invalid characters may be typed. An empty directory is returned as such,
    // without being expanded to a full path.
    const QString dir = cleanPath(GetDirectory());
    return dir.isEmpty() ? QString() : QString::fromStdString(core::GetFullPath(dir.toStdString()));
}

void TEditFolder::SetFolder() {
    // The variable carries the starting folder in and the chosen one out; a cancelled dialog
    // leaves the box untouched.
    QString folder = GetCurrentDir();
    if (BrowseDirectory(this, dialogCaption_, {}, folder)) SetDirectory(folder);
}

void TEditFolder::actionClicked() { SetFolder(); }

void TEditFolder::setHintOfFolder(bool on) {
    hintOfFolder_ = on;
    UpdateHint();
}

void TEditFolder::UpdateHint() {
    if (hintOfFolder_) memo_->setToolTip(GetDirectory());
}

bool TEditFolder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_ && event->type() == QEvent::FocusIn) {
        // The filter sees the event before the box does. On entry the text is brought to its full
        // form, "a/b" becoming "a/b/", and the cursor goes to the end without a selection. The
        // comparison avoids a needless change.
        const QString dir = GetDirectory();
        if (dir != memo_->text()) {
            memo_->setText(dir);
            memo_->end(false);
        }
    }
    if (watched == memo_ && event->type() == QEvent::FocusOut)
        SetDirectory(cleanPath(memo_->text()));
    return TEditPanel::eventFilter(watched, event);
}

// ---- TEditPanelEx ------------------------------------------------------------------------

TEditPanelEx::TEditPanelEx(QWidget* parent)
    : QWidget(parent),
      label_(new QLabel(this)),
      row_(new QWidget(this)),
      edit_(new TQMVEdit(row_)),
      run_(new QToolButton(row_)),
      delete_(new QToolButton(row_)) {
    edit_->setReadOnly(true);
    edit_->setFocusPolicy(Qt::NoFocus);
    run_->setObjectName(QStringLiteral("btnRun"));
    delete_->setObjectName(QStringLiteral("btnDelete"));
    run_->setToolTip(textbank::qs(textbank::rstr_to_Choice));
    delete_->setToolTip(textbank::qs(textbank::rstr_to_Delete));
    run_->setIcon(glyphOf(this, TBtnCtrlKind::bckCheck));
    delete_->setIcon(glyphOf(this, TBtnCtrlKind::bckClear));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(label_);
    column->addWidget(row_);
    // The starting height of 36 is the row's 21 plus the 15 that a visible label takes.
    row_->setFixedHeight(21);
    label_->setFixedHeight(0);
    resize(267, 36);
    connect(edit_, &QLineEdit::textChanged, this, [this] { relayout(); });
    connect(run_, &QToolButton::clicked, this, [this] {
        if (OnClick) OnClick(run_);
    });
    edit_->installEventFilter(this);
    connect(delete_, &QToolButton::clicked, this, [this] {
        if (!canDelete_) return;
        bool remove = true;
        if (OnDeleteClick) OnDeleteClick(this, remove);
        if (remove) edit_->clear();
    });
    relayout();
}

QString TEditPanelEx::Caption() const { return label_->text(); }

void TEditPanelEx::setCaption(const QString& caption) {
    label_->setText(caption == objectName() ? QString() : caption);
    // With no spacing in the column, a label of height 0 lets the row move up to the top edge.
    label_->setFixedHeight(label_->text().isEmpty() ? 0 : 15);
}

void TEditPanelEx::setCanDelete(bool on) {
    canDelete_ = on;
    edit_->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    relayout();
}

void TEditPanelEx::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool TEditPanelEx::eventFilter(QObject* watched, QEvent* event) {
    // The sender here is the edit, while the run button passes itself, so a handler can tell the
    // two apart.
    if (watched == edit_ && event->type() == QEvent::MouseButtonDblClick && OnClick) OnClick(edit_);
    return false;
}

// At width 267 a shown delete button stands at 245, the run button at 222 and the edit is 220
// wide. Hidden, it is put at 35, below the row's height of 21, the run button takes 245 and the
// edit grows to 243.
void TEditPanelEx::relayout() {
    const int w = row_->width() > 0 ? row_->width() : width();
    const bool showDelete = canDelete_ && !edit_->text().isEmpty();
    delete_->setVisible(showDelete);
    if (showDelete) {
        delete_->setGeometry(w - 21 - 1, 0, 21, 21);
        run_->setGeometry(delete_->x() - 2 - 21, 0, 21, 21);
    } else {
        delete_->setGeometry(w - 21 - 1, 35, 21, 21);
        run_->setGeometry(w - 21 - 1, 0, 21, 21);
    }
    edit_->setGeometry(0, 0, std::max(0, run_->x() - 2), 21);
}

}  // namespace widgets
