#pragma once

// The listing reports: per item one routine of POS_BALANCE_PACK, each of its rows one row of
// DS, the sheet laid out by the template. What tells them apart (the routine and its
// parameters, DS's columns and values, the number formats, the column-A rule and the columns
// deleted) is one row of the table in ListingReports.cpp: "Тарифы терминала"
// (TEXLTariffOfTerminal), "Отложенные пополнения на ТО" (TEXLPOSPostponedAdd), "Оборот по первым
// кредитованиям карт на ТО" (TEXLCreditPOS), "Оборот по услугам-2" (TEXLPosService) and "Оборот по
// клиентам с учетом смен на терминале" (TEXLPOSClntSrvWorkline) and "Отчет по операторским
// картам" (TEXLOperCardReport).

#include "POSReports.h"

#include "core/DateTime.h"

#include <string>

namespace outletbook {

struct ListingShape;

class TEXLListingDM : public TEXLBasePOSOCRepDM {
public:
    // `className`: a class of the table; an unknown one throws.
    TEXLListingDM(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                  std::string moduleFolder, const std::string& className);
    static bool isListingClass(const std::string& className);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // "Тарифы терминала": the day of the tariffs, the day each price took effect shown.
    core::DateTime TariffDate;
    bool ShowDateBeginPrice = false;
    // "Оборот по услугам-2": own and other issuers' clients; the running number of its rows.
    bool IntClients = true;
    bool ExtClients = true;
    int RowNo = 1;
    // "Оборот по клиентам с учетом смен на терминале": own clients (2) or all (3); terminal prices.
    int SelectType = 2;
    bool ShowPrice = false;
    // "Отчет по операторским картам": by date and client card (0) or client card and date (1);
    // the figures' sign by PARAM_PACK's `mark` (0 turns them).
    int OrderIndex = 0;
    double markSign() const { return markSign_; }

protected:
    void layout() override;
    void adjustLegend() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    const ListingShape& shape_;
    double markSign_ = 1;
};

}  // namespace outletbook
