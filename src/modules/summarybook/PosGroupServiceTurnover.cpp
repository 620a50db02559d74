/*
 * Builds the turnover of clients by group of points of sale and service, on request also by card,
 * point of sale and price. For a client and a group, PrepareQuery fills one of four procedures and
 * AfterQuery appends its rows to DS, also summing them in ds2_ when report-wide totals are wanted.
 * Later outServiceTotals fills the blocks of a group and of a client; with point-of-sale detail
 * the client's table gathers from its groups' places, so these must come first. The report-wide
 * block is inserted after the build. A Layout holds the addresses in the template.
 */
#include "PosGroupServiceTurnover.h"

#include "ReportOptions.h"

#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace summarybook {

namespace {

constexpr int kGroupServiceBlockRows = 4;  // of the group's and the client's turnover by service

// The range of `footer` ("A19:N25") without its last `rows` rows.
std::string shortened(const std::string& footer, int rows) {
    // For "A19:N25" and 4 the last non-digit is the N at index 4, so "A19:N" is kept and 25 - 4
    // gives "A19:N21". The text must end in a row number, as std::stoi throws without digits.
    const std::size_t digits = footer.find_last_not_of("0123456789") + 1;
    return footer.substr(0, digits) + std::to_string(std::stoi(footer.substr(digits)) - rows);
}

}  // namespace

TEXLComPosGrpUslReportDM::TEXLComPosGrpUslReportDM(QObject* owner, db::Session* session,
                                                   std::string schema, data::DataSet* list,
                                                   std::string moduleFolder)
    : TEXLComPosGrpReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetGrpPosPriceBalance_(session, &Components(), "ospGetGrpPosPriceBalance"),
      ocpGetGrpPosCardPriceBalance_(session, &Components(), "ocpGetGrpPosCardPriceBalance"),
      groupTotalsProc_(session, &Components(), "OutSrvTotalGrPos"),
      cardGroupTotalsProc_(session, &Components(), "OutSrvTotalCrdGrPos") {
    setObjectName("TEXLComPosGrpUslReportDM");
    ospGetGrpPosPriceBalance_.setProcName("XXX.BALANCEPACK.GET_GRPOS_PRICE_BALANSE");
    ocpGetGrpPosCardPriceBalance_.setProcName("XXX.BALANCEPACK.GET_GRPOS_CARD_PRICE_BALANCE");
    groupTotalsProc_.setProcName("XXX.BALANCEPACK.GET_GRPOS_SRV_BLNS");
    cardGroupTotalsProc_.setProcName("XXX.BALANCEPACK.GET_CRD_GRPOS_SRV_BLNS");
    // Drops the fields defined by the parent's constructor, since this report's rows have a set of
    // their own; AfterQuery appends its 17 values in the order given here.
    DS().clearFieldDefs();
    addFields(DS(),
              {id(), name(120), number("ID_GROUP"), text("GROUP_NAME", 120), text("FIRM_NAME", 120),
               text("FIRM_INN", 20), text("GRAF_NUM", 40), text("POS_FULL_NAME", 100),
               text("POS_ADDRESS", 100), number("ID_SERVICE"), text("SERVICE", 200),
               number("AMOUNT"), number("BEFORE_SUMPRICE"), number("DISCONT"),
               number("AFTER_SUMPRICE"), number("BEFORE_PRICE"), number("PRICE")});
    // Both tables have one shape because a group's rows are also summed into the client's. The
    // discount field is DISCOUNT here but DISCONT in DS and ds2_, so code that moves values
    // between them must map the names.
    for (auto [table, name] : {std::pair{&dsGroupTotals_, "DS_SrvTotalGrPos"},
                               std::pair{&dsSrvTotalOfClnt_, "DS_SrvTotalOfClnt"}}) {
        table->setName(name);
        addFields(*table,
                  {number("ID_SERVICE"), text("SERVICE", 200), number("AMOUNT"),
                   number("BEFORE_SUMPRICE"), number("DISCOUNT"), number("AFTER_SUMPRICE")});
    }
    ds2_.setName("DS_2");
    addFields(ds2_, {integer("ID_SERVICE"), text("SERVICE", 200), number("AMOUNT"),
                     number("BEFORE_SUMPRICE"), number("DISCONT"), number("SUMPRICE")});
    SetPriceDetail(false);
}

TEXLComPosGrpUslReportDM::TEXLComPosGrpUslReportDM(QObject* owner, db::Session* session,
                                                   std::string schema, data::DataSet* list,
                                                   std::string moduleFolder, const Layout& layout)
    : TEXLComPosGrpUslReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)) {
    // The constructor delegated to has already chosen the plain sheet, so SetPriceDetail runs
    // again to take over this layout's names and ranges. Just the address is kept: the layout must
    // outlive the report.
    ownLayout_ = &layout;
    SetPriceDetail(true);
}

TEXLComPosGrpUslReportDM::~TEXLComPosGrpUslReportDM() = default;

// "ComPosGrpUslPOS" and "ComPosGrpUslPricePOS": the models of the group's, the client's and the
// report's turnover by service in rows 25, 34 and 43 (the report's block from 40, the summary
// ending in 51), the flag cell in M of the rows (their formats are the report's own).
const TEXLComPosGrpUslReportDM::Layout& TEXLComPosGrpUslReportDM::sheetLayout() const {
    // The two differ in the columns of the quantity, the point of sale and the models.
    auto make = [](const char* sheet, const char* group, const char* client, const char* amount,
                   const char* pos) {
        return Layout{sheet, group, client, "A19:N25", "A28:N34", 40,  43,
                      51,    "A:K", amount, 13,        {},        pos, {}};
    };
    // Static, because the method returns a reference. A layout given at construction wins over the
    // price detail flag.
    static const Layout kPlain = make("ComPosGrpUslPOS", "F25:J25", "F34:J34", "G", "E");
    static const Layout kPrice = make("ComPosGrpUslPricePOS", "E25:K25", "E34:K34", "F", "D");
    return ownLayout_ ? *ownLayout_ : priceDetail_ ? kPrice : kPlain;
}

void TEXLComPosGrpUslReportDM::SetPriceDetail(bool value) {
    // With a layout of its own the report cannot leave price detail: false is turned into true,
    // which also keeps GetWorkQuery on the price procedures. The ranges are copied because
    // outServiceTotals tells the places apart by comparing their text.
    priceDetail_ = value || ownLayout_;
    const Layout& l = sheetLayout();
    exlrptMain.TemplSheet = l.sheet;
    groupTotalsRange_ = l.groupTotalsRange;
    clientTotalsRange_ = l.clientTotalsRange;
    amountColumn_ = l.amountColumn;
}

void TEXLComPosGrpUslReportDM::InitDataModule() {
    TEXLComPosGrpReportDM::InitDataModule();
    // Repeated after the base's call, so that this report's sheet name and ranges are the ones
    // that stand.
    SetPriceDetail(priceDetail_);
    for (data::MemTable* table : {&dsGroupTotals_, &dsSrvTotalOfClnt_, &ds2_}) {
        RegisterDataSet(table->name(), table);
        table->open();
    }
    ds2_.setIndexFieldNames("SERVICE");
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet& report, const std::string& value) {
        // The test for column 1 makes the hiding happen once per row; in the plain layout it
        // covers template rows 40 to 43.
        const Layout& l = sheetLayout();
        // Without the report's turnover by service its rows are hidden.
        if (columnInReport == 1 && rowInTemplate >= l.reportTotalsFirst &&
            rowInTemplate <= l.reportTotalsRow && (!TotalByServices || ds2_.isEmpty()))
            report.setRowHeight(rowInReport, 0);
        if (columnInReport != l.flagColumn) return;
        const std::string bandName = band.GetDisplayName();
        if (bandName != "MasterData" &&
            std::none_of(l.flaggedFooters.begin(), l.flaggedFooters.end(),
                         [&](int footer) { return bandName == GetGroupFooterName(footer); }))
            return;
        // The format goes to the quantity cell, not to the flag cell: in report row 57 of the
        // plain sheet a "1" gives G57 kind 3, another value kind 1.
        SetNumberFormat(amountColumn_ + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
    };
}

void TEXLComPosGrpUslReportDM::InitResFields() {
    // Calls the common base directly, past the parent class, so anything the parent does in this
    // method is skipped; PrepareQuery and the two build handlers below do the same.
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E82, 0);
}

// The places of the group's and the client's turnover by service, filled once the sheet is built.
void TEXLComPosGrpUslReportDM::PrepareReport() {
    // Closing and reopening empties the tables, so a second run does not add to the sums of the
    // first.
    ds2_.close();
    ds2_.open();
    dsSrvTotalOfClnt_.close();
    dsSrvTotalOfClnt_.open();
    TEXLComPosGrpReportDM::PrepareReport();
    serviceTotals_ = std::make_unique<reportengine::TEXLTotalOrderList>(this);
    serviceTotals_->OutTotalEvent = [this](reportengine::TEXLTotalOrderList& sender,
                                           const std::string& templRange, const std::string& place,
                                           int& count) {
        outServiceTotals(sender, templRange, place, count);
    };
    if (PosDetail) serviceTotals_->AddInserting(groupTotalsRange_, &dsGroupTotals_);
    if (ClientTotalServices) serviceTotals_->AddInserting(clientTotalsRange_, &dsSrvTotalOfClnt_);
    const bool active = ClientTotalServices || PosDetail;
    serviceTotals_->SetActive(active);
    // Says where a client's totals come from. With point-of-sale detail the groups' places already
    // add them up; with client totals alone there are no such places, so outServiceTotals sums the
    // client's rows in DS. Using both would count the turnover twice.
    clientTotalsFromRows_ = active && !PosDetail;
}

db::Component* TEXLComPosGrpUslReportDM::GetWorkQuery() {
    if (CardDetail)
        return priceDetail_ ? &ocpGetGrpPosCardPriceBalance_ : &ospGetClientGrpPosCardBalance_;
    return priceDetail_ ? &ospGetGrpPosPriceBalance_ : &ospGetClientGrpPosBalance_;
}

void TEXLComPosGrpUslReportDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc& proc = *GetspProc();
    auto set = [&](const char* name, std::int64_t value) {
        proc.param(name).value = core::Variant(value);
    };
    set("P_SEPARATE_ZQK_TRN", UseGoodsTrn ? 1 : 0);
    set("PID_GROUP", integerValue(posGroupIds_.at(currentGroupIndex_)));
    if (!priceDetail_) set(CardDetail ? "P_GRPCARDSERV" : "P_GRPSERV", 1);
    set("P_POSDETAIL", PosDetail ? 1 : 0);
}

void TEXLComPosGrpUslReportDM::AfterQuery(core::TDBItem* item) {
    db::StoredProc& proc = *GetspProc();
    const core::Variant group = proc.param("PID_GROUP").value;
    const core::Variant groupName = currentGroupCaption();
    const core::TDBItem::Key& k = item->key();
    const db::RowSet& rows = cursor();
    // The cursor's columns differ with the procedure that ran, so they are tested once before the
    // loop; a missing card number becomes an empty text and missing prices become 0.
    const bool hasCard = rows.hasColumn("GRAF_NUM");
    const bool hasPrice = rows.hasColumn("PRICE");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* name) { return rows.value(r, name); };
        auto pos = [&](const char* name) { return PosDetail ? value(name) : core::Variant(); };
        const core::Variant zero(0.0);
        DS().appendRecord(
            {k.at(0), k.at(1), group, groupName, proc.param("PFIRM_NAME").value,
             proc.param("PFIRM_INN").value,
             hasCard ? core::Variant(value("GRAF_NUM").toString()) : core::Variant(std::string()),
             pos("POS_FULL_NAME"), pos("POS_ADDRESS"), value("ID_SERVICE"), value("SERVICE"),
             value("AMOUNT"), value("BEFORE_SUMPRICE"), value("DISCONT"), value("AFTER_SUMPRICE"),
             hasPrice ? value("BEFORE_PRICE") : zero, hasPrice ? value("PRICE") : zero});
        if (!TotalByServices) continue;
        // The order must follow the field names in the update below and the columns of ds2_, where
        // AFTER_SUMPRICE is stored as SUMPRICE.
        const double sums[] = {numberOf(value("AMOUNT")), numberOf(value("BEFORE_SUMPRICE")),
                               numberOf(value("DISCONT")), numberOf(value("AFTER_SUMPRICE"))};
        // Lines are matched by the service's name, so the sum runs over clients, cards and groups:
        // 10 units in one group and 5 in another become one line of 15, with the ID_SERVICE of the
        // first row met.
        if (ds2_.locate("SERVICE", {value("SERVICE")})) {
            ds2_.edit();
            const char* fields[] = {"AMOUNT", "BEFORE_SUMPRICE", "DISCONT", "SUMPRICE"};
            for (std::size_t f = 0; f < 4; ++f) {
                data::Field& field = ds2_.fieldByName(fields[f]);
                field.setValue(core::Variant(field.asFloat() + sums[f]));
            }
            ds2_.post();
        } else {
            ds2_.appendRecord({core::Variant(value("ID_SERVICE").toInt64()), value("SERVICE"),
                               core::Variant(sums[0]), core::Variant(sums[1]),
                               core::Variant(sums[2]), core::Variant(sums[3])});
        }
    }
    // Brings the rows of a client, then of a card, then of a group together, whatever order the
    // queries ran in.
    DS().setIndexFieldNames("ID;GRAF_NUM;ID_GROUP");
}

void TEXLComPosGrpUslReportDM::addToClientTotals(const core::Variant& id, const core::Variant& name,
                                                 const std::vector<double>& sums) {
    data::MemTable& t = dsSrvTotalOfClnt_;
    const char* fields[] = {"AMOUNT", "BEFORE_SUMPRICE", "DISCOUNT", "AFTER_SUMPRICE"};
    // The same merge by name as for ds2_, but for one client. `sums` must hold four values in the
    // order of `fields`.
    if (t.locate("SERVICE", {name})) {
        t.edit();
        for (std::size_t f = 0; f < 4; ++f) {
            data::Field& field = t.fieldByName(fields[f]);
            field.setValue(core::Variant(field.asFloat() + sums[f]));
        }
        t.post();
    } else {
        t.appendRecord({id, name, core::Variant(sums[0]), core::Variant(sums[1]),
                        core::Variant(sums[2]), core::Variant(sums[3])});
    }
}

// A group's place: its turnover by service, also added to its client's; a client's place: its
// turnover by service (summed from its rows without point-of-sale detail), then emptied for the
// next client.
void TEXLComPosGrpUslReportDM::outServiceTotals(reportengine::TEXLTotalOrderList& sender,
                                                const std::string& range, const std::string& place,
                                                int& count) {
    if (range == groupTotalsRange_) {
        dsGroupTotals_.close();
        dsGroupTotals_.open();
        // The values are read in the order of the names, so the client is at the front and the
        // group at the back in both forms, with the card number at index 1 when it is asked for.
        const std::vector<core::Variant> at =
            sender.GetMainDSFieldsValues(CardDetail ? "ID;GRAF_NUM;ID_GROUP" : "ID;ID_GROUP");
        if (!at.empty()) {
            db::StoredProc& proc = CardDetail ? cardGroupTotalsProc_ : groupTotalsProc_;
            proc.param("P_DATE_OF_START").value = core::Variant(DT1());
            proc.param("P_DATE_OF_END").value = core::Variant(DT2());
            proc.param("P_ID_CLIENT").value = at.front();
            proc.param("P_WHO").value = core::Variant(double(ClientKind));
            proc.param("P_ID_GROUP").value = at.back();
            proc.param("P_SEPARATE_ZQK_TRN").value =
                core::Variant(std::int64_t(UseGoodsTrn ? 1 : 0));
            if (CardDetail) proc.param("P_GRAPH_NUM").value = at.at(1);
            proc.execute();
            const db::RowSet& rows = proc.cursor("DATASET");
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const std::vector<double> sums = {
                    numberOf(rows.value(r, "AMOUNT")), numberOf(rows.value(r, "BEFORE_SUMPRICE")),
                    numberOf(rows.value(r, "DISCOUNT")), numberOf(rows.value(r, "AFTER_SUMPRICE"))};
                dsGroupTotals_.appendRecord({rows.value(r, "ID_SERVICE"), rows.value(r, "SERVICE"),
                                             core::Variant(sums[0]), core::Variant(sums[1]),
                                             core::Variant(sums[2]), core::Variant(sums[3])});
                addToClientTotals(rows.value(r, "ID_SERVICE"), rows.value(r, "SERVICE"), sums);
            }
            dsGroupTotals_.first();
        }
    } else if (range == clientTotalsRange_ && clientTotalsFromRows_) {
        // DS can hold rows of several clients, so the scan goes through the whole of it and keeps
        // those with this client's id. Record numbers start at 1. The sums go by position, which
        // carries DISCONT into DISCOUNT.
        const std::vector<core::Variant> at = sender.GetMainDSFieldsValues("ID");
        if (!at.empty())
            for (int r = 0; r < DS().recordCount(); ++r) {
                DS().setRecNo(r + 1);
                if (DS().fieldByName("ID").asFloat() != at.front().toDouble()) continue;
                auto f = [&](const char* name) { return DS().fieldByName(name).asFloat(); };
                addToClientTotals(
                    DS().fieldByName("ID_SERVICE").value(), DS().fieldByName("SERVICE").value(),
                    {f("AMOUNT"), f("BEFORE_SUMPRICE"), f("DISCONT"), f("AFTER_SUMPRICE")});
            }
    }
    dsSrvTotalOfClnt_.first();
    // The block must be written before the client's table is emptied below. Swapped, it would come
    // out blank; without the emptying, a client with 5 units after one with 10 would show 15.
    sender.DefaultOutTotal(range, place, count, false);
    if (range == clientTotalsRange_) {
        dsSrvTotalOfClnt_.close();
        dsSrvTotalOfClnt_.open();
    }
}

void TEXLComPosGrpUslReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    if (ownLayout_) {
        // The entries are applied in list order and some overlap, so a later one wins: I17 gets
        // kind 3 from "I17:M17" and then kind 2.
        for (const auto& [cells, kind] : ownLayout_->formats) SetNumberFormat(cells, {}, kind);
    } else if (priceDetail_) {
        SetNumberFormat("F16;F25;F34;F43", {}, 1);
        SetNumberFormat("G16:K16;H18;J18:K18;H20;J20:K20;G25:K25;H27", {}, 3);
        SetNumberFormat("J27:K27;H29;J29:K29;G34:K34;H38;J38:K38;G43:K43", {}, 3);
        // Must follow the two calls above: G16 and I16 lie inside G16:K16 and would otherwise end
        // with kind 3.
        SetNumberFormat("G16;G25;G34;I16;I25;I34;G43", {}, 2);
    } else {
        SetNumberFormat("G16;G25;G34;F16", {}, 1);
        for (const char* row : {"16", "18", "20", "25", "27", "29", "34", "38", "43"})
            SetNumberFormat(std::string("H") + row + ":J" + row, {}, 3);
    }
    // Hidden by a zero width, as deleting the column would shift the letters used in the layouts.
    if (!PosDetail) setColumnWidth(sender, sheetLayout().posColumn, 0);
}

// Without card detail the card's group goes, without point-of-sale detail the point of sale's
// and the group's turnover by service; without the client's the client's block.
void TEXLComPosGrpUslReportDM::layout() {
    if (!CardDetail && FindBand("GroupHeader2")) DeleteGroup("GroupHeader2");
    if (!PosDetail && FindBand("GroupHeader4")) DeleteGroup("GroupHeader4");
    const Layout& l = sheetLayout();
    // The footer's last four rows include the model row of the block, so cutting them drops it: in
    // the plain sheet the group's A19:N25 becomes A19:N21 and the client's A28:N34 becomes
    // A28:N30.
    if (!PosDetail)
        SetBandRange(GetGroupFooterName(3), shortened(l.groupFooter, kGroupServiceBlockRows));
    if (!ClientTotalServices)
        SetBandRange(GetGroupFooterName(1), shortened(l.clientFooter, kGroupServiceBlockRows));
}

void TEXLComPosGrpUslReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                   sheet::Worksheet& report, int rowCount,
                                                   int colCount) {
    const Layout& l = sheetLayout();
    // The flags have served OnFormatCell by now and must not show in the finished sheet.
    clearColumn(report, sheet::columnName(l.flagColumn));
    if (TotalByServices && !ds2_.isEmpty()) {
        // The number of rows above varies, so the model row is counted back from the end of the
        // sheet: with 200 rows in the plain layout it is 200 + 43 - 51 = 192, and "A:K" becomes
        // "A192:K192".
        const std::string r = std::to_string(rowCount + l.reportTotalsRow - l.summaryLastRow);
        const std::string columns = l.reportTotalsColumns;
        const std::size_t colon = columns.find(':');
        InsertDataSet(ds2_, columns.substr(0, colon) + r + ":" + columns.substr(colon + 1) + r,
                      false);
    }
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// "ComGrpCardTotalPricePOS": the models of the group's, the client's and the report's turnover by
// service in rows 30, 40 and 47 (the report's block from 44, the summary ending in 58), the flag
// cell in O of the rows and of the price's, the service's and the point of sale's footers, the
// quantity in H, the point of sale in E.
const TEXLComPosGrpUslReportDM::Layout& TEXLComGrpTotalPriceDM::priceLayout() {
    // Static, as the base keeps its address. The kind 2 entry stands last because its cells also
    // lie in the kind 3 ranges.
    static const Layout layout{"ComGrpCardTotalPricePOS",
                               "G30:N30",
                               "G40:N40",
                               "A24:N30",
                               "A34:N40",
                               44,
                               47,
                               58,
                               "A:N",
                               "H",
                               15,
                               {4, 5, 6},
                               "E",
                               {{"H17;H19;H21;H30;H40;H47", 1},
                                {"I17:M17;I19:M19;I21:M21;J25;L25:M25;I30:M30;I47:M47", 3},
                                {"J32;L32:M32;J35;L35:M35;I40:M40;J42;L42:M42", 3},
                                {"I17;I19;I30;I40;K17;K19;K30;K40;K47", 2}}};
    return layout;
}

TEXLComGrpTotalPriceDM::TEXLComGrpTotalPriceDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLComPosGrpUslReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                               priceLayout()) {
    // Replaces the name set by the base constructor; the rest of the behaviour follows from the
    // layout.
    setObjectName("TEXLComGrpTotalPriceDM");
}

}  // namespace summarybook
