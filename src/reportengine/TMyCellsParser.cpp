/*
 * Turns the cells of a repeated block into values for the current records. A cell's text is parsed
 * once into a work text, where each reference is replaced by "~", with parallel lists of the
 * fields and the places of those marks. GetValue walks the lists and splices in what the fields
 * hold at that moment, so after a dataset moves to another record no new parse is needed. The
 * range methods send every cell of a worksheet block through the same parse and keep the items row
 * by row. Items hold plain pointers to fields, which must therefore outlive them.
 */
#include "reportengine/TMyCellsParser.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/EXLReportProc.h"
#include "reportengine/TEXLBaseReportDM.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "sheet/Worksheet.h"

#include "core/Error.h"
#include "core/TextUtils.h"

namespace reportengine {

// The sign is copied here, so a later change of the parser's FieldSign affects only cells added
// after it.
TMyCellsParserItem::TMyCellsParserItem(TMyCellsParser* parser)
    : FieldSign(parser ? parser->FieldSign : '#'), parser_(parser) {}

bool TMyCellsParserItem::IsIdentChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Drops only the results of a parse; Row, Column and FieldSign keep their values.
void TMyCellsParserItem::Clear() {
    fields_.clear();
    positions_.clear();
    workText_.clear();
    sourceText_.clear();
    leading_ = trailing_ = 0;
}

void TMyCellsParserItem::SetText(TEXLBaseReportDM* owner, const std::string& text) {
    // The parse has to come first: it begins with Clear, which would wipe a source text stored
    // before it.
    PrepareWorkText(owner, text);
    sourceText_ = text;
}

// Reads the text character by character with one state. "Total: #DS.AMOUNT" becomes the work text
// "Total: ~" with one field and the position 8.
void TMyCellsParserItem::PrepareWorkText(TEXLBaseReportDM* owner, const std::string& text) {
    Clear();
    enum class State { Leading, Plain, DataSet, Field } state = State::Leading;
    bool signMet = false;
    std::string dataSetName, fieldName;
    data::DataSet* dataSet = nullptr;
    const std::string scanned = text + " ";  // the blank ends a reference at the end of the text
    for (char c : scanned) {
        if (state == State::Leading) {
            if (c == ' ') {
                ++leading_;
                continue;
            }
            state = State::Plain;
        }
        switch (state) {
            case State::Leading:
            case State::Plain:
                if (c == FieldSign) {
                    signMet = true;
                    dataSetName.clear();
                    state = State::DataSet;
                } else {
                    workText_ += c;
                }
                break;
            case State::DataSet:
                // Everything up to the dot belongs to the dataset name, blanks included; the
                // dataset is looked up when the dot arrives.
                if (c != '.') {
                    dataSetName += c;
                    break;
                }
                if (!owner)
                    throw core::InternalError("TMyCellsParserItem.PrepareWorkText",
                                              dataSetName + ".Owner = nil");
                dataSet = owner->FindDataSet(dataSetName);
                if (!dataSet)
                    throw core::InternalError(
                        "TMyCellsParserItem.PrepareWorkText",
                        "\"" + owner->GetName() + "." + dataSetName + "\" component is not found");
                fieldName.clear();
                state = State::Field;
                break;
            case State::Field:
                // The sign is tested apart because FieldSign may itself be set to a letter, a
                // digit or an underscore.
                if (IsIdentChar(c) && c != FieldSign) {
                    fieldName += c;
                    break;
                }
                if (data::Field* field = dataSet->findField(fieldName)) {
                    fields_.push_back(field);
                } else {
                    throw core::InternalError(
                        "TMyCellsParserItem.PrepareWorkText",
                        "\"" + dataSet->name() + "." + fieldName + "\" field is not found");
                }
                // The place is noted because the literal text may hold a "~" of its own. It is
                // taken after the append, which makes it 1-based.
                workText_ += '~';
                positions_.push_back(workText_.size());
                // A sign right after a field name opens the next reference: "#A.X#B.Y" gives "~~"
                // with the positions 1 and 2.
                if (c == FieldSign) {
                    dataSetName.clear();
                    state = State::DataSet;
                } else {
                    workText_ += c;
                    state = State::Plain;
                }
                break;
        }
    }
    // The empty work text is what tells GetValue that the cell has no references.
    if (!signMet) {
        workText_.clear();
        return;
    }
    // The first removal takes away the blank added for the scan. The loop then moves the cell's
    // own end blanks into trailing_, stopping at the last placeholder, so that they cannot turn a
    // lone reference into text.
    if (!workText_.empty() && workText_.back() == ' ') workText_.pop_back();
    while (!workText_.empty() && workText_.back() == ' ' &&
           workText_.size() > (positions_.empty() ? 0 : positions_.back())) {
        workText_.pop_back();
        ++trailing_;
    }
}

std::optional<core::Variant> TMyCellsParserItem::GetValue() const {
    if (core::trim(workText_).empty()) return std::nullopt;
    core::Variant result;
    std::size_t previous = 0;  // the first character after the previous placeholder
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Back to a 0-based index: for "Total: ~" the position 8 gives 7, and the piece before it
        // is "Total: ".
        const std::size_t at = positions_[i] - 1;
        const std::string piece = workText_.substr(previous, at - previous);
        // While the result is null and no text stands before the field, the field's value is taken
        // with its type. Any other combination is joined as a string.
        if (result.isNull() && piece.empty())
            result = fields_[i]->value();
        else
            result = core::Variant((result.isNull() ? std::string() : result.toString()) + piece +
                                   fields_[i]->asString());
        previous = at + 1;
    }
    if (previous < workText_.size())
        result = core::Variant((result.isNull() ? std::string() : result.toString()) +
                               workText_.substr(previous));
    // A number or a date stays a value of its own (a date written as text would lose its
    // format); anything else is text.
    if (result.isNull() || !(result.isNumeric() || result.get<core::DateTime>()))
        result = core::Variant(std::string(std::size_t(leading_), ' ') +
                               (result.isNull() ? std::string() : result.toString()) +
                               std::string(std::size_t(trailing_), ' '));
    return result;
}

// Items are held by pointer, so a reference returned here stays valid while the list grows.
TMyCellsParserItem& TMyCellsParser::AddCell(TEXLBaseReportDM* owner, const std::string& text) {
    auto& item = items_.emplace_back(std::make_unique<TMyCellsParserItem>(this));
    item->SetText(owner, text);
    return *item;
}

void TMyCellsParser::ParseRange(TEXLBaseReportDM* owner, const sheet::Worksheet& sheet,
                                const std::string& range) {
    // The search below runs only for a column that is 0, so -1 together with the empty marks
    // switches it off.
    int column1 = -1, column2 = -1;
    ParseRangeFind(owner, sheet, range, {}, {}, column1, column2);
}

void TMyCellsParser::ParseRangeFind(TEXLBaseReportDM* owner, const sheet::Worksheet& sheet,
                                    const std::string& range, const std::string& mark1,
                                    const std::string& mark2, int& column1, int& column2) {
    const int firstRow = GetRangeFirstRow(range), lastRow = GetRangeLastRow(range);
    const int firstColumn = GetRangeFirstColumnIndex(range),
              lastColumn = GetRangeLastColumnIndex(range);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const core::Variant value = sheet.variant(row, column);
            // Blank cells get an item too: a range of 2 rows by 3 columns adds 6 items.
            const std::string text = value.isNull() ? std::string() : value.toString();
            TMyCellsParserItem& item = AddCell(owner, text);
            item.Row = row;
            item.Column = column;
            const std::string upper = core::upperCase(text);
            // The test for 0 keeps the first match in row order. The whole cell text has to equal
            // the mark; case does not matter.
            if (!mark1.empty() && column1 == 0 && upper == core::upperCase(mark1)) column1 = column;
            if (!mark2.empty() && column2 == 0 && upper == core::upperCase(mark2)) column2 = column;
        }
    }
}

}  // namespace reportengine
