/*
 * Adds to the inherited report a template folder of its own, a legend, and a work query that has
 * to be a stored procedure. The constructor reads the folder, and InitDataModule blanks the legend
 * fields and routes the per-item events to PrepareQuery and AfterQuery. BeforeFillDictionary then
 * turns LegendFlags into text lines in the report's dictionary, so the flags must be set before it
 * runs. After the build, one column can be fitted to its contents.
 */
#include "reportengine/TEXLBaseJXComReport_OCDM.h"

#include "reportengine/EXLOperation.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"

#include "settings/LocalSettings.h"

#include "db/StoredProc.h"

#include "core/Error.h"

namespace reportengine {

// The folder is read here because the inherited initialisation already asks for it:
// InitTemplateFolder ends in ApplyTemplate, which calls the virtual GetTemplateFolder.
TEXLBaseJXComReport_OCDM::TEXLBaseJXComReport_OCDM(QObject* owner, db::Session* session,
                                                   std::string schema, data::DataSet* listDataSet)
    : TEXLBaseVintraReport(owner, session, std::move(schema), listDataSet) {
    // One source for the templates' folder: the workstation's report settings, whose default
    // is the program folder's ReportTemplates.
    try {
        templateFolderSetting_ = settings::LocalSettings::forCurrentProgram().GetRepTmpltFldr();
    } catch (const std::exception&) {
        // An unreadable setting does not stop the report: the empty string makes GetTemplateFolder
        // fall back to the inherited folder.
        templateFolderSetting_.clear();
    }
}

void TEXLBaseJXComReport_OCDM::InitDataModule() {
    TEXLBaseVintraReport::InitDataModule();
    // The inherited call must come first, since it checks that the report exists. The blank values
    // keep legend lines that are not needed empty in the printed report.
    for (int i = 1; i <= kLegendLines; ++i) SetDictValue("SummaryDataInfo" + std::to_string(i), {});
    // The handlers drop the query argument; an override that needs the procedure gets it from
    // GetspProc.
    OnPrepareItemQuery = [this](core::TDBItem* item, db::Component*) { PrepareQuery(item); };
    OnAfterItemQuery = [this](core::TDBItem* item, db::Component*) { AfterQuery(item); };
}

bool TEXLBaseJXComReport_OCDM::IsWorkQueryClass(const db::Component& component) const {
    return dynamic_cast<const db::StoredProc*>(&component) != nullptr;
}

db::StoredProc* TEXLBaseJXComReport_OCDM::GetspProc() {
    db::Component* query = GetWorkQuery();
    auto* proc = dynamic_cast<db::StoredProc*>(query);
    // A missing work query is returned as null, so callers must check for it; only a query of
    // another class raises the error.
    if (query && !proc)
        throw core::InternalError(
            "TEXLBaseJXComReportDM.GetspProc",
            "FDefaultQuery: TCustomOraQuery not is TOraStoredProc\r\nReload the "
            "function GetWorkQuery(or GetspProc) (GetWorkQuery - is new function)");
    return proc;
}

std::string TEXLBaseJXComReport_OCDM::GetTemplateFolder() {
    return templateFolderSetting_.empty() ? TEXLBaseVintraReport::GetTemplateFolder()
                                          : templateFolderSetting_;
}

void TEXLBaseJXComReport_OCDM::PrepareReport() {
    // Runs ahead of the inherited preparation, so flags changed in BeforePrepareReport still reach
    // the legend.
    BeforePrepareReport();
    TEXLBaseVintraReport::PrepareReport();
}

void TEXLBaseJXComReport_OCDM::BeforeFillDictionary() {
    TEXLBaseVintraReport::BeforeFillDictionary();
    using F = TLegendFlag;
    // The lines are gathered first and written last, so a legend that is too long throws before
    // any dictionary field changes.
    std::vector<std::string> lines;
    auto add = [&](bool when, const textbank::NamedText& text, const char* end = ";") {
        if (when) lines.push_back(textbank::text(text) + end);
    };
    const TLegendFlags& f = LegendFlags;
    add(!f.empty(), textbank::rrstrNote, "");
    if (f.has(F::lfSignsOfValues))
        add(true, EmitentMark() != 0 ? textbank::rrstr_smb_SignsOfValues1
                                     : textbank::rrstr_smb_SignsOfValues2);
    add(f.has(F::lfOnlineNotConfirmed), textbank::rrstrOnlineNotConfirmedInfo, "");
    add(f.has(F::lfDiscountAsOperationPart), textbank::rrstr_smb_DscntAsOperationPart, "");
    add(f.has(F::lfTotalsOfPOSInGroup), textbank::rrstr_smb_TotalDatasOfPOSInGroup);
    add(f.has(F::lfCardDataOfReportDate), textbank::rrstr_smb_CardDatasOfReportDate);
    bool symbols =
        f.has(F::lfCardGroup) || f.has(F::lfDiscountTariff) || f.has(F::lfImportIDClientIDName);
    // Walks the enum from lfEmitent to lfPOSOfEmitent by number, so the flags between them must
    // stay adjacent. A symbol flag declared outside that range has to be named in the condition
    // above, or its line could appear without the heading.
    for (F s = F::lfEmitent; s <= F::lfPOSOfEmitent; s = F(int(s) + 1))
        symbols = symbols || f.has(s);
    add(symbols, textbank::rrstrSymbols, ":");
    add(f.has(F::lfEmitent), textbank::rrstr_smb_Emitent);
    add(f.has(F::lfImportIDClientIDName), textbank::rrstr_smb_ImportIDClientIDName);
    add(f.has(F::lfFilialOfEmitent), textbank::rrstr_smb_FilialOfEmitent);
    add(f.has(F::lfPOSGroup), textbank::rrstr_smb_POSGroup);
    add(f.has(F::lfPOS), textbank::rrstr_smb_POS);
    add(f.has(F::lfLongClient), textbank::rrstr_smb_long_Client, "");
    add(f.has(F::lfClient), textbank::rrstr_smb_Client);
    add(f.has(F::lfWorker), textbank::rrstr_smb_Worker);
    add(f.has(F::lfEmitentGroup), textbank::rrstr_smb_EmitentGroup);
    add(f.has(F::lfPOSOfTerminal), textbank::rrstr_smb_POSOfTerminal);
    add(f.has(F::lfDiscountTariff), textbank::rrstr_smb_DiscountTarif);
    add(f.has(F::lfCardGroup), textbank::rrstr_smb_CardGroup);
    add(f.has(F::lfPOSOfEmitent), textbank::rrstr_smb_POSOfEmitent);
    if (f.has(F::lfExtraLegend))
        for (const std::string& line : GetExtraLegend()) lines.push_back(line + ";");
    // Headings count too: lfPOS with lfClient gives four lines, the note, the symbols heading and
    // the two texts. Twelve lines fit, a thirteenth throws.
    if (lines.size() > std::size_t(kLegendLines))
        throw core::Error(core::ErrorCategory::Input,
                          textbank::format(textbank::rstr_fmtmsg_LegendTooLong, {kLegendLines}));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXLReport()
            ->Dictionary()
            .FieldByName("SummaryDataInfo" + std::to_string(i + 1))
            .ValueAsString = lines[i];
}

void TEXLBaseJXComReport_OCDM::EXLReportAfterBuild(TEXLReport& sender, sheet::Worksheet& report,
                                                   int rowCount, int colCount) {
    TEXLBaseVintraReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // AutoFitColumnName holds column letters only; "C" becomes the cell address "C1".
    if (AutoFitColumn) AutoFitEntireColumn(report, AutoFitColumnName + "1");
}

}  // namespace reportengine
