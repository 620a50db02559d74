#include "dialogkit/EntryBoundary.h"

#include "core/Error.h"

namespace dialogkit {
namespace {

struct LastError {
    bool set = false;
    std::string message;
    std::string detail;
    framework::TDkError record{};
};

LastError& last() {
    thread_local LastError error;
    return error;
}

void keep(core::ErrorCategory category, std::string message, std::string detail) {
    LastError& e = last();
    e.set = true;
    e.message = std::move(message);
    e.detail = std::move(detail);
    e.record = {std::int32_t(category), e.message.c_str(), e.detail.c_str()};
}

}  // namespace

void clearLastError() {
    last().set = false;
}

void keepLastError(const std::exception& e) {
    if (const auto* error = dynamic_cast<const core::Error*>(&e))
        keep(error->category(), error->what(), error->detail());
    else if (core::isUserBreak(e))
        keep(core::ErrorCategory::UserBreak, e.what(), {});
    else
        keep(core::ErrorCategory::Internal, e.what(), {});
}

void keepUnknownError() {
    keep(core::ErrorCategory::Internal, "Dialogkit: unknown exception", {});
}

const framework::TDkError* lastError() {
    return last().set ? &last().record : nullptr;
}

}  // namespace dialogkit

DIALOGKIT_ENTRY const framework::TDkError* _DialogkitLastError() {
    return dialogkit::lastError();
}
