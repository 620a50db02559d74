#pragma once

// The entries of Pageglance.so, bound by name by the libraries that preview reports. They take
// live objects of the common layers (a report of the pages library), which every deliverable
// shares; no exception crosses them.
//
//   framework::LibraryBinding pageglance("Pageglance.so");
//   pageglance.entry<pageglance::TfRunPreview>(PAGEGLANCE_ENTRY_RUNPREVIEW)(&report);

#include <cstdint>

namespace pages {
class Report;
}

namespace pageglance {

extern "C" {
// Shows the report modally; prepares it first when it has no pages.
typedef void (*TfRunPreview)(pages::Report* report);
// The same as report `number` of `total` of a list; `*stop` becomes true when the user ends the
// list. An error before the window closes leaves `*stop` alone.
typedef void (*TfRunListPreview)(pages::Report* report, std::int32_t number, std::int32_t total,
                                 bool* stop);
// Saves the report by the file's extension without a window; false when nothing was written.
typedef bool (*TfAutoSaveReport)(pages::Report* report, const char* fileName);
}

}  // namespace pageglance

#define PAGEGLANCE_FILE "Pageglance.so"
#define PAGEGLANCE_ENTRY_RUNPREVIEW "fRunPreview"
#define PAGEGLANCE_ENTRY_RUNLISTPREVIEW "fRunListPreview"
#define PAGEGLANCE_ENTRY_AUTOSAVEREPORT "fAutoSaveReport"
