// Freshener: the updater the launcher starts before its login.
#include "freshener/TUpdate.h"

#include "framework/QtMessageService.h"
#include "host/QtDesktopService.h"
#include "ini/LocalFolders.h"

#include <QApplication>

#include <csignal>
#include <memory>

namespace {

// The window system is reached only when a box or the desktop is needed, so that a run with
// nothing to say replies to the launcher without waiting for it.
class ApplicationOnDemand {
public:
    ApplicationOnDemand(int& argc, char** argv) : argc_(argc), argv_(argv) {}
    void ensure() {
        if (!app_) app_ = std::make_unique<QApplication>(argc_, argv_);
    }

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
};

class Boxes : public core::MessageService {
public:
    explicit Boxes(ApplicationOnDemand& app) : app_(app) {}
    void showMessage(const core::MessageBoxRequest& request) override {
        app_.ensure();
        qt_.showMessage(request);
    }
    bool askYesNo(const std::string& text, const std::string& caption) override {
        app_.ensure();
        return qt_.askYesNo(text, caption);
    }

private:
    ApplicationOnDemand& app_;
    framework::QtMessageService qt_;
};

class Desktop : public host::QtDesktopService {
public:
    explicit Desktop(ApplicationOnDemand& app) : app_(app) {}
    void openFile(const std::string& path) override {
        app_.ensure();
        host::QtDesktopService::openFile(path);
    }

private:
    ApplicationOnDemand& app_;
};

}  // namespace

int main(int argc, char** argv) {
    // A launcher that has gone must not end the updater through its reply pipe.
    std::signal(SIGPIPE, SIG_IGN);
    ApplicationOnDemand app(argc, argv);
    core::MessageService::install(std::make_shared<Boxes>(app));
    Desktop desktop(app);
    host::DesktopService::setInstance(&desktop);
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto folders = ini::LocalFolders::current();
    const int code = freshener::runFreshener(args, {folders.program, folders.local});
    host::DesktopService::setInstance(nullptr);
    core::MessageService::install(nullptr);
    return code;
}
