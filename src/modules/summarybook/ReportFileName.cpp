#include "ReportFileName.h"

#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"

#include <filesystem>

namespace summarybook {

namespace {

// A client's name or contract as one file or folder name, cleaned as the report window cleans
// the parts of its file names: the characters a path may not hold and blanks become "_" (a "/"
// names no folder), a name of dots only becomes underscores.
std::string namePart(const std::string& text) {
    return core::ValidateFileName("/" + core::ReplaceInvalidPathChars(text, false)).substr(1);
}

}  // namespace

std::string reportFileName(const ReportFileNameParts& p) {
    const std::filesystem::path base(p.base);
    std::filesystem::path folder = base.parent_path();
    const std::string name = base.filename().string();
    if (p.clientFolder && p.folderPerClient) folder /= namePart(p.clientName);
    std::string file;
    if (p.withDate)
        file += core::FormatDateTime("yyyy-mm-dd", p.date, core::FormatSettings::ruRU()) + "_";
    if (p.clientFolder && p.clientPart) {
        const std::string client = p.byContract ? p.clientContract : p.clientName;
        if (!client.empty()) file += namePart(client) + "_";
    }
    return (folder / (file + name)).string();
}

}  // namespace summarybook
