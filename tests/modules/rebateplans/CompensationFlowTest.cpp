// The compensation as the tariffs window runs it, on tariff 901 of the module's fixture and its
// November 2023 transactions (schema/seed/RebateplansFixture.md), on both servers: the
// preparation dialog, the reports window with the run and the totals, and what each failure
// leaves.
#include "TariffsTestSupport.h"

#include "widgets/TScrollDateTime.h"

#include "framework/TDecoratedMainBaseForm_1.h"

#include "core/DateTime.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace {

using namespace rebateplanstest;
using Dialog = framework::TDlgBaseForm;

class CompensationFlow : public TariffsWindow {
protected:
    // Marks tariff 901 (row 1) and starts the compensation; `prepare` drives the preparation
    // dialog and says whether to press OK.
    void start(std::function<bool(Dialog&)> prepare, bool* stayedOpen = nullptr) {
        auto* w = openTariffs();
        ASSERT_TRUE(w);
        QTableView* tariffs = grid(w, "dbgTarif");
        selectRow(tariffs, 1);
        QTest::keyClick(tariffs, Qt::Key_Space);
        inDialog("TfmPrepareComp", std::move(prepare), stayedOpen);
        trigger(w, "acPrepare");
    }
    static void november(Dialog& d) {
        auto* period = d.findChild<widgets::TScrollDateTime*>("sdtPeriod");
        period->setBeginDate(core::DateTime::fromDate(2023, 11, 1));
        period->setEndDate(core::DateTime::fromDateTime(2023, 11, 30, 23, 59, 59));
    }
    std::int64_t left(const char* table) {
        return windowSession().scalar(std::string("SELECT COUNT(*) FROM ") + table).toInt64();
    }
    const std::string records = "SELECT COUNT(*) FROM RP_COMP_DISCOUNT WHERE ID_DTARIF = 901";
};

// Prepared, carried out from the reports window, totalled per client; the prepared data are
// cleared once the window has closed.
TEST_F(CompensationFlow, PreparedCarriedOutAndTotalled) {
    int totalsRows = -1;
    QString totalsText;  // its rows as shown
    QString totalsTitle, closeText;
    std::string lastClient;
    QString reportsTitle;
    start([&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Подготовить компенсацию");
        EXPECT_EQ(grid(&d, "dbgTariffs")->model()->rowCount(), 1);
        EXPECT_TRUE(d.findChild<QRadioButton*>("rgTrnKindItem2")->isChecked()) << "ONLY_FIRST";
        november(d);
        picture(&d, "rebateplans-prepare-compensation.png");
        whenShown("TfmDTarifReports", [&](QWidget* reports) {
            reportsTitle = reports->windowTitle();
            EXPECT_EQ(reports->objectName(), "TfmDTarifReports");
            EXPECT_EQ(reports->findChild<QLabel*>("TopPanelText")->text(), "[901] Объёмная");
            for (QCheckBox* box : reports->findChildren<QCheckBox*>())
                EXPECT_FALSE(box->text() == "По текущей записи" && box->isVisibleTo(reports))
                    << "the current-record option is hidden";
            EXPECT_EQ(windowSession().scalar("SELECT COUNT(*) FROM X$COMP_WORK").toInt64(), 6);
            picture(reports, "rebateplans-compensation-reports.png");
            whenModal([&](QWidget* question) {
                EXPECT_EQ(question->objectName(), "TfmQuestComp");
                picture(question, "rebateplans-compensation-question.png");
                whenModal([&](QWidget* totals) {
                    EXPECT_EQ(totals->objectName(), "TfmCompTotal");
                    totalsTitle = totals->windowTitle();
                    if (auto* view = totals->findChild<QTableView*>()) {
                        totalsRows = view->model()->rowCount();
                        for (int r = 0; r < totalsRows; ++r) {
                            for (int c = 0; c < view->model()->columnCount(); ++c)
                                if (!view->isColumnHidden(c))
                                    totalsText +=
                                        view->model()->index(r, c).data().toString() + "|";
                            totalsText += "\n";
                        }
                        // The navigator moves through the clients.
                        const data::DataSet& rows = dataSetOf(view);
                        if (auto* last = totals->findChild<QAbstractButton*>("DBNavigator1Last"))
                            last->click();
                        lastClient = rows.fieldByName("CLIENT_NAME").asString();
                    }
                    picture(totals, "rebateplans-compensation-totals.png");
                    auto* close = static_cast<Dialog*>(totals)->OkBtn();
                    closeText = close->text();
                    close->click();
                });
                QTest::mouseClick(static_cast<Dialog*>(question)->OkBtn(), Qt::LeftButton);
            });
            trigger(reports, "actRunCompensation");
        });
        return true;
    });
    EXPECT_EQ(reportsTitle, "Тариф скидок клиентов - отчеты");
    EXPECT_EQ(totalsRows, 4) << "person 1, firms 1, 2 and 3";
    EXPECT_EQ(totalsTitle, "Итоги компенсации по выбранным тарифам");
    EXPECT_EQ(closeText, "Закрыть");
    EXPECT_EQ(lastClient, "[3] Фирма 3") << "the navigator's last client";
    // The client, then the balance change, compensation, discount and extra charge in the cost
    // format.
    EXPECT_EQ(totalsText.toStdString(),
              "[1] Частное лицо 1|4.50|-4.50|4.50|0.00|\n"
              "[1] Фирма 1|91.50|-91.50|91.50|0.00|\n"
              "[2] Фирма 2|4.50|-4.50|4.50|0.00|\n"
              "[3] Фирма 3|-2.50|2.50|0.00|2.50|\n");
    EXPECT_EQ(count(records), 7) << "six new records beside the earlier one, committed";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ACCOUNT_MOVE WHERE MARK = 0 AND COMMENTS LIKE '%901'"),
              4);
    EXPECT_EQ(left("X$COMP_WORK"), 0);
    EXPECT_EQ(left("X$RP_COMP_PERIOD"), 0);
}

// The reports of the prepared compensation, cell by cell: the total turnover per client and the
// turnover by service.
TEST_F(CompensationFlow, TheReportsShowWhatWasPrepared) {
    std::string trnByClient, trnByPos, total, byService, byPos, byPosService;
    std::string totalWithoutQuantity, byPosWithoutQuantity;
    start([&](Dialog& d) {
        november(d);
        whenShown("TfmDTarifReports", [&](QWidget* w) {
            auto* reports = dynamic_cast<framework::TDecoratedMainBaseForm_1*>(w);
            ASSERT_TRUE(reports);
            trnByClient = runFromReportPage(reports, "Отчет по обслуживанию");
            reports->findChild<QRadioButton*>("rgSortItem1")->click();
            trnByPos = runFromReportPage(reports, "Отчет по обслуживанию");
            totalWithoutQuantity = runFromReportPage(reports, "Итоговый оборот");
            byPosWithoutQuantity = runFromReportPage(reports, "Оборот по эмитентам/ТО (и услугам)");
            reports->findChild<QCheckBox*>("chkQuantityTotals")->setChecked(true);
            total = runFromReportPage(reports, "Итоговый оборот");
            auto* kind = reports->findChild<QGroupBox*>("rgTrnKindRep");
            ASSERT_TRUE(kind);
            EXPECT_TRUE(kind->isVisibleTo(reports)) << "the one choice of kind on every page";
            EXPECT_EQ(kind->title(), "  Учитывать транзакции клиентов тарифа  ");
            byService = runFromReportPage(reports, "Оборот по услугам");
            byPos = runFromReportPage(reports, "Оборот по эмитентам/ТО (и услугам)");
            reports->findChild<QCheckBox*>("chkDetailBySrv")->setChecked(true);
            byPosService = runFromReportPage(reports, "Оборот по эмитентам/ТО (и услугам)");
            messages().messages.clear();
            w->close();
        });
        return true;
    });
    ASSERT_FALSE(total.empty());
    ASSERT_FALSE(byService.empty());
    // The rows of a sheet from its column heads on, the chosen columns of each.
    auto rows = [&](const std::string& book, const char* sheet, int last,
                    std::initializer_list<const char*> columns, int first = 9) {
        std::string text;
        for (int r = first; r <= last; ++r) {
            for (const char* col : columns)
                text += cell(book, sheet, col + std::to_string(r)) + "|";
            text += "\n";
        }
        return text;
    };
    // Person 1 first (WHO 0), then firms 1, 2 and 3; quantity, cost, compensation, cost with it.
    EXPECT_EQ(rows(total, "CompTotal", 16, {"A", "D", "E", "H", "I"}),
              "Клиент|Количество|Стоимость до скидки|Компенсация|Стоимость с компенсацией|\n"
              "Объёмная|||||\n"
              "[1] Частное лицо 1|2.000|100.00|-4.50|95.50|\n"
              "[1] Фирма 1|24.000|1 040.00|-91.50|948.50|\n"
              "[2] Фирма 2|1.000|50.00|-4.50|45.50|\n"
              "[3] Фирма 3|5.000|250.00|2.50|252.50|\n"
              "Итого по тарифу|32.000|1 440.00|-98.00|1 342.00|\n"
              "Всего|32.000|1 440.00|-98.00|1 342.00|\n");
    // Without totals of the quantity the quantity column goes.
    EXPECT_EQ(rows(totalWithoutQuantity, "CompTotal", 11, {"A", "D", "H"}),
              "Клиент|Стоимость до скидки|Стоимость с компенсацией|\n"
              "Объёмная|||\n"
              "[1] Частное лицо 1|100.00|95.50|\n");
    EXPECT_EQ(rows(byPosWithoutQuantity, "CompEmPOS", 12, {"B", "E", "H"}, 12),
              "[1,1,3] АЗС №3|100.00|-4.50|\n");
    // Under each report its legend (the signs, the tariff's symbol, the point of sale's by the
    // report) and the kind of transactions the window chose first.
    const std::string signs =
        "Примечание|\n\"+\" - пополнение счета, \"-\" - расход со счета;|\n"
        "Условные обозначения:|\n";
    const std::string kind = "Учтены: транзакции с компенсацией по тарифу|\n";
    EXPECT_EQ(rows(total, "CompTotal", 23, {"A"}, 18),
              signs + "[0] - номер тарифа скидок;|\n|\n" + kind);
    EXPECT_EQ(rows(trnByClient, "CompTrn", 35, {"A"}, 30),
              signs + "[0] - номер АЗС терминала;|\n[0] - номер тарифа скидок;|\n" + kind);
    EXPECT_EQ(rows(byPos, "CompEmPOS", 33, {"A"}, 28),
              signs + "[0] - номер тарифа скидок;|\n[0000/0] - эмитент/АЗС;|\n" + kind);
    EXPECT_EQ(rows(byService, "CompSrv", 26, {"A", "B", "E", "I"}),
              "|Услуга|Количество|Компенсация|\n"
              "Объёмная||||\n"
              "[1] Частное лицо 1||||\n"
              "|АИ-92|2.00|-4.50|\n"
              "|Итого по клиенту||-4.50|\n"
              "[1] Фирма 1||||\n"
              "|АИ-92|10.00|-45.00|\n"
              "|ДТ|4.00|-4.00|\n"
              "|Газ|10.00|-42.50|\n"
              "|Итого по клиенту||-91.50|\n"
              "[2] Фирма 2||||\n"
              "|АИ-92|1.00|-4.50|\n"
              "|Итого по клиенту||-4.50|\n"
              "[3] Фирма 3||||\n"
              "|АИ-92|5.00|2.50|\n"
              "|Итого по клиенту||2.50|\n"
              "|Итого по тарифу||-98.00|\n"
              "|Всего||-98.00|\n");
    // Every transaction: by client, with the value, its kind and the scale's share; by point of
    // sale, the clients in the detail column. A fuel's quantity takes the amount format (two
    // digits here); a percent's value and scale share the cost format, the others' stand as they
    // are.
    EXPECT_EQ(rows(trnByClient, "CompTrn", 28, {"A", "C", "D", "F", "K", "N", "O", "P"}, 10),
              "Дата|ТО / клиент|Услуга|Количество|Компенсация|Значение|Вид|По шкале|\n"
              "Объёмная||||||||\n"
              "[1] Частное лицо 1||||||||\n"
              "14.11.2023|[1,1,3] АЗС №3|АИ-92|2.00|-4.50|-4.50|проценты|-1.00|\n"
              "|Итого|||-4.50||||\n"
              "[1] Фирма 1||||||||\n"
              "06.11.2023|[1,1,2] АЗС №2|АИ-92|10.00|-45.00|45.5|фиксированная цена||\n"
              "08.11.2023|[1,1,1] АЗС №1|ДТ|4.00|-4.00|-1|в валюте|-2|\n"
              "10.11.2023|[2,1,2] АЗС №7|Газ|10.00|-42.50|-4.25|в валюте|-2|\n"
              "|Итого|||-91.50||||\n"
              "[2] Фирма 2||||||||\n"
              "11.11.2023|[1,1,2] АЗС №2|АИ-92|1.00|-4.50|45.5|фиксированная цена||\n"
              "|Итого|||-4.50||||\n"
              "[3] Фирма 3||||||||\n"
              "09.11.2023|[2,1,1] АЗС №6|АИ-92|5.00|2.50|1.00|проценты|-1.00|\n"
              "|Итого|||2.50||||\n"
              "|Итого по тарифу|||-98.00||||\n"
              "||||||||\n"
              "|Всего|||-98.00||||\n");
    EXPECT_EQ(rows(trnByPos, "CompTrn", 26, {"A", "C", "K"}, 12),
              "[1,1,1] АЗС №1|||\n"
              "08.11.2023|[1] Фирма 1|-4.00|\n"
              "|Итого|-4.00|\n"
              "[1,1,2] АЗС №2|||\n"
              "06.11.2023|[1] Фирма 1|-45.00|\n"
              "11.11.2023|[2] Фирма 2|-4.50|\n"
              "|Итого|-49.50|\n"
              "[1,1,3] АЗС №3|||\n"
              "14.11.2023|[1] Частное лицо 1|-4.50|\n"
              "|Итого|-4.50|\n"
              "[2,1,1] АЗС №6|||\n"
              "09.11.2023|[3] Фирма 3|2.50|\n"
              "|Итого|2.50|\n"
              "[2,1,2] АЗС №7|||\n"
              "10.11.2023|[1] Фирма 1|-42.50|\n");
    // By point of sale: firm 1's three points; with services, each point's services under it.
    EXPECT_EQ(cell(byPos, "CompEmPOS", "A1"), "Оборот по эмитентам/ТО");
    EXPECT_EQ(cell(byPosService, "CompEmPOSSrv", "A1"), "Оборот по эмитентам/ТО и услугам");
    // The indicator columns that chose the quantities' formats are empty; a fuel counts in units
    // of its own, its quantity in the amount format (two digits here).
    std::string empty;
    for (int r = 9; r <= 40; ++r) empty += "|\n";
    EXPECT_EQ(rows(byService, "CompSrv", 40, {"L"}), empty);
    EXPECT_EQ(rows(byPosService, "CompEmPOSSrv", 40, {"M"}), empty);
    std::string emptyPair;
    for (int r = 9; r <= 40; ++r) emptyPair += "||\n";
    EXPECT_EQ(rows(trnByClient, "CompTrn", 40, {"V", "W"}), emptyPair);
    EXPECT_EQ(rows(byPos, "CompEmPOS", 26, {"A", "B", "E", "I"}),
              "|Эмитент, филиал, ТО|Количество|Компенсация|\n"
              "Объёмная||||\n"
              "[1] Частное лицо 1||||\n"
              "|[1,1,3] АЗС №3|2.000|-4.50|\n"
              "|Итого по клиенту||-4.50|\n"
              "[1] Фирма 1||||\n"
              "|[1,1,1] АЗС №1|4.000|-4.00|\n"
              "|[1,1,2] АЗС №2|10.000|-45.00|\n"
              "|[2,1,2] АЗС №7|10.000|-42.50|\n"
              "|Итого по клиенту||-91.50|\n"
              "[2] Фирма 2||||\n"
              "|[1,1,2] АЗС №2|1.000|-4.50|\n"
              "|Итого по клиенту||-4.50|\n"
              "[3] Фирма 3||||\n"
              "|[2,1,1] АЗС №6|5.000|2.50|\n"
              "|Итого по клиенту||2.50|\n"
              "|Итого по тарифу||-98.00|\n"
              "|Всего||-98.00|\n");
    EXPECT_EQ(rows(byPosService, "CompEmPOSSrv", 38, {"A", "B", "C", "F", "J"}),
              "||Услуга|Количество|Компенсация|\n"
              "Объёмная|||||\n"
              "[1] Частное лицо 1|||||\n"
              "|[1,1,3] АЗС №3||||\n"
              "||АИ-92|2.00|-4.50|\n"
              "||Итого по ТО||-4.50|\n"
              "||Итого по клиенту||-4.50|\n"
              "[1] Фирма 1|||||\n"
              "|[1,1,1] АЗС №1||||\n"
              "||ДТ|4.00|-4.00|\n"
              "||Итого по ТО||-4.00|\n"
              "|[1,1,2] АЗС №2||||\n"
              "||АИ-92|10.00|-45.00|\n"
              "||Итого по ТО||-45.00|\n"
              "|[2,1,2] АЗС №7||||\n"
              "||Газ|10.00|-42.50|\n"
              "||Итого по ТО||-42.50|\n"
              "||Итого по клиенту||-91.50|\n"
              "[2] Фирма 2|||||\n"
              "|[1,1,2] АЗС №2||||\n"
              "||АИ-92|1.00|-4.50|\n"
              "||Итого по ТО||-4.50|\n"
              "||Итого по клиенту||-4.50|\n"
              "[3] Фирма 3|||||\n"
              "|[2,1,1] АЗС №6||||\n"
              "||АИ-92|5.00|2.50|\n"
              "||Итого по ТО||2.50|\n"
              "||Итого по клиенту||2.50|\n"
              "||Итого по тарифу||-98.00|\n"
              "||Всего||-98.00|\n");
}

// An inverted period is refused with the dialog open; a refused preparation is undone with the
// dialog open; Cancel prepares nothing.
TEST_F(CompensationFlow, ThePreparationLeavesNothingHalfDone) {
    refuse("X$COMP_WORK", "INSERT", "NEW.ID_TRN = 90005");
    bool stayedOpen = false;
    start(
        [&](Dialog& d) {
            auto* period = d.findChild<widgets::TScrollDateTime*>("sdtPeriod");
            period->setBeginDate(core::DateTime::fromDate(2023, 12, 1));
            period->setEndDate(core::DateTime::fromDate(2023, 11, 1));
            QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
            EXPECT_TRUE(d.isVisible()) << "an inverted period";
            EXPECT_NE(lastMessage().find("Неверный период"), std::string::npos) << lastMessage();
            november(d);
            return true;
        },
        &stayedOpen);
    EXPECT_TRUE(stayedOpen) << "the refused preparation keeps the dialog";
    EXPECT_NE(lastMessage().find("refused by the test"), std::string::npos) << lastMessage();
    EXPECT_EQ(left("X$COMP_WORK"), 0);
    EXPECT_EQ(left("X$RP_COMP_PERIOD"), 0);
}

// A refused run carries none of the tariffs out and keeps the reports window; closing it clears
// the prepared data all the same.
TEST_F(CompensationFlow, ARefusedRunCarriesNothingOut) {
    refuse("ACCOUNT_MOVE", "INSERT", "NEW.ID_CLIENT = 3");
    bool reportsStayed = false;
    start([&](Dialog& d) {
        november(d);
        whenShown("TfmDTarifReports", [&](QWidget* reports) {
            whenModal([&](QWidget* question) {
                QTest::mouseClick(static_cast<Dialog*>(question)->OkBtn(), Qt::LeftButton);
            });
            trigger(reports, "actRunCompensation");
            reportsStayed = reports->isVisible();
            EXPECT_NE(lastMessage().find("refused by the test"), std::string::npos)
                << lastMessage();
            reports->close();
        });
        return true;
    });
    EXPECT_TRUE(reportsStayed);
    EXPECT_EQ(count(records), 1) << "only the earlier record";
    EXPECT_EQ(count("SELECT COUNT(*) FROM DT_COMP_RESULT WHERE ID_DTARIF = 901"), 0);
    EXPECT_EQ(left("X$COMP_WORK"), 0);
}

// With the check of repeated points of sale on, two marked tariffs that hold one point are
// named in a question; Yes shows the workbook of the points of sale, per tariff and point, each
// way it is held, and the preparation follows.
TEST_F(CompensationFlow, PointsOfSaleOfSeveralTariffsInTheirWorkbook) {
    session_.execute("UPDATE PARAM SET VALUE = '1' WHERE NAME = 'COMPENS_PRICE_POS_REPEAT'");
    session_.commit();
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    QTableView* tariffs = grid(w, "dbgTarif");
    for (const char* name : {"[901]", "[903]"})
        for (int row = 0; row < tariffs->model()->rowCount(); ++row)
            if (gridText(tariffs, row, kTariffColumn).startsWith(name)) {
                selectRow(tariffs, row);
                QTest::keyClick(tariffs, Qt::Key_Space);
            }
    messages().answers.push_back(true);
    bool prepared = false;
    inDialog("TfmPrepareComp", [&](Dialog&) {
        prepared = true;
        return false;
    });
    trigger(w, "acPrepare");
    EXPECT_TRUE(prepared) << "the preparation follows";
    ASSERT_FALSE(messages().questions.empty());
    const std::string book = shownReport();
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, "POSRepeat", "A1"), "ТО в нескольких тарифах");
    std::string text;
    for (int r = 6; r <= 16; ++r) {
        for (const char* col : {"A", "B", "C"})
            text += cell(book, "POSRepeat", col + std::to_string(r)) + "|";
        text += "\n";
    }
    EXPECT_EQ(cell(book, "POSRepeat", "A2"), "Эмитент: [0001]Тессарон");
    // Point 1/1/2 held by tariff 901 directly and through its group, by 903 directly; the
    // symbols under them.
    EXPECT_EQ(text,
              "Тариф скидок|АЗС|Группа АЗС|\n"
              "[901] Объёмная|||\n"
              "|[1,1,2] АЗС №2||\n"
              "|||\n"
              "||[1] Свои АЗС|\n"
              "[903] Объёмная (отмена)|||\n"
              "|[1,1,2] АЗС №2||\n"
              "|||\n"
              "[0] - номер тарифа скидок|||\n"
              "[0] - номер АЗС|||\n"
              "[0] - номер группы АЗС|||\n");
}

}  // namespace
