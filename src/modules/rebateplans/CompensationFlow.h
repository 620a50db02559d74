#pragma once

// The compensation of the marked tariffs, as the tariffs window starts it: the tariffs into the
// session's list, the question about points of sale that several of them hold, the preparation
// dialog (every tariff prepared in one operation: a refused one undoes the others and the dialog
// stays open), the reports window with the run (every tariff carried out in one operation, then
// the totals), and the prepared data cleared however the reports window ends.

namespace data {
class DataSet;
}
namespace framework {
struct FormArgs;
class TMainBaseForm;
}  // namespace framework

namespace rebateplans {

// `marked`: the marked tariffs (ID_DTARIF, NAME), in the list's order; `reportsWindow`: the
// arguments of the tariffs service's window, for its reports window.
void StartCompensation(framework::TMainBaseForm& owner, data::DataSet& marked,
                       const framework::FormArgs& reportsWindow);

}  // namespace rebateplans
