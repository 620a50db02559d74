// The operator-card module: one service, the operator-card reports window, with its five rights
// (card groups) and its two reports, the operations of each card at the points of sale and its
// turnover by service.
#include "HolderWindow.h"
#include "OperatorReports.h"

#include "framework/FormCommands.h"
#include "framework/ModuleContext.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/TReportObject.h"

#include "textbank/ComRepResources.h"
#include "textbank/PickerResources.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/Field.h"
#include "db/Package.h"

#include <QTableView>

namespace attendantpass {

namespace {

using textbank::appText;
using textbank::NamedText;
using textbank::TextKind;

// The service's identifier, followed by those of its two reports. Each is used once, in the module
// description at the end, and must stay unique.
constexpr const char* kServiceGuid = "1EB66B61-00E0-4D8D-A29C-11FA18E02966";
constexpr const char* kTrnGuid = "25A303AE-08C0-4BDA-83E0-B7940A864772";
constexpr const char* kServiceTurnoverGuid = "838A3903-9EF7-4C44-962E-699D3E0955F3";

// Each text carries a key, a Russian and an English wording. The grid and group descriptions below
// keep the addresses of these objects, so they have to live as long as the program, which
// constants at namespace level do.
constexpr auto rstrCardsTab = appText("rstrOperatorCardsTab", "Карты", "Cards");
constexpr auto rstrGroupsTab = appText("rstrOperatorGroupsTab", "Группы карт", "Card groups");
constexpr auto rstrNoCards = appText("rstrNoCards", "Нет карт", "No cards");
constexpr auto rstrColCard = appText("rstrColOperatorCard", "Карта", "Card");
constexpr auto rstrColState = appText("rstrColOperatorState", "Состояние", "State");
constexpr auto rstrColHolder = appText("rstrColOperatorHolder", "Держатель", "Holder");
constexpr auto rstrColOwner = appText("rstrColOperatorOwner", "Владелец", "Owner");
constexpr auto rstrColNumber = appText("rstrColOperatorNumber", "№ п/п", "No.");
constexpr auto rstrColGroup = appText("rstrColOperatorGroup", "[№ Группы] Название", "[No.] Name");
constexpr auto rstrColEmail = appText("rstrColOperatorEmail", "Эл. адрес", "E-mail");
constexpr auto rstrAddGrpCard =
    appText("rstrAddGrpCard", "Добавить группу карт", "Add a card group");
constexpr auto rstrChangeGrpCard =
    appText("rstrChangeGrpCard", "Изменить группу карт", "Change the card group");
// The "s" lists the arguments of the text, one letter for each %s in either wording. A change to
// the number of placeholders has to be made in the letters and in both languages.
inline constexpr NamedText rstr_fmtcnf_DelGrpCards{"rstr_fmtcnf_DelGrpCards", TextKind::Application,
                                                   "s", "Удалить группу карт \"%s\"?",
                                                   "Delete the card group \"%s\"?"};
// Two arguments, hence "ss": the card comes first and the group second, and both wordings must
// keep that order.
inline constexpr NamedText rstr_act_DelCard{"rstr_act_DelCard", TextKind::Application, "ss",
                                            "Удалить карту %s из группы \"%s\"?",
                                            "Remove the card %s from the group \"%s\"?"};
inline constexpr NamedText rstr_act_DelAllCardFromGroup{
    "rstr_act_DelAllCardFromGroup", TextKind::Application, "s",
    "Удалить все карты из группы \"%s\"?", "Remove every card from the group \"%s\"?"};

// The operator-card reports window: the operator cards and their groups, each group action
// committed on its own, and the two reports of the marked cards (or of every card of the marked
// groups).
class TFormMain : public cardholders::HolderWindow {
public:
    // The card list goes to the base class as a description of its query, and the body then
    // describes the group tab in the same manner. The descriptions use designated initializers, so
    // their entries must follow the order in which the structure declares its members.
    explicit TFormMain(const framework::FormArgs& args)
        : HolderWindow(args, {1000, 620},
                       {.from = "&SHEMA.V_CARD_OPERATOR V",
                        .columns = {{"GRAFNUM", &rstrColCard},
                                    {"STATE", &rstrColState},
                                    {"OWNER", &rstrColHolder},
                                    {"F_I_O", &rstrColOwner},
                                    {"ID", &rstrColNumber}},
                        .hidden = {"ELNUM", "ID_CLIENT", "CARDTYPE", "DATA_VYDACHI",
                                   "DATA_IZYATIYA", "NEW_CARD"},
                        .orderBy = "ID",
                        .marked = true,
                        .hint = &textbank::rstrOperatorCards,
                        .queryName = "OraQuery1",
                        .markingButtons = true},
                       &rstrCardsTab, &rstrNoCards) {
        setObjectName("TFormMain");
        grid()->setObjectName("DBGrid1");
        FNameFld = "GRAFNUM";
        // CAPTION is put together in the query: a group with the ID 7 and the name "North" shows
        // as "[7] North". The rows are ordered by NAME all the same, so the numbers in brackets
        // need not ascend. ID, NAME and DESCRIPTION are hidden but must stay in the query, because
        // idField, nameField and descriptionField refer to them.
        framework::GroupPageSpec groups{
            .groups = {.from = "(SELECT G.*, '[' || G.ID || '] ' || G.NAME AS CAPTION "
                               "FROM &SHEMA.V_CARD_OPERATOR_GROUP G) V",
                       .columns = {{"CAPTION", &rstrColGroup}},
                       .hidden = {"ID", "NAME", "DESCRIPTION"},
                       .orderBy = "NAME",
                       .marked = true,
                       .hint = &rstrGroupsTab,
                       .queryName = "qCARD_GROUP"},
            .idField = "ID",
            .nameField = "NAME",
            .descriptionField = "DESCRIPTION",
            .members = {.from = "(SELECT I.*, '+' AS RCHECK "
                                "FROM &SHEMA.V_CARD_OPERATOR_GROUP_ITEM I) V",
                        .columns = {{"GRAFNUM", &rstrColCard},
                                    {"OWNER", &rstrColHolder},
                                    {"E_MAIL", &rstrColEmail}},
                        .hidden = {"ID_GROUP", "ID_CARD", "RCHECK"},
                        .orderBy = "GRAFNUM",
                        .hint = &textbank::rstrOperatorCards,
                        .queryName = "qCARD_GROUP_ITEM"},
            .memberGroupField = "ID_GROUP",
            .memberNameField = "GRAFNUM",
            .addCaption = &rstrAddGrpCard,
            .changeCaption = &rstrChangeGrpCard,
            .deleteQuestion = &rstr_fmtcnf_DelGrpCards,
            .removeQuestion = &rstr_act_DelCard,
            .removeAllQuestion = &rstr_act_DelAllCardFromGroup};
        // Adding a group calls a package function and hands its result back to the page; the other
        // package calls below are procedures and return nothing. All the callbacks capture the
        // window and fetch the package when they run, so building the page does not yet need it.
        groups.add = [this](const framework::GroupFields& f) {
            return package().execFunc("INS_GROUP_OPERATOR_CARD", {f.name, f.description});
        };
        // The arguments go by position: the group's id first, then the new name and description.
        groups.change = [this](const core::Variant& id, const framework::GroupFields& f) {
            package().execProc("UPD_GROUP_OPERATOR_CARD", {id, f.name, f.description});
        };
        groups.remove = [this](const core::Variant& id) {
            package().execProc("DEL_GROUP_OPERATOR_CARD", {id});
        };
        // The cards come from the picker library's "GetAttendantpass", which receives the address
        // of the list to fill. The group's id is not used, so the picker is not told which group
        // the cards are meant for.
        groups.pick = [this](const core::Variant&, core::TDBItemList& chosen) {
            return framework::callPickerlib<framework::TPlGetList>("GetAttendantpass", GetSession(),
                                                                   GetShema().c_str(), &chosen);
        };
        // Called with one card at a time; the card is passed by the name of its picked item.
        groups.addMember = [this](const core::Variant& id, const core::TDBItem& card) {
            package().execProc("ADD_IN_GROUP_OPERATOR_CARD", {id, card.name()});
        };
        // Here the card is a record of the member list, so its number is read from GRAFNUM. It is
        // sent as a double, which holds whole numbers of up to 15 digits exactly.
        groups.removeMember = [this](const core::Variant& id, data::DataSet& card) {
            package().execProc("REMOVE_FROM_GROUP_OP_CARD",
                               {id, card.fieldByName("GRAFNUM").asFloat()});
        };
        // One call with the group's id empties the group, with no loop over its cards.
        groups.removeAll = [this](const core::Variant& id) {
            package().execProc("REMOVE_ALL_FROM_GROUP_OP_CARD", {id});
        };
        // The description is moved into the tab, so every callback must be set before this line
        // and groups must not be used after it.
        addGroupTab(&rstrGroupsTab, std::move(groups));
        // The names match the fields that CreateDBItem of the reports reads from its list, GRAFNUM
        // and OWNER; renaming one here means renaming it there.
        setSubjects(
            {{"GRAFNUM", data::FieldType::String, 40}, {"OWNER", data::FieldType::String, 100}},
            false);
    }

protected:
    // Picks the data module by PageIndex: 0 is the operations report and 1 the turnover by
    // service, the same order as in the module's list of reports. A report added or moved there
    // needs its branch here; any other index throws with the number in the message.
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override {
        // Both data modules are created without an owner, so nothing but the reference taken below
        // would free them. The last branch throws, so the pointer is set once the chain is passed.
        cardholders::TEXLCardReportDM* dm = nullptr;
        if (item.PageIndex == 0)
            dm = framework::TQMVBaseDM::Create<TEXLTrn>(nullptr, GetSession(), GetShema(),
                                                        FReportSource, moduleFolder());
        else if (item.PageIndex == 1)
            dm = framework::TQMVBaseDM::Create<TEXLService>(nullptr, GetSession(), GetShema(),
                                                            FReportSource, moduleFolder());
        else
            throw core::InternalError("TFormMain.FormReport",
                                      "rep=nil item.RepIndx=" + std::to_string(item.PageIndex));
        // The reference frees the data module when anything below fails.
        framework::ReportRef report(dm->reportInterface());
        // The title and the period go in before PrepareReport, so that they are known when it
        // runs.
        report->SetTitle(item.Caption);
        report->SetPeriod(GetDateBegin(), GetDateEnd());
        report->PrepareReport();
        return report;
    }

private:
    // CARD_GROUP_PACK of the window's schema.
    db::Package& package() {
        // Created at the first group action and reused by the later ones, so a window that only
        // runs reports does not create it.
        if (!package_) package_ = framework::schemaPackage(*this, "CARD_GROUP_PACK");
        return *package_;
    }

    // Empty until package() is first called; the window owns it and frees it with itself.
    std::unique_ptr<db::Package> package_;
};

// The description is a local static: it is built once, at the first call, and each call returns a
// reference to the same object.
framework::ModuleContext& attendantpassModule() {
    // The first five rights follow the order of the group callbacks above: add, change, remove,
    // addMember, removeMember. The list has no separate entry for emptying a whole group.
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = kServiceGuid,
          .name = {"Отчеты по операторским картам", "Operator card reports"},
          .description = {"Отчеты по операторским картам", "Operator card reports"},
          .iconName = "ICON1",
          .rights = {{"Добавить группу карт", "Add a card group"},
                     {"Изменить группу карт", "Change a card group"},
                     {"Удалить группу карт", "Delete a card group"},
                     {"Добавить карты в группу", "Add cards to a group"},
                     {"Удалить карту из группы", "Remove a card from a group"}},
          .reports = {{kTrnGuid,
                       {"Операции по карте на ТО", "Card operations at points of sale"},
                       {"Операции по карте на ТО", "Card operations at points of sale"},
                       {},
                       true},
                      {kServiceTurnoverGuid,
                       {"Оборот по услугам", "Turnover by service"},
                       {"Оборот по услугам", "Turnover by service"},
                       {},
                       true}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              // The lambda captures nothing, since all it needs to create the window comes in the
              // arguments.
              return framework::TMainBaseForm::CreateService<TFormMain>(a);
          }}},
        {"Операторские карты", "Operator cards"});
    return module;
}

}  // namespace

}  // namespace attendantpass

// The macro stands outside the namespaces, so the function needs its qualified name. As the
// function is in an unnamed namespace, the macro has to stay in the same source file.
TESS_SERVICE_MODULE(attendantpass::attendantpassModule)
