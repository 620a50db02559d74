#pragma once

// The tariff balance reports: per marked tariff one cursor of REBATEPLANS_PACK over the
// services taken under it in the period, nested two or three levels deep (client, point of sale,
// service) under the tariff on a sheet of Rebateplans_Report.xlsx. The eight members differ only
// by a row of kTurnoverMembers; they share one class.
//
//   const TurnoverMember* m = turnoverMember("TEXLRebateplans_OfPOS_SRV");
//   auto* dm = framework::TQMVBaseDM::Create<TEXLBaseRep_Rebateplans>(
//       window, session, schema, tariffs, moduleFolder, *m);
//   dm->setSplitByFixedPrice(1);
//   dm->setParams(&params);          // "CLNTOfDTar": the clients counted, 0, 1 or 2
//   dm->SetPeriod(begin, end);
//   dm->PrepareReport();             // refuses a kind of clients other than 0, 1 or 2
#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {
class TMyParams;
}

namespace rebateplans {

// One member: its class name (what the dispatcher chooses), the procedure, the sheet, the fields
// of its group levels under the tariff, the flag column that chooses the format of the amount
// column's cell of its row, the cost range formatted before the build, the group footers that lie
// inside one service (their flag cells count too), and whether the rows carry the client.
struct TurnoverMember {
    const char* className;
    const char* procedure;
    const char* sheet;
    std::vector<const char*> groups;
    const char* flagColumn;
    const char* amountColumn;
    const char* costRange;
    std::vector<int> serviceFooters;
    bool clients;
    bool splits;  // the procedure takes P_SEP_FIX_PRICE
};

extern const std::vector<TurnoverMember> kTurnoverMembers;

// The member of that class name; null for none.
const TurnoverMember* turnoverMember(std::string_view className);

// The parameter the clients' kind is read from.
inline constexpr const char* kClientsParam = "CLNTOfDTar";

class TEXLBaseRep_Rebateplans : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    // `list` holds the tariffs (the window's report source); `moduleFolder` is where the
    // workbook is (empty: the workstation's report folder).
    TEXLBaseRep_Rebateplans(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder,
                            const TurnoverMember& member);

    const TurnoverMember& member() const { return member_; }
    // 1: the transactions at a fixed price in rows of their own; 0 (the default): not.
    void setSplitByFixedPrice(int on) { split_ = on; }
    // The window's parameters, shared: "CLNTOfDTar" is read at each preparation.
    void setParams(core::TMyParams* params) { params_ = params; }
    int TypeClient = 0;
    data::MemTable& cdsMain() { return ds_; }

    void InitDataModule() override;
    void InitResFields() override;
    void InitLegendFlags() override;
    void BeforePrepareReport() override;
    void PrepareReport() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    std::string GetTemplateFolder() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void formatCell(reportengine::TEXLReportBand& band, int rowInReport, int columnInReport,
                    const std::string& value);

    const TurnoverMember& member_;
    std::string moduleFolder_;
    int split_ = 0;
    core::TMyParams* params_ = nullptr;
    data::MemTable ds_;
    db::StoredProc proc_;
    reportengine::TEXLReport ExlRep;
};

}  // namespace rebateplans
