/*
 * Builds the invoice library's documents for the clients marked in a list and the chosen period.
 * The box's index picks an entry of kDocuments, whose function makes the document and hands it the
 * session; markedClients reads the transactions, and fillEngine or fillSaleBook puts them into the
 * document. buildChosen ties this together and finds out what a document can do by querying its
 * interfaces: a register takes the clients in one document, other invoice engines get one document
 * per client, and the rest are shown once. Firm and period must be set before any lines go in.
 */
#include "DemoDocumentsForm.h"

#include "DemoTexts.h"

#include "invoicekit/client/InvoicekitInt.h"
#include "invoicekit/client/TFacturaDM.h"

#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/QtText.h"

#include "db/Component.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/MemTable.h"

#include "core/DateTime.h"
#include "core/Rounding.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace demo {

namespace {

using namespace invoicekit;
using core::Variant;

// A document as its export hands it out, its session and parameter session given when it reads
// the database itself; empty when the library refused (its box told the user why).
using MakeDocument = DocumentRef<IBaseRepInt> (*)(db::Session& session, const std::string& schema,
                                                  const std::string& year);

// Brings documents of different interfaces to the common IBaseRepInt. An empty reference passes
// through as empty, which is how a refusal reaches buildChosen.
template <class Interface>
DocumentRef<IBaseRepInt> onSession(const DocumentRef<Interface>& document, db::Session& session,
                                   const std::string& schema) {
    if (!document) return {};
    // Decided at compile time: the branch exists just for interfaces that have SetSession, so the
    // others still compile.
    if constexpr (requires { document->SetSession(&session); }) {
        document->SetSession(&session);
        document->SetSchema(schema.c_str());
    }
    // Asked at run time, since being an invoice engine does not show in the type of the interface
    // passed in.
    if (auto engine = document.template query<IBaseZIVInt>())
        engine->SetParamSession(&session, schema.c_str());
    return document.template query<IBaseRepInt>();
}

// Fits an export that takes nothing but the document to the MakeDocument signature, hence the
// unnamed year. The export's result is not looked at, because onSession tests the document itself.
template <class Interface, bool (*Export)(DocumentRef<Interface>&)>
DocumentRef<IBaseRepInt> made(db::Session& session, const std::string& schema, const std::string&) {
    DocumentRef<Interface> document;
    Export(document);
    return onSession(document, session, schema);
}

// An entry's position in kDocuments is also its index in the document box, so SetTexts has to add
// the captions in the table's order and without gaps.
struct DemoDocument {
    const textbank::NamedText* caption;
    MakeDocument make;
};

// The library's documents in the order of its exports.
const DemoDocument kDocuments[] = {
    {&texts::rstrDemoDocFactura, made<IFactura, GetFacturaInterface>},
    {&texts::rstrDemoDocNakladn, made<INakladn, GetNakladnInterface>},
    {&texts::rstrDemoDocKazakh, made<IKazakhInvoice, GetKazakhInvoiceInterface>},
    {&texts::rstrDemoDocPrepayment, made<IPrepaymentInvoice, GetPrepaymentInvoiceInterface>},
    {&texts::rstrDemoDocUkr, made<IInvoiceUkr, GetInvoiceUkrInterface>},
    {&texts::rstrDemoDocAccount, made<IAccount, GetAccountInterface>},
    {&texts::rstrDemoDocAgent, made<IAgent, GetAgentInterface>},
    {&texts::rstrDemoDocSaleBook, made<ISaleBook, GetSaleBookInterface>},
    {&texts::rstrDemoDocInvoiceList,
     [](db::Session& session, const std::string& schema, const std::string& year) {
         // This export needs the year as well, so it cannot go through made and has a function of
         // its own.
         DocumentRef<IInvoiceList> document;
         GetInvoiceListInterface(document, year, std::string());
         return onSession(document, session, schema);
     }},
    {&texts::rstrDemoDocZarn, made<IZarnInvoice, GetZarnInvoiceInterface>},
    {&texts::rstrDemoDocAcceptance, made<IAcceptanceRep, GetAcceptanceRepInterface>},
    {&texts::rstrDemoDocAcceptance2, made<IAcceptanceRep2, GetAcceptanceRepInterface2>},
    {&texts::rstrDemoDocActSale,
     [](db::Session& session, const std::string& schema, const std::string& year) {
         // Takes the year like the register above, and is wrapped by hand for the same reason.
         DocumentRef<IActSale> document;
         GetActSaleInterface(document, year);
         return onSession(document, session, schema);
     }},
    {&texts::rstrDemoDocCommission, made<ICommissionFactura, GetCommissionFacturaInterface>},
};

// A marked client and its transactions of the period, a line per service: its id, name, unit, goods
// flag, VAT off, rate, quantity and sum with VAT.
struct ClientLines {
    Variant id;
    std::string name, inn, kpp, address;
    db::RowSet lines;
};

// Walks the marked rows and runs one query for each, identifying the client by ID together with
// WHO. Confirmed transactions count, with both ends of the period included, and a service excluded
// from VAT gets rate 0. A client without transactions is still returned, with no lines, and so
// still gets its invoice or record later.
std::vector<ClientLines> markedClients(db::Session& session, data::DataSet& marked,
                                       core::DateTime from, core::DateTime to) {
    std::vector<ClientLines> clients;
    for (marked.first(); !marked.eof(); marked.next()) {
        auto text = [&](const char* field) { return marked.fieldByName(field).asString(); };
        clients.push_back(
            {marked.fieldByName("ID").value(), text("NAME"), text("INN"), text("KPP"),
             text("ADRESS"),
             session.fetch(
                 "SELECT S.ID AS ID_USLUGI, S.NAME, S.MEASUREMENT, S.RGOODS, S.VAT_OFF, CASE WHEN "
                 "S.VAT_OFF = 1 THEN 0 ELSE COALESCE(S.NDS, 0) END AS NDS, "
                 "SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMPRICE "
                 "FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE "
                 "WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.IS_CONFIRMED = 1 "
                 "AND T.DATEOF >= :B AND T.DATEOF <= :E GROUP BY S.ID, "
                 "S.NAME, S.MEASUREMENT, S.RGOODS, S.VAT_OFF, S.NDS "
                 "ORDER BY S.NAME",
                 {{"C", marked.fieldByName("ID").value()},
                  {"W", marked.fieldByName("WHO").value()},
                  {"B", from},
                  {"E", to}})});
    }
    return clients;
}

// The clients, a group each, and their lines into the engine's datasets.
void fillEngine(IBaseZIVInt& document, std::span<const ClientLines> clients) {
    // The datasets belong to the document and are filled in place.
    data::MemTable& clientRows = *document.GetClientDS();
    data::MemTable& groups = *document.GetGrpDS();
    data::MemTable& lines = *document.GetTrnDS();
    for (const ClientLines& c : clients) {
        clientRows.append();
        clientRows.fieldByName("ID_CLIENT").setValue(c.id);
        clientRows.fieldByName("Name").setValue(c.name);
        clientRows.fieldByName("INN").setValue(c.inn);
        clientRows.fieldByName("KPP").setValue(c.kpp);
        clientRows.fieldByName("ADDR").setValue(c.address);
        clientRows.post();
        // Each client forms a group of its own, so its id stands for both client and group; the
        // lines below repeat it in ID_CLIENT and ID_GROUP to be found under it.
        groups.appendRecord({c.id, c.id, c.name});
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const double amount = c.lines.value(i, "AMOUNT").toDouble();
            const double withVat = core::roundMoney(c.lines.value(i, "SUMPRICE").toDouble());
            const double rate = c.lines.value(i, "NDS").toDouble();
            // Takes the VAT out of a sum that already includes it: 120 at 20 percent gives 120 *
            // 20 / 120 = 20, leaving 100 net. Rate 0 gives 0.
            const double vat = core::roundMoney(withVat * rate / (rate + 100));
            lines.append();
            // Net and VAT are stored so that they add up to the sum with VAT. The price is net per
            // unit, 25 for 100 net and a quantity of 4; a quantity of 0 gets price 0 to avoid
            // dividing by it.
            const std::vector<std::pair<const char*, Variant>> values{
                {"ID_CLIENT", c.id},
                {"ID_GROUP", c.id},
                {"ID_USLUGI", c.lines.value(i, "ID_USLUGI")},
                {"UslName", c.lines.value(i, "NAME")},
                {"EDIZM", c.lines.value(i, "MEASUREMENT")},
                {"AMOUNT", amount},
                {"PRICE", amount != 0 ? core::roundMoney((withVat - vat) / amount) : 0.0},
                {"SUMPRICE9", withVat},
                {"s5aItem", withVat - vat},
                {"s5bItem", vat},
                {"NDS", rate},
                {"goods", c.lines.value(i, "RGOODS")},
                {"VAT_Off", c.lines.value(i, "VAT_OFF")},
                {"SUM_PAY", withVat}};
            for (const auto& [field, value] : values) lines.fieldByName(field).setValue(value);
            lines.post();
        }
    }
}

// A record per client in the sales book: its invoice of the period with the client's totals.
void fillSaleBook(ISaleBook& book, const std::vector<ClientLines>& clients, core::DateTime from,
                  core::DateTime to) {
    int number = 0;
    for (const ClientLines& c : clients) {
        double withVat = 0, vat = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // Rounds line by line as fillEngine does, so a client's totals equal the sum of its
            // invoice lines. Two lines of 0.10 at 20 percent give 0.02 + 0.02 = 0.04 VAT, where
            // rounding their total once would give 0.03.
            const double sum = core::roundMoney(c.lines.value(i, "SUMPRICE").toDouble());
            const double rate = c.lines.value(i, "NDS").toDouble();
            withVat += sum;
            vat += core::roundMoney(sum * rate / (rate + 100));
        }
        // The braced list is evaluated from left to right, so the text number already sees the
        // increment and both read 1 for the first client. The record is dated with the period's
        // end.
        book.GetSaleBookDS()->appendRecord({double(++number), std::to_string(number), c.name, c.inn,
                                            c.kpp, to, withVat, withVat - vat, vat, from, to,
                                            Variant(0.0), Variant(0.0), Variant(0.0), to});
    }
}

}  // namespace

// The hidden columns are there for markedClients, which reads the id, kind and requisites from the
// marked rows. The box and the two labels are created without texts; SetTexts supplies them.
DemoDocumentsForm::DemoDocumentsForm(const framework::FormArgs& args)
    : ListWindow(
          args, {900, 600},
          {.from = "&SHEMA.V_CLIENTS V",
           .columns = {{"NAME", &texts::rstrDemoColName},
                       {"INN", &texts::rstrDemoColInn},
                       {"PHONE", &texts::rstrDemoColPhone}},
           .hidden = {"ID", "WHO", "KPP", "ADRESS"},
           .orderBy = "NAME",
           .marked = true,
           .hint = &texts::rstrDemoClients,
           .buttons = {{"BuildBtn", &texts::rstrDemoBuildDocument, [this] { buildChosen(); }}},
           .markingButtons = true}) {
    setObjectName("DemoDocumentsForm");
    auto* fields = new QFormLayout;
    clientLayout()->addLayout(fields);
    documents_ = new QComboBox(this);
    documents_->setObjectName("DocumentBox");
    documentLabel_ = new QLabel(this);
    documentLabel_->setBuddy(documents_);
    fields->addRow(documentLabel_, documents_);
    period_ = new widgets::TScrollDateTime(this);
    period_->setObjectName("PeriodSelector");
    period_->choosePeriod(widgets::TPeriod::prMonth);
    periodLabel_ = new QLabel(this);
    periodLabel_->setBuddy(period_);
    fields->addRow(periodLabel_, period_);
}

DemoDocumentsForm::~DemoDocumentsForm() = default;

void DemoDocumentsForm::SetTexts() {
    ListWindow::SetTexts();
    documentLabel_->setText(textbank::qs(texts::rstrDemoDocument));
    periodLabel_->setText(textbank::qs(textbank::rstrPeriod));
    // Remembered before clear(), which drops the selection. On the first call the box is still
    // empty and gives -1, so the first document is chosen; later calls restore the user's choice.
    const int chosen = documents_->currentIndex();
    documents_->clear();
    for (const DemoDocument& d : kDocuments) documents_->addItem(textbank::qs(*d.caption));
    documents_->setCurrentIndex(chosen < 0 ? 0 : chosen);
}

void DemoDocumentsForm::buildChosen() {
    const int chosen = documents_->currentIndex();
    if (chosen < 0) return;
    const core::DateTime from = period_->BeginDate(), to = period_->EndDate();
    // The marked rows are owned here and have to outlive markedClients, which walks them.
    std::unique_ptr<data::DataSet> marked = list().markedRows();
    if (!marked || marked->isEmpty()) {
        ShowMsgKind(textbank::text(textbank::rstrNoRecords), core::MessageKind::Information);
        return;
    }
    const std::vector<ClientLines> clients = markedClients(*GetSession(), *marked, from, to);
    // A period that spans two years counts under the year it ends in.
    const std::string year = std::to_string(to.date().year);
    const MakeDocument make = kDocuments[chosen].make;
    DocumentRef<IBaseRepInt> document = make(*GetSession(), GetShema(), year);
    if (!document) return;

    // The seller and signatories are the installation's own firm's.
    auto* requisites = framework::TBaseDM::CreateWithSession<TFacturaDM>(this, GetSession(),
                                                                         textbank::qs(GetShema()));
    // Starts from the document's own parameters and lets the data module write the firm's over
    // them. The copy is kept, as each further document below needs it too.
    sFirmParams firm = document->GetFirmParams();
    requisites->FillFirmParams(firm);
    requisites->Free();
    // The firm and the period are set before the lines: setting them starts a document anew.
    auto prepare = [&](DocumentRef<IBaseRepInt>& made) {
        made->SetFirmParams(firm);
        made->SetPeriod(from, to);
    };
    // Build comes first and Execute last; a register fills its list between them, a step other
    // documents skip.
    auto show = [&](DocumentRef<IBaseRepInt>& shown) {
        shown->Build();
        if (auto register_ = shown.query<IInvoiceList>()) register_->FillList();
        shown->Execute();
    };
    // An invoice engine's number, date and lines.
    auto fill = [&](IBaseZIVInt& engine, const std::string& number,
                    std::span<const ClientLines> some) {
        // Reads the parameters, changes number, date and precision, and writes them back, so the
        // rest stays as the engine had it. The invoice is dated with the period's last day.
        sFactParams fact = engine.GetFactParams();
        fact.FactNum = fact.InvoiceNum = number;
        fact.FactDate = to;
        fact.Precision = 2;
        engine.SetFactParams(fact);
        fillEngine(engine, some);
    };
    prepare(document);
    // Has to be tested before the plain engines: a register is an engine too and would otherwise
    // be made once per client.
    if (auto engine = document.query<IBaseZIVInt>(); engine && document.query<IInvoiceList>()) {
        // The register lists the marked clients' invoices in one document.
        fill(*engine.get(), "1", clients);
        show(document);
        return;
    }
    // Of the documents that are not engines, the sales book alone gets rows from here; the others
    // are shown with just the firm and period set.
    if (!document.query<IBaseZIVInt>()) {
        if (auto book = document.query<ISaleBook>()) fillSaleBook(*book.get(), clients, from, to);
        show(document);
        return;
    }
    // An invoice per client, each numbered by the network's invoice counter as the invoice
    // module numbers its own.
    db::Package counters(GetSession(), nullptr, "opBglPack", "XXX.BGLPACK");
    db::setShemaComponent(counters, GetShema());
    // The first pass uses the document already made above, and each later client gets a new one.
    // If the library refuses one midway, the loop ends and the invoices shown before it stay.
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (i > 0) {
            document = make(*GetSession(), GetShema(), year);
            if (!document) return;
            prepare(document);
        }
        // The number is taken once the document exists, so a refused document uses none up. The
        // span covers this one client, which keeps the others' lines out of its invoice.
        fill(*document.query<IBaseZIVInt>().get(), counters.execFunc("TAKE_FACTNUM").toString(),
             std::span(&clients[i], 1));
        show(document);
    }
}

}  // namespace demo
