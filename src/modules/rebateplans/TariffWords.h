#pragma once

// The words of the discount tariff model: the codes the database stores with the captions the
// windows show for them, the captions made of rows, the report group keys and the clients'
// firm-type clause. Pure functions, tested on their own.

#include "core/Variant.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace textbank {
struct NamedText;
}

namespace rebateplans {

// A code of the word tables: its caption, the code stored, its position (also the position of
// the choice in the parameter editors).
struct TTarifParam {
    std::string caption;
    std::string code;
    std::int32_t ordinal;
};

// How the end of a service period is found: SPR, EPR, MSPR, MEPR.
std::array<TTarifParam, 4>& PeriodFinishKinds();
// The unit of a period's length: D, M, Y.
std::array<TTarifParam, 3>& PeriodMeasureKinds();
// Every caption of the two tables becomes the lower-cased translation of its text in the
// current language; codes and ordinals never change.
void TranslateTarifWords();
// The caption of the PeriodFinishKinds row of that code; empty for another code.
std::string periodFinishCaption(const std::string& code);
// "месяцы : 3": the lower-cased unit and the length; another unit gives the length alone.
std::string periodLengthText(const std::string& measurement, const core::Variant& length);

// Group keys of the balance reports: Format("%s_%.4d_%.6d_%.4d_%.4d").
std::string MakeGroupKey(const std::string& prefix, std::int64_t a, std::int64_t b, std::int64_t c,
                         std::int64_t d);
std::string MakeClientGroupKey(std::uint16_t who, double client);
std::string MakePOSGroupKey(double issuer, double pos);

// Captions of a tariff's codes (translated); an unknown code gives an empty text.
std::string compTypeCaption(const std::string& code);
std::string compRoundCaption(const std::string& code);
// The caption of a content row's kind; "DL" is only ever shown, an unknown kind is empty.
std::string itemKindCaption(const std::string& code);
// The three kinds a copy of a tariff may cancel its items with.
bool isCancellationKind(const std::string& code);

// The columns of V_REBATEPLANS that a list of tariffs reads but does not show.
const std::vector<std::string>& tariffListHidden();
// "[12]Name": a tariff's or section's caption (no blank after the bracket).
std::string tariffCaption(double id, const std::string& name);
// "[12] Name".
std::string idCaption(double id, const std::string& name);
// "[1,2,3] Name": a point of sale.
std::string posCaption(double issuer, double branch, double pos, const std::string& name);
// "[7]  Firm" (two blanks), or rstrNoFrm when the group has no firm.
std::string firmCaption(const core::Variant& firm, const std::string& firmName);
// The place of a content row: its point of sale, else its group, else (numbers 0 or null and
// no group) rstr_OtherWise.
std::string itemPlaceCaption(const core::Variant& issuer, const core::Variant& branch,
                             const core::Variant& pos, const std::string& posName,
                             const core::Variant& group, const std::string& groupName);
// "До" of an interval: rstr_NotBordering when unlimited, else the number with thousands separators
// and `decimals` decimals in the display formats.
std::string maxValText(const core::Variant& maxVal, int decimals);

// A value's service: null and -1 both mean "no service".
std::optional<std::int64_t> serviceOf(const core::Variant& serviceId);

// A signed correction as the dialogs show it: the absolute value and whether it is a discount
// (below 0); 0 and above are a mark-up.
struct SignedValue {
    double magnitude;
    bool discount;
};
SignedValue splitSign(double value);
double joinSign(double magnitude, bool discount);

// The firm-type clause of the client lists: the ticked types (0 client, 1 consignee, 2 buyer)
// and, with every client kind shown, the private persons (3), OR-ed in brackets; none gives
// CLIENTTYPE 123, which no client has. Put after " AND " when the filter it joins is not blank.
std::string MakeClientTypeClause(const std::array<bool, 3>& ticked, bool allKinds,
                                 bool filterBlank);
// The filter of a client list: the terms that are not empty joined by " AND ", and, when the
// firm types apply (firms or every kind shown), the firm-type clause after them.
std::string clientFilter(const std::vector<std::string>& terms, bool firmTypes,
                         const std::array<bool, 3>& ticked, bool allKinds);

}  // namespace rebateplans
