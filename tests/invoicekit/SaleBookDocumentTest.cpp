// The sales book as its caller drives it: taken from its export, records appended by position,
// built on its sheet of the library's workbook and checked cell by cell.

#include "InvoicekitTestSupport.h"

#include "invoicekit/documents/TSaleBook_EXL_Rep.h"

#include "core/FormatSettings.h"
#include "data/MemTable.h"
#include "framework/TQMVBaseDM.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

using core::DateTime;
using core::Variant;

// The book in the Russian locale from its making on (the sheet's totals name their functions
// in English).
class RussianSaleBook : public TSaleBook_EXL_Rep {
public:
    // The locale is set in the constructor, so it is in force before book() applies the template
    // and before a record is appended. The expected texts, such as "01.03.2024", depend on it.
    explicit RussianSaleBook(QObject* owner) : TSaleBook_EXL_Rep(owner) {
        report().SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::english());
    }
};

// Shared set-up: book() returns a document with its template applied but not built, so each test
// still sets the firm, period and records it needs.
class SaleBook : public LibraryTest {
protected:
    // The book as its export hands it out; `russian`: of the class above.
    DocumentRef<ISaleBook> book(bool russian = true) {
        // Works on a copy of the export's row and swaps only the factory, so the Russian book goes
        // through the same runExport path as the real one.
        ExportRow row = exportRow("GetSaleBookInterface");
        if (russian)
            row.factory = [](QObject* owner, const ExportArgs&) -> TBaseFactura_EXL_Rep* {
                return framework::TQMVBaseDM::Create<RussianSaleBook>(owner);
            };
        // The slot is untyped, so the cast back must name the very interface this export hands
        // out; the compiler cannot catch a wrong one.
        void* slot = nullptr;
        EXPECT_TRUE(runExport(row, &slot));
        DocumentRef<ISaleBook> ref(static_cast<ISaleBook*>(slot));
        // A cast from the interface to the implementing class, which reaches calls made on the
        // object itself. It fits both variants, as RussianSaleBook derives from this class, and
        // the reference form throws std::bad_cast for an object of another class.
        auto& object = dynamic_cast<TSaleBook_EXL_Rep&>(*ref.get());
        object.SetTemplateFolder(std::string(TESS_BIN_DIR) + "/ReportTemplates");
        object.ApplyTemplate();
        return ref;
    }
};

// One invoice's fifteen values in the order callers give them.
std::vector<Variant> invoice(const char* number, const char* buyer, double s4, double s5a,
                             double s5b, DateTime start, DateTime finish) {
    // Order is the contract, as records are appended by position: counting from 0, the sums sit at
    // 6 to 8, the period's start and finish at 9 and 10, and the finish is repeated at 14. A
    // shifted value would land in another field without a compile error.
    return {1.0,          number,       buyer,
            "7700000001", "770001001",  DateTime::fromDate(2024, 4, 5),
            s4,           s5a,          s5b,
            start,        finish,       Variant(0.0),
            Variant(0.0), Variant(0.0), finish};
}

// Takes the export's own class, not the Russian one, since the display format is compared with the
// system locale.
TEST_F(SaleBook, ItsExportGivesTheBookWithoutTheEngine) {
    auto ref = book(false);
    EXPECT_EQ(ref->GetVersion(), 1);
    EXPECT_FALSE(ref.query<IBaseZIVInt>());
    EXPECT_TRUE(ref.query<IBaseRepInt>());
    std::string title;
    ref->GetTitle(title);
    EXPECT_EQ(title, "Книга продаж");
    data::MemTable& ds = *ref->GetSaleBookDS();
    // Callers supply fifteen values, so fields 15 and 16 are the two the book fills itself. The
    // assertion stops the test before those positions are read from a data set of another shape.
    ASSERT_EQ(ds.fieldCount(), 17);
    EXPECT_EQ(ds.field(15).name(), "Period");
    EXPECT_EQ(ds.field(16).name(), "ItemCaption");
    // The locale the book was made in.
    EXPECT_EQ(ds.fieldByName("CASH_DATE").displayFormat(),
              core::FormatSettings::system().shortDateFormat);
}

TEST_F(SaleBook, ThePeriodShowsTheTimeOfDayOnlyWhereItIsNotMidnight) {
    auto ref = book();
    data::MemTable& ds = *ref->GetSaleBookDS();
    // The end 23:59:59.999 must appear as 23:59:59: the milliseconds are dropped, not rounded up
    // to the next midnight. An empty bound gives an empty text, but the separator stays, so two
    // empty bounds give " - ".
    const struct {
        Variant start, finish;
        const char* period;
    } cases[] = {
        {DateTime::fromDate(2024, 3, 1), DateTime::fromDate(2024, 3, 31),
         "01.03.2024 - 31.03.2024"},
        {DateTime::fromDate(2024, 3, 1), DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999),
         "01.03.2024 - 31.03.2024 23:59:59"},
        {Variant(), DateTime::fromDate(2024, 3, 31), " - 31.03.2024"},
        {Variant(), Variant(), " - "},
    };
    for (const auto& c : cases) {
        // The two default dates are only placeholders; positions 9 and 10 are overwritten next,
        // because the helper takes DateTime and could not pass an empty Variant. The fields are
        // then read without moving the cursor, so the appended record must be the current one.
        std::vector<Variant> row = invoice("17", "Фирма", 0, 0, 0, DateTime(), DateTime());
        row[9] = c.start;
        row[10] = c.finish;
        ds.appendRecord(row);
        EXPECT_EQ(ds.fieldByName("Period").asString(), c.period);
        EXPECT_EQ(ds.fieldByName("ItemCaption").asString(), "17");
    }
}

// With two invoices the rows fall at 14 and 15, the totals at 16 and the signatures at 19 and 22.
// Adding a record here shifts everything below it, and the SUM ranges too.
TEST_F(SaleBook, TheBookListsEveryInvoiceWithItsTotalsOnItsSheet) {
    auto ref = book();
    // Reads the parameters, changes some and writes the whole structure back, so the fields not
    // named here keep their present values.
    sFirmParams firm = ref->GetFirmParams();
    firm.SellerName = "ООО «Тессарон»";
    firm.SellerINN = "7701000001";
    firm.SellerKPP = "770101001";
    firm.MainBuh = "Сидорова С.С.";
    firm.Manager = "Петров П.П.";
    ref->SetFirmParams(firm);
    ref->SetPeriod(DateTime::fromDate(2024, 3, 1), DateTime::fromDate(2024, 3, 31));
    data::MemTable& ds = *ref->GetSaleBookDS();
    ds.appendRecord(invoice("А-1000/Б", "Фирма 1", 1200, 1000, 200, DateTime::fromDate(2024, 3, 1),
                            DateTime::fromDate(2024, 3, 15)));
    ds.appendRecord(invoice("1001", "Фирма 2", 240, 200, 40, DateTime::fromDate(2024, 3, 16),
                            DateTime::fromDate(2024, 3, 31)));
    ref->Build();
    const std::string out = scratchFolder("salebook");
    std::string saved;
    ASSERT_TRUE(ref->Save((out + "/book.xls").c_str(), saved, false));
    // Opens the file under the name Save reported, which need not be the one asked for.
    const auto workbook = sheet::Workbook::open(saved);
    const auto& s = workbook.sheet(0);
    const struct {
        int row, column;
        Variant value;
    } cells[] = {
        {1, 1, "Книга продаж"},
        {3, 3, "ООО «Тессарон»"},
        {4, 3, "7701000001"},
        {4, 4, "770101001"},
        {5, 3, DateTime::fromDate(2024, 3, 1).serial()},
        {5, 5, DateTime::fromDate(2024, 3, 31).serial()},
        {14, 1, "А-1000/Б"},
        {14, 3, "01.03.2024 - 15.03.2024"},
        {14, 4, "Фирма 1"},
        {14, 5, "7700000001"},
        {14, 6, "770001001"},
        {14, 8, 1200.0},
        {14, 9, 1000.0},
        {14, 10, 200.0},
        {15, 1, "1001"},
        {15, 3, "16.03.2024 - 31.03.2024"},
        {15, 8, 240.0},
        {15, 10, 40.0},
        {16, 1, "Всего"},
        {19, 4, "Сидорова С.С."},
        {22, 4, "Петров П.П."},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + ":" + std::to_string(c.column));
        const auto value = s.value(c.row, c.column);
        // The expected value picks the comparison. A number, dates as serials included, needs a
        // numeric cell. An expected text may still meet a numeric cell: "7700000001" is stored as
        // 7700000001 and turned back through a 64-bit integer. That works only for codes without a
        // leading zero. Other texts, such as "А-1000/Б", must be text cells.
        if (c.value.isNumeric()) {
            ASSERT_EQ(value.type(), sheet::CellType::Number)
                << (value.type() == sheet::CellType::Text ? value.text() : "");
            EXPECT_NEAR(value.number(), c.value.toDouble(), 1e-9);
        } else if (value.type() == sheet::CellType::Number) {
            // Codes of digits only (INN) are written as whole numbers.
            EXPECT_EQ(std::to_string(std::int64_t(value.number())), c.value.toString());
        } else {
            ASSERT_EQ(value.type(), sheet::CellType::Text);
            EXPECT_EQ(value.text(), c.value.toString());
        }
    }
    // The totals add up the book's rows.
    for (const char* column : {"H", "I", "J", "K", "L", "M"})
        EXPECT_EQ(s.formula(16, sheet::columnNumber(column)),
                  std::string("SUM(") + column + "14:" + column + "15)");
    EXPECT_TRUE(boxes->messages.empty());
}

// Building without records is allowed and raises no exception; by the end of Execute exactly one
// message has been shown and the desktop has received no call.
TEST_F(SaleBook, AnEmptyBookWarnsInsteadOfShowingAWorkbook) {
    auto ref = book();
    ref->Build();
    ref->Execute();
    EXPECT_EQ(boxes->messages.size(), 1u);
    EXPECT_TRUE(desktop.calls().empty());
}

}  // namespace
