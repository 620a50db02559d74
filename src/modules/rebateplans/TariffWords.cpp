/*
 * Turns the codes, numbers and limits of the tariff model into shown captions, report group keys
 * and filter clauses. Two word tables are built from the Russian texts on first use and handed out
 * by reference. TranslateTarifWords then overwrites their captions, so a lookup made before that
 * call answers in Russian. The other captions are taken from the text bank at each call and need
 * no such refresh. TfmDTarif uses the captions for its text panels and clientFilter for its client
 * and group lists.
 */
#include "TariffWords.h"

#include "core/Format.h"
#include "core/TextUtils.h"

#include "RebateplansTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include <QString>

#include <cmath>
#include <cstdio>

namespace rebateplans {

namespace {

// Pairs a text with its stored code. The row's place in the array becomes the ordinal.
struct Word {
    const textbank::NamedText* text;
    const char* code;
};
// Row order is part of the data: builtIn numbers the rows by index and TranslateTarifWords matches
// captions by the same index. Moving a row changes its ordinal.
constexpr Word kFinish[] = {{&texts::rstr_BeginOfReportingPeriod, "SPR"},
                            {&texts::rstr_EndOfReportingPeriod, "EPR"},
                            {&texts::rstr_FirstDayFromBeginRepPeriod, "MSPR"},
                            {&texts::rstr_FirstDayFromEndRepPeriod, "MEPR"}};
constexpr Word kMeasure[] = {
    {&texts::rstrDay, "D"}, {&texts::rstrMonth, "M"}, {&texts::rstrYar, "Y"}};

// Goes through QString because Cyrillic letters take several bytes in UTF-8 and cannot be lowered
// byte by byte.
std::string lowered(const textbank::NamedText& named) {
    return textbank::qs(textbank::text(named)).toLower().toStdString();
}

// Reads the Russian text directly, so the first table does not depend on the language in force
// when it is built. N comes from the word array, so a row added there without widening the
// declared table stops compilation.
template <std::size_t N>
std::array<TTarifParam, N> builtIn(const Word (&words)[N]) {
    std::array<TTarifParam, N> table;
    for (std::size_t i = 0; i < N; ++i)
        table[i] = {QString::fromUtf8(words[i].text->russian.data(),
                                      qsizetype(words[i].text->russian.size()))
                        .toLower()
                        .toStdString(),
                    words[i].code, std::int32_t(i)};
    return table;
}

// Identifiers arrive as doubles: 11.9999999 becomes 12, where a plain cast would give 11. Halves
// go away from zero.
std::int64_t rounded(double v) {
    return std::llround(v);
}

// Text beyond 159 characters is cut. The format is a run-time pointer, so the compiler cannot
// check it: arguments must match it exactly, which is why MakeGroupKey casts to long long.
std::string printed(const char* format, auto... args) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace

// The table is built at the first call. Callers share the one object, so a translation reaches
// them all.
std::array<TTarifParam, 4>& PeriodFinishKinds() {
    static std::array<TTarifParam, 4> table = builtIn(kFinish);
    return table;
}

std::array<TTarifParam, 3>& PeriodMeasureKinds() {
    static std::array<TTarifParam, 3> table = builtIn(kMeasure);
    return table;
}

// Has to run again after a change of language, since the tables keep the captions they were last
// given.
void TranslateTarifWords() {
    for (std::size_t i = 0; i < std::size(kFinish); ++i)
        PeriodFinishKinds()[i].caption = lowered(*kFinish[i].text);
    for (std::size_t i = 0; i < std::size(kMeasure); ++i)
        PeriodMeasureKinds()[i].caption = lowered(*kMeasure[i].text);
}

// Returns a copy, so a caption already handed out does not follow a later translation.
std::string periodFinishCaption(const std::string& code) {
    for (const TTarifParam& row : PeriodFinishKinds())
        if (row.code == code) return row.caption;
    return {};
}

// Uses the plural unit names, not the singular ones of the PeriodMeasureKinds table. A null length
// leaves the part after the colon empty, and with an unknown unit the whole text.
std::string periodLengthText(const std::string& measurement, const core::Variant& length) {
    const std::string number = length.isNull() ? std::string() : std::to_string(length.toInt64());
    const textbank::NamedText* unit = measurement == "M"   ? &texts::rstrMonths
                                      : measurement == "D" ? &texts::rstrDays
                                      : measurement == "Y" ? &texts::rstrYears
                                                           : nullptr;
    return unit ? lowered(*unit) + " : " + number : number;
}

// The widths are minimums: "CLNT", 2, 1234, 0, 0 gives CLNT_0002_001234_0000_0000, while a longer
// number is printed in full.
std::string MakeGroupKey(const std::string& prefix, std::int64_t a, std::int64_t b, std::int64_t c,
                         std::int64_t d) {
    // %.Nd pads the digits and keeps a sign before them, as the keys always had.
    return printed("%s_%.4lld_%.6lld_%.4lld_%.4lld", prefix.c_str(), (long long)a, (long long)b,
                   (long long)c, (long long)d);
}

// Rounds down, unlike the captions: client 1234.7 gives 1234. The unused places are filled with 0
// to keep the shape of the key.
std::string MakeClientGroupKey(std::uint16_t who, double client) {
    return MakeGroupKey("CLNT", who, std::int64_t(std::floor(client)), 0, 0);
}

std::string MakePOSGroupKey(double issuer, double pos) {
    return MakeGroupKey("POS", std::int64_t(std::floor(issuer)), std::int64_t(std::floor(pos)), 0,
                        0);
}

std::string compTypeCaption(const std::string& code) {
    if (code == "SUMSERVICE") return textbank::text(texts::rstrFromSumCostServices);
    if (code == "ONESERVICE") return textbank::text(texts::rstrFromCostServices);
    if (code == "PRICESERV") return textbank::text(texts::rstrFromServicePrice);
    return {};
}

std::string compRoundCaption(const std::string& code) {
    if (code == "ROUNDCOST") return textbank::text(texts::rstrRoundingOfCost);
    if (code == "ROUNDDISC") return textbank::text(texts::rstrRoundingOfDiscont);
    if (code == "TRIMDISC") return textbank::text(texts::rstrTruncateOfDiscont);
    return {};
}

// UNDS and UNDF keep the letter case of their texts; the other known kinds are lowered.
std::string itemKindCaption(const std::string& code) {
    if (code == "FP") return lowered(texts::rstr_FixedPrice);
    if (code == "P") return lowered(texts::rstr_Percents);
    if (code == "C") return lowered(texts::rstr_InCurrency);
    if (code == "CL") return lowered(texts::rstr_NoDiscount);
    if (code == "UNDA") return lowered(texts::rstr_CompleteCancelOfDiscount);
    if (code == "UNDS") return textbank::text(texts::rstr_DiscountCompleteFromOC);
    if (code == "UNDF") return textbank::text(texts::rstr_DiscountCompleteFromDPC);
    if (code == "DL") return lowered(texts::rstr_Deleted);
    return {};
}

bool isCancellationKind(const std::string& code) {
    return code == "UNDA" || code == "UNDS" || code == "UNDF";
}

// Hidden columns still have to be selected: TfmDTarif builds the caption from ID_DTARIF and NAME,
// links the scale by ID_DTARIF_PARAM and shows the others in its text panels and flags.
const std::vector<std::string>& tariffListHidden() {
    static const std::vector<std::string> hidden = {"ID_DTARIF",
                                                    "NAME",
                                                    "DESCRIPTION",
                                                    "COMP_ROUND",
                                                    "COMP_TYPE",
                                                    "COMP_SEND_SELF",
                                                    "COMP_SEND_FORIENG",
                                                    "ID_DTARIF_PARAM",
                                                    "ID_DTARIF_PERIOD_PARAM",
                                                    "PERIOD_PARAM_NAME"};
    return hidden;
}

// Converted to an integer first, because std::to_string of the double 12 would print 12.000000.
std::string tariffCaption(double id, const std::string& name) {
    return "[" + std::to_string(rounded(id)) + "]" + name;
}

std::string idCaption(double id, const std::string& name) {
    return "[" + std::to_string(rounded(id)) + "] " + name;
}

std::string posCaption(double issuer, double branch, double pos, const std::string& name) {
    return "[" + std::to_string(rounded(issuer)) + "," + std::to_string(rounded(branch)) + "," +
           std::to_string(rounded(pos)) + "] " + name;
}

// The number decides, not the name: firm 0 is still shown as a firm.
std::string firmCaption(const core::Variant& firm, const std::string& firmName) {
    if (firm.isNull()) return textbank::text(texts::rstrNoFrm);
    return "[" + std::to_string(firm.toInt64()) + "]  " + firmName;
}

std::string itemPlaceCaption(const core::Variant& issuer, const core::Variant& branch,
                             const core::Variant& pos, const std::string& posName,
                             const core::Variant& group, const std::string& groupName) {
    auto zero = [](const core::Variant& v) { return v.isNull() || v.toInt64() == 0; };
    // One number other than zero is enough to make the place a point of sale: 0, 0 and 5 give
    // "[0,0,5] " and the name, even when a group is set.
    if (!(zero(issuer) && zero(branch) && zero(pos)))
        return posCaption(issuer.toDouble(), branch.toDouble(), pos.toDouble(), posName);
    if (!group.isNull()) return idCaption(group.toDouble(), groupName);
    return textbank::text(texts::rstr_OtherWise);
}

std::string maxValText(const core::Variant& maxVal, int decimals) {
    if (maxVal.isNull()) return textbank::text(texts::rstr_NotBordering);
    return core::FloatToStrF(maxVal.toDouble(), core::FloatFormat::Number, 18, decimals,
                             textbank::displayFormats());
}

// Service 0 remains a real value here; -1 is also what TfmDTarif::reopenValues sends for an
// undivided scale.
std::optional<std::int64_t> serviceOf(const core::Variant& serviceId) {
    if (serviceId.isNull() || serviceId.toInt64() == -1) return std::nullopt;
    return serviceId.toInt64();
}

// -5 becomes 5 with the discount flag set; 0 is no discount.
SignedValue splitSign(double value) {
    return {std::fabs(value), value < 0};
}

// Drops the sign of the magnitude first, so the flag alone decides: -5 without discount gives 5.
double joinSign(double magnitude, bool discount) {
    return discount ? -std::fabs(magnitude) : std::fabs(magnitude);
}

// Types 0 and 2 ticked on a blank filter give "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 2))".
std::string MakeClientTypeClause(const std::array<bool, 3>& ticked, bool allKinds,
                                 bool filterBlank) {
    std::string items;
    auto add = [&](int type) {
        items += std::string(items.empty() ? "" : " OR ") +
                 " (CLIENTTYPE = " + std::to_string(type) + ")";
    };
    for (int type = 0; type < 3; ++type)
        if (ticked[std::size_t(type)]) add(type);
    if (allKinds) add(3);
    // No type at all lets no client through.
    if (items.empty()) return filterBlank ? "(CLIENTTYPE = 123)" : " AND (CLIENTTYPE = 123)";
    return (filterBlank ? "(" : " AND (") + items + ")";
}

std::string clientFilter(const std::vector<std::string>& terms, bool firmTypes,
                         const std::array<bool, 3>& ticked, bool allKinds) {
    std::string filter;
    for (const std::string& term : terms)
        if (!term.empty()) filter += (filter.empty() ? "" : " AND ") + term;
    // The clause brings its own " AND ", so it must be told whether anything stands before it.
    if (firmTypes) filter += MakeClientTypeClause(ticked, allKinds, core::trim(filter).empty());
    return filter;
}

}  // namespace rebateplans
