/*
 * Builds an act in which sold lines with equal key fields are merged before anything is printed.
 * PrepareReport runs FoldLines on the caller's data set, then the base preparation prints what is
 * left in it. Merged lines get their unit price from a database function, so they need a session
 * and a schema set beforehand. The period text is taken from the flat rows just before the
 * workbook is written.
 */
#include "invoicekit/documents/TEXLActSale.h"

#include "invoicekit/documents/TdmAcceptanceRep.h"

#include "core/Error.h"
#include "core/Format.h"
#include "db/Package.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include <map>

namespace invoicekit {

namespace {

using BT = reportengine::TEXLReportBandType;

const char* const kSaleActSheet = "RealizationAct";
const char* const kClosing = "GroupFooter1 - GH1";

SheetConventions saleActConventions() {
    SheetConventions c;
    c.bands = {{BT::Title, "A1:T1"},
               {BT::GroupHeader, "A1:T16", 1, "ID_CLIENT", 1},
               {BT::GroupHeader, "A2:T16", 3, "ID_group", 2},
               {BT::MasterData, "A17:T17"},
               {BT::GroupFooter, "A18:T27", 2},
               {BT::GroupFooter, "A28:T28", 1}};
    // Each client's act (each group's, with groups) numbers its lines from 1.
    c.numberingRow = 16;
    c.fits = {{2, {17}, "B"}, {1, {6, 8, 10}, "A"}};
    // Both layouts break after the client's footer, so the groups of one client follow each other
    // without a page break between them.
    c.closingFooter = kClosing;
    c.closingFooterByGroup = kClosing;
    return c;
}

// The fields whose equal values make lines one, compared exactly (letter case counts).
constexpr const char* kFoldKeys[] = {"ID_CLIENT", "ID_USLUGI",  "NDS",   "ID_GROUP",
                                     "UslName",   "AbortedVat", "EDIZM", "VAT_Off"};
constexpr const char* kSummed[] = {"AMOUNT", "SUMPRICE8", "SUMPRICE9", "s5aItem", "s5bItem"};

double numberOf(const core::Variant& value) {
    return value.isNull() ? 0 : value.toDouble();
}

// A null and an empty text are different keys, as are 1 and "1".
std::string keyOf(const core::Variant& value) {
    // A lone zero byte cannot equal the key of a real value, because that one has a type number
    // and a colon in front, even for an empty text.
    if (value.isNull()) return std::string(1, '\0');
    return std::to_string(int(value.type())) + ':' + value.toString();
}

}  // namespace

TEXLActSale::TEXLActSale(QObject* owner, const ExportArgs& args)
    : TSheetDocument(owner, saleActConventions()), year_(args.year) {
    setObjectName("TEXLActSale");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = kSaleActSheet;
}

void* TEXLActSale::interfaceOf(const char* iid) {
    if (sameIid(iid, IActSale::IID)) return static_cast<IActSale*>(this);
    return TSheetDocument::interfaceOf(iid);
}

// A refused name leaves the schema set earlier in place.
void TEXLActSale::SetSchema(const char* schema) {
    const std::string name = schema ? schema : "";
    if (AcceptSchema(name)) schema_ = name;
}

// Works on a copy of the rows and replaces the data set only at the end, so an exception while
// pricing leaves the caller's lines as they were.
void TEXLActSale::FoldLines() {
    data::MemTable& lines = *GetTrnDS();
    std::vector<int> keys;
    for (const char* name : kFoldKeys) keys.push_back(lines.fieldByName(name).index());
    std::vector<int> summed;
    for (const char* name : kSummed) summed.push_back(lines.fieldByName(name).index());
    const int amount = lines.fieldByName("AMOUNT").index();
    const int price = lines.fieldByName("PRICE").index();
    const int withoutVat = lines.fieldByName("s5aItem").index();
    struct Folded {
        std::vector<core::Variant> row;
        bool many = false;
    };
    std::vector<Folded> folded;
    std::map<std::string, std::size_t> byKey;
    for (int line = 0; line < lines.recordCount(); ++line) {
        std::string key;
        // The separator keeps neighbouring fields apart; without it "ab" and "c" would give the
        // same key as "a" and "bc".
        for (int field : keys) key += keyOf(lines.valueAt(line, field)) + '\x1f';
        // The map holds the position the new row is about to take in the list, so the folded lines
        // keep the order in which their keys first appeared.
        const auto [it, added] = byKey.try_emplace(key, folded.size());
        if (added) {
            std::vector<core::Variant> row;
            for (int field = 0; field < lines.fieldCount(); ++field)
                row.push_back(lines.valueAt(line, field));
            folded.push_back({std::move(row)});
            continue;
        }
        Folded& into = folded[it->second];
        // Fields that are neither keys nor summed keep the values of the first line. Summing
        // treats null as 0, so null and 5 give 5.
        into.many = true;
        for (int field : summed)
            into.row[std::size_t(field)] =
                numberOf(into.row[std::size_t(field)]) + numberOf(lines.valueAt(line, field));
    }
    // A line folded from several is priced anew on the server: its sum without VAT per unit.
    std::unique_ptr<db::Package> pack;
    const int digits = settings::LocalSettings::forCurrentProgram().GetPrecision();
    for (Folded& f : folded) {
        // A line that met no equal keeps the price it came with and costs no database call.
        if (!f.many) continue;
        const double quantity = numberOf(f.row[std::size_t(amount)]);
        // Quantities can cancel out, as 3 and -3 do; the price is then 0 and the division is
        // skipped.
        if (quantity == 0) {
            f.row[std::size_t(price)] = 0.0;
            continue;
        }
        // The package is made at the first line that needs a price and reused for the rest. A
        // build with nothing to price works without a session.
        if (!pack) {
            if (!session_)
                throw core::Error(core::ErrorCategory::Internal,
                                  "TEXLActSale: pricing the folded lines needs the session");
            pack = std::make_unique<db::Package>(session_, nullptr, "opPARAM_PACK",
                                                 schema_ + ".PARAM_PACK");
        }
        // Amounts 2 and 3 with s5aItem 100 and 150 send 250 / 5 = 50 to the server, together with
        // the number of digits from the local settings.
        f.row[std::size_t(price)] =
            pack->execFunc("ROUND_PRICE", {numberOf(f.row[std::size_t(withoutVat)]) / quantity,
                                           core::Variant(std::int64_t(digits))});
    }
    // The folded lines are the document's from here on: the print, GetTrnDS and the stored form
    // see them, and a second build finds nothing more to fold.
    lines.emptyDataSet();
    lines.beginLoad(folded.size());
    for (const Folded& f : folded) lines.loadRecord(f.row);
    lines.endLoad();
}

void TEXLActSale::PrepareReport() {
    report().TemplSheet = kSaleActSheet;
    // Must come before the base preparation, which runs the build that prints these lines.
    FoldLines();
    TSheetDocument::PrepareReport();
}

void TEXLActSale::SetupBands(bool byGroup) {
    if (byGroup) {
        SetBandRange("GroupHeader1", "A1:T1");
        SetBandRange("GroupHeader3", "A2:T16");
        SetBandRange("GroupFooter2 - GH3", "A18:T27");
        SetBandRange("GroupFooter1 - GH1", "A28:T28");
        return;
    }
    // Without groups the client bands absorb the group rows: the header takes rows 1 to 16 and the
    // footer rows 18 to 28.
    DeleteBand("GroupHeader3");
    DeleteBand("GroupFooter2");
    SetBandRange("GroupHeader1", "A1:T16");
    SetBandRange("GroupFooter1 - GH1", "A18:T28");
}

void TEXLActSale::FDSCalcFields(data::DataSet& fds) {
    TSheetDocument::FDSCalcFields(fds);
    fds.fieldByName("sDogovor").setValue(RowContractText(fds, GetFactParams()));
}

void TEXLActSale::BeforeBuild(reportengine::TEXLReport&) {
    // One period for the whole workbook: that of the flat row current as the build starts.
    data::MemTable& fds = *FDS();
    core::Variant start, finish;
    // Without flat rows both dates stay null, and the period is written from GetDt1 and GetDt2.
    // Each end falls back on its own, so a row with only a start date still gets its finish from
    // GetDt2.
    if (!fds.isEmpty()) {
        start = fds.fieldByName("StartDate").value();
        finish = fds.fieldByName("FinishDate").value();
    }
    const auto written = [&](const core::Variant& date, core::DateTime otherwise) {
        return core::FormatDateTime(DateTimeFormat(),
                                    date.isNull() ? otherwise : core::DateTime(date.toDouble()),
                                    report().Locale());
    };
    SetDictValue("DatePeriod",
                 textbank::format(textbank::rrstr_fmt_Period,
                                  {written(start, GetDt1()), written(finish, GetDt2())}));
}

}  // namespace invoicekit
