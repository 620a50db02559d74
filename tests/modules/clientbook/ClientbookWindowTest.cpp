// The client reports window driven as a person drives it: the catalogue by rights and the
// installation, the client filters, which reports may be ticked, the periods and pages, the
// signatory dialog.
#include "ClientbookTestSupport.h"

#include "Catalogue.h"
#include "ParamPages.h"

#include "GroupMarkerStandIn.h"
#include "ModalReader.h"
#include "TestServer.h"

#include "framework/QueryDataSet.h"
#include "framework/UiAction.h"
#include "host/RecordingDesktopService.h"
#include "widgets/TScrollDateTime.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "ini/IniFile.h"
#include "settings/FormSettings.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string_view>

namespace clientbooktest {
namespace {

class ClientbookWindow : public ClientbookTest {
protected:
    // The report right on: the rows given stay in a role OPERATOR is not in.
    void hideFromOperator(const std::vector<int>& rows) {
        session_.execute("UPDATE ACCESS_RIGHT SET IS_ACTIVE = 1 WHERE ID = 2");
        session_.execute("INSERT INTO REPORT_ROLE (ID, NAME) VALUES (3, 'Другие')");
        for (int row : rows)
            session_.execute("INSERT INTO REPORT_ROLE_ITEM (ID_ROLE, RGUID) VALUES (3, :G)",
                             {{"G", clientbook::catalogueRow(row).guid}});
        session_.commit();
    }
    void clickItem(Window* w, const char* name) {
        auto* b = w->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name;
        b->click();
    }
};

TEST_F(ClientbookWindow, CatalogueByRightsAndOdometerControl) {
    struct Case {
        const char* name;
        const char* vuzir;
        std::vector<int> hidden;
        int count;
        bool odometer;
    };
    const Case cases[] = {{"every report", "1", {}, 65, true},
                          {"no odometer control", "0", {}, 64, false},
                          {"rights leave three rows", "0", {}, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.count == 0) {
            std::vector<int> hidden;
            for (int row = 0; row < 65; ++row)
                if (row != 1 && row != 54 && row != 58) hidden.push_back(row);
            hideFromOperator(hidden);
        }
        setParam("IS_VUZIR", c.vuzir);
        Window* window = openClients();
        ASSERT_TRUE(window);
        if (c.count) {
            EXPECT_EQ(window->ReportCount(), c.count);
        } else {
            // Rows 1 and 58 at entries 0 and 1: each still shows its own row's page.
            ASSERT_EQ(window->ReportCount(), 2);
            window->RepItemBox()->setCurrentRow(1);
            EXPECT_EQ(window->ParamPageControl()->currentIndex(), clientbook::kCardsNotServedRow);
            EXPECT_TRUE(window->ParamPageControl()->currentWidget()->findChild<QWidget*>(
                "dtsDateNotService"));
        }
        EXPECT_EQ(entryOf(window, "Контроль по показаниям одометра") >= 0, c.odometer);
        close(window);
    }
}

// Every row shows its page and, but for the "no" rows, the period; every control of the table
// stands on its row's page.
TEST_F(ClientbookWindow, EveryRowShowsItsPageAndPeriod) {
    Window* window = openClients();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->ReportCount(), 65);
    window->MainPageControl()->setCurrentWidget(window->TabSheet2());
    const std::vector<int> noPeriod = {0,  3,  6,  8,  33, 41, 43, 44, 45,
                                       49, 51, 52, 53, 56, 57, 58, 63};
    for (int entry = 0; entry < window->ReportCount(); ++entry) {
        const int row = window->ReportObject(entry)->Index;
        window->RepItemBox()->setCurrentRow(entry);
        EXPECT_EQ(window->ParamPageControl()->currentIndex(), row);
        const bool period = std::find(noPeriod.begin(), noPeriod.end(), row) == noPeriod.end();
        EXPECT_EQ(window->Panel5()->isVisibleTo(window), period) << "row " << row;
        if (row == 1 || row == 40 || row == 61)
            picture(window, ("clientbook-page-" + std::to_string(row) + ".png").c_str());
    }
    for (const framework::ParamPage& page : clientbook::paramPages())
        for (const framework::ParamControl& c : page.controls) {
            if (c.kind == framework::ParamControl::Kind::End) continue;
            EXPECT_TRUE(
                window->ParamPageControl()->widget(page.number)->findChild<QWidget*>(c.name))
                << c.name << " on page " << page.number;
        }
}

TEST_F(ClientbookWindow, FiltersComposeKindStateFirmTypeAndCardTypes) {
    const std::string kD = "[900] Д'Артаньян / ..";
    Window* window = openClients();
    ASSERT_TRUE(window);
    struct Case {
        const char* name;
        std::vector<const char*> clicks;  // object names clicked, in order
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"firms in work of the client type", {}, {kD, "[901] Альфа", "[905] Дельта"}},
        {"and consignees", {"chkCT1"}, {kD, "[901] Альфа", "[902] Бета", "[905] Дельта"}},
        {"of every state and type",
         {"InWorkBoxItem2", "chkCT2"},
         {kD, "[901] Альфа", "[902] Бета", "[903] Гамма", "[905] Дельта"}},
        {"no firm type checked: no client", {"chkCT0", "chkCT1", "chkCT2"}, {}},
        {"firms not in work of every type",
         {"chkCT0", "chkCT1", "chkCT2", "InWorkBoxItem1"},
         {"[903] Гамма"}},
        {"with an online card of type A or F",
         {"InWorkBoxItem2", "chkCardType0", "chkCardType4"},
         {"[901] Альфа", "[902] Бета"}},
        {"private persons: no firm type counts", {"WHOBoxItem1"}, {}},
        {"private persons without the card filter",
         {"chkCardType0", "chkCardType4"},
         {"[901] Иванов И.И.", "[904] Петров П.П."}},
        {"with an online card of type C", {"chkCardType2"}, {"[901] Иванов И.И."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : c.clicks) clickItem(window, name);
        EXPECT_EQ(fixtureRows(window->grid()), c.rows);
    }
    EXPECT_FALSE(window->findChild<QWidget*>("gbFirmType")->isVisibleTo(window));
    clickItem(window, "chkCardType2");
    picture(window, "clientbook-clients.png");
}

// The contract only for private persons and never by mail; the online reports only with online
// cards; the cards not served only over client groups.
TEST_F(ClientbookWindow, WhichReportsMayBeTicked) {
    const char* contract = "Договор для физических лиц";
    const char* online = "Online-параметры";
    const char* cardParams = "Параметры карт клиентов";
    const char* notServed = "Не обслуживавшиеся карты";
    {
        Window* window = openClients();
        ASSERT_TRUE(window);
        EXPECT_FALSE(entryEnabled(window, contract)) << "firms are listed";
        EXPECT_TRUE(entryEnabled(window, online));
        EXPECT_TRUE(entryEnabled(window, cardParams));
        EXPECT_FALSE(entryEnabled(window, notServed));
        clickItem(window, "WHOBoxItem1");
        EXPECT_TRUE(entryEnabled(window, contract));
        window->SetReportChecked(entryOf(window, contract), true);
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdByEmail);
        EXPECT_FALSE(entryEnabled(window, contract)) << "never mailed";
        EXPECT_FALSE(window->IsReportChecked(entryOf(window, contract)));
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        EXPECT_TRUE(entryEnabled(window, contract));
        window->findChild<QTabWidget*>("PageControlClient")->setCurrentIndex(1);
        EXPECT_TRUE(entryEnabled(window, notServed));
        window->MainPageControl()->setCurrentWidget(window->TabSheet2());
        picture(window, "clientbook-groups.png");
        close(window);
    }
    setParam("USE_ONLINE", "0");
    Window* window = openClients();
    ASSERT_TRUE(window);
    EXPECT_FALSE(entryEnabled(window, online));
    EXPECT_FALSE(entryEnabled(window, cardParams));
    EXPECT_FALSE(window->findChild<QWidget*>("gbOnlineCardType")->isVisibleTo(window));
    EXPECT_FALSE(window->findChild<QWidget*>("rgOnlineTrnType3")
                     ->isVisibleTo(window->ParamPageControl()->widget(1)));
}

// By cards of rows 1 and 54 only for one client at a time: one report per client or the current
// record, outside the groups.
TEST_F(ClientbookWindow, ByCardsFollowsTheRunMode) {
    Window* window = openClients();
    ASSERT_TRUE(window);
    auto* byCards = window->findChild<QCheckBox*>("CB_SelCards");
    auto* odometer = window->findChild<QCheckBox*>("chkOdometrSelCards");
    auto* signers = window->findChild<QCheckBox*>("chkShowSigners");
    EXPECT_FALSE(byCards->isEnabled());
    EXPECT_FALSE(odometer->isEnabled());
    EXPECT_FALSE(signers->isEnabled());
    window->findChild<QCheckBox*>("CB_NewPage")->click();
    EXPECT_TRUE(byCards->isEnabled());
    EXPECT_TRUE(odometer->isEnabled());
    EXPECT_TRUE(signers->isEnabled());
    byCards->click();
    EXPECT_FALSE(window->findChild<QCheckBox*>("CB_ClientItog")->isEnabled());
    EXPECT_FALSE(window->findChild<QCheckBox*>("CB_CardsNotTrn")->isChecked());
    window->findChild<QTabWidget*>("PageControlClient")->setCurrentIndex(1);
    EXPECT_FALSE(byCards->isEnabled());
    EXPECT_FALSE(byCards->isChecked()) << "switched off with the groups";
    EXPECT_TRUE(window->findChild<QCheckBox*>("CB_ClientItog")->isEnabled());
}

// The signatory dialog stores both choices of the client or, when the second call fails, none.
TEST_F(ClientbookWindow, SignatoryDialogStoresBothChoicesOrNone) {
    Window* window = openClients();
    ASSERT_TRUE(window);
    mark(window->grid(), {});
    window->grid()->selectRow(rowOf(window->grid(), "[905] Дельта"));
    auto stored = [&] {
        const db::RowSet rows = session_.fetch(
            "SELECT SIGN_PERSON, WARRANT_USE FROM CLIENT_REPORT_PARAM WHERE ID_CLIENT = 905 AND "
            "WHO = 1");
        return rows.empty() ? std::string("none")
                            : rows.value(0, "SIGN_PERSON").toString() + "/" +
                                  rows.value(0, "WARRANT_USE").toString();
    };
    // Opens on the parameter's default (0) without a choice; Cancel stores nothing.
    whenModal([](QWidget* dialog) {
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("rgSignPersonItem0")->isChecked());
        EXPECT_FALSE(dialog->findChild<QCheckBox*>("chkWarrantUse")->isChecked());
        dialog->findChild<QPushButton*>("CancelBtn")->click();
    });
    click(window, "ToolButton7");
    EXPECT_EQ(stored(), "none");
    refuse("CLIENT_REPORT_PARAM", "UPDATE", "NEW.WARRANT_USE = 1");
    whenModal([&](QWidget* dialog) {
        dialog->findChild<QRadioButton*>("rgSignPersonItem1")->click();
        dialog->findChild<QCheckBox*>("chkWarrantUse")->click();
        picture(dialog, "clientbook-signatory.png");
        dialog->findChild<QPushButton*>("OkBtn")->click();
    });
    click(window, "ToolButton7");
    EXPECT_EQ(stored(), "none") << "the signatory went with the refused warrant";
    ASSERT_FALSE(messages().messages.empty()) << "the failure is shown";
    messages().messages.clear();
    whenModal([&](QWidget* dialog) {
        dialog->findChild<QRadioButton*>("rgSignPersonItem1")->click();
        dialog->findChild<QPushButton*>("OkBtn")->click();
    });
    click(window, "ToolButton7");
    EXPECT_EQ(stored(), "1/0");
    EXPECT_EQ(gridText(window->grid(), rowOf(window->grid(), "[905] Дельта"),
                       "Использовать доверенность"),
              "Нет");
    EXPECT_TRUE(messages().messages.empty());
}

// The reason dialog of row 30's panels: the reasons already chosen come marked, Cancel keeps the
// list, every reason marked is the whole list; each reason is shown as "[operation] name" and
// kept under its stored name.
TEST_F(ClientbookWindow, ReasonDialogPreselectsKeepsOnCancelAndMarksAll) {
    settings::FormSettings(server_ / "ComFormGFG.INI", "Clientbook.so")
        .SetSetting(schematest::kSchema, "uAmountFrm", "FAccCngRsnListFirst", {},
                    core::Variant(std::string("2")));
    Window* window = openClients();
    ASSERT_TRUE(window);
    window->MainPageControl()->setCurrentWidget(window->TabSheet2());
    window->RepItemBox()->setCurrentRow(entryOf(window, "Ведомость платежных документов"));
    auto* panel = window->findChild<widgets::TEditPanel*>("edtpnlAccCngRsnListFirst");
    ASSERT_TRUE(panel);
    auto panelText = [&] {
        auto* box = panel->findChild<widgets::TBoundMemo*>();
        return box->isEmptyText() ? std::string() : box->text().toStdString();
    };
    auto sessionList = [&] {
        const db::RowSet rows = windowSession().fetch(
            "SELECT ID FROM X$TEMP_ID WHERE TYPE_ID = 'ACC_CNG_RSN_FIRST' ORDER BY ID");
        std::string ids;
        for (std::size_t r = 0; r < rows.size(); ++r)
            ids += (ids.empty() ? "" : ",") + std::to_string(rows.value(r, "ID").toInt64());
        return ids;
    };
    struct Run {
        const char* name;
        std::function<void(QWidget*)> act;
        const char* panel;  // what the panel shows after the dialog
        const char* ids;    // the session list after the dialog
    };
    std::vector<std::string> marks, captions;
    std::string title;
    const Run runs[] = {
        {"Cancel after marking a second reason keeps the list",
         [&](QWidget* dialog) {
             auto* grid = dialog->findChild<QTableView*>("DBGrid1");
             const int columns = grid->model()->columnCount();
             for (int row = 0; row < grid->model()->rowCount(); ++row) {
                 marks.push_back(grid->model()->index(row, 0).data().toString().toStdString());
                 captions.push_back(
                     grid->model()->index(row, columns - 1).data().toString().toStdString());
             }
             title = dialog->windowTitle().toStdString();
             picture(dialog, "clientbook-reason-dialog.png");
             grid->setCurrentIndex(grid->model()->index(0, 0));
             QTest::keyClick(grid, Qt::Key_Space);
             dialog->findChild<QAbstractButton*>("CancelBtn")->click();
         },
         "2", "2"},
        {"every reason marked: the whole list",
         [](QWidget* dialog) {
             dialog->findChild<QAction*>("actSelectAll")->trigger();
             dialog->findChild<QAbstractButton*>("OkBtn")->click();
         },
         "", "1,2,3"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        whenModal(run.act);
        panel->OnClick(panel);
        EXPECT_EQ(panelText(), run.panel);
        EXPECT_EQ(sessionList(), run.ids);
    }
    EXPECT_EQ(title, "Выбор");
    EXPECT_EQ(captions, (std::vector<std::string>{"[1] Ошибка оператора", "[2] Возврат средств",
                                                  "[3] Перенос между счетами"}));
    EXPECT_EQ(marks, (std::vector<std::string>{"-", "+", "-"})) << "reason 2 comes marked";
    // The whole list opens with every reason marked, and its items keep the stored names.
    whenModal([](QWidget* dialog) {
        auto* grid = dialog->findChild<QTableView*>("DBGrid1");
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            EXPECT_EQ(grid->model()->index(row, 0).data().toString(), "+") << row;
        dialog->findChild<QAbstractButton*>("OkBtn")->click();
    });
    panel->OnClick(panel);
    EXPECT_EQ(sessionList(), "1,2,3");
    EXPECT_TRUE(messages().messages.empty());
}

// The firm-type ticks, the client data boxes of row 6 and row 30's reason lists come back in the
// next session under the workstation's keys; the reason lists fill their session lists at once
// and after each choice.
TEST_F(ClientbookWindow, TicksAndReasonListsKeptBetweenSessions) {
    settings::FormSettings gfg(server_ / "ComFormGFG.INI", "Clientbook.so");
    auto stored = [&](const char* prefix, const char* key) {
        return settings::FormSettings(server_ / "ComFormGFG.INI", "Clientbook.so")
            .GetSetting(schematest::kSchema, prefix, key, {}, settings::SettingKind::Text,
                        core::Variant(std::string("never")))
            .toString();
    };
    gfg.SetSetting(schematest::kSchema, "AmountFrm", "gbFirmType.chkCTClient", {},
                   core::Variant(std::string("False")));
    gfg.SetSetting(schematest::kSchema, "AmountFrm", "gbFirmType.chkCTCONSIGNEE", {},
                   core::Variant(std::string("True")));
    gfg.SetSetting(schematest::kSchema, "AmountFrm", "gbClient.chkClientINN", {},
                   core::Variant(std::string("False")));
    gfg.SetSetting(schematest::kSchema, "uAmountFrm", "FAccCngRsnListFirst", {},
                   core::Variant(std::string("3,5")));
    gfg.SetSetting(schematest::kSchema, "uAmountFrm", "FAccCngRsnListSecond", {},
                   core::Variant(textbank::text(textbank::rstrAll)));
    Window* window = openClients();
    ASSERT_TRUE(window);
    auto sessionList = [&](const char* type) {
        const db::RowSet rows = windowSession().fetch(
            "SELECT ID FROM X$TEMP_ID WHERE TYPE_ID = :T ORDER BY ID", {{"T", std::string(type)}});
        std::string ids;
        for (std::size_t r = 0; r < rows.size(); ++r)
            ids += (ids.empty() ? "" : ",") + std::to_string(rows.value(r, "ID").toInt64());
        return ids;
    };
    EXPECT_FALSE(window->findChild<QCheckBox*>("chkCT0")->isChecked());
    EXPECT_TRUE(window->findChild<QCheckBox*>("chkCT1")->isChecked());
    EXPECT_FALSE(window->findChild<QCheckBox*>("chkCT2")->isChecked()) << "never stored: designed";
    EXPECT_EQ(fixtureRows(window->grid()), std::vector<std::string>{"[902] Бета"});
    EXPECT_FALSE(window->findChild<QCheckBox*>("chkClientINN")->isChecked());
    EXPECT_TRUE(window->findChild<QCheckBox*>("chkClientKPP")->isChecked());
    auto panelText = [&](const char* name) {
        auto* box = window->findChild<QWidget*>(name)->findChild<widgets::TBoundMemo*>();
        return box->isEmptyText() ? std::string() : box->text().toStdString();
    };
    EXPECT_EQ(panelText("edtpnlAccCngRsnListFirst"), "3,5");
    EXPECT_EQ(panelText("edtpnlAccCngRsnListSecond"), "");
    EXPECT_EQ(sessionList("ACC_CNG_RSN_FIRST"), "3,5");
    EXPECT_EQ(sessionList("ACC_CNG_RSN_SECOND"), "");

    // The second list emptied by its delete button (the session's list stays), then reasons 1
    // and 3 marked in the chooser.
    window->MainPageControl()->setCurrentWidget(window->TabSheet2());
    window->RepItemBox()->setCurrentRow(entryOf(window, "Ведомость платежных документов"));
    auto* second = window->findChild<widgets::TEditPanel*>("edtpnlAccCngRsnListSecond");
    ASSERT_TRUE(second);
    bool removed = false;
    second->OnDeleteClick(second, removed);
    EXPECT_EQ(panelText("edtpnlAccCngRsnListSecond"), "");
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "TfmAccountChangeReason");
        auto* grid = dialog->findChild<QTableView*>("DBGrid1");
        ASSERT_TRUE(grid);
        for (int row : {0, 2}) {
            grid->setCurrentIndex(grid->model()->index(row, 0));
            QTest::keyClick(grid, Qt::Key_Space);
        }
        dialog->findChild<QAbstractButton*>("OkBtn")->click();
    });
    second->OnClick(second);
    EXPECT_EQ(panelText("edtpnlAccCngRsnListSecond"), "1,3");
    EXPECT_EQ(sessionList("ACC_CNG_RSN_SECOND"), "1,3");
    // The first list emptied: its session list stays as chosen.
    auto* first = window->findChild<widgets::TEditPanel*>("edtpnlAccCngRsnListFirst");
    first->OnDeleteClick(first, removed);
    EXPECT_EQ(panelText("edtpnlAccCngRsnListFirst"), "");
    EXPECT_EQ(sessionList("ACC_CNG_RSN_FIRST"), "3,5");

    window->findChild<QCheckBox*>("chkCT2")->click();
    close(window);
    const std::pair<const char*, const char*> expected[] = {{"gbFirmType.chkCTClient", "False"},
                                                            {"gbFirmType.chkCTCONSIGNEE", "True"},
                                                            {"gbFirmType.chkCTBuyer", "True"},
                                                            {"gbClient.chkClientINN", "False"},
                                                            {"gbClient.chkNotEmpty", "True"}};
    for (auto [key, value] : expected) EXPECT_EQ(stored("AmountFrm", key), value) << key;
    EXPECT_EQ(stored("uAmountFrm", "FAccCngRsnListSecond"), "1,3");
    EXPECT_EQ(settings::FormSettings(server_ / "ComFormGFG.INI", "Clientbook.so")
                  .file()
                  .readString(std::string(schematest::kSchema) + "/Clientbook.so/Settings",
                              "uAmountFrm/FAccCngRsnListFirst", "never"),
              "")
        << "an empty list is written empty";
}

// A desk without saved phrases starts rows 40 and 63 from the standard ones; a second threshold
// phrase saved empty comes back standard. The invoice deadline is
// tomorrow at the time of day kept, and its time is kept at closing; one that cannot be read
// gives this time tomorrow.
TEST_F(ClientbookWindow, PhrasesAndTheDeadlineStartFromWhatTheDeskKeeps) {
    auto minute = [](core::DateTime t) {
        return core::FormatDateTime("dd.mm.yyyy hh:nn", t, core::FormatSettings::ruRU());
    };
    using textbank::qs;
    auto phrase = [](Window* w, const std::string& name) {
        if (auto* memo = w->findChild<QPlainTextEdit*>(QString::fromStdString(name)))
            return memo->toPlainText();
        return w->findChild<QLineEdit*>(QString::fromStdString(name))->text();
    };
    const textbank::NamedText* phrases[] = {&textbank::rrstrPhrase_0, &textbank::rrstrPhrase_1,
                                            &textbank::rrstrPhrase_2, &textbank::rrstrPhrase_3,
                                            &textbank::rrstrPhrase_4, &textbank::rrstrPhrase_5};
    const textbank::NamedText* arrears[] = {
        &textbank::rrstrArrearsPhrase0, &textbank::rrstrArrearsPhrase1,
        &textbank::rrstrArrearsPhrase2, &textbank::rrstrArrearsPhrase3,
        &textbank::rrstrArrearsPhrase4, &textbank::rrstrArrearsPhrase5,
        &textbank::rrstrArrearsPhrase6, &textbank::rrstrArrearsPhrase7};
    settings::FormSettings gfg(server_ / "ComFormGFG.INI", "Clientbook.so");
    gfg.SetSetting(schematest::kSchema, "uAmountFrm", "dtpEndDay", {},
                   core::Variant(core::DateTime::fromDateTime(2020, 1, 5, 14, 30, 0)));
    Window* window = openClients();
    ASSERT_TRUE(window);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(phrase(window, "Phrase_" + std::to_string(n)), qs(*phrases[n])) << n;
    EXPECT_EQ(phrase(window, "edArrearsPhrase0"), qs(*arrears[0]));
    for (int n = 1; n < 8; ++n)
        EXPECT_EQ(phrase(window, "mmArrearsPhrase" + std::to_string(n)), qs(*arrears[n])) << n;
    auto* deadline = window->findChild<widgets::TDateTimeSelector*>("dtpEndDay");
    const core::DateTime tomorrow = core::DateTime::today().addDays(1);
    EXPECT_EQ(minute(deadline->DateTime()), minute(tomorrow.addDays(14.5 / 24)));
    window->findChild<QPlainTextEdit*>("Phrase_1")->setPlainText("");
    deadline->setDateTime(core::DateTime::fromDateTime(2024, 3, 1, 16, 45, 0));
    close(window);

    window = openClients();
    ASSERT_TRUE(window);
    EXPECT_EQ(phrase(window, "Phrase_1"), qs(textbank::rrstrPhrase_1));
    EXPECT_EQ(minute(window->findChild<widgets::TDateTimeSelector*>("dtpEndDay")->DateTime()),
              minute(tomorrow.addDays((16 * 60 + 45) / 1440.0)));
    close(window);

    settings::FormSettings(server_ / "ComFormGFG.INI", "Clientbook.so")
        .SetSetting(schematest::kSchema, "uAmountFrm", "dtpEndDay", {},
                    core::Variant(std::string("не дата")));
    const core::DateTime before = core::DateTime::now().addDays(1);
    window = openClients();
    ASSERT_TRUE(window);
    const core::DateTime shown =
        window->findChild<widgets::TDateTimeSelector*>("dtpEndDay")->DateTime();
    EXPECT_GE(shown.serial(), before.serial() - 1.0 / 1440);
    EXPECT_LE(shown.serial(), core::DateTime::now().addDays(1).serial() + 1.0 / 1440);
    close(window);
}

// "Предварительно выделенные": the rows marked when it was chosen, and every row whose mark
// changes while it holds, stay in sight; choosing it again starts afresh. The list's values
// only: nothing is written for them, so a plain login works the same on either server.
TEST_F(ClientbookWindow, PreliminaryMarksKeepChangedRowsInSight) {
    Window* window = openClients();
    ASSERT_TRUE(window);
    QTableView* grid = window->grid();
    mark(grid, {rowOf(grid, "[901] Альфа"), rowOf(grid, "[905] Дельта")});
    struct Step {
        const char* name;
        const char* choice;   // the selection box's item clicked first, if any
        const char* toggled;  // then the mark of that client changed, if any
        std::vector<std::string> rows;
    };
    const Step steps[] = {
        {"the marked rows", "SelectionItem3", nullptr, {"[901] Альфа", "[905] Дельта"}},
        {"one unmarked stays in sight", nullptr, "[901] Альфа", {"[901] Альфа", "[905] Дельта"}},
        {"and marked again", nullptr, "[901] Альфа", {"[901] Альфа", "[905] Дельта"}},
        {"unmarked once more", nullptr, "[901] Альфа", {"[901] Альфа", "[905] Дельта"}},
        {"the marked ones alone", "SelectionItem0", nullptr, {"[905] Дельта"}},
        {"chosen afresh", "SelectionItem3", nullptr, {"[905] Дельта"}},
        {"every row",
         "SelectionItem2",
         nullptr,
         {"[900] Д'Артаньян / ..", "[901] Альфа", "[905] Дельта"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.choice) window->findChild<QAbstractButton*>(step.choice)->click();
        if (step.toggled) mark(grid, {rowOf(grid, step.toggled)});
        EXPECT_EQ(fixtureRows(grid), step.rows);
    }
}

// The groups tab lists the groups of the client kind shown and, under the client page's filters,
// the members of the current group; the members are then the window's list, the groups their
// master, and the clients' list again on the first tab.
TEST_F(ClientbookWindow, GroupsOfTheKindShownWithTheirMembers) {
    Window* window = openClients();
    ASSERT_TRUE(window);
    auto* tabs = window->findChild<QTabWidget*>("PageControlClient");
    auto* groups = window->findChild<QTableView*>("DBGrid_Group");
    auto* members = window->findChild<QTableView*>("DBGrid_GroupItems");
    auto rows = [this](QTableView* grid, const QString& column) {
        std::vector<std::string> out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString text = gridText(grid, r, column);
            if (text.startsWith(QStringLiteral("[90"))) out.push_back(text.toStdString());
        }
        return out;
    };
    const QString groupColumn = QStringLiteral("[№ группы] Название");
    struct Step {
        const char* name;
        const char* click;  // a filter's item clicked first, if any
        std::vector<std::string> groups;
        std::vector<std::string> members;  // of the first of them
    };
    const Step steps[] = {
        {"firms' groups, clients of the client type",
         nullptr,
         {"[901] Сводные А", "[902] Сводные Б"},
         {"[901] Альфа"}},
        {"and consignees",
         "chkCT1",
         {"[901] Сводные А", "[902] Сводные Б"},
         {"[901] Альфа", "[902] Бета"}},
        {"private persons' groups",
         "WHOBoxItem1",
         {"[903] Сводные частные"},
         {"[901] Иванов И.И."}},
    };
    tabs->setCurrentIndex(1);
    ASSERT_TRUE(window->CurrentDataSet());
    EXPECT_EQ(window->CurrentDataSet()->name(), "Q_GroupItems");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.click) clickItem(window, step.click);
        EXPECT_EQ(rows(groups, groupColumn), step.groups);
        for (int r = 0; r < groups->model()->rowCount(); ++r)
            if (gridText(groups, r, groupColumn).toStdString() == step.groups.front())
                groups->setCurrentIndex(groups->model()->index(r, 1));
        EXPECT_EQ(rows(members, kClientColumn), step.members);
    }
    tabs->setCurrentIndex(0);
    ASSERT_TRUE(window->CurrentDataSet());
    EXPECT_EQ(window->CurrentDataSet()->name(), window->OraQuery1()->name());
}

// "Выделить по группе клиентов" marks the clients of the groups picked, of the kind the list
// shows: firms, then private persons; on the groups page it is off.
TEST_F(ClientbookWindow, TheGroupButtonMarksTheClientsOfTheGroupsPicked) {
    Window* window = openClients();
    ASSERT_TRUE(window);
    GroupMarkerStandIn marker({905});
    click(window, "UnmarkAllBtn");
    click(window, "ToolButton6");
    EXPECT_EQ(GroupMarkerStandIn::marked(*window->OraQuery1()), std::vector<std::int64_t>{905});
    clickItem(window, "WHOBoxItem1");
    click(window, "ToolButton6");
    EXPECT_EQ(marker.kinds, (std::vector<int>{1, 0}));
    window->findChild<QTabWidget*>("PageControlClient")->setCurrentIndex(1);
    EXPECT_FALSE(window->findChild<QPushButton*>("ToolButton6")->isEnabled());
}

// The clients a run hands its reports: the marked clients, the current one alone in
// current-record mode, a report per client with one report per record; on the groups page the
// clients of the marked groups (of the current group in current-record mode), never the groups.
TEST_F(ClientbookWindow, ReportSourceFollowsTheModeAndTheRecord) {
    struct Case {
        const char* name;
        int page;  // 0 clients, 1 groups
        bool perRecord, currentRecord;
        std::vector<std::vector<std::string>> reports;  // the clients of each report shown
    };
    const Case cases[] = {
        {"marked clients", 0, false, false, {{"[901] Альфа", "[905] Дельта"}}},
        {"the current client", 0, false, true, {{"[902] Бета"}}},
        {"a report per marked client", 0, true, false, {{"[901] Альфа"}, {"[905] Дельта"}}},
        {"the marked group's clients", 1, false, false, {{"[901] Альфа", "[902] Бета"}}},
        {"the current group's clients", 1, false, true, {{"[902] Бета"}}},
        {"a report per client of the group", 1, true, false, {{"[901] Альфа"}, {"[902] Бета"}}},
    };
    Window* window = openClients();
    ASSERT_TRUE(window);
    clickItem(window, "chkCT1");
    auto* tabs = window->findChild<QTabWidget*>("PageControlClient");
    auto* groups = window->findChild<QTableView*>("DBGrid_Group");
    ASSERT_TRUE(tabs && groups);
    const QString groupColumn = QStringLiteral("[№ группы] Название");
    auto groupRow = [&](const char* caption) {
        for (int r = 0; r < groups->model()->rowCount(); ++r)
            if (gridText(groups, r, groupColumn) == QString::fromUtf8(caption)) return r;
        ADD_FAILURE() << "no group " << caption;
        return -1;
    };
    // Marks that stay through every case; the current rows are outside them.
    mark(window->grid(), {rowOf(window->grid(), "[901] Альфа")});
    mark(window->grid(), {rowOf(window->grid(), "[905] Дельта")});
    window->grid()->setCurrentIndex(
        window->grid()->model()->index(rowOf(window->grid(), "[902] Бета"), 1));
    tabs->setCurrentIndex(1);
    mark(groups, {groupRow("[901] Сводные А")});
    auto* perRecord = window->findChild<QCheckBox*>("CB_NewPage");
    ASSERT_TRUE(perRecord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tabs->setCurrentIndex(c.page);
        groups->setCurrentIndex(groups->model()->index(groupRow("[902] Сводные Б"), 1));
        if (perRecord->isChecked() != c.perRecord) perRecord->click();
        window->ReportSettings1()->frame()->setUseCurrentRecord(c.currentRecord);
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
        for (int i = 0; i < window->ReportCount(); ++i)
            window->SetReportChecked(i,
                                     window->RepItemBox()->item(i)->text() == "Данные по клиенту");
        desktop().clear();
        {
            ModalReader results;
            QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        }
        std::vector<std::vector<std::string>> reports;
        for (const auto& call : desktop().calls()) {
            if (call.kind != host::RecordingDesktopService::Call::Kind::Open) continue;
            std::vector<std::string> clients;
            for (int r = 1; r <= 60; ++r) {
                const std::string text = cell(call.path, "DataOnClients", "A" + std::to_string(r));
                if (text.rfind("[9", 0) == 0) clients.push_back(text);
            }
            reports.push_back(clients);
        }
        EXPECT_EQ(reports, c.reports);
    }
}

// A client named "Д'Артаньян / .." with the contract "../Д-900", its report named by its contract
// or by its name, in the save folder or in a folder of the client's: the file and the client's
// folder stay one plain name each inside the save folder. A client folder that cannot be made
// (a file holds its name) leaves the report not saved, with the reason.
TEST_F(ClientbookWindow, SavedFilesOfAHostileNameStayInTheSaveFolder) {
    struct Case {
        bool byName, folderPerClient;
        const char* named;   // what the file name shows; empty: nothing saved
        const char* folder;  // the client's folder inside the save folder; empty: none
    };
    const Case cases[] = {
        {false, false, "_Д-900_", ""},
        {true, false, "_Д'Артаньян_", ""},
        {false, true, "_Д-900_", "Д'Артаньян _"},
        {true, true, "_Д'Артаньян_", "Д'Артаньян _"},
        {true, true, "", "Д'Артаньян _"},
    };
    Window* window = openClients();
    ASSERT_TRUE(window);
    mark(window->grid(), {rowOf(window->grid(), "[900] Д'Артаньян / ..")});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.named) + " in \"" + c.folder + "\"");
        {
            settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
            local.GetSettingsIniFile().writeInteger("FACT_AUTOSAVE", "AmntRepName",
                                                    c.byName ? 1 : 0);
            local.GetSettingsIniFile().writeBool("FACT_AUTOSAVE", "AddNameToPath",
                                                 c.folderPerClient);
        }
        const std::filesystem::path folder =
            std::filesystem::path(server_) / ("saved-" + std::to_string(++n));
        const std::filesystem::path blocking = folder / c.folder;
        if (!*c.named) {
            std::filesystem::create_directories(folder);
            std::ofstream(blocking) << "not a folder";
        }
        window->ReportSettings1()->frame()->setFldrSavingRep(
            QString::fromStdString(folder.string()));
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
        for (int i = 0; i < window->ReportCount(); ++i)
            window->SetReportChecked(i,
                                     window->RepItemBox()->item(i)->text() == "Данные по клиенту");
        ModalReader results;
        QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
                if (e.is_regular_file() && e.path() != blocking) files.push_back(e.path());
        if (!*c.named) {
            EXPECT_EQ(files.size(), 0u);
            std::string said;
            for (const std::string& text : results.texts) said += text + "\n";
            EXPECT_NE(said.find("Данные по клиенту"), std::string::npos) << said;
            EXPECT_NE(said.find(blocking.string()), std::string::npos) << said;
            continue;
        }
        ASSERT_EQ(files.size(), 1u)
            << (messages().messages.empty() ? std::string() : messages().messages.back().text);
        const std::filesystem::path relative = files[0].lexically_relative(folder);
        EXPECT_EQ(relative.parent_path().string(), c.folder) << relative;
        EXPECT_NE(relative.string().front(), '.') << relative;
        EXPECT_NE(files[0].filename().string().find(c.named), std::string::npos) << relative;
    }
}

// A saved report's name: a client part left empty (two clients marked, or one without a
// contract) still stands as its "_", so the date is followed by "__"; the blanks of the report's
// caption become "_".
TEST_F(ClientbookWindow, AnEmptyClientPartStillLeavesItsUnderscore) {
    session_.execute("UPDATE CLIENT SET DOGOVOR = '' WHERE ID = 905 AND WHO = 1");
    session_.commit();
    {
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        local.GetSettingsIniFile().writeInteger("FACT_AUTOSAVE", "AmntRepName", 0);
        local.GetSettingsIniFile().writeBool("FACT_AUTOSAVE", "AddNameToPath", false);
        local.GetSettingsIniFile().writeBool("FACT_AUTOSAVE", "UseData", true);
    }
    const struct {
        const char* name;
        std::vector<const char*> marked;
    } cases[] = {
        {"two clients marked", {"[901] Альфа", "[905] Дельта"}},
        {"one client without a contract", {"[905] Дельта"}},
    };
    Window* window = openClients();
    ASSERT_TRUE(window);
    QTableView* grid = window->grid();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        click(window, "UnmarkAllBtn");
        for (const char* client : c.marked) mark(grid, {rowOf(grid, client)});
        const std::filesystem::path folder =
            std::filesystem::path(server_) / ("named-" + std::to_string(++n));
        window->ReportSettings1()->frame()->setFldrSavingRep(
            QString::fromStdString(folder.string()));
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
        for (int i = 0; i < window->ReportCount(); ++i)
            window->SetReportChecked(i,
                                     window->RepItemBox()->item(i)->text() == "Данные по клиенту");
        ModalReader results;
        QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        std::vector<std::string> files;
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::directory_iterator(folder))
                files.push_back(e.path().filename().string());
        ASSERT_EQ(files.size(), 1u);
        const QRegularExpression dated(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}__Данные_по_клиенту\\.[a-z]+$"));
        EXPECT_TRUE(dated.match(QString::fromStdString(files[0])).hasMatch()) << files[0];
    }
}

// Firm 901's reports of March saved in one run: "Оборот по ценам" lists the sales without a
// client's price (the purse's fixed-price sales) in a line of the price 0 with their quantity and
// sum. When a price in the data cannot be read as a number, that report is listed as not made
// with its reason in Russian and told in a message naming it, the English detail goes to the
// log, and the reports ticked before and after it are still saved.
TEST_F(ClientbookWindow, AFailingReportIsListedWithItsReasonAndTheRunGoesOn) {
    struct Case {
        const char* name;
        bool spoiled;  // a price of firm 901's stored as a text
    };
    const Case cases[] = {{"prices as stored", false}, {"a price that is no number", true}};
    const std::vector<QString> ticked = {"Данные по клиенту", "Оборот по ценам",
                                         "Количество транзакций"};
    Window* window = openClients();
    ASSERT_TRUE(window);
    mark(window->grid(), {rowOf(window->grid(), "[901] Альфа")});
    window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
    window->ScrollDateTime()->setEndDate(core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 0));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.spoiled) {
            // A column of numbers holds a text only where the database keeps what it is given.
            if (testserver::onPostgres()) continue;
            session_.execute(
                "UPDATE TRN SET AFTER_PRICE = 'n/a' WHERE ID = (SELECT MIN(ID) FROM TRN WHERE "
                "ID_CLIENT = 901 AND WHO = 1 AND DATEOF >= :B AND DATEOF < :E)",
                {{"B", core::DateTime::fromDate(2024, 3, 1)},
                 {"E", core::DateTime::fromDate(2024, 4, 1)}});
            session_.commit();
        }
        const std::filesystem::path folder =
            std::filesystem::path(server_) / ("run-" + std::to_string(++n));
        window->ReportSettings1()->frame()->setFldrSavingRep(
            QString::fromStdString(folder.string()));
        window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
        for (int i = 0; i < window->ReportCount(); ++i)
            window->SetReportChecked(
                i, std::count(ticked.begin(), ticked.end(), window->RepItemBox()->item(i)->text()));
        static std::vector<std::string>* logged = nullptr;
        std::vector<std::string> lines;
        logged = &lines;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& text) {
                if (logged && context.category &&
                    std::string_view(context.category) == framework::kActionLogCategory)
                    logged->push_back(text.toStdString());
            });
        ModalReader results;
        QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        qInstallMessageHandler(previous);
        logged = nullptr;
        std::map<std::string, std::string> saved;  // the file name's report part -> the file
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
                if (e.is_regular_file())
                    for (const char* report :
                         {"Данные_по_клиенту", "Оборот_по_ценам", "Количество_транзакций"})
                        if (e.path().filename().string().find(report) != std::string::npos)
                            saved[report] = e.path().string();
        ASSERT_EQ(results.texts.size(), 1u);
        const std::string& said = results.texts[0];
        EXPECT_TRUE(saved.count("Данные_по_клиенту")) << said;
        EXPECT_TRUE(saved.count("Количество_транзакций")) << said;
        if (!c.spoiled) {
            ASSERT_TRUE(saved.count("Оборот_по_ценам")) << said;
            EXPECT_TRUE(lines.empty()) << lines.front();
            // The day's lines of money: the purse's sale without a price first, at 0.00.
            const std::string book = saved["Оборот_по_ценам"];
            std::string priceless;
            for (int r = 11; r <= 40; ++r)
                if (cell(book, "ClientPrice", "G" + std::to_string(r)) == "0.00" &&
                    !cell(book, "ClientPrice", "H" + std::to_string(r)).empty())
                    priceless += cell(book, "ClientPrice", "A" + std::to_string(r)) + " " +
                                 cell(book, "ClientPrice", "F" + std::to_string(r)) + " " +
                                 cell(book, "ClientPrice", "H" + std::to_string(r)) + ";";
            EXPECT_FALSE(priceless.empty()) << dump(book, "ClientPrice");
            continue;
        }
        EXPECT_FALSE(saved.count("Оборот_по_ценам")) << said;
        EXPECT_NE(said.find("Отчеты не сформированы"), std::string::npos) << said;
        EXPECT_NE(said.find("Оборот по ценам"), std::string::npos) << said;
        EXPECT_NE(said.find("Причина: в данных отчета текст там, где нужно число"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("Could not convert"), std::string::npos) << said;
        ASSERT_FALSE(messages().messages.empty());
        EXPECT_EQ(messages().messages.back().text,
                  "Отчет \"Оборот по ценам\" не сформирован: в данных отчета текст там, где "
                  "нужно число");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Оборот по ценам"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("Could not convert variant of type (String) into type (Double)"),
                  std::string::npos)
            << lines[0];
    }
}

TEST_F(ClientbookWindow, SignatoryButtonNeedsItsRight) {
    Window* window = openClients("110");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->findChild<QPushButton*>("ToolButton7")->isEnabled());
}

}  // namespace
}  // namespace clientbooktest
