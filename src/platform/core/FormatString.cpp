/*
 * Expands a format text with percent specifiers into a string, taking the values from a list of
 * variants. One left-to-right pass copies literal text and hands each specifier to a parser that
 * reads index, alignment, width, precision and type in that order, then converts the argument and
 * pads the result. The parser and the literal scan share one position, and all argument reads
 * share one running index, so the order of the reads is part of the result. Malformed specifiers,
 * missing arguments and unsuitable types end in an Error of category Format; surplus arguments are
 * ignored.
 */
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "FormatInternal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace core {
namespace {

struct Spec {
    bool leftAlign = false;
    // Unset differs from zero for the precision: unset selects the default of the type, while 0
    // asks for no decimals or, with %s, for no text.
    std::optional<int> width;
    std::optional<int> precision;
    char type = 0;  // lower case
};

class Formatter {
public:
    Formatter(std::string_view format, const std::vector<Variant>& args, const FormatSettings& fs)
        : format_(format), args_(args), fs_(fs) {}

    std::string run() {
        std::string out;
        std::size_t i = 0;
        while (i < format_.size()) {
            const std::size_t pct = format_.find('%', i);
            if (pct == std::string_view::npos) {
                out.append(format_.substr(i));
                break;
            }
            out.append(format_.substr(i, pct - i));
            i = pct + 1;
            // A doubled percent sign is settled before the parser runs, so it uses up no argument.
            if (i < format_.size() && format_[i] == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Kept for the error texts, which quote the format from this percent sign up to where
            // parsing stopped.
            specStart_ = pct;
            out += one(i);
        }
        return out;
    }

private:
    [[noreturn]] void invalid(std::size_t end) const {
        throw Error(ErrorCategory::Format,
                    "Format '" + std::string(format_.substr(specStart_, end - specStart_)) +
                        "' invalid or incompatible with argument");
    }

    // Hands out arguments in sequence. An explicit index that is too large, or negative and so
    // huge once converted to size_t, is caught by the same bounds check.
    const Variant& nextArg(std::size_t end) {
        if (argIndex_ >= args_.size())
            throw Error(ErrorCategory::Format,
                        "No argument for format '" +
                            std::string(format_.substr(specStart_, end - specStart_)) + "'");
        return args_[argIndex_++];
    }

    // A run of digits or "*" (the next argument, which must be an integer).
    std::optional<int> number(std::size_t& i) {
        if (i < format_.size() && format_[i] == '*') {
            ++i;
            // The star consumes its argument on the spot, so width and precision come before the
            // value in the list: "%*.*f" with 8, 2 and 3.14159 gives "3.14" behind four blanks.
            const Variant& v = nextArg(i);
            const auto* n = v.get<std::int64_t>();
            if (!n) invalid(i);
            return int(*n);
        }
        if (i >= format_.size() || format_[i] < '0' || format_[i] > '9') return std::nullopt;
        int n = 0;
        while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
            n = n * 10 + (format_[i++] - '0');
            // Checked after each digit, so n is at most 100000 before the next multiplication and
            // cannot overflow an int.
            if (n > 100000) invalid(i);
        }
        return n;
    }

    std::string one(std::size_t& i) {
        Spec spec;
        std::optional<int> first = number(i);
        // A leading number is an argument index only if a colon follows; otherwise it is already
        // the width. The index moves the running position for good: in "%1:s %s" the second
        // specifier takes argument 2.
        if (first && i < format_.size() && format_[i] == ':') {
            ++i;
            argIndex_ = std::size_t(*first);
            first.reset();
        }
        if (!first) {
            if (i < format_.size() && format_[i] == '-') {
                spec.leftAlign = true;
                ++i;
            }
            first = number(i);
        }
        spec.width = first;
        // Only a star can bring a negative width, as the digit scan takes no sign. It means left
        // alignment, so -8 acts like "-8" written in the format.
        if (spec.width && *spec.width < 0) {
            spec.leftAlign = true;
            spec.width = -*spec.width;
        }
        if (i < format_.size() && format_[i] == '.') {
            ++i;
            spec.precision = number(i);
            // A point with no number after it, or a negative value from a star, counts as
            // precision 0, so "%.f" prints no decimals.
            if (!spec.precision || *spec.precision < 0) spec.precision = 0;
        }
        if (i >= format_.size()) invalid(i);
        char t = format_[i++];
        if (t >= 'A' && t <= 'Z') t = char(t - 'A' + 'a');
        spec.type = t;
        std::string body = convert(spec, nextArg(i), i);
        // The width is compared with the length in characters, not bytes; a Cyrillic letter takes
        // two bytes in UTF-8 and would otherwise get too little padding.
        const std::size_t length = detail::utf8Length(body);
        if (spec.width && std::size_t(*spec.width) > length) {
            const std::string pad(std::size_t(*spec.width) - length, ' ');
            body = spec.leftAlign ? body + pad : pad + body;
        }
        return body;
    }

    std::string integerText(const Spec& spec, const Variant& arg, std::size_t end) {
        const auto* p = arg.get<std::int64_t>();
        if (!p) invalid(end);
        const std::int64_t v = *p;
        // A value that fits 32 bits is written as the 32-bit integer it was in the system's
        // variants, so %x of -1 is FFFFFFFF and %u of -1 is 4294967295.
        const bool narrow = v >= INT32_MIN && v <= INT32_MAX;
        // Going through the 32-bit type drops the sign extension. A value below that range keeps
        // all 64 bits: -2147483649 gives FFFFFFFF7FFFFFFF with %x.
        const std::uint64_t bits = narrow ? std::uint64_t(std::uint32_t(std::int32_t(v)))
                                          : std::uint64_t(v);
        std::string digits;
        bool negative = false;
        char buf[32];
        switch (spec.type) {
            case 'd':
                negative = v < 0;
                // Negating in unsigned arithmetic gives the magnitude even for the smallest 64-bit
                // value, whose positive counterpart does not fit a signed integer.
                std::snprintf(buf, sizeof buf, "%llu",
                              static_cast<unsigned long long>(negative ? 0 - std::uint64_t(v)
                                                                       : std::uint64_t(v)));
                break;
            case 'u': std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(bits)); break;
            default: std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(bits)); break;
        }
        digits = buf;
        // For integers the precision is a minimum digit count. The zeros go in before the sign is
        // added, so "%.5d" of -42 gives "-00042".
        if (spec.precision && std::size_t(*spec.precision) > digits.size())
            digits.insert(0, std::size_t(*spec.precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }

    std::string convert(const Spec& spec, const Variant& arg, std::size_t end) {
        switch (spec.type) {
            case 's': {
                std::string text = arg.toString(fs_);
                // For text the precision is a maximum, cut by characters so that no UTF-8 sequence
                // is split.
                if (spec.precision) text = detail::utf8Left(text, std::size_t(*spec.precision));
                return text;
            }
            case 'd':
            case 'u':
            case 'x': return integerText(spec, arg, end);
            case 'f':
            case 'e':
            case 'g':
            case 'n':
            case 'm': {
                if (!arg.isNumeric()) invalid(end);
                const double v = arg.toDouble();
                switch (spec.type) {
                    case 'f':
                        return FloatToStrF(v, FloatFormat::Fixed, 15, spec.precision.value_or(2), fs_);
                    case 'n':
                        return FloatToStrF(v, FloatFormat::Number, 15, spec.precision.value_or(2), fs_);
                    // For 'e' and 'g' the precision goes in as the count of significant digits,
                    // where the other types pass a fixed 15 and use it as the number of decimals.
                    case 'e':
                        return FloatToStrF(v, FloatFormat::Exponent, spec.precision.value_or(15), 3,
                                           fs_);
                    case 'g':
                        return FloatToStrF(v, FloatFormat::General, spec.precision.value_or(15), 0,
                                           fs_);
                    default:
                        return FloatToStrF(v, FloatFormat::Currency, 15,
                                           spec.precision.value_or(fs_.currencyDecimals), fs_);
                }
            }
            default: invalid(end);
        }
    }

    std::string_view format_;
    const std::vector<Variant>& args_;
    const FormatSettings& fs_;
    std::size_t argIndex_ = 0;
    std::size_t specStart_ = 0;
};

}  // namespace

// The Formatter holds only a view and references to these parameters, so it must not outlive this
// call.
std::string Format(std::string_view format, const std::vector<Variant>& args,
                   const FormatSettings& fs) {
    return Formatter(format, args, fs).run();
}

}  // namespace core
