#pragma once

// The base of the general reports: the module's workbook ComReport.xlsx, one client item per
// client the window hands over (its id, report name and contract), the period, client kind and
// client set on the report's procedure by the names it declares, the client kind in the title,
// two legend lines and a result table DS (each report gives its fields) emptied at every
// preparation.

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace db {
class Query;
class RowSet;
class StoredProc;
}

namespace summarybook {

// A numeric field's value; 0 for null.
inline double numberOf(const core::Variant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

class TEXLBaseComReportDM : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    enum ClientKindValue : int { PrivatePersons = 0, Firms = 1 };

    void InitDataModule() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void SetTitle(const std::string& value) override;
    void DoFillDictionary() override;
    // The module's folder, where its workbook is built; the workstation's report folder when
    // the report is made outside a module.
    std::string GetTemplateFolder() override;

    data::MemTable& DS() { return ds_; }
    const std::string& NameField() const { return nameField_; }
    // 1 firms, 0 private persons; another value adds nothing to the title.
    int ClientKind = -1;
    // "Подводить общий итог по услугам", for the reports that offer it.
    bool CommonServiceTotal = false;

protected:
    TEXLBaseComReportDM(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);

    // Field names of the list, compared without regard to case: its text, its number.
    static std::string listText(data::DataSet& list, const char* field);
    static double listNumber(data::DataSet& list, const char* field);

    // Field definitions of the reports' result tables.
    static data::FieldDef number(const char* name);
    static data::FieldDef integer(const char* name);
    static data::FieldDef text(const char* name, int size);
    static data::FieldDef dateTime(const char* name);
    // The base's ID (hidden, "№ в БД") and Name, of `nameSize` characters.
    static data::FieldDef id();
    static data::FieldDef name(int nameSize);
    static void addFields(data::MemTable& table, std::initializer_list<data::FieldDef> defs);
    // Appends one row per row of a cursor: the leading values, then the cursor's columns by
    // name (null where the cursor has no such column).
    static void appendRows(data::MemTable& table, const db::RowSet& rows,
                           const std::vector<core::Variant>& leading,
                           const std::vector<const char*>& columns);
    // The active services (ID, NAME) in the order of their ids: the order of the service columns.
    static void setActiveServicesSql(db::Query& query);
    // A procedure's numeric output; 0 when null.
    static double outNumber(db::StoredProc& proc, const char* name);
    // The work query's out cursor DATASET.
    const db::RowSet& cursor();

    // Templates whose technical column carries "1" on rows whose quantity is money: a cell of
    // that column in one of `bands` (display names) gives the `columns` of its report row
    // ("H", "H:T") the cost format for "1", else the amount format.
    void formatRowByFlag(reportengine::TEXLReportBand& band, int rowInReport, int columnInReport,
                         const std::string& value, const std::string& flagColumn,
                         const std::vector<std::string>& bands,
                         const std::vector<std::string>& columns);
    // Contents and formats of a column of the built report go (the technical columns).
    static void clearColumn(sheet::Worksheet& report, const std::string& column);
    // `count` - 1 more columns after `column` on the template and the report sheet, each a copy
    // of the template's `column` over rows `firstRow` to `lastRow` (relative references moved)
    // with its width: the service columns made at run time from the template's one.
    static void repeatColumn(reportengine::TEXLReport& report, int column, int firstRow,
                             int lastRow, int count);
    // The turnover of services without a column ("[client] name - service" each), named below
    // the built report; nothing when there is none.
    static void nameServicesWithoutColumn(sheet::Worksheet& report,
                                          const std::vector<std::string>& leftOut);
    // A column's width on both the template and the report sheet (0 hides it).
    static void setColumnWidth(reportengine::TEXLReport& report, const std::string& column,
                               double width);

    // A second workbook on the module's template: its sheet and dataset, the main report's folders
    // and locale, its dictionary emptied.
    void prepareSecondReport(reportengine::TEXLReport& report, const std::string& sheet,
                             data::DataSet& dataSet);
    // A value of the main report's dictionary; empty when it has none.
    std::string mainDictValue(const char* name);

    reportengine::TEXLReport exlrptMain;

private:
    std::string moduleFolder_;
    std::string nameField_ = "NAME";
    data::MemTable ds_;
};

}  // namespace summarybook
