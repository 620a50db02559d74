#include "framework/InvoiceTexts.h"

#include "textbank/ComLanguages.h"

namespace framework {

InvoiceTexts InvoiceTexts::load() {
    InvoiceTexts t;
    for (std::string* s :
         {&t.cashPayment, &t.cashlessPayment, &t.invoicesFor, &t.year, &t.advancePayment,
          &t.byPowerOfAttorney, &t.underContract, &t.consignmentPrefix, &t.accountPrefix,
          &t.serviceCompensation, &t.serviceCharges, &t.serviceChargesShort,
          &t.cancelledServiceCharges, &t.cancelledServiceChargesShort, &t.topUps})
        textbank::TranslateAplText(*s);
    return t;
}

}  // namespace framework
