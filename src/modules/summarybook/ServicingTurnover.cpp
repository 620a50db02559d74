/*
 * Builds the turnover report in two layouts, with optional breakdowns by service for each client
 * and for the whole report. AfterQuery loads one client's rows, notes in clientColumns_ which
 * breakdown column each service belongs to, and adds to totals_. Before the build,
 * EXLReportBeforeBuild turns totals_ into dictionary texts and collectClientServices sums each
 * client's columns from the loaded records. During the build the dataset's scrolling keeps
 * clientServices_ at the current client, while formatCell sets formats and hides unused rows. The
 * chosen layout, cardDetail_, decides the procedure, template and column positions, so it must be
 * settled before the query is prepared.
 */
#include "ServicingTurnover.h"

#include "ReportOptions.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>

namespace summarybook {

namespace {

// Passed both when the columns are loaded and when the totals are folded, so the client's and the
// report's breakdowns mark their remainder by the same id.
const char* const kServicingOthersId = "-999999999";

}  // namespace

// A total of the report's breakdown as its dictionary text: a "+" before a positive value.
std::string signedText(double value, const core::FormatSettings& fs) {
    // With a decimal comma 12.5 becomes "+12,5". Zero gets no sign, and a negative value has its
    // minus from FloatToStr.
    return (value > 0 ? "+" : "") + core::FloatToStr(value, fs);
}

TEXLComTrnReportDM::TEXLComTrnReportDM(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientCardTrn_(session, &Components(), "ospGetClientCardTrn"),
      ospGetClientTrn_(session, &Components(), "ospGetClientTrn"),
      ospGetClientService_(session, &Components(), "ospGET_CLIENT_SERVICE") {
    setObjectName("TEXLComTrnReportDM");
    ospGetClientCardTrn_.setProcName("XXX.COMMON_REPORTS_PACK.GET_CLIENT_CARD_TRN");
    ospGetClientTrn_.setProcName("XXX.COMMON_REPORTS_PACK.GET_CLIENT_TRN");
    ospGetClientService_.setProcName("XXX.BALANCEPACK.GET_CLIENT_SERVICE");
    addFields(DS(),
              {id(), name(120), dateTime("DATEOF"), text("CARDGRAFNUM", 40),
               text("POS_FULL_NAME", 120), text("TERMINAL", 20), text("POS_ADDRESS", 100),
               text("SERVICE_NAME", 255), text("OPERATION", 40), number("AMOUNT"),
               number("BEFORE_PRICE"), number("BEFORE_SUMPRICE"), number("AFTER_PRICE"),
               number("AFTER_DISCOUNT"), number("AFTER_SUMPRICE"), text("CURRENCY_NAME", 100)});
    // These seven fields follow the sixteen above in each record, and AfterQuery counts on it:
    // kHead is 16 and kTail is 7.
    addFields(DS(), {text("CARD_OWNER", 100), text("ID_SERVICE", 40), text("EMP_OWNER", 20),
                     integer("SEL"), number("POS_PRICE_IN_CURRENCY"), number("POS_SUM_IN_CURRENCY"),
                     text("POS_CURRENCY", 60)});
    // The engine moves through the records during the build, and each move brings clientServices_
    // to the block of the client that owns the record.
    DS().events().afterScroll = [this](data::DataSet& ds) { clientServices_.follow(ds.recNo()); };
    exlrptMain.Title = " ";
    AutoFitColumn = true;
    SetCardDetail(false);
}

// The sort order is applied again at the end because its leading fields depend on the layout.
void TEXLComTrnReportDM::SetCardDetail(bool value) {
    cardDetail_ = value;
    exlrptMain.TemplSheet = value ? "ComTrnCardDetail" : "ComTrn";
    AutoFitColumnName = value ? "N" : "O";
    SetSortOrder(sortFields_);
}

void TEXLComTrnReportDM::SetSortOrder(const std::string& fields) {
    const std::string key = "ID;CARDGRAFNUM;SERVICE_NAME";
    // The leading fields keep the groups of the report together. Starting from no order, AMOUNT
    // becomes "ID;AMOUNT" in the plain layout and "ID;CARDGRAFNUM;SERVICE_NAME;AMOUNT" with card
    // detail. SetCardDetail passes sortFields_ itself as the argument, so an assignment here must
    // build the whole new text before it overwrites the old one.
    if (fields.empty() || core::sameText(fields, "DATEOF") ||
        (cardDetail_ && core::startsWithText(sortFields_, key)))
        sortFields_.clear();
    else if (cardDetail_)
        sortFields_ = key + ";" + fields;
    else
        sortFields_ = core::startsWithText(sortFields_, "ID;") ? fields : "ID;" + fields;
    DS().setIndexFieldNames(sortFields_);
}

void TEXLComTrnReportDM::ApplyOptions(const std::vector<std::string>& options) {
    TEXLBaseComReportDM::ApplyOptions(options);
    SetCardDetail(optionFlag(options, "CardDetail", GetTitle()));
}

void TEXLComTrnReportDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    // Every numbered variable gets an empty text first. EXLReportBeforeBuild fills only as many as
    // there are totals, and formatCell recognises an unused line of the breakdown by its empty
    // name.
    for (std::size_t n = 1; n <= ServiceTotals::kColumns; ++n) {
        SetDictValue("SERVICE_" + std::to_string(n), "");
        for (const char* prefix : kColumnFigures) SetDictValue(prefix + std::to_string(n), "");
    }
    SetDictValue("CaptionItog", "");
    SetDictValue("CAPTION_CLIENT", "");
    // The client's breakdown reads the fields by the dataset's name: the dictionary's variables
    // of the report's breakdown have the same names and are found first.
    exlrptMain.RegisterDataSet("ClientServices", &clientServices_.table());
    // Without the report's breakdown the summary is its total and the legend.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        // Rows 40 to 54 of the template hold the report's breakdown, so a summary that starts at
        // row 55 leaves them out. The card detail template is one column narrower, hence U instead
        // of V.
        if (!TotalByServices) SetBandRange("Summary", cardDetail_ ? "A55:U66" : "A55:V66");
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet& report, const std::string& value) {
        formatCell(band, rowInTemplate, rowInReport, columnInReport, report, value);
    };
    // Only the flag column and the service name's column are formatted.
    exlrptMain.OnFormatCellWanted = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                           int, int columnInReport) {
        // formatCell does its work in just these two columns. A rule there for another column
        // would not be reached unless that column is let through here.
        return columnInReport == 1 || columnInReport == serviceNameColumn();
    };
    // The handler keeps to the report sheet, the number formats and the page breaks it collects.
    exlrptMain.FormatCellWhileWriting = true;
}

void TEXLComTrnReportDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x3E1A, 0);
}

void TEXLComTrnReportDM::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfDiscountAsOperationPart);
    LegendFlags.include(reportengine::TLegendFlag::lfPOSOfEmitent);
    if (OnlineTrnType == 0) LegendFlags.include(reportengine::TLegendFlag::lfOnlineNotConfirmed);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

// The result changes with cardDetail_, so the layout must not be switched between preparing the
// query and reading its cursor.
db::Component* TEXLComTrnReportDM::GetWorkQuery() {
    return cardDetail_ ? &ospGetClientCardTrn_ : &ospGetClientTrn_;
}

void TEXLComTrnReportDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc* proc = GetspProc();
    auto set = [proc](const char* name, std::int64_t value) {
        proc->param(name).value = core::Variant(value);
    };
    set("P_SEPARATE_ZQK_TRN", UseGoodsTrn ? 1 : 0);
    set("P_SEPARATE_FIX_PRICE", SeparateFixPrice);
    set("P_CURRENT_CL_CARD", CurrentClientCard ? 1 : 0);
    set("P_PRICE_TERM", PriceTerm ? 1 : 0);
    set("P_CREATE_BY_GENERATOR", CreateByGenerator ? 1 : 0);
    set("P_ONLINE_TRN_TYPE", OnlineTrnType);
}

void TEXLComTrnReportDM::LoadServiceColumns(core::TDBItem* item) {
    columns_.load(ospGetClientService_, item->key().at(0).toDouble(), ClientKind, DT1(), DT2(),
                  CurrentClientCard ? 1 : 0, UseGoodsTrn ? 1 : 0, kServicingOthersId);
}

data::DataSet* TEXLComTrnReportDM::BulkLoadedDataSet() {
    return &DS();
}

void TEXLComTrnReportDM::BeforeCountData() {
    TEXLBaseComReportDM::BeforeCountData();
    // The entries are kept by client id, so those of an earlier run would otherwise lend their
    // captions and columns to the same clients in this one.
    clientColumns_.clear();
}

// Runs once for each client. The service columns are loaded first because every row asks columns_
// for its service's place. A client without rows still gets an entry in clientColumns_, with empty
// captions and no services.
void TEXLComTrnReportDM::AfterQuery(core::TDBItem* item) {
    LoadServiceColumns(item);
    const db::RowSet& rows = cursor();
    // The cursor's columns looked up once, not for every row: the rows are many.
    enum Column {
        DATEOF,
        CARDGRAFNUM,
        POS_FULL_NAME,
        TERMINAL,
        POS_ADDRESS,
        SERVICE_NAME,
        OPERATION,
        AMOUNT,
        BEFORE_PRICE,
        BEFORE_SUMPRICE,
        AFTER_PRICE,
        AFTER_DISCOUNT,
        AFTER_SUMPRICE,
        CURRENCY_NAME,
        ID_SERVICE,
        CARD_OWNER,
        SEL,
        POS_PRICE_IN_CURRENCY,
        POS_SUM_IN_CURRENCY,
        POS_CURRENCY,
        kColumns
    };
    // The names stand in the order of the enum above, since one index serves both. A column
    // inserted in one list only would shift every later value.
    static const char* const kNames[kColumns] = {"DATEOF",
                                                 "CARDGRAFNUM",
                                                 "POS_FULL_NAME",
                                                 "TERMINAL",
                                                 "POS_ADDRESS",
                                                 "SERVICE_NAME",
                                                 "OPERATION",
                                                 "AMOUNT",
                                                 "BEFORE_PRICE",
                                                 "BEFORE_SUMPRICE",
                                                 "AFTER_PRICE",
                                                 "AFTER_DISCOUNT",
                                                 "AFTER_SUMPRICE",
                                                 "CURRENCY_NAME",
                                                 "ID_SERVICE",
                                                 "CARD_OWNER",
                                                 "SEL",
                                                 "POS_PRICE_IN_CURRENCY",
                                                 "POS_SUM_IN_CURRENCY",
                                                 "POS_CURRENCY"};
    std::array<int, kColumns> at{};
    // Only CARDGRAFNUM may be missing from a cursor with rows. Its index is then -1, and the value
    // lambda below gives an empty text for it. With an empty cursor nothing is checked, as no row
    // will be read.
    for (int c = 0; c < kColumns; ++c) {
        at[std::size_t(c)] = rows.columnIndex(kNames[c]);
        // A column the cursor must have (RowSet::value's error) unless the report does without.
        if (at[std::size_t(c)] < 0 && c != CARDGRAFNUM && !rows.empty())
            (void)rows.value(0, kNames[c]);
    }
    const core::Variant empty("");
    const core::TDBItem::Key& k = item->key();
    constexpr std::size_t kCount = ServiceColumns::kCount;
    // One record's values in the fields' order, assigned in place row after row: a text takes
    // the room of the one before it, so no value is made and freed per row. The service's
    // column changes only when the service changes.
    constexpr std::size_t kHead = 16, kFigureCount = std::size(kColumnFigures), kTail = 7;
    std::vector<core::Variant> values(kHead + kTail, empty);
    values[0] = k.at(0);
    values[1] = k.at(1);
    const std::string others = textbank::text(textbank::rrstrOthers);
    const core::Variant holder(std::string("Держатель: "));
    // The reference goes straight into the member, so what the loop stores here is what
    // collectClientServices finds later under the same id.
    ClientColumns& client = clientColumns_[k.at(0).toDouble()];
    std::array<std::string, kCount>& captions = client.captions;
    ServiceTotal total{{}, {}, std::vector<double>(kFigureCount)};
    core::Variant service;
    std::string serviceId, serviceName;
    std::size_t column = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const db::Row& row = rows.row(r);
        auto value = [&](Column c) -> const core::Variant& {
            const int i = at[std::size_t(c)];
            return i < 0 ? empty : row[std::size_t(i)];
        };
        // The first row is always looked up: its ID_SERVICE could be null and so equal to the
        // fresh service variable, which would leave serviceId and column at their starting values.
        if (r == 0 || !(value(ID_SERVICE) == service)) {
            service = value(ID_SERVICE);
            serviceId = service.toString();
            column = columns_.columnOf(serviceId);
            const auto known = [&](const auto& s) { return s.first == serviceId; };
            // The same service can come back after another one when the rows are not grouped by
            // service, so it is added only if its id is not yet in the list.
            if (std::none_of(client.services.begin(), client.services.end(), known))
                client.services.emplace_back(serviceId, column);
        }
        serviceName = value(SERVICE_NAME).toString();
        // The last column gathers the services without a column of their own. If kCount were 15,
        // columns 0 to 13 would take the service's name and column 14 the text for the others.
        const std::string& caption = column + 1 < kCount ? serviceName : others;
        if (!caption.empty() && captions[column] != caption) captions[column] = caption;
        // The first name that is not empty for service 1 is kept. formatCell compares it with the
        // names in the breakdowns, where no service id is at hand, to pick the format of the
        // quantity.
        if (serviceId == "1" && baseItemName_.empty()) baseItemName_ = serviceName;

        // Places 0 and 1 keep the client's key for all rows. The fourteen columns go to 2 to 15,
        // the owner to 16, the service id to 17, the holder label to 18 and the last four columns
        // to 19 to 22, which makes the 23 fields of the record.
        std::size_t i = 2;
        for (Column c : {DATEOF, CARDGRAFNUM, POS_FULL_NAME, TERMINAL, POS_ADDRESS, SERVICE_NAME,
                         OPERATION, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, AFTER_PRICE,
                         AFTER_DISCOUNT, AFTER_SUMPRICE, CURRENCY_NAME})
            values[i++] = value(c);
        const core::Variant& owner = value(CARD_OWNER);
        values[i++] = owner;
        values[i++] = serviceId;
        // A blank owner gets an empty text, so that the label does not stand alone in the sheet.
        values[i++] = core::trim(owner.toString()).empty() ? empty : holder;
        for (Column c : {SEL, POS_PRICE_IN_CURRENCY, POS_SUM_IN_CURRENCY, POS_CURRENCY})
            values[i++] = value(c);
        DS().loadRecord(values);
        if (TotalByServices) {
            total.id = serviceId;
            total.name = serviceName;
            // The sums must keep the order of kColumnFigures, because EXLReportBeforeBuild pairs
            // the two by index.
            total.sums = {numberOf(value(AMOUNT)), numberOf(value(BEFORE_SUMPRICE)),
                          numberOf(value(AFTER_DISCOUNT)), numberOf(value(AFTER_SUMPRICE))};
            totals_.add(total);
        }
    }
}

void TEXLComTrnReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    if (cardDetail_) {
        // The addresses are cells of the chosen template. The quantity stands in O here and in P
        // in the other layout, the same columns 15 and 16 that formatCell uses.
        SetNumberFormat("O15;O17;O23:O37;O40:O54", {}, 1);
        SetNumberFormat("P15:T15;Q17;Q19;Q21;Q23:Q37;Q40:Q54;S17:T17;S19:T19;S21:T21",
                        "S23:T37;S40:T54;Q55;S55:T55", 3);
        SetNumberFormat("P15;R15", {}, 2);
    } else {
        SetNumberFormat("P15;P23:P37;P40:P54", {}, 1);
        SetNumberFormat("R15:U15;R23:R37;T23:U37;R40:R54;T40:U54;R56;T56:U56", {}, 3);
        SetNumberFormat("Q15", {}, 2);
    }
    sender.CloseTemplateUnsaved = true;
    // The kinds are remembered by the band's address, which may belong to another band in a new
    // build.
    bandKinds_.clear();
    // Fetched once for the whole build, since formatCell needs one of the two for nearly every
    // row.
    amountFormat_ = GetAmountFormat();
    costFormat_ = GetCostFormat();
    // This empties row 11, column 6 of the template itself, so it has to happen before the build
    // copies the template's rows.
    if (!CardHeaderHolder && cardDetail_)
        sender.TemplateSheet()->clearContents(sheet::Range::cell(11, 6));
    if (TotalByServices) {
        // The fold comes before the numbering, because each total takes its number from its place
        // in rows(): the first one fills SERVICE_1 and the figures ending in 1.
        totals_.fold(kServicingOthersId, textbank::text(textbank::rrstrOthers));
        SetDictValue("CaptionItog", textbank::text(textbank::rrstrTotalOfService) + ":");
        const core::FormatSettings& fs = sender.Locale();
        std::size_t i = 0;
        for (const ServiceTotal& t : totals_.rows()) {
            const std::string n = std::to_string(++i);
            SetDictValue("SERVICE_" + n, t.name);
            for (std::size_t f = 0; f < t.sums.size(); ++f)
                SetDictValue(kColumnFigures[f] + n, signedText(t.sums[f], fs));
        }
    }
    if (ClientTotalServices)
        SetDictValue("CAPTION_CLIENT", textbank::text(textbank::rrstrTotalIncServices) + ":");
    SetDictValue("SummaryDataInfo5", textbank::text(textbank::rrstr_smb_POS));
    collectClientServices(sender.Locale());
}

// Walks the records once and closes a block whenever the client's id changes. If client 7 has
// records 1 to 3 and client 9 has records 4 and 5, add is called with first 1 and then 4. The
// records of a client therefore have to stand together in the current sort order.
void TEXLComTrnReportDM::collectClientServices(const core::FormatSettings& fs) {
    clientServices_.begin();
    data::DataSet& ds = DS();
    if (!ds.active()) {
        clientServices_.end();
        return;
    }
    constexpr std::size_t kCount = ClientServices::kCount, kFigures = ClientServices::kFigures;
    const data::Field& idField = ds.fieldByName("ID");
    const data::Field& serviceField = ds.fieldByName("ID_SERVICE");
    const data::Field* figureFields[kFigures] = {
        &ds.fieldByName("AMOUNT"), &ds.fieldByName("BEFORE_SUMPRICE"),
        &ds.fieldByName("AFTER_DISCOUNT"), &ds.fieldByName("AFTER_SUMPRICE")};
    // Summed as the engine sums a footer's totals: in long double, row after row in the order
    // the report walks them, so that each text is the one the engine's total would have.
    ClientServices::Columns columns;
    const ClientColumns* client = nullptr;
    int first = 0;
    // Hands over the finished client and resets the sums for the next. A client that AfterQuery
    // did not note has no captions, only empty texts.
    const auto finish = [&] {
        for (std::size_t n = 0; n < kCount; ++n)
            columns[n].caption = client ? client->captions[n] : std::string();
        clientServices_.add(first, columns, fs);
        columns = {};
    };
    double clientId = 0;
    bool started = false;
    std::string service;
    bool serviceKnown = false;
    std::size_t column = kCount - 1;
    for (ds.first(); !ds.eof(); ds.next()) {
        const double id = idField.asFloat();
        // The started flag is needed because clientId begins at 0, and a first client with the id
        // 0 would otherwise open no block.
        if (!started || id != clientId) {
            if (started) finish();
            started = true;
            first = ds.recNo();
            clientId = id;
            const auto found = clientColumns_.find(id);
            client = found == clientColumns_.end() ? nullptr : &found->second;
            // The next client may begin with the same service that ended the last one, but its
            // column has to come from its own list.
            serviceKnown = false;
        }
        const std::string serviceId = serviceField.asString();
        if (!serviceKnown || serviceId != service) {
            service = serviceId;
            serviceKnown = true;
            // A service that is not in the client's list falls into the last column, so its
            // amounts still count in the breakdown.
            column = kCount - 1;
            if (client)
                for (const auto& [known, at] : client->services)
                    if (known == serviceId) column = at;
        }
        for (std::size_t f = 0; f < kFigures; ++f)
            columns[column].sums[f] += figureFields[f]->asFloat();
    }
    // No change of id follows the last client, so its block is closed here. Without any records
    // there is nothing to add.
    if (started) finish();
    clientServices_.end();
}

void TEXLComTrnReportDM::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                    int rowInReport, int columnInReport, sheet::Worksheet& report,
                                    const std::string& value) {
    // Called for the flag column (1) and the service name's column only, on every row: the
    // band's kind is found once, and the quantity's cell gets its format straight away.
    const int nameCol = serviceNameColumn();
    // These template rows hold the client's breakdown. When it is switched off, the branch for
    // column 1 hides all of them; when it is on, the name column's branch hides only those without
    // a service name.
    const bool clientLine = rowInTemplate >= 22 && rowInTemplate <= 38;
    const auto setQuantityFormat = [&](bool money) {
        report.setNumberFormat(sheet::Range::cell(rowInReport, cardDetail_ ? 15 : 16),
                               money ? costFormat_ : amountFormat_);
    };
    if (columnInReport == 1) {
        // On these bands the flag column carries the mark for the format: "1" gives the cost
        // format, anything else the amount format. The footers of the client and the summary go by
        // the service's name instead, further down.
        const BandKind kind = kindOf(band);
        if (kind == BandKind::Row || kind == BandKind::ServiceFooter)
            setQuantityFormat(core::trim(value) == "1");
        if (clientLine && !ClientTotalServices) report.setRowHeight(rowInReport, 0);
        // One row per client is noted here, and EXLReportAfterBuild turns the list into page
        // breaks.
        if (ClientNewPage && rowInTemplate == 37) pageBreakRows_.push_back(rowInReport);
    }
    if (columnInReport != nameCol) return;
    if (clientLine && ClientTotalServices && value.empty()) report.setRowHeight(rowInReport, 0);
    // With 4 totals, the lines from the fifth on have an empty SERVICE_ text and get the height 0.
    if (TotalByServices && rowInTemplate >= 40 && rowInTemplate <= 54 && value.empty())
        report.setRowHeight(rowInReport, 0);
    const BandKind kind = kindOf(band);
    // The check for an empty value matters because baseItemName_ is itself empty when service 1
    // did not occur, and the two would then be equal.
    if (kind == BandKind::ClientFooter || kind == BandKind::Summary)
        setQuantityFormat(!value.empty() && value == baseItemName_);
}

// Looks a band up by address and works out its name only the first time. A short list is enough
// because a report has few bands and many rows. The footer of group 1 belongs to the client and
// that of group 3 to the service.
TEXLComTrnReportDM::BandKind TEXLComTrnReportDM::kindOf(reportengine::TEXLReportBand& band) {
    for (const auto& [known, kind] : bandKinds_)
        if (known == &band) return kind;
    const std::string name = band.GetDisplayName();
    const BandKind kind = name == "MasterData"            ? BandKind::Row
                          : name == GetGroupFooterName(3) ? BandKind::ServiceFooter
                          : name == GetGroupFooterName(1) ? BandKind::ClientFooter
                          : name == "Summary"             ? BandKind::Summary
                                                          : BandKind::Other;
    bandKinds_.emplace_back(&band, kind);
    return kind;
}

void TEXLComTrnReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                             sheet::Worksheet& report, int rowCount, int colCount) {
    // Column A held the marks that formatCell read, so it is emptied only after the build.
    clearColumn(report, "A");
    if (!ShowPosAddress) setColumnWidth(sender, cardDetail_ ? "H" : "I", 0);
    if (!ShowCardHolder && !cardDetail_) setColumnWidth(sender, "F", 0);
    if (!ShowCurrency) setColumnWidth(sender, cardDetail_ ? "I" : "J", 0);
    if (!ShowPosCurrency) {
        // Without card detail the sheet has one column more near its left edge, so each position
        // here and above lies one further to the right.
        const int first = cardDetail_ ? 10 : 11;  // J:L or K:M
        for (int c = first; c < first + 3; ++c) setColumnWidth(sender, ColumnName(c), 0);
    }
    if (ClientNewPage)
        for (std::size_t i = 0; i + 1 < pageBreakRows_.size(); ++i)
            report.addRowBreak(pageBreakRows_[i] + 1);
    // The deletion moves all columns behind it one to the left, so it has to follow the width
    // changes above, which use the template's positions.
    if (!cardDetail_ && !ShowCardGraphNum) report.deleteColumns(5);
    clientServices_.release();
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
