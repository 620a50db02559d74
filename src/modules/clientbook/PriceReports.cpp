/*
 * Turns each client's database rows into three reports whose template has ten fixed blocks of
 * columns, block n standing for the n-th active service. Filling the dictionary counts and names
 * the services; the clients' cursors are copied to the dataset, and before the build the cells get
 * their number formats and the blocks past the count are hidden or deleted. That count,
 * FServiceCount, is shared, so the dictionary must be filled before the build. Records are
 * appended by position, so a constructor's field order and the value order in its AfterQuery must
 * change together.
 */
#include "PriceReports.h"

#include "reportengine/TEXLReport.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/Package.h"
#include "db/RowSet.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "core/Rounding.h"
#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

std::string nth(const char* name, int n) {
    return name + std::to_string(n);
}

// Adds the fields PRICE_n, AMOUNT_n and SUMPRICE_n of the ten blocks.
void addBlockFields(data::DataSet& ds) {
    // Grouped by kind, not by block: PRICE_1 to PRICE_10, then the ten AMOUNT_ fields, then the
    // ten SUMPRICE_. The AfterQuery methods append their figures in this order.
    for (const char* name : {"PRICE_", "AMOUNT_", "SUMPRICE_"})
        for (int n = 1; n <= TEXLServiceColumnsReport::kBlocks; ++n)
            ds.addFieldDef({nth(name, n), F::Float});
}

}  // namespace

void TEXLServiceColumnsReport::nameActiveServices() {
    // Starts from zero so that a second run numbers from NAME_SERVICE_1 again. The cursor's row
    // order decides which service gets which block; with twelve services the count is 12 and two
    // names have no block.
    FServiceCount = 0;
    const db::RowSet services = PARAM_PACK().execCursor("GET_ACTIVE_SERVICES");
    for (std::size_t r = 0; r < services.size(); ++r)
        SetDictValue(nth("NAME_SERVICE_", ++FServiceCount), services.value(r, "NAME").toString());
}

void TEXLPriceReport::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The bits are added to the groups the base method has just set, so the base call must come
    // first.
    SetResGroups(ResGroups() | 0xA04u, 0);
}

void TEXLPriceReport::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.exclude(reportengine::TLegendFlag::lfDiscountAsOperationPart);
    TEXLAmountReport::BeforeFillDictionary();
}

void TEXLPriceReport::DoFillDictionary() {
    TEXLAmountReport::DoFillDictionary();
    // Needed before the build: a count still at 0 would make EXLReportBeforeBuild drop all ten
    // blocks.
    nameActiveServices();
}

// ---- 17: turnover by prices ----------------------------------------------------------------

TEXLClientPrice::TEXLClientPrice(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TEXLPriceReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                      "ClientPrice", "CARD_BALANCE_PACK.GET_CLIENT_PRICE") {
    setObjectName("TEXLClientPrice");
    addFields({{"ID_CLIENT", F::Float},
               {"NAME_CLIENT", F::String, 255},
               {"DATE_OF", F::String, 20},
               {"NUM_STR", F::Float}});
    addBlockFields(DS());
    addFields({{"TOTAL_AMOUNT", F::Float}, {"TOTAL_SUMPRICE", F::Float}});
}

void TEXLClientPrice::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<V> values{V(idOf(item).toDouble()), captionOf(item),
                              V(rows.value(r, "DATE_OF").toString()),
                              V(numberOrZero(rows.value(r, "NUM_STR")))};
        double amount = 0, sum = 0;
        for (const char* name : {"PRICE_", "AMOUNT_", "SUMPRICE_"})
            for (int n = 1; n <= kBlocks; ++n) {
                const double v = numberOrZero(rows.value(r, nth(name, n)));
                values.emplace_back(v);
                // The prefix's first letter tells the kind: A is a quantity, S a sum, and prices
                // are left out of the totals. Quantities 10 and 5 with sums 400 and 300 give 15
                // and 700.
                if (name[0] == 'A') amount += v;
                if (name[0] == 'S') sum += v;
            }
        values.emplace_back(amount);
        values.emplace_back(sum);
        DS().appendRecord(values);
    }
}

void TEXLClientPrice::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("AJ13;AJ18", {}, 1);
    SetNumberFormat("AK13;AK18", {}, 3);
    SetNumberFormat("G13;J13;M13;P13;S13;V13;Y13;AB13;AE13;AH13", {}, 2);
    SetNumberFormat("I13;I18;L13;L18;O13;O18;R13;R18;U13;U18;X13;X18;AA13;AA18;AD13;AD18;AG13;AG18",
                    {}, 1);
    for (const char* cost : {"F13;F18;H13;H18;K13;K18", "N13;N18;Q13;Q18;T13;T18",
                             "W13;W18;Z13;Z18;AC13;AC18", "AF13;AF18;AI13;AI18"})
        SetNumberFormat(cost, {}, 3);
    // With three services the first unused column is 6 + 3 * 3 = 15, that is O, and AI (35) ends
    // the tenth block. Ten or more services leave nothing to hide.
    if (FServiceCount >= kBlocks) return;
    // The blocks of no service: emptied on the template and hidden on both sheets.
    const int first = 6 + 3 * FServiceCount, last = sheet::columnNumber("AI");
    sender.TemplateSheet()->clearContents(sheet::Range::columns(first, last));
    // Width 0 instead of deletion keeps the totals in AJ and AK at the addresses formatted above.
    for (sheet::Worksheet* s : {sender.TemplateSheet(), sender.ReportSheet()})
        for (int c = first; c <= last; ++c) s->setColumnWidth(c, 0);
}

// ---- 17: price totals ----------------------------------------------------------------------

TEXLClientPriceTotal::TEXLClientPriceTotal(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* list, std::string moduleFolder)
    : TEXLPriceReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                      "ClientPriceTotal", "CARD_BALANCE_PACK.GET_CLIENT_PRICE_TOTAL") {
    setObjectName("TEXLClientPriceTotal");
    addFields({{"ID_CLIENT", F::Float}, {"NAME_CLIENT", F::String, 255}, {"NUM_STR", F::Float}});
    addBlockFields(DS());
    for (int n = 1; n <= kBlocks; ++n) DS().addFieldDef({nth("PERIOD_", n), F::String, 50});
}

void TEXLClientPriceTotal::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    data::DataSet& ds = DS();
    const V client(idOf(item).toDouble());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto figure = [&](const char* name, int n) {
            return numberOrZero(rows.value(r, nth(name, n)));
        };
        // A block is empty only if price, quantity and sum are all 0; a price with no quantity
        // still counts as filled.
        auto empty = [&](int n) {
            return figure("PRICE_", n) == 0 && figure("AMOUNT_", n) == 0 &&
                   figure("SUMPRICE_", n) == 0;
        };
        const V line(numberOrZero(rows.value(r, "NUM_STR")));
        // A line is the client's own: the same number of another client is another line.
        if (ds.locate("ID_CLIENT;NUM_STR", {client, line}, {})) {
            ds.edit();
            for (int n = 1; n <= kBlocks; ++n) {
                // An empty block is skipped so that it cannot wipe out figures an earlier row put
                // there. Filled ones replace the old value; nothing is added up.
                if (!empty(n))
                    for (const char* name : {"PRICE_", "AMOUNT_", "SUMPRICE_"})
                        ds.fieldByName(nth(name, n)).setValue(V(figure(name, n)));
                const std::string period = rows.value(r, nth("PERIOD_", n)).toString();
                if (!period.empty()) ds.fieldByName(nth("PERIOD_", n)).setValue(V(period));
            }
            ds.post();
            continue;
        }
        std::vector<V> values{client, captionOf(item), line};
        // A new line's figures rounded to two decimals on their decimal value.
        for (const char* name : {"PRICE_", "AMOUNT_", "SUMPRICE_"})
            for (int n = 1; n <= kBlocks; ++n) {
                // Stays null for an empty block, so the field holds no value instead of 0.
                // Otherwise 2.345 becomes 2.35 and -2.345 becomes -2.35.
                V value;
                if (!empty(n)) value = V(core::roundHalfAwayFromZero(figure(name, n), 2));
                values.push_back(value);
            }
        for (int n = 1; n <= kBlocks; ++n)
            values.emplace_back(rows.value(r, nth("PERIOD_", n)).toString());
        ds.appendRecord(values);
    }
    // Orders the records by client and then line number, so a client's lines stand together
    // whatever order the rows came in.
    ds.setIndexFieldNames("ID_CLIENT;NUM_STR");
}

void TEXLClientPriceTotal::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("F13;F15;F17;H13;H15;H17", {}, 3);
    SetNumberFormat("G13;K13;O13;S13;W13;AA13;AE13;AI13;AM13;AQ13", {}, 2);
    for (const char* amount :
         {"J13;J15;J17;N13;N15;N17;R13;R15;R17", "V13;V15;V17;Z13;Z15;Z17;AD13;AD15;AD17",
          "AH13;AH15;AH17;AL13;AL15;AL17;AP13;AP15;AP17"})
        SetNumberFormat(amount, {}, 1);
    for (const char* cost :
         {"L13;L15;L17;P13;P15;P17;T13;T15;T17", "X13;X15;X17;AB13;AB15;AB17;AF13;AF15;AF17",
          "AJ13;AJ15;AJ17;AN13;AN15;AN17;AR13;AR15;AR17"})
        SetNumberFormat(cost, {}, 3);
    if (FServiceCount >= kBlocks) return;
    // The blocks of no service go: from the first column after the last block in use.
    const int first = 6 + 4 * FServiceCount, last = sheet::columnNumber("AS");
    // With two services this starts at 6 + 4 * 2 = 14 (N) and removes 32 columns, eight blocks of
    // four. It must follow the formatting, whose addresses assume all ten blocks.
    sender.TemplateSheet()->deleteColumns(first, last - first + 1);
}

// ---- 10: account turnover ------------------------------------------------------------------

TEXLAccount::TEXLAccount(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder)
    : TEXLServiceColumnsReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                               "AccountShort", "BALANCEPACK.GET_CLIENT_TRN_ACCOUNT") {
    setObjectName("TEXLAccount");
    addFields({{"ID_CLIENT", F::Float}, {"Name_Client", F::String, 100}, {"DATE_OF", F::DateTime}});
    for (const char* name : {"AMOUNT_L", "AMOUNT_"})
        for (int n = 1; n <= kBlocks; ++n) DS().addFieldDef({nth(name, n), F::Float});
}

void TEXLAccount::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x1E00u, 0);
}

void TEXLAccount::DoFillDictionary() {
    // Each movement on "Account"; the clients' totals alone on "AccountShort", which has no
    // summary.
    exlrptMain.TemplSheet = FTimeDetail ? "Account" : "AccountShort";
    TEXLAmountReport::DoFillDictionary();
    nameActiveServices();
}

void TEXLAccount::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_WITH_ACCOUNT_CORRECT").value = V(std::int64_t(FWithAccountCorrect ? 1 : 0));
}

void TEXLAccount::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<V> values{V(item->key().at(0).toDouble()), captionOf(item),
                              rows.value(r, "DATE_OF")};
        for (const char* name : {"AMOUNT_L", "AMOUNT_"})
            for (int n = 1; n <= kBlocks; ++n)
                values.emplace_back(numberOrZero(rows.value(r, nth(name, n))));
        DS().appendRecord(values);
    }
}

void TEXLAccount::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // Row 13 is formatted only with the time detail, rows 15 and 17 in both cases. The first
    // block, F and G, takes format 3 and the others format 1.
    if (FTimeDetail) {
        SetNumberFormat("F13:G13", {}, 3);
        SetNumberFormat("H13:Y13", {}, 1);
    }
    SetNumberFormat("F15:G15;F17:G17", {}, 3);
    SetNumberFormat("H15:Y15;H17:Y17", {}, 1);
    if (FServiceCount >= kBlocks) return;
    const int first = 6 + 2 * FServiceCount, last = sheet::columnNumber("Y");
    // Four services give first = 14 (N), and 12 columns up to Y go: six blocks of two.
    sender.TemplateSheet()->deleteColumns(first, last - first + 1);
}

}  // namespace clientbook
