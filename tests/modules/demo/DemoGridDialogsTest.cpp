// The grid dialogs of the common dialog library on the demonstration module's lists, reached as
// a person reaches them: the launcher's Find, Sort, Filter and Report buttons over the focused
// grid, the dialogs answered with keys and clicks.

#include "ModuleHarness.h"

#include "DialogkitTestSupport.h"

#include "dialogkit/DialogLanguage.h"
#include "dialogkit/TFFindForm.h"
#include "dialogkit/TFReportForm.h"
#include "dialogkit/TFilterForm.h"
#include "dialogkit/TSortForm.h"

#include "framework/LibraryBinding.h"
#include "framework/ListWindow.h"
#include "framework/QueryDataSet.h"

#include "data/Field.h"
#include "db/Query.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "textbank/DialogkitResources.h"

namespace {

using dialogkit::test::keepPicture;
using dialogkit::test::whenModal;

class DemoGridDialogs : public moduletest::ModuleTest {
protected:
    static void SetUpTestSuite() {
        moduletest::ModuleTest::SetUpTestSuite();
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
    }

    framework::ListWindow* openClients() {
        framework::ListWindow* clients = openList("Demo.so", "Демонстрация: клиенты");
        if (clients) clients->grid()->setFocus();
        return clients;
    }
    static framework::QueryDataSet& query(framework::ListWindow* w) { return *w->OraQuery1(); }
    static std::string fieldMacro(framework::ListWindow* w) {
        return query(w).query().macroText("FIELD");
    }
    // The grid's column as a person reads it, top to bottom.
    static std::vector<QString> column(framework::ListWindow* w, const QString& title) {
        std::vector<QString> values;
        for (int row = 0; row < w->grid()->model()->rowCount(); ++row)
            values.push_back(gridTextOf(w->grid(), row, title));
        return values;
    }
    static QString gridTextOf(QTableView* grid, int row, const QString& title) {
        QAbstractItemModel* model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == title)
                return model->index(row, c).data().toString();
        return {};
    }
};

QListWidgetItem* itemOf(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

std::vector<QString> texts(QListWidget* list) {
    std::vector<QString> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text());
    return out;
}

void press(QWidget* parent, const char* name) {
    QTest::mouseClick(parent->findChild<QAbstractButton*>(name), Qt::LeftButton);
}

}  // namespace

// The columns of the demo's list carry no tags of their own: the window tags them, so the
// launcher's Find offers every column a person sees, starts on the selected column, finds a
// client by its taxpayer id and remembers the column.
TEST_F(DemoGridDialogs, FindOffersTheVisibleColumnsAndFindsOnTheSelectedOne) {
    framework::ListWindow* clients = openClients();
    ASSERT_TRUE(clients);
    const QString wanted = gridTextOf(clients->grid(), 3, "ИНН");
    ASSERT_FALSE(wanted.isEmpty());
    int innColumn = -1;
    for (int c = 0; c < clients->grid()->model()->columnCount(); ++c)
        if (clients->grid()->model()->headerData(c, Qt::Horizontal).toString() == "ИНН")
            innColumn = c;
    clients->grid()->setCurrentIndex(clients->grid()->model()->index(0, innColumn));
    std::vector<QString> offered;
    QString startField;
    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TFFindForm*>(w);
        for (int i = 0; i < form->fieldList()->count(); ++i)
            offered.push_back(form->fieldList()->itemText(i));
        startField = form->fieldList()->currentText();
        QTest::keyClicks(form->valueBox()->lineEdit(), wanted);
        press(form, "btnFirst");
        press(form, "btnClose");
    });
    clients->Find();
    EXPECT_EQ(offered,
              (std::vector<QString>{"Код", "Наименование", "ИНН", "Телефон", "Овердрафт"}));
    EXPECT_EQ(startField, "ИНН");
    EXPECT_EQ(query(clients).fieldByName("INN").asString(), wanted.toStdString());
    EXPECT_EQ(query(clients).recNo(), 4);
}

// The sort window reads the order from the query, the person reorders it, and the list comes
// back in the new order; the window opened again shows what was applied.
TEST_F(DemoGridDialogs, SortRoundTripsTheOrderThroughTheQuery) {
    framework::ListWindow* clients = openClients();
    ASSERT_TRUE(clients);
    query(clients).query().setMacroIdentifier("FIELD", "name desc, NOPE, id");
    std::vector<QString> sorted, available;
    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TSortForm*>(w);
        sorted = texts(form->sortList());
        available = texts(form->availableList());
        EXPECT_EQ(form->sortList()->item(0)->checkState(), Qt::Checked);
        // NAME ascending now, the overdraft added, descending, then ID moved before NAME.
        form->sortList()->setCurrentRow(0);
        QTest::keyClick(form->sortList(), Qt::Key_Space);
        form->availableList()->setCurrentItem(itemOf(form->availableList(), "Овердрафт"));
        press(form, "SpeedButton1");
        form->sortList()->setCurrentRow(2);
        QTest::keyClick(form->sortList(), Qt::Key_Space);
        form->sortList()->setCurrentRow(1);
        form->sortList()->swapWith(form->sortList()->item(0));
        keepPicture(form, "dialogkit-sort");
        press(form, "BitBtn1");
    });
    clients->Sort();
    EXPECT_EQ(sorted, (std::vector<QString>{"Наименование", "Код"})) << "NOPE is dropped";
    EXPECT_EQ(available, (std::vector<QString>{"ИНН", "Овердрафт", "Телефон"}));
    EXPECT_EQ(fieldMacro(clients), "ID,NAME,OVERDRAFT DESC");
    const std::vector<QString> ids = column(clients, "Код");
    ASSERT_GT(ids.size(), 2u);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(), [](const QString& a, const QString& b) {
        return a.toInt() < b.toInt();
    }));

    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TSortForm*>(w);
        sorted = texts(form->sortList());
        EXPECT_EQ(form->sortList()->item(2)->checkState(), Qt::Checked);
        press(form, "BitBtn2");
    });
    clients->Sort();
    EXPECT_EQ(sorted, (std::vector<QString>{"Код", "Наименование", "Овердрафт"}));
    EXPECT_TRUE(messages().messages.empty());
}

TEST_F(DemoGridDialogs, SortCancelKeepsTheOrderAndRemovingEveryFieldDropsIt) {
    framework::ListWindow* clients = openClients();
    ASSERT_TRUE(clients);
    const std::string before = fieldMacro(clients);
    whenModal([&](QWidget* w) {
        press(w, "SpeedButton4");  // every field into the sort, then cancel
        press(w, "BitBtn2");
    });
    clients->Sort();
    EXPECT_EQ(fieldMacro(clients), before);

    whenModal([&](QWidget* w) {
        press(w, "SpeedButton5");
        press(w, "BitBtn1");
    });
    clients->Sort();
    EXPECT_EQ(fieldMacro(clients), "");
    EXPECT_EQ(query(clients).query().expandedSql().find("ORDER BY"), std::string::npos);
    EXPECT_TRUE(query(clients).active());
}

// A sort the query cannot run (a calculated field is no column of the statement) is told, and
// the list comes back in its old order instead of staying closed.
TEST_F(DemoGridDialogs, AnOrderTheQueryRefusesRestoresTheOldOne) {
    framework::ListWindow* clients = openClients();
    ASSERT_TRUE(clients);
    framework::QueryDataSet& ds = query(clients);
    ds.close();
    ds.addFieldDef({"CALC", data::FieldType::String, 10, false, data::FieldKind::Calculated,
                    "Расчет", true, 250});
    ds.open();
    const std::string before = fieldMacro(clients);
    const int rows = ds.recordCount();
    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TSortForm*>(w);
        form->availableList()->setCurrentItem(itemOf(form->availableList(), "Расчет"));
        press(form, "SpeedButton1");
        press(form, "BitBtn1");
    });
    clients->pSort()->trigger();  // Ctrl+S in the grid
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_NE(messages().messages[0].text.find("CALC"), std::string::npos)
        << messages().messages[0].text;
    EXPECT_EQ(fieldMacro(clients), before);
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(ds.recordCount(), rows);
}

// The plain entry offers the fields whose tag is exactly one dialog's; the tagged entries every
// field whose tag has the sort bits, whatever else it allows.
TEST_F(DemoGridDialogs, PlainAndTaggedSortOfferTheirOwnFields) {
    framework::ListWindow* clients = openClients();
    ASSERT_TRUE(clients);
    framework::QueryDataSet& ds = query(clients);
    query(clients).query().clearMacro("FIELD");
    for (int i = 0; i < ds.fieldCount(); ++i) ds.field(i).setTag(0);
    ds.fieldByName("NAME").setTag(250);
    ds.fieldByName("INN").setTag(251);
    ds.fieldByName("PHONE").setTag(0x1FA);
    ds.fieldByName("ID").setTag(252);
    struct Case {
        const char* entry;
        std::vector<QString> offered;
    };
    const Case cases[] = {
        {"SortDBGrid", {"Код", "Наименование"}},
        {"_SortDBGridBIni", {"ИНН", "Наименование", "Телефон"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::vector<QString> offered;
        whenModal([&](QWidget* w) {
            offered = texts(static_cast<dialogkit::TSortForm*>(w)->availableList());
            press(w, "BitBtn2");
        });
        using Entry = void (*)(data::DataSet*, const char*, std::uint8_t, std::int32_t);
        framework::Dialogkit().entry<Entry>(c.entry)(&ds, "Клиенты", 0, 25);
        EXPECT_EQ(offered, c.offered);
    }
}

namespace {

QComboBox* comboOf(QWidget* w, const QString& name) {
    return w->findChild<QComboBox*>(name);
}
QLineEdit* editOf(QWidget* w, const QString& name) {
    return w->findChild<QLineEdit*>(name);
}

// The launcher's Filter on the main list: a condition row and a row limit restrict the rows on
// the stand-in database; the window opened again shows them, and the choice to show the filter
// when the service opens is kept for the next time.
TEST_F(DemoGridDialogs, FilterRestrictsTheListAndReadsItsConditionsBack) {
    framework::ListWindow* clients = openClients();
    ASSERT_TRUE(clients);
    const int all = query(clients).recordCount();
    ASSERT_GT(all, 3);
    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TFilterForm*>(w);
        EXPECT_TRUE(w->findChild<QWidget*>("Panel5")->isVisible());
        EXPECT_TRUE(editOf(w, "Edit0")->isReadOnly()) << "no operator, no value";
        QTest::keyClicks(comboOf(w, "ComboBox0")->lineEdit(), "=<");  // "=<" is cut to "="
        EXPECT_EQ(comboOf(w, "ComboBox0")->currentText(), "=");
        comboOf(w, "ComboBox0")->lineEdit()->clear();
        QTest::keyClicks(comboOf(w, "ComboBox0")->lineEdit(), "x<=");  // a letter is refused
        EXPECT_FALSE(editOf(w, "Edit0")->isReadOnly());
        QTest::keyClicks(editOf(w, "Edit0"), "3");
        form->rowLimitBox()->lineEdit()->selectAll();
        QTest::keyClicks(form->rowLimitBox()->lineEdit(), "2");
        auto* showAtStart = w->findChild<QCheckBox*>("chkShowBeforeRun");
        QTest::mouseClick(showAtStart, Qt::LeftButton, {}, QPoint(6, showAtStart->height() / 2));
        keepPicture(w, "dialogkit-filter");
        QTest::mouseClick(form->applyButton(), Qt::LeftButton);
    });
    clients->Filter();
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    EXPECT_EQ(query(clients).query().filterSQL(), "((ID<=3)aNd(1=1) aNd RowNum<= 2)");
    ASSERT_EQ(query(clients).recordCount(), 2);
    for (const QString& id : column(clients, "Код")) EXPECT_LE(id.toInt(), 3);
    EXPECT_TRUE(clients->ShowFilterAtStart());

    QString op, value, limit;
    bool ticked = false;
    whenModal([&](QWidget* w) {
        auto* form = static_cast<dialogkit::TFilterForm*>(w);
        op = comboOf(w, "ComboBox0")->currentText();
        value = editOf(w, "Edit0")->text();
        limit = form->rowLimitBox()->currentText();
        ticked = w->findChild<QCheckBox*>("chkShowBeforeRun")->isChecked();
        QTest::mouseClick(form->resetButton(), Qt::LeftButton);
        QTest::mouseClick(form->applyButton(), Qt::LeftButton);
    });
    clients->Filter();
    EXPECT_EQ(op, "<=");
    EXPECT_EQ(value, "3");
    EXPECT_EQ(limit, " 2");
    EXPECT_TRUE(ticked);
    EXPECT_EQ(query(clients).recordCount(), all) << "reset and applied: every row again";
}

// A condition the query refuses is told in plain words, its statement and the server's answer
// go to the log; the list keeps the filter it had and the window stays open. Hostile conditions
// are refused the same way and change nothing.
TEST_F(DemoGridDialogs, ARefusedFilterLeavesTheOldOneInForce) {
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    struct RestoreHandler {
        QtMessageHandler handler;
        ~RestoreHandler() { qInstallMessageHandler(handler); }
    } restore{previous};
    framework::ListWindow* clients = openClients();
    ASSERT_TRUE(clients);
    query(clients).query().setFilterSQL("((ID<=3)aNd(1=1))");
    query(clients).refresh();
    const int filtered = query(clients).recordCount();
    const char* conditions[] = {"NAME = = 1", "1=1; DELETE FROM CLIENTS",
                                "ID IN (SELECT ID FROM V_CLIENTS)", "NAME = 'x' OR 1=1 --"};
    for (const char* condition : conditions) {
        SCOPED_TRACE(condition);
        messages().messages.clear();
        bool stillOpen = false;
        whenModal([&](QWidget* w) {
            auto* form = static_cast<dialogkit::TFilterForm*>(w);
            form->manualBox()->setPlainText(condition);
            QTest::mouseClick(form->applyButton(), Qt::LeftButton);
            stillOpen = form->isVisible();
            form->reject();
        });
        clients->Filter();
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(messages().messages.size(), 1u);
        EXPECT_EQ(messages().messages[0].caption, "Неверные условия фильтрации");
        EXPECT_EQ(messages().messages[0].text,
                  "Условия фильтрации не могут быть выполнены. Проверьте названия полей, "
                  "операции и значения. Действует прежний фильтр.");
        ASSERT_FALSE(logged.isEmpty());
        EXPECT_TRUE(logged.last().contains(QString::fromUtf8(condition)))
            << logged.last().toStdString();
        EXPECT_EQ(query(clients).query().filterSQL(), "((ID<=3)aNd(1=1))");
        EXPECT_EQ(query(clients).recordCount(), filtered);
    }
    EXPECT_GT(session_.scalar("SELECT COUNT(*) FROM TESSARON5.V_CLIENTS").toInt64(), 0);
}

// The texts the find, filter, sort and report windows leave in the library's shared table when
// they run on the language files, and that their messages read.
TEST_F(DemoGridDialogs, TheGridDialogsShareTheirLanguageFileTexts) {
    const char* const shared[] = {
        // find
        "rstrSearch", "rstrFirst", "rstrText", "rstrCurrency", "rstrNumber", "rstrTime", "rstrDate",
        "rstrDateTime", "rstrBool", "rstrIncrement", "rstrPhysical", "rstrCalculated", "rstrLink",
        "rstrAggregate", "rstrIndex", "rstrField", "rstrFld", "rstrData", "rstrMsgNDS",
        "rstrMsgDSNO", "rstrMsgFDBG", "rstrNFFS", "rstrmsgVFV", "rstrmsgVKV", "rstrfmtmsgFC",
        "rstrfmtmsgWFNF", "rstrfmtmsgWAPFNF", "rstrFormVal", "rstrKeepVal", "rstrfmtRecNum",
        "rstrmsgFVOSF", "rstrmsgVOFFF", "rstrmsgNCoinc", "rstrmsgCoinc", "rstrRecNotFound",
        "rstrPrevious", "rstrNext", "rstrLast", "rstrAdd", "rstrDelete", "rstrChange", "rstrPost",
        "rstrCanceling", "rstrRefresh",
        // filter
        "rstrmsgFI", "rstrmsgFDBG", "rstrFiltr", "rstrBVOF", "rstrAddToTxtFilter",
        "rstrFltFrmCmbxT",
        // sort
        "rstrmsgSortImp", "rstrmsgSortDBG", "rstrSort",
        // grid report
        "rstrmsgRFBusy", "rstrmsgRSaved", "rstrHTMLFile", "rstrTEXTFile", "rstrEXLFile"};
    ASSERT_EQ(std::size(shared), 58u);

    framework::ListWindow* clients = openClients();
    ASSERT_TRUE(clients);
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        QFile file(dir.filePath("Dialogkit_en.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Keys are read without regard to case: the find's rstrMsgFDBG and the filter's
        // rstrmsgFDBG are one key of the file and two texts of the table.
        QString ini = "[TITLE]\nrstrLANGID=9\n[WORDS]\n";
        for (const char* key : shared) ini += QString(key) + "=" + key + "!\n";
        file.write(ini.toUtf8());
    }
    // Before any window read the file, the find's dataset test has the built-in texts.
    messages().messages.clear();
    dialogkit::FindByDBGridRun(nullptr, "Клиенты", nullptr, 0, true, 9);
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text, "Не задан набор данных (DataSet = nil)!");

    framework::QueryDataSet& ds = query(clients);
    delete new dialogkit::TFFindForm(ds, 0, true, 9, nullptr);
    delete new dialogkit::TFilterForm(ds, 0, true, 9);
    delete new dialogkit::TSortForm(ds, 0, true, 9);
    delete new dialogkit::TFReportForm(&ds, nullptr, "Клиенты", "", true, 9);
    for (const char* key : shared) {
        SCOPED_TRACE(key);
        const QString expected =
            QString(key) == "rstrmsgFDBG" ? "rstrMsgFDBG!" : QString(key) + "!";
        EXPECT_EQ(dialogkit::sharedText(key, textbank::rstrFindText, true), expected);
    }
    // Now the message and its caption are the file's, as the table holds them.
    messages().messages.clear();
    dialogkit::FindByDBGridRun(nullptr, "Клиенты", nullptr, 0, true, 9);
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text, "rstrMsgNDS!");
    EXPECT_EQ(messages().messages[0].caption, "rstrMsgFDBG!");
    QDir::setCurrent(before);
}

// While the list carries a filter of the filter window, a button in the grid's corner says so
// and opens the filter window again.
TEST_F(DemoGridDialogs, AFilteredListShowsTheFilterButtonInTheGridsCorner) {
    framework::ListWindow* clients = openClients();
    ASSERT_TRUE(clients);
    clients->resize(640, 420);
    clients->show();
    QTableView* grid = clients->grid();
    const QString name = grid->objectName() + "_SQLFilterButton";
    auto button = [&] { return grid->findChild<QToolButton*>(name); };
    framework::QueryDataSet& list = query(clients);
    auto reopenWith = [&](const char* filter) {
        list.close();
        list.query().setFilterSQL(filter);
        list.open();
        QApplication::processEvents();
    };
    EXPECT_FALSE(button()) << "no filter";
    reopenWith("((1=1)aNd(1=1))");
    EXPECT_FALSE(button()) << "the filter window's empty filter";

    reopenWith("((ID<=3)aNd(1=1))");
    ASSERT_TRUE(button());
    EXPECT_TRUE(button()->isVisible());
    auto corner = [&] {
        const QRect inside = grid->contentsRect();
        return QRect(inside.right() - 23, inside.bottom() - 23, 24, 24);
    };
    EXPECT_EQ(button()->geometry(), corner());
    EXPECT_TRUE(button()->toolTip().startsWith(" \"" + grid->toolTip() + "\""))
        << button()->toolTip().toStdString();
    keepPicture(clients, "grid-filter-button");
    clients->resize(700, 480);
    QApplication::processEvents();
    EXPECT_EQ(button()->geometry(), corner()) << "anchored to the corner";

    bool opened = false;
    whenModal([&](QWidget* w) {
        opened = dynamic_cast<dialogkit::TFilterForm*>(w) != nullptr;
        static_cast<QDialog*>(w)->reject();
    });
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(list.query().filterSQL(), "((ID<=3)aNd(1=1))") << "cancelled: the filter stays";

    list.close();
    EXPECT_FALSE(button()) << "a closed list has no filter to show";
}

}  // namespace

// Ctrl+R on a window's list proposes a file named after the window, so that another window's
// list does not take it; a second report to that file asks first, and "Нет" writes beside it.
TEST_F(DemoGridDialogs, TheListReportIsNamedAfterItsWindowAndAsksBeforeReplacing) {
    framework::ListWindow* clients = openClients();
    ASSERT_TRUE(clients);
    QStringList proposed;
    const auto create = [&] {
        whenModal([&](QWidget* w) {
            proposed << w->findChild<QLineEdit*>("FilenameEdit1")->text();
            press(w, "BitBtn1");  // "Создать"
        });
        clients->pReport()->trigger();  // Ctrl+R in the grid
    };
    create();
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(QFileInfo(proposed[0]).fileName(), "Демонстрация__клиенты.html");
    ASSERT_TRUE(QFileInfo::exists(proposed[0]));
    EXPECT_TRUE(messages().questions.empty());

    messages().answers.push_back(false);
    create();
    ASSERT_EQ(messages().questions.size(), 1u);
    EXPECT_NE(messages().questions[0].text.find("Заменить его?"), std::string::npos);
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(proposed[0]).path() + "/Демонстрация__клиенты0.html"));
}
