/*
 * Switches controls between an editable and a read-only look by setting the read-only flag, the
 * enabled flag and a palette colour together, as each kind of control needs. SetControlEnabled
 * tries the kinds in turn, and edits, combo boxes, edit panels and labels each end the choice.
 * EnableControls walks the same tree through visit(), which switches one control at a time so that
 * it can leave out the excluded ones and report on each. Both walks ask isContainer() where to
 * descend.
 */
#include "framework/ControlEnabling.h"

#include "widgets/ScrollingClient.h"
#include "widgets/TEditPanel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>

namespace framework {
namespace {

// Setting a role without naming a colour group sets it for the active, inactive and disabled
// groups alike, so the chosen colour also shows once the control is disabled.
void setRole(QWidget* control, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

// QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is a page's
// grandparent. This makes a page a container whatever its class.
bool isTabPage(const QWidget* control) {
    const auto* stack = qobject_cast<const QStackedWidget*>(control->parentWidget());
    return stack && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

// Panels, group boxes and plain widgets that only hold other controls. An edit panel is one
// control: its box and buttons follow the panel.
bool isContainer(const QWidget* control) {
    if (dynamic_cast<const widgets::TEditPanel*>(control)) return false;
    if (dynamic_cast<const widgets::ScrollingClient*>(control)) return true;
    // The types are compared exactly because a cast would match too much: QLabel and the text
    // edits derive from QFrame too. A subclass without Q_OBJECT reports its base's meta-object and
    // so counts as that base. A QTabWidget itself is no container here, only its pages are.
    const QMetaObject* type = control->metaObject();
    return qobject_cast<const QGroupBox*>(control) || type == &QFrame::staticMetaObject ||
           type == &QWidget::staticMetaObject || isTabPage(control);
}

QList<QWidget*> childControls(QWidget* control) {
    return control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

void setEditReadOnly(QWidget* edit, bool readOnly) {
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setReadOnly(readOnly);
    else if (auto* text = qobject_cast<QTextEdit*>(edit))
        text->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        plain->setReadOnly(readOnly);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit))
        spin->setReadOnly(readOnly);
}

// Must name the same classes as setEditReadOnly(); a kind listed only here would be recoloured and
// disabled without becoming read-only.
bool isEdit(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control);
}

// The control's own enabled flag; Qt's isEnabled() is also false under a disabled parent.
bool ownEnabled(const QWidget* control) {
    // Qt sets this attribute when setEnabled(false) is called on the widget itself. A field under
    // a disabled group box has isEnabled() false but still counts as enabled here.
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

void visit(QWidget* control, bool enable, const std::vector<QWidget*>& exclude, bool recursive,
           const EnableCallback& callback) {
    EnableState state = EnableState::Excluded;
    if (std::find(exclude.begin(), exclude.end(), control) == exclude.end()) {
        // The flag is read before the switch, which would overwrite it. A label's flag is not
        // touched by the switch, so turning a label off reports Changed on repeated calls too.
        state = ownEnabled(control) == enable ? EnableState::Unchanged : EnableState::Changed;
        SetControlEnabled(control, enable, false);
    }
    if (callback) callback(control, state);
    if (recursive && isContainer(control)) {
        for (QWidget* child : childControls(control)) visit(child, enable, exclude, true, callback);
    }
}

}  // namespace

// Takes the application's palette for this kind of control, not control->palette(): that one holds
// the colour setRole() stored last, and the normal background could not be found again.
QColor EditColour(const QWidget* control, bool enable) {
    const QPalette palette = QApplication::palette(control);
    return palette.color(QPalette::Active, enable ? QPalette::Base : QPalette::Button);
}

// The greyed colour comes from the Disabled group because the label stays enabled and would
// otherwise be drawn in its normal text colour.
QColor LabelColour(const QWidget* control, bool enable) {
    const QPalette palette = QApplication::palette(control);
    return enable ? palette.color(QPalette::Active, QPalette::WindowText)
                  : palette.color(QPalette::Disabled, QPalette::WindowText);
}

void SetControlEnabled(QWidget* control, bool enable, bool recursive) {
    if (!control) return;
    // A spin box's arrows follow its enabled and read-only state in Qt, so it needs no case of
    // its own.
    if (isEdit(control)) {
        setEditReadOnly(control, !enable);
        setRole(control, QPalette::Base, EditColour(control, enable));
        control->setEnabled(enable);
        return;
    }
    if (qobject_cast<QComboBox*>(control)) {
        control->setEnabled(enable);
        setRole(control, QPalette::Base, EditColour(control, enable));
        return;
    }
    // The box inside gets its own read-only flag, colour and enabled flag, since isContainer()
    // keeps the recursion out of edit panels.
    if (auto* panel = dynamic_cast<widgets::TEditPanel*>(control)) {
        panel->setEnabled(enable);
        widgets::TBoundMemo* box = panel->EditBox();
        box->setReadOnly(!enable);
        setRole(box, QPalette::Base, EditColour(box, enable));
        box->setEnabled(enable);
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // A label stays enabled: only its text is greyed.
        setRole(label, QPalette::WindowText, LabelColour(label, enable));
        return;
    }
    // Only the caption colour is special here. Unlike a label, the group box then goes on to the
    // plain case below and is itself disabled.
    if (qobject_cast<QGroupBox*>(control))
        setRole(control, QPalette::WindowText, LabelColour(control, enable));
    control->setEnabled(enable);
    // Qt already blocks the children of a disabled parent; the recursion adds their own flags and
    // colours. Children switched off this way stay off when only the parent is enabled again, so
    // switch back with recursion too.
    if (recursive && isContainer(control)) {
        for (QWidget* child : childControls(control)) SetControlEnabled(child, enable, true);
    }
}

void EnableControls(QWidget* control, bool enable, const std::vector<QWidget*>& exclude,
                    bool recursive, const EnableCallback& callback) {
    if (control) visit(control, enable, exclude, recursive, callback);
}

}  // namespace framework
