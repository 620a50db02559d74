#pragma once

#include <QDialog>
#include "core/MessageService.h"

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace settings {
class ConsoleConfig;
}

namespace hostshell {

// The schema dialog: the schemes of Console.ini, a new scheme, deleting one and making one
// the active scheme. Opened by "/scheme" before any login and from the main window.
class TShemaForm : public QDialog {
public:
    TShemaForm(settings::ConsoleConfig& console, core::MessageService& prompts,
               QWidget* parent = nullptr);

    QTreeWidget* tvSchemeList = nullptr;
    QLabel* lblActiveScheme = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* btnNewScheme = nullptr;
    QPushButton* btnDelScheme = nullptr;
    QPushButton* btnActivateScheme = nullptr;
    QPushButton* btnExit = nullptr;

    // The actions, as the buttons, a double click and Enter in the tree run them.
    void newScheme();
    void deleteScheme();
    void activateScheme();

    // Rebuilds the tree from Console.ini (done when the dialog is shown).
    void reload();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string selectedScheme() const;
    void selectionChanged();

    settings::ConsoleConfig& console_;
    core::MessageService& prompts_;
    std::vector<std::string> schemes_;
};

// Shows the schema dialog modally; the active scheme after it.
std::string ShowSchemeDialog(settings::ConsoleConfig& console, core::MessageService& prompts);

}  // namespace hostshell
