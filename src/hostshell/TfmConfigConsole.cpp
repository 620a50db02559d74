/*
 * Lets the user edit the launcher's window and toolbar settings. The constructor builds the
 * controls and fills them from console_, and nothing is written back until done() runs. Both
 * buttons end there, because QDialog's accept() and reject() call done() with their result. The
 * dialog keeps references to the settings and the message service, so both must outlive it.
 */
#include "hostshell/TfmConfigConsole.h"
#include "textbank/QtText.h"

#include "hostshell/ConsoleText.h"

#include "core/MessageService.h"
#include "settings/ConsoleConfig.h"
#include "widgets/HelpFile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace hostshell {
namespace {
using textbank::qs;
}  // namespace

TfmConfigConsole::TfmConfigConsole(settings::ConsoleConfig& console, core::MessageService& prompts,
                                   QWidget* parent)
    : QDialog(parent), console_(console), prompts_(prompts) {
    widgets::setHelp(this, "Hostshell.hlp", "ConsoleConfig");
    setWindowTitle(qs(consoleText(console_, texts::Settings)));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* consoleBox = new QGroupBox(qs(consoleText(console_, texts::ConsoleGroup)), this);
    // Created without a parent; adding the boxes to the layout of consoleBox makes them its
    // children, so they are freed with the dialog.
    chHideMinimized = new QCheckBox(qs(consoleText(console_, texts::HideMinimized)));
    chFormTop = new QCheckBox(qs(consoleText(console_, texts::FormTop)));
    chViewLogo = new QCheckBox(qs(consoleText(console_, texts::ViewLogo)));
    auto* consoleLayout = new QVBoxLayout(consoleBox);
    consoleLayout->addWidget(chHideMinimized);
    consoleLayout->addWidget(chFormTop);
    consoleLayout->addWidget(chViewLogo);

    auto* toolbarBox = new QGroupBox(qs(consoleText(console_, texts::Toolbar)), this);
    rgBtnSize = new QGroupBox(qs(consoleText(console_, texts::ButtonSize)));
    // Once the layout has put both buttons into rgBtnSize they exclude each other, since Qt groups
    // radio buttons that share a parent.
    rbLarge = new QRadioButton(qs(consoleText(console_, texts::Large)));
    rbSmall = new QRadioButton(qs(consoleText(console_, texts::Small)));
    auto* sizeLayout = new QHBoxLayout(rgBtnSize);
    sizeLayout->addWidget(rbLarge);
    sizeLayout->addWidget(rbSmall);
    chCreateSeparators = new QCheckBox(qs(consoleText(console_, texts::CreateSeparators)));
    auto* toolbarLayout = new QVBoxLayout(toolbarBox);
    toolbarLayout->addWidget(rgBtnSize);
    toolbarLayout->addWidget(chCreateSeparators);

    btnOK = new QPushButton(qs(consoleText(console_, texts::ToApply)), this);
    btnCancel = new QPushButton(qs(consoleText(console_, texts::ToCancel)), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(consoleBox);
    layout->addWidget(toolbarBox);
    layout->addLayout(buttons);

    (console_.miniTB() ? rbSmall : rbLarge)->setChecked(true);
    chHideMinimized->setChecked(console_.hideMinimized());
    chCreateSeparators->setChecked(console_.createSeps());
    chFormTop->setChecked(console_.formTop());
    chViewLogo->setChecked(console_.viewLogo());
}

// Each result other than Rejected stores the values, so a cancelled dialog leaves console_
// untouched.
void TfmConfigConsole::done(int result) {
    if (result != QDialog::Rejected) {
        const bool small = rbSmall->isChecked();
        // Must be compared before setMiniTB() below, which overwrites the old value. The notice
        // appears only when the size differs from the stored one, and it names the setting by its
        // group title.
        if (small != console_.miniTB()) {
            prompts_.showMessage({consoleText(console_, texts::IniAfterReboot),
                                  formatText(consoleText(console_, texts::FmtParam),
                                             {rgBtnSize->title().trimmed().toStdString()}),
                                  core::MessageIcon::Information});
        }
        console_.setMiniTB(small);
        console_.setHideMinimized(chHideMinimized->isChecked());
        console_.setCreateSeps(chCreateSeparators->isChecked());
        console_.setFormTop(chFormTop->isChecked());
        console_.setViewLogo(chViewLogo->isChecked());
    }
    // The base call comes last: it ends exec(), so a caller that reads the settings afterwards
    // finds the new values.
    QDialog::done(result);
}

}  // namespace hostshell
