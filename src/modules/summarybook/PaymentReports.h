#pragma once

// Three lists of one cursor per marked client:
// - "Отчет по видам платежей" (`TEXLPaymentTypes`): the client's payments of the period by
//   payment type (BALANCEPACK.GET_PAYMENT_TYPES), on request by payment order;
// - "Оборот по счетам клиентов за наличный расчет" (`TEXLAmountClientCash`): the client's
//   account changes whose comment holds a text (BALANCEPACK.GET_AMOUNT_CLIENT_CASH);
// - "Тарифы компенсаций" (`TdmEXLClientDTarif`): the compensation tariffs the client is in
//   (REBATEPLANS_PACK.GET_CLIENT_DTARIF), clients with more than a number of them.

#include "ComReportBase.h"

#include "db/StoredProc.h"

namespace summarybook {

class TEXLPaymentTypes : public TEXLBaseComReportDM {
public:
    TEXLPaymentTypes(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder);

    // 0 top-ups, 1 write-offs, 2 both.
    int Mark = 2;
    bool LinkPayment = false;

    // The client with its INN and KPP besides the base's.
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    // The INN, with "/" and the KPP when the KPP is not blank.
    static std::string InnWithKpp(const std::string& inn, const std::string& kpp);
    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospPaymentTypes_;
};

class TEXLAmountClientCash : public TEXLBaseComReportDM {
public:
    TEXLAmountClientCash(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder);

    // 0 top-ups, 1 write-offs, 2 both.
    int AddKind = 2;
    std::string Comment;

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    db::StoredProc ospGetAmountNal_;
};

class TdmEXLClientDTarif : public TEXLBaseComReportDM {
public:
    TdmEXLClientDTarif(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder);

    // 1 the tariffs where the client is active, 0 where it is not, 2 both.
    int ActiveFilter = 0;
    // A client is listed with more tariffs than this.
    int MinTariffCount = 0;

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;

private:
    db::StoredProc ospGetClientDTarif_;
};

}  // namespace summarybook
