#pragma once

#include "reportengine/reportengine_export.h"

#include <deque>
#include <string>

namespace reportengine {

// One named value of a report's dictionary; values are always text.
struct REPORTENGINE_EXPORT TEXLReportField {
    std::string FieldName;
    std::string ValueAsString;
};

// Named values (title, period, issuer, captions) that template cells use like fields. A
// dictionary name wins over a dataset field of the same name. Names compare ignoring case; the
// first item of a name wins.
//
//   dictionary.Add("Title", "Balances of clients");
//   dictionary.FindField("TITLE")->ValueAsString;   // "Balances of clients"
class REPORTENGINE_EXPORT TEXLReportDictionary {
public:
    // Appends an item; item addresses stay valid until an item is removed.
    TEXLReportField& Add(std::string name = {}, std::string value = {});
    // nullptr when no item has that name.
    TEXLReportField* FindField(std::string_view name);
    const TEXLReportField* FindField(std::string_view name) const;
    // Throws EEXLReportError "The field "%s" is not found in the dictionary. ".
    TEXLReportField& FieldByName(std::string_view name);
    // Sets the value of the named item, adding the item when it is missing.
    void SetValue(std::string_view name, std::string value);
    // Removes the first item of the name; false when there is none.
    bool Remove(std::string_view name);

    int Count() const { return int(items_.size()); }
    TEXLReportField& GetItem(int index) { return items_.at(std::size_t(index)); }
    void Clear() { items_.clear(); }

private:
    std::deque<TEXLReportField> items_;
};

}  // namespace reportengine
