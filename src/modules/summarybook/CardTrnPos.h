#pragma once

// "Оборот по обслуживанию-4": every servicing transaction of every marked client with the point
// of sale that served it (number, name, address, issuer; each shown on request), grouped by
// client and, on request, card (BALANCEPACK.GET_CLIENT_CARD_TRN_POS), with the report's turnover
// by service at the end on request. Two layouts: `TEXLComCardTrnPOS` by client and card (sheet
// `CardTrnPOS`), `TEXLComCardTrnPOS2` by client (`CardTrnPOS2`).

#include "ComReportBase.h"

#include "db/StoredProc.h"

#include <array>
#include <string>

namespace summarybook {

class TEXLComCardTrnPOSBase : public TEXLBaseComReportDM {
public:
    bool TotalByServices = false;
    bool ServiceCount = false;
    bool ShowPosName = false;
    bool ShowPosNum = true;
    bool ShowEmitent = true;
    bool ShowPosAddress = true;

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareReport() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // Where a layout keeps its cells.
    struct Layout {
        const char* sheet;
        int masterRow;                   // the transaction's row
        char price, quantity, sum;       // the transaction's columns
        std::array<char, 4> posColumns;  // number, name, address, issuer
        char flag;                       // the row's money mark, cleared after the build
        const char* quantityTotals;      // the footers' quantity totals
        int totalsRow;                   // the summary's service line (a copy per service)
        char totalsFirst, totalsLast;
        const char* totalsBlock;  // the summary's service block
        const char* summaryWithoutTotals;
        int summaryLast;      // the summary's last row
        bool ownerCaptioned;  // the holder as "Держатель: name"
        bool orderedByClientDate;
    };

protected:
    TEXLComCardTrnPOSBase(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder, const Layout& layout);

private:
    const Layout& layout_;
    db::StoredProc ospGetClientCardTrnPos_;
    data::MemTable ds2_;
    int flagColumn_ = 0;  // where the flag column is after the point-of-sale columns went
};

class TEXLComCardTrnPOS : public TEXLComCardTrnPOSBase {
public:
    TEXLComCardTrnPOS(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                      std::string moduleFolder);
};

class TEXLComCardTrnPOS2 : public TEXLComCardTrnPOSBase {
public:
    TEXLComCardTrnPOS2(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder);
};

}  // namespace summarybook
