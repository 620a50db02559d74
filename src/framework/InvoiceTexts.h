#pragma once

#include "framework/framework_export.h"

#include <string>

namespace framework {

// The payment and invoice wording that the invoice documents print, translated into the user's
// language when a module loads (TranslateAplText: unchanged without a languages data module).
//
//   static const framework::InvoiceTexts texts = framework::InvoiceTexts::load();
struct FRAMEWORK_EXPORT InvoiceTexts {
    std::string cashPayment = "За наличный расчет";
    std::string cashlessPayment = "За безналичный расчет";
    std::string invoicesFor = "Счета-фактуры за";
    std::string year = "год";
    std::string advancePayment = "Аванс (предв. оплата)";
    std::string byPowerOfAttorney = "по доверенности";
    std::string underContract = "на основании договора(контракта)";
    std::string consignmentPrefix = "накл_";
    std::string accountPrefix = "счет_";
    std::string serviceCompensation = "Компенсация за сервисное обслуживание";
    std::string serviceCharges = "Списания за сервисное обслуживание";
    std::string serviceChargesShort = "Списания за СО";
    std::string cancelledServiceCharges = "Отмененные списания за сервисное обслуживание";
    std::string cancelledServiceChargesShort = "Отмененные списания за СО";
    std::string topUps = "Проведенные пополнения";

    static InvoiceTexts load();
};

}  // namespace framework
