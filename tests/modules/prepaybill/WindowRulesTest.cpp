// The prepayment window's rules on their own: its filter texts and the enabling of its account
// actions by the current row and the rights.

#include "WindowRules.h"

#include <gtest/gtest.h>

namespace {

using namespace prepaybill;

TEST(WindowRules, AccountTypesAndInvoiceBoxesMakeOneFilter) {
    const bool T = true, F = false;
    const struct {
        std::array<bool, 4> types;
        bool created, notCreated;
        const char* filter;
    } cases[] = {
        {{T, T, T, T}, T, T, "(1 = 1)"},
        {{T, F, T, F}, T, T, "(account_type = 0 OR account_type = 2 )"},
        {{F, F, F, F}, T, T, "(1 = 2)"},
        {{F, F, F, F}, F, F, "(1<>1)"},
        {{T, T, T, T}, F, F, "(1<>1)"},
        // One invoice box joins the type part, whatever filter the list had before.
        {{T, T, T, T}, T, F, "((1 = 1) AND (invoice_number <> null ))"},
        {{F, T, F, F}, F, T, "((account_type = 1 ) AND (invoice_number = null ))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accountFilter(c.types, c.created, c.notCreated), c.filter) << c.filter;
}

TEST(WindowRules, FirmRolesJoinTheRestOfTheFilter) {
    const bool T = true, F = false;
    const struct {
        std::array<bool, 3> roles;
        bool all;
        const char* rest;
        const char* part;
    } cases[] = {
        // "Все" lets the private persons (type 3) through beside the ticked roles.
        {{T, F, F}, T, "", "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 3))"},
        {{T, F, T}, F, "client_status=1", " AND ( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 2))"},
        {{F, F, F}, F, "", "(CLIENTTYPE = 123)"},
        {{F, F, F}, F, "client_status=1", " AND (CLIENTTYPE = 123)"},
        {{F, F, F}, T, "  ", "( (CLIENTTYPE = 3))"},
    };
    for (const auto& c : cases) EXPECT_EQ(firmTypeFilter(c.roles, c.all, c.rest), c.part) << c.part;
    EXPECT_EQ(mainFilter(ClientKindChoice::Firms), "client_status=1");
    EXPECT_EQ(mainFilter(ClientKindChoice::Persons), "client_status=0");
    EXPECT_EQ(mainFilter(ClientKindChoice::All), "");
    EXPECT_EQ(withoutPart("RCHECK='+' AND ( (clienttype = 0))", " AND ( (CLIENTTYPE = 0))"),
              "RCHECK='+'");
    EXPECT_EQ(withoutPart("RCHECK='+'", ""), "RCHECK='+'");
}

TEST(WindowRules, AccountActionsFollowTheRowAndTheRights) {
    AccountRights editOnly{.editOthers = true};
    AccountRights all{true, true, true, true, true};
    AccountRow foreignNoInvoice{.present = true, .type = 0};
    AccountRow foreignInvoiced{
        .present = true, .hasInvoice = true, .hasInvoiceNumber = true, .type = 1};
    AccountRow ownLinesNone{.present = true, .own = true, .type = 2};
    AccountRow ownLines{.present = true, .own = true, .type = 2, .hasSaleLines = true};
    const struct {
        const char* name;
        AccountRow row;
        AccountRights rights;
        AccountActions actions;
    } cases[] = {
        {"right 2 without right 3: another user's account edited, not deleted",
         foreignNoInvoice,
         editOnly,
         {.update = true, .preview = true, .marks = true}},
        {"an invoiced account is edited by nobody",
         foreignInvoiced,
         all,
         {.insert = true,
          .remove = true,
          .preview = true,
          .cashDate = true,
          .synchronize = true,
          .marks = true}},
        {"own account by sale lines without lines: no payments",
         ownLinesNone,
         all,
         {.insert = true, .update = true, .remove = true, .preview = true, .marks = true}},
        {"own account with lines",
         ownLines,
         AccountRights{.bindPayments = true},
         {.update = true, .remove = true, .preview = true, .payments = true, .marks = true}},
        {"no row", AccountRow{}, all, {.insert = true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accountActions(c.row, c.rights, true), c.actions) << c.name;
    EXPECT_FALSE(accountActions({}, all, false).insert) << "a closed list makes nothing";
}

TEST(WindowRules, PaymentsFilterByStateAndAttachTheUnpaidRestAtMost) {
    EXPECT_EQ(paymentStateFilter({true, true, true, true}),
              "link_payment = 0 OR link_payment = 1 OR link_payment = 2 OR link_payment = 3 ");
    EXPECT_EQ(paymentStateFilter({true, false, true, false}),
              "link_payment = 0 OR link_payment = 2 ");
    EXPECT_EQ(paymentStateFilter({false, false, false, false}), "1 = 2");
    EXPECT_EQ(attachedPart(15000, 12000, 12000), 3000);
    EXPECT_EQ(attachedPart(15000, 12000, 2500.5), 2500.5);
    EXPECT_EQ(attachedPart(100.1, 0.07, 500), 100.03);
}

// The group members dialog: the client kind and the attachment (this group, another, none).
TEST(WindowRules, ClientsOfAGroupByKindAndAttachment) {
    const bool T = true, F = false;
    const struct {
        ClientKindChoice kind;
        std::array<bool, 3> attached;
        const char* filter;
    } cases[] = {
        {ClientKindChoice::All, {T, T, T}, "(1 = 1)"},
        {ClientKindChoice::All, {F, F, F}, "(1 = 2)"},
        {ClientKindChoice::Firms, {T, F, T}, "client_status=1 AND (attached = 0 OR attached = 2 )"},
        {ClientKindChoice::Persons, {F, T, F}, "client_status=0 AND (attached = 1 )"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientsOfGroupFilter(c.kind, c.attached), c.filter) << c.filter;
}

// The number part of a run's file names: a new document by the account's affixes and the invoice
// number (the new one where the account has none), "Счет" and the account's number where no
// invoice is made; a stored invoice by its own affixes. A number without affixes takes no
// divider.
TEST(WindowRules, TheRunsNameTheirFilesByTheInvoiceNumber) {
    const RunNumbers plain{.payableNumber = "17"};
    const RunNumbers affixed{.payableNumber = "П-17",
                             .prefix = "СФ",
                             .prefDivider = "-",
                             .suffix = "М",
                             .suffDivider = "/"};
    RunNumbers invoiced = affixed;
    invoiced.invoiceNumber = "1000";
    invoiced.invoicePrefix = "А";
    const struct {
        const char* what;
        RunNumbers numbers;
        bool creating;
        std::int64_t newNumber;
        const char* text;
    } cases[] = {
        {"no invoice, none made", affixed, false, 0, "Счет_№_П-17"},
        {"no invoice, a new one", affixed, true, 7001, "№_СФ-7001/М"},
        {"no affixes", plain, true, 5, "№_5"},
        {"invoiced, creation off", invoiced, false, 0, "№_СФ-1000/М"},
        {"invoiced, creation on", invoiced, true, 7001, "№_СФ-1000/М"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewDocumentNumberText(c.numbers, c.creating, c.newNumber), c.text) << c.what;
    EXPECT_EQ(StoredInvoiceNumberText(invoiced), "№_А-1000");
    RunNumbers suffixOnly = plain;
    suffixOnly.invoiceNumber = "8";
    suffixOnly.suffDivider = "/";
    suffixOnly.invoiceSuffix = "К";
    EXPECT_EQ(StoredInvoiceNumberText(suffixOnly), "№_8/К");
}

// The run's choice per account by the database's policy: recreate, keep, or for the accounts by
// period and by contract no invoice.
TEST(WindowRules, TheEditPolicyGivesEachAccountItsChoice) {
    const int expected[3][4] = {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 2, 0, 2}};
    for (int policy = 0; policy < 3; ++policy)
        for (int type = 0; type < 4; ++type)
            EXPECT_EQ(UpdateChoice(policy, type), expected[policy][type]) << policy << type;
}

}  // namespace
