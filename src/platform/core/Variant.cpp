#include "core/Variant.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <cmath>

namespace core {
namespace {

// Built once, on first use, and returned by reference: dateText compares addresses, so a copy of
// this profile would not count as invariant.
const FormatSettings& invariant() {
    static const FormatSettings fs = [] {
        FormatSettings f = FormatSettings::enUS();
        f.name = "invariant";
        f.thousandSeparator = "";
        return f;
    }();
    return fs;
}

// The date part as dd.mm.yyyy-like text from the profile's separator and short format order.
std::string dateText(DateTime d, const FormatSettings& fs) {
    // With "." and ":" and a day-first format, 5 March 2024 14:07:09 becomes "05.03.2024
    // 14:07:09"; month first with "/" it becomes "3/5/2024 14:07:09", without padding of month and
    // day.
    const CalendarDate c = d.date();
    const TimeOfDay t = d.time();
    char buf[64];
    std::string out;
    if (&fs == &invariant()) {
        return d.toIso();
    }
    // Just the order of the first "d" and the first "m" counts; the rest of the format is ignored.
    const bool dayFirst = fs.shortDateFormat.find('d') < fs.shortDateFormat.find('m');
    if (dayFirst)
        std::snprintf(buf, sizeof buf, "%02d%s%02d%s%04d", c.day, fs.dateSeparator.c_str(), c.month,
                      fs.dateSeparator.c_str(), c.year);
    else
        std::snprintf(buf, sizeof buf, "%d%s%d%s%04d", c.month, fs.dateSeparator.c_str(), c.day,
                      fs.dateSeparator.c_str(), c.year);
    out = buf;
    // Midnight is written as a bare date. Milliseconds alone bring the time part out, though they
    // are not printed themselves.
    if (t.hour || t.minute || t.second || t.msec) {
        std::snprintf(buf, sizeof buf, " %d%s%02d%s%02d", t.hour, fs.timeSeparator.c_str(),
                      t.minute, fs.timeSeparator.c_str(), t.second);
        out += buf;
    }
    return out;
}

// ISO text is accepted under any profile; the profile's own separators are tried after it.
std::optional<DateTime> parseDate(const std::string& text, const FormatSettings& fs) {
    if (auto iso = DateTime::fromIso(text)) return iso;
    int a = 0, b = 0, y = 0, h = 0, n = 0, s = 0;
    const std::string sep = fs.dateSeparator, ts = fs.timeSeparator;
    const std::string pattern = "%d" + sep + "%d" + sep + "%d %d" + ts + "%d" + ts + "%d";
    const int got = std::sscanf(text.c_str(), pattern.c_str(), &a, &b, &y, &h, &n, &s);
    // sscanf returns how many numbers it read. Three make a date, and missing time parts stay 0:
    // "5.3.24 14:30" gives five numbers and 0 seconds.
    if (got < 3) return std::nullopt;
    // With a window of 50, year 24 becomes 2024 and 75 becomes 1975; years from 100 up stay as
    // typed.
    if (y < 100) y += y < fs.twoDigitYearCenturyWindow ? 2000 : 1900;
    const bool dayFirst = fs.shortDateFormat.find('d') < fs.shortDateFormat.find('m');
    return DateTime::tryFromDateTime(y, dayFirst ? b : a, dayFirst ? a : b, h, n, s);
}

}  // namespace

bool Variant::isNumeric() const {
    const auto t = type();
    return t == VariantType::Integer || t == VariantType::Float || t == VariantType::Currency;
}

const char* Variant::typeName(VariantType type) {
    switch (type) {
        case VariantType::Null: return "Null";
        case VariantType::Boolean: return "Boolean";
        case VariantType::Integer: return "Integer";
        case VariantType::Float: return "Double";
        case VariantType::Currency: return "Currency";
        case VariantType::Text: return "String";
        case VariantType::DateTime: return "Date";
        case VariantType::Bytes: return "Bytes";
    }
    return "Unknown";
}

// Declared noreturn, which is why the conversions can end with this call instead of a return.
void Variant::failConversion(VariantType target) const {
    throw Error(ErrorCategory::Input, std::string("Could not convert variant of type (") +
                                          typeName(type()) + ") into type (" + typeName(target) +
                                          ")");
}

bool Variant::toBool() const {
    switch (type()) {
        case VariantType::Boolean: return *get<bool>();
        case VariantType::Integer: return *get<std::int64_t>() != 0;
        case VariantType::Float: return *get<double>() != 0.0;
        case VariantType::Currency: return get<Currency>()->scaled() != 0;
        case VariantType::Text: {
            // Words come first, then a number in invariant form: " 0 " is false and "2.5" is true.
            // Other text fails, as do null, dates and bytes.
            const std::string t = core::trim(*get<std::string>());
            if (sameText(t, "true")) return true;
            if (sameText(t, "false")) return false;
            if (auto d = TryStrToFloat(t, invariant())) return *d != 0.0;
            break;
        }
        default: break;
    }
    failConversion(VariantType::Boolean);
}

double Variant::toDouble(const FormatSettings& fs) const {
    switch (type()) {
        case VariantType::Boolean: return *get<bool>() ? -1.0 : 0.0;  // as the system's True
        case VariantType::Integer: return double(*get<std::int64_t>());
        case VariantType::Float: return *get<double>();
        case VariantType::Currency: return get<Currency>()->toDouble();
        case VariantType::DateTime: return get<DateTime>()->serial();
        case VariantType::Text: {
            const std::string& t = *get<std::string>();
            // The profile's reading wins; the invariant one is a second chance for text the
            // profile refuses.
            if (auto d = TryStrToFloat(t, fs)) return *d;
            if (auto d = TryStrToFloat(t, invariant())) return *d;
            break;
        }
        default: break;
    }
    failConversion(VariantType::Float);
}

double Variant::toDouble() const { return toDouble(invariant()); }

std::int64_t Variant::toInt64(const FormatSettings& fs) const {
    switch (type()) {
        case VariantType::Integer: return *get<std::int64_t>();
        case VariantType::Null:
        case VariantType::Bytes: failConversion(VariantType::Integer);
        default: {
            const double d = toDouble(fs);
            // The limit lies just under 2^63 (about 9.223e18), because casting a larger double to
            // int64 is undefined.
            if (std::fabs(d) > 9.2e18) failConversion(VariantType::Integer);
            // 2.5 gives 2 and 3.5 gives 4. A Boolean arrives here as -1 or 0.
            return std::int64_t(std::nearbyint(d));  // halves to even, as the system's rounding
        }
    }
}

std::int64_t Variant::toInt64() const { return toInt64(invariant()); }

Currency Variant::toCurrency(const FormatSettings& fs) const {
    // Money and integers skip the detour through double, which could cost digits of large amounts.
    if (auto c = get<Currency>()) return *c;
    if (auto i = get<std::int64_t>()) return Currency::fromInteger(*i);
    return Currency::fromDouble(toDouble(fs));
}

Currency Variant::toCurrency() const { return toCurrency(invariant()); }

DateTime Variant::toDateTime(const FormatSettings& fs) const {
    switch (type()) {
        case VariantType::DateTime: return *get<DateTime>();
        case VariantType::Integer:
        case VariantType::Float:
        case VariantType::Currency: return DateTime(toDouble(fs));
        case VariantType::Text:
            if (auto d = parseDate(core::trim(*get<std::string>()), fs)) return *d;
            break;
        default: break;
    }
    failConversion(VariantType::DateTime);
}

DateTime Variant::toDateTime() const { return toDateTime(invariant()); }

std::string Variant::toString(const FormatSettings& fs) const {
    switch (type()) {
        case VariantType::Null: return {};
        case VariantType::Boolean: return *get<bool>() ? "True" : "False";
        case VariantType::Integer: return std::to_string(*get<std::int64_t>());
        case VariantType::Float: return FloatToStr(*get<double>(), fs);
        case VariantType::Currency: {
            std::string text = get<Currency>()->toPlainString();
            // toPlainString's "." is swapped for the profile's decimal separator; no thousand
            // separators are added.
            if (auto dot = text.find('.'); dot != std::string::npos)
                text.replace(dot, 1, fs.decimalSeparator);
            return text;
        }
        case VariantType::Text: return *get<std::string>();
        case VariantType::DateTime: return dateText(*get<DateTime>(), fs);
        case VariantType::Bytes: {
            const Bytes& b = *get<Bytes>();
            return std::string(b.begin(), b.end());
        }
    }
    return {};
}

std::string Variant::toString() const { return toString(invariant()); }

// The reference points into this variant, so it lasts no longer than the value it holds.
const Bytes& Variant::bytes() const {
    if (auto b = get<Bytes>()) return *b;
    failConversion(VariantType::Bytes);
}

bool Variant::operator==(const Variant& other) const {
    if (isNumeric() && other.isNumeric()) {
        if (type() == VariantType::Float || other.type() == VariantType::Float)
            return toDouble() == other.toDouble();
        // Integers compare exactly: an id beyond the range of money is still an id.
        const auto* i = get<std::int64_t>();
        const auto* j = other.get<std::int64_t>();
        if (i && j) return *i == *j;
        if (i || j) {
            const std::int64_t units = i ? *i : *j;
            const Currency c = i ? *other.get<Currency>() : *get<Currency>();
            // Exact without going through double: money of 12.5 leaves a remainder and equals no
            // integer, while money of 12 equals the integer 12.
            return c.scaled() % Currency::kScale == 0 && c.scaled() / Currency::kScale == units;
        }
        return toCurrency() == other.toCurrency();
    }
    // Reached when either side is not numeric. Different types are unequal here, so the text "1"
    // differs from the integer 1, and two nulls are equal.
    return value_ == other.value_;
}

}  // namespace core
