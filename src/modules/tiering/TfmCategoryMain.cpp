/*
 * Runs the main window of the client categories: a list of categories on the left, the clients of
 * the current category on the right, and commands that work through the ZOLV_CATEGORY package.
 * Moving in the category list calls applyClientFilter, which reloads the clients and ends in
 * updateActions, so the enabled commands follow both lists and the four rights. A command
 * typically opens a dialog, writes after OK and reloads the list it changed through
 * refreshCategories or refreshClients, which return to the row that was current. A conflict is
 * reported and ends the command with Abort.
 */
#include "TfmCategoryMain.h"

#include "CategoryDialogs.h"
#include "TieringTexts.h"

#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "data/TChkStateList.h"
#include "db/Component.h"
#include "db/DataSetFill.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <optional>

namespace tiering {

using textbank::qs;

namespace {

const QColor kOwnNeeds(215, 228, 242);  // the system's inactive caption gradient

// The sign of each auto-attachment state (the word, drawn in its own colour), in the clients
// grid and in its legend alike: 1 allowed, 2 forbidden, anything else undefined.
const textbank::NamedText& attachSign(std::int64_t attach) {
    // The one place where a state becomes a word; attachColour below must make the same division,
    // or the word and its colour no longer agree.
    return attach == 1 ? texts::Allowed : attach == 2 ? texts::Forbidden : texts::Undefined;
}
QColor attachColour(std::int64_t attach) {
    return attach == 1 ? QColor(0, 128, 0) : attach == 2 ? QColor(192, 0, 0) : QColor(Qt::gray);
}

// A legend: a framed group of rows, each a sign drawn as the grid draws it and its meaning.
QGroupBox* legend(QWidget* parent, const char* name,
                  const std::vector<std::pair<QLabel*, const textbank::NamedText*>>& rows,
                  std::vector<std::pair<QLabel*, const textbank::NamedText*>>& captions) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    auto* grid = new QGridLayout(box);
    int r = 0;
    // The sign labels come ready made, while the label for the meaning is created here without
    // words. Adding a sign to the grid layout also moves it from its first parent into the box.
    for (const auto& [sign, meaning] : rows) {
        auto* text = new QLabel(box);
        text->setObjectName(QString::fromUtf8(name) + "Text" + QString::number(r));
        grid->addWidget(sign, r, 0);
        grid->addWidget(text, r++, 1);
        // Remembers which text belongs to which label, so that the window's SetTexts can fill them
        // all in one loop.
        captions.emplace_back(text, meaning);
    }
    grid->setColumnStretch(1, 1);
    return box;
}

// A colour left out keeps the palette's own, as with the attachment signs, which have a coloured
// word on the normal background.
QLabel* signLabel(QWidget* parent, const QString& name, std::optional<QColor> foreground,
                  std::optional<QColor> background) {
    auto* sign = new QLabel(parent);
    sign->setObjectName(name);
    sign->setMargin(2);
    QPalette p = sign->palette();
    if (foreground) p.setColor(QPalette::WindowText, *foreground);
    if (background) {
        // Without this a label does not paint its Window colour, and the background would stay
        // invisible.
        sign->setAutoFillBackground(true);
        p.setColor(QPalette::Window, *background);
    }
    sign->setPalette(p);
    return sign;
}

// Stacks the widgets without margins and gives the spare height to the one at stretchAt. Both
// calls pass 0, so the grid grows and the bars below it keep their height.
QWidget* pane(QWidget* parent, std::initializer_list<QWidget*> widgets, int stretchAt) {
    auto* w = new QWidget(parent);
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (QWidget* c : widgets) box->addWidget(c, i++ == stretchAt ? 1 : 0);
    return w;
}

// In this format mm is the month and nn the minutes, unlike the Qt format in limitToMonth, where
// MM is the month and mm the minutes.
std::string momentText(core::DateTime moment) {
    return core::FormatDateTime("dd.mm.yyyy hh:nn:ss", moment, core::FormatSettings::system());
}

}  // namespace

TfmCategoryMain::TfmCategoryMain(const framework::FormArgs& args)
    : TMainBaseForm(args), pack_(framework::schemaPackage(*this, "ZOLV_CATEGORY")) {
    setObjectName("TfmCategoryMain");
    resize(1180, 560);
    framework::QueryDataSet& categories = *OraQuery1();
    categories.query().setSql("SELECT * FROM &shema.V_ZOLV_CLIENT_CATEGORY &ORDER &FIELD");
    framework::setOrder(categories, "CLN_CATEGORY_ID");
    // The attachment state is among the hidden columns and its word is shown as ATTACH_TEXT. WHO
    // is hidden as well, but the commands need it, since a client is identified by CLIENT_ID and
    // WHO together.
    clients_ = std::make_unique<framework::MarkedList>(
        *this, *CreateQuery("oqClients"),
        framework::ListSpec{.from = "&SHEMA.V_ZOLV_LINK_CLN_CTGR_HISTORY V",
                            .columns = {{"CLIENT_ID", &texts::ColNumber},
                                        {"CLIENT_NAME", &texts::ColName},
                                        {"ATTACH_TEXT", &texts::ColAttach},
                                        {"NEXT_CATEGORY_ID", &texts::ColNextCategory},
                                        {"NEXT_DATE_OF", &texts::ColNextDate}},
                            .hidden = {"WHO", "CATEGORY_ID", "CATEGORY_ATTACH", "CLIENTTYPE",
                                       "IN_WORK", "ROWID_QUERY"},
                            .orderBy = "CLIENT_ID, WHO",
                            .marked = true,
                            .hint = &texts::Clients,
                            .queryName = "oqClients",
                            .calculated = {"ATTACH_TEXT"}});
    framework::QueryDataSet& clients = clients_->query();
    // The column does not come from the database: it is defined here, before the query is first
    // opened, and onCalcFields fills it for each row from CATEGORY_ATTACH.
    clients.addFieldDef(
        {"ATTACH_TEXT", data::FieldType::String, 40, false, data::FieldKind::Calculated});
    clients.events().onCalcFields = [](data::DataSet& ds) {
        const std::int64_t a = ds.fieldByName("CATEGORY_ATTACH").value().toInt64();
        ds.fieldByName("ATTACH_TEXT").setValue(textbank::text(attachSign(a)));
    };
    clients.events().afterScroll = [this](data::DataSet&) { updateActions(); };
    // This is the link between the two lists: a new current category reloads the clients. The
    // handler can run before the window is complete, which is why applyClientFilter and
    // updateActions test whether their controls exist.
    categories.events().afterScroll = [this](data::DataSet&) { applyClientFilter(); };

    // Ties an action to a member function, so that each command goes through operationAction in
    // the same way.
    auto op = [this](const char* name, void (TfmCategoryMain::*run)()) {
        return framework::operationAction(*this, name, [this, run] { (this->*run)(); });
    };
    acAddCategory_ = op("acAddCategory", &TfmCategoryMain::addCategory);
    acChangeCategory_ = op("acChangeCategory", &TfmCategoryMain::changeCategory);
    acDeleteCategory_ = op("acDeleteCategory", &TfmCategoryMain::deleteCategory);
    acCheckRanges_ = op("acCheckRanges", &TfmCategoryMain::checkRanges);
    acAddClients_ = op("acAddClients", &TfmCategoryMain::addClients);
    acDetachChosen_ = op("acDetachChosen", &TfmCategoryMain::detachChosen);
    acDetachAll_ = op("acDetachAll", &TfmCategoryMain::detachAll);
    acChangeAttach_ = op("acChangeAttach", &TfmCategoryMain::changeAttach);
    acHistory_ = op("acHistory", &TfmCategoryMain::showHistory);
    acSettings_ = op("acSettings", &TfmCategoryMain::editSettings);
    acSchedule_ = op("acSchedule", &TfmCategoryMain::runSchedule);
    // Keep this action the last one made: updateActions takes it as the sign that all the others
    // exist.
    acScheduleHistory_ = op("acScheduleHistory", &TfmCategoryMain::showSchedule);

    auto* splitter = new QSplitter(this);
    splitter->setObjectName("Splitter1");
    dbgCategories_ = AddGrid(categories, "dbgCategories", qs(texts::Categories));
    splitter->addWidget(pane(
        splitter,
        {dbgCategories_, framework::navigatorBar(*this, splitter, "NavCategories", categories),
         framework::actionBar(this, "ToolBarCategories", {acAddCategory_, acChangeCategory_}),
         framework::actionBar(this, "ToolBarCategories2", {acDeleteCategory_, acCheckRanges_})},
        0));
    clients_->grid()->setObjectName("dbgClients");
    auto* right = new QWidget(splitter);
    auto* rightBox = new QHBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    rightBox->addWidget(pane(right,
                             {clients_->grid(), clients_->countLabel(),
                              framework::navigatorBar(*this, right, "NavClients", clients),
                              framework::actionBar(this, "ToolBarClients",
                                                   {acAddClients_, acDetachChosen_, acDetachAll_,
                                                    acChangeAttach_, acHistory_})},
                             0),
                        1);
    auto* filters = new QVBoxLayout;
    // A change of a radio button goes the same way as a change of category, so there is a single
    // place that builds the clients' conditions.
    auto filter = [this] { applyClientFilter(); };
    // The order of the captions gives the indexes that clientConditions expects, and the
    // attachment dialog uses the same order.
    kind_ = framework::radioGroup(*this, right, "rgKind", texts::KindGroup,
                                  {&texts::Firms, &texts::Persons, &textbank::rstrAll}, 0, filter);
    attach_ = framework::radioGroup(
        *this, right, "rgAttach", texts::AttachGroup,
        {&textbank::rstrAll, &texts::Allowed, &texts::Forbidden, &texts::Undefined}, 0, filter);
    state_ = framework::radioGroup(
        *this, right, "rgState", texts::StateGroup,
        {&textbank::rstrInWork, &textbank::rstrNotInWork, &textbank::rstrAll}, 0, filter);
    // The legends: the auto-attachment signs of the clients grid, and the colour of a category
    // for own needs.
    std::vector<std::pair<QLabel*, const textbank::NamedText*>> signs;
    // The order 1, 2, 0 fits the meanings below: allowed, forbidden, undefined. Each sign is kept
    // in legendSigns_ too, because its word is set in SetTexts.
    for (std::int64_t a : {1, 2, 0}) {
        QLabel* sign = signLabel(right, QString("lblAttachSign%1").arg(a), attachColour(a), {});
        signs.emplace_back(sign, &attachSign(a));
        legendSigns_.emplace_back(sign, &attachSign(a));
    }
    attachLegend_ = legend(right, "gbAttachLegend",
                           {{signs[0].first, &texts::LegendAllowed},
                            {signs[1].first, &texts::LegendForbidden},
                            {signs[2].first, &texts::LegendUndefined}},
                           legendTexts_);
    QLabel* ownNeeds = signLabel(right, "lblOwnNeedsSign", QColor(Qt::black), kOwnNeeds);
    ownNeeds->setMinimumWidth(40);
    categoryLegend_ =
        legend(right, "gbCategoryLegend", {{ownNeeds, &texts::LegendOwnNeeds}}, legendTexts_);
    for (QWidget* w :
         std::initializer_list<QWidget*>{kind_, attach_, state_, attachLegend_, categoryLegend_})
        filters->addWidget(w);
    filters->addStretch(1);
    rightBox->addLayout(filters);
    splitter->addWidget(right);
    // The right side takes the larger share of added width. The settings below also keep the
    // category list from being dragged out of sight.
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({380, 800});
    splitter->setChildrenCollapsible(false);
    splitter->widget(0)->setMinimumWidth(81);
    clientLayout()->addWidget(splitter, 1);
    clientLayout()->addWidget(framework::actionBar(this, "ToolBarSchedule",
                                                   {acSettings_, acSchedule_, acScheduleHistory_}));

    framework::dressSelectDataSet(categories, dbgCategories_,
                                  {{"CLN_CATEGORY_ID", &texts::ColNumber},
                                   {"CATEGORY_NAME", &texts::ColName},
                                   {"RANGE_FROM", &texts::ColFrom},
                                   {"RANGE_TO", &texts::ColTo},
                                   {"EXT_ID", &texts::ColExtId}},
                                  {});
    // Whatever handler is in place by now is kept and called first. Assigning without this would
    // drop it, so the copy has to be taken after dressSelectDataSet.
    auto formats = categories.events().afterOpen;
    categories.events().afterOpen = [formats](data::DataSet& d) {
        if (formats) formats(d);
        // Done at each opening, so that both bounds still show two decimals after
        // refreshCategories has closed and reopened the query.
        for (const char* f : {"RANGE_FROM", "RANGE_TO"}) d.fieldByName(f).setDisplayFormat("0.00");
    };
    // A category for own needs is drawn on the inactive caption colour.
    if (auto* model = dynamic_cast<data::DataSetModel*>(dbgCategories_->model()))
        model->setCellColours([](const data::DataSet& ds, const data::Field&, int row) {
            data::DataSetModel::CellColours c;
            // The value is taken by row number and not from the current record, because the grid
            // paints rows that are not current.
            if (ds.valueAt(row, ds.fieldByName("CATEGORY_PURPOSE").index()).toInt64() == 1) {
                c.background = kOwnNeeds;
                c.foreground = QColor(Qt::black);
            }
            return c;
        });
    // Each auto-attachment sign in its colour, as the legend shows it.
    if (auto* model = dynamic_cast<data::DataSetModel*>(clients_->grid()->model()))
        model->setCellColours([](const data::DataSet& ds, const data::Field& f, int row) {
            data::DataSetModel::CellColours c;
            // Only the column with the word is coloured, and the colour comes from the hidden
            // state, not from the translated word.
            if (f.name() == "ATTACH_TEXT")
                c.foreground = attachColour(
                    ds.valueAt(row, ds.fieldByName("CATEGORY_ATTACH").index()).toInt64());
            return c;
        });
    // A double click is a quick way to change the current client's state. It does not pass through
    // an action, so the right and the presence of a row are tested here and runAction is called
    // explicitly.
    connect(clients_->grid(), &QTableView::doubleClicked, this, [this] {
        if (rights_[1] && hasClients())
            runAction("TfmCategoryMain.dbgClientsDblClick", [this] { toggleAttach(); });
    });
}

TfmCategoryMain::~TfmCategoryMain() = default;

// The order of registration gives the meaning of the rights: 0 adds categories and edits settings,
// 1 changes categories, attaches clients and changes their state, 2 deletes and detaches, 3 runs
// the schedule. Each one updates the commands as soon as it is granted or withdrawn.
void TfmCategoryMain::FillFuncAccessList() {
    for (int i = 0; i < 4; ++i)
        AddAccessProc([this, i](bool on) {
            rights_[i] = on;
            updateActions();
        });
}

void TfmCategoryMain::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    // Without a session the stored choice is not read and showFiltered_ keeps its initial value.
    if (!GetSessionQuietly()) return;
    showFiltered_ = LoadShowFiltered();
}

void TfmCategoryMain::FormShow() {
    TMainBaseForm::FormShow();
    // The count under the clients is the window's record count, which follows the categories
    // alone; with the clients as their detail it tells both: "categories (clients)". The
    // grids' datasets are counted once the window is made.
    if (ChkStates().FindByDataSet(OraQuery1()) && ChkStates().FindByDataSet(&clients_->query()))
        ChkStates().SetChildDS(OraQuery1(), &clients_->query());
    if (showFiltered_) FilterByGrid();
    // The session is first needed for data here, after the filter row has been arranged.
    framework::openQuietly(*OraQuery1());
    // Called explicitly so that the client list is loaded and the commands are set even if opening
    // the categories moved to no row.
    applyClientFilter();
}

void TfmCategoryMain::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    SaveShowFiltered(showFiltered_);
}

void TfmCategoryMain::SetTexts() {
    TMainBaseForm::SetTexts();
    framework::stretchGrids(this);
    // The history command in the bar has the same text as the title of the window it opens.
    framework::captionActions(*this, {{acAddCategory_, &texts::AddCategory},
                                      {acChangeCategory_, &texts::ChangeCategory},
                                      {acDeleteCategory_, &texts::DeleteCategory},
                                      {acCheckRanges_, &texts::CheckRanges},
                                      {acAddClients_, &texts::AddClients},
                                      {acDetachChosen_, &texts::DetachChosen},
                                      {acDetachAll_, &texts::DetachAll},
                                      {acChangeAttach_, &texts::ChangeAttach},
                                      {acHistory_, &texts::ShowHistory},
                                      {acSettings_, &texts::Settings},
                                      {acSchedule_, &texts::ScheduleRun},
                                      {acScheduleHistory_, &texts::ScheduleHistory}});
    attachLegend_->setTitle(qs(texts::Legend));
    categoryLegend_->setTitle(qs(texts::Categories));
    // Both lists have the same form, a label with its text, so one loop fills the signs and their
    // meanings alike.
    for (const auto* labels : {&legendSigns_, &legendTexts_})
        for (const auto& [label, text] : *labels) {
            label->setText(qs(*text));
            ExcludeFromTranslation(label);
        }
    ExcludeFromTranslation(attachLegend_);
    ExcludeFromTranslation(categoryLegend_);
}

// Gives -1 when there is no category at all, which differs from category 0: that one is a real
// row, but the commands that change, delete or attach leave it alone.
std::int64_t TfmCategoryMain::categoryId() const {
    return framework::hasRows(*OraQuery1())
               ? OraQuery1()->fieldByName("CLN_CATEGORY_ID").value().toInt64()
               : -1;
}

bool TfmCategoryMain::hasClients() const {
    return framework::hasRows(clients_->query());
}

// Loads the clients of the current category under the three filters. It runs on each category
// scroll, on each filter change and after the categories have been reloaded.
void TfmCategoryMain::applyClientFilter() {
    // The radio groups are made late in the constructor, so an earlier scroll event finds kind_
    // empty and is ignored.
    if (!kind_ || !GetSessionQuietly()) return;
    std::vector<std::string> conditions =
        clientConditions(kind_->chosen(), attach_->chosen(), state_->chosen());
    // The condition is present even without categories: the id is then -1, so the list is
    // restricted to that id and not left showing the clients of each category.
    conditions.insert(conditions.begin(), "V.CATEGORY_ID = :P_CATEGORY_ID");
    clients_->filterBy(conditions, {{"P_CATEGORY_ID", categoryId()}});
    // The first call opens the list; later calls only hand over the new conditions.
    if (!clients_->query().active()) clients_->open();
    // An empty client list may cause no scroll event, so the commands are updated here in any
    // case.
    updateActions();
}

// Works out each command from its right and the state of both lists. It runs often, on each client
// scroll for instance, and asks the database nothing.
void TfmCategoryMain::updateActions() {
    if (!acScheduleHistory_) return;
    const bool categories = framework::hasRows(*OraQuery1());
    const std::int64_t id = categoryId();
    // This tells only whether the filtered list has rows. A category whose clients are all hidden
    // by the radio buttons looks empty here, so deleteCategory still has to heed the package's
    // answer.
    const bool clients = hasClients();
    acAddCategory_->setEnabled(rights_[0]);
    acSettings_->setEnabled(rights_[0]);
    // Category 0 is a row like the others but cannot be changed, given clients, emptied or deleted
    // from this window.
    acChangeCategory_->setEnabled(rights_[1] && categories && id != 0);
    acAddClients_->setEnabled(rights_[1] && categories && id != 0);
    acChangeAttach_->setEnabled(rights_[1] && clients);
    acDeleteCategory_->setEnabled(rights_[2] && categories && id != 0 && !clients);
    acDetachChosen_->setEnabled(rights_[2] && clients && id != 0);
    acDetachAll_->setEnabled(rights_[2] && clients && id != 0);
    // No right is needed to look at the history; deleting from it depends on right 2 inside that
    // window.
    acHistory_->setEnabled(clients);
    acSchedule_->setEnabled(rights_[3]);
    acCheckRanges_->setEnabled(true);
    acScheduleHistory_->setEnabled(true);
}

// Reloads the categories and returns to the one that was current, so after an addition the
// selection stays on the old category and does not jump to the new one.
void TfmCategoryMain::refreshCategories() {
    framework::QueryDataSet& q = *OraQuery1();
    const core::Variant id =
        framework::hasRows(q) ? q.fieldByName("CLN_CATEGORY_ID").value() : core::Variant();
    q.close();
    framework::openQuietly(q);
    // The id was taken before the closing, since no field can be read from a closed query. It is
    // null only when the list had no rows.
    if (!id.isNull()) q.locate("CLN_CATEGORY_ID", {id});
    applyClientFilter();
}

// Reloads the clients after a command has changed them, with the filter as it is. The position is
// found again by CLIENT_ID and WHO, because the number alone could lead to a client of another
// kind.
void TfmCategoryMain::refreshClients() {
    framework::QueryDataSet& q = clients_->query();
    const core::Variant client =
        hasClients() ? q.fieldByName("CLIENT_ID").value() : core::Variant();
    const core::Variant who = hasClients() ? q.fieldByName("WHO").value() : core::Variant();
    q.close();
    framework::openQuietly(q);
    if (!client.isNull()) q.locate("CLIENT_ID;WHO", {client, who});
    // The reload may have removed the last client, and then the detaching commands must be
    // disabled while deleting the category may become possible.
    updateActions();
}

void TfmCategoryMain::addCategory() {
    std::unique_ptr<TfmCategory> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmCategory>(this, GetSession(), GetShema(), false, 0));
    // A null row makes the dialog an empty one with id 0, and save() then adds a category.
    dialog->fill(nullptr);
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // The dialog has checked its input before ShowModal returned OK, and it still exists here, so
    // save() can read its controls.
    dialog->save();
    refreshCategories();
}

void TfmCategoryMain::changeCategory() {
    // Shuts out no row (-1) and category 0. The latter matters because the dialog takes id 0 for a
    // new category and would add one in place of changing it.
    if (categoryId() <= 0) return;
    std::unique_ptr<TfmCategory> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmCategory>(this, GetSession(), GetShema(), false, 0));
    dialog->fill(OraQuery1());
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    dialog->save();
    refreshCategories();
}

void TfmCategoryMain::deleteCategory() {
    if (categoryId() <= 0) return;
    if (!Confirm(
            textbank::format(texts::ConfirmDelete, {OraQuery1()->fieldByName("NAME").asString()})))
        return;
    // The package decides whether the category may go: any answer but 0 means that it still has
    // clients, also those the current filter hides. Abort then ends the command.
    if (pack_->execFunc("DEL_CATEGORY", {categoryId()}).toInt64() != 0) {
        ShowMsg(textbank::text(texts::HasClients), textbank::text(textbank::rstrConfirmation),
                core::MessageKind::Confirmation);
        throw data::Abort();
    }
    // refreshCategories is not used because the row it would look for no longer exists.
    OraQuery1()->close();
    framework::openQuietly(*OraQuery1());
    applyClientFilter();
}

// Asks the package for the stretches of amounts that no category covers and shows them; it changes
// nothing.
void TfmCategoryMain::checkRanges() {
    db::StoredProc proc(GetSession(), nullptr, "spFree");
    proc.setProcName("XXX.ZOLV_CATEGORY.VALIDATE_RANGE_FREE");
    // The schema has to be set before the procedure is prepared.
    db::setShemaComponent(proc, GetShema());
    proc.prepare();
    proc.execute();
    const db::RowSet& gaps = proc.cursor("DATASET");
    // No rows means that the ranges leave no gap, which is the good result.
    if (gaps.size() == 0) {
        ShowMsg(textbank::text(texts::IntervalCorrect) + ".",
                textbank::text(texts::CheckingInterval), core::MessageKind::Information);
        return;
    }
    ShowDataSet(
        gaps, textbank::text(texts::FreeRanges),
        {{"MIN_VAL", textbank::text(texts::ColFrom)}, {"MAX_VAL", textbank::text(texts::ColTo)}});
}

void TfmCategoryMain::addClients() {
    // Without a category, or with category 0, there is nothing to attach clients to.
    if (categoryId() <= 0) return;
    std::unique_ptr<TfmCliets> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmCliets>(this, GetSession(), GetShema(), false, 0));
    dialog->setCategory(categoryId());
    // OK means that the dialog has already written the attachments while closing, so there is no
    // save() to call, only the list to reload.
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    refreshClients();
}

// Does not return: it names the client in a message and throws. Both callers depend on this, for
// their next statement deletes without asking again.
void TfmCategoryMain::conflict(const std::string& text, const std::string& client) {
    ShowMsg(textbank::text(texts::CannotDetach) + "\n" + textbank::text(texts::ClientPrefix) +
                "\"" + client + "\"" + textbank::text(texts::HasAttachment),
            textbank::text(texts::Warning), core::MessageKind::Information);
    (void)text;
    // Everything this command did is undone.
    throw data::Abort();
}

// Detaches the marked clients of the list from one moment on. Rows hidden by the filter are not
// visited, and if nothing is marked the walk changes nothing.
void TfmCategoryMain::detachChosen() {
    std::unique_ptr<TfmDateOf> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmDateOf>(this, GetSession(), GetShema(), false, 0));
    dialog->setSchedule(false);
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    // Taken once from the dialog, so all the clients are detached at the same moment; the first of
    // the next month has already become the end of this one.
    const core::DateTime moment = dialog->moment();
    data::DataSet& ds = clients_->query();
    for (ds.first(); !ds.eof(); ds.next()) {
        if (!framework::GetCheckFldValue(&ds.fieldByName(framework::kRCheckField))) continue;
        const core::Variant client = ds.fieldByName("CLIENT_ID").value();
        const core::Variant who = ds.fieldByName("WHO").value();
        // Asked for each client just before its own deletion. If the third marked client has a
        // conflict, the first two have been detached by then, and the Abort undoes that.
        if (pack_->execFunc("GET_CLIENT_1", {client, who, moment}).toInt64() != 0)
            conflict({}, "[" + client.toString() + "] " + ds.fieldByName("CLIENT_NAME").asString());
        pack_->execProc("DEL_CLIENT_CTGR", {client, who, moment});
    }
    refreshClients();
}

// Empties the whole category and not just the visible list: the package gets the category and the
// moment, but neither the filter nor the marks.
void TfmCategoryMain::detachAll() {
    std::unique_ptr<TfmDateOf> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmDateOf>(this, GetSession(), GetShema(), false, 0));
    dialog->setSchedule(false);
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    const core::DateTime moment = dialog->moment();
    // The answer is a text: "0" when no client stands in the way, otherwise the client to name in
    // the message. The arguments go by position, with the moment first here and the category first
    // in the deletion below.
    const std::string who =
        pack_->execFunc("GET_CLIENTS_CTGR_DATE_OF", {moment, categoryId()}).toString();
    if (who != "0") conflict({}, who);
    pack_->execProc("DEL_ALL_CLIENS_CTGR", {categoryId(), moment});
    refreshClients();
}

// Sends the state that each marked row has now; the new state is not worked out here. Without
// marks nothing is sent and the list is only reloaded.
void TfmCategoryMain::changeAttach() {
    if (!Confirm(textbank::text(texts::ConfirmAttach))) return;
    data::DataSet& ds = clients_->query();
    for (ds.first(); !ds.eof(); ds.next())
        if (framework::GetCheckFldValue(&ds.fieldByName(framework::kRCheckField)))
            pack_->execProcEx("CLIENT_ATTACH",
                              {{"P_CLIENT_ID", ds.fieldByName("CLIENT_ID").value()},
                               {"P_WHO", ds.fieldByName("WHO").value()},
                               {"P_CTGR_ATTACH", ds.fieldByName("CATEGORY_ATTACH").value()}});
    refreshClients();
}

// Does for the current row what changeAttach does for the marked ones, without a question. It
// reads the row straight away, so the caller has to make sure that there is one.
void TfmCategoryMain::toggleAttach() {
    data::DataSet& ds = clients_->query();
    pack_->execProcEx("CLIENT_ATTACH",
                      {{"P_CLIENT_ID", ds.fieldByName("CLIENT_ID").value()},
                       {"P_WHO", ds.fieldByName("WHO").value()},
                       {"P_CTGR_ATTACH", ds.fieldByName("CATEGORY_ATTACH").value()}});
    refreshClients();
}

void TfmCategoryMain::showHistory() {
    if (!hasClients()) return;
    data::DataSet& ds = clients_->query();
    // Copied into a string because it is used for the title and also for the message when there is
    // no history.
    const std::string name = ds.fieldByName("CLIENT_NAME").asString();
    std::unique_ptr<TfmHistory> window(framework::TDlgBaseForm::CreateDlg<TfmHistory>(
        this, GetSession(), GetShema(), false, 1, TfmHistory::Kind::Client));
    // The window deletes by itself, so it has to be told whether this user holds right 2.
    window->setCanDelete(rights_[2]);
    // The rows are read before the window is shown; without any, a message takes its place and the
    // window is discarded unseen.
    if (!window->openClient(ds.fieldByName("CLIENT_ID").value(), ds.fieldByName("WHO").value(),
                            name)) {
        ShowMsg(textbank::text(texts::ClientPrefix) + "\"" + name + "\"" +
                    textbank::text(texts::NoHistory),
                textbank::text(textbank::rstrNotification), core::MessageKind::Information);
        return;
    }
    window->ShowModal();
    // Done whatever way the window was closed, since entries may have been deleted in it and this
    // changes the clients' attachments.
    refreshClients();
}

void TfmCategoryMain::showSchedule() {
    std::unique_ptr<TfmHistory> window(framework::TDlgBaseForm::CreateDlg<TfmHistory>(
        this, GetSession(), GetShema(), false, 1, TfmHistory::Kind::Schedule));
    window->setCanDelete(rights_[2]);
    window->openSchedule();
    window->ShowModal();
    // Deleting a run can change which clients belong to the category, so the list is read again
    // here too.
    refreshClients();
}

void TfmCategoryMain::editSettings() {
    std::unique_ptr<TfmSettings> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmSettings>(this, GetSession(), GetShema(), false, 0));
    // Must come before ShowModal, or the dialog would show its defaults and OK would write them
    // over the stored settings. No list is reloaded afterwards, because the settings appear in
    // none.
    dialog->load();
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    dialog->save();
}

// Carries out a run in three steps: choose a moment without an existing run, make sure that no
// client is in the way, then let the package move the clients.
void TfmCategoryMain::runSchedule() {
    std::unique_ptr<TfmDateOf> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmDateOf>(this, GetSession(), GetShema(), false, 0));
    // Makes the dialog refuse a moment that already has a run, so a moment returned with OK has
    // passed that check.
    dialog->setSchedule(true);
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    const core::DateTime moment = dialog->moment();
    const db::RowSet attached = pack_->execCursor("GET_CLIENTS", {moment});
    // One client in the way is enough to stop the run. The user first sees how many there are and
    // then the list of them, and SCHEDULE is not called.
    if (attached.size() > 0) {
        ShowMsg(textbank::text(texts::CannotRun) + "\n" +
                    textbank::format(texts::AttachedCount, {std::to_string(attached.size())}),
                textbank::text(texts::Warning), core::MessageKind::Confirmation);
        ShowDataSet(attached, textbank::format(texts::AttachedOn, {momentText(moment)}),
                    {{"CLIENT_ID", textbank::text(texts::ColNumber)},
                     {"CLIENT_NAME", textbank::text(texts::ColName)}});
        return;
    }
    // The procedure hands its two counts back through its parameters: the clients covered by the
    // run and those it moved.
    const db::Params out = pack_->execProcEx("SCHEDULE", {{"P_DATE_OF", moment}});
    // Reloaded before the message, so the list behind it already shows the new attachments.
    refreshClients();
    ShowMsg(
        textbank::text(texts::RunDone) + "\n" +
            textbank::format(texts::RunCount, {out.byName("P_COUNT_CLIENT").value.toString()}) +
            "\n" +
            textbank::format(texts::RunMoved, {out.byName("P_NEW_COUNT_CLIENT").value.toString()}),
        textbank::text(textbank::rstrNotification), core::MessageKind::Information);
}

}  // namespace tiering
