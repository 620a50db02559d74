#pragma once

// The prepayment window's rules on their own: the filter texts of its lists (in the datasets'
// filter grammar) and which account actions the current row and the user's rights allow.

#include <array>
#include <cstdint>
#include <string>

namespace settings {
class FormSettings;
}

namespace data {
class DataSet;
}

namespace prepaybill {

// The number affixes of new accounts, as the settings dialog keeps them for the window
// "fmService": each affix and its divider only while its "use" flag is on.
struct NumberAffixes {
    std::string prefix, suffix, prefDivider, suffDivider;
    bool operator==(const NumberAffixes&) const = default;
};
NumberAffixes ReadNumberAffixes(const settings::FormSettings& settings, const std::string& schema);

// "Клиенты": 0 firms, 1 private persons, 2 all.
enum class ClientKindChoice { Firms = 0, Persons = 1, All = 2 };

// "client_status=1" for firms, "client_status=0" for private persons, empty for all.
std::string mainFilter(ClientKindChoice choice);

// The account types ticked (0 by amount .. 3 by contract) and the invoice boxes ("- Создан",
// "- Не создан"), as one parenthesised text: "((account_type = 0 ) AND (invoice_number <> null
// ))". No type ticked gives "1 = 2", no invoice box "1<>1": no account passes.
std::string accountFilter(const std::array<bool, 4>& types, bool created, bool notCreated);

// The firm-role part (0 client, 1 consignee, 2 buyer ticked) added after `rest`, the filter
// text without it: " (CLIENTTYPE = 3)" joins for "Все" (the private persons); none ticked and not
// "Все" gives the type 123, which no row has. " AND " in front when `rest` is not blank.
std::string firmTypeFilter(const std::array<bool, 3>& roles, bool allClients,
                           const std::string& rest);

// `filter` without `part` (compared ignoring case), the firm-role part the window added last.
std::string withoutPart(const std::string& filter, const std::string& part);

// Puts the firm-role part in place of `previous` in the list's filter, filtering switched off
// and on again around the change; the new part.
std::string replaceFirmTypePart(data::DataSet& list, const std::string& previous,
                                const std::array<bool, 3>& roles, bool allClients);

// The current account row and the user's rights, as the enabling reads them.
struct AccountRow {
    bool present = false;  // the list is open and has rows
    bool hasInvoice = false;
    bool hasInvoiceNumber = false;
    bool own = false;  // made by the window's user
    int type = 0;
    bool hasSaleLines = false;
};
struct AccountRights {
    bool create = false, editOthers = false, deleteOthers = false, invoice = false,
         bindPayments = false;
};
struct AccountActions {
    bool insert = false, update = false, remove = false, preview = false, cashDate = false,
         payments = false, synchronize = false, marks = false;
    bool operator==(const AccountActions&) const = default;
};
AccountActions accountActions(const AccountRow& row, const AccountRights& rights, bool listOpen);

// The payment list's filter by attachment state (0 free, 1 this account's, 2 other accounts',
// 3 both): "link_payment = 0 OR link_payment = 2 "; none ticked: "1 = 2".
std::string paymentStateFilter(const std::array<bool, 4>& states);
// The group members dialog's list by attachment (0 this group, 1 another group, 2 none):
// "(1 = 1)" with all three ticked, "(attached = 0 OR attached = 2)", "(1 = 2)" with none.
std::string attachmentFilter(const std::array<bool, 3>& attached);
// The client kind's part (mainFilter) and the attachment part joined by " AND ".
std::string clientsOfGroupFilter(ClientKindChoice kind, const std::array<bool, 3>& attached);

// The numbers of an account row that name the files of the invoice and waybill runs.
struct RunNumbers {
    std::string payableNumber;
    std::string prefix, prefDivider, suffix, suffDivider;  // the account's affixes
    std::string invoiceNumber;                             // empty: the account has no invoice
    std::string invoicePrefix, invoiceSuffix;
};
// A document made in a run: "Счет_№_<account number>" for an account without invoice when no
// invoice is made, else "№_" and the invoice's number (the new one where the account has none)
// with the account's affixes.
std::string NewDocumentNumberText(const RunNumbers& n, bool creating, std::int64_t newNumber);
// A stored invoice: "№_" and its number with the invoice's affixes.
std::string StoredInvoiceNumberText(const RunNumbers& n);
// The run's choice for an account by the database's edit policy (GET_EDIT_PAYBLE): 0 create as
// an account, 1 recreate the account and its invoice, 2 create no invoice.
int UpdateChoice(int policy, int accountType);

// What attaching a payment of `payment` takes for an account of `amount` with `attached`
// already: the unpaid rest at most.
double attachedPart(double amount, double attached, double payment);

}  // namespace prepaybill
