#include "core/Format.h"

#include "core/Error.h"
#include "core/FormatSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace core {

std::string FloatToStr(double value, const FormatSettings& fs) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0.0) return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    std::string digits;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += fs.decimalSeparator + digits.substr(1);
        out += "E" + std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        out += "0" + fs.decimalSeparator + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (size_t(exponent) + 1 >= digits.size()) {
        out += digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
    } else {
        out += digits.substr(0, size_t(exponent) + 1) + fs.decimalSeparator +
               digits.substr(size_t(exponent) + 1);
    }
    return out;
}

std::optional<double> TryStrToFloat(std::string_view text, const FormatSettings& fs) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::string plain;
    plain.reserve(text.size());
    bool digitSeen = false;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, fs.decimalSeparator.size(), fs.decimalSeparator) == 0) {
            plain += '.';
            i += fs.decimalSeparator.size();
            continue;
        }
        const char c = text[i++];
        if (c >= '0' && c <= '9') {
            digitSeen = true;
            plain += c;
        } else if (c == '+' || c == '-' || c == 'e' || c == 'E') {
            plain += c;
        } else {
            return std::nullopt;
        }
    }
    if (!digitSeen) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    if (end != plain.c_str() + plain.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double StrToFloat(std::string_view text, const FormatSettings& fs) {
    if (auto value = TryStrToFloat(text, fs)) return *value;
    throw Error(ErrorCategory::Input,
                "'" + std::string(text) + "' is not a valid floating point value");
}

}  // namespace core
