#pragma once

#include "framework/ServiceContract.h"
#include "framework/framework_export.h"

#include <functional>
#include <string>

namespace framework {

// One entry of a report window's report list, made from a record of the module's report table:
// the report's GUID, name, caption and description (both as the text callback translates
// them) and its index, the position of the report in the table (its parameter page).
class FRAMEWORK_EXPORT TReportObject {
public:
    // Asked with kind 2 (report texts) for the caption and description, then for the
    // translated name.
    using TranslateProc = std::function<void(const TReportRec& rec, int index, std::string& name,
                                             std::string& description, int kind)>;
    // Without a callback the caption and the translated name are the record's name.
    TReportObject(const TReportRec& rec, const TranslateProc& translate, int index);

    std::string Guid;
    std::string Name;
    std::string TranslatedName;
    std::string Caption;
    std::string Description;
    int Index = 0;
};

}  // namespace framework
