// The export window's pages, selectors and session lists, driven as a person drives them.
#include "ExportRun.h"
#include "ExportTestSupport.h"

#include "widgets/TEditPanel.h"

#include "db/Package.h"

#include "core/TDBItem.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace extractortest;

// Pages, the period and the structure command follow the chosen entry's row.
TEST_F(ExportTest, PagesPeriodAndTheStructureCommandFollowTheRow) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    QAction* structure = w->findChild<QAction*>("acShowStructExportDataFile");
    ASSERT_TRUE(structure);
    struct Case {
        int row;
        bool period;
        bool structureOn;
        const char* control;  // on the page shown
    };
    const Case cases[] = {
        {extractor::kServiceDecode, true, false, "edpanPosGr"},
        {extractor::kCardsExport, false, true, "rgExportCardsClientList"},
        {extractor::kSaleBook, true, false, "rgGroupType"},
        {extractor::kSaleBookService, true, false, nullptr},
        {extractor::kServiceCardByPos5, false, true, "nedNumRep"},
        {extractor::kTurnoverByClient, true, true, "edpnlClientSelect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        w->RepItemBox()->setCurrentRow(entryOf(w, c.row));
        EXPECT_EQ(w->ParamPageControl()->currentIndex(), c.row);
        EXPECT_EQ(w->Panel5()->isVisible(), c.period);
        EXPECT_EQ(structure->isEnabled(), c.structureOn);
        if (c.control) {
            QWidget* control = w->findChild<QWidget*>(c.control);
            ASSERT_TRUE(control);
            EXPECT_TRUE(w->ParamPageControl()->currentWidget()->isAncestorOf(control));
        }
    }
}

// The clear button of a selector brings back the "all" text, and a list showing it narrows
// nothing: the run inserts no row for it.
TEST_F(ExportTest, AClearedSelectorShowsAllAndFillsNoList) {
    Window* w = openExport();
    ASSERT_TRUE(w);
    auto* pos = w->findChild<widgets::TEditPanel*>("edpnlPOS");
    ASSERT_TRUE(pos);
    const QString all = QString::fromStdString(core::TDBItemList::GetAllText());
    EXPECT_EQ(pos->EditBox()->text(), all);
    QTest::mouseClick(pos->ButtonDelete(), Qt::LeftButton);
    EXPECT_EQ(pos->EditBox()->text(), all);
    run(w, {extractor::kTurnoverByClient});
    EXPECT_EQ(windowSession().scalar("SELECT COUNT(*) FROM X$TEMP_SECONDARY_ID").toInt64(), 0);
    EXPECT_TRUE(fs::exists(file("exp_20310301000000_20310331235959.dbf")));
}

// The session lists by key mode: points of sale by issuer and POS number, clients by ID and kind,
// cards by graphic number; a list of all narrows nothing.
TEST_F(ExportTest, SessionListsTakeTheKeysOfTheirMode) {
    db::Session& s = windowSession();
    db::Package temp(&s, nullptr, "TEMPORARY_TABLES_PACK",
                     std::string(schematest::kSchema) + ".TEMPORARY_TABLES_PACK");
    auto list = [](std::vector<core::TDBItem::Key> keys) {
        auto l = std::make_unique<core::TDBItemList>();
        for (auto& k : keys) l->Add(std::make_unique<core::TDBItem>(std::move(k)));
        return l;
    };
    using V = core::Variant;
    struct Case {
        extractor::KeyMode mode;
        std::vector<core::TDBItem::Key> keys;
        const char* rows;
    };
    const Case cases[] = {
        {extractor::KeyMode::Pos, {{V(2), V(1), V(15)}, {V(2), V(1), V(16)}}, "2/15 2/16 "},
        {extractor::KeyMode::Clients, {{V(7), V(2)}, {V(3), V(3)}}, "3/3 7/2 "},
        {extractor::KeyMode::Cards, {{V(1), V(std::int64_t(7000000001))}}, "7000000001/0 "},
        {extractor::KeyMode::Ids, {{V(5)}}, "5/0 "},
    };
    for (const Case& c : cases) {
        extractor::fillTempIdList(temp, *list(c.keys), false, c.mode,
                                  "C$_REP_EXPORT_DATA_TURN_POS");
        std::string rows;
        const db::RowSet r = s.fetch(
            "SELECT ID, SECONDARY_ID FROM X$TEMP_SECONDARY_ID WHERE TYPE_ID = "
            "'REP_EXPORT_DATA_TURN_POS' ORDER BY ID, SECONDARY_ID");
        for (const db::Row& row : r.rows())
            rows += row[0].toString() + "/" + row[1].toString() + " ";
        EXPECT_EQ(rows, c.rows);
    }
    extractor::fillTempIdList(temp, *list({{V(5)}}), true, extractor::KeyMode::Ids,
                              "C$_REP_EXPORT_DATA_TURN_POS");
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM X$TEMP_SECONDARY_ID").toInt64(), 0);
}

}  // namespace
