// The demonstration module's window of a report run's settings, opened as the launcher opens
// it on the seeded stand-in database and driven with keys and clicks.
#include "ModuleHarness.h"

#include "framework/ListWindow.h"

#include "widgets/FileDialogService.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TNumberEdit.h"
#include "widgets/TQMVEdit.h"
#include "widgets/TQSearch.h"
#include "widgets/TRButtonEdit.h"
#include "widgets/TRNumericEdit.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"

#include "core/DateTime.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

const char* kService = "Демонстрация: параметры отчетов";

class DemoSettings : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        widgets::FileDialogService::setInstance(&dialogs);
        widgets::TSettingsFrame::setPrinterSource([] {
            return widgets::PrinterChoice{true, {"Бухгалтерия", "Склад"}, 1};
        });
    }
    void TearDown() override {
        widgets::TSettingsFrame::setPrinterSource({});
        widgets::FileDialogService::setInstance(nullptr);
        ModuleTest::TearDown();
    }
    template <class Control>
    static Control* control(QWidget* window, const char* name) {
        auto* found = window->findChild<Control*>(name);
        if (!found) ADD_FAILURE() << "no control " << name;
        return found;
    }
    // Key presses of each character, Cyrillic ones too (QTest::keyClicks knows only ASCII).
    static void keys(QWidget* widget, const QString& text, Qt::KeyboardModifiers mods = {}) {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                mods);
    }
    // Types into the edit as a person does (everything selected first) and leaves it with Tab.
    static void type(QWidget* edit, const QString& text) {
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        keys(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // Clicks the grid's cell in the column of that title.
    static void clickCell(QTableView* grid, int row, const QString& title) {
        QAbstractItemModel* model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == title) {
                const QModelIndex index = model->index(row, c);
                grid->scrollTo(index);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(index).center());
                return;
            }
        ADD_FAILURE() << "no column " << title.toStdString();
    }

    widgets::ScriptedFileDialogService dialogs;
};

TEST_F(DemoSettings, AUserSetsUpARunWithEveryControl) {
    // A Russian desktop: the date selectors take its date and time formats.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct RestoreLocale {
        QLocale locale;
        ~RestoreLocale() { QLocale::setDefault(locale); }
    } restore{before};
    framework::ListWindow* window = openList("Demo.so", kService);
    ASSERT_TRUE(window);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QTableView* grid = window->grid();
    ASSERT_GT(grid->model()->rowCount(), 3);
    auto name = [&](int row) { return gridText(grid, row, "Наименование"); };

    // Alt + the first letter of a client's name opens the quick search under the grid, which
    // finds the client as the name is typed; Escape closes it and leaves the client current.
    const QString wanted = name(grid->model()->rowCount() - 1);
    clickCell(grid, 0, "Наименование");
    keys(grid, wanted.left(1), Qt::AltModifier);
    widgets::TQSearch* search = nullptr;
    for (widgets::TQSearch* s : window->FrmQSearch1()->searches())
        if (s->Grid() == grid) search = s;
    ASSERT_TRUE(search);
    ASSERT_TRUE(search->panelVisible());
    keys(search->searchBox(), wanted.mid(1));
    EXPECT_EQ(name(grid->currentIndex().row()), wanted);
    QTest::keyClick(search->searchBox(), Qt::Key_Escape);
    EXPECT_FALSE(search->panelVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(name(grid->currentIndex().row()), wanted);

    // The clients panel takes the names of the marked clients, the client panel the current
    // client; their delete buttons clear them.
    mark(grid, {0, 2});
    auto* clients = control<widgets::TEditPanel>(window, "ClientsPanel");
    ASSERT_TRUE(clients);
    EXPECT_EQ(clients->Caption(), "Клиенты");
    QTest::mouseClick(clients->ButtonAction(), Qt::LeftButton);
    EXPECT_EQ(clients->EditBox()->text(), name(0) + "; " + name(2));
    auto* client = control<widgets::TEditPanelEx>(window, "ClientPanel");
    ASSERT_TRUE(client);
    EXPECT_EQ(client->Caption(), "Клиент");
    clickCell(grid, 1, "Наименование");
    QTest::mouseClick(client->RunBtn(), Qt::LeftButton);
    EXPECT_EQ(client->EditBox()->text(), name(1));
    ASSERT_TRUE(client->DeleteBtn()->isVisible());
    QTest::mouseClick(client->DeleteBtn(), Qt::LeftButton);
    EXPECT_EQ(client->EditBox()->text(), "");

    // The number edits take the decimal comma of the Russian formats and drop letters; the
    // overdraft is rewritten as money when left; the copies are held to 1..99.
    auto* amount = control<widgets::TNumberEdit>(window, "AmountEdit");
    auto* overdraft = control<widgets::TQMVEdit>(window, "OverdraftEdit");
    auto* copies = control<widgets::TRNumericEdit>(window, "CopiesEdit");
    ASSERT_TRUE(amount && overdraft && copies);
    type(amount, "1234x,5");
    EXPECT_DOUBLE_EQ(amount->Value(), 1234.5);
    type(overdraft, "12,5р");
    EXPECT_EQ(overdraft->text(), "12,50");
    type(copies, "150");
    EXPECT_EQ(copies->IntValue(), 99);

    // The printer edit's button takes the printer chosen in the report settings.
    auto* printer = control<widgets::TRButtonEdit>(window, "PrinterEdit");
    ASSERT_TRUE(printer);
    QTest::mouseClick(printer->GetButton()->button(), Qt::LeftButton);
    EXPECT_EQ(printer->text(), "Склад");

    // The report folder is chosen through the folder dialog.
    auto* folder = control<widgets::TEditFolder>(window, "FolderPanel");
    ASSERT_TRUE(folder);
    dialogs.folders.push_back("/srv/otchety");
    QTest::mouseClick(folder->ButtonAction(), Qt::LeftButton);
    EXPECT_EQ(folder->GetDirectory(), "/srv/otchety/");
    EXPECT_EQ(dialogs.browses.size(), 1u);

    // The document date is today at midnight; the period starts as the month holding today
    // and a step of its scroll bar moves both ends by a month.
    auto* date = control<widgets::TDateTimeSelector>(window, "DocumentDate");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->DateTime().toIso(), core::DateTime::today().toIso());
    auto* period = control<widgets::TScrollDateTime>(window, "PeriodSelector");
    ASSERT_TRUE(period);
    const auto month = widgets::periodHolding(core::DateTime::today(), widgets::TPeriod::prMonth);
    EXPECT_EQ(period->BeginDate().toIso(), month.first.toIso());
    EXPECT_EQ(period->EndDate().toIso(), month.second.toIso());
    period->scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const auto next = widgets::periodHolding(month.second.addDays(1), widgets::TPeriod::prMonth);
    EXPECT_EQ(period->BeginDate().toIso(), next.first.toIso());
    EXPECT_EQ(period->EndDate().toIso(), next.second.toIso());

    // The report settings panel: the e-mail mode is chosen with its button; collapsed, the
    // panel keeps to one bar and the grid takes the room.
    auto* settings = control<widgets::TReportSettings>(window, "ReportSettings1");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->frame()->PrinterName(), "Склад");
    QRadioButton* byMail = nullptr;
    for (QRadioButton* b : settings->frame()->modeButtons())
        if (b->property("mode").toInt() == int(widgets::TRepMode::rmdByEmail)) byMail = b;
    ASSERT_TRUE(byMail);
    QTest::mouseClick(byMail, Qt::LeftButton);
    EXPECT_TRUE(settings->GetByEmailMode());
    picture(window, "demo-report-settings.png");

    const int gridHeight = grid->height();
    const int panelHeight = settings->height();
    QTest::mouseClick(settings->frame()->collapseButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(settings->ShortStyle());
    EXPECT_EQ(settings->height(), settings->ruledHeight());
    EXPECT_LT(settings->height(), panelHeight);
    EXPECT_GT(grid->height(), gridHeight);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    close(window);
}

// An amount is kept as typed or refused with the reason: never cut to the limit, never
// stripped of its sign.
TEST_F(DemoSettings, AnAmountThatDoesNotFitIsRefusedWithTheReason) {
    framework::ListWindow* window = openList("Demo.so", kService);
    ASSERT_TRUE(window);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    auto* amount = control<widgets::TNumberEdit>(window, "AmountEdit");
    auto* overdraft = control<widgets::TQMVEdit>(window, "OverdraftEdit");
    ASSERT_TRUE(amount && overdraft);
    const std::string range = "Значение должно находиться между 0,00 и 1000000000,00";
    struct Case {
        const char* typed;
        const char* message;  // empty: taken
        double value;
    };
    const Case cases[] = {
        {"12345678901234", range.c_str(), 0},
        {"-1500,5", range.c_str(), 0},
        {"1000000000", "", 1e9},
        {"1234,5", "", 1234.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages().messages.clear();
        type(amount, QString::fromUtf8(c.typed));
        if (*c.message) {
            ASSERT_EQ(messages().messages.size(), 1u);
            EXPECT_EQ(messages().messages[0].text, c.message);
            EXPECT_TRUE(amount->hasFocus()) << "the field keeps the focus until mended";
            EXPECT_DOUBLE_EQ(amount->Value(), 0) << "the stored amount stays, never cut to fit";
        } else {
            EXPECT_TRUE(messages().messages.empty());
            EXPECT_DOUBLE_EQ(amount->Value(), c.value);
        }
    }
    // An amount of money keeps its sign.
    messages().messages.clear();
    type(overdraft, "-1500,5");
    EXPECT_EQ(overdraft->text(), "-1500,50");
    EXPECT_TRUE(messages().messages.empty());
    close(window);
}

TEST_F(DemoSettings, EveryCaptionFollowsTheLanguage) {
    // The user started the program in English.
    textbank::SetStartupLanguage(textbank::kLangEnglish);
    framework::ListWindow* english = openList("Demo.so", kService);
    textbank::SetStartupLanguage(textbank::kLangRussian);
    ASSERT_TRUE(english);
    EXPECT_EQ(control<widgets::TEditPanel>(english, "ClientsPanel")->Caption(), "Clients");
    EXPECT_EQ(control<widgets::TEditPanelEx>(english, "ClientPanel")->Caption(), "Client");
    EXPECT_EQ(control<widgets::TEditFolder>(english, "FolderPanel")->Caption(), "Report folder");
    // Each field's caption is the label the form gave it.
    auto caption = [&](const char* field) {
        for (QLabel* label : english->findChildren<QLabel*>())
            if (label->buddy() && label->buddy()->objectName() == field)
                return label->text().toStdString();
        return "no caption of " + std::string(field);
    };
    EXPECT_EQ(caption("PeriodSelector"), "Period");
    EXPECT_EQ(caption("DocumentDate"), "Document date");
    EXPECT_EQ(caption("AmountEdit"), "Amount");
    EXPECT_EQ(caption("OverdraftEdit"), "Overdraft");
    EXPECT_EQ(caption("CopiesEdit"), "Copies");
    EXPECT_EQ(caption("PrinterEdit"), "Printer");
    close(english);
}

}  // namespace
