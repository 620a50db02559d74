#pragma once

// The written-down fixture the document kinds are checked on, cell by cell, and the helpers
// that take a document from its export in the Russian locale and read back its workbook.
//
// Clients and their groups:
//   1 "ООО «Альфа»"  INN 7701000011  KPP 770101011   groups 10 "Альфа-Север", 20 "Альфа-Юг"
//   2 "ООО «Бета»"   INN 7702000022  KPP 770201022   groups 30 "Бета-1", 40 "Бета-2"
// Lines (client, group, service, name, unit, amount, price, with VAT, without, VAT, rate, goods):
//   1 10  2 "Бензин АИ-92"        л  100  50  5000  4237.29 762.71 18 goods
//   1 20  3 "Дизельное топливо"   л   50  60  3000  2542.37 457.63 18 goods
//   1 10 42 "Обслуживание карты"  -    2 118   236   200     36    18 service (no unit)
//   2 30  2 "Бензин АИ-92"        л   10  50   500   500      0     0 goods, VAT off ("Без НДС")
//   2 40 42 "Обслуживание карты"  -    1 118   118   100     18    18 service, VAT aborted
// Client 1: goods 8000 (VAT 1220.34), services 236 (VAT 36); client 2: goods 500, services 118.

#include "InvoicekitTestSupport.h"

#include "invoicekit/Exports.h"
#include "invoicekit/TBaseFactura_EXL_Rep.h"

#include "core/FormatSettings.h"
#include "data/MemTable.h"
#include "framework/TQMVBaseDM.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace invoicekit::test {

struct FixtureLine {
    int client, group;
    const char *service, *name, *unit;
    double amount, price, withVat, withoutVat, vat, rate;
    int goods, aborted, vatOff;
};

inline const std::vector<FixtureLine>& fixtureLines() {
    static const std::vector<FixtureLine> lines{
        {1, 10, "2", "Бензин АИ-92", "л", 100, 50, 5000, 4237.29, 762.71, 18, 1, 0, 0},
        {1, 20, "3", "Дизельное топливо", "л", 50, 60, 3000, 2542.37, 457.63, 18, 1, 0, 0},
        {1, 10, "42", "Обслуживание карты", "", 2, 118, 236, 200, 36, 18, 0, 0, 0},
        {2, 30, "2", "Бензин АИ-92", "л", 10, 50, 500, 500, 0, 0, 1, 0, 1},
        {2, 40, "42", "Обслуживание карты", "", 1, 118, 118, 100, 18, 18, 0, 1, 0},
    };
    return lines;
}

// Fills the document's clients, groups and lines with the fixture.
inline void fillFixture(IBaseZIVInt& doc) {
    data::MemTable& clients = *doc.GetClientDS();
    const auto client = [&](int id, const char* name, const char* inn, const char* kpp) {
        clients.append();
        clients.fieldByName("ID_CLIENT").setValue(id);
        clients.fieldByName("Name").setValue(name);
        clients.fieldByName("INN").setValue(inn);
        clients.fieldByName("KPP").setValue(kpp);
        clients.fieldByName("ADDR").setValue(std::string("Москва, ул. Тестовая, ") +
                                             std::to_string(id));
        clients.post();
    };
    client(1, "ООО «Альфа»", "7701000011", "770101011");
    client(2, "ООО «Бета»", "7702000022", "770201022");
    data::MemTable& groups = *doc.GetGrpDS();
    groups.appendRecord({1, 10, "Альфа-Север"});
    groups.appendRecord({1, 20, "Альфа-Юг"});
    groups.appendRecord({2, 30, "Бета-1"});
    groups.appendRecord({2, 40, "Бета-2"});
    data::MemTable& lines = *doc.GetTrnDS();
    for (const FixtureLine& l : fixtureLines()) {
        lines.append();
        const std::map<std::string, core::Variant> values{
            {"ID_CLIENT", l.client},   {"ID_GROUP", l.group},    {"ID_USLUGI", l.service},
            {"UslName", l.name},       {"EDIZM", l.unit},        {"AMOUNT", l.amount},
            {"PRICE", l.price},        {"SUMPRICE9", l.withVat}, {"s5aItem", l.withoutVat},
            {"s5bItem", l.vat},        {"NDS", l.rate},          {"goods", l.goods},
            {"AbortedVat", l.aborted}, {"VAT_Off", l.vatOff},    {"SUM_PAY", l.withVat}};
        for (const auto& [name, value] : values)
            if (!(name == "EDIZM" && std::string(l.unit).empty()))
                lines.fieldByName(name).setValue(value);
        lines.post();
    }
}

// The seller of the fixture's documents.
inline sFirmParams fixtureFirm() {
    sFirmParams f;
    f.SellerName = "ООО «Тессарон»";
    f.SellerAddress = "Москва, ул. Центральная, 1";
    f.SellerINN = "7701000001";
    f.SellerKPP = "770101001";
    f.SellerTEL = "8 495 000-00-01";
    f.SellerDescBank = "ПАО Банк, г. Москва";
    f.SellerBank_Name = "ПАО Банк";
    f.SellerSett_Acc = "40702810000000000001";
    f.SellerCorr_Acc = "30101810000000000002";
    f.SellerBIK = "044500002";
    f.GoodsSenderName = "АЗС №1";
    f.GoodsSenderAddress = "Москва, МКАД 1 км";
    f.Manager = "Петров П.П.";
    f.MainBuh = "Сидорова С.С.";
    f.NDS = 18;
    return f;
}

// The fixture's document number: 17 of 31 March 2024, two decimals, by client or by group.
inline sFactParams fixtureFactParams(bool byGroup = false) {
    sFactParams p;
    p.FactNum = "17";
    p.FactDate = core::DateTime::fromDate(2024, 3, 31);
    p.Precision = 2;
    p.ClientByGroup = byGroup;
    return p;
}

// Gives the document its number and seller and the fixture's March, and fills its lines.
inline void setUpOnFixture(IBaseZIVInt& doc, const sFactParams& fact = fixtureFactParams(),
                           const sFirmParams& firm = fixtureFirm()) {
    doc.SetFactParams(fact);
    doc.SetFirmParams(firm);
    doc.SetPeriod(core::DateTime::fromDate(2024, 3, 1), core::DateTime::fromDate(2024, 3, 31));
    fillFixture(doc);
}

// A document of the class in the Russian locale, without the progress window.
template <class Document>
struct RussianDocument : Document {
    template <class... Args>
    explicit RussianDocument(QObject* owner, const Args&... args) : Document(owner, args...) {
        this->EXLReport()->SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::english());
        this->EXLReport()->Options.set(reportengine::TEXLReportOption::ShowProgress, false);
    }
};

// A document of the export's class in the Russian locale, laid out on the built workbook of
// the library's sheets; `args` as the export was given them.
template <class Interface, class Document>
DocumentRef<Interface> russianDocument(const char* exportName, const ExportArgs& args = {}) {
    using Russian = RussianDocument<Document>;
    ExportRow row = exportRow(exportName);
    row.factory = [](QObject* owner, const ExportArgs& given) -> TBaseFactura_EXL_Rep* {
        if constexpr (std::is_constructible_v<Document, QObject*, const ExportArgs&>)
            return framework::TQMVBaseDM::Create<Russian>(owner, given);
        else
            return framework::TQMVBaseDM::Create<Russian>(owner);
    };
    void* slot = nullptr;
    EXPECT_TRUE(runExport(row, &slot, args));
    DocumentRef<Interface> ref(static_cast<Interface*>(slot));
    auto& object = dynamic_cast<Document&>(*ref.get());
    object.SetTemplateFolder(std::string(TESS_BIN_DIR) + "/ReportTemplates");
    object.ApplyTemplate();
    return ref;
}

template <class Document, class Interface>
Document& documentOf(const DocumentRef<Interface>& ref) {
    return dynamic_cast<Document&>(*ref.get());
}

// Saves the built document as a workbook in a folder of the test and opens it.
inline sheet::Workbook savedWorkbook(IBaseRepInt& doc, const std::string& name) {
    const std::string out = scratchFolder(name);
    std::string saved;
    EXPECT_TRUE(doc.Save((out + "/" + name + ".xls").c_str(), saved, false));
    auto workbook = sheet::Workbook::open(saved);
    // TESS_DUMP_SHEETS=1 lists every cell of the saved workbook, for writing expectations.
    if (std::getenv("TESS_DUMP_SHEETS")) {
        const auto& s = workbook.sheet(0);
        for (int row = 1; row <= 200; ++row)
            for (int column = 1; column <= 22; ++column)
                if (!s.displayText(row, column).empty())
                    std::printf(
                        "%s %s%d [%d] %s\n", name.c_str(), sheet::columnName(column).c_str(), row,
                        int(s.value(row, column).type()), s.displayText(row, column).c_str());
    }
    return workbook;
}

// One expected cell: a text, a number, "" for an empty cell, or "=..." for a formula.
struct Cell {
    int row;
    const char* column;
    core::Variant value;
};

inline void expectCells(const sheet::Worksheet& s, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        const int column = sheet::columnNumber(c.column);
        SCOPED_TRACE(std::string(c.column) + std::to_string(c.row));
        const auto value = s.value(c.row, column);
        if (!c.value.isNumeric() && c.value.toString().starts_with("=")) {
            EXPECT_EQ("=" + s.formula(c.row, column), c.value.toString());
        } else if (c.value.isNumeric()) {
            ASSERT_EQ(value.type(), sheet::CellType::Number) << s.displayText(c.row, column);
            EXPECT_NEAR(value.number(), c.value.toDouble(), 1e-9);
        } else {
            EXPECT_EQ(s.displayText(c.row, column), c.value.toString());
        }
    }
}

}  // namespace invoicekit::test
