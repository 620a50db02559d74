#pragma once

// Whole numbers and invoicing frequencies as Russian words: "Одна тысяча", "один раз в две
// недели.". Pure functions; every text is UTF-8.

#include <cstdint>
#include <string>

namespace prepaybill {

// The period of a client group's frequency (the group dialog's list "День" .. "Год").
enum class PeriodKind { Day = 0, Week = 1, Month = 2, Year = 3 };

// One of the three forms a noun takes after `n`: for one (1, 21, 101), for a few (2-4, 22) or
// for many (0, 5-20, 111).
std::string WordFormByCount(std::int64_t n, const std::string& one, const std::string& few,
                            const std::string& many);

// The whole part of `value` in words, the first letter in upper case ("Один миллиард один").
// Empty below 1 and from 10^12 up, where there are no words for it.
std::string NumberToWords(double value);

// A quantity in words: the masculine forms ("Два"), or the feminine ones ("Две") unless
// `masculine`; 1000 is "Одна тысяча" either way. Empty outside 1 .. 10^12 - 1.
std::string QuantityToWords(std::int64_t quantity, bool masculine);

// The noun of the period in the form the quantity asks for ("недели", "лет"); empty for a kind
// outside the four.
std::string PeriodNoun(int kind, std::int64_t quantity);

// "два раза в месяц.", "один раз в две недели."; empty for a frequency outside 1 .. 10^12 - 1.
std::string FrequencyToWords(std::int64_t frequency, int kind, std::int64_t quantity);

}  // namespace prepaybill
