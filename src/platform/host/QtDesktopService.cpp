/*
 * Opens files through Qt and prints them by starting an office suite found on the PATH. Each
 * operation first checks that what it needs is present, so that the user gets a specific error,
 * and then hands the file to another program without waiting for it to finish.
 */
#include "host/QtDesktopService.h"

#include "core/Error.h"
#include "core/Texts.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace host {

void QtDesktopService::openFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    // Checked first, so that a missing file is not reported as a missing program.
    if (!QFileInfo::exists(file))
        throw core::Error(core::ErrorCategory::File, "File \"" + path + "\" not found.");
    // On a Linux desktop a file is opened through xdg-open: without it Qt finds no launcher
    // and would only say so on the terminal.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        throw noOpenerError(path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        throw core::Error(core::ErrorCategory::External,
                          textWithPath(core::textid::kNoProgramForFile, path),
                          "QDesktopServices::openUrl failed");
}

std::string QtDesktopService::officeProgram() {
    // The first name found on the PATH wins; an empty result means no suite. The search runs on
    // each call, so canPrint and printFile can differ if the installation changes between them.
    for (const char* name : {"libreoffice", "soffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found.toStdString();
    }
    return {};
}

bool QtDesktopService::canPrint() const { return !officeProgram().empty(); }

void QtDesktopService::printFile(const std::string& path, const std::string& printer,
                                 int copies) {
    const std::string program = officeProgram();
    if (program.empty())
        throw core::Error(core::ErrorCategory::External,
                          "No office suite is installed to print \"" + path +
                              "\". Install LibreOffice to print reports.");
    // The office suite prints one copy per run; the arguments are a list, never a shell line.
    QStringList arguments{QStringLiteral("--headless")};
    // "-p" prints on the default printer; "--pt" takes the printer's name as the next argument, so
    // the order here matters.
    if (printer.empty())
        arguments << QStringLiteral("-p");
    else
        arguments << QStringLiteral("--pt") << QString::fromStdString(printer);
    arguments << QString::fromStdString(path);
    // Zero or a negative count still prints once; 3 starts three runs.
    for (int copy = 0; copy < std::max(copies, 1); ++copy) {
        // Success means the program was started, not that the page was printed. If a later start
        // fails, the copies already started still go on.
        if (!QProcess::startDetached(QString::fromStdString(program), arguments))
            throw core::Error(core::ErrorCategory::External,
                              "The office suite could not be started to print \"" + path + "\".",
                              program);
    }
}

}  // namespace host
