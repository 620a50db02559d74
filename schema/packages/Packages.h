#pragma once

#include <string_view>

namespace db {
class CallContext;
class RoutineRegistry;
}  // namespace db

namespace schema::packages {

// One function per package file; each registers the package's routines and variables.
void registerParamPack(db::RoutineRegistry& registry);
void registerParamPackReports(db::RoutineRegistry& registry);
void registerParamPackSettings(db::RoutineRegistry& registry);
void registerMenuPack(db::RoutineRegistry& registry);
void registerEmployePack(db::RoutineRegistry& registry);
void registerLangPack(db::RoutineRegistry& registry);
void registerTempSelectPack(db::RoutineRegistry& registry);
void registerTemporaryTablesPack(db::RoutineRegistry& registry);
void registerStandalone(db::RoutineRegistry& registry);
void registerReportPack(db::RoutineRegistry& registry);
void registerStatPack(db::RoutineRegistry& registry);
void registerCardEmployePack(db::RoutineRegistry& registry);
void registerCardOperatorPack(db::RoutineRegistry& registry);
void registerZolvRfidRep(db::RoutineRegistry& registry);
void registerGrantsmgrPck(db::RoutineRegistry& registry);
void registerCardsPack(db::RoutineRegistry& registry);
void registerCardGroupPack(db::RoutineRegistry& registry);
void registerCardBalancePack(db::RoutineRegistry& registry);
void registerBglPack(db::RoutineRegistry& registry);
void registerBglPackSalebook(db::RoutineRegistry& registry);

// The RESULT of a rounding function: parameter `value` rounded to `digits` decimals (null: 0),
// halves away from zero on the amount as written; null stays null.
void resultRounded(db::CallContext& call, std::string_view value, std::string_view digits);
void registerEmitentBalancePack(db::RoutineRegistry& registry);
void registerEmitentGroupPack(db::RoutineRegistry& registry);
void registerBalancePack(db::RoutineRegistry& registry);
void registerBalancePackTurnover(db::RoutineRegistry& registry);
void registerBalancePackServices(db::RoutineRegistry& registry);
void registerBalancePackSettlements(db::RoutineRegistry& registry);
void registerBalancePackPurses(db::RoutineRegistry& registry);
void registerBalancePackReceivables(db::RoutineRegistry& registry);
void registerClientGroupPack(db::RoutineRegistry& registry);
void registerExtractorPack(db::RoutineRegistry& registry);
void registerZolvSalebookExportPack(db::RoutineRegistry& registry);
void registerJrwPack(db::RoutineRegistry& registry);
void registerDOcArchivesTrnPack(db::RoutineRegistry& registry);
// The client reports window's routines in BALANCEPACK, PARAM_PACK and CARD_BALANCE_PACK.
void registerClientbookRoutines(db::RoutineRegistry& registry);
// Its report routines of client lists (cards, requisites, activity, groups, card counts).
void registerClientbookListRoutines(db::RoutineRegistry& registry);
void registerClientbookPurseRoutines(db::RoutineRegistry& registry);
// Its account and notice report routines.
void registerClientbookAccountRoutines(db::RoutineRegistry& registry);
void registerClientbookNoticeRoutines(db::RoutineRegistry& registry);
// Its record list routines (postponed account operations, transaction counts, payment documents).
void registerClientbookRecordRoutines(db::RoutineRegistry& registry);
// Its act routines (the act of selling's lines).
void registerClientbookActRoutines(db::RoutineRegistry& registry);
// Its routines of fixed service columns (prices by day and in total, account turnover).
void registerClientbookPriceRoutines(db::RoutineRegistry& registry);
// Its service turnover and fixed-price top-up routines.
void registerClientbookTurnoverRoutines(db::RoutineRegistry& registry);
// Its turnover by services, fixed-price activities and goods release form routines.
void registerClientbookActivityRoutines(db::RoutineRegistry& registry);
void registerClientbookOnlineRoutines(db::RoutineRegistry& registry);
// Its turnovers by fixed-price contract and by card limit.
void registerClientbookLimitRoutines(db::RoutineRegistry& registry);
// Its card turnover routines.
void registerClientbookCardTurnover(db::RoutineRegistry& registry);
void registerPosGroupPack(db::RoutineRegistry& registry);
void registerPosBalancePack(db::RoutineRegistry& registry);
void registerOcAgentPack(db::RoutineRegistry& registry);
void registerZqkLoadPack(db::RoutineRegistry& registry);
void registerChangePack(db::RoutineRegistry& registry);
void registerVatInvoiceRun(db::RoutineRegistry& registry);
// The prepayment accounts window's routines, its client locks among them.
void registerPckZolvPblMain(db::RoutineRegistry& registry);
void registerPckZolvPblAccounts(db::RoutineRegistry& registry);  // called by the one above
void registerPckZolvPblServices(db::RoutineRegistry& registry);  // called by the one above
void registerPckZolvPblDocuments(db::RoutineRegistry& registry);  // called by the one above
// The package whose routines the four registrations above share.
inline constexpr const char* kPblMainPackage = "PCK_ZOLV_PBL_MAIN";
void registerRebateplansPack(db::RoutineRegistry& registry);
// Its turnover cursors of the tariff balance reports.
void registerRebateplansTurnover(db::RoutineRegistry& registry);
void registerOcPlistPack(db::RoutineRegistry& registry);
void registerPckZolvSmcTariff(db::RoutineRegistry& registry);
void registerChildoffersPack(db::RoutineRegistry& registry);
void registerZolvCategory(db::RoutineRegistry& registry);

}  // namespace schema::packages
