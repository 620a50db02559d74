/*
 * Builds the dialogs that pick a moment, edit a category, attach clients, list history and edit
 * settings, all of them working through the ZOLV_CATEGORY package. The caller prepares a dialog
 * before showing it, by setSchedule, fill, setCategory, load or one of the open calls. Where input
 * is checked, this happens in FormCloseQuery, where false keeps the dialog open. After OK the
 * caller calls save() for a category or the settings and moment() for a date, whereas the
 * attachment dialog writes while it closes and the history window deletes at once.
 */
#include "CategoryDialogs.h"

#include "TieringTexts.h"

#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"

#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TNumberEdit.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tiering {

using textbank::qs;

namespace {

// The captions and codes of the settings, in the order of the dialog's items.
struct Code {
    // The value exchanged with the package; the caption is a pointer to the text, so the words are
    // looked up when they are shown.
    const char* code;
    const textbank::NamedText* caption;
};
// A position here is also the radio button's index in rgPeriodFinish, so load() turns a code into
// a button and save() turns the button back into a code. Position 2 is the default in both the
// constructor and save().
const Code kPeriodFinish[] = {
    {"DOP", &texts::FinishRun}, {"DAT", &texts::FinishAttach}, {"MDAT", &texts::FinishMonth}};
// A position here is the index in cbxPeriodMeasurement. SetTexts of the settings dialog writes the
// three captions by index and not from this table, so a change of order has to be made in both
// places.
const Code kPeriodMeasurement[] = {{"D", &texts::Day}, {"M", &texts::Month}, {"Y", &texts::Year}};

// Gives the position of a code, or -1 for an empty or unknown one, which load() takes as "keep the
// default". The parameter type fixes the size at three: a table with a fourth code does not
// compile here until the size changes, and the loops over three items elsewhere have to follow.
int indexOf(const Code (&codes)[3], const std::string& code) {
    for (int i = 0; i < 3; ++i)
        if (code == codes[i].code) return i;
    return -1;
}

std::string moneyText(double value, const core::FormatSettings& fs) {
    return core::FormatFloat("0.00", value, fs);
}

// The label starts empty; its words come from the SetTexts of the dialog that owns it.
QLabel* named(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

core::DateTime firstChoosableDay(core::DateTime today) {
    return core::DateTime::fromDate(today.year(), today.month(), 1);
}

// Counting the month from its first day keeps the length of the month out of it: 31 January gives
// 1 February, and a day in December gives 1 January of the next year.
core::DateTime lastChoosableDay(core::DateTime today) {
    return firstChoosableDay(today).addMonths(1);
}

// Turns the day after the month into the month's last millisecond. With today 15 March, a choice
// of 1 April at whatever hour becomes 31 March 23:59:59.999, while 20 March 10:00 comes back as it
// is.
core::DateTime chosenMoment(core::DateTime chosen, core::DateTime today) {
    const core::DateTime next = lastChoosableDay(today);
    // Day numbers are compared, not moments, because the selector lets the user enter a time on
    // that last day too and that time must not matter.
    if (chosen.datePart().dayNumber() == next.dayNumber())
        return next.addDays(-1).datePart().addDays(86399999.0 / 86400000.0);
    return chosen;
}

// Both date selectors, in TfmDateOf and in TfmCliets, get their limits here, and what they return
// has to go through chosenMoment before it is used.
void limitToMonth(widgets::TDateTimeSelector& selector) {
    const core::DateTime today = core::DateTime::today();
    selector.setFormat("dd.MM.yyyy HH:mm:ss");
    selector.setMinimumDateTime(widgets::toQDateTime(firstChoosableDay(today)));
    // 86399/86400 of a day is 23:59:59, so the whole first day of the next month can be entered.
    // With a maximum of midnight, a choice of that day with a later time would be out of range.
    selector.setMaximumDateTime(
        widgets::toQDateTime(lastChoosableDay(today).addDays(86399.0 / 86400.0)));
    selector.setDateTime(today);
}

// The arguments are the indexes of the chosen radio buttons, so the order of the captions in both
// radioGroup calls (here and in the main window) must match these numbers. A choice of "all" adds
// nothing: kind 2, attach 0 and state 2 together give an empty list.
std::vector<std::string> clientConditions(int kind, int attach, int state) {
    std::vector<std::string> c;
    if (kind == 0) c.push_back("V.WHO = 2");
    if (kind == 1) c.push_back("V.WHO = 3");
    if (attach == 1) c.push_back("V.CATEGORY_ATTACH = 1");
    if (attach == 2) c.push_back("V.CATEGORY_ATTACH = 2");
    // The index and the stored state differ here: the fourth button, index 3, stands for state 0.
    // The buttons 1 and 2 happen to equal their states.
    if (attach == 3) c.push_back("V.CATEGORY_ATTACH = 0");
    if (state == 0) c.push_back("V.IN_WORK = 1");
    if (state == 1) c.push_back("V.IN_WORK = 0");
    return c;
}

// ---- the date dialog ------------------------------------------------------------------------

TfmDateOf::TfmDateOf(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      dtsDateOf_(new widgets::TDateTimeSelector(this)),
      label_(named(this, "lblDateOf")),
      pack_(framework::schemaPackage(*this, "ZOLV_CATEGORY")) {
    setObjectName("TfmDateOf");
    resize(340, 120);
    dtsDateOf_->setObjectName("dtsDateOf");
    // Must come before the dialog is shown, since moment() relies on the selector offering no day
    // beyond the first of the next month.
    limitToMonth(*dtsDateOf_);
    auto* form = new QFormLayout;
    form->addRow(label_, dtsDateOf_);
    clientLayout()->addLayout(form);
}

TfmDateOf::~TfmDateOf() = default;

// Picks which of the two uses the dialog has. The title and the label depend on it, so the texts
// are set again at once; call it before ShowModal, because FormCloseQuery also goes by the flag.
void TfmDateOf::setSchedule(bool schedule) {
    schedule_ = schedule;
    SetTexts();
}

// Computed anew from the selector at each call, so it can be read both by the check on closing and
// by the caller afterwards, as long as the dialog object lives.
core::DateTime TfmDateOf::moment() const {
    return chosenMoment(dtsDateOf_->DateTime(), core::DateTime::today());
}

// The base runs first, so that the title and the label written here are the last ones set.
void TfmDateOf::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(schedule_ ? texts::ScheduleTitle : texts::DetachTitle));
    KeepOwnCaption();
    label_->setText(qs(schedule_ ? texts::AttachDate : texts::DetachDate));
    ExcludeFromTranslation(label_);
}

bool TfmDateOf::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // Cancelling is never held up, and neither is a detachment: its conflicts are looked for per
    // client by the main window after the dialog has closed.
    if (modalResult() != kResultOk || !schedule_) return true;
    // Any answer but 0 means that a run is already recorded for the moment. The adjusted moment is
    // asked about, so 1 April chosen in March is checked as the end of 31 March.
    if (pack_->execFunc("GET_CHECK_SCHEDULE", {moment()}).toInt64() != 0) {
        ShowMsg(textbank::text(texts::ScheduleExists), textbank::text(texts::Warning),
                core::MessageKind::Confirmation);
        return false;
    }
    return true;
}

// ---- the category dialog --------------------------------------------------------------------

TfmCategory::TfmCategory(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      edCategoryName_(new QLineEdit(this)),
      chkCategoryPurpose_(new QCheckBox(this)),
      chkRangeUse_(new QCheckBox(this)),
      nedRangeFrom_(new widgets::TNumberEdit(this)),
      nedRangeTo_(new widgets::TNumberEdit(this)),
      chkInfinity_(new QCheckBox(this)),
      edExtID_(new QLineEdit(this)),
      nameLabel_(named(this, "lblName")),
      fromLabel_(named(this, "lblFrom")),
      toLabel_(named(this, "lblTo")),
      extLabel_(named(this, "lblExtId")),
      pack_(framework::schemaPackage(*this, "ZOLV_CATEGORY")) {
    setObjectName("TfmCategory");
    resize(420, 280);
    edCategoryName_->setObjectName("edCategoryName");
    edCategoryName_->setMaxLength(255);
    chkCategoryPurpose_->setObjectName("chkCategoryPurpose");
    chkRangeUse_->setObjectName("chkRangeUse");
    chkInfinity_->setObjectName("chkInfinity");
    edExtID_->setObjectName("edExtID");
    edExtID_->setMaxLength(6);
    // Both bounds share one format and one upper limit. The largest value, 9999999999999.99, takes
    // 16 characters with its decimal point and so fits into the 17 allowed.
    for (widgets::TNumberEdit* e : {nedRangeFrom_, nedRangeTo_}) {
        e->setDisplayFormat(",0.00;,0.00");
        e->setMaxValue(9999999999999.99);
        e->setMaxLength(17);
    }
    nedRangeFrom_->setObjectName("nedRangeFrom");
    nedRangeTo_->setObjectName("nedRangeTo");
    // An upper bound of zero cannot be entered; the start value has to be set along with the
    // minimum so that an untouched field already holds a permitted number.
    nedRangeTo_->setMinValue(0.01);
    nedRangeTo_->setValue(0.01);
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, edCategoryName_);
    form->addRow(chkCategoryPurpose_);
    form->addRow(chkRangeUse_);
    form->addRow(fromLabel_, nedRangeFrom_);
    auto* upper = new QHBoxLayout;
    upper->addWidget(nedRangeTo_, 1);
    upper->addWidget(chkInfinity_);
    form->addRow(toLabel_, upper);
    form->addRow(extLabel_, edExtID_);
    clientLayout()->addLayout(form);
    ExcludeFromTranslation(edCategoryName_);
    ExcludeFromTranslation(edExtID_);
    // The signal is clicked and not toggled: it comes from the user's action only, not from
    // setChecked. The boxes ticked by fill() or FormShow therefore change no field's state until
    // FormShow calls updateEnabling itself.
    for (QCheckBox* b : {chkRangeUse_, chkInfinity_})
        connect(b, &QCheckBox::clicked, this, [this] { updateEnabling(); });
}

TfmCategory::~TfmCategory() = default;

// Copies the row into the controls, and nothing is read from the dataset afterwards. The id kept
// here decides everything later: 0 makes save() add a category and the title say so, another value
// makes it change that category.
void TfmCategory::fill(const data::DataSet* row) {
    id_ = 0;
    if (row) {
        id_ = row->fieldByName("CLN_CATEGORY_ID").value().toInt64();
        edCategoryName_->setText(qs(row->fieldByName("CATEGORY_NAME").asString()));
        chkRangeUse_->setChecked(row->fieldByName("RANGE_USE").value().toInt64() == 1);
        chkCategoryPurpose_->setChecked(row->fieldByName("CATEGORY_PURPOSE").value().toInt64() ==
                                        1);
        // The bounds are read only for a category that uses its range; otherwise the fields keep
        // their start values. A null RANGE_TO stands for no upper limit, and the upper field then
        // stays at 0.01.
        if (chkRangeUse_->isChecked()) {
            nedRangeFrom_->setValue(row->fieldByName("RANGE_FROM").asFloat());
            if (row->fieldByName("RANGE_TO").isNull())
                chkInfinity_->setChecked(true);
            else
                nedRangeTo_->setValue(row->fieldByName("RANGE_TO").asFloat());
        }
        edExtID_->setText(qs(row->fieldByName("EXT_ID").asString()));
    }
    // The title depends on id_, which has only now been settled.
    SetTexts();
}

void TfmCategory::FormShow() {
    TDlgBaseForm::FormShow();
    // An upper bound below the lower one is shown as unlimited. save() sends 0 as the upper bound
    // of an unlimited range, so a row reading from 100 to 0 opens with the box ticked and not as a
    // reversed range.
    if (chkRangeUse_->isChecked() && nedRangeTo_->Value() < nedRangeFrom_->Value())
        chkInfinity_->setChecked(true);
    // Needed here because ticking boxes in code does not emit clicked.
    updateEnabling();
    edCategoryName_->setFocus();
}

// The upper field needs both a range in use and no tick for unlimited. Disabled fields keep their
// numbers, so ticking and unticking a box loses nothing; save() is what leaves unused numbers out.
void TfmCategory::updateEnabling() {
    const bool range = chkRangeUse_->isChecked();
    nedRangeFrom_->setEnabled(range);
    chkInfinity_->setEnabled(range);
    nedRangeTo_->setEnabled(range && !chkInfinity_->isChecked());
}

void TfmCategory::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(id_ == 0 ? texts::CategoryAdd : texts::CategoryChange));
    KeepOwnCaption();
    nameLabel_->setText(qs(texts::ColName));
    chkCategoryPurpose_->setText(qs(texts::OwnNeeds));
    chkRangeUse_->setText(qs(texts::RangeUse));
    fromLabel_->setText(qs(texts::ColFrom));
    toLabel_->setText(qs(texts::ColTo));
    chkInfinity_->setText(qs(texts::Infinity));
    extLabel_->setText(qs(texts::ColExtId));
}

// Shows the warning, moves the focus to the field at fault and returns false, so that a check can
// end with "return refuse(...)". An empty arg means the text is shown as it stands, without
// filling a placeholder.
bool TfmCategory::refuse(const textbank::NamedText& text, const std::string& arg, QWidget* focus) {
    ShowMsg(arg.empty() ? textbank::text(text) : textbank::format(text, {arg}),
            textbank::text(texts::Warning), core::MessageKind::Confirmation);
    if (focus) focus->setFocus();
    return false;
}

// The checks stop at the first refusal: name, crossing with other ranges, order of the bounds,
// external id. Nothing is written here; the caller calls save() once ShowModal has returned OK.
bool TfmCategory::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    // A name made up of blanks counts as empty.
    if (core::trim(edCategoryName_->text().toStdString()).empty())
        return refuse(texts::MustFillName, {}, edCategoryName_);
    const bool range = chkRangeUse_->isChecked();
    const bool unlimited = chkInfinity_->isChecked();
    const double from = nedRangeFrom_->Value(), to = nedRangeTo_->Value();
    if (range) {
        // A null upper bound tells the check that the range is unlimited. id_ goes along so that
        // the package knows which category is being edited, with 0 for a new one.
        const std::int64_t cross =
            pack_
                ->execFunc("CHECK_CROSS",
                           {from, unlimited ? core::Variant() : core::Variant(to), id_})
                .toInt64();
        if (cross == 1) return refuse(texts::LowerCrosses, {}, nedRangeFrom_);
        // The focus goes to the control that set the upper bound: the number field is disabled
        // while the range is unlimited, so the box takes its place.
        if (cross == 10)
            return refuse(texts::UpperCrosses, {},
                          unlimited ? static_cast<QWidget*>(chkInfinity_) : nedRangeTo_);
        if (cross == 11) return refuse(texts::RangeCrosses, {}, nedRangeFrom_);
        // An answer the check does not give otherwise is refused with what it was.
        if (cross != 0) return refuse(texts::UnknownCross, std::to_string(cross), nedRangeFrom_);
        // Reached only when the crossing check answered 0. Equal bounds pass: 5 to 5 is accepted,
        // 5 to 4.99 is refused. An unlimited range skips the comparison because the number left in
        // the upper field means nothing then.
        if (!unlimited && to < from) {
            ShowMsg(
                textbank::format(texts::ErrRange, {moneyText(from, nedRangeFrom_->formatSettings()),
                                                   moneyText(to, nedRangeFrom_->formatSettings())}),
                textbank::text(texts::Warning), core::MessageKind::Confirmation);
            nedRangeFrom_->setFocus();
            return false;
        }
    }
    // The id is checked even when it is empty. An empty one is shown as a blank in the message,
    // since refuse() takes an empty argument to mean that there is nothing to fill in.
    const std::string ext = edExtID_->text().toStdString();
    if (pack_->execProcEx("CATEGORY_EXTID_EXISTS", {{"P_CATEGORY_ID", id_}, {"P_EXTID", ext}})
            .byName("P_RESULT")
            .value.toInt64() != 0)
        return refuse(texts::ExtIdNotUnique, ext.empty() ? std::string(" ") : ext, edExtID_);
    return true;
}

// Call it only after ShowModal gave OK, because it repeats none of the checks, and while the
// dialog still exists, because it reads the controls.
void TfmCategory::save() {
    const bool range = chkRangeUse_->isChecked();
    const bool unlimited = chkInfinity_->isChecked();
    // Numbers left in disabled fields are replaced by 0. A range from 100 to 500 sends 100 and
    // 500, an unlimited one from 100 sends 100 and 0, and without a range both are 0.
    const double from = range ? nedRangeFrom_->Value() : 0.0;
    const double to = range && !unlimited ? nedRangeTo_->Value() : 0.0;
    std::vector<std::pair<std::string, core::Variant>> values{
        {"P_CATEGORY_NAME", edCategoryName_->text().toStdString()},
        {"P_CATEGORY_PURPOSE", std::int64_t(chkCategoryPurpose_->isChecked())},
        {"P_RANGE_USE", std::int64_t(range)},
        {"P_RANGE_FROM", from},
        {"P_RANGE_TO", to},
        {"P_IFINITY", std::int64_t(unlimited)},
        {"P_EXT_ID", edExtID_->text().toStdString()}};
    // Both procedures take the same values; the change only has the category's id in front of
    // them.
    if (id_ == 0) {
        pack_->execProcEx("ADD_CATEGORY", values);
    } else {
        values.insert(values.begin(), {"P_CLN_CATEGORY_ID", id_});
        pack_->execProcEx("UPD_CATEGORY", values);
    }
}

// ---- the attachment dialog ------------------------------------------------------------------

TfmCliets::TfmCliets(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      dtsDateOf_(new widgets::TDateTimeSelector(this)),
      pack_(framework::schemaPackage(*this, "ZOLV_CATEGORY")) {
    setObjectName("TfmCliets");
    resize(860, 480);
    // The hidden columns are still part of each row: FormCloseQuery reads WHO from the marked
    // rows, and the filters work on WHO and IN_WORK.
    list_ = std::make_unique<framework::MarkedList>(
        *this, *OraQuery1(),
        framework::ListSpec{.from = "&SHEMA.V_ZOLV_LINK_CLN_CTGR_HISTORY V",
                            .columns = {{"CLIENT_ID", &texts::ColNumber},
                                        {"CLIENT_NAME", &texts::ColName},
                                        {"CATEGORY_ID", &texts::ColCategoryNo},
                                        {"CATEGORY_ATTACH", &texts::ColAttach},
                                        {"NEXT_CATEGORY_ID", &texts::ColNextCategory},
                                        {"NEXT_DATE_OF", &texts::ColNextDate}},
                            .hidden = {"WHO", "CLIENTTYPE", "IN_WORK", "ROWID_QUERY"},
                            .orderBy = "CLIENT_ID, WHO, CATEGORY_ID",
                            .marked = true,
                            .hint = &texts::Clients,
                            // Marks of their own, apart from the main window's list.
                            .queryName = "oqAttachClients"});
    list_->grid()->setObjectName("dbgClients");
    auto* body = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(list_->grid(), 1);
    listColumn->addWidget(list_->countLabel());
    body->addLayout(listColumn, 1);
    auto* side = new QVBoxLayout;
    auto filter = [this] { applyFilter(); };
    // The order of the captions is the meaning of the index in clientConditions. The start choices
    // 0, 0, 0 give the first kind, each attachment state and clients in work.
    kind_ = framework::radioGroup(*this, this, "rgKind", texts::KindGroup,
                                  {&texts::Firms, &texts::Persons, &textbank::rstrAll}, 0, filter);
    attach_ = framework::radioGroup(
        *this, this, "rgAttach", texts::AttachGroup,
        {&textbank::rstrAll, &texts::Allowed, &texts::Forbidden, &texts::Undefined}, 0, filter);
    state_ = framework::radioGroup(
        *this, this, "rgState", texts::StateGroup,
        {&textbank::rstrInWork, &textbank::rstrNotInWork, &textbank::rstrAll}, 0, filter);
    for (QWidget* w : std::initializer_list<QWidget*>{kind_, attach_, state_}) side->addWidget(w);
    auto* dateBox = new QGroupBox(this);
    dateBox->setObjectName("gbDateOf");
    auto* dateLayout = new QVBoxLayout(dateBox);
    dtsDateOf_->setObjectName("dtsDateOf");
    limitToMonth(*dtsDateOf_);
    dateLayout->addWidget(dtsDateOf_);
    side->addWidget(dateBox);
    side->addStretch(1);
    body->addLayout(side);
    clientLayout()->addLayout(body, 1);
}

TfmCliets::~TfmCliets() = default;

// Call it before ShowModal: the category is both the one left out of the list and the one the
// marked clients are attached to.
void TfmCliets::setCategory(std::int64_t category) {
    category_ = category;
}

void TfmCliets::applyFilter() {
    std::vector<std::string> conditions =
        clientConditions(kind_->chosen(), attach_->chosen(), state_->chosen());
    // Clients already in the target category are left out whatever the radio buttons say, so they
    // cannot be attached to it a second time from here.
    conditions.insert(conditions.begin(), "V.CATEGORY_ID <> :P_CATEGORY_ID");
    list_->filterBy(conditions, {{"P_CATEGORY_ID", category_}});
}

void TfmCliets::FormShow() {
    TDlgBaseForm::FormShow();
    // The filter comes before the opening because it supplies the value of P_CATEGORY_ID.
    applyFilter();
    list_->open();
}

void TfmCliets::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::Clients));
    KeepOwnCaption();
    if (auto* box = findChild<QGroupBox*>("gbDateOf")) box->setTitle(qs(texts::AttachDate));
}

// OK does the work itself, and the dialog closes only if all of it succeeded. The caller therefore
// has nothing to save and just reloads its list.
bool TfmCliets::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    // The walk is one unit of work: a conflict undoes the attachments made before it.
    bool closed = false;
    runAction("TfmCliets.Attach", [&] {
        data::DataSet& ds = *OraQuery1();
        // Taken once before the walk, so that each client gets exactly the same moment.
        const core::DateTime moment = chosenMoment(dtsDateOf_->DateTime(), core::DateTime::today());
        int marked = 0;
        // Walks the rows of the filtered list and passes over the unmarked ones; the count tells
        // an empty selection from a finished one.
        for (ds.first(); !ds.eof(); ds.next()) {
            if (!framework::GetCheckFldValue(&ds.fieldByName(framework::kRCheckField))) continue;
            ++marked;
            const core::Variant client = ds.fieldByName("CLIENT_ID").value();
            const core::Variant who = ds.fieldByName("WHO").value();
            // An answer other than 0 means that the client has an attachment standing in the way
            // of this moment. The question comes right before the client's own ADD_CLIENT_CTGR, so
            // clients further up the list are already attached by then.
            if (pack_->execFunc("GET_CLIENT_1", {client, who, moment}).toInt64() != 0) {
                ShowMsg(textbank::text(texts::CannotReattach) + "\n" +
                            textbank::text(texts::ClientPrefix) + "\"[" + client.toString() + "] " +
                            ds.fieldByName("CLIENT_NAME").asString() + "\"" +
                            textbank::text(texts::HasAttachment),
                        textbank::text(texts::Warning), core::MessageKind::Confirmation);
                // Leaves the action before closed is set, which keeps the dialog open with the
                // list and the marks for another try.
                throw data::Abort();
            }
            pack_->execProc("ADD_CLIENT_CTGR", {client, who, category_, moment});
        }
        if (marked == 0) {
            ShowMsg(textbank::text(textbank::rstr_msg_NotSelectedRecords),
                    textbank::text(texts::Warning), core::MessageKind::Confirmation);
            throw data::Abort();
        }
        // The last step on purpose: each way out by Abort, for a conflict or for no marks, leaves
        // the flag false.
        closed = true;
    });
    return closed;
}

// ---- the history windows --------------------------------------------------------------------

TfmHistory::TfmHistory(const framework::FormArgs& args, Kind kind)
    : TDlgBaseForm(args), kind_(kind), pack_(framework::schemaPackage(*this, "ZOLV_CATEGORY")) {
    setObjectName(kind == Kind::Client ? "TfmClientHistory" : "TfmShedule");
    resize(720, 400);
    framework::QueryDataSet& q = *OraQuery1();
    if (kind == Kind::Client) {
        // The client is identified by two values, its number and WHO, and openClient has to set
        // both parameters before the query is opened.
        q.query().setSql(
            "SELECT v.LINK_CLN_CTGR_HISTORY_ID, v.CATEGORY_ID, v.CATEGORY_NAME, v.NAME, v.DATE_OF, "
            "v.DATE_OPERATION, v.SCHEDULE_ID FROM &shema.V_ZOLV_CLIENT_CTGR_HISTORY v WHERE "
            "v.CLIENT_ID = :P_CLIENT_ID AND v.WHO = :P_WHO &ORDER &FIELD");
        framework::setOrder(q, "DATE_OF");
    } else {
        q.query().setSql("SELECT v.* FROM &shema.V_ZOLV_CLN_CTGR_SCHEDULE v &ORDER &FIELD");
        // Ascending order puts the latest run at the end, which is why openSchedule and deleteRow
        // move to the last row.
        framework::setOrder(q, "DATE_OF, DATE_OPERATION");
    }
    grid_ = AddGrid(q, "dbgHistory", QString());
    if (kind == Kind::Client)
        framework::dressSelectDataSet(q, grid_,
                                      {{"CATEGORY_ID", &texts::ColNumber},
                                       {"CATEGORY_NAME", &texts::ColCategory},
                                       {"DATE_OF", &texts::ColDateOf}},
                                      {});
    else
        framework::dressSelectDataSet(q, grid_,
                                      {{"DATE_OPERATION", &texts::ColDateOperation},
                                       {"DATE_OF", &texts::ColDateOf},
                                       {"USER_NAME", &texts::ColStaff}},
                                      {});
    acDelete_ = framework::operationAction(*this, "acDelete", [this] { deleteRow(); });
    clientLayout()->addWidget(framework::actionBar(this, "ToolBar1", {acDelete_}));
    clientLayout()->addWidget(grid_, 1);
    // Set after acDelete_ has been made, since updateButtons uses the action without testing it.
    q.events().afterScroll = [this](data::DataSet&) { updateButtons(); };
}

TfmHistory::~TfmHistory() = default;

// Loads the rows before the window is shown, so that the caller can give a message in place of an
// empty window when the result is false. The title is set here because it contains the client's
// name.
bool TfmHistory::openClient(const core::Variant& client, const core::Variant& who,
                            const std::string& name) {
    framework::QueryDataSet& q = *OraQuery1();
    q.query().setParam("P_CLIENT_ID", client);
    q.query().setParam("P_WHO", who);
    framework::openQuietly(q);
    setWindowTitle(qs(textbank::text(texts::ClientHistory) + "\"" + name + "\""));
    KeepOwnCaption();
    updateButtons();
    return framework::hasRows(q);
}

void TfmHistory::openSchedule() {
    framework::openQuietly(*OraQuery1());
    // Shows the latest run, the one that the delete command is captioned for.
    OraQuery1()->last();
    updateButtons();
}

// The caller passes its own right to delete. Until then the flag is false and the command stays
// disabled, even with rows in the list.
void TfmHistory::setCanDelete(bool on) {
    canDelete_ = on;
    updateButtons();
}

void TfmHistory::updateButtons() {
    acDelete_->setEnabled(canDelete_ && framework::hasRows(*OraQuery1()));
}

void TfmHistory::SetTexts() {
    TDlgBaseForm::SetTexts();
    // Only the schedule's title is set here. The client's title needs the name, which openClient
    // supplies, and so it is left alone.
    if (kind_ == Kind::Schedule) {
        setWindowTitle(qs(texts::ScheduleHistory));
        KeepOwnCaption();
    }
    framework::captionActions(*this, {{acDelete_, kind_ == Kind::Client ? &texts::DeleteHistory
                                                                        : &texts::DeleteLastRun}});
    // The window has nothing to confirm, so its OK button serves as the closing button.
    OkBtn()->setText(qs(texts::Close));
}

void TfmHistory::deleteRow() {
    data::DataSet& ds = *OraQuery1();
    // Reading the fields below needs a current row.
    if (!framework::hasRows(ds)) return;
    if (kind_ == Kind::Client) {
        if (!Confirm(textbank::text(texts::ConfirmDeleteHistory) + "\"" +
                     ds.fieldByName("CATEGORY_NAME").asString() + "\"?"))
            return;
        // Kept with this command (the window's operation), not left for a later commit.
        pack_->execProc("DEL_HISTORY", {ds.fieldByName("LINK_CLN_CTGR_HISTORY_ID").value()});
    } else {
        if (!Confirm(textbank::text(texts::ConfirmDeleteRun))) return;
        // No row is passed: which row is current in the grid has no influence on what is deleted.
        pack_->execProc("DEL_SCHEDULE", {});
    }
    // The rows are read again from the database, not just removed from the grid, and the schedule
    // goes back to its latest run.
    ds.close();
    framework::openQuietly(ds);
    if (kind_ == Kind::Schedule) ds.last();
    // The deleted row may have been the last one, in which case the command has to be disabled.
    updateButtons();
}

// ---- the settings ---------------------------------------------------------------------------

TfmSettings::TfmSettings(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      sedPeriodLength_(new QSpinBox(this)),
      cbxPeriodMeasurement_(new QComboBox(this)),
      lengthLabel_(named(this, "lblLength")),
      unitLabel_(named(this, "lblUnit")),
      periodGroup_(new QGroupBox(this)),
      pack_(framework::schemaPackage(*this, "ZOLV_CATEGORY")) {
    setObjectName("TfmSettings");
    resize(420, 330);
    sedPeriodLength_->setObjectName("sedPeriodLength");
    // The spin box also forces values set by code into this range: a stored length of 1500 is
    // shown as 1000 and is written back as 1000 on OK.
    sedPeriodLength_->setRange(1, 1000);
    sedPeriodLength_->setValue(1);
    widgets::ShiftInsertAsEnter(sedPeriodLength_);
    cbxPeriodMeasurement_->setObjectName("cbxPeriodMeasurement");
    // The items start empty and get their words in SetTexts, but they must exist now so that an
    // index can be selected. Index 1 is the month.
    for (int i = 0; i < 3; ++i) cbxPeriodMeasurement_->addItem(QString());
    cbxPeriodMeasurement_->setCurrentIndex(1);
    periodGroup_->setObjectName("gbPeriod");
    auto* period = new QFormLayout(periodGroup_);
    period->addRow(lengthLabel_, sedPeriodLength_);
    period->addRow(unitLabel_, cbxPeriodMeasurement_);
    clientLayout()->addWidget(periodGroup_);
    // The defaults, button 2 here and button 1 below, stay in force when load() finds no usable
    // value.
    rgPeriodFinish_ = framework::radioGroup(
        *this, this, "rgPeriodFinish", texts::FinishGroup,
        {kPeriodFinish[0].caption, kPeriodFinish[1].caption, kPeriodFinish[2].caption}, 2, {});
    rgEstimateSumprice_ =
        framework::radioGroup(*this, this, "rgEstimateSumprice", texts::EstimateGroup,
                              {&texts::Quantity, &texts::Cost}, 1, {});
    clientLayout()->addWidget(rgPeriodFinish_);
    clientLayout()->addWidget(rgEstimateSumprice_);
}

TfmSettings::~TfmSettings() = default;

void TfmSettings::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::SettingsTitle));
    KeepOwnCaption();
    periodGroup_->setTitle(qs(texts::PeriodGroup));
    lengthLabel_->setText(qs(texts::Length));
    unitLabel_->setText(qs(texts::Unit));
    // Changes the words in place, so the selected unit survives when the texts are set again.
    for (int i = 0; i < 3; ++i)
        cbxPeriodMeasurement_->setItemText(i, qs(i == 0   ? texts::Day
                                                 : i == 1 ? texts::Month
                                                          : texts::Year));
}

// Reads the settings one by one over the constructor's defaults. A missing or unknown value leaves
// its control as it was, and OK then stores that default: without settings this is 1, MDAT, M and
// "1".
void TfmSettings::load() {
    auto get = [this](const char* name) {
        return pack_->execFunc("GET_SETTINGS", {std::string(name)}).toString();
    };
    const std::string length = get("PERIOD_LENGTH");
    // An empty answer is skipped because stoi throws on it, as it does on text that does not begin
    // with a number.
    if (!length.empty()) sedPeriodLength_->setValue(std::stoi(length));
    const int unit = indexOf(kPeriodMeasurement, get("PERIOD_MEASUREMENT"));
    if (unit >= 0) cbxPeriodMeasurement_->setCurrentIndex(unit);
    const int finish = indexOf(kPeriodFinish, get("PERIOD_FINISH"));
    if (finish >= 0) rgPeriodFinish_->check(finish);
    const std::string dpos = get("WITH_DPOS");
    // Zero selects the first button and each other number the second, so a stored 5 is shown as
    // the second choice and saved as "1".
    if (!dpos.empty()) rgEstimateSumprice_->check(std::stoi(dpos) == 0 ? 0 : 1);
}

void TfmSettings::save() {
    const int finish = rgPeriodFinish_->chosen();
    const int unit = cbxPeriodMeasurement_->currentIndex();
    // The arguments go by position: length, finish, unit, estimate. Finish comes before unit,
    // unlike the order in load(). An index outside 0 to 2 falls back to the constructor's default,
    // MDAT or M.
    pack_->execProc("UPD_SETTINGS",
                    {std::to_string(sedPeriodLength_->value()),
                     std::string(kPeriodFinish[finish >= 0 && finish < 3 ? finish : 2].code),
                     std::string(kPeriodMeasurement[unit >= 0 && unit < 3 ? unit : 1].code),
                     std::string(rgEstimateSumprice_->chosen() == 0 ? "0" : "1")});
}

}  // namespace tiering
