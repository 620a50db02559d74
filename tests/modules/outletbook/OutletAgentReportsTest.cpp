// The agent documents "Отчет агента (форма 2)" and "(форма 4)", cell by cell on the fixture
// below (beside OutletTestSupport.h's), as OPERATOR:
//   - group 4 "Агентская", firm 2 ООО "Сосед" (read as client 2 of WHO 1: contract "АГ-7", KPP
//     770201001), АЗС №1, №2 and №3; its head "Директор" "Иванов И.И." acting on "доверенности
//     №5", no genitive form; group 5 "Без фирмы", no firm, АЗС №4;
//   - service 21 "АИ-95", the name of service 3 under a second id;
//   - on 10.04.2023, own clients: АЗС №1 АИ-92 20 л 1000.00; АЗС №2 АИ-92 10 л 520.00 less
//     20.00, 500.00 (both roubles); АЗС №3 АИ-95 5 л 300.00 and service 21 1 л 60.00 (tenge);
//     an other issuer's client at АЗС №1 Деньги 100.00; АЗС №4 АИ-92 2 л 100.00.
//   The main service's VAT rate is 20.
// Form 2 at 2 %: АЗС №1's fee 20.00 (VAT 3.33), АЗС №2's 10.00 (1.67): the roubles' block ends
// with 30.00 and 5.00, the tenge's with 7.20 and 1.20; with the other client АЗС №1's fee is
// 22.00 (3.67) and the block ends with 32.00 and 5.34.
// Form 4 at 3 %: the principal's part at the base price 970.00 and 504.40, the fees 30.00 and
// -4.40 (VAT 5.00 and -0.73): the block ends with 25.60 and 4.27; the tenge's: 291.00 and 58.20,
// fees 9.00 and 1.80, 10.80 and 1.80.

#include "OutletTestSupport.h"

#include "AgentReports.h"
#include "AgentTurnover.h"

#include "LibreOffice.h"
#include "UserLocale.h"

#include "core/DateTime.h"
#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "data/MemTable.h"
#include "db/Query.h"
#include "framework/IEXLReportDM.h"
#include "framework/TReportObject.h"
#include "ini/LocalFolders.h"
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include <QDoubleSpinBox>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace outlettest;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr const char* kForm2 = "Отчет агента (форма 2)";
constexpr const char* kForm4 = "Отчет агента (форма 4)";

class OutletAgentReports : public OutletTest {
protected:
    void SetUp() override {
        OutletTest::SetUp();
        for (const char* sql :
             {"INSERT INTO POS_GROUP (ID, NAME, ID_FIRM, USE_IN_EXP_INVOICE) VALUES "
              "(4, 'Агентская', 2, 0), (5, 'Без фирмы', NULL, 0)",
              "INSERT INTO POS_GROUP_ITEM (ID_GROUP, ID_EMITENT, ID_FILIAL, ID_POS) VALUES "
              "(4, 1, 1, 1), (4, 1, 1, 2), (4, 1, 1, 3), (5, 1, 2, 4)",
              "INSERT INTO POS_GROUP_SIGNATORY (ID_GROUP, HEAD_MANAGER_FIO, "
              "HEAD_MANAGER_POSITION, HEAD_MANAGER_DOC) VALUES (4, 'Иванов И.И.', 'Директор', "
              "'доверенности №5')",
              "UPDATE CLIENT SET DOGOVOR = 'АГ-7', KPP = '770201001', OKPO = '87654321', "
              "BANK_ACCOUNT = '40702810000000000002', BANK_NAME = 'ПАО Банк', BANK_CORR = "
              "'30101810400000000225', BANK_BIK = '044525225' WHERE ID = 2 AND WHO = 1",
              "UPDATE CLIENT SET BANK_ACCOUNT = '40702810000000000001', BANK_NAME = 'АО Банк', "
              "BANK_CORR = '30101810100000000001', BANK_BIK = '044525000' WHERE ID = 1 AND "
              "WHO = 1",
              "INSERT INTO SERVICE (ID, NAME, SNAME, MEASUREMENT, SMLMEASUREMENT, NDS) VALUES "
              "(21, 'АИ-95', 'АИ-95', 'л', 'л', 20)"})
            session_.execute(sql);
        const std::int64_t card =
            session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND WHO = 1").toInt64();
        const core::DateTime day = core::DateTime::fromDateTime(2023, 4, 10, 12, 0, 0);
        FixtureTrn other{990605, day, card, 1, 1, 100, 100, 0, 100};
        other.own = 0;
        FixtureTrn fourth{990606, day, card, 4, 2, 2, 100, 0, 100};
        fourth.branch = 2;
        for (const FixtureTrn& t :
             {FixtureTrn{990601, day, card, 1, 2, 20, 1000, 0, 1000},
              FixtureTrn{990602, day, card, 2, 2, 10, 520, 20, 500},
              FixtureTrn{990603, day, card, 3, 3, 5, 300, 0, 300},
              FixtureTrn{990604, day, card, 3, 21, 1, 60, 0, 60}, other, fourth})
            addTransaction(session_, t);
        session_.execute("UPDATE TRN SET ID_CURRENCY = 2 WHERE ID IN (990603, 990604)");
        if (session_.inTransaction()) session_.commit();
        signInAs("OPERATOR");
    }

    // The window in the group mode with the groups marked, over April 2023.
    framework::ReportWindow* openGroups(std::initializer_list<const char*> groups) {
        auto* w = openOutlet();
        if (!w) return nullptr;
        tabs(w)->setCurrentIndex(1);
        QTableView* view = grid(w, "DBGrid2");
        for (const char* caption : groups) {
            const int row = rowOf(view, kGroupColumn, caption);
            EXPECT_GE(row, 0) << caption;
            mark(view, {row});
        }
        w->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2023, 4, 1));
        w->ScrollDateTime()->setEndDate(core::DateTime::fromDateTime(2023, 4, 30, 23, 59, 59, 999));
        w->findChild<widgets::TDateTimeSelector*>("dtpAgentDate")
            ->setDateTime(core::DateTime::fromDate(2023, 5, 3));
        return w;
    }
    // The form built from the window on group 4 at the percent, other issuers' clients or not.
    std::string run(const char* form, double percent, bool otherClients) {
        auto* w = window_ ? window_ : window_ = openGroups({"[4]  Агентская"});
        if (!w) return {};
        auto* box = w->findChild<QDoubleSpinBox*>("nedEditPercent");
        EXPECT_TRUE(box);
        if (box) box->setValue(percent);
        tick(w, "chkIncludeOtherClient", otherClients);
        return runFromReportPage(w, form);
    }
    framework::ReportWindow* window_ = nullptr;

    // The form run over April 2023 on the groups ("4, 5") as the window's list would mark them,
    // set up by `setUp`, saved as `file`.
    template <typename Form>
    void saveForm(const std::string& groups, const fs::path& file,
                  const std::function<void(Form&)>& setUp) {
        data::MemTable list;
        db::Query q(&windowSession());
        q.setSql("SELECT '+' AS RCHECK, G.* FROM V_POSGROUP_REP G WHERE G.ID IN (" + groups +
                 ") ORDER BY G.ID");
        q.openInto(list);
        auto* dm = framework::TQMVBaseDM::Create<Form>(
            nullptr, &windowSession(), schematest::kSchema, &list, std::string(TESS_BIN_DIR));
        framework::ReportRef report(dm->reportInterface());
        setUp(*dm);
        report->SetShowProgress(false);
        report->SetTitle("Отчет агента");
        report->SetPeriod(core::DateTime::fromDate(2023, 4, 1),
                          core::DateTime::fromDateTime(2023, 4, 30, 23, 59, 59, 999));
        report->PrepareReport();
        EXPECT_TRUE(report->SaveToFile(file.string()));
    }
    // The form run on group 4 with its statement, saved in `folder` as "Агент.xls"; the
    // statement's file.
    template <typename Form>
    std::string savedStatement(const char* folder, double percent) {
        const fs::path dir = fs::path(TESS_TEST_SCRATCH_DIR) / folder;
        fs::remove_all(dir);
        fs::create_directories(dir);
        saveForm<Form>("4", dir / "Агент.xls", [&](Form& dm) {
            dm.AgentPercent = percent;
            dm.MakeStatement = true;
            dm.AgentDate = dm.StatementDateTime = core::DateTime::fromDate(2023, 5, 3);
        });
        EXPECT_TRUE(fs::exists(dir / "Агент.xlsx"));
        return (dir / "Агент_АктТ1.xlsx").string();
    }
    // Every cell of the sheet's first `rows` rows and columns A to H, as shown.
    static Lines sheetText(const std::string& book, const char* sheet, int rows) {
        return lines(book, sheet, "ABCDEFGH", 1, rows);
    }
};

// Form 2: the fee per point of sale at the percent of its sales, its VAT rounded per point of
// sale, the block's totals on its last row, each currency a block of its own with its services
// inserted under it (the second block's place moved down by the first's), a service under two
// ids on two lines; own clients alone, then with the other issuer's.
TEST_F(OutletAgentReports, FormTwoSumsTheFeesOfEachPointOfSale) {
    const std::string book = run(kForm2, 2, false);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(sheetText(book, "Form2", 60),
              (Lines{"Отчет агента №__ от 03 мая 2023 (Группа АЗС)|||||||",
                     "Период: с 01.04.2023 0:00:00 по 30.04.2023 23:59:59|||||||",
                     "Агент: ООО \"Тессарон\", ИНН 7701000001, КПП 770101001|||||||",
                     "Адрес: Москва, ул. Примерная, 1|||||||",
                     "Принципал: ООО \"Сосед\"|||||||",
                     "ИНН 7702000002, КПП 770201001|||||||",
                     "Адрес: |||||||",
                     "Договор: АГ-7|||||||",
                     "Группа ТО: Агентская|||||||",
                     "Валюта: Рубль, вознаграждение агента 2 %|||||||",
                     "|Услуга|Кол-во|Сумма до скидки|Скидка|Сумма|в т.ч. НДС|НДС, %",
                     "|АЗС №1||||||",
                     "|АИ-92|20.000|1 000.00|0.00|1 000.00|166.67|20",
                     "|Итого по ТО|20.00|1 000.00|0.00|1 000.00|166.67|",
                     "|АЗС №2||||||",
                     "|АИ-92|10.000|520.00|20.00|500.00|83.33|20",
                     "|Итого по ТО|10.00|520.00|20.00|500.00|83.33|",
                     "|Итого по группе ТО|30.00|1 520.00|20.00|1 500.00|250.00|",
                     "|Вознаграждение агента||||30.00||",
                     "|в т.ч. НДС||||(5.00)||",
                     "|Вознаграждение агента без НДС||||25.00||",
                     "|Услуги группы ТО||||||",
                     "||Услуга|Кол-во|До скидки|Скидка|Сумма|",
                     "||АИ-92|30.00|1 520.00|20.00|1 500.00|",
                     "||Итого||1 520.00|20.00|1 500.00|",
                     "|Агент: Директор Петров П.П.|||Принципал: Директор Иванов И.И.|||",
                     "Принципал: ООО \"Сосед\"|||||||",
                     "ИНН 7702000002, КПП 770201001|||||||",
                     "Адрес: |||||||",
                     "Договор: АГ-7|||||||",
                     "Группа ТО: Агентская|||||||",
                     "Валюта: Тенге, вознаграждение агента 2 %|||||||",
                     "|Услуга|Кол-во|Сумма до скидки|Скидка|Сумма|в т.ч. НДС|НДС, %",
                     "|АЗС №3||||||",
                     "|АИ-95|5.000|300.00|0.00|300.00|50.00|20",
                     "|АИ-95|1.000|60.00|0.00|60.00|10.00|20",
                     "|Итого по ТО|6.00|360.00|0.00|360.00|60.00|",
                     "|Итого по группе ТО|6.00|360.00|0.00|360.00|60.00|",
                     "|Вознаграждение агента||||7.20||",
                     "|в т.ч. НДС||||(1.20)||",
                     "|Вознаграждение агента без НДС||||6.00||",
                     "|Услуги группы ТО||||||",
                     "||Услуга|Кол-во|До скидки|Скидка|Сумма|",
                     "||АИ-95|1.00|60.00|0.00|60.00|",
                     "||АИ-95|5.00|300.00|0.00|300.00|",
                     "||Итого||360.00|0.00|360.00|",
                     "|Агент: Директор Петров П.П.|||Принципал: Директор Иванов И.И.|||",
                     "|Итого по отчету||||1 860.00||",
                     "Примечание|||||||",
                     "\"+\" - пополнение счета, \"-\" - расход со счета;|||||||",
                     "Итоги по АЗС группы;|||||||",
                     "Условные обозначения:|||||||"}));
    // The totals bold and right-aligned, a thin grid round the services.
    sheet::Workbook wb = sheet::Workbook::open(book);
    const sheet::Worksheet& ws = *wb.findSheet("Form2");
    EXPECT_EQ(ws.displayText(26, 3), "Итого");
    EXPECT_TRUE(ws.format(26, 5).font.bold);
    EXPECT_EQ(ws.format(26, 5).alignment.horizontal, sheet::HAlign::Right);
    EXPECT_FALSE(ws.format(25, 5).font.bold);
    EXPECT_EQ(ws.format(25, 3).border.top.style, sheet::BorderStyle::Thin);
    EXPECT_EQ(ws.format(25, 7).border.right.style, sheet::BorderStyle::Thin);

    // The other issuer's client at АЗС №1: its fee 22.00 (3.67), the block's 32.00 and 5.34.
    const std::string other = run(kForm2, 2, true);
    ASSERT_FALSE(other.empty());
    EXPECT_EQ(
        lines(other, "Form2", "BCDEFG", 12, 28),
        (Lines{"АЗС №1|||||", "Деньги|100.000|100.00|0.00|100.00|16.67",
               "АИ-92|20.000|1 000.00|0.00|1 000.00|166.67",
               "Итого по ТО|120.00|1 100.00|0.00|1 100.00|183.34", "АЗС №2|||||",
               "АИ-92|10.000|520.00|20.00|500.00|83.33",
               "Итого по ТО|10.00|520.00|20.00|500.00|83.33",
               "Итого по группе ТО|130.00|1 620.00|20.00|1 600.00|266.67",
               "Вознаграждение агента||||32.00|", "в т.ч. НДС||||(5.34)|",
               "Вознаграждение агента без НДС||||26.66|", "Услуги группы ТО|||||",
               "|Услуга|Кол-во|До скидки|Скидка|Сумма", "|АИ-92|30.00|1 520.00|20.00|1 500.00",
               "|Деньги|100.00|100.00|0.00|100.00", "|Итого||1 620.00|20.00|1 600.00"}));
    // The files hold the VAT totals shown, each adding its lines' kopecks (16.67 and 166.67 make
    // 183.34), not the sum of unrounded thirds behind them.
    const struct {
        const std::string& book;
        int row;
        double vat;
    } totals[] = {{book, 14, 166.67},  {book, 17, 83.33},  {book, 18, 250.00},
                  {other, 15, 183.34}, {other, 18, 83.33}, {other, 19, 266.67}};
    for (const auto& t : totals) {
        sheet::Workbook saved = sheet::Workbook::open(t.book);
        EXPECT_EQ(saved.findSheet("Form2")->value(t.row, 7).number(), t.vat) << "G" << t.row;
    }
}

// Form 4: the fee is the sales less the principal's part at the base price (the price before
// the discount less the percent), negative where the discount was larger than the percent.
TEST_F(OutletAgentReports, FormFourTakesTheSalesLessThePrincipalsPart) {
    const std::string book = run(kForm4, 3, false);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(
        lines(book, "Agent4", "BCDEFGH", 11, 60),
        (Lines{"Услуга|Кол-во|Сумма до скидки|Скидка|Сумма|По базовой цене|НДС агента",
               "АЗС №1||||||",
               "АИ-92|20.000|1 000.00|0.00|1 000.00|970.00|5.00",
               "Итого по ТО|20.00|1 000.00|0.00|1 000.00|970.00|5.00",
               "АЗС №2||||||",
               "АИ-92|10.000|520.00|20.00|500.00|504.40|-0.73",
               "Итого по ТО|10.00|520.00|20.00|500.00|504.40|-0.73",
               "Итого по группе ТО|30.00|1 520.00|20.00|1 500.00|1 474.40|4.27",
               "Вознаграждение агента||||25.60||",
               "в т.ч. НДС||||(4.27)||",
               "Вознаграждение агента без НДС||||21.33||",
               "Услуги группы ТО||||||",
               "|Услуга|Кол-во|До скидки|Скидка|Сумма|По базовой цене",
               "|АИ-92|30.00|1 520.00|20.00|1 500.00|1 474.40",
               "|Итого||1 520.00|20.00|1 500.00|1 474.40",
               "Агент: Директор Петров П.П.|||Принципал: Директор Иванов И.И., действующего на "
               "основании Устава и доверенности №5,|||",
               "Услуга|Кол-во|Сумма до скидки|Скидка|Сумма|По базовой цене|НДС агента",
               "АЗС №3||||||",
               "АИ-95|5.000|300.00|0.00|300.00|291.00|1.50",
               "АИ-95|1.000|60.00|0.00|60.00|58.20|0.30",
               "Итого по ТО|6.00|360.00|0.00|360.00|349.20|1.80",
               "Итого по группе ТО|6.00|360.00|0.00|360.00|349.20|1.80",
               "Вознаграждение агента||||10.80||",
               "в т.ч. НДС||||(1.80)||",
               "Вознаграждение агента без НДС||||9.00||",
               "Услуги группы ТО||||||",
               "|Услуга|Кол-во|До скидки|Скидка|Сумма|По базовой цене",
               "|АИ-95|1.00|60.00|0.00|60.00|58.20",
               "|АИ-95|5.00|300.00|0.00|300.00|291.00",
               "|Итого||360.00|0.00|360.00|349.20",
               "Агент: Директор Петров П.П.|||Принципал: Директор Иванов И.И., действующего на "
               "основании Устава и доверенности №5,|||",
               "Итого по отчету||||1 860.00||"}));
}

// Two builds of one run's data give the same cells, for every form over two groups (the forms
// made per group: the last group's workbook).
TEST_F(OutletAgentReports, BuildsTheSameWorkbookTwice) {
    window_ = openGroups({"[4]  Агентская", "[5]  Без фирмы"});
    ASSERT_TRUE(window_);
    const std::pair<const char*, const char*> forms[] = {{kForm2, "Form2"},
                                                         {kForm4, "Agent4"},
                                                         {"Отчет агента (форма 5)", "Agent5"},
                                                         {"Отчет агента (форма 6)", "Agent6"},
                                                         {"Акт сдачи-приема услуг", "ACT_Service"}};
    for (const auto& [form, sheetName] : forms) {
        SCOPED_TRACE(form);
        const std::string first = run(form, 2.5, true);
        const std::string second = run(form, 2.5, true);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        EXPECT_EQ(lines(first, sheetName, "ABCDEFGHIJKLMN", 1, 120),
                  lines(second, sheetName, "ABCDEFGHIJKLMN", 1, 120));
    }
}

// The formulas reach the workbook in the file format's own language, so LibreOffice works them
// out alike under a Russian and an English desktop.
TEST_F(OutletAgentReports, FormulasAreWorkedOutAlikeUnderEitherDesktopLanguage) {
    const std::string book = run(kForm2, 2, false);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(formula(book, "Form2", "F21"), "ROUND(SUM(30,-5),2)");
    EXPECT_EQ(formula(book, "Form2", "G13"), "ROUND(1000*20/(100+20),2)");
    std::vector<std::string> seen;
    for (const char* lang : {"ru_RU.UTF-8", "en_US.UTF-8"}) {
        testsupport::UserLocale locale(lang);
        const fs::path folder = fs::path(TESS_TEST_SCRATCH_DIR) / (std::string("lo-") + lang);
        fs::create_directories(folder);
        fs::copy_file(book, folder / "Form2.xlsx", fs::copy_options::overwrite_existing);
        const std::string resaved = lotest::resavedByLibreOffice(folder.string(), "Form2.xlsx");
        sheet::Workbook wb = sheet::Workbook::open(resaved);
        const sheet::Worksheet& ws = wb.sheet(0);
        std::string values;
        for (const char* cell : {"G13", "G16", "F21", "G38", "F44"}) {
            const auto ref = *sheet::CellRef::parse(cell);
            values += std::to_string(ws.value(ref.row, ref.column).number()) + " ";
        }
        seen.push_back(values);
    }
    EXPECT_EQ(seen[0], "166.670000 83.330000 25.000000 50.000000 6.000000 ");
    EXPECT_EQ(seen[1], seen[0]);
}

// With a report per group, the group's workbook goes to a folder named after its firm ("Нет
// фирмы" without one) under the group's name; a new name is found when asked; one workbook of
// several groups keeps the name it was given.
TEST_F(OutletAgentReports, SavesAGroupsWorkbookInItsFirmsFolder) {
    const fs::path dir = fs::path(TESS_TEST_SCRATCH_DIR) / "agent-files";
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto save = [&](const char* groups, bool perGroup, bool newName) {
        saveForm<outletbook::TAgentEXL_Rep_2>(groups, dir / "Агент.xls",
                                              [&](outletbook::TAgentEXL_Rep_2& dm) {
                                                  dm.PerGroupFiles = perGroup;
                                                  dm.NewFileName = newName;
                                                  dm.AgentPercent = 2;
                                              });
    };
    save("4", true, true);
    save("4", true, true);
    save("5", true, false);
    save("4, 5", true, false);
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), dir).string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Агент.xlsx", "Нет фирмы/Без_фирмы_Агент.xlsx",
                                               "ООО__Сосед_/Агентская_Агент.xlsx",
                                               "ООО__Сосед_/Агентская_Агент0.xlsx"}));
}

// The act of services: the parties with their representatives and details (each side's own
// bank), the period and the fee of every point of sale of the group by the percent, or by what
// the sales fell short of the base price, in digits and words, its VAT beside it.
TEST_F(OutletAgentReports, TheActConfirmsTheServicesWithTheFeeInWords) {
    testsupport::UserLocale russian("ru_RU.UTF-8");
    window_ = openGroups({"[4]  Агентская"});
    ASSERT_TRUE(window_);
    tick(window_, "chkAgentUseBasePrice", false);
    const std::string book = run("Акт сдачи-приема услуг", 2, false);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(
        lines(book, "ACT_Service", "AFI", 1, 13),
        (Lines{"Акт сдачи-приемки Услуг по Договору АГ-7||", "||03.05.2023",
               "ООО \"Тессарон\", именуемое в дальнейшем «АГЕНТ», в лице  , действующего на "
               "основании Устава, с одной стороны, и  ООО \"Сосед\", именуемое в дальнейшем "
               "«ПРИНЦИПАЛ», в лице Директор Иванов И.И., действующего на основании доверенности "
               "№5, с другой стороны, вместе именуемые «СТОРОНЫ», а по отдельности «СТОРОНА», "
               "действуя на основании Договора АГ-7, далее именуемый «ДОГОВОР», подписали "
               "настоящий Акт сдачи-приемки Услуг, далее именуемый «АКТ», о нижеследующем:||",
               "1. Предмет акта||",
               "АГЕНТ, действуя на основании ДОГОВОРА, в период с 01.04.2023 по 30.04.2023 оказал "
               "ПРИНЦИПАЛУ Услуги в объеме, порядке и с качеством, определенными в ДОГОВОРЕ.||"}));
    // The fees of АЗС №1, №2 and №3: 20.00, 10.00 and 7.20, their VAT 3.33, 1.67 and 1.20.
    const std::string sums =
        "СТОРОНЫ признают, что Услуги на сумму %s, в том числе НДС 20 %%– %s , выполнены в срок "
        "и с надлежащим качеством. ПРИНЦИПАЛ к объему и качеству выполненных услуг претензий не "
        "имеет.";
    auto party = [&](const char* sum, const char* vat) {
        return core::Format(sums, {core::Variant(sum), core::Variant(vat)},
                            core::FormatSettings::ruRU());
    };
    EXPECT_EQ(cell(book, "ACT_Service", "A14"),
              party("37 (тридцать семь) рублей 20 копеек", "6 (шесть) рублей 20 копеек"));
    EXPECT_EQ(cell(book, "ACT_Service", "A19"),
              "ООО \"Тессарон\"\nИНН 7701000001 КПП 770101001\n,,Москва, ул. Примерная, 1\n"
              "Р/с 40702810000000000001\nАО Банк\nКорр. счет 30101810100000000001\n"
              "БИК 044525000\nОКПО 12345678\n");
    EXPECT_EQ(cell(book, "ACT_Service", "F19"),
              "ООО \"Сосед\"\nИНН7702000002 КПП 770201001\n\nР/с 40702810000000000002\n"
              "ПАО Банк\nКорр. счет 30101810400000000225\nБИК 044525225\nОКПО 87654321");
    EXPECT_EQ(lines(book, "ACT_Service", "AF", 28, 32),
              (Lines{"От АГЕНТА|От ПРИНЦИПАЛА", "Директор|",
                     "____________________ Петров П.П.|____________________"}));

    // At the base price (3 %): 970.00 + 504.40 + 349.20 against sales of 1 860.00, the VAT of
    // the differences 5.00 - 0.73 + 1.80.
    tick(window_, "chkAgentUseBasePrice", true);
    const std::string base = run("Акт сдачи-приема услуг", 3, false);
    EXPECT_EQ(cell(base, "ACT_Service", "A14"),
              party("36 (тридцать шесть) рублей 40 копеек", "6 (шесть) рублей 07 копеек"));
}

// Form 5: a line per point of sale, service and price numbered over the run, the issuer's own
// lines (point of sale 0) as "[issuer] ", and the group's services with their unit prices, none
// for a service whose quantity came to 0.
TEST_F(OutletAgentReports, FormFiveListsTheLinesAndTheServicesUnitPrices) {
    const std::int64_t card =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND WHO = 1").toInt64();
    const core::DateTime day = core::DateTime::fromDateTime(2023, 4, 12, 12, 0, 0);
    session_.execute(
        "INSERT INTO POS (ID_EMITENT, ID_FILIAL, ID_POS, NAME, ADDRESS, POS_CURRENCY, IN_WORK) "
        "VALUES (1, 1, 0, 'Эмитент', '', 1, 1)");
    session_.execute(
        "INSERT INTO POS_GROUP_ITEM (ID_GROUP, ID_EMITENT, ID_FILIAL, ID_POS) "
        "VALUES (4, 1, 1, 0)");
    FixtureTrn back{990608, day, card, 0, 9, -1, -100, 0, -100};
    back.operation = 2;
    for (const FixtureTrn& t : {FixtureTrn{990607, day, card, 0, 9, 1, 100, 0, 100}, back})
        addTransaction(session_, t);
    session_.execute(
        "UPDATE TRN SET BEFORE_PRICE = BEFORE_SUMPRICE / AMOUNT WHERE ID BETWEEN 990601 AND "
        "990608");
    if (session_.inTransaction()) session_.commit();
    const std::string book = run("Отчет агента (форма 5)", 2, false);
    ASSERT_FALSE(book.empty());
    // АЗС №1's АИ-92 is free of VAT in April 2023 (the fixture's cancellation).
    EXPECT_EQ(
        lines(book, "Agent5", "ABCDEFGHIJK", 8, 40),
        (Lines{"Период: с 01.04.2023 по 30.04.2023||||||||||", "НДС, %: 20||||||||||",
               "№|ТО|Услуга|Ед.|Кол-во|Цена до скидки|Цена|Сумма до скидки|Сумма|в т.ч. НДС|Валюта",
               "1|[1] |Товары|шт|0.000|100.00|100.00|0.00|0.00|0.00|Рубль",
               "2|[1, 1, 1] АЗС №1|АИ-92|л|20.000|50.00|50.00|1 000.00|1 000.00|0.00|Рубль",
               "3|[1, 1, 2] АЗС №2|АИ-92|л|10.000|52.00|50.00|520.00|500.00|83.33|Рубль",
               "4|[1, 1, 3] АЗС №3|АИ-95|л|5.000|60.00|60.00|300.00|300.00|50.00|Тенге",
               "5|[1, 1, 3] АЗС №3|АИ-95|л|1.000|60.00|60.00|60.00|60.00|10.00|Тенге",
               "|Итого|||36.00|||1 880.00|1 860.00|143.33|",
               "|||||Услуга|Кол-во|Цена до скидки|Цена|Сумма до скидки|Сумма",
               "|||||АИ-92|30.000|50.67|50.00|1 520.00|1 500.00", "|||||Товары|0.000|||0.00|0.00",
               "|||||АИ-95|1.000|60.00|60.00|60.00|60.00",
               "|||||АИ-95|5.000|60.00|60.00|300.00|300.00",
               "|Агент: Директор|Петров П.П.||||Принципал: ООО \"Сосед\"||||",
               "||Сидорова С.С.||||||||"}));
}

// Form 6: the sales by client (another client's АИ-92 at АЗС №2: 4 л 200.00 less 10.00), a
// line per point of sale, service and price numbered in the sheet's order, the group's services
// with their discount in percent, and the signatories' fallbacks of a group without a chief
// controller.
TEST_F(OutletAgentReports, FormSixListsTheSalesByClient) {
    const std::int64_t card =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 2 AND WHO = 1").toInt64();
    addTransaction(session_, {990609, core::DateTime::fromDateTime(2023, 4, 14, 9, 0, 0), card, 2,
                              2, 4, 200, 10, 190});
    session_.execute(
        "UPDATE TRN SET BEFORE_PRICE = BEFORE_SUMPRICE / AMOUNT WHERE ID BETWEEN 990601 AND "
        "990609");
    if (session_.inTransaction()) session_.commit();
    window_ = openGroups({"[4]  Агентская"});
    ASSERT_TRUE(window_);
    tick(window_, "chkAgent6Self", true);
    tick(window_, "chkOtherClientA6", false);
    const std::string book = runFromReportPage(window_, "Отчет агента (форма 6)");
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(
        lines(book, "Agent6", "ABCDEFGHIJKLMN", 9, 45),
        (Lines{"№|ТО|Услуга|Ед.|Кол-во|Цена до скидки|Цена|Сумма до скидки|Скидка|Сумма|в т.ч. "
               "НДС|||",
               "|Фирма 1||||||||||||",
               "1|АЗС №1|АИ-92|л|20.000|50.00|50.00|1 000.00|0.00|1 000.00|0.00|||",
               "2|АЗС №2|АИ-92|л|10.000|52.00|50.00|520.00|20.00|500.00|83.33|||",
               "3|АЗС №3|АИ-95|л|1.000|60.00|60.00|60.00|0.00|60.00|10.00|||",
               "4|АЗС №3|АИ-95|л|5.000|60.00|60.00|300.00|0.00|300.00|50.00|||",
               "|Итого по клиенту|||36.00|||1 880.00|20.00|1 860.00|143.33|||",
               "|Фирма 2||||||||||||",
               "5|АЗС №2|АИ-92|л|4.000|50.00|47.50|200.00|10.00|190.00|31.67|||",
               "|Итого по клиенту|||4.00|||200.00|10.00|190.00|31.67|||",
               "|Итого|||40.00|||2 080.00|30.00|2 050.00|175.00|||",
               "|||||||Услуга|Кол-во|Цена до скидки|Цена|Сумма до скидки|Сумма|Скидка, %",
               "|||||||АИ-92|34.000|50.59|49.71|1 720.00|1 690.00|1.74",
               "|||||||АИ-95|1.000|60.00|60.00|60.00|60.00|0.00",
               "|||||||АИ-95|5.000|60.00|60.00|300.00|300.00|0.00",
               "|Агент: Директор|Петров П.П./|||||Принципал: Директор|||Иванов И.И./|||",
               "|Главный бухгалтер|Сидорова С.С./|||||Главный бухгалтер|||                     "
               "         /|||"}));
    EXPECT_EQ(cell(book, "Agent6", "A1"), "Отчет Агента");
}

// An amount in digits and words with the forms of its roubles and kopecks, under a Russian
// desktop only.
TEST(OutletAgentAmounts, AmountTextNamesRoublesAndKopecksInTheirForms) {
    {
        testsupport::UserLocale russian("ru_RU.UTF-8");
        const struct {
            double value;
            const char* text;
        } cases[] = {
            {1234.50, "1234 (одна тысяча двести тридцать четыре) рубля 50 копеек"},
            {21.01, "21 (двадцать один) рубль 01 копейка"},
            {11.00, "11 (одиннадцать) рублей 00 копеек"},
            {2.02, "2 (два) рубля 02 копейки"},
        };
        for (const auto& c : cases) EXPECT_EQ(outletbook::AmountText(c.value), c.text) << c.value;
    }
    testsupport::UserLocale english("en_US.UTF-8");
    EXPECT_EQ(outletbook::AmountText(1234.50), "");
}

// The agent report's amounts in words: the rouble's and kopeck's forms by the last digits,
// nothing under a desktop of another language.
TEST(OutletAgentAmounts, AmountInWordsTakesTheFormsOfTheLastDigits) {
    {
        testsupport::UserLocale russian("ru_RU.UTF-8");
        const struct {
            double value;
            const char* text;
        } cases[] = {
            {1, "Один рубль 00 копеек"},
            {3.02, "Три рубля 02 копейки"},
            {11.11, "Одиннадцать рублей 11 копеек"},
            {21.21, "Двадцать один рубль 21 копейка"},
            {0.005, "Ноль рублей 01 копейка"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(outletbook::AmountInWords(c.value), c.text) << c.value;
    }
    testsupport::UserLocale english("en_US.UTF-8");
    EXPECT_EQ(outletbook::AmountInWords(21.21), "");
}

// The agent report from the window on a group at the percent, on the sums at the points of
// sale's own prices or not. Group 4's firm holds contract "АГ-7" from 01.01.2023.
class OutletAgentTurnover : public OutletAgentReports {
protected:
    void SetUp() override {
        OutletAgentReports::SetUp();
        session_.execute(
            "INSERT INTO CONTRACT (CONTRACT_GUID, ID_CLIENT, WHO, NUM, DATE_CONTRACT, DATE_START, "
            "DATE_FINISH) VALUES ('AGENT-7', 2, 1, 'АГ-7', :D, :D, :F)",
            {{"D", core::DateTime::fromDate(2023, 1, 1)},
             {"F", core::DateTime::fromDate(2023, 12, 31)}});
        if (session_.inTransaction()) session_.commit();
    }
    std::string runTurnover(const char* group, double percent, bool withoutCompensation) {
        auto* w = window_ ? window_ : window_ = openGroups({group});
        if (!w) return {};
        auto* box = w->findChild<QDoubleSpinBox*>("EdAgentPercent");
        EXPECT_TRUE(box);
        if (box) box->setValue(percent);
        tick(w, "chWithoutDiscont", withoutCompensation);
        return runFromReportPage(w, "Отчет агента");
    }
    static Lines shown(const std::string& book, int rows) {
        return lines(book, "AgentsTurnOver", "BDEFGHIJKL", 1, rows);
    }
};

// Per point of sale its services (АИ-92's VAT cancelled at АЗС №1), its totals and the agent's
// fee with its VAT in figures and words; the summary holds the group's services, the lines
// without one hidden, and the group's totals in figures and words. Group 4 at 2 %: АЗС №1 sold
// 1 100.00 (VAT 16.67), fee 22.00 (0.33); АЗС №2 500.00 (83.33), fee 10.00 (1.67); АЗС №3
// 360.00 (60.00), fee 7.20 (1.20); the group 1 960.00 (160.00), fee 39.20 (3.20).
TEST_F(OutletAgentTurnover, ListsEachPointOfSaleWithTheFeeInWords) {
    testsupport::UserLocale russian("ru_RU.UTF-8");
    const std::string book = runTurnover("[4]  Агентская", 2, false);
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(shown(book, 90),
              (Lines{"Отчет агента №__ от 30 апреля 2023|||||||||",
                     "Период: с 01.04.2023 0:00:00 по 30.04.2023 23:59:59|||||||||",
                     "Принципал:|ООО \"Тессарон\"||||||||",
                     "ИНН / КПП:|7701000001|770101001|||||||",
                     "Адрес:|Москва, ул. Примерная, 1||||||||",
                     "Директор|Петров П.П.||||||||",
                     "Агент:|Фирма 2||||||||",
                     "ИНН / КПП:|7700000002|770201001|||||||",
                     "Адрес:|Город, улица 2||||||||",
                     "Договор:|№ АГ-7 от 01.01.2023||||||||",
                     "Вознаграждение, %:|2||||||||",
                     "||Услуга|Кол-во|Стоимость без скидки|Скидка|Стоимость|НДС|Стоимость по ценам "
                     "ТО|НДС по ценам ТО",
                     "[1 1 1]|АЗС №1||||||||",
                     "||Деньги|100.00|100.00|0.00|100.00|16.67|100.00|16.67",
                     "||АИ-92|20.00|1 000.00|0.00|1 000.00|0.00|1 000.00|0.00",
                     "||Итого по ТО:||1 100.00|0.00|1 100.00|16.67|1 100.00|16.67",
                     "Вознаграждение агента:||||||22.00|||",
                     "Двадцать два рубля 00 копеек|||||||||",
                     "в т.ч. НДС:||||||0.33|||",
                     "Ноль рублей 33 копейки|||||||||",
                     "[1 1 2]|АЗС №2||||||||",
                     "||АИ-92|10.00|520.00|20.00|500.00|83.33|500.00|83.33",
                     "||Итого по ТО:||520.00|20.00|500.00|83.33|500.00|83.33",
                     "Вознаграждение агента:||||||10.00|||",
                     "Десять рублей 00 копеек|||||||||",
                     "в т.ч. НДС:||||||1.67|||",
                     "Один рубль 67 копеек|||||||||",
                     "[1 1 3]|АЗС №3||||||||",
                     "||АИ-95|5.00|300.00|0.00|300.00|50.00|300.00|50.00",
                     "||АИ-95|1.00|60.00|0.00|60.00|10.00|60.00|10.00",
                     "||Итого по ТО:||360.00|0.00|360.00|60.00|360.00|60.00",
                     "Вознаграждение агента:||||||7.20|||",
                     "Семь рублей 20 копеек|||||||||",
                     "в т.ч. НДС:||||||1.20|||",
                     "Один рубль 20 копеек|||||||||",
                     "Итого по группе по услугам:|||||||||",
                     "||Услуга|Кол-во|Стоимость без скидки|Скидка|Стоимость|||",
                     "||Деньги|100.00|100.00|0.00|100.00|||",
                     "||АИ-92|30.00|1 520.00|20.00|1 500.00|||",
                     "||АИ-95|5.00|300.00|0.00|300.00|||",
                     "||АИ-95|1.00|60.00|0.00|60.00|||",
                     "||Итого:||1 980.00|20.00|1 960.00|||",
                     "Всего оказано услуг на сумму:||||1 960.00|||||",
                     "Одна тысяча девятьсот шестьдесят рублей 00 копеек|||||||||",
                     "в т.ч. НДС:||||160.00|||||",
                     "Сто шестьдесят рублей 00 копеек|||||||||",
                     "Вознаграждение агента составило:||||39.20|||||",
                     "Тридцать девять рублей 20 копеек|||||||||",
                     "в т.ч. НДС:||||3.20|||||",
                     "Три рубля 20 копеек|||||||||",
                     "Принципал:|ООО \"Тессарон\"||||||||",
                     "Директор||______________________|Петров П.П.||||||",
                     "Агент:|Фирма 2||||||||",
                     "Руководитель||______________________|||||||",
                     "М.П.|||||||||"}));
    // Every run of the same data gives the same cells.
    EXPECT_EQ(
        lines(runTurnover("[4]  Агентская", 2, false), "AgentsTurnOver", "ABCDEFGHIJKL", 1, 90),
        lines(book, "AgentsTurnOver", "ABCDEFGHIJKL", 1, 90));
}

// Without compensations the fee is a percent of the sums at the points of sale's own prices:
// АИ-92 at АЗС №1 for 900.00 there, so at 0.5 % its fee is 5.00 (VAT 0.08) and a loss at the
// points of sale's prices keeps its sign in words.
TEST_F(OutletAgentTurnover, WithoutCompensationsTheFeeFollowsThePointsOfSalesPrices) {
    testsupport::UserLocale russian("ru_RU.UTF-8");
    session_.execute("UPDATE TRN SET TERMINAL_SUM = 900 WHERE ID = 990601");
    session_.execute("UPDATE TRN SET TERMINAL_SUM = -2100 WHERE ID = 990602");
    if (session_.inTransaction()) session_.commit();
    const std::string book = runTurnover("[4]  Агентская", 0.5, true);
    ASSERT_FALSE(book.empty());
    const Lines all = shown(book, 40);
    const Lines firstTwo(all.begin() + 13, all.begin() + 27);
    EXPECT_EQ(firstTwo,
              (Lines{"||Деньги|100.00|100.00|0.00|100.00|16.67|100.00|16.67",
                     "||АИ-92|20.00|1 000.00|0.00|1 000.00|0.00|900.00|0.00",
                     "||Итого по ТО:||1 100.00|0.00|1 100.00|16.67|1 000.00|16.67",
                     "Вознаграждение агента:||||||5.00|||", "Пять рублей 00 копеек|||||||||",
                     "в т.ч. НДС:||||||0.08|||", "Ноль рублей 08 копеек|||||||||",
                     "[1 1 2]|АЗС №2||||||||",
                     "||АИ-92|10.00|520.00|20.00|500.00|83.33|-2 100.00|-350.00",
                     "||Итого по ТО:||520.00|20.00|500.00|83.33|-2 100.00|-350.00",
                     "Вознаграждение агента:||||||-10.50|||", "-Десять рублей 50 копеек|||||||||",
                     "в т.ч. НДС:||||||-1.75|||", "-Один рубль 75 копеек|||||||||"}));
    // The file holds each fee and VAT as stated in words, to the kopeck (0.08, not the 0.08335
    // of half a percent of 16.67), and the group's VAT adds the points of sale's.
    sheet::Workbook saved = sheet::Workbook::open(book);
    const sheet::Worksheet& ws = *saved.findSheet("AgentsTurnOver");
    for (const auto& [cell, amount] :
         {std::pair{"I20", 0.08}, {"I28", -1.75}, {"I37", 0.30}, {"G67", -3.70}, {"G69", -1.37}}) {
        const std::optional<sheet::CellRef> at = sheet::CellRef::parse(cell);
        ASSERT_TRUE(at) << cell;
        EXPECT_EQ(ws.value(at->row, at->column).number(), amount) << cell;
    }
}

// 17 services in a group: the summary's lines hold 15, its last line the 16th and 17th as two
// text lines per cell at twice the line's height; with one service the last line is hidden.
TEST_F(OutletAgentTurnover, PacksTheSixteenthServiceAndLaterIntoTheLastLine) {
    const core::DateTime day = core::DateTime::fromDateTime(2023, 4, 11, 12, 0, 0);
    const std::int64_t card =
        session_.scalar("SELECT MIN(ID) FROM CARD WHERE ID_CLIENT = 1 AND WHO = 1").toInt64();
    for (int i = 0; i < 16; ++i) {
        const int service = 31 + i;
        const std::string name = "Услуга " + std::to_string(service);
        session_.execute(
            "INSERT INTO SERVICE (ID, NAME, SNAME, MEASUREMENT, SMLMEASUREMENT, NDS) "
            "VALUES (:ID, :N, :N, 'шт', 'шт', 20)",
            {{"ID", std::int64_t(service)}, {"N", name}});
        FixtureTrn t{990700 + i, day, card, 4, service, 1, 1000.0 + i, 0, 1000.0 + i};
        t.branch = 2;
        addTransaction(session_, t);
    }
    if (session_.inTransaction()) session_.commit();
    // The first line of the summary's services.
    auto firstLine = [](const sheet::Worksheet& ws) {
        for (int r = 13; r < 200; ++r)
            if (ws.displayText(r, 5) == "Услуга" && ws.displayText(r, 9) == "Стоимость")
                return r + 2;
        return 0;
    };
    const std::string book = runTurnover("[5]  Без фирмы", 1, false);
    ASSERT_FALSE(book.empty());
    sheet::Workbook wb = sheet::Workbook::open(book);
    const sheet::Worksheet& ws = *wb.findSheet("AgentsTurnOver");
    const int first = firstLine(ws);
    ASSERT_GT(first, 0);
    EXPECT_EQ(ws.displayText(first, 5), "АИ-92");
    EXPECT_EQ(ws.displayText(first + 1, 5), "Услуга 31");
    EXPECT_EQ(ws.displayText(first + 14, 5), "Услуга 44");
    EXPECT_EQ(ws.displayText(first + 15, 5), "Услуга 45\nУслуга 46");
    EXPECT_EQ(ws.displayText(first + 15, 9), "1\u00a0014,00\n1\u00a0015,00");
    EXPECT_GT(ws.rowHeight(first), 0);
    EXPECT_EQ(ws.rowHeight(first + 15), 2 * ws.rowHeight(first));

    // One service: the lines after it and the last line are hidden.
    session_.execute("DELETE FROM TRN WHERE ID >= 990700");
    if (session_.inTransaction()) session_.commit();
    const std::string one = runTurnover("[5]  Без фирмы", 1, false);
    ASSERT_FALSE(one.empty());
    sheet::Workbook wb1 = sheet::Workbook::open(one);
    const sheet::Worksheet& ws1 = *wb1.findSheet("AgentsTurnOver");
    const int only = firstLine(ws1);
    ASSERT_GT(only, 0);
    EXPECT_EQ(ws1.displayText(only, 5), "АИ-92");
    EXPECT_GT(ws1.rowHeight(only), 0);
    for (int r = only + 1; r <= only + 15; ++r) EXPECT_EQ(ws1.rowHeight(r), 0) << r;
}

// Form 4's statement of contract, saved beside the report under its name with "_АктТ1": a
// block per group and currency with the block's fee and VAT (the last block's without sign),
// the principal's details with the client's own settlement account and the bank's
// correspondent one, and the agent's with its own bank.
TEST_F(OutletAgentReports, FormFourSavesTheStatementOfContractBesideIt) {
    const std::string statement = savedStatement<outletbook::TdmAgent4>("agent-statement", 3);
    ASSERT_TRUE(fs::exists(statement));
    const Lines block{"|ПРИНЦИПАЛ||АГЕНТ",
                      "|Фирма 2||ООО \"Тессарон\"",
                      "|Договор АГ-7||, г. , Москва, ул. Примерная, 1",
                      "|Город, улица 2||ИНН 7701000001 КПП 770101001",
                      "|ИНН 7700000002 КПП 770201001||Р/с 40702810000000000001",
                      "|Р/с 40702810000000000002||АО Банк",
                      "|ПАО Банк||Корр. счет 30101810100000000001",
                      "|Корр. счет 30101810400000000225||БИК 044525000",
                      "|БИК 044525225||ОКПО 12345678, тел. +7 495 000-00-01",
                      "|ОКПО 87654321||",
                      "|Директор||Директор",
                      "|____________ Иванов И.И.||____________ Петров П.П.",
                      "|Директор Иванов И.И., действующего на основании Устава и доверенности "
                      "№5,|| , действующего на основании Устава,"};
    Lines expected{"Отчет агента №__ от 03 мая 2023 г.|||",
                   "с 01.04.2023 по 30.04.2023, , 03.05.2023|||", "|Группа ТО 4, Рубль||",
                   "|Вознаграждение агента|25.60|", "|в т.ч. НДС|4.27|"};
    expected.insert(expected.end(), block.begin(), block.end());
    for (const char* line :
         {"|Группа ТО 4, Тенге||", "|Вознаграждение агента|10.80|", "|в т.ч. НДС|1.80|"})
        expected.push_back(line);
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(lines(statement, "StatementOfContract", "ABCG", 1, 50), expected);
}

// Form 5's statement: per group and currency the percent of the block's sums (roubles 1 500.00
// at 2 %: 30.00, VAT 5.00; tenge 360.00: 7.20 and 1.20).
TEST_F(OutletAgentReports, FormFiveSavesItsStatementBesideIt) {
    const std::string statement = savedStatement<outletbook::TdmAgent5>("agent-statement5", 2);
    ASSERT_TRUE(fs::exists(statement));
    const Lines got = lines(statement, "StatementOfContractF5", "ABCG", 1, 60);
    ASSERT_EQ(got.size(), 34u);
    EXPECT_EQ(
        Lines(got.begin() + 2, got.begin() + 5),
        (Lines{"|Группа ТО 4, Рубль||", "|Вознаграждение агента|30.00|", "|в т.ч. НДС|5.00|"}));
    EXPECT_EQ(got[17],
              "|Директор Иванов И.И., действующего на основании доверенности доверенности "
              "№5,|| , действующего на основании Устава,");
    EXPECT_EQ(
        Lines(got.begin() + 18, got.begin() + 21),
        (Lines{"|Группа ТО 4, Тенге||", "|Вознаграждение агента|7.20|", "|в т.ч. НДС|1.20|"}));
}

class OutletAgentParts : public OutletTest {
protected:
    outletbook::TAgentEXL_Rep_2* report() {
        if (!dm_)
            dm_.reset(framework::TQMVBaseDM::Create<outletbook::TAgentEXL_Rep_2>(
                nullptr, &session_, schematest::kSchema, nullptr, std::string()));
        return dm_.get();
    }
    std::unique_ptr<outletbook::TAgentEXL_Rep_2> dm_;
};

// A deferred value is written once per cell, the first kept; every value moves with ShiftRows;
// a copy puts the cell's own text in parentheses; a cell in row 1 or column A is refused.
TEST_F(OutletAgentParts, DeferredValuesKeepTheirCells) {
    outletbook::TCellValues values;
    values.AddText(3, 2, "first");
    values.AddText(3, 2, "second");
    values.AddCopy(4, 3, &outletbook::TBaseAgent_EXL_Rep::Parenthesize, 4, 3);
    values.ShiftRows(0);
    EXPECT_EQ(values.Count(), 2u);
    EXPECT_EQ(values.IndexOf(4, 3), 1);
    values.ShiftRows(2);
    EXPECT_EQ(values.IndexOf(4, 3), -1);
    EXPECT_EQ(values.IndexOf(6, 3), 1);
    sheet::Workbook wb;
    sheet::Worksheet& ws = wb.addSheet("S");
    ws.setNumber(4, 3, 1234.56);  // the source stays where it was
    ws.setNumber(6, 3, -20);
    values.WriteTo(ws);
    EXPECT_EQ(ws.displayText(5, 2), "first");
    EXPECT_EQ(ws.displayText(6, 3), "(1234.56)");
    for (const auto& [row, col] : {std::pair{1, 3}, std::pair{3, 1}}) {
        outletbook::TCellValues bad;
        bad.AddText(row, col, "x");
        try {
            bad.WriteTo(ws);
            ADD_FAILURE() << row << ":" << col << " was written";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.userMessage(), "Неверные координаты ячейки " + std::to_string(row) + ":" +
                                           std::to_string(col));
        }
    }
}

// The template's keys become the formula language's function names wherever they stand, even
// inside a longer word; a local ExlFunc_names.ini adds keys of its own but never replaces one,
// and none is written.
TEST_F(OutletAgentParts, FunctionKeysBecomeTheFormulaLanguagesNames) {
    const ini::LocalFolders kept = ini::LocalFolders::current();
    const fs::path local = fs::path(TESS_TEST_SCRATCH_DIR) / "agent-local";
    fs::remove_all(local);
    fs::create_directories(local);
    ini::LocalFolders::setOverride(ini::LocalFolders{local, local, local});
    report()->LoadFunctionNames();
    EXPECT_EQ(report()->LocalizeFunctionNames("=round(Summ(A1;B1);2)+ROUNDUP(1)"),
              "=ОКРУГЛ(СУММ(A1;B1);2)+ОКРУГЛUP(1)");
    EXPECT_EQ(report()->LocalizeFunctionNames("=MAXX(1;2)"), "=MAXX(1;2)");
    EXPECT_FALSE(fs::exists(local / "ExlFunc_names.ini"));
    std::ofstream(local / "ExlFunc_names.ini") << "[1049]\n   MAXX=МАКС\n   ROUND=ОКРУГЛВВЕРХ\n";
    report()->LoadFunctionNames();
    EXPECT_EQ(report()->LocalizeFunctionNames("=ROUND(MAXX(1;2);0)"), "=ОКРУГЛ(МАКС(1;2);0)");
    ini::LocalFolders::setOverride(kept);
}

// A signature line ends in "/"; an empty one (or "/" alone) is a blank line to sign on.
TEST_F(OutletAgentParts, SignatureTextEndsInASlash) {
    report()->SetDictValue("AgentName", "  Петров П.П. ");
    report()->SetDictValue("Empty", "");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"AgentName", "Петров П.П./"},     {"Иванов И.И.", "Иванов И.И./"},
                 {"Сидоров/", "Сидоров/"},          {"Empty", std::string(30, ' ') + "/"},
                 {"/", std::string(30, ' ') + "/"}, {"", std::string(30, ' ') + "/"}};
    for (const auto& c : cases) EXPECT_EQ(report()->SignatureText(c.name), c.text) << c.name;
}

// The grid: thin edges and inner lines, the inner horizontal ones only over several rows, no
// diagonals.
TEST_F(OutletAgentParts, TheGridDrawsInnerRowLinesOnlyOverSeveralRows) {
    sheet::Workbook wb;
    sheet::Worksheet& ws = wb.addSheet("S");
    ws.updateFormat(sheet::Range::parse("B2:D3"),
                    [](sheet::CellFormat& f) { f.border.diagonalUp = true; });
    outletbook::TBaseAgent_EXL_Rep::DrawGrid(ws, "B2", "D3");
    outletbook::TBaseAgent_EXL_Rep::DrawGrid(ws, "B6", "D6");
    using sheet::BorderStyle;
    EXPECT_EQ(ws.format(2, 2).border.bottom.style, BorderStyle::Thin);  // inner horizontal
    EXPECT_EQ(ws.format(2, 2).border.right.style, BorderStyle::Thin);   // inner vertical
    EXPECT_FALSE(ws.format(2, 2).border.diagonalUp);
    EXPECT_EQ(ws.format(6, 3).border.left.style, BorderStyle::Thin);
    EXPECT_EQ(ws.format(6, 3).border.top.style, BorderStyle::Thin);
    EXPECT_EQ(ws.format(6, 3).border.bottom.style, BorderStyle::Thin);
    EXPECT_EQ(ws.format(7, 3).border.top.style, BorderStyle::None);
}

}  // namespace
