#pragma once

#include "settings/settings_export.h"

#include "ini/IniFile.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// Console.ini, the launcher's local configuration (connection, schemes, caption, form
// switches, start-up language), and the launcher's own language files: Res/Langs.ini maps a
// language id to a file Res/<name>.ini with the sections WRD_MESSAGE, WRD_HELP and WRD_WORDS.
// Every read and write goes to the file at once; a missing key reads as its default and a
// missing Console.ini is created by the first write.
//
//   settings::ConsoleConfig console(folders.local, folders.program);
//   std::string scheme = console.GetActiveScheme();   // "TESSARON5" on a fresh file
//   std::string title = console.ConsoleText("rstrParameters", "words",
//                                           console.LangText("Параметры", "Parameters"));
class SETTINGS_EXPORT ConsoleConfig {
public:
    static constexpr const char* DefaultScheme = "TESSARON5";
    static constexpr int RussianLangId = 25;
    static constexpr int EnglishLangId = 9;

    // Console.ini in configFolder; Res/ (shipped with the program) in programFolder.
    // `warn` shows a warning box without caption; by default nothing is shown.
    ConsoleConfig(const std::filesystem::path& configFolder, std::filesystem::path programFolder,
                  std::function<void(const std::string& message)> warn = {});
    ~ConsoleConfig();

    ini::IniFile& file() { return console_; }
    // Called once per run when Console.ini cannot be written, with its path; the value is not
    // stored and the run goes on. Without a handler nothing is shown.
    void onWriteFailure(std::function<void(const std::filesystem::path& file)> handler);

    // [CONNECTION]
    bool storeInReg() const;
    std::string server() const;
    void setServer(const std::string& value);
    std::string user() const;  // the last user who logged in; empty at first
    void setUser(const std::string& value);
    int home() const;
    void setHome(int value);
    bool useOci7() const;
    bool encode() const;

    // [SCHEMES]: the first key in file order that is true is the active scheme; without one
    // "TESSARON5" becomes the active scheme (and is written).
    std::string GetActiveScheme();
    // Makes Name the only active scheme.
    void SetActiveScheme(const std::string& name);
    // Throws core::Error (Input) for an empty name.
    void AddScheme(const std::string& name, bool active);
    std::vector<std::string> GetSchemes() const;
    void DeleteScheme(const std::string& name);

    // [LANG_REFERENCE] CAPTION, [FORM] ...
    std::string langReferenceCaption() const;
    std::string formCaption() const;
    bool hideMinimized() const;
    void setHideMinimized(bool value);
    bool miniTB() const;
    void setMiniTB(bool value);
    bool createSeps() const;
    void setCreateSeps(bool value);
    bool formTop() const;
    void setFormTop(bool value);
    bool viewLogo() const;
    void setViewLogo(bool value);
    std::string activeIcon() const;  // a file name inside the program's Data folder

    // [START] LangID: 25 when absent or no number.
    int langId() const;
    void setLangId(int value);

    // The caption: the language file's text named by [LANG_REFERENCE] CAPTION, else
    // [FORM] CAPTION, else defaultCaption.
    std::string GetConsoleCaption(const std::string& defaultCaption) const;
    // The end of a run that logged in: a user language id above 0 is stored, otherwise the
    // key is removed so that the next start uses the built-in Russian.
    void WriteBackLanguage(int userLangId);

    // Chooses the language file; returns the new language id text ("25" for the built-in
    // Russian) and sets langName to the file's name. candidateId "-1" means the stored id.
    std::string ApplyLanguage(const std::string& currentId, const std::string& candidateId,
                              std::string& langName);
    bool hasLanguageFile() const { return langFile_ != nullptr; }
    // Russian when the stored [START] LangID is 25 (it is read on every call), else English.
    std::string LangText(std::string_view russian, std::string_view english) const;
    // The text Key of the language file in the section of Kind ("message", "help", else
    // words); a help text is a comma list returned as lines. Default without a language file
    // or when the result is empty.
    std::string ConsoleText(std::string_view key, std::string_view kind,
                            std::string_view defaultText) const;

private:
    template <class Write>
    void stored(Write&& write);

    mutable ini::IniFile console_;
    std::filesystem::path programFolder_;
    std::function<void(const std::string&)> warn_;
    std::unique_ptr<ini::IniFile> langFile_;
    std::function<void(const std::filesystem::path&)> writeFailure_;
    bool writeFailureTold_ = false;
};

}  // namespace settings
