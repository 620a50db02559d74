/*
 * Shows the client price tariffs in one grid and the periods of the current tariff in another, and
 * runs the commands that add, change and delete them. Scrolling the tariff query refills the
 * description and reopens the period query for the new row, so the right side follows the left. A
 * writing command asks first, through a dialog or a confirmation, then calls a procedure of
 * OC_PLIST_PACK, and reloads through refreshAt or openPeriods. updateButtons derives the state of
 * the commands from the two rights and from which of the queries have rows, so it has to run after
 * a change to either.
 */
#include "TfmTarifPrice.h"

#include "DefineClientPrice.h"
#include "RatecardTexts.h"
#include "SectionPrice.h"
#include "TariffDialogs.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/UiAction.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"

#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace ratecard {

using textbank::qs;

namespace {

// Builds one half of the splitter: a heading label on top and a box layout under it. The pane is
// returned, while the label and the layout go out through the reference arguments, so the caller
// can name the heading and add its own widgets below it.
QWidget* side(QWidget* parent, QLabel*& heading, QLayout*& layout) {
    auto* pane = new QWidget(parent);
    auto* box = new QVBoxLayout(pane);
    box->setContentsMargins(0, 0, 0, 0);
    heading = new QLabel(pane);
    box->addWidget(heading);
    layout = box;
    return pane;
}

}  // namespace

// Only builds the window: the queries get their SQL here but are first opened in AfterCreateForm,
// when the session is there and all the widgets exist.
TfmTarifPrice::TfmTarifPrice(const framework::FormArgs& args)
    : TMainBaseForm(args), pack_(framework::schemaPackage(*this, "OC_PLIST_PACK")) {
    setObjectName("TfmTarifPrice");
    resize(820, 460);
    framework::QueryDataSet& tariffs = *OraQuery1();
    tariffs.query().setSql("SELECT * FROM &shema.V_OC_PRICE_LIST &ORDER &FIELD");
    framework::setOrder(tariffs, "ID_PRICE_LIST");
    // The second query is tied to the first by the :ID_PRICE_LIST parameter alone, which
    // openPeriods binds again for each tariff.
    periods_ = CreateQuery(
        "OraQuery2",
        "SELECT * FROM &shema.V_OC_PLIST_TIME WHERE ID_PRICE_LIST = :ID_PRICE_LIST &ORDER &FIELD");
    framework::setOrder(*periods_, "START_DATE");
    // Runs on each move in the tariff list. It uses memoDescription_, which is created further
    // down, so the tariff query must not be opened before the constructor is through. Without rows
    // the description is emptied, so the text of the previous tariff does not stay.
    tariffs.events().afterScroll = [this](data::DataSet& ds) {
        memoDescription_->setPlainText(
            framework::hasRows(ds) ? qs(ds.fieldByName("DESCRIPTION").asString()) : QString());
        openPeriods();
    };

    // updateButtons takes this pointer as the sign that the commands exist, so this action is
    // created first and nothing may call updateButtons until the last of them, acClientPrice_, is
    // set.
    acAddTariff_ = framework::operationAction(*this, "acAddTariff", [this] { addTariff(); });
    acChangeTariff_ =
        framework::operationAction(*this, "acChangeTariff", [this] { changeTariff(); });
    acAddPeriod_ = framework::operationAction(*this, "acAddPeriod", [this] { addPeriod(); });
    acAddAsPeriod_ = framework::operationAction(*this, "acAddAsPeriod", [this] { addPeriodAs(); });
    acChangePeriod_ =
        framework::operationAction(*this, "acChangePeriod", [this] { changePeriod(); });
    acDeletePeriod_ =
        framework::operationAction(*this, "acDeletePeriod", [this] { deletePeriod(); });
    acClearPeriods_ =
        framework::operationAction(*this, "acClearPeriods", [this] { clearPeriods(); });
    // The details and the client price are windows of their own, whose commands are each one
    // unit of work: they are not run inside an operation of this window.
    acDetails_ = new QAction(this);
    acDetails_->setObjectName("acDetails");
    connect(acDetails_, &QAction::triggered, this, [this] {
        framework::runAction("TfmTarifPrice.acDetails", nullptr, [this] { showDetails(); });
    });
    acClientPrice_ = new QAction(this);
    acClientPrice_->setObjectName("acClientPrice");
    connect(acClientPrice_, &QAction::triggered, this, [this] {
        framework::runAction("TfmTarifPrice.acClientPrice", nullptr, [this] { showClientPrice(); });
    });

    auto* splitter = new QSplitter(this);
    splitter->setObjectName("Splitter1");
    // The heading is kept only in a local variable: SetTexts finds it again by its object name, so
    // the name given below and the one looked up there must stay the same. The same goes for
    // lblPeriods.
    QLabel* tariffsHeading = nullptr;
    QLayout* left = nullptr;
    splitter->addWidget(side(splitter, tariffsHeading, left));
    tariffsHeading->setObjectName("lblTariffs");
    dbgTariffs_ = AddGrid(tariffs, "dbgTariffs", qs(texts::rstrTariffsHint));
    left->addWidget(dbgTariffs_);
    memoDescription_ = new QPlainTextEdit(this);
    memoDescription_->setObjectName("MemoDESCRIPTION");
    memoDescription_->setReadOnly(true);
    memoDescription_->setMaximumHeight(70);
    left->addWidget(memoDescription_);
    QToolBar* navigator =
        framework::actionBar(this, "NavBar1", {pFirst(), pPrev(), pNext(), pLast()});
    left->addWidget(navigator);
    // The splitter would squeeze the side below its buttons' width.
    splitter->widget(0)->setMinimumWidth(640);
    left->addWidget(framework::actionBar(
        this, "ToolBar1", {pRefresh(), acAddTariff_, acChangeTariff_, acClientPrice_}));

    QLabel* periodsHeading = nullptr;
    QLayout* right = nullptr;
    splitter->addWidget(side(splitter, periodsHeading, right));
    periodsHeading->setObjectName("lblPeriods");
    dbgPeriods_ = AddGrid(*periods_, "dbgPeriods", qs(texts::rstrPeriods));
    right->addWidget(dbgPeriods_);
    right->addWidget(
        framework::actionBar(this, "ToolBar2", {acAddPeriod_, acAddAsPeriod_, acChangePeriod_}));
    right->addWidget(
        framework::actionBar(this, "ToolBar3", {acDeletePeriod_, acClearPeriods_, acDetails_}));
    clientLayout()->addWidget(splitter, 1);
    framework::dressSelectDataSet(tariffs, dbgTariffs_, {{"CAPTION", &texts::rstrTariffCaption}},
                                  {});
    framework::dressSelectDataSet(
        *periods_, dbgPeriods_,
        {{"START_DATE", &texts::rstrStartDate}, {"FINISH_DATE", &texts::rstrFinishDate}}, {});

    // A double click goes through the action instead of calling changeTariff directly, so it obeys
    // the right behind the button and runs as the same operation.
    connect(dbgTariffs_, &QTableView::doubleClicked, this, [this] {
        if (acChangeTariff_->isEnabled()) acChangeTariff_->trigger();
    });
    // The rows are checked here as well as the button, so a double click on an empty grid opens
    // nothing.
    connect(dbgPeriods_, &QTableView::doubleClicked, this, [this] {
        if (acDetails_->isEnabled() && framework::hasRows(*periods_)) acDetails_->trigger();
    });
}

// Defined here and not in the header because pack_ is a unique_ptr to db::Package, which the
// header only declares; destroying it needs the full type from db/Package.h.
TfmTarifPrice::~TfmTarifPrice() = default;

// Right 1. It may be called at any time: the flag is kept, and updateButtons returns at once while
// the actions do not exist yet.
void TfmTarifPrice::SetCanAdd(bool allowed) {
    canAdd_ = allowed;
    updateButtons();
}

void TfmTarifPrice::SetCanChange(bool allowed) {
    canChange_ = allowed;
    updateButtons();
}

// The order is that of the rights: the first procedure is for right 1 (adding tariffs), the second
// for right 2 (changing tariffs and their periods). Swapping the lines would swap the rights.
void TfmTarifPrice::FillFuncAccessList() {
    AddAccessProc([this](bool on) { SetCanAdd(on); });
    AddAccessProc([this](bool on) { SetCanChange(on); });
}

void TfmTarifPrice::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    // Without a session nothing is loaded, and the window stays with unopened queries.
    if (!GetSessionQuietly()) return;
    showFiltered_ = LoadShowFiltered();
    framework::openQuietly(*OraQuery1());
    // Called outright, so that the periods are queried for the first tariff, or for none, without
    // relying on a scroll event from the opening.
    openPeriods();
}

void TfmTarifPrice::FormShow() {
    TMainBaseForm::FormShow();
    dbgTariffs_->setFocus();
    // The grid filter can leave the tariff list without rows, so the buttons are worked out after
    // it.
    if (showFiltered_) FilterByGrid();
    updateButtons();
}

void TfmTarifPrice::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    SaveShowFiltered(showFiltered_);
}

void TfmTarifPrice::SetTexts() {
    TMainBaseForm::SetTexts();
    framework::stretchGrids(this);
    if (auto* l = findChild<QLabel*>("lblTariffs")) l->setText(qs(texts::rstrTariffs));
    if (auto* l = findChild<QLabel*>("lblPeriods")) l->setText(qs(texts::rstrPeriods));
    framework::captionActions(*this, {{acAddTariff_, &texts::rstrAddTariffAct},
                                      {acChangeTariff_, &texts::rstrChangeTariffAct},
                                      {acAddPeriod_, &texts::rstrAddPeriodAct},
                                      {acAddAsPeriod_, &texts::rstrAddAsPeriodAct},
                                      {acChangePeriod_, &texts::rstrChangePeriodAct},
                                      {acDeletePeriod_, &texts::rstrDeletePeriodAct},
                                      {acClearPeriods_, &texts::rstrClearPeriodsAct},
                                      {acDetails_, &texts::rstrDetailsAct},
                                      {acClientPrice_, &texts::rstrClientPriceAct}});
    // The grid and the description hold data entered by users, not texts of the program, so they
    // are kept out of translation.
    ExcludeFromTranslation(dbgTariffs_);
    ExcludeFromTranslation(memoDescription_);
}

// Reloads the periods for the current tariff and then sets the buttons. The afterScroll handler
// calls it as well as the commands, so it must not move in the tariff list itself.
void TfmTarifPrice::openPeriods() {
    if (!periods_ || !GetSessionQuietly()) return;
    data::DataSet& tariffs = *OraQuery1();
    // The query is closed first because a new parameter value counts only when the query is run
    // again.
    periods_->close();
    // With no tariff the parameter is -1, the id the dialogs use for a tariff not stored yet. The
    // query still runs, so the periods of the previous tariff do not stay in the grid.
    periods_->query().setParam("ID_PRICE_LIST", framework::hasRows(tariffs)
                                                    ? tariffs.fieldByName("ID_PRICE_LIST").value()
                                                    : core::Variant(std::int64_t(-1)));
    framework::openQuietly(*periods_);
    updateButtons();
}

// The one place that enables and disables the commands. For example, with right 1 but not right 2
// and with rows in both grids, only adding a tariff and the client price are enabled.
void TfmTarifPrice::updateButtons() {
    if (!acAddTariff_) return;
    acAddTariff_->setEnabled(canAdd_);
    const bool tariffs = framework::hasRows(*OraQuery1());
    // Periods count only under a tariff. The check of periods_ is for a call made before the
    // second query is created.
    const bool periods = tariffs && periods_ && framework::hasRows(*periods_);
    acChangeTariff_->setEnabled(tariffs && canChange_);
    acAddPeriod_->setEnabled(tariffs && canChange_);
    // These five need a current period. The details are among them, so they too are closed to a
    // user without right 2.
    for (QAction* a :
         {acAddAsPeriod_, acChangePeriod_, acDeletePeriod_, acClearPeriods_, acDetails_})
        a->setEnabled(periods && canChange_);
    // The client price needs neither a right nor a row: showClientPrice passes -1 when there is no
    // tariff.
    acClientPrice_->setEnabled(true);
}

// Reads the current rows of both queries without checking them, so the caller must first make sure
// there is a period, as showDetails does. With CAPTION "Base", a start of 01.02.2024 at midnight
// and no finish, a profile with that date format gives "Base  01.02.2024 - ", as dateText is empty
// for no date.
std::string TfmTarifPrice::periodCaption() const {
    data::DataSet& ds = *periods_;
    return OraQuery1()->fieldByName("CAPTION").asString() + "  " +
           dateText(ds.fieldByName("START_DATE").value()) + " - " +
           dateText(ds.fieldByName("FINISH_DATE").value());
}

// The id must be a copy taken before the call, because the query it came from is closed and
// reopened here and its current row changes.
void TfmTarifPrice::refreshAt(framework::QueryDataSet& list, const char* field,
                              const core::Variant& id) {
    // The lists are told apart by address. Tariffs are reopened and the row is found first, since
    // the periods depend on it; for periods the tariff stays where it is, and openPeriods reloads
    // them before the row is looked for.
    if (&list == OraQuery1()) {
        list.close();
        framework::openQuietly(list);
        list.locate(field, {id});
        // Called even though locate may already have scrolled, so the periods match the final row
        // also when no scroll event came.
        openPeriods();
    } else {
        openPeriods();
        list.locate(field, {id});
    }
    updateButtons();
}

void TfmTarifPrice::addTariff() {
    std::unique_ptr<TFormTarifPriceEdit> dialog(
        framework::TDlgBaseForm::CreateDlg<TFormTarifPriceEdit>(this, GetSession(), GetShema(),
                                                                false, 0));
    dialog->fill(-1, {}, {});
    // Anything but OK leaves before the first write, so a cancelled dialog needs no undoing.
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // The tariff and its first period are kept together or not at all (one operation).
    const core::Variant id =
        pack_
            ->execProcEx("INS_PLIST",
                         {{"P_NAME", dialog->name()}, {"P_DESCRIPTION", dialog->description()}})
            .byName("P_ID_PLIST")
            .value;
    // The first period takes the id just returned by INS_PLIST, so this call cannot come before
    // that one.
    pack_->execProcEx("INS_PLIST_TIME", {{"P_ID_PLIST_TIME", std::int64_t(-1)},
                                         {"P_ID_PLIST", id},
                                         {"P_START_DATE", dialog->start()}});
    refreshAt(*OraQuery1(), "ID_PRICE_LIST", id);
}

void TfmTarifPrice::changeTariff() {
    data::DataSet& ds = *OraQuery1();
    if (!framework::hasRows(ds)) return;
    // Kept as a value of its own: it is needed for the update and again after the list is
    // reopened.
    const core::Variant id = ds.fieldByName("ID_PRICE_LIST").value();
    std::unique_ptr<TFormTarifPriceEdit> dialog(
        framework::TDlgBaseForm::CreateDlg<TFormTarifPriceEdit>(this, GetSession(), GetShema(),
                                                                false, 0));
    dialog->fill(id.toDouble(), ds.fieldByName("NAME").asString(),
                 ds.fieldByName("DESCRIPTION").asString());
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // The arguments go by position and not by name as in addTariff, so their order here must be
    // that of the procedure: id, name, description.
    pack_->execProc("UPD_PLIST", {id, dialog->name(), dialog->description()});
    refreshAt(*OraQuery1(), "ID_PRICE_LIST", id);
}

void TfmTarifPrice::addPeriod() {
    data::DataSet& ds = *OraQuery1();
    if (!framework::hasRows(ds)) return;
    const core::Variant tariff = ds.fieldByName("ID_PRICE_LIST").value();
    std::unique_ptr<TFormTimePriceEdit> dialog(
        framework::TDlgBaseForm::CreateDlg<TFormTimePriceEdit>(this, GetSession(), GetShema(),
                                                               false, 0));
    // There is no period yet, hence the id -1 and an empty start.
    dialog->fill(TFormTimePriceEdit::Mode::Add, tariff.toDouble(), -1, {});
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    const core::Variant id = pack_
                                 ->execProcEx("INS_PLIST_TIME", {{"P_ID_PLIST", tariff},
                                                                 {"P_START_DATE", dialog->start()}})
                                 .byName("P_ID_PLIST_TIME")
                                 .value;
    refreshAt(*periods_, "ID_PLIST_TIME", id);
}

// Creates a period as a copy of another one of the same tariff. The current period is only the
// dialog's first proposal.
void TfmTarifPrice::addPeriodAs() {
    if (!framework::hasRows(*periods_)) return;
    const core::Variant tariff = OraQuery1()->fieldByName("ID_PRICE_LIST").value();
    std::unique_ptr<TFormTimePriceEdit> dialog(
        framework::TDlgBaseForm::CreateDlg<TFormTimePriceEdit>(this, GetSession(), GetShema(),
                                                               false, 0));
    dialog->fill(TFormTimePriceEdit::Mode::AddAs, tariff.toDouble(),
                 periods_->fieldByName("ID_PLIST_TIME").value().toDouble(),
                 periods_->fieldByName("START_DATE").value().toDateTime());
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // The source is taken from the dialog and not from the grid, because the user may have picked
    // another period there. The dialog keeps ids as double, so the id is turned back into an
    // integer for the procedure.
    const core::Variant id =
        pack_
            ->execProcEx("INS_AS_PLIST_TIME", {{"P_ID_AS", std::int64_t(dialog->sourceId())},
                                               {"P_ID_PLIST", tariff},
                                               {"P_START_DATE", dialog->start()}})
            .byName("P_ID_PLIST_TIME")
            .value;
    refreshAt(*periods_, "ID_PLIST_TIME", id);
}

void TfmTarifPrice::changePeriod() {
    if (!framework::hasRows(*periods_)) return;
    const core::Variant tariff = OraQuery1()->fieldByName("ID_PRICE_LIST").value();
    const core::Variant id = periods_->fieldByName("ID_PLIST_TIME").value();
    std::unique_ptr<TFormTimePriceEdit> dialog(
        framework::TDlgBaseForm::CreateDlg<TFormTimePriceEdit>(this, GetSession(), GetShema(),
                                                               false, 0));
    // The period's own id and start go along, so the dialog can tell this period from the others
    // when it checks that the start is not taken.
    dialog->fill(TFormTimePriceEdit::Mode::Change, tariff.toDouble(), id.toDouble(),
                 periods_->fieldByName("START_DATE").value().toDateTime());
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    pack_->execProc("UPD_PLIST_TIME", {id, dialog->start()});
    refreshAt(*periods_, "ID_PLIST_TIME", id);
}

// Asks with the start date of the current period in the question, so the user sees which one will
// go.
void TfmTarifPrice::deletePeriod() {
    if (!framework::hasRows(*periods_)) return;
    if (!Confirm(textbank::format(texts::rstr_fmtcnf_DelDateOfBeginTariff,
                                  {dateText(periods_->fieldByName("START_DATE").value())})))
        return;
    pack_->execProc("DEL_PLIST_TIME", {periods_->fieldByName("ID_PLIST_TIME").value()});
    // The deleted row cannot be found again, so the list is just reopened and not positioned
    // through refreshAt.
    openPeriods();
}

// Removes the periods of the current tariff, not just the current one: the procedure gets the
// tariff's id, while the tariff itself stays in the list.
void TfmTarifPrice::clearPeriods() {
    if (!framework::hasRows(*OraQuery1())) return;
    if (!Confirm(textbank::text(texts::rstr_DelAllDateOfBegintariff) + "?")) return;
    pack_->execProc("CLEAR_PLIST_TIME", {OraQuery1()->fieldByName("ID_PRICE_LIST").value()});
    openPeriods();
}

// The check of the rows also guards periodCaption, which reads both current rows.
void TfmTarifPrice::showDetails() {
    if (!framework::hasRows(*periods_)) return;
    ShowSectionPrice(this, GetSession(), GetShema(), periodCaption(), windowIcon(),
                     periods_->fieldByName("ID_PLIST_TIME").asFloat());
    updateButtons();
}

// Works without a tariff too: an empty list gives -1 instead of reading a field of a row that is
// not there.
void TfmTarifPrice::showClientPrice() {
    const double tariff = framework::hasRows(*OraQuery1())
                              ? OraQuery1()->fieldByName("ID_PRICE_LIST").asFloat()
                              : -1.0;
    ShowDefineClientPrice(this, GetSession(), GetShema(), tariff);
}

}  // namespace ratecard
