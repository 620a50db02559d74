/*
 * Builds the contract turnover report from one procedure call per client item. CreateDBItem
 * extends each item's key with the client group, which AfterQuery copies into every record next to
 * the service figures. EXLReportBeforeBuild then adjusts the template and decides from the
 * finished records whether the group level is needed; the layout handler acts on that decision.
 * The display options are applied in the two build hooks and the contract filters in PrepareQuery,
 * so they must be set before the run.
 */
#include "ContractTurnover.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReport.h"

#include "textbank/ComLanguages.h"
#include "textbank/NamedText.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "data/Field.h"

#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

constexpr auto rrstrTypeOfContract =
    texts::report("rrstrTypeOfContract", "Вид договоров", "Contracts");
constexpr auto rrstrContractTypeAll = texts::report("rrstrContractTypeAll", "все", "all");
constexpr auto rrstrContractTypeNoPrp =
    texts::report("rrstrContractTypeNoPrp", "без предоплаты", "without prepayment");
constexpr auto rrstrContractTypePrp =
    texts::report("rrstrContractTypePrp", "с частичной предоплатой", "with partial prepayment");
constexpr auto rrstrContractTypeFullPrp =
    texts::report("rrstrContractTypeFullPrp", "с полной предоплатой", "with full prepayment");

// The key's places of the client group (after the base's six).
constexpr std::size_t kKeyGroup = 6, kKeyGroupName = 7;

}  // namespace

TEXLTurnoverByContract::TEXLTurnoverByContract(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "TurnoverByContract", "BALANCEPACK.GET_TURNOVER_BY_CONTRACT") {
    setObjectName("TEXLTurnoverByContract");
    // AfterQuery fills these by position. The order of sum and quantity is not uniform: OFP_AMOUNT
    // and RLZ_AMOUNT come before their sums, while the SERVED and REST pairs have the sum first. A
    // swap would go unnoticed, as both are Float.
    addFields({{"CLN_ID", F::Integer},
               {"CLN_NAME", F::String, 255},
               {"ID_GROUP", F::Integer},
               {"NAME_GROUP", F::String, 40},
               {"CONTRACT_NUM", F::String, 70},
               {"CONTRACT_GUID", F::String, 32},
               {"CONTRACT_DATE_BEGIN", F::DateTime},
               {"CONTRACT_DATE_END", F::DateTime},
               {"CONTRACT_SUM", F::Float},
               {"CONTRACT_PAYMENT", F::Float},
               {"PAYD_SUMM", F::Float},
               {"ID_SERVICE", F::Float},
               {"SERVICE_NAME", F::String, 53},
               {"OFP_PRICE", F::Float},
               {"OFP_AMOUNT", F::Float},
               {"OFP_SUMM", F::Float},
               {"OFP_SUMM_SERVED", F::Float},
               {"OFP_AMOUNT_SERVED", F::Float},
               {"OFP_SUMM_REST", F::Float},
               {"OFP_AMOUNT_REST", F::Float},
               {"RLZ_AMOUNT", F::Float},
               {"RLZ_SUMM", F::Float},
               {"ALARM_DAY", F::Float},
               {"ALARM_WEEK", F::Float},
               {"ALARM_MONTH", F::Float},
               {"NOT_PAYMENT", F::Float}});
}

std::string TEXLTurnoverByContract::typeOfContracts(int prepaymentType) {
    static const textbank::NamedText* const kinds[] = {
        &rrstrContractTypeAll, &rrstrContractTypeNoPrp, &rrstrContractTypePrp,
        &rrstrContractTypeFullPrp};
    // The range test guards the table lookup. Kind 2 reads the third entry and gives "Вид
    // договоров: с частичной предоплатой" in Russian.
    const std::string kind = prepaymentType >= 0 && prepaymentType <= 3
                                 ? textbank::text(*kinds[prepaymentType])
                                 : std::string();
    return textbank::text(rrstrTypeOfContract) + ": " + kind;
}

void TEXLTurnoverByContract::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Clients without a group: no group level.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        // Relies on EXLReportBeforeBuild having set the flag for the current records before the
        // layout event comes.
        if (withoutGroups_) DeleteGroup("GroupHeader1");
    };
}

void TEXLTurnoverByContract::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The groups are OR-ed in, so those chosen by the base stay.
    SetResGroups(ResGroups() | 0x1D8Cu, 0);
}

// Takes a copy of the base item's key, appends the group and its name, and makes a new item with
// the same name and caption. The two must be appended in this order, and the base's key must hold
// exactly six elements, because AfterQuery reads places 6 and 7. The group comes from the current
// record of the list, so the list has to stand on the client being made into an item.
std::unique_ptr<core::TDBItem> TEXLTurnoverByContract::CreateDBItem(data::DataSet* master,
                                                                    data::DataSet* list) {
    std::unique_ptr<core::TDBItem> base = TEXLAmountReport::CreateDBItem(master, list);
    core::TDBItem::Key key = base->key();
    const std::int64_t group = list->fieldByName("id_group").asInteger();
    const std::string groupName = list->fieldByName("name_group").asString();
    key.emplace_back(group);
    key.emplace_back(groupName);
    return std::make_unique<core::TDBItem>(std::move(key), base->name(), base->GetCaption());
}

void TEXLTurnoverByContract::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("PPREPAYMENT").value = V(double(PrepaymentType));
    proc_.param("PWITHOUT_TRN").value = V(double(WithoutTrn ? 1 : 0));
}

void TEXLTurnoverByContract::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_DATASET");
    std::string previous;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        auto num = [&](const char* name) { return V(numberOrZero(v(name))); };
        const std::string guid = v("CONTRACT_GUID").toString();
        // A contract's sums on its first service line only.
        const bool first = guid != previous;
        auto once = [&](const char* name) { return first ? num(name) : V(0.0); };
        DS().appendRecord({idOf(item),
                           captionOf(item),
                           item->key().at(kKeyGroup),
                           item->key().at(kKeyGroupName),
                           V(v("CONTRACT_NUM").toString()),
                           V(guid),
                           v("CONTRACT_DATE_BEGIN"),
                           v("CONTRACT_DATE_END"),
                           once("CONTRACT_SUM"),
                           once("CONTRACT_PAYMENT"),
                           once("PAYD_SUMM"),
                           num("ID_SERVICE"),
                           V(v("SERVICE_NAME").toString()),
                           num("OFP_PRICE"),
                           num("OFP_AMOUNT"),
                           num("OFP_SUMM"),
                           num("OFP_SUMM_SERVED"),
                           num("OFP_AMOUNT_SERVED"),
                           num("OFP_SUMM_REST"),
                           num("OFP_AMOUNT_REST"),
                           num("RLZ_AMOUNT"),
                           num("RLZ_SUMM"),
                           num("ALARM_DAY"),
                           num("ALARM_WEEK"),
                           num("ALARM_MONTH"),
                           once("NOT_PAYMENT")});
        previous = guid;
    }
}

void TEXLTurnoverByContract::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // These addresses belong to the template sheet, not to the built report. Moving a row or
    // column in the template means changing them here and in the list of cleared cells below.
    SetNumberFormat("G11:I11;G15:I15;G17:I17", {}, 3);
    SetNumberFormat("K13", {}, 2);
    SetNumberFormat("L13;L15;L17;N13;N15;N17;P13;P15;P17;R13;R15;R17;T13;U13;V13", {}, 1);
    SetNumberFormat("M13;M15;M17;O13;O15;O17;Q13;Q15;Q17;S13;S15;S17", {}, 3);
    // Only the contents go, so the cells of rows 15 and 17 keep their borders and formats; row 13
    // keeps its quantities.
    if (!ShowAmountTotals)
        for (const char* cell : {"L15", "N15", "P15", "R15", "L17", "N17", "P17", "R17"})
            sender.TemplateSheet()->clearContents(sheet::Range::parse(cell));
    data::DataSet& ds = DS();
    // The first record decides for the whole report: an ID_GROUP of 0 there removes the group
    // level for every client. Filling the set may have left it on another record, hence the move
    // to the first. An empty set keeps the level, and its fields are not read.
    ds.first();
    withoutGroups_ = !ds.isEmpty() && ds.fieldByName("ID_GROUP").asInteger() == 0;
    SetDictValue("TypeOfContracts", typeOfContracts(PrepaymentType));
}

void TEXLTurnoverByContract::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                 sheet::Worksheet& report, int rowCount,
                                                 int colCount) {
    // Columns get a width of 0 and are not deleted, so the ones to their right keep their letters.
    // That is why hiding G to I (7 to 9) does not disturb the later call for P and Q.
    auto hide = [&](const char* from, const char* to) {
        for (int c = sheet::columnNumber(from); c <= sheet::columnNumber(to); ++c)
            report.setColumnWidth(c, 0);
    };
    if (!ShowContractPay) hide("G", "I");
    if (!ShowContractTotal) hide("P", "Q");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
