/*
 * Holds the captions, questions and messages of the module as compile-time constants, each made by
 * appText from a key, a Russian text and an English text. Windows take them by address for
 * columns, filters and actions, or turn them into strings when they set their texts, so a wording
 * is changed here and not in the windows. Texts with %s are filled through textbank::format, and
 * the placeholders must agree in both languages. The key often differs from the constant's name,
 * so the two have to be searched for separately.
 */
#pragma once

// The texts of the service-fee tariffs module.
#include "textbank/ComResources.h"
#include "textbank/NamedText.h"

namespace servtariff::texts {

using textbank::appText;

constexpr auto rstrTariffs = appText("rstrSmcTariffs", "Тарифы", "Tariffs");
// Heads the caption columns of both the clients and the services, whose rows show the number in
// brackets before the name.
constexpr auto rstrColCaption = appText("rstrSmcColCaption", "[№] Название", "[No.] Name");
constexpr auto rstrColPrice = appText("rstrSmcColPrice", "Стоимость", "Price");
using textbank::rstrClients;
// The spaces around the words belong to the text; it serves as the caption of a group of choices,
// both in the clients window and in the clients chooser.
constexpr auto rstrClientsBox = appText("rstrSmcClientsBox", " Клиенты  ", " Clients  ");
constexpr auto rstrClientState =
    appText("rstrSmcClientState", " Состояние клиентов  ", " Client state  ");
// The three status choices stand in the order firms, persons, all, and code elsewhere relies on
// their indexes: 0 for firms, 1 for private persons, 2 for all.
constexpr auto rstrFirms = appText("rstrSmcFirms", "Фирмы", "Firms");
constexpr auto rstrPersons = appText("rstrSmcPersons", "Частные лица", "Private persons");
// Index 0 of the work-state choice, followed by "not in work" as 1 and "all" as 2;
// TfmClientOfTariff::applyFilter turns these indexes into conditions.
constexpr auto rstrInWork = appText("rstrSmcInWork", "В работе", "In work");
constexpr auto rstrNotInWork = appText("rstrSmcNotInWork", "Не в работе", "Not in work");
using textbank::rstrAll;

// Passed with the grid of the service chooser; the title of the services window is rstrServices,
// with the same wording under another key.
constexpr auto rstrServicesHint = appText("rstrSmcServices", "Услуги", "Services");
constexpr auto rstrAdditionalInfo =
    appText("rstrSmcAdditionalInfo", "Дополнительная информация", "Additional information");
// Same wording as rstrAdditionalInfo but its own key, so the two can be worded apart.
constexpr auto rstrAdditionalInfoTariff =
    appText("rstrSmcAdditionalInfoTariff", "Дополнительная информация", "Additional information");
constexpr auto rstrColEdit = appText("rstrSmcColEdit", "Редактировать", "Edit");
constexpr auto rstrColActive = appText("rstrSmcColActive", "Актив.", "Active");
constexpr auto rstrColActivityPeriod =
    appText("rstrSmcColActivityPeriod", "Период действия", "Period of validity");
// Heads the column of marks in the choosers, the field named by framework::kRCheckField.
constexpr auto rstrColChoice = appText("rstrSmcColChoice", "Выбор", "Choice");
constexpr auto rstrColClientCaption =
    appText("rstrSmcColClientCaption", "[№] Клиент", "[No.] Client");
// The leading " - " is part of the text, so it can follow other words directly; keep it in both
// languages, as in rstrInactive.
constexpr auto rstrActive = appText("rstrSmcActive", " - Активен", " - Active");
constexpr auto rstrInactive = appText("rstrSmcInactive", " - Неактивен", " - Inactive");
constexpr auto rstrActivity = appText("rstrSmcActivity", "Активность", "Activity");

// Actions of the tariffs window.
constexpr auto rstrCreate = appText("rstrSmcCreate", "Создать", "Create");
// Caption of the edit action in the services window; rstrColEdit has the same words for a column
// and is kept separate.
constexpr auto rstrEdit = appText("rstrSmcEdit", "Редактировать", "Edit");
constexpr auto rstrAssignClients = appText("rstrSmcAssignClients", "Закрепить клиента за тарифом",
                                           "Attach a client to the tariff");
constexpr auto rstrUpdateDateClients =
    appText("rstrSmcUpdateDateClients", "Изменить дату закрепления клиентов за тарифом",
            "Change the attachment dates of the clients");
constexpr auto rstrDisassignClients = appText(
    "rstrSmcDisassignClients", "Открепить клиента от тарифа", "Detach a client from the tariff");
// Title of the service chooser when it is opened for one client; for a whole tariff the same
// dialog shows rstrAssignServicesTitle.
constexpr auto rstrServiceOfClient =
    appText("rstrSmcServiceOfClient", "Открепление услуг", "Detaching services");
constexpr auto rstrAssignServices = appText("rstrSmcAssignServices", "Закрепить услугу за тарифом",
                                            "Attach a service to the tariff");
constexpr auto rstrDisassignServices = appText(
    "rstrSmcDisassignServices", "Открепить услугу от тарифа", "Detach a service from the tariff");
constexpr auto rstrSelectAll = appText("rstrSmcSelectAll", "Выделить все", "Select all");
constexpr auto rstrUnselectAll =
    appText("rstrSmcUnselectAll", "Снять выделение", "Clear the selection");
constexpr auto rstrInvertSelection =
    appText("rstrSmcInvertSelection", "Обратить выделение", "Invert the selection");
constexpr auto rstrAdd = appText("rstrSmcAdd", "Добавить", "Add");
constexpr auto rstrDelete = appText("rstrSmcDelete", "Удалить", "Delete");

// Questions and messages.
constexpr auto rstr_act_Del = appText("rstrSmc_act_Del", "Удаление", "Deleting");
// The first %s stands for the client and the second for the tariff in both languages, so a
// translation must keep this order.
constexpr auto rstr_fmt_cnf_StrikeClientOffTariff =
    appText("rstr_fmt_cnf_StrikeClientOffTariff", "Открепить клиента %s от тарифа %s?",
            "Detach client %s from tariff %s?");
constexpr auto rstr_cnf_StrikeAllSelectClientOffTariff =
    appText("rstr_cnf_StrikeAllSelectClientOffTariff",
            "Открепить всех отмеченных для редактирования клиентов от тарифа?",
            "Detach every client marked for editing from the tariff?");
constexpr auto rstr_fmt_cnf_StrikeServiceOffTariff =
    appText("rstr_fmt_cnf_StrikeServiceOffTariff", "Открепить услугу %s от тарифа %s?",
            "Detach service %s from tariff %s?");
constexpr auto rstr_NotSelectClients =
    appText("rstrSmc_NotSelectClients", "Не выбраны клиенты", "No clients are chosen");
constexpr auto rstrAddTarif = appText("rstrSmcAddTarif", "Добавление тарифа", "Adding a tariff");
constexpr auto rstrChangeTarif =
    appText("rstrSmcChangeTarif", "Изменение тарифа", "Changing a tariff");
constexpr auto rstrNewService = appText("rstrSmcNewService", "Новая услуга", "New service");
// Ends with a space because EditFeeService appends the service's number: service 15 gives "Услуга
// № 15".
constexpr auto rstrNService = appText("rstrSmcNService", "Услуга № ", "Service No. ");
constexpr auto rstrServices = appText("rstrSmcServicesTitle", "Услуги", "Services");
// The %s takes the text of the field's label, so the message names the field just as the dialog
// shows it.
constexpr auto rstr_fmt_MustFillFieldName =
    appText("rstrSmc_fmt_MustFillFieldName", "Необходимо заполнить поле \"%s\"",
            "The field \"%s\" must be filled in");
// Label of the name field in the tariff and service editor, and also the word put into
// rstr_fmt_MustFillFieldName when that field is left empty.
constexpr auto rstrName = appText("rstrSmcName", "Название", "Name");
constexpr auto rstrPrice = appText("rstrSmcPrice", "Стоимость", "Price");
// First line of the refusal to delete a service; TfmService::deleteService puts the service's
// caption into %s and adds one of the three reasons below on the next line.
constexpr auto rstrServiceCantDelete =
    appText("rstrServiceCantDelete", "Услугу %s нельзя удалить.", "Service %s cannot be deleted.");
// Reason for code 1 of CAN_DELETE_SERVICE.
constexpr auto rstrConductedDiscard =
    appText("rstrConductedDiscard", "По услуге проводились списания.",
            "Write-offs were made for the service.");
// Reason for code 2 of CAN_DELETE_SERVICE.
constexpr auto rstrServiceAttachAtTariff =
    appText("rstrServiceAttachAtTariff", "Услуга закреплена за тарифом.",
            "The service belongs to a tariff.");
// Reason for every other code except 0, which means that the service may be deleted; a new code of
// the package shows this text until it gets its own.
constexpr auto rstrUnknownReason =
    appText("rstrUnknownReason", "Причина не определена.", "The reason is not known.");
constexpr auto rstrError = appText("rstrSmcError", "Ошибка", "Error");
constexpr auto rstrAssignClientsTitle =
    appText("rstrSmcAssignClientsTitle", "Закрепление клиентов за тарифом",
            "Attaching clients to the tariff");
// Title of the clients chooser when it changes dates; the same dialog takes rstrAssignClientsTitle
// when it attaches clients.
constexpr auto rstrUpdateDateTitle =
    appText("rstrSmcUpdateDateTitle", "Изменение даты закрепления клиентов за тарифом",
            "Changing the attachment dates of the clients");
constexpr auto rstrAssignServicesTitle =
    appText("rstrSmcAssignServicesTitle", "Закрепление услуг за тарифом",
            "Attaching services to the tariff");

// The reports.
constexpr auto rstr_Conducted = appText("rstrSmc_Conducted", "Проведено", "Done");
constexpr auto rstr_ConductDiscarding =
    appText("rstrSmc_ConductDiscarding", "Проведенные списания", "Write-offs carried out");
constexpr auto rstrClientNotActive =
    appText("rstrClientNotActive", "Клиент не активен", "The client is not active");
constexpr auto rstrPeriodOfActionNotCorrect =
    appText("rstrPeriodOfActionNotCorrect", "Период действия не охватывает месяц",
            "The period of validity does not cover the month");
constexpr auto rstrDiscardingAlreadyConduct = appText(
    "rstrDiscardingAlreadyConduct", "Списание уже проведено", "The write-off was made already");
constexpr auto rstrDiscardingOnNullSum =
    appText("rstrDiscardingOnNullSum", "Списание на нулевую сумму", "A write-off of a zero sum");
constexpr auto rstrCauseNotDefined =
    appText("rstrSmcCauseNotDefined", "Причина не определена", "not defined");
constexpr auto rstrCarryOut =
    appText("rstrSmcCarryOut", "Провести списания за СО", "Carry out the write-offs");
constexpr auto rstrIssueInvoices =
    appText("rstrSmcIssueInvoices", "Выставить счета-фактуры", "Issue the invoices");
constexpr auto rstrNextNumber = appText("rstrSmcNextNumber", "Номер следующего:", "Next number:");
constexpr auto rstrInvoiceDate = appText("rstrSmcInvoiceDate", "Дата:", "Date:");
constexpr auto rstrUsePrefix =
    appText("rstrSmcUsePrefix", "Использовать префикс:", "Use the prefix:");
constexpr auto rstrUseSuffix =
    appText("rstrSmcUseSuffix", "Использовать суффикс:", "Use the suffix:");
constexpr auto rstrRefreshInvNum =
    appText("rstrSmcRefreshInvNum", "Обновить номер счета-фактуры", "Refresh the invoice number");
constexpr auto rstrCancelOut =
    appText("rstrSmcCancelOut", "Отменить списания за СО", "Cancel the write-offs");
constexpr auto rstrDeleteInvoices =
    appText("rstrSmcDeleteInvoices", "Удалять счета-фактуры", "Delete the invoices");
// This choice and the two after it correspond in meaning to the values 0, 1 and 2 of
// TdmexlComp::deleteMode.
constexpr auto rstrDeleteAll = appText("rstrSmcDeleteAll", "Все", "All");
constexpr auto rstrDeleteUnpaid =
    appText("rstrSmcDeleteUnpaid", "Только неоплаченные", "Only the unpaid ones");
constexpr auto rstrDeleteNone = appText("rstrSmcDeleteNone", "Нет", "None");

}  // namespace servtariff::texts
