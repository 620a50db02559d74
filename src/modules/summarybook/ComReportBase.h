#pragma once

// The base of the general reports: the module's workbook ComReport.xlsx, one client item per
// client the window hands over (its id, report name and contract), the period, client kind and
// client set on the report's procedure by the names it declares, the client kind in the title,
// two legend lines and a result table DS (each report gives its fields) emptied at every
// preparation.

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"

#include <memory>
#include <string>

namespace summarybook {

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

    reportengine::TEXLReport exlrptMain;

private:
    std::string moduleFolder_;
    std::string nameField_ = "NAME";
    data::MemTable ds_;
};

}  // namespace summarybook
