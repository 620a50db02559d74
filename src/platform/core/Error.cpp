/*
 * Builds the exceptions and recognises a cancelled operation by category or, failing that, by
 * message text.
 */
#include "core/Error.h"
#include "core/TextUtils.h"

namespace core {

// The base class copies the text before the member takes it by move; what() therefore keeps the
// message.
Error::Error(ErrorCategory category, std::string userMessage, std::string detail)
    : std::runtime_error(userMessage),
      category_(category),
      userMessage_(std::move(userMessage)),
      detail_(std::move(detail)) {}

Error::~Error() = default;
InternalError::~InternalError() = default;
UserBreak::~UserBreak() = default;

// The newest context goes in front, so the detail reads from the outermost operation inwards. The
// user's message stays unchanged.
void Error::addContext(const std::string& context) {
    detail_ = detail_.empty() ? context : context + ": " + detail_;
}

InternalError::InternalError(const std::string& classAndOperation, const std::string& message)
    : Error(ErrorCategory::Internal, classAndOperation + ": " + message) {}

UserBreak::UserBreak() : Error(ErrorCategory::UserBreak, "user break") {}

UserBreak::UserBreak(std::string message) : Error(ErrorCategory::UserBreak, std::move(message)) {}

bool isUserBreak(const std::exception& e) noexcept {
    auto* error = dynamic_cast<const Error*>(&e);
    if (error && error->category() == ErrorCategory::UserBreak) return true;
    return sameText(e.what(), "user break");
}

}  // namespace core
