/*
 * Lets the user put together an SQL filter for a query data set and reruns the query with it. The
 * constructor lays out controls for every offered field; model() and setModel() carry values
 * between those controls and a FilterModel, while BuildFilterText and ReadFilterText carry them
 * between the FilterModel and SQL text. A field's position in offered_ ties it all together: it
 * numbers the widgets' object names and indexes FilterModel::fields, so naming and lookup must
 * change together. The first showing fills the controls from the query's present filter. Apply()
 * sets the new filter and reopens the data set, or puts the old filter back when that throws.
 * FilterByDBGridRun() is the entry that checks the data set and runs the form modally.
 */
#include "dialogkit/TFilterForm.h"
#include "framework/RowMarks.h"
#include "textbank/QtText.h"

#include "framework/QueryDataSet.h"
#include "framework/UiAction.h"

#include "core/CommonFunctions.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/InterfaceTexts.h"
#include "widgets/HelpFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dialogkit {
namespace {

Q_LOGGING_CATEGORY(lcFilter, framework::kActionLogCategory)

constexpr const char* kFieldProperty = "filterField";
// Both properties sit on the field captions. eventFilter() knows a clickable caption by
// kFieldProperty being present and inserts what kExpressionProperty holds, so a new kind of row
// has to set both.
constexpr const char* kExpressionProperty = "filterExpression";

// Pairs each text of this form with the key it is looked up by. The sharedText() calls further
// down spell some of these keys again as literals, so a key renamed here has to be renamed there
// too.
const KeyedText kFilterTexts[] = {
    {"rstrFilterForm", &textbank::rstrFiltration},
    {"rstrFltFrmLab1", &textbank::rstrFltRowLimit},
    {"rstrFltFrmLab1Hnt", &textbank::rstrFltRowLimitHint},
    {"rstrFltFrmCmbxI", &textbank::rstrAll},
    {"rstrFltFrmCmbxT", &textbank::rstrAll, true},
    {"rstrFltFrmN1", &textbank::rstrFltGrpArithmetic},
    {"rstrFltFrmN3", &textbank::rstrFltGrpLogical},
    {"rstrFltFrmN2", &textbank::rstrFltGrpComparison},
    {"rstrFltFrmN4", &textbank::rstrFltGrpString},
    {"rstrFltFrmN20", &textbank::rstrFltGrpOther},
    {"rstrFltFrmN43", &textbank::rstrFltGrpDates},
    {"rstrFltFrmN44", &textbank::rstrFltGrpConversions},
    {"rstrFltFrmN42", &textbank::rstrFltGrpCharacter},
    {"rstrFltFrmN41", &textbank::rstrFltGrpNumeric},
    {"rstrFltFrmSpdBttn1", &textbank::rstrFltAnd},
    {"rstrFltFrmSpdBttn1Hnt", &textbank::rstrFltAndHint},
    {"rstrFltFrmSpdBttn2", &textbank::rstrFltOr},
    {"rstrFltFrmSpdBttn2Hnt", &textbank::rstrFltOrHint},
    {"rstrFltFrmRxSpdBttn1", &textbank::rstrFltOperators},
    {"rstrFltFrmRxSpdBttn1Hnt", &textbank::rstrFltOperatorsHint},
    {"rstrFltFrmRxSpdBttn2", &textbank::rstrFltFunctions},
    {"rstrFltFrmRxSpdBttn2Hnt", &textbank::rstrFltFunctionsHint},
    {"rstrFltFrmLab2", &textbank::rstrFltManual},
    {"rstrFltFrmBitBtn3", &textbank::rstrFltReset},
    {"rstrFltFrmBitBtn2", &textbank::rstr_to_Cancel},
    {"rstrFltFrmOkBtn", &textbank::rstr_to_Apply},
    {"rstrShowBeforeRun", &textbank::rstrShowBeforeRun},
    {"rstrMsgNDS", &textbank::rstr_msg_NotSetDataSet, true},
    {"rstrMsgDSNO", &textbank::rstr_msg_DataSetNotOpen, true},
    {"rstrmsgFI", &textbank::rstr_msg_FilterImpossible, true},
    {"rstrmsgFDBG", &textbank::rstr_msg_FilterDBGrid, true},
    {"rstrFiltr", &textbank::rstrFiltration, true},
    {"rstrBVOF", &textbank::rstr_BadValueOfFilter, true},
    {"rstrAddToTxtFilter", &textbank::rstrAddToTxtFilter, true},
    {"rstrSubtraction", &textbank::rstrSubtraction},
    {"rstrDivision", &textbank::rstrDivision},
    {"rstrAddition", &textbank::rstrAddition},
    {"rstrAugmentation", &textbank::rstrAugmentation},
    {"rstrExponentiation", &textbank::rstrExponentiation},
    {"rstrLogicalAND", &textbank::rstrLogicalAND},
    {"rstrLogicalOR", &textbank::rstrLogicalOR},
    {"rstrLogicalNot", &textbank::rstrLogicalNot},
    {"rstrBigger", &textbank::rstrBigger},
    {"rstrSmaller", &textbank::rstrSmaller},
    {"rstrNE", &textbank::rstrNE},
    {"rstrSOrE", &textbank::rstrSOrE},
    {"rstrBOrE", &textbank::rstrBOrE},
    {"rstrConcatenation", &textbank::rstrConcatenation},
    {"rstrBetweenexp1andexp21", &textbank::rstrBetweenexp1andexp21},
    {"rstrInexp1exp21", &textbank::rstrInexp1exp21},
    {"rstrLIKEexp1", &textbank::rstrLIKEexp1},
    {"rstrLIKEexp1ESCAPEexp21", &textbank::rstrLIKEexp1ESCAPEexp21},
    {"rstrIsnull1", &textbank::rstrIsnull1},
    {"rstrAddMonth2", &textbank::rstrAddMonth2},
    {"rstrLASTDAY2", &textbank::rstrLASTDAY2},
    {"rstrMONTHSBETWEEN2", &textbank::rstrMONTHSBETWEEN2},
    {"rstrNEXTDAY2", &textbank::rstrNEXTDAY2},
    {"rstrROUND4", &textbank::rstrROUND4},
    {"rstrSYSDATE2", &textbank::rstrSYSDATE2},
    {"rstrRUNC4", &textbank::rstrRUNC4},
    {"rstrOCHAR2", &textbank::rstrOCHAR2},
    {"rstrOCHAR1", &textbank::rstrOCHAR1},
    {"rstrODATE2", &textbank::rstrODATE2},
    {"rstrONUMBER2", &textbank::rstrONUMBER2},
    {"rstrCONCAT2", &textbank::rstrCONCAT2},
    {"rstrLOWER2", &textbank::rstrLOWER2},
    {"rstrLTRIM2", &textbank::rstrLTRIM2},
    {"rstrREPLACE2", &textbank::rstrREPLACE2},
    {"rstrRTRIM2", &textbank::rstrRTRIM2},
    {"rstrSUBSTR2", &textbank::rstrSUBSTR2},
    {"rstrUPPER2", &textbank::rstrUPPER2},
    {"rstrLENGTH2", &textbank::rstrLENGTH2},
    {"rstrABS2", &textbank::rstrABS2},
    {"rstrCEIL2", &textbank::rstrCEIL2},
    {"rstrEXP2", &textbank::rstrEXP2},
    {"rstrLN2", &textbank::rstrLN2},
    {"rstrFLOOR2", &textbank::rstrFLOOR2},
    {"rstrLOG2", &textbank::rstrLOG2},
    {"rstrMOD2", &textbank::rstrMOD2},
    {"rstrPOWER2", &textbank::rstrPOWER2},
    {"rstrROUND3", &textbank::rstrROUND3},
    {"rstrSQRT2", &textbank::rstrSQRT2},
    {"rstrRUNC3", &textbank::rstrRUNC3},
    {"rstrNVL1", &textbank::rstrNVL1},
    {"rstrUSER1", &textbank::rstrUSER1},
    {"rstrUSERNV1", &textbank::rstrUSERNV1},
};

// The items of the operator and function menus: the text each inserts, blanks included, and
// its hint.
struct MenuItem {
    // Also the entry's label in the menu. The blanks around it keep an inserted piece apart from
    // the text beside it in the manual box.
    const char* caption;
    const textbank::NamedText* hint;
};
// One submenu. Captions and hints are held as pointers to named texts, not as finished strings, so
// each form resolves them with its own language settings.
struct MenuGroup {
    const textbank::NamedText* caption;
    std::vector<MenuItem> items;
};

const std::vector<MenuGroup>& operatorGroups() {
    using namespace textbank;
    // Built on the first call and shared by all forms afterwards; this works because nothing in it
    // depends on a form's language.
    static const std::vector<MenuGroup> groups = {
        {&rstrFltGrpArithmetic,
         {{" - ", &rstrSubtraction},
          {" / ", &rstrDivision},
          {" + ", &rstrAddition},
          {" * ", &rstrAugmentation},
          {" ** ", &rstrExponentiation}}},
        {&rstrFltGrpLogical,
         {{" AND  ", &rstrLogicalAND}, {" OR ", &rstrLogicalOR}, {" NOT ", &rstrLogicalNot}}},
        {&rstrFltGrpComparison,
         {{" > ", &rstrBigger},
          {" < ", &rstrSmaller},
          {" <> ", &rstrNE},
          {" <= ", &rstrSOrE},
          {" >= ", &rstrBOrE}}},
        {&rstrFltGrpString, {{" || ", &rstrConcatenation}}},
        {&rstrFltGrpOther,
         {{" between exp1 and exp2 ", &rstrBetweenexp1andexp21},
          {" in (exp1,exp2) ", &rstrInexp1exp21},
          {" LIKE '%exp%' ", &rstrLIKEexp1},
          {" LIKE '%exp1%' ESCAPE '%exp2%' ", &rstrLIKEexp1ESCAPEexp21},
          {" is null ", &rstrIsnull1}}},
    };
    return groups;
}

const std::vector<MenuGroup>& functionGroups() {
    using namespace textbank;
    static const std::vector<MenuGroup> groups = {
        {&rstrFltGrpDates,
         {{" ADD_MONTHS(d,n) ", &rstrAddMonth2},
          {" LAST_DAY(d) ", &rstrLASTDAY2},
          {" MONTHS_BETWEEN(d1, d2) ", &rstrMONTHSBETWEEN2},
          {" NEXT_DAY(d, char) ", &rstrNEXTDAY2},
          {" ROUND(d[,fmt]) ", &rstrROUND4},
          {" SYSDATE ", &rstrSYSDATE2},
          {" TRUNC(d,[fmt]) ", &rstrRUNC4}}},
        {&rstrFltGrpConversions,
         {{" TO_CHAR(d [, fmt [, 'nlsparams'] ]) ", &rstrOCHAR2},
          {" TO_CHAR(n [, fmt [, 'nlsparams'] ]) ", &rstrOCHAR1},
          {" TO_DATE(char [, fmt [, 'nlsparams'] ]) ", &rstrODATE2},
          {" TO_NUMBER(char [,fmt [, 'nlsparams'] ]) ", &rstrONUMBER2}}},
        {&rstrFltGrpCharacter,
         {{" CONCAT(char1,char2) ", &rstrCONCAT2},
          {" LOWER(char) ", &rstrLOWER2},
          {" LTRIM(char [,set]) ", &rstrLTRIM2},
          {" REPLACE(char,search_string[,replacement_string]) ", &rstrREPLACE2},
          {" RTRIM(char [,set]) ", &rstrRTRIM2},
          {" SUBSTR(char, m [,n]) ", &rstrSUBSTR2},
          {" UPPER(char) ", &rstrUPPER2},
          {" LENGTH(char) ", &rstrLENGTH2}}},
        {&rstrFltGrpNumeric,
         {{" ABS(n) ", &rstrABS2},
          {" CEIL(n) ", &rstrCEIL2},
          {" EXP(n) ", &rstrEXP2},
          {" LN(n) ", &rstrLN2},
          {"  FLOOR(n)  ", &rstrFLOOR2},
          {" LOG(m,n) ", &rstrLOG2},
          {" MOD(m,n) ", &rstrMOD2},
          {" POWER(m,n) ", &rstrPOWER2},
          {" ROUND(n[,m]) ", &rstrROUND3},
          {" SQRT(n) ", &rstrSQRT2},
          {" TRUNC(n[,m]) ", &rstrRUNC3}}},
        {&rstrFltGrpOther,
         {{" NVL(expr1, expr2) ", &rstrNVL1},
          {" USER ", &rstrUSER1},
          {" USERENV(option) ", &rstrUSERNV1}}},
    };
    return groups;
}

// An empty entry of kFilterOperators is skipped, so an empty string is not an operator here.
// OperatorChange() relies on that and tests for emptiness separately.
bool isOperator(const QString& s) {
    for (const char* op : kFilterOperators)
        if (*op && s == op) return true;
    return false;
}

using textbank::qs;
// The result is UTF-8, which is how toStdString() encodes.
std::string s(const QString& q) {
    return q.toStdString();
}

// Locks the box by making it read-only instead of disabling it: its text can still be selected,
// and setText() from code still works, which setModel() uses to fill a box before unlocking it.
// The button colour as background is what shows the user that the box is locked.
void setValueEnabled(QLineEdit* value, bool on) {
    value->setReadOnly(!on);
    QPalette palette = value->palette();
    palette.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::Base)
                                        : QApplication::palette().color(QPalette::Button));
    value->setPalette(palette);
}

}  // namespace

// Creates the fixed parts first and fills them last: buildMenus() needs both popup menus, and
// FillFieldList() needs rows_ and ScrollBox1_ to exist. The query's current filter is not read
// here but in showEvent().
TFilterForm::TFilterForm(framework::QueryDataSet& dataSet, int tagMode, bool useIni, int langId)
    : dataSet_(&dataSet), tagMode_(tagMode), texts_(kFilterTexts, useIni, langId) {
    widgets::setHelp(this, "Dialogkit.hlp", "4");
    setObjectName("TFilterForm");
    setWindowTitle(text(textbank::rstrFiltration));

    auto* top = new QWidget(this);
    top->setObjectName("Panel4");
    auto* topRow = new QHBoxLayout(top);
    auto* limitLabel = new QLabel(text(textbank::rstrFltRowLimit), top);
    limitLabel->setObjectName("MyLabel1");
    limitLabel->setToolTip(text(textbank::rstrFltRowLimitHint));
    MyComboBox1_ = new QComboBox(top);
    MyComboBox1_->setObjectName("MyComboBox1");
    MyComboBox1_->setEditable(true);
    // The first entry is the same allText() that is handed to BuildFilterText and ReadFilterText,
    // so the word in the box and the word they are given agree in whatever language is in use.
    MyComboBox1_->addItems({allText(), "10", "50", "100"});
    MyComboBox1_->setCurrentIndex(0);
    limitLabel->setBuddy(MyComboBox1_);
    topRow->addWidget(limitLabel);
    topRow->addWidget(MyComboBox1_);
    topRow->addStretch();

    ScrollBox1_ = new QScrollArea(this);
    ScrollBox1_->setObjectName("ScrollBox1");
    // Created without a parent because setWidget() makes the scroll area its owner. It has no
    // layout: the rows are placed by coordinates, and the scroll area does not resize it, so
    // FillFieldList() must give it its size.
    rows_ = new QWidget;
    ScrollBox1_->setWidget(rows_);

    Panel5_ = new QWidget(this);
    Panel5_->setObjectName("Panel5");
    auto* panel5Row = new QHBoxLayout(Panel5_);
    chkShowBeforeRun_ = new QCheckBox(text(textbank::rstrShowBeforeRun), Panel5_);
    chkShowBeforeRun_->setObjectName("chkShowBeforeRun");
    panel5Row->addWidget(chkShowBeforeRun_);
    // Stays hidden unless offerShowAtStart() is called; showAtStart() can be asked either way.
    Panel5_->hide();

    auto* down = new QWidget(this);
    down->setObjectName("pnlDown");
    down->setMinimumHeight(150);
    auto* tools = new QHBoxLayout;
    auto toggle = [&](const char* name, const textbank::NamedText& caption,
                      const textbank::NamedText& hint) {
        auto* b = new QToolButton(down);
        b->setObjectName(name);
        b->setText(text(caption));
        b->setToolTip(text(hint));
        b->setCheckable(true);
        // Auto-exclusive buttons under one parent release each other, so exactly one of AND and OR
        // is down once the first is checked below. That is why model() needs to look at
        // SpeedButton2_ alone.
        b->setAutoExclusive(true);
        tools->addWidget(b);
        return b;
    };
    SpeedButton1_ = toggle("SpeedButton1", textbank::rstrFltAnd, textbank::rstrFltAndHint);
    SpeedButton2_ = toggle("SpeedButton2", textbank::rstrFltOr, textbank::rstrFltOrHint);
    SpeedButton1_->setChecked(true);
    PopupMenu1_ = new QMenu(this);
    PopupMenu1_->setObjectName("PopupMenu1");
    PopupMenu2_ = new QMenu(this);
    PopupMenu2_->setObjectName("PopupMenu2");
    auto menuButton = [&](const char* name, const textbank::NamedText& caption,
                          const textbank::NamedText& hint, QMenu* menu) {
        auto* b = new QToolButton(down);
        b->setObjectName(name);
        b->setText(text(caption));
        b->setToolTip(text(hint));
        b->setMenu(menu);
        // The button has no action of its own, so a press opens the menu at once.
        b->setPopupMode(QToolButton::InstantPopup);
        tools->addWidget(b);
    };
    menuButton("RxSpeedButton1", textbank::rstrFltOperators, textbank::rstrFltOperatorsHint,
               PopupMenu1_);
    menuButton("RxSpeedButton2", textbank::rstrFltFunctions, textbank::rstrFltFunctionsHint,
               PopupMenu2_);
    tools->addStretch();
    auto* manualLabel = new QLabel(text(textbank::rstrFltManual), down);
    manualLabel->setObjectName("MyLabel2");
    Memo1_ = new QPlainTextEdit(down);
    Memo1_->setObjectName("Memo1");
    manualLabel->setBuddy(Memo1_);
    BitBtn3_ = new QPushButton(text(textbank::rstrFltReset), down);
    BitBtn3_->setObjectName("BitBtn3");
    // Push buttons in a dialog are auto-default, so Enter would press this one while it has the
    // focus. With that off, Enter goes to the default button, Apply; the Cancel button is treated
    // the same way.
    BitBtn3_->setAutoDefault(false);
    OkBtn_ = new QPushButton(text(textbank::rstr_to_Apply), down);
    OkBtn_->setObjectName("OkBtn");
    OkBtn_->setDefault(true);
    BitBtn2_ = new QPushButton(text(textbank::rstr_to_Cancel), down);
    BitBtn2_->setObjectName("BitBtn2");
    BitBtn2_->setAutoDefault(false);
    connect(BitBtn3_, &QPushButton::clicked, this, [this] { Reset(); });
    connect(OkBtn_, &QPushButton::clicked, this, [this] { Apply(); });
    connect(BitBtn2_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3_);
    buttons->addStretch();
    buttons->addWidget(OkBtn_);
    buttons->addWidget(BitBtn2_);
    auto* downLayout = new QVBoxLayout(down);
    downLayout->addLayout(tools);
    downLayout->addWidget(manualLabel);
    downLayout->addWidget(Memo1_, 1);
    downLayout->addLayout(buttons);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName("Splitter1");
    splitter->addWidget(ScrollBox1_);
    splitter->addWidget(down);
    // Keeps the user from dragging either the field rows or the lower panel down to nothing.
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);

    StatusBar1_ = new QStatusBar(this);
    StatusBar1_->setObjectName("StatusBar1");
    StatusBar1_->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(splitter, 1);
    layout->addWidget(Panel5_);
    layout->addWidget(StatusBar1_);

    // These two come last, since they work on the widgets and menus made above.
    buildMenus();
    FillFieldList();
}

QString TFilterForm::allText() const {
    return text(textbank::rstrAll);
}

// Fills both popup menus from the static tables, one submenu for each group. Choosing an entry
// passes its caption, blanks included, to InsertText().
void TFilterForm::buildMenus() {
    auto fill = [this](QMenu* menu, const std::vector<MenuGroup>& groups) {
        for (const MenuGroup& g : groups) {
            QMenu* sub = menu->addMenu(text(*g.caption));
            for (const MenuItem& item : g.items) {
                QAction* action = sub->addAction(QString::fromUtf8(item.caption));
                const QString hint = text(*item.hint);
                action->setToolTip(hint);
                action->setStatusTip(hint);
                // A QDialog does not show its actions' status tips by itself as a QMainWindow
                // does, so the hint is sent to the status bar by hand. The lambda copies the hint
                // because the local is gone by the time it runs.
                connect(action, &QAction::hovered, this,
                        [this, hint] { StatusBar1_->showMessage(hint); });
                connect(action, &QAction::triggered, this,
                        [this, insert = QString::fromUtf8(item.caption)] { InsertText(insert); });
            }
        }
    };
    fill(PopupMenu1_, operatorGroups());
    fill(PopupMenu2_, functionGroups());
}

// Decides in two stages. A field with tag 0 must first pass the basic test; then, in tag mode 1,
// FieldTagAllows has the last word, and in other modes the field must be neither calculated nor
// the kRCheckField column, and be visible or have a caption HasHighChars accepts. For example, a
// visible field with tag 5 and a blank caption is offered in mode 0, while the same field with tag
// 0 is not.
bool TFilterForm::IsFieldOffered(const data::Field& field) const {
    if (field.tag() == 0) {
        const std::string& label = field.displayLabel();
        // A hidden field can still qualify when HasHighChars accepts its caption, but a blank
        // caption rules the field out at this stage.
        const bool qualifies =
            !core::trim(label).empty() && (field.visible() || core::HasHighChars(label)) &&
            !field.isCalculated() && !core::sameText(field.name(), framework::kRCheckField);
        if (!qualifies) return false;
    }
    if (tagMode_ == 1) return FieldTagAllows(field.tag(), 1);
    return field.name() != framework::kRCheckField && !field.isCalculated() &&
           (field.visible() || core::HasHighChars(field.displayLabel()));
}

// Collects the offered fields, then stacks their rows downwards from 10. A range field and two
// plain ones end at 10 + 107 + 30 + 30 = 177, which gives the scroll area a minimum height of 181.
// The pointers in offered_ belong to the data set.
void TFilterForm::FillFieldList() {
    offered_.clear();
    for (int i = 0; i < dataSet_->fieldCount(); ++i)
        if (IsFieldOffered(dataSet_->field(i))) offered_.push_back(&dataSet_->field(i));
    int top = 10;
    for (int i = 0; i < int(offered_.size()); ++i) {
        // This test must match the ones in model() and setModel(), which pick the widget names to
        // look for by it.
        if (isRangeField(*offered_[i])) {
            AddRangeGroup(i, *offered_[i], top);
            // The group box is 77 high, as set in AddRangeGroup(), and 30 is the gap below it.
            top += 77 + 30;
        } else {
            AddConditionRow(i, *offered_[i], top);
            top += 30;
        }
    }
    // A minimum size alone would not do: the scroll area leaves the widget's size as it is, so it
    // is also resized explicitly.
    rows_->setMinimumSize(400, top);
    rows_->resize(400, top);
    // Grows with the rows up to 320; beyond that the user scrolls.
    ScrollBox1_->setMinimumHeight(std::min(top + 4, 320));
    const int screen = QApplication::primaryScreen()->availableGeometry().height();
    // Leaves 300 for everything besides the rows. With top at 177 the window is 477 high; where
    // that does not fit the usable screen height, it is 50 less than the screen.
    resize(450, top + 300 < screen ? top + 300 : screen - 50);
}

// Builds the editable operator list shared by both kinds of rows. The caller connects
// editTextChanged only afterwards, so the setup here does not trigger OperatorChange().
QComboBox* TFilterForm::operatorBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Otherwise Enter in the box would add whatever was typed to the list of operators.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const char* op : kFilterOperators) box->addItem(op);
    box->setCurrentIndex(0);
    box->lineEdit()->installEventFilter(this);
    // Set on the inner line edit, not on the combo box, because eventFilter() asks the object it
    // watches.
    box->lineEdit()->setProperty("operatorBox", true);
    return box;
}

// Makes a value box that starts locked; OperatorChange() unlocks it once its row has an operator.
QLineEdit* TFilterForm::valueBox(QWidget* parent, const QString& name, const data::Field& field,
                                 bool range) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    setValueEnabled(edit, false);
    // Picks the characters eventFilter() lets through: 1 for a range value, 2 for a Float field, 0
    // for no restriction. It is set even when 0, because Reset() tells value boxes from the
    // operator boxes' inner line edits by its presence.
    edit->setProperty("valueKind", range ? 1 : field.type() == data::FieldType::Float ? 2 : 0);
    edit->installEventFilter(this);
    return edit;
}

// Lays out one line: caption, operator, value. The index gives the names model() and setModel()
// search for, such as "ComboBox3" and "Edit3".
void TFilterForm::AddConditionRow(int index, const data::Field& field, int top) {
    const QString i = QString::number(index);
    auto* label = new QLabel(qs(field.displayLabel()), rows_);
    label->setObjectName("Label" + i);
    label->setGeometry(10, top + 1, 120, 22);
    auto* op = operatorBox(rows_, "ComboBox" + i);
    op->setGeometry(150, top, 60, 24);
    auto* value = valueBox(rows_, "Edit" + i, field, false);
    value->setGeometry(230, top, 150, 24);
    // True makes OperatorChange() trim the typed text back to a listed operator.
    connect(op, &QComboBox::editTextChanged, this,
            [this, op, value] { OperatorChange(op, value, true); });
    // Worked out once and kept on the caption, so a click can insert it without going back to the
    // field.
    label->setProperty(kExpressionProperty, qs(GetFieldExpression(field)));
    label->setProperty(kFieldProperty, index);
    label->setToolTip(
        sharedText("rstrAddToTxtFilter", textbank::rstrAddToTxtFilter, texts_.useIni()));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
}

// Lays out a field with two conditions, one under the other. Field 3 gets "UpComboBox3" and
// "UpEdit3" above "LwComboBox3" and "LwEdit3"; model() reads the first pair as the upper condition
// and the second as the lower.
void TFilterForm::AddRangeGroup(int index, const data::Field& field, int top) {
    const QString i = QString::number(index);
    auto* group = new QGroupBox(rows_);
    group->setObjectName("GroupBox" + i);
    group->setGeometry(10, top, 380, 77);
    auto* label = new QLabel(qs(field.displayLabel()), group);
    label->setObjectName("Label" + i);
    label->setGeometry(10, 32, 120, 22);
    label->setWordWrap(true);
    for (const char* row : {"Up", "Lw"}) {
        const int y = QString(row) == "Up" ? 15 : 46;
        // The parent is the group box, not rows_. The lookups still find it because findChild()
        // searches nested children as well.
        auto* op = operatorBox(group, row + QString("ComboBox") + i);
        op->setGeometry(140, y, 60, 24);
        auto* value = valueBox(group, row + QString("Edit") + i, field, true);
        value->setGeometry(220, y, 150, 24);
        // False leaves the typed operator as it is: in a range row whatever text is not empty
        // unlocks the value.
        connect(op, &QComboBox::editTextChanged, this,
                [this, op, value] { OperatorChange(op, value, false); });
    }
    label->setProperty(kExpressionProperty, qs(GetFieldExpression(field)));
    label->setProperty(kFieldProperty, index);
    label->setToolTip(
        sharedText("rstrAddToTxtFilter", textbank::rstrAddToTxtFilter, texts_.useIni()));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
}

// Runs on each change of an operator's text and keeps the value box locked while there is no
// operator. With cut set and ">" among the listed operators, ">x" becomes ">", while "x" alone is
// cut to nothing and locks the value.
void TFilterForm::OperatorChange(QComboBox* box, QLineEdit* value, bool cut) {
    QString op = box->currentText();
    if (cut) {
        // The last character goes until what is left is an operator (or nothing).
        while (!op.isEmpty() && !isOperator(op)) op.chop(1);
        if (op != box->currentText()) {
            // Setting the text would emit editTextChanged and enter this method again.
            const QSignalBlocker quiet(box);
            // Setting the text moves the caret to the end, so it is put back afterwards, limited
            // to the length of the shortened text.
            const int caret = box->lineEdit()->cursorPosition();
            box->setEditText(op);
            box->lineEdit()->setCursorPosition(std::min<int>(caret, op.size()));
        }
    }
    setValueEnabled(value, !op.isEmpty());
}

// Serves two kinds of watched objects: input boxes, whose key presses are checked against a set of
// characters, and field captions, which act like links. Returning true ends an event here;
// everything else goes on to QDialog.
bool TFilterForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Keys without text, such as arrows, and the editing and dialog keys listed here are not
        // input to check, so they pass in every box.
        if (typed.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
            return QDialog::eventFilter(watched, event);
        QString allowed;
        // An object without these properties yields false and 0, so captions and unrestricted
        // value boxes fall through to the last branch.
        if (watched->property("operatorBox").toBool())
            allowed = "<=>";
        else if (watched->property("valueKind").toInt() == 1)
            allowed = "0123456789:. ";
        else if (watched->property("valueKind").toInt() == 2)
            allowed = "0123456789-.";
        else
            return QDialog::eventFilter(watched, event);
        // One character outside the set drops the whole key press. A "-" is accepted for a Float
        // value but not for a range value.
        for (QChar c : typed)
            if (!allowed.contains(c)) return true;  // swallowed
        return QDialog::eventFilter(watched, event);
    }
    // Tests that the property exists, not what it holds, because the first field has index 0.
    if (auto* label = qobject_cast<QLabel*>(watched);
        label && label->property(kFieldProperty).isValid()) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            const bool hot = event->type() == QEvent::Enter;
            QFont font = label->font();
            font.setUnderline(hot);
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(
                QPalette::WindowText,
                hot ? QColor(Qt::blue) : QApplication::palette().color(QPalette::WindowText));
            label->setPalette(palette);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The trailing blank lets the user go on typing an operator straight after the
            // expression.
            InsertText(label->property(kExpressionProperty).toString() + " ");
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Inserts at the caret and replaces a selection if there is one. Menu entries and caption clicks
// both end up here.
void TFilterForm::InsertText(const QString& inserted) {
    Memo1_->insertPlainText(inserted);
}

// Takes a snapshot of the controls, changing nothing. Fields come out in the order of offered_,
// which setModel() depends on when it writes a model back.
FilterModel TFilterForm::model() const {
    FilterModel m;
    for (int i = 0; i < int(offered_.size()); ++i) {
        const QString n = QString::number(i);
        auto row = [&](const QString& prefix) {
            // A widget that is not found gives an empty string instead of an error, so a mismatch
            // in the names would show up as a condition silently missing.
            auto* op = rows_->findChild<QComboBox*>(prefix + "ComboBox" + n);
            auto* value = rows_->findChild<QLineEdit*>(prefix + "Edit" + n);
            return FilterRow{op ? s(op->currentText()) : std::string(),
                             value ? s(value->text()) : std::string()};
        };
        FilterFieldCondition c{offered_[i], {}, {}, {}};
        if (isRangeField(*offered_[i])) {
            c.upper = row("Up");
            c.lower = row("Lw");
        } else {
            c.single = row("");
        }
        m.fields.push_back(c);
    }
    m.orConnector = SpeedButton2_->isChecked();
    m.manual = s(Memo1_->toPlainText());
    m.rowLimit = s(MyComboBox1_->currentText());
    return m;
}

// The reverse of model(): entries are matched by position, and the shorter of the two lists sets
// the end. It expects a model that started from model() on this form.
void TFilterForm::setModel(const FilterModel& m) {
    for (int i = 0; i < int(offered_.size()) && i < int(m.fields.size()); ++i) {
        const QString n = QString::number(i);
        auto row = [&](const QString& prefix, const FilterRow& r) {
            auto* op = rows_->findChild<QComboBox*>(prefix + "ComboBox" + n);
            auto* value = rows_->findChild<QLineEdit*>(prefix + "Edit" + n);
            if (!op || !value) return;
            value->setText(qs(r.value));
            op->setEditText(qs(r.op));
            // Needed although OperatorChange() does the same: setting a text equal to the present
            // one emits no signal, and the value box would then keep its old state.
            setValueEnabled(value, !r.op.empty());
        };
        if (isRangeField(*offered_[i])) {
            row("Up", m.fields[i].upper);
            row("Lw", m.fields[i].lower);
        } else {
            row("", m.fields[i].single);
        }
    }
    (m.orConnector ? SpeedButton2_ : SpeedButton1_)->setChecked(true);
    Memo1_->setPlainText(qs(m.manual));
    MyComboBox1_->setEditText(qs(m.rowLimit));
}

// Reveals the check box and makes the window 37 higher to hold it. Every call adds the height
// again, so call it once for a form.
void TFilterForm::offerShowAtStart(bool ticked) {
    Panel5_->show();
    chkShowBeforeRun_->setChecked(ticked);
    resize(width(), height() + 37);
}

bool TFilterForm::showAtStart() const {
    return chkShowBeforeRun_->isChecked();
}

// Empties the controls only; the query keeps its filter until Apply(). The choice between AND and
// OR is left alone, and the row limit becomes blank, not the "all" entry.
void TFilterForm::Reset() {
    Memo1_->clear();
    MyComboBox1_->setEditText({});
    for (QComboBox* box : rows_->findChildren<QComboBox*>()) {
        // With signals held back OperatorChange() does not run, so the loop below locks the value
        // boxes itself.
        const QSignalBlocker quiet(box);
        box->setEditText({});
    }
    for (QLineEdit* edit : rows_->findChildren<QLineEdit*>()) {
        // The search also returns the line edits inside the operator boxes; they have no valueKind
        // and were emptied above.
        if (edit->property("valueKind").isNull()) continue;
        edit->clear();
        setValueEnabled(edit, false);
    }
}

// Reads the query's filter into the controls at the first showing only; doing it again when the
// window is shown later would overwrite what the user has entered.
void TFilterForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (readBack_) return;
    readBack_ = true;
    const std::string current = dataSet_->query().filterSQL();
    if (current.empty()) return;
    // Starting from the controls' own model gives ReadFilterText the field list in the order of
    // offered_, which setModel() needs.
    FilterModel m = model();
    ReadFilterText(current, m, s(allText()));
    setModel(m);
}

// Builds the filter, sets it and reopens the data set, so a bad condition comes to light while the
// dialog is still open. Returns true and closes the form on success; on an exception it warns,
// goes back to the previous filter and returns false, leaving the entries there to be corrected.
bool TFilterForm::Apply() {
    FilterModel m = model();
    const std::string whole = BuildFilterText(m, s(allText()));
    // Writes the model back after BuildFilterText has worked on it, so the controls show the
    // values as they stand in the model.
    setModel(m);
    db::Query& query = dataSet_->query();
    // Must be taken before the new text is set, since it is the only copy of the old filter.
    const std::string before = query.filterSQL();
    try {
        // The parentheses keep the filter one unit next to other conditions: "a OR b" goes in as
        // "(a OR b)". The stored text includes them, so that is also what showEvent() hands to
        // ReadFilterText next time.
        query.setFilterSQL("(" + whole + ")");
        dataSet_->close();
        dataSet_->open();
        // Reached only when the reopening did not throw; a refused filter leaves the dialog open.
        accept();
        return true;
    } catch (const std::exception& e) {
        // The statement and the server's words go to the log; the person reads what to do.
        qCWarning(lcFilter).noquote() << "TFilterForm.Apply: the filter" << qs(whole)
                                      << "was refused:" << QString::fromUtf8(e.what());
        core::MessageService::current()->showMessage(
            {textbank::text(textbank::rstrFilterNotAccepted),
             s(sharedText("rstrBVOF", textbank::rstr_BadValueOfFilter, texts_.useIni())),
             core::MessageIcon::Warning});
        // The previous filter stays in force.
        framework::runAction("TFilterForm.Apply", nullptr, [&] {
            dataSet_->close();
            // Put back without adding parentheses, because the saved text is already in its stored
            // form.
            query.setFilterSQL(before);
            dataSet_->open();
        });
        return false;
    }
}

// Checks the data set, warning and returning at the first failure, then runs the form modally. A
// state of 1 shows the check box ticked, 0 or a negative value shows it unticked, and a null
// pointer or a value of 2 or more leaves it out.
void FilterByDBGridRun(data::DataSet* dataSet, const QString& caption, int* state, int tagMode,
                       bool useIni, int langId, bool needsOpen) {
    const QString boxCaption = sharedText("rstrmsgFDBG", textbank::rstr_msg_FilterDBGrid, useIni);
    auto warn = [&](const QString& message) {
        core::MessageService::current()->showMessage(
            {s(message), s(boxCaption), core::MessageIcon::Warning});
    };
    // Must come first, as the next check already uses the pointer.
    if (!dataSet) return warn(sharedText("rstrMsgNDS", textbank::rstr_msg_NotSetDataSet, useIni));
    // Without needsOpen a closed data set is let through to the form.
    if (needsOpen && !dataSet->active())
        return warn(sharedText("rstrMsgDSNO", textbank::rstr_msg_DataSetNotOpen, useIni) + " (" +
                    qs(dataSet->name()) + ".Active = False)!");
    // The filter text lives in the data set's query, so only a QueryDataSet can be filtered here.
    auto* query = dynamic_cast<framework::QueryDataSet*>(dataSet);
    if (!query) return warn(sharedText("rstrmsgFI", textbank::rstr_msg_FilterImpossible, useIni));

    TFilterForm form(*query, tagMode, useIni, langId);
    // Done before exec() so the window opens at its full height with the check box in place.
    if (state && *state < 2) form.offerShowAtStart(*state == 1);
    form.setWindowTitle(sharedText("rstrFiltr", textbank::rstrFiltration, useIni) + ": " + caption);
    form.exec();
    // Written back however the dialog was closed: if the user unticks the box and then cancels, a
    // state of 1 still becomes 0.
    if (state && *state < 2) *state = form.showAtStart() ? 1 : 0;
}

}  // namespace dialogkit
