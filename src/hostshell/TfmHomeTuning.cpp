/*
 * Lets the user choose which of seven client homes is stored in the settings. The position in the
 * combo box is the stored number itself, so homeNames() must keep its order. The constructor
 * selects the stored entry, and only activate() saves another one. Leaving with the exit button
 * changes nothing further.
 */
#include "hostshell/TfmHomeTuning.h"
#include "textbank/QtText.h"

#include "hostshell/ConsoleText.h"

#include "settings/ConsoleConfig.h"
#include "textbank/LauncherTexts.h"
#include "widgets/HelpFile.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace hostshell {
namespace {
using textbank::qs;
}  // namespace

// Entry 0 is the default and entry n + 1 is "Home" n, so a stored 3 means "Home2". With the homes
// A and B reported, the list starts "Default", "Home0 [A]", "Home1 [B]".
std::vector<std::string> TfmHomeTuning::homeNames(const ClientHomes& homes) {
    std::vector<std::string> names{"Default"};
    for (int i = 0; i < HomeCount - 1; ++i) names.push_back("Home" + std::to_string(i));
    if (!homes.defaultHome.empty()) names[0] += " [" + homes.defaultHome + "]";
    // Homes past the sixth have no place in the stored number (0 to 6) and are left out.
    for (std::size_t i = 0; i < homes.homes.size() && i + 1 < names.size(); ++i)
        names[i + 1] += " [" + homes.homes[i] + "]";
    return names;
}

TfmHomeTuning::TfmHomeTuning(settings::ConsoleConfig& console, const ClientHomes& homes,
                             QWidget* parent)
    : QDialog(parent), console_(console) {
    widgets::setHelp(this, "Hostshell.hlp", "HomeTuning");
    setWindowTitle("Oracle Home");
    labActiveHome = new QLabel(qs(consoleText(console_, texts::ActiveOracleHome)), this);
    stActiveHome = new QLabel(this);
    QFont bold = stActiveHome->font();
    bold.setBold(true);
    stActiveHome->setFont(bold);
    cbHome = new QComboBox(this);
    for (const auto& name : homeNames(homes)) cbHome->addItem(qs(name));
    btnActivate = new QPushButton(qs(consoleText(console_, texts::ToActivate)), this);
    btnExit = new QPushButton(qs(consoleText(console_, texts::Exit)), this);
    btnActivate->setEnabled(false);

    stored_ = console_.home();
    // A number outside 0 to 6 has no entry to select, so it is replaced by 0 in the settings as
    // well as here.
    if (stored_ < 0 || stored_ >= HomeCount) {
        stored_ = 0;
        console_.setHome(0);
    }
    // Selected before the signal is connected below, so the activate button stays disabled until
    // the user picks an entry other than the stored one.
    cbHome->setCurrentIndex(stored_);
    stActiveHome->setText(cbHome->currentText());

    auto* top = new QHBoxLayout;
    top->addWidget(labActiveHome);
    top->addWidget(stActiveHome, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnActivate);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cbHome);
    layout->addLayout(buttons);

    connect(cbHome, &QComboBox::currentIndexChanged, this,
            [this](int index) { btnActivate->setEnabled(index != stored_); });
    connect(btnActivate, &QPushButton::clicked, this, [this] { activate(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmHomeTuning::activate() {
    console_.setHome(cbHome->currentIndex());
    accept();
}

// The number is read back from the settings after the dialog, so leaving without activation
// returns the one already stored.
int ShowHomeDialog(settings::ConsoleConfig& console) {
    TfmHomeTuning dialog(console);
    dialog.exec();
    return console.home();
}

}  // namespace hostshell
