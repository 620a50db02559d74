#pragma once

#include <cstdint>
#include <string>

// File operations of the mail sender on report paths of any length (UTF-8). Each needs an
// absolute path and refuses a relative one; none throws: a failure is false (or -1).
namespace dialogkit {

// Removes a folder; only an empty one.
bool LongRemoveDir(const std::string& path);
bool LongDirectoryExists(const std::string& path);
// The last write time of a file (not a folder) as a DOS date-time in local time (date in the
// upper 16 bits, time in the lower, seconds halved); -1 when there is no such file or its time
// has no DOS form (before 1980).
std::int32_t LongFileAge(const std::string& path);
bool LongFileExists(const std::string& path);
// Deletes a file for good; blanks around the path are ignored.
bool LongDeleteFile(const std::string& path);
// Copies a file; with failIfExists an existing target is left as it is and the copy fails.
bool LongCopyFile(const std::string& source, const std::string& dest, bool failIfExists);

}  // namespace dialogkit
