/*
 * Pairs each string member of an InvoiceTexts with its catalogue entry in one table and fills the
 * members in a single pass, so the wording is fixed when load() runs and does not follow a later
 * change of language.
 */
#include "framework/InvoiceTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <utility>

namespace framework {

InvoiceTexts InvoiceTexts::load() {
    InvoiceTexts t;
    // The pointers lead into the local t, so the table is valid only within this call. A member
    // without a row here would stay an empty string.
    const std::pair<std::string*, const textbank::NamedText*> entries[] = {
        {&t.cashPayment, &textbank::rstrInvCashPayment},
        {&t.cashlessPayment, &textbank::rstrInvCashlessPayment},
        {&t.invoicesFor, &textbank::rstrInvInvoicesFor},
        {&t.year, &textbank::rstrInvYear},
        {&t.advancePayment, &textbank::rstrInvAdvancePayment},
        {&t.byPowerOfAttorney, &textbank::rstrInvByPowerOfAttorney},
        {&t.underContract, &textbank::rstrInvUnderContract},
        {&t.consignmentPrefix, &textbank::rstrInvConsignmentPrefix},
        {&t.accountPrefix, &textbank::rstrInvAccountPrefix},
        {&t.serviceCompensation, &textbank::rstrInvServiceCompensation},
        {&t.serviceCharges, &textbank::rstrInvServiceCharges},
        {&t.serviceChargesShort, &textbank::rstrInvServiceChargesShort},
        {&t.cancelledServiceCharges, &textbank::rstrInvCancelledServiceCharges},
        {&t.cancelledServiceChargesShort, &textbank::rstrInvCancelledServiceChargesShort},
        {&t.topUps, &textbank::rstrInvTopUps},
    };
    for (const auto& [member, named] : entries) {
        // TranslateAplText changes its argument in place, so it gets a copy and the catalogue's
        // Russian text stays intact for the fallback.
        std::string translated(named->russian);
        textbank::TranslateAplText(translated);
        // A text the database does not know ("?" before it) takes the catalogue's form.
        *member = translated.starts_with('?') ? textbank::text(*named) : translated;
    }
    return t;
}

}  // namespace framework
