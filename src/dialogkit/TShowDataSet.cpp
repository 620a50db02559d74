/*
 * Shows a dataset in a modal grid and keeps the grid's current row and the dataset's current
 * record in step. Choosing a row moves the dataset through the currentRowChanged handler; the
 * navigation buttons and the wheel move the dataset first and then call followCurrent to bring the
 * grid along. Rows count from 0 and records from 1, so each direction shifts by one. The window
 * holds only a reference to the dataset, which has to outlive it.
 */
#include "dialogkit/TShowDataSet.h"
#include "dialogkit/Texts.h"

#include "framework/DialogkitInt.h"
#include "framework/UiAction.h"

#include "core/MessageService.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "widgets/HelpFile.h"
#include "widgets/MaximisedBelowMain.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace dialogkit {
namespace {}  // namespace

TShowDataSet::TShowDataSet(data::DataSet& dataSet)
    : dataSet_(dataSet),
      model_(std::make_unique<data::DataSetModel>(dataSet)),
      panDesc_(new QLabel(this)),
      grid_(new QTableView(this)),
      report_(new QToolButton(this)),
      close_(new QPushButton(this)) {
    widgets::setHelp(this, "Dialogkit.hlp", "");
    setObjectName("TShowDataSet");
    // Maximised, the viewer keeps the main window's menu in sight; alone it maximises as usual.
    new widgets::MaximisedBelowMain(this, 5);
    setWindowTitle("ShowDataSet");
    panDesc_->setObjectName("panDesc");
    // A plain label leaves its background unpainted, so without this the palette colour below
    // would not show.
    panDesc_->setAutoFillBackground(true);
    QPalette money = panDesc_->palette();
    money.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
    panDesc_->setPalette(money);
    panDesc_->setMargin(4);
    panDesc_->hide();
    grid_->setObjectName("DBGrid1");
    grid_->setModel(model_.get());
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // Wheel events of a scroll area arrive at its viewport, so the filter is installed there and
    // not on the grid.
    grid_->viewport()->installEventFilter(this);
    // setModel gives the grid a new selection model, so this connection has to come after it. The
    // recNo test stops an echo: when followCurrent selects row 4 for record 5, 4 + 1 already
    // matches and the dataset is not moved again.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid() && dataSet_.active() && dataSet_.recNo() != index.row() + 1)
                    dataSet_.setRecNo(index.row() + 1);
            });

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName("ToolBar1");
    QStyle* style = this->style();
    // Turns one dataset move into a button's slot. The move is captured by value because the slot
    // lives on after this constructor returns.
    auto navigate = [this](auto move) {
        return [this, move] {
            if (!dataSet_.active()) return;
            move(dataSet_);
            followCurrent();
        };
    };
    toolBar
        ->addAction(style->standardIcon(QStyle::SP_MediaSkipBackward),
                    qs(textbank::rstr_to_FirstRec), navigate([](data::DataSet& d) { d.first(); }))
        ->setObjectName("First");
    toolBar
        ->addAction(style->standardIcon(QStyle::SP_MediaSeekBackward),
                    qs(textbank::rstr_to_PriorRec), navigate([](data::DataSet& d) { d.prior(); }))
        ->setObjectName("Prior");
    toolBar
        ->addAction(style->standardIcon(QStyle::SP_MediaSeekForward), qs(textbank::rstr_to_NextRec),
                    navigate([](data::DataSet& d) { d.next(); }))
        ->setObjectName("Next");
    toolBar
        ->addAction(style->standardIcon(QStyle::SP_MediaSkipForward), qs(textbank::rstr_to_LastRec),
                    navigate([](data::DataSet& d) { d.last(); }))
        ->setObjectName("Last");
    toolBar->addSeparator();
    report_->setObjectName("tbtReport");
    report_->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    report_->setToolTip(qs(textbank::rstrReport));
    connect(report_, &QToolButton::clicked, this, [this] { runReport(); });
    toolBar->addWidget(report_);

    close_->setObjectName("BitBtn1");
    close_->setText(qs(textbank::rstr_to_Close));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panDesc_);
    layout->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(toolBar);
    bottom->addStretch();
    bottom->addWidget(close_);
    layout->addLayout(bottom);
    resize(640, 400);
}

// The grid is a child widget that the base class destroys after model_ is gone, so it is detached
// while both still exist.
TShowDataSet::~TShowDataSet() {
    grid_->setModel(nullptr);
}

void TShowDataSet::SetDescription(const QString& text) {
    panDesc_->setText(text);
    panDesc_->setVisible(!text.isEmpty());
}

void TShowDataSet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The grid's hint names the grid in its report.
    grid_->setToolTip(panDesc_->isVisibleTo(this) ? panDesc_->text() : windowTitle());
    // Each column as wide as its caption and its texts need, none wider than half the grid.
    grid_->resizeColumnsToContents();
    // The floor of 100 pixels matters in a narrow window: a viewport of 600 caps columns at 300,
    // one of 150 at 100 instead of 75.
    const int widest = std::max(grid_->viewport()->width() / 2, 100);
    for (int column = 0; column < model_->columnCount(); ++column)
        if (grid_->columnWidth(column) > widest) grid_->setColumnWidth(column, widest);
    followCurrent();
}

// Keeps the column the user was in; with no current cell the column is -1, which max turns into 0.
// A closed or empty dataset has no record to select, so the grid is left alone.
void TShowDataSet::followCurrent() {
    if (!dataSet_.active() || dataSet_.isEmpty()) return;
    const QModelIndex index =
        model_->index(dataSet_.recNo() - 1, std::max(0, grid_->currentIndex().column()));
    grid_->setCurrentIndex(index);
}

// One wheel event moves one record, however large its delta. The event is consumed even when the
// dataset is closed, so the grid never scrolls by its own wheel handling.
bool TShowDataSet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (dataSet_.active()) {
            // Turned towards the user: the next record.
            if (wheel->angleDelta().y() < 0)
                dataSet_.next();
            else if (wheel->angleDelta().y() > 0)
                dataSet_.prior();
            followCurrent();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The text passed from the tooltip is filled in by showEvent, so the window must have been shown
// before this runs.
void TShowDataSet::runReport() {
    framework::runAction("TShowDataSet.Report", nullptr, [this] {
        framework::GridReport(&dataSet_, nullptr, grid_->toolTip().toStdString(), {},
                              windowTitle().toStdString());
    });
}

void ShowDataSetDescRC(data::DataSet* dataSet, const QString& caption, const QString& description,
                       int height, int width, bool showEmpty) {
    if (!dataSet) {
        core::ShowMessageBoxEx("ShowDataSet: ds are not assigned", "Dialogkit.so", 0);
        return;
    }
    if (!dataSet->active()) {
        core::ShowMessageBoxEx("ShowDataSet: ds не открыт", "Dialogkit.so", 0);
        return;
    }
    if (!showEmpty && dataSet->isEmpty()) {
        core::ShowMessageBox(textbank::text(textbank::rstrNoRecords), 2);
        return;
    }
    TShowDataSet window(*dataSet);
    // Each size is applied against the other's current value, so one can be given alone: height
    // 300 with width -1 gives 640 by 300.
    if (height >= 0) window.resize(window.width(), height);
    if (width >= 0) window.resize(width, window.height());
    window.setWindowTitle(caption);
    window.SetDescription(description);
    window.exec();
}

}  // namespace dialogkit
