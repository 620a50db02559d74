/*
 * Turns a declared report into a builder function. At each call the builder takes the marked rows,
 * swaps them for a statement's rows when the declaration has one, sorts them by the group fields
 * and runs the report engine over them. The declaration is captured by value and serves call after
 * call, while the dataset and the engine live for one call.
 */
#include "reportengine/SheetReport.h"

#include "reportengine/TEXLReport.h"

#include "core/Error.h"

#include "framework/TMainBaseForm.h"

#include "data/DataSet.h"
#include "data/MemTable.h"
#include "db/Query.h"

namespace reportengine {

namespace {

// The rows the statement computes for the marked rows' keys and the request's period.
std::unique_ptr<data::DataSet> computedRows(const SheetReport& spec,
                                            framework::ReportRequest& request,
                                            data::DataSet& marked) {
    std::vector<core::Variant> keys;
    for (marked.first(); !marked.eof(); marked.next())
        keys.push_back(marked.fieldByName(spec.key).value());
    db::Session* session = request.window.GetSession();
    // Without a session the build ends the way a cancelled one does.
    if (!session) throw core::UserBreak();
    db::Binds binds;
    if (request.period) binds = {{"BEGIN", request.period->begin}, {"END", request.period->end}};
    db::Query query(session);
    query.setSql(session->bindKeys(spec.sql, "KEYS", keys, binds));
    query.setSchema(request.window.GetShema());
    // Only parameters the query has are set, so a statement may leave out either end of the
    // period.
    for (const auto& [name, value] : binds)
        if (query.hasParam(name)) query.setParam(name, value);
    auto rows = std::make_unique<data::MemTable>();
    query.openInto(*rows);
    return rows;
}

}  // namespace

framework::ReportBuilder sheetReport(SheetReport spec) {
    return [spec = std::move(spec)](framework::ReportRequest& request) {
        std::unique_ptr<data::DataSet> rows = request.markedRows();
        if (!spec.sql.empty()) rows = computedRows(spec, request, *rows);
        std::string index;
        // {"A", "B"} becomes "A;B"; without group fields the rows keep their order.
        for (const std::string& field : spec.groupBy) index += (index.empty() ? "" : ";") + field;
        if (!index.empty()) rows->setIndexFieldNames(index);
        rows->first();
        TEXLReport report;
        report.TemplateFolder = request.templateFolder;
        report.SetTemplate(spec.workbook);
        report.TemplSheet = spec.sheet;
        report.DataSet = rows.get();
        report.Dictionary().SetValue("Title", request.title);
        report.PrintOnBuild = request.print;
        report.PrintCopies = request.copies;
        report.PrinterName = request.printer;
        report.CloseTemplateUnsaved = request.closeUnsaved;
        // Comes after the settings above, so a declaration can override them, and before Show,
        // which uses them.
        if (spec.prepare) spec.prepare(report, request);
        report.Show(request.fileName);
        request.wrote(report.ReportFile());
    };
}

}  // namespace reportengine
