#include "reportengine/SheetReport.h"

#include "reportengine/TEXLReport.h"

#include "data/DataSet.h"

namespace reportengine {

framework::ReportBuilder sheetReport(SheetReport spec) {
    return [spec = std::move(spec)](framework::ReportRequest& request) {
        std::unique_ptr<data::DataSet> rows = request.markedRows();
        std::string index;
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
        if (spec.prepare) spec.prepare(report, request);
        report.Show(request.fileName);
        request.wrote(report.ReportFile());
    };
}

}  // namespace reportengine
