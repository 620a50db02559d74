#pragma once

// The dialogs of Pickerlib.so and the markers that the dialogs run on their own lists.

#include "pickerlib/GroupMarker.h"

#include "framework/DialogkitInt.h"

#include "settings/FormSettings.h"

#include <QWidget>

#include <cstdint>
#include <functional>

#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace db {
class Session;
}

namespace pickerlib {

// Issuers of V_EMITENT (or, for the second list, V_DEMITENT); P_EXLUDE_OUR_EMIT 1 leaves out
// the own issuers. "Выбрать по группе" marks issuers by issuer group.
class TSelectEmitent : public TablePicker {
public:
    TSelectEmitent(const framework::FormArgs& args, bool secondList);
    void SetExcludeOwn(int value);
};

// Issuer groups with their members.
class TSelectEmByGrp : public GroupMarker {
public:
    explicit TSelectEmByGrp(const framework::FormArgs& args);
};

// Points of sale with the ownership filter ("Свои", "Чужие", "Все").
class TSelectTO : public TablePicker {
public:
    explicit TSelectTO(const framework::FormArgs& args);
    // Checks the item (0 own, 1 foreign, 2 all) and filters by it.
    void setOwnership(int item);
    void hideOwnership();

protected:
    void SetTexts() override;

private:
    void applyOwnership(int item);

    QGroupBox* ownership_ = nullptr;
    std::vector<QRadioButton*> ownershipItems_;
};

// POS groups with their points of sale.
class TSelectGrpTO : public GroupMarker {
public:
    explicit TSelectGrpTO(const framework::FormArgs& args);
};

class TSelectService : public TablePicker {
public:
    explicit TSelectService(const framework::FormArgs& args);
};

// Discount tariffs, one chosen: kind 0 the internal ones, 1 the external ones, any other kind
// the external ones under the chooser's own caption.
class TSelTarif : public TablePicker {
public:
    TSelTarif(const framework::FormArgs& args, int kind);

protected:
    void SetTexts() override;

private:
    int kind_;
};

// The client-kind filter of the client pickers: the kind ("Все", "Фирмы", "Частные лица"),
// optionally the state, and the firm types; its filter text follows the choices.
class ClientKindPanel : public QWidget {
public:
    static constexpr int kNoFixedKind = 255;

    ClientKindPanel(QWidget* parent, bool withState);
    void setTexts();
    // -1 all, 0 private persons, 1 firms.
    int kind() const;
    // Nothing left out: every kind, state and type.
    bool everything() const;
    // "(WHO=1) AND (IN_WORK=1) AND ( (CLIENTTYPE = 0))"; without brackets around the kind and
    // without the state for the pickers that have none.
    std::string filterText(bool bracketed) const;
    // Locks the kind buttons: 0 persons, 1 firms, anything else all (kNoFixedKind: unlocked).
    void fixKind(int kind);
    // Hides the kind buttons (a picker of one kind).
    void hideKind();
    settings::FormSettings::CheckStates typeStates() const;
    void setTypeStates(const settings::FormSettings::CheckStates& states);
    // The firm types ticked when the form last closed (per schema and form), ticked again as
    // clicks tick them, so that the filter follows; and saved when it closes.
    void restoreTypes(settings::FormSettings& gfg, const std::string& schema, const QString& form);
    void saveTypes(settings::FormSettings& gfg, const std::string& schema,
                   const QString& form) const;

    std::function<void()> onChange;

private:
    std::string typePart() const;
    void applyFixedKind();
    void changed();

    int fixedKind_ = kNoFixedKind;
    bool applying_ = false;
    QGroupBox* kindBox_ = nullptr;
    QRadioButton* kindAll_ = nullptr;
    QRadioButton* kindFirms_ = nullptr;
    QRadioButton* kindPersons_ = nullptr;
    QGroupBox* stateBox_ = nullptr;
    QRadioButton* stateInWork_ = nullptr;
    QRadioButton* stateNotInWork_ = nullptr;
    QRadioButton* stateAll_ = nullptr;
    QGroupBox* typeBox_ = nullptr;
    std::vector<QCheckBox*> typeBoxes_;
};

// Clients of V_BGLCLIENT not in the group P_ID_GROUP: mode 0 firms (single choice, found
// again without a mark), mode 1 clients; the client-kind filter with states and firm types.
class TSelectFirm : public TablePicker {
public:
    TSelectFirm(const framework::FormArgs& args, int mode,
                int fixedKind = ClientKindPanel::kNoFixedKind);
    void setGroup(std::int64_t groupId);
    ClientKindPanel& panel() const { return *panel_; }

protected:
    void SetTexts() override;
    void OpenData() override;
    void FormShow() override;
    void FormClose() override;
    void LocateItem(const core::TDBItem& item) override;
    bool IsAllSelected(const core::TDBItemList& list) override;

private:
    void applyKindFilter();

    int mode_;
    ClientKindPanel* panel_ = nullptr;
    QAction* byGroup_ = nullptr;
};

// Client groups of one kind (pWHO) with their members.
class TSelectClientByGroup : public GroupMarker {
public:
    explicit TSelectClientByGroup(const framework::FormArgs& args);
    void setKind(int kind);
};

// Card groups with their cards; each member is a new item (a running number keys it).
class TFormSelectCardByGroup : public GroupMarker {
public:
    explicit TFormSelectCardByGroup(const framework::FormArgs& args);

private:
    int running_ = 0;
};

// Clients with their cards: the list gets the card numbers of every marked client. A list of
// more than 50 clients shows its progress, and cancelling it is a user break.
class TSelectClientCard : public GroupMarker {
public:
    explicit TSelectClientCard(const framework::FormArgs& args);
    void fixKind(int kind);

protected:
    void SetTexts() override;
    void FormShow() override;
    void FormClose() override;
    void BeforeFillList(int count) override;
    void FillListStep() override;
    void AfterFillList() override;

private:
    void applyKind();

    ClientKindPanel* panel_ = nullptr;
    QAction* byGroup_ = nullptr;
    CollectionProgress progress_;
};

// Client cards, found again by their number.
class TFormSelectCard : public TablePicker {
public:
    explicit TFormSelectCard(const framework::FormArgs& args);
};

// The markers behind the entries, also run by the dialogs on their own lists.
bool markIssuersByGroup(db::Session* session, const std::string& schema, data::DataSet& target);
bool markPosByGroup(db::Session* session, const std::string& schema, data::DataSet& target);
bool markClientsByGroup(db::Session* session, const std::string& schema, data::DataSet& target,
                        int kind);
bool markCardsByGroup(db::Session* session, const std::string& schema, data::DataSet& target);
bool markCardsByClient(db::Session* session, const std::string& schema, data::DataSet& target);

}  // namespace pickerlib
