#pragma once

// The caption groups each card report sets on top of the base's (bit n: group n; bit 8 also
// switches on the group captions of other groups): one table, so a test can check that every
// caption they give has its text.

#include <array>
#include <cstdint>

namespace plasticstats {

// Card, point of sale, bit 8, report totals, totals, counts and prices, and balances for the two
// operation reports; the returns without balances.
inline constexpr std::uint32_t kOperationResGroups = 0x1F18;
inline constexpr std::uint32_t kReturnResGroups = 0x0F18;
// Balances: general, card, balances; purses: card, balances; months: card, point of sale,
// totals, balances, months; statistics: general, card, balances.
inline constexpr std::uint32_t kBalanceResGroups = 0x1012;
inline constexpr std::uint32_t kPursesResGroups = 0x1008;
inline constexpr std::uint32_t kMonthsResGroups = 0x9408;
inline constexpr std::uint32_t kStatResGroups = 0x100A;
// The turnover by service: client, card, services, report totals, totals, counts and prices.
inline constexpr std::uint32_t kServiceResGroups = 0xF8C;
// The transactions: card, point of sale, bit 8, report totals, totals, counts and prices.
inline constexpr std::uint32_t kTrnResGroups = 0x0F18;
// The turnovers (report totals, totals, counts and prices; services; balances; card; point of
// sale; bit 8).
inline constexpr std::uint32_t kPosResGroups = 0x0E00, kServicesResGroup = 0x80;
inline constexpr std::uint32_t kPriceResGroups = 0x0E00;
inline constexpr std::uint32_t kService2ResGroups = 0x1A00;
inline constexpr std::uint32_t kBonusResGroups = 0x1418;
inline constexpr std::uint32_t kCostResGroups = 0x1F88;
// The wallets: general, card, point of sale and balances; the small form balances alone.
inline constexpr std::uint32_t kRollAroundResGroups = 0x101A;
inline constexpr std::uint32_t kWalletResGroups = 0x1000;

// The acts: card and balances (acts 1, 3, 5); with report totals, VAT and online checks (act 2);
// with online checks (act 4); general, card, totals, balances, VAT (act 6); general, card,
// services, balances (transfer acts 14, 15; act 27 with online checks).
inline constexpr std::uint32_t kActResGroups = 0x1008;
inline constexpr std::uint32_t kAct2ResGroups = 0x103208;
inline constexpr std::uint32_t kAct4ResGroups = 0x101008;
inline constexpr std::uint32_t kAct6ResGroups = 0x340A;
inline constexpr std::uint32_t kTransferResGroups = 0x108A;
inline constexpr std::uint32_t kTransfer2ResGroups = 0x10108A;
// The act of cards and RFID tags: general, card, balances.
inline constexpr std::uint32_t kActRfidResGroups = 0x100A;
// The card parameters: client, card, counts and prices, balances, online checks.
inline constexpr std::uint32_t kParamResGroups = 0x10180C;

inline constexpr std::array kCardCaptionGroups = {
    kOperationResGroups, kReturnResGroups,     kBalanceResGroups,
    kPursesResGroups,    kMonthsResGroups,     kStatResGroups,
    kServiceResGroups,   kTrnResGroups,        kPosResGroups | kServicesResGroup,
    kPriceResGroups,     kService2ResGroups,   kBonusResGroups,
    kCostResGroups,      kRollAroundResGroups, kWalletResGroups,
    kActResGroups,       kAct2ResGroups,       kAct4ResGroups,
    kAct6ResGroups,      kTransferResGroups,   kTransfer2ResGroups,
    kParamResGroups,     kActRfidResGroups};

}  // namespace plasticstats
