/*
 * Builds and runs a report window: a tab with the record list and its filter, a tab with the
 * reports, their period and parameter pages, and a bar with the run and mail buttons. The
 * constructor makes the widgets, FormCreate resets the state, AfterCreateForm prepares row
 * marking, and FormShow loads what was kept and starts the update timer. A row of the report list
 * has its object in reportObjects_ and its text in FDescriptions at the same position, so the
 * three have to change together. User actions go through runAction to their handlers.
 */
#include "framework/TDecoratedMainBaseForm_1.h"
#include "textbank/QtText.h"

#include "framework/QueryDataSet.h"
#include "framework/ReportPeriod.h"
#include "framework/RowMarks.h"
#include "framework/TFilesForEMail.h"
#include "framework/TRCheckingObject.h"
#include "framework/TypeName.h"
#include "framework/UiAction.h"

#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "settings/FormSettings.h"
#include "settings/LocalSettings.h"
#include "textbank/ComColors.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "db/Package.h"
#include "db/Query.h"
#include "db/Session.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/MemTable.h"

#include "core/Error.h"
#include "core/TDBItemList.h"
#include "core/TMyParams.h"
#include "core/TextUtils.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateTime>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace framework {

namespace {

using textbank::qs;

// The top panel's colours: the list's record, or the current record only.
const QColor kMoneyGreen = QColor::fromRgb(0xC0DCC0);
const QColor kSkyBlue = QColor::fromRgb(0xA6CAF0);

// NoParamsLabel writes this text and SetupLabel recognises it, which is how a label made before
// the language is known gets its sentence later.
constexpr const char* kNoParamsMark = "%NoRepParams";
// Marks the client-aligned group box of a parameter page.
constexpr const char* kItemBoxProperty = "tessItemBox";
// The row's index in reportObjects_ travels with the list item.
constexpr int kNoObject = -1;

// The filter panel is narrow: a selection item's caption of two words takes two lines there.
QString selectionCaption(const textbank::NamedText& text) {
    QString caption = qs(text);
    const qsizetype blank = caption.indexOf(u' ');
    // Replaces the first blank alone: "one two three" becomes "one" above "two three". A caption
    // without a blank gives -1 and stays on one line, as does one whose first blank is at position
    // 0.
    if (blank > 0) caption[blank] = u'\n';
    return caption;
}

// Holds the time source as a static made on first use. Returning a reference lets setClock replace
// the very function that Now calls, for all windows at once.
std::function<std::int64_t()>& clock() {
    static std::function<std::int64_t()> now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return now;
}

// The shared queue of the framework's windows made outside a module.
TFilesForEMail& looseQueue() {
    // Made on the first call and then the same object for each caller; FilesForEMail comes here
    // just for windows that have no module.
    static TFilesForEMail queue;
    return queue;
}

// Wheel turns move the selection of the report list one entry against the wheel's sign.
class WheelSelection : public QObject {
public:
    // The list is the QObject parent and deletes the filter, so the caller can create it with new
    // and keep no pointer to it.
    WheelSelection(QListWidget* list, std::function<void()> changed)
        : QObject(list), list_(list), changed_(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Returning true eats the event even when there is nothing to move, so the list does not
        // scroll by the wheel on its own.
        if (delta == 0 || list_->count() == 0) return true;
        // One event moves one row, however large the turn. At row 0 a delta of 120 gives -1, which
        // clamp lifts back to 0; with no current row (-1) a delta of -120 gives 0, the first
        // entry.
        const int row =
            std::clamp(list_->currentRow() - (delta > 0 ? 1 : -1), 0, list_->count() - 1);
        list_->setCurrentRow(row);
        // Called even if clamping left the row unchanged. When the row does move,
        // currentRowChanged has already run the same handler, so the handler has to bear being
        // repeated.
        changed_();
        return true;
    }

private:
    QListWidget* list_;
    std::function<void()> changed_;
};

}  // namespace

// Index 3 with the caption "Stock" gives "[3] Stock".
std::string TRepCaptionItem::GetTitle() const {
    return "[" + std::to_string(Index) + "] " + Caption;
}

void TDecoratedMainBaseForm_1::setClock(std::function<std::int64_t()> now) {
    // An empty function brings the system time back, so clock() never holds something that cannot
    // be called. The change outlasts the window through which it was made.
    clock() = now ? std::move(now) : [] { return QDateTime::currentMSecsSinceEpoch(); };
}

std::int64_t TDecoratedMainBaseForm_1::Now() {
    return clock()();
}

namespace {
// Starts as an empty function, which recordMade takes as "nobody records".
TDecoratedMainBaseForm_1::ReportRecorder& reportRecorder() {
    static TDecoratedMainBaseForm_1::ReportRecorder recorder;
    return recorder;
}
}  // namespace

void TDecoratedMainBaseForm_1::setReportRecorder(ReportRecorder recorder) {
    reportRecorder() = std::move(recorder);
}

bool TDecoratedMainBaseForm_1::recordMade(const TRepCaptionItem& item, IEXLReportDM* report) {
    // The answer tells the caller whether a recorder took the report. With none set nothing is
    // noted and the result is false.
    if (!reportRecorder()) return false;
    QObject* object = report ? report->GetObject() : nullptr;
    // typeid on the dereferenced object gives its run-time class, not QObject. A null report, or
    // one without an object, is recorded with an empty type name.
    reportRecorder()(item, object ? typeName(typeid(*object)) : std::string());
    return true;
}

TDecoratedMainBaseForm_1::TDecoratedMainBaseForm_1(const FormArgs& args) : TMainBaseForm(args) {
    // Done in the constructor so that FormCreate can already clear the header label and choose a
    // tab.
    buildLayout();
}

TDecoratedMainBaseForm_1::~TDecoratedMainBaseForm_1() {
    // Has to run here and not in a base destructor: by then the overrides of this class can no
    // longer be reached and its members are gone, while the settings are read from its widgets.
    SaveSettingsBeforeDestruction();
    // The marking object goes before the window's session and queries.
    FRChecking.reset();
    if (FEMailPrepared) {
        FSMTPInfo.reset();
        FComInfo.reset();
        FToInfo.reset();
    }
}

// ---- layout --------------------------------------------------------------------------------

void TDecoratedMainBaseForm_1::buildLayout() {
    topPanel_ = new QFrame(this);
    topPanel_->setObjectName("TopPanel");
    topPanel_->setFixedHeight(21);
    // A plain frame does not paint its own background; without this the green or blue set in the
    // palette would not be seen.
    topPanel_->setAutoFillBackground(true);
    auto* top = new QHBoxLayout(topPanel_);
    top->setContentsMargins(4, 0, 4, 0);
    sttxtTopPanelL_ = new QLabel(topPanel_);
    sttxtTopPanelL_->setObjectName("sttxtTopPanelL");
    topPanelText_ = new QLabel(topPanel_);
    topPanelText_->setObjectName("TopPanelText");
    for (QLabel* label : {sttxtTopPanelL_, topPanelText_}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setStyleSheet("color: navy;");
    }
    top->addWidget(sttxtTopPanelL_);
    top->addWidget(topPanelText_, 1);
    QPalette palette = topPanel_->palette();
    // The starting colour stands for the whole list. The handler set at the end of
    // buildReportsPage repaints the panel when the frame switches to the current record.
    palette.setColor(QPalette::Window, kMoneyGreen);
    topPanel_->setPalette(palette);
    clientLayout()->addWidget(topPanel_);

    mainPages_ = new QTabWidget(this);
    mainPages_->setObjectName("MainPageControl");
    clientLayout()->addWidget(mainPages_, 1);
    // Tabs are added in the order of these calls, so the record list comes first and index 0
    // selects it.
    buildListPage();
    buildReportsPage();
    buildBottomBar();
    mainPages_->setCurrentIndex(0);

    updateTimer_ = new QTimer(this);
    // The timer is set up but not started; FormShow starts it, so it does not tick for a window
    // that has not been shown.
    updateTimer_->setInterval(1000);
    QObject::connect(updateTimer_, &QTimer::timeout, this, [this] { ActionList1Update(); });
}

void TDecoratedMainBaseForm_1::buildListPage() {
    tabSheet1_ = new QWidget;
    tabSheet1_->setObjectName("TabSheet1");
    mainPages_->addTab(tabSheet1_, QString());
    auto* row = new QHBoxLayout(tabSheet1_);
    row->setContentsMargins(2, 2, 2, 2);
    // Stays empty here. It takes the stretch, so whatever is added later gets the width that the
    // fixed filter panel leaves.
    listLayout_ = new QHBoxLayout;
    row->addLayout(listLayout_, 1);

    pnlFilter_ = new QWidget(tabSheet1_);
    pnlFilter_->setObjectName("pnlFilter");
    pnlFilter_->setFixedWidth(145);
    auto* filter = new QVBoxLayout(pnlFilter_);
    filter->setContentsMargins(2, 0, 0, 0);
    selectionBox_ = new QGroupBox(QStringLiteral(" В отчет "), pnlFilter_);
    selectionBox_->setObjectName("SelectionBox");
    auto* items = new QVBoxLayout(selectionBox_);
    auto* group = new QButtonGroup(selectionBox_);
    // An item's place in selectionItems_, its id in the group and the case labels of
    // GetSelectionFilter are one and the same number: 0 selected, 1 not selected, 2 all. Changing
    // the order here changes what the filter does. SetTexts replaces these captions.
    for (const char* caption : {"Выделенные", "Невыделенные", "Все"}) {
        auto* item = new QRadioButton(QString::fromUtf8(caption), selectionBox_);
        item->setObjectName(QStringLiteral("SelectionItem%1").arg(selectionItems_.size()));
        group->addButton(item, int(selectionItems_.size()));
        items->addWidget(item);
        selectionItems_.push_back(item);
    }
    selectionItems_[2]->setChecked(true);
    // idClicked answers to clicks and not to setChecked. SetSelectionIndex therefore moves the
    // choice without filtering, and its caller has to see to ApplyFilter.
    QObject::connect(group, &QButtonGroup::idClicked, this, [this](int) {
        runAction("TDecoratedMainBaseForm_1.SelectionBoxClick", [this] { SelectionBoxClick(); });
    });
    filter->addWidget(selectionBox_);
    labRecCount_ = new QLabel(pnlFilter_);
    labRecCount_->setObjectName("labRecCount");
    filter->addWidget(labRecCount_);
    filter->addStretch(1);
    row->addWidget(pnlFilter_);
}

void TDecoratedMainBaseForm_1::buildReportsPage() {
    tabSheet2_ = new QWidget;
    tabSheet2_->setObjectName("TabSheet2");
    mainPages_->addTab(tabSheet2_, QStringLiteral("Параметры отчетов"));
    auto* row = new QHBoxLayout(tabSheet2_);
    row->setContentsMargins(2, 2, 2, 2);

    pnlLeft_ = new QWidget(tabSheet2_);
    pnlLeft_->setObjectName("pnlLeft");
    auto* left = new QVBoxLayout(pnlLeft_);
    left->setContentsMargins(0, 0, 0, 0);
    stRepHeader_ = new QLabel(pnlLeft_);
    stRepHeader_->setObjectName("ST_RepHeader");
    stRepHeader_->setAlignment(Qt::AlignCenter);
    stRepHeader_->setAutoFillBackground(true);
    stRepHeader_->hide();
    left->addWidget(stRepHeader_);
    repItemBox_ = new QListWidget(pnlLeft_);
    repItemBox_->setObjectName("RepItemBox");
    left->addWidget(repItemBox_, 1);
    // Fires for changes made by code as well as by hand. Code that fills or restores the list
    // holds a QSignalBlocker for this reason.
    QObject::connect(repItemBox_, &QListWidget::currentRowChanged, this, [this](int) {
        runAction("TDecoratedMainBaseForm_1.RepItemBoxClick", [this] { RepItemBoxClick(); });
    });
    // Follows a change of tick, text or flags in an entry. The handler looks at the current row,
    // not at the changed one, so ticking another row does not switch the parameter page.
    QObject::connect(repItemBox_, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        runAction("TDecoratedMainBaseForm_1.RepItemBoxClick", [this] { RepItemBoxClick(); });
    });
    QObject::connect(
        repItemBox_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            if (!(item->flags() & Qt::ItemIsEnabled)) return;
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        });
    // Installed on the viewport and not on the list, because a scroll area receives its wheel
    // events there.
    repItemBox_->viewport()->installEventFilter(new WheelSelection(repItemBox_, [this] {
        runAction("TDecoratedMainBaseForm_1.RepItemBoxClick", [this] { RepItemBoxClick(); });
    }));

    toolBar1_ = new QToolBar(pnlLeft_);
    toolBar1_->setObjectName("ToolBar1");
    // Takes a plain function pointer, which works because the lambdas passed in capture nothing.
    // setAll is copied into each of the three actions and so outlives this method.
    auto setAll = [this](Qt::CheckState (*state)(Qt::CheckState)) {
        // Spares one RepItemBoxClick per row. The blocker silences the list widget but not the
        // model inside it, so the ticks are still repainted.
        const QSignalBlocker block(repItemBox_);
        for (int i = 0; i < repItemBox_->count(); ++i) {
            QListWidgetItem* item = repItemBox_->item(i);
            const Qt::CheckState now = item->checkState();
            // The test below looks at the new state, not at the button used. A disabled entry that
            // is ticked turns to unticked under "*" and is changed; a disabled entry without a
            // tick would become ticked and is passed over.
            const Qt::CheckState next = state(now);
            // Unticking reaches every entry; ticking and inverting only the enabled ones.
            if (next != Qt::Unchecked && !(item->flags() & Qt::ItemIsEnabled)) continue;
            item->setCheckState(next);
        }
    };
    selBtn_ = toolBar1_->addAction(QStringLiteral("+"), this, [setAll] {
        setAll([](Qt::CheckState) { return Qt::Checked; });
    });
    selBtn_->setObjectName("SelBtn");
    disSelBtn_ = toolBar1_->addAction(QStringLiteral("-"), this, [setAll] {
        setAll([](Qt::CheckState) { return Qt::Unchecked; });
    });
    disSelBtn_->setObjectName("DisSelBtn");
    invertBtn_ = toolBar1_->addAction(QStringLiteral("*"), this, [setAll] {
        setAll([](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
    });
    invertBtn_->setObjectName("InvertBtn");
    left->addWidget(toolBar1_);
    panel6_ = new QWidget(pnlLeft_);
    panel6_->setObjectName("Panel6");
    auto* described = new QVBoxLayout(panel6_);
    described->setContentsMargins(0, 0, 0, 0);
    stSelectedRep_ = new QLabel(panel6_);
    stSelectedRep_->setObjectName("stSelectedRep");
    stSelectedRep_->setWordWrap(true);
    stSelectedRep_->setMinimumHeight(40);
    stSelectedRep_->setAutoFillBackground(true);
    described->addWidget(stSelectedRep_);
    left->addWidget(panel6_);
    reportSettings_ = new widgets::TReportSettings(pnlLeft_);
    reportSettings_->setObjectName("ReportSettings1");
    left->addWidget(reportSettings_);
    row->addWidget(pnlLeft_, 1);

    panel4_ = new QWidget(tabSheet2_);
    panel4_->setObjectName("Panel4");
    panel4_->setFixedWidth(450);
    auto* right = new QVBoxLayout(panel4_);
    right->setContentsMargins(0, 0, 0, 0);
    panel5_ = new QWidget(panel4_);
    panel5_->setObjectName("Panel5");
    auto* periodRow = new QVBoxLayout(panel5_);
    periodRow->setContentsMargins(0, 0, 0, 0);
    groupBox1_ = new QGroupBox(QStringLiteral(" Период "), panel5_);
    groupBox1_->setObjectName("GroupBox1");
    auto* period = new QVBoxLayout(groupBox1_);
    // Narrow margins: the page of parameters below takes every pixel a small screen has.
    period->setContentsMargins(6, 2, 6, 2);
    scrollDateTime_ = new widgets::TScrollDateTime(groupBox1_);
    scrollDateTime_->setObjectName("ScrollDateTime");
    period->addWidget(scrollDateTime_);
    periodRow->addWidget(groupBox1_);
    right->addWidget(panel5_);
    pnlRepParams_ = new QWidget(panel4_);
    pnlRepParams_->setObjectName("pnlRepParams");
    auto* params = new QVBoxLayout(pnlRepParams_);
    params->setContentsMargins(0, 0, 0, 0);
    paramPages_ = new QTabWidget(pnlRepParams_);
    paramPages_->setObjectName("ParamPageControl");
    // Only the page shown asks for room: the tallest or widest page of all would otherwise
    // size every page, and push the window's controls off a small screen.
    QObject::connect(paramPages_, &QTabWidget::currentChanged, this,
                     [this](int) { fitParamPages(); });
    params->addWidget(paramPages_);
    right->addWidget(pnlRepParams_, 1);
    row->addWidget(panel4_);
    // Needs paramPages_, so it follows its creation. The first page exists from the start, even
    // before any report is listed; its box drops the name derived from the page for one of its
    // own.
    QGroupBox* first = AddParamPage("TabSheet3");
    first->setObjectName("ReportItemBox");

    auto& frame = *reportSettings_->frame();
    frame.OnChangeMode = [this](QObject*) { ReportSettings1ChangeMode(); };
    // Reads topPanel_, which buildLayout makes before it calls this method.
    frame.OnCurrentRecChange = [this](QObject*) {
        QPalette palette = topPanel_->palette();
        palette.setColor(QPalette::Window,
                         reportSettings_->frame()->UseCurrentRecord() ? kSkyBlue : kMoneyGreen);
        topPanel_->setPalette(palette);
    };
}

void TDecoratedMainBaseForm_1::buildBottomBar() {
    // The layout of Panel1 must be a QHBoxLayout: qobject_cast gives null for another kind, and
    // bar is used below as it stands.
    auto* bar = qobject_cast<QHBoxLayout*>(Panel1()->layout());
    actRunReports_ = new QAction(this);
    actRunReports_->setObjectName("actRunReports");
    QObject::connect(actRunReports_, &QAction::triggered, this, [this] {
        runAction("TDecoratedMainBaseForm_1.actRunReportsExecute", [this] { RunReports(); });
    });
    actSendReports_ = new QAction(QStringLiteral("Отправить"), this);
    actSendReports_->setObjectName("actSendReports");
    // The action starts disabled and hidden, and the panel with the mail buttons is hidden at its
    // end, so a new window shows no mail controls until they are turned on.
    actSendReports_->setEnabled(false);
    actSendReports_->setVisible(false);
    QObject::connect(actSendReports_, &QAction::triggered, this, [this] {
        runAction("TDecoratedMainBaseForm_1.actSendReportsExecute",
                  [this] { actSendReportsExecute(); });
    });

    pnlEmailOperation_ = new QWidget(Panel1());
    pnlEmailOperation_->setObjectName("pnlEmailOperation");
    auto* mail = new QHBoxLayout(pnlEmailOperation_);
    mail->setContentsMargins(0, 0, 0, 0);
    mail->setSpacing(0);
    btnByEmail_ = new QPushButton(QStringLiteral("Отправить"), pnlEmailOperation_);
    btnByEmail_->setObjectName("btnByEmail");
    btnByEmail_->setFixedHeight(30);
    QObject::connect(btnByEmail_, &QPushButton::clicked, actSendReports_, &QAction::trigger);
    mail->addWidget(btnByEmail_);
    btnByEmailOperation_ = new QToolButton(pnlEmailOperation_);
    btnByEmailOperation_->setObjectName("btnByEmailOperation");
    btnByEmailOperation_->setArrowType(Qt::DownArrow);
    btnByEmailOperation_->setFixedHeight(30);
    mail->addWidget(btnByEmailOperation_);
    pmenuByEmailOperation_ = new QMenu(this);
    pmenuByEmailOperation_->setObjectName("pmenuByEmailOperation");
    viewListItem_ = pmenuByEmailOperation_->addAction(QString(), this, [this] {
        runAction("TDecoratedMainBaseForm_1.pmenuEMailItemViewListClick",
                  [this] { showMailQueue(); });
    });
    viewListItem_->setObjectName("pmenuEMailItemViewList");
    pmenuByEmailOperation_->addSeparator()->setObjectName("N2");
    delReportsItem_ = pmenuByEmailOperation_->addAction(QString(), this, [this] {
        runAction("TDecoratedMainBaseForm_1.pmenuEMailItemDelReportsClick",
                  [this] { askDeletePreparedReports(); });
    });
    delReportsItem_->setObjectName("pmenuEMailItemDelReports");
    cancelSendItem_ = pmenuByEmailOperation_->addAction(QString(), this, [this] {
        runAction("TDecoratedMainBaseForm_1.pmenuEMailItemCancelSendClick",
                  [this] { cancelMailJobs(); });
    });
    cancelSendItem_->setObjectName("pmenuEMailItemCancelSend");
    QObject::connect(btnByEmailOperation_, &QToolButton::clicked, this, [this] {
        // mapToGlobal on the button's lower left corner makes the menu drop from under the arrow.
        // popup returns at once, so the click handler does not wait for a choice.
        pmenuByEmailOperation_->popup(
            btnByEmailOperation_->mapToGlobal(QPoint(0, btnByEmailOperation_->height())));
    });
    pnlEmailOperation_->hide();

    repBtn_ = new QPushButton(Panel1());
    repBtn_->setObjectName("RepBtn");
    repBtn_->setFixedSize(120, 30);
    repBtn_->setDefault(true);
    QObject::connect(repBtn_, &QPushButton::clicked, actRunReports_, &QAction::trigger);
    // Before the closing button: the run first, then the mail queue, then close.
    bar->insertWidget(1, repBtn_);
    // Position 2 counts the run button, which by now stands at 1.
    bar->insertWidget(2, pnlEmailOperation_);
}

// ---- creation and showing -----------------------------------------------------------------

void TDecoratedMainBaseForm_1::FormCreate() {
    TMainBaseForm::FormCreate();
    FResultNote.clear();
    FPredCheck = 0;
    FEMailAddress.reset();
    // Marking on the server is off until other code turns it on; CanFastRCheck refuses while this
    // is false. The 50 below is the smallest list for which it is considered: 49 records are
    // refused, 50 go on to the other tests.
    FFastRCheck = false;
    FEMailPrepared = false;
    FFastRCheckMinRows = 50;
    FNameFld = "NAME";
    stRepHeader_->clear();
    FItemList = std::make_unique<core::TDBItemList>();
    FParams = std::make_unique<core::TMyParams>();
    mainPages_->setCurrentIndex(0);
    // Only remembered here; FormShow decides by it whether to call FilterByGrid, and
    // SaveFormSettings stores it again.
    mainFiltered_ = LoadShowFiltered();
}

void TDecoratedMainBaseForm_1::AfterCreateForm() {
    TMainBaseForm::AfterCreateForm();
    // Without a session no marking object is made. The code that uses it tests for null:
    // CanFastRCheck then says no and GetRCheckProc returns an empty function.
    if (GetSessionQuietly())
        FRChecking = std::make_unique<TRCheckingObject>(GetSessionQuietly(), qs(GetShemaQuietly()),
                                                        OwnServiceGUID());
    // Each query is asked first whether it can be marked; the ones that cannot are left as they
    // are.
    for (QueryDataSet* query : queries())
        if (FRChecking && FRChecking->CanRCheckQuery(*query)) FRChecking->PrepareQuery(*query);
    FKeyFld = "ROWID_QUERY";
}

void TDecoratedMainBaseForm_1::FormShow() {
    TMainBaseForm::FormShow();
    // Sets the box titles before a page is chosen below, where SelectParamPage gives the visible
    // box its final title.
    InitParamPages();
    if (repItemBox_->count() > 0) {
        {
            // Choosing the row would otherwise run RepItemBoxClick; its work, the description and
            // the page, is done step by step below.
            const QSignalBlocker block(repItemBox_);
            repItemBox_->setCurrentRow(0);
        }
        stSelectedRep_->setText(qs(GetReportDescription(0)));
        // Without a report object for row 0 the page is left as it is, and the next test just
        // makes sure that some page is current.
        if (ReportObject(0)) ShowParamPage(GetReportPageIndex(0));
        if (paramPages_->currentIndex() < 0 && paramPages_->count() > 0)
            paramPages_->setCurrentIndex(0);
        // The page is already current here, so what this adds is the caption of its group box.
        SelectParamPage(paramPages_->currentIndex());
    }
    LoadPeriod();
    SetChkStateLabel(labRecCount_);
    if (mainFiltered_) FilterByGrid();
    if (data::DataSet* ds = CurrentDataSet(); ds && !ds->active()) ds->open();
    ApplyFilter();
    // Comes before restoreReportChoices, which then sets the kept mode on a frame whose folders
    // and addresses are loaded.
    InitReportSettings();
    // Has to follow LoadPeriod: the period kept for this window replaces the one kept for the
    // whole schema. It works on the first showing alone, so on later ones the period from
    // LoadPeriod stays.
    restoreReportChoices();
    sttxtTopPanelL_->clear();
    topPanel_->setVisible(reportSettings_->frame()->CurrentRecordVisible());
    FRunStart = FRunEnd = FLastClick = 0;
    // Called once by hand, since the timer's first tick comes a full second later.
    ActionList1Update();
    updateTimer_->start();
}

void TDecoratedMainBaseForm_1::SaveFormSettings() {
    TMainBaseForm::SaveFormSettings();
    const std::string& schema = GetShemaQuietly();
    // What follows is stored under the schema's name, so without a schema there is no place to
    // write it.
    if (schema.empty()) return;
    settings::FormSettings& gfg = formSettings();
    // This period belongs to the schema and not to one window; saveReportChoices stores the same
    // two dates once more under the window's name.
    SaveReportPeriod(gfg, schema, {GetDateBegin(), GetDateEnd()});
    gfg.SetSetting(schema, objectName().toStdString(), "ReportSettings1", {},
                   core::Variant(reportSettings_->ShortStyle()));
    SaveShowFiltered(mainFiltered_);
    const widgets::TSettingsFrame& frame = *reportSettings_->frame();
    // The addresses go out as one text with a line break between them, and InitReportSettings
    // splits it at the same character. An address must not contain a line break.
    gfg.SaveReportSettings(schema, {frame.EmailList().join('\n').toStdString(), frame.EmailIndex(),
                                    reportSettings_->ShortStyle(), frame.UseCurrentAddress()});
    saveReportChoices(gfg, schema);
}

namespace {

constexpr const char* kTickedKey = "TickedReports";
// restoreReportChoices splits the stored text at this character, so a GUID or caption that serves
// as a key must not contain it.
constexpr const char* kTickedSeparator = "|";
constexpr const char* kModeKey = "ReportMode";
constexpr const char* kBeginKey = "ReportBegin";
constexpr const char* kEndKey = "ReportEnd";

// A report of the list by its GUID, or by its caption when it has none.
std::string reportKey(const TReportObject* object, const QListWidgetItem* item) {
    if (object && !object->Guid.empty()) return object->Guid;
    // The caption is the text as shown, so a key made from it is found again only while the
    // caption reads the same, in the same language.
    return item->text().toStdString();
}

}  // namespace

void TDecoratedMainBaseForm_1::saveReportChoices(settings::FormSettings& gfg,
                                                 const std::string& schema) const {
    // A window that never showed has no choices of its own to keep.
    if (!reportChoicesRestored_) return;
    const std::string window = objectName().toStdString();
    std::string ticked;
    // With reports "A", "B" and "C" in the list and the first and last ticked, the text becomes
    // "A|C"; the separator is put before each key but the first.
    for (int i = 0; i < repItemBox_->count(); ++i)
        if (IsReportChecked(i))
            ticked += std::string(ticked.empty() ? "" : kTickedSeparator) +
                      reportKey(ReportObject(i), repItemBox_->item(i));
    // "-" keeps "nothing ticked" apart from "never kept".
    gfg.SetSetting(schema, window, kTickedKey, {}, core::Variant(ticked.empty() ? "-" : ticked));
    // The mode is kept as the number of its enumerator. Renumbering TRepMode would give stored
    // settings another meaning.
    gfg.SetSetting(schema, window, kModeKey, {},
                   core::Variant(std::to_string(int(reportSettings_->frame()->Mode()))));
    auto serial = [](core::DateTime value) {
        // Seventeen significant digits are enough for a double to come back unchanged, so the time
        // of day in the serial is not rounded.
        return core::Variant(QString::number(value.serial(), 'g', 17).toStdString());
    };
    gfg.SetSetting(schema, window, kBeginKey, {}, serial(GetDateBegin()));
    gfg.SetSetting(schema, window, kEndKey, {}, serial(GetDateEnd()));
}

void TDecoratedMainBaseForm_1::restoreReportChoices() {
    if (reportChoicesRestored_) return;
    // Set before anything is read. A missing schema or an exception is therefore not tried again
    // at the next showing, and from here on saveReportChoices may write.
    reportChoicesRestored_ = true;
    const std::string& schema = GetShemaQuietly();
    if (schema.empty()) return;
    const settings::FormSettings& gfg = formSettings();
    const std::string window = objectName().toStdString();
    // A key that was never stored reads as an empty text, which each step below takes as "leave
    // things as they are".
    auto stored = [&](const char* key) {
        return gfg
            .GetSetting(schema, window, key, {}, settings::SettingKind::Text,
                        core::Variant(std::string()))
            .toString();
    };
    try {
        // Nothing stored leaves the ticks alone. A stored "-" is split into the single key "-",
        // which matches no report unless one is so named, and so clears the ticks.
        if (const std::string ticked = stored(kTickedKey); !ticked.empty()) {
            const QStringList keys =
                qs(ticked).split(QString::fromLatin1(kTickedSeparator), Qt::SkipEmptyParts);
            // Keeps the restored ticks from running RepItemBoxClick for each entry.
            const QSignalBlocker block(repItemBox_);
            for (int i = 0; i < repItemBox_->count(); ++i) {
                QListWidgetItem* item = repItemBox_->item(i);
                const bool wanted = keys.contains(qs(reportKey(ReportObject(i), item)));
                // A report the window now offers disabled is not ticked again.
                if (wanted && !(item->flags() & Qt::ItemIsEnabled)) continue;
                // An entry whose key is not in the list loses its tick, even a disabled one or one
                // that was ticked while the list was filled.
                item->setCheckState(wanted ? Qt::Checked : Qt::Unchecked);
            }
        }
        if (const std::string mode = stored(kModeKey); !mode.empty()) {
            widgets::TSettingsFrame& frame = *reportSettings_->frame();
            bool number = false;
            // Text that is no number gives 0 here, but the value counts only when number is true
            // and the mode is among those the frame offers. Otherwise the current mode stays.
            const auto kept = widgets::TRepMode(qs(mode).toInt(&number));
            if (number && frame.ModeList().contains(kept)) frame.setRepMode(kept);
        }
        const std::string begin = stored(kBeginKey);
        const std::string end = stored(kEndKey);
        bool firstRead = false;
        bool lastRead = false;
        const double first = qs(begin).toDouble(&firstRead);
        const double last = qs(end).toDouble(&lastRead);
        // Both ends have to be readable and above zero, or neither is used. A begin of "45000.5"
        // with an empty end fails on lastRead, and the period from LoadPeriod remains whole.
        if (firstRead && lastRead && first > 0 && last > 0) {
            SetDateBegin(core::DateTime(first));
            SetDateEnd(core::DateTime(last));
        }
    } catch (const std::exception& e) {
        // A settings file edited by hand must not keep the window from opening.
        qWarning() << "TDecoratedMainBaseForm_1.restoreReportChoices:" << e.what();
    }
}

void TDecoratedMainBaseForm_1::InitReportSettings() {
    // Gives the run button the caption and icon of the present mode, which has not changed here
    // and so would not report itself.
    ReportSettings1ChangeMode();
    widgets::TSettingsFrame& frame = *reportSettings_->frame();
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    frame.setFldrSavingRep(qs(local.GetAutoSaveFolder()));
    frame.setFldrSendRep(qs(local.GetSendRepFldr()));
    const std::string& schema = GetShemaQuietly();
    if (!schema.empty()) {
        const settings::ReportMailSettings saved = formSettings().LoadReportSettings(
            schema, {frame.EmailList().join('\n').toStdString(), frame.EmailIndex(),
                     reportSettings_->ShortStyle(), frame.UseCurrentAddress()});
        // The list goes in before the index, because the index points into it. Empty pieces are
        // dropped, so an empty text gives an empty list and not one blank address.
        frame.setEmailList(qs(saved.emailList).split('\n', Qt::SkipEmptyParts));
        frame.setEmailIndex(saved.emailIndex);
        frame.setUseCurrentAddress(saved.fixedAddress);
    }
    // FormShow may come again for the same window. The values above are loaded each time, but the
    // menu items and their connections must be added once, or each showing would add another pair.
    if (!reportSettingsReady_) {
        reportSettingsReady_ = true;
        auto addSendItem = [this](QMenu* menu, std::function<std::string()> folder,
                                  std::function<void()> send) {
            // A frame without this menu simply gets no item.
            if (!menu) return;
            QAction* item = menu->addAction(qs(textbank::rstrSendingEMail));
            item->setObjectName("SendingEMailItem");
            QObject::connect(item, &QAction::triggered, this, [this, send] {
                runAction("TDecoratedMainBaseForm_1.SendFolder", send);
            });
            // The item is offered exactly when its folder exists.
            QObject::connect(menu, &QMenu::aboutToShow, this, [item, folder] {
                // Asked each time the menu opens, because the folder can be changed, made or
                // removed in between. The empty name is tested first, so is_directory gets a real
                // path.
                const std::string f = folder();
                item->setEnabled(!f.empty() && std::filesystem::is_directory(f));
            });
        };
        addSendItem(
            frame.EmailFolderMenu(),
            [this] { return reportSettings_->frame()->FldrEmailAddr().toStdString(); },
            [this] { SendEMailFolder(); });
        addSendItem(
            frame.SendRepFolderMenu(),
            [this] { return reportSettings_->frame()->FldrSendRep().toStdString(); },
            [this] { SendReportFolder(); });
    }
    // The short style is read for this window by its name, unlike the mail settings above, which
    // hold for the schema. Without a stored value the full style is used.
    if (!schema.empty())
        reportSettings_->setShortStyle(formSettings()
                                           .GetSetting(schema, objectName().toStdString(),
                                                       "ReportSettings1", {},
                                                       settings::SettingKind::Boolean, false)
                                           .toBool());
}

void TDecoratedMainBaseForm_1::ShowReportSettings() {
    // Opens out the full settings. SaveFormSettings stores the style in force at that time, so the
    // change lasts beyond this call unless the style is switched back.
    reportSettings_->setShortStyle(false);
    reportSettings_->show();
    mainPages_->setCurrentWidget(tabSheet2_);
    // Comes after the tab is switched, when the panel is in view; a disabled panel is not given
    // the focus.
    if (reportSettings_->isEnabled()) reportSettings_->setFocus();
}

// ---- texts and look ------------------------------------------------------------------------

void TDecoratedMainBaseForm_1::SetTexts() {
    TMainBaseForm::SetTexts();
    QPalette header = stRepHeader_->palette();
    header.setColor(QPalette::WindowText, QColor::fromRgb(textbank::clHotCaption));
    header.setColor(QPalette::Window, QColor::fromRgb(textbank::clPaleBackground));
    stRepHeader_->setPalette(header);
    QPalette described = stSelectedRep_->palette();
    described.setColor(QPalette::Window, QColor::fromRgb(textbank::clPaleBackground));
    stSelectedRep_->setPalette(described);
    btnByEmail_->setText(qs(textbank::rstr_to_Send));
    selectionBox_->setTitle(" " + qs(textbank::rstrIntoReport) + " ");
    const textbank::NamedText* items[] = {&textbank::rstrSelected, &textbank::rstrUnSelected,
                                          &textbank::rstrAll, &textbank::rstrPreviouslySelected};
    // The list holds three items, or four after AddPreviouslySelectedItem. The double limit lets
    // the same loop serve both: with three the last text stays unused.
    for (std::size_t i = 0; i < selectionItems_.size() && i < 4; ++i)
        selectionItems_[i]->setText(selectionCaption(*items[i]));
    // A module may put pages of its own before the report page.
    mainPages_->setTabText(mainPages_->indexOf(tabSheet2_), qs(textbank::rstrReportsParams));
    groupBox1_->setTitle(" " + qs(textbank::rstrPeriod) + " ");
    selBtn_->setToolTip(qs(textbank::rstr_to_SelectAll));
    disSelBtn_->setToolTip(qs(textbank::rstr_to_Unselect));
    invertBtn_->setToolTip(qs(textbank::rstr_to_InvertSelect));
    actSendReports_->setText(qs(textbank::rstr_to_Send));
    actSendReports_->setToolTip({});
    viewListItem_->setText(qs(textbank::rstrJobsStackOfSending));
    delReportsItem_->setText(qs(textbank::rstr_to_DelPreparedReports));
    cancelSendItem_->setText(qs(textbank::rstr_to_DelJobs));
    scrollDateTime_->setUseSysLocaleFormat(true);
    // The run button's caption depends on the mode and on the language, so a new language has to
    // choose it again.
    ReportSettings1ChangeMode();
    // These are the widgets this class makes and names itself. One added to buildLayout whose text
    // is set by this class belongs in this list too.
    for (QObject* own : std::initializer_list<QObject*>{topPanel_,
                                                        sttxtTopPanelL_,
                                                        topPanelText_,
                                                        mainPages_,
                                                        tabSheet1_,
                                                        tabSheet2_,
                                                        pnlFilter_,
                                                        selectionBox_,
                                                        labRecCount_,
                                                        panel4_,
                                                        panel5_,
                                                        groupBox1_,
                                                        scrollDateTime_,
                                                        pnlRepParams_,
                                                        paramPages_,
                                                        pnlLeft_,
                                                        stRepHeader_,
                                                        repItemBox_,
                                                        toolBar1_,
                                                        panel6_,
                                                        stSelectedRep_,
                                                        repBtn_,
                                                        pnlEmailOperation_,
                                                        btnByEmail_,
                                                        btnByEmailOperation_,
                                                        pmenuByEmailOperation_})
        ExcludeFromTranslation(own);
    for (QRadioButton* item : selectionItems_) ExcludeFromTranslation(item);
    // Begins at 1, so page 0 and its box from buildReportsPage are not registered here. A page
    // without a marked box adds just the page.
    for (int i = 1; i < paramPages_->count(); ++i) {
        ExcludeFromTranslation(paramPages_->widget(i));
        if (QGroupBox* box = GetItemBox(paramPages_->widget(i))) ExcludeFromTranslation(box);
    }
}

void TDecoratedMainBaseForm_1::LoadGlyphs() {
    TMainBaseForm::LoadGlyphs();
    // Sets the run button's icon as well as its caption; earlier calls may have found no glyph
    // library and left the icon out.
    ReportSettings1ChangeMode();
    if (glyphLibrary()) btnByEmail_->setIcon(glyphLibrary()(64));
}

void TDecoratedMainBaseForm_1::ReportSettings1ChangeMode() {
    // Viewing is the fallback, and saving is tested before mail. Caption and icon are chosen
    // together, so a new mode needs both. The icon is left alone while there is no glyph library,
    // and the caption still changes.
    const textbank::NamedText* caption = &textbank::rstr_to_View;
    int glyph = 55;
    if (reportSettings_->GetSaveMode()) {
        caption = &textbank::rstr_to_Save;
        glyph = 65;
    } else if (reportSettings_->GetByEmailMode()) {
        caption = &textbank::rstr_to_Prepare;
        glyph = 66;
    }
    repBtn_->setText(qs(*caption));
    if (glyphLibrary()) repBtn_->setIcon(glyphLibrary()(glyph));
}

void TDecoratedMainBaseForm_1::AfterTranslate() {
    TMainBaseForm::AfterTranslate();
    // Without a connected page control the header is hidden and empty, and has to stay so instead
    // of showing the pair of quotes GetReportsHeader returns then.
    if (reportsPages_) UpdateReportsHeader();
    sttxtTopPanelL_->setText(qs(GetTopPanelPrefix()));
}

// The text is a mark and not meant to be read; SetupLabel has to pass over the label before it is
// seen.
QLabel* TDecoratedMainBaseForm_1::NoParamsLabel(QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(kNoParamsMark), parent);
    label->setObjectName("NoRepParams");
    return label;
}

void TDecoratedMainBaseForm_1::SetupLabel(QLabel* label) {
    // Other labels go to the base class. The mark works once: after the text is replaced the label
    // no longer matches, so it is also registered with ExcludeFromTranslation below.
    if (label->text() != QString::fromUtf8(kNoParamsMark)) return TMainBaseForm::SetupLabel(label);
    label->setText(qs(textbank::rstr_msg_NoReportParams));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ExcludeFromTranslation(label);
}

// ---- the report list -----------------------------------------------------------------------

void TDecoratedMainBaseForm_1::clearReports() {
    // Clearing changes the current row, which would run RepItemBoxClick halfway. FDescriptions is
    // left alone on purpose of use: SetReportCaptions still needs it for pairing, and
    // FillReportList clears it itself.
    const QSignalBlocker block(repItemBox_);
    repItemBox_->clear();
    reportObjects_.clear();
}

void TDecoratedMainBaseForm_1::addReportEntry(const QString& caption,
                                              std::unique_ptr<TReportObject> object) {
    const QSignalBlocker block(repItemBox_);
    // Created with the list as parent, the item is appended to it and owned by it. The object is
    // appended to reportObjects_ in the same call, which keeps both at the same position; an
    // object may be null, but its place must be filled.
    auto* item = new QListWidgetItem(caption, repItemBox_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    reportObjects_.push_back(std::move(object));
}

const TReportRec* TDecoratedMainBaseForm_1::ownReports() const {
    // The table is filled on the first call, which is why a const method takes the const off. The
    // closing record is added in any case, so the table is not empty afterwards and later calls
    // return it as it is, also when no module or service was found.
    auto& table = const_cast<std::vector<TReportRec>&>(ownReportTable_);
    if (table.empty()) {
        // The records point into the strings of the service's reports and copy nothing; those
        // strings have to stay in place while the table is in use.
        if (const ServiceDefinition* service =
                module() ? module()->service(serviceGuid()) : nullptr)
            for (const ServiceReport& r : service->reports)
                table.push_back(
                    {r.guid.c_str(), r.name.russian.c_str(), r.description.russian.c_str()});
        table.push_back({nullptr, nullptr, nullptr});
    }
    return table.data();
}

void TDecoratedMainBaseForm_1::TranslateReportText(const TReportRec& rec, int, std::string& name,
                                                   std::string& description, int kind) const {
    name = rec.RName ? rec.RName : "";
    description = rec.RDesc ? rec.RDesc : "";
    // A name without Russian letters counts as needing no translation, and its description is then
    // left untranslated with it. Kind 1 is translated only while IsAplTranslation holds, kind 2
    // without that condition; for other kinds the texts stay as they were given.
    if (!textbank::RusCharExists(name)) return;
    if (kind == 1 && IsAplTranslation()) {
        name = AplStr(qs(name)).toStdString();
        description = AplStr(qs(description)).toStdString();
    } else if (kind == 2) {
        name = RepStr(qs(name)).toStdString();
        description = RepStr(qs(description)).toStdString();
    }
}

void TDecoratedMainBaseForm_1::FillReportList(const TReportRec* reports, bool checkRights) {
    clearReports();
    FDescriptions.clear();
    std::unique_ptr<db::Package> menupack;
    if (checkRights) {
        // The package is made once for the whole list and then asked for each report. Without
        // checkRights it stays null and all reports are taken.
        menupack =
            std::make_unique<db::Package>(GetSession(), nullptr, "opMENUPACK", "XXX.MENUPACK");
        db::setShemaComponent(*menupack, GetShema());
    }
    auto translate = [this](const TReportRec& rec, int index, std::string& name,
                            std::string& description,
                            int kind) { TranslateReportText(rec, index, name, description, kind); };
    // The table ends at the first record with a null GUID; an empty GUID does not end it. A null
    // table gives an empty list.
    for (int index = 0; reports && reports[index].RGuid; ++index) {
        const TReportRec& rec = reports[index];
        if (menupack) {
            const core::Variant allowed = menupack->execFunc(
                "GET_ACTIVE_RIGHTS_REP", {core::Variant(std::string(rec.RGuid))});
            // Anything but 1 keeps the report out, a database null included. Skipped records leave
            // gaps: later objects keep their index in the table while their rows move up.
            if (allowed.isNull() || allowed.toInt64() != 1) continue;
        }
        auto object = std::make_unique<TReportObject>(rec, translate, index);
        const QString caption = qs(object->Caption);
        FDescriptions.append(qs(object->Description));
        ExtraPhrases().append(qs(object->Description));
        addReportEntry(caption, std::move(object));
    }
}

// Appends one report to what is listed, without asking for rights. The index must lie within the
// table, as it is not checked against the end.
void TDecoratedMainBaseForm_1::AddReport(const TReportRec* reports, int index) {
    auto translate = [this](const TReportRec& rec, int row, std::string& name,
                            std::string& description,
                            int kind) { TranslateReportText(rec, row, name, description, kind); };
    auto object = std::make_unique<TReportObject>(reports[index], translate, index);
    // Read in a statement of its own, because within one call the order of the arguments is open
    // and the object might be moved away first.
    const QString caption = qs(object->Caption);
    FDescriptions.append(qs(object->Description));
    ExtraPhrases().append(qs(object->Description));
    addReportEntry(caption, std::move(object));
}

void TDecoratedMainBaseForm_1::DeleteReport(int index) {
    if (index < 0 || index >= repItemBox_->count()) return;
    const QSignalBlocker block(repItemBox_);
    // takeItem only detaches the entry and leaves it to the caller to delete. The same position
    // then goes from the objects and the descriptions. The later objects keep their own index, so
    // their parameter pages still fit.
    delete repItemBox_->takeItem(index);
    if (index < int(reportObjects_.size())) reportObjects_.erase(reportObjects_.begin() + index);
    if (index < FDescriptions.size()) FDescriptions.removeAt(index);
}

void TDecoratedMainBaseForm_1::SetReportCaption(int index, const std::string& caption) {
    // An index outside the list gives null and changes nothing. Only the shown text changes:
    // GetCheckedReports goes on using the name in the report object.
    if (QListWidgetItem* item = repItemBox_->item(index)) item->setText(qs(caption));
}

std::string TDecoratedMainBaseForm_1::GetReportCaption(int index) const {
    const QListWidgetItem* item = repItemBox_->item(index);
    return item ? item->text().toStdString() : std::string();
}

void TDecoratedMainBaseForm_1::SetReportCaptions(const std::vector<std::string>& captions) {
    clearReports();
    // Descriptions may be given before the captions. If there are as many of them as captions they
    // are joined by position and stored back translated; otherwise the objects get an empty
    // description and FDescriptions is not touched.
    const bool paired = FDescriptions.size() == qsizetype(captions.size());
    auto translate = [this](const TReportRec& rec, int index, std::string& name,
                            std::string& description,
                            int kind) { TranslateReportText(rec, index, name, description, kind); };
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const std::string description = paired ? FDescriptions[qsizetype(i)].toStdString() : "";
        // The empty GUID makes reportKey identify these reports by their caption.
        const TReportRec rec{"", captions[i].c_str(), description.c_str()};
        auto object = std::make_unique<TReportObject>(rec, translate, int(i));
        if (paired) FDescriptions[qsizetype(i)] = qs(object->Description);
        addReportEntry(qs(object->Caption), std::move(object));
    }
}

void TDecoratedMainBaseForm_1::SetReportDescriptions(const std::vector<std::string>& descriptions) {
    // With as many objects as texts, each object is built anew with its old GUID, name and index
    // and the new description. Otherwise the texts are just kept for a later SetReportCaptions.
    // Both ways append, so FDescriptions must be empty on entry for its positions to match the
    // rows.
    if (!reportObjects_.empty() && reportObjects_.size() == descriptions.size()) {
        auto translate = [this](const TReportRec& rec, int index, std::string& name,
                                std::string& description, int kind) {
            TranslateReportText(rec, index, name, description, kind);
        };
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            std::unique_ptr<TReportObject>& old = reportObjects_[i];
            if (!old) continue;
            const TReportRec rec{old->Guid.c_str(), old->Name.c_str(), descriptions[i].c_str()};
            auto object = std::make_unique<TReportObject>(rec, translate, old->Index);
            FDescriptions.append(qs(object->Description));
            old = std::move(object);
        }
        return;
    }
    for (const std::string& d : descriptions) FDescriptions.append(qs(d));
}

void TDecoratedMainBaseForm_1::SetReportKinds(const std::vector<std::string>& kinds) {
    FReportKinds.clear();
    for (const std::string& k : kinds) FReportKinds.append(qs(k));
}

int TDecoratedMainBaseForm_1::ReportCount() const {
    return repItemBox_->count();
}

const TReportObject* TDecoratedMainBaseForm_1::ReportObject(int index) const {
    // Gives null outside the range; callers also have to expect it for a row that was added
    // without an object.
    if (index < 0 || index >= int(reportObjects_.size())) return nullptr;
    return reportObjects_[std::size_t(index)].get();
}

std::string TDecoratedMainBaseForm_1::GetReportDescription(int index) const {
    if (index < 0 || index >= FDescriptions.size()) return {};
    return FDescriptions[index].toStdString();
}

int TDecoratedMainBaseForm_1::GetReportPageIndex(int index) const {
    if (index < 0 || index >= repItemBox_->count()) return -1;
    // The object's index is its place in the report table, not its row. If the second of three
    // reports was refused for lack of rights, row 1 holds the third, and its page is 2. A row
    // without an object uses its own number.
    if (const TReportObject* object = ReportObject(index)) return object->Index;
    return index;
}

void TDecoratedMainBaseForm_1::SetReportChecked(int index, bool checked) {
    // Signals are not blocked, so a changed tick runs RepItemBoxClick.
    if (QListWidgetItem* item = repItemBox_->item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TDecoratedMainBaseForm_1::IsReportChecked(int index) const {
    const QListWidgetItem* item = repItemBox_->item(index);
    return item && item->checkState() == Qt::Checked;
}

void TDecoratedMainBaseForm_1::SetReportEnabled(int index, bool enabled) {
    // Disabling leaves the tick in place, and neither IsReportChecked nor GetCheckedReports looks
    // at this flag. An entry that must not run has to be unticked as well.
    if (QListWidgetItem* item = repItemBox_->item(index))
        item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled
                               : item->flags() & ~Qt::ItemIsEnabled);
}

TRepCaptionItemList TDecoratedMainBaseForm_1::GetCheckedReports() const {
    TRepCaptionItemList ticked;
    for (int i = 0; i < repItemBox_->count(); ++i) {
        if (!IsReportChecked(i)) continue;
        // Each result carries the row and, next to it, the object's index. Without an object the
        // row stands for both, the GUID stays empty and the shown text serves as the name.
        if (const TReportObject* object = ReportObject(i))
            ticked.push_back({{}, i, object->Index, object->Guid, object->TranslatedName});
        else
            ticked.push_back({{}, i, i, {}, repItemBox_->item(i)->text().toStdString()});
    }
    return ticked;
}

std::pair<int, std::string> TDecoratedMainBaseForm_1::GetSelectedReportCaption() const {
    const int index = repItemBox_->currentRow();
    // Returns -1 and an empty caption when no row is current. Otherwise the caption has a blank on
    // each side, since it becomes the title of a group box.
    if (index < 0) return {-1, {}};
    const TReportObject* object = ReportObject(index);
    return {index,
            " " +
                (object ? object->TranslatedName : repItemBox_->item(index)->text().toStdString()) +
                " "};
}

void TDecoratedMainBaseForm_1::RepItemBoxClick() {
    const auto [index, caption] = GetSelectedReportCaption();
    // With no row chosen the index is -1, so the description is emptied while the parameter page
    // stays as it was.
    stSelectedRep_->setText(qs(GetReportDescription(index)));
    if (index >= 0) SelectParamPage(GetReportPageIndex(index));
}

// ---- parameter pages -----------------------------------------------------------------------

QGroupBox* TDecoratedMainBaseForm_1::AddParamPage(const QString& name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // A page of more parameters than a small screen has room for scrolls in a panel of its own:
    // the period, the list of reports and the run button stay in sight.
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(name + "Scroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the inner widget follow the width of the scroll area, so that the box fills the page
    // and scrolling begins only when its contents need more room.
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(inner);
    box->setObjectName(name + "Box");
    // GetItemBox finds the box by this property and not by its name, which callers may change, as
    // buildReportsPage does for the first page.
    box->setProperty(kItemBoxProperty, true);
    innerLayout->addWidget(box);
    scroll->setWidget(inner);
    layout->addWidget(scroll);
    paramPages_->addTab(page, name);
    // Adding a second or later page does not change the current one, so no currentChanged comes
    // and the new page's size policy has to be set here.
    fitParamPages();
    return box;
}

void TDecoratedMainBaseForm_1::fitParamPages() {
    for (int i = 0; i < paramPages_->count(); ++i) {
        QWidget* page = paramPages_->widget(i);
        // The stack inside a tab widget asks for the largest of its pages but passes over those
        // with the Ignored policy. With pages 200 and 700 high and the first one shown, it asks
        // for 200.
        const auto policy =
            i == paramPages_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        page->setSizePolicy(policy, policy);
    }
    // Tells the surrounding layout that the wanted size has changed.
    paramPages_->updateGeometry();
}

QGroupBox* TDecoratedMainBaseForm_1::GetItemBox(QWidget* page) const {
    if (!page) throw core::InternalError("TDecoratedMainBaseForm_1.GetItemBox", "tb_sheet=nil");
    // Searches the whole depth, since AddParamPage puts the box inside a scroll area. A page built
    // another way may have no marked box and gives null, which callers have to test.
    for (QGroupBox* box : page->findChildren<QGroupBox*>())
        if (box->property(kItemBoxProperty).toBool()) return box;
    return nullptr;
}

QGroupBox* TDecoratedMainBaseForm_1::GetItemBox(int page) const {
    // A page number outside the range gives a null widget, so it ends in the InternalError above
    // and not in a null result.
    return GetItemBox(paramPages_->widget(page));
}

void TDecoratedMainBaseForm_1::InitParamPages() {
    // The pages follow the chosen report, so the user gets no tabs to switch them by.
    paramPages_->tabBar()->hide();
    // Row and page can be matched by number only if there are equally many. Otherwise the titles
    // are left to UpdateItemBoxCaption, which names the visible box after the chosen report.
    if (repItemBox_->count() != paramPages_->count()) return;
    for (int n = 0; n < paramPages_->count(); ++n) {
        QWidget* page = paramPages_->widget(n);
        if (QGroupBox* box = GetItemBox(page)) {
            box->setTitle(repItemBox_->item(n)->text());
            continue;
        }
        // On a page without a marked box the group boxes directly on it take the report's name;
        // boxes nested deeper keep their titles.
        for (QGroupBox* box : page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            box->setTitle(repItemBox_->item(n)->text());
    }
}

void TDecoratedMainBaseForm_1::ShowParamPage(int index) {
    if (index < 0 || paramPages_->count() == 0) return;
    // An index past the end shows the last page: with two pages, index 4 gives page 1. So one page
    // can serve all reports. A negative index leaves the page unchanged.
    paramPages_->setCurrentIndex(std::min(index, paramPages_->count() - 1));
}

void TDecoratedMainBaseForm_1::SelectParamPage(int index) {
    ShowParamPage(index);
    UpdateItemBoxCaption();
}

void TDecoratedMainBaseForm_1::UpdateItemBoxCaption() {
    if (paramPages_->count() == 0) return;
    // Needed after each choice and not just when the page changes, because reports that share a
    // page would otherwise keep the title of the one before.
    if (QGroupBox* box = GetItemBox(paramPages_->currentWidget()))
        box->setTitle(qs(GetSelectedReportCaption().second));
}

// ---- period --------------------------------------------------------------------------------

core::DateTime TDecoratedMainBaseForm_1::GetDateBegin() const {
    return scrollDateTime_->BeginDate();
}
void TDecoratedMainBaseForm_1::SetDateBegin(core::DateTime value) {
    scrollDateTime_->setBeginDate(value);
}
core::DateTime TDecoratedMainBaseForm_1::GetDateEnd() const {
    return scrollDateTime_->EndDate();
}
void TDecoratedMainBaseForm_1::SetDateEnd(core::DateTime value) {
    scrollDateTime_->setEndDate(value);
}

void TDecoratedMainBaseForm_1::LoadPeriod() {
    const Period period = LoadReportPeriod(formSettings(), GetShemaQuietly());
    SetDateBegin(period.begin);
    SetDateEnd(period.end);
}

// ---- filters -------------------------------------------------------------------------------

int TDecoratedMainBaseForm_1::SelectionIndex() const {
    for (std::size_t i = 0; i < selectionItems_.size(); ++i)
        if (selectionItems_[i]->isChecked()) return int(i);
    return -1;
}

void TDecoratedMainBaseForm_1::SetSelectionIndex(int index) {
    if (index >= 0 && index < int(selectionItems_.size()))
        selectionItems_[std::size_t(index)]->setChecked(true);
}

void TDecoratedMainBaseForm_1::AddPreviouslySelectedItem(const std::vector<data::DataSet*>& lists) {
    // A fourth item is already there, so a second call does nothing; otherwise the handlers below
    // would be wrapped twice.
    if (selectionItems_.size() > 3) return;
    auto* item =
        new QRadioButton(selectionCaption(textbank::rstrPreviouslySelected), selectionBox_);
    item->setObjectName("SelectionItem3");
    selectionBox_->layout()->addWidget(item);
    // Takes the id 3, which matches its place in selectionItems_ and the case in
    // GetSelectionFilter.
    selectionItems_.front()->group()->addButton(item, 3);
    selectionItems_.push_back(item);
    // Each click opens a new round. Rows stamped with the number of an earlier round no longer
    // match the filter unless they are still marked.
    QObject::connect(item, &QAbstractButton::clicked, this, [this] { ++FPredCheck; });
    for (data::DataSet* list : lists) {
        auto opened = list->events().afterOpen;
        // The earlier handler is held by copy and runs first. The field's handler is attached
        // after each opening, and a list without the mark field is left without one.
        list->events().afterOpen = [this, opened](data::DataSet& ds) {
            if (opened) opened(ds);
            if (data::Field* mark = ds.findField(kRCheckField))
                mark->setOnChange([this](data::Field& changed) {
                    data::Field* round = changed.dataSet().findField("PREDCHECK");
                    // Stamps the row with the current round while this choice is active. Unmarking
                    // it then leaves it in view: its mark is no longer '+', but the second half of
                    // the filter still finds the round's number.
                    if (round && SelectionIndex() == 3)
                        round->setValue(core::Variant(std::int64_t(FPredCheck)));
                });
        };
    }
}

std::string TDecoratedMainBaseForm_1::GetSelectionFilter() {
    const std::string field = kRCheckField;
    switch (SelectionIndex()) {
        case 0:
            return field + "='+'";
        case 1:
            return field + "='-'";
        case 3:
            // In round 2 the second half reads "PREDCHECK = 2". The outer brackets are needed
            // because ApplyFilter joins the parts with AND, which binds more tightly than OR.
            return "((" + field + "= '+') OR (PREDCHECK = " + std::to_string(FPredCheck) + "))";
        default:
            // Covers "all" and the case of no item checked (-1): an empty part puts no limit on
            // the rows.
            return {};
    }
}

void TDecoratedMainBaseForm_1::ApplyFilter() {
    data::DataSet* ds = CurrentDataSet();
    if (!ds) return;
    std::string filter;
    // Empty parts are left out, so "A=1", "" and "B=2" give "A=1 AND B=2". The parts are not
    // bracketed here; one that contains OR has to bring its own brackets.
    for (const std::string& part : {GetMainFilter(), GetSelectionFilter(), GetAddFilter()}) {
        if (part.empty()) continue;
        filter = filter.empty() ? part : filter + " AND " + part;
    }
    // An unchanged text is not set again, which spares the dataset from filtering anew. In that
    // case the filtered switch is not touched either.
    if (filter == ds->filter()) return;
    ds->setFilter(filter);
    ds->setFiltered(true);
}

void TDecoratedMainBaseForm_1::SelectionBoxClick() {
    ApplyFilter();
}

// ---- header, top panel, address ------------------------------------------------------------

void TDecoratedMainBaseForm_1::SetReportsPageControl(QTabWidget* pageControl) {
    if (pageControl == reportsPages_) return;
    // Cuts all connections from the old page control to this window. Without this, turning its
    // pages would go on rewriting the header.
    if (reportsPages_) QObject::disconnect(reportsPages_, nullptr, this, nullptr);
    reportsPages_ = pageControl;
    stRepHeader_->setVisible(pageControl != nullptr);
    if (!pageControl) {
        stRepHeader_->clear();
        return;
    }
    QObject::connect(pageControl, &QTabWidget::currentChanged, this,
                     [this](int) { UpdateReportsHeader(); });
    UpdateReportsHeader();
}

void TDecoratedMainBaseForm_1::UpdateReportsHeader() {
    stRepHeader_->setText(qs(GetReportsHeader()));
}

std::string TDecoratedMainBaseForm_1::GetReportsHeader() {
    // Without a page the result is a pair of quotes and not an empty text; a page titled "Stock"
    // comes back with the quotes around it.
    if (!reportsPages_ || reportsPages_->currentIndex() < 0) return "\"\"";
    return "\"" + reportsPages_->tabText(reportsPages_->currentIndex()).toStdString() + "\"";
}

void TDecoratedMainBaseForm_1::ShowReportsPage() {
    if (!reportsPages_) {
        // The list tab is the place to go in both cases; the rest applies only to a window whose
        // list is split into pages.
        mainPages_->setCurrentWidget(tabSheet1_);
        return;
    }
    mainPages_->setCurrentWidget(tabSheet1_);
    if (reportsPages_->currentIndex() < 0 && reportsPages_->count() > 0)
        reportsPages_->setCurrentIndex(0);
    if (QWidget* page = reportsPages_->currentWidget()) page->setFocus();
}

std::string TDecoratedMainBaseForm_1::GetCurrentName() const {
    data::DataSet* ds = CurrentDataSet();
    // Tested before the field is read: a closed or empty dataset has no record to take a name
    // from.
    if (!ds || !ds->active() || ds->isEmpty()) return {};
    const data::Field* field = ds->findField(FNameFld);
    return field ? field->displayText() : std::string();
}

std::string TDecoratedMainBaseForm_1::GetTopPanelPrefix() {
    data::DataSet* ds = CurrentDataSet();
    const data::Field* field = ds ? ds->findField(FNameFld) : nullptr;
    // A field the list gives no title of its own has nothing to say to a person: its raw name
    // ("NAME") is no caption.
    if (!field || field->displayLabel() == field->name()) return {};
    return field->displayLabel();
}

void TDecoratedMainBaseForm_1::UpdateTopPanel() {
    data::DataSet* ds = CurrentDataSet();
    // A closed or empty list shows GetEmptyCaption instead of a name. A list with records whose
    // name field is missing shows an empty text.
    topPanelText_->setText(
        qs(ds && ds->active() && !ds->isEmpty() ? GetCurrentName() : GetEmptyCaption()));
    sttxtTopPanelL_->setText(qs(GetTopPanelPrefix()));
}

void TDecoratedMainBaseForm_1::SetTopPanelText(const QString& text) {
    // Lasts until the next UpdateTopPanel, which writes its own text over it.
    topPanelText_->setText(text);
}

void TDecoratedMainBaseForm_1::SetTopPanelPrefix(const QString& text) {
    sttxtTopPanelL_->setText(text);
}

std::string TDecoratedMainBaseForm_1::GetEMailAddress() {
    std::string address;
    // An address set beforehand goes first, then the fixed one from the settings, then the one in
    // the current record.
    if (FEMailAddress) {
        address = *FEMailAddress;
    } else if (reportSettings_->frame()->UseCurrentAddress()) {
        address = reportSettings_->frame()->CurrentEmail().toStdString();
    } else {
        address = core::trim(GetEMailFromFields(CurrentDataSet()));
    }
    // An address set beforehand is good for one call; the next call goes back to the settings or
    // the record. Calling this just to look therefore uses it up.
    FEMailAddress.reset();
    return address;
}

std::string TDecoratedMainBaseForm_1::GetEMailFromFields(data::DataSet* fields) {
    // Gives an empty address when there is no record to read, just as when the field is missing,
    // so the caller has one case to handle.
    if (!fields || !fields->active() || fields->isEmpty()) return {};
    const data::Field* field = fields->findField(GetEMailFieldName());
    return field ? core::trim(field->asString()) : std::string();
}

TFilesForEMail& TDecoratedMainBaseForm_1::FilesForEMail() const {
    // Windows of one module share its queue, and those without a module share the static one, so
    // files waiting there may come from another window.
    return module() ? module()->FilesForEMail() : looseQueue();
}

// ---- marking on the server -----------------------------------------------------------------

bool TDecoratedMainBaseForm_1::CanFastRCheck(data::DataSet* dataSet, MarkMode mode) {
    if (!FFastRCheck || !FRChecking) return false;
    auto* query = dynamic_cast<QueryDataSet*>(dataSet);
    // A null dataset, or one that is no QueryDataSet, fails at the cast. The query is tested for
    // being open before its records are counted.
    if (!query || !query->active() || query->recordCount() < FFastRCheckMinRows) return false;
    // The server took the list's text in one piece of at most 3993 characters.
    if (query->query().expandedSql().size() > 3993) return false;
    if (!FRChecking->CanRChecking(query)) return false;
    // The base class has the last word, after the tests of this class have passed.
    return TMainBaseForm::CanFastRCheck(dataSet, mode);
}

TBaseForm::RCheckProc TDecoratedMainBaseForm_1::GetRCheckProc(data::DataSet*, MarkMode mode) {
    if (!FRChecking) return {};
    return FRChecking->RCheckProc(int(mode));
}

void TDecoratedMainBaseForm_1::BeforeSetCurrentDataSet(data::DataSet* dataSet) {
    const std::string what =
        "CurrentDataSet := " + (dataSet ? dataSet->name() : std::string("nil"));
    if (!dataSet)
        throw core::InternalError("TDecoratedMainBaseForm_1.BeforeSetCurrentDataSet", what);
    const data::Field* field = dataSet->findField(kRCheckField);
    // The mark field is demanded of an open dataset only; a closed one passes without it. The
    // check runs on the dataset before it becomes current, so a refusal leaves the old one in
    // place.
    if (dataSet->active() && !field)
        throw core::InternalError("TDecoratedMainBaseForm_1.BeforeSetCurrentDataSet",
                                  what + ", \"" + kRCheckField + "\" field not found");
}

}  // namespace framework

namespace framework {

void TDecoratedMainBaseForm_1::SetReportPerRecord(bool value) {
    // Stored before the call below, so that ReportPerRecordChanged sees the new value. The call is
    // made even if the value is the same as before.
    FReportPerRecord = value;
    ReportPerRecordChanged();
}

void TDecoratedMainBaseForm_1::SetEmailModeAllowed(bool allowed) {
    widgets::TSettingsFrame& frame = *ReportSettings1()->frame();
    // Works on a copy of the modes and hands the whole set back; changing the copy alone would not
    // reach the frame. Allowing what is already allowed, or removing what is absent, leaves the
    // set as it was.
    widgets::TModeList modes = frame.ModeList();
    if (allowed)
        modes.insert(widgets::TRepMode::rmdByEmail);
    else
        modes.erase(widgets::TRepMode::rmdByEmail);
    frame.setModeList(modes);
}

}  // namespace framework
