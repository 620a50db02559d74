// Documents stored by earlier releases: the receiver of each older data layout, its conversion
// into the current one, and stored containers of older layouts read back whole.

#include "InvoicekitTestSupport.h"

#include "invoicekit/OlderLayouts.h"

#include "core/Error.h"
#include "data/DataSetStream.h"
#include "data/MemTable.h"

#include <cstring>
#include <fstream>
#include <iterator>

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

class Layouts : public LibraryTest {};

// A null reads as an empty text here, so a test that cares about the difference has to ask isNull
// as well.
std::string text(data::MemTable& table, const char* field) {
    return table.fieldByName(field).value().toString();
}

// Overwrites four bytes that must already exist, since memcpy does not grow the vector. The value
// goes in with the host's byte order.
void putInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(&bytes[offset], &value, 4);
}

// A container as a release of that layout wrote it: a text section and the three datasets in
// the receivers' layouts, one client of two lines in one group.
std::vector<std::uint8_t> olderContainer(IBaseZIVInt& doc, int version) {
    // The header has a fixed size: the signature at 0, the version at 21, the number of sections
    // at 25, and four entries of 10 bytes from 29 on. 29 + 4 * 10 = 69, so the first section
    // starts at 69.
    std::vector<std::uint8_t> bytes(69, 0);
    std::memcpy(bytes.data(), "ZIV unit", 8);
    putInt32(bytes, 21, version);
    putInt32(bytes, 25, 4);
    const std::string keys =
        "\r\n[FactParams]\r\nFactNum=31\r\nPrecision=2\r\nPriceGroup=0\r\nClientByGroup=0\r\n"
        "UseGrpParams=0\r\nPrintDogovorNum=0\r\nSplitGoodsReceiver=0\r\n[FirmParams]\r\n"
        "SenderOKPO=111\r\nManager=M\r\nMGR_JOBTITLE=D\r\nSplitGoodsSender=0\r\n[ComFields]\r\n"
        "s4=100\r\ns5a=0\r\ns5b=0\r\nDt1=01.03.2024\r\nDt2=31.03.2024\r\n";
    // Holds offset and length per section. The text section follows the header directly, and the
    // datasets are added below as they are appended.
    std::vector<std::pair<std::int32_t, std::int32_t>> at{{69, std::int32_t(keys.size())}};
    bytes.insert(bytes.end(), keys.begin(), keys.end());
    // The order client, group, line is part of the format: the position in this array becomes the
    // index byte of the section's entry.
    data::MemTable* sets[] = {doc.GetClientDSByVersion(version), doc.GetGrpDSByVersion(version),
                              doc.GetTrnDSByVersion(version)};
    // Skips a field the layout does not have, so one set of values serves the receivers of all the
    // versions.
    auto set = [](data::MemTable& t, const char* name, core::Variant value) {
        if (data::Field* f = t.findField(name)) f->setValue(std::move(value));
    };
    sets[0]->emptyDataSet();
    sets[0]->append();
    set(*sets[0], "ID_CLIENT", 7);
    set(*sets[0], "Name", "ЗАО «Ромашка»");
    set(*sets[0], "OKPO", "11223344");
    set(*sets[0], "GoodsReceiverOKPO", "55667788");
    set(*sets[0], "TEL", "123-45-67");
    set(*sets[0], "HEAD_MANAGER_DOC", "Устав");
    sets[0]->post();
    sets[1]->emptyDataSet();
    sets[1]->append();
    set(*sets[1], "ID_client", 7);
    set(*sets[1], "ID_group", 2);
    set(*sets[1], "SenderAddress", "Тверь, ул. Складская, 3");
    sets[1]->post();
    sets[2]->emptyDataSet();
    // The second line has no service, which checks how a null identifier is converted. The amounts
    // are 10 and 20, so the lines can be told apart after reading.
    for (int line : {1, 2}) {
        sets[2]->append();
        set(*sets[2], "ID_CLIENT", 7);
        set(*sets[2], "ID_USLUGI", line == 1 ? core::Variant(1234) : core::Variant());
        set(*sets[2], "UslName", "Бензин АИ-95");
        set(*sets[2], "AMOUNT", 10.0 * line);
        set(*sets[2], "OKEI_CODE", "112");
        sets[2]->post();
    }
    for (data::MemTable* table : sets) {
        const auto packet = data::DataSetStream::save(*table);
        // The offset is the container's length before the packet goes in, so this must come before
        // the insert.
        at.emplace_back(std::int32_t(bytes.size()), std::int32_t(packet.size()));
        bytes.insert(bytes.end(), packet.begin(), packet.end());
        // The rows are in the packet by now, and the receiver is left empty for its next use.
        table->emptyDataSet();
    }
    // The entries are filled last, when the offsets and lengths are known. An entry is a kind byte
    // (0 for text, 1 for a dataset), the offset, the length and an index byte, 255 for the text.
    // For i = 2, the groups, the kind is at 49, the offset at 50, the length at 54 and the index 1
    // at 58.
    for (std::size_t i = 0; i < at.size(); ++i) {
        bytes[29 + 10 * i] = i == 0 ? 0 : 1;
        putInt32(bytes, 29 + 10 * i + 1, at[i].first);
        putInt32(bytes, 29 + 10 * i + 5, at[i].second);
        bytes[29 + 10 * i + 9] = i == 0 ? 255 : std::uint8_t(i - 1);
    }
    return bytes;
}

std::filesystem::path fixture(int version) {
    return std::filesystem::path(TESS_TEST_SOURCE_DIR) / "golden" /
           ("layout-" + std::to_string(version) + ".ziv");
}

}  // namespace

TEST_F(Layouts, EachOlderVersionHasItsReceiver) {
    auto doc = testDocument();
    // Fields of the client, group and line receivers by version, and the receivers' names.
    const int clientCounts[] = {9,  10, 12, 12, 12, 16, 16, 30, 32, 46, 50,
                                50, 54, 54, 54, 54, 55, 63, 65, 69, 71};
    const int lineCounts[] = {11, 11, 11, 11, 12, 12, 12, 12, 12, 12, 15,
                              15, 15, 16, 16, 16, 16, 16, 18, 19, 19};
    // The tables start at version 1, so version v reads entry v - 1: version 8 expects 30 client
    // fields and 12 line fields. Groups changed only twice, at 4 and at 7.
    for (int v = 1; v <= 21; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(doc->GetClientDSByVersion(v)->fieldCount(), clientCounts[v - 1]);
        EXPECT_EQ(doc->GetGrpDSByVersion(v)->fieldCount(), v <= 3 ? 7 : v <= 6 ? 9 : 12);
        EXPECT_EQ(doc->GetTrnDSByVersion(v)->fieldCount(), lineCounts[v - 1]);
    }
    // Pointers are compared here: versions with the same layout share one table. Where the layout
    // equals the current one, as for groups from 7 and lines from 20, the receiver is the current
    // dataset itself, and a conversion must not empty it as it would another.
    EXPECT_EQ(doc->GetClientDSByVersion(15), doc->GetClientDSByVersion(14));
    EXPECT_EQ(doc->GetClientDSByVersion(21), doc->GetClientDS());
    EXPECT_EQ(doc->GetGrpDSByVersion(7), doc->GetGrpDS());
    EXPECT_EQ(doc->GetTrnDSByVersion(20), doc->GetTrnDS());
    // The names differ in the case of their first letter, and the comparison is exact.
    EXPECT_EQ(doc->GetClientDSByVersion(1)->name(), "OldClientDS_1");
    EXPECT_EQ(doc->GetClientDSByVersion(19)->name(), "oldClientDS_19");
    // The field turns from a number into a text between layouts 14 and 15, so lines from 14 and
    // below need their value converted and not just copied.
    EXPECT_EQ(doc->GetTrnDSByVersion(15)->field(1).type(), data::FieldType::String);
    EXPECT_EQ(doc->GetTrnDSByVersion(14)->field(1).type(), data::FieldType::Integer);
    // Texts are cut to the size the older layout had.
    EXPECT_EQ(doc->GetClientDSByVersion(5)->fieldByName("Name").size(), 100);
    EXPECT_EQ(doc->GetClientDSByVersion(19)->fieldByName("DOGOVOR").size(), 40);
    EXPECT_EQ(doc->GetClientDSByVersion(20)->fieldByName("DOGOVOR").size(), 200);
}

TEST_F(Layouts, OlderClientsTakeTheCurrentFieldsTheirVersionHad) {
    // The expected values differ by what a version lacked: version 1 has no consignee code and no
    // telephone, version 2 has the code but no telephone. A missing telephone becomes null from
    // version 1 and an empty text from version 2, so telNull is checked beside the text.
    struct Case {
        int version;
        const char* kpp;
        const char* receiverOkpo;
        const char* tel;
        bool telNull;
    } cases[] = {
        {1, "", "11223344", "", true},   // OKPO doubles as the consignee's
        {2, "", "55667788", "", false},  // TEL stated empty
        {4, "", "55667788", "123-45-67", false},
        {6, "", "55667788", "123-45-67", false},
        {20, "", "55667788", "123-45-67", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto doc = testDocument();
        // A leftover row that the conversion has to remove: the count of 1 below fails if the old
        // clients are added to the current ones.
        doc->GetClientDS()->appendRecord({99});
        data::MemTable& old = *doc->GetClientDSByVersion(c.version);
        old.append();
        old.fieldByName("ID_CLIENT").setValue(7);
        old.fieldByName("Name").setValue("ЗАО «Ромашка»");
        old.fieldByName("OKPO").setValue("11223344");
        // findField gives null for a field the layout lacks, where fieldByName is used for those
        // present in all the versions tried.
        if (data::Field* f = old.findField("GoodsReceiverOKPO")) f->setValue("55667788");
        if (data::Field* f = old.findField("TEL")) f->setValue("123-45-67");
        if (data::Field* f = old.findField("KPP")) f->setValue(std::string());
        old.post();
        doc->ConvertClientDS(c.version);
        data::MemTable& now = *doc->GetClientDS();
        ASSERT_EQ(now.recordCount(), 1);
        // The conversion leaves the current dataset on its first record, so the fields below can
        // be read without moving the cursor.
        EXPECT_EQ(now.recNo(), 1);
        EXPECT_EQ(now.fieldByName("ID_CLIENT").value().toInt64(), 7);
        EXPECT_EQ(text(now, "Name"), "ЗАО «Ромашка»");
        EXPECT_EQ(text(now, "OKPO"), "11223344");
        // KPP has to be an empty text and not null, whether or not the older layout had the field.
        EXPECT_FALSE(now.fieldByName("KPP").value().isNull());
        EXPECT_EQ(text(now, "KPP"), c.kpp);
        EXPECT_EQ(text(now, "GoodsReceiverOKPO"), c.receiverOkpo);
        EXPECT_EQ(now.fieldByName("TEL").value().isNull(), c.telNull);
        EXPECT_EQ(text(now, "TEL"), c.tel);
        EXPECT_TRUE(now.fieldByName("HEAD_MANAGER_DOC").value().isNull());
    }
}

TEST_F(Layouts, OlderGroupsAndLinesKeepTheirFieldsByName) {
    auto doc = testDocument();
    data::MemTable& groups = *doc->GetGrpDSByVersion(5);
    // The values go in by position, six for the nine fields of layout 5. The checks by name then
    // show that they reach the right fields of the current layout.
    groups.appendRecord({7, 2, "Основная", "770101001", "Склад", "Тверь, ул. Складская, 3"});
    doc->ConvertGrpDS(5);
    data::MemTable& grp = *doc->GetGrpDS();
    ASSERT_EQ(grp.recordCount(), 1);
    EXPECT_EQ(text(grp, "KPP"), "770101001");
    EXPECT_EQ(text(grp, "SenderAddress"), "Тверь, ул. Складская, 3");
    EXPECT_TRUE(grp.fieldByName("SenderPhone").value().isNull());

    doc->GetGrpDSByVersion(2)->appendRecord({7, 3, "Вторая"});
    doc->ConvertGrpDS(2);
    // The row from layout 5 is gone: a conversion replaces the groups and does not add to them.
    ASSERT_EQ(grp.recordCount(), 1);
    // Only three values were given, and these two fields must still come out as empty texts.
    EXPECT_EQ(grp.fieldByName("KPP").value(), core::Variant(std::string()));
    EXPECT_EQ(grp.fieldByName("SenderKPP").value(), core::Variant(std::string()));

    // Layouts from 7 on were loaded into the groups themselves.
    doc->ConvertGrpDS(9);
    // For version 9 the receiver and the target are one table, so emptying the target first would
    // lose the row. The conversion has to leave it alone.
    EXPECT_EQ(grp.recordCount(), 1);
    EXPECT_EQ(text(grp, "Name"), "Вторая");

    // The service becomes a text in all cases: the number 1234 turns into "1234", a null into an
    // empty text, and the text "95" of layout 15 stays as it is. Layout 4 has no unit code, which
    // comes out empty.
    struct Line {
        int version;
        core::Variant service;
        const char* serviceText;
        const char* okei;
    } lines[] = {
        {4, 1234, "1234", ""},
        {4, core::Variant(), "", ""},
        {14, 1234, "1234", "112"},
        {15, "95", "95", "112"},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.version);
        data::MemTable& old = *doc->GetTrnDSByVersion(c.version);
        // The document is kept across the cases and version 4 comes up twice, so without this the
        // first case's row could be converted along with the second.
        old.emptyDataSet();
        old.append();
        old.fieldByName("ID_USLUGI").setValue(c.service);
        old.fieldByName("AMOUNT").setValue(4.0);
        if (data::Field* f = old.findField("OKEI_CODE")) f->setValue("112");
        old.post();
        doc->ConvertTrnDS(c.version);
        data::MemTable& now = *doc->GetTrnDS();
        ASSERT_EQ(now.recordCount(), 1);
        EXPECT_EQ(now.fieldByName("ID_USLUGI").value(), core::Variant(std::string(c.serviceText)));
        EXPECT_EQ(text(now, "OKEI_CODE"), c.okei);
        EXPECT_EQ(now.fieldByName("AMOUNT").value().toDouble(), 4.0);
        EXPECT_TRUE(now.fieldByName("goods").value().isNull());
    }
}

TEST_F(Layouts, TheCurrentLayoutAndEmptyReceiversChangeNothingElse) {
    auto doc = testDocument();
    doc->GetClientDS()->appendRecord({1});
    doc->GetGrpDS()->appendRecord({1, 1});
    doc->GetTrnDS()->appendRecord({1, "1"});
    // At 21 the receivers are the current datasets, so these three calls must do nothing. One that
    // emptied its target would lose the rows just added.
    doc->ConvertClientDS(21);
    doc->ConvertGrpDS(21);
    doc->ConvertTrnDS(21);
    EXPECT_EQ(doc->GetClientDS()->recordCount(), 1);
    EXPECT_EQ(doc->GetGrpDS()->recordCount(), 1);
    EXPECT_EQ(doc->GetTrnDS()->recordCount(), 1);
    // A receiver without rows leaves the current dataset empty.
    doc->ConvertClientDS(3);
    doc->ConvertGrpDS(3);
    doc->ConvertTrnDS(3);
    EXPECT_EQ(doc->GetClientDS()->recordCount(), 0);
    EXPECT_EQ(doc->GetGrpDS()->recordCount(), 0);
    EXPECT_EQ(doc->GetTrnDS()->recordCount(), 0);
}

TEST_F(Layouts, UnknownVersionsAndClosedReceiversFail) {
    // Two versions below the first layout and one above the current, because the two sides fail at
    // different points.
    for (int version : {0, -1, 22}) {
        SCOPED_TRACE(version);
        auto doc = testDocument();
        doc->GetClientDS()->appendRecord({1});
        doc->GetGrpDS()->appendRecord({1, 1});
        doc->GetTrnDS()->appendRecord({1, "1"});
        // Asking for the client receiver gives null, while the group and line receivers throw for
        // the same version. ConvertClientDS throws like the other conversions.
        EXPECT_EQ(doc->GetClientDSByVersion(version), nullptr);
        // The trailing carriage return is part of the message, and the comparison below is exact.
        const std::string expected =
            "Версия данных " + std::to_string(version) + " не поддерживается\r";
        // All the calls run on one document in this order, so the row counts checked after the
        // loop are what the three conversions left behind.
        for (auto call : std::initializer_list<std::function<void()>>{
                 [&] { doc->GetGrpDSByVersion(version); }, [&] { doc->GetTrnDSByVersion(version); },
                 [&] { doc->ConvertClientDS(version); }, [&] { doc->ConvertGrpDS(version); },
                 [&] { doc->ConvertTrnDS(version); }}) {
            try {
                call();
                // ADD_FAILURE records the miss without leaving the test, so the remaining calls
                // are still checked.
                ADD_FAILURE() << "no failure";
            } catch (const core::Error& e) {
                EXPECT_EQ(std::string(e.what()), expected);
            }
        }
        // Below the current layout the datasets were emptied before the failure.
        const int left = version < 21 ? 0 : 1;
        // Versions 0 and -1 leave no rows. Version 22 is above the current layout and fails before
        // anything is emptied, so the one row added to each dataset stays.
        EXPECT_EQ(doc->GetClientDS()->recordCount(), left);
        EXPECT_EQ(doc->GetGrpDS()->recordCount(), left);
        EXPECT_EQ(doc->GetTrnDS()->recordCount(), left);
    }
    auto doc = testDocument();
    doc->GetClientDS()->appendRecord({1});
    doc->GetClientDSByVersion(8)->close();
    doc->GetGrpDSByVersion(4)->close();
    doc->GetTrnDSByVersion(12)->close();
    // A closed client receiver is an error, and the current clients are already emptied when it is
    // thrown. Closed group and line receivers below pass without an exception and leave the groups
    // empty.
    EXPECT_THROW(doc->ConvertClientDS(8), core::Error);
    EXPECT_EQ(doc->GetClientDS()->recordCount(), 0);
    doc->GetGrpDS()->appendRecord({1, 1});
    EXPECT_NO_THROW(doc->ConvertGrpDS(4));
    EXPECT_NO_THROW(doc->ConvertTrnDS(12));
    EXPECT_EQ(doc->GetGrpDS()->recordCount(), 0);
}

TEST_F(Layouts, ContainersOfOlderLayoutsReadIntoTheCurrentOne) {
    // The versions are chosen from both sides of the changes: 1 lacks the consignee code and the
    // telephone, 4 has them but no unit code, 14 has the unit code with a numeric service, and 20
    // has the service as a text.
    for (int version : {1, 4, 14, 20}) {
        SCOPED_TRACE(version);
        auto maker = testDocument();
        const auto bytes = olderContainer(*maker.get(), version);
        // With the variable set, the file is rewritten before it is read, so the comparison below
        // then passes by construction. The golden folder must exist, as a file stream does not
        // create it.
        if (std::getenv("TESS_REGENERATE_GOLDEN"))
            std::ofstream(fixture(version), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::ifstream in(fixture(version), std::ios::binary);
        ASSERT_TRUE(in) << fixture(version);
        const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(in), {}};
        // A difference is reported, but the test goes on and still reads the stored file.
        EXPECT_EQ(stored, bytes) << "TESS_REGENERATE_GOLDEN=1 rewrites " << fixture(version);

        // A second document takes the stored bytes, so the rows found below can only come from the
        // file and not from the receivers that olderContainer filled.
        auto doc = testDocument();
        doc->LoadFromStream(stored);
        EXPECT_EQ(doc->GetFactParams().FactNum, "31");
        EXPECT_EQ(doc->GetS4(), 100);
        data::MemTable& clients = *doc->GetClientDS();
        ASSERT_EQ(clients.recordCount(), 1);
        EXPECT_EQ(text(clients, "Name"), "ЗАО «Ромашка»");
        EXPECT_EQ(text(clients, "GoodsReceiverOKPO"), version == 1 ? "11223344" : "55667788");
        EXPECT_EQ(text(clients, "TEL"), version == 1 ? "" : "123-45-67");
        // Empty in all four versions: olderContainer offers a value, but set writes it only where
        // the receiver has such a field.
        EXPECT_EQ(text(clients, "HEAD_MANAGER_DOC"), "");
        data::MemTable& groups = *doc->GetGrpDS();
        ASSERT_EQ(groups.recordCount(), 1);
        EXPECT_EQ(text(groups, "SenderAddress"), "Тверь, ул. Складская, 3");
        data::MemTable& lines = *doc->GetTrnDS();
        ASSERT_EQ(lines.recordCount(), 2);
        lines.first();
        // An integer in versions 1 to 14 and a text in 20, it reads the same after the conversion.
        EXPECT_EQ(text(lines, "ID_USLUGI"), "1234");
        EXPECT_EQ(text(lines, "OKEI_CODE"), version >= 14 ? "112" : "");
        lines.next();
        // The second line was stored without a service, which reads as an empty text. Its amount
        // is 10.0 * 2 = 20.0.
        EXPECT_EQ(text(lines, "ID_USLUGI"), "");
        EXPECT_EQ(lines.fieldByName("AMOUNT").value().toDouble(), 20.0);
    }
}
