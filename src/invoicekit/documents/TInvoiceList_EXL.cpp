#include "invoicekit/documents/TInvoiceList_EXL.h"

#include "invoicekit/FlatPrint.h"

#include "sheet/Worksheet.h"
#include "textbank/ComLanguages.h"
#include "textbank/InvoicekitResources.h"

#include <map>

namespace invoicekit {

namespace {

const char* const kInvoiceListSheet = "InvoiceList";
// The template row of the summary band (rows 14 to 19) that one row per service replaces.
constexpr int kSummaryRow = 16;
constexpr int kSummaryBottom = 19;

}  // namespace

TInvoiceList_EXL::TInvoiceList_EXL(QObject* owner, const ExportArgs& args)
    : TBaseZIV_EXL_Rep(owner), year_(args.year), mainService_(args.mainService) {
    setObjectName("TInvoiceList_EXL");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = kInvoiceListSheet;
}

void TInvoiceList_EXL::InitDataModule() {
    TBaseZIV_EXL_Rep::InitDataModule();
    using FT = data::FieldType;
    defineMemTable(ds_, "DS",
                   {{"ID_USLUGI", FT::String, 20},
                    {"UslName", FT::String, 255},
                    {"EDIZM", FT::String, 20},
                    {"AMOUNT", FT::Float},
                    {"SUMPRICE", FT::Float},
                    {"InvoiceNum", FT::String, 50},
                    {"DateOfInvoice", FT::DateTime},
                    {"buyer_name", FT::String, 512}});
    ds_.setIndexFieldNames("InvoiceNum;DateOfInvoice");
    defineMemTable(summary_, "DS_2",
                   {{"ID_USLUGI", FT::String, 20},
                    {"UslName", FT::String, 255},
                    {"AMOUNT", FT::Float},
                    {"SUMPRICE", FT::Float}});
    summary_.setIndexFieldNames("ID_USLUGI");
    // The sheet prints the register lines; the flat rows only feed them.
    report().DataSet = &ds_;
    RegisterDataSet(ds_.name(), &ds_);
    RegisterDataSet(summary_.name(), &summary_);
    report().RegisterDataSet(ds_.name(), &ds_);
    report().RegisterDataSet(summary_.name(), &summary_);
    auto previous = report().OnBeforeBuild;
    report().OnBeforeBuild = [this, previous](reportengine::TEXLReport& sender) {
        if (previous) previous(sender);
        if (listStale_) FillList();
        fillSummary();
    };
}

void* TInvoiceList_EXL::interfaceOf(const char* iid) {
    if (sameIid(iid, IInvoiceList::IID)) return static_cast<IInvoiceList*>(this);
    return TBaseZIV_EXL_Rep::interfaceOf(iid);
}

void TInvoiceList_EXL::PrepareReport() {
    report().TemplSheet = kInvoiceListSheet;
    TBaseZIV_EXL_Rep::PrepareReport();
    data::MemTable& fds = *FDS();
    const auto column = [&](const char* name) { return fds.fieldByName(name).index(); };
    const int service = column("ID_USLUGI"), name = column("UslName"), unit = column("EDIZM"),
              amount = column("AMOUNT"), sum = column("SUMPRICE9"), number = column("InvoiceNum"),
              date = column("DateOfInvoice"), buyer = column("buyer_name");
    for (int row = 0; row < fds.recordCount(); ++row) {
        const std::string unitText = textOf(fds.valueAt(row, unit));
        const std::string nameText = textOf(fds.valueAt(row, name));
        kept_.push_back({fds.valueAt(row, service),
                         unitText.empty() ? nameText : nameText + " (" + unitText + ")",
                         fds.valueAt(row, unit), fds.valueAt(row, amount), fds.valueAt(row, sum),
                         fds.valueAt(row, number), fds.valueAt(row, date),
                         fds.valueAt(row, buyer)});
    }
    SetTitle("Реестр накладных");
    SetDictValue("DatePeriod", textbank::format(textbank::rstr_fmtForYear, {year_}));
    SetDictValue("CurrencyName", mainService_);
    // The list is made anew when it is read (the workbook, IsEmpty, FillList): making it after
    // every build would copy the lines of all earlier invoices again for each one loaded.
    listStale_ = true;
}

bool TInvoiceList_EXL::IsEmpty() {
    if (listStale_) FillList();
    return TBaseZIV_EXL_Rep::IsEmpty();
}

void TInvoiceList_EXL::FillList() {
    listStale_ = false;
    ds_.emptyDataSet();
    ds_.beginLoad(kept_.size());
    for (const auto& line : kept_) ds_.loadRecord(line);
    ds_.endLoad();
}

void TInvoiceList_EXL::fillSummary() {
    // Made anew for every workbook, so showing a register and then saving it gives the same
    // summary. Services come in the text order of their codes ("10" before "9").
    struct Total {
        core::Variant name;
        double amount = 0, sum = 0;
    };
    std::map<std::string, Total> totals;
    const int service = ds_.fieldByName("ID_USLUGI").index();
    const int name = ds_.fieldByName("UslName").index();
    const int amount = ds_.fieldByName("AMOUNT").index();
    const int sum = ds_.fieldByName("SUMPRICE").index();
    // In the register's order, so that a service keeps the name of its first line there.
    for (int row = 0; row < ds_.recordCount(); ++row) {
        auto [it, added] = totals.try_emplace(textOf(ds_.valueAt(row, service)));
        if (added) it->second.name = ds_.valueAt(row, name);
        const core::Variant a = ds_.valueAt(row, amount), s = ds_.valueAt(row, sum);
        it->second.amount += a.isNull() ? 0 : a.toDouble();
        it->second.sum += s.isNull() ? 0 : s.toDouble();
    }
    summary_.emptyDataSet();
    summary_.beginLoad(totals.size());
    for (const auto& [code, total] : totals)
        summary_.loadRecord(std::vector<core::Variant>{code, total.name, total.amount, total.sum});
    summary_.endLoad();
}

void TInvoiceList_EXL::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                           sheet::Worksheet& report, int rowCount, int colCount) {
    TBaseZIV_EXL_Rep::EXLReportAfterBuild(sender, report, rowCount, colCount);
    if (summary_.isEmpty()) return;
    // The summary band ends the report: its template row 16 is that many rows above the end.
    const std::string at = std::to_string(rowCount - (kSummaryBottom - kSummaryRow));
    InsertDataSetRows(summary_, "G" + at + ":I" + at, false);
}

}  // namespace invoicekit
