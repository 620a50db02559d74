#pragma once

// The point-of-sale reports that list what the server returns per item, without totals of
// their own: the locked issuers (by point of sale, or by terminal), the terminals' tariff
// history and the client groups' turnover by point-of-sale group.

#include "POSReports.h"

#include "data/MemTable.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace outletbook {

// Row 21 "Заблокированные эмитенты": each issuer locked at a point of sale once (sheet
// LockedEmitents), or once per terminal with the terminal's and the cards' condition
// (`onTerminals`, sheet LockedEmitentsOnTerm). The issuers chosen on the page are in the
// session's list "GET_POS_LOCKED_EMT" before it runs.
class TdmEXLPOSLockedEmitents : public TEXLBasePOSOCRepDM {
public:
    TdmEXLPOSLockedEmitents(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder, bool onTerminals);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    int InWorkOnly = 1;     // 1: the terminals in work only
    bool InOneTerm = true;  // the issuer locked on every terminal (the page's box off)

protected:
    void layout() override;

private:
    bool onTerminals_;
    std::set<std::tuple<std::string, std::string, std::string>> seen_;
};

// Row 17 "История тарифов терминалов": per terminal and service the prices that took effect in
// the period, with their day (sheet TariffTerminalHistory).
class TdmEXLPOSTariffHistory : public TEXLBasePOSOCRepDM {
public:
    TdmEXLPOSTariffHistory(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;

    bool ShowIncomingTariff = false;
    bool OnlyTermServices = false;

protected:
    void layout() override;
};

// Row 25 "Оборот групп клиентов по группам ТО": per point-of-sale group and client group the
// turnover of each service (sheet PosGrpClnGrp). The client groups chosen on the page are in the
// session's list "REP_GROUP_CLIENT" before it runs.
class TEXLGroupPosGroupClientDM : public TEXLBasePOSOCRepDM {
public:
    TEXLGroupPosGroupClientDM(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
};

// Row 22 "Оборот по клиентам с отображением НДС": per point of sale and client the turnover of
// each service with its VAT, own clients read first, then other issuers' clients, each read
// numbered apart (sheet Clnt4). The clients chosen on the page are in the session's list
// "REP_CLIENTS_WITH_NDS" before it runs.
class TEXLCln2Rep : public TEXLBasePOSOCRepDM {
public:
    TEXLCln2Rep(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool IntClients = false;
    bool ExtClients = false;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    void readClients(const core::TDBItem& item, db::StoredProc& proc);
    db::StoredProc* work_;
};

// Row 16 "Оборот по услугам в разрезе эмитентов ТО": per issuer where served, point of sale and
// terminal the services sold to own clients and to other issuers' clients, the latter merged
// into the former's line of their point of sale and service; the totals by service on demand
// (sheet ServiceEmitentPOS). The clients chosen on the page are in the session's list
// "REP_EMT_POS_TURN_SRV" before it runs.
class TEXLServiceEmitentPOSRep : public TEXLBasePOSOCRepDM {
public:
    TEXLServiceEmitentPOSRep(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool AllowIntClients = true;
    bool AllowExtClients = true;
    bool ShowPosAddress = false;
    bool ShowSrvTotals = false;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    struct Line {
        std::int64_t issuer, branch, pos;
        std::string posName;
        core::Variant address;
        std::int64_t service;
        std::string serviceName;
        double amount, before, discount, sum;
        std::int64_t terminal;
        std::string servedBy;  // the issuer's number as text
    };
    std::vector<Line> lines_;
    db::StoredProc* work_;
    data::MemTable totals_;  // "DS_2": by service
    int summaryEnd_ = 30;
};

// Row 7 "Оборот по клиентам-2": per point of sale or group a line per client with the sums and
// quantities of up to ten active services side by side (PARAM_PACK.GET_ACTIVE_SERVICES' order);
// the page's calculation chooses the sheet (Clnt3 both, Clnt3Direct before the discount,
// Clnt3Money after it); the columns of services that are not there are deleted before the build.
class TEXLClnt3 : public TEXLBasePOSOCRepDM {
public:
    TEXLClnt3(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
              std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void DoFillDictionary() override;
    // 0 both, 1 before the discount, 2 after it; another value leaves the sheet as it is.
    void SetCalcType(int kind);

    bool UseOwnClients = true;
    bool UseOtherClients = true;
    int CalcType = 0;
    int ServiceCount = 0;

protected:
    void layout() override;
};

// Row 27 "Оборот по эмитентам": per point of sale (or group) and issuer of the cards (or issuer
// group) the turnover of each service, by price on demand (sheet PosEmtBalance); the price column
// is deleted without the break, the address column for groups or when not wanted. The issuers
// chosen on the page are in the session's list "REP_POS_EMT_BALANCE" before it runs.
class TEXLPOSEmtBalance : public TEXLBasePOSOCRepDM {
public:
    TEXLPOSEmtBalance(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                      std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void DoFillDictionary() override;

    int IssuerMode = 0;  // 0 issuers, 1 issuer groups
    bool PriceBreakdown = false;
    bool TerminalPrices = false;
    bool ShowPOSAddress = false;
    int ServiceColumn = 5;  // the service's column once the columns are deleted

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    bool addressKept() const;
};

}  // namespace outletbook
