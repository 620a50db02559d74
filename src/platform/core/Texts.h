#pragma once

#include "core/core_export.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class Language { Russian, English };

// Names of the texts that the platform layer shows itself.
namespace textid {
inline constexpr std::string_view kAll = "rstrAll";
inline constexpr std::string_view kConfirmation = "rstrConfirmation";
inline constexpr std::string_view kError = "rstrError";
inline constexpr std::string_view kNotification = "rstrNotification";
inline constexpr std::string_view kExecutionIsAbort = "rstr_msg_ExecutionIsAbort";
inline constexpr std::string_view kNeedDataByField = "rstr_fmt_NeedDataByField";
inline constexpr std::string_view kNoFileOpener = "rstr_fmtmsg_NoFileOpener";
inline constexpr std::string_view kNoProgramForFile = "rstr_fmtmsg_NoProgramForFile";
}  // namespace textid

// The named texts of the platform layer in the user's language. The text catalogue (textbank),
// once loaded, installs the translator that answers them; the Russian and English forms built in
// here serve only programs without it, and the catalogue's tests keep them equal. Thread-safe.
//
//   core::Texts::text(core::textid::kError);   // "Ошибка" while the language is Russian
class CORE_EXPORT Texts {
public:
    // Returns the translation, or nullopt to fall back to the built-in form.
    using Translator = std::function<std::optional<std::string>(std::string_view name)>;

    // The translated text; an unknown name without translation is returned as it is.
    static std::string text(std::string_view name);
    static Language language();
    static void setLanguage(Language language);
    // An empty translator removes the installed one.
    static void setTranslator(Translator translator);
};

}  // namespace core
