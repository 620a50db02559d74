#pragma once

#include "settings/settings_export.h"

#include "ini/IniFile.h"
#include "ini/LocalFolders.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace settings {

class SecretStore;

// Settings.ini, the workstation's local settings shared by every module: folders, the default
// report period, support switches, mail sending, export format (sections COM_SETTINGS,
// DBG_SETTINGS, E-MAIL, EXPORT_SETTINGS, PROPSET) and the document settings of the invoice
// modules (FACT_SETTINGS, FACT_AUTOSAVE, one section per document kind). It also opens ziv.ini
// beside it for the VAT-invoice module.
//
// One typed reader and writer per key, each with its default. Nothing is cached: a reader goes
// to the file, a writer writes through at once. Readers of missing keys create nothing in the
// file; folder readers create their folder on disk. Folders are written with a trailing "/".
// The SMTP password is not kept in Settings.ini but in a SecretStore (see GetWrd).
//
//   auto s = settings::LocalSettings::forCurrentProgram();
//   int tries = s.GetSendErrorCount();          // 3 without a file
//   s.SetDocAutoSavePath(6, "/srv/kz");         // [KAZAKHINVOICE_AUTOSAVE] Path=/srv/kz/
class SETTINGS_EXPORT LocalSettings {
public:
    // Sections of the document kinds, by kind index.
    static constexpr std::array<const char*, 18> AutoSaveKinds = {
        "FACT_AUTOSAVE",          "NAKL_AUTOSAVE",       "ACCOUNT_AUTOSAVE",
        "AGENT_AUTOSAVE",         "DECAGENT_AUTOSAVE",   "INVOICEUKR_AUTOSAVE",
        "KAZAKHINVOICE_AUTOSAVE", "ZARNINVOICE_AUTOSAVE", "PREPINVOICE_AUTOSAVE",
        "ACCEPTANCEREP_AUTOSAVE", "ACTSERVICES_AUTOSAVE", "MUTSETTL_AUTOSAVE",
        "CHECKACT_AUTOSAVE",      "ACTSALE_AUTOSAVE",    "CHECKACT2_AUTOSAVE",
        "ACCEPTANCEREP2_AUTOSAVE", "COMMISSION_AUTOSAVE", "CDRBLNC_AUTOSAVE",
    };
    // The name under which the SMTP password is kept in the secret store.
    static constexpr std::string_view WrdSecretName = "E-MAIL&Wrd";

    // Settings.ini and ziv.ini in folders.local; default folders below folders.local, report
    // templates below folders.program.
    LocalSettings(ini::LocalFolders folders, std::shared_ptr<SecretStore> secrets);
    static LocalSettings forCurrentProgram();

    ini::IniFile& GetSettingsIniFile() { return settings_; }
    ini::IniFile& zivIniFile() { return ziv_; }
    const ini::LocalFolders& folders() const { return folders_; }

    // Creates the folder and its missing parents; false on any failure, never throws.
    static bool SafeForceDirectories(const std::string& folder);

    // COM_SETTINGS
    std::string GetAutoSaveFolder();
    void SetAutoSaveFolder(const std::string& folder);
    std::string GetRepTmpltFldr();
    void SetRepTmpltFldr(const std::string& folder);
    std::string GetLoadFolder();
    void SetLoadFolder(const std::string& folder);
    std::string GetUnLoadFolder();
    void SetUnLoadFolder(const std::string& folder);
    int GetDefRepPeriod() const;  // 0 previous month, 1 current month
    void SetDefRepPeriod(int value);
    bool GetStoreSelect() const;
    void SetStoreSelect(bool value);
    bool GetCurrDay() const;
    void SetCurrDay(bool value);
    bool GetUseLongNameForFirm() const;
    std::string GetRepTempFldr();

    // DBG_SETTINGS
    bool GetDbgCan() const;
    bool GetDbgApply() const;
    void SetDbgApply(bool value);
    bool GetDbgLastPeriod() const;
    void SetDbgLastPeriod(bool value);

    // E-MAIL
    std::string GetSendRepFldr();
    void SetSendRepFldr(const std::string& folder);
    std::string GetSrv() const;
    void SetSrv(const std::string& value);
    int GetPort() const;
    void SetPort(int value);
    std::string GetUsr() const;
    void SetUsr(const std::string& value);
    bool GetISPswrd() const;
    void SetISPswrd(bool value);
    bool GetMD5() const;
    void SetMD5(bool value);
    // The plain SMTP password from the secret store. A password that an older installation
    // left scrambled in Settings.ini is moved to the store by the first call and its key
    // removed from the file. Empty when none is kept.
    std::string GetWrd();
    // Keeps the password in the secret store; an empty text removes it. Throws core::Error
    // when the store cannot keep it (the message never holds the password).
    void SetWrd(const std::string& plain);
    std::string GetFrom() const;
    void SetFrom(const std::string& value);
    std::string GetCopy() const;
    void SetCopy(const std::string& value);
    std::string GetSbct() const;
    void SetSbct(const std::string& value);
    // The letter's lines as the comma text of a string list.
    std::string GetTxt() const;
    void SetTxt(const std::string& commaText);
    bool GetToPack() const;
    void SetToPack(bool value);
    bool GetRecyClear() const;
    void SetRecyClear(bool value);
    int GetSendErrorTimeOut() const;  // seconds
    void SetSendErrorTimeOut(int value);
    int GetSendErrorCount() const;
    void SetSendErrorCount(int value);
    int GetLettersCount() const;
    void SetLettersCount(int value);
    int GetSessionInterval() const;  // minutes
    void SetSessionInterval(int value);
    // Servers (comma text of host names) to which the SMTP password may go on a connection
    // without TLS; empty: none, the password goes only inside TLS.
    std::string GetPlainPasswordHosts() const;
    void SetPlainPasswordHosts(const std::string& commaText);
    // Certificates to trust for the SMTP server instead of the system's; empty: the system's.
    std::string GetSmtpCAFile() const;
    void SetSmtpCAFile(const std::string& file);

    // EXPORT_SETTINGS
    int GetExport_Type() const;  // 0: ".xlsx" report files, otherwise ".xlsm"
    void SetExport_Type(int value);

    // PROPSET
    std::string GetPsVal() const;
    void SetPsVal(const std::string& value);
    std::string GetCmbBox() const;
    void SetCmbBox(const std::string& value);

    // Document kinds (index into AutoSaveKinds; another index throws core::InternalError).
    std::string GetDocAutoSavePath(int kind);  // with a trailing "/"; the folder is created
    void SetDocAutoSavePath(int kind, const std::string& folder);
    int GetNumCopies(int kind) const;
    void SetNumCopies(int kind, int copies);

    // FACT_AUTOSAVE
    bool GetUseData() const;
    void SetUseData(bool value);
    bool GetAddNameToPath() const;
    void SetAddNameToPath(bool value);
    int GetAmntRepName() const;  // 0 contract, 1 client name
    void SetAmntRepName(int value);

    // FACT_SETTINGS
    int GetDivideClient() const;
    void SetDivideClient(int value);
    bool GetPrintDogovorNumber() const;
    void SetPrintDogovorNumber(bool value);
    bool GetPrintContractType() const;
    void SetPrintContractType(bool value);
    bool GetPrintNumberPact() const;
    void SetPrintNumberPact(bool value);
    bool GetSplitGoods() const;
    void SetSplitGoods(bool value);
    bool GetUseOtherClientForBuyer() const;
    void SetUseOtherClientForBuyer(bool value);
    bool GetShowHolder() const;
    void SetShowHolder(bool value);
    bool GetCheckAct_NotOnlyAccount() const;
    void SetCheckAct_NotOnlyAccount(bool value);
    bool GetCheckAct_UseCorr() const;
    void SetCheckAct_UseCorr(bool value);
    int GetCheckAct_Service() const;
    void SetCheckAct_Service(int value);
    bool GetCheckAct_UseBadOP() const;
    void SetCheckAct_UseBadOP(bool value);
    bool GetCheckAct_UseFCRest() const;
    void SetCheckAct_UseFCRest(bool value);
    bool GetCheckAct_UseRepGSM() const;
    void SetCheckAct_UseRepGSM(bool value);
    int GetAskUseRemark() const;  // 0 contract, 1 FieldVal, 2 payment orders
    void SetAskUseRemark(int value);
    std::string GetFieldVal() const;
    void SetFieldVal(const std::string& value);
    bool GetUseSuffics() const;
    void SetUseSuffics(bool value);
    std::string GetSuffics() const;
    void SetSuffics(const std::string& value);
    // Dividers: "-" when the key is absent; an empty divider is stored as one TAB.
    std::string GetSuffDivider() const;
    void SetSuffDivider(const std::string& value);
    bool GetUsePrefix() const;
    void SetUsePrefix(bool value);
    std::string GetPrefix() const;
    void SetPrefix(const std::string& value);
    std::string GetPrefDivider() const;
    void SetPrefDivider(const std::string& value);
    int GetPrecision() const;
    void SetPrecision(int value);
    std::string GetNaklGoodsResolverTitle() const;
    void SetNaklGoodsResolverTitle(const std::string& value);
    std::string GetNaklGoodsResolverName() const;
    void SetNaklGoodsResolverName(const std::string& value);
    std::string GetNaklGoodsReleasorTitle() const;
    void SetNaklGoodsReleasorTitle(const std::string& value);
    std::string GetNaklGoodsReleasorName() const;
    void SetNaklGoodsReleasorName(const std::string& value);
    std::string GetPlaceCounting() const;
    void SetPlaceCounting(const std::string& value);
    bool GetcnfPaymentOnlyToEnd() const;
    void SetcnfPaymentOnlyToEnd(bool value);
    bool GetCommisEnabled() const;
    void SetCommisEnabled(bool value);
    bool GetCommisENumber() const;
    void SetCommisENumber(bool value);
    std::string GetCommisManagerFIO() const;
    void SetCommisManagerFIO(const std::string& value);
    std::string GetCommisManagerProxy() const;
    void SetCommisManagerProxy(const std::string& value);
    std::string GetCommisBuhFIO() const;
    void SetCommisBuhFIO(const std::string& value);
    std::string GetCommisBuhProxy() const;
    void SetCommisBuhProxy(const std::string& value);
    std::string GetCommisSellerName() const;
    void SetCommisSellerName(const std::string& value);
    std::string GetCommisSellerAdr() const;
    void SetCommisSellerAdr(const std::string& value);
    std::string GetCommisSellerINN() const;
    void SetCommisSellerINN(const std::string& value);
    std::string GetCommisSellerKPP() const;
    void SetCommisSellerKPP(const std::string& value);

private:
    std::string text(const char* section, const char* key, std::string_view def = {}) const;
    int integer(const char* section, const char* key, int def) const;
    bool boolean(const char* section, const char* key, bool def) const;
    // The low byte of the stored number when it is one of 0..maxAllowed, else 0.
    int enumeration(const char* section, const char* key, int maxAllowed) const;
    // Trimmed; empty becomes the fallback; a trailing "/" added; written; folder created.
    void writeFolder(const char* section, const char* key, const std::string& folder,
                     const std::string& emptyFallback);
    static const char* kindSection(int kind);
    // The default folder of saved reports (`subfolder` of it unless null), made the user's own.
    std::filesystem::path reportsDefault(const char* subfolder) const;

    ini::LocalFolders folders_;
    std::shared_ptr<SecretStore> secrets_;
    mutable ini::IniFile settings_;
    ini::IniFile ziv_;
};

}  // namespace settings
