/*
 * Loads a language from ini files and serves it through the languages module, then checks the
 * texts of the invoice module with and without that module. The files are written into a temporary
 * folder, a provider is made from the list, and it is handed to the module, from which texts are
 * then read by name. The languages module is global, so each test that creates it also frees it.
 */
#include "framework/InvoiceTexts.h"
#include "framework/LanguageFileProvider.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LanguageProvider.h"
#include "textbank/TLanguagesDM.h"
#include "textbank/UserLanguageStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using framework::LanguageFileProvider;

namespace {

// Binary mode keeps the line ends as given. The temporary stream closes at the end of the
// statement, so the file is complete before a provider reads it.
void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(LanguageFileProvider, AddsALanguageThatIsNotBuiltIn) {
    QTemporaryDir dir;
    const std::filesystem::path res = dir.path().toStdString();
    // Each entry names the ini file for a language number, and each is a separate case: 7 is
    // usable, 25 is built in, 34 leads out of the folder and 12 has no file.
    write(res / "Langs.ini", "[LANGS]\n7=De\n25=Ru\n34=../../etc/passwd\n12=Fr\n");
    write(res / "De.ini",
          "[WRD_WORDS]\nrstrSearch=Suche\nrstrPrinter=\n"
          "[WRD_MESSAGE]\nrstr_fmtmsg_FileIsNotFound=Datei \"%s\" nicht gefunden\n"
          "rstr_fmtmsg_FldrNotCrtd=Ordner nicht angelegt\n");

    EXPECT_EQ(LanguageFileProvider::fromLanguageList(res, 25), nullptr) << "Russian is built in";
    EXPECT_EQ(LanguageFileProvider::fromLanguageList(res, 34), nullptr) << "only names beside the list";
    EXPECT_EQ(LanguageFileProvider::fromLanguageList(res, 12), nullptr) << "no Fr.ini";
    EXPECT_EQ(LanguageFileProvider::fromLanguageList(res / "missing", 7), nullptr);
    auto german = LanguageFileProvider::fromLanguageList(res, 7);
    ASSERT_NE(german, nullptr);

    textbank::CreateComLanguages(std::make_unique<textbank::MemoryUserLanguageStore>(7, 7), {german});
    EXPECT_EQ(textbank::text(textbank::rstrSearch), "Suche");
    EXPECT_EQ(textbank::text(textbank::rstrPrinter), "?Принтер") << "an empty value is no text";
    EXPECT_EQ(textbank::format(textbank::rstr_fmtmsg_FileIsNotFound, {"a.xlsx"}),
              "Datei \"a.xlsx\" nicht gefunden");
    // The German text has no place for the folder name, which would be lost. The Russian text is
    // used instead, with the question mark of a missing translation.
    EXPECT_EQ(textbank::format(textbank::rstr_fmtmsg_FldrNotCrtd, {"/x"}), "?Каталог \"/x\" не создан")
        << "a translation without the placeholder is not used";
    EXPECT_EQ(textbank::GetComLanguages()->GET_RESOURCE_APL_TXT_OF_FIELD("rstrSearch", false, "-"),
              "Suche");
    textbank::GetComLanguages()->SET_USER_APL_LANG(textbank::kLangEnglish, 0);
    EXPECT_EQ(textbank::text(textbank::rstrSearch), "Search") << "the file serves its language only";
    textbank::FreeComLanguages();
}

TEST(InvoiceTexts, TranslatedWhenAModuleLoads) {
    EXPECT_EQ(framework::InvoiceTexts::load().year, "год") << "no languages module: Russian";
    auto book = std::make_shared<textbank::PhraseBook>();
    book->addPhrase(textbank::kLangEnglish, textbank::TextKind::Application, "год", "year");
    // Only the application language matters here, so the report language is left at 0.
    textbank::CreateComLanguages(
        std::make_unique<textbank::MemoryUserLanguageStore>(textbank::kLangEnglish, 0), {book});
    const auto texts = framework::InvoiceTexts::load();
    EXPECT_EQ(texts.year, "year");
    EXPECT_EQ(texts.topUps, "Top-ups made") << "unknown to the database: the catalogue's form";
    textbank::FreeComLanguages();
}
