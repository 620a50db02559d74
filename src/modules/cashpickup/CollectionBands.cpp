/*
 * Sorts terminals by the age of their last collection and builds the matching list condition.
 * bandOf and collectionCondition take their bounds from hoursBefore, so a row's band and the
 * filter agree as long as both get the same limits and time and keep the same comparisons. Times
 * are compared as whole milliseconds, because fractions of a day in a double are inexact.
 */
#include "CollectionBands.h"
#include "CashpickupTexts.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

#include <cmath>

namespace cashpickup {

namespace {

constexpr double kMsPerDay = 86400000.0;

std::int64_t msOf(core::DateTime t) {
    return std::llround(t.serial() * kMsPerDay);
}

}  // namespace

LimitFault checkLimits(Limits& l) {
    if (l.secondTo < l.secondFrom) return LimitFault::SecondInterval;
    // A correction can break an earlier rule, so check again after it: first 30 with a second
    // interval of 12 to 24 sets secondFrom to 30, now above secondTo.
    if (l.secondFrom < l.first) {
        l.secondFrom = l.first;
        return LimitFault::SecondBeginsBeforeFirstEnds;
    }
    if (l.third < l.secondTo) {
        l.third = l.secondTo;
        return LimitFault::ThirdBeginsBeforeSecondEnds;
    }
    return LimitFault::None;
}

core::DateTime hoursBefore(core::DateTime time, std::int64_t hours) {
    return core::DateTime(double(msOf(time) - hours * 3600000) / kMsPerDay);
}

int bandOf(const std::optional<core::DateTime>& last, core::DateTime now, const Limits& l) {
    if (!last) return 3;
    const std::int64_t d = msOf(*last);
    auto before = [&](int hours) { return msOf(hoursBefore(now, hours)); };
    // With the default limits, exactly 12 hours ago is band 1, exactly 24 is band 2 and anything
    // older is band 3. With third at 30, a collection 26 hours ago gives 0.
    if (d >= before(l.first)) return 1;
    if (d >= before(l.secondTo) && d < before(l.secondFrom)) return 2;
    if (d < before(l.third)) return 3;
    return 0;
}

std::string limitText(core::DateTime value) {
    const std::int64_t ms = msOf(value);
    if (ms == msOf(core::DateTime(1.0)) || ms == msOf(core::DateTime::fromDate(3000, 1, 1)))
        return textbank::text(texts::rstrUnlimited);
    return core::FormatDateTime("dd.mm.yyyy hh:nn:ss", value, core::FormatSettings::ruRU());
}

std::string collectionCondition(CollectionChoice choice, core::DateTime now, const Limits& l,
                                const UserFilter& user, Binds& binds) {
    auto range = [&binds](core::DateTime from, core::DateTime to) {
        binds.emplace_back("INKAS_FROM", core::Variant(from));
        binds.emplace_back("INKAS_TO", core::Variant(to));
        return std::string("V.DATE_LAST_INCAS >= :INKAS_FROM AND V.DATE_LAST_INCAS < :INKAS_TO");
    };
    auto sinceMidnight = [](core::DateTime t) { return t.serial() - t.datePart().serial(); };
    switch (choice) {
        case CollectionChoice::UserDefined:
            if (user.page == 0) return range(user.begin, user.end);
            // At 15:00, from 12:00 to 02:00 means 03:00 up to 13:00 today; the longer duration
            // must be `from`, or nothing matches.
            if (user.page == 1)
                return range(core::DateTime(now.serial() - sinceMidnight(user.from)),
                             core::DateTime(now.serial() - sinceMidnight(user.to)));
            return {};
        case CollectionChoice::Band1:
            binds.emplace_back("INKAS_FROM", core::Variant(hoursBefore(now, l.first)));
            return "V.DATE_LAST_INCAS >= :INKAS_FROM";
        case CollectionChoice::Band2:
            return range(hoursBefore(now, l.secondTo), hoursBefore(now, l.secondFrom));
        case CollectionChoice::Band3:
            // A terminal never collected is overdue too, as its colour says.
            binds.emplace_back("INKAS_TO", core::Variant(hoursBefore(now, l.third)));
            return "(V.DATE_LAST_INCAS < :INKAS_TO OR V.DATE_LAST_INCAS IS NULL)";
        case CollectionChoice::All:
            return {};
    }
    return {};
}

}  // namespace cashpickup
