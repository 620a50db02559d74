/*
 * Builds the acts of acceptance for fuel and service cards as Excel sheets, one data module per
 * act over a shared base. The base runs a stored procedure for a card, an act's appendLine turns
 * each returned row into a line of DS, and PrepareReport then sorts the lines and lets the act
 * finish them in afterItems. While the sheet is built, beforeActBuild sets the captions, the cell
 * handler splits texts, removes PIN codes and notes page breaks, and EXLReportAfterBuild hides and
 * clears columns. Acts differ by their Layout of template rows and columns and by the hooks they
 * override. Values go into DS by position, so the field lists in the constructors and the values
 * in appendLine must keep one order.
 */
#include "CardAcceptanceActs.h"

#include "CardCaptionGroups.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/TEXLReportBand.h"

#include "settings/LocalSettings.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/PickerResources.h"

#include "PlasticstatsTexts.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaValue.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "db/Session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace plasticstats {

namespace {

// Clients by name, two clients of one name each in a block of its own.
constexpr const char* kByClientAndCard = "client_name;CLIENT_KEY;GRAFNUM;service_id";

std::string columnLetter(int column) {
    return sheet::columnName(column);
}

// The fields every act's line has after the card's: its service, the service's name, the date
// the card was received, the limit text, the holder, the client, the date, the card's state,
// the limit's type and the client's contract; texts of the sizes given, the date a date or a
// text.
void addLineFields(data::MemTable& ds, int textSize, int smallSize, int contractSize,
                   bool dateAsDate = false) {
    // The order here is the order of lineValues: ten fields, from service_id at 0 to
    // DOGOVOR_CLIENT at 9. A field added or moved in one place must be added or moved in the
    // other, and the acts that address values by index (3, 8 and 9) must follow.
    addFields(ds, {{"service_id", data::FieldType::Float},
                   {"service_name", data::FieldType::String, textSize},
                   {"date_received", data::FieldType::String, 20},
                   {"service_limit", data::FieldType::String, 20},
                   {"card_holder", data::FieldType::String, textSize},
                   {"client_name", data::FieldType::String, textSize}});
    // Act 3 asks for a true date here because it fills the field with today's date; the other
    // callers pass on what the procedure returns and keep it as text.
    if (dateAsDate)
        addFields(ds, {{"CURRENT_DATE", data::FieldType::DateTime}});
    else
        addFields(ds, {{"CURRENT_DATE", data::FieldType::String, smallSize}});
    addFields(ds, {{"NAME_STATE", data::FieldType::String, smallSize},
                   {"TYPE_LIMIT", data::FieldType::String, smallSize},
                   {"DOGOVOR_CLIENT", data::FieldType::String, contractSize}});
}

// A null date gives an empty text, so a card without a date of receipt leaves its cell blank
// instead of showing a zero date.
std::string dateText(const core::Variant& value) {
    if (value.isNull()) return {};
    return core::FormatDateTime("dd.mm.yyyy", value.toDateTime(), core::FormatSettings::ruRU());
}

}  // namespace

// Sets up what the acts share: the procedure, the dictionary names and the two engine handlers.
// The handlers capture this and read layout_ at each call, so template rows and columns belong in
// the Layout of the act, not in the handlers. A pinColumn of 0 means the act has no PIN column,
// since columns count from 1.
AcceptanceActDM::AcceptanceActDM(QObject* owner, const CardReportArgs& args, const char* sheet,
                                 Layout layout)
    : TEXLBaseCardReportDM(owner, args, sheet),
      stprocAcceptanceReport_(args.session, &Components(), "stprocAcceptanceReport"),
      layout_(std::move(layout)) {
    stprocAcceptanceReport_.setProcName("XXX.CARDS_PACK.ACCEPTANCE_REPORT");
    for (const char* name : {"sysdate", "firm_of_emitent", "Limit"})
        exlrptMain().Dictionary().SetValue(name, "");
    // Before anything is written: the PIN view, the date, the issuer and the limit caption.
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) { beforeActBuild(report); };
    // Runs for the cells of the build with both row numbers: rowInTemplate tells which template
    // row the cell comes from, rowInReport where it landed. Conditions use the first, changes to
    // the sheet the second. The test for column 1 records a footer row once instead of once per
    // column.
    exlrptMain().OnFormatCell = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, sheet::Worksheet& report,
                                       const std::string& value) {
        // A page of its own for each client: the break follows the footer's last row.
        if (column == 1 && rowInTemplate == layout_.footerLastRow)
            pageBreakRows_.push_back(rowInReport);
        // A split cell is a template row and one column letter, so only columns A to Z can be
        // listed. For {13, 'C'} the cell of template row 13 is split at C of whatever report row
        // it landed on, once for each client's block.
        for (const auto& [row, letter] : layout_.splitCells)
            if (rowInTemplate == row && columnLetter(column) == std::string(1, letter)) {
                int added = 0;
                reportengine::SplitLongCellText(report, std::string(1, letter),
                                                std::to_string(rowInReport), true, added);
            }
        // No PIN code is written while PIN codes may not be shown.
        if (!pinView_ && column == layout_.pinColumn)
            for (const std::string& name : layout_.pinBands)
                if (core::startsWithText(band.GetDisplayName(), name)) {
                    // The cell alone is cleared, so the rest of the line stays. Bands are matched
                    // by the start of their display name, and the loop stops at the first match
                    // because one clearing is enough.
                    report.clearContents(
                        sheet::Range::parse(columnLetter(column) + std::to_string(rowInReport)));
                    break;
                }
        // The act's own hook comes last and gets the value as the engine passed it, even if the
        // cell was just cleared as a PIN code.
        formatCell(band, rowInTemplate, rowInReport, column, report, value);
    };
}

// ShowLimitKind does two things: it is sent to the procedure as P_SHOW_LIMIT_KIND and it adds the
// kind to the limit's caption. Acts 4 and 6 set it to a fixed value after this call, so their
// overrides must call this one first.
void AcceptanceActDM::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    ShowLimitKind = options.flag("ShowLimitKind");
}

void AcceptanceActDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    // The act's caption groups are added to those already set by the base class; assigning them
    // alone would drop the base's captions.
    SetResGroups(ResGroups() | std::uint32_t(layout_.captionGroups), 0);
}

// Adds the lines of one card. The procedure is prepared on first use and run again for each
// further card with that card's number, the first part of the item's key. A card for which no rows
// come back adds no line to the act.
void AcceptanceActDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    proc.param("P_SHOW_LIMIT_KIND").value = core::Variant(std::int64_t(ShowLimitKind ? 1 : 0));
    // The setting is read for each card and sent as the text "1" or "0", unlike P_SHOW_LIMIT_KIND
    // above, which goes as an integer.
    const bool contractType = settings::LocalSettings::forCurrentProgram().GetPrintContractType();
    proc.param("P_PRINT_CONTRACT_TYPE").value =
        core::Variant(std::string(contractType ? "1" : "0"));
    proc.param("P_GRAF_NUMBER").value = core::Variant(item->key().at(0).toDouble());
    proc.execute();
    const db::RowSet& rows = proc.cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) appendLine(item, rows, r);
}

void AcceptanceActDM::PrepareReport() {
    // What one build counted is made anew for the next.
    pageBreakRows_.clear();
    // The order matters: the base call has to put the lines into DS before they are sorted, and
    // afterItems relies on the sorted order, as act 2 numbers its lines by walking DS.
    TEXLBaseCardReportDM::PrepareReport();
    DS().setIndexFieldNames(layout_.order);
    afterItems();
}

// The id alone does not tell clients apart, so WHO is part of the key: ids 57 with WHO 1 and 57
// with WHO 0 give "57/1" and "57/0", two clients with separate blocks, counts and remainders. The
// key is also stored in CLIENT_KEY, which lets the later steps find a line's client again.
core::Variant AcceptanceActDM::clientKey(const db::RowSet& rows, std::size_t r) {
    return core::Variant(rows.value(r, "CLIENT_ID").toString() + "/" +
                         rows.value(r, "WHO").toString());
}

// Makes the first ten values of a line in the order of addLineFields. The limit text and the date
// are passed in because the acts differ in them: act 3 gives today's date, act 5 may show the
// purse's amount instead of the limit. Callers append their own values after these, or replace
// some by index.
std::vector<core::Variant> AcceptanceActDM::lineValues(const db::RowSet& rows, std::size_t r,
                                                       std::string limit,
                                                       core::Variant currentDate) const {
    return {rows.value(r, "SERVICE_ID"),
            rows.value(r, "SERVICE_NAME"),
            core::Variant(dateText(rows.value(r, "DATE_RECEIVED"))),
            core::Variant(std::move(limit)),
            rows.value(r, "CARD_HOLDER"),
            rows.value(r, "CLIENT_NAME"),
            std::move(currentDate),
            rows.value(r, "NAME_STATE"),
            rows.value(r, "TYPE_LIMIT"),
            rows.value(r, "DOGOVOR_CLIENT")};
}

std::string AcceptanceActDM::limitText(const db::RowSet& rows, std::size_t r) const {
    return FormatServiceAmount(*this, int(rows.value(r, "SERVICE_ID").toInt64()),
                               rows.value(r, "TYPE_LIMIT").toString(),
                               rows.value(r, "SERVICE_LIMIT").toDouble());
}

// The caption reads "limit (type)", or "limit (type/kind)" when the kind is shown, in the words of
// the text bank. It is worked out at each build because the options can change between builds.
void AcceptanceActDM::setLimitCaption(reportengine::TEXLReport& report) const {
    std::string caption =
        textbank::text(textbank::rrstrTypeLimit) + " (" + textbank::text(textbank::rrstrType);
    if (ShowLimitKind) caption += "/" + textbank::text(textbank::rrstrLimitKind);
    report.Dictionary().SetValue("Limit", caption + ")");
}

// Fills the dictionary just before the sheet is written. The page breaks are dropped here as well
// as in PrepareReport, so a second build of the same lines does not repeat the first one's rows.
// The PIN permission is read once and kept in pinView_, so one build treats all its cells alike.
void AcceptanceActDM::beforeActBuild(reportengine::TEXLReport& sender) {
    pageBreakRows_.clear();
    pinView_ = IsPinView();
    sender.Dictionary().SetValue("sysdate",
                                 core::FormatDateTime("dd.mm.yyyy hh:nn:ss", core::DateTime::now(),
                                                      core::FormatSettings::ruRU()));
    setLimitCaption(sender);
    sender.Dictionary().SetValue("firm_of_emitent", FirmName());
    // Called after the common names are set, so an act can replace them; act 2 does this with
    // firm_of_emitent.
    beforeBuild(sender);
}

// Finishes the built sheet. The order counts: auxiliary columns hold values that formatCell needs
// during the build, so they are emptied only now, and afterBuild sees the sheet with that done.
// Act 6 saves and journals its workbook from afterBuild, which is before the base class's own
// step.
void AcceptanceActDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                          sheet::Worksheet& report, int rowCount, int colCount) {
    // A footer that ended on report row 40 puts the break at 41, so the next client starts a new
    // page there.
    for (const int row : pageBreakRows_) report.addRowBreak(row + 1);
    if (!pinView_ && layout_.pinColumn) report.setColumnWidth(layout_.pinColumn, 0);
    for (const int column : layout_.auxiliaryColumns)
        report.clearContents(sheet::Range::columns(column, column));
    afterBuild(report);
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- act 1 ----------------------------------------------------------------------------------

TdmAcceptanceReport::TdmAcceptanceReport(QObject* owner, const CardReportArgs& args)
    : AcceptanceActDM(owner, args, "AcceptanceReport",
                      {.order = kByClientAndCard,
                       .footerLastRow = 19,
                       .pinColumn = 0,
                       .pinBands = {},
                       .splitCells = {{13, 'C'}, {14, 'C'}, {13, 'G'}, {14, 'G'}},
                       .auxiliaryColumns = {},
                       .captionGroups = kActResGroups}) {
    setObjectName("TdmAcceptanceReport");
    // Ten common fields and then CLIENT_KEY, which appendLine pushes last. The key is needed in DS
    // because the order kByClientAndCard sorts by it after the client's name, which keeps two
    // clients of one name from being mixed.
    addLineFields(DS(), 512, 100, 50);
    addFields(DS(), {{"CLIENT_KEY", data::FieldType::String, 40}});
}

void TdmAcceptanceReport::appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) {
    std::vector<core::Variant> values =
        lineValues(rows, r, limitText(rows, r), rows.value(r, "CURRENT_DATE"));
    values.push_back(clientKey(rows, r));
    appendCardRow(item, std::move(values));
}

// ---- act 2 ----------------------------------------------------------------------------------

TdmAcceptanceReport2::TdmAcceptanceReport2(QObject* owner, const CardReportArgs& args)
    : AcceptanceActDM(owner, args, "AcceptanceReport2",
                      {.order = "client_name;CLIENT_KEY;GRAFNUM;service_id",
                       .footerLastRow = 33,
                       .pinColumn = 8,
                       .pinBands = {"GroupHeader1", "MasterData"},
                       .splitCells = {},
                       .auxiliaryColumns = {1},
                       .captionGroups = kAct2ResGroups}),
      ospClientInfo_(args.session, &Components(), "ospClientInfo") {
    setObjectName("TdmAcceptanceReport2");
    ospClientInfo_.setProcName("XXX.PARAM_PACK.INF_OF_CLIENT");
    // The fields after the common ten follow appendLine: nine values of the row, the three
    // requisites and the client's key. cardCount and ID are only placeholders while lines are
    // added; afterItems fills them once all cards are known.
    addLineFields(DS(), 512, 100, 50);
    addFields(DS(), {{"PIN_COD", data::FieldType::String, 8},
                     {"cardCount", data::FieldType::String, 50},
                     {"amount_purse", data::FieldType::Float},
                     {"client_id", data::FieldType::Integer},
                     {"SHORT_EM_FIRM_NAME", data::FieldType::String, 40},
                     {"ID", data::FieldType::Integer},
                     {"City", data::FieldType::String, 40},
                     {"PassedReceivedTK", data::FieldType::String, 200},
                     {"PIN_COD_ONLINE", data::FieldType::String, 20},
                     {"ADRESS", data::FieldType::String, 512},
                     {"INN", data::FieldType::String, 20},
                     {"KPP", data::FieldType::String, 20},
                     {"CLIENT_KEY", data::FieldType::String, 40}});
    cdsTotal_.setName("cdsTotal");
    cdsTotal_.setFormatSettings(core::FormatSettings::ruRU());
    addFields(cdsTotal_, {{"Client_Name", data::FieldType::String, 512},
                          {"Service_name", data::FieldType::String, 40},
                          {"Remainder", data::FieldType::Float},
                          {"service_id", data::FieldType::Integer},
                          {"CLIENT_KEY", data::FieldType::String, 40},
                          {"MasterID", data::FieldType::Integer}});
    // Registered under the name the template uses for the block of remainders. The rows are tied
    // to the lines of DS by MasterID, which afterItems sets.
    exlrptMain().RegisterDataSet("cdsTotal", &cdsTotal_);
    for (const char* name : {"PassedReceivedTK", "ProxyNum", "ProxyDate", "ProxyReceived",
                             "firm_adress", "firm_inn", "firm_kpp"})
        exlrptMain().Dictionary().SetValue(name, "");
}

void TdmAcceptanceReport2::ApplyOptions(const CardReportOptions& options) {
    AcceptanceActDM::ApplyOptions(options);
    ShowCardsCount = options.flag("ShowCardsCount");
    ShowRemainder = options.flag("ShowRemainder");
    ShowTotalRemainder = options.flag("ShowTotalRemainder");
    EmitentShortName = options.flag("EmitentShortName");
    ProxyNumber = options.text("ProxyNumber");
    const core::Variant date = options.value("ProxyDate");
    ProxyDate = date.isNull() ? core::DateTime() : date.toDateTime();
    ProxyIssuedTo = options.text("ProxyIssuedTo");
    ShowDetails = options.flag("ShowDetails");
    OnlineSystem = options.flag("OnlineSystem");
}

void TdmAcceptanceReport2::PrepareReport() {
    // The counts, the remainders and the requisites are the run's own, made anew each build.
    cardsOfClient_.clear();
    // The remainders are sums that appendLine adds to, so leftovers from an earlier build would be
    // counted twice. All this is emptied before the base call, because that call runs the cards
    // and ends in afterItems.
    remainders_.clear();
    requisitesOf_.clear();
    requisites_.clear();
    cdsTotal_.close();
    cdsTotal_.open();
    AcceptanceActDM::PrepareReport();
}

// Keeps the address, INN and KPP of the last client met in requisites_, which appendLine copies
// into the line. Only one client is remembered: rows of clients A, A, B, A cause three reads, as
// the second A finds its key still there.
void TdmAcceptanceReport2::clientRequisites(const db::RowSet& rows, std::size_t r) {
    // The requisites are read once per client a card's lines name.
    const std::string key = clientKey(rows, r).toString();
    if (key == requisitesOf_) return;
    requisitesOf_ = key;
    // There are always three values, empty ones if details are not wanted or the client has none
    // on record. appendLine inserts them whole, so with fewer the client's key would land in the
    // wrong field.
    requisites_ = {core::Variant(""), core::Variant(""), core::Variant("")};
    if (!ShowDetails) return;
    if (!ospClientInfo_.isPrepared()) ospClientInfo_.prepare();
    ospClientInfo_.param("P_CLIENT_ID").value = rows.value(r, "CLIENT_ID");
    ospClientInfo_.param("P_WHO").value = rows.value(r, "WHO");
    ospClientInfo_.param("P_ANOTHER_IS_BUYER").value = core::Variant(std::int64_t(0));
    ospClientInfo_.param("P_IS_BELAR").value = core::Variant(std::int64_t(0));
    ospClientInfo_.execute();
    const db::RowSet& info = ospClientInfo_.cursor("RESULT");
    if (info.empty()) return;
    requisites_ = {info.value(0, "ADDRESS"), info.value(0, "INN"), info.value(0, "KPP")};
}

void TdmAcceptanceReport2::appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) {
    // The remembered client is dropped at the first row of each card, so every card reads its
    // client afresh even if the card before it had the same one.
    if (r == 0) requisitesOf_.clear();
    clientRequisites(rows, r);
    const std::string key = clientKey(rows, r).toString();
    const std::string firm = rows.value(r, "SHORT_EM_FIRM_NAME").toString();
    const std::string client = rows.value(r, "CLIENT_NAME").toString();
    std::vector<core::Variant> values =
        lineValues(rows, r, limitText(rows, r), rows.value(r, "CURRENT_DATE"));
    // The empty text stands for cardCount and the 0 for ID. Both keep their places in the line so
    // that the values behind them meet their fields; afterItems writes the real ones.
    values.insert(values.end(),
                  {rows.value(r, "PIN_COD"), core::Variant(""), rows.value(r, "AMOUNT_PURSE"),
                   rows.value(r, "CLIENT_ID"), rows.value(r, "SHORT_EM_FIRM_NAME"),
                   core::Variant(std::int64_t(0)),
                   core::Variant(textbank::text(texts::rrstrPsShortCity) +
                                 rows.value(r, "CITY_NAME").toString()),
                   core::Variant(textbank::format(textbank::rrstrPassedReceivedTK, {firm, client})),
                   rows.value(r, "PIN_COD_ONLINE")});
    values.insert(values.end(), requisites_.begin(), requisites_.end());
    values.push_back(clientKey(rows, r));
    appendCardRow(item, std::move(values));
    // A set of card numbers, so a card counts once however many services it has: two cards with
    // three services each make six lines and a count of 2.
    if (ShowCardsCount) cardsOfClient_[key].insert(item->key().at(0).toString());
    if (!ShowTotalRemainder) return;
    const core::Variant service = rows.value(r, "SERVICE_ID");
    // The client's remainder by service, matched by the client's id.
    Remainder& sum = remainders_[{key, service.toInt64()}];
    // An order of 0 marks an entry that the line above has just created. It is already counted in
    // size(), so the first entry gets 1, the second 2, and no used entry keeps 0. Client and
    // service name are taken from the first row met, later rows only add to the sum.
    if (sum.order == 0) {
        sum.order = remainders_.size();
        sum.client = client;
        sum.service = rows.value(r, "SERVICE_NAME");
    }
    sum.value += rows.value(r, "AMOUNT_PURSE").toDouble();
}

// Finishes the lines once all cards are in. It expects DS sorted in the act's order, puts the
// counts into the lines, numbers them, builds the remainders and links these to the lines. Writing
// cardCount or ID does not disturb the walk, because neither field is part of the current index.
void TdmAcceptanceReport2::afterItems() {
    // The cards each client received, on every line of the client.
    if (ShowCardsCount)
        for (DS().first(); !DS().eof(); DS().next()) {
            const auto cards = cardsOfClient_.find(DS().fieldByName("CLIENT_KEY").asString());
            const std::size_t count = cards == cardsOfClient_.end() ? 0 : cards->second.size();
            DS().edit();
            DS().fieldByName("cardCount")
                .setValue(core::Variant(textbank::text(textbank::rrstrTotalTKPassed) + " " +
                                        std::to_string(count)));
            DS().post();
        }
    // Lines in the act's order, numbered; each client's remainders under its last line.
    std::map<std::string, std::int64_t> lastOfClient;
    std::int64_t id = 0;
    for (DS().first(); !DS().eof(); DS().next(), ++id) {
        DS().edit();
        DS().fieldByName("ID").setValue(core::Variant(id));
        DS().post();
        lastOfClient[DS().fieldByName("CLIENT_KEY").asString()] = id;
    }
    // The remainders in the order first met; a remainder of 0 is no remainder.
    std::vector<const std::pair<const std::pair<std::string, std::int64_t>, Remainder>*> sums;
    for (const auto& entry : remainders_) sums.push_back(&entry);
    // Sorts pointers to the entries, not copies, so remainders_ must not change until the loop
    // below has ended.
    std::sort(sums.begin(), sums.end(),
              [](const auto* a, const auto* b) { return a->second.order < b->second.order; });
    cdsTotal_.close();
    cdsTotal_.open();
    for (const auto* entry : sums) {
        const auto& [key, sum] = *entry;
        // The whole sum is tested, not the single purses, so amounts that cancel out leave no row
        // either.
        if (sum.value == 0) continue;
        cdsTotal_.appendRecord({core::Variant(sum.client), sum.service, core::Variant(sum.value),
                                core::Variant(key.second), core::Variant(key.first),
                                core::Variant(lastOfClient[key.first])});
    }
    // The index is changed only after every line has its number. Since the numbers were given in
    // the act's order, sorting by ID keeps that order and gives the link to the remainders a
    // single field to match.
    DS().setIndexFieldNames("ID");
    cdsTotal_.setIndexFieldNames("MasterID;service_id");
    // With the link set, the remainders seen at a line are those whose MasterID is its ID; the
    // index above starts with MasterID for that and then sorts by service. Without total
    // remainders the link is removed, and the table is empty, since appendLine collected nothing.
    cdsTotal_.setMasterSource(ShowTotalRemainder ? &DS() : nullptr, "ID", "MasterID");
    // beforeBuild reads the issuer's short name and the transfer text from the current line, so DS
    // must stand on the first one.
    DS().first();
}

// Fills what act 2 adds to the common dictionary: signatories, issuer's requisites and the proxy.
// Signing by either side switches on the names and proxy data; with neither, names are left out
// and the proxy fields become lines to fill in by hand.
void TdmAcceptanceReport2::beforeBuild(reportengine::TEXLReport& report) {
    auto& dictionary = report.Dictionary();
    const bool signOn = ClientSignOn || EmitentSignOn;
    // The persons between slashes, a blank line of 33 for a person not given; nothing without
    // the signatories.
    auto person = [signOn](const std::string& name) {
        if (!signOn) return std::string();
        const std::string trimmed = core::trim(name);
        return "/" + (trimmed.empty() ? std::string(33, ' ') : trimmed) + "/";
    };
    dictionary.SetValue("EmitentSignPerson", person(EmitentSignPerson));
    dictionary.SetValue("ClientSignPerson", person(ClientSignPerson));
    // Replaces the full name that beforeActBuild has set. With no lines in the act the full name
    // stays.
    if (EmitentShortName && !DS().isEmpty())
        dictionary.SetValue("firm_of_emitent", DS().fieldByName("SHORT_EM_FIRM_NAME").asString());
    std::string address, inn, kpp;
    if (db::StoredProc* info = GetInfEmitentProc()) {
        info->execute();
        const db::RowSet& rows = info->cursor("RESULT");
        if (!rows.empty()) {
            // The issuer's procedure names this column ADRESS, while the client's procedure in
            // clientRequisites names it ADDRESS. The two spellings are not interchangeable.
            address = rows.value(0, "ADRESS").isNull() ? "" : rows.value(0, "ADRESS").toString();
            inn = rows.value(0, "INN").isNull() ? "" : rows.value(0, "INN").toString();
            kpp = rows.value(0, "KPP").isNull() ? "" : rows.value(0, "KPP").toString();
        }
    }
    dictionary.SetValue("firm_adress", address);
    dictionary.SetValue("firm_inn", inn);
    dictionary.SetValue("firm_kpp", kpp);
    // Gives the trimmed text, or a line of underscores to write on: a proxy number left blank
    // becomes nine of them, as does any number when nobody signs.
    auto orLine = [signOn](const std::string& text, std::size_t blanks) {
        const std::string trimmed = core::trim(text);
        return signOn && !trimmed.empty() ? trimmed : std::string(blanks, '_');
    };
    dictionary.SetValue("ProxyNum", orLine(ProxyNumber, 9));
    dictionary.SetValue("ProxyDate", signOn ? core::FormatDateTime("dd.mm.yyyy", ProxyDate,
                                                                   core::FormatSettings::ruRU())
                                            : std::string(10, '_'));
    dictionary.SetValue("ProxyReceived", orLine(ProxyIssuedTo, 31));
    dictionary.SetValue("PassedReceivedTK", DS().isEmpty()
                                                ? std::string()
                                                : DS().fieldByName("PassedReceivedTK").asString());
    SetNumberFormat("F13", "", kFormatAmount);
    SetNumberFormat("F17", "", kFormatAmount);
}

void TdmAcceptanceReport2::afterBuild(sheet::Worksheet& report) {
    // Column F is hidden by giving it no width, and column E is set to 43 in its place. The values
    // stay in the cells.
    if (!ShowRemainder) {
        report.setColumnWidth(6, 0);
        report.setColumnWidth(5, 43);
    }
    if (!OnlineSystem) report.setColumnWidth(9, 0);
}

// The row rule uses template row 8 as its anchor and hides the row before it and the two after it
// as well: if row 8 landed on report row 40, rows 39 to 42 get a height of 0. It tests column 6 so
// that this happens once per block.
void TdmAcceptanceReport2::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                      int rowInReport, int column, sheet::Worksheet& report,
                                      const std::string& value) {
    // Without the requisites their rows are hidden.
    if (!ShowDetails && rowInTemplate == 8 && column == 6)
        for (int row = rowInReport - 1; row <= rowInReport + 2; ++row) report.setRowHeight(row, 0);
    // Column A carries the value that chooses the format of F: "1" gives the cost format. It has
    // to be read here, during the build, because column A is an auxiliary column and is emptied
    // afterwards.
    if (column == 1 && core::trim(value) == "1" &&
        (band.GetDisplayName() == "MasterData" || band.GetDisplayName() == "DetailData"))
        FormatCells(report, rowInReport, GetFloatFormat(kFormatCost), {"F"});
}

// ---- act 3 ----------------------------------------------------------------------------------

TdmAcceptanceReport3::TdmAcceptanceReport3(QObject* owner, const CardReportArgs& args)
    : AcceptanceActDM(owner, args, "AcceptanceReport3",
                      {.order = kByClientAndCard,
                       .footerLastRow = 19,
                       .pinColumn = 5,
                       .pinBands = {"GroupHeader1", "GroupHeader2"},
                       .splitCells = {{13, 'C'}, {14, 'C'}, {13, 'H'}, {14, 'H'}},
                       .auxiliaryColumns = {},
                       .captionGroups = kActResGroups}) {
    setObjectName("TdmAcceptanceReport3");
    // The last argument makes CURRENT_DATE a true date field, in step with appendLine, which
    // passes a date and not the procedure's text.
    addLineFields(DS(), 200, 200, 200, true);
    addFields(DS(), {{"Card_price", data::FieldType::Float},
                     {"PIN_COD", data::FieldType::String, 200},
                     {"CLIENT_KEY", data::FieldType::String, 40}});
    exlrptMain().Dictionary().SetValue("unit", "");
}

void TdmAcceptanceReport3::ApplyOptions(const CardReportOptions& options) {
    AcceptanceActDM::ApplyOptions(options);
    const core::Variant price = options.value("CardPrice");
    // A price not given counts as 0. One price holds for the whole run and is written into each
    // line of the act.
    CardPrice = price.isNull() ? 0.0 : price.toDouble();
}

void TdmAcceptanceReport3::appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) {
    // The date is today's at the moment the line is made, not the one the procedure returns.
    std::vector<core::Variant> values =
        lineValues(rows, r, limitText(rows, r), core::Variant(core::DateTime::today()));
    values.insert(values.end(),
                  {core::Variant(CardPrice), rows.value(r, "PIN_COD"), clientKey(rows, r)});
    appendCardRow(item, std::move(values));
}

void TdmAcceptanceReport3::beforeBuild(reportengine::TEXLReport& report) {
    // MainCurrency goes between brackets into the "unit" name, which the constructor only set to
    // empty.
    report.Dictionary().SetValue("unit", "(" + MainCurrency + ")");
}

// ---- act 4 ----------------------------------------------------------------------------------

TdmAcceptanceReport4::TdmAcceptanceReport4(QObject* owner, const CardReportArgs& args)
    : AcceptanceActDM(owner, args, "AcceptanceReport4",
                      {.order = "client_name;CLIENT_KEY;limit_kind;GRAFNUM;service_id",
                       .footerLastRow = 19,
                       .pinColumn = 7,
                       .pinBands = {"GroupHeader2", "MasterData"},
                       .splitCells = {{13, 'B'}, {14, 'B'}, {13, 'E'}, {14, 'E'}},
                       .auxiliaryColumns = {},
                       .captionGroups = kAct4ResGroups}) {
    setObjectName("TdmAcceptanceReport4");
    // The five fields below follow the values that appendLine adds. limit_kind holds the text of
    // the kind, and as it stands between the client and the card in the act's order, each client's
    // cards are grouped by that text.
    addLineFields(DS(), 200, 200, 250);
    addFields(DS(), {{"PIN_COD", data::FieldType::String, 250},
                     {"cardCount", data::FieldType::String, 200},
                     {"limit_kind", data::FieldType::String, 20},
                     {"pin_cod_online", data::FieldType::String, 20},
                     {"CLIENT_KEY", data::FieldType::String, 40}});
}

void TdmAcceptanceReport4::ApplyOptions(const CardReportOptions& options) {
    AcceptanceActDM::ApplyOptions(options);
    // The act shows the limit's kind in groups of its own, never in the type.
    ShowLimitKind = false;
    ShowCardsCount = options.flag("ShowCardsCount");
    OnlineSystem = options.flag("OnlineSystem");
}

void TdmAcceptanceReport4::PrepareReport() {
    // The sets are emptied before the base call, which fills them again through appendLine, and
    // are read only after it.
    cardsOfClient_.clear();
    AcceptanceActDM::PrepareReport();
    if (!ShowCardsCount) return;
    for (DS().first(); !DS().eof(); DS().next()) {
        // The result is used without a test for a missing key. That rests on appendLine entering
        // the client of every line it adds, whether or not the count is shown; making that step
        // depend on ShowCardsCount would need the same care here.
        const auto cards = cardsOfClient_.find(DS().fieldByName("CLIENT_KEY").asString());
        DS().edit();
        DS().fieldByName("cardCount")
            .setValue(core::Variant(textbank::text(texts::rrstrPsTotalProduce) + ": " +
                                    std::to_string(cards->second.size())));
        DS().post();
    }
    DS().first();
}

void TdmAcceptanceReport4::appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) {
    // LIMIT_KIND 0 is the public limit, any other value the individual one.
    const core::Variant kind(textbank::text(rows.value(r, "LIMIT_KIND").toInt64() == 0
                                                ? texts::rrstrPsPublicLimit
                                                : texts::rrstrPsIndividualLimit));
    std::vector<core::Variant> values =
        lineValues(rows, r, limitText(rows, r), rows.value(r, "CURRENT_DATE"));
    values.insert(values.end(), {rows.value(r, "PIN_COD"), core::Variant(""), kind,
                                 rows.value(r, "PIN_COD_ONLINE"), clientKey(rows, r)});
    appendCardRow(item, std::move(values));
    // Collected in a set, so a card with several lines counts once for its client.
    cardsOfClient_[clientKey(rows, r).toString()].insert(item->key().at(0).toString());
}

void TdmAcceptanceReport4::afterBuild(sheet::Worksheet& report) {
    if (!OnlineSystem) report.setColumnWidth(8, 0);
}

// ---- act 6 ----------------------------------------------------------------------------------

TdmAcceptanceReport6::TdmAcceptanceReport6(QObject* owner, const CardReportArgs& args)
    : AcceptanceActDM(
          owner, args, "AcceptanceReport6",
          {.order = kByClientAndCard,
           .footerLastRow = 29,
           .pinColumn = 4,
           .pinBands = {"GroupHeader2"},
           .splitCells = {{23, 'B'}, {24, 'B'}, {25, 'B'}, {23, 'G'}, {24, 'G'}, {25, 'G'}},
           .auxiliaryColumns = {},
           .captionGroups = kAct6ResGroups}),
      ospGetClientInfo_(args.session, &Components(), "ospGetClientInfo"),
      ospGetActNumber_(args.session, &Components(), "ospGetActNumber"),
      ospAddAct6File_(args.session, &Components(), "ospAddAct6File") {
    setObjectName("TdmAcceptanceReport6");
    ospGetClientInfo_.setProcName("XXX.PARAM_PACK.INF_OF_CLIENT");
    ospGetActNumber_.setProcName("XXX.CARDS_PACK.GET_ACT_NUM");
    ospAddAct6File_.setProcName("XXX.CARDS_PACK.ADD_ACT_FILE");
    // Listed by hand because this act has no contract among its fields: nine common fields, then
    // five of its own from Card_price on. appendLine takes the contract out of lineValues to
    // match.
    addFields(DS(), {{"service_id", data::FieldType::Float},
                     {"service_name", data::FieldType::String, 200},
                     {"date_received", data::FieldType::String, 20},
                     {"service_limit", data::FieldType::String, 200},
                     {"card_holder", data::FieldType::String, 200},
                     {"client_name", data::FieldType::String, 200},
                     {"current_date", data::FieldType::String, 20},
                     {"name_state", data::FieldType::String, 200},
                     {"Type_limit", data::FieldType::String, 200},
                     {"Card_price", data::FieldType::Float},
                     {"PIN_COD", data::FieldType::String, 200},
                     {"amount_purse", data::FieldType::Float},
                     {"scheme_name", data::FieldType::String, 20},
                     {"CLIENT_KEY", data::FieldType::String, 40}});
    exlrptMain().Dictionary().SetValue("unit", "");
    // The fields neither the dictionary nor the lines hold.
    exlrptMain().OnGetFieldValue = [this](reportengine::TEXLReport&, const std::string& field,
                                          core::Variant& value) {
        // Looks up one requisite of the seller or the buyer. A key that is missing, because the
        // procedure returned no row, gives an empty text. The keys are the column names read in
        // beforeBuild, where the seller has ADRESS and the buyer ADDRESS.
        auto side = [&](const std::map<std::string, std::string>& of, const char* key) {
            const auto it = of.find(key);
            value = core::Variant(it == of.end() ? std::string() : it->second);
        };
        // The values are taken when the engine asks for them, so they must be ready by then: the
        // count and the contract come from PrepareReport, the two sides from beforeBuild. A field
        // not named here leaves value untouched. A blank contract is replaced by a form with
        // underscores for number and date.
        if (core::sameText(field, "GoodsInvoice"))
            value = core::Variant(GoodsInvoiceText());
        else if (core::sameText(field, "AddressSeller"))
            side(seller_, "ADRESS");
        else if (core::sameText(field, "TINSeller"))
            side(seller_, "INN");
        else if (core::sameText(field, "KPPSeller"))
            side(seller_, "KPP");
        else if (core::sameText(field, "AddressBuyer"))
            side(buyer_, "ADDRESS");
        else if (core::sameText(field, "TINBuyer"))
            side(buyer_, "INN");
        else if (core::sameText(field, "KPPBuyer"))
            side(buyer_, "KPP");
        else if (core::sameText(field, "dogovor_client"))
            value = core::Variant(
                !core::trim(lastContract_).empty()
                    ? lastContract_
                    : textbank::text(textbank::rstr_Nomber) + std::string(17, '_') + " " +
                          textbank::text(texts::rrstrPsDateFrom) + " ________________200_");
        else if (core::sameText(field, "CardsAmount"))
            value = core::Variant(std::int64_t(ActCardCount));
    };
}

void TdmAcceptanceReport6::ApplyOptions(const CardReportOptions& options) {
    AcceptanceActDM::ApplyOptions(options);
    // The kind of limit is always part of this act.
    ShowLimitKind = true;
    // Trimmed here so that a number of blanks only counts as none, which GoodsInvoiceText tests
    // with empty().
    GoodsInvoiceNum = core::trim(options.text("GoodsInvoiceNum"));
    const core::Variant date = options.value("GoodsInvoiceDate");
    GoodsInvoiceDate = date.isNull() ? core::DateTime() : date.toDateTime();
    Commentary = options.text("Commentary");
}

// Without a number there is no invoice text at all, even if a date was given.
std::string TdmAcceptanceReport6::GoodsInvoiceText() const {
    if (GoodsInvoiceNum.empty()) return {};
    return textbank::format(texts::rrstrPsGoodsInvoice,
                            {GoodsInvoiceNum, core::FormatDateTime("dd.mm.yyyy", GoodsInvoiceDate,
                                                                   core::FormatSettings::ruRU())});
}

void TdmAcceptanceReport6::PrepareReport() {
    // The counters are filled by appendLine during the base call, so they are reset before it. An
    // ActClientId of -1 means that no row has been seen, and lastItem_ is emptied so that the
    // first card of this run is counted even if it is the same object as the last card of the
    // previous run.
    ActCardCount = 0;
    ActClientId = -1;
    ActWho = -1;
    ActNumber = 0;
    lastItem_ = nullptr;
    lastContract_.clear();
    clients_.clear();
    AcceptanceActDM::PrepareReport();
    // One act is one client's: cards of several clients are refused before anything is built.
    if (clients_.size() > 1)
        throw core::Error(core::ErrorCategory::Input, textbank::text(texts::rstrPsAct6OneClient));
}

void TdmAcceptanceReport6::appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) {
    // Rows of one card come one after another, so a change of item marks a new card. A card with
    // four services raises ActCardCount by 1, and a card without rows never gets here and is not
    // counted.
    if (item != lastItem_) {
        lastItem_ = item;
        ++ActCardCount;
    }
    // The first row names the act's client, whose requisites are read and who is entered in the
    // journal. PrepareReport refuses the act if clients_ ends up with more than one key, so the
    // first row speaks for all of them.
    if (ActClientId == -1) {
        ActClientId = rows.value(r, "CLIENT_ID").toInt64();
        ActWho = rows.value(r, "WHO").toInt64();
    }
    clients_.insert(clientKey(rows, r).toString());
    // The last row decides, even when its contract is null: the act then shows the blank form
    // instead of a contract from an earlier row.
    lastContract_ =
        rows.value(r, "DOGOVOR_CLIENT").isNull() ? "" : rows.value(r, "DOGOVOR_CLIENT").toString();
    std::vector<core::Variant> values =
        lineValues(rows, r, limitText(rows, r), rows.value(r, "CURRENT_DATE"));
    values.erase(values.begin() + 9);  // the act has no contract per line
    values.insert(values.end(),
                  {core::Variant(0.0), rows.value(r, "PIN_COD"), rows.value(r, "AMOUNT_PURSE"),
                   rows.value(r, "SCHEME_NAME"), clientKey(rows, r)});
    appendCardRow(item, std::move(values));
}

void TdmAcceptanceReport6::beforeBuild(reportengine::TEXLReport& report) {
    report.Dictionary().SetValue("unit", "(" + MainCurrency + ")");
    // Copies the wanted columns of the first row into a map, with nulls as empty texts. With no
    // rows the map stays empty, which the field handler shows as blank cells.
    auto read = [](db::StoredProc& proc, std::initializer_list<const char*> columns) {
        std::map<std::string, std::string> out;
        const db::RowSet& rows = proc.cursor("RESULT");
        if (rows.empty()) return out;
        for (const char* column : columns)
            out[column] = rows.value(0, column).isNull() ? "" : rows.value(0, column).toString();
        return out;
    };
    // Emptied first, so that without an issuer procedure the act shows no seller left over from an
    // earlier build.
    seller_.clear();
    if (db::StoredProc* info = GetInfEmitentProc()) {
        info->execute();
        seller_ = read(*info, {"ADRESS", "INN", "KPP"});
    }
    if (!ospGetClientInfo_.isPrepared()) ospGetClientInfo_.prepare();
    ospGetClientInfo_.param("P_CLIENT_ID").value = core::Variant(double(ActClientId));
    ospGetClientInfo_.param("P_WHO").value = core::Variant(double(ActWho));
    ospGetClientInfo_.execute();
    buyer_ = read(ospGetClientInfo_, {"ADDRESS", "INN", "KPP"});
}

// Building this act has a lasting effect: every build that gets this far takes a number and enters
// a journal row.
void TdmAcceptanceReport6::afterBuild(sheet::Worksheet& report) {
    journal(report);
}

// Takes the act's number, writes it into the sheet, saves the workbook and stores that file with
// the act's data. The steps cannot be swapped, as the stored file has to show the number it is
// registered under. Commit is reached only when the journal has accepted the act; any exception
// leaves before it.
void TdmAcceptanceReport6::journal(sheet::Worksheet& report) {
    // Number and journal row together: the number is taken only with its act.
    db::Transaction act(*Session());
    if (!ospGetActNumber_.isPrepared()) ospGetActNumber_.prepare();
    ospGetActNumber_.execute();
    ActNumber = std::int64_t(ospGetActNumber_.param("RESULT").value.toDouble());
    // Cell B2 gets the act's title and number, before the save below.
    report.setText(2, 2,
                   textbank::text(textbank::rrstr_ActOfSmartCard) + " " +
                       textbank::text(textbank::rstr_Nomber) + std::to_string(ActNumber));
    // The act's workbook as it stands, in its own file: what the journal keeps,
    // with the results of its totals worked out again after the number was written.
    sheet::workOutResults(*exlrptMain().ReportWorkbook());
    exlrptMain().ReportWorkbook()->save(ReportFileName);
    // The saved file is read back as raw bytes; without the binary flag Windows would translate
    // line ends and damage the workbook.
    std::ifstream in(ReportFileName, std::ios::binary);
    core::Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!ospAddAct6File_.isPrepared()) ospAddAct6File_.prepare();
    auto& p = ospAddAct6File_;
    p.param("P_CLIENT_ID").value = core::Variant(double(ActClientId));
    p.param("P_WHO").value = core::Variant(double(ActWho));
    p.param("P_AMOUNT_CARDS").value = core::Variant(double(ActCardCount));
    p.param("P_COMMENTARY").value = core::Variant(Commentary);
    // Only the file's name goes into the journal, without its folder.
    p.param("P_REPORT_FILE_NAME").value =
        core::Variant(std::filesystem::path(ReportFileName).filename().string());
    p.param("P_ACT_NUMBER").value = core::Variant(double(ActNumber));
    p.param("P_GOODS_INVOICE_NUM").value = core::Variant(GoodsInvoiceNum);
    p.param("P_GOODS_INVOICE_DATE").value = core::Variant(GoodsInvoiceDate);
    p.param("P_REPORT_FILE").value = core::Variant(std::move(file));
    // The journal can say no in two ways, by returning -1 or by failing with an exception. Both
    // end up as a reason in refusal, so the user gets one kind of message with the cause in it.
    std::string refusal;
    try {
        p.execute();
        if (p.param("RESULT").value.toDouble() == -1)
            refusal = textbank::text(texts::rstrPsActRefused);
    } catch (const std::exception& e) {
        refusal = e.what();
    }
    if (!refusal.empty())
        throw core::Error(core::ErrorCategory::Database,
                          textbank::format(texts::rstrPsActNotJournalled, {refusal}));
    // Makes the number and the journal row final together. Nothing that can still fail should be
    // put after this line if it has to undo them.
    act.commit();
}

// ---- act 5 ----------------------------------------------------------------------------------

TdmAcceptanceReport5::TdmAcceptanceReport5(QObject* owner, const CardReportArgs& args)
    : AcceptanceActDM(owner, args, "AcceptanceReport5",
                      {.order = kByClientAndCard,
                       .footerLastRow = 19,
                       .pinColumn = 8,
                       .pinBands = {"GroupHeader1", "MasterData"},
                       .splitCells = {{5, 'C'}, {13, 'C'}, {14, 'C'}, {13, 'G'}, {14, 'G'}},
                       .auxiliaryColumns = {1},
                       .captionGroups = kActResGroups}) {
    setObjectName("TdmAcceptanceReport5");
    // The three fields below follow appendLine: PIN code, client's id and client's key.
    addLineFields(DS(), 200, 200, 200);
    addFields(DS(), {{"pin_cod", data::FieldType::String, 200},
                     {"client_id", data::FieldType::Float},
                     {"CLIENT_KEY", data::FieldType::String, 40}});
}

void TdmAcceptanceReport5::ApplyOptions(const CardReportOptions& options) {
    AcceptanceActDM::ApplyOptions(options);
    ClientNameInHeader = options.flag("ClientNameInHeader");
}

void TdmAcceptanceReport5::appendLine(core::TDBItem* item, const db::RowSet& rows, std::size_t r) {
    // A purse with a limit scheme shows its limit, any other the amount it holds ("0" for none).
    const core::Variant amount = rows.value(r, "AMOUNT_PURSE");
    // Stays empty if the purse has no limit scheme and its amount is null, so the cell is blank;
    // an amount of exactly 0 is written as "0" without the service's format.
    std::string limit;
    if (HasLimitScheme(rows, r))
        limit = limitText(rows, r);
    else if (!amount.isNull())
        limit = amount.toDouble() == 0
                    ? std::string("0")
                    : FormatServiceNumber(*this, int(rows.value(r, "SERVICE_ID").toInt64()),
                                          amount.toDouble());
    std::vector<core::Variant> values = lineValues(rows, r, limit, rows.value(r, "CURRENT_DATE"));
    values.insert(values.end(),
                  {rows.value(r, "PIN_COD"), rows.value(r, "CLIENT_ID"), clientKey(rows, r)});
    appendCardRow(item, std::move(values));
}

void TdmAcceptanceReport5::beforeBuild(reportengine::TEXLReport& report) {
    // Without the client's name in the header its cells stay empty in every client's block.
    if (!ClientNameInHeader && report.TemplateSheet())
        report.TemplateSheet()->clearContents(sheet::Range::parse("C5:I5"));
}

void TdmAcceptanceReport5::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                      int rowInReport, int column, sheet::Worksheet& report,
                                      const std::string& value) {
    // Only template row 9 is formatted, and column A decides how: "1" gives column G the cost
    // format, any other value the amount format. Column A is emptied after the build, so the
    // choice has to be made here.
    if (rowInTemplate != 9 || column != 1) return;
    FormatCells(
        report, rowInReport,
        core::trim(value) == "1" ? GetFloatFormat(kFormatCost) : GetFloatFormat(kFormatAmount),
        {"G"});
}

void TdmAcceptanceReport5::afterBuild(sheet::Worksheet& report) {
    // When PIN codes may not be shown, the shared step has already set column 8 to no width;
    // column 7 is set to 34 to go with it.
    if (!pinView()) report.setColumnWidth(7, 34);
}

// ---- the act of cards and RFID tags -----------------------------------------------------------

namespace {

// A tag's time of service: "hh:mm-hh:mm", "00:00" for a time not set.
std::string tagTime(const core::Variant& from, const core::Variant& to) {
    // A side that is not set still prints, so a tag with only a start at 08:30 gives
    // "08:30-00:00".
    auto hhmm = [](const core::Variant& t) {
        return t.isNull()
                   ? std::string("00:00")
                   : core::FormatDateTime("hh:nn", t.toDateTime(), core::FormatSettings::ruRU());
    };
    return hhmm(from) + "-" + hhmm(to);
}

// The position of the tag request in a line of the RFID act, before the card's number and holder
// (the tag's number, days, time and tank follow it).
constexpr std::size_t kRfidQuery = 12;

}  // namespace

// Expects weekday from 1 to 7, with 1 for Monday, as the act's fields run from RFIDMon to RFIDSun.
// With days "1111100", weekday 5 reads the fifth character and gives "+", weekday 6 gives an empty
// text. A text that is not seven characters long marks no day.
std::string FormatDayMark(int weekday, const std::string& days) {
    return days.size() == 7 && days[std::size_t(weekday - 1)] == '1' ? "+" : "";
}

TdmAcceptanceReportRFID::TdmAcceptanceReportRFID(QObject* owner, const CardReportArgs& args)
    : AcceptanceActDM(owner, args, "AcceptanceReportRFID",
                      {.order = "client_name;CLIENT_KEY;GRAFNUM;card_holder;idx",
                       .footerLastRow = 20,
                       .pinColumn = 0,
                       .pinBands = {},
                       .splitCells = {},
                       .auxiliaryColumns = {21, 22},
                       .captionGroups = kActRfidResGroups}),
      ospAcceptanceReportRFID_(args.session, &Components(), "ospAcceptanceReportRFID"),
      ospGetRFIDRestrictions_(args.session, &Components(), "ospGetRFIDRestrictions") {
    setObjectName("TdmAcceptanceReportRFID");
    ospAcceptanceReportRFID_.setProcName("XXX.CARDS_PACK.ACCEPTANCE_REPORT_RFID");
    ospGetRFIDRestrictions_.setProcName("XXX.CARDS_PACK.GET_RFID_RESTRICTIONS");
    // With the common ten this makes 25 values: PIN, tank and tag request at 10 to 12, the tag's
    // ten fields at 13 to 22, idx at 23 and the client's key at 24. appendLine and ProcessItem
    // write by these positions, so a field put in between shifts them and kRfidQuery.
    addLineFields(DS(), 512, 100, 50);
    addFields(DS(), {{"PIN_CODE", data::FieldType::String, 40},
                     {"VINTRA_TANK", data::FieldType::Float},
                     {"RFIDQuery", data::FieldType::String, 10},
                     {"RFIDNum", data::FieldType::Float},
                     {"RFIDMon", data::FieldType::String, 10},
                     {"RFIDTue", data::FieldType::String, 10},
                     {"RFIDWed", data::FieldType::String, 10},
                     {"RFIDThu", data::FieldType::String, 10},
                     {"RFIDFri", data::FieldType::String, 10},
                     {"RFIDSat", data::FieldType::String, 10},
                     {"RFIDSun", data::FieldType::String, 10},
                     {"RFIDTime", data::FieldType::String, 40},
                     {"RFIDVintraTank", data::FieldType::Float},
                     {"idx", data::FieldType::Integer},
                     {"CLIENT_KEY", data::FieldType::String, 40}});
}

void TdmAcceptanceReportRFID::ApplyOptions(const CardReportOptions& options) {
    AcceptanceActDM::ApplyOptions(options);
    ShowPinProtection = options.flag("ShowPinProtection");
    ShowRFIDRequest = options.flag("ShowRFIDRequest");
    ShowRFIDTags = options.flag("ShowRFIDTags");
}

// Does not write to DS as the other acts do, but collects the card's lines in cardLines_, because
// ProcessItem still has to put the tags into them.
void TdmAcceptanceReportRFID::appendLine(core::TDBItem*, const db::RowSet& rows, std::size_t r) {
    const std::string contract = core::trim(rows.value(r, "DOGOVOR_CLIENT").toString());
    std::vector<core::Variant> values = lineValues(
        rows, r, rows.value(r, "AMOUNT_PURSE").toString(), rows.value(r, "CURRENT_DATE"));
    // This act uses the common places in its own way: the limit's field at 3 holds the purse's
    // amount, the type's field at 8 the limit text, and the contract at 9 a form to fill in when
    // the client has none.
    values[8] = core::Variant(limitText(rows, r));
    values[9] = core::Variant(!contract.empty()
                                  ? contract
                                  : textbank::text(texts::rrstrPsNomber) + "______/______" +
                                        core::lowerCase(textbank::text(textbank::rrstrDateFrom)) +
                                        "________________20__");
    // The third value, MIFARE_COUNT, lands at position 12, which is kRfidQuery.
    values.insert(values.end(), {rows.value(r, "PIN_COD"), rows.value(r, "VINTRA_TANK"),
                                 rows.value(r, "MIFARE_COUNT")});
    // Ten empty places, 13 to 22, are held open so that idx and the client's key get their final
    // positions now.
    values.resize(values.size() + 10);  // the tag's number, days, time and tank
    // The line's number within its card, from 0. The act's order ends with idx, so a card's lines
    // keep the order in which they were collected.
    values.emplace_back(std::int64_t(cardLines_.size()));
    values.push_back(clientKey(rows, r));
    cardLines_.push_back(std::move(values));
}

// Replaces the shared handling of a card and calls the base class directly, since this procedure
// takes only the card's number. It collects the card's service lines, lays the tags over them from
// the top and then writes all lines to DS.
void TdmAcceptanceReportRFID::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    proc.param("P_GRAF_NUMBER").value = core::Variant(item->key().at(0).toDouble());
    proc.execute();
    const db::RowSet& rows = proc.cursor("RESULT");
    // A card without rows is left out altogether, and its tags are not read. This also guarantees
    // a first line for the copying below.
    if (rows.empty()) return;
    cardLines_.clear();
    for (std::size_t r = 0; r < rows.size(); ++r) appendLine(item, rows, r);
    if (ShowRFIDTags) {
        if (!ospGetRFIDRestrictions_.isPrepared()) ospGetRFIDRestrictions_.prepare();
        ospGetRFIDRestrictions_.param("P_GRAF_NUMBER").value =
            core::Variant(item->key().at(0).toDouble());
        ospGetRFIDRestrictions_.execute();
        const db::RowSet& tags = ospGetRFIDRestrictions_.cursor("RESULT");
        // More tags than lines: lines of the card without a service carry the rest.
        while (cardLines_.size() < tags.size()) {
            std::vector<core::Variant> line = cardLines_.front();
            // The copy keeps card holder, client and contract, so it sorts into the same card.
            // Service id, service name, amount and limit are emptied, as the line stands for a tag
            // only. With two services and five tags, three such lines are added, with idx 2, 3 and
            // 4.
            for (const std::size_t service : {0, 1, 3, 8}) line[service] = core::Variant();
            line[kRfidQuery] = core::Variant(std::string("+"));
            line[line.size() - 2] = core::Variant(std::int64_t(cardLines_.size()));
            cardLines_.push_back(std::move(line));
        }
        for (std::size_t t = 0; t < tags.size(); ++t) {
            // Tags and services share lines only by position: tag 0 goes beside the first service
            // whatever that is. Lines beyond the last tag keep their ten empty places.
            std::vector<core::Variant>& line = cardLines_[t];
            const std::string days =
                tags.value(t, "DAYS").isNull() ? std::string() : tags.value(t, "DAYS").toString();
            // From here the index runs in field order: the request at 12, the number at 13, the
            // days at 14 to 20, the time at 21 and the tank at 22.
            std::size_t at = kRfidQuery;
            line[at++] = core::Variant(std::string("+"));
            line[at++] = core::Variant(tags.value(t, "MIFARE_NUM").toDouble());
            for (int day = 1; day <= 7; ++day) line[at++] = core::Variant(FormatDayMark(day, days));
            line[at++] =
                core::Variant(tagTime(tags.value(t, "TIME_FROM"), tags.value(t, "TIME_TO")));
            line[at] = tags.value(t, "RFIDVINTRATANK");
        }
    }
    // The lines are moved from, so the list is emptied right after and must not be read again.
    for (std::vector<core::Variant>& line : cardLines_) appendCardRow(item, std::move(line));
    cardLines_.clear();
}

void TdmAcceptanceReportRFID::beforeBuild(reportengine::TEXLReport& report) {
    // With tags the second group header takes two template rows, without them only the first. The
    // range must be set before the build, as the bands are copied from it.
    SetBandRange("GroupHeader2", ShowRFIDTags ? "A7:U8" : "A7:U7");
    sheet::Worksheet& sheet = *report.ReportSheet();
    // Columns O, P and L are hidden by a width of 0 for the parts not asked for; their values are
    // still written.
    if (!ShowPinProtection) sheet.setColumnWidth(15, 0);
    if (!ShowRFIDRequest) sheet.setColumnWidth(16, 0);
    if (!ShowRFIDTags) sheet.setColumnWidth(12, 0);
}

// Works on the lines only. Column U is an auxiliary column that is emptied after the build, so its
// value must be used here. Column D decides about the tag: if it is empty, or tags are not shown,
// D to M of that row are cleared.
void TdmAcceptanceReportRFID::formatCell(reportengine::TEXLReportBand& band, int, int rowInReport,
                                         int column, sheet::Worksheet& report,
                                         const std::string& value) {
    if (band.GetDisplayName() != "MasterData") return;
    // The service (U) chooses the format of the purse's amount (R).
    if (column == 21) FormatByService(report, rowInReport, value, {"R"});
    // A line without a tag has no tag cells.
    if (column == 4 && (!ShowRFIDTags || value.empty()))
        report.clear(sheet::Range::parse("D" + std::to_string(rowInReport) + ":M" +
                                         std::to_string(rowInReport)));
}

}  // namespace plasticstats
