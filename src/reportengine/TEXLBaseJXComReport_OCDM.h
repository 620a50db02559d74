#pragma once

#include "reportengine/TEXLBaseVintraReport.h"
#include "reportengine/reportengine_export.h"

#include <string>
#include <vector>

namespace db {
class StoredProc;
}

namespace reportengine {

// Legend lines a report prints under its data (SummaryDataInfo1 .. 12).
enum class TLegendFlag {
    lfSignsOfValues,
    lfDiscountAsOperationPart,
    lfTotalsOfPOSInGroup,
    lfEmitent,
    lfFilialOfEmitent,
    lfPOSGroup,
    lfPOS,
    lfLongClient,
    lfClient,
    lfWorker,
    lfEmitentGroup,
    lfPOSOfTerminal,
    lfPOSOfEmitent,
    lfCardDataOfReportDate,
    lfCardGroup,
    lfDiscountTariff,
    lfExtraLegend,
    lfImportIDClientIDName,
    lfOnlineNotConfirmed,
};

class REPORTENGINE_EXPORT TLegendFlags {
public:
    TLegendFlags() = default;
    TLegendFlags(std::initializer_list<TLegendFlag> flags) {
        for (TLegendFlag f : flags) include(f);
    }
    bool has(TLegendFlag f) const { return bits_ & (1u << unsigned(f)); }
    void include(TLegendFlag f) { bits_ |= 1u << unsigned(f); }
    void exclude(TLegendFlag f) { bits_ &= ~(1u << unsigned(f)); }
    bool empty() const { return bits_ == 0; }

private:
    unsigned bits_ = 0;
};

// The base of the operating-centre reports: the template folder from the workstation's report
// settings, the legend, a stored procedure as the work query (PrepareQuery and AfterQuery run
// per item), and an optional auto-fit of one column after the build.
class REPORTENGINE_EXPORT TEXLBaseJXComReport_OCDM : public TEXLBaseVintraReport {
public:
    static constexpr int kLegendLines = 12;

    void InitDataModule() override;
    void PrepareReport() override;
    // Writes the legend. Throws core::Error (Input) when the flags ask for more lines than fit.
    void BeforeFillDictionary() override;
    std::string GetTemplateFolder() override;
    void EXLReportAfterBuild(TEXLReport& sender, sheet::Worksheet& report, int rowCount,
                             int colCount) override;
    bool IsWorkQueryClass(const db::Component& component) const override;

    virtual void InitLegendFlags() {}
    virtual void BeforePrepareReport() {}
    virtual void PrepareQuery(core::TDBItem* item) { (void)item; }
    virtual void AfterQuery(core::TDBItem* item) { (void)item; }
    virtual std::vector<std::string> GetExtraLegend() { return {}; }
    // The work query as a stored procedure.
    db::StoredProc* GetspProc();

    std::string AutoFitColumnName;
    bool AutoFitColumn = false;
    TLegendFlags LegendFlags;
    // The report templates' folder of the workstation's settings ([COM_SETTINGS] RepTmpltFldr).
    const std::string& TemplateFolderSetting() const { return templateFolderSetting_; }

protected:
    TEXLBaseJXComReport_OCDM(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* listDataSet);

private:
    std::string templateFolderSetting_;
};

}  // namespace reportengine
