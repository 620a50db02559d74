// Pickers of issuers, points of sale, services and discount tariffs, and the markers of issuers
// and points of sale by group.
#include "pickerlib/EntryGuard.h"
#include "pickerlib/GroupMarker.h"
#include "pickerlib/PickerForms.h"
#include "textbank/QtText.h"

#include "framework/DialogkitInt.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "core/MessageService.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include <QAction>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace pickerlib {

namespace {

using textbank::qs;
using textbank::text;

// The key has three parts in the order ID_EMITENT, ID_FILIALA, ID_POS, the same order as the names
// TSelectTO passes to setLocateBy. Changing one without the other would pair a part with the wrong
// field.
std::unique_ptr<core::TDBItem> posItem(data::DataSet& ds) {
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{ds.fieldByName("ID_EMITENT").value(),
                           ds.fieldByName("ID_FILIALA").value(), ds.fieldByName("ID_POS").value()},
        ds.fieldByName("NAME").asString());
}

}  // namespace

// ---- issuers -------------------------------------------------------------------------------

PickerSpec issuerSpec(bool secondList) {
    // Both queries yield the same column names, so the rest of the spec can be shared. The LEFT
    // JOIN keeps issuers of V_DEMITENT that have no row in V_EMITENT; their FIRM_NAME is null.
    PickerSpec s;
    // The second list takes the firm from the first: the join is wrapped so that the order
    // names one ID.
    s.sql = secondList ? "SELECT * FROM (\n"
                         "SELECT '-' AS RCHECK, D.ID, D.NAME, E.FIRM_NAME, D.IN_WORK, D.MYEMITENT, "
                         "D.ROWID_QUERY\n  FROM &shema.V_DEMITENT D\n"
                         "  LEFT JOIN &shema.V_EMITENT E ON E.ID = D.ID\n"
                         " WHERE (:P_EXLUDE_OUR_EMIT = 0) OR ((:P_EXLUDE_OUR_EMIT = 1) AND "
                         "(D.MYEMITENT = 0))) X\n"
                         "&ORDER &FIELD"
                       : "SELECT '-' AS RCHECK, E.ID, E.NAME, E.FIRM_NAME, E.IN_WORK, E.MYEMITENT, "
                         "E.ROWID_QUERY\n  FROM &shema.V_EMITENT E\n"
                         " WHERE (:P_EXLUDE_OUR_EMIT = 0) OR ((:P_EXLUDE_OUR_EMIT = 1) AND "
                         "(E.MYEMITENT = 0))\n"
                         "&ORDER &FIELD";
    s.orderBy = "ID";
    s.columns = {
        {"RCHECK", secondList ? &textbank::rstrColSelect : &textbank::rstrChoice},
        {"CAPTION", secondList ? &textbank::rstrColDEmitentName : &textbank::rstrColEmitentName},
        {"FIRM_NAME", &textbank::rstrColFirm}};
    s.caption = textIdCaption;
    s.title = &textbank::rstrEmitents;
    s.hint = &textbank::rstrEmitents;
    return s;
}

TSelectEmitent::TSelectEmitent(const framework::FormArgs& args, bool secondList)
    : TablePicker(args, issuerSpec(secondList)) {
    setObjectName("TSelectEmitent");
    // The WHERE clause names this parameter, so it needs a value even when no caller sets one.
    // With 0 the first half of the condition holds for every row; with 1 only rows with MYEMITENT
    // = 0 remain.
    SetExcludeOwn(0);
    addMarkerAction("actSelectByGroup", textbank::rstrSelectByGroup, markIssuersByGroup);
}

// Expects 0 or 1. For another value, such as 2, neither half of the condition holds and the list
// is empty.
void TSelectEmitent::SetExcludeOwn(int value) {
    query().query().setParam("P_EXLUDE_OUR_EMIT", value);
}

// The first spec lists the groups and the second their members; the last two arguments name the
// fields that tie them, ID of the group and ID_GROUP of the member. Only the group query has
// RCHECK, because groups are ticked, not members.
TSelectEmByGrp::TSelectEmByGrp(const framework::FormArgs& args)
    : GroupMarker(args,
                  PickerSpec{"SELECT '-' AS RCHECK, G.ID, G.NAME, G.FIRM_NAME, G.ROWID_QUERY\n"
                             "  FROM &shema.V_EMITENTGROUP G\n&ORDER &FIELD",
                             "ID",
                             {{"RCHECK", &textbank::rstrToReport},
                              {"CAPTION", &textbank::rstrColGroupName},
                              {"FIRM_NAME", &textbank::rstrColFirmName}},
                             [](data::DataSet& ds) { return idCaption(ds); },
                             &textbank::rstrEmitentGroups,
                             &textbank::rstrEmitentGroups},
                  PickerSpec{"SELECT M.ID_GROUP, M.ID, M.NAME, M.FIRM_NAME, M.IN_WORK\n"
                             "  FROM &shema.V_EMITENTGROUPITEM M\n&ORDER &FIELD",
                             "ID",
                             {{"CAPTION", &textbank::rstrColDEmitentName},
                              {"FIRM_NAME", &textbank::rstrColFirmName}},
                             [](data::DataSet& ds) { return idCaption(ds); },
                             nullptr,
                             &textbank::rstrEmitents},
                  "ID", "ID_GROUP") {
    setObjectName("TSelectEmByGrp");
    setMemberItem([](data::DataSet& ds) {
        return std::make_unique<core::TDBItem>(core::TDBItem::Key{ds.fieldByName("ID").value()},
                                               ds.fieldByName("CAPTION").asString());
    });
    // Issuers out of work are drawn in grey.
    if (auto* model = dynamic_cast<data::DataSetModel*>(memberGrid()->model()))
        model->setCellColours([](const data::DataSet& ds, const data::Field&, int row) {
            // The colour is for the row being painted, not the current record, so the value is
            // read by row and field index. An index of -1 means there is no IN_WORK field, and the
            // row then keeps its default colour.
            data::DataSetModel::CellColours c;
            const int inWork = ds.findField("IN_WORK") ? ds.fieldByName("IN_WORK").index() : -1;
            if (inWork >= 0 && ds.valueAt(row, inWork).toInt64() == 0)
                c.foreground = QColor(0x80, 0x80, 0x80);
            return c;
        });
}

bool markIssuersByGroup(db::Session* session, const std::string& schema, data::DataSet& target) {
    std::unique_ptr<TSelectEmByGrp> dlg(
        framework::TSelectBaseFrm::CreateSelect<TSelectEmByGrp>(nullptr, session, schema, true));
    dlg->SetMarkMode(true);
    MarkPlan plan;
    plan.keyFields = "ID";
    // Gives one value for the one name in keyFields; the two have to agree in count and order.
    plan.keyOf = [](const core::TDBItem& i) { return std::vector<core::Variant>{i.key().at(0)}; };
    plan.missingText = [](const core::TDBItem& i) { return i.name(); };
    plan.missingCaption = text(textbank::rstr_msg_NotFoundEmitents);
    return runMarker(*dlg, target, plan);
}

// ---- points of sale ------------------------------------------------------------------------

TSelectTO::TSelectTO(const framework::FormArgs& args)
    : TablePicker(args,
                  PickerSpec{"SELECT '-' AS RCHECK, P.ID_EMITENT, P.ID_FILIALA, P.ID_POS, P.NAME,\n"
                             "       P.ADDRESS AS ADRES, P.MYEMITENT, P.MYFILIAL, P.ROWID_QUERY\n"
                             "  FROM &shema.V_POS P\n&ORDER &FIELD",
                             "ID_EMITENT, ID_FILIALA, ID_POS",
                             {{"RCHECK", &textbank::rstrChoice},
                              {"CAPTION", &textbank::rstr_smb_POS},
                              {"ADRES", &textbank::rstrColAddress}},
                             posCaption,
                             nullptr,
                             &textbank::rstr_POSabrPOS}) {
    setObjectName("TSelectTO");
    setItemOf(posItem);
    setLocateBy("ID_EMITENT;ID_FILIALA;ID_POS");
    ownership_ = new QGroupBox(this);
    ownership_->setObjectName("rgOwnership");
    auto* box = new QVBoxLayout(ownership_);
    // The position in ownershipItems_ is also the index into the filters of applyOwnership and the
    // names of SetTexts, so the three lists have to keep the same order.
    for (const char* name : {"rbOwn", "rbForeign", "rbAll"}) {
        auto* b = new QRadioButton(ownership_);
        b->setObjectName(name);
        box->addWidget(b);
        ownershipItems_.push_back(b);
        // A change of choice fires toggled for the button going off and for the one going on; only
        // the latter applies a filter. The index is the button's place in the vector, so rbForeign
        // gives 1.
        QObject::connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            if (on)
                applyOwnership(int(std::find(ownershipItems_.begin(), ownershipItems_.end(), b) -
                                   ownershipItems_.begin()));
        });
    }
    box->addStretch();
    sideLayout()->addWidget(ownership_);
    // Done after the connections, so that checking rbAll fires toggled and applies its filter at
    // once.
    ownershipItems_[2]->setChecked(true);
    addMarkerAction("actSelectGroupPos", textbank::rstrSelectByPosGroup, markPosByGroup);
}

void TSelectTO::SetTexts() {
    TablePicker::SetTexts();
    ownership_->setTitle(qs(text(textbank::rstrPosOwnership)));
    const textbank::NamedText* names[] = {&textbank::rstrOwnPos, &textbank::rstrForeignPos,
                                          &textbank::rstrAllPos};
    for (int i = 0; i < 3; ++i) ownershipItems_[i]->setText(qs(text(*names[i])));
}

void TSelectTO::applyOwnership(int item) {
    static const char* const filters[] = {"MYEMITENT = 1", "MYEMITENT = 0", ""};
    // An index outside 0 to 2 gets the same filter text as item 2 and never reads past the array.
    applyFilter(query(), item >= 0 && item < 3 ? filters[item] : "");
}

void TSelectTO::setOwnership(int item) {
    // An index without a button throws std::out_of_range; -1 turns into a huge size_t and is
    // caught the same way.
    ownershipItems_.at(std::size_t(item))->setChecked(true);
    // Checking a button that is already on fires no toggled, so the filter is applied here in any
    // case. When the choice does change, it is applied twice with the same result.
    applyOwnership(item);
}

void TSelectTO::hideOwnership() {
    // Hides the box only. The filter stays in force and setOwnership still works, so the two can
    // be called in either order.
    ownership_->hide();
}

TSelectGrpTO::TSelectGrpTO(const framework::FormArgs& args)
    : GroupMarker(args,
                  PickerSpec{"SELECT '-' AS RCHECK, G.ID, G.NAME, G.INN, G.DESCRIPTION,\n"
                             "       COALESCE('[' || CAST(G.ID_FIRM AS VARCHAR(20)) || '] ' || "
                             "G.FIRM_NAME, :NO_FIRM) AS FIRMCAPTION,\n"
                             "       G.ROWID_QUERY\n  FROM &shema.V_POSGROUP G\n&ORDER &FIELD",
                             "ID",
                             {{"RCHECK", &textbank::rstrChoice},
                              {"CAPTION", &textbank::rstrColPosGroupName},
                              {"FIRMCAPTION", &textbank::rstrColFirmCaption},
                              {"INN", &textbank::rstrColInn}},
                             textIdCaption,
                             &textbank::rstrPosGroups,
                             &textbank::rstrPosGroups},
                  PickerSpec{"SELECT M.ID_GROUP, M.ID_EMITENT, M.ID_FILIAL, M.ID_POS, M.NAME\n"
                             "  FROM &shema.V_POSGROUPITEM M\n&ORDER &FIELD",
                             "ID_EMITENT, ID_FILIAL, ID_POS",
                             {{"CAPTION", &textbank::rstr_smb_POS}},
                             posCaption,
                             nullptr,
                             &textbank::rstr_POSabrPOS},
                  "ID", "ID_GROUP") {
    setObjectName("TSelectGrpTO");
    showDescription("DESCRIPTION");
    // FIRMCAPTION joins number and name: firm 7 named Alpha shows as [7] Alpha. In standard SQL a
    // null in either makes the joined text null, and COALESCE then takes NO_FIRM, which therefore
    // needs its value before the query opens.
    query().query().setParam("NO_FIRM", text(textbank::rstrNoFrm));
}

// Ticks in target the points of sale of the chosen groups, walking the rows itself where
// markIssuersByGroup hands a plan to runMarker. The answer is true once a ticked group was
// processed, even if none of its points is in target, and false when the dialog was not confirmed.
bool markPosByGroup(db::Session* session, const std::string& schema, data::DataSet& target) {
    // Targets differ in the name of the second key field: ID_FILIAL is used if present, otherwise
    // ID_FILIALA, as in the query of TSelectTO. The members call it ID_FILIAL in either case.
    const bool byFilial = target.findField("ID_FILIAL") != nullptr;
    const std::string keys =
        byFilial ? "ID_EMITENT;ID_FILIAL;ID_POS" : "ID_EMITENT;ID_FILIALA;ID_POS";
    std::unique_ptr<TSelectGrpTO> dlg(
        framework::TSelectBaseFrm::CreateSelect<TSelectGrpTO>(nullptr, session, schema, false));
    dlg->SetMarkMode(true);
    dlg->SetMultiSelect(true);
    dlg->setWindowTitle(qs(text(textbank::rstrSelectAllToByGroup)));
    dlg->open();
    if (!dlg->Execute()) return false;
    // Taken before the refresh and the locate calls below, which can move the target off the
    // user's row.
    const data::Bookmark at = target.bookmark();
    if (dlg->replacePressed()) target.refresh();
    bool marked = false;
    QStringList missing;
    data::DataSet& groups = dlg->query();
    data::DataSet& members = dlg->members();
    data::Field& mark = target.fieldByName(framework::kRCheckField);
    {
        // Both data sets move many times in the loop, so their controls are held still meanwhile.
        // The block ends before showMissing, so they are live again when the message appears.
        data::ControlsDisabled quiet(target);
        data::ControlsDisabled quietGroups(groups);
        for (groups.first(); !groups.eof(); groups.next()) {
            // Groups without a tick are passed over, and so is a ticked group with ID 0.
            if (!framework::GetCheckFldValue(&groups.fieldByName(framework::kRCheckField)) ||
                groups.fieldByName("ID").asInteger() == 0)
                continue;
            marked = true;
            // No query is started for the group here: the loop relies on members following the row
            // that groups stands on.
            for (members.first(); !members.eof(); members.next()) {
                if (target.locate(keys, {members.fieldByName("ID_EMITENT").value(),
                                         members.fieldByName("ID_FILIAL").value(),
                                         members.fieldByName("ID_POS").value()})) {
                    framework::SetCheckFldValue(&mark, true);
                    continue;
                }
                const QString caption = qs(members.fieldByName("CAPTION").asString());
                // A missing point that belongs to two ticked groups is listed once, because equal
                // captions are not repeated.
                if (!missing.contains(caption)) missing << caption;
            }
        }
        // Without Replace the user returns to the earlier row if its bookmark still holds.
        // Otherwise the cursor goes to a ticked row, or to the first row when none is ticked, for
        // example after Replace with no point found.
        if (!dlg->replacePressed() && !at.isNull() && target.bookmarkValid(at)) {
            target.gotoBookmark(at);
        } else if (!target.locate(framework::kRCheckField, {core::Variant("+")})) {
            target.first();
        }
    }
    if (!missing.isEmpty()) {
        MarkPlan plan;
        plan.missingCaption = text(textbank::rstr_msg_NotFoundSelectedRecords);
        showMissing(missing, plan);
    }
    return marked;
}

// ---- services ------------------------------------------------------------------------------

TSelectService::TSelectService(const framework::FormArgs& args)
    : TablePicker(args, PickerSpec{"SELECT '-' AS RCHECK, S.ID, S.MEASUREMENT, S.NAME, "
                                   "S.ACTIVNOST, S.ROWID_QUERY\n"
                                   "  FROM &shema.V_SERVICE S\n&ORDER &FIELD",
                                   "ID",
                                   {{"RCHECK", &textbank::rstrChoice},
                                    {"CAPTION", &textbank::rstr_smb_Service}},
                                   textIdCaption,
                                   &textbank::rstrServices,
                                   &textbank::rstrServices}) {
    setObjectName("TSelectService");
}

// ---- discount tariffs ----------------------------------------------------------------------

namespace {

// Kind 0 reads V_INT_DTARIF and any other kind V_EXT_DTARIF, with the same fields. RCHECK is
// selected but gets no grid column, as one tariff is chosen without ticks.
PickerSpec tariffSpec(int kind) {
    return PickerSpec{
        kind == 0 ? "SELECT '-' AS RCHECK, T.ID, T.NAME, T.DESCRIPTION, T.ROWID_QUERY\n"
                    "  FROM &shema.V_INT_DTARIF T\n&ORDER &FIELD"
                  : "SELECT '-' AS RCHECK, T.ID, T.NAME, T.DESCRIPTION, T.ROWID_QUERY\n"
                    "  FROM &shema.V_EXT_DTARIF T\n&ORDER &FIELD",
        "ID",
        {{"CAPTION", &textbank::rstrColTariffName}, {"DESCRIPTION", &textbank::rstrColDescription}},
        [](data::DataSet& ds) { return idCaption(ds); },
        nullptr,
        nullptr};
}

// Kind 2 lists the same rows as kind 1 but is headed by the general text.
const textbank::NamedText& tariffTitle(int kind) {
    if (kind == 0) return textbank::rstr_internal_tarif;
    if (kind == 1) return textbank::rstr_external_tarif;
    return textbank::rstrSelectTariff;
}

}  // namespace

// The spec is built from the parameter because the base is constructed before kind_ gets its
// value.
TSelTarif::TSelTarif(const framework::FormArgs& args, int kind)
    : TablePicker(args, tariffSpec(kind)), kind_(kind) {
    setObjectName("TSelTarif");
}

void TSelTarif::SetTexts() {
    TablePicker::SetTexts();
    // The spec carries no title, so the window title is set here, after the base has set its
    // texts.
    setWindowTitle(qs(text(tariffTitle(kind_))));
    // The grid's hint (the title of its report) stays in the catalogue's own form.
    if (kind_ == 0 || kind_ == 1) grid()->setToolTip(qs(textbank::builtInText(tariffTitle(kind_))));
}

}  // namespace pickerlib
