#include "reportengine/EXLReportProc.h"

#include "sheet/CellRef.h"

#include "core/FormatSettings.h"

#include <QString>

namespace reportengine {

namespace {
char toUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
}  // namespace

std::string EXLReportColumnLetters(int column) { return sheet::columnName(column); }

FieldNameParts EXLReportSplitFieldName(std::string_view name) {
    FieldNameParts parts;
    sheet::EXLReportSplitFieldName(name, parts.owner, parts.dataSet, parts.field);
    return parts;
}

std::string EXLReportListSeparator(const core::FormatSettings& fs) {
    return fs.listSeparator == fs.decimalSeparator ? std::string(";") : fs.listSeparator;
}

std::string trimmed(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    // Blanks and control characters, as the system's Trim did.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return std::string(text.substr(first, last - first));
}

std::string upperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = toUpper(c);
    return result;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toUpper(a[i]) != toUpper(b[i]))
            return false;
    return true;
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    bool ascii = true;
    for (char c : a)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    for (char c : b)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return equalsIgnoreCase(a, b);
    return QString::compare(QString::fromUtf8(a.data(), qsizetype(a.size())),
                            QString::fromUtf8(b.data(), qsizetype(b.size())),
                            Qt::CaseInsensitive) == 0;
}

}  // namespace reportengine
