/*
 * Builds a sheet of card balances with three rows per client (opening, served, closing) and a
 * column for each active service. PrepareReport reads the services and shapes the dataset from
 * them, AfterQuery calls the procedure for each service and appends the rows, and
 * EXLReportBeforeBuild widens the template to match. The list services_ links these steps: its
 * order fixes the columns, and its totals grow from client to client until they are printed.
 * PrepareReport must therefore run before the other two.
 */
#include "CardBalance.h"

#include "AccountingTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <cmath>

namespace summarybook {

namespace {

// The three row kinds: their captions and the routine's figure each shows.
struct Kind {
    textbank::NamedText caption;
    // The name of the procedure's output parameter, read after each call.
    const char* figure;
};
// The order is fixed by position: entry k becomes Type k+1, TypeName and SumType k+1, and total
// row 14+k. The loops below count to a literal 3, so a fourth kind needs changes there as well.
const Kind kKinds[] = {{texts::rrstr_BlncBegin, "IN_BALANCE"},
                       {texts::rrstr_ChooseFromCard, "SERVED_C"},
                       {texts::rrstrOutBlnc, "OUT_BALANCE"}};

// The designed sheet: services from column C, the service's title on row 7, the client's
// figure on row 11, the totals of the three kinds on rows 14 to 16.
constexpr int kFirstServiceColumn = 3;

}  // namespace

TEXLComCardBalanceReportDM::TEXLComCardBalanceReportDM(QObject* owner, db::Session* session,
                                                       std::string schema, data::DataSet* list,
                                                       std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientCardBalance_(session, &Components(), "ospGetClientCardBalance"),
      vService_(session, &Components(), "V_Service") {
    setObjectName("TEXLComCardBalanceReportDM");
    ospGetClientCardBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_CARD_BALANCE");
    vService_.setSql(
        "SELECT v.ID, v.MEASUREMENT, v.NAME FROM &shema.V_SERVICE v WHERE v.ractive > 0\n&ORDER "
        "&FIELD");
    // Together the two macros turn the end of the query into ORDER BY ID, which gives the columns
    // their order.
    vService_.setMacroKeyword("ORDER", "ORDER BY");
    vService_.setMacroIdentifier("FIELD", "ID");
    exlrptMain.Title = " ";
    // The figures are read in AfterQuery, one call per service.
    WorkQueryOptions = 0;
}

void TEXLComCardBalanceReportDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComCardBalance";
    SetDictValue("ClientTitle", "");
    for (int k = 0; k < 3; ++k)
        SetDictValue("TypeName" + std::to_string(k + 1), textbank::text(kKinds[k].caption));
    // The layout is left to a callback because the width of the bands depends on the number of
    // services, known only after PrepareReport.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
}

void TEXLComCardBalanceReportDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E02, 0);
}

// The active services make the dataset's columns, in id order.
void TEXLComCardBalanceReportDM::PrepareReport() {
    // Closing first makes the query run afresh, so services changed since an earlier run are
    // picked up.
    vService_.close();
    vService_.open();
    const db::RowSet active = vService_.rows();
    vService_.close();
    // Also drops the totals kept in the old entries; otherwise a second run would add to the
    // figures of the first.
    services_.clear();
    DS().close();
    DS().clearFieldDefs();
    addFields(DS(), {integer("ID"), text("Name", 255), integer("Type"), text("TypeName", 255)});
    for (std::size_t i = 0; i < active.size(); ++i) {
        Service s;
        s.id = active.value(i, "ID").toInt64();
        s.name = active.value(i, "NAME").toString();
        // Names are made from the service id: service 7 gives the field Serv7 and the title
        // ServiceTitle7. EXLReportBeforeBuild writes the same names into the template behind a #,
        // so both places must agree.
        DS().addFieldDef(number(("Serv" + std::to_string(s.id)).c_str()));
        SetDictValue("ServiceTitle" + std::to_string(s.id), s.name);
        services_.push_back(std::move(s));
    }
    // The base class's part comes last, when the dataset has its full set of columns.
    TEXLBaseComReportDM::PrepareReport();
}

db::Component* TEXLComCardBalanceReportDM::GetWorkQuery() {
    return &ospGetClientCardBalance_;
}

void TEXLComCardBalanceReportDM::AfterQuery(core::TDBItem* item) {
    db::StoredProc& proc = ospGetClientCardBalance_;
    // The procedure answers by service but the dataset wants rows by kind, so all figures are
    // gathered before the first row is written. Two services mean two calls and then three rows
    // with two figures each.
    std::vector<std::array<double, 3>> figures;
    for (Service& s : services_) {
        proc.param("PSERVICE").value = core::Variant(double(s.id));
        proc.execute();
        std::array<double, 3> f{};
        for (int k = 0; k < 3; ++k) {
            const core::Variant v = proc.param(kKinds[k].figure).value;
            // A null figure counts as 0 in the row and in the total.
            f[std::size_t(k)] = v.isNull() ? 0.0 : v.toDouble();
            s.totals[std::size_t(k)] += f[std::size_t(k)];
        }
        figures.push_back(f);
    }
    for (int k = 0; k < 3; ++k) {
        // The values follow the field order set in PrepareReport: id, name, type, caption, then
        // the services in the order of services_.
        std::vector<core::Variant> values = {
            core::Variant(std::int64_t(item->key().at(0).toDouble())), item->key().at(1),
            core::Variant(std::int64_t(k + 1)), core::Variant(textbank::text(kKinds[k].caption))};
        for (const auto& f : figures) values.emplace_back(f[std::size_t(k)]);
        DS().appendRecord(values);
    }
}

// A column per service from C on, in id order; a service whose totals are all 0 is hidden.
void TEXLComCardBalanceReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // Replaces the empty title set in InitDataModule.
    SetDictValue("ClientTitle", textbank::text(ClientKind == PrivatePersons ? textbank::rrstrClient
                                                                            : textbank::rrstrFirm));
    // The template sheet itself is changed below, with new texts, widths and merges, and these
    // must not be saved into the template.
    sender.CloseTemplateUnsaved = true;
    sheet::Worksheet* t = sender.TemplateSheet();
    sheet::Worksheet* r = sender.ReportSheet();
    const int count = int(services_.size());
    repeatColumn(sender, kFirstServiceColumn, 7, 16, count);
    const core::FormatSettings& fs = sender.Locale();
    for (int i = 0; i < count; ++i) {
        const Service& s = services_[std::size_t(i)];
        const int column = kFirstServiceColumn + i;
        const std::string id = std::to_string(s.id);
        t->setText(7, column, "#ServiceTitle" + id);
        t->setText(11, column, "#Serv" + id);
        double size = 0;
        for (int k = 0; k < 3; ++k) {
            const std::string name = "SumType" + std::to_string(k + 1) + "Serv" + id;
            t->setText(14 + k, column, "#" + name);
            SetDictValue(name, core::FloatToStr(s.totals[std::size_t(k)], fs));
            // Absolute values keep opposite signs from cancelling out: totals of 100, 0 and -100
            // add up to 0, yet the size is 200 and the column stays visible.
            size += std::fabs(s.totals[std::size_t(k)]);
        }
        if (size == 0)
            for (sheet::Worksheet* sh : {t, r}) sh->setColumnWidth(column, 0);
        // Money in the cost format, the other services' units in the amount format.
        const std::string c = ColumnName(column);
        SetNumberFormat(c + "11", c + "14:" + c + "16", s.id == 1 ? 3 : 1);
    }
    // The two heading rows are merged anew from column B to the last service column, count + 2:
    // with four services that is B to F.
    for (int row : {4, 5}) {
        t->unmerge(sheet::Range{row, 2, row, count + 2});
        t->merge(sheet::Range{row, 2, row, count + 2});
    }
}

void TEXLComCardBalanceReportDM::layout() {
    // One column beyond the last service: four services end at F, so the bands reach G.
    const std::string x = ColumnName(int(services_.size()) + 3);
    SetBandRange("Title", "A1:" + x + "7");
    SetBandRange("GroupHeader1", "A9:" + x + "10");
    SetBandRange("MasterData", "A11:" + x + "11");
    SetBandRange("Summary", "A13:" + x + "27");
}

}  // namespace summarybook
