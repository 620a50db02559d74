#pragma once

#include "CardReportBase.h"

#include "reportengine/TEXLReportBand.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fleetbook {

// How a trigger cell of a band formats its row: the flag cell (quantity: money when the trigger
// holds 1, else an amount) and cells of a fixed kind (1 amount, 2 currency, 3 cost).
struct CellFormatRule {
    reportengine::TEXLReportBandType band;
    int templateRow;  // 0: every row of the band
    const char* trigger;
    const char* flagCell;  // null: none
    std::vector<std::pair<const char*, int>> cells;
};

// The vehicle-tag reports of VehicleReport.xlsx: one item per tag of the window's subject table
// (captioned by its number, keyed by its number, name, group and group name), the report's
// cursor of ZOLV_RFID_REP run per tag over the period, its rows in DS after the tag's number and
// name. The flag column carries the service and is emptied after the build.
class TEXLBaseVehicleReportDM : public cardholders::TEXLCardReportDM {
public:
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void InitResFields() override;
    void SetTitle(const std::string& value) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
    db::StoredProc& GetProc() override { return *proc_; }
    // Reports with the services' totals of all tags: whether they are shown.
    bool ServicesTotal = false;

protected:
    // The services' totals block of the template: `rows` rows from `firstRow`, taken out
    // without the totals; with them DS_2's rows go to the summary's `insertRow` after the
    // build; `discount` names DS_2's discount field.
    struct ServicesBlock {
        int firstRow, rows, insertRow;
        const char* discount;
    };
    TEXLBaseVehicleReportDM(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder, const char* sheet,
                            const char* routine, std::uint32_t captionGroups,
                            std::vector<reportengine::TLegendFlag> legend, const char* flagColumn,
                            std::initializer_list<cardholders::DsField> fields,
                            std::vector<CellFormatRule> formats);
    // The cursor's rows for the item's tag, the report's other parameters set first.
    const db::RowSet& rowsOf(const core::TDBItem& item);
    // Runs before the build, once the layout is known.
    virtual void layout(reportengine::TEXLReport&) {}
    std::optional<ServicesBlock> services_;
    // The sort orders of a report: P_SORT's text and the template sheet of each.
    struct SortOrder {
        const char* sort;
        const char* sheet;
    };
    // Order `index` of `orders`; anything else is refused, named by `where`.
    void setSortOrder(const char* where, int index, std::span<const SortOrder> orders);
    int sort_ = 0;
    std::string pSort_;

    db::StoredProc& proc() { return *proc_; }

private:
    // The services' totals of all tags (DS_2, in service order) from DS; `discount` names its
    // discount field.
    void sumServices(const char* discount);
    // After the build of `rowCount` rows: DS_2's rows from column D to H of the summary's
    // template row.
    void insertServices(int templateRow, int rowCount);

    std::unique_ptr<db::StoredProc> proc_;
    std::uint32_t captionGroups_;
    std::vector<reportengine::TLegendFlag> legend_;
    const char* flagColumn_;
    std::vector<CellFormatRule> formats_;
    data::MemTable ds2_;
    int summaryBottom_ = 0;
};

// "Оборот по услугам": the tag's turnover by service.
class TEXLVehicleServiceReportDM : public TEXLBaseVehicleReportDM {
public:
    TEXLVehicleServiceReportDM(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder);
    void ProcessItem(core::TDBItem* item) override;
};

// "Оборот по ценам": the tag's turnover by service and price.
class TEXLVehiclePriceReportDM : public TEXLBaseVehicleReportDM {
public:
    TEXLVehiclePriceReportDM(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder);
    void ProcessItem(core::TDBItem* item) override;
};

// "Оборот по ТО": the tag's turnover by point of sale and service, grouped as sorted.
class TEXLVehiclePosReportDM : public TEXLBaseVehicleReportDM {
public:
    TEXLVehiclePosReportDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);
    // 0 by point of sale, 1 by service; anything else is refused.
    void SetSortOrder(int index);
    void ProcessItem(core::TDBItem* item) override;

protected:
    void layout(reportengine::TEXLReport&) override;
};

// "Оборот по обслуживанию": each transaction of the tag, sorted and grouped as chosen.
class TEXLVehicleTrnReportDM : public TEXLBaseVehicleReportDM {
public:
    TEXLVehicleTrnReportDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);
    // 0 by point of sale and moment, 1 by service and moment, 2 by moment; anything else is
    // refused.
    void SetSortOrder(int index);
    void ProcessItem(core::TDBItem* item) override;
    bool SeparateFixPrice = false;
    bool SplitByGroups = false;
    bool ShowAddress = false;

protected:
    void layout(reportengine::TEXLReport&) override;
};

}  // namespace fleetbook
