#pragma once

#include "framework/framework_export.h"

#include <string>

namespace framework {

// The payment and invoice wording that the invoice documents print, in the user's language when
// a module loads: the database's translation of the Russian form (TranslateAplText), else the
// text catalogue's form of the language (Russian without a languages data module).
//
//   static const framework::InvoiceTexts texts = framework::InvoiceTexts::load();
struct FRAMEWORK_EXPORT InvoiceTexts {
    std::string cashPayment;
    std::string cashlessPayment;
    std::string invoicesFor;
    std::string year;
    std::string advancePayment;
    std::string byPowerOfAttorney;
    std::string underContract;
    std::string consignmentPrefix;
    std::string accountPrefix;
    std::string serviceCompensation;
    std::string serviceCharges;
    std::string serviceChargesShort;
    std::string cancelledServiceCharges;
    std::string cancelledServiceChargesShort;
    std::string topUps;

    static InvoiceTexts load();
};

}  // namespace framework
