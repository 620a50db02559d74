/*
 * Lets the user add or change the content rows of a tariff section: a modal dialog takes a place,
 * a service, a kind of rule and an amount, and writeRows turns the answer into
 * INS_REBATEPLANS_ITEMS calls. The dialog keeps three lists (points of sale, groups, services),
 * each holding either picked items or the flag for all, and a sign kept apart from the typed
 * amount. AddTarifContent sets the section before showing the dialog; EditTarifContent fills it
 * from the existing row, then deletes that row and inserts anew. A cancelled dialog writes
 * nothing. SelectPOSGroups stands beside this and only returns marked groups.
 */
#include "ContentEditor.h"

#include "RebateplansTexts.h"
#include "TariffEditors.h"
#include "TariffWords.h"

#include "framework/FormCommands.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"
#include "framework/TSelectBaseFrm.h"

#include "widgets/TEditPanel.h"
#include "widgets/TQMVEdit.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/RowSet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace rebateplans {

using textbank::qs;

namespace {

// The position in each array is the index of the radio button in kind_ or undo_, and SetTexts
// lists its captions in the same order. applyKind, paint and the page handler also test the bare
// numbers (0 is "FP", 1 "P", 2 "C", 3 "CL"), so a reordering has to be carried through all of
// them.
constexpr const char* kRuleKinds[] = {"FP", "P", "C", "CL"};
constexpr const char* kUndoKinds[] = {"UNDA", "UNDS", "UNDF"};

// A null field reads as 0, so a key built from these values always has its full number of parts.
std::int64_t intOf(const data::DataSet& ds, const char* field) {
    return ds.fieldByName(field).isNull() ? 0 : ds.fieldByName(field).asInteger();
}

// The points of sale (Groups false), or the groups, of one section; several marked.
template <bool Groups>
class SectionPlacePicker : public framework::TSelectBaseFrm {
public:
    // One class serves both views. Groups picks the view, the key field, the grid's columns and
    // the key's length, and these must stay in step with GetDBItem.
    explicit SectionPlacePicker(const framework::FormArgs& args) : TSelectBaseFrm(args) {
        setObjectName(Groups ? "TfmSectionGrPOSSelect" : "TFormSectionPOS_Select");
        resize(560, 420);
        framework::QueryDataSet& q = *OraQuery1();
        q.query().setSql(std::string("select '-' AS ") + framework::kRCheckField +
                         ", sp.* from &shema." +
                         (Groups ? "V_REBATEPLANS_SECTION_GRPOS" : "V_REBATEPLANS_SECTION_POS") +
                         " sp WHERE sp.ID_DTARIF_Section = :PID_DTARIF_Section &ORDER &FIELD");
        // A point of sale is known by three numbers, so it sorts by all three; a group has just
        // one.
        framework::setOrder(q, Groups ? "ID" : "ID_POS_EMITENT, ID_POS_FILIAL, ID_POS");
        setKeyField(Groups ? "ID_DTARIF_SECTION_GRPOS" : "ID_DTARIF_SECTION_POS");
        QTableView* grid = AddGrid(q, Groups ? "dbgGroups" : "dbgPos", QString());
        clientLayout()->insertWidget(0, grid, 1);
        // A plain if, so both branches compile for either value of Groups. The field names are
        // mere strings looked up at run time, and the branch not taken never reaches them.
        if (Groups)
            framework::dressSelectDataSet(
                q, grid,
                {{framework::kRCheckField, &texts::rstrColChoice},
                 {"CAPTION", &texts::rstrColPosGroup}},
                [](data::DataSet& ds) {
                    return idCaption(ds.fieldByName("ID").asFloat(),
                                     ds.fieldByName("NAME_GRP").asString());
                });
        else
            framework::dressSelectDataSet(q, grid,
                                          {{framework::kRCheckField, &texts::rstrColChoice},
                                           {"CAPTION", &texts::rstrColPlace},
                                           {"ADDRESS_POS", &texts::rstrColAddress}},
                                          [](data::DataSet& ds) {
                                              return posCaption(
                                                  ds.fieldByName("ID_POS_EMITENT").asFloat(),
                                                  ds.fieldByName("ID_POS_FILIAL").asFloat(),
                                                  ds.fieldByName("ID_POS").asFloat(),
                                                  ds.fieldByName("NAME_POS").asString());
                                          });
    }
    // Binds the query's only parameter, so it has to be called before GetList, as selectPlaces
    // does.
    void setSection(const core::Variant& section) {
        OraQuery1()->query().setParam("PID_DTARIF_Section", section);
    }

protected:
    // The first key part is the row's id within the section, which writeRows sends to the
    // database; the parts after it are the numbers the user sees, which placesText prints. A point
    // of sale gives four parts, such as {40, 1, 1, 2}, a group two, such as {12, 5}.
    std::unique_ptr<core::TDBItem> GetDBItem() override {
        data::DataSet& ds = *OraQuery1();
        core::TDBItem::Key key{
            intOf(ds, Groups ? "ID_DTARIF_SECTION_GRPOS" : "ID_DTARIF_SECTION_POS")};
        if (Groups) {
            key.push_back(intOf(ds, "ID"));
        } else {
            for (const char* f : {"ID_POS_EMITENT", "ID_POS_FILIAL", "ID_POS"})
                key.push_back(intOf(ds, f));
        }
        return std::make_unique<core::TDBItem>(key, ds.fieldByName("CAPTION").asString(),
                                               ds.fieldByName("CAPTION").asString());
    }
    void SetTexts() override {
        TSelectBaseFrm::SetTexts();
        setWindowTitle(Groups ? qs(texts::rstr_GroupPointOfServiceSectionPG)
                              : qs(texts::rstr_PointOfServiceSection) + "(" +
                                    qs(texts::rstr_abr_POS) + ")");
        KeepOwnCaption();
    }
};

// The picker lives just for this call: the marked items come back through list, and the result
// tells the caller whether to take them.
template <bool Groups>
bool selectPlaces(framework::TBaseForm& owner, core::TDBItemList& list,
                  const core::Variant& section) {
    std::unique_ptr<SectionPlacePicker<Groups>> picker(
        framework::TSelectBaseFrm::CreateSelect<SectionPlacePicker<Groups>>(
            &owner, owner.GetSession(), owner.GetShema(), true));
    picker->setSection(section);
    return picker->GetList(&list);
}

// The groups of points of sale that no section of a tariff holds; several marked, keyed [ID].
class TfmPOSGroupsSelect : public framework::TSelectBaseFrm {
public:
    explicit TfmPOSGroupsSelect(const framework::FormArgs& args)
        : TSelectBaseFrm(args), description_(new QLabel(this)) {
        setObjectName("TfmPOSGroupsSelect");
        setMinimumSize(540, 440);
        resize(560, 440);
        framework::QueryDataSet& q = *OraQuery1();
        // The inner query compares by tariff and not by section, so a group already held by any
        // section of the tariff is left out. Groups with an ID of 0 or below are not offered
        // either.
        q.query().setSql(
            std::string("SELECT '-' AS ") + framework::kRCheckField +
            ", p.* FROM &shema.V_POSGROUP p\n"
            "where p.ID > 0 AND NOT EXISTS (SELECT 1 FROM &shema.V_REBATEPLANS_SECTION_GRPOS sp "
            "WHERE sp.ID_DTARIF = :PID_DTarif AND sp.ID = p.ID)\n&ORDER &FIELD");
        framework::setOrder(q, "ID");
        setKeyField("ID");
        QTableView* grid = AddGrid(q, "dbgGroups", QString());
        description_->setObjectName("lblDescription");
        description_->setWordWrap(true);
        clientLayout()->insertWidget(0, grid, 1);
        clientLayout()->insertWidget(1, description_);
        // The firm's caption is calculated, not selected, so the field is defined here before the
        // grid names it as a column and before the callback below writes to it.
        q.addFieldDef(
            {"FIRM_CAPTION", data::FieldType::String, 120, false, data::FieldKind::Calculated});
        framework::dressSelectDataSet(
            q, grid,
            {{framework::kRCheckField, &texts::rstrColChoice},
             {"CAPTION", &texts::rstrColPosGroup},
             {"FIRM_CAPTION", &texts::rstrColFirmCaption}},
            [](data::DataSet& ds) {
                // The callback has two results: it stores the firm's caption in its own field as a
                // side effect and returns the group's caption.
                ds.fieldByName("FIRM_CAPTION")
                    .setValue(firmCaption(ds.fieldByName("ID_FIRM").value(),
                                          ds.fieldByName("FIRM_NAME").asString()));
                return idCaption(ds.fieldByName("ID").asFloat(), ds.fieldByName("NAME").asString());
            });
        // The label under the grid follows the current row, showing its DESCRIPTION.
        q.events().afterScroll = [this](data::DataSet& ds) {
            description_->setText(qs(ds.fieldByName("DESCRIPTION").asString()));
        };
    }
    void setTariff(const core::Variant& tariff) {
        OraQuery1()->query().setParam("PID_DTarif", tariff);
    }

protected:
    // Unlike the section's picker, the key is the group's own ID alone, since these groups have no
    // section row yet.
    std::unique_ptr<core::TDBItem> GetDBItem() override {
        data::DataSet& ds = *OraQuery1();
        return std::make_unique<core::TDBItem>(core::TDBItem::Key{intOf(ds, "ID")},
                                               ds.fieldByName("CAPTION").asString(),
                                               ds.fieldByName("CAPTION").asString());
    }
    void SetTexts() override {
        TSelectBaseFrm::SetTexts();
        setWindowTitle(qs(textbank::rstrPosGroups));
        KeepOwnCaption();
        ExcludeFromTranslation(description_);
    }

private:
    QLabel* description_;
};

bool SelectSectionPlaces(framework::TBaseForm& owner, bool groups, core::TDBItemList& list,
                         const core::Variant& section) {
    return groups ? selectPlaces<true>(owner, list, section)
                  : selectPlaces<false>(owner, list, section);
}

// "[1,1,2];[1,1,3]" or "[5]": the numbers after the item's row key.
QString placesText(const core::TDBItemList& list) {
    QStringList parts;
    for (const auto& item : list.items()) {
        QStringList numbers;
        // Starts at 1 to skip the row id: keys {40, 1, 1, 2} and {41, 1, 1, 3} give
        // "[1,1,2];[1,1,3]". An empty list gives an empty text, which FormCloseQuery takes as
        // nothing chosen.
        for (std::size_t i = 1; i < item->key().size(); ++i)
            numbers << QString::number(item->key()[i].toInt64());
        parts << "[" + numbers.join(",") + "]";
    }
    return parts.join(";");
}

// The dialog for one content entry. The radio groups, the panels' texts and the three lists
// describe the same choice and have to change together, which is the work of choosePlace,
// chooseService and the pick methods. The result is read through the public getters after
// ShowModal, while the object still lives.
class TfmContentEdit : public framework::TDlgBaseForm {
public:
    explicit TfmContentEdit(const framework::FormArgs& args)
        : TDlgBaseForm(args),
          place_(this, "gbPOS", 3),
          service_(this, "gbSrv", 2),
          posPanel_(new widgets::TEditPanel(this)),
          groupPanel_(new widgets::TEditPanel(this)),
          servicePanel_(new widgets::TEditPanel(this)),
          pages_(new QTabWidget(this)),
          kind_(this, "rgDiscontType", 4),
          mark_(this, "rgMark", 2),
          undo_(this, "rgDiscontUndoType", 3),
          amount_(new widgets::TQMVEdit(this)),
          unit_(new QLabel(this)) {
        setObjectName("TfmContentEdit");
        resize(620, 460);
        posPanel_->setObjectName("edpaSelectPOS");
        groupPanel_->setObjectName("edpaSelectGRPOS");
        servicePanel_->setObjectName("edpaSelectSrv");
        amount_->setObjectName("rxcalcCalc");
        amount_->setEditMode(widgets::TEditMode::teFloat);
        amount_->setMaxLength(15);
        amount_->setText("1");
        unit_->setObjectName("laUnit");
        pages_->setObjectName("pcComp");
        auto* comp = new QWidget;
        comp->setObjectName("tsComp");
        auto* compLayout = new QHBoxLayout(comp);
        compLayout->addWidget(kind_.box());
        auto* right = new QVBoxLayout;
        right->addWidget(mark_.box());
        right->addWidget(amount_);
        right->addWidget(unit_);
        compLayout->addLayout(right, 1);
        auto* undo = new QWidget;
        undo->setObjectName("tsCompUndo");
        (new QVBoxLayout(undo))->addWidget(undo_.box());
        pages_->addTab(comp, QString());
        pages_->addTab(undo, QString());
        // The place's radio buttons with their panels beside them.
        auto* placeLayout = static_cast<QVBoxLayout*>(place_.box()->layout());
        placeLayout->insertWidget(2, posPanel_);
        placeLayout->addWidget(groupPanel_);
        static_cast<QVBoxLayout*>(service_.box()->layout())->addWidget(servicePanel_);
        auto* top = new QHBoxLayout;
        top->addWidget(place_.box(), 1);
        top->addWidget(service_.box(), 1);
        clientLayout()->addLayout(top);
        clientLayout()->addWidget(pages_, 1);
        kind_.setIndex(0);
        mark_.setIndex(0);
        mark_.box()->setEnabled(false);
        undo_.setIndex(0);
        // idClicked is emitted for a user's click, not when code checks a button, so fill and the
        // pick methods call choosePlace or chooseService themselves after setIndex.
        QObject::connect(place_.group(), &QButtonGroup::idClicked, this,
                         [this](int id) { choosePlace(id); });
        QObject::connect(service_.group(), &QButtonGroup::idClicked, this,
                         [this](int id) { chooseService(id); });
        QObject::connect(kind_.group(), &QButtonGroup::idClicked, this,
                         [this](int) { applyKind(); });
        QObject::connect(mark_.group(), &QButtonGroup::idClicked, this, [this](int id) {
            sign_ = id == 0 ? 1 : -1;
            paint();
        });
        // The sign depends on the page: the cancel page gives 0, so value() is 0 whatever amount
        // is typed; going back to the first page restores it from the kind and the mark. With
        // percent, discount and 5 typed, value() goes from -5 to 0 and back to -5.
        QObject::connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
            sign_ = page == 1 ? 0 : kind_.index() == 0 ? 1 : (mark_.index() == 0 ? 1 : -1);
            paint();
        });
        QObject::connect(amount_, &QLineEdit::textChanged, this, [this] { paint(); });
        posPanel_->OnClick = [this](QObject*) {
            runAction("TfmContentEdit.edpaSelectPOSClick", [this] { pickPlaces(false); });
        };
        groupPanel_->OnClick = [this](QObject*) {
            runAction("TfmContentEdit.edpaSelectGRPOSClick", [this] { pickPlaces(true); });
        };
        servicePanel_->OnClick = [this](QObject*) {
            runAction("TfmContentEdit.edpaSelectSrvClick", [this] { pickServices(); });
        };
        for (widgets::TEditPanel* p : {posPanel_, groupPanel_, servicePanel_}) {
            p->setCanDelete(true);
            // Empties the text and the list together but leaves the radio button where it is. The
            // choice then has nothing picked, and FormCloseQuery refuses OK until something is
            // picked or the choice is changed.
            p->OnDeleteClick = [this, p](QObject*, bool&) {
                p->EditBox()->SetText({});
                listOf(p).Clear();
                listOf(p).setIsAll(false);
            };
            ExcludeFromTranslation(p);
        }
        ExcludeFromTranslation(unit_);
        ExcludeFromTranslation(amount_);
        // Starts with every list set to all and its panel disabled. These calls touch the panels
        // and lists, so they come after the widgets have been set up.
        choosePlace(0);
        chooseService(0);
    }

    void setSection(const core::Variant& section) { section_ = section; }
    // Changing: filled from the content row.
    void fill(const data::DataSet& items) {
        adding_ = false;
        section_ = items.fieldByName("ID_DTARIF_SECTION").value();
        // The amount box shows the value without its sign, which goes to sign_ and the mark: -5
        // appears as 5 with the discount button set. A value of 0 has no sign to show and leaves
        // the mark as it was.
        const SignedValue v = splitSign(items.fieldByName("CLIENT_VAL").asFloat());
        const double value = items.fieldByName("CLIENT_VAL").asFloat();
        sign_ = value < 0 ? -1 : value > 0 ? 1 : 0;
        if (sign_ != 0) mark_.setIndex(sign_ < 0 ? 1 : 0);
        // Formatted with the box's own settings because amountValue parses the text with the same
        // ones.
        amount_->setText(textbank::qs(core::FloatToStr(v.magnitude, amount_->formatSettings())));
        const std::string code = items.fieldByName("CLIENT_TYPE_VAL").asString();
        for (int i = 0; i < 4; ++i)
            if (code == kRuleKinds[i]) kind_.setIndex(i);
        for (int i = 0; i < 3; ++i)
            if (code == kUndoKinds[i]) undo_.setIndex(i);
        if (!items.fieldByName("ID_SERVICE").isNull()) {
            service_.setIndex(1);
            chooseService(1);
            services_.Add(core::TDBItem::CreateID({}, items.fieldByName("ID_SERVICE").asFloat()));
            servicePanel_->EditBox()->SetText(QString::number(intOf(items, "ID_SERVICE")));
        }
        if (!items.fieldByName("ID_DTARIF_SECTION_POS").isNull()) {
            place_.setIndex(1);
            choosePlace(1);
            // Same layout as the picker's key, row id first, so that placesText and writeRows
            // treat a loaded place like a picked one.
            core::TDBItem::Key key{intOf(items, "ID_DTARIF_SECTION_POS")};
            for (const char* f : {"ID_POS_EMITENT", "ID_POS_FILIAL", "ID_POS"})
                key.push_back(intOf(items, f));
            pos_.Add(std::make_unique<core::TDBItem>(key, std::string(), std::string()));
            posPanel_->EditBox()->SetText(placesText(pos_));
        } else if (!items.fieldByName("ID_DTARIF_SECTION_GRPOS").isNull()) {
            place_.setIndex(2);
            choosePlace(2);
            groups_.Add(std::make_unique<core::TDBItem>(
                core::TDBItem::Key{intOf(items, "ID_DTARIF_SECTION_GRPOS"),
                                   intOf(items, "ID_POS_GR")},
                std::string(), std::string()));
            groupPanel_->EditBox()->SetText(placesText(groups_));
        }
        applyKind();
        // All cancel codes begin with "UND". Switching the page runs the currentChanged handler,
        // which sets sign_ to 0 after applyKind had worked it out for the first page.
        if (code.rfind("UND", 0) == 0) pages_->setCurrentIndex(1);
        // The window title depends on adding_, which has just become false, so the texts are set
        // again.
        SetTexts();
    }

    // The code and the signed value written.
    std::string code() const {
        // The open page decides which array is used; the other page's selection is ignored. A
        // negative index, for no button checked, counts as the first one.
        return pages_->currentIndex() == 1 ? kUndoKinds[std::max(0, undo_.index())]
                                           : kRuleKinds[std::max(0, kind_.index())];
    }
    // The typed amount times the sign: 5 as a discount gives -5, as a mark-up 5, and on the cancel
    // page 0.
    double value() const { return amountValue() * sign_; }
    const core::TDBItemList& pos() const { return pos_; }
    const core::TDBItemList& groups() const { return groups_; }
    const core::TDBItemList& services() const { return services_; }
    const core::Variant& section() const { return section_; }

protected:
    void SetTexts() override {
        TDlgBaseForm::SetTexts();
        setWindowTitle(
            qs(adding_ ? texts::rstrAdittionOfTariffContent : texts::rstrChangingOfTariffContent));
        KeepOwnCaption();
        place_.setTexts(
            qs(texts::rstrPlaceBox),
            {qs(texts::rstrOtherwise), qs(texts::rstrChoosePos), qs(texts::rstrChooseGroup)});
        service_.setTexts(qs(texts::rstrServiceBox),
                          {qs(texts::rstrOtherwise), qs(texts::rstrChoose)});
        pages_->setTabText(0, qs(texts::rstrCompPage));
        pages_->setTabText(1, qs(texts::rstrCompUndoPage));
        kind_.setTexts({}, {qs(texts::rstr_FixedPrice), qs(texts::rstrInPercent),
                            qs(texts::rstr_InCurrency), qs(texts::rstrNotGranted)});
        mark_.setTexts({}, {qs(texts::rstrMarkUp), qs(texts::rstrDiscount)});
        undo_.setTexts(
            {}, {qs(texts::rstr_CompleteCancelOfDiscount), qs(texts::rstr_DiscountCompleteFromOC),
                 qs(texts::rstr_DiscountCompleteFromDPC)});
    }
    void FormShow() override {
        TDlgBaseForm::FormShow();
        // Reads the unit of measurement of service 1 for the label beside the amount; without such
        // a row the label shows no unit.
        db::Query q(GetSession());
        q.setSql("SELECT MEASUREMENT FROM &shema.V_SERVICE WHERE ID = 1");
        q.setSchema(GetShema());
        q.open();
        unitOfService1_ = q.rows().size() ? q.rows().value(0, "MEASUREMENT").toString() : "";
        q.close();
        if (adding_) sign_ = 1;
        // Has to follow the query, as it builds the label from unitOfService1_. The call in fill
        // came while that was still empty.
        applyKind();
    }
    bool FormCloseQuery() override {
        if (!TDlgBaseForm::FormCloseQuery()) return false;
        // The checks apply to OK alone; closing in any other way passes with fields unfilled.
        if (modalResult() != kResultOk) return true;
        auto refuse = [this](const textbank::NamedText& text) {
            ShowMsgKind(textbank::text(text) + "!", core::MessageKind::Error);
            return false;
        };
        if (place_.index() == 1 && posPanel_->EditBox()->text().isEmpty())
            return refuse(texts::rstr_NotSelectPOS);
        if (place_.index() == 2 && groupPanel_->EditBox()->text().isEmpty())
            return refuse(texts::rstr_NotSelectGroupPOS);
        if (service_.index() == 1 && servicePanel_->EditBox()->text().isEmpty())
            return refuse(texts::rstr_NotSelectServices);
        // A fixed price must be above zero. Text that does not parse counts as 0, so it is refused
        // here too. value() is not used, since the test is on the typed amount.
        if (code() == "FP" && amountValue() <= 0) {
            amount_->setFocus();
            return refuse(texts::rstr_ErrValueOfFixedPrice);
        }
        return true;
    }

private:
    // Ties each panel to its list; a panel that is neither of the two place panels means the
    // services.
    core::TDBItemList& listOf(widgets::TEditPanel* panel) {
        return panel == posPanel_ ? pos_ : panel == groupPanel_ ? groups_ : services_;
    }
    double amountValue() const {
        return core::TryStrToFloat(core::trim(amount_->text().toStdString()),
                                   amount_->formatSettings())
            .value_or(0);
    }
    // Sets panel, text and list in one go. The list is cleared in both cases, so changing the
    // choice drops what had been picked before.
    static void setAll(widgets::TEditPanel* panel, core::TDBItemList& list, bool all) {
        panel->setEnabled(!all);
        panel->EditBox()->SetText(all ? qs(textbank::rstrAll) : QString());
        list.Clear();
        list.setIsAll(all);
    }
    // A point of sale and a group exclude each other: at most one of the two panels is enabled and
    // the other list is set to all. With 0 both are set to all, so writeRows sends no place.
    void choosePlace(int id) {
        setAll(posPanel_, pos_, id != 1);
        setAll(groupPanel_, groups_, id != 2);
    }
    void chooseService(int id) { setAll(servicePanel_, services_, id == 0); }
    // Brings the other controls in line with the kind. Mark-up or discount is open for percent and
    // currency only. Not granted forces the amount to 0, and the earlier amount does not come back
    // when another kind is chosen.
    void applyKind() {
        const int k = kind_.index();
        mark_.box()->setEnabled(k == 1 || k == 2);
        amount_->setEnabled(k != 3);
        if (k == 3) amount_->setText("0");
        unit_->setText(k == 0 || k == 2 ? qs(texts::rstr_1unit_100) + qs(unitOfService1_)
                       : k == 1         ? qs(texts::rstr_1unit_1percent)
                                        : QString());
        // Only on the first page: on the cancel page sign_ has to stay 0. A fixed price is always
        // positive, whatever the disabled mark still shows.
        if (pages_->currentIndex() == 0) sign_ = k == 0 ? 1 : (mark_.index() == 0 ? 1 : -1);
        paint();
    }
    // Colours the amount by meaning: blue for a fixed price, green for a discount, pale yellow
    // otherwise. An amount of 0 or one that does not parse gets the normal background, taken from
    // the application's palette because the box's own has been overwritten by earlier calls.
    void paint() {
        QColor colour = QApplication::palette().color(QPalette::Base);
        if (amountValue() > 0)
            colour = kind_.index() == 0 ? QColor(0xA6, 0xCA, 0xF0)
                     : sign_ < 0        ? QColor(0xC0, 0xDC, 0xC0)
                                        : QColor(0xFF, 0xFF, 0xE1);
        QPalette p = amount_->palette();
        p.setColor(QPalette::Base, colour);
        amount_->setPalette(p);
    }
    void pickPlaces(bool groups) {
        widgets::TEditPanel* panel = groups ? groupPanel_ : posPanel_;
        // Moves the radio button to match the panel clicked, which clears both place lists. If the
        // choice already matches, the list is left alone and the picker receives the earlier
        // items.
        if (place_.index() != (groups ? 2 : 1)) {
            place_.setIndex(groups ? 2 : 1);
            choosePlace(groups ? 2 : 1);
        }
        core::TDBItemList& list = listOf(panel);
        if (!SelectSectionPlaces(*this, groups, list, section_)) return;
        // Every place of the section chosen is still that choice, a row for each: the picker's
        // "all" is not the dialog's "every other place".
        list.setIsAll(false);
        panel->EditBox()->SetText(placesText(list));
    }
    void pickServices() {
        if (!framework::callPickerlib<framework::TPlGetList>("GetServiceList1", GetSession(),
                                                             GetShema().c_str(), &services_))
            return;
        // Unlike the places, all services does mean the first choice, so the dialog goes back to
        // it and the list keeps the flag for all.
        if (services_.IsAll()) {
            service_.setIndex(0);
            chooseService(0);
            return;
        }
        QStringList ids;
        for (const auto& item : services_.items())
            ids << QString::number(std::int64_t(item->GetID()));
        servicePanel_->EditBox()->SetText(ids.join(","));
    }

    RadioChoice place_, service_;
    widgets::TEditPanel *posPanel_, *groupPanel_, *servicePanel_;
    QTabWidget* pages_;
    RadioChoice kind_, mark_, undo_;
    widgets::TQMVEdit* amount_;
    QLabel* unit_;
    // At most one of pos_ and groups_ holds items. The first key part of each item is the id that
    // writeRows sends.
    core::TDBItemList pos_, groups_, services_;
    core::Variant section_;
    // 1, -1 or 0, the last for the cancel page. It is derived from the page, kind and mark, so a
    // change to any of these has to update it before value() is read.
    int sign_ = 1;
    // True until fill is called; it selects the window title and the starting sign.
    bool adding_ = true;
    std::string unitOfService1_;
};

// One row per group × point of sale × service (a list of all: the single choice none),
// services fastest.
void writeRows(db::Package& pack, const TfmContentEdit& d) {
    // A list of all, and also an empty one, yields a single null id. Without it one empty list
    // would stop the nested loops from running and no row would be written.
    auto choices = [](const core::TDBItemList& list) {
        std::vector<core::Variant> ids;
        if (!list.IsAll())
            for (const auto& item : list.items()) ids.push_back(item->key().at(0));
        if (ids.empty()) ids.emplace_back();
        return ids;
    };
    // The rows are the product of the three lists: two points of sale and three services with no
    // group make 1 x 2 x 3 = 6 calls, each with the same code and value.
    for (const core::Variant& group : choices(d.groups()))
        for (const core::Variant& pos : choices(d.pos()))
            for (const core::Variant& service : choices(d.services()))
                pack.execProcEx("INS_REBATEPLANS_ITEMS", {{"P_ID_DTARIF_SECTION", d.section()},
                                                          {"P_ID_DTARIF_SECTION_GRPOS", group},
                                                          {"P_ID_DTARIF_SECTION_POS", pos},
                                                          {"P_ID_SERVICE", service},
                                                          {"P_CLIENT_TYPE_VAL", d.code()},
                                                          {"P_CLIENT_VAL", d.value()}});
}

}  // namespace

bool AddTarifContent(framework::TBaseForm& owner, db::Package& pack, const core::Variant& section) {
    auto d = dialogOf<TfmContentEdit>(owner);
    d->setSection(section);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    writeRows(pack, *d);
    return true;
}

// items is read twice, by fill before the dialog and for ID_DTARIF_ITEMS after it closes, so it
// must still stand on the same row then.
bool EditTarifContent(framework::TBaseForm& owner, db::Package& pack, const data::DataSet& items) {
    auto d = dialogOf<TfmContentEdit>(owner);
    d->fill(items);
    if (d->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
    // The row is replaced, not updated, because the new choice may spread over several rows. The
    // delete comes after OK, so cancelling leaves the row as it was.
    pack.execProcEx("DEL_REBATEPLANS_ITEMS",
                    {{"P_ID_DTARIF_ITEMS", items.fieldByName("ID_DTARIF_ITEMS").value()}});
    writeRows(pack, *d);
    return true;
}

// The items returned are keyed by the group's ID alone and cannot be passed to writeRows, which
// expects a section row's id first.
bool SelectPOSGroups(framework::TBaseForm& owner, core::TDBItemList& list,
                     const core::Variant& tariff) {
    std::unique_ptr<TfmPOSGroupsSelect> picker(
        framework::TSelectBaseFrm::CreateSelect<TfmPOSGroupsSelect>(&owner, owner.GetSession(),
                                                                    owner.GetShema(), true));
    picker->setTariff(tariff);
    return picker->GetList(&list);
}

}  // namespace rebateplans
