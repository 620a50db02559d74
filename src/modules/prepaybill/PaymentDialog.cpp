/*
 * Shows a client's payments against one account and lets the user attach them to it or detach
 * them. The constructor builds the query, grid, actions and state check boxes, but rows appear
 * only after open() has stored the account's figures and filled the query parameters. Attaching or
 * detaching calls a database package, adjusts the running attached sum, rereads the list and
 * returns to the same payment. Scrolling, filtering and rereading end in updateState(), which
 * derives the title, header and enabled actions from the current record. The link state 0 to 3 is
 * the shared index for row colours, check boxes and their captions.
 */
#include "PaymentDialog.h"

#include "PrepaybillTexts.h"
#include "WindowRules.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/Query.h"

#include "core/Format.h"
#include "core/Rounding.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>
#include <QToolBar>

namespace prepaybill {

namespace {

// Indexed by LINK_PAYMENT: 0 free, 1 attached to this account, 2 to others, 3 to both, the same
// order as the check boxes and their captions. State 1 has no colour of its own, so its rows keep
// the grid's usual background.
const std::optional<QColor> kStateColours[] = {QColor(200, 255, 150), std::nullopt,
                                               QColor(200, 200, 205), QColor(255, 200, 150)};

// Sums pass through here before they are stored or compared, because updateState() tests them with
// !=. In doubles 0.1 + 0.2 gives 0.30000000000000004, which would not equal 0.3 without rounding.
double money(double x) {
    return core::roundMoney(x);
}

}  // namespace

// Builds the whole form but leaves the list closed: the query's parameters are unknown until
// open() sets them. The query is created in the initialiser list because the grid, the colours and
// the event handlers set up below all hang on it.
TfmPayment::TfmPayment(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      payments_(CreateQuery("qryPayment")),
      amountLabel_(new QLabel(this)),
      attachedLabel_(new QLabel(this)),
      amountValue_(new QLabel(this)),
      attachedValue_(new QLabel(this)) {
    setObjectName("fmPayment");
    resize(640, 460);
    pblMain_ = framework::schemaPackage(*this, "PCK_ZOLV_PBL_MAIN");
    // Unattached payments (states 0 and 2) are offered only when they are not deleted and have a
    // positive amount. Those already attached to this account (1 and 3) are listed in any case, so
    // a payment deleted after it was attached can still be found and detached. The type condition
    // ties every row to the account's own payment type, so all rows of one opening share it.
    payments_->query().setSql(
        "SELECT v.payment_id, v.payment_date, v.client_id, v.client_status, v.service_id,\n"
        "       v.amount_of_payment, v.commentary,\n"
        "       PBL_LINK_PAYMENT(v.payment_id, CAST(:p_payable_id AS BIGINT)) AS link_payment,\n"
        "       v.payament_type, v.delete_type\n"
        "  FROM &shema.v_zolv_pbl_payment v\n"
        " WHERE v.client_id = :p_client_id AND v.client_status = :p_client_status\n"
        "   AND v.service_id = :p_service_id\n"
        "   AND v.payament_type = PBL_PAYAMENT_TYPE(CAST(:p_payable_id AS BIGINT))\n"
        "   AND ((v.delete_type = 0 AND v.amount_of_payment > 0 AND\n"
        "         PBL_LINK_PAYMENT(v.payment_id, CAST(:p_payable_id AS BIGINT)) IN (2, 0))\n"
        "        OR PBL_LINK_PAYMENT(v.payment_id, CAST(:p_payable_id AS BIGINT)) IN (1, 3))\n"
        "&ORDER &FIELD");
    // Sorting by link state first keeps payments of the same state, and so of the same colour,
    // together.
    framework::setOrder(*payments_, "LINK_PAYMENT, COMMENTARY, PAYMENT_DATE");
    // The grid prepares its statement as soon as it is made; on a database server a statement
    // without its schema would spoil the caller's open transaction.
    if (!GetShemaQuietly().empty()) db::setShema(components(), GetShemaQuietly());
    grid_ = AddGrid(*payments_, "grdPayment", QString());
    acAttach_ = framework::operationAction(*this, "acAttach", [this] { attach(); });
    acDetach_ = framework::operationAction(*this, "acDetach", [this] { detach(); });
    auto* header = new QGridLayout;
    header->addWidget(amountLabel_, 0, 0);
    header->addWidget(amountValue_, 0, 1);
    header->addWidget(attachedLabel_, 1, 0);
    header->addWidget(attachedValue_, 1, 1);
    amountValue_->setObjectName("edPayableAmount");
    attachedValue_->setObjectName("edAttachedAmount");
    clientLayout()->addLayout(header);
    clientLayout()->addWidget(framework::actionBar(this, "ToolBar1", {acAttach_, acDetach_}));
    clientLayout()->addWidget(grid_, 1);
    auto* filter = new QGroupBox(this);
    filter->setObjectName("gbState");
    auto* filterLayout = new QVBoxLayout(filter);
    // The number of each box is the link state it lets through. All start ticked, matching a list
    // that opens unfiltered. The clicked signal comes from the user only, so a setChecked() in
    // code does not run the filter.
    for (int state = 0; state < 4; ++state) {
        states_[state] = new QCheckBox(filter);
        states_[state]->setObjectName(QString("chkState%1").arg(state));
        states_[state]->setChecked(true);
        filterLayout->addWidget(states_[state]);
        QObject::connect(states_[state], &QCheckBox::clicked, this, [this] {
            runAction("fmPayment.StateClick", [this] { applyStateFilter(); });
        });
    }
    clientLayout()->addWidget(filter);
    // The colours are worked out cell by cell while the grid paints. With a model of another type
    // the cast gives null and the grid stays uncoloured.
    if (auto* model = dynamic_cast<data::DataSetModel*>(grid_->model()))
        model->setCellColours([this](const data::DataSet& ds, const data::Field& field, int row) {
            data::DataSetModel::CellColours c;
            // Reads from the row being painted, not from the current record, and turns null into
            // 0. A null DELETE_TYPE therefore counts as not deleted, and a null LINK_PAYMENT is
            // coloured as state 0.
            const auto at = [&](const char* f) {
                const core::Variant v = ds.valueAt(row, ds.fieldByName(f).index());
                return v.isNull() ? 0 : v.toInt64();
            };
            const std::int64_t state = at("LINK_PAYMENT");
            // The range test must come before the lookup, since the state comes from the database
            // and indexes a four-element array.
            if (state >= 0 && state < 4 && kStateColours[state])
                c.background = kStateColours[state];
            // Comes after the state colour so as to override it, in the amount column alone: red
            // marks a deleted payment that this account still holds. A deleted payment in state 3,
            // for example, has a red amount and an orange rest of the row.
            if (field.name() == "AMOUNT_OF_PAYMENT" && at("DELETE_TYPE") == 1 &&
                (state == 1 || state == 3))
                c.background = QColor(Qt::red);
            c.foreground = palette().color(QPalette::WindowText);
            return c;
        });
    // The actions depend on the current record, so each move to another row works them out again.
    // The handler can run while the list is being opened, which is why open() stores its values
    // first.
    payments_->events().afterScroll = [this](data::DataSet&) { updateState(); };
    // The columns are set while the grid is held, before it shows them.
    payments_->events().afterOpen = [previous = payments_->events().afterOpen](data::DataSet& ds) {
        if (previous) previous(ds);
        // Hidden from the grid only. These fields must stay in the SELECT, since the code reads
        // PAYMENT_ID, LINK_PAYMENT, PAYAMENT_TYPE and DELETE_TYPE from them.
        for (const char* hidden : {"PAYMENT_ID", "CLIENT_ID", "CLIENT_STATUS", "SERVICE_ID",
                                   "LINK_PAYMENT", "PAYAMENT_TYPE", "DELETE_TYPE"})
            ds.fieldByName(hidden).setVisible(false);
        const std::pair<const char*, const textbank::NamedText*> titles[] = {
            {"PAYMENT_DATE", &texts::rstrPblColDate},
            {"AMOUNT_OF_PAYMENT", &texts::rstrPblColAmount},
            {"COMMENTARY", &texts::rstrPblColComment}};
        for (auto [field, title] : titles)
            ds.fieldByName(field).setDisplayLabel(textbank::text(*title));
        // Two decimals and at least one digit before them: 0.5 shows as 0.50 and 1200 as 1200.00,
        // without group separators.
        ds.fieldByName("AMOUNT_OF_PAYMENT").setDisplayFormat("#0.00");
    };
}

// Defined here and not in the header, where db::Package is only declared: the unique_ptr member
// needs the complete type to delete it.
TfmPayment::~TfmPayment() = default;

// Stores the account's figures, binds the parameters and opens the list, in that order, because
// updateState() may already run from the scroll event and reads account_ and payableAmount_. On an
// empty result it returns false at once, and the attached sum stays as the caller gave it.
bool TfmPayment::open(const core::Variant& account, double amount, double attached,
                      const core::Variant& client, const core::Variant& kind,
                      const core::Variant& currency) {
    account_ = account;
    payableAmount_ = amount;
    attachedAmount_ = attached;
    db::Query& q = payments_->query();
    q.setParam("p_payable_id", account);
    q.setParam("p_client_id", client);
    q.setParam("p_client_status", kind);
    q.setParam("p_service_id", currency);
    framework::openQuietly(*payments_);
    if (payments_->isEmpty()) return false;
    // The first row is enough, as the query admits a single payment type. The value is kept for
    // the times when the list has no current record.
    rememberedType_ = int(payments_->fieldByName("PAYAMENT_TYPE").asInteger());
    // For type 0 the attached sum passed by the caller is replaced with the one the database
    // computes for this account and amount; for other types the caller's sum stands.
    if (rememberedType_ == 0)
        attachedAmount_ =
            pblMain_->execFunc("GET_SUM_PAYAMENT_ORDER", {account, amount}).toDouble();
    updateState();
    return true;
}

// Works on the current record and relies on updateState() having enabled the action only for
// states 0 and 2. The part of the payment to be used is worked out from the account amount, the
// sum attached so far and the payment's amount, and that same figure goes both into the running
// sum and to the database.
void TfmPayment::attach() {
    // Taken as a value before anything changes, since relocate() rereads the list and needs the id
    // to find the row again.
    const core::Variant payment = payments_->fieldByName("PAYMENT_ID").value();
    const double part = attachedPart(payableAmount_, attachedAmount_,
                                     payments_->fieldByName("AMOUNT_OF_PAYMENT").asFloat());
    attachedAmount_ = money(attachedAmount_ + part);
    pblMain_->execProc("CONFIRMATION_OF_PAYMENT", {account_, payment, part});
    relocate(payment);
}

// Takes the payment off the account and lowers the running sum to match. How much to subtract
// depends on the payment type, so the fields of the current record must be read before relocate()
// rereads the list.
void TfmPayment::detach() {
    const core::Variant payment = payments_->fieldByName("PAYMENT_ID").value();
    // The empty third argument holds the place of P_AMOUNT, which the procedure hands back as the
    // amount it detached.
    const double detached = pblMain_->execProc("DISAFFIRMATION_OF_PAYMENT", {account_, payment, {}})
                                .byName("P_AMOUNT")
                                .value.toDouble();
    if (payments_->fieldByName("PAYAMENT_TYPE").asInteger() != 0) {
        attachedAmount_ = money(attachedAmount_ - detached);
    } else {
        // For type 0 the payment counts at most for the account's full amount. With an account of
        // 100, a payment of 150 takes off 100 and one of 40 takes off 40.
        const double paid = payments_->fieldByName("AMOUNT_OF_PAYMENT").asFloat();
        attachedAmount_ = money(attachedAmount_ - (paid >= payableAmount_ ? payableAmount_ : paid));
    }
    relocate(payment);
}

// Rereads the list because the link state is computed by the database and has just changed. The
// payment may no longer be there: a deleted one leaves the query once it is detached, and a filter
// may exclude the new state. The result of locate() is not tested, and updateState() then goes by
// whatever record is current, or by none.
void TfmPayment::relocate(const core::Variant& payment) {
    payments_->refresh();
    payments_->locate("PAYMENT_ID", {payment});
    updateState();
}

// Rebuilds the filter from the four boxes, switching it off while the expression is replaced. The
// explicit updateState() covers the case where the filter leaves no rows and there is no record to
// scroll to.
void TfmPayment::applyStateFilter() {
    std::array<bool, 4> ticked{};
    for (int i = 0; i < 4; ++i) ticked[i] = states_[i]->isChecked();
    payments_->setFiltered(false);
    payments_->setFilter(paymentStateFilter(ticked));
    payments_->setFiltered(true);
    updateState();
}

// Payment orders (type 1) show the header and the deleted orders' legend; top-ups take the
// attached sum from the database.
void TfmPayment::updateState() {
    // With no rows, because of the filter for instance, the type falls back on the remembered one,
    // so the title and header keep their form instead of switching to the other kind.
    const bool any = payments_->active() && !payments_->isEmpty();
    const std::int64_t type =
        any ? payments_->fieldByName("PAYAMENT_TYPE").asInteger() : rememberedType_;
    // -1 stands for no record; it matches none of the states tested below.
    const std::int64_t state = any ? payments_->fieldByName("LINK_PAYMENT").asInteger() : -1;
    // The database is asked for the sum only on the change from type 1 to another type. Setting
    // rememberedType_ to 0 afterwards stops the query from being repeated at each scroll.
    if (type == 1) {
        rememberedType_ = 1;
    } else if (rememberedType_ == 1) {
        attachedAmount_ =
            pblMain_->execFunc("GET_SUM_PAYAMENT_ORDER", {account_, payableAmount_}).toDouble();
        rememberedType_ = 0;
    }
    setWindowTitle(textbank::qs(type == 1 ? texts::rstrPblPaymentOrders : texts::rstrPblTopUps));
    // The account amount and attached sum are shown for payment orders only, but their texts are
    // still set below while hidden.
    for (QLabel* l : {amountLabel_, attachedLabel_, amountValue_, attachedValue_})
        l->setVisible(type == 1);
    const core::FormatSettings& fs = payments_->formatSettings();
    // The part after the semicolon is for negative sums. 1234.5 appears with a thousands separator
    // and two decimals, both signs taken from the data set's format settings.
    amountValue_->setText(
        QString::fromStdString(core::FormatFloat(",0.00;-,0.00", payableAmount_, fs)));
    attachedValue_->setText(
        QString::fromStdString(core::FormatFloat(",0.00;-,0.00", attachedAmount_, fs)));
    // Attaching needs a payment not yet on this account (0 or 2) and an attached sum that differs
    // from the account's amount. Both sides are rounded, so a remainder from double arithmetic
    // does not keep the action enabled: with 100 attached to an account of 100 it is off.
    acAttach_->setEnabled(any && (state == 0 || state == 2) &&
                          money(attachedAmount_) != money(payableAmount_) &&
                          (type == 0 || type == 1));
    // The counterpart of the test above: only states 1 and 3 include this account, so for any one
    // record at most one of the two actions is enabled.
    acDetach_->setEnabled(any && (state == 1 || state == 3));
}

// Sets the fixed captions only; the window title and the two sums depend on the data and are set
// in updateState(), the column titles when the list opens.
void TfmPayment::SetTexts() {
    TDlgBaseForm::SetTexts();
    using textbank::qs;
    amountLabel_->setText(qs(texts::rstrPblPayableAmount));
    attachedLabel_->setText(qs(texts::rstrPblAttachedAmount));
    framework::captionActions(
        *this, {{acAttach_, &texts::rstrPblAttach}, {acDetach_, &texts::rstrPblDetach}});
    // The order is that of the link states, since the index picks the check box whose number
    // paymentStateFilter() receives. Swapping two entries would mislabel the filter without any
    // error.
    const textbank::NamedText* states[] = {&texts::rstrPblLinkFree, &texts::rstrPblLinkThis,
                                           &texts::rstrPblLinkOthers, &texts::rstrPblLinkBoth};
    for (int i = 0; i < 4; ++i) states_[i]->setText(qs(*states[i]));
    // The group box is not kept in a member but found by the object name given in the constructor,
    // so the name must stay the same in both places.
    findChild<QGroupBox*>("gbState")->setTitle(qs(texts::rstrPblPaymentState));
    // The two captions get their texts above and the two sums in updateState(), so the form's own
    // translation is kept away from all four.
    for (QObject* o : std::initializer_list<QObject*>{amountLabel_, attachedLabel_, amountValue_,
                                                      attachedValue_})
        ExcludeFromTranslation(o);
}

}  // namespace prepaybill
