/*
 * Builds two dialogs that offer points of sale, or their issuers, not yet held by a tariff, and
 * runs them for a caller. runChooser creates the form, whose constructor composes the SQL, the
 * grid and the radio filter; it then binds the tariff's key and hands over to GetList. The
 * PosTariff value chooses both the subquery and the name of its parameter, so the constructors and
 * runChooser have to agree on it. The radio choices act on the same dataset that the grid shows.
 */
#include "framework/TFormPOS_Select.h"
#include "textbank/QtText.h"

#include "framework/LibraryBinding.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"

#include "core/TDBItem.h"
#include "data/DataSet.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

#include <QAction>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace framework {

namespace {

using textbank::qs;

// Issuer 1, branch 2 and POS 3 named Kiosk give "[1,2,3] Kiosk". The SELECT has to keep all four
// columns, as fieldByName requires them.
std::string posKeyCaption(data::DataSet& ds) {
    return "[" + std::to_string(ds.fieldByName("ID_EMITENT").asInteger()) + "," +
           std::to_string(ds.fieldByName("ID_FILIALA").asInteger()) + "," +
           std::to_string(ds.fieldByName("ID_POS").asInteger()) + "] " +
           ds.fieldByName("NAME").asString();
}

// Issuer 7 named Kiosk gives "[7] Kiosk"; the issuers' SELECT calls the number ID, not ID_EMITENT.
std::string issuerCaption(data::DataSet& ds) {
    return "[" + std::to_string(ds.fieldByName("ID").asInteger()) + "] " +
           ds.fieldByName("NAME").asString();
}

// The grid above the radio group, both above the marking bar.
QTableView* layOut(TSelectBaseFrm& form, QVBoxLayout* client, QueryDataSet& query,
                   const textbank::NamedText& hint, SelectRadioFilter& radio) {
    QTableView* grid = form.AddGrid(query, "DBGrid1", qs(hint));
    // The grid goes in at 0 and the radio group then at 1, which pushes down what the layout
    // already held. The stretch of 1 lets the grid take the spare height.
    client->insertWidget(0, grid, 1);
    client->insertWidget(1, &radio);
    return grid;
}

// Form must have a constructor taking the form arguments and a PosTariff. The form belongs to the
// unique_ptr, so it is destroyed on return and also when an exception passes through.
template <class Form>
bool runChooser(db::Session* session, const std::string& schema, core::TDBItemList* list,
                double tariffKey, PosTariff tariff, const textbank::NamedText& title) {
    std::unique_ptr<Form> form(
        TSelectBaseFrm::CreateSelect<Form>(nullptr, session, schema, true, tariff));
    form->setWindowTitle(qs(title));
    // Each SQL variant contains just one of these two parameters, so the name has to follow the
    // tariff the form was built with. The key must be bound before GetList works with the rows.
    form->OraQuery1()->query().setParam(
        tariff == PosTariff::Discount ? "PID_DTarif" : "PID_PList_Time", tariffKey);
    return form->GetList(list);
}

}  // namespace

// ---- points of sale ------------------------------------------------------------------------

TFormPOS_Select::TFormPOS_Select(const FormArgs& args, PosTariff tariff) : TSelectBaseFrm(args) {
    setObjectName("FormPOS_Select");
    resize(640, 460);
    const bool discount = tariff == PosTariff::Discount;
    auto& q = OraQuery1()->query();
    // NOT EXISTS drops a point only when issuer, branch and POS number all match a section row of
    // this same tariff: with 1,2,3 in the section, 1,2,4 is still offered. The two section views
    // name their issuer and branch columns differently, hence two whole subqueries. RCHECK comes
    // back as '-' in every row.
    q.setSql(std::string("SELECT '-' AS RCHECK, p.ADDRESS AS ADRES, p.ID_EMITENT, p.ID_FILIALA, "
                         "p.ID_POS, p.MYEMITENT, p.NAME,\n"
                         "       p.DATE_OPEN AS DATEOF, p.ROWID_QUERY\n"
                         "  FROM &shema.V_POS p\n") +
             (discount ? " WHERE NOT EXISTS (SELECT 1 FROM &shema.V_REBATEPLANS_SECTION_POS sp\n"
                         "  WHERE p.ID_EMITENT = sp.ID_POS_EMITENT\n"
                         "    AND p.ID_FILIALA = sp.ID_POS_FILIAL\n"
                         "    AND p.ID_POS = sp.ID_POS\n"
                         "    AND sp.ID_DTARIF = :PID_DTarif)\n"
                       : " WHERE NOT EXISTS (SELECT 1 FROM &shema.V_OC_PLIST_SECTION_POS sp\n"
                         "  WHERE p.ID_EMITENT = sp.ID_EMITENT\n"
                         "    AND p.ID_FILIALA = sp.ID_FILIAL\n"
                         "    AND p.ID_POS = sp.ID_POS\n"
                         "    AND sp.ID_PLIST_TIME = :PID_PList_Time)\n") +
             "&ORDER &FIELD");
    // The two macros complete the tail of the text: "&ORDER &FIELD" becomes ORDER BY ID_EMITENT,
    // ID_FILIALA, ID_POS.
    q.setMacroKeyword("ORDER", "ORDER BY");
    q.setMacroIdentifier("FIELD", "ID_EMITENT, ID_FILIALA, ID_POS");
    // Captions and filters pair by position: index 1 is rstrOwnPos with MYEMITENT=1, index 2
    // rstrForeignPos with MYEMITENT=0. The SELECT has to keep MYEMITENT for them, although the
    // grid does not list it.
    radio_ = new SelectRadioFilter(
        this, nullptr, {&textbank::rstrAllPos, &textbank::rstrOwnPos, &textbank::rstrForeignPos},
        {"", "MYEMITENT=1", "MYEMITENT=0"}, "");
    QTableView* grid =
        layOut(*this, clientLayout(), *OraQuery1(),
               discount ? textbank::rstr_POSabrPOS : textbank::rstrPointsOfSale, *radio_);
    // CAPTION is not a column of the SELECT; posKeyCaption is passed along to make its text from
    // the row's key and name.
    dressSelectDataSet(*OraQuery1(), grid,
                       {{"RCHECK", &textbank::rstrChoice},
                        {"CAPTION", &textbank::rstrColPosKeyName},
                        {"ADRES", &textbank::rstrColAddress}},
                       posKeyCaption);
    radio_->onChoose = [this](int index) { radio_->choose(*OraQuery1(), index); };
    // Assigning onChoose applies no filter by itself, so the first choice is made here directly.
    radio_->choose(*OraQuery1(), 0);
    // In the price variant the action is not created and its pointer stays null, which SetTexts
    // and callers of actSelectGroupPos() have to expect.
    if (discount) {
        actSelectGroupPos_ = new QAction(this);
        actSelectGroupPos_->setObjectName("actSelectGroupPos");
        ToolBar3()->addAction(actSelectGroupPos_);
        QObject::connect(actSelectGroupPos_, &QAction::triggered, this, [this] {
            runAction("TFormPOS_Select.actSelectGroupPos", [this] {
                // The marker's answer is not needed: the marks show in the grid.
                callPickerlib<TPlMarkDataSet>("GetPosFromGrpPos", GetSession(), GetShema().c_str(),
                                              OraQuery1());
            });
        });
    }
}

// Builds the key from the dataset's current row, so the dataset must stand on the wanted row.
// Readers of the list rely on the order issuer, branch, POS.
std::unique_ptr<core::TDBItem> TFormPOS_Select::GetDBItem() {
    data::DataSet& ds = *OraQuery1();
    return std::make_unique<core::TDBItem>(core::TDBItem::Key{
        ds.fieldByName("ID_EMITENT").asFloat(), ds.fieldByName("ID_FILIALA").asFloat(),
        ds.fieldByName("ID_POS").asFloat()});
}

// radio_ is used without a test, so this may run only once the constructor has created it; the
// action is tested because it depends on the tariff.
void TFormPOS_Select::SetTexts() {
    TSelectBaseFrm::SetTexts();
    radio_->setTexts();
    if (actSelectGroupPos_) {
        actSelectGroupPos_->setText("actSelectGroupPos");
        actSelectGroupPos_->setToolTip(qs(textbank::rstrSelectByPosGroup));
    }
}

// ---- issuers -------------------------------------------------------------------------------

TFormPOS_Emitent_Select::TFormPOS_Emitent_Select(const FormArgs& args, PosTariff tariff)
    : TSelectBaseFrm(args) {
    setObjectName("FormPOS_Emitent_Select");
    resize(620, 440);
    const bool discount = tariff == PosTariff::Discount;
    auto& q = OraQuery1()->query();
    // Here the issuer's number alone decides: an issuer disappears from the choice as soon as the
    // tariff has one default row for it.
    q.setSql(std::string("SELECT '-' AS RCHECK, em.FIRM_NAME, em.ADRESS, em.ID, em.IN_WORK, "
                         "em.NAME, em.ID_FIRM, em.DOGOVOR, em.OKPO, em.INN,\n"
                         "       em.ROWID_QUERY\n"
                         "  FROM &shema.V_EMITENT em\n") +
             (discount
                  ? " WHERE NOT EXISTS (SELECT 1 FROM &shema.V_REBATEPLANS_DFLT_POS_EMITENT p\n"
                    "  WHERE em.ID = p.ID_POS_EMITENT AND p.ID_DTARIF = :PID_DTarif)\n"
                  : " WHERE NOT EXISTS (SELECT 1 FROM &shema.V_OC_PLIST_DEFAULT_POS_EMITENT def\n"
                    "  WHERE em.ID = def.ID_EMITENT AND def.ID_PLIST_TIME = :PID_PList_Time)\n") +
             "&ORDER &FIELD");
    q.setMacroKeyword("ORDER", "ORDER BY");
    q.setMacroIdentifier("FIELD", "ID");
    // The last argument repeats the filter of choice 0, which the constructor also chooses at its
    // end; reordering the choices means changing both.
    radio_ = new SelectRadioFilter(
        this, nullptr, {&textbank::rstrInWork, &textbank::rstrNotInWork, &textbank::rstrKindAll},
        {"IN_WORK=1", "IN_WORK=0", ""}, "IN_WORK=1");
    QTableView* grid =
        layOut(*this, clientLayout(), *OraQuery1(),
               discount ? textbank::rstrPosEmitents : textbank::rstrEmitents, *radio_);
    std::vector<SelectColumn> columns{{"RCHECK", &textbank::rstrChoice},
                                      {"CAPTION_EMIT", &textbank::rstrColEmitentName},
                                      {"FIRM_NAME", &textbank::rstrColFirm}};
    // The price lists' window also shows the number and the name on their own, and the
    // firm's address.
    if (!discount) {
        // Inserting after RCHECK gives RCHECK, ID, NAME, CAPTION_EMIT, FIRM_NAME and, with the
        // next line, ADRESS; a discount tariff keeps the three columns it started with.
        columns.insert(columns.begin() + 1,
                       {{"ID", &textbank::rstrColIssuer}, {"NAME", &textbank::rstrTitle}});
        columns.push_back({"ADRESS", &textbank::rstrColAddress});
    }
    // The caption column has its own name here, so it is passed explicitly and must equal the
    // CAPTION_EMIT entry in the columns.
    dressSelectDataSet(*OraQuery1(), grid, columns, issuerCaption, "CAPTION_EMIT");
    radio_->onChoose = [this](int index) { radio_->choose(*OraQuery1(), index); };
    radio_->choose(*OraQuery1(), 0);
}

void TFormPOS_Emitent_Select::SetTexts() {
    TSelectBaseFrm::SetTexts();
    radio_->setTexts();
}

// The window title is the same for both tariffs; only the hint of the grid differs.
bool SelectPOS(db::Session* session, const std::string& schema, core::TDBItemList* list,
               double tariffKey, PosTariff tariff) {
    return runChooser<TFormPOS_Select>(session, schema, list, tariffKey, tariff,
                                       textbank::rstr_POSabrPOS);
}

bool SelectPOSEmitent(db::Session* session, const std::string& schema, core::TDBItemList* list,
                      double tariffKey, PosTariff tariff) {
    return runChooser<TFormPOS_Emitent_Select>(session, schema, list, tariffKey, tariff,
                                               textbank::rstrEmitents);
}

}  // namespace framework
