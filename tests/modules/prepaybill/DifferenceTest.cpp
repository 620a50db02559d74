// The differences dialog of an invoice run, as OPERATOR sees it: the accounts of the run whose
// sum differs from their transactions, each starting with the last decision; "recreate" not
// offered where the database has no sum; the decisions chosen read back by account.

#include "DifferenceDialog.h"

#include "PayableTestSupport.h"

namespace {

class PrepaybillDifferences : public PayableActions {};

TEST_F(PrepaybillDifferences, EachAccountTakesItsDecisionAndZeroSumsCannotBeRecreated) {
    // The run's accounts: 1 (by sum, invoiced: never listed), 2 (firm 2 for February) and 4
    // (private person 1 by contract), whose period is moved to a month without transactions.
    session_.execute(
        "UPDATE PBL_ACCOUNT_NOTE SET BEGIN_PERIOD = :B, END_PERIOD = :E WHERE "
        "ID_ACCOUNT = 4",
        {{"B", core::DateTime::fromDate(2020, 1, 1)},
         {"E", core::DateTime::fromDateTime(2020, 1, 31, 23, 59, 59)}});
    session_.commit();
    db::Package temp(&windowSession(), nullptr, "temp",
                     std::string(schematest::kSchema) + ".TEMPORARY_TABLES_PACK");
    for (int account : {1, 2, 4})
        temp.execProc("INS_X$TEMP_SECONDARY_ID", {"PBL_PAYABLE_ID", account, 0});
    std::unique_ptr<prepaybill::TfmPayableDifirenceSelect> dialog(
        framework::TDlgBaseForm::CreateDlg<prepaybill::TfmPayableDifirenceSelect>(
            nullptr, &windowSession(), schematest::kSchema, false, 0));
    ASSERT_TRUE(dialog->openDifferences());
    auto* grid = dialog->findChild<QTableView*>("grdDifference");
    auto* decision = dialog->findChild<QComboBox*>("cbDecision");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(gridText(grid, 0, "[№ Клиента] Название").toStdString(), "[2] Фирма 2");
    EXPECT_EQ(gridText(grid, 1, "Сумма по БД").toStdString(), "0,00");
    for (int row : {0, 1})
        EXPECT_EQ(gridText(grid, row, "Создание СФ").toStdString(), "Не создавать с/ф") << row;
    auto offered = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < decision->count(); ++i)
            names.push_back(decision->itemText(i).toStdString());
        return names;
    };
    using Names = std::vector<std::string>;
    grid->setCurrentIndex(grid->model()->index(1, 1));
    EXPECT_EQ(offered(), (Names{"Создать как счет", "Не создавать с/ф"}))
        << "no recreation without a sum in the database";
    decision->setCurrentText("Создать как счет");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(offered(), (Names{"Создать как счет", "Пересоздать счет и с/ф", "Не создавать с/ф"}));
    decision->setCurrentText("Пересоздать счет и с/ф");
    EXPECT_EQ(gridText(grid, 0, "Создание СФ").toStdString(), "Пересоздать счет и с/ф");
    using Decisions = std::vector<std::pair<std::int64_t, int>>;
    EXPECT_EQ(dialog->decisions(), (Decisions{{2, 1}, {4, 0}}));
    whenModal([&](QWidget* shown) {
        EXPECT_EQ(shown->windowTitle().toStdString(), "Различие счетов с данными в БД");
        EXPECT_EQ(shown->findChild<QPushButton*>("OkBtn")->text().toStdString(), "Продолжить");
        picture(shown, "prepaybill-differences.png");
        click(shown, "CancelBtn");
    });
    EXPECT_EQ(dialog->ShowModal(), framework::TDlgBaseForm::kResultCancel) << "the run ends";
}

}  // namespace
