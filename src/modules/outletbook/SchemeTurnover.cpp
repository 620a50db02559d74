/*
 * Reports the turnover of services by scheme: a detail set read from the database, and a summary
 * with subtotals computed from it here. ProcessItem() runs the stored procedure for an item and
 * appends its rows to DS(); layout() afterwards calls summary(), which folds those rows into
 * lines, and stores them in summary_; EXLReportAfterBuild() finally puts summary_ into the built
 * sheet and removes the columns the options make needless. The order matters, as each step reads
 * what the one before left. DivideOnCurrency and SchemaDetail shape the grouping, the template's
 * bands and the columns alike, so they must not change between the steps.
 */
#include "SchemeTurnover.h"

#include "OutletbookTexts.h"

#include "textbank/ComLanguages.h"

#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <QString>

#include <algorithm>
#include <tuple>

namespace outletbook {

namespace {

using data::FieldType;
using V = core::Variant;
using Line = TdmPOSServiceTurnoverInSchemesCut::SummaryLine;

// A text kept to its field's size.
std::string cut(const std::string& text, int size) {
    // The size counts QString characters, not bytes of UTF-8: 20 Cyrillic letters take 40 bytes
    // and still fit a field of 20. Cutting the std::string itself could split a letter.
    return QString::fromStdString(text).left(size).toStdString();
}

// The schemes whose lines are gathered into the separate level 6 subtotal of summary().
bool fixedPrice(std::int64_t scheme) {
    return scheme == 4 || scheme == 7;
}

// The keys a look-up compares.
enum LookupKey : unsigned { kService = 1, kCurrency = 2, kType = 4, kScheme = 8, kItem = 16 };

// A key missing from the mask passes unseen: kService | kType compares the service and the scheme
// type and ignores the rest. Schemes are compared by name, not by id, and kItem stands for issuer,
// branch and point of sale together.
bool matches(const Line& a, const Line& r, unsigned keys) {
    return (!(keys & kService) || a.service == r.service) &&
           (!(keys & kCurrency) || a.currency == r.currency) &&
           (!(keys & kType) || a.schemeType == r.schemeType) &&
           (!(keys & kScheme) || a.schemeName == r.schemeName) &&
           (!(keys & kItem) || (a.issuer == r.issuer && a.branch == r.branch && a.pos == r.pos));
}

// The summary's orders: by service, currency, scheme type and level, or without the currency.
bool byCurrency(const Line& a, const Line& b) {
    return std::tie(a.service, a.currency, a.schemeType, a.level) <
           std::tie(b.service, b.currency, b.schemeType, b.level);
}
// In both orders the level comes last, which is what puts a subtotal (levels 4 to 7) below the
// lines (levels up to 3) of the scheme type it carries.
bool byType(const Line& a, const Line& b) {
    return std::tie(a.service, a.schemeType, a.level) < std::tie(b.service, b.schemeType, b.level);
}

struct Triple {
    double amount = 0, sum = 0, beforeSum = 0;
    void add(const Line& r) {
        amount += r.amount;
        sum += r.sum;
        beforeSum += r.beforeSum;
    }
};

// Starts a sum with the line that opens a new group, so that this line is not lost when the
// previous group is closed.
Triple totalsOf(const Line& r) {
    Triple t;
    t.add(r);
    return t;
}

}  // namespace

// The field list is tied by position to the values ProcessItem() appends. They start with the item
// number, which has no entry in this list, so the second value belongs to ID_EMITENT.
TdmPOSServiceTurnoverInSchemesCut::TdmPOSServiceTurnoverInSchemesCut(QObject* owner,
                                                                     db::Session* session,
                                                                     std::string schema,
                                                                     data::DataSet* list,
                                                                     std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "ServTurnSchemesCut",
                         {{"ID_EMITENT", FieldType::Integer},
                          {"ID_FILIAL", FieldType::Integer},
                          {"ID_POS", FieldType::Integer},
                          {"TERMINAL", FieldType::Integer},
                          {"POS_NAME", FieldType::String, 120},
                          {"ID_SERVICE", FieldType::Integer},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"AMOUNT"},
                          {"SCHEME_TYPE", FieldType::String, 20},
                          {"SCHEME_NAME", FieldType::String, 20},
                          {"SERV_UNIT_DIMENSION", FieldType::String, 5},
                          {"SCHEME_TYPE_ID", FieldType::Integer},
                          {"ID_CURRENCY", FieldType::Integer},
                          {"CURRENCY", FieldType::String, 100},
                          {"SUMPRICE"},
                          {"PRICE"},
                          {"BEFORE_SUMPRICE"},
                          {"DISCONT"},
                          {"EMITENT_NAME", FieldType::String, 120},
                          {"SCHEME_ID", FieldType::Integer}}) {
    setObjectName("TdmPOSServiceTurnoverInSchemesCut");
    OwnResGroups = 0x1E02;
    procNamed("GET_SERVICE_TURN_SCHEMES_CUT");
    summary_.setName("DS_2");
    summary_.setFormatSettings(core::FormatSettings::ruRU());
    // layout() fills these by position as well, counting from 0: BAND_LEVEL is 7, and the last
    // four, ID_EMITENT to SCHEME_ID, are 13 to 16. A field added or moved here must be moved there
    // too.
    const std::pair<const char*, FieldType> fields[] = {
        {"ID_SERVICE", FieldType::Integer},     {"SERVICE", FieldType::String},
        {"SERVICE_NAME", FieldType::String},    {"AMOUNT", FieldType::Float},
        {"SCHEME_TYPE_ID", FieldType::Integer}, {"SCHEME_TYPE", FieldType::String},
        {"SCHEME_NAME", FieldType::String},     {"BAND_LEVEL", FieldType::Integer},
        {"ID_CURRENCY", FieldType::Integer},    {"CURRENCY", FieldType::String},
        {"check", FieldType::Integer},          {"SUMPRICE", FieldType::Float},
        {"BEFORE_SUMPRICE", FieldType::Float},  {"ID_EMITENT", FieldType::Integer},
        {"ID_FILIAL", FieldType::Integer},      {"ID_POS", FieldType::Integer},
        {"SCHEME_ID", FieldType::Integer}};
    for (const auto& [name, type] : fields)
        summary_.addFieldDef({name, type, type == FieldType::String ? 100 : 0});
    RegisterDataSet("DS_2", &summary_);
}

db::StoredProc& TdmPOSServiceTurnoverInSchemesCut::GetspProc() {
    return procNamed("GET_SERVICE_TURN_SCHEMES_CUT");
}

void TdmPOSServiceTurnoverInSchemesCut::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    setItemKey(proc, *item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
    // A group has no single point of sale to name, so it sends null; otherwise the name is the
    // fourth part of the item's key.
    proc.param("P_POS_NAME").value = IsGroup() ? V() : V(item->key().at(3).toString());
    proc.param("P_SCHEMA_DETAIL").value = routineFlag(SchemaDetail);
    proc.param("P_ISNEED_CURR").value = routineFlag(DivideOnCurrency);
    proc.param("P_PRICE_SEPARATE").value = routineFlag(PriceSeparate);
    proc.param("P_TERM_PRICE").value = routineFlag(TermPrice);
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    // An item without turnover leaves before the number is raised, so the numbers in the report
    // have no gaps: of three items with the second empty, the first gets 1 and the third 2, if
    // counting starts at 0.
    if (rows.size() == 0) return;
    ++ItemNo;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // Turns a null into an empty string, so that the captions below can be joined without a
        // check at each part.
        auto text = [&](const char* name) {
            return v(name).isNull() ? std::string() : v(name).toString();
        };
        // The captions are put together here: keys 1, 2 and 3 with the name "Shop" give "[1,2,3]
        // Shop", and the service and the currency get their unit in brackets. The values follow
        // the fields' order.
        DS().appendRecord({V(double(ItemNo)),
                           v("ID_EMITENT"),
                           v("ID_FILIAL"),
                           v("ID_POS"),
                           v("TERMINAL"),
                           V("[" + std::to_string(v("ID_EMITENT").toInt64()) + "," +
                             std::to_string(v("ID_FILIAL").toInt64()) + "," +
                             std::to_string(v("ID_POS").toInt64()) + "] " + text("POS_NAME")),
                           v("ID_SERVICE"),
                           V(text("SERVICE") + " (" + text("SERV_UNIT_DIMENSION") + ")"),
                           v("AMOUNT"),
                           V(cut(text("SCHEME_TYPE"), 20)),
                           V(cut(text("SCHEME_NAME"), 20)),
                           V(cut(text("SERV_UNIT_DIMENSION"), 5)),
                           v("SCHEME_TYPE_ID"),
                           v("ID_CURRENCY"),
                           V(text("CURRENCY") + " (" + text("CUR_UNIT_DIMENSION") + ")"),
                           v("SUMPRICE"),
                           v("PRICE"),
                           v("BEFORE_SUMPRICE"),
                           V(0.0),
                           V(std::string()),
                           v("SCHEME_ID")});
        // Taken from the first row of service 1 met while the name is still empty, without the
        // unit that the SERVICE_NAME field carries.
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = text("SERVICE");
    }
}

// Builds the summary in two passes: the detail rows are folded into lines, then the sorted lines
// are walked for subtotals. Level 1 opens a service, level 2 a further currency or, without
// currencies, a further scheme type, and level 3 a type or scheme inside these. Levels 4 to 7 are
// the subtotals.
std::vector<Line> TdmPOSServiceTurnoverInSchemesCut::summary() {
    const bool C = DivideOnCurrency, S = SchemaDetail;
    std::vector<Line> rows;
    // Of several matching lines the first in byCurrency order wins, not the first added, so a row
    // meets the line of the lowest level within a scheme type. -1 means there is none. The search
    // is linear, over the lines and not the detail rows.
    auto find = [&rows](const Line& r, unsigned keys) {
        int best = -1;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (matches(rows[i], r, keys) &&
                (best < 0 || byCurrency(rows[i], rows[std::size_t(best)])))
                best = int(i);
        return best;
    };
    auto add = [&rows](int at, const Line& r) {
        Line& l = rows[std::size_t(at)];
        l.amount += r.amount;
        l.sum += r.sum;
        l.beforeSum += r.beforeSum;
    };
    // Takes the line by value and replaces its three figures, so a new line starts with the row's
    // own amounts already counted.
    auto sums = [](Line l, const Line& r) {
        l.amount = r.amount;
        l.sum = r.sum;
        l.beforeSum = r.beforeSum;
        return l;
    };
    // A scheme's line within a scheme type (with its currency or without).
    auto schemeLine = [&](const Line& r, bool withCurrency) {
        // No service, type or currency text is set: the line stands under one that already shows
        // them.
        Line l = sums(Line{}, r);
        l.service = r.service;
        l.schemeType = r.schemeType;
        l.currency = withCurrency ? r.currency : 0;
        l.schemeName = r.schemeName;
        l.scheme = r.scheme;
        l.level = 3;
        rows.push_back(l);
    };
    data::MemTable& ds = DS();
    for (ds.first(); !ds.eof(); ds.next()) {
        auto f = [&ds](const char* name) { return ds.fieldByName(name).value(); };
        Line r;
        r.service = f("ID_SERVICE").toInt64();
        r.serviceName = cut(f("SERVICE_NAME").toString(), 50);
        r.amount = f("AMOUNT").toDouble();
        r.schemeType = f("SCHEME_TYPE_ID").toInt64();
        r.schemeTypeText = f("SCHEME_TYPE").toString();
        r.schemeName = f("SCHEME_NAME").toString();
        r.currency = f("ID_CURRENCY").toInt64();
        r.currencyText = f("CURRENCY").toString();
        r.sum = f("SUMPRICE").toDouble();
        r.beforeSum = f("BEFORE_SUMPRICE").toDouble();
        r.issuer = f("ID_EMITENT").toInt64();
        r.branch = f("ID_FILIAL").toInt64();
        r.pos = f("ID_POS").toInt64();
        r.scheme = f("SCHEME_ID").toInt64();
        // Marks the row that has just opened its service. Its figures are in the new line already,
        // and the steps below would otherwise add them a second time.
        bool isNew = false;
        if (find(r, kService) < 0) {
            Line l = sums(Line{}, r);
            l.service = r.service;
            l.serviceText = l.serviceName = r.serviceName;
            l.schemeType = r.schemeType;
            l.schemeTypeText = r.schemeTypeText;
            l.issuer = r.issuer;
            l.branch = r.branch;
            l.pos = r.pos;
            l.level = 1;
            if (C) l.currency = r.currency, l.currencyText = r.currencyText;
            if (S) l.schemeName = r.schemeName, l.scheme = r.scheme;
            rows.push_back(l);
            isNew = true;
            if (!C && !S) continue;
        } else if (!C && !S) {
            // With neither currencies nor schemes a service has one line per scheme type. A
            // further type's line keeps no level, and the scheme named in it is that of its first
            // row.
            const int at = find(r, kService | kType);
            if (at >= 0) {
                add(at, r);
            } else {
                Line l = sums(Line{}, r);
                l.service = r.service;
                l.serviceText = r.serviceName;
                l.schemeType = r.schemeType;
                l.schemeTypeText = r.schemeTypeText;
                l.schemeName = r.schemeName;
                l.scheme = r.scheme;
                rows.push_back(l);
            }
            continue;
        }
        auto secondLevel = [&] {
            Line l = sums(Line{}, r);
            l.service = r.service;
            l.schemeType = r.schemeType;
            l.schemeTypeText = r.schemeTypeText;
            l.serviceText = r.serviceName;
            if (C) l.currency = r.currency, l.currencyText = r.currencyText;
            if (S) l.schemeName = r.schemeName, l.scheme = r.scheme;
            l.level = 2;
            rows.push_back(l);
        };
        // From here a row makes a line at the outermost key not met yet. With currencies and
        // schemes on, service 1, currency 1, type 1, scheme A gives level 1; scheme B then gives
        // level 3, type 2 another level 3, and currency 2 a level 2.
        if (C && find(r, kService | kCurrency) < 0) {
            secondLevel();
            continue;
        }
        if (!C && find(r, kService | kType) < 0) {
            secondLevel();
            continue;
        }
        if (C && find(r, kService | kCurrency | kType) < 0) {
            Line l = sums(Line{}, r);
            l.service = r.service;
            l.schemeType = r.schemeType;
            l.schemeTypeText = r.schemeTypeText;
            l.currency = r.currency;
            if (S) l.schemeName = r.schemeName, l.scheme = r.scheme;
            l.level = 3;
            rows.push_back(l);
            continue;
        }
        if (C && S && find(r, kService | kCurrency | kType | kScheme) < 0) {
            schemeLine(r, true);
            continue;
        }
        // The scheme has its line by now, and the row is added to it. Since the level 1 line alone
        // has its point of sale filled in, a row from that same point can match with kItem too; it
        // goes on to the steps below, as does the opening row itself, which isNew then holds back.
        const int scheme = find(r, kService | kCurrency | kType | kScheme);
        if (scheme >= 0 && find(r, kItem | kService | kCurrency | kType | kScheme) < 0) {
            add(scheme, r);
            continue;
        }
        const int type = find(r, kService | kType);
        if (type < 0 || C) {
            if (C && !isNew) {
                // Reached with currencies by rows not yet counted; the figures go to the lowest
                // line of the row's service, currency and scheme type.
                const int at = find(r, kService | kCurrency | kType);
                if (at >= 0) add(at, r);
            }
            continue;
        }
        // Without currencies the scheme is looked up by service, type and name, so amounts in
        // different currencies fall into one line.
        const int named = find(r, kService | kType | kScheme);
        if (named < 0)
            schemeLine(r, false);
        else if (!isNew)
            add(named, r);
    }
    // The subtotals, walking the lines by service, currency and scheme type.
    std::vector<Line> walked = rows;
    std::stable_sort(walked.begin(), walked.end(), byCurrency);
    std::vector<Line> totals;
    if (!walked.empty()) {
        const std::string totalBy = textbank::text(texts::rrstrTotalBy);
        // The sums start at zero and cur equals the first line, so the loop's first turn sees no
        // change of group and adds that line to them once.
        Line cur = walked.front();
        Triple service, currency, type, fixed;
        // Takes its keys and names from cur, the group being closed, so it must be called before
        // cur moves on. These keys also decide where the subtotal is sorted in.
        auto subtotal = [&](int level, const Triple& t) {
            Line l;
            l.service = cur.service;
            l.currency = cur.currency;
            l.schemeType = cur.schemeType;
            l.serviceText = cur.serviceName;
            l.amount = t.amount;
            l.sum = t.sum;
            l.beforeSum = t.beforeSum;
            l.check = 1;
            l.level = level;
            if (level == 4) l.schemeTypeText = cut(totalBy + " " + cur.schemeTypeText, 20);
            if (level == 5) l.currencyText = totalBy + " " + cur.currencyText;
            if (level == 6)
                l.schemeTypeText = cut(totalBy + " " + textbank::text(texts::rrstrFP), 20);
            if (level == 7) {
                l.serviceText = cur.serviceName;
                l.serviceName = cut(totalBy + " " + cur.serviceName, 50);
            }
            totals.push_back(l);
        };
        // A service's subtotals, the last service's as every other's.
        auto closeService = [&] {
            // Closed from the inside out: scheme type, currency, fixed-price schemes, service. The
            // fixed-price subtotal is left out when its amount is zero, even if its sums are not.
            if (S) subtotal(4, type);
            if (C) subtotal(5, currency);
            if (FPTotals && S && fixed.amount != 0) subtotal(6, fixed);
            subtotal(7, service);
        };
        for (const Line& r : walked) {
            if (r.service != cur.service) {
                closeService();
                cur = r;
                service = currency = type = totalsOf(r);
                fixed = fixedPrice(r.scheme) ? totalsOf(r) : Triple{};
                continue;
            }
            // These two run across currencies and scheme types, so they are added before the
            // checks that restart the inner sums. With amounts 10 and 5 in type 1 and 7 in type 2
            // of one currency, type 1 closes with 15 and type 2 with 7, while currency and service
            // both reach 22.
            service.add(r);
            if (fixedPrice(r.scheme)) fixed.add(r);
            // A new currency closes the scheme type as well, even when its id stays the same: type
            // 1 in two currencies gives two type subtotals.
            if (r.currency != cur.currency) {
                if (S) subtotal(4, type);
                if (C) subtotal(5, currency);
                cur.schemeType = r.schemeType;
                cur.currency = r.currency;
                cur.schemeTypeText = r.schemeTypeText;
                cur.currencyText = r.currencyText;
                currency = type = totalsOf(r);
                continue;
            }
            currency.add(r);
            if (r.schemeType != cur.schemeType) {
                if (S) subtotal(4, type);
                cur.schemeType = r.schemeType;
                cur.schemeTypeText = r.schemeTypeText;
                type = totalsOf(r);
                continue;
            }
            type.add(r);
        }
        closeService();
    }
    rows.insert(rows.end(), totals.begin(), totals.end());
    for (Line& l : rows) {
        l.schemeTypeText = cut(l.schemeTypeText, 20);
        l.schemeName = cut(l.schemeName, 20);
    }
    // Puts the appended subtotals in their places. Those of the currency and the service carry the
    // last scheme type's keys, so they follow that type's lines and its own subtotal by level: 4,
    // 5, 6, 7. Without currencies the currency key is left out of the order.
    std::stable_sort(rows.begin(), rows.end(), C ? byCurrency : byType);
    return rows;
}

void TdmPOSServiceTurnoverInSchemesCut::layout() {
    SetNumberFormat("I16:I18", {}, 2);
    SetNumberFormat("K16:L28;K32:L32", {}, 3);
    summary_.close();
    summary_.open();
    for (const Line& l : summary()) {
        // A subtotal has no point of sale or scheme; a line of no level, an empty level.
        std::vector<V> values{V(l.service),
                              V(l.serviceText),
                              V(l.serviceName),
                              V(l.amount),
                              V(l.schemeType),
                              V(l.schemeTypeText),
                              V(l.schemeName),
                              V(),
                              V(l.currency),
                              V(l.currencyText),
                              V(std::int64_t(l.check)),
                              V(l.sum),
                              V(l.beforeSum),
                              V(),
                              V(),
                              V(),
                              V()};
        if (l.level) values[7] = V(std::int64_t(l.level));
        if (!l.check) {
            values[13] = V(l.issuer);
            values[14] = V(l.branch);
            values[15] = V(l.pos);
            values[16] = V(l.scheme);
        }
        summary_.appendRecord(values);
    }
    summary_.first();
    // The template is fitted to the same options as the lines: with scheme detail the master band
    // is set to row 18, without it GroupHeader5 goes, and GroupHeader4 stays just for a division
    // by currency.
    if (SchemaDetail)
        SetBandRange("MasterData", "A18:M18");
    else
        DeleteGroup("GroupHeader5");
    if (!DivideOnCurrency) DeleteGroup("GroupHeader4");
}

void TdmPOSServiceTurnoverInSchemesCut::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                                   int rowInReport, int column,
                                                   sheet::Worksheet& report,
                                                   const std::string& value) {
    // Column A holds a flag that chooses the format of column J in the same row: "1" gives the
    // cost format, another value the amount format. Acting on column 1 alone sets it once for a
    // row, and just for the template rows listed.
    if (column != 1) return;
    for (int row : {16, 18, 20, 22, 24})
        if (row == rowInTemplate)
            report.setNumberFormat(sheet::Range::parse("J" + std::to_string(rowInReport)),
                                   value == "1" ? GetCostFormat() : GetAmountFormat());
}

void TdmPOSServiceTurnoverInSchemesCut::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                            sheet::Worksheet& report, int rowCount,
                                                            int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Column A served formatCell() while the sheet was built; its contents are not for the reader.
    report.clearContents(sheet::Range::columns(1, 1));
    // The summary (template rows 30 to 40) ends the built sheet.
    const std::string r = std::to_string(rowCount - (40 - 32));
    // Without lines the row's cells are emptied, so no template content is left in the report. The
    // filling must come before the columns are deleted, since E to M are the template's letters.
    if (summary_.isEmpty())
        report.clearContents(sheet::Range::parse("E" + r + ":M" + r));
    else
        InsertDataSet(summary_, "E" + r + ":M" + r, false);
    // Right to left, so that the letters still name the template's columns.
    DeleteColumn("M");
    // With OnlyAmount on and schemes and currencies off, M, L, K, I, H and F go in that order.
    // Were F deleted first, the template's H would have become G and the next call would hit the
    // wrong column.
    if (OnlyAmount) {
        DeleteColumn("L");
        DeleteColumn("K");
    }
    if (!PriceSeparate || OnlyAmount) DeleteColumn("I");
    if (!SchemaDetail) DeleteColumn("H");
    if (!DivideOnCurrency) DeleteColumn("F");
}

}  // namespace outletbook
