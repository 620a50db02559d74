/*
 * Turns the window's choices into filter texts, enabled actions, document numbers and attachable
 * amounts. Ticked boxes become conditions joined by OR, and a group with nothing ticked becomes a
 * condition that no row meets. No function keeps state between calls. Only replaceFirmTypePart
 * changes its argument: it rewrites the list's filter, and the text it returns has to come back as
 * `previous` at the next call.
 */
#include "WindowRules.h"
#include "PrepaybillTexts.h"

#include "data/DataSet.h"

#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include "settings/FormSettings.h"

#include "core/Rounding.h"
#include "core/TextUtils.h"

namespace prepaybill {
namespace {

// Alternatives joined by " OR " as the window writes them: each followed by "OR ", the last
// three characters cut.
std::string alternatives(const std::string& joined) {
    // "account_type = 2 OR " becomes "account_type = 2 ", its last blank kept. An empty text stays
    // empty, which accountFilter tests for.
    return joined.size() >= 3 ? joined.substr(0, joined.size() - 3) : joined;
}

}  // namespace

std::string mainFilter(ClientKindChoice choice) {
    switch (choice) {
        case ClientKindChoice::Firms:
            return "client_status=1";
        case ClientKindChoice::Persons:
            return "client_status=0";
        // No condition on the kind: the empty text returned below makes clientsOfGroupFilter leave
        // out its " AND ".
        case ClientKindChoice::All:
            break;
    }
    return {};
}

std::string accountFilter(const std::array<bool, 4>& types, bool created, bool notCreated) {
    std::string typePart;
    if (types[0] && types[1] && types[2] && types[3]) {
        typePart = "1 = 1";
    } else {
        std::string joined;
        for (std::size_t type = 0; type < types.size(); ++type)
            if (types[type]) joined += "account_type = " + std::to_string(type) + " OR ";
        typePart = alternatives(joined);
        if (core::trim(typePart).empty()) typePart = "1 = 2";
    }
    std::string result = typePart;
    // Both boxes ticked put no condition on the invoice. Types 0 and 2 with only `created` give
    // "((account_type = 0 OR account_type = 2 ) AND (invoice_number <> null ))"; the inner
    // parentheses keep AND from binding to the last type alone.
    if (!(created && notCreated)) {
        std::string joined;
        if (created) joined += "invoice_number <> null OR ";
        if (notCreated) joined += "invoice_number = null OR ";
        const std::string invoicePart = alternatives(joined);
        // The invoice part always joins the type part, whatever filter the list had before.
        result = core::trim(invoicePart).empty()
                     ? "1<>1"
                     : "(" + typePart + ")" + " AND " + "(" + invoicePart + ")";
    }
    return "(" + result + ")";
}

std::string firmTypeFilter(const std::array<bool, 3>& roles, bool allClients,
                           const std::string& rest) {
    std::string part = "(";
    for (std::size_t role = 0; role < roles.size(); ++role)
        if (roles[role]) part += " OR  (CLIENTTYPE = " + std::to_string(role) + ")";
    if (allClients) part += " OR  (CLIENTTYPE = 3)";
    const bool joins = !core::trim(rest).empty();
    // Nothing was added. This must be tested before the cut, because substr(5) on the single "("
    // would throw.
    if (part == "(") return joins ? " AND (CLIENTTYPE = 123)" : "(CLIENTTYPE = 123)";
    // Cuts "( OR " and keeps the second blank: roles 0 and 2 give "( (CLIENTTYPE = 0) OR
    // (CLIENTTYPE = 2))".
    part = "(" + part.substr(5) + ")";
    return joins ? " AND " + part : part;
}

std::string withoutPart(const std::string& filter, const std::string& part) {
    // An empty part would be found again and again without moving `from`, so the loop would not
    // end.
    if (part.empty()) return filter;
    // Positions found in the upper-case copy are used on the original text, so upperCase must keep
    // the length.
    const std::string upperFilter = core::upperCase(filter);
    const std::string upperPart = core::upperCase(part);
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = upperFilter.find(upperPart); at != std::string::npos;
         at = upperFilter.find(upperPart, from)) {
        result += filter.substr(from, at - from);
        from = at + part.size();
    }
    return result + filter.substr(from);
}

AccountActions accountActions(const AccountRow& row, const AccountRights& rights, bool listOpen) {
    AccountActions a;
    a.insert = listOpen && rights.create;
    if (!row.present) return a;
    // Types 0, 1 and 3 count without sale lines; another type, such as 2, needs them.
    const bool documented = row.hasSaleLines || row.type == 0 || row.type == 1 || row.type == 3;
    a.preview = true;
    a.marks = true;
    a.cashDate = row.hasInvoice;
    a.update = !row.hasInvoice && (rights.editOthers || row.own);
    // Unlike update, removal does not depend on the invoice.
    a.remove = rights.deleteOthers || row.own;
    a.payments = rights.bindPayments && !row.hasInvoice && documented;
    a.synchronize = rights.invoice && documented && row.hasInvoiceNumber;
    return a;
}

// "<field> = <n> OR ..." for each ticked state n; "1 = 2" when none is ticked.
template <std::size_t N>
std::string ticked(const char* field, const std::array<bool, N>& states) {
    std::string joined;
    for (std::size_t state = 0; state < N; ++state)
        if (states[state]) joined += std::string(field) + " = " + std::to_string(state) + " OR ";
    return joined.empty() ? "1 = 2" : alternatives(joined);
}

std::string replaceFirmTypePart(data::DataSet& list, const std::string& previous,
                                const std::array<bool, 3>& roles, bool allClients) {
    // `previous` must carry its leading " AND ": removing " AND ( (CLIENTTYPE = 0))" from
    // "client_status=1 AND ( (CLIENTTYPE = 0))" leaves "client_status=1", with no loose AND.
    const std::string rest = withoutPart(list.filter(), previous);
    std::string part = firmTypeFilter(roles, allClients, rest);
    list.setFiltered(false);
    list.setFilter(rest + part);
    list.setFiltered(true);
    return part;
}

std::string paymentStateFilter(const std::array<bool, 4>& states) {
    // The alternatives get no parentheses here, so a caller joining them to another condition with
    // AND has to add them.
    return ticked("link_payment", states);
}

std::string attachmentFilter(const std::array<bool, 3>& attached) {
    const bool all = attached[0] && attached[1] && attached[2];
    return "(" + (all ? std::string("1 = 1") : ticked("attached", attached)) + ")";
}

std::string clientsOfGroupFilter(ClientKindChoice kind, const std::array<bool, 3>& attached) {
    std::string filter = mainFilter(kind);
    const std::string attachment = attachmentFilter(attached);
    return filter.empty() ? attachment : filter + " AND " + attachment;
}

double attachedPart(double amount, double attached, double payment) {
    // Rounding drops the binary remainder of the subtraction before the comparison. With 100 due
    // and 30 attached the rest is 70: a payment of 50 gives 50, one of 80 gives 70.
    const double rest = core::roundMoney(amount - attached);
    return payment >= rest ? rest : payment;
}

NumberAffixes ReadNumberAffixes(const settings::FormSettings& s, const std::string& schema) {
    auto text = [&](const char* key) {
        return s.GetSetting(schema, "fmService", key, {}, settings::SettingKind::Text, "")
            .toString();
    };
    auto flag = [&](const char* key) {
        return s.GetSetting(schema, "fmService", key, {}, settings::SettingKind::Boolean, false)
            .toBool();
    };
    NumberAffixes a;
    // Assigns the whole struct, which empties the suffix fields, so the suffix has to be read
    // after the prefix.
    if (flag("RepUsePrefix")) a = {text("RepPrefix"), {}, text("PrefDivider"), {}};
    if (flag("RepUseSuffix")) {
        a.suffix = text("RepSuffix");
        a.suffDivider = text("SuffDivider");
    }
    return a;
}

namespace {

// A divider is written only with its affix: prefix "A", divider "-", number "15" and no suffix
// give "A-15".
std::string affixed(const std::string& prefix, const std::string& prefDivider,
                    const std::string& number, const std::string& suffix,
                    const std::string& suffDivider) {
    return (prefix.empty() ? std::string() : prefix + prefDivider) + number +
           (suffix.empty() ? std::string() : suffDivider + suffix);
}

}  // namespace

std::string NewDocumentNumberText(const RunNumbers& n, bool creating, std::int64_t newNumber) {
    const std::string no = textbank::text(textbank::rstr_Nomber) + "_";
    if (n.invoiceNumber.empty() && !creating)
        return textbank::text(texts::rstr_Counting) + "_" + no + n.payableNumber;
    // An existing invoice number wins over `newNumber`, even when `creating` is set.
    return no + affixed(n.prefix, n.prefDivider,
                        n.invoiceNumber.empty() ? std::to_string(newNumber) : n.invoiceNumber,
                        n.suffix, n.suffDivider);
}

// The affixes are the invoice's, but the dividers are the account's, as RunNumbers holds one pair
// for both.
std::string StoredInvoiceNumberText(const RunNumbers& n) {
    return textbank::text(textbank::rstr_Nomber) + "_" +
           affixed(n.invoicePrefix, n.prefDivider, n.invoiceNumber, n.invoiceSuffix, n.suffDivider);
}

int UpdateChoice(int policy, int accountType) {
    switch (policy) {
        case 0:
            return 1;
        case 1:
            return 0;
        // Here the type decides: 1 and 3 give 2, the rest give 0.
        default:
            return accountType == 1 || accountType == 3 ? 2 : 0;
    }
}

}  // namespace prepaybill
