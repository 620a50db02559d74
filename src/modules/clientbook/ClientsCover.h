#pragma once

// The client envelopes (row 61): one per client with its name and address in lines of 75
// characters, the postal code stamp, the contract, number and note asked for, a page each.

#include "AmountReports.h"

namespace clientbook {

class TdmEXLClientsCover : public TEXLAmountReport {
public:
    TdmEXLClientsCover(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder);
    void PrepareReport() override;
    // The other layout; set before the size.
    void SetOtherView(bool value) { OtherView = value; }
    // The size of the other layout (0 C4, 1 C5, 2 E65) and with it the sheet.
    void SetCoverFormat(int format);

    int CodeStamp = 0;  // 0 from the address, 1 stencil, 2 none
    bool WithTransactions = false;
    bool PrintContract = false;
    bool PrintClientId = false;
    std::string Note;

    // The characters of `text` from `first` (1 for the first), at most `count` of them.
    static std::string characters(const std::string& text, std::size_t first, std::size_t count);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    bool otherSize() const { return OtherView && CoverFormat >= 0 && CoverFormat <= 2; }
    bool OtherView = false;
    int CoverFormat = 0;
    std::vector<int> FBreakRows;  // made per build
};

}  // namespace clientbook
