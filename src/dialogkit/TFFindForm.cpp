/*
 * Lets the user search the records of an open data set by one field, and shows the current
 * record's value with the matching part coloured. The controls feed options_ and the field list;
 * request() gathers them, RunFind runs the search and then either shows the record found or
 * returns to the starting one and reports the miss. The viewed field (viewIndex_) may differ from
 * the search field, and found_ with lastDirection_ decides which search buttons are enabled. The
 * form observes the data set, so scrolling elsewhere refreshes the view. Texts typed and settings
 * are loaded in the constructor and saved in the destructor.
 */
#include "dialogkit/TFFindForm.h"
#include "textbank/QtText.h"

#include "dialogkit/DialogLanguage.h"
#include "dialogkit/TFrmMessage.h"

#include "framework/RowMarks.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "ini/IniFile.h"
#include "ini/LocalFolders.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dialogkit {
namespace {

// The history is kept under the keys Item0 to Item14; RememberHistory trims the drop-down list to
// the same size.
constexpr int kHistorySize = 15;
constexpr const char* kHistorySection = "FindForm";

// The texts of the window with the keys under which a language file may replace them; the
// shared ones also go into the library's table, which the find's messages read.
const KeyedText kFindTexts[] = {
    {"rstrSearch", &textbank::rstrSearch, true},
    {"rstrSettings", &textbank::rstrFindSettings},
    {"rstrFormatedValue", &textbank::rstrFindFormatedValue},
    {"rstrCaseSensetive", &textbank::rstrFindCaseSensetive},
    {"rstrTrimSpace", &textbank::rstrFindTrimSpace},
    {"rstrCoincidenceAny", &textbank::rstrFindCoincidenceAny},
    {"rstrFullCoincidence", &textbank::rstrFindFullCoincidence},
    {"rstrCoincidenceBegin", &textbank::rstrFindCoincidenceBegin},
    {"rstrFields", &textbank::rstrFindFields},
    {"rstrValues", &textbank::rstrFindValues},
    {"rstrResult", &textbank::rstrFindResult},
    {"rstrBtnL", &textbank::rstrFindBtnL},
    {"rstrBtnR", &textbank::rstrFindBtnR},
    {"rstrFixViewField", &textbank::rstrFindFixViewField},
    {"rstrFieldList", &textbank::rstrFindFieldList},
    {"rstrFindingText", &textbank::rstrFindFindingText},
    {"rstrInversion", &textbank::rstrFindInversion},
    {"rstrViewValue", &textbank::rstrFindViewValue},
    {"rstrFindRecord", &textbank::rstrFindRecord},
    {"rstrFirst", &textbank::rstrFindFirst},
    {"rstrFirst", &textbank::rstrFindFirstRecord, true},
    {"rstrFindRecordUp", &textbank::rstrFindRecordUp},
    {"rstrUp", &textbank::rstrFindUp},
    {"rstrFindRecordDown", &textbank::rstrFindRecordDown},
    {"rstrDown", &textbank::rstrFindDown},
    {"rstrInvert", &textbank::rstrFindInvert},
    {"rstrClose", &textbank::rstrFindClose},
    {"rstrText", &textbank::rstrFindText, true},
    {"rstrCurrency", &textbank::rstrFindCurrency, true},
    {"rstrNumber", &textbank::rstrFindNumber, true},
    {"rstrTime", &textbank::rstrFindTime, true},
    {"rstrDate", &textbank::rstrFindDate, true},
    {"rstrDateTime", &textbank::rstrFindDateTime, true},
    {"rstrBool", &textbank::rstrFindBool, true},
    {"rstrIncrement", &textbank::rstrFindIncrement, true},
    {"rstrPhysical", &textbank::rstrFindPhysical, true},
    {"rstrCalculated", &textbank::rstrFindCalculated, true},
    {"rstrLink", &textbank::rstrFindLink, true},
    {"rstrAggregate", &textbank::rstrFindAggregate, true},
    {"rstrIndex", &textbank::rstrFindIndex, true},
    {"rstrFld", &textbank::rstrFindFld, true},
    {"rstrField", &textbank::rstrFindFld, true},
    {"rstrData", &textbank::rstrFindData, true},
    {"rstrMsgNDS", &textbank::rstrFindMsgNDS, true},
    {"rstrMsgDSNO", &textbank::rstrFindMsgDSNO, true},
    {"rstrMsgFDBG", &textbank::rstrFindMsgFDBG, true},
    {"rstrNFFS", &textbank::rstrFindNFFS, true},
    {"rstrmsgVFV", &textbank::rstrFindmsgVFV, true},
    {"rstrmsgVKV", &textbank::rstrFindmsgVKV, true},
    {"rstrfmtmsgFC", &textbank::rstrFindfmtmsgFC, true},
    {"rstrfmtmsgWFNF", &textbank::rstrFindfmtmsgWFNF, true},
    {"rstrfmtmsgWAPFNF", &textbank::rstrFindfmtmsgWAPFNF, true},
    {"rstrFormVal", &textbank::rstrFindFormVal, true},
    {"rstrKeepVal", &textbank::rstrFindKeepVal, true},
    {"rstrfmtRecNum", &textbank::rstrFindfmtRecNum, true},
    {"rstrmsgFVOSF", &textbank::rstrFindmsgFVOSF, true},
    {"rstrmsgVOFFF", &textbank::rstrFindmsgVOFFF, true},
    {"rstrmsgNCoinc", &textbank::rstrFindmsgNCoinc, true},
    {"rstrmsgCoinc", &textbank::rstrFindmsgCoinc, true},
    {"rstrRecNotFound", &textbank::rstrFindRecNotFound, true},
    {"rstrPrevious", &textbank::rstrFindPrevious, true},
    {"rstrNext", &textbank::rstrFindNext, true},
    {"rstrLast", &textbank::rstrFindLast, true},
    {"rstrAdd", &textbank::rstr_to_Add, true},
    {"rstrDelete", &textbank::rstr_to_Delete, true},
    {"rstrChange", &textbank::rstr_to_Change, true},
    {"rstrPost", &textbank::rstrFindPost, true},
    {"rstrCanceling", &textbank::rstr_to_Cancel, true},
    {"rstrRefresh", &textbank::rstrFindRefresh, true},
    {"", &textbank::rstrFindDirectedNotEnable},
};

// The file belongs to the user and has one section, so all searches share one history whatever
// data set they run on.
std::filesystem::path historyFile() {
    return ini::LocalFolders::current().user / "FindForm.ini";
}

using textbank::qs;

}  // namespace

// The data set is held by pointer and may go away first, which dataSetEvent handles. fieldIndex
// may be null; otherwise it must stay valid until the destructor has written to it, which for a
// non-modal window is after FindByDBGridRun has returned.
TFFindForm::TFFindForm(data::DataSet& dataSet, int tagMode, bool useIni, int langId,
                       int* fieldIndex)
    : dataSet_(&dataSet),
      tagMode_(tagMode),
      useIni_(useIni),
      fieldIndexRef_(fieldIndex),
      texts_(kFindTexts, useIni, langId) {
    setObjectName("TFFindForm");
    setWindowTitle(qs(textbank::rstrSearch));
    resize(527, 352);

    auto* settings = new QGroupBox(text(textbank::rstrFindSettings), this);
    cmbxTypeOfFinding_ = new QComboBox(settings);
    cmbxTypeOfFinding_->setObjectName("cmbxTypeOfFinding");
    // The position of an item is its meaning: request() passes the index as the kind of match,
    // NotFoundText picks its pattern by it, and the settings file stores it. Reordering the items
    // would change all three.
    cmbxTypeOfFinding_->addItems({text(textbank::rstrFindFullCoincidence),
                                  text(textbank::rstrFindCoincidenceBegin),
                                  text(textbank::rstrFindCoincidenceAny)});
    cmbxTypeOfFinding_->setCurrentIndex(fmAnyPart);
    auto box = [&](const char* name, const textbank::NamedText& caption) {
        auto* c = new QCheckBox(text(caption), settings);
        c->setObjectName(name);
        return c;
    };
    chkfoInversion_ = box("chkfoInversion", textbank::rstrFindInversion);
    chkfoFormatedValue_ = box("chkfoFormatedValue", textbank::rstrFindFormatedValue);
    chkfoFormatedValue_->setChecked(true);
    chkfoCaseSensetive_ = box("chkfoCaseSensetive", textbank::rstrFindCaseSensetive);
    chkfoTrimSpace_ = box("chkfoTrimSpace", textbank::rstrFindTrimSpace);
    auto* settingsLayout = new QGridLayout(settings);
    settingsLayout->addWidget(cmbxTypeOfFinding_, 0, 0, 1, 2);
    settingsLayout->addWidget(chkfoInversion_, 1, 0);
    settingsLayout->addWidget(chkfoFormatedValue_, 1, 1);
    settingsLayout->addWidget(chkfoCaseSensetive_, 2, 0);
    settingsLayout->addWidget(chkfoTrimSpace_, 2, 1);

    auto* fields = new QGroupBox(text(textbank::rstrFindFields), this);
    cmbxFieldList_ = new QComboBox(fields);
    cmbxFieldList_->setObjectName("cmbxFieldList");
    cmbxFieldList_->setMaxVisibleItems(15);
    cmbxFieldList_->setToolTip(text(textbank::rstrFindFieldList));
    StatusBar1_ = new QStatusBar(fields);
    StatusBar1_->setObjectName("StatusBar1");
    StatusBar1_->setSizeGripEnabled(false);
    // ShowFieldInfo finds these labels by their order as children of the status bar: 0 is the kind
    // of field, 1 the data type, 2 the display format. A further QLabel created before them would
    // shift the texts.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar1_);
        panel->setObjectName(QString("panel%1").arg(i));
        StatusBar1_->addWidget(panel, i == 2 ? 0 : 1);
    }
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->addWidget(cmbxFieldList_);
    fieldsLayout->addWidget(StatusBar1_);

    auto* values = new QGroupBox(text(textbank::rstrFindValues), this);
    cmbbxFindingText_ = new QComboBox(values);
    cmbbxFindingText_->setObjectName("cmbbxFindingText");
    cmbbxFindingText_->setEditable(true);
    // RememberHistory alone decides what enters the list and in which order, so the combo box must
    // not insert the typed text itself on Enter.
    cmbbxFindingText_->setInsertPolicy(QComboBox::NoInsert);
    cmbbxFindingText_->setMaxVisibleItems(15);
    cmbbxFindingText_->setToolTip(text(textbank::rstrFindFindingText));
    (new QVBoxLayout(values))->addWidget(cmbbxFindingText_);

    auto* result = new QGroupBox(text(textbank::rstrFindResult), this);
    auto tool = [&](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
        auto* b = new QToolButton(result);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        return b;
    };
    spbtnL_ = tool("spbtnL", QStyle::SP_ArrowLeft, text(textbank::rstrFindBtnL));
    spbtnR_ = tool("spbtnR", QStyle::SP_ArrowRight, text(textbank::rstrFindBtnR));
    spbtnFixViewField_ = tool("spbtnFixViewField", QStyle::SP_DialogApplyButton,
                              text(textbank::rstrFindFixViewField));
    spbtnFixViewField_->setCheckable(true);
    spbtnViewValue_ = tool("spbtnViewValue", QStyle::SP_FileDialogDetailedView,
                           text(textbank::rstrFindViewValue));
    spbtnViewValue_->setCheckable(true);
    stxtViewFieldCaption_ = new QLabel(result);
    stxtViewFieldCaption_->setObjectName("stxtViewFieldCaption");
    stxtViewFieldCaption_->setAlignment(Qt::AlignCenter);
    labRecNo_ = new QLabel("№", result);
    labRecNo_->setObjectName("labRecNo");
    edtCurrentRecordValue_ = new QTextEdit(result);
    edtCurrentRecordValue_->setObjectName("edtCurrentRecordValue");
    edtCurrentRecordValue_->setReadOnly(true);
    edtCurrentRecordValue_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtCurrentRecordValue_->installEventFilter(this);
    auto* navigator = new QHBoxLayout;
    auto nav = [&](const char* name, QStyle::StandardPixmap icon,
                   const textbank::NamedText& hint, void (data::DataSet::*move)()) {
        QToolButton* b = tool(name, icon, text(hint));
        connect(b, &QToolButton::clicked, this, [this, move] {
            // The flag makes dataSetEvent refresh the value in place during the move; otherwise
            // its Scrolled branch would bring the view back to the search field. After the move
            // the outcome of the last search no longer applies, so all three directions become
            // available again.
            navigatorAction_ = true;
            (dataSet_->*move)();
            navigatorAction_ = false;
            found_ = false;
            lastDirection_ = 0;
            ShowRecordValue();
            UpdateActions();
        });
        navigator->addWidget(b);
    };
    nav("navFirst", QStyle::SP_MediaSkipBackward, textbank::rstrFindFirstRecord,
        &data::DataSet::first);
    nav("navPrior", QStyle::SP_MediaSeekBackward, textbank::rstrFindPrevious,
        &data::DataSet::prior);
    nav("navNext", QStyle::SP_MediaSeekForward, textbank::rstrFindNext, &data::DataSet::next);
    nav("navLast", QStyle::SP_MediaSkipForward, textbank::rstrFindLast, &data::DataSet::last);
    navigator->addStretch();
    navigator->addWidget(labRecNo_);
    auto* head = new QHBoxLayout;
    head->addWidget(spbtnL_);
    head->addWidget(stxtViewFieldCaption_, 1);
    head->addWidget(spbtnR_);
    head->addWidget(spbtnFixViewField_);
    head->addWidget(spbtnViewValue_);
    auto* resultLayout = new QVBoxLayout(result);
    resultLayout->addLayout(head);
    resultLayout->addWidget(edtCurrentRecordValue_, 1);
    resultLayout->addLayout(navigator);

    auto button = [&](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        // In a dialog push buttons are auto-default, and the focused one would take over Enter.
        // Here the default button stands for the last search direction, which RunFind sets and
        // eventFilter reads.
        b->setAutoDefault(false);
        return b;
    };
    btnFirst_ = button("btnFirst", text(textbank::rstrFindFirst), text(textbank::rstrFindRecord));
    btnPrior_ = button("btnPrior", text(textbank::rstrFindUp), text(textbank::rstrFindRecordUp));
    btnNext_ = button("btnNext", text(textbank::rstrFindDown), text(textbank::rstrFindRecordDown));
    btnNext_->setDefault(true);
    btnRcheckField_ = button("btnRcheckField", {}, text(textbank::rstrFindInvert));
    btnRcheckField_->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    btnClose_ = button("btnClose", text(textbank::rstrFindClose), text(textbank::rstrFindClose));
    btnFirst_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btnPrior_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    btnNext_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnFirst_, btnPrior_, btnNext_, btnRcheckField_}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClose_);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(settings);
    left->addWidget(fields);
    left->addWidget(values);
    top->addLayout(left);
    top->addWidget(result, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // The shortcuts enter RunFind directly and not through the buttons, so the enabled state set
    // by UpdateActions does not hold them back.
    auto shortcut = [this](QKeySequence keys, int direction) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this, direction] { RunFind(direction); });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), fdFirst);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), fdUp);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F3), fdUp);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), fdDown);
    shortcut(QKeySequence(Qt::Key_F3), fdDown);
    connect(btnFirst_, &QPushButton::clicked, this, [this] { RunFind(fdFirst); });
    connect(btnPrior_, &QPushButton::clicked, this, [this] { RunFind(fdUp); });
    connect(btnNext_, &QPushButton::clicked, this, [this] { RunFind(fdDown); });
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnRcheckField_, &QPushButton::clicked, this, [this] {
        data::Field* mark = dataSet_->findField(framework::kRCheckField);
        // Without a mark field or a record there is nothing to toggle. The value is changed
        // between edit and post, so the mark is stored at once, and the view is redrawn because it
        // may be showing that very field.
        if (!mark || dataSet_->isEmpty()) return;
        dataSet_->edit();
        framework::SetCheckFldValue(mark, !framework::GetCheckFldValue(mark));
        dataSet_->post();
        ShowRecordValue();
    });
    connect(cmbxTypeOfFinding_, &QComboBox::currentIndexChanged, this, [this](int type) {
        // True when the new kind can match records that the last search's kind could not. Going
        // from full match (0) to any part (2) gives 2 > 0, so a failed search may be tried again.
        // From 2 to 0 nothing new can turn up and the buttons keep their state. Inversion turns
        // the order round: more records fail a full match than fail a partial one.
        const bool narrower = (options_ & foInversion) ? type < lastType_ : type > lastType_;
        if (narrower) ResetSearchState();
        else ShowRecordValue();
    });
    const std::pair<QCheckBox*, unsigned> optionBoxes[] = {{chkfoInversion_, foInversion},
                                                           {chkfoFormatedValue_, foFormatedValue},
                                                           {chkfoCaseSensetive_, foCaseSensetive},
                                                           {chkfoTrimSpace_, foTrimSpace}};
    // The toggled signal also fires when code changes a box, so LoadSettings and ShowFieldInfo
    // reach options_ by the same way as the user.
    for (auto [check, bit] : optionBoxes)
        connect(check, &QCheckBox::toggled, this, [this, bit](bool on) { SetOption(bit, on); });
    // The searching_ flag marks text changes made by LoadHistory and RememberHistory, which must
    // not wipe the result of a search.
    connect(cmbbxFindingText_, &QComboBox::editTextChanged, this, [this] {
        if (!searching_) ResetSearchState();
    });
    // The new field's info comes before the view, because ShowFieldInfo may uncheck the
    // formatted-value box that FollowSearchField then reads. A fixed view stays on its own field.
    connect(cmbxFieldList_, &QComboBox::currentIndexChanged, this, [this] {
        ResetSearchState();
        ShowFieldInfo();
        if (!fixedView_) FollowSearchField();
    });
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setSingleShot(true);
    connect(blinkTimer_, &QTimer::timeout, this, [this] {
        if (!blinking_) return;
        // Each timeout flips the control. isHidden tells whether the control itself was hidden,
        // regardless of its parents, and the countdown runs on the showing half, so the sequence
        // ends with the control visible.
        if (blinking_->isHidden()) {
            blinking_->show();
            if (--blinksLeft_ > 0)
                blinkTimer_->start(145);
            else
                blinking_ = nullptr;
        } else {
            blinking_->hide();
            blinkTimer_->start(500);
        }
    });
    connect(spbtnL_, &QToolButton::clicked, this, [this] {
        StopBlinking();
        if (viewIndex_ > 0) --viewIndex_;
        ShowRecordValue();
        UpdateActions();
    });
    connect(spbtnR_, &QToolButton::clicked, this, [this] {
        StopBlinking();
        if (viewIndex_ < cmbxFieldList_->count() - 1) ++viewIndex_;
        ShowRecordValue();
        UpdateActions();
    });
    // Releasing the fixed view returns it to the search field at once, without waiting for the
    // next search or scroll.
    connect(spbtnFixViewField_, &QToolButton::toggled, this, [this](bool fixed) {
        fixedView_ = fixed;
        spbtnFixViewField_->setToolTip(fixed ? text(textbank::rstrFindmsgFVOSF)
                                             : text(textbank::rstrFindmsgVOFFF));
        if (!fixed) FollowSearchField();
    });
    // This listens to clicked and not toggled, because SetViewFormatted sets the button's checked
    // state itself and would otherwise call itself again.
    connect(spbtnViewValue_, &QToolButton::clicked, this,
            [this] { SetViewFormatted(!viewFormatted_); });

    // Loading comes after the connections, so that a stored check box that differs from its
    // initial state passes through SetOption.
    LoadHistory();
    // With language files in use the stored kind of match gives way to any part; the stored check
    // boxes are kept.
    if (useIni_) cmbxTypeOfFinding_->setCurrentIndex(fmAnyPart);
    // Below every index of the list, so without inversion the first change of kind counts as a new
    // search.
    lastType_ = -1;
    dataSet_->addObserver(this);
}

// The data set pointer is null if the set was destroyed first. The index written back is the
// field's number in the data set, not its place in the list, and is 0 when no search field can be
// found; FillFieldList reads it the same way on the next run.
TFFindForm::~TFFindForm() {
    if (dataSet_) dataSet_->removeObserver(this);
    if (fieldIndexRef_) {
        data::Field* field = searchField();
        *fieldIndexRef_ = field ? field->index() : 0;
    }
    SaveHistory();
}

QString TFFindForm::text(const textbank::NamedText& named) const {
    return texts_(named);
}

// The list shows labels, which can be repeated or extended, so the field's name travels as item
// data and is looked up afresh at each call. Null means that nothing is selected, the data set is
// gone or it has no such field.
data::Field* TFFindForm::searchField() const {
    const int i = cmbxFieldList_->currentIndex();
    if (i < 0 || !dataSet_) return nullptr;
    return dataSet_->findField(cmbxFieldList_->itemData(i).toString().toStdString());
}

// Missing ItemN keys are skipped. The edit line is set last because adding to an empty combo box
// selects its first item; without a LastItem key the line ends up empty.
void TFFindForm::LoadHistory() {
    const ini::IniFile file(historyFile());
    for (int i = 0; i < kHistorySize; ++i)
        if (auto item = file.value(kHistorySection, "Item" + std::to_string(i)))
            cmbbxFindingText_->addItem(qs(*item));
    if (auto s = file.value(kHistorySection, "Settings")) LoadSettings(qs(*s));
    searching_ = true;
    cmbbxFindingText_->setEditText(qs(file.readString(kHistorySection, "LastItem", "")));
    searching_ = false;
}

// This runs in the destructor, from which no exception may escape. Keys beyond the current number
// of items are deleted, or the tail of an older, longer list would come back at the next start.
void TFFindForm::SaveHistory() {
    try {
        ini::IniFile file(historyFile());
        file.writeString(kHistorySection, "LastItem", cmbbxFindingText_->currentText().toStdString());
        for (int i = 0; i < kHistorySize; ++i) {
            const std::string key = "Item" + std::to_string(i);
            if (i < cmbbxFindingText_->count())
                file.writeString(kHistorySection, key, cmbbxFindingText_->itemText(i).toStdString());
            else
                file.deleteKey(kHistorySection, key);
        }
        file.writeString(kHistorySection, "Settings", SettingsText().toStdString());
    } catch (const std::exception&) {
        // A configuration folder that cannot be written keeps no history; the search is done.
    }
}

// For example 2;0;1;0;0 means the third kind of match with only the formatted value checked. The
// order of the boxes must stay the same as in LoadSettings.
QString TFFindForm::SettingsText() const {
    QStringList parts{QString::number(cmbxTypeOfFinding_->currentIndex())};
    for (QCheckBox* c : {chkfoInversion_, chkfoFormatedValue_, chkfoCaseSensetive_, chkfoTrimSpace_})
        parts << (c->isChecked() ? "1" : "0");
    return parts.join(';');
}

// Accepts incomplete or odd text: a kind outside the list is ignored, and boxes without a part
// keep their state. With 7;0;1 the kind stays as it was, inversion is unchecked, formatted value
// is checked and the last two boxes are left alone.
void TFFindForm::LoadSettings(const QString& settings) {
    const QStringList parts = settings.split(';');
    bool ok = false;
    const int type = parts.value(0).toInt(&ok);
    if (ok && type >= 0 && type < cmbxTypeOfFinding_->count()) cmbxTypeOfFinding_->setCurrentIndex(type);
    QCheckBox* boxes[] = {chkfoInversion_, chkfoFormatedValue_, chkfoCaseSensetive_, chkfoTrimSpace_};
    for (int i = 1; i < parts.size() && i <= 4; ++i) boxes[i - 1]->setChecked(parts[i] == "1");
}

// In tag mode 1 the tag alone decides, whatever the visibility or label. Otherwise a field needs a
// label that is not blank and a type other than Bytes, and a hidden field must also have a label
// with at least one byte outside ASCII.
bool TFFindForm::IsFieldOffered(const data::Field& field) const {
    if (tagMode_ == 1) return FieldTagAllows(field.tag(), 3);
    const std::string& label = field.displayLabel();
    if (!field.visible()) {
        // The cast matters where char is signed: the byte 0xD0 would compare as -48 there, while
        // as unsigned it is 208 and passes the test.
        const bool cyrillic =
            std::any_of(label.begin(), label.end(), [](char c) { return (unsigned char)c >= 128; });
        if (!cyrillic) return false;
    }
    return !core::trim(label).empty() && field.type() != data::FieldType::Bytes;
}

void TFFindForm::FillFieldList() {
    // Clearing and filling would fire currentIndexChanged on a half-built list. With the signal
    // blocked, the last lines of this method do by hand what its handler would have done.
    const QSignalBlocker quiet(cmbxFieldList_);
    cmbxFieldList_->clear();
    for (int i = 0; i < dataSet_->fieldCount(); ++i) {
        const data::Field& f = dataSet_->field(i);
        if (!IsFieldOffered(f)) continue;
        const QString label = qs(f.displayLabel());
        // A label already in the list gets the field name added to both entries. If fields A1 and
        // A2 are both labelled Name, the second becomes Name (A2) and the first is renamed to Name
        // (A1).
        const int same = cmbxFieldList_->findText(label, Qt::MatchExactly);
        QString entry = label;
        if (same >= 0) {
            entry = label + " (" + qs(f.name()) + ")";
            cmbxFieldList_->setItemText(
                same, label + " (" + cmbxFieldList_->itemData(same).toString() + ")");
        }
        cmbxFieldList_->addItem(entry, qs(f.name()));
    }
    if (cmbxFieldList_->count() == 0) {
        viewIndex_ = -1;
        return;
    }
    // The caller's index counts all fields of the data set, the list just the offered ones, so it
    // is translated through the field name. If field 0 is not offered, field 2 can stand at place
    // 1. An index out of range, or of a field not offered, falls back to the first entry.
    int start = 0;
    if (fieldIndexRef_ && *fieldIndexRef_ >= 0 && *fieldIndexRef_ < dataSet_->fieldCount()) {
        const int at = cmbxFieldList_->findData(qs(dataSet_->field(*fieldIndexRef_).name()));
        if (at >= 0) start = at;
    }
    cmbxFieldList_->setCurrentIndex(start);
    viewIndex_ = start;
    ShowFieldInfo();
    FollowSearchField();
}

void TFFindForm::ShowFieldInfo() {
    data::Field* f = searchField();
    if (!f) return;
    using data::FieldType;
    const textbank::NamedText* type = nullptr;
    switch (f->type()) {
        case FieldType::String: type = &textbank::rstrFindText; break;
        case FieldType::Currency: type = &textbank::rstrFindCurrency; break;
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float: type = &textbank::rstrFindNumber; break;
        case FieldType::DateTime: type = &textbank::rstrFindDateTime; break;
        case FieldType::Boolean: type = &textbank::rstrFindBool; break;
        case FieldType::Bytes: break;
    }
    const QString kind = text(f->isCalculated() ? textbank::rstrFindCalculated
                                                : textbank::rstrFindPhysical);
    const bool formatted = HasDisplayFormat(*f);
    const auto panels = StatusBar1_->findChildren<QLabel*>();
    panels.value(0)->setText(text(textbank::rstrFindFld) + " " + kind);
    panels.value(1)->setText(text(textbank::rstrFindData) + " " + (type ? text(*type) : QString()));
    panels.value(2)->setText(formatted ? text(textbank::rstrFindFormVal)
                                       : text(textbank::rstrFindKeepVal));
    // A field without a display format has no formatted value to search, so the box is switched
    // off and unchecked. Unchecking goes through SetOption, which also turns the view to the plain
    // value. Choosing a field with a format later enables the box but does not check it again.
    chkfoFormatedValue_->setEnabled(formatted);
    if (!formatted) chkfoFormatedValue_->setChecked(false);
}

void TFFindForm::SetOption(unsigned bit, bool value) {
    // An unchanged bit ends here, so showEvent can pass all the boxes through without resetting
    // the search.
    if (bool(options_ & bit) == value) return;
    options_ = value ? (options_ | bit) : (options_ & ~bit);
    if (bit == foFormatedValue) {
        SetViewFormatted(value);
        data::Field* f = searchField();
        // For a field without a display format this option makes no difference to the search, so
        // the last result stands.
        if (f && HasDisplayFormat(*f)) ResetSearchState();
        return;
    }
    if (bit == foInversion) {
        QPalette p = chkfoInversion_->palette();
        p.setColor(QPalette::WindowText, value ? palette().color(QPalette::Highlight)
                                               : palette().color(QPalette::WindowText));
        chkfoInversion_->setPalette(p);
    }
    ResetSearchState();
}

// Called when the question itself has changed: an earlier miss says nothing about the new one, and
// UpdateActions enables all three directions again.
void TFFindForm::ResetSearchState() {
    found_ = false;
    lastDirection_ = 0;
    ShowRecordValue();
    UpdateActions();
}

void TFFindForm::FollowSearchField() {
    viewIndex_ = cmbxFieldList_->currentIndex();
    viewFormatted_ = chkfoFormatedValue_->isChecked();
    ShowRecordValue();
    UpdateActions();
}

// Changes the display alone. A search goes by the foFormatedValue bit in options_, so the user can
// look at the other form of a value without altering the search.
void TFFindForm::SetViewFormatted(bool formatted) {
    viewFormatted_ = formatted;
    spbtnViewValue_->setChecked(!formatted);
    spbtnViewValue_->setToolTip(formatted ? text(textbank::rstrFindmsgVFV)
                                          : text(textbank::rstrFindmsgVKV));
    ShowRecordValue();
}

// Takes one snapshot of the controls, so RunFind works with the same field, text, kind and options
// from start to end. The field may be null, which callers have to check.
FindRequest TFFindForm::request() const {
    return {searchField(), cmbbxFindingText_->currentText().toStdString(),
            cmbxTypeOfFinding_->currentIndex(), options_};
}

// Redraws the value of the viewed field and marks the match in it. Normally the match is red on
// plain text; with inversion the whole text is red and the match plain. Marking needs the search
// field to be on view and a typed text that converts to a search value.
void TFFindForm::ShowRecordValue() {
    // Until showEvent fills the list its count is 0, so calls set off by the stored settings
    // during construction end here.
    if (viewIndex_ < 0 || viewIndex_ >= cmbxFieldList_->count() || !dataSet_->active()) return;
    data::Field* field =
        dataSet_->findField(cmbxFieldList_->itemData(viewIndex_).toString().toStdString());
    if (!field) return;
    const std::string shown = viewFormatted_ ? field->displayText() : field->asString();
    edtCurrentRecordValue_->setPlainText(qs(shown));
    labRecNo_->setText(text(textbank::rstrFindfmtRecNum) + " " + QString::number(dataSet_->recNo()));
    stxtViewFieldCaption_->setText(" " + cmbxFieldList_->itemText(viewIndex_));
    spbtnViewValue_->setVisible(HasDisplayFormat(*field));
    const bool isSearchField = field == searchField();
    stxtViewFieldCaption_->setEnabled(isSearchField);
    const bool inverted = options_ & foInversion;
    QTextCharFormat red;
    red.setForeground(Qt::red);
    QTextCursor all(edtCurrentRecordValue_->document());
    all.select(QTextCursor::Document);
    if (inverted) all.setCharFormat(red);
    if (!isSearchField) return;
    const FindRequest r = request();
    const auto value = BuildSearchValue(r);
    if (!value) return;
    const std::string search =
        NormaliseText(value->toString(dataSet_->formatSettings()), r.options);
    const std::string normalised = NormaliseText(shown, r.options);
    int offset = MatchOffset(normalised, search, r.match);
    if (offset < 0 || search.empty()) return;
    // The match was found in the normalised text, but the editor shows the original, so the start
    // of the one inside the other is added. If two leading blanks were trimmed from "  Ivan
    // Petrov", PET lies at 5 in IVAN PETROV; that text starts at 2 in the raw one, giving 7.
    // Upper-casing the raw text lets the two be compared when case is ignored.
    const std::string raw = (r.options & foCaseSensetive) ? shown : core::upperCase(shown);
    const auto inner = raw.find(normalised);
    if (inner != std::string::npos) offset += int(inner);
    // Offsets are in bytes of UTF-8; the editor counts characters.
    const int from = qs(raw.substr(0, offset)).size();
    // The length is converted like the start: four Cyrillic letters are 8 bytes but 4 positions in
    // the editor.
    const int length = qs(search).size();
    QTextCursor match(edtCurrentRecordValue_->document());
    match.setPosition(from);
    match.setPosition(from + length, QTextCursor::KeepAnchor);
    QTextCharFormat plain;
    plain.setForeground(palette().color(QPalette::Text));
    match.setCharFormat(inverted ? plain : red);
}

void TFFindForm::UpdateActions() {
    const bool field = searchField() != nullptr;
    // After a hit or a reset all directions are open. After a miss the way just tried is closed: a
    // failed fdDown disables Next and leaves First and Prior, while a failed fdFirst disables all
    // three until something changes.
    const bool free = found_ || lastDirection_ == 0;
    btnFirst_->setEnabled(field && (free || lastDirection_ != fdFirst));
    btnNext_->setEnabled(field && (free || (lastDirection_ != fdFirst && lastDirection_ != fdDown)));
    btnPrior_->setEnabled(field && (free || (lastDirection_ != fdFirst && lastDirection_ != fdUp)));
    spbtnL_->setEnabled(viewIndex_ > 0);
    spbtnR_->setEnabled(viewIndex_ >= 0 && viewIndex_ < cmbxFieldList_->count() - 1);
}

// Moves the typed text to the top without leaving a second copy: c typed over the list a, b, c
// gives c, a, b. Case counts as a difference. Removing and inserting items disturbs the edit line,
// so the text is put back at the end, and searching_ keeps these changes from resetting the
// search.
void TFFindForm::RememberHistory() {
    const QString typed = cmbbxFindingText_->currentText();
    searching_ = true;
    const int at = cmbbxFindingText_->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) cmbbxFindingText_->removeItem(at);
    cmbbxFindingText_->insertItem(0, typed);
    while (cmbbxFindingText_->count() > kHistorySize)
        cmbbxFindingText_->removeItem(cmbbxFindingText_->count() - 1);
    cmbbxFindingText_->setCurrentIndex(0);
    cmbbxFindingText_->setEditText(typed);
    searching_ = false;
}

void TFFindForm::RunFind(int direction) {
    // The default button follows the direction, so that Enter repeats the last kind of search,
    // including one started by a shortcut.
    for (QPushButton* b : {btnFirst_, btnPrior_, btnNext_}) b->setDefault(false);
    (direction == fdFirst ? btnFirst_ : direction == fdUp ? btnPrior_ : btnNext_)->setDefault(true);
    const FindRequest r = request();
    if (!r.field) return;
    const auto value = BuildSearchValue(r);
    // A text that does not convert to a value for this field gives a beep; the last result, the
    // position and the history stay as they were.
    if (!value) {
        core::MessageService::current()->beep();
        return;
    }
    found_ = false;
    lastDirection_ = direction;
    const int startRecNo = dataSet_->recNo();
    // The destructor runs on each way out from here on, an exception included, so the history and
    // lastType_ are updated after a hit and a miss alike. It comes last, after the message of a
    // miss has been closed.
    struct Finish {
        TFFindForm* form;
        int type;
        ~Finish() {
            form->RememberHistory();
            form->lastType_ = type;
        }
    } finish{this, r.match};
    {
        // The guard has its own block so that it ends before the result is shown or a message
        // opens.
        data::ControlsDisabled quiet(*dataSet_);
        found_ = RunSearch(r, direction, *value, [this] {
            ShowMsgKind(text(textbank::rstrFindDirectedNotEnable), 0, windowTitle(), {});
        });
    }
    if (found_) {
        // A fixed view keeps its field and takes over just the formatted choice. Otherwise the
        // view moves to the search field, so the two indexes can differ below in the fixed case
        // alone.
        if (fixedView_) {
            viewFormatted_ = chkfoFormatedValue_->isChecked();
            ShowRecordValue();
        } else {
            FollowSearchField();
        }
        // The view keeps another field: the arrow towards the search field draws the eye.
        const int searchIndex = cmbxFieldList_->currentIndex();
        if (viewIndex_ >= 0 && viewIndex_ != searchIndex)
            BlinkControl(searchIndex > viewIndex_ ? spbtnR_ : spbtnL_, 4);
    } else {
        // A miss must not leave the user on another record. A starting number of 0 or less names
        // no record to return to.
        if (startRecNo > 0 && dataSet_->recNo() != startRecNo) dataSet_->setRecNo(startRecNo);
        ShowRecordValue();
        // The buttons are brought up to date before the message opens, so they already show the
        // miss behind it.
        UpdateActions();
        ReportNotFound(*value);
    }
    UpdateActions();
}

// Hides the control count times, 500 ms each, with 145 ms visible in between: a count of 4 takes 4
// * 500 + 3 * 145 = 2435 ms. An earlier blink is stopped first, or its control could remain
// hidden.
void TFFindForm::BlinkControl(QWidget* control, int count) {
    StopBlinking();
    if (!control || count <= 0) return;
    blinking_ = control;
    blinksLeft_ = count;
    control->hide();
    blinkTimer_->start(500);
}

// Showing the control matters, as the timer may be stopped in the hidden half. The call does no
// harm when nothing blinks.
void TFFindForm::StopBlinking() {
    blinkTimer_->stop();
    if (blinking_) blinking_->show();
    blinking_ = nullptr;
    blinksLeft_ = 0;
}

QString TFFindForm::NotFoundText() const {
    static const textbank::NamedText* formats[] = {&textbank::rstrFindfmtmsgFC,
                                                    &textbank::rstrFindfmtmsgWFNF,
                                                    &textbank::rstrFindfmtmsgWAPFNF};
    const QString word = text((options_ & foInversion) ? textbank::rstrFindmsgNCoinc
                                                       : textbank::rstrFindmsgCoinc);
    // The index is clamped because an empty selection is -1. The first letter is raised after the
    // word is put in, which also covers a pattern that begins with %s.
    QString f = text(*formats[std::clamp(cmbxTypeOfFinding_->currentIndex(), 0, 2)]);
    const QString s = f.replace("%s", word);
    return qs(core::upperFirst(s.toStdString()));
}

// Needs a search field, which RunFind has checked before. The message quotes the converted value,
// not the typed text, so the user sees how the entry was understood.
void TFFindForm::ReportNotFound(const core::Variant& value) {
    core::MessageService::current()->beep();
    const data::Field* field = searchField();
    const QString header = "<" + qs(field->displayLabel()) + ">";
    const QString body =
        NotFoundText() + "\r\n      <" + qs(value.toString(dataSet_->formatSettings())) + ">      ";
    ShowMsgKind(body, 2, text(textbank::rstrFindRecNotFound), header);
}

void TFFindForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list is built at show time and again at each later show, so it reflects the fields the
    // data set has at that moment.
    FillFieldList();
    data::Field* mark = dataSet_->findField(framework::kRCheckField);
    btnRcheckField_->setVisible(mark && mark->visible());
    labRecNo_->setVisible(true);
    SetViewFormatted(true);
    SetViewFormatted(chkfoFormatedValue_->isChecked());
    // The boxes are copied into options_ once more, because a box fires no signal when its stored
    // state equals its initial one, and the formatted-value box was checked before its signal was
    // connected.
    SetOption(foInversion, chkfoInversion_->isChecked());
    // An inversion carried over from the last session is easy to overlook, and the two blinks
    // point to it.
    if (options_ & foInversion) BlinkControl(chkfoInversion_, 2);
    SetOption(foFormatedValue, chkfoFormatedValue_->isChecked());
    SetOption(foCaseSensetive, chkfoCaseSensetive_->isChecked());
    SetOption(foTrimSpace, chkfoTrimSpace_->isChecked());
    cmbbxFindingText_->setFocus();
    UpdateActions();
    // With no field to search the window closes again. The queued call lets this show event finish
    // before the message opens and reject hides the dialog.
    if (cmbxFieldList_->count() == 0) {
        QMetaObject::invokeMethod(this, [this] {
            ShowMsgKind(text(textbank::rstrFindNFFS), 1, windowTitle(), {});
            reject();
        }, Qt::QueuedConnection);
    }
}

bool TFFindForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtCurrentRecordValue_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the read-only value box starts the default search. The key is consumed even if
        // that button is disabled, in which case click does nothing.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (QPushButton* b : {btnFirst_, btnPrior_, btnNext_})
                if (b->isDefault()) {
                    b->click();
                    break;
                }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFFindForm::dataSetEvent(data::DataSet& dataSet, data::DataEvent event) {
    // The pointer is cleared before reject, so that neither the destructor nor searchField touches
    // the dying data set.
    if (event == data::DataEvent::Destroyed) {
        dataSet.removeObserver(this);
        dataSet_ = nullptr;
        reject();
        return;
    }
    if (event != data::DataEvent::Scrolled || searching_) return;
    // While the view is fixed or the form's own navigator moves, the viewed field stays; a scroll
    // from elsewhere brings the view back to the search field.
    if (fixedView_ || navigatorAction_) ShowRecordValue();
    else FollowSearchField();
}

// Opens the search window for a data set, or explains in a message why it cannot. In the modal
// case the caller's fieldIndex has been updated by the time this returns; in the non-modal case
// that happens when the window closes.
void FindByDBGridRun(data::DataSet* dataSet, const QString& caption, int* fieldIndex, int tagMode,
                     bool useIni, int langId, bool nonModal) {
    if (!dataSet || !dataSet->active()) {
        // With the language files these are the shared table's texts as the last dialog left
        // them: this window has not read its file yet.
        const QString msg = !dataSet
                                ? sharedText("rstrMsgNDS", textbank::rstrFindMsgNDS, useIni)
                                : sharedText("rstrMsgDSNO", textbank::rstrFindMsgDSNO, useIni) +
                                      " (" + qs(dataSet->name()) + ".Active = False)!";
        core::MessageService::current()->showMessage(
            {msg.toStdString(),
             sharedText("rstrMsgFDBG", textbank::rstrFindMsgFDBG, useIni).toStdString(),
             core::MessageIcon::Warning});
        return;
    }
    auto* form = new TFFindForm(*dataSet, tagMode, useIni, langId, fieldIndex);
    form->setWindowTitle(form->text(textbank::rstrSearch) + ": " + caption);
    if (nonModal) {
        // Nobody holds the pointer after the return, so the form frees itself on closing. The
        // window flag is set before show, since changing it on a visible window would hide it.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setWindowFlag(Qt::WindowStaysOnTopHint);
        form->show();
        return;
    }
    form->exec();
    // The destructor writes the chosen field back and saves the history, so the form has to be
    // deleted before the caller goes on.
    delete form;
}

}  // namespace dialogkit
