/*
 * Adds up service quantities over the marked clients in DS and prints them by tariff kind and
 * tariff. AfterQuery takes the cursor of one client at a time and either adds to a row already
 * there or appends a new one. EXLReportBeforeBuild then sorts DS and, with ShowTotals on, fills
 * dsTotal_ and links it to DS as a detail table. During the build OnFormatCell notes the rows to
 * drop in rowsToDelete_, and EXLReportAfterBuild removes them. InitDataModule has to run before
 * each report, as it resets the row counter and that list.
 */
#include "TurnoverByTariffs.h"

#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "textbank/ComLanguages.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace summarybook {

namespace {

// Counted in the template, not in the report, so it has to change when rows are put in above that
// heading on the sheet.
constexpr int kKindHeadingRow = 9;  // the template row of the tariff kind's heading
constexpr int kFlagColumn = 7;      // G: the master row's service id

bool sameText(const core::Variant& a, const core::Variant& b) {
    return a.toString() == b.toString();
}

}  // namespace

TEXLTurnoverByTariffs::TEXLTurnoverByTariffs(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospTurnoverByTariffs_(session, &Components(), "ospTurnoverByTariffs"),
      ospGetServiceType_(session, &Components(), "ospGetServiceType") {
    setObjectName("TEXLTurnoverByTariffs");
    ospTurnoverByTariffs_.setProcName("XXX.BALANCEPACK.GET_TURNOVER_BY_TARIFFS");
    ospGetServiceType_.setProcName("XXX.BALANCEPACK.GET_SERVICE_TYPE");
    // AfterQuery fills these fields by position, so this order and that of its appendRecord must
    // stay the same; sumTotals depends on the list of dsTotal_ in the same way.
    addFields(DS(),
              {number("ID"), text("Name", 100), integer("TariffTypeID"), text("TariffType", 255),
               text("TariffName", 255), integer("ServiceTypeID"), text("ServiceType", 255),
               integer("ServiceID"), text("Service", 20), number("Amount")});
    dsTotal_.setName("DSTotal");
    addFields(dsTotal_, {integer("TariffTypeID"), text("TariffType", 255), text("TariffName", 255),
                         integer("ServiceTypeID"), text("ServiceType", 255), number("AmountTotal"),
                         integer("DSID")});
    exlrptMain.Title = " ";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TEXLTurnoverByTariffs::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "TurnoverByTariffs";
    exlrptMain.RegisterDataSet("DSTotal", &dsTotal_);
    // An earlier run may have left this table as a detail of DS. The link is dropped first, as
    // sumTotals has to find every total row, not just those of the current DS row.
    dsTotal_.setMasterSource(nullptr, {}, {});
    dsTotal_.close();
    dsTotal_.open();
    rowCounter_ = -1;
    rowsToDelete_.clear();
    // ShowTotals is read when the layout is made, so it may still change after InitDataModule.
    // Without totals dsTotal_ is neither filled nor linked, and the bands that print it are taken
    // out.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        if (ShowTotals) return;
        for (const char* band : {"DetailHeader", "DetailData"})
            if (FindBand(band)) DeleteBand(band);
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet&, const std::string& value) {
        // The two rows after the terminal tariffs' heading go (after the build, last first).
        std::string terminal = "Тарифы терминалов";
        // The same number goes in twice because rows move up after a deletion: with the heading in
        // row 30 the list gets 31 and 31, the first removal takes row 31 and the second the former
        // row 32.
        if (rowInTemplate == kKindHeadingRow && columnInReport == 2 &&
            value == textbank::TranslateAplText(terminal))
            rowsToDelete_.insert(rowsToDelete_.end(), {rowInReport + 1, rowInReport + 1});
        if (columnInReport == kFlagColumn)
            formatRowByFlag(band, rowInReport, columnInReport, value, "G", {"MasterData"}, {"E"});
    };
}

void TEXLTurnoverByTariffs::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1C00, 0);
}

db::Component* TEXLTurnoverByTariffs::GetWorkQuery() {
    return &ospTurnoverByTariffs_;
}

void TEXLTurnoverByTariffs::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    // The procedure takes the switches as numbers: 1 counts the tariff kind, 0 leaves it out.
    auto flag = [](bool on) { return core::Variant(on ? 1.0 : 0.0); };
    ospTurnoverByTariffs_.param("PCLIENT_TARIFFS").value = flag(ClientTariffs);
    ospTurnoverByTariffs_.param("PCLIENT_PRICE_TARIFFS").value = flag(ClientPriceTariffs);
    ospTurnoverByTariffs_.param("PCOMPENSATION_TARIFFS").value = flag(CompensationTariffs);
    ospTurnoverByTariffs_.param("PTERMINAL_TARIFFS").value = flag(TerminalTariffs);
}

std::pair<core::Variant, core::Variant> TEXLTurnoverByTariffs::ReadServiceType(
    std::int64_t serviceId) {
    // One call gives both results, the id in PSERVICE_TYPE_ID and the name in RESULT; the next
    // call replaces them, so they are handed back by value.
    ospGetServiceType_.param("PID_SERVICE").value = core::Variant(double(serviceId));
    ospGetServiceType_.execute();
    return {ospGetServiceType_.param("PSERVICE_TYPE_ID").value,
            ospGetServiceType_.param("RESULT").value};
}

// Rows of every client with the same tariff kind, tariff and service make one, which keeps the
// name of the first client that had it. The service is compared as it is kept (its first 20
// characters), so a long name sums like a short one.
void TEXLTurnoverByTariffs::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = ospTurnoverByTariffs_.cursor("P_DATASET");
    data::MemTable& ds = DS();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const core::Variant kind = rows.value(r, "INCLUDE_TARIFF");
        const core::Variant tariff = rows.value(r, "TARIFF_NAME");
        const core::Variant service(
            QString::fromStdString(rows.value(r, "SERVICE").toString()).left(20).toStdString());
        const double amount = rows.value(r, "AMOUNT").toDouble();
        // Two clients with 10.5 and 4 of one service under the same tariff end as a single row of
        // 14.5; its ID and service type stay as first stored.
        if (ds.locate("TariffType;TariffName;Service", {kind, tariff, service})) {
            ds.edit();
            ds.fieldByName("Amount").setValue(
                core::Variant(ds.fieldByName("Amount").asFloat() + amount));
            ds.post();
            continue;
        }
        // Moves for new rows only, so the IDs run 0, 1, 2 without gaps over all clients. The
        // service type is also looked up just once per kept row.
        ++rowCounter_;
        const std::int64_t serviceId = rows.value(r, "ID_SERVICE").toInt64();
        const auto [typeId, typeName] = ReadServiceType(serviceId);
        ds.appendRecord({core::Variant(double(rowCounter_)), item->key().at(1),
                         core::Variant(rows.value(r, "INCLUDE_TARIFF_ID").toInt64()), kind, tariff,
                         typeId.isNull() ? typeId : core::Variant(typeId.toInt64()), typeName,
                         core::Variant(serviceId), service, core::Variant(amount)});
    }
}

// Per tariff and service type the quantity of its services; every total row of a tariff carries
// the ID of the tariff's last row (DS walked in its order), so the detail bands print the
// totals once, after the tariff's last service.
void TEXLTurnoverByTariffs::sumTotals() {
    data::MemTable& ds = DS();
    data::MemTable& t = dsTotal_;
    auto field = [&](const char* name) { return ds.fieldByName(name).value(); };
    for (ds.first(); !ds.eof(); ds.next()) {
        if (t.locate("TariffTypeID;TariffName;ServiceTypeID",
                     {field("TariffTypeID"), field("TariffName"), field("ServiceTypeID")})) {
            t.edit();
            t.fieldByName("AmountTotal")
                .setValue(core::Variant(t.fieldByName("AmountTotal").asFloat() +
                                        ds.fieldByName("Amount").asFloat()));
            t.post();
        } else {
            t.appendRecord({field("TariffTypeID"), field("TariffType"), field("TariffName"),
                            field("ServiceTypeID"), field("ServiceType"), field("Amount"),
                            core::Variant(std::int64_t(-1))});
        }
        // Each service of the tariff overwrites DSID in all of the tariff's total rows, so the
        // last one walked wins: with IDs 4, 7 and 0 in index order the totals end with 0, not with
        // the highest ID. The -1 of a row just appended is replaced here at once.
        for (t.first(); !t.eof(); t.next())
            if (sameText(t.fieldByName("TariffType").value(), field("TariffType")) &&
                sameText(t.fieldByName("TariffName").value(), field("TariffName"))) {
                t.edit();
                t.fieldByName("DSID").setValue(
                    core::Variant(std::int64_t(std::llround(ds.fieldByName("ID").asFloat()))));
                t.post();
            }
    }
}

void TEXLTurnoverByTariffs::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("E17", {}, 3);
    // Set before sumTotals, which takes the last row in this order as the end of the tariff; the
    // report needs the same order for its groups.
    DS().setIndexFieldNames("TariffTypeID;TariffName;ServiceTypeID;ServiceID");
    if (!ShowTotals) return;
    sumTotals();
    dsTotal_.addIndex({"DSTotalIndex", "TariffTypeID;TariffName;DSID;ServiceTypeID"});
    dsTotal_.setIndexName("DSTotalIndex");
    // ID is matched with DSID, so just the last row of a tariff finds total rows, and
    // ServiceTypeID, last in the index, orders them. The link waits until the summing is done.
    dsTotal_.setMasterSource(&DS(), "TariffTypeID;TariffName;ID", "TariffTypeID;TariffName;DSID");
    // sumTotals has left DS at its end.
    DS().first();
}

void TEXLTurnoverByTariffs::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    // The service ids in G have done their work once the cells are formatted.
    clearColumn(report, "G");
    std::sort(rowsToDelete_.begin(), rowsToDelete_.end());
    // A deletion shifts the rows below it, so going upwards keeps the remaining numbers right.
    for (auto r = rowsToDelete_.rbegin(); r != rowsToDelete_.rend(); ++r) DeleteRow(*r);
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
