// The discount results window as a person reaches it: the discount information window, a client,
// the period dialog, then the totals by service or point of sale, the transactions behind the
// current total and the current transaction's discount rows, on the module's fixture (firm 1's
// November 2023 transactions, schema/seed/RebateplansFixture.md) with a discount carried by
// 90001 and discount records added here; both servers, as OPERATOR.
#include "TariffsTestSupport.h"
#include "UserLocale.h"

#include "DiscountResults.h"

#include "widgets/TScrollDateTime.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "textbank/DisplayFormats.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <fstream>
#include <sstream>

namespace {

using namespace rebateplanstest;
using rebateplans::TfmDisInfoShow;

const core::DateTime kBegin = core::DateTime::fromDate(2023, 11, 1);
const core::DateTime kEnd = core::DateTime::fromDateTime(2023, 11, 30, 23, 59, 59);

class DiscountResults : public TariffsWindow {
protected:
    // A machine without national conventions: the window's Russian forms.
    testsupport::UserLocale locale_{"C"};

    void SetUp() override {
        TariffsWindow::SetUp();
        // 90001 (firm 1, АИ-92, 10 x 50 = 500) carries a discount of 45; it has three discount
        // records (a discount, a zero one, a mark-up), and 90003 one under its GUID.
        session_.execute(
            "UPDATE TRN SET DISCONT = 45, AFTER_PRICE = 45.5, AFTER_SUMPRICE = 455 "
            "WHERE ID = 90001");
        session_.execute("UPDATE TRN SET TRN_GUID = 'A1B2C3' WHERE ID = 90003");
        const struct {
            int id, trn, tariff, service;
            core::DateTime at;
            double val, sum;
        } records[] = {{902, 90001, 901, 2, core::DateTime::fromDate(2023, 11, 20), 45.5, -45},
                       {903, 90001, 903, 2, core::DateTime::fromDate(2023, 11, 21), 0, 0},
                       {904, 90001, 901, 2, core::DateTime::fromDate(2023, 11, 22), 1, 5},
                       {905, 90003, 901, 5, core::DateTime::fromDate(2023, 11, 23), -1, -4}};
        for (const auto& r : records)
            session_.execute(
                "INSERT INTO RP_COMP_DISCOUNT (ID, ID_TRN, ID_DTARIF, ID_CLIENT, "
                "WHO, ID_SERVICE, DATE_COMP, VAL, SUMPRICE) VALUES (:I, :T, :D, 1, "
                "1, :S, :A, :V, :P)",
                {{"I", r.id},
                 {"T", r.trn},
                 {"D", r.tariff},
                 {"S", r.service},
                 {"A", r.at},
                 {"V", r.val},
                 {"P", r.sum}});
        session_.commit();
    }
    // Opens the discount information of firm 1 for the period, by service or by point of sale;
    // `drive` gets the results window once it shows (it must close it).
    void showFirm1(core::DateTime begin, core::DateTime end, bool byService,
                   std::function<void(TfmDisInfoShow&)> drive) {
        framework::TMainBaseForm* w = open("Rebateplans.so", "Информация по скидкам", "");
        ASSERT_TRUE(w);
        // Every client of every kind and state.
        for (const char* item : {"rgWhoItem2", "rgWorkStateItem2"})
            w->findChild<QRadioButton*>(item)->click();
        for (int t = 0; t < 3; ++t)
            if (auto* b = w->findChild<QCheckBox*>(QString("cbClientType%1").arg(t));
                !b->isChecked())
                b->click();
        QTableView* clients = grid(w, "dbgClient");
        const data::DataSet& list = dataSetOf(clients);
        int row = -1;
        for (int r = 0; r < clients->model()->rowCount() && row < 0; ++r)
            if (list.valueAt(r, list.fieldByName("ID").index()).toInt64() == 1 &&
                list.valueAt(r, list.fieldByName("WHO").index()).toInt64() == 1)
                row = r;
        ASSERT_GE(row, 0) << "firm 1 is listed";
        selectRow(clients, row);
        whenModal([&](QWidget* d) {
            auto* period = d->findChild<widgets::TScrollDateTime*>("sdtDates");
            period->setBeginDate(begin);
            period->setEndDate(end);
            d->findChild<QRadioButton*>(byService ? "rgViewTypeItem0" : "rgViewTypeItem1")->click();
            if (drive)
                whenShown("TfmDisInfoShow", [&](QWidget* results) {
                    auto& show = static_cast<TfmDisInfoShow&>(*results);
                    drive(show);
                    if (show.isVisible()) show.OkBtn()->click();  // "Закрыть"
                });
            static_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
        });
        trigger(w, "acDisInfo");
    }
    // A column of a grid's rows as shown.
    static std::vector<std::string> column(QTableView* g, const QString& title) {
        std::vector<std::string> out;
        QAbstractItemModel* m = g->model();
        int col = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title) col = c;
        EXPECT_GE(col, 0) << title.toStdString();
        for (int r = 0; r < m->rowCount() && col >= 0; ++r)
            out.push_back(m->index(r, col).data().toString().toStdString());
        return out;
    }
    static std::string money(double v) {
        return core::FormatFloat("#,##0.00", v, textbank::displayFormats());
    }
    using Lines = std::vector<std::string>;
};

// By service: a row per service of firm 1 in the period with the cost before the discount made
// of the cost after it and the discount; the footer sums every row. A service's transactions
// follow the current total, a transaction's discount rows the current transaction, coloured by
// their sign; a transaction without any shows none and zero deltas.
TEST_F(DiscountResults, ByServiceTheTotalsTransactionsAndDiscountRowsFollowTheCursor) {
    bool shown = false;
    showFirm1(kBegin, kEnd, true, [&](TfmDisInfoShow& w) {
        shown = true;
        EXPECT_EQ(w.windowTitle(), "Информация по скидкам на услуги");
        EXPECT_EQ(w.findChild<QLabel*>("laClient")->text().toStdString(),
                  "[1] " +
                      windowSession()
                          .scalar("SELECT NAME FROM V_BGLCLIENT WHERE ID = 1 AND WHO = 1")
                          .toString() +
                      "   Период: с 01.11.2023 00:00 по 30.11.2023 23:59");
        QTableView* srv = grid(&w, "wwdbgSrv");
        QTableView* trn = grid(&w, "wwdbgTrn");
        QTableView* comp = grid(&w, "wwdbgComp");
        EXPECT_EQ(column(srv, "Услуга"), (Lines{"АИ-92", "АИ-95", "Газ", "ДТ", "Товары"}));
        EXPECT_EQ(column(srv, "Кол-во"), (Lines{"11,00", "20,00", "10,00", "4,00", "1,00"}));
        EXPECT_EQ(column(srv, "Стоим. на ТО"),
                  (Lines{"550,00", "800,00", "300,00", "240,00", "100,00"}));
        EXPECT_EQ(column(srv, "Скидка"), (Lines{"45,00", "0,00", "0,00", "0,00", "0,00"}));
        EXPECT_EQ(column(srv, "Стоим. со скидкой"),
                  (Lines{"505,00", "800,00", "300,00", "240,00", "100,00"}));
        const double* sums = w.totalSums();
        EXPECT_DOUBLE_EQ(sums[0], 1990);
        EXPECT_DOUBLE_EQ(sums[1], 45);
        EXPECT_DOUBLE_EQ(sums[2], 1945);
        const std::string footer = w.findChild<QLabel*>("lbSrvFooter")->text().toStdString();
        for (double v : {1990.0, 45.0, 1945.0})
            EXPECT_NE(footer.find(money(v)), std::string::npos) << footer;

        // АИ-92: 90001 and 90007; 90001's three discount rows by date.
        EXPECT_EQ(column(trn, "Дата"), (Lines{"06.11.2023 12:00:00", "12.11.2023 12:00:00"}));
        EXPECT_EQ(column(trn, "Цена со скидкой"), (Lines{"45,50", "50,00"}));
        EXPECT_EQ(column(comp, "Дельта стоимости"), (Lines{"-45,00", "0,00", "5,00"}));
        EXPECT_EQ(column(comp, "Дельта цены"), (Lines{"-4,50", "0,00", "0,50"}));
        EXPECT_EQ(column(comp, "Тип"),
                  (Lines{"[901] Объёмная", "[903] Объёмная (отмена)", "[901] Объёмная"}));
        const QColor colours[] = {QColor(0xFF, 0xFF, 0xE1), QColor(Qt::red),
                                  QColor(0xC0, 0xDC, 0xC0)};
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(comp->model()->index(r, 0).data(Qt::BackgroundRole).value<QColor>(),
                      colours[r])
                << "row " << r << ": -1 hint, 0 red, 1 green";
        EXPECT_DOUBLE_EQ(w.discountSums()[0], -4);
        EXPECT_DOUBLE_EQ(w.discountSums()[1], -40);
        picture(&w, "rebateplans-discount-results.png");

        selectRow(trn, 1);
        EXPECT_EQ(comp->model()->rowCount(), 0);
        EXPECT_DOUBLE_EQ(w.discountSums()[1], 0) << "not the previous transaction's";
        EXPECT_NE(w.findChild<QLabel*>("lbCompFooter")->text().toStdString().find(money(0)),
                  std::string::npos);

        // ДТ: 90003, whose records are found by its GUID.
        selectRow(srv, 3);
        EXPECT_EQ(column(trn, "Кол-во"), (Lines{"4,00"}));
        EXPECT_EQ(column(comp, "Дельта стоимости"), (Lines{"-4,00"}));
        EXPECT_DOUBLE_EQ(w.totalSums()[0], 1990) << "the totals stay those of every row";
    });
    EXPECT_TRUE(shown);
}

// By point of sale: a row per point with the transactions of each (services named instead of the
// point); another point of the same issuer brings its own transactions.
TEST_F(DiscountResults, ByPointOfSaleEachPointBringsItsTransactions) {
    bool shown = false;
    showFirm1(kBegin, kEnd, false, [&](TfmDisInfoShow& w) {
        shown = true;
        EXPECT_EQ(w.windowTitle(), "Информация по скидкам на ТО");
        QTableView* srv = grid(&w, "wwdbgSrv");
        QTableView* trn = grid(&w, "wwdbgTrn");
        EXPECT_EQ(srv->toolTip(), "Точки обслуживания");
        const Lines points = column(srv, "ТО");
        ASSERT_EQ(points.size(), 5u);
        const struct {
            int row;
            const char* point;
            Lines services;
        } cases[] = {{0, "[1,1,1]", {"ДТ"}},
                     {1, "[1,1,2]", {"АИ-92", "Товары"}},
                     {2, "[1,1,3]", {"АИ-95"}},
                     {3, "[2,1,2]", {"Газ"}},
                     {4, "[3,1,1]", {"АИ-92"}}};
        for (const auto& c : cases) {
            selectRow(srv, c.row);
            EXPECT_EQ(points[std::size_t(c.row)].rfind(c.point, 0), 0u) << points[c.row];
            EXPECT_EQ(column(trn, "Услуга"), c.services) << c.point;
        }
        selectRow(srv, 1);
        EXPECT_EQ(column(grid(&w, "wwdbgComp"), "Дельта стоимости"),
                  (Lines{"-45,00", "0,00", "5,00"}));
        picture(&w, "rebateplans-discount-results-pos.png");
    });
    EXPECT_TRUE(shown);
}

// A period of one moment is taken; a period without transactions shows the no-data box and no
// window.
TEST_F(DiscountResults, APeriodOfOneMomentAndAnEmptyOne) {
    const core::DateTime moment = core::DateTime::fromDateTime(2023, 11, 6, 12, 0, 0);
    Lines services;
    showFirm1(moment, moment, true,
              [&](TfmDisInfoShow& w) { services = column(grid(&w, "wwdbgSrv"), "Услуга"); });
    EXPECT_EQ(services, (Lines{"АИ-92"}));

    const core::DateTime empty = core::DateTime::fromDate(2030, 1, 1);
    showFirm1(empty, empty.addDays(1), true, nullptr);
    EXPECT_EQ(lastMessage().rfind("Нет данных по клиенту:\r[1] ", 0), 0u) << lastMessage();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The report of the totals grid writes each service with its transactions under it, that of the
// transactions grid each transaction with its discount rows.
TEST_F(DiscountResults, TheGridReportsWriteEachRowWithItsDetail) {
    std::string totalsReport, trnReport;
    auto report = [&](TfmDisInfoShow& w, const char* gridName, const char* file) {
        QTableView* g = grid(&w, gridName);
        g->setFocus();
        whenModal([&](QWidget* form) {
            EXPECT_EQ(form->objectName(), "TFReportForm");
            form->findChildren<QRadioButton*>()[1]->click();  // text
            auto* name = form->findChild<QLineEdit*>("FilenameEdit1");
            name->setText(QString::fromStdString(file));
            form->findChild<QPushButton*>("BitBtn2")->click();  // view
        });
        w.pReport()->trigger();
        std::ifstream in(shownReport(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    showFirm1(kBegin, kEnd, true, [&](TfmDisInfoShow& w) {
        totalsReport = report(w, "wwdbgSrv", "totals");
        trnReport = report(w, "wwdbgTrn", "transactions");
    });
    // АИ-92's two transactions stand under it (90001: 10 x 50 = 500, less 45), ДТ's one under ДТ.
    const std::size_t ai92 = totalsReport.find("АИ-92\t11");
    const std::size_t ai95 = totalsReport.find("АИ-95\t20");
    const std::size_t dt = totalsReport.find("ДТ\t4");
    ASSERT_NE(ai92, std::string::npos) << totalsReport;
    ASSERT_NE(dt, std::string::npos) << totalsReport;
    EXPECT_LT(totalsReport.find("\t10\t50\t500\t45\t455\t45,5", ai92), ai95) << totalsReport;
    EXPECT_LT(totalsReport.find("\t1\t50\t50\t0\t50\t50", ai92), ai95) << totalsReport;
    EXPECT_NE(totalsReport.find("\t4\t60\t240\t0\t240\t60", dt), std::string::npos) << totalsReport;
    // 90001's discount rows under it, none under 90007.
    const std::size_t first = trnReport.find("\t10\t50\t500\t45");
    const std::size_t second = trnReport.find("\t1\t50\t50\t0");
    ASSERT_NE(first, std::string::npos) << trnReport;
    ASSERT_NE(second, std::string::npos) << trnReport;
    EXPECT_LT(trnReport.find("\t-45\t45,5", first), second) << trnReport;
    EXPECT_EQ(trnReport.find("[901]", second), std::string::npos) << trnReport;
}

}  // namespace
