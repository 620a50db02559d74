#pragma once

// The parameter pages of the point-of-sale reports window as data: the controls of its 31
// pages, by page, with their captions and design states, and what each picker panel picks.

#include "framework/ParamTable.h"

#include <string>
#include <vector>

namespace outletbook {

// What a picker panel of the pages picks (ParamControl::picker).
enum Picker {
    kPickClients = 1,
    kPickCards,
    kPickServices,
    kPickIssuers,
    kPickIssuerGroups,
    kPickIssuerGroup,  // one issuer group, kept in a window field, not a list
    kPickClientGroups,
    kPickAgentClientGroups,
    kPickFirmGroup,
    kPickPersonGroup,
};

// The pages in page order (0 to 30).
const std::vector<framework::ParamPage>& paramPages();

// The controls disabled at design ("(off)").
const std::vector<std::string>& disabledAtDesign();

// The pairs of own clients' and other issuers' clients' boxes with the panel the own box
// enables (empty: none).
struct ClientPair {
    const char* own;
    const char* other;
    const char* panel;
};
const std::vector<ClientPair>& clientPairs();

// The single issuer-group panels: the choice "Все" / "Выбрать" and the panel.
struct IssuerGroupPanel {
    const char* choice;
    const char* panel;
};
const std::vector<IssuerGroupPanel>& issuerGroupPanels();

// The "Все" / "Выбрать" choices that enable a panel of a list.
struct ListChoice {
    const char* choice;
    const char* panel;
};
const std::vector<ListChoice>& listChoices();

}  // namespace outletbook
