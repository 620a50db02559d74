#include "OperationReports.h"

#include "OutletbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <QString>

#include <algorithm>

namespace outletbook {

namespace {

using data::FieldType;
using V = core::Variant;

V flag(bool on) {
    return V(on ? 1.0 : 0.0);
}

// The number format of one cell of an output row.
void setFormat(sheet::Worksheet& report, char column, int row, const std::string& format) {
    report.setNumberFormat(sheet::Range::parse(std::string(1, column) + std::to_string(row)),
                           format);
}

}  // namespace

// ---- Кредитование на ТО --------------------------------------------------------------------

TEXLCrediting::TEXLCrediting(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "Crediting",
                         {{"ID_EMITENT", FieldType::Integer},
                          {"ID_FILIAL", FieldType::Integer},
                          {"ID_POS", FieldType::Integer},
                          {"POS_NAME", FieldType::String, 100},
                          {"TERMINAL", FieldType::String, 100},
                          {"ID_CLIENT"},
                          {"NAME_CLIENT", FieldType::String, 100},
                          {"ID_SERVICE", FieldType::Integer},
                          {"SERVICE_NAME", FieldType::String, 100},
                          {"CARDGRAFNUM", FieldType::String, 40},
                          {"DATEOF", FieldType::DateTime},
                          {"OPERATION", FieldType::String, 100},
                          {"AMOUNT"},
                          {"SUMPRICE"},
                          {"PRICE"},
                          {"CARDOPERGRAFNUM", FieldType::String, 20},
                          {"EMISSION"}}) {
    setObjectName("TEXLCrediting");
    OwnResGroups = 0x1E0A;
    AutoFitColumn = true;
    AutoFitColumnName = "I";
    procNamed("GET_POS_CREDITING");
    for (int i = 1; i <= 15; ++i)
        for (const char* v : {"SERVICE_", "AMOUNT_", "SUMPRICE_"})
            EXLRptMain().Dictionary().SetValue(v + std::to_string(i), "");
    EXLRptMain().Dictionary().SetValue("CAPTIONITOG", "");
}

std::string TEXLCrediting::orderCode(int index) {
    static const char* const codes[] = {"DATE_CARD",      "CARD_DATE",      "OPER_DATE_CARD",
                                        "OPER_CARD_DATE", "CARD_OPER_DATE", "DATE_OPER_CARD"};
    return codes[index >= 0 && index < 6 ? index : 0];
}

db::StoredProc& TEXLCrediting::GetspProc() {
    return procNamed("GET_POS_CREDITING");
}

void TEXLCrediting::PrepareReport() {
    totals_.clear();
    TEXLBasePOSOCRepDM::PrepareReport();
}

void TEXLCrediting::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    setItemKey(proc, *item, "P_EMITENT", "P_FILIAL", "P_POS");
    proc.param("P_TYPE_TRN").value = V(TypeTrn);
    proc.param("P_ORDER").value = V(orderCode(OrderIndex));
    proc.param("P_EMISSION").value = flag(ShowEmission);
    proc.param("P_SELF_CARD").value = V(double(SelfCard));
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    if (rows.size() == 0) return;
    ++ItemNo;
    const auto& key = item->key();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        DS().appendRecord({V(double(ItemNo)), key.at(0), key.at(1), key.at(2), V(item->name()),
                           v("TERMINAL"), v("ID_CLIENT"), v("NAME_CLIENT"), v("ID_SERVICE"),
                           v("SERVICE"), v("CARDGRAFNUM"), v("DATEOF"), v("OPERATION"), v("AMOUNT"),
                           v("SUMPRICE"), v("PRICE"), v("CARDOPERGRAFNUM"), v("EMISSION")});
        // The totals keep 20 characters of a service's name.
        ServiceTotal& t =
            serviceTotalOf(totals_, v("ID_SERVICE").toInt64(),
                           QString::fromStdString(v("SERVICE").toString()).left(20).toStdString());
        t.amount += v("AMOUNT").toDouble();
        t.sum += v("SUMPRICE").toDouble();
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

void TEXLCrediting::layout() {
    SetNumberFormat("K14:K34", {}, 3);
    SetNumberFormat("L14", {}, 2);
    const std::vector<ServiceTotal> shown =
        foldServiceTotals(totals_, textbank::text(textbank::rrstrOthers));
    SetDictValue("CAPTIONITOG", textbank::text(texts::rrstrSumOfService) + ":");
    for (std::size_t n = 0; n < shown.size(); ++n) {
        const std::string i = std::to_string(n + 1);
        // The quantity's sign decides both texts.
        const bool plus = shown[n].amount > 0;
        auto text = [plus](double value) {
            const std::string number = core::FloatToStr(value, core::FormatSettings::ruRU());
            return plus ? "+" + number : number;
        };
        SetDictValue("SERVICE_" + i, shown[n].service);
        SetDictValue("AMOUNT_" + i, text(shown[n].amount));
        SetDictValue("SUMPRICE_" + i, text(shown[n].sum));
    }
}

void TEXLCrediting::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                               int column, sheet::Worksheet& report, const std::string& value) {
    if ((rowInTemplate == 14 || rowInTemplate == 16) && isColumn(column, 'A'))
        setFormat(report, 'J', rowInReport, value == "1" ? GetCostFormat() : GetAmountFormat());
    if (rowInTemplate >= 19 && rowInTemplate <= 33 && isColumn(column, 'I')) {
        if (value.empty()) {
            report.setRowHeight(rowInReport, 0);
            return;
        }
        setFormat(report, 'J', rowInReport,
                  value == BaseServiceName ? GetCostFormat() : GetAmountFormat());
    }
}

void TEXLCrediting::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                        int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    report.clearContents(sheet::Range::columns(1, 1));
    if (!ShowEmission)
        for (const char* c : {"M", "N"}) report.setColumnWidth(sheet::columnNumber(c), 0);
}

// ---- Оборот по обслуживанию-2 ----------------------------------------------------------------

TEXLPOSClntTrn::TEXLPOSClntTrn(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "ClntServTrn",
                         serviceTurnoverFields({{"EMITENT_NAME", FieldType::String, 120},
                                                {"DATEOF", FieldType::DateTime},
                                                {"TERMINAL", FieldType::Float, 0, true},
                                                {"CARDGRAFNUM", FieldType::String, 40},
                                                {"CARD_HOLDER", FieldType::String, 50},
                                                {"OPERATION", FieldType::String, 40},
                                                {"PRICE"},
                                                {"ID_CLIENT"},
                                                {"WHO"},
                                                {"NAME_CLIENT", FieldType::String, 120}})) {
    setObjectName("TEXLPOSClntTrn");
    OwnResGroups = 0xE0A;
    AutoFitColumn = true;
    AutoFitColumnName = "J";
    procNamed("GET_POS_TRN_2");
    serviceTotals_.setName("DS_2");
    serviceTotals_.setFormatSettings(core::FormatSettings::ruRU());
    serviceTotals_.addFieldDef({"ID_SERVICE", FieldType::Integer});
    serviceTotals_.addFieldDef({"SERVICE", FieldType::String, 255});
    for (const char* name : {"AMOUNT", "BEFORE_SUMPRICE", "DISCONT", "SUMPRICE"})
        serviceTotals_.addFieldDef({name, FieldType::Float});
    RegisterDataSet("DS_2", &serviceTotals_);
    EXLRptMain().Dictionary().SetValue("CaptionItog", "");
}

db::StoredProc& TEXLPOSClntTrn::GetspProc() {
    return procNamed("GET_POS_TRN_2");
}

void TEXLPOSClntTrn::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    proc.param("P_SEPARATE_ZQK_TRN").value = flag(SeparateZQKTrn);
    setItemKey(proc, *item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    if (rows.size() == 0) return;
    ++ItemNo;
    const auto& key = item->key();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        requireValue(v("TERMINAL"), "TERMINAL", *item, r);
        DS().appendRecord(
            {V(double(ItemNo)),    key.at(0),       key.at(1),           key.at(2),
             V(item->name()),      v("ID_SERVICE"), v("SERVICE"),        v("AMOUNT"),
             v("BEFORE_SUMPRICE"), v("DISCONT"),    v("AFTER_SUMPRICE"), V(std::string()),
             v("DATEOF"),          v("TERMINAL"),   v("CARDGRAFNUM"),    v("CARD_HOLDER"),
             v("OPERATION"),       v("PRICE"),      v("ID_CLIENT"),      v("WHO"),
             v("NAME_CLIENT")});
        // Keyed by the service's id: two services of one name keep their totals apart.
        ServiceTotal& t =
            serviceTotalOf(totals_, v("ID_SERVICE").toInt64(), v("SERVICE").toString());
        t.amount += v("AMOUNT").toDouble();
        t.beforeSum += v("BEFORE_SUMPRICE").toDouble();
        t.discount += v("DISCONT").toDouble();
        t.sum += v("AFTER_SUMPRICE").toDouble();
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

void TEXLPOSClntTrn::PrepareReport() {
    totals_.clear();
    TEXLBasePOSOCRepDM::PrepareReport();
    std::sort(totals_.begin(), totals_.end(),
              [](const ServiceTotal& a, const ServiceTotal& b) { return a.id < b.id; });
    serviceTotals_.close();
    serviceTotals_.open();
    for (const ServiceTotal& t : totals_)
        serviceTotals_.appendRecord(
            {V(double(t.id)), V(t.service), V(t.amount), V(t.beforeSum), V(t.discount), V(t.sum)});
}

void TEXLPOSClntTrn::layout() {
    SetNumberFormat("K14:K18", "K23", 1);
    SetNumberFormat("L14:O20", "L23:O25", 3);
    SetNumberFormat("M14", {}, 2);
    SetDictValue("CaptionItog", textbank::text(texts::rrstrSumOfService) + ":");
}

void TEXLPOSClntTrn::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                                int column, sheet::Worksheet& report, const std::string& value) {
    if ((rowInTemplate == 14 || rowInTemplate == 16) && isColumn(column, 'A') && value == "1")
        setFormat(report, 'K', rowInReport, GetCostFormat());
    if (rowInTemplate == 23 && isColumn(column, 'H') && !value.empty() && value == BaseServiceName)
        setFormat(report, 'K', rowInReport, GetCostFormat());
}

void TEXLPOSClntTrn::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                         int rowCount, int colCount) {
    TEXLBasePOSOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    report.clearContents(sheet::Range::columns(1, 1));
    // The summary (template rows 22 to 36) ends the built sheet.
    const std::string r = std::to_string(rowCount - (36 - 23));
    if (serviceTotals_.isEmpty())
        report.clearContents(sheet::Range::parse("A" + r + ":P" + r));
    else
        InsertDataSet(serviceTotals_, "A" + r + ":P" + r, false);
    if (!ShowCardHolder) report.setColumnWidth(sheet::columnNumber("I"), 0);
}

}  // namespace outletbook
