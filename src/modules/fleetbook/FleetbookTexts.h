/*
 * Keeps the module's wording as compile-time constants, each with a key, a Russian text and an
 * English one. The window's specs take the constants by address, and SetTexts and the reports turn
 * them into strings when needed, so nothing here holds a chosen language. The key is separate from
 * the constant's name and often differs from it, so renaming a constant leaves the key as it was.
 * Plain captions go through appText; the questions with %s are written out as NamedText to state
 * their arguments.
 */
#pragma once

// The texts of the vehicle-tag module.

#include "textbank/NamedText.h"

namespace fleetbook::texts {

using textbank::appText;
using textbank::NamedText;
using textbank::TextKind;

constexpr auto rrstrRFIDTag = appText("rrstrRFIDTag", "Метка RFID", "RFID tag");
constexpr auto rstrNoRFID = appText("rstrNoRFID", "Нет меток RFID", "No RFID tags");
// sortError puts the refused index after it, as in Wrong sort order= 5.
constexpr auto rstr_err_of_sorting =
    appText("rstr_err_of_sorting", "Неверный порядок сортировки", "Wrong sort order");
constexpr auto rstrTagsTab = appText("rstrRfidTagsTab", "Метка RFID", "RFID tag");
// The clients, cards and groups captions also serve as the hints of the upper lists on their tabs.
constexpr auto rstrClientsTab = appText("rstrRfidClientsTab", "Клиенты", "Clients");
constexpr auto rstrCardsTab = appText("rstrRfidCardsTab", "Карты", "Cards");
constexpr auto rstrGroupsTab = appText("rstrRfidGroupsTab", "Группы меток RFID", "RFID tag groups");
constexpr auto rstrTags = appText("rstrRfidTagsCaption", "Метки RFID", "RFID tags");

constexpr auto rstrColRfidNum = appText("rstrColRfidNumber", "Номер RFID метки", "RFID tag number");
constexpr auto rstrColMake = appText("rstrColVehicleMake", "Марка ТС", "Make");
constexpr auto rstrColModel = appText("rstrColVehicleModel", "Модель ТС", "Model");
constexpr auto rstrColColor = appText("rstrColVehicleColor", "Цвет ТС", "Colour");
constexpr auto rstrColPlate = appText("rstrColVehiclePlate", "Номер ТС", "Plate");
constexpr auto rstrColTank =
    appText("rstrColVehicleTank", "Объем топливного бака ТС", "Fuel tank volume");
constexpr auto rstrColDays =
    appText("rstrColServiceDays", "Разрешенные дни обслуживания", "Days of service");
constexpr auto rstrColHours =
    appText("rstrColServiceHours", "Разрешенное время обслуживания", "Hours of service");
constexpr auto rstrColEmail = appText("rstrColRfidEmail", "Эл. адрес", "E-mail");
constexpr auto rstrColCard = appText("rstrColRfidCard", "Номер карты", "Card number");

constexpr auto rstrSelByClient =
    appText("rstrSelRfidByClient", "Выделить по клиенту", "Mark by client");
constexpr auto rstrSelByGroup =
    appText("rstrSelRfidByGroup", "Выделить по группе меток RFID", "Mark by tag group");
constexpr auto rstrSelByCards =
    appText("rstrSelRfidByCards", "Выделить по картам", "Mark by cards");

constexpr auto rstrAddGrp = appText("rstrAddRfidGrp", "Добавить группу", "Add a group");
constexpr auto rstrChangeGrp = appText("rstrChangeRfidGrp", "Изменить группу", "Change the group");
// The "s" states one string argument, the group's name, so both languages must keep exactly one
// %s. For Trucks the question reads: Delete the tag group "Trucks"?
inline constexpr NamedText rstr_fmtcnf_DelGrp{"rstr_fmtcnf_DelRfidGrp", TextKind::Application, "s",
                                              "Удалить группу меток \"%s\"?",
                                              "Delete the tag group \"%s\"?"};
// Two arguments, the tag and then the group. The marks stand in the same order in both languages;
// a translation that needs the group first would show the names swapped.
inline constexpr NamedText rstr_fmtcnf_DelItemFromGrp{
    "rstr_fmtcnf_DelRfidFromGrp", TextKind::Application, "ss", "Удалить метку %s из группы \"%s\"?",
    "Remove the tag %s from the group \"%s\"?"};
inline constexpr NamedText rstr_fmtcnf_ClearGrp{"rstr_fmtcnf_ClearRfidGrp", TextKind::Application,
                                                "s", "Удалить все метки из группы \"%s\"?",
                                                "Remove every tag from the group \"%s\"?"};

constexpr auto rstrTotalSRV =
    appText("rstrRfidTotalSRV", "Отображать общий итог по услугам", "Show the totals by service");
constexpr auto rstrSortBy = appText("rstrRfidSortBy", "Сортировать по", "Sort by");
// These label the sort buttons. Their order on the page, and so the sort index, comes from
// makeParamPages and not from here.
constexpr auto rstrByPos = appText("rstrRfidByPos", "ТО", "Point of sale");
constexpr auto rstrByService = appText("rstrRfidByService", "Услуге", "Service");
constexpr auto rstrByPosDate = appText("rstrRfidByPosDate", "ТО и дате", "Point of sale and date");
constexpr auto rstrByServiceDate =
    appText("rstrRfidByServiceDate", "Услуге и дате", "Service and date");
constexpr auto rstrByDate = appText("rstrRfidByDate", "Дате", "Date");
constexpr auto rstrFixPrice =
    appText("rstrRfidFixPrice", "Разделять транзакции по ФЦ", "Separate fixed-price transactions");
constexpr auto rstrByGroups =
    appText("rstrRfidByGroups", "Разбивать по группам меток", "Split by tag groups");
constexpr auto rstrPosAddress =
    appText("rstrRfidPosAddress", "Отображать адрес ТО", "Show the point of sale's address");

}  // namespace fleetbook::texts
