// Saving an account's invoice and the waybill made from it, with the library every caller binds:
// the files each save wrote go on the run's lists with the client's address, the waybill takes
// the invoice's data and is printed only when copies are asked, and the mail queue keeps each
// file once however often the lists are handed to it.

#include "PayableTestSupport.h"

#include "DocumentSaving.h"

#include "framework/TFilesForEMail.h"

#include "data/MemTable.h"

#include "host/RecordingDesktopService.h"

#include <filesystem>
#include <set>

namespace {

using prepaybill::kSaveInvoice;
using prepaybill::kSaveWaybill;

class PrepaybillSaving : public PayableActions {
protected:
    void SetUp() override {
        PayableActions::SetUp();
        bindInvoiceDocuments();
    }
    // An invoice of one client with one line, built.
    invoicekit::DocumentRef<IFactura> invoice() {
        invoicekit::DocumentRef<IFactura> doc;
        EXPECT_TRUE(invoicekit::GetCheckedFacturaInterface(doc));
        if (!doc) return doc;
        doc->SetParamSession(&windowSession(), schematest::kSchema);
        doc->SetSession(&windowSession());
        doc->SetSchema(schematest::kSchema);
        sFactParams p;
        p.FactNum = "СЧ-15";
        p.FactDate = core::DateTime::fromDate(2024, 3, 15);
        p.Precision = 2;
        doc->SetFactParams(p);
        sFirmParams firm;
        firm.SellerName = "ООО «Тессарон»";
        doc->SetFirmParams(firm);
        doc->SetPeriod(core::DateTime::fromDate(2024, 3, 1), core::DateTime::fromDate(2024, 3, 31));
        data::MemTable& clients = *doc->GetClientDS();
        clients.append();
        clients.fieldByName("ID_CLIENT").setValue(3);
        clients.fieldByName("Name").setValue(std::string("Фирма 3"));
        clients.post();
        data::MemTable& lines = *doc->GetTrnDS();
        lines.append();
        const std::pair<const char*, core::Variant> values[] = {
            {"ID_CLIENT", 3},
            {"ID_GROUP", 0},
            {"ID_USLUGI", 257},
            {"UslName", std::string("Бензин АИ-95")},
            {"EDIZM", std::string("л")},
            {"AMOUNT", 10.0},
            {"PRICE", 52.3},
            {"SUMPRICE9", 523.0},
            {"s5aItem", 435.83},
            {"s5bItem", 87.17},
            {"NDS", 20.0},
            {"VAT_Off", 0},
            {"goods", 1}};
        for (const auto& [name, value] : values) lines.fieldByName(name).setValue(value);
        lines.post();
        doc->Build();
        return doc;
    }
    std::string folder() { return processFolder("prepaybill-saving").string(); }
};

TEST_F(PrepaybillSaving, TheInvoiceAndItsWaybillGoOnTheListsAndTheMailQueue) {
    struct Case {
        std::uint8_t flags;
        int copies;
        std::size_t files;
        int prints;
    };
    const Case cases[] = {
        {kSaveWaybill, 0, 1, 0},                 // the waybill alone, from the invoice's data
        {kSaveInvoice | kSaveWaybill, 2, 2, 1},  // both, the waybill printed twice
        {kSaveInvoice, 1, 1, 0},                 // the invoice alone: its printing is the caller's
    };
    int n = 0;
    for (const Case& c : cases) {
        invoicekit::DocumentRef<IFactura> doc = invoice();
        ASSERT_TRUE(doc);
        desktop().clear();
        std::vector<std::string> files, addresses;
        framework::TFilesForEMail queue;
        const std::string name = folder() + "/doc" + std::to_string(++n) + ".xls";
        prepaybill::SaveFacturaAndNakladn(*doc.get(), c.flags, "Фирма 3", "", name, " buh@firm3 ",
                                          files, addresses, true, c.copies, -1, queue);
        ASSERT_EQ(files.size(), c.files) << int(c.flags);
        EXPECT_EQ(addresses, std::vector<std::string>(c.files, "buh@firm3"));
        std::set<std::string> distinct(files.begin(), files.end());
        EXPECT_EQ(distinct.size(), files.size()) << "each document its own file";
        for (const std::string& f : files) EXPECT_TRUE(std::filesystem::exists(f)) << f;
        int prints = 0;
        for (const auto& call : desktop().calls())
            if (call.kind == host::RecordingDesktopService::Call::Kind::Print) {
                ++prints;
                EXPECT_EQ(call.copies, c.copies);
            }
        EXPECT_EQ(prints, c.prints) << int(c.flags);
        ASSERT_EQ(queue.Count(), 1);
        EXPECT_EQ(queue.GetFileList(0).size(), c.files);
        // Handed again (a later save of the run), the pairs change nothing.
        prepaybill::SaveFacturaAndNakladn(*doc.get(), 0, "Фирма 3", "", name, "buh@firm3", files,
                                          addresses, true, 0, -1, queue);
        EXPECT_EQ(queue.GetFileList(0).size(), c.files);
    }
}

}  // namespace
