#pragma once

// The controls of a window's parameter pages, made from its table (ParamTable.h) and found by
// the table's names: what the window's dispatch reads and its enabling rules set.

#include "framework/ParamTable.h"
#include "framework/framework_export.h"

#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

namespace widgets {
class TDateTimeSelector;
class TEditPanel;
class TScrollDateTime;
}  // namespace widgets

namespace framework {

class FRAMEWORK_EXPORT ParamControls {
public:
    // Fills each page's group box from the table; `pageBox(n)` is page n's box (null: skipped).
    // The table must outlive the controls.
    void build(const std::vector<ParamPage>& pages, const std::function<QGroupBox*(int)>& pageBox);
    // Captions every control in the interface's language (Russian or English).
    void applyTexts();

    bool has(const std::string& name) const { return controls_.count(name) != 0; }
    QWidget* widget(const std::string& name) const;
    QCheckBox* checkBox(const std::string& name) const;
    bool checked(const std::string& name) const;
    void setChecked(const std::string& name, bool on);
    // The item chosen in a choice or a drop-down; -1 for none.
    int chosen(const std::string& name) const;
    void choose(const std::string& name, int item);
    // The choice's box (hidden with the online check, for instance).
    QGroupBox* choiceBox(const std::string& name) const;
    QLineEdit* edit(const std::string& name) const;
    QPlainTextEdit* memo(const std::string& name) const;
    // The text of an edit, a memo or a picker.
    QString text(const std::string& name) const;
    void setText(const std::string& name, const QString& text);
    int number(const std::string& name) const;
    QSpinBox* spin(const std::string& name) const;
    QDoubleSpinBox* decimal(const std::string& name) const;
    double decimalValue(const std::string& name) const;
    widgets::TDateTimeSelector* date(const std::string& name) const;
    widgets::TScrollDateTime* period(const std::string& name) const;
    widgets::TEditPanel* picker(const std::string& name) const;
    // The control and its label.
    void setEnabled(const std::string& name, bool on);
    bool isEnabled(const std::string& name) const;
    // The table's entry of the control.
    const ParamControl& spec(const std::string& name) const;
    // Every control that is clicked, chosen or edited calls this with its name.
    std::function<void(const std::string& name)> onChange;

private:
    struct Made {
        const ParamControl* spec;
        QWidget* widget;
        QWidget* label = nullptr;
        QButtonGroup* group = nullptr;
    };
    const Made& made(const std::string& name) const;
    void changed(const std::string& name) const;
    std::map<std::string, Made> controls_;
};

}  // namespace framework
