// The import window driven as a person drives it, as a login holding only its own rights: files
// chosen in the file dialog are loaded and compiled into the list, and deleting a check's goods
// transactions needs right 4.

#include "GoodsFiles.h"

#include "ForeignWords.h"
#include "ModalScript.h"
#include "ModuleHarness.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "data/Field.h"
#include "framework/LibraryBinding.h"
#include "framework/ListWindow.h"
#include "framework/QueryDataSet.h"
#include "framework/TDlgBaseForm.h"
#include "ini/LocalFolders.h"
#include "settings/FormSettings.h"
#include "settings/LocalSettings.h"
#include "widgets/FileDialogService.h"
#include "widgets/TScrollDateTime.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

namespace {

using goodsfiles::checkFile;
using goodsfiles::head;
using goodsfiles::pays;

constexpr const char* kService = "Загрузка товарных транзакций";

class ImportWindow : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        widgets::FileDialogService::setInstance(&dialogs_);
        signInAs("OPERATOR");
    }
    void TearDown() override {
        widgets::FileDialogService::setInstance(nullptr);
        ModuleTest::TearDown();
    }

    // A file of one check paid with the card of the seed's first sale, at its time, its service
    // taking part in the import.
    std::filesystem::path matchingFile(const std::string& id, const std::string& lines = {}) {
        const db::RowSet trn = session_.fetch(
            "SELECT C.GRAFNUM, T.DATEOF, T.ID_SERVICE FROM TRN T JOIN CARD C ON C.ID = T.ID_KARTY "
            "WHERE T.ID_OPERATION = 1 ORDER BY T.ID LIMIT 1");
        session_.execute("UPDATE SERVICE SET ZQK = 1 WHERE ID = :S",
                         {{"S", trn.value(0, "ID_SERVICE")}});
        session_.commit();
        const auto at = [&](const char* format) {
            return core::FormatDateTime(format, trn.value(0, "DATEOF").toDateTime(),
                                        core::FormatSettings::ruRU());
        };
        const std::filesystem::path file = server_ / (id + ".XML");
        std::ofstream(file, std::ios::binary)
            << checkFile(head(id, at("dd.mm.yyyy"), at("hh:nn:ss")) + lines +
                         pays("1", trn.value(0, "GRAFNUM").toString()));
        return file;
    }

    // The import window with its period opened to span the fixture's dates.
    framework::ListWindow* importWindow(const std::string& mode) {
        auto* window = dynamic_cast<framework::ListWindow*>(open("Goodsintake.so", kService, mode));
        EXPECT_NE(window, nullptr);
        if (window)
            setPeriod(window, core::DateTime::fromDate(2000, 1, 1),
                      core::DateTime::fromDateTime(2099, 12, 31, 23, 59, 59, 0));
        return window;
    }

    // Moves the window's period as a person does in its pickers.
    static void setPeriod(QWidget* window, core::DateTime begin, core::DateTime end) {
        auto* period = window->findChild<widgets::TScrollDateTime*>("sdtFilter");
        ASSERT_NE(period, nullptr);
        period->setBeginDate(begin);
        period->setEndDate(end);
        if (period->OnDateTimeChange) period->OnDateTimeChange(period);
    }

    // Answers an action dialog with item `item` ("Обработать загруженные файлы", "Загрузить еще
    // файлы", "Прервать операцию") and OK; `shown` gets the counts it showed.
    static std::function<void(QWidget*)> actionStep(int item, QString* shown = nullptr) {
        return [item, shown](QWidget* dialog) {
            if (shown)
                *shown = dialog->findChild<QLabel*>("lblLoadedTrn")->text() + " | " +
                         dialog->findChild<QLabel*>("lblLoadedFiles")->text();
            const auto radios =
                dialog->findChild<QGroupBox*>("rgrAction")->findChildren<QRadioButton*>();
            ASSERT_EQ(radios.size(), 3);
            radios[item]->click();
            dynamic_cast<framework::TDlgBaseForm*>(dialog)->OkBtn()->click();
        };
    }
    void answerAction(int item) { script().then("TFormDialog", actionStep(item)); }

    // Whether another desk (the administrator's own connection) can write and commit now: no
    // write of the import waits open while it shows a dialog.
    bool anotherDeskWrites() {
        try {
            session_.execute(
                "UPDATE SERVICE SET ZQK = ZQK WHERE ID = (SELECT MIN(ID) FROM SERVICE)");
            session_.commit();
            return true;
        } catch (const std::exception& e) {
            session_.rollback();
            ADD_FAILURE() << e.what();
            return false;
        }
    }

    // The steps on the import's dialogs, in the order they show.
    moduletest::ModalScript& script() {
        if (!script_) script_ = std::make_unique<moduletest::ModalScript>();
        return *script_;
    }

    // Own issuer 1: checks at its points of sale sent and not sent, one at another issuer's, in
    // the order of their dates; the first has a goods line.
    void seedThreeChecks() {
        session_.execute(
            "INSERT INTO ZQK_TRN (TRN_GUID, ID_CHECK, DATEOF, POS_EMITENT, POS, TERMINAL, "
            "SUMPRICE, PACKNUM_OUT) VALUES ('G1', 'OWN-SENT', '2024-03-05 10:00:00', 1, 1, 1, 10, "
            "7), ('G2', 'OWN-NEW', '2024-03-05 11:00:00', 1, 1, 1, 20, 0), "
            "('G3', 'OTHER', '2024-03-05 12:00:00', 2, 5, 1, 30, 0)");
        session_.execute(
            "INSERT INTO ZQK_TRN_SPEC (TRN_GUID, ZQK_TRN_GUID, GDSCODE, GDSNAME) VALUES ('S1', "
            "'G1', '101', 'Товар')");
        session_.commit();
    }

    QString shownChecks(framework::ListWindow* window) {
        QStringList checks;
        for (int r = 0; r < window->grid()->model()->rowCount(); ++r)
            checks << gridText(window->grid(), r, "Номер чека");
        return checks.join(",");
    }

    // The next file selection: "Выбрать файлы" answered with `files`, "Код платежа" ticked
    // with `payCode` (when given) or cleared, "Обработать после загрузки" as `processNow`, OK.
    // `check` sees the dialog as it showed.
    void choose(std::vector<std::filesystem::path> files, const char* payCode = nullptr,
                bool processNow = false, std::function<void(QWidget*)> check = {}) {
        script().then("TFormFileSel", [=, this](QWidget* dialog) {
            if (check) check(dialog);
            QStringList names;
            for (const auto& file : files) names << QString::fromStdString(file.string());
            dialogs_.files.push_back(names);
            QTest::mouseClick(dialog->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
            auto* byCode = dialog->findChild<QCheckBox*>("CheckBoxPayCode");
            if (byCode->isChecked() != (payCode != nullptr))
                QTest::mouseClick(byCode, Qt::LeftButton);
            if (payCode) {
                auto* code = dialog->findChild<QLineEdit*>("EditPayCode");
                code->selectAll();
                QTest::keyClicks(code, QString::fromUtf8(payCode));
            }
            auto* now = dialog->findChild<QCheckBox*>("CheckBoxExecute");
            if (now->isChecked() != processNow) QTest::mouseClick(now, Qt::LeftButton);
            dynamic_cast<framework::TDlgBaseForm*>(dialog)->OkBtn()->click();
        });
    }
    void choose(const std::filesystem::path& file) { choose(std::vector{file}); }

    widgets::ScriptedFileDialogService dialogs_;
    std::unique_ptr<moduletest::ModalScript> script_;
};

// The file dialog starts in the exchange folder of the settings.
TEST_F(ImportWindow, LoadsTheChosenFilesAndListsTheCompiledChecks) {
    const std::filesystem::path exchange = server_ / "exchange";
    settings::LocalSettings::forCurrentProgram().SetLoadFolder(exchange.string());
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    const auto file = matchingFile("CHK-1");
    choose(file);
    answerAction(0);
    click(window, "BitBtn7");
    EXPECT_EQ(dialogs_.openedFolders,
              std::vector<QString>{QString::fromStdString(exchange.string() + "/")});
    EXPECT_EQ(dialogs_.openedFilters, std::vector<QString>{"*.XML|*.XML|*.~XML|*.~XML"});
    ASSERT_EQ(window->grid()->model()->rowCount(), 1);
    EXPECT_EQ(gridText(window->grid(), 0, "Номер чека"), "CHK-1");
    EXPECT_TRUE(std::filesystem::exists(server_ / "CHK-1.~XML"));
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ZQK_HEAD_PAYS").toInt64(), 0)
        << "the load tables are emptied after the import";
    picture(window, "goodsintake-import.png");
}

// Where the settings name no load folder, the file dialog starts in the folder "Import" beside
// the database, where the files to import are kept, not in the reports' folder.
TEST_F(ImportWindow, WithoutALoadFolderTheFileDialogStartsInTheImportFolder) {
    ASSERT_FALSE(settings::LocalSettings::forCurrentProgram().GetSettingsIniFile().valueExists(
        "COM_SETTINGS", "LoadFolder"));
    std::filesystem::create_directories(server_ / "Import");
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    choose(matchingFile("CHK-1"));
    answerAction(0);
    click(window, "BitBtn7");
    EXPECT_EQ(dialogs_.openedFolders,
              std::vector<QString>{QString::fromStdString((server_ / "Import").string() + "/")});
}

TEST_F(ImportWindow, ThePointOfSaleFilterNarrowsAndGovernsTheSentFilter) {
    seedThreeChecks();
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    const auto shown = [&] { return shownChecks(window); };
    const auto choose = [&](const char* item) {
        QTest::mouseClick(window->findChild<QRadioButton*>(item), Qt::LeftButton);
    };
    auto* sent = window->findChild<QGroupBox*>("rgrSendState");
    EXPECT_EQ(shown(), "OWN-SENT,OWN-NEW,OTHER");
    choose("rgrSendStateItem1");  // not sent
    EXPECT_EQ(shown(), "OWN-NEW,OTHER");
    choose("rgrPOSFilterItem0");  // own
    EXPECT_EQ(shown(), "OWN-NEW");
    choose("rgrPOSFilterItem1");  // others': the sent filter is off and back at "все"
    EXPECT_FALSE(sent->isEnabled());
    EXPECT_TRUE(window->findChild<QRadioButton*>("rgrSendStateItem2")->isChecked());
    EXPECT_EQ(shown(), "OTHER");
    choose("rgrPOSFilterItem2");
    EXPECT_TRUE(sent->isEnabled());
    choose("rgrSendStateItem0");  // sent
    EXPECT_EQ(shown(), "OWN-SENT");
}

TEST_F(ImportWindow, DeletesTheMarkedChecksOrElseTheCurrentOne) {
    seedThreeChecks();
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    mark(window->grid(), {0, 1});
    messages().answers.push_back(true);
    click(window, "bbtnDeleteZqkTrn");
    EXPECT_EQ(shownChecks(window), "OTHER");
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZQK_TRN_SPEC").toInt64(), 0)
        << "the lines go with their check";
    session_.execute(
        "INSERT INTO ZQK_TRN (TRN_GUID, ID_CHECK, DATEOF, POS_EMITENT, SUMPRICE) VALUES "
        "('G4', 'LAST', '2024-03-05 13:00:00', 1, 40)");
    session_.commit();
    window->OraQuery1()->refresh();
    window->grid()->setCurrentIndex(window->grid()->model()->index(1, 1));
    messages().answers.push_back(false);  // asked, refused: nothing goes
    click(window, "bbtnDeleteZqkTrn");
    EXPECT_EQ(shownChecks(window), "OTHER,LAST");
    messages().answers.push_back(true);
    click(window, "bbtnDeleteZqkTrn");
    EXPECT_EQ(shownChecks(window), "OTHER");
    EXPECT_EQ(window->OraQuery1()->fieldByName("ID_CHECK").asString(), "OTHER")
        << "on the row above the deleted one";
}

TEST_F(ImportWindow, ALinesUnitAndVatAreEditedWithTheUpdateRight) {
    seedThreeChecks();
    {
        framework::ListWindow* window = importWindow("110111");  // without right 2
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->findChild<QAction*>("acEditZQKTrnSpec")->isEnabled());
        close(window);
    }
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    auto* lines = window->findChild<QTableView*>("DBGridLines");
    ASSERT_EQ(lines->model()->rowCount(), 1) << "the goods line of the first check";
    moduletest::ModalScript script;
    const auto fill = [](QWidget* dialog, const char* unit, const char* vat) {
        dialog->findChild<QLineEdit*>("edMeasurement")->setText(QString::fromUtf8(unit));
        dialog->findChild<QLineEdit*>("nedVAT")->setText(QString::fromUtf8(vat));
        dynamic_cast<framework::TDlgBaseForm*>(dialog)->OkBtn()->click();
    };
    script.then("TfrmEditBodyZQKTrn", [&](QWidget* d) {
        picture(d, "goodsintake-line-editor.png");
        fill(d, "л", "120");  // out of range: stays open
    });
    script.then("TfrmEditBodyZQKTrn", [&](QWidget* d) { fill(d, "л", "18,5"); });
    window->findChild<QAction*>("acEditZQKTrnSpec")->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(messages().messages.empty()) << "the VAT out of range is reported";
    const db::RowSet line = session_.fetch("SELECT MEASUREMENT, VAT FROM ZQK_TRN_SPEC");
    EXPECT_EQ(line.value(0, "MEASUREMENT").toString(), "л");
    EXPECT_DOUBLE_EQ(line.value(0, "VAT").toDouble(), 18.5);
}

TEST_F(ImportWindow, ThePeriodNarrowsTheList) {
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    // Served dates as the load writes them (bound), on both sides of the month's edges.
    const std::pair<const char*, core::DateTime> served[] = {
        {"MARCH", core::DateTime::fromDateTime(2024, 3, 5, 13, 0, 0, 0)},
        {"MARCH-END", core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 0, 0)},
        {"APRIL", core::DateTime::fromDate(2024, 4, 1)}};
    for (const auto& [check, when] : served)
        session_.execute(
            "INSERT INTO ZQK_TRN (TRN_GUID, ID_CHECK, DATEOF, POS_EMITENT, SUMPRICE) VALUES "
            "(:C, :C, :D, 1, 10)",
            {{"C", std::string(check)}, {"D", when}});
    session_.commit();
    const struct {
        core::DateTime begin, end;
        const char* shown;
    } cases[] = {
        {core::DateTime::fromDate(2024, 3, 1),
         core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 0), "MARCH,MARCH-END"},
        {core::DateTime::fromDate(2024, 4, 1),
         core::DateTime::fromDateTime(2024, 4, 30, 23, 59, 59, 0), "APRIL"},
        {core::DateTime::fromDate(2024, 5, 1),
         core::DateTime::fromDateTime(2024, 5, 31, 23, 59, 59, 0), ""},
    };
    for (const auto& c : cases) {
        setPeriod(window, c.begin, c.end);
        EXPECT_EQ(shownChecks(window), c.shown) << c.shown;
    }
}

TEST_F(ImportWindow, DeletingNeedsTheDeleteRight) {
    framework::ListWindow* window = importWindow("111101");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->findChild<QPushButton*>("bbtnDeleteZqkTrn")->isEnabled());
    EXPECT_TRUE(window->findChild<QPushButton*>("BitBtn7")->isEnabled());
}

TEST_F(ImportWindow, DeletesTheCurrentChecksTransactions) {
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    choose(matchingFile("CHK-2"));
    answerAction(0);
    click(window, "BitBtn7");
    ASSERT_EQ(window->grid()->model()->rowCount(), 1);
    messages().answers.push_back(true);  // delete
    click(window, "bbtnDeleteZqkTrn");
    EXPECT_EQ(window->grid()->model()->rowCount(), 0);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZQK_TRN").toInt64(), 0);
}

// A check refused for its data says in the results what is wrong with it.
TEST_F(ImportWindow, ADataErrorNamesWhatIsWrong) {
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    const auto file = server_ / "CHK-E.XML";
    std::ofstream(file, std::ios::binary)
        << checkFile(head("CHK-E") + goodsfiles::body("CHK-E", "101", "241") +
                     pays("1", "9999000011112222", "много", "241", "сто"));
    moduletest::ModalScript& script = this->script();
    choose(file);
    script.then("TFormDialog", actionStep(0));
    QString state;
    script.then("TFormResultZQKTrn", [&](QWidget* results) {
        auto* heads = results->findChild<QTableView*>("DBGridHeads");
        ASSERT_EQ(heads->model()->rowCount(), 1);
        state = gridText(heads, 0, "Состояние обработки");
        dynamic_cast<framework::TDlgBaseForm*>(results)->OkBtn()->click();
    });
    click(window, "BitBtn7");
    EXPECT_TRUE(script.done());
    EXPECT_EQ(state.toStdString(),
              "Ошибка данных: Некорректная стоимость в валюте платежа; Некорректная стоимость "
              "в рублях");
}

// A file refused whole says why in the user's words, with the line where the reader knows it,
// and the dialog stays for another choice; nothing of the file is loaded.
TEST_F(ImportWindow, ARefusedFileSaysWhyInRussian) {
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    const std::string good = checkFile(head("CHK-R") + pays("1", "9999000011112222"));
    const auto cut = [&](const std::string& before) { return good.substr(0, good.find(before)); };
    std::string zeroInTag = good;
    zeroInTag.insert(zeroInTag.find("objType") + 3, 1, '\0');
    std::string mismatched = good;
    mismatched.replace(mismatched.find("</deskNum>"), 10, "</desk>");
    const std::string wrongFormat = "Неверный формат XML-файла";
    const struct {
        const char* name;
        std::string bytes;  // none: the file is gone when it is loaded
        std::string reason;
    } cases[] = {
        {"tag.XML", cut("<time>") + "<ti", "Тег в строке 6 не закрыт"},
        {"zero.XML", zeroInTag, "Нулевой байт внутри тега в строке 6"},
        {"after.XML", good + "<more/>\n", "Строка 10 стоит после конца документа"},
        {"cut.XML", cut("</checks>"), "Документ не закрыт: файл обрезан на строке 7"},
        {"tags.XML", mismatched, "Закрывающий тег не соответствует элементу, открытому в строке 6"},
        {"few.XML", "<export><header/></export>", "В документе меньше трех разделов"},
        {"text.XML", "Checks of desk 2", "В документе нет элементов"},
        {"placed.XML", "<export><header/><info/>" + head("CHK-R") + "<checks/></export>",
         "Чеки стоят вне списка чеков (третьего раздела документа)"},
        {"gone.XML", {}, {}},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = server_ / c.name;
        if (!c.bytes.empty()) std::ofstream(file, std::ios::binary) << c.bytes;
        choose(file);
        script().then("TFormFileSel", [](QWidget* dialog) {
            dynamic_cast<framework::TDlgBaseForm*>(dialog)->CancelBtn()->click();
        });
        messages().messages.clear();
        click(window, "BitBtn7");
        EXPECT_TRUE(script().done()) << c.name;
        ASSERT_EQ(messages().messages.size(), 1u) << c.name;
        const std::string shown = messages().messages[0].text;
        EXPECT_EQ(shown, c.bytes.empty() ? "Не удалось открыть файл\r\n" + file.string()
                                         : wrongFormat + "\r\n" + file.string() + "\r\n" + c.reason)
            << c.name;
        EXPECT_FALSE(foreign(shown, true)) << shown;
        EXPECT_EQ(c.bytes.empty(), !std::filesystem::exists(file)) << "keeps its name: " << c.name;
    }
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ZQK_HEAD_PAYS").toInt64(), 0);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZQK_TRN_FALSE").toInt64(), 0);
}

TEST_F(ImportWindow, TwoPassesAreCompiledTogetherAndTheResultsShown) {
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    const auto first = matchingFile("CHK-A", goodsfiles::body("CHK-A", "101", "241"));
    const auto second = server_ / "CHK-B.XML";
    std::ofstream(second, std::ios::binary) << checkFile(
        head("CHK-B") + goodsfiles::body("CHK-B", "102", "100") + pays("1", "9999000011112222"));
    QString firstPass, secondPass;
    moduletest::ModalScript& script = this->script();
    choose(first);
    script.then("TFormDialog", [&](QWidget* dialog) {
        picture(dialog, "goodsintake-action.png");
        EXPECT_TRUE(anotherDeskWrites()) << "while the action dialog asks";
        actionStep(1, &firstPass)(dialog);  // load more files
    });
    choose(second);
    script.then("TFormDialog", actionStep(0, &secondPass));
    std::map<QString, QString> shownStates;
    QString processedOnly;
    script.then("TFormResultZQKTrn", [&](QWidget* results) {
        EXPECT_TRUE(anotherDeskWrites()) << "while the results are shown";
        auto* heads = results->findChild<QTableView*>("DBGridHeads");
        // The state is in sight without scrolling the list sideways.
        for (int c = 0; c < heads->model()->columnCount(); ++c)
            if (heads->model()->headerData(c, Qt::Horizontal).toString() == "Состояние обработки") {
                const QHeaderView* titles = heads->horizontalHeader();
                EXPECT_LE(titles->sectionViewportPosition(c) + titles->sectionSize(c),
                          heads->viewport()->width());
            }
        for (int r = 0; r < heads->model()->rowCount(); ++r)
            shownStates[gridText(heads, r, "Номер чека") + "/" +
                        gridText(heads, r, "Карта").left(4)] =
                gridText(heads, r, "Состояние обработки");
        const auto filters =
            results->findChild<QGroupBox*>("rgrFilter")->findChildren<QRadioButton*>();
        filters[4]->click();  // processed
        for (int r = 0; r < heads->model()->rowCount(); ++r)
            processedOnly += gridText(heads, r, "Состояние обработки") + ";";
        EXPECT_EQ(results->findChild<QTableView*>("DBGridLines")->model()->rowCount(), 1)
            << "the goods line of the processed check";
        picture(results, "goodsintake-results.png");
        dynamic_cast<framework::TDlgBaseForm*>(results)->OkBtn()->click();
    });
    click(window, "BitBtn7");
    EXPECT_TRUE(script.done());
    EXPECT_EQ(firstPass, "1 / 1 | 1");
    EXPECT_EQ(secondPass, "2 / 2 | 2") << "the second pass counts the files of both";
    EXPECT_EQ(shownStates["15/9999"], "Транзакции не найдены (144)") << "the unknown card";
    EXPECT_EQ(shownStates.size(), 2u);
    EXPECT_EQ(processedOnly, "Обработана;");
    EXPECT_EQ(window->grid()->model()->rowCount(), 1) << "the matching check is compiled";
    EXPECT_EQ(session_.scalar("SELECT ID FROM ZQK_TRN_FALSE").toString(), "CHK-B");
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ZQK_HEAD_PAYS").toInt64(), 0);
    EXPECT_TRUE(std::filesystem::exists(server_ / "CHK-A.~XML"));
    EXPECT_TRUE(std::filesystem::exists(server_ / "CHK-B.~XML"));
}

// "Код платежа" passes over the payments of another code; the code is kept for the next
// selection. "Обработать после загрузки" compiles the selection at once: no action dialog asks.
TEST_F(ImportWindow, ThePaymentCodeFiltersTheChecksAndProcessingNowAsksNothing) {
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    const auto file = matchingFile("CHK-P");  // paid with code "1"
    choose({file}, "2", true);
    click(window, "BitBtn7");
    EXPECT_TRUE(script().done());
    EXPECT_EQ(window->grid()->model()->rowCount(), 0) << "the payment of code 1 is passed over";
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZQK_TRN_FALSE").toInt64(), 0);

    QString kept;
    bool keptOn = false;
    matchingFile("CHK-P");  // compiled, the file took its "~" name: written again
    choose({file}, " 1 ", true, [&](QWidget* dialog) {
        keptOn = dialog->findChild<QCheckBox*>("CheckBoxPayCode")->isChecked();
        kept = dialog->findChild<QLineEdit*>("EditPayCode")->text();
        picture(dialog, "goodsintake-file-selection.png");
    });
    click(window, "BitBtn7");
    EXPECT_TRUE(script().done());
    EXPECT_TRUE(keptOn);
    EXPECT_EQ(kept, "2");
    ASSERT_EQ(window->grid()->model()->rowCount(), 1) << "the trimmed code 1 takes the payment";
    EXPECT_EQ(gridText(window->grid(), 0, "Номер чека"), "CHK-P");
    EXPECT_TRUE(std::filesystem::exists(server_ / "CHK-P.~XML"));

    // Off, the code is emptied and the next selection starts without it.
    const auto other = matchingFile("CHK-Q");
    choose({other}, nullptr, true);
    click(window, "BitBtn7");
    choose({}, nullptr, false, [&](QWidget* dialog) {
        keptOn = dialog->findChild<QCheckBox*>("CheckBoxPayCode")->isChecked();
        kept = dialog->findChild<QLineEdit*>("EditPayCode")->text();
        EXPECT_FALSE(dialog->findChild<QLineEdit*>("EditPayCode")->isEnabled());
    });
    script().then("TFormFileSel", [](QWidget* dialog) {
        dynamic_cast<framework::TDlgBaseForm*>(dialog)->CancelBtn()->click();
    });
    click(window, "BitBtn7");
    EXPECT_TRUE(script().done());
    EXPECT_FALSE(keptOn);
    EXPECT_EQ(kept, "");
    ASSERT_FALSE(messages().messages.empty()) << "OK without files says so";
    EXPECT_EQ(messages().messages.back().text, "Не выбраны файлы для загрузки");
}

// A list left filtered when the window closed offers the grid's filter when it shows again.
TEST_F(ImportWindow, AListLeftFilteredOpensTheFilterDialogOnShow) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    settings::FormSettings(ini::LocalFolders::current().local / "ComFormGFG.INI", "Goodsintake.so")
        .SetSetting(schematest::kSchema, "TFormGoodsintake", "ShowFiltered", {},
                    core::Variant(true));
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            modal->close();
        }
    });
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    EXPECT_EQ(shown, "TFilterForm");
    close(window);
    EXPECT_TRUE(settings::FormSettings(ini::LocalFolders::current().local / "ComFormGFG.INI",
                                       "Goodsintake.so")
                    .GetSetting(schematest::kSchema, "TFormGoodsintake", "ShowFiltered", {},
                                settings::SettingKind::Boolean, core::Variant(false))
                    .toBool())
        << "written back when the window goes";
}

TEST_F(ImportWindow, AbortingCompilesNothingAndLeavesTheFilesUnloaded) {
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    const auto file = matchingFile("CHK-C");
    choose(file);
    answerAction(2);  // abort
    click(window, "BitBtn7");
    EXPECT_EQ(window->grid()->model()->rowCount(), 0);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZQK_TRN").toInt64(), 0);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ZQK_HEAD_PAYS").toInt64(), 0);
    EXPECT_TRUE(std::filesystem::exists(file)) << "a file whose checks were dropped keeps its name";
}

}  // namespace
