#pragma once

#include "CardReportBase.h"

#include <memory>
#include <string>

namespace attendantpass {

// The operator-card reports of Attendantpass_OC.xlsx: one item per operator card ("карта:
// <number>", keyed by its number and "Держатель:  <holder>"), the report's routine of
// CARD_OPERATOR_PACK run per card over the period, its rows in DS after the card's number and
// holder. Column A of the master rows carries the service: 1 (money) shows the quantities of the
// row as money; the column is emptied after the build.
class TEXLBaseAttendantpass : public cardholders::TEXLCardReportDM {
public:
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void InitResFields() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
    db::StoredProc& GetProc() override { return *proc_; }

protected:
    // `moneyRows`: the template rows whose quantity columns `moneyColumns` take the money format
    // when column A holds 1.
    TEXLBaseAttendantpass(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder, const char* sheet,
                          const char* routine, std::uint32_t captionGroups,
                          std::initializer_list<cardholders::DsField> fields,
                          const std::vector<reportengine::BandDecl>& bands,
                          std::vector<int> moneyRows, std::vector<const char*> moneyColumns);
    // The routine's rows for the item's card.
    const db::RowSet& rowsOf(const core::TDBItem& item);

private:
    std::unique_ptr<db::StoredProc> proc_;
    std::uint32_t captionGroups_;
    std::vector<int> moneyRows_;
    std::vector<const char*> moneyColumns_;
};

// "Операции по карте на ТО": each operation of the card, grouped by card and service.
class TEXLTrn : public TEXLBaseAttendantpass {
public:
    TEXLTrn(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
            std::string moduleFolder);
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
};

// "Оборот по услугам": the card's turnover by service.
class TEXLService : public TEXLBaseAttendantpass {
public:
    TEXLService(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                std::string moduleFolder);
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
};

}  // namespace attendantpass
