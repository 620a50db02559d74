#pragma once

// The dialogs of Pickerlib.so and the markers that the dialogs run on their own lists.

#include "pickerlib/GroupMarker.h"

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

// The markers behind the entries, also run by the dialogs on their own lists.
bool markIssuersByGroup(db::Session* session, const std::string& schema, data::DataSet& target);
bool markPosByGroup(db::Session* session, const std::string& schema, data::DataSet& target);

}  // namespace pickerlib
