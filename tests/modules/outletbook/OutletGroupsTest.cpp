#include "OutletTestSupport.h"

#include "ModalReader.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace {

using namespace outlettest;

// The groups are kept by the plain login OPERATOR with the rights the window is opened with.
class OutletGroups : public OutletTest {
protected:
    void SetUp() override {
        OutletTest::SetUp();
        signInAs("OPERATOR");
    }
    framework::ReportWindow* onGroups(const std::string& mode = {}) {
        auto* w = openOutlet(mode);
        if (w) tabs(w)->setCurrentIndex(1);
        return w;
    }
    void selectGroup(QWidget* w, const char* caption) {
        select(grid(w, "DBGrid2"), "[№ Группы ТО] Название", caption);
    }
    std::int64_t members(int group) {
        return count("SELECT COUNT(*) FROM POS_GROUP_ITEM WHERE ID_GROUP = " +
                     std::to_string(group));
    }
    // Marks, in a picker's grid, the rows that show one of the texts in any column.
    void markIn(QWidget* picker, std::initializer_list<const char*> texts) {
        auto* view = picker->findChild<QTableView*>();
        ASSERT_TRUE(view);
        for (const char* text : texts) {
            int found = -1;
            for (int row = 0; row < view->model()->rowCount() && found < 0; ++row)
                for (int col = 0; col < view->model()->columnCount(); ++col)
                    if (view->model()->index(row, col).data().toString().contains(text))
                        found = row;
            ASSERT_GE(found, 0) << text;
            mark(view, {found});
        }
    }
};

// A new group's name is stored trimmed, a changed one as typed; a name another group has keeps
// the dialog open with a message.
TEST_F(OutletGroups, AddsAndChangesGroupsAndRefusesATakenName) {
    auto* w = onGroups();
    ASSERT_TRUE(w);
    whenModal([](QWidget* d) {
        d->findChild<QLineEdit*>("edName")->setText("  свои азс ");
        d->findChild<QPushButton*>("OkBtn")->click();
        ASSERT_TRUE(d->isVisible()) << "a taken name keeps the dialog open";
        d->findChild<QLineEdit*>("edName")->setText("  Новая  ");
        d->findChild<QPlainTextEdit*>("Memo1")->setPlainText("Описание");
        picture(d, "outletbook-group-dialog.png");
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "ToolButton5");
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_EQ(messages().messages.front().text, "Такое название уже существует");
    const db::RowSet added = session_.fetch(
        "SELECT G.ID, G.NAME, G.ID_FIRM, G.USE_IN_EXP_INVOICE, N.DESCRIPTION FROM POS_GROUP G "
        "JOIN POS_GROUP_NOTE N ON N.ID_GROUP = G.ID WHERE N.DESCRIPTION = 'Описание'");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.value(0, "NAME").toString(), "Новая");
    EXPECT_TRUE(added.value(0, "ID_FIRM").isNull());
    EXPECT_EQ(added.value(0, "USE_IN_EXP_INVOICE").toInt64(), 0);
    whenModal([](QWidget* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("edName")->text(), "Новая");
        d->findChild<QLineEdit*>("edName")->setText(" Новая 2 ");
        d->findChild<QCheckBox*>("chkUseInExpInvoice")->setChecked(true);
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "ToolButton4");
    const db::RowSet changed =
        session_.fetch("SELECT NAME, USE_IN_EXP_INVOICE FROM POS_GROUP WHERE ID = :I",
                       {{"I", added.value(0, "ID")}});
    EXPECT_EQ(changed.value(0, "NAME").toString(), " Новая 2 ");
    EXPECT_EQ(changed.value(0, "USE_IN_EXP_INVOICE").toInt64(), 1);
}

// A group of the invoice split whose point of sale is in another such group is not changed: the
// dialog names the point of sale and stays open.
TEST_F(OutletGroups, RefusesTheInvoiceSplitOfAGroupSharingAPointOfSale) {
    auto* w = onGroups();
    ASSERT_TRUE(w);
    selectGroup(w, "[3]  Партнёрская");
    whenModal([](QWidget* d) {
        d->findChild<QLineEdit*>("edName")->setText("Партнёрская-2");
        d->findChild<QPushButton*>("OkBtn")->click();
        EXPECT_TRUE(d->isVisible());
        d->findChild<QPushButton*>("CancelBtn")->click();
    });
    click(w, "ToolButton4");
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_NE(messages().messages.front().text.find("[0001,1,1]  АЗС №1"), std::string::npos)
        << messages().messages.front().text;
    EXPECT_EQ(count("SELECT COUNT(*) FROM POS_GROUP WHERE NAME = 'Партнёрская'"), 1);
}

// The chosen points of sale join the group all together, those of another invoice-split group
// listed; a refused one takes the others with it.
TEST_F(OutletGroups, AddsTheChosenPointsOfSaleAllOrNone) {
    refuse("POS_GROUP_ITEM", "INSERT", "NEW.ID_EMITENT = 3");
    auto* w = onGroups();
    ASSERT_TRUE(w);
    selectGroup(w, "[3]  Партнёрская");
    whenModal([this](QWidget* picker) {
        markIn(picker, {"АЗС №8", "АЗС №2"});
        picker->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "InsTO");
    EXPECT_EQ(members(3), 1) << "the refused АЗС №8 takes АЗС №2 with it";
    ASSERT_FALSE(messages().messages.empty()) << "the failure is shown";
    // The list of those already assigned shows after the picker, once pending events ran.
    std::optional<ModalReader> result;
    whenModal([this, &result](QWidget* picker) {
        markIn(picker, {"АЗС №6", "АЗС №2"});
        result.emplace();
        picker->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "InsTO");
    EXPECT_EQ(members(3), 3);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->texts.size(), 1u);
    const QStringList listed = QString::fromStdString(result->texts.front()).split('\n');
    ASSERT_EQ(listed.size(), 2) << listed.join('|').toStdString();
    EXPECT_EQ(listed[1], "[0001,1,2]  АЗС №2") << "in group 1 of the invoice split; АЗС №6 is not";
    EXPECT_EQ(grid(w, "DBGrid3")->model()->rowCount(), 3);
}

// Delete all asks once and leaves the protected group; a refusal leaves every group.
TEST_F(OutletGroups, DeletesEveryGroupButTheProtectedOneAllOrNone) {
    auto* w = onGroups();
    ASSERT_TRUE(w);
    messages().answers.push_back(true);
    click(w, "ToolButton9");
    EXPECT_EQ(messages().questions.size(), 1u) << "one question";
    EXPECT_EQ(count("SELECT COUNT(*) FROM POS_GROUP"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM POS_GROUP WHERE ID = 0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM POS_GROUP_ITEM"), 0);
    EXPECT_EQ(grid(w, "DBGrid2")->model()->rowCount(), 1);
}

TEST_F(OutletGroups, LeavesEveryGroupWhenOneDeletionIsRefused) {
    refuse("POS_GROUP", "DELETE", "OLD.ID = 3");
    auto* w = onGroups();
    ASSERT_TRUE(w);
    messages().answers.push_back(true);
    click(w, "ToolButton9");
    EXPECT_EQ(count("SELECT COUNT(*) FROM POS_GROUP"), 4);
    EXPECT_EQ(members(1), 5);
    EXPECT_EQ(messages().messages.size(), 1u) << "the failure";
}

// Removing one point of sale or all of them asks first; a refusal of one leaves them all.
TEST_F(OutletGroups, RemovesMembersAfterAskingAllOrNone) {
    refuse("POS_GROUP_ITEM", "DELETE", "OLD.ID_POS = 5");
    auto* w = onGroups();
    ASSERT_TRUE(w);
    selectGroup(w, "[1]  Свои АЗС");
    messages().answers.push_back(true);
    click(w, "DellAllTO");
    EXPECT_EQ(members(1), 5) << "АЗС №5 refused, the others kept";
    messages().answers.push_back(false);
    click(w, "RemoveTO");
    EXPECT_EQ(members(1), 5) << "answered no";
    messages().answers.push_back(true);
    click(w, "RemoveTO");
    EXPECT_EQ(members(1), 4);
    EXPECT_EQ(grid(w, "DBGrid3")->model()->rowCount(), 4);
}

}  // namespace
