/*
 * Builds a dialog frame whose upper part is left empty for descendants and whose bottom bar closes
 * the dialog with accept or reject. The constructor creates the widgets with built-in captions;
 * LoadGlyphs later passes both buttons through InitButton and SetButtonGlyph for their final
 * caption and icon. SetTexts lists the bar and its controls as excluded from translation.
 */
#include "framework/TDesignForm.h"
#include "textbank/QtText.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace framework {

TDesignForm::TDesignForm(QWidget* parent) : TComBaseForm(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The client area gets no layout here, so a descendant installs its own; stretch 1 gives it
    // all the height the fixed bar leaves.
    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    layout->addWidget(clientArea_, 1);

    pnlButtons_ = new QWidget(this);
    pnlButtons_->setObjectName(QStringLiteral("pnlButtons"));
    // The button row needs 4 + 30 + 4 = 38 pixels, which leaves 3 of the 41 for the line above it.
    pnlButtons_->setFixedHeight(41);
    layout->addWidget(pnlButtons_);
    auto* bar = new QVBoxLayout(pnlButtons_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    baseBevelDlg_ = new QFrame(pnlButtons_);
    baseBevelDlg_->setObjectName(QStringLiteral("BaseBevelDlg"));
    baseBevelDlg_->setFrameShape(QFrame::HLine);
    baseBevelDlg_->setFrameShadow(QFrame::Sunken);
    bar->addWidget(baseBevelDlg_);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 4);
    // This stretch and the equal one after the buttons keep the pair centred at any width.
    buttons->addStretch(1);
    okBtn_ = new QPushButton(QStringLiteral("Применить"), pnlButtons_);
    okBtn_->setObjectName(QStringLiteral("OkBtn"));
    okBtn_->setDefault(true);
    cancelBtn_ = new QPushButton(QStringLiteral("Отменить"), pnlButtons_);
    cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton* b : {okBtn_, cancelBtn_}) {
        b->setFixedSize(100, 30);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    bar->addLayout(buttons);
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

void TDesignForm::SetButtonGlyph(QPushButton* Button, const QString& Caption, int GlyphId) {
    // Clearing first means that without a glyph library the button ends up with no icon, not with
    // its previous one.
    Button->setIcon(QIcon());
    if (const auto& library = glyphLibrary()) Button->setIcon(library(GlyphId));
    Button->setText(Caption);
}

void TDesignForm::InitButton(QPushButton* Button, const QString& Caption, int GlyphId) {
    SetButtonGlyph(Button, Caption.isEmpty() ? Button->text() : Caption, GlyphId);
}

void TDesignForm::LoadGlyphs() {
    TComBaseForm::LoadGlyphs();
    // An empty text from the text bank leaves the caption the button already has.
    InitButton(okBtn_, textbank::qs(textbank::rstr_to_Apply), 51);
    InitButton(cancelBtn_, textbank::qs(textbank::rstr_to_Cancel), 52);
}

void TDesignForm::SetTexts() {
    TComBaseForm::SetTexts();
    ExcludeFromTranslation(pnlButtons_);
    ExcludeFromTranslation(baseBevelDlg_);
    ExcludeFromTranslation(okBtn_);
    ExcludeFromTranslation(cancelBtn_);
}

}  // namespace framework
