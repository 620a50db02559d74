// Issuer groups kept from the issuer reports window: the group dialog's checks, the calls of
// EMITENTGROUPPACK with and without a firm, a refused call undone and shown, the buttons by the
// rights and the lists' rows.
#include "IssuerTestSupport.h"
#include "IssuerbookTexts.h"

#include "textbank/ComLanguages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace issuertest;

class IssuerGroups : public IssuerTest {
protected:
    // The group page of a window opened by a plain login with the access mode `mode` (empty:
    // every right); on PostgreSQL the server grants it the group writes of those rights alone.
    Window* openGroups(const std::string& mode = {}) {
        signInAs("OPERATOR");
        Window* w = openIssuers(mode);
        if (w) lists(w)->setCurrentIndex(1);
        return w;
    }
    // Types into the group dialog and presses its OK button.
    static void apply(QWidget* dialog, const QString& name, const QString& description = {}) {
        dialog->findChild<QLineEdit*>("edName")->setText(name);
        if (!description.isEmpty())
            dialog->findChild<QPlainTextEdit*>("Memo1")->setPlainText(description);
        dialog->findChild<QPushButton*>("OkBtn")->click();
    }
    // The groups as the database holds them: "name|firm|description" by id.
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        const db::RowSet rows = session_.fetch(
            "SELECT G.NAME, G.ID_FIRM, N.DESCRIPTION FROM ISSUER_GROUP G\n"
            "  LEFT JOIN ISSUER_GROUP_NOTE N ON N.ID_GROUP = G.ID ORDER BY G.ID");
        for (std::size_t r = 0; r < rows.size(); ++r)
            out.push_back(
                rows.value(r, "NAME").toString() + "|" +
                (rows.value(r, "ID_FIRM").isNull() ? "" : rows.value(r, "ID_FIRM").toString()) +
                "|" +
                (rows.value(r, "DESCRIPTION").isNull() ? ""
                                                       : rows.value(r, "DESCRIPTION").toString()));
        return out;
    }
    std::int64_t members(int group) {
        return session_
            .scalar("SELECT COUNT(*) FROM ISSUER_GROUP_ITEM WHERE ID_GROUP = :G", {{"G", group}})
            .toInt64();
    }
};

// OK keeps the dialog open with a warning for an empty name, a name of blanks and another
// group's name (its case aside); then a new name is stored without a firm, with its description.
TEST_F(IssuerGroups, TheDialogRefusesEmptyBlankAndTakenNamesThenAddsTheGroup) {
    Window* w = openGroups();
    ASSERT_TRUE(w);
    struct Try {
        QString name;
        const textbank::NamedText* warning;
    };
    const Try refused[] = {{"", &issuerbook::texts::rstr_NeedFillField},
                           {"   ", &issuerbook::texts::rstr_MustFillFieldName},
                           {"Партнёры", &issuerbook::texts::rstr_GroupNameExists},
                           {"ПАРТНЁРЫ", &issuerbook::texts::rstr_GroupNameExists}};
    bool done = false;
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "TGroupEmit");
        for (const Try& t : refused) {
            SCOPED_TRACE(t.name.toStdString());
            messages().messages.clear();
            apply(dialog, t.name);
            EXPECT_EQ(QApplication::activeModalWidget(), dialog) << "the dialog stays open";
            ASSERT_FALSE(messages().messages.empty());
            EXPECT_EQ(messages().messages.back().text, textbank::text(*t.warning));
        }
        messages().messages.clear();
        dialog->findChild<QLineEdit*>("edName")->setText("Северные");
        dialog->findChild<QPlainTextEdit*>("Memo1")->setPlainText("Эмитенты севера");
        picture(dialog, "issuerbook-group-dialog.png");
        apply(dialog, "Северные", "Эмитенты севера");
        done = true;
    });
    click(w, "ToolButton5");
    EXPECT_TRUE(done);
    EXPECT_TRUE(messages().messages.empty());
    EXPECT_EQ(stored(), (std::vector<std::string>{"Партнёры|1|", "Северные||Эмитенты севера"}));
    EXPECT_EQ(groups(w)->model()->rowCount(), 2);
    EXPECT_EQ(gridText(groups(w), 1, "[№ Группы] Название").toStdString(), "[2] Северные");
}

// Editing without a new name skips the name check and keeps the group's firm (the firm goes
// to the routine as its fourth value).
TEST_F(IssuerGroups, EditingKeepsTheNameAndTheFirm) {
    Window* w = openGroups();
    ASSERT_TRUE(w);
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit*>("edName")->text(), "Партнёры");
        apply(dialog, "Партнёры", "Все партнёры");
    });
    click(w, "ToolButton4");
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    EXPECT_EQ(stored(), (std::vector<std::string>{"Партнёры|1|Все партнёры"}));
}

// A refused deletion is undone whole (the members the routine took out first come back) and
// its error is shown; the lists are read again all the same.
TEST_F(IssuerGroups, ARefusedCallIsUndoneAndShown) {
    refuse("ISSUER_GROUP", "DELETE");
    Window* w = openGroups();
    ASSERT_TRUE(w);
    messages().answers.push_back(true);
    click(w, "ToolButton6");
    ASSERT_EQ(messages().messages.size(), 1u) << "the question was asked, the error shown";
    EXPECT_NE(messages().messages.back().text.find("refused by the test"), std::string::npos)
        << messages().messages.back().text;
    EXPECT_EQ(stored(), (std::vector<std::string>{"Партнёры|1|"}));
    EXPECT_EQ(members(1), 2);
    EXPECT_EQ(groups(w)->model()->rowCount(), 1);
}

// The group buttons follow the rights (add, edit, delete, add issuers, remove issuers) and the
// rows: with no group only adding one is possible.
TEST_F(IssuerGroups, TheButtonsFollowTheRightsAndTheRows) {
    const char* buttons[] = {"ToolButton5",  "ToolButton4",  "ToolButton6",
                             "ToolButton9",  "ToolButton11", "ToolButton14",
                             "ToolButton12", "ToolButton15", "ToolButton8"};
    struct Case {
        const char* what;
        std::string mode;
        bool noGroups;
        std::vector<bool> enabled;  // in the order of `buttons`
    };
    const Case cases[] = {
        {"every right", "111111", false, {true, true, true, true, true, true, true, true, true}},
        {"adding groups only",
         "110000",
         false,
         {true, false, false, false, false, false, false, false, true}},
        {"removing issuers only",
         "100001",
         false,
         {false, false, false, false, false, false, true, true, true}},
        {"no group",
         "111111",
         true,
         {true, false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.noGroups) {
            session_.execute("DELETE FROM ISSUER_GROUP_ITEM");
            session_.execute("DELETE FROM ISSUER_GROUP");
            session_.commit();
        }
        Window* w = openGroups(c.mode);
        ASSERT_TRUE(w);
        for (std::size_t b = 0; b < std::size(buttons); ++b)
            EXPECT_EQ(child<QPushButton>(w, buttons[b])->isEnabled(), c.enabled[b]) << buttons[b];
        close(w);
    }
}

// The issuer's groups are shown for an issuer list only; elsewhere the error box says so.
TEST_F(IssuerGroups, TheGroupsOfAnIssuerNeedAnIssuerList) {
    Window* w = openGroups();
    ASSERT_TRUE(w);
    groups(w)->setFocus();
    w->findChild<QAction*>("N5")->trigger();
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages.back().text,
              textbank::text(issuerbook::texts::rstr_msg_ExecutingIsImpossible) + "!");
}

}  // namespace
