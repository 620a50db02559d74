#include "CardPurseRemains.h"

#include "AccountingTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace summarybook {

namespace {

// The designed sheet: the service column F (title on row 8, the client's account and cards on
// rows 11 and 12, their sums on rows 15 and 16, the template's formula on row 17), six columns
// of the template after it.
constexpr int kServiceColumn = 6;
constexpr int kColumnsAfter = 6;

std::string purse(std::int64_t id) {
    return "PURSE_" + std::to_string(id);
}
std::string cards(std::int64_t id) {
    return "CARDS_" + std::to_string(id);
}

}  // namespace

TEXLComCardPurseRemainsDM::TEXLComCardPurseRemainsDM(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetLastDateTrn_(session, &Components(), "ospGetLastDateTrn"),
      ospGetClientBalance_(session, &Components(), "ospGetClientBalance"),
      oqActiveServices_(session, &Components(), "oqActiveServices") {
    setObjectName("TEXLComCardPurseRemainsDM");
    ospGetLastDateTrn_.setProcName("XXX.BALANCEPACK.get_last_date_trn");
    ospGetClientBalance_.setProcName("XXX.BALANCEPACK.BALANCE_OF_CLIENT");
    setActiveServicesSql(oqActiveServices_);
    exlrptMain.Title = " ";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TEXLComCardPurseRemainsDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComCardPurseRemains";
    // Not "DateOf": the dictionary's names are found before the dataset's, whatever their case,
    // and the dataset has DATEOF.
    SetDictValue("AsOfDate", "");
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
}

void TEXLComCardPurseRemainsDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x3E06, 0);
}

void TEXLComCardPurseRemainsDM::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

// The active services (in id order) make two balance fields each; the sheet must hold a column
// per service besides the template's own.
void TEXLComCardPurseRemainsDM::PrepareReport() {
    SetDictValue("AsOfDate",
                 core::FormatDateTime("dd.mm.yyyy hh:nn:ss", AsOfDate, exlrptMain.Locale()));
    oqActiveServices_.close();
    oqActiveServices_.open();
    const db::RowSet active = oqActiveServices_.rows();
    oqActiveServices_.close();
    const int count = int(active.size());
    if (count + kServiceColumn - 1 + kColumnsAfter > sheet::kMaxColumns)
        throw core::Error(
            core::ErrorCategory::Input,
            textbank::format(texts::rstrTooManyServiceColumns, {std::to_string(count)}));
    services_.clear();
    rowNumber_ = 1;
    DS().close();
    DS().clearFieldDefs();
    addFields(DS(), {number("NUM"), number("ID"), text("NAME", 100), dateTime("DATEOF")});
    for (std::size_t i = 0; i < active.size(); ++i) {
        Service s{active.value(i, "ID").toInt64(), active.value(i, "NAME").toString()};
        const std::string id = std::to_string(s.id);
        DS().addFieldDef(text(("SERVICE_" + id).c_str(), 10));
        DS().addFieldDef(integer(("ID_SERVICE_" + id).c_str()));
        DS().addFieldDef(number(purse(s.id).c_str()));
        DS().addFieldDef(number(cards(s.id).c_str()));
        SetDictValue("ServiceTitle" + id, s.name);
        services_.push_back(std::move(s));
    }
    TEXLBaseComReportDM::PrepareReport();
}

db::Component* TEXLComCardPurseRemainsDM::GetWorkQuery() {
    return &ospGetLastDateTrn_;
}

void TEXLComCardPurseRemainsDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    ospGetLastDateTrn_.param("P_DATE").value = core::Variant(AsOfDate);
}

double TEXLComCardPurseRemainsDM::serviceBalance(double client, std::int64_t service,
                                                 int balanceType) {
    db::StoredProc& p = ospGetClientBalance_;
    p.param("P_CLIENT_ID").value = core::Variant(client);
    p.param("P_WHO").value = core::Variant(std::int64_t(ClientKind));
    p.param("P_BEGIN_DATE").value = core::Variant(AsOfDate);
    p.param("P_END_DATE").value = core::Variant(AsOfDate);
    p.param("P_SERVICE_ID").value = core::Variant(double(service));
    p.param("P_BALANCE_TYPE").value = core::Variant(std::int64_t(balanceType));
    p.param("P_ONLY_ACCOUNT").value = core::Variant(std::int64_t(0));
    p.param("P_IS_PROCESSING").value = core::Variant(std::int64_t(0));
    p.execute();
    return outNumber(p, "P_AMOUNT_ON_END");
}

// A row per client: its number in the run, the last transaction's date (empty without one),
// and the account's and the cards' balance of every active service.
void TEXLComCardPurseRemainsDM::AfterQuery(core::TDBItem* item) {
    if (services_.empty()) return;
    const double client = item->key().at(0).toDouble();
    std::vector<core::Variant> values = {core::Variant(double(rowNumber_)), core::Variant(client),
                                         item->key().at(1),
                                         ospGetLastDateTrn_.param("RESULT").value};
    for (const Service& s : services_) {
        values.emplace_back(s.name.substr(0, 10));
        values.emplace_back(s.id);
        values.emplace_back(serviceBalance(client, s.id, 1));
        values.emplace_back(serviceBalance(client, s.id, 2));
    }
    DS().appendRecord(values);
    ++rowNumber_;
}

// A column per service from F on, each a copy of the template's F.
void TEXLComCardPurseRemainsDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    sender.CloseTemplateUnsaved = true;
    sheet::Worksheet* t = sender.TemplateSheet();
    const int count = int(services_.size());
    repeatColumn(sender, kServiceColumn, 8, 17, count);
    for (int i = 0; i < count; ++i)
        writeServiceColumn(*t, kServiceColumn + i, services_[std::size_t(i)]);
}

void TEXLComCardPurseRemainsDM::writeServiceColumn(sheet::Worksheet& t, int column,
                                                   const Service& s) {
    const std::string id = std::to_string(s.id);
    t.setText(8, column, "#ServiceTitle" + id);
    t.setText(11, column, "#" + purse(s.id));
    t.setText(12, column, "#" + cards(s.id));
    t.setText(15, column, "#SUM(" + purse(s.id) + ")");
    t.setText(16, column, "#SUM(" + cards(s.id) + ")");
    // Money in the currency format, the other services' units in the amount format.
    const std::string c = ColumnName(column);
    SetNumberFormat(c + "11:" + c + "12", c + "15:" + c + "17", s.id == 1 ? 2 : 1);
}

void TEXLComCardPurseRemainsDM::layout() {
    const std::string x = ColumnName(int(services_.size()) + kServiceColumn - 1 + kColumnsAfter);
    SetBandRange("Title", "A1:" + x + "8");
    SetBandRange("MasterData", "A11:" + x + "12");
    SetBandRange("Summary", "A14:" + x + "23");
}

}  // namespace summarybook
