#pragma once

// The user's locale as a test sets it: the environment the program reads its formats from.

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The user's locale (LANG; LC_ALL and LC_NUMERIC unset) for the life of the object; null: none.
class UserLocale {
public:
    explicit UserLocale(const char* lang) {
        for (const char* var : kVars) {
            const char* value = std::getenv(var);
            kept_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(var);
        }
        if (lang) setenv("LANG", lang, 1);
    }
    ~UserLocale() {
        for (std::size_t i = 0; i < std::size(kVars); ++i) {
            if (kept_[i])
                setenv(kVars[i], kept_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

private:
    static constexpr const char* kVars[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::optional<std::string>> kept_;
};

}  // namespace testsupport
