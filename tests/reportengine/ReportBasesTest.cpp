// The demonstration reports, one on each report data-module base, built from a fresh seeded
// stand-in database and checked cell by cell against the database.

#include "ReportBasesSupport.h"

#include "DemoReports.h"

#include "reportengine/TEXLBaseJXComReportDM.h"

#include "framework/TBaseDM.h"

#include "settings/LocalSettings.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace reportbasestest;
using namespace demoreports;
using framework::IEXLReportDM;

namespace fs = std::filesystem;

namespace {

// Reads a cell as text, with rows and columns counted from 1. A null cell gives "", so a check
// against "" passes both for a cell that was not written and for one that holds empty text.
std::string cellText(const sheet::Worksheet& ws, int row, int column) {
    const core::Variant v = ws.variant(row, column);
    return v.isNull() ? std::string() : v.toString();
}

// Has no null branch, unlike cellText, so it is used where a number is expected. Ids and counts
// are compared exactly, sums with a tolerance.
double cellNumber(const sheet::Worksheet& ws, int row, int column) {
    return ws.variant(row, column).toDouble();
}

}  // namespace

TEST_F(ReportBases, ServicesWithCurrencyTableAndRemovedRowAndColumn) {
    auto* dm = framework::TQMVBaseDM::Create<TDemoServicesDM>(nullptr, &session_);
    std::unique_ptr<TDemoServicesDM> owned(dm);
    // The two digit counts differ on purpose of the format check further down: only then does the
    // number format of a sum show whether the amount or the cost format was applied.
    dm->AmountDigits = 2;
    dm->CostDigits = 3;
    dm->SetTitle("Услуги");
    dm->SetPeriod(periodBegin(), periodEnd());
    dm->PrepareReport();
    ASSERT_TRUE(dm->Save(out + "/Services.xls"));
    // The name is asked for with .xls, but the file is written as .xlsx, and the module reports
    // the name really used. The sheet is therefore opened under the second name.
    EXPECT_EQ(dm->GetSavedFileName(), out + "/Services.xlsx");

    sheet::Workbook book = sheet::Workbook::open(out + "/Services.xlsx");
    const sheet::Worksheet& ws = book.sheet(0);
    EXPECT_EQ(cellText(ws, 1, 1), "Услуги");
    // The end of the period carries 999 milliseconds, which the text leaves out. Hours have no
    // leading zero, so midnight reads 0:00:00.
    EXPECT_EQ(cellText(ws, 2, 1), "Период: с 01.01.2024 0:00:00 по 31.03.2024 23:59:59");
    EXPECT_EQ(cellText(ws, 3, 5), "НДС");
    EXPECT_EQ(cellText(ws, 3, 6), "") << "the internal column is removed";

    const db::RowSet services =
        session_.fetch("SELECT ID, NAME, MEASUREMENT, SNAME, NDS FROM V_SERVICE ORDER BY ID");
    // With an empty result the loop below would check nothing and the test would still pass, so
    // the rows are required first.
    ASSERT_GT(services.size(), 0u);
    int row = 4;
    for (std::size_t i = 0; i < services.size(); ++i, ++row) {
        SCOPED_TRACE("service row " + std::to_string(row));
        EXPECT_EQ(cellNumber(ws, row, 1), services.row(i)[0].toDouble());
        EXPECT_EQ(cellText(ws, row, 2), services.row(i)[1].toString());
        // The result's fields count from 0 and the sheet's columns from 1, so field 2 stands in
        // column 3. A service without a measurement unit must leave an empty cell.
        EXPECT_EQ(cellText(ws, row, 3),
                  services.row(i)[2].isNull() ? "" : services.row(i)[2].toString());
        EXPECT_EQ(cellNumber(ws, row, 5), services.row(i)[4].toDouble());
    }
    // rfind with position 0 matches only at the start of the string, which makes this a prefix
    // test. The rest of the line is the moment of creation and differs from run to run.
    EXPECT_EQ(cellText(ws, row, 1).rfind("Сформирован: ", 0), 0u) << cellText(ws, row, 1);
    ++row;

    // One row per currency; the base currency (id 1) in the amount format, the others in the
    // cost format; the note row under the table is gone.
    const db::RowSet currencies = session_.fetch(
        "SELECT C.ID, C.NAME, (SELECT COALESCE(SUM(T.AFTER_SUMPRICE), 0) FROM TRN T "
        "WHERE T.ID_CURRENCY = C.ID AND T.DATEOF BETWEEN :A AND :B) FROM CURRENCY C ORDER BY C.ID",
        {{"A", core::Variant(periodBegin())}, {"B", core::Variant(periodEnd())}});
    // At least two currencies are needed: the first one proves the amount format, and only a
    // further one can prove the cost format.
    ASSERT_GT(currencies.size(), 1u);
    for (std::size_t i = 0; i < currencies.size(); ++i, ++row) {
        SCOPED_TRACE("currency row " + std::to_string(row));
        EXPECT_EQ(cellNumber(ws, row, 1), currencies.row(i)[0].toDouble());
        EXPECT_EQ(cellText(ws, row, 2), currencies.row(i)[1].toString());
        // The tolerance is half of the second decimal, so a sum rounded to two places still
        // matches the database's sum.
        EXPECT_NEAR(cellNumber(ws, row, 3), currencies.row(i)[2].toDouble(), 0.005);
        EXPECT_EQ(cellText(ws, row, 4),
                  currencies.row(i)[1].toString() + "/" + currencies.row(i)[0].toString());
        // The query orders by id, which puts the base currency at index 0. It gets two decimals
        // from AmountDigits, the others three from CostDigits.
        EXPECT_EQ(ws.format(row, 3).numberFormat, i == 0 ? "#,##0.00" : "#,##0.000");
    }
    // After the loop row is one past the last currency. That row must be blank and the sheet must
    // end just above it, which shows that the template's note row was deleted and not merely
    // emptied.
    EXPECT_EQ(cellText(ws, row, 1), "");
    EXPECT_EQ(ws.lastRow(), row - 1);
}

// Each client takes its name row and then one row per service, or a single blank row if it has
// none. Starting at row 3, a client with two services fills rows 3 to 5 and the next name stands
// in row 6; without services the next name would stand in row 5.
TEST_F(ReportBases, ClientTotalsAreInsertedUnderEachClient) {
    auto* dm = framework::TQMVBaseDM::Create<TDemoClientTotalsDM>(nullptr, &session_);
    std::unique_ptr<TDemoClientTotalsDM> owned(dm);
    dm->SetTitle("Итоги клиентов");
    dm->SetPeriod(periodBegin(), periodEnd());
    dm->PrepareReport();
    ASSERT_TRUE(dm->Save(out + "/Totals.xls"));

    sheet::Workbook book = sheet::Workbook::open(out + "/Totals.xlsx");
    const sheet::Worksheet& ws = book.sheet(0);
    // The order must be the same as the report's, because clients are matched by position: one
    // client out of place would shift the running row for those after it.
    const db::RowSet clients =
        session_.fetch("SELECT ID, WHO, NAME FROM V_CLIENTS ORDER BY WHO, ID");
    int row = 3;
    for (std::size_t c = 0; c < clients.size(); ++c) {
        SCOPED_TRACE("client " + clients.row(c)[2].toString());
        EXPECT_EQ(cellText(ws, row, 1), clients.row(c)[2].toString());
        ++row;
        // Asks the database for the same totals the report should have inserted. Both ID and WHO
        // are needed to pick a client, as a firm and a private person can have the same number.
        const db::RowSet services = session_.fetch(
            "SELECT S.NAME, SUM(T.AMOUNT), SUM(T.AFTER_SUMPRICE), COUNT(*) FROM TRN T JOIN SERVICE "
            "S ON "
            "S.ID = T.ID_SERVICE WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :A AND "
            ":B "
            "GROUP BY T.ID_SERVICE, S.NAME ORDER BY T.ID_SERVICE",
            {{"C", clients.row(c)[0]},
             {"W", clients.row(c)[1]},
             {"A", core::Variant(periodBegin())},
             {"B", core::Variant(periodEnd())}});
        if (services.empty()) {
            // One emptied row stands where the services would be.
            EXPECT_EQ(cellText(ws, row, 1), "");
            EXPECT_EQ(cellText(ws, row, 3), "");
            ++row;
            continue;
        }
        for (std::size_t s = 0; s < services.size(); ++s, ++row) {
            EXPECT_EQ(cellText(ws, row, 1), services.row(s)[0].toString());
            // Amounts are compared to half of the third decimal and sums to half of the second.
            // The number of transactions is whole and has to match exactly.
            EXPECT_NEAR(cellNumber(ws, row, 2), services.row(s)[1].toDouble(), 0.0005);
            EXPECT_NEAR(cellNumber(ws, row, 3), services.row(s)[2].toDouble(), 0.005);
            EXPECT_EQ(cellNumber(ws, row, 4), services.row(s)[3].toDouble());
            EXPECT_EQ(ws.format(row, 3).numberFormat, "#,##0.00")
                << "the block keeps its template format";
        }
    }
    EXPECT_EQ(cellText(ws, row, 1), "Клиентов: " + std::to_string(clients.size()));
}

TEST_F(ReportBases, CardsOfMarkedClientsWithUserAndIssuer) {
    data::MemTable clients;
    loadClients(clients);
    // Position 1 is left out, so a report that took the first three clients without looking at the
    // marks would fail.
    markClients(clients, {0, 2, 3});
    auto* dm = framework::TQMVBaseDM::Create<TDemoCardsDM>(nullptr, &session_, kSchema, &clients);
    // From here the module is used through its interface and has no unique_ptr. The release below
    // ends its life, so whatever is still needed from it has to be read before that call.
    IEXLReportDM* report = dm->reportInterface();
    report->SetTitle("Карты клиентов");
    report->SetPeriod(periodBegin(), periodEnd());
    report->PrepareReport();
    ASSERT_FALSE(report->IsEmptyData());
    ASSERT_TRUE(report->SaveToFolder(out, ".xls"));
    const std::string saved = report->GetSavedFileName();
    // The file name is made from the title, with the space turned into an underscore and the
    // extension changed from .xls to .xlsx.
    EXPECT_EQ(saved, out + "/Карты_клиентов.xlsx");
    ASSERT_EQ(report->GetItemList()->Count(), 3u);
    // A count of 0 means that this was the last reference. Neither report nor dm may be used after
    // it.
    EXPECT_EQ(report->release(), 0);

    sheet::Workbook book = sheet::Workbook::open(out + "/Карты_клиентов.xlsx");
    const sheet::Worksheet& ws = book.sheet(0);
    // The expected issuer line prefers the name of the firm behind the issuer and falls back to
    // the issuer's own name. The left joins keep the installation's row even when one of the two
    // is absent.
    const db::RowSet issuer = session_.fetch(
        "SELECT I.EMITENT, COALESCE(F.NAME, E.NAME) FROM INSTALLATION I LEFT JOIN ISSUER E ON E.ID "
        "= I.EMITENT "
        "LEFT JOIN FIRM F ON F.ID = E.ID_FIRM");
    char number[8];
    // Pads the issuer's number with zeros to at least four digits, so 7 becomes "0007" and the
    // line reads "[0007]" followed directly by the name, with no space.
    std::snprintf(number, sizeof number, "%04lld",
                  static_cast<long long>(issuer.row(0)[0].toInt64()));
    EXPECT_EQ(cellText(ws, 2, 1),
              "Эмитент: [" + std::string(number) + "]" + issuer.row(0)[1].toString());
    EXPECT_EQ(cellText(ws, 3, 1), "ADMIN");
    int row = 6;
    int cards = 0;
    for (int index : {0, 2, 3}) {
        // The marks are positions from 0, while record numbers count from 1. Moving the list's
        // cursor is harmless here because the report is already built and saved.
        clients.setRecNo(index + 1);
        const std::string caption = "[" + clients.fieldByName("ID").asString() + "] " +
                                    clients.fieldByName("NAME").asString();
        const db::RowSet rows = session_.fetch(
            "SELECT GRAFNUM FROM V_CARD WHERE ID_CLIENT = :I AND WHO = :W ORDER BY GRAFNUM",
            {{"I", clients.fieldByName("ID").value()}, {"W", clients.fieldByName("WHO").value()}});
        for (std::size_t r = 0; r < rows.size(); ++r, ++row, ++cards) {
            EXPECT_EQ(cellText(ws, row, 1), caption);
            EXPECT_EQ(cellText(ws, row, 2), rows.row(r)[0].toString());
        }
    }
    // Clients may have no cards at all. Without this check the loops could pass having compared
    // nothing.
    ASSERT_GT(cards, 0);
    EXPECT_EQ(cellText(ws, row, 1), "Карт: " + std::to_string(cards));
}

TEST_F(ReportBases, CaptionsFromTheGroupsAndFormattedTotals) {
    data::MemTable clients;
    loadClients(clients);
    markClients(clients, {0, 1});
    auto* dm =
        framework::TQMVBaseDM::Create<TDemoCaptionsDM>(nullptr, &session_, kSchema, &clients);
    IEXLReportDM* report = dm->reportInterface();
    // Read before PrepareReport, so the currency and the digits must already be set when the
    // module has been created.
    EXPECT_EQ(dm->MainCurrency, "руб.");
    EXPECT_EQ(dm->AmountDigits, 2);
    report->SetTitle("Подписи");
    report->SetPeriod(periodBegin(), periodEnd());
    report->PrepareReport();
    ASSERT_TRUE(report->SaveToFile(out + "/Captions.xls"));
    report->release();

    sheet::Workbook book = sheet::Workbook::open(out + "/Captions.xlsx");
    const sheet::Worksheet& ws = book.sheet(0);
    EXPECT_EQ(cellText(ws, 2, 1), "Клиент");
    EXPECT_EQ(cellText(ws, 2, 2), "Услуга");
    EXPECT_EQ(cellText(ws, 2, 3), "Сумма");
    // The marked clients are the first two of the list, so the same index gives both the list's
    // record (i + 1) and the sheet's row (3 + i). The total caption is the general text with the
    // client's name added.
    for (int i : {0, 1}) {
        clients.setRecNo(i + 1);
        const std::string name = clients.fieldByName("NAME").asString();
        EXPECT_EQ(cellText(ws, 3 + i, 1), name);
        EXPECT_EQ(cellText(ws, 3 + i, 2), "Итого по клиенту " + name);
    }
}

TEST_F(ReportBases, TransactionsWithLegendUnderTheProgressWindow) {
    data::MemTable clients;
    loadClients(clients);
    markClients(clients, {1, 4});
    // Cancel would come only at step 1000, far beyond the two clients counted here, so the window
    // takes part without stopping the work.
    progressSteps(1000);
    auto* dm =
        framework::TQMVBaseDM::Create<TDemoTransactionsDM>(nullptr, &session_, kSchema, &clients);
    IEXLReportDM* report = dm->reportInterface();
    report->SetTitle("Транзакции");
    report->SetPeriod(periodBegin(), periodEnd());
    report->PrepareReport();
    // Two marked clients give two counted items, and both are counted under a single progress
    // window rather than one window each.
    EXPECT_EQ(dm->CountedItems(), 2);
    EXPECT_EQ(progress.windows, 1);
    ASSERT_TRUE(report->SaveToFile(out + "/Transactions.xls"));
    report->release();

    sheet::Workbook book = sheet::Workbook::open(out + "/Transactions.xlsx");
    const sheet::Worksheet& ws = book.sheet(0);
    int row = 4;
    double total = 0;
    // Rebuilds the expected rows client by client, in the list's order and by date and id within a
    // client, and adds them up for the total line. The total gets a wider tolerance than a single
    // row because roundings may add up.
    for (int index : {1, 4}) {
        clients.setRecNo(index + 1);
        const db::RowSet rows = session_.fetch(
            "SELECT T.AFTER_SUMPRICE FROM TRN T WHERE T.ID_CLIENT = :I AND T.WHO = :W AND T.DATEOF "
            "BETWEEN :A AND :B "
            "ORDER BY T.DATEOF, T.ID",
            {{"I", clients.fieldByName("ID").value()},
             {"W", clients.fieldByName("WHO").value()},
             {"A", core::Variant(periodBegin())},
             {"B", core::Variant(periodEnd())}});
        for (std::size_t r = 0; r < rows.size(); ++r, ++row) {
            EXPECT_NEAR(cellNumber(ws, row, 5), rows.row(r)[0].toDouble(), 0.005) << "row " << row;
            total += rows.row(r)[0].toDouble();
        }
    }
    EXPECT_EQ(cellText(ws, row, 1), "Итого");
    EXPECT_NEAR(cellNumber(ws, row, 5), total, 0.01);
    // The legend: the note, the symbols line, then points of sale and clients.
    EXPECT_EQ(cellText(ws, row + 1, 1), "Примечание");
    EXPECT_EQ(cellText(ws, row + 2, 1), "Условные обозначения:");
    EXPECT_EQ(cellText(ws, row + 3, 1), "[0] - номер АЗС;");
    EXPECT_EQ(cellText(ws, row + 4, 1), "[0] - номер клиента;");
}

TEST_F(ReportBases, TurnoverOfFirmsOnTheClientReportsBase) {
    data::MemTable clients;
    // Only firms (WHO = 1) are loaded, so the comparison query further down can use WHO = 1 as a
    // constant.
    loadClients(clients, 1);
    markClients(clients, {0, 1, 2});
    auto* dm =
        framework::TQMVBaseDM::Create<TDemoTurnoverDM>(nullptr, &session_, kSchema, &clients);
    IEXLReportDM* report = dm->reportInterface();
    // The kind has to be set before the title is read: GetTitle adds the kind's name in brackets
    // to the text given to SetTitle.
    dm->ClientKind = TDemoTurnoverDM::Firms;
    report->SetTitle("Обороты");
    EXPECT_EQ(report->GetTitle(), "Обороты (Фирмы)");
    report->SetPeriod(periodBegin(), periodEnd());
    report->PrepareReport();
    ASSERT_TRUE(report->SaveToFile(out + "/Turnover.xls"));
    report->release();

    sheet::Workbook book = sheet::Workbook::open(out + "/Turnover.xlsx");
    const sheet::Worksheet& ws = book.sheet(0);
    EXPECT_EQ(cellText(ws, 1, 1), "Обороты (Фирмы)");
    int row = 5;
    for (int index : {0, 1, 2}) {
        clients.setRecNo(index + 1);
        const db::RowSet rows = session_.fetch(
            "SELECT S.NAME, SUM(T.AFTER_SUMPRICE) FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE "
            "WHERE T.ID_CLIENT = :I AND T.WHO = 1 AND T.DATEOF BETWEEN :A AND :B GROUP BY "
            "T.ID_SERVICE, S.NAME "
            "ORDER BY T.ID_SERVICE",
            {{"I", clients.fieldByName("ID").value()},
             {"A", core::Variant(periodBegin())},
             {"B", core::Variant(periodEnd())}});
        const std::string caption = "[" + clients.fieldByName("ID").asString() + "] " +
                                    clients.fieldByName("NAME").asString();
        for (std::size_t r = 0; r < rows.size(); ++r, ++row) {
            EXPECT_EQ(cellText(ws, row, 1), caption);
            EXPECT_EQ(cellText(ws, row, 2), rows.row(r)[0].toString());
            EXPECT_NEAR(cellNumber(ws, row, 4), rows.row(r)[1].toDouble(), 0.005);
        }
    }
    EXPECT_EQ(cellText(ws, row, 1), "Итого");
    EXPECT_EQ(cellText(ws, row + 1, 1), "Примечание");
    EXPECT_EQ(cellText(ws, row + 2, 1), "\"+\" - пополнение счета, \"-\" - расход со счета;");
    EXPECT_EQ(cellText(ws, row + 3, 1), "Скидка входит в сумму операции");
}

// A cancel in the progress window stops the counting with the user break and leaves no file; an
// error in one client's work reaches the caller naming the client.
TEST_F(ReportBases, CancelAndItemErrorsReachTheCaller) {
    data::MemTable clients;
    loadClients(clients);
    markClients(clients, {0, 1, 2, 3, 4});
    {
        // The scripted window answers true to steps 1 and 2 and false to step 3. The break
        // therefore comes with three items counted, while two of the five marked clients are still
        // waiting.
        progressSteps(3);
        auto* dm = framework::TQMVBaseDM::Create<TDemoTransactionsDM>(nullptr, &session_, kSchema,
                                                                      &clients);
        IEXLReportDM* report = dm->reportInterface();
        report->SetPeriod(periodBegin(), periodEnd());
        EXPECT_THROW(report->PrepareReport(), core::UserBreak);
        EXPECT_EQ(dm->CountedItems(), 3);
        EXPECT_TRUE(messages->messages.empty()) << "a cancel is no error";
        report->release();
        EXPECT_TRUE(fs::is_empty(out));
    }
    {
        // Replaces the factory of the first block, whose windows would cancel at step 3. Here the
        // item's error has to be what ends the work.
        progressSteps(1000);
        struct Failing : TDemoTransactionsDM {
            using TDemoTransactionsDM::TDemoTransactionsDM;
            // The count already includes the item in work when this is called, so a count of 2
            // means the second marked client. Throwing here imitates a failing query for one
            // client.
            void AfterQuery(core::TDBItem* item) override {
                if (CountedItems() == 2)
                    throw core::Error(core::ErrorCategory::Database, "no rows today");
                TDemoTransactionsDM::AfterQuery(item);
            }
        };
        auto* dm = framework::TQMVBaseDM::Create<Failing>(nullptr, &session_, kSchema, &clients);
        IEXLReportDM* report = dm->reportInterface();
        report->SetPeriod(periodBegin(), periodEnd());
        // Record 2 is the second marked client, the one whose work fails. Its caption is taken now
        // to build the expected message.
        clients.setRecNo(2);
        const std::string caption = "[" + clients.fieldByName("ID").asString() + "] " +
                                    clients.fieldByName("NAME").asString();
        try {
            report->PrepareReport();
            // Reached only if PrepareReport returns normally; without this line a swallowed error
            // would let the test pass.
            ADD_FAILURE() << "the error was lost";
        } catch (const core::Error& e) {
            // The error that arrives is wrapped: its text names the client and ends with the
            // original message, while the category stays that of the error first thrown.
            EXPECT_EQ(e.userMessage(), "Ошибка при расчете \"" + caption + "\": no rows today");
            EXPECT_EQ(e.category(), core::ErrorCategory::Database);
        }
        report->release();
    }
}

namespace {

// The product base as it stands, over a report of its own.
class PlainVintraDM : public reportengine::TEXLBaseVintraReport {
public:
    PlainVintraDM(QObject* owner, db::Session* session, std::string schema)
        : TEXLBaseVintraReport(owner, session, std::move(schema), nullptr) {
        // Members are constructed after the base class, so the report can be handed over only here
        // in the body and not through the base's constructor.
        SetEXLReport(&report);
    }
    TEXLReport report;
};

// A module whose additional legend lines are whatever the test puts into extra. They must be set
// before PrepareReport, which builds the legend.
class LegendDM : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    LegendDM(QObject* owner, db::Session* session, std::string schema)
        : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), nullptr) {
        SetEXLReport(&report);
    }
    std::vector<std::string> GetExtraLegend() override { return extra; }
    TEXLReport report;
    std::vector<std::string> extra;
};

std::string value(reportengine::TEXLReport& report, const std::string& name) {
    const reportengine::TEXLReportField* f = report.Dictionary().FindField(name);
    return f ? f->ValueAsString : "<none>";
}

}  // namespace

TEST_F(ReportBases, CaptionGroupsAreSetAndRemovedByTheirTable) {
    // There are 63 more settings than keys because a key can be set by more than one group, as
    // resAct is by groups 1 and 4.
    EXPECT_EQ(reportengine::TEXLBaseVintraReport::CaptionSettingCount(), 991);
    EXPECT_EQ(reportengine::TEXLBaseVintraReport::CaptionKeyCount(), 928);

    auto* dm = framework::TQMVBaseDM::Create<PlainVintraDM>(nullptr, &session_, kSchema);
    std::unique_ptr<PlainVintraDM> owned(dm);
    dm->InitResFields();
    // Each bit stands for one group: 0x4003 is bits 0, 1 and 14, the groups that InitResFields
    // sets by default.
    EXPECT_EQ(dm->ResGroups(), 0x4003u);
    EXPECT_EQ(value(dm->report, "resClient"), "Клиент");
    EXPECT_EQ(value(dm->report, "resTitleSmall"), "название") << "composed: lower case";
    EXPECT_EQ(value(dm->report, "resMiddleDiscount"), "Средняя скидка");
    EXPECT_EQ(value(dm->report, "resTotalClient"), "<none>") << "total captions need bit 10";
    EXPECT_EQ(value(dm->report, "resClientNumber"), "<none>") << "group 2 is not set";

    // Group 10 alone sets bit 10, so group 2 set afterwards brings its total captions.
    dm->AddResGroups(1u << 10, true);
    dm->AddResGroups(1u << 2, true);
    EXPECT_EQ(value(dm->report, "resTotalClient"), "Итого по клиенту");
    EXPECT_EQ(value(dm->report, "resFirmPrvPrs"), "Фирма/частное лицо");

    // Groups 1 and 4 share Act: the later group's text wins, and removing group 4 removes it.
    dm->AddResGroups((1u << 1) | (1u << 4), true);
    EXPECT_EQ(value(dm->report, "resAct"), "Акт по смарт-картам");
    EXPECT_EQ(value(dm->report, "resCompensationCurrency"), "Компенсация (руб.)");
    // Group 1 is not removed here, yet its own text for the shared key does not come back.
    // Removing a group deletes its keys without looking at who else set them.
    dm->AddResGroups(1u << 4, false);
    EXPECT_EQ(value(dm->report, "resAct"), "<none>");

    // SetResGroups removes first, then sets: the default groups go, group 3 stays with the
    // keys it shares with them.
    dm->SetResGroups(1u << 3, 0);
    EXPECT_EQ(dm->ResGroups() & 0x4003u, 0u);
    // This is where the order inside SetResGroups matters: had group 3 been set first, removing
    // group 1 afterwards would have taken resCard away again.
    EXPECT_EQ(value(dm->report, "resCard"), "Карта") << "Card is in groups 1 and 3";
    EXPECT_EQ(value(dm->report, "resTitle1"), "<none>");
    EXPECT_EQ(value(dm->report, "resMiddleDiscount"), "Средняя скидка") << "every call sets it";
    EXPECT_EQ(value(dm->report, "resCardsHolder"), "Карта\nДержатель");
}

// Every one of the table's settings has its text, each named part of it too.
TEST_F(ReportBases, EveryCaptionSettingHasItsText) {
    // The mask has bits 0 to 27 set, so the captions of 28 groups are checked at once. An empty
    // list means that none lacks its text.
    EXPECT_EQ(reportengine::TEXLBaseVintraReport::EmptyCaptions(0x0FFFFFFFu),
              std::vector<std::string>{});
    auto* dm = framework::TQMVBaseDM::Create<PlainVintraDM>(nullptr, &session_, kSchema);
    std::unique_ptr<PlainVintraDM> owned(dm);
    dm->InitResFields();
    dm->AddResGroups((1u << 16) | (1u << 25), true);
    EXPECT_EQ(value(dm->report, "resSerialNumber"), "Серийный номер");
    EXPECT_EQ(value(dm->report, "resAmountTrn"), "Количество транзакций, шт.");
}

TEST_F(ReportBases, ProductBaseReadsCurrencyAndDigitsFromTheParameterPackage) {
    // Both parameters are changed before the module is created, because the module has its
    // currency and digits from the moment of creation.
    session_.execute("UPDATE PARAM SET VALUE = '3' WHERE NAME = 'DIGITS_AFTER_POINT_COST'");
    session_.execute("UPDATE PARAM SET VALUE = 'EUR' WHERE NAME = 'CURRENCY_NAME'");
    {
        auto* dm = framework::TQMVBaseDM::Create<PlainVintraDM>(nullptr, &session_, kSchema);
        std::unique_ptr<PlainVintraDM> owned(dm);
        EXPECT_EQ(dm->MainCurrency, "EUR");
        EXPECT_EQ(dm->CostDigits, 3);
        EXPECT_EQ(dm->GetCostFormat(), "#,##0.000");
        // In such a number format the comma after the digit divides by a thousand: 1234567 is
        // shown as 1234.57 with "0,.00" and as 1234.6 with the "0,.0" expected below.
        EXPECT_EQ(dm->GetFloatFormat(1), "0,.00");
    }
    // Without the package: roubles from no package at all, and no decimals.
    session_.execute("DELETE FROM SCHEMA_PACKAGE WHERE NAME = 'PARAM_PACK'");
    // A new module is needed to see the effect of the deleted package, since the checks are on
    // values taken at creation.
    auto* dm = framework::TQMVBaseDM::Create<PlainVintraDM>(nullptr, &session_, kSchema);
    std::unique_ptr<PlainVintraDM> owned(dm);
    // The fallback has no full stop, unlike the "руб." that comes from the seeded parameters, so
    // the two sources cannot be confused.
    EXPECT_EQ(dm->MainCurrency, "руб");
    EXPECT_EQ(dm->AmountDigits, 0);
    // With no decimals the format still keeps its decimal point.
    EXPECT_EQ(dm->GetAmountFormat(), "#,##0.");
    EXPECT_EQ(dm->GetFloatFormat(1), "0,.0");
    // The arguments are the name, the first number and how many names to make: four names from 3
    // on end at 3 + 4 - 1 = 6.
    EXPECT_EQ(reportengine::TEXLBaseVintraReport::MakeFieldList("Sum", 3, 4),
              "Sum3;Sum4;Sum5;Sum6");
}

TEST_F(ReportBases, LegendLinesFollowTheFlags) {
    using F = reportengine::TLegendFlag;
    // One combination of flags with the legend it must give. The heading counts as a line of its
    // own and appears only if some line follows it, so the case without flags expects nothing at
    // all.
    struct Case {
        const char* name;
        reportengine::TLegendFlags flags;
        std::vector<std::string> extra;
        std::vector<std::string> lines;
    } cases[] = {
        {"none", {}, {}, {}},
        {"signs and discount",
         {F::lfSignsOfValues, F::lfDiscountAsOperationPart},
         {},
         {"Примечание", "\"+\" - пополнение счета, \"-\" - расход со счета;",
          "Скидка входит в сумму операции"}},
        {"extra lines",
         {F::lfExtraLegend},
         {"one", "two", "three"},
         {"Примечание", "one;", "two;", "three;"}},
        {"point-of-sale group",
         {F::lfPOSGroup},
         {},
         {"Примечание", "Условные обозначения:", "[0] - номер группы АЗС;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own module, so no legend line of the case before can remain in the
        // dictionary.
        auto* dm = framework::TQMVBaseDM::Create<LegendDM>(nullptr, &session_, kSchema);
        std::unique_ptr<LegendDM> owned(dm);
        dm->LegendFlags = c.flags;
        dm->extra = c.extra;
        dm->PrepareReport();
        for (int i = 1; i <= 12; ++i) {
            const std::string expected =
                std::size_t(i) <= c.lines.size() ? c.lines[std::size_t(i - 1)] : "";
            EXPECT_EQ(value(dm->report, "SummaryDataInfo" + std::to_string(i)), expected)
                << "line " << i;
        }
    }
    // More lines than the twelve places: a clear error instead of a lost legend.
    auto* dm = framework::TQMVBaseDM::Create<LegendDM>(nullptr, &session_, kSchema);
    std::unique_ptr<LegendDM> owned(dm);
    dm->LegendFlags = {F::lfExtraLegend};
    // Twelve additional lines would fit by themselves, but the heading takes the first place and
    // makes them thirteen.
    dm->extra.assign(12, "line");
    try {
        dm->PrepareReport();
        ADD_FAILURE() << "thirteen lines were taken";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.userMessage(), "Примечание к отчету не помещается в 12 строк");
    }
}

TEST_F(ReportBases, TemplatesComeFromTheReportSettingsFolder) {
    // No client list is passed, as only the template's path and sheet are looked at and no report
    // is prepared.
    auto* dm = framework::TQMVBaseDM::Create<TDemoTurnoverDM>(nullptr, &session_, kSchema, nullptr);
    std::unique_ptr<TDemoTurnoverDM> owned(dm);
    EXPECT_EQ(dm->EXLReport()->Template(),
              std::string(TESS_BIN_DIR) + "/ReportTemplates/AmountReport_OC.xls");
    EXPECT_EQ(dm->EXLReport()->TemplSheet, "Turnover");

    const std::string folder = out + "/templates";
    fs::create_directories(folder);
    settings::LocalSettings::forCurrentProgram().SetRepTmpltFldr(folder);
    // The folder is set before this second module is created, and the check is made on the new
    // module, which must take the template from there under the same file name.
    auto* other =
        framework::TQMVBaseDM::Create<TDemoTurnoverDM>(nullptr, &session_, kSchema, nullptr);
    std::unique_ptr<TDemoTurnoverDM> ownedOther(other);
    EXPECT_EQ(other->EXLReport()->Template(), folder + "/AmountReport_OC.xls");
}

TEST_F(ReportBases, ClientItemsAndServiceNames) {
    data::MemTable clients;
    // This first load only provides the id of the first firm for the update below.
    loadClients(clients, 1);
    session_.execute("UPDATE PARAM SET VALUE = '1' WHERE NAME = 'USE_NAME_FOR_REPORT'");
    session_.execute("UPDATE CLIENT SET NAME_FOR_REPORT = 'Alpha Ltd' WHERE WHO = 1 AND ID = :I",
                     {{"I", clients.fieldByName("ID").value()}});
    // The table holds the rows as they were read, so it has to be loaded again to carry the new
    // report name.
    loadClients(clients, 1);
    auto* dm =
        framework::TQMVBaseDM::Create<TDemoTurnoverDM>(nullptr, &session_, kSchema, &clients);
    std::unique_ptr<TDemoTurnoverDM> owned(dm);
    EXPECT_EQ(dm->ReportNameField(), "NAME_FOR_REPORT");
    const auto item = dm->CreateDBItem(nullptr, &clients);
    EXPECT_EQ(item->GetCaption(), "[" + clients.fieldByName("ID").asString() + "] Alpha Ltd");
    // Only the caption uses the report name. The item's key still has the client's ordinary name
    // in its second part.
    EXPECT_EQ(item->key().at(1).toString(), clients.fieldByName("NAME").asString());
    EXPECT_EQ(item->key().size(), 6u);
    // For all clients the title stays as it was given, without the bracketed kind that the firms'
    // report adds.
    dm->ClientKind = TDemoTurnoverDM::AllClients;
    dm->SetTitle("Обороты");
    EXPECT_EQ(dm->GetTitle(), "Обороты");

    auto* services = framework::TBaseDM::CreateWithSession<reportengine::TClientItogDM>(
        nullptr, &session_, QString::fromStdString(kSchema));
    std::unique_ptr<reportengine::TClientItogDM> ownedServices(services);
    const db::RowSet first =
        session_.fetch("SELECT ID, NAME, MEASUREMENT FROM SERVICE ORDER BY ID LIMIT 1");
    std::string name, unit;
    services->GetServiceInfo(int(first.row(0)[0].toInt64()), name, unit);
    EXPECT_EQ(name, first.row(0)[1].toString());
    // name and unit still hold the first service's values here. For an unknown id both are
    // emptied, and the failure is reported as a message instead of an exception.
    services->GetServiceInfo(99999, name, unit);
    EXPECT_EQ(name, "");
    EXPECT_EQ(unit, "");
    ASSERT_FALSE(messages->messages.empty());
    EXPECT_EQ(messages->messages.back().text, "V_SERVICE: Не нашел ID=99999");
}

TEST_F(ReportBases, MarkedRowsBecomeItemsWithProgressEveryTwentyRows) {
    // 45 rows, three of them unmarked, two marked rows with the same key.
    data::MemTable list;
    list.addFieldDef({"ID", data::FieldType::Integer});
    list.addFieldDef({"WHO", data::FieldType::Integer});
    list.addFieldDef({"NAME", data::FieldType::String, 20});
    list.addFieldDef({"RCHECK", data::FieldType::String, 1});
    list.open();
    // Rows 5, 15 and 25 are unmarked; 35 and 45 also end in 5 but are past the limit of 30. Row 45
    // repeats ID 44, so the 42 marked rows give 41 different items.
    for (int i = 1; i <= 45; ++i)
        list.appendRecord(
            {i == 45 ? 44 : i, 1, "C" + std::to_string(i), (i % 10 == 5 && i < 30) ? "-" : "+"});
    // Puts the list on a row in the middle, so that the check after counting can show that the
    // position was restored.
    list.setRecNo(7);
    struct Counting : TDemoCardsDM {
        using TDemoCardsDM::TDemoCardsDM;
        // Does nothing per item, which leaves only the building of the item list and the progress
        // steps to be tested.
        void ProcessItem(core::TDBItem*) override {}
    };
    // Kept outside the windows because each of them is a separate object. The second count below
    // goes through the same factory and adds to this number, so it has to be checked before that.
    int steps = 0;
    framework::DataModuleServices::setProgressFactory(
        [&steps](const QString&, const QString&, int, int) {
            struct Counter : framework::ProgressWindow {
                int* steps;
                explicit Counter(int* s) : steps(s) {}
                bool setText(const QString&) override { return true; }
                // Counts the step and then answers true, so the work goes on. Only advance counts;
                // text changes and resets do not.
                bool advance(const QString&) override { return ++*steps, true; }
                bool reset(const QString&, int) override { return true; }
            };
            return std::make_unique<Counter>(&steps);
        });
    auto* dm = framework::TQMVBaseDM::Create<Counting>(nullptr, &session_, kSchema, &list);
    std::unique_ptr<Counting> owned(dm);
    dm->CountData();
    EXPECT_EQ(dm->ItemList()->Count(), 41u) << "45 rows, 3 unmarked, one key twice";
    EXPECT_EQ(dm->CountedItems(), 41);
    EXPECT_EQ(steps, 2 + 41) << "loading steps after rows 20 and 40, one step per item";
    EXPECT_EQ(list.recNo(), 7) << "the list stays on its row";

    // The current row alone, marked or not.
    auto* current = framework::TQMVBaseDM::Create<Counting>(nullptr, &session_, kSchema, &list);
    std::unique_ptr<Counting> ownedCurrent(current);
    // Row 5 is one of the unmarked rows, so getting "C5" as the only item proves that the mark is
    // ignored in this mode.
    list.setRecNo(5);
    current->UseCurrentRecord = true;
    current->CountData();
    ASSERT_EQ(current->ItemList()->Count(), 1u);
    EXPECT_EQ(current->ItemList()->GetItem(0).name(), "C5");
}

// Firm 1 and private person 1 share the number 1: the turnover of either is its own, whether
// the report lists one kind of clients or all of them.
TEST_F(ReportBases, TurnoverKeepsAFirmApartFromThePersonWithItsNumber) {
    // A month of their own, far from the seeded transactions: two of the firm's, one of the
    // person's, copied from a seeded transaction (card, point of sale, service).
    const core::DateTime day = core::DateTime::fromDate(2031, 5, 10);
    // The firm's two sums add up to 300.35 and the person's is 5000.00. If the two clients were
    // mixed, the result would be 5300.35, which no case expects.
    struct Row {
        int id, who;
        double summa;
    } rows[] = {{900001, 1, 100.10}, {900002, 1, 200.25}, {900003, 0, 5000.00}};
    // All three rows copy the same seeded transaction, the one with the lowest id, and so share
    // its service. The firm's two transactions therefore fall into one row of the report.
    for (const Row& r : rows)
        session_.execute(
            "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
            "ID_FILIAL, ID_POS, ID_SERVICE, ID_OPERATION, ID_CURRENCY, AMOUNT, AFTER_SUMPRICE) "
            "SELECT :ID, :DAY, :DAY, ID_KARTY, 1, :WHO, ID_EMITENT, ID_FILIAL, ID_POS, ID_SERVICE, "
            "ID_OPERATION, ID_CURRENCY, 1, :SUMMA FROM TRN WHERE ID = (SELECT MIN(ID) FROM TRN)",
            {{"ID", core::Variant(std::int64_t(r.id))},
             {"DAY", core::Variant(day)},
             {"WHO", core::Variant(std::int64_t(r.who))},
             {"SUMMA", core::Variant(r.summa)}});
    const struct Case {
        const char* name;
        int listed;  // the kind the list holds (-1 all), as the report's client kind
        int kind;
        std::vector<std::pair<int, int>> marked;  // (WHO, ID)
        std::vector<double> expected;             // the report's rows, in the list's order
    } cases[] = {
        {"the firm among all clients", -1, TDemoTurnoverDM::AllClients, {{1, 1}}, {300.35}},
        {"the person among all clients", -1, TDemoTurnoverDM::AllClients, {{0, 1}}, {5000.00}},
        {"both, each its own",
         -1,
         TDemoTurnoverDM::AllClients,
         {{0, 1}, {1, 1}},
         {5000.00, 300.35}},
        {"the firm among firms", 1, TDemoTurnoverDM::Firms, {{1, 1}}, {300.35}},
    };
    // Each case loads the client list afresh, so marks of the case before are gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::MemTable clients;
        loadClients(clients, c.listed);
        std::vector<int> marks;
        for (const auto& [who, id] : c.marked)
            for (int row = 0; row < clients.recordCount(); ++row) {
                // Turns the (WHO, ID) pairs into the 0-based positions markClients expects. The
                // position in the list depends on which kinds were loaded, so it cannot be written
                // down as a constant.
                clients.setRecNo(row + 1);
                if (clients.fieldByName("WHO").asInteger() == who &&
                    clients.fieldByName("ID").asInteger() == id)
                    marks.push_back(row);
            }
        // Stops the case if a client was not found; otherwise the report would run with fewer
        // marks than the case describes.
        ASSERT_EQ(marks.size(), c.marked.size());
        markClients(clients, marks);
        auto* dm =
            framework::TQMVBaseDM::Create<TDemoTurnoverDM>(nullptr, &session_, kSchema, &clients);
        IEXLReportDM* report = dm->reportInterface();
        dm->ClientKind = c.kind;
        report->SetTitle("Обороты");
        // Nine days before and twenty-one days after 10 May 2031 give 1 to 31 May, which holds the
        // three added transactions.
        report->SetPeriod(day.addDays(-9), day.addDays(21));
        report->PrepareReport();
        // The address difference gives the case's index, so the files are named Turnover0 to
        // Turnover3 and do not overwrite each other. It works only while c is a reference into
        // cases, not a copy.
        ASSERT_TRUE(report->SaveToFile(out + "/Turnover" + std::to_string(&c - cases) + ".xls"));
        const std::string file = report->GetSavedFileName();
        report->release();

        sheet::Workbook book = sheet::Workbook::open(file);
        const sheet::Worksheet& ws = book.sheet(0);
        int row = 5;
        for (double expected : c.expected) {
            // Both clients have the number 1, so the caption's start is the same for either and
            // only the sum shows whose turnover it is. In the case with both, the person comes
            // first because the list is ordered by WHO.
            EXPECT_EQ(cellText(ws, row, 1).rfind("[1] ", 0), 0u) << cellText(ws, row, 1);
            EXPECT_NEAR(cellNumber(ws, row, 4), expected, 0.001) << "row " << row;
            ++row;
        }
        // The total directly under the expected rows shows that the report has no further row,
        // such as one for the other client with the same number.
        EXPECT_EQ(cellText(ws, row, 1), "Итого");
    }
}
