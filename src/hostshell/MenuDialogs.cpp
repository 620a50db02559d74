/*
 * Builds the dialogs that choose services for a menu and edit the rights of a menu item, and the
 * item object that reads those rights. In the service dialog offered_, chosen_ and rights_ hold
 * the state: the two lists display it, their itemChanged signals carry the user's checks back, and
 * filling_ keeps the code's own changes from being taken for clicks. The result is taken from that
 * state by items() and modes(). The rights editor works the other way round: its list holds the
 * checks until Apply copies them into the item by row number.
 */
#include "hostshell/MenuDialogs.h"

#include "hostshell/AdminContext.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "textbank/ComColors.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LauncherTexts.h"
#include "textbank/PickerResources.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace hostshell {
namespace {

// The action is added to the owner itself, so its shortcut works across the window even when no
// toolbar shows it. A null shortcut leaves it without a key. The owner is also its parent and the
// context of the connection, so both end with the dialog.
QAction* listAction(QWidget* owner, const textbank::NamedText& text, const char* shortcut,
                    std::function<void()> run) {
    auto* action = new QAction(qs(text), owner);
    action->setToolTip(action->text());
    if (shortcut) action->setShortcut(QKeySequence(shortcut));
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, owner, std::move(run));
    owner->addAction(action);
    return action;
}

// Apply is the default button, so Enter triggers it. Both buttons end in the virtual
// QDialog::done, which is how TSelSrv can still refuse to close. The buttons are returned so that
// a caller can replace what Apply does, as TRightsEdit does.
std::pair<QPushButton*, QPushButton*> applyCancel(QDialog* dialog, QBoxLayout* layout) {
    auto* apply = new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogApplyButton),
                                  qs(textbank::rstr_to_Apply), dialog);
    auto* cancel = new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   qs(textbank::rstr_to_Cancel), dialog);
    apply->setDefault(true);
    QObject::connect(apply, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(apply);
    row->addWidget(cancel);
    layout->addLayout(row);
    return {apply, cancel};
}

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without this the label would not paint the Window colour set in its palette below.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(textbank::clPaleBackground));
    label->setPalette(palette);
    label->setMargin(3);
    return label;
}

}  // namespace

// A changed check state emits the list's itemChanged, and the service dialog relies on that to
// store the new rights. Invert turns every row that is not fully checked on: checked, unchecked
// becomes unchecked, checked.
void changeChecks(QTreeWidget* list, CheckChange change, int column) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* row = list->topLevelItem(i);
        const bool on = change == CheckChange::Invert ? row->checkState(column) != Qt::Checked
                                                      : change == CheckChange::All;
        row->setCheckState(column, on ? Qt::Checked : Qt::Unchecked);
    }
}

TMnuItem::TMnuItem(AdminContext& context, int id, int itemId, int owner)
    : ID(id),
      ItemID(itemId),
      Owner(owner),
      rightsProc_(std::make_unique<db::StoredProc>(&context.session, nullptr, "spRight")),
      menupack_(std::make_unique<db::Package>(&context.session, nullptr, "opMENUPACK",
                                              context.schema + ".MENUPACK")) {
    rightsProc_->setProcName(context.schema + ".MENUPACK.GET_MENU_ITEM_RIGHT");
    // AccessList gets plain pointers, while the unique_ptr members keep ownership. No rights are
    // read here; that waits for PrepareRightTo. The translator is captured by value and replaces
    // each text in place.
    AccessList.ID_CFG = id;
    AccessList.AccessProc = rightsProc_.get();
    AccessList.FPack = menupack_.get();
    AccessList.LangTranslate = [translation = context.translation](std::string& text) {
        text = translation.TranslateEn(text);
    };
}

// Defined here because the header only declares StoredProc and Package, and unique_ptr needs the
// full types to delete them.
TMnuItem::~TMnuItem() = default;

void TMnuItem::PrepareRightTo(QTreeWidget* list, bool checkable) {
    if (!list) throw core::InternalError("TMenuItem.PrepareRightTo", "Flist = nil");
    // The rights are fetched before the list is cleared. Rows are then added in AccessList order,
    // which ApplyChecks needs to match a row with its right.
    AccessList.FetchIsNeed();
    list->clear();
    for (int i = 0; i < AccessList.Count(); ++i) {
        const framework::TAccessItem& right = AccessList.Items(i);
        auto* row = new QTreeWidgetItem(list);
        row->setText(0, qs(right.Caption()));
        if (checkable) {
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            row->setCheckState(0, right.Granted() ? Qt::Checked : Qt::Unchecked);
        } else {
            row->setIcon(
                0, list->style()->standardIcon(right.Granted() ? QStyle::SP_DialogApplyButton
                                                               : QStyle::SP_DialogCancelButton));
            row->setData(0, Qt::UserRole, right.Granted() ? 0 : 1);
        }
    }
}

// Changes the rights in AccessList only and writes nothing to the database. The list must have
// been filled as a checkable one: rows without a check box report unchecked and would withdraw
// their rights. The double bound covers a list and an AccessList of different lengths.
void TMnuItem::ApplyChecks(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount() && i < AccessList.Count(); ++i)
        AccessList.Items(i).setGranted(list->topLevelItem(i)->checkState(0) == Qt::Checked);
}

// ---------------------------------------------------------------------------------------------

TSelSrv::TSelSrv(AdminContext& context, const std::vector<TSrvItem>& services,
                 const std::function<bool(int)>& offer, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("TSelSrv");
    setWindowTitle(qs(tableText(context_.texts, table::ChooseMenuService)));
    // From here on one index serves offered_, chosen_ and the rows of the service list, so none of
    // them may be sorted or filtered alone.
    for (const TSrvItem& s : services)
        if (offer(s.ITEMID)) offered_.push_back(s);
    chosen_.assign(offered_.size(), false);

    // One query reads the rights of all services, grouped by ITEMID. The order within a service
    // matters beyond display, because modes() writes one digit per right in that same order. Every
    // right starts unchecked.
    db::Query modes(&context_.session, nullptr, "V_SRVITEMS_MODE_ALL");
    modes.setSql("SELECT * FROM &shema.v_srvitems_mode ORDER BY ITEMID, SORT_ORDER");
    modes.setSchema(context_.schema);
    modes.open();
    for (std::size_t i = 0; i < modes.rows().size(); ++i)
        rights_[int(modes.rows().value(i, "ITEMID").toInt64())].push_back(
            {context_.translation.TranslateAplText(modes.rows().value(i, "NAME").toString()),
             false});

    dbgServices_ = new QTreeWidget(this);
    dbgServices_->setRootIsDecorated(false);
    dbgServices_->setHeaderLabels(
        {qs(textbank::rstrChoice), qs(textbank::rstrAplService), qs(textbank::rstrFile)});
    dbgServices_->setColumnWidth(0, 50);
    dbgServices_->setColumnWidth(1, 220);
    // The rows are filled before itemChanged is connected, so building them does not call
    // setChosen.
    for (const TSrvItem& s : offered_) {
        auto* row = new QTreeWidgetItem(dbgServices_);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        row->setText(1, qs(s.SrvName));
        row->setText(2, qs(s.DLLName));
    }
    connect(
        dbgServices_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
            // Changes made by setChosen are skipped, and so are those of the text columns, which
            // emit the same signal.
            if (filling_ || column != 0) return;
            setChosen(dbgServices_->indexOfTopLevelItem(row), row->checkState(0) == Qt::Checked);
        });
    connect(dbgServices_, &QTreeWidget::currentItemChanged, this, [this] { showRights(); });
    connect(dbgServices_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    lvRights_ = new QTreeWidget(this);
    lvRights_->setRootIsDecorated(false);
    lvRights_->setHeaderHidden(true);
    connect(lvRights_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int) {
        if (!filling_)
            rightChanged(lvRights_->indexOfTopLevelItem(row), row->checkState(0) == Qt::Checked);
    });
    // Ticking this box changes no rights by itself; setChosen looks at it the next time a service
    // is checked or cleared.
    chRightsAll_ = new QCheckBox(qs(tableText(context_.texts, table::SyncRights)), this);
    auto* sync = new QAction(chRightsAll_->text(), this);
    sync->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft));
    connect(sync, &QAction::triggered, chRightsAll_, &QCheckBox::toggle);
    addAction(sync);

    // 1 selects all, 0 clears and 2 inverts. Each row goes through setChosen instead of
    // changeChecks, so that chosen_ and the synchronised rights follow along.
    auto setAll = [this](int how) {
        for (int i = 0; i < int(offered_.size()); ++i)
            setChosen(i, how == 2 ? !chosen_[std::size_t(i)] : how == 1);
    };
    acSelectAll_ = listAction(this, textbank::rstr_to_SelectAll, "Ctrl+S", [setAll] { setAll(1); });
    listAction(this, textbank::rstr_to_Unselect, "Ctrl+U", [setAll] { setAll(0); });
    listAction(this, textbank::rstr_to_InvertSelect, "Ctrl+I", [setAll] { setAll(2); });
    // Affects the current service only. filling_ is off here, so each changed row comes back
    // through itemChanged and is stored by rightChanged.
    auto setRights = [this](int how) {
        changeChecks(lvRights_, how == 1   ? CheckChange::All
                                : how == 0 ? CheckChange::None
                                           : CheckChange::Invert);
    };
    auto* rightsBar = new QToolBar(this);
    acRightsAll_ =
        listAction(this, textbank::rstr_to_SelectAll, nullptr, [setRights] { setRights(1); });
    rightsBar->addAction(acRightsAll_);
    rightsBar->addAction(
        listAction(this, textbank::rstr_to_Unselect, nullptr, [setRights] { setRights(0); }));
    rightsBar->addAction(
        listAction(this, textbank::rstr_to_InvertSelect, nullptr, [setRights] { setRights(2); }));

    auto* rightsPanel = new QWidget(this);
    auto* rightsLayout = new QVBoxLayout(rightsPanel);
    rightsLayout->setContentsMargins(0, 0, 0, 0);
    rightsLayout->addWidget(
        titleLabel(qs(tableText(context_.texts, table::AccessRights)), rightsPanel));
    rightsLayout->addWidget(rightsBar);
    rightsLayout->addWidget(lvRights_);
    rightsLayout->addWidget(chRightsAll_);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(dbgServices_);
    splitter->addWidget(rightsPanel);
    splitter->setSizes({380, 220});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    btnApply_ = applyCancel(this, layout).first;
    resize(620, 380);
    // Making a row current runs showRights through currentItemChanged, so lvRights_ has to exist
    // by now. With nothing offered, the call below just leaves the rights list empty.
    if (!offered_.empty()) dbgServices_->setCurrentItem(dbgServices_->topLevelItem(0));
    showRights();
}

int TSelSrv::offeredCount() const {
    return int(offered_.size());
}

int TSelSrv::currentRow() const {
    return dbgServices_->currentItem()
               ? dbgServices_->indexOfTopLevelItem(dbgServices_->currentItem())
               : -1;
}

// Serves both a user's click and the select actions. A row of -1, as given for an item not in the
// list, is ignored.
void TSelSrv::setChosen(int row, bool on) {
    if (row < 0 || row >= int(offered_.size())) return;
    chosen_[std::size_t(row)] = on;
    // Setting the check box emits itemChanged, which would call this method again without the
    // flag.
    filling_ = true;
    dbgServices_->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    if (chRightsAll_->isChecked()) {
        // All rights of the service follow its check, even if it is not the current one;
        // showRights then redraws those of the current row.
        for (Right& r : rights_[offered_[std::size_t(row)].ITEMID]) r.checked = on;
        showRights();
    }
}

void TSelSrv::showRights() {
    // The flag stays up while rows are rebuilt, else their check states would be stored as user
    // changes. It is a plain flag, not a counter, and comes down at the end, so a caller must not
    // count on its own guard after this call; setChosen lowers its guard first.
    filling_ = true;
    lvRights_->clear();
    const int row = currentRow();
    if (row >= 0) {
        for (const Right& r : rights_[offered_[std::size_t(row)].ITEMID]) {
            auto* item = new QTreeWidgetItem(lvRights_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setText(0, qs(r.name));
            item->setCheckState(0, r.checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    filling_ = false;
}

// The index is the position in the current service's rights, the order in which showRights added
// the rows.
void TSelSrv::rightChanged(int index, bool on) {
    const int row = currentRow();
    if (row < 0) return;
    auto& list = rights_[offered_[std::size_t(row)].ITEMID];
    if (index >= 0 && index < int(list.size())) list[std::size_t(index)].checked = on;
}

void TSelSrv::done(int result) {
    // Apply and a double-click both arrive here. With no service offered the dialog beeps and
    // stays open, while Cancel still closes it. Accepting with services offered but none checked
    // is allowed and makes items() empty.
    if (result == QDialog::Accepted && offered_.empty()) {
        context_.prompts.beep();
        return;
    }
    QDialog::done(result);
}

std::vector<TSrvItem> TSelSrv::items() const {
    std::vector<TSrvItem> out;
    for (std::size_t i = 0; i < offered_.size(); ++i)
        if (chosen_[i]) out.push_back(offered_[i]);
    return out;
}

std::vector<std::string> TSelSrv::modes() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < offered_.size(); ++i) {
        if (!chosen_[i]) continue;
        // The text starts with a fixed 1, followed by the rights: checked, unchecked, checked
        // gives 1101, and a service without rights gives just 1. Unchosen rows are skipped as in
        // items(), which keeps the two results aligned.
        std::string mode = "1";
        const auto found = rights_.find(offered_[i].ITEMID);
        if (found != rights_.end())
            for (const Right& r : found->second) mode += r.checked ? '1' : '0';
        out.push_back(mode);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

TRightsEdit::TRightsEdit(AdminContext& context, TMnuItem& item, QWidget* parent)
    : QDialog(parent, Qt::Tool), item_(item) {
    setObjectName("TRightsEdit");
    setWindowTitle(qs(tableText(context.texts, table::AccessRights)));
    setMinimumSize(301, 254);
    lbService_ =
        titleLabel(qs(textbank::format(textbank::rstr_fmt_AplService, {item.Caption()})), this);
    lvRights_ = new QTreeWidget(this);
    lvRights_->setRootIsDecorated(false);
    lvRights_->setHeaderHidden(true);
    item_.PrepareRightTo(lvRights_, true);
    if (lvRights_->topLevelItemCount() > 0) lvRights_->setCurrentItem(lvRights_->topLevelItem(0));

    // These actions change only the check boxes; the item keeps its rights until Apply.
    auto setRights = [this](int how) {
        changeChecks(lvRights_, how == 1   ? CheckChange::All
                                : how == 0 ? CheckChange::None
                                           : CheckChange::Invert);
    };
    auto* bar = new QToolBar(this);
    bar->addAction(
        listAction(this, textbank::rstr_to_SelectAll, "Ctrl+S", [setRights] { setRights(1); }));
    bar->addAction(
        listAction(this, textbank::rstr_to_InvertSelect, "Ctrl+I", [setRights] { setRights(2); }));
    bar->addAction(
        listAction(this, textbank::rstr_to_Unselect, "Ctrl+U", [setRights] { setRights(0); }));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbService_);
    layout->addWidget(bar);
    layout->addWidget(lvRights_);
    btnApply_ = applyCancel(this, layout).first;
    // applyCancel has connected Apply straight to accept. That connection is dropped so that the
    // checks are copied into the item before the dialog closes; Cancel leaves the item as it was.
    disconnect(btnApply_, &QPushButton::clicked, this, nullptr);
    connect(btnApply_, &QPushButton::clicked, this, [this] {
        item_.ApplyChecks(lvRights_);
        accept();
    });

    // The golden ratio of the design; a long right widens the window.
    const int h = 254;
    // 254 * 1.618 is 410.97, so the width starts at 410. A text of 329 pixels leaves it alone,
    // since 409 is below 410; one of 400 gives a width of 480 and a column of 440. As w only
    // grows, the widest text decides in the end.
    int w = int(std::floor(h * 1.618));
    const QFontMetrics metrics(lvRights_->font());
    for (int i = 0; i < lvRights_->topLevelItemCount(); ++i) {
        const int text = metrics.horizontalAdvance(lvRights_->topLevelItem(i)->text(0));
        if (text + 80 >= w) {
            w = text + 80;
            lvRights_->setColumnWidth(0, text + 40);
        }
    }
    resize(w, h);
}

}  // namespace hostshell
