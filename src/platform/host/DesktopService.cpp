#include "host/DesktopService.h"

#include "host/QtDesktopService.h"

namespace host {

namespace {
DesktopService* current = nullptr;
}

DesktopService& DesktopService::instance() {
    static QtDesktopService desktop;
    return current ? *current : desktop;
}

void DesktopService::setInstance(DesktopService* service) { current = service; }

}  // namespace host
