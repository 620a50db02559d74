/*
 * Builds the agent's turnover report for groups of points of sale: sales by service, the agent's
 * fee per point of sale with its VAT, and a summary in figures and words. PrepareReport drives the
 * work: ProcessItem collects rows of the balance procedure into lines_, then fillTable turns them
 * into DS records and a list of summary cells addressed by template row and column. While the
 * sheet is being built, EXLReportSetCellValue looks those cells up and formatCell adjusts formats
 * and row heights. lines_, summary_, usedLines_ and PackedServiceCount carry the state between
 * these steps, so the table must be filled before the sheet is built.
 */
#include "AgentTurnover.h"

#include "OutletbookTexts.h"

#include "core/AmountWords.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "db/Component.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/StoredProc.h"
#include "reportengine/TEXLReportBand.h"
#include "settings/LocalSettings.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"
#include "textbank/ComLanguages.h"

#include <cmath>
#include <map>
#include <tuple>

namespace outletbook {

namespace {

using data::FieldType;
using V = core::Variant;

// "-" before the words of a negative amount; nothing at all when no words are written.
std::string signedWords(double amount) {
    // The words are made from the absolute value and the minus is put back by hand. Without words
    // the result stays empty, so a negative amount never leaves a lone "-" in the cell.
    const std::string words = AmountInWords(std::fabs(amount));
    return words.empty() || amount >= 0 ? words : "-" + words;
}

}  // namespace

std::string AmountInWords(double amount) {
    // The addresses are compared, not the contents: only the shared ruRU object itself counts as
    // Russian, and an equal copy of it would give no words.
    if (&core::FormatSettings::system() != &core::FormatSettings::ruRU()) return {};
    // Each noun is a stem followed by its three endings, for 1, for 2 to 4 and for 5 and more:
    // рубль, рубля, рублей.
    return core::AmountToWords(2, "рубл|ь|я|ей", "копе|йка|йки|ек", amount);
}

// The order of this field list binds fillTable, which appends its records by position: a field
// added, dropped or moved here needs the same change there.
TEXLPOSAgentRep::TEXLPOSAgentRep(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "AgentsTurnOver",
                         {{"id_group"},
                          {"group_pos_name", FieldType::String, 60},
                          {"ID_SERVICE"},
                          {"SERVICE", FieldType::String, 100},
                          {"AMOUNT"},
                          {"BEFORE_SUMPRICE"},
                          {"DISCOUNT"},
                          {"AFTER_SUMPRICE"},
                          {"ID_POS"},
                          {"POS_NAME", FieldType::String, 100},
                          {"NDS_AFTER_SUMPRICE"},
                          {"AgentNDS_Words", FieldType::String, 300},
                          {"AgentSumPrice_Words", FieldType::String, 300},
                          {"FIRM_ADDRES", FieldType::String, 500},
                          {"FIRM_KPP", FieldType::String, 100},
                          {"FIRM_INN", FieldType::String, 100},
                          {"FIRM_NAME", FieldType::String, 120},
                          {"DOGOVOR", FieldType::String, 100},
                          {"SrvNDS_AfterSumprice_Words", FieldType::String, 500},
                          {"SrvAfterSumprice_Words", FieldType::String, 500},
                          {"ID_EMITENT"},
                          {"NUMBER_POS", FieldType::String, 20},
                          {"SUMPRICE_POS"},
                          {"NDS_SUMPRICE_POS"},
                          {"AgentSumPrice"},
                          {"AgentNDS"}}) {
    setObjectName("TEXLPOSAgentRep");
    OwnResGroups = 0x3F8A;
    // The summary's cells are asked for as it is built.
    LocalizeFormulas = true;
    procNamed("GET_AGENT_POS_SERVICE_BALANSE");
}

db::StoredProc& TEXLPOSAgentRep::GetspProc() {
    return procNamed("GET_AGENT_POS_SERVICE_BALANSE");
}

// The full contract text of a client for the report's period DT1 to DT2, taken from the first row
// of the cursor; empty when the procedure returns no row.
std::string TEXLPOSAgentRep::contractText(std::int64_t client) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    db::StoredProc proc(Session(), &Components(), "ospGetClientContract");
    proc.setProcName("XXX.BGLPACK.GET_CLIENT_CONTRACT_FOR_DATE");
    db::setShemaComponent(proc, Schema());
    proc.prepare();
    // The values go in by position, so their order must follow the procedure's parameters. The
    // last one passes the local print setting on as the text "1" or "0".
    proc.setValues({V(client), V(std::int64_t(1)), V(DT1()), V(DT2()),
                    V(std::string(local.GetPrintContractType() ? "1" : "0"))});
    proc.execute();
    const db::RowSet& rows = proc.cursor("RESULT");
    return rows.empty() ? std::string() : textOf(rows.value(0, "CONTRACT_FULL_STR"));
}

void TEXLPOSAgentRep::PrepareReport() {
    SetDictValue("Title2",
                 textbank::text(texts::rstr_AgentReport) + " №__ " +
                     textbank::format(texts::rrstr_fmt_DateFrom,
                                      {core::FormatDateTime("dd mmmm yyyy", DT2(),
                                                            core::FormatSettings::ruRU())}));
    // What the last run left is dropped before the base class starts: ProcessItem appends to
    // lines_ and fillTable appends to summary_ and counts up PackedServiceCount, so a second run
    // would otherwise add to the first.
    lines_.clear();
    summary_.clear();
    usedLines_.fill(false);
    PackedServiceCount = 0;
    TEXLBasePOSOCRepDM::PrepareReport();
    // Needs lines_ complete, because fees and totals are worked out over all lines before the
    // first DS record is written.
    fillTable();
    std::map<std::string, std::string> seller;
    // The keys are put in upper case so that the lookups below don't depend on how the issuer's
    // fields are spelled. A field that isn't there gives an empty text through operator[].
    for (const auto& [field, value] : InfEmitentFields()) seller[core::upperCase(field)] = value;
    for (auto [name, field] :
         {std::pair{"SellerName", "FIRM_NAME"}, std::pair{"SellerINN", "INN"},
          std::pair{"SellerKPP", "KPP"}, std::pair{"SellerADDRESS", "ADRESS"},
          std::pair{"SellerMANAGER", "MANAGER"}, std::pair{"SellerMGR_JOBTITLE", "MGR_JOBTITLE"}})
        SetDictValue(name, seller[field]);
    SetDictValue("AgentPers", core::FloatToStr(AgentPercent, core::FormatSettings::ruRU()));
}

void TEXLPOSAgentRep::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    // The report is a group's: a point of sale's item (whose key holds its name where a group's
    // holds its firm) gives no rows.
    if (!IsGroup()) return;
    db::StoredProc& proc = GetspProc();
    // The procedure is asked for again with each item but prepared only when it isn't yet; after
    // that only the parameter changes.
    if (!proc.isPrepared()) proc.prepare();
    // The item's key holds the group's id at index 2 and its firm's id at index 3. These positions
    // hold only for group items, hence the IsGroup check above.
    const std::int64_t group = item->key().at(2).toInt64();
    const std::int64_t firm = item->key().at(3).toInt64();
    proc.param("PID_GRPOS").value = V(double(group));
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    // A group without turnover adds no lines, and the client and contract lookups below are
    // spared.
    if (rows.empty()) return;
    db::Query clients(Session());
    clients.setSql(
        "SELECT ADRESS, DOGOVOR, INN, KPP, NAME FROM &SHEMA.V_CLIENTS "
        "WHERE ID = :p_client AND WHO = 1 ORDER BY ID");
    db::setShemaComponent(clients, Schema());
    clients.setParam("p_client", V(firm));
    clients.open();
    // Without a client record every detail of the firm is an empty text, and the group's sales are
    // still reported.
    auto client = [&](const char* field) {
        return clients.rows().empty() ? std::string() : textOf(clients.rows().value(0, field));
    };
    // Read once per group, since all its lines carry the same contract.
    const std::string contract = contractText(firm);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // A null sum counts as 0, so one missing figure doesn't upset the totals.
        auto number = [&](const char* name) { return v(name).isNull() ? 0.0 : v(name).toDouble(); };
        Line l;
        l.group = group;
        l.groupName = item->name();
        l.service = v("ID_SERVICE").toInt64();
        l.serviceName = textOf(v("SERVICE"));
        l.amount = number("AMOUNT");
        l.beforeSum = number("BEFORE_SUMPRICE");
        l.discount = number("DISCONT");
        l.afterSum = number("AFTER_SUMPRICE");
        l.pos = v("ID_POS").toInt64();
        l.posName = textOf(v("POS_NAME"));
        l.afterVat = number("NDS_AFTER_SUMPRICE");
        l.issuer = v("ID_EMITENT").toInt64();
        l.branch = v("ID_FILIAL").toInt64();
        l.posSum = number("SUMPRICE_POS");
        l.posVat = number("NDS_SUMPRICE_POS");
        l.firmAddress = client("ADRESS");
        l.firmKpp = client("KPP");
        l.firmInn = client("INN");
        l.firmName = client("NAME");
        l.contract = contract;
        // The first name met for service 1 is kept; formatCell later recognises that service in
        // the sheet by this text, as it sees no ids there.
        if (l.service == 1 && BaseServiceName.empty()) BaseServiceName = l.serviceName;
        lines_.push_back(std::move(l));
    }
}

void TEXLPOSAgentRep::fillTable() {
    // The percent as a factor: 2 gives 0.02.
    const double f = AgentPercent / 100;
    auto feeBase = [&](const Line& l) { return WithoutCompensation ? l.posSum : l.afterSum; };
    auto feeVatBase = [&](const Line& l) { return WithoutCompensation ? l.posVat : l.afterVat; };
    // The fee of each point of sale of a group under each issuer.
    using PosKey = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    // Turnover is summed over all services of a point of sale first, and only then multiplied and
    // rounded. At 2 percent, 1000.30 and 500.40 make 1500.70 and a fee of 30.01; rounding each
    // line would give 20.01 + 10.01 = 30.02.
    std::map<PosKey, std::pair<double, double>> fees;
    for (const Line& l : lines_) {
        auto& [sum, vat] = fees[{l.group, l.pos, l.issuer}];
        sum += feeBase(l);
        vat += feeVatBase(l);
    }
    // A fee and its VAT are stated in figures and in words: both to the kopeck.
    for (auto& [key, fee] : fees)
        fee = {core::roundMoney(fee.first * f), core::roundMoney(fee.second * f)};
    // The totals of each group and service, and of each group.
    struct Totals {
        std::string name;
        double amount = 0, beforeSum = 0, discount = 0, afterSum = 0, afterVat = 0, fee = 0,
               feeVat = 0;
    };
    // Ordered by group and then service id, which is also the order of the summary's lines. A
    // service sold by two groups therefore takes two lines.
    std::map<std::pair<std::int64_t, std::int64_t>, Totals> services;
    std::map<std::int64_t, Totals> groups;
    for (const Line& l : lines_) {
        // Each line counts once towards its service and once towards its group. The fee fields
        // stay 0 here: they are filled below, for groups only.
        for (Totals* t : {&services[{l.group, l.service}], &groups[l.group]}) {
            t->name = l.serviceName;
            t->amount += l.amount;
            t->beforeSum += l.beforeSum;
            t->discount += l.discount;
            t->afterSum += l.afterSum;
            t->afterVat += l.afterVat;
        }
    }
    // A group's fee adds the fees of its points of sale as they are stated.
    for (const auto& [key, fee] : fees) {
        // Adding the rounded fees keeps the group's total equal to the sum of the fees shown: two
        // of 30.01 make 60.02. Rounding after each addition removes the binary remainder of the
        // doubles.
        Totals& g = groups[std::get<0>(key)];
        g.fee = core::roundMoney(g.fee + fee.first);
        g.feeVat = core::roundMoney(g.feeVat + fee.second);
    }
    std::map<std::int64_t, bool> groupWordsWritten;
    for (const Line& l : lines_) {
        const auto& [fee, feeVat] = fees[{l.group, l.pos, l.issuer}];
        // Only the first record of a group carries the words of the group's totals; the others get
        // an empty text.
        const bool firstOfGroup = !groupWordsWritten[l.group];
        groupWordsWritten[l.group] = true;
        const Totals& g = groups[l.group];
        // The group's id goes in twice, once ahead of the constructor's list and once as its
        // id_group. The fee belongs to the point of sale and is repeated on each of its service
        // lines, so adding up AgentSumPrice over DS would count it several times.
        DS().appendRecord({V(double(l.group)),
                           V(double(l.group)),
                           V(l.groupName),
                           V(double(l.service)),
                           V(l.serviceName),
                           V(l.amount),
                           V(l.beforeSum),
                           V(l.discount),
                           V(l.afterSum),
                           V(double(l.pos)),
                           V(l.posName),
                           V(l.afterVat),
                           V(signedWords(feeVat)),
                           V(signedWords(fee)),
                           V(l.firmAddress),
                           V(l.firmKpp),
                           V(l.firmInn),
                           V(l.firmName),
                           V(l.contract),
                           V(firstOfGroup ? signedWords(g.afterVat) : std::string()),
                           V(firstOfGroup ? signedWords(g.afterSum) : std::string()),
                           V(double(l.issuer)),
                           V("[" + std::to_string(l.issuer) + " " + std::to_string(l.branch) + " " +
                             std::to_string(l.pos) + "]"),
                           V(l.posSum),
                           V(l.posVat),
                           V(fee),
                           V(feeVat)});
    }
    // Needed before the summary: groups.begin() and lines_.front() below are valid only when there
    // is at least one line.
    if (lines_.empty()) return;
    // The summary: the services of every group, the 16th and later packed into the last line.
    auto cell = [&](int row, char column, V value) {
        // Cells are noted by their row in the template, since the row in the finished sheet
        // depends on how many detail rows come before it.
        summary_.push_back({{row, sheet::columnNumber(std::string(1, column))}, std::move(value)});
    };
    int line = kFirstServiceLine;
    std::vector<std::array<std::string, 5>> packed;
    for (const auto& [key, t] : services) {
        // The last line is kept back for packing. With 17 services the first 15 get a line each
        // and the other two share the last; with 16 the last line holds just one.
        if (line < kLastServiceLine) {
            usedLines_[std::size_t(line - kFirstServiceLine)] = true;
            cell(line, 'E', V(t.name));
            cell(line, 'F', V(t.amount));
            cell(line, 'G', V(t.beforeSum));
            cell(line, 'H', V(t.discount));
            cell(line, 'I', V(t.afterSum));
            ++line;
            continue;
        }
        ++PackedServiceCount;
        // Packed figures become text in a shared cell, where a number format has no effect, so
        // they are formatted here.
        auto money = [](double x) {
            return core::FormatFloat("#,##0.00", x, core::FormatSettings::ruRU());
        };
        packed.push_back(
            {t.name, money(t.amount), money(t.beforeSum), money(t.discount), money(t.afterSum)});
    }
    if (!packed.empty()) {
        usedLines_[std::size_t(kLastServiceLine - kFirstServiceLine)] = true;
        for (std::size_t c = 0; c < 5; ++c) {
            std::string text;
            for (const auto& p : packed) text += (text.empty() ? "" : "\n") + p[c];
            cell(kLastServiceLine, char('E' + c), V(text));
        }
    }
    // The totals of the first group, in figures and words.
    const auto& [firstGroup, g] = *groups.begin();
    (void)firstGroup;
    cell(45, 'G', V(g.beforeSum));
    cell(45, 'H', V(g.discount));
    cell(45, 'I', V(g.afterSum));
    const std::pair<double, int> totals[] = {
        {g.afterSum, 47}, {g.afterVat, 49}, {g.fee, 52}, {g.feeVat, 54}};
    // Each figure stands in column G of its row and its words in column B of the row below: the
    // fee in row 52, its words in row 53.
    for (const auto& [value, row] : totals) {
        cell(row, 'G', V(value));
        cell(row + 1, 'B', V(signedWords(value)));
    }
    cell(63, 'D', V(lines_.front().firmName));
}

// These are template addresses and must move together with the rows fillTable writes to: the
// service lines, their totals in row 45 and the figures in rows 47 to 54.
void TEXLPOSAgentRep::layout() {
    SetNumberFormat("F16", "F29:F44", 1);
    SetNumberFormat("G16:L18", "G29:I45", 3);
    SetNumberFormat("I20:I22", "G47:G54", 3);
}

void TEXLPOSAgentRep::EXLReportSetCellValue(reportengine::TEXLReport& sender,
                                            reportengine::TEXLReportBand& band, int rowInTemplate,
                                            int rowInReport, int columnInReport,
                                            core::Variant& value) {
    // The base class sets its value first, so that a summary cell noted by fillTable replaces it;
    // cells without an entry keep what the base gave.
    TEXLBasePOSOCRepDM::EXLReportSetCellValue(sender, band, rowInTemplate, rowInReport,
                                              columnInReport, value);
    if (band.BandType() != reportengine::TEXLReportBandType::Summary) return;
    for (const auto& [at, v] : summary_)
        if (at.first == rowInTemplate && at.second == columnInReport) value = v;
}

void TEXLPOSAgentRep::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                                 int column, sheet::Worksheet& report, const std::string& value) {
    const bool serviceLine =
        rowInTemplate >= kFirstServiceLine && rowInTemplate <= kLastServiceLine;
    // The last service line is left out because its cell may hold several names. The check for an
    // empty value keeps blank cells from matching when no service 1 was met.
    if (isColumn(column, 'E') &&
        (rowInTemplate == 16 || (serviceLine && rowInTemplate < kLastServiceLine)) &&
        !value.empty() && value == BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("F" + std::to_string(rowInReport)),
                               GetCostFormat());
    // Service lines that got no service are hidden by a zero height. Testing for column E makes
    // this happen once per row, and serviceLine, tested first, keeps the index within usedLines_.
    if (serviceLine && isColumn(column, 'E') &&
        !usedLines_[std::size_t(rowInTemplate - kFirstServiceLine)])
        report.setRowHeight(rowInReport, 0);
    // The row grows with the number of services packed into it: three need three times the height.
    // Column A is tested so that the height is multiplied only once.
    if (rowInTemplate == kLastServiceLine && isColumn(column, 'A') && PackedServiceCount > 1)
        report.setRowHeight(rowInReport, report.rowHeight(rowInReport) * PackedServiceCount);
}

}  // namespace outletbook
