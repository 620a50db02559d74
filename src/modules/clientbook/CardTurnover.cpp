/*
 * Builds the card turnover report: transaction rows go to the dataset, while balances are gathered
 * into footers kept by card and purse and by client. ProcessItem does this client by client;
 * layout then cuts the template's bands to the options, and setCell fills the footer cells, using
 * the group that the last header remembered. The template has a fixed number of places per block,
 * so longer lists are folded and unused rows are hidden. Cells to format and rows to hide are only
 * noted during the build and handled in EXLReportAfterBuild, which also writes the summary by
 * service.
 */
#include "CardTurnover.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "settings/LocalSettings.h"

#include <algorithm>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using reportengine::TEXLReportBandType;
using Purse = TEXLAmountCardBalance::Purse;
using Service = TEXLAmountCardBalance::Service;

// This must match the template: rows 18 to 33 and 126 to 141 are 16 service lines, 44 to 123 and
// 142 to 221 are 16 items of five rows, 223 to 286 are 16 items of four.
constexpr int kItemPlaces = 16;

// A figure's place in an item: its row from the item's first, its column, its figure (P1 = 0).
struct Place {
    int row;
    int column;
    int figure;
};
// Works for a single capital letter: 'A' gives 1, 'G' gives 7 and 'Q' gives 17.
constexpr int letterColumn(char c) {
    return c - 'A' + 1;
}
// An item of five rows (a card's grid, a holder's or all cards' purse): the label in F.
constexpr Place kFiveRows[] = {
    {1, letterColumn('G'), 0}, {1, letterColumn('K'), 3},  {1, letterColumn('M'), 6},
    {1, letterColumn('Q'), 9}, {2, letterColumn('G'), 1},  {2, letterColumn('K'), 4},
    {2, letterColumn('M'), 7}, {2, letterColumn('Q'), 10}, {3, letterColumn('G'), 2},
    {3, letterColumn('K'), 5}, {3, letterColumn('M'), 8}};
// An item of four rows (the client's own balance in a purse).
constexpr Place kFourRows[] = {
    {0, letterColumn('K'), 2}, {1, letterColumn('G'), 0}, {1, letterColumn('K'), 6},
    {1, letterColumn('M'), 4}, {1, letterColumn('Q'), 9}, {2, letterColumn('G'), 1},
    {2, letterColumn('K'), 3}, {2, letterColumn('M'), 5}, {2, letterColumn('Q'), 10}};
// The scheme-0 rows of a card's purse: rows 35 and 36.
constexpr Place kSchemeZero[] = {{0, letterColumn('K'), 3},
                                 {0, letterColumn('M'), 4},
                                 {0, letterColumn('Q'), 5},
                                 {1, letterColumn('G'), 10}};
constexpr int kLabel = letterColumn('F');
// The first column takes the service's name, the next four its sums in the order of Service::v:
// quantity, sum before the discount, discount, sum after it.
constexpr int kServiceColumns[] = {letterColumn('L'), letterColumn('M'), letterColumn('O'),
                                   letterColumn('P'), letterColumn('Q')};

// The template's rows.
constexpr int kCardServicesCaption = 17, kCardServicesFirst = 18, kCardServicesLast = 33;
// A card's grid has four rows, 38 to 41, not five. It can still use kFiveRows because the places
// there end at offset 3.
constexpr int kSchemeZeroRow = 35, kGridRow = 38, kCardGridLast = 41;
constexpr int kHolderFirst = 44, kHolderLast = 123;
constexpr int kClientServicesFirst = 126, kClientServicesLast = 141;
constexpr int kAllCardsFirst = 142, kAllCardsLast = 221;
constexpr int kOwnFirst = 223, kOwnLast = 286;
constexpr int kTurnoverServiceLine = 288, kSigners = 301;

// The answer is stored in each record as GroupOperation, and the totals of purse operations in
// ProcessItem later pick their rows by it.
bool isPurseOperation(std::int64_t op) {
    return op == 11 || op == 24 || op == 25;
}

template <class Item>
std::vector<Item> folded(std::vector<Item> items, const char* separator) {
    // The list is taken by value, so a caller that passes its own list keeps it unfolded.
    return foldedInto(std::move(items), kItemPlaces, separator);
}

// Service items in the shape of purse items, so that one fold serves both.
struct ServiceAsItem {
    // The id has no place in this shape; foldedServices puts it back afterwards by position.
    std::string name;
    std::array<double, 4> p{};
};

std::vector<Service> foldedServices(const std::vector<Service>& items) {
    std::vector<ServiceAsItem> as;
    for (const Service& s : items) as.push_back({s.name, s.v});
    as = folded(std::move(as), "\n");
    std::vector<Service> out;
    // Item i gets the id of the i-th service before folding, which holds as long as the fold keeps
    // the leading items in their places. A last item that stands for several services carries the
    // id of the first of them, and its quantity format follows that id.
    for (std::size_t i = 0; i < as.size(); ++i) out.push_back({items[i].id, as[i].name, as[i].p});
    return out;
}

void addService(std::vector<Service>& list, std::int64_t id, const std::string& name,
                const std::array<double, 4>& v) {
    // Services are matched by name alone, and the id of the first one met stays. allServices_
    // differs in this: its key is the id together with the name.
    auto found =
        std::find_if(list.begin(), list.end(), [&](const Service& s) { return s.name == name; });
    if (found == list.end()) {
        list.push_back({id, name, v});
        return;
    }
    for (std::size_t k = 0; k < 4; ++k) found->v[k] += v[k];
}

// A purse list summed by purse, in the order the purses first come.
void addPurse(std::vector<Purse>& list, const Purse& p) {
    auto found =
        std::find_if(list.begin(), list.end(), [&](const Purse& x) { return x.id == p.id; });
    if (found == list.end()) {
        list.push_back(p);
        return;
    }
    // All eleven figures are added; the name stays that of the first entry. A purse held in two
    // schemes thus becomes one entry.
    for (std::size_t k = 0; k < p.p.size(); ++k) found->p[k] += p.p[k];
}

}  // namespace

TEXLAmountCardBalance::TEXLAmountCardBalance(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountCardBalance", "CARD_BALANCE_PACK.GET_CARD_TRN"),
      spOneCard_(session, &Components(), "SPOneCardBalance"),
      spOutTrn_(session, &Components(), "SP_Outtrn_Card"),
      spCardItogs_(session, &Components(), "SP_Card_Itogs"),
      spClItogs_(session, &Components(), "SP_Cl_Itogs"),
      spSetParam_(session, &Components(), "stprocSetParam") {
    setObjectName("TEXLAmountCardBalance");
    // The transactions of a whole client come through the base class's proc_, named in the
    // constructor's call above; these five serve single cards, cards without transactions,
    // balances and the session setting.
    spOneCard_.setProcName("XXX.CARD_BALANCE_PACK.GET_ONE_CARD_TRN");
    spOutTrn_.setProcName("XXX.CARD_BALANCE_PACK.GET_OUTTRN_CARD");
    spCardItogs_.setProcName("XXX.CARD_BALANCE_PACK.GET_CLIENT_CARDBALANCES");
    spClItogs_.setProcName("XXX.CARD_BALANCE_PACK.GET_CLIENT_PURSEBALANCES");
    spSetParam_.setProcName("XXX.CARD_BALANCE_PACK.SET_PARAM");
    // appendRow fills the record by position, so this list and its values must keep the same
    // order. Elsewhere the fields are found by name, also in the index strings of layout.
    addFields({{"OrdClient", F::Integer},
               {"ID_CLIENT", F::Integer},
               {"CLIENT_NAME", F::String, 120},
               {"CLIENT_CONTRACT", F::String, 255},
               {"ID_CARD", F::Integer},
               {"ID_CURRENCY", F::Integer},
               {"ID_SCHEME", F::Integer},
               {"DATEOF", F::DateTime},
               {"GRAF_NUM", F::String, 12},
               {"OWNER", F::String, 255},
               {"POS_FULL_NAME", F::String, 255},
               {"POS_ADDRESS", F::String, 255},
               {"ID_OPERATION", F::Integer},
               {"OPERATION", F::String, 100},
               {"SCHEME", F::String, 10},
               {"CURRENCY", F::String, 255},
               {"ID_SERVICE", F::Integer},
               {"SERVICE", F::String, 255},
               {"AMOUNT", F::Float},
               {"PRICE", F::Float},
               {"BEFORE_SUMPRICE", F::Float},
               {"DISCONT", F::Float},
               {"AFTER_SUMPRICE", F::Float},
               {"GroupOperation", F::Integer},
               {"GDSCODE", F::String, 255},
               {"NAME_WITHOUT_NUM", F::String, 255},
               {"POSPRICE", F::Float},
               {"PERCENT_COMP", F::Float},
               {"SEL", F::Integer}});
    AutoFitColumn = true;
    AutoFitColumnName = "J";
}

void TEXLAmountCardBalance::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The names are entered without values here; EXLReportBeforeBuild sets the two for the signer
    // on each build.
    for (const char* name : {"frm_dir_post", "frm_dir_name", "FirstCurrency"})
        AddFieldToDict(&exlrptMain, name, {});
    // The handlers run during the build, so they see the options as they stand then, not as they
    // were when the module was set up.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, core::Variant& value) {
        setCell(band, rowInTemplate, rowInReport, column, value);
    };
}

void TEXLAmountCardBalance::InitResFields() {
    TEXLAmountReport::InitResFields();
    // Adds this report's groups to those the base class has chosen.
    SetResGroups(ResGroups() | 0x1C9Eu, 0);
}

void TEXLAmountCardBalance::PrepareReport() {
    exlrptMain.TemplSheet = "AmountCardBalance";
    // Every build starts from nothing: a second build of the same module is the same.
    allServices_.clear();
    cardFooters_.clear();
    // Both pointers lead into the footer maps that are being emptied and would be left dangling;
    // setCell takes a null pointer as the sign to look the footer up itself.
    cardFooter_ = nullptr;
    clientFooter_ = nullptr;
    clientFooters_.clear();
    clientNo_ = 0;
    hasDiscount_ = false;
    // A row set without columns makes ProcessItem read the list of purses again at the first
    // client that needs it.
    purses_ = db::RowSet();
    TEXLAmountReport::PrepareReport();
}

void TEXLAmountCardBalance::setClientPeriod(db::StoredProc& proc, core::TDBItem* item,
                                            const char* from, const char* to) {
    // The procedure is prepared once and its parameters are set anew for each client. The names of
    // the date parameters differ between the procedures, so the caller passes them.
    if (!proc.isPrepared()) proc.prepare();
    proc.param("PID_CLIENT").value = V(std::int64_t(item->GetID()));
    proc.param("PWHO").value = item->key().at(kKeyWho);
    proc.param(from).value = V(DT1());
    proc.param(to).value = V(DT2());
    // Not every procedure called through here has this parameter, so it is set just where it
    // exists.
    if (proc.hasParam("IS_PROCESSING"))
        proc.param("IS_PROCESSING").value = V(std::int64_t(ProcessingDate ? 1 : 0));
}

namespace {

// The cursor columns a row of the report is read from; `trnColumns` finds them once per cursor.
enum TrnColumn {
    // The order must be that of kTrnColumnNames, since a value here is the index of its name
    // there. The last entry is no column but their count.
    cCard,
    cPurse,
    cScheme,
    cDate,
    cGrafNum,
    cOwner,
    cPosName,
    cPosAddress,
    cOperationId,
    cOperation,
    cSchemeName,
    cPurseName,
    cServiceId,
    cService,
    cAmount,
    cPrice,
    cBeforeSum,
    cDiscount,
    cAfterSum,
    cGoodsCode,
    cPriceTo,
    cPercentComp,
    cSel,
    cTrnColumns
};
// The cursor's PRICETO ends up in the dataset field POSPRICE; the other names are the same in
// both.
constexpr const char* kTrnColumnNames[cTrnColumns] = {
    "ID_CARD", "ID_CURRENCY",     "ID_SCHEME",   "DATEOF",         "GRAF_NUM",
    "OWNER",   "POS_FULL_NAME",   "POS_ADDRESS", "ID_OPERATION",   "OPERATION",
    "SCHEME",  "CURRENCY",        "ID_SERVICE",  "SERVICE",        "AMOUNT",
    "PRICE",   "BEFORE_SUMPRICE", "DISCONT",     "AFTER_SUMPRICE", "GDSCODE",
    "PRICETO", "PERCENT_COMP",    "SEL"};

}  // namespace

std::vector<int> TEXLAmountCardBalance::trnColumns(const db::RowSet& rows) {
    std::vector<int> at(cTrnColumns);
    // Finding the columns once per cursor spares a search by name for each value of each row. A
    // negative index stands for a column the cursor lacks, and appendRow reads it as null.
    for (int c = 0; c < cTrnColumns; ++c) at[std::size_t(c)] = rows.columnIndex(kTrnColumnNames[c]);
    return at;
}

void TEXLAmountCardBalance::appendRow(core::TDBItem* item, const db::RowSet& rows,
                                      const std::vector<int>& at, std::size_t r, bool transaction) {
    const db::Row& row = rows.row(r);
    // The lambdas return references, so the null they hand out has to be an object that lives as
    // long as they are used.
    const V none;
    auto v = [&](TrnColumn c) -> const V& {
        const int i = at[std::size_t(c)];
        return i < 0 ? none : row[std::size_t(i)];
    };
    const std::int64_t op = transaction ? v(cOperationId).toInt64() : 0;
    // For a card without transactions everything that describes a transaction is null, while card,
    // purse, scheme and holder remain. Its null date is what setCell later knows such a row by.
    auto t = [&](TrnColumn c) -> const V& { return transaction ? v(c) : none; };
    DS().appendRecord({V(std::int64_t(clientNo_)),
                       V(std::int64_t(item->GetID())),
                       caption_,
                       contract_,
                       v(cCard),
                       v(cPurse),
                       v(cScheme),
                       t(cDate),
                       v(cGrafNum),
                       v(cOwner),
                       t(cPosName),
                       t(cPosAddress),
                       t(cOperationId),
                       t(cOperation),
                       v(cSchemeName),
                       v(cPurseName),
                       t(cServiceId),
                       t(cService),
                       t(cAmount),
                       t(cPrice),
                       t(cBeforeSum),
                       t(cDiscount),
                       t(cAfterSum),
                       V(std::int64_t(isPurseOperation(op) ? 1 : 0)),
                       t(cGoodsCode),
                       byName_,
                       t(cPriceTo),
                       t(cPercentComp),
                       t(cSel)});
    // From here on the row counts towards the report's totals, and a card listed without a
    // transaction has nothing to add.
    if (!transaction) return;
    // One discount in any client is enough to keep the discount column for the whole report;
    // EXLReportAfterBuild reads the flag.
    if (numberOrZero(v(cDiscount)) != 0) hasDiscount_ = true;
    const std::array<double, 4> sums{numberOrZero(v(cAmount)), numberOrZero(v(cBeforeSum)),
                                     numberOrZero(v(cDiscount)), numberOrZero(v(cAfterSum))};
    const std::int64_t service = v(cServiceId).toInt64();
    const std::string name = v(cService).toString();
    // The first use of a key makes an entry of zeros. The sums run over all clients and are sorted
    // by id, then name, the order in which the summary prints them.
    Service& all = allServices_[{service, name}];
    all.id = service;
    all.name = name;
    for (std::size_t k = 0; k < 4; ++k) all.v[k] += sums[k];
}

// The figures of every card's purse and scheme of the client, read at once: P1 .. P7 and P11
// with the installation's sign.
void TEXLAmountCardBalance::readCardFigures(core::TDBItem* item) {
    // The map holds the figures of one client at a time, so what cardBalance returns must be
    // copied into the footers before the next client is read.
    cardFigures_.clear();
    if (!spSetParam_.isPrepared()) spSetParam_.prepare();
    // The setting is not a parameter of the query but is made by a call of its own, so it has to
    // come before the execution below.
    spSetParam_.param("P_IS_AMOUNT_CARD_BALANCE").value = V(std::int64_t(SeparateFixPrice ? 1 : 0));
    spSetParam_.execute();
    setClientPeriod(spCardItogs_, item, "PDATEOFSTART", "PDATEOFEND");
    spCardItogs_.execute();
    // The setting goes back to 0 once the query has run, so that it covers this query and not the
    // ones after it.
    spSetParam_.param("P_IS_AMOUNT_CARD_BALANCE").value = V(std::int64_t(0));
    spSetParam_.execute();
    const db::RowSet& rows = spCardItogs_.cursor("DATASET");
    const int card = rows.columnIndex("ID_CARD"), purse = rows.columnIndex("ID_CURRENCY"),
              scheme = rows.columnIndex("ID_SCHEME");
    std::array<int, 11> figure{};
    for (std::size_t k = 0; k < figure.size(); ++k)
        figure[k] = rows.columnIndex("P" + std::to_string(k + 1));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const db::Row& row = rows.row(r);
        // The reference leads into the map, and the row's figures are assigned, not added: there
        // is expected to be one row per card, purse and scheme.
        std::array<double, 11>& p =
            cardFigures_[{row[std::size_t(card)].toInt64(), row[std::size_t(purse)].toInt64(),
                          row[std::size_t(scheme)].toInt64()}];
        // Index 0 to 6 is P1 to P7 and index 10 is P11. With a sign of -1 a P1 of -150 becomes
        // 150, while a P8 of 20 stays 20; nulls count as zero.
        for (std::size_t k = 0; k < p.size(); ++k)
            p[k] = numberOrZero(row[std::size_t(figure[k])]) * (k < 7 || k == 10 ? sign_ : 1);
    }
}

// A card's figures in a purse and scheme (none where it has no transaction up to the period's
// end).
Purse TEXLAmountCardBalance::cardBalance(std::int64_t card, std::int64_t purse,
                                         std::int64_t scheme) const {
    // The id is set even when nothing is found, so the caller gets a purse of zeros. The name is
    // left empty, and ProcessItem fills it from the row at hand.
    Purse p;
    p.id = purse;
    const auto found = cardFigures_.find({card, purse, scheme});
    if (found != cardFigures_.end()) p.p = found->second;
    return p;
}

void TEXLAmountCardBalance::ProcessItem(core::TDBItem* item) {
    // Works through one client in steps that lean on each other: the texts its lines share, its
    // transactions, the card figures, the cards without transactions, then the footers made from
    // all of these. The counter goes into the client's records as OrdClient.
    ++clientNo_;
    // The installation's sign of the card figures, read once for the client's cards.
    const V mark = PARAM_PACK().variable("MARK");
    // A MARK that is null or zero gives -1, any other value gives 1.
    sign_ = !mark.isNull() && mark.toInt64() != 0 ? 1 : -1;
    const auto client = std::int64_t(item->GetID());
    // The client's caption and its name to sort by, the same on each of its lines.
    const std::string caption = captionOf(item).toString();
    caption_ = V(caption);
    // The index in layout starts with this field. When clients are not sorted by name it is the
    // same "0" on each line, so the client's id decides the order.
    byName_ = V(std::string("0"));
    if (SortClientsByName) {
        // The number in brackets and the space after it are dropped: in "[12] Name" the bracket is
        // at 3 and the text from 5 on is "Name". A caption without a bracket is used whole.
        const auto bracket = caption.find(']');
        byName_ = V(bracket == std::string::npos ? caption : caption.substr(bracket + 2));
    }
    std::string contract;
    if (ShowContract) {
        // The contract's type leads its text when the workstation prints contract types.
        const bool withType = settings::LocalSettings::forCurrentProgram().GetPrintContractType();
        const db::RowSet rows = db::Package(Session(), nullptr, "bgl", Schema() + ".BGLPACK")
                                    .execCursor("GET_CLIENT_CONTRACT_FOR_DATE",
                                                {V(client), item->key().at(kKeyWho), V(DT1()),
                                                 V(DT2()), V(std::string(withType ? "1" : "0"))});
        contract = textbank::text(textbank::rrstrContract) + ": " +
                   (rows.empty() ? std::string() : rows.value(0, "CONTRACT_FULL_STR").toString());
    }
    contract_ = V(contract);
    // The transactions: the client's, or each chosen card's in the list's order.
    auto trnOptions = [&](db::StoredProc& proc) {
        // All options are set before each execution, because spOneCard_ runs once per chosen card
        // and proc_ once per client.
        setClientPeriod(proc, item, "PDATESTART", "PDATEEND");
        proc.param("P_SEPARATE_FIX_PRICE").value = V(std::int64_t(SeparateFixPrice));
        proc.param("P_USE_HOLDER_HISTORY").value = V(std::int64_t(UseHolderHistory));
        proc.param("P_SEPARATE_ZQK_TRN").value = V(std::int64_t(UseGoodsTrn));
        proc.param("P_TYPE_POS").value = V(std::int64_t(TypePOS));
        proc.param("P_CALC_VQZ_DISCONT").value = V(std::int64_t(CalcVQZDiscont));
        proc.param("P_ONLINE_TRN_TYPE").value = V(std::int64_t(OnlineTrnType));
    };
    // The dataset already holds the clients before this one. The passes below start from here, so
    // that they see this client's records and no others.
    const std::size_t firstRow = std::size_t(DS().recordCount());
    auto readAll = [&](db::StoredProc& proc) {
        proc.execute();
        const db::RowSet& rows = proc.cursor("DATASET");
        const std::vector<int> at = trnColumns(rows);
        for (std::size_t r = 0; r < rows.size(); ++r) appendRow(item, rows, at, r, true);
    };
    if (ByCards) {
        for (std::int64_t card : CardList) {
            trnOptions(spOneCard_);
            spOneCard_.param("PID_CARD").value = V(card);
            readAll(spOneCard_);
        }
    } else {
        trnOptions(proc_);
        readAll(proc_);
    }
    // Each card's figures per purse and scheme met, in the order met.
    struct Met {
        std::string card, currency, holder;
        std::int64_t purse, scheme;
        Purse figures;
    };
    std::vector<Met> met;
    // A card's purse in a scheme is entered once however many transactions it has; the same set
    // later keeps out cards that have already been met.
    std::set<std::tuple<std::string, std::int64_t, std::int64_t>> seen;
    // The balances are worth a query just when some row will ask for them: either transactions
    // were found or cards without them are wanted.
    if (CardsWithoutTrn || std::size_t(DS().recordCount()) > firstRow) readCardFigures(item);
    // A field reads from the current record, so these references are taken once and follow each
    // setRecNo below.
    const data::Field &cardOf = DS().fieldByName("GRAF_NUM"),
                      &purseOf = DS().fieldByName("ID_CURRENCY"),
                      &schemeOf = DS().fieldByName("ID_SCHEME"),
                      &cardIdOf = DS().fieldByName("ID_CARD"),
                      &purseNameOf = DS().fieldByName("CURRENCY"),
                      &holderOf = DS().fieldByName("OWNER");
    for (std::size_t r = firstRow; r < std::size_t(DS().recordCount()); ++r) {
        // Record numbers start at 1, while r counts from 0.
        DS().setRecNo(int(r) + 1);
        const std::string card = cardOf.asString();
        const std::int64_t purse = purseOf.asInteger();
        const std::int64_t scheme = schemeOf.asInteger();
        // Met and seen go by the card's number as text, but the figures are looked up by its id,
        // which is why both fields are read.
        if (!seen.insert({card, purse, scheme}).second) continue;
        Purse p = cardBalance(cardIdOf.asInteger(), purse, scheme);
        p.name = purseNameOf.asString();
        met.push_back({card, p.name, holderOf.asString(), purse, scheme, p});
    }
    if (CardsWithoutTrn) {
        setClientPeriod(spOutTrn_, item, "PDATE_OF_START", "PDATE_OF_END");
        spOutTrn_.execute();
        const db::RowSet& rows = spOutTrn_.cursor("DATASET");
        const std::vector<int> columns = trnColumns(rows);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string card = rows.value(r, "GRAF_NUM").toString();
            const std::int64_t purse = rows.value(r, "ID_CURRENCY").toInt64();
            const std::int64_t scheme = rows.value(r, "ID_SCHEME").toInt64();
            if (seen.count({card, purse, scheme})) continue;
            Purse p = cardBalance(rows.value(r, "ID_CARD").toInt64(), purse, scheme);
            // P1 to P10 decide whether a card is worth a line; P11 is not asked. Where all ten are
            // zero the card is left out unless zero balances are wanted.
            const bool any =
                std::any_of(p.p.begin(), p.p.begin() + 10, [](double x) { return x != 0; });
            if (!any && !ShowZeroBalances) continue;
            appendRow(item, rows, columns, r, false);
            // Entering the key here keeps a second row of the same card, purse and scheme from
            // giving a second line.
            seen.insert({card, purse, scheme});
            p.name = rows.value(r, "CURRENCY").toString();
            met.push_back({card, p.name, rows.value(r, "OWNER").toString(), purse, scheme, p});
        }
    }
    ClientFooter& footer = clientFooters_[client];
    std::vector<Purse> allCards, own;
    std::map<std::string, std::vector<Purse>> holders;
    // The sort puts a card's purses and schemes together in a fixed order, whatever order the rows
    // came in, and so fixes the order in which addPurse meets them.
    std::sort(met.begin(), met.end(), [](const Met& a, const Met& b) {
        return std::tie(a.card, a.purse, a.scheme) < std::tie(b.card, b.purse, b.scheme);
    });
    for (const Met& m : met) {
        // The card's footer keeps each scheme apart, while the client's and holder's lists add
        // them up by purse. If P1 is 100 in scheme 0 and 40 in scheme 1, the card shows the two
        // figures and the client 140.
        cardFooters_[{client, m.card, m.purse}].schemes[m.scheme] = m.figures;
        addPurse(allCards, m.figures);
        if (GroupByHolder) addPurse(holders[m.holder], m.figures);
    }
    auto byPurse = [](std::vector<Purse>& list) {
        // Sorting comes before folding, because the place in the list decides which purses keep a
        // block of their own and which share the last one.
        std::stable_sort(list.begin(), list.end(),
                         [](const Purse& a, const Purse& b) { return a.id < b.id; });
        return folded(list, " | ");
    };
    footer.cards = byPurse(allCards);
    for (auto& [holder, list] : holders) footer.holders[holder] = byPurse(list);
    // The list of purses is the same for all clients and is read once. The test is on its columns,
    // not its rows, so that a list that came back empty is not asked for again.
    if (ClientTotals) {
        // The client's own balance in every purse it used, and always in money.
        if (purses_.columns().empty())
            purses_ =
                Session()->fetch("SELECT ID, NAME FROM " + Schema() + ".V_SERVICE ORDER BY ID");
        if (!spClItogs_.isPrepared()) spClItogs_.prepare();
        spClItogs_.param("PID_CLIENT").value = V(client);
        spClItogs_.param("PWHO").value = item->key().at(kKeyWho);
        spClItogs_.param("PDATEOFSTART").value = V(DT1());
        spClItogs_.param("PDATEOFEND").value = V(DT2());
        spClItogs_.execute();
        const db::RowSet& balances = spClItogs_.cursor("DATASET");
        for (std::size_t r = 0; r < purses_.size(); ++r) {
            const std::int64_t id = purses_.value(r, "ID").toInt64();
            // Purse 1 is money and is shown even if no card of the client used it; another purse
            // needs a card that did.
            if (id != 1 &&
                std::none_of(met.begin(), met.end(), [id](const Met& m) { return m.purse == id; }))
                continue;
            Purse p;
            p.id = id;
            p.name = purses_.value(r, "NAME").toString();
            // A purse without a balance row stays at zero. Indexes 7 and 8 are left at zero too,
            // and kFourRows has no place that reads them.
            for (std::size_t b = 0; b < balances.size(); ++b) {
                if (balances.value(b, "ID_SERVICE").toInt64() != id) continue;
                // P1 .. P7 and P8 in P10; the unconfirmed online sales (P9) in P11.
                for (std::size_t k = 0; k < 7; ++k)
                    p.p[k] = numberOrZero(balances.value(b, "P" + std::to_string(k + 1)));
                p.p[9] = numberOrZero(balances.value(b, "P8"));
                p.p[10] = numberOrZero(balances.value(b, "P9"));
            }
            own.push_back(p);
        }
        footer.own = folded(own, " | ");
    }
    if (PurseServiceTotals) {
        // The purse operations in money by card and by client, services whose quantity sums to
        // nothing left out.
        std::map<std::string, std::vector<Service>> cards;
        std::vector<Service> services;
        const data::Field &group = DS().fieldByName("GroupOperation"),
                          &serviceOf = DS().fieldByName("ID_SERVICE"),
                          &serviceNameOf = DS().fieldByName("SERVICE"),
                          &amount = DS().fieldByName("AMOUNT"),
                          &before = DS().fieldByName("BEFORE_SUMPRICE"),
                          &discount = DS().fieldByName("DISCONT"),
                          &after = DS().fieldByName("AFTER_SUMPRICE");
        for (std::size_t r = firstRow; r < std::size_t(DS().recordCount()); ++r) {
            DS().setRecNo(int(r) + 1);
            // This takes operations marked by isPurseOperation, made in the money purse, that name
            // a service. Lines of cards without transactions carry a 0 in GroupOperation and drop
            // out here.
            if (group.asInteger() != 1 || purseOf.asInteger() != 1 || serviceOf.asInteger() <= 0)
                continue;
            const std::array<double, 4> v{amount.asFloat(), before.asFloat(), discount.asFloat(),
                                          after.asFloat()};
            const std::int64_t id = serviceOf.asInteger();
            const std::string name = serviceNameOf.asString();
            // The same row is added twice on purpose, once for its card's footer and once for the
            // client's.
            addService(cards[cardOf.asString()], id, name, v);
            addService(services, id, name, v);
        }
        // Services whose quantity is zero go before the folding, so that they do not take up one
        // of the 16 places.
        auto kept = [](std::vector<Service> list) {
            std::erase_if(list, [](const Service& s) { return s.v[0] == 0; });
            return foldedServices(list);
        };
        // The filter above admits purse 1 alone, so the list belongs to the footer of the card's
        // purse 1.
        for (auto& [card, list] : cards) cardFooters_[{client, card, 1}].services = kept(list);
        footer.services = kept(services);
    }
}

// The bands this run's options leave.
void TEXLAmountCardBalance::layout() {
    auto range = [](int top, int bottom) {
        return "A" + std::to_string(top) + ":U" + std::to_string(bottom);
    };
    auto footer = [this](const char* header) {
        // The cast gives null both for a band that is not there and for one of another type;
        // either stops the build with a clear error.
        auto* band = dynamic_cast<reportengine::TEXLReportGroupHeaderBand*>(FindBand(header));
        if (!band || !band->Footer())
            throw core::InternalError("TEXLAmountCardBalance.layout",
                                      std::string(header) + " has no footer");
        return band->Footer();
    };
    // Row 124 is where the client's service block with its captions begins; without that block the
    // footer starts at 142 with the cards' purses. The last row chosen below has to agree with
    // `last` in setCell, which finds the client's end by it.
    const int clientFirst = PurseServiceTotals ? 124 : kAllCardsFirst;
    footer("GroupHeader1")->SetRange(range(clientFirst, ClientTotals ? kOwnLast : kAllCardsLast));
    footer("GroupHeader4")->SetRange(range(PurseServiceTotals ? 17 : kSchemeZeroRow, 42));
    // A card's purse is held in a scheme (ordinary, fixed price ...): its transactions come in a
    // block per purse and scheme, under a header that names the scheme.
    if (auto* purse =
            dynamic_cast<reportengine::TEXLReportGroupHeaderBand*>(FindBand("GroupHeader4"))) {
        // The group's value now comes from the expression, for example "1/0" and "1/1" for two
        // schemes of one purse. The index set below must keep rows of equal value together, or a
        // block would be split.
        purse->FieldName.clear();
        purse->OnCalcExpression = [this](reportengine::TEXLReportBand&, std::string& group) {
            group = DS().fieldByName("ID_CURRENCY").asString() + "/" +
                    DS().fieldByName("ID_SCHEME").asString();
        };
    }
    // Just the transaction lines go; the group headers and footers with their figures stay.
    if (!ShowTrn) DeleteBand("MasterData");
    if (!GroupByHolder) DeleteGroup("GroupHeader2");
    // Starting at 289 leaves out row 288, the service line. setCell then never meets it,
    // serviceRow_ stays 0 and EXLReportAfterBuild writes no service table.
    if (!ServiceSummary || allServices_.empty()) SetBandRange("Summary", range(289, 304));
    const char* holder = GroupByHolder ? "OWNER;" : "";
    // The fields follow the nesting of the groups: client, holder if grouped by, then card and
    // purse with the scheme next to them, and the date last. A new group needs its field at the
    // matching place in both strings.
    DS().setIndexFieldNames(SortByPurseName ? std::string("NAME_WITHOUT_NUM;ID_CLIENT;") + holder +
                                                  "CURRENCY;GRAF_NUM;ID_SCHEME;DATEOF"
                                            : std::string("NAME_WITHOUT_NUM;ID_CLIENT;") + holder +
                                                  "GRAF_NUM;ID_CURRENCY;ID_SCHEME;DATEOF");
}

void TEXLAmountCardBalance::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // The date the cell events test on every cell of a line, found once.
    dateOf_ = &DS().fieldByName("DATEOF");
    // What the cell events gather starts empty at every build.
    hiddenRows_.clear();
    clientEnds_.clear();
    moneyCells_.clear();
    amountCells_.clear();
    // Zero means that the line was not printed in this build.
    serviceRow_ = signersRow_ = 0;
    // The 19 spaces stay as the name when signers are off, when there is no issuer row, or when
    // the manager's name is empty or made of blanks.
    std::string post, name(19, ' ');
    if (ShowSigners) {
        const db::RowSet issuer = PARAM_PACK().execCursor("INF_EMITENT");
        if (!issuer.empty()) {
            post = issuer.value(0, "MGR_JOBTITLE").toString();
            const std::string manager = issuer.value(0, "MANAGER").toString();
            if (manager.find_first_not_of(' ') != std::string::npos) name = manager;
        }
    }
    SetDictValue("frm_dir_post", post);
    SetDictValue("frm_dir_name", name);
}

void TEXLAmountCardBalance::hide(int rowInReport, int column, core::Variant& value) {
    // The cell is emptied at every call, but the row is noted just at column 1 and once. A call
    // with another column, such as the 0 that purseBlock passes, blanks a cell and leaves its row
    // visible.
    value = V();
    if (column == 1 && (hiddenRows_.empty() || hiddenRows_.back() != rowInReport))
        hiddenRows_.push_back(rowInReport);
}

void TEXLAmountCardBalance::purseBlock(const std::vector<Purse>& items, int first, int step,
                                       int last, bool fourRows, int rowInTemplate, int rowInReport,
                                       int column, core::Variant& value) {
    if (rowInTemplate < first || rowInTemplate > last) return;
    // Row 50 in a block from 44 with steps of five is 6 rows down: slot 1, offset 1, so the second
    // purse and the second row of its item.
    const int slot = (rowInTemplate - first) / step;
    const int offset = (rowInTemplate - first) % step;
    // Places without a purse are hidden as whole rows, since the call comes for column 1 as well.
    if (slot >= int(items.size())) return hide(rowInReport, column, value);
    const Purse& p = items[std::size_t(slot)];
    if (offset == 0 && column == kLabel) {
        value = V(p.name);
        return;
    }
    const std::span<const Place> places =
        fourRows ? std::span<const Place>(kFourRows) : std::span<const Place>(kFiveRows);
    for (const Place& place : places) {
        if (place.row != offset || place.column != column) continue;
        // With quantities only, the place in K at offset 2 holds figure 4, which turns into 7 and
        // shows P8. The place in M beside it holds figure 7 itself and is blanked, so P8 does not
        // appear twice.
        int figure = place.figure;
        if (OnlyAmount && !fourRows) {
            // Quantities only: P1 .. P4, and P8, P9 where P5, P6 stand.
            if (figure == 4 || figure == 5)
                figure += 3;
            else if (figure > 3)
                return hide(rowInReport, 0, value);
        }
        // The cell is noted for its number format, which EXLReportAfterBuild sets: the cost format
        // for purse 1, the amount format for the others.
        value = V(p.p[std::size_t(figure)]);
        (p.id == 1 ? moneyCells_ : amountCells_).emplace_back(rowInReport, column);
        return;
    }
}

void TEXLAmountCardBalance::serviceBlock(const std::vector<Service>& items, int first, int last,
                                         int rowInTemplate, int rowInReport, int column,
                                         core::Variant& value) {
    // The row just above the block holds its captions, and they go when there is no service to
    // list under them.
    if (rowInTemplate == first - 1 && items.empty()) return hide(rowInReport, column, value);
    if (rowInTemplate < first || rowInTemplate > last) return;
    const int slot = rowInTemplate - first;
    if (slot >= int(items.size())) {
        // Column 1 is let through so that the row gets noted as hidden; the cells from L on are
        // blanked.
        if (column == 1 || column >= kServiceColumns[0]) hide(rowInReport, column, value);
        return;
    }
    const Service& s = items[std::size_t(slot)];
    // Position 0 is the name and position 1 the quantity; the three after it are sums, left empty
    // when only quantities are wanted. Sums get the money format, and so does the quantity of
    // service 1.
    for (std::size_t k = 0; k < std::size(kServiceColumns); ++k) {
        if (kServiceColumns[k] != column) continue;
        if (k == 0)
            value = V(s.name);
        else if (OnlyAmount && k > 1)
            value = V();
        else
            value = V(s.v[k - 1]);
        if (k > 0)
            (s.id == 1 || k > 1 ? moneyCells_ : amountCells_).emplace_back(rowInReport, column);
    }
}

void TEXLAmountCardBalance::setCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                    int rowInReport, int column, core::Variant& value) {
    switch (band.BandType()) {
        case TEXLReportBandType::GroupHeader:
            // A footer is filled from the group remembered here and not from the dataset's current
            // record. The two pointers spare a search in the maps for each footer cell; a group
            // without figures gets an empty footer, whose blocks then hide.
            if (column == 1) {
                client_ = DS().fieldByName("ID_CLIENT").asInteger();
                card_ = DS().fieldByName("GRAF_NUM").asString();
                purse_ = DS().fieldByName("ID_CURRENCY").asInteger();
                scheme_ = DS().fieldByName("ID_SCHEME").asInteger();
                holder_ = DS().fieldByName("OWNER").asString();
                cardFooter_ = &cardFooters_[{client_, card_, purse_}];
                clientFooter_ = &clientFooters_[client_];
            }
            if ((GroupByHolder || UseHolderHistory) && rowInTemplate == 11 &&
                column == letterColumn('G'))
                value = V();
            return;
        case TEXLReportBandType::MasterData:
            // A line without a date is a card without transactions, so F to P are emptied and no
            // format is noted for it.
            if (dateOf_->isNull() && column >= 6 && column <= 16) value = V();
            // Column 1 carries a marker: "1" means that the quantity in M is money. The column is
            // cleared after the build.
            if (column == 1 && !value.isNull() && !dateOf_->isNull())
                (value.toString() == "1" ? moneyCells_ : amountCells_)
                    .emplace_back(rowInReport, letterColumn('M'));
            if (!UseHolderHistory && column == letterColumn('I')) value = V();
            return;
        case TEXLReportBandType::GroupFooter: {
            // The footers go by their template rows: the card's purse, the holder, the client.
            if (rowInTemplate <= 42) {
                // The lookup by key serves a footer cell that comes before any header has set the
                // pointer.
                const CardFooter& f =
                    cardFooter_ ? *cardFooter_ : cardFooters_[{client_, card_, purse_}];
                if (rowInTemplate <= kCardServicesLast) {
                    serviceBlock(f.services, kCardServicesFirst, kCardServicesLast, rowInTemplate,
                                 rowInReport, column, value);
                    return;
                }
                const bool zeroRows = rowInTemplate == kSchemeZeroRow || rowInTemplate == 36;
                const bool gridRows = rowInTemplate >= kGridRow && rowInTemplate <= kCardGridLast;
                // The other rows of this footer, 34, 37 and 42, keep what the template gives them.
                if (!zeroRows && !gridRows) return;
                // Each block of a purse and scheme closes with that scheme's figures, so that
                // they count the transactions above them; the scheme-0 rows stand under the
                // ordinary scheme's block.
                if (zeroRows && scheme_ != 1) return hide(rowInReport, column, value);
                // The two rows of scheme 0 look up scheme 0, the grid the scheme of the block just
                // closed. A card without that scheme has the rows hidden.
                const auto scheme = f.schemes.find(zeroRows ? 0 : scheme_);
                if (scheme == f.schemes.end()) return hide(rowInReport, column, value);
                if (gridRows) {
                    // The grid is drawn as a list of one purse, with a step of four rows. The name
                    // is emptied on the copy, so the label cell comes out blank and the stored
                    // footer keeps its name.
                    std::vector<Purse> one{scheme->second};
                    one[0].name.clear();
                    purseBlock(one, kGridRow, 4, kCardGridLast, false, rowInTemplate, rowInReport,
                               column, value);
                    return;
                }
                for (const Place& place : kSchemeZero) {
                    if (place.row != rowInTemplate - kSchemeZeroRow || place.column != column)
                        continue;
                    // With quantities only, the one figure kept in these rows is index 3, which is
                    // P4.
                    if (OnlyAmount && place.figure != 3)
                        value = V();
                    else
                        value = V(scheme->second.p[std::size_t(place.figure)]);
                }
            } else if (rowInTemplate <= kHolderLast) {
                const ClientFooter& f = clientFooter_ ? *clientFooter_ : clientFooters_[client_];
                // The holders' lists are filled just when grouping by holder; a holder that is not
                // found gives an empty list, and its block is hidden.
                const auto found = f.holders.find(holder_);
                purseBlock(found == f.holders.end() ? std::vector<Purse>{} : found->second,
                           kHolderFirst, 5, kHolderLast, false, rowInTemplate, rowInReport, column,
                           value);
            } else {
                const ClientFooter& f = clientFooter_ ? *clientFooter_ : clientFooters_[client_];
                if (rowInTemplate <= kClientServicesLast)
                    serviceBlock(f.services, kClientServicesFirst, kClientServicesLast,
                                 rowInTemplate, rowInReport, column, value);
                else if (rowInTemplate <= kAllCardsLast)
                    purseBlock(f.cards, kAllCardsFirst, 5, kAllCardsLast, false, rowInTemplate,
                               rowInReport, column, value);
                else
                    purseBlock(f.own, kOwnFirst, 4, kOwnLast, true, rowInTemplate, rowInReport,
                               column, value);
                // The footer's last row is noted even if it is hidden, so each client has one end,
                // and the page breaks are placed by it.
                const int last = ClientTotals ? kOwnLast : kAllCardsLast;
                if (column == 1 && rowInTemplate == last) clientEnds_.push_back(rowInReport);
            }
            return;
        }
        case TEXLReportBandType::Summary:
            // The rows are noted as they land on the sheet, because their place depends on the
            // clients printed above.
            if (column == 1 && rowInTemplate == kTurnoverServiceLine) serviceRow_ = rowInReport;
            if (column == 1 && rowInTemplate == kSigners) signersRow_ = rowInReport;
            return;
        default:
            return;
    }
}

void TEXLAmountCardBalance::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    // Each client but the last is followed by a break, so no empty page comes at the end.
    if (ClientNewPage)
        for (std::size_t i = 0; i + 1 < clientEnds_.size(); ++i)
            report.addRowBreak(clientEnds_[i] + 1);
    const std::string money = GetCostFormat(), amount = GetAmountFormat();
    // The cells get their formats in the order they were made, a column's cells on following
    // rows (a block's transactions) as one range; the rows to hide go with the money cells, so
    // that each block of the sheet's rows is opened once for both.
    auto hidden = hiddenRows_.begin();
    // Cells that follow each other in one column become one range: rows 10, 11, 12 and 14 of
    // column M give the range 10 to 12 and then 14 alone. A change of column or a gap in the rows
    // ends a range.
    auto format = [&](const std::vector<std::pair<int, int>>& cells, const std::string& code,
                      bool hiding) {
        for (std::size_t i = 0; i < cells.size();) {
            const auto [row, column] = cells[i];
            std::size_t end = i + 1;
            while (end < cells.size() && cells[end].second == column &&
                   cells[end].first == cells[end - 1].first + 1)
                ++end;
            // Rows to hide are taken up to the row at hand. The iterator is shared by the calls
            // and moves forward alone, which relies on hiddenRows_ being noted from top to bottom.
            for (; hiding && hidden != hiddenRows_.end() && *hidden <= row; ++hidden)
                report.setRowHidden(*hidden, true);
            report.setNumberFormat(sheet::Range(row, column, cells[end - 1].first, column), code);
            i = end;
        }
    };
    format(moneyCells_, money, true);
    // Rows below the last money cell have not been reached yet and are hidden here.
    for (; hidden != hiddenRows_.end(); ++hidden) report.setRowHidden(*hidden, true);
    format(amountCells_, amount, false);
    // The marker column has served the cell events by now and is not meant to be seen.
    report.clear(sheet::Range::columns(1, 1));
    if (!ShowPOSAddress) report.setColumnWidth(letterColumn('H'), 0);
    if (!UseHolderHistory) report.setColumnWidth(letterColumn('I'), 0);
    // The discount column goes when no transaction had a discount, unless zero discounts are
    // wanted. With quantities only its width is left alone.
    if (!OnlyAmount && !ZeroDiscount && !hasDiscount_) {
        report.setColumnWidth(letterColumn('P'), 0);
    }
    // This has to come before the service lines are inserted: the signers stand below them in the
    // template, and the insertion would move them away from the row noted.
    if (!ShowSigners && signersRow_ > 0)
        report.clear(sheet::Range(signersRow_, 1, signersRow_ + 3, letterColumn('U')));
    if (ServiceSummary && serviceRow_ > 0) {
        // A line per service of every client, the first line's look on each.
        int row = serviceRow_;
        // With quantities only, the name and the quantity are written and the three sums are left
        // out.
        const int columns = OnlyAmount ? 2 : 5;
        // The template's own line serves the first service, so three services need two new rows.
        if (allServices_.size() > 1)
            report.insertRows(serviceRow_ + 1, int(allServices_.size()) - 1);
        for (const auto& [key, s] : allServices_) {
            for (int k = 0; k < columns; ++k) {
                const int c = kServiceColumns[k];
                // Inserted rows do not have the look of the first line, so it is copied cell by
                // cell; the number format goes on after it.
                if (row != serviceRow_) report.setStyle(row, c, report.style(serviceRow_, c));
                report.setVariant(row, c, k == 0 ? V(s.name) : V(s.v[std::size_t(k - 1)]));
                if (k > 0)
                    report.setNumberFormat(sheet::Range::cell(row, c),
                                           s.id == 1 || k > 1 ? money : amount);
            }
            ++row;
        }
    }
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
