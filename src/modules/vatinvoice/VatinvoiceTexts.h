/*
 * Defines the module's texts as compile-time constants, each holding its own name, a kind, a
 * string describing its arguments, and a Russian and an English wording. A short macro builds the
 * entries and is undefined after the last one, so it does not leak into the sources that include
 * this header. The using declarations at the end bring shared catalogue texts into the same
 * namespace, so callers reach both sorts through texts::. An entry here must therefore not reuse
 * one of those names, or the header stops compiling.
 */
#pragma once

#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/NamedText.h"
#include "textbank/PickerResources.h"

// The VAT invoice module's own texts, shown with textbank::text / textbank::format like every
// text of the catalogue.
namespace vatinvoice::texts {

using textbank::NamedText;
using textbank::TextKind;

// The identifier is also stored as a string through #name, so VI_TEXT(rstr_Drop, ...) makes a
// constant whose stored name is "rstr_Drop", and renaming the constant changes that string too.
// Being inline, each constant is one object across all sources that include the header. The
// wordings are both plain strings, so swapping ru and en would compile without complaint. The
// macro supplies the closing semicolon, which is why the entries have none.
#define VI_TEXT(name, args, ru, en) \
    inline constexpr NamedText name{#name, TextKind::Application, args, ru, en};

// The second argument has one letter s for each %s in the wording: "" for fixed texts, "s" for one
// value, "ss" for two, as in rstr_fmt_Period with its begin and end. Both languages must keep the
// same number of %s in the same order, because the values are supplied by position: in "Waybill
// no. %s saved in %s" the number comes first and the place second. Some names differ by very
// little, such as rstr_CreateInvoice1, rstr_CreateInvoice and rstr_CreateInvoices, which are a
// command, a question and a heading, so check the wording before using one.
VI_TEXT(rstrTabInvoice, "", "Счет-фактура", "VAT invoice")
VI_TEXT(rstrTabSaleBook, "", "Книга продаж", "Sales book")
VI_TEXT(rstrBuyers, "", "Покупатели", "Buyers")
VI_TEXT(rstrFirmType, "", "Тип фирмы", "Firm type")
VI_TEXT(rstrCTClient, "", "Клиент", "Client")
VI_TEXT(rstrCTConsignee, "", "Грузополучатель", "Consignee")
VI_TEXT(rstrCTBuyer, "", "Покупатель", "Buyer")
VI_TEXT(rstrClientStatus, "", "Статус клиентов", "Clients' status")
VI_TEXT(rstrColCaption, "", "[Код] Наименование", "[Code] Name")
VI_TEXT(rstrMarkAll, "", "Отметить все", "Mark all")
VI_TEXT(rstrUnmarkAll, "", "Снять отметки", "Unmark all")
VI_TEXT(rstrInvertMarks, "", "Инвертировать", "Invert")
VI_TEXT(rstrMarkByGroup, "", "Отметить по группе", "Mark by group")
VI_TEXT(rstrPeriod, "", "Период", "Period")
VI_TEXT(rstrInvoiceDate, "", "Дата С.Ф.", "Invoice date")
VI_TEXT(rstrNextInvoiceNumber, "", "Номер С.Ф.", "Invoice number")
VI_TEXT(rstrNextWaybillNumber, "", "Номер накладной", "Waybill number")
VI_TEXT(rstrModeCreate, "", "Создать", "Create")
VI_TEXT(rstrModeReview, "", "Просмотреть (без сохранения)", "Review (without saving)")
VI_TEXT(rstr_CreateInvoice1, "", "Сформировать С.Ф.", "Create invoices")
VI_TEXT(rstr_ReviewInvoce, "", "Просмотреть С.Ф.", "Review invoices")
VI_TEXT(rstrSellingType, "", "Услуги", "Services")
VI_TEXT(rstrSellingAll, "", "Все", "All")
VI_TEXT(rstrSellingLitres, "", "Из литров", "From litres")
VI_TEXT(rstrSellingMoney, "", "Из валюты", "From money")
VI_TEXT(rstrOptPrepayment, "", "С.Ф. на авансовые платежи", "VAT invoice on advance payments")
VI_TEXT(rstrOptCrSaldo, "", "Учитывать кредит счета для авансовых СФ",
        "Count the account's credit for advance invoices")
VI_TEXT(rstrOptHideResolver, "", "Не выводить грузоотправителя и грузополучателя",
        "Leave out the consignor and consignee")
VI_TEXT(rstrOptPriceGroup, "", "Детализация по цене", "Detail by price")
VI_TEXT(rstrOptPosGroup, "", "По группам ТО", "By point-of-sale groups")
VI_TEXT(rstrOptPosGroupFirm, "", "Реквизиты фирмы группы ТО", "The group's firm as seller")
VI_TEXT(rstrOptAutoPrint, "", "Печатать сразу", "Print at once")
VI_TEXT(rstrOptNameForReport, "", "Наименование для отчетов", "Name for reports")
VI_TEXT(rstrDocWaybill, "", "Накладная", "Waybill")
VI_TEXT(rstrDocKazakh, "", "Счет-фактура (Казахстан)", "VAT invoice (Kazakhstan)")
VI_TEXT(rstrDocAccount, "", "Счет на предоплату", "Prepayment account")
VI_TEXT(rstrDocAgent, "", "Отчет агента", "Agent report")
VI_TEXT(rstrDocUkr, "", "Накладная (Украина)", "Waybill (Ukraine)")
VI_TEXT(rstrDocIssue, "", "Ведомость выдачи", "Issue statement")
VI_TEXT(rstrDocAcceptance, "", "Акт приемки", "Act of acceptance")
VI_TEXT(rstrDocAcceptance2, "", "Акт приемки 2", "Act of acceptance 2")
VI_TEXT(rstrDocActSale, "", "Акт реализации", "Act of sale")
VI_TEXT(rstrDocDecodeAgent, "", "Расшифровка отчета агента", "Agent report decoding")
VI_TEXT(rstrDocCheckAct, "", "Акт сверки", "Reconciliation act")
VI_TEXT(rstrDocCheckAct2, "", "Акт сверки 2", "Reconciliation act 2")
VI_TEXT(rstrTypeGoods, "", "Отгруженный товар", "Goods shipped")
VI_TEXT(rstrTypeAdvance, "", "Авансовые платежи", "Advance payments")
VI_TEXT(rstrTypeService, "", "Сервисное обслуживание", "Services")
VI_TEXT(rstrTypeCouponPrepayment, "", "Талоны: предоплата", "Coupons: prepayment")
VI_TEXT(rstrTypeCouponAdvance, "", "Талоны: авансовые платежи", "Coupons: advance payments")
VI_TEXT(rstrTypeCouponService, "", "Талоны: обслуживания", "Coupons: services")
VI_TEXT(rstr_InvoiceFor, "", "Счета-фактуры за", "Invoices of")
VI_TEXT(rstrColInvoice, "", "Счет", "Invoice")
VI_TEXT(rstrColBuyer, "", "Покупатель", "Buyer")
VI_TEXT(rstrColPeriod, "", "Период", "Period")
VI_TEXT(rstrColCashDate, "", "Дата оплаты", "Payment date")
VI_TEXT(rstrColS4, "", "Сумма с НДС", "Amount with VAT")
VI_TEXT(rstrColS5a, "", "Стоимость без НДС", "Amount without VAT")
VI_TEXT(rstrColS5b, "", "Сумма НДС", "VAT")
VI_TEXT(rstrColWaybillNum, "", "№ накладной", "Waybill no.")
VI_TEXT(rstrDelZIV, "", "Удалить счета-фактуры", "Delete invoices")
VI_TEXT(rstrSetCashDate, "", "Выставить дату оплаты счета-фактуры...",
        "Set the invoice's payment date...")
VI_TEXT(rstrSaleBookReport, "", "Сформировать отчет по книге продаж", "Sales book report")
VI_TEXT(rstr_fmtAccountNum, "s", "Счет-фактура %s", "Invoice %s")
VI_TEXT(rstr_frmDelInvoice, "s", "Удалить счет-фактуру %s?", "Delete the invoice %s?")
VI_TEXT(rstr_frmCnfDelInvoice, "s", "Удалить отмеченные счета-фактуры (%s)?",
        "Delete the marked invoices (%s)?")
VI_TEXT(rstr_act_Del, "", "Удаление", "Deleting")
VI_TEXT(rstr_FilterByInvoice, "", "Фильтр счетов-фактур", "Invoice filter")
VI_TEXT(rstrSelClientCaption, "", " Покупатели", " Buyers")
VI_TEXT(rstr_Drop, "", "Сбросить", "Clear")
VI_TEXT(rstrFilterClientAndDate, "", "Фильтровать", "Filter")
VI_TEXT(rstrBuyerFilter, "s", "Покупатели: %s", "Buyers: %s")
VI_TEXT(rstrPeriodFilter, "s", "Период: %s", "Period: %s")
VI_TEXT(rstr_Set, "", "Установлен", "Set")
VI_TEXT(rstr_Unset, "", "Не установлен", "Not set")
VI_TEXT(rstr_fmt_Period, "ss", "с %s по %s", "from %s to %s")
VI_TEXT(rstr_WithInvoiceWorkAnotherUser, "", "С счетами-фактурами работает другой пользователь",
        "Another user is working with the invoices")
VI_TEXT(rstr_NewNumInvoice, "", "Новый номер счета-фактуры", "New invoice number")
VI_TEXT(rstr_NewNumInvoiceNakl, "", "Новый номер накладной", "New waybill number")
VI_TEXT(rstr_LengthNotMoreSSimbols, "s", "Длина номера не более %s символов",
        "The number is at most %s characters long")
VI_TEXT(rstr_ThisNomberForFirstInvoice, "",
        "Этот номер получит следующий счет-фактура; в базе номер не меняется",
        "The next invoice gets this number; the stored number stays as it is")
VI_TEXT(rstr_ThisNomberForFirstInvoiceNakl, "",
        "Этот номер получит следующая накладная; в базе номер не меняется",
        "The next waybill gets this number; the stored number stays as it is")
VI_TEXT(rstr_InvalidNumOfInvoce, "", "Неверный номер счета-фактуры", "Invalid invoice number")
VI_TEXT(rstr_InvalidNumOfInvoceNakl, "", "Неверный номер накладной", "Invalid waybill number")
VI_TEXT(rstr_InputErrorValue, "", "Ошибка ввода значения", "The value is not valid")

// The create and preview runs.
VI_TEXT(rstr_CanceledVaT, "", "отмена НДС", "cancelled VAT")
VI_TEXT(rstr_CnclVAT, "", "_отмена_НДС", "_cancelled_VAT")
VI_TEXT(rstr_BasedOnContract, "", "На основании договора", "Under the contract")
VI_TEXT(rstr_abr_Invoice, "", "СФ", "Invoice")
VI_TEXT(rstr_SavingInvoiceOnHDD, "",
        "Сохраненные счета-фактуры на диске:", "Invoices saved on the disk:")
VI_TEXT(rstr_abr_invoice_avans, "", "СФ_аванс", "Advance_invoice")
VI_TEXT(rstrExportInvoiceFor400, "", "Экспорт данных", "Data export")
VI_TEXT(rstr_abr_invoice_commission, "", "СФ_комиссия", "Commission_invoice")
VI_TEXT(rstr_SavingCommissionOnHDD, "", "Сохраненные счета-фактуры по договору комиссии на диске:",
        "Commission invoices saved on the disk:")
VI_TEXT(rstr_SavingPrepInvoiceOnHDD, "", "Сохраненные счета-фактуры на авансовые платежи на диске:",
        "Advance-payment invoices saved on the disk:")
VI_TEXT(rstr_fmtSaveInBase, "ss", "Сохранено в базе счетов-фактур: %s (обработано: %s)",
        "Invoices stored in the database: %s (processed: %s)")
VI_TEXT(rstr_NotDataByClient, "", "Нет данных по клиентам", "No data for the clients")
VI_TEXT(rstrIncorrectPeriod, "", "Неверный период", "Invalid period")
VI_TEXT(rstrNotSetGroupList, "", "Не задан список групп ТО", "The list of POS groups is empty")
VI_TEXT(rstr_CreateInvoice, "", "Сформировать счета-фактуры?", "Create the invoices?")
VI_TEXT(rstr_NotSelectRecord, "", "Не отмечено ни одной записи", "No row is marked")
VI_TEXT(rstr_NotSelectClients, "", "Не выбраны клиенты", "No clients are chosen")
VI_TEXT(rstr_YouNotHaveRightsToCreateInvoce, "", "У вас нет прав на создание счетов-фактур",
        "You have no right to create invoices")
VI_TEXT(rstrFormingClientList1, "", "Формирование списка клиентов", "Making the list of clients")
VI_TEXT(rstr_LengthMaxFields, "", "Длина номера превышает 20 символов",
        "The number is longer than 20 characters")
VI_TEXT(rstr_UnknownTypeOfInvoce, "", "Неизвестный тип счета-фактуры", "Unknown invoice type")
VI_TEXT(rstr_ReviewInvoice, "", "Просмотр счета-фактуры", "Invoice review")
VI_TEXT(rstr_ReviewInvoiceOnPrepaid, "", "Просмотр счета на предоплату",
        "Prepayment account review")
VI_TEXT(rstr_ReviewReportOfAgent, "", "Просмотр отчета агента", "Agent report review")
VI_TEXT(rstr_ReviewReportOfActSale, "", "Просмотр акта реализации", "Act of sale review")
VI_TEXT(rstr_CreateInvoices, "", "Создание счетов-фактур", "Creating invoices")
VI_TEXT(rstr_FormingData, "", "Формирование данных", "Collecting the data")
VI_TEXT(rstr_DisconnectOnFree, "", "Ошибка при освобождении", "Error while freeing")
VI_TEXT(rstr_OnPOSGroupNum, "", "по группе ТО №", "for POS group no.")

// The stored invoices and their documents.
VI_TEXT(rstr_NumZIV, "", "Счет-фактура", "Invoice")
VI_TEXT(rstr_frmInvoiceNumSaveIn, "ss", "Счет-фактура № %s сохранена в %s",
        "Invoice no. %s saved in %s")
VI_TEXT(rstr_NumWayBill, "", "Накладная", "Waybill")
VI_TEXT(rstr_NumWayBillSaveIn, "ss", "Накладная № %s сохранена в %s", "Waybill no. %s saved in %s")
VI_TEXT(rstr_FrontMoneyCountingNum, "", "Счет на предоплату", "Prepayment account")
VI_TEXT(rstr_FrontMoneyCountingNumSaveIn, "ss", "Счет на предоплату № %s сохранен в %s",
        "Prepayment account no. %s saved in %s")
VI_TEXT(rstr_AGentReportNum, "", "Отчет агента", "Agent report")
VI_TEXT(rstr_rstr_AGentReportNumSaveIn, "ss", "Отчет агента № %s сохранен в %s",
        "Agent report no. %s saved in %s")
VI_TEXT(rstr_DecodingToReportNum, "", "Расшифровка к отчету агента", "Agent report decoding")
VI_TEXT(rstr_DecodingToReportNumSaveIn, "ss", "Расшифровка %s сохранена в %s",
        "Decoding %s saved in %s")
VI_TEXT(rstr_NumWayBillUkr, "", "Накладная укр", "Ukrainian waybill")
VI_TEXT(rstr_NumWayBillUkrSaveIn, "ss", "Накладная (укр.) № %s сохранена в %s",
        "Ukrainian waybill no. %s saved in %s")
VI_TEXT(rstr_NumZIVKaz, "", "Счет-фактура каз", "Kazakh invoice")
VI_TEXT(rstr_frmInvoiceNumKazSaveIn, "ss", "Счет-фактура (казах.) № %s сохранена в %s",
        "Kazakh invoice no. %s saved in %s")
VI_TEXT(rstr_NumZarnInvoice, "", "Ведомость отпуска", "Issue statement")
VI_TEXT(rstr_NumZarnInvoiceSaveIn, "ss", "Ведомость отпуска № %s сохранена в %s",
        "Issue statement no. %s saved in %s")
VI_TEXT(rstr_NumZIVPrep, "", "Счет-фактура на аванс", "Advance invoice")
VI_TEXT(rstr_frmPrepInvoiceNumSaveIn, "ss", "Счет-фактура на аванс № %s сохранена в %s",
        "Advance invoice no. %s saved in %s")
VI_TEXT(rstr_NumAcceptanceRep, "", "Акт сдачи-приемки", "Acceptance act")
VI_TEXT(rstr_NumAcceptanceRepSaveIn, "ss", "Акт сдачи-приемки № %s сохранен в %s",
        "Acceptance act no. %s saved in %s")
VI_TEXT(rstr_NumCheckActRep, "", "Акт сверки", "Reconciliation act")
VI_TEXT(rstr_NumCheckActRepSaveIn, "ss", "Акт сверки %s сохранен в %s",
        "Reconciliation act %s saved in %s")
VI_TEXT(rstr_NumCheckActRep2, "", "Акт сверки 2", "Reconciliation act 2")
VI_TEXT(rstr_NumCheckActRep2SaveIn, "ss", "Акт сверки 2 %s сохранен в %s",
        "Reconciliation act 2 %s saved in %s")
VI_TEXT(rstr_NumActSaleRep, "", "Акт реализации", "Act of sale")
VI_TEXT(rstr_NumActSaleRepSaveIn, "ss", "Акт реализации № %s сохранен в %s",
        "Act of sale no. %s saved in %s")
VI_TEXT(rstr_NumAcceptanceRep2, "", "Акт сдачи-приемки 2", "Acceptance act 2")
VI_TEXT(rstr_NumAcceptanceRepSaveIn2, "ss", "Акт сдачи-приемки 2 № %s сохранен в %s",
        "Acceptance act 2 no. %s saved in %s")
VI_TEXT(rstr_NoData, "", "Нет данных", "No data")
VI_TEXT(rstr_NoReport, "", "Нет сохраненного отчета", "No stored report")
VI_TEXT(rstr_EmptyNoReport, "", "Сохраненный отчет пуст", "The stored report is empty")
VI_TEXT(rstr_UnknownReport, "", "Сохраненный отчет неизвестного формата",
        "The stored report has an unknown format")
VI_TEXT(rstr_NotBuiltYet, "", "Документ пока не формируется", "The document is not made yet")
VI_TEXT(rstr_SaveningFatalError, "", "Ошибка сохранения", "Saving failed")
VI_TEXT(rstrErrorOfExportIntoDBASE, "", "Ошибка выгрузки в dBase:", "Export to dBase failed:")
VI_TEXT(rstr_reportSaving, "", "Сохранение отчета", "Storing the report")
VI_TEXT(rstr_ReportAccordingToInvoice, "", "Отчеты по счетам-фактурам", "Reports by invoice")
VI_TEXT(rstr_SavingInvoice, "", "Сохранение счетов-фактур", "Saving the invoices")
VI_TEXT(rstr_msg_RecForReestrInvIsNotSel, "", "Не отмечены счета-фактуры на товары для реестра",
        "No goods invoice is marked for the register")
VI_TEXT(rstr_ReportByInvoice, "", "Сформировать отчет по счету-фактуре...",
        "Make the report of the invoice...")
VI_TEXT(rstr_InvoiceListReport, "", "Сформировать реестр накладных",
        "Make the register of consignment notes")
VI_TEXT(rstrIncorrectDatas, "", "Неверные данные", "Invalid data")
VI_TEXT(rstr_NotSelectFileForSaving, "", "Не выбран файл для сохранения",
        "No file is chosen to save into")

// The additional documents of a create run: the words of their files and their result lists.
VI_TEXT(rstr_Bill, "", "Накладная", "Waybill")
VI_TEXT(rstr_nakl_ukr, "", "Накладная_укр", "Waybill_ukr")
VI_TEXT(rstr_invoice_kazakh, "", "СФ_каз", "Invoice_kaz")
VI_TEXT(rstr_zarn_invoice, "", "Ведомость_отпуска", "Issue_statement")
VI_TEXT(rstr_acceptance_rep, "", "Акт_сдачи_приемки", "Acceptance_act")
VI_TEXT(rstr_InvoceSml, "", "Счет", "Account")
VI_TEXT(rstr_agent_, "", "Отчет_агента", "Agent_report")
VI_TEXT(rstr_ActSale_rep, "", "Акт_реализации", "Act_of_sale")
VI_TEXT(rstr_SavingInvoice1OnHDD, "",
        "Сохраненные накладные на диске:", "Waybills saved on the disk:")
VI_TEXT(rstr_SavingInvoiceUKROnHDD, "",
        "Сохраненные накладные (укр.) на диске:", "Ukrainian waybills saved on the disk:")
VI_TEXT(rstr_SavingInvoiceKZOnHDD, "",
        "Сохраненные счета-фактуры (казах.) на диске:", "Kazakh invoices saved on the disk:")
VI_TEXT(rstr_SavingZarnInvoiceOnHDD, "",
        "Сохраненные ведомости отпуска на диске:", "Issue statements saved on the disk:")
VI_TEXT(rstr_SavingAcceptanceRepOnHDD, "",
        "Сохраненные акты сдачи-приемки работ на диске:", "Acceptance acts saved on the disk:")
VI_TEXT(rstr_SavingAcceptanceRep2OnHDD, "",
        "Сохраненные акты сдачи-приемки работ 2 на диске:", "Acceptance acts 2 saved on the disk:")
VI_TEXT(rstr_SavingInvoiceFrontMoneyOnHDD, "",
        "Сохраненные счета на предоплату на диске:", "Prepayment accounts saved on the disk:")
VI_TEXT(rstr_SavingReportOfAgents, "",
        "Сохраненные отчеты агента на диске:", "Agent reports saved on the disk:")
VI_TEXT(rstr_decoding_, "", "Расшифровка", "Decoding")
VI_TEXT(rstr_checkact_rep, "", "Акт_сверки", "Reconciliation_act")
VI_TEXT(rstr_SavingCheckActsOnHDD, "",
        "Сохраненные акты сверки на диске:", "Reconciliation acts saved on the disk:")
VI_TEXT(rstr_checkact2_rep, "", "Акт_сверки2", "Reconciliation_act2")
VI_TEXT(rstr_SavingCheckActs2OnHDD, "",
        "Сохраненные акты сверки 2 на диске:", "Reconciliation acts 2 saved on the disk:")
VI_TEXT(rrstrChief, "", "Руководитель", "Manager")
VI_TEXT(rstr_SavingDecodingsOnHDD, "", "Сохраненные расшифровки к отчетам агента на диске:",
        "Agent report decodings saved on the disk:")
VI_TEXT(rstr_SavingActSaleOnHDD, "",
        "Сохраненные акты реализации на диске:", "Acts of sale saved on the disk:")

#undef VI_TEXT

using textbank::rrstrPrivatePersons;
using textbank::rstr_to_Apply;
using textbank::rstrAll;
using textbank::rstrClientGroups;
using textbank::rstrColAddress;
using textbank::rstrColContract;
using textbank::rstrColInn;
using textbank::rstrColKpp;
using textbank::rstrEmitentGroups;
using textbank::rstrEmitents;
using textbank::rstrFirms;
using textbank::rstrInWork;
using textbank::rstrNotInWork;
using textbank::rstrNumber;

}  // namespace vatinvoice::texts
