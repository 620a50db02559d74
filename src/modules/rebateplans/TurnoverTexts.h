/*
 * Pairs a lookup key with a Russian and an English wording for each caption, and the key repeats
 * the constant's own name. The plain captions go through appText, while the one message that takes
 * an argument is built as a NamedText directly. Being inline constexpr, every constant is a single
 * object across all the sources that include the header, so code may keep its address.
 */
#pragma once

#include "textbank/NamedText.h"

// The texts of the tariff balance reports window and its reports.
namespace rebateplans::texts {

using textbank::appText;
using textbank::NamedText;
using textbank::TextKind;

inline constexpr auto rstr_DiscountTariffs =
    appText("rstr_DiscountTariffs", "Тарифы скидок", "Discount tariffs");
inline constexpr auto rstr_NoTariffs = appText("rstr_NoTariffs", "Нет тарифов", "No tariffs");
inline constexpr auto rstr_tarif = appText("rstr_tarif", "Тариф", "Tariff");
inline constexpr auto rstrColTariffFullName =
    appText("rstrColTariffFullName", "[№ Тарифа] Название", "[Tariff no.] Name");
inline constexpr auto rstrColInReport = appText("rstrColInReport", "В отчет", "In the report");
inline constexpr auto rstrTariffDescription =
    appText("rstrTariffDescription", "Описание тарифа", "Description of the tariff");
// The blanks at both ends are part of the text in both languages.
inline constexpr auto rstrTurnoverDetail =
    appText("rstrTurnoverDetail", " Детализация ", " Detail ");
inline constexpr auto rstrCountClients = appText("rstrCountClients", "Учитывать", "Count");
inline constexpr auto rstrAllClients = appText("rstrAllClients", "Всех клиентов", "All clients");
inline constexpr auto rstrAllTariffClients =
    appText("rstrAllTariffClients", "Всех клиентов тарифа", "All clients of the tariff");
inline constexpr auto rstrActiveTariffClients =
    appText("rstrActiveTariffClients", "Активных клиентов тарифа", "Active clients of the tariff");
inline constexpr auto rstrSeparateFixPrice = appText(
    "rstrSeparateFixPrice", "Разбивать транзакции по ФЦ", "Split transactions by fixed price");
inline constexpr auto rstrDetailPosService =
    appText("rstrDetailPosService", "ТО - Услуга", "Point of sale - Service");
inline constexpr auto rstrDetailServicePos =
    appText("rstrDetailServicePos", "Услуга -ТО", "Service - Point of sale");
inline constexpr auto rstrDetailService = appText("rstrDetailService", "Услуга", "Service");
inline constexpr auto rstrDetailServiceClient =
    appText("rstrDetailServiceClient", "Услуга - Клиент", "Service - Client");
inline constexpr auto rstrDetailClientService =
    appText("rstrDetailClientService", "Клиент - Услуга  ", "Client - Service");
inline constexpr auto rstrDetailPos = appText("rstrDetailPos", "ТО", "Point of sale");
inline constexpr auto rstrDetailPosClient =
    appText("rstrDetailPosClient", "ТО - Клиент", "Point of sale - Client");
inline constexpr auto rstrDetailClientPos =
    appText("rstrDetailClientPos", "Клиент - ТО  ", "Client - Point of sale");
// The "d" describes the argument list, a single integer, so both wordings must keep exactly one
// %d; a translation that drops it or adds another no longer matches. A value of 3, for example,
// gives "Unknown kind of the clients to count: 3 (0, 1 or 2 expected)". The range is written into
// the wording, so a new kind means editing both languages.
inline constexpr NamedText rstrUnknownClientKind{
    "rstrUnknownClientKind", TextKind::Application, "d",
    "Неизвестный вид учитываемых клиентов: %d (ожидается 0, 1 или 2)",
    "Unknown kind of the clients to count: %d (0, 1 or 2 expected)"};

}  // namespace rebateplans::texts
