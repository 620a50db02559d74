/*
 * Defines the module's texts as named constants, each with a Russian and an English wording, and
 * leaves the showing of them to textbank. Two local macros write the definitions: one for texts of
 * the application, which may have placeholders, and one for texts of reports, which here have
 * none. Both macros are undefined at the end, so they do not leak into the sources that include
 * this header. Two column captions are taken over from textbank by using-declarations instead of
 * being defined again, so they follow any change made there.
 */
#pragma once

#include "textbank/NamedText.h"
#include "textbank/PickerResources.h"

// The point-of-sale module's own texts, shown with textbank::text / textbank::format like every
// text of the catalogue.
namespace outletbook::texts {

using textbank::NamedText;
using textbank::TextKind;

// The constant's name is also stored in it as a string, so renaming a constant changes its data
// and not just the code that uses it. args has one letter for each placeholder, in order: "" for
// none, "ss" for two, "sss" for the three of rstrMissingValue. Both wordings must have the same
// placeholders in the same order, because %s is filled by position. The semicolon is part of the
// macro, so the uses go without one. Being inline, each constant is one object for the whole
// program however many sources include this header.
#define OB_TEXT(name, args, ru, en) \
    inline constexpr NamedText name{#name, TextKind::Application, args, ru, en};

// Formatted with the name Sales, this reads: The report "Sales" is not implemented. Numbers go in
// as strings too: the column limit of rstrTooManyColumns is declared "s", not as a number. Take
// care with names that are nearly alike: rstr_Not_select below has no placeholder, while
// rstrNotSelect needs one. Equal wordings under different names, such as rstrTabPosGroups,
// rstrPOSGroups and rstrPosGroupsCaption, are separate constants, so one can be reworded without
// touching the others.
OB_TEXT(rstr_rep_not_reliaz, "s", "Отчет \"%s\" не реализован",
        "The report \"%s\" is not implemented")
OB_TEXT(rstr_Not_select, "", "Не выбраны", "Not chosen:")
OB_TEXT(rstrNotSelect, "s", "Не выбраны %s!", "No %s chosen!")
OB_TEXT(rstrCards, "", "Карты", "Cards")
OB_TEXT(rstrClients, "", "Клиенты", "Clients")
OB_TEXT(rstrTabPos, "", "ТО", "Points of sale")
OB_TEXT(rstrTabPosGroups, "", "Группы ТО", "Point-of-sale groups")
OB_TEXT(rstrPOSGroups, "", "Группы ТО", "Point-of-sale groups")
OB_TEXT(rstr_abr_POS, "", "ТО", "POS")
OB_TEXT(rstrColPosCaption, "", "[ Эмитент, Филиал, №ТО ] Название", "[ Issuer, Branch, No. ] Name")
OB_TEXT(rstrColGroupCaption, "", "[№ Группы ТО] Название", "[Group no.] Name")
OB_TEXT(rstrColFirmCaption, "", "[№ Фирмы] Название", "[Firm no.] Name")
OB_TEXT(rstrColEmail, "", "Эл. адрес", "E-mail")  // as the client reports say it
OB_TEXT(rstrColAlternMes, "", "Альтер. ед. изм.", "Alt. unit")
using textbank::rstrColContract;
using textbank::rstrColInn;
// From here on, go by the args column and not by the name. Of the constants with fmtcnf in their
// names only rstr_fmtcnf_DelTOFromGrp takes values, the point of sale first and then the group;
// the other three are plain texts. The prefix does not settle the kind either: rrstr_fmt_DateFrom
// is an application text because it is defined with OB_TEXT, and OB_REPORT_TEXT could not declare
// its placeholder, as it always stores empty args. A long wording may be split into adjacent
// literals, as in rstrTooManyColumns, since these still count as one macro argument; a comma
// between them would make two.
OB_TEXT(rstrColBranch, "", "Филиал", "Branch")
OB_TEXT(rstrByIssuer, "", "  Эмитенту  ", "  Issuer  ")
OB_TEXT(rstrByBranch, "", "  Филиалу  ", "  Branch  ")
OB_TEXT(rstrOwn, "", "Свои", "Own")
OB_TEXT(rstrForeign, "", "Чужие", "Foreign")
OB_TEXT(rstrAddGroup, "", "Добавить группу ТО", "Add a group")
OB_TEXT(rstrEditGroup, "", "Редактировать группу ТО", "Edit the group")
OB_TEXT(rstrDeleteGroup, "", "Удалить группу ТО", "Delete the group")
OB_TEXT(rstrDeleteAllGroups, "", "Удалить все группы ТО", "Delete every group")
OB_TEXT(rstrAddPos, "", "ДобавитьТО в группу", "Add points of sale")
OB_TEXT(rstrAddAllPos, "", "Добавить все ТО в группу", "Add every point of sale")
OB_TEXT(rstrRemovePos, "", "Убрать ТО из группы", "Remove the point of sale")
OB_TEXT(rstrRemoveAllPos, "", "Удалить все ТО из группы", "Remove every point of sale")
OB_TEXT(rstrMarkByGroup, "", "Выбор всех ТО по группе", "Mark the points of sale of groups")
OB_TEXT(rstrCancelVat, "", "Отмена НДС", "VAT cancellation")
OB_TEXT(rstrChangeEmail, "", "Изменить эл. адрес", "Change the e-mail address")
OB_TEXT(rstrChangeAlternMes, "", "Сменить признак \"Альтер. ед. изм.\"", "Switch \"Alt. unit\"")
OB_TEXT(rstrNewPOSGroup, "", "Новая группа ТО", "New point-of-sale group")
OB_TEXT(rstrChangePosGroup, "", "Изменение группы ТО", "Change of the point-of-sale group")
OB_TEXT(rstrPosGroupsCaption, "", "Группы ТО", "Point-of-sale groups")
OB_TEXT(rstrDescription, "", "Описание", "Description")
OB_TEXT(rstrChooseFirm, "", "Выбор фирмы:", "Firm:")
OB_TEXT(rstrUseInExpInvoice, "", "Группа участвует в разбиении с/ф",
        "The group takes part in the invoice split")
OB_TEXT(rstrApply, "", "Применить", "Apply")
OB_TEXT(rstrCancel, "", "Отменить", "Cancel")
OB_TEXT(rstr_fmt_MustFillFieldName, "s", "Необходимо заполнить поле \"%s\"",
        "Fill in the field \"%s\"")
OB_TEXT(rstr_msg_ThisNameAllreadyExists, "", "Такое название уже существует",
        "This name exists already")
OB_TEXT(rstrPosUsedInExpInvInOtherGroup, "",
        "ТО группы уже участвуют в разбиении с/ф в другой группе:",
        "Points of sale of the group take part in the invoice split in another group:")
OB_TEXT(rstrPOSAlreadyAssigned, "", "ТО уже входят в группу, участвующую в разбиении с/ф:",
        "Points of sale already in a group of the invoice split:")
OB_TEXT(rstrResult, "", "Результат", "Result")
OB_TEXT(rstr_fmtcnf_DelGrpTO, "", "Удалить группу ТО", "Delete the point-of-sale group")
OB_TEXT(rstr_cnf_DelAllGrpsTO, "", "Удалить все группы ТО", "Delete every point-of-sale group")
OB_TEXT(rstr_fmtcnf_AddTOinGrp, "", "Добавить все ТО в группу",
        "Add every point of sale to the group")
OB_TEXT(rstr_fmtcnf_DelTOFromGrp, "ss", "Убрать ТО \"%s\" из группы \"%s\"?",
        "Remove \"%s\" from the group \"%s\"?")
OB_TEXT(rstr_fmtcnf_DelTOinGrp, "", "Удалить все ТО из группы",
        "Remove every point of sale from the group")
OB_TEXT(rstr_NotSelectPOS, "", "Не выделены ТО", "No point of sale is marked")
OB_TEXT(rstr_ChangeUseAlternMesForPOSQst, "",
        "Сменить признак \"Альтер. ед. изм.\" у выделенных ТО?",
        "Switch \"Alt. unit\" of the marked points of sale?")
OB_TEXT(rstrPosSrvVatCaption, "", "Отмененный НДС на ТО", "Cancelled VAT at the point of sale")
OB_TEXT(rstrVatCancelled, "", "НДС отменен", "VAT cancelled")
OB_TEXT(rstrColServiceCaption, "", "[№ Услуги] Название", "[Service no.] Name")
OB_TEXT(rstrCheckAll, "", "Выделить все", "Mark all")
OB_TEXT(rstrUnCheckAll, "", "Снять выделение", "Unmark all")
OB_TEXT(rstrInvertCheck, "", "Обратить выделение", "Invert the marks")
OB_TEXT(rstrVatHistory, "", "История отмены НДС", "History of the VAT cancellation")
OB_TEXT(rstr_CancelVatForEmitent, "", "Для ТО чужого эмитента изменение НДС запрещено",
        "The VAT of another issuer's point of sale cannot be changed")
OB_TEXT(rstr_CancelVatForfilial, "", "Для ТО чужого филиала изменение НДС запрещено",
        "The VAT of another branch's point of sale cannot be changed")
OB_TEXT(rstr_fmtHistoryOfCancelVAT, "s", "История отмены НДС по услуге \"%s\"",
        "History of the VAT cancellation of \"%s\"")
OB_TEXT(rstr_NoData, "", "Нет данных", "No data")
OB_TEXT(rstrDateBegin, "", "Дата начала", "Start")
OB_TEXT(rstrDateEnd, "", "Дата окончания", "End")
OB_TEXT(rstrTooManyColumns, "s",
        "В отчете больше %s столбцов точек обслуживания: выберите меньше ТО или не разбивайте "
        "по терминалам",
        "The report has more than %s columns of points of sale: choose fewer points of sale or "
        "do not split them by terminal")
OB_TEXT(rstr_DuringDay, "", "В течение суток", "Within a day")
OB_TEXT(rstr_DuringHour, "", "В течение часа", "Within an hour")
OB_TEXT(rstr_DuringTenMinutes, "", "В течение 10 минут", "Within ten minutes")
OB_TEXT(rstr_DuringMinute, "", "В течение минуты", "Within a minute")
OB_TEXT(rstr_ServicingAmountNotLess, "", "Количество обслуживаний не меньше", "Servicings at least")
OB_TEXT(rstr_ServicesAmountNotLess, "", "Количество услуги не меньше", "Quantity at least")
OB_TEXT(rstr_SumPriceWithDiscount, "", "Стоимость со скидкой не меньше",
        "Cost after discount at least")
OB_TEXT(rstrMissingValue, "sss", "Нет значения \"%s\" по \"%s\" в строке %s",
        "No value of \"%s\" for \"%s\" in row %s")

// The agent documents.
OB_TEXT(rstr_AgentReport, "", "Отчет агента", "Agent report")
OB_TEXT(rrstr_fmt_DateFrom, "s", "от %s", "of %s")
OB_TEXT(rstr_BagCellCoor, "", "Неверные координаты ячейки", "Wrong cell coordinates")

#define OB_REPORT_TEXT(name, ru, en) \
    inline constexpr NamedText name{#name, TextKind::Report, "", ru, en};

OB_REPORT_TEXT(rrstrOthersClients, "Клиенты других эмитентов", "Other issuers' clients")
OB_REPORT_TEXT(rrstrSumOfService, "Итого по услугам", "Totals by service")
OB_REPORT_TEXT(rrstrCostPostPrice, "Стоимость указана по ценам терминала",
               "Costs at the terminal's prices")
OB_REPORT_TEXT(rrstrPriceFromTO, "Цены указаны по ценам терминала",
               "Prices at the terminal's prices")
OB_REPORT_TEXT(rrstrSumOfServiceByPOS, "Итого по услугам по ТО",
               "Totals by service of the point of sale")
OB_REPORT_TEXT(rrstrSumOfServiceByGrPOS, "Итого по услугам по группе ТО",
               "Totals by service of the point-of-sale group")
OB_REPORT_TEXT(rrstrTotalBy, "Итого по", "Total of")
OB_REPORT_TEXT(rrstrFP, "ФЦ", "FP")
OB_REPORT_TEXT(rrstrTotalIncServices, "Итого, в том числе по услугам",
               "Total, by service among others")
OB_REPORT_TEXT(rrstrTotalPOSGroup, "Итого по группе ТО", "Total of the point-of-sale group")
OB_REPORT_TEXT(rrstrTotalPOS, "Итого по ТО", "Total of the point of sale")
OB_REPORT_TEXT(rrstr_ToPOSGroup, "Группа АЗС", "Point-of-sale group")
OB_REPORT_TEXT(rrstrByCount, "По количеству", "By quantity")
OB_REPORT_TEXT(rrstrByCost, "По стоимости", "By cost")
OB_REPORT_TEXT(rrstr_smb_ColumnHaveANumberOfday, "Столбец \"День\" - номер дня периода",
               "The column \"Day\" holds the day's number in the period")
OB_REPORT_TEXT(rrstr_smb_TRM, "[0] - номер терминала", "[0] the terminal's number")

#undef OB_REPORT_TEXT
#undef OB_TEXT

}  // namespace outletbook::texts
