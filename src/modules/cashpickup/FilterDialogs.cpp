/*
 * These modal dialogs edit the collection-time filter's limits and periods and the colours of its
 * bands, and the run functions at the end open them for the terminal window. The limits and period
 * dialogs load the window's settings when shown and store them while closing with OK, so a caller
 * that gets true reads the new values from the settings. The colours dialog leaves the settings
 * alone: it edits its own copy, which runColoursDialog hands back after OK.
 */
#include "FilterDialogs.h"
#include "CashpickupTexts.h"
#include "TFrmTerminal.h"

#include "textbank/QtText.h"
#include "widgets/TDateTimeSelector.h"

#include "core/TextUtils.h"
#include "settings/FormSettings.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>

namespace cashpickup {

namespace {

using textbank::qs;

// The order is that of kLimitKeys and of the Limits fields, so one index means the same limit in
// the edits, the settings and the warnings.
constexpr const char* kLimitEdits[4] = {"edFirstLimit", "edSecondLimitFrom", "edSecondLimitTo",
                                        "edThirdLimit"};

// A whole number of hours typed into an edit (empty counts as 0); none for anything else.
std::optional<int> hoursOf(const QString& text) {
    // Trimming comes first, so an edit holding just spaces also counts as 0.
    const std::string t = core::trim(text.toStdString());
    if (t.empty()) return 0;
    // With at most three digits std::stoi stays in range, and the result lies between 0 and 999.
    // The point that the edit's validator lets through is refused here: "12" gives 12, while "1.5"
    // gives none.
    if (t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos) return {};
    return std::stoi(t);
}

}  // namespace

// ---- limits -----------------------------------------------------------------------------------

TfrmSetParamToFilter::TfrmSetParamToFilter(const framework::FormArgs& args, TFrmTerminal* window)
    : TDlgBaseForm(args), window_(window) {
    setObjectName("TfrmSetParamToFilter");
    auto* grid = new QGridLayout;
    title_ = new QLabel(this);
    grid->addWidget(title_, 0, 0, 1, 4);
    // The rows: "До" first; "От" .. "До" second; "От" third.
    const int rows[4] = {1, 2, 2, 3};
    // On the second row the edits stand in columns 1 and 3, because their labels take columns 0
    // and 2.
    const int columns[4] = {1, 1, 3, 1};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(kLimitEdits[i]);
        // Three characters match the longest text that hoursOf accepts.
        e->setMaxLength(3);
        // Digits and the point are typed; anything else is swallowed.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), e));
        // An edit left empty shows 0, which is also what hoursOf makes of empty text, so the
        // person sees the value that will be checked. The edit is its own connection context, so
        // the connection ends with it.
        QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
        });
        grid->addWidget(e, rows[i], columns[i]);
        edits_[std::size_t(i)] = e;
    }
    const int labelRows[5] = {1, 2, 2, 3, 0};
    const int labelColumns[5] = {0, 0, 2, 0, 0};
    for (int i = 0; i < 4; ++i) {
        labels_[std::size_t(i)] = new QLabel(this);
        grid->addWidget(labels_[std::size_t(i)], labelRows[i], labelColumns[i]);
    }
    clientLayout()->addLayout(grid);
    clientLayout()->addStretch(1);
    resize(320, 200);
}

void TfrmSetParamToFilter::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstr_FilterParametrs));
    title_->setText(qs(texts::rstrIntervals));
    labels_[0]->setText(qs(texts::rstrUpTo));
    labels_[1]->setText(qs(texts::rstrFrom));
    labels_[2]->setText(qs(texts::rstrUpTo));
    labels_[3]->setText(qs(texts::rstrFrom));
    ExcludeFromTranslation(title_);
    for (int i = 0; i < 4; ++i) ExcludeFromTranslation(labels_[std::size_t(i)]);
}

// Limits not yet saved show as the values of a default-constructed Limits.
// TFrmTerminal::readLimits uses the same keys and defaults, so the dialog and the filter start
// from the same numbers.
void TfrmSetParamToFilter::FormShow() {
    TDlgBaseForm::FormShow();
    const Limits defaults;
    const int values[4] = {defaults.first, defaults.secondFrom, defaults.secondTo, defaults.third};
    for (int i = 0; i < 4; ++i)
        edit(i)->setText(QString::number(
            window_->settingsFile()
                .GetSetting(window_->GetShemaQuietly(), "", kLimitKeys[i], "",
                            settings::SettingKind::Integer, core::Variant(values[i]))
                .toInt64()));
}

// Returning false keeps the dialog open. The base class is asked first, then a result other than
// OK closes without a check. The four edits are parsed and checked before the first SetSetting, so
// a refused OK leaves the stored limits whole and unmixed.
bool TfrmSetParamToFilter::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    // Returns false so that "return warn(...)" both reports the fault and refuses to close, with
    // the cursor put in the edit that needs attention.
    auto warn = [this](const textbank::NamedText& text, int focus) {
        ShowMsg(textbank::text(text) + "!", textbank::text(texts::rstrWarning),
                core::MessageKind::Confirmation);
        edit(focus)->setFocus();
        return false;
    };
    int values[4];
    // The first edit that is not a whole number ends the check: with "12", "1.5", "x" and "48" the
    // warning is about the second one.
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> hours = hoursOf(edit(i)->text());
        if (!hours) return warn(texts::rstrNotWholeHours, i);
        values[i] = *hours;
    }
    Limits l{values[0], values[1], values[2], values[3]};
    switch (checkLimits(l)) {
        // Both ends stay as typed; the cursor goes to the upper end of the range, the edit with
        // index 2.
        case LimitFault::SecondInterval:
            return warn(texts::rstr_IncorrectSecondInterval, 2);
        case LimitFault::SecondBeginsBeforeFirstEnds:
            // The correction is placed in the edit but not stored, and the next OK checks it
            // again. With 24, 12, 48 and 72 the second edit turns from 12 into 24.
            edit(1)->setText(edit(0)->text());
            return warn(texts::rstr_FirstIntervalEndLessSecondBegin, 1);
        case LimitFault::ThirdBeginsBeforeSecondEnds:
            // The same correction one step further: with 12, 12, 48 and 24 the last edit becomes
            // 48, the end of the second interval.
            edit(3)->setText(edit(2)->text());
            return warn(texts::rstr_SecondIntervalEndLessThirdBegin, 3);
        case LimitFault::None:
            break;
    }
    // The numbers are taken from l after the check rather than from the edits, in the order of
    // kLimitKeys. They are stored as decimal text and read back as integers by FormShow.
    const int checked[4] = {l.first, l.secondFrom, l.secondTo, l.third};
    for (int i = 0; i < 4; ++i)
        window_->settingsFile().SetSetting(window_->GetShemaQuietly(), "", kLimitKeys[i], "",
                                           core::Variant(std::to_string(checked[i])));
    return true;
}

// ---- the user's own filter -----------------------------------------------------------------

TfrmSetFilter::TfrmSetFilter(const framework::FormArgs& args, TFrmTerminal* window,
                             core::DateTime serverNow)
    : TDlgBaseForm(args), window_(window), serverNow_(serverNow) {
    // The order of the pages is part of the stored data: the current index is saved as
    // JRW_ActivePageIndex, and TFrmTerminal::collectionConditions takes 0 as the period and 1 as
    // the interval. Swapping the tabs would change the meaning of saved settings.
    setObjectName("TfrmSetFilter");
    pages_ = new QTabWidget(this);
    pages_->setObjectName("pcSetFilter");
    auto* period = new QWidget;
    auto* periodRow = new QHBoxLayout(period);
    begin_ = new QDateTimeEdit(period);
    begin_->setObjectName("sdtPeriodBegin");
    end_ = new QDateTimeEdit(period);
    end_->setObjectName("sdtPeriodEnd");
    for (QDateTimeEdit* e : {begin_, end_}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        e->setCalendarPopup(true);
        periodRow->addWidget(e);
    }
    auto* interval = new QWidget;
    auto* intervalRow = new QHBoxLayout(interval);
    from_ = new QTimeEdit(interval);
    from_->setObjectName("dtsDateFrom");
    to_ = new QTimeEdit(interval);
    to_->setObjectName("dtsDateTo");
    intervalRow->addWidget(from_);
    intervalRow->addWidget(new QLabel(QStringLiteral(" -"), interval));
    intervalRow->addWidget(to_);
    for (QTimeEdit* e : {from_, to_}) e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The pages are made without a parent; addTab gives them to the tab widget, which then owns
    // them. Their captions stay empty until SetTexts fills them in by index.
    pages_->addTab(period, QString());
    pages_->addTab(interval, QString());
    clientLayout()->addWidget(pages_);
    resize(420, 160);
}

void TfrmSetFilter::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrSetFilter));
    pages_->setTabText(0, qs(texts::rstrPeriod));
    pages_->setTabText(1, qs(texts::rstr_Interval));
}

// Values not yet saved fall back to the current moment: the times of day to this computer's clock,
// the period's ends to the server time given to the constructor.
void TfrmSetFilter::FormShow() {
    TDlgBaseForm::FormShow();
    settings::FormSettings& s = window_->settingsFile();
    const std::string schema = window_->GetShemaQuietly();
    // The kind goes with the key, so that a stored time of day and a stored date-time are each
    // read in their own form.
    auto read = [&](const char* key, settings::SettingKind kind, core::DateTime fallback) {
        return s.GetSetting(schema, "", key, "", kind, core::Variant(fallback)).toDateTime();
    };
    const core::DateTime now = core::DateTime::now();
    from_->setTime(
        widgets::toQDateTime(read("JRW_DateFrom", settings::SettingKind::Time, now)).time());
    to_->setTime(widgets::toQDateTime(read("JRW_DateTo", settings::SettingKind::Time, now)).time());
    begin_->setDateTime(
        widgets::toQDateTime(read("JRW_DateBegin", settings::SettingKind::DateTime, serverNow_)));
    end_->setDateTime(
        widgets::toQDateTime(read("JRW_DateEnd", settings::SettingKind::DateTime, serverNow_)));
    pages_->setCurrentIndex(int(s.GetSetting(schema, "", "JRW_ActivePageIndex", "",
                                             settings::SettingKind::Integer, core::Variant(0))
                                    .toInt64()));
}

// Both pages are stored, not just the open one, so the values of the other page are still there
// when the person switches back. The page index, stored last, tells the filter which pair applies.
bool TfrmSetFilter::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    settings::FormSettings& s = window_->settingsFile();
    const std::string schema = window_->GetShemaQuietly();
    // The time is rebuilt from hours, minutes and seconds, the parts that the edits display;
    // milliseconds are dropped.
    auto timeOf = [](const QTime& t) {
        return core::Variant(core::DateTime::fromTime(t.hour(), t.minute(), t.second()));
    };
    s.SetSetting(schema, "", "JRW_DateFrom", "", timeOf(from_->time()));
    s.SetSetting(schema, "", "JRW_DateTo", "", timeOf(to_->time()));
    s.SetSetting(schema, "", "JRW_DateBegin", "",
                 core::Variant(widgets::fromQDateTime(begin_->dateTime())));
    s.SetSetting(schema, "", "JRW_DateEnd", "",
                 core::Variant(widgets::fromQDateTime(end_->dateTime())));
    s.SetSetting(schema, "", "JRW_ActivePageIndex", "",
                 core::Variant(std::int64_t(pages_->currentIndex())));
    return true;
}

// ---- colours ---------------------------------------------------------------------------------

TFrmColors::TFrmColors(const framework::FormArgs& args, Colours colours,
                       const std::array<QString, 3>& captions)
    : TDlgBaseForm(args), colours_(colours) {
    setObjectName("TFrmColors");
    auto* grid = new QGridLayout;
    // SetTexts looks the buttons up by these names, so a name changed here must be changed there
    // too.
    const char* labels[3] = {"lblFirst", "lblSecond", "lblThird"};
    const char* buttons[3] = {"BitBtn_12", "BitBtn_24", "BitBtn_More24"};
    // The index counts rows from 0 while bands count from 1, hence pick(i + 1). The lambdas copy
    // i, as the loop variable is gone by the time of a click.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[std::size_t(i)], this);
        label->setObjectName(labels[i]);
        auto* sample = new QFrame(this);
        sample->setFixedSize(45, 45);
        sample->setFrameShape(QFrame::Box);
        // Without this the frame would not fill itself with the Window palette colour that
        // setColour gives it.
        sample->setAutoFillBackground(true);
        auto* button = new QToolButton(this);
        button->setObjectName(buttons[i]);
        button->setText(QStringLiteral("..."));
        QObject::connect(button, &QToolButton::clicked, this, [this, i] {
            runAction("TFrmColors.BitBtnClick", [this, i] { pick(i + 1); });
        });
        grid->addWidget(label, i, 0);
        grid->addWidget(sample, i, 1);
        grid->addWidget(button, i, 2);
        labels_[std::size_t(i)] = label;
        samples_[std::size_t(i)] = sample;
    }
    clientLayout()->addLayout(grid);
    // This must follow the loop, because setColour paints the frames that the loop puts into
    // samples_.
    setColour(1, colours.band1);
    setColour(2, colours.band2);
    setColour(3, colours.band3);
}

void TFrmColors::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrColourSetting));
    for (const char* name : {"BitBtn_12", "BitBtn_24", "BitBtn_More24"})
        findChild<QToolButton*>(name)->setToolTip(qs(texts::rstrPickColour));
    // The captions came ready from the caller, which took them from the filter's items.
    for (QLabel* label : labels_) ExcludeFromTranslation(label);
}

// Keeps the stored colour and its sample frame in step, so changes should go through here. Bands
// run from 1 to 3, and another number is ignored.
void TFrmColors::setColour(int band, std::uint32_t colour) {
    if (band < 1 || band > 3) return;
    (band == 1 ? colours_.band1 : band == 2 ? colours_.band2 : colours_.band3) = colour;
    QPalette palette = samples_[std::size_t(band - 1)]->palette();
    palette.setColor(QPalette::Window, colourOf(colour));
    samples_[std::size_t(band - 1)]->setPalette(palette);
}

void TFrmColors::FormShow() {
    TDlgBaseForm::FormShow();
    // The colour dialog offers the three colours in use and the three defaults among its own
    // colours; the others stay as the person left them while the program runs.
    const std::uint32_t now[3] = {colours_.band1, colours_.band2, colours_.band3};
    const std::uint32_t defaults[3] = {kDefaultColours.band1, kDefaultColours.band2,
                                       kDefaultColours.band3};
    // The custom colours are shared by the whole program and must be set before pick opens the
    // colour dialog. The current colours go to slots 5, 6 and 7, the defaults to 13, 14 and 15.
    for (int i = 0; i < 3; ++i) {
        QColorDialog::setCustomColor(5 + i, colourOf(now[i]));
        QColorDialog::setCustomColor(13 + i, colourOf(defaults[i]));
    }
}

// The band's caption is bold while the colour dialog is open, which shows what is being picked.
// The band indexes labels_ directly, so it must be 1 to 3, as the constructor's buttons pass it.
void TFrmColors::pick(int band) {
    const std::uint32_t current = band == 1   ? colours_.band1
                                  : band == 2 ? colours_.band2
                                              : colours_.band3;
    QLabel* label = labels_[std::size_t(band - 1)];
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    const QColor chosen = QColorDialog::getColor(colourOf(current), this);
    bold.setBold(false);
    label->setFont(bold);
    // A cancelled dialog returns an invalid colour. The test stands after the caption has been set
    // back, so that cancelling does not leave it bold.
    if (!chosen.isValid()) return;
    // Packs red into the lowest byte, the reverse of colourOf: red 255, green 128 and blue 0 give
    // 255 + 128 * 256 = 33023.
    setColour(band, std::uint32_t(chosen.red()) | (std::uint32_t(chosen.green()) << 8) |
                        (std::uint32_t(chosen.blue()) << 16));
}

// ---- running them --------------------------------------------------------------------------

bool runLimitsDialog(TFrmTerminal& window) {
    // The dialog is destroyed on return, so the limits reach the caller through the settings
    // written in FormCloseQuery.
    std::unique_ptr<TfrmSetParamToFilter> dialog(
        framework::TDlgBaseForm::CreateDlg<TfrmSetParamToFilter>(
            &window, window.GetSessionQuietly(), window.GetShemaQuietly(), false, 0, &window));
    return dialog->ShowModal() == framework::TDlgBaseForm::kResultOk;
}

// The server time serves as the starting value for a period that has not been saved yet.
bool runPeriodDialog(TFrmTerminal& window, core::DateTime serverNow) {
    std::unique_ptr<TfrmSetFilter> dialog(framework::TDlgBaseForm::CreateDlg<TfrmSetFilter>(
        &window, window.GetSessionQuietly(), window.GetShemaQuietly(), false, 0, &window,
        serverNow));
    return dialog->ShowModal() == framework::TDlgBaseForm::kResultOk;
}

// The caller's colours are passed in as the starting values and overwritten after OK; any other
// result leaves them as they were.
bool runColoursDialog(TFrmTerminal& window, Colours& colours,
                      const std::array<QString, 3>& captions) {
    std::unique_ptr<TFrmColors> dialog(framework::TDlgBaseForm::CreateDlg<TFrmColors>(
        &window, window.GetSessionQuietly(), window.GetShemaQuietly(), false, 0, colours,
        captions));
    // The dialog stands in the window's bottom-right corner.
    const QRect frame = window.frameGeometry();
    dialog->move(frame.right() - dialog->width(), frame.bottom() - dialog->height());
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    // Copied out while the dialog still exists, because colours() returns a reference into it.
    colours = dialog->colours();
    return true;
}

}  // namespace cashpickup
