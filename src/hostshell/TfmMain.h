#pragma once

#include "hostshell/Translation.h"

#include "core/MessageService.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace host {
class LauncherConsole;
}

namespace widgets {
class TTrayIcon;
}

namespace settings {
class ConsoleConfig;
}

namespace textbank {
class LauncherTexts;
}

namespace hostshell {

class LauncherData;
class TCallback;
class TMenuCfg;
class TServiceItem;
class TServiceManager;
class TPlgList;

// The launcher's main window: a strip across the top of the screen with the main menu, the
// toolbar of service buttons and fixed commands, and the status bar. It builds the menus from
// the user's configuration, opens service windows, forwards find, sort, report and filter to
// the service activated last, and answers the service windows' handshake.
class TfmMain : public QMainWindow {
public:
    struct Environment {
        LauncherData& data;
        settings::ConsoleConfig& console;
        core::MessageService& prompts;
        std::filesystem::path moduleFolder;
        Translation translation;
        // The launcher's table of texts, for the administration windows; none: they are not
        // offered.
        const textbank::LauncherTexts* launcherTexts = nullptr;
    };

    explicit TfmMain(Environment env, QWidget* parent = nullptr);
    ~TfmMain() override;

    // Builds menus, toolbar and status; false (after a notification box) on any error, and
    // then the application's message loop is ended.
    bool LoadConfig();
    void ClearConfig();
    void SetServiceCaption(const std::string& text);

    void setActiveSchema(const std::string& schema);
    const std::string& activeSchema() const { return activeSchema_; }
    void setDisableReconnect(bool on) { disableReconnect_ = on; }

    // Alt with a digit: clicks the service button whose hint ends with "(Alt+digit)".
    bool altDigit(int digit);

    TServiceManager& manager() const { return *manager_; }
    TMenuCfg& menuModel() const { return *menuCfg_; }
    // The service buttons of the toolbar in visible order.
    const std::vector<QAction*>& serviceButtons() const { return serviceButtons_; }
    QToolBar* toolbar() const { return tbMain_; }
    QString statusText(int panel) const;
    std::string baseCaption() const { return baseCaption_; }

    // Shown after a failed refresh; by default ends the message loop.
    std::function<void()> endApplication;
    // The schema dialog (the main window's "schema settings"); returns the active scheme.
    std::function<std::string()> schemeDialog;

    // The window's fixed commands and menus.
    QAction* acConfig() const { return acConfig_; }
    QAction* acShowCnfg() const { return acShowCnfg_; }
    QAction* acHomeTuning() const { return acHomeTuning_; }
    QAction* acShemaCfg() const { return acShemaCfg_; }
    QAction* acRefreshCfg() const { return acRefreshCfg_; }
    QAction* acChgUser() const { return acChgUser_; }
    QAction* acFind() const { return acFind_; }
    QAction* acSort() const { return acSort_; }
    QAction* acReport() const { return acReport_; }
    QAction* acFilter() const { return acFilter_; }
    QAction* acAbout() const { return acAbout_; }
    // "Справка": the launcher's help file (F1 in the window as well).
    QAction* acHelp() const { return acHelp_; }
    // The window's own switches ([FORM] HideMinimized and FormTop), checkable, offered in the
    // window's context menu.
    QAction* acHideMinimized() const { return acHideMinimized_; }
    QAction* acFormTop() const { return acFormTop_; }
    // The window's context menu: the two switches, then the toolbar's entry.
    QMenu* createPopupMenu() override;
    QAction* acSrvInfo() const { return acSrvInfo_; }
    QAction* acPingDll() const { return acPingDll_; }
    QAction* acRestore() const { return acRestore_; }
    QAction* acExit() const { return acExit_; }
    QMenu* miFile() const { return miFile_; }
    QMenu* miLang() const { return miLang_; }
    QMenu* miPlugins() const { return miPlugins_; }
    QMenu* miHelp() const { return miHelp_; }
    // "Еще": on the bar, before "Справка", only while the menus of the configuration do not all
    // fit the bar's width; it holds those that do not.
    QMenu* miMore() const { return miMore_; }
    // The plug-ins of the current configuration; null when none were loaded.
    TPlgList* plugins() const { return plugins_.get(); }

    // The language menu: built when the window is shown; a choice is stored when it closes and
    // takes effect at the next start.
    void TranslateMainWindowTexts();
    void BuildLanguageMenu();
    void chooseLanguage(QAction* entry);
    void StoreLanguageChoice();
    struct PendingLanguage {
        int aplId = 0, aplSub = 0, repId = 0, repSub = 0;
    };
    const PendingLanguage& pendingLanguage() const { return pending_; }

    void RefreshConfig();
    // The menu configuration window (administrators); offers to rebuild the menus after a change.
    void ShowMenuConfig();
    void ChangeConnection();
    void ChangeSchema();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // With [FORM] FormTop the window spans the top edge of the screen's free area and is
    // brought back there when moved.
    void applyFormTop();
    // Closes the open service windows as their close boxes do, once the user agrees; false when
    // the user says no, a window refuses (it says why) or a dialog or run waits (told here).
    bool closeServiceWindows();
    void createActions();
    void createMenus();
    void createToolbar();
    void BuildMainMenu();
    // Folds the menus that do not fit the bar into "Еще", or takes them back out.
    void fitMenuBar();
    void BuildToolbar(bool createSeps);
    void fillMenu(QMenu* menu, const class TTRQMenu& node);
    void LoadPlugins();
    void ShowFileVersions(bool allFiles);
    void FreePlugins();
    QAction* serviceAction(TServiceItem* item, QObject* parent);
    void activate(TServiceItem* item);
    void forward(void (TServiceItem::*command)());
    void setStatus(int panel, const QString& label, const std::string& value);
    void restoreFromTray();
    QIcon serviceIcon(const TServiceItem& item) const;

    Environment env_;
    std::unique_ptr<host::LauncherConsole> console_;
    std::unique_ptr<TCallback> callback_;
    std::unique_ptr<TServiceManager> manager_;
    std::unique_ptr<TMenuCfg> menuCfg_;
    std::unique_ptr<TPlgList> plugins_;
    widgets::TTrayIcon* tray_ = nullptr;
    QToolBar* tbMain_ = nullptr;
    QAction* acConfig_ = nullptr;
    QAction* acShowCnfg_ = nullptr;
    QAction* acHomeTuning_ = nullptr;
    QAction* acShemaCfg_ = nullptr;
    QAction* acRefreshCfg_ = nullptr;
    QAction* acChgUser_ = nullptr;
    QAction* acFind_ = nullptr;
    QAction* acSort_ = nullptr;
    QAction* acReport_ = nullptr;
    QAction* acFilter_ = nullptr;
    QAction* acAbout_ = nullptr;
    QAction* acHelp_ = nullptr;
    QAction* acHideMinimized_ = nullptr;
    QAction* acFormTop_ = nullptr;
    QAction* acSrvInfo_ = nullptr;
    QAction* acPingDll_ = nullptr;
    QAction* acRestore_ = nullptr;
    QAction* acExit_ = nullptr;
    QMenu* miFile_ = nullptr;
    QMenu* miLang_ = nullptr;
    QMenu* miPlugins_ = nullptr;
    QMenu* miHelp_ = nullptr;
    QMenu* miMore_ = nullptr;
    std::vector<QLabel*> status_;
    std::vector<QAction*> serviceButtons_;
    std::vector<QAction*> configEntries_;  // what LoadConfig added: menus, buttons, separators
    QAction* firstFixedButton_ = nullptr;
    std::string activeSchema_;
    std::string previousSchema_;
    std::string baseCaption_;
    bool sysdba_ = false;
    bool disableReconnect_ = false;
    bool smallButtons_ = true;
    bool textsTranslated_ = false;
    PendingLanguage pending_;
};

}  // namespace hostshell
