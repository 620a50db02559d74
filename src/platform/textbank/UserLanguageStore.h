#pragma once

#include "textbank/textbank_export.h"

namespace textbank {

// Where the user's application and report languages are kept: the database's language package
// for a logged-in user, memory otherwise. Ids are Windows primary language ids; 0 means the user
// has no language (the texts stay as designed, in Russian).
class TEXTBANK_EXPORT UserLanguageStore {
public:
    virtual ~UserLanguageStore();
    virtual int aplLanguage() const = 0;
    virtual int repLanguage() const = 0;
    virtual void setAplLanguage(int language, int subLanguage) = 0;
    virtual void setRepLanguage(int language, int subLanguage) = 0;
};

class TEXTBANK_EXPORT MemoryUserLanguageStore : public UserLanguageStore {
public:
    explicit MemoryUserLanguageStore(int apl = 0, int rep = 0) : apl_(apl), rep_(rep) {}
    int aplLanguage() const override { return apl_; }
    int repLanguage() const override { return rep_; }
    void setAplLanguage(int language, int) override { apl_ = language; }
    void setRepLanguage(int language, int) override { rep_ = language; }

private:
    int apl_;
    int rep_;
};

}  // namespace textbank
