#pragma once

#include "reportengine/reportengine_export.h"

#include "core/Variant.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace data {
class Field;
}
namespace sheet {
class Worksheet;
}

namespace reportengine {

class TEXLBaseReportDM;
class TMyCellsParser;

// One cell of a block that is repeated per record: literal text with references
// "#DataSet.Field" to datasets of the data module. The text is parsed once; GetValue gives the
// cell's value for the current records.
//
//   parser.AddCell(dm, "Total: #DS.AMOUNT").GetValue();   // "Total: 5"
class REPORTENGINE_EXPORT TMyCellsParserItem {
public:
    explicit TMyCellsParserItem(TMyCellsParser* parser = nullptr);

    // Parses the text. Throws core::InternalError when the owner, a dataset or a field named by
    // a reference is missing.
    void SetText(TEXLBaseReportDM* owner, const std::string& text);
    // Empty for a cell without references; otherwise the value: a lone reference keeps its
    // type, anything else is text (with the cell's outer blanks unless it is a number).
    std::optional<core::Variant> GetValue() const;
    static bool IsIdentChar(char c);
    void Clear();

    int Column = -1;
    int Row = -1;
    char FieldSign = '#';
    const std::string& WorkText() const { return workText_; }
    const std::string& SourceText() const { return sourceText_; }
    const std::vector<data::Field*>& Fields() const { return fields_; }
    TMyCellsParser* GetParser() const { return parser_; }

private:
    void PrepareWorkText(TEXLBaseReportDM* owner, const std::string& text);

    TMyCellsParser* parser_;
    std::vector<data::Field*> fields_;
    std::vector<std::size_t> positions_;  // 1-based places of "~" in the work text
    std::string workText_;
    std::string sourceText_;
    int leading_ = 0;
    int trailing_ = 0;
};

// The cells of a block range, row by row.
class REPORTENGINE_EXPORT TMyCellsParser {
public:
    TMyCellsParserItem& AddCell(TEXLBaseReportDM* owner, const std::string& text);
    void ParseRange(TEXLBaseReportDM* owner, const sheet::Worksheet& sheet,
                    const std::string& range);
    // As ParseRange; also the columns of the first cells whose text (upper-cased) equals the
    // marks, when column1 or column2 is still 0.
    void ParseRangeFind(TEXLBaseReportDM* owner, const sheet::Worksheet& sheet,
                        const std::string& range, const std::string& mark1,
                        const std::string& mark2, int& column1, int& column2);
    int Count() const { return int(items_.size()); }
    TMyCellsParserItem& Item(int index) const { return *items_.at(std::size_t(index)); }
    char FieldSign = '#';

private:
    std::vector<std::unique_ptr<TMyCellsParserItem>> items_;
};

}  // namespace reportengine
