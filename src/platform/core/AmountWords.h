#pragma once

#include "core/core_export.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Numbers and amounts written out in Russian words for printed documents, with the
// grammatical forms of the units.
//
// A form list is a stem and the endings of forms 1, 2 and 3 separated by "|":
// "рубл|ь|я|ей" gives "рубль" (1, 21), "рубля" (2..4, 22) and "рублей" (5..20, 25, 0).
// A unit name may carry a gender mark "(Ж)"/"(F)" feminine, "(С)"/"(U)" neuter, anything else
// masculine, which is removed before the name is written.
//
//   core::SumToWordsRub(1234.5);   // "Одна тысяча двести тридцать четыре руб. 50 коп."
//   core::AmountToWords(2, "(ж)гривн|а|ы|", "коп.", 2);   // "Две гривны 00 коп."

// Genders of the words of a number: 0 masculine, 1 feminine, 2 neuter.
enum Gender : int { kMasculine = 0, kFeminine = 1, kNeuter = 2 };

// The form `index` (1, 2 or 3) of a form list; a list without "|" is every form.
CORE_EXPORT std::string PickWordForm(std::string_view forms, int index);
// The form that a number written with these digits takes: 1 ("один рубль"), 2 ("два рубля")
// or 3 ("пять рублей"); numbers ending in 11..19 take 3.
CORE_EXPORT int PluralIndex(std::string_view digits);

// The integer part of a decimal number text in lower-case words: "-15" -> "минус пятнадцать",
// "2001" with kFeminine -> "две тысячи одна". Thousands are feminine whatever the gender asked
// for. Characters other than digits, a leading "-" and the "." that ends the integer part are
// ignored.
CORE_EXPORT std::string NumberStrToWords(std::string_view number, int gender);
// The number rounded to a whole number (halves away from zero), in words.
CORE_EXPORT std::string RoundedNumberToWords(int gender, double number);

// The amount with `decimals` decimals (rounded, halves away from zero): whole part in words,
// the unit's form, the decimals as digits and the subunit's form; the first letter upper-case.
CORE_EXPORT std::string AmountToWords(int decimals, std::string_view unit,
                                      std::string_view subunit, double amount);
CORE_EXPORT std::string SumToWordsRub(double amount);  // roubles "руб." and kopecks "коп."

// form1 for 1, 21, 101 ...; form2 for 2..4, 22..24 ...; form5 for the rest, for the teens and
// for every number of 0 or below.
CORE_EXPORT std::string GetPluralForm(std::int64_t n, std::string_view form1,
                                      std::string_view form2, std::string_view form5);

}  // namespace core
