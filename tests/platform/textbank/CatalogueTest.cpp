/*
 * Checks the bilingual text tables and the formatter that fills their placeholders. Every table
 * entry is walked so that its Russian and English forms accept the same arguments, and small
 * pattern cases pin down what the formatter accepts and rejects. The start-up language and the
 * translator held by core::Texts are shared by the whole process, so the test that changes them
 * puts them back before it ends. The launcher's numbered texts are tested on an object of their
 * own, from Russian through translation and back.
 */
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LauncherResources.h"
#include "textbank/LauncherTexts.h"
#include "textbank/TextCatalogue.h"
#include "textbank/TextFormat.h"

#include "core/Error.h"
#include "core/Texts.h"

#include <gtest/gtest.h>

#include <set>

using namespace textbank;

// A pattern that cannot be parsed yields nullopt from placeholdersOf, which equals no declared
// string, so a malformed form fails here as surely as a form with different placeholders.
TEST(TextCatalogue, EveryFormOfEveryTextHasTheDeclaredPlaceholders) {
    std::set<std::string_view> names;
    // An empty catalogue would let the loop below pass without checking anything.
    ASSERT_FALSE(TextCatalogue::all().empty());
    for (const NamedText* t : TextCatalogue::all()) {
        SCOPED_TRACE(std::string(t->name));
        EXPECT_TRUE(names.insert(t->name).second) << "duplicate name";
        // The two prefixes exclude each other, because a name starting with "rrstr" does not start
        // with "rstr". The name alone therefore tells which kind a text has.
        EXPECT_TRUE(t->name.starts_with(t->kind == TextKind::Report ? "rrstr" : "rstr"));
        EXPECT_EQ(placeholdersOf(t->russian), std::string(t->placeholders));
        EXPECT_EQ(placeholdersOf(t->english), std::string(t->placeholders));
        EXPECT_TRUE(RusCharExists(t->russian));
        EXPECT_FALSE(t->english.empty());
    }
}

TEST(TextCatalogue, LauncherTextsHaveUniqueKeysAndTheirDeclaredPlaceholders) {
    std::set<std::string_view> keys;
    ASSERT_FALSE(launcherTexts().empty());
    for (const LauncherText* t : launcherTexts()) {
        SCOPED_TRACE(std::string(t->key));
        EXPECT_TRUE(keys.insert(t->key).second) << "duplicate key";
        EXPECT_TRUE(t->kind == "words" || t->kind == "message" || t->kind == "help");
        EXPECT_EQ(placeholdersOf(t->russian), std::string(t->placeholders));
        EXPECT_EQ(placeholdersOf(t->english), std::string(t->placeholders));
        EXPECT_TRUE(RusCharExists(t->russian));
        // The English form must be free of Russian letters, a stricter rule than the named texts
        // above have to meet, where it only must not be empty.
        EXPECT_FALSE(RusCharExists(t->english));
    }
}

// The lowest layer's own texts come from the catalogue once it is loaded, in the user's language;
// the forms core keeps for programs without it are the catalogue's.
TEST(TextCatalogue, AnswersTheTextsOfTheLowestLayer) {
    using namespace core::textid;
    // This pass asks through the translator that is in place when the test starts, so changing the
    // start-up language is enough to change the answers.
    for (const int language : {kLangRussian, kLangEnglish}) {
        SetStartupLanguage(language);
        for (const std::string_view name :
             {kAll, kConfirmation, kError, kNotification, kExecutionIsAbort, kNeedDataByField,
              kNoFileOpener, kNoProgramForFile}) {
            const NamedText* named = TextCatalogue::findByName(name);
            // ASSERT stops the test before the pointer is used. The second pass reads the same
            // names and can therefore do without the check.
            ASSERT_NE(named, nullptr) << name;
            EXPECT_EQ(core::Texts::text(name),
                      language == kLangRussian ? named->russian : named->english)
                << name;
        }
    }
    // The start-up language outlives this test, so it goes back to Russian.
    SetStartupLanguage(kLangRussian);

    // Without the catalogue, core's own forms stand in: they are the catalogue's.
    core::Texts::setTranslator({});
    for (const auto language : {core::Language::Russian, core::Language::English}) {
        core::Texts::setLanguage(language);
        for (const std::string_view name :
             {kAll, kConfirmation, kError, kNotification, kExecutionIsAbort, kNeedDataByField,
              kNoFileOpener, kNoProgramForFile}) {
            const NamedText* named = TextCatalogue::findByName(name);
            EXPECT_EQ(core::Texts::text(name),
                      language == core::Language::Russian ? named->russian : named->english)
                << name;
        }
    }
    core::Texts::setLanguage(core::Language::Russian);
    // The translator was emptied above, so an equivalent one is installed again for whatever runs
    // later in the process. For a name outside the catalogue it returns nullopt, which keeps "no
    // such text" apart from an empty text.
    core::Texts::setTranslator([](std::string_view name) -> std::optional<std::string> {
        if (const NamedText* named = TextCatalogue::findByName(name)) return text(*named);
        return std::nullopt;
    });
}

// Lookups return the address of the global text object, so identity is compared and not content.
// Names are case-sensitive, and a search by Russian wording stays within one kind: "Поиск" is an
// application text and is not found among report texts.
TEST(TextCatalogue, FindsByNameAndByRussianForm) {
    EXPECT_EQ(TextCatalogue::findByName("rstrSearch"), &rstrSearch);
    EXPECT_EQ(TextCatalogue::findByName("rstrsearch"), nullptr);
    EXPECT_EQ(TextCatalogue::findByRussian(TextKind::Application, "Поиск"), &rstrSearch);
    EXPECT_EQ(TextCatalogue::findByRussian(TextKind::Report, "Поиск"), nullptr);
}

TEST(TextFormat, FormatsWellFormedPatterns) {
    struct Case {
        const char* pattern;
        std::initializer_list<FormatArg> args;
        const char* expected;
    };
    // In the third case %% prints one percent sign and takes no argument, %5d pads 42 on the left
    // to five characters, %-4s pads "ab" on the right to four, and %x writes 255 as upper-case FF.
    // %S behaves like %s here.
    const Case cases[] = {
        {"Каталог \"%s\" не создан", {"/tmp/x"}, "Каталог \"/tmp/x\" не создан"},
        {"%d из %d", {3, 10}, "3 из 10"},
        {"100%% [%5d] [%-4s] %x", {42, "ab", 255}, "100% [   42] [ab  ] FF"},
        {"%S", {"upper letter"}, "upper letter"},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatChecked(c.pattern, c.args), c.expected) << c.pattern;
}

// Too few arguments, too many, and the wrong type in either direction all throw; nothing is
// converted silently. A percent sign meant as text has to be doubled, so "50% off" and a lone "%"
// are refused even with no arguments.
TEST(TextFormat, WrongArgumentsAreProgrammingErrors) {
    EXPECT_THROW(formatChecked("%s и %s", {"one"}), core::InternalError);
    EXPECT_THROW(formatChecked("%s", {"one", "two"}), core::InternalError);
    EXPECT_THROW(formatChecked("%d", {"text"}), core::InternalError);
    EXPECT_THROW(formatChecked("%s", {5}), core::InternalError);
    EXPECT_THROW(formatChecked("50% off", {}), core::InternalError);
    EXPECT_THROW(formatChecked("%", {}), core::InternalError);
    // A precision or a floating-point conversion is outside the supported set. The answer is
    // nullopt and not an exception, so a caller can examine a pattern without a try block.
    EXPECT_EQ(placeholdersOf("%.2f"), std::nullopt);
    // The throw itself is proved above; this block looks at the message, which must start with the
    // name of the function that failed.
    try {
        formatChecked("%d", {"x"});
    } catch (const core::InternalError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("textbank.formatChecked: ")) << e.what();
    }
}
// Index 45 is valid and 46 already throws. Texts come back as raw patterns, so text 0 still
// contains its %s.
TEST(LauncherTexts, RussianUntilTranslatedOnceThenClearedAtTheEnd) {
    LauncherTexts texts;
    EXPECT_EQ(texts.text(0), "Загрузка библиотеки \"%s\" не успешна");
    EXPECT_EQ(texts.text(45), "Конфигурация меню была изменена");
    EXPECT_EQ(LauncherTexts::english(43), "Waiting time expired");
    EXPECT_THROW(texts.text(46), core::InternalError);
    // The callback receives the Russian form and its result is what text() returns from then on. A
    // later translate() has no effect until clear() has brought the Russian forms back.
    texts.translate([](std::string_view ru) { return "T:" + std::string(ru); });
    EXPECT_EQ(texts.text(19), "T:Загрузка списка сервисов");
    texts.translate([](std::string_view) { return std::string("again"); });
    EXPECT_EQ(texts.text(19), "T:Загрузка списка сервисов") << "a second login translates nothing";
    texts.clear();
    EXPECT_FALSE(texts.isTranslated());
    EXPECT_EQ(texts.text(19), "Загрузка списка сервисов");
}

// Both languages share one index, so a caller passes the same argument list whichever form is
// shown. Differing placeholders would make formatting fail in one language only.
TEST(LauncherTexts, TableFormsHaveTheSamePlaceholdersInBothLanguages) {
    for (std::size_t i = 0; i < LauncherTexts::Count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(placeholdersOf(LauncherTexts::russian(i)),
                  placeholdersOf(LauncherTexts::english(i)));
        EXPECT_TRUE(RusCharExists(LauncherTexts::russian(i)));
        EXPECT_FALSE(RusCharExists(LauncherTexts::english(i)));
    }
}
