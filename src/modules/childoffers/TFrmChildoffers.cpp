/*
 * Shows two linked grids, services on the left and the sub-services of the current one on the
 * right, and runs the commands on them. Scrolling the services leads to SyncChildoffers, which
 * reopens the second query for the new service and refreshes the description and the enabled
 * actions. Saving goes through procedures of one database package, after a check of the user's
 * right and a dialog or a question. The transaction commands share one period, begin_ to end_,
 * which each confirmed period dialog replaces.
 */
#include "TFrmChildoffers.h"

#include "ChildoffersDialogs.h"
#include "ChildoffersTexts.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace childoffers {

using textbank::qs;

namespace {

// In this pattern mm is the month and nn the minutes. Seconds are left out, so an end of 23:59:59
// reads as 23:59 in the questions.
std::string when(core::DateTime value) {
    return core::FormatDateTime("dd/mm/yyyy hh:nn", value, core::FormatSettings::ruRU());
}

}  // namespace

TFrmChildoffers::TFrmChildoffers(const framework::FormArgs& args)
    : TMainBaseForm(args), pack_(framework::schemaPackage(*this, "CHILDOFFERS_PACK")) {
    setObjectName("TFrmChildoffers");
    resize(980, 560);
    framework::QueryDataSet& q = *OraQuery1();
    q.query().setSql(
        "SELECT '-' AS RCHECK, SRV.ID, SRV.MEASUREMENT, SRV.NAME, SRV.ACTIVNOST, SRV.SNAME\n"
        "FROM   &shema.v_service SRV\nWHERE  SRV.ID IN (9,10)\n&ORDER &FIELD");
    framework::setOrder(q, "SNAME");
    QTableView* services = AddGrid(q, "DBGridServices", qs(texts::rstrServices));
    servicesGrid_ = services;
    framework::dressSelectDataSet(
        q, services, {{"SNAME", &texts::rstrColName}, {"MEASUREMENT", &texts::rstrColUnit}}, {});
    // This ties the grids together: each move in the services brings the sub-services into line.
    q.events().afterScroll = [this](data::DataSet&) { SyncChildoffers(); };
    subs_ =
        CreateQuery("oqChildoffers",
                    "SELECT SS.ID, SS.NAME, SS.ID_SERVICE, SS.DESCRIPTION, SS.PRICE, SS.MEASURE\n"
                    "FROM &shema.V_CHILDOFFERS SS\nwhere SS.ID_SERVICE = :PID_SERVICE\n"
                    "&ORDER &FIELD");
    // The same value serviceId returns when there is no service; SyncChildoffers replaces it
    // before the query is first opened.
    subs_->query().setParam("PID_SERVICE", std::int64_t(-1));
    framework::setOrder(*subs_, "NAME");
    subsGrid_ = AddGrid(*subs_, "DBGridChildoffers", qs(texts::rstrSubServices));
    framework::dressSelectDataSet(*subs_, subsGrid_,
                                  {{"NAME", &texts::rstrColName},
                                   {"PRICE", &texts::rstrColPrice},
                                   {"MEASURE", &texts::rstrColMeasure}},
                                  {});
    // The handler uses description_ and the actions, which are created further down, so subs_ must
    // not be opened before the constructor has made them. AfterCreateForm does the first opening.
    subs_->events().afterScroll = [this](data::DataSet& ds) {
        description_->setText(framework::hasRows(ds) ? qs(ds.fieldByName("DESCRIPTION").asString())
                                                     : QString());
        updateActions();
    };
    // The actions have to exist before the toolbars below are built from them.
    acAdd_ = framework::operationAction(*this, "acAdd", [this] { addSubService(); });
    acEdit_ = framework::operationAction(*this, "acEdit", [this] { editSubService(); });
    acDelete_ = framework::operationAction(*this, "acDelete", [this] { deleteSubService(); });
    acLoad_ = framework::operationAction(*this, "acLoad", [this] { loadTransactions(); });
    acView_ = framework::operationAction(*this, "acView", [this] { viewTransactions(); });
    acReset_ = framework::operationAction(*this, "acReset", [this] { resetTransactions(); });

    auto* split = new QSplitter(this);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(
        framework::actionBar(left, "ToolBarServices", {pFirst(), pPrev(), pNext(), pLast()}));
    leftLayout->addWidget(services, 1);
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(
        framework::actionBar(right, "ToolBarChildoffers", {acAdd_, acEdit_, acDelete_}));
    rightLayout->addWidget(subsGrid_, 1);
    description_ = new QLabel(right);
    description_->setObjectName("MemoDescription");
    description_->setWordWrap(true);
    description_->setFrameShape(QFrame::StyledPanel);
    // Room for three lines of text, so that short and empty descriptions keep the same height.
    description_->setMinimumHeight(description_->fontMetrics().lineSpacing() * 3);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rightLayout->addWidget(description_);
    split->setStretchFactor(1, 2);
    clientLayout()->addWidget(split, 1);
    clientLayout()->addWidget(
        framework::actionBar(this, "ToolBarTransactions", {acLoad_, acView_, acReset_}));
    // Its text comes from the database, not from the text bank.
    ExcludeFromTranslation(description_);
    // The period first offered runs from the start of the current month to the last second of
    // today. On 15 March that is 1 March 00:00:00 to 15 March 23:59:59: one day is added, then
    // 1/86400 of a day, one second, is taken off.
    const core::DateTime today = core::DateTime::today();
    begin_ = core::DateTime::fromDate(today.year(), today.month(), 1);
    end_ = today.addDays(1).addDays(-1.0 / 86400);
}

TFrmChildoffers::~TFrmChildoffers() = default;

// Procedure i stores its answer in rights_[i], so the order of registration decides which right
// lands where. The index is captured by value because the procedures outlive the loop.
void TFrmChildoffers::FillFuncAccessList() {
    for (std::size_t i = 0; i < rights_.size(); ++i)
        AddAccessProc([this, i](bool on) { rights_[i] = on; });
}

void TFrmChildoffers::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    framework::openQuietly(*OraQuery1());
    // Called outright so that the sub-services are opened even if opening the services raised no
    // scroll event. If one did, the call finds the service already loaded and returns at once.
    SyncChildoffers();
}

void TFrmChildoffers::SetTexts() {
    TMainBaseForm::SetTexts();
    framework::captionActions(*this, {{acAdd_, &texts::rstrAdd},
                                      {acEdit_, &texts::rstrChange},
                                      {acDelete_, &texts::rstrDelete},
                                      {acLoad_, &texts::rstrLoad},
                                      {acView_, &texts::rstrView},
                                      {acReset_, &texts::rstrReset}});
}

// Gives -1 when the services are empty, so callers get a number without reading a field of a
// missing row.
std::int64_t TFrmChildoffers::serviceId() const {
    return framework::hasRows(*OraQuery1()) ? OraQuery1()->fieldByName("ID").asInteger() : -1;
}

// The sub-services of the current service, read again when it is another.
void TFrmChildoffers::ReportByGrid() {
    // The services with the sub-services of each, when the services' grid has the focus.
    if (GetFocusedGrid() == servicesGrid_)
        return RunGridReport(FindGridIntf(servicesGrid_), FindGridIntf(subsGrid_));
    TMainBaseForm::ReportByGrid();
}

// Brings the sub-services into line with the current service. The query is closed before its
// parameter changes and then opened again. The description and the actions are set here as well,
// so they are right even when the new service has no sub-services.
void TFrmChildoffers::SyncChildoffers() {
    if (!subs_) return;
    const std::int64_t service = serviceId();
    // Both conditions are needed. With no services, serviceId gives -1, which equals the
    // parameter's starting value; without the test for active the query would then never be
    // opened.
    if (subs_->active() && subs_->query().param("PID_SERVICE").toInt64() == service) return;
    subs_->close();
    subs_->query().setParam("PID_SERVICE", service);
    framework::openQuietly(*subs_);
    description_->setText(
        framework::hasRows(*subs_) ? qs(subs_->fieldByName("DESCRIPTION").asString()) : QString());
    updateActions();
}

// Adding needs only a service, while editing, deleting, loading and resetting need at least one
// sub-service. Rights play no part here: a command without its right stays enabled and is refused
// by CheckRight when run.
void TFrmChildoffers::updateActions() {
    const bool services = framework::hasRows(*OraQuery1());
    const bool subs = subs_ && framework::hasRows(*subs_);
    acAdd_->setEnabled(services);
    for (QAction* a : {acEdit_, acDelete_, acLoad_, acReset_}) a->setEnabled(subs);
    acView_->setEnabled(true);
}

// Rights count from 1 and the array from 0, so right 2 reads rights_[1]. Only 1 and 2 are valid
// arguments. A refusal shows its message here, so callers simply return.
bool TFrmChildoffers::CheckRight(int right) {
    if (rights_[std::size_t(right - 1)]) return true;
    ShowMsg(std::to_string(right) + ": " + textbank::text(texts::rstr_msg_NotHaveExecutiveRights),
            textbank::text(texts::rstr_msg_ExecutingIsForbidden), core::MessageKind::Notification);
    return false;
}

// Cancel leaves the kept period as it was. A confirmed one is offered again by the next command
// that asks, whichever of the three it is.
bool TFrmChildoffers::AskPeriod() {
    std::unique_ptr<TFormDateSel> dlg(
        framework::TDlgBaseForm::CreateDlg<TFormDateSel>(this, GetSession(), GetShema(), false, 0));
    dlg->setPeriod(begin_, end_);
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    begin_ = dlg->begin();
    end_ = dlg->end();
    return true;
}

// Builds two lines: the question with the service's name, then the period in lower case and " ?".
// It reads begin_ and end_, so AskPeriod has to come first.
std::string TFrmChildoffers::periodQuestion(const textbank::NamedText& question) {
    return textbank::format(question, {OraQuery1()->fieldByName("SNAME").asString()}) + "\n" +
           core::lowerCase(textbank::text(texts::rrstr_ForPeriod)) + " " +
           textbank::format(texts::rrstr_fmt_Period, {when(begin_), when(end_)}) + " ?";
}

void TFrmChildoffers::addSubService() {
    if (!CheckRight(1)) return;
    std::unique_ptr<TFrmAddEdit_Childoffers> dlg(
        framework::TDlgBaseForm::CreateDlg<TFrmAddEdit_Childoffers>(this, GetSession(), GetShema(),
                                                                    false, 0));
    // The id stays 0, which puts the dialog into adding mode; the service is set because the
    // dialog's name and price checks use it.
    SubService row;
    row.service = serviceId();
    dlg->fill(row);
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk || !dlg->changed()) return;
    const SubService s = dlg->typed();
    const core::Variant id =
        pack_->execFunc("INS_CHILDOFFERS", {s.service, s.name, s.measure, s.price, s.description});
    {
        // The grid is held still during the re-read. The braces end the guard before locate, so
        // the move to the new row happens with the controls live again.
        data::ControlsDisabled frozen(*subs_);
        subs_->refresh();
    }
    subs_->locate("ID", {id});
}

void TFrmChildoffers::editSubService() {
    if (!CheckRight(1)) return;
    data::DataSet& ds = *subs_;
    // The values are matched to the struct by position. NAME, MEASURE and DESCRIPTION are all
    // strings, so swapping them would compile and silently mix up the fields.
    SubService row{
        ds.fieldByName("ID").asInteger(),         ds.fieldByName("ID_SERVICE").asInteger(),
        ds.fieldByName("NAME").asString(),        ds.fieldByName("MEASURE").asString(),
        ds.fieldByName("DESCRIPTION").asString(), ds.fieldByName("PRICE").asFloat()};
    std::unique_ptr<TFrmAddEdit_Childoffers> dlg(
        framework::TDlgBaseForm::CreateDlg<TFrmAddEdit_Childoffers>(this, GetSession(), GetShema(),
                                                                    false, 0));
    dlg->fill(row);
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk || !dlg->changed()) return;
    const SubService s = dlg->typed();
    pack_->execProc("UPD_CHILDOFFERS", {s.id, s.name, s.measure, s.price, s.description});
    ds.refresh();
    // The list is sorted and a new name can move the row, so it is found again by its id.
    ds.locate("ID", {core::Variant(s.id)});
}

// Both the question and the deletion read the current row of subs_, so the row named to the user
// is the one whose id is sent.
void TFrmChildoffers::deleteSubService() {
    if (!CheckRight(1)) return;
    if (!AskYesNo(textbank::format(texts::rstr_fmtDelChildofferss,
                                   {subs_->fieldByName("NAME").asString()}),
                  textbank::text(texts::rstr_act_Del)))
        return;
    pack_->execProc("DEL_CHILDOFFERS", {subs_->fieldByName("ID").value()});
    subs_->refresh();
}

// The right is checked first, then the period is asked, then the question is put, because its text
// quotes that period. Loading covers the whole current service, not just the selected sub-service.
void TFrmChildoffers::loadTransactions() {
    if (!CheckRight(2) || !AskPeriod()) return;
    if (!AskYesNo(periodQuestion(texts::rstr_LoadTransForAllSuServices),
                  textbank::text(texts::rstr_TradePsevdoTrans)))
        return;
    const db::Params out = pack_->execProc("LOAD_ZQK_CHILDOFFERS_TRN", {serviceId(), begin_, end_});
    const std::int64_t found = out.byName("TRN_COUNT").value.toInt64();
    // With 12 found and 10 loaded the message has two lines, one for each count. With none found,
    // the loaded count is not read.
    if (found != 0)
        ShowMsgKind(textbank::text(texts::rstr_TransactionFind) + std::to_string(found) + "\n" +
                        textbank::text(texts::rstr_TransactionLoad) +
                        std::to_string(out.byName("LOAD_TRN_COUNT").value.toInt64()),
                    core::MessageKind::Notification);
    else
        ShowMsgKind(textbank::text(texts::rstr_TransactionNotFound),
                    core::MessageKind::Notification);
}

void TFrmChildoffers::resetTransactions() {
    if (!CheckRight(2) || !AskPeriod()) return;
    if (!AskYesNo(periodQuestion(texts::rstr_fmtDropForAllChildofferss),
                  textbank::text(texts::rstr_DropPsevdoTrans)))
        return;
    // The grids show no transactions, so nothing has to be read again.
    pack_->execProc("UNLOAD_ZQK_CHILDOFFERS_TRN", {serviceId(), begin_, end_});
}

// Asks for the period only: there is no right to check and no question to confirm. An empty result
// has no message of its own here.
void TFrmChildoffers::viewTransactions() {
    if (!AskPeriod()) return;
    db::StoredProc proc(GetSession(), &components(), "spGET_LOAD_TRNSRV");
    proc.setProcName(GetShema() + ".CHILDOFFERS_PACK.GET_LOAD_TRNSRV");
    // Prepared before the values are set, as the parameters are not declared in this code.
    proc.prepare();
    proc.param("PID_SERVICE").value = serviceId();
    proc.param("PDATE_START").value = begin_;
    proc.param("PDATE_END").value = end_;
    proc.execute();
    // Each pair ties a cursor field to its column caption.
    ShowDataSet(proc.cursor("RESULT"),
                textbank::text(texts::rstr_TransactionsLoaded) + ": \"" +
                    OraQuery1()->fieldByName("SNAME").asString() + "\"",
                {{"DATEOF", textbank::text(texts::rstrColDate)},
                 {"GRAF_NUM", textbank::text(texts::rstrColCard)},
                 {"GDSNAME", textbank::text(texts::rstrColGoods)},
                 {"PRICE", textbank::text(texts::rstrColPrice)},
                 {"AMOUNT", textbank::text(texts::rstrColAmount)}});
}

}  // namespace childoffers
