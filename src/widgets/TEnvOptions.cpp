/*
 * Offers a row of controls for choosing, saving and deleting named configurations, with a dialog
 * for the name and one for the parameter groups. The names shown come from the data set given to
 * setDSGroup. Saving only settles the name and whether it is new; storing the configuration is
 * left to the OnSetName handler. The chosen groups and the list of names are kept in the local
 * settings. CheckComp stands apart and turns the state of a control into name, property and value
 * texts.
 */
#include "widgets/TEnvOptions.h"
#include "textbank/QtText.h"

#include "widgets/TQSearch.h"

#include "settings/LocalSettings.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/Error.h"
#include "core/MessageService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {
namespace {

using textbank::qs;

// The dialog owns the button box. The captions are passed in because they come from the text bank,
// while the roles decide which button accepts and which rejects.
QDialogButtonBox* okCancel(QDialog* dialog, const QString& ok, const QString& cancel) {
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent), ComboBox1(new QComboBox(this)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(qs(textbank::rstrSavingOfSettings));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Enter in the edit must not add the typed name to the list, since SaveConfiguration searches
    // that list to find out whether the name is new.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qs(textbank::rstrSaveCurrentSettingsAs), this));
    layout->addWidget(ComboBox1);
    layout->addWidget(okCancel(this, QStringLiteral("OK"), qs(textbank::rstr_to_Cancel)));
}

TFCheckGroup::TFCheckGroup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FCheckGroup"));
    setWindowTitle(qs(textbank::rstrChoiceOfParamGroups));
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    auto* column = new QVBoxLayout(page);
    // These numbers are what the settings store, so changing one would make an already saved set
    // tick a different box.
    const std::pair<int, const textbank::NamedText*> groups[] = {
        {2, &textbank::rstrReportParams},
        {3, &textbank::rstrChosenReports},
        {4, &textbank::rstrDateSettings},
        {5, &textbank::rstrCommonSettings}};
    for (const auto& [tag, text] : groups) {
        auto* box = new QCheckBox(qs(*text), page);
        box->setProperty("tag", tag);
        column->addWidget(box);
        boxes.push_back(box);
    }
    pages->addTab(page, qs(textbank::rstr_to_Keep));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(okCancel(this, qs(textbank::rstr_to_Apply), qs(textbank::rstr_to_Cancel)));
}

// Parts that are not numbers are skipped: "2, x,5" gives 2 and 5. An empty setting splits into one
// empty part and so gives an empty set. Order and duplicates are kept.
TGroupSet ReadGroupSet(const settings::LocalSettings& settings) {
    TGroupSet groups;
    for (const QString& part : QString::fromStdString(settings.GetPsVal()).split(QLatin1Char(','))) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (ok) groups.push_back(number);
    }
    return groups;
}

// The counterpart of ReadGroupSet: 2 and 5 are written as "2,5", and an empty set as an empty
// text.
void WriteGroupSet(settings::LocalSettings& settings, const TGroupSet& groups) {
    QStringList parts;
    for (int g : groups) parts << QString::number(g);
    settings.SetPsVal(parts.join(QLatin1Char(',')).toStdString());
}

TEnvOptions::TEnvOptions(settings::LocalSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings), lookup_(new QComboBox(this)) {
    setObjectName(QStringLiteral("EnvOptions"));
    lookup_->setObjectName(QStringLiteral("DBComboBox1"));
    lookup_->setMinimumWidth(160);
    save_ = toolButton(this, QStringLiteral("ToolButton2"), qs(textbank::rstr_to_SaveCurrentConfig),
                       QStyle::SP_DialogSaveButton);
    refresh_ = toolButton(this, QStringLiteral("ToolButton3"), qs(textbank::rstr_to_Refresh),
                          QStyle::SP_BrowserReload);
    groups_ = toolButton(this, QStringLiteral("ToolButton4"), qs(textbank::rstrConfigParams),
                         QStyle::SP_FileDialogDetailedView);
    delete_ = toolButton(this, QStringLiteral("ToolButton5"),
                         qs(textbank::rstr_to_DeleteCurrentConfig), QStyle::SP_TrashIcon);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(lookup_, 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    row->addWidget(divider);
    for (QToolButton* b : {save_, refresh_, groups_, delete_}) row->addWidget(b);
    // SaveConfiguration throws when there is no data set, and Qt does not support exceptions
    // leaving a slot, so the actions run inside reportExceptions.
    connect(save_, &QToolButton::clicked, this, [this] { reportExceptions([this] { SaveConfiguration(); }); });
    connect(groups_, &QToolButton::clicked, this, [this] { reportExceptions([this] { ChooseGroups(); }); });
    connect(delete_, &QToolButton::clicked, this, [this] { reportExceptions([this] { DeleteConfiguration(); }); });
}

// A null data set is allowed and leaves the list empty.
void TEnvOptions::setDSGroup(data::DataSet* dataSet) {
    dataSet_ = dataSet;
    fill();
}

void TEnvOptions::fill() {
    lookup_->clear();
    if (!dataSet_) return;
    for (int row = 0; row < dataSet_->recordCount(); ++row)
        lookup_->addItem(QString::fromStdString(dataSet_->displayTextAt(row, dataSet_->fieldByName("NAME").index())));
    // A combo box makes the first item added to it current, so that choice has to be taken back.
    lookup_->setCurrentIndex(-1);  // the key value "<NONE>": no configuration chosen
}

// findText gives -1 for an unknown name, which clears the choice.
void TEnvOptions::setConfName(const QString& name) { lookup_->setCurrentIndex(lookup_->findText(name)); }

// Asks for a name and reports it through OnSetName, with true for a new name and false for one to
// overwrite. Cancelling the dialog changes nothing.
void TEnvOptions::SaveConfiguration() {
    if (!dataSet_) throw core::InternalError("TFrame1.ToolButton2Click", "DSrc or DSet = nil");
    TForm2 dialog(this);
    for (int row = 0; row < dataSet_->recordCount(); ++row)
        dialog.ComboBox1->addItem(
            QString::fromStdString(dataSet_->displayTextAt(row, dataSet_->fieldByName("NAME").index())));
    // Records count from 1 and items from 0, so record 3 preselects item 2.
    dialog.ComboBox1->setCurrentIndex(dataSet_->recNo() - 1);
    if (dialog.exec() != QDialog::Accepted) return;
    const QString name = dialog.ComboBox1->currentText();
    // The comparison respects case, so "Daily" and "daily" are two configurations. An existing
    // name is reported only after a yes, and the list needs no refill because no name was added.
    if (dialog.ComboBox1->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        if (core::AskYesNo(textbank::format(textbank::rstr_fmtcnf_ConfigExists, {name.toStdString()}),
                           textbank::text(textbank::rstrSavingOfConfig)) &&
            OnSetName)
            OnSetName(name, false);
        return;
    }
    dialog.ComboBox1->addItem(name);
    // The handler has to add the record before it returns: fill reads the data set again, and
    // setConfName finds the new name only if it is there by then.
    if (OnSetName) OnSetName(name, true);
    QStringList names;
    // The dialog's list already holds the new name, so "Day" and "Week" with a new "Month" are
    // stored as "Day,Week,Month".
    for (int i = 0; i < dialog.ComboBox1->count(); ++i) names << dialog.ComboBox1->itemText(i);
    settings_.SetCmbBox(names.join(QLatin1Char(',')).toStdString());
    fill();
    setConfName(name);
}

// The stored set decides which boxes start ticked, and cancelling leaves it as it was. Accepting
// writes the numbers in the order of the boxes and drops those without a box: a stored "5,2,9"
// comes back as "2,5".
void TEnvOptions::ChooseGroups() {
    TFCheckGroup dialog(this);
    const TGroupSet chosen = ReadGroupSet(settings_);
    for (QCheckBox* box : dialog.boxes)
        box->setChecked(std::find(chosen.begin(), chosen.end(), box->property("tag").toInt()) != chosen.end());
    if (dialog.exec() != QDialog::Accepted) return;
    TGroupSet groups;
    for (QCheckBox* box : dialog.boxes)
        if (box->isChecked()) groups.push_back(box->property("tag").toInt());
    WriteGroupSet(settings_, groups);
}

void TEnvOptions::DeleteConfiguration() {
    // Read before the check because both the error message and the question quote it. With nothing
    // chosen, only the error is shown.
    const std::string name = lookup_->currentText().toStdString();
    if (lookup_->currentIndex() < 0) {
        core::MessageService::current()->showMessage(
            {textbank::format(textbank::rstr_fmtmsg_ConfigCannotBeDeleted, {name}),
             textbank::text(textbank::rstrErrorOfDeleting), core::MessageIcon::Error});
        return;
    }
    if (core::AskYesNo(textbank::format(textbank::rstr_fmtcnf_DeleteConfig, {name}),
                       textbank::text(textbank::rstrDeletingOfConfig)))
        lookup_->setCurrentIndex(-1);
}

// Tries the control's kinds in turn and returns one entry per stored property. A null pointer or a
// kind not handled here gives an empty result, so callers must not count on a first entry.
std::vector<TPropObj> CheckComp(const QWidget* control) {
    if (!control) return {};
    const QString name = control->objectName();
    // True is written as "-1" and false as "0"; whoever reads the values back has to expect this
    // form.
    auto flag = [](bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); };
    if (auto* box = qobject_cast<const QCheckBox*>(control)) return {{name, "Checked", flag(box->isChecked())}};
    if (auto* list = qobject_cast<const QListWidget*>(control)) {
        // One entry per item: a list of three gives "Checked[0]" to "Checked[2]", and an empty
        // list gives none.
        std::vector<TPropObj> items;
        for (int i = 0; i < list->count(); ++i)
            items.push_back({name, QStringLiteral("Checked[%1]").arg(i),
                             flag(list->item(i)->checkState() == Qt::Checked)});
        return items;
    }
    if (auto* group = qobject_cast<const QGroupBox*>(control)) {
        // The index is the button's place among the radio buttons found in the box, and -1 when
        // none is checked. Adding or reordering buttons therefore shifts the meaning of stored
        // values. A box without radio buttons falls through to the empty result.
        const auto radios = group->findChildren<QRadioButton*>();
        if (!radios.isEmpty()) {
            int index = -1;
            for (int i = 0; i < radios.size(); ++i)
                if (radios[i]->isChecked()) index = i;
            return {{name, "ItemIndex", QString::number(index)}};
        }
    }
    if (auto* picker = qobject_cast<const QDateTimeEdit*>(control)) {
        // The sections shown decide the property: "dd.MM.yyyy" gives a Date and "HH:mm" a Time. A
        // picker showing both gives no entry. The value is text in the picker's own format, so
        // reading it back needs the same format.
        const bool hasDate = picker->displayedSections() & QDateTimeEdit::DateSections_Mask;
        const bool hasTime = picker->displayedSections() & QDateTimeEdit::TimeSections_Mask;
        if (hasDate && !hasTime) return {{name, "Date", picker->date().toString(picker->displayFormat())}};
        if (hasTime && !hasDate) return {{name, "Time", picker->time().toString(picker->displayFormat())}};
    }
    return {};
}

}  // namespace widgets
