// The flat print rows a document's sheet prints: which lines get a row and in which order, the
// value of each data column, and the calculated columns that choose and word the parties.

#include "InvoicekitTestSupport.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "data/MemTable.h"

#include <map>

using namespace invoicekit;
using namespace invoicekit::test;

namespace {

// Sixteen ordinary spaces and one no-break space. The tests compare it exactly, so a change in the
// count or in the kind of the last space fails them.
const std::string kFlatSignLine = std::string(16, ' ') + "\u00A0";

// GoogleTest constructs the fixture anew for each test, so every test starts with its own
// document. A test fills the client, group and line tables, calls build with the parameters it
// needs, and reads the flat rows through the returned table.
class FlatPrint : public LibraryTest {
protected:
    // One client of the tests, its fields by name.
    void addClient(const std::map<std::string, core::Variant>& values) {
        // A field the map leaves out is not set here, and several tests depend on such gaps. The
        // map hands the fields over in the order of their names, not in the order written in the
        // test.
        data::MemTable& clients = *doc->GetClientDS();
        clients.append();
        for (const auto& [name, value] : values) clients.fieldByName(name).setValue(value);
        clients.post();
    }
    void addLine(const std::map<std::string, core::Variant>& values) {
        // The line is tied to its client by ID_CLIENT, so a test has to give that value in both
        // tables for the line to print.
        data::MemTable& lines = *doc->GetTrnDS();
        lines.append();
        for (const auto& [name, value] : values) lines.fieldByName(name).setValue(value);
        lines.post();
    }
    data::MemTable& build(const sFactParams& params = {}) {
        // The parameters and the period go in before Build, which works from them. Calling build()
        // without arguments puts the default parameters back, so no switch of an earlier build
        // carries over. The returned reference is to the document's own table, not to a copy.
        doc->SetFactParams(params);
        doc->SetPeriod(core::DateTime::fromDate(2024, 3, 1), core::DateTime::fromDate(2024, 3, 31));
        doc->Build();
        return *objectOf(doc).FDS();
    }
    static std::string text(data::MemTable& fds, const char* column) {
        // Numbers are compared as their text here, so a price of 1.0 is expected as "1". Tests
        // that need the number, the date or a null read the field's value directly.
        return fds.fieldByName(column).value().toString();
    }
    // The column's values over the flat rows, in the order they print.
    static std::vector<std::string> column(data::MemTable& fds, const char* name) {
        std::vector<std::string> values;
        // The loop leaves the cursor past the last row, so a test that then reads single fields
        // must call first() again.
        for (fds.first(); !fds.eof(); fds.next()) values.push_back(text(fds, name));
        return values;
    }

    DocumentRef<IFactura> doc = testDocument();
};

}  // namespace

TEST_F(FlatPrint, LinesPrintByClientVatGroupNameServiceAndPrice) {
    // Client 2 is entered before client 1, yet the rows of client 1 are expected first: the order
    // comes from the number, not from the entry.
    addClient({{"ID_CLIENT", 2}});
    addClient({{"ID_CLIENT", 1}});
    // Group number 10 exists for both clients under different names, so a group's name is found by
    // client and group together. A search by group number alone could give client 2 the name
    // "Первая".
    doc->GetGrpDS()->appendRecord({1, 20, "Вторая"});
    doc->GetGrpDS()->appendRecord({1, 10, "Первая"});
    doc->GetGrpDS()->appendRecord({2, 10, "Другая"});
    struct L {
        int client, group, aborted;
        const char *service, *name;
        double price;
    } lines[] = {
        {1, 10, 1, "1", "A", 1.0}, {1, 20, 0, "2", "A", 1.0}, {1, 10, 0, "3", "B", 1.0},
        {1, 10, 0, "2", "B", 2.0}, {1, 10, 0, "2", "B", 1.0}, {2, 10, 0, "9", "A", 1.0},
        {3, 10, 0, "9", "A", 1.0},  // a client the list lacks prints nothing
    };
    for (const L& l : lines)
        addLine({{"ID_CLIENT", l.client},
                 {"ID_GROUP", l.group},
                 {"AbortedVat", l.aborted},
                 {"ID_USLUGI", l.service},
                 {"UslName", l.name},
                 {"PRICE", l.price}});
    sFactParams byGroup;
    byGroup.ClientByGroup = true;
    data::MemTable& fds = build(byGroup);
    // Group by group within a client (the group before the name); reduced VAT last.
    EXPECT_EQ(column(fds, "ID_USLUGI"), (std::vector<std::string>{"2", "2", "3", "2", "1", "9"}));
    // The fourth row is named "A" but follows three rows named "B", because group 20 comes after
    // group 10. The fifth row is of group 10 again: its AbortedVat of 1 weighs more than its group
    // and puts it behind the other lines of client 1.
    EXPECT_EQ(column(fds, "GroupName"), (std::vector<std::string>{"Первая", "Первая", "Первая",
                                                                  "Вторая", "Первая", "Другая"}));
    // The first two rows share client, group, name and service "2". Their prices 1 and 2 were
    // entered the other way round, so the price decides last.
    EXPECT_EQ(column(fds, "PRICE"), (std::vector<std::string>{"1", "2", "1", "1", "1", "1"}));

    // Without grouping the same lines sort by name, service and price; a second build prints
    // them once.
    build();
    // The second build has to replace the rows of the first. If it added to them, the columns
    // below would hold twelve values instead of six.
    data::MemTable& flat = build();
    // With grouping off, the "A" line of group 20 moves from fourth place to first, since the name
    // now decides. The line with AbortedVat stays fifth, behind the other lines of client 1.
    EXPECT_EQ(column(flat, "ID_USLUGI"), (std::vector<std::string>{"2", "2", "2", "3", "1", "9"}));
    EXPECT_EQ(column(flat, "UslName"), (std::vector<std::string>{"A", "B", "B", "B", "A", "A"}));
    // The inputs stay as the caller left them; the clients are read to their end.
    EXPECT_EQ(doc->GetTrnDS()->recordCount(), 7);
    // Whoever reads the clients after a build has to call first(), because the cursor is left at
    // the end.
    EXPECT_TRUE(doc->GetClientDS()->eof());
}

// AbortedVat outranks VAT_Off in the NDS column: dashes print whenever it is set, and the words
// "Без НДС" when VAT_Off stands alone. In the VAT column either flag gives "Без НДС", and without
// both the rate prints as "18%". The s5bItem text becomes "0" when both flags are set together.
TEST_F(FlatPrint, VatWordingFollowsTheLinesFlags) {
    struct Case {
        int aborted, vatOff;
        double nds, s5b;
        const char *printedNds, *vat, *s5bText;
    } cases[] = {
        {0, 0, 18, 91.5, "18", "18%", "91,5"},
        {1, 0, 18, 91.5, "-------", "Без НДС", "91,5"},
        {1, 1, 18, 91.5, "-------", "Без НДС", "0"},
        {0, 1, 18, 91.5, "Без НДС", "Без НДС", "91,5"},
    };
    addClient({{"ID_CLIENT", 1}});
    // The distance of c from the start of the array is the case's index, which names the lines "a"
    // to "d" and so fixes their order among lines of equal VAT. This needs c to be a reference:
    // the address of a copy would give no index.
    for (const auto& c : cases)
        addLine({{"ID_CLIENT", 1},
                 {"UslName", std::string(1, char('a' + (&c - cases)))},
                 {"AbortedVat", c.aborted},
                 {"VAT_Off", c.vatOff},
                 {"NDS", c.nds},
                 {"s5bItem", c.s5b}});
    data::MemTable& fds = build();
    // Rows of reduced VAT print after the others.
    const int order[] = {0, 3, 1, 2};
    // Cases 1 and 2 have AbortedVat set, so they follow cases 0 and 3. The loop walks the rows
    // once in that order, moving the cursor in step with the case index.
    fds.first();
    for (int i : order) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(fds, "NDS"), cases[i].printedNds);
        EXPECT_EQ(text(fds, "VAT"), cases[i].vat);
        EXPECT_EQ(text(fds, "s5bItem"), cases[i].s5bText);
        // The numeric column keeps 91.5 in all four cases, even where the text beside it prints
        // "0".
        EXPECT_EQ(fds.fieldByName("s5bItemFloat").value().toDouble(), cases[i].s5b);
        fds.next();
    }
}

TEST_F(FlatPrint, TheClientsColumnsAreWordedForTheSheet) {
    addClient({{"ID_CLIENT", 1},
               {"Name", "ЗАО «Ромашка»"},
               {"ADDR", "Москва, ул. Лесная, 5"},
               {"REAL_ADDRESS", "   "},
               {"TEL", "123-45-67"},
               {"fax", "765-43-21"},
               {"desc_bank", "БИК 044525225"},
               {"FilialCL", "Филиал 3"},
               {"payment_order", "п/п 12"},
               {"HEAD_MANAGER_DOC", "Устав"}});
    // This line has no name and the next one is "Б", so this one prints first. It also has no
    // payment order of its own, while the next line does.
    addLine({{"ID_CLIENT", 1}, {"excise_duty", 2.5}, {"AMOUNT", 4.0}});
    addLine({{"ID_CLIENT", 1}, {"UslName", "Б"}, {"payment_order", "п/п 13"}});
    sFactParams p;
    p.UseFactAddressForResiver = true;
    p.ShowClientNumberInFact = true;
    p.InvoiceNum = "15/1";
    p.FactDate = core::DateTime::fromDate(2024, 3, 31);
    data::MemTable& fds = build(p);
    fds.first();
    // The label and the leading comma are part of the value, so the sheet can join the columns
    // into one sentence.
    EXPECT_EQ(text(fds, "TEL"), ", тел. 123-45-67");
    EXPECT_EQ(text(fds, "fax"), ", факс 765-43-21");
    EXPECT_EQ(text(fds, "desc_bank"), ", БИК 044525225");
    // An absent value gets no label either. This column holds the separately stated receiver's
    // phone, which is missing here; GoodsReceiver_TEL, checked below, is the calculated one and
    // falls back to the client's phone.
    EXPECT_EQ(text(fds, "GoodsReceiverTEL"), "");
    EXPECT_EQ(text(fds, "FilialCL"), "Филиал 3");
    // A line without a payment order takes the client's "п/п 12". The second row keeps its own
    // "п/п 13".
    EXPECT_EQ(text(fds, "PaymentOrder"), "п/п 12");
    EXPECT_EQ(text(fds, "InvoiceNum"), "15/1");
    EXPECT_EQ(fds.fieldByName("DateOfInvoice").value().toDateTime(), p.FactDate);
    // The client's warrant flag was never set, and the column still holds a definite false rather
    // than null.
    EXPECT_EQ(fds.fieldByName("WarrantUse").value(), core::Variant(false));
    // Blank signatory fields print as a line to sign on.
    EXPECT_EQ(text(fds, "HEAD_MANAGER_DOC"), "Устав");
    EXPECT_EQ(text(fds, "HEAD_MANAGER_FIO_RP"), kFlatSignLine);
    EXPECT_EQ(text(fds, "GoodsReceiver_ConFace"), kFlatSignLine);
    // An actual address of blanks leaves the consignee at the legal address.
    EXPECT_EQ(text(fds, "Real_address"), "");
    EXPECT_EQ(text(fds, "GoodsReceiver_Addr"), "Москва, ул. Лесная, 5");
    EXPECT_EQ(text(fds, "GoodsReceiver_Name"), "ЗАО «Ромашка»");
    EXPECT_EQ(text(fds, "GoodsReceiver_TEL"), ", тел. 123-45-67");
    // The duty of 2.5 is multiplied by the amount of 4, giving 10. The second line has neither
    // value, and its result is null, not zero.
    EXPECT_EQ(fds.fieldByName("excise_duty_amount").value().toDouble(), 10.0);
    fds.next();
    EXPECT_EQ(text(fds, "PaymentOrder"), "п/п 13");
    EXPECT_TRUE(fds.fieldByName("excise_duty_amount").value().isNull());
}

TEST_F(FlatPrint, TheConsigneeIsTheStatedReceiverOrTheClient) {
    const auto may3 = core::DateTime::fromDate(2004, 5, 3);
    addClient({{"ID_CLIENT", 1},
               {"Name", "ЗАО «Ромашка»"},
               {"ADDR", "Москва"},
               {"REAL_ADDRESS", "Химки, склад 2"},
               {"ConFace", "Орлов"},
               {"GoodsReceiverName", "ООО «Склад»"},
               {"GoodsReceiverAddr", "Тверь"},
               {"GoodsReceiverKPP", "690101001"},
               {"CLIENT_WARRANT_USE", true},
               {"CLIENT_WARRANT_NUMBER", "17"},
               {"CLIENT_WARRANT_TO_WHOM", "Орлову"},
               {"CLIENT_WARRANT_DATE", may3},
               {"ANOTHER_WARRANT_USE", true},
               {"ANOTHER_WARRANT_NUMBER", "18"},
               {"ANOTHER_WARRANT_DATE", may3}});
    addLine({{"ID_CLIENT", 1}});
    // The first two cases differ in the address alone: the actual one prints when the switch is
    // on, the legal one when it is off. In the third case the stated receiver wins over the actual
    // address switch, and warrant 18 replaces 17. The client's contact Орлов is not borrowed for
    // that receiver, so a line to sign on prints.
    struct Case {
        bool split, factAddress;
        const char *name, *addr, *kpp, *conFace, *warNum, *warDate, *toWhom;
    } cases[] = {
        {false, true, "ЗАО «Ромашка»", "Химки, склад 2", "", "Орлов", "17", "3 мая 2004", "Орлову"},
        {false, false, "ЗАО «Ромашка»", "Москва", "", "Орлов", "17", "3 мая 2004", "Орлову"},
        // The stated receiver's proxy has no recipient: its date is not printed.
        {true, true, "ООО «Склад»", "Тверь", "690101001", kFlatSignLine.c_str(), "18", "", ""},
    };
    // One document is rebuilt for all the cases, so nothing of the previous case's consignee may
    // remain in the rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addr);
        sFactParams p;
        p.SplitGoodsReceiver = c.split;
        p.UseFactAddressForResiver = c.factAddress;
        data::MemTable& fds = build(p);
        fds.first();
        EXPECT_EQ(text(fds, "GoodsReceiver_Name"), c.name);
        EXPECT_EQ(text(fds, "GoodsReceiver_Addr"), c.addr);
        EXPECT_EQ(text(fds, "GoodsReceiver_KPP"), c.kpp);
        EXPECT_EQ(text(fds, "GoodsReceiver_ConFace"), c.conFace);
        EXPECT_EQ(text(fds, "GoodsReceiver_WarNum"), c.warNum);
        EXPECT_EQ(text(fds, "GoodsReceiver_WarDate"), c.warDate);
        EXPECT_EQ(text(fds, "GoodsReceiver_WartToWhom"), c.toWhom);
    }
}

TEST_F(FlatPrint, TheConsignorIsTheGroupsSenderTheGoodsSenderOrTheSeller) {
    addClient({{"ID_CLIENT", 1}});
    // The values are given by position, so their order must match the group table's fields. The
    // first case below shows where the sender's name, the KPP and the phone arrive.
    doc->GetGrpDS()->appendRecord(
        {1, 5, "Основная", "", "Склад №1", "Тверь", "6901", "111", "690101001", "22-33"});
    addLine({{"ID_CLIENT", 1}, {"ID_GROUP", 5}});
    sFirmParams firm;
    firm.SenderName = "ООО «Тессарон»";
    firm.SenderTEL = "100-00-00";
    firm.GoodsSenderName = "Нефтебаза";
    firm.GoodsSenderFax = "200-00-00";
    // The group's sender needs both ClientByGroup and UseGrpParams. Without it SplitGoodsSender
    // selects the goods sender, and with that off too the seller is the consignor. A blank is not
    // filled from the next party: in the second case the phone stays empty although the seller has
    // 100-00-00.
    struct Case {
        bool byGroup, groupParams, splitSender;
        const char *name, *tel, *fax, *kpp;
    } cases[] = {
        {true, true, true, "Склад №1", ", тел. 22-33", "", "690101001"},
        {false, true, true, "Нефтебаза", "", ", факс 200-00-00", ""},
        {true, false, false, "ООО «Тессарон»", ", тел. 100-00-00", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        firm.SplitGoodsSender = c.splitSender;
        // The firm's parameters are handed over again after each change of the switch, and before
        // the build that uses them.
        doc->SetFirmParams(firm);
        sFactParams p;
        p.ClientByGroup = c.byGroup;
        p.UseGrpParams = c.groupParams;
        data::MemTable& fds = build(p);
        fds.first();
        EXPECT_EQ(text(fds, "GoodsSender_Name"), c.name);
        EXPECT_EQ(text(fds, "GoodsSender_TEL"), c.tel);
        EXPECT_EQ(text(fds, "GoodsSenderFax"), c.fax);
        EXPECT_EQ(text(fds, "GoodsSender_KPP"), c.kpp);
        // The group comment follows ClientByGroup alone: the third case has it although the
        // group's parameters are switched off.
        EXPECT_EQ(text(fds, "GroupComment"), c.byGroup ? "по группе \"Основная\"" : "");
    }
}

TEST_F(FlatPrint, BuyerContractsAndCommentsFollowTheSwitches) {
    addClient({{"ID_CLIENT", 1},
               {"Name", "ЗАО «Ромашка»"},
               {"DOGOVOR", "Договор поставки"},
               {"contract_num", "12"},
               {"contract_date", core::DateTime::fromDate(2023, 5, 4)},
               {"ContractType", "Поставка"},
               {"buyer_name", "ООО «Покупатель»"},
               {"buyer_contract", "Договор комиссии"},
               {"buyer_phone", "300"},
               {"payment_order", std::string(1000, 'x')}});
    addLine({{"ID_CLIENT", 1}});
    // The buyer's contract needs both switches: in the first case there is no other buyer, so the
    // client's own contract prints despite UseBuyerContract. A contract number goes before the
    // contract's text, which is why "Договор поставки" does not appear. UseComment selects the
    // contract text for 0, the given comment for 1, the payment order for 2 and nothing for 3.
    struct Case {
        bool otherBuyer, buyerContract, printType;
        int useComment;
        const char *buyer, *contract, *comment;
        std::size_t comment2;
    } cases[] = {
        {false, true, false, 0, "ЗАО «Ромашка»", "№ 12 от 04.05.2023", "№ 12 от 04.05.2023", 0},
        {false, false, true, 0, "ЗАО «Ромашка»", "Поставка № 12 от 04.05.2023",
         "Поставка № 12 от 04.05.2023", 0},
        // The buyer's contract has no number: its text prints.
        {true, true, false, 1, "ООО «Покупатель»", "Договор комиссии", "Оплата", 0},
        {true, false, false, 2, "ООО «Покупатель»", "№ 12 от 04.05.2023", nullptr, 89},
        {true, false, false, 3, "ООО «Покупатель»", "№ 12 от 04.05.2023", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contract);
        sFactParams p;
        p.UseOtherClientForBuyer = c.otherBuyer;
        p.UseBuyerContract = c.buyerContract;
        p.PrintContractType = c.printType;
        p.PrintDogovorNum = true;
        p.UseComment = c.useComment;
        p.Comment = "Оплата";
        data::MemTable& fds = build(p);
        fds.first();
        EXPECT_EQ(text(fds, "clc_buyer_name"), c.buyer);
        EXPECT_EQ(text(fds, "clc_buyer_phone"), c.otherBuyer ? ", тел. 300" : "");
        EXPECT_EQ(text(fds, "sDogovor"), c.contract);
        std::string contract;
        // The document's own answer has to agree with the printed sDogovor column, so both are
        // held to the same expected text.
        doc->GetContractText(contract);
        EXPECT_EQ(contract, c.contract);
        if (c.comment) {
            EXPECT_EQ(text(fds, "Comment"), c.comment);
        } else {
            EXPECT_EQ(text(fds, "Comment"), std::string(911, 'x'));
        }
        // The payment order of 1000 characters is split between the two columns without loss: 911
        // go to Comment and the remaining 89 here. Shorter comments leave this column empty.
        EXPECT_EQ(text(fds, "Comment2").size(), c.comment2);
    }
}

TEST_F(FlatPrint, PeriodTextsFollowEachRowsOwnClient) {
    addClient({{"ID_CLIENT", 1}, {"StartDate", core::DateTime::fromDateTime(2024, 3, 1, 8, 0, 0)}});
    addClient(
        {{"ID_CLIENT", 2}, {"StartDate", core::DateTime::fromDateTime(2024, 3, 15, 0, 0, 0)}});
    addLine({{"ID_CLIENT", 1}});
    addLine({{"ID_CLIENT", 2}});
    // The period set by the build starts on 1 March for both clients, yet the second row shows 15
    // March: the start comes from the row's client. The finish stays empty because neither client
    // has one, and the period's end does not stand in for it.
    data::MemTable& fds = build();
    EXPECT_EQ(column(fds, "StartDateFullStr"),
              (std::vector<std::string>{"01.03.2024 08:00:00", "15.03.2024 00:00:00"}));
    EXPECT_EQ(column(fds, "FinishDateFullStr"), (std::vector<std::string>{"", ""}));
}

namespace {

// A document that, as the consignment note, prints no service lines.
class GoodsDocument : public TestDocument {
public:
    using TestDocument::TestDocument;
    // A null flag counts as goods, so a line is left out just when its flag is explicitly zero.
    // The null test comes first so that toInt64 is not asked of an empty value.
    bool PrintsLine(const core::Variant& goods) const override {
        return goods.isNull() || goods.toInt64() != 0;
    }
};

}  // namespace

TEST_F(FlatPrint, ADocumentMayLeaveOutLinesByTheirGoodsFlag) {
    auto* goods = framework::TQMVBaseDM::Create<GoodsDocument>(nullptr);
    // The document is held by a plain pointer here, so this reference is paired by hand with the
    // Release at the end. The checks are EXPECT, which do not leave the test early and skip it.
    goods->AddRef();
    goods->GetClientDS()->appendRecord({1});
    data::MemTable& lines = *goods->GetTrnDS();
    // Each line is named after its own flag, so the printed names tell which flags passed. The
    // names also set the order: "1" sorts before the Cyrillic text.
    for (const core::Variant& flag : {core::Variant(0), core::Variant(1), core::Variant()}) {
        lines.append();
        lines.fieldByName("ID_CLIENT").setValue(1);
        lines.fieldByName("UslName").setValue(flag.isNull() ? "не указано" : flag.toString());
        lines.fieldByName("goods").setValue(flag);
        lines.post();
    }
    goods->Build();
    std::vector<std::string> printed;
    data::MemTable& fds = *goods->FDS();
    for (fds.first(); !fds.eof(); fds.next()) printed.push_back(text(fds, "UslName"));
    EXPECT_EQ(printed, (std::vector<std::string>{"1", "не указано"}));
    // The table reference taken from FDS belongs to the document and must not be used after this
    // call.
    goods->Release();
}
