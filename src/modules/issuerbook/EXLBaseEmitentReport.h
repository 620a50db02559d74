#pragma once

// The base of the issuer reports: one item per marked issuer (or issuer group) of the window's
// list, a call of the report's routine of EMITENT_BALANCE_PACK per item (GetReportProc), the
// rows gathered into the report's own table DS, which fills the report's sheet of the module's
// workbook EmitentReport.xlsx.

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace core {
class TDBItem;
}

namespace issuerbook {

// A column of a report's table DS.
struct DsField {
    const char* name;
    data::FieldType type = data::FieldType::Float;
    int size = 0;
};

class TEXLBaseEmitentReportDM : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    // The items are issuer groups (the window's group page): the title, the legend, the totals'
    // caption and IS_GROUP of every call say so.
    void SetIsGroup(bool value);
    bool IsGroup() const { return isGroup_; }

    void InitDataModule() override;
    void InitResFields() override;
    void SetTitle(const std::string& value) override;
    void DoFillDictionary() override;
    void PrepareReport() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    std::string GetTemplateFolder() override;

    // The report's routine.
    virtual db::StoredProc& GetReportProc() = 0;

    data::MemTable& DS() { return ds_; }
    reportengine::TEXLReport& EXLRptMain() { return exlrptMain_; }
    // The list field whose value becomes each item's firm name.
    const std::string& NameForReportField() const { return nameForReportField_; }

protected:
    // `fields`: DS's columns after ID, NAME and the firm's name (120 characters each; the
    // firm's column is `firmField`).
    TEXLBaseEmitentReportDM(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder, const char* sheet,
                            std::initializer_list<DsField> fields,
                            const char* firmField = "FIRM_NAME");

    // A stored procedure of EMITENT_BALANCE_PACK in the report's schema.
    std::unique_ptr<db::StoredProc> packageProc(const char* name);
    // The same, made once and kept: for reports whose options choose among several routines.
    // A report names all of them in its constructor, so the schema reaches them.
    db::StoredProc& procNamed(const char* name);
    // Runs the procedure for the item's issuer (key element 0 in `issuerParam`) and returns its
    // cursor.
    const db::RowSet& openFor(db::StoredProc& proc, const core::TDBItem& item,
                              const char* issuerParam = "PID_EMITENT",
                              const char* cursor = "DATASET");
    // Appends a DS row: the item's id, caption and firm name, then `values` in DS's order.
    void appendRow(const core::TDBItem& item, std::initializer_list<core::Variant> values);
    // Runs the procedure for the item's issuer and reads its cursor as the rows come, never
    // holding it whole (a month of a network's transactions): every row becomes a DS row, the
    // item's id, caption and firm name, then the cursor's `columns` in DS's order ("" leaves a
    // field null), which is then handed to `each` (null: nothing more to do). The columns are
    // found once, not per row.
    using LoadedRow = std::function<void(const std::vector<core::Variant>& dsRow)>;
    void loadFor(db::StoredProc& proc, const core::TDBItem& item,
                 const std::vector<const char*>& columns, const LoadedRow& each);
    // The position of a DS field in the rows `loadFor` hands out.
    std::size_t dsIndex(const char* field) { return std::size_t(ds_.fieldByName(field).index()); }

    // The template's bands are known and nothing is built yet: options take bands out and
    // formats go onto the template's cells here.
    virtual void layout() {}
    // Each cell as it is built (the report's sheet, its row and column there, the value).
    virtual void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                            int column, sheet::Worksheet& report, const std::string& value) {
        (void)band, (void)rowInTemplate, (void)rowInReport, (void)column, (void)report, (void)value;
    }
    // The format-flag column of a built row: its flag cell holding "1" (the money service) gives
    // the row's amount cell the cost format, any other value the amount format unless
    // `costOnly`.
    void formatByFlag(sheet::Worksheet& report, int rowInReport, const std::string& flag,
                      char amountColumn, bool costOnly = false);
    // The legend of the reports by points of sale: its first three lines are the symbols, the
    // point of sale's number and the issuer's (or group's) number.
    void writePosLegend();
    // "Эмитент" or, in the group mode, "Группа эмитентов": the kind of the report's blocks.
    std::string itemKind() const;
    // Whether a built cell's column is the template's column `letter`.
    static bool isColumn(int column, char letter);
    // The report row that a row of the Summary band (which ends at `summaryLastRow` in the
    // template) became, in a built sheet of `rowCount` rows.
    static int rowFromEnd(int rowCount, int templateRow, int summaryLastRow) {
        return rowCount - (summaryLastRow - templateRow);
    }
    // Empties a column of the built sheet (contents and formats): the flag column after the build.
    void clearColumn(sheet::Worksheet& report, char column);
    // Empties cells of the template before the build ("F21;F23").
    void clearTemplateCells(const std::string& cells);

    // The statistics reports make no items: one call serves all of them.
    bool NoItemCount = false;
    // The caption groups the report adds to those set.
    std::uint32_t OwnResGroups = 0;

private:
    std::string moduleFolder_;
    std::string nameForReportField_ = "FIRM_NAME";
    bool isGroup_ = false;
    data::MemTable ds_;
    reportengine::TEXLReport exlrptMain_;
    std::map<std::string, std::unique_ptr<db::StoredProc>> procs_;
};

// Makes a table of totals empty and open, kept in the order of `index`.
void defineTotals(data::MemTable& table, const char* name,
                  std::initializer_list<data::FieldDef> fields, const char* index);

// Adds a row into a table of totals kept by `keyField`: the row of the same key gets the
// `summed` fields of `row` added (a null adds nothing), a missing one is appended as `row`
// (values in the table's field order).
void addToTotals(data::MemTable& totals, const char* keyField,
                 const std::vector<core::Variant>& row, std::initializer_list<const char*> summed);

// The number of a value as the reports write it into their sheets' variables: the general
// float format of the reports' profile.
std::string reportNumber(double value);

}  // namespace issuerbook
