#pragma once

namespace db {
class RoutineRegistry;
}

namespace schema::packages {

// One function per package file; each registers the package's routines and variables.
void registerParamPack(db::RoutineRegistry& registry);
void registerParamPackReports(db::RoutineRegistry& registry);
void registerMenuPack(db::RoutineRegistry& registry);
void registerEmployePack(db::RoutineRegistry& registry);
void registerLangPack(db::RoutineRegistry& registry);
void registerTempSelectPack(db::RoutineRegistry& registry);
void registerTemporaryTablesPack(db::RoutineRegistry& registry);
void registerStandalone(db::RoutineRegistry& registry);
void registerReportPack(db::RoutineRegistry& registry);
void registerStatPack(db::RoutineRegistry& registry);
void registerCardEmployePack(db::RoutineRegistry& registry);
void registerGrantsmgrPck(db::RoutineRegistry& registry);
void registerCardsPack(db::RoutineRegistry& registry);
void registerCardGroupPack(db::RoutineRegistry& registry);
void registerCardBalancePack(db::RoutineRegistry& registry);
void registerBglPack(db::RoutineRegistry& registry);
void registerEmitentBalancePack(db::RoutineRegistry& registry);
void registerEmitentGroupPack(db::RoutineRegistry& registry);
void registerBalancePack(db::RoutineRegistry& registry);
void registerBalancePackTurnover(db::RoutineRegistry& registry);
void registerClientGroupPack(db::RoutineRegistry& registry);
// The client reports window's routines in BALANCEPACK, PARAM_PACK and CARD_BALANCE_PACK.
void registerClientbookRoutines(db::RoutineRegistry& registry);

}  // namespace schema::packages
