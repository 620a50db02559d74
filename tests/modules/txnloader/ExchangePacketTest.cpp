// The exchange packet file: what the reader refuses (and at which line), the writer's round
// trip, and the fuzz target's findings replayed.

#include "ExchangePacket.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

const std::string kHead =
    "EXCHANGE PACKET 1\nFILE 12\nFROM 0 0\nTO 1 2\nSERVER 3\nSENT 05.03.2024 10:20:30\n"
    "TITLE Сервер обмена №3\n";

txnloader::Packet read(const std::string& text) {
    std::istringstream in(text);
    return txnloader::readPacket(in);
}

// The line number the reader names when it refuses `text`; 0 when it reads it.
int refusedAt(const std::string& text) {
    try {
        read(text);
        return 0;
    } catch (const core::Error& e) {
        const std::string message = e.what();
        const std::string mark = "строка ";
        const std::size_t at = message.find(mark);
        return at == std::string::npos ? -1 : std::stoi(message.substr(at + mark.size()));
    }
}

TEST(ExchangePacket, ReadsTheHeaderAndEveryItemWithItsRecords) {
    const txnloader::Packet p =
        read(kHead + "ITEM TRN 2\r\n1001;05.03.2024 10:00:00;12.5\n\nITEM CARDS 0\nEND\n\n");
    EXPECT_EQ(p.fileId, 12);
    EXPECT_EQ(std::make_pair(p.fromIssuer, p.fromBranch), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(p.toIssuer, p.toBranch), std::make_pair(1, 2));
    EXPECT_EQ(p.server, 3);
    EXPECT_EQ(p.sent, core::DateTime::fromDateTime(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(p.title, "Сервер обмена №3");
    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_EQ(p.items[0].typeName, "TRN");
    EXPECT_EQ(p.items[0].records, (std::vector<std::string>{"1001;05.03.2024 10:00:00;12.5", ""}));
    EXPECT_EQ(p.items[1].typeName, "CARDS");
    EXPECT_TRUE(p.items[1].records.empty());
}

// A damaged packet is refused whole, naming the line it failed at.
TEST(ExchangePacket, RefusesADamagedPacketAtTheLineThatIsWrong) {
    const struct {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"empty", "", 1},
        {"another file", "<?xml version=\"1.0\"?>\n", 1},
        {"file number missing", "EXCHANGE PACKET 1\nFROM 0 0\n", 2},
        {"file number 0", "EXCHANGE PACKET 1\nFILE 0\n", 2},
        {"file number not a number", "EXCHANGE PACKET 1\nFILE 1x\n", 2},
        {"one number of the sender", "EXCHANGE PACKET 1\nFILE 1\nFROM 0\n", 3},
        {"a negative branch", "EXCHANGE PACKET 1\nFILE 1\nFROM 0 0\nTO 1 -2\n", 4},
        {"no such date",
         "EXCHANGE PACKET 1\nFILE 1\nFROM 0 0\nTO 1 1\nSERVER 1\nSENT 30.02.2024 10:00:00\n", 6},
        {"a date in another form",
         "EXCHANGE PACKET 1\nFILE 1\nFROM 0 0\nTO 1 1\nSERVER 1\nSENT 2024-03-05 10:00:00\n", 6},
        {"no END", kHead + "ITEM TRN 0\n", 9},
        {"fewer records than counted", kHead + "ITEM TRN 3\na\nb\n", 11},
        {"a type that is no name", kHead + "ITEM trn 0\nEND\n", 8},
        {"a type twice", kHead + "ITEM TRN 0\nITEM TRN 0\nEND\n", 9},
        {"an item without a count", kHead + "ITEM TRN\nEND\n", 8},
        {"text after END", kHead + "END\nITEM TRN 0\n", 9},
        {"a carriage return inside a record", kHead + "ITEM TRN 1\na\rb\nEND\n", 9},
        {"a record over 4000 bytes", kHead + "ITEM TRN 1\n" + std::string(4001, 'x') + "\nEND\n",
         9},
        {"a record in Windows-1251", kHead + "ITEM TRN 1\n1001;\xCA\xEE\xF4\xE5\nEND\n", 9},
        {"a NUL in a record", kHead + "ITEM TRN 1\n" + std::string("a\0b", 3) + "\nEND\n", 9},
        {"a title over 4000 bytes",
         "EXCHANGE PACKET 1\nFILE 1\nFROM 0 0\nTO 1 1\nSERVER 1\nSENT 05.03.2024 10:00:00\nTITLE " +
             std::string(4001, 't') + "\nEND\n",
         7},
        {"a title in Windows-1251",
         "EXCHANGE PACKET 1\nFILE 1\nFROM 0 0\nTO 1 1\nSERVER 1\nSENT 05.03.2024 10:00:00\nTITLE "
         "\xD1\xE5\xF0\xE2\xE5\xF0\nEND\n",
         7},
    };
    for (const auto& c : cases) EXPECT_EQ(refusedAt(c.text), c.line) << c.what;
}

// An endless stream of one byte, counting what was taken from it.
class Endless : public std::streambuf {
public:
    explicit Endless(std::string head, char fill = 'x') : head_(std::move(head)), fill_(fill) {}
    std::size_t taken = 0;

protected:
    int_type underflow() override {
        const char c = taken < head_.size() ? head_[taken] : fill_;
        buffer_ = c;
        setg(&buffer_, &buffer_, &buffer_ + 1);
        return traits_type::to_int_type(c);
    }
    int_type uflow() override {
        const int_type c = underflow();
        ++taken;
        gbump(1);
        return c;
    }

private:
    std::string head_;
    char fill_;
    char buffer_ = 0;
};

// The memory a packet takes stays within the cap: a line is refused as soon as it is longer than
// any the format has, not after it was read whole, and records count as the memory they take, so
// that many empty ones do not pass a cap of bytes.
TEST(ExchangePacket, ItsMemoryIsBoundedByTheCap) {
    Endless endless(kHead + "ITEM TRN 1\n");
    std::istream in(&endless);
    try {
        txnloader::readPacket(in);
        ADD_FAILURE() << "an endless line was read";
    } catch (const core::Error& e) {
        EXPECT_NE(std::string(e.what()).find("строка 9"), std::string::npos) << e.what();
    }
    EXPECT_LT(endless.taken, kHead.size() + 5000);

    const std::string empty = kHead + "ITEM TRN 100000\n" + std::string(100000, '\n') + "END\n";
    std::istringstream many(empty);
    EXPECT_THROW(txnloader::readPacket(many, 1 << 20), core::Error)
        << "100,000 empty records take more than 1 MB, though their bytes do not";

    // Records an item counts that could never stay within the cap are refused at its line,
    // before any is read: twenty million empty lines (20 MB) under the standard cap, and a
    // second item that the first one's records leave no room for.
    const struct {
        const char* what;
        std::string head;
        std::size_t limit;
        int line;
    } counted[] = {
        {"20,000,000 empty records", kHead + "ITEM TRN 20000000\n", std::size_t(1) << 30, 8},
        {"a second item beyond the cap",
         kHead + "ITEM TRN 10000\n" + std::string(10000, '\n') + "ITEM CARDS 10000\n", 1 << 20,
         10009},
    };
    for (const auto& c : counted) {
        Endless lines(c.head, '\n');
        std::istream stream(&lines);
        try {
            txnloader::readPacket(stream, c.limit);
            ADD_FAILURE() << c.what;
        } catch (const core::Error& e) {
            EXPECT_NE(std::string(e.what()).find("(строка " + std::to_string(c.line) +
                                                 "): файл слишком велик"),
                      std::string::npos)
                << c.what << ": " << e.what();
        }
        EXPECT_LE(lines.taken, c.head.size()) << c.what << ": no record of it was read";
    }
    std::istringstream fewer(kHead + "ITEM TRN 1000\n" + std::string(1000, '\n') + "END\n");
    EXPECT_EQ(txnloader::readPacket(fewer, 1 << 20).items.at(0).records.size(), 1000u);
}

TEST(ExchangePacket, ReadsBackWhatItWrites) {
    txnloader::Packet p;
    p.fileId = 4;
    p.fromIssuer = 1;
    p.fromBranch = 1;
    p.server = 2;
    p.sent = core::DateTime::fromDateTime(2026, 12, 1, 8, 5, 0);
    p.title = "Сервер обмена №2";
    p.items = {{"ZQK_TRN", {"CHK-1;01.12.2026 08:00:00;1001;10.5", std::string(4000, 'z')}},
               {"STOP_LIST", {}}};
    std::ostringstream out;
    txnloader::writePacket(out, p);
    const txnloader::Packet back = read(out.str());
    EXPECT_EQ(back.fileId, 4);
    EXPECT_EQ(back.sent, p.sent);
    EXPECT_EQ(back.title, p.title);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].records, p.items[0].records);
    EXPECT_EQ(back.items[1].typeName, "STOP_LIST");

    // What the reader could not read back is never written, and no file is left behind.
    p.items[0].records.push_back("two\nlines");
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "txnl-refused.dat";
    std::filesystem::remove(file);
    EXPECT_THROW(txnloader::writePacketFile(file.string(), p), core::Error);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

TEST(ExchangePacket, TheFuzzTargetsFindingsStayFixed) {
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TESS_TXNLOADER_REGRESSIONS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size()),
                  0)
            << entry.path();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
