#include "StatDebtorReports.h"

#include "MetricsbookTexts.h"

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportBands.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/PickerResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <cmath>

namespace metricsbook {

namespace {

using FT = data::FieldType;

std::string who(const core::Variant& kind, std::int64_t firm, const textbank::NamedText& firms) {
    return textbank::text(!kind.isNull() && kind.toInt64() == firm ? firms
                                                                   : textbank::rrstrPrivatePersons);
}

// The template rows whose money-service amounts take the cost format: the master row and the
// fifteen total rows.
std::vector<int> moneyRows(int master, int firstTotal) {
    std::vector<int> rows{master};
    for (int i = 0; i < ServiceTotals::kRows; ++i) rows.push_back(firstTotal + i);
    return rows;
}

}  // namespace

void TEXLServiceTotalsReport::clearTemplateCell(const std::string& address) {
    if (sheet::Worksheet* sheet = Report().TemplateSheet())
        sheet->clearContents(sheet::Range::parse(address));
}

TEXLServiceTotalsReport::TEXLServiceTotalsReport(QObject* owner, const StatArgs& a,
                                                 StatReportSpec spec, int firstTotalRow,
                                                 bool withAccount)
    : TEXLBaseStatInfoReportDM(owner, a, std::move(spec)),
      firstTotalRow_(firstTotalRow),
      withAccount_(withAccount) {
    auto& dictionary = Report().Dictionary();
    dictionary.SetValue("CaptionItog", "");
    for (int i = 1; i <= ServiceTotals::kRows; ++i) {
        const std::string n = std::to_string(i);
        dictionary.SetValue("SERVICE_" + n, "");
        dictionary.SetValue("BALANCE_" + n, "");
        if (withAccount_) dictionary.SetValue("ACCOUNT_" + n, "");
    }
}

void TEXLServiceTotalsReport::moneyAfterService(int serviceColumn) {
    Money().serviceColumn = serviceColumn;
    Money().columns = {ColumnName(serviceColumn + 1)};
}

void TEXLServiceTotalsReport::ReadRows(db::StoredProc& proc) {
    totals_.clear();
    TEXLBaseStatInfoReportDM::ReadRows(proc);
}

void TEXLServiceTotalsReport::FillTotals() {
    totals_.reduce();
    SetDictValue("CaptionItog", textbank::text(texts::rstrSumOfService) + ":");
    for (int i = 1; i <= ServiceTotals::kRows; ++i) {
        const std::string n = std::to_string(i);
        const bool has = i <= int(totals_.rows().size());
        const ServiceTotals::Row* row = has ? &totals_.rows()[std::size_t(i - 1)] : nullptr;
        SetDictValue("SERVICE_" + n, row ? row->name : std::string());
        SetDictValue("BALANCE_" + n, row ? totalText(row->balance) : std::string());
        if (withAccount_)
            SetDictValue("ACCOUNT_" + n, row ? totalText(row->account) : std::string());
    }
}

void TEXLServiceTotalsReport::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    // The total rows without a service are hidden.
    if (reportengine::TEXLReportBand* summary =
            GetBandByType(reportengine::TEXLReportBandType::Summary, 0)) {
        for (int i = int(totals_.rows().size()) + 1; i <= ServiceTotals::kRows; ++i) {
            const int row = GetRowInReport(firstTotalRow_ + i - 1, summary);
            if (row > 0) report.setRowHeight(row, 0);
        }
    }
    TEXLBaseStatInfoReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- by cards ----------------------------------------------------------------------------------

TEXLCardDebtor::TEXLCardDebtor(QObject* owner, const StatArgs& a)
    : TEXLServiceTotalsReport(owner, a,
                              {"TEXLCardDebtor",
                               "CardDebtor",
                               "STAT_PACK.GET_CARD_INFO_3",
                               "RESULT",
                               0x1008,
                               {{"WHO", FT::Integer},
                                {"NAME_WHO", FT::String, 100},
                                {"ID_CLIENT", FT::Integer},
                                {"Client_Name", FT::String, 100},
                                {"Graf_num", FT::String, 20},
                                {"Owner", FT::String, 100},
                                {"ID_SERVICE", FT::Integer},
                                {"NAME_SERVICE", FT::String, 40},
                                {"BALANCE", FT::Float},
                                {"MANAGER", FT::String, 100}},
                               {{"I13;I16:I30", 1}},
                               {0, moneyRows(13, 16)}},
                              16, false) {}

void TEXLCardDebtor::SetTitle(const std::string& value) {
    TEXLServiceTotalsReport::SetTitle(value + "." + textbank::text(texts::rstrAccordingToCards) +
                                      ".");
}

void TEXLCardDebtor::AppendRow(const db::RowSet& rows, std::size_t row) {
    const core::Variant& kind = Value(rows, row, "WHO");
    const double balance = number(Value(rows, row, "BALANCE"));
    DS().appendRecord({kind, core::Variant(who(kind, 1, textbank::rstrFirms)),
                       Value(rows, row, "ID_CLIENT"), Value(rows, row, "NAME_CLIENT"),
                       Value(rows, row, "GRAF_NUM"), Value(rows, row, "OWNER"),
                       Value(rows, row, "ID_SERVICE"), Value(rows, row, "NAME_SERVICE"),
                       core::Variant(balance), Value(rows, row, "MANAGER")});
    totals_.add(Value(rows, row, "ID_SERVICE").toInt64(), textOf(Value(rows, row, "NAME_SERVICE")),
                balance, 0, false);
}

void TEXLCardDebtor::BeforeBuild() {
    // The template: C, D the card group's columns, E..G client, card and holder of a row without
    // groups, H the service, I the balance, J the manager.
    if (!ShowManager) DeleteColumn("J");
    if (GroupByClient) {
        // The manager stands in the client's header then.
        if (ShowManager) clearTemplateCell("J13");
        for (int i = 0; i < 3; ++i) DeleteColumn("E");
    } else {
        for (int i = 0; i < 2; ++i) DeleteColumn("C");
    }
    moneyAfterService(GroupByClient ? 5 : 6);
    FillTotals();
    Report().OnLayout = [this](reportengine::TEXLReport&) {
        if (!GroupByClient) {
            DeleteBand("GroupHeader3");
            DeleteBand("GroupHeader2");
        }
    };
}

// ---- by clients --------------------------------------------------------------------------------

TEXLClientDebtor::TEXLClientDebtor(QObject* owner, const StatArgs& a)
    : TEXLServiceTotalsReport(owner, a,
                              {"TEXLClientDebtor",
                               "ClientDebtor",
                               "STAT_PACK.GET_BALANCE_NEGATIVE",
                               "DATASET",
                               0x1008,
                               {{"WHO", FT::Integer},
                                {"NAME_WHO", FT::String, 100},
                                {"ID_CLIENT", FT::Integer},
                                {"Client_Name", FT::String, 100},
                                {"ID_SERVICE", FT::Integer},
                                {"NAME_SERVICE", FT::String, 40},
                                {"BALANCE", FT::Float},
                                {"MANAGER", FT::String, 100}},
                               {{"F12;F15:F29", 1}},
                               {0, moneyRows(12, 15)}},
                              15, false) {}

void TEXLClientDebtor::SetTitle(const std::string& value) {
    TEXLServiceTotalsReport::SetTitle(value + "." + textbank::text(texts::rstrAccordingToClients) +
                                      ".");
}

void TEXLClientDebtor::AppendRow(const db::RowSet& rows, std::size_t row) {
    const core::Variant& kind = Value(rows, row, "WHO");
    const double balance = number(Value(rows, row, "BALANCE"));
    DS().appendRecord({kind, core::Variant(who(kind, 1, textbank::rrstrFirms)),
                       Value(rows, row, "ID_CLIENT"), Value(rows, row, "NAME_CLIENT"),
                       Value(rows, row, "ID_SERVICE"), Value(rows, row, "NAME_SERVICE"),
                       core::Variant(balance), Value(rows, row, "MANAGER")});
    totals_.add(Value(rows, row, "ID_SERVICE").toInt64(), textOf(Value(rows, row, "NAME_SERVICE")),
                balance, 0, false);
}

void TEXLClientDebtor::BeforeBuild() {
    // The template: C the client group's column, D the client of a row without groups, E the
    // service, F the balance, G the manager.
    if (!ShowManager) DeleteColumn("G");
    if (GroupByClient) {
        DeleteColumn("D");
        if (ShowManager) clearTemplateCell("F12");
    } else {
        DeleteColumn("C");
    }
    moneyAfterService(4);
    FillTotals();
    Report().OnLayout = [this](reportengine::TEXLReport&) {
        if (!GroupByClient) DeleteBand("GroupHeader2");
    };
}

// ---- account balances --------------------------------------------------------------------------

TEXLBalanceAccount::TEXLBalanceAccount(QObject* owner, const StatArgs& a)
    : TEXLServiceTotalsReport(owner, a,
                              {"TEXLBalanceAccount",
                               "BalanceAccount",
                               "STAT_PACK.GET_BALANCE_ACCOUNT",
                               "P_DATASET",
                               0x7D1E,
                               {{"WHO", FT::Integer},
                                {"NAME_WHO", FT::String, 100},
                                {"ID_CLIENT", FT::Integer},
                                {"Client_Name", FT::String, 100},
                                {"ID_SERVICE", FT::Integer},
                                {"NAME_SERVICE", FT::String, 40},
                                {"BALANCE", FT::Float},
                                {"DATE_ACCOUNT", FT::String, 20},
                                {"ACCOUNT", FT::String, 30}},
                               {{"G12;G15:G29;H12;H15:H29", 1}},
                               {6, moneyRows(12, 15), {"G", "H"}}},
                              15, true) {}

void TEXLBalanceAccount::AppendRow(const db::RowSet& rows, std::size_t row) {
    const std::string sumDate = textOf(Value(rows, row, "SUM_DATE"));
    const double balance = number(Value(rows, row, "BALANCE"));
    if (balance == 0 && sumDate == "_0") return;
    const core::Variant& kind = Value(rows, row, "CLIENT_TYPE");
    DateAndAmount split = splitDateAndAmount(sumDate);
    // Only a text that is "_0" as a whole has no amount: a dated zero is an amount of 0.
    if (split.amount.empty() && sumDate != "_0" && !split.date.empty()) split.amount = "0";
    DS().appendRecord({kind, core::Variant(who(kind, 2, textbank::rrstrFirms)),
                       Value(rows, row, "CLIENT_ID"), Value(rows, row, "CLIENT_NAME"),
                       Value(rows, row, "ID_SERVICE"), Value(rows, row, "SERVICE_NAME"),
                       core::Variant(balance), core::Variant(split.date),
                       core::Variant(split.amount)});
    const double account =
        split.amount.empty() ? 0.0 : std::stod(sumDate.substr(sumDate.find('_') + 1)) / 10000.0;
    totals_.add(Value(rows, row, "ID_SERVICE").toInt64(), textOf(Value(rows, row, "SERVICE_NAME")),
                balance, account, true);
}

void TEXLBalanceAccount::BeforeBuild() {
    FillTotals();
}

}  // namespace metricsbook
