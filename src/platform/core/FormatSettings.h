#pragma once

#include "core/core_export.h"

#include <array>
#include <string>

namespace core {

// A locale profile: how numbers, money and dates are written and read. Always passed
// explicitly; nothing in the system changes a process-wide locale. Separators are UTF-8 texts
// because the Russian thousands separator is a non-breaking space. Date and time format
// strings use the FormatDateTime pattern letters ("dd.mm.yyyy", "hh:nn:ss").
//
//   const auto& ru = core::FormatSettings::ruRU();
//   core::FormatFloat("#,##0.00", 1234.5, ru);   // "1 234,50" with a non-breaking space
struct CORE_EXPORT FormatSettings {
    std::string name;  // "ru-RU", "en-US"
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string listSeparator = ",";
    std::string shortDateFormat = "m/d/yyyy";
    std::string longDateFormat = "dddd, mmmm d, yyyy";
    std::string shortTimeFormat = "h:nn AMPM";
    std::string longTimeFormat = "h:nn:ss AMPM";
    std::string timeAMString = "AM";
    std::string timePMString = "PM";
    std::string currencyString = "$";
    int currencyFormat = 0;     // position of the symbol: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int negCurrFormat = 0;      // as the Windows setting of the same name
    int currencyDecimals = 2;
    int twoDigitYearCenturyWindow = 50;
    std::array<std::string, 12> shortMonthNames;
    std::array<std::string, 12> longMonthNames;     // nominative: "Январь"
    std::array<std::string, 12> genitiveMonthNames; // "января"; equals longMonthNames in English
    std::array<std::string, 7> shortDayNames;       // Sunday first
    std::array<std::string, 7> longDayNames;

    static const FormatSettings& ruRU();
    static const FormatSettings& enUS();
    // The profile of the user's locale (LC_ALL, LC_NUMERIC, LANG): Russian locales give ruRU,
    // everything else enUS.
    static const FormatSettings& system();
};

}  // namespace core
