/*
 * Runs the transit reports, one row per transaction or summed up, over a shared base. The base
 * passes the flags to the routine, rewrites the issuer and client kind of each row, and hooks
 * Layout into the report so that unwanted bands are removed from the template. The summary report
 * goes further when services are not detailed: it moves the issuer into the detail row, then drops
 * the issuers' group and the service columns. The display flags must be set before the run, since
 * both the query and the layout depend on them.
 */
#include "StatTransitReports.h"
#include "MetricsbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/PickerResources.h"

#include "sheet/Worksheet.h"

namespace metricsbook {

namespace {

using FT = data::FieldType;

// Both routines take the period under the same parameter names, so the two specs share this pair.
const StatPeriod kPeriod = {"PDATEOFSTART", "PDATEOFEND"};

}  // namespace

// Kind 2 gives firms and 3 private persons. Null is read as 0 and, like any other number, falls to
// the other clients.
std::string transitKindText(const core::Variant& who) {
    const std::int64_t kind = who.isNull() ? 0 : who.toInt64();
    if (kind == 2) return textbank::text(textbank::rstrFirms);
    if (kind == 3) return textbank::text(textbank::rrstrPrivatePersons);
    return textbank::text(texts::rrstrOthersClients);
}

TEXLTransitReport::TEXLTransitReport(QObject* owner, const StatArgs& a, StatReportSpec spec)
    : TEXLBaseStatInfoReportDM(owner, a, std::move(spec)) {
    AutoFitColumn = true;
    AutoFitColumnName = "H";
}

void TEXLTransitReport::SetParams(db::StoredProc& proc) {
    TEXLBaseStatInfoReportDM::SetParams(proc);
    proc.param("P_SHOW_ALIEN_CLIENT").value = flag(ShowAlienClient);
}

// Finds fields by name because the two reports hold them at different positions: POS_EMITENT is at
// index 4 in one and 3 in the other. The name and index must therefore come from the current
// dataset, not from constants.
void TEXLTransitReport::AppendRow(const db::RowSet& rows, std::size_t row) {
    std::vector<core::Variant> values = FieldValues(rows, row);
    const data::Field& issuer = DS().fieldByName("POS_EMITENT");
    std::string text = textOf(values[std::size_t(issuer.index())]);
    // With ShowFilial, issuer "A" and branch "B" share one cell as "A, B".
    if (ShowFilial) text += ", " + textOf(Value(rows, row, "POS_FILIAL"));
    values[std::size_t(issuer.index())] = core::Variant(text);
    values[std::size_t(DS().fieldByName("NAME_WHO").index())] =
        core::Variant(transitKindText(Value(rows, row, "WHO")));
    // Every row counts one service in the totals.
    if (const data::Field* id = DS().findField("ID"))
        values[std::size_t(id->index())] = core::Variant(std::int64_t(1));
    DS().appendRecord(values);
}

void TEXLTransitReport::BeforeBuild() {
    // Layout is virtual, so the hook reaches the derived report's version. The lambda holds this,
    // so the object has to outlive the report's use of the hook.
    Report().OnLayout = [this](reportengine::TEXLReport&) { Layout(); };
}

void TEXLTransitReport::Layout() {
    // The footer carries the issuers' totals. The name has to match the template's band exactly,
    // spaces included.
    if (!TotalEmit) DeleteBand("GroupFooter3 - GH3");
}

TEXLTranzit::TEXLTranzit(QObject* owner, const StatArgs& a)
    : TEXLTransitReport(owner, a,
                        {"TEXLTranzit",
                         "Tranzit",
                         "STAT_PACK.GET_TRANZIT_TRN",
                         "DATASET",
                         0xE2A,
                         {{"ID", FT::Integer, 0, {}, true},
                          {"WHO", FT::Integer},
                          {"ID_CLIENT", FT::Integer},
                          {"NAME_CLIENT", FT::String, 100, "NAME"},
                          {"POS_EMITENT", FT::String, 100},
                          {"DATEOF", FT::DateTime},
                          {"GRAF_NUM", FT::String, 20, "CARDGRAFNUM"},
                          {"ID_SERVICE", FT::Integer},
                          {"SERVICE", FT::String, 40, "SERVICE_NAME"},
                          {"OPERATION", FT::String, 40},
                          {"AMOUNT", FT::Float},
                          {"PRICE", FT::Float},
                          {"SUMPRICE", FT::Float},
                          {"DISCONT", FT::Float},
                          {"NAME_WHO", FT::String, 100, {}, true}},
                         {{"I15;J17:J22", 1}, {"J15", 2}, {"K15:L22", 3}},
                         {7, {15}, {"I"}},
                         kPeriod}) {}

// This field list has no ID, so the step in AppendRow that writes 1 there is skipped; COUNT_TRN
// comes from the routine instead.
TEXLTranzitItog::TEXLTranzitItog(QObject* owner, const StatArgs& a)
    : TEXLTransitReport(owner, a,
                        {"TEXLTranzitItog",
                         "TranzitItog",
                         "STAT_PACK.GET_TRANZIT_ITOG",
                         "DATASET",
                         0xE2E,
                         {{"WHO", FT::Integer},
                          {"ID_CLIENT", FT::Integer},
                          {"NAME_CLIENT", FT::String, 100},
                          {"POS_EMITENT", FT::String, 100},
                          {"ID_SERVICE", FT::Integer},
                          {"SERVICE", FT::String, 40},
                          {"COUNT_TRN", FT::Integer},
                          {"AMOUNT", FT::Float},
                          {"SUMPRICE", FT::Float},
                          {"DISCONT", FT::Float},
                          {"NAME_WHO", FT::String, 100, {}, true}},
                         {{"G15", 1}, {"H15:I22", 3}},
                         {5, {15}, {"G"}},
                         kPeriod}) {}

void TEXLTranzitItog::SetParams(db::StoredProc& proc) {
    TEXLTransitReport::SetParams(proc);
    proc.param("P_SHOW_FILIAL").value = flag(ShowFilial);
    proc.param("P_SHOW_SERVICE").value = flag(DetailServices);
}

void TEXLTranzitItog::BeforeBuild() {
    // Comes before the early return because it installs the Layout hook, which is needed with or
    // without the services.
    TEXLTransitReport::BeforeBuild();
    if (DetailServices) return;
    // Without the services a row is a point of sale's issuer: it takes the issuer's cell, and
    // the service's columns go.
    sheet::Worksheet& templ = *Report().TemplateSheet();
    // Copies D13 to D15. It has to happen here, before Layout deletes the issuers' group that the
    // source cell belongs to.
    templ.setValue(15, 4, templ.value(13, 4));
}

void TEXLTranzitItog::Layout() {
    // With services shown, the base's rule applies and TotalEmit decides about the footer. Below,
    // the base is not called, because the footer leaves with the group.
    if (DetailServices) return TEXLTransitReport::Layout();
    // The issuers' group goes with its footer, whatever the issuers' totals say.
    DeleteGroup("GroupHeader3");
    // Removes two columns starting at the fifth, E and F. The issuer copied into column D lies to
    // their left and does not shift.
    Report().TemplateSheet()->deleteColumns(5, 2);
}

}  // namespace metricsbook
