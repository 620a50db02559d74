// The lists the settings window edits in memory beside the settings: the change types passed on
// to the owner issuer and the point-of-sale groups unloaded to the processing centre (the
// exchange page), and the services' accounting attributes (the services page).

#include "ServiceEditDialog.h"
#include "SettingsWindow.h"
#include "SignatoryDialog.h"
#include "TuneupTexts.h"

#include "framework/ControlEnabling.h"
#include "framework/FormCommands.h"
#include "framework/IDBGrid.h"
#include "framework/PickerlibInt.h"
#include "framework/RowMarks.h"
#include "widgets/TDateTimeSelector.h"

#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TMyParams.h"
#include "data/DataSetModel.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/Session.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <tuple>

namespace tuneup {

using textbank::qs;
using V = core::Variant;

namespace {

// These keys name no setting: the registry holds 0 or 1 under them, telling whether the list
// differs from what was loaded, so that the lists count among the window's changes.
constexpr const char* kServicesPseudo = "oqSERVICE";
constexpr const char* kFormsPseudo = "cdsFFroms";

// The colours of a changed row (the system's inactive caption and its text).
const QColor kChangedBack(0xBF, 0xCD, 0xDB);
const QColor kChangedText(0x43, 0x4E, 0x54);

// Columns are hidden unless asked for, so the bookkeeping fields (loaded values, IDs, flags) need
// just a name and a type.
data::FieldDef field(const char* name, data::FieldType type, int size = 0, const char* label = "",
                     bool visible = false) {
    data::FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.displayLabel = label;
    def.visible = visible;
    return def;
}

constexpr auto kInt = data::FieldType::Integer;
constexpr auto kFloat = data::FieldType::Float;
constexpr auto kText = data::FieldType::String;

// The services' copy: each attribute as loaded and as edited (New_), in the order of the list.
std::unique_ptr<data::MemTable> makeServiceTable() {
    // refillServices appends its records by position, so this order and the one built there must
    // change together: ID and name, eight loaded attributes, the same eight edited, IS_Change,
    // then loaded and edited pairs.
    auto t = std::make_unique<data::MemTable>();
    t->setName("DS_SERVICE");
    for (const data::FieldDef& def :
         {field("ID", kFloat),
          field("NAME", kText, 100, "Название (ед.изм.)", true),
          field("SNAME", kText, 100),
          field("NDS", kFloat),
          field("VAT_Off", kInt),
          field("INCLUDE", kInt),
          field("RACTIVE", kInt),
          field("SERVICE_CODE", kText, 10, "Код товара"),
          field("EXCISE_DUTY", kFloat, 0, "Ставка акциза"),
          field("smlMEASURE", kText, 10, "Разменная монета"),
          field("New_SNAME", kText, 100, "Бух. название ", true),
          field("New_NDS", kFloat, 0, "НДС (%)", true),
          field("New_VAT_Off", kInt, 0, "Без НДС", true),
          field("New_INCLUDE", kInt, 0, "Сч-Ф", true),
          field("New_RACTIVE", kInt, 0, "Отчет", true),
          field("New_SERVICE_CODE", kText, 10, "Код товара", true),
          field("NEW_EXCISE_DUTY", kFloat, 0, "Ставка акциза", true),
          field("New_smlMEASURE", kText, 10, "Разменная монета", true),
          field("IS_Change", kInt),
          field("OKEI_CODE", kText, 3),
          field("NEW_OKEI_CODE", kText, 3, "Код по ОКЕИ", true),
          field("type", kInt),
          field("new_type", kInt),
          field("ALTERNATIVE_MEASUREMENT", kText, 40, "Альтерн. ед. изм."),
          field("New_Alternative_Measurement", kText, 40, "Альтерн. ед. изм.", true),
          field("GOODS", kInt, 0, "Товар"),
          field("NEW_GOODS", kInt, 0, "Товар", true)})
        t->addFieldDef(def);
    return t;
}

// The check-box columns of the services' grid.
bool isServiceCheck(const std::string& name) {
    // These are the edited flags, holding 0 or 1; drawListCell paints them as boxes instead of
    // digits.
    return name == "New_RACTIVE" || name == "New_INCLUDE" || name == "New_VAT_Off" ||
           name == "NEW_GOODS";
}

// A goods code as the list shows it: ten digits with leading zeros; a code that is no number
// stays as it is.
std::string tenDigits(const V& code) {
    // A null code becomes an empty text and not ten zeros, so a service without a code stays
    // recognisable.
    if (code.isNull()) return {};
    const std::string text = code.toString();
    try {
        std::size_t used = 0;
        const double n = std::stod(text, &used);
        // The whole text has to be consumed: "42" gives "0000000042", but in "12A" std::stod stops
        // after two of three characters and the text is returned unchanged. A text with no number
        // at all makes std::stod throw, which ends in the same return.
        if (used == text.size() && n >= 0)
            return core::FormatFloat("0000000000", n, core::FormatSettings::enUS());
    } catch (const std::exception&) {
    }
    return text;
}

// Makes the list empty and `fill`s it again, its grid quiet meanwhile; the row number is kept.
void rebuild(data::DataSet& rows, const std::function<void()>& fill) {
    // The position is kept as a row number, not as a key, so after the refill the cursor may stand
    // on another record if the order has changed.
    const int number = rows.active() ? std::max(1, rows.recNo()) : 1;
    rows.disableControls();
    // The destructor switches the controls on again even when the query inside `fill` throws;
    // otherwise the grid would stay frozen.
    struct Enable {
        data::DataSet& rows;
        ~Enable() { rows.enableControls(); }
    } enable{rows};
    rows.close();
    rows.open();
    fill();
    rows.first();
    // Record numbers start at 1: a cursor that stood on row 5 goes to the first row and then 4
    // further.
    if (number > 1) rows.moveBy(number - 1);
}

bool anyChanged(data::DataSet& rows) {
    // The rows are read by index and the cursor is left alone, because this runs from a post
    // handler while the user stands on a row.
    for (int row = 0; row < rows.recordCount(); ++row)
        if (rows.valueAt(row, rows.fieldByName("IS_Change").index()).toInt64() == 1) return true;
    return false;
}

QToolBar* listToolBar(QWidget* parent, const char* name) {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

QAction* addTool(QToolBar* bar, QObject* owner, const char* name, const char* text,
                 const char* hint) {
    // The action belongs to `owner`, the window, and not to the toolbar that shows it.
    auto* action = new QAction(QString::fromUtf8(text), owner);
    action->setObjectName(name);
    action->setToolTip(QString::fromUtf8(hint));
    bar->addAction(action);
    // The toolbar creates the button when the action is added, so the button can be named only
    // after addAction. It gets the action's name plus "Btn".
    bar->widgetForAction(action)->setObjectName(QString(name) + "Btn");
    return action;
}

}  // namespace

void TFrmOC_Settings::buildExchangeLists(QWidget* page, QVBoxLayout* layout) {
    // The two mark lists differ in names and columns alone, so one loop builds both from this
    // table. The field order matters: refillList appends its records by position.
    struct Spec {
        MarkList* list;
        const char* box;
        const char* caption;
        const char* grid;
        const char* bar;
        const char* undo;
        const char* all;
        const char* none;
        const char* invert;
        std::vector<data::FieldDef> fields;
    };
    const Spec specs[] = {
        {&changeTypes_,
         "grbxChgEmitents",
         "",
         "DBGrid_ChgEmitents",
         "tbChgEmitents",
         "actUnDoChgEmitents",
         "tbtnChgEmitents_select_all",
         "tbtnChgEmitents_unselect_all",
         "tbtnChgEmitents_Invert_select",
         {field("RCHECK", kInt, 0, "Активен", true), field("ID", kFloat),
          field("TYPE_NAME", kText, 100), field("DESCRIPTION", kText, 100, "Описание", true),
          field("ACTIVE", kInt), field("IS_Change", kInt)}},
        {&posGroups_,
         "gbGroupPOS",
         "  Группы ТО  ",
         "dbgGroupPOS",
         "tbGroupPOS",
         "acUndoChangesGroupPOS",
         "acSellAll",
         "acDelAll",
         "acInvSell",
         {field("RCHECK", kInt, 0, "Выгружать", true),
          field("GROUPFIELD", kText, 50, "[№ Группы ТО] Название", true), field("ID", kFloat),
          field("FIRMFIELD", kText, 50, "[№ Фирмы] Название", true),
          field("DESCRIPTION", kText, 100), field("ACTIVE", kInt), field("IS_Change", kInt)}},
    };
    for (const Spec& spec : specs) {
        // The reference leads to a member of the window, not into the local table, so the handlers
        // below can capture it by reference and still use it after this method returns.
        MarkList& list = *spec.list;
        auto* box = new QGroupBox(QString::fromUtf8(spec.caption), page);
        box->setObjectName(spec.box);
        box->setProperty("tag", 2);
        auto* inner = new QVBoxLayout(box);
        QToolBar* bar = listToolBar(box, spec.bar);
        list.undo = addTool(bar, this, spec.undo, "↶", "Отменить изменения");
        QAction* all = addTool(bar, this, spec.all, "Выделить все", "Выделить все");
        QAction* none = addTool(bar, this, spec.none, "Снять выделение", "Снять выделение");
        QAction* invert =
            addTool(bar, this, spec.invert, "Обратить выделение", "Обратить выделение");
        inner->addWidget(bar);
        list.rows = std::make_unique<data::MemTable>();
        // `pseudo` is a C string, so it is compared through std::string; a plain == would compare
        // addresses.
        list.rows->setName(list.pseudo == std::string("spChgEmitents") ? "DS_ChgEmitents"
                                                                       : "cldsGroupPOS");
        for (const data::FieldDef& def : spec.fields) list.rows->addFieldDef(def);
        list.rows->open();
        // Setting RCHECK makes listMarkChanged write IS_Change, which is a field change as well.
        // The test of the name keeps that second event from running the comparison again.
        list.rows->events().onFieldChange = [this, &list](data::DataSet& rows, data::Field& f) {
            if (f.name() == "RCHECK") listMarkChanged(list, rows);
        };
        // IS_Change is up to date by the time the record is posted, so the whole list can be
        // summed up here into one registry flag.
        list.rows->events().afterPost = [this, &list](data::DataSet& rows) {
            registerListState(list.pseudo, rows);
        };
        list.grid = AddGrid(*list.rows, spec.grid, QString());
        list.grid->verticalHeader()->hide();
        list.grid->horizontalHeader()->setStretchLastSection(true);
        inner->addWidget(list.grid);
        if (&list == &posGroups_) {
            // The description of the current group, word-wrapped under the list.
            auto* description = new QLabel(box);
            description->setObjectName("dbtxtGrPosDescr");
            description->setWordWrap(true);
            inner->addWidget(description);
            // The label is not bound to the table, so it follows the cursor through this event and
            // is emptied when the list has no rows.
            list.rows->events().afterScroll = [description](data::DataSet& rows) {
                description->setText(qs(
                    rows.isEmpty() ? std::string() : rows.fieldByName("DESCRIPTION").asString()));
            };
        }
        layout->addWidget(box, 1);
        QTableView* grid = list.grid;
        // Undo simply reads the list again, which drops the marks not yet saved and clears the
        // list's registry flag.
        connect(list.undo, &QAction::triggered, this, [this, &list] {
            runAction("TFrmOC_Settings.UndoList", [&] { refillList(list); });
        });
        connect(all, &QAction::triggered, this, [this, grid] { CheckAllInGrid(grid); });
        connect(none, &QAction::triggered, this, [this, grid] { UnCheckAllInGrid(grid); });
        connect(invert, &QAction::triggered, this, [this, grid] { InvertChecksInGrid(grid); });
    }
}

// The invoice's print forms with the date each is valid until, edited in the picker under the
// list for the current form.
void TFrmOC_Settings::buildInvoiceForms(QWidget* page, QVBoxLayout* layout) {
    auto* box = new QGroupBox(page);
    box->setObjectName("gbFactForms");
    box->setProperty("tag", 2);
    auto* inner = new QVBoxLayout(box);
    forms_ = std::make_unique<data::MemTable>();
    // This is the text of kFormsPseudo as well, though here it is the table's name and there the
    // registry key.
    forms_->setName("cdsFFroms");
    // DATEOF is the date being edited and DATEOFOLD the one loaded. refillForms fills the fields
    // by position in this order.
    for (const data::FieldDef& def :
         {field("FORMNAME", kText, 100, "Форма счета-фактуры", true),
          field("DATEOF", data::FieldType::DateTime, 0, "Действует до", true),
          field("ACTIVE", kInt), field("SHEETNUMBER", kFloat),
          field("DATEOFOLD", data::FieldType::DateTime), field("FORMNUMBER", kFloat),
          field("FORMDATE", data::FieldType::DateTime)})
        forms_->addFieldDef(def);
    forms_->open();
    formGrid_ = AddGrid(*forms_, "dbgFForms", QString());
    formGrid_->verticalHeader()->hide();
    formGrid_->horizontalHeader()->setStretchLastSection(true);
    formGrid_->setMaximumHeight(120);
    inner->addWidget(formGrid_);
    formDate_ = new widgets::TDateTimeSelector(box);
    formDate_->setObjectName("dtpDateOf");
    formDate_->setFormat("dd.MM.yyyy");
    inner->addWidget(formDate_);
    layout->addWidget(box);
    forms_->events().afterScroll = [this](data::DataSet& rows) {
        const V until = rows.isEmpty() ? V() : rows.fieldByName("DATEOF").value();
        if (until.isNull()) return;  // a row being appended
        // The handler is moved aside while the picker takes over the row's date and is put back
        // afterwards, so that walking through the list does not pass for an edit.
        const std::function<void()> change = std::move(formDate_->OnChange);
        formDate_->setDate(until.toDateTime());
        formDate_->OnChange = change;
    };
    // A changed date counts until the window loads again, even when it is set back.
    formDate_->OnChange = [this] {
        data::DataSet& rows = *forms_;
        // Without a current row there is nothing to write to, and a date set while the window is
        // loading is not the user's change.
        if (rows.isEmpty() || registry_.loading()) return;
        rows.edit();
        rows.fieldByName("DATEOF").setValue(V(formDate_->Date()));
        rows.post();
        // The flag is raised here but not lowered; refillForms sets it back to 0.
        if (rows.fieldByName("DATEOF").asString() != rows.fieldByName("DATEOFOLD").asString())
            registry_.setParamValue(kFormsPseudo, V(std::int64_t(1)));
        updateActions();
    };
}

void TFrmOC_Settings::refillForms() {
    data::DataSet& rows = *forms_;
    rebuild(rows, [&] {
        const db::RowSet source = GetSession()->fetch(
            "SELECT FORMNAME, DATEOF, ACTIVE, SHEETNUMBER, FORMNUMBER, FORMDATE FROM " +
            GetShema() + ".V_ZOLV_FACTURA_FORM ORDER BY DATEOF");
        for (std::size_t i = 0; i < source.size(); ++i) {
            const auto& r = source.row(i);
            // The date goes in twice, as DATEOF and as DATEOFOLD, so a freshly read row shows no
            // difference.
            rows.appendRecord({r[0], r[1], r[2], r[3], r[1], r[4], r[5]});
        }
    });
    // Cleared after the rows are in place, so the refill itself leaves no change behind.
    registry_.setParamValue(kFormsPseudo, V(std::int64_t(0)));
}

namespace {
// One key serves two values: the parameter holds the kind as a number, while the registry holds a
// letter and the ID list as text.
constexpr const char* kCommissionKey = "ZIV_COMMISSION_TYPE_OF_SERVICE";
}  // namespace

void TFrmOC_Settings::buildCommissionServices(QWidget* page, QVBoxLayout* layout) {
    auto* box = new QGroupBox("Услуги", page);
    box->setObjectName("gbCFService");
    box->setProperty("tag", 2);
    auto* form = new QFormLayout(box);
    commissionServices_ = std::make_unique<core::TDBItemList>();
    commissionTypes_ = std::make_unique<core::TDBItemList>();
    // Builds one row of the form: a radio button, a read-only field with the IDs, and the buttons
    // that choose and clear them. `types` tells the handlers which of the two lists they work on.
    auto panel = [&](const char* radio, const char* caption, const char* edit, bool types) {
        auto* button = new QRadioButton(QString::fromUtf8(caption), box);
        button->setObjectName(radio);
        // The field and its buttons share a holder widget, so enableCommissionServices can switch
        // them together through the field's parent.
        auto* holder = new QWidget(box);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        auto* ids = new QLineEdit(holder);
        ids->setObjectName(edit);
        ids->setReadOnly(true);
        row->addWidget(ids, 1);
        auto* choose = new QToolButton(holder);
        choose->setObjectName(QString(edit) + "Btn");
        choose->setText("...");
        auto* clear = new QToolButton(holder);
        clear->setObjectName(QString(edit) + "Del");
        clear->setText("×");
        row->addWidget(choose);
        row->addWidget(clear);
        form->addRow(button, holder);
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // Switching kinds toggles both radio buttons; reacting to the one turned on handles
            // the switch once, when the new kind is already checked.
            if (!on) return;
            registerCommissionServices();
            enableCommissionServices();
        });
        connect(choose, &QToolButton::clicked, this, [this, types] {
            runAction("TFrmOC_Settings.ChooseServices", [&] { chooseCommissionServices(types); });
        });
        // The list, the text shown and the registered value are cleared together. Without the last
        // step the emptied list would not count as a change.
        connect(clear, &QToolButton::clicked, this, [this, types, ids] {
            (types ? commissionTypes_ : commissionServices_)->Clear();
            ids->clear();
            registerCommissionServices();
        });
        return std::pair{button, ids};
    };
    // The members stay null until this point, which enableCommissionServices uses to tell whether
    // the panel exists.
    std::tie(rbCFServices_, edtCFService_) =
        panel("rbCFServices", "Список разрешенных услуг", "edtCFService", false);
    std::tie(rbCFServType_, edtServType_) =
        panel("rbCFServType", "Список разрешенных типов услуг", "edtServType", true);
    layout->addWidget(box);
}

// The stored kind (0 services, else service types) chooses its button and its list, read from
// the database; the kind with the list's IDs is registered ("s14,15", "t3").
void TFrmOC_Settings::loadCommissionServices() {
    // The low byte alone gives the kind: a stored 257 (0x101) would be read as 1.
    const std::int64_t kind = paramByName(kCommissionKey).GetAsInteger() & 0xFF;
    for (QRadioButton* button : {rbCFServices_, rbCFServType_}) {
        // The toggled handler would register the lists and refresh the actions while they are
        // still half loaded.
        QSignalBlocker quiet(button);
        // Qt does not let the checked button of an auto-exclusive group be unchecked, so the
        // exclusivity is lifted for a moment.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    {
        QSignalBlocker quiet(kind == 0 ? rbCFServices_ : rbCFServType_);
        if (kind == 0 || kind == 1) (kind == 0 ? rbCFServices_ : rbCFServType_)->setChecked(true);
    }
    // Both lists are emptied although one is read, so the other kind starts without IDs left from
    // an earlier load.
    commissionServices_->Clear();
    commissionTypes_->Clear();
    core::TDBItemList& list = kind == 0 ? *commissionServices_ : *commissionTypes_;
    const db::RowSet rows =
        framework::schemaPackage(*this, "PARAM_PACK")->execCursor("ZIV_SERVICES_CURSOR", {V(kind)});
    // The items keep the order of the cursor, and GetIDList builds both the text shown and the
    // registered one from them.
    for (std::size_t i = 0; i < rows.size(); ++i)
        list.Add(core::TDBItem::CreateID(rows.row(i)[2].toString(), rows.row(i)[1].toDouble()));
    edtCFService_->clear();
    edtServType_->clear();
    (kind == 0 ? edtCFService_ : edtServType_)->setText(qs(list.GetIDList()));
    // Built in the same form as in registerCommissionServices, so choosing the same services again
    // gives the same text as the loaded state.
    registry_.setParamValue(kCommissionKey, V((kind == 0 ? "s" : "t") + list.GetIDList()));
    // The signals were blocked above, so the toggled handler has not set the enabled state; it has
    // to be done here.
    enableCommissionServices();
}

void TFrmOC_Settings::registerCommissionServices() {
    // Covers the checked kind and its list alone. IDs 14 and 15 give "s14,15" as services and
    // "t14,15" as types, so a switch of kind counts as a change even with equal IDs.
    const bool types = rbCFServType_->isChecked();
    registry_.setParamValue(
        kCommissionKey,
        V((types ? "t" : "s") + (types ? commissionTypes_ : commissionServices_)->GetIDList()));
    updateActions();
}

void TFrmOC_Settings::enableCommissionServices() {
    // This can be called before the panel is built, when there is nothing to enable.
    if (!rbCFServices_) return;
    auto* commission = qobject_cast<QCheckBox*>(controls_["FACT_SETTINGS&Commis_Enabled"]);
    // The panel is open only with the common right and with the commission check box present and
    // ticked.
    const bool on = commonRight_ && commission && commission->isChecked();
    // The box is switched first and its parts afterwards, so the rule for the unchecked kind has
    // the last word.
    framework::SetControlEnabled(findChild<QWidget*>("gbCFService"), on, true);
    for (auto [button, edit] :
         {std::pair{rbCFServices_, edtCFService_}, std::pair{rbCFServType_, edtServType_}}) {
        button->setEnabled(on);
        // The field's parent is the holder, so the choose and clear buttons follow it; they work
        // for the checked kind only.
        edit->parentWidget()->setEnabled(on && button->isChecked());
    }
}

void TFrmOC_Settings::chooseCommissionServices(bool types) {
    core::TDBItemList& list = types ? *commissionTypes_ : *commissionServices_;
    // The picker edits the list in place, so the IDs are noted beforehand to tell a real change
    // from a choice that ended as it began.
    const std::string before = list.GetIDList();
    if (!framework::callPickerlib<framework::TPlGetList>(
            types ? "GetServiceType" : "GetServiceList1", GetSession(), GetShema().c_str(), &list))
        return;
    (types ? edtServType_ : edtCFService_)->setText(qs(list.GetIDList()));
    // The registered text describes the checked kind, so a change in the other list has no bearing
    // on it.
    if (list.GetIDList() != before && rbCFServType_->isChecked() == types)
        registerCommissionServices();
}

// A changed kind or list: the kind stored, both allowed lists emptied, the kind's list stored.
void TFrmOC_Settings::saveCommissionServices() {
    // Both stored lists are emptied below, so an untouched setting must leave here before the
    // first call.
    if (!registry_.isParamChanged(kCommissionKey)) return;
    const std::int64_t kind = rbCFServType_->isChecked() ? 1 : 0;
    core::TMyParam& p = paramByName(kCommissionKey);
    p.SetReadOnly(false);
    // The parameter takes the number, 0 for services and 1 for service types, not the text kept in
    // the registry under the same key.
    p.SetValue(V(kind));
    std::unique_ptr<db::Package> pack = framework::schemaPackage(*this, "PARAM_PACK");
    // Both kinds are cleared, so after a switch of kind no rows of the former one remain.
    pack->execProc("ZIV_SERVICES_CLEAR", {V(std::int64_t(0))});
    pack->execProc("ZIV_SERVICES_CLEAR", {V(std::int64_t(1))});
    // The list is picked by the checked button, as in registerCommissionServices, so what is
    // stored is what was registered.
    const core::TDBItemList& list = kind == 0 ? *commissionServices_ : *commissionTypes_;
    for (std::size_t i = 0; i < list.Count(); ++i)
        pack->execProc("ZIV_SERVICES_ADD", {V(kind), V(list.GetItem(i).GetID())});
}

namespace {
// The index is the signatory type minus one: 0 for the manager's list, 1 for the chief
// accountant's. The same texts name the tables and serve as registry keys.
constexpr const char* kSignatoryPseudo[2] = {"cdsManagerSignatories", "cdsAccountantSignatories"};
}  // namespace

void TFrmOC_Settings::buildSignatories(QWidget* page, QVBoxLayout* layout) {
    struct Panel {
        const char* name;
        const char* heading;
        const char* grid;
        const char* add;
        const char* edit;
        const char* remove;
    };
    const Panel panels[] = {{"pnlForManager", "За руководителя:", "dbgForManager", "acInsPerson",
                             "acEditPerson", "acDeletePerson"},
                            {"pnlForAccountant", "За главного бухгалтера:", "dbgForAccountant",
                             "acInsAccPerson", "acEditAccPerson", "acDeleteAccPerson"}};
    // The position in `panels` decides the type under which a list is read and stored, so the
    // manager's panel has to stay first.
    for (int i = 0; i < 2; ++i) {
        const Panel& p = panels[i];
        auto* panel = new QGroupBox(QString::fromUtf8(p.heading), page);
        panel->setObjectName(p.name);
        auto* inner = new QVBoxLayout(panel);
        QToolBar* bar = listToolBar(panel, (std::string(p.name) + "Bar").c_str());
        QAction* add = addTool(bar, this, p.add, "Добавить", "Добавить подписывающее лицо");
        signatoryEdits_[i] =
            addTool(bar, this, p.edit, "Изменить", "Редактировать подписывающее лицо");
        QAction* remove = addTool(bar, this, p.remove, "Удалить", "Удалить подписывающее лицо");
        inner->addWidget(bar);
        auto& rows = signatories_[i];
        rows = std::make_unique<data::MemTable>();
        rows->setName(kSignatoryPseudo[i]);
        // The first three columns are edited and the last three keep the loaded values.
        // saveSignatories reads columns 0 to 2 by number, so new fields must not be put before
        // them.
        for (const data::FieldDef& def :
             {field("Fio", kText, 100, "ФИО", true),
              field("Position", kText, 100, "Должность", true),
              field("Ground", kText, 100, "Основание для подписи", true),
              field("OldFio", kText, 100), field("OldPosition", kText, 100),
              field("OldGround", kText, 100)})
            rows->addFieldDef(def);
        rows->open();
        signatoryGrids_[i] = AddGrid(*rows, p.grid, QString());
        signatoryGrids_[i]->verticalHeader()->hide();
        signatoryGrids_[i]->horizontalHeader()->setStretchLastSection(true);
        inner->addWidget(signatoryGrids_[i]);
        layout->addWidget(panel, 1);
        // The handlers capture the type by value, since the loop variable is gone when they run.
        const int type = i + 1;
        connect(add, &QAction::triggered, this, [this, type] {
            runAction("TFrmOC_Settings.AddSignatory", [&] { editSignatory(type, true); });
        });
        connect(signatoryEdits_[i], &QAction::triggered, this, [this, type] {
            runAction("TFrmOC_Settings.EditSignatory", [&] { editSignatory(type, false); });
        });
        // A double click goes through the action, and a disabled action ignores trigger(), so the
        // enabling rules hold for the mouse as well.
        connect(signatoryGrids_[i], &QTableView::doubleClicked, signatoryEdits_[i],
                &QAction::trigger);
        connect(remove, &QAction::triggered, this, [this, type] {
            runAction("TFrmOC_Settings.DeleteSignatory", [&] { deleteSignatory(type); });
        });
    }
}

void TFrmOC_Settings::refillSignatories() {
    // One query serves both lists. Ordering by ID returns the rows in the order of their IDs, and
    // the split below keeps that order within each list.
    const db::RowSet source = GetSession()->fetch(
        "SELECT SIGNATORY_TYPE, SIGNATORY_FIO, SIGNATORY_POSITION, SIGNATORY_GROUND FROM " +
        GetShema() + ".ZOLV_ADDITIONAL_SIGNATORIES ORDER BY ID");
    for (int i = 0; i < 2; ++i) {
        rebuild(*signatories_[i], [&] {
            for (std::size_t r = 0; r < source.size(); ++r) {
                const auto& row = source.row(r);
                // Type 1 goes to list 0 and type 2 to list 1. Each value is put in twice, as
                // edited and as loaded, so a fresh row counts as unchanged.
                if (row[0].toInt64() == i + 1)
                    signatories_[i]->appendRecord({row[1], row[2], row[3], row[1], row[2], row[3]});
            }
        });
        // Reading again drops the edits, so the mark of a changed list goes with them.
        registry_.setParamValue(kSignatoryPseudo[i], V(std::int64_t(0)));
    }
    enableSignatories();
}

// The lists are edited while their section is printed and the common right is granted; a list
// without rows has nothing to edit.
void TFrmOC_Settings::enableSignatories() {
    auto* section = qobject_cast<QCheckBox*>(controls_["USE_ADDITIONAL_SIGNATORIES"]);
    // The check box or the lists may not exist yet when this is called; then there is nothing to
    // switch.
    if (!section || !signatories_[0]) return;
    const bool on = commonRight_ && section->isChecked();
    for (int i = 0; i < 2; ++i) {
        framework::SetControlEnabled(signatoryGrids_[i]->parentWidget(), on, true);
        // Set after the panel, so that an empty list keeps its edit action disabled even when the
        // panel is open.
        signatoryEdits_[i]->setEnabled(on && !signatories_[i]->isEmpty());
    }
}

// A row added, or the current one edited, in the signatory dialog; a change counts.
void TFrmOC_Settings::editSignatory(int type, bool adding) {
    data::DataSet& rows = *signatories_[type - 1];
    // The list may have no current row to edit; adding needs none.
    if (!adding && rows.isEmpty()) return;
    std::string name, position, ground;
    if (!adding) {
        name = rows.fieldByName("Fio").asString();
        position = rows.fieldByName("Position").asString();
        ground = rows.fieldByName("Ground").asString();
    }
    // A cancelled dialog ends here, before the table or the registry is touched.
    if (!EditSignatory(this, GetSession(), GetShema(), name, position, ground)) return;
    if (adding)
        rows.appendRecord({V(name), V(position), V(ground), V(), V(), V()});
    else {
        rows.edit();
        rows.fieldByName("Fio").setValue(V(name));
        rows.fieldByName("Position").setValue(V(position));
        rows.fieldByName("Ground").setValue(V(ground));
        rows.post();
    }
    // Compares the current row, which is the one just added or edited. An added row has null
    // loaded values, so a name typed in is enough to count as a change.
    const bool changed =
        rows.fieldByName("Fio").asString() != rows.fieldByName("OldFio").asString() ||
        rows.fieldByName("Position").asString() != rows.fieldByName("OldPosition").asString() ||
        rows.fieldByName("Ground").asString() != rows.fieldByName("OldGround").asString();
    // The flag is only raised here. An edit put back to the loaded text does not lower it, because
    // another row of the list may still differ.
    if (changed) registry_.setParamValue(kSignatoryPseudo[type - 1], V(std::int64_t(1)));
    enableSignatories();
    updateActions();
}

void TFrmOC_Settings::deleteSignatory(int type) {
    data::DataSet& rows = *signatories_[type - 1];
    if (rows.isEmpty()) return;  // nothing to delete
    if (!Confirm(textbank::text(texts::rstrDeleteSignatory))) return;
    rows.deleteRecord();
    // A deleted row leaves nothing to compare with, so the list counts as changed at once, even if
    // the row had been added in this window.
    registry_.setParamValue(kSignatoryPseudo[type - 1], V(std::int64_t(1)));
    // The last row may be gone now, in which case the edit action must go off.
    enableSignatories();
    updateActions();
}

// A changed list is stored again whole, in its order.
void TFrmOC_Settings::saveSignatories() {
    std::unique_ptr<db::Package> pack = framework::schemaPackage(*this, "PARAM_PACK");
    for (int i = 0; i < 2; ++i) {
        // Tested for each list on its own, so changing the manager's signatories leaves the
        // accountant's stored rows alone.
        if (!registry_.isParamChanged(kSignatoryPseudo[i])) continue;
        const V type(std::int64_t(i + 1));
        // Rows have no key in the table, so single changes cannot be matched to stored rows. The
        // type is cleared and written anew from top to bottom, and deletions need no call of their
        // own.
        pack->execProc("CLEAR_ADDITIONAL_SIGNATORIES", {type});
        data::DataSet& rows = *signatories_[i];
        for (int row = 0; row < rows.recordCount(); ++row)
            pack->execProc(
                "INS_ADDITIONAL_SIGNATORY",
                {type, rows.valueAt(row, 0), rows.valueAt(row, 1), rows.valueAt(row, 2)});
    }
}

void TFrmOC_Settings::buildServicesPage(QWidget* page, QVBoxLayout* layout) {
    auto* box = new QGroupBox(page);
    box->setObjectName("grbxSRV");
    auto* inner = new QVBoxLayout(box);
    QToolBar* bar = listToolBar(box, "tbServices");
    bar->setProperty("tag", 2);
    actUnDoService_ = addTool(bar, this, "actUnDoService", "↶", "Отменить изменения");
    bar->addSeparator();
    actEditService_ = addTool(bar, this, "actEditService", "Изменить", "Редактирование услуги");
    inner->addWidget(bar);
    services_ = makeServiceTable();
    services_->open();
    serviceGrid_ = AddGrid(*services_, "DBGrid_Service", "Услуги");
    serviceGrid_->verticalHeader()->hide();
    inner->addWidget(serviceGrid_);
    layout->addWidget(box, 1);
    connect(actUnDoService_, &QAction::triggered, this,
            [this] { runAction("TFrmOC_Settings.UndoServices", [this] { refillServices(); }); });
    // Runs editService directly, and the wrapping in runAction happens there, after its own
    // checks.
    connect(actEditService_, &QAction::triggered, this, [this] { editService(); });
    connect(serviceGrid_, &QTableView::doubleClicked, this, [this] {
        // The double click does not pass through the action, so the right is tested here and the
        // action's state once more in editService.
        if (commonRight_) editService();
    });
}

// The rows read again from the database, every mark as stored; the row number is kept.
void TFrmOC_Settings::refillList(MarkList& list) {
    data::DataSet& rows = *list.rows;
    rebuild(rows, [&] {
        // The reading happens after the table was emptied, so a failing call leaves the list
        // empty, though rebuild still gives the grid back.
        const db::RowSet source =
            framework::schemaPackage(*this, "PARAM_PACK")->execCursor(list.read);
        const bool groups = &list == &posGroups_;
        for (std::size_t i = 0; i < source.size(); ++i) {
            const auto& r = source.row(i);
            if (groups) {
                // The group cursor delivers mark, group ID, group name, firm ID, firm name and
                // description, in that order. ID 12 with the name "North" is shown as "[12]
                // North".
                const V mark = r[0], id = r[1], firm = r[3];
                const std::string groupField =
                    core::Format("[%d]  %s", {V(id.toInt64()), V(r[2].toString())},
                                 core::FormatSettings::enUS());
                const std::string firmField =
                    firm.isNull()
                        ? textbank::text(textbank::rstrNoFrm)
                        : core::Format("[%d]  %s", {V(firm.toInt64()), V(r[4].toString())},
                                       core::FormatSettings::enUS());
                rows.appendRecord({V(mark.toInt64()), V(groupField), V(id.toDouble()), V(firmField),
                                   r[5], V(mark.toInt64()), V(std::int64_t(0))});
            } else {
                std::string description = r[2].toString();
                textbank::TranslateAplText(description);
                // The mark goes in twice, as RCHECK and as ACTIVE, with IS_Change 0, so the row
                // starts out equal to what is stored. The group rows above are built the same way.
                rows.appendRecord({V(r[3].toInt64()), V(r[0].toDouble()), r[1], V(description),
                                   V(r[3].toInt64()), V(std::int64_t(0))});
            }
        }
    });
    // Clearing comes after the refill, so the flag describes the new rows and not those thrown
    // away.
    registry_.setParamValue(list.pseudo, V(std::int64_t(0)));
    updateActions();
}

void TFrmOC_Settings::refillServices() {
    data::DataSet& rows = *services_;
    rebuild(rows, [&] {
        const db::RowSet source = GetSession()->fetch(
            "SELECT ID, NAME, MEASUREMENT, SNAME, NDS, VAT_OFF, INCLUDE, RACTIVE, SERVICE_CODE, "
            "EXCISE_DUTY, SMLMEASUREMENT, OKEI_CODE, SERVICE_TYPE_ID, ALTERNATIVE_MEASUREMENT, "
            "RGOODS "
            "FROM " +
            GetShema() + ".V_SERVICE ORDER BY ID");
        for (std::size_t i = 0; i < source.size(); ++i) {
            const auto& r = source.row(i);
            // The code is padded before it is put into both the loaded and the edited column, so
            // the padding is not taken for an edit.
            const V code(tenDigits(r[8]));
            V type;
            // A service without a type keeps a null here; converting it to a number would lose the
            // difference between no type and a number.
            if (!r[12].isNull()) type = V(r[12].toInt64());
            // The attributes as loaded, then the same once more as edited.
            const std::vector<V> attributes{
                r[3], r[4], V(r[5].toInt64()), V(r[6].toInt64()), V(r[7].toInt64()), code,
                r[9], r[10]};
            // The name is shown with its unit in brackets, for example "Milk (l)"; the edit dialog
            // uses the same text in its caption.
            std::vector<V> record{V(r[0].toDouble()),
                                  V(r[1].toString() + " (" + r[2].toString() + ")")};
            // The eight attributes are appended twice, first for the loaded and then for the
            // edited columns. Adding one to `attributes` means adding both of its fields in
            // makeServiceTable at the matching places.
            record.insert(record.end(), attributes.begin(), attributes.end());
            record.insert(record.end(), attributes.begin(), attributes.end());
            // The rest follows the table's tail: IS_Change, then code, type, alternative unit and
            // goods flag, each as a loaded and edited pair.
            record.insert(record.end(), {V(std::int64_t(0)), r[11], r[11], type, type, r[13], r[13],
                                         V(r[14].toInt64()), V(r[14].toInt64())});
            rows.appendRecord(record);
        }
    });
    registry_.setParamValue(kServicesPseudo, V(std::int64_t(0)));
    updateActions();
}

// A mark edited: the row is changed while its mark differs from the one loaded.
void TFrmOC_Settings::listMarkChanged(MarkList&, data::DataSet& rows) {
    // ACTIVE keeps the loaded mark. With 1 loaded, clearing the box gives 0 against 1 and
    // IS_Change 1; ticking it again gives 1 against 1 and IS_Change 0.
    const bool differs = rows.fieldByName(framework::kRCheckField).asInteger() !=
                         rows.fieldByName("ACTIVE").asInteger();
    rows.fieldByName("IS_Change").setValue(V(std::int64_t(differs ? 1 : 0)));
}

void TFrmOC_Settings::registerListState(const char* pseudo, data::DataSet& rows) {
    // The flag is worked out anew from all rows and can fall back to 0: when the last changed row
    // is set back, the list no longer counts as changed.
    registry_.setParamValue(pseudo, V(std::int64_t(anyChanged(rows) ? 1 : 0)));
    updateActions();
}

void TFrmOC_Settings::editService() {
    // The double click reaches this without the action, so a disabled action is respected here.
    if (!services_->active() || services_->isEmpty() || !actEditService_->isEnabled()) return;
    runAction("TFrmOC_Settings.EditService", [this] {
        // The registry is brought up to date only after a posted change; Cancel, or OK without a
        // difference, returns false.
        if (EditService(*services_, this, GetSession(), GetShema()))
            registerListState(kServicesPseudo, *services_);
    });
}

void TFrmOC_Settings::saveLists() {
    std::unique_ptr<db::Package> pack = framework::schemaPackage(*this, "PARAM_PACK");
    // Only rows with IS_Change 1 are sent, with the ID and the new mark; the procedure that stores
    // them is named by the list itself.
    for (MarkList* list : {&changeTypes_, &posGroups_}) {
        data::DataSet& rows = *list->rows;
        // The column number is looked up once, and the rows are then read by index without moving
        // the cursor.
        const int changed = rows.fieldByName("IS_Change").index();
        for (int row = 0; row < rows.recordCount(); ++row)
            if (rows.valueAt(row, changed).toInt64() == 1)
                pack->execProc(
                    list->write,
                    {V(rows.valueAt(row, rows.fieldByName("ID").index()).toDouble()),
                     V(rows.valueAt(row, rows.fieldByName(framework::kRCheckField).index())
                           .toInt64())});
    }
    // The forms carry no flag per row, so the registry's flag for the whole list decides.
    if (registry_.isParamChanged(kFormsPseudo)) {
        // The forms are stored again, all of them.
        pack->execProc("CLEAR_FACTURA_FORMS");
        data::DataSet& forms = *forms_;
        auto value = [&](int row, const char* name) {
            return forms.valueAt(row, forms.fieldByName(name).index());
        };
        // Goes through the rows in list order. DATEOF holds the edited date; DATEOFOLD is not
        // sent, as it serves for comparison alone.
        for (int row = 0; row < forms.recordCount(); ++row)
            pack->execProc("INS_FACTURA_FORM", {value(row, "FORMNAME"), value(row, "DATEOF"),
                                                value(row, "ACTIVE"), value(row, "SHEETNUMBER"),
                                                value(row, "FORMNUMBER"), value(row, "FORMDATE")});
    }
    data::DataSet& rows = *services_;
    auto at = [&](int row, const char* name) {
        return rows.valueAt(row, rows.fieldByName(name).index());
    };
    for (int row = 0; row < rows.recordCount(); ++row) {
        // Unchanged services are skipped, which also matters for the code below: a changed row
        // went through the edit dialog, whose store wrote the code as digits, so std::stod has a
        // number to read.
        if (at(row, "IS_Change").toInt64() != 1) continue;
        const std::string okei = at(row, "NEW_OKEI_CODE").toString();
        V type = at(row, "new_type");
        // Type 0 stands for no type and is stored as null, the same as a type that was null from
        // the start.
        if (!type.isNull() && type.toInt64() == 0) type = V();
        // The arguments are positional. The code goes as a number, so "0000000042" is sent as 42,
        // and an empty OKEI code is sent as null because std::stoll would throw on it.
        pack->execProc(
            "UPD_SERVICE_INFO",
            {V(at(row, "ID").toDouble()), at(row, "New_SNAME"), V(at(row, "New_NDS").toDouble()),
             V(at(row, "New_VAT_Off").toInt64()), V(at(row, "New_INCLUDE").toInt64()),
             V(at(row, "New_RACTIVE").toInt64()), V(),
             V(std::stod(at(row, "New_SERVICE_CODE").toString())), at(row, "NEW_EXCISE_DUTY"), type,
             at(row, "New_smlMEASURE"), okei.empty() ? V() : V(std::int64_t(std::stoll(okei))),
             at(row, "New_Alternative_Measurement"), V(at(row, "NEW_GOODS").toInt64())});
    }
}

bool TFrmOC_Settings::GridKeyPress(QTableView* grid, QKeyEvent* event) {
    // Delete is reported as handled before the base class sees it. The rows of these three lists
    // are marked or edited, and saveLists has no call that would store a deletion.
    if (event->key() == Qt::Key_Delete &&
        (grid == changeTypes_.grid || grid == posGroups_.grid || grid == serviceGrid_))
        return true;
    return TMainBaseForm::GridKeyPress(grid, event);
}

void TFrmOC_Settings::paintListCells() {
    for (QTableView* grid : {changeTypes_.grid, posGroups_.grid, serviceGrid_})
        if (framework::IDBGrid* intf = FindGridIntf(grid))
            intf->SetOnDrawCell(
                [this](QWidget* g, QPainter& painter, const QRect& rect, data::Field* f, int row) {
                    return drawListCell(static_cast<QTableView*>(g), painter, rect, f, row);
                });
}

// The mark column and the services' flags as check boxes; a changed row in its colours.
bool TFrmOC_Settings::drawListCell(QTableView* grid, QPainter& painter, const QRect& rect,
                                   data::Field* f, int row) {
    // The base class draws first, and a cell it has finished is not painted over. Returning false
    // further down leaves the cell to the default drawing.
    if (DoDrawGridCell(grid, painter, rect, f, row)) return true;
    if (!f) return false;
    data::DataSet& rows = f->dataSet();
    // With a closed or empty table there is no row whose IS_Change could be read.
    if (!rows.active() || rows.isEmpty()) return false;
    const bool changed = rows.valueAt(row, rows.fieldByName("IS_Change").index()).toInt64() == 1;
    // Selection takes precedence over the colours of a changed row, so the user can still see
    // where the cursor stands.
    const bool selected =
        grid->selectionModel() && grid->selectionModel()->isRowSelected(row, grid->rootIndex());
    if (isServiceCheck(f->name())) {
        painter.fillRect(rect,
                         changed && !selected ? kChangedBack : grid->palette().base().color());
        QStyleOptionButton box;
        // Centres a box of 13 by 13 pixels: in a cell 60 wide and 20 high it starts 23 pixels from
        // the left and 3 from the top.
        box.rect = QRect(rect.left() + (rect.width() - 13) / 2,
                         rect.top() + (rect.height() - 13) / 2, 13, 13);
        box.state =
            QStyle::State_Enabled |
            (rows.valueAt(row, f->index()).toInt64() == 1 ? QStyle::State_On : QStyle::State_Off);
        // The current style draws the indicator, so the box looks like the other check boxes of
        // the application. No widget is created for the cell.
        grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, grid);
        return true;
    }
    // Other cells need no drawing here unless the row is changed and not selected.
    if (!changed || selected) return false;
    painter.fillRect(rect, kChangedBack);
    painter.setPen(kChangedText);
    // The value is read for the row being painted, since the field itself would give that of the
    // current row. The text is inset by 3 pixels on both sides, and a null is drawn as an empty
    // cell.
    const V value = rows.valueAt(row, f->index());
    painter.drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     qs(value.isNull() ? std::string() : value.toString()));
    return true;
}

}  // namespace tuneup
