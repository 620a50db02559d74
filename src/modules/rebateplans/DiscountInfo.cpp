/*
 * Builds a window with two pages, a client list and a list of client groups beside their members,
 * and narrows the lists with local filters. A page change opens the page's datasets, then
 * refilters them, and refiltering ends by enabling or disabling the one action. The action takes
 * the current client into a modal period dialog, and a confirmed, well-ordered period goes on to a
 * replaceable callback. Both pages share the same filter controls, so the filters are recomputed
 * for the page in view each time.
 */
#include "DiscountInfo.h"

#include "ClientPickers.h"
#include "DiscountResults.h"
#include "RebateplansTexts.h"
#include "TariffEditors.h"
#include "TariffWords.h"

#include "framework/FirmTypeBoxes.h"
#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/ReportPeriod.h"
#include "framework/SelectColumns.h"
#include "framework/TDlgBaseForm.h"

#include "widgets/TScrollDateTime.h"

#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "db/Query.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace rebateplans {

using textbank::qs;

namespace {

// Serves groups as well as clients, since both lists have ID and NAME. A row with a null ID gets
// an empty caption instead of a conversion of the null.
std::string clientCaption(data::DataSet& ds) {
    return ds.fieldByName("ID").isNull()
               ? std::string()
               : idCaption(ds.fieldByName("ID").asFloat(), ds.fieldByName("NAME").asString());
}

// A client list: its caption "[id] name" and the columns the window shows.
QTableView* clientGrid(framework::TBaseForm& form, framework::QueryDataSet& list,
                       const char* name) {
    // The queries do not return this field. It is defined as calculated before the grid is
    // dressed, with clientCaption supplying its text, and showInfo later reads it as the client's
    // caption.
    list.addFieldDef(
        {"Client_Full_Name", data::FieldType::String, 120, false, data::FieldKind::Calculated});
    QTableView* grid = form.AddGrid(list, name, QString());
    framework::dressSelectDataSet(list, grid,
                                  {{"Client_Full_Name", &texts::rstrColClientCaption},
                                   {"INN", &texts::rstrColInn},
                                   {"PASPORT", &texts::rstrColInfo},
                                   {"ADRESS", &texts::rstrColAddress},
                                   {"DOGOVOR", &texts::rstrColContract}},
                                  clientCaption, "Client_Full_Name");
    return grid;
}

// The period of one client's discount information and how it is grouped. The period is kept
// however the dialog closes.
class TfmDisInfoFilter : public framework::TDlgBaseForm {
public:
    explicit TfmDisInfoFilter(const framework::FormArgs& args)
        : TDlgBaseForm(args),
          client_(new QLabel(this)),
          period_(new widgets::TScrollDateTime(this)),
          viewType_(this, "rgViewType", 2) {
        setObjectName("TfmDisInfoFilter");
        resize(460, 240);
        client_->setObjectName("laClient");
        period_->setObjectName("sdtDates");
        period_->setFormat("dd.MM.yyyy HH:mm:ss");
        viewType_.setIndex(0);
        clientLayout()->addWidget(client_);
        clientLayout()->addWidget(period_);
        clientLayout()->addWidget(viewType_.box());
        clientLayout()->addStretch(1);
        // The period is loaded from and saved to the form settings under the schema, so
        // FormCloseQuery must keep using the same pair of keys.
        const framework::Period p = framework::LoadReportPeriod(formSettings(), GetShema());
        period_->setBeginDate(p.begin);
        period_->setEndDate(p.end);
    }
    // Call this before the dialog is shown: query() copies these three values unchanged and adds
    // only the grouping and the period.
    void setClient(int who, std::int64_t id, const std::string& caption) {
        query_.who = who;
        query_.clientId = id;
        query_.caption = caption;
        client_->setText(qs(caption));
    }
    DiscountInfoQuery query() const {
        DiscountInfoQuery q = query_;
        // Index 0 means by service because SetTexts lists that option first; the two orders must
        // change together.
        q.byService = viewType_.index() == 0;
        q.begin = period_->BeginDate();
        q.end = period_->EndDate();
        return q;
    }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(texts::rstrDisInfoFilter));
        KeepOwnCaption();
        viewType_.setTexts(qs(texts::rstrViewType),
                           {qs(texts::rstrViewByService), qs(texts::rstrViewByPos)});
        // The label holds a client's name, which is data, so a language change must leave it
        // alone.
        ExcludeFromTranslation(client_);
    }
    // Runs for a cancelled dialog too and never blocks closing. The order of the two dates is not
    // checked here; showInfo does that once the dialog has been confirmed.
    bool FormCloseQuery() override {
        framework::SaveReportPeriod(formSettings(), GetShema(),
                                    {period_->BeginDate(), period_->EndDate()});
        return true;
    }

private:
    QLabel* client_;
    widgets::TScrollDateTime* period_;
    RadioChoice viewType_;
    DiscountInfoQuery query_;
};

}  // namespace

TfmDiscontInfo::TfmDiscontInfo(const framework::FormArgs& args) : TMainBaseForm(args) {
    setObjectName("TfmDiscontInfo");
    resize(1000, 600);
    framework::QueryDataSet& clients = *OraQuery1();
    clients.query().setSql("SELECT V.* FROM &SHEMA.v_bglclient V &ORDER &FIELD");
    framework::setOrder(clients, "ID");
    groups_ = CreateQuery("oquClientGroup", "SELECT V.* FROM &SHEMA.V_GROUP V &ORDER &FIELD");
    framework::setOrder(*groups_, "NAME");
    members_ = CreateQuery("oquClientItem", "SELECT CL.* FROM &shema.V_GRPCLIENT CL &ORDER &FIELD");
    framework::setOrder(*members_, "ID");
    // A member belongs to the current group only when both the group's ID and its WHO match, so
    // groups that share an ID but differ in kind keep separate members.
    members_->setMasterSource(groups_, "ID;WHO", "ID_GROUP;WHO");

    pages_ = new QTabWidget(this);
    pages_->setObjectName("pcClients");
    auto* clientsPage = new QWidget;
    (new QVBoxLayout(clientsPage))->addWidget(clientGrid(*this, clients, "dbgClient"));
    pages_->addTab(clientsPage, QString());
    auto* groupsPage = new QWidget;
    auto* split = new QSplitter(groupsPage);
    (new QVBoxLayout(groupsPage))->addWidget(split);
    groups_->addFieldDef(
        {"Group_Full_Name", data::FieldType::String, 120, false, data::FieldKind::Calculated});
    QTableView* groupGrid = AddGrid(*groups_, "dbgClientGroup", QString());
    framework::dressSelectDataSet(*groups_, groupGrid,
                                  {{"Group_Full_Name", &texts::rstrColGroupCaption}}, clientCaption,
                                  "Group_Full_Name");
    split->addWidget(groupGrid);
    split->addWidget(clientGrid(*this, *members_, "dbgClientItem"));
    pages_->addTab(groupsPage, QString());

    acDisInfo_ = framework::operationAction(*this, "acDisInfo", [this] { showInfo(); });
    // The default receiver of a confirmed query; setShowResults replaces it, and an empty function
    // makes showInfo end without opening anything.
    showResults_ = [this](const DiscountInfoQuery& query) {
        ShowDiscountInfo(this, GetSession(), GetShema(), query);
    };
    acDisInfo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Each control stores its own copy of this small lambda, because the local variable is gone
    // once the constructor returns; only the captured window pointer has to stay valid.
    auto filter = [this] { applyFilter(); };
    auto choice = [&](const char* name) {
        auto c = std::make_unique<RadioChoice>(this, name, 3);
        c->setIndex(0);
        QObject::connect(c->group(), &QButtonGroup::idClicked, c->box(),
                         [filter](int) { filter(); });
        return c;
    };
    who_ = choice("rgWho");
    workState_ = choice("rgWorkState");
    // applyFilter returns while types_ is still null, so a filter call made before this assignment
    // finishes does nothing.
    types_ = std::make_unique<framework::FirmTypeBoxes>(this, filter);
    auto* filters = new QHBoxLayout;
    for (QGroupBox* box : {who_->box(), workState_->box(), types_->box()}) filters->addWidget(box);
    filters->addStretch(1);
    clientLayout()->addWidget(framework::actionBar(this, "ToolBar1", {acDisInfo_}));
    clientLayout()->addLayout(filters);
    clientLayout()->addWidget(pages_, 1);

    // The grids are looked up by the names passed to clientGrid above, so a renamed grid must be
    // renamed here too. A double click goes through the action, and so does nothing when the list
    // is empty.
    for (QTableView* grid :
         {findChild<QTableView*>("dbgClient"), findChild<QTableView*>("dbgClientItem")})
        QObject::connect(grid, &QTableView::doubleClicked, this, [this] {
            if (acDisInfo_->isEnabled()) acDisInfo_->trigger();
        });
    // The group list is included because moving to another group changes the members, and with
    // them whether there is a client to show.
    for (data::DataSet* ds :
         {static_cast<data::DataSet*>(&clients), static_cast<data::DataSet*>(groups_),
          static_cast<data::DataSet*>(members_)})
        ds->events().afterScroll = [this](data::DataSet&) { updateActions(); };
    // Connected only after both tabs exist: QTabWidget reports a page change when its first tab is
    // added, which would otherwise run pageChanged in a half-built window.
    QObject::connect(pages_, &QTabWidget::currentChanged, this, [this](int) {
        runAction("TfmDiscontInfo.pcClientsChange", [this] { pageChanged(); });
    });
}

// The settings are saved here while types_ and the overrides of this class still exist; in a base
// class destructor a virtual call would no longer reach SaveFormSettings below.
TfmDiscontInfo::~TfmDiscontInfo() {
    SaveSettingsBeforeDestruction();
}

void TfmDiscontInfo::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    SaveShowFiltered(showFiltered_);
    // The ticked firm types are stored per schema, so without a schema there is no key to store
    // them under.
    if (!GetShemaQuietly().empty())
        types_->remember(formSettings(), GetShemaQuietly(), objectName().toStdString());
}

// Without a session no list is opened. Otherwise the firm types are restored first, so that the
// first filter already uses them.
void TfmDiscontInfo::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    if (!GetSessionQuietly()) return;
    showFiltered_ = LoadShowFiltered();
    types_->restore(formSettings(), GetShemaQuietly(), objectName().toStdString());
    pages_->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) sends no signal when page 0 is already current.
    pageChanged();
}

void TfmDiscontInfo::FormShow() {
    TMainBaseForm::FormShow();
    if (showFiltered_) FilterByGrid();
}

void TfmDiscontInfo::SetTexts() {
    TMainBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrDiscontInfo));
    KeepOwnCaption();
    pages_->setTabText(0, qs(texts::rstrPageClients));
    pages_->setTabText(1, qs(texts::rstrPageGroups));
    // The order of these options is what applyFilter tests by index: 0 firms, 1 persons, 2 both.
    // The work state follows the same pattern.
    who_->setTexts({}, {qs(texts::rstrFirms), qs(texts::rstrPersons), qs(texts::rstrAllKinds)});
    workState_->setTexts(
        {}, {qs(texts::rstrInWork), qs(texts::rstrNotInWork), qs(texts::rstrAllKinds)});
    types_->applyTexts();
    framework::captionActions(*this, {{acDisInfo_, &texts::rstrDisInfo}});
    acDisInfo_->setToolTip(qs(texts::rstrDiscontInfo));
}

// Returns the list whose rows are clients, so on the groups page it is the members and not the
// groups.
data::DataSet* TfmDiscontInfo::current() const {
    return pages_->currentIndex() == 1 ? static_cast<data::DataSet*>(members_)
                                       : static_cast<data::DataSet*>(OraQuery1());
}

void TfmDiscontInfo::pageChanged() {
    if (pages_->currentIndex() == 1) {
        // The groups open before their members, which take their ID and WHO from the current
        // group.
        framework::openQuietly(*groups_);
        SetCurrentDataSet(members_);
    } else {
        SetCurrentDataSet(OraQuery1());
    }
    framework::openQuietly(*current());
    applyFilter();
}

// Turns the controls into filter terms. With firms and "in work" chosen, the client page gets
// IN_WORK=1 and WHO=1, while the groups page puts WHO=1 on the groups and IN_WORK=1 on the
// members. The third option of either choice gives an empty term.
void TfmDiscontInfo::applyFilter() {
    if (!types_) return;
    const int who = who_->index(), state = workState_->index();
    const std::string whoPart = who == 0 ? "WHO=1" : who == 1 ? "WHO=0" : "";
    const std::string workPart = state == 0 ? "IN_WORK=1" : state == 1 ? "IN_WORK=0" : "";
    // Persons have no firm type, so that choice hides the boxes and tells clientFilter to leave
    // the types out.
    const bool firmTypes = who != 1;
    types_->box()->setVisible(firmTypes);
    // On the groups page the groups follow the kind, their members the state and firm types.
    std::vector<std::string> terms = {workPart};
    if (pages_->currentIndex() == 1)
        framework::applySelectFilter(*groups_, whoPart);
    else
        terms.push_back(whoPart);
    data::DataSet& list = *current();
    const std::string filter = clientFilter(terms, firmTypes, types_->ticked(), who == 2);
    // An unchanged text is not set again, which spares the list a needless refiltering.
    if (list.filter() != filter) list.setFilter(filter);
    list.setFiltered(true);
    updateActions();
}

void TfmDiscontInfo::updateActions() {
    if (!acDisInfo_ || !pages_) return;
    acDisInfo_->setEnabled(framework::hasRows(*current()));
}

// Checks for a row again, since the action's state may be older than the list, then copies the
// client into the dialog before it is shown.
void TfmDiscontInfo::showInfo() {
    data::DataSet& list = *current();
    if (!framework::hasRows(list)) return;
    std::unique_ptr<TfmDisInfoFilter> dialog(framework::TDlgBaseForm::CreateDlg<TfmDisInfoFilter>(
        nullptr, GetSession(), GetShema(), false, 0));
    dialog->setClient(static_cast<int>(list.fieldByName("WHO").asInteger()),
                      list.fieldByName("ID").asInteger(),
                      list.fieldByName("Client_Full_Name").asString());
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // The answers are copied out before the dialog is destroyed, so it is gone before an error
    // message or the results window appears.
    const DiscountInfoQuery query = dialog->query();
    dialog.reset();
    // Equal moments pass; only an end before the begin is refused, for example 10:00 to 09:00 on
    // one day.
    if (query.end < query.begin) {
        ShowMsg(textbank::format(textbank::rstr_fmtmsg_ErrPeriod,
                                 {query.begin.toIso(), query.end.toIso()}),
                {}, framework::MessageKind::Error);
        return;
    }
    if (showResults_) showResults_(query);
}

}  // namespace rebateplans
