/*
 * Turns a caught exception into a plain record that can cross a C entry, and turns that record
 * back into an exception on the caller's side.
 */
#include "framework/EntryError.h"

#include "core/Error.h"

namespace framework {

void EntryErrorSlot::keep(std::int32_t category, std::string message, std::string detail) {
    set_ = true;
    message_ = std::move(message);
    detail_ = std::move(detail);
    // The record points into the member strings, so it is filled after both are assigned and its
    // texts hold until the next keep.
    record_ = {category, message_.c_str(), detail_.c_str()};
}

void EntryErrorSlot::keep(const std::exception& e) {
    if (const auto* error = dynamic_cast<const core::Error*>(&e))
        keep(std::int32_t(error->category()), error->what(), error->detail());
    else if (core::isUserBreak(e))
        keep(std::int32_t(core::ErrorCategory::UserBreak), e.what(), {});
    else
        keep(std::int32_t(core::ErrorCategory::Internal), e.what(), {});
}

void EntryErrorSlot::keepUnknown(const std::string& library) {
    keep(std::int32_t(core::ErrorCategory::Internal), library + ": unknown exception", {});
}

void rethrowEntryError(const TEntryError* error) {
    if (!error) return;
    const auto category = core::ErrorCategory(error->category);
    if (category == core::ErrorCategory::UserBreak) throw core::UserBreak(error->message);
    // A null detail becomes an empty text, since a std::string cannot be built from null.
    throw core::Error(category, error->message, error->detail ? error->detail : "");
}

}  // namespace framework
