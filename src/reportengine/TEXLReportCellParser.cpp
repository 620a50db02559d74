#include "reportengine/TEXLReportCellParser.h"

#include "reportengine/EXLReportProc.h"
#include "reportengine/TEXLReport.h"
#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportBandInfo.h"
#include "reportengine/TEXLReportTemplParser.h"

#include "data/DataSet.h"

#include "core/FormatSettings.h"
#include "core/TextUtils.h"

namespace reportengine {

namespace {

bool totalsTakeEffect(TEXLReportBandType type) {
    return type == TEXLReportBandType::DetailFooter || type == TEXLReportBandType::GroupFooter ||
           type == TEXLReportBandType::Summary;
}

}  // namespace

TEXLReportCellParser::TEXLReportCellParser(TEXLReportBandInfo& bandInfo, int column, int row,
                                           const TEXLReportFieldParser& source)
    : TEXLReportFieldParser(bandInfo.Parser().Report().FieldSign, &bandInfo),
      row_(row),
      column_(column) {
    Assign(source);
    ResolveFields();
}

void TEXLReportCellParser::Parse(std::string_view text) {
    TEXLReportFieldParser::Parse(text);
    ResolveFields();
}

void TEXLReportCellParser::ResolveFields() {
    TEXLReportTemplParser& parser = bandInfo_->Parser();
    TEXLReport& report = parser.Report();
    const TEXLReportBandType type = bandInfo_->Band().BandType();
    const int count = GetFieldCount();
    dataSets_.assign(std::size_t(count), nullptr);
    fields_.assign(std::size_t(count), nullptr);
    levels_.assign(std::size_t(count), -1);
    shortNames_.assign(std::size_t(count), std::string());
    levelSet_ = 0;
    loneTotal_ = nullptr;
    for (int i = 0; i < count; ++i) {
        const std::string& name = names_[std::size_t(i)];
        data::DataSet* dataSet = report.GetFieldDataSet(name);
        dataSets_[std::size_t(i)] = dataSet;
        const auto dot = name.rfind('.');
        shortNames_[std::size_t(i)] =
            dataSet && dot != std::string::npos ? core::trim(name.substr(dot + 1)) : name;
        if (dataSet)
            fields_[std::size_t(i)] = &dataSet->fieldByName(shortNames_[std::size_t(i)]);
        if (functions_[std::size_t(i)] == TotalFunction::None)
            continue;
        if (!totalsTakeEffect(type)) {
            // Outside footers a total is the plain field named inside its brackets.
            SetFieldFunc(i, 0);
            continue;
        }
        int level = 0;
        if (type == TEXLReportBandType::DetailFooter ||
            (dataSet && dataSet == report.DetailDataSet()) || parser.IsDetailField(name, dataSet))
            level = 1;
        levels_[std::size_t(i)] = level;
        levelSet_ |= std::uint8_t(1u << level);
    }
    loneField_ = count == 1 && levels_[0] < 0 && HasNoLiteralText() ? fields_[0] : nullptr;
}

std::string TEXLReportCellParser::GetFieldShortName(int i) const {
    return shortNames_.at(std::size_t(i));
}

std::string TEXLReportCellParser::GetTextAt(int outputRow) {
    outputRow_ = outputRow;
    return BuildText();
}

std::string TEXLReportCellParser::GetFieldValue(int i) {
    const auto index = std::size_t(i);
    if (levels_[index] >= 0)
        return bandInfo_->GetTotalText(shortNames_[index], dataSets_[index], functions_[index]);
    // The cell's text is typed in the report's locale, so its values are written in it too.
    TEXLReport& report = bandInfo_->Parser().Report();
    if (data::Field* field = fields_[index])
        return field->type() == data::FieldType::String ? field->asString()
                                                        : field->value().toString(report.Locale());
    return report.GetFieldValue(names_[index]).toString(report.Locale());
}

bool TEXLReportCellParser::IsLoneTotal() const {
    return GetFieldCount() == 1 && parts_[0].empty() && parts_[1].empty() && levels_[0] >= 0;
}

std::string TEXLReportCellParser::StoredFormula() const {
    const TEXLReportAccField* total = LoneTotal();
    return total ? total->FormulaText(true) : std::string();
}

const TEXLReportAccField* TEXLReportCellParser::LoneTotal() const {
    if (!IsLoneTotal()) return nullptr;
    // Looked up once: a footer is written many times.
    if (!loneTotal_) loneTotal_ = &bandInfo_->GetTotal(shortNames_[0], dataSets_[0], functions_[0]);
    return loneTotal_;
}

bool TEXLReportCellParser::IsFormula() const {
    const std::string t = core::trim(parts_[0]);
    return !t.empty() && t[0] == '=';
}

// A formula part follows the output row; any other text stays as it is.
std::string TEXLReportCellParser::ShiftedPart(std::size_t i) const {
    const std::string& part = parts_[i];
    const int delta = outputRow_ - row_;
    if (delta == 0 || part.empty())
        return part;
    const std::string t = core::trim(part);
    const bool formula =
        (!t.empty() && t[0] == '=') || (t.size() > 1 && t[0] == sign_ && t[1] == '=');
    return formula ? EXLReportShiftFormula(part, delta, 0, sign_) : part;
}

std::string TEXLReportCellParser::BuildText() {
    const int count = GetFieldCount();
    const bool loneTotal = count == 1 && parts_[0].empty() && parts_[1].empty();
    if (levelSet_ != 0 && !loneTotal && !IsFormula())
        return TextWithTotals();

    std::string text;
    for (int i = 0; i < count; ++i) {
        text += ShiftedPart(std::size_t(i));
        text += GetFieldValue(i);
    }
    text += ShiftedPart(parts_.size() - 1);

    // A lone total written as a formula text becomes a formula; a number stays a number.
    if (loneTotal && levels_[0] >= 0) {
        const std::string t = core::trim(text);
        const std::string& decimal = bandInfo_->Parser().Report().Locale().decimalSeparator;
        const bool number = !t.empty() && ((t[0] >= '0' && t[0] <= '9') ||
                                           t.compare(0, decimal.size(), decimal) == 0);
        if (!t.empty() && !number)
            text = "=" + text;
    }
    return text;
}

// Text around totals, such as "Cards: #COUNT(CARD_NO)". Totals that are formulas make the
// cell a formula joining the texts and the totals (="Cards: "&COUNT(A3:A7)), so the result
// still follows its rows; without a formula, or when the joined one cannot be entered into
// a cell, the cell is the text with the totals' numbers.
std::string TEXLReportCellParser::TextWithTotals() {
    // A string constant of a formula holds at most this many characters.
    constexpr std::size_t kMaxConstantLength = 255;
    std::string text;
    std::string formula = "=";
    std::string pending;  // text since the last total formula, one string constant
    bool anyFormula = false;
    bool fits = true;
    const auto addTerm = [&](const std::string& term) {
        formula += (formula.size() > 1 ? "&" : "") + term;
    };
    const auto flushText = [&] {
        if (pending.empty())
            return;
        std::size_t characters = 0;
        for (char c : pending)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        fits = fits && characters <= kMaxConstantLength;
        std::string quoted = "\"";
        for (char c : pending)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        addTerm(quoted + "\"");
        pending.clear();
    };
    const auto addText = [&](const std::string& part) {
        text += part;
        pending += part;
    };
    const int count = GetFieldCount();
    for (int i = 0; i < count; ++i) {
        const auto index = std::size_t(i);
        addText(ShiftedPart(index));
        if (levels_[index] < 0) {
            addText(GetFieldValue(i));
            continue;
        }
        const TEXLReportAccField& total =
            bandInfo_->GetTotal(shortNames_[index], dataSets_[index], functions_[index]);
        const std::string totalFormula = total.FormulaText();
        if (totalFormula.empty()) {
            addText(total.NumberText());
            continue;
        }
        anyFormula = true;
        text += total.NumberText();
        flushText();
        addTerm(totalFormula);
    }
    addText(ShiftedPart(parts_.size() - 1));
    flushText();
    if (anyFormula && fits && formula.size() <= TEXLReportBandInfo::kMaxFormulaLength)
        return formula;
    return text;
}

}  // namespace reportengine
