// The VAT invoice window driven as a person drives it, as a login holding only the rights of its
// menu item: the buyer sources and their filters, the number panels, the rights, the services
// option and the coupon boxes.

#include "GroupMarkerStandIn.h"
#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/QueryDataSet.h"
#include "framework/TMainBaseForm.h"

#include "settings/LocalSettings.h"
#include "settings/ZivSettings.h"

#include "db/Package.h"
#include "db/Session.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>

namespace {

class VatinvoiceWindow : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        framework::Dialogkit().setFolder(TESS_BIN_DIR);
        signInAs("OPERATOR");
    }
    framework::TMainBaseForm* openInvoices(const std::string& mode = {}) {
        return open("Vatinvoice.so", "Счет-фактура", mode);
    }
    template <class W>
    static W* child(QWidget* w, const char* name) {
        W* found = w->findChild<W*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static QTableView* shownGrid(QWidget* w) {
        auto* pages = child<QStackedWidget>(w, "PageControl2");
        return pages->currentWidget()->findChild<QTableView*>();
    }
    std::int64_t count(const std::string& sql) { return windowSession().scalar(sql).toInt64(); }
    std::int64_t nextInvoiceNumber() {
        db::Package bgl(&session_, nullptr, "bgl", std::string(schematest::kSchema) + ".BGLPACK");
        return bgl.execFunc("GET_FACTNUM").toInt64();
    }
};

TEST_F(VatinvoiceWindow, TheSourcesShowTheirListsUnderTheFilters) {
    auto* w = openInvoices();
    ASSERT_TRUE(w);
    auto* types = child<QGroupBox>(w, "gbFirmType");
    const char* typeBoxes[] = {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"};
    // Each case sets the boxes (in work, not in work, the three firm types) and compares the
    // clients list with the firms the login sees under the same rule.
    const struct {
        bool inWork, outOfWork;
        std::array<bool, 3> types;
        const char* where;
    } cases[] = {
        {true, false, {true, true, true}, "IN_WORK = 1"},
        {true, true, {true, true, true}, "1 = 1"},
        {false, true, {true, true, true}, "IN_WORK = 0"},
        {true, true, {true, false, true}, "CLIENTTYPE IN (0, 2)"},
        {true, false, {false, true, false}, "IN_WORK = 1 AND CLIENTTYPE = 1"},
        {true, true, {false, false, false}, "1 = 0"},
        {false, false, {true, true, true}, "1 = 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        auto set = [&](const char* name, bool on) {
            auto* box = child<QCheckBox>(w, name);
            if (box->isChecked() != on) box->click();
        };
        set("chkInWork", c.inWork);
        set("chkOutWork", c.outOfWork);
        for (std::size_t tag = 0; tag < 3; ++tag) set(typeBoxes[tag], c.types[tag]);
        const std::int64_t expected =
            count(std::string("SELECT COUNT(*) FROM V_BGLCLIENT WHERE WHO = 1 AND ") + c.where);
        EXPECT_EQ(shownGrid(w)->model()->rowCount(), expected);
    }
    EXPECT_TRUE(types->isVisible());
    child<QCheckBox>(w, "chkInWork")->click();
    picture(w, "vatinvoice-invoices.png");
    child<QCheckBox>(w, "chkInWork")->click();

    // Private persons: no firm types; the in-work boxes still hold (both off: nobody).
    child<QRadioButton>(w, "PersonBoxItem0")->click();
    EXPECT_FALSE(types->isVisible());
    EXPECT_EQ(shownGrid(w)->model()->rowCount(), 0);
    child<QCheckBox>(w, "chkInWork")->click();
    EXPECT_EQ(shownGrid(w)->model()->rowCount(),
              count("SELECT COUNT(*) FROM V_BGLCLIENT WHERE WHO = 0 AND IN_WORK = 1"));

    // Issuers: their own page under the in-work boxes.
    child<QRadioButton>(w, "PersonBoxItem2")->click();
    EXPECT_EQ(child<QStackedWidget>(w, "PageControl2")->currentIndex(), 1);
    EXPECT_EQ(shownGrid(w)->model()->rowCount(),
              count("SELECT COUNT(*) FROM V_EMITENT WHERE IN_WORK = 1"));

    // Issuer groups and client groups take no in-work filter; client groups by their status.
    child<QRadioButton>(w, "PersonBoxItem3")->click();
    EXPECT_FALSE(child<QCheckBox>(w, "chkInWork")->isVisible());
    EXPECT_EQ(shownGrid(w)->model()->rowCount(), count("SELECT COUNT(*) FROM V_EMITENTGROUP"));
    child<QRadioButton>(w, "PersonBoxItem4")->click();
    EXPECT_TRUE(child<QGroupBox>(w, "pnlStatus")->isVisible());
    EXPECT_EQ(shownGrid(w)->model()->rowCount(),
              count("SELECT COUNT(*) FROM V_GROUP WHERE WHO = 1"));
    child<QRadioButton>(w, "rbtPrivate")->click();
    EXPECT_EQ(shownGrid(w)->model()->rowCount(),
              count("SELECT COUNT(*) FROM V_GROUP WHERE WHO = 0"));
}

// The group button marks the clients of the client groups picked, of the kind the list shows:
// firms, then private persons.
TEST_F(VatinvoiceWindow, TheGroupButtonMarksTheClientsOfTheGroupsPicked) {
    auto* w = openInvoices();
    ASSERT_TRUE(w);
    GroupMarkerStandIn marker({3});
    click(w, "acUnchkAllBtn");
    click(w, "acGetSelClientByGroup");
    EXPECT_EQ(GroupMarkerStandIn::marked(*w->OraQuery1()), std::vector<std::int64_t>{3});
    child<QRadioButton>(w, "PersonBoxItem0")->click();
    click(w, "acGetSelClientByGroup");
    EXPECT_EQ(marker.kinds, (std::vector<int>{1, 0}));
}

TEST_F(VatinvoiceWindow, ANumberIsTypedWrittenOrRefused) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    local.SetUsePrefix(true);
    local.SetPrefix("AB");
    local.SetUseSuffics(true);
    local.SetSuffics("CD");
    auto* w = openInvoices();
    ASSERT_TRUE(w);
    auto* panel = child<QPushButton>(w, "pnlFactNum");
    EXPECT_EQ(child<QLineEdit>(w, "edPrefix")->text(), "AB");
    EXPECT_EQ(child<QLineEdit>(w, "edSuffix")->text(), "CD");
    const std::int64_t before = nextInvoiceNumber();
    EXPECT_EQ(panel->text().toLongLong(), before);
    // Each entry in turn: what the panel shows, the counter's next number and the message.
    const struct {
        const char* entry;
        const char* panel;
        std::int64_t counter;  // 0: as before the test
        const char* message;
    } cases[] = {
        {"12/1", "12/1", 0, "Этот номер получит следующий счет-фактура; в базе номер не меняется"},
        {"15", "15", 15, ""},
        {"0", "15", 15, "Неверный номер счета-фактуры \"0\""},
        {"12a", "15", 15, "Ошибка ввода значения"},
        {"12345678901234567", "15", 15, "Длина номера не более 20 символов"},
        {"1234567890123456", "15", 15, "Ошибка ввода значения"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        messages().messages.clear();
        messages().inputAnswers.push_back(std::string(c.entry));
        panel->click();
        EXPECT_EQ(panel->text().toStdString(), c.panel);
        EXPECT_EQ(nextInvoiceNumber(), c.counter ? c.counter : before);
        EXPECT_EQ(messages().messages.empty() ? std::string() : messages().messages[0].text,
                  c.message);
    }
    ASSERT_FALSE(messages().inputs.empty());
    EXPECT_EQ(messages().inputs.back().caption, "Новый номер счета-фактуры");
    // A cancelled dialog changes nothing.
    messages().inputAnswers.push_back(std::nullopt);
    panel->click();
    EXPECT_EQ(panel->text().toStdString(), "15");
}

TEST_F(VatinvoiceWindow, RightsSwitchTheCreateButtonAndTheNumbers) {
    // The access string: its first flag, then create, delete, payment date, numbers.
    const struct {
        const char* mode;
        bool createInCreateMode, numbers;
    } cases[] = {{"11111", true, true}, {"10111", false, true}, {"11110", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto* w = openInvoices(c.mode);
        ASSERT_TRUE(w);
        auto* create = child<QPushButton>(w, "FactBtn");
        EXPECT_EQ(create->isEnabled(), c.createInCreateMode);
        EXPECT_EQ(create->text().toStdString(), "Сформировать С.Ф.");
        EXPECT_EQ(child<QPushButton>(w, "pnlFactNum")->isEnabled(), c.numbers);
        child<QRadioButton>(w, "rbtnInvoiceReview")->click();
        EXPECT_TRUE(create->isEnabled());
        EXPECT_EQ(create->text().toStdString(), "Просмотреть С.Ф.");
        close(w);
    }
}

TEST_F(VatinvoiceWindow, TheServicesOptionSetsTheSessionsSchemeAndIsKept) {
    {
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        settings::ZivSettings(local.zivIniFile()).setServiceTypeOC(2);
    }
    auto* w = openInvoices();
    ASSERT_TRUE(w);
    auto scheme = [this] {
        return windowSession()
            .scalar("SELECT VALUE FROM X$BGLPACK_VALUE WHERE NAME = 'USE_SCHEM'")
            .toString();
    };
    EXPECT_TRUE(child<QRadioButton>(w, "rgrpSellingTypeItem2")->isChecked());
    EXPECT_EQ(scheme(), "OVERLINE");
    child<QRadioButton>(w, "rgrpSellingTypeItem1")->click();
    EXPECT_EQ(scheme(), "LINE");
    // The stand-in keeps no coupons: their sales-book types stay hidden.
    for (const char* name : {"chkFltrInvoiceType3", "chkFltrInvoiceType4", "chkFltrInvoiceType5"})
        EXPECT_TRUE(child<QCheckBox>(w, name)->isHidden()) << name;
    close(w);
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    EXPECT_EQ(settings::ZivSettings(local.zivIniFile()).serviceTypeOC(), 1);
}

}  // namespace
