/*
 * Exercises translation into the user's language, with separate languages for application and
 * report texts. The fixture fills a phrase book, hands it with an in-memory language store to the
 * global languages module, and frees the module after each test. Texts then go through the
 * in-place translator, the named-text functions or the module's own lookups. What has no usable
 * translation comes back marked, empty or as a given default, depending on the route taken.
 */
#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/LanguageProvider.h"
#include "textbank/TLanguagesDM.h"
#include "textbank/UserLanguageStore.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using namespace textbank;

namespace {

// Unlike Russian and English, this language has no built-in forms, so its texts come from the
// phrase book or not at all.
constexpr int kGerman = 7;

class Languages : public ::testing::Test {
protected:
    // Phrases are found by kind and Russian wording, keyed entries by name. "Итого" is entered
    // under both kinds with different German, so a lookup that mixes up the kinds shows at once.
    void SetUp() override {
        auto book = std::make_shared<PhraseBook>();
        book->addPhrase(kGerman, TextKind::Application, "Клиенты", "Kunden");
        book->addPhrase(kGerman, TextKind::Application, "Итого", "Summe (Anwendung)");
        book->addPhrase(kGerman, TextKind::Report, "Итого", "Summe");
        book->addKeyed(kGerman, "rstrSearch", "Suche");
        // A careless translation that drops a placeholder must never be used.
        book->addKeyed(kGerman, "rstr_fmtmsg_FileIsNotFound", "Datei nicht gefunden");
        // The second route to the same text is unusable as well, since %d stands where the Russian
        // has %s. With both entries rejected, only the marked Russian form is left.
        book->addPhrase(kGerman, TextKind::Application, "Файл \"%s\" не найден", "Datei %d fehlt");
        book->addKeyed(kGerman, "R_STATE_NOT_LOADED", "nicht geladen");
        book->addPhrase(kLangEnglish, TextKind::Application, "Клиенты", "Clients");
        // Russian letters in an English translation equal to its source provoke the "!" mark.
        book->addPhrase(kLangEnglish, TextKind::Application, "Карта", "Карта");
        book_ = book;
        // The module takes over the store, while the phrase book is shared through its pointer.
        // Both user languages start as Russian.
        CreateComLanguages(std::make_unique<MemoryUserLanguageStore>(kLangRussian, kLangRussian),
                           {book});
    }
    // One test frees the module itself, so FreeComLanguages must tolerate a second call here. The
    // start-up language is restored for the same reason: it is not part of the module and would
    // leak into the next test.
    void TearDown() override {
        FreeComLanguages();
        SetStartupLanguage(kLangRussian);
    }
    static void setLanguage(int apl, int rep) {
        GetComLanguages()->SET_USER_APL_LANG(apl, 0);
        GetComLanguages()->SET_USER_REP_LANG(rep, 0);
    }
    // TranslateAplText changes its argument in place, so the copy made here lets the tests pass
    // literals.
    static std::string tr(std::string s) { return TranslateAplText(s); }

    std::shared_ptr<PhraseBook> book_;
};

}  // namespace

TEST_F(Languages, TranslateAplTextFollowsTheUserLanguageAndMarksWhatItCannotTranslate) {
    EXPECT_EQ(tr("Клиенты"), "Клиенты");  // Russian user: nothing to do
    setLanguage(kLangEnglish, kLangEnglish);
    EXPECT_TRUE(GetComLanguages()->IsNecessaryAplTrans());
    EXPECT_EQ(tr("Клиенты"), "Clients");           // from the provider
    EXPECT_EQ(tr("Поиск"), "Search");              // built-in English of a named text
    EXPECT_EQ(tr("Неизвестный текст"), "?Неизвестный текст");
    EXPECT_EQ(tr("Карта"), "!Карта");              // translated as itself
    EXPECT_EQ(tr("Clients"), "Clients");           // no Russian letters
    // The marked result still contains Russian letters. Unless it were recognised as already
    // handled, each further pass would put another "?" in front.
    std::string s = "Неизвестный текст";
    TranslateAplText(s);
    EXPECT_EQ(TranslateAplText(s), "?Неизвестный текст") << "a second translation changes nothing";

    setLanguage(kGerman, kGerman);
    EXPECT_EQ(tr("Клиенты"), "Kunden");
    // The book's German for this wording is filed under the name rstrSearch, and a lookup by the
    // Russian text does not reach it. The built-in English is not used as a substitute either.
    EXPECT_EQ(tr("Поиск"), "?Поиск") << "no German for it anywhere";
}

// With no module, TranslateAplText returns its input without a mark, while named texts still have
// built-in forms and choose between them by the start-up language.
TEST_F(Languages, NoLanguagesModuleLeavesTextsAlone) {
    FreeComLanguages();
    EXPECT_EQ(tr("Клиенты"), "Клиенты");
    EXPECT_EQ(text(rstrSearch), "Поиск");
    SetStartupLanguage(kLangEnglish);
    EXPECT_EQ(text(rstrSearch), "Search") << "before the login the start-up language decides";
    EXPECT_EQ(CaseMessageTxt("Да", "Yes"), "Yes");
}

TEST_F(Languages, NamedTextsInEveryLanguage) {
    EXPECT_EQ(text(rstrSearch), "Поиск");
    EXPECT_EQ(CaseMessageTxt("Да", "Yes"), "Да");
    // Different languages for the two kinds show that each text follows the setting of its own
    // kind.
    setLanguage(kLangEnglish, kLangRussian);
    EXPECT_EQ(text(rstrSearch), "Search");
    EXPECT_EQ(text(rrstrTotal), "Итого") << "report texts follow the report language";
    EXPECT_EQ(CaseMessageTxt("Да", "Yes"), "Yes");
    setLanguage(kGerman, kGerman);
    EXPECT_EQ(text(rstrSearch), "Suche");
    // This German comes from the Report phrase; the Application phrase for the same Russian word
    // would have given "Summe (Anwendung)".
    EXPECT_EQ(text(rrstrTotal), "Summe");
    EXPECT_EQ(text(rstrPrinter), "?Принтер");
    EXPECT_EQ(format(rstr_fmtmsg_FileIsNotFound, {"a.ini"}), "?Файл \"a.ini\" не найден")
        << "translations with other placeholders are ignored";
}

// Arguments are checked whatever the language, even in German, where the marked Russian pattern is
// used. One argument is too few, and two numbers do not fit placeholders that expect strings.
TEST_F(Languages, FormatWithWrongArgumentsFailsInEveryLanguage) {
    for (int language : {kLangRussian, kLangEnglish, kGerman}) {
        setLanguage(language, language);
        EXPECT_THROW(format(rstr_fmtmsg_EnableValueRange, {"1"}), core::InternalError);
        EXPECT_THROW(format(rstr_fmtmsg_EnableValueRange, {1, 2}), core::InternalError);
        EXPECT_NO_THROW(format(rstr_fmtmsg_EnableValueRange, {"1", "2"}));
    }
    setLanguage(kLangEnglish, kLangEnglish);
    EXPECT_EQ(format(rstr_fmtmsg_EnableValueRange, {"1", "9"}), "The value must lie between 1 and 9");
}

TEST_F(Languages, LanguagesModuleOperations) {
    TLanguagesDM& dm = *GetComLanguages();
    setLanguage(kGerman, kLangEnglish);
    EXPECT_EQ(dm.GET_USER_APL_LANG_ID(), kGerman);
    EXPECT_EQ(dm.GET_USER_REP_LANG_ID(), kLangEnglish);

    // The same word takes two routes: as a report text it becomes the built-in English, since the
    // book has no English for it, and as an application text it becomes the book's German.
    std::string s = "Итого";
    dm.RESOURCE_REP_TXT(s);
    EXPECT_EQ(s, "Total");
    s = "Итого";
    dm.RESOURCE_APL_TXT(s);
    EXPECT_EQ(s, "Summe (Anwendung)");
    // These lookups empty the string when they find nothing, where TranslateAplText would return
    // the text with a "?" mark.
    s = "Неизвестно";
    dm.RESOURCE_APL_TXT(s);
    EXPECT_EQ(s, "") << "no translation: empty";

    EXPECT_EQ(dm.GET_RESOURCE_APL_TXT("Клиенты"), "Kunden");
    // English is answered here although the application language is German at this point.
    EXPECT_EQ(dm.GET_RESOURCE_APL_EN_TXT("Клиенты"), "Clients");
    EXPECT_EQ(dm.GET_RESOURCE_APL_TXT_OF_FIELD("R_STATE_NOT_LOADED", false, "не загружен"),
              "nicht geladen");
    // The last argument is the default, returned unchanged and without a mark when the key is
    // unknown.
    EXPECT_EQ(dm.GET_RESOURCE_APL_TXT_OF_FIELD("R_UNKNOWN", false, "по умолчанию"),
              "по умолчанию");
    setLanguage(kLangEnglish, kLangEnglish);
    // A catalogue name also works as a key and reaches the built-in English form.
    EXPECT_EQ(dm.GET_RESOURCE_APL_TXT_OF_FIELD("rstrPrinter", false, "x"), "Printer");

    setLanguage(0, 0);
    EXPECT_FALSE(dm.IsNecessaryAplTrans()) << "a user without a language sees the designed texts";
    EXPECT_FALSE(dm.IsNecessaryRepTrans());
}

// The module remembers the texts it has produced so as not to translate them again. That memory
// belongs to one language and has to be dropped when the language changes.
TEST_F(Languages, ChangingTheLanguageForgetsTheTextsTranslatedBefore) {
    setLanguage(kLangEnglish, kLangEnglish);
    EXPECT_EQ(tr("Клиенты"), "Clients");
    EXPECT_TRUE(GetComLanguages()->isTranslated("Clients"));
    setLanguage(kGerman, kGerman);
    EXPECT_FALSE(GetComLanguages()->isTranslated("Clients"));
    EXPECT_EQ(tr("Клиенты"), "Kunden");
}
