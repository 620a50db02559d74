/*
 * Sets up a window with three views of staff cards (all cards, cards by employee, cards by group)
 * and produces the hand-over report from it. The constructor describes the lists as SQL sources
 * with columns and filters, links the employee list to its cards, and hands the group page a set
 * of callbacks that run stored procedures. The check lists belong to the first page; whenever they
 * change, narrowCardLists copies their conditions to the card lists of the other two. This works
 * because the card sources share the alias V and the filtered columns. The queries of the staff
 * tab are opened in AfterCreateForm, once a session is known to exist.
 */
#include "TfrmStaffpass.h"
#include "StaffpassTexts.h"
#include "TakeTurnAct.h"

#include "framework/FormCommands.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/TReportObject.h"

#include "textbank/PickerResources.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/Field.h"
#include "db/Package.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTableView>

#include <string>

namespace staffpass {

namespace {

using textbank::NamedText;

// A choice of a check list: its caption, its id in the view and the key of its remembered tick.
struct Check {
    const NamedText* caption;
    // Compared with the view's column and also appended to the bind name, so it must be unique
    // within its list.
    int id;
    // A tick is remembered under this text, so changing the text loses the tick saved under the
    // old one.
    const char* key;
};

const Check kStates[] = {
    {&texts::rstr_flt_InWord, 1, "StateInWork"}, {&texts::rstr_flt_InBL, 2, "StateInBL"},
    {&texts::rstr_flt_Lost, 3, "StateInLose"},   {&texts::rstr_flt_NotGiven, 4, "StateNotPass"},
    {&texts::rstr_flt_Blocked, 5, "StateBlock"}, {&texts::rstr_flt_Stoped, 6, "StateStoped"}};
const Check kTypes[] = {{&texts::rstr_flt_Operators, 2, "TypeOperator"},
                        {&texts::rstr_flt_Adminstrator, 3, "TypeAdmin"},
                        {&texts::rstr_flt_Inkasator, 4, "TypeIcasator"},
                        {&texts::rstr_flt_Service, 5, "TypeService"},
                        {&texts::rstr_flt_Transaction, 6, "TypeTrn"},
                        {&texts::rstr_flt_SL, 7, "TypeStopList"},
                        {&texts::rstr_flt_POSCard, 10, "TypePOSCard"},
                        {&texts::rstr_flt_WLCard, 11, "TypeBSCard"},
                        {&texts::rstr_flt_OPCard, 12, "TypeOPCard"}};

// A check list over the view's column: the cards of any ticked choice, none with none ticked.
template <std::size_t N>
framework::ListFilter checkList(const char* name, const NamedText* caption,
                                const Check (&checks)[N], const char* column) {
    // The list's name also starts its bind names. Conditions from both check lists end up in one
    // query, and the differing names keep their binds apart.
    framework::ListFilter filter{.name = name,
                                 .caption = caption,
                                 .kind = framework::ListFilter::Kind::AnyOf,
                                 .rowsPerColumn = 3};
    for (const Check& c : checks) {
        // For the list clbCardType and the id 10 this gives the bind clbCardType10 and the
        // condition "V.CARD_TYPE_ID = :clbCardType10", with 10 bound as a 64-bit integer.
        const std::string bind = std::string(name) + std::to_string(c.id);
        filter.choices.push_back(
            {c.caption, std::string("V.") + column + " = :" + bind, {{bind, std::int64_t(c.id)}}});
        // Keys are added in step with the choices, so the n-th key belongs to the n-th choice.
        filter.remembered.push_back(c.key);
    }
    return filter;
}

const std::vector<framework::ListColumn> kCardColumns = {{"GRAFNUM", &texts::rstrColGrafnum},
                                                         {"EMPLOYE_FIO", &texts::rstrColHolder},
                                                         {"CARD_STATE", &texts::rstrColState},
                                                         {"CARD_TYPE", &texts::rstrColType},
                                                         {"OWNER", &texts::rstrColOwner}};
// Columns kept out of sight but still needed: ID_EMPLOYE links cards to an employee, ID_CARD
// identifies a card to be removed from a group, and the state and type ids are what the check
// lists filter on.
const std::vector<std::string> kCardHidden = {"ID_CARD",       "ELNUM",        "ID_EMPLOYE",
                                              "CARD_STATE_ID", "CARD_TYPE_ID", "DATA_VYDACHI",
                                              "DATA_IZYATIYA", "E_MAIL"};

// The common description of a card list. The source must carry the alias V, because the filter
// conditions are written against it, and must supply the shown and hidden columns. Callers get
// their own copy and may adjust it.
framework::ListSpec cards(const char* from, const char* queryName) {
    return {.from = from,
            .columns = kCardColumns,
            .hidden = kCardHidden,
            .orderBy = "GRAFNUM",
            .marked = true,
            .hint = &textbank::rstrStaffCards,
            .queryName = queryName};
}

}  // namespace

TfrmStaffpass::TfrmStaffpass(const framework::FormArgs& args)
    : HolderWindow(
          args, {1100, 660},
          [] {
              // This lambda runs while the base class's arguments are being evaluated, before the
              // window exists, so it captures nothing and must not use members.
              framework::ListSpec spec = cards("&SHEMA.V_CARD_EMPLOYE V", "OraQuery1");
              spec.markingButtons = true;
              spec.filters = {
                  checkList("clbCardType", &texts::rstrCardTypes, kTypes, "CARD_TYPE_ID"),
                  checkList("clbCardState", &texts::rstrCardStates, kStates, "CARD_STATE_ID")};
              return spec;
          }(),
          &texts::rstrCardsTab, &texts::rstrNoCards) {
    setObjectName("TfrmStaffpass");
    grid()->setObjectName("DBGrid1");
    FNameFld = "GRAFNUM";

    // The staff with the cards of the current member.
    oqEmploye_ = CreateQuery("oqEmploye");
    oqStaffpass_ = CreateQuery("oqStaffpass");
    QWidget* staffTab = addTab(&texts::rstrStaffTab, oqStaffpass_);
    staff_ = std::make_unique<framework::MarkedList>(
        *this, *oqEmploye_,
        framework::ListSpec{.from =
                                "(SELECT E.ID_CHELOVEKA, E.F_I_O, '[' || E.ID_CHELOVEKA || '] ' "
                                "|| E.F_I_O AS FEMPLOYE FROM &SHEMA.V_EMPLOYE E) V",
                            .columns = {{"FEMPLOYE", &texts::rstrColEmploye}},
                            .hidden = {"ID_CHELOVEKA", "F_I_O"},
                            .orderBy = "F_I_O",
                            .hint = &texts::rstrStaffTab,
                            .queryName = "oqEmploye"});
    staffCards_ = std::make_unique<framework::MarkedList>(
        *this, *oqStaffpass_, cards("&SHEMA.V_CARD_EMPLOYE V", "oqStaffpass"));
    // Shows the cards whose ID_EMPLOYE equals the ID_CHELOVEKA of the current employee row. Both
    // columns are hidden in their lists but have to stay in them for the link to work.
    oqStaffpass_->setMasterSource(oqEmploye_, "ID_CHELOVEKA", "ID_EMPLOYE");
    // Only the grids are placed in the splitter below, so the count labels are hidden.
    for (framework::MarkedList* l : {staff_.get(), staffCards_.get()}) l->countLabel()->hide();
    auto* staffRow = new QHBoxLayout(staffTab);
    auto* splitter = new QSplitter(staffTab);
    splitter->addWidget(staff_->grid());
    splitter->addWidget(staffCards_->grid());
    staff_->grid()->setObjectName("DBGrid2");
    staffCards_->grid()->setObjectName("DBGrid3");
    staffRow->addWidget(splitter);

    // The staff-card groups: every card of a group counts as marked.
    framework::ListSpec members = cards(
        "(SELECT I.*, '+' AS RCHECK FROM &SHEMA.V_CARD_EMPLOYE_GROUP_ITEM I) V", "oqGroupItem");
    // The source supplies a constant '+' as RCHECK, so this list needs no marking of its own. The
    // changes affect this copy only and leave kCardHidden as it is.
    members.marked = false;
    members.hidden.push_back("GROUP_ID");
    members.hidden.push_back("RCHECK");
    framework::GroupPageSpec groups{
        .groups = {.from = "(SELECT G.*, '[' || G.GROUP_ID || '] ' || G.GROUP_NAME AS FGROUP "
                           "FROM &SHEMA.V_CARD_EMPLOYE_GROUP G) V",
                   .columns = {{"FGROUP", &texts::rstrColGroup},
                               {"GROUP_E_MAIL", &texts::rstrColEmail}},
                   .hidden = {"GROUP_ID", "GROUP_NAME", "GROUP_DESC"},
                   .orderBy = "GROUP_NAME",
                   .marked = true,
                   .hint = &texts::rstrGroupsTab,
                   .queryName = "oqGroup"},
        .idField = "GROUP_ID",
        .nameField = "GROUP_NAME",
        .descriptionField = "GROUP_DESC",
        .emailField = "GROUP_E_MAIL",
        .members = members,
        .memberNameField = "GRAFNUM",
        .addCaption = &texts::rstrAddGrp,
        .changeCaption = &texts::rstrChangeGrp,
        .deleteQuestion = &texts::rstr_fmtcnf_DelGrp,
        .removeQuestion = &texts::rstr_act_DelCard,
        .removeAllQuestion = &texts::rstr_act_DelAllCardFromGroup};
    // The first argument goes in empty, since a new group has no id yet; the value of P_GROUP_ID
    // after the call is returned as the result.
    groups.add = [this](const framework::GroupFields& f) {
        return package()
            .execProc("INS_GROUP_EMPLOYE_CARD", {{}, f.name, f.description, f.email})
            .byName("P_GROUP_ID")
            .value;
    };
    groups.change = [this](const core::Variant& id, const framework::GroupFields& f) {
        package().execProc("UPD_GROUP_EMPLOYE_CARD", {id, f.name, f.description, f.email});
    };
    groups.remove = [this](const core::Variant& id) {
        package().execProc("DEL_GROUP_EMPLOYE_CARD", {id});
    };
    // The group id is narrowed to 32 bits for the library call, so it must not exceed 2147483647.
    groups.pick = [this](const core::Variant& id, core::TDBItemList& chosen) {
        return framework::callPickerlib<framework::TPlGetStaffpass>(
            "GetStaffpass", GetSession(), GetShema().c_str(), &chosen, std::int32_t(id.toInt64()));
    };
    // The procedure takes the card first and the group second, the reverse of this callback's
    // parameters. The card id is the first part of the picked item's key.
    groups.addMember = [this](const core::Variant& id, const core::TDBItem& card) {
        package().execProc("INS_CARD_IN_GROUP", {card.key().at(0), id});
    };
    // Here the card is a row of the member list, so its id comes from the hidden ID_CARD column
    // and not from an item key.
    groups.removeMember = [this](const core::Variant& id, data::DataSet& card) {
        package().execProc("DEL_CARD_FROM_GROUP", {card.fieldByName("ID_CARD").value(), id});
    };
    groups.removeAll = [this](const core::Variant& id) {
        package().execProc("DEL_ALL_CARD_FROM_GROUP", {id});
    };
    addGroupTab(&texts::rstrGroupsTab, std::move(groups));
    // The type agrees with TEXLTakeTurnActDM::CreateDBItem, which reads the same column as a float
    // to build its key.
    setSubjects({{"GRAFNUM", data::FieldType::Float}}, false);
    // Without this hook the staff and group tabs would keep showing cards by the previous ticks.
    page().onFiltered = [this] { narrowCardLists(); };
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and destroying them needs the complete types.
TfrmStaffpass::~TfrmStaffpass() = default;

// Creates the package on first use and keeps it for later calls. The window owns it, so callers
// must not hold the reference beyond the window's life.
db::Package& TfrmStaffpass::package() {
    if (!package_) package_ = framework::schemaPackage(*this, "CARD_EMPLOYE_PACK");
    return *package_;
}

void TfrmStaffpass::AfterCreateForm() {
    HolderWindow::AfterCreateForm();
    // With no session the staff lists stay closed and the window still comes up, without reaching
    // the queries below.
    if (!GetSessionQuietly()) return;
    // The employees are opened before the cards that depend on their current row, and the ticks
    // are applied once both lists are open.
    staff_->open();
    staffCards_->open();
    narrowCardLists();
}

void TfrmStaffpass::narrowCardLists() {
    std::vector<std::pair<std::string, core::Variant>> binds;
    // The call returns the condition texts and fills binds with the values they refer to. The two
    // must be passed on together, as a condition without its bind cannot be executed.
    const std::vector<std::string> conditions = page().conditions(binds);
    staffCards_->filterBy(conditions, binds);
    groups().narrowMembers(conditions, binds);
}

framework::ReportRef TfrmStaffpass::FormReport(const framework::TRepCaptionItem& item) {
    // Only the first report caption, index 0, has a report here; any other gets an empty
    // reference.
    if (item.PageIndex != 0) return {};
    // Created with a null owner, so no parent object would delete the data module.
    auto* dm = framework::TQMVBaseDM::Create<TEXLTakeTurnActDM>(nullptr, GetSession(), GetShema(),
                                                                FReportSource, moduleFolder());
    // The reference frees the data module when anything below fails.
    framework::ReportRef report(dm->reportInterface());
    // Title and period are set before PrepareReport so that they are already in place when the
    // report is prepared.
    report->SetTitle(item.Caption);
    report->SetPeriod(GetDateBegin(), GetDateEnd());
    report->PrepareReport();
    return report;
}

}  // namespace staffpass
