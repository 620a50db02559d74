#pragma once

#include "invoicekit/client/FactInterface.h"

#include "core/Variant.h"
#include "data/Field.h"

#include <string>
#include <vector>

namespace core {
struct FormatSettings;
}
namespace data {
class DataSet;
}

namespace invoicekit {

// What the VAT column shows for a line without VAT and for a line whose VAT was aborted.
extern const std::string kNoVat;
extern const std::string kVatAborted;

// The value as text; empty for null.
std::string textOf(const core::Variant& value);

// The flat print dataset FDS that a document's sheet prints: one row per printed transaction
// line with its client and group beside it (99 data columns), and 48 calculated columns that
// choose the consignor, consignee and buyer and word the contracts, comments and VAT.
const std::vector<data::FieldDef>& flatFields();

// The 99 data values of flat rows, from rows of the three input datasets (their fields are
// found once, when the maker is made).
class FlatRowMaker {
public:
    FlatRowMaker(const data::DataSet& clients, const data::DataSet& groups,
                 const data::DataSet& lines, const sFactParams& p,
                 const core::FormatSettings& locale);
    // The line at 0-based `line`, its client at `client` and its group at `group` (-1: none).
    std::vector<core::Variant> row(int client, int group, int line) const;

private:
    const data::DataSet* sets_[3];
    std::vector<int> sourceField_;  // per data column: the field of its source, -1 for none
    int aborted_, vatOff_, s5b_, nds_, lineOrder_, filial_, clientOrder_, realAddress_;
    const sFactParams& p_;
    const core::FormatSettings& locale_;
};

// Fills the calculated columns of the flat row being read.
void calculateFlatRow(data::DataSet& fds, const sFactParams& p, const sFirmParams& f,
                      const core::FormatSettings& locale);

// "3 мая 2004": the day, the month's name in the genitive and the year.
std::string dateWithMonthName(core::DateTime date);

// A contract as printed: the type and a blank, then "№ <number> от <date>" (the date as
// "dd.mm.yyyy", the documents being Russian whatever the user's locale) or, without a number,
// the contract's free text.
std::string contractToText(const std::string& prefix, const std::string& number,
                           const core::Variant& date, const std::string& text);

}  // namespace invoicekit
