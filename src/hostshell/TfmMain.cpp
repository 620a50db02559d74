/*
 * Runs the launcher's main window and fills it with the services the current user may open.
 * LoadConfig() reads the access rows into menuCfg_, registers the services with manager_ and then
 * creates the toolbar buttons and menus from them. ClearConfig() takes it all down, the actions
 * before the service items they point to. A refresh or a change of connection or schema runs the
 * two in turn, while closing the window runs only the second. Session, settings, messages and
 * translations all come from env_.
 */
#include "hostshell/TfmMain.h"
#include "textbank/QtText.h"

#include "hostshell/AdminContext.h"
#include "hostshell/ConsoleText.h"
#include "hostshell/LauncherData.h"
#include "hostshell/TMenuCfg.h"
#include "hostshell/TMenuConfig.h"
#include "hostshell/TPlgList.h"
#include "hostshell/TServiceItem.h"
#include "hostshell/TShemaForm.h"
#include "hostshell/TShowVer.h"
#include "hostshell/TfmConfigConsole.h"
#include "hostshell/TfmHomeTuning.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "db/Session.h"
#include "framework/UiAction.h"
#include "host/LauncherConsole.h"
#include "settings/ConsoleConfig.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LauncherTexts.h"
#include "textbank/TLanguagesDM.h"
#include "widgets/HelpFile.h"
#include "widgets/MaximisedBelowMain.h"
#include "widgets/TTrayIcon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <string>
#include <vector>

namespace hostshell {
namespace {

using textbank::qs;

// The menu that takes the top-level menus the bar has no room for.
constexpr auto rstrMoreMenus = textbank::appText("rstrMoreMenus", "Еще", "More");

host::TFileVerInfo launcherVersion() {
    host::TFileVerInfo info;
    info.InternalName = "Hostshell";
    info.FileDescription = "Tessaron";
    info.FileVersion = TESS_LAUNCHER_VERSION;
    info.ProductVersion = TESS_LAUNCHER_VERSION;
    return info;
}

// Status bar labels: server, schema, user, access.
const textbank::NamedText* const statusLabels[] = {&textbank::rstrServer, &textbank::rstrSchemeDB,
                                                   &textbank::rstrUserName, &textbank::rstrAccess};
// The label order is not the panel order: LoadConfig() puts label 0 on panel 1, label 1 on panel
// 3, label 2 on panel 4 and label 3 on panel 5.
QString statusLabel(int index) {
    return textbank::qs(*statusLabels[index]);
}

// The database system the session runs on, by its own name.
std::string databaseSystemName(const db::Session* session) {
    // No session gives an empty name, and a dialect not listed here is shown as it is.
    const std::string dialect = session ? session->dialect() : std::string();
    if (dialect == "sqlite") return "SQLite";
    if (dialect == "postgresql") return "PostgreSQL";
    return dialect;
}

}  // namespace

// Builds the fixed parts of the window only. No service is loaded here; LoadConfig() does that and
// needs the menus, the toolbar and the status labels made below.
TfmMain::TfmMain(Environment env, QWidget* parent)
    : QMainWindow(parent), env_(std::move(env)),
      console_(std::make_unique<host::LauncherConsole>(launcherVersion())),
      callback_(std::make_unique<TCallback>()),
      manager_(std::make_unique<TServiceManager>(env_.prompts)),
      menuCfg_(std::make_unique<TMenuCfg>(env_.moduleFolder, env_.translation)) {
    // Both callbacks can be replaced from outside. Their callers test them first, so an empty one
    // is allowed.
    endApplication = [] { QCoreApplication::exit(1); };
    schemeDialog = [this] { return ShowSchemeDialog(env_.console, env_.prompts); };
    // Taken once at the start: the toolbar is built only here, so a size changed in the settings
    // dialog shows at the next start.
    smallButtons_ = env_.console.miniTB();
    baseCaption_ = env_.console.GetConsoleCaption(consoleText(env_.console, texts::Reports));
    setWindowTitle(qs(baseCaption_));
    manager_->onServiceCaption = [this](const std::string& text) { SetServiceCaption(text); };
    host::setMainWindow(console_->handle());
    widgets::setApplicationMainWindow(this);

    // The actions must exist before the menus and the toolbar, which both add them.
    createActions();
    createMenus();
    createToolbar();
    widgets::setHelp(this, "Hostshell.hlp", "");
    // Panel 0 takes the free width; LoadConfig() fills panels 1 to 5.
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(this);
        status_.push_back(label);
        statusBar()->addWidget(label, i == 0 ? 1 : 0);
    }

    tray_ = new widgets::TTrayIcon(this);
    tray_->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    tray_->setHint(windowTitle());
    auto* popup = new QMenu(this);
    popup->addAction(acRestore_);
    popup->addSeparator();
    popup->addAction(acExit_);
    tray_->setPopupMenu(popup);
    tray_->OnDblClick = [this] { restoreFromTray(); };
}

TfmMain::~TfmMain() {
    // Taken off first, so that a late menu bar event cannot run fitMenuBar() while the members are
    // being taken down.
    menuBar()->removeEventFilter(this);
    FreePlugins();
    // Service windows close with their items, before the modules go.
    menuCfg_->Clear();
    manager_->Clear();
    // Cleared only while it still holds this window's handle, so another window registered since
    // then is left in place.
    if (host::mainWindow() == console_->handle()) host::setMainWindow(0);
}

void TfmMain::createActions() {
    auto* st = style();
    // A null slot leaves the action unconnected; those actions get their own lambda further down.
    auto make = [this](const textbank::NamedText& text, QIcon icon, void (TfmMain::*slot)()) {
        auto* action = new QAction(icon, qs(text), this);
        if (slot) connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return action;
    };
    acConfig_ =
        make(textbank::rstrSettings, st->standardIcon(QStyle::SP_FileDialogDetailedView), nullptr);
    connect(acConfig_, &QAction::triggered, this, [this] {
        TfmConfigConsole dialog(env_.console, env_.prompts, this);
        dialog.exec();
        // The dialog writes to the settings directly, so the two check marks are brought into line
        // here. setChecked() emits toggled only on a real change, and the handler of acFormTop_
        // then also moves the window.
        acHideMinimized_->setChecked(env_.console.hideMinimized());
        acFormTop_->setChecked(env_.console.formTop());
    });
    acShowCnfg_ = make(textbank::rstrMenuSetup, st->standardIcon(QStyle::SP_FileDialogListView),
                       &TfmMain::ShowMenuConfig);
    acHomeTuning_ =
        make(textbank::rstrOracleHomeSetup, st->standardIcon(QStyle::SP_DriveNetIcon), nullptr);
    connect(acHomeTuning_, &QAction::triggered, this, [this] {
        TfmHomeTuning dialog(env_.console, {}, this);
        dialog.exec();
    });
    acShemaCfg_ = make(textbank::rstrSchemesSetup, {}, &TfmMain::ChangeSchema);
    acRefreshCfg_ = make(textbank::rstr_to_RefreshMenu, st->standardIcon(QStyle::SP_BrowserReload),
                         &TfmMain::RefreshConfig);
    acChgUser_ = make(textbank::rstrConnectionChange,
                      st->standardIcon(QStyle::SP_DialogResetButton), &TfmMain::ChangeConnection);
    acFind_ =
        make(textbank::rstrSearch, st->standardIcon(QStyle::SP_FileDialogContentsView), nullptr);
    acSort_ = make(textbank::rstrSorting, st->standardIcon(QStyle::SP_ArrowDown), nullptr);
    acReport_ = make(textbank::rstrReport, st->standardIcon(QStyle::SP_FileIcon), nullptr);
    acFilter_ =
        make(textbank::rstrFiltering, st->standardIcon(QStyle::SP_FileDialogListView), nullptr);
    acFind_->setShortcut(QKeySequence("Ctrl+F"));
    acSort_->setShortcut(QKeySequence("Ctrl+S"));
    acReport_->setShortcut(QKeySequence("Ctrl+R"));
    acFilter_->setShortcut(QKeySequence("Ctrl+A"));
    connect(acFind_, &QAction::triggered, this, [this] { forward(&TServiceItem::Find); });
    connect(acSort_, &QAction::triggered, this, [this] { forward(&TServiceItem::Sort); });
    connect(acReport_, &QAction::triggered, this, [this] { forward(&TServiceItem::Report); });
    connect(acFilter_, &QAction::triggered, this, [this] { forward(&TServiceItem::Filter); });
    acAbout_ = make(textbank::rstrAbout, {}, nullptr);
    acAbout_->setShortcut(QKeySequence("Ctrl+I"));
    connect(acAbout_, &QAction::triggered, this, [this] {
        env_.prompts.showMessage(
            {textbank::format(textbank::rstr_fmt_AboutLauncher, {TESS_LAUNCHER_VERSION}),
             acAbout_->text().toStdString(), core::MessageIcon::Information});
    });
    acHelp_ = make(textbank::rstrHelp, st->standardIcon(QStyle::SP_DialogHelpButton), nullptr);
    connect(acHelp_, &QAction::triggered, this, [this] { widgets::showHelp(this); });
    acHideMinimized_ = new QAction(qs(consoleText(env_.console, texts::HideMinimized)), this);
    acHideMinimized_->setCheckable(true);
    acHideMinimized_->setChecked(env_.console.hideMinimized());
    connect(acHideMinimized_, &QAction::toggled, this,
            [this](bool on) { env_.console.setHideMinimized(on); });
    acFormTop_ = new QAction(qs(consoleText(env_.console, texts::FormTop)), this);
    acFormTop_->setCheckable(true);
    acFormTop_->setChecked(env_.console.formTop());
    connect(acFormTop_, &QAction::toggled, this, [this](bool on) {
        // After the settings dialog the value is already stored, so only a click on the action
        // itself writes it. The placement is applied in both cases.
        if (env_.console.formTop() != on) env_.console.setFormTop(on);
        applyFormTop();
    });
    acSrvInfo_ = new QAction(this);
    acPingDll_ = new QAction(this);
    if (env_.launcherTexts) {
        acSrvInfo_->setText(qs(tableText(*env_.launcherTexts, table::ServiceList)));
        acPingDll_->setText(qs(tableText(*env_.launcherTexts, table::AllLibraries)));
    }
    // Without the launcher's text table these two actions have no caption, so they stay hidden.
    acSrvInfo_->setVisible(env_.launcherTexts != nullptr);
    acPingDll_->setVisible(env_.launcherTexts != nullptr);
    connect(acSrvInfo_, &QAction::triggered, this, [this] { ShowFileVersions(false); });
    connect(acPingDll_, &QAction::triggered, this, [this] { ShowFileVersions(true); });
    acRestore_ = make(textbank::rstr_to_Restore, {}, &TfmMain::restoreFromTray);
    acExit_ = make(textbank::rstrQuit, st->standardIcon(QStyle::SP_DialogCloseButton), nullptr);
    connect(acExit_, &QAction::triggered, this, &QWidget::close);
    for (auto* a : {acConfig_, acShowCnfg_, acHomeTuning_, acShemaCfg_, acRefreshCfg_, acChgUser_,
                    acFind_, acSort_, acReport_, acFilter_, acAbout_, acRestore_, acExit_})
        a->setToolTip(a->text());
}

void TfmMain::createMenus() {
    miFile_ = menuBar()->addMenu(qs(textbank::rstrFile));
    miFile_->addAction(acConfig_);
    miFile_->addAction(acShowCnfg_);
    miFile_->addAction(acShemaCfg_);
    miLang_ = miFile_->addMenu(qs(textbank::rstrLanguage));
    // Hidden until BuildLanguageMenu() finds a user language; the extensions menu below likewise
    // waits for LoadPlugins().
    miLang_->menuAction()->setVisible(false);
    miPlugins_ = miFile_->addMenu(qs(textbank::rstrExtensions));
    miPlugins_->menuAction()->setVisible(false);
    miFile_->addSeparator();
    miFile_->addAction(acRefreshCfg_);
    miFile_->addAction(acChgUser_);
    miFile_->addSeparator();
    miFile_->addAction(acExit_);
    miHelp_ = menuBar()->addMenu(qs(textbank::rstrHelp));
    miHelp_->addAction(acHelp_);
    miHelp_->addAction(acAbout_);
    miHelp_->addSeparator();
    miHelp_->addAction(acSrvInfo_);
    miHelp_->addAction(acPingDll_);
    // Not on the bar until the menus do not fit its width.
    miMore_ = new QMenu(qs(rstrMoreMenus), this);
    menuBar()->installEventFilter(this);
}

// Refits the menus whenever the bar changes its width or appears. The event is only watched, and
// the base class still decides what becomes of it.
bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitMenuBar();
    return QMainWindow::eventFilter(watched, event);
}

// Moves menus between the bar and the "More" menu. Each call first unfolds everything and then
// folds again, so the result depends on the present width and not on earlier calls.
void TfmMain::fitMenuBar() {
    QMenuBar* bar = menuBar();
    QAction* help = miHelp_->menuAction();
    QAction* more = miMore_->menuAction();
    // actions() returns a copy, so removing entries inside the loop is allowed. Inserting each one
    // before Help restores the original order.
    for (QAction* folded : miMore_->actions()) {
        miMore_->removeAction(folded);
        bar->insertAction(help, folded);
    }
    // Taken off before measuring, so it does not use up width when everything fits.
    bar->removeAction(more);
    // A bar not shown has no width of its own yet: it is fitted when it is shown.
    if (!bar->isVisible()) return;
    const auto fits = [&] {
        // Help is the last entry on the bar, so its right edge shows whether the whole row fits.
        return bar->actionGeometry(help).right() < bar->contentsRect().right();
    };
    if (fits()) return;
    // The menus of the configuration go into "Еще" from the last one until "Справка" fits
    // after it: every menu stays on the bar or one step below it, and "Справка" stays last.
    std::vector<QAction*> onBar;
    // configEntries_ also holds toolbar buttons and separators, hence the test for a menu. File
    // and Help are not in that list and never fold.
    for (QAction* a : bar->actions())
        if (a->menu() &&
            std::find(configEntries_.begin(), configEntries_.end(), a) != configEntries_.end())
            onBar.push_back(a);
    if (onBar.empty()) return;
    // Inserted before the loop measures again, because "More" needs room of its own.
    bar->insertAction(help, more);
    for (; !onBar.empty() && !fits(); onBar.pop_back()) {
        bar->removeAction(onBar.back());
        // Putting each menu in front keeps the order: from A B C D first D is folded, then C, and
        // "More" reads C, D. A null position, as in an empty menu, appends.
        miMore_->insertAction(miMore_->actions().value(0, nullptr), onBar.back());
    }
}

void TfmMain::createToolbar() {
    tbMain_ = addToolBar("tbMain");
    tbMain_->setMovable(false);
    tbMain_->setFloatable(false);
    const int size = smallButtons_ ? 16 : 32;
    tbMain_->setIconSize(QSize(size, size));
    // Marks the end of the service buttons; BuildToolbar() inserts each of them in front of this
    // separator.
    firstFixedButton_ = tbMain_->addSeparator();
    tbMain_->addAction(acConfig_);
    tbMain_->addAction(acChgUser_);
    tbMain_->addSeparator();
    tbMain_->addAction(acRefreshCfg_);
    tbMain_->addSeparator();
    tbMain_->addAction(acFind_);
    tbMain_->addAction(acSort_);
    tbMain_->addAction(acReport_);
    tbMain_->addAction(acFilter_);
    tbMain_->addSeparator();
    tbMain_->addAction(acExit_);
}

// Both schemas are set, so a failed reconnection before any schema change falls back to this one.
void TfmMain::setActiveSchema(const std::string& schema) {
    activeSchema_ = schema;
    previousSchema_ = schema;
}

void TfmMain::SetServiceCaption(const std::string& text) {
    setWindowTitle(qs(text.empty() ? baseCaption_ : baseCaption_ + " - " + text));
}

// A panel number out of range gives an empty text.
QString TfmMain::statusText(int panel) const {
    return panel >= 0 && panel < int(status_.size()) ? status_[std::size_t(panel)]->text() : QString();
}

// The panel must be one of those made in the constructor, 0 to 5; unlike statusText() this does
// not check it.
void TfmMain::setStatus(int panel, const QString& label, const std::string& value) {
    status_[std::size_t(panel)]->setText(label + ": '" + qs(value) + "'");
}

// An item without picture data and one whose data is not a readable PNG both get the default
// image.
QIcon TfmMain::serviceIcon(const TServiceItem& item) const {
    if (!item.iconPng().empty()) {
        QPixmap pixmap;
        if (pixmap.loadFromData(reinterpret_cast<const uchar*>(item.iconPng().data()),
                                uint(item.iconPng().size()), "PNG"))
            return QIcon(pixmap);
    }
    return style()->standardIcon(QStyle::SP_DesktopIcon);  // the default service image
}

// Returns false after any exception, once the user has seen the message and endApplication has
// been called. It adds to the window without removing anything, so ClearConfig() has to run before
// a second call.
bool TfmMain::LoadConfig() {
    try {
        sysdba_ = env_.data.SYSDBA();
        acChgUser_->setVisible(!disableReconnect_);
        // The setup dialog needs the text table as well as the rights, as ShowMenuConfig() does
        // nothing without it.
        acShowCnfg_->setVisible(sysdba_ && env_.launcherTexts);
        acShemaCfg_->setVisible(sysdba_);
        // The database's client installation is no choice on this platform: the /home switch is
        // still accepted, the menu offers nothing.
        acHomeTuning_->setVisible(false);

        const auto rows = env_.data.OpenAccess();
        menuCfg_->Load(rows);
        // Must follow Load() and precede the two builders: the toolbar is made from the manager's
        // items, the menus from the tree in menuCfg_.
        menuCfg_->RegisterServices(*manager_, env_.prompts);
        BuildToolbar(env_.console.createSeps());
        BuildMainMenu();
        // No plug-in is loaded or started while the access name is empty.
        if (!env_.data.accessName().empty()) LoadPlugins();
        // Handed over at each load, since ChangeConnection() may have logged in again or changed
        // the schema in between.
        manager_->SetSession(env_.data.session());
        manager_->SetShema(activeSchema_);
        manager_->SetCallback(callback_.get());
        console_->setSession(activeSchema_, env_.data.session());

        setStatus(5, statusLabel(3), env_.data.accessName());
        setStatus(1, statusLabel(0), env_.data.serverName());
        setStatus(2, qs(consoleText(env_.console, texts::DatabaseSystem)),
                  databaseSystemName(env_.data.session()));
        setStatus(4, statusLabel(2), env_.data.userName());
        setStatus(3, statusLabel(1), activeSchema_);

        if (auto* screen = QGuiApplication::primaryScreen()) {
            // The previous load capped the height at the window's own, so the cap must go before
            // the window can take a new preferred size.
            setMaximumHeight(QWIDGETSIZE_MAX);
            adjustSize();
            setGeometry(screen->geometry().left(), screen->geometry().top(), screen->geometry().width(),
                        sizeHint().height());
            // Caps the height at the size just set: the window spans the screen's width and cannot
            // be pulled taller until the next load or clear.
            setMaximumHeight(height());
        }
        return true;
    } catch (const std::exception& e) {
        env_.prompts.showMessage({framework::userMessageOf(e),
                                  consoleText(env_.console, texts::Notification),
                                  core::MessageIcon::Error});
        if (endApplication) endApplication();
        return false;
    }
}

// Undoes LoadConfig() so that it can run again, from the visible actions down to the registered
// services. It can also run when nothing is loaded, since the lists are then simply empty.
void TfmMain::ClearConfig() {
    setMaximumHeight(QWIDGETSIZE_MAX);
    // The list mixes buttons, separators and menus, so each action is taken off both bars;
    // removing it from the one that lacks it does nothing.
    for (auto* action : configEntries_) {
        tbMain_->removeAction(action);
        menuBar()->removeAction(action);
        delete action;
    }
    configEntries_.clear();
    serviceButtons_.clear();
    // With no configuration menu left, this also takes an unneeded "More" entry off the bar.
    fitMenuBar();
    FreePlugins();
    // The items free their windows while the register still knows them.
    menuCfg_->Clear();
    manager_->Clear();
}

// Serves both the toolbar and the menus; the parent decides which of them owns the action. The
// connection keeps the bare item pointer, so the action must not be triggered after menuCfg_ has
// been cleared.
QAction* TfmMain::serviceAction(TServiceItem* item, QObject* parent) {
    auto* action = new QAction(serviceIcon(*item), qs(item->Caption()), parent);
    action->setToolTip(qs(item->Description()));
    connect(action, &QAction::triggered, this, [this, item] { activate(item); });
    return action;
}

void TfmMain::activate(TServiceItem* item) {
    framework::runAction("TfmMain.SrvAction", env_.data.session(), [item] { item->SrvAction(); });
}

// Sends a toolbar command such as Find or Sort to the service the manager names as current.
// Without a current service the click has no effect.
void TfmMain::forward(void (TServiceItem::*command)()) {
    if (auto* current = manager_->CurrentService())
        framework::runAction("TfmMain.ServiceCommand", env_.data.session(),
                             [current, command] { (current->*command)(); });
}

// Copies one level of the menu tree and calls itself for each sub-menu, so the nesting and the
// order of the entries follow the configuration. A child is either a service, which becomes an
// action, or a further node.
void TfmMain::fillMenu(QMenu* menu, const TTRQMenu& node) {
    for (const auto& child : node.children) {
        if (std::holds_alternative<TServiceItem*>(child)) {
            menu->addAction(serviceAction(std::get<TServiceItem*>(child), menu));
        } else {
            const auto* sub = std::get<TTRQMenu*>(child);
            fillMenu(menu->addMenu(qs(sub->Caption)), *sub);
        }
    }
}

void TfmMain::BuildMainMenu() {
    // Inserting each menu before Help keeps them in the order of the configuration.
    QAction* before = miHelp_->menuAction();
    for (const auto& node : menuCfg_->menus()) {
        auto* menu = new QMenu(qs(node->Caption), this);
        fillMenu(menu, *node);
        menuBar()->insertMenu(before, menu);
        configEntries_.push_back(menu->menuAction());
    }
    // The top-level menus follow the fixed first entry "File".
    menuBar()->removeAction(miHelp_->menuAction());
    // Adding appends, so Help ends up last, and the width test in fitMenuBar() relies on that.
    menuBar()->addAction(miHelp_->menuAction());
    fitMenuBar();
}

void TfmMain::LoadPlugins() {
    plugins_ = TPlgList::LoadPlugins(env_.moduleFolder / "Plugins");
    if (plugins_->Count() == 0) return;
    miPlugins_->menuAction()->setVisible(true);
    for (int i = 0; i < plugins_->Count(); ++i) {
        TPlgItem& plugin = plugins_->Items(i);
        if (!plugin.valid()) continue;
        // Started before the menu test, so a plug-in without a menu entry runs as well.
        plugin.Start(activeSchema_, env_.data.session());
        if (!plugin.hasMenu()) continue;
        auto* entry = miPlugins_->addAction(qs(plugin.caption()));
        // The tag carries the position in the plug-in list, not in the menu, since invalid
        // plug-ins and those without an entry leave gaps between the two.
        entry->setData(TPlgList::tagOf(i));
        // Relies on sysdba_, which LoadConfig() sets before it loads the plug-ins.
        entry->setVisible(!plugin.sysdbaOnly() || sysdba_);
        connect(entry, &QAction::triggered, this, [this, entry] {
            // The plug-in is looked up again at each click, so the entry holds no pointer that
            // could outlive the list.
            const int index = TPlgList::indexOf(entry->data().toInt());
            if (plugins_ && index >= 0 && index < plugins_->Count())
                plugins_->Items(index).Config();
        });
    }
}

void TfmMain::FreePlugins() {
    // The entries go first: none may call into a plug-in that is being unloaded.
    miPlugins_->clear();
    miPlugins_->menuAction()->setVisible(false);
    plugins_.reset();
}

void TfmMain::BuildToolbar(bool createSeps) {
    std::vector<TServiceItem*> buttons;
    for (auto* item : manager_->items())
        if (item->CreateBtn) buttons.push_back(item);
    // The stable sort keeps the registered order inside a group: groups 2, 1, 2, 1 become 1, 1, 2,
    // 2, with one separator between them if separators are on.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const TServiceItem* a, const TServiceItem* b) { return a->GroupIndex < b->GroupIndex; });
    // Starting from the first button's own group avoids a separator at the very front.
    int group = buttons.empty() ? 0 : buttons.front()->GroupIndex;
    for (auto* item : buttons) {
        if (item->GroupIndex != group && createSeps) {
            auto* separator = new QAction(this);
            separator->setSeparator(true);
            tbMain_->insertAction(firstFixedButton_, separator);
            configEntries_.push_back(separator);
        }
        group = item->GroupIndex;
        auto* action = serviceAction(item, this);
        tbMain_->insertAction(firstFixedButton_, action);
        configEntries_.push_back(action);
        serviceButtons_.push_back(action);
    }
    // The first ten buttons get "(Alt+0)" to "(Alt+9)" at the end of the hint. altDigit() finds
    // its button by this text, so the wording here and there must stay the same.
    for (std::size_t i = 0; i < serviceButtons_.size() && i < 10; ++i) {
        auto* action = serviceButtons_[i];
        action->setToolTip(action->toolTip() + QString(" (Alt+%1)").arg(i));
    }
}

// Triggers the service button whose hint ends with the given digit. Returns false when the digit
// is out of range or no button carries it.
bool TfmMain::altDigit(int digit) {
    if (digit < 0 || digit > 9) return false;
    const QChar wanted = QChar('0' + digit);
    for (auto* action : serviceButtons_) {
        const QString hint = action->toolTip();
        // The size test guards the access to the last but one character, which is the digit in a
        // hint like "Orders (Alt+3)". The complete ending is compared only when that character
        // matches.
        if (hint.size() >= 2 && hint.endsWith(")") && hint.at(hint.size() - 2) == wanted &&
            hint.endsWith(QString("(Alt+%1)").arg(digit))) {
            action->trigger();
            return true;
        }
    }
    return false;
}

void TfmMain::keyPressEvent(QKeyEvent* event) {
    // Alt must be the only modifier. The key counts as handled even when no button has that digit.
    if (event->modifiers() == Qt::AltModifier && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        altDigit(event->key() - Qt::Key_0);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Rebuilds the menus on the same connection. The commit comes first, before the service windows
// are closed and the access rows are read again.
void TfmMain::RefreshConfig() {
    SetServiceCaption({});
    env_.data.commit();
    ClearConfig();
    LoadConfig();
}

void TfmMain::ShowMenuConfig() {
    // The context below dereferences both pointers, so this test has to come first.
    if (!env_.launcherTexts || !env_.data.session()) return;
    AdminContext context{*env_.data.session(), activeSchema_,    env_.prompts,
                         *env_.launcherTexts,  env_.translation, env_.moduleFolder};
    // The qualified name is needed: inside the class the plain one would mean this member function
    // and not the dialog function.
    if (!hostshell::ShowMenuConfig(context, this) || env_.data.accessName().empty()) return;
    const std::string question = tableText(*env_.launcherTexts, table::ConfigurationChanged) +
                                 "\r\n" + textbank::text(textbank::rstr_cnf_Refresh);
    if (env_.prompts.askYesNo(question, textbank::text(textbank::rstrConfirmation)))
        RefreshConfig();
}

// Shows the versions either of all programs and libraries in the module folder or only of the
// libraries the registered services come from. Both branches fill `files`, and the rest is common.
void TfmMain::ShowFileVersions(bool allFiles) {
    if (!env_.launcherTexts) return;
    const std::filesystem::path& folder = env_.moduleFolder;
    std::vector<std::filesystem::path> files;
    if (allFiles) {
        // The programs first, then the libraries, each group in name order.
        std::vector<std::string> programs, libraries;
        std::error_code error;
        // With the error_code form a folder that cannot be opened gives an empty list instead of
        // an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (!entry.is_regular_file(error)) continue;
            const std::string name = entry.path().filename().string();
            // The extension is tested first, because a library may carry the execute permission
            // too and would then count as a program. Files that are neither are left out.
            if (core::sameText(entry.path().extension().string(), ".so"))
                libraries.push_back(name);
            else if ((entry.status(error).permissions() & std::filesystem::perms::owner_exec) !=
                     std::filesystem::perms::none)
                programs.push_back(name);
        }
        std::sort(programs.begin(), programs.end());
        std::sort(libraries.begin(), libraries.end());
        for (const auto* group : {&programs, &libraries})
            for (const std::string& name : *group) files.push_back(folder / name);
    } else {
        std::vector<std::string> names;
        for (const auto* item : manager_->items()) {
            // Several services can come from one library; it is listed once, in the spelling met
            // first.
            const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
                return core::sameText(n, item->DLLName);
            });
            if (!known) names.push_back(item->DLLName);
        }
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return core::compareText(a, b) < 0;
        });
        for (const std::string& name : names) files.push_back(folder / name);
    }
    const std::string title = tableText(
        *env_.launcherTexts, allFiles ? table::AllLibraries : table::ConfigurationServices);
    const std::string heading =
        title + ": " + textbank::format(textbank::rstr_fmt_Folder, {folder.string()});
    framework::runAction("TfmMain.acSrvInfo", nullptr, [&] {
        ShowVersions(title, heading, files, env_.translation, env_.prompts, this);
    });
}

// Logs in again, with the schema in activeSchema_, and rebuilds the window. ChangeSchema() sets
// that member beforehand, while the menu action reconnects to the present schema.
void TfmMain::ChangeConnection() {
    SetServiceCaption({});
    // The windows of the old connection go before the session changes under them.
    ClearConfig();
    if (!env_.data.Login(activeSchema_, "-1")) {
        // No tries left means the user failed for good, so the program ends. With tries left the
        // login was given up early, and the code below returns to the former schema.
        if (env_.data.retriesLeft() <= 0) {
            if (endApplication) endApplication();
            return;
        }
        activeSchema_ = previousSchema_;
        // The prompt is off for this one login only, so the former connection comes back without
        // asking, and it is switched on again for later changes.
        env_.data.setLoginPrompt(false);
        env_.data.Login(activeSchema_, "-1");
        env_.data.setLoginPrompt(true);
    }
    LoadConfig();
}

void TfmMain::ChangeSchema() {
    // Remembered before the choice, because ChangeConnection() falls back to it when the new login
    // does not succeed.
    previousSchema_ = activeSchema_;
    const std::string chosen = schemeDialog ? schemeDialog() : activeSchema_;
    // An empty answer or the schema already in use leaves the connection and the open windows
    // alone.
    if (!chosen.empty() && chosen != activeSchema_) {
        activeSchema_ = chosen;
        ChangeConnection();
        // activeSchema_ is now either the chosen schema or the restored one, and the fallback for
        // the next change must match it.
        previousSchema_ = activeSchema_;
    }
}

// Serves both the pop-up entry and the double click. showNormal() also ends the minimised state,
// which a plain show() would keep.
void TfmMain::restoreFromTray() {
    tray_->setActive(false);
    showNormal();
    raise();
    activateWindow();
}

void TfmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Without a notification area the window stays minimised in the ordinary way, since a hidden
    // one could not be brought back by its icon.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && env_.console.hideMinimized() &&
        widgets::TTrayIcon::isAvailable()) {
        tray_->setHint(windowTitle());
        tray_->setActive(true);
        // Queued, so the window is hidden only after the present state change has been dealt with.
        QMetaObject::invokeMethod(this, [this] { hide(); }, Qt::QueuedConnection);
    }
}

// Keeps the window at the top left of the free screen area and as wide as that area, leaving its
// height alone. It does nothing while the setting is off or the window is hidden, minimised or
// maximised.
void TfmMain::applyFormTop() {
    if (!env_.console.formTop() || !isVisible() || isMinimized() || isMaximized()) return;
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    // resize() takes the width without the frame, while the screen area has to hold it. With 1920
    // pixels free and a frame of 16 the window becomes 1904 wide.
    const int frameWidth = frameGeometry().width() - width();
    // Moving raises another move event, which queues this function again; the two comparisons end
    // that cycle once the window is in place.
    if (frameGeometry().topLeft() != free.topLeft()) move(free.topLeft());
    if (width() != free.width() - frameWidth) resize(free.width() - frameWidth, height());
}

// Pulls a window dragged away back to the top edge. The call is queued, so the window is not moved
// from within its own move event.
void TfmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (env_.console.formTop())
        QMetaObject::invokeMethod(
            this, [this] { applyFormTop(); }, Qt::QueuedConnection);
}

QMenu* TfmMain::createPopupMenu() {
    // The switches of the window's system menu, which this desktop does not let a program
    // extend, head the window's own context menu.
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu) menu = new QMenu(this);
    // Null when the base menu is empty; insertAction() then appends, and no separator is needed.
    // The two switches are owned by the window, so they outlast the menu.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
    menu->insertAction(first, acHideMinimized_);
    menu->insertAction(first, acFormTop_);
    if (first) menu->insertSeparator(first);
    return menu;
}

// Runs at each showing, including the return from the notification area. The texts are translated
// only once, while the language menu is built anew each time.
void TfmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    applyFormTop();
    TranslateMainWindowTexts();
    BuildLanguageMenu();
}

void TfmMain::TranslateMainWindowTexts() {
    // The flag is set only when the language module is present, so without it the next showing
    // tries again.
    if (textsTranslated_ || !textbank::GetComLanguages()) return;
    textsTranslated_ = true;
    // The window's texts come from the catalogue in the user's language already; the pass
    // translates into that language too (the English translation would turn a Russian window
    // English).
    const auto& t = env_.translation;
    for (auto* action : findChildren<QAction*>()) {
        if (action->isSeparator() || action->menu()) continue;
        // Compared before the text changes. A hint equal to the text follows the translation,
        // while one of its own, such as a service description with its Alt digit, stays as it is.
        const bool sameHint = action->toolTip() == action->text();
        action->setText(QString::fromStdString(t.TranslateRu(action->text().toStdString())));
        if (sameHint) action->setToolTip(action->text());
    }
    for (auto* menu : {miFile_, miHelp_, miLang_, miMore_}) {
        QString caption = menu->title();
        // The text is looked up without its '&', and the mark then goes before the first letter,
        // since its old place means nothing in another language.
        const bool amp = caption.contains('&');
        caption.remove('&');
        const QString translated = QString::fromStdString(t.TranslateRu(caption.toStdString()));
        menu->setTitle(amp ? "&" + translated : translated);
    }
    // Translated captions have other widths, so the bar is fitted again.
    fitMenuBar();
}

void TfmMain::BuildLanguageMenu() {
    auto* dm = textbank::GetComLanguages();
    // The menu is offered only when the user has a language id above 0 for the application or the
    // reports.
    const bool visible = dm && (dm->GET_USER_APL_LANG_ID() > 0 || dm->GET_USER_REP_LANG_ID() > 0);
    miLang_->menuAction()->setVisible(visible);
    miLang_->clear();
    pending_ = {};
    if (!visible) return;
    std::vector<LanguageRow> rows;
    try {
        rows = env_.data.languages();
    } catch (const std::exception&) {
        return;  // the menu stays visible and empty
    }
    for (const auto& row : rows) {
        auto* entry = miLang_->addAction(qs(row.name));
        // Ids and sub-ids of 8 bits each, as the language package keeps them.
        entry->setData((row.langId & 0xFF) * 256 + (row.langSubId & 0xFF));
        entry->setProperty("current", row.aplChecked);
        if (row.aplChecked) entry->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
        connect(entry, &QAction::triggered, this, [this, entry] { chooseLanguage(entry); });
    }
}

// Notes the chosen language and marks it in the menu. Nothing is stored yet: StoreLanguageChoice()
// writes it when the window closes, and the user is told that it takes effect at the next start.
void TfmMain::chooseLanguage(QAction* entry) {
    const int tag = entry->data().toInt();
    const int id = tag / 256;
    const int sub = tag % 256;
    // Id 0 stands for "no choice" in pending_, so an entry with it cannot be chosen.
    if (id == 0) return;
    const bool current = entry->property("current").toBool();
    // The check mark stays on the language in use; the choice gets its own mark.
    for (auto* other : miLang_->actions())
        other->setIcon(other->property("current").toBool()
                           ? style()->standardIcon(QStyle::SP_DialogApplyButton)
                           : QIcon());
    if (!current) entry->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    // One click sets the language of the application and of the reports alike. Picking the current
    // language again replaces an earlier choice.
    pending_ = {id, sub, id, sub};
    if (!current) {
        QString caption = entry->text();
        // The caption may contain a keyboard mark, which does not belong in the message.
        caption.remove('&');
        env_.prompts.showMessage(
            {consoleText(env_.console, texts::IniAfterReboot),
             formatText(consoleText(env_.console, texts::FmtParam), {caption.toStdString()}),
             core::MessageIcon::Information});
    }
}

// A field still at 0 was not chosen and leaves the stored language as it is.
void TfmMain::StoreLanguageChoice() {
    auto* dm = textbank::GetComLanguages();
    if (!dm) return;
    if (pending_.aplId != 0) dm->SET_USER_APL_LANG(pending_.aplId, pending_.aplSub);
    if (pending_.repId != 0) dm->SET_USER_REP_LANG(pending_.repId, pending_.repSub);
}

// Returns true only when no service window is left open; a false result makes closeEvent() keep
// the main window. It asks once for all windows together, naming their titles.
bool TfmMain::closeServiceWindows() {
    // A QPointer becomes null when its window is deleted, so the closing loop below can skip one
    // that went away together with another.
    std::vector<QPointer<QWidget>> open;
    std::string titles;
    for (TServiceItem* item : manager_->items())
        if (QWidget* window = item->window()) {
            open.emplace_back(window);
            // Gives a quoted list: two windows A and B read "A", "B".
            titles += (titles.empty() ? "\"" : ", \"") + window->windowTitle().toStdString() + "\"";
        }
    if (open.empty()) return true;
    // A dialog or a run's progress window waits on the user: its window cannot go under it.
    if (QWidget* waiting = QApplication::activeModalWidget()) {
        env_.prompts.showMessage({formatText(consoleText(env_.console, texts::CloseWaitsForWindow),
                                             {waiting->windowTitle().toStdString()}),
                                  consoleText(env_.console, texts::Notification),
                                  core::MessageIcon::Information});
        return false;
    }
    // A refusal here leaves all windows open. Later, a window that declines to close stops the
    // loop, and those closed before it stay closed.
    if (!env_.prompts.askYesNo(
            formatText(consoleText(env_.console, texts::CloseOpenWindows), {titles}),
            textbank::text(textbank::rstrConfirmation)))
        return false;
    // Each window's own close query runs: a busy window says why it stays, a report window asks
    // about its queued mail.
    for (const QPointer<QWidget>& window : open)
        if (window && !window->close()) return false;
    return true;
}

// The service windows are asked first, because each of them can still stop the closing.
void TfmMain::closeEvent(QCloseEvent* event) {
    if (!closeServiceWindows()) {
        event->ignore();
        return;
    }
    // Stored only once the closing is certain, and before ClearConfig() takes the services down.
    StoreLanguageChoice();
    ClearConfig();
    QMainWindow::closeEvent(event);
}

}  // namespace hostshell
