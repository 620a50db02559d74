/*
 * Supplies two locale profiles, Russian and US English, and picks one of them from the
 * environment. A lambda fills each profile on first use and a function-local static keeps it, so
 * the references handed out stay valid until the program ends and the first call may come from
 * several threads at once. The English profile sets only its name and the month and day names; its
 * separators, patterns and currency settings are the member defaults of the struct.
 */
#include "core/FormatSettings.h"

#include <cstdlib>
#include <string_view>

namespace core {

const FormatSettings& FormatSettings::ruRU() {
    static const FormatSettings ru = [] {
        FormatSettings f;
        f.name = "ru-RU";
        f.decimalSeparator = ",";
        f.thousandSeparator = "\u00A0";
        f.dateSeparator = ".";
        f.timeSeparator = ":";
        f.listSeparator = ";";
        f.shortDateFormat = "dd.mm.yyyy";
        f.longDateFormat = "d mmmm yyyy 'г.'";
        f.shortTimeFormat = "h:nn";
        f.longTimeFormat = "h:nn:ss";
        f.timeAMString = "";
        f.timePMString = "";
        f.currencyString = "р.";
        f.currencyFormat = 3;
        // Windows pattern 8 writes the minus first and the symbol last after a blank, "-1 р.", in
        // step with the positive "1 р." of currencyFormat 3.
        f.negCurrFormat = 8;
        f.currencyDecimals = 2;
        f.shortMonthNames = {"янв", "фев", "мар", "апр", "май", "июн",
                             "июл", "авг", "сен", "окт", "ноя", "дек"};
        f.longMonthNames = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                            "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
        f.genitiveMonthNames = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
        f.shortDayNames = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
        f.longDayNames = {"воскресенье", "понедельник", "вторник", "среда",
                          "четверг",     "пятница",     "суббота"};
        return f;
    }();
    return ru;
}

const FormatSettings& FormatSettings::enUS() {
    static const FormatSettings en = [] {
        FormatSettings f;
        f.name = "en-US";
        f.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        f.longMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
        // Must come after longMonthNames is filled, because the array is copied as it stands.
        f.genitiveMonthNames = f.longMonthNames;
        f.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        f.longDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                          "Thursday", "Friday", "Saturday"};
        return f;
    }();
    return en;
}

const FormatSettings& FormatSettings::system() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        // The first variable that is set and not empty decides alone. With LC_ALL empty,
        // LC_NUMERIC=C and LANG=ru_RU.UTF-8 the result is enUS, since LANG is never reached.
        if (value && *value) {
            return std::string_view(value).substr(0, 2) == "ru" ? ruRU() : enUS();
        }
    }
    return enUS();
}

}  // namespace core
