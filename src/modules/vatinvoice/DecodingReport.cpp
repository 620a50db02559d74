/*
 * Builds the decoding workbook of an agent report from a sheet of the document template. The
 * report object is first given its locale, template, sheet and rows, then the heading texts
 * through its dictionary. A layout handler then makes room in the template for the totals per
 * service. Show must come last, since it works from all that was set before it, and the path of
 * the written file is read from the report afterwards.
 */
#include "DecodingReport.h"

#include "VatinvoiceTexts.h"

#include "reportengine/TEXLReport.h"
#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

namespace vatinvoice {

namespace {

// The template's summary band and its service row.
constexpr int kServiceRow = 23;
constexpr int kServiceColumns[] = {9, 11, 13, 15, 16};  // I, K, M, O, P

// The time is written even at midnight, unlike dateTimeText, so the bounds of a period read with
// their 00:00:00.
std::string stamp(core::DateTime moment, const core::FormatSettings& fs) {
    return core::FormatDateTime("ddddd hh:nn:ss", moment, fs);
}

}  // namespace

void prepareModuleWorkbook(reportengine::TEXLReport& report, const std::string& templateFile,
                           const char* sheet, data::DataSet* rows, int printCopies) {
    report.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    report.SetTemplate(templateFile);
    report.TemplSheet = sheet;
    report.DataSet = rows;
    report.PrintOnBuild = printCopies > 0;
    // The count stays at 1 when nothing is printed; PrintOnBuild alone decides whether the
    // workbook goes to the printer.
    report.PrintCopies = printCopies > 0 ? printCopies : 1;
}

std::string buildDecodingReport(AgentReportDecoding& decoding, const DecodingHeading& heading,
                                const std::string& templateFile, const std::string& target,
                                int printCopies) {
    const core::FormatSettings& fs = core::FormatSettings::ruRU();
    reportengine::TEXLReport report;
    prepareModuleWorkbook(report, templateFile, "DecodeAgentReport", decoding.rows.get(),
                          printCopies);
    auto& dict = report.Dictionary();
    dict.SetValue("Title", textbank::text(texts::rstr_DecodingToReportNum) + " " + heading.factNum);
    dict.SetValue("Contract", heading.contract);
    char issuer[32];
    // The number is padded with zeros to four digits and longer numbers are kept whole: 57 gives
    // "[0057]", 12345 gives "[12345]". The name follows the bracket directly.
    std::snprintf(issuer, sizeof issuer, "[%.4lld]", static_cast<long long>(heading.issuerNumber));
    dict.SetValue("Emitent",
                  textbank::format(textbank::rrstr_fmt_Emitent, {issuer + heading.issuerName}));
    dict.SetValue("DateCaption",
                  textbank::format(textbank::rrstr_fmt_Period,
                                   {stamp(heading.start, fs), stamp(heading.finish, fs)}));
    dict.SetValue("UserName", heading.userName);
    dict.SetValue("DTReport", stamp(core::DateTime::now(), fs));
    dict.SetValue("SummaryDataInfo1", "Примечание");
    dict.SetValue("SummaryDataInfo2",
                  heading.mark == 0 ? "Знаки величин: \"-\" - возврат;"
                                    : "Знаки величин: \"+\" - возврат; \"-\" - обслуживание;");
    dict.SetValue("SummaryDataInfo3", "Скидка указана, как доля проведенной операции");
    dict.SetValue("SummaryDataInfo4", "Эмитент - [Номер эмитента] Название");
    // The totals per service: the summary band grows by the rows they need, and they are
    // written into the template from the last up, a row inserted for each but the first.
    report.OnLayout = [&decoding](reportengine::TEXLReport& r) {
        const std::vector<ServiceTotal>& services = decoding.services;
        // The band has to cover the rows inserted below, so its range is worked out from the same
        // number of services.
        for (int i = 0; i < r.Bands().GetCount(); ++i)
            if (r.Bands().GetItem(i)->BandType() == reportengine::TEXLReportBandType::Summary)
                r.Bands().GetItem(i)->SetRange(decodingSummaryBand(services.size()));
        sheet::Worksheet& t = *r.TemplateSheet();
        // Each insertion at row 23 pushes the totals already written down by one. With services A,
        // B and C, C is written to row 23 first, B moves it to 24, and A moves both, leaving A, B,
        // C in rows 23 to 25. The unsigned counter is tested before it is lowered, so an empty
        // list writes nothing.
        for (std::size_t k = services.size(); k-- > 0;) {
            if (k + 1 < services.size()) {
                t.insertRows(kServiceRow);
                // The inserted row takes its cell styles from the row just pushed down to 24,
                // which carries the template's formatting.
                for (int column : kServiceColumns)
                    t.setStyle(kServiceRow, column, t.style(kServiceRow + 1, column));
            }
            const ServiceTotal& s = services[k];
            t.setText(kServiceRow, kServiceColumns[0], s.name);
            t.setNumber(kServiceRow, kServiceColumns[1], totalValue(s.amount));
            t.setNumber(kServiceRow, kServiceColumns[2], totalValue(s.beforeSum));
            t.setNumber(kServiceRow, kServiceColumns[3], totalValue(s.discount));
            t.setNumber(kServiceRow, kServiceColumns[4], totalValue(s.afterSum));
        }
    };
    report.Show(target);
    return report.ReportFile();
}

}  // namespace vatinvoice
