#include "ExchangePacket.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <tuple>

namespace txnloader {
namespace {

constexpr const char* kMagic = "EXCHANGE PACKET 1";
constexpr std::size_t kMaxType = 40;
// The longest line: a title or a record with its key word, the line end and some room.
constexpr std::size_t kMaxLine = kMaxPacketText + 64;

class LineReader {
public:
    LineReader(std::istream& in, std::size_t limit) : in_(in), limit_(limit) {}

    // The next line; false at the end of the file. A line is read only up to the longest one
    // the format has, so a huge one fails before it fills the memory.
    bool next(std::string& line) {
        ++number_;  // a line missing at the end is named by the number it would have
        line.clear();
        std::streambuf* buffer = in_.rdbuf();
        bool any = false;
        for (;;) {
            const int c = buffer == nullptr ? std::char_traits<char>::eof() : buffer->sbumpc();
            if (c == std::char_traits<char>::eof()) break;
            any = true;
            if (c == '\n') break;
            if (line.size() == kMaxLine)
                fail("строка длиннее " + std::to_string(kMaxPacketText) + " байт");
            line += char(c);
        }
        if (!any) return false;
        read_ += line.size() + 1;
        if (read_ > limit_) fail("файл слишком велик");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\r') != std::string::npos) fail("возврат каретки внутри строки");
        return true;
    }
    // Counts a record kept in memory against the cap as the memory it takes (its place in the
    // item's list, twice for the room the list keeps to grow, and its text when that does not
    // fit in the place), so that a file of empty records is bounded as a file of long ones.
    void keep(const std::string& record) {
        read_ += kRecordPlace + (record.size() >= sizeof(std::string) / 2 ? record.size() + 1 : 0);
        if (read_ > limit_) fail("файл слишком велик");
    }
    // Refuses, before any of them is read, the records an item counts when even that many
    // empty ones (a line feed and a place in the list each) would pass the cap: a file cannot
    // make the reader read and keep millions of lines only to refuse it at the end.
    void expectRecords(std::int64_t count) const {
        if (std::uint64_t(count) > (limit_ - std::min(read_, limit_)) / (kRecordPlace + 1))
            fail("файл слишком велик");
    }
    std::string expect(const char* what) {
        std::string line;
        if (!next(line)) fail(std::string("файл кончается раньше, чем ") + what);
        return line;
    }
    [[noreturn]] void fail(const std::string& why) const {
        throw core::Error(
            core::ErrorCategory::Format,
            "Неверный формат файла обмена (строка " + std::to_string(number_) + "): " + why,
            "exchange packet line " + std::to_string(number_));
    }

private:
    static constexpr std::size_t kRecordPlace = 2 * sizeof(std::string);

    std::istream& in_;
    std::size_t limit_;
    std::size_t read_ = 0;
    int number_ = 0;
};

std::int64_t number(const LineReader& r, const std::string& text, std::int64_t min,
                    std::int64_t max) {
    if (text.empty() || text.size() > 18) r.fail("ожидается число: " + text);
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') r.fail("ожидается число: " + text);
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max) r.fail("число вне допустимых пределов: " + text);
    return value;
}

// The text after "<key> " of a line that must start so.
std::string after(const LineReader& r, const std::string& line, const std::string& key) {
    if (line.compare(0, key.size() + 1, key + " ") != 0) r.fail("ожидается " + key);
    return line.substr(key.size() + 1);
}

// Two numbers separated by one blank.
std::pair<int, int> pairOf(const LineReader& r, const std::string& text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) r.fail("ожидаются два числа");
    return {int(number(r, text.substr(0, blank), 0, 9999)),
            int(number(r, text.substr(blank + 1), 0, 9999))};
}

bool isTypeName(const std::string& name) {
    if (name.empty() || name.size() > kMaxType) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// A title or a record: at most kMaxPacketText bytes of UTF-8 text without NUL.
void textOrFail(const LineReader& r, const std::string& text, const char* what) {
    if (text.size() > kMaxPacketText)
        r.fail(std::string(what) + " длиннее " + std::to_string(kMaxPacketText) + " байт");
    if (text.find('\0') != std::string::npos) r.fail(std::string(what) + " содержит символ NUL");
    if (!core::TextCodec::isValidUtf8(text))
        r.fail(std::string(what) + " не в кодировке UTF-8 (например, в Windows-1251)");
}

std::string dateText(const core::DateTime& value) {
    return core::FormatDateTime("dd.mm.yyyy hh:nn:ss", value, core::FormatSettings::ruRU());
}

}  // namespace

bool isPacketText(std::string_view text) {
    return text.size() <= kMaxPacketText &&
           text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
           core::TextCodec::isValidUtf8(text);
}

Packet readPacket(std::istream& in, std::size_t limit) {
    LineReader r(in, limit);
    Packet p;
    if (r.expect("заголовок") != kMagic) r.fail("это не пакет обмена");
    p.fileId =
        number(r, after(r, r.expect("FILE"), "FILE"), 1, std::numeric_limits<std::int32_t>::max());
    std::tie(p.fromIssuer, p.fromBranch) = pairOf(r, after(r, r.expect("FROM"), "FROM"));
    std::tie(p.toIssuer, p.toBranch) = pairOf(r, after(r, r.expect("TO"), "TO"));
    p.server = int(number(r, after(r, r.expect("SERVER"), "SERVER"), 0, 9999));
    {
        const std::string sent = after(r, r.expect("SENT"), "SENT");
        int d = 0, m = 0, y = 0, h = 0, n = 0, s = 0, used = 0;
        if (sent.size() != 19 ||
            std::sscanf(sent.c_str(), "%2d.%2d.%4d %2d:%2d:%2d%n", &d, &m, &y, &h, &n, &s, &used) !=
                6 ||
            used != 19)
            r.fail("ожидаются дата и время дд.мм.гггг чч:мм:сс");
        const auto when = core::DateTime::tryFromDateTime(y, m, d, h, n, s);
        if (!when) r.fail("нет такой даты: " + sent);
        p.sent = *when;
    }
    {
        const std::string line = r.expect("TITLE");
        p.title = line == "TITLE" ? std::string() : after(r, line, "TITLE");
        textOrFail(r, p.title, "заголовок");
    }
    for (;;) {
        const std::string line = r.expect("END");
        if (line == "END") break;
        const std::string item = after(r, line, "ITEM");
        const std::size_t blank = item.find(' ');
        if (blank == std::string::npos) r.fail("ожидаются тип элемента и число записей");
        PacketItem entry;
        entry.typeName = item.substr(0, blank);
        if (!isTypeName(entry.typeName)) r.fail("неверный тип элемента: " + entry.typeName);
        for (const PacketItem& seen : p.items)
            if (seen.typeName == entry.typeName)
                r.fail("тип элемента повторяется: " + entry.typeName);
        const std::int64_t count = number(r, item.substr(blank + 1), 0, 100'000'000);
        r.expectRecords(count);
        entry.records.reserve(std::size_t(count));
        for (std::int64_t i = 0; i < count; ++i) {
            std::string record = r.expect("записи элемента");
            textOrFail(r, record, "запись");
            r.keep(record);
            entry.records.push_back(std::move(record));
        }
        p.items.push_back(std::move(entry));
    }
    std::string rest;
    while (r.next(rest))
        if (!rest.empty()) r.fail("текст после END");
    return p;
}

Packet readPacketFile(const std::string& fileName) {
    std::ifstream in(std::filesystem::path(fileName), std::ios::binary);
    if (!in)
        throw core::Error(core::ErrorCategory::File, "Не удалось открыть файл обмена " + fileName,
                          fileName);
    return readPacket(in);
}

void writePacket(std::ostream& out, const Packet& p) {
    const auto refuse = [](const std::string& why) {
        throw core::Error(core::ErrorCategory::Internal, "Пакет обмена не записан: " + why, why);
    };
    if (!isPacketText(p.title)) refuse("the title");
    out << kMagic << '\n'
        << "FILE " << p.fileId << '\n'
        << "FROM " << p.fromIssuer << ' ' << p.fromBranch << '\n'
        << "TO " << p.toIssuer << ' ' << p.toBranch << '\n'
        << "SERVER " << p.server << '\n'
        << "SENT " << dateText(p.sent) << '\n'
        << "TITLE " << p.title << '\n';
    for (const PacketItem& item : p.items) {
        if (!isTypeName(item.typeName)) refuse("the change type " + item.typeName);
        out << "ITEM " << item.typeName << ' ' << item.records.size() << '\n';
        for (const std::string& record : item.records) {
            if (!isPacketText(record)) refuse("a record of " + item.typeName);
            out << record << '\n';
        }
    }
    out << "END\n";
}

void writePacketFile(const std::string& fileName, const Packet& packet) {
    const std::filesystem::path target(fileName);
    const std::filesystem::path temporary = target.string() + ".part";
    std::ostringstream text;
    writePacket(text, packet);  // a packet that cannot be written leaves no file behind
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.view();
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw core::Error(core::ErrorCategory::File,
                              "Не удалось записать файл обмена " + fileName, fileName);
        }
    }
    std::error_code failed;
    std::filesystem::rename(temporary, target, failed);
    if (failed) {
        std::filesystem::remove(temporary, failed);
        throw core::Error(core::ErrorCategory::File, "Не удалось записать файл обмена " + fileName,
                          fileName);
    }
}

}  // namespace txnloader
