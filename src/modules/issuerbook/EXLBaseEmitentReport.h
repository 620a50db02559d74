#pragma once

// The base of the issuer reports: one item per marked issuer (or issuer group) of the window's
// list, a call of the report's routine of EMITENT_BALANCE_PACK per item (GetReportProc), the
// rows gathered into the report's own table DS, which fills the report's sheet of the module's
// workbook EmitentReport.xlsx.

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <initializer_list>
#include <memory>
#include <string>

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
    // `fields`: DS's columns after ID, NAME and FIRM_NAME (120 characters each).
    TEXLBaseEmitentReportDM(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder, const char* sheet,
                            std::initializer_list<DsField> fields);

    // A stored procedure of EMITENT_BALANCE_PACK in the report's schema.
    std::unique_ptr<db::StoredProc> packageProc(const char* name);
    // Runs the procedure for the item's issuer (key element 0 in `issuerParam`) and returns its
    // cursor DATASET.
    const db::RowSet& openFor(db::StoredProc& proc, const core::TDBItem& item,
                              const char* issuerParam = "PID_EMITENT");
    // Appends a DS row: the item's id, caption and firm name, then `values` in DS's order.
    void appendRow(const core::TDBItem& item, std::initializer_list<core::Variant> values);

    // The statistics reports make no items: one call serves all of them.
    bool NoItemCount = false;

private:
    std::string moduleFolder_;
    std::string nameForReportField_ = "FIRM_NAME";
    bool isGroup_ = false;
    data::MemTable ds_;
    reportengine::TEXLReport exlrptMain_;
};

// The number of a value as the reports write it into their sheets' variables: the general
// float format of the reports' profile.
std::string reportNumber(double value);

}  // namespace issuerbook
