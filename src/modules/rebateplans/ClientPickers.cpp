/*
 * Lets the user choose clients or client groups to put into a tariff, offering only those the
 * tariff does not hold yet. Both entry points go through pick, which creates the picker, calls its
 * setup and then runs it, and the choice comes back in the caller's list. setup has to come before
 * the query is opened, since it binds the tariff and locks the kind. The tariff is excluded in the
 * SQL, while state, kind and firm types only filter the opened rows, so changing them does not
 * query again.
 */
#include "ClientPickers.h"

#include "RebateplansTexts.h"
#include "TariffEditors.h"
#include "TariffWords.h"

#include "framework/FirmTypeBoxes.h"
#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"
#include "framework/TSelectBaseFrm.h"

#include "settings/FormSettings.h"
#include "textbank/QtText.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Query.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace rebateplans {

using textbank::qs;

namespace {

// Shared by the grid rows and the legend, so the sample beside the filters has the same colour as
// the rows it explains.
const QColor kNotInWork(255, 200, 200);

// "[id] name", empty without an id.
std::string fullName(data::DataSet& ds) {
    // Supplies the full name column of both pickers. Id 17 with the name "Alfa" gives "[17] Alfa".
    if (ds.fieldByName("ID").isNull()) return {};
    return "[" + std::to_string(ds.fieldByName("ID").asInteger()) + "] " +
           ds.fieldByName("NAME").asString();
}

// The kind choice: every item disabled, then for any kind all enabled with "Все" chosen, for
// one kind only that one: a pick can be narrowed, never widened.
void lockKind(RadioChoice& choice, int kind) {
    // The item numbers are 0 for firms, 1 for persons and 2 for all, the same order as in kindTerm
    // and in the texts. For kFirms this line disables all three, then item 0 is enabled and
    // chosen, and the user cannot leave it.
    for (QAbstractButton* b : choice.group()->buttons()) b->setEnabled(kind == kAnyKind);
    const int item = kind == kFirms ? 0 : kind == kPersons ? 1 : 2;
    choice.group()->button(item)->setEnabled(true);
    choice.setIndex(item);
}

// The filter term for an item of the kind choice: WHO is 1 for a firm and 0 for a person, and
// "all" adds no condition.
const char* kindTerm(int index) {
    return index == 0 ? "WHO=1" : index == 1 ? "WHO=0" : "";
}

// An unchanged filter text is not set again, but filtering is switched on in either case, as the
// text alone does not say that it is in force.
void setFilterWhenChanged(data::DataSet& ds, const std::string& filter) {
    if (ds.filter() != filter) ds.setFilter(filter);
    ds.setFiltered(true);
}

// The client picker. Its three filters (state, kind and firm types) all end in applyFilter, which
// builds the whole filter anew from their current values, so the order in which they are changed
// does not matter.
class TfmClient_Select : public framework::TSelectBaseFrm {
public:
    explicit TfmClient_Select(const framework::FormArgs& args)
        : TSelectBaseFrm(args),
          state_(this, "rgClientState", 3),
          kind_(this, "rgClientKind", 3),
          types_(this, [this] { applyFilter(); }),
          legend_(new QLabel(this)) {
        setObjectName("TfmClient_Select");
        resize(900, 520);
        // A client is left out only when both its id and its kind match a row of the tariff, as
        // the id alone does not identify a client; GetDBItem uses the same pair as the key. The
        // '-' column is not in the view: it is added for the marks of the choice.
        framework::QueryDataSet& q = *OraQuery1();
        // The clients the user sees (V_BGLCLIENT) that the tariff does not hold yet.
        q.query().setSql("SELECT '-' AS " + std::string(framework::kRCheckField) +
                         ",\n"
                         "CLN.*\n"
                         "FROM   &shema.V_BGLCLIENT CLN\n"
                         "WHERE NOT EXISTS (SELECT 1\n"
                         "FROM   &shema.V_REBATEPLANS_CLIENT TC\n"
                         "WHERE  TC.ID_CLIENT = CLN.ID\n"
                         "AND    TC.WHO       = GET_WHO(CLN.WHO)\n"
                         "AND    TC.ID_DTARIF = :PID_DTARIF\n"
                         ")\n"
                         "&ORDER &FIELD");
        framework::setOrder(q, "ID");
        setKeyField("ID");
        QTableView* grid = AddGrid(q, "dbgClients", QString());
        framework::dressSelectDataSet(q, grid,
                                      {{framework::kRCheckField, &texts::rstrColChoice},
                                       {"CLIENT_FULL_NAME", &texts::rstrColClientCaption},
                                       {"INN", &texts::rstrColInn},
                                       {"PASPORT", &texts::rstrColInfo},
                                       {"ADRESS", &texts::rstrColAddress},
                                       {"DOGOVOR", &texts::rstrColContract}},
                                      fullName, "CLIENT_FULL_NAME");
        // Colours the row of a client not in work, except the cell with the mark. The value is
        // read by the row being painted, not from the current record, which may be another one.
        // Without an IN_WORK field the cells keep their usual colours.
        if (auto* model = dynamic_cast<data::DataSetModel*>(grid->model()))
            model->setCellColours([](const data::DataSet& ds, const data::Field& field, int row) {
                data::DataSetModel::CellColours c;
                const data::Field* inWork = ds.findField("IN_WORK");
                if (field.name() != framework::kRCheckField && inWork &&
                    ds.valueAt(row, inWork->index()).toInt64() == 0)
                    c.background = kNotInWork;
                return c;
            });
        // Item 0 is "in work", so clients not in work are hidden until the user asks for them.
        state_.setIndex(0);
        for (RadioChoice* c : {&state_, &kind_})
            QObject::connect(c->group(), &QButtonGroup::idClicked, this,
                             [this](int) { applyFilter(); });
        legend_->setObjectName("lblNotInWork");
        auto* filters = new QHBoxLayout;
        filters->addWidget(state_.box());
        filters->addWidget(kind_.box());
        filters->addWidget(types_.box());
        filters->addWidget(legend_);
        filters->addStretch(1);
        clientLayout()->insertLayout(0, filters);
        clientLayout()->insertWidget(1, grid, 1);
    }
    // The ticked firm types are remembered however the dialog was closed, since pick destroys the
    // picker after a cancel too. They are kept per schema, so without a schema there is nothing to
    // keep them under.
    ~TfmClient_Select() override {
        if (!GetShemaQuietly().empty())
            types_.remember(formSettings(), GetShemaQuietly(), objectName().toStdString());
    }

    // To be called once before the data is opened: the query needs PID_DTARIF. The firm types are
    // restored under the same schema and object name as the destructor saves them with, so the two
    // calls must change together.
    void setup(int kind, const core::Variant& tariff) {
        lockKind(kind_, kind);
        OraQuery1()->query().setParam("PID_DTARIF", tariff);
        types_.restore(formSettings(), GetShemaQuietly(), objectName().toStdString());
    }

protected:
    // The item for the current row. The key is the id together with WHO, so a firm and a person
    // with equal ids remain two different choices.
    std::unique_ptr<core::TDBItem> GetDBItem() override {
        data::DataSet& ds = *OraQuery1();
        return std::make_unique<core::TDBItem>(
            core::TDBItem::Key{ds.fieldByName("ID").asInteger(), ds.fieldByName("WHO").asInteger()},
            ds.fieldByName("CLIENT_FULL_NAME").asString(), ds.fieldByName("NAME").asString());
    }
    // The filter is applied after the opening, so the kind locked and the types restored in setup
    // take effect without a click.
    void OpenData() override {
        TSelectBaseFrm::OpenData();
        applyFilter();
    }
    void SetTexts() override {
        TSelectBaseFrm::SetTexts();
        setWindowTitle(qs(texts::rstrClientsTitle));
        KeepOwnCaption();
        state_.setTexts(qs(texts::rstrClientState),
                        {qs(texts::rstrInWork), qs(texts::rstrNotInWork), qs(texts::rstrAllKinds)});
        kind_.setTexts(qs(texts::rstrKindClients),
                       {qs(texts::rstrFirms), qs(texts::rstrPersons), qs(texts::rstrAllKinds)});
        types_.applyTexts();
        legend_->setText(
            QStringLiteral("<span style=\"background:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span> %2")
                .arg(kNotInWork.name(), qs(texts::rstrNotInWorkLegend)));
    }

private:
    // For "in work" and persons the terms are IN_WORK=1 and WHO=0, and the firm types are hidden
    // and marked as not applying. For firms, or for all kinds, the type boxes are shown; the last
    // argument tells clientFilter that persons are in the list too, next to the firms the types
    // are meant for.
    void applyFilter() {
        const int state = state_.index();
        const bool firms = kind_.index() != 1;
        types_.box()->setVisible(firms);
        setFilterWhenChanged(*OraQuery1(),
                             clientFilter({state == 0   ? "IN_WORK=1"
                                           : state == 1 ? "IN_WORK=0"
                                                        : "",
                                           kindTerm(kind_.index())},
                                          firms, types_.ticked(), kind_.index() == 2));
    }

    RadioChoice state_;
    RadioChoice kind_;
    framework::FirmTypeBoxes types_;
    QLabel* legend_;
};

// The group picker: the same course as for clients, but the kind is its only filter, so there are
// no settings to restore or remember.
class TfmGroupClnt_Select : public framework::TSelectBaseFrm {
public:
    explicit TfmGroupClnt_Select(const framework::FormArgs& args)
        : TSelectBaseFrm(args), kind_(this, "rgGroupKind", 3) {
        setObjectName("TfmGroupClnt_Select");
        resize(600, 460);
        framework::QueryDataSet& q = *OraQuery1();
        // As with the clients, a group is left out when the tariff has a row with both its id and
        // its kind.
        q.query().setSql("SELECT '-' AS " + std::string(framework::kRCheckField) +
                         ",\n"
                         "GRP.*\n"
                         "FROM   &shema.V_GROUP GRP\n"
                         "WHERE  NOT EXISTS (SELECT 1\n"
                         "FROM   &shema.V_REBATEPLANS_GROUP_CLNT TC\n"
                         "WHERE  TC.ID_GROUP  = GRP.ID\n"
                         "AND    TC.WHO       = GET_WHO(GRP.WHO)\n"
                         "AND    TC.ID_DTARIF = :PID_DTARIF\n"
                         ")\n"
                         "&ORDER &FIELD");
        framework::setOrder(q, "ID");
        setKeyField("ID");
        QTableView* grid = AddGrid(q, "dbgGroups", QString());
        framework::dressSelectDataSet(q, grid,
                                      {{framework::kRCheckField, &texts::rstrColChoice},
                                       {"GROUP_FULL_NAME", &texts::rstrColGroupCaption}},
                                      fullName, "GROUP_FULL_NAME");
        QObject::connect(kind_.group(), &QButtonGroup::idClicked, this,
                         [this](int) { applyFilter(); });
        clientLayout()->insertWidget(0, kind_.box());
        clientLayout()->insertWidget(1, grid, 1);
    }
    void setup(int kind, const core::Variant& tariff) {
        lockKind(kind_, kind);
        OraQuery1()->query().setParam("PID_DTARIF", tariff);
    }

protected:
    std::unique_ptr<core::TDBItem> GetDBItem() override {
        data::DataSet& ds = *OraQuery1();
        return std::make_unique<core::TDBItem>(
            core::TDBItem::Key{ds.fieldByName("ID").asInteger(), ds.fieldByName("WHO").asInteger()},
            ds.fieldByName("GROUP_FULL_NAME").asString(), ds.fieldByName("NAME").asString());
    }
    // Puts the kind locked in setup into force as soon as the rows are there.
    void OpenData() override {
        TSelectBaseFrm::OpenData();
        applyFilter();
    }
    void SetTexts() override {
        TSelectBaseFrm::SetTexts();
        setWindowTitle(qs(texts::rstrGroupsTitle));
        KeepOwnCaption();
        kind_.setTexts(qs(texts::rstrKindGroups),
                       {qs(texts::rstrFirms), qs(texts::rstrPersons), qs(texts::rstrAllKinds)});
    }

private:
    // For all kinds the term is empty, which leaves the groups unrestricted.
    void applyFilter() { setFilterWhenChanged(*OraQuery1(), kindTerm(kind_.index())); }

    RadioChoice kind_;
};

// Works for any picker derived from TSelectBaseFrm that has setup(kind, tariff). The picker lives
// only for this call, so the result must be in `chosen` by the time it returns.
template <class Picker>
bool pick(framework::TBaseForm& owner, int kind, const core::Variant& tariff,
          core::TDBItemList& chosen) {
    std::unique_ptr<Picker> picker(framework::TSelectBaseFrm::CreateSelect<Picker>(
        &owner, owner.GetSession(), owner.GetShema(), true));
    picker->setup(kind, tariff);
    // True needs both a confirmed dialog and at least one item, so the caller can go on to write
    // without checking for an empty list.
    return picker->GetList(&chosen) && chosen.Count() > 0;
}

}  // namespace

// `kind` limits what can be picked: kFirms or kPersons fixes the choice, kAnyKind leaves it to the
// user. On false there is nothing to add.
bool SelectTariffClients(framework::TBaseForm& owner, int kind, const core::Variant& tariff,
                         core::TDBItemList& chosen) {
    return pick<TfmClient_Select>(owner, kind, tariff, chosen);
}

// The same contract as SelectTariffClients, with groups in the list; their keys are again id and
// WHO.
bool SelectTariffClientGroups(framework::TBaseForm& owner, int kind, const core::Variant& tariff,
                              core::TDBItemList& chosen) {
    return pick<TfmGroupClnt_Select>(owner, kind, tariff, chosen);
}

}  // namespace rebateplans
