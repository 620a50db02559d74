#pragma once

#include "host/host_export.h"

#include "core/Error.h"

#include <string>
#include <string_view>

namespace host {

// What the system asks of the desktop: open a file with the program the desktop associates
// with it ("show" a report), and print a file through the installed office suite. Replaceable,
// so that tests never start a program:
//
//   host::RecordingDesktopService fake;
//   host::DesktopService::setInstance(&fake);
//   ...                                  // the code under test calls instance().openFile(...)
//   fake.calls().front().path;
//   host::DesktopService::setInstance(nullptr);   // back to the desktop
class HOST_EXPORT DesktopService {
public:
    virtual ~DesktopService() = default;

    // Opens the file with the desktop's program for its type. Throws core::Error (External)
    // when the desktop refuses.
    virtual void openFile(const std::string& path) = 0;
    // True when an office suite that can print the file is installed.
    virtual bool canPrint() const = 0;
    // Prints the file `copies` times on `printer` (empty: the default printer). Throws
    // core::Error (External) "No office suite is installed to print ..." when none is.
    virtual void printFile(const std::string& path, const std::string& printer, int copies) = 0;

    // The service in use: the one set last, else the desktop's own (QtDesktopService).
    static DesktopService& instance();
    // nullptr returns to the desktop's own service. The caller keeps ownership.
    static void setInstance(DesktopService* service);

protected:
    // The error of a desktop without the program that opens files (xdg-open): in the user's
    // language, naming the file, which is saved all the same.
    static core::Error noOpenerError(const std::string& path);
    // The text `id` of the user's language with the file's path for its "%s".
    static std::string textWithPath(std::string_view id, const std::string& path);
};

}  // namespace host
