#pragma once

#include <string>
#include <vector>

namespace sheetshow {

// Views report files one after the other: page files (".qrp") in Pageglance's list preview,
// bound by name from the module folder, every other file through the desktop service. Stops
// when the user ends the list in the preview. `total` is passed to each preview unchanged.
// A file that cannot be shown is reported and the next one follows.
void viewReportFiles(const std::vector<std::string>& files, int total);

}  // namespace sheetshow
