// The act of sale on both servers: the lines folded on their eight keys and re-priced on the
// server, the folded lines becoming the document's, one period for the workbook, lines
// numbered per act and a page break after every client.

#include "DocumentFixture.h"
#include "StandInFixture.h"

#include "invoicekit/documents/TEXLActSale.h"

#include <optional>

using namespace invoicekit;
using namespace invoicekit::test;

namespace schematest {
namespace {

// One more line of client 1, group 10, service 2 ("Бензин АИ-92", л, 18 %), the fixture's first
// line apart from what a case changes.
struct ExtraLine {
    const char* nds = "18";
    const char* unit = "л";
    // The defaults agree with each other: 20 litres at 51 make 1020 with VAT, and 1020 / 1.18 =
    // 864.41 leaves 155.59 of VAT. A case that changes the amount must change the sums with it.
    double amount = 20, price = 51, withVat = 1020, withoutVat = 864.41, vat = 155.59;
    double excise = 7;
};

class ActSale : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // Assertions in the base SetUp do not stop this function by themselves, so the failure has
        // to be checked before the services are installed.
        if (HasFatalFailure()) return;
        core::MessageService::install(boxes);
        host::DesktopService::setInstance(&desktop);
    }
    void TearDown() override {
        // Both services are global while the desktop belongs to this fixture, so they are reset
        // before the fixture goes away.
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
        StandInTest::TearDown();
    }
    // Returns a built document on the fixture's lines, with the extra line added when there is
    // one. The line has to be posted between filling and Build, because Build does the folding.
    // The session and schema are set first, since a folded line is priced on the server.
    DocumentRef<IActSale> act(const std::optional<ExtraLine>& extra, bool byGroup = false) {
        auto doc = russianDocument<IActSale, TEXLActSale>("GetActSaleInterface", {"2024", ""});
        doc->SetSession(&session_);
        doc->SetSchema(kSchema);
        setUpOnFixture(*doc.get(), fixtureFactParams(byGroup));
        if (extra) {
            data::MemTable& lines = *doc->GetTrnDS();
            lines.append();
            const std::map<std::string, core::Variant> values{{"ID_CLIENT", 1},
                                                              {"ID_GROUP", 10},
                                                              {"ID_USLUGI", "2"},
                                                              {"UslName", "Бензин АИ-92"},
                                                              {"EDIZM", extra->unit},
                                                              {"AMOUNT", extra->amount},
                                                              {"PRICE", extra->price},
                                                              {"SUMPRICE9", extra->withVat},
                                                              {"s5aItem", extra->withoutVat},
                                                              {"s5bItem", extra->vat},
                                                              {"NDS", extra->nds},
                                                              {"goods", 1},
                                                              {"AbortedVat", 0},
                                                              {"VAT_Off", 0},
                                                              {"excise_duty", extra->excise}};
            // Fields are set by name, so the map's alphabetical order does not matter.
            for (const auto& [name, value] : values) lines.fieldByName(name).setValue(value);
            lines.post();
        }
        doc->Build();
        return doc;
    }

    std::shared_ptr<core::RecordingMessageService> boxes =
        std::make_shared<core::RecordingMessageService>();
    host::RecordingDesktopService desktop;
};

// The count covers all lines of the document, while the other three values belong to the one
// petrol line that petrolOf looks for.
struct FoldedPetrol {
    int lines;
    double amount, price, withVat;
};

// The document's line of client 1's petrol at 18 % in litres.
FoldedPetrol petrolOf(IActSale& doc) {
    data::MemTable& lines = *doc.GetTrnDS();
    // The sums start at zero, so a petrol line that is not found looks the same as one folded to
    // nothing. The line count tells the two apart.
    FoldedPetrol found{lines.recordCount(), 0, 0, 0};
    // The unit and rate are part of the match, so an extra line with "Л" or 10 % that stayed
    // separate is not picked up here and shows only in the count. The loop leaves the table's
    // cursor at the end.
    for (lines.first(); !lines.eof(); lines.next())
        if (lines.fieldByName("ID_CLIENT").asInteger() == 1 &&
            lines.fieldByName("ID_USLUGI").asString() == "2" &&
            lines.fieldByName("EDIZM").asString() == "л" &&
            lines.fieldByName("NDS").asFloat() == 18) {
            found.amount = lines.fieldByName("AMOUNT").asFloat();
            found.price = lines.fieldByName("PRICE").asFloat();
            found.withVat = lines.fieldByName("SUMPRICE9").asFloat();
        }
    return found;
}

}  // namespace

TEST_F(ActSale, LinesFoldOnTheirEightKeysAndAFoldedLineIsPricedOnTheServer) {
    // Each variant changes one thing against the default extra line: the rate, the unit's letter
    // case or the quantity with its sums. The first two must stay separate, giving six lines; the
    // third must fold.
    ExtraLine reduced;
    reduced.nds = "10";
    ExtraLine otherCase;
    otherCase.unit = "Л";
    ExtraLine returned;
    // The return cancels the fixture's 100 litres and 5000 exactly. The folded line remains in the
    // document, so the count is still five, and its price must come out as 0 although there is no
    // quantity to divide by.
    returned.amount = -100;
    returned.withVat = -5000;
    returned.withoutVat = -4237.29;
    const struct {
        const char* name;
        std::optional<ExtraLine> extra;
        FoldedPetrol petrol;
    } cases[] = {
        // A line on its own keeps its own price.
        {"alone", std::nullopt, {5, 100, 50, 5000}},
        // Other price and excise: folded, priced as the sum without VAT per litre,
        // (4237.29 + 864.41) / 120 = 42.514..., rounded to the precision.
        {"folded", ExtraLine{}, {5, 120, 42.51, 6020}},
        {"other rate", reduced, {6, 100, 50, 5000}},
        {"unit in other case", otherCase, {6, 100, 50, 5000}},
        {"nothing left", returned, {5, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds a fresh document, because Build changes the document's own lines and a
        // fold would carry over into the next case.
        auto doc = act(c.extra);
        const FoldedPetrol petrol = petrolOf(*doc.get());
        EXPECT_EQ(petrol.lines, c.petrol.lines);
        EXPECT_DOUBLE_EQ(petrol.amount, c.petrol.amount);
        EXPECT_DOUBLE_EQ(petrol.price, c.petrol.price);
        EXPECT_DOUBLE_EQ(petrol.withVat, c.petrol.withVat);
    }
}

TEST_F(ActSale, TheFoldedLinesAreTheDocumentsAndASecondBuildFoldsNothingMore) {
    auto doc = act(ExtraLine{});
    // After the first Build no two lines share their keys, so the second must leave them alone.
    // Adding the extra line again would show as 140 litres instead of 120.
    doc->Build();
    const FoldedPetrol petrol = petrolOf(*doc.get());
    EXPECT_EQ(petrol.lines, 5);
    EXPECT_DOUBLE_EQ(petrol.amount, 120);
    EXPECT_DOUBLE_EQ(petrol.price, 42.51);
    // The stored form holds the folded lines.
    TInvoicekitStream stream;
    // The copy is loaded but not built, so its five lines come from the stream and not from a new
    // fold of six.
    doc->ExportToStream(stream);
    auto copy = russianDocument<IActSale, TEXLActSale>("GetActSaleInterface", {"2024", ""});
    copy->LoadFromStream(stream);
    EXPECT_EQ(copy->GetTrnDS()->recordCount(), 5);
}

TEST_F(ActSale, AnActPerClientNumberedFromOneWithOnePeriodAndABreakAfterEach) {
    auto doc = act(ExtraLine{});
    EXPECT_EQ(doc->GetVersion(), 1);
    const auto workbook = savedWorkbook(*doc.get(), "actsale");
    const auto& s = workbook.sheet(0);
    EXPECT_EQ(s.name(), "RealizationAct");
    // Row 18 shows the folded petrol: 100 + 20 litres and 5000 + 1020 with VAT. The total formulas
    // span just their own client's lines, three rows for the first and two for the second, and the
    // second act's numbers start again at 1.
    expectCells(s, {{4, "A", "АКТ РЕАЛИЗАЦИИ № 17 от 31 марта 2024г."},
                    {18, "A", 1.0},
                    {18, "B", "Бензин АИ-92"},
                    {18, "K", 120.0},
                    {18, "N", 42.51},
                    {18, "S", 6020.0},
                    {19, "A", 2.0},
                    {19, "B", "Дизельное топливо"},
                    {20, "A", 3.0},
                    {20, "B", "Обслуживание карты"},
                    {21, "S", "=SUM(S18:S20)"},
                    {48, "A", 1.0},
                    {48, "B", "Бензин АИ-92"},
                    {49, "A", 2.0},
                    {50, "S", "=SUM(S48:S49)"}});
    // One period for the workbook: the lines have no dates, so the document's.
    const std::string period = "Период: с 01.03.2024 0:00:00 по 31.03.2024 0:00:00";
    EXPECT_EQ(s.displayText(5, 1), period);
    EXPECT_EQ(s.displayText(35, 1), period);
    // The second act starts 30 rows below the first, as the period in rows 5 and 35 shows. It has
    // one line fewer, so its break comes 29 rows after the first one.
    EXPECT_EQ(s.rowBreaks(), (std::vector<int>{32, 61}));
}

TEST_F(ActSale, WithoutTheSessionAFoldFails) {
    // This document is filled directly and not through act(), so it gets no session or schema. The
    // first Build shows that this is enough as long as no two lines share their keys.
    auto doc = russianDocument<IActSale, TEXLActSale>("GetActSaleInterface", {"2024", ""});
    fillFixture(*doc.get());
    EXPECT_NO_THROW(doc->Build());  // nothing to fold: no server call
    data::MemTable& lines = *doc->GetTrnDS();
    lines.first();
    // The values are copied out before the append, since reading them depends on the cursor
    // standing on the first line.
    const std::vector<core::Variant> first = [&] {
        std::vector<core::Variant> row;
        for (int i = 0; i < lines.fieldCount(); ++i) row.push_back(lines.field(i).value());
        return row;
    }();
    // An exact copy of the first line agrees with it in all eight keys, so the next Build has to
    // fold and needs the server for the price.
    lines.appendRecord(first);
    EXPECT_THROW(doc->Build(), core::Error);
}

}  // namespace schematest
