#pragma once

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/reportengine_export.h"

#include "framework/TBaseDM.h"

#include "db/Component.h"

#include "data/MemTable.h"

#include <memory>
#include <string>

namespace framework {
class QueryDataSet;
}

namespace reportengine {

// The base of the client reports: the template "AmountReport_OC.xls", the marked clients as
// items with their identity (ID, NAME, WHO, INN, ADRESS, DOGOVOR), the period, the client kind
// and the client fed into the work procedure per client, whose rows the report class appends to
// DS; the client kind is added to the title.
class REPORTENGINE_EXPORT TEXLBaseAmountRep : public TEXLBaseJXComReport_OCDM {
public:
    enum ClientKindValue : int { PrivatePersons = 0, Firms = 1, AllClients = 2 };
    // Where the client's kind (WHO) is in an item's key.
    static constexpr std::size_t kKeyWho = 2;

    void InitDataModule() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void PrepareQuery(core::TDBItem* item) override;
    void PrepareReport() override;
    void SetTitle(const std::string& value) override;
    // SummaryDataInfo1 .. 12; another n throws the dictionary's error.
    void SetSummaryDataInfo(const std::string& text, int n);

    data::MemTable& DS() { return ds_; }
    int ClientKind = AllClients;
    const std::string& ReportNameField() const { return reportNameField_; }

protected:
    TEXLBaseAmountRep(QObject* owner, db::Session* session, std::string schema,
                      data::DataSet* listDataSet);

private:
    data::MemTable ds_;
    std::string reportNameField_ = "NAME";
};

// Names and units of services for the client-totals reports.
class REPORTENGINE_EXPORT TClientItogDM : public framework::TBaseDM {
public:
    explicit TClientItogDM(QObject* owner = nullptr);
    ~TClientItogDM() override;

    void SetShema(const QString& shema) override;
    void SetSession(db::Session* session) override;
    // The name and unit of a service; "неизв." for both when the services cannot be read, and
    // empty texts after the "not found" message for an unknown id.
    void GetServiceInfo(int serviceId, std::string& name, std::string& measurement);
    framework::QueryDataSet& V_Service() { return *service_; }

private:
    db::ComponentOwner components_;
    std::unique_ptr<framework::QueryDataSet> service_;
};

}  // namespace reportengine
