/*
 * Compares what a report's code assumes about its template with the template itself, and gathers
 * the mismatches as readable lines instead of stopping at the first. Band layouts are checked
 * against the text source, fixed cells against the built workbook. An unreadable or malformed
 * source is not a difference: the reader's exception passes through to the caller.
 */
#include "TemplateCheck.h"

#include "TemplateSource.h"

#include "reportengine/EXLReportProc.h"
#include "reportengine/TEXLReportBands.h"
#include "reportengine/TemplateCellText.h"

#include "sheet/FormulaLocal.h"
#include "sheet/Workbook.h"

#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <map>

namespace templates {

namespace {

std::string bandName(const reportengine::TEXLReportBand& band) {
    const std::string name = band.GetDisplayName();
    // Without the marker, find yields npos and substr keeps the whole name.
    return name.substr(0, name.find(" - GH"));
}

}  // namespace

std::vector<std::string> compareBands(const reportengine::TEXLReportBands& bands,
                                      const std::string& sheetSource) {
    const TemplateSheetSource source = readTemplateSource(sheetSource);
    std::map<std::string, std::string> declared(source.bands.begin(), source.bands.end());
    std::vector<std::string> differences;
    // Names met in the report, kept so that the second pass can find bands that only the source
    // declares.
    std::map<std::string, bool> seen;
    for (int i = 0; i < bands.GetCount(); ++i) {
        const auto& band = *bands.GetItem(i);
        const std::string name = bandName(band);
        seen[name] = true;
        const auto found = declared.find(name);
        if (found == declared.end())
            differences.push_back(name + " " + band.Range() + ": not declared in " + sheetSource);
        else if (core::upperCase(core::trim(found->second)) !=
                 core::upperCase(core::trim(band.Range())))
            differences.push_back(name + ": the report has " + band.Range() + ", the template " +
                                  found->second);
    }
    for (const auto& [name, range] : source.bands)
        if (!seen.count(name))
            differences.push_back(name + " " + range + ": declared in the template, not in the report");
    return differences;
}

std::vector<std::string> compareFixedCells(
    const std::string& workbook, const std::string& sheetName,
    const std::vector<std::pair<std::string, std::string>>& cells) {
    sheet::Workbook book = sheet::Workbook::open(workbook);
    sheet::Worksheet* ws = book.findSheet(sheetName);
    // With no sheet there is nothing to read the cells from, so this one line is the whole result.
    if (!ws)
        return {"sheet \"" + sheetName + "\" is not in " + workbook};
    std::vector<std::string> differences;
    for (const auto& [cell, expected] : cells) {
        const auto ref = sheet::CellRef::parse(cell);
        if (!ref) {
            differences.push_back(cell + ": not a cell");
            continue;
        }
        // The format settings and function names are passed explicitly, so the expected texts can
        // be written in one fixed form.
        const std::string actual = reportengine::templateCellText(
            *ws, ref->row, ref->column, core::FormatSettings::enUS(), sheet::FunctionNames::english());
        // An exact comparison: unlike band ranges, case and blanks count here.
        if (actual != expected)
            differences.push_back(cell + ": the template holds \"" + actual + "\", the report expects \"" +
                                  expected + "\"");
    }
    return differences;
}

}  // namespace templates
