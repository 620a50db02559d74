#pragma once

// The archive reports: one item per marked client of the window's report source, a routine of
// D_OC_ARCHIVES_TRN_PACK called for it over the period, the rows gathered into the report's own
// table DS, which fills the report's sheet of the module's workbook ArcReport.xlsx.

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "core/Variant.h"
#include "data/MemTable.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include <array>
#include <initializer_list>
#include <string>

namespace core {
class TDBItem;
}

namespace pastledger {

// What every archive report is made with.
struct ArchiveArgs {
    db::Session* session;
    std::string schema;
    data::DataSet* list;
    std::string moduleFolder;
    int who = 1;  // 1 firms, 0 private persons
};

// A column of a report's table.
struct DsField {
    const char* name;
    data::FieldType type = data::FieldType::Float;
    int size = 0;
};

// The client item's key: 0 ID, 1 WHO, 2 the client's name (NAME_FOR_REPORT where the schema
// says reports name clients so, else NAME), 3 NAME_FOR_REPORT, 4 DOGOVOR.
enum ClientKey { kId, kWho, kName, kNameForReport, kContract };

// The totals by service of all clients (DS_2 of the turnover reports): ID_SERVICE, SERVICE,
// AMOUNT, BEFORE_SUMPRICE, DISCONT, SUMPRICE, by service.
void defineServiceTotals(data::MemTable& totals);
// Adds a transaction's quantity, sum, discount and sum after it into its service's line.
void addServiceTotal(data::MemTable& totals, double service, const core::Variant& name,
                     const std::array<double, 4>& sums);

class TBaseArchivesTrnDM : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    void InitDataModule() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    std::string GetTemplateFolder() override;

    data::MemTable& DS() { return ds_; }
    reportengine::TEXLReport& ExlRep() { return exlRep_; }
    int Who() const { return who_; }

protected:
    TBaseArchivesTrnDM(QObject* owner, const ArchiveArgs& args, const char* sheet,
                       const char* routine, std::initializer_list<DsField> fields);

    // Sets the client and the period where the routine has them (PID_CLIENT, PWHO,
    // P_DATE_OF_START, P_DATE_OF_END) and runs it for the client.
    virtual void RunFor(const core::TDBItem& item);
    virtual void AfterQuery(const core::TDBItem& item) = 0;
    db::StoredProc& proc() { return proc_; }
    void setRoutine(const char* routine);
    // Another routine of the package for the report's own calls.
    void bindRoutine(db::StoredProc& proc, const char* routine);
    // The client and the period of the item, where the routine has them.
    void setClientParams(db::StoredProc& proc, const core::TDBItem& item);

private:
    std::string moduleFolder_;
    int who_;
    std::string nameField_ = "NAME";
    data::MemTable ds_;
    reportengine::TEXLReport exlRep_;
    db::StoredProc proc_;
};

// "Оборот по обслуживанию": the client's archived transactions of the period by service, with
// the totals per service of all clients in the summary.
class TdmTurnoverServiceClient : public TBaseArchivesTrnDM {
public:
    TdmTurnoverServiceClient(QObject* owner, const ArchiveArgs& args);

    data::MemTable& DS_2() { return ds2_; }

    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& sheet,
                             int rowCount, int colCount) override;

protected:
    void AfterQuery(const core::TDBItem& item) override;

private:
    data::MemTable ds2_;
};

// "Итог по клиентам": the balance of each marked client in each service 1 to 10 over the
// period, by service (and by client group on request), with the totals.
class TArcClientItogReportDM : public TBaseArchivesTrnDM {
public:
    TArcClientItogReportDM(QObject* owner, const ArchiveArgs& args);

    bool TotalOnly = false;
    bool UseIncomes = false;
    bool UseRealization = false;
    bool UseInRemainder = false;
    bool PlusSelect = false;
    bool WithGroups = false;

    void SetTitle(const std::string& value) override;
    void BeforeFillDictionary() override;
    void PrepareReport() override;
    // The options as name=value lines: OnlyTotal (0 sets it), Incomes, Realization,
    // InRemainder; a missing name fails.
    void ApplyOptions(const std::vector<std::string>& options) override;
    // The filter of the report's rows that the options make.
    std::string RowFilter() const;

protected:
    void RunFor(const core::TDBItem& item) override;
    void AfterQuery(const core::TDBItem&) override {}

private:
    db::Query groups_;
    std::vector<std::pair<std::int64_t, std::string>> services_;  // 1 .. 10: "name (unit)"
};

// A numeric field's value; 0 for null.
inline double numberOf(const core::Variant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace pastledger
