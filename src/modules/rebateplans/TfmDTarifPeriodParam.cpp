/*
 * Lets the user maintain time corrections, which are named records with four lists of signed
 * amounts: by time of day, by period, by weekday and by date. Moving to another correction or
 * another tab runs loadValues, which rebinds the two lists on the visible page and then recomputes
 * which actions are enabled. Add, edit and delete go through modal dialogs that check their input
 * while closing; their callers write the result through REBATEPLANS_PACK, then reload and find the
 * row again by id. Scroll and tab events load nothing until opened_ is set at the end of
 * AfterCreateForm, after the columns have been set up.
 */
#include "TfmDTarifPeriodParam.h"

#include "RebateplansTexts.h"
#include "TariffEditors.h"
#include "TariffWords.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TQMVEdit.h"

#include "settings/FormSettings.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/RowSet.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace rebateplans {

using textbank::qs;

namespace {

constexpr int kNameLength = 60;
constexpr int kDescriptionLength = 100;

// Copy differs from Add in the name dialog's title alone, since both start with empty fields. The
// value dialog is opened with Add or Change.
enum class Mode { Add = 1, Copy = 2, Change = 3 };

// ---- the name dialog ---------------------------------------------------------------------------

class TfmDTarifPeriodParamEdit : public framework::TDlgBaseForm {
public:
    explicit TfmDTarifPeriodParamEdit(const framework::FormArgs& args)
        : TDlgBaseForm(args),
          name_(new QLineEdit(this)),
          description_(noteEdit(this, "memDTarifPeriodParamDesc", kDescriptionLength)),
          nameLabel_(new QLabel(this)),
          descriptionLabel_(new QLabel(this)),
          pack_(framework::schemaPackage(*this, "REBATEPLANS_PACK")) {
        setObjectName("TfmDTarifPeriodParamEdit");
        resize(420, 200);
        name_->setObjectName("edDTarifPeriodParamName");
        name_->setMaxLength(kNameLength);
        auto* form = new QFormLayout;
        form->addRow(nameLabel_, name_);
        form->addRow(descriptionLabel_, description_);
        clientLayout()->addLayout(form);
        ExcludeFromTranslation(name_);
        ExcludeFromTranslation(description_);
    }

    // Has to run before ShowModal. For Add and Copy the name and description passed in are ignored
    // and previousName_ stays empty, which FormCloseQuery relies on. SetTexts is called at the end
    // because the title depends on mode_.
    void fill(Mode mode, const std::string& name, const std::string& description) {
        mode_ = mode;
        if (mode == Mode::Change) {
            previousName_ = name;
            name_->setText(qs(name));
            description_->setPlainText(qs(description));
        }
        SetTexts();
    }
    // Trimmed here so that the empty check, the duplicate check and the value written by the
    // caller all see the same string. A name made of blanks therefore counts as empty.
    std::string name() const { return core::trim(name_->text().toStdString()); }
    std::string description() const { return description_->toPlainText().toStdString(); }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(mode_ == Mode::Add    ? texts::rstr_AddTimeCorrection
                          : mode_ == Mode::Copy ? texts::rstr_CopyTimeCorrection
                                                : texts::rstr_ChangeTimeCorrection));
        KeepOwnCaption();
        nameLabel_->setText(qs(texts::rstrName));
        descriptionLabel_->setText(qs(texts::rstrDescription));
    }
    // Input is checked when the dialog closes with OK; any other result closes it unchecked.
    // Returning false keeps the dialog open with what the user typed.
    bool FormCloseQuery() override {
        if (!TDlgBaseForm::FormCloseQuery()) return false;
        if (modalResult() != kResultOk) return true;
        // Returns false in every case, so a failed check can show its message and veto the close
        // in one statement.
        auto refuse = [this](const std::string& text) {
            ShowMsg(text, textbank::text(texts::rstrWarning), core::MessageKind::Confirmation);
            name_->setFocus();
            return false;
        };
        if (name().empty())
            return refuse(textbank::format(texts::rstr_fmt_MustFillFieldName,
                                           {nameLabel_->text().toStdString()}));
        // The function gets the name alone and cannot tell the record being changed from another
        // one, so an unchanged name skips the query. Changing "Night" to "Night " also skips it,
        // because name() trims to "Night". For Add and Copy previousName_ is empty and an empty
        // name was refused above, so the query runs.
        if (name() != previousName_ &&
            pack_->execFunc("EXIST_REBATEPLANS_PER_PAR_NAME", {name()}).toInt64() == 1)
            return refuse(textbank::text(texts::rstrTitleAlreadyExists));
        return true;
    }

private:
    QLineEdit* name_;
    QPlainTextEdit* description_;
    QLabel* nameLabel_;
    QLabel* descriptionLabel_;
    std::unique_ptr<db::Package> pack_;
    Mode mode_ = Mode::Add;
    std::string previousName_;
};

// ---- the value dialog --------------------------------------------------------------------------

// Two date-times are the same to the second.
bool sameMoment(const core::Variant& a, const core::Variant& b) {
    // Two nulls are equal, while a null and a value differ. Kinds that have no begin or end depend
    // on this when FormCloseQuery looks for changes.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    // Serials count days, so 0.5 / 86400 is half a second. Moments 0.4 s apart are the same, and
    // moments one second apart differ. An exact comparison could report a change from
    // floating-point rounding alone.
    return std::fabs(a.toDateTime().serial() - b.toDateTime().serial()) < 0.5 / 86400;
}

// Edits one value of any of the four kinds, with one page per kind. The calls go fill, then load
// when changing, then ShowModal, and the accessors are read after kResultOk. fill must precede
// load because load picks its widgets by kind_.
class TfmDTarifPeriodParValEdit : public framework::TDlgBaseForm {
public:
    explicit TfmDTarifPeriodParValEdit(const framework::FormArgs& args)
        : TDlgBaseForm(args),
          pages_(new QTabWidget(this)),
          timeBegin_(selector("dtpTimeBegin", "HH:mm:ss")),
          timeEnd_(selector("dtpTimeEnd", "HH:mm:ss")),
          perBegin_(selector("dtpPerBegin", "dd.MM.yyyy HH:mm:ss")),
          perEnd_(selector("dtpPerEnd", "dd.MM.yyyy HH:mm:ss")),
          date_(selector("dtpDate", "dd.MM.yyyy")),
          week_(new QListWidget(this)),
          val_(new widgets::TQMVEdit(this)),
          valType_(this, "rgValType", 2),
          valLabel_(new QLabel(this)),
          pack_(framework::schemaPackage(*this, "REBATEPLANS_PACK")) {
        setObjectName("TfmDTarifPeriodParValEdit");
        resize(420, 330);
        pages_->setObjectName("pgcMain");
        // The user cannot switch pages, because the kind is fixed by the caller; FormShow selects
        // the page that belongs to kind_.
        pages_->tabBar()->hide();
        // Each row's label is appended to labels_ in creation order. SetTexts gives out captions
        // by that index, so a new or moved row needs the same change in its captions array.
        auto page = [this](const char* name, std::initializer_list<QWidget*> widgets) {
            auto* p = new QWidget;
            p->setObjectName(name);
            auto* layout = new QFormLayout(p);
            for (QWidget* w : widgets) {
                auto* label = new QLabel(p);
                labels_.push_back(label);
                layout->addRow(label, w);
            }
            pages_->addTab(p, QString());
            return p;
        };
        page("tsParamTime", {timeBegin_, timeEnd_});
        page("tsParamPer", {perBegin_, perEnd_});
        // Built by hand because the list has no label and must not add an entry to labels_. It has
        // to be the third tab, since FormShow selects weekdays by index 2.
        auto* weekPage = new QWidget;
        weekPage->setObjectName("tsParamWeek");
        (new QVBoxLayout(weekPage))->addWidget(week_);
        pages_->addTab(weekPage, QString());
        page("tsParamDate", {date_});
        week_->setObjectName("lbWeek");
        // The seven items must exist before SetTexts runs, which fills them through item(i)
        // without a null check. Row 0 is Monday, so the stored weekday is the row plus one.
        for (int i = 0; i < 7; ++i) week_->addItem(QString());
        week_->setCurrentRow(0);
        // Keeps the user off days that already have a value. A negative row means no selection and
        // is rejected before it can index used_. If the other six days are used as well, the loop
        // ends and the selection stays where it is.
        QObject::connect(week_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row < 0 || !used_[row] || moving_) return;
            // A used day moves the choice on, from Sunday to Monday, to the first free one.
            for (int step = 1; step < 7; ++step)
                if (!used_[(row + step) % 7]) {
                    // setCurrentRow emits currentRowChanged again, and the flag makes that nested
                    // call return at once. With Sunday (row 6) and Monday used, step 1 gives row
                    // 0, which is used, and step 2 gives (6 + 2) % 7 = 1, Tuesday.
                    moving_ = true;
                    week_->setCurrentRow((row + step) % 7);
                    moving_ = false;
                    return;
                }
        });
        val_->setObjectName("nedVal");
        val_->setEditMode(widgets::TEditMode::teCurrency);
        val_->setMaxLength(9);
        // Zero is refused on closing, so a new value cannot be accepted until an amount is
        // entered. The choice starts at index 0, the discount.
        val_->setText("0");
        valType_.setIndex(0);
        auto* form = new QFormLayout;
        form->addRow(valLabel_, val_);
        clientLayout()->addWidget(pages_, 1);
        clientLayout()->addLayout(form);
        clientLayout()->addWidget(valType_.box());
        const core::DateTime today = core::DateTime::today();
        // Equal bounds pass the order check, so the untouched default of 00:00:00 to 00:00:00 is
        // not refused for its order.
        for (widgets::TDateTimeSelector* s : {timeBegin_, timeEnd_})
            s->setTime(core::DateTime::fromTime(0, 0, 0));
        perBegin_->setDateTime(today);
        // One day less one second after the begin: a begin at 00:00:00 gives an end at 23:59:59 on
        // the same day.
        perEnd_->setDateTime(today.addDays(1 - 1.0 / 86400));
        date_->setDate(today);
    }

    // valueId is null when adding; FormShow and FormCloseQuery replace it with a number before it
    // goes into SQL or the package.
    void fill(Mode mode, const std::string& kind, const core::Variant& correction,
              const core::Variant& valueId) {
        mode_ = mode;
        kind_ = kind;
        correction_ = correction;
        valueId_ = valueId;
        SetTexts();
    }
    // Changing: the value's amount, begin, end and weekday, remembered as loaded.
    void load(const core::Variant& value, const core::Variant& weekday, const core::Variant& end,
              const core::Variant& begin) {
        // The sign is held by the radio choice and the box shows the bare magnitude.
        // FormCloseQuery puts the two together again with joinSign.
        const SignedValue v = splitSign(value.toDouble());
        // Formatted with the control's own settings, the same ones FormCloseQuery parses with, so
        // the decimal separator agrees in both directions.
        val_->setText(textbank::qs(core::FloatToStr(v.magnitude, val_->formatSettings())));
        val_->reformat();
        valType_.setIndex(v.discount ? 0 : 1);
        // Kept as loaded, not read back from the widgets, so that FormCloseQuery can tell whether
        // the position in time was changed. Bounds that the kind does not use arrive as null.
        loadedBegin_ = begin;
        loadedEnd_ = end;
        loadedDay_ = weekday;
        if (kind_ == "T") {
            timeBegin_->setTime(begin.toDateTime());
            timeEnd_->setTime(end.toDateTime());
        } else if (kind_ == "P") {
            perBegin_->setDateTime(begin.toDateTime());
            perEnd_->setDateTime(end.toDateTime());
        } else if (kind_ == "W") {
            // Weekdays are stored as 1 to 7 and rows run from 0 to 6, so a stored 3 selects row 2,
            // Wednesday. used_ is still all false before the dialog is shown, so the selection
            // handler does not move the row away.
            week_->setCurrentRow(int(weekday.toInt64()) - 1);
        } else {
            date_->setDate(begin.toDateTime());
        }
    }

    // These return what the last accepted close stored, not what the widgets show now. Parts that
    // do not apply to the kind are null: a weekday value has no begin or end, and a date value has
    // a begin alone.
    core::Variant begin() const { return begin_; }
    core::Variant end() const { return end_; }
    core::Variant weekday() const { return weekday_; }
    double value() const { return value_; }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(
            qs(mode_ == Mode::Change ? texts::rstr_EditParTarif : texts::rstr_AddParTarif));
        KeepOwnCaption();
        // The order must match the order in which the constructor added the pages.
        const textbank::NamedText* pageTitles[] = {
            &texts::rstrParamTimePage, &texts::rstrParamPerPage, &texts::rstrParamWeekPage,
            &texts::rstrParamDatePage};
        for (int i = 0; i < 4; ++i) pages_->setTabText(i, qs(*pageTitles[i]));
        // One caption for each entry of labels_, in creation order: two for the time page, two for
        // the period page and one for the date page. The loop below is bounded by labels_, so a
        // further label needs a further caption here.
        const textbank::NamedText* captions[] = {&texts::rstrBegin, &texts::rstrEnd,
                                                 &texts::rstrBegin, &texts::rstrEnd,
                                                 &texts::rstrColDate};
        for (std::size_t i = 0; i < labels_.size(); ++i) labels_[i]->setText(qs(*captions[i]));
        // Monday comes first because the row plus one is what gets stored as the weekday.
        const textbank::NamedText* days[] = {
            &texts::rstrMonday, &texts::rstrTuesday,  &texts::rstrWednesday, &texts::rstrThursday,
            &texts::rstrFriday, &texts::rstrSaturday, &texts::rstrSunday};
        for (int i = 0; i < 7; ++i) week_->item(i)->setText(qs(*days[i]));
        valLabel_->setText(qs(texts::rstrColCorrection));
        valType_.setTexts({}, {qs(texts::rstrDiscount), qs(texts::rstrMarkUp)});
        ExcludeFromTranslation(week_);
    }

    // Selects the page for the kind and, for weekdays, finds out which days are taken. This waits
    // until showing because the query needs the correction and the mode given to fill.
    void FormShow() override {
        TDlgBaseForm::FormShow();
        // Results are cleared so that nothing from an earlier acceptance can be read before this
        // showing has been accepted.
        begin_ = end_ = weekday_ = core::Variant();
        pages_->setCurrentIndex(kind_ == "T" ? 0 : kind_ == "P" ? 1 : kind_ == "W" ? 2 : 3);
        if (kind_ != "W") return;
        db::Query days(GetSession());
        days.setSql(
            "SELECT vodppv.day_of_week FROM &shema.v_rebateplans_period_param_week vodppv "
            "where vodppv.id_dtarif_period_param =:pID and vodppv.id_dtarif_period_param_val <> "
            ":pIDVal");
        days.setSchema(GetShema());
        days.setParam("pID", correction_);
        // When changing, the value's own id is left out of the query, so its own day stays
        // selectable. When adding, -1 is used instead of null: in SQL a comparison with null is
        // not true, so the query would return no rows and no day would be marked as used.
        days.setParam("pIDVal", mode_ == Mode::Change ? valueId_ : core::Variant(std::int64_t(-1)));
        days.open();
        for (std::size_t i = 0; i < days.rows().size(); ++i) {
            const std::int64_t day = days.rows().value(i, "DAY_OF_WEEK").toInt64();
            // The range test keeps day - 1 within the seven entries; any other number from the
            // view is ignored.
            if (day >= 1 && day <= 7) used_[day - 1] = true;
        }
        days.close();
        for (int i = 0; i < 7; ++i) {
            QListWidgetItem* item = week_->item(i);
            // A used day is drawn in the button face colour.
            item->setForeground(used_[i] ? QColor(0xA0, 0xA0, 0xA0) : QColor(Qt::black));
            item->setBackground(used_[i] ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white));
        }
        // From the day shown forward past used days, without wrapping.
        int row = std::max(0, week_->currentRow());
        while (row < 7 && used_[row]) ++row;
        // The flag stops the selection handler from reacting to this move. With Monday selected
        // and Monday and Tuesday used, the scan stops at row 2 and Wednesday is selected. A row of
        // 7 means no free day was found up to Sunday, and the selection is left as it is.
        moving_ = true;
        if (row < 7) week_->setCurrentRow(row);
        moving_ = false;
    }

    // Runs the checks that need no database first, then asks the package about clashes. The result
    // fields are written after the last check, so a refused close leaves them untouched.
    bool FormCloseQuery() override {
        if (!TDlgBaseForm::FormCloseQuery()) return false;
        if (modalResult() != kResultOk) return true;
        auto refuse = [this](const textbank::NamedText& text, QWidget* focus) {
            ShowMsg(textbank::text(text), textbank::text(texts::rstrWarning),
                    core::MessageKind::Confirmation);
            if (focus) focus->setFocus();
            return false;
        };
        // Only the end lying before the begin is refused; equal bounds pass. Time values are
        // compared within a single day, so an interval over midnight such as 22:00 to 06:00 is
        // refused. Weekdays and dates have no order to check.
        if ((kind_ == "T" && timeEnd_->Time() < timeBegin_->Time()) ||
            (kind_ == "P" && perEnd_->DateTime() < perBegin_->DateTime()))
            return refuse(texts::rstr_msg_DateBeginMustBigestDateEnd, nullptr);
        // An amount that is no number counts as none.
        const std::optional<double> amount =
            core::TryStrToFloat(core::trim(val_->text().toStdString()), val_->formatSettings());
        // The optional is tested before it is dereferenced, so text that does not parse and a zero
        // amount lead to the same message, with the focus put on the amount.
        if (!amount || *amount == 0) return refuse(texts::rstr_RebateplansPerParZero, val_);
        // Only the parts that belong to the kind are filled. The rest stay null and go to the
        // package as null.
        core::Variant begin, end, weekday;
        if (kind_ == "T") {
            begin = timeBegin_->Time();
            end = timeEnd_->Time();
        } else if (kind_ == "P") {
            begin = perBegin_->DateTime();
            end = perEnd_->DateTime();
        } else if (kind_ == "W") {
            // Reverses the shift made in load: Monday, row 0, becomes 1 and Sunday, row 6, becomes
            // 7.
            weekday = std::int64_t(week_->currentRow() + 1);
        } else {
            begin = date_->Date();
        }
        // Covers the position in time and leaves out the amount. Turning a loaded weekday 3 into 5
        // counts as changed, while raising the amount on the same day does not. The null tests
        // come first so that two weekday numbers are compared only when there is one to compare.
        const bool changed = !sameMoment(begin, loadedBegin_) || !sameMoment(end, loadedEnd_) ||
                             weekday.isNull() != loadedDay_.isNull() ||
                             (!weekday.isNull() && weekday.toInt64() != loadedDay_.toInt64());
        // A new value is checked in every case. An existing one is checked if its time, period,
        // day or date moved, so a mere change of amount or sign saves the call.
        if (mode_ != Mode::Change || changed) {
            // The id tells the package which value is being changed; 0 is passed when adding, as
            // there is no id yet. Any RESULT other than 0 refuses the close.
            const core::Variant clash =
                pack_
                    ->execProcEx(
                        "EXIST_REBATEPLANS_PER_PAR_VAL",
                        {{"P_ID_PER_PARAM",
                          mode_ == Mode::Change ? valueId_ : core::Variant(std::int64_t(0))},
                         {"P_ID_REBATEPLANS_PERIOD_PARAM", correction_},
                         {"P_DATE_BEGIN", begin},
                         {"P_DATE_END", end},
                         {"P_DAY_OF_WEEK", weekday},
                         {"P_PARAM_VAL_TYPE", kind_}})
                    .byName("RESULT")
                    .value;
            if (clash.toInt64() != 0) return refuse(texts::rstr_RebateplansPerParValErr, nullptr);
        }
        begin_ = begin;
        end_ = end;
        weekday_ = weekday;
        // The radio choice alone decides the sign. A minus typed into the box is dropped by fabs,
        // so -5 and 5 give the same result under the same choice.
        value_ = joinSign(std::fabs(*amount), valType_.index() == 0);
        return true;
    }

private:
    // Called from the constructor's initializer list, before later members such as labels_ and
    // pack_ exist, so it must not use them. The selectors are children of the dialog and are
    // deleted with it.
    widgets::TDateTimeSelector* selector(const char* name, const char* format) {
        auto* s = new widgets::TDateTimeSelector(this);
        s->setObjectName(name);
        s->setFormat(format);
        return s;
    }

    QTabWidget* pages_;
    widgets::TDateTimeSelector *timeBegin_, *timeEnd_, *perBegin_, *perEnd_, *date_;
    QListWidget* week_;
    widgets::TQMVEdit* val_;
    RadioChoice valType_;
    QLabel* valLabel_;
    // In creation order, which is also the index into the captions in SetTexts.
    std::vector<QLabel*> labels_;
    std::unique_ptr<db::Package> pack_;
    Mode mode_ = Mode::Add;
    // One letter: T for time, P for period, W for weekday. The code treats anything else as a
    // single date.
    std::string kind_ = "T";
    core::Variant correction_, valueId_;
    // Index 0 is Monday. The entries stay false unless FormShow loads them for the weekday kind.
    std::array<bool, 7> used_{};
    // True while code, not the user, is changing the selected weekday.
    bool moving_ = false;
    core::Variant loadedBegin_, loadedEnd_, loadedDay_;
    core::Variant begin_, end_, weekday_;
    double value_ = 0;
};

// Returns false on cancel and leaves newId untouched. The dialog has already checked the input and
// joined the sign to the amount, so its results go to the package as they are.
bool AddDTarifPeriodParVal(framework::TBaseForm& owner, db::Package& pack, const std::string& kind,
                           core::Variant& newId, const core::Variant& correction) {
    auto d = dialogOf<TfmDTarifPeriodParValEdit>(owner);
    d->fill(Mode::Add, kind, correction, {});
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    newId =
        pack.execProcEx("INS_REBATEPLANS_PER_PAR_VAL", {{"P_ID_REBATEPLANS_PER_PAR", correction},
                                                        {"P_PARAM_VAL_TYPE", kind},
                                                        {"P_DATE_BEGIN", d->begin()},
                                                        {"P_DATE_END", d->end()},
                                                        {"P_DAY_OF_WEEK", d->weekday()},
                                                        {"P_VAL", d->value()}})
            .byName("P_ID_REBATEPLANS_PER_PAR_VAL")
            .value;
    return true;
}

// The argument order is value, weekday, end, begin, with end before begin, as in load. All of them
// are variants, so the compiler does not notice if two are swapped.
bool EditDTarifPeriodParVal(framework::TBaseForm& owner, db::Package& pack, const std::string& kind,
                            const core::Variant& value, const core::Variant& weekday,
                            const core::Variant& end, const core::Variant& begin,
                            const core::Variant& valueId, const core::Variant& correction) {
    auto d = dialogOf<TfmDTarifPeriodParValEdit>(owner);
    d->fill(Mode::Change, kind, correction, valueId);
    d->load(value, weekday, end, begin);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    pack.execProcEx("UPD_REBATEPLANS_PER_PAR_VAL", {{"P_ID_REBATEPLANS_PER_PAR_VAL", valueId},
                                                    {"P_PARAM_VAL_TYPE", kind},
                                                    {"P_DATE_BEGIN", d->begin()},
                                                    {"P_DATE_END", d->end()},
                                                    {"P_DAY_OF_WEEK", d->weekday()},
                                                    {"P_VAL", d->value()}});
    return true;
}

}  // namespace

// ---- the window --------------------------------------------------------------------------------

TfmDTarifPeriodParam::TfmDTarifPeriodParam(const framework::FormArgs& args)
    : TMainBaseForm(args), pack_(framework::schemaPackage(*this, "REBATEPLANS_PACK")) {
    setObjectName("TfmDTarifPeriodParam");
    resize(1100, 620);
    framework::QueryDataSet& q = *OraQuery1();
    q.query().setSql("SELECT VODPP.* FROM &shema.V_REBATEPLANS_PERIOD_PARAM VODPP &ORDER &FIELD");
    framework::setOrder(q, "ID_DTARIF_PERIOD_PARAM");
    framework::dressSelectDataSet(q, nullptr, {{"FULLNAME", &texts::rstrColTariffCaption}}, {});
    // Can fire before the window is complete. description_ is null until the label has been
    // created, and opened_ holds back the value lists until AfterCreateForm has prepared them.
    q.events().afterScroll = [this](data::DataSet& ds) {
        if (description_)
            description_->setText(
                framework::hasRows(ds) ? qs(ds.fieldByName("DESCRIPTION").asString()) : QString());
        if (opened_) loadValues();
    };
    struct Source {
        char kind;
        const char* name;
        const char* view;
        const char* order;
    };
    // The order fixes the indexes of lists_, which the names array below, the page layout,
    // AfterCreateForm, SetTexts and loadValues all rely on. Reordering these rows means changing
    // all of those.
    const Source sources[] = {
        {'T', "oqPeriodParamTime", "v_rebateplans_period_param_time", "time_begin, time_end"},
        {'P', "oqPeriodParamPer", "v_rebateplans_period_param_per", "date_begin, date_end"},
        {'W', "oqPeriodParamWeek", "v_rebateplans_period_param_week", "DAY_OF_WEEK_TXT"},
        {'D', "oqPeriodParamDate", "v_rebateplans_period_param_date", "param_date"}};
    for (int i = 0; i < 4; ++i) {
        ValueList& l = lists_[i];
        l.kind = sources[i].kind;
        l.values = CreateQuery(sources[i].name,
                               std::string("select vodppt.* from &shema.") + sources[i].view +
                                   " vodppt where vodppt.id_dtarif_period_param = :pID &ORDER "
                                   "&FIELD");
        framework::setOrder(*l.values, sources[i].order);
        // Edit and delete depend on whether the list has rows, so the actions are recomputed
        // whenever the list moves or closes. While the window is still being built, updateActions
        // returns early.
        l.values->events().afterScroll = [this](data::DataSet&) { updateActions(); };
        l.values->events().afterClose = [this](data::DataSet&) { updateActions(); };
    }
    // Actions named as the window's parts are.
    const char* names[4] = {"Time", "Per", "Week", "Date"};
    for (int i = 0; i < 4; ++i) {
        // The lambdas copy this pointer to an element of the member lists_, which lives as long as
        // the window. Capturing the local variable by reference would leave them with a dangling
        // reference after each pass.
        ValueList* l = &lists_[i];
        l->add = framework::operationAction(*this, ("acAddParam" + std::string(names[i])).c_str(),
                                            [this, l] { addValue(*l); });
        l->edit = framework::operationAction(*this, ("acEditParam" + std::string(names[i])).c_str(),
                                             [this, l] { editValue(*l); });
        l->del = framework::operationAction(*this, ("acDelParam" + std::string(names[i])).c_str(),
                                            [this, l] { deleteValue(*l); });
    }
    acAdd_ =
        framework::operationAction(*this, "acAddDTarifPeriodParam", [this] { addCorrection(); });
    acAddLike_ = framework::operationAction(*this, "acAddLikeDTarifPeriodParam",
                                            [this] { copyCorrection(); });
    acEdit_ =
        framework::operationAction(*this, "acEditDTarifPeriodParam", [this] { editCorrection(); });
    // Created last of all the actions, because updateActions takes a non-null acDel_ as the sign
    // that the others exist too.
    acDel_ =
        framework::operationAction(*this, "acDelDTarifPeriodParam", [this] { deleteCorrection(); });

    auto* split = new QSplitter(this);
    auto* left = new QGroupBox(split);
    left->setObjectName("gbPeriodParams");
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->addWidget(framework::wrappingActionBar(
        left, "tbPeriodParam", {pRefresh(), acAdd_, acAddLike_, acEdit_, acDel_}));
    leftColumn->addWidget(AddGrid(q, "dbgPeriodParam", QString()), 1);
    description_ = new QLabel(left);
    description_->setObjectName("lblDescription");
    description_->setWordWrap(true);
    // Reserves three lines, so the grid above does not change height between corrections with
    // short descriptions and those with none.
    description_->setMinimumHeight(description_->fontMetrics().lineSpacing() * 3);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    leftColumn->addWidget(description_);
    pages_ = new QTabWidget(split);
    pages_->setObjectName("pgcPeriodParam");
    // Page 0 takes lists 0 and 1, time and period; page 1 takes lists 2 and 3, weekday and date.
    // loadValues uses the same pairing.
    for (int page = 0; page < 2; ++page) {
        auto* p = new QSplitter(Qt::Vertical);
        p->setObjectName(page == 0 ? "tsIntervals" : "tsPeriodic");
        p->addWidget(valuesBox(p, lists_[page * 2], page == 0 ? "dbgParamTime" : "dbgParamWeek"));
        p->addWidget(
            valuesBox(p, lists_[page * 2 + 1], page == 0 ? "dbgParamPer" : "dbgParamDate"));
        pages_->addTab(p, QString());
    }
    // Only the visible page is reloaded when the correction changes, so the lists on the hidden
    // page may still belong to an earlier one. Switching tabs therefore has to load them again.
    QObject::connect(pages_, &QTabWidget::currentChanged, this, [this](int) {
        if (opened_)
            runAction("TfmDTarifPeriodParam.pgcPeriodParamChange", [this] { loadValues(); });
    });
    split->addWidget(left);
    split->addWidget(pages_);
    split->setStretchFactor(1, 2);
    split->setSizes({360, 740});
    clientLayout()->addWidget(split, 1);
}

// Saving has to start here: once the base destructor runs, virtual calls no longer reach this
// class's overrides such as SaveFormSettings.
TfmDTarifPeriodParam::~TfmDTarifPeriodParam() {
    SaveSettingsBeforeDestruction();
}

// Needs the list's query and its three actions, so the constructor creates those first. The grid
// name must start with a three-letter prefix, which is cut off to name the parts: dbgParamTime
// gives tbParamTime and gbParamTime. SetTexts finds the boxes by those names.
QWidget* TfmDTarifPeriodParam::valuesBox(QWidget* parent, ValueList& list, const char* grid) {
    auto* box = new QGroupBox(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(framework::wrappingActionBar(box, (std::string("tb") + (grid + 3)).c_str(),
                                                   {list.add, list.edit, list.del}));
    list.grid = AddGrid(*list.values, grid, QString());
    QAction* edit = list.edit;
    // A double click goes through the edit action, so it does nothing while the right or a row is
    // missing.
    QObject::connect(list.grid, &QTableView::doubleClicked, this, [edit] {
        if (edit->isEnabled()) edit->trigger();
    });
    layout->addWidget(list.grid, 1);
    box->setObjectName(QString("gb") + (grid + 3));
    return box;
}

// Each callback stores one right and has everything recomputed. Enabling an action directly here
// would ignore whether there is a row for it to work on.
void TfmDTarifPeriodParam::FillFuncAccessList() {
    AddAccessProc([this](bool on) {
        canAdd_ = on;
        updateActions();
    });
    AddAccessProc([this](bool on) {
        canChange_ = on;
        updateActions();
    });
    AddAccessProc([this](bool on) {
        canDelete_ = on;
        updateActions();
    });
}

void TfmDTarifPeriodParam::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    // Without a session nothing is opened and opened_ stays false, so later scroll and tab events
    // load no values either.
    if (!GetSessionQuietly()) return;
    showFiltered_ = formSettings()
                        .GetSetting(GetShemaQuietly(), objectName().toStdString(), "ShowFiltered",
                                    {}, settings::SettingKind::Boolean, false)
                        .toBool();
    // opened_ is still false here, so the scroll event of this opening does not load the lists;
    // the next line does that.
    framework::openQuietly(*OraQuery1());
    // All four lists are opened once, including those on the hidden page, because the formats and
    // columns below need their fields.
    for (ValueList& l : lists_) loadList(l);
    const std::string time = "hh:nn:ss";
    lists_[0].values->fieldByName("TIME_BEGIN").setDisplayFormat(time);
    lists_[0].values->fieldByName("TIME_END").setDisplayFormat(time);
    framework::dressSelectDataSet(*lists_[0].values, lists_[0].grid,
                                  {{"TIME_BEGIN", &texts::rstrColSince},
                                   {"TIME_END", &texts::rstrColTill},
                                   {"VAL", &texts::rstrColCorrection}},
                                  {});
    framework::dressSelectDataSet(*lists_[1].values, lists_[1].grid,
                                  {{"DATE_BEGIN", &texts::rstrColSince},
                                   {"DATE_END", &texts::rstrColTill},
                                   {"VAL", &texts::rstrColCorrection}},
                                  {});
    framework::dressSelectDataSet(
        *lists_[2].values, lists_[2].grid,
        {{"DAY_OF_WEEK_TXT", &texts::rstrColWeekday}, {"VAL", &texts::rstrColCorrection}}, {});
    framework::dressSelectDataSet(
        *lists_[3].values, lists_[3].grid,
        {{"PARAM_DATE", &texts::rstrColDate}, {"VAL", &texts::rstrColCorrection}}, {});
    // Set before the page is chosen, so that a real page change loads its lists. If page 0 is
    // already current, Qt emits no signal, and the explicit loadValues call covers that case.
    opened_ = true;
    pages_->setCurrentIndex(0);
    loadValues();
}

void TfmDTarifPeriodParam::FormShow() {
    TMainBaseForm::FormShow();
    // Applied on showing, after AfterCreateForm has read the setting and opened the data.
    if (showFiltered_) FilterByGrid();
}

void TfmDTarifPeriodParam::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    // The setting is stored per schema, so without a schema name there is no key to store it
    // under.
    if (GetShemaQuietly().empty()) return;
    formSettings().SetSetting(GetShemaQuietly(), objectName().toStdString(), "ShowFiltered", {},
                              core::Variant(showFiltered_));
}

void TfmDTarifPeriodParam::SetTexts() {
    TMainBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrPeriodParamTitle));
    KeepOwnCaption();
    // The group boxes are not kept as members and are found by object name. If a name is changed
    // in the constructor or in valuesBox, the box silently loses its title.
    if (auto* box = findChild<QGroupBox*>("gbPeriodParams"))
        box->setTitle(qs(texts::rstrPeriodParams));
    pages_->setTabText(0, qs(texts::rstrPageIntervals));
    pages_->setTabText(1, qs(texts::rstrPagePeriodic));
    const std::pair<const char*, const textbank::NamedText*> boxes[] = {
        {"gbParamTime", &texts::rstrTimeValues},
        {"gbParamPer", &texts::rstrPeriodValues},
        {"gbParamWeek", &texts::rstrWeekValues},
        {"gbParamDate", &texts::rstrDateValues}};
    for (const auto& [name, title] : boxes)
        if (auto* box = findChild<QGroupBox*>(name)) box->setTitle(qs(*title));
    framework::captionActions(*this, {{acAdd_, &texts::rstrAddPeriodParam},
                                      {acAddLike_, &texts::rstrAddLikePeriodParam},
                                      {acEdit_, &texts::rstrEditPeriodParam},
                                      {acDel_, &texts::rstrDelPeriodParam},
                                      {lists_[0].add, &texts::rstrAddParamTime},
                                      {lists_[1].add, &texts::rstrAddParamPer},
                                      {lists_[2].add, &texts::rstrAddParamWeek},
                                      {lists_[3].add, &texts::rstrAddParamDate},
                                      {lists_[0].edit, &texts::rstrEditParamTime},
                                      {lists_[1].edit, &texts::rstrEditParamPer},
                                      {lists_[2].edit, &texts::rstrEditParamWeek},
                                      {lists_[3].edit, &texts::rstrEditParamDate},
                                      {lists_[0].del, &texts::rstrDelParamTime},
                                      {lists_[1].del, &texts::rstrDelParamPer},
                                      {lists_[2].del, &texts::rstrDelParamWeek},
                                      {lists_[3].del, &texts::rstrDelParamDate}});
    framework::stretchGrids(this);
    ExcludeFromTranslation(description_);
}

bool TfmDTarifPeriodParam::current() const {
    return framework::hasRows(*OraQuery1());
}

// Closes the list, binds the current correction and opens it again. With no current correction pID
// is null, which matches no row in SQL, so the list is open but empty and its fields remain
// available.
void TfmDTarifPeriodParam::loadList(ValueList& list) {
    list.values->close();
    list.values->query().setParam(
        "pID",
        current() ? OraQuery1()->fieldByName("ID_DTARIF_PERIOD_PARAM").value() : core::Variant());
    framework::openQuietly(*list.values);
}

// The lists of the page shown, for the current time correction.
void TfmDTarifPeriodParam::loadValues() {
    if (!pages_) return;
    // lists_: 0 time and 1 period on the first page, 2 weekday and 3 date on the second.
    const int first = pages_->currentIndex() == 0 ? 0 : 2;
    loadList(lists_[first]);
    loadList(lists_[first + 1]);
    updateActions();
}

// The one place where rights and data state are combined; whatever changes either of them has to
// end up here.
void TfmDTarifPeriodParam::updateActions() {
    if (!acDel_) return;
    const bool has = current();
    acAdd_->setEnabled(canAdd_);
    acAddLike_->setEnabled(canAdd_ && has);
    acEdit_->setEnabled(canChange_ && has);
    acDel_->setEnabled(canDelete_ && has);
    // Values count as part of a correction, so either the add or the change right allows adding,
    // editing and deleting them. canDelete_ governs deleting the correction itself.
    const bool values = canAdd_ || canChange_;
    for (const ValueList& l : lists_) {
        if (!l.add) continue;
        const bool rows = l.values && framework::hasRows(*l.values);
        bool add = values && has;
        // Each weekday can have one value, so with seven rows there is no day left to add. The
        // count is taken only from an open list.
        if (l.kind == 'W' && l.values && l.values->active())
            add = add && l.values->recordCount() < 7;
        l.add->setEnabled(add);
        l.edit->setEnabled(values && rows);
        l.del->setEnabled(values && rows);
    }
}

// Pass the id of the row to return to, or null after a deletion to stay wherever the refresh
// leaves the cursor. loadValues comes last because it binds whichever row is current by then, and
// it is called explicitly so that the lists are reloaded even if the cursor does not move.
void TfmDTarifPeriodParam::refreshCorrections(const core::Variant& id) {
    data::DataSet& q = *OraQuery1();
    q.refresh();
    if (!id.isNull()) q.locate("ID_DTARIF_PERIOD_PARAM", {id});
    loadValues();
}

void TfmDTarifPeriodParam::addCorrection() {
    auto d = dialogOf<TfmDTarifPeriodParamEdit>(*this);
    d->fill(Mode::Add, {}, {});
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    const core::Variant id =
        pack_
            ->execProcEx("INS_REBATEPLANS_PER_PAR",
                         {{"P_NAME", d->name()}, {"P_DESCRIPTION", d->description()}})
            .byName("P_ID_REBATEPLANS_PERIOD_PARAM")
            .value;
    refreshCorrections(id);
}

// The dialog starts empty, so the user has to name the copy. The package gets the id of the source
// row along with the new name and description; nothing else is copied here.
void TfmDTarifPeriodParam::copyCorrection() {
    auto d = dialogOf<TfmDTarifPeriodParamEdit>(*this);
    d->fill(Mode::Copy, {}, {});
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    const core::Variant id =
        pack_
            ->execProcEx(
                "INS_LIKE_REBATEPLANS_PER_PAR",
                {{"P_ID_LIKE_ODPP", OraQuery1()->fieldByName("ID_DTARIF_PERIOD_PARAM").value()},
                 {"P_NAME", d->name()},
                 {"P_DESCRIPTION", d->description()}})
            .byName("P_ID_REBATEPLANS_PERIOD_PARAM")
            .value;
    refreshCorrections(id);
}

void TfmDTarifPeriodParam::editCorrection() {
    data::DataSet& q = *OraQuery1();
    // Read before the dialog opens, so the update and the later search for the row use the same
    // record the fields were filled from.
    const core::Variant id = q.fieldByName("ID_DTARIF_PERIOD_PARAM").value();
    auto d = dialogOf<TfmDTarifPeriodParamEdit>(*this);
    d->fill(Mode::Change, q.fieldByName("NAME").asString(),
            q.fieldByName("DESCRIPTION").asString());
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    pack_->execProcEx("UPD_REBATEPLANS_PER_PAR", {{"P_ID_REBATEPLANS_PERIOD_PARAM", id},
                                                  {"P_NAME", d->name()},
                                                  {"P_DESCRIPTION", d->description()}});
    refreshCorrections(id);
}

void TfmDTarifPeriodParam::deleteCorrection() {
    const core::Variant id = OraQuery1()->fieldByName("ID_DTARIF_PERIOD_PARAM").value();
    // A link to a tariff does not block the deletion; it replaces the plain question with a
    // warning and a request to proceed. Either way nothing is deleted without a yes.
    const bool linked = pack_->execFunc("CHECK_SET_REBATEPLANS_PER_PAR", {id}).toInt64() != 0;
    const std::string question = linked ? textbank::text(texts::rstr_ParamLinkedToTariff) + "\r\n" +
                                              textbank::text(texts::rstr_ProceedDeleting)
                                        : textbank::text(texts::rstr_cfnDelRecord);
    if (!AskYesNo(question, textbank::text(texts::rstr_ConfirmDelete))) return;
    // Committed with this action (the operation's scope), not left for a later commit.
    pack_->execProcEx("DEL_REBATEPLANS_PER_PAR", {{"P_ID_REBATEPLANS_PERIOD_PARAM", id}});
    refreshCorrections({});
}

// Only the list concerned is reloaded, and the new row is found by the id the package returned. On
// cancel the list and its cursor stay as they were.
void TfmDTarifPeriodParam::addValue(ValueList& list) {
    core::Variant id;
    if (!AddDTarifPeriodParVal(*this, *pack_, std::string(1, list.kind), id,
                               OraQuery1()->fieldByName("ID_DTARIF_PERIOD_PARAM").value()))
        return;
    loadList(list);
    list.values->locate("ID_DTARIF_PERIOD_PARAM_VAL", {id});
    updateActions();
}

void TfmDTarifPeriodParam::editValue(ValueList& list) {
    data::DataSet& v = *list.values;
    // Taken before loadList closes the data set, since it is needed afterwards to return to the
    // same row.
    const core::Variant id = v.fieldByName("ID_DTARIF_PERIOD_PARAM_VAL").value();
    auto f = [&](const char* name) { return v.fieldByName(name).value(); };
    core::Variant begin, end, weekday;
    // Each view has its own column names, so the fields are chosen by kind. Variables not assigned
    // stay null, and the dialog expects that when it compares the loaded values with the entered
    // ones.
    switch (list.kind) {
        case 'T':
            begin = f("TIME_BEGIN");
            end = f("TIME_END");
            break;
        case 'P':
            begin = f("DATE_BEGIN");
            end = f("DATE_END");
            break;
        case 'W':
            weekday = f("DAY_OF_WEEK");
            break;
        default:
            begin = f("PARAM_DATE");
    }
    if (!EditDTarifPeriodParVal(*this, *pack_, std::string(1, list.kind), f("VAL"), weekday, end,
                                begin, id,
                                OraQuery1()->fieldByName("ID_DTARIF_PERIOD_PARAM").value()))
        return;
    loadList(list);
    list.values->locate("ID_DTARIF_PERIOD_PARAM_VAL", {id});
    updateActions();
}

// The id is read while the list is still open, and the reload follows the deletion. There is no
// search for a row afterwards, because the row is gone.
void TfmDTarifPeriodParam::deleteValue(ValueList& list) {
    if (!AskYesNo(textbank::text(texts::rstr_cfnDelRecord),
                  textbank::text(texts::rstr_ConfirmDelete)))
        return;
    pack_->execProcEx("DEL_REBATEPLANS_PER_PAR_VAL",
                      {{"P_ID_REBATEPLANS_PER_PAR_VAL",
                        list.values->fieldByName("ID_DTARIF_PERIOD_PARAM_VAL").value()}});
    loadList(list);
    updateActions();
}

}  // namespace rebateplans
