/*
 * Runs the export window: it builds a parameter page for each kind from one table, keeps the
 * user's choices, and turns them into files. The table's control names are the shared key by which
 * the widget, label and selector maps, the saved options and the enabling rules find each other.
 * On a run, MakeReport checks the row and exportKind picks the folder, fills the database's
 * temporary lists, gathers an ExportJob, calls runExport and reports the outcome in the result
 * lines. The pages must be built before anything reads a control, since most lookups throw on an
 * unknown name.
 */
#include "TfrmMainExportData.h"

#include "Catalogue.h"
#include "ExportData.h"
#include "ExportRun.h"
#include "ExtractorTexts.h"
#include "TfrmStrExportDataFile.h"

#include "framework/FormCommands.h"
#include "framework/PickerlibInt.h"
#include "framework/TFilesForEMail.h"
#include "invoicekit/client/InvoicekitInt.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "settings/FormSettings.h"

#include "db/Package.h"
#include "db/Session.h"

#include "core/FileNames.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>

#include <filesystem>

namespace extractor {

namespace {

using framework::Caption;

// Says what a selector chooses from. It decides which Pickerlib function pick calls and how the
// chosen keys are written in the edit box, so a new value needs a case in the picker and perhaps a
// text form of its own.
enum class Pick { Clients, Services, Pos, Schemes, Cards, Issuers, CardGroups, Shifts, PosGroups };
// Decides which widget buildPages makes. Only Check and Choice have a value for option() and are
// copied into the job's options; the number and the dates are read from their widgets by name.
enum class C { Check, Choice, Selector, Number, Month, Moment };

// One entry of the page table. The pick matters only for a Selector, and items and value only for
// a Choice, where value is the index of the button checked at the start. The name must be unique
// across all pages, because one map holds the controls of every page.
struct Control {
    C kind;
    const char* name;
    Caption caption;
    Pick pick = Pick::Services;
    std::vector<Caption> items = {};
    int value = 0;
};

Control check(const char* name, Caption caption) {
    return {C::Check, name, std::move(caption)};
}
Control selector(const char* name, Pick pick, Caption caption) {
    return {C::Selector, name, std::move(caption), pick};
}
Control choice(const char* name, Caption caption, std::vector<Caption> items, int chosen = 0) {
    return {C::Choice, name, std::move(caption), Pick::Services, std::move(items), chosen};
}

const Caption kClients{"Клиенты:", "Clients:"};
const Caption kServices{"Услуги:", "Services:"};
const Caption kPos{"ТО:", "Points of sale:"};
const Caption kImportId{"ID импорта клиента", "Client import ID"};
const Caption kEndInName{"Дата окончания периода выгрузки в названии файла",
                         "The period's end in the file name"};
const Caption kByShifts{"В разрезе смен на ТО", "By shifts at points of sale"};
const Caption kShifts{"Смены:", "Shifts:"};

// The parameter pages: page N belongs to row N.
const std::array<std::vector<Control>, kExportRows>& pages() {
    // The position in this array is the catalogue row, so inserting or removing a page shifts all
    // later ones. An empty entry, as for rows 4 and 17, still has to be there: it keeps the
    // numbering and stands for a kind without parameters. Control names are repeated as literals
    // in other methods, so a rename must follow them.
    static const std::array<std::vector<Control>, kExportRows> p = {{
        {selector("edpnlClientSelect", Pick::Clients, {"Выбрать:", "Choose:"}),
         check("chbClientImportID", kImportId), selector("edpnlService", Pick::Services, kServices),
         selector("edpnlPOS", Pick::Pos, kPos), check("chkDateNowFormat", kEndInName)},
        {selector("edpnlClientSelect2", Pick::Clients, kClients),
         selector("edpnlService2", Pick::Services, kServices),
         selector("edpnlPOS2", Pick::Pos, kPos)},
        {selector("edpnlClientSelect3", Pick::Clients, kClients),
         check("chbClientImportID3", kImportId),
         selector("edpnlService3", Pick::Services, kServices),
         selector("edpnlPOS3", Pick::Pos, kPos), check("chkDateNowFormat3", kEndInName)},
        {choice("rgSelectionCards", {"Карты", "Cards"},
                {{"Все", "All"}, {"Свои", "Own"}, {"Чужие", "Others'"}}),
         selector("edpnlService4", Pick::Services, kServices),
         selector("edpnlPOS4", Pick::Pos, kPos), check("chUseSmen", kByShifts),
         selector("edpSmen", Pick::Shifts, kShifts)},
        {},
        {choice("rgExportCardsClientList", {"Клиенты", "Clients"},
                {{"Все", "All"}, {"Фирмы", "Firms"}, {"Частные лица", "Private persons"}}),
         selector("edpnlExportCardsClientList", Pick::Clients, kClients)},
        {choice("rgCardSrvOnPosTrnDateType", {"Экспорт транзакций", "Transactions"},
                {{"По дате обработки", "By processing date"},
                 {"По дате создания", "By creation date"}}),
         choice("rgCardSrvOnPosExportDataType", {"Экспорт данных", "Data"},
                {{"По клиентам", "By clients"}, {"По картам", "By cards"}}),
         selector("edpnlCardSrvOnPosClientList", Pick::Clients, kClients),
         selector("edpnlCardSrvOnPosCardList", Pick::Cards, {"Карты:", "Cards:"}),
         selector("edpnlCardSrvOnPosTrnSchemeList", Pick::Schemes,
                  {"Схемы обслуживания:", "Service schemes:"}),
         selector("edpnlCardSrvOnPosServiceList", Pick::Services, kServices),
         selector("edpnlCardSrvOnPosPosList", Pick::Pos, kPos)},
        {check("chkServiceBetweenFilialsEmtyFiles",
               {"Создать пустые файлы в случае отсутствия данных",
                "Create empty files when there is no data"})},
        {selector("edpnlClientSelect5", Pick::Clients, kClients),
         check("chbClientImportID5", kImportId),
         selector("edpnlService5", Pick::Services, kServices),
         selector("edpnlPOS5", Pick::Pos, kPos), check("chUseSmen3", kByShifts),
         selector("edpSmen3", Pick::Shifts, kShifts)},
        {selector("edpnlClientSelect6", Pick::Clients, kClients),
         check("chkUsedOPSaldo", {"Учитывать сформированные и отправленные ОП",
                                  "Count the payment orders made and sent"}),
         check("chkUseFCRestSaldo", {"Учитывать остатки ФЦ как средства 1-ого счета",
                                     "Count fixed-price rests as money of account 1"})},
        {selector("edpnlClientSelect7", Pick::Clients, kClients),
         check("chbClientImportID6", kImportId)},
        {{C::Moment, "dtsReportDate", {"На дату:", "At:"}}},
        {choice("rgGroupType", {"Детализация обслуживаний", "Detail of services"},
                {{"без детализации", "without detail"}, {"по группе ТО", "by POS group"}}, 1)},
        {selector("edpEmitentSelect", Pick::Issuers, {"Эмитенты:", "Issuers:"}),
         selector("edpnlService6", Pick::Services, kServices)},
        {selector("edpnlService7", Pick::Services, kServices)},
        {selector("edpnlClientSelect10", Pick::Clients, kClients),
         selector("edpnlService10", Pick::Services, kServices),
         check("chkSeparateFixPrice",
               {"Разбивать транзакции по ФЦ", "Split transactions by fixed price"})},
        {{C::Number, "nedNumRep", {"№ отчета:", "Report number:"}},
         {C::Month, "dtmDate16", {"За месяц:", "Month:"}},
         selector("edpClientList16", Pick::Clients, kClients),
         selector("edpServiceList16", Pick::Services, kServices),
         check("chkGroupCard", {"Разбивать по группам карт", "Split by card groups"}),
         selector("edpGroupCard", Pick::CardGroups, {"Группы карт:", "Card groups:"})},
        {},
        {selector("edpanPosGr", Pick::PosGroups, {"Группы ТО:", "POS groups:"})},
    }};
    return p;
}

QString captionText(const Caption& c) {
    return textbank::qs(textbank::CaseMessageTxt(c.russian, c.english));
}

// The wording that stands for "everything" in a selector. Besides being shown, it is compared with
// the edit box in fillLists, so both places must take it from here.
std::string allText() {
    return core::TDBItemList::GetAllText();
}

// The settings key shared by FormShow and SaveFormSettings; with a different value in one of them,
// saved values would not be found again.
constexpr const char* kSettingsPrefix = "uExportData";

}  // namespace

// The list holds the chosen items and the panel only shows them as text. Whoever changes one must
// change the other, as pick and clearSelector do, because fillLists looks at both.
struct TfrmMainExportData::Selector {
    widgets::TEditPanel* panel = nullptr;
    core::TDBItemList list;
    Pick pick = Pick::Services;
};

// The pages come before the commands: buildCommands connects the list of kinds to updateControls,
// which looks controls up by name and would throw if they were not there yet.
TfrmMainExportData::TfrmMainExportData(const framework::FormArgs& args)
    : ReportWindow(args, {960, 640}, {}) {
    setObjectName("TfrmMainExportData");
    temporaryTables_ = framework::schemaPackage(*this, "TEMPORARY_TABLES_PACK");
    paramPack_ = framework::schemaPackage(*this, "PARAM_PACK");
    buildPages();
    buildCommands();
}

// Defined here, where Selector is a complete type; the unique pointers in selectors_ could not
// delete an incomplete one from the header.
TfrmMainExportData::~TfrmMainExportData() = default;

// Makes the widgets of every page once, at construction, and registers them by name. Captions are
// left empty here and set by SetTexts, so the wording is kept out of the building.
void TfrmMainExportData::buildPages() {
    for (int row = 0; row < kExportRows; ++row) {
        const auto& controls = pages()[std::size_t(row)];
        if (controls.empty()) continue;
        QGroupBox* box = reportPage(row);
        auto* layout = new QVBoxLayout(box);
        for (const Control& c : controls) {
            QWidget* made = nullptr;
            switch (c.kind) {
                case C::Check:
                    made = new QCheckBox(box);
                    break;
                case C::Choice: {
                    auto* group = new QGroupBox(box);
                    auto* column = new QVBoxLayout(group);
                    auto* buttons = new QButtonGroup(group);
                    buttons->setObjectName(QString(c.name) + "Buttons");
                    for (std::size_t i = 0; i < c.items.size(); ++i) {
                        auto* radio = new QRadioButton(group);
                        // SetTexts finds the buttons again by this pattern: the second button of
                        // rgGroupType is rgGroupTypeItem1. Both places must use the same one.
                        radio->setObjectName(QString("%1Item%2").arg(c.name).arg(i));
                        // The button's id is its index in the table, and option() returns that id,
                        // so the order of the items defines the numbers that the exports receive.
                        buttons->addButton(radio, int(i));
                        column->addWidget(radio);
                    }
                    // Checked before the signal is connected, and idClicked answers only to the
                    // user's clicks, so building a page does not start updateControls while
                    // controls are still missing.
                    buttons->button(c.value)->setChecked(true);
                    QObject::connect(buttons, &QButtonGroup::idClicked, this,
                                     [this] { updateControls(); });
                    made = group;
                    break;
                }
                case C::Selector: {
                    auto* panel = new widgets::TEditPanel(box);
                    auto sel = std::make_unique<Selector>();
                    sel->panel = panel;
                    sel->pick = c.pick;
                    // A new selector stands for everything, with an empty list; FormCreate later
                    // shows the matching text.
                    sel->list.setIsAll(true);
                    const std::string name = c.name;
                    panel->OnClick = [this, name](QObject*) {
                        runAction("TfrmMainExportData.Pick", [this, name] { pick(name); });
                    };
                    // The flag is set to false and the clearing is done by clearSelector, so that
                    // the list, its "all" state and the shown text change together.
                    panel->OnDeleteClick = [this, name](QObject*, bool& remove) {
                        remove = false;
                        clearSelector(name);
                    };
                    selectors_[c.name] = std::move(sel);
                    made = panel;
                    break;
                }
                case C::Number: {
                    auto* spin = new QSpinBox(box);
                    spin->setRange(1, 999999);
                    spin->setValue(1);
                    made = spin;
                    break;
                }
                // Both kinds use the same selector widget and differ only in the format: a month
                // with its year, or a date with the time to the second.
                case C::Month:
                case C::Moment: {
                    auto* date = new widgets::TDateTimeSelector(box);
                    date->setFormat(c.kind == C::Month ? "MMMM yyyy" : "dd.MM.yyyy HH:mm:ss");
                    made = date;
                    break;
                }
            }
            made->setObjectName(c.name);
            // These kinds have no caption of their own, so they get a label beside them, kept in
            // labels_ under the same name. Check boxes and choice groups show their caption
            // themselves and have no entry there.
            if (c.kind == C::Number || c.kind == C::Month || c.kind == C::Moment) {
                auto* line = new QHBoxLayout;
                auto* label = new QLabel(box);
                labels_[c.name] = label;
                line->addWidget(label);
                line->addWidget(made, 1);
                layout->addLayout(line);
            } else if (c.kind == C::Selector) {
                // The caption on a line of its own above the selector: the layout keeps room
                // for it.
                auto* label = new QLabel(box);
                labels_[c.name] = label;
                layout->addWidget(label);
                layout->addWidget(made);
            } else {
                layout->addWidget(made);
            }
            // Any check box may govern other controls, so each one triggers the full update
            // instead of a rule of its own.
            if (auto* box2 = qobject_cast<QCheckBox*>(made))
                QObject::connect(box2, &QCheckBox::toggled, this, [this] { updateControls(); });
            controls_[c.name] = made;
        }
        layout->addStretch(1);
    }
    // Under the pages, for every kind.
    dosCoding_ = new QCheckBox(ParamPageControl()->parentWidget());
    dosCoding_->setObjectName("chkInDOSCoding");
    // Placed directly after the page control in the parent's box layout, so it stays visible
    // whichever page is open. With another kind of layout it is not inserted.
    if (auto* parentLayout =
            qobject_cast<QBoxLayout*>(ParamPageControl()->parentWidget()->layout()))
        parentLayout->insertWidget(parentLayout->indexOf(ParamPageControl()) + 1, dosCoding_);
}

void TfrmMainExportData::buildCommands() {
    acStructure_ = framework::operationAction(*this, "acShowStructExportDataFile",
                                              [this] { showStructure(); });
    // The bar is inserted at the list's own index, which pushes the list down and leaves the bar
    // directly above it.
    QToolBar* bar = framework::actionBar(RepItemBox()->parentWidget(), "ToolBar2", {acStructure_});
    if (auto* list = qobject_cast<QBoxLayout*>(RepItemBox()->parentWidget()->layout()))
        list->insertWidget(list->indexOf(RepItemBox()), bar);
    // Choosing another kind changes whether the structure command and the period are available, so
    // the same update runs here as for the check boxes.
    QObject::connect(RepItemBox(), &QListWidget::currentRowChanged, this,
                     [this] { updateControls(); });
}

void TfrmMainExportData::FormCreate() {
    ReportWindow::FormCreate();
    // Only saving to a folder and sending by e-mail are offered; outputFolder knows just these two
    // ways.
    ReportSettings1()->frame()->setModeList(
        {widgets::TRepMode::rmdSave, widgets::TRepMode::rmdByEmail});
    ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
    ReportSettings1()->frame()->setUseCurrentAddress(true);
    // Gives the edit boxes the text that matches the "all" state their lists were built with.
    for (auto& [name, sel] : selectors_) {
        sel->panel->EditBox()->setTextEmpty(textbank::qs(allText()));
        sel->panel->EditBox()->SetText(textbank::qs(allText()));
    }
}

void TfrmMainExportData::AfterCreateForm() {
    ReportWindow::AfterCreateForm();
    // Invoicekit.so, which reads the stored invoices of the sale book, lies beside the module.
    if (module()) invoicekit::Invoicekit().setFolder(module()->folder());
}

void TfrmMainExportData::FormShow() {
    ReportWindow::FormShow();
    TopPanel()->hide();
    RepItemBox()->setFocus();
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    // The frame's present folder is passed as the default, so a first start without a saved value
    // keeps it. An empty result is ignored for the same reason.
    const core::Variant folder = formSettings().GetSetting(
        GetShemaQuietly(), kSettingsPrefix, "ReportFileName", {}, settings::SettingKind::Text,
        core::Variant(frame.FldrSavingRep().toStdString()));
    if (!folder.toString().empty()) frame.setFldrSavingRep(textbank::qs(folder.toString()));
    auto* number = static_cast<QSpinBox*>(controls_.at("nedNumRep"));
    // The number shown is its own default, so without a saved setting it stays at the 1 set by
    // buildPages.
    number->setValue(
        int(formSettings()
                .GetSetting(GetShemaQuietly(), kSettingsPrefix, "nedNumRep", {},
                            settings::SettingKind::Integer, core::Variant(number->value()))
                .toInt64()));
    // The month starts from today at each showing and is not among the saved settings.
    static_cast<widgets::TDateTimeSelector*>(controls_.at("dtmDate16"))
        ->setDate(core::DateTime::today());
    // Runs last, when the controls have their starting values, so that the enabled state fits them
    // from the beginning.
    updateControls();
}

// Writes the two values that FormShow reads, under the same prefix and names. The other choices of
// the pages are not kept between sessions.
void TfrmMainExportData::SaveFormSettings() {
    ReportWindow::SaveFormSettings();
    formSettings().SetSetting(
        GetShemaQuietly(), kSettingsPrefix, "ReportFileName", {},
        core::Variant(ReportSettings1()->frame()->FldrSavingRep().toStdString()));
    formSettings().SetSetting(
        GetShemaQuietly(), kSettingsPrefix, "nedNumRep", {},
        core::Variant(std::int64_t(static_cast<QSpinBox*>(controls_.at("nedNumRep"))->value())));
}

// Walks the page table again and sets the captions in the current language on widgets that exist
// already. It changes only texts, so it leaves checked buttons and chosen items as they are.
void TfrmMainExportData::SetTexts() {
    ReportWindow::SetTexts();
    MainPageControl()->setTabText(1, textbank::qs(rstrExportParams));
    for (const auto& page : pages())
        for (const Control& c : page) {
            QWidget* w = controls_.at(c.name);
            if (auto* b = qobject_cast<QCheckBox*>(w)) b->setText(captionText(c.caption));
            if (auto* g = qobject_cast<QGroupBox*>(w)) {
                g->setTitle(captionText(c.caption));
                for (std::size_t i = 0; i < c.items.size(); ++i)
                    w->findChild<QRadioButton*>(QString("%1Item%2").arg(c.name).arg(i))
                        ->setText(captionText(c.items[i]));
            }
            // Only the labelled kinds have an entry, so the count test keeps at() from throwing
            // for check boxes and choices.
            if (labels_.count(c.name))
                static_cast<QLabel*>(labels_.at(c.name))->setText(captionText(c.caption));
        }
    dosCoding_->setText(textbank::qs(rstrInDosCoding));
    framework::captionActions(*this, {{acStructure_, &rstr_FileExportFieldsStructure}});
}

// ---- pages and controls by the row ---------------------------------------------------------

int TfrmMainExportData::currentRow() const {
    const int entry = RepItemBox()->currentRow();
    // The position in the visible list and the catalogue row are different numbers; pages and
    // kCatalogue are indexed by the row. The result is -1 when nothing is selected, and callers
    // must test it before using it as an index.
    return entry < 0 ? -1 : GetReportPageIndex(entry);
}

void TfrmMainExportData::ShowParamPage(int index) {
    ReportWindow::ShowParamPage(index);
    // Guards the catalogue access below; the base class has already switched the page.
    if (index < 0 || index >= kExportRows) return;
    const PeriodShown shown = kCatalogue[std::size_t(index)].period;
    Panel5()->setVisible(shown != PeriodShown::Hidden);
    ScrollDateTime()->setFormat(shown == PeriodShown::Dates ? "dd.MM.yyyy" : "dd.MM.yyyy HH:mm:ss");
    // This kind reports at one moment, so its date is preset to the period's begin. That happens
    // each time the page is shown and replaces a date entered before.
    if (index == kPursesCards)
        static_cast<widgets::TDateTimeSelector*>(controls_.at("dtsReportDate"))
            ->setDateTime(GetDateBegin());
}

// Recomputes every dependent state from the current row and options, so it can be called after any
// change and in any order. It touches the controls of all pages, not only the visible one.
void TfrmMainExportData::updateControls() {
    const int row = currentRow();
    acStructure_->setEnabled(ReportCount() > 0 && row >= 0 && row < kExportRows &&
                             kCatalogue[std::size_t(row)].structured);
    auto enable = [this](const char* name, bool on) {
        QWidget* w = controls_.at(name);
        w->setEnabled(on);
        // A selector also gets a button-coloured background when it is off, so that it looks
        // disabled; other widgets are only switched.
        if (auto* p = dynamic_cast<widgets::TEditPanel*>(w))
            p->EditBox()->setBackgroundRole(on ? QPalette::Base : QPalette::Button);
    };
    // With shifts chosen, the shifts take the place of the period, so the date fields are switched
    // off. Each of the two kinds has a check box of its own, and only that of the current row
    // counts: a tick left on another page does not block the period here.
    bool periodOn = true;
    if (row == kServiceCardByPos) periodOn = !option("chUseSmen");
    if (row == kServiceCardByPos3) periodOn = !option("chUseSmen3");
    ScrollDateTime()->setEnabled(periodOn);
    enable("edpSmen", option("chUseSmen") != 0);
    enable("edpSmen3", option("chUseSmen3") != 0);
    enable("edpnlExportCardsClientList", option("rgExportCardsClientList") == 0);
    // The choice "By clients" (0) opens the client list and "By cards" (1) the card list, so one
    // of the two is always closed. A closed list keeps its items; only its widget is disabled.
    enable("edpnlCardSrvOnPosClientList", option("rgCardSrvOnPosExportDataType") == 0);
    enable("edpnlCardSrvOnPosCardList", option("rgCardSrvOnPosExportDataType") == 1);
    enable("edpGroupCard", option("chkGroupCard") != 0);
}

// Gives a check box as 0 or 1 and a choice as the index of its checked button. An unknown name, or
// a control of another kind, gives 0, so a misspelt name shows up as an option that is never set
// and not as an error.
std::int64_t TfrmMainExportData::option(const std::string& name) const {
    const auto it = controls_.find(name);
    if (it == controls_.end()) return 0;
    if (auto* b = qobject_cast<QCheckBox*>(it->second)) return b->isChecked() ? 1 : 0;
    // The button group is a child of the group box, which is why the search starts there.
    // checkedId is -1 when no button is checked, and max turns that into 0.
    if (auto* buttons = it->second->findChild<QButtonGroup*>())
        return std::max(0, buttons->checkedId());
    return 0;
}

// ---- selectors -------------------------------------------------------------------------------

void TfrmMainExportData::pick(const std::string& name) {
    // Lets the user choose the items of one selector, then writes their keys into its edit box.
    // The reference stays valid during the dialog, because the map is not changed after the pages
    // are built.
    Selector& sel = *selectors_.at(name);
    // The function is made at the first use and kept; one that is already set is left in place. It
    // returns true when the choice is to be taken over and false when the old state should stand.
    if (!picker_) {
        picker_ = [this](const std::string& selector, core::TDBItemList& list) {
            db::Session* s = GetSession();
            const char* schema = GetShema().c_str();
            switch (selectors_.at(selector)->pick) {
                case Pick::Clients:
                    return framework::callPickerlib<framework::TPlGetList>("GetClientList", s,
                                                                           schema, &list);
                case Pick::Services:
                    return framework::callPickerlib<framework::TPlGetList>("GetServiceList1", s,
                                                                           schema, &list);
                case Pick::Pos:
                    return framework::callPickerlib<framework::TPlGetTOList>(
                        "GetTOList", s, schema, std::int32_t(0), &list);
                case Pick::Schemes:
                    return framework::callPickerlib<framework::TPlGetList>("GetTrnSchemeList", s,
                                                                           schema, &list);
                case Pick::Issuers:
                    return framework::callPickerlib<framework::TPlGetEmitList>("GetEmitList", s,
                                                                               schema, &list, true);
                case Pick::CardGroups:
                    return framework::callPickerlib<framework::TPlGetList>("GetGroupCard", s,
                                                                           schema, &list);
                case Pick::Shifts:
                    return framework::callPickerlib<framework::TPlGetShiftTO>(
                        "GetShiftTO", s, schema, std::int32_t(0), &list);
                case Pick::PosGroups:
                    return framework::callPickerlib<framework::TPlGetList>("GetPosGroupsForSF", s,
                                                                           schema, &list);
                // Cards work differently from the other kinds: the call takes the current text
                // instead of a list and gives back a list of its own through a pointer.
                case Pick::Cards: {
                    core::TDBItemList* chosen = nullptr;
                    // Kept in a named string, because the call receives a pointer into it that has
                    // to stay valid until the call returns.
                    const std::string current =
                        selectors_.at(selector)->panel->EditBox()->text().toStdString();
                    if (!framework::callPickerlib<framework::TPlGetAllCardsList>(
                            "GetAllCardsList", s, schema, std::int32_t(1), current.c_str(),
                            &chosen) ||
                        !chosen)
                        return false;
                    // Takes over the returned list, so it is freed on every way out. Its items go
                    // with it, and therefore the selector's list receives copies.
                    std::unique_ptr<core::TDBItemList> owned(chosen);
                    list.Clear();
                    for (const auto& item : owned->items())
                        list.Add(core::TDBItem::CreateCopy(*item));
                    list.setIsAll(false);
                    return true;
                }
            }
            return false;
        };
    }
    // Taken off before the call, so that afterwards the mark shows what was chosen in the dialog
    // and not the state before it.
    sel.list.setIsAll(false);
    if (!picker_(name, sel.list)) {
        // Undoes the line above for a dialog that was left without a choice: a fresh selector with
        // an empty list goes back to "all", while one that already has items keeps them and its
        // text.
        if (sel.list.Count() == 0) sel.list.setIsAll(true);
        return;
    }
    QStringList parts;
    for (const auto& item : sel.list.items()) {
        const core::TDBItem::Key& k = item->key();
        auto at = [&](std::size_t i) {
            // A key with fewer parts than the format expects gives an empty piece instead of a
            // read past its end.
            return textbank::qs(i < k.size() ? k[i].toString() : std::string());
        };
        // Points of sale show their key in order, shifts in reverse: key parts 1, 2, 3 become [1,
        // 2, 3] for a point of sale and [3, 2, 1] for a shift. Cards show their second key part
        // and the remaining kinds the first.
        if (sel.pick == Pick::Pos)
            parts << QStringLiteral("[%1, %2, %3]").arg(at(0), at(1), at(2));
        else if (sel.pick == Pick::Shifts)
            parts << QStringLiteral("[%1, %2, %3]").arg(at(2), at(1), at(0));
        else if (sel.pick == Pick::Cards)
            parts << at(1);
        else
            parts << at(0);
    }
    const bool positional = sel.pick == Pick::Pos || sel.pick == Pick::Shifts;
    // Bracketed keys are joined with a comma and a space, single ones with a bare comma, so three
    // clients read 5,7,9. If the list is marked as all, the common wording replaces the keys.
    const QString text =
        sel.list.IsAll() ? textbank::qs(allText()) : parts.join(positional ? ", " : ",");
    sel.panel->EditBox()->SetText(text);
}

// Resets the list, its mark and the text together; leaving out the mark would leave an empty list
// that stands for nothing instead of for everything.
void TfrmMainExportData::clearSelector(const std::string& name) {
    Selector& sel = *selectors_.at(name);
    sel.list.Clear();
    sel.list.setIsAll(true);
    sel.panel->EditBox()->SetText(textbank::qs(allText()));
}

// ---- the run ---------------------------------------------------------------------------------

void TfrmMainExportData::fillLists(int row) {
    // Hands the selections to the database before the export starts. The catalogue tells which
    // selectors belong to the row and into which list each one goes.
    for (const ListFill& fill : listsOf(row)) {
        const Selector& sel = *selectors_.at(fill.selector);
        const bool shown = !fill.when || fill.when([this](const char* n) { return option(n); });
        // A selector counts as "all" in three cases: its condition does not hold for the present
        // options, its list is marked so, or its box shows the common wording. The first case
        // keeps items left in a switched-off selector from narrowing the export.
        const bool all =
            !shown || sel.list.IsAll() || sel.panel->EditBox()->text().toStdString() == allText();
        fillTempIdList(*temporaryTables_, sel.list, all, fill.mode, fill.variable);
    }
    // The shift list is filled only if the row has one and its check box is ticked; otherwise it
    // is not touched here.
    if (const ShiftFill* shifts = shiftListOf(row); shifts && option(shifts->checkBox)) {
        const Selector& sel = *selectors_.at(shifts->selector);
        const bool all =
            sel.list.IsAll() || sel.panel->EditBox()->text().toStdString() == allText();
        // An error with the shifts is shown to the user and the export goes on, whereas an error
        // from fillTempIdList above leaves the method and stops the run.
        try {
            fillShiftList(*temporaryTables_, sel.list, all, shifts->variable);
        } catch (const core::Error&) {
            ShowMsgKind(all ? "Error when clear shifts list." : "Error when fill shifts list.",
                        core::MessageKind::Plain);
        }
    }
}

// Gives the target folder with a slash at its end, since file names are simply appended: /data/out
// becomes /data/out/. In save mode addressee stays as it was passed in; in mail mode it receives
// the folder name made from the address, which exportKind later uses to queue the files.
std::string TfrmMainExportData::outputFolder(std::string& addressee) {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    if (!ReportSettings1()->GetByEmailMode()) {
        std::string folder = frame.FldrSavingRep().toStdString();
        if (!folder.empty() && folder.back() != '/') folder += '/';
        return folder;
    }
    const std::string address = EMailAddress();
    addressee = MailFolderName(address);
    // An empty result is the signal for "no address". Without it the files would land directly in
    // the common send folder, under no addressee.
    if (core::trim(addressee).empty()) return {};
    std::string folder = frame.FldrSendRep().toStdString();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + addressee + "/";
}

bool TfrmMainExportData::MakeReport(framework::TRepCaptionItem& item, int, int) {
    const int row = item.PageIndex;
    // Checked before the row is used as an index into kCatalogue or the pages. This is the only
    // case in which the method returns false; outcomes of an export are told by the result lines.
    if (row < 0 || row >= kExportRows) {
        ShowMsgKind(textbank::format(rstr_rep_not_reliaz, {item.GetTitle()}),
                    core::MessageKind::Confirmation);
        return false;
    }
    exportKind(item);
    return true;
}

// Carries out one export from folder to result line. The order matters: the folder must exist
// before files are opened, the lists must be filled before runExport, and the job's names can be
// judged only after it.
bool TfrmMainExportData::exportKind(framework::TRepCaptionItem& item) {
    const int row = item.PageIndex;
    std::string addressee;
    const std::string folder = outputFolder(addressee);
    if (folder.empty()) {
        // Mail mode without an address: nothing is written, least of all into the working folder.
        AddResultLine(FNotSavedLines, item, textbank::text(rstrNoMailAddress));
        return false;
    }
    if (!ForceFolder(folder))
        throw core::Error(core::ErrorCategory::File, "Cannot create the folder " + folder);
    // The job carries no clients, services or points of sale; those choices reach the export only
    // through the lists filled here.
    fillLists(row);

    ExportJob job;
    job.row = row;
    job.guid = kCatalogue[std::size_t(row)].guid;
    job.schema = GetShema();
    job.outFolder = folder;
    job.dosCoding = dosCoding_->isChecked();
    job.begin = GetDateBegin();
    job.end = GetDateEnd();
    // The options of all pages are copied, not only those of this row, so an export can ask for
    // any name. This relies on the names being unique.
    for (const auto& page : pages())
        for (const Control& c : page)
            if (c.kind == C::Check || c.kind == C::Choice)
                job.options.emplace_back(c.name, option(c.name));
    job.reportNumber = static_cast<QSpinBox*>(controls_.at("nedNumRep"))->value();
    job.reportMonth = static_cast<widgets::TDateTimeSelector*>(controls_.at("dtmDate16"))->Date();
    job.balanceDate =
        static_cast<widgets::TDateTimeSelector*>(controls_.at("dtsReportDate"))->DateTime();
    // An empty cardGroups therefore means that no restriction was chosen. The first key part of
    // each item is its number.
    const Selector& groups = *selectors_.at("edpGroupCard");
    if (!groups.list.IsAll())
        for (const auto& g : groups.list.items())
            job.cardGroups.push_back(g->key().at(0).toInt64());

    FileNameInputs names;
    names.row = row;
    names.caption = item.Caption;
    names.begin = job.begin;
    names.end = job.end;
    names.now = core::DateTime::now();
    names.balanceDate = job.balanceDate;
    // Two kinds offer the period's end in the file name, each with a check box on its own page;
    // testing the row too keeps a tick on one page from changing the other kind's name.
    names.endDateOnly = (row == kTurnoverByClient && option("chkDateNowFormat")) ||
                        (row == kTurnoverByCard && option("chkDateNowFormat3"));
    // The branch number is asked from the database only for the kind whose name is given it.
    if (row == kServiceBetweenFilials) names.branch = paramPack_->variable("FILIAL").toInt64();
    const ExportFileNames files = exportFileNames(names);
    job.outFileName = files.main;
    job.detailFileName = files.detail;
    // The unique name is looked for with the full path, because only there can a clash be seen,
    // but just the file name is kept: job.path() adds the folder again. A kind without a main name
    // is left alone.
    if (ReportSettings1()->frame()->IsNewFileName() && !job.outFileName.empty())
        job.outFileName = std::filesystem::path(core::UniqueFileName(folder + job.outFileName))
                              .filename()
                              .string();

    // The job is passed by reference and comes back changed: the name may have been cleared, and
    // the written files, the log and the report number are filled in. Everything below reads these
    // results.
    runExport(*GetSession(), job);
    // Shows the number as the run left it, so that the next export, and the saved setting, go on
    // from there.
    if (row == kServiceCardByPos5)
        static_cast<QSpinBox*>(controls_.at("nedNumRep"))->setValue(int(job.reportNumber));

    // A cleared name is the sign that the period had no data. It goes into a list of its own and
    // still counts as a completed export.
    if (job.outFileName.empty()) {
        AddResultLine(FNoDataLines, item, {});
        return true;
    }
    // Later texts replace earlier ones: first the path, perhaps marked as an empty file, then the
    // log if there is one. For the report with a number the list of all written files replaces
    // even the log, each on a line of its own.
    std::string text = job.path();
    if (job.createEmptyFile) text = textbank::text(rstrEmptyFile) + " - " + text;
    if (!job.log.empty()) text = job.log;
    if (row == kServiceCardByPos5) {
        text.clear();
        for (const std::string& f : job.writtenFiles) text += "\r\n" + f;
    }
    AddResultLine(FSavedLines, item, text);
    // Every written file is queued, detail files included, under the same addressee name that
    // formed the folder.
    if (ReportSettings1()->GetByEmailMode())
        for (const std::string& f : job.writtenFiles) FilesForEMail().AddFile(addressee, f);
    return true;
}

void TfrmMainExportData::showStructure() {
    // Both numbers are needed: the row finds the kind in the catalogue, while the caption is asked
    // for by the position in the visible list.
    const int entry = RepItemBox()->currentRow();
    const int row = currentRow();
    // Repeats the condition that enables the command, so a call by another way does not open the
    // window for a kind without a field structure.
    if (entry < 0 || row < 0 || row >= kExportRows || !kCatalogue[std::size_t(row)].structured)
        return;
    std::unique_ptr<TfrmStrExportDataFile> window(
        framework::TDlgBaseForm::CreateDlg<TfrmStrExportDataFile>(this, GetSession(), GetShema(),
                                                                  false, 0));
    window->setReport(kCatalogue[std::size_t(row)].guid, GetReportCaption(entry));
    // The structure window's changes are one scope: OK keeps them, Cancel (or closing) undoes
    // them back to where the window opened, and nothing of another window's work.
    db::Transaction editing(*GetSession());
    // Only OK commits. On any other result the transaction ends uncommitted when the method
    // returns, and since it was declared after the window it is closed first, while the window
    // still exists.
    if (window->ShowModal() == framework::TDlgBaseForm::kResultOk) editing.commit();
}

}  // namespace extractor
