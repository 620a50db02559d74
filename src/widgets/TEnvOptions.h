#pragma once

#include "widgets/widgets_export.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QToolButton;

namespace data {
class DataSet;
}
namespace settings {
class LocalSettings;
}

namespace widgets {

// The parameter groups a saved configuration keeps (Settings.ini [PROPSET] psVal).
using TGroupSet = std::vector<int>;

// "Save the current settings as": an editable list of the configuration names.
class WIDGETS_EXPORT TForm2 : public QDialog {
public:
    explicit TForm2(QWidget* parent = nullptr);
    QComboBox* ComboBox1;
};

// The choice of parameter groups: one box per group, its group number as tag.
class WIDGETS_EXPORT TFCheckGroup : public QDialog {
public:
    explicit TFCheckGroup(QWidget* parent = nullptr);
    // In the dialog's order: groups 2 report parameters, 3 chosen reports, 4 date settings,
    // 5 common settings.
    std::vector<QCheckBox*> boxes;
};

// The toolbar for naming and choosing saved configurations of a report window: a list of the
// configurations (field NAME of DSGroup), save, refresh, parameter groups and delete. It keeps
// the names of its save dialog and the chosen groups in Settings.ini [PROPSET] (CmbBox, psVal);
// saving and deleting themselves are the host's business (OnSetName, the confirmation).
class WIDGETS_EXPORT TEnvOptions : public QWidget {
public:
    // `settings` must outlive the toolbar.
    TEnvOptions(settings::LocalSettings& settings, QWidget* parent = nullptr);

    // The configurations; the list shows their NAME values. The dataset must outlive the toolbar.
    void setDSGroup(data::DataSet* dataSet);
    // Selects the configuration of that name; reading gives "" as the toolbar keeps no name.
    void setConfName(const QString& name);
    QString ConfName() const { return {}; }
    int GetCurConfig() const { return -1; }

    // Called with the name to save under; `isNew` false when it replaces a listed one.
    std::function<void(const QString& name, bool isNew)> OnSetName;

    QComboBox* configurations() const { return lookup_; }
    QToolButton* saveButton() const { return save_; }
    QToolButton* refreshButton() const { return refresh_; }
    QToolButton* groupsButton() const { return groups_; }
    QToolButton* deleteButton() const { return delete_; }

    void SaveConfiguration();
    void ChooseGroups();
    void DeleteConfiguration();

private:
    void fill();

    settings::LocalSettings& settings_;
    data::DataSet* dataSet_ = nullptr;
    QComboBox* lookup_;
    QToolButton* save_;
    QToolButton* refresh_;
    QToolButton* groups_;
    QToolButton* delete_;
};

// "psVal" as the groups: "2,5" gives {2, 5}.
WIDGETS_EXPORT TGroupSet ReadGroupSet(const settings::LocalSettings& settings);
WIDGETS_EXPORT void WriteGroupSet(settings::LocalSettings& settings, const TGroupSet& groups);

// The state of a control as configurations store it: component, property and value ("-1"
// ticked, "0" not). A check-list gives one record per item ("Checked[0]" ...); controls of
// other kinds give none.
struct TPropObj {
    QString component, property, value;
    bool operator==(const TPropObj&) const = default;
};
WIDGETS_EXPORT std::vector<TPropObj> CheckComp(const QWidget* control);

}  // namespace widgets
