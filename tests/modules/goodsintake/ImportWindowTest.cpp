// The import window driven as a person drives it, as a login holding only its own rights: files
// chosen in the file dialog are loaded and compiled into the list, and deleting a check's goods
// transactions needs right 4.

#include "GoodsFiles.h"

#include "ModuleHarness.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "framework/ListWindow.h"
#include "widgets/FileDialogService.h"

#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using goodsfiles::checkFile;
using goodsfiles::head;
using goodsfiles::pays;

constexpr const char* kService = "Загрузка товарных транзакций";

class ImportWindow : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        widgets::FileDialogService::setInstance(&dialogs_);
        signInAs("OPERATOR");
    }
    void TearDown() override {
        widgets::FileDialogService::setInstance(nullptr);
        ModuleTest::TearDown();
    }

    // A file of one check paid with the card of the seed's first sale, at its time, its service
    // taking part in the import.
    std::filesystem::path matchingFile(const std::string& id) {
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
            << checkFile(head(id, at("dd.mm.yyyy"), at("hh:nn:ss")) +
                         pays("1", trn.value(0, "GRAFNUM").toString()));
        return file;
    }

    framework::ListWindow* importWindow(const std::string& mode) {
        auto* window = dynamic_cast<framework::ListWindow*>(open("Goodsintake.so", kService, mode));
        EXPECT_NE(window, nullptr);
        return window;
    }

    widgets::ScriptedFileDialogService dialogs_;
};

TEST_F(ImportWindow, LoadsTheChosenFilesAndListsTheCompiledChecks) {
    framework::ListWindow* window = importWindow("111111");
    ASSERT_TRUE(window);
    const auto file = matchingFile("CHK-1");
    dialogs_.files.push_back({QString::fromStdString(file.string())});
    messages().answers.push_back(true);  // process the loaded files
    click(window, "BitBtn7");
    ASSERT_EQ(window->grid()->model()->rowCount(), 1);
    EXPECT_EQ(gridText(window->grid(), 0, "Номер чека"), "CHK-1");
    EXPECT_TRUE(std::filesystem::exists(server_ / "CHK-1.~XML"));
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ZQK_HEAD_PAYS").toInt64(), 0)
        << "the load tables are emptied after the import";
    picture(window, "goodsintake-import.png");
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
    dialogs_.files.push_back({QString::fromStdString(matchingFile("CHK-2").string())});
    messages().answers.push_back(true);
    click(window, "BitBtn7");
    ASSERT_EQ(window->grid()->model()->rowCount(), 1);
    messages().answers.push_back(true);  // delete
    click(window, "bbtnDeleteZqkTrn");
    EXPECT_EQ(window->grid()->model()->rowCount(), 0);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZQK_TRN").toInt64(), 0);
}

}  // namespace
