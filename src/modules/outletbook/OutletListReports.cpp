/*
 * Builds list reports on points of sale by running stored procedures item by item and turning
 * their cursors into sheet rows. Each constructor picks the template, the report fields and the
 * procedures, and ProcessItem appends records by position, so the order of values must follow the
 * order of the fields. Reports that gather state over a run clear it in PrepareReport before the
 * base call that walks the items. layout adapts the template, while formatCell and
 * EXLReportAfterBuild touch up the built sheet. Several reports remember the name of the service
 * with id 1, which later decides which cells get the cost format.
 */
#include "OutletListReports.h"

#include "OutletbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <map>
#include <tuple>

namespace outletbook {

namespace {

using data::FieldType;

// Gives the legend's entry for the kind of item. It has to be asked with the same flag as posKind,
// so that the legend explains the abbreviation the heading shows.
const textbank::NamedText& posKindSign(bool group) {
    return group ? textbank::rrstr_smb_POSGroup : textbank::rrstr_smb_POS;
}

// Gives the heading's own wording: the group text or the abbreviation for a single point of sale.
const textbank::NamedText& posKind(bool group) {
    return group ? textbank::rrstrPOSGroup : textbank::rrstr_abr_POS;
}

}  // namespace

// ---- Заблокированные эмитенты --------------------------------------------------------------

TdmEXLPOSLockedEmitents::TdmEXLPOSLockedEmitents(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder, bool onTerminals)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         onTerminals ? "LockedEmitentsOnTerm" : "LockedEmitents",
                         onTerminals
                             ? std::vector<DsField>{{"pos_name", FieldType::String, 255},
                                                    {"adress", FieldType::String, 255},
                                                    {"terminal_id", FieldType::Integer},
                                                    {"TERMINAL_COND", FieldType::String, 11},
                                                    {"CLIENT_COND", FieldType::String, 10},
                                                    {"EMITENT_NAME", FieldType::String, 100}}
                             : std::vector<DsField>{{"pos_name", FieldType::String, 255},
                                                    {"adress", FieldType::String, 255},
                                                    {"EMITENT_NAME", FieldType::String, 120}}),
      onTerminals_(onTerminals) {
    // The flag fixes the template, the field list and the object name together, and ProcessItem
    // picks its record by the same flag. A record starts with one value ahead of the fields listed
    // here: seven values for the six terminal fields, four for the three others.
    setObjectName(onTerminals ? "TdmEXLPOSLockedEmitentsOnTerm" : "TdmEXLPOSLockedEmitents");
    OwnResGroups = 0x612;
    procNamed("LOCKED_EMITENTS_ON_TERM");
    EXLRptMain().Dictionary().SetValue("DateOfReport", "");
    // Starts empty because the text depends on IsGroup(); PrepareReport puts the real one in.
    EXLRptMain().Dictionary().SetValue("abrPOS", "");
}

db::StoredProc& TdmEXLPOSLockedEmitents::GetspProc() {
    return procNamed("LOCKED_EMITENTS_ON_TERM");
}

// Runs the procedure for one item and appends the rows not met before in this run. Both variants
// use the same procedure and differ in what counts as a repeat and in the columns they keep.
void TdmEXLPOSLockedEmitents::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    proc.param("IN_WORK_ONLY").value = core::Variant(double(InWorkOnly));
    proc.param("IN_ONE_TERM").value = routineFlag(InOneTerm);
    // The three names stand for issuer, branch and point of sale, in the order the item's key
    // holds them at positions 0, 1 and 2.
    setItemKey(proc, *item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
    proc.execute();
    const db::RowSet& rows = proc.cursor("V_DATASET");
    // Position 4 of the key is the address. It is the same for the item's rows, so it is read
    // once.
    const core::Variant address = item->key().at(4);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        const std::string issuer = v("EMITENT_NAME").toString();
        // Each issuer once per point of sale, or once per terminal.
        const std::string place = onTerminals_ ? v("TERMINAL_ID").toString() : address.toString();
        // The insert both tests and records the triple. On terminals, two rows of one item with
        // terminal 17 and the same issuer give one line, while terminal 18 gives another. Without
        // terminals those three rows give a single line, since the place is then the address.
        if (!seen_.insert({item->name(), place, issuer}).second) continue;
        // Counts report lines here, not items. It is raised after the check for repeats, so a
        // skipped row leaves no gap in the numbering.
        ++ItemNo;
        if (onTerminals_)
            DS().appendRecord({core::Variant(double(ItemNo)), core::Variant(item->name()), address,
                               v("TERMINAL_ID"), v("TERMINAL_COND"), v("CLIENT_COND"),
                               v("EMITENT_NAME")});
        else
            DS().appendRecord({core::Variant(double(ItemNo)), core::Variant(item->name()), address,
                               v("EMITENT_NAME")});
    }
}

// The set of seen lines is emptied before the base call, because the items are processed inside
// that call. A second run of the same object would otherwise drop the lines it had already
// reported in the first.
void TdmEXLPOSLockedEmitents::PrepareReport() {
    seen_.clear();
    TEXLBasePOSOCRepDM::PrepareReport();
    setLegend({textbank::text(textbank::rrstrSymbols), textbank::text(posKindSign(IsGroup())),
               textbank::text(textbank::rrstr_smb_Emitent)});
    SetDictValue("abrPOS", textbank::text(posKind(IsGroup())));
}

// Only the variant without terminals has its heading in B7 written here, straight into the
// template, so the text must be in place before the sheet is built from it.
void TdmEXLPOSLockedEmitents::layout() {
    if (!onTerminals_)
        EXLRptMain().TemplateSheet()->setText(7, sheet::columnNumber("B"),
                                              textbank::text(posKind(IsGroup())));
}

void TdmEXLPOSLockedEmitents::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    // The base step comes first. Deleting column C moves the issuer's column one place to the
    // left, so anything that addresses columns by the template's letters has to be done by then.
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // A group has no address.
    if (!onTerminals_ && IsGroup()) DeleteColumn("C");
}

// ---- История тарифов терминалов ------------------------------------------------------------

TdmEXLPOSTariffHistory::TdmEXLPOSTariffHistory(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "TariffTerminalHistory",
                         {{"POS", FieldType::String, 255},
                          {"TERMINAL", FieldType::String, 255},
                          {"SERVICE", FieldType::String, 255, true},
                          {"PRICE", FieldType::Float, 0, true},
                          {"DATEOF", FieldType::DateTime}}) {
    // The two fields flagged true in the list above, SERVICE and PRICE, are the ones ProcessItem
    // checks with requireValue. Keep the flags and the checks in step.
    setObjectName("TdmEXLPOSTariffHistory");
    OwnResGroups = 0xE02;
    procNamed("GET_HIST_POS_TARIF");
    EXLRptMain().Dictionary().SetValue("DateOfReport", "");
    EXLRptMain().Dictionary().SetValue("abrPOS", "");
}

db::StoredProc& TdmEXLPOSTariffHistory::GetspProc() {
    return procNamed("GET_HIST_POS_TARIF");
}

// Appends the tariff rows of one item under a shared number. Items with 2, 0 and 3 rows give the
// numbers 1, 1, 2, 2, 2.
void TdmEXLPOSTariffHistory::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    setItemKey(proc, *item, "P_EMITENT_ID", "P_FILIAL_ID", "P_POS_ID");
    // The two options narrow or widen the result inside the procedure; nothing is filtered on this
    // side.
    proc.param("P_FLAG").value = routineFlag(ShowIncomingTariff);
    proc.param("P_TRM_SRV").value = routineFlag(OnlyTermServices);
    proc.execute();
    const db::RowSet& rows = proc.cursor("RESULT");
    // Leaves before the counter is raised, so an item without tariffs takes no number.
    if (rows.size() == 0) return;
    ++ItemNo;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The checks run before the append, so a row is tested before it enters the data set. The
        // item and the row index go along to tell which row is meant.
        requireValue(v("SERVICE"), "SERVICE", *item, r);
        requireValue(v("PRICE"), "PRICE", *item, r);
        DS().appendRecord({core::Variant(double(ItemNo)), core::Variant(item->name()),
                           v("TERMINAL"), v("SERVICE"), v("PRICE"), v("DATEOF")});
    }
}

void TdmEXLPOSTariffHistory::PrepareReport() {
    TEXLBasePOSOCRepDM::PrepareReport();
    // The legend explains the terminal sign as well, since the rows carry a terminal column.
    setLegend({textbank::text(textbank::rrstrSymbols), textbank::text(texts::rrstr_smb_TRM),
               textbank::text(posKindSign(IsGroup()))});
    SetDictValue("abrPOS", textbank::text(posKind(IsGroup())));
}

void TdmEXLPOSTariffHistory::layout() {
    SetNumberFormat("F12", {}, 2);
}

// ---- Оборот групп клиентов по группам ТО ---------------------------------------------------

TEXLGroupPosGroupClientDM::TEXLGroupPosGroupClientDM(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "PosGrpClnGrp",
                         {{"NamePOSGroup", FieldType::String, 200},
                          {"ID_GROUP_CLIENT", FieldType::Float, 0, true},
                          {"GROUP_CLN_NAME", FieldType::String, 40, true},
                          {"SERVICE_ID"},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"AMOUNT"},
                          {"BEFORE_SUMPRICE"},
                          {"DISCONT"},
                          {"SUMPRICE"},
                          {"EMITENT_NAME", FieldType::String, 100}}) {
    setObjectName("TEXLGroupPosGroupClientDM");
    OwnResGroups = 0x1F92;
    procNamed("GET_GROUP_POS_GROUP_CLIENT");
}

db::StoredProc& TEXLGroupPosGroupClientDM::GetspProc() {
    return procNamed("GET_GROUP_POS_GROUP_CLIENT");
}

// Reads the client groups' turnover for one group of points of sale. Unlike the reports that
// number their items, the record starts with the group's own id; ItemNo still counts the groups
// that returned rows.
void TEXLGroupPosGroupClientDM::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    // The group's id sits at key position 2, where other reports find the point of sale. It is
    // kept as a whole number for the record and handed to the procedure as a double.
    const core::Variant group(item->key().at(2).toInt64());
    proc.param("PID_GRPOS").value = core::Variant(group.toDouble());
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    if (rows.size() == 0) return;
    ++ItemNo;
    // The group's name comes back as an output parameter, not as a cursor column, so it can be
    // read only after execute. It is the same for the rows below.
    const core::Variant name = proc.param("P_POSGROUPNAME").value;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* field) { return rows.value(r, field); };
        requireValue(v("ID_GROUP_CLIENT"), "ID_GROUP_CLIENT", *item, r);
        requireValue(v("GROUP_CLN_NAME"), "GROUP_CLN_NAME", *item, r);
        // Values go in by position, and the names differ between the sides: AFTER_SUMPRICE lands
        // in SUMPRICE. EMITENT_NAME has no source in the cursor and gets a single space.
        DS().appendRecord({group, name, v("ID_GROUP_CLIENT"), v("GROUP_CLN_NAME"), v("ID_SERVICE"),
                           v("SERVICE"), v("AMOUNT"), v("BEFORE_SUMPRICE"), v("DISCONT"),
                           v("AFTER_SUMPRICE"), core::Variant(std::string(" "))});
        // The first non-empty name met with service id 1 is kept, and later rows do not replace
        // it. formatCell knows the service by this text alone, because a cell carries no id.
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

void TEXLGroupPosGroupClientDM::layout() {
    SetNumberFormat("F13", {}, 1);
    SetNumberFormat("G13:I20", {}, 3);
}

// Gives the quantity of the base service the cost format instead of the one layout set for F13.
// The test uses the template's row and the change uses the built row: if D holds the service's
// name in built row 45, F45 is changed.
void TEXLGroupPosGroupClientDM::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                           int rowInReport, int column, sheet::Worksheet& report,
                                           const std::string& value) {
    if (rowInTemplate == 13 && isColumn(column, 'D') && !value.empty() && value == BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("F" + std::to_string(rowInReport)),
                               GetCostFormat());
}

// ---- Оборот по клиентам с отображением НДС ------------------------------------------------

TEXLCln2Rep::TEXLCln2Rep(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder), "Clnt4",
                         {{"ID_EMITENT"},
                          {"ID_FILIAL"},
                          {"ID_POS"},
                          {"POS_NAME", FieldType::String, 120},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"AMOUNT"},
                          {"BEFORE_SUMPRICE"},
                          {"DISCONT"},
                          {"SUMPRICE"},
                          {"CLIENT_NAME", FieldType::String, 120},
                          {"AFTER_SUMNDS"},
                          {"EMITENT_NAME", FieldType::String, 100}}),
      work_(&procNamed("GET_POS_CLIENT_BALANCE_VAT")) {
    // work_ already points at the procedure for own clients here, so GetspProc has something to
    // return before the first item is processed.
    setObjectName("TEXLCln2Rep");
    OwnResGroups = 0x2E0A;
    procNamed("GET_POS_EXTCLIENT_BALANCE_VAT");
}

// Returns whichever procedure was chosen last, so the answer changes while ProcessItem runs.
db::StoredProc& TEXLCln2Rep::GetspProc() {
    return *work_;
}

void TEXLCln2Rep::PrepareReport() {
    // The flag goes in ahead of the base call, so it is set while the base prepares the run and
    // its items.
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLBasePOSOCRepDM::PrepareReport();
}

// Reads one item up to twice, own clients first and then the others, each from its own procedure.
// With both options off the item adds no rows.
void TEXLCln2Rep::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    for (auto [on, name] : {std::pair{IntClients, "GET_POS_CLIENT_BALANCE_VAT"},
                            std::pair{ExtClients, "GET_POS_EXTCLIENT_BALANCE_VAT"}}) {
        if (!on) continue;
        // Switched before the read, so that GetspProc agrees with the procedure being run.
        work_ = &procNamed(name);
        readClients(*item, *work_);
    }
}

// Reads one kind of client for an item and appends a record per row. The procedure object is
// reused from item to item, so the parameters are set afresh on each call.
void TEXLCln2Rep::readClients(const core::TDBItem& item, db::StoredProc& proc) {
    // Either of the two procedures may be the one met first, so each is prepared on its first use
    // and not again.
    if (!proc.isPrepared()) proc.prepare();
    proc.param("IS_GROUP").value = routineFlag(IsGroup());
    proc.param("PDATEOFSTART").value = core::Variant(DT1());
    proc.param("PDATEOFEND").value = core::Variant(DT2());
    const db::RowSet& rows = openFor(proc, item);
    // An empty read takes no number: an item with other clients only gets one number, not two.
    if (rows.size() == 0) return;
    // Each read takes a number of its own: own and other clients of an item stand apart.
    ++ItemNo;
    const auto& key = item.key();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The order follows the constructor's list, where the client's name stands after the sums.
        // AFTER_SUMVAT fills AFTER_SUMNDS, and EMITENT_NAME stays empty.
        DS().appendRecord({core::Variant(double(ItemNo)), key.at(0), key.at(1), key.at(2),
                           core::Variant(item.name()), v("SERVICE"), v("AMOUNT"),
                           v("BEFORE_SUMPRICE"), v("DISCONT"), v("AFTER_SUMPRICE"),
                           v("CLIENT_NAME"), v("AFTER_SUMVAT"), core::Variant()});
        // Both reads share the name, and the first one found stays. Own clients are read first, so
        // their spelling wins when both kinds are reported.
        if (v("SERVICE_ID").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

void TEXLCln2Rep::layout() {
    SetNumberFormat("E13:E15", {}, 1);
    SetNumberFormat("F13:I20", {}, 3);
    if (IsGroup())
        EXLRptMain().TemplateSheet()->setText(7, sheet::columnNumber("B"),
                                              textbank::text(textbank::rrstrPOSGroup));
}

void TEXLCln2Rep::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                      int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // layout has put the same text in the template's B7. Writing it again after the base step
    // makes sure the group heading stands in the built sheet.
    if (IsGroup())
        report.setText(7, sheet::columnNumber("B"), textbank::text(textbank::rrstrPOSGroup));
}

// Same rule as in the group report, but the quantity stands in column E here, right beside the
// service's name in D.
void TEXLCln2Rep::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                             int column, sheet::Worksheet& report, const std::string& value) {
    if (rowInTemplate == 13 && isColumn(column, 'D') && !value.empty() && value == BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("E" + std::to_string(rowInReport)),
                               GetCostFormat());
}

// ---- Оборот по услугам в разрезе эмитентов ТО ----------------------------------------------

TEXLServiceEmitentPOSRep::TEXLServiceEmitentPOSRep(QObject* owner, db::Session* session,
                                                   std::string schema, data::DataSet* list,
                                                   std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "ServiceEmitentPOS",
                         {{"FILIAL_ID", FieldType::Integer},
                          {"POS_ID", FieldType::Integer},
                          {"POS_NAME", FieldType::String, 100},
                          {"ADDRESS", FieldType::String, 255},
                          {"ID_SERVICE"},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"AMOUNT"},
                          {"PRICE"},
                          {"DISCONT"},
                          {"SUMPRICE"},
                          {"TERM_NUM", FieldType::Integer},
                          {"EMITENT_NAME", FieldType::String, 100},
                          {"BEFORE_SUMPRICE"}}),
      work_(&procNamed("GET_SERVICE_EMITENT_POS")) {
    setObjectName("TEXLServiceEmitentPOSRep");
    OwnResGroups = 0xE22;
    procNamed("GET_SERVICE_EXTERN_EMITENT_POS");
    // A second data set holds the totals by service. Its fields must keep the order in which
    // PrepareReport appends them: id, name, quantity, sum before discount, discount, sum.
    totals_.setName("DS_2");
    totals_.setFormatSettings(core::FormatSettings::ruRU());
    totals_.addFieldDef({"ID_SERVICE", FieldType::Float});
    totals_.addFieldDef({"SERVICE", FieldType::String, 50});
    for (const char* name : {"AMOUNT", "PRICE", "DISCOUNT", "SUMPRICE"})
        totals_.addFieldDef({name, FieldType::Float});
    // The set is a member and is registered by its address, under the same name it carries itself.
    RegisterDataSet("DS_2", &totals_);
}

db::StoredProc& TEXLServiceEmitentPOSRep::GetspProc() {
    return *work_;
}

// Collects the item's lines in lines_ rather than in the data set, because a row of other issuers'
// clients may still change a line collected earlier. PrepareReport writes them out once the items
// are done.
void TEXLServiceEmitentPOSRep::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    const auto& key = item->key();
    // Marks where this item's lines begin, so that rows are never joined to a line of another
    // item.
    const std::size_t first = lines_.size();
    // Own clients must come first: the second pass looks for their lines to join.
    for (bool own : {true, false}) {
        if (own ? !AllowIntClients : !AllowExtClients) continue;
        work_ = &procNamed(own ? "GET_SERVICE_EMITENT_POS" : "GET_SERVICE_EXTERN_EMITENT_POS");
        db::StoredProc& proc = *work_;
        if (!proc.isPrepared()) proc.prepare();
        proc.param("P_EMITENT_ID").value = core::Variant(key.at(0).toDouble());
        proc.param("P_POS_ID").value = core::Variant(key.at(2).toDouble());
        // Only the procedure for other issuers' clients is given the branch.
        if (!own) proc.param("P_FILIAL_ID").value = core::Variant(key.at(1).toDouble());
        proc.param("IS_GROUP").value = routineFlag(IsGroup());
        proc.param("PDATEOFSTART").value = core::Variant(DT1());
        proc.param("PDATEOFEND").value = core::Variant(DT2());
        proc.execute();
        const db::RowSet& rows = proc.cursor("P_DATASET");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            auto v = [&](const char* name) { return rows.value(r, name); };
            const std::int64_t service = v("ID_SRV").toInt64();
            // The sum is taken after the discount, and the amount before it is worked out below: a
            // sum of 90 with a discount of 10 counts as 100 before.
            const double amount = v("AMOUNT").toDouble(), sum = v("SUMPRICE").toDouble(),
                         discount = v("DISCOUNT").toDouble();
            if (service == 1 && BaseServiceName.empty()) BaseServiceName = v("SRV_NAME").toString();
            // Other issuers' clients join the first line of their service at the point of sale,
            // in the report's order (issuer's number as text, terminal), whatever its terminal.
            Line* target = nullptr;
            // Joining applies only when own clients are reported too; otherwise each row becomes a
            // line. The search also sees lines added in this second pass, so if own clients lack a
            // service, its first row makes a line and the next ones join it.
            if (!own && AllowIntClients)
                for (std::size_t i = first; i < lines_.size(); ++i) {
                    Line& l = lines_[i];
                    if (l.service != service) continue;
                    // Picks the smallest pair of issuer text and terminal. As text "10" comes
                    // before "9", so a line served by "10" is chosen over one served by "9",
                    // whatever their terminals.
                    if (!target || std::tie(l.servedBy, l.terminal) <
                                       std::tie(target->servedBy, target->terminal))
                        target = &l;
                }
            // Only the figures are added; the line keeps its own terminal and serving issuer. The
            // pointer goes into lines_, so it must be used before the push_back below, which may
            // move the elements.
            if (target) {
                target->amount += amount;
                target->before += sum + discount;
                target->discount += discount;
                target->sum += sum;
                continue;
            }
            lines_.push_back({key.at(0).toInt64(), key.at(1).toInt64(), key.at(2).toInt64(),
                              item->name(), key.at(4), service, v("SRV_NAME").toString(), amount,
                              sum + discount, discount, sum, v("TERM_NUM").toInt64(),
                              v("EM_GDE_OBSL").toString()});
        }
    }
}

// Clears the lines, lets the base call collect them item by item, then writes them out and sums
// them by service. Reading lines_ before the base call would find nothing.
void TEXLServiceEmitentPOSRep::PrepareReport() {
    lines_.clear();
    TEXLBasePOSOCRepDM::PrepareReport();
    // Keyed by service id, so the totals come out in ascending order of id. A new entry starts
    // with zeros: lines of 10 and 15 for one service give 25.
    std::map<std::int64_t, std::tuple<std::string, double, double, double, double>> totals;
    for (const Line& l : lines_) {
        // The first value stands ahead of the listed fields. The sum before discount goes into
        // PRICE and the serving issuer into EMITENT_NAME, while the last field, BEFORE_SUMPRICE,
        // is left empty.
        DS().appendRecord({core::Variant(double(l.issuer)), core::Variant(l.branch),
                           core::Variant(l.pos), core::Variant(l.posName), l.address,
                           core::Variant(double(l.service)), core::Variant(l.serviceName),
                           core::Variant(l.amount), core::Variant(l.before),
                           core::Variant(l.discount), core::Variant(l.sum),
                           core::Variant(l.terminal), core::Variant(l.servedBy), core::Variant()});
        auto& [name, amount, before, discount, sum] = totals[l.service];
        // The name is overwritten by each line, so the last line of a service gives the name in
        // the totals.
        name = l.serviceName;
        amount += l.amount;
        before += l.before;
        discount += l.discount;
        sum += l.sum;
    }
    // EMITENT_NAME holds the serving issuer as text. ProcessItem's choice of a line to join relies
    // on this order: issuer text first, then terminal within one point of sale and service.
    DS().setIndexFieldNames("EMITENT_NAME;POS_ID;TERM_NUM;ID_SERVICE");
    totals_.close();
    totals_.open();
    for (const auto& [id, t] : totals)
        totals_.appendRecord({core::Variant(double(id)), core::Variant(std::get<0>(t)),
                              core::Variant(std::get<1>(t)), core::Variant(std::get<2>(t)),
                              core::Variant(std::get<3>(t)), core::Variant(std::get<4>(t))});
}

void TEXLServiceEmitentPOSRep::layout() {
    // Row 12 is the detail line and row 21 the line of totals by service, so both get the same
    // kinds of format.
    SetNumberFormat("F12;F21", {}, 1);
    SetNumberFormat("G12:G19;G21", {}, 2);
    SetNumberFormat("H12:I19;H21:I21", {}, 3);
    sheet::Worksheet& templ = *EXLRptMain().TemplateSheet();
    if (!ShowPosAddress) templ.clearContents(sheet::Range::parse("F10"));
    // Set anew on each call, so that repeated builds do not go on subtracting from the last value.
    summaryEnd_ = 30;
    if (!ShowSrvTotals) {
        // Rows 20 and 21 carry the totals by service. Without them the summary ends at row 28
        // instead of 30, and the band's range has to be shortened to A19:I28 to match.
        templ.deleteRows(20, 2);
        summaryEnd_ -= 2;
        SetBandRange("Summary", "A19:I" + std::to_string(summaryEnd_));
    }
}

void TEXLServiceEmitentPOSRep::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                          int rowInReport, int column, sheet::Worksheet& report,
                                          const std::string& value) {
    // The service's name stands in column E, the fifth, in both the detail line and the totals
    // line.
    if ((rowInTemplate == 12 || rowInTemplate == 21) && column == 5 && !value.empty() &&
        value == BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("F" + std::to_string(rowInReport)),
                               GetCostFormat());
}

void TEXLServiceEmitentPOSRep::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                   sheet::Worksheet& report, int rowCount,
                                                   int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Without totals their row has already left the template. Otherwise it is found by counting
    // back from the end: summaryEnd_ is 30 and the template row is 21, so the row lies 9 above the
    // last one, row 91 in a built sheet of 100 rows.
    if (!ShowSrvTotals) return;
    // The summary ends the built sheet.
    const std::string r = std::to_string(rowCount - (summaryEnd_ - 21));
    // With no totals to insert, the template's contents in that row are wiped instead, so they do
    // not show in the report.
    if (totals_.isEmpty())
        report.clearContents(sheet::Range::parse("E" + r + ":I" + r));
    else
        InsertDataSet(totals_, "E" + r + ":I" + r, false);
}

// ---- Оборот по клиентам-2 ------------------------------------------------------------------

namespace {

// Lists 45 fields: five for the item and the client, then four blocks of ten numbered columns, one
// column per service place.
std::vector<DsField> clnt3Fields() {
    std::vector<DsField> fields{{"ID_EMITENT"},
                                {"ID_FILIAL"},
                                {"ID_POS"},
                                {"POS_NAME", FieldType::String, 120},
                                {"CLIENT_FULL_NAME", FieldType::String, 120}};
    // The order of the prefixes is the order of the blocks: SUMPRICE_L1 to SUMPRICE_L10, then
    // AMOUNT_L1 and so on. ProcessItem copies the cursor by position, so the procedure's columns
    // must come in the same order.
    static const char* const names[] = {"SUMPRICE_L", "AMOUNT_L", "SUMPRICE_", "AMOUNT_"};
    static std::vector<std::string> kept;  // the names outlive the definitions
    // Filled once and then left alone. Growing the vector later could move the strings and break
    // the pointers already given to field definitions.
    if (kept.empty())
        for (const char* prefix : names)
            for (int n = 1; n <= 10; ++n) kept.push_back(prefix + std::to_string(n));
    // The pointers are taken only after the vector is complete, for the same reason.
    for (const std::string& name : kept) fields.push_back({name.c_str()});
    return fields;
}

}  // namespace

TEXLClnt3::TEXLClnt3(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder), "Clnt3",
                         clnt3Fields()) {
    setObjectName("TEXLClnt3");
    OwnResGroups = 0xE02;
    procNamed("GET_POS_CLIENT_BALANCE_2");
    EXLRptMain().Dictionary().SetValue("CaptionItog", "");
}

// Chooses the template sheet by kind, 0 to 2. Any other number is stored but leaves the sheet as
// it was. layout reads the kind to learn how many columns a service takes, so this has to be
// called before it.
void TEXLClnt3::SetCalcType(int kind) {
    static const char* const sheets[] = {"Clnt3", "Clnt3Direct", "Clnt3Money"};
    CalcType = kind;
    if (kind >= 0 && kind < 3) EXLRptMain().TemplSheet = sheets[kind];
}

db::StoredProc& TEXLClnt3::GetspProc() {
    return procNamed("GET_POS_CLIENT_BALANCE_2");
}

void TEXLClnt3::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    proc.param("P_USE_OWN_CLIENTS").value = routineFlag(UseOwnClients);
    proc.param("P_USE_OTHER_CLIENTS").value = routineFlag(UseOtherClients);
    const db::RowSet& rows = openFor(proc, *item);
    if (rows.size() == 0) return;
    ++ItemNo;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Five values made here come first, and the cursor must supply the remaining 41: the
        // client's name and the forty service columns. Together they make 46, one more than the
        // listed fields because of the leading number.
        std::vector<core::Variant> values{core::Variant(double(ItemNo)), item->key().at(0),
                                          item->key().at(1), item->key().at(2),
                                          core::Variant(item->name())};
        for (std::size_t c = 0; c < rows.columns().size(); ++c) values.push_back(rows.row(r)[c]);
        DS().appendRecord(values);
    }
}

// Adds the names of the active services as NAME_SERVICE_1, NAME_SERVICE_2 and so on, and counts
// them on the way. layout relies on that count, so the dictionary has to be filled first.
void TEXLClnt3::DoFillDictionary() {
    TEXLBasePOSOCRepDM::DoFillDictionary();
    // Starts from zero on each fill, so that a repeated run numbers the names from 1 again.
    ServiceCount = 0;
    db::StoredProc services(Session(), nullptr, "GET_ACTIVE_SERVICES");
    services.setProcName(Schema() + ".PARAM_PACK.GET_ACTIVE_SERVICES");
    services.prepare();
    services.execute();
    const db::RowSet& rows = services.cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r)
        SetDictValue("NAME_SERVICE_" + std::to_string(++ServiceCount),
                     rows.value(r, "NAME").toString());
}

// Formats the ten service places and then cuts off those not in use. The formats go first, because
// their ranges are given for the full width of the template.
void TEXLClnt3::layout() {
    const int width = CalcType == 0 ? 2 : 1;  // columns a service
    // Columns A to E come before the services. Ten services of two columns end at 25, column Y;
    // with one column each they end at 15, column O.
    const int last = 5 + 10 * width;          // the service columns' last
    for (const char* row : {"15", "22", "27"})
        SetNumberFormat(std::string("F") + row + ":" + sheet::columnName(last) + row, {}, 3);
    for (const char* row : {"16", "23", "28"})
        SetNumberFormat(std::string("F") + row + ":" + sheet::columnName(last) + row, {}, 1);
    // With ten services or more no place is spare and the template stays whole.
    if (ServiceCount >= 10) return;
    sheet::Worksheet& templ = *EXLRptMain().TemplateSheet();
    const int from = 6 + width * ServiceCount;
    // With two columns a service the spacer column Z right of them goes too.
    const int through = CalcType == 0 ? sheet::columnNumber("Z") : last;
    templ.deleteColumns(from, through - from + 1);
    // The services' new right edge.
    templ.setBorder(
        sheet::Range{7, from - 1, 9, from - 1}, sheet::Worksheet::Edge::Right,
        sheet::BorderEdge::from(sheet::LineStyle::Continuous, sheet::BorderWeight::Medium));
}

// ---- Оборот по эмитентам -------------------------------------------------------------------

TEXLPOSEmtBalance::TEXLPOSEmtBalance(QObject* owner, db::Session* session, std::string schema,
                                     data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "PosEmtBalance",
                         {{"NamePOS", FieldType::String, 255},
                          {"ID_EMT", FieldType::Integer},
                          {"EmtName", FieldType::String, 255},
                          {"adress", FieldType::String, 200},
                          {"ID_SERVICE", FieldType::Integer},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"PRICE"},
                          {"AMOUNT"},
                          {"BEFORE_SUMPRICE"},
                          {"DISCONT"},
                          {"SUMPRICE"},
                          {"EMITENT_NAME", FieldType::String, 100}}) {
    setObjectName("TEXLPOSEmtBalance");
    OwnResGroups = 0x1F92;
    procNamed("GET_POS_EMT_BALANCE");
}

db::StoredProc& TEXLPOSEmtBalance::GetspProc() {
    return procNamed("GET_POS_EMT_BALANCE");
}

// Does not call the base version, so it prepares the procedure and sets the group flag and the
// period itself. An item without rows simply adds nothing.
void TEXLPOSEmtBalance::ProcessItem(core::TDBItem* item) {
    db::StoredProc& proc = GetspProc();
    if (!proc.isPrepared()) proc.prepare();
    proc.param("IS_GROUP").value = routineFlag(IsGroup());
    proc.param("PDATEOFSTART").value = core::Variant(DT1());
    proc.param("PDATEOFEND").value = core::Variant(DT2());
    // Passed as a number and not as a flag, so the procedure receives the mode itself.
    proc.param("P_IS_GR_EMT").value = core::Variant(double(IssuerMode));
    proc.param("P_PRICE_BREAK").value = routineFlag(PriceBreakdown);
    proc.param("P_PRICE_TERM").value = routineFlag(TerminalPrices);
    const db::RowSet& rows = openFor(proc, *item);
    const auto& key = item->key();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The point of sale's (or group's) own id, not a counter of items.
        DS().appendRecord({key.at(2), core::Variant(item->name()), v("ID_EMT"), v("EMT_NAME"),
                           key.at(4), v("ID_SERVICE"), v("SERVICE"), v("TRUE_PRICE"), v("AMOUNT"),
                           v("BEFORE_SUMPRICE"), v("DISCONT"), v("AFTER_SUMPRICE"),
                           core::Variant(std::string(" "))});
        // formatCell compares cells with this name; the first one found with id 1 is kept.
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

void TEXLPOSEmtBalance::DoFillDictionary() {
    TEXLBasePOSOCRepDM::DoFillDictionary();
    // Any mode other than 0 gives the heading for issuer groups.
    SetDictValue("Emit", textbank::text(IssuerMode != 0 ? textbank::rstrEmitentGroups
                                                        : textbank::rstrEmitents));
    SetDictValue("POS", textbank::text(IsGroup() ? texts::rstrPOSGroups : texts::rstr_abr_POS));
}

// One test for both layout and formatCell. If they disagreed, the cost format would land in the
// wrong column.
bool TEXLPOSEmtBalance::addressKept() const {
    return !IsGroup() && ShowPOSAddress;
}

void TEXLPOSEmtBalance::layout() {
    // The letters are those of the full template, so the formats must be set before any column is
    // deleted.
    SetNumberFormat("G13", {}, 1);
    SetNumberFormat("H13:K20", {}, 3);
    // The price first, then the address: with both gone the columns from H on move by two.
    if (!PriceBreakdown) DeleteColumn("H");
    // Had C gone first, the price would have moved from H to G, and deleting H would have removed
    // the column after it.
    if (!addressKept()) DeleteColumn("C");
    // The service's name stands in E with the address and in D without it. The price column lies
    // further right, so its removal does not matter here.
    ServiceColumn = addressKept() ? 5 : 4;
}

// The quantity moves with the address column as well: for built row 40 the cost format goes to G40
// when the address is kept and to F40 when it is not.
void TEXLPOSEmtBalance::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                   int rowInReport, int column, sheet::Worksheet& report,
                                   const std::string& value) {
    if (rowInTemplate == 13 && column == ServiceColumn && !value.empty() &&
        value == BaseServiceName)
        report.setNumberFormat(
            sheet::Range::parse((addressKept() ? "G" : "F") + std::to_string(rowInReport)),
            GetCostFormat());
}

}  // namespace outletbook
