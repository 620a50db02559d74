/*
 * Fills the sheet "JobAct" with an agent's report for a period. PrepareReport runs the inherited
 * preparation, then sets the date texts, blanks the three signatory texts and completes the line
 * dates. BeforeBuild later replaces the blanks when the configuration asks for additional
 * signatories, so its texts must come after PrepareReport's.
 */
#include "invoicekit/documents/TTJobAct_EXL_Rep.h"

#include "core/Format.h"
#include "core/TextUtils.h"
#include "db/Package.h"

namespace invoicekit {

namespace {

using BT = reportengine::TEXLReportBandType;

// The two footer ranges overlap here; SetupBands gives them their final rows, either split at row
// 25 or as one block.
SheetConventions agentReportConventions() {
    SheetConventions c;
    c.bands = {{BT::Title, "A1:K1"},
               {BT::GroupHeader, "A1:K11", 1, "ID_CLIENT", 1},
               {BT::GroupHeader, "A2:K11", 3, "ID_group", 2},
               {BT::MasterData, "A12:K12"},
               {BT::GroupFooter, "A13:K25", 2},
               {BT::GroupFooter, "A13:K28", 1}};
    c.numberingRow = 11;
    c.closingFooter = "GroupFooter1 - GH1";
    c.closingFooterByGroup = "GroupFooter2 - GH3";
    c.fitColumn = "H";
    return c;
}

const char* const kAgentReportDay = "dd.mm.yyyy";

}  // namespace

TTJobAct_EXL_Rep::TTJobAct_EXL_Rep(QObject* owner)
    : TSheetDocument(owner, agentReportConventions()) {
    setObjectName("TTJobAct_EXL_Rep");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = "JobAct";
}

void* TTJobAct_EXL_Rep::interfaceOf(const char* iid) {
    if (sameIid(iid, IAgent::IID)) return static_cast<IAgent*>(this);
    if (sameIid(iid, IJobAct::IID)) return static_cast<IJobAct*>(this);
    return TSheetDocument::interfaceOf(iid);
}

void TTJobAct_EXL_Rep::PrepareReport() {
    TSheetDocument::PrepareReport();
    const core::FormatSettings& locale = report().Locale();
    SetDictValue("DT1", core::FormatDateTime(kAgentReportDay, DT1(), locale));
    SetDictValue("DT2", core::FormatDateTime(kAgentReportDay, DT2(), locale));
    SetDictValue("DTReport", core::FormatDateTime(kAgentReportDay, GetReportDateTime(), locale));
    // Blanked each time, so that texts from an earlier build do not remain when BeforeBuild
    // returns without setting them.
    for (const char* name : {"per_head_job", "per_head_sign", "per_head_name"})
        SetDictValue(name, "");
    // A line without its own dates is of the report's period.
    data::MemTable& fds = *FDS();
    // Record numbers start at 1. Only a record lacking a date is opened for editing, and a date it
    // already has is kept.
    for (int row = 1; row <= fds.recordCount(); ++row) {
        fds.setRecNo(row);
        const bool noStart = fds.fieldByName("StartDate").value().isNull();
        const bool noFinish = fds.fieldByName("FinishDate").value().isNull();
        if (!noStart && !noFinish) continue;
        fds.edit();
        if (noStart) fds.fieldByName("StartDate").setValue(core::Variant(GetDt1()));
        if (noFinish) fds.fieldByName("FinishDate").setValue(core::Variant(GetDt2()));
        fds.post();
    }
    fds.first();
}

bool TTJobAct_EXL_Rep::usesAdditionalSignatories() {
    // The configuration's switch; without a parameter session (or when it cannot be read) the
    // report prints without the heads.
    if (!ParamSession()) return false;
    try {
        db::Package pack(ParamSession(), nullptr, "opParamPack", ParamSchema() + ".PARAM_PACK");
        const core::Variant value = pack.variable("USE_ADDITIONAL_SIGNATORIES");
        // Null or a number other than 1 leaves the heads out.
        return !value.isNull() && value.toInt64() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// Gives one text column of the signatory block: kind 1 the positions with their grounds, kind 2
// the signature lines, any other kind the names. The caller must have made sure of the parameter
// session, which is dereferenced here.
std::string TTJobAct_EXL_Rep::SignatoryColumnText(int kind) {
    std::string text;
    for (const Signatory& s : ReadAdditionalSignatories(*ParamSession(), ParamSchema(), 1)) {
        const std::string ground = s.ground.isNull() ? std::string() : s.ground.toString();
        const bool grounded = !core::trim(ground).empty();
        if (kind == 1) {
            text += (s.position.isNull() ? std::string() : s.position.toString()) + "\n";
            if (grounded) text += "(" + ground + ")\n";
        } else {
            text += kind == 2 ? std::string("__________")
                              : "/" + (s.fio.isNull() ? std::string() : s.fio.toString()) + "/";
            // A ground takes a second line in the first column, so the other columns add an empty
            // one to stay level. With a grounded signatory before an ungrounded one, kind 1 gives
            // position, ground, position, and kind 2 gives line, blank, line: three rows each.
            text += grounded ? "\n\n" : "\n";
        }
    }
    // Drops the final line break; the check matters because pop_back on an empty string is
    // undefined.
    if (!text.empty()) text.pop_back();
    return text;
}

void TTJobAct_EXL_Rep::BeforeBuild(reportengine::TEXLReport&) {
    if (!usesAdditionalSignatories()) return;
    SetDictValue("per_head_job", SignatoryColumnText(1));
    SetDictValue("per_head_sign", SignatoryColumnText(2));
    SetDictValue("per_head_name", SignatoryColumnText(3));
}

// Grouped, rows 13 to 25 close each group and rows 26 to 28 the client; ungrouped, the client
// footer takes all of rows 13 to 28.
void TTJobAct_EXL_Rep::SetupBands(bool byGroup) {
    if (byGroup) {
        SetBandRange("GroupHeader1", "A1:K1");
        SetBandRange("GroupHeader3", "A2:K11");
        SetBandRange("GroupFooter2 - GH3", "A13:K25");
        SetBandRange("GroupFooter1 - GH1", "A26:K28");
        return;
    }
    // The header goes first: the footer is called "GroupFooter2 - GH3" while that header exists,
    // and the next call uses the short name.
    DeleteBand("GroupHeader3");
    DeleteBand("GroupFooter2");
    SetBandRange("GroupHeader1", "A1:K11");
    SetBandRange("GroupFooter1 - GH1", "A13:K28");
}

}  // namespace invoicekit
