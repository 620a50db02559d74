/*
 * Shows lines of text in a modal window, either to read or to edit. The three entry functions each
 * build a window, choose its mode, fill it through setLines and run it; EditStringList also reads
 * the text back after Accept. SetEditMode decides which buttons are visible, and Accept waits for
 * a change made by the user, so filling the memo has to stay silent.
 */
#include "dialogkit/TFFileList.h"
#include "dialogkit/Texts.h"

#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace dialogkit {
namespace {}  // namespace

// The title bar gets minimise and maximise buttons but no close button, so the window is left
// through its own buttons or Esc. It starts in view mode; EditStringList switches it before the
// run.
TFFileList::TFFileList()
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMinMaxButtonsHint),
      panel2_(new QWidget(this)),
      label1_(new QLabel(panel2_)),
      memo1_(new QPlainTextEdit(this)),
      closeBtn_(new QPushButton(this)),
      okBtn_(new QPushButton(this)),
      cancelBtn_(new QPushButton(this)) {
    setObjectName("TFFileList");
    setWindowTitle(qs(textbank::rstrDkFileListCaption));
    label1_->setText(qs(textbank::rstrDkFileListLabel));
    auto* top = new QHBoxLayout(panel2_);
    top->addWidget(label1_);
    memo1_->setObjectName("Memo1");
    memo1_->setReadOnly(true);
    memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    closeBtn_->setObjectName("CloseBtn");
    closeBtn_->setText(qs(textbank::rstr_to_Close));
    okBtn_->setObjectName("OkBtn");
    okBtn_->setText(qs(textbank::rstrDkAccept));
    cancelBtn_->setObjectName("CancelBtn");
    cancelBtn_->setText(qs(textbank::rstrDkCancel));
    connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(memo1_, &QPlainTextEdit::textChanged, this, [this] { okBtn_->setEnabled(true); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel2_);
    layout->addWidget(memo1_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(okBtn_);
    bottom->addWidget(cancelBtn_);
    bottom->addWidget(closeBtn_);
    layout->addLayout(bottom);
    resize(int(312 * 1.618), 312);
    SetEditMode(false);
}

void TFFileList::SetEditMode(bool editing) {
    editing_ = editing;
    memo1_->setReadOnly(!editing);
    closeBtn_->setVisible(!editing);
    okBtn_->setVisible(editing);
    okBtn_->setEnabled(false);
    cancelBtn_->setVisible(editing);
}

void TFFileList::setLines(const QStringList& lines) {
    // Without the blocker, textChanged would enable Accept before the user has changed anything.
    const QSignalBlocker quiet(memo1_);
    memo1_->setPlainText(lines.join('\n'));
}

QStringList TFFileList::lines() const {
    const QString text = memo1_->toPlainText();
    // Splitting an empty text would give one empty line, so it is turned into an empty list here.
    // A list holding a single empty line therefore comes back empty.
    return text.isEmpty() ? QStringList() : text.split('\n');
}

void TFFileList::setErrorColour() {
    QPalette palette = memo1_->palette();
    palette.setColor(QPalette::Text, Qt::red);
    memo1_->setPalette(palette);
}

// In view mode Close has the focus, so the space bar is enough to leave the window.
void TFFileList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (editing_)
        memo1_->setFocus();
    else
        closeBtn_->setFocus();
}

void ShowFileList(const QStringList* list) {
    auto window = std::make_unique<TFFileList>();
    if (list) window->setLines(*list);
    window->exec();
}

void ShowFileList1(const QStringList* list, const QString& caption, bool errors) {
    auto window = std::make_unique<TFFileList>();
    window->setWindowTitle(caption);
    window->topPanel()->hide();
    if (errors) window->setErrorColour();
    if (list) window->setLines(*list);
    window->exec();
}

bool EditStringList(QStringList& list, const QString& caption) {
    auto window = std::make_unique<TFFileList>();
    window->setWindowTitle(caption);
    window->topPanel()->hide();
    window->SetEditMode(true);
    window->setLines(list);
    // Cancel and Esc both end here with the caller's list untouched, since the edits live in the
    // memo alone.
    if (window->exec() != QDialog::Accepted) return false;
    list = window->lines();
    return true;
}

}  // namespace dialogkit
