#pragma once

#include "host/DesktopService.h"
#include "host/host_export.h"

#include <string>
#include <vector>

namespace host {

// A desktop for tests: remembers what it was asked and starts nothing. With
// setOfficeInstalled(false) printing fails as on a desktop without an office suite; with
// setOpenerInstalled(false) opening fails as on a desktop without xdg-open.
class HOST_EXPORT RecordingDesktopService : public DesktopService {
public:
    struct Call {
        enum class Kind { Open, Print } kind;
        std::string path;
        std::string printer;
        int copies = 0;
    };

    void openFile(const std::string& path) override;
    bool canPrint() const override { return officeInstalled_; }
    void printFile(const std::string& path, const std::string& printer, int copies) override;

    void setOfficeInstalled(bool installed) { officeInstalled_ = installed; }
    void setOpenerInstalled(bool installed) { openerInstalled_ = installed; }
    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    bool officeInstalled_ = true;
    bool openerInstalled_ = true;
    std::vector<Call> calls_;
};

}  // namespace host
