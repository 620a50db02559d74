// The structure window of an export kind, driven as a person drives it: marks toggled and
// inverted, a field edited, OK keeping the changes and Cancel undoing them; what another session
// sees tells committed from pending work.
#include "ExportTestSupport.h"
#include "ExtractorTexts.h"

#include "framework/TDlgBaseForm.h"

#include "data/DataSetModel.h"
#include "db/DatabaseError.h"
#include "db/Package.h"

#include "textbank/ComLanguages.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using namespace extractortest;
using Dialog = framework::TDlgBaseForm;

constexpr const char* kClientGuid = "82B34E4E-6A50-4383-9257-11F5C512736A";

class StructureEditor : public ExportTest {
protected:
    // The flags of kind 0's fields, in position order, as a new session reads them.
    std::string committedFlags() {
        db::Session other;
        other.connect(as("ADMIN", schematest::kAdminPassword));
        const db::RowSet rows = other.fetch(
            "SELECT TO_EXPORT FROM V_EXPORT_DATA WHERE GUID_REPORT = :G ORDER BY FIELD_POS",
            {{"G", kClientGuid}});
        std::string flags;
        for (const db::Row& r : rows.rows()) flags += std::to_string(r[0].toInt64());
        return flags;
    }
    std::string committedLength(int position) {
        db::Session other;
        other.connect(as("ADMIN", schematest::kAdminPassword));
        return other
            .scalar(
                "SELECT FIELD_LENGTH FROM V_EXPORT_DATA WHERE GUID_REPORT = :G AND FIELD_POS = :P",
                {{"G", kClientGuid}, {"P", position}})
            .toString();
    }
    std::int64_t here(const std::string& sql) { return windowSession().scalar(sql).toInt64(); }
    // Opens the structure of kind 0 from the window and drives it.
    void editStructure(Window* w, std::function<void(Dialog&)> drive) {
        w->RepItemBox()->setCurrentRow(entryOf(w, extractor::kTurnoverByClient));
        bool shown = false;
        whenModal([&](QWidget* d) {
            shown = true;
            auto* dialog = dynamic_cast<Dialog*>(d);
            ASSERT_TRUE(dialog && dialog->objectName() == "TfrmStrExportDataFile");
            drive(*dialog);
        });
        QAction* command = w->findChild<QAction*>("acShowStructExportDataFile");
        ASSERT_TRUE(command && command->isEnabled());
        command->trigger();
        EXPECT_TRUE(shown);
    }
    static QTableView* grid(Dialog& d) { return d.findChild<QTableView*>("dbgStrExportDataFile"); }
    static void press(Dialog& d, const char* action) {
        QAction* a = d.findChild<QAction*>(action);
        ASSERT_TRUE(a && a->isEnabled()) << action;
        a->trigger();
    }
    static void spaceOn(Dialog& d, int row) {
        QTableView* g = grid(d);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, 1));
        QTest::keyClick(g, Qt::Key_Space);
    }
};

TEST_F(StructureEditor, CancelUndoesEveryChangeAndOkKeepsThem) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    ASSERT_EQ(committedFlags(), "11111110");
    editStructure(w, [&](Dialog& d) {
        spaceOn(d, 0);  // CLIENT_ID off
        press(d, "acInvSell");
        picture(&d, "extractor-structure.png");
        QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(committedFlags(), "11111110");
    EXPECT_EQ(here("SELECT COUNT(*) FROM V_EXPORT_DATA WHERE TO_EXPORT = 0 AND GUID_REPORT = '" +
                   std::string(kClientGuid) + "'"),
              1)
        << "Cancel left nothing pending in the window's session either";

    // Inverting "0111 1110" (after the toggle) gives "1000 0001"; OK commits it.
    editStructure(w, [&](Dialog& d) {
        spaceOn(d, 0);
        press(d, "acInvSell");
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(committedFlags(), "10000001");
}

TEST_F(StructureEditor, OkIsRefusedWhileNoFieldIsExported) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    editStructure(w, [&](Dialog& d) {
        press(d, "acDelAll");
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << "the window stays open";
        ASSERT_FALSE(messages().messages.empty());
        EXPECT_EQ(messages().messages.back().text,
                  textbank::text(extractor::rstr_NotSetFieldsForExport));
        press(d, "acSellAll");
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(committedFlags(), "11111111");
}

// The field dialog writes the length back as the dialog shows it: "15,2" becomes "15, 2", a
// length without decimals stays as it is; a date field stores nothing.
TEST_F(StructureEditor, TheFieldDialogWritesTheLengthAsItShowsIt) {
    session_.execute(
        "UPDATE EXPORT_DATA_FIELD SET FIELD_LENGTH = '15,2' WHERE GUID_REPORT = :G AND FIELD_POS = "
        "7",
        {{"G", kClientGuid}});
    session_.commit();
    Window* w = openExport();
    ASSERT_TRUE(w);
    auto editRow = [&](Dialog& d, int row, const QString& description) {
        whenModal([description](QWidget* f) {
            auto* field = dynamic_cast<Dialog*>(f);
            ASSERT_TRUE(field && field->objectName() == "TfrmEditFieldStructureExportDataFile");
            if (!description.isNull())
                field->findChild<QPlainTextEdit*>("memFieldDesc")->setPlainText(description);
            QTest::mouseClick(field->OkBtn(), Qt::LeftButton);
        });
        QTableView* g = grid(d);
        g->setCurrentIndex(g->model()->index(row, 2));
        press(d, "acEditField");
    };
    editStructure(w, [&](Dialog& d) {
        editRow(d, 6, QString());          // SUMMA, 15,2
        editRow(d, 3, "Код услуги сети");  // SRV_ID, 5
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    });
    EXPECT_EQ(committedLength(7), "15, 2");
    EXPECT_EQ(committedLength(4), "5");
}

// On a database server the structures are written by the right the service gives: a login
// whose menu lacks the export service is refused aloud, not left believing it changed them.
TEST_F(StructureEditor, ALoginWithoutTheServiceChangesNoStructure) {
    if (session_.dialect() != "postgresql")
        GTEST_SKIP() << "the embedded database keeps its rules in the program";
    signInAs("OPERATOR");
    db::Package pack(&windowSession(), nullptr, "EXTRACTOR_PACK",
                     std::string(schematest::kSchema) + ".EXTRACTOR_PACK");
    try {
        pack.execProc("SET_TO_EXPORT", {kClientGuid, std::int64_t(1), std::int64_t(0)});
        ADD_FAILURE() << "the change was let through";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), db::ora::kInsufficientPrivileges) << e.what();
    }
    EXPECT_EQ(committedFlags(), "11111110");
}

}  // namespace
