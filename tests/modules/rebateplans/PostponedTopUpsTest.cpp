// Forming postponed top-ups as a person does it in the cards dialog, on the top-ups fixture
// (schema/seed/RebateplansFixture.md, "Postponed top-ups"), on both servers, as OPERATOR holding
// the forming right: the cards of the marked clients with what is due and formed, their colours
// and the client's money, the filters, and forming the marked or the current card.
#include "TariffsTestSupport.h"

#include "PostponedTopUps.h"

#include "framework/ServiceModule.h"

#include "core/DateTime.h"
#include "data/MemTable.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using namespace rebateplanstest;
using rebateplans::TfmSelectCardsClient;

// The system's $BEF1B6 and $BECDD1 keep blue in the high byte: a light green and a grey-beige.
const QColor kFullyFormed(0xB6, 0xF1, 0xBE), kNoFunds(0xD1, 0xCD, 0xBE);

class PostponedTopUps : public TariffsWindow {
protected:
    void SetUp() override {
        TariffsWindow::SetUp();
        schema::seedRebateplansTopUps(session_);
        session_.commit();
        module_ = framework::ServiceModule::load(TESS_BIN_DIR, "Rebateplans.so");
        putInLoginMenu(*module_, "CD64D8D2-2668-4164-9D2F-ABAC378DE528", "11");
        clients_.addFieldDef({"RCHECK", data::FieldType::String, 1});
        clients_.addFieldDef({"ID", data::FieldType::Integer});
        clients_.open();
        for (int id : {9101, 9102, 9103}) clients_.appendRecord({std::string("+"), id});
        clients_.appendRecord({std::string("-"), 1});
    }
    // Runs the dialog over the clients for December 2023; `drive` gets it shown.
    bool run(std::function<void(TfmSelectCardsClient&)> drive) {
        rebateplans::TopUpRequest request;
        request.clients = &clients_;
        request.who = 1;
        request.begin = core::DateTime::fromDate(2023, 12, 1);
        request.end = core::DateTime::fromDateTime(2023, 12, 31, 23, 59, 59);
        request.realisationBegin = core::DateTime::fromDate(2024, 1, 20);
        request.realisationEnd = core::DateTime::fromDate(2024, 1, 25);
        request.caption = "[9101] Пополнения";
        if (drive)
            whenModal([drive](QWidget* w) {
                auto& d = static_cast<TfmSelectCardsClient&>(*w);
                drive(d);
                if (d.isVisible()) d.CancelBtn()->click();
            });
        return rebateplans::FormPostponedTopUps(nullptr, &windowSession(), schematest::kSchema,
                                                request);
    }
    static QTableView* cards(QWidget* d) { return grid(d, "DBGrid1"); }
    // The row of the card number; -1 when not listed.
    static int rowOf(QWidget* d, std::int64_t number) {
        const data::DataSet& ds = dataSetOf(cards(d));
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.valueAt(r, ds.fieldByName("GRAF_NUM").index()).toInt64() == number) return r;
        return -1;
    }
    static void choose(QWidget* d, const char* item) { d->findChild<QRadioButton*>(item)->click(); }
    static void form(QWidget* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("actCreateOPBtn"), Qt::LeftButton);
    }
    // The top-ups made for the card after the fixture's, as every session sees them.
    std::vector<std::string> made(std::int64_t number) {
        const db::RowSet rows = session_.fetch(
            "SELECT O.AMOUNT, O.DATE_FROM, O.DATE_TO, O.STATE FROM POSTPONED_OP O JOIN CARD K ON "
            "K.ID = O.ID_KARTY WHERE K.GRAFNUM = :G AND O.ID <> K.ID ORDER BY O.ID",
            {{"G", number}});
        std::vector<std::string> out;
        for (std::size_t r = 0; r < rows.size(); ++r)
            out.push_back(std::to_string(int(rows.value(r, "AMOUNT").toDouble())) + " " +
                          rows.value(r, "DATE_FROM").toDateTime().toIso().substr(0, 10) + ".." +
                          rows.value(r, "DATE_TO").toDateTime().toIso().substr(0, 19) + " " +
                          rows.value(r, "STATE").toString());
        return out;
    }
    std::unique_ptr<framework::ServiceModule> module_;
    data::MemTable clients_;
};

// The marked clients' cards with what is due, what was formed and their colours (the grid in
// its own number format); the money of the current card's client, coloured by its sign.
TEST_F(PostponedTopUps, TheCardsShowWhatIsDueFormedAndTheClientsMoney) {
    bool shown = false;
    EXPECT_TRUE(run([&](TfmSelectCardsClient& d) {
        shown = true;
        EXPECT_EQ(d.windowTitle(), "Формирование ОП [9101] Пополнения");
        choose(&d, "RG_OrderByItem2");  // by card number
        QTableView* g = cards(&d);
        EXPECT_EQ(g->model()->rowCount(), 6) << "client 1 is not marked";
        const struct {
            std::int64_t card;
            const char *due, *made;
            std::optional<QColor> colour;
            const char* money;
            std::optional<QColor> moneyColour;
        } cases[] = {
            {7910000011, "100,00", "100,00", kFullyFormed, "845.00", std::nullopt},
            {7910000012, "100,00", "30,00", std::nullopt, "845.00", std::nullopt},
            {7910000013, "0,00", "0,00", std::nullopt, "845.00", std::nullopt},
            {7910000014, "10,00", "25,00", QColor(Qt::red), "845.00", std::nullopt},
            {7910000021, "50,00", "0,00", kNoFunds, "0.00", kNoFunds},
            {7910000031, "20,00", "0,00", kNoFunds, "-50.00", QColor(Qt::red)},
        };
        for (const auto& c : cases) {
            const int row = rowOf(&d, c.card);
            ASSERT_GE(row, 0) << c.card;
            selectRow(g, row);
            EXPECT_EQ(gridText(g, row, "Всего ОП").toStdString(), c.due) << c.card;
            EXPECT_EQ(gridText(g, row, "Создано ОП").toStdString(), c.made) << c.card;
            const QVariant bg = g->model()->index(row, 2).data(Qt::BackgroundRole);
            if (c.colour) {
                EXPECT_EQ(bg.value<QColor>(), *c.colour) << c.card;
            } else {
                EXPECT_FALSE(bg.isValid()) << c.card;
            }
            auto* money = d.findChild<QLineEdit*>("DBEdit1");
            EXPECT_EQ(money->text().toStdString(), c.money) << c.card;
            if (c.moneyColour) {
                EXPECT_EQ(money->palette().color(QPalette::Base), *c.moneyColour) << c.card;
            }
        }
        EXPECT_EQ(gridText(g, rowOf(&d, 7910000012), "ОП (ПЦ)"), "60,00");
        EXPECT_EQ(gridText(g, rowOf(&d, 7910000012), "ОП (ОЦ)"), "40,00");
        picture(&d, "rebateplans-postponed-forming.png");
    }));
    EXPECT_TRUE(shown);
}

// Every card marked: only a card with something due that is not formed yet and money behind it
// gets a top-up, as far as the money goes, for the realisation period; committed at once and
// shown formed in full, the marks kept.
TEST_F(PostponedTopUps, FormingTheMarkedCardsFormsOnlyWhatIsDueAndPaid) {
    run([&](TfmSelectCardsClient& d) {
        d.actSelectAll()->trigger();
        form(&d);
        QTableView* g = cards(&d);
        const int row = rowOf(&d, 7910000012);
        EXPECT_EQ(gridText(g, row, "Создано ОП"), "100,00");
        EXPECT_EQ(g->model()->index(row, 2).data(Qt::BackgroundRole).value<QColor>(), kFullyFormed);
        EXPECT_EQ(gridText(g, row, "  ОП"), "+") << "the marks stay";
        selectRow(g, row);
        EXPECT_EQ(d.findChild<QLineEdit*>("DBEdit1")->text(), "775.00");
    });
    EXPECT_EQ(made(7910000012), (std::vector<std::string>{"70 2024-01-20..2024-01-25T23:59:59 0"}));
    for (std::int64_t card : {7910000011LL, 7910000013LL, 7910000014LL, 7910000021LL, 7910000031LL})
        EXPECT_TRUE(made(card).empty()) << card;
}

// Only the current card, marked or not, with the order locked; an inverted realisation period
// forms nothing; the filters narrow by mark and formed state together.
TEST_F(PostponedTopUps, TheCurrentCardTheRealisationPeriodAndTheFilters) {
    run([&](TfmSelectCardsClient& d) {
        QTableView* g = cards(&d);
        d.findChild<QDateEdit*>("DTSel2")->setDate(QDate(2024, 1, 19));
        selectRow(g, rowOf(&d, 7910000012));
        d.findChild<QCheckBox*>("CB_CurrRecord")->click();
        EXPECT_FALSE(d.findChild<QWidget*>("RG_OrderBy")->isEnabled());
        form(&d);
        EXPECT_NE(lastMessage().find("окончан"), std::string::npos) << lastMessage();
        EXPECT_TRUE(made(7910000012).empty());
        d.findChild<QDateEdit*>("DTSel2")->setDate(QDate(2024, 1, 25));
        form(&d);
        EXPECT_EQ(made(7910000012).size(), 1u) << "the current card, though not marked";

        d.findChild<QCheckBox*>("CB_CurrRecord")->click();
        EXPECT_TRUE(d.findChild<QWidget*>("RG_OrderBy")->isEnabled());
        selectRow(g, rowOf(&d, 7910000011));
        QTest::keyClick(g, Qt::Key_Space);
        const struct {
            const char *selection, *formed;
            int rows;
        } cases[] = {{"SelectionBoxItem1", "RG_OPCrdItem0", 2},  // 91012, 91014
                     {"SelectionBoxItem0", "RG_OPCrdItem0", 1},  // 91011
                     {"SelectionBoxItem0", "RG_OPCrdItem1", 0},
                     {"SelectionBoxItem1", "RG_OPCrdItem1", 3},
                     {"SelectionBoxItem2", "RG_OPCrdItem2", 6}};
        for (const auto& c : cases) {
            choose(&d, c.selection);
            choose(&d, c.formed);
            EXPECT_EQ(g->model()->rowCount(), c.rows) << c.selection << " " << c.formed;
        }
    });
}

// Clients without cards: no dialog.
TEST_F(PostponedTopUps, NoCardNoDialog) {
    clients_.first();
    while (!clients_.eof()) clients_.deleteRecord();
    clients_.appendRecord({std::string("+"), 9999});
    EXPECT_FALSE(run(nullptr));
}

}  // namespace
