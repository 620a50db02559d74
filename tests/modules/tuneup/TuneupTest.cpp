#include "ModuleHarness.h"

#include "framework/LibraryBinding.h"
#include "framework/TMainBaseForm.h"

#include "db/Session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr const char* kService = "Настройки";

class TuneupWindow : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
        // The library keeps one parameter module per session: each test starts with its own.
        framework::Pickerlib().entry<void (*)()>("ReleaseParamDMCache")();
        signInAs("OPERATOR");
    }
    std::string stored(const char* name) {
        return session_
            .scalar("SELECT VALUE FROM PARAM WHERE NAME = :N", {{"N", std::string(name)}})
            .toString();
    }
    void setStored(const char* name, const char* value) {
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = :N",
                         {{"V", std::string(value)}, {"N", std::string(name)}});
        session_.commit();
    }
    template <class W>
    static W* find(QWidget* window, const char* name) {
        W* w = window->findChild<W*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    static bool applyEnabled(QWidget* window) {
        return find<QAbstractButton>(window, "btnApply")->isEnabled();
    }
};

// Only what a person changed is written, in one apply; a value edited back and the hint of an
// empty job title are not; out-of-range values show clamped and are not written either.
TEST_F(TuneupWindow, AnApplyWritesOnlyTheChangedSettings) {
    setStored("COMPENS_PRICE_ROUND_TO_COUNT", "7");
    setStored("MGR_JOBTITLE", "");
    setStored("MANAGER", "Петров П.П.");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    EXPECT_EQ(find<QLineEdit>(window, "eOfficeManager")->text(), "Петров П.П.");
    EXPECT_EQ(find<QLineEdit>(window, "eJobTitle")->text(), "");
    EXPECT_EQ(find<QLineEdit>(window, "eJobTitle")->placeholderText(), "***");
    EXPECT_EQ(find<QSpinBox>(window, "sedCompensationRoundTo")->value(), 4);
    EXPECT_FALSE(applyEnabled(window));
    picture(window, "tuneup-issuer.png");

    auto* manager = find<QLineEdit>(window, "eOfficeManager");
    manager->setText("Иванов И.И.");
    EXPECT_TRUE(applyEnabled(window));
    manager->setText("Петров П.П.");
    EXPECT_FALSE(applyEnabled(window)) << "edited back";
    manager->setText("Иванов И.И.");
    find<QRadioButton>(window, "grbxMarkItem1")->click();
    find<QRadioButton>(window, "rgTPRICE_FOR_EKItem1")->click();
    find<QCheckBox>(window, "chkRepCompensationFixPrice")->click();
    find<QCheckBox>(window, "chkRepCompensationFixPrice")->click();  // and back
    messages().answers.push_back(false);                             // keep the other windows
    click(window, "btnApply");

    const std::pair<const char*, const char*> expected[] = {
        {"MANAGER", "Иванов И.И."}, {"MARK", "1"},        {"TPRICE_FOR_EK", "1"},
        {"COMPENS_FP", "0"},        {"MGR_JOBTITLE", ""}, {"COMPENS_PRICE_ROUND_TO_COUNT", "7"},
    };
    for (auto [name, value] : expected) EXPECT_EQ(stored(name), value) << name;
    EXPECT_FALSE(applyEnabled(window)) << "reloaded from what was stored";
    EXPECT_EQ(find<QLineEdit>(window, "eOfficeManager")->text(), "Иванов И.И.");
    EXPECT_EQ(messages().questions.size(), 1u) << "the close-others question";
}

// A refused write takes the whole apply back: nothing is stored, the edits stay and the
// failure is shown.
TEST_F(TuneupWindow, AFailedApplyStoresNothingAndKeepsTheEdits) {
    setStored("MARK", "0");
    setStored("COMPENS_ROUND", "0");
    refuse("PARAM", "UPDATE", "NEW.NAME = 'COMPENS_ROUND'");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    find<QRadioButton>(window, "grbxMarkItem1")->click();
    find<QRadioButton>(window, "rgCompensRoundItem2")->click();
    click(window, "btnApply");
    EXPECT_EQ(stored("MARK"), "0") << "written before the refused one, taken back with it";
    EXPECT_EQ(stored("COMPENS_ROUND"), "0");
    EXPECT_TRUE(applyEnabled(window)) << "the edits are kept";
    EXPECT_TRUE(find<QRadioButton>(window, "grbxMarkItem1")->isChecked());
    EXPECT_FALSE(messages().messages.empty()) << "the failure is shown";
}

// Cancel drops the window's edits; closing with edits asks, and No keeps the window.
TEST_F(TuneupWindow, CancelAndTheCloseQuestionDropOnlyTheWindowsEdits) {
    setStored("MAINBUH", "");
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* buh = find<QLineEdit>(window, "eBuhName");
    buh->setText("Сидорова С.С.");
    click(window, "btnCancel");
    EXPECT_EQ(buh->text(), "");
    EXPECT_FALSE(applyEnabled(window));

    buh->setText("Сидорова С.С.");
    messages().answers.push_back(false);
    window->close();
    EXPECT_TRUE(window->isVisible()) << "No keeps the window with its edits";
    EXPECT_EQ(buh->text(), "Сидорова С.С.");
    messages().answers.push_back(true);
    window->close();
    EXPECT_EQ(stored("MAINBUH"), "");
}

// The owner's number is a whole number as typed or pasted; other keys are dropped.
TEST_F(TuneupWindow, TheOwnersNumberIsKeptAWholeNumber) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* owner = find<QLineEdit>(window, "eEmOwnerNum");
    const std::pair<const char*, const char*> cases[] = {{"12a", "0"}, {"007", "7"}, {"42", "42"}};
    for (auto [pasted, shown] : cases) {
        owner->setText(pasted);
        EXPECT_EQ(owner->text(), shown) << pasted;
    }
    owner->clear();
    QTest::keyClicks(owner, "1x2");
    EXPECT_EQ(owner->text(), "12");
}

// Each right opens the boxes of its tag; without it they are disabled.
TEST_F(TuneupWindow, RightsOpenTheBoxesOfTheirTag) {
    struct Case {
        const char* mode;
        bool issuer, common;
    } cases[] = {{"1111", true, true},
                 {"1100", true, false},
                 {"1010", false, true},
                 {"1001", false, false},
                 {"1000", false, false}};
    for (const Case& c : cases) {
        framework::TMainBaseForm* window = open("Tuneup.so", kService, c.mode);
        ASSERT_TRUE(window) << c.mode;
        auto* owner = find<QLineEdit>(window, "eEmOwnerNum");
        EXPECT_EQ(owner->isEnabled() && !owner->isReadOnly(), c.issuer) << c.mode;
        EXPECT_EQ(find<QWidget>(window, "grbxMark")->isEnabled(), c.common) << c.mode;
        EXPECT_EQ(find<QWidget>(window, "rgCompensRound")->isEnabled(), c.common) << c.mode;
        EXPECT_TRUE(find<QLineEdit>(window, "eFirmName")->isReadOnly()) << c.mode;
        close(window);
    }
}

// The side bar opens each group on its remembered page; the back button leads to the group
// shown before. Every page has its picture.
TEST_F(TuneupWindow, TheSideBarShowsEveryPageOfItsGroup) {
    framework::TMainBaseForm* window = open("Tuneup.so", kService);
    ASSERT_TRUE(window);
    auto* bar = find<QTreeWidget>(window, "dxSideBar_Menu");
    auto* pages = find<QStackedWidget>(window, "PageControlOfSettings");
    ASSERT_EQ(bar->topLevelItemCount(), 3);
    const int counts[] = {3, 4, 7};
    for (int g = 0; g < 3; ++g) EXPECT_EQ(bar->topLevelItem(g)->childCount(), counts[g]);
    EXPECT_EQ(pages->currentWidget()->objectName(), "TS_Emitent");
    const char* shots[] = {"TS_RepFollowUp", "tsCompensation", "TS_BuhFollowUp"};
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < bar->topLevelItem(g)->childCount(); ++i) {
            QTreeWidgetItem* item = bar->topLevelItem(g)->child(i);
            emit bar->itemClicked(item, 0);
            const QString page = pages->currentWidget()->objectName();
            EXPECT_EQ(page, item->data(0, Qt::UserRole).toString());
            for (const char* shot : shots)
                if (page == shot)
                    picture(window, ("tuneup-" + page.toStdString() + ".png").c_str());
        }
    emit bar->itemClicked(bar->topLevelItem(1), 0);
    EXPECT_EQ(pages->currentWidget()->objectName(), "tsCompensation") << "remembered page";
    click(window, "SpeedButton1");
    EXPECT_EQ(pages->currentWidget()->objectName(), "tsSignPersons") << "back to the group before";
}

}  // namespace
