#pragma once

// The reports of the point-of-sale window: the base (one item per marked point of sale or
// group, the report's routine of POS_BALANCE_PACK per item, the rows gathered positionally into
// the report's table DS, which fills the report's sheet of the module's workbook POSOCRep.xlsx)
// and the reports built on it.

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "core/Variant.h"
#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace core {
class TDBItem;
}

namespace outletbook {

// A column of a report's table DS.
struct DsField {
    const char* name;
    data::FieldType type = data::FieldType::Float;
    int size = 0;
    bool required = false;
};

// The columns of a turnover by service of the point of sale or group (issuer, branch, number,
// name, service, quantity, sums), then `more`.
std::vector<DsField> serviceTurnoverFields(std::vector<DsField> more);

// A Boolean parameter of a package's routine, which takes the number 1 or 0.
inline core::Variant routineFlag(bool on) {
    return core::Variant(on ? 1.0 : 0.0);
}

// A cursor's text, empty when null.
inline std::string textOf(const core::Variant& value) {
    return value.isNull() ? std::string() : value.toString();
}

struct ServiceTotal;

class TEXLBasePOSOCRepDM : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    // The items are groups of points of sale (the window's group mode).
    void SetIsGroup(bool value);
    bool IsGroup() const { return isGroup_; }

    void InitResFields() override;
    void SetTitle(const std::string& value) override;
    void PrepareReport() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    std::string GetTemplateFolder() override;

    // The report's routine.
    virtual db::StoredProc& GetspProc() = 0;

    data::MemTable& DS() { return ds_; }
    reportengine::TEXLReport& EXLRptMain() { return exlrptMain_; }

    bool ShowServiceTotal = false;
    // The point of sale's currency shown ("Отображать данные по валюте ТО").
    bool ShowPOSCurrency = false;
    std::string BaseServiceName;
    int ItemNo = 0;

protected:
    // `fields`: DS's columns after those of the base (ID, then the report's own order).
    TEXLBasePOSOCRepDM(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder, const char* sheet,
                       const std::vector<DsField>& fields);

    // A stored procedure of POS_BALANCE_PACK in the report's schema, made once and kept.
    db::StoredProc& procNamed(const char* name);
    // The item's issuer, branch and number (key elements 0 to 2) into the parameters so named.
    static void setItemKey(db::StoredProc& proc, const core::TDBItem& item, const char* issuer,
                           const char* branch, const char* pos);
    // Runs the procedure for the item (key elements 0 to 2) and returns its cursor.
    const db::RowSet& openFor(db::StoredProc& proc, const core::TDBItem& item);
    // The template's bands are known and nothing is built yet.
    virtual void layout() {}
    // The legend's flags are set; a report takes some away before the legend is written.
    virtual void adjustLegend() {}
    virtual void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                            int column, sheet::Worksheet& report, const std::string& value) {
        (void)band, (void)rowInTemplate, (void)rowInReport, (void)column, (void)report, (void)value;
    }
    // Whether formatCell does anything with the cells of a column of a band's template row,
    // asked once per build (TEXLReport::OnFormatCellWanted); every cell unless a report says.
    virtual bool formatCellWanted(reportengine::TEXLReportBand& band, int rowInTemplate,
                                  int column) {
        (void)band, (void)rowInTemplate, (void)column;
        return true;
    }
    static bool isColumn(int column, char letter);
    // A value a report cannot go without: missing, the run stops with a message naming the
    // field, the item and the cursor's row (counted from 1).
    static void requireValue(const core::Variant& value, const char* field,
                             const core::TDBItem& item, std::size_t row);
    // The totals by service cut to the summary's room: the caption CAPTIONITOG and SERVICE_n,
    // AMOUNT_n, BEFORE_SUMPRICE_n, DISCONT_n, SUMPRICE_n (TERMINAL_SUMPRICE_n too) from 1 on.
    void showServiceTotals(const std::vector<ServiceTotal>& totals, bool terminalSums);
    // The legend's lines from the first, replacing what the flags wrote there.
    void setLegend(const std::vector<std::string>& lines);

    // The caption groups the report adds to those set.
    std::uint32_t OwnResGroups = 0;

private:
    std::string moduleFolder_;
    bool isGroup_ = false;
    data::MemTable ds_;
    reportengine::TEXLReport exlrptMain_;
    std::vector<std::pair<std::string, std::unique_ptr<db::StoredProc>>> procs_;
};

// The totals by service cut to the 14 services of lowest id and one entry "others" (id 99)
// summing the rest; the others are left out only when every one of their sums is 0.
struct ServiceTotal {
    std::int64_t id;
    std::string service;
    double amount, beforeSum, discount, sum;
    double terminalSum = 0;  // the sum at the terminal's prices, where a report keeps it
};
// The total of the service `id` in `totals`, added (named `name`, all sums 0) when missing.
ServiceTotal& serviceTotalOf(std::vector<ServiceTotal>& totals, std::int64_t id,
                             const std::string& name);
std::vector<ServiceTotal> foldServiceTotals(std::vector<ServiceTotal> totals,
                                            const std::string& othersName);
// A total as the summary shows it: "+" and the number when above 0, else the number.
std::string signedTotal(double value);

// Row 1 "Оборот по услугам".
class TEXLServiceDM : public TEXLBasePOSOCRepDM {
public:
    TEXLServiceDM(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                  std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    int SortTypeClient = 0;
    bool PriceTerm = false;
    bool ShowPOSAddress = false;
    bool ExtEmitents = true;
    bool IntEmitents = true;
    bool SeparateFixPrice = false;
    bool UseDiscontFP = false;
    int EmitentGroupID = -1;
    bool EmitentDetails = false;

protected:
    // `goods`: the goods variant's sheet and routines.
    TEXLServiceDM(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                  std::string moduleFolder, bool goods);
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    bool goods_ = false;
    std::vector<ServiceTotal> totals_;
};

// Row 1 "Оборот по услугам" with the goods transactions (the page's box on): the same lines from
// the goods routines on sheet ServiceGood, without the totals by service.
class TEXLServiceGood : public TEXLServiceDM {
public:
    TEXLServiceGood(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
};

// Row 2 "Оборот по ценам".
class TEXLPrice : public TEXLBasePOSOCRepDM {
public:
    TEXLPrice(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
              std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // Off: no header of the service's group (its footer stays).
    bool PriceTotal = false;
    bool AmountSummary = false;
    bool PriceTerm = false;
    bool ShowPOSAddress = false;
    bool SeparateFixPrice = false;
    bool UseDiscontFP = false;
    bool EmitentDetails = false;
    int EmitentGroupID = -1;
    bool ExtEmitents = true;
    bool IntEmitents = true;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
};

}  // namespace outletbook
