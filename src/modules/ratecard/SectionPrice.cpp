/*
 * Shows and edits the sections of one price-list period, together with the content rows, issuers
 * and points that belong to the current section. The main window keeps four linked queries: the
 * section list is the master and the other three follow its current row. Each command asks or
 * confirms, calls the OC_PLIST_PACK package and then re-reads the lists it may have changed. Two
 * small dialogs collect a section name or a tariff row and check the input before they close with
 * OK. The period or section must be set on a window or picker before it is shown, because its
 * query takes it as a parameter.
 */
#include "SectionPrice.h"

#include "RatecardTexts.h"

#include "framework/FormCommands.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/TFormPOS_Select.h"

#include "widgets/TEditPanel.h"
#include "widgets/TNumberEdit.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/MessageService.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace ratecard {

using textbank::qs;

namespace {

// The name box accepts no more characters than this, so a longer name cannot be typed.
constexpr int kSectionNameLength = 20;
// Shared by the content grid and the value box of the content dialog, so that a kind of value has
// the same colour in both places. Change them together with the rules in updateColour.
const QColor kSkyBlue(166, 202, 240);
const QColor kMoneyGreen(192, 220, 192);

// Keys arrive as floating-point values, so they are rounded to the nearest integer instead of cut
// off: 41.9999999 gives 42, not 41.
std::int64_t whole(const data::DataSet& ds, const char* field) {
    return std::llround(ds.fieldByName(field).asFloat());
}

// Joins the numbers with commas inside brackets and adds the name after a blank. {3, 12, 7} with
// "Kiosk" gives "[3,12,7] Kiosk"; with an empty name it gives "[3,12,7]" without a trailing blank.
std::string bracketed(const std::vector<std::int64_t>& numbers, const std::string& name) {
    std::string text = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += (i ? "," : "") + std::to_string(numbers[i]);
    return name.empty() ? text + "]" : text + "] " + name;
}

// The caption of a kind of value in the content list, lower-cased; empty for an unknown code.
std::string kindCaption(const std::string& code) {
    // The list can show five codes, but the content dialog offers only FP, P and C as choices. A
    // row with CL or DL still gets its caption here.
    const textbank::NamedText* text = code == "FP"   ? &texts::rstr_FixedPrice
                                      : code == "P"  ? &texts::rstr_Percents
                                      : code == "C"  ? &texts::rstr_InCurrency
                                      : code == "CL" ? &texts::rstr_NoDiscount
                                      : code == "DL" ? &texts::rstr_Deleted
                                                     : nullptr;
    return text ? core::lowerCase(textbank::text(*text)) : std::string();
}

// A section point as the content dialog keeps it: [row key, issuer, branch, point].
std::unique_ptr<core::TDBItem> pointItem(const data::DataSet& ds, const char* keyField) {
    // The order of the key parts is a contract: save() takes part 0 as the point's row key, and
    // showPlaces() prints parts 1 to 3. A null name becomes an empty string.
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{ds.fieldByName(keyField).value(), ds.fieldByName("ID_EMITENT").value(),
                           ds.fieldByName("ID_FILIAL").value(), ds.fieldByName("ID_POS").value()},
        ds.fieldByName("NAZVANIE").isNull() ? std::string()
                                            : ds.fieldByName("NAZVANIE").asString());
}

// Stacks the widgets without margins and lets only the one at index stretchAt grow. The section
// pane passes 0 because its grid comes first; the three pages pass 2 because their grid stands
// below the navigator and the toolbar.
QWidget* column(QWidget* parent, std::initializer_list<QWidget*> widgets, int stretchAt) {
    auto* pane = new QWidget(parent);
    auto* box = new QVBoxLayout(pane);
    box->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (QWidget* w : widgets) box->addWidget(w, i++ == stretchAt ? 1 : 0);
    return pane;
}

}  // namespace

// ---- the details window ---------------------------------------------------------------------

TFormSectionPrice::TFormSectionPrice(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      panelCaption_(new QLabel(this)),
      pages_(new QTabWidget(this)),
      pack_(framework::schemaPackage(*this, "OC_PLIST_PACK")) {
    setObjectName("TFormSectionPrice");
    resize(980, 520);
    framework::QueryDataSet& sections = *OraQuery1();
    // The period parameter has no value yet. setPeriod supplies it, and the query is first opened
    // in FormShow.
    sections.query().setSql(
        "SELECT * FROM &shema.V_OC_PLIST_SECTION WHERE ID_PLIST_TIME = :PID_PLIST_TIME "
        "&ORDER &FIELD");
    framework::setOrder(sections, "ID_PLIST_SECTION");
    content_ = CreateQuery("oqContent", "SELECT * FROM &shema.V_OC_PLIST_TARIF &ORDER &FIELD");
    framework::setOrder(*content_, "ID_EMITENT, ID_FILIAL, ID_POS");
    issuers_ = CreateQuery("oqIssuers",
                           "SELECT * FROM &shema.V_OC_PLIST_DEFAULT_POS_EMITENT &ORDER &FIELD");
    framework::setOrder(*issuers_, "ID_EMITENT");
    points_ = CreateQuery("oqPoints", "SELECT * FROM &shema.V_OC_PLIST_SECTION_POS &ORDER &FIELD");
    framework::setOrder(*points_, "ID_EMITENT, ID_FILIAL, ID_POS");
    // The three detail queries have no WHERE clause of their own. This link on ID_PLIST_SECTION is
    // what ties them to the current section.
    for (framework::QueryDataSet* q : {content_, issuers_, points_})
        q->setMasterSource(&sections, "ID_PLIST_SECTION", "ID_PLIST_SECTION");

    acAddSection_ = framework::operationAction(*this, "acAddSection", [this] { addSection(); });
    acChangeSection_ =
        framework::operationAction(*this, "acChangeSection", [this] { changeSection(); });
    acDeleteSection_ =
        framework::operationAction(*this, "acDeleteSection", [this] { deleteSection(); });
    acAddContent_ = framework::operationAction(*this, "acAddContent", [this] { addContent(); });
    acChangeContent_ =
        framework::operationAction(*this, "acChangeContent", [this] { changeContent(); });
    acDeleteContent_ =
        framework::operationAction(*this, "acDeleteContent", [this] { deleteContent(); });
    acClearContent_ =
        framework::operationAction(*this, "acClearContent", [this] { clearContent(); });
    acAddIssuers_ = framework::operationAction(*this, "acAddIssuers", [this] { addIssuers(); });
    acDeleteIssuer_ =
        framework::operationAction(*this, "acDeleteIssuer", [this] { deleteIssuer(); });
    acClearIssuers_ =
        framework::operationAction(*this, "acClearIssuers", [this] { clearIssuers(); });
    acAddPoints_ = framework::operationAction(*this, "acAddPoints", [this] { addPoints(); });
    acDeletePoint_ = framework::operationAction(*this, "acDeletePoint", [this] { deletePoint(); });
    // This action has to stay the last one created: updateButtons tests its pointer to learn
    // whether the whole set exists.
    acClearPoints_ = framework::operationAction(*this, "acClearPoints", [this] { clearPoints(); });

    panelCaption_->setObjectName("PanelCaption");
    // A QLabel does not paint its Window colour by itself, so without this the green set below
    // would not show.
    panelCaption_->setAutoFillBackground(true);
    QPalette palette = panelCaption_->palette();
    palette.setColor(QPalette::Window, kMoneyGreen);
    panelCaption_->setPalette(palette);
    panelCaption_->setMargin(4);
    clientLayout()->addWidget(panelCaption_);

    auto* splitter = new QSplitter(this);
    splitter->setObjectName("Splitter1");
    QTableView* sectionsGrid = AddGrid(sections, "dbgSections", qs(texts::rstrSections));
    splitter->addWidget(
        column(splitter,
               {sectionsGrid, framework::navigatorBar(*this, splitter, "NavSections", sections),
                framework::actionBar(this, "ToolBarSections",
                                     {acAddSection_, acChangeSection_, acDeleteSection_})},
               0));
    pages_->setObjectName("PageControl1");
    pages_->setDocumentMode(true);
    QTableView* contentGrid = AddGrid(*content_, "dbgContent", QString());
    // The order of the addTab calls matters. The tabs are created without text, and SetTexts
    // captions them by index: 0 content, 1 issuers, 2 points.
    pages_->addTab(column(pages_,
                          {framework::navigatorBar(*this, pages_, "NavContent", *content_),
                           framework::actionBar(this, "ToolBarContent",
                                                {acAddContent_, acChangeContent_, acDeleteContent_,
                                                 acClearContent_}),
                           contentGrid},
                          2),
                   QString());
    QTableView* issuersGrid = AddGrid(*issuers_, "dbgIssuers", QString());
    pages_->addTab(column(pages_,
                          {framework::navigatorBar(*this, pages_, "NavIssuers", *issuers_),
                           framework::actionBar(this, "ToolBarIssuers",
                                                {acAddIssuers_, acDeleteIssuer_, acClearIssuers_}),
                           issuersGrid},
                          2),
                   QString());
    QTableView* pointsGrid = AddGrid(*points_, "dbgPoints", QString());
    pages_->addTab(column(pages_,
                          {framework::navigatorBar(*this, pages_, "NavPoints", *points_),
                           framework::actionBar(this, "ToolBarPoints",
                                                {acAddPoints_, acDeletePoint_, acClearPoints_}),
                           pointsGrid},
                          2),
                   QString());
    splitter->addWidget(pages_);
    // The page side takes the extra width when the window grows, since the section pane keeps the
    // default factor of 0.
    splitter->setStretchFactor(1, 2);
    clientLayout()->addWidget(splitter, 1);

    framework::dressSelectDataSet(
        sections, sectionsGrid, {{"CAPTION", &texts::rstrSectionCaption}}, [](data::DataSet& d) {
            return bracketed({whole(d, "ID_PLIST_SECTION")}, d.fieldByName("NAME").asString());
        });
    content_->addFieldDef(
        {"CAPTION_TYPE_VAL", data::FieldType::String, 40, false, data::FieldKind::Calculated});
    content_->addFieldDef(
        {"CAPTION_SERV", data::FieldType::String, 100, false, data::FieldKind::Calculated});
    // Both captions are worked out for each row and are not stored. A null ID_SERVICE means that
    // the row holds for services without a row of their own, so it gets the "otherwise" text
    // instead of a name.
    content_->events().onCalcFields = [](data::DataSet& d) {
        d.fieldByName("CAPTION_TYPE_VAL")
            .setValue(kindCaption(d.fieldByName("TYPE_VAL").asString()));
        d.fieldByName("CAPTION_SERV")
            .setValue(d.fieldByName("ID_SERVICE").isNull() ? textbank::text(texts::rstr_OtherWise)
                                                           : d.fieldByName("SERVNAME").asString());
    };
    framework::dressSelectDataSet(
        *content_, contentGrid,
        {{"CAPTION_POS", &texts::rstrPlace},
         {"CAPTION_SERV", &texts::rstrService},
         {"VAL", &texts::rstrValue},
         {"CAPTION_TYPE_VAL", &texts::rstrKind}},
        [](data::DataSet& d) {
            // A null place reads as 0: every other place.
            const std::int64_t e = whole(d, "ID_EMITENT"), f = whole(d, "ID_FILIAL"),
                               p = whole(d, "ID_POS");
            // All three numbers must be 0 for the "otherwise" text. A key that is filled only in
            // part, such as 5, 0, 0, is still printed as "[5,0,0]" with its name.
            if (e == 0 && f == 0 && p == 0) return textbank::text(texts::rstr_OtherWise);
            return bracketed({e, f, p}, d.fieldByName("POSNAME").asString());
        },
        "CAPTION_POS");
    // The handler already in place is kept and called first; a plain assignment would drop its
    // work. The new part changes only how VAL looks: 1.256 is shown with two decimals, while the
    // stored value keeps its digits.
    auto valueFormat = content_->events().afterOpen;
    content_->events().afterOpen = [valueFormat](data::DataSet& d) {
        if (valueFormat) valueFormat(d);
        d.fieldByName("VAL").setDisplayFormat("0.00");
    };
    framework::dressSelectDataSet(
        *issuers_, issuersGrid, {{"CAPTION_EMIT", &texts::rstrIssuer}},
        [](data::DataSet& d) {
            return bracketed({whole(d, "ID_EMITENT")}, d.fieldByName("NAME").asString());
        },
        "CAPTION_EMIT");
    framework::dressSelectDataSet(
        *points_, pointsGrid, {{"CAPTION", &texts::rstrPoint}, {"ADDRESS", &texts::rstrAddress}},
        [](data::DataSet& d) {
            return bracketed({whole(d, "ID_EMITENT"), whole(d, "ID_FILIAL"), whole(d, "ID_POS")},
                             d.fieldByName("NAZVANIE").asString());
        });

    // The colour of a content row tells its kind: fixed price, mark-up, nothing, discount.
    if (auto* model = dynamic_cast<data::DataSetModel*>(contentGrid->model()))
        model->setCellColours([](const data::DataSet& ds, const data::Field&, int row) {
            data::DataSetModel::CellColours c;
            // The grid paints many rows while the data set stands on one, so the values are read
            // by row number and not from the current record.
            const core::Variant type = ds.valueAt(row, ds.fieldByName("TYPE_VAL").index());
            // A row without a kind keeps the default colours of the grid.
            if (type.isNull()) return c;
            const double value = ds.valueAt(row, ds.fieldByName("VAL").index()).toDouble();
            // The backgrounds below are mostly fixed light colours, so the text is set to black as
            // well and does not follow a theme with light text.
            c.foreground = QColor(Qt::black);
            // The kind is tested before the sign, so a fixed price is blue whatever its value. For
            // other kinds 5 gives the tooltip colour, 0 gives white and -5 gives green.
            c.background = type.toString() == "FP" ? kSkyBlue
                           : value > 0  ? QApplication::palette().color(QPalette::ToolTipBase)
                           : value == 0 ? QColor(Qt::white)
                                        : kMoneyGreen;
            return c;
        });

    // A move in any of the four lists can change which commands make sense, so each list reports
    // to the same method.
    sections.events().afterScroll = [this](data::DataSet&) { updateButtons(); };
    for (framework::QueryDataSet* q : {content_, issuers_, points_})
        q->events().afterScroll = [this](data::DataSet&) { updateButtons(); };
    // A double click triggers the same action as the toolbar button, so it follows the same
    // enabling rule and does nothing while the button is grey.
    connect(sectionsGrid, &QTableView::doubleClicked, this, [this] {
        if (acChangeSection_->isEnabled()) acChangeSection_->trigger();
    });
    connect(contentGrid, &QTableView::doubleClicked, this, [this] {
        if (acChangeContent_->isEnabled()) acChangeContent_->trigger();
    });
    // The caption is text handed in by the caller, not a text of the program, so translation must
    // leave it alone.
    ExcludeFromTranslation(panelCaption_);
}

TFormSectionPrice::~TFormSectionPrice() = default;

// Must run before the window is shown, because FormShow opens the section query with this
// parameter. It does not reopen a query, so a later call alone would not change the rows on
// screen. The key is held as a double and rounded wherever it goes to the database.
void TFormSectionPrice::setPeriod(double periodId, const std::string& caption) {
    periodId_ = periodId;
    panelCaption_->setText(qs(caption));
    OraQuery1()->query().setParam("PID_PLIST_TIME", std::int64_t(std::llround(periodId)));
}

void TFormSectionPrice::FormShow() {
    TDlgBaseForm::FormShow();
    // The section list is opened first, since the other three take their section from its current
    // row.
    for (framework::QueryDataSet* q : {OraQuery1(), content_, issuers_, points_})
        framework::openQuietly(*q);
    // Needed even when the lists are empty, so that the buttons match the freshly opened data
    // before the user can press one.
    updateButtons();
    pages_->setCurrentIndex(0);
}

void TFormSectionPrice::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstr_detail_of_tarif));
    KeepOwnCaption();
    // The commands of this window call the package themselves, so there is nothing left to confirm
    // at the end and the OK button reads as "close".
    OkBtn()->setText(qs(texts::rstrClose));
    framework::stretchGrids(this);
    pages_->setTabText(0, qs(texts::rstrContentPage));
    pages_->setTabText(1, qs(texts::rstrIssuersPage));
    pages_->setTabText(2, qs(texts::rstrPointsPage));
    framework::captionActions(*this, {{acAddSection_, &texts::rstrAddSectionAct},
                                      {acChangeSection_, &texts::rstrChangeSectionAct},
                                      {acDeleteSection_, &texts::rstrDeleteSectionAct},
                                      {acAddContent_, &texts::rstrAddAct},
                                      {acChangeContent_, &texts::rstrChangeAct},
                                      {acDeleteContent_, &texts::rstrDeleteAct},
                                      {acClearContent_, &texts::rstrDeleteAllAct},
                                      {acAddIssuers_, &texts::rstrAddAct},
                                      {acDeleteIssuer_, &texts::rstrDeleteAct},
                                      {acClearIssuers_, &texts::rstrDeleteAllAct},
                                      {acAddPoints_, &texts::rstrAddAct},
                                      {acDeletePoint_, &texts::rstrDeleteAct},
                                      {acClearPoints_, &texts::rstrDeleteAllAct}});
}

// Derives the state of the buttons from the row counts. With no section only "add section" stays
// enabled. With a section, its change and delete commands and the three "add" commands of the
// pages become available. Changing, deleting or clearing in a page also needs a row in that page's
// list.
void TFormSectionPrice::updateButtons() {
    // Guards against a call that comes before the constructor has created the actions.
    if (!acClearPoints_) return;
    const bool sections = framework::hasRows(*OraQuery1());
    acAddSection_->setEnabled(true);
    for (QAction* a :
         {acChangeSection_, acDeleteSection_, acAddContent_, acAddIssuers_, acAddPoints_})
        a->setEnabled(sections);
    // A detail list counts only while there is a section, so rows without a master can never
    // enable a command.
    const bool content = sections && framework::hasRows(*content_);
    const bool issuers = sections && framework::hasRows(*issuers_);
    const bool points = sections && framework::hasRows(*points_);
    for (QAction* a : {acChangeContent_, acDeleteContent_, acClearContent_}) a->setEnabled(content);
    for (QAction* a : {acDeleteIssuer_, acClearIssuers_}) a->setEnabled(issuers);
    for (QAction* a : {acDeletePoint_, acClearPoints_}) a->setEnabled(points);
}

// The key of the current section, returned as a copy that stays valid when the query is closed.
// Callers first check that a list has rows, because the value means nothing without a current row.
core::Variant TFormSectionPrice::section() const {
    return OraQuery1()->fieldByName("ID_PLIST_SECTION").value();
}

// Re-reads the sections, returns to the one with key "at" and then reloads its three detail lists.
// A null key means that there is no row to return to, as after a deletion. The details come last
// because they depend on the row that locate has found.
void TFormSectionPrice::refreshSections(const core::Variant& at) {
    framework::QueryDataSet& sections = *OraQuery1();
    sections.close();
    framework::openQuietly(sections);
    if (!at.isNull()) sections.locate("ID_PLIST_SECTION", {at});
    for (framework::QueryDataSet* q : {content_, issuers_, points_}) refreshDetail(*q);
}

// Closing and opening again makes the query run anew. The buttons follow afterwards, because the
// list may have become empty or received its first row.
void TFormSectionPrice::refreshDetail(framework::QueryDataSet& list) {
    list.close();
    framework::openQuietly(list);
    updateButtons();
}

void TFormSectionPrice::addSection() {
    std::unique_ptr<TFormSectionEdit> dialog(
        TDlgBaseForm::CreateDlg<TFormSectionEdit>(this, GetSession(), GetShema(), false, 0));
    // The key -1 marks a section that does not exist yet; the dialog chooses its title by it and
    // passes it on to the name check.
    dialog->fill(periodId_, -1, {});
    if (dialog->ShowModal() != kResultOk) return;
    // The package returns the key of the new section in an output parameter. It is fetched by name
    // and used to place the cursor on the new row.
    const core::Variant id =
        pack_
            ->execProcEx("INS_PLIST_SECTION",
                         {{"P_NAME", dialog->name()},
                          {"P_ID_PLIST_TIME", std::int64_t(std::llround(periodId_))}})
            .byName("P_ID_PLIST_SECTION")
            .value;
    refreshSections(id);
}

void TFormSectionPrice::changeSection() {
    if (!framework::hasRows(*OraQuery1())) return;
    // The key is taken before the dialog opens and serves three times: for the name check, for the
    // update and for finding the row again after the reload.
    const core::Variant id = section();
    std::unique_ptr<TFormSectionEdit> dialog(
        TDlgBaseForm::CreateDlg<TFormSectionEdit>(this, GetSession(), GetShema(), false, 0));
    dialog->fill(periodId_, id.toDouble(), OraQuery1()->fieldByName("NAME").asString());
    if (dialog->ShowModal() != kResultOk) return;
    pack_->execProc("UPD_PLIST_SECTION",
                    {id, core::trim(dialog->name()), std::int64_t(std::llround(periodId_))});
    refreshSections(id);
}

void TFormSectionPrice::deleteSection() {
    if (!framework::hasRows(*OraQuery1())) return;
    if (!Confirm(textbank::format(texts::rstr_fmtDelSection,
                                  {OraQuery1()->fieldByName("NAME").asString()})))
        return;
    pack_->execProc("DEL_PLIST_SECTION", {section()});
    // The deleted section cannot be located again, so no key is passed.
    refreshSections({});
}

void TFormSectionPrice::addIssuers() {
    if (!framework::hasRows(*OraQuery1())) return;
    core::TDBItemList chosen;
    if (!framework::SelectPOSEmitent(GetSession(), GetShema(), &chosen, periodId_,
                                     framework::PosTariff::Price))
        return;
    // The issuers are kept with this command: all of them, or none when one is refused.
    for (const auto& item : chosen.items())
        pack_->execProcEx("INS_PLIST_SECT_POS_EMITENT",
                          {{"P_ID_POS_EMITENT", std::int64_t(std::llround(item->GetID()))},
                           {"P_ID_PLIST_SECTION", section()},
                           {"P_ID_PLIST_TIME", std::int64_t(std::llround(periodId_))}});
    refreshDetail(*issuers_);
}

void TFormSectionPrice::deleteIssuer() {
    if (!framework::hasRows(*issuers_)) return;
    if (!Confirm(textbank::format(texts::rstrDelEmitentFromSection,
                                  {issuers_->fieldByName("CAPTION_EMIT").asString()})))
        return;
    // This is the key of the assignment row, not the issuer's own number in ID_EMITENT.
    pack_->execProc("DEL_PLIST_SECT_POS_EMITENT",
                    {issuers_->fieldByName("ID_DEFAULT_POS_EMITENT").value()});
    refreshDetail(*issuers_);
    // The content list is read again as well, so that it shows what the package has left of it.
    // Adding issuers needs only its own list.
    refreshDetail(*content_);
}

void TFormSectionPrice::clearIssuers() {
    if (!framework::hasRows(*issuers_)) return;
    if (!Confirm(textbank::text(texts::rstrDelAllEmitentFromSection))) return;
    // Takes the key of the section, not of an issuer, since the command is meant for the whole
    // list.
    pack_->execProc("CLEAR_PLIST_SECT_POS_EMITENT", {section()});
    refreshDetail(*issuers_);
    refreshDetail(*content_);
}

void TFormSectionPrice::addPoints() {
    if (!framework::hasRows(*OraQuery1())) return;
    core::TDBItemList chosen;
    if (!framework::SelectPOS(GetSession(), GetShema(), &chosen, periodId_,
                              framework::PosTariff::Price))
        return;
    for (const auto& item : chosen.items()) {
        // Items from this picker have the key [issuer, branch, point], starting at 0. Items built
        // by pointItem have a row key in front, which moves these parts up by one, so the two
        // layouts must not be mixed.
        const core::TDBItem::Key& key = item->key();
        pack_->execProcEx("INS_PLIST_SECTION_POS",
                          {{"P_ID_PLIST_SECTION", section()},
                           {"P_ID_POS", key.at(2)},
                           {"P_ID_EMITENT", key.at(0)},
                           {"P_ID_FILIAL", key.at(1)},
                           {"P_ID_PLIST_TIME", std::int64_t(std::llround(periodId_))}});
    }
    refreshDetail(*points_);
}

void TFormSectionPrice::deletePoint() {
    if (!framework::hasRows(*points_)) return;
    if (!Confirm(textbank::format(texts::rstrDelPOSFromSection,
                                  {points_->fieldByName("CAPTION").asString()})))
        return;
    // The assignment row is addressed by its own key, so the three numbers of the point are not
    // needed here.
    pack_->execProc("DEL_PLIST_SECTION_POS",
                    {points_->fieldByName("ID_PLIST_SECTION_POS").value()});
    refreshDetail(*points_);
    // As with issuers, removing a point can touch the content rows, so both lists are reloaded.
    refreshDetail(*content_);
}

void TFormSectionPrice::clearPoints() {
    if (!framework::hasRows(*points_)) return;
    if (!Confirm(textbank::text(texts::rstrDelAllPOSFromSection))) return;
    pack_->execProc("CLEAR_PLIST_SECTION_POS", {section()});
    refreshDetail(*points_);
    refreshDetail(*content_);
}

void TFormSectionPrice::addContent() {
    if (!framework::hasRows(*OraQuery1())) return;
    std::unique_ptr<TFormContentEdit> dialog(
        TDlgBaseForm::CreateDlg<TFormContentEdit>(this, GetSession(), GetShema(), false, 0));
    dialog->fillNew(section().toDouble());
    if (dialog->ShowModal() != kResultOk) return;
    // One dialog can produce several rows, one for each pair of place and service. The dialog
    // writes them itself but uses the package object of this window.
    dialog->save(*pack_);
    refreshDetail(*content_);
}

void TFormSectionPrice::changeContent() {
    if (!framework::hasRows(*content_)) return;
    std::unique_ptr<TFormContentEdit> dialog(
        TDlgBaseForm::CreateDlg<TFormContentEdit>(this, GetSession(), GetShema(), false, 0));
    // Copies the current row into the dialog before it is shown. From then on the dialog works on
    // its own values, and save() replaces the row.
    dialog->fillRow(*content_);
    if (dialog->ShowModal() != kResultOk) return;
    // The edited row's deletion and the new rows are one unit of work.
    dialog->save(*pack_);
    refreshDetail(*content_);
}

void TFormSectionPrice::deleteContent() {
    if (!framework::hasRows(*content_)) return;
    if (!Confirm(textbank::text(texts::rstrDelContentFromSection))) return;
    pack_->execProc("DEL_PLIST_TARIF", {content_->fieldByName("ID_PLIST_TARIF").value()});
    refreshDetail(*content_);
}

void TFormSectionPrice::clearContent() {
    if (!framework::hasRows(*content_)) return;
    if (!Confirm(textbank::text(texts::rstrDelAllContentFromSection))) return;
    // The section key makes this a command for the whole content list, while deleteContent passes
    // the key of a single row.
    pack_->execProc("CLEAR_PLIST_TARIF", {section()});
    refreshDetail(*content_);
}

bool ShowSectionPrice(QWidget* owner, db::Session* session, const std::string& shema,
                      const std::string& caption, const QIcon& icon, double periodId) {
    std::unique_ptr<TFormSectionPrice> window(
        framework::TDlgBaseForm::CreateDlg<TFormSectionPrice>(owner, session, shema, false, 1));
    window->setWindowIcon(icon);
    // Has to come before ShowModal, because showing the window opens the section query with the
    // period set here.
    window->setPeriod(periodId, caption);
    // The result is true when the window was left with its OK button, which is captioned "close".
    // It does not tell whether anything was changed.
    return window->ShowModal() == framework::TDlgBaseForm::kResultOk;
}

// ---- the section dialog ---------------------------------------------------------------------

TFormSectionEdit::TFormSectionEdit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      editName_(new QLineEdit(this)),
      nameLabel_(new QLabel(this)),
      pack_(framework::schemaPackage(*this, "OC_PLIST_PACK")) {
    setObjectName("TFormSectionEdit");
    resize(360, 120);
    editName_->setObjectName("EditNAME");
    editName_->setMaxLength(kSectionNameLength);
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, editName_);
    clientLayout()->addLayout(form);
    // The box holds the user's own text, which must not be taken for a caption and translated.
    ExcludeFromTranslation(editName_);
}

TFormSectionEdit::~TFormSectionEdit() = default;

// A negative id stands for a new section. The texts are set again at the end because the window
// title depends on that id.
void TFormSectionEdit::fill(double periodId, double id, const std::string& name) {
    periodId_ = periodId;
    id_ = id;
    editName_->setText(qs(name));
    SetTexts();
}

std::string TFormSectionEdit::name() const {
    return editName_->text().toStdString();
}

void TFormSectionEdit::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(id_ < 0 ? texts::rstrAddingSection : texts::rstrChangeOfSection));
    KeepOwnCaption();
    nameLabel_->setText(qs(texts::rstrName));
    ExcludeFromTranslation(nameLabel_);
}

void TFormSectionEdit::FormShow() {
    TDlgBaseForm::FormShow();
    editName_->setFocus();
}

// The base class may refuse first. After that only OK is checked, so the dialog can always be
// cancelled with an empty or duplicate name. A refusal returns the focus to the name box and keeps
// what was typed.
bool TFormSectionEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    const std::string name = core::trim(this->name());
    // Tested before the database is asked. The name is already trimmed, so one made up of blanks
    // counts as empty.
    if (name.empty()) {
        ShowMsgKind(textbank::text(texts::rstr_FieldNotFill), core::MessageKind::Confirmation);
        editName_->setFocus();
        return false;
    }
    // Asks the package about the trimmed name within this period. The section's own key goes
    // along, -1 for a new one, and an answer of 1 keeps the dialog open.
    if (pack_
            ->execFunc("EXIST_PLIST_SECTION_NAME", {name, std::int64_t(std::llround(periodId_)),
                                                    std::int64_t(std::llround(id_))})
            .toInt64() == 1) {
        ShowMsgKind(textbank::text(texts::rstr_ThisNameAlreadyExists),
                    core::MessageKind::Confirmation);
        editName_->setFocus();
        return false;
    }
    return true;
}

// ---- the section points picker --------------------------------------------------------------

TFormSectionPOS_Select::TFormSectionPOS_Select(const framework::FormArgs& args)
    : TSelectBaseFrm(args) {
    setObjectName("TFormSectionPOS_Select");
    resize(520, 360);
    framework::QueryDataSet& q = *OraQuery1();
    // Offers only the points assigned to one section. The parameter is filled by setSection, so
    // that call must come before the picker reads its rows.
    q.query().setSql(
        "SELECT '-' AS RCHECK, sp.* FROM &shema.V_OC_PLIST_SECTION_POS sp WHERE "
        "sp.ID_PLIST_SECTION = :PID_PLIST_SECTION &ORDER &FIELD");
    framework::setOrder(q, "ID_EMITENT, ID_FILIAL, ID_POS");
    // GetDBItem puts the same column first in the item's key; the two should be changed together.
    setKeyField("ID_PLIST_SECTION_POS");
    QTableView* grid = AddGrid(q, "DBGrid1", qs(texts::rstr_PointOfServiceSectionPOS));
    // Position 0 puts the grid above whatever the base class has already added to the layout.
    clientLayout()->insertWidget(0, grid, 1);
    framework::dressSelectDataSet(
        q, grid, {{"CAPTION", &texts::rstrPoint}, {"ADDRESS", &texts::rstrAddress}},
        [](data::DataSet& d) {
            return bracketed({whole(d, "ID_EMITENT"), whole(d, "ID_FILIAL"), whole(d, "ID_POS")},
                             d.fieldByName("NAZVANIE").asString());
        });
}

void TFormSectionPOS_Select::setSection(double sectionId) {
    OraQuery1()->query().setParam("PID_PLIST_SECTION", std::int64_t(std::llround(sectionId)));
}

// Turns the current row into an item with the four-part key that the content dialog expects in its
// list of places.
std::unique_ptr<core::TDBItem> TFormSectionPOS_Select::GetDBItem() {
    return pointItem(*OraQuery1(), "ID_PLIST_SECTION_POS");
}

void TFormSectionPOS_Select::SetTexts() {
    TSelectBaseFrm::SetTexts();
    setWindowTitle(qs(texts::rstr_PointOfServiceSectionPOS));
    KeepOwnCaption();
}

// The caller's list goes straight to the picker, so the chosen points end up there. The section is
// set first because the query needs it.
bool SelectSectionPOS(QWidget* owner, db::Session* session, const std::string& shema,
                      core::TDBItemList* list, double sectionId) {
    std::unique_ptr<TFormSectionPOS_Select> picker(
        framework::TSelectBaseFrm::CreateSelect<TFormSectionPOS_Select>(owner, session, shema,
                                                                        true));
    picker->setSection(sectionId);
    return picker->GetList(list);
}

// ---- the content dialog ---------------------------------------------------------------------

namespace {

// Builds one "otherwise or choose" block and hands the two radio buttons and the panel back
// through the reference parameters. The object names grow from the given name: "PlaceGroup" gives
// "PlaceGroupOtherwise", "PlaceGroupChoose" and "PlaceGroupPanel". Qt ownership runs through the
// group, so the caller deletes nothing.
QGroupBox* choiceGroup(QWidget* parent, const char* name, QRadioButton*& otherwise,
                       QRadioButton*& choose, widgets::TEditPanel*& panel) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(name);
    auto* row = new QHBoxLayout(group);
    auto* radios = new QVBoxLayout;
    otherwise = new QRadioButton(group);
    otherwise->setObjectName(QString(name) + "Otherwise");
    choose = new QRadioButton(group);
    choose->setObjectName(QString(name) + "Choose");
    radios->addWidget(otherwise);
    radios->addWidget(choose);
    row->addLayout(radios);
    panel = new widgets::TEditPanel(group);
    panel->setObjectName(QString(name) + "Panel");
    panel->setCanDelete(true);
    // The text is only a picture of the chosen list. Typing into it would not change the items
    // that are saved, so it is read-only.
    panel->EditBox()->setReadOnly(true);
    row->addWidget(panel, 1);
    // At this point no handler is connected, so the check mark alone does not set up the list or
    // the panel. FormShow or fillRow does that.
    otherwise->setChecked(true);
    return group;
}

}  // namespace

// Edits one tariff row as four parts: place, service, kind and an unsigned value. The sign is kept
// apart in sign_ and joined to the value only in save(). After construction the caller must use
// either fillNew or fillRow before showing the dialog.
TFormContentEdit::TFormContentEdit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      kinds_(new QButtonGroup(this)),
      markGroup_(new QGroupBox(this)),
      kindGroup_(new QGroupBox(this)),
      value_(new widgets::TNumberEdit(this)),
      labelUnit_(new QLabel(this)),
      notice_(new QLabel(this)) {
    setObjectName("TFormContentEdit");
    resize(560, 420);
    placeGroup_ = choiceGroup(this, "PlaceGroup", placeOtherwise_, placeChoose_, placePanel_);
    serviceGroup_ =
        choiceGroup(this, "ServiceGroup", serviceOtherwise_, serviceChoose_, servicePanel_);
    clientLayout()->addWidget(placeGroup_);
    clientLayout()->addWidget(serviceGroup_);

    markGroup_->setObjectName("MarkGroup");
    auto* marks = new QVBoxLayout(markGroup_);
    markUp_ = new QRadioButton(markGroup_);
    markUp_->setObjectName("MarkUp");
    discount_ = new QRadioButton(markGroup_);
    discount_->setObjectName("Discount");
    marks->addWidget(markUp_);
    marks->addWidget(discount_);
    // With this default, switching a new row from fixed price to percent or currency starts as a
    // discount, because kindChosen finds markUp_ unchecked and sets the sign to -1.
    discount_->setChecked(true);
    // A fixed price is neither a mark-up nor a discount, so the choice stays disabled until
    // another kind is picked.
    markGroup_->setEnabled(false);
    kindGroup_->setObjectName("KindGroup");
    auto* kindsBox = new QVBoxLayout(kindGroup_);
    // The button ids 0, 1 and 2 are used as numbers elsewhere: they stand for FP, P and C in
    // fillRow and kindChosen and for the captions in SetTexts.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(kindGroup_);
        b->setObjectName(QString("Kind%1").arg(i));
        kinds_->addButton(b, i);
        kindsBox->addWidget(b);
    }
    kinds_->button(0)->setChecked(true);
    auto* middle = new QHBoxLayout;
    middle->addWidget(kindGroup_, 1);
    middle->addWidget(markGroup_);
    clientLayout()->addLayout(middle);

    value_->setObjectName("RxCalcEdit1");
    value_->setDecimalPlaces(13);
    // At least two decimals are shown and further ones only when present: 1 appears as 1.00 and
    // 1.125 as 1.125.
    value_->setDisplayFormat("0.00#############");
    value_->setMaxLength(15);
    value_->setValue(1);
    labelUnit_->setObjectName("LabelUnit");
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(value_);
    valueRow->addWidget(labelUnit_, 1);
    clientLayout()->addLayout(valueRow);
    notice_->setObjectName("LabelNotice");
    notice_->setWordWrap(true);
    notice_->setStyleSheet("color: red");
    clientLayout()->addWidget(notice_);
    ExcludeFromTranslation(labelUnit_);
    ExcludeFromTranslation(value_);

    // When the choice changes, both buttons of the pair emit toggled, one with true and one with
    // false. Acting only on true runs the switch once.
    connect(placeOtherwise_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setPlaceOtherwise(true);
    });
    connect(placeChoose_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setPlaceOtherwise(false);
    });
    connect(serviceOtherwise_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setServiceOtherwise(true);
    });
    connect(serviceChoose_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) setServiceOtherwise(false);
    });
    placePanel_->OnClick = [this](QObject*) {
        runAction("TFormContentEdit.ChoosePlaces", [this] { choosePlaces(); });
    };
    servicePanel_->OnClick = [this](QObject*) {
        runAction("TFormContentEdit.ChooseServices", [this] { chooseServices(); });
    };
    // Empties the choice but leaves "choose" selected, so FormCloseQuery will refuse OK until
    // something is picked again. The services panel works in the same way.
    placePanel_->OnDeleteClick = [this](QObject*, bool&) {
        places_.Clear();
        placePanel_->EditBox()->SetText({});
    };
    servicePanel_->OnDeleteClick = [this](QObject*, bool&) {
        services_.Clear();
        servicePanel_->EditBox()->SetText({});
    };
    // idClicked comes only from a click by the user, not from setChecked. Code that selects a kind
    // therefore has to call kindChosen or set the fields itself.
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) { kindChosen(id); });
    // One signal is enough, since mark-up and discount exclude each other and markUp_ toggles on
    // each change. A fixed price keeps its sign of +1 whatever these buttons say.
    connect(markUp_, &QRadioButton::toggled, this, [this](bool on) {
        if (type_ != "FP") sign_ = on ? 1 : -1;
        updateColour();
    });
    connect(value_, &QLineEdit::textChanged, this, [this] { updateColour(); });

    // The unit of service 1, read once.
    db::Query unit(GetSession(), nullptr, "qUnit");
    db::setShemaComponent(unit, GetShema());
    unit.setSql("SELECT MEASUREMENT FROM &shema.V_SERVICE WHERE ID = 1");
    const db::RowSet rows = unit.rows();
    // When the service is not found or has no unit, unitText_ stays empty and the label shows only
    // its fixed part.
    if (rows.size() > 0 && !rows.value(0, "MEASUREMENT").isNull())
        unitText_ = rows.value(0, "MEASUREMENT").toString();
}

TFormContentEdit::~TFormContentEdit() = default;

// A null rowId_ marks a new row: SetTexts picks the title by it, FormShow sets the default choices
// and save() skips the deletion. Type and sign are set by hand because setChecked does not run
// kindChosen.
void TFormContentEdit::fillNew(double sectionId) {
    sectionId_ = sectionId;
    rowId_ = {};
    type_ = "FP";
    sign_ = 1;
    kinds_->button(0)->setChecked(true);
    markGroup_->setEnabled(false);
    SetTexts();
    updateColour();
}

// Splits a stored row into the parts of the dialog. For TYPE_VAL "P" and VAL -7.5 it checks the
// discount, shows 7.5 and selects kind 1, which sets sign_ to -1; saving without a change
// multiplies them back to -7.5.
void TFormContentEdit::fillRow(const data::DataSet& row) {
    rowId_ = row.fieldByName("ID_PLIST_TARIF").value();
    sectionId_ = row.fieldByName("ID_PLIST_SECTION").asFloat();
    const double value = row.fieldByName("VAL").asFloat();
    // The mark-up or discount must be set before kindChosen runs below, because that method reads
    // the sign from these buttons. A value of 0 leaves the discount default in place.
    if (value > 0) markUp_->setChecked(true);
    if (value < 0) discount_->setChecked(true);
    value_->setValue(std::fabs(value));
    const std::string type = row.fieldByName("TYPE_VAL").asString();
    const int kind = type == "FP" ? 0 : type == "P" ? 1 : type == "C" ? 2 : -1;
    if (kind >= 0) {
        kinds_->button(kind)->setChecked(true);
        kindChosen(kind);
    } else {
        // Another code stays as it is, with the sign of its value, unless a kind is chosen.
        type_ = type;
        sign_ = value < 0 ? -1 : 1;
        // Qt does not let the checked button of an exclusive group be unchecked. Without lifting
        // the rule for a moment, "fixed price" would stay selected for a row of another kind.
        kinds_->setExclusive(false);
        for (QAbstractButton* b : kinds_->buttons()) b->setChecked(false);
        kinds_->setExclusive(true);
    }
    if (row.fieldByName("ID_SERVICE").isNull()) {
        serviceOtherwise_->setChecked(true);
        // "Otherwise" may already be checked, and then setChecked emits no signal. The direct call
        // makes sure that the list and the panel are set up in any case.
        setServiceOtherwise(true);
    } else {
        // Must come before the item is added: the signal runs setServiceOtherwise(false), which
        // enables the panel but also clears the list.
        serviceChoose_->setChecked(true);
        services_.Add(core::TDBItem::CreateID(row.fieldByName("SERVNAME").asString(),
                                              row.fieldByName("ID_SERVICE").asFloat()));
        servicePanel_->EditBox()->SetText(qs(services_.GetIDList()));
    }
    if (row.fieldByName("ID_PLIST_SECTION_POS").isNull()) {
        placeOtherwise_->setChecked(true);
        setPlaceOtherwise(true);
    } else {
        placeChoose_->setChecked(true);
        // The content row has the same point columns as the picker's query, so the item gets the
        // same key layout and save() can treat both alike. As with services, it is added only
        // after the button has cleared the list.
        places_.Add(pointItem(row, "ID_PLIST_SECTION_POS"));
        showPlaces();
    }
    // The constructor could not know whether a row is edited, so the title and the unit label are
    // brought up to date here.
    SetTexts();
    updateColour();
}

void TFormContentEdit::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(rowId_.isNull() ? texts::rstrAdittionOfTariffContent
                                      : texts::rstrChangingOfTariffContent));
    KeepOwnCaption();
    placeGroup_->setTitle(qs(texts::rstrPlace));
    serviceGroup_->setTitle(qs(texts::rstrService));
    for (QRadioButton* b : {placeOtherwise_, serviceOtherwise_})
        b->setText(qs(texts::rstrOtherwiseChoice));
    for (QRadioButton* b : {placeChoose_, serviceChoose_}) b->setText(qs(texts::rstrChooseChoice));
    markUp_->setText(qs(texts::rstrMarkUp));
    discount_->setText(qs(texts::rstrDiscount));
    kinds_->button(0)->setText(qs(texts::rstrKindFixed));
    kinds_->button(1)->setText(qs(texts::rstrKindPercent));
    kinds_->button(2)->setText(qs(texts::rstrKindCurrency));
    notice_->setText(qs(texts::rstrConflictNotice));
    // The label depends on the kind: percent has a text of its own, the other kinds add the unit
    // read in the constructor. This is why kindChosen calls SetTexts again.
    labelUnit_->setText(type_ == "P" ? qs(texts::rstr_1unit_1percent)
                                     : qs(texts::rstr_1unit_100) + " " + qs(unitText_));
}

void TFormContentEdit::FormShow() {
    TDlgBaseForm::FormShow();
    // Only a new row gets these defaults; an edited row already has its choices from fillRow, and
    // setting them here would wipe them out.
    if (rowId_.isNull()) {
        placeOtherwise_->setChecked(true);
        setPlaceOtherwise(true);
        serviceOtherwise_->setChecked(true);
        setServiceOtherwise(true);
    }
}

// Switches between "every other place" and a chosen list. Each switch drops the earlier choice, so
// going to "otherwise" and back starts with an empty list. The IsAll mark is what makes save()
// write a null place.
void TFormContentEdit::setPlaceOtherwise(bool otherwise) {
    places_.Clear();
    places_.setIsAll(otherwise);
    placePanel_->EditBox()->SetText(otherwise ? qs(textbank::rstrAll) : QString());
    placePanel_->setEnabled(!otherwise);
}

// The same switch for services: with IsAll set, save() writes a null service, and the panel is
// disabled because there is nothing to pick.
void TFormContentEdit::setServiceOtherwise(bool otherwise) {
    services_.Clear();
    services_.setIsAll(otherwise);
    servicePanel_->EditBox()->SetText(otherwise ? qs(textbank::rstrAll) : QString());
    servicePanel_->setEnabled(!otherwise);
}

// Prints key parts 1 to 3 and leaves out part 0, the internal row key. Two points appear as
// "[1,2,3];[1,2,4]"; names are omitted.
void TFormContentEdit::showPlaces() {
    std::string text;
    for (const auto& item : places_.items()) {
        const core::TDBItem::Key& k = item->key();
        if (!text.empty()) text += ";";
        text += bracketed({std::llround(k.at(1).toDouble()), std::llround(k.at(2).toDouble()),
                           std::llround(k.at(3).toDouble())},
                          {});
    }
    placePanel_->EditBox()->SetText(qs(text));
}

void TFormContentEdit::choosePlaces() {
    if (!SelectSectionPOS(this, GetSession(), GetShema(), &places_, sectionId_)) return;
    // Picked points stay a list even when each point of the section is marked. With IsAll set,
    // save() would write a single row with a null place instead of one row for each point.
    places_.setIsAll(false);
    showPlaces();
}

void TFormContentEdit::chooseServices() {
    if (!framework::callPickerlib<framework::TPlGetList>("GetServiceList1", GetSession(),
                                                         GetShema().c_str(), &services_))
        return;
    // Every service marked is every other service.
    if (services_.IsAll()) {
        // Selecting the button and calling the switch replaces the long list by the "all" mark, so
        // save() writes one row with a null service.
        serviceOtherwise_->setChecked(true);
        setServiceOtherwise(true);
        return;
    }
    servicePanel_->EditBox()->SetText(qs(services_.GetIDList()));
}

// Sets the code, the sign and the unit label that belong to a kind. Fixed price always gets +1.
// The other two take the sign from the mark-up button, so percent with "discount" chosen gives -1
// and a typed 10 is saved as -10.
void TFormContentEdit::kindChosen(int kind) {
    type_ = kind == 0 ? "FP" : kind == 1 ? "P" : "C";
    markGroup_->setEnabled(kind != 0);
    sign_ = kind == 0 ? 1 : markUp_->isChecked() ? 1 : -1;
    SetTexts();
    updateColour();
}

// Follows the colours of the content grid, but takes the direction from sign_ because the box
// holds the value without its sign. A value that is not above 0 keeps the normal background, for a
// fixed price too.
void TFormContentEdit::updateColour() {
    QColor colour = QApplication::palette().color(QPalette::Base);
    if (value_->Value() > 0) {
        if (type_ == "FP")
            colour = kSkyBlue;
        else if (sign_ < 0)
            colour = kMoneyGreen;
        else
            colour = QApplication::palette().color(QPalette::ToolTipBase);
    }
    QPalette palette = value_->palette();
    palette.setColor(QPalette::Base, colour);
    value_->setPalette(palette);
}

bool TFormContentEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    // "Choose" with an empty list must be stopped here, because save() treats an empty list like
    // "otherwise" and would write a row for every other place.
    if (placeChoose_->isChecked() && places_.Count() == 0) {
        ShowMsgKind(textbank::text(texts::rstr_NotSelectPOS), core::MessageKind::Error);
        return false;
    }
    if (serviceChoose_->isChecked() && services_.Count() == 0) {
        ShowMsgKind(textbank::text(texts::rstr_NotSelectServices), core::MessageKind::Error);
        return false;
    }
    // Only a fixed price has to be above 0. A percent or currency value of 0 is accepted and later
    // appears as a white row in the grid.
    if (type_ == "FP" && !(value_->Value() > 0)) {
        ShowMsgKind(textbank::text(texts::rstr_ErrValueOfFixedPrice), core::MessageKind::Error);
        value_->setFocus();
        return false;
    }
    return true;
}

// Writes one row for each pair of place and service: 2 places and 3 services give 6 rows, and
// "otherwise" on both sides gives a single row with two nulls. An edited row is not updated but
// deleted first, so it can turn into several rows. The dialog must have passed its close check
// before this is called.
void TFormContentEdit::save(db::Package& pack) const {
    if (!rowId_.isNull()) pack.execProcEx("DEL_PLIST_TARIF", {{"P_ID_PLIST_TARIF", rowId_}});
    std::vector<core::Variant> places, services;
    // One null entry stands for "otherwise". The list must not stay empty, or the loops below
    // would insert nothing.
    if (places_.IsAll() || places_.Count() == 0)
        places.emplace_back();
    else
        for (const auto& item : places_.items()) places.push_back(item->key().at(0));
    if (services_.IsAll() || services_.Count() == 0)
        services.emplace_back();
    else
        for (const auto& item : services_.items())
            services.emplace_back(std::int64_t(std::llround(item->GetID())));
    // The sign returns to the value here: 10 with a discount is stored as -10, a fixed price of 10
    // as 10.
    const double value = value_->Value() * sign_;
    for (const core::Variant& place : places)
        for (const core::Variant& service : services)
            pack.execProcEx("INS_PLIST_TARIF",
                            {{"P_ID_PLIST_SECTION", std::int64_t(std::llround(sectionId_))},
                             {"P_ID_SERVICE", service},
                             {"P_ID_PLIST_SECTION_POS", place},
                             {"P_VAL", value},
                             {"P_TYPE_VAL", type_}});
}

}  // namespace ratecard
