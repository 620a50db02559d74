/*
 * Drives the parameter pages of the statistical reports: it builds the controls from the page
 * descriptions, ties them together with rules and keeps what the user picks. The pages must be
 * built before connectRules, which looks controls up by name and applies several rules at once.
 * Picked items live in member lists while the edit boxes show a text made from them, so code that
 * changes one has to change the other. FormCreate and FormShow fill in the starting dates, and
 * dtsDateOfChange proposes a last-service limit from the date and the term.
 */
#include "TStatInfo_OC.h"

#include "MetricsbookTexts.h"
#include "StatCatalogue.h"
#include "StatPages.h"
#include "TEXLBaseStatInfoReportDM.h"

#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/TReportObject.h"

#include "textbank/QtText.h"
#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DisplayFormats.h"

#include "db/Package.h"
#include "db/Query.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/LocaleFormats.h"
#include "core/TDBItem.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace metricsbook {

namespace {

using textbank::qs;

}  // namespace

TStatInfo_OC::TStatInfo_OC(const framework::FormArgs& args) : ReportWindow(args, {980, 640}, {}) {
    setObjectName("TStatInfo_OC");
    buildPages();
    connectRules();
}

TStatInfo_OC::~TStatInfo_OC() = default;

void TStatInfo_OC::missingControl(const char* name) {
    throw core::InternalError("TStatInfo_OC", std::string("no control ") + name);
}

void TStatInfo_OC::buildPages() {
    for (const PageSpec& page : statPages()) buildPage(*reportPage(page.report), page);
}

int TStatInfo_OC::itemIndex(const char* radioGroup) const {
    // The result is the button's position among the group's children. Inserting a button before
    // others shifts the numbers that callers compare with, such as 1 and 2 in the rule for cards
    // or clients; -1 means that no button is checked.
    const auto buttons = control<QGroupBox>(radioGroup)->findChildren<QRadioButton*>();
    for (int i = 0; i < int(buttons.size()); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

QuestionChoice& TStatInfo_OC::question(int report) {
    // Any number other than kForm and kAnswer leads to slot 2, the one kClnMailOrNotTrn uses.
    return questions_[report == kForm ? 0 : report == kAnswer ? 1 : 2];
}

std::string TStatInfo_OC::moduleFolder() const {
    // Without a module the folder is empty, and an empty folder makes a report fall back to the
    // template folder of its base class.
    return module() ? module()->folder() : std::string();
}

data::DataSet* TStatInfo_OC::GetReportSource(data::DataSet*, bool) {
    return nullptr;
}

// ---- the rules between the controls ---------------------------------------------------------

void TStatInfo_OC::connectRules() {
    auto checked = [this](const char* name) { return control<QCheckBox>(name); };
    auto panel = [this](const char* name) { return control<widgets::TEditPanel>(name); };
    // Connects a rule and also runs it once with the box's present state, so the dependent
    // controls are right before the first click.
    auto toggled = [this](QCheckBox* box, std::function<void(bool)> rule) {
        QObject::connect(box, &QCheckBox::toggled, this, rule);
        rule(box->isChecked());
    };
    // Transit: the issuers are chosen only with "Выбрать"; totals only keep the issuer totals.
    auto issuersChoice = [this, panel](bool choose) {
        panel("edpEmit")->setEnabled(choose);
        // The list and the text are cleared together, so no choice stays behind in a panel that
        // can no longer be edited.
        if (!choose) {
            issuers_.Clear();
            panel("edpEmit")->EditBox()->SetText({});
        }
    };
    // Listening to this one button is enough: it also emits toggled, with false, when another
    // button of the group is chosen.
    QObject::connect(control<QRadioButton>("RadioGroupEmitItem1"), &QRadioButton::toggled, this,
                     issuersChoice);
    issuersChoice(false);
    // Ticking the box forces the issuer totals on and locks them. Unticking it only unlocks them:
    // the totals stay ticked until the user changes them.
    toggled(checked("chkShowOnlyItog"), [checked](bool on) {
        if (on) checked("CheckBoxTotalEmit")->setChecked(true);
        checked("CheckBoxTotalEmit")->setEnabled(!on);
        checked("chkDetailServices")->setEnabled(on);
    });
    // Debtors-2: the groups with their box; the comment without client groups; clients not in
    // work either left out or shown apart.
    toggled(checked("chkGroupCln"),
            [panel](bool on) { panel("edpClientGroupFull")->setEnabled(on); });
    toggled(checked("chbDebitors2NoGroupByClients"),
            [checked](bool on) { checked("chbDebitors2ShowCardStatus")->setEnabled(on); });
    // Each call covers one direction, hence the two calls below. Ticking one box unticks and
    // disables the other; the other's own handler then runs with false, which merely enables the
    // first box again, so the two handlers do not chase each other.
    auto exclusive = [this, checked](const char* one, const char* other) {
        QObject::connect(checked(one), &QCheckBox::toggled, this, [checked, other](bool on) {
            if (on) checked(other)->setChecked(false);
            checked(other)->setEnabled(!on);
        });
    };
    exclusive("chbDebitors2NoShowNotWorkingClients", "chbDebitors2SeparateNotWorkClients");
    exclusive("chbDebitors2SeparateNotWorkClients", "chbDebitors2NoShowNotWorkingClients");
    // Contracts: the start period with its box.
    toggled(checked("cbBeginCardPeriod"), [this](bool on) {
        control<widgets::TScrollDateTime>("scrdtBeginCardPeriod")->setEnabled(on);
    });
    // Corrections: cards or clients as chosen.
    auto cardOrClient = [this, panel](int) {
        const int choice = itemIndex("rgCardOrClient");
        panel("edpCardList")->setEnabled(choice == 1);
        panel("edpClienList")->setEnabled(choice == 2);
        if (choice != 1) {
            cards_.Clear();
            panel("edpCardList")->EditBox()->SetText({});
        }
    };
    for (int i = 0; i < 3; ++i)
        QObject::connect(control<QRadioButton>(("rgCardOrClientItem" + std::to_string(i)).c_str()),
                         &QRadioButton::toggled, this, cardOrClient);
    cardOrClient(0);
    // Conditional profit: the last-service limit with its box; its default follows the date and
    // the term.
    toggled(checked("chkUseDateBegin"), [this](bool on) {
        control<widgets::TDateTimeSelector>("dtpDateBegin")->setEnabled(on);
    });
    // The date, the length and the unit all lead to the same recalculation, which also overwrites
    // a limit the user has entered by hand.
    control<widgets::TDateTimeSelector>("dtsDateOf")->OnChange = [this] { dtsDateOfChange(); };
    QObject::connect(control<QSpinBox>("sedPeriodLength"), &QSpinBox::valueChanged, this,
                     [this](int) { dtsDateOfChange(); });
    QObject::connect(control<QComboBox>("cbxPeriodMeasurement"), &QComboBox::currentIndexChanged,
                     this, [this](int) { dtsDateOfChange(); });
    widgets::ShiftInsertAsEnter(control<QSpinBox>("sedPeriodLength"));

    // Pickers: a cancelled picker changes nothing; the delete buttons clear the choice.
    struct Picker {
        // One entry for each panel: the member list behind it, the call that lets the user choose,
        // and the text shown for the result. `pick` works on a list passed to it and returns false
        // when nothing is to be taken over.
        const char* panel;
        core::TDBItemList* list;
        std::function<bool(core::TDBItemList&)> pick;
        std::function<std::string(const core::TDBItemList&)> text;
    };
    auto ids = [](const core::TDBItemList& l) { return l.GetIDList(); };
    // Makes a text function that prints `elements` key parts, starting at `element`, for each
    // item. The last two characters are cut off at the end, so a pattern has to finish with a
    // two-character separator: the parts A and B with "[%s], " give "[A], [B], " and then "[A],
    // [B]".
    auto keyText = [](int element, const char* pattern, int elements) {
        return [element, pattern, elements](const core::TDBItemList& l) {
            std::string out;
            for (const auto& item : l.items()) {
                std::vector<core::Variant> values;
                // A key that is too short supplies nulls for the absent parts, so the pattern
                // still gets as many values as it has placeholders.
                for (int e = element; e < element + elements; ++e)
                    values.push_back(item->key().size() > std::size_t(e)
                                         ? item->key()[std::size_t(e)]
                                         : core::Variant());
                out += core::Format(pattern, values, core::FormatSettings::enUS());
            }
            return out.size() >= 2 ? out.substr(0, out.size() - 2) : out;
        };
    };
    const std::string schema = GetShemaQuietly();
    // A function and not a stored pointer, so the session is asked for when a picker opens and not
    // when the window is built.
    auto session = [this] { return GetSession(); };
    const std::vector<Picker> pickers = {
        {"edpEmit", &issuers_,
         [this, session](core::TDBItemList& l) {
             return framework::callPickerlib<framework::TPlGetEmitList>(
                 "GetEmitList", session(), GetShema().c_str(), &l, false);
         },
         ids},
        {"edpClientGroupFull", &clientGroups_,
         [this, session](core::TDBItemList& l) {
             return framework::callPickerlib<framework::TPlGetList>("GetClientGroupFull", session(),
                                                                    GetShema().c_str(), &l);
         },
         ids},
        {"edpnlTurnOverByCategoryPOSList", &categoryPoints_,
         [this, session](core::TDBItemList& l) {
             return framework::callPickerlib<framework::TPlGetList>("GetMyTOList", session(),
                                                                    GetShema().c_str(), &l);
         },
         keyText(2, "[%s], ", 1)},
        {"edpPOS", &correctionPoints_,
         [this, session](core::TDBItemList& l) {
             return framework::callPickerlib<framework::TPlGetTOList>("GetTOList", session(),
                                                                      GetShema().c_str(), 0, &l);
         },
         keyText(0, "[%s, %s, %s], ", 3)},
        {"edpClienList", &clients_,
         [this, session](core::TDBItemList& l) {
             return framework::callPickerlib<framework::TPlGetList>("GetClientList", session(),
                                                                    GetShema().c_str(), &l);
         },
         [](const core::TDBItemList& l) {
             // A single client is shown by the third part of its key when there is one; several
             // clients, or a shorter key, are shown as a list of ids.
             if (l.Count() == 1 && l.GetItem(0).key().size() > 2)
                 return textOf(l.GetItem(0).key()[2]);
             return l.GetIDList();
         }},
        {"edpCardList", &cards_,
         [this, session, panel](core::TDBItemList& l) {
             core::TDBItemList* chosen = nullptr;
             const std::string numbers = panel("edpCardList")->EditBox()->text().toStdString();
             // Unlike the other calls, this one hands back a list of its own through `chosen`. A
             // false result and a null list both count as nothing chosen.
             if (!framework::callPickerlib<framework::TPlGetAllCardsList>(
                     "GetAllCardsList", session(), GetShema().c_str(), 1, numbers.c_str(),
                     &chosen) ||
                 !chosen)
                 return false;
             // This code takes over the returned list: it is freed at the end of the function,
             // after its items have been copied into `l`.
             std::unique_ptr<core::TDBItemList> owned(chosen);
             l.Clear();
             l.setIsAll(owned->IsAll());
             for (const auto& item : owned->items()) l.Add(core::TDBItem::CreateCopy(*item));
             return true;
         },
         keyText(1, "%s, ", 1)},
    };
    (void)schema;
    for (const Picker& p : pickers) {
        widgets::TEditPanel* edit = panel(p.panel);
        // The entry is captured by value because `pickers` is a local vector that is gone once
        // connectRules returns. The list pointer inside it stays valid, as it points to a member
        // of the window.
        edit->OnClick = [this, p, edit](QObject*) {
            runAction(std::string("TStatInfo_OC.") + p.panel, [p, edit] {
                core::TDBItemList chosen;
                // The picker starts from copies of the present items and changes only those, so
                // leaving it without a choice keeps the member list as it was.
                for (const auto& item : p.list->items())
                    chosen.Add(core::TDBItem::CreateCopy(*item));
                if (!p.pick(chosen)) return;
                p.list->Clear();
                // A choice of everything is kept as the flag alone, with no items, an empty text
                // and no delete button. Code that reads these lists must therefore check IsAll
                // before it takes an empty list for no choice.
                p.list->setIsAll(chosen.IsAll());
                if (!chosen.IsAll())
                    for (const auto& item : chosen.items())
                        p.list->Add(core::TDBItem::CreateCopy(*item));
                edit->EditBox()->SetText(chosen.IsAll() ? QString() : qs(p.text(*p.list)));
                edit->setCanDelete(!chosen.IsAll() && p.list->Count() > 0);
            });
        };
        edit->OnDeleteClick = [p, edit](QObject*, bool& remove) {
            p.list->Clear();
            // Clearing the client groups means all groups again, while the other lists become
            // empty without the flag.
            p.list->setIsAll(std::string(p.panel) == "edpClientGroupFull");
            edit->EditBox()->SetText({});
            remove = false;
        };
    }
    // The three question panels share their handlers; the captured report number selects the slot
    // that question() returns, so each panel keeps its own choice.
    for (int report : {int(kForm), int(kAnswer), int(kClnMailOrNotTrn)}) {
        const char* name = report == kForm     ? "edtpnlFormQuestion"
                           : report == kAnswer ? "edpAnswerQuestion"
                                               : "edpClnNotRepQuestion";
        widgets::TEditPanel* edit = panel(name);
        edit->EditBox()->setTextEmpty({});
        edit->OnClick = [this, report, edit](QObject*) {
            runAction("TStatInfo_OC.Question",
                      [this, report, edit] { askQuestion(report, *edit); });
        };
        edit->OnDeleteClick = [this, report, edit](QObject*, bool& remove) {
            question(report) = {};
            edit->EditBox()->SetText({});
            remove = false;
        };
    }
    // The groups start in the same state that their delete button restores.
    clientGroups_.setIsAll(true);
}

// ---- window hooks ----------------------------------------------------------------------------

void TStatInfo_OC::FormCreate() {
    ReportWindow::FormCreate();
    // Reports that heed the staff's rights to clients stand on light green.
    for (int entry = 0; entry < RepItemBox()->count(); ++entry)
        if (const framework::TReportObject* report = ReportObject(entry);
            report && report->Index >= 0 && report->Index < kReportCount &&
            statReports()[std::size_t(report->Index)].highlight)
            RepItemBox()->item(entry)->setBackground(QColor(0xBB, 0xFF, 0xBB));
    control<widgets::TDateTimeSelector>("dtsOnDate")->setDateTime(core::DateTime::now());
    control<widgets::TDateTimeSelector>("dtsDateOf")->setDate(core::DateTime::today());
    // Called directly, so that the limit is proposed at the start whether or not setting the date
    // above triggers OnChange.
    dtsDateOfChange();
}

void TStatInfo_OC::FormShow() {
    ReportWindow::FormShow();
    // The settings offer no report of the current record: the window has no list.
    for (QCheckBox* box : ReportSettings1()->findChildren<QCheckBox*>("CheckBox1")) box->hide();
    ReportSettings1()->frame()->setCurrentRecordVisible(false);
    // Each call puts these defaults back, along with the form question and the processing period
    // below, and so replaces earlier input.
    const core::DateTime halfYearAgo = core::DateTime::now().addMonths(-6);
    control<widgets::TDateTimeSelector>("dtsDateNotService")->setDateTime(halfYearAgo);
    control<widgets::TDateTimeSelector>("dtpDistributedDate")->setDate(halfYearAgo);
    question(kForm) = {};
    auto* processing = control<widgets::TScrollDateTime>("ScrollDateTime2");
    // The processing period is only copied from the window's period here; a later change of one
    // does not move the other.
    processing->setBeginDate(GetDateBegin());
    processing->setEndDate(GetDateEnd());
    control<widgets::TScrollDateTime>("scrdtBeginCardPeriod")->setEnabled(false);
    if (RepItemBox()->count() > 0) RepItemBoxClick();
}

void TStatInfo_OC::ShowParamPage(int index) {
    ReportWindow::ShowParamPage(index);
    showPeriodKind(index);
}

void TStatInfo_OC::showPeriodKind(int report) {
    // The range is checked before the lookup, so a number without a description, such as a
    // negative one, simply gets the format with the time.
    const bool dateOnly =
        report >= 0 && report < kReportCount && statReports()[std::size_t(report)].dateOnly;
    // The interface's forms, not the machine's: a C locale would give US dates.
    const core::FormatSettings& fs = textbank::displayFormats();
    const std::string date = core::localeDateFormat(fs);
    ScrollDateTime()->setFormat(qs(dateOnly ? date : date + " " + core::localeTimeFormat(fs)));
}

// Proposes a limit that lies the whole term plus one more month before the date, then lets the
// user move it later by at most a month.
void TStatInfo_OC::dtsDateOfChange() {
    auto* dateOf = control<widgets::TDateTimeSelector>("dtsDateOf");
    auto* begin = control<widgets::TDateTimeSelector>("dtpDateBegin");
    const core::DateTime date = dateOf->Date();
    // The limit the previous proposal left must not cut the new one: it is raised first.
    begin->setMaximumDate(QDate(date.date().year, date.date().month, date.date().day));
    const int length = control<QSpinBox>("sedPeriodLength")->value();
    core::DateTime proposed;
    // Index 0 counts the length in days and index 2 in years; anything else, including no
    // selection, counts it in months.
    switch (control<QComboBox>("cbxPeriodMeasurement")->currentIndex()) {
        case 0:
            // For 15 June and a length of 10, this goes back to 5 June and then to 5 May.
            proposed = date.addDays(-length).addMonths(-1);
            break;
        case 2:
            // Years are taken as 12 months each: 15 June 2024 with a length of 1 gives 15 June
            // 2023 and then 15 May 2023.
            proposed = date.addMonths(-12 * length).addMonths(-1);
            break;
        default:
            // The extra month is part of the same step: 15 June with a length of 3 goes back four
            // months, to 15 February.
            proposed = date.addMonths(-(length + 1));
            break;
    }
    begin->setDate(proposed);
    // One month after the proposal is the date less the term itself: with 15 June and 3 months,
    // the proposal of 15 February may be moved up to 15 March. The comparison keeps the limit from
    // passing the date.
    const core::DateTime latest = std::min(date, proposed.addMonths(1));
    begin->setMaximumDate(QDate(latest.date().year, latest.date().month, latest.date().day));
}

}  // namespace metricsbook
