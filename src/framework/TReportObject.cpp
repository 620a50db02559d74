/*
 * Copies a report record into strings, with null pointers becoming empty texts, and lets the
 * callback, when there is one, supply the translations.
 */
#include "framework/TReportObject.h"

namespace framework {

TReportObject::TReportObject(const TReportRec& rec, const TranslateProc& translate, int index)
    : Guid(rec.RGuid ? rec.RGuid : ""), Name(rec.RName ? rec.RName : ""), Index(index) {
    Description = rec.RDesc ? rec.RDesc : "";
    if (!translate) {
        Caption = Name;
        TranslatedName = Name;
        return;
    }
    translate(rec, index, Caption, Description, 2);
    // The second call gets a copy, so it cannot alter Description.
    std::string description = Description;
    translate(rec, index, TranslatedName, description, 2);
}

}  // namespace framework
