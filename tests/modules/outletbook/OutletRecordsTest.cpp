#include "OutletTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace outlettest;

const QString kPosCaption = "[ Эмитент, Филиал, №ТО ] Название";
const QString kServiceCaption = "[№ Услуги] Название";

// Addresses, the alternative-unit flag and the cancelled VAT are changed by the plain login
// OPERATOR with the rights the window is opened with.
class OutletRecords : public OutletTest {
protected:
    void SetUp() override {
        OutletTest::SetUp();
        signInAs("OPERATOR");
    }
    std::string text(const std::string& sql) { return session_.scalar(sql).toString(); }
    // The periods of cancelled VAT of a service at АЗС №1: "+" lasting, "-" ended, in order.
    std::string vatOf(int service) {
        const db::RowSet rows = session_.fetch(
            "SELECT RCHECK FROM V_POS_SRV_VAT WHERE EMITENT_ID = 1 AND FILIAL_ID = 1 AND POS_ID = "
            "1 "
            "AND SRV_ID = :S ORDER BY DATE_BEGIN",
            {{"S", service}});
        std::string marks;
        for (std::size_t r = 0; r < rows.size(); ++r) marks += rows.value(r, "RCHECK").toString();
        return marks;
    }
    void openVatOf(framework::ReportWindow* w, const char* pos) {
        select(grid(w, "DBGrid1"), kPosCaption, pos);
        click(w, "acShowPosVat");
    }
    void markService(QWidget* dialog, const char* caption) {
        QTableView* services = grid(dialog, "DBGrid1");
        const int row = rowOf(services, kServiceCaption, caption);
        ASSERT_GE(row, 0) << caption;
        mark(services, {row});
    }
};

// The editor's list replaces the addresses of the point of sale or of the group; OK without a
// change calls nothing.
TEST_F(OutletRecords, EditsTheAddressesOfAPointOfSaleAndAGroup) {
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    select(grid(w, "DBGrid1"), kPosCaption, "[0001,1,2]  АЗС №2");
    whenModal([](QWidget* d) {
        auto* list = d->findChild<QListWidget*>("lstEMail");
        ASSERT_EQ(list->count(), 1);
        list->setCurrentRow(0);
        d->findChild<QPushButton*>("btnDelete")->click();
        picture(d, "outletbook-email-editor.png");
        d->findChild<QPushButton*>("btnOK")->click();
    });
    messages().answers.push_back(true);  // delete the address
    click(w, "actEmailPOS");
    EXPECT_EQ(text("SELECT COALESCE(E_MAIL, '-') FROM POS WHERE ID_EMITENT = 1 AND ID_POS = 2"),
              "-");
    EXPECT_EQ(text("SELECT E_MAIL FROM POS WHERE ID_EMITENT = 1 AND ID_POS = 1"),
              "azs1@example.org");
    EXPECT_EQ(gridText(grid(w, "DBGrid1"), grid(w, "DBGrid1")->currentIndex().row(), "Эл. адрес"),
              "");

    refuse("POS", "UPDATE");
    whenModal([](QWidget* d) { d->findChild<QPushButton*>("btnOK")->click(); });
    click(w, "actEmailPOS");
    EXPECT_TRUE(messages().messages.empty()) << "an unchanged list calls nothing";

    tabs(w)->setCurrentIndex(1);
    select(grid(w, "DBGrid2"), "[№ Группы ТО] Название", "[1]  Свои АЗС");
    whenModal([](QWidget* d) {
        auto* list = d->findChild<QListWidget*>("lstEMail");
        ASSERT_EQ(list->count(), 1);
        list->setCurrentRow(0);
        d->findChild<QPushButton*>("btnDelete")->click();
        d->findChild<QPushButton*>("btnOK")->click();
    });
    messages().answers.push_back(true);
    click(w, "actEmailGroup");
    EXPECT_EQ(count("SELECT COUNT(*) FROM POS_GROUP_EMAIL WHERE ID_GROUP = 1"), 0);
}

// The flag switches on the marked points of sale the list shows, all of them or none, and the
// list stays on its point of sale.
TEST_F(OutletRecords, SwitchesTheFlagOfTheMarkedVisiblePointsAllOrNone) {
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    QTableView* pos = grid(w, "DBGrid1");
    click(w, "actUseAlternMes");
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages.front().text, "Не выделены ТО");
    for (const char* p : {"[0001,1,1]  АЗС №1", "[0001,1,2]  АЗС №2", "[0002,1,1]  АЗС №6"})
        mark(pos, {rowOf(pos, kPosCaption, p)});
    w->findChild<QRadioButton*>("rgEmitentPOSItem0")->click();  // own issuer: АЗС №6 hidden
    select(pos, kPosCaption, "[0001,2,4]  АЗС №4");
    messages().answers.push_back(true);
    click(w, "actUseAlternMes");
    EXPECT_EQ(count("SELECT SUM(ALT_UNIT) FROM POS"), 2);
    EXPECT_EQ(count("SELECT ALT_UNIT FROM POS WHERE ID_EMITENT = 1 AND ID_POS = 2"), 1);
    EXPECT_EQ(gridText(pos, pos->currentIndex().row(), kPosCaption), "[0001,2,4]  АЗС №4");
    EXPECT_EQ(gridText(pos, rowOf(pos, kPosCaption, "[0001,1,1]  АЗС №1"), "Альтер. ед. изм."),
              "1");

    refuse("POS", "UPDATE", "OLD.ID_POS = 2");
    messages().answers.push_back(true);
    click(w, "actUseAlternMes");
    EXPECT_EQ(count("SELECT SUM(ALT_UNIT) FROM POS"), 2) << "АЗС №2 refused, АЗС №1 kept";
}

// The user's own point of sale: a changed mark switches its service, an unchanged one does
// nothing; a refusal undoes them all and keeps the dialog open.
TEST_F(OutletRecords, SwitchesTheCancelledVatOfTheChangedMarks) {
    refuse("POS_SERVICE_VAT", "INSERT", "NEW.ID_SERVICE = 4");
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    whenModal([this](QWidget* d) {
        EXPECT_EQ(d->findChild<QLabel*>("TopPanel")->text(), "[0001,1,1]  АЗС №1");
        EXPECT_FALSE(d->findChild<QLabel*>("Panel2")->isVisible());
        markService(d, "[1] Деньги");
        markService(d, "[4] АИ-98");
        d->findChild<QPushButton*>("OkBtn")->click();
        EXPECT_TRUE(d->isVisible()) << "the refusal keeps the dialog open";
        markService(d, "[4] АИ-98");
        markService(d, "[3] АИ-95");
        markService(d, "[5] ДТ");
        markService(d, "[5] ДТ");
        picture(d, "outletbook-vat-dialog.png");
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    openVatOf(w, "[0001,1,1]  АЗС №1");
    EXPECT_EQ(vatOf(1), "-") << "the lasting cancellation ended";
    EXPECT_EQ(vatOf(3), "+");
    EXPECT_EQ(vatOf(4), "");
    EXPECT_EQ(vatOf(5), "") << "marked and unmarked again: no call";
    EXPECT_EQ(messages().messages.size(), 1u) << "the refusal";
}

// Another issuer's point of sale shows the marks read-only with the reason; OK changes nothing.
TEST_F(OutletRecords, ShowsAnotherIssuersVatReadOnly) {
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    whenModal([this](QWidget* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Panel2")->text(),
                  "Для ТО чужого эмитента изменение НДС запрещено");
        EXPECT_FALSE(d->findChild<QPushButton*>("actCheckAll")->isVisible());
        QTableView* services = grid(d, "DBGrid1");
        EXPECT_EQ(gridText(services, 0, "НДС отменен"), "-");
        mark(services, {0});
        EXPECT_EQ(gridText(services, 0, "НДС отменен"), "-") << "the space changes nothing";
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    openVatOf(w, "[0002,1,1]  АЗС №6");
    EXPECT_EQ(count("SELECT COUNT(*) FROM POS_SERVICE_VAT WHERE ID_EMITENT = 2"), 0);
}

// The history lists a service's periods, or says there are none; it writes nothing.
TEST_F(OutletRecords, ShowsTheHistoryOfAServicesVat) {
    auto* w = openOutlet();
    ASSERT_TRUE(w);
    int periods = -1;
    whenModal([this, &periods](QWidget* d) {
        QTableView* services = grid(d, "DBGrid1");
        services->setCurrentIndex(
            services->model()->index(rowOf(services, kServiceCaption, "[3] АИ-95"), 1));
        d->findChild<QPushButton*>("actHistory")->click();
        ASSERT_EQ(messages().messages.size(), 1u);
        EXPECT_EQ(messages().messages.front().text, "Нет данных");
        services->setCurrentIndex(
            services->model()->index(rowOf(services, kServiceCaption, "[2] АИ-92"), 1));
        whenModal([&periods](QWidget* history) {
            periods = history->findChild<QTableView*>("DBGrid1")->model()->rowCount();
            picture(history, "outletbook-vat-history.png");
            history->close();
        });
        d->findChild<QPushButton*>("actHistory")->click();
        d->findChild<QPushButton*>("CancelBtn")->click();
    });
    openVatOf(w, "[0001,1,1]  АЗС №1");
    EXPECT_EQ(periods, 1);
    EXPECT_EQ(vatOf(2), "-");
}

}  // namespace
