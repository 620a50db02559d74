#pragma once

#include "core/DateTime.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The exchange packet file ("*.dat") that the operating centre and the processing centre send
// each other: UTF-8 text, one line each (LF, a CR before it is dropped):
//
//   EXCHANGE PACKET 1
//   FILE <file number>
//   FROM <issuer> <branch>          the sender
//   TO <issuer> <branch>            the addressee; the processing centre is 0 0
//   SERVER <exchange server number>
//   SENT <dd.mm.yyyy hh:nn:ss>
//   TITLE <text>
//   ITEM <change type> <count>      then exactly <count> record lines, each one record
//   ...
//   END
//
// A file that departs from this in any way is refused whole with the line it failed at, so a
// packet is never taken in part.
namespace txnloader {

// The most bytes of a title or a record, which the reader and the writer both hold to.
constexpr std::size_t kMaxPacketText = 4000;

// Whether a title or a record can stand in a packet: UTF-8 text of at most kMaxPacketText bytes
// without line breaks or NUL.
bool isPacketText(std::string_view text);

struct PacketItem {
    std::string typeName;              // [A-Z0-9_], at most 40 characters
    std::vector<std::string> records;  // each a packet text (isPacketText)
};

struct Packet {
    std::int64_t fileId = 0;
    int fromIssuer = 0, fromBranch = 0;
    int toIssuer = 0, toBranch = 0;
    int server = 0;
    core::DateTime sent;
    std::string title;
    std::vector<PacketItem> items;
};

// Reads a whole packet; throws core::Error (format) naming the line that is wrong. `limit` caps
// the bytes read and the memory the records take, so a huge file fails instead of filling the
// memory: an item that counts more records than could stay within it fails at its line before
// any of them is read, and a line longer than the format allows fails as it is read.
Packet readPacket(std::istream& in, std::size_t limit = std::size_t(1) << 30);
Packet readPacketFile(const std::string& fileName);

// Writes the packet as readPacket reads it; throws core::Error when a value cannot be written
// so (a record with a line break, a type name that is not a name).
void writePacket(std::ostream& out, const Packet& packet);
// Written beside the target and renamed into place, so a reader never sees half a packet.
void writePacketFile(const std::string& fileName, const Packet& packet);

}  // namespace txnloader
