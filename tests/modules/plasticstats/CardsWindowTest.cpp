#include "CardParamPages.h"
#include "CardReportTable.h"
#include "CardsTestSupport.h"

#include "ModalReader.h"
#include "PickerDriver.h"
#include "RecordedReports.h"

#include "framework/QueryDataSet.h"
#include "framework/TFilesForEMail.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TReportSettings.h"

#include "settings/FormSettings.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>
#include <map>

namespace {

using namespace plasticstatstest;
using plasticstats::kCardReports;

class CardsWindow : public CardsTest {};

// Every report is listed for a user with every right; each row shows its own page and the
// period only where it covers one.
TEST_F(CardsWindow, ListsTheThirtyReportsEachWithItsPageAndPeriod) {
    auto* w = openCards();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->RepItemBox()->count(), plasticstats::kReportRows);
    w->MainPageControl()->setCurrentIndex(1);
    for (int row = 0; row < plasticstats::kReportRows; ++row) {
        const auto& r = kCardReports[std::size_t(row)];
        const int entry = entryOf(w, QString::fromUtf8(r.caption));
        ASSERT_EQ(entry, row) << r.caption;
        w->RepItemBox()->setCurrentRow(entry);
        EXPECT_EQ(w->ParamPageControl()->currentIndex(), r.page) << row;
        EXPECT_EQ(!w->Panel5()->isHidden(), r.period) << row;
    }
    picture(w, "plasticstats-reports.png");
    // The pages of the acts and the envelopes, each as its report shows it.
    tabs(w)->setCurrentIndex(1);
    w->MainPageControl()->setCurrentIndex(1);
    const std::pair<int, const char*> pages[] = {{9, "plasticstats-act2-page.png"},
                                                 {13, "plasticstats-act6-page.png"},
                                                 {29, "plasticstats-act7-page.png"},
                                                 {24, "plasticstats-pin-envelopes-page.png"}};
    for (const auto& [row, file] : pages) {
        w->RepItemBox()->setCurrentRow(row);
        EXPECT_EQ(w->ParamPageControl()->currentIndex(), kCardReports[std::size_t(row)].page);
        picture(w, file);
    }
}

// PIN envelopes need PIN_VIEW; the online reports, the online page and the card-type box need
// an online system; act 6 is offered only on the clients tab.
TEST_F(CardsWindow, OffersReportsByPinViewOnlineSystemAndTab) {
    {
        auto* w = openCards();
        ASSERT_TRUE(w);
        EXPECT_TRUE(entryEnabled(w, "PIN - конверты"));
        EXPECT_TRUE(entryEnabled(w, "Online-параметры"));
        EXPECT_FALSE(entryEnabled(w, "Акт приема-сдачи смарт-карт-6")) << "cards tab";
        tabs(w)->setCurrentIndex(1);
        EXPECT_TRUE(entryEnabled(w, "Акт приема-сдачи смарт-карт-6")) << "clients tab";
        picture(w, "plasticstats-clients.png");
        tabs(w)->setCurrentIndex(2);
        EXPECT_FALSE(entryEnabled(w, "Акт приема-сдачи смарт-карт-6")) << "groups tab";
        EXPECT_FALSE(w->findChild<QWidget*>("rgOnlineTrnType3")->isHidden());
        close(w);
    }
    session_.execute("UPDATE PARAM SET VALUE = '0' WHERE NAME IN ('PIN_VIEW', 'USE_ONLINE')");
    if (session_.inTransaction()) session_.commit();
    auto* w = openCards();
    ASSERT_TRUE(w);
    EXPECT_FALSE(entryEnabled(w, "PIN - конверты"));
    EXPECT_FALSE(entryEnabled(w, "Online-параметры"));
    EXPECT_FALSE(entryEnabled(w, "Параметры карт"));
    EXPECT_TRUE(entryEnabled(w, "Оборот по услугам"));
    EXPECT_TRUE(w->findChild<QWidget*>("gbOnlineCardType")->isHidden());
    for (const char* group :
         {"rgOnlineTrn1", "rgOnlineTrnType2", "rgOnlineTrnType3", "rgOnlineTrnType4"})
        EXPECT_TRUE(w->findChild<QWidget*>(group)->isHidden()) << group;
}

// The client-type, firm-type and online-type boxes narrow the cards tab; the groups tab
// follows the marks on its groups only.
TEST_F(CardsWindow, FiltersTheListsByClientTypeOnlineTypeAndMarks) {
    auto* w = openCards();
    ASSERT_TRUE(w);
    QTableView* cards = grid(w, "DBGrid1");
    const int all = cards->model()->rowCount();
    ASSERT_GE(rowOf(cards, "Гр. номер карты", kCardA), 0);
    picture(w, "plasticstats-cards.png");
    w->findChild<QCheckBox*>("chkOnlineTypeF")->click();
    EXPECT_GE(rowOf(cards, "Гр. номер карты", kCardB), 0);
    EXPECT_EQ(rowOf(cards, "Гр. номер карты", kCardA), -1) << "type A is not ticked";
    w->findChild<QCheckBox*>("chkOnlineTypeA")->click();
    EXPECT_GE(rowOf(cards, "Гр. номер карты", kCardA), 0);
    w->findChild<QCheckBox*>("chkOnlineTypeF")->click();
    w->findChild<QCheckBox*>("chkOnlineTypeA")->click();
    EXPECT_EQ(cards->model()->rowCount(), all) << "no type ticked: no condition";
    // Private persons: the fixture's firm goes.
    w->findChild<QRadioButton*>("boxWhoItem1")->click();
    EXPECT_EQ(rowOf(cards, "Гр. номер карты", kCardA), -1);
    EXPECT_TRUE(w->findChild<QWidget*>("gbFirmType")->isHidden());
    // Firms with no firm type ticked: none of them.
    w->findChild<QRadioButton*>("boxWhoItem0")->click();
    EXPECT_GE(rowOf(cards, "Гр. номер карты", kCardA), 0);
    w->findChild<QCheckBox*>("chkCTClient")->click();
    EXPECT_EQ(cards->model()->rowCount(), 0);
    w->findChild<QRadioButton*>("boxWhoItem2")->click();
    w->findChild<QCheckBox*>("chkCTClient")->click();
    // Marked groups only: the cards of a marked group are all shown.
    tabs(w)->setCurrentIndex(2);
    QTableView* groups = grid(w, "DBGridCARD_GROUP");
    const int plastic = rowOf(groups, "Номер группы", "901");
    ASSERT_GE(plastic, 0);
    mark(groups, {plastic});
    w->findChild<QRadioButton*>("SelectionItem0")->click();
    EXPECT_EQ(groups->model()->rowCount(), 1);
    EXPECT_EQ(grid(w, "DBGridCARD_GROUP_ITEM")->model()->rowCount(), 2);
    EXPECT_TRUE(w->findChild<QWidget*>("boxWho")->isHidden());
    EXPECT_TRUE(w->findChild<QWidget*>("chkDivideGroupCard")->isEnabled());
    picture(w, "plasticstats-groups.png");
}

// The issuer's employee who signs act 6 is the signed-in user at first and is chosen in the
// staff picker: the panel shows the name and the read-only position beside it the employee's
// post; its delete button leaves no one chosen and no post.
TEST_F(CardsWindow, TheActSignerIsChosenInTheStaffPicker) {
    session_.execute("UPDATE EMPLOYEE SET POST = 'Старший кассир' WHERE F_I_O = 'Кассир К.К.'");
    const std::string operatorOf = "(SELECT ID_CHELOVEKA FROM SYSUSER WHERE LOGIN = 'OPERATOR')";
    session_.execute("UPDATE EMPLOYEE SET POST = 'Оператор ОЦ' WHERE ID_CHELOVEKA = " + operatorOf);
    const std::string me =
        session_.scalar("SELECT F_I_O FROM EMPLOYEE WHERE ID_CHELOVEKA = " + operatorOf).toString();
    session_.commit();
    signInAs("OPERATOR");
    auto* w = openCards();
    ASSERT_TRUE(w);
    auto* panel = w->findChild<widgets::TEditPanel*>("edpnlAct6EmployeeName");
    ASSERT_TRUE(panel);
    auto* post = w->findChild<QLineEdit*>("edAct6EmitentPosition");
    ASSERT_TRUE(post);
    EXPECT_TRUE(post->isReadOnly());
    EXPECT_EQ(panel->EditBox()->text().toStdString(), me);
    EXPECT_EQ(post->text(), "Оператор ОЦ");
    pickertest::whenShown("TfrmSelectEmployee", [](QWidget& picker) {
        const std::vector<std::string> names = pickertest::column(picker, "F_I_O");
        const auto at = std::find(names.begin(), names.end(), "Кассир К.К.");
        ASSERT_NE(at, names.end());
        auto& grid = pickertest::child<QTableView>(picker, "DBGrid1");
        grid.setCurrentIndex(grid.model()->index(int(at - names.begin()), 0));
        emit grid.doubleClicked(grid.currentIndex());
    });
    panel->ButtonAction()->click();
    EXPECT_EQ(panel->EditBox()->text(), "Кассир К.К.");
    EXPECT_EQ(post->text(), "Старший кассир");
    panel->ButtonDelete()->click();
    EXPECT_TRUE(panel->EditBox()->isEmptyText());
    EXPECT_TRUE(post->text().isEmpty());
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// The pages' kept texts, the proxy's date and the firm-type boxes come back in the next session
// under the module's keys, a text of several lines on one line (character 27 for each break);
// the client signatories of the other acts are not kept. Never saved, an issuer signatory is the
// session's user; a blank system name comes back as "Vintra Plus".
TEST_F(CardsWindow, PageSettingsComeBackInTheNextSession) {
    const std::string section = std::string(schematest::kSchema) + "/Plasticstats.so/Settings";
    auto stored = [&](const char* key) {
        return settings::FormSettings(server_ / "ComFormGFG.INI", "Plasticstats.so")
            .file()
            .readString(section, key, "never");
    };
    auto* w = openCards();
    ASSERT_TRUE(w);
    auto edit = [&](const char* name) { return w->findChild<QLineEdit*>(name); };
    EXPECT_EQ(edit("edAct1EmitentName")->text().toStdString(), windowSession().user());
    EXPECT_EQ(edit("edSystemName")->text(), "Vintra Plus");
    EXPECT_FALSE(w->findChild<QPlainTextEdit*>("memComment2")->toPlainText().isEmpty())
        << "the act's preamble";
    edit("edSystemName")->setText("  ");
    w->findChild<QPlainTextEdit*>("memComment2")->setPlainText("Первая\nВторая");
    w->findChild<QDoubleSpinBox*>("nedCartPrice")->setValue(150.5);
    edit("edProxiNum")->setText("12");
    w->findChild<widgets::TDateTimeSelector*>("dtpProxiDate")
        ->setDate(core::DateTime::fromDate(2024, 3, 5));
    edit("edAct7EmitentName")->setText("Петров П.П.");
    edit("edAct1ClientName")->setText("Сидоров С.С.");
    w->findChild<QCheckBox*>("chkCTBuyer")->setChecked(true);
    close(w);
    const std::pair<const char*, const char*> keys[] = {
        {"uPlasticstats/edSystemName.Text", "  "},
        {"uPlasticstats/memComment2", "Первая\x1bВторая"},
        {"uPlasticstats/nedCartPrice.Value", "150.5"},
        {"uPlasticstats/edProxiNum", "12"},
        {"uPlasticstats/dtpProxiDate", "05.03.2024"},
        {"uPlasticstats/edActsEmitentName7", "Петров П.П."},
        {"uPlasticstats/edAct1ClientName", "never"},
        {"Cards/gbFirmType.chkCTBuyer", "True"}};
    for (auto [key, value] : keys) EXPECT_EQ(stored(key), value) << key;

    w = openCards();
    ASSERT_TRUE(w);
    EXPECT_EQ(edit("edSystemName")->text(), "Vintra Plus");
    EXPECT_EQ(w->findChild<QPlainTextEdit*>("memComment2")->toPlainText(), "Первая\nВторая");
    EXPECT_EQ(w->findChild<QDoubleSpinBox*>("nedCartPrice")->value(), 150.5);
    EXPECT_EQ(edit("edProxiNum")->text(), "12");
    EXPECT_EQ(w->findChild<widgets::TDateTimeSelector*>("dtpProxiDate")->DateTime().datePart(),
              core::DateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(edit("edAct7EmitentName")->text(), "Петров П.П.");
    EXPECT_TRUE(edit("edAct1ClientName")->text().isEmpty());
    EXPECT_TRUE(w->findChild<QCheckBox*>("chkCTBuyer")->isChecked());
    close(w);
}

// Each check box that enables controls of its page enables them exactly while it is ticked.
TEST_F(CardsWindow, ControlsFollowTheBoxesThatEnableThem) {
    auto* w = openCards();
    ASSERT_TRUE(w);
    for (const plasticstats::EnableRule& rule : plasticstats::kEnableRules) {
        auto* box = w->findChild<QCheckBox*>(rule.trigger);
        ASSERT_TRUE(box) << rule.trigger;
        for (bool on : {true, false, true}) {
            box->setChecked(on);
            for (const char* target : rule.targets) {
                auto* control = w->findChild<QWidget*>(target);
                ASSERT_TRUE(control) << target;
                EXPECT_EQ(control->isEnabled(), on) << rule.trigger << " " << target;
            }
        }
    }
    close(w);
}

// The options that depend on others, clicked as a person clicks them (a disabled box does not
// take the click): the card limits carry the inactive services' limits, the purses their
// parameters, a card limit the limit's size; the client's total of remainders the remainders.
TEST_F(CardsWindow, DependentOptionsFollowTheirBoxes) {
    auto* w = openCards();
    ASSERT_TRUE(w);
    auto box = [&](const char* name) { return w->findChild<QCheckBox*>(name); };
    auto state = [&](const char* name) {
        QCheckBox* b = box(name);
        return std::string(b->isChecked() ? "on" : "off") + (b->isEnabled() ? "" : " disabled");
    };
    EXPECT_EQ(state("chkShowInactiveSrv"), "on");
    EXPECT_EQ(state("chkShowLimitOnlySrv"), "off");
    box("chkShowLimitOnlySrv")->click();
    box("chkShowLimitCard")->click();
    EXPECT_EQ(state("chkShowInactiveSrv"), "off disabled");
    EXPECT_EQ(state("chkShowLimitOnlySrv"), "off disabled");
    box("chkShowInactiveSrv")->click();
    EXPECT_EQ(state("chkShowInactiveSrv"), "off disabled");
    box("chkShowLimitCard")->click();
    EXPECT_EQ(state("chkShowInactiveSrv"), "on");
    EXPECT_EQ(state("chkShowLimitOnlySrv"), "off") << "the services' limits stay off";

    const char* purse[] = {"chkBalance", "chkOverdraft", "chkLimitType"};
    EXPECT_EQ(state("chkLimitSize"), "on disabled") << "a card limit prints the limit's size";
    box("chkLimitForSumm")->click();
    EXPECT_EQ(state("chkLimitSize"), "on disabled");
    box("chkLimitForDebet")->click();
    EXPECT_EQ(state("chkLimitSize"), "on");
    box("chkLimitSize")->click();
    EXPECT_EQ(state("chkLimitSize"), "off");
    box("chkEK")->click();
    for (const char* name : purse) EXPECT_EQ(state(name), "off disabled") << name;
    EXPECT_EQ(state("chkLimitSize"), "off disabled");
    box("chkEK")->click();
    for (const char* name : purse) EXPECT_EQ(state(name), "on") << name;
    EXPECT_EQ(state("chkLimitSize"), "off");
    box("chkLimitSize")->click();
    box("chkEK")->click();
    EXPECT_EQ(state("chkLimitSize"), "off disabled") << "no purses and no card limit";
    box("chkLimitForSumm")->click();
    EXPECT_EQ(state("chkLimitSize"), "on disabled");

    box("chkShowRemainder")->click();
    EXPECT_EQ(state("chkShowRemainder"), "on");
    box("chkShowRemainder")->click();
    box("chkShowTotalRemainder")->click();
    EXPECT_EQ(state("chkShowRemainder"), "on disabled");
    box("chkShowTotalRemainder")->click();
    EXPECT_EQ(state("chkShowRemainder"), "on");
    close(w);
}

// The acts' dates start at the server's date; moving to a client with a contact person puts
// the person into act 6's client signatory, a client without one leaves it as it is.
TEST_F(CardsWindow, ActDatesFromTheServerAndTheClientsContactSignsActSix) {
    windowSession().setStateValue(
        "CLOCK", core::Variant(core::DateTime::fromDateTime(2024, 3, 15, 10, 0, 0)));
    session_.execute("UPDATE CLIENT SET CONTACT_FACE = NULL");
    session_.execute("UPDATE CLIENT SET CONTACT_FACE = 'Кузнецов К.К.' WHERE ID = 900 AND WHO = 1");
    session_.commit();
    auto* w = openCards();
    ASSERT_TRUE(w);
    for (const char* name :
         {"dtpDateOfReport", "dtpLetterDate", "dtpDateAct", "dtpDateWarrant", "dtpDateOfReport2",
          "dtpPactDate", "dtpSentryWarrantDate", "dtpLetterDate2"})
        EXPECT_EQ(w->findChild<widgets::TDateTimeSelector*>(name)->DateTime().datePart(),
                  core::DateTime::fromDate(2024, 3, 15))
            << name;
    tabs(w)->setCurrentIndex(1);
    QTableView* clients = grid(w, "DBGridClients");
    const QString title = "[№ Клиента] Название";
    auto* signer = w->findChild<QLineEdit*>("edAct6ClientName");
    auto clickRow = [&](int row) {
        const QModelIndex index = clients->model()->index(row, 1);
        clients->scrollTo(index);
        QTest::mouseClick(clients->viewport(), Qt::LeftButton, {},
                          clients->visualRect(index).center());
    };
    const int client = rowOf(clients, title, "[900] ООО Пластик");
    ASSERT_GE(client, 0);
    const int other = client == 0 ? 1 : 0;
    clickRow(other);
    signer->setText("Иной И.И.");
    clickRow(client);
    EXPECT_EQ(signer->text(), "Кузнецов К.К.");
    signer->setText("Иной И.И.");
    clickRow(other);
    EXPECT_EQ(signer->text(), "Иной И.И.") << "a client without a contact person";
    close(w);
}

// A report in a role the user is not in is left out of the catalogue; every other report keeps
// its own page and period.
TEST_F(CardsWindow, TheCatalogueFollowsTheReportRights) {
    session_.execute("INSERT INTO REPORT_ROLE (ID, NAME) VALUES (9, 'Отчеты для избранных')");
    session_.execute("INSERT INTO REPORT_ROLE_ITEM (ID_ROLE, RGUID) VALUES (9, :G)",
                     {{"G", std::string(kCardReports[2].guid)}});
    session_.commit();
    signInAs("OPERATOR");
    auto* w = openCards();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->RepItemBox()->count(), plasticstats::kReportRows - 1);
    EXPECT_EQ(entryOf(w, QString::fromUtf8(kCardReports[2].caption)), -1);
    w->MainPageControl()->setCurrentIndex(1);
    for (int row : {0, 3, 4, 18, 28}) {
        const auto& r = kCardReports[std::size_t(row)];
        const int entry = entryOf(w, QString::fromUtf8(r.caption));
        ASSERT_GE(entry, 0) << r.caption;
        w->RepItemBox()->setCurrentRow(entry);
        EXPECT_EQ(w->ParamPageControl()->currentIndex(), r.page) << row;
        EXPECT_EQ(!w->Panel5()->isHidden(), r.period) << row;
    }
    close(w);
}

// The choice of whose address a mailed report goes to stands on the mail page only, takes its
// room there alone and is off while a fixed address is used; each card's report then goes to
// the card's own addresses or to its client's, as chosen, and the choice comes back in the next
// session under its own key.
TEST_F(CardsWindow, MailedReportsGoToTheCardsOrTheClientsAddressAsChosen) {
    session_.execute("UPDATE CLIENT SET E_MAIL = ' office@plastic.ru ' WHERE ID = 900");
    session_.commit();
    const std::string section = std::string(schematest::kSchema) + "/Plasticstats.so/Settings";
    auto* w = openCards();
    ASSERT_TRUE(w);
    w->MainPageControl()->setCurrentWidget(w->TabSheet2());
    widgets::TSettingsFrame& frame = *w->ReportSettings1()->frame();
    auto* choice = w->findChild<QGroupBox*>("rdgrpEMail");
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->toolTip(), "Определение индивидуального эл.адреса");
    auto* cardItem = w->findChild<QRadioButton*>("rdgrpEMailItem0");
    auto* clientItem = w->findChild<QRadioButton*>("rdgrpEMailItem1");
    ASSERT_TRUE(cardItem && clientItem);
    EXPECT_EQ(cardItem->text(), "Эл. адрес карты");
    EXPECT_EQ(clientItem->text(), "Эл. адрес клиента");
    EXPECT_TRUE(cardItem->isChecked()) << "the card's address when never chosen";

    auto clickMode = [&](widgets::TRepMode mode) {
        for (QRadioButton* b : frame.modeButtons())
            if (b->property("mode").toInt() == int(mode)) QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(frame.Mode(), mode);
    };
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(frame.DeltaHeight(), 0);
    clickMode(widgets::TRepMode::rmdByEmail);
    EXPECT_TRUE(choice->isVisible());
    EXPECT_TRUE(choice->isEnabled());
    EXPECT_EQ(frame.DeltaHeight(), 32);
    QTest::mouseClick(frame.addressBox(), Qt::LeftButton);
    EXPECT_FALSE(choice->isEnabled()) << "a fixed address";
    QTest::mouseClick(frame.addressBox(), Qt::LeftButton);
    EXPECT_TRUE(choice->isEnabled());
    clickMode(widgets::TRepMode::rmdSave);
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(frame.DeltaHeight(), 0);
    clickMode(widgets::TRepMode::rmdByEmail);
    picture(w, "plasticstats-email-choice.png");

    // Card A holds two addresses; its client one (typed with blanks around it).
    const std::filesystem::path send = server_ / "send";
    frame.setFldrSendRep(QString::fromStdString(send.string()));
    w->MainPageControl()->setCurrentWidget(w->TabSheet1());
    click(w, "btnUnCheckAll");
    markCards(grid(w, "DBGrid1"), {kCardA});
    w->MainPageControl()->setCurrentWidget(w->TabSheet2());
    const int entry = entryOf(w, "Кошельки карт");
    ASSERT_GE(entry, 0);
    for (int i = 0; i < w->ReportCount(); ++i) w->SetReportChecked(i, i == entry);
    const std::pair<QRadioButton*, const char*> cases[] = {{cardItem, "a@plastic.ru,b@plastic.ru"},
                                                           {clientItem, "office@plastic.ru"}};
    for (auto [item, address] : cases) {
        QTest::mouseClick(item, Qt::LeftButton);
        ASSERT_TRUE(item->isChecked());
        w->FilesForEMail().Clear();
        static std::int64_t clock = 0;
        framework::TDecoratedMainBaseForm_1::setClock([] { return clock += 5000; });
        {
            ModalReader results;
            QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
        }
        framework::TDecoratedMainBaseForm_1::setClock({});
        const framework::TFilesForEMail& queue = w->FilesForEMail();
        ASSERT_EQ(queue.Count(), 1) << address;
        EXPECT_EQ(queue.GetAddress(0), address);
        EXPECT_EQ(queue.GetFileList(0).size(), 1u) << address;
    }
    close(w);
    EXPECT_EQ(settings::FormSettings(server_ / "ComFormGFG.INI", "Plasticstats.so")
                  .file()
                  .readString(section, "rdgrpEMail", "never"),
              "1");

    w = openCards();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->findChild<QRadioButton*>("rdgrpEMailItem1")->isChecked());
    close(w);
}

// Every row of the catalogue, ticked in the window, makes its own report class whatever its
// place in the list. A recording factory takes each report as it is made, so nothing is
// prepared or shown.
class CardDispatch : public CardsWindow {
protected:
    // Leaves the given rows out of the catalogue of OPERATOR, who opens the next windows.
    void hideFromOperator(const std::vector<int>& rows) {
        session_.execute("DELETE FROM REPORT_ROLE_ITEM WHERE ID_ROLE = 9");
        session_.execute("DELETE FROM REPORT_ROLE WHERE ID = 9");
        session_.execute("INSERT INTO REPORT_ROLE (ID, NAME) VALUES (9, 'Отчеты для избранных')");
        for (int row : rows)
            session_.execute("INSERT INTO REPORT_ROLE_ITEM (ID_ROLE, RGUID) VALUES (9, :G)",
                             {{"G", std::string(kCardReports[std::size_t(row)].guid)}});
        session_.commit();
    }
    // The window on the clients tab (where every row is offered) with the cards of the
    // fixture's firm marked.
    framework::TDecoratedMainBaseForm_1* openMarked() {
        auto* w = openCards();
        if (!w) return nullptr;
        tabs(w)->setCurrentIndex(1);
        QTableView* clients = grid(w, "DBGridClients");
        const int row = rowOf(clients, "[№ Клиента] Название", "[900] ООО Пластик");
        EXPECT_GE(row, 0);
        clients->setCurrentIndex(clients->model()->index(row, 1));
        click(w, "acUnCheckAll");
        QTableView* cards = grid(w, "DBGridCrdClients");
        for (const char* card : {kCardA, kCardB})
            mark(cards, {rowOf(cards, "Гр. номер карты", card)});
        return w;
    }
    // Ticks the entries of the rows `tick` takes and runs them; the classes made, by row.
    std::map<int, std::string> run(framework::TDecoratedMainBaseForm_1* w,
                                   const std::function<bool(int row)>& tick) {
        w->MainPageControl()->setCurrentWidget(w->TabSheet2());
        return recorded_.run(*w, tick);
    }

    moduletest::RecordedReports recorded_{&plasticstats::rowOfGuid};
};

// The class each row makes with its page as it opens.
const std::map<int, std::string> kClassOfRow = {
    {0, "TEXLCardWalletReportDM"},
    {1, "TEXLCardHistoryReportDM"},
    {2, "TEXLCardServiceReportDM"},
    {3, "TEXLCardPriceReportDM"},
    {4, "TEXLCardPosReportDM"},
    {5, "TEXLCardTrnReportDM"},
    {6, "TEXLCardOperationReportDM"},
    {7, "TEXLCardBalanceReportDM"},
    {8, "TdmAcceptanceReport"},
    {9, "TdmAcceptanceReport2"},
    {10, "TdmAcceptanceReport3"},
    {11, "TdmAcceptanceReport4"},
    {12, "TdmAcceptanceReport5"},
    {13, "TdmAcceptanceReport6"},
    {14, "TdmAcceptanceCardReport"},
    {15, "TEXLDepositReceptionCardDM"},
    {16, "TdmBonusOfCard"},
    {17, "TdmCardsPurses"},
    {18, "TdmCardMonthTurnoverServices"},
    {19, "TdmEXLCardStatByClient"},
    {20, "TEXLCardServiceReport2DM"},
    {21, "TdmEXLNoRealizeCardRest"},
    {22, "TdmEXLCardCostReport"},
    {23, "TdmEXLCardOperation2Report"},
    {24, "TdmEXLPINCardReport"},
    {25, "TEXLReturnTransactionsDM"},
    {26, "TEXLCardOnlineParams"},
    {27, "TdmAcceptanceCardReport2"},
    {28, "TEXLCardParams"},
    {29, "TdmAcceptanceReportRFID"},
};

TEST_F(CardDispatch, EveryRowMakesItsClassWhateverItsPlaceInTheList) {
    ASSERT_EQ(kClassOfRow.size(), std::size_t(plasticstats::kReportRows));
    // Row 0 out of the catalogue: rows 1 to 29 stand one place before their row.
    hideFromOperator({0});
    signInAs("OPERATOR");
    auto* w = openMarked();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->ReportCount(), plasticstats::kReportRows - 1);
    EXPECT_EQ(plasticstats::rowOfGuid(w->ReportObject(0)->Guid), 1);
    std::map<int, std::string> made = run(w, [](int) { return true; });
    close(w);
    // Then row 0 alone.
    std::vector<int> allButFirst;
    for (int row = 1; row < plasticstats::kReportRows; ++row) allButFirst.push_back(row);
    hideFromOperator(allButFirst);
    w = openMarked();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->ReportCount(), 1);
    made.merge(run(w, [](int) { return true; }));
    close(w);
    EXPECT_EQ(made, kClassOfRow);
}

// The forms a row's options choose, the row ticked alone.
TEST_F(CardDispatch, TheOptionsChooseTheFormOfTheRow) {
    auto* w = openMarked();
    ASSERT_TRUE(w);
    const struct {
        const char* name;
        int row;
        std::vector<std::pair<const char*, int>> settings;
        std::string reportClass;
    } cases[] = {
        {"the small wallet", 0, {{"chkRollAround", 1}}, "TEXLCardRollAroundReportDM"},
        {"the wallet again", 0, {{"chkRollAround", 0}}, "TEXLCardWalletReportDM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, value] : c.settings) set(w, name, value);
        EXPECT_EQ(run(w, [&](int row) { return row == c.row; }),
                  (std::map<int, std::string>{{c.row, c.reportClass}}));
    }
    close(w);
}

}  // namespace
