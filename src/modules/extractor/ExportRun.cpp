/*
 * Turns a kind's row number into the names of its output files and into the session lists its
 * selectors must fill, then writes the chosen items to those lists. Names are built from the
 * period, the caption or the branch; folders play no part here. Lookup and filling are separate
 * steps: listsOf and shiftListOf return fixed descriptions, and a description's variable and key
 * mode are what the fill functions take, along with the items. Each fill clears its list first and
 * then inserts row by row through the package's procedures, so filling again replaces the earlier
 * choice. The only state kept here is the constant tables.
 */
#include "ExportRun.h"

#include "Catalogue.h"

#include "db/Package.h"

#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

#include <cstdio>
#include <map>

namespace extractor {

namespace {

// Fourteen digits from year down to second, so names that differ only in the stamp sort by time: 5
// March 2024, 07:08:09 gives 20240305070809. Minutes are "nn", since "mm" is the month.
std::string stamp(core::DateTime moment) {
    return core::FormatDateTime("yyyymmddhhnnss", moment, core::FormatSettings::ruRU());
}

// MM and YY of the period's end: the month padded to two digits, the year's third and fourth
// digits.
std::string monthYear(core::DateTime end) {
    char text[16];
    // March 2005 gives "0305"; without the padding it would be "35", and names would vary in
    // length.
    std::snprintf(text, sizeof text, "%02d%02d", end.month(), end.year() % 100);
    return text;
}

// A caption is text a person may change (a report's name in the language package): it becomes
// part of a file name only cleaned, so it names no other folder.
std::string captionPart(const std::string& caption) {
    return core::ReplaceInvalidPathChars(caption, false);
}

using Option = std::function<std::int64_t(const char*)>;

}  // namespace

// Names carry no folder, and a kind without a second file leaves `detail` empty. A row that has no
// case gets two empty names, so a new kind needs a case here before it has a name of its own.
ExportFileNames exportFileNames(const FileNameInputs& in) {
    const std::string span = stamp(in.begin) + "_" + stamp(in.end);
    // Holds only the numeric names. Even a full 64-bit branch number with both day numbers and the
    // extension fits; names with a caption, whose length is not bounded here, are built as strings
    // instead.
    char text[64];
    switch (in.row) {
        case kTurnoverByClient:
            return {"exp_" + (in.endDateOnly ? stamp(in.end) : span) + ".dbf", {}};
        case kTurnoverByClient2:
            return {"exp_" + captionPart(in.caption) + "_" + span + ".dbf", {}};
        case kTurnoverByCard:
            return {"exp_" + captionPart(in.caption) + "_" +
                        (in.endDateOnly ? stamp(in.end) : span) + ".dbf",
                    {}};
        case kServiceCardByPos:
            return {"exp_trn_cards_on_poses_" + span + ".dbf", {}};
        case kTurnoverByCategory:
            // The precision in "%.3d" pads with zeros, which gives eight digits: 1 to 31 January
            // 2024 becomes 00103124.dbf. The year is that of the period's end, so 15 December 2023
            // to 15 January 2024 gives 34901524.dbf, with the first day number above the second.
            std::snprintf(text, sizeof text, "%.3d%.3d%.2d.dbf", in.begin.dayOfYear(),
                          in.end.dayOfYear(), in.end.year() % 100);
            return {text, {}};
        case kCardsExport:
            return {"exp_cards_" + stamp(in.now) + ".dbf", {}};
        case kServiceCardByPos2:
            return {"exp_card_trn_" + span + ".dbf", {}};
        case kServiceBetweenFilials:
            // Branch numbers from 100 up form the whole name, without prefix or period: 150 gives
            // 150.dbf whatever the dates are.
            if (in.branch >= 100) {
                std::snprintf(text, sizeof text, "%lld.dbf", static_cast<long long>(in.branch));
                return {text, {}};
            }
            // Here the branch takes two digits and the day numbers three each: branch 7 for 1 to
            // 31 January ends in 07001031.dbf. The cast matches "%lld" on platforms where
            // std::int64_t is a plain long.
            std::snprintf(text, sizeof text, "%.2lld%.3d%.3d.dbf",
                          static_cast<long long>(in.branch), in.begin.dayOfYear(),
                          in.end.dayOfYear());
            return {std::string("exp_inter_branch_servicing_operations_") + text, {}};
        case kServiceCardByPos3:
            return {"exp_trn_cards_on_poses_3_" + span + ".dbf", {}};
        case kTurnoverRemainder:
            return {"exp_turnover_balance_" +
                        core::FormatDateTime("ddmmyy", in.end, core::FormatSettings::ruRU()) +
                        ".dbf",
                    {}};
        case kServiceCardByPos4:
            return {"exp_trn_cards_on_poses_4_" + span + ".dbf", {}};
        case kPursesCards:
            // Built from the balance date alone; the period does not enter this name, and the
            // underscore is doubled.
            return {"exp_purses_cards__" + stamp(in.balanceDate) + ".dbf", {}};
        case kSaleBook:
            return {"I" + monthYear(in.end) + ".dbf", "AI" + monthYear(in.end) + ".dbf"};
        case kServiceOtherIssuers:
            return {"exp_trn_others_emitent_on_our_poses_" + span + ".dbf", {}};
        case kRechargeCards:
            return {"exp_recharge_purses_" + span + ".dbf", {}};
        case kPriceBalanceByClient:
            return {"exp_clnt_price_" + span + ".dbf", {}};
        case kServiceCardByPos5:
            return {};
        case kSaleBookService:
            return {"I" + monthYear(in.end) + "_S.dbf", "I" + monthYear(in.end) + "_SDet.dbf"};
        case kServiceDecode:
            return {"kontr_" + monthYear(in.end) + ".dbf",
                    "rashodtk_" + monthYear(in.end) + ".dbf"};
        default:
            return {};
    }
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Only descriptions are returned: a `when` condition is not evaluated here, nor does
// fillTempIdList know of it, so the caller has to test it.
const std::vector<ListFill>& listsOf(int row) {
    // Conditions read a choice's index from the options. For kServiceCardByPos2 the client and
    // card lists exclude each other: index 0 of rgCardSrvOnPosExportDataType selects clients, 1
    // selects cards, and any other value neither. Lists without a condition depend on no option.
    static const std::map<int, std::vector<ListFill>> lists = {
        {kTurnoverByClient,
         {{"C$_REP_EXPORT_DATA_TURN_CL", "edpnlClientSelect", KeyMode::Clients},
          {"C$_REP_EXPORT_DATA_TURN_SRV", "edpnlService", KeyMode::Ids},
          {"C$_REP_EXPORT_DATA_TURN_POS", "edpnlPOS", KeyMode::Pos}}},
        {kTurnoverByClient2,
         {{"C$_REP_EXPORT_DATA_TURN_CL2", "edpnlClientSelect2", KeyMode::Clients},
          {"C$_REP_EXPORT_DATA_TURN_SRV2", "edpnlService2", KeyMode::Ids},
          {"C$_REP_EXPORT_DATA_TURN_POS2", "edpnlPOS2", KeyMode::Pos}}},
        {kTurnoverByCard,
         {{"C$_REP_EXPORT_DATA_TURN_CL3", "edpnlClientSelect3", KeyMode::Clients},
          {"C$_REP_EXPORT_DATA_TURN_SRV3", "edpnlService3", KeyMode::Ids},
          {"C$_REP_EXPORT_DATA_TURN_POS3", "edpnlPOS3", KeyMode::Pos}}},
        {kServiceCardByPos,
         {{"C$_REP_EXPORT_DATA_TURN_SRV4", "edpnlService4", KeyMode::Ids},
          {"C$_REP_EXPORT_DATA_TURN_POS4", "edpnlPOS4", KeyMode::Pos}}},
        {kCardsExport,
         {{"C$_REP_EXPORT_DATA_CLIENTS", "edpnlExportCardsClientList", KeyMode::Clients,
           [](const Option& o) { return o("rgExportCardsClientList") == 0; }}}},
        {kServiceCardByPos2,
         {{"C$_REP_EXPORT_DATA_TURN_CL5", "edpnlCardSrvOnPosClientList", KeyMode::Clients,
           [](const Option& o) { return o("rgCardSrvOnPosExportDataType") == 0; }},
          {"C$_REP_EXPORT_DATA_TURN_CRD5", "edpnlCardSrvOnPosCardList", KeyMode::Cards,
           [](const Option& o) { return o("rgCardSrvOnPosExportDataType") == 1; }},
          {"C$_REP_EXPORT_DATA_TURN_SCH5", "edpnlCardSrvOnPosTrnSchemeList", KeyMode::Ids},
          {"C$_REP_EXPORT_DATA_TURN_SRV5", "edpnlCardSrvOnPosServiceList", KeyMode::Ids},
          {"C$_REP_EXPORT_DATA_TURN_POS5", "edpnlCardSrvOnPosPosList", KeyMode::Pos}}},
        {kServiceCardByPos3,
         {{"C$_REP_EXPORT_DATA_TURN_SRV6", "edpnlService5", KeyMode::Ids},
          {"C$_REP_EXPORT_DATA_TURN_POS6", "edpnlPOS5", KeyMode::Pos},
          {"C$_REP_EXPORT_DATA_TURN_CL6", "edpnlClientSelect5", KeyMode::Clients}}},
        {kTurnoverRemainder,
         {{"C$_REP_EXPORT_DATA_TURN_CL7", "edpnlClientSelect6", KeyMode::Clients}}},
        {kServiceCardByPos4,
         {{"C$_REP_EXPORT_DATA_TURN_CL8", "edpnlClientSelect7", KeyMode::Clients}}},
        {kServiceOtherIssuers,
         {{"C$_REP_EXPORT_SERV_EM_SRV6", "edpnlService6", KeyMode::Ids},
          {"C$_REP_EXPORT_SERV_EM_EL", "edpEmitentSelect", KeyMode::Issuers}}},
        {kRechargeCards, {{"C$_REP_EXPORT_RECHARGE_SRV", "edpnlService7", KeyMode::Ids}}},
        {kPriceBalanceByClient,
         {{"C$_REP_EXPORT_DATA_TURN_CL10", "edpnlClientSelect10", KeyMode::Clients},
          {"C$_REP_EXPORT_DATA_TURN_SRV10", "edpnlService10", KeyMode::Ids}}},
        {kServiceCardByPos5,
         {{"C$_REP_EXPORT_DATA_TURN_CL9", "edpClientList16", KeyMode::Clients},
          {"C$_REP_EXPORT_DATA_TURN_SRV9", "edpServiceList16", KeyMode::Ids}}},
        {kServiceDecode, {{"C$_DECODE_SALEBOOK_EXPORT", "edpanPosGr", KeyMode::Ids}}},
    };
    // Rows without lists share this empty vector, so a caller can loop over the result without a
    // check, and the returned reference never points to a temporary.
    static const std::vector<ListFill> none;
    const auto it = lists.find(row);
    return it == lists.end() ? none : it->second;
}

// The pointers refer to static objects: callers do not free them, and must test for null before
// use. The check box is only named here; reading it is left to the caller.
const ShiftFill* shiftListOf(int row) {
    static const ShiftFill shifts4{"c$_rep_export_data_turn_shft4", "edpSmen", "chUseSmen"};
    static const ShiftFill shifts6{"c$_rep_export_data_turn_shft6", "edpSmen3", "chUseSmen3"};
    if (row == kServiceCardByPos) return &shifts4;
    if (row == kServiceCardByPos3) return &shifts6;
    return nullptr;
}

// One type value serves the clear and every insert, so both address the same list. Items are sent
// as they come: a repeated item is inserted again, since duplicates are not filtered here.
void fillTempIdList(db::Package& temporaryTables, const core::TDBItemList& items, bool all,
                    KeyMode mode, const char* variable) {
    // The list's type is the package's value, read each time, never a literal of ours.
    const core::Variant type = temporaryTables.variable(variable);
    temporaryTables.execProc("CLEAR_X$TEMP_SECONDARY_ID", {type});
    // This return must stay after the clear; before it, rows of an earlier choice would remain
    // when everything is selected. The items are then ignored, even if some are passed.
    if (all) return;
    for (const auto& item : items.items()) {
        const core::TDBItem::Key& k = item->key();
        // A key shorter than the mode expects yields an empty value instead of a read past its
        // end.
        auto at = [&](std::size_t i) { return i < k.size() ? k[i] : core::Variant(); };
        // Modes with a single key element leave `secondary` at 0, so the insert always receives a
        // number as its third argument.
        core::Variant id, secondary(std::int64_t(0));
        // There is no default: a new KeyMode needs its own case, or its rows would go out with an
        // empty id and a secondary of 0.
        switch (mode) {
            case KeyMode::Ids:
            case KeyMode::Issuers:
                id = at(0);
                break;
            case KeyMode::Clients:
                id = at(0);
                secondary = at(1);
                break;
            case KeyMode::Pos:
                id = at(0);
                // Element 1 is skipped: a key of 5, 9, 301 is inserted as id 5 with secondary 301.
                secondary = at(2);
                break;
            case KeyMode::Cards:
                id = at(1);
                break;
        }
        // A card's graphic number goes as the text it is: as a number it would lose leading
        // zeros and digits past the 18th.
        temporaryTables.execProc(
            "INS_X$TEMP_SECONDARY_ID",
            {type,
             mode == KeyMode::Cards ? core::Variant(id.toString()) : core::Variant(id.toInt64()),
             secondary.toInt64()});
    }
}

// Works in the same order as fillTempIdList, but on a different pair of procedures whose rows hold
// one value besides the type. The key element is passed on unconverted, because a GUID is not a
// number.
void fillShiftList(db::Package& temporaryTables, const core::TDBItemList& items, bool all,
                   const char* variable) {
    const core::Variant type = temporaryTables.variable(variable);
    temporaryTables.execProc("CLEAR_X$TEMP_ID2", {type});
    if (all) return;
    // Element 3 exists only in keys of four or more elements. An item with a shorter key is left
    // out entirely, whereas fillTempIdList would insert it with an empty value.
    for (const auto& item : items.items())
        if (item->key().size() > 3)
            temporaryTables.execProc("INS_X$TEMP_ID2", {type, item->key()[3]});
}

}  // namespace extractor
