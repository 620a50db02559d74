#include "RefusedChecksWindow.h"

#include "GoodsintakeTexts.h"
#include "ImportDialogs.h"

#include "core/MessageService.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"
#include "framework/TDlgBaseForm.h"
#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace goodsintake {
namespace {

using textbank::qs;

QPlainTextEdit* reasonMemo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setMaximumHeight(60);
    return memo;
}

class TfrmCanceledZQKTrn : public framework::TDlgBaseForm {
public:
    explicit TfrmCanceledZQKTrn(const framework::FormArgs& args)
        : TDlgBaseForm(args), pack_(framework::schemaPackage(*this, "ZQK_LOAD_PACK")) {
        setObjectName("TfrmCanceledZQKTrn");
        resize(1000, 600);
        framework::QueryDataSet& heads = *OraQuery1();
        heads.query().setSql("SELECT 0 AS RCHECK, T.* FROM &shema.V_ZQK_TRN_FALSE T &ORDER &FIELD");
        framework::setOrder(heads, "ID");
        lines_ = CreateQuery("oqCanceledZQKTrnSpec",
                             "SELECT T.* FROM &shema.V_ZQK_TRN_SPEC_FALSE T WHERE T.ID = :ID "
                             "&ORDER &FIELD");
        framework::setOrder(*lines_, "GDSNAME");

        acDel_ =
            framework::operationAction(*this, "acDelCanceledZQKTrn", [this] { deleteChecks(); });
        acReload_ = framework::operationAction(*this, "acReload", [this] { reprocess(); });
        acCheckAll_ =
            framework::operationAction(*this, "acCheckAll", [this] { CheckAllInGrid(headsGrid_); });
        acUnCheckAll_ = framework::operationAction(*this, "acUnCheckAll",
                                                   [this] { UnCheckAllInGrid(headsGrid_); });
        acInvertCheck_ = framework::operationAction(*this, "acInvertCheck",
                                                    [this] { InvertChecksInGrid(headsGrid_); });
        clientLayout()->addWidget(framework::actionBar(
            this, "ToolBar1", {acDel_, acReload_, acCheckAll_, acUnCheckAll_, acInvertCheck_}));

        auto* split = new QSplitter(Qt::Vertical, this);
        auto* top = new QWidget(split);
        auto* topRow = new QHBoxLayout(top);
        topRow->setContentsMargins(0, 0, 0, 0);
        auto* headColumn = new QVBoxLayout;
        headsGrid_ = AddGrid(heads, "dbgCanceledZQKTrn", QString());
        headColumn->addWidget(headsGrid_, 1);
        headReason_ = reasonMemo(top, "memHeadReason");
        headColumn->addWidget(headReason_);
        topRow->addLayout(headColumn, 1);
        filter_ = framework::radioGroup(*this, top, "RadioGroup1", rstrResultFilter,
                                        {&rstrFltAll, &rstrFltRefusedOwn, &rstrFltRefusedOthers,
                                         &rstrFltRefusedXjw, &rstrFltRepeated, &rstrFltDataError},
                                        0, [this] { applyFilter(); });
        topRow->addWidget(filter_, 0, Qt::AlignTop);
        split->addWidget(top);
        auto* bottom = new QWidget(split);
        auto* bottomColumn = new QVBoxLayout(bottom);
        bottomColumn->setContentsMargins(0, 0, 0, 0);
        linesGrid_ = AddGrid(*lines_, "dbgCanceledZQKTrnSpec", QString());
        bottomColumn->addWidget(linesGrid_, 1);
        lineReason_ = reasonMemo(bottom, "memLineReason");
        bottomColumn->addWidget(lineReason_);
        split->addWidget(bottom);
        clientLayout()->addWidget(split, 1);

        framework::dressSelectDataSet(
            heads, headsGrid_,
            {{"RCHECK", &rstrColChoice},
             {"STATE_NAME", &rstrColStatus},
             {"ID", &rstrColNumber},
             {"DATETIME", &rstrColServiceDate},
             {"PAYCODE", &rstrColPayCode},
             {"TOTSUM", &rstrColTotSum},
             {"TOTBASE", &rstrColTotBaseShort},
             {"TOTRUBL", &rstrColTotRubl},
             {"PAYCARD", &rstrColCard},
             {"PAYNAME", &rstrColPayName},
             {"OBJCODE", &rstrColObjCode},
             {"OBJTYPE", &rstrColObjType},
             {"DESKNUM", &rstrColDeskNum},
             {"CURRCODE", &rstrColCurrCode},
             {"CURRABBR", &rstrColCurrAbbr},
             {"CASHRATE", &rstrColCashRate}},
            [](data::DataSet& d) { return checkStateText(d.fieldByName("STATE").asString()); },
            "STATE_NAME");
        framework::dressSelectDataSet(*lines_, linesGrid_,
                                      {{"ID", &rstrColNumber},
                                       {"GDSCODE", &rstrColGoodsCode},
                                       {"GDSNAME", &rstrColGoodsName},
                                       {"PRICE", &rstrColPrice},
                                       {"QNTY", &rstrColQuantity},
                                       {"BCODE", &rstrColBarcode},
                                       {"ARTIC", &rstrColArticle},
                                       {"PRODTYPE", &rstrColProdType},
                                       {"PRODCODE", &rstrColProdCode}},
                                      {});
        heads.events().afterScroll = [this](data::DataSet& d) {
            headReason_->setPlainText(qs(d.fieldByName("REASON").asString()));
            followHead(d, *lines_);
            updateActions();
        };
        lines_->events().afterScroll = [this](data::DataSet& d) {
            lineReason_->setPlainText(qs(d.fieldByName("REASON").asString()));
        };
    }

    bool canReload = false;
    bool canEdit = false;

protected:
    void AfterCreateForm() override {
        TDlgBaseForm::AfterCreateForm();
        SetCurrentDataSet(OraQuery1());
    }
    void FormShow() override {
        TDlgBaseForm::FormShow();
        runAction("TfrmCanceledZQKTrn.FormShow", [this] { reopen(); });
    }
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(qs(rstr_RejectedCheques));
        framework::stretchGrids(this);
        filter_->setTexts();
        OkBtn()->setText(qs(rstrCloseServices));
        framework::captionActions(*this, {{acDel_, &rstrDelChecks},
                                          {acReload_, &rstrReload},
                                          {acCheckAll_, &rstrSrvCheckAll},
                                          {acUnCheckAll_, &rstrSrvUnCheckAll},
                                          {acInvertCheck_, &rstrInvertMarks}});
        ExcludeFromTranslation(headReason_);
        ExcludeFromTranslation(lineReason_);
    }

private:
    void reopen() {
        framework::QueryDataSet& heads = *OraQuery1();
        if (heads.active())
            heads.refresh();
        else
            framework::openQuietly(heads);
        followHead(heads, *lines_);
        updateActions();
    }

    void updateActions() {
        const bool on = canEdit && framework::hasRows(*OraQuery1());
        for (QAction* a : {acDel_, acReload_, acCheckAll_, acUnCheckAll_, acInvertCheck_})
            a->setEnabled(on);
    }

    void applyFilter() {
        static const char* const kFilters[] = {
            "",
            "STATE = 'NF_139' OR STATE = 'DS_139'",
            "STATE = 'NF_144' OR STATE = 'DS_144' OR STATE = 'NF 139/144/XJW'",
            "STATE = 'NF_XJW' OR STATE = 'DS_XJW'",
            "STATE = 'REPETITION'",
            "STATE = 'DATA_ERROR'"};
        const int chosen = filter_->chosen();
        framework::applySelectFilter(*OraQuery1(),
                                     chosen >= 0 && chosen < 6 ? kFilters[chosen] : "");
        followHead(*OraQuery1(), *lines_);
        updateActions();
    }

    void deleteChecks() {
        if (!canEdit || !framework::hasRows(*OraQuery1())) return;
        if (!Confirm(textbank::text(rstr_DelSelectedGoodsTicket) + "?")) return;
        for (const std::string& id : markedOrCurrent(*OraQuery1(), "ID"))
            pack_->execProc("DEL_CANCELED_TRN", {id});
        reopen();
    }

    // The marked checks (or the current one) go back into the session's load tables and through
    // the compilation; the result window shows how each fared; the load tables are emptied.
    void reprocess() {
        if (!canReload) {
            ShowMsg("1: " + textbank::text(rstr_msg_NotHaveExecutiveRights),
                    textbank::text(rstr_msg_ExecutingIsForbidden), core::MessageKind::Information);
            return;
        }
        if (!canEdit || !framework::hasRows(*OraQuery1())) return;
        pack_->execProc("CLEAR_TEMP_TABLES");
        for (const std::string& id : markedOrCurrent(*OraQuery1(), "ID"))
            pack_->execProc("RELOAD_ONE_CANCELED_TRN", {id});
        pack_->execProc("COMPILE_ZQK_TRN");
        reopen();
        ShowLoadResults(this, GetSession(), GetShema());
        pack_->execProc("CLEAR_TEMP_TABLES");
    }

    std::unique_ptr<db::Package> pack_;
    framework::QueryDataSet* lines_ = nullptr;
    QTableView* headsGrid_ = nullptr;
    QTableView* linesGrid_ = nullptr;
    QPlainTextEdit* headReason_ = nullptr;
    QPlainTextEdit* lineReason_ = nullptr;
    framework::SelectRadioFilter* filter_ = nullptr;
    QAction* acDel_ = nullptr;
    QAction* acReload_ = nullptr;
    QAction* acCheckAll_ = nullptr;
    QAction* acUnCheckAll_ = nullptr;
    QAction* acInvertCheck_ = nullptr;
};

}  // namespace

void ShowRefusedChecks(QWidget* owner, db::Session* session, const std::string& shema,
                       bool canReload, bool canEdit) {
    std::unique_ptr<TfrmCanceledZQKTrn> window(
        framework::TDlgBaseForm::CreateDlg<TfrmCanceledZQKTrn>(owner, session, shema, true, 1));
    window->canReload = canReload;
    window->canEdit = canEdit;
    window->ShowModal();
}

}  // namespace goodsintake
