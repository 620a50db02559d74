#pragma once

#include "invoicekit/documents/SheetDocument.h"

namespace invoicekit {

// The agent report: the agent's report to its principal on the services of a period, one per
// client (or client group), each line with its period, signed by the agent's heads, on the
// sheet "JobAct". Handed out as IAgent; it also answers IJobAct.
class TTJobAct_EXL_Rep : public TSheetDocument, public IAgent, public IJobAct {
public:
    explicit TTJobAct_EXL_Rep(QObject* owner);

    int GetVersion() override { return 10; }
    std::string SetPriceCell() override { return "H12"; }
    // The heads' positions (kind 1), signature lines (2) or names (3), one signatory after
    // another, a ground adding a line to each kind so that the three texts stand side by side.
    std::string SignatoryColumnText(int kind);

protected:
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
    void BeforeBuild(reportengine::TEXLReport& sender) override;

private:
    bool usesAdditionalSignatories();
};

}  // namespace invoicekit
