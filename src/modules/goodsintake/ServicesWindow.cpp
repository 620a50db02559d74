/*
 * Shows a modal list of services in which one flag, ZQK, can be switched for the current row or
 * for the whole list. The constructor builds the query, the three commands and the grid; FormShow
 * then opens the query and enables the commands. A click on the ZQK cell and the Space key go
 * through toggleCurrent, the commands through setAll, and both end in writeFlag, which calls the
 * package and then copies the new value into the open dataset. The writing paths check canEdit
 * themselves, so disabled buttons are not the only guard.
 */
#include "ServicesWindow.h"

#include "GoodsintakeTexts.h"

#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/TDlgBaseForm.h"
#include "textbank/QtText.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace goodsintake {
namespace {

using textbank::qs;

// Shows the check-box columns without letting a click tick them: a flag changes only through
// the window's own update.
class ReadOnlyChecks : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The stock delegate would toggle a checkable item here by itself. Returning false leaves the
    // event unhandled, so the view still emits clicked, which is what the ZQK handler listens to.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex&) override {
        return false;
    }
};

class TFormDenyService : public framework::TDlgBaseForm {
public:
    explicit TFormDenyService(const framework::FormArgs& args)
        : TDlgBaseForm(args), pack_(framework::schemaPackage(*this, "PARAM_PACK")) {
        setObjectName("TFormDenyService");
        resize(640, 420);
        framework::QueryDataSet& q = *OraQuery1();
        // ZQK is the one column this window writes; ID is needed for the package call and for
        // finding the row again after setAll.
        q.query().setSql(
            "SELECT T.ID, T.NAME, T.MEASUREMENT, T.NDS, T.ZQK, T.VAT_OFF, T.RACTIVE, T.INCLUDE, "
            "T.SNAME FROM &shema.V_SERVICE T &ORDER &FIELD");
        framework::setOrder(q, "ID");
        actCheckAll_ =
            framework::operationAction(*this, "actCheckAll", [this] { setAll(Target::Set); });
        actUnCheckAll_ =
            framework::operationAction(*this, "actUnCheckAll", [this] { setAll(Target::Clear); });
        actInvertCheck_ =
            framework::operationAction(*this, "actInvertCheck", [this] { setAll(Target::Invert); });
        clientLayout()->addWidget(framework::actionBar(
            this, "ToolBar1", {actCheckAll_, actUnCheckAll_, actInvertCheck_}));
        grid_ = AddGrid(q, "DBGrid3", QString());
        framework::dressSelectDataSet(q, grid_,
                                      {{"NAME", &rstrSrvName},
                                       {"MEASUREMENT", &rstrSrvMeasurement},
                                       {"NDS", &rstrSrvVat},
                                       {"ZQK", &rstrSrvLoad},
                                       {"VAT_OFF", &rstrSrvVatOff}},
                                      {});
        if (auto* model = dynamic_cast<data::DataSetModel*>(grid_->model()))
            for (const char* name : {"RACTIVE", "INCLUDE", "ZQK", "VAT_OFF"})
                model->setCheckColumn(name);
        // A Qt view does not take ownership of its delegate, so the grid is made its parent and
        // frees it.
        grid_->setItemDelegate(new ReadOnlyChecks(grid_));
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        clientLayout()->addWidget(grid_, 1);
        // Only the ZQK column reacts. toggleCurrent works on the dataset's current row and not on
        // `index`, so the grid must already have moved the dataset to the clicked row.
        connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
            auto* model = dynamic_cast<data::DataSetModel*>(grid_->model());
            const data::Field* field = model ? model->fieldOfColumn(index.column()) : nullptr;
            if (field && field->name() == "ZQK") toggleCurrent();
        });
    }

    // Has to be set before ShowModal: the commands are enabled from it in FormShow, and a later
    // change would not update them by itself.
    bool canEdit = false;

protected:
    void AfterCreateForm() override {
        TDlgBaseForm::AfterCreateForm();
        SetCurrentDataSet(OraQuery1());
    }
    void FormShow() override {
        TDlgBaseForm::FormShow();
        // The list is opened before updateActions, because the commands depend on there being
        // rows.
        runAction("TFormDenyService.FormShow", [this] { framework::openQuietly(*OraQuery1()); });
        updateActions();
    }
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        framework::stretchGrids(this);
        grid_->setToolTip(qs(rstrServices));
        OkBtn()->setText(qs(rstrCloseServices));
        framework::captionActions(*this, {{actCheckAll_, &rstrSrvCheckAll},
                                          {actUnCheckAll_, &rstrSrvUnCheckAll},
                                          {actInvertCheck_, &rstrSrvInvertCheck}});
    }
    // Space without modifiers toggles the row whichever column is current. It is reported as
    // handled even when the window is read-only, so the base class never sees it; other keys and
    // other grids go to the base.
    bool GridKeyPress(QTableView* grid, QKeyEvent* event) override {
        if (grid != grid_ || event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier)
            return TDlgBaseForm::GridKeyPress(grid, event);
        toggleCurrent();
        return true;
    }

private:
    enum class Target { Set, Clear, Invert };

    void updateActions() {
        const bool on = canEdit && framework::hasRows(*OraQuery1());
        for (QAction* action : {actCheckAll_, actUnCheckAll_, actInvertCheck_})
            action->setEnabled(on);
    }

    // The current service's flag becomes `on`: written alone, then shown without reading the
    // list again.
    void writeFlag(bool on) {
        // The package is called first, so if it throws, the row on screen keeps its old flag.
        data::DataSet& ds = *OraQuery1();
        pack_->execProc("UPD_SERVICE_ZQK",
                        {ds.fieldByName("ID").value(), std::int64_t(on ? 1 : 0)});
        ds.edit();
        // If edit() has put the dataset into insert state there was no row to edit; cancelling
        // keeps an empty new row from being posted.
        if (ds.state() == data::DataSetState::Insert) return ds.cancel();
        ds.fieldByName("ZQK").setValue(std::int64_t(on ? 1 : 0));
        ds.post();
    }

    // Only 1 counts as set, so inverting a row with any other number writes 1.
    bool flagOf(const data::DataSet& ds) const {
        return ds.fieldByName("ZQK").value().toInt64() == 1;
    }

    void toggleCurrent() {
        if (!canEdit || !framework::hasRows(*OraQuery1())) return;
        runAction("TFormDenyService.ToggleServiceLoad",
                  [this] { writeFlag(!flagOf(*OraQuery1())); });
    }

    // Every service in turn, each its own write (a step of the command's operation): a refused
    // one ends the command there and the services before it keep their new flag.
    void setAll(Target target) {
        // The loop moves the dataset's cursor, so the current ID is remembered first and located
        // again afterwards, also when a failed write has broken the loop. The inner block keeps
        // the controls disabled until that is done, so the grid does not follow the walk.
        data::DataSet& ds = *OraQuery1();
        if (!canEdit || !framework::hasRows(ds)) return;
        const core::Variant current = ds.fieldByName("ID").value();
        {
            data::ControlsDisabled quiet(ds);
            for (ds.first(); !ds.eof(); ds.next()) {
                // Set and Clear ignore the old value and write rows that already have it; Invert
                // reads the flag of each row as the loop reaches it, so 1, 0, 1 becomes 0, 1, 0.
                const bool on = target == Target::Set     ? true
                                : target == Target::Clear ? false
                                                          : !flagOf(ds);
                if (!runAction("TFormDenyService.SetAll", [this, on] { writeFlag(on); })) break;
            }
            ds.locate("ID", {current});
        }
    }

    std::unique_ptr<db::Package> pack_;
    QTableView* grid_ = nullptr;
    QAction* actCheckAll_ = nullptr;
    QAction* actUnCheckAll_ = nullptr;
    QAction* actInvertCheck_ = nullptr;
};

}  // namespace

void ShowServicesWindow(QWidget* owner, db::Session* session, const std::string& shema,
                        bool canEdit) {
    // The window belongs to this call and is destroyed on return, after ShowModal has ended.
    std::unique_ptr<TFormDenyService> window(
        framework::TDlgBaseForm::CreateDlg<TFormDenyService>(owner, session, shema, true, 1));
    window->canEdit = canEdit;
    window->ShowModal();
}

}  // namespace goodsintake
