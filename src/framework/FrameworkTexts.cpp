/*
 * Looks up the framework's messages by name in a built-in table and fills in their placeholders. A
 * caller usually fetches a pattern with namedText and passes it to formatText with the value. The
 * table is constant after its first use, and both functions return strings of their own.
 */
#include "framework/FrameworkTexts.h"

#include <map>

namespace framework {

namespace {

// The English built-in forms; the localisation layer replaces them by the user's language.
const std::map<std::string_view, std::string_view>& builtIn() {
    // Built once, on the first call. Keys and texts are views of string literals, which live as
    // long as the program, so nothing is copied into the table.
    static const std::map<std::string_view, std::string_view> texts{
        {"rstr_fmtmsg_ServiceIsNotFound", "Service %s is not found"},
        {"rstrConsole", "Console"},
        {"rstrCheckVer", "Check of the version"},
        {"rstr_fmt_FileVer", "file version %s"},
        {"rstr_fmt_ProductVer", "product version %s"},
        {"rstr_fmtmsg_IsNecessaryConsoleFileVer",
         "The console with the file version not less than %s is necessary"},
        {"rstrExit", "Close"},
        {"rstrErrorOfLoading", "Error of loading"},
        {"rstrUnknownError", "Unknown error"},
        {"rstrServiceNotFound", "Service is not found"},
        {"rstr_fmt_AplService", "Service \"%s\""},
        {"rstr_msg_IncorrectAccessMode", "Incorrect access mode"},
        {"rstr_msg_IncorrectAccessRights", "Incorrect access rights of the service"},
        {"rstr_msg_FulfilServiceRewrite", "Register the service again"},
        {"rstrReports", "Reports"},
        {"rstrConfirmation", "Confirmation"},
        {"rstrError", "Error"},
        {"rstr_SelectTable", "Select the table"},
        {"rstr_fmtmsg_ReadDBRecords", "Records: %s"},
        {"rstr_fmtmsg_IncorrectSortingField", "Incorrect sorting field %s"},
        {"rstr_msg_ImpossibleDatasForSorting", "These data cannot be sorted"},
        {"rstrIntoReport", "Into report"},
        {"rstrAll", "All"},
        {"rstr_to_Search", "Find"},
        {"rstr_to_Sort", "Sort"},
        {"rstrReport", "Report"},
        {"rstr_to_Filter", "Filter"},
        {"rstr_to_FirstRec", "First record"},
        {"rstr_to_PriorRec", "Previous record"},
        {"rstr_to_NextRec", "Next record"},
        {"rstr_to_LastRec", "Last record"},
        {"rstr_to_RefreshData", "Refresh data"},
        {"rstrOverBufferFilter", "The query is too long to be marked on the server"},
        {"rstrCouldNotSelectAll", "Could not mark all rows"},
        {"rstr_act_SelectionOfRecords", "Selection of records"},
    };
    return texts;
}

}  // namespace

std::string namedText(std::string_view name) {
    auto it = builtIn().find(name);
    // The result is a copy, so `name` may be a temporary of the caller.
    return std::string(it == builtIn().end() ? name : it->second);
}

// "Records: %s" with "12" gives "Records: 12"; a format without a placeholder comes back
// unchanged.
std::string formatText(std::string format, std::string_view value) {
    // Written as i + 1 < size because size - 1 would wrap round for an empty format; it also keeps
    // format[i + 1] in range.
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] == '%' && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            format.replace(i, 2, value);
            // Stopping here leaves later placeholders for further calls and keeps a "%s" inside
            // the value from being expanded.
            break;
        }
    }
    return format;
}

}  // namespace framework

namespace framework {

std::string caseMessage(std::string_view, std::string_view english) {
    return std::string(english);
}

}  // namespace framework
