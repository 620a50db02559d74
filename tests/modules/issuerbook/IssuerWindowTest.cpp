// The issuer reports window driven as a person drives it: its catalogue by the user's report
// rights, each row's parameter page and period, the issuer and group pages.
#include "IssuerTestSupport.h"
#include "PickerDriver.h"

#include "textbank/ComResources.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest/QTest>

namespace {

using issuerbook::kCatalogue;
using namespace issuertest;

class IssuerWindow : public IssuerTest {};

class IssuerCatalogue : public IssuerTest {
protected:
    // Opens the window and checks that its report list holds exactly `rows` of the catalogue,
    // each entry showing its row's caption, page and period, row 7 alone drawn light green.
    Window* expectRows(const std::vector<int>& rows) {
        Window* w = openIssuers();
        if (!w) return nullptr;
        w->MainPageControl()->setCurrentWidget(w->TabSheet2());
        EXPECT_EQ(w->ReportCount(), int(rows.size()));
        for (int entry = 0; entry < w->ReportCount() && entry < int(rows.size()); ++entry) {
            const int row = rows[std::size_t(entry)];
            SCOPED_TRACE(row);
            EXPECT_EQ(w->GetReportPageIndex(entry), row);
            EXPECT_EQ(w->RepItemBox()->item(entry)->text().toStdString(),
                      kCatalogue[std::size_t(row)].name.russian);
            w->RepItemBox()->setCurrentRow(entry);
            EXPECT_EQ(w->ParamPageControl()->currentIndex(), kCatalogue[std::size_t(row)].page);
            EXPECT_EQ(w->Panel5()->isVisibleTo(w), row != issuerbook::kAllowedPos);
            EXPECT_EQ(
                w->RepItemBox()->item(entry)->background().color() == QColor(0xBB, 0xFF, 0xBB),
                row == issuerbook::kClientTurnover);
        }
        return w;
    }
};

// The administrator sees every row, each with its page: 0→4, 1→0, 2→2, 3→1, 4→3, others n→n.
TEST_F(IssuerCatalogue, EveryRowShowsItsOwnParameterPage) {
    Window* w = expectRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_TRUE(w);
    // The pages with choosers of clients and services, points of sale, client groups.
    const std::pair<int, const char*> pages[] = {
        {issuerbook::kClientTurnover, "issuerbook-page-clients.png"},
        {issuerbook::kPosTurnover, "issuerbook-page-pos.png"},
        {issuerbook::kClientGroupStatistics, "issuerbook-page-client-groups.png"}};
    for (auto [row, file] : pages) {
        w->RepItemBox()->setCurrentRow(entryOf(w, row));
        picture(w, file);
    }
    w->RepItemBox()->setCurrentRow(entryOf(w, issuerbook::kTransactions));
    picture(w, "issuerbook-reports.png");
}

// Rows 0..6 in a role of others: a login outside it is offered rows 7..12, and each entry is
// still its own row (its page, its period, row 7 highlighted), not the row of its position.
TEST_F(IssuerCatalogue, RowsHiddenByReportRightsKeepTheirPages) {
    session_.execute("UPDATE ACCESS_RIGHT SET IS_ACTIVE = 1 WHERE ID = 2");
    session_.execute("INSERT INTO REPORT_ROLE (ID, NAME) VALUES (99, 'Эмитенты')");
    for (int row = 0; row <= 6; ++row)
        session_.execute("INSERT INTO REPORT_ROLE_ITEM (ID_ROLE, RGUID) VALUES (99, :G)",
                         {{"G", std::string(kCatalogue[std::size_t(row)].guid)}});
    session_.commit();
    signInAs("OPERATOR");
    EXPECT_TRUE(expectRows({7, 8, 9, 10, 11, 12}));
}

// The group page is the group mode: the closing letter, written to single issuers, cannot be
// ticked there, and stays unticked when the issuer page comes back.
TEST_F(IssuerWindow, TheGroupPageDisablesAndUnticksTheClosingLetter) {
    Window* w = openIssuers();
    ASSERT_TRUE(w);
    const int letter = entryOf(w, issuerbook::kClosingLetter);
    ASSERT_GE(letter, 0);
    w->SetReportChecked(letter, true);
    lists(w)->setCurrentIndex(1);
    EXPECT_FALSE(w->RepItemBox()->item(letter)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(w->IsReportChecked(letter));
    EXPECT_EQ(groups(w)->model()->rowCount(), 1) << "the seeded group Партнёры";
    picture(w, "issuerbook-groups.png");
    lists(w)->setCurrentIndex(0);
    EXPECT_TRUE(w->RepItemBox()->item(letter)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(w->IsReportChecked(letter));
}

// The issuers' state filter opens on those in work and narrows the list on the server.
TEST_F(IssuerWindow, TheStateFilterNarrowsTheIssuers) {
    Window* w = openIssuers();
    ASSERT_TRUE(w);
    const std::pair<int, int> cases[] = {{1, 2}, {2, 1}, {0, 3}};  // item, issuers shown
    EXPECT_EQ(issuers(w)->model()->rowCount(), 2) << "Тессарон and Сосед are in work";
    for (auto [item, shown] : cases) {
        child<QRadioButton>(w, ("RadioGroupEmitState_InRepItem" + std::to_string(item)).c_str())
            ->click();
        EXPECT_EQ(issuers(w)->model()->rowCount(), shown) << item;
    }
    EXPECT_EQ(gridText(issuers(w), 0, "[№ Эмитента] Название").toStdString(), "[1] Тессарон");
    picture(w, "issuerbook-issuers.png");
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
}

// "Выделить по группе эмитентов" marks the issuers of the groups picked; a member the list does
// not show (Дальний is not in work) is named in a list window.
TEST_F(IssuerWindow, MarkingByIssuerGroup) {
    Window* w = openIssuers();
    ASSERT_TRUE(w);
    click(w, "UnmarkAllBtn");
    QStringList missing;
    pickertest::whenShown("TSelectEmByGrp", [&](QWidget& picker) {
        pickertest::markRows(picker, {0});
        pickertest::readListWindow(missing);
        pickertest::click(picker, "OkBtn");
    });
    click(w, "ToolButton16");
    EXPECT_EQ(pickertest::marks(pickertest::gridData(*w, "DBGrid1")),
              (std::vector<std::string>{"-", "+"}));
    EXPECT_EQ(missing, QStringList{"[3] Дальний"});
}

// The detail-by-card boxes of "Оборот по ценам" and "Оборот по группам ТО" follow a click on any
// of the three; "Оборот по услугам" keeps its own box. "Исключать ТО" enables the choice of the
// excluded points of sale.
TEST_F(IssuerWindow, LinkedParameterControls) {
    Window* w = openIssuers();
    ASSERT_TRUE(w);
    auto box = [&](const char* name) { return child<QCheckBox>(w, name); };
    struct Case {
        const char* clicked;
        bool prices, groups, services;
    };
    const Case cases[] = {{"CheckBoxDetailCard", true, true, true},
                          {"CheckBoxDetailCards1", false, false, true},
                          {"CheckBoxDetailCards2", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        box(c.clicked)->click();
        EXPECT_EQ(box("CheckBoxDetailCards1")->isChecked(), c.prices);
        EXPECT_EQ(box("CheckBoxDetailCards2")->isChecked(), c.groups);
        EXPECT_EQ(box("CheckBoxDetailCard")->isChecked(), c.services);
    }
    QWidget* excluded = child<QWidget>(w, "edpDeletionTO");
    EXPECT_FALSE(excluded->isEnabled());
    box("chkDeletePOS")->click();
    EXPECT_TRUE(excluded->isEnabled());
}

}  // namespace
