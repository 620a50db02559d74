/*
 * Writes debt letters whose wording comes from the user's phrases. PrepareReport tries the
 * formatted phrases before anything is queried, AfterQuery formats them with each client's data
 * and repeats them on every service record, and EXLReportBeforeBuild cuts the template down to the
 * chosen head and body. While the sheet is built, the cell handler sets number formats from the
 * service in columns G and H and collects letter ends in FBreakRows. EXLReportAfterBuild adds the
 * page breaks and then removes those two helper columns.
 */
#include "DebtNotice.h"

#include "ClientbookTexts.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportDictionary.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/Package.h"
#include "db/RowSet.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include <cmath>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// A fixed locale keeps dates and sums in the letters the same whatever the machine's settings are.
const core::FormatSettings& russianFormat() {
    return core::FormatSettings::ruRU();
}

// The template's rows the layout addresses.
constexpr int kServiceTableFirst = 10, kServiceTableLast = 14, kLastOfLetter = 25, kSpacer = 26;

// Rows are hidden by height and not deleted, so the template keeps its numbering. The fixed
// addresses used in this file and the test on kLastOfLetter depend on that.
void collapse(sheet::Worksheet& sheet, int first, int last) {
    for (int r = first; r <= last; ++r) sheet.setRowHeight(r, 0);
}

// The range and the row numbers are given separately and must name the same rows. With formats
// set, the cell formatting goes too, not just the contents.
void clearRows(sheet::Worksheet& sheet, const char* range, int first, int last,
               bool formats = false) {
    if (formats)
        sheet.clear(sheet::Range::parse(range));
    else
        sheet.clearContents(sheet::Range::parse(range));
    collapse(sheet, first, last);
}

}  // namespace

TEXLAmountArrearsOnAccDateRep::TEXLAmountArrearsOnAccDateRep(QObject* owner, db::Session* session,
                                                             std::string schema,
                                                             data::DataSet* list,
                                                             std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ArrearsOnAccDate", "CLIENTS_PACK.ARREARS_ON_ACC_DATE") {
    setObjectName("TEXLAmountArrearsOnAccDateRep");
    addFields({{"EMT_NAME", F::String, 255},
               {"EMT_MGR_JOB", F::String, 255},
               {"EMT_MANAGER", F::String, 255},
               {"EMT_FIRM_PHONE", F::String, 160},
               {"CLN_ID", F::Integer},
               {"CLN_NAME", F::String, 255},
               {"CLN_MANAGER", F::String, 255},
               {"BALANCE_AMOUNT", F::Float},
               {"BALANCE_SUM", F::Float},
               {"SERVICE_ID", F::Integer},
               {"SERVICE_NAME", F::String, 255},
               {"ArrearsPhrase1", F::String, 4000},
               {"ArrearsPhrase7", F::String, 4000},
               {"CLN_PHONE", F::String, 20},
               {"CLN_FAX", F::String, 20},
               {"FULL_CLN_PHONE", F::String, 255},
               {"ArrearsPhrase3", F::String, 4000},
               {"Amount_or_sum", F::Float}});
}

// The phrase counts as a sum phrase when it has a "%" and, in either case of the letter, a ":S"
// anywhere. "Долг %0:s" qualifies, while a plain "%s" does not, as it has no colon.
bool TEXLAmountArrearsOnAccDateRep::isSumPhrase(const std::string& phrase) {
    return phrase.find('%') != std::string::npos &&
           core::upperCase(phrase).find(":S") != std::string::npos;
}

void TEXLAmountArrearsOnAccDateRep::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet&, const std::string& value) {
        // Each letter ends a page unless each client has a report of its own.
        if (!PerRecord && column == 1 && rowInTemplate == kLastOfLetter)
            FBreakRows.push_back(rowInReport);
        // The service in columns G and H: money gives the debt the cost format.
        if (band.BandType() != reportengine::TEXLReportBandType::MasterData || value.empty() ||
            (column != ColumnToIndex("G") && column != ColumnToIndex("H")))
            return;
        const std::string row = std::to_string(rowInReport);
        // An empty cell never gets this far, so the row keeps the template's formats when there is
        // no service value. In the usual body only column D follows the service, and with the
        // other body D and E both do.
        const int kind = value == "1" ? 3 : 1;
        if (OtherBody) {
            SetNumberFormat("D" + row + ":E" + row, {}, kind);
        } else {
            SetNumberFormat("E" + row, {}, 3);
            SetNumberFormat("D" + row, {}, kind);
        }
    };
}

void TEXLAmountArrearsOnAccDateRep::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({1, 12, 13, 14, 18, 24}), 0);
}

void TEXLAmountArrearsOnAccDateRep::PrepareReport() {
    // Each formatted phrase tried on data of its kind: a misfit is named before the run.
    const V text(std::string("x"));
    // The number and kinds of these arguments must stay the same as in the Format calls of
    // AfterQuery: a date and three texts for phrase 1, two texts for phrase 7, one text for phrase
    // 3. Otherwise a phrase could pass here and fail in the middle of the run.
    const std::vector<std::pair<int, std::vector<V>>> checks = {
        {1, {V(core::DateTime::fromDate(2000, 1, 1)), text, text, text}},
        {7, {text, text}},
        {3, {text}}};
    for (const auto& [n, args] : checks) {
        // AfterQuery formats phrase 3 only when it is a sum phrase, so any other wording is not
        // tried.
        if (n == 3 && !isSumPhrase(Phrase[3])) continue;
        try {
            (void)core::Format(Phrase[std::size_t(n)], args, russianFormat());
        } catch (const core::Error& e) {
            throw core::Error(core::ErrorCategory::Input,
                              textbank::format(texts::rstrArrearsPhraseMisfit, {n, e.what()}));
        }
    }
    FBreakRows.clear();
    // The answers are kept for one run only, so that a change to the fuel services shows in the
    // next.
    fuel_.clear();
    TEXLAmountReport::PrepareReport();
}

void TEXLAmountArrearsOnAccDateRep::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_DATE_OF").value = V(DateOf);
}

// Asks the database once per service and run and remembers the answer. A failed call is remembered
// as "not a fuel" too, so it is not repeated for each row. Service 0 is answered without a query.
bool TEXLAmountArrearsOnAccDateRep::isFuel(std::int64_t service) {
    if (service == 0) return false;
    if (const auto found = fuel_.find(service); found != fuel_.end()) return found->second;
    bool fuel = false;
    try {
        fuel = PARAM_PACK().execFunc("CHECK_FUEL_SERVICES", {V(double(service))}).toInt64() == 1;
    } catch (const std::exception&) {
        // Not known as a fuel: the debt shows its money.
    }
    fuel_[service] = fuel;
    return fuel;
}

void TEXLAmountArrearsOnAccDateRep::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_DATASET");
    auto out = [this](const char* name) { return proc_.param(name).value; };
    auto outText = [&](const char* name) { return out(name).toString(); };
    const std::string caption = item->GetCaption();
    const std::size_t blank = caption.find(' ');
    // Drops everything up to the first blank of the caption: "1024 Ромашка" becomes "Ромашка". A
    // caption without a blank is used whole.
    const std::string name = blank == std::string::npos ? caption : caption.substr(blank + 1);
    const std::string firm = FirmName();
    const V manager(outText("P_MANAGER_NAME"));
    const std::string phone = outText("P_PHONE");
    const std::string phrase1 = core::Format(
        Phrase[1], {out("P_CONTRACT_DATE"), V(firm), V(name), V(outText("P_CONTRACT_NUM"))},
        russianFormat());
    const std::string phrase7 =
        core::Format(Phrase[7], {manager, V(outText("P_MANAGER_PHONE"))}, russianFormat());
    const bool sumPhrase = isSumPhrase(Phrase[3]);
    // The debt is this client's own: summed over its rows, never over another client's whose
    // name begins alike.
    double debt = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) debt += rows.value(r, "balance_sum").toDouble();
    // The debt is printed without its sign: rows of -1000 and -500.5 give "1500,5". A phrase
    // without "%" goes in as it stands, and one with "%" that is not a sum phrase gives an empty
    // text, since it was never tried.
    const std::string phrase3 =
        sumPhrase ? core::Format(Phrase[3], {V(core::FloatToStr(std::fabs(debt), russianFormat()))},
                                 russianFormat())
        : Phrase[3].find('%') == std::string::npos ? Phrase[3]
                                                   : std::string();
    // A package variable that cannot be read leaves its place in the letter empty instead of
    // stopping the report.
    auto variable = [this](const char* name) {
        try {
            return PARAM_PACK().variable(name).toString();
        } catch (const std::exception&) {
            return std::string();
        }
    };
    const std::string job = variable("MGR_JOBTITLE"), chief = variable("MANAGER"),
                      firmPhone = variable("EMT_FIRM_PHONE");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t service = rows.value(r, "service_id").toInt64();
        const V amount = rows.value(r, "balance_amount"), sum = rows.value(r, "balance_sum");
        // The values follow the order of addFields. The last one is what the letter shows as debt:
        // for a quantity of -40 and a sum of -2000, a fuel gives -40 and another service -2000. A
        // client without rows gets no record and so no letter.
        DS().appendRecord(
            {V(firm), V(job), V(chief), V(firmPhone), V(idOf(item).toInt64()), V(name), manager,
             amount, sum, V(service), rows.value(r, "service_name"), V(phrase1), V(phrase7),
             V(phone), V(outText("P_FAX")),
             V(phone.empty() ? std::string()
                             : textbank::text(textbank::rrstrTelephone) + ": " + phone),
             V(phrase3), isFuel(service) ? amount : sum});
    }
}

void TEXLAmountArrearsOnAccDateRep::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("E12", {}, 3);
    for (int n : {0, 2, 4, 5, 6})
        SetDictValue("ArrearsPhrase" + std::to_string(n), Phrase[std::size_t(n)]);
    FBreakRows.clear();
    sheet::Worksheet& t = *sender.TemplateSheet();
    // Both heights are set before the head is chosen, because the other head adds them to the
    // spacer.
    t.setRowHeight(24, 15);
    t.setRowHeight(25, 12.75);
    if (OtherHead) {
        // The spacer takes over the height of rows 24 and 25, so the letter keeps its length: 20 +
        // 15 + 12.75 is rounded to 48. This must come before clearRows, which sets both heights to
        // 0.
        t.setRowHeight(kSpacer,
                       std::round(t.rowHeight(kSpacer) + t.rowHeight(24) + t.rowHeight(25)));
        clearRows(t, "A5:G6", 5, 6);
        clearRows(t, "A24:G25", 24, 25);
    } else {
        t.clearContents(sheet::Range::parse("A2:G2"));
    }
    // Rows 12 and 13 belong to one body and rows 11 and 14 to the other; the pair not in use loses
    // its contents and formats.
    if (OtherBody) {
        clearRows(t, "A12:G12", 12, 12, true);
        clearRows(t, "A13:G13", 13, 13, true);
    } else {
        clearRows(t, "A11:G11", 11, 11, true);
        clearRows(t, "A14:G14", 14, 14, true);
    }
    if (isSumPhrase(Phrase[3])) {
        // A sum phrase replaces the whole service table, and the spacer grows by four times the
        // height of row 10. That height has to be read before the next line collapses the row.
        t.setRowHeight(kSpacer, std::round(t.rowHeight(kSpacer) + 4 * t.rowHeight(10)));
        clearRows(t, "A10:G14", kServiceTableFirst, kServiceTableLast);
    }
}

void TEXLAmountArrearsOnAccDateRep::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                        sheet::Worksheet& report, int rowCount,
                                                        int colCount) {
    if (!PerRecord)
        for (int row : FBreakRows) report.addRowBreak(row + 1);
    FBreakRows.clear();
    // H is cleared while it still has that letter, since deleting G moves the columns to its
    // right. Both had to stay until now because the cell handler reads the service from them
    // during the build.
    clearColumn(report, "H");
    reportengine::DeleteEntireColumn(report, "G1");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
