#pragma once

// What the tariffs window and the sections window do alike with a volume scale: its text, the
// check of its intervals and the linking of services to it.

#include "core/Variant.h"

#include <string>

namespace data {
class DataSet;
}
namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
class TBaseForm;
}  // namespace framework

namespace rebateplans {

// The intervals of a scale for one service (P_ID_DTARIF_PARAM, P_SERVICE_ID: null and -1
// alike), by their bounds, with "До" (MAX_VAL_STR) as the lists show it. "От" is shown in the
// amount format; the correction in the amount format when the scale (`param`, current row)
// counts quantities, in the cost format when it counts cost. `digits` are the amount's decimals.
struct ScaleFormats {
    int digits;
    std::string amount, cost;
};
framework::QueryDataSet* scaleValuesQuery(framework::TBaseForm& form, const data::DataSet& param,
                                          const ScaleFormats& formats);

// Name, note, the period's length and end, and the basis of the estimate: five lines.
std::string scaleText(const data::DataSet& param);
// The gaps of the scale for the service (null: -1, no service): a box when there are none,
// else the uncovered intervals in Dialogkit's data-set window.
void showIntervalCheck(framework::TBaseForm& form, const core::Variant& param,
                       const core::Variant& service);
// The services chosen in Pickerlib's service picker linked to the scale one by one: one linked
// already is passed over silently, one refused is undone alone and shown; `services` (the
// scale's linked services) is read again after each.
void linkServices(framework::TBaseForm& form, db::Package& pack, const core::Variant& param,
                  framework::QueryDataSet& services);

}  // namespace rebateplans
