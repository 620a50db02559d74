#pragma once

// The reports of the service-fee tariffs, made from the module's workbook Servtariff.xlsx: the
// base of the module's report data modules (items from the marked tariffs or clients, rows
// gathered into the report's own table), the three reading reports and the write-off and
// cancellation runs.
#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"
#include "db/Package.h"

#include <memory>
#include <string>

namespace servtariff {

enum class ItemKind { Tariff, Client };

class TdmexlBaseSmc : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void PrepareReport() override;
    void InitResFields() override;
    std::string GetTemplateFolder() override;
    data::MemTable& cdsMain() { return ds_; }

protected:
    TdmexlBaseSmc(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                  std::string moduleFolder, const char* sheet, ItemKind kind);
    // The cursor of a routine of PCK_ZOLV_SMC_TARIFF for these arguments.
    db::RowSet cursor(const char* routine, const std::vector<core::Variant>& args);
    db::Package& pack() { return *pack_; }
    db::Session& session() { return *session_; }
    const std::string& schema() const { return schema_; }
    const std::string& moduleFolder() const { return moduleFolder_; }
    ItemKind kind() const { return kind_; }
    void addFields(std::initializer_list<data::FieldDef> defs);

    reportengine::TEXLReport EXLRptMain;

private:
    std::string moduleFolder_;
    db::Session* session_;
    std::string schema_;
    data::MemTable ds_;
    std::unique_ptr<db::Package> pack_;
    ItemKind kind_;
    bool useNameForReport_ = false;
};

// "Состояние тарифа" (the services of each marked tariff) and "Закрепленные клиенты" (its
// clients with their activity and period).
class TdmexlTariff : public TdmexlBaseSmc {
public:
    TdmexlTariff(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                 std::string moduleFolder, bool clients);
    void ProcessItem(core::TDBItem* item) override;

private:
    bool clients_;
};

// "Непроведенные списания за СО": the refused write-offs of each marked client in the period.
class TdmexlErrorComp : public TdmexlBaseSmc {
public:
    TdmexlErrorComp(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);
    void ProcessItem(core::TDBItem* item) override;
};

// The write-offs ("Списания за СО") or cancellations ("Отмененные списания за СО") of the
// marked tariffs or clients, month by month over the period; with `act` the package carries
// them out first. Each item's month is one unit of work: committed at its end, undone whole
// when it fails, which ends the run.
class TdmexlComp : public TdmexlBaseSmc {
public:
    TdmexlComp(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
               std::string moduleFolder, ItemKind kind, bool cancel);
    void ProcessItem(core::TDBItem* item) override;

    bool act = false;  // "Провести списания за СО" / "Отменить списания за СО"
    int deleteMode = 2;  // cancellations: 0 every invoice, 1 the unpaid ones, 2 none

    // Write-offs: "Выставить счета-фактуры" makes one invoice per client, tariff and month of
    // the rows without one, numbered from `nextNumber` on (the number shown beforehand), with
    // the prefix and suffix for new invoices; the results go to `created` and `failed`.
    bool issueInvoices = false;
    int nextNumber = 0;
    std::string prefix, suffix;
    core::DateTime invoiceDate;
    std::vector<std::string>* created = nullptr;  // the window's result lists
    std::vector<std::string>* failed = nullptr;

    // The clients this run wrote off or cancelled with their amounts ("cdsClient"), shown in a
    // list after the report is built when there are any.
    data::MemTable& cdsClient() { return clients_; }
    bool showClientList = true;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void addClientAmount(const core::Variant& id, const core::Variant& status,
                         const core::Variant& name, double amount);
    void month(core::TDBItem& item, core::DateTime from, core::DateTime to);
    void monthWork(core::TDBItem& item, core::DateTime from, core::DateTime to,
                   std::vector<int>& taken);
    bool cancel_;
    data::MemTable clients_;
    double itemAmount_ = 0;  // a client's run: the amounts of its rows written off or cancelled
};

}  // namespace servtariff
