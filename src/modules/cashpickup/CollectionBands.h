#pragma once

// The three collection-time bands of the terminal window: how long ago a terminal was last
// collected, judged against three limits in hours, each band with its colour and its list
// condition. One time source, the server's: every band counts back from the time it is given.

#include "core/DateTime.h"
#include "core/Variant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cashpickup {

// The limits in hours: band 1 less than `first` ago, band 2 from `secondFrom` to `secondTo`
// ago, band 3 more than `third` ago. A valid set has first <= secondFrom <= secondTo <= third.
struct Limits {
    int first = 12;
    int secondFrom = 12;
    int secondTo = 24;
    int third = 24;
};

// What the limits dialog's check found: the first rule broken, in the dialog's order.
enum class LimitFault {
    None,
    SecondInterval,
    SecondBeginsBeforeFirstEnds,
    ThirdBeginsBeforeSecondEnds
};

// Checks the limits in order; a broken rule 2 sets secondFrom to first, a broken rule 3 sets
// third to secondTo (the corrections the dialog shows), and the check stops at the first fault.
LimitFault checkLimits(Limits& limits);

// The band of a last collection at `now`: 1, 2, 3, or 0 when the limits leave a gap there. A
// terminal never collected is older than every limit: band 3.
int bandOf(const std::optional<core::DateTime>& lastCollection, core::DateTime now,
           const Limits& limits);

// `hours` before `time`, to the millisecond.
core::DateTime hoursBefore(core::DateTime time, std::int64_t hours);

// "DD.MM.YYYY hh:mm:ss", or "Не ограничено" for the open ends 1899-12-31 00:00 and 3000-01-01
// 00:00.
std::string limitText(core::DateTime value);

// The choices of the collection-time filter, in the order of its items.
enum class CollectionChoice { UserDefined = 0, Band1 = 1, Band2 = 2, Band3 = 3, All = 4 };

// The user-defined filter: a period (its begin and end), or an interval of times of day taken
// as durations back from now (from `from` ago to `to` ago).
struct UserFilter {
    int page = 0;  // 0 period, 1 interval; any other page builds no condition
    core::DateTime begin, end;
    core::DateTime from, to;  // times of day
};

using Binds = std::vector<std::pair<std::string, core::Variant>>;

// The condition over V.DATE_LAST_INCAS of a choice at `now`, its bounds bound as date-times;
// empty for "all" (and for a user-defined filter of an unknown page).
std::string collectionCondition(CollectionChoice choice, core::DateTime now, const Limits& limits,
                                const UserFilter& user, Binds& binds);

// Windows colour values (0x00BBGGRR) as the settings keep them.
struct Colours {
    std::uint32_t band1 = 14940639;  // light green
    std::uint32_t band2 = 14221054;  // light yellow
    std::uint32_t band3 = 16777215;  // white
};
inline constexpr Colours kDefaultColours{};

}  // namespace cashpickup
