/*
 * Maps each local setting to a section, a key and a default, and reads or writes it in
 * Settings.ini through a few typed helpers. Folder setters share writeFolder, which tidies the
 * text before storing it, while folder getters create the folder they return. Folder defaults form
 * a chain: the load and unload folders fall back to the auto-save folder, that one to the folder
 * of document kind 0, and that to the user's reports folder. The SMTP password takes another path,
 * through the secret store, and the INI file matters to it only while an old scrambled value is
 * still there.
 */
#include "settings/LocalSettings.h"

#include "settings/InvoiceCountrySettings.h"
#include "settings/LegacyPasswordScramble.h"
#include "settings/SecretStore.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <cstdlib>

namespace settings {
namespace {

// These names are part of the file format. After a change to one, values already stored under the
// old name count as missing and the readers return their defaults.
constexpr const char* COM = "COM_SETTINGS";
constexpr const char* DBG = "DBG_SETTINGS";
constexpr const char* MAIL = "E-MAIL";
constexpr const char* EXPORT = "EXPORT_SETTINGS";
constexpr const char* PROPSET = "PROPSET";
constexpr const char* FACT = kFactSection;
// The same section as AutoSaveKinds[0], so the Path and NumCopies of document kind 0 lie beside
// UseData, AddNameToPath and AmntRepName.
constexpr const char* FACT_AUTOSAVE = "FACT_AUTOSAVE";

// Both separators count, so a folder kept as "C:\Docs\" is not given a second one. The test for
// empty must come first, because back() on an empty view is undefined.
bool endsWithSeparator(std::string_view folder) {
    return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

// "/srv/kz" becomes "/srv/kz/" and "/srv/kz/" stays as it is. An empty text becomes "/", the root,
// which is why writeFolder puts its fallback in place before calling this.
std::string withSeparator(std::string folder) {
    if (!endsWithSeparator(folder)) folder += '/';
    return folder;
}

// The folder an empty folder setting stands for. The original wrote the root of the system
// drive ("C:\"); on this platform the user's home folder is the place one may write to.
std::string emptyFolderFallback() {
    // An unset HOME and an empty one are treated alike and give "/". The home folder is returned
    // without a trailing separator; writeFolder adds it.
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

// Gives default folders the same trailing separator that stored ones have, so callers can append a
// file name to either.
std::string folderText(const std::filesystem::path& p) { return withSeparator(p.string()); }

}  // namespace

// The INI paths are built from folders_, not from the parameter, which has been moved from by
// then. This relies on folders_ being declared before settings_ and ziv_ in the class, since
// members are initialised in declaration order.
LocalSettings::LocalSettings(ini::LocalFolders folders, std::shared_ptr<SecretStore> secrets)
    : folders_(std::move(folders)),
      secrets_(std::move(secrets)),
      settings_(folders_.local / "Settings.ini"),
      ziv_(folders_.local / "ziv.ini") {
    // Checks the member, because the parameter is null after the move. GetWrd and SetWrd rely on
    // this and use secrets_ without a test of their own.
    if (!secrets_) throw core::InternalError("LocalSettings.Create", "no secret store");
}

// Settings and secrets end up in different places: the INI files in the local folder of
// LocalFolders::current(), the secrets in secrets.ini in its user folder.
LocalSettings LocalSettings::forCurrentProgram() {
    return LocalSettings(ini::LocalFolders::current(), FileSecretStore::forCurrentUser());
}

bool LocalSettings::SafeForceDirectories(const std::string& folder) {
    if (folder.empty()) return false;
    try {
        // With an error code the filesystem calls report failure without throwing; the catch below
        // is for what can still throw, such as building the path or running out of memory.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // The answer comes from looking at the result, because create_directories also returns
        // false when the folder already exists. A plain file of that name gives false here.
        return std::filesystem::is_directory(folder, ec);
    } catch (...) {
        return false;
    }
}

std::filesystem::path LocalSettings::reportsDefault(const char* subfolder) const {
    // The user's reports folder, which no other user may open, holds the reports unless the
    // settings name another folder.
    const std::filesystem::path folder = folders_.reportFolder();
    // Only the reports folder itself is made here. A subfolder is just named, and the caller
    // creates it afterwards with SafeForceDirectories, inside the folder that is already private.
    ini::LocalFolders::makePrivateFolder(folder);
    return subfolder ? folder / subfolder : folder;
}

std::string LocalSettings::text(const char* section, const char* key, std::string_view def) const {
    return settings_.readString(section, key, def);
}

int LocalSettings::integer(const char* section, const char* key, int def) const {
    return settings_.readInteger(section, key, def);
}

bool LocalSettings::boolean(const char* section, const char* key, bool def) const {
    return settings_.readBool(section, key, def);
}

int LocalSettings::enumeration(const char* section, const char* key, int maxAllowed) const {
    // Only the low byte counts. With maxAllowed 1, a stored 257 gives 1, while 258 gives 2 and so
    // reads as 0; -1 gives 255 and also reads as 0. The setters of these keys write the number
    // unchecked, so a value out of range is stored but reads back as something else.
    const int lowByte = integer(section, key, 0) & 0xFF;
    return lowByte <= maxAllowed ? lowByte : 0;
}

void LocalSettings::writeFolder(const char* section, const char* key, const std::string& folder,
                                const std::string& emptyFallback) {
    // Trimming comes before the test for empty, so a folder of blanks alone also takes the
    // fallback.
    std::string value = core::trim(folder);
    if (value.empty()) value = emptyFallback;
    settings_.writeString(section, key, withSeparator(value));
    // The result is ignored on purpose of the setting: the folder stays stored even when it cannot
    // be created now, and the getter tries again on its next call.
    SafeForceDirectories(value);
}

const char* LocalSettings::kindSection(int kind) {
    // The array's operator[] does not check its index, so this test has to come first. Valid kinds
    // are 0 to 17; 18 throws.
    if (kind < 0 || kind >= int(AutoSaveKinds.size())) {
        throw core::InternalError("LocalSettings.kindSection",
                                  "document kind " + std::to_string(kind) + " out of range");
    }
    return AutoSaveKinds[std::size_t(kind)];
}

// COM_SETTINGS ------------------------------------------------------------------------------

std::string LocalSettings::GetAutoSaveFolder() {
    // The default is an argument and is worked out before the key is looked up. The reports folder
    // and the folder of kind 0 are therefore created even when AutoSaveFolder is set.
    const std::string value = text(COM, "AutoSaveFolder", GetDocAutoSavePath(0));
    SafeForceDirectories(value);
    return value;
}
void LocalSettings::SetAutoSaveFolder(const std::string& folder) {
    // Clearing the folder stores the home folder. It does not bring back the getter's default,
    // which applies only while the key is missing.
    writeFolder(COM, "AutoSaveFolder", folder, emptyFolderFallback());
}

std::string LocalSettings::GetRepTmpltFldr() {
    const std::string value = text(COM, "RepTmpltFldr", folderText(folders_.program / "ReportTemplates"));
    SafeForceDirectories(value);
    return value;
}
void LocalSettings::SetRepTmpltFldr(const std::string& folder) {
    // Here the fallback equals the getter's default, so clearing the folder does lead back to
    // ReportTemplates below the program folder.
    writeFolder(COM, "RepTmpltFldr", folder, folderText(folders_.program / "ReportTemplates"));
}

std::string LocalSettings::GetLoadFolder() {
    // Calling GetAutoSaveFolder for the default also creates that folder, whether or not
    // LoadFolder is set. The separator is added on reading too, for values that were not written
    // by writeFolder.
    const std::string value = withSeparator(text(COM, "LoadFolder", GetAutoSaveFolder()));
    SafeForceDirectories(value);
    return value;
}
void LocalSettings::SetLoadFolder(const std::string& folder) {
    writeFolder(COM, "LoadFolder", folder, emptyFolderFallback());
}

std::string LocalSettings::GetUnLoadFolder() {
    const std::string value = withSeparator(text(COM, "UnLoadFolder", GetAutoSaveFolder()));
    SafeForceDirectories(value);
    return value;
}
void LocalSettings::SetUnLoadFolder(const std::string& folder) {
    writeFolder(COM, "UnLoadFolder", folder, emptyFolderFallback());
}

int LocalSettings::GetDefRepPeriod() const { return enumeration(COM, "DefRepPeriod", 1); }
void LocalSettings::SetDefRepPeriod(int value) { settings_.writeInteger(COM, "DefRepPeriod", value); }
bool LocalSettings::GetStoreSelect() const { return boolean(COM, "StoreSelect", true); }
void LocalSettings::SetStoreSelect(bool value) { settings_.writeBool(COM, "StoreSelect", value); }
bool LocalSettings::GetCurrDay() const { return boolean(COM, "CurrDay", false); }
void LocalSettings::SetCurrDay(bool value) { settings_.writeBool(COM, "CurrDay", value); }
// There is no setter for this key; it changes only through GetSettingsIniFile or in the file
// itself.
bool LocalSettings::GetUseLongNameForFirm() const { return boolean(COM, "UseLongNameForFirm", true); }

std::string LocalSettings::GetRepTempFldr() {
    const std::string value = text(COM, "RepTempFldr", folderText(folders_.local / "ReportTemp"));
    SafeForceDirectories(value);
    return value;
}

// DBG_SETTINGS ------------------------------------------------------------------------------

bool LocalSettings::GetDbgCan() const { return boolean(DBG, "CAN", false); }
bool LocalSettings::GetDbgApply() const { return boolean(DBG, "Apply", false); }
void LocalSettings::SetDbgApply(bool value) { settings_.writeBool(DBG, "Apply", value); }
bool LocalSettings::GetDbgLastPeriod() const { return boolean(DBG, "LastPeriod", false); }
void LocalSettings::SetDbgLastPeriod(bool value) { settings_.writeBool(DBG, "LastPeriod", value); }

// E-MAIL ------------------------------------------------------------------------------------

std::string LocalSettings::GetSendRepFldr() {
    // Building the default makes the reports folder private on every call, even when SendRepFldr
    // is set. "Mail" below it is created only when it is the folder in use.
    const std::string value =
        withSeparator(text(MAIL, "SendRepFldr", reportsDefault("Mail").string()));
    SafeForceDirectories(value);
    return value;
}
void LocalSettings::SetSendRepFldr(const std::string& folder) {
    writeFolder(MAIL, "SendRepFldr", folder, emptyFolderFallback());
}

std::string LocalSettings::GetSrv() const { return text(MAIL, "Srv"); }
void LocalSettings::SetSrv(const std::string& value) { settings_.writeString(MAIL, "Srv", value); }
int LocalSettings::GetPort() const { return integer(MAIL, "Port", 0); }
void LocalSettings::SetPort(int value) { settings_.writeInteger(MAIL, "Port", value); }
std::string LocalSettings::GetUsr() const { return text(MAIL, "Usr"); }
void LocalSettings::SetUsr(const std::string& value) { settings_.writeString(MAIL, "Usr", value); }
bool LocalSettings::GetISPswrd() const { return boolean(MAIL, "ISPswrd", false); }
void LocalSettings::SetISPswrd(bool value) { settings_.writeBool(MAIL, "ISPswrd", value); }
bool LocalSettings::GetMD5() const { return boolean(MAIL, "MD5", false); }
void LocalSettings::SetMD5(bool value) { settings_.writeBool(MAIL, "MD5", value); }

// As an example of the old form, Wrd=9C gives "A": 0x9C is 156, adding 256 - 0x5B = 165 makes 321,
// and its low byte is 65.
std::string LocalSettings::GetWrd() {
    // An old value in the file takes precedence over the secret store, so it must be gone once a
    // newer password is kept there.
    const std::string legacy = text(MAIL, "Wrd");
    // FileSecretStore::load returns nothing both for a missing entry and for one that is not valid
    // hex, so either reads as an empty password.
    if (legacy.empty()) return secrets_->load(WrdSecretName).value_or(std::string());
    // An older installation kept the password scrambled in this file, which anyone who can
    // read the file can undo. Move it to the secret store once; should the store fail, the
    // old value stays where it is so that the password is not lost.
    const std::string plain = LegacyPasswordScramble::recover(legacy);
    try {
        // Storing must come before deleting. If store throws core::Error, the key stays in the
        // file and the next call tries the move again; the caller still gets the password.
        // Exceptions of other types pass through.
        secrets_->store(WrdSecretName, plain);
        settings_.deleteKey(MAIL, "Wrd");
    } catch (const core::Error&) {
    }
    return plain;
}

void LocalSettings::SetWrd(const std::string& plain) {
    if (plain.empty()) {
        secrets_->remove(WrdSecretName);
    } else {
        secrets_->store(WrdSecretName, plain);
    }
    // Left in place, the old key would win in the next GetWrd, which would return the old password
    // and store it over the new one. When the store throws above, this line is not reached and the
    // old value remains.
    if (settings_.valueExists(MAIL, "Wrd")) settings_.deleteKey(MAIL, "Wrd");
}

std::string LocalSettings::GetFrom() const { return text(MAIL, "From"); }
void LocalSettings::SetFrom(const std::string& value) { settings_.writeString(MAIL, "From", value); }
std::string LocalSettings::GetCopy() const { return text(MAIL, "Copy"); }
void LocalSettings::SetCopy(const std::string& value) { settings_.writeString(MAIL, "Copy", value); }
std::string LocalSettings::GetSbct() const { return text(MAIL, "Sbct"); }
void LocalSettings::SetSbct(const std::string& value) { settings_.writeString(MAIL, "Sbct", value); }
// The INI layer encloses a comma text that begins and ends with quotes in one more pair, as
// the body was always stored, and removes that pair when reading.
std::string LocalSettings::GetTxt() const { return text(MAIL, "Txt"); }
void LocalSettings::SetTxt(const std::string& commaText) {
    settings_.writeString(MAIL, "Txt", commaText);
}
bool LocalSettings::GetToPack() const { return boolean(MAIL, "ToPack", true); }
void LocalSettings::SetToPack(bool value) { settings_.writeBool(MAIL, "ToPack", value); }
bool LocalSettings::GetRecyClear() const { return boolean(MAIL, "RecyClear", true); }
void LocalSettings::SetRecyClear(bool value) { settings_.writeBool(MAIL, "RecyClear", value); }
// This and the other numbers of the section are not range-checked: zero or a negative number in
// the file reaches the caller as it is.
int LocalSettings::GetSendErrorTimeOut() const { return integer(MAIL, "SendErrorTimeOut", 30); }
void LocalSettings::SetSendErrorTimeOut(int value) {
    settings_.writeInteger(MAIL, "SendErrorTimeOut", value);
}
int LocalSettings::GetSendErrorCount() const { return integer(MAIL, "SendErrorCount", 3); }
void LocalSettings::SetSendErrorCount(int value) {
    settings_.writeInteger(MAIL, "SendErrorCount", value);
}
int LocalSettings::GetLettersCount() const { return integer(MAIL, "LettersCount", 1); }
void LocalSettings::SetLettersCount(int value) { settings_.writeInteger(MAIL, "LettersCount", value); }
std::string LocalSettings::GetPlainPasswordHosts() const {
    return text(MAIL, "PlainPasswordHosts");
}
void LocalSettings::SetPlainPasswordHosts(const std::string& commaText) {
    settings_.writeString(MAIL, "PlainPasswordHosts", commaText);
}
std::string LocalSettings::GetSmtpCAFile() const {
    return text(MAIL, "SmtpCAFile");
}
void LocalSettings::SetSmtpCAFile(const std::string& file) {
    settings_.writeString(MAIL, "SmtpCAFile", file);
}
int LocalSettings::GetSessionInterval() const { return integer(MAIL, "SessionInterval", 0); }
void LocalSettings::SetSessionInterval(int value) {
    settings_.writeInteger(MAIL, "SessionInterval", value);
}

// EXPORT_SETTINGS, PROPSET ------------------------------------------------------------------

int LocalSettings::GetExport_Type() const { return integer(EXPORT, "Export_Type", 0); }
// Unlike the enumeration settings, the number is kept and read back whole, since everything but 0
// has the same meaning.
void LocalSettings::SetExport_Type(int value) { settings_.writeInteger(EXPORT, "Export_Type", value); }
std::string LocalSettings::GetPsVal() const { return text(PROPSET, "psVal"); }
void LocalSettings::SetPsVal(const std::string& value) { settings_.writeString(PROPSET, "psVal", value); }
std::string LocalSettings::GetCmbBox() const { return text(PROPSET, "CmbBox"); }
void LocalSettings::SetCmbBox(const std::string& value) {
    settings_.writeString(PROPSET, "CmbBox", value);
}

// Document kinds ----------------------------------------------------------------------------

std::string LocalSettings::GetDocAutoSavePath(int kind) {
    // Looking up the section first means that a bad kind throws before any folder is created.
    const char* section = kindSection(kind);
    // The empty braces make a null subfolder, so every kind without a Path of its own shares the
    // reports folder itself.
    const std::string value = withSeparator(text(section, "Path", reportsDefault({}).string()));
    SafeForceDirectories(value);
    return value;
}
void LocalSettings::SetDocAutoSavePath(int kind, const std::string& folder) {
    writeFolder(kindSection(kind), "Path", folder, emptyFolderFallback());
}
int LocalSettings::GetNumCopies(int kind) const { return integer(kindSection(kind), "NumCopies", 1); }
void LocalSettings::SetNumCopies(int kind, int copies) {
    settings_.writeInteger(kindSection(kind), "NumCopies", copies);
}

// FACT_AUTOSAVE -----------------------------------------------------------------------------

bool LocalSettings::GetUseData() const { return boolean(FACT_AUTOSAVE, "UseData", true); }
void LocalSettings::SetUseData(bool value) { settings_.writeBool(FACT_AUTOSAVE, "UseData", value); }
bool LocalSettings::GetAddNameToPath() const { return boolean(FACT_AUTOSAVE, "AddNameToPath", false); }
void LocalSettings::SetAddNameToPath(bool value) {
    settings_.writeBool(FACT_AUTOSAVE, "AddNameToPath", value);
}
int LocalSettings::GetAmntRepName() const { return enumeration(FACT_AUTOSAVE, "AmntRepName", 1); }
void LocalSettings::SetAmntRepName(int value) {
    settings_.writeInteger(FACT_AUTOSAVE, "AmntRepName", value);
}

// FACT_SETTINGS -----------------------------------------------------------------------------

#define FACT_BOOL(Name, Key, Default)                                                      \
    bool LocalSettings::Get##Name() const { return boolean(FACT, Key, Default); }          \
    void LocalSettings::Set##Name(bool value) { settings_.writeBool(FACT, Key, value); }
// Name is pasted into the method names while Key is the text in the file, so a method can be
// renamed without losing stored values. Numbers are passed on without the limits that enumeration
// sets.
#define FACT_INT(Name, Key, Default)                                                       \
    int LocalSettings::Get##Name() const { return integer(FACT, Key, Default); }           \
    void LocalSettings::Set##Name(int value) { settings_.writeInteger(FACT, Key, value); }
// Takes no default: a missing key reads as an empty text and cannot be told from one stored empty.
#define FACT_TEXT(Name, Key)                                                               \
    std::string LocalSettings::Get##Name() const { return text(FACT, Key); }               \
    void LocalSettings::Set##Name(const std::string& value) {                              \
        settings_.writeString(FACT, Key, value);                                           \
    }

// This line defines GetDivideClient, with 0 for a missing key, and SetDivideClient. Each entry
// needs both methods declared in the class with matching types, or it does not compile.
FACT_INT(DivideClient, "DivideClient", 0)
FACT_BOOL(PrintDogovorNumber, "PrintDogovorNumber", false)
FACT_BOOL(PrintContractType, "PrintContractType", false)
FACT_BOOL(PrintNumberPact, "PrintNumberPact", false)
FACT_BOOL(SplitGoods, "SplitGoods", false)
FACT_BOOL(UseOtherClientForBuyer, "UseOtherClientForBuyer", false)
FACT_BOOL(ShowHolder, "ShowHolder", false)
FACT_BOOL(CheckAct_NotOnlyAccount, "CheckAct_NotOnlyAccount", true)
FACT_BOOL(CheckAct_UseCorr, "CheckAct_UseCorr", true)
FACT_INT(CheckAct_Service, "CheckAct_Service", 0)
FACT_BOOL(CheckAct_UseBadOP, "CheckAct_UseBadOP", false)
FACT_BOOL(CheckAct_UseFCRest, "CheckAct_UseFCRest", false)
FACT_BOOL(CheckAct_UseRepGSM, "CheckAct_UseRepGSM", false)
FACT_TEXT(FieldVal, "FieldVal")
FACT_BOOL(UseSuffics, "UseSuffics", false)
FACT_TEXT(Suffics, "Suffics")
FACT_BOOL(UsePrefix, "UsePrefix", false)
FACT_TEXT(Prefix, "Prefix")
FACT_INT(Precision, "Precision", 2)
FACT_TEXT(NaklGoodsResolverTitle, "NaklGoodsResolverTitle")
FACT_TEXT(NaklGoodsResolverName, "NaklGoodsResolverName")
FACT_TEXT(NaklGoodsReleasorTitle, "NaklGoodsReleasorTitle")
FACT_TEXT(NaklGoodsReleasorName, "NaklGoodsReleasorName")
FACT_TEXT(PlaceCounting, "PlaceCounting")
FACT_BOOL(cnfPaymentOnlyToEnd, "cnfPaymentOnlyToEnd", false)
FACT_BOOL(CommisEnabled, "CommisEnabled", false)
FACT_BOOL(CommisENumber, "CommisENumber", false)
FACT_TEXT(CommisManagerFIO, "CommisManagerFIO")
FACT_TEXT(CommisManagerProxy, "CommisManagerProxy")
FACT_TEXT(CommisBuhFIO, "CommisBuhFIO")
FACT_TEXT(CommisBuhProxy, "CommisBuhProxy")
FACT_TEXT(CommisSellerName, "CommisSellerName")
FACT_TEXT(CommisSellerAdr, "CommisSellerAdr")
FACT_TEXT(CommisSellerINN, "CommisSellerINN")
FACT_TEXT(CommisSellerKPP, "CommisSellerKPP")

#undef FACT_BOOL
#undef FACT_INT
#undef FACT_TEXT

int LocalSettings::GetAskUseRemark() const { return enumeration(FACT, "AskUseRemark", 2); }
// The value is written unchecked, but the getter accepts only 0 to 2, so a 3 written here reads
// back as 0.
void LocalSettings::SetAskUseRemark(int value) { settings_.writeInteger(FACT, "AskUseRemark", value); }

// A stored TAB tells an empty divider from a missing key, which reads as "-". The INI layer
// keeps a lone TAB intact in both directions.
namespace {
// Three cases: a missing key gives "-", a single TAB gives an empty divider, and other text is
// returned unchanged. The comparison is exact, so two TABs would not count as empty.
std::string readDivider(const ini::IniFile& file, const char* key) {
    const std::string value = file.readString(FACT, key, "-");
    return value == "\t" ? std::string() : value;
}
// The trimmed text serves only for the test. A divider of blanks alone is stored as a TAB and
// reads back empty, while " / " is handed on with its blanks.
void writeDivider(ini::IniFile& file, const char* key, const std::string& value) {
    file.writeString(FACT, key, core::trim(value).empty() ? std::string("\t") : value);
}
}  // namespace

std::string LocalSettings::GetSuffDivider() const { return readDivider(settings_, "SuffDivider"); }
void LocalSettings::SetSuffDivider(const std::string& value) {
    writeDivider(settings_, "SuffDivider", value);
}
std::string LocalSettings::GetPrefDivider() const { return readDivider(settings_, "PrefDivider"); }
void LocalSettings::SetPrefDivider(const std::string& value) {
    writeDivider(settings_, "PrefDivider", value);
}

}  // namespace settings
