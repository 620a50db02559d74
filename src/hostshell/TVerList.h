#pragma once

#include "core/DateTime.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hostshell {

// One product version file (Data/*.ver), shared with the updater. The file is exactly 80 or
// 64 bytes, little-endian:
//
//   80 bytes: name[52] (Windows-1251, zero-terminated, at most 51 characters)
//             v1 v2 v3 v4 (int32 each, offsets 52..67)  reserved int32  date (double, 72)
//   64 bytes: name[51]  v1 v2 v3 v4 (one byte each, 51..54)  reserved byte  date (double, 56)
//
// The date is a serial day number since 1899-12-30, its fraction the time of day.
class TVerItem {
public:
    // Throws core::Error (Format) for any other size, core::Error (File) when unreadable.
    explicit TVerItem(const std::filesystem::path& fileName);
    // The same from the file's bytes; fileName names it in the error.
    static TVerItem fromBytes(std::string_view bytes, const std::string& fileName);

    const std::string& name() const { return name_; }  // UTF-8
    const std::string& version() const { return version_; }
    core::DateTime date() const { return date_; }
    // "dd/mm/yy" with `separator` in place of "/".
    std::string dateText(char separator = '.') const;

private:
    TVerItem() = default;

    std::string name_;
    std::string version_;
    core::DateTime date_;
};

// The version files of a folder, newest-found first as the updater lists them.
class TVerList {
public:
    // Reads every *.ver file of `folder`; a file of a wrong size stops the listing with its
    // error. A missing folder gives an empty list.
    explicit TVerList(const std::filesystem::path& folder);

    const std::vector<TVerItem>& items() const { return items_; }
    int count() const { return int(items_.size()); }

    // Names (through `translate` when given) each followed by CR LF; versions each followed
    // by CR LF; dates each followed by a carriage return alone.
    std::string GetNamesText(const std::function<std::string(const std::string&)>& translate = {})
        const;
    std::string GetVersionsText() const;
    std::string GetDatesText(char separator = '.') const;

private:
    std::vector<TVerItem> items_;
};

}  // namespace hostshell
