/*
 * Maps each choice to a fixed section and key of an IniFile held by reference; nothing is cached,
 * so a getter asks that object every time and supplies the default for an absent key.
 */
#include "settings/ZivSettings.h"

#include "ini/IniFile.h"

namespace settings {

bool ZivSettings::isViewed(std::string_view viewKey) const {
    return file_.readBool("RepView", viewKey, true);
}
void ZivSettings::setViewed(std::string_view viewKey, bool value) {
    file_.writeBool("RepView", viewKey, value);
}
bool ZivSettings::autoPrintView() const { return file_.readBool("RepView", "AutoPrintView", false); }
void ZivSettings::setAutoPrintView(bool value) { file_.writeBool("RepView", "AutoPrintView", value); }
std::string ZivSettings::eMailRepMail() const { return file_.readString("RepMail", "EMailRepMail", ""); }
void ZivSettings::setEMailRepMail(const std::string& value) {
    file_.writeString("RepMail", "EMailRepMail", value);
}
std::string ZivSettings::folderRepMail() const {
    return file_.readString("RepMail", "FolderRepMail", "");
}
void ZivSettings::setFolderRepMail(const std::string& value) {
    file_.writeString("RepMail", "FolderRepMail", value);
}
int ZivSettings::serviceTypeOC() const {
    const int v = file_.readInteger("Main", "ServiceTypeOC", 0);
    // The range is enforced on reading, not in the setter: a stored 2 stays 2, while 3 or -1 gives
    // 0, the same as an absent key.
    return v >= 0 && v <= 2 ? v : 0;
}
void ZivSettings::setServiceTypeOC(int value) { file_.writeInteger("Main", "ServiceTypeOC", value); }

}  // namespace settings
