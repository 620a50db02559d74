#pragma once

#include "framework/ListWindow.h"

#include <utility>
#include <vector>

class QLabel;

namespace textbank {
struct NamedText;
}
namespace widgets {
class TDateTimeSelector;
class TEditFolder;
class TEditPanel;
class TEditPanelEx;
class TNumberEdit;
class TQMVEdit;
class TRButtonEdit;
class TRNumericEdit;
class TReportSettings;
class TScrollDateTime;
}  // namespace widgets

namespace demo {

// The settings of a report run as a report module's window places them, over the clients whose
// rows the user marks (the grid has the quick search): the period, the document date, the least
// amount and the overdraft, the copies and the printer, the clients panel (the marked clients),
// the current client, the report folder, and the report settings panel at the bottom (show,
// save or mail, into which folder, to whom).
class DemoSettingsForm : public framework::ListWindow {
public:
    explicit DemoSettingsForm(const framework::FormArgs& args);

    widgets::TScrollDateTime* period() const { return period_; }
    widgets::TDateTimeSelector* documentDate() const { return documentDate_; }
    widgets::TNumberEdit* amount() const { return amount_; }
    widgets::TQMVEdit* overdraft() const { return overdraft_; }
    widgets::TRNumericEdit* copies() const { return copies_; }
    widgets::TRButtonEdit* printer() const { return printer_; }
    widgets::TEditPanel* clientsPanel() const { return clients_; }
    widgets::TEditPanelEx* clientPanel() const { return client_; }
    widgets::TEditFolder* folder() const { return folder_; }
    widgets::TReportSettings* settings() const { return settings_; }

protected:
    void SetTexts() override;

private:
    void fillClients();
    void takeCurrentClient();

    widgets::TScrollDateTime* period_;
    widgets::TDateTimeSelector* documentDate_;
    widgets::TNumberEdit* amount_;
    widgets::TQMVEdit* overdraft_;
    widgets::TRNumericEdit* copies_;
    widgets::TRButtonEdit* printer_;
    widgets::TEditPanel* clients_;
    widgets::TEditPanelEx* client_;
    widgets::TEditFolder* folder_;
    widgets::TReportSettings* settings_;
    std::vector<std::pair<QLabel*, const textbank::NamedText*>> captions_;
};

}  // namespace demo
