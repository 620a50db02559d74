/*
 * Reads and writes the launcher's settings in Console.ini and picks the language file its texts
 * come from. Getters ask the INI object on each call, while setters hand their write to stored,
 * which keeps a file that cannot be written from ending the run. ApplyLanguage turns a language id
 * into a file under Res and keeps it in langFile_; ConsoleText then looks texts up there and falls
 * back to the caller's default. GetConsoleCaption builds on ConsoleText, so ApplyLanguage has to
 * run before a caption from the language file can appear.
 */
#include "settings/ConsoleConfig.h"

#include "core/Error.h"

namespace settings {
namespace {

// Section names in Console.ini; after a change here the values already stored under the old name
// read as missing.
constexpr const char* CONNECTION = "CONNECTION";
constexpr const char* SCHEMES = "SCHEMES";
constexpr const char* FORM = "FORM";
constexpr const char* START = "START";

// The server the launcher offers before a first connection stores the one the user chose.
constexpr const char* defaultServer = "TESSARON";

// Puts the path in place of the first "%s" by plain text replacement, so a percent sign in the
// path has no effect. A pattern without "%s" comes back unchanged, without the path.
std::string formatPath(std::string_view pattern, const std::string& path) {
    std::string out(pattern);
    if (const auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, path);
    return out;
}

// A comma list whose items may be quoted (a doubled quote inside stands for one), as help
// texts are kept in the language files. Unlike core::CommaTextToList, a blank does not end an
// item: each item is a line of the help text.
std::vector<std::string> splitCommaText(std::string_view text) {
    // For example, "a ""b""", c d gives two items: a "b" and c d.
    std::vector<std::string> items;
    std::size_t i = 0;
    // The bound includes text.size(), so an empty text yields one empty item and a trailing comma
    // an empty last one: a, gives "a" and "".
    while (i <= text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::string item;
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    // Past the closing quote; whatever stands between it and the next comma is
                    // dropped.
                    ++i;
                    break;
                }
                item += text[i++];
            }
            while (i < text.size() && text[i] != ',') ++i;
        } else {
            const auto comma = text.find(',', i);
            const auto end = comma == std::string_view::npos ? text.size() : comma;
            item = std::string(text.substr(i, end - i));
            while (!item.empty() && item.back() == ' ') item.pop_back();
            i = end;
        }
        items.push_back(std::move(item));
        if (i >= text.size()) break;
        ++i;  // the comma
    }
    return items;
}

}  // namespace

ConsoleConfig::ConsoleConfig(const std::filesystem::path& configFolder,
                             std::filesystem::path programFolder,
                             std::function<void(const std::string&)> warn)
    : console_(configFolder / "Console.ini",
               ini::IniFile::Access::Private),  // the server, the user
      programFolder_(std::move(programFolder)),
      warn_(std::move(warn)) {}

ConsoleConfig::~ConsoleConfig() = default;

void ConsoleConfig::onWriteFailure(std::function<void(const std::filesystem::path&)> handler) {
    writeFailure_ = std::move(handler);
}

// Runs one write and absorbs a core::Error of category File; other errors go on to the caller. The
// setter then returns normally, so its caller cannot tell that the value was lost.
template <class Write>
void ConsoleConfig::stored(Write&& write) {
    try {
        write();
    } catch (const core::Error& e) {
        if (e.category() != core::ErrorCategory::File) throw;
        // A read-only Console.ini loses the value, never the run; it is told once.
        if (writeFailureTold_ || !writeFailure_) return;
        // Set before the call, so a handler that itself stores a setting and fails again is not
        // entered a second time. While no handler is registered the flag stays clear, and one
        // registered later is still told of the next failure.
        writeFailureTold_ = true;
        writeFailure_(console_.path());
    }
}

bool ConsoleConfig::storeInReg() const { return console_.readBool(CONNECTION, "StoreInReg", false); }
std::string ConsoleConfig::server() const {
    return console_.readString(CONNECTION, "server", defaultServer);
}
void ConsoleConfig::setServer(const std::string& value) {
    stored([&] { console_.writeString(CONNECTION, "server", value); });
}
std::string ConsoleConfig::user() const {
    return console_.readString(CONNECTION, "user", "");
}
void ConsoleConfig::setUser(const std::string& value) {
    stored([&] { console_.writeString(CONNECTION, "user", value); });
}
int ConsoleConfig::home() const { return console_.readInteger(CONNECTION, "home", 0); }
void ConsoleConfig::setHome(int value) {
    stored([&] { console_.writeInteger(CONNECTION, "home", value); });
}
bool ConsoleConfig::useOci7() const { return console_.readBool(CONNECTION, "useoci7", false); }
bool ConsoleConfig::encode() const { return console_.readBool(CONNECTION, "encode", false); }

// The default name is returned even when writing it fails, so a read-only file still gives the
// caller a scheme.
std::string ConsoleConfig::GetActiveScheme() {
    for (const auto& name : console_.keys(SCHEMES)) {
        if (console_.readBool(SCHEMES, name, false)) return name;
    }
    SetActiveScheme(DefaultScheme);
    return DefaultScheme;
}

// Clears the listed schemes first and sets the wanted one last, because it may be among them: with
// A on and B off, choosing B writes A off, B off, then B on. A name not yet listed is added by the
// last write.
void ConsoleConfig::SetActiveScheme(const std::string& name) {
    for (const auto& other : console_.keys(SCHEMES))
        stored([&] { console_.writeBool(SCHEMES, other, false); });
    stored([&] { console_.writeBool(SCHEMES, name, true); });
}

// Adding a scheme as active does not clear the others, and GetActiveScheme still takes the first
// true key in the file; SetActiveScheme is the way to switch.
void ConsoleConfig::AddScheme(const std::string& name, bool active) {
    if (name.empty()) {
        throw core::Error(core::ErrorCategory::Input, "The scheme name must not be empty.",
                          "ConsoleConfig.AddScheme: empty name");
    }
    stored([&] { console_.writeBool(SCHEMES, name, active); });
}

std::vector<std::string> ConsoleConfig::GetSchemes() const { return console_.keys(SCHEMES); }
void ConsoleConfig::DeleteScheme(const std::string& name) {
    stored([&] { console_.deleteKey(SCHEMES, name); });
}

std::string ConsoleConfig::langReferenceCaption() const {
    return console_.readString("LANG_REFERENCE", "CAPTION", "");
}
std::string ConsoleConfig::formCaption() const { return console_.readString(FORM, "CAPTION", ""); }
bool ConsoleConfig::hideMinimized() const { return console_.readBool(FORM, "HideMinimized", true); }
void ConsoleConfig::setHideMinimized(bool value) {
    stored([&] { console_.writeBool(FORM, "HideMinimized", value); });
}
bool ConsoleConfig::miniTB() const { return console_.readBool(FORM, "MiniTB", true); }
void ConsoleConfig::setMiniTB(bool value) {
    stored([&] { console_.writeBool(FORM, "MiniTB", value); });
}
bool ConsoleConfig::createSeps() const { return console_.readBool(FORM, "CreateSeps", true); }
void ConsoleConfig::setCreateSeps(bool value) {
    stored([&] { console_.writeBool(FORM, "CreateSeps", value); });
}
bool ConsoleConfig::formTop() const { return console_.readBool(FORM, "FormTop", false); }
void ConsoleConfig::setFormTop(bool value) {
    stored([&] { console_.writeBool(FORM, "FormTop", value); });
}
bool ConsoleConfig::viewLogo() const { return console_.readBool(FORM, "ViewLogo", false); }
void ConsoleConfig::setViewLogo(bool value) {
    stored([&] { console_.writeBool(FORM, "ViewLogo", value); });
}
std::string ConsoleConfig::activeIcon() const {
    return console_.readString(FORM, "ActiveIcon", "ConsoleIcon.ico");
}

int ConsoleConfig::langId() const { return console_.readInteger(START, "LangID", RussianLangId); }
void ConsoleConfig::setLangId(int value) {
    stored([&] { console_.writeInteger(START, "LangID", value); });
}

// The empty default given to ConsoleText makes a missing text come back empty, so a reference that
// leads nowhere falls through to the next source instead of showing a blank title.
std::string ConsoleConfig::GetConsoleCaption(const std::string& defaultCaption) const {
    if (const std::string ref = langReferenceCaption(); !ref.empty()) {
        if (std::string text = ConsoleText(ref, "words", ""); !text.empty()) return text;
    }
    if (std::string caption = formCaption(); !caption.empty()) return caption;
    return defaultCaption;
}

void ConsoleConfig::WriteBackLanguage(int userLangId) {
    if (userLangId > 0) {
        setLangId(userLangId);
    } else {
        stored([&] { console_.deleteKey(START, "LangID"); });
    }
}

// langName goes in as the fallback file name for an id that Langs.ini does not list, and comes out
// as the name chosen. A currentId of "-1" means there is no earlier language to keep. The stored
// LangID is read here but not written.
std::string ConsoleConfig::ApplyLanguage(const std::string& currentId,
                                         const std::string& candidateId, std::string& langName) {
    int id;
    std::string name;
    if (candidateId == "-1") {
        id = langId();
        name = "Ru";
    } else {
        // An id that is not a number counts as 25.
        id = int(ini::IniFile::parseInteger(candidateId).value_or(RussianLangId));
        name = langName;
    }
    // The text is looked up at the moment of the warning, so it comes from the language file
    // loaded before this call, if there is one.
    const auto warnMissing = [&](const std::filesystem::path& path) {
        if (!warn_) return;
        warn_(formatPath(ConsoleText("rstr_fmtmsg_FileIsNotFound", "message",
                                     LangText("Файл \"%s\" не найден", "\"%s\" file is not found")),
                         path.string()));
    };
    const auto res = programFolder_ / "Res";
    const auto langsPath = res / "Langs.ini";
    if (std::filesystem::exists(langsPath)) {
        name = ini::IniFile(langsPath).readString("LANGS", std::to_string(id), name);
    } else {
        warnMissing(langsPath);
        // An earlier language stays in use, with langFile_ and langName as they were. Otherwise
        // the search goes on with Ru.ini.
        if (currentId != "-1") return currentId;
        name = "Ru";
    }
    const auto filePath = res / (name + ".ini");
    if (std::filesystem::exists(filePath)) {
        // Replaced only once the new file is known to exist, so the branches for a missing file
        // can still keep the earlier texts.
        langFile_ = std::make_unique<ini::IniFile>(filePath);
        langName = name;
        // Without Langs.ini the id may be 9 while the file loaded is Ru.ini; the name decides
        // then, and the result is 25.
        return name == "Ru" ? std::to_string(RussianLangId) : std::to_string(id);
    }
    // English has built-in forms of every launcher text: without its file they serve, and
    // nothing needs saying.
    if (id == EnglishLangId) {
        // Dropping the file makes ConsoleText return its callers' defaults; keeping it would show
        // the previous language under the English id.
        langFile_.reset();
        langName = name;
        return std::to_string(EnglishLangId);
    }
    if (id != RussianLangId) warnMissing(filePath);
    // With no earlier language to keep, the result is Russian although no file was loaded for it.
    if (currentId != "-1") return currentId;
    langName = "Ru";
    return std::to_string(RussianLangId);
}

// Goes by the stored id, not by the loaded file. ApplyLanguage does not store an id, so choosing a
// language there does not by itself change which text this returns.
std::string ConsoleConfig::LangText(std::string_view russian, std::string_view english) const {
    return std::string(langId() == RussianLangId ? russian : english);
}

std::string ConsoleConfig::ConsoleText(std::string_view key, std::string_view kind,
                                       std::string_view defaultText) const {
    if (!langFile_) return std::string(defaultText);
    const char* section = kind == "help"      ? "WRD_HELP"
                          : kind == "message" ? "WRD_MESSAGE"
                                              : "WRD_WORDS";
    std::string text = langFile_->readString(section, key, defaultText);
    if (kind == "help" && text.find_first_not_of(" \t") != std::string::npos) {
        std::string joined;
        for (const auto& line : splitCommaText(text)) {
            // The break goes in front of an item once there is some text, so leading empty items
            // add no blank lines but inner ones do: a,,b gives a, an empty line and b.
            if (!joined.empty()) joined += "\n";
            joined += line;
        }
        text = joined;
    }
    // Tested after the split, since a help text of just commas joins to nothing and must give the
    // default too.
    return text.empty() ? std::string(defaultText) : text;
}

}  // namespace settings
