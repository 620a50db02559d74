// The rules of the stored invoices on their own: what a stored BLOB is, the file names of the
// rebuilt documents, the dBase name proposed, and the leftover exchange files removed at the
// module's end.

#include "LeftoverFiles.h"
#include "StoredDocuments.h"

#include "core/Variant.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using vatinvoice::StoredBlob;

// Builds a blob of exactly `size` bytes: shorter text is padded with 'x', longer text would be
// cut. Size 0 still gives a byte value, not a null one, so the cases can tell Empty from None.
// Text holding a NUL must come as a std::string with its length, since a plain literal would stop
// at the NUL.
core::Variant bytes(std::string text, std::size_t size) {
    text.resize(size, 'x');
    return core::Variant(core::Bytes(text.begin(), text.end()));
}

TEST(StoredRules, ABlobIsAContainerOnlyWithZivInItsFirstTenBytesAndEmptyUpTo128Bytes) {
    // The sizes straddle the limit: 128 bytes are Short even with the mark in front, 129 make a
    // Container. The mark must also fit whole within the first ten bytes: after seven other bytes
    // it fills bytes 8 to 10 and counts, after eight it ends at byte 11 and doesn't.
    const struct {
        const char* name;
        core::Variant blob;
        StoredBlob kind;
    } cases[] = {
        {"null", core::Variant(), StoredBlob::None},
        {"no bytes", bytes("", 0), StoredBlob::Empty},
        {"one byte", bytes("Z", 1), StoredBlob::Short},
        {"128 bytes with the mark", bytes("ZIV", 128), StoredBlob::Short},
        {"129 bytes, mark first", bytes("ZIV", 129), StoredBlob::Container},
        {"mark at bytes 8..10", bytes("\x01\x02\x03\x04\x05\x06\x07ZIV", 400),
         StoredBlob::Container},
        {"mark from byte 9 on", bytes("\x01\x02\x03\x04\x05\x06\x07\x08ZIV", 400),
         StoredBlob::Unknown},
        {"a workbook", bytes(std::string("PK\x03\x04", 4), 400), StoredBlob::Workbook},
        {"a page file", bytes(std::string("TSPAGES\0", 8), 400), StoredBlob::PageFile},
        {"anything else", bytes("#!/bin/sh\nrm -rf ~\n", 400), StoredBlob::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(vatinvoice::classifyBlob(c.blob), c.kind) << c.name;
}

TEST(StoredRules, DocumentFileNamesAndNewNamesEachTime) {
    EXPECT_EQ(vatinvoice::documentFileName("Счет-фактура", "12/1"), "Счет-фактура_12_1");
    // The space in the title and each of the nine separators, the carriage return included, turn
    // into one underscore apiece.
    EXPECT_EQ(vatinvoice::documentFileName("Акт сверки", "a:b*c?d\"e<f>g|h\\i\rj"),
              "Акт_сверки_a_b_c_d_e_f_g_h_i_j");
    // Stands in for the folder. Names are kept with their extension, so a lookup by the bare name
    // would find nothing taken.
    std::set<std::string> files;
    const auto exists = [&](const std::string& f) { return files.count(f) > 0; };
    // Two invoices of equal numbers: the bare name, then 0, then 1.
    std::vector<std::string> names;
    // Each name is taken before the next is asked for. The digit is appended, not added to the
    // number: 125 gives 1250, then 1251.
    for (int i = 0; i < 3; ++i) {
        const std::string name = vatinvoice::newFileName("out/СФ_125", ".xlsx", exists);
        files.insert(name + ".xlsx");
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"out/СФ_125", "out/СФ_1250", "out/СФ_1251"}));
}

TEST(StoredRules, TheProposedDbaseNameIsCutToEightCharactersWithATilde) {
    // Used only where the number is null: 5 March 2024 gives 2435, with no leading zeros.
    const core::DateTime day = core::DateTime::fromDate(2024, 3, 5);
    // The limit counts characters, not UTF-8 bytes: СФ123456 is eight and stays whole, while
    // СФ1234567 is nine, so its first seven are kept and the tilde is the eighth.
    const struct {
        const char* abbreviation;
        core::Variant number;
        const char* name;
    } cases[] = {
        {"СФ", core::Variant(std::int64_t(125)), "СФ125.dbf"},
        {"СФ", core::Variant(std::int64_t(123456)), "СФ123456.dbf"},
        {"СФ", core::Variant(std::int64_t(1234567)), "СФ12345~.dbf"},
        {"СФ", core::Variant(), "СФ2435.dbf"},
        {"Invoice", core::Variant(std::int64_t(7)), "Invoice7.dbf"},
        {"Invoice", core::Variant(), "Invoice~.dbf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vatinvoice::proposedDbfName(c.abbreviation, c.number, day), c.name)
            << c.abbreviation;
}

TEST(StoredRules, TheLeftoverExchangeFilesGoWhenTheModuleEnds) {
    QTemporaryDir folder;
    const std::filesystem::path root = folder.path().toStdString();
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the cleanup object exists.
    std::ofstream(root / "ClientData.dat") << "x";
    std::ofstream(root / "TrnData.dat") << "x";  // GroupData.dat is missing: no error
    std::ofstream(root / "Other.dat") << "x";
    { const vatinvoice::LeftoverFiles files(root); }
    // The object's block has ended here, so its destructor has already run.
    EXPECT_FALSE(std::filesystem::exists(root / "ClientData.dat"));
    EXPECT_FALSE(std::filesystem::exists(root / "TrnData.dat"));
    // A .dat file of another name survives: removal goes by name, not by extension or folder.
    EXPECT_TRUE(std::filesystem::exists(root / "Other.dat"));
}

}  // namespace
