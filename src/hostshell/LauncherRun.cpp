/*
 * Takes the program from a connection request to its exit code. The request's values and the
 * dialog callbacks go into the data module before Login is called; the splash and the main window
 * are made only after a login that succeeded. A failed login, a failed configuration or an
 * exception on the way gives code 1, otherwise the message loop's code is returned. The window
 * goes first at the end, then the languages module, then the data module whose session they work
 * on.
 */
#include "hostshell/LauncherRun.h"

#include "hostshell/CaseMessages.h"
#include "hostshell/ConnectDialog.h"
#include "hostshell/ConsoleText.h"
#include "hostshell/LoginDatabase.h"
#include "hostshell/Startup.h"
#include "hostshell/TDM.h"
#include "hostshell/TWaitScr.h"
#include "hostshell/TfmForcePswChange.h"
#include "hostshell/TfmMain.h"
#include "hostshell/Translation.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "framework/UiAction.h"
#include "settings/ConsoleConfig.h"
#include "textbank/ComLanguages.h"
#include "textbank/LauncherTexts.h"
#include "textbank/TLanguagesDM.h"

#include <QApplication>
#include <QIcon>

#include <memory>

namespace hostshell {
int LauncherRun::run(const ConnectionRequest& request) {
    TDM dm(database, console, prompts);
    dm.connectPrompt = connectPrompt ? connectPrompt : showConnectDialog;
    if (forcePasswordDialog) {
        dm.forcePasswordDialog = forcePasswordDialog;
    } else {
        // The dialog is made anew for each call, and closing it in any way but acceptance counts
        // as a password not changed.
        dm.forcePasswordDialog = [this](TDM& tdm, const SysUser& user) {
            TfmForcePswChange dialog(tdm.database(), tdm.schema(), user, console, prompts);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    dm.launcherTexts = &launcherTexts;
    dm.translateRu = [translation = textbankTranslation()](std::string_view russian) {
        return translation.TranslateRu(std::string(russian));
    };
    // The languages data module the login makes lives on this run's session: it goes with it.
    struct LanguagesOfTheRun {
        // Locals are destroyed in reverse order, so this runs after the main window is gone and
        // before dm is, on the early returns as well. Declaring it above dm would free the
        // languages after their session.
        ~LanguagesOfTheRun() { textbank::FreeComLanguages(); }
    } languagesOfTheRun;
    if (request.server) dm.setServer(*request.server);
    if (request.user) dm.setUser(*request.user);
    if (request.password) dm.setPassword(*request.password);
    if (request.home) dm.setHome(*request.home);
    dm.setLoginPrompt(request.promptForLogin());
    if (!request.storeLoginValues()) dm.setStoreLoginValues(false);

    std::unique_ptr<TfmMain> main;
    try {
        const auto icon = programFolder / "Data" / console.activeIcon();
        if (std::filesystem::exists(icon)) QApplication::setWindowIcon(QIcon(QString::fromStdString(icon.string())));
        const std::string schema = console.GetActiveScheme();
        if (!dm.Login(schema, request.langId)) return 1;
        std::unique_ptr<TWaitScr> splash;
        if (console.viewLogo()) {
            splash = std::make_unique<TWaitScr>(programFolder, splashTime);
            // The built-in Russian form is the run's launcher text, translated after a login.
            const std::string russian = launcherTexts.text(19) + "...";
            const ConsoleTextDef loading{texts::ServiceListLoading.key,
                                         texts::ServiceListLoading.kind, "", russian,
                                         texts::ServiceListLoading.english};
            splash->SetSplashText(QString::fromStdString(consoleText(console, loading)));
            splash->show();
        }
        main = std::make_unique<TfmMain>(TfmMain::Environment{
            dm, console, prompts, moduleFolder.empty() ? programFolder : moduleFolder,
            textbankTranslation(), &launcherTexts});
        main->setActiveSchema(dm.schema());
        main->setDisableReconnect(request.disableReconnect);
        // The result is kept rather than tested at once, so that the splash is closed on both
        // outcomes.
        const bool loaded = main->LoadConfig();
        if (splash) splash->closeSplash();
        if (!loaded) return 1;
    } catch (const std::exception& e) {
        // The splash is local to the try block, so it is already destroyed when this message
        // appears.
        prompts.showMessage({framework::userMessageOf(e), consoleText(console, texts::ConnectionDB),
                             core::MessageIcon::Error});
        return 1;
    }
    main->show();
    const int code = exec ? exec(*main) : QApplication::exec();
    main.reset();
    // The user's language of this run (or the one chosen in it) is the next start's language.
    if (dm.loggedIn()) {
        // This has to be read before the function returns, because the guard above frees the
        // module then. Without a module, 0 is written.
        auto* languages = textbank::GetComLanguages();
        console.WriteBackLanguage(languages ? languages->GET_USER_APL_LANG_ID() : 0);
    }
    return code;
}

}  // namespace hostshell
