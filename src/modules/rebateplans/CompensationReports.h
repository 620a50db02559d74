#pragma once

// The compensation's reports, made from the module's workbook Rebateplans_Report.xlsx: the items
// are the tariffs of the compensation; per tariff one cursor of REBATEPLANS_PACK over what the
// session prepared, its rows copied into the report's own table (DS) after the tariff's number
// and name: the transactions ("CompTrn"), the total turnover ("CompTotal"), the turnover by
// service ("CompSrv") and by point of sale, without or with services ("CompEmPOS",
// "CompEmPOSSrv").
#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"

#include <string>
#include <vector>

namespace rebateplans {

class TEXLBaseCompensationRep : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    std::string GetTemplateFolder() override;
    // The index of "Учитывать транзакции клиентов тарифа" (P_TYPE_TRN).
    void setTransactionKind(int kind) { kind_ = kind; }
    // "Сортировать по" "ТО" (P_SORT "POS") rather than "Клиенту" ("CLN"), where the cursor sorts.
    void setSortByPos(bool on) { sortByPos_ = on; }
    bool sortByPos() const { return sortByPos_; }
    data::MemTable& cdsMain() { return ds_; }
    // "Подводить итог по количеству": without it a report whose quantity is a column of its own
    // total loses that column.
    void setQuantityTotals(bool on) { quantityTotals_ = on; }
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

protected:
    // `fields`: the cursor's fields copied after ID_TARIF and TARIF_NAME, in DS order; a field
    // whose name ends in "$" is text, "DS=CURSOR" copies a cursor's field under another name.
    TEXLBaseCompensationRep(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder, const char* sheet,
                            const char* procedure, std::vector<std::string> fields,
                            int quantityColumn = 0);
    // The cursor's field that fills the DS field of that entry of `fields`.
    virtual std::string cursorField(const std::string& field) const;
    // A format chosen per data row: the value the row writes in the indicator column `column`
    // gives `cells` of its row the format `onMatch` when it is `match`, else `otherwise`. The
    // indicator columns are empty in the finished workbook.
    enum FormatKind { kGeneral, kAmount, kCurrency, kCost };
    struct RowFormat {
        std::string column, match;
        std::vector<std::string> cells;
        FormatKind onMatch, otherwise;
    };
    void addRowFormat(RowFormat format);
    // The indicator of the units: each data row's UNITS ("1" a service counted in units of its
    // own, "0" money) gives the quantity cell of its row in `quantity` the amount or the cost
    // format.
    void setUnitsIndicator(const char* indicator, const char* quantity);

    reportengine::TEXLReport EXLRptMain;

private:
    std::string moduleFolder_;
    db::Session* session_;
    std::string schema_;
    const char* procedure_;
    std::vector<std::string> fields_;
    data::MemTable ds_;
    int kind_ = 0;
    bool sortByPos_ = false;
    bool quantityTotals_ = false;
    int quantityColumn_;  // 0: none
    bool units_ = false;  // the rows carry UNITS
    std::vector<RowFormat> rowFormats_;
    // The row formats by column number: the indicator's, the formatted cells'.
    struct ColumnFormat {
        int indicator;
        std::vector<int> cells;
        std::size_t format;  // in rowFormats_
    };
    std::vector<ColumnFormat> columnFormats_;
};

// "Отчет по обслуживанию": every prepared transaction, per tariff and client (or point of sale).
class TEXLCmpsTrnReportDM : public TEXLBaseCompensationRep {
public:
    TEXLCmpsTrnReportDM(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);
    void ProcessItem(core::TDBItem* item) override;

protected:
    std::string cursorField(const std::string& field) const override;
};

// "Итоговый оборот": per tariff and client.
class TEXLCmpsTotalReportDM : public TEXLBaseCompensationRep {
public:
    TEXLCmpsTotalReportDM(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);
};

// "Оборот по услугам": per tariff, client and service.
class TEXLCmpsSrvReportDM : public TEXLBaseCompensationRep {
public:
    TEXLCmpsSrvReportDM(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);
};

// "Оборот по эмитентам/ТО": per tariff, client and point of sale.
class TEXLCmpsEmPOSReportDM : public TEXLBaseCompensationRep {
public:
    TEXLCmpsEmPOSReportDM(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);
};

// "Оборот по эмитентам/ТО и услугам": per tariff, client, point of sale and service.
class TEXLCmpsEmPOSSrvReportDM : public TEXLBaseCompensationRep {
public:
    TEXLCmpsEmPOSSrvReportDM(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder);
};

}  // namespace rebateplans
