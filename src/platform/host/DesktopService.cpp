/*
 * Holds the replaceable desktop service and the error texts shared by its implementations.
 */
#include "host/DesktopService.h"

#include "host/QtDesktopService.h"

#include "core/Texts.h"

namespace host {

namespace {
DesktopService* current = nullptr;
}

DesktopService& DesktopService::instance() {
    // Built on the first call, even when a replacement is already set.
    static QtDesktopService desktop;
    return current ? *current : desktop;
}

void DesktopService::setInstance(DesktopService* service) { current = service; }

std::string DesktopService::textWithPath(std::string_view id, const std::string& path) {
    std::string text = core::Texts::text(id);
    // Replaces the first "%s"; a text without one comes back unchanged, so the path is then not
    // shown.
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
    return text;
}

core::Error DesktopService::noOpenerError(const std::string& path) {
    return core::Error(core::ErrorCategory::External,
                       textWithPath(core::textid::kNoFileOpener, path), "xdg-open not on PATH");
}

}  // namespace host
