/*
 * Ties a help file to a window and opens it on F1 or on request. setHelp() keeps the names as
 * dynamic properties of the window; showHelp() climbs from the given widget to the nearest one
 * that has them, looks the file up and hands it to the desktop.
 */
#include "widgets/HelpFile.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageService.h"
#include "host/DesktopService.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

namespace widgets {
namespace {

constexpr const char* FileProperty = "tessHelpFile";
constexpr const char* KeywordProperty = "tessHelpKeyword";

void tell(const std::string& text) {
    core::MessageService::current()->showMessage(
        {text, textbank::text(textbank::rstrHelp), core::MessageIcon::Information});
}

}  // namespace

void setHelp(QWidget* window, const std::string& fileName, const std::string& keyword) {
    window->setProperty(FileProperty, QString::fromStdString(fileName));
    window->setProperty(KeywordProperty, QString::fromStdString(keyword));
    // The window owns the shortcut, so the window pointer in the handler does not outlive its
    // target.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, window, [window] { showHelp(window); });
}

void showHelp(QWidget* widget) {
    QWidget* window = widget;
    while (window && !window->property(FileProperty).isValid()) window = window->parentWidget();
    if (!window) return;
    const std::string name = window->property(FileProperty).toString().toStdString();
    const std::string path = core::HelpFilePath(name);
    if (path.empty()) {
        tell(textbank::format(textbank::rstr_fmtmsg_HelpNotInstalled,
                              {core::ExeDir() + "/help/" + name}));
        return;
    }
    // A failed open that comes as core::Error ends in a message here and does not leave the F1
    // handler.
    try {
        host::DesktopService::instance().openFile(path);
    } catch (const core::Error&) {
        tell(textbank::format(textbank::rstr_fmtmsg_HelpNoViewer, {path}));
    }
}

}  // namespace widgets
