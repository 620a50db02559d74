/*
 * Turns the rows a stored procedure returns per card into a printable act of handing cards over or
 * taking them back, in three variants told apart by Kind. Options have to be applied before a
 * build, because both the rows and the wording depend on them. ProcessItem numbers and appends the
 * rows and collects a PIN flag per client, after which PrepareReport writes the PIN notes and sets
 * the order. The layout handler fills the dictionary and may drop a column; the cell handler
 * formats purses and remembers page-break rows, which EXLReportAfterBuild applies at the end.
 */
#include "CardTransferActs.h"

#include "CardCaptionGroups.h"

#include "PlasticstatsTexts.h"

#include "reportengine/EXLOperation.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/TLanguagesDM.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace plasticstats {

namespace {

// Counted in template rows, not report rows. One constant serves the sheets of all three acts, so
// their footers must end on the same template row.
constexpr int kFooterLastRow = 28;

// A null gives an empty string rather than a formatted zero, so a missing balance stays
// distinguishable from a balance of 0.
std::string numberText(const core::Variant& value) {
    return value.isNull() ? std::string()
                          : core::Format("%.2f", {core::Variant(value.toDouble())},
                                         core::FormatSettings::ruRU());
}

}  // namespace

TransferActDM::TransferActDM(QObject* owner, const CardReportArgs& args, const char* sheet,
                             Kind kind)
    : TEXLBaseCardReportDM(owner, args, sheet),
      ospGetAcceptanceCard_(args.session, &Components(), "ospGetAcceptanceCard"),
      kind_(kind) {
    ospGetAcceptanceCard_.setProcName("XXX.CARDS_PACK.GET_ACCEPTANCE_CARD");
    // ProcessItem passes its values by position in exactly this order, so a field added or moved
    // here needs the same change in its appendCardRow call.
    addFields(DS(), {{"GR_NOMER", data::FieldType::String, 11},
                     {"SERVICE_ID", data::FieldType::Float},
                     {"SERVICE_NAME", data::FieldType::String, 4000},
                     {"SCHEME", data::FieldType::String, 4000},
                     {"LIMIT", data::FieldType::String, 41},
                     {"AMOUNT", data::FieldType::String, 20},
                     {"CLIENT_NAME", data::FieldType::String, 255},
                     {"EMT_FIRM_NAME", data::FieldType::String, 32},
                     {"EMT_CITY", data::FieldType::String, 50},
                     {"PIN_ENABLE", data::FieldType::Float},
                     {"WHO_WORK", data::FieldType::String, 4000},
                     {"Num", data::FieldType::Integer},
                     {"CardNum", data::FieldType::Integer},
                     {"CLIENT_KEY", data::FieldType::String, 40},
                     {"PINEnable", data::FieldType::String, 200},
                     {"Preamble", data::FieldType::String, 4000}});
    // Every key starts out empty so that a placeholder an act does not fill prints as nothing.
    // Cost is set by act 14 alone and Pact by act 27 alone; layout fills most of the others.
    for (const char* name :
         {"PaymentEnable", "Date", "ClnPersonName", "Payment", "Comment", "ActExpert", "ActAgent",
          "ArtificialPerson", "ClientNameCard", "TurnOver", "Accept", "ActCard", "SystemName",
          "ActTrust", "Cost", "Pact"})
        exlrptMain().Dictionary().SetValue(name, "");
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) { layout(report); };
    // Runs per cell, so each step tests for one column in order to act once per row. The options
    // are read through this at call time, which lets ApplyOptions change them after construction.
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate,
               int rowInReport, int column, sheet::Worksheet& report, const std::string& value) {
            if (column == 3 && (rowInTemplate == 21 || rowInTemplate == 22))
                reportengine::AutoFitMergedRowHeight(report, "C", std::to_string(rowInReport));
            // A page of its own for each client: the break follows the footer's last row.
            if (column == 1 && rowInTemplate == kFooterLastRow)
                pageBreakRows_.push_back(rowInReport);
            // The service (H; act 27's I, always) chooses the purse's format: with both the balance
            // and the limits, or in act 27.
            const bool act27 = kind_ == Kind::HandOver2;
            // Service 1 gets the cost format and any other service the amount format. The marker
            // is taken from the cell's own text, which is why the service column has to keep its
            // contents until the build is over.
            if ((act27 || (ShowBalance && ShowPurseLimits)) && column == serviceColumn() &&
                band.GetDisplayName() == "MasterData")
                FormatCells(report, rowInReport,
                            GetFloatFormat(core::trim(value) == "1" ? kFormatCost : kFormatAmount),
                            {"F"});
        };
}

void TransferActDM::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    WithPayment = options.flag("WithPayment");
    ShowPurseLimits = options.flag("ShowPurseLimits");
    ShowBalance = options.flag("ShowBalance");
    SystemName = options.text("SystemName");
    CommentText = options.text("CommentText");
    LetterNumber = options.text("LetterNumber");
    LetterDate = options.text("LetterDate");
    ClientPersonName = options.text("ClientPersonName");
    // A null date becomes a default-constructed DateTime, which layout then formats like any
    // other.
    const core::Variant date = options.value("ActDate");
    ActDate = date.isNull() ? core::DateTime() : date.toDateTime();
}

int TransferActDM::serviceColumn() const {
    // The auxiliary service column of the report: H (act 27: I), one to the left once the
    // balance column F is gone.
    const int column = kind_ == Kind::HandOver2 ? 9 : 8;
    // This condition must stay the exact opposite of the one under which layout deletes column F.
    // Act 14 with both options gives 8 and with the balance alone 7; act 27 gives 9 and 8.
    return ShowBalance && ShowPurseLimits ? column : column - 1;
}

void TransferActDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    // Act 27 adds the online card checks.
    SetResGroups(
        ResGroups() | (kind_ == Kind::HandOver2 ? kTransfer2ResGroups : kTransferResGroups), 0);
}

// The state is cleared before the base call because ProcessItem builds it up anew. The PIN note
// needs a second pass: if only a client's third card has a PIN, the first two lines were appended
// before that was known, yet they must carry the note too.
void TransferActDM::PrepareReport() {
    // Counters, page breaks and PIN notes are the run's own, made anew each build.
    pageBreakRows_.clear();
    lastClient_.clear();
    lastCard_.clear();
    num_ = cardNum_ = 0;
    pinOfClient_.clear();
    TEXLBaseCardReportDM::PrepareReport();
    // Each client's PIN note comes from its own cards.
    for (DS().first(); !DS().eof(); DS().next()) {
        const bool pin = pinOfClient_[DS().fieldByName("CLIENT_KEY").asString()];
        DS().edit();
        DS().fieldByName("PINEnable")
            .setValue(core::Variant(pin ? textbank::text(texts::rrstrPsPINCard) : std::string()));
        DS().post();
    }
    // Act 27 keeps its lines in the order the cards were read.
    if (kind_ != Kind::HandOver2)
        DS().setIndexFieldNames("CLIENT_NAME;CLIENT_KEY;GR_NOMER;SERVICE_ID;SERVICE_NAME");
    // layout takes the firm name from the current record, so the cursor has to be back on the
    // first line.
    DS().first();
}

// Appends one line per returned row. lastClient_ and lastCard_ live across calls, so numbering
// runs on from card to card: a client with two services on its first card and one on its second
// gets Num 1, 2, 3 and CardNum 1, 1, 2. This relies on a client's cards arriving one after
// another, since a change of client restarts both counters.
void TransferActDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    const db::RowSet& rows = openForCard(item, "PGRAPH_NUM");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The slash keeps joined keys apart: 1 with 23 gives "1/23", while 12 with 3 gives "12/3".
        // Rows with the same CLIENT_ID but another WHO count as another client.
        const std::string client =
            rows.value(r, "CLIENT_ID").toString() + "/" + rows.value(r, "WHO").toString();
        const std::string card = rows.value(r, "GR_NOMER").toString();
        // Lines are numbered within their client, cards too; a client is its id, not its name.
        std::string comment;
        // The key contains at least the slash, so it differs from the empty lastClient_ on the
        // first row of a run and that row starts a client.
        if (client != lastClient_) {
            num_ = cardNum_ = 1;
            comment = preamble(rows, r);
        } else {
            if (card != lastCard_) ++cardNum_;
            ++num_;
        }
        lastClient_ = client;
        lastCard_ = card;
        const int service = int(rows.value(r, "SERVICE_ID").toInt64());
        const bool limitScheme = HasLimitScheme(rows, r);
        // LIMIT holds the limit if the row has a limit scheme or limits were asked for, otherwise
        // the balance if that was asked for, otherwise nothing. With the balance alone the column
        // therefore mixes limits and balances, and layout captions it with both words.
        std::string limit;
        if (limitScheme || ShowPurseLimits)
            limit = FormatServiceNumber(*this, service, rows.value(r, "SERVICE_LIMIT").toDouble()) +
                    rows.value(r, "TYPE_LIMIT").toString();
        else if (ShowBalance)
            limit = numberText(rows.value(r, "AMOUNT_PURSE"));
        // Blank unless the act overrides supplierPerson with a name; a blank result falls back to
        // the row's own WHO_WORK.
        const std::string supplier = core::trim(supplierPerson(rows, r));
        const std::string amount =
            limitScheme ? std::string() : numberText(rows.value(r, "AMOUNT_PURSE"));
        // PINEnable goes in empty as a placeholder, and PrepareReport replaces it once the cards
        // have been read.
        appendCardRow(
            item,
            {rows.value(r, "GR_NOMER"), core::Variant(double(service)),
             rows.value(r, "SERVICE_NAME"), rows.value(r, "SCHEME"), core::Variant(limit),
             core::Variant(amount), rows.value(r, "CLIENT_NAME"), rows.value(r, "EMT_FIRM_NAME"),
             rows.value(r, "EMT_CITY"), core::Variant(rows.value(r, "PIN_ENABLE").toDouble()),
             core::Variant(supplier.empty() ? rows.value(r, "WHO_WORK").toString() : supplier),
             core::Variant(std::int64_t(num_)), core::Variant(std::int64_t(cardNum_)),
             core::Variant(client), core::Variant(""), core::Variant(comment)});
        // The flag sticks: one card with PIN_ENABLE equal to 1 sets it for the client, and later
        // cards cannot clear it.
        pinOfClient_[client] = pinOfClient_[client] || rows.value(r, "PIN_ENABLE").toInt64() == 1;
    }
}

// Sets the wording for the act's kind and options and fits the columns to them. The break rows are
// cleared here as well as in PrepareReport, so laying out again without preparing does not keep
// rows from the previous pass.
void TransferActDM::layout(reportengine::TEXLReport& report) {
    pageBreakRows_.clear();
    auto& d = report.Dictionary();
    if (!ShowPurseLimits)
        d.SetValue("resTypeLimit", ShowBalance ? textbank::text(textbank::rrstrBlnc) + "/" +
                                                     textbank::text(textbank::rrstrTypeLimit)
                                               : textbank::text(textbank::rrstrTypeLimit));
    if (!ShowBalance || !ShowPurseLimits) DeleteColumn("F");
    const bool handOver = kind_ != Kind::HandBack;
    // Payment counts only when cards are handed over: act 15 prints the no-payment text even if
    // WithPayment is set.
    const bool paid = handOver && WithPayment;
    d.SetValue(
        "PaymentEnable",
        paid ? std::string() : core::upperCase(textbank::text(texts::rrstrPsNotPaymentCard)));
    d.SetValue("Payment",
               textbank::text(paid ? texts::rrstrPsPaymentCard : texts::rrstrPsNotPaymentCard));
    // Taking back uses the deposit wording whatever the letter number is. Handing over cites the
    // letter's number and date, or the rule with the date alone when the number is empty or just
    // spaces.
    if (!handOver)
        d.SetValue("ActTrust",
                   textbank::format(texts::rrstrPsActTrustDeposit, {LetterNumber, LetterDate}));
    else if (!core::trim(LetterNumber).empty())
        d.SetValue("ActTrust",
                   textbank::format(texts::rrstrPsActTrust, {LetterNumber, LetterDate}));
    else
        d.SetValue("ActTrust", textbank::format(texts::rrstrPsActRule, {LetterDate}));
    d.SetValue("Date", core::FormatDateTime("dd.mm.yyyy", ActDate, core::FormatSettings::ruRU()));
    d.SetValue("SystemName", SystemName);
    d.SetValue("ActCard", textbank::format(texts::rrstrPsActCard, {SystemName}));
    d.SetValue("ClnPersonName", ClientPersonName);
    d.SetValue("ActExpert", textbank::text(texts::rrstrPsActExpert));
    d.SetValue("ActAgent", textbank::text(texts::rrstrPsActAgent));
    d.SetValue("ArtificialPerson", textbank::text(texts::rrstrPsArtificialPerson));
    d.SetValue("ClientNameCard", textbank::text(texts::rrstrPsClientNameCard));
    d.SetValue("Accept", textbank::text(handOver ? texts::rrstrPsAccept : texts::rrstrPsPass));
    // The firm comes from the record PrepareReport left current. The emptiness test avoids reading
    // a field when there is no record, and the text then gets an empty name.
    d.SetValue(
        "TurnOver",
        handOver ? textbank::format(texts::rrstrPsTurnOver,
                                    {DS().isEmpty() ? std::string()
                                                    : DS().fieldByName("EMT_FIRM_NAME").asString()})
                 : textbank::text(texts::rrstrPsTake));
    std::string comment = CommentText;
    // Line breaks are reduced to a single line feed. The search restarts from the beginning each
    // time, but every replacement shortens the text, so the loop ends.
    for (std::size_t at; (at = comment.find("\r\n")) != std::string::npos;)
        comment.replace(at, 2, "\n");
    d.SetValue("Comment", comment);
    // The legal wording is Russian: in any other language of the application it stays out.
    if (textbank::GetComLanguages() &&
        textbank::GetComLanguages()->GET_USER_APL_LANG_ID() != textbank::kLangRussian &&
        report.TemplateSheet())
        report.TemplateSheet()->clearContents(sheet::Range::parse("C23"));
    // Has to come last, because act 27 replaces the ActExpert text set above.
    layoutOwn(report);
}

void TransferActDM::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                        int rowCount, int colCount) {
    // row + 1 is the first row of the next page: a footer ending on report row 40 gives a break at
    // 41.
    for (const int row : pageBreakRows_) report.addRowBreak(row + 1);
    const int service = serviceColumn();
    // The service marker is only a helper for formatting, so it is wiped once the cell handler no
    // longer needs it.
    report.clearContents(sheet::Range::columns(service, service));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

TdmAcceptanceCardReport::TdmAcceptanceCardReport(QObject* owner, const CardReportArgs& args)
    : TransferActDM(owner, args, "AcceptanceCardReport", Kind::HandOver) {
    setObjectName("TdmAcceptanceCardReport");
}

// The base goes first because Cost depends on the WithPayment it reads. Without payment Cost is
// set back to empty, so an earlier cost does not survive a change of options.
void TdmAcceptanceCardReport::ApplyOptions(const CardReportOptions& options) {
    TransferActDM::ApplyOptions(options);
    CardCostText = options.text("CardCostText");
    exlrptMain().Dictionary().SetValue(
        "Cost", WithPayment ? textbank::text(texts::rrstrPsPaymentCard) + ": " + CardCostText
                            : std::string());
}

// Kind::HandBack is all that sets this act apart: it selects the deposit and return wording in
// layout and switches payment off.
TEXLDepositReceptionCardDM::TEXLDepositReceptionCardDM(QObject* owner, const CardReportArgs& args)
    : TransferActDM(owner, args, "DepositingReceptionCard", Kind::HandBack) {
    setObjectName("TEXLDepositReceptionCardDM");
}

TdmAcceptanceCardReport2::TdmAcceptanceCardReport2(QObject* owner, const CardReportArgs& args)
    : TransferActDM(owner, args, "AcceptanceCardReport2", Kind::HandOver2) {
    setObjectName("TdmAcceptanceCardReport2");
}

void TdmAcceptanceCardReport2::ApplyOptions(const CardReportOptions& options) {
    TransferActDM::ApplyOptions(options);
    PreambleText = options.text("PreambleText");
    SupplierWarrantNumber = options.text("SupplierWarrantNumber");
    SupplierWarrantDate = options.text("SupplierWarrantDate");
    SupplierPersonName = options.text("SupplierPersonName");
    ContractNumber = options.text("ContractNumber");
    ContractDate = options.text("ContractDate");
}

// The same person stands on every line, so the row is ignored. ProcessItem trims the name and
// handles a blank one.
std::string TdmAcceptanceCardReport2::supplierPerson(const db::RowSet&, std::size_t) const {
    return SupplierPersonName;
}

// Called for the first line of a client; the client's other lines keep an empty preamble.
// PreambleText is itself a pattern, so placeholders typed into it are filled just like those of
// the default text: %0:s is the firm, %4:s the client's name and %7:s the letter's date.
std::string TdmAcceptanceCardReport2::preamble(const db::RowSet& rows, std::size_t r) const {
    const std::string supplier = core::trim(SupplierPersonName).empty()
                                     ? rows.value(r, "WHO_WORK").toString()
                                     : SupplierPersonName;
    const std::string text =
        core::trim(PreambleText).empty() ? textbank::text(texts::rrstrPsActComment) : PreambleText;
    // The eight arguments in this order, for the placeholders %0:s to %7:s.
    return core::Format(text,
                        {rows.value(r, "EMT_FIRM_NAME"), core::Variant(supplier),
                         core::Variant(SupplierWarrantNumber), core::Variant(SupplierWarrantDate),
                         rows.value(r, "CLIENT_NAME"), core::Variant(ClientPersonName),
                         core::Variant(LetterNumber), core::Variant(LetterDate)},
                        core::FormatSettings::ruRU());
}

void TdmAcceptanceCardReport2::layoutOwn(reportengine::TEXLReport& report) {
    report.Dictionary().SetValue("ActExpert",
                                 textbank::format(texts::rrstrPsActInfo, {SystemName}));
    report.Dictionary().SetValue(
        "Pact", textbank::format(texts::rrstrPsPact, {ContractNumber, ContractDate}));
}

}  // namespace plasticstats
