#pragma once

#include <memory>
#include <string>

namespace data {
class DataSet;
}
namespace pages {
class BandedReport;
}

namespace hostshell {

// A quick printable listing of an open dataset: the title on every page, one column per
// visible field in field order (a column as wide as the field's display width, one character
// each), one line per record and the page number. A portrait page turns landscape once when the
// columns need it; the fields that still do not fit are left out, and the fields after them.
// Hidden fields and binary ones are never listed. Dates are centred, numbers set right, texts
// left.
std::unique_ptr<pages::BandedReport> makeListing(data::DataSet& dataSet, const std::string& title);

// The listing in the preview of Pageglance.so. Throws core::Error when the library is missing.
void ListDataSet(data::DataSet& dataSet, const std::string& title);

}  // namespace hostshell
