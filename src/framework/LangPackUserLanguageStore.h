#pragma once

#include "framework/framework_export.h"

#include "textbank/UserLanguageStore.h"

#include <string>

namespace db {
class Session;
}

namespace framework {

// The user's application and report languages kept by the schema's language package. The ids
// are read once when the store is made; a change is written through LANG_PACK and committed at
// once, so that it never waits on the shared session for another window's commit.
class FRAMEWORK_EXPORT LangPackUserLanguageStore : public textbank::UserLanguageStore {
public:
    // Reads the user's languages; throws db::DatabaseError when they cannot be read. `session`
    // must outlive the store; the schema must be an identifier.
    LangPackUserLanguageStore(db::Session& session, std::string schema);

    int aplLanguage() const override { return apl_; }
    int repLanguage() const override { return rep_; }
    // Throws db::DatabaseError for a language the package does not know.
    void setAplLanguage(int language, int subLanguage) override;
    void setRepLanguage(int language, int subLanguage) override;

private:
    void store(const char* routine, int language, int subLanguage);

    db::Session& session_;
    std::string package_;
    int apl_ = 0;
    int rep_ = 0;
};

}  // namespace framework
