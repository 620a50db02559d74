/*
 * Keeps a report's named text values in insertion order and finds them by a linear scan from the
 * oldest item. FieldByName and SetValue both rest on FindField: on a miss the first throws and the
 * second appends.
 */
#include "reportengine/TEXLReportDictionary.h"

#include "core/TextUtils.h"
#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"

namespace reportengine {

// Names are not checked here, so a duplicate is stored but stays hidden from FindField until the
// earlier item is removed.
TEXLReportField& TEXLReportDictionary::Add(std::string name, std::string value) {
    return items_.emplace_back(TEXLReportField{std::move(name), std::move(value)});
}

TEXLReportField* TEXLReportDictionary::FindField(std::string_view name) {
    for (auto& item : items_)
        if (core::sameText(item.FieldName, name)) return &item;
    return nullptr;
}

const TEXLReportField* TEXLReportDictionary::FindField(std::string_view name) const {
    return const_cast<TEXLReportDictionary*>(this)->FindField(name);
}

TEXLReportField& TEXLReportDictionary::FieldByName(std::string_view name) {
    if (auto* item = FindField(name))
        return *item;
    throw EEXLReportError("The field \"" + std::string(name) + "\" is not found in the dictionary. ");
}

void TEXLReportDictionary::SetValue(std::string_view name, std::string value) {
    if (auto* item = FindField(name))
        item->ValueAsString = std::move(value);
    else
        Add(std::string(name), std::move(value));
}

bool TEXLReportDictionary::Remove(std::string_view name) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (core::sameText(it->FieldName, name)) {
            // Erasing invalidates the iterator, so the loop must end here; addresses handed out
            // earlier may go stale too.
            items_.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace reportengine
