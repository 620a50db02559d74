// The sections window of a tariff, opened from the tariffs window and driven as a person drives
// it, on tariff 901 of the module's fixture (sections 911 Свои АЗС and 912 Чужие АЗС), on both
// servers. Each of its actions is committed as it ends, while the window is still open.
#include "TariffsTestSupport.h"

#include "widgets/TEditPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

using namespace rebateplanstest;
using Dialog = framework::TDlgBaseForm;

class SectionsWindow : public TariffsWindow {
protected:
    // Opens the sections of tariff 901 and runs `drive` in the window, then closes it.
    void inSections(std::function<void(Dialog&)> drive) {
        auto* w = openTariffs();
        ASSERT_TRUE(w);
        selectRow(grid(w, "dbgTarif"), 1);
        whenModal([drive](QWidget* modal) {
            auto* d = dynamic_cast<Dialog*>(modal);
            ASSERT_TRUE(d && d->objectName() == "TfmSection");
            drive(*d);
            d->close();
        });
        trigger(w, "acTarifDetail");
    }
    static void chooseSection(QWidget* w, int row) {
        QTableView* g = grid(w, "dbgSections");
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, 0));
    }
    static QColor background(QTableView* g, int row) {
        return g->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
    }
};

// The caption, the sections, the content with its colours and the places of the first one.
TEST_F(SectionsWindow, ShowsTheSectionsWithTheirContentAndPlaces) {
    inSections([&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Секции тарифа скидки");
        EXPECT_EQ(d.findChild<QLabel*>("PanelCaption")->text(), "[901]Объёмная");
        QTableView* sections = grid(&d, "dbgSections");
        ASSERT_EQ(sections->model()->rowCount(), 2);
        EXPECT_EQ(gridText(sections, 0, "[№ в БД] Название"), "[911]Свои АЗС");
        chooseSection(&d, 0);
        EXPECT_EQ(d.findChild<QLineEdit*>("edPeriodParam")->text(), "Вся неделя");
        EXPECT_FALSE(enabled(&d, "ActionUPD_REBATEPLANS_PARAM")) << "911 has no scale";
        EXPECT_TRUE(enabled(&d, "ActionINS_REBATEPLANS_PARAM"));
        QTableView* items = grid(&d, "dbgItems");
        ASSERT_EQ(items->model()->rowCount(), 5);
        // By place (where the rows of every other place stand differs by server).
        std::map<QString, QColor> colours;
        QStringList places;
        for (int row = 0; row < 5; ++row)
            colours[gridText(items, row, "Тип") + " " + gridText(items, row, "Значение")] =
                background(items, row);
        for (int row = 0; row < 5; ++row)
            places << gridText(items, row, "[Эмитент,Филиал,№ТО] Название");
        EXPECT_EQ(places.count("Все остальные"), 3) << places.join("|").toStdString();
        EXPECT_TRUE(places.contains("[1,1,2] АЗС №2")) << places.join("|").toStdString();
        EXPECT_EQ(colours.size(), 5u);
        for (const auto& [row, colour] : colours) {
            SCOPED_TRACE(row.toStdString());
            if (row.startsWith("Фиксированная цена", Qt::CaseInsensitive))
                EXPECT_EQ(colour, QColor(0xA6, 0xCA, 0xF0));
            else if (row.contains("-3"))
                EXPECT_EQ(colour, QColor(0xC0, 0xDC, 0xC0));
            else if (row.contains("1,5") || row.contains("1.5"))
                EXPECT_EQ(colour, QColor(0xFF, 0xFF, 0xE1));
            else if (row.startsWith("Отмена", Qt::CaseInsensitive))
                EXPECT_EQ(colour, QColor(0xFB, 0xE2, 0xD0));
            else
                EXPECT_EQ(colour, QColor(Qt::white));
        }
        EXPECT_EQ(grid(&d, "dbgPos")->model()->rowCount(), 2);
        EXPECT_EQ(grid(&d, "dbgPosGroups")->model()->rowCount(), 1);
        EXPECT_EQ(grid(&d, "dbgIssuers")->model()->rowCount(), 1);
        d.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
        picture(&d, "rebateplans-sections.png");
    });
}

// A section's scale shows its four flags read-only, one without a scale none; the content page
// explains its colours, the cancellation's as the system stores it ($D0E2FB, blue high).
TEST_F(SectionsWindow, TheScaleFlagsAndTheColourLegend) {
    session_.execute("UPDATE RP_SECTION SET ID_DTARIF_PARAM = 902 WHERE ID_DTARIF_SECTION = 912");
    session_.commit();
    inSections([&](Dialog& d) {
        const char* const boxes[] = {"cbWithDBase", "cbWithDPos", "cbSumClient",
                                     "cbDivideByService"};
        const struct {
            int row;
            bool checked;
        } cases[] = {{1, true}, {0, false}};  // 912 on scale 902 (every flag set), 911 none
        for (const auto& c : cases) {
            chooseSection(&d, c.row);
            for (const char* name : boxes) {
                auto* box = d.findChild<QCheckBox*>(name);
                ASSERT_TRUE(box) << name;
                EXPECT_EQ(box->isChecked(), c.checked) << name << " row " << c.row;
                QTest::mouseClick(box, Qt::LeftButton);
                EXPECT_EQ(box->isChecked(), c.checked) << name << " read-only";
            }
        }
        auto* legend = d.findChild<QWidget*>("gbLegend");
        ASSERT_TRUE(legend);
        const std::pair<QString, QColor> entries[] = {
            {"Наценка", QColor(0xFF, 0xFF, 0xE1)},
            {"Скидка", QColor(0xC0, 0xDC, 0xC0)},
            {"Отмена компенсации", QColor(0xFB, 0xE2, 0xD0)},
            {"Фиксированная цена", QColor(0xA6, 0xCA, 0xF0)},
            {"Не предоставляется", QColor(Qt::white)}};
        for (int i = 0; i < 5; ++i) {
            auto* label = legend->findChild<QLabel*>(QString("lblLegend%1").arg(i));
            auto* sample = legend->findChild<QLabel*>(QString("shpLegend%1").arg(i));
            ASSERT_TRUE(label && sample) << i;
            EXPECT_EQ(label->text(), entries[i].first);
            EXPECT_EQ(sample->palette().color(QPalette::Window), entries[i].second)
                << entries[i].first.toStdString();
        }
    });
}

// A new section needs a name no other section of the tariff has; it is committed at once.
TEST_F(SectionsWindow, ASectionIsAddedAndRenamedWithANameOfItsOwn) {
    inSections([&](Dialog& d) {
        const struct {
            const char* name;
            const char* message;
        } cases[] = {{" ", "Необходимо заполнить поле \"Название\""},
                     {"Чужие АЗС", "Секция с таким названием уже существует"},
                     {" Партнёры ", ""}};
        for (const auto& c : cases) {
            messages().messages.clear();
            bool stayedOpen = false;
            inDialog(
                "TFormSectionEdit",
                [&](Dialog& e) {
                    EXPECT_EQ(e.windowTitle(), "Добавление секции");
                    e.findChild<QLineEdit*>("EditNAME")->setText(QString::fromUtf8(c.name));
                    if (std::string(c.message).empty())
                        picture(&e, "rebateplans-section-dialog.png");
                    return true;
                },
                &stayedOpen);
            trigger(&d, "ActionINS_REBATEPLANS_SECTION");
            EXPECT_EQ(lastMessage(), c.message);
            EXPECT_EQ(stayedOpen, !std::string(c.message).empty());
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM DT_SECTION WHERE ID_DTARIF = 901 AND NAME = "
                        "'Партнёры'"),
                  1);
        data::DataSet& sections = dataSetOf(grid(&d, "dbgSections"));
        EXPECT_EQ(sections.fieldByName("NAME").asString(), "Партнёры") << "the new one is current";
        // Its own name passes unchecked.
        messages().messages.clear();
        inDialog("TFormSectionEdit", [&](Dialog& e) {
            EXPECT_EQ(e.windowTitle(), "Изменение секции");
            EXPECT_EQ(e.findChild<QLineEdit*>("EditNAME")->text(), "Партнёры");
            return true;
        });
        trigger(&d, "ActionUPD_REBATEPLANS_SECTION");
        EXPECT_TRUE(messages().messages.empty()) << lastMessage();
    });
}

// Deleting a point of sale takes the content rows placed at it along, committed; the time
// correction is taken off; a scale is added to the section.
TEST_F(SectionsWindow, PlacesTimeCorrectionAndScaleOfASection) {
    inSections([&](Dialog& d) {
        chooseSection(&d, 0);
        d.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2);
        selectRow(grid(&d, "dbgPos"), 0);  // 1/1/2, where item 901 stands
        messages().answers.push_back(true);
        trigger(&d, "ActionDEL_REBATEPLANS_SECTION_POS");
        ASSERT_FALSE(messages().questions.empty());
        EXPECT_NE(messages().questions.back().text.find("[1,1,2]"), std::string::npos)
            << messages().questions.back().text;
        EXPECT_EQ(count("SELECT COUNT(*) FROM DT_ITEM WHERE ID = 901"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_SECTION_POS WHERE "
                        "ID_DTARIF_SECTION = 911"),
                  1);
        EXPECT_EQ(grid(&d, "dbgItems")->model()->rowCount(), 4);

        d.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(0);
        trigger(&d, "acDelPeriodParam");
        EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_SECTION WHERE ID_DTARIF_SECTION = 911 "
                        "AND ID_DTARIF_PERIOD_PARAM IS NULL"),
                  1);
        inDialog("TFormParamEdit", [&](Dialog& e) {
            e.findChild<QLineEdit*>("EditNAME_PARAM")->setText("Объём секции");
            return true;
        });
        trigger(&d, "ActionINS_REBATEPLANS_PARAM");
        EXPECT_EQ(
            count("SELECT COUNT(*) FROM V_REBATEPLANS_SECTION S JOIN V_REBATEPLANS_PARAM P ON "
                  "P.ID_DTARIF_PARAM = S.ID_DTARIF_PARAM WHERE S.ID_DTARIF_SECTION = 911 AND "
                  "P.NAME = 'Объём секции'"),
            1);
        EXPECT_TRUE(enabled(&d, "ActionINS_REBATEPLANS_PARAM_VAL"));
        EXPECT_FALSE(enabled(&d, "ActionINS_REBATEPLANS_PARAM"));
    });
}

// Points of sale, groups and issuers are added from their pickers, which offer only what no
// section of the tariff holds; each addition commits with its action, and a refused one undoes
// the others of the same choice.
TEST_F(SectionsWindow, PlacesAreAddedFromPickersOfWhatTheTariffDoesNotHold) {
    const std::string points =
        "SELECT COUNT(*) FROM DT_SECTION_POS WHERE ID_SECTION = 911 AND ID_POS_FILIAL = 2";
    refuse("DT_SECTION_POS", "INSERT", "NEW.ID_POS = 5");
    inSections([&](Dialog& d) {
        QTabWidget* pages = d.findChild<QTabWidget*>("PageControl1");
        auto addFrom = [&](int page, const char* action, const char* picker,
                           std::initializer_list<const char*> rows, int offered) {
            pages->setCurrentIndex(page);
            whenModal([&, picker, rows, offered](QWidget* w) {
                EXPECT_EQ(w->objectName(), picker);
                auto* view = w->findChild<QTableView*>();
                EXPECT_EQ(view->model()->rowCount(), offered) << picker;
                const std::pair<const char*, const char*> pictures[] = {
                    {"TfmPOSGroupsSelect", "rebateplans-pos-groups-picker.png"},
                    {"FormPOS_Select", "rebateplans-pos-picker.png"},
                    {"FormPOS_Emitent_Select", "rebateplans-issuer-picker.png"}};
                for (auto [name, file] : pictures)
                    if (QString(picker) == name) picture(w, file);
                pick(w, rows);
            });
            trigger(&d, action);
        };
        auto remove = [&](int section, int page, const char* action) {
            chooseSection(&d, section);
            pages->setCurrentIndex(page);
            messages().answers.push_back(true);
            trigger(&d, action);
        };
        chooseSection(&d, 0);
        // 1/1/1, 1/2/4, 1/2/5, 2/1/2 and 3/1/1 are in no section of tariff 901; 1/2/5 is refused.
        addFrom(2, "ActionINS_REBATEPLANS_SECTION_POS", "FormPOS_Select", {"[1,2,4]", "[1,2,5]"},
                5);
        EXPECT_NE(lastMessage().find("refused by the test"), std::string::npos) << lastMessage();
        EXPECT_EQ(windowSession().scalar(points).toInt64(), 0) << "nothing left pending";
        addFrom(2, "ActionINS_REBATEPLANS_SECTION_POS", "FormPOS_Select", {"[1,2,4]"}, 5);
        EXPECT_EQ(count(points), 1) << "committed at once";
        EXPECT_EQ(grid(&d, "dbgPos")->model()->rowCount(), 3);

        // Group 2 and issuer 2 leave section 912, so that 911 may take them.
        remove(1, 3, "acDelPOSGroup");
        remove(1, 4, "ActionDEL_DTARIF_DEFAULT_POS_EMITENT");
        chooseSection(&d, 0);
        addFrom(3, "acAddPOSGroup", "TfmPOSGroupsSelect", {"[2] Чужие АЗС"}, 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM DT_SECTION_POS_GROUP WHERE ID_SECTION = 911"), 2);
        EXPECT_EQ(grid(&d, "dbgPosGroups")->model()->rowCount(), 2);
        addFrom(4, "ActionINS_DTARIF_DEFAULT_POS_EMITENT", "FormPOS_Emitent_Select", {"Сосед"}, 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM DT_SECTION_ISSUER WHERE ID_SECTION = 911 AND "
                        "ID_EMITENT = 2 AND IS_DEFAULT = 0"),
                  1);
        EXPECT_EQ(grid(&d, "dbgIssuers")->model()->rowCount(), 2);
    });
}

// A refused deletion of the content rows keeps the point of sale too.
TEST_F(SectionsWindow, AFailingCallUndoesItsWholeAction) {
    refuse("DT_ITEM", "DELETE");
    inSections([&](Dialog& d) {
        chooseSection(&d, 0);
        d.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2);
        messages().answers.push_back(true);
        trigger(&d, "ActionCLEAR_REBATEPLANS_SECTION_POS");
        EXPECT_NE(lastMessage().find("refused by the test"), std::string::npos) << lastMessage();
        EXPECT_EQ(count("SELECT COUNT(*) FROM V_REBATEPLANS_SECTION_POS WHERE "
                        "ID_DTARIF_SECTION = 911"),
                  2);
        EXPECT_EQ(windowSession()
                      .scalar("SELECT COUNT(*) FROM DT_SECTION_POS WHERE ID_SECTION = 911")
                      .toInt64(),
                  2);
    });
}

// The content dialog: one row per point of sale × service, "Иначе" a single row of no place and
// no service, the sign of the choice, a fixed price of 0 refused; a change deletes the old row
// and writes its new ones in one operation, so a refused insert keeps the old row.
TEST_F(SectionsWindow, TheContentDialogWritesARowPerPlaceAndService) {
    const std::string items = "SELECT COUNT(*) FROM DT_ITEM WHERE ID_SECTION = 911";
    inSections([&](Dialog& d) {
        chooseSection(&d, 0);
        d.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
        auto fill = [&](Dialog& e, int kind, const char* amount, bool discount) {
            e.findChild<QRadioButton*>(QString("rgDiscontTypeItem%1").arg(kind))->click();
            e.findChild<QLineEdit*>("rxcalcCalc")->setText(amount);
            if (discount) e.findChild<QRadioButton*>("rgMarkItem1")->click();
        };
        // A fixed price of 0 is refused.
        bool stayedOpen = false;
        inDialog(
            "TfmContentEdit",
            [&](Dialog& e) {
                fill(e, 0, "0", false);
                return true;
            },
            &stayedOpen);
        trigger(&d, "ActionINS_REBATEPLANS_ITEMS");
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(lastMessage(), "Фиксированная цена должна быть больше 0!");
        // "Иначе" for both: one row, no place, no service; 5 % discount is -5.
        inDialog("TfmContentEdit", [&](Dialog& e) {
            EXPECT_EQ(e.windowTitle(), "Добавление содержания тарифа");
            fill(e, 1, "5", true);
            return true;
        });
        trigger(&d, "ActionINS_REBATEPLANS_ITEMS");
        EXPECT_EQ(count(items + " AND CLIENT_TYPE_VAL = 'P' AND VALUE = -5 AND ID_SERVICE IS NULL "
                                "AND ID NOT IN (SELECT ID_DTARIF_ITEMS FROM RP_ITEM_PLACE)"),
                  1);
        // Two points of sale × three services: six rows.
        inDialog("TfmContentEdit", [&](Dialog& e) {
            e.findChild<QRadioButton*>("gbPOSItem1")->click();
            whenModal([&](QWidget* picker) {
                EXPECT_EQ(picker->objectName(), "TFormSectionPOS_Select");
                picture(picker, "rebateplans-section-pos-picker.png");
                pick(picker, {"[1,1,2]", "[1,1,3]"});
            });
            e.findChild<widgets::TEditPanel*>("edpaSelectPOS")->ButtonAction()->click();
            EXPECT_EQ(e.findChild<widgets::TEditPanel*>("edpaSelectPOS")->EditBox()->text(),
                      "[1,1,2];[1,1,3]");
            e.findChild<QRadioButton*>("gbSrvItem1")->click();
            whenModal([&](QWidget* picker) {
                picture(picker, "rebateplans-content-services-picker.png");
                pick(picker, {"АИ-95", "АИ-98", "Газ"});
            });
            e.findChild<widgets::TEditPanel*>("edpaSelectSrv")->ButtonAction()->click();
            fill(e, 2, "2", false);
            picture(&e, "rebateplans-content-dialog.png");
            return true;
        });
        trigger(&d, "ActionINS_REBATEPLANS_ITEMS");
        EXPECT_EQ(count(items + " AND CLIENT_TYPE_VAL = 'C' AND VALUE = 2 AND ID_SERVICE IN (3, 4, "
                                "7) AND ID IN (SELECT ID_DTARIF_ITEMS FROM RP_ITEM_PLACE WHERE "
                                "ID_DTARIF_SECTION_POS IN (901, 902))"),
                  6);
        EXPECT_EQ(count(items), 12);

        // A change into two services: the old row goes, two new ones come; refused, all stays.
        data::DataSet& list = dataSetOf(grid(&d, "dbgItems"));
        ASSERT_TRUE(list.locate("CLIENT_TYPE_VAL;CLIENT_VAL", {std::string("P"), -5.0}));
        auto change = [&](std::initializer_list<const char*> services) {
            inDialog("TfmContentEdit", [&](Dialog& e) {
                EXPECT_EQ(e.windowTitle(), "Изменение содержания тарифа");
                EXPECT_TRUE(e.findChild<QRadioButton*>("rgMarkItem1")->isChecked());
                e.findChild<QRadioButton*>("gbSrvItem1")->click();
                whenModal([&, services](QWidget* picker) { pick(picker, services); });
                e.findChild<widgets::TEditPanel*>("edpaSelectSrv")->ButtonAction()->click();
                return true;
            });
            trigger(&d, "ActionEditContent");
        };
        refuse("DT_ITEM", "INSERT", "NEW.ID_SERVICE = 4");
        change({"АИ-95", "АИ-98"});
        EXPECT_NE(lastMessage().find("refused by the test"), std::string::npos) << lastMessage();
        EXPECT_EQ(count(items), 12);
        EXPECT_EQ(windowSession().scalar(items).toInt64(), 12) << "nothing left pending";
        ASSERT_TRUE(list.locate("CLIENT_TYPE_VAL;CLIENT_VAL", {std::string("P"), -5.0}));
        change({"АИ-95", "Газ"});
        EXPECT_EQ(count(items + " AND CLIENT_TYPE_VAL = 'P' AND VALUE = -5"), 2);
        EXPECT_EQ(count(items), 13);
    });
}

// The content dialog's group picker offers the section's groups of points of sale; a row is
// written for each group chosen and each service, placed at its group.
TEST_F(SectionsWindow, TheContentDialogPlacesRowsAtTheSectionsGroups) {
    const std::string items = "SELECT COUNT(*) FROM DT_ITEM WHERE ID_SECTION = 911";
    inSections([&](Dialog& d) {
        chooseSection(&d, 0);
        d.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
        inDialog("TfmContentEdit", [&](Dialog& e) {
            e.findChild<QRadioButton*>("gbPOSItem2")->click();
            whenModal([&](QWidget* picker) {
                EXPECT_EQ(picker->objectName(), "TfmSectionGrPOSSelect");
                EXPECT_EQ(picker->findChild<QTableView*>()->model()->rowCount(), 1)
                    << "the section's one group";
                picture(picker, "rebateplans-section-group-picker.png");
                pick(picker, {"Свои АЗС"});
            });
            auto* groups = e.findChild<widgets::TEditPanel*>("edpaSelectGRPOS");
            groups->ButtonAction()->click();
            EXPECT_EQ(groups->EditBox()->text(), "[1]");
            e.findChild<QRadioButton*>("gbSrvItem1")->click();
            whenModal([&](QWidget* picker) { pick(picker, {"АИ-95", "Газ"}); });
            e.findChild<widgets::TEditPanel*>("edpaSelectSrv")->ButtonAction()->click();
            e.findChild<QRadioButton*>("rgDiscontTypeItem2")->click();
            e.findChild<QLineEdit*>("rxcalcCalc")->setText("2");
            return true;
        });
        trigger(&d, "ActionINS_REBATEPLANS_ITEMS");
        EXPECT_EQ(count(items + " AND CLIENT_TYPE_VAL = 'C' AND VALUE = 2 AND ID_SERVICE IS NOT "
                                "NULL AND ID IN (SELECT ID_DTARIF_ITEMS FROM RP_ITEM_PLACE WHERE "
                                "ID_DTARIF_SECTION_GRPOS = 911000000001 AND ID_DTARIF_SECTION_POS "
                                "IS NULL)"),
                  2);
        EXPECT_EQ(count(items), 7);
    });
}

}  // namespace
