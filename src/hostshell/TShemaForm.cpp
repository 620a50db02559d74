/*
 * Lets the user list, add, delete and activate the schemes held by the ConsoleConfig. Each show
 * event runs reload, which builds the tree as one root with a child row per scheme. An action
 * takes its name from the current row or from a prompt and changes the ConsoleConfig first, then
 * the widgets. Activating closes the dialog, while adding and deleting leave it open.
 * ShowSchemeDialog runs it modally and reads the result from the ConsoleConfig, not from the
 * dialog.
 */
#include "hostshell/TShemaForm.h"
#include "textbank/QtText.h"

#include "hostshell/ConsoleText.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "settings/ConsoleConfig.h"
#include "widgets/HelpFile.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hostshell {
namespace {
using textbank::qs;
}  // namespace

TShemaForm::TShemaForm(settings::ConsoleConfig& console, core::MessageService& prompts,
                       QWidget* parent)
    : QDialog(parent), console_(console), prompts_(prompts) {
    widgets::setHelp(this, "Hostshell.hlp", "SchemeForm");
    setWindowTitle(qs(consoleText(console_, texts::ShemesDB)));
    tvSchemeList = new QTreeWidget(this);
    tvSchemeList->setHeaderHidden(true);
    tvSchemeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvSchemeList->installEventFilter(this);
    lblActiveScheme = new QLabel(qs(consoleText(console_, texts::ActiveSheme)), this);
    StaticText1 = new QLabel(this);
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    btnNewScheme = new QPushButton(qs(consoleText(console_, texts::NewSheme)), this);
    btnDelScheme = new QPushButton(qs(consoleText(console_, texts::ToDelete)), this);
    btnActivateScheme = new QPushButton(qs(consoleText(console_, texts::ToActivate)), this);
    btnExit = new QPushButton(qs(consoleText(console_, texts::Exit)), this);
    btnDelScheme->setEnabled(false);
    btnActivateScheme->setEnabled(false);
    for (auto* b : {btnNewScheme, btnDelScheme, btnActivateScheme, btnExit}) {
        // An auto-default button could take an Enter pressed elsewhere in the dialog; with this
        // off, Enter in the tree is left to eventFilter.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnNewScheme);
    buttons->addWidget(btnDelScheme);
    buttons->addWidget(btnActivateScheme);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    auto* active = new QHBoxLayout;
    active->addWidget(lblActiveScheme);
    active->addWidget(StaticText1, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(tvSchemeList);
    left->addLayout(active);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // 300 * 1.618 is 485.4, so the dialog opens 485 wide and 300 high.
    resize(int(300 * 1.618), 300);

    connect(btnNewScheme, &QPushButton::clicked, this, [this] { newScheme(); });
    connect(btnDelScheme, &QPushButton::clicked, this, [this] { deleteScheme(); });
    connect(btnActivateScheme, &QPushButton::clicked, this, [this] { activateScheme(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(tvSchemeList, &QTreeWidget::itemDoubleClicked, this, [this] { activateScheme(); });
    connect(tvSchemeList, &QTreeWidget::currentItemChanged, this, [this] { selectionChanged(); });
}

void TShemaForm::reload() {
    // Has to be read before clear(): the first fill titles the root with ShemesDB, a later one
    // with EnableShemes.
    const bool hadRoot = tvSchemeList->topLevelItemCount() > 0;
    tvSchemeList->clear();
    auto* root = new QTreeWidgetItem(tvSchemeList);
    root->setText(0, qs(consoleText(console_, hadRoot ? texts::EnableShemes : texts::ShemesDB)));
    schemes_ = console_.GetSchemes();
    for (const auto& name : schemes_) (new QTreeWidgetItem(root))->setText(0, qs(name));
    StaticText1->setText(qs(console_.GetActiveScheme()));
    root->setExpanded(true);
    // The rebuilt tree has no scheme selected, so this switches Delete and Activate off again.
    selectionChanged();
}

void TShemaForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    reload();
}

std::string TShemaForm::selectedScheme() const {
    auto* item = tvSchemeList->currentItem();
    // Only scheme rows have a parent; the root and a missing selection both give an empty name,
    // which the callers take as no scheme.
    if (!item || !item->parent()) return {};
    return item->text(0).toStdString();
}

void TShemaForm::selectionChanged() {
    const bool scheme = !selectedScheme().empty();
    btnActivateScheme->setEnabled(scheme);
    btnDelScheme->setEnabled(scheme);
}

void TShemaForm::newScheme() {
    auto name = prompts_.inputQuery(
        {btnNewScheme->text().toStdString(), consoleText(console_, texts::Title),
         consoleText(console_, texts::ToApply), consoleText(console_, texts::ToCancel), "", -1});
    if (!name) return;
    try {
        console_.AddScheme(*name, false);
    } catch (const core::Error& e) {
        prompts_.showMessage({e.userMessage(), "", core::MessageIcon::Error});
        return;
    }
    schemes_.push_back(*name);
    // There is no root until the first reload; a scheme added before that appears once the dialog
    // is shown.
    if (auto* root = tvSchemeList->topLevelItem(0))
        (new QTreeWidgetItem(root))->setText(0, qs(*name));
}

void TShemaForm::deleteScheme() {
    const std::string name = selectedScheme();
    if (name.empty()) return;
    if (!prompts_.askYesNo("\"" + name + "\"", consoleText(console_, texts::DeletingScheme)))
        return;
    console_.DeleteScheme(name);
    // Comes after DeleteScheme, so an exception there leaves the row in place. Destroying the item
    // also takes it out of the tree, and the current row may change, hence the recheck of the
    // buttons below.
    delete tvSchemeList->currentItem();
    schemes_ = console_.GetSchemes();
    selectionChanged();
}

void TShemaForm::activateScheme() {
    const std::string name = selectedScheme();
    // A double click on the root ends here too, so the dialog stays open.
    if (name.empty()) return;
    console_.SetActiveScheme(name);
    StaticText1->setText(qs(name));
    accept();
}

void TShemaForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        accept();  // Exit closes with OK, whatever was done
        return;
    }
    // Keys such as Shift have no text, and at(0) needs at least one character, so the empty test
    // comes first.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) prompts_.beep();
    QDialog::keyPressEvent(event);
}

bool TShemaForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == tvSchemeList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            activateScheme();
            // True ends the event here; other keys beep at most and still reach the widget.
            return true;
        }
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) prompts_.beep();
    }
    return QDialog::eventFilter(watched, event);
}

std::string ShowSchemeDialog(settings::ConsoleConfig& console, core::MessageService& prompts) {
    TShemaForm form(console, prompts);
    form.exec();
    // The way the dialog was closed does not matter; the active scheme is read afresh, also when
    // nothing was activated.
    return console.GetActiveScheme();
}

}  // namespace hostshell
