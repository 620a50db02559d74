/*
 * Turns the row number of a card report into the name of the class that builds it and the named
 * options that class receives. Two tables share one index, the row: kCardReports holds a report's
 * identifier, titles and page, kDispatch its class and the source of each option. A caller can get
 * the row from an identifier through rowOfGuid and then pass it to dispatchCall, which reads the
 * controls through a ControlReader and fills a CardReportCall. The report side reads the options
 * back by name through the CardReportOptions getters, where an option that was not set yields a
 * default instead of an error.
 */
#include "CardReportTable.h"

#include "core/TextUtils.h"

namespace plasticstats {

// Each entry pairs a Russian caption with its English one. The array size is fixed at 8, so a
// ninth entry does not compile, while a removed one leaves a value-initialised entry at the end;
// change the size and the list together.
const std::array<RightCaption, 8> kRights = {{
    {"Добавить группу карт", "Add a card group"},
    {"Изменить группу карт", "Change a card group"},
    {"Удалить группу карт", "Delete a card group"},
    {"Добавить карты в группу", "Add cards to a group"},
    {"Удалить карту из группы", "Remove a card from a group"},
    {"Рассылка отчетов по e-mail", "Mail reports"},
    {"Редактирование эл.адреса карты", "Edit a card's mail address"},
    {"Удалить акт из журнала", "Delete an act from the journal"},
}};

// Pages of the rows: page 0 says the report has no parameters; page 5 belongs to no row.
const std::array<CardReportRow, kReportRows> kCardReports = {{
    {"53512536-8226-42E0-BF37-507C3B54B587", "Кошельки карт", "Card purses", nullptr, 12, false},
    {"0EE36A8E-1104-4C37-91DA-309B232EA16A", "История карт", "Card history", nullptr, 1, false},
    {"45A662FF-B32E-45B1-B7E4-89FD6D52089A", "Оборот по услугам", "Turnover by service", nullptr, 2,
     true},
    {"BF50013D-7481-40EE-B0B6-E9100328880A", "Оборот по ценам", "Turnover by price", nullptr, 0,
     true},
    {"D0733184-7FE4-44CC-B2A7-DF14EAB55552", "Оборот по ТО", "Turnover by point of sale", nullptr,
     3, true},
    {"0853A18E-3F29-495E-BB70-389A03F2C0AC", "Оборот по обслуживанию", "Turnover by servicing",
     nullptr, 4, true},
    {"7F6A80FF-DF94-4005-B826-BA8313312133", "Операции по карте", "Card operations", nullptr, 23,
     true},
    {"0C63B419-2F7C-4BC1-9629-8C00A63B4397", "Остатки на картах", "Card balances", nullptr, 17,
     true},
    {"1786F785-68EC-4F9A-901D-7A68C646692F", "Акт приема-сдачи смарт-карт",
     "Smart card acceptance act", nullptr, 8, false},
    {"5C984A79-A9E9-4EB1-A42F-C4029D601EC6", "Акт приема-передачи Топливных карт",
     "Fuel card transfer act", "Акт приема-передачи Топливных карт (с пин-кодами карт)", 9, false},
    {"D8B5502E-79A7-46AF-8871-B38CA9A2048C", "Акт приема-сдачи смарт-карт-3",
     "Smart card acceptance act 3",
     "Акт приема-сдачи смарт-карт-3 (с пин-кодами и стоимостью карт)", 10, false},
    {"6DE64D97-3F8F-4B77-A400-A41EDF99A783", "Акт приема-сдачи смарт-карт-4",
     "Smart card acceptance act 4",
     "Акт приема-сдачи смарт-карт-4 (с пин-кодами карт и разбивкой по виду лимита)", 15, false},
    {"EBEA0794-016D-484D-A2ED-C5B4637B3758", "Акт приема-сдачи смарт-карт-5",
     "Smart card acceptance act 5", nullptr, 16, false},
    {"F1D88135-628D-4804-9824-534E753E5B13", "Акт приема-сдачи смарт-карт-6",
     "Smart card acceptance act 6", nullptr, 19, false},
    {"7ECE9455-8E34-4626-88E4-5CBDBC45EB53", "Акт приема-передачи карт", "Card transfer act",
     nullptr, 11, false},
    {"F7CB6D56-C047-4533-B8E8-598E0A505BB4", "Акт сдачи-приема смарт-карт",
     "Smart card handover act", nullptr, 14, false},
    {"8AB4897A-3FB5-48E0-8A13-A0EE317E6BDE", "Накопленные бонусы", "Accumulated bonuses", nullptr,
     0, true},
    {"962C36DD-CE29-45E0-8FCF-6B15683009AF", "Кошельки карт с расходом и пополнением за период",
     "Card purses with spending and top-ups", nullptr, 0, true},
    {"10F16CF2-3D08-4B4E-9E1A-E32C03BED95E", "Месячные обороты по услугам",
     "Monthly turnover by service", nullptr, 6, true},
    {"A4F9684C-FCC0-4823-9478-5D4B42379EE3", "Статистика по картам клиентов",
     "Client card statistics", nullptr, 7, true},
    {"76CB5A5D-D5E0-4C04-A7B5-4BF2E5A98180", "Оборот по услугам-2", "Turnover by service 2",
     nullptr, 0, true},
    {"2E07E414-D64E-48ED-A73A-75748DBD1E26", "Нереализованные остатки по кошелькам карт",
     "Unrealised card purse rests", nullptr, 0, true},
    {"DED03F3F-08B1-4E6F-86C3-E7E5170D3CEB", "Оборот по стоимости", "Turnover by cost", nullptr, 0,
     true},
    {"7DCD47EA-5C8B-4B04-9228-776CCAC466D0", "Операции по картам-2", "Card operations 2", nullptr,
     18, true},
    {"C57BC28E-DD22-405E-9364-F8F45CEE427F", "PIN - конверты", "PIN envelopes", nullptr, 24, false},
    {"E93AB68B-CCA9-4D43-A32B-BBFF544A0E4E", "Отчет по возвратам", "Returns", nullptr, 13, true},
    {"6A66B9EA-D898-43D5-8B22-75EB79ED8417", "Online-параметры", "Online parameters", nullptr, 20,
     false},
    {"F8433611-EE29-4C16-A715-A53AB6BDFC46", "Акт приема-передачи карт-2", "Card transfer act 2",
     nullptr, 21, false},
    {"4F2CB0E4-CC37-4F32-B891-3898FD45BCB0", "Параметры карт", "Card parameters", nullptr, 22,
     false},
    {"C42CFCCE-9F76-432E-A4AC-996B55A6E80A", "Акт сдачи-приема смарт-карт и радиометок",
     "Smart card and RFID tag handover act", nullptr, 25, false},
}};

// Decides by row number alone, so the ranges have to be revised whenever rows of kCardReports are
// inserted or moved. dispatchCall passes the answer on to the report as the option IsAct.
bool isAct(int row) {
    // Rows 8 to 14 are contiguous and row 29 stands apart at the end of the table: 14 gives true,
    // 15 gives false, 29 gives true.
    return (row >= 8 && row <= 14) || row == 29;
}

// Finds the row by a linear scan of kCardReports, leaving the comparison to core::sameText. The
// row it returns also indexes kDispatch; for example the identifier beginning 1786F785 gives row
// 8, whose class is TdmAcceptanceReport.
int rowOfGuid(const std::string& guid) {
    for (int row = 0; row < kReportRows; ++row)
        if (core::sameText(guid, kCardReports[std::size_t(row)].guid)) return row;
    // An unknown identifier gives -1, which must not be used as an index. dispatchCall accepts it
    // and answers with an untouched call.
    return -1;
}

// An option that is absent and one stored as null both read as false, so a report can ask for a
// flag its row never sets.
bool CardReportOptions::flag(const std::string& name) const {
    const core::Variant v = value(name);
    return !v.isNull() && v.toBool();
}

// The fallback replaces only a missing or null value; a stored 0 is returned as 0.
int CardReportOptions::number(const std::string& name, int fallback) const {
    const core::Variant v = value(name);
    // The 64-bit value is narrowed to int, so options read this way have to fit the int range.
    return v.isNull() ? fallback : int(v.toInt64());
}

// A missing or null option becomes an empty string, so the caller cannot tell it from a text field
// left blank.
std::string CardReportOptions::text(const std::string& name) const {
    const core::Variant v = value(name);
    return v.isNull() ? std::string() : v.toString();
}

// The one lookup behind flag, number and text. It returns by value and gives a null Variant for an
// unknown name, which is what lets those three apply their own defaults; a misspelt option name
// therefore shows up as a default, not as a failure.
core::Variant CardReportOptions::value(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? core::Variant() : it->second;
}

namespace {

using F = From;

// The online choice of a page: its item while the system is online (the group shown), else -1.
OptionSource onlineChoice(const char* control) {
    // Rows 5, 6, 23 and 25 each have their own control for this choice but feed the same option
    // name, so their reports look it up alike. The fixed value is left at its default because only
    // From::Fixed uses it.
    return {"OnlineTrnKind", control, F::OnlineItem};
}

}  // namespace

// Must stay in the same order as kCardReports: the position selects the entry, and the numbers in
// the comments are labels that nothing checks. An entry gives the class, then its options as
// option name, control and way of reading; row 0 also names a check box that switches to another
// class. The control is null for Fixed, which takes the value from the table, and for CheckOnline.
// Since onlineChoice is an ordinary function called in the initialiser, static initialisers in
// other source files must not count on this table being filled already.
const std::array<DispatchRow, kReportRows> kDispatch = {{
    /* 0 */ {"TEXLCardWalletReportDM", {}, "chkRollAround", "TEXLCardRollAroundReportDM"},
    /* 1 */
    {"TEXLCardHistoryReportDM",
     {{"OnlyCurrentState", "chkOnlyCurrentState4", F::Checked},
      {"ShowStateReason", "chbCardsHistoryShowReason", F::Checked}}},
    /* 2 */
    {"TEXLCardServiceReportDM",
     {{"ShowServiceTotal", "chbTotalSRV", F::Checked},
      {"DivideByCardGroups", "chkDivideGroupCard", F::CheckedEnabled},
      {"ShowCardOwner", "chkShowCardClient", F::Checked},
      {"ShowClientImportID", "chkShowImpID", F::Checked}}},
    /* 3 */ {"TEXLCardPriceReportDM"},
    /* 4 */
    {"TEXLCardPosReportDM",
     {{"SortOrder", "RadioGroup1", F::Item},
      {"ShowServiceTotal", "chbPOSTurnoverShowSRVTotals", F::Checked}}},
    /* 5 */
    {"TEXLCardTrnReportDM",
     {{"SortOrder", "RadioGroup2", F::Item},
      {"SplitByFixedPrice", "chkAllocateFixPrice4", F::Checked},
      {"DivideByCardGroups", "chkGroupingGroupCard4", F::CheckedEnabled},
      {"UseHolderHistory", "chkHolder_history", F::Checked},
      {"ShowPOSAddress", "chkisPOS_adress", F::Checked},
      {"ShowServiceTotals", "chbTotalSRV5", F::Checked},
      onlineChoice("rgOnlineTrnType3")}},
    /* 6 */
    {"TEXLCardOperationReportDM",
     {{"OnlyRealizedOP", "chkOnlyRealizedOP", F::Checked}, onlineChoice("rgOnlineTrnType2")}},
    /* 7 */
    {"TEXLCardBalanceReportDM",
     {{"ShowOP", "chbShowOP", F::Checked}, {"ShowOS", "chkShowOS", F::Checked}}},
    /* 8 */ {"TdmAcceptanceReport", {{"ShowLimitKind", "chkShowLimitKind1", F::Checked}}},
    /* 9 */
    {"TdmAcceptanceReport2",
     {{"ShowCardsCount", "chkCardsCount", F::Checked},
      {"ShowLimitKind", "chkShowLimitKind2", F::Checked},
      {"ShowRemainder", "chkShowRemainder", F::Checked},
      {"ShowTotalRemainder", "chkShowTotalRemainder", F::Checked},
      {"EmitentShortName", "chkShortName", F::Checked},
      {"ProxyNumber", "edProxiNum", F::Text},
      {"ProxyDate", "dtpProxiDate", F::Date},
      {"ProxyIssuedTo", "edDelivered", F::Text},
      {"ShowDetails", "chkShowDetails", F::Checked},
      {"OnlineSystem", nullptr, F::CheckOnline}}},
    /* 10 */
    {"TdmAcceptanceReport3",
     {{"CardPrice", "nedCartPrice", F::Value}, {"ShowLimitKind", "chkShowLimitKind3", F::Checked}}},
    /* 11 */
    {"TdmAcceptanceReport4",
     {{"ShowCardsCount", "chkCardsCount4", F::Checked}, {"OnlineSystem", nullptr, F::CheckOnline}}},
    /* 12 */
    {"TdmAcceptanceReport5",
     {{"ShowLimitKind", "chkShowLimitKind5", F::Checked},
      {"ClientNameInHeader", "chbPutIntoHeaderClientName", F::Checked}}},
    /* 13 */
    {"TdmAcceptanceReport6",
     {{"GoodsInvoiceNum", "edGoodsInvoiceNum", F::TrimmedText},
      {"GoodsInvoiceDate", "dtpgbGoodsInvoiceDate", F::Date},
      {"Commentary", "memCommentAct6", F::Text},
      {"ClientSignOn", nullptr, F::Fixed, core::Variant(true)},
      {"EmitentSignOn", nullptr, F::Fixed, core::Variant(true)},
      {"ClientSignPerson", "edAct6ClientName", F::Text},
      {"ClientSignPosition", "edAct6ClientPosition", F::Text},
      {"EmitentSignPerson", "edpnlAct6EmployeeName", F::Text},
      {"EmitentSignPosition", "edAct6EmitentPosition", F::Text}}},
    /* 14 */
    {"TdmAcceptanceCardReport",
     {{"WithPayment", "chkPaymenEnabled", F::Checked},
      {"SystemName", "edSystemName", F::Text},
      {"CommentText", "memComment", F::Text},
      {"LetterNumber", "edLetterNum", F::Text},
      {"LetterDate", "dtpLetterDate", F::DateText},
      {"ClientPersonName", "edClientName", F::Text},
      {"ActDate", "dtpDateOfReport", F::Date},
      {"ShowPurseLimits", "chkShowLimit", F::Checked},
      {"ShowBalance", "chkShowBalance", F::Checked},
      {"CardCostText", "edtCost", F::CostText}}},
    /* 15 */
    {"TEXLDepositReceptionCardDM",
     {{"SystemName", "edNameSistem", F::Text},
      {"CommentText", "memComm", F::Text},
      {"LetterNumber", "edNumberWarrant", F::Text},
      {"LetterDate", "dtpDateWarrant", F::DateText},
      {"ClientPersonName", "edFIOClients", F::Text},
      {"ActDate", "dtpDateAct", F::Date},
      {"ShowPurseLimits", "chkViewLimit", F::Checked},
      {"ShowBalance", "chkDepositReceptionCardsShowBalance", F::Checked}}},
    /* 16 */ {"TdmBonusOfCard"},
    /* 17 */ {"TdmCardsPurses"},
    /* 18 */
    {"TdmCardMonthTurnoverServices", {{"DetailByServices", "chbDetailServices", F::Checked}}},
    /* 19 */
    {"TdmEXLCardStatByClient",
     {{"ShowEmployees", "chbEmployee", F::Checked},
      {"HolderPrefix", nullptr, F::Fixed, core::Variant(false)}}},
    /* 20 */ {"TEXLCardServiceReport2DM"},
    /* 21 */ {"TdmEXLNoRealizeCardRest"},
    /* 22 */ {"TdmEXLCardCostReport"},
    /* 23 */
    {"TdmEXLCardOperation2Report",
     {{"TotalByCount", "chkCardOperations2TotalByCount", F::Checked},
      {"OnlyRealizedOP", "chkOnlyRealizedOP1", F::Checked},
      onlineChoice("rgOnlineTrn1")}},
    /* 24 */
    {"TdmEXLPINCardReport",
     {{"CustomTemplate", "chbSettTempl", F::Checked},
      {"RowShift", "speRowUp", F::Value},
      {"ShowFirmName", "chbShow_NameFirm", F::Checked},
      {"ShowClientName", "chbShow_NameClient", F::Checked},
      {"ShowGraphicNumber", "chbShow_GrNumb", F::Checked},
      {"ShowPIN", "chbShow_PIN", F::Checked},
      {"ShowOnlinePIN", "chbShow_PINOnline", F::Checked}}},
    /* 25 */
    {"TEXLReturnTransactionsDM",
     {{"ReturnKind", "rgTypeTransactions", F::ItemFromOne}, onlineChoice("rgOnlineTrnType4")}},
    /* 26 */
    {"TEXLCardOnlineParams",
     {{"ShowOnlyServiceLimits", "chkShowLimitOnlySrv", F::Checked},
      {"ShowCardLimits", "chkShowLimitCard", F::Checked},
      {"ShowInactiveServiceLimits", "chkShowInactiveSrv", F::Checked}}},
    /* 27 */
    {"TdmAcceptanceCardReport2",
     {{"WithPayment", "chkPaymenEnabled2", F::Checked},
      {"SystemName", "edSystemName2", F::Text},
      {"PreambleText", "memComment2", F::Text},
      {"LetterNumber", "edLetterNum2", F::Text},
      {"LetterDate", "dtpLetterDate2", F::DateText},
      {"ClientPersonName", "edClientName2", F::Text},
      {"ActDate", "dtpDateOfReport2", F::Date},
      {"ShowPurseLimits", "chkShowLimit2", F::Checked},
      {"ShowBalance", "chkShowBalance2", F::Checked},
      {"SupplierWarrantNumber", "edtSentryWarrantNumber", F::Text},
      {"SupplierWarrantDate", "dtpSentryWarrantDate", F::DateText},
      {"SupplierPersonName", "edtSentryName", F::Text},
      {"ContractNumber", "edtPactNum", F::Text},
      {"ContractDate", "dtpPactDate", F::DateText}}},
    /* 28 */
    {"TEXLCardParams",
     {{"ShowPurses", "chkEK", F::Checked},
      {"ShowServiceTime", "chkServTime", F::Checked},
      {"ShowServiceRequests", "chkServQuery", F::Checked},
      {"ShowSumLimit", "chkLimitForSumm", F::Checked},
      {"ShowDebitCountLimit", "chkLimitForDebet", F::Checked},
      {"ShowBalance", "chkBalance", F::Checked},
      {"ShowOverdraft", "chkOverdraft", F::Checked},
      {"ShowLimitType", "chkLimitType", F::Checked},
      {"ShowLimitSize", "chkLimitSize", F::Checked}}},
    /* 29 */
    {"TdmAcceptanceReportRFID",
     {{"ShowPinProtection", "chkShowPINActRFID", F::Checked},
      {"ShowRFIDRequest", "chkShowRFIDFlag", F::Checked},
      {"ShowRFIDTags", "chkShowRFIDTimeRestrict", F::Checked}}},
}};

namespace {

// The act whose signatories a row prints (the digit in its controls' names); 0 for none.
int signatoryAct(int row) {
    // Rows 8 to 12 map to acts 1 to 5, so row 10 gives 3. Row 13 gets 0 although it prints
    // signatories: its controls do not all follow the common naming (edpnlAct6EmployeeName), so
    // its kDispatch entry lists them one by one.
    if (row >= 8 && row <= 12) return row - 7;
    // Row 29 needs its own case because subtracting 7 would give 22, while its controls carry the
    // digit 7.
    return row == 29 ? 7 : 0;
}

}  // namespace

// Builds the call in a fixed sequence: class, options from the table, signatories, then IsAct. It
// reads the controls at the moment of the call, so later changes on the form do not reach the
// result.
CardReportCall dispatchCall(int row, ControlReader& controls) {
    CardReportCall call;
    // The bounds check comes before any table access or control read. For -1 from rowOfGuid, or
    // for kReportRows and above, the caller gets a default CardReportCall with no options set
    // here.
    if (row < 0 || row >= kReportRows) return call;
    const DispatchRow& d = kDispatch[std::size_t(row)];
    call.row = row;
    call.className = d.className;
    // The null test must come first, since rows without an alternative name no check box to read.
    // With chkRollAround checked, row 0 yields TEXLCardRollAroundReportDM instead of
    // TEXLCardWalletReportDM; the options of the row would be the same for either class.
    if (d.alternativeWhen && controls.read(d.alternativeWhen, From::Checked).toBool())
        call.className = d.alternativeClass;
    // Fixed options bypass the reader because they have no control. CheckOnline also has a null
    // control but does go through read, so a ControlReader has to handle a null name for that
    // kind.
    for (const OptionSource& o : d.options)
        call.options.set(o.option,
                         o.from == From::Fixed ? o.fixed : controls.read(o.control, o.from));
    // Act 0 skips the block, so for rows such as 14 the signatory options stay unset and flag
    // reads ClientSignOn as false.
    if (const int act = signatoryAct(row)) {
        const std::string n = std::to_string(act);
        // The joined name is a temporary that dies at the end of this statement, so the reader
        // must not keep the pointer. For row 8 the name is chbAct1Sign.
        const bool on = controls.read(("chbAct" + n + "Sign").c_str(), From::Checked).toBool();
        // One check box drives both sides: the client's and the emitent's signatures are switched
        // on or off together.
        call.options.set("ClientSignOn", core::Variant(on));
        call.options.set("EmitentSignOn", core::Variant(on));
        // The first of each pair completes the control name, the second is the option it fills.
        // The two differ: the control part ending in Name goes to the option ending in Person.
        const std::pair<const char*, const char*> edits[] = {
            {"ClientName", "ClientSignPerson"},
            {"ClientPosition", "ClientSignPosition"},
            {"EmitentName", "EmitentSignPerson"},
            {"EmitentPosition", "EmitentSignPosition"}};
        // The texts are read even when the signatures are off, so a report has to check the SignOn
        // options before using them. For row 29 the first pair reads edAct7ClientName into
        // ClientSignPerson.
        for (auto [edit, option] : edits)
            call.options.set(option, controls.read(("edAct" + n + edit).c_str(), From::Text));
    }
    // Set for every valid row, including those with an empty option list such as 16 or 22.
    call.options.set("IsAct", core::Variant(isAct(row)));
    return call;
}

}  // namespace plasticstats
