#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace settings {
class ConsoleConfig;
}

namespace hostshell {

// The client homes the database platform reports. This system's drivers have none, so the
// list stays "Default" and "Home0".."Home5"; the dialog keeps its place for a driver that has.
struct ClientHomes {
    std::string defaultHome;         // empty when none is reported
    std::vector<std::string> homes;  // installed homes in order; only the first six are listed
};

// The Oracle-home dialog: which client home ([CONNECTION] home, 0 to 6) the session uses.
class TfmHomeTuning : public QDialog {
public:
    TfmHomeTuning(settings::ConsoleConfig& console, const ClientHomes& homes = {},
                  QWidget* parent = nullptr);

    QLabel* labActiveHome = nullptr;
    QLabel* stActiveHome = nullptr;
    QComboBox* cbHome = nullptr;
    QPushButton* btnActivate = nullptr;
    QPushButton* btnExit = nullptr;

    static constexpr int HomeCount = 7;
    // "Default", "Home0".."Home5" with the reported names appended.
    static std::vector<std::string> homeNames(const ClientHomes& homes);

private:
    void activate();

    settings::ConsoleConfig& console_;
    int stored_ = 0;
};

// Shows the Oracle-home dialog modally; [CONNECTION] home after it.
int ShowHomeDialog(settings::ConsoleConfig& console);

}  // namespace hostshell
