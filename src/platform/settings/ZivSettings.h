#pragma once

#include "settings/settings_export.h"

#include <string>
#include <string_view>

namespace ini {
class IniFile;
}

namespace settings {

// ziv.ini, beside Settings.ini: the VAT-invoice module's choice of documents to show, its
// last mail choices and the way services are counted.
//
//   settings::ZivSettings ziv(local.zivIniFile());
//   ziv.isViewed("AgentView");                       // true without a file
class SETTINGS_EXPORT ZivSettings {
public:
    explicit ZivSettings(ini::IniFile& file) : file_(file) {}

    // [RepView] FacturaView, NaklView, AgentView ...: whether the document kind is ticked
    // (true when absent).
    bool isViewed(std::string_view viewKey) const;
    void setViewed(std::string_view viewKey, bool value);
    bool autoPrintView() const;
    void setAutoPrintView(bool value);
    std::string eMailRepMail() const;
    void setEMailRepMail(const std::string& value);
    std::string folderRepMail() const;
    void setFolderRepMail(const std::string& value);
    // 0 all services, 1 counted from litres, 2 from currency; another stored value reads 0.
    int serviceTypeOC() const;
    void setServiceTypeOC(int value);

private:
    ini::IniFile& file_;
};

}  // namespace settings
