#pragma once

// The demonstration window of the control package: one of every control, as a report window
// places them, over a small list of clients, with the window's own text source.

#include "widgets/TQMVSources.h"
#include "widgets/TQMVSourcesReference.h"

#include "settings/LocalSettings.h"

#include "data/DataSetModel.h"
#include "data/MemTable.h"

#include <QTemporaryDir>
#include <QWidget>

#include <vector>

class QLabel;
class QTableView;

namespace widgets {
class TDateTimeSelector;
class TEditFolder;
class TEditPanel;
class TEditPanelEx;
class TEnvOptions;
class TFrmQSearch;
class TNumberEdit;
class TQMVEdit;
class TRButtonEdit;
class TRNumericEdit;
class TReportSettings;
class TScrollDateTime;
}

namespace widgets::test {

class ControlsWindow : public QWidget {
public:
    ControlsWindow();

    // Switches the window's texts to a language (25 Russian, 9 English), as the form does when
    // the user's language changes.
    void setLanguage(int language);

    QTemporaryDir folder;
    settings::LocalSettings localSettings;
    data::MemTable configurations;
    data::MemTable clients;
    data::DataSetModel model{clients};
    TQMVDefSources sources;
    TQMVSourcesReference reference;
    QTableView* grid;
    TFrmQSearch* quickSearch;
    TEditPanel* clientsPanel;
    TEditFolder* folderPanel;
    TEditPanelEx* reportPanel;
    TQMVEdit* price;
    TQMVEdit* quantity;
    TNumberEdit* amount;
    TRNumericEdit* copies;
    TRButtonEdit* printer;
    TDateTimeSelector* documentDate;
    TScrollDateTime* period;
    TReportSettings* settings;
    TEnvOptions* configurationBar;

private:
    void setTexts();
    std::vector<std::pair<QLabel*, const void*>> captions_;
};

}  // namespace widgets::test
