// The services and settings of the prepayment window and the clients of a client group, as
// OPERATOR drives them: the services' actions follow the row and the right, the service wizard
// checks its input in order, each change is kept with the settings action however the dialog
// closes, the database's settings only after OK; the group's members written on OK for the rows
// the filters show.

#include "PayableTestSupport.h"

#include <QTest>

namespace {

constexpr const char* kNoServicesRight = "111111101";

class PrepaybillServices : public PayableActions {
protected:
    // Opens the settings from the window and drives the dialog with `drive`.
    void settings(framework::ReportWindow* w, std::function<void(QWidget*)> drive) {
        whenModal(std::move(drive));
        trigger(w, "acPBLServices");
    }
    // Puts the services grid on the row of service `id`.
    static void select(QWidget* dialog, int id) {
        auto* grid = dialog->findChild<QTableView*>("grdService");
        ASSERT_TRUE(grid);
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 0).data().toInt() == id) {
                grid->setCurrentIndex(grid->model()->index(row, 1));
                return;
            }
        ADD_FAILURE() << "no service " << id;
    }
    static bool enabled(QWidget* dialog, const char* action) {
        return dialog->findChild<QAction*>(action)->isEnabled();
    }
    static void fillWizard(QWidget* wizard, const std::array<const char*, 5>& values) {
        const char* edits[] = {"edServiceTitle", "edServiceUnit", "edServiceName", "edVat",
                               "edPriceDefault"};
        for (int i = 0; i < 5; ++i) setText(wizard, edits[i], values[i]);
    }
};

// Currencies are listed but not changed; the default service is not made default again; without
// the services' right nothing is offered, the database's settings included.
TEST_F(PrepaybillServices, TheActionsFollowTheRowAndTheRight) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    settings(w, [&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Настройки");
        auto* grid = dialog->findChild<QTableView*>("grdService");
        ASSERT_EQ(grid->model()->rowCount(), 6) << "two currencies and four services";
        EXPECT_EQ(gridText(grid, 3, "Название (ед.изм.)").toStdString(), "Бензин АИ-95 (л) ");
        EXPECT_EQ(gridText(grid, 3, "Бух. название").toStdString(), "Бензин АИ-95");
        struct Case {
            int id;
            bool change, makeDefault;
        };
        for (const Case c : {Case{1, false, false}, Case{2, false, false}, Case{256, true, false},
                             Case{259, true, true}}) {
            select(dialog, c.id);
            EXPECT_TRUE(enabled(dialog, "actServiceIns")) << c.id;
            EXPECT_EQ(enabled(dialog, "actServiceUpd"), c.change) << c.id;
            EXPECT_EQ(enabled(dialog, "actServiceDel"), c.change) << c.id;
            EXPECT_EQ(enabled(dialog, "actDefaultServiceExchange"), c.makeDefault) << c.id;
        }
        picture(dialog, "prepaybill-settings.png");
        click(dialog, "CancelBtn");
    });
    w->close();
    w = openAccounts(kNoServicesRight);
    ASSERT_TRUE(w);
    settings(w, [&](QWidget* dialog) {
        select(dialog, 259);
        for (const char* a :
             {"actServiceIns", "actServiceUpd", "actServiceDel", "actDefaultServiceExchange"})
            EXPECT_FALSE(enabled(dialog, a)) << a;
        EXPECT_FALSE(dialog->findChild<QWidget*>("gbEditPayable")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QCheckBox*>("cbShowExpiredDate")->isEnabled());
        EXPECT_TRUE(dialog->findChild<QCheckBox*>("cbUsePrefix")->isEnabled())
            << "the workstation's own settings stay open";
        click(dialog, "OkBtn");
    });
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PBL_SETTING WHERE NAME <> 'DEFAULT_SERVICE'"), "0");
}

// The wizard refuses in its order, naming the field; a title of another service is refused, a
// service keeping its own title is not; what it writes stays although the settings are
// cancelled.
TEST_F(PrepaybillServices, TheWizardChecksItsInputAndEachServiceIsKeptWithTheAction) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    settings(w, [&](QWidget* dialog) {
        whenModal([&](QWidget* wizard) {
            EXPECT_EQ(wizard->windowTitle().toStdString(), "Добавление услуги");
            struct Case {
                std::array<const char*, 5> values;
                const char* refusal;
            };
            const Case cases[] = {
                {{"", "л", "Газ", "", ""}, "Название"},
                {{"Газ", " ", "Газ", "", ""}, "Единица измерения"},
                {{"Газ", "м3", "", "", ""}, "Бухгалтерское название"},
                {{"Бензин АИ-95", "л", "Бензин", "20", "1"}, "Услуга с таким названием уже есть!"},
                {{"Газ", "м3", "Газ пропан", "два", "1"}, "НДС (%)"},
                {{"Газ", "м3", "Газ пропан", "20", "1x"}, "Цена по умолчанию"},
                {{"Газ", "м3", "Газ пропан", "20", "-1"}, "Цена не может быть меньше 0!"}};
            for (const Case& c : cases) {
                messages().messages.clear();
                fillWizard(wizard, c.values);
                click(wizard, "OkBtn");
                EXPECT_TRUE(wizard->isVisible()) << c.refusal;
                EXPECT_NE(lastMessage().find(c.refusal), std::string::npos)
                    << c.refusal << ": " << lastMessage();
            }
            fillWizard(wizard, {"Газ", "м3", "Газ пропан", "20", ""});
            QTest::keyClicks(wizard->findChild<QLineEdit*>("edPriceDefault"), "30.10");
            EXPECT_EQ(textOf(wizard, "edPriceDefault"), "30,10") << "the point typed is a comma";
            wizard->findChild<QCheckBox*>("cbVatOff")->click();
            EXPECT_EQ(textOf(wizard, "edVat"), "0");
            EXPECT_FALSE(wizard->findChild<QLineEdit*>("edVat")->isEnabled());
            picture(wizard, "prepaybill-service-wizard.png");
            click(wizard, "OkBtn");
        });
        trigger(dialog, "actServiceIns");
        auto* grid = dialog->findChild<QTableView*>("grdService");
        EXPECT_EQ(gridText(grid, grid->currentIndex().row(), "Название (ед.изм.)").toStdString(),
                  "Газ (м3) ")
            << "the new service is current";
        // A service keeps its own title when changed.
        select(dialog, 257);
        whenModal([&](QWidget* wizard) {
            EXPECT_EQ(wizard->windowTitle().toStdString(), "Редактирование услуги");
            EXPECT_EQ(textOf(wizard, "edServiceTitle"), "Бензин АИ-95");
            EXPECT_EQ(textOf(wizard, "edPriceDefault"), "52,30");
            setText(wizard, "edPriceDefault", "55");
            click(wizard, "OkBtn");
            EXPECT_FALSE(wizard->isVisible());
        });
        trigger(dialog, "actServiceUpd");
        click(dialog, "CancelBtn");
    });
    EXPECT_EQ(committed("SELECT S.NAME || ' ' || N.SERVICE_UNIT || ' ' || CAST(S.NDS AS INTEGER) "
                        "|| ' ' || CAST(N.PRICE_DEFAULT * 100 AS INTEGER) || ' ' || N.VAT_OFF "
                        "FROM PBL_SERVICE S JOIN PBL_SERVICE_NOTE N ON N.ID_SERVICE = S.ID WHERE "
                        "N.SERVICE_TITLE = 'Газ'"),
              "Газ пропан м3 0 3010 1");
    EXPECT_EQ(committed("SELECT CAST(PRICE_DEFAULT AS INTEGER) FROM PBL_SERVICE_NOTE WHERE "
                        "ID_SERVICE = 257"),
              "55");
}

// A service in use is not deleted and nothing is asked; a free one goes after Yes; another
// service becomes the default one.
TEST_F(PrepaybillServices, AServiceInUseStaysAndTheDefaultMoves) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    settings(w, [&](QWidget* dialog) {
        select(dialog, 258);
        trigger(dialog, "actServiceDel");
        EXPECT_EQ(lastMessage(),
                  "Услуга \"Дизельное топливо\" используется. Удаление не возможно!");
        EXPECT_TRUE(messages().questions.empty());
        select(dialog, 259);
        messages().answers.push_back(true);
        trigger(dialog, "actServiceDel");
        ASSERT_EQ(messages().questions.size(), 1u);
        EXPECT_EQ(messages().questions[0].text, "Удалить \"Мойка\"?");
        select(dialog, 257);
        trigger(dialog, "actDefaultServiceExchange");
        EXPECT_FALSE(enabled(dialog, "actDefaultServiceExchange")) << "now the default one";
        select(dialog, 256);
        EXPECT_TRUE(enabled(dialog, "actDefaultServiceExchange"));
        click(dialog, "CancelBtn");
    });
    EXPECT_EQ(committed("SELECT ID FROM PBL_SERVICE WHERE ID >= 256 ORDER BY ID"), "256,257,258");
    EXPECT_EQ(committed("SELECT VALUE FROM PBL_SETTING WHERE NAME = 'DEFAULT_SERVICE'"), "257");
}

// The database's settings are read into the panel and written after OK only; the workstation's
// settings are kept however the dialog closes, and the affix edits follow their boxes.
TEST_F(PrepaybillServices, TheSettingsAreWrittenWhereTheyBelong) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    auto change = [&](QWidget* dialog) {
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("rbAsk")->isChecked()) << "2 until set";
        EXPECT_FALSE(dialog->findChild<QSpinBox*>("seExpiredDateCount")->isEnabled());
        EXPECT_EQ(dialog->findChild<QSpinBox*>("seExpiredDateCount")->value(), 3);
        EXPECT_FALSE(dialog->findChild<QLineEdit*>("edPrefix")->isEnabled());
        dialog->findChild<QCheckBox*>("cbUsePrefix")->click();
        EXPECT_TRUE(dialog->findChild<QLineEdit*>("edPrefix")->isEnabled());
        setText(dialog, "edPrefix", "СЧ");
        setText(dialog, "edPrefDivider", "-");
        dialog->findChild<QCheckBox*>("cbPriceWithVAT")->click();
        choose(dialog, "rbKeep");
        dialog->findChild<QCheckBox*>("cbShowExpiredDate")->click();
        EXPECT_TRUE(dialog->findChild<QSpinBox*>("seExpiredDateCount")->isEnabled());
        dialog->findChild<QSpinBox*>("seExpiredDateCount")->setValue(10);
    };
    const char* databaseSettings =
        "SELECT NAME || '=' || VALUE FROM PBL_SETTING WHERE NAME <> 'DEFAULT_SERVICE' ORDER BY "
        "NAME";
    settings(w, [&](QWidget* dialog) {
        change(dialog);
        click(dialog, "CancelBtn");
    });
    EXPECT_EQ(committed(databaseSettings), "") << "Cancel writes no database setting";
    settings::FormSettings kept(server_ / "ComFormGFG.INI", "Prepaybill.so");
    auto local = [&](const char* key) {
        return kept
            .GetSetting(schematest::kSchema, "fmService", key, {}, settings::SettingKind::Text, "")
            .toString();
    };
    EXPECT_EQ(local("RepPrefix"), "СЧ") << "the workstation's settings are kept on Cancel too";
    EXPECT_EQ(local("RepUsePrefix"), "1");
    EXPECT_EQ(local("PriceWithVAT"), "1");
    settings(w, [&](QWidget* dialog) {
        EXPECT_TRUE(dialog->findChild<QCheckBox*>("cbUsePrefix")->isChecked()) << "read back";
        EXPECT_EQ(textOf(dialog, "edPrefix"), "СЧ");
        dialog->findChild<QCheckBox*>("cbUsePrefix")->click();
        change(dialog);
        click(dialog, "OkBtn");
    });
    EXPECT_EQ(committed(databaseSettings),
              "EDIT_PAYBLE=1,EXPIRED_DATE_COUNT=10,SHOW_EXPIRED_DATE=1");
}

// The clients of a group: the filters narrow the list (no attachment ticked: none; private
// persons: no firm role); OK writes the differences of the rows shown, a client of another
// group moving to this one, and hidden rows keep their membership.
TEST_F(PrepaybillServices, TheMembersOfAGroupAreWrittenForTheRowsShown) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    page(w, 1);  // group 1, "Еженедельные": firm 1 and private person 1
    auto rows = [](QWidget* dialog) {
        return dialog->findChild<QTableView*>("grdClientsOfGroup")->model()->rowCount();
    };
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Клиенты группы \"Еженедельные\"");
        // Firms of the role "Клиент" (3, 6, 9) and the four private persons.
        EXPECT_EQ(rows(dialog), 7);
        for (const char* box : {"cbThisGroup", "cbOtherGroups", "cbNoGroup"})
            dialog->findChild<QCheckBox*>(box)->click();
        EXPECT_EQ(rows(dialog), 0) << "no attachment ticked";
        dialog->findChild<QCheckBox*>("cbThisGroup")->click();
        EXPECT_EQ(rows(dialog), 1) << "private person 1; firm 1 is a consignee";
        for (const char* box : {"cbOtherGroups", "cbNoGroup"})
            dialog->findChild<QCheckBox*>(box)->click();
        choose(dialog, "rbPersons");
        EXPECT_FALSE(dialog->findChild<QWidget*>("gbFirmType")->isVisible());
        EXPECT_EQ(rows(dialog), 4);
        choose(dialog, "rbFirms");
        for (const char* box : {"cbConsignee", "cbBuyer"})
            dialog->findChild<QCheckBox*>(box)->click();
        ASSERT_EQ(rows(dialog), 9);
        auto* grid = dialog->findChild<QTableView*>("grdClientsOfGroup");
        EXPECT_EQ(gridText(grid, 1, "[№ группы] Название").toStdString(), "[2] Ежемесячные");
        picture(dialog, "prepaybill-group-clients.png");
        // Firms only: firm 1 leaves, firm 2 comes from group 2, firm 3 joins; the private person
        // 1, hidden, stays.
        mark(grid, {0, 1, 2});
        click(dialog, "OkBtn");
    });
    trigger(w, "actGroupClientIns");
    EXPECT_EQ(committed("SELECT ID_GROUP || ':' || ID_CLIENT || '/' || WHO FROM PBL_GROUP_ITEM "
                        "ORDER BY ID_GROUP, WHO, ID_CLIENT"),
              "1:1/0,1:2/1,1:3/1");
    // Cancel writes nothing.
    whenModal([&](QWidget* dialog) {
        mark(dialog->findChild<QTableView*>("grdClientsOfGroup"), {0});
        click(dialog, "CancelBtn");
    });
    trigger(w, "actGroupClientIns");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PBL_GROUP_ITEM"), "3");
}

// The chooser of a sale line's service offers what the account's other lines do not take; the
// line's own service is not offered again.
TEST_F(PrepaybillServices, ASaleLineChoosesAmongTheServicesItsAccountDoesNotTakeYet) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    QTableView* accounts = w->findChild<QTableView*>("plgrdPayable");
    // Account 3: firm 3's lines of services 257 and 258.
    accounts->setCurrentIndex(accounts->model()->index(rowOf(accounts, "1", "ADMIN"), 1));
    std::vector<std::vector<int>> offered;
    auto chooseIn = [&](QWidget* line) {
        whenModal([&](QWidget* chooser) {
            QAbstractItemModel* m = chooser->findChild<QTableView*>("grdService")->model();
            std::vector<int> ids;
            for (int row = 0; row < m->rowCount(); ++row)
                ids.push_back(m->index(row, 0).data().toInt());
            offered.push_back(ids);
            click(chooser, "CancelBtn");
        });
        click(line, "btnService");
        click(line, "CancelBtn");
    };
    whenModal([&](QWidget* wizard) {
        whenModal(chooseIn);
        click(wizard, "btnSellingIns");
        QTableView* lines = wizard->findChild<QTableView*>("grdSelling");
        lines->setCurrentIndex(lines->model()->index(0, 1));  // service 257
        whenModal(chooseIn);
        click(wizard, "btnSellingUpd");
        click(wizard, "CancelBtn");
    });
    trigger(w, "actPayableUpd");
    using Ids = std::vector<std::vector<int>>;
    EXPECT_EQ(offered, (Ids{{1, 2, 256, 259}, {1, 2, 256, 259}}));
}

}  // namespace
