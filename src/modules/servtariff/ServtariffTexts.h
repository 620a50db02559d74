#pragma once

// The texts of the service-fee tariffs module.
#include "textbank/ComResources.h"
#include "textbank/NamedText.h"

namespace servtariff::texts {

using textbank::appText;

constexpr auto rstrTariffs = appText("rstrSmcTariffs", "Тарифы", "Tariffs");
constexpr auto rstrColCaption = appText("rstrSmcColCaption", "[№] Название", "[No.] Name");
constexpr auto rstrColPrice = appText("rstrSmcColPrice", "Стоимость", "Price");
using textbank::rstrClients;
constexpr auto rstrClientsBox = appText("rstrSmcClientsBox", " Клиенты  ", " Clients  ");
constexpr auto rstrClientState =
    appText("rstrSmcClientState", " Состояние клиентов  ", " Client state  ");
constexpr auto rstrFirms = appText("rstrSmcFirms", "Фирмы", "Firms");
constexpr auto rstrPersons = appText("rstrSmcPersons", "Частные лица", "Private persons");
constexpr auto rstrInWork = appText("rstrSmcInWork", "В работе", "In work");
constexpr auto rstrNotInWork = appText("rstrSmcNotInWork", "Не в работе", "Not in work");
using textbank::rstrAll;
constexpr auto rstrFirmType = appText("rstrSmcFirmType", "Тип фирмы", "Firm type");
constexpr auto rstrCTClient = appText("rstrSmcCTClient", "Клиент", "Client");
constexpr auto rstrCTConsignee = appText("rstrSmcCTConsignee", "Грузополучатель", "Consignee");
constexpr auto rstrCTBuyer = appText("rstrSmcCTBuyer", "Покупатель", "Buyer");

}  // namespace servtariff::texts
