/*
 * Shows which services of a point of sale have their VAT cancelled, lets the marks be switched,
 * and shows one service's past periods in a second dialog. TfmPosSrvVat::open() stores the point
 * of sale, binds the query and loads the rows; the buttons then change RCHECK while OLD_RCHECK
 * keeps the value read. On OK the rows are walked and the package is called for those where the
 * two differ. own() steers the rest: which mark column is visible, whether the marking buttons or
 * the reason panel appear, and whether OK writes at all.
 */
#include "PosVatDialog.h"

#include "OutletbookTexts.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace outletbook {

namespace {

using textbank::qs;

// The services whose VAT is cancelled now at the point of sale, and every other active service
// unmarked; OLD_RCHECK keeps the state read.
const char* const kServicesSql =
    "SELECT V.*, '[' || CAST(V.SRV_ID AS VARCHAR(20)) || '] ' || V.SRV_NAME AS CAPTION FROM (\n"
    "SELECT S.RCHECK, S.RCHECK AS OLD_RCHECK, S.EMITENT_ID, S.FILIAL_ID, S.POS_ID, S.SRV_ID,\n"
    "       S.SRV_NAME\n"
    "  FROM &SHEMA.V_POS_SRV_VAT S\n"
    " WHERE S.EMITENT_ID = :pEmitentID AND S.FILIAL_ID = :pFilialID AND S.POS_ID = :pPosID\n"
    "   AND S.DATE_END IS NULL\n"
    "UNION ALL\n"
    "SELECT '-', '-', -1, -1, -1, SV.ID, SV.NAME\n"
    "  FROM &SHEMA.V_SERVICE SV\n"
    " WHERE SV.ACTIVNOST = 1 AND NOT EXISTS (SELECT 1 FROM &SHEMA.V_POS_SRV_VAT C\n"
    "        WHERE C.EMITENT_ID = :pEmitentID AND C.FILIAL_ID = :pFilialID\n"
    "          AND C.POS_ID = :pPosID AND C.SRV_ID = SV.ID AND C.DATE_END IS NULL)) V\n"
    " ORDER BY SRV_ID";

// Hiding the whole set first means that a column added to a query stays out of the grid until it
// is named here.
void showOnly(data::DataSet& ds, std::initializer_list<std::pair<const char*, std::string>> shown) {
    for (int f = 0; f < ds.fieldCount(); ++f) ds.field(f).setVisible(false);
    for (const auto& [name, label] : shown) {
        ds.fieldByName(name).setVisible(true);
        ds.fieldByName(name).setDisplayLabel(label);
    }
}

}  // namespace

TfmPosSrvVat::TfmPosSrvVat(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      query_(CreateQuery("OraQuery1", kServicesSql)),
      topPanel_(new QLabel(this)),
      panel2_(new QLabel(this)),
      pack_(std::make_unique<db::Package>(args.session, &components(), "ospInsInToLinkTab",
                                          "XXX.POS_BALANCE_PACK")) {
    setObjectName("TfmPosSrvVat");
    resize(520, 520);
    topPanel_->setObjectName("TopPanel");
    panel2_->setObjectName("Panel2");
    for (QLabel* panel : {topPanel_, panel2_}) {
        panel->setStyleSheet("QLabel { background: #C0DCC0; color: navy; font-weight: bold; }");
        panel->setWordWrap(true);
        clientLayout()->addWidget(panel);
    }
    auto* bar = new QHBoxLayout;
    // The button actions capture this and read grid_ when they run, so they may be set up before
    // the grid is created further down.
    checkAll_ =
        framework::operationButton(*this, this, "actCheckAll", [this] { CheckAllInGrid(grid_); });
    unCheckAll_ = framework::operationButton(*this, this, "actUnCheckAll",
                                             [this] { UnCheckAllInGrid(grid_); });
    invert_ = framework::operationButton(*this, this, "actInvertCheck",
                                         [this] { InvertChecksInGrid(grid_); });
    history_ = framework::operationButton(*this, this, "actHistory", [this] { showHistory(); });
    for (QPushButton* b : {checkAll_, unCheckAll_, invert_, history_}) bar->addWidget(b);
    bar->addStretch(1);
    clientLayout()->addLayout(bar);
    grid_ = AddGrid(*query_, "DBGrid1", QString());
    clientLayout()->addWidget(grid_, 1);
    // Runs after each opening of the query, so the columns are set anew for the point of sale then
    // loaded. Both mark columns get the same label because one of them is hidden right after.
    query_->events().afterOpen = [this](data::DataSet& ds) {
        showOnly(ds, {{"RCHECK", textbank::text(texts::rstrVatCancelled)},
                      {"OLD_RCHECK", textbank::text(texts::rstrVatCancelled)},
                      {"CAPTION", textbank::text(texts::rstrColServiceCaption)}});
        // An own point of sale shows RCHECK, the mark that can change; another's shows OLD_RCHECK,
        // the state as read.
        ds.fieldByName(own() ? "OLD_RCHECK" : "RCHECK").setVisible(false);
    };
}

TfmPosSrvVat::~TfmPosSrvVat() = default;

void TfmPosSrvVat::open(const std::string& caption, std::int64_t issuer, std::int64_t branch,
                        std::int64_t pos, bool ownIssuer, bool ownBranch) {
    caption_ = caption;
    issuer_ = issuer;
    branch_ = branch;
    pos_ = pos;
    // The two flags must be set before query_->open() below: the afterOpen handler asks own()
    // which mark column to hide, and would otherwise answer for the previous point of sale.
    ownIssuer_ = ownIssuer;
    ownBranch_ = ownBranch;
    if (!GetShemaQuietly().empty()) {
        // The statement names its views through &SHEMA, so the schema has to be given before the
        // query opens.
        db::setShemaComponent(query_->query(), GetShemaQuietly());
        db::setShemaComponent(*pack_, GetShemaQuietly());
    }
    // Closed first, so that the new parameters take effect with a fresh opening and not on rows of
    // the point of sale shown before.
    query_->close();
    query_->query().setParam("pEmitentID", issuer);
    query_->query().setParam("pFilialID", branch);
    query_->query().setParam("pPosID", pos);
    query_->open();
    applyView();
}

void TfmPosSrvVat::applyView() {
    topPanel_->setText(qs(caption_));
    for (QPushButton* b : {checkAll_, unCheckAll_, invert_}) b->setVisible(own());
    panel2_->setVisible(!own());
    // The issuer is tested first: a foreign issuer gives the issuer's text whatever the branch is,
    // and an own issuer with a foreign branch gives the branch's text. For an own point of sale a
    // text is set too, but the panel is hidden.
    panel2_->setText(qs(textbank::text(!ownIssuer_ ? texts::rstr_CancelVatForEmitent
                                                   : texts::rstr_CancelVatForfilial)));
}

void TfmPosSrvVat::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(textbank::text(texts::rstrPosSrvVatCaption)));
    checkAll_->setText(qs(textbank::text(texts::rstrCheckAll)));
    unCheckAll_->setText(qs(textbank::text(texts::rstrUnCheckAll)));
    invert_->setText(qs(textbank::text(texts::rstrInvertCheck)));
    history_->setText(qs(textbank::text(texts::rstrVatHistory)));
    // These already hold texts from the text bank or, for the top panel, the caller's caption.
    for (QObject* o : std::initializer_list<QObject*>{checkAll_, unCheckAll_, invert_, history_,
                                                      topPanel_, panel2_})
        ExcludeFromTranslation(o);
}

void TfmPosSrvVat::FormShow() {
    TDlgBaseForm::FormShow();
    applyView();
}

bool TfmPosSrvVat::GridKeyPress(QTableView* grid, QKeyEvent* event) {
    // Another's point of sale: the marks cannot be changed, the key is used up.
    if (!own() && event->key() == Qt::Key_Space) return true;
    return TDlgBaseForm::GridKeyPress(grid, event);
}

void TfmPosSrvVat::applyVatChanges() {
    // The loop moves the dataset's own cursor, the one the grid shows, so both guards must live as
    // long as the walk. Being declared last, keep is destroyed before quiet.
    data::ControlsDisabled quiet(*query_);
    data::CursorKeeper keep(*query_);
    // The procedure gets the keys and no wanted state, so it must be called just for rows whose
    // mark really changed. A service read as '-' and then marked gives one call; one marked and
    // cleared again compares equal and gives none.
    for (query_->first(); !query_->eof(); query_->next())
        if (query_->fieldByName(framework::kRCheckField).asString() !=
            query_->fieldByName("OLD_RCHECK").asString())
            pack_->execProc("CHANGE_POS_SRV_VAT",
                            {issuer_, branch_, pos_, query_->fieldByName("SRV_ID").asInteger()});
}

bool TfmPosSrvVat::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // Cancel, or a point of sale that is not the user's, closes without a call to the package.
    if (modalResult() != kResultOk || !own()) return true;
    // All the switches or none: a refusal undoes them and the dialog stays open.
    return runAction("TfmPosSrvVat.OkBtnClick", [this] { applyVatChanges(); });
}

void TfmPosSrvVat::showHistory() {
    // The history belongs to the current row, so without rows there is no service to ask for.
    if (!query_->active() || query_->isEmpty()) return;
    // The dialog gets this form as its parent, yet the unique_ptr deletes it on leaving the
    // method, so closed histories do not pile up until the parent goes.
    std::unique_ptr<TfrmHistoryPosVAT> history(
        CreateDlg<TfrmHistoryPosVAT>(this, GetSession(), GetShema(), false, 0));
    history->setWindowTitle(qs(textbank::format(texts::rstr_fmtHistoryOfCancelVAT,
                                                {query_->fieldByName("SRV_NAME").asString()})));
    // Opened before it is shown: with no periods the user gets a message and no empty dialog.
    if (!history->open(issuer_, branch_, pos_, query_->fieldByName("SRV_ID").asInteger())) {
        ShowMsgKind(textbank::text(texts::rstr_NoData), core::MessageKind::Notification);
        return;
    }
    history->ShowModal();
}

// Unlike the service list, which takes rows with no DATE_END, this query has no condition on the
// dates: ended periods and the current one come together, oldest start first.
TfrmHistoryPosVAT::TfrmHistoryPosVAT(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      query_(CreateQuery("OraQuery1",
                         "SELECT V.* FROM &SHEMA.V_POS_SRV_VAT V\n"
                         " WHERE V.EMITENT_ID = :P_EMITENT_ID AND V.FILIAL_ID = :P_FILIAL_ID\n"
                         "   AND V.POS_ID = :P_POS_ID AND V.SRV_ID = :P_SRV_ID\n"
                         " ORDER BY V.DATE_BEGIN")) {
    setObjectName("TfrmHistoryPosVAT");
    resize(420, 320);
    clientLayout()->addWidget(AddGrid(*query_, "DBGrid1", QString()), 1);
    query_->events().afterOpen = [](data::DataSet& ds) {
        showOnly(ds, {{"DATE_BEGIN", textbank::text(texts::rstrDateBegin)},
                      {"DATE_END", textbank::text(texts::rstrDateEnd)}});
    };
}

TfrmHistoryPosVAT::~TfrmHistoryPosVAT() = default;

bool TfrmHistoryPosVAT::open(std::int64_t issuer, std::int64_t branch, std::int64_t pos,
                             std::int64_t service) {
    if (!GetShemaQuietly().empty()) db::setShemaComponent(query_->query(), GetShemaQuietly());
    query_->close();
    query_->query().setParam("P_EMITENT_ID", issuer);
    query_->query().setParam("P_FILIAL_ID", branch);
    query_->query().setParam("P_POS_ID", pos);
    query_->query().setParam("P_SRV_ID", service);
    query_->open();
    // With rows the query stays open for the grid to show; an empty result is closed again, and
    // the false tells the caller not to show the dialog.
    if (!query_->isEmpty()) return true;
    query_->close();
    return false;
}

}  // namespace outletbook
