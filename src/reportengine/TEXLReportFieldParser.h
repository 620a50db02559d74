#pragma once

#include "reportengine/reportengine_export.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reportengine {

class TEXLReportBandInfo;

// Total functions of the mark-up, by code.
enum class TotalFunction : std::uint8_t { None = 0, Sum = 1, Avg = 2, Max = 3, Min = 4, Count = 5 };

// Name of a total function as written in a template ("SUM" .. "COUNT"; "" for None).
REPORTENGINE_EXPORT const char* totalFunctionName(TotalFunction function);

// Splits the text of a template cell into literal parts and field references:
//
//   TEXLReportFieldParser p('#');
//   p.Parse("=B5*#Rate");          // parts "=B5*", ""; field "Rate"
//   p.Parse("Total: #SUM(Qty)");   // field "Qty" with function SUM
//   p.Parse("##5");                // no field; literal "#5"
//
// Parse throws EEXLReportFieldParserError for mark-up it cannot read; the lists then hold what
// was read before the error. There is always one text part more than there are fields.
class REPORTENGINE_EXPORT TEXLReportFieldParser {
public:
    explicit TEXLReportFieldParser(char fieldSign = '#', TEXLReportBandInfo* bandInfo = nullptr);
    virtual ~TEXLReportFieldParser() = default;

    virtual void Parse(std::string_view text);
    virtual std::string BuildText();

    int GetFieldCount() const { return int(names_.size()); }
    const std::string& GetFieldName(int i) const { return names_.at(std::size_t(i)); }
    TotalFunction GetFieldFunc(int i) const { return functions_.at(std::size_t(i)); }
    // Keeps the low seven bits of the code, as the stored byte did.
    void SetFieldFunc(int i, int code);
    const std::string& GetTextPart(int i) const { return parts_.at(std::size_t(i)); }
    virtual std::string GetFieldValue(int i);
    virtual void SetFieldValue(int i, std::string value);

    // True when every text part is empty (the cell is nothing but its fields).
    bool HasNoLiteralText() const;

    void Assign(const TEXLReportFieldParser& source);

protected:
    char sign_;
    TEXLReportBandInfo* bandInfo_;
    std::string source_;
    std::vector<std::string> parts_;
    std::vector<std::string> names_;
    std::vector<TotalFunction> functions_;
    std::vector<std::string> values_;

private:
    void addField(const std::string& name, std::string& literal);
    [[noreturn]] void failUndetermined() const;
};

}  // namespace reportengine
