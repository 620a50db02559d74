/*
 * Describes the report parameter pages as data: which controls each page has, in what order and
 * inside which boxes, with their captions, limits and initial values. Further tables say which
 * controls have their values kept as settings and which depend on a check box. The tables refer to
 * controls by name only, so renaming one means changing its page entry and every other table that
 * mentions it. Two small functions convert multi-line text to a single-line form for storage and
 * back.
 */
#include "CardParamPages.h"

namespace plasticstats {

namespace {

// online() reads this list while kParamPages is being initialised. Objects at namespace scope are
// initialised in the order of their definitions within a file, so the list has to stay above that
// table; below it, the pages would read a vector that does not exist yet.
const std::vector<const char*> kOnlineItems = {"Все (online и offline)",
                                               "Подтвержденные (online и offline)",
                                               "Неподтвержденные (только online)"};

// The initial state is kept as text, like that of the other controls: "1" for ticked and an empty
// string for not ticked. The 0 before it fills the limit slot, which a check box does not use.
ParamControl check(const char* name, const char* caption, bool checked = false) {
    return {Ctl::Check, name, caption, {}, 0, checked ? "1" : ""};
}
// Caption and choices are shared by all these radio groups and only the name differs from page to
// page. Each name passed here is also listed in kOnlineChoiceGroups.
ParamControl online(const char* name) {
    return {Ctl::Radio, name, "Выводить online транзакции", kOnlineItems};
}
// The limit goes into the fifth slot, for example 10 for a document number and 200 for a longer
// text; the initial text comes last and is empty unless given.
ParamControl edit(const char* name, const char* caption, int limit, const char* initial = "") {
    return {Ctl::Edit, name, caption, {}, limit, initial};
}
ParamControl date(const char* name, const char* caption) {
    return {Ctl::Date, name, caption};
}
// Opens a group: the controls that follow belong to it until endBox(). Each box on the pages below
// is closed before the next one opens, so a missing endBox() would draw the rest of the page into
// the group.
ParamControl box(const char* name, const char* caption) {
    return {Ctl::Box, name, caption};
}
// The closing entry carries no name, so it cannot be the target of a setting or an enable rule.
ParamControl endBox() {
    return {Ctl::EndBox, ""};
}
// One entry stands for a whole block of controls, so it has no name of its own. The act number
// travels in the slot that edit() uses for its limit, and signatoryNames turns such a number into
// the names of the individual controls.
ParamControl signatories(int act) {
    return {Ctl::Signatories, "", "Подписывающие лица", {}, act};
}

}  // namespace

// The position in this array is the page's number, as the comment before each entry shows, so a
// page inserted in the middle renumbers all that follow. The number of entries must equal
// kParamPageCount: a surplus entry does not compile, but a missing one silently leaves an empty
// page at the end. Control names have to be unique across all the pages, not just within one,
// because the tables below name a control without its page; hence the numbered variants such as
// chkShowLimitKind1 and chkShowLimitKind2.
const std::array<ParamPage, kParamPageCount> kParamPages = {{
    /* 0 */ {"TabSheet3"},
    /* 1 */
    {"TabSheet11",
     {check("chkOnlyCurrentState4", "Отображать только текущее состояние"),
      check("chbCardsHistoryShowReason", "Отображать причину изменения состояния")}},
    /* 2 */
    {"TabSheet12",
     {check("chbTotalSRV", "Отображать общий итог по услугам"),
      check("chkDivideGroupCard", "Разбить по группам карт"),
      check("chkShowCardClient", "Владелец карты"), check("chkShowImpID", "ID импорта клиента")}},
    /* 3 */
    {"TabSheet13",
     {{Ctl::Radio, "RadioGroup1", " Сортировать по ", {"ТО", "Услуге"}},
      check("chbPOSTurnoverShowSRVTotals", "Отображать общий итог по услугам")}},
    /* 4 */
    {"TabSheet4",
     {{Ctl::Radio, "RadioGroup2", " Сортировать по ", {"ТО и дате", "Услуге и дате", "Дате"}},
      check("chkAllocateFixPrice4", "Разделять транзакции по ФЦ"),
      check("chkGroupingGroupCard4", "Разбить по группам карт"),
      check("chkHolder_history", "Учитывать историю держателей"),
      check("chkisPOS_adress", "Отображать адрес ТО"),
      check("chbTotalSRV5", "Отображать итоги по услугам"),
      online("rgOnlineTrnType3")}},
    /* 5 */ {"TabSheet10", {check("chbShowSRVTotals", "Отображать общий итог по услугам")}},
    /* 6 */
    {"TabSheet8",
     {check("chbDetailServices", "Детализация по услугам"),
      {Ctl::Panel, "edpaSrvListCard", "Услуги"}}},
    /* 7 */ {"TabSheet9", {check("chbEmployee", "Отображать персонал")}},
    /* 8 */ {"TabSheet14", {check("chkShowLimitKind1", "Выводить вид лимита"), signatories(1)}},
    /* 9 */
    {"TabSheet15",
     {check("chkCardsCount", "Отображать общее количество карт"),
      check("chkShowLimitKind2", "Выводить вид лимита"),
      check("chkShowRemainder", "Отображать остатки"),
      check("chkShowTotalRemainder", "Отображать итог по остаткам клиента"), signatories(2),
      box("gbProxy", "Доверенность"), edit("edProxiNum", "№", 10), date("dtpProxiDate", "От"),
      edit("edDelivered", "Выдана", 200), endBox(),
      check("chkShortName", "Фирма эмитента - краткое название"),
      check("chkShowDetails", "Отображать реквизиты сторон")}},
    /* 10 */
    {"TabSheet16",
     {{Ctl::Number, "nedCartPrice", "Стоимость карты"},
      check("chkShowLimitKind3", "Выводить вид лимита"),
      signatories(3)}},
    /* 11 */
    {"TabSheet17",
     {check("chkPaymenEnabled", "С оплатой"),
      {Ctl::Number, "edtCost", "Стоимость"},
      date("dtpDateOfReport", "Дата акта"),
      check("chkShowLimit", "Отображать лимиты для электронных кошельков"),
      check("chkShowBalance", "Отображать остатки", true),
      box("gbLetter", "Доверенность"),
      edit("edLetterNum", "№", 10),
      date("dtpLetterDate", "От"),
      endBox(),
      edit("edClientName", "ФИО представителя клиента", 122),
      edit("edSystemName", "Название системы", 122, "Vintra Plus"),
      {Ctl::Memo, "memComment", "Комментарий", {}, 328}}},
    /* 12 */ {"TabSheet18", {check("chkRollAround", "Малый размер отчета")}},
    /* 13 */
    {"tsReturnTransaction",
     {{Ctl::Radio,
       "rgTypeTransactions",
       "Выбор типа транзакций",
       {"Возврат на счет", "Возврат на карту", "Все"},
       0,
       "2"},
      online("rgOnlineTrnType4")}},
    /* 14 */
    {"tsDepositReceptionCards",
     {date("dtpDateAct", "Дата акта"),
      check("chkViewLimit", "Отображать лимиты для электронных кошельков"),
      check("chkDepositReceptionCardsShowBalance", "Отображать остатки", true),
      box("gbWarrant", "Доверенность"),
      edit("edNumberWarrant", "№", 10),
      date("dtpDateWarrant", "От"),
      endBox(),
      edit("edFIOClients", "ФИО представителя клиента", 122),
      edit("edNameSistem", "Название системы", 122, "Vintra Plus"),
      {Ctl::Memo, "memComm", "Комментарий", {}, 328}}},
    /* 15 */
    {"TabSheet19", {check("chkCardsCount4", "Отображать общее количество карт"), signatories(4)}},
    /* 16 */
    {"TabSheet20",
     {check("chkShowLimitKind5", "Выводить вид лимита"),
      check("chbPutIntoHeaderClientName", "Выводить название клиента в заголовке отчета"),
      signatories(5)}},
    /* 17 */
    {"TabSheet21", {check("chbShowOP", "Отображать ОП"), check("chkShowOS", "Отображать ОС")}},
    /* 18 */
    {"TabSheet22",
     {check("chkCardOperations2TotalByCount", "Подводить итог по количеству"),
      check("chkOnlyRealizedOP1", "Отображать только реализованные ОП"), online("rgOnlineTrn1")}},
    /* 19 */
    {"TabSheet23",
     {box("gbAct6Sign", "Подписывающие лица"),
      edit("edAct6ClientPosition", "Должность", 200),
      edit("edAct6ClientName", "Ф.И.О.", 200),
      edit("edAct6EmitentPosition", "Должность", 200),
      {Ctl::Panel, "edpnlAct6EmployeeName", "Персонал", {}, 900},
      endBox(),
      {Ctl::Button, "btnShowJournal", "Журнал актов"},
      box("gbGoodsInvoice", "Товарная накладная"),
      edit("edGoodsInvoiceNum", "№", 20),
      date("dtpgbGoodsInvoiceDate", "от"),
      endBox(),
      {Ctl::Memo, "memCommentAct6", "Комментарий в журнал:", {}, 500}}},
    /* 20 */
    {"TabSheet24",
     {check("chkShowLimitCard", "Отображать лимиты по картам", true),
      check("chkShowInactiveSrv", "Отображать лимиты по неактивным услугам", true),
      check("chkShowLimitOnlySrv", "Отображать лимиты только по услугам")}},
    /* 21 */
    {"TabSheet25",
     {check("chkPaymenEnabled2", "С оплатой"),
      date("dtpDateOfReport2", "Дата акта"),
      check("chkShowLimit2", "Отображать лимиты для электронных кошельков"),
      check("chkShowBalance2", "Отображать остатки", true),
      box("gbPact", "Договор"),
      edit("edtPactNum", "№", 10),
      date("dtpPactDate", "От"),
      endBox(),
      edit("edSystemName2", "Название системы", 122, "Vintra Plus"),
      box("gbSentryWarrant", "Доверенность поставщика"),
      edit("edtSentryWarrantNumber", "№", 10),
      date("dtpSentryWarrantDate", "От"),
      edit("edtSentryName", "ФИО представителя поставщика", 122),
      endBox(),
      box("gbClientWarrant", "Доверенность покупателя"),
      edit("edLetterNum2", "№", 10),
      date("dtpLetterDate2", "От"),
      edit("edClientName2", "ФИО представителя покупателя", 122),
      endBox(),
      {Ctl::Memo, "memComment2", "Преамбула (доп.)", {}, 328}}},
    /* 22 */
    {"TabSheet26",
     {box("gbCardOnline", " Online параметры карты "),
      check("chkServTime", "Время обслуживания", true),
      check("chkServQuery", "Запросы обслуживания", true),
      check("chkLimitForSumm", "Лимит по сумме обслуживания", true),
      check("chkLimitForDebet", "Лимит по количеству дебетов", true), endBox(),
      box("gbPurseOnline", " Online параметры кошелька "), check("chkBalance", "Баланс", true),
      check("chkOverdraft", "Овердрафт", true), check("chkLimitType", "Вид лимита", true),
      check("chkLimitSize", "Размер лимита", true), endBox(),
      check("chkEK", "Кошельки карт", true)}},
    /* 23 */
    {"TabSheet27",
     {check("chkOnlyRealizedOP", "Отображать только реализованные ОП"),
      online("rgOnlineTrnType2")}},
    /* 24 */
    {"TabSheet28",
     {check("chbSettTempl", "Настраиваемый шаблон * "),
      {Ctl::Spin, "speRowUp", "Опустить на (пунктов)", {}, 999, "800"},
      box("gbShowData", " Выводить данные "),
      check("chbShow_NameFirm", "Название фирмы"),
      check("chbShow_NameClient", "Название клиента"),
      check("chbShow_GrNumb", "Графический номер карты", true),
      check("chbShow_PIN", "PIN-код карты", true),
      check("chbShow_PINOnline", "Online PIN-код"),
      endBox(),
      {Ctl::Label, "lblSettTemplNote", "* горизонтальное расположение по 3 в ряд"}}},
    /* 25 */
    {"tsActWithRFID",
     {check("chkShowPINActRFID", "Выводить атрибут карты \"Защита PIN\"", true),
      check("chkShowRFIDFlag", "Выводить атрибут карты \"Запрос RFID\"", true),
      check("chkShowRFIDTimeRestrict", "Выводить закрепленные за картами радиометки", true),
      signatories(7)}},
}};

// These are the names given to online() on pages 18, 23, 4 and 13. A new radio group of this kind
// has to be added here by hand, and the array's size raised with it.
const std::array<const char*, 4> kOnlineChoiceGroups = {"rgOnlineTrn1", "rgOnlineTrnType2",
                                                        "rgOnlineTrnType3", "rgOnlineTrnType4"};

// Derives the eight control names of one signatories block from its act number: act 2 gives
// "chbAct2Sign" first and "edAct2EmitentName" last. The pages use acts 1 to 5 and 7 in this way,
// while page 19 spells out its own act 6 controls. kKeptSettings repeats some of the derived names
// literally, so a change to the pattern must be made there too.
std::vector<std::string> signatoryNames(int act) {
    const std::string n = std::to_string(act);
    return {"chbAct" + n + "Sign",           "gbAct" + n + "Sign",
            "gbAct" + n + "ClientSign",      "gbAct" + n + "EmitentSign",
            "edAct" + n + "ClientPosition",  "edAct" + n + "ClientName",
            "edAct" + n + "EmitentPosition", "edAct" + n + "EmitentName"};
}

using D = KeptSetting::Default;

// Each entry pairs the name a value is kept under with the control it belongs to, and optionally
// says which default applies. The two names often differ: the act 1 fields are kept without a
// number, as in "edActsEmitentName", while the later acts carry theirs. Changing a first name
// would cut the control off from values already stored under it, whereas a second name must follow
// any renaming on the pages.
const std::vector<KeptSetting> kKeptSettings = {
    {"nedCartPrice.Value", "nedCartPrice"},
    {"edSystemName.Text", "edSystemName", D::SystemName},
    {"memComment.Text", "memComment"},
    {"edActsEmitentPosition", "edAct1EmitentPosition"},
    {"edActsEmitentName", "edAct1EmitentName", D::UserName},
    {"edActsEmitentPosition2", "edAct2EmitentPosition"},
    {"edActsEmitentName2", "edAct2EmitentName", D::UserName},
    {"edActsEmitentPosition3", "edAct3EmitentPosition"},
    {"edActsEmitentName3", "edAct3EmitentName", D::UserName},
    {"edActsEmitentPosition4", "edAct4EmitentPosition"},
    {"edActsEmitentName4", "edAct4EmitentName", D::UserName},
    {"edActsEmitentPosition5", "edAct5EmitentPosition"},
    {"edActsEmitentName5", "edAct5EmitentName", D::UserName},
    {"edActsEmitentPosition7", "edAct7EmitentPosition"},
    {"edActsEmitentName7", "edAct7EmitentName", D::UserName},
    {"edClientName2", "edClientName2"},
    {"memComment2", "memComment2", D::ActComment},
    {"edSystemName2", "edSystemName2"},
    {"edtSentryName", "edtSentryName"},
    {"edAct2ClientPosition", "edAct2ClientPosition"},
    {"edAct2ClientName", "edAct2ClientName"},
    {"edProxiNum", "edProxiNum"},
    {"edDelivered", "edDelivered"},
    {"dtpProxiDate", "dtpProxiDate"},
};

// Packs a multi-line text into one line by writing character 27 for each line break. "\r\n" counts
// as one break, and a lone "\r" or "\n" also gives one mark, so "a\r\nb" becomes three characters.
// Working byte by byte does not damage UTF-8 text, because bytes below 128 never occur inside a
// multi-byte character.
std::string linesToSetting(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Steps over the '\r' of a pair so that the line below sees only the '\n' and writes a
        // single mark. The length test keeps a '\r' at the very end from reading past the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += (text[i] == '\n' || text[i] == '\r') ? char(27) : text[i];
    }
    return out;
}

// Reverses linesToSetting, except that each break comes back as a plain '\n': a text that went in
// with "\r\n" returns with the same lines but one character less per break.
std::string settingToLines(const std::string& setting) {
    std::string out;
    for (char c : setting) out += c == char(27) ? '\n' : c;
    return out;
}

// Each rule names a check box and then the controls that depend on it. A box does not stand for
// its contents: gbShowData and the five check boxes inside it are listed one by one, so a control
// added to that box on page 24 needs its own entry here.
const std::vector<EnableRule> kEnableRules = {
    {"chkPaymenEnabled", {"edtCost"}},
    {"chbDetailServices", {"edpaSrvListCard"}},
    {"chbSettTempl",
     {"speRowUp", "gbShowData", "chbShow_NameFirm", "chbShow_NameClient", "chbShow_GrNumb",
      "chbShow_PIN", "chbShow_PINOnline", "lblSettTemplNote"}},
};

}  // namespace plasticstats
