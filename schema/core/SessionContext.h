#pragma once

#include <string>

namespace db {
class Session;
}

namespace schema {

// The connect hook: SQL functions of the session (on databases that take them from the
// client), the session row, the user's context and the clean-up at disconnect.
void setUpSession(db::Session& session);

// A text in the user's application language (or English); the text itself when no
// translation is known. Russian (25) is the language of the texts.
std::string translateText(db::Session& session, const std::string& text, bool english);

}  // namespace schema
