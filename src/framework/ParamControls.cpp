/*
 * Turns the parameter tables into Qt widgets and gives the window access to them by name. build()
 * lays out the pages, connects signals to changed() and files one Made entry per named control in
 * controls_. Captions and item texts stay empty until applyTexts() fills them, so it has to run
 * after build(). The accessors go through made() to that same map, and the typed ones cast the
 * widget found there. The signal handlers hold this object's address, so it must stay in place for
 * as long as the widgets can emit.
 */
#include "framework/ParamControls.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"

#include "core/Error.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace framework {

namespace {

QString tr(const Caption& c) {
    return QString::fromStdString(textbank::CaseMessageTxt(c.russian, c.english));
}

}  // namespace

void ParamControls::changed(const std::string& name) const {
    // The callback is read at the moment of the change, so it may be set or replaced after
    // build(); while it is empty, changes go unreported.
    if (onChange) onChange(name);
}

void ParamControls::build(const std::vector<ParamPage>& pages,
                          const std::function<QGroupBox*(int)>& pageBox) {
    for (const ParamPage& page : pages) {
        QGroupBox* box = pageBox(page.number);
        if (!box) continue;
        auto* column = new QVBoxLayout(box);
        QVBoxLayout* into = column;
        for (const ParamControl& c : page.controls) {
            using K = ParamControl::Kind;
            const std::string name = c.name;
            // m keeps the address of the table's entry, not a copy, so the page's vector must not
            // be reallocated or resized after build().
            Made m{&c, nullptr};
            // Puts a control in a row behind its label. The row has no parent until addLayout(),
            // which hands both widgets to the owner of the layout: inside a group they move from
            // the page's box to the group's.
            auto labelled = [&](QWidget* w) {
                auto* row = new QHBoxLayout;
                auto* label = new QLabel(box);
                label->setObjectName(QString::fromLatin1("lbl") + c.name);
                row->addWidget(label);
                row->addWidget(w, 1);
                into->addLayout(row);
                m.label = label;
            };
            switch (c.kind) {
                case K::Group: {
                    auto* group = new QGroupBox(box);
                    into->addWidget(group);
                    // A second Group before an End nests in the first, since `into` already points
                    // inside it; a single End then leaves both.
                    into = new QVBoxLayout(group);
                    m.widget = group;
                    break;
                }
                case K::End:
                    // Goes straight back to the page's column. End makes no widget, so `continue`
                    // has to skip the naming and filing below, which need m.widget set.
                    into = column;
                    continue;
                case K::Label: {
                    auto* label = new QLabel(box);
                    label->setWordWrap(true);
                    into->addWidget(label);
                    m.widget = label;
                    break;
                }
                case K::Button: {
                    auto* button = new QPushButton(box);
                    QObject::connect(button, &QPushButton::clicked, button,
                                     [this, name] { changed(name); });
                    into->addWidget(button);
                    m.widget = button;
                    break;
                }
                case K::Check: {
                    auto* check = new QCheckBox(box);
                    check->setChecked(c.value != 0);
                    // clicked comes from a click and not from setChecked(), so setting the box
                    // from code does not call onChange.
                    QObject::connect(check, &QCheckBox::clicked, check,
                                     [this, name] { changed(name); });
                    into->addWidget(check);
                    m.widget = check;
                    break;
                }
                case K::Choice: {
                    auto* group = new QGroupBox(box);
                    auto* items = new QVBoxLayout(group);
                    m.group = new QButtonGroup(group);
                    for (std::size_t i = 0; i < c.items.size(); ++i) {
                        auto* item = new QRadioButton(group);
                        item->setObjectName(QString::fromLatin1(c.name) + "Item" +
                                            QString::number(i));
                        // The button's id is its item index, which chosen(), choose() and
                        // applyTexts() rely on. With value 1 the second button starts checked;
                        // with -1 none does, and chosen() returns -1.
                        item->setChecked(int(i) == c.value);
                        m.group->addButton(item, int(i));
                        items->addWidget(item);
                    }
                    QObject::connect(m.group, &QButtonGroup::idClicked, group,
                                     [this, name](int) { changed(name); });
                    into->addWidget(group);
                    m.widget = group;
                    break;
                }
                case K::Combo: {
                    auto* combo = new QComboBox(box);
                    // Empty items hold the places: setCurrentIndex() needs them to exist, and
                    // applyTexts() later sets their texts by index.
                    for (std::size_t i = 0; i < c.items.size(); ++i) combo->addItem(QString());
                    combo->setCurrentIndex(c.value);
                    QObject::connect(combo, &QComboBox::activated, combo,
                                     [this, name](int) { changed(name); });
                    labelled(combo);
                    m.widget = combo;
                    break;
                }
                case K::Text: {
                    auto* edit = new QLineEdit(box);
                    // A limit of 0 must not reach setMaxLength(), as it would leave room for no
                    // character; the edit then keeps Qt's own maximum.
                    if (c.limit > 0) edit->setMaxLength(c.limit);
                    QObject::connect(edit, &QLineEdit::textEdited, edit,
                                     [this, name](const QString&) { changed(name); });
                    labelled(edit);
                    m.widget = edit;
                    break;
                }
                case K::Memo: {
                    auto* memo = new QPlainTextEdit(box);
                    memo->setMaximumHeight(60);
                    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this, memo, c] {
                        // The limit of the memo, as an edit's maximum length.
                        if (c.limit > 0 && memo->toPlainText().size() > c.limit) {
                            // Without the blocker, setPlainText() would call this handler again
                            // from inside itself. With a limit of 10, a text of 14 characters
                            // keeps its first 10, and the cursor, which setPlainText() puts back
                            // at the start, is moved behind them. textChanged also follows a
                            // setText() from code, so that calls onChange too.
                            const QSignalBlocker block(memo);
                            memo->setPlainText(memo->toPlainText().left(c.limit));
                            memo->moveCursor(QTextCursor::End);
                        }
                        changed(c.name);
                    });
                    labelled(memo);
                    m.widget = memo;
                    break;
                }
                case K::Number: {
                    auto* spin = new QSpinBox(box);
                    // The range goes first because setValue() is cut to it: a spin box starts with
                    // 0 to 99, so a default of 250 with a limit of 500 would end as 99. Connecting
                    // last keeps the default from calling onChange; later changes from code do
                    // call it.
                    spin->setRange(0, c.limit);
                    spin->setValue(c.value);
                    QObject::connect(spin, &QSpinBox::valueChanged, spin,
                                     [this, name](int) { changed(name); });
                    labelled(spin);
                    m.widget = spin;
                    break;
                }
                case K::Float: {
                    auto* spin = new QDoubleSpinBox(box);
                    // Decimals go before range and value, because the box rounds both to the
                    // decimals in force.
                    spin->setDecimals(c.decimals);
                    spin->setRange(0, c.limit);
                    spin->setValue(c.value);
                    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin,
                                     [this, name](double) { changed(name); });
                    labelled(spin);
                    m.widget = spin;
                    break;
                }
                case K::Date: {
                    auto* date = new widgets::TDateTimeSelector(box);
                    date->setFormat(QString::fromLatin1(c.format ? c.format : "dd.MM.yyyy"));
                    labelled(date);
                    m.widget = date;
                    break;
                }
                case K::Period: {
                    auto* period = new widgets::TScrollDateTime(box);
                    labelled(period);
                    m.widget = period;
                    break;
                }
                case K::Picker: {
                    auto* panel = new widgets::TEditPanel(box);
                    panel->setCanDelete(true);
                    into->addWidget(panel);
                    m.widget = panel;
                    break;
                }
            }
            m.widget->setObjectName(c.name);
            // emplace() keeps the first entry of a name, so names must be unique over all pages: a
            // second control of the same name would be on screen but out of reach.
            controls_.emplace(name, m);
        }
        column->addStretch(1);
    }
}

// Only rewrites texts, so it can run again after a change of language. The casts go by base class:
// QAbstractButton takes in push buttons and check boxes, QGroupBox both groups and choices.
void ParamControls::applyTexts() {
    for (auto& [name, m] : controls_) {
        const QString caption = tr(m.spec->caption);
        if (m.label) static_cast<QLabel*>(m.label)->setText(caption);
        if (auto* label = qobject_cast<QLabel*>(m.widget)) label->setText(caption);
        if (auto* button = qobject_cast<QAbstractButton*>(m.widget)) button->setText(caption);
        if (auto* box = qobject_cast<QGroupBox*>(m.widget)) box->setTitle(caption);
        if (auto* panel = dynamic_cast<widgets::TEditPanel*>(m.widget)) panel->setCaption(caption);
        if (auto* combo = qobject_cast<QComboBox*>(m.widget))
            for (std::size_t i = 0; i < m.spec->items.size(); ++i)
                combo->setItemText(int(i), tr(m.spec->items[i]));
        // Goes by the ids given in build(); the table's item list must not have grown since, or
        // button() returns null.
        if (m.group)
            for (std::size_t i = 0; i < m.spec->items.size(); ++i)
                m.group->button(int(i))->setText(tr(m.spec->items[i]));
    }
}

// An unknown name throws, so a null from a typed accessor below means that the control exists but
// is of another kind.
const ParamControls::Made& ParamControls::made(const std::string& name) const {
    const auto it = controls_.find(name);
    if (it == controls_.end())
        throw core::InternalError("ParamControls", "no parameter control " + name);
    return it->second;
}

const ParamControl& ParamControls::spec(const std::string& name) const {
    return *made(name).spec;
}
QWidget* ParamControls::widget(const std::string& name) const {
    return made(name).widget;
}
QCheckBox* ParamControls::checkBox(const std::string& name) const {
    return qobject_cast<QCheckBox*>(widget(name));
}
bool ParamControls::checked(const std::string& name) const {
    return checkBox(name)->isChecked();
}
void ParamControls::setChecked(const std::string& name, bool on) {
    checkBox(name)->setChecked(on);
}
int ParamControls::chosen(const std::string& name) const {
    if (auto* combo = qobject_cast<QComboBox*>(widget(name))) return combo->currentIndex();
    // Anything but a combo is taken for a choice, the only kind that has a button group.
    return made(name).group->checkedId();
}
// Does not call onChange, because activated and idClicked do not follow a change from code; a
// caller whose rules depend on the choice must apply them itself. In a choice, an item without a
// button leaves the selection as it was.
void ParamControls::choose(const std::string& name, int item) {
    if (auto* combo = qobject_cast<QComboBox*>(widget(name))) {
        combo->setCurrentIndex(item);
        return;
    }
    if (QAbstractButton* b = made(name).group->button(item)) b->setChecked(true);
}
QGroupBox* ParamControls::choiceBox(const std::string& name) const {
    return qobject_cast<QGroupBox*>(widget(name));
}
QLineEdit* ParamControls::edit(const std::string& name) const {
    return qobject_cast<QLineEdit*>(widget(name));
}
QPlainTextEdit* ParamControls::memo(const std::string& name) const {
    return qobject_cast<QPlainTextEdit*>(widget(name));
}
QString ParamControls::text(const std::string& name) const {
    if (auto* panel = picker(name)) return panel->EditBox()->text();
    if (auto* m = memo(name)) return m->toPlainText();
    // Whatever is neither picker nor memo must be a one-line edit, since edit() gives null for
    // other kinds.
    return edit(name)->text();
}
void ParamControls::setText(const std::string& name, const QString& text) {
    if (auto* panel = picker(name))
        panel->EditBox()->SetText(text);
    else if (auto* m = memo(name))
        m->setPlainText(text);
    else
        edit(name)->setText(text);
}
QSpinBox* ParamControls::spin(const std::string& name) const {
    return qobject_cast<QSpinBox*>(widget(name));
}
int ParamControls::number(const std::string& name) const {
    return spin(name)->value();
}
QDoubleSpinBox* ParamControls::decimal(const std::string& name) const {
    return qobject_cast<QDoubleSpinBox*>(widget(name));
}
double ParamControls::decimalValue(const std::string& name) const {
    return decimal(name)->value();
}
widgets::TDateTimeSelector* ParamControls::date(const std::string& name) const {
    return dynamic_cast<widgets::TDateTimeSelector*>(widget(name));
}
widgets::TScrollDateTime* ParamControls::period(const std::string& name) const {
    return dynamic_cast<widgets::TScrollDateTime*>(widget(name));
}
widgets::TEditPanel* ParamControls::picker(const std::string& name) const {
    return dynamic_cast<widgets::TEditPanel*>(widget(name));
}
void ParamControls::setEnabled(const std::string& name, bool on) {
    const Made& m = made(name);
    m.widget->setEnabled(on);
    if (m.label) m.label->setEnabled(on);
}
// Qt counts a widget as disabled while its parent is, so this can be false after setEnabled(name,
// true) if the enclosing group is disabled.
bool ParamControls::isEnabled(const std::string& name) const {
    return widget(name)->isEnabled();
}

}  // namespace framework
