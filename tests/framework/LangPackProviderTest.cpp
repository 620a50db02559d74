// The languages data module on the schema's language package.
#include "framework/LangPackProvider.h"
#include "framework/LangPackUserLanguageStore.h"

#include "StandInFixture.h"

#include "db/DatabaseError.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/TLanguagesDM.h"

namespace framework {
namespace {

// Works with two sessions: the inherited one prepares and inspects the data, while user_ is the
// operator's session on which the language package is used. What one writes, the other sees only
// after a commit.
class LangPackTest : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the code would go on with a session that may not be ready.
        if (HasFatalFailure()) return;
        session_.execute("INSERT INTO TEXT_TRANSLATION (SOURCE_TEXT, LANG_ID, TRANSLATION) VALUES "
                         "('Клиенты', 9, 'Clients'), ('rstrSearch', 9, 'Look up')");
        session_.commit();
        user_.connect(as("OPERATOR"));
    }
    // The languages module works through user_, so it is freed before that session is
    // disconnected.
    void TearDown() override {
        textbank::FreeComLanguages();
        user_.disconnect();
        StandInTest::TearDown();
    }
    // Reads through the other session, so the result, such as "9/25" for application and report
    // language, shows committed values only.
    std::string storedLanguages() {
        return session_.scalar("SELECT APL_LANG_ID || '/' || REP_LANG_ID FROM SYSUSER WHERE LOGIN = 'OPERATOR'")
            .toString();
    }
    db::Session user_;
};

TEST_F(LangPackTest, ThePackageIsFoundOnlyInItsSchema) {
    EXPECT_TRUE(ExistsLangPack("TESSARON5", user_));
    EXPECT_TRUE(ExistsLangPack("tessaron5", user_));
    EXPECT_FALSE(ExistsLangPack("OTHER", user_));
    EXPECT_FALSE(ExistsLangPack("TESSARON5' OR '1'='1", user_));
    // A session that was never connected gives the answer false, not an exception.
    db::Session closed;
    EXPECT_FALSE(ExistsLangPack("TESSARON5", closed));
    EXPECT_FALSE(CreateComLanguages("OTHER", user_));
    EXPECT_EQ(textbank::GetComLanguages(), nullptr);
}

TEST_F(LangPackTest, TheUsersLanguagesAreReadAndStoredForTheNextSession) {
    // Stored before the module is created, so that the values found there can only have been read
    // from the user's row.
    user_.execute("UPDATE SYSUSER SET APL_LANG_ID = 25, REP_LANG_ID = 25 WHERE LOGIN = 'OPERATOR'");
    user_.commit();
    ASSERT_TRUE(CreateComLanguages("TESSARON5", user_));
    auto* dm = textbank::GetComLanguages();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->GET_USER_APL_LANG_ID(), 25);
    EXPECT_FALSE(dm->IsNecessaryAplTrans());

    dm->SET_USER_APL_LANG(9, 0);
    EXPECT_EQ(storedLanguages(), "9/25") << "committed at once, seen by another session";
    EXPECT_FALSE(user_.inTransaction());
    // The refused language must leave both the stored row and the module's current value at 25.
    EXPECT_THROW(dm->SET_USER_REP_LANG(77, 0), db::DatabaseError) << "a language the package does not know";
    EXPECT_EQ(storedLanguages(), "9/25");
    EXPECT_EQ(dm->GET_USER_REP_LANG_ID(), 25);
}

TEST_F(LangPackTest, TextsAreTranslatedByThePackageAndUnknownOnesStayMarked) {
    user_.execute("UPDATE SYSUSER SET APL_LANG_ID = 9 WHERE LOGIN = 'OPERATOR'");
    user_.commit();
    ASSERT_TRUE(CreateComLanguages("TESSARON5", user_));
    std::string known = "Клиенты";
    std::string unknown = "Неизвестный текст";
    EXPECT_EQ(textbank::TranslateAplText(known), "Clients");
    EXPECT_EQ(textbank::TranslateAplText(unknown), "?Неизвестный текст");
    // The package's row for this key takes precedence over the built-in English text.
    EXPECT_EQ(textbank::text(textbank::rstrSearch), "Look up") << "a named text by its key";

    // Only English and the user's own language can be asked of the package.
    LangPackProvider provider(user_, "TESSARON5");
    EXPECT_EQ(provider.translateText(9, textbank::TextKind::Report, "Клиенты"), "Clients");
    EXPECT_EQ(provider.translateText(7, textbank::TextKind::Application, "Клиенты"), std::nullopt);
    user_.disconnect();
    // The phrase was asked of this provider as a report text and is now asked as an application
    // text, so the remembered answer does not depend on the kind. Without a connection, a phrase
    // not asked before gives no value instead of an error.
    EXPECT_EQ(provider.translateText(9, textbank::TextKind::Application, "Клиенты"), "Clients")
        << "remembered";
    EXPECT_EQ(provider.translateText(9, textbank::TextKind::Application, "Карты"), std::nullopt);
}

}  // namespace
}  // namespace framework
