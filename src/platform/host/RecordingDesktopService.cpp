/*
 * Stands in for a desktop by appending each accepted request to one list in call order. A request
 * refused because its program is marked as not installed throws first and so leaves no entry.
 */
#include "host/RecordingDesktopService.h"

#include "core/Error.h"

namespace host {

void RecordingDesktopService::openFile(const std::string& path) {
    if (!openerInstalled_) throw noOpenerError(path);
    calls_.push_back({Call::Kind::Open, path, {}, 0});
}

void RecordingDesktopService::printFile(const std::string& path, const std::string& printer,
                                        int copies) {
    if (!officeInstalled_)
        throw core::Error(core::ErrorCategory::External,
                          "No office suite is installed to print \"" + path +
                              "\". Install LibreOffice to print reports.");
    calls_.push_back({Call::Kind::Print, path, printer, copies});
}

}  // namespace host
