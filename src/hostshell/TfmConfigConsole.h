#pragma once

#include <QDialog>
#include "core/MessageService.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace settings {
class ConsoleConfig;
}

namespace hostshell {

// The launcher's settings dialog ([FORM] of Console.ini): hide when minimised, stick to the
// top edge, the logo at start, the toolbar's button size and separators. Closing with OK
// stores everything; a changed button size takes effect at the next start, which the user is
// told.
class TfmConfigConsole : public QDialog {
public:
    TfmConfigConsole(settings::ConsoleConfig& console, core::MessageService& prompts,
                     QWidget* parent = nullptr);

    QCheckBox* chHideMinimized = nullptr;
    QCheckBox* chFormTop = nullptr;
    QCheckBox* chViewLogo = nullptr;
    QGroupBox* rgBtnSize = nullptr;
    QRadioButton* rbLarge = nullptr;
    QRadioButton* rbSmall = nullptr;
    QCheckBox* chCreateSeparators = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void done(int result) override;

private:
    settings::ConsoleConfig& console_;
    core::MessageService& prompts_;
};

}  // namespace hostshell
