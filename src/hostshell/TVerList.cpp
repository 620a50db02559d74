/*
 * Reads small binary version records and turns them into text columns for display. The folder
 * constructor collects the .ver files, sorts their paths in descending order and builds one
 * TVerItem from each, which loads the whole file and hands it to fromBytes(). That function tells
 * two layouts apart by size alone and decodes the name, four numbers and a date. The text getters
 * walk items_ in the same order, so line n of each column belongs to the same product.
 */
#include "hostshell/TVerList.h"

#include "core/Error.h"
#include "core/TextCodec.h"
#include "core/TextUtils.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace hostshell {
namespace {

// Builds the value from the highest byte down, so the machine's byte order does not matter: bytes
// 01 02 00 00 give 513. The caller must make sure that four bytes exist from `at` on.
std::int32_t readInt32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return std::int32_t(v);
}

double readDouble(std::string_view bytes, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    double d;
    // Copying the bit pattern is the defined way to read it as a double; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&d, &v, sizeof d);
    return d;
}

// Without a zero byte find() returns npos and the whole field is kept, so the result never exceeds
// maxLength bytes.
std::string zeroTerminated(std::string_view bytes, std::size_t maxLength) {
    const auto field = bytes.substr(0, maxLength);
    return std::string(field.substr(0, field.find('\0')));
}

// Keeps the last two digits and pads them: 2007 gives "07", 5 gives "05".
std::string two(int value) {
    std::string s = std::to_string(value % 100);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

TVerItem::TVerItem(const std::filesystem::path& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw core::Error(core::ErrorCategory::File,
                          "TVerItem.Create: cannot read \"" + fileName.string() + "\"");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    *this = fromBytes(bytes, fileName.string());
}

TVerItem TVerItem::fromBytes(std::string_view bytes, const std::string& fileName) {
    TVerItem item;
    std::int32_t v[4];
    double date = 0;
    if (bytes.size() == 80) {
        item.name_ = zeroTerminated(bytes, 51);
        for (int i = 0; i < 4; ++i) v[i] = readInt32(bytes, 52 + std::size_t(i) * 4);
        date = readDouble(bytes, 72);
    } else if (bytes.size() == 64) {
        item.name_ = zeroTerminated(bytes, 51);
        // The cast keeps bytes above 127 positive; 200 would otherwise become -56 where char is
        // signed.
        for (int i = 0; i < 4; ++i) v[i] = std::uint8_t(bytes[51 + std::size_t(i)]);
        date = readDouble(bytes, 56);
    } else {
        throw core::Error(
            core::ErrorCategory::Format,
            "TVerItem.Create: " + textbank::format(textbank::rstr_fmtmsg_IsNotFileVer, {fileName}),
            "size " + std::to_string(bytes.size()) + ", expected 80 or 64");
    }
    item.name_ = core::TextCodec::toUtf8(item.name_, core::Codepage::Windows1251);
    item.version_ = std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
                    std::to_string(v[2]) + "." + std::to_string(v[3]);
    // A damaged date must not reach the calendar arithmetic.
    item.date_ = core::DateTime(std::isfinite(date) && std::fabs(date) < 3e6 ? date : 0.0);
    return item;
}

std::string TVerItem::dateText(char separator) const {
    const auto d = date_.date();
    const std::string sep(1, separator);
    return two(d.day) + sep + two(d.month) + sep + two(d.year);
}

TVerList::TVerList(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error_code overload makes a failed lookup count as "no folder" instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_directory(ec)) continue;
        if (core::sameText(entry.path().extension().string(), ".ver"))
            files.push_back(entry.path());
    }
    // The directory's own order is not stable across file systems; the name order, reversed
    // as the original listed them, keeps the splash the same on every machine.
    std::sort(files.begin(), files.end(), std::greater<>());
    for (const auto& file : files) items_.emplace_back(file);
}

std::string TVerList::GetNamesText(
    const std::function<std::string(const std::string&)>& translate) const {
    std::string out;
    for (const auto& item : items_) out += (translate ? translate(item.name()) : item.name()) + "\r\n";
    return out;
}

std::string TVerList::GetVersionsText() const {
    std::string out;
    for (const auto& item : items_) out += item.version() + "\r\n";
    return out;
}

std::string TVerList::GetDatesText(char separator) const {
    std::string out;
    for (const auto& item : items_) out += item.dateText(separator) + "\r";
    return out;
}

}  // namespace hostshell
