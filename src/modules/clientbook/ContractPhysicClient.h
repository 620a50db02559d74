#pragma once

// The private person's contract (row 52): the module's Word template contract_client.docx
// filled with the client's contract data, shown from its own file, saved, printed.

#include "reportengine/TEXLBaseAmountRep.h"
#include "reportengine/TEXLReport.h"

#include "db/StoredProc.h"

#include "core/DateTime.h"

#include <string>
#include <utility>
#include <vector>

namespace clientbook {

// The placeholders of the template and their values for one contract, in the order they are
// replaced; the date as "\"5\" марта 2020 год" (the month in the genitive).
std::vector<std::pair<std::string, std::string>> contractValues(
    const std::string& number, const core::DateTime& date, const std::string& name,
    const std::string& passport, const std::string& address, const std::string& phone,
    const std::string& email);
// The contract date's text; no date (serial 0) gives an empty text.
std::string contractDate(const core::DateTime& date);

class TContractPhysicClient : public reportengine::TEXLBaseAmountRep {
public:
    TContractPhysicClient(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);
    std::string GetTemplateFolder() override;
    // Each contract filled into a file of its own and opened by the desktop (printed first when
    // asked); a template that cannot be read is shown and answers false.
    bool ShowReport() override;
    // The contract written under the file name (".docx"); a missing folder, a template that
    // cannot be read or a file not written is shown and answers false.
    bool SaveReport() override;

protected:
    void InitDataModule() override;
    void AfterQuery(core::TDBItem* item) override;

private:
    // Fills the template into `file`; throws docx::DocxError.
    void fill(std::size_t contract, const std::string& file);
    void print(const std::string& file);

    reportengine::TEXLReport exlrptMain;
    db::StoredProc ospGetContractInfo;
    std::string moduleFolder_;
    std::vector<std::vector<std::pair<std::string, std::string>>> contracts_;
};

}  // namespace clientbook
