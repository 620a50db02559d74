#pragma once

// The controls of the parameter pages, made from the table of ParamPages.h and found by the
// table's names: what the dispatcher reads and the enabling rules set.

#include "ParamPages.h"

#include "core/DateTime.h"

#include <QString>

#include <functional>
#include <map>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace widgets {
class TDateTimeSelector;
class TEditPanel;
class TScrollDateTime;
}  // namespace widgets

namespace summarybook {

class ParamControls {
public:
    // Fills each page's group box from the table; `pageBox(n)` is page n's box.
    void build(const std::function<QGroupBox*(int)>& pageBox);
    // Captions every control in the interface's language (Russian or English).
    void applyTexts();

    QWidget* widget(const std::string& name) const;
    QCheckBox* checkBox(const std::string& name) const;
    bool checked(const std::string& name) const;
    void setChecked(const std::string& name, bool on);
    // The item chosen in a choice; -1 for none.
    int chosen(const std::string& name) const;
    void choose(const std::string& name, int item);
    // The choice's box (hidden with the online check, for instance).
    QGroupBox* choiceBox(const std::string& name) const;
    QLineEdit* edit(const std::string& name) const;
    QString text(const std::string& name) const;
    int number(const std::string& name) const;
    QSpinBox* spin(const std::string& name) const;
    widgets::TDateTimeSelector* date(const std::string& name) const;
    widgets::TScrollDateTime* period(const std::string& name) const;
    widgets::TEditPanel* picker(const std::string& name) const;
    void setEnabled(const std::string& name, bool on);
    bool isEnabled(const std::string& name) const;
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
    std::map<std::string, Made> controls_;
};

}  // namespace summarybook
