// The tariff, parameter and value dialogs of the tariffs window, driven from its actions as a
// person drives them, on the module's fixture, on both servers. Tariffs by row: 1 901, 2 902,
// 3 903, 4 904, 5 905.
#include "TariffsTestSupport.h"

#include "widgets/TEditPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

using namespace rebateplanstest;
using Dialog = framework::TDlgBaseForm;

// Drives each dialog through the window's own buttons and checks the outcome in the database. A
// test opens the window, selects a row, queues a handler with `inDialog`, then calls `trigger`,
// whose click opens the modal dialog in which the handler runs. The order matters: the handler
// must be queued first, because `trigger` returns only after the dialog has gone. Results are read
// in the window's grids and through `count`, which uses another session and so sees committed rows
// only. `type`, `choose` and `tick` fill the dialogs by object name.
class TariffEditors : public TariffsWindow {
protected:
    // Replaces the whole text, so a value the dialog proposed does not mix with the typed one.
    // `ASSERT_TRUE` in a helper leaves only the helper: after a missing edit the test records the
    // failure and still runs on.
    static void type(Dialog& d, const char* edit, const QString& text) {
        auto* e = d.findChild<QLineEdit*>(edit);
        ASSERT_TRUE(e) << edit;
        e->setText(text);
    }
    // Uses `click()` and not `setChecked`, so the button's clicked signal fires as for a person.
    // Qt ignores `click()` on a disabled button, so a choice in a disabled group has to be enabled
    // first.
    static void choose(Dialog& d, const char* item) {
        auto* b = d.findChild<QRadioButton*>(item);
        ASSERT_TRUE(b) << item;
        b->click();
    }
    // `setChecked` emits toggled but not clicked, and does nothing when the box already has that
    // state. Unlike `choose`, it also changes a disabled box, so it proves nothing about whether a
    // person could tick it.
    static void tick(Dialog& d, const char* box, bool on) {
        auto* b = d.findChild<QCheckBox*>(box);
        ASSERT_TRUE(b) << box;
        b->setChecked(on);
    }
    static QPushButton* ok(Dialog& d) { return d.OkBtn(); }
};

// OK refuses a blank name and a name another tariff has; a new tariff is stored trimmed with
// the codes of its choices and is current.
TEST_F(TariffEditors, ATariffIsAddedWithItsCodesAndANameNoOtherHas) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    // The second name equals that of tariff 902 only once its outer spaces are gone, so the
    // comparison has to be made on the trimmed name.
    const struct {
        const char* name;
        const char* message;
    } refused[] = {{"   ", "Необходимо заполнить поле \"Название\""},
                   {" Простая ", "Тариф с таким названием уже существует"}};
    for (const auto& c : refused) {
        bool stayedOpen = false;
        // A refused OK leaves the dialog open. `inDialog` notes that in `stayedOpen` and then
        // cancels, so the next pass starts without a dialog on the screen.
        inDialog(
            "TFormDTarifEdit",
            [&](Dialog& d) {
                type(d, "EditNAME", QString::fromUtf8(c.name));
                return true;
            },
            &stayedOpen);
        trigger(w, "acInsTarif");
        EXPECT_TRUE(stayedOpen) << c.name;
        // Messages are not cleared between the two passes. The expected texts differ, so the
        // second check cannot pass on the message left by the first.
        EXPECT_EQ(lastMessage(), c.message);
    }
    inDialog("TFormDTarifEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Добавление тарифа скидки");
        // The handler runs while the dialog is shown, so `isVisible` tells about the box itself.
        // The box for a cancelling tariff belongs to copying and is hidden when adding.
        EXPECT_FALSE(d.findChild<QCheckBox*>("chkClientTypeVal")->isVisible());
        // These are the proposed choices, Item1 and Item2. Other items are chosen below, so the
        // codes found in the database come from the choice and not from a default.
        EXPECT_TRUE(d.findChild<QRadioButton*>("RadioGroupCOMP_ROUNDItem1")->isChecked());
        EXPECT_TRUE(d.findChild<QRadioButton*>("RadioGroupCOMP_TYPEItem2")->isChecked());
        type(d, "EditNAME", " Новая ");
        d.findChild<QPlainTextEdit*>("reDesc")->setPlainText("Строка 1\nСтрока 2");
        choose(d, "RadioGroupCOMP_ROUNDItem2");
        choose(d, "RadioGroupCOMP_TYPEItem0");
        tick(d, "CheckBoxCOMP_SEND_FORIENG", true);
        picture(&d, "rebateplans-tariff-dialog.png");
        return true;
    });
    trigger(w, "acInsTarif");
    // No row is selected after the dialog: reading the new name here proves that the list itself
    // moved to the added tariff.
    data::DataSet& list = dataSetOf(grid(w, "dbgTarif"));
    EXPECT_EQ(list.fieldByName("NAME").asString(), "Новая");
    // Item2 of the rounding is stored as TRIMDISC and Item0 of the type as SUMSERVICE. The flag
    // left alone is 0, the line break in the description survives, and the new tariff has no scale
    // yet.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS WHERE NAME = 'Новая' AND COMP_ROUND = "
                    "'TRIMDISC' AND COMP_TYPE = 'SUMSERVICE' AND COMP_SEND_SELF = 0 AND "
                    "COMP_SEND_FORIENG = 1 AND DESCRIPTION = 'Строка 1\nСтрока 2' AND "
                    "ID_DTARIF_PARAM IS NULL"),
              1);
}

// A change asks about the name only when it changed; the scale stays as it was (null or not).
TEST_F(TariffEditors, AChangeKeepsTheScaleAndChecksOnlyAChangedName) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    // Row 1 keeps its own name, which must not count as a duplicate of itself. The next case tries
    // that name on 902 and is refused, so 902 is still 'Простая' when the last case changes only
    // the letters' case, which is accepted.
    const struct {
        int row;
        const char* name;  // typed
        const char* message;
        const char* scale;  // what V_REBATEPLANS holds afterwards
    } cases[] = {
        {1, "Объёмная", "",
         "ID_DTARIF = 901 AND ID_DTARIF_PARAM = 901 AND COMP_TYPE = 'ONESERVICE'"},
        {2, "Объёмная", "Тариф с таким названием уже существует",
         "ID_DTARIF = 902 AND NAME = 'Простая'"},
        {2, "ПРОСТАЯ", "", "ID_DTARIF = 902 AND NAME = 'ПРОСТАЯ' AND ID_DTARIF_PARAM IS NULL"}};
    for (const auto& c : cases) {
        // Row 0 is the seed's tariff 1, so row 1 is 901 and row 2 is 902.
        selectRow(grid(w, "dbgTarif"), c.row);
        // An empty expected message means that this pass showed none, which holds only if the
        // texts of the pass before are gone.
        messages().messages.clear();
        // No `stayedOpen` is passed, yet the refused case does not hang: `inDialog` cancels a
        // dialog that is still open after OK.
        inDialog("TFormDTarifEdit", [&](Dialog& d) {
            EXPECT_EQ(d.windowTitle(), "Изменение тарифа скидки");
            type(d, "EditNAME", QString::fromUtf8(c.name));
            // Chosen in each pass, so the first case also shows that a save with an unchanged name
            // still stores the other fields: Item1 becomes ONESERVICE while the scale stays 901.
            choose(d, "RadioGroupCOMP_TYPEItem1");
            return true;
        });
        trigger(w, "acUpdTarif");
        EXPECT_EQ(lastMessage(), c.message) << c.row << c.name;
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM V_REBATEPLANS WHERE ") + c.scale), 1)
            << c.row << c.name;
    }
}

// A copy without "Тариф отмены" keeps the items; with the second kind every item is UNDS 0.
TEST_F(TariffEditors, ACopyCancelsItsItemsWithTheKindChosen) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    // The plain copy is recognised by one item that keeps its kind FP and value 45.5. In the
    // cancelling copy the same count covers 9 items, all turned to UNDS with value 0.
    const struct {
        bool cancel;
        const char* name;
        const char* items;  // the copied items that count
    } cases[] = {{false, "Копия", "I.CLIENT_TYPE_VAL = 'FP' AND I.VALUE = 45.5"},
                 {true, "Отмена", "I.CLIENT_TYPE_VAL = 'UNDS' AND I.VALUE = 0"}};
    for (const auto& c : cases) {
        // After a pass the copy is the current tariff, so the original has to be selected again
        // before its scale and values are read.
        selectRow(grid(w, "dbgTarif"), 1);
        // The caption and the number of values are taken before the copy is made, as afterwards
        // the window shows the copy. The caption is checked below not to be empty, otherwise two
        // empty labels would compare as equal.
        const QString scale = w->findChild<QLabel*>("lblParam")->text();
        const int values = grid(w, "dbgValues")->model()->rowCount();
        inDialog("TFormDTarifEdit", [&](Dialog& d) {
            EXPECT_EQ(d.windowTitle(), "Копирование тарифа скидки");
            // The rounding cannot be changed while copying, and the kind of cancellation is open
            // only once the cancelling box is ticked.
            EXPECT_FALSE(d.findChild<QWidget*>("RadioGroupCOMP_ROUND")->isEnabled());
            EXPECT_FALSE(d.findChild<QWidget*>("rgDiscontUndoType")->isEnabled());
            type(d, "EditNAME", QString::fromUtf8(c.name));
            if (c.cancel) {
                // Must come before the choice below: until the box is ticked the group is
                // disabled, and a click on a button in it would do nothing.
                tick(d, "chkClientTypeVal", true);
                EXPECT_TRUE(d.findChild<QWidget*>("rgDiscontUndoType")->isEnabled());
                choose(d, "rgDiscontUndoTypeItem1");
            }
            return true;
        });
        trigger(w, "actInsLikeRebateplans");
        data::DataSet& list = dataSetOf(grid(w, "dbgTarif"));
        EXPECT_EQ(list.fieldByName("NAME").asString(), c.name);
        // The new number is not known beforehand, so it is taken from the current row, which the
        // check above has shown to be the copy.
        const std::string copy = std::to_string(list.fieldByName("ID_DTARIF").asInteger());
        // Items hang on sections and sections on the tariff, hence the join. Only the items of the
        // copy are counted, not those of 901.
        EXPECT_EQ(count("SELECT COUNT(*) FROM DT_ITEM I JOIN DT_SECTION S ON S.ID = I.ID_SECTION "
                        "WHERE S.ID_DTARIF = " +
                        copy + " AND " + c.items),
                  c.cancel ? 9 : 1)
            << c.name;
        // The copy's own scale, made with it, shows at once as the original's did.
        EXPECT_FALSE(scale.isEmpty());
        EXPECT_EQ(w->findChild<QLabel*>("lblParam")->text(), scale) << c.name;
        EXPECT_EQ(grid(w, "dbgValues")->model()->rowCount(), values) << c.name;
    }
}

// A new scale is attached to the tariff in the same operation; by quantity the compensation
// flags are off whatever they were.
TEST_F(TariffEditors, AScaleIsAddedToATariffWithoutOne) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    // Page 1 holds the scale. It has to be the current page, because a widget on a hidden page
    // reports `isVisible` as false and the check of the services grid below would fail.
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    selectRow(grid(w, "dbgTarif"), 2);
    // Without a scale there is nothing to change and nothing to add values to, so only adding a
    // scale remains possible.
    EXPECT_FALSE(enabled(w, "acUpdParam"));
    EXPECT_FALSE(enabled(w, "acInsParamVal"));
    inDialog("TFormParamEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Добавление параметра");
        type(d, "EditNAME_PARAM", "Литры");
        // Ticked first on purpose: choosing Item0 next disables the box, and WITH_DBASE = 0 in the
        // stored row shows that the earlier tick was dropped.
        tick(d, "CheckBoxWITH_DBASE", true);
        choose(d, "RadioGroupESTIMATE_SUMPRICEItem0");
        EXPECT_FALSE(d.findChild<QCheckBox*>("CheckBoxWITH_DBASE")->isEnabled());
        tick(d, "chbDevideByService", true);
        // Item1 is stored as 'EPR', the code with ordinal 1 in the table of period ends.
        choose(d, "RadioGroupPERIOD_FINISHItem1");
        picture(&d, "rebateplans-param-dialog.png");
        return true;
    });
    trigger(w, "acInsParam");
    // The join gives one row only if the scale was committed and 902 points to it. The month as
    // unit and the length 1 were not touched in the dialog, so they are its proposed values.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS T JOIN V_REBATEPLANS_PARAM P ON "
                    "P.ID_DTARIF_PARAM = T.ID_DTARIF_PARAM WHERE T.ID_DTARIF = 902 AND P.NAME = "
                    "'Литры' AND P.ESTIMATE_SUMPRICE = 0 AND P.WITH_DBASE = 0 AND P.WITH_DPOS = 0 "
                    "AND P.DIVIDE_BY_SERVICE = 1 AND P.PERIOD_FINISH = 'EPR' AND "
                    "P.PERIOD_MEASUREMENT = 'M' AND P.PERIOD_LENGTH = 1 AND T.NAME = 'Простая'"),
              1);
    // Adding and changing swap: a tariff has one scale at most, so once it is there another cannot
    // be added.
    EXPECT_TRUE(enabled(w, "acUpdParam"));
    EXPECT_FALSE(enabled(w, "acInsParam"));
    // The window shows the new scale at once, divided by services, and changes it.
    EXPECT_NE(w->findChild<QLabel*>("lblParam")->text().indexOf("Литры"), -1)
        << w->findChild<QLabel*>("lblParam")->text().toStdString();
    EXPECT_TRUE(grid(w, "dbgServices")->isVisible());
    inDialog("TFormParamEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Изменение параметра");
        EXPECT_TRUE(d.findChild<QCheckBox*>("chbDevideByService")->isChecked());
        type(d, "EditNAME_PARAM", "Литры в месяц");
        return true;
    });
    trigger(w, "acUpdParam");
    // A change of the name alone leaves the division as it was, so no question and no error is
    // expected.
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS T JOIN V_REBATEPLANS_PARAM P ON "
                    "P.ID_DTARIF_PARAM = T.ID_DTARIF_PARAM WHERE T.ID_DTARIF = 902 AND P.NAME = "
                    "'Литры в месяц' AND P.DIVIDE_BY_SERVICE = 1"),
              1);
}

// Changing the division of a scale with values asks; No keeps the dialog, Yes clears the values
// with the save, and a save that fails brings them back.
TEST_F(TariffEditors, ChangingTheDivisionClearsTheValuesWithTheSave) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    selectRow(grid(w, "dbgTarif"), 1);
    // Kept as text because it is run in two sessions: through `count` for what is committed, and
    // at the end in the window's own session.
    const std::string values = "SELECT COUNT(*) FROM RP_PARAM_VAL WHERE ID_PARAM = 901";
    // Queues the answer before the dialog opens, since the question comes while OK is being
    // handled, inside `trigger`. `divide` is the state wanted, not a flip: the box is set to it,
    // so it must differ from the scale's present division for the question to arise.
    auto toggleDivision = [&](bool answer, bool* stayedOpen, bool divide = true) {
        messages().answers.push_back(answer);
        inDialog(
            "TFormParamEdit",
            [&](Dialog& d) {
                EXPECT_EQ(d.windowTitle(), "Изменение параметра");
                tick(d, "chbDevideByService", divide);
                return true;
            },
            stayedOpen);
        trigger(w, "acUpdParam");
    };
    bool stayedOpen = false;
    // Scale 901 is undivided and holds 3 values. The answer No must leave all three, and the
    // dialog that stayed open is cancelled by `inDialog`.
    toggleDivision(false, &stayedOpen);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(count(values), 3);
    // 904 divided by two services: undivided, every value of the scale goes.
    selectRow(grid(w, "dbgTarif"), 4);
    // Tariff 904 uses scale 902, which is why the checks below look for 902. The scale's number is
    // not that of tariff 902.
    toggleDivision(true, &stayedOpen, false);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PARAM_VAL WHERE ID_PARAM = 902"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PARAM WHERE ID = 902 AND DIVIDE_BY_SERVICE = 0"), 1);

    selectRow(grid(w, "dbgTarif"), 1);
    // Set only now, because the save of scale 902 above is an update of the same table and would
    // have been refused too.
    refuse("RP_PARAM", "UPDATE");
    toggleDivision(true, &stayedOpen);
    // The dialog itself accepted the input and closed. The failure shows in the message and in the
    // values that are still there.
    EXPECT_FALSE(stayedOpen);
    EXPECT_NE(lastMessage().find("refused by the test"), std::string::npos) << lastMessage();
    EXPECT_EQ(count(values), 3) << "the failing save brings the values back";
    // `count` cannot see an uncommitted deletion of the window, so it would give 3 even if one
    // were left over. The window's own session would see it, so 3 here proves the deletion was
    // rolled back.
    EXPECT_EQ(windowSession().scalar(values).toInt64(), 3) << "and leaves nothing pending";
}

// The value dialog's bounds and sign: what OK takes and what it refuses, and what is stored.
TEST_F(TariffEditors, TheValueDialogChecksTheBoundsAndStoresTheSignedCorrection) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    selectRow(grid(w, "dbgTarif"), 1);
    // Equal ends are allowed, as 5..5 shows, but 0..0 is refused although its ends are in order,
    // because an upper end of 0 is not accepted. A missing lower end counts as no number, and so
    // does a letter.
    const struct {
        const char* from;
        const char* upTo;  // null: "Неограничен"
        const char* message;
    } cases[] = {{"5", "5", ""},
                 {"5", "3", "Значение \"От\" не может быть больше значения \"До\""},
                 {"0", "0", "Значение \"До\" не может быть равно 0"},
                 {"5", nullptr, ""},
                 {"", "7", "В поле \"От\" должно быть число"},
                 {"5", "x", "В поле \"До\" должно быть число"}};
    // Scale 901 starts with 3 values. The six cases bring the count to 4, 4, 4, 5, 5, 5, so a
    // refused OK that stored something would show at once.
    std::int64_t stored = 3;
    for (const auto& c : cases) {
        messages().messages.clear();
        bool stayedOpen = false;
        inDialog(
            "TFormDTarifParamValEdit",
            [&](Dialog& d) {
                EXPECT_EQ(d.windowTitle(), "Добавление значения");
                // 901 has an unlimited interval: nothing is proposed.
                EXPECT_EQ(d.findChild<QLineEdit*>("LabeledEditDo")->text(), "Не ограничено");
                type(d, "NumberEditTO", c.from);
                if (c.upTo)
                    type(d, "LabeledEditDo", c.upTo);
                else
                    choose(d, "boxDOItem1");
                // A valid correction in each case, so a refusal can come only from the bounds.
                type(d, "NumberEditCoeff", "2");
                return true;
            },
            &stayedOpen);
        trigger(w, "acInsParamVal");
        const bool accepted = std::string(c.message).empty();
        EXPECT_EQ(stayedOpen, !accepted) << c.from << ".." << (c.upTo ? c.upTo : "");
        EXPECT_EQ(lastMessage(), c.message);
        // Adds 1 for an accepted case and 0 for a refused one.
        stored += accepted;
        EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PARAM_VAL WHERE ID_PARAM = 901"), stored);
    }
    // The typed 2 is stored as -2, and the service is null because scale 901 is not divided. The
    // unlimited interval from 5 does not match, as its end is not 5.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PARAM_VAL WHERE ID_PARAM = 901 AND MIN_VAL = 5 AND "
                    "MAX_VAL = 5 AND CLIENT_VAL = -2 AND SERVICE_ID IS NULL"),
              1)
        << "a correction of 2 is a discount by default";
    // Opened again it shows 2 and "Скидка"; choosing "Наценка" stores +2.
    data::DataSet& values = dataSetOf(grid(w, "dbgValues"));
    // Both ends are needed: the unlimited interval added above starts at 5 too. The row found
    // becomes the current one, on which the change below works.
    ASSERT_TRUE(values.locate("MIN_VAL;MAX_VAL", {5.0, 5.0}));
    inDialog("TFormDTarifParamValEdit", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Изменение значения");
        // The dialog shows the size without its sign: stored as -2, the text starts with 2 and the
        // discount button is on. Only the start is compared, which leaves room for decimals.
        EXPECT_TRUE(d.findChild<QLineEdit*>("NumberEditCoeff")->text().startsWith("2"));
        EXPECT_TRUE(d.findChild<QRadioButton*>("MarkCoefItem1")->isChecked());
        choose(d, "MarkCoefItem0");
        picture(&d, "rebateplans-value-dialog.png");
        return true;
    });
    trigger(w, "acUpdParamVal");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RP_PARAM_VAL WHERE ID_PARAM = 901 AND MIN_VAL = 5 AND "
                    "MAX_VAL = 5 AND CLIENT_VAL = 2"),
              1);
    EXPECT_EQ(values.fieldByName("MIN_VAL").asFloat(), 5.0) << "the changed value stays current";
}

// A minimum price: the picker offers the services without one; a cancelled pick leaves none
// chosen and OK is refused; a price that is no number is refused; the same price calls nothing.
TEST_F(TariffEditors, MinimumPricesAreAddedAndChanged) {
    auto* w = openTariffs();
    ASSERT_TRUE(w);
    selectRow(grid(w, "dbgTarif"), 1);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(4);
    const std::string prices = "SELECT COUNT(*) FROM DT_SERVICE_LIMIT WHERE ID_DTARIF = 901";
    // Drives the picker: the services it offers, then OK on `service` or Cancel.
    auto pickService = [&](const char* service, int* offered) {
        // Captures by value because the handler runs after `pickService` has returned and its
        // parameters are gone. `offered` is a pointer to the test's variable, which lives longer.
        whenModal([=](QWidget* picker) {
            auto* view = picker->findChild<QTableView*>();
            *offered = view->model()->rowCount();
            picture(picker, "rebateplans-min-price-services-picker.png");
            auto* d = dynamic_cast<Dialog*>(picker);
            if (!service) {
                QTest::mouseClick(d->CancelBtn(), Qt::LeftButton);
                return;
            }
            // Compares the whole text of column 1, so a longer name that merely contains the
            // service's name is not taken.
            for (int row = 0; row < view->model()->rowCount(); ++row)
                if (view->model()->index(row, 1).data().toString() == QString::fromUtf8(service))
                    view->setCurrentIndex(view->model()->index(row, 1));
            QTest::mouseClick(d->OkBtn(), Qt::LeftButton);
        });
    };
    int offered = 0;
    bool stayedOpen = false;
    inDialog(
        "TFrmAddEdMinPriceOfSrv",
        [&](Dialog& d) {
            EXPECT_EQ(d.windowTitle(), "Добавление минимальной цены");
            auto* panel = d.findChild<widgets::TEditPanel*>("epService");
            pickService("Товары", &offered);
            panel->ButtonAction()->click();
            EXPECT_EQ(panel->EditBox()->text(), "[9]Товары");
            // Comes after a successful pick on purpose: the empty box then shows that cancelling
            // clears the earlier choice and does not keep it.
            pickService(nullptr, &offered);
            panel->ButtonAction()->click();
            EXPECT_TRUE(panel->EditBox()->text().isEmpty()) << "a cancelled pick chooses none";
            // A valid price, so the missing service is the only reason for OK to be refused.
            type(d, "edPrice", "12");
            return true;
        },
        &stayedOpen);
    trigger(w, "actAddMinPrice");
    EXPECT_EQ(offered, 18) << "20 services less the two priced";
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(lastMessage(), "Выберите услугу");
    inDialog(
        "TFrmAddEdMinPriceOfSrv",
        [&](Dialog& d) {
            // Here the service is chosen and the price is a word, the reverse of the case before,
            // so the refusal must come from the price.
            pickService("Товары", &offered);
            d.findChild<widgets::TEditPanel*>("epService")->ButtonAction()->click();
            type(d, "edPrice", "дорого");
            return true;
        },
        &stayedOpen);
    trigger(w, "actAddMinPrice");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(lastMessage(), "В поле \"Минимально допустимая цена\" должно быть число");
    inDialog("TFrmAddEdMinPriceOfSrv", [&](Dialog& d) {
        pickService("Товары", &offered);
        d.findChild<widgets::TEditPanel*>("epService")->ButtonAction()->click();
        type(d, "edPrice", "12");
        picture(&d, "rebateplans-min-price-dialog.png");
        return true;
    });
    trigger(w, "actAddMinPrice");
    EXPECT_EQ(count(prices + " AND ID_SERVICE = 9 AND MIN_PRICE = 12"), 1);
    data::DataSet& list = dataSetOf(grid(w, "dbgMinPrices"));
    // The added price is the current row, and the changes below rely on it: they select nothing
    // before they open the dialog.
    EXPECT_EQ(list.fieldByName("ID_SERVICE").asInteger(), 9);

    // The same price calls nothing: a refusing server is never asked.
    refuse("DT_SERVICE_LIMIT", "UPDATE", "NEW.MIN_PRICE = 12");
    // The refusals above left their messages, which would spoil the check that OK without a change
    // shows none.
    messages().messages.clear();
    inDialog("TFrmAddEdMinPriceOfSrv", [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Изменение минимальной цены");
        // The service identifies the price, so only the amount can be changed.
        EXPECT_FALSE(d.findChild<widgets::TEditPanel*>("epService")->isEnabled());
        return true;
    });
    trigger(w, "actEdMinPrice");
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
    inDialog("TFrmAddEdMinPriceOfSrv", [&](Dialog& d) {
        type(d, "edPrice", "15");
        return true;
    });
    trigger(w, "actEdMinPrice");
    // The row of service 9 now holds 15, which shows that a changed price does reach the server.
    EXPECT_EQ(count(prices + " AND ID_SERVICE = 9 AND MIN_PRICE = 15"), 1);
}

}  // namespace
