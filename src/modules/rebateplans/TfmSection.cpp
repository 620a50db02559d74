/*
 * Shows and edits the sections of one discount tariff together with what hangs on a section: its
 * scale, content, places, place groups and issuers. The section query is the master of these
 * lists, and the services follow the scale. Moving to another section runs showSection(), which
 * reopens the scale values with new parameters and ends in updateActions(), where commands are
 * enabled or disabled. Commands change data through the package or an editor and then refresh the
 * lists they affect. ShowTarifSections() creates the window, loads it with open() and shows it
 * modally, in that order.
 */
#include "TfmSection.h"

#include "ContentEditor.h"
#include "FlagBoxes.h"
#include "RebateplansTexts.h"
#include "ScaleActions.h"
#include "TariffEditors.h"
#include "TariffWords.h"

#include "framework/FormCommands.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/TDlgBaseForm.h"
#include "framework/TFormPOS_Select.h"

#include "widgets/QMVComFunctions.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace rebateplans {

using textbank::qs;

namespace {

// Content row colours: fixed price sky blue, a mark-up clInfoBk, a discount clMoneyGreen, a
// cancellation at 0 light blue, anything else at 0 white.
const QColor kSkyBlue(0xA6, 0xCA, 0xF0), kInfoBk(0xFF, 0xFF, 0xE1), kMoneyGreen(0xC0, 0xDC, 0xC0),
    kCancel(widgets::bgrColor(0xD0E2FB)), kWhite(Qt::white);

// Scroll events can arrive while the constructor is still building, so showSection(),
// reopenValues() and updateActions() each begin by testing for something that is made late. Most
// commands read the current record without a test of their own and rely on updateActions() having
// disabled them when there is none.
class TfmSection : public framework::TDlgBaseForm {
public:
    // The steps build on each other: first the queries, then the pages with their grids, and
    // dressLists() at the end, since it needs both.
    explicit TfmSection(const framework::FormArgs& args)
        : TDlgBaseForm(args), pack_(framework::schemaPackage(*this, "REBATEPLANS_PACK")) {
        setObjectName("TfmSection");
        resize(1200, 640);
        framework::QueryDataSet& q = *OraQuery1();
        q.query().setSql(
            "SELECT * FROM &shema.V_REBATEPLANS_SECTION ODS WHERE ODS.ID_DTARIF = :P_ID_DTARIF "
            "&ORDER &FIELD");
        framework::setOrder(q, "ID_DTARIF_SECTION");
        // No grid is passed because the sections grid is made further down. The callback computes
        // the CAPTION column from the section's number and name.
        framework::dressSelectDataSet(
            q, nullptr, {{"CAPTION", &texts::rstrColTariffCaption}}, [](data::DataSet& ds) {
                return tariffCaption(ds.fieldByName("ID_DTARIF_SECTION").asFloat(),
                                     ds.fieldByName("NAME").asString());
            });
        q.events().afterScroll = [this](data::DataSet&) { showSection(); };
        // The link runs by the scale's id stored in the section, not by the section's id, so a
        // section without a scale has a null link and no row here.
        param_ = detail("oqREBATEPLANS_PARAM", "V_REBATEPLANS_PARAM", "ID_DTARIF_PARAM", q,
                        "ID_DTARIF_PARAM");
        // Second level of detail: these rows follow param_, which itself follows the sections.
        services_ = detail("oqZOLVDtarifLinkParamService", "V_ZOLV_DTARIF_LINK_PARAM_SRV",
                           "NAME_SERVICE", *param_, "ID_DTARIF_PARAM");
        // Replaces the handler set by detail(). The values depend on the current service, so they
        // must be reopened on a scroll; the commands are still updated, because reopenValues()
        // ends with that.
        services_->events().afterScroll = [this](data::DataSet&) { reopenValues(); };
        // Gets its parameters from reopenValues(), because the service it needs may be a code and
        // not a row of the services list.
        values_ = scaleValuesQuery(
            *this, *param_,
            {ParamPackDigits("DIGITS_AFTER_POINT_AMOUNT"),
             DigitsFormat(ParamPackDigits("DIGITS_AFTER_POINT_AMOUNT")), GetCostFormat()});
        // This and the next three lists are plain details of the section, linked by its id.
        items_ = detail("oqREBATEPLANS_ITEMS", "V_REBATEPLANS_ITEMS",
                        "ID_POS_EMITENT, ID_POS_FILIAL, ID_POS", q, "ID_DTARIF_SECTION");
        pos_ = detail("oqREBATEPLANS_SECTION_POS", "V_REBATEPLANS_SECTION_POS",
                      "ID_POS_EMITENT, ID_POS_FILIAL, ID_POS", q, "ID_DTARIF_SECTION");
        groups_ = detail("oqREBATEPLANS_SECTION_GRPOS", "V_REBATEPLANS_SECTION_GRPOS", "ID", q,
                         "ID_DTARIF_SECTION");
        issuers_ = detail("oqREBATEPLANS_DFLT_POS_EMITENT", "V_REBATEPLANS_DFLT_POS_EMITENT",
                          "ID_POS_EMITENT", q, "ID_DTARIF_SECTION");

        caption_ = new QLabel(this);
        caption_->setObjectName("PanelCaption");
        clientLayout()->addWidget(caption_);
        auto* split = new QSplitter(this);
        auto* left = new QWidget(split);
        auto* leftColumn = new QVBoxLayout(left);
        sectionsGrid_ = AddGrid(q, "dbgSections", QString());
        leftColumn->addWidget(sectionsGrid_, 1);
        leftColumn->addWidget(
            bar(left, "tbSections",
                {{"ActionINS_REBATEPLANS_SECTION", [this] { addSection(); }},
                 {"ActionUPD_REBATEPLANS_SECTION", [this] { changeSection(); }},
                 {"ActionDEL_REBATEPLANS_SECTION", [this] { deleteSection(); }}}));
        pages_ = new QTabWidget(split);
        pages_->setObjectName("PageControl1");
        pages_->addTab(paramsPage(), QString());
        pages_->addTab(listPage("dbgItems", *items_,
                                {{"ActionINS_REBATEPLANS_ITEMS", [this] { addItems(); }},
                                 {"ActionEditContent", [this] { changeItem(); }},
                                 {"ActionDEL_REBATEPLANS_ITEMS", [this] { deleteItem(); }},
                                 {"ActionCLEAR_REBATEPLANS_ITEMS", [this] { clearItems(); }}}),
                       QString());
        pages_->addTab(listPage("dbgPos", *pos_,
                                {{"ActionINS_REBATEPLANS_SECTION_POS", [this] { addPos(); }},
                                 {"ActionDEL_REBATEPLANS_SECTION_POS", [this] { deletePos(); }},
                                 {"ActionCLEAR_REBATEPLANS_SECTION_POS", [this] { clearPos(); }}}),
                       QString());
        pages_->addTab(listPage("dbgPosGroups", *groups_,
                                {{"acAddPOSGroup", [this] { addGroups(); }},
                                 {"acDelPOSGroup", [this] { deleteGroup(); }},
                                 {"acDelAllPOSGroup", [this] { clearGroups(); }}}),
                       QString());
        pages_->addTab(
            listPage("dbgIssuers", *issuers_,
                     {{"ActionINS_DTARIF_DEFAULT_POS_EMITENT", [this] { addIssuers(); }},
                      {"ActionDEL_DTARIF_DEFAULT_POS_EMITENT", [this] { deleteIssuer(); }},
                      {"ActionCLEAR_DTARIF_DEFLT_POS_EMITENT", [this] { clearIssuers(); }}}),
            QString());
        split->addWidget(left);
        split->addWidget(pages_);
        split->setStretchFactor(1, 3);
        clientLayout()->addWidget(split, 1);
        // A double click triggers the same action as the toolbar button. The test is needed
        // because the grid accepts clicks also while the command is disabled, for example with no
        // row to edit.
        for (auto [grid, name] : {std::pair{sectionsGrid_, "ActionUPD_REBATEPLANS_SECTION"},
                                  std::pair{valuesGrid_, "ActionUPD_REBATEPLANS_PARAM_VAL"},
                                  std::pair{itemsGrid_, "ActionEditContent"}})
            QObject::connect(grid, &QTableView::doubleClicked, this, [this, name] {
                QAction* a = act(name);
                if (a->isEnabled()) a->trigger();
            });
        // The grids are assigned by paramsPage() and listPage(), so the columns can be set up only
        // now.
        dressLists();
    }

    // Loads the window for one tariff. The section query needs its parameter before it is opened,
    // and masters come before their details in the list: sections, then scale, then services.
    void open(const std::string& caption, const core::Variant& tariff) {
        caption_->setText(qs(caption));
        tariff_ = tariff;
        OraQuery1()->query().setParam("P_ID_DTARIF", tariff);
        for (data::DataSet* ds : std::initializer_list<data::DataSet*>{
                 OraQuery1(), param_, services_, items_, pos_, groups_, issuers_})
            framework::openQuietly(*ds);
        pages_->setCurrentIndex(0);
        // The values query is missing from the list above because it is opened from here. The
        // explicit call also brings fields and commands into the right state for a tariff without
        // sections.
        showSection();
    }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(texts::rstrSectionOfTariffOfDiscount));
        KeepOwnCaption();
        ExcludeFromTranslation(caption_);
        // Same order as the addTab() calls in the constructor; a page added or moved there must be
        // added or moved here, and the loop bound below goes with it.
        const textbank::NamedText* titles[] = {&texts::rstrPageParams, &texts::rstrPageContent,
                                               &texts::rstrPagePos, &texts::rstrPagePosGroups,
                                               &texts::rstrPageIssuers};
        for (int i = 0; i < 5; ++i) pages_->setTabText(i, qs(*titles[i]));
        const std::pair<const char*, const textbank::NamedText*> captions[] = {
            {"ActionINS_REBATEPLANS_SECTION", &texts::rstrAddSection},
            {"ActionUPD_REBATEPLANS_SECTION", &texts::rstrUpdSection},
            {"ActionDEL_REBATEPLANS_SECTION", &texts::rstrDelSectionAct},
            {"ActionINS_REBATEPLANS_PARAM", &texts::rstrInsParam},
            {"ActionUPD_REBATEPLANS_PARAM", &texts::rstrUpdParam},
            {"ActionDEL_REBATEPLANS_PARAM", &texts::rstrDelParam},
            {"ActionINS_REBATEPLANS_PARAM_VAL", &texts::rstrInsParamVal},
            {"ActionUPD_REBATEPLANS_PARAM_VAL", &texts::rstrUpdParamVal},
            {"ActionDEL_REBATEPLANS_PARAM_VAL", &texts::rstrDelParamVal},
            {"ActionCLEAR_REBATEPLANS_PARAM_VAL", &texts::rstrClrParamVal},
            {"ActionVALIDATE_REBATEPLANS_PARAM_VAL", &texts::rstrVldParamVal},
            {"acAddService", &texts::rstrAddService},
            {"acDeleteService", &texts::rstrDeleteService},
            {"actClearServices", &texts::rstrClearServicesAct},
            {"acAddPeriodParam", &texts::rstrLinkPeriod},
            {"acDelPeriodParam", &texts::rstrUnlinkPeriod},
            {"ActionINS_REBATEPLANS_ITEMS", &texts::rstrAddContent},
            {"ActionEditContent", &texts::rstrEditContent},
            {"ActionDEL_REBATEPLANS_ITEMS", &texts::rstrDelContent},
            {"ActionCLEAR_REBATEPLANS_ITEMS", &texts::rstrClearContent},
            {"ActionINS_REBATEPLANS_SECTION_POS", &texts::rstrAddPos},
            {"ActionDEL_REBATEPLANS_SECTION_POS", &texts::rstrDelPos},
            {"ActionCLEAR_REBATEPLANS_SECTION_POS", &texts::rstrClearPos},
            {"acAddPOSGroup", &texts::rstrAddPosGroup},
            {"acDelPOSGroup", &texts::rstrDelPosGroup},
            {"acDelAllPOSGroup", &texts::rstrClearPosGroups},
            {"ActionINS_DTARIF_DEFAULT_POS_EMITENT", &texts::rstrAddSectionIssuer},
            {"ActionDEL_DTARIF_DEFAULT_POS_EMITENT", &texts::rstrDelIssuer},
            {"ActionCLEAR_DTARIF_DEFLT_POS_EMITENT", &texts::rstrClearIssuers}};
        // The names must match those given to bar(). A name without an action is skipped.
        for (const auto& [name, text] : captions)
            if (QAction* a = act(name)) framework::captionActions(*this, {{a, text}});
        framework::stretchGrids(this);
        // Both show data of the current section and not a fixed caption, so translation must leave
        // them alone, as with the tariff's caption above.
        ExcludeFromTranslation(paramText_);
        ExcludeFromTranslation(periodParam_);
    }

private:
    using Command = std::pair<const char*, std::function<void()>>;

    // Makes a query over one view that follows its master. The link column has to bear the same
    // name on both sides, because it is passed once for each. The query is left closed here;
    // open() opens it after the tariff is set.
    framework::QueryDataSet* detail(const char* name, const char* view, const char* order,
                                    data::DataSet& master, const char* link) {
        framework::QueryDataSet* ds =
            CreateQuery(name, std::string("SELECT * FROM &shema.") + view + " &ORDER &FIELD");
        framework::setOrder(*ds, order);
        ds->setMasterSource(&master, link, link);
        ds->events().afterScroll = [this](data::DataSet&) { updateActions(); };
        return ds;
    }

    // Null when no such action has been made yet, which updateActions() uses to tell how far
    // construction has come.
    QAction* act(const char* name) { return findChild<QAction*>(name); }

    QToolBar* bar(QWidget* parent, const char* name, std::vector<Command> commands) {
        std::vector<QAction*> actions;
        // The handler is captured by copy, because the command list is gone when the action is
        // triggered. After it returns, the commands are evaluated again, so a handler needs no
        // such call of its own; one that throws skips it.
        for (auto& [action, handler] : commands)
            actions.push_back(framework::operationAction(*this, action, [this, handler] {
                handler();
                updateActions();
            }));
        return framework::actionBar(parent, name, actions);
    }

    // Builds a toolbar above a grid for one of the lists. The toolbar's name comes from the grid's
    // by skipping three characters, so "dbgItems" gives "tbItems" and the grid name has to begin
    // with a three-letter prefix.
    QWidget* listPage(const char* grid, data::DataSet& list, std::vector<Command> commands) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(bar(page, (std::string("tb") + (grid + 3)).c_str(), std::move(commands)));
        QTableView* view = AddGrid(list, grid, QString());
        layout->addWidget(view, 1);
        // The list is recognised by its address, so the queries must exist before the pages are
        // built. The grid is stored for dressLists(), and the content list alone also gets the
        // colour legend.
        if (&list == items_) {
            itemsGrid_ = view;
            layout->addWidget(legend(page));
        }
        if (&list == pos_) posGrid_ = view;
        if (&list == groups_) groupsGrid_ = view;
        if (&list == issuers_) issuersGrid_ = view;
        return page;
    }

    // What the colours of the content rows mean.
    static QWidget* legend(QWidget* page) {
        auto* box = new QGroupBox(page);
        box->setObjectName("gbLegend");
        auto* row = new QHBoxLayout(box);
        // The colours are the same constants that the cell colouring in dressLists() uses; a new
        // colour there needs an entry here.
        const std::pair<QColor, const char*> entries[] = {{kInfoBk, "Наценка"},
                                                          {kMoneyGreen, "Скидка"},
                                                          {kCancel, "Отмена компенсации"},
                                                          {kSkyBlue, "Фиксированная цена"},
                                                          {kWhite, "Не предоставляется"}};
        int n = 0;
        for (const auto& [colour, text] : entries) {
            QLabel* sample = swatch(box, colour);
            sample->setObjectName(QString("shpLegend%1").arg(n));
            auto* label = new QLabel(QString::fromUtf8(text), box);
            // The number goes up after the label, so a sample and its label share one: shpLegend0
            // belongs to lblLegend0.
            label->setObjectName(QString("lblLegend%1").arg(n++));
            row->addWidget(sample);
            row->addWidget(label);
        }
        row->addStretch(1);
        return box;
    }

    // Builds the scale page: commands on top, then the scale's text and flags, the values beside
    // the services, and the time correction at the bottom.
    QWidget* paramsPage() {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(
            bar(page, "tbParam",
                {{"ActionINS_REBATEPLANS_PARAM", [this] { addParam(); }},
                 {"ActionUPD_REBATEPLANS_PARAM", [this] { changeParam(); }},
                 {"ActionDEL_REBATEPLANS_PARAM", [this] { deleteParam(); }},
                 {"ActionINS_REBATEPLANS_PARAM_VAL", [this] { addValue(); }},
                 {"ActionUPD_REBATEPLANS_PARAM_VAL", [this] { changeValue(); }},
                 {"ActionDEL_REBATEPLANS_PARAM_VAL", [this] { deleteValue(); }},
                 {"ActionCLEAR_REBATEPLANS_PARAM_VAL", [this] { clearValues(); }},
                 {"ActionVALIDATE_REBATEPLANS_PARAM_VAL", [this] { checkIntervals(); }},
                 {"acAddService", [this] { addServices(); }},
                 {"acDeleteService", [this] { deleteService(); }},
                 {"actClearServices", [this] { clearServices(); }}}));
        paramText_ = new QLabel(page);
        paramText_->setObjectName("lblParam");
        // Room for five lines plus 4 pixels is reserved, 84 pixels at a line spacing of 16, so the
        // grids below do not shift when a section has a shorter text or none.
        paramText_->setMinimumHeight(paramText_->fontMetrics().lineSpacing() * 5 + 4);
        layout->addWidget(paramText_);
        flags_ = std::make_unique<FlagBoxes>(page, scaleFlags());
        layout->addLayout(flags_->layout());
        auto* grids = new QSplitter(page);
        valuesGrid_ = AddGrid(*values_, "dbgValues", QString());
        servicesGrid_ = AddGrid(*services_, "dbgServices", QString());
        grids->addWidget(valuesGrid_);
        grids->addWidget(servicesGrid_);
        layout->addWidget(grids, 1);
        auto* period = new QHBoxLayout;
        periodParam_ = new QLineEdit(page);
        periodParam_->setObjectName("edPeriodParam");
        periodParam_->setReadOnly(true);
        period->addWidget(periodParam_, 1);
        // acDelPeriodParam is the last action made on this page, and updateActions() takes its
        // existence as the sign that it may begin.
        period->addWidget(bar(page, "tbPeriod",
                              {{"acAddPeriodParam", [this] { linkTimeCorrection(); }},
                               {"acDelPeriodParam", [this] { unlinkTimeCorrection(); }}}));
        layout->addLayout(period);
        return page;
    }

    // Gives the lists their columns and computed captions. It runs before open(), so the extra
    // calculated fields are defined while the queries are still closed.
    void dressLists() {
        framework::dressSelectDataSet(*services_, servicesGrid_,
                                      {{"NAME_SERVICE", &texts::rstrColService}}, {});
        framework::dressSelectDataSet(*values_, valuesGrid_,
                                      {{"MIN_VAL", &texts::rstrColFrom},
                                       {"MAX_VAL_STR", &texts::rstrColTo},
                                       {"CLIENT_VAL", &texts::rstrColCorrection}},
                                      {});
        for (const char* f : {"PLACE_CAPTION", "GROUP_CAPTION", "KIND_CAPTION"})
            items_->addFieldDef(
                {f, data::FieldType::String, 120, false, data::FieldKind::Calculated});
        items_->events().onCalcFields = [](data::DataSet& ds) {
            auto v = [&](const char* f) { return ds.fieldByName(f).value(); };
            // Null and 0 both count as "no id", so the captions below treat them alike.
            auto zero = [&](const char* f) { return v(f).isNull() || v(f).toDouble() == 0; };
            // A content row without issuer, branch and place is the "otherwise" row. One id is
            // enough for a real caption: 7, 0, 0 goes to posCaption().
            ds.fieldByName("PLACE_CAPTION")
                .setValue(zero("ID_POS_EMITENT") && zero("ID_POS_FILIAL") && zero("ID_POS")
                              ? textbank::text(texts::rstr_OtherWise)
                              : posCaption(v("ID_POS_EMITENT").toDouble(),
                                           v("ID_POS_FILIAL").toDouble(), v("ID_POS").toDouble(),
                                           ds.fieldByName("NAME_POS").asString()));
            // The group column follows the same rule with its single id.
            ds.fieldByName("GROUP_CAPTION")
                .setValue(zero("ID_POS_GR") ? textbank::text(texts::rstr_OtherWise)
                                            : idCaption(v("ID_POS_GR").toDouble(),
                                                        ds.fieldByName("POS_GR_NAME").asString()));
            ds.fieldByName("KIND_CAPTION")
                .setValue(itemKindCaption(ds.fieldByName("CLIENT_TYPE_VAL").asString()));
        };
        framework::dressSelectDataSet(*items_, itemsGrid_,
                                      {{"PLACE_CAPTION", &texts::rstrColPlace},
                                       {"GROUP_CAPTION", &texts::rstrColPosGroup},
                                       {"NAME_SERVICE", &texts::rstrColService},
                                       {"CLIENT_VAL", &texts::rstrColValue},
                                       {"KIND_CAPTION", &texts::rstrColKind}},
                                      {});
        // The colours are set on the grid's model; with a model of another type the rows keep the
        // ordinary ones.
        if (auto* model = dynamic_cast<data::DataSetModel*>(itemsGrid_->model()))
            model->setCellColours([](const data::DataSet& ds, const data::Field&, int row) {
                data::DataSetModel::CellColours c;
                // Read by row number, because painting covers many rows while the current record
                // stays where it is.
                const core::Variant kind =
                    ds.valueAt(row, ds.findField("CLIENT_TYPE_VAL")->index());
                // A row without a kind keeps the grid's default colours.
                if (kind.isNull()) return c;
                const double value =
                    ds.valueAt(row, ds.findField("CLIENT_VAL")->index()).toDouble();
                const std::string code = kind.toString();
                // The text is set to black together with the light background, so a light text
                // colour from the desktop theme cannot make it unreadable.
                c.foreground = QColor(Qt::black);
                // The order decides. "FP" wins whatever the value is, then the sign counts, and
                // the "UND" prefix matters only at 0. So a kind starting with "UND" is a mark-up
                // colour at 5, a discount colour at -5 and light blue at 0; "FP" at 0 is still sky
                // blue.
                c.background = code == "FP"                ? kSkyBlue
                               : value > 0                 ? kInfoBk
                               : value < 0                 ? kMoneyGreen
                               : code.rfind("UND", 0) == 0 ? kCancel
                                                           : kWhite;
                return c;
            });
        framework::dressSelectDataSet(
            *pos_, posGrid_,
            {{"CAPTION", &texts::rstrColPlace}, {"ADDRESS_POS", &texts::rstrColAddress}},
            [](data::DataSet& ds) {
                return posCaption(ds.fieldByName("ID_POS_EMITENT").asFloat(),
                                  ds.fieldByName("ID_POS_FILIAL").asFloat(),
                                  ds.fieldByName("ID_POS").asFloat(),
                                  ds.fieldByName("NAME_POS").asString());
            });
        // The firm needs a calculated field of its own beside CAPTION.
        for (const char* f : {"FIRM_CAPTION"})
            groups_->addFieldDef(
                {f, data::FieldType::String, 120, false, data::FieldKind::Calculated});
        framework::dressSelectDataSet(
            *groups_, groupsGrid_,
            {{"CAPTION", &texts::rstrColPosGroup}, {"FIRM_CAPTION", &texts::rstrColFirmCaption}},
            [](data::DataSet& ds) {
                // The callback returns the value for CAPTION, and filling the second calculated
                // field here saves a separate handler for it.
                ds.fieldByName("FIRM_CAPTION")
                    .setValue(firmCaption(ds.fieldByName("ID_FIRM").value(),
                                          ds.fieldByName("FIRM_NAME").asString()));
                return idCaption(ds.fieldByName("ID").asFloat(),
                                 ds.fieldByName("NAME_GRP").asString());
            });
        framework::dressSelectDataSet(
            *issuers_, issuersGrid_, {{"CAPTION", &texts::rstrColIssuerCaption}},
            [](data::DataSet& ds) {
                return idCaption(ds.fieldByName("ID_POS_EMITENT").asFloat(),
                                 ds.fieldByName("NAME_POS_EMITENT").asString());
            });
    }

    // Tells whether there is a current section. sectionId() and paramId() read the record without
    // this test, so their callers need it to hold.
    bool section() const { return hasRowsIn(OraQuery1()); }
    // Asks for both the reference in the section and the row it leads to. The tests stand in this
    // order so that the field is not read when there is no section.
    bool hasParam() const {
        return section() && !OraQuery1()->fieldByName("ID_DTARIF_PARAM").isNull() &&
               hasRowsIn(param_);
    }
    // True when the scale keeps separate values for each linked service. It decides which service
    // the values are read for and whether the services grid is shown.
    bool divided() const {
        return hasParam() && param_->fieldByName("DIVIDE_BY_SERVICE").asInteger() == 1;
    }
    core::Variant sectionId() const {
        return OraQuery1()->fieldByName("ID_DTARIF_SECTION").value();
    }
    core::Variant paramId() const { return OraQuery1()->fieldByName("ID_DTARIF_PARAM").value(); }
    // -1 when the scale is not divided by services, else the current linked service (0: none).
    core::Variant valueService() const {
        // Values of an undivided scale are asked for with -1. For a divided one with service 12
        // current the answer is 12, and with none linked it is 0, so the two situations stay
        // distinct.
        if (!divided()) return std::int64_t(-1);
        return hasRowsIn(services_) ? services_->fieldByName("ID_SERVICE").value()
                                    : core::Variant(std::int64_t(0));
    }

    // Brings the scale page in line with the current section. Without a section or a scale the
    // texts are emptied, so nothing of the previous section stays on screen.
    void showSection() {
        // The section query's scroll handler is set before the page is built, and an event in
        // between finds no label yet.
        if (!paramText_) return;
        periodParam_->setText(
            section() ? qs(OraQuery1()->fieldByName("PERIOD_PARAM_NAME").asString()) : QString());
        paramText_->setText(hasParam() ? textbank::qs(scaleText(*param_)) : QString());
        flags_->show(hasParam() ? param_ : nullptr);
        reopenValues();
    }

    // Closes the query and opens it with fresh parameters, for a change of section, of service or
    // of the values themselves. The position is lost this way; refreshValues() puts it back where
    // that matters.
    void reopenValues() {
        // Skips events that come before the values query is made or while there is no session to
        // read through.
        if (!values_ || !GetSessionQuietly()) return;
        values_->close();
        // With no section the id is null, because paramId() would read a record that does not
        // exist.
        values_->query().setParam("P_ID_DTARIF_PARAM", section() ? paramId() : core::Variant());
        values_->query().setParam("P_SERVICE_ID", valueService());
        framework::openQuietly(*values_);
        // For an undivided scale the services play no part in the values, so their grid is hidden.
        servicesGrid_->setVisible(divided());
        updateActions();
    }

    // The one place that decides which commands are enabled. It runs after each command started
    // through bar(), on scrolling in the lists and at the end of reopenValues(), so a new action
    // belongs here too.
    void updateActions() {
        if (!act("acDelPeriodParam")) return;
        const bool s = section();
        // Actions of pages not built yet are passed over.
        auto on = [this](const char* name, bool enabled) {
            if (QAction* a = act(name)) a->setEnabled(enabled);
        };
        on("ActionINS_REBATEPLANS_SECTION", OraQuery1()->active());
        on("ActionUPD_REBATEPLANS_SECTION", s);
        on("ActionDEL_REBATEPLANS_SECTION", s);
        // A section refers to one scale, so adding is open only while the reference is null;
        // changing and deleting need the scale itself.
        on("ActionINS_REBATEPLANS_PARAM", s && paramId().isNull());
        on("ActionUPD_REBATEPLANS_PARAM", hasParam());
        on("ActionDEL_REBATEPLANS_PARAM", hasParam());
        // A value of a divided scale belongs to a service, so one has to be linked before the
        // first value can be added.
        on("ActionINS_REBATEPLANS_PARAM_VAL", hasParam() && (!divided() || hasRowsIn(services_)));
        // These work on the current value row or read the scale's id from it, so the list must not
        // be empty.
        for (const char* name :
             {"ActionUPD_REBATEPLANS_PARAM_VAL", "ActionDEL_REBATEPLANS_PARAM_VAL",
              "ActionCLEAR_REBATEPLANS_PARAM_VAL", "ActionVALIDATE_REBATEPLANS_PARAM_VAL"})
            on(name, s && hasRowsIn(values_));
        on("acAddService", hasParam());
        on("acDeleteService", hasParam() && hasRowsIn(services_));
        on("actClearServices", hasParam() && hasRowsIn(services_));
        on("acAddPeriodParam", s);
        // Depends on the section alone, so it is also enabled when no time correction is linked.
        on("acDelPeriodParam", s);
        for (const char* name : {"ActionINS_REBATEPLANS_ITEMS", "ActionINS_REBATEPLANS_SECTION_POS",
                                 "acAddPOSGroup", "ActionINS_DTARIF_DEFAULT_POS_EMITENT"})
            on(name, s);
        // These need a row in their own list besides a section, since they delete, edit or empty
        // what is there.
        const std::pair<const char*, data::DataSet*> lists[] = {
            {"ActionEditContent", items_},
            {"ActionDEL_REBATEPLANS_ITEMS", items_},
            {"ActionCLEAR_REBATEPLANS_ITEMS", items_},
            {"ActionDEL_REBATEPLANS_SECTION_POS", pos_},
            {"ActionCLEAR_REBATEPLANS_SECTION_POS", pos_},
            {"acDelPOSGroup", groups_},
            {"acDelAllPOSGroup", groups_},
            {"ActionDEL_DTARIF_DEFAULT_POS_EMITENT", issuers_},
            {"ActionCLEAR_DTARIF_DEFLT_POS_EMITENT", issuers_}};
        for (const auto& [name, list] : lists) on(name, s && hasRowsIn(list));
    }

    // Reads the sections again and returns to the given one. After a deletion the id is null, and
    // the cursor stays where the refresh leaves it. The scale and its services are read again too,
    // because their rows can change while the section's link to them stays the same.
    void refreshSections(const core::Variant& id) {
        data::DataSet& q = *OraQuery1();
        q.refresh();
        if (!id.isNull()) q.locate("ID_DTARIF_SECTION", {id});
        param_->refresh();
        services_->refresh();
        showSection();
    }

    bool ask(const std::string& text) { return Confirm(text); }

    void addSection() {
        // Filled by the editor with the new section's id, so the cursor can move to it.
        core::Variant id;
        if (AddSection(*this, *pack_, id, tariff_)) refreshSections(id);
    }
    // An editor that returns false changes nothing on screen; this holds for the other editing
    // commands as well.
    void changeSection() {
        if (EditSection(*this, *pack_, *OraQuery1())) refreshSections(sectionId());
    }
    void deleteSection() {
        if (!ask(textbank::text(texts::rstrDelSection))) return;
        pack_->execProc("DEL_REBATEPLANS_SECTION", {sectionId()});
        // The deleted section cannot be found again, hence the empty id.
        refreshSections({});
    }
    void addParam() {
        core::Variant id;
        // The new scale's own id is not needed for positioning: the section is located again, and
        // its link leads to the scale.
        if (AddSectionParam(*this, *pack_, *OraQuery1(), id)) refreshSections(sectionId());
    }
    void changeParam() {
        if (EditDTarifParam(*this, *pack_, *param_)) refreshSections(sectionId());
    }
    // The section's reference goes away with the scale, so the whole section list is refreshed and
    // not just param_.
    void deleteParam() {
        if (!ask(textbank::text(texts::rstr_DelParam))) return;
        pack_->execProc("DEL_REBATEPLANS_PARAM", {paramId()});
        refreshSections(sectionId());
    }
    // Reopening loses the position, so the added or changed value is looked up afterwards; a null
    // id leaves the cursor at its place after opening.
    void refreshValues(const core::Variant& id) {
        reopenValues();
        if (!id.isNull()) values_->locate("ID_DTARIF_PARAM_VAL", {id});
    }
    void addValue() {
        core::Variant id;
        // The value is added for the service whose values are on screen, or for -1 when the scale
        // is not divided.
        if (AddDTarifParamVal(*this, *pack_, valueService(), id, paramId())) refreshValues(id);
    }
    void changeValue() {
        core::Variant id;
        // The editor reports the id of the row to return to, so the position comes from it and not
        // from the old record.
        if (EditDTarifParamVal(*this, *pack_, *values_, id, valueService())) refreshValues(id);
    }
    void deleteValue() {
        if (!ask(textbank::text(texts::rstr_cnf_DelValueParamOfTariff))) return;
        pack_->execProc("DEL_REBATEPLANS_PARAM_VAL",
                        {values_->fieldByName("ID_DTARIF_PARAM_VAL").value()});
        reopenValues();
    }
    // For a divided scale just the current service's values are cleared and those of the others
    // remain; otherwise a null service is passed.
    void clearValues() {
        if (!ask(textbank::text(texts::rstr_cnf_ClearValueParamOfTariff))) return;
        pack_->execProc(
            "CLEAR_REBATEPLANS_PARAM_VAL",
            {values_->fieldByName("ID_DTARIF_PARAM").value(),
             divided() ? services_->fieldByName("ID_SERVICE").value() : core::Variant()});
        reopenValues();
    }
    // The scale's id is taken from the current value row, which is why the command needs a filled
    // values list.
    void checkIntervals() {
        showIntervalCheck(
            *this, values_->fieldByName("ID_DTARIF_PARAM").value(),
            hasRowsIn(services_) ? services_->fieldByName("ID_SERVICE").value() : core::Variant());
    }
    // Linking can change which service is current, and with it the values to be shown.
    void addServices() {
        linkServices(*this, *pack_, paramId(), *services_);
        reopenValues();
    }
    void deleteService() {
        if (!ask(textbank::text(texts::rstr_cfnDelRecord))) return;
        pack_->execProc("DEL_REBATEPLANS_SERVICE",
                        {services_->fieldByName("ID_PARAM_LINK").value()});
        // The services come first, because reopenValues() takes the current service from this
        // list.
        services_->refresh();
        reopenValues();
    }
    void clearServices() {
        if (!ask(textbank::text(texts::rstr_ClearServices))) return;
        // Removes the links of the whole scale, unlike deleteService(), which removes one by its
        // link id.
        pack_->execProc("CLEAR_REBATEPLANS_SERVICES", {paramId()});
        services_->refresh();
        reopenValues();
    }
    // Of the list that comes back from the picker the first entry is linked. The sections are
    // refreshed even when nothing was chosen, and the cursor returns to the section it started
    // from.
    void linkTimeCorrection() {
        const core::Variant id = sectionId();
        core::TDBItemList chosen;
        if (framework::callPickerlib<framework::TPlGetList>("GetRebateplansPerPar", GetSession(),
                                                            GetShema().c_str(), &chosen) &&
            chosen.Count() > 0)
            pack_->execProc("SET_REBATEPLANS_SECT_PER_PAR",
                            {id, std::int64_t(chosen.GetItem(0).GetID())});
        refreshSections(id);
    }
    // Asks no question first, unlike the deleting commands. The id is read before the refresh, so
    // that the same section can be found again.
    void unlinkTimeCorrection() {
        const core::Variant id = sectionId();
        periodParam_->clear();
        pack_->execProc("UNSET_REBATEPLANS_SECT_PER_PAR", {id});
        refreshSections(id);
    }
    // Adding, changing and deleting content touches neither the sections nor the scale, so
    // refreshing the content list is enough here and in the next three commands.
    void addItems() {
        if (AddTarifContent(*this, *pack_, sectionId())) items_->refresh();
    }
    void changeItem() {
        if (EditTarifContent(*this, *pack_, *items_)) items_->refresh();
    }
    void deleteItem() {
        if (!ask(textbank::text(texts::rstrDelContentFromSection))) return;
        pack_->execProc("DEL_REBATEPLANS_ITEMS", {items_->fieldByName("ID_DTARIF_ITEMS").value()});
        items_->refresh();
    }
    void clearItems() {
        if (!ask(textbank::text(texts::rstrDelAllContentFromSection))) return;
        pack_->execProc("CLEAR_REBATEPLANS_ITEMS", {sectionId()});
        items_->refresh();
    }
    // The places chosen in a picker are added in this operation, so they commit with it and a
    // refused one undoes the others.
    void addPos() {
        // Starts empty, and a cancelled picker ends the command before the package is called.
        core::TDBItemList chosen;
        if (!framework::SelectPOS(GetSession(), GetShema(), &chosen, tariff_.toDouble(),
                                  framework::PosTariff::Discount))
            return;
        // A place is identified by three key parts, which are passed on in their order after the
        // section and the tariff. The list is refreshed once, after the last one.
        for (const auto& item : chosen.items())
            pack_->execProc("INS_REBATEPLANS_SECTION_POS",
                            {sectionId(), tariff_, item->key()[0], item->key()[1], item->key()[2]});
        pos_->refresh();
    }
    void addGroups() {
        core::TDBItemList chosen;
        if (!SelectPOSGroups(*this, chosen, tariff_)) return;
        // A group needs one key part; otherwise this works as for the places.
        for (const auto& item : chosen.items())
            pack_->execProc("INS_REBATEPLANS_SECTION_GRPOS",
                            {sectionId(), tariff_, item->key()[0]});
        groups_->refresh();
    }
    void addIssuers() {
        core::TDBItemList chosen;
        if (!framework::SelectPOSEmitent(GetSession(), GetShema(), &chosen, tariff_.toDouble(),
                                         framework::PosTariff::Discount))
            return;
        // This procedure takes the issuer first and then section and tariff, the other way round
        // from the two above.
        for (const auto& item : chosen.items())
            pack_->execProc("INS_DTARIF_DEFAULT_POS_EMITENT",
                            {item->key()[0], sectionId(), tariff_});
        issuers_->refresh();
    }
    void deletePos() {
        if (!ask(textbank::format(texts::rstrDelPOSFromSection,
                                  {pos_->fieldByName("CAPTION").asString()})))
            return;
        pack_->execProc("DEL_REBATEPLANS_SECTION_POS",
                        {pos_->fieldByName("ID_DTARIF_SECTION_POS").value()});
        pos_->refresh();
        // Content rows carry place ids as well, so the content list is read again together with
        // the places.
        items_->refresh();
    }
    void clearPos() {
        if (!ask(textbank::text(texts::rstrDelAllPOSFromSection))) return;
        // Empties the list by the section's id, so the current row does not matter.
        pack_->execProc("CLEAR_REBATEPLANS_SECTION_POS", {sectionId()});
        pos_->refresh();
        items_->refresh();
    }
    void deleteGroup() {
        if (!ask(textbank::format(texts::rstrDelGrPOSFromSection,
                                  {groups_->fieldByName("CAPTION").asString()})))
            return;
        pack_->execProc("DEL_REBATEPLANS_SECTION_GRPOS",
                        {groups_->fieldByName("ID_DTARIF_SECTION_GRPOS").value()});
        groups_->refresh();
        // Content rows can also name a place group, hence the second refresh, here and in
        // clearGroups().
        items_->refresh();
    }
    void clearGroups() {
        if (!ask(textbank::text(texts::rstrDelAllGrPOSFromSection))) return;
        pack_->execProc("CLEAR_REBATEPLANS_SECTION_GRPOS", {sectionId()});
        groups_->refresh();
        items_->refresh();
    }
    void deleteIssuer() {
        if (!ask(textbank::format(texts::rstrDelEmitentFromSection,
                                  {issuers_->fieldByName("CAPTION").asString()})))
            return;
        // Deleted by the id of the assignment and not by the issuer's own id.
        pack_->execProc("DEL_DTARIF_DEFAULT_POS_EMITENT",
                        {issuers_->fieldByName("ID_DEFAULT_POS_EMITENT").value()});
        issuers_->refresh();
    }
    void clearIssuers() {
        if (!ask(textbank::text(texts::rstrDelAllEmitentFromSection))) return;
        pack_->execProc("CLEAR_DTARIF_DEFLT_POS_EMITENT", {sectionId()});
        // The issuers stand apart from the content, so their list alone is refreshed.
        issuers_->refresh();
    }

    // Set in the initialiser list, so it is there before an action can be triggered. The editors
    // receive it by reference and must not outlive the window.
    std::unique_ptr<db::Package> pack_;
    // Null until the constructor has made them, which hasRowsIn() and reopenValues() allow for.
    // The class does not delete them.
    framework::QueryDataSet *param_ = nullptr, *services_ = nullptr, *values_ = nullptr,
                            *items_ = nullptr, *pos_ = nullptr, *groups_ = nullptr,
                            *issuers_ = nullptr;
    QTableView *sectionsGrid_ = nullptr, *valuesGrid_ = nullptr, *servicesGrid_ = nullptr,
               *itemsGrid_ = nullptr, *posGrid_ = nullptr, *groupsGrid_ = nullptr,
               *issuersGrid_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLabel* caption_ = nullptr;
    // Doubles as a sign of progress: while it is null, showSection() returns at once.
    QLabel* paramText_ = nullptr;
    std::unique_ptr<FlagBoxes> flags_;  // the parameter's four flags, read-only
    QLineEdit* periodParam_ = nullptr;
    // Kept from open(), because adding places, groups and issuers needs the tariff beside the
    // section, and the pickers ask for it too.
    core::Variant tariff_;
};

}  // namespace

// Blocks until the window is closed and then destroys it. The data is loaded before showing, so
// the user does not see an empty window first.
void ShowTarifSections(framework::TBaseForm& owner, const std::string& caption,
                       const core::Variant& tariff) {
    std::unique_ptr<TfmSection> window(framework::TDlgBaseForm::CreateDlg<TfmSection>(
        &owner, owner.GetSession(), owner.GetShema(), false, 1));
    window->open(caption, tariff);
    window->ShowModal();
}

// Accepts null and answers false for it, so callers can pass a query that has not been made yet.
bool hasRowsIn(const data::DataSet* ds) {
    return ds && framework::hasRows(*ds);
}

}  // namespace rebateplans
