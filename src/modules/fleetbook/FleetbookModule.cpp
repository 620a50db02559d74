// The vehicle-tag module: one service, the vehicle-tag reports window, with its five rights (tag
// groups) and its four turnover reports of the tags over a period.
#include "FleetbookTexts.h"
#include "HolderWindow.h"
#include "VehicleReports.h"

#include "framework/FormCommands.h"
#include "framework/ModuleContext.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/TReportObject.h"

#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/Field.h"
#include "db/Package.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace fleetbook {

namespace {

constexpr const char* kServiceGuid = "0CA9BDAE-9ED6-43F8-9169-27BA222C9F3C";
// Zero-based position of the groups tab: the base window's tags tab is 0, then the constructor
// adds clients as 1, cards as 2 and groups as 3. Adding or reordering tabs there means changing
// this number too.
constexpr int kGroupTab = 3;

// The columns of every tag list.
const std::vector<framework::ListColumn> kTagColumns = {{"RFID_NUM", &texts::rstrColRfidNum},
                                                        {"VEHICLE_NAME", &texts::rstrColMake},
                                                        {"VEHICLE_MODEL", &texts::rstrColModel},
                                                        {"VEHICLE_COLOR", &texts::rstrColColor},
                                                        {"VEHICLE_NUMBER", &texts::rstrColPlate},
                                                        {"VINTRATANK", &texts::rstrColTank},
                                                        {"DAYS", &texts::rstrColDays},
                                                        {"TIME_INTERVAL", &texts::rstrColHours}};
// Selected but not shown. The window still reads them: RFID_NAME is its name field and a subject
// field, and ID_CLIENT ties a tag to its client on the clients tab.
const std::vector<std::string> kTagHidden = {"RFID_NAME", "ID_CLIENT"};

// Each call returns a fresh spec, so a caller can add buttons or hidden fields, or drop the
// marking, without touching the other tag lists.
framework::ListSpec tags(const char* from, const char* queryName) {
    return {.from = from,
            .columns = kTagColumns,
            .hidden = kTagHidden,
            .orderBy = "RFID_NUM",
            .marked = true,
            .hint = &texts::rstrTags,
            .queryName = queryName};
}

// The vehicle-tag reports window: the tags four ways (all, by client, by card, by group), the
// tag groups kept by the service's rights, and the four reports of the marked tags (or of every
// tag of the marked groups, each tag once).
class TVehicles : public cardholders::HolderWindow {
public:
    // The base window is built from the tag list's spec, then the tabs are added in the order
    // kGroupTab counts on, then the report subjects and option pages. The spec is made before the
    // base exists, so that code may only store this in the button handlers; they call mark later,
    // on a click.
    explicit TVehicles(const framework::FormArgs& args)
        : HolderWindow(
              args, {1100, 660},
              [this] {
                  framework::ListSpec spec = tags("&SHEMA.V_ZOLV_VEHICLE_RFID V", "OraQuery1");
                  spec.markingButtons = true;
                  spec.buttons = {{"btnSelByClient", &texts::rstrSelByClient,
                                   [this] { mark("GetSelCientRFIDTags"); }},
                                  {"btnSelByGroup", &texts::rstrSelByGroup,
                                   [this] { mark("GetSelRFIDTagsByGroup"); }},
                                  {"btnSelByCards", &texts::rstrSelByCards,
                                   [this] { mark("GetSelRFIDTagsByCards"); }}};
                  return spec;
              }(),
              &texts::rstrTagsTab, &texts::rstrNoRFID) {
        setObjectName("TVehicles");
        grid()->setObjectName("DBGrid1");
        FNameFld = "RFID_NAME";
        // The upper list shows a built caption: client 7 named Depot reads [7] Depot. The raw ID
        // stays selected as a hidden field because the lower list is tied to it through ID_CLIENT.
        // The query named V_CARD holds tags here, not cards.
        addMasterTab(
            &texts::rstrClientsTab, "V_CLIENT", "V_CARD",
            {.from = "(SELECT C.ID, C.NAME, C.E_MAIL, '[' || C.ID || '] ' || C.NAME AS "
                     "CAPTION FROM &SHEMA.V_BGLCLIENT C WHERE C.WHO = 1) V",
             .columns = {{"CAPTION", &textbank::rstr_smb_Cient}, {"E_MAIL", &texts::rstrColEmail}},
             .hidden = {"ID", "NAME"},
             .orderBy = "ID",
             .hint = &texts::rstrClientsTab,
             .queryName = "V_CLIENT"},
            tags("&SHEMA.V_ZOLV_VEHICLE_RFID V", "V_CARD"), "ID", "ID_CLIENT");
        addMasterTab(
            &texts::rstrCardsTab, "oqCards", "oqRFIDTagsForCards",
            {.from = "&SHEMA.V_CARD_CLIENT V",
             .columns = {{"GRAFNUM", &texts::rstrColCard}},
             .orderBy = "GRAFNUM",
             .hint = &texts::rstrCardsTab,
             .queryName = "oqCards"},
            [] {
                framework::ListSpec spec =
                    tags("&SHEMA.V_ZOLV_RFID_ON_CARD V", "oqRFIDTagsForCards");
                // GRAFNUM is the link to the card above, so it must be selected here even though
                // only the upper list shows it.
                spec.hidden.push_back("GRAFNUM");
                return spec;
            }(),
            "GRAFNUM", "GRAFNUM");

        // The members reuse the shared tag columns over a view that also has GROUP_ID. Each row
        // gets the constant '+' in RCHECK from the subquery, and the list is not a marked one: the
        // choice is made on whole groups.
        framework::ListSpec members =
            tags("(SELECT '+' AS RCHECK, CGI.* FROM &SHEMA.V_ZOLV_RFID_GROUP_ITEM CGI) V",
                 "qCARD_GROUP_ITEM");
        members.marked = false;
        members.hidden.push_back("GROUP_ID");
        members.hidden.push_back("RCHECK");
        // The caption is put together in the query, so group 5 named Trucks reads [5] Trucks. The
        // three hidden fields must stay selected, because idField, nameField and descriptionField
        // name them.
        framework::GroupPageSpec groups{
            .groups = {.from = "(SELECT G.*, '[' || G.GROUP_ID || '] ' || G.GROUP_NAME AS CAPTION "
                               "FROM &SHEMA.V_ZOLV_RFID_GROUP G) V",
                       .columns = {{"CAPTION", &textbank::rstr_smb_RFIDGroup}},
                       .hidden = {"GROUP_ID", "GROUP_NAME", "GROUP_DESC"},
                       .orderBy = "GROUP_ID",
                       .marked = true,
                       .hint = &texts::rstrGroupsTab,
                       .queryName = "qCARD_RFID_GROUP"},
            .idField = "GROUP_ID",
            .nameField = "GROUP_NAME",
            .descriptionField = "GROUP_DESC",
            .members = members,
            .memberNameField = "RFID_NUM",
            .addCaption = &texts::rstrAddGrp,
            .changeCaption = &texts::rstrChangeGrp,
            .deleteQuestion = &texts::rstr_fmtcnf_DelGrp,
            .removeQuestion = &texts::rstr_fmtcnf_DelItemFromGrp,
            .removeAllQuestion = &texts::rstr_fmtcnf_ClearGrp};
        // Adding calls a package function and hands its result back to the page, while the other
        // edits call procedures and return nothing.
        groups.add = [this](const framework::GroupFields& f) {
            return package().execFunc("INS_RFID_GROUP", {f.name, f.description});
        };
        groups.change = [this](const core::Variant& id, const framework::GroupFields& f) {
            package().execProc("UPD_RFID_GROUP", {id, f.name, f.description});
        };
        groups.remove = [this](const core::Variant& id) {
            package().execProc("DEL_RFID_GROUP", {id});
        };
        // Choosing tags does not depend on the group, so its id is left unnamed. The Pickerlib
        // entry is given chosen to fill, and its result is passed on.
        groups.pick = [this](const core::Variant&, core::TDBItemList& chosen) {
            return framework::callPickerlib<framework::TPlGetList>("GetRFID", GetSession(),
                                                                   GetShema().c_str(), &chosen);
        };
        groups.addMember = [this](const core::Variant& id, const core::TDBItem& tag) {
            package().execProc("ADD_IN_RFID_GROUP", {id, tag.name()});
        };
        groups.removeMember = [this](const core::Variant& id, data::DataSet& tag) {
            package().execProc("REMOVE_FROM_RFID_GROUP",
                               {id, tag.fieldByName("RFID_NUM").asFloat()});
        };
        groups.removeAll = [this](const core::Variant& id) {
            package().execProc("REMOVE_ALL_FROM_RFID_GROUP", {id});
        };
        addGroupTab(&texts::rstrGroupsTab, std::move(groups));
        // Each tag is reported once, with the first group that brought it.
        setSubjects({{"RFID_NUM", data::FieldType::String, 40},
                     {"ID_CLIENT", data::FieldType::Float},
                     {"RFID_NAME", data::FieldType::String, 400}},
                    true);
        // The option widgets must exist before the connection below, whose handler uses
        // chkGroupingGroupCard4_ without a null check.
        makeParamPages();
        // Splitting by groups applies only to tags reported through groups, so the box follows the
        // open tab: tab 3 enables it, the others disable it. The signal comes only on a change,
        // which is why makeParamPages sets the starting state itself.
        QObject::connect(listTabs(), &QTabWidget::currentChanged, this,
                         [this](int tab) { chkGroupingGroupCard4_->setEnabled(tab == kGroupTab); });
    }

protected:
    // Without a session the method stops after the base step, and the client and card lists stay
    // closed.
    void AfterCreateForm() override {
        HolderWindow::AfterCreateForm();
        if (!GetSessionQuietly()) return;
        for (const MasterTab& t : masterTabs_) {
            // The upper query opens first because the lower one is filtered by its current row.
            t.master->open();
            t.detail->open();
        }
    }

    // Gives the option widgets their captions, which makeParamPages leaves out. The pointers are
    // used unchecked, so this must not run before that method has. The totals boxes of reports 0
    // and 2 share one text.
    void SetTexts() override {
        HolderWindow::SetTexts();
        chbTotalSRV_->setText(textbank::qs(texts::rstrTotalSRV));
        chbPOSTurnoverShowSRVTotals_->setText(textbank::qs(texts::rstrTotalSRV));
        chkAllocateFixPrice4_->setText(textbank::qs(texts::rstrFixPrice));
        chkGroupingGroupCard4_->setText(textbank::qs(texts::rstrByGroups));
        chkisPOS_adress_->setText(textbank::qs(texts::rstrPosAddress));
        radioGroup1_->setTexts();
        radioGroup2_->setTexts();
    }

    // Makes the data module of the chosen page, copies the page's options into it, then sets the
    // title and period. PrepareReport comes last because all of these must be in place by then.
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override {
        // The reference frees the data module when anything below fails.
        framework::ReportRef report;
        // The null pointer argument only tells the template which class to build and is never read
        // through. The reference takes hold of the module before it is returned, so the plain
        // pointer the cases use is good only while report lives.
        auto create = [&]<class Report>(Report*) {
            auto* dm = framework::TQMVBaseDM::Create<Report>(nullptr, GetSession(), GetShema(),
                                                             FReportSource, moduleFolder());
            report = framework::ReportRef(dm->reportInterface());
            return dm;
        };
        // The case numbers follow the order of the reports list in fleetbookModule and the page
        // numbers in makeParamPages, so the three must be changed together.
        switch (item.PageIndex) {
            case 0:
                create((TEXLVehicleServiceReportDM*)nullptr)->ServicesTotal =
                    chbTotalSRV_->isChecked();
                break;
            case 1:
                create((TEXLVehiclePriceReportDM*)nullptr);
                break;
            case 2: {
                auto* dm = create((TEXLVehiclePosReportDM*)nullptr);
                // The button's position is the sort index, so the captions in makeParamPages must
                // stand in the order of kOrders in SetSortOrder: 0 is point of sale, 1 is service.
                dm->SetSortOrder(radioGroup1_->chosen());
                dm->ServicesTotal = chbPOSTurnoverShowSRVTotals_->isChecked();
                break;
            }
            case 3: {
                auto* dm = create((TEXLVehicleTrnReportDM*)nullptr);
                dm->SetSortOrder(radioGroup2_->chosen());
                dm->SeparateFixPrice = chkAllocateFixPrice4_->isChecked();
                // A disabled box keeps its tick. If it was ticked on the groups tab and the user
                // then moves to the cards tab, isChecked still answers true, and isEnabled is what
                // keeps the report unsplit.
                dm->SplitByGroups =
                    chkGroupingGroupCard4_->isChecked() && chkGroupingGroupCard4_->isEnabled();
                dm->ShowAddress = chkisPOS_adress_->isChecked();
                break;
            }
            default:
                throw core::InternalError("TVehicles.FormReport",
                                          "rep=nil item.RepIndx=" + std::to_string(item.PageIndex));
        }
        report->SetTitle(item.Caption);
        report->SetPeriod(GetDateBegin(), GetDateEnd());
        report->PrepareReport();
        return report;
    }

private:
    // One upper list with its dependent lower list. The queries come from CreateQuery and are held
    // by plain pointers, while the marked lists belong to the struct, which makes it movable but
    // not copyable.
    struct MasterTab {
        framework::QueryDataSet* master;
        framework::QueryDataSet* detail;
        std::unique_ptr<framework::MarkedList> masterList;
        std::unique_ptr<framework::MarkedList> detailList;
    };

    // A tab of a list above (clients, cards) and its tags below, the tags reported.
    void addMasterTab(const textbank::NamedText* caption, const char* masterName,
                      const char* detailName, framework::ListSpec master,
                      framework::ListSpec detail, const char* masterField,
                      const char* detailField) {
        MasterTab t{CreateQuery(masterName), CreateQuery(detailName), nullptr, nullptr};
        QWidget* page = addTab(caption, t.detail);
        t.masterList = std::make_unique<framework::MarkedList>(*this, *t.master, std::move(master));
        t.detailList = std::make_unique<framework::MarkedList>(*this, *t.detail, std::move(detail));
        // With client 7 current above and the fields ID and ID_CLIENT, only tags whose ID_CLIENT
        // is 7 remain below.
        t.detail->setMasterSource(t.master, masterField, detailField);
        auto* row = new QHBoxLayout(page);
        auto* splitter = new QSplitter(Qt::Vertical, page);
        splitter->addWidget(t.masterList->grid());
        splitter->addWidget(t.detailList->grid());
        t.masterList->grid()->setObjectName(QString("DBGrid_") + masterName);
        t.detailList->grid()->setObjectName(QString("DBGrid_") + detailName);
        row->addWidget(splitter);
        masterTabs_.push_back(std::move(t));
    }

    // The parameter pages: the services' totals of report 0, the sort and totals of report 2,
    // the sort and switches of report 3.
    void makeParamPages() {
        // Puts a new layout on the report's page, so it is called once for a page; Qt does not
        // accept a second layout on the same widget.
        auto page = [this](int report) {
            auto* box = reportPage(report);
            return new QVBoxLayout(box);
        };
        // The box is created without a parent. Adding it to a layout already set on a page makes
        // that page its parent, so Qt deletes it with the page.
        auto check = [](QLayout* layout, const char* name) {
            auto* box = new QCheckBox;
            box->setObjectName(name);
            layout->addWidget(box);
            return box;
        };
        QVBoxLayout* srv = page(0);
        chbTotalSRV_ = check(srv, "chbTotalSRV");
        srv->addStretch();
        // Page 1 is skipped, as the report by price has no options.
        QVBoxLayout* pos = page(2);
        radioGroup1_ = new framework::SelectRadioFilter(
            reportPage(2), &texts::rstrSortBy, {&texts::rstrByPos, &texts::rstrByService}, {}, {});
        radioGroup1_->setObjectName("RadioGroup1");
        radioGroup1_->check(0);
        pos->addWidget(radioGroup1_);
        chbPOSTurnoverShowSRVTotals_ = check(pos, "chbPOSTurnoverShowSRVTotals");
        pos->addStretch();
        QVBoxLayout* trn = page(3);
        radioGroup2_ = new framework::SelectRadioFilter(
            reportPage(3), &texts::rstrSortBy,
            {&texts::rstrByPosDate, &texts::rstrByServiceDate, &texts::rstrByDate}, {}, {});
        radioGroup2_->setObjectName("RadioGroup2");
        radioGroup2_->check(0);
        trn->addWidget(radioGroup2_);
        chkAllocateFixPrice4_ = check(trn, "chkAllocateFixPrice4");
        chkGroupingGroupCard4_ = check(trn, "chkGroupingGroupCard4");
        chkGroupingGroupCard4_->setEnabled(false);
        chkisPOS_adress_ = check(trn, "chkisPOS_adress");
        trn->addStretch();
    }

    // Marks the tags of the first page the way the Pickerlib marker `entry` offers.
    void mark(const char* entry) {
        framework::callPickerlib<framework::TPlMarkDataSet>(entry, GetSession(), GetShema().c_str(),
                                                            OraQuery1());
    }

    // ZOLV_RFID_REP of the window's schema.
    db::Package& package() {
        // Created on the first group operation and kept for the next ones. If the creation throws,
        // package_ stays empty and the next call tries again.
        if (!package_) package_ = framework::schemaPackage(*this, "ZOLV_RFID_REP");
        return *package_;
    }

    std::vector<MasterTab> masterTabs_;
    // The widgets below are null until makeParamPages has run. Their Qt parents own them, so they
    // are not deleted here.
    QCheckBox* chbTotalSRV_ = nullptr;
    QCheckBox* chbPOSTurnoverShowSRVTotals_ = nullptr;
    QCheckBox* chkAllocateFixPrice4_ = nullptr;
    QCheckBox* chkGroupingGroupCard4_ = nullptr;
    QCheckBox* chkisPOS_adress_ = nullptr;
    framework::SelectRadioFilter* radioGroup1_ = nullptr;
    framework::SelectRadioFilter* radioGroup2_ = nullptr;
    std::unique_ptr<db::Package> package_;
};

// The description is a function-local static, built on the first call and then shared by all
// callers. The rights run from adding a group to taking tags out of it; clearing a group has no
// entry of its own.
framework::ModuleContext& fleetbookModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = kServiceGuid,
          .name = {"Отчеты по ТС", "Vehicle reports"},
          .description = {"Отчеты по транспортным средствам", "Vehicle reports"},
          .iconName = "ICON1",
          .rights = {{"Добавить группу RFID меток", "Add an RFID tag group"},
                     {"Изменить группу RFID меток", "Change an RFID tag group"},
                     {"Удалить группу RFID меток", "Delete an RFID tag group"},
                     {"Добавить RFID метки в группу", "Add RFID tags to a group"},
                     {"Удалить RFID метки из группы", "Remove RFID tags from a group"}},
          .reports = {{"C9352508-3DAE-4FBD-8B20-357BE62C1532",
                       {"Оборот по услугам", "Turnover by service"},
                       {"Оборот по услугам", "Turnover by service"},
                       {},
                       true},
                      {"798CB878-53A6-47BC-A765-D8027ED50EB1",
                       {"Оборот по ценам", "Turnover by price"},
                       {"Оборот по ценам", "Turnover by price"},
                       {},
                       true},
                      {"0714F43D-4F0F-4642-8381-8D2504747407",
                       {"Оборот по ТО", "Turnover by point of sale"},
                       {"Оборот по ТО", "Turnover by point of sale"},
                       {},
                       true},
                      {"99A97738-1FC3-4C5B-AB4C-321CB73472D6",
                       {"Оборот по обслуживанию", "Turnover by transaction"},
                       {"Оборот по обслуживанию", "Turnover by transaction"},
                       {},
                       true}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              return framework::TMainBaseForm::CreateService<TVehicles>(a);
          }}},
        {"Транспортные средства", "Vehicles"});
    return module;
}

}  // namespace

}  // namespace fleetbook

// fleetbookModule sits in an unnamed namespace and is visible in this source file alone, so the
// macro has to stand here.
TESS_SERVICE_MODULE(fleetbook::fleetbookModule)
