// The stored form of a document: its bytes, the round trip, the keys older containers lack, and
// damaged or unknown containers refused before the document changes.

#include "InvoicekitTestSupport.h"

#include "invoicekit/TBGLExport.h"

#include "../support/FuzzReplay.h"

#include "core/Error.h"
#include "core/TextCodec.h"
#include "data/MemTable.h"
#include "textbank/ComLanguages.h"
#include "textbank/InvoicekitResources.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

// The month is fixed to March 2024, so the day has to lie in 1 to 31. Without a time the result is
// midnight, which is why at(1) can stand for a stored "01.03.2024 00:00:00" as well as for a date
// read without a time.
core::DateTime at(int day, int hour = 0, int minute = 0, int second = 0) {
    return core::DateTime::fromDateTime(2024, 3, day, hour, minute, second);
}

sFirmParams firm() {
    sFirmParams f;
    f.SenderName = "ООО «Тессарон»";
    f.SenderAddress = "Москва, ул. Новая, 1";
    f.SenderOKPO = "12345678";
    // Differs from SenderOKPO on purpose of the round trip: a missing GoodsSenderOKPO key is
    // filled from SenderOKPO, so equal values would hide a key that was not stored.
    f.GoodsSenderOKPO = "87654321";
    f.SellerName = "ООО «Тессарон»";
    f.SellerNameInvoice = "Тессарон";
    f.SellerINN = "7701000001";
    f.SellerKPP = "770101001";
    f.Manager = "Иванов И. И.";
    f.MainBuh = "Петрова А. А.";
    f.MGR_JOBTITLE = "Генеральный директор";
    f.NDS = 20;
    f.KZKH_IsByProxy = true;
    f.SplitGoodsSender = true;
    f.Manager_RP = "Иванова И. И.";
    // Empty while MGR_JOBTITLE is filled. The text then holds "MGR_JOBTITLE_RP=" with nothing
    // after it, and loading must keep that empty value, unlike an absent key, which takes the
    // value of MGR_JOBTITLE.
    f.MGR_JOBTITLE_RP = "";
    f.Head_manager_fio_RP = "Генерального директора Иванова И. И.";
    return f;
}

sFactParams fact() {
    sFactParams p;
    p.FactNum = "15";
    // Not the same as FactNum, because a container without InvoiceNum takes FactNum in its place
    // and the loss of the key would otherwise go unseen.
    p.InvoiceNum = "15/1";
    p.Precision = 2;
    // The last second of the month checks that the time is stored along with the date.
    p.FactDate = at(31, 23, 59, 59);
    p.ClientByGroup = true;
    p.Comment = "Оплата по счёту";
    p.UseComment = 1;
    // The text section is made of lines, so this break cannot be stored as it is. It is written as
    // the single byte 0x1b and turned back into a carriage return and line feed on loading.
    p.ZarnInvoiceComment = "Первая строка\r\nВторая строка";
    p.UseManagerByProxy = true;
    p.ManagerByProxyNum = "12";
    p.ManagerByProxyDate = core::DateTime::fromDate(2024, 1, 10);
    p.ProxyDocText = "Доверенность";
    p.ShowManagerInFact = true;
    p.SrvOrGoods = -1;
    p.UseAdditionalSignatories = true;
    return p;
}

// A document with every part of the container filled.
DocumentRef<IFactura> filledDocument() {
    auto doc = testDocument();
    doc->SetFirmParams(firm());
    doc->SetFactParams(fact());
    doc->SetPeriod(at(1), at(31, 23, 59, 59));
    // The three totals agree with one another (1000.42 + 200.08 = 1200.5) but not with the 549.15
    // of the single line below, so totals recomputed from the lines on loading would fail the
    // round trip.
    doc->SetS4(1200.5);
    doc->SetS5a(1000.42);
    doc->SetS5b(200.08);
    data::MemTable& clients = *doc->GetClientDS();
    clients.append();
    clients.fieldByName("ID_CLIENT").setValue(7);
    clients.fieldByName("Name").setValue("ЗАО «Ромашка»");
    clients.fieldByName("contract_date").setValue(core::DateTime::fromDate(2023, 5, 4));
    clients.fieldByName("CLIENT_WARRANT_USE").setValue(true);
    clients.post();
    doc->GetGrpDS()->appendRecord({7, 1, "Основная"});
    // Client 7 and group 1 tie this line to the two records above. Its figures agree: 10.5 * 52.3
    // = 549.15, and 457.63 + 91.52 = 549.15.
    doc->GetTrnDS()->appendRecord(
        {7, "95", 1, "Бензин АИ-95", "л", 10.5, 52.3, 0.0, 549.15, 457.63, 91.52, 20.0});
    return doc;
}

std::vector<std::uint8_t> stored(const DocumentRef<IFactura>& doc) {
    TInvoicekitStream stream;
    doc->ExportToStream(stream);
    return stream;
}

std::int32_t int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Copied byte by byte because the header's integers are not aligned: the version, for one,
    // starts at 21. The value is taken in the byte order of the machine, and four bytes must exist
    // from the offset on, as nothing is checked here.
    std::int32_t value = 0;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

void putInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(&bytes[offset], &value, 4);
}

// The text section of a stored document, as UTF-8.
std::string textOf(const std::vector<std::uint8_t>& bytes) {
    // The section table starts at 29 and has ten bytes an entry: type at +0, offset at +1, length
    // at +5 and kind at +9. The text is the first entry, so its length is at 34, and its bytes are
    // taken to start at 69, right after four entries.
    const auto length = std::size_t(int32At(bytes, 29 + 5));
    return core::TextCodec::toUtf8(
        std::string_view(reinterpret_cast<const char*>(&bytes[69]), length),
        core::Codepage::Windows1251);
}

// A container of one text section, as an older or another writer made it.
std::vector<std::uint8_t> textContainer(const std::string& text, std::int32_t version = 21) {
    // Encoded before its size is taken, because the length field counts stored bytes: a Cyrillic
    // letter is one byte in Windows-1251 and two in UTF-8.
    const std::string body = core::TextCodec::fromUtf8(text, core::Codepage::Windows1251);
    // The header keeps its full size of 69 bytes, 29 plus four entries of ten, although one
    // section is declared. The three unused entries stay zero, and the text begins where textOf
    // expects it.
    std::vector<std::uint8_t> bytes(69, 0);
    std::memcpy(bytes.data(), "ZIV unit", 8);
    putInt32(bytes, 21, version);
    putInt32(bytes, 25, 1);
    bytes[29] = 0;
    putInt32(bytes, 30, 69);
    putInt32(bytes, 34, std::int32_t(body.size()));
    bytes[38] = 255;
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The keys every reader needs, each case adds or leaves out others.
const std::string kRequired =
    "[FactParams]\r\nFactNum=77\r\nPrecision=2\r\nPriceGroup=0\r\nClientByGroup=0\r\n"
    "UseGrpParams=0\r\nPrintDogovorNum=0\r\nSplitGoodsReceiver=0\r\n[FirmParams]\r\n"
    "SenderOKPO=111\r\nManager=Сидоров\r\nMGR_JOBTITLE=Директор\r\nSplitGoodsSender=0\r\n"
    "[ComFields]\r\ns4=1\r\ns5a=2\r\ns5b=3\r\nDt1=01.03.2024\r\nDt2=31.03.2024\r\n";

class Container : public LibraryTest {};

}  // namespace

TEST_F(Container, AStoredDocumentStartsWithItsHeaderTextAndMarkedPackets) {
    const auto bytes = stored(filledDocument());
    ASSERT_GT(bytes.size(), 69u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 8), "ZIV unit");
    // The 13 bytes between the signature and the version are stored as zeros.
    EXPECT_TRUE(std::all_of(bytes.begin() + 8, bytes.begin() + 21, [](auto b) { return b == 0; }));
    EXPECT_EQ(int32At(bytes, 21), 21);
    EXPECT_EQ(int32At(bytes, 25), 4);
    EXPECT_EQ(bytes[29], 0);
    EXPECT_EQ(int32At(bytes, 30), 69);
    EXPECT_EQ(bytes[38], 255);
    const char* markers[] = {"[ ** ClientDS ** ]\r\n", "[ ** GrpDS ** ]\r\n",
                             "[ ** FTrnDS ** ]\r\n"};
    // Follows the end of the section just checked, starting with the text, so that the loop can
    // prove the packets lie one after another without gaps.
    std::size_t end = 69 + std::size_t(int32At(bytes, 34));
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // Entry 0 is the text, so packet kinds 0, 1 and 2 have their entries at 39, 49 and 59.
        const std::size_t entry = 29 + 10 * std::size_t(kind + 1);
        EXPECT_EQ(bytes[entry], 1);
        EXPECT_EQ(bytes[entry + 9], kind);
        const std::string marker = markers[kind];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[end]), marker.size()), marker);
        // The stored offset points past the marker, at the packet itself. The marker is therefore
        // outside both neighbouring sections, and a reader that goes by the table does not meet
        // it.
        EXPECT_EQ(std::size_t(int32At(bytes, entry + 1)), end + marker.size());
        end = std::size_t(int32At(bytes, entry + 1) + int32At(bytes, entry + 5));
    }
    // Nothing may follow the last packet.
    EXPECT_EQ(end, bytes.size());

    const std::string text = textOf(bytes);
    EXPECT_EQ(text.substr(0, 16), "\r\n[FirmParams]\r\n");
    EXPECT_NE(text.find("\r\nSellerName=ООО «Тессарон»\r\nSellerNameInvoice=Тессарон\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("MGR_JOBTITLE_RP=\r\nHead_manager_fio_RP=Генерального"), std::string::npos);
    // The two flags are written in different styles, True and 1, and the stored form has to keep
    // both.
    EXPECT_NE(text.find("KZKH_IsByProxy=True\r\nSplitGoodsSender=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\n[FactParams]\r\nFactNum=15\r\n"), std::string::npos);
    EXPECT_NE(text.find("ZarnInvoiceComment=Первая строка\x1bВторая строка\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("FactDate=31.03.2024 23:59:59\r\n"), std::string::npos);
    EXPECT_NE(text.find("[ComFields]\r\ns4=1200.5\r\ns5a=1000.42\r\ns5b=200.08\r\n"
                        "Dt1=01.03.2024 00:00:00\r\nDt2=31.03.2024 23:59:59\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("NDS=20\r\n"), std::string::npos);
}

TEST_F(Container, ADocumentComesBackWhole) {
    const auto source = filledDocument();
    const auto bytes = stored(source);
    auto copy = testDocument();
    copy->LoadFromStream(bytes);
    // A complete container must load without a message box, so a warning about a skipped section
    // fails here even if the values below happen to match.
    EXPECT_TRUE(boxes->messages.empty());
    EXPECT_EQ(copy->GetFirmParams(), source->GetFirmParams());
    EXPECT_EQ(copy->GetFactParams(), source->GetFactParams());
    EXPECT_EQ(copy->GetS4(), 1200.5);
    EXPECT_EQ(copy->GetS5a(), 1000.42);
    EXPECT_EQ(copy->GetS5b(), 200.08);
    EXPECT_EQ(copy->GetDt1(), at(1));
    EXPECT_EQ(copy->GetDt2(), at(31, 23, 59, 59));
    for (auto [from, to] : {std::pair{source->GetClientDS(), copy->GetClientDS()},
                            std::pair{source->GetGrpDS(), copy->GetGrpDS()},
                            std::pair{source->GetTrnDS(), copy->GetTrnDS()}}) {
        SCOPED_TRACE(from->name());
        ASSERT_EQ(to->recordCount(), from->recordCount());
        ASSERT_EQ(to->fieldCount(), from->fieldCount());
        // Field values are read from the current record, so both tables are put on their first
        // one. That covers the tables whole, since filledDocument gives each of the three a single
        // record.
        from->first();
        to->first();
        for (int i = 0; i < from->fieldCount(); ++i)
            EXPECT_EQ(to->field(i).value(), from->field(i).value()) << from->field(i).name();
    }
    // Through a file as well, written whole under its name.
    const std::string file = scratchFolder(currentTestName()) + "/doc.ziv";
    EXPECT_TRUE(source->ExportToFile(file.c_str()));
    auto fromFile = testDocument();
    fromFile->LoadFromFile(file.c_str());
    EXPECT_EQ(fromFile->GetFactParams(), source->GetFactParams());
    EXPECT_EQ(fromFile->GetTrnDS()->recordCount(), 1);
}

TEST_F(Container, ALineBreakInAnyTextComesBackInsteadOfCuttingTheValue) {
    auto doc = testDocument();
    sFactParams p = fact();
    // Mixes both kinds of break. Each becomes one 0x1b, so the difference between them is lost and
    // the lone line feed comes back as a carriage return with a line feed.
    p.Comment = "Строка 1\r\nСтрока 2\nСтрока 3";
    // A break at the very end has to survive too, so the reader may not trim it off the value.
    p.ProxyDocText = "Доверенность\r\n";
    sFirmParams f = firm();
    f.SellerAddress = "Москва,\r\nул. Новая, 1";
    doc->SetFactParams(p);
    doc->SetFirmParams(f);
    const auto bytes = stored(doc);
    EXPECT_NE(textOf(bytes).find("Comment=Строка 1\x1bСтрока 2\x1bСтрока 3\r\n"),
              std::string::npos);
    auto copy = testDocument();
    copy->LoadFromStream(bytes);
    EXPECT_EQ(copy->GetFactParams().Comment, "Строка 1\r\nСтрока 2\r\nСтрока 3");
    EXPECT_EQ(copy->GetFactParams().ProxyDocText, "Доверенность\r\n");
    EXPECT_EQ(copy->GetFirmParams().SellerAddress, "Москва,\r\nул. Новая, 1");
    EXPECT_EQ(copy->GetFactParams().ZarnInvoiceComment, "Первая строка\r\nВторая строка");
}

TEST_F(Container, NumbersHaveNoExponentAndOlderTextsStillRead) {
    auto doc = testDocument();
    // This value and the 0.000001 below are ones that common default formatting turns into
    // exponent form, such as 1e-06. The text must show plain digits, and enough of them for the
    // exact comparison after loading.
    doc->SetS4(123456789012345.67);
    doc->SetS5a(0.000001);
    doc->SetS5b(-5);
    const auto bytes = stored(doc);
    const std::string text = textOf(bytes);
    EXPECT_NE(text.find("s4=123456789012345.67\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("s5a=0.000001\r\n"), std::string::npos);
    EXPECT_NE(text.find("s5b=-5\r\n"), std::string::npos);
    auto copy = testDocument();
    copy->LoadFromStream(bytes);
    EXPECT_EQ(copy->GetS4(), 123456789012345.67);
    EXPECT_EQ(copy->GetS5a(), 0.000001);

    // A writer of a locale with a decimal comma and another date order.
    auto comma = testDocument();
    // kRequired has its own s4, Dt1 and Dt2, and the values placed before it are the ones
    // expected, so the first occurrence of a key wins. NDS lands after the [ComFields] heading at
    // the end of kRequired and is still read as a firm parameter, so a key is found outside its
    // usual section. The dates are day first: 1/3/2024 is 1 March.
    comma->LoadFromStream(
        textContainer("[ComFields]\r\ns4=1234,5\r\nDt1=1/3/2024\r\nDt2=31-03-2024 23.59.59\r\n" +
                      kRequired + "NDS=18,5\r\n"));
    EXPECT_EQ(comma->GetS4(), 1234.5);
    EXPECT_EQ(comma->GetFirmParams().NDS, 18.5);
    EXPECT_EQ(comma->GetDt1(), at(1));
    EXPECT_EQ(comma->GetDt2(), at(31, 23, 59, 59));
}

TEST_F(Container, KeysAnOlderWriterLeftOutTakeTheirDefaults) {
    auto doc = testDocument();
    doc->LoadFromStream(textContainer(kRequired));
    const sFactParams p = doc->GetFactParams();
    const sFirmParams f = doc->GetFirmParams();
    EXPECT_EQ(p.SrvOrGoods, -1);
    // Filled from FactNum. The same kind of fallback gives GoodsSenderOKPO from SenderOKPO,
    // Manager_RP from Manager and MGR_JOBTITLE_RP from MGR_JOBTITLE below.
    EXPECT_EQ(p.InvoiceNum, "77");
    EXPECT_TRUE(p.ShowManagerInFact);
    EXPECT_TRUE(p.ShowClientNumberInFact);
    EXPECT_FALSE(p.UseComment);
    EXPECT_FALSE(p.PrintContractType);
    EXPECT_EQ(p.FactDate, core::DateTime());
    EXPECT_EQ(f.GoodsSenderOKPO, "111");
    EXPECT_EQ(f.Manager_RP, "Сидоров");
    EXPECT_EQ(f.MGR_JOBTITLE_RP, "Директор");
    EXPECT_FALSE(f.KZKH_IsByProxy);
    EXPECT_EQ(doc->GetS5b(), 3.0);

    // The first case holds readable values that differ from the defaults. In the second, "abc" and
    // "x" cannot be read, and the defaults true and 0 apply instead of an error.
    struct Case {
        const char* extra;
        int srvOrGoods;
        bool showManager;
        int useComment;
    } cases[] = {
        {"SrvOrGoods=1\r\nShowManagerInFact=0\r\nUseComment=2\r\n", 1, false, 2},
        {"SrvOrGoods=0\r\nShowManagerInFact=abc\r\nUseComment=x\r\n", 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        auto other = testDocument();
        // The extra keys go first under their own [FactParams] heading, and kRequired then opens a
        // section of the same name. Both parts have to be read, or FactNum and the other required
        // keys would be missing.
        other->LoadFromStream(textContainer(std::string("[FactParams]\r\n") + c.extra + kRequired));
        EXPECT_EQ(other->GetFactParams().SrvOrGoods, c.srvOrGoods);
        EXPECT_EQ(other->GetFactParams().ShowManagerInFact, c.showManager);
        EXPECT_EQ(other->GetFactParams().UseComment, c.useComment);
    }
}

TEST_F(Container, UnreadableParametersAreShownAndLeaveTheDocumentAsItWas) {
    // The first two texts, with required keys missing and with SrvOrGoods present but empty, show
    // a box and then throw. The other two throw without a box: a flag that is neither true nor
    // false, and a period that starts on 02.04.2024 but ends on the 31.03.2024 of kRequired.
    struct Case {
        std::string text;
        std::string caption;  // of the box before the error; empty: no box
    } cases[] = {
        {"[FactParams]\r\nFactNum=1\r\nSplitGoodsSender=0\r\n",
         textbank::text(textbank::rstr_ReadParamOfFactura)},
        {"SrvOrGoods=\r\n" + kRequired, textbank::text(textbank::rstr_ReadParamOfFactura)},
        {"KZKH_IsByProxy=Maybe\r\n" + kRequired, ""},
        {"Dt1=02.04.2024\r\n" + kRequired, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The recorder of boxes outlives one pass of the loop, so messages of the previous case
        // would spoil the counts below.
        boxes->messages.clear();
        auto doc = filledDocument();
        // Taken before the failing load, so the comparison covers the parameters as a whole. The
        // total and the client record then show that the other parts were not replaced or emptied
        // either.
        const sFactParams before = doc->GetFactParams();
        EXPECT_THROW(doc->LoadFromStream(textContainer(c.text)), core::Error);
        EXPECT_EQ(doc->GetFactParams(), before);
        EXPECT_EQ(doc->GetS4(), 1200.5);
        EXPECT_EQ(doc->GetClientDS()->recordCount(), 1);
        if (c.caption.empty()) {
            EXPECT_TRUE(boxes->messages.empty());
        } else {
            ASSERT_EQ(boxes->messages.size(), 1u);
            EXPECT_EQ(boxes->messages[0].caption, c.caption);
        }
    }
}

TEST_F(Container, ADamagedOrUnknownContainerIsRefusedBeforeTheDocumentChanges) {
    const auto good = stored(filledDocument());
    using Bytes = std::vector<std::uint8_t>;
    // Each case damages a fresh copy of the good container, so one change does not carry over to
    // the next. The message is a part of the expected error text; an empty one matches whatever
    // the text is and leaves the category as the check.
    struct Case {
        const char* what;
        std::function<Bytes()> make;
        const char* message;
    } cases[] = {
        {"cut header", [&] { return Bytes(good.begin(), good.begin() + 40); }, "повреждён"},
        {"no signature",
         [&] {
             Bytes b = good;
             b[0] = 'X';
             return b;
         },
         "повреждён"},
        {"version 22",
         [&] {
             Bytes b = good;
             putInt32(b, 21, 22);
             return b;
         },
         "22"},
        {"version 0",
         [&] {
             Bytes b = good;
             // The message has to mention 21, the version that stored documents carry, whereas for
             // version 22 it has to name the number found.
             putInt32(b, 21, 0);
             return b;
         },
         "21"},
        {"five sections",
         [&] {
             Bytes b = good;
             // One more than the four entries that fit in the 69-byte header.
             putInt32(b, 25, 5);
             return b;
         },
         "повреждён"},
        {"negative count",
         [&] {
             Bytes b = good;
             putInt32(b, 25, -1);
             return b;
         },
         "повреждён"},
        {"offset past the end",
         [&] {
             Bytes b = good;
             // Offset of the client packet, whose entry starts at 39. The section now begins at
             // the end of the data, so its unchanged length runs past it.
             putInt32(b, 39 + 1, std::int32_t(b.size()));
             return b;
         },
         "повреждён"},
        {"offset inside the header",
         [&] {
             Bytes b = good;
             // Position 10 lies within the 69 bytes of header, where no section can start.
             putInt32(b, 30, 10);
             return b;
         },
         "повреждён"},
        {"negative length",
         [&] {
             Bytes b = good;
             putInt32(b, 34, -5);
             return b;
         },
         "повреждён"},
        {"huge length",
         [&] {
             Bytes b = good;
             // Length of the client packet, at 39 + 5. Added to the packet's offset it exceeds the
             // largest signed 32-bit value, so a bounds check made by a 32-bit sum would not hold
             // here.
             putInt32(b, 44, 0x7fffffff);
             return b;
         },
         "повреждён"},
        {"cut packet", [&] { return Bytes(good.begin(), good.end() - 3); }, "повреждён"},
        {"damaged packet",
         [&] {
             Bytes b = good;
             // Changes one byte near the end of the lines packet and leaves the header and table
             // intact. The damage can thus come to light only when the packet is decoded, after
             // the sections before it have been found good.
             b[b.size() - 10] ^= 0x5a;
             return b;
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = testDocument();
        sFactParams mine;
        mine.FactNum = "mine";
        doc->SetFactParams(mine);
        // A record of the document's own, to show that a refused load does not clear the tables.
        doc->GetTrnDS()->appendRecord({1, "x"});
        try {
            doc->LoadFromStream(c.make());
            ADD_FAILURE() << "loaded";
        } catch (const core::Error& e) {
            // An exception of another type is not caught here and fails the test outright.
            EXPECT_EQ(e.category(), core::ErrorCategory::Format);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(doc->GetFactParams().FactNum, "mine");
        EXPECT_EQ(doc->GetTrnDS()->recordCount(), 1);
        // The client packet is intact in several cases, the damaged lines packet among them, yet
        // its record must not appear: sections already read may not reach the document until the
        // whole container is accepted.
        EXPECT_EQ(doc->GetClientDS()->recordCount(), 0);
    }
}

TEST_F(Container, AnUnknownSectionIsSkippedWithAWarning) {
    auto bytes = stored(filledDocument());
    // The groups are entry 2, which starts at 49 and has its kind at 58. The lines are entry 3,
    // which starts at 59 with its type.
    bytes[29 + 10 * 2 + 9] = 7;  // the groups' kind
    bytes[29 + 10 * 3] = 9;      // the lines' type
    auto doc = testDocument();
    doc->LoadFromStream(bytes);
    // One warning for each altered entry, in the order of the table, each ending up with the
    // unknown number in its text.
    ASSERT_EQ(boxes->messages.size(), 2u);
    EXPECT_NE(boxes->messages[0].text.find(": 7"), std::string::npos);
    EXPECT_NE(boxes->messages[1].text.find("TBGLExport.LoadFromStream\r"), std::string::npos);
    EXPECT_NE(boxes->messages[1].text.find(": 9"), std::string::npos);
    // The text and the clients still load, while the two skipped sections leave their tables
    // empty. The packets themselves were not touched, so it is the table entry that decides
    // whether a section is read.
    EXPECT_EQ(doc->GetClientDS()->recordCount(), 1);
    EXPECT_EQ(doc->GetGrpDS()->recordCount(), 0);
    EXPECT_EQ(doc->GetTrnDS()->recordCount(), 0);
    EXPECT_EQ(doc->GetFactParams().FactNum, "15");
}

TEST_F(Container, TheStoredFormStaysAsCallersKeepIt) {
    // The comparison below is byte for byte, so storing the same document twice has to give the
    // same bytes, with nothing taken from the clock or the machine.
    const auto bytes = stored(filledDocument());
    const auto golden = std::filesystem::path(TESS_TEST_SOURCE_DIR) / "golden" / "document.ziv";
    // With the variable set, the file is rewritten first and then read back, so the comparison in
    // that run is against the bytes just written.
    if (std::getenv("TESS_REGENERATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden;
    const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, expected) << "TESS_REGENERATE_GOLDEN=1 rewrites " << golden;
    // And a container stored before keeps loading.
    auto doc = testDocument();
    // Loads the bytes of the file, not those just made, so the reader is checked against a
    // container kept on disk.
    doc->LoadFromStream(expected);
    EXPECT_EQ(doc->GetFactParams(), fact());
}

TEST_F(Container, FuzzFindsStayFixed) {
    testsupport::replayFuzzInputs(std::filesystem::path(TESS_TEST_SOURCE_DIR) / "fuzz" / "finds");
}
