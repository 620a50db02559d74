// The goods file's reader, and the goods base window opened from the import window ("Товарная
// база") driven as a person drives it, as a login holding only its own rights: a goods file is
// loaded whole or not at all, a goods-check file is refused, a good is edited, and the marked
// goods' lines of the goods transactions take their values.

#include "GoodsFile.h"

#include "ForeignWords.h"
#include "ModalScript.h"
#include "ModuleHarness.h"

#include "core/Error.h"
#include "core/TextCodec.h"
#include "framework/LibraryBinding.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"
#include "ini/IniFile.h"
#include "settings/LocalSettings.h"
#include "widgets/FileDialogService.h"
#include "widgets/TScrollDateTime.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kService = "Загрузка товарных транзакций";

std::string good(const std::string& code, const std::string& name, const std::string& vat,
                 const std::string& type = "т") {
    return "<good><referenceNo> " + code + " </referenceNo><name>" + name +
           "</name><units>шт</units><VAT>" + vat + "</VAT><type>" + type +
           "</type><country>Россия</country></good>\n";
}

// A goods file in Windows-1251 as the cash-register system writes it (texts given in UTF-8).
std::string goodsFile(const std::string& goods, const std::string& kind = "good") {
    return core::TextCodec::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<export><header><manifest><document>"
        "<name>" +
            kind + "</name></document></manifest></header>\n<goods>\n" + goods +
            "<note>передано</note></goods></export>\n",
        core::Codepage::Windows1251);
}

goodsintake::GoodsFileContents read(const std::string& bytes) {
    std::istringstream in(bytes);
    return goodsintake::readGoodsFile(in);
}

TEST(GoodsFile, ReadsTheGoodsInOrderAndJudgesTheManifest) {
    const auto contents =
        read(goodsFile(good("101", "Кофе", "20") + good("102", "Мойка", "18,5", "У")));
    ASSERT_TRUE(contents.isGoodsFile);
    ASSERT_EQ(contents.goods.size(), 2u);
    EXPECT_EQ(contents.goods[0].code, "101");
    EXPECT_EQ(contents.goods[0].name, "Кофе");
    EXPECT_EQ(contents.goods[0].units, "шт");
    EXPECT_EQ(contents.goods[1].vat, "18,5");
    EXPECT_EQ(contents.goods[1].type, "У");
    EXPECT_EQ(contents.goods[1].country, "Россия");
    const struct {
        const char* what;
        std::string bytes;
        bool goods;
    } kinds[] = {
        {"a goods-check file", goodsFile(good("1", "a", "1"), "check"), false},
        {"no manifest", "<e><h/><goods>" + good("1", "a", "1") + "</goods></e>", true},
    };
    for (const auto& k : kinds) EXPECT_EQ(read(k.bytes).isGoodsFile, k.goods) << k.what;
    for (const std::string& bad : {std::string("<e><h/></e>"), std::string("not xml <")})
        EXPECT_THROW(read(bad), core::Error) << bad;
}

class GoodsBase : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Dialogkit().setFolder(TESS_BIN_DIR);  // the wait windows
        widgets::FileDialogService::setInstance(&dialogs_);
        session_.execute(
            "INSERT INTO ZQK_GDS (GDS_ID, GDS_CODE, GDS_NAME, MEASURMENT, VAT, "
            "GDS_TYPE, COUNTRY) VALUES (1, '100', 'Чай', 'шт', 20, 'т', 'Индия'), "
            "(2, '200', 'Прочее', 'шт', 0, 'x', NULL)");
        session_.commit();
        signInAs("OPERATOR");
    }
    void TearDown() override {
        widgets::FileDialogService::setInstance(nullptr);
        ModuleTest::TearDown();
    }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path file = server_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

    // Opens the goods base from the import window (access mode `mode`) with `script` driving it.
    void inGoodsBase(const std::string& mode, moduletest::ModalScript& script) {
        framework::TMainBaseForm* window = open("Goodsintake.so", kService, mode);
        ASSERT_TRUE(window);
        click(window, "BitBtn4");
        EXPECT_TRUE(script.done());
    }

    // The goods-file dialog: chooses `file`, sets the update box, presses "Загрузить".
    std::function<void(QWidget*)> loadStep(const std::string& file, bool update) {
        return [this, file, update](QWidget* d) {
            EXPECT_FALSE(dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->isEnabled());
            dialogs_.files.push_back({QString::fromStdString(file)});
            d->findChild<QPushButton*>("btnOpenFile")->click();
            d->findChild<QCheckBox*>("chkLuadUpdate")->setChecked(update);
            dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
        };
    }
    static void later(QWidget* w, const char* action) {
        QTimer::singleShot(0, w->findChild<QAction*>(action), &QAction::trigger);
    }
    static void closeIt(QWidget* dialog) {
        dynamic_cast<framework::TDlgBaseForm*>(dialog)->OkBtn()->click();
    }
    static void cancel(QWidget* dialog) { dialog->findChild<QPushButton*>("CancelBtn")->click(); }

    std::vector<std::string> goods() {
        std::vector<std::string> out;
        const db::RowSet rows = session_.fetch(
            "SELECT GDS_CODE, GDS_NAME, MEASURMENT, VAT, GDS_TYPE, COUNTRY FROM ZQK_GDS ORDER BY "
            "GDS_CODE");
        for (const db::Row& row : rows.rows()) {
            std::string line;
            for (std::size_t c = 0; c < row.size(); ++c)
                line += (c ? "|" : "") + (c == 3 && !row[c].isNull()
                                              ? std::to_string(int(row[c].toDouble() * 10))
                                              : row[c].toString());
            out.push_back(line);
        }
        return out;
    }

    widgets::ScriptedFileDialogService dialogs_;
};

// Loaded with the update on: a known good takes the file's values; with it off it keeps its
// own. The choice is kept in Goodsintake.ini. The file dialog starts in the exchange folder of
// the settings.
TEST_F(GoodsBase, LoadsAGoodsFileWithOrWithoutUpdatingKnownGoods) {
    const std::filesystem::path exchange = server_ / "exchange";
    settings::LocalSettings::forCurrentProgram().SetLoadFolder(exchange.string());
    const std::string file = write(
        "goods.xml", goodsFile(good("100", "Чай черный", "10") + good("300", "Кофе", "20,5")));
    moduletest::ModalScript script;
    script.then("TfrmGoodsBase", [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QTableView*>("DBGrid1")->model()->rowCount(), 2);
        EXPECT_EQ(gridText(w->findChild<QTableView*>("DBGrid1"), 0, "Тип"), "Товар");
        EXPECT_EQ(gridText(w->findChild<QTableView*>("DBGrid1"), 1, "Тип"), "");
        picture(w, "goodsintake-goods-base.png");
        later(w, "actLoadGoodsFromFile");
    });
    script.then("frmLoadFile", [&](QWidget* d) {
        picture(d, "goodsintake-goods-file.png");
        loadStep(file, false)(d);
    });
    script.then("TfrmGoodsBase", [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QTableView*>("DBGrid1")->model()->rowCount(), 3);
        later(w, "actLoadGoodsFromFile");
    });
    script.then("frmLoadFile", [&](QWidget* d) {
        EXPECT_FALSE(d->findChild<QCheckBox*>("chkLuadUpdate")->isChecked()) << "remembered";
        loadStep(file, true)(d);
    });
    script.then("TfrmGoodsBase", closeIt);
    inGoodsBase("111111", script);
    EXPECT_EQ(goods(),
              (std::vector<std::string>{"100|Чай черный|шт|100|т|Россия", "200|Прочее|шт|0|x|",
                                        "300|Кофе|шт|205|т|Россия"}));
    ASSERT_EQ(messages().messages.size(), 2u);
    EXPECT_EQ(messages().messages[0].text, "Товарная база успешно загружена из файла:\r\n" + file);
    EXPECT_TRUE(ini::IniFile(server_ / "Goodsintake.ini").readBool("LoadFile", "CanUpdate", false));
    const QString folder = QString::fromStdString(exchange.string() + "/");
    EXPECT_EQ(dialogs_.openedFolders, (std::vector<QString>{folder, folder}));
}

// A VAT that is no number in the second good stops the load and takes the first back; a
// goods-check file is refused with nothing written; the dialog stays for another file.
TEST_F(GoodsBase, AFaultyOrForeignFileWritesNothing) {
    const std::string faulty =
        write("faulty.xml", goodsFile(good("300", "Кофе", "20") + good("301", "Сок", "двадцать")));
    const std::string checks = write("checks.xml", goodsFile(good("302", "Вода", "1"), "check"));
    moduletest::ModalScript script;
    script.then("TfrmGoodsBase", [&](QWidget* w) { later(w, "actLoadGoodsFromFile"); });
    script.then("frmLoadFile", loadStep(faulty, true));
    script.then("frmLoadFile", [&](QWidget* d) {
        ASSERT_EQ(messages().messages.size(), 1u);
        EXPECT_NE(messages().messages[0].text.find("\"двадцать\" (301)"), std::string::npos)
            << messages().messages[0].text;
        dialogs_.files.push_back({QString::fromStdString(checks)});
        d->findChild<QPushButton*>("btnOpenFile")->click();
        dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
    });
    script.then("frmLoadFile", [&](QWidget* d) {
        ASSERT_EQ(messages().messages.size(), 2u);
        EXPECT_EQ(messages().messages[1].text,
                  checks + "\r\nФайл не является файлом товарной базы");
        cancel(d);
    });
    script.then("TfrmGoodsBase", closeIt);
    inGoodsBase("111111", script);
    EXPECT_EQ(goods().size(), 2u);
}

// A goods file the reader cannot take says why in the user's words; the dialog stays.
TEST_F(GoodsBase, ADamagedFileSaysWhyInRussian) {
    const std::string whole = goodsFile(good("300", "Кофе", "20"));
    const struct {
        const char* name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"cut.xml", whole.substr(0, whole.find("<VAT>") + 3), "Тег в строке 4 не закрыт"},
        {"after.xml", whole + "<more/>", "Строка 6 стоит после конца документа"},
        {"one.xml", "<export><header/></export>", "Строение документа не соответствует формату"},
    };
    moduletest::ModalScript script;
    script.then("TfrmGoodsBase", [&](QWidget* w) { later(w, "actLoadGoodsFromFile"); });
    std::vector<std::string> files, shown;
    for (const auto& c : cases) {
        files.push_back(write(c.name, c.bytes));
        if (files.size() == 1) {
            script.then("frmLoadFile", loadStep(files.back(), false));
            continue;
        }
        script.then("frmLoadFile", [this, file = files.back()](QWidget* d) {  // shown again
            dialogs_.files.push_back({QString::fromStdString(file)});
            d->findChild<QPushButton*>("btnOpenFile")->click();
            dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
        });
    }
    script.then("frmLoadFile", cancel);
    script.then("TfrmGoodsBase", closeIt);
    inGoodsBase("111111", script);
    ASSERT_EQ(messages().messages.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string& text = messages().messages[i].text;
        EXPECT_EQ(text, "Неверный формат XML-файла\r\n" + files[i] + "\r\n" + cases[i].reason);
        EXPECT_FALSE(foreign(text, true)) << text;
    }
    EXPECT_EQ(goods().size(), 2u);
}

// The editor writes only a changed good, refuses a VAT that is blank or below 0, and a good of
// no known type is saved with "-1" unless a type is chosen. Without right 2 nothing is offered.
TEST_F(GoodsBase, EditsAGoodAndOffersNothingWithoutTheRight) {
    moduletest::ModalScript script;
    script.then("TfrmGoodsBase", [&](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("DBGrid1");
        grid->setCurrentIndex(grid->model()->index(1, 0));
        later(w, "actEditGood");
    });
    script.then("TfrmEditGood", [&](QWidget* d) {
        EXPECT_EQ(d->findChild<QComboBox*>("cbGoodType")->currentIndex(), -1);
        picture(d, "goodsintake-goods-editor.png");
        d->findChild<QLineEdit*>("edGoodVat")->setText("");
        dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();  // warned, stays
    });
    script.then("TfrmEditGood", [&](QWidget* d) {
        EXPECT_EQ(messages().messages.size(), 1u);
        d->findChild<QLineEdit*>("edGoodVat")->setText("10");
        d->findChild<QLineEdit*>("edGoodName")->setText("Прочие товары");
        dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
    });
    script.then("TfrmGoodsBase", closeIt);
    inGoodsBase("111111", script);
    EXPECT_EQ(goods()[1], "200|Прочие товары|шт|100|-1|");

    moduletest::ModalScript readOnly;
    readOnly.then("TfrmGoodsBase", [&](QWidget* w) {
        for (const char* action : {"actEditGood", "actLoadGoodsFromFile", "actUpdateTrn"})
            EXPECT_FALSE(w->findChild<QAction*>(action)->isEnabled()) << action;
        EXPECT_TRUE(w->findChild<QAction*>("actCheckAll")->isEnabled());
        closeIt(w);
    });
    inGoodsBase("110111", readOnly);
}

// The marked goods' lines in the goods transactions of the period take their name, unit and VAT;
// with none marked the window says so.
TEST_F(GoodsBase, UpdatesTheMarkedGoodsTransactions) {
    session_.execute(
        "INSERT INTO ZQK_TRN (TRN_GUID, ID_CHECK, DATEOF, POS_EMITENT, SUMPRICE) "
        "VALUES ('G1', 'C1', '2024-03-05 10:00:00', 1, 10)");
    session_.execute(
        "INSERT INTO ZQK_TRN_SPEC (TRN_GUID, ZQK_TRN_GUID, GDSCODE, GDSNAME, "
        "MEASUREMENT, VAT) VALUES ('S1', 'G1', '100', 'старое', 'кг', 0)");
    session_.commit();
    moduletest::ModalScript script;
    script.then("TfrmGoodsBase", [&](QWidget* w) { later(w, "actUpdateTrn"); });
    script.then("TfrmGoodsBase", [&](QWidget* w) {
        ASSERT_EQ(messages().messages.size(), 1u);
        EXPECT_EQ(messages().messages[0].text, "Не выбраны товары для обновления транзакций");
        mark(w->findChild<QTableView*>("DBGrid1"), {0});
        later(w, "actUpdateTrn");
    });
    script.then("TfrmUpdateTrn", [&](QWidget* d) {
        auto* period = d->findChild<widgets::TScrollDateTime*>("sdtPeriod");
        period->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        period->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 0));
        d->findChild<QCheckBox*>("chbReloadOtherPOSTRN")->setChecked(true);
        picture(d, "goodsintake-update-trn.png");
        dynamic_cast<framework::TDlgBaseForm*>(d)->OkBtn()->click();
    });
    script.then("TfrmGoodsBase", closeIt);
    inGoodsBase("111111", script);
    const db::RowSet line = session_.fetch("SELECT GDSNAME, MEASUREMENT, VAT FROM ZQK_TRN_SPEC");
    EXPECT_EQ(line.value(0, "GDSNAME").toString(), "Чай");
    EXPECT_EQ(line.value(0, "MEASUREMENT").toString(), "шт");
    EXPECT_EQ(line.value(0, "VAT").toDouble(), 20.0);
    EXPECT_EQ(messages().messages.back().text, "Обновление завершено");
}

}  // namespace
