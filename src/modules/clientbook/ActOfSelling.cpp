/*
 * Builds acts of sale, one per client, with the sales lines, the client's balances and a block of
 * totals by service. For each client PrepareQuery reads the requisites and balances into members,
 * and AfterQuery copies them into every line and sums the services in services_.
 * EXLReportBeforeBuild sizes the template by the longest of those lists, the cell handler notes
 * where each act's totals and last row land, and EXLReportAfterBuild fills in the totals and sets
 * the page breaks. The second class reuses this path with another Layout, another balance service
 * and other discount rows.
 */
#include "ActOfSelling.h"

#include "ClientbookTexts.h"

#include "reportengine/EXLOperation.h"
#include "reportengine/TEXLReportBand.h"

#include "widgets/ControlFunctions.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cstdio>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// Row 31's template: the act's line of totals by service (made as many lines as the act with
// most services needs), its last row, the discount's VAT line and the discount line with its
// wording when that VAT is shown.
constexpr int kDiscountVatRow = 33;
constexpr int kDiscountRow = 34;
constexpr int kDiscountWithVatRow = 35;

// Row 59's template: the discount's line, its VAT line and its wording with that VAT.
constexpr int kDiscount2Row = 40;
constexpr int kDiscountVat2Row = 43;
constexpr int kDiscountWithVat2Row = 44;

// Copies columns B to E of one template row over another row, starting at column 2, so the wording
// keeps its columns.
void takeWording(sheet::Worksheet& templ, int from, int to) {
    templ.copyRange(sheet::Range::parse("B" + std::to_string(from) + ":E" + std::to_string(from)),
                    templ, to, 2);
}

// The places of the act's line fields, in the order the constructor adds them.
enum LineField : std::size_t {
    // AfterQuery fills a line by these places, and loadRecord takes it by position. A field added,
    // moved or removed in the constructor needs the same change here, or the values after it land
    // in the wrong fields.
    kClientId,
    kClientName,
    kClientInn,
    kClientAddress,
    kClientPhone,
    kClientDescBank,
    kPosEmitent,
    kPosId,
    kDateOf,
    kCard,
    kServiceId,
    kServiceName,
    kAmount,
    kAfterPrice,
    kAfterSumprice,
    kVat,
    kVatAmount,
    kAmountOnBegin,
    kAmountOnEnd,
    kAccountTurnover,
    kDiscount,
    kAfterSumpriceWithoutVat,
    kAmountVatWithoutVat,
    kInn,
    kCardHolder,
    kDiscountVat,
    kPosFullName,
    kOdometr,
    kPosPrice,
    kClientCountry,
    kClientCity,
    kLineFieldCount
};

// Sets `into` to the value as text (null is ""), reusing the text `into` holds.
void setText(V& into, const V& value) {
    // Either way `into` ends up holding a std::string, which AfterQuery relies on when it
    // dereferences the service name.
    if (value.get<std::string>())
        into = value;
    else
        into = V(value.toString());
}

}  // namespace

// Gives the layout of row 31's act. It names two sheets, and PrepareReport picks one by FIsRound.
TdmCertificateActOfSelling::TdmCertificateActOfSelling(QObject* owner, db::Session* session,
                                                       std::string schema, data::DataSet* list,
                                                       std::string moduleFolder)
    : TdmCertificateActOfSelling(
          owner, session, std::move(schema), list, std::move(moduleFolder),
          {"CertificateActOfSelling", "CertificateActOfSellingFloat", 30, 39, 25, false, true,
           "G24;G25;D30", "H24", "F24;J24:N27;K18:K19;K32:K34;E30:G30"}) {}

// Shared by both acts: what differs between their templates, such as sheets, rows and cell
// formats, comes in through the layout, while the procedures and line fields are the same.
TdmCertificateActOfSelling::TdmCertificateActOfSelling(QObject* owner, db::Session* session,
                                                       std::string schema, data::DataSet* list,
                                                       std::string moduleFolder,
                                                       const Layout& layout)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       layout.sheet, "BALANCEPACK.CERTIFICATE_ACT_OF_SELLING"),
      layout_(layout),
      stprocInfOfClient_(session, &Components(), "stprocInfOfClient"),
      stprocMainService_(session, &Components(), "stprocMainService"),
      stprocGetConfig_(session, &Components(), "stprocGetConfig"),
      stprocBalanceOfClient_(session, &Components(), "stprocBalanceOfClient") {
    setObjectName("TdmCertificateActOfSelling");
    stprocInfOfClient_.setProcName("XXX.PARAM_PACK.INF_OF_CLIENT");
    stprocMainService_.setProcName("XXX.PARAM_PACK.MAIN_SERVICE");
    stprocGetConfig_.setProcName("XXX.PARAM_PACK.INF_EMITENT");
    stprocBalanceOfClient_.setProcName("XXX.BALANCEPACK.BALANCE_OF_CLIENT");
    addFields({{"CLIENT_ID", F::Float},
               {"CLIENT_NAME", F::String, 255},
               {"CLIENT_INN", F::String, 255},
               {"CLIENT_ADDRESS", F::String, 255},
               {"CLIENT_PHONE", F::String, 255},
               {"CLIENT_DESC_BANK", F::String, 255},
               {"POS_EMITENT", F::String, 255},
               {"POS_ID", F::String, 255},
               {"DATE_OF", F::DateTime},
               {"CARD", F::String, 20},
               {"SERVICE_ID", F::Float},
               {"SERVICE_NAME", F::String, 255},
               {"AMOUNT", F::Float},
               {"AFTER_PRICE", F::Float},
               {"AFTER_SUMPRICE", F::Float},
               {"VAT", F::Float},
               {"VAT_AMOUNT", F::Float},
               {"AMOUNT_ON_BEGIN", F::Float},
               {"AMOUNT_ON_END", F::Float},
               {"ACCOUNT_TURNOVER", F::Float},
               {"DISCOUNT", F::Float},
               {"AFTER_SUMPRICE_WITHOUT_VAT", F::Float},
               {"AMOUNT_VAT_WITHOUT_VAT", F::Float},
               {"INN", F::String, 10},
               {"CARD_HOLDER", F::String, 40},
               {"DISCOUNT_VAT", F::Float},
               {"POS_FULL_NAME", F::String, 255},
               {"ODOMETR", F::Float},
               {"POS_PRICE", F::Float},
               {"CLIENT_COUNTRY", F::String, 100},
               {"CLIENT_CITY", F::String, 100}});
    // The act's "INN" caption and the line's INN field share a name: the lines' is "DS.INN".
    DS().setName("DS");
    exlrptMain.RegisterDataSet("DS", &DS());
}

TdmCertificateActOfSelling::~TdmCertificateActOfSelling() = default;

void TdmCertificateActOfSelling::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet&, const std::string& value) {
        // Each act ends on the template's row 39 (below its lines of totals by service): the
        // next one starts a page.
        if (column == 1 && rowInTemplate == layout_.actLastRow + serviceLines_ - 1)
            FBreakRows.push_back(rowInReport);
        // The act's client in column A of its first line of totals by service.
        if (column == 1 && rowInTemplate == layout_.serviceLine && !value.empty())
            FPlaceRows.push_back({rowInReport, std::int64_t(std::stod(value))});
        // The line's service in column A: money gives the quantity the cost format.
        const reportengine::TEXLReportBandType type = band.BandType();
        // This footer row lies above the service line in both layouts, so inserted service rows do
        // not shift it and it needs no correction.
        const bool serviceFooter = type == reportengine::TEXLReportBandType::GroupFooter &&
                                   rowInTemplate == layout_.unitFooterRow;
        if (column == 1 && (type == reportengine::TEXLReportBandType::MasterData || serviceFooter))
            SetNumberFormat("G" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
    };
    // The handler looks at column A alone.
    exlrptMain.OnFormatCellWanted = [](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                       int, int column) { return column == 1; };
    // The handler sets number formats and notes rows that only the build's end reads: it may run
    // as rows are written.
    exlrptMain.FormatCellWhileWriting = true;
}

void TdmCertificateActOfSelling::InitResFields() {
    TEXLAmountReport::InitResFields();
    // Adds to the groups that the base class has just set.
    SetResGroups(ResGroups() | 0x7E8Au, 0);
}

void TdmCertificateActOfSelling::PrepareReport() {
    // AfterQuery adds to these totals, so they are emptied before the base class runs; a second
    // run would otherwise count the sales twice.
    services_.clear();
    // Chosen anew for each run, as FIsRound may have changed since the last one.
    exlrptMain.TemplSheet = FIsRound == 1 ? layout_.sheet : layout_.floatSheet;
    TEXLAmountReport::PrepareReport();
}

// An amount the act states: in whole roubles where the act is rounded, else to the kopeck its
// #,##0.00 cells show, so that a reader who adds them up finds the act's totals.
double TdmCertificateActOfSelling::rounded(double value) const {
    // Halves go away from zero in whole roubles: 1234.5 becomes 1235 and -1234.5 becomes -1235.
    return FIsRound == 1 ? core::RoundAwayFromZero(value) : core::roundMoney(value);
}

// Used for the act's INN caption and for the INN field of the lines, so that the two agree.
std::string TdmCertificateActOfSelling::taxNumberCaption() const {
    return textbank::text(FShowINN == 1 ? texts::rrstrVATNumber : texts::rrstrUVATNumber);
}

void TdmCertificateActOfSelling::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_ONLYCURRENTCLIENTCARDS").value = V(double(FOnlyCurrentClientCards));
    proc_.param("IS_ROUND").value = V(double(FIsRound));
    proc_.param("P_CALC_DISC_DIFF_TARIF").value = V(double(FCalcDiscDiffTarif));
    const V client(double(idOf(item).toInt64()));
    // Read back after the base class has prepared the query, so that the requisites and balances
    // are asked for with the same value as the sales.
    const V who = proc_.param("PWHO").value;
    // The procedure is prepared once and then run again for each client with new values.
    if (!stprocInfOfClient_.isPrepared()) stprocInfOfClient_.prepare();
    stprocInfOfClient_.setValues({client, who, V(std::int64_t(0)), V(std::int64_t(FShowMFO))});
    stprocInfOfClient_.execute();
    const db::RowSet& requisites = stprocInfOfClient_.cursor();
    // Kept in members until AfterQuery puts them into the lines. The same procedure runs again for
    // the next client, and for the issuer's firm in EXLReportBeforeBuild.
    phone_ = firstRowText(requisites, "CLIENT_PHONE");
    bank_ = firstRowText(requisites, "CLIENT_DESC_BANK");
    country_ = firstRowText(requisites, "COUNTRY");
    city_ = firstRowText(requisites, "CITY");
    readBalances(client, who);
}

// Tells readBalances which service's balances to ask for: service 1 here, while the second act
// overrides this.
core::Variant TdmCertificateActOfSelling::balanceService() {
    return V(1.0);
}

void TdmCertificateActOfSelling::readBalances(const V& client, const V& who) {
    // The client's money: its account and cards together over the period.
    onBegin_ = numberOrZero(clientMoneyOver(stprocBalanceOfClient_, client, who, DT1(), DT2(),
                                            "P_AMOUNT_ON_BEGIN", balanceService()));
    onEnd_ = numberOrZero(stprocBalanceOfClient_.param("P_AMOUNT_ON_END").value);
    // What was written on less what was written off: 500 on and 620 off give -120.
    turnover_ = numberOrZero(stprocBalanceOfClient_.param("P_AMOUNT_WRITTEN_ON").value) -
                numberOrZero(stprocBalanceOfClient_.param("P_AMOUNT_WRITTEN_OFF").value);
}

// Names DS as the dataset that AfterQuery fills through loadRecord.
data::DataSet* TdmCertificateActOfSelling::BulkLoadedDataSet() {
    return &DS();
}

void TdmCertificateActOfSelling::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    // The members keep the unrounded balances; rounding is applied only to what goes into the
    // lines.
    const double onBegin = rounded(onBegin_), onEnd = rounded(onEnd_),
                 turnover = rounded(turnover_);
    const std::int64_t clientId = idOf(item).toInt64();
    // The client's values are set once; each line sets its own over the previous line's. The
    // line's texts start empty, not null, as an act without sales shows them.
    std::vector<V> line(kLineFieldCount);
    for (const LineField text :
         {kPosEmitent, kPosId, kCard, kServiceName, kCardHolder, kPosFullName})
        line[text] = V("");
    line[kClientId] = V(double(clientId));
    line[kClientName] = captionOf(item);
    line[kClientInn] = V(item->key().at(3).toString());
    line[kClientAddress] = V(item->key().at(4).toString());
    line[kClientPhone] = V(phone_);
    line[kClientDescBank] = V(bank_);
    line[kAmountOnBegin] = V(onBegin);
    line[kAmountOnEnd] = V(onEnd);
    line[kAccountTurnover] = V(turnover);
    line[kInn] = V(taxNumberCaption());
    line[kClientCountry] = V(country_);
    line[kClientCity] = V(city_);
    // A client without sales gets either one line with its own details and balances or no act. The
    // return comes before services_ gets an entry, so writeServices finds no totals for this
    // client and hides its service lines.
    if (rows.empty()) {
        if (FShowClientsWithoutTrn) DS().loadRecord(line);
        return;
    }
    const std::string holderCaption =
        ", " + core::lowerCase(textbank::text(textbank::rrstrHolder)) + ": ";
    std::vector<ServiceTotal>& totals = services_[clientId];
    auto column = [&rows](const char* name) { return std::size_t(rows.columnIndex(name)); };
    // The columns are looked up once so that the loop can read each row by index.
    // FUseBuxServiceName decides which of the two name columns is printed.
    const std::size_t cVat = column("AMOUNT_VALT_SAVED"), cFree = column("AMOUNT_VAT_WITHOUT_VAT"),
                      cDiscountVat = column("DISCOUNT_VAT"), cSum = column("AFTER_SUMPRICE"),
                      cDiscount = column("DISCOUNT"), cService = column("SERVICE_ID"),
                      cName = column(FUseBuxServiceName == 0 ? "SERVICE_NAME" : "SNAME"),
                      cAmount = column("AMOUNT"), cHolder = column("CARD_HOLDER"),
                      cUnit = column("SERVICE_UNIT"), cEmitent = column("POS_EMITENT"),
                      cPos = column("POS_ID"), cDate = column("DATE_OF"),
                      cCard = column("CARD_GR_NUMBER"), cPrice = column("AFTER_PRICE"),
                      cRate = column("VAT"), cFull = column("POS_FULL_NAME"),
                      cOdometer = column("ODOMETR"), cPosPrice = column("POS_PRICE");
    for (const db::Row& row : rows.rows()) {
        const double sumAsIs = numberOrZero(row[cSum]), discountAsIs = numberOrZero(row[cDiscount]),
                     rate = numberOrZero(row[cRate]);
        // The VAT a sum contains at the line's rate.
        auto vatIn = [rate](double value) { return value * rate / (rate + 100); };
        // The layout decides whether VAT is worked out from the rate or taken from the result: at
        // a rate of 20, a sum of 120 contains 120 * 20 / 120 = 20.
        const double vatAsIs = layout_.vatFromRate ? vatIn(sumAsIs) : numberOrZero(row[cVat]);
        // `free` is the VAT as it would be without the discount. At a rate of 20, a sum of 120
        // after a discount of 12 gives 132 * 20 / 120 = 22. Each figure is rounded once, from
        // unrounded values.
        const double vat = rounded(vatAsIs), sum = rounded(sumAsIs),
                     free = rounded(layout_.vatFromRate ? vatIn(sumAsIs + discountAsIs)
                                                        : numberOrZero(row[cFree])),
                     discount = rounded(discountAsIs),
                     discountVat =
                         !FShowDiscountVat
                             ? 0.0
                             : rounded(layout_.vatFromRate ? vatIn(discountAsIs)
                                                           : numberOrZero(row[cDiscountVat]));
        const double amount = numberOrZero(row[cAmount]);
        setText(line[kPosEmitent], row[cEmitent]);
        setText(line[kPosId], row[cPos]);
        line[kDateOf] = row[cDate];
        setText(line[kCard], row[cCard]);
        line[kServiceId] = row[cService];
        setText(line[kServiceName], row[cName]);
        line[kAmount] = V(amount);
        line[kAfterPrice] = row[cPrice];
        line[kAfterSumprice] = V(sum);
        line[kVat] = row[cRate];
        line[kVatAmount] = V(vat);
        line[kDiscount] = V(discount);
        // Rounded from the exact difference, not taken from the two rounded figures. In whole
        // roubles a sum of 100.4 with VAT of 16.7 gives 83.7 and so 84, while the rounded figures
        // would give 100 - 17 = 83.
        line[kAfterSumpriceWithoutVat] = V(rounded(sumAsIs - vatAsIs));
        line[kAmountVatWithoutVat] = V(free);
        // When holders are not shown, the field keeps the empty text it was given before the loop.
        if (FShowCardHolder) line[kCardHolder] = V(holderCaption + row[cHolder].toString());
        line[kDiscountVat] = V(discountVat);
        setText(line[kPosFullName], row[cFull]);
        line[kOdometr] = row[cOdometer];
        line[kPosPrice] = row[cPosPrice];
        DS().loadRecord(line);
        const V& service = row[cService];
        ServiceTotal* total = nullptr;
        // The search goes through a vector, not a map, so the services keep the order in which the
        // client's rows first name them. writeServices prints them in that order.
        for (ServiceTotal& t : totals)
            if (numberOrZero(t.serviceId) == numberOrZero(service)) total = &t;
        if (!total) {
            // The name can be dereferenced because setText has just left text in that place.
            totals.push_back(
                {service, *line[kServiceName].get<std::string>(), row[cUnit].toString()});
            total = &totals.back();
        }
        // The money totals add up the rounded figures of the lines, so they match what is printed:
        // two sums of 10.4 in whole roubles give 10 + 10 = 20, not 21. The quantity is added
        // unrounded.
        total->amount += amount;
        total->vat += vat;
        total->sum += sum;
        total->discount += discount;
    }
}

void TdmCertificateActOfSelling::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // Both lists are filled by the cell handler during the build, so they must be empty before it
    // starts.
    FBreakRows.clear();
    FPlaceRows.clear();
    SetNumberFormat(layout_.amountFormats, {}, 1);
    SetNumberFormat(layout_.currencyFormats, {}, 2);
    SetNumberFormat(layout_.costFormats, {}, 3);
    if (!stprocMainService_.isPrepared()) stprocMainService_.prepare();
    stprocMainService_.execute();
    SetDictValue("currency_name", firstRowText(stprocMainService_.cursor(), "SNAME"));
    const core::DateTime end = DT2();
    const std::string shortYear = textbank::text(texts::rstr_ShortYear);
    // Writes the end of the period in words, with the month in the genitive or in its plain form
    // as the layout asks: «5» марта or «5» март. Months count from 1 and the name arrays from 0.
    SetDictValue(
        "report_date",
        "«" + std::to_string(end.day()) + "» " +
            (layout_.genitiveMonth
                 ? core::FormatSettings::ruRU().genitiveMonthNames
                 : core::FormatSettings::ruRU().longMonthNames)[std::size_t(end.month() - 1)] +
            " " + std::to_string(end.year()) + " " + shortYear);
    if (!stprocGetConfig_.isPrepared()) stprocGetConfig_.prepare();
    stprocGetConfig_.execute();
    const db::RowSet emitent = stprocGetConfig_.cursor();
    SetDictValue("accountant_general", firstRowText(emitent, "MAINBUH"));
    const std::string city = core::trim(firstRowText(emitent, "CITY"));
    // This year comes from the database's current date, whereas "year" and "month" below come from
    // the end of the period. Without a city the year stands alone, with no comma before it.
    const std::string year =
        std::to_string(widgets::GetDBCurrDate(*Session()).year()) + " " + shortYear;
    SetDictValue("emitent_city", city.empty() ? year : city + ", " + year);
    SetDictValue("year", std::to_string(end.year()));
    // Room for two digits and the closing zero: March gives "03".
    char month[3];
    std::snprintf(month, sizeof month, "%02d", end.month());
    SetDictValue("month", month);
    // These stay empty when the configuration has no row or names no firm. They are set in the
    // dictionary all the same, so its four entries do not depend on the firm being there.
    std::string settlement, bank, inn, address;
    const V firm = emitent.empty() ? V() : emitent.value(0, "ID_FIRMY");
    if (numberOrZero(firm) != 0) {
        if (!stprocInfOfClient_.isPrepared()) stprocInfOfClient_.prepare();
        // The same procedure that serves the clients is run here for the issuer's own firm. The
        // clients' phone, bank, country and city were copied out earlier, so nothing of theirs is
        // lost.
        stprocInfOfClient_.setValues(
            {V(numberOrZero(firm)), V(1.0), V(std::int64_t(0)), V(std::int64_t(1))});
        stprocInfOfClient_.execute();
        const db::RowSet& requisites = stprocInfOfClient_.cursor();
        settlement = firstRowText(requisites, "CLIENT_SETT_ACC");
        bank = firstRowText(requisites, "CLIENT_BANK_NAME");
        inn = firstRowText(requisites, "INN");
        address = firstRowText(requisites, "ADDRESS");
    }
    SetDictValue("emitent_sett_acc", settlement);
    SetDictValue("emitent_bank", bank);
    SetDictValue("emitent_inn", inn);
    SetDictValue("emitent_address", address);
    SetDictValue("INN", taxNumberCaption());
    sheet::Worksheet& templ = *sender.TemplateSheet();
    // The discount rows lie below the service line and are addressed by fixed numbers, as are the
    // formats above. Both must therefore be dealt with before rows are inserted: with three
    // service lines, row 34 would already be row 36.
    arrangeDiscountLines(templ);
    // The act with most services gives every act its lines of totals by service, written after
    // the build: no row is inserted into the built sheet.
    serviceLines_ = 1;
    for (const auto& [client, totals] : services_)
        serviceLines_ = std::max(serviceLines_, int(totals.size()));
    if (serviceLines_ > 1) templ.insertRows(layout_.serviceLine + 1, serviceLines_ - 1);
}

// Rows are hidden by a height of 0 and not deleted, so the act keeps its number of rows and the
// layout's last row still holds. The wording has to be copied from row 35, whose text would
// otherwise stay out of sight.
void TdmCertificateActOfSelling::arrangeDiscountLines(sheet::Worksheet& templ) {
    if (FShowDiscountVat)
        takeWording(templ, kDiscountWithVatRow, kDiscountRow);
    else
        templ.setRowHeight(kDiscountVatRow, 0);
    templ.setRowHeight(kDiscountWithVatRow, 0);
}

void TdmCertificateActOfSelling::writeServices(sheet::Worksheet& report) {
    // Each place is the first service row of one act in the built sheet, together with the client
    // whose totals belong there.
    for (const auto& [first, client] : FPlaceRows) {
        const std::vector<ServiceTotal>& totals = services_[client];
        // Each act has serviceLines_ rows, whatever its own number of services. With five rows and
        // two services, the first two are filled and the other three are hidden.
        for (int i = 0; i < serviceLines_; ++i) {
            const int row = first + i;
            if (std::size_t(i) >= totals.size()) {
                report.setRowHeight(row, 0);
                continue;
            }
            const ServiceTotal& t = totals[std::size_t(i)];
            report.setText(row, 2, t.name);
            report.setText(row, 3, t.unit);
            report.setNumber(row, 4, t.amount);
            report.setNumber(row, 5, t.vat);
            report.setNumber(row, 6, t.sum);
            report.setNumber(row, 7, t.discount);
        }
    }
}

void TdmCertificateActOfSelling::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                     sheet::Worksheet& report, int rowCount,
                                                     int colCount) {
    // Column A held the client and service ids for the cell handler and has no use once the sheet
    // is built.
    clearColumn(report, "A");
    writeServices(report);
    // Every act starts a page.
    for (int row : FBreakRows) report.addRowBreak(row + 1);
    FBreakRows.clear();
    FPlaceRows.clear();
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// Both sheet names in this layout are the same, so FIsRound changes the figures here but not the
// template.
TdmCertificateActOfSelling2::TdmCertificateActOfSelling2(QObject* owner, db::Session* session,
                                                         std::string schema, data::DataSet* list,
                                                         std::string moduleFolder)
    : TdmCertificateActOfSelling(
          owner, session, std::move(schema), list, std::move(moduleFolder),
          {"CertificateActOfSelling2", "CertificateActOfSelling2", 33, 51, 24, true, false,
           "G23;G24;D33", "H23", "J23:M28;E23:F28;K17;K35:K36;K40;K43;E33:G33"}) {
    setObjectName("TdmCertificateActOfSelling2");
    // Keeps a client's lines together and orders them by point of sale, card and service, with the
    // date last.
    DS().setIndexFieldNames("CLIENT_ID;POS_EMITENT;POS_ID;CARD;SERVICE_ID;DATE_OF");
}

// readBalances calls this for each client, so the main service is asked for again every time. If
// the procedure returns no row, service 1 is used, as in the first act.
core::Variant TdmCertificateActOfSelling2::balanceService() {
    // The balances of the main service.
    db::StoredProc& main = mainService();
    if (!main.isPrepared()) main.prepare();
    main.execute();
    const db::RowSet& service = main.cursor();
    return service.empty() ? V(1.0) : V(numberOrZero(service.value(0, "ID")));
}

void TdmCertificateActOfSelling2::arrangeDiscountLines(sheet::Worksheet& templ) {
    if (FShowDiscountVat) {
        // Row 40 takes the wording that mentions VAT from row 44, which is then hidden so that the
        // text does not appear twice.
        takeWording(templ, kDiscountWithVat2Row, kDiscount2Row);
        templ.setRowHeight(kDiscountWithVat2Row, 0);
    } else {
        templ.setRowHeight(kDiscountVat2Row, 0);
    }
}

}  // namespace clientbook
