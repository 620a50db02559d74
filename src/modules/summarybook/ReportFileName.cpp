/*
 * Puts the optional date and client in front of the file name in a base path, and the optional
 * client folder between its folder and that name.
 */
#include "ReportFileName.h"

#include "framework/ReportFileNames.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include <filesystem>

namespace summarybook {

std::string reportFileName(const ReportFileNameParts& p) {
    const std::filesystem::path base(p.base);
    std::filesystem::path folder = base.parent_path();
    const std::string name = base.filename().string();
    if (p.clientFolder && p.folderPerClient) folder /= framework::fileNamePart(p.clientName);
    std::string file;
    if (p.withDate)
        file += core::FormatDateTime("yyyy-mm-dd", p.date, core::FormatSettings::ruRU()) + "_";
    if (p.clientFolder && p.clientPart) {
        // There is no fallback from an empty contract to the name: the client part is then left
        // out together with its underscore.
        const std::string client = p.byContract ? p.clientContract : p.clientName;
        if (!client.empty()) file += framework::fileNamePart(client) + "_";
    }
    return (folder / (file + name)).string();
}

}  // namespace summarybook
