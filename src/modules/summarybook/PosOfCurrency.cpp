/*
 * Lists clients' turnover by point of sale, currency and service, keeping only the chosen
 * currencies. Rows are filtered after the query, as they are copied from the cursor into the
 * report table, so excluded currencies reach neither the detail nor the totals built from that
 * table. While the sheet is being built, a flag in column M steers the format of the quantity
 * column H; the flags are erased afterwards.
 */
#include "PosOfCurrency.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"

#include "db/RowSet.h"

namespace summarybook {

TEXLComPosOfCurrencyDM::TEXLComPosOfCurrencyDM(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      spClientPosOfCurrency_(session, &Components(), "spClientPosOfCurrency") {
    setObjectName("TEXLComPosOfCurrencyDM");
    spClientPosOfCurrency_.setProcName("XXX.BALANCEPACK.GET_CLNT_POS_CURNC_SRV_BLNC");
    // AfterQuery fills these fields by position: the first three come from the item and the client
    // kind, the other eleven from the cursor in this same order.
    addFields(DS(), {id(), integer("WHO"), name(120), number("GRAPH_NUM"), number("ID_POS"),
                     text("POS_NAME", 140), number("ID_CURRENCY"), text("CURRENCY_NAME", 100),
                     number("ID_SERVICE"), text("SERVICE_NAME", 100), number("AMOUNT"),
                     number("BEFORE_SUMPRICE"), number("DISCOUNT"), number("AFTER_SUMPRICE")});
    exlrptMain.Title = " ";
}

void TEXLComPosOfCurrencyDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComPosOfCurrency";
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // Column M carries the flag and H is the column it formats. The detail band, the four
        // group footers and the summary are all named, so a band left out of this list would not
        // get its format by flag.
        formatRowByFlag(band, rowInReport, columnInReport, value, "M",
                        {"MasterData", GetGroupFooterName(4), GetGroupFooterName(3),
                         GetGroupFooterName(2), GetGroupFooterName(1), "Summary"},
                        {"H"});
    };
}

void TEXLComPosOfCurrencyDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E06, 0);
}

void TEXLComPosOfCurrencyDM::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

// A missing list, one marked as "all" and an empty one all mean no restriction. Otherwise the id
// must equal one of the listed ids.
bool TEXLComPosOfCurrencyDM::IsCurrencySelected(double currencyId) const {
    if (!Currencies || Currencies->IsAll() || Currencies->items().empty()) return true;
    for (const auto& item : Currencies->items())
        if (item->GetID() == currencyId) return true;
    return false;
}

void TEXLComPosOfCurrencyDM::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor();
    const int currency = rows.columnIndex("ID_CURRENCY");
    const core::Variant client = item->key().at(0), who{std::int64_t(ClientKind)},
                        name = item->key().at(1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const core::Variant& c = rows.row(r)[std::size_t(currency)];
        // A null currency is compared as id 0: with only 840 chosen such a row is dropped, while
        // with no restriction it stays.
        if (!IsCurrencySelected(c.isNull() ? 0.0 : c.toDouble())) continue;
        // The client, its kind and its name are the same for every row of the item, so they start
        // each record and the cursor's columns follow.
        std::vector<core::Variant> values = {client, who, name};
        for (const char* column :
             {"GRAPH_NUM", "ID_POS", "POS_NAME", "ID_CURRENCY", "CURRENCY_NAME", "ID_SERVICE",
              "SERVICE_NAME", "AMOUNT", "BEFORE_SUMPRICE", "DISCOUNT", "AFTER_SUMPRICE"})
            values.push_back(rows.value(r, column));
        DS().appendRecord(values);
    }
}

void TEXLComPosOfCurrencyDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    for (const char* row : {"17", "19", "21", "23", "25", "27"}) {
        SetNumberFormat(std::string("H") + row, {}, 1);
        SetNumberFormat(std::string("I") + row + ":K" + row, {}, 3);
    }
}

void TEXLComPosOfCurrencyDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                 sheet::Worksheet& report, int rowCount,
                                                 int colCount) {
    // The flags can go only now, because the cell formatting set up in InitDataModule refers to
    // column M during the build.
    clearColumn(report, "M");
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
