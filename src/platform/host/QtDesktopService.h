#pragma once

#include "host/DesktopService.h"
#include "host/host_export.h"

namespace host {

// The desktop's own service: files open through the desktop's associations (xdg-open);
// printing hands the file to LibreOffice ("libreoffice --headless -p") when it is installed.
class HOST_EXPORT QtDesktopService : public DesktopService {
public:
    void openFile(const std::string& path) override;
    bool canPrint() const override;
    void printFile(const std::string& path, const std::string& printer, int copies) override;

    // The office program found on PATH ("libreoffice" or "soffice"); empty when none.
    static std::string officeProgram();
};

}  // namespace host
