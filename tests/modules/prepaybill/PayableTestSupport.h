#pragma once

// The fixture of the prepayment window's action tests: the window opened as OPERATOR, its pages,
// its actions, another workstation's session and what it sees committed, and the choosers.

#include "ModuleHarness.h"

#include "invoicekit/client/CheckedDocuments.h"

#include "framework/LibraryBinding.h"
#include "framework/PickerlibInt.h"
#include "framework/ReportWindow.h"

#include "settings/FormSettings.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include "db/Package.h"
#include "db/Session.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

inline constexpr const char* kAllRights = "111111111";
inline constexpr const char* kNoForeignDeletes = "111011111";

// A folder of the test's temporary folder that belongs to this process alone, made when missing:
// the runs of a test on both servers go side by side and must not share files.
inline std::filesystem::path processFolder(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

class PayableActions : public moduletest::ModuleTest {
protected:
    // The names of the files below `dir`, sorted.
    static std::vector<std::string> filesIn(const std::filesystem::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        signInAs("OPERATOR");
    }
    // The invoice documents bound, finding their workbook below the program folder.
    void bindInvoiceDocuments() {
        std::filesystem::create_directory_symlink(
            std::filesystem::path(TESS_BIN_DIR) / "ReportTemplates", server_ / "ReportTemplates");
        invoicekit::Invoicekit().setFolder(TESS_BIN_DIR);
    }
    framework::ReportWindow* openAccounts(const char* mode = kAllRights) {
        framework::ReportWindow* w = openReports("Prepaybill.so", "Выставление счетов", mode);
        if (!w) return nullptr;
        for (const char* role : {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"})
            if (auto* box = w->findChild<QCheckBox*>(role); box && !box->isChecked()) box->click();
        return w;
    }
    // The window on its accounts page.
    framework::ReportWindow* accountsPage() {
        framework::ReportWindow* w = openAccounts();
        if (w) page(w, 2);
        return w;
    }
    static void page(QWidget* w, int index) {
        w->findChild<QTabWidget*>("pctrlObject")->setCurrentIndex(index);
    }
    static void trigger(QWidget* w, const char* action) {
        auto* a = w->findChild<QAction*>(action);
        ASSERT_TRUE(a) << action;

        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    // A new session of another login, as another workstation has it.
    std::unique_ptr<db::Session> otherSession() {
        auto s = std::make_unique<db::Session>();
        s->connect(as("ADMIN", schematest::kAdminPassword));
        return s;
    }
    static db::Package main(db::Session& s) {
        return db::Package(&s, nullptr, "pbl",
                           std::string(schematest::kSchema) + ".PCK_ZOLV_PBL_MAIN");
    }
    std::string committed(const std::string& sql) {
        auto s = otherSession();
        std::string out;
        const db::RowSet rows = s->fetch(sql);
        for (std::size_t i = 0; i < rows.size(); ++i)
            out += (i ? "," : "") + rows.row(i)[0].toString();
        return out;
    }
    // The row of the account of that number ("№"), of that author when one is named.
    int rowOf(QTableView* accounts, const char* number, const char* author = nullptr) {
        for (int row = 0; row < accounts->model()->rowCount(); ++row)
            if (gridText(accounts, row, "№") == number &&
                (!author || gridText(accounts, row, "Кто создал") == author))
                return row;
        ADD_FAILURE() << number;
        return 0;
    }
    // Chooses the row showing `caption` in the chooser that the click on `button` opens.
    void pickRow(QWidget* window, const char* button, const char* grid, const char* caption) {
        whenModal([this, grid, caption](QWidget* picker) {
            auto* view = picker->findChild<QTableView*>(grid);
            ASSERT_TRUE(view);
            const QAbstractItemModel* m = view->model();
            std::string seen;
            for (int row = 0; row < m->rowCount(); ++row)
                for (int col = 0; col < m->columnCount(); ++col) {
                    const QString cell = m->index(row, col).data().toString();
                    if (cell == caption) {
                        view->setCurrentIndex(m->index(row, col));
                        click(picker, "OkBtn");
                        return;
                    }
                    seen += cell.toStdString() + "|";
                }
            ADD_FAILURE() << caption << " not among " << seen;
            click(picker, "CancelBtn");
        });
        click(window, button);
    }
    void pickClient(QWidget* wizard, const char* caption) {
        pickRow(wizard, "btnClient", "DBGrid1", caption);
    }
    static std::string textOf(QWidget* w, const char* edit) {
        return w->findChild<QLineEdit*>(edit)->text().toStdString();
    }
    static void setText(QWidget* w, const char* edit, const char* value) {
        auto* e = w->findChild<QLineEdit*>(edit);
        ASSERT_TRUE(e) << edit;
        e->setText(QString::fromUtf8(value));
        emit e->editingFinished();
    }
    static void choose(QWidget* w, const char* radio) {
        auto* r = w->findChild<QRadioButton*>(radio);
        ASSERT_TRUE(r) << radio;
        r->click();
    }
    static void setPeriod(QWidget* w, core::DateTime begin, core::DateTime end) {
        auto* period = w->findChild<widgets::TScrollDateTime*>("sdtPeriod");
        ASSERT_TRUE(period);
        period->setBeginDate(begin);
        period->setEndDate(end);
    }
    std::string lastMessage() {
        return messages().messages.empty() ? std::string() : messages().messages.back().text;
    }
    static std::string text(const std::vector<core::MessageBoxRequest>& boxes) {
        std::string all;
        for (const auto& b : boxes) all += b.text + "\n";
        return all;
    }
};
