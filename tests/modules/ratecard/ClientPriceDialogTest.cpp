/*
 * Drives the client price dialog of the Ratecard module as a user would, by clicks and key
 * presses, and reads the answers back from its widgets. SetUp adds rules to the seeded tariff
 * before the sign-in; each test then hands inDialog a body that runs while the dialog is open.
 * Inside a body, pickRow has to come before choose, because it arranges the answer to the picker
 * that choose opens. The tests cover the computed price, the refusal of bad input and the keys the
 * price field takes.
 */
#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TMainBaseForm.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"

#include "core/DateTime.h"
#include "db/Session.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

namespace {

using core::DateTime;
using Dialog = framework::TDlgBaseForm;

// The seed's tariff 1 "Цены партнёров" with one period; here its section "Соседи" (the point
// (2,1,1)) gets a fixed price of 50 for service 2, and a period from 01.01.2030 a discount of
// 10 percent on everything.
class ClientPriceDialog : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // FP makes 50 the answer itself, so the price typed in the dialog has no effect on it.
        session_.execute(
            "INSERT INTO PL_RULE (ID, ID_SECTION, ID_SERVICE, ID_EMITENT, ID_FILIAL, ID_POS, "
            "TYPE_VAL, VALUE) VALUES (10, 1, 2, 2, 1, 1, 'FP', 50)");
        // Dates before 2030 stay with the seed's period, so one tariff gives two different answers
        // for the same point and service.
        session_.execute("INSERT INTO PL_PERIOD (ID, ID_PRICE_LIST, START_DATE) VALUES (9, 1, :D)",
                         {{"D", DateTime::fromDate(2030, 1, 1)}});
        session_.execute("INSERT INTO PL_SECTION (ID, ID_PERIOD, NAME) VALUES (9, 9, 'Все')");
        session_.execute("INSERT INTO PL_SECTION_ISSUER (ID_SECTION, ID_EMITENT) VALUES (9, 2)");
        // No service and no point are given, so the rule covers everything in section 9, which
        // point (2,1,1) reaches through issuer 2. Type P is a signed percentage: -10 turns 10 into
        // 9,00.
        session_.execute(
            "INSERT INTO PL_RULE (ID, ID_SECTION, TYPE_VAL, VALUE) VALUES (11, 9, 'P', -10)");
        if (session_.inTransaction()) session_.commit();
        signInAs("OPERATOR");
    }

    // The dialog for tariff 1, driven by `body` while it is open.
    void inDialog(std::function<void(Dialog&)> body) {
        framework::TMainBaseForm* w = open("Ratecard.so", "Тарифы цен клиентов (ОЦ)", "111");
        ASSERT_TRUE(w);
        bool shown = false;
        // The handler is set before the click below, since a modal dialog runs its own event loop
        // and the click may not return until it is closed.
        whenModal([&](QWidget* modal) {
            auto* d = dynamic_cast<Dialog*>(modal);
            shown = d && d->objectName() == "TFormDefineClientPrice";
            if (shown) body(*d);
            // The body may already have closed the dialog; one still open is confirmed here so
            // that the test can go on to close the window.
            if (modal->isVisible()) QTest::mouseClick(d->OkBtn(), Qt::LeftButton);
        });
        QTest::mouseClick(w->findChild<QAbstractButton*>("acClientPriceBtn"), Qt::LeftButton);
        // Stays false when no modal window came up or when it was a different one, so a body that
        // never ran cannot pass unnoticed.
        EXPECT_TRUE(shown);
        close(w);
    }
    // A single picker: the row, then OK.
    void pickRow(int row) {
        // The row is captured by value because the handler runs after pickRow has returned.
        whenModal([row](QWidget* modal) {
            auto* d = dynamic_cast<Dialog*>(modal);
            ASSERT_TRUE(d);
            QTableView* list = d->findChild<QTableView*>("DBGrid1");
            list->setCurrentIndex(list->model()->index(row, 0));
            QTest::mouseClick(d->OkBtn(), Qt::LeftButton);
        });
    }
    static void choose(Dialog& d, const char* panel) {
        QTest::mouseClick(d.findChild<widgets::TEditPanel*>(panel)->ButtonAction(), Qt::LeftButton);
    }
    static void determine(Dialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("btnDetermine"), Qt::LeftButton);
    }
    static QString result(Dialog& d) { return d.findChild<QLabel*>("Panel2")->text(); }
};

TEST_F(ClientPriceDialog, AnswersRepeatedQuestionsAndWritesNothing) {
    inDialog([&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Определение цены клиента");
        // Rows count from 0, so the texts checked after each choice also prove that the row held
        // the intended point or service.
        pickRow(5);  // (2,1,1) "АЗС №6"
        choose(d, "EditPanelPOS");
        EXPECT_EQ(d.findChild<widgets::TEditPanel*>("EditPanelPOS")->EditBox()->text(),
                  "[2, 1, 1] АЗС №6");
        pickRow(1);  // service 2
        choose(d, "EditPanelService");
        EXPECT_EQ(d.findChild<widgets::TEditPanel*>("EditPanelService")->EditBox()->text(),
                  "[2] АИ-92");
        auto* price = d.findChild<QLineEdit*>("EditPRICE");
        auto* moment = d.findChild<widgets::TDateTimeSelector*>("DateTimeSelector1");
        struct Case {
            DateTime when;
            const char* price;
            const char* expected;
        };
        // The first date falls under the fixed price, so 47,13 is answered with 50,00. In 2030 the
        // discount applies: 47,13 * 0,9 = 42,417, shown as 42,42. The third case changes just the
        // price, showing that an open dialog recomputes from its current fields.
        for (const Case& c : {Case{DateTime::fromDate(2029, 6, 1), "47,13", "50,00"},
                              Case{DateTime::fromDate(2030, 6, 1), "47,13", "42,42"},
                              Case{DateTime::fromDate(2030, 6, 1), "10", "9,00"}}) {
            moment->setDateTime(c.when);
            price->setText(c.price);
            determine(d);
            EXPECT_EQ(result(d), c.expected) << c.price;
        }
        picture(&d, "ratecard-client-price.png");
    });
    EXPECT_TRUE(messages().messages.empty());
    // The two rules are the ones SetUp inserted, so asking for prices has neither added nor
    // removed a rule.
    EXPECT_EQ(windowSession().scalar("SELECT COUNT(*) FROM PL_RULE").toInt64(), 2);
}

TEST_F(ClientPriceDialog, APriceThatIsNoNumberIsResetBeforeAnythingElse) {
    inDialog([&](Dialog& d) {
        auto* price = d.findChild<QLineEdit*>("EditPRICE");
        // setText puts the letters in without key presses; typed letters would be dropped, as the
        // last test shows with "-7a".
        price->setText("abc");
        determine(d);
        EXPECT_EQ(price->text(), "0,00");
        EXPECT_TRUE(messages().messages.empty()) << "nothing else happens";
        // With neither choice made only the point of sale is asked for.
        determine(d);
        // The reset 0,00 now counts as a number, so this second click gets as far as the check of
        // the choices. One message, although the service is missing too, shows that the check
        // stops at the first gap.
        ASSERT_EQ(messages().messages.size(), 1u);
        EXPECT_EQ(messages().messages.back().text, "Не выбраны ТО");
        EXPECT_EQ(result(d), "");
    });
}

// Typed keys: digits, one separator (not first), at most two decimals.
TEST_F(ClientPriceDialog, ThePriceTakesAPlainNumberWithTwoDecimals) {
    inDialog([&](Dialog& d) {
        auto* price = d.findChild<QLineEdit*>("EditPRICE");
        struct Case {
            const char* typed;
            const char* shown;
        };
        // A typed point appears as a comma. In "12.345" the 5 would be a third decimal and is
        // dropped; in "1,2.3" the second separator is dropped but the 3 still fits as the second
        // decimal.
        for (const Case& c :
             {Case{"12.345", "12,34"}, Case{",5", "5"}, Case{"1,2.3", "1,23"}, Case{"-7a", "7"}}) {
            price->clear();
            price->setFocus();
            QTest::keyClicks(price, c.typed);
            EXPECT_EQ(price->text(), c.shown) << c.typed;
        }
        // A digit before the separator is taken even with two decimals behind it.
        price->setText("1,23");
        // setText leaves the cursor at the end, where the 9 would be a third decimal and be
        // refused.
        price->setCursorPosition(0);
        QTest::keyClicks(price, "9");
        EXPECT_EQ(price->text(), "91,23");
    });
}

}  // namespace
