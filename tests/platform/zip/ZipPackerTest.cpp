/*
 * Packs files into zip archives and checks the result with two readers, Python's zipfile and the
 * module's own listing and testing functions. Each packing test works in its own temporary
 * directory. The remaining tests cover failures, the rule that turns a path into an entry name,
 * and the stored fuzz inputs, which are replayed through the fuzzer's entry point. The readback
 * needs Python at the fixed path used below.
 */
#include "zip/ZipPacker.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

// The fuzz target defines this function. Declaring it outside the unnamed namespace with C linkage
// makes the name resolve to that definition.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Missing parent directories are created first. The temporary stream is destroyed at the end of
// its statement, so the bytes are flushed and the file closed before the function returns.
void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The archive as Python's zipfile reads it: name -> "flag compression content". A name without
// the UTF-8 flag is read as CP866, as the receivers' tools read it on their systems.
std::map<std::string, std::string> readWithPython(const fs::path& archive) {
    // Python decodes an unflagged name as CP437, so the script turns it back into bytes and
    // decodes those as CP866. Bit 0x800 marks a UTF-8 name. Contents travel as hex, so tabs or
    // line breaks in a file cannot upset the one-line-per-entry output.
    const char* script = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        utf8 = bool(i.flag_bits & 0x800)
        name = i.filename if utf8 else i.filename.encode('cp437').decode('cp866')
        sys.stdout.buffer.write(('%s\t%d\t%d\t' % (name, utf8, i.compress_type)).encode())
        sys.stdout.buffer.write(z.read(i).hex().encode() + b'\n')
)";
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script, QString::fromStdString(archive.string())});
    // The limit is 30 seconds, given in milliseconds.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::map<std::string, std::string> out;
    for (const auto& line :
         QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // The fields are name, flag, compression and hex content. Empty parts are skipped only
        // when splitting lines, so an empty file still yields its fourth field.
        const auto parts = line.split('\t');
        const auto content = QByteArray::fromHex(parts[3].toLatin1()).toStdString();
        out[parts[0].toStdString()] =
            parts[1].toStdString() + " " + parts[2].toStdString() + " " + content;
    }
    return out;
}

TEST(ZipPacker, PacksRelativePathsThatAnotherReaderReadsBack) {
    QTemporaryDir tmp;
    const fs::path base = tmp.path().toStdString() + "/send/client@example.org";
    // One repeated letter compresses extremely well, so the size limit checked below shows that
    // the data was really deflated.
    const std::string big(200000, 'x');
    write(base / "2026-12-01" / "Отчёт по картам.xlsx", big);
    write(base / "A" / "B" / "plain.txt", "plain");
    write(base / "日本.txt", "cjk");
    // This file lies outside the base directory and is therefore stored under its bare file name.
    write(fs::path(tmp.path().toStdString()) / "outside.txt", "outside");
    const fs::path archive = base.parent_path() / "Reports.zip";

    zipfile::packFiles(
        base,
        {base / "2026-12-01" / "Отчёт по картам.xlsx", base / "A" / "B" / "plain.txt",
         base / "日本.txt", fs::path(tmp.path().toStdString()) / "outside.txt"},
        archive);

    // 8 = deflate; names that are not ASCII in UTF-8 with the UTF-8 flag.
    const std::map<std::string, std::string> expected = {
        {"2026-12-01/Отчёт по картам.xlsx", "1 8 " + big},
        {"A/B/plain.txt", "0 8 plain"},
        {"日本.txt", "1 8 cjk"},
        {"outside.txt", "0 8 outside"},
    };
    EXPECT_EQ(readWithPython(archive), expected);
    EXPECT_LT(fs::file_size(archive), 10000u);

    // The map used above loses the order of entries; this list shows that they keep the order in
    // which the files were given. The size reported is that of the unpacked content.
    const auto entries = zipfile::listEntries(archive);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "2026-12-01/Отчёт по картам.xlsx");
    EXPECT_EQ(entries[0].size, big.size());
    EXPECT_EQ(entries[2].name, "日本.txt");

    // A second packing under the same name replaces the whole archive.
    zipfile::packFiles(base, {base / "A" / "B" / "plain.txt"}, archive);
    EXPECT_EQ(readWithPython(archive),
              (std::map<std::string, std::string>{{"A/B/plain.txt", "0 8 plain"}}));
}

TEST(ZipPacker, Failures) {
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    write(dir / "a.txt", std::string(5000, 'a'));

    // The first file could be packed, yet the missing second one fails the whole call, and no
    // partial archive may stay behind. The stage must not be Test, because the failure comes
    // before there is a finished archive to test.
    try {
        zipfile::packFiles(dir, {dir / "a.txt", dir / "missing.txt"}, dir / "x.zip");
        FAIL() << "a missing file was packed";
    } catch (const zipfile::ZipError& e) {
        EXPECT_NE(e.stage(), zipfile::ZipStage::Test);
    }
    EXPECT_FALSE(fs::exists(dir / "x.zip"));
    // The packer does not create the folder of the target archive.
    EXPECT_THROW(zipfile::packFiles(dir, {dir / "a.txt"}, dir / "no-such-folder" / "x.zip"),
                 zipfile::ZipError);

    // A damaged archive fails its test; a file that is no archive cannot be listed.
    zipfile::packFiles(dir, {dir / "a.txt"}, dir / "ok.zip");
    std::string bytes = read(dir / "ok.zip");
    // Byte 40 lies beyond the 30-byte fixed part of the first local header and the five-byte name
    // "a.txt". XOR with a nonzero value is certain to change it.
    bytes[40] = char(bytes[40] ^ 0x55);
    write(dir / "bad.zip", bytes);
    try {
        zipfile::testArchive(dir / "bad.zip");
        FAIL() << "a damaged archive passed its test";
    } catch (const zipfile::ZipError& e) {
        EXPECT_EQ(e.stage(), zipfile::ZipStage::Test);
    }
    write(dir / "text.zip", "not an archive");
    EXPECT_THROW(zipfile::listEntries(dir / "text.zip"), zipfile::ZipError);
    EXPECT_THROW(zipfile::listEntries(dir / "none.zip"), zipfile::ZipError);
}

TEST(ZipPacker, EntryNames) {
    // A trailing slash on the base makes no difference. Dots are resolved before the comparison,
    // so a path that climbs out of the base keeps only its file name, as does one in a sibling
    // directory. Backslashes become underscores, so no reader can take them for separators.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/s/a", "/s/a/x.txt", "x.txt"},           {"/s/a/", "/s/a/d/x.txt", "d/x.txt"},
        {"/s/a", "/s/a/./d/../x.txt", "x.txt"},    {"/s/a", "/s/b/x.txt", "x.txt"},
        {"/s/a", "/s/a/../../etc/x.txt", "x.txt"}, {"/s/a", "/s/a/d\\..\\x.txt", "d_.._x.txt"},
    };
    for (auto [base, file, name] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(zipfile::entryName(base, file), name);
    }
}

// The entry point swallows ZipError, so an input fails here only by another exception or a crash.
TEST(ZipPacker, FuzzRegressions) {
    const auto dir = fs::path(TESS_TEST_SOURCE_DIR) / "fuzz" / "regressions";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = read(entry.path());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    // An empty directory would otherwise pass without testing anything.
    EXPECT_GT(count, 0);
}

}  // namespace
