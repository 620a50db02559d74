/*
 * Builds four shift turnover reports from one table of shapes, in which the class name picks the
 * sheet, the stored procedure and the extra price column. The constructor resolves the shape and
 * passes its sheet and field list to the base class. ProcessItem then runs the procedure for one
 * point of sale or group and appends a record per returned row, in the order that fieldsOf sets.
 * On the way it notes the name of service 1, which formatCell later compares with the sheet's
 * cells to pick a number format.
 */
#include "ShiftTurnover.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <vector>

namespace outletbook {

using data::FieldType;
using V = core::Variant;

struct ShiftShape {
    const char* cls;
    const char* sheet;
    const char* routine;
    bool byPrice;
    std::uint32_t groups;
    int masterRow;
    // Number formats before the build: (range, kind 1 amount, 2 currency, 3 cost).
    std::vector<std::pair<const char*, int>> formats;
};

namespace {

// The table is a function-local static, so the references that shiftShapeOf gives out, and the
// shape_ member bound to one, stay valid until the program ends.
const std::vector<ShiftShape>& shiftShapes() {
    static const std::vector<ShiftShape> table = {
        {"TEXLServTerm",
         "SERVTERM",
         "GET_POS_BALANCE_WRL",
         false,
         0x2E12,
         15,
         {{"F15", 1}, {"G15:I19", 3}}},
        {"TEXLServTermPrice",
         "SERVTERM",
         "GET_TPOS_BALANCE_WRL",
         false,
         0x2E12,
         15,
         {{"F15", 1}, {"G15:I19", 3}}},
        {"TEXLPriceTerm",
         "PriceTerm",
         "GET_POS_PRICE_BALANCE_WRL",
         true,
         0xE12,
         13,
         {{"F13", 1}, {"G13:J18", 3}, {"H13", 2}}},
        {"TEXLPriceTermPrice",
         "PriceTerm",
         "GET_TPOS_PRICE_BALANCE_WRL",
         true,
         0xE12,
         13,
         {{"F13", 1}, {"G13:J18", 3}, {"H13", 2}}},
    };
    return table;
}

// Throws for an unknown class name. The constructor calls this while preparing the base class
// arguments, so a wrong name stops the construction before the base class is built.
const ShiftShape& shiftShapeOf(const std::string& cls) {
    for (const ShiftShape& s : shiftShapes())
        if (cls == s.cls) return s;
    throw core::InternalError("TEXLShiftTurnover", "No shift turnover class " + cls);
}

// The order here is a contract with ProcessItem, which appends its values by position after a
// leading item number. A field added or moved here must be added or moved there as well.
std::vector<DsField> fieldsOf(const ShiftShape& shape) {
    std::vector<DsField> fields{{"ID_EMITENT", FieldType::Integer},
                                {"ID_FILIAL", FieldType::Integer},
                                {"ID_POS", FieldType::Integer},
                                {"POS_NAME", FieldType::String, shape.byPrice ? 100 : 120},
                                {"SERVICE_NAME", FieldType::String, 100},
                                {"AMOUNT"},
                                {"BEFORE_SUMPRICE"},
                                {"DISCONT"},
                                {"SUMPRICE"},
                                {"TERMINAL"},
                                {"WORKLINE_NAME", FieldType::String, 100},
                                {"ID_WORKLINE"}};
    // PRICE stands between ID_WORKLINE and EMITENT_NAME, and ProcessItem pushes it at the same
    // place. With it a record has 15 values, without it 14.
    if (shape.byPrice) fields.push_back({"PRICE"});
    fields.push_back({"EMITENT_NAME", FieldType::String, 100});
    return fields;
}

}  // namespace

bool TEXLShiftTurnover::isShiftClass(const std::string& className) {
    for (const ShiftShape& s : shiftShapes())
        if (className == s.cls) return true;
    return false;
}

TEXLShiftTurnover::TEXLShiftTurnover(QObject* owner, db::Session* session, std::string schema,
                                     data::DataSet* list, std::string moduleFolder,
                                     const std::string& className)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         shiftShapeOf(className).sheet, fieldsOf(shiftShapeOf(className))),
      shape_(shiftShapeOf(className)) {
    setObjectName(QString::fromStdString(className));
    OwnResGroups = shape_.groups;
    procNamed(shape_.routine);
    // Blanks the numbered entries, SERVICE_1 to SUMPRICE_10, so that each has a value before any
    // report is prepared.
    for (int i = 1; i <= 10; ++i)
        for (const char* v : {"SERVICE_", "AMOUNT_", "BEFORE_SUMPRICE_", "DISCONT_", "SUMPRICE_"})
            EXLRptMain().Dictionary().SetValue(v + std::to_string(i), "");
    EXLRptMain().Dictionary().SetValue("CaptionItog", "");
    EXLRptMain().Dictionary().SetValue("abrPOS", "");
}

void TEXLShiftTurnover::PrepareReport() {
    TEXLBasePOSOCRepDM::PrepareReport();
    SetDictValue("abrPOS",
                 textbank::text(IsGroup() ? textbank::rrstrPOSGroup : textbank::rrstr_abr_POS));
}

db::StoredProc& TEXLShiftTurnover::GetspProc() {
    return procNamed(shape_.routine);
}

void TEXLShiftTurnover::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    db::StoredProc& proc = GetspProc();
    const auto& key = item->key();
    proc.param("PID_EMITENT").value = V(key.at(0).toDouble());
    proc.param("PID_POS").value = V(key.at(2).toDouble());
    proc.param("PSELECT_TYPE").value = V(double(SelectType));
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    // An item without rows leaves before the counter moves, so the item numbers in the data run on
    // without gaps.
    if (rows.size() == 0) return;
    ++ItemNo;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        std::vector<V> values;
        values.reserve(15);
        values.emplace_back(double(ItemNo));
        values.push_back(key.at(0));
        values.emplace_back();  // no branch: the call takes none
        values.push_back(key.at(2));
        values.emplace_back(item->name());
        for (const char* name : {"SERVICE", "AMOUNT", "BEFORE_SUMPRICE", "DISCOUNT",
                                 "AFTER_SUMPRICE", "TERMINAL", "WORKLINE_NAME", "ID_WORKLINE"})
            values.push_back(v(name));
        if (shape_.byPrice) values.push_back(v("PRICE"));
        values.emplace_back();
        DS().appendRecord(values);
        // The first row with service 1 settles the name, and later items keep it because the test
        // asks for an empty one.
        if (v("ID_SERVICE").toInt64() == 1 && BaseServiceName.empty())
            BaseServiceName = v("SERVICE").toString();
    }
}

void TEXLShiftTurnover::layout() {
    for (const auto& [range, kind] : shape_.formats) SetNumberFormat(range, {}, kind);
}

void TEXLShiftTurnover::formatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                   int rowInReport, int column, sheet::Worksheet& report,
                                   const std::string& value) {
    // Column E of the master row is compared by text. On a match the amount beside it gets the
    // cost format: a match in report row 20 changes F20.
    if (rowInTemplate == shape_.masterRow && isColumn(column, 'E') && !value.empty() &&
        value == BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("F" + std::to_string(rowInReport)),
                               GetCostFormat());
}

}  // namespace outletbook
