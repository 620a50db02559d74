/*
 * Builds the path of a report file from the framework's own path, the date and the client. The
 * client's texts pass through safePathComponent before they join the path, so a "/" in a name
 * cannot add a folder level. The folder and the file name are put together separately and joined
 * at the end.
 */
#include "framework/ReportFileName.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include <QString>

#include <filesystem>
#include <string_view>

namespace framework {

std::string safePathComponent(const std::string& text) {
    QString name = QString::fromStdString(text);
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    auto trimmable = [](QChar c) { return c == QLatin1Char('.') || c.isSpace(); };
    while (!name.isEmpty() && trimmable(name.back())) name.chop(1);
    while (!name.isEmpty() && trimmable(name.front())) name.remove(0, 1);
    // The cut can leave a blank or dot as the new last character, so the end is trimmed once more.
    if (name.size() > 100) name.truncate(100);
    while (!name.isEmpty() && trimmable(name.back())) name.chop(1);
    // A text such as " .. " is trimmed to nothing and ends up here.
    if (name.isEmpty()) name = QStringLiteral("_");
    return name.toStdString();
}

std::string reportFileName(const ReportFileNameParts& p) {
    const std::filesystem::path base(p.base);
    std::filesystem::path folder = base.parent_path();
    const std::string name = base.filename().string();
    if (p.clientFolder && p.folderPerClient) folder /= safePathComponent(p.clientName);
    std::string file;
    if (p.withDate)
        file += core::FormatDateTime("yyyy-mm-dd", p.date, core::FormatSettings::ruRU()) + "_";
    const std::string client = p.clientFolder && p.clientPart
                                   ? (p.byContract ? p.clientContract : p.clientName)
                                   : std::string();
    // Under clientsRule with the date 2024-03-31, an empty client gives "2024-03-31__name", while
    // a single blank matches neither branch and gives "2024-03-31_name".
    if (!client.empty() && !(p.clientsRule && client == " "))
        file += safePathComponent(client) + "_";
    else if (p.clientsRule && client.empty())
        file += "_";
    file += name;
    // Works on single bytes of UTF-8; the listed characters are all ASCII, so multi-byte letters
    // stay whole.
    if (p.clientsRule)
        for (char& c : file)
            if (std::string_view("\r \"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
    return (folder / file).string();
}

}  // namespace framework
